/*
 * Lays out two child panes on either side of a movable bar and keeps the bar's position valid
 * through dragging, resizing, percent settings and streaming. A new position goes through
 * SetPosition, which clamps it, lets OnChanging refuse it, stores it with its percentage and has
 * ResizePanes place panes, bar and hot spot. The mouse handlers turn pointer travel into such
 * positions, and the hot spot saves the current one before it collapses a pane. FFixedSize and
 * FManualPosition hold what Resize needs to find the position again after a size change. Layout is
 * held back during loading until Loaded catches up.
 */
#include "rz/controls/RzSplit.h"

#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "rz/base/RzOldPropReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace win;

namespace {

// Initial size of the whole control; the thickness of the bar is FSplitterWidth.
constexpr int kSplitterWidth = 200;
constexpr int kSplitterHeight = 100;
// Least bar thickness for a visible hot spot and for a non-standard style. The setters only raise
// FSplitterWidth to these values and do not lower it again when the feature is switched off.
constexpr int kHotSpotMinWidth = 7;
constexpr int kStyledMinWidth = 6;

// In the default rounding mode halves go to the even neighbour: 49.5 gives 50, but 50.5 also gives
// 50.
int Nearest(double Value) {
    return static_cast<int>(std::nearbyint(Value));
}

// The thickness GetBorderOffset counts for a style on the left or top.
int OffsetThickness(TFrameStyleEx Style, int BevelWidth) {
    if (Style == fsFlat) return 1;
    if (Style == fsStatus || Style == fsPopup) return BevelWidth;
    // Relies on the declaration order of TFrameStyleEx: a style inserted between these two counts
    // as 2 pixels as well.
    if (Style >= fsGroove && Style <= fsButtonUp) return 2;
    return 0;
}

} // namespace

// ---- panes --------------------------------------------------------------------------------------

TRzSplitterPane::TRzSplitterPane(TComponent* AOwner) : TRzCustomPanel(AOwner) {
    SetBorderOuter(fsNone);
    SetTabStop(false);
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Include(csDisplayDragImage);
}

void TRzSplitterPane::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCHITTEST:
        // An empty pane lets the mouse through to the splitter, unless clients dock on it.
        if (!DockSite && !ComponentState().Contains(csDesigning)) {
            // HTTRANSPARENT makes Windows offer the mouse to the window beneath, here the parent.
            // The inherited handler must not run afterwards, or it could replace the result.
            Message.Result = HTTRANSPARENT;
            return;
        }
        break;
    case CM_VISIBLECHANGED:
        // The inherited handling comes first, then the splitter divides its room anew, because
        // hiding one pane gives its space to the other. A pane without a parent, or in some other
        // parent, skips the layout.
        TRzCustomPanel::Dispatch(Message);
        if (auto* S = dynamic_cast<TRzSplitter*>(Parent())) S->ResizePanes();
        return;
    default:
        break;
    }
    TRzCustomPanel::Dispatch(Message);
}

void TRzSplitterPane::DoEnter() {
    TRzCustomPanel::DoEnter();
    Invalidate();
}

void TRzSplitterPane::DoExit() {
    TRzCustomPanel::DoExit();
    Invalidate();
}

void TRzPaneData::Assign(TPersistent* Source) {
    // A null source or one of another class fails the cast and is left to the base class.
    auto* From = dynamic_cast<TRzPaneData*>(Source);
    if (!From) {
        TPersistent::Assign(Source);
        return;
    }
    SetBorderColor(From->BorderColor());
    SetBorderInner(From->BorderInner());
    SetBorderOuter(From->BorderOuter());
    SetBorderWidth(From->BorderWidth());
    SetColor(From->Color());
    SetFlatColor(From->FlatColor());
    SetFlatColorAdjustment(From->FlatColorAdjustment());
    SetDockSite(From->DockSite());
    SetShowDockClientCaptions(From->ShowDockClientCaptions());
    // Visible goes last, so the layout that a change of visibility starts already finds the copied
    // borders in place.
    SetVisible(From->Visible());
}

// ---- the splitter -------------------------------------------------------------------------------

