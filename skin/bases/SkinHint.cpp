// Skinned hints: the hint window drawn from the skin's hint-window look, and the component that
// installs it as the application's hint window and shows hints of its own.
#include "skin/bases/SkinHint.h"

#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SpEffectBmp.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Styles.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

#include <algorithm>
#include <vector>

using namespace win;

namespace {

// The components that took the application's hints over, in the order they did.
std::vector<TspSkinHint*>& Installed() {
    // Built on first use, so a component created during static initialisation still finds a ready
    // list.
    static std::vector<TspSkinHint*> List;
    return List;
}

// The application's OnShowHint while a component has the hints, known again by its type.
struct TShowHintHandler {
    // Not owned. Uninstall reads it back through std::function::target to learn whose handler the
    // application holds.
    TspSkinHint* Owner;
    void operator()(std::string& S, bool& CanShow, THintInfo& Info) const {
        Owner->SelfOnShowHint(S, CanShow, Info);
    }
};

// Every skinned hint window alive, so that a component or skin going away is forgotten by all.
std::vector<TspSkinHintWindow*>& Windows() {
    static std::vector<TspSkinHintWindow*> List;
    return List;
}

} // namespace

// ---- the hint window ---------------------------------------------------------------------------

TspSkinHintWindow::TspSkinHintWindow(TComponent* AOwner)
    : THintWindow(AOwner), FMeasure(std::make_unique<TBitmap>()), FPlainFont(std::make_unique<TFont>()) {
    // Text is measured on this bitmap's canvas before the window has its size. One pixel is
    // enough, since measuring draws nothing.
    FMeasure->SetSize(1, 1);
    Windows().push_back(this);
}

TspSkinHintWindow::~TspSkinHintWindow() {
    std::erase(Windows(), this);
}

// Matches AComponent by address alone, so it can run while that component is being destroyed. One
// match clears all three pointers: a window that loses only its image list also gives up its skin
// until the next Prepare.
void TspSkinHintWindow::Forget(TComponent* AComponent) {
    for (TspSkinHintWindow* W : Windows()) {
        if (W->HintComponent != AComponent && W->FSD != AComponent && W->FImageList != AComponent) continue;
        // Drawn again later in the plain look, never from what is gone.
        W->HintComponent = nullptr;
        W->FSD = nullptr;
        W->FImageList = nullptr;
        W->FTitleLayout = false;
    }
}

void TspSkinHintWindow::CreateParams(TCreateParams& Params) {
    THintWindow::CreateParams(Params);
    // The frame is part of the painted image, so the system border would add a second one.
    Params.Style &= ~WS_BORDER;
    if (CheckWXP()) Params.WindowClass.style |= CS_DROPSHADOW;
}

void TspSkinHintWindow::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCPAINT:
        // Paint covers the whole window, so there is no separate border to draw.
        return;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased. Paint copies a complete bitmap over it, and
        // erasing first would flicker.
        Message.Result = 1;
        return;
    default:
        THintWindow::Dispatch(Message);
    }
}

TspSkinHint* TspSkinHintWindow::FindHintComponent() {
    if (!Application || !Application->MainForm()) return nullptr;
    TCustomForm* F = Application->MainForm();
    // The first active component in the main form's order wins. One that belongs to another form
    // is not found here, and the hint then takes the plain look.
    for (int I = 0; I < F->ComponentCount(); ++I)
        if (auto* H = dynamic_cast<TspSkinHint*>(F->Components(I)); H && H->Active()) return H;
    return nullptr;
}

namespace {
// A skin is used only when its hint look has a picture that exists.
bool HintLookUsable(const TspSkinData* S) {
    if (!S || S->Empty || !S->HintWindow) return false;
    const int Index = S->HintWindow->WindowPictureIndex;
    return Index >= 0 && Index < static_cast<int>(S->ActivePictures.size()) &&
           S->ActivePictures[static_cast<size_t>(Index)];
}
} // namespace

TBitmap* TspSkinHintWindow::WindowPicture() const {
    // Neither the pointer nor the index is checked here: HintLookUsable must have accepted FSD
    // first.
    int Index = FSD->HintWindow->WindowPictureIndex;
    return FSD->ActivePictures[static_cast<size_t>(Index)].get();
}

void TspSkinHintWindow::Prepare() {
    // Looked up again for each hint, since another component may have become active or its skin
    // may have changed since the last one.
    HintComponent = FindHintComponent();
    FSD = HintComponent && HintLookUsable(HintComponent->SkinData()) ? HintComponent->SkinData() : nullptr;
    ApplyFont(Canvas()->Font());
    // The measuring canvas needs the same font as the painting, or the window would not fit its
    // text.
    ApplyFont(FMeasure->Canvas()->Font());
}

