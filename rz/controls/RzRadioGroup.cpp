/*
 * Builds and runs the item controls of the radio and check groups. A change of the item list goes
 * through ItemsChanged to UpdateItems, which matches the number and captions of the controls to
 * the list and ends in ArrangeItems, where positions are computed and ApplyLook hands over the
 * look. In the other direction an item's click comes back to ButtonClick or CheckClick, which find
 * its index in FButtons and raise the group's events. FReading holds back list updates and layout,
 * and FUpdating makes the click handlers ignore changes the group makes itself.
 */
#include "rz/controls/RzRadioGroup.h"

#include "platform/core/Filer.h"
#include "platform/core/Math.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/win/Keys.h"
#include "rz/base/RzCommon.h"

#include <algorithm>

using namespace win;

namespace {
constexpr int kItemFontSize = 8;
constexpr const char* kItemFontName = "MS Sans Serif";
// Room beside the text of a column fitted to its items, and between fitted columns.
constexpr int kFittedExtra = 12;
constexpr int kFittedGap = 4;
constexpr int kEvenInset = 10;

// Measures on the canvas of a throwaway bitmap, so a width can be had without a window of the
// group's own.
int TextWidthIn(TFont* Font, const std::string& Text) {
    TBitmap B;
    B.Canvas()->Font()->Assign(Font);
    return B.Canvas()->TextWidth(Text);
}

// Runs an item's mouse handling; an exception is reported through the application and goes no
// further, so a faulty handler does not leave the mouse machinery half done.
template <class F> void Reported(TControl* Item, F&& Action) {
    try {
        Action();
    } catch (...) {
        // With no application object there is nothing to report to, so the exception goes on to
        // the caller.
        if (!Application) throw;
        Application->HandleException(Item);
    }
}

// The release of an item, once at a time.
template <class F> void Release(bool& Releasing, TControl* Item, F&& Action) {
    // The flag belongs to the item: if the handler run by a release leads to another release of
    // the same item, the inner call returns here.
    if (Releasing) return;
    Releasing = true;
    Reported(Item, Action);
    Releasing = false;
}

// A range test that depends on the order of the enum: a style placed between these two counts as a
// frame, and ArrangeItems adds 2 pixels for it.
bool IsRaisedOrSunken(TFrameStyleEx S) {
    return S >= fsGroove && S <= fsButtonUp;
}
} // namespace

// ---- shared by both groups -----------------------------------------------------------------------

TRzCustomItemGroup::TRzCustomItemGroup(TComponent* AOwner)
    : TRzCustomGroupBox(AOwner), FItems(std::make_unique<TStringList>()),
      FItemFont(std::make_unique<TFont>()), FCustomGlyphs(std::make_unique<TBitmap>()) {
    ControlStyle.Exclude(csReplicatable);
    SetHeight(kDefaultHeight);
    FItemFont->SetName(kItemFontName);
    FItemFont->SetSize(kItemFontSize);
    // Hooked up after the default name and size are set, so those two calls do not count as a font
    // of the items' own. FFollowingFont marks a copy of the group's font, which must not count
    // either.
    FItemFont->OnChange = [this](TObject*) {
        if (!FFollowingFont) FItemFontSet = true;
        ArrangeItems();
    };
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    // A change to the bitmap itself is enough to switch custom glyphs on; no separate call is
    // needed.
    FCustomGlyphs->OnChange = [this](TObject*) {
        SetUseCustomGlyphs(true);
        Invalidate();
    };
}

TRzCustomItemGroup::~TRzCustomItemGroup() {
    // The handlers capture this, so they are unhooked before the members go; a late change notice
    // must not reach a group that is partly destroyed.
    FItems->OnChange = nullptr;
    FItemFont->OnChange = nullptr;
    FCustomGlyphs->OnChange = nullptr;
}

