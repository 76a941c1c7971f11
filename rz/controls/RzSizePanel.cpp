// The size panel: an edge-aligned panel with its own size bar and hot spot.
#include "platform/core/Filer.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/win/Input.h"
#include "rz/base/RzColors.h"
#include "rz/controls/RzSplit.h"

#include <algorithm>
#include <cmath>

using namespace win;

namespace {

// Distance in pixels from either end of the hot spot to the point where an arrow is drawn.
constexpr int kTriangleInsetNear = 8;

} // namespace

// The closing SetAlign runs this class's own override, so a new panel starts with its bar on the
// right edge and with a computed hot spot rectangle.
TRzCustomSizePanel::TRzCustomSizePanel(TComponent* AOwner) : TRzCustomPanel(AOwner) {
    SetBorderOuter(fsNone);
    FMaskBitmap = MakeRzSplitMaskBitmap();
    InstallRzSplitCursors();
    SetAlign(alLeft);
}

TRzCustomSizePanel::~TRzCustomSizePanel() = default;

// The bar lies on the edge facing away from the one the panel is aligned to: alLeft gives Right,
// alBottom gives Top. A client-aligned panel has no bar, and GetSizeBarRect then returns an empty
// rectangle.
TRzCustomSizePanel::TBar TRzCustomSizePanel::Bar() {
    switch (Align()) {
    case alTop:
        return TBar::Bottom;
    case alBottom:
        return TBar::Top;
    case alLeft:
        return TBar::Right;
    case alRight:
        return TBar::Left;
    case alClient:
        return TBar::None;
    default:
        break;
    }
    // The remaining alignments name no edge, so FSide stands in for them by the same rule of
    // opposites.
    switch (FSide) {
    case sdTop:
        return TBar::Bottom;
    case sdBottom:
        return TBar::Top;
    case sdLeft:
        return TBar::Right;
    default:
        return TBar::Left;
    }
}

// True when the bar runs horizontally, so that height and Y are what a drag changes. Without a bar
// it is false, and callers take their width branch.
bool TRzCustomSizePanel::HotSpotTopBottom() {
    return Bar() == TBar::Top || Bar() == TBar::Bottom;
}

// The alignment decides which edge carries the bar. The base must store it first, because Bar()
// reads it back through Align() while the children and the hot spot are placed again.
void TRzCustomSizePanel::SetAlign(TAlign Value) {
    TRzCustomPanel::SetAlign(Value);
    Realign();
    UpdateHotSpotRect();
    Invalidate();
}

void TRzCustomSizePanel::SetSide(TSide Value) {
    if (Value == FSide) return;
    FSide = Value;
    Realign();
    UpdateHotSpotRect();
    Invalidate();
}

void TRzCustomSizePanel::SetSizeBarWidth(int Value) {
    // The minimums only ever raise the width: hiding the hot spot or returning to ssStandard later
    // does not make a widened bar narrow again.
    if (FHotSpotVisible) Value = std::max(Value, kHotSpotBarWidth);
    if (FSizeBarStyle != ssStandard) Value = std::max(Value, kStripBarWidth);
    FSizeBarWidth = Value;
    Realign();
    UpdateHotSpotRect();
    Invalidate();
}

void TRzCustomSizePanel::SetSizeBarStyle(TSplitterStyle Value) {
    FSizeBarStyle = Value;
    // Sending the present width through its own setter applies the minimum of the new style and
    // redoes the layout, the hot spot and the picture.
    SetSizeBarWidth(FSizeBarWidth);
}

void TRzCustomSizePanel::SetHotSpotVisible(bool Value) {
    if (Value == FHotSpotVisible) return;
    FHotSpotVisible = Value;
    // A hidden hot spot cannot be clicked open again, so the panel counts as open, as it is sized.
    if (!Value) FHotSpotClosed = false;
    SetSizeBarWidth(FSizeBarWidth);
}

void TRzCustomSizePanel::SetHotSpotHighlight(TColor Value) {
    FHotSpotHighlight = Value;
    Invalidate();
}

void TRzCustomSizePanel::SetHotSpotSizePercent(int Value) {
    FHotSpotSizePercent = Value;
    UpdateHotSpotRect();
    Invalidate();
}

