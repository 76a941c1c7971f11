// The tree window class. Rows are the items whose parents are all expanded, top to bottom; a row is
// as high as the font (plus kRowPadding) or the image, whichever is higher. An item of level n starts
// n indents from the left, one more with TVS_LINESATROOT; its expand button sits in the indent to the
// left of it. The vertical scroll state counts rows (page: the whole rows shown, position: the top
// row), the horizontal one pixels; both are kept whether the bars show or not. With TVS_HASLINES
// dotted lines join each item to its parent's column.
#include "platform/gui/NativeTree.h"
#include "platform/gui/NativeWindowState.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace win {

// Runs a tree control: the window procedure turns TVM_ messages, mouse, keys and scrolling into
// changes on a per-window tree of items and paints the result. Parents own their children, an
// item's address serves as its HTREEITEM handle, and a set of live addresses tells whether a
// handle can be followed. Row lists, heights and widths are not cached but worked out from the
// items on demand, so a layout change has to end in Changed, which clamps the scroll state and
// repaints. Selecting and expanding notify the parent window midway, so state is looked up again
// afterwards.
struct TREEITEM {
    std::string Text;
    int Image = -1;
    // A negative value means there is no separate picture for the selected state; Paint then falls
    // back to Image.
    int SelectedImage = -1;
    LPARAM Param = 0;
    // May be true on an item without children; children added later then show at once.
    bool Expanded = false;
    // Null only for the hidden Tree::Root, which is how Level and DrawLines know where to stop
    // climbing.
    TREEITEM* Parent = nullptr;
    std::vector<std::unique_ptr<TREEITEM>> Children;
};

namespace {

constexpr int kDefaultIndent = 19;
constexpr int kRowPadding = 2;
// Odd, so the button has a middle pixel (offset 4 of 9) for the strokes of its plus and minus.
constexpr int kButtonSize = 9;
constexpr int kTextGap = 3;
constexpr int kTextPadding = 2;

// State of one window, made in WM_NCCREATE and dropped in WM_NCDESTROY. The font and image lists
// are borrowed: setting a new one just replaces the pointer and frees nothing.
struct Tree {
    HWND Hwnd = nullptr;
    // Hidden parent of the top-level items. It is not in Live, is not a row, and is not handed out
    // by NextItem.
    TREEITEM Root;
    // Holds the items at any depth, collapsed ones included. Insert and Forget must keep it in
    // step with the tree, since Valid relies on it and TVM_GETCOUNT answers its size.
    std::unordered_set<TREEITEM*> Live;
    TREEITEM* Caret = nullptr;
    int Top = 0;
    int XOffset = 0;
    HIMAGELIST Images = nullptr;
    HIMAGELIST StateImages = nullptr;
    HFONT Font = nullptr;
    int Indent = kDefaultIndent;
    bool Focused = false;
    // CLR_DEFAULT is kept as it is and resolved to the system colour at paint time, so a changed
    // system colour is picked up.
    COLORREF Back = CLR_DEFAULT, Text = CLR_DEFAULT;
};

auto& Trees() {
    return WindowStates<Tree>();
}
Tree* FindTree(HWND H) {
    return FindWindowState<Tree>(H);
}
DWORD Style(const Tree& T) {
    return static_cast<DWORD>(GetWindowLong(T.Hwnd, GWL_STYLE));
}
// Looks the handle up by address without dereferencing it, so a handle to a deleted item, or null,
// gives null. Handles arriving in messages have to pass through here before use.
TREEITEM* Valid(Tree& T, HTREEITEM I) {
    return T.Live.count(I) ? I : nullptr;
}

HGDIOBJ FontOf(const Tree& T) {
    return T.Font ? ToObject(T.Font) : GetStockObject(DEFAULT_GUI_FONT);
}

// Measures on a temporary memory DC, so it works outside painting. The old font is selected back
// before the DC is deleted. The result is at least 1 because PageRows and HitTest divide by it.
int ItemHeight(const Tree& T) {
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, FontOf(T));
    TEXTMETRIC Tm{};
    GetTextMetrics(DC, &Tm);
    SelectObject(DC, Old);
    DeleteDC(DC);
    int H = Tm.tmHeight + kRowPadding;
    if (T.Images) H = std::max(H, T.Images->Height());
    return std::max(1, H);
}

int TextWidth(const Tree& T, const std::string& S) {
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, FontOf(T));
    SIZE Sz{};
    GetTextExtentPoint32(DC, S.c_str(), static_cast<int>(S.size()), &Sz);
    SelectObject(DC, Old);
    DeleteDC(DC);
    return Sz.cx;
}