void TRzCustomItemGroup::SetColumns(int Value) {
    // At least one column is needed because ArrangeItems divides by this number. A request for 0
    // gives 1, and one for 40 gives 16.
    Value = std::clamp(Value, 1, kMaxColumns);
    if (Value == FColumns) return;
    FColumns = Value;
    ArrangeItems();
    Invalidate();
}

void TRzCustomItemGroup::SetStartPos(int Index, int Value) {
    Store(Index == 1 ? FStartXPos : FStartYPos, Value);
}

void TRzCustomItemGroup::SetItemFont(TFont* Value) {
    // Null or the group's own font object leaves the font as it is. The contents are copied, so
    // the caller keeps its object.
    if (Value && Value != FItemFont.get()) FItemFont->Assign(Value);
    ArrangeItems();
}

void TRzCustomItemGroup::SetCustomGlyphs(TBitmap* Value) {
    FCustomGlyphs->Assign(Value);
    ArrangeItems();
}

void TRzCustomItemGroup::SetUseCustomGlyphs(bool Value) {
    if (Value == FUseCustomGlyphs) return;
    FUseCustomGlyphs = Value;
    // The width of one frame feeds the fitted column widths: a bitmap 78 wide gives 78 / 6 = 13.
    // Switching back returns to the built-in glyph size.
    FGlyphWidth = Value ? FCustomGlyphs->Width() / kCustomGlyphFrames : TRzCustomGlyphButton::kGlyphSize;
    ArrangeItems();
}

void TRzCustomItemGroup::SetGroupBoxStyle(TRzGroupBoxStyle Value) {
    TRzCustomGroupBox::SetGroupBoxStyle(Value);
    // The style selects the formula for the first row's top, so the items have to be placed again.
    ArrangeItems();
    Invalidate();
}

void TRzCustomItemGroup::SetTransparent(bool Value) {
    TRzCustomGroupBox::SetTransparent(Value);
    ArrangeItems();
}

void TRzCustomItemGroup::CustomFramingChanged() {
    TRzFrameController* C = FrameController();
    // Without a controller, or with its frame hidden, the group keeps its own colours.
    if (!C || !C->FrameVisible()) return;
    if (GroupStyle() == gsCustom) TRzCustomGroupBox::CustomFramingChanged();
    // The frame colour is kept in the field, from which ApplyLook hands it out during ArrangeItems
    // below; the disabled colour goes straight to the items.
    FItemFrameColor = C->FrameColor();
    for (TRzCustomGlyphButton* B : FButtons)
        B->SetDisabledColor(C->DisabledColor());
    ArrangeItems();
}

void TRzCustomItemGroup::ChangeScale(int M, int D) {
    TRzCustomGroupBox::ChangeScale(M, D);
    // A font that follows the group's is not scaled here; it takes its size from the group's font.
    // MulDiv rounds to the nearest whole number: from 96 to 120, a height of 17 becomes 21 and a
    // spacing of 3 becomes 4.
    if (FItemFontSet) FItemFont->SetSize(MulDiv(FItemFont->Size(), M, D));
    FVerticalSpacing = MulDiv(FVerticalSpacing, M, D);
    FItemHeight = MulDiv(FItemHeight, M, D);
    FStartYPos = MulDiv(FStartYPos, M, D);
    ArrangeItems();
}

