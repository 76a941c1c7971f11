/*
 * Draws a control bar, its window border and the frames of its bands from a skin's description,
 * and falls back to the stock bar when there is none. Read fills a look from the skin; painting,
 * border measuring and message handling then work from that look alone, so it must be read again
 * whenever the skin changes. The client area is composed in Paint, while the border goes through
 * the non-client messages that WndProc offers to HandleSkinBarFrame before the base class. The
 * frame and resize helpers take the bar and its look as arguments and keep no state.
 */
#include "skin/controls/SkinControlBar.h"

#include "platform/gdi/Graphics.h"
#include "platform/win/Windows.h"
#include "skin/form/SkinBackground.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinScreen.h"

namespace {
// CM_BENCPAINT asks for the border only when its lParam carries this mark, and is answered with it.
constexpr win::LPARAM kBENCPaintMark = 16802;

// The pointer stays owned by the skin. An index out of range, -1 included, gives null, so callers
// must test for it.
TBitmap* PictureAt(TspSkinData* Skin, int Index) {
    if (Index < 0 || Index >= static_cast<int>(Skin->ActivePictures.size())) return nullptr;
    return Skin->ActivePictures[static_cast<size_t>(Index)].get();
}

} // namespace

// ---- the look ----------------------------------------------------------------------------------

void TspControlBarLook::Read(TspSkinData* Skin, const std::string& Name) {
    *this = TspControlBarLook{};
    // The look was reset above, so every early return leaves it undescribed with null pictures,
    // and nothing of a previous skin survives.
    Index = !Skin || Skin->Empty ? -1 : Skin->GetControlIndex(Name);
    if (Index == -1) return;
    const auto* D =
        dynamic_cast<const TspDataSkinControlBar*>(Skin->CtrlList[static_cast<size_t>(Index)].get());
    // An entry of another type leaves Index set but Described false, so users of the look must
    // test Described, not Index.
    if (!D) return;
    Described = true;
    Data = TspControlBarFields{D->PictureIndex,    D->SkinRect,
                               D->ClientRect,      D->LTPoint,
                               D->RTPoint,         D->LBPoint,
                               D->RBPoint,         D->LeftStretch,
                               D->TopStretch,      D->RightStretch,
                               D->BottomStretch,   D->StretchEffect,
                               D->StretchType,     D->BGPictureIndex,
                               D->ItemRect,        D->ItemStretchEffect,
                               D->ItemOffset1,     D->ItemOffset2,
                               D->ItemTransparent, D->ItemTransparentColor,
                               D->HGripRect,       D->VGripRect,
                               D->GripOffset1,     D->GripOffset2,
                               D->GripTransparent, D->GripTransparentColor};
    // The fields above are copies, but the two pictures are borrowed from the skin: a look must
    // not outlive them.
    Picture = PictureAt(Skin, D->PictureIndex);
    BgPicture = PictureAt(Skin, D->BGPictureIndex);
}

// Uses the separate background picture if there is one, otherwise the client part cut out of the
// skin picture. Returns false when nothing was drawn.
bool TspControlBarLook::PaintBackground(TCanvas* C, int W, int H) const {
    if (!Described || W < 1 || H < 1) return false;
    TBitmap Piece;
    TBitmap* Source = BgPicture;
    if (Data.BGPictureIndex == -1 || !Source) {
        if (!Picture) return false;
        const TRect& S = Data.SkinRect;
        const TRect& Cl = Data.ClientRect;
        // ClientRect is relative to SkinRect, not to the picture: a SkinRect left of 50 and a
        // client left of 5 start the cut at 55.
        const TRect R{S.Left + Cl.Left, S.Top + Cl.Top, S.Left + Cl.Right, S.Top + Cl.Bottom};
        if (R.Width() <= 0 || R.Height() <= 0) return false;
        Piece.SetPixelFormat(pf24bit);
        Piece.SetSize(R.Width(), R.Height());
        Piece.Canvas()->CopyRect(TRect{0, 0, R.Width(), R.Height()}, Picture->Canvas(), R);
        Source = &Piece;
    }
    if (Source->Width() <= 0 || Source->Height() <= 0) return false;
    DrawSkinBackground(C, Source, W, H, Data.StretchEffect, Data.StretchType);
    return true;
}

