// The dock manager of a dock site: a tree of zones that shares the site's client area among the
// docked controls (side by side or one above the other, nested), a grabber with a close button on
// each zone, and where a dropped control would go. Subclasses change the grabber's place and look.
#pragma once

#include "platform/gui/Controls.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TDockTree : public TObject {
public:
    static constexpr int kDefaultGrabberSize = 12;

    // Runs the site's window procedure through the tree's own (presses on grabbers) at run time.
    explicit TDockTree(TWinControl* DockSite);
    ~TDockTree() override;
    TWinControl* DockSite() const { return FDockSite; }
    int GrabberSize() const { return FGrabberSize; }
    void SetGrabberSize(int Value) { FGrabberSize = Value; }

    // Places Control on the InsertAt side of DropCtl's zone, sharing that zone's room (on that side
    // of the whole site without DropCtl), and lays the clients out again.
    virtual void InsertControl(TControl* Control, TAlign InsertAt, TControl* DropCtl);
    // Takes Control's zone away; its neighbours share the room.
    virtual void RemoveControl(TControl* Control);
    // Lays the visible clients out in the site's adjusted client area: only when that area changed,
    // unless Force.
    virtual void ResetBounds(bool Force);
    // DockRect (screen) becomes where Client goes if dropped on DropCtl's DropAlign side now: half of
    // DropCtl's zone, or of the whole client area (all of it while no other client is shown).
    virtual void PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign, TRect& DockRect);
    // Takes a docked control's grabber off its zone (a strip at the top).
    virtual void AdjustDockRect(TControl* Control, TRect& ARect);
    // Paints the grabber of a docked control whose zone is ARect.
    virtual void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect);
    // Paints the grabbers of every visible docked control on a DC of the dock site.
    virtual void PaintSite(win::HDC DC);
    // The close button in the grabber of Control's zone ARect.
    virtual TRect CloseButtonRect(TControl* Control, const TRect& ARect);

    // The zone of a shown docked control: its bounds with its grabber (empty for any other control).
    TRect ZoneRect(TControl* Control) const;
    // The shown docked control whose zone holds the client point (null for none).
    TControl* ClientAt(TPoint P) const;
    bool Contains(TControl* Control) const;

protected:
    // The site's messages come here first; what the tree leaves goes on to the site.
    virtual void WindowProcHook(TMessage& Message);

private:
    struct TZone;
    TZone* FindZone(TZone* Zone, TControl* Control) const;
    // Puts Zone in the place of Old (in its parent, or at the top), handing Old back.
    std::unique_ptr<TZone> Replace(TZone* Old, std::unique_ptr<TZone> Zone);
    void Layout(const TZone& Zone, const TRect& R);
    // The docked control whose grabber holds the client point (null for none).
    TControl* GrabberAt(TPoint P);

    TWinControl* FDockSite;
    int FGrabberSize = kDefaultGrabberSize;
    std::unique_ptr<TZone> FTopZone;
    // The zones of the shown clients after the last layout, in tree order.
    std::vector<std::pair<TControl*, TRect>> FZones;
    TRect FOldRect;
    bool FResetting = false;
    std::function<void(TMessage&)> FOldWndProc;
    bool FHooked = false;
    // The client whose close button is held down.
    TControl* FClosing = nullptr;
};
