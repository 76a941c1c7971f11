// The "COMBOBOX" window class.
#include "platform/gui/NativeComboBox.h"
#include "platform/gui/NativeEdit.h"
#include "platform/gui/NativeWindowState.h"

#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace win {
namespace {

// The sunken edge around the field, and the selection rectangle's inset inside it.
constexpr int kEdge = 2;
constexpr int kFieldInset = 1;
// Ids of the combo box's own windows (what their notifications carry).
constexpr UINT kListId = 1000;
constexpr UINT kEditId = 1001;
// A pause of this many milliseconds or longer between typed characters makes Char start a new
// search prefix.
constexpr std::uint32_t kTypeAheadMs = 1000;
constexpr int kDefaultMinVisible = 30;

// State of one combo box, held by window handle from WM_NCCREATE to WM_NCDESTROY. The items live
// in the List window; this struct keeps the committed selection in Cur and the state of mouse,
// keys and drop-down. While the list is open its highlight may run ahead of Cur, and CloseUp
// brings the two together again. Methods that notify the owner can end with this object destroyed,
// so they copy Wnd first and test it with IsWindow before touching members again.
struct ComboBox {
    HWND Wnd = nullptr;
    HWND List = nullptr;
    HWND Edit = nullptr;
    // The edit part's procedure from before ComboEditProc took its place; messages the combo box
    // does not use are passed on to it.
    WNDPROC EditProc = nullptr;
    DWORD Style = 0;
    UINT Id = 0;
    HFONT Font = nullptr;
    int FieldHeight = 16;
    // The committed selection, -1 for none. Adding and deleting items must adjust it, since the
    // list does not report those shifts.
    int Cur = -1;
    int SelOnOpen = -1;
    // A lower limit for the width of the dropped list; 0 leaves it as wide as the combo box
    // itself.
    int DroppedWidth = 0;
    // The largest number of rows the dropped list is sized for, despite the name: DropHeight shows
    // fewer when there are fewer items. It also sets the step of the page keys.
    int MinVisible = kDefaultMinVisible;
    bool Dropped = false;
    bool ExtendedUI = false;
    bool Focused = false;
    bool Pressed = false;   // the mouse went down on the field and is still down
    bool Tracking = false;  // the dropped list follows the pointer
    bool Showing = false;   // the edit part's text is being set here, not typed
    bool InListBar = false; // the dropped list's scroll bar follows the mouse (and has the capture)
    // The prefix typed so far in a list-only combo box. A character that finds no match still
    // stays in it until the pause runs out.
    std::string Search;
    std::uint32_t LastKey = 0;

