/*
 * Lays out, paints and hit-tests the grids of colour swatches, and supplies the preview control
 * and two skin helpers. Cells are numbered from 1, row by row. CellRect derives a cell's place
 * from the current client area on each call, and both PaintGrid and CellAt go through it, so
 * drawing and clicking agree. A mouse press travels from MouseDown through CellAt to CellClicked.
 */
#include "skin/extra/SkinColorGrid.h"

#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinData.h"
#include "skin/model/SkinImage.h"

namespace {

// Red sits in the low byte: RGBC(255, 128, 0) is 0x000080FF.
constexpr TColor RGBC(int R, int G, int B) {
    return static_cast<TColor>(R | (G << 8) | (B << 16));
}

constexpr int kGridWidth = 280, kGridHeight = 115;
constexpr int kSwatchInset = 3;       // between a cell's edge and its swatch
constexpr TColor kCursorPen = clNavy; // the frame of a selected cell without a skin
constexpr TColor kCursorFill = RGBC(133, 147, 181);

} // namespace

const std::array<TColor, kBasicColorCount> kBasicColors = {
    RGBC(0, 0, 0),       RGBC(64, 0, 0),      RGBC(128, 0, 0),     RGBC(128, 64, 64),   RGBC(255, 0, 0),
    RGBC(255, 128, 128), RGBC(128, 128, 0),   RGBC(128, 64, 0),    RGBC(255, 128, 0),   RGBC(255, 128, 64),
    RGBC(255, 255, 0),   RGBC(255, 255, 128), RGBC(128, 128, 64),  RGBC(0, 64, 0),      RGBC(0, 128, 0),
    RGBC(0, 255, 0),     RGBC(128, 255, 0),   RGBC(128, 255, 128), RGBC(128, 128, 128), RGBC(0, 64, 64),
    RGBC(0, 128, 64),    RGBC(0, 128, 128),   RGBC(0, 255, 64),    RGBC(0, 255, 128),   RGBC(64, 128, 128),
    RGBC(0, 0, 128),     RGBC(0, 0, 255),     RGBC(0, 64, 128),    RGBC(0, 255, 255),   RGBC(128, 255, 255),
    RGBC(192, 192, 192), RGBC(0, 0, 64),      RGBC(0, 0, 160),     RGBC(128, 128, 255), RGBC(0, 128, 192),
    RGBC(0, 128, 255),   RGBC(64, 0, 64),     RGBC(128, 66, 79),   RGBC(128, 0, 128),   RGBC(128, 0, 64),
    RGBC(128, 128, 192), RGBC(255, 128, 192), RGBC(255, 255, 255), RGBC(64, 0, 128),    RGBC(128, 0, 255),
    RGBC(255, 0, 128),   RGBC(255, 0, 255),   RGBC(255, 128, 255)};

// Draws the skin's button face stretched to Dest. On false nothing has been drawn and
// DownFontColor is unchanged, so the caller must paint its own face. This covers a missing or
// empty skin, an absent control, one of another type and a picture index out of range.
bool DrawResizeButtonFace(TspSkinData* Skin, TCanvas* C, const TRect& Dest, bool FallbackActive,
                          TColor* DownFontColor) {
    if (!Skin || Skin->Empty) return false;
    const int I = Skin->GetControlIndex("resizebutton");
    auto* D = I == -1 ? nullptr : dynamic_cast<TspDataSkinButtonControl*>(Skin->CtrlList[I].get());
    if (!D || D->PictureIndex < 0 || D->PictureIndex >= static_cast<int>(Skin->ActivePictures.size()))
        return false;
    TRect Src = D->DownSkinRect;
    if (IsNullRect(Src)) Src = FallbackActive ? D->ActiveSkinRect : D->SkinRect;
    if (IsNullRect(Src)) Src = D->SkinRect;
    const int W = RectWidth(Dest), H = RectHeight(Dest);
    // The growth over the normal face moves just the right and bottom anchors: a 20-pixel face
    // drawn 27 wide has Dx 7, and its left corners stay where they are.
    const int Dx = W - RectWidth(D->SkinRect), Dy = H - RectHeight(D->SkinRect);
    const TRect CR(D->ClientRect.Left, D->ClientRect.Top, D->ClientRect.Right + Dx,
                   D->ClientRect.Bottom + Dy);
    TBitmap B;
    CreateSkinImage(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ClientRect, D->LTPoint,
                    TPoint(D->RTPoint.X + Dx, D->RTPoint.Y), TPoint(D->LBPoint.X, D->LBPoint.Y + Dy),
                    TPoint(D->RBPoint.X + Dx, D->RBPoint.Y + Dy), CR, &B,
                    Skin->ActivePictures[D->PictureIndex].get(), Src, W, H, true, D->LeftStretch,
                    D->TopStretch, D->RightStretch, D->BottomStretch, D->StretchEffect, D->StretchType);
    C->Draw(Dest.Left, Dest.Top, &B);
    if (DownFontColor) *DownFontColor = D->DownFontColor;
    return true;
}