// Counts the steps up to the hidden root, starting from -1: a top-level item takes one step and
// gets 0, its child gets 1, and the root itself would get -1.
int Level(const TREEITEM* I) {
    int L = -1;
    for (; I->Parent; I = I->Parent)
        ++L;
    return L;
}

// Depth-first walk that lists a parent before its children, which is the order on screen. The
// starting item's own Expanded flag is not looked at, so top-level items are always listed.
void Rows(TREEITEM* Parent, std::vector<TREEITEM*>& Out) {
    for (auto& C : Parent->Children) {
        Out.push_back(C.get());
        if (C->Expanded) Rows(C.get(), Out);
    }
}
std::vector<TREEITEM*> Rows(Tree& T) {
    std::vector<TREEITEM*> Out;
    Rows(&T.Root, Out);
    return Out;
}
// Gives -1 for an item hidden under a collapsed ancestor. The index counts from the first row of
// the tree, not from the top of the window.
int RowOf(Tree& T, TREEITEM* I) {
    auto R = Rows(T);
    auto It = std::find(R.begin(), R.end(), I);
    return It == R.end() ? -1 : static_cast<int>(It - R.begin());
}

RECT Client(const Tree& T) {
    RECT C{};
    GetClientRect(T.Hwnd, &C);
    return C;
}
// Counts whole rows only: a client area 100 pixels high with 18 pixel rows gives 5. It can be 0 in
// a very low window, so callers that step by a page raise it to 1.
int PageRows(const Tree& T) {
    RECT C = Client(T);
    return std::max(0, static_cast<int>(C.bottom - C.top) / ItemHeight(T));
}

// The left edge of an item's image (or text when there is no image list).
int ItemLeft(const Tree& T, const TREEITEM* I) {
    // With an indent of 19 and TVS_LINESATROOT, a level 1 item starts at 2 * 19 = 38, less the
    // horizontal scroll offset.
    int L = Level(I) + ((Style(T) & TVS_LINESATROOT) ? 1 : 0);
    return L * T.Indent - T.XOffset;
}
int TextLeft(const Tree& T, const TREEITEM* I) {
    return ItemLeft(T, I) + (T.Images ? T.Images->Width() + kTextGap : 0);
}
// Works in client coordinates, so a row scrolled off the top gets negative ones: with Top 2 and a
// height of 18, row 5 spans 54 to 72 and row 1 spans -18 to 0. The item must be a current row, as
// RowOf's -1 would give a meaningless rect; TVM_GETITEMRECT checks that first.
RECT ItemRect(Tree& T, TREEITEM* I, bool TextOnly) {
    int Row = RowOf(T, I);
    int H = ItemHeight(T);
    RECT R{0, (Row - T.Top) * H, Client(T).right, (Row - T.Top + 1) * H};
    if (TextOnly) {
        R.left = TextLeft(T, I);
        R.right = R.left + TextWidth(T, I->Text) + 2 * kTextPadding;
    }
    return R;
}

// Brings both scroll positions back into range after a change of items, size, font or style, then
// passes them to the bars. Callers may therefore set Top or XOffset to out-of-range values first.
void UpdateScroll(Tree& T) {
    auto R = Rows(T);
    int N = static_cast<int>(R.size());
    int Page = PageRows(T);
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    // With 30 rows and a page of 10, Top can be at most 20; with 4 rows it is forced to 0.
    T.Top = std::clamp(T.Top, 0, std::max(0, N - Page));
    int Widest = 0;
    // TextLeft already subtracts XOffset, so it is added back here; otherwise the content would
    // seem narrower the further it is scrolled.
    for (TREEITEM* I : R)
        Widest = std::max(Widest, TextLeft(T, I) + T.XOffset + TextWidth(T, I->Text) + 2 * kTextPadding);
    int Width = Client(T).right;
    T.XOffset = std::clamp(T.XOffset, 0, std::max(0, Widest - Width));
    // The positions are clamped even without bars, because painting and hit testing still use
    // them.
    if (Style(T) & TVS_NOSCROLL) return;
    SCROLLINFO Si;
    Si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    Si.nMin = 0;
    // A scroll bar's range includes its maximum and its last position is nMax - nPage + 1: for 30
    // rows and a page of 10 that is 29 - 10 + 1 = 20, the same limit as the clamp above.
    Si.nMax = std::max(0, N - 1);
    Si.nPage = static_cast<UINT>(Page);
    Si.nPos = T.Top;
    SetScrollInfo(T.Hwnd, SB_VERT, &Si, TRUE);
    Si.nMax = std::max(0, Widest - 1);
    Si.nPage = static_cast<UINT>(std::max(0, Width));
    Si.nPos = T.XOffset;
    SetScrollInfo(T.Hwnd, SB_HORZ, &Si, TRUE);
}

