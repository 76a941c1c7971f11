#pragma once
// A pair of skinned step buttons that keeps an integer Position within Min..Max and moves it by
// Increment on each click, repeating while a button is held. It shows no number; its owner reads
// Position in OnChange. The page and tab controls use one as their tab scroller.

#include "skin/bases/SkinControl.h"
#include "skin/boxes/SkinStepButtons.h"

constexpr const char* kspHUpDownName = "hupdown";
constexpr const char* kspVUpDownName = "vupdown";

enum TUDOrientation { udHorizontal, udVertical };

class TspSkinUpDown : public TspSkinCustomControl {
public:
    explicit TspSkinUpDown(TComponent* AOwner);
    ~TspSkinUpDown() override;

    // ---- published properties -------------------------------------------------------------------
    // With it the control takes the skin picture's size and buttons; without it the control is split
    // into two stretched buttons.
    bool UseSkinSize = true;
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    int Position() const { return FPosition; }
    // A value outside Min..Max is ignored; any other is taken (also an unchanged one) and OnChange
    // fires. Nothing is repainted: the control shows no number.
    void SetPosition(int Value);
    int Min() const { return FMin; }
    // Raises a Position below the new minimum silently.
    void SetMin(int Value);
    int Max() const { return FMax; }
    // Lowers a Position above the new maximum silently.
    void SetMax(int Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnUpButtonClick;
    TNotifyEvent OnDownButtonClick;

    // The button rectangles, in control coordinates (0 up, 1 down).
    TRect ButtonRect(int I) const { return FButtons[I].R; }
    void CalcRects();

    void WndProc(TMessage& Message) override;

protected:
    void GetSkinData() override;
    void CalcSize(int& AWidth, int& AHeight) override;
    void SetControlRegion() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override;

private:
    int ArrowOf(int Button) const;
    bool Described() const { return ControlIndex != -1 && FDescribed; }

    TUDOrientation FOrientation = udHorizontal;
    int FIncrement = 1;
    int FPosition = 0;
    int FMin = 0;
    int FMax = 100;
    TspStepButtons FButtons;
    bool FDescribed = false; // the description is an up-down's
    // The description's pictures: the buttons in control coordinates, their looks in the picture's.
    TspStepButtonPictures FPictures;
};
