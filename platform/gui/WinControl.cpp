// TWinControl: the window made on demand, children in z-order, alignment, painting of windowless
// children, mouse routing to them, keys and tab order.
#include "platform/gui/Controls.h"
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/DockTree.h"
#include "platform/gui/Screen.h"

#include "platform/core/Exception.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"

#include <algorithm>
#include <unordered_map>

using namespace win;
using namespace gui_detail;

namespace {
std::unordered_map<HWND, TWinControl*>& HandleMap() {
    static std::unordered_map<HWND, TWinControl*> Map;
    return Map;
}
// The control whose window is being made: its first messages arrive before CreateWindowEx returns.
TWinControl* GCreating = nullptr;

bool IsMouseMessage(UINT Msg) {
    return Msg >= WM_MOUSEFIRST && Msg <= WM_MBUTTONDBLCLK;
}
} // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // The dock manager lets the window procedure go and lays nothing out while the children leave.
    FDockManager.reset();
    // Leaves the parent while still a windowed control, so that the parent's tab order lets go too.
    if (FParent) FParent->RemoveControl(this);
    // Children still here are freed with their parent (an owner may have freed them already).
    while (!FControls.empty()) {
        TControl* C = FControls.back();
        RemoveControl(C);
        C->Free();
    }
    DestroyHandle();
}

TWinControl* TWinControl::FindControl(HWND Handle) {
    auto It = HandleMap().find(Handle);
    return It == HandleMap().end() ? nullptr : It->second;
}

LRESULT TWinControl::ControlWndProc(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TWinControl* C = FindControl(Hwnd);
    if (!C && GCreating) {
        C = GCreating;
        C->FHandle = Hwnd;
        HandleMap()[Hwnd] = C;
    }
    if (!C) return DefWindowProc(Hwnd, Msg, WParam, LParam);
    TMessage M{Msg, WParam, LParam, 0};
    C->WindowProc(M);
    return M.Result;
}

// ---- the window

HWND TWinControl::Handle() {
    if (!FHandle) CreateHandle();
    return FHandle;
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (ControlStyle.Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    if (!FEnabled) Params.Style |= WS_DISABLED;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    if (FParent) {
        Params.WndParent = FParent->Handle();
    } else {
        // A control without a parent is a top-level window owned by ParentWindow.
        Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
        Params.WndParent = ParentWindow;
    }
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WindowClass.lpfnWndProc = &TWinControl::ControlWndProc;
    Params.WindowClass.hCursor = LoadCursor(0, IDC_ARROW);
    Params.WinClassName = ClassName();
    AddBiDiModeExStyle(Params.ExStyle);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    // Child windows get distinct ids: WM_MEASUREITEM names its control by id alone.
    static WORD LastChildId = 0;
    HMENU Id = nullptr;
    if (Params.Style & WS_CHILD) {
        if (++LastChildId == 0) LastChildId = 1;
        Id = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(LastChildId));
    }
    CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                   Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, Id, 0, Params.Param);
}

void TWinControl::CreateSubClass(TCreateParams& Params, const char* ClassName) {
    WNDCLASS Native;
    if (!GetClassInfo(0, ClassName, &Native))
        throw EOutOfResources(std::string("Window class not registered: ") + ClassName);
    Params.DefWndProc = Native.lpfnWndProc;
    // The control's own class keeps the control's procedure but takes the native class's look.
    Params.WindowClass.style = Native.style;
    Params.WindowClass.hCursor = Native.hCursor;
    Params.WindowClass.hbrBackground = Native.hbrBackground;
}