TRzSplitter::TRzSplitter(TComponent* AOwner) : TRzCustomPanel(AOwner) {
    // The set is replaced, not extended. csAcceptsControls is left out, so controls dropped at
    // design time belong in the panes, which include it.
    ControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDisplayDragImage};
    // No pane exists yet. If this changes the border, ResizePanes is reached and returns at its
    // test of FPanes[0].
    SetBorderOuter(fsNone);
    for (int I = 0; I < 2; ++I) {
        // The splitter is both owner and parent of its panes, which is why FPanes holds plain
        // pointers, while the settings objects wrapping them are held by unique_ptr.
        FPanes[I] = new TRzSplitterPane(this);
        FPanes[I]->SetParent(this);
        FPaneData[I] = std::make_unique<TRzPaneData>(FPanes[I]);
    }
    ForwardPaneDockEvents(FPanes[0], OnULGetSiteInfo, OnULDockOver, OnULDockDrop, OnULUnDock);
    ForwardPaneDockEvents(FPanes[1], OnLRGetSiteInfo, OnLRDockOver, OnLRDockDrop, OnLRUnDock);
    FMaskBitmap = MakeRzSplitMaskBitmap();
    InstallRzSplitCursors();
    // Comes last because a new size can lead through Resize and SetPosition to ResizePanes, which
    // uses both panes.
    SetBounds(Left(), Top(), kSplitterWidth, kSplitterHeight);
}

TRzSplitter::~TRzSplitter() = default;

// The pane's dock events reach the splitter's handlers of that pane, with the splitter as sender.
void TRzSplitter::ForwardPaneDockEvents(TRzSplitterPane* Pane, TGetSiteInfoEvent& GetSiteInfo,
                                        TDockOverEvent& DockOver, TDockDropEvent& DockDrop,
                                        TUnDockEvent& UnDock) {
    // The lambdas refer to the splitter's event fields and read them when the event fires, so a
    // handler assigned after construction is still found. With no handler set, the reference
    // arguments keep the values the caller passed in.
    Pane->OnGetSiteInfo = [this, &GetSiteInfo](TObject*, TControl* Client, TRect& Influence, TPoint P,
                                               bool& Can) {
        if (GetSiteInfo) GetSiteInfo(this, Client, Influence, P, Can);
    };
    Pane->OnDockOver = [this, &DockOver](TObject*, TDragDockObject* Source, int X, int Y, TDragState State,
                                         bool& Accept) {
        if (DockOver) DockOver(this, Source, X, Y, State, Accept);
    };
    Pane->OnDockDrop = [this, &DockDrop](TObject*, TDragDockObject* Source, int X, int Y) {
        if (DockDrop) DockDrop(this, Source, X, Y);
    };
    Pane->OnUnDock = [this, &UnDock](TObject*, TControl* Client, TWinControl* NewTarget, bool& Allow) {
        if (UnDock) UnDock(this, Client, NewTarget, Allow);
    };
}

void TRzSplitter::CreateParams(TCreateParams& Params) {
    TRzCustomPanel::CreateParams(Params);
    // Keeps the splitter's own painting out of the panes' area. ResizePanes invalidates the whole
    // splitter, which would otherwise paint over the panes each time.
    Params.Style |= WS_CLIPCHILDREN;
}

// The control's full outer length in the direction the bar moves, borders included; the client
// area may be shorter.
int TRzSplitter::AxisLength() const {
    return FOrientation == orHorizontal ? Width() : Height();
}

// The length that counts as 100 percent: the axis less half the bar, in whole pixels. With an axis
// of 200 and a bar of 4 it is 198, so 50 percent is position 99, and position 100 reads back as 51
// percent.
int TRzSplitter::PercentLength() const {
    return AxisLength() - FSplitterWidth / 2;
}

bool TRzSplitter::BothVisible() const {
    return FPanes[0]->Visible() && FPanes[1]->Visible();
}

TRect TRzSplitter::GetClientRect() {
    TRect R = TRzCustomPanel::GetClientRect();
    if (!DockSite) FixClientRect(R, true);
    return R;
}

namespace {
// Splitters inside Loaded: while any is, no splitter aligns its children.
int GSplittersLoading = 0;
} // namespace

void TRzSplitter::AlignControls(TControl* AControl, TRect& Rect) {
    // The counter is shared by every splitter, so one nested inside another also waits while the
    // outer one is still moving controls into its panes.
    if (ComponentState().Contains(csLoading) || GSplittersLoading > 0) return;
    TRzCustomPanel::AlignControls(AControl, Rect);
}

// Takes the border width once and adds the thickness of both frames for the left side and again
// for the top. A width of 2 with fsFlat outside and fsGroove inside gives 2 + 3 + 3 = 8.
int TRzSplitter::GetBorderOffset() {
    int Offset = BorderWidth();
    for (TSide Side : {sdLeft, sdTop})
        if (BorderSides().Contains(Side))
            Offset +=
                OffsetThickness(BorderOuter(), BevelWidth()) + OffsetThickness(BorderInner(), BevelWidth());
    return Offset;
}