void TRzCustomItemGroup::KeyPress(char& Key) {
    if (FTabOnEnter && Key == '\r') {
        Key = 0;
        // Posted rather than sent, so the Tab arrives through the message queue after the handling
        // of Enter is over. Key is cleared first, which marks the Enter as used up.
        PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TRzCustomGroupBox::KeyPress(Key);
}

int TRzCustomItemGroup::IndexOfItem(TObject* Item) const {
    const auto It = std::find(FButtons.begin(), FButtons.end(), Item);
    return It == FButtons.end() ? -1 : static_cast<int>(It - FButtons.begin());
}

void TRzCustomItemGroup::SetItemCount(int Count) {
    while (ItemCount() < Count) {
        TRzCustomGlyphButton* B = NewItem();
        // A new item stays hidden until ArrangeItems has given it its bounds, so it does not show
        // up at a default position.
        B->SetVisible(false);
        B->SetEnabled(Enabled());
        B->SetParentShowHint(false);
        B->SetParentFont(false);
        // Listed before it gets its parent, so whatever the parenting sets off can already find
        // the item by index.
        FButtons.push_back(B);
        B->SetParent(this);
    }
    while (ItemCount() > Count) {
        TRzCustomGlyphButton* B = FButtons.back();
        // Taken off the list before it is deleted, so FButtons holds no dangling pointer
        // meanwhile. Removing from the end keeps the index and the state of the items that remain.
        FButtons.pop_back();
        delete B;
    }
}

void TRzCustomItemGroup::ItemsChanged() {
    if (!FReading) UpdateItems();
}

void TRzCustomItemGroup::UpdateItems() {
    SetItemCount(FItems->Count());
    for (int I = 0; I < ItemCount(); ++I)
        FButtons[I]->SetCaption(FItems->Strings(I));
    ArrangeItems();
    Invalidate();
}

void TRzCustomItemGroup::ApplyLook(TRzCustomGlyphButton* B) {
    B->Font()->Assign(FItemFont.get());
    // The mode must come before the alignment, which is worked out from the item's own answer on
    // the next line.
    B->SetBiDiMode(BiDiMode());
    B->SetAlignment(B->UseRightToLeftAlignment() ? taLeftJustify : taRightJustify);
    B->SetTextHighlightColor(FTextHighlightColor);
    B->SetTextShadowColor(FTextShadowColor);
    B->SetTextShadowDepth(FTextShadowDepth);
    B->SetLightTextStyle(FLightTextStyle);
    B->SetTextStyle(FTextStyle);
    B->SetTransparent(Transparent());
    B->SetWinMaskColor(FWinMaskColor);
    B->SetTransparentColor(FTransparentColor);
    // An empty bitmap is not passed on. The group's flag follows the bitmap, so the flag has the
    // last word on which glyphs are used.
    if (!FCustomGlyphs->Empty()) B->SetCustomGlyphs(FCustomGlyphs.get());
    B->SetUseCustomGlyphs(FUseCustomGlyphs);
    B->SetFrameColor(FItemFrameColor);
    B->SetHotTrack(FItemHotTrack);
    B->SetHighlightColor(FItemHighlightColor);
    B->SetHotTrackColor(FItemHotTrackColor);
    B->SetHotTrackColorType(FItemHotTrackColorType);
}

// Fills the columns from top to bottom, then left to right, or from the right edge when the items
// are aligned right to left. Positions are computed afresh on each run, so it can follow any
// change of the settings.
void TRzCustomItemGroup::ArrangeItems() {
    const int N = ItemCount();
    if (N == 0 || FReading) return;
    const int K = FColumns;
    // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, so items 0 to 2 go in the first
    // column, 3 to 5 in the second and 6 in the third. With 4 items there are 2 rows and the third
    // column stays empty.
    const int Rows = (N + K - 1) / K;
    const int EvenWidth = (Width() - FStartXPos - 2 * BorderWidth() - kEvenInset) / K;
    const int FH = GetMinFontHeight(Font());
    const bool HasCaption = !Caption().empty();
    int Top;
    // With a font height of 13 and a StartYPos of 2, the first row starts at 13 + 2 = 15 under a
    // caption and at 6 + 2 + 2 = 10 without one.
    if (GroupStyle() == gsStandard)
        Top = HasCaption ? FH + FStartYPos : FH / 2 + 2 + FStartYPos;
    else {
        // The other styles start below their border: with no border width and just the outer frame
        // in the groove-to-button range, E is 1 + 2 = 3, so the row starts at 3 + 13 + 2 = 18
        // under a caption.
        int E = BorderWidth() + 1;
        if (IsRaisedOrSunken(BorderOuter())) E += 2;
        if (IsRaisedOrSunken(BorderInner())) E += 2;
        Top = HasCaption ? E + FH + FStartYPos : E + FStartYPos;
    }
    std::vector<int> Widths(K, EvenWidth);
    if (!FSpaceEvenly) {
        std::fill(Widths.begin(), Widths.end(), 0);
        for (int I = 0; I < N; ++I) {
            // The widest item decides its column: a text 50 wide beside a glyph of 13 asks for 50
            // + 13 + 12 = 75, of which the item gets 71 and the gap 4.
            const int W = TextWidthIn(FItemFont.get(), FButtons[I]->Caption()) + FGlyphWidth + kFittedExtra;
            Widths[I / Rows] = std::max(Widths[I / Rows], W);
        }
    }
    for (int I = 0; I < N; ++I) {
        TRzCustomGlyphButton* B = FButtons[I];
        const int Column = I / Rows, Row = I % Rows;
        int Before = 0;
        for (int C = 0; C < Column; ++C)
            Before += Widths[C];
        const int W = FSpaceEvenly ? Widths[Column] : Widths[Column] - kFittedGap;
        int Left = FStartXPos + Before;
        // Mirrored, the gap moves to the left of the item. In a client width of 200 with StartXPos
        // 8, a first fitted column of 75 gives 200 - 75 - 8 + 4 = 121; the item is 71 wide and
        // ends at 192, which is 8 from the right edge.
        if (B->UseRightToLeftAlignment())
            Left = ClientWidth() - Before - Widths[Column] - FStartXPos + (FSpaceEvenly ? 0 : kFittedGap);
        B->SetBounds(Left, Top + Row * (FItemHeight + FVerticalSpacing), W, FItemHeight);
        B->SetVisible(true);
        ApplyLook(B);
    }
}

void TRzCustomItemGroup::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
            // The accelerator goes to the first item. It counts as handled even when the group has
            // no items.
            if (!FButtons.empty()) FButtons.front()->SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    case CM_ENABLEDCHANGED:
        TRzCustomGroupBox::Dispatch(Message);
        Invalidate();
        // Items disabled one by one come back with the group.
        for (TRzCustomGlyphButton* B : FButtons)
            B->SetEnabled(Enabled());
        return;
    case CM_FONTCHANGED:
        TRzCustomGroupBox::Dispatch(Message);
        if (!FItemFontSet) {
            // Without this mark the font's change handler would take the copy for a font of the
            // items' own, and the items would stop following the group after the first change.
            FFollowingFont = true;
            FItemFont->Assign(Font());
            FFollowingFont = false;
        }
        Invalidate();
        return;
    case CM_TEXTCHANGED:
    case WM_SIZE:
    case CM_BIDIMODECHANGED: // the items take the group's mode and mirror with it
        TRzCustomGroupBox::Dispatch(Message);
        ArrangeItems();
        return;
    default:
        break;
    }
    TRzCustomGroupBox::Dispatch(Message);
}

