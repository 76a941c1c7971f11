/*
 * Fills four kinds of combo box and keeps their selection in step with their lists. The font and
 * colour boxes build their lists once the window handle exists; until then they only remember a
 * name or colour, which CreateWnd then selects. Rebuilding a list disturbs the selection, so the
 * font boxes take their event handler away meanwhile and report at most once afterwards. In the
 * colour box the custom item sits at index 0, and choosing it by closing the list or pressing
 * Enter leads to the colour dialog.
 */
#include "skin/boxes/SkinPickerComboBoxes.h"

#include "platform/core/Text.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "skin/model/SkinText.h"

#include <cstdint>

namespace {
constexpr int kFieldNameIndent = 2;
constexpr int kComboSwatchInset = 1;

// True while properties are being streamed in, when a changed value must not reach OnChange.
bool Reading(const TComponent* C) {
    return C->ComponentState().Contains(csReading) || C->ComponentState().Contains(csLoading);
}
} // namespace

// ---- fonts -----------------------------------------------------------------------------------------

TspSkinFontComboBox::TspSkinFontComboBox(TComponent* AOwner) : TspSkinCustomComboBox(AOwner) {
    // The object slot of an item carries a plain number, not a pointer, so it is cast back to an
    // integer for DrawFontItem.
    SetOnListBoxDrawItem([this](TCanvas* C, int Index, int, int, TRect R, TOwnerDrawState) {
        DrawFontItem(C, R, Items()->Get(Index), reinterpret_cast<std::intptr_t>(Items()->GetObject(Index)),
                     false);
    });
    OnComboBoxDrawItem = [this](TCanvas* C, int Index, int, int, TRect R, TOwnerDrawState) {
        R.Left += kFieldNameIndent;
        SPDrawText(C, Items()->Get(Index), R);
    };
    SetSorted(true);
}

// Restores the selection by position only: index 5 becomes -1 when just four families remain.
// Refill's callback then selects by name.
void TspSkinFontComboBox::Fill() {
    const int Index = ListBox()->ItemIndex();
    Items()->Clear();
    AddFontFamilies(Items(), FDevice, FOptions);
    ListBox()->SetItemIndex(Index < Items()->Count() ? Index : -1);
}

void TspSkinFontComboBox::CreateWnd() {
    TspSkinCustomComboBox::CreateWnd();
    const std::string Name = Text();
    Refill([&] {
        // SetFontName returns at once when the name equals the text, so the text is emptied first
        // to force a lookup in the new list.
        SetText("");
        SetFontName(Name);
    });
}

void TspSkinFontComboBox::Refill(const std::function<void()>& Then) {
    // Nothing the rebuilding does to the text reports a change.
    const TNotifyEvent Change = OnChange;
    OnChange = nullptr;
    FResetting = true;
    Fill();
    Then();
    FResetting = false;
    OnChange = Change;
}

void TspSkinFontComboBox::Reset() {
    // Without a window there is nothing to refill; CreateWnd lists the families later with the
    // options and device then set.
    if (!HandleAllocated()) return;
    const std::string Name = FontName();
    Refill([&] { SetFontName(Name); });
    // Runs after Refill has put OnChange back. An edit-style field keeps an unknown name as its
    // text, so it has no change to report here.
    if (FontName() != Name && !Reading(this) && OnChange) OnChange(this);
}

void TspSkinFontComboBox::SetFontName(const std::string& Value) {
    if (Value == Text()) return;
    // While loading, the name is only stored as text; CreateWnd reads it back and looks for its
    // item.
    if (ComponentState().Contains(csLoading)) {
        SetText(Value);
        return;
    }
    // Creating the window fills the list, which has to happen before the search below.
    HandleNeeded();
    int Found = -1;
    for (int I = 0; I < Items()->Count() && Found < 0; ++I)
        if (SameText(Items()->Get(I), Value)) Found = I;
    // One OnChange for the whole selection, none while rebuilding.
    const TNotifyEvent Change = OnChange;
    OnChange = nullptr;
    if (Found >= 0)
        SetItemIndex(Found);
    else if (Style() == spcbFixedStyle)
        SetItemIndex(-1);
    else
        SetText(Value);
    OnChange = Change;
    if (!FResetting && !Reading(this) && OnChange) OnChange(this);
}

