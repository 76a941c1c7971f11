/*
 * Declares the grid's data, its measuring structures and the points where a derived grid steps in.
 * A derived class must supply DrawCell and can override the hooks for selecting, editing, dragging
 * and change notices, whose defaults allow everything and store nothing. Cells are addressed by
 * TGridCoord and TGridRect, while TGridDrawInfo carries the pixel layout between the measuring
 * methods. FCurrent, FAnchor and FTopLeft are shared by selection, scrolling and painting, and
 * they have to stay within the counts.
 */
#pragma once
// The skinned grid: fixed title rows and columns that never scroll, a scrolled body, a current cell
// and a rectangular selection, sizing and moving of rows and columns with the mouse, an in-place
// editor, and two optional skinned scroll bars placed beside the grid on a 0..127 scale (in pixels
// when the grid has one column). The model and geometry need no window; the painting and the input
// live in SkinGridPaint.cpp.

#include "skin/bases/SkinControl.h"

#include "platform/core/Exception.h"
#include "platform/core/Set.h"
#include "platform/gui/ScrollingWinControl.h"

#include <memory>
#include <string>
#include <vector>

class TspSkinScrollBar;
class TspSkinInplaceEdit;
class TspDataSkinGridControl;

// Thrown for indexes outside the grid and for counts that can't be met, with one of the GridText
// messages.
class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};

namespace GridText {
inline constexpr const char* kIndexOutOfRange = "Grid index out of range";
inline constexpr const char* kFixedColTooBig = "Fixed column count must be less than column count";
inline constexpr const char* kFixedRowTooBig = "Fixed row count must be less than row count";
inline constexpr const char* kTooManyDeleted = "Too many rows or columns deleted";
inline constexpr const char* kGridTooLarge = "Grid too large for operation";
} // namespace GridText

// X is the column and Y the row. The value -1 in both means no cell, as MouseCoord returns for a
// point off the grid.
struct TGridCoord {
    int X = 0, Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

// All four sides are inclusive cell indexes, unlike the pixel TRect: {2, 3, 2, 3} is one cell, and
// a rectangle with Right below Left is empty.
struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

// Declared early because the pointer type below names a member function of the class.
class TspSkinCustomGrid;
using TGetExtentsFunc = int (TspSkinCustomGrid::*)(int Index) const;

// The layout along one direction, so that the same code can measure columns and rows. Positions
// are pixels from the start of the client area, before any right-to-left mirroring; the cell
// members are indexes.
struct TGridAxisDrawInfo {
    // Zero when both the fixed and the body lines of this axis are off, so sums may add it without
    // a test.
    int LineWidth = 0;
    // First pixel after the fixed cells and their lines, where the scrolled cells begin.
    int FixedEnd = 0;
    // End of the last cell shown, cut to Extent if that cell is only partly visible.
    int GridEnd = 0;
    int Extent = 0;
    // Last cell whose whole size fits; equal to FirstCell when none does.
    int LastFullCell = 0;
    // End of LastFullCell with its line, or FixedEnd when no body cell fits.
    int FullEnd = 0;
    int FixedCount = 0;
    // First scrolled cell, copied from FTopLeft. Cells from FixedCount up to this one are out of
    // view.
    int FirstCell = 0;
    // The total number, with the fixed cells included.
    int CellCount = 0;
    // Gives the size of a cell on this axis. CalcFixedInfo sets it, and until then the structure
    // can't be used with AxisExtent, as calling through a null member pointer is undefined.
    TGetExtentsFunc ExtentFunc = nullptr;
};

// Horz measures the columns along x and Vert the rows along y.
struct TGridDrawInfo {
    TGridAxisDrawInfo Horz, Vert;
};

// In any state but gsNormal a mouse action is under way, and Sizing answers true without looking
// at the point.
enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;
// Used as a set, so one horizontal and one vertical direction can be given together.
enum TGridScrollDirectionItem { sdLeft, sdRight, sdUp, sdDown };
using TGridScrollDirection = TSet<TGridScrollDirectionItem>;
enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    // Lets the anchor and the current cell differ after a move. MoveAnchor heeds it only while
    // goEditing is off.
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    // Makes the selection span the body columns: MoveCurrent pins the current cell to the first of
    // them and the anchor to the last.
    goRowSelect,
    // Removed by SetOptions when goRowSelect is in the same set.
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

inline constexpr TGridOptions kDefaultGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                                  goRangeSelect};
// The default counts include the fixed row and column, so a new grid has 4 by 4 body cells.
constexpr int kGridDefaultCount = 5;
constexpr int kGridDefaultColWidth = 64;
constexpr int kGridDefaultRowHeight = 24;
// The bars' scale for cell scrolling.
constexpr int kGridScrollScale = 127;
// Extent arrays hold fewer entries than this.
constexpr int kGridMaxExtentCount = 134217726;
// Half-width of the zone around a line where sizing starts, and the auto-scroll interval.
constexpr int kGridSizingZone = 7;
constexpr unsigned kGridTimerId = 1;
constexpr unsigned kGridTimerMs = 60;

