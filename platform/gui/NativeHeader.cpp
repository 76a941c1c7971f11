// The "SysHeader32" window class. Sections are kept by index; the order array says where each is
// shown, so rectangles, hit tests and painting go by display position.
#include "platform/gui/NativeHeader.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/NativeWindowState.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/WindowApi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace win {
namespace {

// Room between a section's edges and its text or image, and between the image and the text.
constexpr int kTextMargin = 6;
constexpr int kImageGap = 3;
// Room above and below the text in a header's height.
constexpr int kHeightPadding = 4;

// The defaults describe a left-aligned text section of zero width with no image. An Image of -1
// fails the range check in painting, so nothing is drawn for it.
struct Section {
    std::string Text;
    int Width = 0;
    int Fmt = HDF_LEFT | HDF_STRING;
    LPARAM Param = 0;
    int Image = -1;
};

// Everything one header window remembers between messages. Order must hold each index of Items
// exactly once, because moving or deleting a section looks its index up there and erases what it
// finds. Pressed, Tracking and Hot are item indices, not display positions, and -1 means none.
// Font and Images are borrowed handles that the header uses but does not free.
struct Header {
    HWND Hwnd = nullptr;
    std::vector<Section> Items;
    std::vector<int> Order; // display position -> item index
    HFONT Font = nullptr;
    HIMAGELIST Images = nullptr;
    int Pressed = -1; // item held down as a button
    // Stays true while the pointer is over the pressed item. It decides both whether the section
    // is drawn sunken and whether letting go counts as a click.
    bool PressInside = false;
    int PressX = 0;
    bool Dragging = false; // the pressed item is being moved to another place
    int Tracking = -1;     // item whose divider is being dragged
    int TrackOffset = 0;   // the press's distance left of the divider
    // The width the divider drag has reached so far. Unless the style has HDS_FULLDRAG, the
    // section keeps its old width until the button is released and this value is applied.
    int TrackWidth = 0;
    int Hot = -1;
    // Set while a leave request is pending. TrackMouseEvent reports a single leave, so
    // WM_MOUSELEAVE clears this and the next hot-tracked move asks again.
    bool LeaveTracked = false;
};

auto& Headers() {
    return WindowStates<Header>();
}

Header* Find(HWND H) {
    return FindWindowState<Header>(H);
}

DWORD Style(const Header& Hd) {
    return static_cast<DWORD>(GetWindowLong(Hd.Hwnd, GWL_STYLE));
}

int Count(const Header& Hd) {
    return static_cast<int>(Hd.Items.size());
}

// The section's rectangle (client coordinates), from the widths of the sections shown before it.
RECT ItemRect(const Header& Hd, int Item) {
    // With widths 100 for item 0 and 50 for item 1, and order {1, 0}, item 0 starts after item 1
    // and spans 50 to 150. An index that is not in the order gives an empty rectangle.
    RECT Client;
    GetClientRect(Hd.Hwnd, &Client);
    int Left = 0;
    for (int Pos : Hd.Order) {
        if (Pos == Item)
            return RECT{Left, 0, Left + Hd.Items[static_cast<size_t>(Item)].Width, Client.bottom};
        Left += Hd.Items[static_cast<size_t>(Pos)].Width;
    }
    return RECT{0, 0, 0, 0};
}

// Tests in three stages: outside the client area, then dividers, then section bodies. The outside
// flags can combine, for example above and to the left, and no section is looked up in that case.
HDHITTESTINFO HitTest(const Header& Hd, POINT Pt) {
    HDHITTESTINFO Info;
    Info.pt = Pt;
    RECT Client;
    GetClientRect(Hd.Hwnd, &Client);
    if (Pt.y < 0) Info.flags |= HHT_ABOVE;
    if (Pt.y >= Client.bottom) Info.flags |= HHT_BELOW;
    if (Pt.x < 0) Info.flags |= HHT_TOLEFT;
    if (Pt.x >= Client.right) Info.flags |= HHT_TORIGHT;
    if (Info.flags) return Info;
    // A divider belongs to the section on its left; with sections squeezed to nothing the last one
    // wins, so that it can be pulled open again.
    int Left = 0;
    // The loop runs to the end without stopping so that a later match replaces an earlier one.
    // With widths 100 and 0 both dividers lie at 100, and the second section is the one reported.
    // This pass has to come before the body test, since the grip zone overlaps the sections on
    // both sides.
    for (int Item : Hd.Order) {
        int Right = Left + Hd.Items[static_cast<size_t>(Item)].Width;
        if (Pt.x >= Right - kHeaderDividerGrip && Pt.x < Right + kHeaderDividerGrip) {
            Info.flags = HHT_ONDIVIDER;
            Info.iItem = Item;
        }
        Left = Right;
    }
    if (Info.flags) return Info;
    Left = 0;
    for (int Item : Hd.Order) {
        int Right = Left + Hd.Items[static_cast<size_t>(Item)].Width;
        if (Pt.x >= Left && Pt.x < Right) {
            Info.flags = HHT_ONHEADER;
            Info.iItem = Item;
            return Info;
        }
        Left = Right;
    }
    Info.flags = HHT_NOWHERE;
    return Info;
}

// Sends a WM_NOTIFY to the parent and hands back its answer, which callers treat as a refusal when
// it is nonzero. Without a parent the answer is 0, so everything is allowed. The call is
// synchronous and It is passed by pointer, so the parent's edits are in place when this returns.
// It may be null for notices that carry no values.
LRESULT Notify(const Header& Hd, UINT Code, int Item, HDITEM* It) {
    NMHEADER Nm;
    Nm.hdr.hwndFrom = Hd.Hwnd;
    Nm.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLong(Hd.Hwnd, GWL_ID));
    Nm.hdr.code = Code;
    Nm.iItem = Item;
    Nm.pitem = It;
    HWND Parent = GetParent(Hd.Hwnd);
    if (!Parent) return 0;
    return SendMessage(Parent, WM_NOTIFY, Nm.hdr.idFrom, reinterpret_cast<LPARAM>(&Nm));
}

