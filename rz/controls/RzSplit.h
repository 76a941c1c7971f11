#pragma once
// The component library's splitter: a container divided into two panes by a movable bar, positioned
// in pixels or percent within margins, with an optional hot spot on the bar that collapses one pane
// with a click and restores it with the next.

#include "rz/controls/RzPanel.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Whether P lies in R (right and bottom edges excluded).
inline bool RzPtInRect(const TRect& R, TPoint P) {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

enum TFixedPane { fpUpperLeft, fpLowerRight };
enum TSplitterStyle { ssStandard, ssGroove, ssBump, ssGroupBar };
enum THotSpotDirection { hsdMin, hsdMax, hsdBoth };
enum TSelectedPane { spUpperLeft, spLowerRight };
using TPositionChangingEvent = std::function<void(TObject* Sender, int NewPos, bool& AllowChange)>;

// The splitter's cursors, installed in the screen's cursor table.
constexpr TCursor crRzSplitHorz = 26001;
constexpr TCursor crRzSplitHorzHotSpot = 26002;
constexpr TCursor crRzSplitVert = 26003;
constexpr TCursor crRzSplitVertHotSpot = 26004;

class TRzSplitter;

// Shared by the splitter and the size panel: the cursors (installed in the screen's table), the
// 8 x 8 checkerboard of the drag pattern and its inversion over a screen rectangle, and the small
// arrow heads of the hot spot.
void InstallRzSplitCursors();
std::unique_ptr<TBitmap> MakeRzSplitMaskBitmap();
void InvertRzSplitMask(TBitmap* Pattern, const TRect& ScreenRect);
void DrawRzSplitTriangle(TCanvas* C, int X, int Y, TDirection D);
// The grip dots along a hot spot's middle line, Skip(At) leaving some out.
void DrawRzSplitGripDots(TCanvas* C, const TRect& R, bool Vertical,
                         const std::function<bool(int)>& Skip = {});

class TRzSplitterPane : public TRzCustomPanel {
public:
    explicit TRzSplitterPane(TComponent* AOwner);
    void Dispatch(TMessage& Message) override;

protected:
    void DoEnter() override;
    void DoExit() override;
};

// One pane's settings, read from and written to the pane itself.
class TRzPaneData : public TPersistent {
public:
    explicit TRzPaneData(TRzSplitterPane* Pane) : FPane(Pane) {}
    TRzSplitterPane* Pane() const { return FPane; }

    TColor BorderColor() const { return FPane->BorderColor(); }
    void SetBorderColor(TColor V) { FPane->SetBorderColor(V); }
    TFrameStyleEx BorderInner() const { return FPane->BorderInner(); }
    void SetBorderInner(TFrameStyleEx V) { FPane->SetBorderInner(V); }
    TFrameStyleEx BorderOuter() const { return FPane->BorderOuter(); }
    void SetBorderOuter(TFrameStyleEx V) { FPane->SetBorderOuter(V); }
    int BorderWidth() const { return FPane->BorderWidth(); }
    void SetBorderWidth(int V) { FPane->SetBorderWidth(V); }
    TColor Color() const { return FPane->Color(); }
    void SetColor(TColor V) { FPane->SetColor(V); }
    TColor FlatColor() const { return FPane->FlatColor(); }
    void SetFlatColor(TColor V) { FPane->SetFlatColor(V); }
    int FlatColorAdjustment() const { return FPane->FlatColorAdjustment(); }
    void SetFlatColorAdjustment(int V) { FPane->SetFlatColorAdjustment(V); }
    bool DockSite() const { return FPane->DockSite; }
    void SetDockSite(bool V) { FPane->DockSite = V; }
    bool ShowDockClientCaptions() const { return FPane->ShowDockClientCaptions; }
    void SetShowDockClientCaptions(bool V) { FPane->ShowDockClientCaptions = V; }
    bool Visible() const { return FPane->Visible(); }
    void SetVisible(bool V) { FPane->SetVisible(V); }

    // Copies the ten settings of another pane's data.
    void Assign(TPersistent* Source) override;

private:
    TRzSplitterPane* FPane;
};

class TRzSplitter : public TRzCustomPanel {
public:
    explicit TRzSplitter(TComponent* AOwner);
    ~TRzSplitter() override;

    TOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TOrientation Value);
    int Position() const { return FPosition; }
    virtual void SetPosition(int Value);
    virtual void SetLockedPosition(int Value);
    bool UsePercent() const { return FUsePercent; }
    virtual void SetUsePercent(bool Value);
    int Percent() const { return FPercent; }
    virtual void SetPercent(int Value);
    int PercentMin() const { return FPercentMin; }
    virtual void SetPercentMin(int Value);
    int PercentMax() const { return FPercentMax; }
    virtual void SetPercentMax(int Value);
    int MarginMin() const { return FMarginMin; }
    virtual void SetMarginMin(int Value);
    int MarginMax() const { return FMarginMax; }
    virtual void SetMarginMax(int Value);
    TFixedPane FixedPane() const { return FFixedPane; }
    virtual void SetFixedPane(TFixedPane Value);
    int SplitterWidth() const { return FSplitterWidth; }
    virtual void SetSplitterWidth(int Value);
    TSplitterStyle SplitterStyle() const { return FSplitterStyle; }
    virtual void SetSplitterStyle(TSplitterStyle Value);
    bool RealTimeDrag = false;
    bool LockBar = false;
    bool HotSpotVisible() const { return FHotSpotVisible; }
    virtual void SetHotSpotVisible(bool Value);
    THotSpotDirection HotSpotDirection() const { return FHotSpotDirection; }
    virtual void SetHotSpotDirection(THotSpotDirection Value);
    TColor HotSpotHighlight() const { return FHotSpotHighlight; }
    virtual void SetHotSpotHighlight(TColor Value);
    bool HotSpotIgnoreMargins = true;
    int HotSpotSizePercent() const { return FHotSpotSizePercent; }
    virtual void SetHotSpotSizePercent(int Value);
    int GradientColorAdjustment() const { return FGradientColorAdjustment; }
    virtual void SetGradientColorAdjustment(int Value);
    TRzGroupBarGradientPath GradientPath() const { return FGradientPath; }
    virtual void SetGradientPath(TRzGroupBarGradientPath Value);
    virtual bool GetParentColor() { return ParentColor(); }
    virtual void SetParentColor(bool Value);
    void SetTransparent(bool Value) override;
    TSelectedPane SelectedPane() const { return FSelectedPane; }
    virtual void SetSelectedPane(TSelectedPane Value);
    void SetBorderInner(TFrameStyleEx Value) override;
    void SetBorderOuter(TFrameStyleEx Value) override;
    void SetBorderSides(TSides Value) override;
    // The band changes the panes' room, so they are laid out again.
    void SetBorderWidth(int Value);

    TRzSplitterPane* UpperLeftPane() const { return FPanes[0]; }
    TRzSplitterPane* LowerRightPane() const { return FPanes[1]; }
    TRzPaneData* UpperLeft() { return GetPaneData(1); }
    TRzPaneData* LowerRight() { return GetPaneData(2); }
    virtual TRzPaneData* GetPaneData(int Index);
    virtual void SetPaneData(int Index, TRzPaneData* Value);

    bool HotSpotClosed() const { return FHotSpotClosed; }
    bool HotSpotClosedToMin() const { return FHotSpotClosedToMin; }
    bool HotSpotClosedToMax() const { return FHotSpotClosedToMax; }
    int HotSpotPosition() const { return FHotSpotPosition; }
    TRect BarRect() const { return FBarRect; }
    TRect HotSpotRect() const { return FHotSpotRect; }
    void CloseHotSpot();
    void CloseHotSpot(bool ToMin);
    void RestoreHotSpot();
    virtual void ResetHotSpot();

    virtual void ResizePanes();
    virtual void CheckPosition(int& Pos);
    virtual int GetBorderOffset();
    virtual void UpdateManualPosition(int Pos);
    virtual void UpdateFixedSize();
    // The bar's inverted pattern on the screen at Pos; drawing it twice erases it.
    virtual void DrawMask(int Pos);

    TRect GetClientRect() override;
    void Dispatch(TMessage& Message) override;
    // The bar, a closed hot spot and the names of the panes' controls; "PositionMin" and
    // "PositionMax" of older versions are read and dropped.
    void DefineProperties(TFiler* Filer) override;
    // Puts the controls named in the stream into their panes.
    void Loaded() override;

    TNotifyEvent OnChange;
    TPositionChangingEvent OnChanging;
    TNotifyEvent OnHotSpotClick;
    // The dock events of pane 1 (upper or left) and pane 2, with the splitter as sender.
    TGetSiteInfoEvent OnULGetSiteInfo;
    TDockOverEvent OnULDockOver;
    TDockDropEvent OnULDockDrop;
    TUnDockEvent OnULUnDock;
    TGetSiteInfoEvent OnLRGetSiteInfo;
    TDockOverEvent OnLRDockOver;
    TDockDropEvent OnLRDockDrop;
    TUnDockEvent OnLRUnDock;

protected:
    void CreateParams(TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    // Ends a drag of the bar where it started (Esc, a modal form, the application going to the
    // background, another window taking the mouse): the pattern goes and nothing moves.
    void CancelDrag();
    void CancelPress() override { CancelDrag(); }
    virtual void Change();
    virtual bool CanChange(int NewPos);
    virtual void HotSpotClick();
    virtual void UpdateHotSpotRect();
    virtual void DrawSplitterBar(TCanvas* Canvas);
    virtual void DrawHotSpot(TCanvas* Canvas, bool Highlight, TPoint P);

private:
    void ForwardPaneDockEvents(TRzSplitterPane* Pane, TGetSiteInfoEvent& GetSiteInfo,
                               TDockOverEvent& DockOver, TDockDropEvent& DockDrop, TUnDockEvent& UnDock);
    int AxisLength() const;
    int PercentLength() const;
    int Along(TPoint P) const { return FOrientation == orHorizontal ? P.X : P.Y; }
    bool BothVisible() const;
    bool InHotSpot(TPoint P) const;
    void ToggleHotSpot(TPoint ReleasePoint);
    void TrackHotSpot(TPoint P, bool Repeat);
    template <class T, class TSetter> void SetAndLayout(T Old, T Value, TSetter Set);

    std::array<TRzSplitterPane*, 2> FPanes{};
    std::array<std::unique_ptr<TRzPaneData>, 2> FPaneData;
    std::unique_ptr<TBitmap> FMaskBitmap;
    // The names of the controls read for pane 1 and pane 2.
    std::array<std::vector<std::string>, 2> FPaneControlNames;
    TOrientation FOrientation = orHorizontal;
    int FPosition = 100;
    bool FUsePercent = false;
    int FPercent = 50;
    int FPercentMin = 0;
    int FPercentMax = 100;
    int FMarginMin = 0;
    int FMarginMax = 0;
    TFixedPane FFixedPane = fpUpperLeft;
    int FSplitterWidth = 4;
    TSplitterStyle FSplitterStyle = ssStandard;
    bool FHotSpotVisible = false;
    THotSpotDirection FHotSpotDirection = hsdMin;
    TColor FHotSpotHighlight = clWindow;
    int FHotSpotSizePercent = 40;
    int FGradientColorAdjustment = 30;
    TRzGroupBarGradientPath FGradientPath = gpTopToBottom;
    TSelectedPane FSelectedPane = spUpperLeft;

    TRect FBarRect;
    TRect FHotSpotRect;
    int FManualPosition = 100;
    int FFixedSize = 100;
    bool FResizing = false;
    bool FDragging = false;
    bool FHotSpotPressed = false;
    int FStartPos = 0;
    int FPointerOffset = 0;
    int FLastPatternPos = 0;
    bool FHotSpotClosed = false;
    bool FHotSpotClosedToMin = false;
    bool FHotSpotClosedToMax = false;
    int FHotSpotPosition = 0;
    // How the hot spot is drawn now: highlighted or not, and the pointer that chose the half.
    bool FHotSpotHighlighted = false;
    TPoint FHotSpotPointer;
};

class TRzCustomSizePanel;

// Docked clients of a size panel leave room for its bar, and their frames go round it.
class TRzSizePanelDockManager : public TRzPanelDockManager {
public:
    explicit TRzSizePanelDockManager(TRzCustomSizePanel* Panel);
    void PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign, TRect& DockRect) override;
    void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) override;
    void PaintSite(win::HDC DC) override;