// Scroll codes of the scroll requests.
enum : int {
    // These values match the Win32 codes from SB_LINEUP to SB_BOTTOM, so they should not be
    // renumbered.
    kSbLineUp = 0,
    kSbLineDown = 1,
    kSbPageUp = 2,
    kSbPageDown = 3,
    kSbThumbPosition = 4,
    kSbThumbTrack = 5,
    kSbTop = 6,
    kSbBottom = 7
};

// Abstract through DrawCell. Public setters check their input and throw before changing the value
// concerned, while the protected part holds the hooks and shared state for derived grids.
class TspSkinCustomGrid : public TspSkinControl {
    // Lets the editor reach the protected and private members, among them the editing hooks such
    // as GetEditText and SetEditText.
    friend class TspSkinInplaceEdit;

public:
    explicit TspSkinCustomGrid(TComponent* AOwner);
    ~TspSkinCustomGrid() override;

    // ---- published ---------------------------------------------------------------------------------
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The grid owns the bitmap through a unique_ptr, so callers must not delete it. The result is
    // null while there is none.
    TBitmap* Wallpaper() const { return FWallpaper.get(); }
    void SetWallpaper(TBitmap* Value);
    bool WallpaperStretch() const { return FWallpaperStretch; }
    void SetWallpaperStretch(bool Value);
    // A plain member: assigning it stores the value and triggers no repaint by itself.
    bool UseSkinFont = true;
    bool UseSkinCellHeight = true;
    // Null when no bar is attached. The bar belongs to someone else; the grid never deletes it in
    // its destructor.
    TspSkinScrollBar* HScrollBar() const { return FHScrollBar; }
    void SetHScrollBar(TspSkinScrollBar* Value);
    TspSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    void SetVScrollBar(TspSkinScrollBar* Value);
    TColor GridLineColor() const { return FGridLineColor; }
    void SetGridLineColor(TColor Value);
    int ColCount() const { return FColCount; }
    // Values below 1 are raised to 1 instead of throwing.
    virtual void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    virtual void SetRowCount(int Value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    bool DefaultDrawing = true;
    // Stored and kept with the window; the grid draws no border of its own.
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    int VisibleColCount();
    int VisibleRowCount();
    // Right-to-left reading mirrors the cells, the hit test and the horizontal scrolling.
    bool RightToLeft() const { return UseRightToLeftReading(); }

    // ---- public ------------------------------------------------------------------------------------
    int GetColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int GetRowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    bool GetTabStops(int Index) const;
    void SetTabStops(int Index, bool Value);
    int Col() const { return FCurrent.X; }
    void SetCol(int Value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value);
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    // Normalized, so Left is at most Right and Top at most Bottom whichever way the selection was
    // made.
    TGridRect GetSelection() const;
    void SetSelection(TGridRect Value);
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    int GridWidth();
    int GridHeight();
    TGridState GridState() const { return FGridState; }
    TspSkinInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
    int ColOffset() const { return FColOffset; }
    // Whether the cell pictures of a skin description are in use.
    bool Skinned() const { return ControlIndex != -1 && FSkin != nullptr; }

    // ---- geometry ------------------------------------------------------------------------------------
    TRect CellRect(int ACol, int ARow);
    TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom);
    TGridCoord MouseCoord(int X, int Y);
    void CalcDrawInfo(TGridDrawInfo& DrawInfo);
    // Measures for a given size instead of the client area, which allows the layout to be worked
    // out for another width or height.
    void CalcDrawInfoXY(TGridDrawInfo& DrawInfo, int UseWidth, int UseHeight);
    // Leaves Extent, GridEnd, FullEnd and LastFullCell untouched; code that reads those needs
    // CalcDrawInfo or CalcDrawInfoXY.
    void CalcFixedInfo(TGridDrawInfo& DrawInfo);
    // Reads only what CalcFixedInfo fills, so a full layout is not required.
    TGridCoord CalcCoordFromPoint(int X, int Y, const TGridDrawInfo& DrawInfo);
    // Needs Extent, so the layout must come from CalcDrawInfo or CalcDrawInfoXY.
    TGridCoord CalcMaxTopLeft(const TGridCoord& Coord, const TGridDrawInfo& DrawInfo);
    void GridRectToScreenRect(TGridRect GridRect, TRect& ScreenRect, bool IncludeLine);

