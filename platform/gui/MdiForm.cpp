// Forms in MDI: the MDI form's client window, the children it hosts and the active one, and where
// a centred form goes.
#include "platform/gui/Forms.h"

#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Mdi.h"
#include "platform/win/Styles.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

using namespace win;

// The window is made if need be, because the client window that hosts the children comes into
// being with it. Without an application, a main form or the fsMDIForm style this throws and does
// not return null.
TCustomForm* TCustomForm::MDIParentForm() {
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    if (!Main || Main->FormStyle() != fsMDIForm)
        throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
    Main->HandleNeeded();
    return Main;
}

void TCustomForm::CreateWindowHandle(const TCreateParams& Params) {
    TScrollingWinControl::CreateWindowHandle(Params);
    // FClientHandle stays null for the other form styles, and the methods below take that as the
    // sign of a form that hosts no children.
    if (!FHandle || FFormStyle != fsMDIForm) return;
    // Made before the form's own children, so that it lies under all of them.
    CLIENTCREATESTRUCT Create;
    RECT R;
    win::GetClientRect(FHandle, &R);
    FClientHandle = CreateWindowEx(WS_EX_CLIENTEDGE, MDICLIENT, "",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, R.left, R.top,
                                   R.right - R.left, R.bottom - R.top, FHandle, nullptr, 0, &Create);
    if (!FClientHandle) throw EOutOfResources("Error creating window");
}

void TCustomForm::DestroyWindowHandle() {
    // The children of the client window are forms of their own: they leave before it goes.
    if (FClientHandle && IsWindow(FClientHandle))
        for (HWND H = GetWindow(FClientHandle, GW_CHILD); H;) {
            // The next sibling is read first, since a destroyed window can no longer be asked for
            // it.
            HWND Next = GetWindow(H, GW_HWNDNEXT);
            if (auto* Child = dynamic_cast<TCustomForm*>(FindControl(H))) Child->DestroyHandle();
            H = Next;
        }
    // Cleared before the frame goes, so that messages arriving during its destruction pass to the
    // base handler and not to DefFrameProc.
    FClientHandle = nullptr;
    TScrollingWinControl::DestroyWindowHandle();
}

void TCustomForm::DefaultHandler(TMessage& Message) {
    if (FHandle && FClientHandle && Message.Msg != WM_SIZE) {
        // WM_SIZE is left out: the client window gets the area the aligned controls leave, not all.
        Message.Result = DefFrameProc(FHandle, FClientHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    // The window's own style is checked too, as DefMDIChildProc expects a window made as an MDI
    // child; others fall through to the base.
    if (FHandle && FFormStyle == fsMDIChild && (GetWindowLong(FHandle, GWL_EXSTYLE) & WS_EX_MDICHILD)) {
        Message.Result = DefMDIChildProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    TScrollingWinControl::DefaultHandler(Message);
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) {
    TScrollingWinControl::AlignControls(AControl, Rect);
    // HWND_BOTTOM keeps the client window under the form's controls. Where they leave less than
    // nothing, say Left 120 and Right 100, the width of -20 becomes 0.
    if (FClientHandle)
        SetWindowPos(FClientHandle, HWND_BOTTOM, Rect.Left, Rect.Top, std::max(0, Rect.Width()),
                     std::max(0, Rect.Height()), SWP_NOACTIVATE);
}

namespace {
// The MDI children of a client window, topmost (the active one) first.
std::vector<TCustomForm*> MdiChildren(HWND Client) {
    std::vector<TCustomForm*> List;
    if (!Client) return List;
    for (HWND H = GetWindow(Client, GW_CHILD); H; H = GetWindow(H, GW_HWNDNEXT))
        if (auto* F = dynamic_cast<TCustomForm*>(TWinControl::FindControl(H));
            F && F->FormStyle() == fsMDIChild)
            List.push_back(F);
    return List;
}
} // namespace

int TCustomForm::MDIChildCount() {
    return static_cast<int>(MdiChildren(FClientHandle).size());
}

// The index follows the stacking order, read anew on each call, so activating another child
// renumbers them.
TCustomForm* TCustomForm::MDIChildren(int Index) {
    auto List = MdiChildren(FClientHandle);
    if (Index < 0 || Index >= static_cast<int>(List.size())) throw EListError("List index out of bounds");
    return List[static_cast<size_t>(Index)];
}

TCustomForm* TCustomForm::ActiveMDIChild() {
    if (!FClientHandle) return nullptr;
    auto H = reinterpret_cast<HWND>(SendMessage(FClientHandle, WM_MDIGETACTIVE, 0, 0));
    return H ? dynamic_cast<TCustomForm*>(FindControl(H)) : nullptr;
}

void TCustomForm::SetMDIActive(bool Now) {
    if (Now == FActive) return;
    // Set before the call, so that code run by Activate or Deactivate sees the new state and a
    // repeated call returns at once.
    FActive = Now;
    if (Now)
        Activate();
    else
        Deactivate();
}

TRect TCustomForm::CentreArea() {
    HWND On = nullptr;
    switch (DefaultMonitor) {
    case dmDesktop:
        return Rect(0, 0, Screen->Width(), Screen->Height());
    case dmPrimary:
        break;
    case dmMainForm:
        // A form cannot be its own reference: for the main form itself On stays null, which leads
        // to the primary monitor.
        if (Application && Application->MainForm() && Application->MainForm() != this)
            On = Application->MainForm()->WindowHandle();
        break;
    case dmActiveForm:
        On = GetActiveWindow();
        if (On == FHandle) On = nullptr;
        if (!On && Application && Application->MainForm() && Application->MainForm() != this)
            On = Application->MainForm()->WindowHandle();
        break;
    }
    HMONITOR M = On ? MonitorFromWindow(On, MONITOR_DEFAULTTOPRIMARY)
                    : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO Info;
    if (!M || !GetMonitorInfo(M, &Info)) return Rect(0, 0, Screen->Width(), Screen->Height());
    // The whole monitor, taskbar included, in desktop coordinates: one to the right of a primary
    // 1920 wide has Left = 1920, so a centre must be reckoned from Left and Top.
    return Info.rcMonitor;
}