void TWinControl::CreateWnd() {
    TCreateParams Params;
    CreateParams(Params);
    WNDCLASS Existing;
    if (!GetClassInfo(0, Params.WinClassName.c_str(), &Existing)) {
        Params.WindowClass.lpszClassName = Params.WinClassName.c_str();
        RegisterClass(&Params.WindowClass);
    }
    FDefWndProc = Params.DefWndProc ? Params.DefWndProc : &DefWindowProc;
    TWinControl* Outer = GCreating;
    GCreating = this;
    try {
        CreateWindowHandle(Params);
    } catch (...) {
        GCreating = Outer;
        throw;
    }
    GCreating = Outer;
    if (!FHandle) throw EOutOfResources("Error creating window");
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    // The parent's window comes first, and making it makes this control's window too (a parent makes
    // its children's). Asking before CreateWnd keeps every override's set-up to the one window: asked
    // from inside CreateWnd, the override would run nested and then once more on the same window.
    if (FParent) {
        FParent->HandleNeeded();
        if (FHandle) return;
    }
    ControlState.Include(csCreating);
    CreateWnd();
    ControlState.Exclude(csCreating);
    // Windowed children come back in their z-order, bottom first, under the new window.
    for (TControl* C : FControls)
        if (C->IsWindowed()) static_cast<TWinControl*>(C)->CreateHandle();
    for (TControl* C : FControls)
        if (C->IsWindowed())
            SetWindowPos(static_cast<TWinControl*>(C)->FHandle, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateShowing();
}

void TWinControl::DestroyWnd() {
    // The text lives in the window while there is one; keep it for the next window.
    FText = GetWindowTextString(FHandle);
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    HWND H = FHandle;
    ControlState.Include(csDestroyingHandle);
    DestroyWindow(H);
    ControlState.Exclude(csDestroyingHandle);
    HandleMap().erase(H);
    FHandle = nullptr;
    FShowing = false;
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    for (TControl* C : FControls)
        if (C->IsWindowed()) static_cast<TWinControl*>(C)->DestroyHandle();
    DestroyWnd();
}

void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    HWND Focus = GetFocus();
    TWinControl* Focused = nullptr;
    for (TWinControl* F = FindControl(Focus); F; F = F->FParent)
        if (F == this) {
            Focused = FindControl(Focus);
            break;
        }
    DestroyHandle();
    CreateHandle();
    if (Focused && Focused->FHandle) win::SetFocus(Focused->FHandle);
}

// ---- children

void TWinControl::InsertControl(TControl* AControl) {
    AControl->FParent = this;
    FControls.push_back(AControl);
    // The reading order first: a window is then made with the styles it asks for.
    AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    if (AControl->IsWindowed()) {
        auto* W = static_cast<TWinControl*>(AControl);
        FTabList.push_back(W);
        if (W->FHandle) {
            // A window moves to its new parent as it is; one that changes between top-level and child
            // is made again when next needed, since its style differs.
            if (FHandle && (GetWindowLong(W->FHandle, GWL_STYLE) & WS_CHILD)) {
                win::SetParent(W->FHandle, FHandle);
                SetWindowPos(W->FHandle, HWND_TOP, W->FLeft, W->FTop, W->FWidth, W->FHeight, SWP_NOACTIVATE);
            } else {
                W->DestroyHandle();
            }
        }
        if (FHandle) W->CreateHandle();
    }
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    AControl->UpdateAnchorRules();
    if (AControl->IsWindowed()) static_cast<TWinControl*>(AControl)->UpdateShowing();
    AControl->Invalidate();
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
    if (AControl->FAlign != alNone || FAlignedWidth >= 0) Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
    auto It = std::find(FControls.begin(), FControls.end(), AControl);
    if (It == FControls.end()) return;
    AControl->Invalidate();
    if (GMouseControl == AControl) GMouseControl = nullptr;
    if (GCaptureControl == AControl) AControl->SetMouseCapture(false);
    FControls.erase(It);
    TWinControl* Top = TopLevel();
    if (Top->FFocusedChild && (Top->FFocusedChild == AControl ||
                               (AControl->IsWindowed() &&
                                static_cast<TWinControl*>(AControl)->ContainsControl(Top->FFocusedChild))))
        Top->FFocusedChild = nullptr;
    if (AControl->IsWindowed()) {
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), AControl), FTabList.end());
        auto* W = static_cast<TWinControl*>(AControl);
        // The window must not go down with this parent's window: it goes away now and is made
        // again under the next parent.
        if (!W->ComponentState().Contains(csDestroying) && GMovingControl != W) W->DestroyHandle();
    }
    AControl->FParent = nullptr;
    if (AControl->FHostDockSite == this) {
        AControl->FHostDockSite = nullptr;
        if (FDockManager) FDockManager->RemoveControl(AControl);
    }
    if (!ComponentState().Contains(csDestroying)) {
        Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
        if (AControl->FAlign != alNone) Realign();
    }
}

