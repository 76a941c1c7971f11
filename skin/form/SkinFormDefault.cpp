// The frame a skinnable form wears when it has no usable skin: a 3-pixel raised border, a caption strip
// of alternating lines with the centred caption text, and the standard caption buttons in their own
// plain look.
#include "skin/form/SkinForm.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Text.h"
#include "platform/win/Paint.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinText.h"

using namespace win;

// Lays out and paints a window frame that needs no skin picture. PaintNCDefault makes sure a form
// size and a button list exist, then has CalcDefRects place the buttons and narrow FDefCaptionRect
// to the span they leave free. It composes the strip in a bitmap and copies it to the window
// before drawing the border. GetDefCaptionRect reruns the same layout, so hit testing works with
// the same rectangle.
int TspSkinForm::GetDefCaptionHeight() const {
    return IsToolWindow() ? kDefToolCaptionHeight : kDefCaptionHeight;
}

int TspSkinForm::GetDefButtonSize() const {
    return IsToolWindow() ? kDefToolButtonSize : kDefButtonSize;
}

void TspSkinForm::LoadDefObjects() {
    ClearObjects();
    struct TDefButton {
        const char* Name;
        TStdCommand Command;
    };
    static const TDefButton kButtons[] = {{"closebutton", cmClose},     {"maxbutton", cmMaximize},
                                          {"minbutton", cmMinimize},    {"rollupbutton", cmRollUp},
                                          {"sysmenubutton", cmSysMenu}, {"traybutton", cmMinimizeToTray}};
    for (const auto& D : kButtons) {
        auto B = std::make_unique<TspSkinStdButtonObject>(this, nullptr, D.Command);
        B->IDName = D.Name;
        B->SkinRect = TRect{0, 0, 1, 1};
        // IsLayoutButton accepts only objects with this flag, so without it CalcDefRects would
        // place none of the row's buttons. Their size comes from GetDefButtonSize, not from the
        // one-pixel SkinRect.
        B->SkinRectInAPicture = true;
        ObjectList.push_back(std::move(B));
    }
    CheckObjects();
}

// Hands out the strip from the right edge inwards; hidden buttons leave no gap. On a 200-pixel
// form with a border of 3 and buttons of 14, the close button gets 183 to 197 and the next 169 to
// 183. An empty list leaves the old caption rectangle.
void TspSkinForm::CalcDefRects() {
    if (ObjectList.empty()) return;
    int W = FFormWidth;
    int B = GetDefButtonSize();
    FDefCaptionRect = TRect{kDefBorder, kDefBorder, W - kDefBorder, GetDefCaptionHeight()};
    int X = W - kDefBorder;
    for (TStdCommand C : {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray})
        if (auto* Button = LayoutButton(C)) {
            Button->ObjectRect = TRect{X - B, kDefButtonTop, X, kDefButtonTop + B};
            X -= B;
        }
    FDefCaptionRect.Right = X;
    // The system menu button takes the left end, at the icon's size with FShowIcon, and pushes the
    // caption's left edge past itself.
    for (const auto& O : ObjectList) {
        auto* Button = dynamic_cast<TspSkinStdButtonObject*>(O.get());
        if (!Button || Button->Command != cmSysMenu || !Button->Visible) continue;
        int IW = B, IH = B;
        if (FShowIcon) GetIconSize(IW, IH);
        int L = FDefCaptionRect.Left;
        Button->ObjectRect = TRect{L, kDefButtonTop, L + IW, kDefButtonTop + IH};
        FDefCaptionRect.Left = L + IW;
        break;
    }
}

TRect TspSkinForm::GetDefCaptionRect() {
    CalcDefRects();
    return FDefCaptionRect;
}