// Turns FPosition into rectangles without checking or changing it, so the position survives while
// a pane is hidden. With a client area 200 wide, position 100 and a bar of 4, pane 1 covers 0 to
// 100, the bar 100 to 104 and pane 2 the remaining 96. If just one pane is visible it gets the
// whole client area; the other shrinks to no thickness and the bar rectangle is empty, so no press
// can hit it.
void TRzSplitter::ResizePanes() {
    if (ComponentState().Contains(csLoading) || !FPanes[0]) return;
    const TRect CR = GetClientRect();
    const int W = CR.Width(), H = CR.Height();
    const bool Horizontal = FOrientation == orHorizontal;
    const bool V1 = FPanes[0]->Visible(), V2 = FPanes[1]->Visible();
    // Holds alignment back until both panes, the bar and nested splitters have their new places.
    // Every path from here must reach EnableAlign.
    DisableAlign();
    // Pane 1.
    if (V1 && !V2)
        FPanes[0]->SetBoundsRect(CR);
    else if (V1)
        FPanes[0]->SetBounds(CR.Left, CR.Top, Horizontal ? FPosition : W, Horizontal ? H : FPosition);
    else
        FPanes[0]->SetBounds(CR.Left, CR.Top, Horizontal ? 0 : W, Horizontal ? H : 0);
    // The bar.
    if (V1 && V2)
        FBarRect = Horizontal ? Bounds(CR.Left + FPosition, CR.Top, FSplitterWidth, H)
                              : Bounds(CR.Left, CR.Top + FPosition, W, FSplitterWidth);
    else
        FBarRect = TRect(CR.Left, CR.Top, CR.Left, CR.Top);
    // Derived from FBarRect, so it has to follow the bar's assignment.
    UpdateHotSpotRect();
    // Pane 2.
    const int Rest = FPosition + FSplitterWidth;
    if (V2 && !V1)
        FPanes[1]->SetBoundsRect(CR);
    else if (V2)
        FPanes[1]->SetBoundsRect(Horizontal ? Bounds(CR.Left + Rest, CR.Top, W - Rest, H)
                                            : Bounds(CR.Left, CR.Top + Rest, W, H - Rest));
    else
        FPanes[1]->SetBoundsRect(Horizontal ? Bounds(CR.Right, CR.Top, 0, H)
                                            : Bounds(CR.Left, CR.Bottom, W, 0));
    // Splitters lying directly in a pane are laid out too, and each does the same for its own
    // panes.
    for (TRzSplitterPane* Pane : FPanes)
        for (int I = 0; I < Pane->ControlCount(); ++I)
            if (auto* Nested = dynamic_cast<TRzSplitter*>(Pane->Controls(I))) Nested->ResizePanes();
    EnableAlign();
    // Following the bar as the user drags it, the panes show at once; laid out with the rest of a
    // window that changes its size, they paint with the window, once, at their final size.
    if (RealTimeDrag && FDragging)
        for (TRzSplitterPane* Pane : FPanes)
            Pane->Update();
    // The bar is drawn by the splitter's own painting.
    Invalidate();
}

// The upper clamp wins over the lower one, and 0 comes last, so a narrow splitter with large margins
// never gets a negative position (and panes of negative size).
void TRzSplitter::CheckPosition(int& Pos) {
    // With a pane hidden there is no bar to keep within margins; SetPosition still limits the
    // value to the axis.
    if (!BothVisible()) return;
    // A closed hot spot may push the bar past the margins to the very end. For this to work,
    // callers set FHotSpotClosed before they call SetPosition.
    const bool Free = FHotSpotClosed && HotSpotIgnoreMargins;
    const int Lower = Free ? 0 : FMarginMin, Upper = Free ? 0 : FMarginMax;
    Pos = std::max(Pos, Lower);
    // With an axis of 200, an upper margin of 20, a bar of 4 and no border the limit is 176. A
    // lower margin of 190 would first raise the position to 190, and this step brings it back to
    // 176.
    const int Limit = AxisLength() - Upper - FSplitterWidth - 2 * GetBorderOffset();
    if (Pos > Limit) Pos = Limit;
    Pos = std::max(Pos, 0);
}

// A position past the axis (one pane hidden, where the margins do not apply) is kept within the axis,
// so the percentage stays a percentage.
void TRzSplitter::SetPosition(int Value) {
    // During a resize even an unchanged position must go on, because the panes need new bounds for
    // the new size. OnChanging and OnChange therefore also fire when just the splitter's size has
    // changed.
    if (!FResizing && Value == FPosition) return;
    CheckPosition(Value);
    Value = std::min(Value, std::max(AxisLength(), 0));
    // The handler sees the clamped value. If it refuses, the position, the percentage and the
    // layout stay as they were.
    if (!CanChange(Value)) return;
    FPosition = Value;
    const int S = PercentLength();
    // The percentage is computed back from the position actually reached. An axis so short that
    // PercentLength is 0 gives 0 instead of a division by zero.
    FPercent = S == 0 ? 0 : Nearest(double(Value) / S * 100);
    ResizePanes();
    UpdateFixedSize();
    // Comes after the layout, so an OnChange handler finds the new position and pane sizes.
    Change();
}

