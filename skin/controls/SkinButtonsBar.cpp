/*
 * Turns a model of sections and items into live buttons and keeps the two in step. A changed entry
 * notifies its collection, item changes climb to their section, and the section collection asks
 * the bar either to refresh one section button or to rebuild them all. Buttons remember indexes
 * rather than entries, so they look the model up on each click. Building waits for a window
 * handle, so CreateWnd does the first build. CheckVisibleItems then chooses the run of items that
 * fits, and ArangeItems places them and the scroll buttons; both share FFirstVisibleItem and
 * FVisibleItemsCount.
 */
#include "skin/controls/SkinButtonsBar.h"

#include "platform/gui/ImgList.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinText.h"

#include <algorithm>

namespace {
// Starting value from the button constructors; ShowSectionButton and UpdateItems replace it with
// the entry's own Spacing.
constexpr int kButtonSpacing = 5;
constexpr int kScrollButtonSize = 18;
constexpr int kScrollButtonInset = 5;
constexpr int kScrollRepeatMs = 150;
constexpr int kBarWidth = 150;
// A hovered link without a skin colour of its own.
constexpr TColor kWebLinkHotColor = 0xFF0000;
constexpr const char* kFontName = "Arial";
constexpr int kFontHeight = 14;

// Called once for sections and once for items, so each kind has its own font object and can be
// restyled alone.
std::unique_ptr<TFont> DefaultBarFont() {
    auto F = std::make_unique<TFont>();
    F->SetName(kFontName);
    F->SetHeight(kFontHeight);
    return F;
}

// The image list when the index names one of its images, none otherwise.
TCustomImageList* ImagesFor(TCustomImageList* Images, int Index) {
    // With four images, indexes 0 to 3 give the list, while 4 and -1 give null.
    return Images && Index != -1 && Index >= 0 && Index < Images->Count() ? Images : nullptr;
}
} // namespace

// ---- items and sections ------------------------------------------------------------------------

void TspButtonBarEntry::SetText(const std::string& Value) {
    // An equal text returns before Changed, which spares the bar a refresh and a rebuild of the
    // item buttons.
    if (FText == Value) return;
    FText = Value;
    Changed(false);
}
void TspButtonBarEntry::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Changed(false);
}
void TspButtonBarEntry::SetMargin(int Value) {
    FMargin = Value;
    Changed(false);
}
void TspButtonBarEntry::SetSpacing(int Value) {
    FSpacing = Value;
    Changed(false);
}

// Writes the fields directly instead of through the setters, so a copy raises a single change at
// the end. A source that is not an entry is left to the base class.
void TspButtonBarEntry::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TspButtonBarEntry*>(Source);
    if (!S) return TCollectionItem::Assign(Source);
    FText = S->FText;
    FImageIndex = S->FImageIndex;
    OnClick = S->OnClick;
    OnDblClick = S->OnDblClick;
    Tag = S->Tag;
    FMargin = S->FMargin;
    FSpacing = S->FSpacing;
    Enabled = S->Enabled;
    Changed(false);
}

std::string TspButtonBarEntry::DisplayName() const {
    return FText.empty() ? TCollectionItem::DisplayName() : FText;
}

// The item enters FReady before Changed is raised. In the other order Update would find it unready
// and drop the notification, and the new item would get no button.
TspButtonBarItem::TspButtonBarItem(TCollection* Collection) : TspButtonBarEntry(Collection) {
    if (auto* Items = dynamic_cast<TspButtonBarItems*>(Collection)) {
        Items->FReady.insert(this);
        Changed(true);
    }
}

// The cast also guards teardown: once only the TCollection base of the collection is left, it
// gives null, and the already destroyed FReady is not touched.
TspButtonBarItem::~TspButtonBarItem() {
    if (auto* Items = dynamic_cast<TspButtonBarItems*>(Collection())) Items->FReady.erase(this);
}

void TspButtonBarItem::SetLayout(TspButtonLayout Value) {
    FLayout = Value;
    Changed(false);
}

// The layout is copied first because the base Assign ends with the change notification, and the
// buttons rebuilt by it must read the new layout. A source that is an entry but no item leaves the
// layout as it was.
void TspButtonBarItem::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TspButtonBarItem*>(Source)) FLayout = S->FLayout;
    TspButtonBarEntry::Assign(Source);
}

