/*
 * Draws and runs a colour picker: a grid of standard colours, an optional block of system colours,
 * and optional rows for no colour, a default colour and a custom colour. Selection, highlight and
 * hint are kept as indexes into one numbering, where standard colours come first, system colours
 * follow and special constants stand for the other areas. Layout computes the geometry afresh from
 * the client rectangle and font on each call; Paint and HitTest both build on it, so what is drawn
 * and what is clicked must change together. Mouse input goes through HitTest to SetSelColorIndex,
 * which repaints and then raises OnChange. Colours outside the tables end up in the custom swatch.
 */
#include "rz/base/RzColorPicker.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "rz/base/RzThemeSrv.h"

#include <cstdlib>

namespace {

// One table row: the position in its table gives the grid cell, and Name is the text shown in the
// hint.
struct TNamedColor {
    int Value; // 0xRRGGBB for the standard colours, the system colour's number for the others
    const char* Name;
};

// Grid order, row by row.
constexpr TNamedColor kStandard[TRzColorPicker::kStandardCount] = {{0x000000, "Black"},
                                                                   {0x993300, "Brown"},
                                                                   {0x333300, "Olive Green"},
                                                                   {0x003300, "Dark Green"},
                                                                   {0x003366, "Dark Teal"},
                                                                   {0x000080, "Dark Blue"},
                                                                   {0x333399, "Indigo"},
                                                                   {0x333333, "Gray 80%"},
                                                                   {0x800000, "Dark Red"},
                                                                   {0xFF6600, "Orange"},
                                                                   {0x808000, "Dark Yellow"},
                                                                   {0x008000, "Green"},
                                                                   {0x008080, "Teal"},
                                                                   {0x0000FF, "Blue"},
                                                                   {0x666699, "Blue Gray"},
                                                                   {0x808080, "Gray 50%"},
                                                                   {0xFF0000, "Red"},
                                                                   {0xFF9900, "Light Orange"},
                                                                   {0x99CC00, "Lime"},
                                                                   {0x339966, "Sea Green"},
                                                                   {0x339999, "Aqua"},
                                                                   {0x3366FF, "Light Blue"},
                                                                   {0x800080, "Violet"},
                                                                   {0x999999, "Gray 40%"},
                                                                   {0xFF00FF, "Pink"},
                                                                   {0xFFCC00, "Gold"},
                                                                   {0xFFFF00, "Yellow"},
                                                                   {0x00FF00, "Bright Green"},
                                                                   {0x00FFFF, "Turquoise"},
                                                                   {0x00CCFF, "Sky Blue"},
                                                                   {0x993366, "Plum"},
                                                                   {0xC0C0C0, "Gray 25%"},
                                                                   {0xFF99CC, "Rose"},
                                                                   {0xFFCC99, "Tan"},
                                                                   {0xFFFF99, "Light Yellow"},
                                                                   {0xCCFFCC, "Light Green"},
                                                                   {0xCCFFFF, "Light Turquoise"},
                                                                   {0x99CCFF, "Pale Blue"},
                                                                   {0xCC99FF, "Lavender"},
                                                                   {0xFFFFFF, "White"}};

// Position and Value part ways near the end: no entry has number 25, so position 25 holds 26, "Hot
// Light". Code must therefore read Value and not use the position as the system colour number.
constexpr TNamedColor kSystem[TRzColorPicker::kSystemCount] = {{0, "Scroll Bar"},
                                                               {1, "Background"},
                                                               {2, "Active Caption"},
                                                               {3, "Inactive Caption"},
                                                               {4, "Menu"},
                                                               {5, "Window"},
                                                               {6, "Window Frame"},
                                                               {7, "Menu Text"},
                                                               {8, "Window Text"},
                                                               {9, "Caption Text"},
                                                               {10, "Active Border"},
                                                               {11, "Inactive Border"},
                                                               {12, "App WorkSpace"},
                                                               {13, "Highlight"},
                                                               {14, "Highlight Text"},
                                                               {15, "Button Face"},
                                                               {16, "Button Shadow"},
                                                               {17, "Gray Text"},
                                                               {18, "Button Text"},
                                                               {19, "Inactive Caption Text"},
                                                               {20, "Button Highlight"},
                                                               {21, "3D Dark Shadow"},
                                                               {22, "3D Light"},
                                                               {23, "Info Text"},
                                                               {24, "Info Background"},
                                                               {26, "Hot Light"},
                                                               {27, "Gradient Active Caption"},
                                                               {28, "Gradient Inactive Caption"},
                                                               {29, "Menu Highlight"},
                                                               {30, "Menu Bar"}};

// The three fallback texts are what Paint shows while the matching caption property is empty.
constexpr const char* kNoneCaption = "None";
constexpr const char* kDefaultCaption = "Default";
constexpr const char* kMoreColorsCaption = "More Colors...";
// Cuts a resolved colour down to its three colour bytes, so that it can be compared with the
// standard table, whose colours have nothing above them.
constexpr TColor kRgbMask = 0xFFFFFF;

// Swaps the red and blue bytes, because the table is written as 0xRRGGBB while TColor keeps red in
// the lowest byte. Brown, 0x993300, becomes 0x003399: 0x99 moves down, 0x33 stays in the middle
// and the zero blue byte moves up.
TColor FromRgb(int Rgb) {
    return static_cast<TColor>(((Rgb >> 16) & 0xFF) | (Rgb & 0xFF00) | ((Rgb & 0xFF) << 16));
}

win::RECT ToRect(const TRect& R) {
    return win::RECT{R.Left, R.Top, R.Right, R.Bottom};
}

} // namespace