bool TWinControl::ContainsControl(TControl* Control) const {
    for (; Control; Control = Control->FParent)
        if (Control == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) {
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
        TControl* C = *It;
        if (!AllowWinControls && C->IsWindowed()) continue;
        if (!C->FVisible || (!C->FEnabled && !AllowDisabled)) continue;
        TPoint P(Pos.X - C->FLeft, Pos.Y - C->FTop);
        if (P.X < 0 || P.Y < 0 || P.X >= C->FWidth || P.Y >= C->FHeight) continue;
        if (C->Perform(CM_HITTEST, 0, PointToLParam(P)) != 0) return C;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
    for (size_t I = 0; I < FControls.size(); ++I) {
        FControls[I]->WindowProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    TMessage M{Msg, 0, 0, 0};
    Broadcast(M);
}

// ---- alignment

void TWinControl::EnableAlign() {
    if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
    if (FAlignLevel > 0 || ComponentState().Contains(csDestroying)) {
        ControlState.Include(csAlignmentNeeded);
        return;
    }
    ControlState.Exclude(csAlignmentNeeded);
    DisableAlign(); // a child's SetBounds asks for alignment again; one pass is enough
    TRect R = GetClientRect();
    AlignControls(nullptr, R);
    --FAlignLevel;
}

void TWinControl::AdjustClientRect(TRect& Rect) {}

void TWinControl::AnchorChildren(int OldWidth, int OldHeight) {
    TRect C = GetClientRect();
    int DX = C.Width() - OldWidth, DY = C.Height() - OldHeight;
    if (DX == 0 && DY == 0) return;
    for (TControl* Ctl : FControls) {
        if (Ctl->FAlign != alNone) continue;
        TAnchors A = Ctl->FAnchors;
        int L = Ctl->FLeft, T = Ctl->FTop, W = Ctl->FWidth, H = Ctl->FHeight;
        // Held at the far edge: moves; at both: stretches; at neither: keeps its place in the middle.
        auto Follow = [](bool Near, bool Far, int Delta, int& Pos, int& Size) {
            if (Far && Near)
                Size += Delta;
            else if (Far)
                Pos += Delta;
            else if (!Near)
                Pos += Delta / 2;
        };
        Follow(A.Contains(akLeft), A.Contains(akRight), DX, L, W);
        Follow(A.Contains(akTop), A.Contains(akBottom), DY, T, H);
        Ctl->SetBounds(L, T, W, H);
    }
}

void TWinControl::DoAlign(TAlign AAlign, TControl* AControl, TRect& Rect) {
    std::vector<TControl*> List;
    auto Before = [AAlign](TControl* A, TControl* B) {
        switch (AAlign) {
        case alTop:
            return A->FTop < B->FTop;
        case alBottom:
            return A->FTop + A->FHeight > B->FTop + B->FHeight;
        case alLeft:
            return A->FLeft < B->FLeft;
        case alRight:
            return A->FLeft + A->FWidth > B->FLeft + B->FWidth;
        default:
            return false;
        }
    };
    for (TControl* C : FControls)
        if (C->FAlign == AAlign && C->FVisible) {
            // Stable: equal places keep the z-order; the control being placed wins a tie.
            auto It = List.begin();
            while (It != List.end() && !(Before(C, *It) || (C == AControl && !Before(*It, C))))
                ++It;
            List.insert(It, C);
        }
    for (TControl* C : List) {
        int W = C->FWidth, H = C->FHeight;
        switch (AAlign) {
        case alTop:
            C->SetBounds(Rect.Left, Rect.Top, Rect.Width(), H);
            Rect.Top += C->FHeight;
            break;
        case alBottom:
            C->SetBounds(Rect.Left, Rect.Bottom - H, Rect.Width(), H);
            Rect.Bottom -= C->FHeight;
            break;
        case alLeft:
            C->SetBounds(Rect.Left, Rect.Top, W, Rect.Height());
            Rect.Left += C->FWidth;
            break;
        case alRight:
            C->SetBounds(Rect.Right - W, Rect.Top, W, Rect.Height());
            Rect.Right -= C->FWidth;
            break;
        case alClient:
            C->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
            break;
        default:
            break;
        }
    }
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    TRect Client = GetClientRect();
    if (FAlignedWidth >= 0) AnchorChildren(FAlignedWidth, FAlignedHeight);
    FAlignedWidth = Client.Width();
    FAlignedHeight = Client.Height();
    AdjustClientRect(Rect);
    for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient})
        DoAlign(A, AControl, Rect);
    if (FDockManager && UseDockManager) FDockManager->ResetBounds(false);
}