TspButtonBarItems::TspButtonBarItems(TspButtonBarSection* Section)
    : TCollection(TCollection::ItemClass<TspButtonBarItem>()), FSection(Section) {}

TPersistent* TspButtonBarItems::GetOwner() {
    return FSection;
}

// Stays silent while any item is still under construction; that item's constructor raises the
// change again once it is ready. The changed item itself is not looked at, since the open
// section's items are rebuilt as a whole.
void TspButtonBarItems::Update(TCollectionItem*) {
    for (int I = 0; I < Count(); ++I)
        if (!FReady.count(TCollection::Items(I))) return;
    // Any change of the items is a change of their section.
    if (FSection) FSection->ItemsChanged();
}

// FItems is created in the initializer list, before the section joins FReady, so a section counted
// as ready has an item collection to read.
TspButtonBarSection::TspButtonBarSection(TCollection* Collection)
    : TspButtonBarEntry(Collection), FItems(std::make_unique<TspButtonBarItems>(this)) {
    if (auto* Sections = dynamic_cast<TspButtonBarSections*>(Collection)) {
        Sections->FReady.insert(this);
        // A new section changes the whole bar: every button is built again.
        Changed(true);
    }
}

// Leaving FReady makes AllReady false for as long as the section is still listed, so the bar does
// not read a section that is half destroyed.
TspButtonBarSection::~TspButtonBarSection() {
    if (auto* Sections = dynamic_cast<TspButtonBarSections*>(Collection())) Sections->FReady.erase(this);
}

TspButtonBarSections::TspButtonBarSections(TspSkinButtonsBar* Bar)
    : TCollection(TCollection::ItemClass<TspButtonBarSection>()), FBar(Bar) {}

// FDestroying keeps the removals from reaching the bar, which is itself being destroyed and would
// otherwise build buttons again. Clear runs here, while FReady still exists, because each
// section's destructor erases itself from it.
TspButtonBarSections::~TspButtonBarSections() {
    FDestroying = true;
    Clear();
}

TPersistent* TspButtonBarSections::GetOwner() {
    return FBar;
}

bool TspButtonBarSections::AllReady() const {
    for (int I = 0; I < Count(); ++I)
        if (!FReady.count(TCollection::Items(I))) return false;
    return true;
}

void TspButtonBarSections::Update(TCollectionItem* Item) {
    if (FDestroying || !FBar || !AllReady()) return;
    // Changed(false) names the section and refreshes its button; Changed(true) passes null and
    // rebuilds the whole row, as a new section needs.
    if (Item)
        FBar->UpdateSection(Item->Index());
    else
        FBar->UpdateSections();
}

// ---- the buttons -------------------------------------------------------------------------------

TspSectionButton::TspSectionButton(TspSkinButtonsBar* Bar, int SectionIndex)
    : TspSkinSpeedButton(Bar), FBar(Bar), FSectionIndex(SectionIndex) {
    SetNumGlyphs(1);
    SetSpacing(kButtonSpacing);
    // Skin name, font and font flag are read from the bar at construction. Changing those fields
    // on the bar later shows after the next UpdateSections.
    SkinDataName = Bar->SectionButtonSkinDataName;
    SetDefaultFont(Bar->DefaultSectionFont());
    UseSkinFont = Bar->UseSkinFont;
}

// OpenSection realigns the section buttons and replaces only item buttons, so this button is still
// there for the base call that follows.
void TspSectionButton::ButtonClick() {
    TspButtonBarSection* S = FBar->Sections()->Items(FSectionIndex);
    // Opening a closed section fires its OnClick itself: fired here only for the open one.
    if (FBar->SectionIndex() == FSectionIndex) {
        if (S->OnClick) S->OnClick(S);
    } else {
        FBar->OpenSection(FSectionIndex);
    }
    TspSkinSpeedButton::ButtonClick();
}

// A double click is recognised by ssDouble in the shift state of the second press, so OnDblClick
// fires on the press and not on the release.
void TspSectionButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinSpeedButton::MouseDown(Button, Shift, X, Y);
    TspButtonBarSection* S = FBar->Sections()->Items(FSectionIndex);
    if (Button == mbLeft && Shift.Contains(ssDouble) && S->OnDblClick) S->OnDblClick(S);
}

