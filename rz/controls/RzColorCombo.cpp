/*
 * Runs an owner-drawn combo box of colours, where each item's text is the colour's name and its
 * object slot holds the colour value. The entries stand in a fixed order: an optional default, the
 * standard colours, the optional system colours, and an optional custom entry last. CreateWnd
 * rebuilds them from the name table and the colour fields whenever the window is made, so changes
 * made without a window wait there. Renames and colour changes update both the stored value and
 * the live item. Selecting by colour searches the items, and closing the list on the custom entry
 * opens the colour dialog.
 */
#include "rz/controls/RzColorCombo.h"

#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeComboBox.h"
#include "platform/win/Windows.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzCustomColors.h"

using namespace win;

namespace {
// A swatch is outlined in grey when any of its components is brighter than this, else in black.
constexpr int kBrightComponent = 128;
constexpr int kSwatchWidth = 16;
// Without names the custom entry's swatch leaves room for its ellipsis.
constexpr int kEllipsisRoom = 20;

// The published names of the two system colours whose item names start with a digit.
constexpr int kDkShadow3D = 21;
constexpr int kLight3D = 22;
} // namespace

const TRzColorItem DefaultColorItem = {"Default", static_cast<TColor>(0)};
// Values are laid out as 0xBBGGRR, with red in the low byte: Red is 0x0000FF and Blue is 0xFF0000.
const std::array<TRzColorItem, 16> StdColorItems = {{
    {"Black", static_cast<TColor>(0x000000)},
    {"Maroon", static_cast<TColor>(0x000080)},
    {"Green", static_cast<TColor>(0x008000)},
    {"Olive", static_cast<TColor>(0x008080)},
    {"Navy", static_cast<TColor>(0x800000)},
    {"Purple", static_cast<TColor>(0x800080)},
    {"Teal", static_cast<TColor>(0x808000)},
    {"Gray", static_cast<TColor>(0x808080)},
    {"Silver", static_cast<TColor>(0xC0C0C0)},
    {"Red", static_cast<TColor>(0x0000FF)},
    {"Lime", static_cast<TColor>(0x00FF00)},
    {"Yellow", static_cast<TColor>(0x00FFFF)},
    {"Blue", static_cast<TColor>(0xFF0000)},
    {"Fuchsia", static_cast<TColor>(0xFF00FF)},
    {"Aqua", static_cast<TColor>(0xFFFF00)},
    {"White", static_cast<TColor>(0xFFFFFF)},
}};
// An entry's position is its system colour number, and the high bit marks the value as such:
// BtnFace at position 15 becomes 0x8000000F. Reordering the names would pair them with the wrong
// colours.
const std::array<TRzColorItem, 25> SysColorItems = [] {
    static const char* const Names[TRzColorNames::kSysCount] = {
        "ScrollBar",    "Background",     "ActiveCaption", "InactiveCaption", "Menu",
        "Window",       "WindowFrame",    "MenuText",      "WindowText",      "CaptionText",
        "ActiveBorder", "InactiveBorder", "AppWorkSpace",  "Highlight",       "HighlightText",
        "BtnFace",      "BtnShadow",      "GrayText",      "BtnText",         "InactiveCaptionText",
        "BtnHighlight", "3DDkShadow",     "3DLight",       "InfoText",        "InfoBk"};
    std::array<TRzColorItem, 25> Items{};
    for (int I = 0; I < TRzColorNames::kSysCount; ++I)
        Items[static_cast<size_t>(I)] = {Names[I],
                                         static_cast<TColor>(0x80000000u + static_cast<unsigned>(I))};
    return Items;
}();
const TRzColorItem CustomColorItem = {"Custom", static_cast<TColor>(0)};

// ---- names

TRzColorNames::TRzColorNames() {
    FDefault = DefaultColorItem.Name;
    for (int I = 0; I < kStdCount; ++I)
        FStd[static_cast<size_t>(I)] = StdColorItems[static_cast<size_t>(I)].Name;
    for (int I = 0; I < kSysCount; ++I)
        FSys[static_cast<size_t>(I)] = SysColorItems[static_cast<size_t>(I)].Name;
    FCustom = CustomColorItem.Name;
}