void TRzCustomSizePanel::SetGradientColorAdjustment(int Value) {
    FGradientColorAdjustment = Value;
    Invalidate();
}

void TRzCustomSizePanel::SetGradientPath(TRzGroupBarGradientPath Value) {
    FGradientPath = Value;
    Invalidate();
}

void TRzCustomSizePanel::DefineProperties(TFiler* Filer) {
    TRzCustomPanel::DefineProperties(Filer);
    // Both values are written only while the panel is collapsed, as the last argument shows.
    // HotSpotPosition is the extent to return to on reopening. The readers fill the fields
    // directly and do not resize the panel.
    Filer->DefineProperty(
        "HotSpotClosed", [this](TReader* R) { FHotSpotClosed = R->ReadBoolean(); },
        [this](TWriter* W) { W->WriteBoolean(FHotSpotClosed); }, FHotSpotClosed);
    Filer->DefineProperty(
        "HotSpotPosition", [this](TReader* R) { FHotSpotPosition = R->ReadInteger(); },
        [this](TWriter* W) { W->WriteInteger(FHotSpotPosition); }, FHotSpotClosed);
}

// ---- geometry ----

TRect TRzCustomSizePanel::GetSizeBarRect() {
    // A dock site gets one extra pixel on the inner side of the bar. With a width of 200 and a bar
    // of 4 on the right, the bar spans 196 to 200, or 195 to 200 for a dock site.
    const int d = DockSite ? 1 : 0, w = Width(), h = Height(), s = FSizeBarWidth;
    switch (Bar()) {
    case TBar::Bottom:
        return TRect(0, h - s - d, w, h);
    case TBar::Top:
        return TRect(0, 0, w, s + d);
    case TBar::Right:
        return TRect(w - s - d, 0, w, h);
    case TBar::Left:
        return TRect(0, 0, s + d, h);
    default:
        return TRect(0, 0, 0, 0);
    }
}

void TRzCustomSizePanel::UpdateHotSpotRect() {
    const TRect bar = GetSizeBarRect();
    const bool across = HotSpotTopBottom();
    const int length = across ? bar.Width() : bar.Height();
    // The length is rounded first and then halved as an integer, so the hot spot is always an even
    // number of pixels long. A bar of 300 at 50 percent gives half 75 and centre 150, hence 75 to
    // 225.
    const int half = static_cast<int>(std::nearbyint(FHotSpotSizePercent / 100.0 * length)) / 2;
    const int centre = (across ? bar.Left : bar.Top) + length / 2;
    FHotSpotRect = across ? TRect(centre - half, bar.Top, centre + half, bar.Bottom)
                          : TRect(bar.Left, centre - half, bar.Right, centre + half);
}

namespace {

// Callers pass a TBar cast to int, so these numbers depend on the order of its enumerators. A
// positive Amount moves the side inwards; a value outside 0 to 3 leaves the rectangle as it is.
void MoveSide(TRect& R, int Bar, int Amount) {
    // Bar: 0 right, 1 bottom, 2 left, 3 top.
    switch (Bar) {
    case 0:
        R.Right -= Amount;
        break;
    case 1:
        R.Bottom -= Amount;
        break;
    case 2:
        R.Left += Amount;
        break;
    case 3:
        R.Top += Amount;
        break;
    default:
        break;
    }
}

} // namespace

TRect TRzCustomSizePanel::GetClientRect() {
    TRect r = TRzCustomPanel::GetClientRect();
    // Children stay one pixel further from the bar than the edge GetControlRect reports: a bar of
    // 4 costs them 5 pixels.
    MoveSide(r, static_cast<int>(Bar()), FSizeBarWidth + 1);
    return r;
}

TRect TRzCustomSizePanel::GetControlRect() {
    TRect r(0, 0, Width(), Height());
    MoveSide(r, static_cast<int>(Bar()), FSizeBarWidth);
    return r;
}

void TRzCustomSizePanel::FixClientRect(TRect& Rect, bool WithBorderWidth) {
    // A collapsed panel is only its bar: no border comes off it.
    if (FHotSpotClosed) return;
    TRzCustomPanel::FixClientRect(Rect, WithBorderWidth);
}