TspSectionItem::TspSectionItem(TspSkinButtonsBar* Bar, int SectionIndex, int ItemIndex)
    : TspSkinSpeedButton(Bar->ItemArea()), FBar(Bar), FSectionIndex(SectionIndex), FItemIndex(ItemIndex),
      FWebStyle(Bar->WebStyle) {
    // FWebStyle is a copy taken at construction; switching the bar's WebStyle takes effect on
    // items at the next UpdateItems.
    if (FWebStyle) SetCursor(crHandPoint);
    // Flatness, layout and spacing are starting values; UpdateItems sets them again from the bar
    // and the item.
    SetFlat(true);
    SetAlphaBlend(false);
    SkinDataName = "resizebutton";
    SetNumGlyphs(1);
    SetLayout(blGlyphTop);
    SetSpacing(kButtonSpacing);
    SetDefaultFont(Bar->DefaultItemFont());
    UseSkinFont = Bar->UseSkinFont;
}

void TspSectionItem::Paint() {
    if (!FWebStyle) return TspSkinSpeedButton::Paint();
    // Items get a group index above 0 when the bar shows the selected item, so the pressed one
    // keeps the hovered look after the pointer has left.
    const bool Hot = MouseIn() || (Down() && GroupIndex() > 0);
    TspSkinData* Skin = SkinData();
    const bool HasSkin = Skin && !Skin->Empty;
    TColor Normal = DefaultFont()->Color(), Active = kWebLinkHotColor;
    // The link colours come from the skin's standard label, while the font comes from the button's
    // own description. Without that description the label colours go unused, and the default font
    // and hover colour apply.
    if (const int L = HasSkin ? Skin->GetControlIndex("stdlabel") : -1; L != -1)
        if (const auto* D = dynamic_cast<const TspDataSkinStdLabelControl*>(
                Skin->CtrlList[static_cast<size_t>(L)].get())) {
            Normal = D->FontColor;
            Active = D->ActiveFontColor;
        }
    // A missing description and one of another family both end as null here and take the same
    // default path.
    const auto* Own = HasSkin && ControlIndex != -1
                          ? dynamic_cast<const TspDataSkinButtonControl*>(
                                Skin->CtrlList[static_cast<size_t>(ControlIndex)].get())
                          : nullptr;
    TFont* F = Canvas()->Font();
    if (!Own) {
        F->Assign(DefaultFont());
        if (Hot) F->SetColor(kWebLinkHotColor);
    } else {
        if (UseSkinFont) {
            F->SetName(Own->FontName);
            F->SetHeight(Own->FontHeight);
            F->SetStyle(Own->FontStyle);
        } else {
            F->Assign(DefaultFont());
        }
        F->SetColor(!Enabled() ? Own->DisabledFontColor : Hot ? Active : Normal);
    }
    // Set after the branches above, because Assign copies the default font's character set over
    // it.
    F->SetCharSet(HasSkin && Skin->ResourceStrData() ? Skin->ResourceStrData()->CharSet
                                                     : DefaultFont()->CharSet());
    // The underline is decided last, on top of whichever style was chosen, so a skin font that is
    // itself underlined shows the line just while hot.
    TFontStyles Style = F->Style();
    if (Hot)
        Style.Include(fsUnderline);
    else
        Style.Exclude(fsUnderline);
    F->SetStyle(Style);
    Canvas()->Brush()->SetStyle(bsClear);
    DrawImageAndText(Canvas(), ClientRect(), Margin(), Spacing(), Layout(), Caption(), ImageIndex(),
                     ImageList(), false, Enabled(), false, 0);
}

// ItemClicked stores the index before OnClick runs, so a handler that asks for GetItemIndex gets
// the item just clicked.
void TspSectionItem::ButtonClick() {
    TspButtonBarItem* I = FBar->Sections()->Items(FSectionIndex)->Items()->Items(FItemIndex);
    FBar->ItemClicked(FSectionIndex, FItemIndex);
    if (I->OnClick) I->OnClick(I);
    TspSkinSpeedButton::ButtonClick();
}