void TspSkinFontComboBox::SetOptions(TspFontListOptions Value) {
    if (Value == FOptions) return;
    FOptions = Value;
    Reset();
}

void TspSkinFontComboBox::SetTrueTypeOnly(bool Value) {
    // Changing a copy lets SetOptions compare it with the current set and skip the refill when
    // nothing differs.
    TspFontListOptions O = FOptions;
    if (Value)
        O.Include(foTrueTypeOnly);
    else
        O.Exclude(foTrueTypeOnly);
    SetOptions(O);
}

void TspSkinFontComboBox::SetDevice(TspFontDevice Value) {
    if (Value == FDevice) return;
    FDevice = Value;
    Reset();
}

void TspSkinFontComboBox::SetUseFonts(bool Value) {
    FUseFonts = Value;
    Repaint();
}

void TspSkinFontComboBox::Dispatch(TMessage& Message) {
    TspSkinCustomComboBox::Dispatch(Message);
    if (Message.Msg == win::WM_FONTCHANGE) Reset();
}

// ---- font sizes ------------------------------------------------------------------------------------

TspSkinFontSizeComboBox::TspSkinFontSizeComboBox(TComponent* AOwner) : TspSkinCustomComboBox(AOwner) {
    NumericEdit = true;
}

void TspSkinFontSizeComboBox::SetFontName(const std::string& Value) {
    FFontName = Value;
    Build();
}

void TspSkinFontSizeComboBox::Build() {
    Items()->Clear();
    // With no family the list stays empty and OnClick is not called.
    if (FFontName.empty()) return;
    win::HDC DC = win::GetDC(nullptr);
    FPixelsPerInch = win::GetDeviceCaps(DC, win::LOGPIXELSY);
    win::ReleaseDC(nullptr, DC);
    AddFontSizes(Items(), FFontName, FPixelsPerInch);
    // The handler is detached so that selecting the item cannot call it; the single call comes at
    // the end, when list and selection agree.
    const TNotifyEvent Click = OnClick;
    OnClick = nullptr;
    SetItemIndex(Items()->IndexOf(Text()));
    OnClick = Click;
    if (OnClick) OnClick(this);
}

int TspSkinFontSizeComboBox::GetSizeValue() {
    if (Style() == spcbFixedStyle) {
        const int I = ItemIndex();
        if (I < 0 || Items()->Get(I).empty()) return 0;
        return StrToIntDef(Items()->Get(I), 0);
    }
    // A typed text counts only if it is all digits after an optional leading minus: "12" gives 12,
    // "-12" gives -12, while "1-2" and "10.5" give 0.
    const std::string T = Text();
    if (T.empty() || T == "-") return 0;
    for (std::size_t I = 0; I < T.size(); ++I) {
        const bool Digit = T[I] >= '0' && T[I] <= '9';
        if (!Digit && !(T[I] == '-' && I == 0)) return 0;
    }
    return StrToIntDef(T, 0);
}

// ---- colours ---------------------------------------------------------------------------------------

TspSkinColorComboBox::TspSkinColorComboBox(TComponent* AOwner) : TspSkinCustomComboBox(AOwner) {
    SetStyle(spcbFixedStyle);
    const TspDrawSkinItemEvent Draw = [this](TCanvas* C, int Index, int, int, TRect R, TOwnerDrawState) {
        DrawColorItem(C, R, ItemColor(Items(), Index), Items()->Get(Index), FShowNames, kComboSwatchInset,
                      false);
    };
    SetOnListBoxDrawItem(Draw);
    OnComboBoxDrawItem = Draw;
}