// Sets up the look before the size. ResizeToFit does nothing unless AutoSize is on, so SetAutoSize
// has to come first. With ParentColor off, the window colour stays when the parent's colour
// changes.
TRzColorPicker::TRzColorPicker(TComponent* AOwner) : TRzBorder(AOwner) {
    ControlStyle += TControlStyle{csOpaque};
    FLook.BorderWidth = 2;
    SetColor(clWindow);
    SetParentColor(false);
    FLook.BorderColor = clWindow;
    FLook.FlatColorAdjustment = 0;
    ApplyThemedBorder();
    SetAutoSize(true);
    ResizeToFit();
}

// Withdraws the free notification from the linked palette component, so that it does not keep a
// pointer to a destroyed picker. The component itself is not deleted here.
TRzColorPicker::~TRzColorPicker() {
    SetCustomColors(nullptr);
}

// Chooses a flat border in the themed edit's shadow colour, or a lowered one without themes. The
// choice is made when this runs and is not looked up again during painting.
void TRzColorPicker::ApplyThemedBorder() {
    if (ThemeServices()->ThemesEnabled()) {
        FLook.BorderOuter = fsFlat;
        const TThemedElementDetails edit = ThemeServices()->GetElementDetails(teEditTextNormal);
        FLook.FlatColor = ThemeServices()->ColorToRGB(clBtnShadow, &edit);
    } else {
        FLook.BorderOuter = fsLowered;
    }
}

// Applies the border again once streaming is done, because loaded properties may have replaced
// what the constructor set.
void TRzColorPicker::Loaded() {
    TRzBorder::Loaded();
    ApplyThemedBorder();
}

// The palette component may be freed before the picker. Dropping the pointer here keeps
// PickCustomColor and the destructor from using a dead object.
void TRzColorPicker::Notification(TComponent* AComponent, TOperation Operation) {
    TRzBorder::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FCustomColors) FCustomColors = nullptr;
}

// The picker refers to the component without owning it. The old link is cancelled before the new
// one is registered, so notifications come only from the current component; null simply unlinks.
void TRzColorPicker::SetCustomColors(TRzCustomColors* Value) {
    if (Value == FCustomColors) return;
    if (FCustomColors) FCustomColors->RemoveFreeNotification(this);
    FCustomColors = Value;
    if (Value) Value->FreeNotification(this);
}