void TspSectionItem::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinSpeedButton::MouseDown(Button, Shift, X, Y);
    TspButtonBarItem* I = FBar->Sections()->Items(FSectionIndex)->Items()->Items(FItemIndex);
    if (Button == mbLeft && Shift.Contains(ssDouble) && I->OnDblClick) I->OnDblClick(I);
}

// ---- the bar -----------------------------------------------------------------------------------

TspSkinButtonsBar::TspSkinButtonsBar(TComponent* AOwner)
    : TspSkinPanel(AOwner), FSections(std::make_unique<TspButtonBarSections>(this)),
      FDefaultSectionFont(DefaultBarFont()), FDefaultItemFont(DefaultBarFont()) {
    SetBorderStyle(TspSkinBorderStyle::bvFrame);
    SetWidth(kBarWidth);
    SetAlign(alLeft);
    // The bar is the component owner of the item area and frees it, which is why the destructor
    // has no delete for it.
    FItemArea = new TspSkinPanel(this);
    FItemArea->SetParent(this);
    FItemArea->SetAlign(alClient);
    FItemArea->SetBorderStyle(TspSkinBorderStyle::bvNone);
    // The area's height decides how many rows fit, so each resize chooses the visible items anew.
    FItemArea->OnResize = [this](TObject*) { CheckVisibleItems(); };
}

// The resize handler is detached before anything is freed: removing the section buttons lets the
// client-aligned area grow, and the handler would then run on a bar being taken apart.
TspSkinButtonsBar::~TspSkinButtonsBar() {
    // The buttons read the sections: they go first.
    FItemArea->OnResize = nullptr;
    FreeItemButtons();
    FreeSectionButtons();
}

// Holds back OnChanging and OnChange while designing or loading. A section's own OnClick in
// OpenSection does not depend on it.
bool TspSkinButtonsBar::Quiet() const {
    return ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading);
}

// The update methods return at once without a handle, so whatever was set earlier becomes visible
// here. Sections come first because UpdateItems gives up while section buttons are wanted but none
// exist; UpdateSections alone does not create the items.
void TspSkinButtonsBar::CreateWnd() {
    TspSkinPanel::CreateWnd();
    UpdateSections();
    UpdateItems();
}

// Going through the setters, rather than just clearing the pointer, also refreshes the buttons
// that were given the dying list.
void TspSkinButtonsBar::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FItemImages) SetItemImages(nullptr);
    if (AComponent == FSectionImages) SetSectionImages(nullptr);
}

void TspSkinButtonsBar::SetSkinData(TspSkinData* Value) {
    TspSkinPanel::SetSkinData(Value);
    if (FItemArea) {
        FItemArea->SkinDataName = SkinDataName;
        FItemArea->SetSkinData(Value);
    }
    UpdateSections();
}

void TspSkinButtonsBar::ChangeSkinData() {
    TspSkinPanel::ChangeSkinData();
    CheckVisibleItems();
    // For the open section the caption is unchanged, so this call ends in UpdateItems and every
    // item button is replaced.
    for (int I = 0; I < static_cast<int>(FSectionButtons.size()); ++I)
        UpdateSection(FSectionButtons[I]->SectionIndex());
    // The new buttons start unpressed, so the selection is pressed again. The range is tested
    // because the remembered index may exceed the present number of items.
    if (ShowSelectedItem && FItemIndex >= 0 && FItemIndex < static_cast<int>(FItemButtons.size()))
        FItemButtons[static_cast<size_t>(FItemIndex)]->SetDown(true);
}

// -1 closes all sections. Other values outside 0 to Count() - 1 are dropped here, since
// OpenSection does not check its index.
void TspSkinButtonsBar::SetSectionIndex(int Value) {
    if (Value >= -1 && Value < FSections->Count() && Value != FSectionIndex) OpenSection(Value);
}