// Once the window exists Selected() reads the list and would return kNoColor while that is empty,
// so the first filling has to start from FSelected.
void TspSkinColorComboBox::Fill() {
    if (!HandleAllocated()) return;
    // The first filling selects the colour remembered before there was a list.
    const TColor Keep = Items()->Count() == 0 ? FSelected : Selected();
    FillColorItems(Items(), FExStyle, false, CustomColorText(SkinData()));
    SetSelected(Keep);
}

void TspSkinColorComboBox::CreateWnd() {
    TspSkinCustomComboBox::CreateWnd();
    Fill();
}

void TspSkinColorComboBox::Loaded() {
    TspSkinCustomComboBox::Loaded();
    // The list may already have been filled during loading, so the custom item's caption is
    // fetched again from the skin data.
    if (FExStyle.Contains(spcbCustomColor) && Items()->Count() > 0)
        Items()->Put(0, CustomColorText(SkinData()));
}

void TspSkinColorComboBox::SetExStyle(TspColorBoxStyle Value) {
    FExStyle = Value;
    SetEnabled(ColorStyleLists(Value));
    Fill();
    // A remembered colour that the new style does not list leaves nothing selected; the first item
    // then takes its place.
    if (Items()->Count() > 0 && ItemIndex() < 0) SetItemIndex(0);
}

TColor TspSkinColorComboBox::Selected() const {
    if (!HandleAllocated()) return FSelected;
    const int I = ItemIndex();
    return I < 0 ? kNoColor : ItemColor(Items(), I);
}

void TspSkinColorComboBox::SetSelected(TColor Value) {
    FSelected = Value;
    if (!HandleAllocated()) return;
    const int I = ColorItemFor(Items(), FExStyle, Value);
    // Index 0 is set again even if already current, because the custom item's colour can change
    // while its index stays the same.
    if (I != ItemIndex() || I == 0) SetItemIndex(I);
}

void TspSkinColorComboBox::SetShowNames(bool Value) {
    FShowNames = Value;
    Repaint();
}

void TspSkinColorComboBox::SetDefaultColorColor(TColor Value) {
    FDefaultColorColor = Value;
    Repaint();
}

void TspSkinColorComboBox::SetNoneColorColor(TColor Value) {
    FNoneColorColor = Value;
    Repaint();
}

bool TspSkinColorComboBox::OnCustomItem() const {
    return FExStyle.Contains(spcbCustomColor) && ItemIndex() == 0;
}

// The dialog changes the colour behind the item, not the index, so the repaint and both events
// have to be made here.
bool TspSkinColorComboBox::PickCustomColor() {
    if (!PickCustomItemColor(Items(), SkinData())) return false;
    Repaint();
    if (OnClick) OnClick(this);
    if (OnChange) OnChange(this);
    return true;
}

void TspSkinColorComboBox::CloseUp(bool Accept) {
    // Has to be read before the inherited call, which closes the list. A cancelled or already
    // closed list opens no dialog.
    const bool WasOpen = IsPopupVisible();
    TspSkinCustomComboBox::CloseUp(Accept);
    if (WasOpen && Accept && OnCustomItem()) PickCustomColor();
}

void TspSkinColorComboBox::KeyDown(win::WORD& Key, TShiftState Shift) {
    // An open list takes Enter itself and picks the colour as it closes.
    if (Key == win::VK_RETURN && !IsPopupVisible() && OnCustomItem()) {
        // Clearing the key marks Enter as handled, so nothing further acts on it.
        Key = 0;
        PickCustomColor();
        return;
    }
    TspSkinCustomComboBox::KeyDown(Key, Shift);
}

// ---- most recently used ----------------------------------------------------------------------------

void TspSkinMRUComboBox::AddMRUItem(const std::string& S) {
    if (S.empty()) return;
    for (int I = 0; I < Items()->Count(); ++I)
        if (SameText(Items()->Get(I), S)) {
            // With A, B, C listed, adding "b" gives B, A, C. Nothing is ever trimmed here, so the
            // list grows with every new entry.
            Items()->Move(I, 0);
            return;
        }
    Items()->Insert(0, S);
}