    // ---- current cell, moves, invalidation -----------------------------------------------------------
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    virtual void DeleteColumn(int ACol);
    virtual void DeleteRow(int ARow);
    // Public access to MoveCurrent. In contrast to FocusCell it neither updates the editor nor
    // calls Click.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) {
        MoveCurrent(ACol, ARow, MoveAnchor, Show);
    }
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void InvalidateCell(int ACol, int ARow);
    void InvalidateGridRect(TGridRect ARect);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateGrid() { Invalidate(); }
    void ScrollData(int DX, int DY);
    bool Sizing(int X, int Y);
    void Initialize();
    // Inserts (Amount > 0) or removes rows or columns at Index and moves the picture to match.
    void AdjustSize(int Index, int Amount, bool Rows);

    // ---- scrolling -----------------------------------------------------------------------------------
    void ModifyScrollBar(int ScrollBar, int ScrollCode, int Pos, bool UseRightToLeft);
    void UpdateScrollRange();
    void UpdateScrollPos();
    void MoveTopLeft(int ALeft, int ATop);

    // ---- editor --------------------------------------------------------------------------------------
    void ShowEditor();
    void HideEditor();
    void ShowEditorChar(char Ch);
    void InvalidateEditor();
    virtual bool CanEditShow();
    void UpdateEdit();
    void HideEdit();
    void UpdateText();

    // ---- skin and look -------------------------------------------------------------------------------
    void ChangeSkinData() override;
    TRect GetNewTextRect(const TRect& Rect, TGridDrawState State);
    // Ends a selection, a sizing or a move under way, with its timer and lines.
    void CancelPress() override;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void KeyUp(win::WORD& Key, TShiftState Shift) override { TspSkinControl::KeyUp(Key, Shift); }
    void DblClick() override { TspSkinControl::DblClick(); }