// UpdateSections frees the old buttons before it tests the flag, so hiding them is a rebuild that
// makes none.
void TspSkinButtonsBar::SetShowButtons(bool Value) {
    FShowButtons = Value;
    UpdateSections();
}
// With zero or a negative height CheckVisibleItems shows no items at all.
void TspSkinButtonsBar::SetItemHeight(int Value) {
    FItemHeight = Value;
    UpdateItems();
}
void TspSkinButtonsBar::SetItemsTransparent(bool Value) {
    FItemsTransparent = Value;
    UpdateItems();
}
void TspSkinButtonsBar::SetDefaultButtonHeight(int Value) {
    FDefaultButtonHeight = Value;
    for (TspSectionButton* B : FSectionButtons)
        UpdateSection(B->SectionIndex());
}

// Registering for the list's removal is what brings Notification here when the list is freed
// first; the old list is deregistered so that it no longer reports to this bar.
void TspSkinButtonsBar::SetSectionImages(TCustomImageList* Value) {
    if (FSectionImages) FSectionImages->RemoveFreeNotification(this);
    FSectionImages = Value;
    if (Value) Value->FreeNotification(this);
    for (TspSectionButton* B : FSectionButtons)
        UpdateSection(B->SectionIndex());
}

void TspSkinButtonsBar::SetItemImages(TCustomImageList* Value) {
    if (FItemImages) FItemImages->RemoveFreeNotification(this);
    FItemImages = Value;
    if (Value) Value->FreeNotification(this);
    UpdateItems();
}

void TspSkinButtonsBar::FreeSectionButtons() {
    for (TspSectionButton* B : FSectionButtons)
        delete B;
    FSectionButtons.clear();
}

// Takes the scroll buttons along, so it must not run inside a scroll button's click; ScrollUp and
// ScrollDown therefore move the existing items. The null pointers let ArangeItems make new scroll
// buttons when needed.
void TspSkinButtonsBar::FreeItemButtons() {
    for (TspSectionItem* B : FItemButtons)
        delete B;
    FItemButtons.clear();
    delete FUpButton;
    delete FDownButton;
    FUpButton = FDownButton = nullptr;
}

// Copies everything from the section but the caption, because UpdateSection compares the captions
// to learn what has changed.
void TspSkinButtonsBar::ShowSectionButton(TspSectionButton* B, TspButtonBarSection* S) {
    B->SetDefaultHeight(FDefaultButtonHeight);
    B->Hint = S->Hint;
    B->SetMargin(S->Margin());
    B->SetSpacing(S->Spacing());
    B->SetShowHint(ShowItemHint);
    B->SetEnabled(S->Enabled);
    if (TCustomImageList* L = ImagesFor(FSectionImages, S->ImageIndex())) {
        B->SetImageList(L);
        B->SetImageIndex(S->ImageIndex());
    } else {
        // Needed because UpdateSection reuses the button, which may still hold an image from
        // before.
        B->SetImageList(nullptr);
    }
}

void TspSkinButtonsBar::UpdateSections() {
    if (!HandleAllocated() || FSections->Count() == 0) return;
    bool Clamped = false;
    // If section 3 of four is open and one section is deleted, 3 exceeds the last index 2 and
    // becomes 2. The open section is then a different one, so its items are rebuilt below.
    if (FSectionIndex > FSections->Count() - 1) {
        FSectionIndex = FSections->Count() - 1;
        Clamped = true;
    }
    FreeSectionButtons();
    if (FShowButtons) {
        // Created in these orders, the buttons stand in section order with the item area between
        // the open section's button and the next one.
        auto Make = [this](int I, TAlign A) {
            auto* B = new TspSectionButton(this, I);
            B->SetAlign(A);
            B->SetParent(this);
            TspButtonBarSection* S = FSections->Items(I);
            ShowSectionButton(B, S);
            B->SetSkinData(SkinData());
            B->SetCaption(S->Text());
            FSectionButtons.push_back(B);
        };
        // With five sections and 2 open, the buttons are made as 2, 1, 0 at the top and 4, 3 at
        // the bottom. The vector keeps that order, so a position in it is not a section index; use
        // SectionIndex().
        for (int I = FSectionIndex; I >= 0; --I)
            Make(I, alTop);
        for (int I = FSections->Count() - 1; I > FSectionIndex; --I)
            Make(I, alBottom);
    }
    // Without clamping the items remain, but the new buttons may have changed the area's height,
    // so the visible run is checked again.
    if (Clamped && FShowButtons)
        UpdateItems();
    else
        CheckVisibleItems();
}

