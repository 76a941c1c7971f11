// The "LISTBOX" window class.
#include "platform/gui/NativeListBox.h"
#include "platform/gui/NativeWindowState.h"

#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ListItems.h"
#include "platform/gui/SelectionRule.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace win {
namespace {

using detail::ListItem;

// Text starts this far from a row's left edge.
constexpr int kTextMargin = 2;
// A typed character within this time continues the search text; a later one starts a new one.
constexpr std::uint32_t kTypeAheadMs = 1000;
// Tab stops when none are set, in dialog units (four to an average character).
constexpr int kDefaultTabStop = 32;
// Bounds a row's height from both sources: the owner's WM_MEASUREITEM answer is clamped to it, an
// LB_SETITEMHEIGHT above it is refused.
constexpr int kMaxItemHeight = 255;
// While a drag selection is held above or below the list, it scrolls a row at this interval.
constexpr UINT_PTR kDragScrollTimer = 1;
constexpr UINT kDragScrollMs = 50;

// The state and behaviour of one list window, made at WM_NCCREATE and taken out of the map at
// WM_NCDESTROY. Row positions are not stored but worked out from Top, HorzPos and the row heights,
// so a change to one of these needs UpdateScroll and InvalidateAll after it. Messages to the owner
// can change or destroy the list while a method is still running.
struct ListBox {
    HWND Wnd = nullptr;
    // The window that made a combo box's list: it hears the list's notifications even when the list
    // is a top-level window of its own.
    HWND Creator = nullptr;
    // Copied once at WM_NCCREATE; a later change of the window's style does not reach it.
    DWORD Style = 0;
    // The bars the window was created with. SetBars goes by these two flags, not by the window's
    // current style.
    bool HadVScroll = false;
    bool HadHScroll = false;
    UINT Id = 0;
    detail::ListItems Items;
    // The first row shown. With several columns it is the first row of the leftmost column, so
    // SetTop and WM_SIZE round it down to a multiple of RowsPerColumn.
    int Top = 0;
    int Cur = -1;    // the selection of a single-selection list
    int Caret = -1;  // the row with the focus rectangle
    int Anchor = -1; // where a Shift range starts
    // The height of every row, except in a variable list, where it is the height proposed to the
    // owner and the fallback for an invalid index.
    int ItemHeight = 0;
    // Zero until LB_SETCOLUMNWIDTH; ColWidth then gives one column as wide as the window.
    int ColumnWidth = 0;
    // The scrollable width in pixels. It comes from LB_SETHORIZONTALEXTENT alone and is not
    // measured from the texts.
    int HorzExtent = 0;
    int HorzPos = 0;
    std::vector<int> TabStops; // dialog units
    // Belongs to whoever sent WM_SETFONT and is not deleted here; null leaves the device context's
    // own font in use.
    HFONT Font = nullptr;
    // While false, invalidations and scroll bar updates are dropped, not queued; WM_SETREDRAW
    // makes up for them by updating and repainting everything when it turns drawing on.
    bool Redraw = true;
    bool Focused = false;
    // True from a press until its release or the loss of the capture. A combo box's list does not
    // set it, so MouseMove does nothing there.
    bool Tracking = false;
    // The text typed so far; Char empties it when the next key comes too late.
    std::string Search;
    std::uint32_t LastKey = 0;

