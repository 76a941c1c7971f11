/*
 * Shows content larger than the box by moving the child controls themselves, in step with two
 * attached scroll bars. UpdateScrollRange measures each axis from the children's far edges, pulls
 * the children back where the view would run past them, and pushes the result to the bars. The
 * other way round, a bar's move arrives through FBars as a delta and ends in ScrollChildren. The
 * box keeps no offset of its own: it takes a bar's Position as the distance its children are
 * shifted. The border lies outside the client area, so WM_NCCALCSIZE reserves it and the frame
 * messages draw it.
 */
#include "skin/controls/SkinScrollBox.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/win/Paint.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinListData.h"

#include <algorithm>

using namespace win;

namespace {

constexpr int kFrameWidth = 1;

} // namespace

TspSkinScrollBox::TspSkinScrollBox(TComponent* AOwner) : TspSkinCustomControl(AOwner) {
    ControlStyle.Include(csAcceptsControls);
    SetBounds(Left(), Top(), kScrollBoxSize, kScrollBoxSize);
    SkinDataName = "scrollbox";
    FBars.OnBarScroll = [this](TScrollBarKind Kind, std::int64_t Delta) {
        ScrollChildren(Kind, static_cast<int>(Delta));
    };
}

TspSkinScrollBox::~TspSkinScrollBox() = default;

// ---- bars -----------------------------------------------------------------------------------------

void TspSkinScrollBox::SetVScrollBar(TspSkinScrollBar* Value) {
    // SetBar leaves the new bar hidden and OnLastChange untouched, so the measuring at the end is
    // what shows the bar and gives it a range. Without a parent that waits for a later update.
    FBars.SetBar(sbVertical, Value);
    if (Value) Value->OnLastChange = [this](TObject*) { Invalidate(); };
    UpdateScrollRange();
}

void TspSkinScrollBox::SetHScrollBar(TspSkinScrollBar* Value) {
    FBars.SetBar(sbHorizontal, Value);
    if (Value) Value->OnLastChange = [this](TObject*) { Invalidate(); };
    UpdateScrollRange();
}

void TspSkinScrollBox::SetBorderStyle(TspSkinBorderStyle Value) {
    FBorderStyle = Value;
    if (HandleAllocated()) RecreateWnd();
}

// A positive D moves the children up or left. The bar is not touched here.
void TspSkinScrollBox::ScrollChildren(TScrollBarKind Kind, int D) {
    if (Kind == sbVertical)
        VScrollControls(D);
    else
        HScrollControls(D);
}

void TspSkinScrollBox::VScrollControls(int D) {
    ScrollBy(0, -D);
    // A stretched background is fitted to the box and not to the content, so it must not travel
    // with the children.
    if (ControlIndex != -1 && StretchEffect) Repaint();
}

void TspSkinScrollBox::HScrollControls(int D) {
    ScrollBy(-D, 0);
    if (ControlIndex != -1 && StretchEffect) Repaint();
}

// The last position a user can reach: the bar's Max less its page, plus one.
void TspSkinScrollBox::VScroll(int Y) {
    // The children are not moved here; they follow when the bar reports its change. With 300
    // pixels of content and a page of 100, Max is 299 and the last position 299 - 100 + 1 = 200,
    // so a Y of 250 ends at 200.
    TspSkinScrollBar* B = VScrollBar();
    if (!B || B->PageSize() == 0) return;
    B->SetPosition(std::min(Y, B->Max() - B->PageSize() + 1));
}

void TspSkinScrollBox::HScroll(int X) {
    TspSkinScrollBar* B = HScrollBar();
    if (!B || B->PageSize() == 0) return;
    B->SetPosition(std::min(X, B->Max() - B->PageSize() + 1));
}

// ---- measuring ------------------------------------------------------------------------------------