void TRzSplitter::SetLockedPosition(int Value) {
    if (Value == FPosition) return;
    SetPosition(Value);
    // Records the clamped position, not the requested one, as the place Resize tries to return to.
    UpdateManualPosition(FPosition);
}

void TRzSplitter::UpdateManualPosition(int Pos) {
    // Measured from the edge of the fixed pane: on an axis of 200, position 150 is stored as 150
    // for fpUpperLeft and as 50 for fpLowerRight.
    FManualPosition = FFixedPane == fpUpperLeft ? Pos : AxisLength() - Pos;
}

void TRzSplitter::UpdateFixedSize() {
    // Same measure as FManualPosition, but renewed by each accepted SetPosition, including those
    // that a shrinking splitter forces.
    FFixedSize = FFixedPane == fpUpperLeft ? FPosition : AxisLength() - FPosition;
}

void TRzSplitter::SetPercent(int Value) {
    if (Value == FPercent) return;
    FPercent = Value;
    // While loading the value is just stored; FUsePercent and the position have their own streamed
    // values and the final size may not be known yet.
    if (ComponentState().Contains(csLoading)) return;
    FUsePercent = true;
    // With a PercentLength of 198, 25 percent is 49.5, rounded to position 50. When SetPosition
    // has to clamp, it overwrites FPercent with the percentage really reached.
    SetPosition(Nearest(Value / 100.0 * PercentLength()));
}

// In percent mode the limit is turned into the pixel margin that CheckPosition uses. Otherwise it
// is just kept, and SetUsePercent applies it when the mode is switched on.
void TRzSplitter::SetPercentMin(int Value) {
    FPercentMin = std::max(Value, 0);
    if (FUsePercent && !ComponentState().Contains(csLoading))
        FMarginMin = Nearest(FPercentMin / 100.0 * PercentLength());
}

void TRzSplitter::SetPercentMax(int Value) {
    FPercentMax = std::min(Value, 100);
    // The margin is counted from the far end: with a PercentLength of 198, a maximum of 90 percent
    // is pixel 178 and leaves a margin of 20.
    if (FUsePercent && !ComponentState().Contains(csLoading))
        FMarginMax = PercentLength() - Nearest(FPercentMax / 100.0 * PercentLength());
}

void TRzSplitter::SetUsePercent(bool Value) {
    if (Value == FUsePercent) return;
    FUsePercent = Value;
    if (Value) {
        // Percentages count from the upper or left edge, so this mode excludes a fixed lower-right
        // pane. SetFixedPane keeps the same rule from its side by switching percent mode off.
        FFixedPane = fpUpperLeft;
        SetPercentMin(FPercentMin);
        SetPercentMax(FPercentMax);
    }
    SetPosition(FPosition);
}

void TRzSplitter::SetMarginMin(int Value) {
    FMarginMin = std::max(Value, 0);
    // The margin being set gives way when both together exceed the axis: on an axis of 200 with an
    // upper margin of 50, a request for 180 becomes 150. The bar does not move here; the margin
    // takes effect at the next CheckPosition.
    if (FMarginMin + FMarginMax > AxisLength()) FMarginMin = AxisLength() - FMarginMax;
}

void TRzSplitter::SetMarginMax(int Value) {
    FMarginMax = std::max(Value, 0);
    if (FMarginMin + FMarginMax > AxisLength()) FMarginMax = AxisLength() - FMarginMin;
}

void TRzSplitter::SetFixedPane(TFixedPane Value) {
    if (Value == FFixedPane) return;
    FFixedPane = Value;
    if (Value == fpLowerRight) FUsePercent = false;
    // The bar stays where it is; both stored distances are measured again from the edge of the
    // newly fixed pane.
    UpdateManualPosition(FPosition);
    UpdateFixedSize();
}

void TRzSplitter::SetOrientation(TOrientation Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    // AxisLength now reads the other dimension. In percent mode the position is worked out anew
    // from it, while in pixel mode the same number of pixels is laid out along the new axis.
    if (FUsePercent) {
        SetPosition(Nearest(FPercent / 100.0 * PercentLength()));
        SetPercentMin(FPercentMin);
        SetPercentMax(FPercentMax);
    } else {
        ResizePanes();
    }
    Invalidate();
}