// The text is changed by deleting the item and inserting it again at the same place with the same
// colour. The selection is read first and set again afterwards, because deleting the selected item
// loses it.
void TRzColorNames::Rename(int Item, const std::string& Text) {
    if (!FComboBox) return;
    FComboBox->FNamesChanged = true;
    // Without a window the stored name is enough, as CreateWnd builds the items from it. The range
    // test also turns away the -1 that SetCustom computes for an empty list.
    if (!FComboBox->HandleAllocated() || Item < 0 || Item >= FComboBox->Items()->Count()) return;
    const int Selected = FComboBox->ItemIndex();
    TObject* Color = FComboBox->Items()->GetObject(Item);
    FComboBox->Items()->Delete(Item);
    FComboBox->Items()->InsertObject(Item, Text, Color);
    FComboBox->SetItemIndex(Selected);
}

void TRzColorNames::SetDefault(const std::string& Value) {
    FDefault = Value;
    // When the default entry is hidden, item 0 is the first standard colour and must not be
    // renamed.
    if (ShowDefaultColor) Rename(0, Value);
}

// The default entry shifts the standard colours down by one: Maroon, index 1, is item 2 when it is
// shown and item 1 when not. An index out of range throws from at() before anything changes.
void TRzColorNames::SetStdName(int Index, const std::string& Value) {
    FStd.at(static_cast<size_t>(Index)) = Value;
    Rename(Index + (ShowDefaultColor ? 1 : 0), Value);
}

void TRzColorNames::SetSysName(int Index, const std::string& Value) {
    FSys.at(static_cast<size_t>(Index)) = Value;
    // System colours follow the 16 standard ones, so BtnFace, index 15, is item 32 with the
    // default entry shown and 31 without it.
    if (ShowSysColors) Rename(kStdCount + Index + (ShowDefaultColor ? 1 : 0), Value);
}

void TRzColorNames::SetCustom(const std::string& Value) {
    FCustom = Value;
    if (ShowCustomColor && FComboBox) Rename(FComboBox->Items()->Count() - 1, Value);
}

// Looks up the built-in names, case-sensitively, and not the current ones: an entry renamed from
// "Red" is still reached as "Red". Returns false when nothing matches.
bool TRzColorNames::SetByName(const std::string& Property, const std::string& Value) {
    if (Property == "Default") return SetDefault(Value), true;
    if (Property == "Custom") return SetCustom(Value), true;
    for (int I = 0; I < kStdCount; ++I)
        if (Property == StdColorItems[static_cast<size_t>(I)].Name) return SetStdName(I, Value), true;
    // The two names that start with a digit match only in their published form, so "3DDkShadow" is
    // not found while "DkShadow3D" is.
    for (int I = 0; I < kSysCount; ++I)
        if (Property == (I == kDkShadow3D ? "DkShadow3D"
                         : I == kLight3D  ? "Light3D"
                                          : SysColorItems[static_cast<size_t>(I)].Name))
            return SetSysName(I, Value), true;
    return false;
}

// The flags tested are this object's own, not the source's: a group hidden here keeps its present
// names, while the standard names are copied in every case.
void TRzColorNames::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TRzColorNames*>(Source);
    if (!Other) return TPersistent::Assign(Source);
    if (ShowDefaultColor) SetDefault(Other->FDefault);
    for (int I = 0; I < kStdCount; ++I)
        SetStdName(I, Other->FStd[static_cast<size_t>(I)]);
    if (ShowSysColors)
        for (int I = 0; I < kSysCount; ++I)
            SetSysName(I, Other->FSys[static_cast<size_t>(I)]);
    if (ShowCustomColor) SetCustom(Other->FCustom);
}

// ---- the combo box

TRzColorComboBox::TRzColorComboBox(TComponent* AOwner)
    : TRzCustomComboBox(AOwner), FCustomColors(std::make_unique<TStringList>()) {
    // Until this link is set, Rename returns at once and the name setters only store their text.
    FColorNames.FComboBox = this;
    SetStyle(csOwnerDrawFixed);
}