void TspSkinHintWindow::ApplyFont(TFont* F) const {
    TFont* Default = HintComponent ? HintComponent->DefaultFont() : FPlainFont.get();
    // A set FSD implies a set HintComponent: Prepare takes the skin from the component, and Forget
    // clears both together.
    if (FSD && HintComponent->UseSkinFont) {
        const TspDataSkinHintWindow& HW = *FSD->HintWindow;
        F->SetName(HW.FontName);
        F->SetHeight(HW.FontHeight);
        F->SetStyle(HW.FontStyle);
    } else {
        F->Assign(Default);
    }
    // Comes after the font was filled, because Assign brings a character set of its own. The
    // skin's string resources decide it even when the default font is in use.
    TspSkinData* S = HintComponent ? HintComponent->SkinData() : nullptr;
    F->SetCharSet(S && S->ResourceStrData() ? S->ResourceStrData()->CharSet : Default->CharSet());
}

void TspSkinHintWindow::CheckText(const std::string& S) {
    std::string Sep = HintComponent ? HintComponent->LineSeparator : std::string("@");
    std::string Out = S;
    // An empty separator would match at every position and the loop would never end. The search
    // resumes behind the inserted break, so a separator that occurs within kHintLineBreak is not
    // replaced again.
    if (!Sep.empty())
        for (size_t P = Out.find(Sep); P != std::string::npos; P = Out.find(Sep, P + kHintLineBreak.size()))
            Out.replace(P, Sep.size(), kHintLineBreak);
    SetCaption(Out);
}

TSize TspSkinHintWindow::MeasureText(TCanvas* Cnvs, const std::string& S) const {
    RECT R{0, 0, 0, 0};
    // DT_CALCRECT only sizes R. Without a word-break flag the text wraps nowhere but at its own
    // line breaks, so the starting width of 0 does no harm.
    DrawText(CanvasTextDC(Cnvs), S.c_str(), -1, &R, DT_CALCRECT);
    return TSize{R.right - R.left, R.bottom - R.top};
}

void TspSkinHintWindow::FitSkin(int& W, int& H) {
    const TspDataSkinHintWindow& HW = *FSD->HintWindow;
    TBitmap* P = WindowPicture();
    const TRect& CR = HW.ClientRect;
    // W and H come in as the content's size and leave as the window's. With a 100x40 picture, a
    // ClientRect of 10,5,90,35 and content of 50x20, W becomes 70 and H 30. DX is then -30 and DY
    // -10, and HintClientRect becomes 10,5,60,25, which is 50x20 again.
    W += CR.Left + P->Width() - CR.Right;
    H += CR.Top + P->Height() - CR.Bottom;
    int DX = W - P->Width(), DY = H - P->Height();
    // The right corners may not cross the left ones, nor the bottom ones the top ones.
    if (HW.RTPoint.X + DX < HW.LTPoint.X) {
        // With LTPoint.X 20, RTPoint.X 80 and a DX of -70, the right corner would land at 10. W
        // grows by 10, DX becomes -60 and the corner lands at 20. Each correction only enlarges
        // the window, so the following ones cannot undo it.
        W += HW.LTPoint.X - (HW.RTPoint.X + DX);
        DX = W - P->Width();
    }
    if (HW.RBPoint.X + DX < HW.LBPoint.X) {
        W += HW.LBPoint.X - (HW.RBPoint.X + DX);
        DX = W - P->Width();
    }
    if (HW.LBPoint.Y + DY < HW.LTPoint.Y) {
        H += HW.LTPoint.Y - (HW.LBPoint.Y + DY);
        DY = H - P->Height();
    }
    if (HW.RBPoint.Y + DY < HW.RTPoint.Y) {
        H += HW.RTPoint.Y - (HW.RBPoint.Y + DY);
        DY = H - P->Height();
    }
    // The left and top edges keep their place in the picture, while the right and bottom ones move
    // with the size. Painting and the window region both use these results.
    HintClientRect = TRect{CR.Left, CR.Top, CR.Right + DX, CR.Bottom + DY};
    CornerLT = HW.LTPoint;
    CornerRT = TPoint{HW.RTPoint.X + DX, HW.RTPoint.Y};
    CornerLB = TPoint{HW.LBPoint.X, HW.LBPoint.Y + DY};
    CornerRB = TPoint{HW.RBPoint.X + DX, HW.RBPoint.Y + DY};
}

// The sums here must agree with where Paint puts the text: the plain look draws at
// kHintDefaultMargin, the skinned one centres in HintClientRect.
TSize TspSkinHintWindow::CalcHintSize(TCanvas* Cnvs, const std::string& S) {
    TSize T = MeasureText(Cnvs, S);
    int W = T.cx, H = T.cy;
    if (!FSD) return TSize{W + 2 * kHintDefaultMargin, H + 2 * kHintDefaultMargin};
    W += kHintSkinTextGap;
    FitSkin(W, H);
    return TSize{W, H};
}