// Finds the button by its section index. When section buttons are hidden, the items are all that
// can show a change, so they are rebuilt whichever section is named.
void TspSkinButtonsBar::UpdateSection(int Index) {
    if (!HandleAllocated() || FSections->Count() == 0) return;
    if (!FShowButtons) return UpdateItems();
    for (TspSectionButton* B : FSectionButtons) {
        if (B->SectionIndex() != Index) continue;
        TspButtonBarSection* S = FSections->Items(Index);
        ShowSectionButton(B, S);
        // Compared before SetCaption makes the two equal. A new caption thus leaves the item
        // buttons and their scroll position alone.
        const bool CaptionChanged = B->Caption() != S->Text();
        if (CaptionChanged) B->SetCaption(S->Text());
        B->Repaint();
        // Same caption: an item of the section changed.
        if (Index == FSectionIndex && !CaptionChanged) UpdateItems();
    }
}

// OnChanging still sees the old section index; the section's OnClick and OnChange see the new one,
// with the new item buttons already built.
void TspSkinButtonsBar::OpenSection(int Index) {
    if (Index == FSectionIndex) return;
    if (OnChanging && !Quiet()) OnChanging(this);
    FSectionIndex = Index;
    if (FShowButtons) {
        if (Index != -1)
            for (TspSectionButton* B : FSectionButtons)
                if (B->SectionIndex() > Index && B->Align() != alBottom) B->SetAlign(alBottom);
        // Walked backwards so that buttons join the top in ascending order. Built with 1 of five
        // open, the vector holds 1, 0, 4, 3, 2; opening 3 moves 2 and then 3. With -1 all of them
        // go to the top.
        for (auto It = FSectionButtons.rbegin(); It != FSectionButtons.rend(); ++It)
            if ((Index == -1 || (*It)->SectionIndex() <= Index) && (*It)->Align() != alTop)
                (*It)->SetAlign(alTop);
    }
    UpdateItems();
    if (Index != -1) {
        TspButtonBarSection* S = FSections->Items(Index);
        if (S->OnClick) S->OnClick(S);
    }
    if (OnChange && !Quiet()) OnChange(this);
}

// Replaces every item button of the open section. It returns early without a handle, and also
// while section buttons are wanted but UpdateSections has not made them yet.
void TspSkinButtonsBar::UpdateItems() {
    if (!HandleAllocated() || FSections->Count() == 0 || (FShowButtons && FSectionButtons.empty())) return;
    FreeItemButtons();
    if (FSectionIndex < 0 || FSectionIndex >= FSections->Count()) return;
    TspButtonBarItems* Items = FSections->Items(FSectionIndex)->Items();
    if (Items->Count() == 0) return;
    // A rebuild scrolls the column back to its first item.
    FFirstVisibleItem = 0;
    for (int I = 0; I < Items->Count(); ++I) {
        TspButtonBarItem* It = Items->Items(I);
        auto* B = new TspSectionItem(this, FSectionIndex, I);
        B->SetFlat(FItemsTransparent || WebStyle);
        B->SetCursor(WebStyle ? crHandPoint : crDefault);
        B->SetDefaultHeight(FItemHeight);
        B->SetSkinData(SkinData());
        B->SetCaption(It->Text());
        B->Hint = It->Hint;
        B->SetShowHint(ShowItemHint);
        B->SetEnabled(It->Enabled);
        if (ShowSelectedItem) B->SetGroupIndex(1);
        if (TCustomImageList* L = ImagesFor(FItemImages, It->ImageIndex())) {
            B->SetImageList(L);
            B->SetImageIndex(It->ImageIndex());
        }
        B->SetLayout(It->Layout());
        B->SetMargin(It->Margin());
        B->SetSpacing(It->Spacing());
        // Starts hidden and without a parent; CheckVisibleItems attaches just the items that fit.
        B->SetVisible(false);
        FItemButtons.push_back(B);
    }
    CheckVisibleItems();
}

