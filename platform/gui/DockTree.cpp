// TDockTree: grabbers above docked controls.
#include "platform/gui/DockTree.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Windows.h"

using namespace win;

TDockTree::TDockTree(TWinControl* DockSite) : FDockSite(DockSite) {}

TDockTree::~TDockTree() = default;

void TDockTree::AdjustDockRect(TControl*, TRect& ARect) {
    ARect.Top += FGrabberSize;
}

void TDockTree::PaintDockFrame(TCanvas* Canvas, TControl*, const TRect& ARect) {
    HDC DC = Canvas->Handle();
    // Two raised lines along the grabber, left of its close box.
    int Bottom = ARect.Top + FGrabberSize;
    int Right = ARect.Right - FGrabberSize;
    for (int I = 0; I < 2; ++I) {
        RECT L{ARect.Left + 2, ARect.Top + 2 + 3 * I, Right - 2, ARect.Top + 5 + 3 * I};
        if (L.bottom <= Bottom) DrawEdge(DC, &L, BDR_RAISEDINNER, BF_RECT);
    }
    RECT Close{Right, ARect.Top + 1, ARect.Right - 1, Bottom - 1};
    DrawFrameControl(DC, &Close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
}

void TDockTree::PaintSite(HDC DC) {
    TCanvas Canvas;
    Canvas.SetHandle(DC);
    for (int I = 0; I < FDockSite->ControlCount(); ++I) {
        TControl* C = FDockSite->Controls(I);
        if (!C->Visible()) continue;
        TRect R = C->BoundsRect();
        R.Top -= FGrabberSize;
        PaintDockFrame(&Canvas, C, R);
    }
    Canvas.SetHandle(nullptr);
}