TSize TspSkinHintWindow::CalcHintSizeEx(TCanvas* Cnvs, const std::string& S, const std::string& ATitle,
                                        int AImageIndex, TCustomImageList* AImageList) {
    TSize T = MeasureText(Cnvs, S);
    int W = T.cx, H = T.cy;
    int TH = 0;
    if (!ATitle.empty()) {
        TFontStyles Old = Cnvs->Font()->Style();
        // Measured in bold because PaintEx draws the title so, and bold text is usually wider.
        Cnvs->Font()->SetStyle(Old + TFontStyles{fsBold});
        TSize TS = MeasureText(Cnvs, ATitle);
        Cnvs->Font()->SetStyle(Old);
        // TH stays 0 without a title, so the image height below then counts alone.
        TH = TS.cy;
        H += TH + kHintImageGap;
        W = std::max(W, TS.cx);
    }
    if (AImageList && AImageIndex >= 0 && AImageIndex < AImageList->Count()) {
        W += AImageList->Width() + kHintImageGap;
        // The image stands under the title and beside the text, so the taller of the two columns
        // decides. With a title of 15, text of 20 and an image of 32, the choice is between 35 +
        // kHintImageGap and 47 + kHintTitleGap.
        H = std::max(H, AImageList->Height() + TH + kHintTitleGap);
    }
    if (!FSD) return TSize{W + 2 * kHintDefaultMargin, H + 2 * kHintDefaultMargin};
    W += kHintImageGap;
    FitSkin(W, H);
    return TSize{W, H};
}

void TspSkinHintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
    // Cleared first, or a plain hint after a titled one would still be painted by PaintEx.
    FTitleLayout = false;
    TspSkinHint* C = FindHintComponent();
    // The arguments carry only the text, so a title or image comes from the active component.
    // Either of them is enough to choose the title layout.
    if (C && (!C->PendingTitle().empty() || C->PendingImageList())) {
        ActivateHintEx(Rect, C->PendingTitle(), AHint, C->PendingImageIndex(), C->PendingImageList());
        return;
    }
    Prepare();
    CheckText(AHint);
    // Measures the caption rather than AHint, since CheckText has put the line breaks into the
    // caption.
    TSize S = CalcHintSize(FMeasure->Canvas(), Caption());
    // Only the top left corner of Rect counts; its right and bottom are replaced by the measured
    // size.
    Place(TRect{Rect.Left, Rect.Top, Rect.Left + S.cx, Rect.Top + S.cy}, S.cx, S.cy);
}

void TspSkinHintWindow::ActivateHintEx(TRect Rect, const std::string& ATitle, const std::string& AHint,
                                       int AImageIndex, TCustomImageList* AImageList) {
    // The layout is stored because painting happens later, on messages that carry none of these
    // arguments. FImageList is not owned and stays set until Forget clears it or another titled
    // hint replaces it.
    FTitleLayout = true;
    FTitle = ATitle;
    FImageIndex = AImageIndex;
    FImageList = AImageList;
    Prepare();
    CheckText(AHint);
    TSize S = CalcHintSizeEx(FMeasure->Canvas(), Caption(), ATitle, AImageIndex, AImageList);
    Place(TRect{Rect.Left, Rect.Top, Rect.Left + S.cx, Rect.Top + S.cy}, S.cx, S.cy);
}

void TspSkinHintWindow::ActivateHintFromRect(TRect R, const std::string& AHint, bool AUp) {
    FTitleLayout = false;
    TspSkinHint* C = FindHintComponent();
    if (C && (!C->PendingTitle().empty() || C->PendingImageList())) {
        ActivateHintEx(R, C->PendingTitle(), AHint, C->PendingImageIndex(), C->PendingImageList());
        return;
    }
    Prepare();
    CheckText(AHint);
    TSize S = CalcHintSize(FMeasure->Canvas(), Caption());
    // Centres the hint on R. For an R from 100 to 140 and a hint 60 wide, Left is 20 + 100 - 30 =
    // 90, so the hint spans 90 to 150 around the same middle, 120.
    int Left = R.Width() / 2 + R.Left - S.cx / 2;
    int Top = AUp ? R.Top - S.cy : R.Bottom;
    Place(TRect{Left, Top, Left + S.cx, Top + S.cy}, S.cx, S.cy);
}