// Keeps the border widths of the skin at any window size. With a skin 100 wide and a client from 5
// to 95, a window from 0 to 300 gets a client from 5 to 295, as 300 + 95 - 100 = 295.
TRect TspControlBarLook::ClientInWindow(const TRect& W) const {
    const TRect& Cl = Data.ClientRect;
    TRect R{W.Left + Cl.Left, W.Top + Cl.Top, W.Right + Cl.Right - Data.SkinRect.Width(),
            W.Bottom + Cl.Bottom - Data.SkinRect.Height()};
    // A window smaller than its borders gets an empty client area rather than an inverted one.
    if (R.Right < R.Left) R.Right = R.Left;
    if (R.Bottom < R.Top) R.Bottom = R.Top;
    return R;
}

void TspControlBarLook::PaintBorder(TCanvas* C, int W, int H) const {
    // Nothing is drawn from a missing picture.
    if (!Described || !Picture) return;
    const TspControlBarFields& D = Data;
    // The growth over the skin's size moves the right and bottom corner points only. For a skin
    // 100 wide on a bar 300 wide DW is 200, so a right corner point at 90 lands at 290.
    const int DW = W - D.SkinRect.Width(), DH = H - D.SkinRect.Height();
    const TPoint NewRT{D.RTPoint.X + DW, D.RTPoint.Y};
    const TPoint NewLB{D.LBPoint.X, D.LBPoint.Y + DH};
    const TPoint NewRB{D.RBPoint.X + DW, D.RBPoint.Y + DH};
    const TRect NewCl{D.ClientRect.Left, D.ClientRect.Top, D.ClientRect.Right + DW, D.ClientRect.Bottom + DH};
    TBitmap L, T, R, B;
    CreateSkinBorderImages(D.LTPoint, D.RTPoint, D.LBPoint, D.RBPoint, D.ClientRect, D.LTPoint, NewRT, NewLB,
                           NewRB, NewCl, &L, &T, &R, &B, Picture, D.SkinRect, W, H, D.LeftStretch,
                           D.TopStretch, D.RightStretch, D.BottomStretch);
    const win::HDC DC = C->Handle();
    const int Saved = win::SaveDC(DC);
    // The client area is cut out of the clipping so that the border pieces cannot paint over it;
    // RestoreDC below lifts this for the DC's next user.
    if (NewCl.Top < NewCl.Bottom) win::ExcludeClipRect(DC, NewCl.Left, NewCl.Top, NewCl.Right, NewCl.Bottom);
    C->Draw(0, 0, &T);
    C->Draw(0, T.Height(), &L);
    C->Draw(W - R.Width(), T.Height(), &R);
    C->Draw(0, H - B.Height(), &B);
    win::RestoreDC(DC, Saved);
}

// ---- the control bar ---------------------------------------------------------------------------

TspSkinControlBar::TspSkinControlBar(TComponent* AOwner) : TCustomControlBar(AOwner) {
    SetBevelKind(bkNone);
    DoubleBuffered = true;
}

// Setting the same skin again still reads the look anew, which picks up changed contents.
void TspSkinControlBar::SetSkinData(TspSkinData* Value) {
    if (FSkinData != Value) {
        if (FSkinData) RemoveFreeNotification(FSkinData);
        FSkinData = Value;
        if (Value) FreeNotification(Value);
    }
    ChangeSkinData();
}

void TspSkinControlBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControlBar::Notification(AComponent, Operation);
    // A freed skin is forgotten: nothing may be drawn from its pictures later.
    if (Operation == opRemove && AComponent == FSkinData) {
        FSkinData = nullptr;
        FLook = TspControlBarLook{};
    }
}