// Finds the position for a new size in one of three ways: from the percentage, from the upper or
// left pane's size, or from the lower or right pane's size.
void TRzSplitter::Resize() {
    TRzCustomPanel::Resize();
    if (ComponentState().Contains(csDestroying) || ComponentState().Contains(csWriting)) return;
    // Makes SetPosition run even for an equal position. It must be cleared on the exception path
    // too, since event handlers run inside and a flag left set would disable the equality test for
    // good.
    FResizing = true;
    try {
        if (FFixedPane == fpUpperLeft && FUsePercent) {
            const int S = PercentLength();
            // The pixel margins are renewed before SetPosition because it clamps with them.
            FMarginMin = Nearest(FPercentMin / 100.0 * S);
            FMarginMax = S - Nearest(FPercentMax / 100.0 * S);
            if (!FHotSpotClosed)
                SetPosition(Nearest(FPercent / 100.0 * S));
            else
                SetPosition(FHotSpotClosedToMin ? 0 : S);
        } else if (FFixedPane == fpUpperLeft) {
            // First keeps the position, clamped if the splitter has become too small, then tries
            // the place last chosen by hand. With a manual position of 150 and a bar of 4, no
            // margins or borders, shrinking the axis to 100 gives 96; growing to 130 gives 126 and
            // to 200 gives 150 again.
            SetPosition(FPosition);
            if (FManualPosition > FPosition && !FHotSpotClosed) SetPosition(FManualPosition);
        } else {
            // Keeps the lower or right pane's size: with a fixed size of 50, an axis growing from
            // 200 to 300 moves the bar from 150 to 250. While the hot spot is closed, the position
            // to reopen at is likewise recomputed from the far edge.
            SetPosition(AxisLength() - FFixedSize);
            if (FManualPosition > FPosition && !FHotSpotClosed) SetPosition(AxisLength() - FManualPosition);
            if (FHotSpotClosed) FHotSpotPosition = AxisLength() - FManualPosition;
        }
    } catch (...) {
        FResizing = false;
        throw;
    }
    FResizing = false;
}

void TRzSplitter::UpdateHotSpotRect() {
    const bool Horizontal = FOrientation == orHorizontal;
    const int L = Horizontal ? FBarRect.Height() : FBarRect.Width();
    // Halving in whole pixels keeps the hot spot symmetric about the centre: on a bar 100 long, 40
    // percent gives a half of 20 and a span from 30 to 70. An empty bar gives an empty hot spot.
    const int Half = Nearest(FHotSpotSizePercent / 100.0 * L) / 2;
    const int Centre = (Horizontal ? FBarRect.Top : FBarRect.Left) + L / 2;
    FHotSpotRect = Horizontal ? TRect(FBarRect.Left, Centre - Half, FBarRect.Right, Centre + Half)
                              : TRect(Centre - Half, FBarRect.Top, Centre + Half, FBarRect.Bottom);
}

void TRzSplitter::SetSplitterWidth(int Value) {
    FSplitterWidth = Value;
    // The bar rectangle is adjusted directly as well, because ResizePanes does nothing while the
    // splitter is loading.
    if (FOrientation == orVertical)
        FBarRect.Bottom = FBarRect.Top + Value;
    else
        FBarRect.Right = FBarRect.Left + Value;
    ResizePanes();
    Invalidate();
}

void TRzSplitter::SetSplitterStyle(TSplitterStyle Value) {
    if (Value == FSplitterStyle) return;
    FSplitterStyle = Value;
    if (Value != ssStandard && FSplitterWidth < kStyledMinWidth) SetSplitterWidth(kStyledMinWidth);
    Invalidate();
}

void TRzSplitter::SetHotSpotVisible(bool Value) {
    if (Value == FHotSpotVisible) return;
    FHotSpotVisible = Value;
    if (Value && FSplitterWidth < kHotSpotMinWidth) SetSplitterWidth(kHotSpotMinWidth);
    Invalidate();
}

void TRzSplitter::SetHotSpotSizePercent(int Value) {
    if (Value == FHotSpotSizePercent) return;
    FHotSpotSizePercent = Value;
    UpdateHotSpotRect();
    Invalidate();
}

// For values that move neither bar nor panes: an equal value is ignored, a changed one only asks
// for a repaint.
#define RZ_SPLITTER_SETTER(Name, Type, Field)                                                                \
    void TRzSplitter::Set##Name(Type Value) {                                                                \
        if (Field == Value) return;                                                                          \
        Field = Value;                                                                                       \
        Invalidate();                                                                                        \
    }
RZ_SPLITTER_SETTER(HotSpotDirection, THotSpotDirection, FHotSpotDirection)
RZ_SPLITTER_SETTER(HotSpotHighlight, TColor, FHotSpotHighlight)
RZ_SPLITTER_SETTER(GradientColorAdjustment, int, FGradientColorAdjustment)
RZ_SPLITTER_SETTER(GradientPath, TRzGroupBarGradientPath, FGradientPath)
RZ_SPLITTER_SETTER(SelectedPane, TSelectedPane, FSelectedPane)
#undef RZ_SPLITTER_SETTER

