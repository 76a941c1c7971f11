/*
 * Keeps the list of pages, the index of the page on show and, in buttons mode, a set of buttons in
 * step. Edits arrive through the TStrings methods of TspPageAccess, which works directly on the
 * notebook's page vector, corrects the index and then calls PagesChanged to have the buttons
 * remade. SetPageIndex does the actual switching of visibility, focus and docking. A page or
 * button that is freed reports through Notification, so code here that frees one takes it out of
 * its list first.
 */
#include "skin/controls/SkinNotebook.h"

#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"

#include <algorithm>

namespace {

constexpr int kNotebookSize = 150;
const char* const kFirstPage = "Default";
constexpr int kPageButtonHeight = 25;
constexpr int kPageButtonSpacing = 5;

} // namespace

// ---- TspSkinPage ------------------------------------------------------------------------------------

TspSkinPage::TspSkinPage(TComponent* AOwner) : TspSkinPanel(AOwner) {
    // Starts hidden until SetPageIndex shows it; csNoDesignVisible makes that hold in the designer
    // too.
    SetVisible(false);
    ControlStyle.Include(csNoDesignVisible);
    SetAlign(alClient);
    SetBorderStyle(TspSkinBorderStyle::bvNone);
}

void TspSkinPage::Dispatch(TMessage& Message) {
    // Empty parts of a page let the mouse through to the notebook.
    if (Message.Msg == win::WM_NCHITTEST && !Designing()) {
        // HTTRANSPARENT makes Windows try the window beneath, here the notebook. At design time
        // the page answers the test as usual and keeps the mouse.
        Message.Result = win::HTTRANSPARENT;
        return;
    }
    TspSkinPanel::Dispatch(Message);
}

// ---- TspPageButton ---------------------------------------------------------------------------------

TspPageButton::TspPageButton(TComponent* AOwner, int APageIndex, TspSkinNotebook* ANotebook)
    : TspSkinSpeedButton(AOwner), FNotebook(ANotebook), FPageIndex(APageIndex) {
    SetNumGlyphs(1);
    SetSpacing(kPageButtonSpacing);
    SkinDataName = ANotebook->ButtonSkinDataName;
}

void TspPageButton::ButtonClick() {
    // Switching first lets click handlers find the new page current. SetPageIndex docks the
    // existing buttons instead of remaking them, as remaking would free this one before the
    // inherited call.
    FNotebook->SetPageIndex(FPageIndex);
    TspSkinSpeedButton::ButtonClick();
}

// ---- TspPageAccess ----------------------------------------------------------------------------------

TspPageAccess::TspPageAccess(std::vector<TspSkinPage*>& PageList, TspSkinNotebook* Notebook)
    : FPageList(PageList), FNotebook(Notebook) {}

int TspPageAccess::GetCount() const {
    return static_cast<int>(FPageList.size());
}

std::string TspPageAccess::Get(int Index) const {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    return FPageList[static_cast<size_t>(Index)]->Caption();
}

void TspPageAccess::Put(int Index, const std::string& S) {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    FPageList[static_cast<size_t>(Index)]->SetCaption(S);
    // A new caption changes neither order nor index, so one button is updated and the rest are
    // kept.
    if (FNotebook->FButtonsMode) FNotebook->UpdateButton(Index, S);
}

TObject* TspPageAccess::GetObject(int Index) const {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    return FPageList[static_cast<size_t>(Index)];
}

void TspPageAccess::Clear() {
    std::vector<TspSkinPage*> Pages;
    // The list is emptied before the pages are freed, so the removal notices sent by the deletes
    // find nothing in it to erase.
    Pages.swap(FPageList);
    // No index may name a freed page.
    FNotebook->FPageIndex = -1;
    for (TspSkinPage* P : Pages)
        delete P;
    FNotebook->PagesChanged();
}

void TspPageAccess::Delete(int Index) {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    // The index is corrected and the page unlisted before the delete, so Notification does not
    // handle the same page again. SetPageIndex(0) then shows the first page, or does nothing when
    // the list is empty.
    FNotebook->PageRemoving(Index);
    TspSkinPage* P = FPageList[static_cast<size_t>(Index)];
    FPageList.erase(FPageList.begin() + Index);
    delete P;
    FNotebook->SetPageIndex(0);
    FNotebook->PagesChanged();
}