    // The low two bits hold the kind as a number, not as separate flags: CBS_SIMPLE is 1,
    // CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3. Testing a single bit would take a drop-down list for
    // a simple one.
    DWORD Kind() const { return Style & 3; }
    bool Simple() const { return Kind() == CBS_SIMPLE; }
    bool ListOnly() const { return Kind() == CBS_DROPDOWNLIST; }
    bool OwnerDraw() const { return (Style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    LRESULT ToList(UINT Msg, WPARAM W = 0, LPARAM L = 0) { return SendMessage(List, Msg, W, L); }
    int Count() { return static_cast<int>(ToList(LB_GETCOUNT)); }
    HWND Parent() { return GetParent(Wnd); }

    // Sent synchronously, so the owner's handler runs to its end before this returns, and it may
    // change the items, open or close the list, or destroy the combo box.
    void Notify(WORD Code) {
        if (HWND P = Parent())
            SendMessage(P, WM_COMMAND, MAKEWPARAM(static_cast<int>(Id), Code), reinterpret_cast<LPARAM>(Wnd));
    }

    RECT Client() {
        RECT R{};
        GetClientRect(Wnd, &R);
        return R;
    }
    // The edge and the inset count on both sides: a FieldHeight of 16 gives 16 + 2 * (2 + 1) = 22.
    // FieldRect takes the same amounts off again, so both must change together.
    int WindowHeight() { return FieldHeight + 2 * (kEdge + kFieldInset); }
    // The right-to-left styles, which the edit part and the list take too.
    DWORD BiDiStyles() {
        return static_cast<DWORD>(GetWindowLong(Wnd, GWL_EXSTYLE)) &
               (WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR);
    }
    // A right-to-left combo box has its button on the left.
    bool ButtonOnLeft() { return (BiDiStyles() & WS_EX_RIGHT) != 0; }
    // With a client area of 100 by 22 and a scroll bar width of 16, the button on the right is
    // {82, 2, 98, 20}. A simple combo box has its list below the field in the same client area, so
    // its bottom comes from WindowHeight instead.
    RECT ButtonRect() {
        RECT C = Client();
        const int Bottom = (Simple() ? WindowHeight() : C.bottom) - kEdge;
        const int Width = GetSystemMetrics(SM_CXVSCROLL);
        if (ButtonOnLeft()) return RECT{kEdge, kEdge, kEdge + Width, Bottom};
        return RECT{C.right - Width - kEdge, kEdge, C.right - kEdge, Bottom};
    }
    // The selection field inside the edge (where the edit part sits).
    RECT FieldRect() {
        // Continuing the numbers of ButtonRect, a button starting at 82 leaves a field of {3, 3,
        // 81, 19}, which is 16 high, just FieldHeight. A simple combo box has no button, so its
        // field takes the full width.
        RECT C = Client();
        int Bottom = (Simple() ? WindowHeight() : C.bottom) - kEdge;
        int Left = Simple() || !ButtonOnLeft() ? kEdge : ButtonRect().right;
        int Right = Simple() || ButtonOnLeft() ? C.right - kEdge : ButtonRect().left;
        return RECT{Left + kFieldInset, kEdge + kFieldInset, Right - kFieldInset, Bottom - kFieldInset};
    }

    // Returns an empty string for an index the list rejects, and for owner-drawn items without
    // CBS_HASSTRINGS, whose entries are the owner's values and not text.
    std::string ItemText(int I) {
        LRESULT Len = ToList(LB_GETTEXTLEN, static_cast<WPARAM>(I));
        if (Len < 0 || !(Style & CBS_HASSTRINGS || !OwnerDraw())) return std::string();
        // LB_GETTEXT writes a terminating null that LB_GETTEXTLEN does not count, so the buffer is
        // one longer and is cut back afterwards.
        std::string S(static_cast<size_t>(Len) + 1, '\0');
        ToList(LB_GETTEXT, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(S.data()));
        S.resize(static_cast<size_t>(Len));
        return S;
    }
    void ShowInEdit(int I) {
        if (!Edit) return;
        std::string T = I >= 0 ? ItemText(I) : std::string();
        // SetWindowText makes the edit send EN_CHANGE; with this flag set, WM_COMMAND does not
        // report the change to the owner as typing.
        Showing = true;
        SetWindowText(Edit, T.c_str());
        Showing = false;
        SendMessage(Edit, EM_SETSEL, 0, -1);
    }

    // A selection made here (keys, wheel, the dropped list): the field follows and the owner hears.
    void Select(int I, bool NotifyOwner) {
        if (I < 0 || I >= Count()) return;
        // The list is set even when Cur stays the same, because its highlight may have moved away.
        // Only a real change goes on to update the field and send CBN_SELCHANGE, which comes last
        // since the owner may destroy the window in it.
        ToList(LB_SETCURSEL, static_cast<WPARAM>(I));
        if (I == Cur) return;
        Cur = I;
        ShowInEdit(I);
        InvalidateRect(Wnd, nullptr, FALSE);
        if (NotifyOwner) Notify(CBN_SELCHANGE);
    }
    // The selection as set by a message from the program: unlike Select it sends no notification,
    // and an index out of range clears the selection instead of being ignored.
    void SetCur(int I) {
        Cur = I >= 0 && I < Count() ? I : -1;
        ToList(LB_SETCURSEL, static_cast<WPARAM>(Cur));
        ShowInEdit(Cur);
        InvalidateRect(Wnd, nullptr, FALSE);
    }

    int ListRowHeight(int I) {
        // Index -1 is asked for as row 0. When the list gives no positive height, the field's
        // height stands in so that the drop-down never collapses to nothing.
        LRESULT H = ToList(LB_GETITEMHEIGHT, static_cast<WPARAM>(std::max(0, I)));
        return H > 0 ? static_cast<int>(H) : FieldHeight;
    }
    int DropHeight() {
        // An empty list still gets the height of one row. With 50 items, MinVisible 30, rows of 16
        // and a border of 1, the result is 30 * 16 + 2 = 482.
        int Rows = std::clamp(Count(), 1, std::max(1, MinVisible));
        int H = 0;
        if (Style & CBS_OWNERDRAWVARIABLE) {
            for (int I = 0; I < Rows; ++I)
                H += ListRowHeight(I);
        } else {
            H = Rows * ListRowHeight(0);
        }
        return H + 2 * GetSystemMetrics(SM_CYBORDER);
    }

    // Where the dropped list goes: below the field, or above it when it does not fit below and does
    // above; kept inside the work area on every side.
    RECT DropRect() {
        RECT W{};
        GetWindowRect(Wnd, &W);
        MONITORINFO Mi;
        GetMonitorInfo(MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST), &Mi);
        RECT Work = Mi.rcWork;
        int Width = std::max<int>(W.right - W.left, DroppedWidth);
        int H = DropHeight();
        int Below = Work.bottom - W.bottom, Above = W.top - Work.top;
        int Y;
        // With a work area from 0 to 1000, a combo box from 900 to 922 and a list 482 high, there
        // are 78 below and 900 above, so the list goes above, starting at 418. When neither side
        // is high enough the larger one is taken and the list is cut to it; equal sides count as
        // below.
        if (H <= Below || Below >= Above) {
            H = std::min(H, std::max(0, Below));
            Y = W.bottom;
        } else {
            H = std::min(H, Above);
            Y = W.top - H;
        }
        int X = W.left;
        if (X + Width > Work.right) X = Work.right - Width;
        // The left edge is checked last, so a list wider than the work area sticks out on the
        // right and keeps the start of its rows in view.
        if (X < Work.left) X = Work.left;
        return RECT{X, Y, X + Width, Y + H};
    }

    void DropDown() {
        // The list of a simple combo box is part of its window and always shown, so there is
        // nothing to open.
        if (Dropped || Simple()) return;
        HWND Self = Wnd;
        // Sent before the list is measured and placed, so an owner that fills the list in this
        // notification gets a drop-down sized for the new items.
        Notify(CBN_DROPDOWN);
        if (!IsWindow(Self) || Dropped) return; // the owner may have destroyed it or opened it meanwhile
        SelOnOpen = Cur;
        // The highlight starts at the committed selection, and the list scrolls so that this row
        // is in view.
        ToList(LB_SETCURSEL, static_cast<WPARAM>(Cur));
        if (Cur >= 0) ToList(LB_SETTOPINDEX, static_cast<WPARAM>(Cur));
        RECT R = DropRect();
        SetWindowPos(List, HWND_TOPMOST, R.left, R.top, R.right - R.left, R.bottom - R.top,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        Dropped = true;
        // With the capture here, presses over the list or outside both windows reach MouseDown
        // too, which then picks a row, works the scroll bar or closes the list. Losing the capture
        // closes the list through WM_CAPTURECHANGED.
        SetCapture(Wnd);
        InvalidateRect(Wnd, nullptr, FALSE);
    }

    // Closes the list and either commits its highlight or puts it back to Cur. The owner hears
    // CBN_SELENDOK, then CBN_SELCHANGE if the selection changed, then CBN_CLOSEUP; on cancel it
    // hears CBN_SELENDCANCEL and CBN_CLOSEUP.
    void CloseUp(bool Accept) {
        if (!Dropped) return;
        // Cleared before anything else: ReleaseCapture below brings WM_CAPTURECHANGED back to this
        // window, and a CloseUp called from inside another one must find the list already closed
        // and do nothing.
        Dropped = false;
        Pressed = Tracking = false;
        SetWindowPos(List, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (GetCapture() == Wnd) ReleaseCapture();
        // Each notification may destroy the window and this state with it.
        HWND Self = Wnd;
        if (Accept) {
            // The highlight is read before the owner is told, so what its handler does to the list
            // cannot change which row gets chosen.
            int Sel = static_cast<int>(ToList(LB_GETCURSEL));
            Notify(CBN_SELENDOK);
            if (!IsWindow(Self)) return;
            if (Sel >= 0) Select(Sel, true);
        } else {
            ToList(LB_SETCURSEL, static_cast<WPARAM>(Cur));
            Notify(CBN_SELENDCANCEL);
        }
        if (!IsWindow(Self)) return;
        Notify(CBN_CLOSEUP);
        if (IsWindow(Self)) InvalidateRect(Self, nullptr, FALSE);
    }

    // The row of the dropped list under a point of this window; -1 when the point is off its rows.
    int ListRowAt(POINT P) {
        ClientToScreen(Wnd, &P);
        RECT LR{};
        GetWindowRect(List, &LR);
        // This test must come before LB_ITEMFROMPOINT, which answers with the nearest row even for
        // a point far from the list.
        if (P.x < LR.left || P.x >= LR.right || P.y < LR.top || P.y >= LR.bottom) return -1;
        ScreenToClient(List, &P);
        LRESULT R = ToList(LB_ITEMFROMPOINT, 0, MAKELPARAM(P.x, P.y));
        // The high word is set when the point is outside the list's client area, as on its border;
        // the low word is the row.
        return HIWORD(R) ? -1 : LOWORD(R);
    }
    // A press on the dropped list's own scroll bar works that bar; true when the point was on it.
    bool ListBarPress(POINT P) {
        // The combo box holds the capture while the list is open, so the list does not see this
        // press itself. Its hit test tells whether a scroll bar is there, and the press is then
        // handed to it in screen coordinates, as non-client messages require.
        ClientToScreen(Wnd, &P);
        LRESULT Hit = SendMessage(List, WM_NCHITTEST, 0, MAKELPARAM(P.x, P.y));
        if (Hit != HTVSCROLL && Hit != HTHSCROLL) return false;
        HWND Self = Wnd;
        // The scroll bar takes the capture for itself. Without this flag WM_CAPTURECHANGED would
        // read that as a reason to close the list.
        InListBar = true;
        SendMessage(List, WM_NCLBUTTONDOWN, static_cast<WPARAM>(Hit), MAKELPARAM(P.x, P.y));
        if (!IsWindow(Self)) return true;
        InListBar = false;
        // Scrolling took the capture away, and the open list needs it back to see the next click.
        if (Dropped) SetCapture(Wnd);
        return true;
    }
    bool OnField(POINT P) {
        RECT C = Client();
        return P.x >= 0 && P.y >= 0 && P.x < C.right && P.y < C.bottom;
    }

    void MouseDown(POINT P) {
        if (Dropped) {
            int Row = ListRowAt(P);
            if (Row >= 0) {
                // From here the highlight follows the pointer, and a release over a row commits it
                // in MouseUp.
                Tracking = true;
                ToList(LB_SETCURSEL, static_cast<WPARAM>(Row));
                return;
            }
            if (ListBarPress(P)) return;
            // A click on the field or anywhere else closes the list without a choice.
            CloseUp(false);
            return;
        }
        HWND Self = Wnd;
        // Focus moves first, to the edit part where there is one. This runs focus notifications in
        // the owner and in whichever window loses the focus, so the window may be gone afterwards.
        if (!Simple() && GetFocus() != Wnd && (!Edit || GetFocus() != Edit)) {
            SetFocus(Edit ? Edit : Wnd);
            if (!IsWindow(Self)) return;
        }
        RECT B = ButtonRect();
        bool OnButton = P.x >= B.left && P.x < B.right && P.y >= B.top && P.y < B.bottom;
        // A list-only combo box opens from a press anywhere on it; one with an edit part opens
        // only from its button, since a press on the field belongs to the text.
        if (Simple() || (!ListOnly() && !OnButton)) return;
        // Both flags are set before opening so that one drag can do it all: press on the field,
        // move down to a row, release to choose it.
        Pressed = true;
        Tracking = true;
        DropDown();
    }
    // Only the list's highlight moves here; Cur and the owner learn nothing until the release. Off
    // the rows, the last highlight stays.
    void MouseMove(POINT P) {
        if (!Dropped || !Tracking) return;
        int Row = ListRowAt(P);
        if (Row >= 0) ToList(LB_SETCURSEL, static_cast<WPARAM>(Row));
    }
    void MouseUp(POINT P) {
        if (!Dropped) return;
        int Row = ListRowAt(P);
        bool WasPressed = Pressed;
        Pressed = false;
        // Serves both ways of choosing: press, drag and release in one go, or one click to open
        // and a second on a row. A release anywhere else leaves the list open.
        if (Row >= 0 && Tracking) {
            ToList(LB_SETCURSEL, static_cast<WPARAM>(Row));
            CloseUp(true);
            return;
        }
        // Released on the field after opening it: the list stays open for a second click.
        if (WasPressed && OnField(P)) Tracking = true;
    }

    // A key that moves the selection: the highlight of the dropped list, or the selection itself.
    bool MoveKey(WPARAM Key) {
        int N = Count();
        if (N == 0) return true;
        // With the list open the step starts from the highlight, which may differ from Cur, and
        // moves only that highlight; closed, it starts from Cur and commits at once through
        // Select.
        int From = Dropped ? static_cast<int>(ToList(LB_GETCURSEL)) : Cur;
        // One row less than what is shown, so that a row of the old page stays in view: 100 items
        // with MinVisible 30 give steps of 29. It is at least 1, so the page keys still move in a
        // list of one row.
        int Page = std::max(1, std::min(MinVisible, N) - 1);
        int To;
        switch (Key) {
        case VK_UP:
            To = From - 1;
            break;
        case VK_DOWN:
            To = From + 1;
            break;
        case VK_LEFT:
            // With an edit part, the sideways arrows move the caret there, so they are left unused
            // here.
            if (!ListOnly()) return false;
            To = From - 1;
            break;
        case VK_RIGHT:
            if (!ListOnly()) return false;
            To = From + 1;
            break;
        case VK_PRIOR:
            To = From - Page;
            break;
        case VK_NEXT:
            To = From + Page;
            break;
        case VK_HOME:
            // Home and End belong to the edit part while the list is closed; once it is open they
            // move the highlight, whatever the kind.
            if (!ListOnly() && !Dropped) return false;
            To = 0;
            break;
        case VK_END:
            if (!ListOnly() && !Dropped) return false;
            To = N - 1;
            break;
        default:
            return false;
        }
        // With nothing selected From is -1, so Down already gives 0 and Page Down with a step of
        // 29 gives 28. Upward keys would give a negative row and take the first one instead.
        if (From < 0) To = Key == VK_UP || Key == VK_PRIOR ? 0 : std::max(0, To);
        To = std::clamp(To, 0, N - 1);
        if (Dropped)
            ToList(LB_SETCURSEL, static_cast<WPARAM>(To));
        else
            Select(To, true);
        return true;
    }

    // The keys a combo box answers whether the field or its edit part has the focus; true when used.
    bool KeyDown(WPARAM Key, bool Alt) {
        // Alt with an up or down arrow opens and closes the list in both interface modes, F4 only
        // in the ordinary one. Closing this way accepts the highlight, as Enter does.
        if ((Alt && (Key == VK_DOWN || Key == VK_UP)) || (Key == VK_F4 && !ExtendedUI && !Alt)) {
            if (Dropped)
                CloseUp(true);
            else
                DropDown();
            return true;
        }
        // Other Alt combinations are reported as unused so that they reach the default handling,
        // such as menu keys.
        if (Alt) return false;
        // In the extended interface Down opens a closed list instead of moving the selection; once
        // it is open, Down falls through to MoveKey.
        if (Key == VK_DOWN && ExtendedUI && !Dropped && !Simple()) {
            DropDown();
            return true;
        }
        if (Dropped && Key == VK_RETURN) {
            CloseUp(true);
            return true;
        }
        if (Dropped && Key == VK_ESCAPE) {
            CloseUp(false);
            return true;
        }
        return MoveKey(Key);
    }

    void Char(WPARAM Ch) {
        if (Ch < ' ' || Count() == 0) return;
        std::uint32_t Now = GetTickCount();
        // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 100
        // it gives 356 ms, so the search goes on.
        if (Now - LastKey >= kTypeAheadMs) Search.clear();
        LastKey = Now;
        Search.push_back(static_cast<char>(Ch));
        int From = Dropped ? static_cast<int>(ToList(LB_GETCURSEL)) : Cur;
        // LB_FINDSTRING begins with the row after the one given. A first letter typed at row 4
        // therefore searches from row 5 and moves on to the next match, while a longer prefix
        // starts from row 3 so that row 4 can go on matching as the user types.
        int I =
            static_cast<int>(ToList(LB_FINDSTRING, static_cast<WPARAM>(Search.size() == 1 ? From : From - 1),
                                    reinterpret_cast<LPARAM>(Search.c_str())));
        if (I < 0) return;
        if (Dropped)
            ToList(LB_SETCURSEL, static_cast<WPARAM>(I));
        else
            Select(I, true);
    }

    void Wheel(int Delta) {
        // Counts whole notches, positive when the wheel turns away from the user. A turn smaller
        // than WHEEL_DELTA gives 0 and does nothing.
        int Notches = Delta / WHEEL_DELTA;
        if (Notches == 0) return;
        // Over an open list the wheel scrolls the rows and leaves the highlight alone.
        if (Dropped) {
            UINT Lines = 3;
            SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
            int Top = static_cast<int>(ToList(LB_GETTOPINDEX)) - Notches * static_cast<int>(Lines);
            ToList(LB_SETTOPINDEX, static_cast<WPARAM>(std::clamp(Top, 0, std::max(0, Count() - 1))));
            return;
        }
        if (Count() == 0) return;
        // Closed, each notch moves the selection by one row: from 5, a delta of -240 is -2 notches
        // and selects 7. With no selection, a notch in either direction selects the first row.
        Select(std::clamp(Cur < 0 ? 0 : Cur - Notches, 0, Count() - 1), true);
    }

    // ---- painting
    HBRUSH Background(HDC DC) {
        // The owner may answer with a brush and may also set the text colour in this DC; without a
        // brush the system window colour is used.
        auto B = reinterpret_cast<HBRUSH>(SendMessage(
            Parent(), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(Wnd)));
        return B ? B : GetSysColorBrush(COLOR_WINDOW);
    }
    void Paint(HDC DC) {
        RECT C = Client();
        HGDIOBJ OldFont = Font ? SelectObject(DC, ToObject(Font)) : nullptr;
        // The default colour is set before the owner is asked and read back afterwards, so a
        // colour the owner chose in its handler wins.
        SetTextColor(DC, GetSysColor(COLOR_WINDOWTEXT));
        HBRUSH Brush = Background(DC);
        COLORREF TextColor = GetTextColor(DC);
        SetBkMode(DC, TRANSPARENT);
        RECT Outer{0, 0, C.right, Simple() ? WindowHeight() : C.bottom};
        DrawEdge(DC, &Outer, EDGE_SUNKEN, BF_RECT);
        RECT Inner{kEdge, kEdge, Outer.right - kEdge, Outer.bottom - kEdge};
        if (!Simple()) {
            RECT B = ButtonRect();
            Inner.right = B.left;
            DrawFrameControl(DC, &B, DFC_SCROLL,
                             DFCS_SCROLLCOMBOBOX | (Pressed && Dropped ? DFCS_PUSHED | DFCS_FLAT : 0) |
                                 (IsWindowEnabled(Wnd) ? 0 : DFCS_INACTIVE));
        }
        FillRect(DC, &Inner, Brush);
        // The edit part is a window that paints its own text, so only the frame and button are
        // drawn here. The old font must go back into the DC on this way out too.
        if (Edit) {
            if (OldFont) SelectObject(DC, OldFont);
            return;
        }
        RECT F = FieldRect();
        // While the list is open, its highlighted row shows the selection, so the field is drawn
        // plain.
        bool Highlight = Focused && !Dropped && IsWindowEnabled(Wnd);
        if (OwnerDraw()) {
            DRAWITEMSTRUCT Di;
            Di.CtlType = ODT_COMBOBOX;
            Di.CtlID = Id;
            // With no selection the owner receives item -1 and item data 0, and its handler has to
            // allow for that.
            Di.itemID = static_cast<UINT>(Cur);
            Di.itemAction = ODA_DRAWENTIRE;
            Di.itemState = ODS_COMBOBOXEDIT | (Highlight ? ODS_SELECTED | ODS_FOCUS : 0) |
                           (IsWindowEnabled(Wnd) ? 0 : ODS_DISABLED);
            Di.hwndItem = Wnd;
            Di.hDC = DC;
            Di.rcItem = F;
            Di.itemData =
                Cur >= 0 ? static_cast<ULONG_PTR>(ToList(LB_GETITEMDATA, static_cast<WPARAM>(Cur))) : 0;
            // Saving the DC and clipping to the field keep the owner's drawing off the edge and
            // button, and undo any fonts, colours or modes it leaves behind.
            int Saved = SaveDC(DC);
            IntersectClipRect(DC, F.left, F.top, F.right, F.bottom);
            SendMessage(Parent(), WM_DRAWITEM, Id, reinterpret_cast<LPARAM>(&Di));
            RestoreDC(DC, Saved);
        } else {
            if (Highlight) {
                FillRect(DC, &F, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(DC, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(DC, IsWindowEnabled(Wnd) ? TextColor : GetSysColor(COLOR_GRAYTEXT));
            }
            std::string T = Cur >= 0 ? ItemText(Cur) : std::string();
            RECT TR{F.left + 1, F.top, F.right, F.bottom};
            const DWORD BiDi = BiDiStyles();
            // DT_NOPREFIX shows an ampersand in an item as it is, instead of underlining the
            // letter after it.
            DrawText(DC, T.c_str(), static_cast<int>(T.size()), &TR,
                     ((BiDi & WS_EX_RIGHT) ? DT_RIGHT : DT_LEFT) |
                         ((BiDi & WS_EX_RTLREADING) ? DT_RTLREADING : 0) | DT_VCENTER | DT_SINGLELINE |
                         DT_NOPREFIX);
            if (Highlight) DrawFocusRect(DC, &F);
        }
        if (OldFont) SelectObject(DC, OldFont);
    }

    // Measures with the font selected in a DC of this window, or with the DC's default font when
    // none was set. The result is at least 1, so the field keeps some height.
    int FontHeight() {
        HDC DC = GetDC(Wnd);
        HGDIOBJ Old = Font ? SelectObject(DC, ToObject(Font)) : nullptr;
        TEXTMETRIC Tm;
        GetTextMetrics(DC, &Tm);
        if (Old) SelectObject(DC, Old);
        ReleaseDC(Wnd, DC);
        return std::max<int>(1, Tm.tmHeight);
    }
    // The window's height follows the field (the dropped list is a window of its own).
    void FitHeight() {
        RECT W{};
        GetWindowRect(Wnd, &W);
        // A simple combo box keeps the height it was given, because its list fills what is left
        // under the field.
        if (!Simple() && W.bottom - W.top != WindowHeight())
            SetWindowPos(Wnd, nullptr, 0, 0, W.right - W.left, WindowHeight(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Called even when the size did not change, since no WM_SIZE comes then and new children
        // still have to be placed.
        Layout();
    }
    void Layout() {
        RECT F = FieldRect();
        if (Edit) MoveWindow(Edit, F.left, F.top, F.right - F.left, F.bottom - F.top, TRUE);
        if (Simple()) {
            RECT C = Client();
            int Top = WindowHeight();
            // A window shorter than the field leaves the list a height of 0 instead of a negative
            // one.
            MoveWindow(List, 0, Top, C.right, std::max(0, static_cast<int>(C.bottom) - Top), TRUE);
        }
        InvalidateRect(Wnd, nullptr, FALSE);
    }
};

auto& Combos() {
    return WindowStates<ComboBox>();
}

ComboBox* FindCombo(HWND Wnd) {
    return FindWindowState<ComboBox>(Wnd);
}

// The edit part's keys that belong to the combo box go to it; the rest to the edit.
LRESULT ComboEditProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    ComboBox* C = FindCombo(GetParent(Wnd));
    if (!C) return DefWindowProc(Wnd, Msg, WParam, LParam);
    // Copied before any message is handled: a notification below may destroy the combo box, and
    // the last call must not read the procedure from its freed state.
    WNDPROC Next = C->EditProc;
    switch (Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (C->KeyDown(WParam, Msg == WM_SYSKEYDOWN)) return 0;
        break;
    case WM_CHAR:
        // Enter and Escape that closed the list are not typed into the edit.
        if (WParam == '\r' || WParam == 27) return 0;
        break;
    case WM_SETFOCUS:
        // With an edit part the focus sits in the edit, so the combo box's focus state and
        // notifications are kept up from here and not from its own WM_SETFOCUS.
        C->Focused = true;
        C->Notify(CBN_SETFOCUS);
        break;
    case WM_KILLFOCUS: {
        // The handle is copied because CloseUp notifies the owner, after which C may no longer
        // exist.
        HWND Combo = C->Wnd;
        C->Focused = false;
        C->CloseUp(false);
        if (IsWindow(Combo)) C->Notify(CBN_KILLFOCUS);
        break;
    }
    default:
        break;
    }
    return CallWindowProc(Next, Wnd, Msg, WParam, LParam);
}

// Owner-draw requests of the list go to the combo box's owner as the combo box's own.
LRESULT ForwardItemMessage(ComboBox* C, UINT Msg, LPARAM LParam) {
    switch (Msg) {
    case WM_DRAWITEM: {
        auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(LParam);
        D->CtlType = ODT_COMBOBOX;
        D->CtlID = C->Id;
        D->hwndItem = C->Wnd;
        break;
    }
    case WM_MEASUREITEM: {
        // The list's own structure is changed and sent on, not a copy, so the height the owner
        // writes into it goes straight back to the list.
        auto* M = reinterpret_cast<MEASUREITEMSTRUCT*>(LParam);
        M->CtlType = ODT_COMBOBOX;
        M->CtlID = C->Id;
        break;
    }
    case WM_DELETEITEM: {
        auto* D = reinterpret_cast<DELETEITEMSTRUCT*>(LParam);
        D->CtlType = ODT_COMBOBOX;
        D->CtlID = C->Id;
        D->hwndItem = C->Wnd;
        break;
    }
    default:
        break;
    }
    return SendMessage(C->Parent(), Msg, C->Id, LParam);
}

// Makes the state at WM_NCCREATE and looks it up for each later message; messages before that or
// after WM_NCDESTROY get the default handling. Item messages are mostly passed to the list under
// their LB_ names, text messages to the edit part where there is one.
LRESULT ComboBoxProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_NCCREATE) {
        auto* Cs = reinterpret_cast<CREATESTRUCT*>(LParam);
        auto Box = std::make_unique<ComboBox>();
        Box->Wnd = Wnd;
        Box->Style = static_cast<DWORD>(Cs->style);
        // For a child window the menu handle of CreateWindowEx carries the control id, which
        // notifications and owner-draw requests repeat.
        Box->Id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(Cs->hMenu));
        Combos()[Wnd] = std::move(Box);
        // WS_VSCROLL asks for a scroll bar in the list; the field itself has none.
        SetWindowLong(Wnd, GWL_STYLE,
                      GetWindowLong(Wnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VSCROLL | WS_HSCROLL));
        return DefWindowProc(Wnd, Msg, WParam, LParam);
    }
    ComboBox* C = FindCombo(Wnd);
    if (!C) return DefWindowProc(Wnd, Msg, WParam, LParam);
    switch (Msg) {
    case WM_CREATE: {
        C->FieldHeight = C->FontHeight();
        DWORD ListStyle = WS_BORDER | WS_VSCROLL | LBS_COMBOBOX | LBS_NOINTEGRALHEIGHT;
        if (C->Style & CBS_SORT) ListStyle |= LBS_SORT;
        if (C->Style & CBS_OWNERDRAWFIXED) ListStyle |= LBS_OWNERDRAWFIXED;
        if (C->Style & CBS_OWNERDRAWVARIABLE) ListStyle |= LBS_OWNERDRAWVARIABLE;
        if (C->Style & CBS_HASSTRINGS) ListStyle |= LBS_HASSTRINGS;
        if (C->Style & CBS_DISABLENOSCROLL) ListStyle |= LBS_DISABLENOSCROLL;
        const DWORD BiDi = C->BiDiStyles();
        // A simple combo box has its list as a visible child. The other kinds get a popup, so that
        // it can reach beyond the parent window; it starts hidden and does not take the activation
        // from the owner when shown.
        if (C->Simple())
            C->List = CreateWindowEx(BiDi, kListBoxClassName, "", WS_CHILD | WS_VISIBLE | ListStyle, 0, 0, 0,
                                     0, Wnd, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kListId)), 0,
                                     nullptr);
        else
            C->List =
                CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | BiDi, kListBoxClassName,
                               "", WS_POPUP | ListStyle, 0, 0, 0, 0, Wnd,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kListId)), 0, nullptr);
        // Answering -1 makes the creation of the combo box fail; nearly every message below
        // depends on the list.
        if (!C->List) return -1;
        if (C->OwnerDraw()) {
            // The owner tells the height of the selection field (item -1).
            MEASUREITEMSTRUCT Mi;
            Mi.CtlType = ODT_COMBOBOX;
            Mi.CtlID = C->Id;
            Mi.itemID = static_cast<UINT>(-1);
            // Filled in beforehand with the font's height, so an owner that does not answer keeps
            // that default.
            Mi.itemHeight = static_cast<UINT>(C->FieldHeight);
            SendMessage(C->Parent(), WM_MEASUREITEM, C->Id, reinterpret_cast<LPARAM>(&Mi));
            C->FieldHeight = std::max(1, static_cast<int>(Mi.itemHeight));
        }
        if (!C->ListOnly()) {
            DWORD EditStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
            if (C->Style & CBS_UPPERCASE) EditStyle |= ES_UPPERCASE;
            if (C->Style & CBS_LOWERCASE) EditStyle |= ES_LOWERCASE;
            C->Edit =
                CreateWindowEx(BiDi, WC_EDIT, "", EditStyle, 0, 0, 0, 0, Wnd,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kEditId)), 0, nullptr);
            if (C->Edit)
                C->EditProc = reinterpret_cast<WNDPROC>(
                    SetWindowLong(C->Edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc)));
        }
        // Comes after the list, the owner's height and the edit part are all settled, since it
        // sizes the window from FieldHeight and places both children.
        C->FitHeight();
        return 0;
    }
    case WM_DESTROY:
        // The dropped list is a popup and not a child, so it is destroyed here by name. The state
        // lives on until WM_NCDESTROY, so WM_DELETEITEM messages sent meanwhile can still be
        // forwarded to the owner.
        if (C->List) DestroyWindow(C->List);
        C->List = nullptr;
        return 0;
    case WM_NCDESTROY: {
        // The node takes the state out of the map but keeps it alive until this case returns. From
        // then on a pointer held by a method further up the stack is stale, which is why those
        // methods test IsWindow.
        auto Node = Combos().extract(Wnd);
        return DefWindowProc(Wnd, Msg, WParam, LParam);
    }
    case WM_GETDLGCODE:
        // While the list is open, Enter and Escape close it: they are not the dialog's.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (C->Dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT:
        C->Font = reinterpret_cast<HFONT>(WParam);
        if (C->List) C->ToList(WM_SETFONT, WParam, LParam);
        if (C->Edit) SendMessage(C->Edit, WM_SETFONT, WParam, LParam);
        // The field height of an owner-drawn combo box came from the owner or from
        // CB_SETITEMHEIGHT, so a new font does not replace it.
        if (!C->OwnerDraw()) C->FieldHeight = C->FontHeight();
        C->FitHeight();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(C->Font);
    case WM_SIZE:
        C->Layout();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintIntoDC(Wnd, WParam, [C](HDC DC) { C->Paint(DC); });
        return 0;
    case WM_SETFOCUS:
        if (C->Edit) {
            SetFocus(C->Edit);
            SendMessage(C->Edit, EM_SETSEL, 0, -1);
            return 0;
        }
        C->Focused = true;
        InvalidateRect(Wnd, nullptr, FALSE);
        C->Notify(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // This focus loss is only the handover to the edit part; ComboEditProc reports the real
        // one.
        if (C->Edit) return 0;
        C->Focused = false;
        C->CloseUp(false);
        if (!IsWindow(Wnd)) return 0;
        InvalidateRect(Wnd, nullptr, FALSE);
        C->Notify(CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (!WParam) C->CloseUp(false);
        InvalidateRect(Wnd, nullptr, FALSE);
        return 0;
    case WM_CAPTURECHANGED:
        // LParam is the window gaining the capture. The list closes when another window takes it
        // or it is given up, but not while the list's own scroll bar has it or when this window
        // takes it again.
        if (C->Dropped && !C->InListBar && reinterpret_cast<HWND>(LParam) != Wnd) C->CloseUp(false);
        return 0;
    case WM_LBUTTONDOWN:
    // The class asks for double clicks, so the second of two quick presses arrives as this message
    // and must count as an ordinary press.
    case WM_LBUTTONDBLCLK:
        C->MouseDown(LParamToPoint(LParam));
        return 0;
    case WM_MOUSEMOVE:
        C->MouseMove(LParamToPoint(LParam));
        return 0;
    case WM_LBUTTONUP:
        C->MouseUp(LParamToPoint(LParam));
        return 0;
    case WM_MOUSEWHEEL:
        C->Wheel(GET_WHEEL_DELTA_WPARAM(WParam));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (C->KeyDown(WParam, Msg == WM_SYSKEYDOWN)) return 0;
        // Plain keys end here even when unused, while unused Alt combinations go on to the default
        // handling.
        return Msg == WM_SYSKEYDOWN ? DefWindowProc(Wnd, Msg, WParam, LParam) : 0;
    case WM_CHAR:
        if (C->ListOnly()) C->Char(WParam);
        return 0;
    case WM_COMMAND: {
        auto From = reinterpret_cast<HWND>(LParam);
        WORD Code = HIWORD(WParam);
        if (From == C->Edit && Code == EN_CHANGE && !C->Showing) {
            C->Notify(CBN_EDITUPDATE);
            C->Notify(CBN_EDITCHANGE);
        } else if (From == C->List && Code == LBN_SELCHANGE && C->Simple()) {
            C->Select(static_cast<int>(C->ToList(LB_GETCURSEL)), true);
        } else if (From == C->List && Code == LBN_DBLCLK && C->Simple()) {
            C->Notify(CBN_DBLCLK);
        }
        return 0;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
        return ForwardItemMessage(C, Msg, LParam);
    case WM_CTLCOLORLISTBOX:
        return SendMessage(C->Parent(), Msg, WParam, reinterpret_cast<LPARAM>(Wnd));
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: {
        if (C->Edit) return SendMessage(C->Edit, Msg, WParam, LParam);
        std::string T = C->Cur >= 0 ? C->ItemText(C->Cur) : std::string();
        if (Msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(T.size());
        // A buffer of size 0 has no room even for the terminating null, and subtracting 1 from it
        // below would wrap to a huge length.
        if (WParam == 0 || !LParam) return 0;
        // One place is kept for the null: "orange" into a buffer of 5 gives "oran" and the answer
        // 4.
        size_t N = std::min(T.size(), static_cast<size_t>(WParam) - 1);
        std::memcpy(reinterpret_cast<char*>(LParam), T.data(), N);
        reinterpret_cast<char*>(LParam)[N] = 0;
        return static_cast<LRESULT>(N);
    }
    case WM_SETTEXT:
        if (C->Edit) return SendMessage(C->Edit, Msg, WParam, LParam);
        {
            // A list-only combo box shows an item: the one with exactly that text, if any.
            LRESULT I = C->ToList(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), LParam);
            // When no item matches, the search answers -1 and this clears the selection.
            C->SetCur(static_cast<int>(I));
            return I >= 0 ? TRUE : CB_ERR;
        }

    // ---- items (kept by the list)
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        // A combo box of one case takes its items in that case too.
        std::string Cased;
        if (LParam && (C->Style & CBS_HASSTRINGS || !C->OwnerDraw()) &&
            (C->Style & (CBS_UPPERCASE | CBS_LOWERCASE))) {
            const char* Text = reinterpret_cast<const char*>(LParam);
            Cased = (C->Style & CBS_UPPERCASE) ? UpperCase(Text) : LowerCase(Text);
            // Cased is declared outside this block so that the text stays valid while the list
            // handles the message below.
            LParam = reinterpret_cast<LPARAM>(Cased.c_str());
        }
        LRESULT I = Msg == CB_ADDSTRING ? C->ToList(LB_ADDSTRING, 0, LParam)
                                        : C->ToList(LB_INSERTSTRING, WParam, LParam);
        // The list answers with the row used, which depends on sorting. A row at or before the
        // selection pushes the selected item down: with Cur 3, an insertion at 3 makes it 4.
        if (I >= 0 && I <= C->Cur) ++C->Cur;
        return I;
    }
    case CB_DELETESTRING: {
        int I = static_cast<int>(WParam);
        LRESULT R = C->ToList(LB_DELETESTRING, WParam);
        if (R < 0) return CB_ERR;
        // Deleting the selected item clears the selection; deleting an earlier one moves it up, so
        // Cur 5 becomes 4 after row 2 goes.
        if (I == C->Cur)
            C->SetCur(-1);
        else if (I < C->Cur)
            --C->Cur;
        InvalidateRect(Wnd, nullptr, FALSE);
        return R;
    }
    case CB_RESETCONTENT:
        C->ToList(LB_RESETCONTENT);
        C->SetCur(-1);
        return CB_OKAY;
    case CB_INITSTORAGE:
        return C->ToList(LB_INITSTORAGE, WParam, LParam);
    case CB_GETCOUNT:
        return C->ToList(LB_GETCOUNT);
    case CB_GETLBTEXT:
        return C->ToList(LB_GETTEXT, WParam, LParam);
    case CB_GETLBTEXTLEN:
        return C->ToList(LB_GETTEXTLEN, WParam, LParam);
    case CB_GETITEMDATA:
        return C->ToList(LB_GETITEMDATA, WParam, LParam);
    case CB_SETITEMDATA:
        return C->ToList(LB_SETITEMDATA, WParam, LParam);
    case CB_FINDSTRING:
        return C->ToList(LB_FINDSTRING, WParam, LParam);
    case CB_FINDSTRINGEXACT:
        return C->ToList(LB_FINDSTRINGEXACT, WParam, LParam);
    case CB_SELECTSTRING: {
        LRESULT I = C->ToList(LB_FINDSTRING, WParam, LParam);
        // A failed search leaves the current selection as it was.
        if (I >= 0) C->SetCur(static_cast<int>(I));
        return I;
    }
    case CB_SETCURSEL: {
        int I = static_cast<int>(WParam);
        C->SetCur(I);
        return C->Cur == I ? I : CB_ERR;
    }
    case CB_GETCURSEL:
        return C->Cur;
    case CB_GETTOPINDEX:
        return C->ToList(LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
        return C->ToList(LB_SETTOPINDEX, WParam) < 0 ? CB_ERR : CB_OKAY;
    case CB_SETHORIZONTALEXTENT:
        return C->ToList(LB_SETHORIZONTALEXTENT, WParam);
    case CB_GETHORIZONTALEXTENT:
        return C->ToList(LB_GETHORIZONTALEXTENT);

    // ---- the field and the drop-down
    case CB_SHOWDROPDOWN:
        if (WParam)
            C->DropDown();
        else
            C->CloseUp(false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return C->Dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!LParam) return CB_ERR;
        // For an open list this is the window's real position; for a closed one it is computed as
        // if the list were opened now.
        RECT R = C->Dropped ? RECT{} : C->DropRect();
        if (C->Dropped) GetWindowRect(C->List, &R);
        *reinterpret_cast<RECT*>(LParam) = R;
        return TRUE;
    }
    case CB_SETDROPPEDWIDTH:
        C->DroppedWidth = std::max(0, static_cast<int>(WParam));
        return C->DroppedWidth;
    case CB_GETDROPPEDWIDTH: {
        RECT W{};
        GetWindowRect(Wnd, &W);
        return std::max<int>(C->DroppedWidth, W.right - W.left);
    }
    case CB_SETMINVISIBLE:
        if (static_cast<int>(WParam) < 1) return FALSE;
        C->MinVisible = static_cast<int>(WParam);
        return TRUE;
    case CB_GETMINVISIBLE:
        return C->MinVisible;
    case CB_SETEXTENDEDUI:
        C->ExtendedUI = WParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return C->ExtendedUI ? TRUE : FALSE;
    case CB_SETITEMHEIGHT: {
        int H = static_cast<int>(LOWORD(LParam));
        if (H < 1 || H > 255) return CB_ERR;
        // Index -1 means the selection field, whose height changes the whole window; other indexes
        // set row heights in the list.
        if (static_cast<int>(WParam) == -1) {
            C->FieldHeight = H;
            C->FitHeight();
            return CB_OKAY;
        }
        return C->ToList(LB_SETITEMHEIGHT, WParam, LParam);
    }
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(WParam) == -1) return C->FieldHeight;
        return C->ToList(LB_GETITEMHEIGHT, WParam);
    case CB_SETEDITSEL:
        if (!C->Edit) return CB_ERR;
        // The casts through short keep the sign: 0xFFFF becomes -1, which as the end position
        // means the end of the text.
        SendMessage(C->Edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(LParam))),
                    static_cast<short>(HIWORD(LParam)));
        return TRUE;
    case CB_GETCOMBOBOXINFO: {
        auto* Info = reinterpret_cast<COMBOBOXINFO*>(LParam);
        if (!Info) return FALSE;
        Info->rcItem = C->FieldRect();
        Info->rcButton = C->Simple() ? RECT{} : C->ButtonRect();
        Info->stateButton = C->Pressed && C->Dropped ? STATE_SYSTEM_PRESSED : 0;
        Info->hwndCombo = Wnd;
        Info->hwndItem = C->Edit ? C->Edit : Wnd;
        Info->hwndList = C->List;
        return TRUE;
    }
    case CB_GETEDITSEL:
        if (!C->Edit) return CB_ERR;
        return SendMessage(C->Edit, EM_GETSEL, WParam, LParam);
    case CB_LIMITTEXT:
        if (!C->Edit) return CB_ERR;
        SendMessage(C->Edit, EM_LIMITTEXT, WParam, 0);
        return TRUE;
    default:
        break;
    }
    return DefWindowProc(Wnd, Msg, WParam, LParam);
}

} // namespace

void RegisterComboBoxClass() {
    // The list and edit classes must exist before any combo box is created, because WM_CREATE
    // makes windows of both.
    RegisterListBoxClass();
    RegisterEditClass();
    WNDCLASS Existing;
    // Makes repeated calls harmless: a class that is already registered is left as it is.
    if (GetClassInfo(0, kComboBoxClassName, &Existing)) return;
    WNDCLASS Wc;
    Wc.style = CS_DBLCLKS;
    Wc.lpfnWndProc = &ComboBoxProc;
    Wc.hCursor = LoadCursor(0, IDC_ARROW);
    Wc.lpszClassName = kComboBoxClassName;
    RegisterClass(&Wc);
}

} // namespace win