void TRzSplitter::SetParentColor(bool Value) {
    TRzCustomPanel::SetParentColor(Value);
    // Passed on so that the panes keep the same setting as the splitter.
    for (TRzSplitterPane* Pane : FPanes)
        Pane->SetParentColor(Value);
}

void TRzSplitter::SetTransparent(bool Value) {
    TRzCustomPanel::SetTransparent(Value);
    for (TRzSplitterPane* Pane : FPanes)
        Pane->SetTransparent(Value);
}

// The border setters change the panes' room: a changed value lays them out again.
template <class T, class TSetter> void TRzSplitter::SetAndLayout(T Old, T Value, TSetter Set) {
    if (Value == Old) return;
    Set(Value);
    ResizePanes();
}

void TRzSplitter::SetBorderInner(TFrameStyleEx Value) {
    // The lambda names the base class explicitly. A plain call to SetBorderInner would come back
    // to this override and recurse; the same holds for the other border setters.
    SetAndLayout(BorderInner(), Value, [this](TFrameStyleEx V) { TRzCustomPanel::SetBorderInner(V); });
}

void TRzSplitter::SetBorderOuter(TFrameStyleEx Value) {
    SetAndLayout(BorderOuter(), Value, [this](TFrameStyleEx V) { TRzCustomPanel::SetBorderOuter(V); });
}

void TRzSplitter::SetBorderSides(TSides Value) {
    SetAndLayout(BorderSides(), Value, [this](TSides V) { TRzCustomPanel::SetBorderSides(V); });
}

void TRzSplitter::SetBorderWidth(int Value) {
    SetAndLayout(BorderWidth(), Value, [this](int V) { TRzCustomPanel::SetBorderWidth(V); });
}

TRzPaneData* TRzSplitter::GetPaneData(int Index) {
    // Index 1 is the upper or left pane; any other index gives the lower or right one.
    return FPaneData[Index == 1 ? 0 : 1].get();
}

// Assigning pane data copies the settings over.
void TRzSplitter::SetPaneData(int Index, TRzPaneData* Value) {
    GetPaneData(Index)->Assign(Value);
}

// ---- the hot spot -------------------------------------------------------------------------------

void TRzSplitter::CloseHotSpot() {
    // There is no pointer here to choose a half, so hsdBoth closes towards the maximum, like
    // hsdMax.
    CloseHotSpot(FHotSpotDirection == hsdMin);
}

void TRzSplitter::CloseHotSpot(bool ToMin) {
    if (FHotSpotClosed) return;
    // The flag precedes SetPosition because CheckPosition reads it to decide whether margins
    // count, and the old position is saved before it is overwritten.
    FHotSpotClosed = true;
    FHotSpotPosition = FPosition;
    if (ToMin) {
        FHotSpotClosedToMin = true;
        SetPosition(0);
    } else {
        FHotSpotClosedToMax = true;
        // A request beyond the axis that SetPosition clamps to the last possible place: 196 for an
        // axis of 200 and a bar of 4, without borders or effective margins.
        SetPosition(std::numeric_limits<int>::max());
    }
}

void TRzSplitter::RestoreHotSpot() {
    if (!FHotSpotClosed) return;
    // The flags go first, so the margins apply again to the restored position. Unlike
    // ToggleHotSpot, closing and restoring this way does not fire OnHotSpotClick.
    ResetHotSpot();
    SetPosition(FHotSpotPosition);
    UpdateManualPosition(FPosition);
}

void TRzSplitter::ResetHotSpot() {
    // Forgets the closed state without moving the bar.
    FHotSpotClosed = FHotSpotClosedToMin = FHotSpotClosedToMax = false;
}

bool TRzSplitter::InHotSpot(TPoint P) const {
    return FHotSpotVisible && RzPtInRect(FHotSpotRect, P);
}

// Called by MouseUp for a press and release on the hot spot with no movement between. It flips the
// state, then closes or restores in the same order as CloseHotSpot and RestoreHotSpot.
void TRzSplitter::ToggleHotSpot(TPoint ReleasePoint) {
    FHotSpotClosed = !FHotSpotClosed;
    if (FHotSpotClosed) {
        FHotSpotPosition = FPosition;
        bool ToMin = FHotSpotDirection == hsdMin;
        if (FHotSpotDirection == hsdBoth) {
            const bool Horizontal = FOrientation == orHorizontal;
            const int Start = Horizontal ? FHotSpotRect.Top : FHotSpotRect.Left;
            const int Middle = Start + (Horizontal ? FHotSpotRect.Height() : FHotSpotRect.Width()) / 2;
            // With hsdBoth the half under the pointer picks the direction. For a hot spot spanning
            // 30 to 70 the middle is 50, so releasing at 49 closes to the minimum and at 50 to the
            // maximum. For reopening the half does not matter.
            ToMin = (Horizontal ? ReleasePoint.Y : ReleasePoint.X) < Middle;
        }
        if (ToMin) {
            FHotSpotClosedToMin = true;
            SetPosition(0);
        } else {
            FHotSpotClosedToMax = true;
            SetPosition(std::numeric_limits<int>::max());
        }
    } else {
        FHotSpotClosedToMin = FHotSpotClosedToMax = false;
        SetPosition(FHotSpotPosition);
        UpdateManualPosition(FPosition);
    }
    HotSpotClick();
}

