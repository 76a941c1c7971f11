// The dock manager of a dock site: where docked controls sit below their grabbers and how the
// grabbers are painted. Subclasses change the grabber's place and look.
#pragma once

#include "platform/gui/Controls.h"

class TDockTree : public TObject {
public:
    static constexpr int kDefaultGrabberSize = 12;

    explicit TDockTree(TWinControl* DockSite);
    ~TDockTree() override;
    TWinControl* DockSite() const { return FDockSite; }
    int GrabberSize() const { return FGrabberSize; }
    void SetGrabberSize(int Value) { FGrabberSize = Value; }

    // Shrinks a docked control's rect by the room of its grabber (at the top).
    virtual void AdjustDockRect(TControl* Control, TRect& ARect);
    // Paints the grabber of a docked control whose whole zone is ARect.
    virtual void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect);
    // Paints the frames of every visible docked control on a DC of the dock site.
    virtual void PaintSite(win::HDC DC);

private:
    TWinControl* FDockSite;
    int FGrabberSize = kDefaultGrabberSize;
};