void TspSkinHintWindow::Place(TRect R, int W, int H) {
    // Kept inside the work area of the active form's monitor, else the main form's, else the screen.
    TRect Area{0, 0, Screen->Width(), Screen->Height()};
    TCustomForm* Active = Screen->ActiveForm();
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    if (Active && Active->HandleAllocated())
        Area = GetMonitorWorkArea(Active->WindowHandle(), true);
    else if (Main && Main->Visible() && Main->HandleAllocated())
        Area = GetMonitorWorkArea(Main->WindowHandle(), true);
    const int DX = W + kHintEdgeGap, DY = H + kHintEdgeGap;
    // A hint that would pass the edge flips to the other side of its point instead of sliding
    // along. With W 100, Left 950 and an area ending at 1000, it moves to 850 - kHintEdgeGap.
    if (R.Right > Area.Right) R = TRect{R.Left - DX, R.Top, R.Right - DX, R.Bottom};
    if (R.Bottom > Area.Bottom) R = TRect{R.Left, R.Top - DY, R.Right, R.Bottom - DY};
    SetBoundsRect(R);

    TspSkinHint* C = HintComponent;
    // Handle() creates the window when there is none yet; the style and alpha calls below need it.
    const HWND Wnd = Handle();
    const bool Support = C && C->AlphaBlendSupport();
    const bool Alpha = C && C->AlphaBlend;
    const bool Animate = Support && Alpha && C->AlphaBlendAnimation;
    // LastAlphaBlend remembers whether this window was made layered, so the style is touched only
    // when the setting differs from it.
    if (C && Alpha != LastAlphaBlend && Support) {
        LONG_PTR Ex = GetWindowLong(Wnd, GWL_EXSTYLE);
        if (LastAlphaBlend) {
            SetWindowLong(Wnd, GWL_EXSTYLE, Ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
        } else {
            SetWindowLong(Wnd, GWL_EXSTYLE, Ex | WS_EX_LAYERED);
            // A layered window stays invisible until its attributes are set, so without a fade the
            // final value is given right away.
            if (!C->AlphaBlendAnimation) SetLayeredWindowAttributes(Wnd, 0, C->AlphaBlendValue, LWA_ALPHA);
        }
        LastAlphaBlend = Alpha;
    }
    // A reused window still has the opacity of its last hint. Starting from 0 before it is shown
    // keeps it from flashing up at full strength.
    if (Animate) SetLayeredWindowAttributes(Wnd, 0, 0, LWA_ALPHA);
    if (C && C->AlphaBlendValue != LastAlphaBlendValue && Support && Alpha) {
        if (!C->AlphaBlendAnimation) SetLayeredWindowAttributes(Wnd, 0, C->AlphaBlendValue, LWA_ALPHA);
        LastAlphaBlendValue = C->AlphaBlendValue;
    }
    if (Alpha && !Support) {
        // Without layered windows FinishPaint blends the hint with this copy of the screen. It
        // must be taken before the window appears, or it would contain the hint itself.
        if (!ScreenImage) ScreenImage = std::make_unique<TBitmap>();
        ScreenImage->SetPixelFormat(pf24bit);
        ScreenImage->SetSize(W, H);
        GetScreenImage(R.Left, R.Top, ScreenImage.get());
    }

    SetHintWindowRegion();
    // Shows the hint above the other windows without taking the focus. SWP_NOSIZE makes the two
    // zero sizes ignored.
    SetWindowPos(Wnd, HWND_TOPMOST, R.Left, R.Top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetVisible(true);
    Invalidate();
    // Paints now rather than at the next message, because the fade below handles no messages while
    // it runs.
    Update();

    if (Animate) {
        int Value = 0;
        DWORD Last = GetTickCount();
        // Blocks the caller until the fade is done. The unsigned tick difference stays right when
        // the counter wraps, and std::min makes the last step end exactly on AlphaBlendValue: from
        // 195 towards 200, a step of 10 gives 200. A value of 0 skips the loop.
        while (Value < C->AlphaBlendValue) {
            if (GetTickCount() - Last <= kHintFadeDelay) continue;
            Last = GetTickCount();
            Value = std::min(Value + kHintFadeStep, static_cast<int>(C->AlphaBlendValue));
            Invalidate();
            Update();
            SetLayeredWindowAttributes(Wnd, 0, static_cast<BYTE>(Value), LWA_ALPHA);
        }
    }
}

void TspSkinHintWindow::SetHintWindowRegion() {
    HRGN Rgn = nullptr;
    if (FSD) {
        const TspDataSkinHintWindow& HW = *FSD->HintWindow;
        // A mask index naming no picture means no mask.
        const int Mask = HW.MaskPictureIndex;
        if (Mask >= 0 && Mask < static_cast<int>(FSD->ActivePictures.size()))
            CreateSkinRegion(Rgn, HW.LTPoint, HW.RTPoint, HW.LBPoint, HW.RBPoint, HW.ClientRect, CornerLT,
                             CornerRT, CornerLB, CornerRB, HintClientRect,
                             FSD->ActivePictures[static_cast<size_t>(Mask)].get(), Width(), Height());
    }
    // The system owns the region after this call, so it is not deleted here. A null region removes
    // the shape an earlier hint left on the window.
    SetWindowRgn(Handle(), Rgn, FALSE);
}

void TspSkinHintWindow::PaintBackground(TBitmap* B) {
    // A hint still up when its skin is cleared or reloaded with fewer pictures goes plain.
    if (!HintLookUsable(FSD)) FSD = nullptr;
    B->SetPixelFormat(pf24bit);
    B->SetSize(Width(), Height());
    TCanvas* C = B->Canvas();
    if (FSD) {
        const TspDataSkinHintWindow& HW = *FSD->HintWindow;
        TBitmap* P = WindowPicture();
        // Maps the picture's own corners to those FitSkin placed, so the frame follows the size
        // computed for this hint.
        CreateSkinImageBS(HW.LTPoint, HW.RTPoint, HW.LBPoint, HW.RBPoint, HW.ClientRect, CornerLT, CornerRT,
                          CornerLB, CornerRB, HintClientRect, B, P, TRect{0, 0, P->Width(), P->Height()},
                          Width(), Height(), true, HW.LeftStretch, HW.TopStretch, HW.RightStretch,
                          HW.BottomStretch, HW.StretchEffect, HW.StretchType);
    } else {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clInfoBk);
        C->FillRect(TRect{0, 0, Width(), Height()});
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect(TRect{0, 0, Width(), Height()});
    }
    // The bitmap is new for each paint and has none of the fonts Prepare set. This also comes
    // after the skin may have been dropped above, so font, colour and background match.
    ApplyFont(C->Font());
    C->Font()->SetColor(FSD ? FSD->HintWindow->FontColor : clInfoText);
    // A clear brush lets the text be drawn without a filled box behind it.
    C->Brush()->SetStyle(bsClear);
}

void TspSkinHintWindow::FinishPaint(TBitmap* B) {
    TspSkinHint* C = HintComponent;
    // The sizes are compared because the copy was taken for one placement and fits only an image
    // of the same size.
    if (C && C->AlphaBlend && !C->AlphaBlendSupport() && ScreenImage && ScreenImage->Width() == B->Width() &&
        ScreenImage->Height() == B->Height()) {
        TspEffectBmp Own(B->Handle());
        TspEffectBmp Behind(ScreenImage->Handle());
        // AlphaBlendValue is an opacity, so the screen's share is the rest: 255 gives 0.0 and 51
        // gives 0.8.
        Own.Morph(Behind, 1.0 - C->AlphaBlendValue / 255.0);
        Own.Draw(B->Canvas()->Handle(), 0, 0);
    }
    // The finished image reaches the window in a single copy, so no half-drawn state shows.
    Canvas()->Draw(0, 0, B);
}

void TspSkinHintWindow::Paint() {
    if (Width() == 0 || Height() == 0) return;
    if (FTitleLayout) {
        PaintEx();
        return;
    }
    TBitmap B;
    PaintBackground(&B);
    TCanvas* C = B.Canvas();
    const std::string Text = Caption();
    if (FSD) {
        TSize T = MeasureText(C, Text);
        RECT R;
        // With HintClientRect from 10 to 60 and text 30 wide, left is 25 + 10 - 15 = 20, which
        // leaves 10 on each side.
        R.left = HintClientRect.Width() / 2 + HintClientRect.Left - T.cx / 2;
        R.top = HintClientRect.Height() / 2 + HintClientRect.Top - T.cy / 2;
        R.right = R.left + T.cx;
        R.bottom = R.top + T.cy;
        DrawText(CanvasTextDC(C), Text.c_str(), -1, &R, 0);
    } else {
        RECT R{kHintDefaultMargin, kHintDefaultMargin, Width() - kHintDefaultMargin,
               Height() - kHintDefaultMargin};
        DrawText(CanvasTextDC(C), Text.c_str(), -1, &R, 0);
    }
    FinishPaint(&B);
}

void TspSkinHintWindow::PaintEx() {
    TBitmap B;
    PaintBackground(&B);
    TCanvas* C = B.Canvas();
    const std::string Text = Caption();
    // The same test as in CalcHintSizeEx, so the image is drawn only where room was reserved. It
    // is repeated because the list may have changed since.
    const bool HasImage = FImageList && FImageIndex >= 0 && FImageIndex < FImageList->Count();
    // Draws the title and returns the height it takes with its gap, or 0 without a title. The
    // callers read 0 as "no title" and then centre the image instead of placing it below.
    auto DrawTitle = [&](int X, int Y) {
        if (FTitle.empty()) return 0;
        TFontStyles Old = C->Font()->Style();
        C->Font()->SetStyle(Old + TFontStyles{fsBold});
        TSize T = MeasureText(C, FTitle);
        RECT R{X, Y, X + T.cx, Y + T.cy};
        DrawText(CanvasTextDC(C), FTitle.c_str(), -1, &R, 0);
        C->Font()->SetStyle(Old);
        return T.cy + kHintTitleGap;
    };
    if (FSD) {
        const TRect& CR = HintClientRect;
        const int K = CR.Left + kHintTitleGap;
        const int A = DrawTitle(K, CR.Top);
        int TextLeft = K;
        if (HasImage) {
            // Without a title, a client area from 5 to 45 and an image 16 high give 20 + 5 - 8 =
            // 17.
            int Y = A != 0 ? CR.Top + A : CR.Height() / 2 + CR.Top - FImageList->Height() / 2;
            FImageList->Draw(C, K, Y, FImageIndex, true);
            TextLeft = K + FImageList->Width() + kHintTitleGap;
        }
        TSize T = MeasureText(C, Text);
        int Top = A != 0 ? CR.Top + A : CR.Height() / 2 + CR.Top - T.cy / 2;
        RECT R{TextLeft, Top, TextLeft + T.cx, Top + T.cy};
        DrawText(CanvasTextDC(C), Text.c_str(), -1, &R, 0);
    } else {
        RECT R3{kHintDefaultMargin, kHintDefaultMargin, Width() - kHintDefaultMargin,
                Height() - kHintDefaultMargin};
        const int A = DrawTitle(R3.left, R3.top);
        if (HasImage) {
            int H3 = R3.bottom - R3.top;
            int Y = A != 0 ? A : H3 / 2 + R3.top - FImageList->Height() / 2;
            FImageList->Draw(C, R3.left, Y, FImageIndex, true);
        }
        // Moves the text below the title; A is 0 when there is none.
        R3.top += A;
        if (HasImage) R3.left = FImageList->Width() + kHintPlainTextIndent;
        DrawText(CanvasTextDC(C), Text.c_str(), -1, &R3, 0);
    }
    FinishPaint(&B);
}

// ---- the component -----------------------------------------------------------------------------

std::function<bool()>& TspSkinHint::LayeredWindowsQuery() {
    // Returned by reference, so the test can be replaced. The constructor and SetAlphaBlendSupport
    // call whatever it holds at that moment.
    static std::function<bool()> Query = [] { return CheckW2KWXP() && LayeredWindowsAvailable(); };
    return Query;
}

TspSkinHint::TspSkinHint(TComponent* AOwner) : TComponent(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    // The window and the timer have this component as owner, which frees them, so the destructor
    // does not delete them.
    FSkinHintWindow = new TspSkinHintWindow(this);
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer([this](TObject*) { TimerStep(); });
    FAlphaBlendSupport = LayeredWindowsQuery()();
    // In the designer the application's own hints are left as they are.
    if (!Designing()) Install();
}

TspSkinHint::~TspSkinHint() {
    // The application's hint window may also point here, and it is not owned by this component, so
    // all the windows are told.
    TspSkinHintWindow::Forget(this);
    Uninstall();
    if (FTimer) FTimer->SetEnabled(false);
}

void TspSkinHint::Install() {
    if (!Application) return;
    // Both previous values are saved before they are replaced; Uninstall puts them back or hands
    // them on.
    FPrevClass = HintWindowClass;
    FPrevOnShowHint = Application->OnShowHint;
    HintWindowClass = HintWindowClassOf<TspSkinHintWindow>();
    // Switching hints off and on makes the application's hint window again, of the new class.
    Application->SetShowHint(!Application->ShowHint());
    Application->SetShowHint(!Application->ShowHint());
    // A named type rather than a lambda, so that Uninstall can recognise the handler and its
    // owner.
    Application->OnShowHint = TShowHintHandler{this};
    Application->HintShortPause = kHintShortPause;
    Installed().push_back(this);
    FInstalled = true;
}

void TspSkinHint::Uninstall() {
    // What this component replaced goes back, so that no hint reaches it once it is gone: to the
    // application when it was the last to take the hints over, else to the one that came after it.
    if (!FInstalled) return;
    // Cleared at once, so a second call does nothing.
    FInstalled = false;
    auto& List = Installed();
    auto It = std::find(List.begin(), List.end(), this);
    if (It == List.end()) return;
    // The application's handler is this component's when it was installed or activated last.
    const auto* Handler = Application ? Application->OnShowHint.target<TShowHintHandler>() : nullptr;
    // False when someone else has set OnShowHint since; that handler is then left in place.
    const bool Ours = Handler && Handler->Owner == this;
    if (It + 1 != List.end()) {
        // Unlinks this component from the chain. If A and then B were installed, B's saved values
        // are A's. When A goes, B inherits what A had saved, so B later restores the original
        // class and handler and not those of the dead A.
        TspSkinHint* Next = *(It + 1);
        Next->FPrevClass = FPrevClass;
        Next->FPrevOnShowHint = FPrevOnShowHint;
        List.erase(It);
        if (Ours) Application->OnShowHint = TShowHintHandler{Next};
        return;
    }
    List.erase(It);
    HintWindowClass = FPrevClass;
    if (Application) {
        if (Ours) Application->OnShowHint = FPrevOnShowHint;
        // Switching hints off and on makes the application's window again, now of the restored
        // class. It is done only when hints were on, so the setting ends as it was.
        if (Application->ShowHint()) {
            Application->SetShowHint(false);
            Application->SetShowHint(true);
        }
    }
}

void TspSkinHint::SetActive(bool Value) {
    // Switching off only clears the flag: FindHintComponent passes this component over, while the
    // application's handler stays as it is.
    FActive = Value;
    if (!Value) return;
    if (Application && Application->MainForm()) {
        TCustomForm* F = Application->MainForm();
        // Leaves a single active component on the main form, since FindHintComponent takes the
        // first one it meets. The flag is set directly, as SetActive(false) would do no more.
        for (int I = 0; I < F->ComponentCount(); ++I)
            if (auto* H = dynamic_cast<TspSkinHint*>(F->Components(I)); H && H != this && H->Active())
                H->FActive = false;
    }
    // The component activated last receives the hints, whatever its place in the installation
    // order.
    if (!Designing() && FInstalled && Application) Application->OnShowHint = TShowHintHandler{this};
}

void TspSkinHint::Watch(TComponent* AComponent) {
    if (AComponent) AComponent->FreeNotification(this);
}

void TspSkinHint::SetSkinData(TspSkinData* Value) {
    FSkinData = Value;
    Watch(Value);
}

void TspSkinHint::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
}