void TRzSplitter::Change() {
    if (OnChange) OnChange(this);
}

bool TRzSplitter::CanChange(int NewPos) {
    // Allowed unless a handler says otherwise. The position is passed by value, so a handler can
    // refuse it but not alter it; during a drag this is asked for every mouse move that reaches
    // it.
    bool Allow = true;
    if (OnChanging) OnChanging(this, NewPos, Allow);
    return Allow;
}

void TRzSplitter::HotSpotClick() {
    if (OnHotSpotClick) OnHotSpotClick(this);
}

// ---- dragging -----------------------------------------------------------------------------------

void TRzSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseDown(Button, Shift, X, Y);
    const TPoint P = Point(X, Y);
    if (Button != mbLeft || !RzPtInRect(FBarRect, P)) return;
    // A locked bar still accepts presses on its hot spot, so the pane can be collapsed but not
    // dragged.
    if (LockBar && !InHotSpot(P)) return;
    // With the focus here, Esc reaches KeyDown and can cancel the drag.
    if (!ComponentState().Contains(csDesigning) && !RealTimeDrag && CanFocus()) SetFocus();
    SetMouseCapture(true);
    FDragging = true;
    FHotSpotPressed = InHotSpot(P);
    // Stored relative to the middle of the axis; MouseMove subtracts the same half again, leaving
    // the start position plus the pointer's travel. On an axis of 200 with the bar at 100, a press
    // at 102 stores 2, and moving to 130 gives 130 + 100 - 100 - 2 = 128.
    FPointerOffset = Along(P) - AxisLength() / 2;
    // FLastPatternPos has to name the place where the pattern is drawn, because erasing it means
    // drawing it there once more.
    FStartPos = FLastPatternPos = FPosition;
    DrawMask(FPosition);
}

void TRzSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseMove(Shift, X, Y);
    if (!FDragging || (FHotSpotPressed && LockBar)) return;
    int NewPos = Along(Point(X, Y)) + FStartPos - AxisLength() / 2 - FPointerOffset;
    CheckPosition(NewPos);
    // After a refusal the pattern and FLastPatternPos stay at the last accepted place, so
    // releasing the button there uses that one.
    if (!CanChange(NewPos)) return;
    if (NewPos != FLastPatternPos) {
        // A moved bar is no hot-spot click, and no longer closed.
        FHotSpotClosed = FHotSpotClosedToMin = FHotSpotClosedToMax = FHotSpotPressed = false;
        // The first call erases the old pattern, the second draws the new one. For an unchanged
        // position neither may run, or the erase and draw would fall out of step.
        DrawMask(FLastPatternPos);
        DrawMask(NewPos);
        if (RealTimeDrag) {
            SetPosition(NewPos);
            FManualPosition = FFixedPane == fpUpperLeft ? NewPos : AxisLength() - NewPos;
        }
    }
    FLastPatternPos = NewPos;
}

void TRzSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseUp(Button, Shift, X, Y);
    if (!((Button == mbLeft && FDragging) || FHotSpotPressed)) return;
    // Cleared before the capture is released, so that a cancel arriving through the loss of the
    // mouse finds no drag and returns at once.
    FDragging = false;
    SetMouseCapture(false);
    if (!RealTimeDrag) {
        // The pattern is erased before the panes move beneath it. The panes then move once, at the
        // end of the drag.
        DrawMask(FLastPatternPos);
        SetPosition(FLastPatternPos);
        UpdateManualPosition(FLastPatternPos);
    }
    // Still set only if the bar never moved, since MouseMove clears it on the first change. A
    // release outside the hot spot ends the press without toggling.
    if (FHotSpotPressed) {
        FHotSpotPressed = false;
        const TPoint P = Point(X, Y);
        if (RzPtInRect(FHotSpotRect, P)) ToggleHotSpot(P);
    }
}

void TRzSplitter::KeyDown(WORD& Key, TShiftState Shift) {
    TRzCustomPanel::KeyDown(Key, Shift);
    if (Key == VK_ESCAPE) CancelDrag();
}