// Turns a grid index into a colour. System entries carry the clSystemColor flag instead of a fixed
// RGB value, so they follow the desktop's settings: index kStandardCount + 25 gives clSystemColor
// | 26. An index outside both tables gives clNone.
TColor TRzColorPicker::TableColor(int Index) {
    if (Index >= 0 && Index < kStandardCount) return FromRgb(kStandard[Index].Value);
    if (Index >= kStandardCount && Index < kStandardCount + kSystemCount)
        return clSystemColor | static_cast<TColor>(kSystem[Index - kStandardCount].Value);
    return clNone;
}

// Uses the same index ranges as TableColor; an index outside them gives an empty name.
std::string TRzColorPicker::TableName(int Index) {
    if (Index >= 0 && Index < kStandardCount) return kStandard[Index].Name;
    if (Index >= kStandardCount && Index < kStandardCount + kSystemCount)
        return kSystem[Index - kStandardCount].Name;
    return {};
}

// The height of a caption row, and also the side of the square swatches in the default and custom
// rows. The absolute value is needed because a font height is negative when it measures characters
// without leading: -11 counts as 11 plus the padding. The cast is there because Font() is not
// const.
int TRzColorPicker::Margin() const {
    return std::abs(const_cast<TRzColorPicker*>(this)->Font()->Height()) + kRowPadding;
}

// ---- selection ----

TColor TRzColorPicker::GetSelectedColor() {
    // The colour is derived from the index on each call, so changing FDefaultColor or FCustomColor
    // also changes the result while that swatch is selected.
    switch (FSelColorIndex) {
    case kNoColor:
    case kGap:
        return clNone;
    case kDefaultSwatch:
        return FDefaultColor;
    case kCustomSwatch:
    case kMoreColors:
        return FCustomColor;
    default:
        return TableColor(FSelColorIndex);
    }
}

// Finds the swatch for a colour, trying the default colour first, then system colours, then
// standard ones, and falling back to the custom swatch. The order decides ties: a colour equal to
// both the default and a standard cell selects the default swatch while that row is shown.
void TRzColorPicker::SetSelectedColor(TColor Value) {
    if (Value == clNone) return SetSelColorIndex(kNoColor);
    const TColor rgb = ColorToRGB(Value) & kRgbMask;
    if (FShowDefaultColor && rgb == (ColorToRGB(FDefaultColor) & kRgbMask))
        return SetSelColorIndex(kDefaultSwatch);
    // System colours are compared unresolved, so clWindow selects the "Window" cell. Only if no
    // system cell takes it does its resolved value go on to the standard table, where a white
    // window colour would select "White".
    if (FShowSystemColors)
        for (int i = kStandardCount; i < kStandardCount + kSystemCount; ++i)
            if (TableColor(i) == Value) return SetSelColorIndex(i);
    for (int i = 0; i < kStandardCount; ++i)
        if (TableColor(i) == rgb) return SetSelColorIndex(i);
    // The value is stored as given, not resolved, so a system colour remains one. It must be set
    // before the index changes, because OnChange handlers may read the selected colour.
    FCustomColor = Value;
    SetSelColorIndex(kCustomSwatch);
}

void TRzColorPicker::SetSelColorIndex(int Index) {
    // The custom swatch is always taken again: its colour may have changed under the same index.
    if (Index == FSelColorIndex && Index != kCustomSwatch) return;
    // The index is stored before the repaint and the event, so both see the new selection. Click
    // comes last and only for the custom swatch, including when SetSelectedColor ends up there.
    FSelColorIndex = Index;
    Repaint();
    ColorChanged();
    if (Index == kCustomSwatch) Click();
}

// Mouse moves within one cell give the same index; returning early saves a full repaint for each
// of them.
void TRzColorPicker::SetHighlightColorIndex(int Index) {
    if (Index == FHighlightColorIndex) return;
    FHighlightColorIndex = Index;
    Repaint();
}