protected:
    // The common path for moves of the current cell; SetSelection and Initialize set the cell
    // directly. An override that wants the grid to move has to call this version.
    virtual void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void MoveAnchor(const TGridCoord& NewAnchor);
    void SelectionMoved(const TGridRect& OldSel);
    void ChangeSize(int NewColCount, int NewRowCount);
    // State comes back as gsNormal when the point is on no sizing zone, which is what Sizing
    // tests. The other results are outputs as well.
    virtual void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                 TGridDrawInfo& FixedInfo);
    virtual TspSkinInplaceEdit* CreateEditor();
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) = 0;
    // Returning false vetoes a move. It is called before any state changes, so Col and Row still
    // give the old cell, and it is also asked when the target is already current.
    virtual bool SelectCell(int ACol, int ARow) { return true; }

    virtual bool CanEditAcceptKey(char Key) { return true; }
    virtual bool CanGridAcceptKey(win::WORD Key, TShiftState Shift) { return true; }
    virtual bool CanEditModify() { return FCanEditModify; }
    // The default is empty and SetEditText discards its value, so a grid that keeps text overrides
    // both.
    virtual std::string GetEditText(int ACol, int ARow) { return {}; }
    virtual void SetEditText(int ACol, int ARow, const std::string& Value) {}
    virtual std::string GetEditMask(int ACol, int ARow) { return {}; }
    virtual int GetEditLimit() { return 0; }
    // Called after the grid has moved its own widths, tab stops and indexes. A class that stores
    // data by column reorders it here in the same way.
    virtual void ColumnMoved(int FromIndex, int ToIndex) {}
    virtual void RowMoved(int FromIndex, int ToIndex) {}
    // ColCount and RowCount already give the new counts and the parameters the old ones.
    // AdjustSize calls it before it moves the current cell, so FCurrent can still hold the old
    // position.
    virtual void SizeChanged(int OldColCount, int OldRowCount) {}
    virtual void TopLeftChanged();
    virtual void TimedScroll(TGridScrollDirection Direction);
    // An override should call this version too, as it refreshes the scroll range and the editor
    // position.
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    // Origin and Destination are references, so an override can change them as well as return a
    // result. The same holds for the other drag hooks.
    virtual bool BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) { return true; }
    virtual bool BeginRowDrag(int& Origin, int& Destination, const TPoint& MousePt) { return true; }
    virtual bool CheckColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) { return true; }
    virtual bool CheckRowDrag(int& Origin, int& Destination, const TPoint& MousePt) { return true; }
    virtual bool EndColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) { return true; }
    virtual bool EndRowDrag(int& Origin, int& Destination, const TPoint& MousePt) { return true; }

    void GetSkinData() override;
    void Paint() override;
    void CreateParams(TCreateParams& Params) override;
    void DefineProperties(TFiler* Filer) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void DoExit() override;

    bool IsActiveControl();
    void ClampInView(const TGridCoord& Coord);
    void TopLeftMoved(const TGridCoord& OldTopLeft);
    void ScrollDataInfo(int DX, int DY, TGridDrawInfo& DrawInfo);
    // Every invalidation of a part of the window passes here; nothing happens without a window.
    virtual void InvalidateScreen(const TRect& R, bool Erase);

    // The copied skin description (none in the default look).
    TspDataSkinGridControl* FSkin = nullptr;
    TBitmap* FPicture = nullptr;
    TBitmap* FBGPicture = nullptr;
    // The select and focus pictures, each standing in for the other when the skin lacks it.
    TRect FSelectCellRect{}, FFocusCellRect{};

    // FCurrent and FAnchor are opposite corners of the selection; they are equal when one cell is
    // selected. FTopLeft is the first scrolled cell, given in indexes and not pixels, and starts
    // at the first cell that is not fixed.
    TGridCoord FCurrent, FAnchor, FTopLeft;
    bool FEditorMode = false;
    // Owned by the grid and deleted in its destructor; null while there is no editor.
    TspSkinInplaceEdit* FInplaceEdit = nullptr;
    // The cell the editor belongs to, or -1 for none. MoveColumn and MoveRow shift it so that it
    // stays with its content.
    int FInplaceCol = -1, FInplaceRow = -1;
    bool FCanEditModify = true;