// The parent's client area less the strips its edge-aligned controls take up. This panel is not
// left out of the loop, so its own extent is already missing on its side. Client-aligned controls
// take nothing off. Without a parent it throws, which is why the margin setters test Parent()
// first.
TRect TRzCustomSizePanel::GetParentWorkingRect() {
    TWinControl* parent = Parent();
    if (!parent) throw Exception("No parent specified");
    TRect r = parent->ClientRect();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        TAlign a = c->Align();
        if (a == alNone || a == alCustom)
            a = FSide == sdTop ? alTop : FSide == sdBottom ? alBottom : FSide == sdLeft ? alLeft : alRight;
        if (a == alTop) r.Top += c->Height();
        if (a == alBottom) r.Bottom -= c->Height();
        if (a == alLeft) r.Left += c->Width();
        if (a == alRight) r.Right -= c->Width();
    }
    return r;
}

// The room the panel and its margins share. For a left or top bar the panel's own extent is added
// back, since the working rectangle has lost it: in a parent 800 wide with a 150 wide panel at the
// left, a right-aligned panel of 200 gets 600 + 200 - 150 = 650.
int TRzCustomSizePanel::GetMarginExtent() {
    const TRect r = GetParentWorkingRect();
    switch (Bar()) {
    case TBar::Right:
        return r.Right - Left();
    case TBar::Bottom:
        return r.Bottom - Top();
    case TBar::Left:
        return r.Right + Width() - r.Left;
    case TBar::Top:
        return r.Bottom + Height() - r.Top;
    default:
        return 0;
    }
}

// The margin being set gives way to the other one. With a shared room of 300 and FMarginMax at
// 100, asking for 250 yields 200. Neither margin drops below zero.
void TRzCustomSizePanel::SetMarginMin(int Value) {
    FMarginMin = std::max(0, Value);
    if (Parent() && FMarginMin + FMarginMax > GetMarginExtent())
        FMarginMin = std::max(0, GetMarginExtent() - FMarginMax);
}

void TRzCustomSizePanel::SetMarginMax(int Value) {
    FMarginMax = std::max(0, Value);
    if (Parent() && FMarginMin + FMarginMax > GetMarginExtent())
        FMarginMax = std::max(0, GetMarginExtent() - FMarginMin);
}

// Limits the dragged edge, given in the panel's own coordinates. With a right bar of 4, FMarginMin
// 50, FMarginMax 100 and the panel at 0 in a parent 800 wide, Pos stays within 55 and 700. If the
// limits cross, the outer std::min decides: FMarginMax prevails for right and bottom bars,
// FMarginMin for left and top ones.
void TRzCustomSizePanel::CheckPosition(int& Pos) {
    const TRect r = GetParentWorkingRect();
    const int least = FMarginMin + FSizeBarWidth + 1;
    switch (Bar()) {
    case TBar::Right:
        Pos = std::min(std::max(Pos, least), r.Right - FMarginMax - Left());
        break;
    case TBar::Bottom:
        Pos = std::min(std::max(Pos, least), r.Bottom - FMarginMax - Top());
        break;
    case TBar::Left:
        Pos = std::min(std::max(Pos, r.Left + FMarginMax - Left()), Width() - least);
        break;
    case TBar::Top:
        Pos = std::min(std::max(Pos, r.Top + FMarginMax - Top()), Height() - least);
        break;
    default:
        break;
    }
}

void TRzCustomSizePanel::SetExtent(int Value) {
    if (HotSpotTopBottom())
        SetHeight(Value);
    else
        SetWidth(Value);
}

int TRzCustomSizePanel::SizeForPosition(int Pos, int Extra) {
    const bool nearEdge = Bar() == TBar::Right || Bar() == TBar::Bottom;
    return nearEdge ? Pos + Extra : FStartPos + Extent() - Pos - Extra;
}

// ---- the hot spot ----

