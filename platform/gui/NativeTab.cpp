// The tab window class and its spinner.
//
// Geometry. A tab's length runs along its row, its thickness across it; side tabs (TCS_VERTICAL)
// have rows that run downwards. With TCM_SETITEMSIZE the length and thickness are fixed where
// non-zero. Otherwise a tab is kTabPadding wide on either side of its text, plus the image list's
// image length (width, or height for side tabs) and kImageGap when there is an image list, whether or
// not the tab shows an image, so that an owner may reserve room by growing an image list. TCS_FIXEDWIDTH
// without a fixed length makes every tab as long as the longest. The thickness is the font's height
// or the image's, whichever is larger, plus kTabPadding... across (kThicknessPadding on each side).
//
// Rows. The first tab starts kRowIndent from the control's edge; a row of tabs sits kRowMargin away
// from the outer edge. A multi-line control (side tabs always are) starts a new row when the next
// tab would pass the edge less kRowIndent; with more than one row every row is stretched to the full
// length, the extra pixels shared out evenly with the rest going to the first tabs, unless
// TCS_RAGGEDRIGHT. The row holding the selected tab always lies next to the display area and the
// rows keep their cyclic order behind it; with TCS_SCROLLOPPOSITE the rows that came before the
// selected one move to the opposite side of the display area instead.
//
// Scrolling. A single row longer than the control scrolls: the first tab shown starts at the edge and
// the ones before it end at or before 0. The spinner, a child at the row's far end, moves the first
// tab by one; WM_HSCROLL(SB_THUMBPOSITION, n) makes tab n the first shown whoever sends it. An owner
// that destroys the spinner takes the scrolling over: no new spinner is made for that window.
//
// The frame is drawn round the rest of the control; the display area lies kDisplayInset inside it (a
// two-pixel frame and a two-pixel margin).
#include "platform/gui/NativeTab.h"
#include "platform/gui/NativeWindowState.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace win {

namespace {

constexpr int kTabPadding = 6;
constexpr int kThicknessPadding = 3;
constexpr int kImageGap = 3;
constexpr int kRowIndent = 2;
constexpr int kRowMargin = 2;
constexpr int kDisplayInset = 4;
// Buttons styles leave this gap between buttons.
constexpr int kButtonGap = 3;
// How far the selected tab stands out at its sides and towards the outer edge.
constexpr int kSelectedGrowth = 2;
constexpr int kSpinnerWidth = 32;
constexpr int kSpinnerHeight = 16;

struct Item {
    std::string Text;
    int Image = -1;
    LPARAM Param = 0;
    int TextWidth = -1; // measured on demand, forgotten with the font
};

struct Tab {
    HWND Hwnd = nullptr;
    std::vector<Item> Items;
    int Cur = -1;
    int First = 0;
    int Hot = -1;
    HIMAGELIST Images = nullptr;
    HFONT Font = nullptr;
    int FontHeight = -1;
    int FixedLength = 0;
    int FixedThickness = 0;
    HWND Spinner = nullptr;
    bool SpinnerRefused = false;
    bool Focused = false;
};

struct Spin {
    int Min = 0;
    int Max = 0;
    int Pos = 0;
    int Pressed = 0; // -1 left button, 1 right button
};

auto& Tabs() {
    return WindowStates<Tab>();
}
std::unordered_map<HWND, Spin>& Spins() {
    static std::unordered_map<HWND, Spin> Map;
    return Map;
}
Tab* FindTab(HWND H) {
    return FindWindowState<Tab>(H);
}

DWORD Style(const Tab& T) {
    return static_cast<DWORD>(GetWindowLong(T.Hwnd, GWL_STYLE));
}
bool Vertical(const Tab& T) {
    return Style(T) & TCS_VERTICAL;
}
bool FarSide(const Tab& T) {
    return Style(T) & TCS_BOTTOM;
}
bool Multi(const Tab& T) {
    return (Style(T) & TCS_MULTILINE) || Vertical(T);
}
bool ButtonsStyle(const Tab& T) {
    return Style(T) & (TCS_BUTTONS | TCS_FLATBUTTONS);
}

HGDIOBJ FontOf(const Tab& T) {
    return T.Font ? ToObject(T.Font) : GetStockObject(DEFAULT_GUI_FONT);
}

void Measure(Tab& T) {
    bool Missing = T.FontHeight < 0;
    for (const Item& I : T.Items)
        Missing = Missing || I.TextWidth < 0;
    if (!Missing) return;
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, FontOf(T));
    TEXTMETRIC Tm{};
    GetTextMetrics(DC, &Tm);
    T.FontHeight = Tm.tmHeight;
    for (Item& I : T.Items) {
        if (I.TextWidth >= 0) continue;
        SIZE S{};
        GetTextExtentPoint32(DC, I.Text.c_str(), static_cast<int>(I.Text.size()), &S);
        I.TextWidth = S.cx;
    }
    SelectObject(DC, Old);
    DeleteDC(DC);
}

