#pragma once
// The skinned scroll box: a container whose children may be larger than its client area; two attached
// skinned scroll bars, standing beside it on the parent, scroll them. Its border and background come
// from a "scrollbox" description (or a plain frame), the background optionally a whole skin picture.

#include "skin/bases/SkinControl.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinScrollBarHost.h"
#include "skin/model/SkinControlData.h"

#include <memory>

class TspSkinScrollBar;

constexpr int kScrollBoxSize = 150;

class TspSkinScrollBox : public TspSkinCustomControl {
public:
    explicit TspSkinScrollBox(TComponent* AOwner);
    ~TspSkinScrollBox() override;

    TspSkinScrollBar* VScrollBar() const { return FBars.Bar(sbVertical); }
    void SetVScrollBar(TspSkinScrollBar* Value);
    TspSkinScrollBar* HScrollBar() const { return FBars.Bar(sbHorizontal); }
    void SetHScrollBar(TspSkinScrollBar* Value);
    TspSkinBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TspSkinBorderStyle Value);
    bool CanFocused = false;

    // Measures the children and updates the bars.
    void UpdateScrollRange();
    // Scrolls to a position, never beyond the last page.
    void VScroll(int Y);
    void HScroll(int X);
    // Moves the children by -D pixels.
    void VScrollControls(int D);
    void HScrollControls(int D);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void AdjustClientRect(TRect& Rect) override;
    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    // The border around the client area, on a window DC.
    void PaintFrame(TCanvas* C);
    // The axis's wanted bar state; children that must move back are moved.
    TspHostScrollState Measure(TScrollBarKind Kind);

    TspScrollBarHost FBars{this};

private:
    void PaintFrameDC(win::HDC DC);
    bool FramePainted() const { return FBGPictureIndex == -1 && FBorderStyle != TspSkinBorderStyle::bvNone; }
    // The children's far edge along the axis, in client coordinates.
    int ContentExtent(TScrollBarKind Kind) const;
    void ScrollChildren(TScrollBarKind Kind, int D);

    TspSkinBorderStyle FBorderStyle = TspSkinBorderStyle::bvFrame;
    int FBGPictureIndex = -1;
    int FGrowth[2] = {0, 0}; // by TScrollBarKind: the last SetBounds made the box this much larger
    bool FUpdating = false;
};