void TRzSplitter::CancelDrag() {
    // Makes a repeated or late cancel harmless to the state: with no drag running nothing is
    // drawn, which matters because an extra DrawMask would put a pattern on the screen.
    if (!FDragging) return;
    FDragging = false;
    FHotSpotPressed = false;
    SetMouseCapture(false);
    if (!RealTimeDrag) {
        DrawMask(FLastPatternPos);
        UpdateManualPosition(FPosition);
    }
}

// ---- streaming ----------------------------------------------------------------------------------

void TRzSplitter::DefineProperties(TFiler* Filer) {
    TRzCustomPanel::DefineProperties(Filer);
    // Stored as a list of four integers in the order left, top, right, bottom; reader and writer
    // must agree on it. The hot spot is not stored but derived from the bar after reading.
    Filer->DefineProperty(
        "BarSize",
        [this](TReader* R) {
            int V[4] = {};
            R->ReadListBegin();
            for (int& I : V)
                I = R->ReadInteger();
            R->ReadListEnd();
            FBarRect = TRect(V[0], V[1], V[2], V[3]);
            UpdateHotSpotRect();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (int I : {FBarRect.Left, FBarRect.Top, FBarRect.Right, FBarRect.Bottom})
                W->WriteInteger(I);
            W->WriteListEnd();
        },
        true);
    // The last argument decides whether the value is written, so the three flags and the position
    // to reopen at go to the stream only while the hot spot is closed. An open one loads with the
    // defaults.
    const auto Flag = [this, Filer](const char* Name, bool& Field) {
        Filer->DefineProperty(
            Name, [&Field](TReader* R) { Field = R->ReadBoolean(); },
            [&Field](TWriter* W) { W->WriteBoolean(Field); }, FHotSpotClosed);
    };
    Flag("HotSpotClosed", FHotSpotClosed);
    Flag("HotSpotClosedToMin", FHotSpotClosedToMin);
    Flag("HotSpotClosedToMax", FHotSpotClosedToMax);
    Filer->DefineProperty(
        "HotSpotPosition", [this](TReader* R) { FHotSpotPosition = R->ReadInteger(); },
        [this](TWriter* W) { W->WriteInteger(FHotSpotPosition); }, FHotSpotClosed);
    // The panes are made by the constructor, so the stream carries just the names of the controls
    // in them, and Loaded looks those up again.
    const char* Names[2] = {"UpperLeftControls", "LowerRightControls"};
    for (int P = 0; P < 2; ++P)
        Filer->DefineProperty(
            Names[P],
            [this, P](TReader* R) {
                FPaneControlNames[P].clear();
                R->ReadListBegin();
                while (!R->EndOfList())
                    FPaneControlNames[P].push_back(R->ReadIdent());
                R->ReadListEnd();
            },
            [this, P](TWriter* W) {
                W->WriteListBegin();
                // A control without a name is left out, since it could not be found by name when
                // loading.
                for (int I = 0; I < FPanes[P]->ControlCount(); ++I)
                    if (!FPanes[P]->Controls(I)->Name().empty())
                        W->WriteIdent(FPanes[P]->Controls(I)->Name());
                W->WriteListEnd();
            },
            true);
    // Known to the reader so that streams containing them still load; the final false keeps them
    // from being written.
    for (const char* Old : {"PositionMin", "PositionMax"})
        Filer->DefineProperty(Old, TRzOldPropReader::ReadOldIntegerProp, TRzOldPropReader::WriteOldProp,
                              false);
}

void TRzSplitter::Loaded() {
    // Stops splitters from aligning their children until the controls are in their panes. Both the
    // normal and the exception path must count down again, or no splitter would align any more.
    ++GSplittersLoading;
    try {
        TRzCustomPanel::Loaded();
        UpdateManualPosition(FPosition);
        // Runs after the inherited Loaded, because ResizePanes does nothing as long as csLoading
        // is set. The panes thus have their size before controls move into them.
        ResizePanes();
        DisableAlign();
        for (int P = 0; P < 2; ++P) {
            // Controls move in the order in which their names were written. A name the owner does
            // not know, or one that belongs to something other than a control, is skipped.
            for (const std::string& Name : FPaneControlNames[P])
                if (auto* C = dynamic_cast<TControl*>(Owner() ? Owner()->FindComponent(Name) : nullptr))
                    C->SetParent(FPanes[P]);
            FPaneControlNames[P].clear();
        }
        EnableAlign();
    } catch (...) {
        --GSplittersLoading;
        throw;
    }
    --GSplittersLoading;
    // Waits until the counter is down, because a splitter nested in a pane refuses to align while
    // it is above 0.
    for (TRzSplitterPane* Pane : FPanes)
        Pane->Realign();
}