// Changes what Src asks for in item Item, after the parent allowed it; false when vetoed. The parent
// may adjust the values it is shown (a width kept within limits) and those are the ones applied.
bool ChangeItem(Header& Hd, int Item, const HDITEM& Asked) {
    // A private copy, so the parent's adjustments do not reach the caller's structure.
    HDITEM Src = Asked;
    if (Notify(Hd, HDN_ITEMCHANGING, Item, &Src)) return false;
    HDITEM Copy = Src;
    // The reference is taken after the parent has answered, because a section inserted by its
    // handler could move the vector's storage.
    Section& S = Hd.Items[static_cast<size_t>(Item)];
    if (Src.mask & HDI_WIDTH) S.Width = std::max(0, Src.cxy);
    if ((Src.mask & HDI_TEXT) && Src.pszText) S.Text = Src.pszText;
    if (Src.mask & HDI_FORMAT) S.Fmt = Src.fmt;
    if (Src.mask & HDI_LPARAM) S.Param = Src.lParam;
    if (Src.mask & HDI_IMAGE) S.Image = Src.iImage;
    // The item is taken out before the target is clamped and used, so iOrder is its final display
    // position. With order {0, 1, 2}, moving item 0 to 2 leaves {1, 2} and then gives {1, 2, 0}.
    if (Src.mask & HDI_ORDER) {
        auto Pos = std::find(Hd.Order.begin(), Hd.Order.end(), Item);
        Hd.Order.erase(Pos);
        int To = std::clamp(Src.iOrder, 0, static_cast<int>(Hd.Order.size()));
        Hd.Order.insert(Hd.Order.begin() + To, Item);
    }
    InvalidateRect(Hd.Hwnd, nullptr, FALSE);
    Notify(Hd, HDN_ITEMCHANGED, Item, &Copy);
    return true;
}

