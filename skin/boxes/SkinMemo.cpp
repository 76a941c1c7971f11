#include "skin/boxes/SkinMemo.h"

#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinEditMenu.h"
#include "skin/controls/SkinRichEdit.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SkinScreen.h"
#include "skin/model/SpEffectBmp.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeEdit.h"
#include "platform/win/Paint.h"

#include <algorithm>

using namespace win;

namespace {
// The built-in text margins, and the extra left room of a plain background.
constexpr int kPlainLeft = 3, kPlainTop = 2, kPlainRight = 4, kPlainBottom = 2;
constexpr int kPlainExtraLeft = 3;
constexpr char kCtrlC = 3;
} // namespace

TspSkinMemo::TspSkinMemo(TComponent* AOwner)
    : TMemo(AOwner), FDefaultFont(std::make_unique<TFont>()), FBars(this) {
    Font()->SetName("Arial");
    Font()->SetHeight(14);
    Font()->SetColor(clBlack);
    FDefaultFont->Assign(Font());
    SetScrollBars(ssBoth);
    // The memo disables its bars rather than hiding them.
    FBars.KeepVisible = true;
    FBars.OnBarScroll = [this](TScrollBarKind Kind, std::int64_t) { BarScroll(Kind); };
}

TspSkinMemo::~TspSkinMemo() = default;

void TspSkinMemo::SetSkinData(TspSkinData* Value) {
    if (FSkinData) FSkinData->RemoveFreeNotification(this);
    FSkinData = Value;
    if (FSkinData) FSkinData->FreeNotification(this);
    if (FSkinData && !FSkinData->Empty && !ComponentState().Contains(csDesigning)) ChangeSkinData();
}

void TspSkinMemo::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    if (!Skinned()) Font()->Assign(Value);
}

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
    if (FTransparent) Invalidate();
}

void TspSkinMemo::SetVScrollBar(TspSkinScrollBar* Value) {
    if (Value) Value->SetRange(0, 0, 0, 0);
    FBars.SetBar(sbVertical, Value);
    UpDateScrollRange();
}

void TspSkinMemo::SetHScrollBar(TspSkinScrollBar* Value) {
    if (Value) Value->SetRange(0, 0, 0, 0);
    FBars.SetBar(sbHorizontal, Value);
    UpDateScrollRange();
}

void TspSkinMemo::Notification(TComponent* AComponent, TOperation Operation) {
    TMemo::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinData) {
        FSkinData = nullptr;
        FIndex = -1;
    }
    if (Operation == opRemove && AComponent == FSysPopupMenu) FSysPopupMenu = nullptr;
}

void TspSkinMemo::Loaded() {
    TMemo::Loaded();
    UpDateScrollRange();
}

