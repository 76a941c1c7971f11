#pragma once
// The pair of step buttons that the up-down and the spin edit share: which button is under the
// pointer, which one is held, the press-and-hold repeat (500 ms, then 100 ms; 50 ms when the pointer
// returns to a held button) and the step on release. The owner supplies the steps, the repaint and the
// rules in which the two controls differ.

#include "skin/controls/SkinRepeat.h"

#include "platform/gdi/GraphicsTypes.h"
#include "skin/model/SPUtils.h"

#include <functional>

class TBitmap;
class TCanvas;
class TspSkinData;
class TspDataSkinButtonControl;

constexpr unsigned kStepRepeatMs = 100;
constexpr unsigned kStepReenterMs = 50;

class TspStepButtons {
public:
    enum { UpButton = 0, DownButton = 1 };

    struct TButton {
        TRect R{};
        bool MouseIn = false;
        bool Down = false;
    };

    struct TRules {
        // The up-down steps on release wherever the pointer is; the spin edit only over the button.
        bool StepOffButton = true;
        // The up-down forgets the other button's hot look when a button is pressed.
        bool ClearOtherOnDown = true;
    };

    // Step(Button) moves the value one step for a button (up for UpButton); Released(Button) runs the
    // release's step and event; Repeats() tells whether a press starts the repeat.
    TspStepButtons(TRules Rules, std::function<void(int)> Step, std::function<void(int)> Released,
                   std::function<bool()> Repeats, std::function<void()> Repaint);

    TButton& operator[](int I) { return FButtons[I]; }
    const TButton& operator[](int I) const { return FButtons[I]; }
    int Active() const { return FActive; }
    int Captured() const { return FCaptured; }
    bool RepeatTicking() const { return FRepeat.Ticking(); }

    void TestActive(int X, int Y);
    void MouseDown(int X, int Y);
    void MouseUp();
    // The pointer came onto or left the control.
    void MouseEnter();
    void MouseLeave();
    // Forgets a held button without a step (the control is going away or lost the capture); true when
    // a button was held or drawn pressed, which the owner then repaints.
    bool Cancel();

private:
    void ButtonDown(int I);
    void ButtonUp(int I);
    void ButtonEnter(int I);
    void ButtonLeave(int I);

    TRules FRules;
    std::function<void(int)> FStep, FReleased;
    std::function<bool()> FRepeats;
    std::function<void()> FRepaint;
    TButton FButtons[2];
    int FActive = -1;
    int FOldActive = -1;
    int FCaptured = -1;
    int FHeld = -1; // the button whose steps the repeat makes
    TspSkinRepeat FRepeat;
};

// The look of a step button, from its flags.
enum class TStepLook { Normal, Hot, Pressed };
inline TStepLook StepLook(const TspStepButtons::TButton& B) {
    return B.Down && B.MouseIn ? TStepLook::Pressed : B.MouseIn ? TStepLook::Hot : TStepLook::Normal;
}

// The pictures of the two buttons' hot and pressed looks in a skin picture, taken from an up-down or
// a spin-edit description (the pressed looks fall back to the hot ones).
struct TspStepButtonPictures {
    TRect Up{}, ActiveUp{}, DownUp{};
    TRect Down{}, ActiveDown{}, DownDown{};

    template <class TData> void Take(const TData& D) {
        Up = D.UpButtonRect;
        ActiveUp = D.ActiveUpButtonRect;
        DownUp = IsNullRect(D.DownUpButtonRect) ? D.ActiveUpButtonRect : D.DownUpButtonRect;
        Down = D.DownButtonRect;
        ActiveDown = D.ActiveDownButtonRect;
        DownDown = IsNullRect(D.DownDownButtonRect) ? D.ActiveDownButtonRect : D.DownDownButtonRect;
    }
    // Copies the hot or pressed picture of each button onto its place; a resting button is part of the
    // control's picture already.
    void Draw(TCanvas* C, TBitmap* Picture, const TspStepButtons& Buttons) const;
};

// A button face composed from a button description ("resizebutton" and its kin) to the size of R,
// with an arrow of the given direction in the description's font colour for the look. Returns false
// (and draws nothing) when the skin has no such description.
bool DrawResizeButton(TCanvas* C, TspSkinData* Skin, const TspDataSkinButtonControl* D, const TRect& R,
                      TStepLook Look, int Arrow);
// The first of the named button descriptions the skin holds, none when it holds neither.
const TspDataSkinButtonControl* FindButtonData(TspSkinData* Skin, const char* Name, const char* Fallback);
// The built-in button: a one-pixel frame, a fill by the look and a black arrow.
void DrawDefaultStepButton(TCanvas* C, const TRect& R, TStepLook Look, int Arrow);
