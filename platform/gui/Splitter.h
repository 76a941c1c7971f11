// TSplitter: a bar on one edge of its parent that resizes the aligned control beside it by dragging;
// while dragging, a line inverted on the screen shows where the bar will go (or the control follows
// at once).
#pragma once

#include "platform/gui/Controls.h"

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewSize, bool& Accept)>;

// The geometry every splitter shares, whatever it stands on.
namespace splitter {
// The first visible, enabled control of Bar's parent just outside the bar's aligned side; none for a
// bar aligned client or none.
TControl* FindTarget(const TControl* Bar);
// The size a drag from Down to (X, Y) asks of Target, clamped to [MinSize, MaxSize]; Split is the
// displacement, corrected by what the clamp took off.
int CalcSize(TAlign Align, const TControl* Target, TPoint Down, int X, int Y, int MinSize, int MaxSize,
             int& Split);
// Gives Target the size; a right or bottom control keeps its far edge.
void Apply(TAlign Align, TControl* Target, int NewSize);
} // namespace splitter

class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* AOwner);
    ~TSplitter() override;
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool Value);
    // Smallest size of the resized control, and room kept for the rest of the parent.
    int MinSize() const { return FMinSize; }
    void SetMinSize(int Value) { FMinSize = Value < 1 ? 1 : Value; }
    // A drag down to MinSize collapses the control.
    bool AutoSnap = true;
    TResizeStyle ResizeStyle = rsPattern;
    TCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void RequestAlign() override;
    virtual bool CanResize(int& NewSize);
    virtual bool DoCanResize(int& NewSize);
    void StopSizing();
    void Dispatch(TMessage& Message) override;
    // A modal form, the application going to the background or another window taking the mouse end
    // a drag of the bar where it started.
    void CancelPress() override { CancelSizing(); }

private:
    bool Vertical() const { return Align() == alLeft || Align() == alRight; }
    TControl* FindControl();
    void CalcSplitSize(int X, int Y, int& NewSize, int& Split);
    void UpdateControlSize();
    void DrawLine();
    // Ends a drag with nothing changed: its line goes.
    void CancelSizing();

    bool FBeveled = false;
    int FMinSize = 30;
    TControl* FControl = nullptr;
    TPoint FDownPos;
    int FMaxSize = 0;
    int FNewSize = 0;
    int FOldSize = -1;
    int FSplit = 0;
    bool FLineVisible = false;
};