int TspSkinScrollBox::ContentExtent(TScrollBarKind Kind) const {
    // Children scrolled out above or left of the view have far edges below 0.
    bool Any = false;
    // Stays 0 when no child is visible. Otherwise the first visible child sets it, even below 0: a
    // lone child ending at -20 with the bar at 120 means 100 pixels of content, which a maximum
    // started from 0 would make 120.
    int Far = 0;
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        if (!C->Visible()) continue;
        const int Edge = Kind == sbVertical ? C->Top() + C->Height() : C->Left() + C->Width();
        Far = Any ? std::max(Far, Edge) : Edge;
        Any = true;
    }
    return Far;
}

// Child coordinates already include the scrolling, so the content's length is its far edge plus
// the bar's position: an edge at 100 and a position of 200 give 300, and an inclusive Max of 299.
// An axis without a bar returns the hidden default state and moves nothing.
TspHostScrollState TspSkinScrollBox::Measure(TScrollBarKind Kind) {
    TspSkinScrollBar* B = FBars.Bar(Kind);
    TspHostScrollState S;
    if (!B) return S;
    const int View = Kind == sbVertical ? ClientHeight() : ClientWidth();
    const int A = ContentExtent(Kind);
    const int P = B->Position();
    int& Growth = FGrowth[Kind];
    if (View < A + P) {
        const int M = P + A - 1;
        S = TspHostScrollState{true, 0, M, P, View};
        if (P > 0 && A < View && Growth > 0) {
            // Made larger while scrolled: the content comes back by the growth, at most to the start.
            const int G = std::min(Growth, P);
            // Content of 300 in a view of 100, scrolled to 200, ends at 100. When the box grows by
            // 30, the position becomes 170 and the children move 30 forward, so the content ends
            // at 130, the end of the view again. Push later gives the bar this position without an
            // event, so the children are not moved twice.
            S.Position = P - G;
            ScrollChildren(Kind, -G);
        } else if (Growth == 0 && M < B->Max() && P > 0 && A < View) {
            // The content shrank while scrolled: its far edge meets the end of the view.
            const int D = std::min(P, View - A);
            // With a view of 100 and position 200, content cut from 300 to 260 ends at 60: D is 40
            // and the position drops to 160.
            ScrollChildren(Kind, -D);
            S.Position = P - D;
        }
    } else if (P > 0)
        ScrollChildren(Kind, -P);
    // A growth counts for one measure; left standing, it could pull the content back again at the
    // next.
    Growth = 0;
    return S;
}

// FUpdating stops re-entry when moving children or showing a bar resizes the box. Both axes are
// measured before the push, so Push can change both bars within one realignment of the parent.
void TspSkinScrollBox::UpdateScrollRange() {
    if (FUpdating || !Parent() || FBars.Updating()) return;
    FUpdating = true;
    const TspHostScrollState V = Measure(sbVertical);
    const TspHostScrollState H = Measure(sbHorizontal);
    FBars.Push(V, H);
    FUpdating = false;
    if (Align() != alNone) Realign();
}

void TspSkinScrollBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const int OldW = Width(), OldH = Height();
    TspSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    FGrowth[sbHorizontal] = OldW > 0 && Width() > OldW ? Width() - OldW : 0;
    FGrowth[sbVertical] = OldH > 0 && Height() > OldH ? Height() - OldH : 0;
    // An unaligned box that did not grow is left to WM_WINDOWPOSCHANGING in Dispatch.
    if (FGrowth[sbHorizontal] || FGrowth[sbVertical] || Align() != alNone) UpdateScrollRange();
}

void TspSkinScrollBox::AdjustClientRect(TRect& Rect) {
    const TspSkinScrollBar* V = VScrollBar();
    const TspSkinScrollBar* H = HScrollBar();
    // Aligned children are laid out over the whole content, starting at minus the position, so a
    // layout while scrolled does not undo the scrolling. At position 50 with a Max of 299 and a
    // client height of 100, the rectangle runs from -50 to 249 before the base adjusts it.
    const int W = H && H->Visible() ? std::max(H->Max(), ClientWidth()) : ClientWidth();
    const int Ht = V && V->Visible() ? std::max(V->Max(), ClientHeight()) : ClientHeight();
    const int X = H ? -H->Position() : 0, Y = V ? -V->Position() : 0;
    Rect = TRect{X, Y, X + W, Y + Ht};
    TspSkinCustomControl::AdjustClientRect(Rect);
}

