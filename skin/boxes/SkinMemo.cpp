/*
 * Paints a multi-line edit control with a skinned frame and background inside its own client area.
 * GetSkinData copies the skin's measures into fields, from which the text margins, the frame and
 * the background are worked out. With FBitMapBG set, erasing composes a bitmap of background,
 * frame and, if transparent, the parent's image, and the edit draws its text over it. Changes to
 * the text therefore invalidate the whole control. Dispatch routes these messages and also holds
 * back editing while the memo is read-only.
 */
#include "skin/boxes/SkinMemo.h"

#include "skin/form/SkinnedClasses.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SpEffectBmp.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeEdit.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"

#include <algorithm>

using namespace win;

namespace {
// The built-in text margins, and the extra left room of a plain background.
constexpr int kPlainLeft = 3, kPlainTop = 2, kPlainRight = 4, kPlainBottom = 2;
constexpr int kPlainExtraLeft = 3;
// WM_CHAR reports Ctrl+C as character code 3.
constexpr char kCtrlC = 3;
} // namespace

TspSkinMemo::TspSkinMemo(TComponent* AOwner) : TspSkinMemoBase(AOwner) {}

TspSkinMemo::~TspSkinMemo() = default;

void TspSkinMemo::SetBitMapBG(bool Value) {
    if (FBitMapBG == Value) return;
    FBitMapBG = Value;
    RecreateWnd();
}

void TspSkinMemo::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TspSkinMemo::SetAlphaBlendValue(std::uint8_t Value) {
    if (FAlphaBlendValue == Value) return;
    FAlphaBlendValue = Value;
    // The value has no effect on an opaque memo, so that case needs no repaint.
    if (FTransparent) Invalidate();
}

void TspSkinMemo::Loaded() {
    TspSkinMemoBase::Loaded();
    UpDateScrollRange();
}

void TspSkinMemo::CreateParams(TCreateParams& Params) {
    TspSkinMemoBase::CreateParams(Params);
    // The system borders go because the frame is painted in the client area. The multi-line style
    // is required, as EM_SETRECTNP works only on multi-line edits.
    Params.Style = (Params.Style & ~WS_BORDER) | ES_MULTILINE;
    Params.ExStyle &= ~(WS_EX_CLIENTEDGE | WS_EX_TRANSPARENT);
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// ---- the look ---------------------------------------------------------------------------------------

const TspDataSkinMemoControl* TspSkinMemo::GetSkinData() {
    // Cleared first so that a missing control or a picture index out of range leaves null, never a
    // pointer from an earlier skin. The pictures belong to FSkinData; this pointer only borrows
    // one.
    FPicture = nullptr;
    const TspDataSkinMemoControl* D = TspSkinMemoBase::GetSkinData();
    if (!D) return nullptr;
    if (D->PictureIndex >= 0 && D->PictureIndex < static_cast<int>(FSkinData->ActivePictures.size()))
        FPicture = FSkinData->ActivePictures[static_cast<size_t>(D->PictureIndex)].get();
    FSkinRect = D->SkinRect;
    // A skin without a separate hot look uses the normal one for both states.
    FActiveSkinRect = IsNullRect(D->ActiveSkinRect) ? D->SkinRect : D->ActiveSkinRect;
    FLTPoint = D->LTPoint;
    FRTPoint = D->RTPoint;
    FLBPoint = D->LBPoint;
    FRBPoint = D->RBPoint;
    FClRect = D->ClientRect;
    FLeftStretch = D->LeftStretch;
    FTopStretch = D->TopStretch;
    FRightStretch = D->RightStretch;
    FBottomStretch = D->BottomStretch;
    FStretchEffect = D->StretchEffect;
    FStretchType = D->StretchType;
    return D;
}

void TspSkinMemo::ChangeSkinData() {
    GetSkinData();
    ApplySkinFont(Font());
    if (Skinned()) SetColor(FBGColor);
    UpDateScrollRange();
    RealignBars();
    // Focus is not considered here; the hot look follows at the next enter or focus change.
    if (!Enabled())
        Font()->SetColor(clGrayText);
    else if (Skinned() && UseSkinFontColor)
        Font()->SetColor(FFontColor);
    else
        Font()->SetColor(FDefaultFont->Color());
    // The margins depend on the skin's measures, so they are renewed after GetSkinData and before
    // the repaint.
    AdjustTextBorders();
    Invalidate();
}

TRect TspSkinMemo::FrameMargins() const {
    // The result holds four distances from the skin's edges, not a rectangle. A skin of 100 by 80
    // with a client area of 5, 5, 95, 72 gives 5, 5, 5 and 8.
    return TRect(FClRect.Left, FClRect.Top, FSkinRect.Width() - FClRect.Right,
                 FSkinRect.Height() - FClRect.Bottom);
}

void TspSkinMemo::AdjustTextBorders() {
    if (BorderStyle() == bsNone || !HandleAllocated()) return;
    TRect R = GetClientRect();
    if (!Skinned()) {
        // For a client area of 200 by 100 with a plain background the text gets 6, 2, 196, 98;
        // with a bitmap background the left edge is 3.
        R.Left += kPlainLeft + (FBitMapBG ? 0 : kPlainExtraLeft);
        R.Top += kPlainTop;
        R.Right -= kPlainRight;
        R.Bottom -= kPlainBottom;
    } else {
        const TRect M = FrameMargins();
        R.Left += M.Left + 1 + (FBitMapBG ? 0 : 2);
        R.Top += M.Top + 1 + (FBitMapBG ? 0 : 1);
        R.Right -= M.Right + 3;
        R.Bottom -= M.Bottom + 2;
    }
    // In a very small window the margins can cross, so the rectangle is held at zero size and not
    // turned inside out.
    R.Right = std::max(R.Right, R.Left);
    R.Bottom = std::max(R.Bottom, R.Top);
    // Every background paint ends here, so the message is sent only on a real change.
    // EM_SETRECTNP, unlike EM_SETRECT, does not redraw, which keeps painting from setting off more
    // painting.
    if (R == FTextRect) return;
    FTextRect = R;
    RECT Native{R.Left, R.Top, R.Right, R.Bottom};
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&Native));
}