void TspSkinHint::SetAlphaBlendSupport(bool Value) {
    // A design-time choice is kept as given; at run time it holds only where the query allows it.
    FAlphaBlendSupport = Value && (Designing() || LayeredWindowsQuery()());
}

void TspSkinHint::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSkinData) FSkinData = nullptr;
    if (AComponent == FImageList) FImageList = nullptr;
    // A hint window keeps its own pointers to the skin and the image list, so clearing the fields
    // above is not enough.
    TspSkinHintWindow::Forget(AComponent);
}

void TspSkinHint::SelfOnShowHint(std::string& HintStr, bool& CanShow, THintInfo& HintInfo) {
    // Emptied for each hint, or a control without a title would show that of the control before
    // it.
    FTitle.clear();
    FImageIndex = 0;
    FImageList = nullptr;
    // The windowed and the graphic bases are separate template instances, so each needs its own
    // cast. A null HintControl fails both and leaves the title and image empty.
    if (auto* W = dynamic_cast<TspSkinControlBase<TCustomControl>*>(HintInfo.HintControl)) {
        FTitle = W->HintTitle;
        FImageIndex = W->HintImageIndex;
        FImageList = W->HintImageList();
        Watch(FImageList);
    } else if (auto* G = dynamic_cast<TspSkinControlBase<TGraphicControl>*>(HintInfo.HintControl)) {
        FTitle = G->HintTitle;
        FImageIndex = G->HintImageIndex;
        FImageList = G->HintImageList();
        Watch(FImageList);
    }
    // Runs last, so the user's handler has the final word on the text and on whether the hint
    // shows.
    if (OnShowHint) OnShowHint(HintStr, CanShow, HintInfo);
}

