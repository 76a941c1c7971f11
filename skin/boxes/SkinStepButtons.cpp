/*
 * Tracks which of two step buttons is hot, held or repeating, and paints their looks. TestActive
 * turns a pointer position into enter and leave calls, while MouseDown captures a button that
 * MouseUp or Cancel lets go. MouseIn and Down in each TButton are the state shared with the
 * painting side, which reads them through StepLook. The value itself stays with the owner, reached
 * through the FStep and FReleased callbacks.
 */
#include "skin/boxes/SkinStepButtons.h"

#include "skin/controls/SkinBarParts.h"

#include "platform/gdi/Graphics.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"

TspStepButtons::TspStepButtons(TRules Rules, std::function<void(int)> Step, std::function<void(int)> Released,
                               std::function<bool()> Repeats, std::function<void()> Repaint)
    : FRules(Rules), FStep(std::move(Step)), FReleased(std::move(Released)), FRepeats(std::move(Repeats)),
      FRepaint(std::move(Repaint)), FRepeat([this] {
          // FHeld is -1 when no button repeats, so a tick that arrives then makes no step.
          if (FHeld != -1) FStep(FHeld);
      }) {}

void TspStepButtons::TestActive(int X, int Y) {
    // FActive already holds the new button when ButtonLeave and ButtonEnter run. The leave comes
    // first, so a held button pauses its repeat before another one lights up.
    FOldActive = FActive;
    FActive = -1;
    for (int I : {UpButton, DownButton})
        if (spbars::Contains(FButtons[I].R, X, Y)) {
            FActive = I;
            break;
        }
    // A held button keeps the other one cold.
    if (FCaptured != -1 && FActive != FCaptured) FActive = -1;
    if (FActive == FOldActive) return;
    if (FOldActive != -1) ButtonLeave(FOldActive);
    if (FActive != -1) ButtonEnter(FActive);
}

void TspStepButtons::MouseDown(int X, int Y) {
    TestActive(X, Y);
    if (FRules.ClearOtherOnDown) FButtons[FActive == UpButton ? DownButton : UpButton].MouseIn = false;
    if (FActive == -1) return;
    FCaptured = FActive;
    ButtonDown(FActive);
}

void TspStepButtons::MouseUp() {
    // The capture is cleared before ButtonUp, so an owner that asks Captured() from its release
    // callback gets -1.
    const int I = FCaptured;
    if (I == -1) return;
    FCaptured = -1;
    ButtonUp(I);
}

void TspStepButtons::MouseEnter() {
    // Forgetting both indexes makes the next TestActive see a change and call ButtonEnter, even
    // when the pointer returns to the button it left.
    FActive = -1;
    FOldActive = -1;
}

void TspStepButtons::MouseLeave() {
    bool Changed = false;
    for (TButton& B : FButtons)
        if (B.MouseIn) {
            B.MouseIn = false;
            Changed = true;
        }
    if (Changed) FRepaint();
}

// Neither FReleased nor FRepaint is called here. Held collects the capture and both Down flags
// before they are cleared, and MouseIn keeps its value.
bool TspStepButtons::Cancel() {
    FRepeat.Stop();
    bool Held = FCaptured != -1;
    FHeld = -1;
    FCaptured = -1;
    for (TButton& B : FButtons) {
        Held = Held || B.Down;
        B.Down = false;
    }
    return Held;
}

// The press itself makes no step: steps come from the repeat or from the release. When FRepeats()
// is false, FHeld stays -1 and only the release can act.
void TspStepButtons::ButtonDown(int I) {
    FButtons[I].MouseIn = true;
    FButtons[I].Down = true;
    FRepaint();
    if (!FRepeats()) return;
    FHeld = I;
    FRepeat.Start(kStepRepeatMs);
}

void TspStepButtons::ButtonUp(int I) {
    // Whether the pointer is still over the button it pressed.
    const bool Over = FActive == I;
    // The repeat stops before FReleased runs, so no tick can add a step after the release.
    // FReleased comes last and finds the flags already reset.
    FRepeat.Stop();
    FHeld = -1;
    FButtons[I].Down = false;
    if (!Over) FButtons[I].MouseIn = false;
    FRepaint();
    if (Over || FRules.StepOffButton) FReleased(I);
}

void TspStepButtons::ButtonEnter(int I) {
    FButtons[1 - I].MouseIn = false;
    FButtons[I].MouseIn = true;
    FRepaint();
    if (FButtons[I].Down && FRepeats()) FRepeat.Resume(kStepReenterMs);
}

void TspStepButtons::ButtonLeave(int I) {
    FButtons[I].MouseIn = false;
    FRepaint();
    // Pause leaves FHeld set, so ButtonEnter can resume stepping the same button when the pointer
    // comes back.
    if (FButtons[I].Down && FRepeats()) FRepeat.Pause();
}