void TspSkinControlBar::ChangeSkinData() {
    FLook.Read(FSkinData, SkinDataName);
    // A described bar composes its picture in Paint's own bitmap, so the control's buffering is
    // needed only for the stock look.
    DoubleBuffered = !FLook.Described;
    // The border's width comes from the description: the frame is measured again.
    if (FSkinBevel && HandleAllocated()) RecreateWnd();
    Invalidate();
}

void TspSkinControlBar::SetSkinBevel(bool Value) {
    FSkinBevel = Value;
    if (FLook.Described && HandleAllocated()) RecreateWnd();
}

void TspSkinControlBar::CreateParams(TCreateParams& Params) {
    TCustomControlBar::CreateParams(Params);
    // The system's own borders are removed, since the frame's width is decided in WM_NCCALCSIZE.
    Params.Style &= ~win::WS_BORDER;
    Params.ExStyle &= ~win::WS_EX_CLIENTEDGE;
}

// Background first, then the frames of the visible controls, all into one bitmap that reaches the
// screen in a single draw.
void TspSkinControlBar::Paint() {
    if (!FLook.Described) return TCustomControlBar::Paint();
    const TRect R = ClientRect();
    TBitmap Work;
    Work.SetPixelFormat(pf24bit);
    Work.SetSize(R.Width(), R.Height());
    FLook.PaintBackground(Work.Canvas(), R.Width(), R.Height());
    for (int I = 0; I < ControlCount(); ++I)
        if (Controls(I)->Visible()) PaintControlFrame(Work.Canvas(), Controls(I), BandRect(Controls(I)));
    Canvas()->Draw(0, 0, &Work);
}

void TspSkinControlBar::PaintControlFrame(TCanvas* Canvas, TControl* AControl, const TRect& ARect) {
    const TspControlBarFields& D = FLook.Data;
    if (!FLook.Described) return TCustomControlBar::PaintControlFrame(Canvas, AControl, ARect);
    if (!FLook.Picture || D.ItemRect.Width() <= 0 || D.ItemRect.Height() <= 0) return;
    const int IW = D.ItemRect.Width(), IH = D.ItemRect.Height();
    const int W = ARect.Width(), H = ARect.Height();
    // The left column is the band's grip: its ends are fixed, its middle follows the band's height.
    TBitmap L, T, R, B;
    // Corner points in the item picture come first, then the same points at the band's size. The
    // right edge keeps its distance of 3: in an item 40 wide it is at 37, in a band 200 wide at
    // 197. The left 12 pixels stay unscaled in width for the grip.
    CreateSkinBorderImages(TPoint{12, D.ItemOffset1}, TPoint{IW - 3, 3}, TPoint{12, IH - D.ItemOffset2},
                           TPoint{IW - 3, IH - 3}, TRect{11, 2, IW - 2, IH - 2}, TPoint{12, D.ItemOffset1},
                           TPoint{W - 3, 3}, TPoint{12, H - D.ItemOffset2}, TPoint{W - 3, H - 3},
                           TRect{11, 2, W - 2, H - 2}, &L, &T, &R, &B, FLook.Picture, D.ItemRect, W, H,
                           D.ItemStretchEffect, D.ItemStretchEffect, D.ItemStretchEffect,
                           D.ItemStretchEffect);
    for (TBitmap* P : {&L, &T, &R, &B})
        if (D.ItemTransparent) {
            // The fixed mode makes the described colour the transparent one, instead of a colour
            // taken from the bitmap.
            P->SetTransparent(true);
            P->SetTransparentMode(tmFixed);
            P->SetTransparentColor(D.ItemTransparentColor);
        }
    Canvas->Draw(ARect.Left, ARect.Top, &T);
    Canvas->Draw(ARect.Left, ARect.Top + T.Height(), &L);
    Canvas->Draw(ARect.Right - R.Width(), ARect.Top + T.Height(), &R);
    Canvas->Draw(ARect.Left, ARect.Bottom - B.Height(), &B);
}

