#pragma once
// The skinned scroll panel: a strip whose children may be longer than the strip. Instead of scroll
// bars it shows two 12-pixel arrow buttons in its own frame at its two ends, and scrolls its children
// one step per click, repeatedly while a button is held, or while the pointer rests on one (HotScroll).

#include "skin/bases/SkinControl.h"

enum TspScrollType { stHorizontal, stVertical };

constexpr int kScrollPanelButtonSize = 12;
constexpr int kScrollPanelWidth = 150;
constexpr int kScrollPanelHeight = 30;
constexpr int kScrollPanelTimerMs = 50;
// The hit codes of the two arrow buttons in the frame, answered as client area to WM_SETCURSOR.
constexpr win::LRESULT kHitStartButton = 119;
constexpr win::LRESULT kHitEndButton = 120;

class TspSkinScrollPanel : public TspSkinControl {
public:
    explicit TspSkinScrollPanel(TComponent* AOwner);
    ~TspSkinScrollPanel() override;

    TspScrollType ScrollType() const { return FScrollType; }
    void SetScrollType(TspScrollType Value);
    int ScrollOffset() const { return FScrollOffset; }
    // Negative values are ignored; 0 steps by the client length.
    void SetScrollOffset(int Value);
    int ScrollTimerInterval() const { return FScrollTimerInterval; }
    void SetScrollTimerInterval(int Value);
    bool HotScroll = false;
    bool CanFocused = false;
    // AutoSize (the control's flag): the panel's depth across its scroll direction follows its
    // visible children, whenever its bounds are set and once it is loaded.

    int Position() const { return FPosition; }
    // Scrolls the children to Value (kept within the content) and measures them again.
    void SetPosition(int Value);
    int Max() const { return FMax; }
    int Page() const { return FPage; }
    bool ButtonsVisible() const { return FButtonsVisible; }
    int TimerMode() const { return FTimerMode; }
    // Window coordinates of button 0 (towards the start) and 1 (towards the end).
    TRect ButtonRect(int Index) const { return FButtons[Index].R; }

    // Measures the children along the panel.
    void GetScrollInfo();
    // One step of button Index.
    void ButtonClick(int Index);
    // Sets the bounds again, so that AutoSize measures the children anew.
    void UpDateSize();

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;

protected:
    // The client area: the panel description's client tile, or the base look without one.
    void Paint() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override { CreateControlDefaultImage(B); }
    // A held scroll arrow comes up without its step.
    void CancelPress() override;

private:
    struct TArrowButton {
        TRect R{};
        bool MouseIn = false;
        bool Down = false;
    };
    bool Vertical() const { return FScrollType == stVertical; }
    int ClientLength() { return Vertical() ? ClientHeight() : ClientWidth(); }
    void Measure();
    // The far edge of the visible children: right edges (Horizontal) or bottom edges; Any tells
    // whether there is one.
    int ChildrenEdge(bool Horizontal, bool& Any);
    void ScrollControls(int D);
    void SetButtonsVisible(bool Value);
    void PlaceButtons();
    void StartTimer();
    void StopTimer();
    void RepaintFrame();
    void DrawButton(TCanvas* C, int Index);
    void PaintButtons(win::HDC DC);
    void Hover(int Index);
    void LeaveButtons();

    TspScrollType FScrollType = stHorizontal;
    int FScrollOffset = 0;
    int FScrollTimerInterval = kScrollPanelTimerMs;
    TArrowButton FButtons[2];
    bool FButtonsVisible = false;
    int FMax = 0, FPosition = 0, FLastPosition = 0, FPage = 0;
    int FGrowth = 0; // along the panel, by the last SetBounds
    int FTimerMode = 0;
};