// ---- the radio group -----------------------------------------------------------------------------

TRzGroupButton::TRzGroupButton(TRzCustomRadioGroup* Group) : TRzRadioButton(Group), FGroup(Group) {
    OnClick = [Group](TObject* S) { Group->ButtonClick(S); };
}

void TRzGroupButton::KeyPress(char& Key) {
    TRzRadioButton::KeyPress(Key);
    if (Key == 0) return;
    // Space and Backspace are dropped while the group refuses changes. Other keys go on to the
    // group, which is how TabOnEnter works while an item has the focus.
    if ((Key == '\b' || Key == ' ') && !FGroup->CanModify()) Key = 0;
    if (Key) FGroup->KeyPress(Key);
}

void TRzGroupButton::KeyDown(WORD& Key, TShiftState Shift) {
    TRzRadioButton::KeyDown(Key, Shift);
    // The handler sees the group as the sender, not the item, and is skipped once the item has
    // used up the key.
    if (Key && FGroup->OnKeyDown) FGroup->OnKeyDown(FGroup, Key, Shift);
}

void TRzGroupButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!FGroup->CanModify()) return;
    Reported(this, [&] { TRzRadioButton::MouseDown(Button, Shift, X, Y); });
}

void TRzGroupButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!FGroup->CanModify()) return;
    Release(FReleasing, this, [&] { TRzRadioButton::MouseUp(Button, Shift, X, Y); });
}