TRect TWinControl::GetClientRect() {
    if (FHandle) {
        RECT R;
        win::GetClientRect(FHandle, &R);
        return R;
    }
    return TControl::GetClientRect();
}

TPoint TWinControl::GetClientOrigin() {
    POINT P{0, 0};
    win::ClientToScreen(Handle(), &P);
    return P;
}

void TWinControl::UpdateBounds() {
    RECT R;
    GetWindowRect(FHandle, &R);
    if (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(nullptr, GetParent(FHandle), reinterpret_cast<POINT*>(&R), 2);
    TRect B = R;
    if (B == BoundsRect()) return;
    BoundsChanged(StoreBounds(B));
}

void TWinControl::SetZOrder(bool TopMost) {
    TControl::SetZOrder(TopMost);
    if (FHandle)
        SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::ScrollBy(int DeltaX, int DeltaY) {
    for (TControl* C : FControls)
        C->SetBounds(C->FLeft + DeltaX, C->FTop + DeltaY, C->FWidth, C->FHeight);
    Invalidate();
}

// ---- showing

bool TWinControl::Showing() const {
    return FVisible && (!FParent || FParent->Showing());
}

void TWinControl::UpdateShowing() {
    bool Now = FHandle && Showing();
    if (Now == FShowing) return;
    FShowing = Now;
    Perform(CM_SHOWINGCHANGED, 0, 0);
    for (TControl* C : FControls)
        if (C->IsWindowed()) static_cast<TWinControl*>(C)->UpdateShowing();
}

void TWinControl::SetEnabled(bool Value) {
    TControl::SetEnabled(Value);
}

// ---- painting

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, !ControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintWindow(HDC DC) {
    TMessage M{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(M);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    auto It = FControls.begin();
    if (First) It = std::find(FControls.begin(), FControls.end(), First);
    for (; It != FControls.end(); ++It) {
        TControl* C = *It;
        if (C->IsWindowed() || !C->FVisible) continue;
        int Saved = SaveDC(DC);
        POINT Org;
        OffsetWindowOrgEx(DC, -C->FLeft, -C->FTop, &Org);
        IntersectClipRect(DC, 0, 0, C->FWidth, C->FHeight);
        C->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        RestoreDC(DC, Saved);
    }
}

void TWinControl::PaintHandler(TMessage& Message) {
    PAINTSTRUCT PS;
    HDC DC = reinterpret_cast<HDC>(Message.WParam);
    if (!DC) DC = BeginPaint(FHandle, &PS);
    try {
        // Opaque windowless children cover their part of the window: it is left to them.
        int Saved = SaveDC(DC);
        for (TControl* C : FControls)
            if (!C->IsWindowed() && C->FVisible && C->ControlStyle.Contains(csOpaque))
                ExcludeClipRect(DC, C->FLeft, C->FTop, C->FLeft + C->FWidth, C->FTop + C->FHeight);
        PaintWindow(DC);
        RestoreDC(DC, Saved);
        if (FDockManager && UseDockManager) FDockManager->PaintSite(DC);
        PaintControls(DC, nullptr);
    } catch (...) {
        if (!Message.WParam) EndPaint(FHandle, &PS);
        throw;
    }
    if (!Message.WParam) EndPaint(FHandle, &PS);
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
    int Saved = SaveDC(DC);
    POINT Org;
    OffsetWindowOrgEx(DC, -X, -Y, &Org);
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    TMessage M{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    PaintHandler(M);
    RestoreDC(DC, Saved);
}

// ---- focus and tab order

void TWinControl::SetTabStop(bool Value) {
    if (Value == FTabStop) return;
    FTabStop = Value;
    if (FHandle) {
        LONG_PTR S = GetWindowLong(FHandle, GWL_STYLE);
        SetWindowLong(FHandle, GWL_STYLE,
                      Value ? (S | WS_TABSTOP) : (S & ~static_cast<LONG_PTR>(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

int TWinControl::TabOrder() const {
    if (!FParent) return -1;
    auto& L = FParent->FTabList;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (!FParent) return;
    auto& L = FParent->FTabList;
    auto It = std::find(L.begin(), L.end(), this);
    if (It == L.end()) return;
    L.erase(It);
    if (Value < 0 || Value > static_cast<int>(L.size())) Value = static_cast<int>(L.size());
    L.insert(L.begin() + Value, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* C : FTabList) {
        List.push_back(C);
        C->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
    std::vector<TWinControl*> List;
    GetTabOrderList(List);
    if (List.empty()) return nullptr;
    int N = static_cast<int>(List.size());
    auto Found = std::find(List.begin(), List.end(), CurControl);
    int Start = Found == List.end() ? (GoForward ? N - 1 : 0) : static_cast<int>(Found - List.begin());
    int I = Start;
    for (int Step = 0; Step < N; ++Step) {
        I = GoForward ? (I + 1) % N : (I - 1 + N) % N;
        TWinControl* C = List[static_cast<size_t>(I)];
        if (C == CurControl) break;
        if ((!CheckTabStop || C->FTabStop) && (!CheckParent || C->FParent == this) && C->CanFocus()) return C;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    if (TWinControl* C = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) C->SetFocus();
}

bool TWinControl::CanFocus() {
    for (TWinControl* C = this; C; C = C->FParent)
        if (!C->FVisible || !C->FEnabled) return false;
    return true;
}

bool TWinControl::Focused() {
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    win::SetFocus(Handle());
}

TWinControl* TWinControl::TopLevel() {
    TWinControl* C = this;
    while (C->FParent)
        C = C->FParent;
    return C;
}

bool TWinControl::FocusControlChanged(TWinControl* Control) {
    TWinControl* Old = FFocusedChild;
    if (Old == Control) return true;
    if (Old) Old->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Control));
    TWinControl* Common = Old;
    while (Common && !Common->ContainsControl(Control)) {
        Common->Perform(CM_EXIT, 0, 0);
        // An exit handler that moved the focus elsewhere has the last word: this move stops here.
        if (FFocusedChild != Common) return false;
        Common = Common->FParent;
        FFocusedChild = Common;
    }
    FFocusedChild = Control;
    std::vector<TWinControl*> Entered;
    for (TWinControl* C = Control; C && C != Common; C = C->FParent)
        Entered.push_back(C);
    for (auto It = Entered.rbegin(); It != Entered.rend(); ++It)
        (*It)->Perform(CM_ENTER, 0, 0);
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    return true;
}

bool TWinControl::DialogKey(TMessage& Message) {
    WPARAM Key = Message.WParam;
    LRESULT Wanted = Perform(WM_GETDLGCODE, 0, 0);
    if (Wanted & DLGC_WANTALLKEYS) return false;
    switch (Key) {
    case VK_TAB:
        if (Wanted & DLGC_WANTTAB) return false;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (Wanted & DLGC_WANTARROWS) return false;
        [[fallthrough]];
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_CANCEL:
        if (Perform(CM_WANTSPECIALKEY, Key, Message.LParam)) return false;
        break;
    default:
        return false;
    }
    return TopLevel()->Perform(CM_DIALOGKEY, Key, Message.LParam) != 0;
}

void TWinControl::TopLevelDialogKey(TMessage& Message) {
    // Tab walks the tab order of the whole tree; arrows move among the focused control's siblings.
    TWinControl* Current = FFocusedChild;
    switch (Message.WParam) {
    case VK_TAB:
        if (GetKeyState(VK_CONTROL) < 0) break;
        SelectNext(Current, GetKeyState(VK_SHIFT) >= 0, true);
        Message.Result = 1;
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (Current && Current->FParent) {
            bool Forward = Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN;
            if (TWinControl* Next = Current->FParent->FindNextControl(Current, Forward, false, true))
                Next->SetFocus();
        }
        Message.Result = 1;
        return;
    default:
        break;
    }
    Broadcast(Message);
}

bool TWinControl::SetFocusedControl(TWinControl* Control) {
    return FocusControlChanged(Control);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

bool TWinControl::DoKeyDown(TMessage& Message) {
    TWinControl* Top = TopLevel();
    if (Top != this && Top->PreviewsKeys() && Top->DoKeyDown(Message)) return true;
    WORD Key = static_cast<WORD>(Message.WParam);
    KeyDown(Key, KeyDataToShiftState(Message.LParam));
    Message.WParam = Key;
    return Key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    TWinControl* Top = TopLevel();
    if (Top != this && Top->PreviewsKeys() && Top->DoKeyUp(Message)) return true;
    WORD Key = static_cast<WORD>(Message.WParam);
    KeyUp(Key, KeyDataToShiftState(Message.LParam));
    Message.WParam = Key;
    return Key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TWinControl* Top = TopLevel();
    if (Top != this && Top->PreviewsKeys() && Top->DoKeyPress(Message)) return true;
    char Key = static_cast<char>(Message.WParam);
    KeyPress(Key);
    Message.WParam = static_cast<unsigned char>(Key);
    return Key == 0;
}

// ---- text

std::string TWinControl::GetText() {
    return FHandle ? GetWindowTextString(FHandle) : FText;
}

void TWinControl::SetTextBuf(const std::string& Value) {
    FText = Value;
    if (FHandle) SetWindowText(FHandle, Value.c_str());
}

// ---- messages

bool TWinControl::RouteMouseToControl(TMessage& Message) {
    TControl* Target = nullptr;
    if (GCaptureControl && GCaptureControl->FParent == this)
        Target = GCaptureControl;
    else if (GetCapture() != FHandle || !GCaptureControl)
        Target = ControlAtPos(LParamToPoint(Message.LParam), false);
    if (!Target) return false;
    TPoint P = LParamToPoint(Message.LParam);
    Message.Result =
        Target->Perform(Message.Msg, Message.WParam, MAKELPARAM(P.X - Target->FLeft, P.Y - Target->FTop));
    return true;
}

void TWinControl::WndProc(TMessage& Message) {
    if (IsMouseMessage(Message.Msg) && Message.Msg != WM_MOUSEWHEEL) {
        GMousePos = LParamToPoint(Message.LParam);
        win::ClientToScreen(FHandle, &GMousePos);
        if (DragMouseMessage(Message.Msg)) return;
        if (Message.Msg == WM_MOUSEMOVE) CheckMouseControlAt(GMousePos);
        if (RouteMouseToControl(Message)) return;
    }
    if (Message.Msg == WM_KEYDOWN && DragKeyDown(Message.WParam)) return;
    TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
    if (ReflectNotification(this, Message)) return;
    switch (Message.Msg) {
    case WM_PAINT:
        PaintHandler(Message);
        return;
    case WM_ERASEBKGND: {
        HDC DC = reinterpret_cast<HDC>(Message.WParam);
        RECT R;
        win::GetClientRect(FHandle, &R);
        HBRUSH B = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color())));
        FillRect(DC, &R, B);
        DeleteObject(ToObject(B));
        Message.Result = 1;
        return;
    }
    case WM_WINDOWPOSCHANGED:
        // The control takes the window's new bounds before the default handling sends WM_SIZE: a size
        // the display gave (a window manager's resize) is then the one WM_SIZE's handlers read.
        if (FHandle) UpdateBounds();
        DefaultHandler(Message);
        return;
    case WM_SETFOCUS:
        DefaultHandler(Message);
        TopLevel()->SetFocusedControl(this);
        return;
    case CM_FOCUSCHANGED:
        Broadcast(Message);
        return;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(Message.WParam) == FHandle && LOWORD(Message.LParam) == HTCLIENT &&
            gui_detail::SetControlCursor(this)) {
            Message.Result = 1;
            return;
        }
        DefaultHandler(Message);
        return;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: a windowless child that held it through this window, or a
        // drag from here, loses it too; the child hears it as a cancel of what it was doing.
        if (reinterpret_cast<HWND>(Message.LParam) != FHandle) {
            if (GCaptureControl && GCaptureControl->FParent == this) {
                TControl* Lost = GCaptureControl;
                GCaptureControl = nullptr;
                if (CaptureTakenByAnother(Message)) Lost->Perform(WM_CANCELMODE, 0, 0);
            }
            if (GDrag.Control && (GDrag.Control == this || GDrag.Control->FParent == this))
                GDrag.Control->EndDrag(false);
        }
        DefaultHandler(Message);
        // The release will go to the window that took the mouse: a press held here ends now.
        if (CaptureTakenByAnother(Message)) {
            ControlState -= TControlState{csLButtonDown, csClicked};
            CancelPress();
        }
        return;
    case WM_CANCELMODE:
        // A modal form or another application takes over: a windowless child holding the mouse
        // through this window ends what it was doing first.
        if (GCaptureControl && GCaptureControl->FParent == this)
            GCaptureControl->Perform(WM_CANCELMODE, 0, 0);
        TControl::Dispatch(Message);
        return;
    case CM_DIALOGKEY:
        if (!FParent) return TopLevelDialogKey(Message);
        Broadcast(Message);
        return;
    case CM_DIALOGCHAR:
        // An accelerator ("&x") reaches only the controls a click would act on: shown and enabled, with
        // every container around them (this one passed the same test on its way here).
        for (size_t I = 0; I < FControls.size() && Message.Result == 0; ++I)
            if (FControls[I]->Visible() && FControls[I]->Enabled()) FControls[I]->WindowProc(Message);
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!IsMenuKey(this, Message) && !DoKeyDown(Message) && !DialogKey(Message)) DefaultHandler(Message);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(Message)) DefaultHandler(Message);
        return;
    case WM_CHAR:
        if (!DoKeyPress(Message)) DefaultHandler(Message);
        return;
    case WM_SYSCHAR:
        // Alt+letter: the accelerators ("&x") of the controls under the same top-level control.
        if (!DoKeyPress(Message) && !TopLevel()->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam))
            DefaultHandler(Message);
        return;
    case WM_NCDESTROY:
        // The window may go with its owner or the window system: the control forgets it either way.
        DefaultHandler(Message);
        HandleMap().erase(FHandle);
        FHandle = nullptr;
        FShowing = false;
        return;
    case CM_SHOWINGCHANGED:
        if (FHandle) ShowWindow(FHandle, FShowing ? SW_SHOWNA : SW_HIDE);
        return;
    case CM_VISIBLECHANGED:
        UpdateShowing();
        return;
    case CM_ENABLEDCHANGED:
        if (FHandle) EnableWindow(FHandle, FEnabled);
        Invalidate();
        return;
    case CM_COLORCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTCOLORCHANGED);
        return;
    case CM_FONTCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTFONTCHANGED);
        return;
    case CM_CTL3DCHANGED:
        NotifyControls(CM_PARENTCTL3DCHANGED);
        return;
    case CM_SHOWHINTCHANGED:
        NotifyControls(CM_PARENTSHOWHINTCHANGED);
        return;
    case CM_BIDIMODECHANGED:
        // The window's right-to-left styles are made with it (wParam 1: the caller sees to that).
        if (Message.WParam == 0) RecreateWnd();
        Invalidate();
        NotifyControls(CM_PARENTBIDIMODECHANGED);
        return;
    case CM_PARENTFONTCHANGED:
    case CM_PARENTCOLORCHANGED:
    case CM_PARENTCTL3DCHANGED:
    case CM_PARENTSHOWHINTCHANGED:
    case CM_PARENTBIDIMODECHANGED:
        // A windowed control passes what it took from its parent on to its own children.
        TControl::Dispatch(Message);
        return;
    default:
        if (FDefWndProc && FDefWndProc != &DefWindowProc &&
            (IsMouseMessage(Message.Msg) || Message.Msg == WM_MOUSEWHEEL)) {
            // A wrapped native class follows the mouse itself (caret, selection, capture): it hears
            // the buttons before the control's events, which then see what the press did, and the
            // wheel the control leaves unused.
            if (Message.Msg == WM_MOUSEWHEEL) {
                TShiftState Shift = KeysToShiftState(LOWORD(Message.WParam));
                if (DoMouseWheel(Shift, GET_WHEEL_DELTA_WPARAM(Message.WParam),
                                 LParamToPoint(Message.LParam)))
                    Message.Result = 1;
                else
                    DefaultHandler(Message);
                return;
            }
            // The press may end in an event that frees the control: only one still here goes on.
            HWND Own = FHandle;
            DefaultHandler(Message);
            if (Own && FindControl(Own) == this) TControl::Dispatch(Message);
            return;
        }
        TControl::Dispatch(Message);
    }
}

void TWinControl::DefaultHandler(TMessage& Message) {
    if (DefaultReflectedHandler(this, Message)) return;
    if (!FHandle) return TControl::DefaultHandler(Message);
    Message.Result = CallWindowProc(FDefWndProc ? FDefWndProc : &DefWindowProc, FHandle, Message.Msg,
                                    Message.WParam, Message.LParam);
}

// ---- the control under the pointer

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
    HWND H = WindowFromPoint(Pos);
    TWinControl* W = TWinControl::FindControl(H);
    if (!W) return nullptr;
    POINT P = Pos;
    win::ScreenToClient(H, &P);
    TControl* C = W->ControlAtPos(P, AllowDisabled);
    return C ? C : W;
}