// ---- painting --------------------------------------------------------------------------------------

void TspStepButtonPictures::Draw(TCanvas* C, TBitmap* Picture, const TspStepButtons& Buttons) const {
    if (!Picture) return;
    for (int I : {TspStepButtons::UpButton, TspStepButtons::DownButton}) {
        const TStepLook Look = StepLook(Buttons[I]);
        if (Look == TStepLook::Normal) continue;
        const bool IsUp = I == TspStepButtons::UpButton;
        const TRect Pic =
            Look == TStepLook::Pressed ? (IsUp ? DownUp : DownDown) : (IsUp ? ActiveUp : ActiveDown);
        // A look without a picture is skipped, which leaves the resting button from the control's
        // picture visible.
        if (!IsNullRect(Pic)) C->CopyRect(Buttons[I].R, Picture->Canvas(), Pic);
    }
}

const TspDataSkinButtonControl* FindButtonData(TspSkinData* Skin, const char* Name, const char* Fallback) {
    if (!Skin || Skin->Empty) return nullptr;
    for (const char* N : {Name, Fallback}) {
        if (!N) continue;
        const int I = Skin->GetControlIndex(N);
        if (I == -1) continue;
        // An entry of another description type fails the cast, and the search goes on to Fallback.
        if (auto* D =
                dynamic_cast<const TspDataSkinButtonControl*>(Skin->CtrlList[static_cast<size_t>(I)].get()))
            return D;
    }
    return nullptr;
}

bool DrawResizeButton(TCanvas* C, TspSkinData* Skin, const TspDataSkinButtonControl* D, const TRect& R,
                      TStepLook Look, int Arrow) {
    if (!D || !Skin) return false;
    const int W = R.Width(), H = R.Height();
    // An empty rectangle counts as drawn, so the caller has no reason to fall back to another
    // face.
    if (W <= 0 || H <= 0) return true;
    TBitmap* Pic = nullptr;
    if (D->PictureIndex >= 0 && D->PictureIndex < static_cast<int>(Skin->ActivePictures.size()))
        Pic = Skin->ActivePictures[static_cast<size_t>(D->PictureIndex)].get();
    const TRect Active = IsNullRect(D->ActiveSkinRect) ? D->SkinRect : D->ActiveSkinRect;
    const TRect Down = IsNullRect(D->DownSkinRect) ? Active : D->DownSkinRect;
    const TRect Src = Look == TStepLook::Pressed ? Down : Look == TStepLook::Hot ? Active : D->SkinRect;
    if (Pic && !IsNullRect(Src)) {
        // The right and bottom anchors move by the size difference while the top left stays. With
        // a SkinRect 20 wide and R 30 wide, DW is 10 and RTPoint.X goes from 15 to 25.
        const int DW = W - D->SkinRect.Width(), DH = H - D->SkinRect.Height();
        const TPoint NewRT{D->RTPoint.X + DW, D->RTPoint.Y};
        const TPoint NewLB{D->LBPoint.X, D->LBPoint.Y + DH};
        const TPoint NewRB{D->RBPoint.X + DW, D->RBPoint.Y + DH};
        const TRect NewCl{D->ClientRect.Left, D->ClientRect.Top, D->ClientRect.Right + DW,
                          D->ClientRect.Bottom + DH};
        TBitmap B;
        B.SetPixelFormat(pf24bit);
        CreateSkinImage(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ClientRect, D->LTPoint, NewRT,
                        NewLB, NewRB, NewCl, &B, Pic, Src, W, H, true, D->LeftStretch, D->TopStretch,
                        D->RightStretch, D->BottomStretch, D->StretchEffect, D->StretchType);
        C->Draw(R.Left, R.Top, &B);
    }
    const TColor Colour = Look == TStepLook::Pressed ? D->DownFontColor
                          : Look == TStepLook::Hot   ? D->ActiveFontColor
                                                     : D->FontColor;
    // A pressed arrow moves a pixel right and down.
    const TRect A = Look == TStepLook::Pressed ? TRect{R.Left + 2, R.Top + 2, R.Right, R.Bottom} : R;
    // For R from 0 to 20 the pressed rectangle runs from 2 to 20, so its middle moves from 10 to
    // 11. The arrow is drawn even when no picture was found.
    DrawArrowImage(C, A, Colour, Arrow);
    return true;
}

void DrawDefaultStepButton(TCanvas* C, const TRect& R, TStepLook Look, int Arrow) {
    spbars::DrawPart(C, R,
                     Look == TStepLook::Pressed ? spbars::TPartLook::Pressed
                     : Look == TStepLook::Hot   ? spbars::TPartLook::Hot
                                                : spbars::TPartLook::Normal);
    DrawArrowImage(C, R, clBlack, Arrow);
}