// The image's extent along the row and across it.
int ImageLength(const Tab& T) {
    if (!T.Images) return 0;
    return Vertical(T) ? T.Images->Height() : T.Images->Width();
}
int ImageThickness(const Tab& T) {
    if (!T.Images) return 0;
    return Vertical(T) ? T.Images->Width() : T.Images->Height();
}

int Thickness(Tab& T) {
    if (T.FixedThickness > 0) return T.FixedThickness;
    Measure(T);
    return std::max(T.FontHeight, ImageThickness(T)) + 2 * kThicknessPadding;
}

int AutoLength(Tab& T, const Item& I) {
    int L = I.TextWidth + 2 * kTabPadding;
    if (T.Images) L += ImageLength(T) + kImageGap;
    return L;
}

std::vector<int> Lengths(Tab& T) {
    Measure(T);
    std::vector<int> L;
    for (const Item& I : T.Items)
        L.push_back(T.FixedLength > 0 ? T.FixedLength : AutoLength(T, I));
    if (T.FixedLength <= 0 && (Style(T) & TCS_FIXEDWIDTH) && !L.empty()) {
        int Longest = *std::max_element(L.begin(), L.end());
        std::fill(L.begin(), L.end(), Longest);
    }
    return L;
}

struct Layout {
    std::vector<RECT> Rects; // per item, in client coordinates, already scrolled
    std::vector<int> RowOf;
    int Rows = 0;
    int NearRows = 0; // rows between the display area and the tab edge (the rest: opposite side)
    int Thick = 0;
    bool Overflow = false; // a single row longer than the control
    int MaxFirst = 0;      // the first tab shown once the row's end has come into view
    int Along = 0;         // the client's extent along the rows
};

RECT ClientOf(const Tab& T) {
    RECT C{};
    GetClientRect(T.Hwnd, &C);
    return C;
}

// Places a tab at offset Pos along its row. Slot counts the rows outwards from the display area on
// the tab side, or on the opposite side when Opposite; SideRows rows lie on that side.
RECT PlaceTab(const Tab& T, const RECT& C, int Pos, int Len, int Slot, int Thick, int SideRows,
              bool Opposite) {
    bool Far = FarSide(T) != Opposite;
    // The distance of the tab's outer side from the control's edge.
    int Outer = kRowMargin + (SideRows - 1 - Slot) * Thick;
    RECT R{};
    if (Vertical(T)) {
        R.top = C.top + Pos;
        R.bottom = R.top + Len;
        R.left = Far ? C.right - Outer - Thick : C.left + Outer;
        R.right = R.left + Thick;
    } else {
        R.left = C.left + Pos;
        R.right = R.left + Len;
        R.top = Far ? C.bottom - Outer - Thick : C.top + Outer;
        R.bottom = R.top + Thick;
    }
    return R;
}