TRzColorComboBox::~TRzColorComboBox() {
    // Cuts the link so that a rename during the rest of the destruction cannot reach back into the
    // combo box.
    FColorNames.FComboBox = nullptr;
}

// The object slot carries a number, not an object, so it must not be dereferenced or freed. Going
// through a 32-bit unsigned value keeps a system colour such as 0x8000000F from being
// sign-extended in a 64-bit pointer; GetColorFromItem undoes the same steps.
void TRzColorComboBox::AddColor(const TRzColorItem& Item) {
    Items()->AddObject(Item.Name, reinterpret_cast<TObject*>(
                                      static_cast<std::uintptr_t>(static_cast<std::uint32_t>(Item.Color))));
}

TColor TRzColorComboBox::GetColorFromItem(int Index) {
    return static_cast<TColor>(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(Items()->GetObject(Index))));
}

bool TRzColorComboBox::IsCustomItem(int Index) {
    return ShowCustomColor() && Index == Items()->Count() - 1;
}

// The base call comes first because the items need a window. The order of the additions below is
// what the index sums in the name setters and IsCustomItem rely on.
void TRzColorComboBox::CreateWnd() {
    TRzCustomComboBox::CreateWnd();
    Items()->Clear();
    if (ShowDefaultColor()) AddColor({FColorNames.FDefault.c_str(), FDefaultColor});
    for (int I = 0; I < TRzColorNames::kStdCount; ++I)
        AddColor(
            {FColorNames.FStd[static_cast<size_t>(I)].c_str(), StdColorItems[static_cast<size_t>(I)].Color});
    if (ShowSysColors())
        for (int I = 0; I < TRzColorNames::kSysCount; ++I)
            AddColor({FColorNames.FSys[static_cast<size_t>(I)].c_str(),
                      SysColorItems[static_cast<size_t>(I)].Color});
    if (ShowCustomColor()) AddColor({FColorNames.FCustom.c_str(), FCustomColor});
    // Saved names go in once the items exist, so that each setter can also rename its item.
    if (FSavedNames) {
        FColorNames.Assign(FSavedNames.get());
        FSavedNames.reset();
    }
    // Comes last, since clearing and renaming items disturb the selection.
    SetItemIndex(FSavedIndex);
}

void TRzColorComboBox::DestroyWnd() {
    // Has to be read before the base call, which takes away the window that holds the selection.
    FSavedIndex = ItemIndex();
    // The items are made anew from the names, so the names already hold what the items showed.
    TRzCustomComboBox::DestroyWnd();
}

void TRzColorComboBox::Loaded() {
    TRzCustomComboBox::Loaded();
    if (ItemIndex() == -1) SetItemIndex(0);
}

void TRzColorComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TRzCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FRegIniFile) FRegIniFile = nullptr;
}

void TRzColorComboBox::SetRegIniFile(TRzRegIniFile* Value) {
    FRegIniFile = Value;
    // Asks the component to report its destruction, which lets Notification clear the pointer even
    // when the component has another owner.
    if (Value) Value->FreeNotification(this);
}

void TRzColorComboBox::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    // With no window yet, the field alone is enough, because CreateWnd gives it to the new entry.
    if (ShowDefaultColor() && HandleAllocated() && Items()->Count() > 0) {
        Items()->PutObject(
            0, reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(Value))));
        Invalidate();
    }
}

// A value of -1 is kept in the field but not written to the live entry, which goes on showing its
// former colour.
void TRzColorComboBox::SetCustomColor(TColor Value) {
    FCustomColor = Value;
    if (ShowCustomColor() && Value != static_cast<TColor>(-1) && HandleAllocated() && Items()->Count() > 0) {
        Items()->PutObject(Items()->Count() - 1, reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(
                                                     static_cast<std::uint32_t>(Value))));
        Invalidate();
    }
}

void TRzColorComboBox::SetCustomColors(TStrings* Value) {
    FCustomColors->Assign(Value);
    FixupCustomColors();
}

void TRzColorComboBox::SetShowColorNames(bool Value) {
    if (FShowColorNames == Value) return;
    FShowColorNames = Value;
    Invalidate();
}