private:
    TRzCustomSizePanel* FPanel;
};

// A panel on one edge of its parent with its own size bar on its inner edge: dragging the bar sizes
// the panel, and a hot spot on the bar collapses the panel to the bar and restores it.
class TRzCustomSizePanel : public TRzCustomPanel {
public:
    static constexpr int kDefaultSizeBarWidth = 4;
    // Styles that draw strips need this much room; a visible hot spot needs kHotSpotBarWidth.
    static constexpr int kStripBarWidth = 6;
    static constexpr int kHotSpotBarWidth = 7;
    static constexpr int kDefaultHotSpotPosition = 100;
    static constexpr int kDefaultHotSpotSizePercent = 40;

    explicit TRzCustomSizePanel(TComponent* AOwner);
    ~TRzCustomSizePanel() override;

    TAlign GetAlign() const { return Align(); }
    virtual void SetAlign(TAlign Value);
    TSide Side() const { return FSide; }
    virtual void SetSide(TSide Value);
    int SizeBarWidth() const { return FSizeBarWidth; }
    virtual void SetSizeBarWidth(int Value);
    TSplitterStyle SizeBarStyle() const { return FSizeBarStyle; }
    virtual void SetSizeBarStyle(TSplitterStyle Value);
    int MarginMin() const { return FMarginMin; }
    virtual void SetMarginMin(int Value);
    int MarginMax() const { return FMarginMax; }
    virtual void SetMarginMax(int Value);
    bool RealTimeDrag = false;
    bool LockBar = false;
    bool HotSpotVisible() const { return FHotSpotVisible; }
    virtual void SetHotSpotVisible(bool Value);
    TColor HotSpotHighlight() const { return FHotSpotHighlight; }
    virtual void SetHotSpotHighlight(TColor Value);
    bool HotSpotIgnoreMargins = false;
    int HotSpotSizePercent() const { return FHotSpotSizePercent; }
    virtual void SetHotSpotSizePercent(int Value);
    int GradientColorAdjustment() const { return FGradientColorAdjustment; }
    virtual void SetGradientColorAdjustment(int Value);
    TRzGroupBarGradientPath GradientPath() const { return FGradientPath; }
    virtual void SetGradientPath(TRzGroupBarGradientPath Value);
    TNotifyEvent OnHotSpotClick;