    bool Multi() const { return (Style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool Extended() const { return (Style & LBS_EXTENDEDSEL) != 0; }
    bool Variable() const { return (Style & LBS_OWNERDRAWVARIABLE) != 0; }
    bool OwnerDraw() const { return (Style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    // An owner-drawn list without LBS_HASSTRINGS keeps just a number per row: the LParam of an
    // added row is then its data and not a pointer to text.
    bool HasStrings() const { return !OwnerDraw() || (Style & LBS_HASSTRINGS) != 0; }
    bool MultiColumn() const { return (Style & LBS_MULTICOLUMN) != 0; }
    bool NoData() const { return (Style & LBS_NODATA) != 0; }
    // A variable list has no single row height to round to, so it keeps the size it was given.
    bool IntegralHeight() const { return !(Style & LBS_NOINTEGRALHEIGHT) && !Variable(); }
    int Count() { return Items.Count(); }
    HWND Owner() { return (Style & LBS_COMBOBOX) ? Creator : GetParent(Wnd); }
    bool Valid(int I) { return I >= 0 && I < Count(); }
    // An invalid index gets ItemHeight, so the geometry methods can call this without a check of
    // their own.
    int RowHeight(int I) { return Variable() && Valid(I) ? Items.At(I).Height : ItemHeight; }

    RECT Client() {
        RECT R{};
        GetClientRect(Wnd, &R);
        return R;
    }
    int ClientHeight() { return std::max<int>(0, Client().bottom); }
    int ClientWidth() { return std::max<int>(0, Client().right); }
    // Rows in one column of a multi-column list (at least one).
    int RowsPerColumn() { return std::max(1, ClientHeight() / std::max(1, ItemHeight)); }
    // At least 1, because callers divide by it even when the window has no width yet.
    int ColWidth() { return ColumnWidth > 0 ? ColumnWidth : std::max(1, ClientWidth()); }

    // Rows fully visible from row From down.
    int FullRowsFrom(int From) {
        // A row cut off at the bottom does not count: a client height of 100 with rows of 16 gives
        // 6, and 4 pixels are left over.
        if (!Variable()) return std::max(0, ClientHeight() / std::max(1, ItemHeight));
        int H = ClientHeight(), N = 0, Y = 0;
        for (int I = From; I < Count(); ++I) {
            Y += RowHeight(I);
            // A row that ends exactly at the bottom edge still counts as fully visible.
            if (Y > H) break;
            ++N;
        }
        return N;
    }
    int PageRows() { return std::max(1, FullRowsFrom(Top)); }
    // The largest Top that leaves no needless gap after the last row. It depends on the count, the
    // row heights and the client size, so Top is clamped again after any of them changes.
    int MaxTop() {
        if (MultiColumn()) {
            int Rows = RowsPerColumn();
            // Rounds up to whole columns. 23 rows at 5 per column make 5 columns; with 3 of them
            // visible the largest Top is (5 - 3) * 5 = 10.
            int Cols = (Count() + Rows - 1) / Rows;
            int Visible = std::max(1, ClientWidth() / ColWidth());
            return std::max(0, Cols - Visible) * Rows;
        }
        // 20 rows of height 16 in a client height of 100 show 6 at a time, so the largest Top is
        // 14.
        if (!Variable()) return std::max(0, Count() - std::max(1, ClientHeight() / std::max(1, ItemHeight)));
        // The highest top that still fills the window down to the last row.
        int H = ClientHeight(), Y = 0, I = Count();
        while (I > 0 && Y + RowHeight(I - 1) <= H)
            Y += RowHeight(--I);
        // If the last row alone is higher than the window, the loop stops at Count(); the limit
        // makes that last row the top. An empty list gives 0.
        return std::min(I, std::max(0, Count() - 1));
    }

    // Gives the row's place relative to the current scroll position. Rows scrolled out get
    // coordinates outside the client area, so a rectangle taken before a change of Top is stale
    // after it.
    RECT ItemRect(int I) {
        RECT R{};
        if (MultiColumn()) {
            int Rows = RowsPerColumn();
            // With 5 rows per column and Top at 5, row 12 is in column 2 - 1 = 1 and is the third
            // row from the top.
            int Col = I / Rows - Top / Rows;
            R.left = Col * ColWidth();
            R.right = R.left + ColWidth();
            R.top = (I % Rows) * ItemHeight;
            R.bottom = R.top + ItemHeight;
            return R;
        }
        int Y = 0;
        if (!Variable()) {
            Y = (I - Top) * ItemHeight;
        } else if (I >= Top) {
            // Heights differ, so the distance from Top is summed row by row; the cost grows with
            // that distance.
            for (int K = Top; K < I; ++K)
                Y += RowHeight(K);
        } else {
            for (int K = I; K < Top; ++K)
                Y -= RowHeight(K);
        }
        // A row is as wide as the window or the extent, whichever is more, so its background still
        // reaches the right edge when scrolled. Client width 100, extent 250 and HorzPos 40 give
        // -40 to 210.
        R.left = -HorzPos;
        R.right = std::max(ClientWidth(), HorzExtent) - HorzPos;
        R.top = Y;
        R.bottom = Y + RowHeight(I);
        return R;
    }

    // The row at a client point; Outside tells whether the point is on no row (the nearest row is
    // returned then).
    int ItemFromPoint(POINT P, bool& Outside) {
        // Set first so that the early return for an empty list and the branch for a point above
        // the list both report it.
        Outside = true;
        if (Count() == 0) return 0;
        int I;
        if (MultiColumn()) {
            int Rows = RowsPerColumn();
            int Col = P.x < 0 ? 0 : P.x / ColWidth();
            // The strip below the last whole row maps to the last row of its column; Outside is
            // still set for it, as P.y is then at least Rows * ItemHeight.
            int Row = std::clamp(P.y < 0 ? 0 : P.y / std::max(1, ItemHeight), 0, Rows - 1);
            I = Top + Col * Rows + Row;
            Outside = P.y < 0 || P.y >= Rows * ItemHeight || P.x < 0 || P.x >= ClientWidth();
        } else if (P.y < 0) {
            // The nearest row above the window is the one just before Top, which is scrolled out
            // of view.
            I = Top > 0 ? Top - 1 : 0;
        } else {
            int Y = 0;
            I = Top;
            while (I < Count() && Y + RowHeight(I) <= P.y)
                Y += RowHeight(I++);
            Outside = I >= Count() || P.x < 0 || P.x >= ClientWidth() || P.y >= ClientHeight();
        }
        // Reached below the last row or on an empty cell of the last column; the last row is the
        // nearest one then.
        if (I >= Count()) {
            Outside = true;
            I = Count() - 1;
        }
        return I;
    }

    // A plain list notifies only with LBS_NOTIFY, a combo box's list regardless of it. The handler
    // may destroy the list, so a caller must test the window before it uses the state again.
    void Notify(WORD Code) {
        if (!(Style & LBS_NOTIFY) && !(Style & LBS_COMBOBOX)) return;
        if (HWND Parent = Owner())
            SendMessage(Parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(Id), Code),
                        reinterpret_cast<LPARAM>(Wnd));
    }

    void InvalidateAll() {
        if (Redraw) InvalidateRect(Wnd, nullptr, TRUE);
    }
    // Uses the row's present position, so it has to run while Top still matches what is to be
    // repainted. An index of -1, as in an empty Cur or Caret, is ignored.
    void InvalidateItem(int I) {
        if (!Redraw || !Valid(I)) return;
        RECT R = ItemRect(I);
        InvalidateRect(Wnd, &R, TRUE);
    }

    // The bars are drawn with the next paint, not at once: a long run of changes (filling the list)
    // then draws them once.
    void UpdateScroll() {
        if (!Redraw) return;
        SetBars();
        // Without a bar on the window there is no frame to redraw, so the call is spared.
        if (GetWindowLong(Wnd, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL))
            RedrawWindow(Wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE);
    }
    // Passes the state to the system's bars without drawing them, which is why SetScrollInfo gets
    // FALSE; UpdateScroll asks for the frame's repaint.
    void SetBars() {
        SCROLLINFO Si;
        Si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
        if (MultiColumn()) {
            if (!HadHScroll) return;
            int Rows = RowsPerColumn();
            Si.nMin = 0;
            // The unit is a column, and nMax is the last column's index. 23 rows at 5 per column
            // give 4; with a page of 3 the bar stops at 4 - 3 + 1 = 2, which matches MaxTop's row
            // 10.
            Si.nMax = Count() > 0 ? (Count() - 1) / Rows : 0;
            Si.nPage = static_cast<UINT>(std::max(1, ClientWidth() / ColWidth()));
            Si.nPos = Top / Rows;
            SetScrollInfo(Wnd, SB_HORZ, &Si, FALSE);
            return;
        }
        if (HadVScroll) {
            Si.nMin = 0;
            // nMax is the last row, inclusive. For 20 rows and a page of 6 the bar's last position
            // is 19 - 6 + 1 = 14, the same as MaxTop.
            Si.nMax = std::max(0, Count() - 1);
            Si.nPage = static_cast<UINT>(std::max(1, FullRowsFrom(Top)));
            Si.nPos = Top;
            SetScrollInfo(Wnd, SB_VERT, &Si, FALSE);
        }
        if (HadHScroll) {
            Si.nMin = 0;
            // An extent of 250 in a width of 100 lets the bar reach 249 - 100 + 1 = 150, the same
            // limit that SetHorzPos clamps to.
            Si.nMax = std::max(0, HorzExtent - 1);
            Si.nPage = static_cast<UINT>(std::max(1, ClientWidth()));
            Si.nPos = HorzPos;
            SetScrollInfo(Wnd, SB_HORZ, &Si, FALSE);
        }
    }

    // Takes any number, so callers can pass Top - 1 or Count() without a check. If nothing changes
    // after clamping, nothing is repainted.
    void SetTop(int NewTop) {
        NewTop = std::clamp(NewTop, 0, MaxTop());
        // Rounds down to the start of a column; otherwise the rows would no longer line up with
        // the cells that ItemRect computes.
        if (MultiColumn()) NewTop -= NewTop % RowsPerColumn();
        if (NewTop == Top) return;
        Top = NewTop;
        InvalidateAll();
        UpdateScroll();
    }
    void SetHorzPos(int Pos) {
        Pos = std::clamp(Pos, 0, std::max(0, HorzExtent - ClientWidth()));
        if (Pos == HorzPos) return;
        HorzPos = Pos;
        InvalidateAll();
        UpdateScroll();
    }

    // Scrolls row I into view: fully, or (Partial) enough that some of it shows.
    void ScrollIntoView(int I, bool Partial = false) {
        if (!Valid(I)) return;
        if (MultiColumn()) {
            int Rows = RowsPerColumn();
            int Visible = std::max(1, ClientWidth() / ColWidth());
            // Moves by the fewest columns needed. With 3 columns visible from column 1, a row in
            // column 5 makes 5 - 3 + 1 = 3 the leftmost one, so columns 3 to 5 show.
            int Col = I / Rows, TopCol = Top / Rows;
            if (Col < TopCol)
                SetTop(Col * Rows);
            else if (Col >= TopCol + Visible)
                SetTop((Col - Visible + 1) * Rows);
            return;
        }
        if (I < Top) return SetTop(I);
        int Rows = FullRowsFrom(Top);
        // Partial also accepts the row right after the fully visible ones, provided that its top
        // edge is inside the window.
        if (I < Top + Rows || (Partial && I == Top + Rows && ItemRect(I).top < ClientHeight())) return;
        if (!Variable()) return SetTop(I - std::max(1, Rows) + 1);
        // The lowest top from which row I still fits.
        int T = I, Y = RowHeight(I);
        while (T > 0 && Y + RowHeight(T - 1) <= ClientHeight())
            Y += RowHeight(--T);
        SetTop(T);
    }

    // A single-selection list answers from Cur and the others from the flag in each item, so code
    // that works for both must ask here.
    bool IsSelected(int I) { return Multi() ? Valid(I) && Items.At(I).Selected : (I == Cur && I >= 0); }
    void SetSelected(int I, bool On) {
        if (!Valid(I) || Items.At(I).Selected == On) return;
        Items.At(I).Selected = On;
        InvalidateItem(I);
    }
    // The focus rectangle is drawn only while the list has the focus, so without it there is
    // nothing to repaint.
    void SetCaret(int I) {
        if (I == Caret) return;
        int Old = Caret;
        Caret = I;
        if (Focused) {
            InvalidateItem(Old);
            InvalidateItem(I);
        }
    }
    // Index -1 clears the selection. Sends no notification; the input handlers do that themselves,
    // and the messages that set the selection stay silent.
    void SelectSingle(int I) {
        if (I == Cur) return;
        int Old = Cur;
        Cur = I;
        InvalidateItem(Old);
        InvalidateItem(I);
    }
    // Extended selection: only the rows from a to b (either order) selected.
    void SelectOnlyRange(int A, int B) {
        if (A > B) std::swap(A, B);
        for (int K = 0; K < Count(); ++K)
            SetSelected(K, K >= A && K <= B);
    }
    std::string Text(int I) { return Valid(I) ? Items.At(I).Text : std::string(); }

    void MeasureItem(int I) {
        MEASUREITEMSTRUCT Mi;
        Mi.CtlType = ODT_LISTBOX;
        Mi.CtlID = Id;
        Mi.itemID = static_cast<UINT>(I);
        // Filled in before the question, so an owner that does not answer leaves the usual row
        // height in place.
        Mi.itemHeight = static_cast<UINT>(ItemHeight);
        Mi.itemData = Items.At(I).Data;
        if (HWND Parent = Owner()) SendMessage(Parent, WM_MEASUREITEM, Id, reinterpret_cast<LPARAM>(&Mi));
        Items.At(I).Height = std::clamp(static_cast<int>(Mi.itemHeight), 1, kMaxItemHeight);
    }

    void SendDeleteItem(int I) {
        ListItem& It = Items.At(I);
        // An ordinary list reports only rows that carry data, an owner-drawn one every row, and a
        // list with LBS_NODATA none.
        if (NoData() || (It.Data == 0 && !OwnerDraw())) return;
        DELETEITEMSTRUCT Di;
        Di.CtlType = ODT_LISTBOX;
        Di.CtlID = Id;
        Di.itemID = static_cast<UINT>(I);
        Di.hwndItem = Wnd;
        Di.itemData = It.Data;
        if (HWND Parent = Owner()) SendMessage(Parent, WM_DELETEITEM, Id, reinterpret_cast<LPARAM>(&Di));
    }

    // Adds a row and keeps Cur, Caret and Anchor on the rows they meant before. Returns the index
    // the row got.
    LRESULT InsertAt(int I, LPARAM LParam) {
        ListItem It;
        if (HasStrings())
            It.Text = LParam ? reinterpret_cast<const char*>(LParam) : "";
        else
            It.Data = static_cast<ULONG_PTR>(LParam);
        // An index out of range appends, which is how LB_INSERTSTRING with -1 adds at the end.
        if (I < 0 || I > Count()) I = Count();
        Items.Insert(I, std::move(It));
        if (Cur >= I) ++Cur;
        if (Caret >= I) ++Caret;
        if (Anchor >= I) ++Anchor;
        if (Caret < 0 && Multi()) Caret = 0;
        // Must follow the insertion, because MeasureItem reads the new row's data and stores the
        // height in it.
        if (Variable()) MeasureItem(I);
        InvalidateAll();
        UpdateScroll();
        return I;
    }

    LRESULT Delete(int I) {
        if (!Valid(I)) return LB_ERR;
        // Copied because the members cannot be read any more if the owner destroys the window
        // during the message.
        HWND Self = Wnd;
        // Sent while the row is still in the list, so that the owner can free what the row's data
        // refers to.
        SendDeleteItem(I);
        // The owner may have changed the list meanwhile, or destroyed it (and this state with it).
        if (!IsWindow(Self) || !Valid(I)) return LB_ERR;
        Items.Erase(I);
        // Deleting row 3 turns an index of 3 into -1 and one of 5 into 4.
        auto Shift = [I](int& V) {
            if (V == I)
                V = -1;
            else if (V > I)
                --V;
        };
        Shift(Cur);
        Shift(Anchor);
        // The caret keeps its number and so lands on the row that followed, unless the last row
        // went. Deleting row 4 of 5 moves a caret on 4 to 3; deleting the only row makes it -1.
        if (Caret > I || Caret >= Count()) --Caret;
        // Comes after the removal, because MaxTop counts the rows that are left.
        Top = std::clamp(Top, 0, MaxTop());
        InvalidateAll();
        UpdateScroll();
        return Count();
    }

    // A list without data: rows are added or taken away at the end.
    void SetCount(int N) {
        while (Count() > N)
            Items.Erase(Count() - 1);
        while (Count() < N)
            Items.Insert(Count(), ListItem{});
        // A count of 0 turns valid indices into -1, the value for none.
        auto Clip = [N](int& V) {
            if (V >= N) V = N - 1;
        };
        Clip(Cur);
        Clip(Caret);
        Clip(Anchor);
        Top = std::clamp(Top, 0, MaxTop());
        InvalidateAll();
        UpdateScroll();
    }

    // A list of whole rows loses the part of a row at its bottom; one lower than a row stays.
    void CutToWholeRows() {
        // Keeps the frame and takes only the surplus off the window: a client height of 100 with
        // rows of 16 loses 4 pixels.
        const int H = ClientHeight();
        if (!IntegralHeight() || ItemHeight <= 0 || H <= ItemHeight || H % ItemHeight == 0) return;
        RECT W{};
        GetWindowRect(Wnd, &W);
        // The resize brings WM_SIZE, whose handler calls this method again; the height is a
        // multiple of the row height by then, so the second call returns at once.
        SetWindowPos(Wnd, nullptr, 0, 0, W.right - W.left, W.bottom - W.top - H % ItemHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Reports every row before the items are cleared, so each message can still carry its row's
    // data. Stops at once if the owner destroys the window on the way.
    void Reset() {
        HWND Self = Wnd;
        for (int I = 0; I < Count(); ++I) {
            SendDeleteItem(I);
            if (!IsWindow(Self)) return;
        }
        Items.Clear();
        Cur = Caret = Anchor = -1;
        Top = HorzPos = 0;
        InvalidateAll();
        UpdateScroll();
    }

    // The next row, from Start + 1 round to Start, whose text starts with (Exact: is) Text.
    int Find(int Start, const char* Text, bool Exact) {
        int N = Count();
        if (N == 0) return LB_ERR;
        // Any start outside the list, including -1, begins the search at row 0.
        if (Start < 0 || Start >= N) Start = -1;
        std::string_view Want = Text ? Text : "";
        for (int K = 1; K <= N; ++K) {
            // Wraps round and tries Start itself last: 5 rows and a start of 3 give the order 4,
            // 0, 1, 2, 3.
            int I = (Start + K) % N;
            if (!HasStrings()) {
                // Without strings the argument is not text but a data value, compared with each
                // row's data.
                if (Items.At(I).Data == reinterpret_cast<ULONG_PTR>(Text)) return I;
                continue;
            }
            const std::string& T = Items.At(I).Text;
            if (Exact
                    ? SameText(T, Want)
                    : (T.size() >= Want.size() && SameText(std::string_view(T).substr(0, Want.size()), Want)))
                return I;
        }
        return LB_ERR;
    }

    int AveCharWidth(HDC DC) {
        TEXTMETRIC Tm;
        GetTextMetrics(DC, &Tm);
        return std::max<int>(1, Tm.tmAveCharWidth);
    }
    // Takes the row height from the font. Owner-drawn lists return early, since their heights come
    // from the owner or LB_SETITEMHEIGHT.
    void FontHeightChanged() {
        if (Style & LBS_OWNERDRAWFIXED || Variable()) return;
        HDC DC = GetDC(Wnd);
        HGDIOBJ Old = Font ? SelectObject(DC, ToObject(Font)) : nullptr;
        TEXTMETRIC Tm;
        GetTextMetrics(DC, &Tm);
        // The font has to be out of the device context before that is released.
        if (Old) SelectObject(DC, Old);
        ReleaseDC(Wnd, DC);
        ItemHeight = std::max<int>(1, Tm.tmHeight);
    }

    // ---- painting
    void DrawRow(HDC DC, int I, HBRUSH Background, COLORREF TextColor) {
        // Draws the whole row, background included. It relies on Paint having set the font and the
        // transparent background mode on DC.
        RECT R = ItemRect(I);
        bool Sel = IsSelected(I);
        bool Enabled = IsWindowEnabled(Wnd);
        if (OwnerDraw()) {
            DRAWITEMSTRUCT Di;
            Di.CtlType = ODT_LISTBOX;
            Di.CtlID = Id;
            Di.itemID = static_cast<UINT>(I);
            Di.itemAction = ODA_DRAWENTIRE;
            Di.itemState = (Sel ? ODS_SELECTED : 0) | (Focused && I == Caret ? ODS_FOCUS : 0) |
                           (Enabled ? 0 : ODS_DISABLED);
            Di.hwndItem = Wnd;
            Di.hDC = DC;
            Di.rcItem = R;
            Di.itemData = Items.At(I).Data;
            // Saving and restoring keeps the owner's colours, font and clipping from leaking into
            // the next row, and the clip keeps its drawing inside this one.
            int Saved = SaveDC(DC);
            IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
            if (HWND Parent = Owner()) SendMessage(Parent, WM_DRAWITEM, Id, reinterpret_cast<LPARAM>(&Di));
            RestoreDC(DC, Saved);
            return;
        }
        // A disabled list does not highlight its selection; the row gets the normal background and
        // grey text.
        if (Sel && Enabled) {
            FillRect(DC, &R, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(DC, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            FillRect(DC, &R, Background);
            SetTextColor(DC, Enabled ? TextColor : GetSysColor(COLOR_GRAYTEXT));
        }
        const std::string& T = Items.At(I).Text;
        if (Style & LBS_USETABSTOPS) {
            // Stops are in quarters of the average character width: the default of 32 at an
            // average of 7 pixels is 32 * 7 / 4 = 56 pixels.
            int Avg = AveCharWidth(DC);
            std::vector<int> Px;
            for (int S : TabStops)
                Px.push_back(S * Avg / 4);
            if (Px.empty()) Px.push_back(kDefaultTabStop * Avg / 4);
            TabbedTextOut(DC, R.left + kTextMargin, R.top, T.c_str(), static_cast<int>(T.size()),
                          static_cast<int>(Px.size()), Px.data(), R.left + kTextMargin);
        } else {
            // A right-to-left list puts its items' text at the right, read right to left.
            const DWORD Ex = static_cast<DWORD>(GetWindowLong(Wnd, GWL_EXSTYLE));
            const UINT Reading = (Ex & WS_EX_RTLREADING) ? ETO_RTLREADING : 0;
            int X = R.left + kTextMargin;
            // The text's width is measured to find its left end, so that it finishes kTextMargin
            // before the row's right edge.
            if (Ex & WS_EX_RIGHT) {
                SIZE Sz{};
                GetTextExtentPoint32(DC, T.c_str(), static_cast<int>(T.size()), &Sz);
                X = R.right - kTextMargin - Sz.cx;
            }
            ExtTextOut(DC, X, R.top, ETO_CLIPPED | Reading, &R, T.c_str(), static_cast<UINT>(T.size()),
                       nullptr);
        }
        // DrawFocusRect inverts pixels, so it comes after the background and text; drawing it a
        // second time would remove it.
        if (Focused && I == Caret) DrawFocusRect(DC, &R);
    }

    // Has to cover the whole client area, because WM_ERASEBKGND erases nothing: first the rows
    // from Top on, then whatever they leave free.
    void Paint(HDC DC) {
        RECT C = Client();
        HGDIOBJ OldFont = Font ? SelectObject(DC, ToObject(Font)) : nullptr;
        SetBkMode(DC, TRANSPARENT);
        // Set before the owner is asked and read back afterwards, because the owner may answer
        // WM_CTLCOLORLISTBOX by changing the colour on DC.
        SetTextColor(DC, GetSysColor(COLOR_WINDOWTEXT));
        auto Brush = reinterpret_cast<HBRUSH>(SendMessage(
            Owner(), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(Wnd)));
        if (!Brush) Brush = GetSysColorBrush(COLOR_WINDOW);
        COLORREF TextColor = GetTextColor(DC);
        // Repeated because the owner's handler may have changed the mode.
        SetBkMode(DC, TRANSPARENT);
        // One past the last row drawn; equal to Top when none was, and the free area is then the
        // whole client area.
        int Last = Top;
        for (int I = Top; I < Count(); ++I) {
            RECT R = ItemRect(I);
            if (MultiColumn() ? R.left >= C.right : R.top >= C.bottom) break;
            DrawRow(DC, I, Brush, TextColor);
            Last = I + 1;
        }
        // What the rows leave: below the last row, or the columns after the last one.
        if (MultiColumn()) {
            int Rows = RowsPerColumn();
            // Fills the empty cells under the last row of a part-filled column. With 5 rows per
            // column and Last at 13, cells 13 and 14 are filled and 15 ends the loop.
            for (int I = Last; Count() > 0 && I % Rows != 0; ++I) {
                RECT R = ItemRect(I);
                FillRect(DC, &R, Brush);
            }
            RECT Rest = C;
            // The first row of the last drawn column gives the right edge where the free area
            // begins.
            if (Last > Top) Rest.left = ItemRect(((Last - 1) / Rows) * Rows).right;
            RECT Below = C;
            // The strip too low for another row, across all columns.
            Below.top = Rows * ItemHeight;
            if (Rest.left < Rest.right) FillRect(DC, &Rest, Brush);
            if (Below.top < Below.bottom) FillRect(DC, &Below, Brush);
        } else {
            RECT Rest = C;
            if (Last > Top) Rest.top = ItemRect(Last - 1).bottom;
            if (Rest.top < Rest.bottom) FillRect(DC, &Rest, Brush);
        }
        // With no row to carry it, the focus shows as a rectangle where the first row would be.
        if (Focused && Count() == 0 && !OwnerDraw()) {
            RECT R{0, 0, C.right, ItemHeight};
            DrawFocusRect(DC, &R);
        }
        if (OldFont) SelectObject(DC, OldFont);
    }

    // ---- input
    detail::SelectionKind SelectionKind() const {
        if (!Multi()) return detail::SelectionKind::Single;
        return Extended() ? detail::SelectionKind::Extended : detail::SelectionKind::Toggle;
    }

    // The list's rows as the shared selection rule sees them.
    struct RuleRows final : detail::SelectionRows {
        // Refers to the list without owning it; UserSelect makes the adapter on its stack for a
        // single step.
        ListBox& B;
        explicit RuleRows(ListBox& Box) : B(Box) {}
        int RowCount() const override { return B.Count(); }
        bool RowSelected(int I) const override { return B.IsSelected(I); }
        // A single-selection list clears only the row that is selected now, so switching row 2 off
        // after row 5 was switched on leaves 5 selected.
        void SelectRow(int I, bool On) override {
            if (B.Multi())
                B.SetSelected(I, On);
            else if (On)
                B.SelectSingle(I);
            else if (B.Cur == I)
                B.SelectSingle(-1);
        }
    };

    // A gesture on row I, as the rule every list shares says; false when the selection stayed.
    bool UserSelect(int I, detail::SelectionGesture Gesture, bool Shift, bool Ctrl) {
        // The common path of mouse, keys and typed search. It hands the old anchor to the rule,
        // stores the new one, applies the step, then moves the caret and scrolls. It sends no
        // notification itself: its result tells the caller whether one is due.
        if (!Valid(I) || (Style & LBS_NOSEL)) return false;
        const detail::SelectionStep Step = detail::StepFor(SelectionKind(), Anchor, I, Gesture, Shift, Ctrl);
        Anchor = Step.Anchor;
        RuleRows R(*this);
        detail::ApplyStep(R, Step);
        SetCaret(I);
        ScrollIntoView(I);
        return Step.Action != detail::SelectionAction::Keep;
    }

    // Takes the focus first, then the capture, and only then selects. A combo box's list takes
    // neither focus nor capture.
    void MouseDown(POINT P, WPARAM Keys, bool Double) {
        HWND Self = Wnd;
        if (GetFocus() != Self && !(Style & LBS_COMBOBOX)) {
            SetFocus(Self);
            if (!IsWindow(Self)) return; // a focus handler destroyed the list
        }
        bool Outside;
        int I = ItemFromPoint(P, Outside);
        if (!(Style & LBS_COMBOBOX)) {
            // The capture brings moves and the release here even outside the window. It is taken
            // for a press beside the rows too, so a drag can start there.
            SetCapture(Wnd);
            Tracking = true;
        }
        if (Outside || !Valid(I)) return;
        UserSelect(I, detail::SelectionGesture::Click, (Keys & MK_SHIFT) != 0, (Keys & MK_CONTROL) != 0);
        // Sent for every press on a row, even if the selection stayed as it was, unlike for keys
        // and drags.
        Notify(LBN_SELCHANGE);
        if (Double && IsWindow(Self)) Notify(LBN_DBLCLK);
    }

    void MouseMove(POINT P, WPARAM Keys) {
        if (!Tracking || !(Keys & MK_LBUTTON)) return;
        // In a list where each click toggles a row, dragging does not select.
        if (Multi() && !Extended()) return;
        // A pointer held still outside sends no more moves, so the timer goes on calling DragTo
        // until the pointer is back or the drag ends.
        if (!MultiColumn() && (P.y < 0 || P.y >= ClientHeight()))
            SetTimer(Wnd, kDragScrollTimer, kDragScrollMs, nullptr);
        else
            KillTimer(Wnd, kDragScrollTimer);
        DragTo(P);
    }

    // The drag selection follows the pointer; past the top or bottom it scrolls one row and takes
    // the row that came into view.
    void DragTo(POINT P) {
        int I;
        if (!MultiColumn() && P.y < 0) {
            // SetTop clamps, so at the start of the list Top stays 0 and row 0 is taken.
            SetTop(Top - 1);
            I = Top;
        } else if (!MultiColumn() && P.y >= ClientHeight()) {
            SetTop(Top + 1);
            // The last fully visible row after the scroll: Top 3 with 6 full rows gives row 8.
            I = std::min(Count() - 1, Top + std::max(1, FullRowsFrom(Top)) - 1);
        } else {
            bool Outside;
            I = ItemFromPoint(P, Outside);
        }
        // Moves within the caret's row are ignored, which avoids repeating the selection and its
        // notification for each pixel.
        if (!Valid(I) || I == Caret) return;
        // A drag takes the range from where the press was, as Shift with a key does.
        if (UserSelect(I, detail::SelectionGesture::Move, Extended(), false)) Notify(LBN_SELCHANGE);
    }

    void MouseUp() {
        KillTimer(Wnd, kDragScrollTimer);
        if (!Tracking) return;
        // Cleared before the release, since ReleaseCapture sends WM_CAPTURECHANGED back to this
        // window.
        Tracking = false;
        if (GetCapture() == Wnd) ReleaseCapture();
    }

    // Works out a target row from the key, clamps it to the list and passes it to UserSelect as a
    // move.
    void KeyDown(WPARAM Key) {
        if (Count() == 0) return;
        bool Shift = GetKeyState(VK_SHIFT) < 0, Ctrl = GetKeyState(VK_CONTROL) < 0;
        int From = Multi() ? Caret : Cur;
        // A single-selection list with nothing selected goes on from the row with the caret, if
        // there is one.
        if (From < 0) From = Multi() ? Caret : (Caret >= 0 ? Caret : -1);
        int Rows = MultiColumn() ? RowsPerColumn() : 0;
        // A page keeps one row of the old view: 6 full rows move by 5. The minimum of 1 keeps the
        // key working in a very low window.
        int Page = std::max(1, PageRows() - 1);
        // With several columns a page is all the visible columns, and the left and right keys move
        // by one column's rows.
        if (MultiColumn()) Page = Rows * std::max(1, ClientWidth() / ColWidth());
        int To;
        switch (Key) {
        case VK_UP:
            To = From - 1;
            break;
        case VK_DOWN:
            To = From + 1;
            break;
        case VK_LEFT:
            To = MultiColumn() ? From - Rows : From - 1;
            break;
        case VK_RIGHT:
            To = MultiColumn() ? From + Rows : From + 1;
            break;
        case VK_PRIOR:
            To = From - Page;
            break;
        case VK_NEXT:
            To = From + Page;
            break;
        case VK_HOME:
            To = 0;
            break;
        case VK_END:
            To = Count() - 1;
            break;
        case VK_SPACE:
            // A single-selection list leaves its selected row to the typed search.
            if (!Valid(Caret) || (!Multi() && Caret == Cur)) return;
            if (UserSelect(Caret, detail::SelectionGesture::Space, Shift, Ctrl)) Notify(LBN_SELCHANGE);
            return;
        default:
            return;
        }
        // With neither a selection nor a caret the move goes to the first row.
        if (From < 0) To = 0;
        To = std::clamp(To, 0, Count() - 1);
        // The selected row stays selected, so it is only brought into view and no notification
        // goes out.
        if (!Multi() && To == Cur) return ScrollIntoView(To);
        if (UserSelect(To, detail::SelectionGesture::Move, Shift, Ctrl)) Notify(LBN_SELCHANGE);
    }

    void Char(WPARAM Ch) {
        if (Ch < ' ' || !HasStrings() || Count() == 0) return;
        // In these lists KeyDown has already used the space bar to change the selection.
        if (Ch == ' ' && Multi()) return;
        std::uint32_t Now = GetTickCount();
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // is 0x200, or 512 ms, so the search text continues.
        if (Now - LastKey >= kTypeAheadMs) Search.clear();
        LastKey = Now;
        Search.push_back(static_cast<char>(Ch));
        // From row 4, a single letter is looked for from row 5 on, while a longer text starts at
        // row 4 again, so typing on does not leave a row that still matches.
        int From = Multi() ? Caret : Cur;
        // One letter steps to the next row with it; a longer text may stay on the current row.
        int I = Find(Search.size() == 1 ? From : From - 1, Search.c_str(), false);
        if (I == LB_ERR) return;
        if (UserSelect(I, detail::SelectionGesture::Move, false, false)) Notify(LBN_SELCHANGE);
    }

    void Scroll(WORD Code, int Thumb, bool Horizontal) {
        // Several columns scroll by whole columns whichever bar sent the code; the vertical codes
        // have the same values as the horizontal ones.
        if (MultiColumn()) {
            int Rows = RowsPerColumn();
            int Visible = std::max(1, ClientWidth() / ColWidth());
            int Col = Top / Rows;
            switch (Code) {
            case SB_LINELEFT:
                Col -= 1;
                break;
            case SB_LINERIGHT:
                Col += 1;
                break;
            case SB_PAGELEFT:
                Col -= Visible;
                break;
            case SB_PAGERIGHT:
                Col += Visible;
                break;
            case SB_THUMBPOSITION:
            case SB_THUMBTRACK:
                Col = Thumb;
                break;
            case SB_LEFT:
                Col = 0;
                break;
            case SB_RIGHT:
                // Far past the last column on purpose; SetTop clamps it to the last full view.
                Col = Count();
                break;
            default:
                return;
            }
            return SetTop(std::max(0, Col) * Rows);
        }
        if (Horizontal) {
            // One step sideways is half a row's height, an approximation that needs no font
            // measuring.
            int Avg = std::max(1, ItemHeight / 2);
            switch (Code) {
            case SB_LINELEFT:
                return SetHorzPos(HorzPos - Avg);
            case SB_LINERIGHT:
                return SetHorzPos(HorzPos + Avg);
            case SB_PAGELEFT:
                return SetHorzPos(HorzPos - ClientWidth());
            case SB_PAGERIGHT:
                return SetHorzPos(HorzPos + ClientWidth());
            case SB_THUMBPOSITION:
            case SB_THUMBTRACK:
                return SetHorzPos(Thumb);
            case SB_LEFT:
                return SetHorzPos(0);
            case SB_RIGHT:
                return SetHorzPos(HorzExtent);
            default:
                return;
            }
        }
        switch (Code) {
        case SB_LINEUP:
            return SetTop(Top - 1);
        case SB_LINEDOWN:
            return SetTop(Top + 1);
        case SB_PAGEUP:
            return SetTop(Top - std::max(1, PageRows() - 1));
        case SB_PAGEDOWN:
            return SetTop(Top + std::max(1, PageRows() - 1));
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            return SetTop(Thumb);
        case SB_TOP:
            return SetTop(0);
        case SB_BOTTOM:
            // Past the end, so SetTop clamps it to MaxTop.
            return SetTop(Count());
        default:
            return;
        }
    }
};

// The map from window handle to state that all windows of this class share; each entry owns its
// ListBox.
auto& Boxes() {
    return WindowStates<ListBox>();
}

ListBox* Find(HWND Wnd) {
    return FindWindowState<ListBox>(Wnd);
}

// Makes the state at WM_NCCREATE, then turns messages into calls on it. The LB_ messages that
// change the list send no LBN_ notifications; those come from user input and focus changes.
LRESULT ListBoxProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_NCCREATE) {
        auto* Cs = reinterpret_cast<CREATESTRUCT*>(LParam);
        auto Box = std::make_unique<ListBox>();
        Box->Wnd = Wnd;
        Box->Creator = Cs->hwndParent;
        Box->Style = static_cast<DWORD>(Cs->style);
        Box->HadVScroll = (Cs->style & WS_VSCROLL) != 0;
        Box->HadHScroll = (Cs->style & WS_HSCROLL) != 0;
        // For a child window the menu field of the creation data holds the control's id.
        Box->Id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(Cs->hMenu));
        Box->Redraw = !(Cs->style & LBS_NOREDRAW);
        Boxes()[Wnd] = std::move(Box);
        return DefWindowProc(Wnd, Msg, WParam, LParam);
    }
    // There is no state before WM_NCCREATE or after WM_NCDESTROY, yet messages can arrive then;
    // they get the default handling.
    ListBox* B = Find(Wnd);
    if (!B) return DefWindowProc(Wnd, Msg, WParam, LParam);
    switch (Msg) {
    case WM_CREATE:
        // Several columns scroll sideways only.
        if (B->MultiColumn() && B->HadVScroll) ShowScrollBar(Wnd, SB_VERT, FALSE);
        // The starting height for owner-drawn lists, which FontHeightChanged leaves alone; the
        // others get their font's height in the next line.
        B->ItemHeight = 16;
        B->FontHeightChanged();
        if (B->Style & (LBS_OWNERDRAWFIXED)) {
            // A fixed owner-drawn list asks its owner once for the height of all rows.
            MEASUREITEMSTRUCT Mi;
            Mi.CtlType = ODT_LISTBOX;
            Mi.CtlID = B->Id;
            Mi.itemHeight = static_cast<UINT>(B->ItemHeight);
            if (HWND Parent = B->Owner())
                SendMessage(Parent, WM_MEASUREITEM, B->Id, reinterpret_cast<LPARAM>(&Mi));
            B->ItemHeight = std::clamp(static_cast<int>(Mi.itemHeight), 1, kMaxItemHeight);
        }
        // Both calls need the final row height, so they follow the owner's answer.
        B->UpdateScroll();
        B->CutToWholeRows();
        return 0;
    case WM_DESTROY:
        // The rows are reported here because the state is still in the map and the window handle
        // is still valid.
        for (int I = 0; I < B->Count(); ++I)
            B->SendDeleteItem(I);
        return 0;
    case WM_NCDESTROY: {
        // Taking the entry out of the map means that messages sent from here on find no state,
        // while Node keeps the object alive until the return.
        auto Node = Boxes().extract(Wnd); // freed once the handler returns
        return DefWindowProc(Wnd, Msg, WParam, LParam);
    }
    case WM_GETDLGCODE:
        // Tells a dialog to leave the arrow keys and typed characters to the list instead of using
        // them itself.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        B->Font = reinterpret_cast<HFONT>(WParam);
        B->FontHeightChanged();
        // Another row height changes how many rows fit and with it the largest Top.
        B->Top = std::clamp(B->Top, 0, B->MaxTop());
        B->UpdateScroll();
        if (LParam) B->InvalidateAll();
        B->CutToWholeRows();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(B->Font);
    case WM_SETREDRAW:
        B->Redraw = WParam != 0;
        if (B->Redraw) {
            B->UpdateScroll();
            B->InvalidateAll();
        }
        return 0;
    case WM_SIZE:
        B->Top = std::clamp(B->Top, 0, B->MaxTop());
        // A new height changes the rows per column, so the old Top may lie in the middle of a
        // column.
        if (B->MultiColumn()) B->Top -= B->Top % B->RowsPerColumn();
        B->UpdateScroll();
        B->InvalidateAll();
        B->CutToWholeRows();
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting fills every pixel
    case WM_PAINT:
        PaintIntoDC(Wnd, WParam, [B](HDC DC) { B->Paint(DC); });
        return 0;
    case WM_SETFOCUS:
        B->Focused = true;
        // The first focus gives the list a caret: row 0 if several rows can be selected, otherwise
        // the selected row or row 0.
        if (B->Caret < 0 && B->Count() > 0) B->Caret = B->Multi() ? 0 : std::max(0, B->Cur);
        B->InvalidateItem(B->Caret);
        // The rectangle of an empty list belongs to no row, so InvalidateItem cannot reach it.
        if (B->Count() == 0) B->InvalidateAll();
        B->Notify(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        B->Focused = false;
        B->InvalidateItem(B->Caret);
        if (B->Count() == 0) B->InvalidateAll();
        B->Notify(LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        B->InvalidateAll();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        B->MouseDown(LParamToPoint(LParam), WParam, Msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        B->MouseMove(LParamToPoint(LParam), WParam);
        return 0;
    case WM_LBUTTONUP:
        B->MouseUp();
        return 0;
    case WM_CAPTURECHANGED:
        // Another window may take the capture in the middle of a drag; no release would come then,
        // so the drag ends here.
        B->Tracking = false;
        KillTimer(Wnd, kDragScrollTimer);
        return 0;
    case WM_TIMER: {
        if (WParam != kDragScrollTimer) return 0;
        // A timer message carries no pointer position, so it is asked for and converted to client
        // coordinates.
        POINT P;
        GetCursorPos(&P);
        ScreenToClient(Wnd, &P);
        if (!B->Tracking || (P.y >= 0 && P.y < B->ClientHeight())) {
            KillTimer(Wnd, kDragScrollTimer);
            return 0;
        }
        B->DragTo(P);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Stays in force if the system setting cannot be read.
        UINT Lines = 3;
        SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
        // Turning the wheel towards the user is negative: a delta of -240 at 3 lines gives -2
        // notches and moves Top down by 6 rows.
        int Notches = GET_WHEEL_DELTA_WPARAM(WParam) / WHEEL_DELTA;
        if (B->MultiColumn())
            B->SetTop(B->Top - Notches * B->RowsPerColumn());
        else
            B->SetTop(B->Top - Notches * static_cast<int>(Lines));
        return 0;
    }
    case WM_KEYDOWN:
        B->KeyDown(WParam);
        return 0;
    case WM_CHAR:
        B->Char(WParam);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        // The 16-bit thumb position of the message is widened from the bar's own 32-bit track.
        int Thumb = HIWORD(WParam);
        // The message holds only 16 bits, so position 70000 would arrive as 4464. The bar's own
        // value replaces it only above 0xFFFF.
        SCROLLINFO Si;
        Si.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(Wnd, Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, &Si) && Si.nTrackPos > 0xFFFF)
            Thumb = Si.nTrackPos;
        B->Scroll(LOWORD(WParam), Thumb, Msg == WM_HSCROLL);
        return 0;
    }

    // ---- items
    case LB_ADDSTRING: {
        // Appends unless the list is sorted and has strings; LB_INSERTSTRING ignores the sorting
        // and uses the index it is given.
        int At = B->Count();
        if ((B->Style & LBS_SORT) && B->HasStrings() && LParam)
            At = B->Items.SortedPlace(reinterpret_cast<const char*>(LParam));
        return B->InsertAt(At, LParam);
    }
    case LB_INSERTSTRING:
        if (static_cast<int>(WParam) > B->Count()) return LB_ERR;
        return B->InsertAt(static_cast<int>(WParam), LParam);
    case LB_DELETESTRING:
        return B->Delete(static_cast<int>(WParam));
    case LB_RESETCONTENT:
        B->Reset();
        return LB_OKAY;
    case LB_SETCOUNT:
        // Rows without text or data make sense only with LBS_NODATA, so other lists refuse.
        if (!B->NoData()) return LB_ERR;
        B->SetCount(std::max(0, static_cast<int>(WParam)));
        return LB_OKAY;
    case LB_INITSTORAGE:
        // Nothing is reserved ahead; the answer is just the current count.
        return B->Count();
    case LB_GETCOUNT:
        return B->Count();
    case LB_GETTEXT: {
        int I = static_cast<int>(WParam);
        if (!B->Valid(I) || !LParam) return LB_ERR;
        if (!B->HasStrings()) {
            // A list without strings gives the row's data value instead of text, and LB_GETTEXTLEN
            // answers with the size of that value.
            std::memcpy(reinterpret_cast<void*>(LParam), &B->Items.At(I).Data, sizeof(ULONG_PTR));
            return sizeof(ULONG_PTR);
        }
        const std::string& T = B->Items.At(I).Text;
        // Copies the terminator as well, though the result does not count it. The message carries
        // no buffer size, so the caller must provide LB_GETTEXTLEN plus one byte.
        std::memcpy(reinterpret_cast<char*>(LParam), T.c_str(), T.size() + 1);
        return static_cast<LRESULT>(T.size());
    }
    case LB_GETTEXTLEN: {
        int I = static_cast<int>(WParam);
        if (!B->Valid(I)) return LB_ERR;
        return B->HasStrings() ? static_cast<LRESULT>(B->Items.At(I).Text.size()) : sizeof(ULONG_PTR);
    }
    case LB_GETITEMDATA: {
        int I = static_cast<int>(WParam);
        return B->Valid(I) ? static_cast<LRESULT>(B->Items.At(I).Data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        int I = static_cast<int>(WParam);
        if (!B->Valid(I)) return LB_ERR;
        B->Items.At(I).Data = static_cast<ULONG_PTR>(LParam);
        return LB_OKAY;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return B->Find(static_cast<int>(WParam), reinterpret_cast<const char*>(LParam),
                       Msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        // Looks for a row that begins with the text and selects it as LB_SETCURSEL does, without a
        // notification.
        if (B->Multi()) return LB_ERR;
        int I = B->Find(static_cast<int>(WParam), reinterpret_cast<const char*>(LParam), false);
        if (I == LB_ERR) return LB_ERR;
        B->SelectSingle(I);
        B->SetCaret(I);
        B->ScrollIntoView(I);
        return I;
    }

    // ---- selection
    case LB_SETCURSEL: {
        if (B->Multi()) return LB_ERR;
        int I = static_cast<int>(WParam);
        // Clears the selection but leaves the caret where it is.
        if (I == -1) {
            B->SelectSingle(-1);
            return LB_ERR; // what the message gives when nothing is selected
        }
        if (!B->Valid(I)) return LB_ERR;
        B->SelectSingle(I);
        B->SetCaret(I);
        B->ScrollIntoView(I);
        return I;
    }
    case LB_GETCURSEL:
        // With multiple selection there is no single selected row, so the caret's row is given.
        return B->Multi() ? (B->Valid(B->Caret) ? B->Caret : LB_ERR) : B->Cur;
    case LB_SETSEL: {
        if (!B->Multi()) return LB_ERR;
        // The row is in LParam and the new state in WParam, the reverse of most messages here; -1
        // means every row.
        int I = static_cast<int>(LParam);
        if (I == -1) {
            for (int K = 0; K < B->Count(); ++K)
                B->SetSelected(K, WParam != 0);
            return LB_OKAY;
        }
        if (!B->Valid(I)) return LB_ERR;
        B->SetSelected(I, WParam != 0);
        // Only selecting moves the caret and the anchor; deselecting leaves both alone.
        if (WParam) {
            B->SetCaret(I);
            B->Anchor = I;
        }
        return LB_OKAY;
    }
    case LB_GETSEL: {
        int I = static_cast<int>(WParam);
        if (!B->Valid(I)) return LB_ERR;
        return B->IsSelected(I) ? 1 : 0;
    }
    case LB_GETSELCOUNT: {
        if (!B->Multi()) return LB_ERR;
        int N = 0;
        for (int K = 0; K < B->Count(); ++K)
            N += B->Items.At(K).Selected ? 1 : 0;
        return N;
    }
    case LB_GETSELITEMS: {
        if (!B->Multi()) return LB_ERR;
        auto* Out = reinterpret_cast<int*>(LParam);
        if (!Out) return LB_ERR;
        int N = 0;
        // WParam is the room in the caller's array, so the copy stops there even if more rows are
        // selected.
        for (int K = 0; K < B->Count() && N < static_cast<int>(WParam); ++K)
            if (B->Items.At(K).Selected) Out[N++] = K;
        return N;
    }
    case LB_SELITEMRANGE: {
        if (!B->Multi()) return LB_ERR;
        // Both ends are 16-bit values and may come in either order; the loop stops at the end of
        // the list.
        int A = LOWORD(LParam), Z = HIWORD(LParam);
        if (A > Z) std::swap(A, Z);
        for (int K = A; K <= Z && K < B->Count(); ++K)
            B->SetSelected(K, WParam != 0);
        return LB_OKAY;
    }
    case LB_SETCARETINDEX: {
        int I = static_cast<int>(WParam);
        if (!B->Valid(I)) return LB_ERR;
        B->SetCaret(I);
        // A nonzero LParam is content with a row that is only partly visible.
        B->ScrollIntoView(I, LParam != 0);
        return LB_OKAY;
    }
    case LB_GETCARETINDEX:
        // A single-selection list reports its selected row first, then the caret, and 0 when it
        // has neither.
        return B->Multi() ? B->Caret : (B->Cur >= 0 ? B->Cur : (B->Caret >= 0 ? B->Caret : 0));
    case LB_SETANCHORINDEX:
        if (!B->Valid(static_cast<int>(WParam))) return LB_ERR;
        B->Anchor = static_cast<int>(WParam);
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return B->Anchor;

    // ---- geometry
    case LB_SETTOPINDEX: {
        int I = static_cast<int>(WParam);
        // An empty list accepts any index that is not negative; SetTop then clamps it to 0.
        if (I < 0 || (I >= B->Count() && B->Count() > 0)) return LB_ERR;
        B->SetTop(I);
        return LB_OKAY;
    }
    case LB_GETTOPINDEX:
        return B->Top;
    case LB_SETITEMHEIGHT: {
        int H = static_cast<int>(LOWORD(LParam));
        if (H < 1 || H > kMaxItemHeight) return LB_ERR;
        // A variable list changes just the row in WParam; otherwise the height is for all rows and
        // WParam is ignored.
        if (B->Variable()) {
            int I = static_cast<int>(WParam);
            if (!B->Valid(I)) return LB_ERR;
            B->Items.At(I).Height = H;
        } else {
            B->ItemHeight = H;
        }
        B->Top = std::clamp(B->Top, 0, B->MaxTop());
        B->UpdateScroll();
        B->InvalidateAll();
        B->CutToWholeRows();
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        if (B->Variable())
            return B->Valid(static_cast<int>(WParam)) ? B->RowHeight(static_cast<int>(WParam)) : LB_ERR;
        return B->ItemHeight;
    case LB_GETITEMRECT: {
        int I = static_cast<int>(WParam);
        if (!B->Valid(I) || !LParam) return LB_ERR;
        *reinterpret_cast<RECT*>(LParam) = B->ItemRect(I);
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        bool Outside;
        int I = B->ItemFromPoint(LParamToPoint(LParam), Outside);
        // The row goes in the low word, and the high word is 1 when the point was on no row.
        return MAKELRESULT(I, Outside ? 1 : 0);
    }
    case LB_SETCOLUMNWIDTH:
        B->ColumnWidth = std::max(1, static_cast<int>(WParam));
        B->UpdateScroll();
        B->InvalidateAll();
        return LB_OKAY;
    case LB_SETHORIZONTALEXTENT:
        B->HorzExtent = std::max(0, static_cast<int>(WParam));
        // A smaller extent may leave the old position beyond the new end, so it is pulled back.
        B->HorzPos = std::clamp(B->HorzPos, 0, std::max(0, B->HorzExtent - B->ClientWidth()));
        B->UpdateScroll();
        B->InvalidateAll();
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return B->HorzExtent;
    case LB_SETTABSTOPS: {
        B->TabStops.clear();
        auto* Stops = reinterpret_cast<const int*>(LParam);
        // A null array or a count of 0 leaves no stops, and DrawRow then uses kDefaultTabStop.
        for (WPARAM K = 0; Stops && K < WParam; ++K)
            B->TabStops.push_back(Stops[K]);
        B->InvalidateAll();
        return TRUE;
    }
    default:
        return DefWindowProc(Wnd, Msg, WParam, LParam);
    }
}

} // namespace

void RegisterListBoxClass() {
    WNDCLASS Existing;
    // The class needs registering once, so a further call finds it and returns.
    if (GetClassInfo(0, kListBoxClassName, &Existing)) return;
    WNDCLASS Wc;
    // Without this style the system sends no WM_LBUTTONDBLCLK, and LBN_DBLCLK would never go out.
    Wc.style = CS_DBLCLKS;
    Wc.lpfnWndProc = &ListBoxProc;
    Wc.hCursor = LoadCursor(0, IDC_ARROW);
    Wc.lpszClassName = kListBoxClassName;
    RegisterClass(&Wc);
}

} // namespace win
