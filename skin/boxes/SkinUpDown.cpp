/*
 * Steps an integer with two buttons whose mouse handling lives in FButtons. The mouse methods
 * forward to FButtons, which calls back into the lambdas given in the constructor; those go
 * through SetPosition, which checks the range and fires OnChange. CalcRects supplies the
 * rectangles used both for hit testing and for painting, taken from the skin's pictures or from
 * halves of the control. It has to run again whenever size, orientation or skin changes.
 */
#include "skin/boxes/SkinUpDown.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinListData.h"

namespace {

constexpr int kDefaultWidth = 25;
constexpr int kDefaultHeight = 50;

} // namespace

TspSkinUpDown::TspSkinUpDown(TComponent* AOwner)
    : TspSkinCustomControl(AOwner),
      FButtons(
          TspStepButtons::TRules{true, true},
          [this](int I) {
              // This callback only steps, while the next one also fires the button's own click
              // event.
              SetPosition(I == TspStepButtons::UpButton ? FPosition + FIncrement : FPosition - FIncrement);
          },
          [this](int I) {
              if (I == TspStepButtons::UpButton) {
                  // With an Increment of 0 SetPosition is skipped, so OnChange stays silent and
                  // only the click event reaches the owner.
                  if (FIncrement != 0) SetPosition(FPosition + FIncrement);
                  if (OnUpButtonClick) OnUpButtonClick(this);
              } else {
                  if (FIncrement != 0) SetPosition(FPosition - FIncrement);
                  if (OnDownButtonClick) OnDownButtonClick(this);
              }
          },
          [this] { return FIncrement != 0; }, [this] { Repaint(); }) {
    SkinDataName = kspHUpDownName;
    SetWidth(kDefaultWidth);
    SetHeight(kDefaultHeight);
}

TspSkinUpDown::~TspSkinUpDown() {
    // Ends a press still in progress while the object is whole, because the callbacks capture
    // this.
    FButtons.Cancel();
}

void TspSkinUpDown::SetOrientation(TUDOrientation Value) {
    FOrientation = Value;
    // The matching skin name is chosen only in the designer. While loading, the stored name must
    // not be overwritten, and at run time the name stays as the owner set it.
    if (Designing() && !ComponentState().Contains(csLoading))
        SkinDataName = Value == udVertical ? kspVUpDownName : kspHUpDownName;
    CalcRects();
    Repaint();
}

void TspSkinUpDown::SetPosition(int Value) {
    // A step past a bound is dropped, not shortened: at 95 with Increment 10 and Max 100, 105 is
    // refused and Position stays 95.
    if (Value > FMax || Value < FMin) return;
    FPosition = Value;
    if (!Designing() && OnChange) OnChange(this);
}

void TspSkinUpDown::SetMin(int Value) {
    FMin = Value;
    if (FPosition < FMin) FPosition = FMin;
}

void TspSkinUpDown::SetMax(int Value) {
    FMax = Value;
    if (FPosition > FMax) FPosition = FMax;
}

// ---- skin and layout -------------------------------------------------------------------------------

void TspSkinUpDown::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    // Cleared first, so that a skin without an up-down description does not inherit the flag, and
    // with it the old pictures, from the previous skin.
    FDescribed = false;
    if (ControlIndex != -1) {
        // The cast gives null when the entry found is a description of another kind; FDescribed
        // then stays false and the built-in look is painted.
        if (auto* D = dynamic_cast<const TspDataSkinUpDownControl*>(
                SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get())) {
            FDescribed = true;
            FPictures.Take(*D);
            // The picture is never resized: the control takes the size of SkinRect.
            LTPoint = RTPoint = LBPoint = RBPoint = TPoint{0, 0};
            ClRect = TRect{};
            ResizeMode = kspResizeFixed;
        }
    }
    // Comes last because the rectangles depend on FDescribed and FPictures.
    CalcRects();
}

