// The "SysListView32" window class. Items live in one vector; positions come from the view's
// geometry (rows, list columns, icon cells) and the scroll offsets. Only rows that meet the update
// region are drawn, so a long list paints as fast as a short one.
#include "platform/gui/NativeListView.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/NativeWindowState.h"
#include "platform/gui/SelectionRule.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/WindowApi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace win {
namespace {

// Pixels a horizontal line step scrolls in the report and icon views.
constexpr int kHorzLineStep = 8;
// Lines one wheel notch scrolls.
constexpr int kWheelLines = 3;
// A column inserted without a width.
constexpr int kDefaultColumnWidth = 50;
// The check box of LVS_EX_CHECKBOXES, and the room it takes before an item's icon.
constexpr int kCheckBoxSize = 13;
// The box is 13 pixels wide in a cell of 16, so 3 pixels stay free between it and the icon.
// CheckRect and IconRect both count on this width.
constexpr int kCheckBoxCell = 16;

// One row. Texts holds at least the caption, since InsertItem starts it with one string or more
// and column changes leave index 0 alone, so Texts[0] is read without a check. It may be shorter
// than the column list; TextOf grows it when needed.
struct Item {
    std::vector<std::string> Texts; // caption, then sub-items
    int Image = -1;
    LPARAM Param = 0;
    // LVIS_ bits, with the state image index in the bits of LVIS_STATEIMAGEMASK. A change to the
    // selected or focused bit must keep ListView's SelCount and Focus in step, which is why
    // SetState is the way to change it after insertion.
    UINT State = 0;
};

// A column's place in the vector is its sub-item index, not its place on screen. The display order
// is kept by the header window and fetched through ColumnOrder.
struct Column {
    std::string Text;
    int Width = kDefaultColumnWidth;
    int Fmt = LVCFMT_LEFT;
    int Image = -1;
};

// The state of one list window, made at WM_NCCREATE and dropped at WM_NCDESTROY. Focus, Anchor and
// SelCount repeat facts about Items, so code that inserts, erases or changes rows has to update
// them too.
struct ListView {
    HWND Hwnd = nullptr;
    HWND Header = nullptr;
    std::vector<Item> Items;
    std::vector<Column> Columns;
    HFONT Font = nullptr;
    HIMAGELIST Large = nullptr;
    HIMAGELIST Small = nullptr;
    HIMAGELIST StateImages = nullptr;
    DWORD ExStyle = 0;
    COLORREF Bk = 0;
    COLORREF Text = 0;
    int Top = 0;     // report: first row shown; list: first column shown
    int XOffset = 0; // pixels scrolled right (report and icon views)
    int YOffset = 0; // pixels scrolled down (icon views)
    // Index of the row with LVIS_FOCUSED, or -1 for none. It shifts with its row when others are
    // inserted or deleted before it.
    int Focus = -1;
    int Anchor = -1; // where Shift selections start
    // How many items have LVIS_SELECTED. Loops that clear a selection stop when it reaches zero,
    // so a wrong count would leave rows selected.
    int SelCount = 0;
    bool HasFocus = false;
    // Cleared by WM_SETREDRAW. Meanwhile invalidation and scroll bar updates are skipped, and both
    // are made up for once when it is set again, which keeps bulk inserts cheap.
    bool Redraw = true;
    // Set while UpdateBars runs. Showing or hiding a bar resizes the client area, and the WM_SIZE
    // that follows calls UpdateBars again; this flag stops that inner call.
    bool Layouting = false;
    int TextHeight = 0;
    // Whatever alters a caption, the font, the image lists or the view has to put -1 here, or the
    // list and small-icon cells keep their old width.
    int ListColumnWidth = -1; // -1: to be measured again
};

auto& Lists() {
    return WindowStates<ListView>();
}

ListView* Find(HWND H) {
    return FindWindowState<ListView>(H);
}

// Read from the window each time and not cached, so geometry and painting follow a style change at
// once. OnStyleChanged does the work that is needed once per change.
DWORD Style(const ListView& Lv) {
    return static_cast<DWORD>(GetWindowLong(Lv.Hwnd, GWL_STYLE));
}
// The view is a number within the mask, not a set of flags: LVS_ICON is 0 and LVS_LIST shares bits
// with LVS_REPORT. Compare it for equality and don't test it with a bitwise and.
DWORD View(const ListView& Lv) {
    return Style(Lv) & LVS_TYPEMASK;
}
int Count(const ListView& Lv) {
    return static_cast<int>(Lv.Items.size());
}
// False for -1, the mark for no item. Since a parent may delete rows while it handles a
// notification, an index has to pass this test again after each one.
bool Valid(const ListView& Lv, int I) {
    return I >= 0 && I < Count(Lv);
}
RECT Client(const ListView& Lv) {
    RECT R;
    GetClientRect(Lv.Hwnd, &R);
    return R;
}

HGDIOBJ FontObject(const ListView& Lv) {
    return Lv.Font ? ToObject(Lv.Font) : GetStockObject(DEFAULT_GUI_FONT);
}

// Measures in the list's own font. The former font is selected back before the DC is released, so
// the list's font isn't left selected in it.
int TextWidth(const ListView& Lv, const std::string& S) {
    HDC DC = GetDC(Lv.Hwnd);
    HGDIOBJ Old = SelectObject(DC, FontObject(Lv));
    SIZE Sz{};
    GetTextExtentPoint32(DC, S.c_str(), static_cast<int>(S.size()), &Sz);
    SelectObject(DC, Old);
    ReleaseDC(Lv.Hwnd, DC);
    return Sz.cx;
}

void MeasureFont(ListView& Lv) {
    HDC DC = GetDC(Lv.Hwnd);
    HGDIOBJ Old = SelectObject(DC, FontObject(Lv));
    TEXTMETRIC Tm;
    GetTextMetrics(DC, &Tm);
    SelectObject(DC, Old);
    ReleaseDC(Lv.Hwnd, DC);
    Lv.TextHeight = Tm.tmHeight;
}

// Zero without a small image list, so the layout sums need no separate case for lists without
// icons.
int SmallW(const ListView& Lv) {
    return Lv.Small ? Lv.Small->Width() : 0;
}
int SmallH(const ListView& Lv) {
    return Lv.Small ? Lv.Small->Height() : 0;
}
int CheckW(const ListView& Lv) {
    return (Lv.ExStyle & LVS_EX_CHECKBOXES) ? kCheckBoxCell : 0;
}
// State image 2 is the checked box. Index 1 and index 0 (no state image) both count as not
// checked.
bool IsChecked(const Item& It) {
    return (It.State & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

// The height of a row in the report, list and small-icon views.
int RowHeight(const ListView& Lv) {
    // The taller of text and icon plus 2 pixels: text of 13 with icons of 16 gives 18. The added 2
    // also keeps the result above zero, so the many divisions by it hold before a font is
    // measured.
    return std::max(Lv.TextHeight, SmallH(Lv)) + 2;
}

int HeaderHeight(const ListView& Lv) {
    // Tests the header's own WS_VISIBLE bit, which doesn't depend on whether the list or its
    // parents are shown. A missing or hidden header takes no room, and the rows then start at 0.
    if (!Lv.Header || !(GetWindowLong(Lv.Header, GWL_STYLE) & WS_VISIBLE)) return 0;
    RECT R;
    GetWindowRect(Lv.Header, &R);
    return R.bottom - R.top;
}

int TotalColumnWidth(const ListView& Lv) {
    int W = 0;
    for (const Column& C : Lv.Columns)
        W += C.Width;
    return W;
}

// Columns in the order the header shows them.
std::vector<int> ColumnOrder(const ListView& Lv) {
    std::vector<int> Order(Lv.Columns.size());
    // Left to right is the starting order; it stands when there is no header to ask, as in the
    // other views or with LVS_NOCOLUMNHEADER.
    for (size_t I = 0; I < Order.size(); ++I)
        Order[I] = static_cast<int>(I);
    if (Lv.Header && !Order.empty())
        SendMessage(Lv.Header, HDM_GETORDERARRAY, Order.size(), reinterpret_cast<LPARAM>(Order.data()));
    return Order;
}

// The width of a list-view or small-icon cell: the widest caption with its image.
int ListCellWidth(ListView& Lv) {
    // Measuring walks through all captions, so the result is kept until something resets it to -1.
    // The font is selected once for the whole walk instead of calling TextWidth per item.
    if (Lv.ListColumnWidth < 0) {
        int W = 0;
        HDC DC = GetDC(Lv.Hwnd);
        HGDIOBJ Old = SelectObject(DC, FontObject(Lv));
        for (const Item& It : Lv.Items) {
            SIZE Sz{};
            const std::string& S = It.Texts[0];
            GetTextExtentPoint32(DC, S.c_str(), static_cast<int>(S.size()), &Sz);
            W = std::max(W, static_cast<int>(Sz.cx));
        }
        SelectObject(DC, Old);
        ReleaseDC(Lv.Hwnd, DC);
        Lv.ListColumnWidth = W + SmallW(Lv) + 2 * kListTextMargin + kListColumnGap;
    }
    return Lv.ListColumnWidth;
}

// Rows per list-view column.
int ListRows(const ListView& Lv) {
    // Counts whole rows: a client height of 100 with rows of 18 gives 5. The minimum of 1 matters
    // because Bounds and ListColumns divide by this, also when the window has no height yet.
    return std::max(1, Client(Lv).bottom / RowHeight(Lv));
}
int ListColumns(const ListView& Lv) {
    // Rounds up so that a part-filled last column counts: 11 items in 5 rows give (11 + 4) / 5 = 3
    // columns, and an empty list gives (0 + 4) / 5 = 0.
    int Rows = ListRows(Lv);
    return (Count(Lv) + Rows - 1) / Rows;
}
int IconCellW(ListView& Lv) {
    return View(Lv) == LVS_ICON ? kListIconCellWidth : ListCellWidth(Lv);
}
int IconCellH(const ListView& Lv) {
    return View(Lv) == LVS_ICON ? kListIconCellHeight : RowHeight(Lv);
}
int IconsPerRow(ListView& Lv) {
    // Whole cells only, but at least one, as item positions are found by dividing by this. A
    // window narrower than a cell shows one column and scrolls sideways.
    return std::max(1, Client(Lv).right / IconCellW(Lv));
}

// Fully visible report rows, or items of whole list columns; every item in the icon views.
int CountPerPage(ListView& Lv) {
    // With a client height of 200, a header of 20 and rows of 18 the report shows 10 rows. A
    // window no taller than its header gives 0, so callers that use the result as a scrolling step
    // raise it to 1.
    switch (View(Lv)) {
    case LVS_REPORT:
        return std::max(0, (Client(Lv).bottom - HeaderHeight(Lv)) / RowHeight(Lv));
    case LVS_LIST:
        return ListRows(Lv) * std::max(1, Client(Lv).right / ListCellWidth(Lv));
    default:
        return Count(Lv);
    }
}

RECT Bounds(ListView& Lv, int I) {
    switch (View(Lv)) {
    case LVS_REPORT: {
        // With a header of 20, rows of 18 and Top at 3, row 5 starts at 20 + 2 * 18 = 56.
        int Y = HeaderHeight(Lv) + (I - Lv.Top) * RowHeight(Lv);
        return RECT{-Lv.XOffset, Y, TotalColumnWidth(Lv) - Lv.XOffset, Y + RowHeight(Lv)};
    }
    case LVS_LIST: {
        int Rows = ListRows(Lv);
        int W = ListCellWidth(Lv);
        // Items run down a column, then on to the next. With 5 rows and Top at 1, item 12 is in
        // column 12 / 5 = 2, drawn one cell width from the left, in row 12 % 5 = 2.
        int X = (I / Rows - Lv.Top) * W;
        int Y = (I % Rows) * RowHeight(Lv);
        return RECT{X, Y, X + W, Y + RowHeight(Lv)};
    }
    default: {
        int PerRow = IconsPerRow(Lv);
        int W = IconCellW(Lv);
        int H = IconCellH(Lv);
        int X = (I % PerRow) * W - Lv.XOffset;
        int Y = (I / PerRow) * H - Lv.YOffset;
        return RECT{X, Y, X + W, Y + H};
    }
    }
}

// The icon part of an item's bounds (empty without an image list for the view).
RECT IconRect(ListView& Lv, int I) {
    RECT B = Bounds(Lv, I);
    if (View(Lv) == LVS_ICON) {
        // The large icon is taken as square, with its width used for the height too. Without a
        // large image list a default size is reserved, so the label below still has its place.
        int S = Lv.Large ? Lv.Large->Width() : kListDefaultIconSize;
        int X = B.left + (B.right - B.left - S) / 2;
        return RECT{X, B.top + 2, X + S, B.top + 2 + S};
    }
    if (View(Lv) == LVS_REPORT) {
        int Col0 = Lv.Columns.empty() ? 0 : Lv.Columns[0].Width;
        // The caption column may have been dragged away from the left. The widths of the columns
        // shown before it are added up until column 0 turns up, so with the order 2, 0, 1 and a
        // width of 80 for column 2 the icon's cell starts 80 pixels in.
        std::vector<int> Order = ColumnOrder(Lv);
        int X = B.left;
        for (int C : Order) {
            if (C == 0) break;
            X += Lv.Columns[static_cast<size_t>(C)].Width;
        }
        B.left = X;
        B.right = X + Col0;
    }
    int X = B.left + kListTextMargin + CheckW(Lv);
    return RECT{X, B.top, X + SmallW(Lv), B.bottom};
}

// The check box before the icon (empty without LVS_EX_CHECKBOXES and in the icon view).
RECT CheckRect(ListView& Lv, int I) {
    if (!CheckW(Lv) || View(Lv) == LVS_ICON) return RECT{0, 0, 0, 0};
    // IconRect has already moved the icon right by kCheckBoxCell, so stepping back by the same
    // amount lands in the reserved room. In a row of 18 the box starts (18 - 13) / 2 = 2 pixels
    // down.
    RECT Icon = IconRect(Lv, I);
    int X = Icon.left - kCheckBoxCell;
    int Y = Icon.top + (Icon.bottom - Icon.top - kCheckBoxSize) / 2;
    return RECT{X, Y, X + kCheckBoxSize, Y + kCheckBoxSize};
}

RECT CellRect(ListView& Lv, int I, int Sub);

// The room for the caption: below the icon in icon view, otherwise from the icon's right edge on.
// In report view it ends with column 0 and not with the row, which is why CellRect is declared
// ahead of it.
RECT LabelRect(ListView& Lv, int I) {
    RECT B = Bounds(Lv, I);
    if (View(Lv) == LVS_ICON) {
        RECT Icon = IconRect(Lv, I);
        return RECT{B.left, Icon.bottom + 2, B.right, B.bottom};
    }
    RECT Icon = IconRect(Lv, I);
    int Right = B.right;
    if (View(Lv) == LVS_REPORT) Right = CellRect(Lv, I, 0).right;
    return RECT{Icon.right + (SmallW(Lv) ? kListTextMargin : 0), B.top, Right, B.bottom};
}

// A report cell: column Sub of row I.
RECT CellRect(ListView& Lv, int I, int Sub) {
    RECT B = Bounds(Lv, I);
    int X = B.left;
    for (int C : ColumnOrder(Lv)) {
        int W = Lv.Columns[static_cast<size_t>(C)].Width;
        if (C == Sub) return RECT{X, B.top, X + W, B.bottom};
        X += W;
    }
    // No column has this index, so an empty rectangle at the row's left edge is returned.
    // LabelRect gets this for a report without columns.
    return RECT{B.left, B.top, B.left, B.bottom};
}

// The area that selecting an item covers. It begins at the icon, which leaves the check box out,
// except with LVS_EX_FULLROWSELECT in report view, where the whole row counts.
RECT SelectBounds(ListView& Lv, int I) {
    if (View(Lv) == LVS_REPORT && (Lv.ExStyle & LVS_EX_FULLROWSELECT)) return Bounds(Lv, I);
    RECT Icon = IconRect(Lv, I);
    RECT Label = LabelRect(Lv, I);
    if (View(Lv) == LVS_ICON)
        return RECT{std::min(Icon.left, Label.left), Icon.top, std::max(Icon.right, Label.right),
                    Label.bottom};
    return RECT{Icon.left, Label.top, Label.right, Label.bottom};
}

// Works in two steps: the view's geometry turns the point into a candidate index by division, then
// the item's own rectangles decide which part was hit, if any. Gaps inside a cell therefore hit no
// item.
LVHITTESTINFO HitTest(ListView& Lv, POINT Pt) {
    LVHITTESTINFO Info;
    Info.pt = Pt;
    RECT C = Client(Lv);
    // A point outside the client area gets its direction flags, two of them at a corner, and no
    // item is looked for.
    if (Pt.y < 0) Info.flags |= LVHT_ABOVE;
    if (Pt.y >= C.bottom) Info.flags |= LVHT_BELOW;
    if (Pt.x < 0) Info.flags |= LVHT_TOLEFT;
    if (Pt.x >= C.right) Info.flags |= LVHT_TORIGHT;
    if (Info.flags) return Info;
    int Candidate = -1;
    switch (View(Lv)) {
    case LVS_REPORT: {
        int Y = Pt.y - HeaderHeight(Lv);
        // The test for Y comes first because integer division rounds toward zero: 5 pixels above
        // the rows, -5 / 18 is 0, and a point on the header would hit the first row shown.
        if (Y >= 0) Candidate = Lv.Top + Y / RowHeight(Lv);
        break;
    }
    case LVS_LIST: {
        int Row = Pt.y / RowHeight(Lv);
        // The strip below the last whole row belongs to no item. Without this test, row 5 in a
        // view of 5 rows would name the top item of the next column.
        if (Row < ListRows(Lv)) Candidate = (Lv.Top + Pt.x / ListCellWidth(Lv)) * ListRows(Lv) + Row;
        break;
    }
    default: {
        int Col = (Pt.x + Lv.XOffset) / IconCellW(Lv);
        // Likewise the space right of the last cell: a column equal to the number per row would
        // otherwise give the first item of the row below.
        if (Col < IconsPerRow(Lv)) Candidate = ((Pt.y + Lv.YOffset) / IconCellH(Lv)) * IconsPerRow(Lv) + Col;
        break;
    }
    }
    Info.flags = LVHT_NOWHERE;
    if (!Valid(Lv, Candidate)) return Info;
    RECT Icon = IconRect(Lv, Candidate);
    RECT Label = LabelRect(Lv, Candidate);
    RECT Row = SelectBounds(Lv, Candidate);
    RECT Check = CheckRect(Lv, Candidate);
    // The smaller parts are tried first. With full-row selection the row's rectangle covers the
    // check box and the icon as well, and testing it earlier would hide them.
    if (PtInRect(&Check, Pt))
        Info.flags = LVHT_ONITEMSTATEICON;
    else if (PtInRect(&Icon, Pt) && SmallW(Lv))
        Info.flags = LVHT_ONITEMICON;
    else if (PtInRect(&Label, Pt) || PtInRect(&Row, Pt))
        Info.flags = LVHT_ONITEMLABEL;
    else
        return Info;
    Info.iItem = Candidate;
    // Looks for the cell by its place on screen but reports the column's own index, so iSubItem
    // stays right after columns have been dragged.
    if (View(Lv) == LVS_REPORT)
        for (size_t S = 0; S < Lv.Columns.size(); ++S) {
            RECT Cell = CellRect(Lv, Candidate, static_cast<int>(S));
            if (Pt.x >= Cell.left && Pt.x < Cell.right) Info.iSubItem = static_cast<int>(S);
        }
    return Info;
}

// Sends the notification and waits for the parent's answer; without a parent the answer is 0,
// which callers read as no veto. The parent may change the list before this returns, so indexes
// and references to items taken earlier must be checked or fetched again.
LRESULT Notify(const ListView& Lv, UINT Code, NMHDR& Hdr) {
    Hdr.hwndFrom = Lv.Hwnd;
    Hdr.idFrom = static_cast<UINT_PTR>(GetWindowLong(Lv.Hwnd, GWL_ID));
    Hdr.code = Code;
    HWND Parent = GetParent(Lv.Hwnd);
    if (!Parent) return 0;
    return SendMessage(Parent, WM_NOTIFY, Hdr.idFrom, reinterpret_cast<LPARAM>(&Hdr));
}

LRESULT NotifyItem(const ListView& Lv, UINT Code, int I, UINT Changed = 0, UINT OldState = 0,
                   UINT NewState = 0) {
    NMLISTVIEW Nm;
    Nm.iItem = I;
    Nm.uChanged = Changed;
    Nm.uOldState = OldState;
    Nm.uNewState = NewState;
    // The item's lParam goes along so that the parent can find its own data. It is read at the
    // time of sending, so a deletion has to be announced before the item is erased.
    if (Valid(Lv, I)) Nm.lParam = Lv.Items[static_cast<size_t>(I)].Param;
    return Notify(Lv, Code, Nm.hdr);
}

void InvalidateItem(ListView& Lv, int I) {
    if (!Lv.Redraw || !Valid(Lv, I)) return;
    RECT R = Bounds(Lv, I);
    // A report row's bounds end with the last column, so the rectangle is widened to the client
    // area.
    if (View(Lv) == LVS_REPORT) {
        R.left = 0;
        R.right = Client(Lv).right;
    }
    InvalidateRect(Lv.Hwnd, &R, TRUE);
}

void InvalidateAll(ListView& Lv) {
    if (Lv.Redraw) InvalidateRect(Lv.Hwnd, nullptr, TRUE);
}

// ---- scrolling -----------------------------------------------------------------------------------

void SetBar(ListView& Lv, int Bar, int Max, int Page, int Pos) {
    SCROLLINFO Si;
    Si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    Si.nMin = 0;
    // The maximum is the last position, not a count, so callers pass count - 1. With 50 rows and a
    // page of 10 the range is 0 to 49 and the thumb stops at 49 - 10 + 1 = 40, the same as MaxTop.
    Si.nMax = std::max(0, Max);
    Si.nPage = static_cast<UINT>(std::max(0, Page));
    Si.nPos = Pos;
    SetScrollInfo(Lv.Hwnd, Bar, &Si, Lv.Redraw);
}

// The largest Top that still fills the page, in rows for the report and in columns for the list
// view. It is 0 when everything fits, and in the icon views, which scroll by pixels.
int MaxTop(ListView& Lv) {
    switch (View(Lv)) {
    case LVS_REPORT:
        return std::max(0, Count(Lv) - CountPerPage(Lv));
    case LVS_LIST:
        return std::max(0, ListColumns(Lv) - std::max(1, Client(Lv).right / ListCellWidth(Lv)));
    default:
        return 0;
    }
}

int ContentWidth(ListView& Lv) {
    if (View(Lv) == LVS_REPORT) return TotalColumnWidth(Lv);
    if (View(Lv) == LVS_LIST) return ListColumns(Lv) * ListCellWidth(Lv);
    // A single short row is no wider than its items: 3 items where 5 would fit make 3 cells.
    return std::min(Count(Lv), IconsPerRow(Lv)) * IconCellW(Lv);
}
int ContentHeight(ListView& Lv) {
    int PerRow = IconsPerRow(Lv);
    return (Count(Lv) + PerRow - 1) / PerRow * IconCellH(Lv);
}

// Brings the offsets back into range after rows went away or the window grew. ScrollTo calls this
// as well, so its callers may pass positions before the start or past the end.
void ClampOffsets(ListView& Lv) {
    RECT C = Client(Lv);
    Lv.Top = std::clamp(Lv.Top, 0, MaxTop(Lv));
    Lv.XOffset = std::clamp(Lv.XOffset, 0, std::max(0, ContentWidth(Lv) - C.right));
    if (View(Lv) == LVS_ICON || View(Lv) == LVS_SMALLICON)
        Lv.YOffset = std::clamp(Lv.YOffset, 0, std::max(0, ContentHeight(Lv) - C.bottom));
    else
        Lv.YOffset = 0;
}

// Puts the header over the report's columns, moved left with the horizontal scroll.
void PlaceHeader(ListView& Lv) {
    if (!Lv.Header) return;
    RECT C = Client(Lv);
    // The area starts left of the client by the scrolled distance, so the header moves with the
    // cells below it. It is later made at least as wide as all columns together, so that the
    // sections scrolled into view exist.
    RECT Area{-Lv.XOffset, 0, C.right, C.bottom};
    WINDOWPOS Wp;
    HDLAYOUT Lay{&Area, &Wp};
    SendMessage(Lv.Header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&Lay));
    SetWindowPos(Lv.Header, nullptr, Wp.x, Wp.y, std::max(Wp.cx, TotalColumnWidth(Lv)), Wp.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void UpdateBars(ListView& Lv) {
    // With redrawing off nothing is laid out here; WM_SETREDRAW calls this again when it is turned
    // back on.
    if (!Lv.Redraw || Lv.Layouting || (Style(Lv) & LVS_NOSCROLL)) return;
    Lv.Layouting = true;
    // Showing one bar narrows the client area, which may call for the other: settle in two rounds.
    for (int Round = 0; Round < 2; ++Round) {
        ClampOffsets(Lv);
        RECT C = Client(Lv);
        switch (View(Lv)) {
        case LVS_REPORT:
            // The vertical bar counts rows while the horizontal one counts pixels, matching the
            // units of Top and XOffset.
            SetBar(Lv, SB_VERT, Count(Lv) - 1, CountPerPage(Lv), Lv.Top);
            SetBar(Lv, SB_HORZ, TotalColumnWidth(Lv) - 1, C.right, Lv.XOffset);
            break;
        case LVS_LIST:
            // An empty range takes the vertical bar away. The horizontal bar counts whole columns
            // here, and its position is Top.
            SetBar(Lv, SB_VERT, 0, 0, 0);
            SetBar(Lv, SB_HORZ, ListColumns(Lv) - 1, std::max(1, C.right / ListCellWidth(Lv)), Lv.Top);
            break;
        default:
            SetBar(Lv, SB_VERT, ContentHeight(Lv) - 1, C.bottom, Lv.YOffset);
            SetBar(Lv, SB_HORZ, ContentWidth(Lv) - 1, C.right, Lv.XOffset);
            break;
        }
    }
    // Placed after both rounds, because the header's width depends on the client area the bars
    // leave.
    PlaceHeader(Lv);
    Lv.Layouting = false;
}

// Moves the view; the whole client area is drawn again (rows are cheap: only visible ones paint).
void ScrollTo(ListView& Lv, int Top, int XOffset, int YOffset) {
    int OldTop = Lv.Top, OldX = Lv.XOffset, OldY = Lv.YOffset;
    Lv.Top = Top;
    Lv.XOffset = XOffset;
    Lv.YOffset = YOffset;
    ClampOffsets(Lv);
    // Compared after clamping, so scrolling on at either end of the list causes no repaint.
    if (Lv.Top == OldTop && Lv.XOffset == OldX && Lv.YOffset == OldY) return;
    UpdateBars(Lv);
    InvalidateAll(Lv);
}

void EnsureVisible(ListView& Lv, int I, bool PartialOk) {
    if (!Valid(Lv, I)) return;
    RECT C = Client(Lv);
    switch (View(Lv)) {
    case LVS_REPORT: {
        // Rows below the page end up as its last row: with Top at 0 and a page of 10, row 12 gives
        // 12 - 10 + 1 = 3, which shows rows 3 to 12.
        int Page = std::max(1, CountPerPage(Lv));
        if (I < Lv.Top)
            ScrollTo(Lv, I, Lv.XOffset, 0);
        else if (I >= Lv.Top + Page && !(PartialOk && I == Lv.Top + Page))
            ScrollTo(Lv, I - Page + 1, Lv.XOffset, 0);
        break;
    }
    case LVS_LIST: {
        int Col = I / ListRows(Lv);
        int Cols = std::max(1, C.right / ListCellWidth(Lv));
        if (Col < Lv.Top)
            ScrollTo(Lv, Col, 0, 0);
        else if (Col >= Lv.Top + Cols)
            ScrollTo(Lv, Col - Cols + 1, 0, 0);
        break;
    }
    default: {
        // These bounds already include the scroll offsets, so the part that sticks out is just the
        // distance to scroll. A cell 20 pixels above the top edge has B.top at -20, and YOffset
        // drops by 20.
        RECT B = Bounds(Lv, I);
        int Y = Lv.YOffset;
        if (B.top < 0) Y += B.top;
        if (B.bottom > C.bottom) Y += B.bottom - C.bottom;
        int X = Lv.XOffset;
        if (B.left < 0) X += B.left;
        if (B.right > C.right) X += B.right - C.right;
        ScrollTo(Lv, 0, X, Y);
        break;
    }
    }
}

// A WM_VSCROLL or WM_HSCROLL request: the new position from the old one, a line, a page and the
// last position.
int ScrollRequest(WORD Code, int Pos, int Line, int Page, int Last, int Thumb) {
    // The horizontal codes have the same values as the vertical ones (SB_LINELEFT is SB_LINEUP),
    // so this serves both directions. Results may leave the range, as ScrollTo clamps them; other
    // codes, such as SB_ENDSCROLL, leave the position alone.
    switch (Code) {
    case SB_LINEUP:
        return Pos - Line;
    case SB_LINEDOWN:
        return Pos + Line;
    case SB_PAGEUP:
        return Pos - Page;
    case SB_PAGEDOWN:
        return Pos + Page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return Thumb;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return Last;
    default:
        return Pos;
    }
}

void OnVScroll(ListView& Lv, WPARAM W) {
    WORD Code = LOWORD(W);
    int Thumb = HIWORD(W); // positions are never negative: all 16 bits count
    switch (View(Lv)) {
    case LVS_REPORT:
        ScrollTo(Lv, ScrollRequest(Code, Lv.Top, 1, std::max(1, CountPerPage(Lv)), MaxTop(Lv), Thumb),
                 Lv.XOffset, 0);
        break;
    case LVS_LIST:
        break; // the list view style has no vertical scrolling
    default:
        // A line is half a cell here, at least one pixel. SB_BOTTOM asks for the full content
        // height, which clamping turns into the last offset that still fills the window.
        ScrollTo(Lv, 0, Lv.XOffset,
                 ScrollRequest(Code, Lv.YOffset, std::max(1, IconCellH(Lv) / 2), Client(Lv).bottom,
                               ContentHeight(Lv), Thumb));
        break;
    }
}

void OnHScroll(ListView& Lv, WPARAM W) {
    WORD Code = LOWORD(W);
    int Thumb = HIWORD(W); // positions are never negative: all 16 bits count
    // In the list view the horizontal bar moves Top by whole columns and XOffset stays 0; the
    // other views scroll sideways by pixels.
    if (View(Lv) == LVS_LIST) {
        int Cols = std::max(1, Client(Lv).right / ListCellWidth(Lv));
        ScrollTo(Lv, ScrollRequest(Code, Lv.Top, 1, Cols, MaxTop(Lv), Thumb), 0, 0);
        return;
    }
    ScrollTo(Lv, Lv.Top,
             ScrollRequest(Code, Lv.XOffset, kHorzLineStep, Client(Lv).right, ContentWidth(Lv), Thumb),
             Lv.YOffset);
}

// LVM_SCROLL: pixels, in whole rows in report view (rounded to the nearest row) and whole columns in
// the list view style.
void ScrollBy(ListView& Lv, int Dx, int Dy) {
    switch (View(Lv)) {
    case LVS_REPORT: {
        int H = RowHeight(Lv);
        // With rows of 18, 25 pixels give (25 + 9) / 18 = 1 row and 30 give 39 / 18 = 2. Negative
        // distances are rounded as positive ones and then negated, since division rounds toward
        // zero and (-30 + 9) / 18 would give -1 instead of -2.
        int Rows = Dy >= 0 ? (Dy + H / 2) / H : -((-Dy + H / 2) / H);
        ScrollTo(Lv, Lv.Top + Rows, Lv.XOffset + Dx, 0);
        break;
    }
    case LVS_LIST: {
        int W = ListCellWidth(Lv);
        int Cols = Dx >= 0 ? (Dx + W / 2) / W : -((-Dx + W / 2) / W);
        ScrollTo(Lv, Lv.Top + Cols, 0, 0);
        break;
    }
    default:
        ScrollTo(Lv, 0, Lv.XOffset + Dx, Lv.YOffset + Dy);
        break;
    }
}

// ---- items and states ----------------------------------------------------------------------------

// Changes the state bits of Mask; false when the parent vetoed or nothing changed.
bool SetState(ListView& Lv, int I, UINT State, UINT Mask) {
    if (!Valid(Lv, I)) return false;
    // This reference is good only up to the first notification. A handler may insert or delete
    // rows, which moves the items, so the item is fetched again further down.
    Item& It = Lv.Items[static_cast<size_t>(I)];
    UINT Old = It.State;
    UINT New = (Old & ~Mask) | (State & Mask);
    // In a single-selection list the other selected rows are cleared before this one is set, each
    // through its own SetState with its own notifications. Those inner calls clear the bit, so
    // they don't enter this branch again.
    if ((New & LVIS_SELECTED) && (Style(Lv) & LVS_SINGLESEL) && !(Old & LVIS_SELECTED))
        for (int J = 0; Lv.SelCount > 0 && J < Count(Lv); ++J)
            if (J != I && (Lv.Items[static_cast<size_t>(J)].State & LVIS_SELECTED))
                SetState(Lv, J, 0, LVIS_SELECTED);
    // Setting bits that are already set sends nothing, so a parent isn't notified of changes that
    // are none.
    if (New == Old) return false;
    // The parent is asked before the item is touched; any answer but 0 keeps the old state.
    if (NotifyItem(Lv, LVN_ITEMCHANGING, I, LVIF_STATE, Old, New)) return false;
    // The old focus row gives up its bit first, with its own notifications, so that Lv.Focus and
    // the focused bits agree.
    if ((New & LVIS_FOCUSED) && !(Old & LVIS_FOCUSED) && Valid(Lv, Lv.Focus) && Lv.Focus != I)
        SetState(Lv, Lv.Focus, 0, LVIS_FOCUSED);
    // The handlers of the notifications may have deleted rows: the item may be gone, or another row
    // now stands at its index.
    if (!Valid(Lv, I)) return false;
    Item& Now = Lv.Items[static_cast<size_t>(I)];
    UINT Before = Now.State;
    // Worked out again from the item's present state, not from New, because a handler may have
    // changed other bits meanwhile. SelCount is then adjusted by comparing with Before, which
    // keeps a bit already flipped by a handler from being counted twice.
    Now.State = (Before & ~Mask) | (State & Mask);
    if ((Now.State & LVIS_SELECTED) != (Before & LVIS_SELECTED))
        Lv.SelCount += (Now.State & LVIS_SELECTED) ? 1 : -1;
    if (Now.State & LVIS_FOCUSED)
        Lv.Focus = I;
    else if (Lv.Focus == I)
        Lv.Focus = -1;
    InvalidateItem(Lv, I);
    // Sent last, when the count, the focus and the item agree, since the handler may query the
    // list or delete this very row. The item must not be used after it.
    NotifyItem(Lv, LVN_ITEMCHANGED, I, LVIF_STATE, Before, Now.State);
    return true;
}

// The list's rows as the shared selection rule sees them.
class RuleRows final : public detail::SelectionRows {
public:
    explicit RuleRows(ListView& Lv) : FLv(Lv) {}
    int RowCount() const override { return Count(FLv); }
    bool RowSelected(int I) const override {
        return Valid(FLv, I) && (FLv.Items[static_cast<size_t>(I)].State & LVIS_SELECTED);
    }
    // Goes through SetState, so each row the shared rule changes is announced to the parent, may
    // be vetoed and is counted in SelCount.
    void SelectRow(int I, bool On) override { SetState(FLv, I, On ? LVIS_SELECTED : 0, LVIS_SELECTED); }

private:
    ListView& FLv;
};

void SelectNone(ListView& Lv) {
    RuleRows Rows(Lv);
    // The count is read afresh on each pass, as a handler may delete rows during the loop, and the
    // loop ends as soon as nothing is selected.
    for (int J = 0; J < Count(Lv) && Lv.SelCount > 0; ++J)
        if (Rows.RowSelected(J)) Rows.SelectRow(J, false);
}

// A gesture on item I, as the rule every list shares says.
void PickItem(ListView& Lv, int I, detail::SelectionGesture Gesture, bool Shift, bool Ctrl) {
    const bool Multi = !(Style(Lv) & LVS_SINGLESEL);
    if (!Valid(Lv, I)) {
        // A click beside the items clears the selection, unless it was to extend it.
        if (Gesture == detail::SelectionGesture::Click && !(Multi && (Shift || Ctrl))) SelectNone(Lv);
        return;
    }
    // StepFor works out the new anchor and what happens to the rows; ApplyStep carries it out
    // through RuleRows.
    const detail::SelectionStep Step =
        detail::StepFor(Multi ? detail::SelectionKind::Extended : detail::SelectionKind::Single, Lv.Anchor, I,
                        Gesture, Shift, Ctrl);
    // The anchor is set before the rows change, so that a handler deleting rows moves it with its row.
    Lv.Anchor = Step.Anchor;
    RuleRows Rows(Lv);
    detail::ApplyStep(Rows, Step);
    // The item may have gone during the notifications.
    if (!Valid(Lv, I)) return;
    // Focus follows once the selection is settled. SetState does nothing if the row already has
    // the focus, but the row is scrolled into view either way.
    SetState(Lv, I, LVIS_FOCUSED, LVIS_FOCUSED);
    EnsureVisible(Lv, I, false);
}

void FixIndexAfterInsert(int& Index, int At) {
    // A row inserted at or before the index pushes it down: index 3 becomes 4 after an insert at 3
    // and stays 3 after one at 4. The mark -1 is left alone, because At is not negative.
    if (Index >= At) ++Index;
}
void FixIndexAfterDelete(int& Index, int At) {
    // Deleting the very row leaves no row; deleting an earlier one moves the index up, so 3
    // becomes 2 after row 1 goes.
    if (Index == At)
        Index = -1;
    else if (Index > At)
        --Index;
}

void ItemsChanged(ListView& Lv) {
    // The width is reset before the bars are updated, as the list and small-icon views compute
    // their scroll ranges from it.
    Lv.ListColumnWidth = -1;
    UpdateBars(Lv);
    InvalidateAll(Lv);
}

int InsertItem(ListView& Lv, const LVITEM& Src) {
    // An index past the end appends and a negative one inserts at the front. The place actually
    // used is returned.
    int At = std::clamp(Src.iItem, 0, Count(Lv));
    Item It;
    It.Texts.assign(std::max<size_t>(1, Lv.Columns.size()), std::string());
    if ((Src.mask & LVIF_TEXT) && Src.pszText) It.Texts[0] = Src.pszText;
    if (Src.mask & LVIF_IMAGE) It.Image = Src.iImage;
    if (Src.mask & LVIF_PARAM) It.Param = Src.lParam;
    if (Src.mask & LVIF_STATE) It.State = Src.state & Src.stateMask;
    Lv.Items.insert(Lv.Items.begin() + At, std::move(It));
    // The state was stored directly and not through SetState, so the selection count and the focus
    // are brought up to date by hand. The indexes are shifted before the new item may claim the
    // focus.
    if (Lv.Items[static_cast<size_t>(At)].State & LVIS_SELECTED) ++Lv.SelCount;
    FixIndexAfterInsert(Lv.Focus, At);
    FixIndexAfterInsert(Lv.Anchor, At);
    if (Lv.Items[static_cast<size_t>(At)].State & LVIS_FOCUSED) Lv.Focus = At;
    ItemsChanged(Lv);
    NotifyItem(Lv, LVN_INSERTITEM, At);
    return At;
}

bool DeleteItem(ListView& Lv, int I) {
    if (!Valid(Lv, I)) return false;
    // The item is still in place while the parent hears of it, so the parent can look it up and
    // release what its lParam refers to. The handler may delete rows itself, hence the second
    // check.
    NotifyItem(Lv, LVN_DELETEITEM, I);
    if (!Valid(Lv, I)) return false;
    // Has to come before the erase, because it reads the state of the item that is about to go.
    if (Lv.Items[static_cast<size_t>(I)].State & LVIS_SELECTED) --Lv.SelCount;
    Lv.Items.erase(Lv.Items.begin() + I);
    FixIndexAfterDelete(Lv.Focus, I);
    FixIndexAfterDelete(Lv.Anchor, I);
    ItemsChanged(Lv);
    return true;
}

void DeleteAll(ListView& Lv) {
    NMLISTVIEW Nm;
    // A nonzero answer says that the parent doesn't want one LVN_DELETEITEM per row. Otherwise the
    // rows are announced one by one and stay in the list until all have been.
    bool Quiet = Notify(Lv, LVN_DELETEALLITEMS, Nm.hdr) != 0;
    if (!Quiet)
        for (int I = 0; I < Count(Lv); ++I)
            NotifyItem(Lv, LVN_DELETEITEM, I);
    Lv.Items.clear();
    Lv.SelCount = 0;
    Lv.Focus = Lv.Anchor = -1;
    Lv.Top = Lv.XOffset = Lv.YOffset = 0;
    ItemsChanged(Lv);
}

std::string& TextOf(ListView& Lv, int I, int Sub) {
    auto& Texts = Lv.Items[static_cast<size_t>(I)].Texts;
    if (static_cast<size_t>(Sub) >= Texts.size()) Texts.resize(static_cast<size_t>(Sub) + 1);
    return Texts[static_cast<size_t>(Sub)];
}

// Max counts the closing zero: "abcdef" with a Max of 4 is cut to "abc" and 3 is returned. A null
// or empty buffer gets nothing.
int CopyText(const std::string& S, char* Out, int Max) {
    if (!Out || Max <= 0) return 0;
    size_t N = std::min(S.size(), static_cast<size_t>(Max - 1));
    std::memcpy(Out, S.data(), N);
    Out[N] = 0;
    return static_cast<int>(N);
}

// Text, image and parameter changes are announced like state changes; a veto keeps them out.
bool SetItem(ListView& Lv, const LVITEM& Src) {
    if (!Valid(Lv, Src.iItem)) return false;
    int I = Src.iItem;
    // State bits are left out here, because SetState at the end asks and announces on its own.
    // Sub-items have a text only, so their image and parameter flags are dropped.
    UINT Other = Src.mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
    if (Src.iSubItem > 0) Other &= LVIF_TEXT;
    if (Other) {
        // A veto ends the whole call, so a state change asked for along with it isn't made either.
        if (NotifyItem(Lv, LVN_ITEMCHANGING, I, Other)) return false;
        if (!Valid(Lv, I)) return false;
        Item& It = Lv.Items[static_cast<size_t>(I)];
        if (Other & LVIF_TEXT) {
            TextOf(Lv, I, Src.iSubItem) = Src.pszText ? Src.pszText : "";
            if (Src.iSubItem == 0) Lv.ListColumnWidth = -1;
        }
        if (Other & LVIF_IMAGE) It.Image = Src.iImage;
        if (Other & LVIF_PARAM) It.Param = Src.lParam;
        InvalidateItem(Lv, I);
        NotifyItem(Lv, LVN_ITEMCHANGED, I, Other);
    }
    if ((Src.mask & LVIF_STATE) && Src.iSubItem == 0) SetState(Lv, I, Src.state, Src.stateMask);
    return true;
}

// Fills just the fields named in the mask. The caller must have checked iItem; the state is cut
// down to the bits of stateMask.
void GetItem(ListView& Lv, LVITEM& Out) {
    const Item& It = Lv.Items[static_cast<size_t>(Out.iItem)];
    if (Out.mask & LVIF_TEXT) CopyText(TextOf(Lv, Out.iItem, Out.iSubItem), Out.pszText, Out.cchTextMax);
    if (Out.mask & LVIF_IMAGE) Out.iImage = It.Image;
    if (Out.mask & LVIF_PARAM) Out.lParam = It.Param;
    if (Out.mask & LVIF_STATE) Out.state = It.State & Out.stateMask;
}

// ---- columns ---------------------------------------------------------------------------------------

HDITEM ToHeaderItem(const Column& C) {
    HDITEM Hi;
    Hi.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    Hi.cxy = C.Width;
    // Points into the column's own string and isn't a copy, so the result must be used while the
    // column exists and its text is unchanged.
    Hi.pszText = const_cast<char*>(C.Text.c_str());
    // The justification bits pass through as they are because the HDF_ values equal the LVCFMT_
    // ones.
    Hi.fmt = (C.Fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING | ((C.Fmt & LVCFMT_IMAGE) ? HDF_IMAGE : 0);
    Hi.iImage = C.Image;
    return Hi;
}

void CreateHeader(ListView& Lv) {
    // Does nothing when a header exists or the view has no use for one, so it can be called on
    // creation and on each style change.
    if (Lv.Header || View(Lv) != LVS_REPORT || (Style(Lv) & LVS_NOCOLUMNHEADER)) return;
    RegisterHeaderClass();
    DWORD St = WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_HOTTRACK;
    if (!(Style(Lv) & LVS_NOSORTHEADER)) St |= HDS_BUTTONS;
    if (Lv.ExStyle & LVS_EX_HEADERDRAGDROP) St |= HDS_DRAGDROP;
    // Made with no size: the layout below places it (SetWindowPos) once it exists and its parent
    // has heard of it.
    Lv.Header = CreateWindowEx(0, WC_HEADER, "", St, 0, 0, 0, 0, Lv.Hwnd, nullptr, 0, nullptr);
    if (!Lv.Header) return;
    SendMessage(Lv.Header, WM_SETFONT, reinterpret_cast<WPARAM>(Lv.Font), 0);
    SendMessage(Lv.Header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Lv.Small));
    // Columns may have been added while no header existed, for instance in another view, so they
    // are handed over now in index order.
    for (size_t I = 0; I < Lv.Columns.size(); ++I) {
        HDITEM Hi = ToHeaderItem(Lv.Columns[I]);
        SendMessage(Lv.Header, HDM_INSERTITEM, I, reinterpret_cast<LPARAM>(&Hi));
    }
}

void DestroyHeader(ListView& Lv) {
    if (!Lv.Header) return;
    HWND H = Lv.Header;
    // The handle is cleared before the window goes, so messages that arrive while it is being
    // destroyed find a list without a header.
    Lv.Header = nullptr;
    DestroyWindow(H);
}

void ColumnsChanged(ListView& Lv) {
    UpdateBars(Lv);
    // Needed besides UpdateBars, which returns before placing the header when redrawing is off or
    // the list has LVS_NOSCROLL.
    PlaceHeader(Lv);
    InvalidateAll(Lv);
}

// Takes over the fields named in the mask and leaves the others, which lets inserting start from
// the defaults and LVM_SETCOLUMN from the present values. A negative width becomes 0.
void ApplyColumn(Column& C, const LVCOLUMN& Src) {
    if (Src.mask & LVCF_FMT) C.Fmt = Src.fmt;
    if (Src.mask & LVCF_WIDTH) C.Width = std::max(0, Src.cx);
    if ((Src.mask & LVCF_TEXT) && Src.pszText) C.Text = Src.pszText;
    if (Src.mask & LVCF_IMAGE) C.Image = Src.iImage;
}

// The widest text of the column plus margins, with room for the icon in column 0. It measures each
// row, so the cost grows with the list. UseHeader makes the column at least wide enough for its
// title.
int AutoWidth(ListView& Lv, int Col, bool UseHeader) {
    int W = 0;
    for (int I = 0; I < Count(Lv); ++I)
        W = std::max(W, TextWidth(Lv, TextOf(Lv, I, Col)));
    W += 2 * kListTextMargin + 2 * kListTextMargin;
    if (Col == 0) W += SmallW(Lv) + kListTextMargin;
    if (UseHeader)
        W = std::max(W, TextWidth(Lv, Lv.Columns[static_cast<size_t>(Col)].Text) + 4 * kListTextMargin + 4);
    return W;
}

void SetColumnWidth(ListView& Lv, int Col, int Width) {
    if (Width == LVSCW_AUTOSIZE || Width == LVSCW_AUTOSIZE_USEHEADER)
        Width = AutoWidth(Lv, Col, Width == LVSCW_AUTOSIZE_USEHEADER);
    // Stored before the header is told, so that a change notice coming back through HeaderNotify
    // finds the list already up to date. Other negative widths become 0.
    Lv.Columns[static_cast<size_t>(Col)].Width = std::max(0, Width);
    if (Lv.Header) {
        HDITEM Hi;
        Hi.mask = HDI_WIDTH;
        Hi.cxy = Lv.Columns[static_cast<size_t>(Col)].Width;
        SendMessage(Lv.Header, HDM_SETITEM, static_cast<WPARAM>(Col), reinterpret_cast<LPARAM>(&Hi));
    }
    ColumnsChanged(Lv);
}

// A header notification: widths follow the header, a click becomes LVN_COLUMNCLICK, the rest goes
// on to the list's parent, whose answer (a veto) is the list's.
LRESULT HeaderNotify(ListView& Lv, NMHDR* Hdr, WPARAM W) {
    auto* Nm = reinterpret_cast<NMHEADER*>(Hdr);
    // The header's click is not passed on; the parent gets LVN_COLUMNCLICK from the list instead,
    // with the column in iSubItem and -1 as the item.
    if (Hdr->code == HDN_ITEMCLICK) {
        NMLISTVIEW Lvn;
        Lvn.iItem = -1;
        Lvn.iSubItem = Nm->iItem;
        Notify(Lv, LVN_COLUMNCLICK, Lvn.hdr);
        return 0;
    }
    HWND Parent = GetParent(Lv.Hwnd);
    LRESULT R = Parent ? SendMessage(Parent, WM_NOTIFY, W, reinterpret_cast<LPARAM>(Hdr)) : 0;
    // The columns are drawn in the header's order, which a drop is about to change.
    if (Hdr->code == HDN_ENDDRAG && !R) InvalidateAll(Lv);
    if (Hdr->code == HDN_ITEMCHANGED && Nm->pitem && (Nm->pitem->mask & (HDI_WIDTH | HDI_ORDER)) &&
        Nm->iItem >= 0 && Nm->iItem < static_cast<int>(Lv.Columns.size())) {
        // The width is asked from the header and not taken from the notification, whose item has
        // no valid width when just the order changed.
        HDITEM Now;
        Now.mask = HDI_WIDTH;
        SendMessage(Lv.Header, HDM_GETITEM, static_cast<WPARAM>(Nm->iItem), reinterpret_cast<LPARAM>(&Now));
        Lv.Columns[static_cast<size_t>(Nm->iItem)].Width = Now.cxy;
        UpdateBars(Lv);
        InvalidateAll(Lv);
    }
    return R;
}

// ---- painting --------------------------------------------------------------------------------------

bool ShowsSelection(const ListView& Lv) {
    // Without the focus the selection is hidden unless LVS_SHOWSELALWAYS is set; DrawSelection
    // then paints it in the paler button colours.
    return Lv.HasFocus || (Style(Lv) & LVS_SHOWSELALWAYS);
}

UINT AlignFlags(int Fmt) {
    switch (Fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

// R is a copy, so taking off the margins doesn't change the caller's rectangle. DT_NOPREFIX keeps
// an ampersand in the text as a character instead of an underline mark.
void DrawLabel(HDC DC, const std::string& S, RECT R, UINT Align) {
    R.left += kListTextMargin;
    R.right -= kListTextMargin;
    DrawText(DC, S.c_str(), static_cast<int>(S.size()), &R,
             Align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// Besides filling the background this sets the text colour for the DrawLabel that follows, so it
// is called for unselected items too.
void DrawSelection(ListView& Lv, HDC DC, const RECT& R, bool Selected) {
    if (!Selected) {
        SetTextColor(DC, Lv.Text);
        return;
    }
    bool Active = Lv.HasFocus;
    gdi::FillSolidRect(DC, R, GetSysColor(Active ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    SetTextColor(DC, GetSysColor(Active ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
}

void PaintCheckBox(ListView& Lv, HDC DC, int I) {
    RECT Box = CheckRect(Lv, I);
    // CheckRect gives an empty rectangle when the list has no check boxes and in the icon view, so
    // callers needn't ask first.
    if (Box.right <= Box.left) return;
    UINT State =
        DFCS_BUTTONCHECK | DFCS_FLAT | (IsChecked(Lv.Items[static_cast<size_t>(I)]) ? DFCS_CHECKED : 0);
    DrawFrameControl(DC, &Box, DFC_BUTTON, State);
}

void PaintReportRow(ListView& Lv, HDC DC, int I) {
    Item& It = Lv.Items[static_cast<size_t>(I)];
    bool Selected = (It.State & LVIS_SELECTED) && ShowsSelection(Lv);
    RECT Row = Bounds(Lv, I);
    if (Style(Lv) & LVS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT Dis;
        Dis.CtlType = ODT_LISTVIEW;
        Dis.CtlID = static_cast<UINT>(GetWindowLong(Lv.Hwnd, GWL_ID));
        Dis.itemID = static_cast<UINT>(I);
        Dis.itemAction = ODA_DRAWENTIRE;
        // The parent gets the selected bit whether or not the list has the focus and decides
        // itself how to show it; the focus bit is passed only while the list has the focus.
        Dis.itemState = ((It.State & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                        ((It.State & LVIS_FOCUSED) && Lv.HasFocus ? ODS_FOCUS : 0);
        Dis.hwndItem = Lv.Hwnd;
        Dis.hDC = DC;
        Dis.rcItem = Row;
        Dis.itemData = static_cast<ULONG_PTR>(It.Param);
        // The parent may select its own fonts and colours into the DC, so its state is put back
        // before the next row is drawn.
        int Saved = SaveDC(DC);
        SendMessage(GetParent(Lv.Hwnd), WM_DRAWITEM, Dis.CtlID, reinterpret_cast<LPARAM>(&Dis));
        RestoreDC(DC, Saved);
        return;
    }
    bool FullRow = Lv.ExStyle & LVS_EX_FULLROWSELECT;
    // One fill lies under all cells, and the text colour it sets holds for each column. Without
    // full-row selection only the caption is highlighted, further down.
    if (FullRow) DrawSelection(Lv, DC, Row, Selected);
    for (int C : ColumnOrder(Lv)) {
        RECT Cell = CellRect(Lv, I, C);
        if (Cell.right <= Cell.left) continue;
        // Clipping to a cell can only shrink the clip region, so each cell starts from the saved
        // one. Without the restore the second cell would be cut to its overlap with the first and
        // show nothing.
        int Saved = SaveDC(DC);
        IntersectClipRect(DC, Cell.left, Cell.top, Cell.right, Cell.bottom);
        const Column& Col = Lv.Columns[static_cast<size_t>(C)];
        if (C == 0) {
            PaintCheckBox(Lv, DC, I);
            RECT Icon = IconRect(Lv, I);
            if (Lv.Small && It.Image >= 0 && It.Image < Lv.Small->Count())
                DrawNativeImage(Lv.Small, DC, It.Image, Icon.left,
                                Icon.top + (Icon.bottom - Icon.top - SmallH(Lv)) / 2,
                                Selected && Lv.HasFocus);
            RECT Label = LabelRect(Lv, I);
            if (!FullRow) {
                RECT Sel = Label;
                Sel.right =
                    std::min(Sel.left + TextWidth(Lv, It.Texts[0]) + 2 * kListTextMargin, Label.right);
                DrawSelection(Lv, DC, Sel, Selected);
            }
            DrawLabel(DC, It.Texts[0], Label, AlignFlags(Col.Fmt));
            if (!FullRow) SetTextColor(DC, Lv.Text);
        } else {
            DrawLabel(DC, TextOf(Lv, I, C), Cell, AlignFlags(Col.Fmt));
        }
        RestoreDC(DC, Saved);
    }
    // Drawn after the cells, when their clipping has been undone, so that the frame can span
    // several columns.
    if ((It.State & LVIS_FOCUSED) && Lv.HasFocus) {
        RECT F = SelectBounds(Lv, I);
        DrawFocusRect(DC, &F);
    }
}

void PaintIconItem(ListView& Lv, HDC DC, int I) {
    Item& It = Lv.Items[static_cast<size_t>(I)];
    PaintCheckBox(Lv, DC, I);
    bool Selected = (It.State & LVIS_SELECTED) && ShowsSelection(Lv);
    HIMAGELIST Images = View(Lv) == LVS_ICON ? Lv.Large : Lv.Small;
    RECT Icon = IconRect(Lv, I);
    if (Images && It.Image >= 0 && It.Image < Images->Count())
        DrawNativeImage(Images, DC, It.Image, Icon.left,
                        Icon.top +
                            (View(Lv) == LVS_ICON ? 0 : (Icon.bottom - Icon.top - Images->Height()) / 2),
                        Selected && Lv.HasFocus);
    RECT Label = LabelRect(Lv, I);
    int Saved = SaveDC(DC);
    IntersectClipRect(DC, Label.left, Label.top, Label.right, Label.bottom);
    RECT Sel = Label;
    // In the list and small-icon views the highlight ends with the text, but not beyond the label;
    // in icon view it fills the whole label area.
    if (View(Lv) != LVS_ICON)
        Sel.right = std::min(Sel.left + TextWidth(Lv, It.Texts[0]) + 2 * kListTextMargin, Label.right);
    DrawSelection(Lv, DC, Sel, Selected);
    DrawLabel(DC, It.Texts[0], Label, View(Lv) == LVS_ICON ? DT_CENTER : DT_LEFT);
    RestoreDC(DC, Saved);
    if ((It.State & LVIS_FOCUSED) && Lv.HasFocus) DrawFocusRect(DC, &Sel);
}

// The items that may meet Area: a range of indexes in the view's order.
void VisibleRange(ListView& Lv, const RECT& Area, int& First, int& Last) {
    switch (View(Lv)) {
    case LVS_REPORT: {
        int H = RowHeight(Lv);
        int Top = HeaderHeight(Lv);
        // With a header of 20, rows of 18 and Top at 3, an area from 56 to 92 gives First = 3 + 36
        // / 18 = 5 and Last = 3 + 71 / 18 = 6. The bottom edge isn't part of the area, hence the -
        // 1.
        First = Lv.Top + std::max(0, Area.top - Top) / H;
        Last = Lv.Top + std::max(0, Area.bottom - 1 - Top) / H;
        break;
    }
    case LVS_LIST: {
        int Rows = ListRows(Lv);
        int W = ListCellWidth(Lv);
        // Takes whole columns, from the first item of the leftmost one touched to the last item of
        // the rightmost. The icon views do the same with whole rows.
        First = (Lv.Top + std::max(0, Area.left) / W) * Rows;
        Last = (Lv.Top + std::max(0, Area.right - 1) / W + 1) * Rows - 1;
        break;
    }
    default: {
        int PerRow = IconsPerRow(Lv);
        int H = IconCellH(Lv);
        First = std::max(0, (Area.top + Lv.YOffset) / H) * PerRow;
        Last = ((Area.bottom - 1 + Lv.YOffset) / H + 1) * PerRow - 1;
        break;
    }
    }
    First = std::max(0, First);
    // In an empty list Last becomes -1, below First, and the paint loop doesn't run.
    Last = std::min(Count(Lv) - 1, Last);
}

void Paint(ListView& Lv, HDC DC) {
    RECT Area;
    if (GetClipBox(DC, &Area) == NULLREGION) return;
    RECT C = Client(Lv);
    IntersectRect(&Area, &Area, &C);
    int Saved = SaveDC(DC);
    // The header is a child window over the top rows: leave its place to it.
    int HeaderBottom = View(Lv) == LVS_REPORT ? HeaderHeight(Lv) : 0;
    if (HeaderBottom) ExcludeClipRect(DC, 0, 0, C.right, HeaderBottom);
    // The background is filled here because WM_ERASEBKGND does nothing. Only the area to be drawn
    // is filled.
    gdi::FillSolidRect(DC, Area, Lv.Bk);
    SelectObject(DC, FontObject(Lv));
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, Lv.Text);
    int First = 0, Last = -1;
    VisibleRange(Lv, Area, First, Last);
    for (int I = First; I <= Last; ++I) {
        RECT B = Bounds(Lv, I);
        // The range is rough, so items wholly behind the header or below the window are skipped
        // here.
        if (B.bottom <= HeaderBottom || B.top >= C.bottom) continue;
        if (View(Lv) == LVS_REPORT)
            PaintReportRow(Lv, DC, I);
        else
            PaintIconItem(Lv, DC, I);
    }
    RestoreDC(DC, Saved);
}

// ---- input -----------------------------------------------------------------------------------------

bool KeyShift() {
    return GetKeyState(VK_SHIFT) < 0;
}
bool KeyCtrl() {
    return GetKeyState(VK_CONTROL) < 0;
}

void ToggleCheck(ListView& Lv, int I) {
    bool Checked = IsChecked(Lv.Items[static_cast<size_t>(I)]);
    // A row without a state image or with an unchecked box gets image 2, a checked one gets image
    // 1. As this runs through SetState, the parent can veto it and is told of it.
    SetState(Lv, I, INDEXTOSTATEIMAGEMASK(Checked ? 1 : 2), LVIS_STATEIMAGEMASK);
}

void OnKeyDown(ListView& Lv, WPARAM Key) {
    NMLVKEYDOWN Kd;
    Kd.wVKey = static_cast<WORD>(Key);
    Notify(Lv, LVN_KEYDOWN, Kd.hdr);
    // Tested after the notification, since the parent may have emptied the list while handling the
    // key.
    if (Count(Lv) == 0) return;
    int From = Valid(Lv, Lv.Focus) ? Lv.Focus : 0;
    // A page in the report moves one row less than fits, so one row stays in sight: 10 visible
    // rows give a step of 9.
    int Page = std::max(1, CountPerPage(Lv) - (View(Lv) == LVS_REPORT ? 1 : 0));
    // Indexes run down the columns in the list view, so left and right jump a whole column there.
    // In the icon views they run across, so up and down jump a whole row.
    int Across = 1, Down = 1;
    if (View(Lv) == LVS_LIST) Across = ListRows(Lv);
    if (View(Lv) == LVS_ICON || View(Lv) == LVS_SMALLICON) Down = IconsPerRow(Lv);
    int To = From;
    switch (Key) {
    case VK_UP:
        To = From - Down;
        break;
    case VK_DOWN:
        To = From + Down;
        break;
    case VK_LEFT:
        To = From - Across;
        break;
    case VK_RIGHT:
        To = From + Across;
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
        To = Count(Lv) - 1;
        break;
    case VK_SPACE: {
        if (!Valid(Lv, Lv.Focus)) return;
        // Kept in a local, because handlers called by ToggleCheck may move the focus before the
        // row is picked.
        const int Row = Lv.Focus;
        // With check boxes plain Space also turns the focused row's box.
        if (CheckW(Lv) && !KeyCtrl()) ToggleCheck(Lv, Row);
        PickItem(Lv, Row, detail::SelectionGesture::Space, KeyShift(), KeyCtrl());
        return;
    }
    default:
        return;
    }
    // The report has one item per row, so left and right scroll it sideways and leave focus and
    // selection alone.
    if (View(Lv) == LVS_REPORT && (Key == VK_LEFT || Key == VK_RIGHT)) {
        OnHScroll(Lv, Key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT);
        return;
    }
    // Moves past either end stop at the first or last item. In an icon view with 5 per row, Up
    // from item 2 gives -3 and so goes to item 0.
    To = std::clamp(To, 0, Count(Lv) - 1);
    PickItem(Lv, To, detail::SelectionGesture::Move, KeyShift(), KeyCtrl());
}

void OnButtonDown(ListView& Lv, WPARAM Keys, LPARAM L, bool Right) {
    // The focus comes first, since the parent is notified of it and may change the list; the hit
    // test then sees the rows as they are now.
    if (GetFocus() != Lv.Hwnd) SetFocus(Lv.Hwnd);
    LVHITTESTINFO Ht = HitTest(Lv, LParamToPoint(L));
    if (!Right && Ht.flags == LVHT_ONITEMSTATEICON) ToggleCheck(Lv, Ht.iItem);
    if (Right) {
        // The right button selects what it hits unless that is already selected.
        if (Valid(Lv, Ht.iItem) && !(Lv.Items[static_cast<size_t>(Ht.iItem)].State & LVIS_SELECTED))
            PickItem(Lv, Ht.iItem, detail::SelectionGesture::Click, false, false);
        return;
    }
    // A point that hit no item gives an invalid index, which PickItem takes as a click beside the
    // items. A click on a check box ends here too, so it also selects its row.
    PickItem(Lv, Ht.iItem, detail::SelectionGesture::Click, (Keys & MK_SHIFT) != 0, (Keys & MK_CONTROL) != 0);
}

void OnStyleChanged(ListView& Lv, const STYLESTRUCT* Ss) {
    DWORD Changed = Ss->styleOld ^ Ss->styleNew;
    if (Changed & (LVS_TYPEMASK | LVS_NOCOLUMNHEADER)) {
        // Top means rows in one view and columns in another, and the pixel offsets don't carry
        // over either, so a new view starts at its beginning.
        Lv.Top = Lv.XOffset = Lv.YOffset = 0;
        if (View(Lv) == LVS_REPORT && !(Style(Lv) & LVS_NOCOLUMNHEADER))
            CreateHeader(Lv);
        else
            DestroyHeader(Lv);
        Lv.ListColumnWidth = -1;
    }
    // The existing header is changed in place, so it keeps its columns and their order.
    if (Lv.Header && (Changed & LVS_NOSORTHEADER)) {
        LONG_PTR Hs = GetWindowLong(Lv.Header, GWL_STYLE);
        Hs = (Style(Lv) & LVS_NOSORTHEADER) ? (Hs & ~static_cast<LONG_PTR>(HDS_BUTTONS)) : (Hs | HDS_BUTTONS);
        SetWindowLong(Lv.Header, GWL_STYLE, Hs);
    }
    UpdateBars(Lv);
    InvalidateAll(Lv);
}

LRESULT ListProc(HWND H, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_NCCREATE) {
        auto Made = std::make_unique<ListView>();
        Made->Hwnd = H;
        Made->Bk = GetSysColor(COLOR_WINDOW);
        Made->Text = GetSysColor(COLOR_WINDOWTEXT);
        Lists()[H] = std::move(Made);
        return DefWindowProc(H, Msg, W, L);
    }
    ListView* Lv = Find(H);
    // Messages sent before WM_NCCREATE or after WM_NCDESTROY find no state and get the default
    // treatment.
    if (!Lv) return DefWindowProc(H, Msg, W, L);
    switch (Msg) {
    case WM_CREATE:
        // The order counts: row heights need the measured font, and the scroll ranges need both
        // the font and the header's height.
        MeasureFont(*Lv);
        CreateHeader(*Lv);
        UpdateBars(*Lv);
        return 0;
    case WM_NCDESTROY:
        // Ends the life of the state, so Lv must not be used from here on.
        Lists().erase(H);
        return DefWindowProc(H, Msg, W, L);
    case WM_DESTROY:
        // Runs while the window still exists, so the parent gets its LVN_DELETEITEM notifications
        // on closing and can release the data of its rows.
        DeleteAll(*Lv);
        return DefWindowProc(H, Msg, W, L);
    case WM_SETFONT:
        Lv->Font = reinterpret_cast<HFONT>(W);
        MeasureFont(*Lv);
        Lv->ListColumnWidth = -1;
        if (Lv->Header) SendMessage(Lv->Header, WM_SETFONT, W, L);
        UpdateBars(*Lv);
        if (LOWORD(L)) InvalidateAll(*Lv);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(Lv->Font);
    case WM_SETREDRAW:
        Lv->Redraw = W != 0;
        if (Lv->Redraw) {
            UpdateBars(*Lv);
            InvalidateAll(*Lv);
        }
        return 0;
    case WM_SIZE:
        UpdateBars(*Lv);
        InvalidateAll(*Lv);
        return DefWindowProc(H, Msg, W, L);
    case WM_STYLECHANGED:
        if (static_cast<int>(W) == GWL_STYLE) OnStyleChanged(*Lv, reinterpret_cast<const STYLESTRUCT*>(L));
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting fills the background itself
    case WM_PAINT:
        PaintIntoDC(H, W, [Lv](HDC DC) { Paint(*Lv, DC); });
        return 0;
    case WM_NOTIFY: {
        auto* Hdr = reinterpret_cast<NMHDR*>(L);
        // Notifications the header sends while it is being created are ignored, as Lv->Header is
        // set only when CreateWindowEx returns.
        if (Hdr && Lv->Header && Hdr->hwndFrom == Lv->Header) return HeaderNotify(*Lv, Hdr, W);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        Lv->HasFocus = Msg == WM_SETFOCUS;
        InvalidateAll(*Lv);
        NMHDR Hdr;
        Notify(*Lv, Lv->HasFocus ? NM_SETFOCUS : NM_KILLFOCUS, Hdr);
        return 0;
    }
    case WM_KEYDOWN:
        OnKeyDown(*Lv, W);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so
        // it is first handled as a press and then reported as NM_DBLCLK.
        OnButtonDown(*Lv, W, L, false);
        if (Msg == WM_LBUTTONDBLCLK) {
            NMHDR Hdr;
            Notify(*Lv, NM_DBLCLK, Hdr);
        }
        return 0;
    case WM_RBUTTONDOWN:
        OnButtonDown(*Lv, W, L, true);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        NMHDR Hdr;
        Notify(*Lv, Msg == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK, Hdr);
        // The default handling goes on after the notification, since it is what turns the right
        // button's release into WM_CONTEXTMENU.
        return DefWindowProc(H, Msg, W, L);
    }
    case WM_VSCROLL:
        OnVScroll(*Lv, W);
        return 0;
    case WM_HSCROLL:
        OnHScroll(*Lv, W);
        return 0;
    case WM_MOUSEWHEEL: {
        // Turning the wheel away from the user counts as positive and scrolls up, hence the
        // subtraction: a delta of 240 is 2 notches and moves the report up 6 rows, the list view 2
        // columns.
        int Notches = GET_WHEEL_DELTA_WPARAM(W) / WHEEL_DELTA;
        if (View(*Lv) == LVS_LIST)
            ScrollTo(*Lv, Lv->Top - Notches, 0, 0);
        else if (View(*Lv) == LVS_REPORT)
            ScrollTo(*Lv, Lv->Top - Notches * kWheelLines, Lv->XOffset, 0);
        else
            ScrollTo(*Lv, 0, Lv->XOffset,
                     Lv->YOffset - Notches * kWheelLines * std::max(1, IconCellH(*Lv) / 2));
        return 0;
    }
    // ---- items
    case LVM_GETITEMCOUNT:
        return Count(*Lv);
    case LVM_INSERTITEM: {
        auto* Src = reinterpret_cast<const LVITEM*>(L);
        return Src ? InsertItem(*Lv, *Src) : -1;
    }
    case LVM_DELETEITEM:
        return DeleteItem(*Lv, static_cast<int>(W));
    case LVM_DELETEALLITEMS:
        DeleteAll(*Lv);
        return TRUE;
    case LVM_SETITEM: {
        auto* Src = reinterpret_cast<const LVITEM*>(L);
        return Src && SetItem(*Lv, *Src);
    }
    case LVM_GETITEM: {
        auto* Out = reinterpret_cast<LVITEM*>(L);
        if (!Out || !Valid(*Lv, Out->iItem)) return FALSE;
        GetItem(*Lv, *Out);
        return TRUE;
    }
    case LVM_SETITEMTEXT: {
        auto* Src = reinterpret_cast<const LVITEM*>(L);
        if (!Src) return FALSE;
        // Works on a copy, because the row comes in W and the mask must be limited to the text,
        // while the caller's structure stays as it is.
        LVITEM Copy = *Src;
        Copy.iItem = static_cast<int>(W);
        Copy.mask = LVIF_TEXT;
        return SetItem(*Lv, Copy);
    }
    case LVM_GETITEMTEXT: {
        auto* Out = reinterpret_cast<LVITEM*>(L);
        if (!Out || !Valid(*Lv, static_cast<int>(W))) return 0;
        return CopyText(TextOf(*Lv, static_cast<int>(W), Out->iSubItem), Out->pszText, Out->cchTextMax);
    }
    case LVM_SETITEMSTATE: {
        auto* Src = reinterpret_cast<const LVITEM*>(L);
        if (!Src) return FALSE;
        auto I = static_cast<int>(W);
        // An index of -1 stands for the whole list. Each row is still changed and announced by
        // itself.
        if (I == -1) {
            for (int J = 0; J < Count(*Lv); ++J)
                SetState(*Lv, J, Src->state, Src->stateMask);
            return TRUE;
        }
        if (!Valid(*Lv, I)) return FALSE;
        SetState(*Lv, I, Src->state, Src->stateMask);
        // Selecting a row from code gives a later Shift selection its starting point, but an
        // anchor that still names a row is kept.
        if ((Src->stateMask & Src->state & LVIS_SELECTED) && !Valid(*Lv, Lv->Anchor)) Lv->Anchor = I;
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return Valid(*Lv, static_cast<int>(W)) ? (Lv->Items[W].State & static_cast<UINT>(L)) : 0;
    case LVM_GETSELECTEDCOUNT:
        return Lv->SelCount;
    case LVM_GETNEXTITEM: {
        auto Flags = static_cast<UINT>(L);
        int Start = static_cast<int>(W);
        // One focused row at most is tracked, so no search is needed. It counts only if it lies
        // after Start, as the search below also begins with the next item.
        if ((Flags & LVNI_FOCUSED) && !(Flags & LVNI_SELECTED)) return Lv->Focus > Start ? Lv->Focus : -1;
        for (int I = std::max(0, Start + 1); I < Count(*Lv); ++I) {
            UINT S = Lv->Items[static_cast<size_t>(I)].State;
            if (((Flags & LVNI_SELECTED) && !(S & LVIS_SELECTED)) ||
                ((Flags & LVNI_FOCUSED) && !(S & LVIS_FOCUSED)))
                continue;
            return I;
        }
        return -1;
    }
    case LVM_GETSELECTIONMARK:
        return Lv->Anchor;
    case LVM_SETSELECTIONMARK: {
        int Old = Lv->Anchor;
        Lv->Anchor = static_cast<int>(L);
        return Old;
    }
    case LVM_GETITEMRECT: {
        auto* R = reinterpret_cast<RECT*>(L);
        int I = static_cast<int>(W);
        if (!R || !Valid(*Lv, I)) return FALSE;
        // The caller puts the wanted part into R->left, which the result then overwrites.
        switch (R->left) {
        case LVIR_ICON:
            *R = IconRect(*Lv, I);
            break;
        case LVIR_LABEL:
            *R = LabelRect(*Lv, I);
            break;
        case LVIR_SELECTBOUNDS:
            *R = SelectBounds(*Lv, I);
            break;
        default:
            *R = Bounds(*Lv, I);
            break;
        }
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* R = reinterpret_cast<RECT*>(L);
        int I = static_cast<int>(W);
        if (!R || !Valid(*Lv, I) || View(*Lv) != LVS_REPORT) return FALSE;
        // Here R->top brings the sub-item index and R->left the part, so both are read before the
        // rectangle is filled in.
        int Sub = R->top;
        if (Sub < 0 || Sub >= static_cast<int>(Lv->Columns.size())) return FALSE;
        *R = Sub == 0 && R->left == LVIR_LABEL ? LabelRect(*Lv, I) : CellRect(*Lv, I, Sub);
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* Info = reinterpret_cast<LVHITTESTINFO*>(L);
        if (!Info) return -1;
        *Info = HitTest(*Lv, Info->pt);
        return Info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        EnsureVisible(*Lv, static_cast<int>(W), L != 0);
        return Valid(*Lv, static_cast<int>(W));
    case LVM_SCROLL:
        ScrollBy(*Lv, static_cast<int>(W), static_cast<int>(L));
        return TRUE;
    case LVM_GETTOPINDEX:
        if (View(*Lv) == LVS_REPORT) return Count(*Lv) ? Lv->Top : 0;
        if (View(*Lv) == LVS_LIST) return Lv->Top * ListRows(*Lv);
        return 0;
    case LVM_GETCOUNTPERPAGE:
        return CountPerPage(*Lv);
    case LVM_GETORIGIN: {
        auto* P = reinterpret_cast<POINT*>(L);
        if (!P || View(*Lv) == LVS_REPORT || View(*Lv) == LVS_LIST) return FALSE;
        *P = POINT{Lv->XOffset, Lv->YOffset};
        return TRUE;
    }
    case LVM_GETVIEWRECT: {
        auto* R = reinterpret_cast<RECT*>(L);
        if (!R) return FALSE;
        int Hgt = View(*Lv) == LVS_REPORT ? HeaderHeight(*Lv) + Count(*Lv) * RowHeight(*Lv)
                  : View(*Lv) == LVS_LIST ? ListRows(*Lv) * RowHeight(*Lv)
                                          : ContentHeight(*Lv);
        *R = RECT{-Lv->XOffset, -Lv->YOffset, ContentWidth(*Lv) - Lv->XOffset, Hgt - Lv->YOffset};
        return TRUE;
    }
    case LVM_REDRAWITEMS:
        // Both ends are included; indexes outside the list are passed over by InvalidateItem.
        for (int I = static_cast<int>(W); I <= static_cast<int>(L); ++I)
            InvalidateItem(*Lv, I);
        return TRUE;
    case LVM_UPDATE:
        InvalidateItem(*Lv, static_cast<int>(W));
        return TRUE;
    // ---- columns
    case LVM_INSERTCOLUMN: {
        auto* Src = reinterpret_cast<const LVCOLUMN*>(L);
        if (!Src) return -1;
        int At = std::clamp(static_cast<int>(W), 0, static_cast<int>(Lv->Columns.size()));
        Column C;
        ApplyColumn(C, *Src);
        Lv->Columns.insert(Lv->Columns.begin() + At, C);
        // Sub-item texts stay with their column.
        if (At > 0)
            for (Item& It : Lv->Items)
                if (It.Texts.size() > static_cast<size_t>(At))
                    It.Texts.insert(It.Texts.begin() + At, std::string());
        if (Lv->Header) {
            HDITEM Hi = ToHeaderItem(C);
            // Without an order from the caller, the place on screen is left to the header.
            if (Src->mask & LVCF_ORDER) {
                Hi.mask |= HDI_ORDER;
                Hi.iOrder = Src->iOrder;
            }
            SendMessage(Lv->Header, HDM_INSERTITEM, static_cast<WPARAM>(At), reinterpret_cast<LPARAM>(&Hi));
        }
        ColumnsChanged(*Lv);
        return At;
    }
    case LVM_DELETECOLUMN: {
        int Col = static_cast<int>(W);
        if (Col < 0 || Col >= static_cast<int>(Lv->Columns.size())) return FALSE;
        Lv->Columns.erase(Lv->Columns.begin() + Col);
        // Deleting column 0 leaves the texts alone, because Texts[0] must remain as the caption
        // that each view draws.
        if (Col > 0)
            for (Item& It : Lv->Items)
                if (It.Texts.size() > static_cast<size_t>(Col)) It.Texts.erase(It.Texts.begin() + Col);
        if (Lv->Header) SendMessage(Lv->Header, HDM_DELETEITEM, W, 0);
        ColumnsChanged(*Lv);
        return TRUE;
    }
    case LVM_SETCOLUMN: {
        auto* Src = reinterpret_cast<const LVCOLUMN*>(L);
        int Col = static_cast<int>(W);
        if (!Src || Col < 0 || Col >= static_cast<int>(Lv->Columns.size())) return FALSE;
        ApplyColumn(Lv->Columns[static_cast<size_t>(Col)], *Src);
        if (Lv->Header) {
            HDITEM Hi = ToHeaderItem(Lv->Columns[static_cast<size_t>(Col)]);
            SendMessage(Lv->Header, HDM_SETITEM, W, reinterpret_cast<LPARAM>(&Hi));
        }
        ColumnsChanged(*Lv);
        return TRUE;
    }
    case LVM_GETCOLUMN: {
        auto* Out = reinterpret_cast<LVCOLUMN*>(L);
        int Col = static_cast<int>(W);
        if (!Out || Col < 0 || Col >= static_cast<int>(Lv->Columns.size())) return FALSE;
        const Column& C = Lv->Columns[static_cast<size_t>(Col)];
        if (Out->mask & LVCF_FMT) Out->fmt = C.Fmt;
        if (Out->mask & LVCF_WIDTH) Out->cx = C.Width;
        if (Out->mask & LVCF_TEXT) CopyText(C.Text, Out->pszText, Out->cchTextMax);
        if (Out->mask & LVCF_IMAGE) Out->iImage = C.Image;
        if (Out->mask & LVCF_SUBITEM) Out->iSubItem = Col;
        if (Out->mask & LVCF_ORDER) {
            std::vector<int> Order = ColumnOrder(*Lv);
            Out->iOrder = static_cast<int>(std::find(Order.begin(), Order.end(), Col) - Order.begin());
        }
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
        int Col = static_cast<int>(W);
        if (View(*Lv) == LVS_LIST) return ListCellWidth(*Lv);
        if (Col < 0 || Col >= static_cast<int>(Lv->Columns.size())) return 0;
        return Lv->Columns[static_cast<size_t>(Col)].Width;
    }
    case LVM_SETCOLUMNWIDTH: {
        int Col = static_cast<int>(W);
        if (Col < 0 || Col >= static_cast<int>(Lv->Columns.size())) return FALSE;
        // The width is the signed low word: 0xFFFF becomes -1, so that LVSCW_AUTOSIZE and
        // LVSCW_AUTOSIZE_USEHEADER are recognised.
        SetColumnWidth(*Lv, Col, static_cast<int>(static_cast<short>(LOWORD(L))));
        return TRUE;
    }
    case LVM_GETCOLUMNORDERARRAY: {
        auto* Out = reinterpret_cast<int*>(L);
        // The whole order is copied out, so the caller's count must match the number of columns
        // exactly.
        if (!Out || static_cast<size_t>(W) != Lv->Columns.size()) return FALSE;
        std::vector<int> Order = ColumnOrder(*Lv);
        std::copy(Order.begin(), Order.end(), Out);
        return TRUE;
    }
    case LVM_SETCOLUMNORDERARRAY: {
        // The order is stored in the header alone, so without one there is nothing to set.
        if (!Lv->Header) return FALSE;
        LRESULT R = SendMessage(Lv->Header, HDM_SETORDERARRAY, W, L);
        InvalidateAll(*Lv);
        return R;
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(Lv->Header);
    // ---- looks
    case LVM_SETIMAGELIST: {
        HIMAGELIST New = reinterpret_cast<HIMAGELIST>(L);
        // Any other value of W addresses the state images. The former list is returned to the
        // caller and not destroyed here.
        HIMAGELIST* Slot = W == LVSIL_NORMAL ? &Lv->Large : W == LVSIL_SMALL ? &Lv->Small : &Lv->StateImages;
        HIMAGELIST Old = *Slot;
        *Slot = New;
        if (W == LVSIL_SMALL && Lv->Header) SendMessage(Lv->Header, HDM_SETIMAGELIST, 0, L);
        Lv->ListColumnWidth = -1;
        UpdateBars(*Lv);
        InvalidateAll(*Lv);
        return reinterpret_cast<LRESULT>(Old);
    }
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(W == LVSIL_NORMAL  ? Lv->Large
                                         : W == LVSIL_SMALL ? Lv->Small
                                                            : Lv->StateImages);
    case LVM_SETBKCOLOR:
        Lv->Bk = static_cast<COLORREF>(L);
        InvalidateAll(*Lv);
        return TRUE;
    case LVM_GETBKCOLOR:
        return Lv->Bk;
    case LVM_SETTEXTCOLOR:
        Lv->Text = static_cast<COLORREF>(L);
        InvalidateAll(*Lv);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return Lv->Text;
    case LVM_SETTEXTBKCOLOR:
        return TRUE; // text is always drawn over the row's own background
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD Old = Lv->ExStyle;
        // A mask of 0 means all bits. With check boxes (4) and full-row selection (0x20) set, a
        // mask of 0x20 and a value of 0 leave 4, so the check boxes stay.
        DWORD Mask = W ? static_cast<DWORD>(W) : 0xFFFFFFFFu;
        Lv->ExStyle = (Old & ~Mask) | (static_cast<DWORD>(L) & Mask);
        // Dragging columns is done by the header, so its own style has to follow this bit. A
        // header created later picks it up in CreateHeader.
        if (Lv->Header) {
            LONG_PTR Hs = GetWindowLong(Lv->Header, GWL_STYLE);
            Hs = (Lv->ExStyle & LVS_EX_HEADERDRAGDROP) ? (Hs | HDS_DRAGDROP)
                                                       : (Hs & ~static_cast<LONG_PTR>(HDS_DRAGDROP));
            SetWindowLong(Lv->Header, GWL_STYLE, Hs);
        }
        InvalidateAll(*Lv);
        return Old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return Lv->ExStyle;
    default:
        return DefWindowProc(H, Msg, W, L);
    }
}

} // namespace

// Can be called repeatedly, since an already registered class ends it early. CS_DBLCLKS is needed
// for the double-click message that ListProc turns into NM_DBLCLK.
void RegisterListViewClass() {
    RegisterHeaderClass();
    WNDCLASS Wc;
    if (GetClassInfo(0, WC_LISTVIEW, &Wc)) return;
    Wc = WNDCLASS{};
    Wc.style = CS_DBLCLKS;
    Wc.lpfnWndProc = &ListProc;
    Wc.hCursor = LoadCursor(0, IDC_ARROW);
    Wc.lpszClassName = WC_LISTVIEW;
    RegisterClass(&Wc);
}

} // namespace win