    bool HotSpotClosed() const { return FHotSpotClosed; }
    int HotSpotPosition() const { return FHotSpotPosition; }
    TRect HotSpotRect() const { return FHotSpotRect; }
    void CloseHotSpot();
    void RestoreHotSpot();
    virtual void ResetHotSpot() { FHotSpotClosed = false; }

    virtual TRect GetSizeBarRect();
    // The parent's client area less what every edge-aligned child of the parent takes.
    virtual TRect GetParentWorkingRect();
    // Limits a bar position (panel coordinates) by the margins and the parent's room.
    virtual void CheckPosition(int& Pos);
    virtual int GetMarginExtent();
    // True for a bar at the top or bottom.
    virtual bool HotSpotTopBottom();
    // The inverted drag pattern on the screen at Pos; drawing it twice erases it.
    virtual void DrawMask(int Pos);

    TRect GetClientRect() override;
    TRect GetControlRect() override;
    void FixClientRect(TRect& Rect, bool WithBorderWidth) override;
    void Dispatch(TMessage& Message) override;
    // "HotSpotClosed" and "HotSpotPosition", written only while the hot spot is closed.
    void DefineProperties(TFiler* Filer) override;

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    // Ends a drag of the bar where it started (Esc, a modal form, the application going to the
    // background, another window taking the mouse): the pattern goes and nothing moves.
    void CancelDrag();
    void CancelPress() override { CancelDrag(); }
    virtual void HotSpotClick();
    virtual void UpdateHotSpotRect();
    virtual void DrawSizeBar(TCanvas* C);
    virtual void DrawHotSpot(TCanvas* C, bool Highlight);
    std::unique_ptr<TRzPanelDockManager> MakeDockManager() override;

private:
    friend class TRzSizePanelDockManager;
    enum class TBar { Right, Bottom, Left, Top, None };
    TBar Bar();
    bool Vertical() { return Bar() == TBar::Left || Bar() == TBar::Right; }
    // The bar's position for a panel size, and the size for a position (position + 1 while dragging
    // live, the position itself when the drag ends).
    int Extent() { return HotSpotTopBottom() ? Height() : Width(); }
    void SetExtent(int Value);
    int SizeForPosition(int Pos, int Extra);
    void ToggleHotSpot();
    void TrackHotSpot(TPoint P);
    bool InHotSpot(TPoint P);

    TSide FSide = sdLeft;
    int FSizeBarWidth = kDefaultSizeBarWidth;
    TSplitterStyle FSizeBarStyle = ssStandard;
    int FMarginMin = 0;
    int FMarginMax = 0;
    bool FHotSpotVisible = false;
    TColor FHotSpotHighlight = clWindow;
    int FHotSpotSizePercent = kDefaultHotSpotSizePercent;
    int FGradientColorAdjustment = 30;
    TRzGroupBarGradientPath FGradientPath = gpTopToBottom;
    std::unique_ptr<TBitmap> FMaskBitmap;
    TRect FHotSpotRect;
    bool FHotSpotClosed = false;
    int FHotSpotPosition = kDefaultHotSpotPosition;
    bool FDragging = false;
    bool FHotSpotPressed = false;
    bool FHotSpotHighlighted = false;
    int FStartPos = 0;
    int FStartWidth = 0;
    int FStartHeight = 0;
    int FPressCoord = 0;
    int FLastPos = 0;
};

class TRzSizePanel : public TRzCustomSizePanel {
public:
    using TRzCustomSizePanel::TRzCustomSizePanel;
};