void TRzColorPicker::ColorChanged() {
    if (OnChange) OnChange(this);
}

// Runs the colour dialog and selects the result as the custom colour. Cancelling leaves the
// colour, the selection and the linked palette untouched.
void TRzColorPicker::PickCustomColor() {
    auto dialog = std::make_unique<TColorDialog>(nullptr);
    dialog->Color = FCustomColor;
    if (FCustomColors) dialog->SetCustomColors(FCustomColors->Colors());
    dialog->Options = ColorDlgOptions;
    if (!dialog->Execute()) return;
    // The dialog's palette goes back to the linked component only after OK, so custom colours
    // defined there are offered the next time.
    if (FCustomColors) FCustomColors->SetColors(dialog->CustomColors());
    FCustomColor = dialog->Color;
    // SetSelColorIndex takes this index even if it is already selected, so OnChange is raised for
    // a second custom colour too.
    SetSelColorIndex(kCustomSwatch);
}

// ---- properties ----

bool TRzColorPicker::CanAutoSize(int& NewWidth, int& NewHeight) {
    // Works out the full size from the parts shown and ignores the size passed in. The left and
    // top insets are doubled to cover the opposite sides, which assumes an even border.
    const TRect inside = GetClientRect();
    const int m = Margin();
    NewWidth = 2 * inside.Left + kGridWidth;
    NewHeight = 2 * inside.Top + kGridHeight;
    if (FShowSystemColors) NewHeight += kSystemHeight;
    // These heights must match the rows Layout sets aside: the upper rows have one extra pixel
    // below them, the custom row has none. With a Margin of 17 and all three shown, they add 18 +
    // 18 + 17 = 53 pixels.
    if (FShowNoColor) NewHeight += m + 1;
    if (FShowDefaultColor) NewHeight += m + 1;
    if (FShowCustomColor) NewHeight += m;
    return true;
}

// Does nothing while AutoSize is off. The control then keeps its size, and Layout fits the cells
// into whatever height the rows leave.
void TRzColorPicker::ResizeToFit() {
    if (!AutoSize()) return;
    int w = Width(), h = Height();
    if (CanAutoSize(w, h)) SetBounds(Left(), Top(), w, h);
}

// Showing or hiding a part changes the height needed, so these setters resize first. Invalidate is
// still called because ResizeToFit may leave the bounds alone. The caption setters further down
// only repaint, as text does not affect the size.
#define RZ_PICKER_SHOW_SETTER(Name, Field)                                                                   \
    void TRzColorPicker::Set##Name(bool Value) {                                                             \
        Field = Value;                                                                                       \
        ResizeToFit();                                                                                       \
        Invalidate();                                                                                        \
    }
RZ_PICKER_SHOW_SETTER(ShowNoColor, FShowNoColor)
RZ_PICKER_SHOW_SETTER(ShowDefaultColor, FShowDefaultColor)
RZ_PICKER_SHOW_SETTER(ShowCustomColor, FShowCustomColor)
RZ_PICKER_SHOW_SETTER(ShowSystemColors, FShowSystemColors)
#undef RZ_PICKER_SHOW_SETTER

#define RZ_PICKER_CAPTION_SETTER(Name, Field)                                                                \
    void TRzColorPicker::Set##Name(const std::string& Value) {                                               \
        if (Value == Field) return;                                                                          \
        Field = Value;                                                                                       \
        Invalidate();                                                                                        \
    }
RZ_PICKER_CAPTION_SETTER(NoColorCaption, FNoColorCaption)
RZ_PICKER_CAPTION_SETTER(DefaultColorCaption, FDefaultColorCaption)
RZ_PICKER_CAPTION_SETTER(CustomColorCaption, FCustomColorCaption)
#undef RZ_PICKER_CAPTION_SETTER

void TRzColorPicker::SetDefaultColor(TColor Value) {
    // The selected index stays as it is and OnChange is not raised, even if the default swatch is
    // selected and its colour has just changed.
    FDefaultColor = Value;
    if (FShowDefaultColor) Repaint();
}