TRzCustomRadioGroup::TRzCustomRadioGroup(TComponent* AOwner) : TRzCustomItemGroup(AOwner) {}

TRzCustomGlyphButton* TRzCustomRadioGroup::NewItem() {
    return new TRzGroupButton(this);
}

bool TRzCustomRadioGroup::CanChange(int NewIndex) {
    bool Allow = true;
    if (OnChanging) OnChanging(this, NewIndex, Allow);
    return Allow;
}

void TRzCustomRadioGroup::ItemsChanged() {
    // Has to come before the base call, because UpdateItems uses the index on FButtons unchecked.
    // Cutting 5 items to 3 with index 4 chosen moves the choice to 2; an emptied list gives -1.
    if (!FReading && FItemIndex >= Items()->Count()) FItemIndex = Items()->Count() - 1;
    TRzCustomItemGroup::ItemsChanged();
}

void TRzCustomRadioGroup::UpdateItems() {
    SetItemCount(Items()->Count());
    for (int I = 0; I < ItemCount(); ++I)
        FButtons[I]->SetCaption(Items()->Strings(I));
    if (FItemIndex >= 0) {
        // Checking the item here restores a known choice, so ButtonClick must not treat it as a
        // new one: OnChanging is not asked and Click is not raised.
        FUpdating = true;
        FButtons[FItemIndex]->SetChecked(true);
        FUpdating = false;
    }
    ArrangeItems();
    Invalidate();
}

void TRzCustomRadioGroup::ButtonClick(TObject* Sender) {
    if (FUpdating) return;
    const int Index = IndexOfItem(Sender);
    if (Index < 0) return;
    if (FChangeAllowed || CanChange(Index)) {
        // The index is stored first, so that handlers run by Changed and Click already read the
        // new choice.
        FItemIndex = Index;
        TControl::Changed();
        Click();
        return;
    }
    // Refused: the previous choice comes back. Focusing its item checks it, which unchecks the
    // clicked one; with no previous choice the clicked item is unchecked so that items and ItemIndex
    // agree.
    FUpdating = true;
    if (FItemIndex >= 0)
        FButtons[FItemIndex]->SetFocus();
    else
        FButtons[Index]->SetChecked(false);
    FUpdating = false;
}

void TRzCustomRadioGroup::SetItemIndex(int Value) {
    if (FReading) {
        // Kept unchecked, because the items it refers to may not have been made yet.
        FItemIndex = Value;
        return;
    }
    // With 5 items, 9 becomes 4 and -7 becomes -1; with none the result is -1.
    Value = std::clamp(Value, -1, ItemCount() - 1);
    if (Value == FItemIndex) return;
    // Asked before anything changes, so that a refusal leaves the selection and the focus alone.
    if (Value >= 0 && !CanChange(Value)) return;
    if (FItemIndex >= 0) FButtons[FItemIndex]->SetChecked(false);
    FItemIndex = Value;
    if (Value < 0) return;
    FChangeAllowed = true;
    try {
        FButtons[Value]->SetChecked(true);
    } catch (...) {
        // If the flag stayed set after an exception, the user's next click would be accepted
        // without asking OnChanging.
        FChangeAllowed = false;
        throw;
    }
    FChangeAllowed = false;
}