void Changed(Tree& T) {
    UpdateScroll(T);
    InvalidateRect(T.Hwnd, nullptr, TRUE);
}

// Opens the ancestors directly, without TVN_ITEMEXPANDING or TVN_ITEMEXPANDED, then moves Top by
// the least amount that shows the row. It neither clamps nor repaints, so callers follow it with
// Changed.
void EnsureVisible(Tree& T, TREEITEM* I) {
    for (TREEITEM* P = I->Parent; P && P != &T.Root; P = P->Parent)
        P->Expanded = true;
    int Row = RowOf(T, I);
    int Page = std::max(1, PageRows(T));
    if (Row < T.Top) T.Top = Row;
    // With Top 0 and a page of 10, row 12 gives Top 3, so rows 3 to 12 show and the wanted one is
    // last.
    if (Row >= T.Top + Page) T.Top = Row - Page + 1;
}

// Passes on just the handle and the caller's own value; a null item, as when nothing was selected
// before, gives null and 0.
void FillItem(TVITEM& Out, TREEITEM* I) {
    Out.hItem = I;
    Out.lParam = I ? I->Param : 0;
}

// Sends synchronously to the parent, whose handler may change the tree or destroy the window
// before this returns. Its answer matters for the "-ING" codes, where non-zero refuses the change.
LRESULT Notify(HWND H, NMTREEVIEW& Nm, UINT Code) {
    Nm.hdr.hwndFrom = H;
    Nm.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLong(H, GWL_ID));
    Nm.hdr.code = Code;
    return SendMessage(GetParent(H), WM_NOTIFY, Nm.hdr.idFrom, reinterpret_cast<LPARAM>(&Nm));
}

// The window and the items may be gone after each notification.
bool Select(HWND H, TREEITEM* I, UINT Action) {
    Tree* T = FindTree(H);
    // Choosing the current item again counts as success without notifying, which lets the second
    // press of a double click go on to toggle the item.
    if (!T || I == T->Caret) return true;
    NMTREEVIEW Nm;
    Nm.action = Action;
    FillItem(Nm.itemOld, T->Caret);
    FillItem(Nm.itemNew, I);
    if (Notify(H, Nm, TVN_SELCHANGING)) return false;
    T = FindTree(H);
    // The handler of TVN_SELCHANGING may have destroyed the window or deleted the item, so both
    // are checked before the caret moves. A null item is allowed and clears the selection.
    if (!T || (I && !Valid(*T, I))) return false;
    T->Caret = I;
    if (I) EnsureVisible(*T, I);
    Changed(*T);
    Notify(H, Nm, TVN_SELCHANGED);
    return true;
}

// Strict: an item is not below itself, so collapsing the selected item leaves the selection alone.
bool IsBelow(const TREEITEM* I, const TREEITEM* Ancestor) {
    for (I = I ? I->Parent : nullptr; I; I = I->Parent)
        if (I == Ancestor) return true;
    return false;
}

// A state already reached returns true without notifying. A refusal by the parent, or a window or
// item lost during a notification, returns false.
bool Expand(HWND H, TREEITEM* I, WPARAM Code) {
    Tree* T = FindTree(H);
    if (!T || !I) return false;
    // Codes other than TVE_TOGGLE and TVE_EXPAND count as a collapse.
    bool Want = Code == TVE_TOGGLE ? !I->Expanded : Code == TVE_EXPAND;
    if (Want == I->Expanded) return true;
    NMTREEVIEW Nm;
    Nm.action = Want ? TVE_EXPAND : TVE_COLLAPSE;
    FillItem(Nm.itemNew, I);
    if (Notify(H, Nm, TVN_ITEMEXPANDING)) return false;
    T = FindTree(H);
    if (!T || !Valid(*T, I)) return false;
    I->Expanded = Want;
    // The selection does not stay hidden inside a collapsed item.
    if (!Want && IsBelow(T->Caret, I)) Select(H, I, TVC_UNKNOWN);
    // Select may have notified the parent as well, so the window and the item are checked once
    // more before they are used.
    if ((T = FindTree(H)) == nullptr || !Valid(*T, I)) return false;
    Changed(*T);
    Notify(H, Nm, TVN_ITEMEXPANDED);
    return true;
}

// Takes a whole subtree out of Live and clears the caret if it lay inside, without notifying. It
// frees nothing, and has to run while the items still exist.
void Forget(Tree& T, TREEITEM* I) {
    for (auto& C : I->Children)
        Forget(T, C.get());
    T.Live.erase(I);
    if (T.Caret == I) T.Caret = nullptr;
}

