#pragma once
// Skinned splitters. TspSkinSplitter is the class library's splitter (its dragging kept) with a face
// from the skin's splitter description; TspCustomSplitter is a splitter on the skinned control base
// whose control follows the mouse during a drag, and TspSkinSplitterEx gives it the same face.

#include "platform/gui/Splitter.h"
#include "skin/bases/SkinClient.h"
#include "skin/bases/SkinControl.h"

#include <string>

class TBitmap;
class TCanvas;
class TspSkinData;

constexpr int kspSplitterDefaultSize = 10;

// The parts of a splitter description both faces draw from.
struct TspSplitterLook {
    int Index = -1;             // the description's index in the skin, -1 without skin
    bool Described = false;     // the description at Index is a splitter's
    TBitmap* Picture = nullptr; // the skin's; none when the index names no picture
    TRect SkinRect{};
    TPoint LTPoint{}, RTPoint{}, LBPoint{};
    bool StretchEffect = false;
    TRect GripperRect{};
    bool GripperTransparent = false;
    TColor GripperTransparentColor = 0;

    void Read(TspSkinData* Skin, const std::string& Name);
    // The thickness the description gives a bar on that edge, or Default without a description.
    int Thickness(TAlign Align, int Default) const;
    // Composes the bar of W x H onto C at (0, 0); false when there is nothing to draw from.
    bool Paint(TCanvas* C, TAlign Align, int W, int H) const;
};

class TspSkinSplitter : public TSplitter, public TspSkinClient {
public:
    explicit TspSkinSplitter(TComponent* AOwner);

    TspSkinData* SkinData() const override { return FSkinData; }
    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;
    std::string SkinDataName = "vsplitter";
    // The thickness without a skin, or while transparent.
    int DefaultSize = kspSplitterDefaultSize;
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    const TspSplitterLook& Look() const { return FLook; }

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TspSkinData* FSkinData = nullptr;
    bool FTransparent = false;
    TspSplitterLook FLook;
};

class TspCustomSplitter : public TspSkinControl {
public:
    explicit TspCustomSplitter(TComponent* AOwner);

    int MinSize() const { return FMinSize; }
    void SetMinSize(int Value) { FMinSize = Value < 0 ? 0 : Value; }
    // A drag down to MinSize collapses the control to 0.
    bool AutoSnap = true;
    TCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;

    void Dispatch(TMessage& Message) override;
    // The control a drag would resize.
    TControl* FindControl() const;
    bool Dragging() const { return FControl != nullptr; }

protected:
    virtual bool CanResize(int& NewSize);
    virtual bool DoCanResize(int& NewSize);
    void StopSizing();
    // As Esc does: the bar stops following the mouse.
    void CancelPress() override { StopSizing(); }
    void Paint() override {}
    void RequestAlign() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool Vertical() const { return Align() == alLeft || Align() == alRight; }
    void CalcSplitSize(int X, int Y, int& NewSize, int& Split) const;
    void UpdateControlSize();
    void FocusKeyDown(TObject* Sender, win::WORD& Key, TShiftState Shift);

    int FMinSize = 30;
    TControl* FControl = nullptr;
    TPoint FDownPos;
    int FMaxSize = 0;
    int FNewSize = 0;
    int FSplit = 0;
    int FOldSize = -1;
    TWinControl* FActiveControl = nullptr;
    TKeyEvent FOldKeyDown;
};

class TspSkinSplitterEx : public TspCustomSplitter {
public:
    explicit TspSkinSplitterEx(TComponent* AOwner);
    // The thickness with a skin that lacks the description.
    int DefaultSize = kspSplitterDefaultSize;
    void ChangeSkinData() override;
    const TspSplitterLook& Look() const { return FLook; }

protected:
    void Paint() override;

private:
    TspSplitterLook FLook;
};

// Registers the splitter with the form component's skin walk.
void InstallSkinSplitters();