void TspSkinMemo::SkinFramePaint(TCanvas* C) {
    if (!Skinned() || !FPicture) {
        C->Brush()->SetStyle(bsClear);
        C->Pen()->SetColor(clBtnShadow);
        C->Rectangle(0, 0, Width(), Height());
        C->Pen()->SetColor(clBtnFace);
        C->Rectangle(1, 1, Width() - 1, Height() - 1);
        return;
    }
    // How far the control exceeds the skin. Corner points on the right move by DW and those at the
    // bottom by DH, while the top left one stays. A skin 100 wide in a control of 250 moves the
    // right corners by 150.
    const int DW = Width() - FSkinRect.Width();
    const int DH = Height() - FSkinRect.Height();
    TBitmap L, T, R, B;
    CreateSkinBorderImages(FLTPoint, FRTPoint, FLBPoint, FRBPoint, FClRect, FLTPoint,
                           Point(FRTPoint.X + DW, FRTPoint.Y), Point(FLBPoint.X, FLBPoint.Y + DH),
                           Point(FRBPoint.X + DW, FRBPoint.Y + DH),
                           TRect(FClRect.Left, FClRect.Top, FClRect.Right + DW, FClRect.Bottom + DH), &L, &T,
                           &R, &B, FPicture, MouseIn() || Focused() ? FActiveSkinRect : FSkinRect, Width(),
                           Height(), FLeftStretch, FTopStretch, FRightStretch, FBottomStretch);
    // The side strips start below the top strip. The middle is not touched, so the background
    // already painted there stays visible.
    C->Draw(0, 0, &T);
    C->Draw(0, T.Height(), &L);
    C->Draw(Width() - R.Width(), T.Height(), &R);
    C->Draw(0, Height() - B.Height(), &B);
}