Layout Compute(Tab& T) {
    Layout L;
    RECT C = ClientOf(T);
    L.Along = Vertical(T) ? C.bottom - C.top : C.right - C.left;
    L.Thick = Thickness(T);
    std::vector<int> Len = Lengths(T);
    int N = static_cast<int>(Len.size());
    int Gap = ButtonsStyle(T) ? kButtonGap : 0;
    std::vector<int> Pos(static_cast<size_t>(N));
    L.RowOf.assign(static_cast<size_t>(N), 0);
    int Avail = L.Along - 2 * kRowIndent;
    int P = 0;
    int Row = 0;
    for (int I = 0; I < N; ++I) {
        if (Multi(T) && P > 0 && P + Len[I] > Avail) {
            ++Row;
            P = 0;
        }
        Pos[I] = P;
        L.RowOf[I] = Row;
        P += Len[I] + Gap;
    }
    L.Rows = N ? Row + 1 : 0;
    if (L.Rows > 1 && !(Style(T) & TCS_RAGGEDRIGHT)) {
        for (int R = 0; R < L.Rows; ++R) {
            std::vector<int> Members;
            int Used = 0;
            for (int I = 0; I < N; ++I)
                if (L.RowOf[I] == R) {
                    Members.push_back(I);
                    Used += Len[I];
                }
            Used += Gap * (static_cast<int>(Members.size()) - 1);
            int Extra = std::max(0, Avail - Used);
            int Each = Extra / static_cast<int>(Members.size());
            int Rest = Extra % static_cast<int>(Members.size());
            int X = 0;
            for (size_t K = 0; K < Members.size(); ++K) {
                int I = Members[K];
                Len[I] += Each + (static_cast<int>(K) < Rest ? 1 : 0);
                Pos[I] = X;
                X += Len[I] + Gap;
            }
        }
    }
    // Single row: scrolling.
    int Shift = 0;
    if (!Multi(T) && N) {
        int End = kRowIndent + Pos[N - 1] + Len[N - 1];
        L.Overflow = End > L.Along;
        if (!L.Overflow) {
            T.First = 0;
        } else {
            int Room = L.Along - (T.Spinner ? kSpinnerWidth : 0);
            int F = 0;
            while (F < N - 1 && End - (kRowIndent + Pos[F]) > Room)
                ++F;
            L.MaxFirst = F;
            T.First = std::clamp(T.First, 0, N - 1);
            if (T.First > 0) Shift = kRowIndent + Pos[T.First];
        }
    }
    // Row placement: the selected row next to the display area.
    int SelRow = T.Cur >= 0 && T.Cur < N ? L.RowOf[T.Cur] : 0;
    bool Opposite = (Style(T) & TCS_SCROLLOPPOSITE) && L.Rows > 1;
    L.NearRows = Opposite ? L.Rows - SelRow : L.Rows;
    for (int I = 0; I < N; ++I) {
        int R = L.RowOf[I];
        int Slot;
        bool OnOpposite = false;
        if (!Opposite) {
            Slot = (R - SelRow + L.Rows) % L.Rows;
        } else if (R >= SelRow) {
            Slot = R - SelRow;
        } else {
            Slot = SelRow - 1 - R;
            OnOpposite = true;
        }
        L.Rects.push_back(PlaceTab(T, C, kRowIndent + Pos[I] - Shift, Len[I], Slot, L.Thick,
                                   OnOpposite ? SelRow : L.NearRows, OnOpposite));
    }
    return L;
}

// The band of tab rows at the tab side and (with rows moved there) at the opposite side.
void Bands(const Layout& L, int& Near, int& Opposite) {
    Near = L.Rows ? kRowMargin + L.NearRows * L.Thick : 0;
    Opposite = L.Rows > L.NearRows ? kRowMargin + (L.Rows - L.NearRows) * L.Thick : 0;
}

// Display rect from a window rect (Larger false) or the window rect for a display rect.
void AdjustRect(Tab& T, bool Larger, RECT& R) {
    Layout L = Compute(T);
    int Near = 0;
    int Opp = 0;
    Bands(L, Near, Opp);
    int S = Larger ? -1 : 1;
    LONG* NearEdge;
    LONG* OppEdge;
    if (Vertical(T)) {
        NearEdge = FarSide(T) ? &R.right : &R.left;
        OppEdge = FarSide(T) ? &R.left : &R.right;
    } else {
        NearEdge = FarSide(T) ? &R.bottom : &R.top;
        OppEdge = FarSide(T) ? &R.top : &R.bottom;
    }
    bool NearIsMin = !FarSide(T);
    *NearEdge += (NearIsMin ? 1 : -1) * S * Near;
    *OppEdge += (NearIsMin ? -1 : 1) * S * Opp;
    R.left += S * kDisplayInset;
    R.top += S * kDisplayInset;
    R.right -= S * kDisplayInset;
    R.bottom -= S * kDisplayInset;
}

RECT DisplayFrame(Tab& T) {
    RECT R = ClientOf(T);
    AdjustRect(T, false, R);
    InflateRect(&R, kDisplayInset, kDisplayInset);
    return R;
}

// The part of the control where tabs show: not under the spinner.
int VisibleEnd(const Tab& T, const Layout& L) {
    return L.Along - (T.Spinner ? kSpinnerWidth : 0);
}

bool Shown(const Tab& T, const Layout& L, int I) {
    const RECT& R = L.Rects[I];
    if (Vertical(T)) return R.bottom > 0 && R.top < L.Along;
    return R.right > 0 && R.left < VisibleEnd(T, L);
}

int HitTest(Tab& T, POINT P) {
    Layout L = Compute(T);
    for (int I = 0; I < static_cast<int>(L.Rects.size()); ++I) {
        if (!Shown(T, L, I)) continue;
        if (!Vertical(T) && P.x >= VisibleEnd(T, L)) continue;
        if (PtInRect(&L.Rects[I], P)) return I;
    }
    return -1;
}

