/*
 * Fills and draws two list boxes, one of font families and one of colours, leaving enumeration and
 * item drawing to the shared picker functions. The items hold the data: the text is the family or
 * colour name, the object the font-type bits or the colour. Filling needs the list's window, so
 * options set earlier are only stored and the list is filled once the window is created. A refill
 * empties the list, so each class notes the current choice first and selects it again afterwards.
 */
#include "skin/boxes/SkinPickerListBoxes.h"

#include "platform/core/Text.h"
#include "platform/win/Keys.h"

#include <cstdint>

namespace {
constexpr int kListSwatchInset = 2;

bool Reading(const TComponent* C) {
    return C->ComponentState().Contains(csReading) || C->ComponentState().Contains(csLoading);
}
} // namespace

// ---- fonts -----------------------------------------------------------------------------------------

TspSkinFontListBox::TspSkinFontListBox(TComponent* AOwner) : TspSkinListBox(AOwner) {
    OnDrawItem = [this](TCanvas* C, int Index, int, int, TRect R, TOwnerDrawState) {
        DrawFontItem(C, R, Items()->Get(Index), reinterpret_cast<std::intptr_t>(Items()->GetObject(Index)),
                     true);
    };
    // Families arrive in the order of the enumeration, so the list itself keeps them sorted.
    TspSkinListBox::SetSorted(true);
}

void TspSkinFontListBox::Fill() {
    // Restores only the position, which after a change of options may belong to another family;
    // Reset puts the name back afterwards. A position past the new end becomes -1.
    const int Index = ItemIndex();
    Items()->Clear();
    AddFontFamilies(Items(), FDevice, FOptions);
    SetItemIndex(Index < Items()->Count() ? Index : -1);
}

void TspSkinFontListBox::ListBoxCreateWnd() {
    // Filled whenever its window comes with an empty list, with or without a skin.
    if (Items()->Count() > 0) return;
    FResetting = true;
    Fill();
    FResetting = false;
}

void TspSkinFontListBox::Loaded() {
    TspSkinListBox::Loaded();
    if (!ListBox()->HandleAllocated()) return;
    FResetting = true;
    Fill();
    FResetting = false;
}

void TspSkinFontListBox::Reset() {
    if (!ListBox()->HandleAllocated()) return;
    FResetting = true;
    // The name is read before Fill empties the list. Say Courier stood at index 3 and stands at 1
    // under the new filter: Fill selects index 3, SetFontName moves to 1 and no event is raised.
    // If it is gone, whatever Fill selected stays and the last line reports the change.
    const std::string Name = FontName();
    Fill();
    SetFontName(Name);
    FResetting = false;
    if (FontName() != Name && !Reading(this) && OnListBoxClick) OnListBoxClick(this);
}

std::string TspSkinFontListBox::FontName() const {
    const int I = ItemIndex();
    return I < 0 ? std::string() : Items()->Get(I);
}

void TspSkinFontListBox::SetFontName(const std::string& Value) {
    if (Value == FontName()) return;
    if (ComponentState().Contains(csLoading)) return;
    // Creating the window fills an empty list, so that there are names to search.
    ListBox()->HandleNeeded();
    for (int I = 0; I < Items()->Count(); ++I)
        if (SameText(Items()->Get(I), Value)) {
            SetItemIndex(I);
            break;
        }
    if (!FResetting && !Reading(this) && OnListBoxClick) OnListBoxClick(this);
}

void TspSkinFontListBox::SetOptions(TspFontListOptions Value) {
    if (Value == FOptions) return;
    FOptions = Value;
    Reset();
}

void TspSkinFontListBox::SetTrueTypeOnly(bool Value) {
    TspFontListOptions O = FOptions;
    if (Value)
        O.Include(foTrueTypeOnly);
    else
        O.Exclude(foTrueTypeOnly);
    SetOptions(O);
}

void TspSkinFontListBox::SetDevice(TspFontDevice Value) {
    if (Value == FDevice) return;
    FDevice = Value;
    Reset();
}