void TspSkinHint::Schedule(TStep Step, unsigned Interval) {
    // Stopping first drops any step still waiting and makes the new interval count from now. One
    // timer serves both the delay and the hiding, so a new request also cancels the hiding of the
    // previous hint.
    FTimer->SetEnabled(false);
    FStep = Step;
    FTimer->SetInterval(Interval);
    FTimer->SetEnabled(true);
}

void TspSkinHint::ActivateHint2(const std::string& AHint) {
    FText = AHint;
    FTitle.clear();
    FImageList = nullptr;
    FImageIndex = 0;
    Schedule(TStep::Mouse, static_cast<unsigned>(Application ? Application->HintPause : 0));
}

void TspSkinHint::ActivateHintEx2(const std::string& ATitle, const std::string& AHint, int AImageIndex,
                                  TCustomImageList* AImageList) {
    FText = AHint;
    FTitle = ATitle;
    FImageList = AImageList;
    FImageIndex = AImageIndex;
    // The list may be freed during the pause; Notification then clears FImageList before the timer
    // uses it.
    Watch(AImageList);
    Schedule(TStep::Title, static_cast<unsigned>(Application ? Application->HintPause : 0));
}

void TspSkinHint::ActivateHint3(TRect R, const std::string& AHint, bool AUp) {
    FRect = R;
    FUp = AUp;
    FText = AHint;
    FTitle.clear();
    FImageList = nullptr;
    FImageIndex = 0;
    Schedule(TStep::Rect, static_cast<unsigned>(Application ? Application->HintPause : 0));
}