void Redraw(const Tab& T) {
    InvalidateRect(T.Hwnd, nullptr, TRUE);
}

void PlaceSpinner(Tab& T, const Layout& L) {
    RECT C = ClientOf(T);
    int Y = FarSide(T) ? C.bottom - kRowMargin - kSpinnerHeight
                       : kRowMargin + std::max(0, L.Thick - kSpinnerHeight);
    SetWindowPos(T.Spinner, nullptr, C.right - kSpinnerWidth, Y, kSpinnerWidth, kSpinnerHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessage(T.Spinner, UDM_SETRANGE32, 0, L.MaxFirst);
    SendMessage(T.Spinner, UDM_SETPOS32, 0, std::min(T.First, L.MaxFirst));
}

// Makes, places or removes the spinner after anything that changes the row.
void UpdateSpinner(Tab& T) {
    if (T.Spinner && !IsWindow(T.Spinner)) {
        T.Spinner = nullptr;
        T.SpinnerRefused = true;
    }
    bool Need = !Multi(T) && !Vertical(T);
    Layout L = Need ? Compute(T) : Layout{};
    Need = Need && L.Overflow;
    if (!Need) {
        if (T.Spinner) {
            HWND S = T.Spinner;
            T.Spinner = nullptr;
            DestroyWindow(S);
        }
        return;
    }
    if (!T.Spinner && !T.SpinnerRefused) {
        T.Spinner = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE | UDS_HORZ, 0, 0, kSpinnerWidth,
                                   kSpinnerHeight, T.Hwnd, nullptr, 0, nullptr);
        L = Compute(T);
    }
    if (T.Spinner) PlaceSpinner(T, L);
}

void Changed(Tab& T) {
    HWND H = T.Hwnd;
    UpdateSpinner(T);
    if (Tab* Still = FindTab(H)) Redraw(*Still);
}

void EnsureVisible(Tab& T, int I) {
    if (Multi(T) || I < 0 || I >= static_cast<int>(T.Items.size())) return;
    Layout L = Compute(T);
    if (!L.Overflow) return;
    if (I < T.First) {
        T.First = I;
        return;
    }
    while (T.First < std::min(I, L.MaxFirst) && Compute(T).Rects[I].right > VisibleEnd(T, L))
        ++T.First;
}

void SyncSpinnerPos(Tab& T) {
    if (T.Spinner && IsWindow(T.Spinner)) SendMessage(T.Spinner, UDM_SETPOS32, 0, T.First);
}

LRESULT Notify(HWND H, UINT Code) {
    NMHDR Nm;
    Nm.hwndFrom = H;
    Nm.idFrom = static_cast<UINT_PTR>(GetWindowLong(H, GWL_ID));
    Nm.code = Code;
    return SendMessage(GetParent(H), WM_NOTIFY, Nm.idFrom, reinterpret_cast<LPARAM>(&Nm));
}

// A pick by the user: the owner may refuse it; the window may be gone after either notification.
void UserSelect(HWND H, int I) {
    Tab* T = FindTab(H);
    if (!T || I < 0 || I >= static_cast<int>(T->Items.size()) || I == T->Cur) return;
    if (Notify(H, TCN_SELCHANGING)) return;
    T = FindTab(H);
    if (!T || I >= static_cast<int>(T->Items.size())) return;
    T->Cur = I;
    EnsureVisible(*T, I);
    SyncSpinnerPos(*T);
    Redraw(*T);
    Notify(H, TCN_SELCHANGE);
}

// ---- painting ------------------------------------------------------------------------------------

// Side tabs turn their text to run along the tab: upwards on the left, downwards on the right.
void DrawSideText(Tab& T, HDC DC, const std::string& Text, const RECT& R) {
    LOGFONT Lf{};
    GetObject(FontOf(T), sizeof(Lf), &Lf);
    Lf.lfEscapement = Lf.lfOrientation = FarSide(T) ? 2700 : 900;
    HFONT Turned = CreateFontIndirect(&Lf);
    HGDIOBJ Old = SelectObject(DC, ToObject(Turned));
    SIZE Sz{};
    GetTextExtentPoint32(DC, Text.c_str(), static_cast<int>(Text.size()), &Sz);
    Measure(T);
    int Across = (R.right - R.left - T.FontHeight) / 2;
    int Along = (R.bottom - R.top - Sz.cx) / 2;
    int Saved = SaveDC(DC);
    IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
    if (FarSide(T))
        TextOut(DC, R.right - Across, R.top + Along, Text.c_str(), static_cast<int>(Text.size()));
    else
        TextOut(DC, R.left + Across, R.bottom - Along, Text.c_str(), static_cast<int>(Text.size()));
    RestoreDC(DC, Saved);
    SelectObject(DC, Old);
    DeleteObject(ToObject(Turned));
}