void TspSkinFontListBox::SetUseFonts(bool Value) {
    if (Value == FUseFonts) return;
    FUseFonts = Value;
    ListBox()->Invalidate();
}

// ---- colours ---------------------------------------------------------------------------------------

TspSkinColorListBox::TspSkinColorListBox(TComponent* AOwner) : TspSkinListBox(AOwner) {
    OnDrawItem = [this](TCanvas* C, int Index, int, int, TRect R, TOwnerDrawState) {
        DrawColorItem(C, R, ItemColor(Items(), Index), Items()->Get(Index), FShowNames, kListSwatchInset,
                      true);
    };
}

void TspSkinColorListBox::Fill() {
    if (!HandleAllocated()) return;
    // The first filling selects the colour remembered before there was a list.
    const TColor Keep = Items()->Count() == 0 ? FSelected : Selected();
    FillColorItems(Items(), FExStyle, FSorted, CustomColorText(SkinData()));
    // Also stores the colour in FSelected. A style that lists nothing therefore does not lose it:
    // the next fill finds an empty list and starts from FSelected.
    SetSelected(Keep);
}

void TspSkinColorListBox::CreateWnd() {
    TspSkinListBox::CreateWnd();
    Fill();
}

void TspSkinColorListBox::Loaded() {
    TspSkinListBox::Loaded();
    Fill();
}

void TspSkinColorListBox::SetExStyle(TspColorBoxStyle Value) {
    FExStyle = Value;
    SetEnabled(ColorStyleLists(Value));
    Fill();
    // The colour may have gone with its group; the first item then becomes current.
    if (Items()->Count() > 0 && ItemIndex() < 0) SetItemIndex(0);
}

void TspSkinColorListBox::SetSorted(bool Value) {
    if (Value == FSorted) return;
    // Sorting is left to FillColorItems, which keeps the custom item at index 0, where
    // OnCustomItem expects it.
    FSorted = Value;
    Fill();
}

TColor TspSkinColorListBox::Selected() const {
    if (!HandleAllocated()) return FSelected;
    const int I = ItemIndex();
    return I < 0 ? kNoColor : ItemColor(Items(), I);
}

void TspSkinColorListBox::SetSelected(TColor Value) {
    FSelected = Value;
    if (!HandleAllocated()) return;
    SetItemIndex(ColorItemFor(Items(), FExStyle, Value));
    // Needed even if the index stays 0, because the custom item may just have taken a new colour.
    ListBox()->Invalidate();
}

void TspSkinColorListBox::SetShowNames(bool Value) {
    FShowNames = Value;
    ListBox()->Invalidate();
}

void TspSkinColorListBox::SetDefaultColorColor(TColor Value) {
    if (Value == FDefaultColorColor) return;
    FDefaultColorColor = Value;
    ListBox()->Invalidate();
}

void TspSkinColorListBox::SetNoneColorColor(TColor Value) {
    if (Value == FNoneColorColor) return;
    FNoneColorColor = Value;
    ListBox()->Invalidate();
}

bool TspSkinColorListBox::OnCustomItem() const {
    return FExStyle.Contains(spcbCustomColor) && ItemIndex() == 0;
}

bool TspSkinColorListBox::PickCustomColor() {
    if (!PickCustomItemColor(Items(), SkinData())) return false;
    ListBox()->Invalidate();
    if (OnListBoxClick) OnListBoxClick(this);
    return true;
}

void TspSkinColorListBox::ListBoxDblClick() {
    TspSkinListBox::ListBoxDblClick();
    if (OnCustomItem()) PickCustomColor();
}

void TspSkinColorListBox::ListBoxKeyDown(win::WORD& Key, TShiftState Shift) {
    if (Key == win::VK_RETURN && OnCustomItem()) {
        PickCustomColor();
        // The base handler still runs but no longer sees the Return that opened the dialog.
        Key = 0;
    }
    TspSkinListBox::ListBoxKeyDown(Key, Shift);
}
