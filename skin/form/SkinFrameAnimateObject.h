#pragma once
// A strip of pictures played on the frame: started and stopped by name, once or in a cycle; with
// ButtonStyle it plays forwards while hovered and backwards after, and can act as a caption button.

#include "skin/form/SkinFrameObjects.h"

class TMenuItem;

// The animation steps in whole ticks of the form's animation timer.
constexpr int kAnimateTick = 25;
constexpr int kDefAnimateTimerInterval = 50;

class TspSkinAnimateObject : public TspActiveSkinObject {
public:
    TspSkinAnimateObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void DblClick() override;
    void MouseDown(int X, int Y, TMouseButton Button) override;
    void MouseUp(int X, int Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void ShowLayer() override;
    void HideLayer() override;

    // Past the end wraps: forward to picture 1, backward to the last one.
    void SetFrame(int N);
    void Start();
    void Stop();
    // One tick of the form's animation timer.
    void ChangeFrame();
    void DoCommand();
    // The commands' own steps, as a standard button's.
    void DoClose();
    void DoMax();
    void DoMin();
    void DoRollUp();
    void DoMinToTray();
    // Pops up the linked menu; the object shows its pressed or last picture until the menu closes.
    void TrackMenu();
    // Whether the form is in the state this button reverses (maximized, minimized, rolled up).
    bool RestoreState() const;

    bool MenuTracking = false;
    int Frame = 1;
    int AnimateTick = kAnimateTick;
    int TimerInterval = kDefAnimateTimerInterval;
    TMenuItem* MenuItem = nullptr;
    bool Pressed = false;
    bool PopupUp = false;
    int CountFrames = 1;
    bool Cycle = false;
    bool ButtonStyle = false;
    bool Forward = true;
    TStdCommand Command = cmDefault;
    TRect DownSkinRect{};
    TRect RestoreRect{}, RestoreActiveRect{}, RestoreInActiveRect{}, RestoreDownRect{};

private:
    void StartTimer();
};