void DeleteItem(Tree& T, TREEITEM* I) {
    // Must come before the erase: erasing the owning pointer destroys the item with its whole
    // subtree, and Live and Caret would be left pointing at freed memory.
    Forget(T, I);
    auto& Siblings = I->Parent->Children;
    Siblings.erase(
        std::find_if(Siblings.begin(), Siblings.end(), [&](const auto& P) { return P.get() == I; }));
}

// A null or TVI_ROOT parent means top level; an unknown parent makes the insert fail with null.
// Fields whose mask bit is not set keep their defaults.
HTREEITEM Insert(Tree& T, const TVINSERTSTRUCT& Is) {
    TREEITEM* Parent = Is.hParent == nullptr || Is.hParent == TVI_ROOT ? &T.Root : Valid(T, Is.hParent);
    if (!Parent) return nullptr;
    auto Made = std::make_unique<TREEITEM>();
    // The raw address stays good after the pointer moves into the vector and when the vector later
    // grows, because only the owning pointers move. That is what lets it serve as the handle.
    TREEITEM* I = Made.get();
    I->Parent = Parent;
    if (Is.item.mask & TVIF_TEXT) I->Text = Is.item.pszText ? Is.item.pszText : "";
    if (Is.item.mask & TVIF_IMAGE) I->Image = Is.item.iImage;
    if (Is.item.mask & TVIF_SELECTEDIMAGE) I->SelectedImage = Is.item.iSelectedImage;
    if (Is.item.mask & TVIF_PARAM) I->Param = Is.item.lParam;
    if ((Is.item.mask & TVIF_STATE) && (Is.item.stateMask & TVIS_EXPANDED))
        I->Expanded = Is.item.state & TVIS_EXPANDED;
    // Appends by default. An hInsertAfter that is not a child of this parent also ends up
    // appending rather than failing.
    auto& C = Parent->Children;
    auto At = C.end();
    if (Is.hInsertAfter == TVI_FIRST) {
        At = C.begin();
    } else if (Is.hInsertAfter != TVI_LAST && Is.hInsertAfter) {
        auto It = std::find_if(C.begin(), C.end(), [&](const auto& P) { return P.get() == Is.hInsertAfter; });
        if (It != C.end()) At = It + 1;
    }
    C.insert(At, std::move(Made));
    T.Live.insert(I);
    return I;
}

HTREEITEM NextItem(Tree& T, WPARAM Code, TREEITEM* I) {
    // Signed arithmetic matters here: the previous sibling of the first child comes to -1 and
    // gives null.
    auto Sibling = [&](int Step) -> TREEITEM* {
        if (!I) return nullptr;
        auto& C = I->Parent->Children;
        auto It = std::find_if(C.begin(), C.end(), [&](const auto& P) { return P.get() == I; });
        long At = (It - C.begin()) + Step;
        return At >= 0 && At < static_cast<long>(C.size()) ? C[static_cast<size_t>(At)].get() : nullptr;
    };
    switch (Code) {
    case TVGN_ROOT:
        return T.Root.Children.empty() ? nullptr : T.Root.Children.front().get();
    case TVGN_NEXT:
        return Sibling(1);
    case TVGN_PREVIOUS:
        return Sibling(-1);
    case TVGN_PARENT:
        // A top-level item answers null, which keeps the hidden root from leaking out as a handle.
        return I && I->Parent != &T.Root ? I->Parent : nullptr;
    case TVGN_CHILD:
        return I && !I->Children.empty() ? I->Children.front().get() : nullptr;
    case TVGN_CARET:
        return T.Caret;
    case TVGN_FIRSTVISIBLE: {
        auto R = Rows(T);
        return T.Top < static_cast<int>(R.size()) ? R[static_cast<size_t>(T.Top)] : nullptr;
    }
    // "Visible" here means not hidden by a collapsed ancestor; the row may be scrolled out of the
    // window. This lets the arrow keys walk past the edge, with Select scrolling after them.
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        auto R = Rows(T);
        int Row = RowOf(T, I);
        if (Row < 0) return nullptr;
        int To = Row + (Code == TVGN_NEXTVISIBLE ? 1 : -1);
        return To >= 0 && To < static_cast<int>(R.size()) ? R[static_cast<size_t>(To)] : nullptr;
    }
    default:
        return nullptr;
    }
}