namespace {
void PaintBorderOn(TWinControl* Bar, const TspControlBarLook& Look, win::HDC DC) {
    TCanvas C;
    C.SetHandle(DC);
    Look.PaintBorder(&C, Bar->Width(), Bar->Height());
    // The DC belongs to the caller, so the canvas lets go of it before it is destroyed.
    C.SetHandle(nullptr);
}

void PaintBorderOnWindow(TWinControl* Bar, const TspControlBarLook& Look) {
    // A window DC has its origin at the window's corner and reaches the non-client area, which
    // matches the full Width and Height used for the border.
    const win::HDC DC = win::GetWindowDC(Bar->Handle());
    PaintBorderOn(Bar, Look, DC);
    win::ReleaseDC(Bar->Handle(), DC);
}
} // namespace

// True means the message is answered and must not go on to the base class.
bool HandleSkinBarFrame(TWinControl* Bar, const TspControlBarLook& Look, bool SkinBevel, TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_NCCALCSIZE:
        if (!Look.Described) return false;
        // LParam points to a RECT or to NCCALCSIZE_PARAMS, whose first member is the proposed
        // window RECT, so one cast serves both. With the bevel off the rectangle stays as it is
        // and the client fills the whole window.
        if (auto* R = reinterpret_cast<win::RECT*>(Message.LParam); R && SkinBevel) {
            const TRect C = Look.ClientInWindow(TRect{R->left, R->top, R->right, R->bottom});
            *R = win::RECT{C.Left, C.Top, C.Right, C.Bottom};
        }
        Message.Result = 0;
        return true;
    case win::WM_NCPAINT:
        if (!Look.Described) return false;
        // Answered even with the bevel off, which keeps the default frame from being drawn.
        if (SkinBevel) PaintBorderOnWindow(Bar, Look);
        Message.Result = 0;
        return true;
    case CM_SENCPAINT:
        Message.Result = 0;
        if (Message.WParam && SkinBevel) {
            PaintBorderOn(Bar, Look, reinterpret_cast<win::HDC>(Message.WParam));
            Message.Result = kSENCPaintReply;
        }
        return true;
    case CM_BENCPAINT:
        if (Message.LParam != kBENCPaintMark) return false;
        if (Message.WParam && SkinBevel) PaintBorderOn(Bar, Look, reinterpret_cast<win::HDC>(Message.WParam));
        Message.Result = kBENCPaintMark;
        return true;
    default:
        return false;
    }
}

// Repaints the border at the new size, then tells the children to check their parent background,
// because a stretched background changes under them with each resize.
void SkinBarResized(TWinControl* Bar, const TspControlBarLook& Look, bool SkinBevel) {
    if (!Look.Described) return;
    if (SkinBevel && Bar->HandleAllocated()) PaintBorderOnWindow(Bar, Look);
    if (!Look.Data.StretchEffect) return;
    for (int I = 0; I < Bar->ControlCount(); ++I) {
        TControl* C = Bar->Controls(I);
        // A windowed child without a handle gets the message through Perform, so no window is
        // created just for this.
        if (auto* W = dynamic_cast<TWinControl*>(C); W && W->HandleAllocated())
            win::SendMessage(W->Handle(), WM_CHECKPARENTBG, 0, 0);
        else
            C->Perform(WM_CHECKPARENTBG, 0, 0);
    }
}

void TspSkinControlBar::WndProc(TMessage& Message) {
    if (Message.Msg == win::WM_ERASEBKGND && FLook.Described) {
        // Paint covers the whole client area itself; erasing first would only flicker.
        Message.Result = 1;
        return;
    }
    if (HandleSkinBarFrame(this, FLook, FSkinBevel, Message)) return;
    // The base class handles WM_SIZE before the border and the children are refreshed.
    TCustomControlBar::WndProc(Message);
    if (Message.Msg == win::WM_SIZE) SkinBarResized(this, FLook, FSkinBevel);
}

void InstallSkinControlBars() {
    TspSkinnedClasses::Register<TspSkinControlBar>(TspSkinnedClass::ControlBar);
}
