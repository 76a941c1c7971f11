#pragma once
// The drawing of skinned tabs, shared by the page control, the tab control and any later strip of
// tabs: the look read from a "tab" description, the four states of a tab, one tab composed as a top
// tab and then mirrored (bottom) or turned (sides), its close button, and the background rule by
// which a picture covers an area. Nothing here knows a control: callers hand in rectangles, texts,
// fonts and the close state of the tab they draw.

#include "skin/model/SkinTypes.h"
#include "skin/model/SkinViewData.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Tabs.h"

#include <functional>
#include <memory>
#include <string>

class TspSkinData;
class TCustomImageList;

// Small rectangle helpers: move, grow (negative: shrink), and a half-open hit test.
inline void MoveRect(TRect& R, int DX, int DY) {
    R.Left += DX;
    R.Right += DX;
    R.Top += DY;
    R.Bottom += DY;
}
inline void GrowRect(TRect& R, int DX, int DY) {
    R.Left -= DX;
    R.Right += DX;
    R.Top -= DY;
    R.Bottom += DY;
}
inline bool RectHas(const TRect& R, int X, int Y) {
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

// Sizes of the built-in look.
constexpr int kTabCloseSize = 14;  // the close button without a skin picture of its own
constexpr int kTabCloseGlyph = 5;  // half the close glyph: it is drawn from the button's centre less this
constexpr int kTabCloseGap = 2;    // between the text and the close button
constexpr int kTabSkinTextGap = 3; // with a skin, the text keeps this much more off the close button
constexpr int kTabTextShift = 2;   // inactive tabs' text moves this far when active tabs are taller
constexpr int kTabImageGap = 2;    // between an image and the text in the centred layout
constexpr int kDefaultTabItemHeight = 20;
constexpr TColor kTabHotFill = 0xD2BDB6;     // RGB(182,189,210)
constexpr TColor kTabFocusedFill = 0xB59385; // RGB(133,147,181)
constexpr const char* kTabCloseButtonSkin = "resizetoolbutton";

// The description a control draws its tabs from, with its pictures; Data is null for the built-in
// look (no skin, an empty skin, no description, one of another kind, or one without a picture).
struct TspTabLook {
    std::unique_ptr<TspDataSkinTabControl> Data;
    TBitmap* Picture = nullptr;
    TBitmap* BGPicture = nullptr; // the description's background picture, or none
    TspSkinData* Skin = nullptr;
    bool Skinned() const { return Data != nullptr; }
    // The client piece: where the description's clientrect lies in the picture.
    TRect ClientPiece() const;
    int TabHeight() const { return Data ? Data->TabRect.Height() : 0; }
    // How much taller the active (or focused) tab is than the others.
    int ActiveGrowth() const { return Data ? Data->ActiveTabRect.Height() - Data->TabRect.Height() : 0; }
    // The close button's size: the width of the description's close picture, else the built-in one.
    int CloseSize() const;
};

// Binds Look to the description Name of Skin; false (and the built-in look) when there is none.
// The active, focus and close pictures that the description leaves out fall back as a skin expects.
bool BindTabLook(TspSkinData* Skin, const std::string& Name, TspTabLook& Look);

enum class TspTabState { Hot, FocusedActive, Normal, Active };
// The first that holds of: under the mouse and not active; active and focused; not active; active.
TspTabState TabStateOf(bool Active, bool MouseIn, bool Focused);

// The close state one tab keeps between paints: where its button was drawn, in the tab's own bitmap
// (null: none drawn, so nothing can be hit), and whether the mouse is over it or pressed it.
struct TspTabCloseState {
    TRect Rect{};
    bool MouseIn = false;
    bool Pressed = false;
};

// Everything one tab shows.
struct TspTabFace {
    TTabPosition Position = tpTop;
    bool TextInHorizontal = false;
    TRect Rect{}; // where the tab goes on the canvas
    bool Active = false;
    bool MouseIn = false;
    bool Focused = false;
    int FixedHeight = 0; // the control's TabHeight: positive stretches the pictures to the tab
    std::string Caption;
    TCustomImageList* Images = nullptr;
    int ImageIndex = -1; // -1: no image
    bool Enabled = true;
    bool ExtendedDraw = false;
    int Margin = -1;
    int Spacing = 1;
    TspButtonLayout Layout = blGlyphLeft;
    int InactiveTextShift = kTabTextShift;
    bool UseSkinFont = true;
    TFont* Font = nullptr;
    // The caption is drawn in Font as it stands, its colour and character set included, instead of the
    // state's colour and the skin's character set: the caller has already let the application adjust it.
    bool FontAsGiven = false;
    TspTabCloseState* Close = nullptr; // null: no close button
    // Draws the whole content instead of the caption and image.
    std::function<void(TCanvas* Canvas, const TRect& R)> Custom;
};

// Draws one tab onto the canvas at Face.Rect.
void DrawTabFace(TCanvas* Canvas, const TspTabLook& Look, const TspTabFace& Face);

// Where a close button at R (in the tab's bitmap of W x H) was drawn, in the turned tab's coordinates.
TRect TurnCloseRect(const TRect& R, TTabPosition Position, bool TextInHorizontal, int W, int H);

// ---- backgrounds --------------------------------------------------------------------------------

// A piece of a picture as a bitmap of its own.
std::unique_ptr<TBitmap> CopyPiece(TBitmap* Picture, const TRect& R);
// Covers (X, Y, X + W, Y + H) with Piece: stretched by the description's stretch effect and type, else
// tiled from the area's top-left.
void PaintBackgroundRule(TCanvas* Canvas, TBitmap* Piece, int X, int Y, int W, int H, bool StretchEffect,
                         TspStretchType StretchType);
// Whole pieces tiled over Area from its top-left corner.
void TilePiece(TCanvas* Canvas, TBitmap* Piece, const TRect& Area);

// ---- bitmap turns -----------------------------------------------------------------------------------

// Mirrors the bitmap top to bottom (made 32-bit).
void FlipBitmapVert(TBitmap* B);
// A quarter turn: counter-clockwise makes the top edge the left edge, clockwise the right edge.
std::unique_ptr<TBitmap> TurnBitmap(TBitmap* B, bool Clockwise);