void TspSkinHint::TimerStep() {
    // The timer object stays with the component: it is switched, never freed from its own tick.
    FTimer->SetEnabled(false);
    if (FStep == TStep::Hide) {
        HideHint();
        return;
    }
    POINT P{0, 0};
    GetCursorPos(&P);
    // The cursor position is its hotspot, so the margin brings the hint just below the visible
    // part of the cursor.
    const int Y = P.y + GetCursorHeightMargin();
    switch (FStep) {
    case TStep::Mouse:
        FSkinHintWindow->ActivateHint(TRect{P.x, Y, P.x, Y}, FText);
        break;
    case TStep::Title:
        FSkinHintWindow->ActivateHintEx(TRect{P.x, Y, P.x, Y}, FTitle, FText, FImageIndex, FImageList);
        break;
    // Only TStep::Rect gets here, as Hide returned above. The cursor position is not used for it.
    default:
        FSkinHintWindow->ActivateHintFromRect(FRect, FText, FUp);
        break;
    }
    FSkinHintWindow->SetVisible(true);
    // The same timer now counts the time the hint stays up.
    Schedule(TStep::Hide, static_cast<unsigned>(Application ? Application->HintHidePause : 0));
}

void TspSkinHint::ActivateHint(TPoint P, const std::string& AHint) {
    // Shows the hint at once and starts no timer, so it stays until HideHint is called or a step
    // scheduled earlier runs.
    FTitle.clear();
    FImageList = nullptr;
    FImageIndex = 0;
    FSkinHintWindow->ActivateHint(TRect{P.X, P.Y, P.X, P.Y}, AHint);
    FSkinHintWindow->SetVisible(true);
}