void TspPageAccess::Insert(int Index, const std::string& S) {
    if (Index < 0 || Index > GetCount()) Error("List index out of bounds (%d)", Index);
    auto* P = new TspSkinPage(FNotebook);
    P->SetParent(FNotebook);
    P->SetCaption(S);
    // The page on show moves along with the pages after it.
    if (FNotebook->FPageIndex >= Index) ++FNotebook->FPageIndex;
    // With A and B listed and B on show, inserting at 0 has just moved the index from 1 to 2, so
    // SetPageIndex(0) hides B and not A. With A on show, the shift to 1 keeps that call from
    // returning early as a repeat of index 0.
    FPageList.insert(FPageList.begin() + Index, P);
    FNotebook->SetPageIndex(Index);
    FNotebook->PagesChanged();
}

void TspPageAccess::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    if (CurIndex < 0 || CurIndex >= GetCount()) Error("List index out of bounds (%d)", CurIndex);
    if (NewIndex < 0 || NewIndex >= GetCount()) Error("List index out of bounds (%d)", NewIndex);
    std::swap(FPageList[static_cast<size_t>(CurIndex)], FPageList[static_cast<size_t>(NewIndex)]);
    FNotebook->PagesExchanged(CurIndex, NewIndex);
    FNotebook->PagesChanged();
}

// ---- TspSkinNotebook --------------------------------------------------------------------------------

TspSkinNotebook::TspSkinNotebook(TComponent* AOwner)
    : TspSkinPanel(AOwner), FAccess(std::make_unique<TspPageAccess>(FPageList, this)) {
    // Controls go onto the pages, not onto the notebook.
    for (TControlStyleItem S : {csAcceptsControls, csCaptureMouse, csClickEvents})
        ControlStyle.Exclude(S);
    SetBorderStyle(TspSkinBorderStyle::bvFrame);
    SetBounds(Left(), Top(), kNotebookSize, kNotebookSize);
    // Add ends in Insert, which also shows the page, so a new notebook opens with one page
    // current.
    FAccess->Add(kFirstPage);
}

TspSkinNotebook::~TspSkinNotebook() {
    ClearButtons();
}

void TspSkinNotebook::SetPages(TStrings* Value) {
    FAccess->Assign(Value);
}

void TspSkinNotebook::CreateParams(TCreateParams& Params) {
    TspSkinPanel::CreateParams(Params);
    // Keeps the notebook's own painting out of the areas its child windows cover.
    Params.Style |= win::WS_CLIPCHILDREN;
}

void TspSkinNotebook::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    const auto Button = std::find(FButtons.begin(), FButtons.end(), AComponent);
    if (Button != FButtons.end()) FButtons.erase(Button);
    if (ComponentState().Contains(csDestroying)) return;
    const auto It = std::find(FPageList.begin(), FPageList.end(), AComponent);
    if (It == FPageList.end()) return;
    PageRemoving(static_cast<int>(It - FPageList.begin()));
    FPageList.erase(It);
    PagesChanged();
}

void TspSkinNotebook::Loaded() {
    TspSkinPanel::Loaded();
    // SetPageIndex stores the index unchecked while loading, so its range is tested here.
    if (FPageIndex >= 0 && FPageIndex < PageCount()) Page(FPageIndex)->SetSkinData(SkinData());
    if (FButtonsMode) UpdateButtons();
    NotebookHandlesNeeded(this);
}

// With page 2 on show, taking out page 0 gives index 1, page 2 gives -1 and page 3 changes
// nothing.
void TspSkinNotebook::PageRemoving(int Index) {
    if (Index == FPageIndex)
        FPageIndex = -1; // the page on show goes: the next choice shows one again
    else if (Index < FPageIndex)
        --FPageIndex;
}

void TspSkinNotebook::PagesExchanged(int A, int B) {
    // The index follows the page on show.
    if (FPageIndex == A)
        FPageIndex = B;
    else if (FPageIndex == B)
        FPageIndex = A;
}

void TspSkinNotebook::SetPageIndex(int Value) {
    // The pages may not all exist yet while loading, so the value is just kept.
    if (ComponentState().Contains(csLoading)) {
        FPageIndex = Value;
        return;
    }
    if (Value == FPageIndex || Value < 0 || Value >= PageCount()) return;
    TCustomForm* Form = GetParentForm(this);
    // The focus leaves the page before it hides.
    if (Form && Form->ActiveControl() && ContainsControl(Form->ActiveControl())) Form->SetActiveControl(this);
    TspSkinPage* New = Page(Value);
    // The new page is in front and visible before the old one hides, so the bare notebook does not
    // show in between.
    New->BringToFront();
    New->SetSkinData(SkinData());
    New->SetVisible(true);
    New->SetAlign(alClient);
    if (FPageIndex >= 0 && FPageIndex < PageCount()) Page(FPageIndex)->SetVisible(false);
    FPageIndex = Value;
    if (Form && Form->ActiveControl() == this) {
        if (TWinControl* First = FindNextControl(nullptr, true, true, false)) Form->SetActiveControl(First);
    }
    // FPageIndex must be set by now: docking compares the button indices with it.
    if (FButtonsMode) DockButtons();
    if (OnPageChanged) OnPageChanged(this);
}

