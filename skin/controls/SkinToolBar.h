#pragma once
// A skinned panel holding tool buttons and other controls in one row. Children keep the places they
// are given; the bar centres them vertically, hands its look settings to its speed buttons and, with
// CanScroll, shows two scroll buttons in its non-client area when the row is wider than the bar.

#include "skin/controls/SkinPanel.h"

class TCustomImageList;

constexpr int kspToolBarHeight = 25;
constexpr int kspToolBarScrollButtonWidth = 12;
constexpr int kspToolBarScrollInterval = 50;
// The hit-test answers of the two scroll buttons.
constexpr int kspHitLeftScroll = 119;
constexpr int kspHitRightScroll = 120;

class TspSkinToolBar : public TspSkinPanel {
public:
    explicit TspSkinToolBar(TComponent* AOwner);
    ~TspSkinToolBar() override;

    bool AdjustControls = true;
    bool CanScroll = false;
    bool HotScroll = false;
    int ScrollOffset() const { return FScrollOffset; }
    void SetScrollOffset(int Value);
    int ScrollTimerInterval() const { return FScrollTimerInterval; }
    void SetScrollTimerInterval(int Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    bool AutoShowHideCaptions = false;
    int WidthWithCaptions = 0;
    int WidthWithoutCaptions = 0;
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* HotImages() const { return FHotImages; }
    void SetHotImages(TCustomImageList* Value);
    TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);

    void SetSkinData(TspSkinData* Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;

    // The scroll state, for looking at.
    int ScrollPosition() const { return FPosition; }
    bool ScrollButtonsVisible() const { return FButtonsVisible; }
    // Recalculates the row's width and shows or hides the scroll buttons.
    void GetScrollInfo();
    // One scroll step: left (1) or right (2).
    void ButtonClick(int Direction);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateControlSkinImage(TBitmap* B) override;
    // A held scroll arrow comes up without its step.
    void CancelPress() override;

private:
    void HScrollControls(int D);
    void SetButtonsVisible(bool Value);
    void CentreForeignChildren();
    void DrawButtons(win::HDC DC);
    void DrawButton(TCanvas* C, const TRect& R, bool Left);
    void StartTimer(int Direction);
    void StopTimer();
    void ButtonDown(int Direction);
    void ButtonUp(int Direction);
    bool HandleNonClient(TMessage& Message);

    int FScrollOffset = 0;
    int FScrollTimerInterval = kspToolBarScrollInterval;
    bool FShowCaptions = false;
    bool FFlat = false;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FHotImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;

    int FPosition = 0;
    int FApplied = 0;
    int FRange = 0;
    int FPage = 0;
    int FGrowth = 0;
    int FRepeat = 0;
    bool FTimerOn = false;
    bool FButtonsVisible = false;
    TRect FButtonRect[2]{};
    bool FHover[2]{};
    bool FDown[2]{};
};

// Connects the bars to the control bases' centring seam.
void InstallSkinToolBars();