private:
    // One optional value per column or row. While Present is false V is empty and the default
    // holds for all; once it is true, V must have as many entries as the matching count, since the
    // setters index it after checking against that count only.
    struct TExtents {
        bool Present = false;
        // Pixels for widths and heights, 1 or 0 for tab stops.
        std::vector<int> V;
    };
    static void ResizeExtents(TExtents& A, int Index, int Amount, int Default);
    static void MoveExtent(TExtents& A, int FromIndex, int ToIndex);
    void UpdateExtents(TExtents& A, int NewCount, int Default);
    void ApplyCounts(int ColCount, int RowCount);
    // Calls GetColWidths or GetRowHeights, whichever CalcFixedInfo put into the axis, so loops
    // over cells need no test for the direction.
    int AxisExtent(const TGridAxisDrawInfo& Axis, int Index) const { return (this->*Axis.ExtentFunc)(Index); }
    int DefaultColExtent(int) const;
    int PageUpSize(bool Horz, TGridDrawInfo& DI);
    int MaxTop(bool Horz, TGridDrawInfo& DI);
    void SetBarRange(TspSkinScrollBar* Bar, int Max, int Small);
    void DetachBar(TspSkinScrollBar* Bar);
    void BarScroll(int Axis, int Code, int Pos) { ModifyScrollBar(Axis, Code, Pos, RightToLeft()); }
    void ScrollPixels(int ScrollCode, int Pos);
    // Being its own inverse, it serves both ways: with a client width of 200, 30 becomes 170 and
    // 170 becomes 30.
    int Mirror(int X) { return RightToLeft() ? ClientWidth() - X : X; }

    // Painting (SkinGridPaint.cpp).
    void PaintBackground();
    void DrawLines(const TGridDrawInfo& DI);
    void DrawLineArea(bool HorzFirst, bool HorzOn, bool VertOn, TColor OnColor, TColor OffColor,
                      const TRect& Area, int FirstCol, int FirstRow, const TGridDrawInfo& DI);
    void DrawCells(int ACol, int ARow, int StartX, int StartY, int StopX, int StopY, TColor AColor,
                   TGridDrawState BaseState, const TGridDrawInfo& DI);
    void DrawCellPicture(const TRect& Where, TGridDrawState State);
    void SetCellFont(bool Fixed, TColor FontColor);
    void PaintWallPaper(TCanvas* C);
    void SetParentImage(TBitmap* B);

    // Mouse helpers (SkinGridPaint.cpp).
    void DrawSizingLine(const TGridDrawInfo& DI);
    void DrawMove();
    void BeginMove(TGridState State, int Index, const TPoint& MousePt);
    void MoveAndScroll(int Mouse, int CellHit, TGridDrawInfo& DI, TGridAxisDrawInfo& Axis, int ScrollBar,
                       const TPoint& MousePt);
    void TimerTick();
    void KillGridTimer();
    void StartGridTimer();
    void FocusChanged(bool Got, win::HWND Other);
    void CursorFor(TMessage& Message);

    bool FTransparent = false;
    std::unique_ptr<TBitmap> FWallpaper;
    bool FWallpaperStretch = false;
    TspSkinScrollBar* FHScrollBar = nullptr;
    TspSkinScrollBar* FVScrollBar = nullptr;
    TColor FGridLineColor;
    int FColCount = kGridDefaultCount;
    int FRowCount = kGridDefaultCount;
    // Kept below the column count by SetFixedCols and ApplyCounts, so that a body column is left
    // for the current cell.
    int FFixedCols = 1;
    int FFixedRows = 1;
    // Answers for each column while FColWidths is absent and fills the new entries when that array
    // is created or grows.
    int FDefaultColWidth = kGridDefaultColWidth;
    int FDefaultRowHeight = kGridDefaultRowHeight;
    int FGridLineWidth = 1;
    TGridOptions FOptions = kDefaultGridOptions;
    TColor FFixedColor;
    TFormBorderStyle FBorderStyle = bsSingle;
    TExtents FColWidths, FRowHeights, FTabStops;

    TGridState FGridState = gsNormal;
    int FSizingIndex = 0, FSizingPos = 0, FSizingOfs = 0;
    int FMoveIndex = 0, FMovePos = 0;
    TPoint FHitTest{};
    int FColOffset = 0;
    // When false, DefineProperties registers neither list, so the sizes are neither written nor
    // read.
    bool FSaveCellExtents = true;
    bool FInScrollUpdate = false;
    bool FTimerOn = false;
    bool FMoveLineShown = false;
};