void TspSkinMemo::CreateParams(TCreateParams& Params) {
    TMemo::CreateParams(Params);
    Params.Style = (Params.Style & ~WS_BORDER) | ES_MULTILINE;
    Params.ExStyle &= ~(WS_EX_CLIENTEDGE | WS_EX_TRANSPARENT);
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TspSkinMemo::Change() {
    TMemo::Change();
    UpDateScrollRange();
}

// ---- the look ---------------------------------------------------------------------------------------

void TspSkinMemo::GetSkinData() {
    FIndex = -1;
    FPicture = nullptr;
    if (!FSkinData || FSkinData->Empty) return;
    const int I = FSkinData->GetControlIndex(SkinDataName);
    const auto* D =
        I == -1
            ? nullptr
            : dynamic_cast<const TspDataSkinMemoControl*>(FSkinData->CtrlList[static_cast<size_t>(I)].get());
    if (!D) return;
    FIndex = I;
    if (D->PictureIndex >= 0 && D->PictureIndex < static_cast<int>(FSkinData->ActivePictures.size()))
        FPicture = FSkinData->ActivePictures[static_cast<size_t>(D->PictureIndex)].get();
    FSkinRect = D->SkinRect;
    FActiveSkinRect = IsNullRect(D->ActiveSkinRect) ? D->SkinRect : D->ActiveSkinRect;
    FLTPoint = D->LTPoint;
    FRTPoint = D->RTPoint;
    FLBPoint = D->LBPoint;
    FRBPoint = D->RBPoint;
    FClRect = D->ClientRect;
    FFontName = D->FontName;
    FFontStyle = D->FontStyle;
    FFontHeight = D->FontHeight;
    FFontColor = D->FontColor;
    FActiveFontColor = D->ActiveFontColor;
    FBGColor = D->BGColor;
    FActiveBGColor = D->ActiveBGColor;
    FLeftStretch = D->LeftStretch;
    FTopStretch = D->TopStretch;
    FRightStretch = D->RightStretch;
    FBottomStretch = D->BottomStretch;
    FStretchEffect = D->StretchEffect;
    FStretchType = D->StretchType;
}

void TspSkinMemo::ChangeSkinData() {
    GetSkinData();
    if (!Skinned()) {
        Font()->Assign(FDefaultFont.get());
    } else {
        if (UseSkinFont) {
            Font()->SetName(FFontName);
            Font()->SetStyle(FFontStyle);
            Font()->SetHeight(FFontHeight);
        } else {
            Font()->Assign(FDefaultFont.get());
        }
        SetColor(FBGColor);
    }
    Font()->SetCharSet(FSkinData && FSkinData->ResourceStrData() ? FSkinData->ResourceStrData()->CharSet
                                                                 : FDefaultFont->CharSet());
    UpDateScrollRange();
    if (TspSkinScrollBar* B = VScrollBar()) B->SetAlign(B->Align());
    if (!Enabled())
        Font()->SetColor(clGrayText);
    else if (Skinned() && UseSkinFontColor)
        Font()->SetColor(FFontColor);
    else
        Font()->SetColor(FDefaultFont->Color());
    AdjustTextBorders();
    Invalidate();
}

// The hot look (pointer over it or focused) or the normal one, when a description is in use.
void TspSkinMemo::HotChanged(bool Active) {
    if (Skinned()) {
        if (UseSkinFontColor) Font()->SetColor(Active ? FActiveFontColor : FFontColor);
        if (!FBitMapBG) SetColor(Active ? FActiveBGColor : FBGColor);
    }
    Invalidate();
}

TColor TspSkinMemo::GetDisabledFontColor() const {
    if (!Skinned()) return clGrayText;
    const int I = FSkinData->GetControlIndex(kspEditName);
    const auto* D =
        I == -1
            ? nullptr
            : dynamic_cast<const TspDataSkinEditControl*>(FSkinData->CtrlList[static_cast<size_t>(I)].get());
    return D ? D->DisabledFontColor : clGrayText;
}

TRect TspSkinMemo::FrameMargins() const {
    return TRect(FClRect.Left, FClRect.Top, FSkinRect.Width() - FClRect.Right,
                 FSkinRect.Height() - FClRect.Bottom);
}

void TspSkinMemo::AdjustTextBorders() {
    if (BorderStyle() == bsNone || !HandleAllocated()) return;
    TRect R = GetClientRect();
    if (!Skinned()) {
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
    R.Right = std::max(R.Right, R.Left);
    R.Bottom = std::max(R.Bottom, R.Top);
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
    const int DW = Width() - FSkinRect.Width();
    const int DH = Height() - FSkinRect.Height();
    TBitmap L, T, R, B;
    CreateSkinBorderImages(FLTPoint, FRTPoint, FLBPoint, FRBPoint, FClRect, FLTPoint,
                           Point(FRTPoint.X + DW, FRTPoint.Y), Point(FLBPoint.X, FLBPoint.Y + DH),
                           Point(FRBPoint.X + DW, FRBPoint.Y + DH),
                           TRect(FClRect.Left, FClRect.Top, FClRect.Right + DW, FClRect.Bottom + DH), &L, &T,
                           &R, &B, FPicture, FMouseIn || Focused() ? FActiveSkinRect : FSkinRect, Width(),
                           Height(), FLeftStretch, FTopStretch, FRightStretch, FBottomStretch);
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
        if (Blend && FAlphaBlendValue == 255) {
            B.Canvas()->Draw(0, 0, Under.get());
        } else if (Skinned() && FPicture) {
            const TRect NewCl(FClRect.Left, FClRect.Top, FClRect.Right + Width() - FSkinRect.Width(),
                              FClRect.Bottom + Height() - FSkinRect.Height());
            CreateSkinBG(FClRect, NewCl, &B, FPicture, FMouseIn || Focused() ? FActiveSkinRect : FSkinRect,
                         Client.Width(), Client.Height(), FStretchEffect, FStretchType);
        } else {
            B.Canvas()->Brush()->SetColor(Skinned() ? Color() : clWindow);
            B.Canvas()->FillRect(Client);
        }
        if (BorderStyle() != bsNone) SkinFramePaint(B.Canvas());
        if (Blend && FAlphaBlendValue != 255) {
            TspEffectBmp Own(B.Handle());
            const TspEffectBmp Behind(Under->Handle());
            Own.Morph(Behind, 1.0 - FAlphaBlendValue / 255.0);
            Own.Draw(B.Canvas()->Handle(), 0, 0);
        }
        C->Draw(0, 0, &B);
    }
    AdjustTextBorders();
}

void TspSkinMemo::Invalidate() {
    if (!FBitMapBG || !HandleAllocated()) {
        TMemo::Invalidate();
        return;
    }
    RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
}

// ---- scroll state ----------------------------------------------------------------------------------

void TspSkinMemo::UpDateScrollRange() {
    if (!HandleAllocated() || FBars.ScrollingByBar()) return;
    for (TScrollBarKind Kind : {sbVertical, sbHorizontal}) {
        TspSkinScrollBar* B = FBars.Bar(Kind);
        if (!B) continue;
        if (!Enabled()) {
            B->SetEnabled(false);
            continue;
        }
        SCROLLINFO Si;
        Si.fMask = SIF_ALL;
        GetScrollInfo(Handle(), Kind == sbVertical ? SB_VERT : SB_HORZ, &Si);
        const auto Page = static_cast<int>(Si.nPage);
        const bool Scrolls = Kind == sbVertical ? Page < Si.nMax + 1 : Page < Si.nMax;
        if (Scrolls)
            B->SetRange(0, Si.nMax, Si.nPos, Page);
        else
            B->SetRange(0, 0, 0, 0);
        B->SetEnabled(Scrolls);
        FBars.PushPosition(Kind, B->Position());
    }
}

void TspSkinMemo::BarScroll(TScrollBarKind Kind) {
    TspSkinScrollBar* B = FBars.Bar(Kind);
    if (!B || !HandleAllocated()) return;
    ScrollEditToBar(this, Kind, B->Position());
    Invalidate();
}

// ---- painting --------------------------------------------------------------------------------------

void TspSkinMemo::EraseBackground(TMessage& Message) {
    auto DC = reinterpret_cast<HDC>(Message.WParam);
    TCanvas C;
    C.SetHandle(DC);
    DrawMemoBackGround(&C);
    C.SetHandle(nullptr);
    Message.Result = 1;
}

// A disabled memo draws its lines itself, in the disabled colour: every line that fits the client
// height, from the first visible one.
void TspSkinMemo::PaintDisabled(TMessage& Message) {
    PaintIntoDC(Handle(), Message.WParam, [this](HDC DC) {
        TCanvas C;
        C.SetHandle(DC);
        if (Skinned() && UseSkinFont) {
            C.Font()->SetName(FFontName);
            C.Font()->SetHeight(FFontHeight);
            C.Font()->SetStyle(FFontStyle);
        } else {
            C.Font()->Assign(FDefaultFont.get());
        }
        C.Font()->SetColor(GetDisabledFontColor());
        C.Font()->SetCharSet(FSkinData && FSkinData->ResourceStrData() ? FSkinData->ResourceStrData()->CharSet
                                                                       : FDefaultFont->CharSet());
        C.Brush()->SetStyle(bsClear);
        TCanvas Measure;
        Measure.SetHandle(GetDC(nullptr));
        Measure.Font()->Assign(Font());
        const int LineHeight = Measure.TextHeight("Wq");
        ReleaseDC(nullptr, Measure.Handle());
        Measure.SetHandle(nullptr);
        const int Lines = LineHeight > 0 ? ClientHeight() / LineHeight : 1;
        const auto First = static_cast<int>(SendMessage(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
        TRect R = IsNullRect(FTextRect) ? GetClientRect() : FTextRect;
        for (int I = First; I < First + Lines && I < this->Lines()->Count(); ++I) {
            const std::string& S = this->Lines()->Strings(I);
            int X = R.Left;
            if (Alignment() == taRightJustify)
                X = R.Right - C.TextWidth(S);
            else if (Alignment() == taCenter)
                X = R.Left + (R.Width() - C.TextWidth(S)) / 2;
            C.TextRect(TRect(R.Left, R.Top, R.Right, R.Top + LineHeight), X, R.Top, S);
            R.Top += LineHeight;
        }
        C.SetHandle(nullptr);
    });
    Message.Result = 0;
}

// ---- the context menu ------------------------------------------------------------------------------

void TspSkinMemo::ContextMenu(TMessage& Message) {
    if (PopupMenu) {
        TMemo::Dispatch(Message);
        return;
    }
    delete FSysPopupMenu;
    TspEditMenuState S;
    S.CanUndo = CanUndo();
    DWORD Start = 0, End = 0;
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    S.SelStart = static_cast<int>(Start);
    S.SelEnd = static_cast<int>(End);
    S.TextLength = static_cast<int>(Text().size());
    S.ReadOnly = FReadOnly;
    S.ClipboardHasText = !Clipboard()->AsText().empty();
    FSysPopupMenu =
        CreateEditMenu(this, S,
                       {[this](TObject*) { Undo(); }, [this](TObject*) { CutToClipboard(); },
                        [this](TObject*) { CopyToClipboard(); }, [this](TObject*) { PasteFromClipboard(); },
                        [this](TObject*) { ClearSelection(); }, [this](TObject*) { SelectAll(); }});
    const TPoint P = EditMenuPoint(this, TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
    FSysPopupMenu->Popup2(this, P.X, P.Y);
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
        if (!FBitMapBG && BorderStyle() != bsSingle) break;
        EraseBackground(Message);
        return;
    case WM_PAINT:
        if (!Enabled()) {
            PaintDisabled(Message);
            return;
        }
        break;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
        if (!FBitMapBG) break;
        {
            auto DC = reinterpret_cast<HDC>(Message.WParam);
            SetBkMode(DC, TRANSPARENT);
            SetTextColor(DC, ColorToRGB(Font()->Color()));
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        return;
    case WM_MOUSEWHEEL:
        // One line per notch whatever the delta; towards the user scrolls down.
        SendMessage(Handle(), WM_VSCROLL,
                    GET_WHEEL_DELTA_WPARAM(Message.WParam) <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        if (FBitMapBG) Invalidate();
        Message.Result = 0;
        return;
    case WM_CONTEXTMENU:
        ContextMenu(Message);
        return;
    case WM_AFTERDISPATCH:
        // A command of the menu ran: the menu goes.
        delete FSysPopupMenu;
        FSysPopupMenu = nullptr;
        return;
    case WM_CHAR:
        if (FReadOnly && static_cast<char>(Message.WParam) != kCtrlC) return;
        TMemo::Dispatch(Message);
        UpDateScrollRange();
        if (FBitMapBG) Invalidate();
        return;
    case WM_KEYDOWN:
        if (FReadOnly && Message.WParam == VK_DELETE) return;
        TMemo::Dispatch(Message);
        UpDateScrollRange();
        if (FBitMapBG) Invalidate();
        return;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        if (FReadOnly) return;
        TMemo::Dispatch(Message);
        if (FBitMapBG) Invalidate();
        UpDateScrollRange();
        return;
    case CM_ENABLEDCHANGED:
        // Back to the left edge first: the disabled text is drawn from there.
        if (HandleAllocated()) SendMessage(Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
        TMemo::Dispatch(Message);
        UpDateScrollRange();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TMemo::Dispatch(Message);
        FMouseIn = Message.Msg == CM_MOUSEENTER;
        // Focus keeps the hot look.
        if (!Focused()) HotChanged(FMouseIn);
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TMemo::Dispatch(Message);
        // The pointer over the memo keeps the hot look.
        if (!FMouseIn) HotChanged(Message.Msg == WM_SETFOCUS);
        return;
    case WM_LBUTTONDOWN:
        TMemo::Dispatch(Message);
        FSelecting = true;
        return;
    case WM_MOVE:
        // What shows through changed.
        TMemo::Dispatch(Message);
        if (FTransparent && Skinned()) Invalidate();
        return;
    case WM_MOUSEMOVE:
        TMemo::Dispatch(Message);
        if (FSelecting) {
            UpDateScrollRange();
            if (FBitMapBG) Invalidate();
        }
        return;
    case WM_LBUTTONUP:
        TMemo::Dispatch(Message);
        if (FSelecting) UpDateScrollRange();
        FSelecting = false;
        return;
    default:
        break;
    }
    TMemo::Dispatch(Message);
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_SETTEXT:
        if (Message.Msg == WM_SETTEXT && FBitMapBG) Invalidate();
        UpDateScrollRange();
        break;
    default:
        break;
    }
}

void InstallSkinMemos() {
    TspSkinnedClasses::Register<TspSkinMemo>(TspSkinnedClass::Memo);
}