void TspSkinForm::PaintNCDefault(HDC GivenDC, bool AUseExternalDC) {
    if (FSkinData && FSkinData->ChangeSkinDataProcess) return;
    if (FFormWidth == 0 || FFormHeight == 0) RecordSize();
    // Has to come before CalcDefRects, which does nothing on an empty list. Loading clears the
    // list, so a skin in use is left alone.
    if (ObjectList.empty() && !FSkinInUse) LoadDefObjects();
    CalcDefRects();
    if (!AUseExternalDC && !FForm->HandleAllocated()) return;
    HWND Wnd = AUseExternalDC ? nullptr : FForm->Handle();
    HDC DC = AUseExternalDC ? GivenDC : GetWindowDC(Wnd);
    if (!DC) return;
    const int W = FFormWidth;
    const int H = FFormHeight;
    const int CH = GetDefCaptionHeight();
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(W - 2 * kDefBorder, CH);
    TCanvas* C = B.Canvas();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(TRect{0, 0, B.Width(), B.Height()});
    const int L = FDefCaptionRect.Left - kDefBorder;
    const int G = B.Width() - FDefCaptionRect.Right;
    if (CH - 4 > 1) {
        for (int Y = 2; Y <= CH - 4; ++Y) {
            C->Pen()->SetColor((Y - 2) % 2 == 0 ? clBtnHighlight : clBtnShadow);
            C->MoveTo(L + 2, Y);
            C->LineTo(B.Width() - G - 6, Y);
        }
    }
    C->Font()->Assign(GetFormActive() ? FDefCaptionFont.get() : FDefInActiveCaptionFont.get());
    if (FSkinData && FSkinData->ResourceStrData())
        C->Font()->SetCharSet(FSkinData->ResourceStrData()->CharSet);
    std::string Text = CaptionText(FForm->Caption());
    if (OnCaptionPaint) {
        OnCaptionPaint(C, TRect{L, 0, B.Width() - G - 3, B.Height()}, GetFormActive());
    } else if (!Text.empty()) {
        CorrectCaptionText(C, Text, B.Width() - L - G);
        C->Brush()->SetStyle(bsClear);
        int TX = L + (B.Width() - L - G) / 2 - (C->TextWidth(Text) + 5) / 2;
        int TY = CH / 2 - C->TextHeight(Text) / 2;
        // DT_CALCRECT grows this empty rectangle to the text's size without drawing. Widened by 2
        // pixels a side and filled, it breaks the lines behind the text.
        TRect TR{TX, TY, TX, TY};
        SPDrawSkinText(C, Text, TR, DT_CALCRECT);
        TR = TRect{TR.Left - 2, TR.Top - 2, TR.Right + 2, TR.Bottom + 2};
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(TR);
        C->Brush()->SetStyle(bsClear);
        SPDrawSkinText(C, Text, TR, FForm->DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    }
    for (auto& O : ObjectList) {
        if (!O->Visible) continue;
        // Object rectangles are in window coordinates, so the shift into the bitmap lasts only for
        // the drawing; hit testing reads ObjectRect too.
        TRect Saved = O->ObjectRect;
        O->ObjectRect = TRect{Saved.Left - kDefBorder, Saved.Top - kDefBorder, Saved.Right - kDefBorder,
                              Saved.Bottom - kDefBorder};
        O->Draw(C, true);
        O->ObjectRect = Saved;
    }
    // The clip that spares the client area must not stay on a caller's DC.
    int SavedDC = SaveDC(DC);
    ExcludeClipRect(DC, kDefBorder, CH + kDefBorder, W - kDefBorder, H - kDefBorder);
    BitBlt(DC, kDefBorder, kDefBorder, B.Width(), B.Height(), C->Handle(), 0, 0, SRCCOPY);
    TCanvas F;
    F.SetHandle(DC);
    TRect R{0, 0, W, H};
    const TColor Frames[3][2] = {
        {cl3DLight, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}, {clBtnFace, clBtnFace}};
    for (const auto& Pair : Frames) {
        F.Pen()->SetColor(Pair[0]);
        F.MoveTo(R.Left, R.Bottom - 1);
        F.LineTo(R.Left, R.Top);
        F.LineTo(R.Right - 1, R.Top);
        F.Pen()->SetColor(Pair[1]);
        F.LineTo(R.Right - 1, R.Bottom - 1);
        F.LineTo(R.Left - 1, R.Bottom - 1);
        R = TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
    }
    // The canvas only borrows the DC and lets go before it is restored and released.
    F.SetHandle(nullptr);
    RestoreDC(DC, SavedDC);
    if (Wnd) ReleaseDC(Wnd, DC);
}

void TspSkinForm::PaintBGDefault(HDC DC) {
    PaintPlainBG(DC, clBtnFace);
}

void TspSkinForm::PaintPlainBG(HDC DC, TColor Color) {
    TCanvas C;
    C.SetHandle(DC);
    C.Brush()->SetColor(Color);
    C.FillRect(FForm->ClientRect());
    DrawLogoBitMap(&C);
    C.SetHandle(nullptr);
}