void TRzCustomRadioGroup::DefineProperties(TFiler* Filer) {
    TRzCustomItemGroup::DefineProperties(Filer);
    // Stored by earlier versions; read into ItemHotTrack, never written.
    Filer->DefineProperty(
        "Flat", [this](TReader* R) { SetItemHotTrack(R->ReadBoolean()); }, nullptr, false);
}

// ---- the check group -----------------------------------------------------------------------------

TRzGroupCheck::TRzGroupCheck(TRzCustomCheckGroup* Group) : TRzCheckBox(Group), FGroup(Group) {
    OnClick = [Group](TObject* S) { Group->CheckClick(S); };
}

void TRzGroupCheck::KeyPress(char& Key) {
    TRzCheckBox::KeyPress(Key);
    if (Key == 0) return;
    if ((Key == '\b' || Key == ' ') && !FGroup->CanModify()) Key = 0;
    if (Key) FGroup->KeyPress(Key);
}

void TRzGroupCheck::KeyDown(WORD& Key, TShiftState Shift) {
    TRzCheckBox::KeyDown(Key, Shift);
    if (Key && FGroup->OnKeyDown) FGroup->OnKeyDown(FGroup, Key, Shift);
}

void TRzGroupCheck::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!FGroup->CanModify()) return;
    Release(FReleasing, this, [&] { TRzCheckBox::MouseUp(Button, Shift, X, Y); });
}

TRzCustomCheckGroup::TRzCustomCheckGroup(TComponent* AOwner) : TRzCustomItemGroup(AOwner) {
    // One state per item: equal states are all kept.
    FCheckStates.SetDuplicates(dupAccept);
}

TRzCustomGlyphButton* TRzCustomCheckGroup::NewItem() {
    return new TRzGroupCheck(this);
}

void TRzCustomCheckGroup::ApplyLook(TRzCustomGlyphButton* Item) {
    TRzCustomItemGroup::ApplyLook(Item);
    // The cast holds because NewItem makes no other kind of control for this group.
    static_cast<TRzGroupCheck*>(Item)->SetAllowGrayed(FAllowGrayed);
}

void TRzCustomCheckGroup::Change(int Index, TCheckBoxState NewState) {
    if (OnChange) OnChange(this, Index, NewState);
}

void TRzCustomCheckGroup::CheckClick(TObject* Sender) {
    if (FUpdating) return;
    const int Index = IndexOfItem(Sender);
    // The state is read from the item after its click, so the handler gets the new value.
    if (Index >= 0) Change(Index, Checks(Index)->State());
}

void TRzCustomCheckGroup::DefineProperties(TFiler* Filer) {
    TRzCustomItemGroup::DefineProperties(Filer);
    Filer->DefineProperty(
        "CheckStates",
        [this](TReader* R) {
            // The numbers are just collected here; Loaded applies them once the items have been
            // read as well.
            FCheckStates.Clear();
            R->ReadListBegin();
            while (!R->EndOfList())
                FCheckStates.Add(R->ReadInteger());
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            // Written from the items themselves, one number per item in list order, not from the
            // numbers read earlier. Nothing is stored for a group without items.
            W->WriteListBegin();
            for (int I = 0; I < ItemCount(); ++I)
                W->WriteInteger(static_cast<int>(ItemState(I)));
            W->WriteListEnd();
        },
        ItemCount() > 0);
}

void TRzCustomCheckGroup::Loaded() {
    TRzCustomItemGroup::Loaded();
    // The shorter of the two lists sets the limit: 3 stored states for 5 items leave the last two
    // as they are, and surplus states are ignored.
    for (int I = 0; I < std::min(ItemCount(), FCheckStates.Count()); ++I) {
        const int S = FCheckStates.Items(I);
        // A number outside the enum's range is skipped, so the cast cannot produce an invalid
        // state.
        if (S >= cbUnchecked && S <= cbGrayed) SetItemState(I, static_cast<TCheckBoxState>(S));
    }
}