// Only whole rows count: an area 200 high with items of 60 shows 3. The earlier count is kept in
// Old because the correction of the scroll position needs the difference.
void TspSkinButtonsBar::CheckVisibleItems() {
    if (!FItemArea) return;
    const int Count = static_cast<int>(FItemButtons.size());
    const int Old = FVisibleItemsCount;
    FVisibleItemsCount = FItemHeight > 0 ? std::min(FItemArea->Height() / FItemHeight, Count) : 0;
    // When everything fits, scrolling is undone. Otherwise a run that passes the end moves back by
    // the rows gained: with 10 items, first 7 and 3 rows growing to 5, 7 + 5 exceeds 10, so the
    // first becomes 7 - 2 = 5 and the run ends at item 9.
    if (FVisibleItemsCount >= Count)
        FFirstVisibleItem = 0;
    else if (FFirstVisibleItem + FVisibleItemsCount > Count && FFirstVisibleItem > 0)
        FFirstVisibleItem = std::max(0, FFirstVisibleItem - (FVisibleItemsCount - Old));
    for (int I = 0; I < Count; ++I) {
        TspSectionItem* B = FItemButtons[static_cast<size_t>(I)];
        const bool Shown = I >= FFirstVisibleItem && I < FFirstVisibleItem + FVisibleItemsCount;
        B->SetVisible(Shown);
        B->SetParent(Shown ? FItemArea : nullptr);
    }
    ArangeItems();
}

TspSkinButton* TspSkinButtonsBar::MakeScrollButton(bool Up) {
    auto* B = new TspSkinButton(FItemArea);
    B->SetBounds(0, 0, kScrollButtonSize, kScrollButtonSize);
    B->SetCanFocused(false);
    B->SetSpacing(0);
    B->SkinDataName = "resizebutton";
    // A repeated click may arrive after the last possible step; the scroll methods test for the
    // ends themselves and then do nothing.
    B->RepeatMode = true;
    B->RepeatInterval = kScrollRepeatMs;
    B->SetNumGlyphs(1);
    // Without the program's pictures beside it the button keeps its face and loses only the arrow.
    try {
        TBitmap Glyph;
        Glyph.LoadFromResourceName(0, Up ? "SP_BB_UP" : "SP_BB_DOWN");
        B->SetGlyph(&Glyph);
    } catch (const EResNotFound&) {
    }
    B->SetSkinData(SkinData());
    B->OnClick = [this, Up](TObject*) { Up ? ScrollUp() : ScrollDown(); };
    B->SetParent(FItemArea);
    return B;
}

void TspSkinButtonsBar::ArangeItems() {
    const int Count = static_cast<int>(FItemButtons.size());
    // With 10 items and 3 visible, first 0 needs only the down button, first 4 needs both, and
    // first 7 needs only the up button, as 7 + 3 reaches the count.
    const bool NeedUp = FFirstVisibleItem > 0;
    const bool NeedDown = FFirstVisibleItem + FVisibleItemsCount < Count;
    // A scroll button no longer needed is hidden, not freed: it may be running its own click.
    if (NeedUp && !FUpButton) FUpButton = MakeScrollButton(true);
    if (FUpButton) FUpButton->SetVisible(NeedUp);
    if (NeedDown && !FDownButton) FDownButton = MakeScrollButton(false);
    if (FDownButton) FDownButton->SetVisible(NeedDown);
    const int W = FItemArea->ClientWidth(), H = FItemArea->ClientHeight();
    // Rows are counted from the first visible item, so with a height of 60 the visible items stand
    // at 0, 60 and 120 wherever the column is scrolled.
    for (int K = 0; K < FVisibleItemsCount; ++K)
        FItemButtons[static_cast<size_t>(FFirstVisibleItem + K)]->SetBounds(0, K * FItemHeight, W,
                                                                            FItemHeight);
    // The scroll buttons lie over the items, which take the full width. In an area 140 wide the
    // left edge is 140 - 18 - 5 = 117. Bringing them to the front matters because items attached
    // later would cover them.
    if (NeedUp) {
        FUpButton->SetBounds(W - FUpButton->Width() - kScrollButtonInset, kScrollButtonInset,
                             FUpButton->Width(), FUpButton->Height());
        FUpButton->BringToFront();
    }
    if (NeedDown) {
        FDownButton->SetBounds(W - FDownButton->Width() - kScrollButtonInset,
                               H - FDownButton->Height() - kScrollButtonInset, FDownButton->Width(),
                               FDownButton->Height());
        FDownButton->BringToFront();
    }
}