// Only stores the colour and redraws the swatch; it neither selects the custom swatch nor raises
// OnChange. SetSelectedColor is the way to do both.
void TRzColorPicker::SetCustomColor(TColor Value) {
    FCustomColor = Value;
    if (FShowCustomColor) Repaint();
}

// ---- layout and hit test ----

TRzColorPicker::TLayout TRzColorPicker::Layout() {
    // Takes the caption rows off the top and the custom row off the bottom, then divides what is
    // left among the cells. Rectangles of hidden rows are not filled in, so callers check the
    // matching flag before using them.
    TLayout l;
    l.Inside = GetClientRect();
    const int m = Margin();
    int top = l.Inside.Top;
    if (FShowNoColor) {
        l.NoColorRow = TRect(l.Inside.Left, top, l.Inside.Right, top + m);
        top += m + 1;
    }
    if (FShowDefaultColor) {
        l.DefaultRow = TRect(l.Inside.Left, top, l.Inside.Right, top + m);
        top += m + 1;
    }
    int bottom = l.Inside.Bottom;
    if (FShowCustomColor) {
        l.CustomRow = TRect(l.Inside.Left, bottom - m, l.Inside.Right, bottom);
        bottom -= m;
    }
    l.GridTop = top;
    l.CellWidth = l.Inside.Width() / kColumns;
    const int remaining = bottom - top;
    // Integer division may leave a few pixels over. Without system colours they stay below the
    // grid.
    l.CellHeight = FShowSystemColors ? (remaining - kSystemGap) / (kStandardRows + kSystemRows)
                                     : remaining / kStandardRows;
    // The system block is placed from the bottom up, so left-over pixels widen the gap above it:
    // with 4 pixels over, the gap is kSystemGap + 4.
    l.SystemTop = bottom - kSystemRows * l.CellHeight;
    return l;
}

// System colours restart at the first column of their own block. Index kStandardCount + kColumns +
// 2 becomes 10 less nothing but kColumns + 2 within the block, which is column 2 of its second
// row.
TRect TRzColorPicker::CellRect(const TLayout& L, int Index) {
    const bool system = Index >= kStandardCount;
    const int i = system ? Index - kStandardCount : Index;
    const int x = L.Inside.Left + (i % kColumns) * L.CellWidth;
    const int y = (system ? L.SystemTop : L.GridTop) + (i / kColumns) * L.CellHeight;
    return TRect(x, y, x + L.CellWidth, y + L.CellHeight);
}

// Maps a point to a grid index or to one of the special constants. The tests run from top to
// bottom, and the extra pixel under the no-colour row counts as part of that row.
int TRzColorPicker::HitTest(int X, int Y) {
    const TLayout l = Layout();
    const int m = Margin();
    const int clientWidth = l.Inside.Right;
    int top = l.Inside.Top;
    if (FShowNoColor) {
        if (Y >= top && Y < top + m + 1) return kNoColor;
        top += m + 1;
    }
    if (FShowDefaultColor) {
        const int h = FShowNoColor ? m : m + 1;
        if (Y >= top && Y < top + h) return kDefaultSwatch;
    }
    const bool inCustom = FShowCustomColor && Y >= l.Inside.Bottom - m && Y < l.Inside.Bottom;
    // The size checks prevent a division by zero when the control is too small for its cells.
    // Testing the left edge first also matters, since a small negative offset would round to
    // column 0.
    if (!inCustom && X >= l.Inside.Left && X < l.Inside.Right && l.CellWidth > 0 && l.CellHeight > 0) {
        const int column = (X - l.Inside.Left) / l.CellWidth;
        // Pixels right of the last full column, left over when the width does not divide evenly,
        // belong to no cell.
        if (column < kColumns && Y >= l.GridTop) {
            // The result is not checked against kStandardCount, so the standard rows must be
            // completely filled by the table.
            if (Y < l.GridTop + kStandardRows * l.CellHeight)
                return (Y - l.GridTop) / l.CellHeight * kColumns + column;
            if (FShowSystemColors && Y < l.SystemTop) return kGap;
            if (FShowSystemColors && Y < l.SystemTop + kSystemRows * l.CellHeight) {
                const int index = kStandardCount + (Y - l.SystemTop) / l.CellHeight * kColumns + column;
                // Positions after the last system colour in the final row count as gap, which
                // keeps indexes beyond the table from getting out.
                return index < kStandardCount + kSystemCount ? index : kGap;
            }
        }
    }
    // The split matches Paint: the rightmost Margin pixels are the custom swatch and the part
    // before them is the button that opens the dialog.
    if (FShowCustomColor) return X < clientWidth - m ? kMoreColors : kCustomSwatch;
    return kNoColor;
}