void TRzCustomSizePanel::CloseHotSpot() {
    // Closing twice would overwrite the saved extent with the collapsed one and leave nothing to
    // reopen to.
    if (FHotSpotClosed) return;
    FHotSpotClosed = true;
    FHotSpotPosition = Extent();
    // The collapsed extent equals the least size CheckPosition allows, so the minimum margin stays
    // visible. The old extent has to be saved before this line.
    SetExtent(FMarginMin + FSizeBarWidth + 1);
}

void TRzCustomSizePanel::RestoreHotSpot() {
    if (!FHotSpotClosed) return;
    FHotSpotClosed = false;
    // For right and bottom bars the extent and the position of the dragged edge are the same
    // number, so the saved extent can be limited as a position. For left and top bars they differ,
    // and it is used unchecked.
    if (Bar() == TBar::Right || Bar() == TBar::Bottom) CheckPosition(FHotSpotPosition);
    SetExtent(FHotSpotPosition);
}

void TRzCustomSizePanel::ToggleHotSpot() {
    if (!FHotSpotClosed) {
        FHotSpotClosed = true;
        FHotSpotPosition = Extent();
        // Unlike CloseHotSpot, a click can collapse past the minimum margin: with a bar of 8 and
        // FMarginMin 50 the panel shrinks to 9 when HotSpotIgnoreMargins is set and to 59
        // otherwise.
        SetExtent(FSizeBarWidth + 1 + (HotSpotIgnoreMargins ? 0 : FMarginMin));
    } else {
        FHotSpotClosed = false;
        if (Bar() == TBar::Right || Bar() == TBar::Bottom) CheckPosition(FHotSpotPosition);
        SetExtent(FHotSpotPosition);
    }
}

void TRzCustomSizePanel::HotSpotClick() {
    if (OnHotSpotClick) OnHotSpotClick(this);
}

bool TRzCustomSizePanel::InHotSpot(TPoint P) {
    // The rectangle is kept up to date for a hidden hot spot too, so visibility has to be tested
    // separately.
    return FHotSpotVisible && RzPtInRect(FHotSpotRect, P);
}

// ---- dragging ----

void TRzCustomSizePanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseDown(Button, Shift, X, Y);
    const TPoint p = Point(X, Y);
    if (Button != mbLeft || !RzPtInRect(GetSizeBarRect(), p)) return;
    // A locked bar still takes presses on its hot spot, which can open and close the panel but not
    // drag it.
    if (LockBar && !InHotSpot(p)) return;
    // Key messages go to the focused window, so the panel needs the focus for Escape to reach
    // KeyDown and cancel the drag.
    if (!ComponentState().Contains(csDesigning) && !RealTimeDrag && CanFocus()) SetFocus();
    SetMouseCapture(true);
    FDragging = true;
    FHotSpotPressed = InHotSpot(p);
    FPressCoord = HotSpotTopBottom() ? Y : X;
    const bool nearEdge = Bar() == TBar::Right || Bar() == TBar::Bottom;
    // Positions are in the panel's coordinates: a right or bottom bar starts at the extent, a left
    // or top bar at 0.
    FStartPos = nearEdge ? Extent() : 0;
    FStartWidth = Width();
    FStartHeight = Height();
    FLastPos = FStartPos;
    // The mask is drawn by inversion, so this first call shows it and a second one at the same
    // position takes it away. Every later step relies on FLastPos being where the mask now stands.
    DrawMask(FStartPos);
}

void TRzCustomSizePanel::MouseMove(TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseMove(Shift, X, Y);
    // With a locked bar the press stays a click however far the mouse travels.
    if (!FDragging || (FHotSpotPressed && LockBar)) return;
    // Measured in the panel's coordinates when the drag started: live sizing of a panel whose bar is
    // on its left or top moves its origin.
    int pos = FStartPos + ((HotSpotTopBottom() ? Y : X) - FPressCoord);
    if (Bar() == TBar::Left) pos = FStartPos + (X + (Width() - FStartWidth) - FPressCoord);
    if (Bar() == TBar::Top) pos = FStartPos + (Y + (Height() - FStartHeight) - FPressCoord);
    CheckPosition(pos);
    // While the limited position stays the same, a press on the hot spot still counts as a click.
    if (pos == FLastPos) return;
    // From the first real move on this is a drag, and MouseUp will not toggle the panel.
    FHotSpotPressed = false;
    const bool nearEdge = Bar() == TBar::Right || Bar() == TBar::Bottom;
    // A move that enlarges the panel marks it as open: a higher position for right and bottom
    // bars, a lower one for left and top bars.
    if (nearEdge ? pos > FLastPos : pos < FLastPos) FHotSpotClosed = false;
    DrawMask(FLastPos);
    DrawMask(pos);
    if (RealTimeDrag)
        SetExtent(nearEdge ? pos + 1 : (HotSpotTopBottom() ? FStartHeight : FStartWidth) - pos - 1);
    FLastPos = pos;
}

void TRzCustomSizePanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseUp(Button, Shift, X, Y);
    if (!((Button == mbLeft && FDragging) || FHotSpotPressed)) return;
    FDragging = false;
    SetMouseCapture(false);
    if (!RealTimeDrag) {
        // The mask comes off before the resize, because DrawMask works from the panel's present
        // origin, and that moves when a left or top bar changes the extent.
        DrawMask(FLastPos);
        const bool nearEdge = Bar() == TBar::Right || Bar() == TBar::Bottom;
        // For a left or top bar the extent grows as the position falls: from 200, a last position
        // of -40 gives 0 + 200 + 40 = 240. If nothing moved, the extent comes out unchanged, so
        // ToggleHotSpot saves the right one.
        SetExtent(nearEdge ? FLastPos : FStartPos + Extent() - FLastPos);
    }
    if (!FHotSpotPressed) return;
    FHotSpotPressed = false;
    // Releasing away from the hot spot drops the click. The toggle precedes the event, so a
    // handler already sees the new state.
    if (RzPtInRect(FHotSpotRect, Point(X, Y))) {
        ToggleHotSpot();
        HotSpotClick();
    }
}

void TRzCustomSizePanel::KeyDown(WORD& Key, TShiftState Shift) {
    TRzCustomPanel::KeyDown(Key, Shift);
    if (Key == VK_ESCAPE) CancelDrag();
}

// Removes the mask and sets no extent. Clearing FHotSpotPressed as well keeps the mouse release
// that follows from toggling the panel.
void TRzCustomSizePanel::CancelDrag() {
    if (!FDragging) return;
    FDragging = false;
    FHotSpotPressed = false;
    SetMouseCapture(false);
    DrawMask(FLastPos);
}

// Inverts a bar-sized strip on the screen, so calls must come in pairs with the same Pos and
// unchanged bounds. For a right bar the strip begins FSizeBarWidth before Pos, for a left bar one
// pixel after it: a right bar of 4 at 200 starts at 196.
void TRzCustomSizePanel::DrawMask(int Pos) {
    if (RealTimeDrag) return;
    TPoint at(0, 0);
    switch (Bar()) {
    case TBar::Right:
        at.X = Pos - FSizeBarWidth;
        break;
    case TBar::Left:
        at.X = Pos + 1;
        break;
    case TBar::Bottom:
        at.Y = Pos - FSizeBarWidth;
        break;
    case TBar::Top:
        at.Y = Pos + 1;
        break;
    default:
        return;
    }
    const TRect bar = GetSizeBarRect();
    const TPoint p = ClientToScreen(at);
    InvertRzSplitMask(FMaskBitmap.get(), TRect(p.X, p.Y, p.X + bar.Width(), p.Y + bar.Height()));
}

// ---- looks ----

void TRzCustomSizePanel::Resize() {
    TRzCustomPanel::Resize();
    // The hot spot rectangle is stored, not computed on demand, so each new size has to refresh
    // it.
    UpdateHotSpotRect();
    Invalidate();
}

void TRzCustomSizePanel::Paint() {
    TRzCustomPanel::Paint();
    DrawSizeBar(Canvas());
}