// An empty resource text counts as absent and gives Default. Skin may be null.
std::string SkinResText(TspSkinData* Skin, const char* Name, const char* Default) {
    if (Skin && Skin->ResourceStrData()) {
        std::string Text = Skin->ResourceStrData()->GetResStr(Name);
        if (!Text.empty()) return Text;
    }
    return Default;
}

// ---- the grid's cells ---------------------------------------------------------------------------

TspColorGridBase::TspColorGridBase(TComponent* AOwner, int Cols, int Rows, const char* CaptionRes,
                                   const char* CaptionText)
    : TspSkinPaintPanel(AOwner), FColCount(Cols), FRowCount(Rows) {
    ControlStyle.Exclude(csAcceptsControls);
    SetCaptionMode(true);
    SetCaption(SkinResText(nullptr, CaptionRes, CaptionText));
    SetBorderStyle(TspSkinBorderStyle::bvFrame);
    SetBounds(Left(), Top(), kGridWidth, kGridHeight);
    OnPanelPaint = [this](TCanvas* C, const TRect&) { PaintGrid(C); };
}

void TspColorGridBase::SetColCount(int Value) {
    // Geometry divides by this count, so values below 1 are ignored.
    if (Value < 1) return;
    FColCount = Value;
    Repaint();
}

void TspColorGridBase::SetRowCount(int Value) {
    if (Value < 1) return;
    FRowCount = Value;
    Repaint();
}

// Each cell has a slot two pixels larger than itself, and the pixels lost to integer division are
// split between both sides. With a width of 167 and 6 columns, CW is 155 / 6 = 25; the slots take
// 162, and Left starts 83 - 81 = 2 pixels in.
TspColorGridBase::TGeometry TspColorGridBase::Geometry() {
    const TRect R = GetSkinClientRect();
    TGeometry G;
    G.CW = (RectWidth(R) - 2 * FColCount) / FColCount;
    G.CH = (RectHeight(R) - 2 * FRowCount) / FRowCount;
    G.Left = R.Left + RectWidth(R) / 2 - (G.CW + 2) * FColCount / 2;
    G.Top = R.Top + RectHeight(R) / 2 - (G.CH + 2) * FRowCount / 2;
    return G;
}

TRect TspColorGridBase::CellRect(int Number) {
    const TGeometry G = Geometry();
    const int Row = (Number - 1) / FColCount, Col = (Number - 1) % FColCount;
    const int X = G.Left + 1 + Col * (G.CW + 2), Y = G.Top + 1 + Row * (G.CH + 2);
    return TRect(X, Y, X + G.CW, Y + G.CH);
}

// Returns 0 for a point in a gap between cells, outside the grid or on a cell past the table; 0 is
// free for this because numbering starts at 1.
int TspColorGridBase::CellAt(int X, int Y) {
    const int Last = std::min(FColCount * FRowCount, TableSize());
    for (int N = 1; N <= Last; ++N) {
        const TRect R = CellRect(N);
        if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) return N;
    }
    return 0;
}