void DrawContent(Tab& T, HDC DC, int I, RECT R, bool Selected) {
    const Item& It = T.Items[static_cast<size_t>(I)];
    if (T.Images) {
        // The image comes first along the tab: at the left, or at the top of a side tab.
        bool Side = Vertical(T);
        int X = Side ? R.left + (R.right - R.left - T.Images->Width()) / 2 : R.left + kTabPadding;
        int Y = Side ? R.top + kTabPadding : R.top + (R.bottom - R.top - T.Images->Height()) / 2;
        if (It.Image >= 0 && It.Image < T.Images->Count()) {
            TCanvas Canvas;
            Canvas.SetHandle(DC);
            T.Images->Draw(&Canvas, X, Y, It.Image, IsWindowEnabled(T.Hwnd));
            Canvas.SetHandle(nullptr);
        }
        if (Side)
            R.top = Y + ImageLength(T) + kImageGap - kTabPadding;
        else
            R.left = X + ImageLength(T) + kImageGap - kTabPadding;
    }
    HGDIOBJ Old = SelectObject(DC, FontOf(T));
    SetBkMode(DC, TRANSPARENT);
    int Color = !IsWindowEnabled(T.Hwnd)                               ? COLOR_GRAYTEXT
                : (Style(T) & TCS_HOTTRACK) && I == T.Hot && !Selected ? COLOR_HOTLIGHT
                                                                       : COLOR_BTNTEXT;
    SetTextColor(DC, GetSysColor(Color));
    if (Vertical(T))
        DrawSideText(T, DC, It.Text, R);
    else
        DrawText(DC, It.Text.c_str(), static_cast<int>(It.Text.size()), &R,
                 DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SelectObject(DC, Old);
}

// The rect a tab is drawn in: the selected tab of a tabs-style control stands out towards the outer
// edge and at its sides and covers the frame line next to it.
RECT DrawnRect(const Tab& T, const RECT& Item, bool Selected) {
    RECT R = Item;
    if (!Selected || ButtonsStyle(T)) return R;
    if (Vertical(T)) {
        InflateRect(&R, 0, kSelectedGrowth);
        if (FarSide(T)) {
            R.left -= 2;
            R.right += kSelectedGrowth;
        } else {
            R.left -= kSelectedGrowth;
            R.right += 2;
        }
    } else {
        InflateRect(&R, kSelectedGrowth, 0);
        if (FarSide(T)) {
            R.top -= 2;
            R.bottom += kSelectedGrowth;
        } else {
            R.top -= kSelectedGrowth;
            R.bottom += 2;
        }
    }
    return R;
}

void DrawTabItem(Tab& T, HDC DC, const Layout& L, int I) {
    bool Selected = I == T.Cur;
    RECT R = DrawnRect(T, L.Rects[I], Selected);
    DWORD St = Style(T);
    if (St & TCS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT D;
        D.CtlType = ODT_TAB;
        D.CtlID = static_cast<UINT>(GetWindowLong(T.Hwnd, GWL_ID));
        D.itemID = static_cast<UINT>(I);
        D.itemAction = ODA_DRAWENTIRE;
        D.itemState = Selected ? ODS_SELECTED : 0;
        D.hwndItem = T.Hwnd;
        D.hDC = DC;
        D.rcItem = R;
        D.itemData = static_cast<ULONG_PTR>(T.Items[static_cast<size_t>(I)].Param);
        SendMessage(GetParent(T.Hwnd), WM_DRAWITEM, D.CtlID, reinterpret_cast<LPARAM>(&D));
        return;
    }
    FillRect(DC, &R, GetSysColorBrush(COLOR_BTNFACE));
    if (St & TCS_FLATBUTTONS) {
        if (Selected) DrawEdge(DC, &R, BDR_SUNKENOUTER, BF_RECT);
    } else if (St & TCS_BUTTONS) {
        DrawEdge(DC, &R, Selected ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    } else {
        UINT Sides = Vertical(T)
                         ? (FarSide(T) ? BF_TOP | BF_RIGHT | BF_BOTTOM : BF_TOP | BF_LEFT | BF_BOTTOM)
                         : (FarSide(T) ? BF_LEFT | BF_BOTTOM | BF_RIGHT : BF_LEFT | BF_TOP | BF_RIGHT);
        DrawEdge(DC, &R, EDGE_RAISED, Sides | BF_SOFT);
    }
    DrawContent(T, DC, I, R, Selected);
    if (Selected && T.Focused) {
        RECT F = R;
        InflateRect(&F, -3, -3);
        DrawFocusRect(DC, &F);
    }
}

void Paint(HWND H, HDC DC) {
    Tab* T = FindTab(H);
    if (!T) return;
    RECT C = ClientOf(*T);
    FillRect(DC, &C, GetSysColorBrush(COLOR_BTNFACE));
    Layout L = Compute(*T);
    if (!ButtonsStyle(*T)) {
        RECT F = DisplayFrame(*T);
        DrawEdge(DC, &F, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    int Saved = SaveDC(DC);
    if (T->Spinner && !Vertical(*T)) ExcludeClipRect(DC, C.right - kSpinnerWidth, C.top, C.right, C.bottom);
    // The selected tab last, over its neighbours and the frame.
    for (int I = 0; I < static_cast<int>(L.Rects.size()); ++I)
        if (I != T->Cur && Shown(*T, L, I)) DrawTabItem(*T, DC, L, I);
    if (T->Cur >= 0 && T->Cur < static_cast<int>(L.Rects.size()) && Shown(*T, L, T->Cur))
        DrawTabItem(*T, DC, L, T->Cur);
    RestoreDC(DC, Saved);
}

// ---- messages ------------------------------------------------------------------------------------

void SetItem(Tab& T, Item& I, const TCITEM& Src) {
    if (Src.mask & TCIF_TEXT) {
        I.Text = Src.pszText ? Src.pszText : "";
        I.TextWidth = -1;
    }
    if (Src.mask & TCIF_IMAGE) I.Image = Src.iImage;
    if (Src.mask & TCIF_PARAM) I.Param = Src.lParam;
    (void)T;
}

bool ValidIndex(const Tab& T, WPARAM W) {
    return static_cast<int>(W) >= 0 && static_cast<int>(W) < static_cast<int>(T.Items.size());
}

void Scroll(Tab& T, int NewFirst) {
    int N = static_cast<int>(T.Items.size());
    if (Multi(T) || N == 0) return;
    T.First = std::clamp(NewFirst, 0, N - 1);
    Compute(T); // a row that fits is never scrolled
    SyncSpinnerPos(T);
    Redraw(T);
}

LRESULT TabProc(HWND H, UINT Msg, WPARAM W, LPARAM L) {
    Tab* T = FindTab(H);
    if (Msg == WM_NCCREATE) {
        auto Made = std::make_unique<Tab>();
        Made->Hwnd = H;
        Tabs()[H] = std::move(Made);
        return DefWindowProc(H, Msg, W, L);
    }
    if (!T) return DefWindowProc(H, Msg, W, L);
    switch (Msg) {
    case WM_NCDESTROY:
        Tabs().erase(H);
        return DefWindowProc(H, Msg, W, L);
    case WM_SIZE:
    case WM_STYLECHANGED:
        Changed(*T);
        return 0;
    case WM_SETFONT:
        T->Font = reinterpret_cast<HFONT>(W);
        T->FontHeight = -1;
        for (Item& I : T->Items)
            I.TextWidth = -1;
        Changed(*T);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(T->Font);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        PaintIntoDC(H, W, [H](HDC DC) { Paint(H, DC); });
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        T->Focused = Msg == WM_SETFOCUS;
        Redraw(*T);
        return 0;
    case WM_ENABLE:
        Redraw(*T);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int I = HitTest(*T, POINT{GET_X_LPARAM(L), GET_Y_LPARAM(L)});
        if (I < 0) return 0;
        if (!(Style(*T) & TCS_FOCUSNEVER) && GetFocus() != H) SetFocus(H);
        UserSelect(H, I);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!(Style(*T) & TCS_HOTTRACK)) return 0;
        int I = HitTest(*T, POINT{GET_X_LPARAM(L), GET_Y_LPARAM(L)});
        if (I != T->Hot) {
            T->Hot = I;
            Redraw(*T);
            TRACKMOUSEEVENT Tme;
            Tme.cbSize = sizeof(Tme);
            Tme.dwFlags = TME_LEAVE;
            Tme.hwndTrack = H;
            TrackMouseEvent(&Tme);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        if (T->Hot != -1) {
            T->Hot = -1;
            Redraw(*T);
        }
        return 0;
    case WM_KEYDOWN: {
        int N = static_cast<int>(T->Items.size());
        int I = T->Cur;
        switch (W) {
        case VK_LEFT:
        case VK_UP:
            I = std::max(0, I - 1);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            I = std::min(N - 1, I + 1);
            break;
        case VK_HOME:
            I = 0;
            break;
        case VK_END:
            I = N - 1;
            break;
        default:
            return DefWindowProc(H, Msg, W, L);
        }
        UserSelect(H, I);
        return 0;
    }
    case WM_HSCROLL:
        switch (LOWORD(W)) {
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            Scroll(*T, static_cast<short>(HIWORD(W)));
            break;
        case SB_LINELEFT:
            Scroll(*T, T->First - 1);
            break;
        case SB_LINERIGHT:
            Scroll(*T, std::min(T->First + 1, Compute(*T).MaxFirst));
            break;
        default:
            break;
        }
        return 0;
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(T->Images);
    case TCM_SETIMAGELIST: {
        HIMAGELIST Old = T->Images;
        T->Images = reinterpret_cast<HIMAGELIST>(L);
        Changed(*T);
        return reinterpret_cast<LRESULT>(Old);
    }
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(T->Items.size());
    case TCM_GETITEM: {
        auto* Out = reinterpret_cast<TCITEM*>(L);
        if (!Out || !ValidIndex(*T, W)) return FALSE;
        const Item& I = T->Items[W];
        if ((Out->mask & TCIF_TEXT) && Out->pszText && Out->cchTextMax > 0) {
            size_t N = std::min(I.Text.size(), static_cast<size_t>(Out->cchTextMax - 1));
            std::copy_n(I.Text.data(), N, Out->pszText);
            Out->pszText[N] = 0;
        }
        if (Out->mask & TCIF_IMAGE) Out->iImage = I.Image;
        if (Out->mask & TCIF_PARAM) Out->lParam = I.Param;
        return TRUE;
    }
    case TCM_SETITEM: {
        auto* Src = reinterpret_cast<const TCITEM*>(L);
        if (!Src || !ValidIndex(*T, W)) return FALSE;
        SetItem(*T, T->Items[W], *Src);
        Changed(*T);
        return TRUE;
    }
    case TCM_INSERTITEM: {
        auto* Src = reinterpret_cast<const TCITEM*>(L);
        int N = static_cast<int>(T->Items.size());
        if (!Src || static_cast<int>(W) < 0) return -1;
        int At = std::min(static_cast<int>(W), N);
        Item I;
        SetItem(*T, I, *Src);
        T->Items.insert(T->Items.begin() + At, I);
        if (T->Cur >= At)
            ++T->Cur;
        else if (T->Cur < 0 && N == 0)
            T->Cur = 0;
        Changed(*T);
        return At;
    }
    case TCM_DELETEITEM: {
        if (!ValidIndex(*T, W)) return FALSE;
        int At = static_cast<int>(W);
        T->Items.erase(T->Items.begin() + At);
        if (T->Cur == At)
            T->Cur = -1;
        else if (T->Cur > At)
            --T->Cur;
        if (T->Hot >= static_cast<int>(T->Items.size())) T->Hot = -1;
        Changed(*T);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        T->Items.clear();
        T->Cur = -1;
        T->Hot = -1;
        T->First = 0;
        Changed(*T);
        return TRUE;
    case TCM_GETITEMRECT: {
        auto* Out = reinterpret_cast<RECT*>(L);
        if (!Out || !ValidIndex(*T, W)) return FALSE;
        *Out = Compute(*T).Rects[W];
        return TRUE;
    }
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
        return T->Cur;
    case TCM_SETCURSEL: {
        int Old = T->Cur;
        int I = static_cast<int>(W);
        if (I >= static_cast<int>(T->Items.size())) return -1;
        T->Cur = I < 0 ? -1 : I;
        EnsureVisible(*T, T->Cur);
        SyncSpinnerPos(*T);
        Redraw(*T);
        return Old;
    }
    case TCM_SETCURFOCUS:
        UserSelect(H, static_cast<int>(W));
        return 0;
    case TCM_HITTEST: {
        auto* Info = reinterpret_cast<TCHITTESTINFO*>(L);
        if (!Info) return -1;
        int I = HitTest(*T, Info->pt);
        Info->flags = I < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
        return I;
    }
    case TCM_ADJUSTRECT: {
        auto* R = reinterpret_cast<RECT*>(L);
        if (R) AdjustRect(*T, W != 0, *R);
        return 0;
    }
    case TCM_SETITEMSIZE: {
        LRESULT Old = MAKELPARAM(T->FixedLength, T->FixedThickness);
        T->FixedLength = LOWORD(static_cast<std::uintptr_t>(L));
        T->FixedThickness = HIWORD(static_cast<std::uintptr_t>(L));
        Changed(*T);
        return Old;
    }
    case TCM_GETROWCOUNT:
        return Compute(*T).Rows;
    default:
        return DefWindowProc(H, Msg, W, L);
    }
}

// ---- the spinner ---------------------------------------------------------------------------------

void SpinStep(HWND H, int Delta) {
    auto It = Spins().find(H);
    if (It == Spins().end()) return;
    Spin& S = It->second;
    int Pos = std::clamp(S.Pos + Delta, S.Min, std::max(S.Min, S.Max));
    if (Pos == S.Pos) return;
    S.Pos = Pos;
    bool Horz = GetWindowLong(H, GWL_STYLE) & UDS_HORZ;
    SendMessage(GetParent(H), Horz ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, Pos),
                reinterpret_cast<LPARAM>(H));
}

LRESULT SpinProc(HWND H, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_NCCREATE) {
        Spins()[H] = Spin{};
        return DefWindowProc(H, Msg, W, L);
    }
    auto It = Spins().find(H);
    if (It == Spins().end()) return DefWindowProc(H, Msg, W, L);
    Spin& S = It->second;
    switch (Msg) {
    case WM_NCDESTROY:
        Spins().erase(It);
        return DefWindowProc(H, Msg, W, L);
    case UDM_SETRANGE32:
        S.Min = static_cast<int>(W);
        S.Max = static_cast<int>(L);
        S.Pos = std::clamp(S.Pos, S.Min, std::max(S.Min, S.Max));
        InvalidateRect(H, nullptr, FALSE);
        return 0;
    case UDM_GETRANGE32:
        if (W) *reinterpret_cast<int*>(W) = S.Min;
        if (L) *reinterpret_cast<int*>(L) = S.Max;
        return 0;
    case UDM_SETPOS32: {
        int Old = S.Pos;
        S.Pos = std::clamp(static_cast<int>(L), S.Min, std::max(S.Min, S.Max));
        InvalidateRect(H, nullptr, FALSE);
        return Old;
    }
    case UDM_GETPOS32:
        return S.Pos;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT C{};
        GetClientRect(H, &C);
        S.Pressed = GET_X_LPARAM(L) < (C.right - C.left) / 2 ? -1 : 1;
        int Delta = S.Pressed;
        InvalidateRect(H, nullptr, FALSE);
        SetCapture(H);
        SpinStep(H, Delta);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (S.Pressed) {
            S.Pressed = 0;
            InvalidateRect(H, nullptr, FALSE);
            if (Msg == WM_LBUTTONUP && GetCapture() == H) ReleaseCapture();
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT Ps;
        HDC DC = BeginPaint(H, &Ps);
        RECT C{};
        GetClientRect(H, &C);
        int Mid = (C.right - C.left) / 2;
        RECT Left{C.left, C.top, C.left + Mid, C.bottom};
        RECT Right{C.left + Mid, C.top, C.right, C.bottom};
        DrawFrameControl(DC, &Left, DFC_SCROLL,
                         DFCS_SCROLLLEFT | (S.Pressed < 0 ? DFCS_PUSHED : 0) |
                             (S.Pos <= S.Min ? DFCS_INACTIVE : 0));
        DrawFrameControl(DC, &Right, DFC_SCROLL,
                         DFCS_SCROLLRIGHT | (S.Pressed > 0 ? DFCS_PUSHED : 0) |
                             (S.Pos >= S.Max ? DFCS_INACTIVE : 0));
        EndPaint(H, &Ps);
        return 0;
    }
    default:
        return DefWindowProc(H, Msg, W, L);
    }
}

void RegisterOne(const char* Name, WNDPROC Proc) {
    WNDCLASS Wc;
    if (GetClassInfo(0, Name, &Wc)) return;
    Wc = WNDCLASS{};
    Wc.style = CS_DBLCLKS;
    Wc.lpfnWndProc = Proc;
    Wc.hCursor = LoadCursor(0, IDC_ARROW);
    Wc.lpszClassName = Name;
    RegisterClass(&Wc);
}

} // namespace

void RegisterTabClass() {
    RegisterOne(WC_TABCONTROL, &TabProc);
    RegisterOne(UPDOWN_CLASS, &SpinProc);
}

} // namespace win
