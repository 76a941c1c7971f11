// TCustomDockForm: the floating host form of an undocked control.
#include "platform/gui/DockForm.h"
#include "platform/gui/ControlsInternal.h"

#include "platform/win/Geometry.h"
#include "platform/win/Windows.h"

using namespace win;

// Hosts a single undocked control in a small tool window and turns a press on its caption into a
// dock drag of that control. Messages it doesn't finish itself go on to TCustomForm. Once the last
// control has left, the form hides and releases itself.
TCustomDockForm::TCustomDockForm(TComponent* AOwner) : TCustomForm(AOwner) {
    SetBorderStyle(bsSizeToolWin);
    SetBorderIcons(TBorderIcons{biSystemMenu});
}

void TCustomDockForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCLBUTTONDOWN:
        if (Message.WParam == HTCAPTION && ControlCount() == 1) {
            // The drag takes its start point from GMousePos, so it must be set before
            // BeginDockDrag.
            gui_detail::GMousePos = LParamToPoint(Message.LParam);
            gui_detail::BeginDockDrag(Controls(0));
            return;
        }
        break;
    case WM_GETMINMAXINFO: {
        // The host is as small as its control: nothing but the frame is needed.
        TCustomForm::Dispatch(Message);
        // Growing an empty rectangle by the frame leaves just the frame's own width and height.
        RECT Frame{0, 0, 0, 0};
        AdjustWindowRectEx(&Frame, static_cast<DWORD>(GetWindowLong(Handle(), GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLong(Handle(), GWL_EXSTYLE)));
        auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
        Info->ptMinTrackSize = POINT{Frame.right - Frame.left, Frame.bottom - Frame.top};
        return;
    }
    case CM_CONTROLLISTCHANGE:
        TCustomForm::Dispatch(Message);
        if (Message.LParam == 0 && ControlCount() == 0) {
            Hide();
            Release();
        }
        return;
    default:
        break;
    }
    TCustomForm::Dispatch(Message);
}