void TRzColorComboBox::SetShowDefaultColor(bool Value) {
    if (FColorNames.ShowDefaultColor == Value) return;
    FColorNames.ShowDefaultColor = Value;
    // An added or removed entry moves those after it, so the whole list is rebuilt through
    // DestroyWnd and CreateWnd.
    RecreateWnd();
}

void TRzColorComboBox::SetShowSysColors(bool Value) {
    if (FColorNames.ShowSysColors == Value) return;
    FColorNames.ShowSysColors = Value;
    RecreateWnd();
}

void TRzColorComboBox::SetShowCustomColor(bool Value) {
    if (FColorNames.ShowCustomColor == Value) return;
    FColorNames.ShowCustomColor = Value;
    RecreateWnd();
}

TColor TRzColorComboBox::GetSelectedColor() {
    const int I = ItemIndex();
    return I >= 0 ? GetColorFromItem(I) : FDefaultColor;
}

void TRzColorComboBox::SetSelectedColor(TColor Value) {
    // The items are filled in by CreateWnd, so the window must exist before they can be searched.
    HandleNeeded();
    const int N = Items()->Count();
    int Found = -1;
    // The first match wins: if the default colour is black and its entry is shown, asking for
    // black selects item 0 and not "Black" below it. Raw values are compared, so a system colour
    // does not match a plain colour that looks the same.
    for (int I = 0; I < N && Found < 0; ++I)
        if (GetColorFromItem(I) == Value) Found = I;
    if (Found >= 0) {
        SetItemIndex(Found);
    } else if (ShowCustomColor()) {
        SetCustomColor(Value);
        SetItemIndex(N - 1);
    } else {
        // No entry can show a colour that is in no item: nothing is selected rather than a wrong one.
        SetItemIndex(-1);
    }
    Change();
}

void TRzColorComboBox::SetFrameVisible(bool Value) {
    // The colour is taken before the base call and selected again by value afterwards. Without a
    // window there is no selection to keep, and SetSelectedColor would create the window, hence
    // the test on Had.
    const TColor Selected = HandleAllocated() ? GetSelectedColor() : FDefaultColor;
    const bool Had = HandleAllocated();
    TRzCustomComboBox::SetFrameVisible(Value);
    if (Had) SetSelectedColor(Selected);
}

// ---- custom colours

void TRzColorComboBox::FixupCustomColors() {
    FixUpCustomColorLines(FCustomColors.get(), false);
}

void TRzColorComboBox::LoadCustomColors(const std::string& Section) {
    if (!FRegIniFile) throw Exception("Cannot load Custom Colors--No TRzRegIniFile component specified");
    FRegIniFile->ReadSectionValues(Section, FCustomColors.get());
    // One damaged stored value becomes white instead of stopping the rest from loading.
    FixUpCustomColorLines(FCustomColors.get(), true);
    FixupCustomColors();
}

void TRzColorComboBox::SaveCustomColors(const std::string& Section) {
    if (!FRegIniFile) throw Exception("Cannot save Custom Colors--No TRzRegIniFile component specified");
    for (int I = 0; I < FCustomColors->Count(); ++I)
        FRegIniFile->WriteString(Section, FCustomColors->Names(I), FCustomColors->ValueFromIndex(I));
}

// Color and the custom colour list are updated only when the dialog is accepted; on cancel both
// stay as they were and the result is false.
bool TRzColorComboBox::ExecuteColorDialog(TColor& Color) {
    auto* Dialog = new TColorDialog(this);
    bool Done = false;
    try {
        Dialog->Color = Color;
        Dialog->SetCustomColors(FCustomColors.get());
        Dialog->Options = ColorDlgOptions;
        Done = Dialog->Execute();
        if (Done) {
            Color = Dialog->Color;
            SetCustomColors(Dialog->CustomColors());
        }
    } catch (...) {
        // The combo box owns the dialog, so without this delete a failed call would leave it alive
        // until the combo box itself goes.
        delete Dialog;
        throw;
    }
    delete Dialog;
    return Done;
}