void TspSkinUpDown::CalcRects() {
    const int W = Width(), H = Height();
    if (Described() && UseSkinSize) {
        FButtons[TspStepButtons::UpButton].R = FPictures.Up;
        FButtons[TspStepButtons::DownButton].R = FPictures.Down;
    } else if (FOrientation == udVertical) {
        // Both halves share the edge H / 2, so no gap is left. At a height of 25 the up button
        // gets 12 rows and the down button 13.
        FButtons[TspStepButtons::UpButton].R = TRect{0, 0, W, H / 2};
        FButtons[TspStepButtons::DownButton].R = TRect{0, H / 2, W, H};
    } else {
        // Lying flat, the down button is on the left and the up button on the right, which ArrowOf
        // matches with its left and right arrows.
        FButtons[TspStepButtons::DownButton].R = TRect{0, 0, W / 2, H};
        FButtons[TspStepButtons::UpButton].R = TRect{W / 2, 0, W, H};
    }
}

void TspSkinUpDown::CalcSize(int& AWidth, int& AHeight) {
    // Without the skin's size the requested width and height stay untouched, since the two buttons
    // stretch to fill them.
    if (UseSkinSize) TspSkinCustomControl::CalcSize(AWidth, AHeight);
}

void TspSkinUpDown::SetControlRegion() {
    if (UseSkinSize) TspSkinCustomControl::SetControlRegion();
}

// ---- painting --------------------------------------------------------------------------------------

int TspSkinUpDown::ArrowOf(int Button) const {
    if (FOrientation == udVertical) return Button == TspStepButtons::UpButton ? kArrowUp : kArrowDown;
    return Button == TspStepButtons::UpButton ? kArrowRight : kArrowLeft;
}

void TspSkinUpDown::CreateControlDefaultImage(TBitmap* B) {
    // Worked out again at each painting, because UseSkinSize is a plain field and changing it
    // notifies nothing.
    CalcRects();
    for (int I : {TspStepButtons::UpButton, TspStepButtons::DownButton})
        DrawDefaultStepButton(B->Canvas(), FButtons[I].R, StepLook(FButtons[I]), ArrowOf(I));
}

void TspSkinUpDown::CreateControlSkinImage(TBitmap* B) {
    if (!FDescribed) {
        // A description of another kind: the built-in look.
        CreateControlDefaultImage(B);
        return;
    }
    CalcRects();
    TCanvas* C = B->Canvas();
    if (!UseSkinSize) {
        // The stretched buttons borrow the skin's general button description, as the up-down's own
        // pictures have a fixed size.
        const TspDataSkinButtonControl* D = FindButtonData(SkinData(), "resizebutton", nullptr);
        for (int I : {TspStepButtons::UpButton, TspStepButtons::DownButton})
            if (!DrawResizeButton(C, SkinData(), D, FButtons[I].R, StepLook(FButtons[I]), ArrowOf(I))) {
                // No button description: plain blank buttons.
                C->Brush()->SetColor(clBtnFace);
                C->FillRect(FButtons[I].R);
            }
        return;
    }
    // The inherited method paints first, so the button looks land on top of its image.
    TspSkinCustomControl::CreateControlSkinImage(B);
    FPictures.Draw(C, Picture, FButtons);
}

// ---- mouse -----------------------------------------------------------------------------------------

void TspSkinUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FButtons.MouseDown(X, Y);
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TspSkinUpDown::MouseMove(TShiftState Shift, int X, int Y) {
    FButtons.TestActive(X, Y);
    TspSkinCustomControl::MouseMove(Shift, X, Y);
}

void TspSkinUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FButtons.MouseUp();
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TspSkinUpDown::CancelPress() {
    if (FButtons.Cancel()) Repaint();
}

void TspSkinUpDown::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_ERASEBKGND:
        // Reports the background as erased, which avoids flicker between erasing and painting.
        Message.Result = 1;
        return;
    case win::CM_MOUSEENTER:
        // A non-zero LParam means the message is about a child control, so the buttons ignore it.
        if (Message.LParam == 0) FButtons.MouseEnter();
        break;
    default:
        break;
    }
    TspSkinCustomControl::WndProc(Message);
    // Done after the inherited handling, when Width and Height already hold the new size.
    if (Message.Msg == win::WM_SIZE) CalcRects();
    if (Message.Msg == win::CM_MOUSELEAVE && Message.LParam == 0) FButtons.MouseLeave();
}