// Writes the fields named in Out.mask and leaves the others as they were. The caller must pass a
// valid item index.
void FillItem(const Header& Hd, int Item, HDITEM& Out) {
    const Section& S = Hd.Items[static_cast<size_t>(Item)];
    if (Out.mask & HDI_WIDTH) Out.cxy = S.Width;
    // Text goes into the caller's own buffer, cut to leave room for the terminator: with
    // cchTextMax 5, "Header" becomes "Head". The size check also keeps the subtraction from going
    // below zero.
    if ((Out.mask & HDI_TEXT) && Out.pszText && Out.cchTextMax > 0) {
        size_t N = std::min(S.Text.size(), static_cast<size_t>(Out.cchTextMax - 1));
        std::memcpy(Out.pszText, S.Text.data(), N);
        Out.pszText[N] = 0;
    }
    if (Out.mask & HDI_FORMAT) Out.fmt = S.Fmt;
    if (Out.mask & HDI_LPARAM) Out.lParam = S.Param;
    if (Out.mask & HDI_IMAGE) Out.iImage = S.Image;
    // Order maps position to item, so the reverse needs a search: with order {2, 0, 1}, item 0 is
    // at position 1.
    if (Out.mask & HDI_ORDER)
        Out.iOrder = static_cast<int>(std::find(Hd.Order.begin(), Hd.Order.end(), Item) - Hd.Order.begin());
}

HGDIOBJ FontObject(const Header& Hd) {
    return Hd.Font ? ToObject(Hd.Font) : GetStockObject(DEFAULT_GUI_FONT);
}