// Moves the run by one row without rebuilding. With first 4 and 3 visible, item 6 is hidden and
// item 3 shown; the row to hide is worked out before the first index changes.
void TspSkinButtonsBar::ScrollUp() {
    if (FFirstVisibleItem == 0 || FVisibleItemsCount == 0) return;
    auto Show = [this](int I, bool On) {
        TspSectionItem* B = FItemButtons[static_cast<size_t>(I)];
        B->SetVisible(On);
        B->SetParent(On ? FItemArea : nullptr);
    };
    Show(FFirstVisibleItem + FVisibleItemsCount - 1, false);
    --FFirstVisibleItem;
    Show(FFirstVisibleItem, true);
    ArangeItems();
}

// The mirror of ScrollUp: with first 4 and 3 visible, item 4 goes and item 7 comes, provided there
// is an item 7.
void TspSkinButtonsBar::ScrollDown() {
    const int Count = static_cast<int>(FItemButtons.size());
    if (FVisibleItemsCount == 0 || FFirstVisibleItem + FVisibleItemsCount >= Count) return;
    auto Show = [this](int I, bool On) {
        TspSectionItem* B = FItemButtons[static_cast<size_t>(I)];
        B->SetVisible(On);
        B->SetParent(On ? FItemArea : nullptr);
    };
    Show(FFirstVisibleItem, false);
    ++FFirstVisibleItem;
    Show(FFirstVisibleItem + FVisibleItemsCount - 1, true);
    ArangeItems();
}

void TspSkinButtonsBar::AddItem(int ASectionIndex, TspButtonBarItem* Item) {
    InsertItem(FSections->Items(ASectionIndex)->Items()->Count(), ASectionIndex, Item);
}

// Neither index is checked here, so the section must exist. The cast holds because the collection
// was created with TspButtonBarItem as its item class. A null Item leaves the new entry with its
// default values.
void TspSkinButtonsBar::InsertItem(int Index, int ASectionIndex, TspButtonBarItem* Item) {
    TspButtonBarItems* Items = FSections->Items(ASectionIndex)->Items();
    auto* New = static_cast<TspButtonBarItem*>(Items->Insert(Index));
    if (Item) {
        New->Assign(Item);
        delete Item;
    }
    if (ASectionIndex == FSectionIndex) UpdateSection(ASectionIndex);
}

void TspSkinButtonsBar::DeleteItem(int Index, int ASectionIndex) {
    FSections->Items(ASectionIndex)->Items()->Delete(Index);
    if (ASectionIndex == FSectionIndex) UpdateSection(ASectionIndex);
}

void TspSkinButtonsBar::ItemClicked(int ASectionIndex, int AItemIndex) {
    if (ASectionIndex == FSectionIndex) FItemIndex = AItemIndex;
}

// Acts as a click by the user: the section is opened with its events, then the item's own click
// runs and records the index.
void TspSkinButtonsBar::SetItemIndex(int ASectionIndex, int AItemIndex) {
    if (ASectionIndex >= 0 && ASectionIndex < FSections->Count()) OpenSection(ASectionIndex);
    // Tested after OpenSection, which has replaced the item buttons. Before the window exists
    // there are none, so nothing is clicked.
    if (AItemIndex < 0 || AItemIndex >= static_cast<int>(FItemButtons.size()) ||
        ASectionIndex != FSectionIndex)
        return;
    TspSectionItem* B = FItemButtons[static_cast<size_t>(AItemIndex)];
    if (ShowSelectedItem) B->SetDown(true);
    B->ButtonClick();
}

// Marks an item as current without any click event and without opening a section; a section other
// than the open one is ignored.
void TspSkinButtonsBar::SetItemIndex2(int ASectionIndex, int AItemIndex) {
    if (ASectionIndex != FSectionIndex || AItemIndex < 0 ||
        AItemIndex >= static_cast<int>(FItemButtons.size()))
        return;
    FItemIndex = AItemIndex;
    if (ShowSelectedItem) FItemButtons[static_cast<size_t>(AItemIndex)]->SetDown(true);
}