// ---- painting ----

void TRzColorPicker::DrawSwatch(const TRect& Cell, TColor Value) {
    TCanvas* c = Canvas();
    TRect swatch(Cell.Left + kSwatchInset, Cell.Top + kSwatchInset, Cell.Right - kSwatchInset,
                 Cell.Bottom - kSwatchInset);
    c->Brush()->SetColor(Value);
    c->FillRect(swatch);
    // The edge lies one pixel outside the filled area, so the frame does not cover the colour.
    win::RECT edge = ToRect(TRect(swatch.Left - 1, swatch.Top - 1, swatch.Right + 1, swatch.Bottom + 1));
    win::DrawEdge(c->Handle(), &edge, win::BDR_RAISEDOUTER, win::BF_FLAT | win::BF_RECT);
}

// Without themes this draws only a one-pixel outline, which is why callers fill the background
// themselves beforehand.
void TRzColorPicker::DrawSelected(const TRect& R) {
    TCanvas* c = Canvas();
    if (ThemeServices()->ThemesEnabled()) {
        ThemeServices()->DrawElement(c->Handle(), ThemeServices()->GetElementDetails(ttbButtonChecked),
                                     ToRect(R));
        return;
    }
    DrawBevel(c, R, clHighlight, clHighlight, 1, sdAllSides);
}

// Flags matter only without themes; the themed hot button ignores them. With BF_MIDDLE the
// interior is filled as well, so the swatch or caption must be drawn afterwards.
void TRzColorPicker::DrawHot(const TRect& R, unsigned Flags) {
    TCanvas* c = Canvas();
    if (ThemeServices()->ThemesEnabled()) {
        ThemeServices()->DrawElement(c->Handle(), ThemeServices()->GetElementDetails(ttbButtonHot),
                                     ToRect(R));
        return;
    }
    win::RECT r = ToRect(R);
    win::DrawEdge(c->Handle(), &r, win::BDR_RAISEDOUTER, Flags);
}

void TRzColorPicker::DrawCaptionBox(const TRect& R, const std::string& Caption) {
    TCanvas* c = Canvas();
    TRect box(R.Left + 3, R.Top + 3, R.Right - 3, R.Bottom - 3);
    win::RECT edge = ToRect(box);
    win::DrawEdge(c->Handle(), &edge, win::BDR_RAISEDOUTER, win::BF_FLAT | win::BF_MIDDLE | win::BF_RECT);
    win::RECT text = ToRect(box);
    // The text is drawn without its own background so that the box stays visible behind it. The
    // old mode is put back because later drawing uses the same device context.
    const int oldMode = win::SetBkMode(c->Handle(), win::TRANSPARENT);
    win::DrawText(c->Handle(), Caption.c_str(), -1, &text,
                  win::DT_SINGLELINE | win::DT_VCENTER | win::DT_CENTER);
    win::SetBkMode(c->Handle(), oldMode);
}

