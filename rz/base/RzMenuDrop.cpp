/*
 * Places a popup menu before it is shown, using an estimated width made from its captions and a
 * fixed allowance. An empty menu is estimated at the allowance alone, 56.
 */
#include "rz/base/RzMenuDrop.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Menus.h"
#include "platform/win/System.h"
#include "rz/base/RzCommon.h"

#include <algorithm>

using namespace win;

int EstimateMenuWidth(TPopupMenu* Menu) {
    TBitmap Probe;
    Probe.SetSize(1, 1);
    TFont MenuFont;
    Probe.Canvas()->SetFont(&MenuFont);
    int Widest = 0;
    for (int I = 0; I < Menu->Items()->Count(); ++I)
        Widest = std::max(Widest, Probe.Canvas()->TextWidth(Menu->Items()->Items(I)->Caption()));
    return Widest + kMenuWidthAllowance;
}

void DropMenuBelow(TControl* Button, TPopupMenu* Menu, bool RightToLeft) {
    TPoint P = Button->ClientToScreen(TPoint(RightToLeft ? Button->Width() : 0, Button->Height()));
    const int Estimate = EstimateMenuWidth(Menu);
    TRect WorkArea;
    if (HMONITOR M = MonitorFromPoint(POINT{P.X, P.Y}, MONITOR_DEFAULTTONULL)) {
        MONITORINFO Info;
        GetMonitorInfo(M, &Info);
        WorkArea = TRect(Info.rcWork.left, Info.rcWork.top, Info.rcWork.right, Info.rcWork.bottom);
    } else
        WorkArea = GetActiveWorkArea(Button->Parent());
    // Without RightToLeft, a button at 1800, 80 wide, with an estimate of 200 and a work area
    // ending at 1920: 2000 is too far, so X becomes 1680 and the menu ends at 1880, the button's
    // right edge.
    if (P.X + Estimate > WorkArea.Right) P.X += Button->Width() - Estimate;
    Menu->SetPopupComponent(Button);
    Menu->Popup(P.X, P.Y);
}