// Picks the row from the y position, then compares x with the item's edges from left to right.
// Points right of the text still name the item, so callers must look at the flags to know what was
// hit.
HTREEITEM HitTest(Tree& T, TVHITTESTINFO& Info) {
    Info.hItem = nullptr;
    Info.flags = TVHT_NOWHERE;
    int H = ItemHeight(T);
    // Needed because integer division rounds towards zero: y = -5 with a height of 18 would give 0
    // and hit the top row.
    if (Info.pt.y < 0) return nullptr;
    auto R = Rows(T);
    size_t Row = static_cast<size_t>(T.Top + Info.pt.y / H);
    if (Row >= R.size()) return nullptr;
    TREEITEM* I = R[Row];
    int Left = ItemLeft(T, I);
    int Text = TextLeft(T, I);
    int Right = Text + TextWidth(T, I->Text) + 2 * kTextPadding;
    int X = Info.pt.x;
    // The indent just left of the item counts as its button at full width and row height, a larger
    // target than the square drawn there. It does so only with children and TVS_HASBUTTONS.
    if (X < Left)
        Info.flags = !I->Children.empty() && (Style(T) & TVS_HASBUTTONS) && X >= Left - T.Indent
                         ? TVHT_ONITEMBUTTON
                         : TVHT_ONITEMINDENT;
    else if (X < Text)
        Info.flags = TVHT_ONITEMICON;
    else if (X < Right)
        Info.flags = TVHT_ONITEMLABEL;
    else
        Info.flags = TVHT_ONITEMRIGHT;
    Info.hItem = I;
    return I;
}

// Assumes the item is already in its parent's list, so that list has a last element.
bool HasNextSibling(const TREEITEM* I) {
    return I->Parent && I->Parent->Children.back().get() != I;
}

// Dotted lines join an item to its parent's column and run on past it to later siblings; an
// ancestor with later siblings keeps its column's line running through the row.
void DrawLines(const Tree& T, HDC DC, const TREEITEM* I, int Y, int Height) {
    bool AtRoot = Style(T) & TVS_LINESATROOT;
    int Mid = Y + Height / 2;
    COLORREF Color = GetSysColor(COLOR_GRAYTEXT);
    // Starts at From or one below so that x + y is even: at x = 9 from y = 18 it starts at 19.
    // Dots therefore keep the same pattern across row borders and where lines meet.
    auto VLine = [&](int X, int From, int To) {
        for (int V = From + ((From + X) & 1); V < To; V += 2)
            SetPixel(DC, X, V, Color);
    };
    int Left = ItemLeft(T, I);
    // Half an indent left of the item, the same x as the middle of the button in Paint: with Left
    // 19 and an indent of 19 both are at 10.
    int Column = Left - T.Indent / 2;
    if (Level(I) > 0 || AtRoot) {
        for (int X = Column + ((Column + Mid) & 1); X < Left - 1; X += 2)
            SetPixel(DC, X, Mid, Color);
        // The very first item has nothing above to join, so its line starts at mid-height; the
        // last sibling's line ends there.
        bool FirstRoot = !I->Parent->Parent && I->Parent->Children.front().get() == I;
        VLine(Column, FirstRoot ? Mid : Y, HasNextSibling(I) ? Y + Height : Mid + 1);
    }
    // Stops before the hidden root. Top-level ancestors are skipped without TVS_LINESATROOT, since
    // they then have no column of their own.
    for (const TREEITEM* A = I->Parent; A && A->Parent; A = A->Parent) {
        if (!HasNextSibling(A) || (Level(A) == 0 && !AtRoot)) continue;
        VLine(ItemLeft(T, A) - T.Indent / 2, Y, Y + Height);
    }
}