// Paints from back to front: background, selection or hover frame, then swatch or caption on top.
// Swatches come last in each cell because the frames may fill the whole cell.
void TRzColorPicker::Paint() {
    TRzBorder::Paint();
    TCanvas* c = Canvas();
    // DrawCaptionBox writes through the canvas handle, so the control's font has to be on the
    // canvas, and it must be the font Margin measured.
    c->Font()->Assign(Font());
    const TLayout l = Layout();
    const int m = Margin();
    const unsigned softMiddle = win::BF_FLAT | win::BF_SOFT | win::BF_MIDDLE | win::BF_RECT;
    c->Brush()->SetColor(Color());
    c->FillRect(l.Inside);

    const int count = kStandardCount + (FShowSystemColors ? kSystemCount : 0);
    for (int i = 0; i < count; ++i) {
        const TRect cell = CellRect(l, i);
        // Selection wins over hover: a selected cell under the mouse shows only the selected look.
        if (i == FSelColorIndex) {
            c->Brush()->SetColor(clWindow);
            c->FillRect(cell);
            DrawSelected(cell);
        } else if (i == FHighlightColorIndex) {
            DrawHot(cell, i < kStandardCount ? win::BF_FLAT | win::BF_MIDDLE | win::BF_RECT : softMiddle);
        }
        DrawSwatch(cell, TableColor(i));
    }
    if (FShowSystemColors) {
        // Puts the dividing line half of kSystemGap below the standard rows, within the band that
        // HitTest reports as kGap.
        const int y = l.GridTop + kStandardRows * l.CellHeight + kSystemGap / 2;
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(l.Inside.Left + 3, y);
        c->LineTo(l.Inside.Width(), y);
    }
    if (FShowNoColor) {
        if (FSelColorIndex == kNoColor) {
            c->Brush()->SetColor(clWindow);
            c->FillRect(l.NoColorRow);
            DrawSelected(l.NoColorRow);
        } else if (FHighlightColorIndex == kNoColor) {
            DrawHot(l.NoColorRow, softMiddle);
        }
        DrawCaptionBox(l.NoColorRow, FNoColorCaption.empty() ? kNoneCaption : FNoColorCaption);
    }
    if (FShowDefaultColor) {
        const TRect square(l.DefaultRow.Right - m, l.DefaultRow.Top, l.DefaultRow.Right, l.DefaultRow.Bottom);
        // Hover frames the whole row while selection marks only the square, so both can show at
        // once. The hover flags leave out BF_MIDDLE, so without themes the row is not filled.
        if (FHighlightColorIndex == kDefaultSwatch)
            DrawHot(l.DefaultRow, win::BF_FLAT | win::BF_SOFT | win::BF_RECT);
        if (FSelColorIndex == kDefaultSwatch) {
            c->Brush()->SetColor(clWindow);
            c->FillRect(square);
            DrawSelected(square);
        }
        DrawSwatch(square, FDefaultColor);
        DrawCaptionBox(TRect(l.DefaultRow.Left, l.DefaultRow.Top, square.Left, l.DefaultRow.Bottom),
                       FDefaultColorCaption.empty() ? kDefaultCaption : FDefaultColorCaption);
    }
    if (FShowCustomColor) {
        // This row holds two separate targets, the swatch and the button, each with its own hover
        // index. Only the swatch can look selected.
        const TRect square(l.CustomRow.Right - m, l.CustomRow.Top, l.CustomRow.Right, l.CustomRow.Bottom);
        if (FSelColorIndex == kCustomSwatch) {
            c->Brush()->SetColor(clWindow);
            c->FillRect(square);
            DrawSelected(square);
        } else if (FHighlightColorIndex == kCustomSwatch) {
            DrawHot(square, softMiddle);
        }
        DrawSwatch(square, FCustomColor);
        const TRect button(l.CustomRow.Left, l.CustomRow.Top, square.Left, l.CustomRow.Bottom);
        if (FHighlightColorIndex == kMoreColors) DrawHot(button, win::BF_FLAT | win::BF_SOFT | win::BF_RECT);
        DrawCaptionBox(button, FCustomColorCaption.empty() ? kMoreColorsCaption : FCustomColorCaption);
    }
}

// ---- mouse and hints ----

void TRzColorPicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        const int index = HitTest(X, Y);
        if (index == kMoreColors) {
            // The highlight is cleared before the modal dialog opens, so the button does not stay
            // hot behind it.
            SetHighlightColorIndex(kNoHighlight);
            PickCustomColor();
        } else if (index != kGap) {
            SetSelColorIndex(index);
        }
    }
    TRzBorder::MouseDown(Button, Shift, X, Y);
}

// With the left button held, the selection follows the pointer; otherwise only the highlight does.
// The dialog button is left out of dragging, so passing over it neither selects anything nor opens
// the dialog.
void TRzColorPicker::MouseMove(TShiftState Shift, int X, int Y) {
    if (ShowColorHints) UpdateHint(X, Y);
    const int index = HitTest(X, Y);
    if (Shift.Contains(ssLeft)) {
        if (index != kMoreColors) SetSelColorIndex(index);
    } else {
        SetHighlightColorIndex(index);
    }
    TRzBorder::MouseMove(Shift, X, Y);
}

// Shows the colour's name under its cell. Negative indexes have no table entry to name, so they
// hide the hint, as do points outside the client area and design mode.
void TRzColorPicker::UpdateHint(int X, int Y) {
    const TLayout l = Layout();
    const int index = HitTest(X, Y);
    const bool inside = X >= l.Inside.Left && X < l.Inside.Right && Y >= l.Inside.Top && Y < l.Inside.Bottom;
    if (!inside || index < 0 || ComponentState().Contains(csDesigning)) {
        HideHint();
        return;
    }
    // The window is created on first need and then reused. Its font is assigned again on each
    // call, so it follows the picker's.
    if (!FHintWindow) {
        FHintWindow = std::make_unique<THintWindow>(nullptr);
        FHintWindow->SetColor(Application ? Application->HintColor : clInfoBk);
    }
    FHintWindow->Font()->Assign(Font());
    // Leaves a visible hint alone while the pointer stays in the same cell, which avoids showing
    // it again on each move.
    if (index == FHintIndex && FHintWindow->Visible()) return;
    FHintIndex = index;
    const std::string name = TableName(index);
    TRect r = FHintWindow->CalcHintRect(Screen->Width(), name, nullptr);
    const TRect cell = CellRect(l, index);
    const TPoint at = ClientToScreen(TPoint(cell.Left + kHintOffsetX, cell.Bottom + kHintOffsetY));
    // Only the size of the calculated rectangle is used. A 60 by 17 hint placed at (300, 200)
    // covers 300 to 360 across and 200 to 217 down.
    r = TRect(at.X, at.Y, at.X + r.Width(), at.Y + r.Height());
    FHintWindow->ActivateHint(r, name);
}

// Releases the window handle but keeps the object for the next hint. Resetting the index makes the
// same cell show its hint again later.
void TRzColorPicker::HideHint() {
    FHintIndex = kNoHighlight;
    if (FHintWindow) FHintWindow->ReleaseHandle();
}

void TRzColorPicker::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::CM_MOUSEENTER:
        TRzBorder::Dispatch(Message);
        if (ShowColorHints) {
            // The pointer's position is read from the mouse and converted to client coordinates,
            // so a hint can appear on entry, before the first move.
            const TPoint p = ScreenToClient(Mouse->CursorPos());
            UpdateHint(p.X, p.Y);
        }
        return;
    case win::CM_MOUSELEAVE:
        TRzBorder::Dispatch(Message);
        // The index is set directly instead of through SetHighlightColorIndex, so leaving repaints
        // even if nothing was highlighted.
        FHighlightColorIndex = kNoHighlight;
        Repaint();
        HideHint();
        return;
    // Row heights depend on the font, and Layout caches nothing, so a repaint is enough to draw
    // the rows at their new heights.
    case win::CM_FONTCHANGED:
        TRzBorder::Dispatch(Message);
        Repaint();
        return;
    default:
        TRzBorder::Dispatch(Message);
    }
}
