// TPageControl and its TTabSheet pages. The window holds one tab per page whose tab is shown, in page
// order; a page whose tab is hidden stays a page (and may stay the active one when code chose it).
#include "platform/gui/Tabs.h"

#include <algorithm>

using namespace win;

// ---- TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle = TControlStyle{csAcceptsControls};
    SetAlign(alClient);
    // A page shows only while it is its page control's active page.
    SetVisible(false);
}

TTabSheet::~TTabSheet() {
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) {
    if (FPageControl == Value) return;
    if (FPageControl) FPageControl->RemovePage(this);
    SetParent(Value);
    if (Value) Value->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    const auto& P = FPageControl->FPages;
    return static_cast<int>(std::find(P.begin(), P.end(), this) - P.begin());
}

void TTabSheet::SetPageIndex(int Value) {
    if (FPageControl) FPageControl->MovePage(this, Value);
}

int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    int Index = 0;
    for (TTabSheet* P : FPageControl->FPages) {
        if (P == this) return Index;
        if (P->FTabVisible) ++Index;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool Value) {
    if (FTabVisible == Value) return;
    FTabVisible = Value;
    if (FPageControl) FPageControl->UpdateTab(this);
}

void TTabSheet::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    if (FPageControl) FPageControl->UpdateTabImages();
}

void TTabSheet::WndProc(TMessage& Message) {
    TWinControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED && FPageControl && FTabVisible) FPageControl->UpdateTabs();
}

// ---- TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl() {
    // The pages go with the control's children; they must not call back into it.
    for (TTabSheet* P : FPages)
        P->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::PageOfTab(int TabIndex) const {
    if (TabIndex < 0) return nullptr;
    for (TTabSheet* P : FPages)
        if (P->FTabVisible && TabIndex-- == 0) return P;
    return nullptr;
}

void TPageControl::UpdateTabs() {
    // Rebuilt whole: a page's tab moves among the shown tabs with every hidden tab before it.
    ClearTabs();
    for (TTabSheet* P : FPages)
        if (P->FTabVisible) InsertTab(TabCount(), P->Caption(), P);
    SetTabIndex(FActivePage ? FActivePage->TabIndex() : -1);
}

void TPageControl::InsertPage(TTabSheet* Page) {
    FPages.push_back(Page);
    Page->FPageControl = this;
    UpdateTabs();
    if (!FActivePage) SetActivePage(Page);
}

void TPageControl::RemovePage(TTabSheet* Page) {
    TTabSheet* Next = Page == FActivePage ? FindNextPage(Page, true, true) : FActivePage;
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    Page->FPageControl = nullptr;
    if (Page == FActivePage) {
        FActivePage = nullptr;
        if (!ComponentState().Contains(csDestroying)) Page->SetVisible(false);
    }
    if (Next == Page) Next = nullptr;
    UpdateTabs();
    SetActivePage(Next);
}

void TPageControl::MovePage(TTabSheet* Page, int NewIndex) {
    auto It = std::find(FPages.begin(), FPages.end(), Page);
    if (It == FPages.end()) return;
    FPages.erase(It);
    NewIndex = std::clamp(NewIndex, 0, PageCount());
    FPages.insert(FPages.begin() + NewIndex, Page);
    UpdateTabs();
}

// A page whose tab goes stays a page; when it was the active one, the next page with a tab takes its
// place, as a pick by code (no OnChange).
void TPageControl::UpdateTab(TTabSheet* Page) {
    if (Page == FActivePage && !Page->FTabVisible) {
        TTabSheet* Next = FindNextPage(Page, true, true);
        UpdateTabs();
        SetActivePage(Next);
        return;
    }
    UpdateTabs();
}

void TPageControl::ShowPage(TTabSheet* Page) {
    if (Page == FActivePage) return;
    TTabSheet* Old = FActivePage;
    FActivePage = Page;
    if (Page) {
        Page->BringToFront();
        Page->SetVisible(true);
        if (Page->OnShow) Page->OnShow(Page);
    }
    if (Old) {
        Old->SetVisible(false);
        if (Old->OnHide) Old->OnHide(Old);
    }
}

void TPageControl::SetActivePage(TTabSheet* Page) {
    if (Page && Page->FPageControl != this) return;
    ShowPage(Page);
    SetTabIndex(Page ? Page->TabIndex() : -1);
}

int TPageControl::ActivePageIndex() const {
    return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int Value) {
    SetActivePage(Value >= 0 && Value < PageCount() ? Pages(Value) : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) {
    int N = PageCount();
    if (N == 0) return nullptr;
    auto It = std::find(FPages.begin(), FPages.end(), CurPage);
    int Start = It == FPages.end() ? (GoForward ? N - 1 : 0) : static_cast<int>(It - FPages.begin());
    int I = Start;
    for (int Step = 0; Step < N; ++Step) {
        I = GoForward ? (I + 1) % N : (I + N - 1) % N;
        TTabSheet* P = FPages[static_cast<size_t>(I)];
        if (!CheckTabVisible || P->FTabVisible) return P;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
    TTabSheet* Page = FindNextPage(FActivePage, GoForward, CheckTabVisible);
    if (Page && Page != FActivePage && CanChange()) {
        SetActivePage(Page);
        TCustomTabControl::Change();
    }
}

void TPageControl::Change() {
    ShowPage(PageOfTab(TabIndex()));
    TCustomTabControl::Change();
}

int TPageControl::GetImageIndex(int TabIndex) {
    TTabSheet* Page = PageOfTab(TabIndex);
    int Index = Page ? Page->ImageIndex() : TabIndex;
    if (OnGetImageIndex) OnGetImageIndex(this, TabIndex, Index);
    return Index;
}