void TRzCustomSizePanel::DrawSizeBar(TCanvas* C) {
    TRect r = GetSizeBarRect();
    // A client-aligned panel ends here, since its bar rectangle is empty.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    const bool groupBar = UseGradients() && FSizeBarStyle == ssGroupBar;
    C->Brush()->SetColor(groupBar && Bar() == TBar::Top ? LighterColor(Color(), FGradientColorAdjustment)
                                                        : Color());
    if (groupBar) {
        // The group bar style also covers the extra pixel that GetClientRect keeps free between
        // the bar and the children.
        if (Bar() == TBar::Right) r.Left -= 1;
        if (Bar() == TBar::Left) r.Right += 1;
        if (Bar() == TBar::Top) r.Bottom += 1;
    }
    C->FillRect(r);
    if (FSizeBarStyle == ssGroove || FSizeBarStyle == ssBump) {
        const TFrameStyle style = FSizeBarStyle == ssGroove ? fsStatus : fsPopup;
        // Two strips of 3 pixels meet at the middle of the bar: a bar from 196 to 204 has its
        // middle at 200, with strips from 197 to 200 and from 200 to 203.
        constexpr int kStrip = 3;
        if (HotSpotTopBottom()) {
            const int m = r.Top + r.Height() / 2;
            DrawBorder(C, TRect(r.Left, m - kStrip, r.Right, m), style);
            DrawBorder(C, TRect(r.Left, m, r.Right, m + kStrip), style);
        } else {
            const int m = r.Left + r.Width() / 2;
            DrawBorder(C, TRect(m - kStrip, r.Top, m, r.Bottom), style);
            DrawBorder(C, TRect(m, r.Top, m + kStrip, r.Bottom), style);
        }
    } else if (groupBar && Vertical()) {
        DrawGroupBarBackground(C, r, ThemeAware(), FGradientPath, Color(), FGradientColorAdjustment);
    }
    if (FHotSpotVisible) DrawHotSpot(C, FHotSpotHighlighted);
}

void TRzCustomSizePanel::DrawHotSpot(TCanvas* C, bool Highlight) {
    const TRect& r = FHotSpotRect;
    if (r.Width() <= 0 || r.Height() <= 0) return;
    // DrawSides returns the rectangle inside the lines it drew, so the fill and the light left and
    // top lines stay within the shadow frame.
    const TRect in = DrawSides(C, r, clBtnShadow, clBtnShadow, sdAllSides);
    C->Brush()->SetColor(Highlight ? FHotSpotHighlight : clBtnFace);
    C->FillRect(in);
    DrawSides(C, in, clBtnHighlight, clNone, TSides{sdLeft, sdTop});
    // Open, the arrows point to the side the panel collapses to; closed, away from it.
    TDirection d = dirLeft;
    switch (Bar()) {
    case TBar::Right:
        d = FHotSpotClosed ? dirRight : dirLeft;
        break;
    case TBar::Left:
        d = FHotSpotClosed ? dirLeft : dirRight;
        break;
    case TBar::Bottom:
        d = FHotSpotClosed ? dirDown : dirUp;
        break;
    case TBar::Top:
        d = FHotSpotClosed ? dirUp : dirDown;
        break;
    default:
        return;
    }
    C->Pen()->SetColor(clHighlight);
    C->Brush()->SetColor(clHighlight);
    const int mx = r.Left + r.Width() / 2, my = r.Top + r.Height() / 2;
    if (HotSpotTopBottom()) {
        DrawRzSplitTriangle(C, r.Left + kTriangleInsetNear, my, d);
        DrawRzSplitTriangle(C, r.Right - kTriangleInsetNear, my, d);
    } else {
        DrawRzSplitTriangle(C, mx, r.Top + kTriangleInsetNear, d);
        DrawRzSplitTriangle(C, mx, r.Bottom - kTriangleInsetNear, d);
    }
    DrawRzSplitGripDots(C, r, HotSpotTopBottom());
}

void TRzCustomSizePanel::TrackHotSpot(TPoint P) {
    if (!FHotSpotVisible) return;
    const bool over = InHotSpot(P);
    // The mouse reports its position again and again; only a change of state repaints, and then
    // just the hot spot.
    if (over == FHotSpotHighlighted) return;
    FHotSpotHighlighted = over;
    InvalidateArea(FHotSpotRect);
}

void TRzCustomSizePanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETCURSOR: {
        // Child windows pass this message up to their parent, with their own handle in WParam.
        // Those are left to the base class.
        if (reinterpret_cast<HWND>(Message.WParam) != Handle()) break;
        const TPoint p = CursorPosition();
        // Tracking comes before the LockBar test, so a locked bar still highlights its hot spot.
        TrackHotSpot(p);
        if (!RzPtInRect(GetSizeBarRect(), p) || LockBar) break;
        const bool across = HotSpotTopBottom();
        const TCursor c = InHotSpot(p) ? (across ? crRzSplitVertHotSpot : crRzSplitHorzHotSpot)
                                       : (across ? crRzSplitVert : crRzSplitHorz);
        win::SetCursor(Screen->Cursors(c));
        // A nonzero result tells Windows the cursor has been set; otherwise it would be replaced
        // by the default one.
        Message.Result = 1;
        return;
    }
    case CM_MOUSELEAVE:
        TRzCustomPanel::Dispatch(Message);
        // The point lies outside the panel, so the highlight goes out. It is kept during a press
        // on a locked hot spot, which is still waiting for its release.
        if (!(FHotSpotPressed && LockBar)) TrackHotSpot(Point(-1, -1));
        return;
    default:
        break;
    }
    TRzCustomPanel::Dispatch(Message);
}

// ---- docking ----

std::unique_ptr<TRzPanelDockManager> TRzCustomSizePanel::MakeDockManager() {
    return std::make_unique<TRzSizePanelDockManager>(this);
}

TRzSizePanelDockManager::TRzSizePanelDockManager(TRzCustomSizePanel* Panel)
    : TRzPanelDockManager(Panel), FPanel(Panel) {}

void TRzSizePanelDockManager::PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign,
                                               TRect& DockRect) {
    TRzPanelDockManager::PositionDockRect(Client, DropCtl, DropAlign, DockRect);
    // Panels aligned right or bottom carry the bar at their left or top, so a docked control has
    // to start behind it.
    if (FPanel->Align() == alRight) DockRect.Left += FPanel->SizeBarWidth();
    if (FPanel->Align() == alBottom) DockRect.Top += FPanel->SizeBarWidth();
}

void TRzSizePanelDockManager::PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) {
    // The caption strip stays off the bar: shortened for a bottom panel, narrowed for a right one.
    const int bar = FPanel->SizeBarWidth();
    TRect r = ARect;
    if (FPanel->ShowDockClientCaptions && FPanel->Align() == alBottom)
        r = TRect(r.Left, r.Top + bar, r.Right, r.Bottom - bar);
    if (FPanel->ShowDockClientCaptions && FPanel->Align() == alRight)
        r = TRect(r.Left + bar, r.Top, r.Right - bar, r.Bottom);
    TRzPanelDockManager::PaintDockFrame(Canvas, Control, r);
}

void TRzSizePanelDockManager::PaintSite(win::HDC DC) {
    // A collapsed panel has no room for its docked controls, so neither frames nor bar are drawn
    // here.
    if (FPanel->HotSpotClosed()) return;
    TCanvas canvas;
    canvas.SetHandle(DC);
    FPanel->DrawSizeBar(&canvas);
    const int bar = FPanel->SizeBarWidth();
    for (int i = 0; i < FPanel->DockClientCount(); ++i) {
        TControl* c = FPanel->DockClients(i);
        if (!c->Visible()) continue;
        TRect r = ZoneRect(c);
        // With captions shown, PaintDockFrame takes the bar width off both ends. Widening by the
        // same amount first brings back the zone: with a bar of 8, 10 to 110 becomes 2 to 118 and
        // then 10 to 110 again.
        if (FPanel->Align() == alRight) r = TRect(r.Left - bar, r.Top, r.Right + bar, r.Bottom);
        if (FPanel->Align() == alBottom) r = TRect(r.Left, r.Top - bar, r.Right, r.Bottom + bar);
        PaintDockFrame(&canvas, c, r);
    }
    // The device context belongs to the caller, so the canvas lets go of it before it is
    // destroyed.
    canvas.SetHandle(nullptr);
}
