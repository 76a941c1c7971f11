// Windowed containers that scroll their children with the window's own scroll bars: the base of
// forms and frames, and the scroll box.
#pragma once

#include "platform/gui/Controls.h"

#include <algorithm>

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// The frame of a scroll box: bsNone or bsSingle.
using TBorderStyle = TFormBorderStyle;

class TScrollingWinControl;

// One of the two scroll bars of a scrolling control. Range is the extent of the scrolled area
// along the bar; Position the part of it scrolled out of view, 0 .. Range - the client size.
class TControlScrollBar : public TPersistent {
public:
    TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind) : FControl(Control), FKind(Kind) {}
    TScrollBarKind Kind() const { return FKind; }
    int Range() const { return FRange; }
    void SetRange(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    // The step of a line scroll (an arrow of the bar).
    int Increment = 8;
    // Room left after the farthest child when AutoScroll sets the range.
    int Margin = 0;
    // The children follow the thumb while it is dragged, not only when it is let go.
    bool Tracking = false;
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // True when the bar is shown now: visible and the range larger than the client size.
    bool IsScrollBarVisible();
    void Assign(TPersistent* Source) override;

private:
    friend class TScrollingWinControl;
    // The client size along the bar.
    int ControlSize();
    int MaxPosition() { return std::max(0, FRange - ControlSize()); }
    void ScrollMessage(win::WORD Code, int ThumbPos);
    void Update();

    TScrollingWinControl* FControl;
    TScrollBarKind FKind;
    int FRange = 0;
    int FPosition = 0;
    bool FVisible = true;
};

class TScrollingWinControl : public TWinControl {
public:
    explicit TScrollingWinControl(TComponent* AOwner);
    ~TScrollingWinControl() override;

    TControlScrollBar* HorzScrollBar() { return FHorzScrollBar.get(); }
    TControlScrollBar* VertScrollBar() { return FVertScrollBar.get(); }
    // The ranges follow the children: the bars appear when a child lies beyond the client area.
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    // Brings the bars' ranges, pages and positions to the window.
    void UpdateScrollBars();

    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void CreateWnd() override;
    // AutoScroll: each range from the children's farthest edges, scrolled part included.
    void CalcAutoRange();

private:
    friend class TControlScrollBar;
    std::unique_ptr<TControlScrollBar> FHorzScrollBar;
    std::unique_ptr<TControlScrollBar> FVertScrollBar;
    bool FAutoScroll = true;
    bool FUpdatingScrollBars = false;
    bool FAutoRangeNeeded = false;
};

// A container that scrolls whatever is placed in it (no Part places one: the plain minimum).
class TScrollBox : public TScrollingWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TBorderStyle FBorderStyle = bsSingle;
};