void CheckMouseControl() {
    POINT P;
    GetCursorPos(&P);
    CheckMouseControlAt(P);
}

void gui_detail::CheckMouseControlAt(POINT P) {
    TControl* Now =
        GetCapture() && !GCaptureControl ? TWinControl::FindControl(GetCapture()) : FindDragTarget(P, false);
    if (GCaptureControl) Now = GCaptureControl;
    if (Now == GMouseControl) return;
    TControl* Old = GMouseControl;
    GMouseControl = Now;
    if (Old) Old->Perform(CM_MOUSELEAVE, 0, 0);
    if (Now && GMouseControl == Now) Now->Perform(CM_MOUSEENTER, 0, 0);
}

// ---- canvases and the two painted control bases

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::FreeHandle() {
    if (!FDCWindow) return;
    HDC DC = Handle();
    SetHandle(nullptr);
    ReleaseDC(FDCWindow, DC);
    FDCWindow = nullptr;
}

void TControlCanvas::CreateHandle() {
    if (!FControl) return;
    if (FControl->IsWindowed()) {
        FDCWindow = static_cast<TWinControl*>(FControl)->Handle();
        SetHandle(GetDC(FDCWindow));
        return;
    }
    TWinControl* P = FControl->Parent();
    if (!P) return;
    FDCWindow = P->Handle();
    HDC DC = GetDC(FDCWindow);
    POINT Org;
    OffsetWindowOrgEx(DC, -FControl->Left(), -FControl->Top(), &Org);
    IntersectClipRect(DC, 0, 0, FControl->Width(), FControl->Height());
    SetHandle(DC);
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

namespace {
// Runs a Paint method with the canvas on the DC it was given (and off it again, also on an error).
template <class F> void PaintOn(TControlCanvas* Canvas, HDC DC, F Paint) {
    Canvas->FreeHandle();
    Canvas->SetHandle(DC);
    try {
        Paint();
    } catch (...) {
        Canvas->SetHandle(nullptr);
        throw;
    }
    Canvas->SetHandle(nullptr);
}
} // namespace

void TGraphicControl::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_PAINT && Message.WParam)
        return PaintOn(FCanvas.get(), reinterpret_cast<HDC>(Message.WParam), [this] { Paint(); });
    TControl::Dispatch(Message);
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(HDC DC) {
    PaintOn(FCanvas.get(), DC, [this] { Paint(); });
}