void TspSkinHint::ActivateHintEx(TPoint P, const std::string& ATitle, const std::string& AHint,
                                 int AImageIndex, TCustomImageList* AImageList) {
    Watch(AImageList); // the window forgets the list when it goes
    FSkinHintWindow->ActivateHintEx(TRect{P.X, P.Y, P.X, P.Y}, ATitle, AHint, AImageIndex, AImageList);
    FSkinHintWindow->SetVisible(true);
}

void TspSkinHint::HideHint() {
    // Stopped even when nothing is visible, which also cancels a hint still waiting for its pause.
    FTimer->SetEnabled(false);
    if (!IsVisible()) return;
    FSkinHintWindow->SetVisible(false);
    SetWindowPos(FSkinHintWindow->Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    FTitle.clear();
    FImageList = nullptr;
    FImageIndex = 0;
}

bool TspSkinHint::IsVisible() {
    // The handle is tested first, so that asking does not create the window.
    return FSkinHintWindow->HandleAllocated() && IsWindowVisible(FSkinHintWindow->WindowHandle());
}

int TspSkinHint::GetCursorHeightMargin() {
    // The fallback is the full system cursor height, used when the cursor's bitmap cannot be read
    // or shows no visible pixel.
    int Result = GetSystemMetrics(SM_CYCURSOR);
    ICONINFO Info;
    if (!GetIconInfo(GetCursor(), &Info)) return Result;
    BITMAP BM{};
    // A monochrome cursor has one mask of double height, with the AND half above the XOR half; a
    // colour cursor's mask has the AND part alone.
    if (Info.hbmMask && GetObject(ToObject(Info.hbmMask), sizeof BM, &BM) && BM.bmBitsPixel == 1 &&
        BM.bmWidth > 0) {
        const int L = BM.bmWidthBytes;
        const int W = BM.bmWidth;
        std::vector<std::uint8_t> Bits(static_cast<size_t>(L) * static_cast<size_t>(BM.bmHeight));
        GetBitmapBits(Info.hbmMask, static_cast<LONG>(Bits.size()), Bits.data());
        // The lowest row with a visible pixel: the AND mask's rows first (a byte below 255 shows
        // something), then the XOR half of a monochrome cursor (a byte above 0).
        const int Rows = std::min(W, BM.bmHeight);
        // Found is a byte offset and L the bytes in a row. For a cursor 32 wide with L 4, the scan
        // runs from byte 127 down; a hit at 75 is row 75 / 4 = 18.
        int Found = -1;
        for (int I = Rows * L - 1; I >= 0 && Found < 0; --I)
            if (Bits[static_cast<size_t>(I)] != 255) Found = I;
        // Only a mask of double height has the second half. There the scan runs from byte 255 down
        // to 128, and a hit at 200 becomes 200 - 128 = 72, again row 18.
        if (Found < 0 && BM.bmHeight >= 2 * W)
            for (int I = 2 * W * L - 1; I >= W * L && Found < 0; --I)
                if (Bits[static_cast<size_t>(I)] != 0) Found = I - W * L;
        // Counted from the hotspot: row 18 with a hotspot at 5 gives 13.
        if (Found >= 0) Result = Found / L - static_cast<int>(Info.yHotspot);
    }
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete, or each hint
    // would leak them.
    if (Info.hbmMask) DeleteObject(ToObject(Info.hbmMask));
    if (Info.hbmColor) DeleteObject(ToObject(Info.hbmColor));
    return Result;
}