void TRzColorComboBox::CloseUp() {
    TRzCustomComboBox::CloseUp();
    // FSelectionCancelled is set in Dispatch from the notification that comes before the list
    // closes, so leaving the list with Escape on the custom entry does not open the dialog.
    if (FSelectionCancelled || !ShowCustomColor() || !IsCustomItem(ItemIndex())) return;
    TColor Chosen = GetSelectedColor();
    if (ExecuteColorDialog(Chosen)) SetCustomColor(Chosen);
}

// ---- painting

void TRzColorComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    TRect R = Rect;
    if (FShowColorNames) {
        // The margin holds the swatch: it takes the list's colour first.
        const TColor Brush = C->Brush()->Color();
        C->Brush()->SetColor(Color());
        C->FillRect(TRect(Rect.Left, Rect.Top, Rect.Left + kSwatchMargin, Rect.Bottom));
        C->Brush()->SetColor(Brush);
        R.Left += kSwatchMargin;
    }
    C->FillRect(R);
    TRect S(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    // Rows in the dropped list sit two pixels further right than the closed box's own display.
    if (!State.Contains(odComboBoxEdit)) {
        S.Left += 2;
        S.Right += 2;
    }
    const bool Custom = IsCustomItem(Index);
    // Moves the swatch back into the margin. With Rect.Left at 0 it spans 4 to 20 in a list row
    // and 2 to 18 in the closed box. Without names it fills the row instead.
    if (FShowColorNames) {
        S.Left -= kSwatchMargin;
        S.Right = S.Left + kSwatchWidth;
    } else if (Custom) {
        S.Right -= kEllipsisRoom;
    }
    const TColor Swatch = GetColorFromItem(Index);
    C->Brush()->SetColor(Swatch);
    C->Pen()->SetColor(clBtnShadow);
    C->Rectangle(S);
    // A system colour holds an index, not components, so it must be resolved before they are
    // compared. Gray, at 128 each, is not above the limit and gets a black outline; Silver, at
    // 192, gets a grey one.
    const TColor Rgb = ColorToRGB(Swatch);
    const bool Bright = GetRValue(Rgb) > kBrightComponent || GetGValue(Rgb) > kBrightComponent ||
                        GetBValue(Rgb) > kBrightComponent;
    const TColor Outline = Bright ? clGray : clBlack;
    DrawSides(C, S, Outline, Outline, sdAllSides);

    const bool Selected = State.Contains(odSelected);
    C->Brush()->SetColor(Selected ? clHighlight : Color());
    C->Pen()->SetColor(Selected ? clHighlightText : Enabled() ? clWindowText : clBtnShadow);
    // Draws the ellipsis as three marks, each 2 pixels wide and 3 high, starting 16, 12 and 8
    // pixels from the right edge.
    if (Custom)
        for (int K : {16, 12, 8})
            C->Rectangle(TRect(R.Right - K, R.Bottom - 7, R.Right - K + 2, R.Bottom - 4));
    if (!FShowColorNames) return;
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    // A clear brush keeps the text from painting a box behind itself; the solid style is put back
    // for later fills.
    C->Brush()->SetStyle(bsClear);
    // Centring on the height of "Yy" rather than of the item's own text gives rows of equal height
    // the same text position.
    C->TextOut(R.Left + 2, R.Top + (R.Bottom - R.Top - C->TextHeight("Yy")) / 2, Items()->Get(Index));
    C->Brush()->SetStyle(bsSolid);
}

void TRzColorComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND: {
        const auto Code = HIWORD(Message.WParam);
        // Recorded before the base class handles the message, so that CloseUp finds the flag up to
        // date.
        if (Code == CBN_SELENDCANCEL) FSelectionCancelled = true;
        if (Code == CBN_SELENDOK) FSelectionCancelled = false;
        break;
    }
    case CM_FONTCHANGED:
        TRzCustomComboBox::Dispatch(Message);
        // The height of fixed owner-drawn items is settled when the window is created, so a new
        // font needs a new window. The base class has already had the message, hence the return.
        RecreateWnd();
        return;
    default:
        break;
    }
    TRzCustomComboBox::Dispatch(Message);
}