void Paint(HWND H, HDC DC) {
    Tree* T = FindTree(H);
    if (!T) return;
    RECT C = Client(*T);
    if (T->Back == CLR_DEFAULT)
        FillRect(DC, &C, GetSysColorBrush(COLOR_WINDOW));
    else {
        HBRUSH Back = CreateSolidBrush(T->Back);
        FillRect(DC, &C, Back);
        DeleteObject(ToObject(Back));
    }
    const COLORREF Ink = T->Text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : T->Text;
    auto R = Rows(*T);
    int Ih = ItemHeight(*T);
    HGDIOBJ OldFont = SelectObject(DC, FontOf(*T));
    SetBkMode(DC, TRANSPARENT);
    // Starts at the top row and stops at the first one below the client area; the row cut off by
    // the bottom edge is still drawn.
    for (size_t Row = static_cast<size_t>(T->Top); Row < R.size(); ++Row) {
        int Y = static_cast<int>(Row - static_cast<size_t>(T->Top)) * Ih;
        if (Y >= C.bottom) break;
        TREEITEM* I = R[Row];
        // Lines go first so that the button, filled with the window colour, covers the crossing
        // beneath it.
        if (Style(*T) & TVS_HASLINES) DrawLines(*T, DC, I, Y, Ih);
        int Left = ItemLeft(*T, I);
        // Leaves the button out when its centre would lie left of the window, as for top-level
        // items without TVS_LINESATROOT, whose Left is 0 or less.
        if (!I->Children.empty() && (Style(*T) & TVS_HASBUTTONS) && Left >= T->Indent / 2) {
            int Bx = Left - T->Indent / 2 - kButtonSize / 2;
            int By = Y + (Ih - kButtonSize) / 2;
            RECT B{Bx, By, Bx + kButtonSize, By + kButtonSize};
            FillRect(DC, &B, GetSysColorBrush(COLOR_WINDOW));
            FrameRect(DC, &B, GetSysColorBrush(COLOR_GRAYTEXT));
            // The minus is 5 pixels wide and 1 high in the middle of the 9 pixel square; a
            // collapsed item gets the upright stroke too, making a plus.
            RECT Minus{Bx + 2, By + kButtonSize / 2, Bx + kButtonSize - 2, By + kButtonSize / 2 + 1};
            FillRect(DC, &Minus, GetSysColorBrush(COLOR_WINDOWTEXT));
            if (!I->Expanded) {
                RECT Plus{Bx + kButtonSize / 2, By + 2, Bx + kButtonSize / 2 + 1, By + kButtonSize - 2};
                FillRect(DC, &Plus, GetSysColorBrush(COLOR_WINDOWTEXT));
            }
        }
        bool Selected = I == T->Caret;
        if (T->Images) {
            int Index = Selected && I->SelectedImage >= 0 ? I->SelectedImage : I->Image;
            TCanvas Canvas;
            Canvas.SetHandle(DC);
            T->Images->Draw(&Canvas, Left, Y + (Ih - T->Images->Height()) / 2, Index);
            Canvas.SetHandle(nullptr);
        }
        RECT Tr{TextLeft(*T, I), Y, TextLeft(*T, I) + TextWidth(*T, I->Text) + 2 * kTextPadding, Y + Ih};
        // Without the focus the selection is hidden, or drawn in the button face colour if
        // TVS_SHOWSELALWAYS is set; the normal text colour is then kept.
        bool Shown = Selected && (T->Focused || (Style(*T) & TVS_SHOWSELALWAYS));
        if (Shown) FillRect(DC, &Tr, GetSysColorBrush(T->Focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(DC, Shown && T->Focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : Ink);
        DrawText(DC, I->Text.c_str(), static_cast<int>(I->Text.size()), &Tr,
                 DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(DC, OldFont);
}

// Gives the wanted position without checking its range; the caller stores it and UpdateScroll
// clamps it. Codes that move nothing, such as the end of a scroll, return the old position.
int ScrollTarget(WPARAM W, int Pos, int Line, int Page, int Max) {
    switch (LOWORD(W)) {
    case SB_LINEUP:
        return Pos - Line;
    case SB_LINEDOWN:
        return Pos + Line;
    case SB_PAGEUP:
        return Pos - std::max(1, Page);
    case SB_PAGEDOWN:
        return Pos + std::max(1, Page);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return static_cast<short>(HIWORD(W));
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return Max;
    default:
        return Pos;
    }
}

// With no selection, whatever key arrives selects the first row; an empty tree ignores keys.
void KeyDown(HWND H, Tree& T, WPARAM Key) {
    TREEITEM* I = T.Caret;
    auto R = Rows(T);
    if (R.empty()) return;
    if (!I) {
        Select(H, R.front(), TVC_BYKEYBOARD);
        return;
    }
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
        if (TREEITEM* To = NextItem(T, Key == VK_UP ? TVGN_PREVIOUSVISIBLE : TVGN_NEXTVISIBLE, I))
            Select(H, To, TVC_BYKEYBOARD);
        break;
    case VK_HOME:
        Select(H, R.front(), TVC_BYKEYBOARD);
        break;
    case VK_END:
        Select(H, R.back(), TVC_BYKEYBOARD);
        break;
    // Left first collapses an open item and, once closed, goes to its parent. Right mirrors this:
    // it opens the item, then goes to the first child.
    case VK_LEFT:
        if (I->Expanded && !I->Children.empty())
            Expand(H, I, TVE_COLLAPSE);
        else if (I->Parent != &T.Root)
            Select(H, I->Parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (!I->Children.empty() && !I->Expanded)
            Expand(H, I, TVE_EXPAND);
        else if (!I->Children.empty())
            Select(H, I->Children.front().get(), TVC_BYKEYBOARD);
        break;
    default:
        break;
    }
}

LRESULT TreeProc(HWND H, UINT Msg, WPARAM W, LPARAM L) {
    Tree* T = FindTree(H);
    if (Msg == WM_NCCREATE) {
        auto Made = std::make_unique<Tree>();
        Made->Hwnd = H;
        Trees()[H] = std::move(Made);
        return DefWindowProc(H, Msg, W, L);
    }
    // A window receives messages such as WM_GETMINMAXINFO before WM_NCCREATE, when there is no
    // state yet; they get default handling.
    if (!T) return DefWindowProc(H, Msg, W, L);
    switch (Msg) {
    case WM_NCDESTROY:
        Trees().erase(H);
        return DefWindowProc(H, Msg, W, L);
    case WM_SIZE:
    case WM_STYLECHANGED:
        // Styles are read from the window at each use, so a new style needs only a fresh layout
        // and repaint.
        Changed(*T);
        return 0;
    case WM_SETFONT:
        T->Font = reinterpret_cast<HFONT>(W);
        Changed(*T);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(T->Font);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        PaintIntoDC(H, W, [H](HDC DC) { Paint(H, DC); });
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        T->Focused = Msg == WM_SETFOCUS;
        InvalidateRect(H, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != H) SetFocus(H);
        // Setting the focus sends messages to other windows too, whose handlers may destroy this
        // one, so the state is fetched again.
        if (!(T = FindTree(H))) return 0;
        TVHITTESTINFO Info;
        Info.pt = POINT{GET_X_LPARAM(L), GET_Y_LPARAM(L)};
        TREEITEM* I = HitTest(*T, Info);
        if (!I) return 0;
        bool OnRow = (Info.flags & TVHT_ONITEM) || (Style(*T) & TVS_FULLROWSELECT);
        if (Info.flags == TVHT_ONITEMBUTTON)
            Expand(H, I, TVE_TOGGLE);
        else if (OnRow && Select(H, I, TVC_BYMOUSE) && Msg == WM_LBUTTONDBLCLK)
            Expand(H, I, TVE_TOGGLE);
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(H, *T, W);
        return 0;
    case WM_VSCROLL: {
        int N = static_cast<int>(Rows(*T).size());
        // The row count passed for SB_BOTTOM lies past the last valid top row; Changed clamps it
        // to the last full page. The horizontal case passes a huge maximum for the same reason.
        T->Top = ScrollTarget(W, T->Top, 1, PageRows(*T), N);
        Changed(*T);
        return 0;
    }
    case WM_HSCROLL:
        T->XOffset = ScrollTarget(W, T->XOffset, T->Indent, Client(*T).right, 1 << 30);
        Changed(*T);
        return 0;
    case TVM_INSERTITEM: {
        auto* Is = reinterpret_cast<const TVINSERTSTRUCT*>(L);
        HTREEITEM I = Is ? Insert(*T, *Is) : nullptr;
        if (I) Changed(*T);
        return reinterpret_cast<LRESULT>(I);
    }
    case TVM_DELETEITEM: {
        auto I = reinterpret_cast<HTREEITEM>(L);
        if (I == TVI_ROOT || !I) {
            // Clears the caret and Live for the whole tree before the children are freed. The root
            // stays, ready for new items.
            Forget(*T, &T->Root);
            T->Root.Children.clear();
            T->Top = 0;
        } else if (Valid(*T, I)) {
            DeleteItem(*T, I);
        } else {
            return FALSE;
        }
        Changed(*T);
        return TRUE;
    }
    case TVM_EXPAND: {
        TREEITEM* I = Valid(*T, reinterpret_cast<HTREEITEM>(L));
        // The mask keeps just the action bits, so extra flags in wParam do not disturb the
        // comparison in Expand.
        return I && Expand(H, I, W & TVE_TOGGLE);
    }
    case TVM_GETITEMRECT: {
        auto* R = reinterpret_cast<RECT*>(L);
        if (!R) return FALSE;
        // The item comes in the rect's first bytes.
        HTREEITEM Asked = nullptr;
        // Copied out before the rect is overwritten with the answer, and by memcpy because a RECT
        // may not be read through a handle pointer.
        std::memcpy(&Asked, R, sizeof(Asked));
        TREEITEM* I = Valid(*T, Asked);
        if (!I || RowOf(*T, I) < 0) return FALSE;
        *R = ItemRect(*T, I, W != 0);
        return TRUE;
    }
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(T->Live.size());
    case TVM_GETINDENT:
        return T->Indent;
    case TVM_SETINDENT:
        T->Indent = std::max(0, static_cast<int>(W));
        Changed(*T);
        return 0;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(W == TVSIL_STATE ? T->StateImages : T->Images);
    case TVM_SETIMAGELIST: {
        HIMAGELIST& Slot = W == TVSIL_STATE ? T->StateImages : T->Images;
        HIMAGELIST Old = Slot;
        Slot = reinterpret_cast<HIMAGELIST>(L);
        Changed(*T);
        return reinterpret_cast<LRESULT>(Old);
    }
    case TVM_GETNEXTITEM: {
        auto I = reinterpret_cast<HTREEITEM>(L);
        if (I && !Valid(*T, I)) return 0;
        return reinterpret_cast<LRESULT>(NextItem(*T, W, I));
    }
    case TVM_SELECTITEM: {
        auto I = reinterpret_cast<HTREEITEM>(L);
        if (I && !Valid(*T, I)) return FALSE;
        if (W == TVGN_FIRSTVISIBLE) {
            if (!I) return FALSE;
            EnsureVisible(*T, I);
            // Moves the item to the top row even if it was already in view; Changed then pulls Top
            // back if that would leave empty space below the last row.
            T->Top = RowOf(*T, I);
            Changed(*T);
            return TRUE;
        }
        return Select(H, I, TVC_UNKNOWN);
    }
    case TVM_GETITEM: {
        auto* Out = reinterpret_cast<TVITEM*>(L);
        TREEITEM* I = Out ? Valid(*T, Out->hItem) : nullptr;
        if (!I) return FALSE;
        if ((Out->mask & TVIF_TEXT) && Out->pszText && Out->cchTextMax > 0) {
            // Leaves room for the closing zero: "Folder" read into a buffer of 4 comes back as
            // "Fol".
            size_t N = std::min(I->Text.size(), static_cast<size_t>(Out->cchTextMax - 1));
            std::copy_n(I->Text.data(), N, Out->pszText);
            Out->pszText[N] = 0;
        }
        if (Out->mask & TVIF_IMAGE) Out->iImage = I->Image;
        if (Out->mask & TVIF_SELECTEDIMAGE) Out->iSelectedImage = I->SelectedImage;
        if (Out->mask & TVIF_PARAM) Out->lParam = I->Param;
        if (Out->mask & TVIF_STATE)
            Out->state = (I->Expanded ? TVIS_EXPANDED : 0) | (I == T->Caret ? TVIS_SELECTED : 0);
        return TRUE;
    }
    case TVM_SETITEM: {
        auto* In = reinterpret_cast<const TVITEM*>(L);
        TREEITEM* I = In ? Valid(*T, In->hItem) : nullptr;
        if (!I) return FALSE;
        if (In->mask & TVIF_TEXT) I->Text = In->pszText ? In->pszText : "";
        if (In->mask & TVIF_IMAGE) I->Image = In->iImage;
        if (In->mask & TVIF_SELECTEDIMAGE) I->SelectedImage = In->iSelectedImage;
        if (In->mask & TVIF_PARAM) I->Param = In->lParam;
        // Changes the flag without asking or telling the parent, unlike TVM_EXPAND.
        if ((In->mask & TVIF_STATE) && (In->stateMask & TVIS_EXPANDED))
            I->Expanded = In->state & TVIS_EXPANDED;
        Changed(*T);
        return TRUE;
    }
    case TVM_GETVISIBLECOUNT:
        return PageRows(*T);
    case TVM_HITTEST: {
        auto* Info = reinterpret_cast<TVHITTESTINFO*>(L);
        return Info ? reinterpret_cast<LRESULT>(HitTest(*T, *Info)) : 0;
    }
    case TVM_ENSUREVISIBLE: {
        TREEITEM* I = Valid(*T, reinterpret_cast<HTREEITEM>(L));
        if (!I) return FALSE;
        EnsureVisible(*T, I);
        Changed(*T);
        return TRUE;
    }
    case TVM_GETITEMHEIGHT:
        return ItemHeight(*T);
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR: {
        COLORREF& Slot = Msg == TVM_SETBKCOLOR ? T->Back : T->Text;
        const COLORREF Old = Slot;
        Slot = static_cast<COLORREF>(L);
        InvalidateRect(H, nullptr, TRUE);
        return static_cast<LRESULT>(Old);
    }
    case TVM_GETBKCOLOR:
        return static_cast<LRESULT>(T->Back);
    case TVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(T->Text);
    default:
        return DefWindowProc(H, Msg, W, L);
    }
}

} // namespace

void RegisterTreeClass() {
    WNDCLASS Wc;
    // A class already registered makes this return at once, so repeated calls do nothing.
    if (GetClassInfo(0, WC_TREEVIEW, &Wc)) return;
    Wc = WNDCLASS{};
    // Without this style the window would get no WM_LBUTTONDBLCLK, and a double click on an item
    // would not expand it.
    Wc.style = CS_DBLCLKS;
    Wc.lpfnWndProc = &TreeProc;
    Wc.hCursor = LoadCursor(0, IDC_ARROW);
    Wc.lpszClassName = WC_TREEVIEW;
    RegisterClass(&Wc);
}

} // namespace win