// ---- skin, frame and background ---------------------------------------------------------------------

void TspSkinScrollBox::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    // Cleared first, so no old picture stays when the skin has no description for the box or one
    // of another kind.
    FBGPictureIndex = -1;
    if (ControlIndex == -1) return;
    if (auto* D = dynamic_cast<const TspDataSkinScrollBoxControl*>(
            SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get()))
        FBGPictureIndex = D->BGPictureIndex;
}

void TspSkinScrollBox::ChangeSkinData() {
    TspSkinCustomControl::ChangeSkinData();
    if (HandleAllocated()) RecreateWnd();
    for (TspSkinScrollBar* B : {VScrollBar(), HScrollBar()})
        if (B) B->SetAlign(B->Align());
}

void TspSkinScrollBox::CreateParams(TCreateParams& Params) {
    TspSkinCustomControl::CreateParams(Params);
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TspSkinScrollBox::CreateControlDefaultImage(TBitmap* B) {
    B->Canvas()->Brush()->SetColor(Color());
    B->Canvas()->FillRect(TRect{0, 0, B->Width(), B->Height()});
}

void TspSkinScrollBox::PaintFrame(TCanvas* C) {
    const TRect R{0, 0, Width(), Height()};
    if (ControlIndex == -1 || !Picture) {
        C->Brush()->SetStyle(bsClear);
        switch (FBorderStyle) {
        case TspSkinBorderStyle::bvFrame:
            Frm3D(C, R, clBtnShadow, clBtnShadow);
            break;
        case TspSkinBorderStyle::bvRaised:
            Frm3D(C, R, clBtnShadow, clBtnHighlight);
            break;
        case TspSkinBorderStyle::bvLowered:
            Frm3D(C, R, clBtnHighlight, clBtnShadow);
            break;
        case TspSkinBorderStyle::bvNone:
            break;
        }
        return;
    }
    // The corner points fit the picture's own size; the right and bottom ones move out by the
    // difference. With a skin 60 wide and a box 150 wide, DX is 90 and a right corner at 50 lands
    // at 140, still 10 from the edge.
    const int DX = Width() - SkinWidth(), DY = Height() - SkinHeight();
    const TRect NewCl{ClRect.Left, ClRect.Top, ClRect.Right + DX, ClRect.Bottom + DY};
    TBitmap L, T, Rt, Bt;
    CreateSkinBorderImages(LTPoint, RTPoint, LBPoint, RBPoint, ClRect, LTPoint,
                           TPoint(RTPoint.X + DX, RTPoint.Y), TPoint(LBPoint.X, LBPoint.Y + DY),
                           TPoint(RBPoint.X + DX, RBPoint.Y + DY), NewCl, &L, &T, &Rt, &Bt, Picture, SkinRect,
                           Width(), Height(), LeftStretch, TopStretch, RightStretch, BottomStretch);
    C->Draw(0, 0, &T);
    C->Draw(0, T.Height(), &L);
    C->Draw(Width() - Rt.Width(), T.Height(), &Rt);
    C->Draw(0, Height() - Bt.Height(), &Bt);
}

void TspSkinScrollBox::PaintFrameDC(HDC DC) {
    TCanvas C;
    C.SetHandle(DC);
    PaintFrame(&C);
    // The DC belongs to the caller, so the canvas lets go of it before it is destroyed.
    C.SetHandle(nullptr);
}

void TspSkinScrollBox::Paint() {
    GetSkinData();
    if (ControlIndex == -1 || !Picture) return TspSkinCustomControl::Paint();
    const int CW = ClientWidth(), CH = ClientHeight();
    if (CW <= 0 || CH <= 0) return;
    TBitmap* Source = Picture;
    TRect Tile{ClRect.Left + SkinRect.Left, ClRect.Top + SkinRect.Top, ClRect.Right + SkinRect.Left,
               ClRect.Bottom + SkinRect.Top};
    // A background picture replaces the client part of the skin picture as the tile; when the
    // index yields no picture, the client part stays.
    if (FBGPictureIndex != -1)
        if (TBitmap* BG = ActivePicture(FBGPictureIndex)) {
            Source = BG;
            Tile = TRect{0, 0, BG->Width(), BG->Height()};
        }
    const int TW = RectWidth(Tile), TH = RectHeight(Tile);
    // The loops below step by the tile's size and would not end with a step of 0.
    if (TW <= 0 || TH <= 0) return;
    TBitmap Piece;
    Piece.SetSize(TW, TH);
    Piece.Canvas()->CopyRect(TRect{0, 0, TW, TH}, Source->Canvas(), Tile);
    TCanvas* C = Canvas();
    if (StretchEffect) {
        if (StretchType == spstFull)
            C->StretchDraw(TRect{0, 0, Width(), Height()}, &Piece);
        else if (StretchType == spstVert)
            for (int Y = 0; Y < CH; Y += TH)
                C->StretchDraw(TRect{0, Y, Width(), Y + TH}, &Piece);
        else
            for (int X = 0; X < CW; X += TW)
                C->StretchDraw(TRect{X, 0, X + TW, Height()}, &Piece);
        return;
    }
    const int AW = FBGPictureIndex != -1 ? Width() : CW, AH = FBGPictureIndex != -1 ? Height() : CH;
    for (int Y = 0; Y < AH; Y += TH)
        for (int X = 0; X < AW; X += TW)
            C->Draw(X, Y, &Piece);
}

// ---- messages -------------------------------------------------------------------------------------

void TspSkinScrollBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCCALCSIZE: {
        // This can arrive before the first Paint, so the skin data is fetched here too. With
        // WParam set, LParam points to NCCALCSIZE_PARAMS, whose first member is the same
        // rectangle, so one cast serves both forms.
        GetSkinData();
        auto* R = reinterpret_cast<RECT*>(Message.LParam);
        if (!R) return;
        if (ControlIndex == -1) {
            if (FBorderStyle != TspSkinBorderStyle::bvNone) {
                R->left += kFrameWidth;
                R->top += kFrameWidth;
                R->right -= kFrameWidth;
                R->bottom -= kFrameWidth;
            }
        } else if (FramePainted()) {
            R->left += ClRect.Left;
            R->top += ClRect.Top;
            R->right -= SkinWidth() - ClRect.Right;
            R->bottom -= SkinHeight() - ClRect.Bottom;
        }
        // A box smaller than its borders gets an empty client area and not an inverted one.
        if (R->right < R->left) R->right = R->left;
        if (R->bottom < R->top) R->bottom = R->top;
        Message.Result = 0;
        return;
    }
    case WM_NCPAINT:
        if (FramePainted()) {
            HDC DC = GetWindowDC(Handle());
            PaintFrameDC(DC);
            ReleaseDC(Handle(), DC);
        }
        return;
    case CM_SENCPAINT:
        if (Message.WParam && FramePainted()) {
            PaintFrameDC(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = kSENCPaintReply;
        } else
            Message.Result = 0;
        return;
    case CM_BENCPAINT:
        // Without the key in LParam the message goes on to the base. With it, the key is the
        // answer even when there is no frame to draw.
        if (Message.LParam == static_cast<LPARAM>(kBENCPaintKey)) {
            if (Message.WParam && FramePainted()) PaintFrameDC(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = kBENCPaintKey;
            return;
        }
        break;
    case WM_WINDOWPOSCHANGING:
        TspSkinCustomControl::Dispatch(Message);
        if (HandleAllocated() && Align() == alNone) UpdateScrollRange();
        return;
    case WM_SIZE:
        TspSkinCustomControl::Dispatch(Message);
        if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 0, 0);
        return;
    case CM_VISIBLECHANGED:
        TspSkinCustomControl::Dispatch(Message);
        // The bars stand on the parent, so they do not vanish with the box by themselves.
        FBars.HostVisibleChanged(Visible());
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (CanFocused && !Focused()) {
            SetFocus();
            // The focus may be refused; the click is then dropped.
            if (!Focused()) return;
        }
        break;
    default:
        break;
    }
    TspSkinCustomControl::Dispatch(Message);
}