void TspColorGridBase::DrawCursor(TCanvas* C, const TRect& R) {
    if (DrawResizeButtonFace(SkinData(), C, R, true)) return;
    C->Pen()->SetColor(kCursorPen);
    C->Pen()->SetStyle(psSolid);
    C->Brush()->SetColor(kCursorFill);
    C->Brush()->SetStyle(bsSolid);
    C->Rectangle(R);
}

void TspColorGridBase::PaintGrid(TCanvas* C) {
    // Cells past the table are left empty.
    const int Last = std::min(FColCount * FRowCount, TableSize());
    for (int N = 1; N <= Last; ++N) {
        const TRect R = CellRect(N);
        int Inset = kSwatchInset;
        if (CellSelected(N)) {
            // The frame uses the one-pixel margin around the cell, and the swatch shrinks by one
            // more pixel on each side: a 25-pixel cell gets a 27-pixel frame and a 17-pixel swatch
            // instead of 19.
            DrawCursor(C, TRect(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1));
            ++Inset;
        }
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(CellColor(N));
        C->FillRect(TRect(R.Left + Inset, R.Top + Inset, R.Right - Inset, R.Bottom - Inset));
    }
}

void TspColorGridBase::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinPaintPanel::MouseDown(Button, Shift, X, Y);
    if (const int N = CellAt(X, Y)) CellClicked(N);
}

// ---- the basic and the custom grid ---------------------------------------------------------------

TspSkinColorGrid::TspSkinColorGrid(TComponent* AOwner)
    : TspColorGridBase(AOwner, 12, 4, "COLORGRID_CAP", "Basic colors") {}

bool TspSkinColorGrid::CheckColor(TColor Value) {
    return std::find(kBasicColors.begin(), kBasicColors.end(), Value) != kBasicColors.end();
}

// Stores any colour but raises OnChange just for those in the table. An equal value is not
// filtered out, so a handler that sets the colour again needs a guard such as FSyncing in the
// dialog window.
void TspSkinColorGrid::SetColorValue(TColor Value) {
    FColorValue = Value;
    Repaint();
    if (CheckColor(Value) && OnChange) OnChange(this);
}

TspSkinCustomColorGrid::TspSkinCustomColorGrid(TComponent* AOwner)
    : TspColorGridBase(AOwner, 6, 2, "CUSTOMCOLORGRID_CAP", "Custom colors") {
    CustomColors.fill(clWhite);
}

// ColorCount is the next slot to write, not the number of colours held. At the end it returns to
// 0, so the new colour replaces the first and ColorCount becomes 1.
void TspSkinCustomColorGrid::AddColor(TColor Value) {
    if (ColorCount >= kCustomColorCount) ColorCount = 0;
    CustomColors[ColorCount++] = Value;
    Repaint();
}

void TspSkinCustomColorGrid::CellClicked(int Number) {
    FColorValue = CellColor(Number);
    // The cell number is kept beside the colour because several cells may hold the same one, such
    // as the initial white. Both are set before OnChange, whose handler reads the colour.
    FSelected = Number;
    Repaint();
    if (OnChange) OnChange(this);
}

// ---- the viewer -------------------------------------------------------------------------------------

TspColorViewer::TspColorViewer(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle.Include(csOpaque);
}

void TspColorViewer::SetColorValue(TColor Value) {
    if (Value == FColorValue) return;
    FColorValue = Value;
    Repaint();
}

// Composes frame and fill off-screen and copies them in one step, which avoids flicker and covers
// the whole area, as csOpaque promises.
void TspColorViewer::Paint() {
    TBitmap B;
    B.SetSize(Width(), Height());
    B.Canvas()->Pen()->SetColor(clBlack);
    B.Canvas()->Pen()->SetWidth(1);
    B.Canvas()->Brush()->SetColor(FColorValue);
    B.Canvas()->Rectangle(TRect(0, 0, Width(), Height()));
    Canvas()->Draw(0, 0, &B);
}