void PaintSection(Header& Hd, HDC DC, int Item, RECT R) {
    const Section& S = Hd.Items[static_cast<size_t>(Item)];
    // Sliding off a held section makes it look raised again although it is still pressed.
    bool Down = Item == Hd.Pressed && Hd.PressInside;
    // The parent draws the whole section, background and edge included. The DC state is saved
    // around the message so that fonts, colours or clipping it sets do not carry over to the next
    // section.
    if (S.Fmt & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT Dis;
        Dis.CtlType = ODT_HEADER;
        Dis.CtlID = static_cast<UINT>(GetWindowLong(Hd.Hwnd, GWL_ID));
        Dis.itemID = static_cast<UINT>(Item);
        Dis.itemAction = ODA_DRAWENTIRE;
        Dis.itemState = Down ? ODS_SELECTED : 0;
        Dis.hwndItem = Hd.Hwnd;
        Dis.hDC = DC;
        Dis.rcItem = R;
        Dis.itemData = static_cast<ULONG_PTR>(S.Param);
        int Saved = SaveDC(DC);
        SendMessage(GetParent(Hd.Hwnd), WM_DRAWITEM, Dis.CtlID, reinterpret_cast<LPARAM>(&Dis));
        RestoreDC(DC, Saved);
        return;
    }
    FillRect(DC, &R, GetSysColorBrush(COLOR_BTNFACE));
    RECT Edge = R;
    if (Down) {
        FrameRect(DC, &Edge, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        DrawEdge(DC, &Edge, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    RECT Content{R.left + kTextMargin, R.top, R.right - kTextMargin, R.bottom};
    if (Down) OffsetRect(&Content, 1, 1);
    int Saved = SaveDC(DC);
    // Keeps image and text off the one-pixel border. The RestoreDC at the end undoes this clip
    // together with the font, text colour and background mode.
    IntersectClipRect(DC, R.left + 1, R.top + 1, R.right - 1, R.bottom - 1);
    if ((S.Fmt & HDF_IMAGE) && Hd.Images && S.Image >= 0 && S.Image < Hd.Images->Count()) {
        int Y = Content.top + (Content.bottom - Content.top - Hd.Images->Height()) / 2;
        DrawNativeImage(Hd.Images, DC, S.Image, Content.left, Y, false);
        // The text starts after the image: for a section at 0 with a 16-pixel image, that is 6 +
        // 16 + 3 = 25.
        Content.left += Hd.Images->Width() + kImageGap;
    }
    SelectObject(DC, FontObject(Hd));
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, GetSysColor(Item == Hd.Hot ? COLOR_HIGHLIGHT : COLOR_BTNTEXT));
    // Justification is a value spread over several bits, so it is masked and compared whole rather
    // than tested bit by bit. Whatever is neither right nor centred is drawn left.
    UINT Align = (S.Fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                 : (S.Fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                           : DT_LEFT;
    DrawText(DC, S.Text.c_str(), static_cast<int>(S.Text.size()), &Content,
             Align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    RestoreDC(DC, Saved);
}

// Walks the sections in display order and adds up their widths. Sections of zero width or outside
// the clip region are skipped but still counted in the running position.
void Paint(Header& Hd, HDC DC) {
    RECT Client;
    GetClientRect(Hd.Hwnd, &Client);
    int Left = 0;
    for (int Item : Hd.Order) {
        int W = Hd.Items[static_cast<size_t>(Item)].Width;
        RECT R{Left, 0, Left + W, Client.bottom};
        if (W > 0 && RectVisible(DC, &R)) PaintSection(Hd, DC, Item, R);
        Left += W;
    }
    // The strip right of the last section is drawn as a blank raised section. It has to be painted
    // here because WM_ERASEBKGND reports the background as done without drawing.
    if (Left < Client.right) {
        RECT Rest{Left, 0, Client.right, Client.bottom};
        FillRect(DC, &Rest, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(DC, &Rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
}

// Measures with the header's own font, so the result follows WM_SETFONT. A text height of 13 gives
// 13 + 2 * 4 = 21. The old font is selected back before the DC is released.
int HeaderHeight(const Header& Hd) {
    HDC DC = GetDC(Hd.Hwnd);
    HGDIOBJ Old = SelectObject(DC, FontObject(Hd));
    TEXTMETRIC Tm;
    GetTextMetrics(DC, &Tm);
    SelectObject(DC, Old);
    ReleaseDC(Hd.Hwnd, DC);
    return Tm.tmHeight + 2 * kHeightPadding;
}

void SetHot(Header& Hd, int Item) {
    // Mouse moves arrive constantly, and this check avoids a repaint while the pointer stays on
    // the same section.
    if (Item == Hd.Hot) return;
    Hd.Hot = Item;
    InvalidateRect(Hd.Hwnd, nullptr, FALSE);
}

// A dragged section let go at X takes the place of the section shown there (the first or the last
// beyond the ends), unless the parent refuses.
void DropItem(Header& Hd, int Item, int X) {
    // Pos ends as the last position whose left edge is at or before X. With three sections of 100,
    // X = 150 gives 1, X = -20 keeps the initial 0 and X = 900 gives 2.
    int Pos = 0, Left = 0;
    for (size_t P = 0; P < Hd.Order.size(); ++P) {
        if (X >= Left) Pos = static_cast<int>(P);
        Left += Hd.Items[static_cast<size_t>(Hd.Order[P])].Width;
    }
    HDITEM It;
    It.mask = HDI_ORDER;
    It.iOrder = Pos;
    // The parent sees the proposed position and may change iOrder, which is why it is clamped
    // again below. As in ChangeItem, the item is removed first, so the position counts in the
    // finished order.
    if (Notify(Hd, HDN_ENDDRAG, Item, &It)) return;
    Hd.Order.erase(std::find(Hd.Order.begin(), Hd.Order.end(), Item));
    Hd.Order.insert(Hd.Order.begin() + std::clamp(It.iOrder, 0, static_cast<int>(Hd.Order.size())), Item);
    InvalidateRect(Hd.Hwnd, nullptr, FALSE);
}

// Finishes a divider drag, either applying the width or dropping it. HDN_ENDTRACK goes out in both
// cases.
void EndTracking(Header& Hd, bool Apply) {
    int Item = Hd.Tracking;
    // Cleared before anything is sent and before the callers release the capture. ReleaseCapture
    // sends WM_CAPTURECHANGED at once, and that handler would otherwise end the same drag a second
    // time.
    Hd.Tracking = -1;
    HDITEM It;
    It.mask = HDI_WIDTH;
    It.cxy = Hd.TrackWidth;
    // With HDS_FULLDRAG the width was already applied on each move, so there is nothing left to
    // change here.
    if (Apply && !(Style(Hd) & HDS_FULLDRAG)) ChangeItem(Hd, Item, It);
    Notify(Hd, HDN_ENDTRACK, Item, &It);
}

LRESULT HeaderProc(HWND H, UINT Msg, WPARAM W, LPARAM L) {
    // The state is created with the window's first non-client message, since the cases below
    // depend on it. Messages that find no state, such as those arriving before this one or after
    // WM_NCDESTROY, get default handling.
    if (Msg == WM_NCCREATE) {
        auto Made = std::make_unique<Header>();
        Made->Hwnd = H;
        Headers()[H] = std::move(Made);
        return DefWindowProc(H, Msg, W, L);
    }
    Header* Hd = Find(H);
    if (!Hd) return DefWindowProc(H, Msg, W, L);
    switch (Msg) {
    case WM_NCDESTROY:
        // This destroys the Header, so Hd must not be used after it.
        Headers().erase(H);
        return DefWindowProc(H, Msg, W, L);
    case WM_SETFONT:
        Hd->Font = reinterpret_cast<HFONT>(W);
        if (LOWORD(L)) InvalidateRect(H, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(Hd->Font);
    case WM_ERASEBKGND:
        return 1; // painting covers every pixel
    case WM_PAINT:
        PaintIntoDC(H, W, [Hd](HDC DC) { Paint(*Hd, DC); });
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(L) == HTCLIENT) {
            // WM_SETCURSOR carries no position, so the pointer is queried and converted to client
            // coordinates for the hit test. Returning TRUE keeps default handling from putting the
            // class's arrow back.
            POINT Pt;
            GetCursorPos(&Pt);
            ScreenToClient(H, &Pt);
            if (HitTest(*Hd, Pt).flags == HHT_ONDIVIDER || Hd->Tracking >= 0) {
                SetCursor(LoadCursor(0, IDC_SIZEWE));
                return TRUE;
            }
        }
        return DefWindowProc(H, Msg, W, L);
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second press of a double click arrives as this message instead of
    // WM_LBUTTONDOWN. Sharing the code lets that press start a divider drag or hold a section too.
    case WM_LBUTTONDBLCLK: {
        HDHITTESTINFO Ht = HitTest(*Hd, LParamToPoint(L));
        if (Ht.flags == HHT_ONDIVIDER) {
            HDITEM It;
            It.mask = HDI_WIDTH;
            It.cxy = Hd->Items[static_cast<size_t>(Ht.iItem)].Width;
            // A refusal leaves no state or capture behind. Otherwise the starting width is read
            // back from It, so the parent may have altered it.
            if (Notify(*Hd, HDN_BEGINTRACK, Ht.iItem, &It)) return 0;
            Hd->Tracking = Ht.iItem;
            Hd->TrackWidth = It.cxy;
            // Keeps the divider from jumping to the pointer. For a section from 0 to 100 pressed
            // at 97 the offset is 3, and moving to 120 gives a width of 120 + 3 - 0 = 123.
            Hd->TrackOffset = ItemRect(*Hd, Ht.iItem).right - GET_X_LPARAM(L);
            SetCapture(H);
            return 0;
        }
        if (Ht.flags == HHT_ONHEADER) {
            if (Msg == WM_LBUTTONDBLCLK) Notify(*Hd, HDN_ITEMDBLCLICK, Ht.iItem, nullptr);
            // A press is remembered when the section can be clicked or moved; a header with
            // neither style ignores it.
            if (Style(*Hd) & (HDS_BUTTONS | HDS_DRAGDROP)) {
                Hd->Pressed = Ht.iItem;
                Hd->PressInside = true;
                Hd->PressX = GET_X_LPARAM(L);
                Hd->Dragging = false;
                SetCapture(H);
                InvalidateRect(H, nullptr, FALSE);
            }
        }
        return 0;
    }
    // The order of the checks matters: a divider drag comes first, then a section being moved,
    // then a held button, and hot tracking applies when none of these is under way.
    case WM_MOUSEMOVE: {
        POINT Pt = LParamToPoint(L);
        if (Hd->Tracking >= 0) {
            int Left = ItemRect(*Hd, Hd->Tracking).left;
            // Pulling the pointer past the section's left edge stops at zero instead of giving a
            // negative width.
            Hd->TrackWidth = std::max(0, Pt.x + Hd->TrackOffset - Left);
            HDITEM It;
            It.mask = HDI_WIDTH;
            It.cxy = Hd->TrackWidth;
            // A nonzero answer stops the drag without applying the pending width.
            if (Notify(*Hd, HDN_TRACK, Hd->Tracking, &It)) {
                EndTracking(*Hd, false);
                ReleaseCapture();
                return 0;
            }
            if (Style(*Hd) & HDS_FULLDRAG) ChangeItem(*Hd, Hd->Tracking, It);
            return 0;
        }
        // Small movements during a click do not start a drag; the pointer must move more than the
        // threshold sideways. If the parent refuses, the press goes on as an ordinary button
        // press.
        if (Hd->Pressed >= 0 && !Hd->Dragging && (Style(*Hd) & HDS_DRAGDROP) &&
            std::abs(Pt.x - Hd->PressX) > kHeaderDragThreshold) {
            Hd->Dragging = !Notify(*Hd, HDN_BEGINDRAG, Hd->Pressed, nullptr);
            // From here on the release is a drop, not a click.
            if (Hd->Dragging) Hd->PressInside = false;
        }
        if (Hd->Dragging) return 0;
        if (Hd->Pressed >= 0) {
            HDHITTESTINFO Ht = HitTest(*Hd, Pt);
            // The grip zone around a divider does not count as inside, even over the pressed
            // section.
            bool Inside = Ht.iItem == Hd->Pressed && Ht.flags == HHT_ONHEADER;
            if (Inside != Hd->PressInside) {
                Hd->PressInside = Inside;
                InvalidateRect(H, nullptr, FALSE);
            }
            return 0;
        }
        if (Style(*Hd) & HDS_HOTTRACK) {
            HDHITTESTINFO Ht = HitTest(*Hd, Pt);
            SetHot(*Hd, Ht.flags == HHT_ONHEADER ? Ht.iItem : -1);
            if (!Hd->LeaveTracked) {
                TRACKMOUSEEVENT Tme;
                Tme.dwFlags = TME_LEAVE;
                Tme.hwndTrack = H;
                Hd->LeaveTracked = TrackMouseEvent(&Tme);
            }
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        Hd->LeaveTracked = false;
        SetHot(*Hd, -1);
        return 0;
    case WM_LBUTTONUP: {
        if (Hd->Tracking >= 0) {
            EndTracking(*Hd, true);
            ReleaseCapture();
            return 0;
        }
        if (Hd->Pressed >= 0) {
            // The press is copied and cleared before the capture is released, because
            // WM_CAPTURECHANGED arrives during that call and must find nothing in progress. The
            // notifications below then run with the press already over.
            int Item = Hd->Pressed;
            bool Inside = Hd->PressInside && (Style(*Hd) & HDS_BUTTONS);
            bool Dropped = Hd->Dragging;
            Hd->Pressed = -1;
            Hd->PressInside = false;
            Hd->Dragging = false;
            ReleaseCapture();
            InvalidateRect(H, nullptr, FALSE);
            if (Dropped) DropItem(*Hd, Item, GET_X_LPARAM(L));
            // Requires HDS_BUTTONS, so a header that has just HDS_DRAGDROP tracks presses without
            // reporting clicks.
            if (Inside) Notify(*Hd, HDN_ITEMCLICK, Item, nullptr);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(L) != H) {
            // Losing the capture to another window cancels the drag, so a width not yet applied is
            // discarded.
            if (Hd->Tracking >= 0) EndTracking(*Hd, false);
            if (Hd->Pressed >= 0) {
                Hd->Pressed = -1;
                InvalidateRect(H, nullptr, FALSE);
            }
        }
        return 0;
    case HDM_GETITEMCOUNT:
        return Count(*Hd);
    case HDM_INSERTITEM: {
        auto* Src = reinterpret_cast<const HDITEM*>(L);
        if (!Src) return -1;
        // An index past the end appends the section.
        int At = std::clamp(static_cast<int>(W), 0, Count(*Hd));
        Section S;
        if (Src->mask & HDI_WIDTH) S.Width = std::max(0, Src->cxy);
        if ((Src->mask & HDI_TEXT) && Src->pszText) S.Text = Src->pszText;
        if (Src->mask & HDI_FORMAT) S.Fmt = Src->fmt;
        if (Src->mask & HDI_LPARAM) S.Param = Src->lParam;
        if (Src->mask & HDI_IMAGE) S.Image = Src->iImage;
        Hd->Items.insert(Hd->Items.begin() + At, S);
        // Existing entries at or above the new index move up before the new one is added.
        // Inserting at 1 into order {1, 0} first gives {2, 0}; with no order asked for, the
        // position equals the index, and the result is {2, 1, 0}.
        for (int& Item : Hd->Order)
            if (Item >= At) ++Item;
        int Pos = (Src->mask & HDI_ORDER) ? Src->iOrder : At;
        Pos = std::clamp(Pos, 0, static_cast<int>(Hd->Order.size()));
        Hd->Order.insert(Hd->Order.begin() + Pos, At);
        InvalidateRect(H, nullptr, FALSE);
        return At;
    }
    case HDM_DELETEITEM: {
        int Item = static_cast<int>(W);
        if (Item < 0 || Item >= Count(*Hd)) return FALSE;
        Hd->Items.erase(Hd->Items.begin() + Item);
        Hd->Order.erase(std::find(Hd->Order.begin(), Hd->Order.end(), Item));
        // Closes the gap in the numbering: deleting item 0 from order {2, 0, 1} leaves {2, 1},
        // which becomes {1, 0}.
        for (int& I : Hd->Order)
            if (I > Item) --I;
        // These indices may now name the removed section or a renumbered one, so they are all
        // dropped.
        Hd->Pressed = Hd->Tracking = Hd->Hot = -1;
        InvalidateRect(H, nullptr, FALSE);
        return TRUE;
    }
    case HDM_GETITEM: {
        int Item = static_cast<int>(W);
        auto* Out = reinterpret_cast<HDITEM*>(L);
        if (!Out || Item < 0 || Item >= Count(*Hd)) return FALSE;
        FillItem(*Hd, Item, *Out);
        return TRUE;
    }
    case HDM_SETITEM: {
        int Item = static_cast<int>(W);
        auto* Src = reinterpret_cast<const HDITEM*>(L);
        if (!Src || Item < 0 || Item >= Count(*Hd)) return FALSE;
        // The result is false when the parent vetoes the change.
        return ChangeItem(*Hd, Item, *Src);
    }
    case HDM_LAYOUT: {
        auto* Lay = reinterpret_cast<HDLAYOUT*>(L);
        if (!Lay || !Lay->prc || !Lay->pwpos) return FALSE;
        // Computes a placement without moving the window. The header takes a strip off the top of
        // the caller's rectangle: with a top of 0 and a height of 21, cy is 21 and the new top is
        // 21. A hidden header takes no space.
        int Height = (Style(*Hd) & HDS_HIDDEN) ? 0 : HeaderHeight(*Hd);
        *Lay->pwpos = WINDOWPOS{};
        Lay->pwpos->hwnd = H;
        Lay->pwpos->x = Lay->prc->left;
        Lay->pwpos->y = Lay->prc->top;
        Lay->pwpos->cx = Lay->prc->right - Lay->prc->left;
        Lay->pwpos->cy = Height;
        Lay->prc->top += Height;
        return TRUE;
    }
    case HDM_HITTEST: {
        auto* Info = reinterpret_cast<HDHITTESTINFO*>(L);
        if (!Info) return -1;
        *Info = HitTest(*Hd, Info->pt);
        return Info->iItem;
    }
    case HDM_GETITEMRECT: {
        int Item = static_cast<int>(W);
        auto* Out = reinterpret_cast<RECT*>(L);
        if (!Out || Item < 0 || Item >= Count(*Hd)) return FALSE;
        *Out = ItemRect(*Hd, Item);
        return TRUE;
    }
    case HDM_SETIMAGELIST: {
        HIMAGELIST Old = Hd->Images;
        Hd->Images = reinterpret_cast<HIMAGELIST>(L);
        InvalidateRect(H, nullptr, FALSE);
        // The previous list goes back to the caller, since the header does not free it.
        return reinterpret_cast<LRESULT>(Old);
    }
    case HDM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(Hd->Images);
    case HDM_ORDERTOINDEX: {
        int Pos = static_cast<int>(W);
        // A position out of range comes back unchanged.
        if (Pos < 0 || Pos >= static_cast<int>(Hd->Order.size())) return Pos;
        return Hd->Order[static_cast<size_t>(Pos)];
    }
    case HDM_GETORDERARRAY: {
        auto* Out = reinterpret_cast<int*>(L);
        // The count must match exactly, as it is the caller's statement of how many integers the
        // array holds.
        if (!Out || static_cast<int>(W) != Count(*Hd)) return FALSE;
        std::copy(Hd->Order.begin(), Hd->Order.end(), Out);
        return TRUE;
    }
    case HDM_SETORDERARRAY: {
        auto* In = reinterpret_cast<const int*>(L);
        if (!In || static_cast<int>(W) != Count(*Hd)) return FALSE;
        std::vector<int> Next(In, In + W);
        // A sorted copy must read 0, 1, 2 and so on: {2, 0, 1} passes, while {0, 0, 2} fails at
        // the second entry. Accepting a repeated index would leave another section out of the
        // order, and later lookups of it would find nothing. The current order stays untouched on
        // failure.
        std::vector<int> Sorted = Next;
        std::sort(Sorted.begin(), Sorted.end());
        for (int I = 0; I < Count(*Hd); ++I)
            if (Sorted[static_cast<size_t>(I)] != I) return FALSE; // not a permutation
        Hd->Order = std::move(Next);
        InvalidateRect(H, nullptr, FALSE);
        return TRUE;
    }
    default:
        return DefWindowProc(H, Msg, W, L);
    }
}

} // namespace

void RegisterHeaderClass() {
    WNDCLASS Wc;
    // Makes repeated calls harmless, since a class that is already registered is left alone.
    if (GetClassInfo(0, WC_HEADER, &Wc)) return;
    Wc = WNDCLASS{};
    // Without this style the window would get no WM_LBUTTONDBLCLK, and HDN_ITEMDBLCLICK would not
    // be sent.
    Wc.style = CS_DBLCLKS;
    Wc.lpfnWndProc = &HeaderProc;
    Wc.hCursor = LoadCursor(0, IDC_ARROW);
    Wc.lpszClassName = WC_HEADER;
    RegisterClass(&Wc);
}

} // namespace win