void TspSkinMemo::DrawMemoBackGround(TCanvas* C) {
    const TRect Client = GetClientRect();
    if (Client.Width() < 1 || Client.Height() < 1) return;
    if (!FBitMapBG) {
        TRect R(2, 2, Width() - 2, Height() - 2);
        if (Skinned()) {
            const TRect M = FrameMargins();
            // Only the part inside the frame is filled. Negative margins count as 0, so the fill
            // does not reach outside the control.
            R = TRect(std::max(0, M.Left), std::max(0, M.Top), Width() - std::max(0, M.Right),
                      Height() - std::max(0, M.Bottom));
        }
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Skinned() ? Color() : clWindow);
        C->FillRect(R);
        if (BorderStyle() != bsNone) SkinFramePaint(C);
    } else {
        TBitmap B;
        B.SetPixelFormat(pf24bit);
        B.SetSize(Client.Width(), Client.Height());
        const bool Blend = FTransparent && Parent();
        std::unique_ptr<TBitmap> Under;
        if (Blend) {
            Under = std::make_unique<TBitmap>();
            Under->SetPixelFormat(pf24bit);
            Under->SetSize(Client.Width(), Client.Height());
            GetParentImage(this, Under->Canvas());
        }
        // At 255 only the parent's image shows, so the memo's own background is not built at all.
        // The frame is still drawn on top, unblended.
        if (Blend && FAlphaBlendValue == 255) {
            B.Canvas()->Draw(0, 0, Under.get());
        } else if (Skinned() && FPicture) {
            const TRect NewCl(FClRect.Left, FClRect.Top, FClRect.Right + Width() - FSkinRect.Width(),
                              FClRect.Bottom + Height() - FSkinRect.Height());
            CreateSkinBG(FClRect, NewCl, &B, FPicture, MouseIn() || Focused() ? FActiveSkinRect : FSkinRect,
                         Client.Width(), Client.Height(), FStretchEffect, FStretchType);
        } else {
            B.Canvas()->Brush()->SetColor(Skinned() ? Color() : clWindow);
            B.Canvas()->FillRect(Client);
        }
        if (BorderStyle() != bsNone) SkinFramePaint(B.Canvas());
        // For other values the frame is already in the bitmap and is blended along with the
        // background. The factor falls as the value rises: 0 gives 1.0 and 191 gives about 0.25.
        if (Blend && FAlphaBlendValue != 255) {
            TspEffectBmp Own(B.Handle());
            const TspEffectBmp Behind(Under->Handle());
            Own.Morph(Behind, 1.0 - FAlphaBlendValue / 255.0);
            Own.Draw(B.Canvas()->Handle(), 0, 0);
        }
        C->Draw(0, 0, &B);
    }
    // The window may have changed size since the last paint, so the text rectangle is brought up
    // to date here.
    AdjustTextBorders();
}

void TspSkinMemo::Invalidate() {
    if (!FBitMapBG || !HandleAllocated()) {
        TspSkinMemoBase::Invalidate();
        return;
    }
    // RDW_ERASE makes Windows send WM_ERASEBKGND, which is where the composed background is
    // painted.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
}

// ---- painting --------------------------------------------------------------------------------------

void TspSkinMemo::EraseBackground(TMessage& Message) {
    auto DC = reinterpret_cast<HDC>(Message.WParam);
    TCanvas C;
    C.SetHandle(DC);
    DrawMemoBackGround(&C);
    // The device context belongs to the message's sender, so it is detached before the canvas is
    // destroyed. The result of 1 tells Windows that the background is done.
    C.SetHandle(nullptr);
    Message.Result = 1;
}

// ---- messages --------------------------------------------------------------------------------------

void TspSkinMemo::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCCALCSIZE:
        // The whole window is client area; the frame is painted inside it.
        Message.Result = 0;
        return;
    case WM_NCPAINT:
        if (FBitMapBG) Invalidate();
        return;
    case WM_ERASEBKGND:
        // A plain memo without a single border has no frame to paint, so the default erasing is
        // enough.
        if (!FBitMapBG && BorderStyle() != bsSingle) break;
        EraseBackground(Message);
        return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
        if (!FBitMapBG) break;
        {
            // Transparent text mode and an empty brush keep the edit from filling behind its text,
            // which would cover the composed background.
            auto DC = reinterpret_cast<HDC>(Message.WParam);
            SetBkMode(DC, TRANSPARENT);
            SetTextColor(DC, ColorToRGB(Font()->Color()));
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        return;
    case WM_CHAR:
        // Read-only passes only Ctrl+C.
        if (FReadOnly && static_cast<char>(Message.WParam) != kCtrlC) return;
        break;
    case WM_KEYDOWN:
        // Delete comes as a key press and not as a character, so the WM_CHAR test above does not
        // catch it.
        if (FReadOnly && Message.WParam == VK_DELETE) return;
        break;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        // These can also arrive without a key, for example from the edit's context menu, so they
        // are stopped separately.
        if (FReadOnly) return;
        break;
    case WM_MOVE:
        // What shows through changed.
        TspSkinMemoBase::Dispatch(Message);
        if (FTransparent && Skinned()) Invalidate();
        return;
    default:
        break;
    }
    // The base class handles the message first, so the repaint asked for below already shows the
    // changed text.
    TspSkinMemoBase::Dispatch(Message);
    switch (Message.Msg) {
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case WM_SETTEXT:
        // The text is drawn over the composed background, which must be painted again.
        if (FBitMapBG) Invalidate();
        break;
    default:
        break;
    }
}

// Enters TspSkinMemo in the class registry as the class for the Memo kind.
void InstallSkinMemos() {
    TspSkinnedClasses::Register<TspSkinMemo>(TspSkinnedClass::Memo);
}