void TspSkinNotebook::SetButtonsMode(bool Value) {
    FButtonsMode = Value;
    if (Value)
        UpdateButtons();
    else
        ClearButtons();
}

void TspSkinNotebook::SetImages(TCustomImageList* Value) {
    if (FImages != Value) {
        if (FImages) RemoveFreeNotification(FImages);
        FImages = Value;
        // Asks to be told when the list is freed; Notification then clears FImages.
        if (Value) FreeNotification(Value);
    }
    if (FButtonsMode) UpdateButtons();
}

void TspSkinNotebook::PagesChanged() {
    if (FButtonsMode) UpdateButtons();
}

void TspSkinNotebook::DockButtons() {
    // Bottom first, last to first, so each button lands above the later ones; then the top ones in
    // order below the earlier ones.
    for (auto It = FButtons.rbegin(); It != FButtons.rend(); ++It)
        if ((*It)->PageIndex() > FPageIndex && (*It)->Align() != alBottom) (*It)->SetAlign(alBottom);
    // Going from page 1 to 3 docks buttons 2 and 3 at the top in that order; going back docks 3,
    // then 2, at the bottom. Buttons already on the right side are not touched.
    for (TspPageButton* B : FButtons)
        if (B->PageIndex() <= FPageIndex && B->Align() != alTop) B->SetAlign(alTop);
}

void TspSkinNotebook::ShowButtonImage(TspPageButton* B, int Index) {
    const int Image = Page(Index)->ImageIndex;
    // An index of -1, a missing list or an index past its end (4 in a list of four) gives a button
    // without an image.
    if (Image != -1 && FImages && Image < FImages->Count()) {
        B->SetImageList(FImages);
        B->SetImageIndex(Image);
    } else {
        B->SetImageList(nullptr);
        B->SetImageIndex(-1);
    }
}

void TspSkinNotebook::UpdateButtons() {
    ClearButtons();
    // Without pages there is nothing to switch to.
    for (int I = 0; I < PageCount(); ++I) {
        auto* B = new TspPageButton(this, I, this);
        FButtons.push_back(B);
        // Placed at the far end first, a button docks after the earlier ones of its side.
        B->SetTop(Height());
        B->SetAlign(I > FPageIndex ? alBottom : alTop);
        B->SetParent(this);
        B->SetDefaultHeight(kPageButtonHeight);
        B->SetSkinData(SkinData());
        B->SetCaption(FAccess->Strings(I));
        ShowButtonImage(B, I);
    }
}

void TspSkinNotebook::UpdateButton(int Index, const std::string& Text) {
    for (TspPageButton* B : FButtons) {
        if (B->PageIndex() != Index) continue;
        B->SetCaption(Text);
        ShowButtonImage(B, Index);
        B->Repaint();
    }
}

void TspSkinNotebook::ClearButtons() {
    std::vector<TspPageButton*> Buttons;
    // Swapped out first: each delete sends a removal notice, and Notification would otherwise
    // erase from the vector being walked.
    Buttons.swap(FButtons);
    for (TspPageButton* B : Buttons)
        delete B;
}

std::string TspSkinNotebook::ActivePage() const {
    if (FPageIndex < 0 || FPageIndex >= PageCount()) return "";
    return Page(FPageIndex)->Caption();
}

void TspSkinNotebook::SetActivePage(const std::string& Value) {
    // IndexOf gives -1 for an unknown caption, which SetPageIndex ignores once loading is over.
    SetPageIndex(FAccess->IndexOf(Value));
}

void NotebookHandlesNeeded(TspSkinNotebook* Notebook) {
    for (int I = 0; I < Notebook->PageCount(); ++I) {
        TspSkinPage* P = Notebook->Page(I);
        P->DisableAlign();
        try {
            P->HandleNeeded();
        } catch (...) {
            // Aligning is counted, so each DisableAlign needs its EnableAlign even when making the
            // window fails; otherwise the page would stop aligning its controls.
            P->EnableAlign();
            throw;
        }
        P->EnableAlign();
    }
}
