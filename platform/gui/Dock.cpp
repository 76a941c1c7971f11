// Docking: a dkDock drag finds the dock site under the pointer, shows where its control would go
// and, when dropped, docks the control there or floats it in a host form of its own.
#include "platform/gui/Controls.h"
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/DockForm.h"
#include "platform/gui/DockTree.h"

#include "platform/win/Geometry.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <vector>

using namespace win;

namespace {

// How far around its window a site takes clients unless OnGetSiteInfo says otherwise.
constexpr int kInfluenceMargin = 10;

TRect ScreenBounds(TControl* C) {
    const TPoint O = C->Parent() ? C->Parent()->ClientToScreen(TPoint(0, 0)) : TPoint(0, 0);
    return Bounds(O.X + C->Left(), O.Y + C->Top(), C->Width(), C->Height());
}

void CollectSites(TWinControl* C, std::vector<TWinControl*>& Sites) {
    if (!C->Showing()) return;
    if (C->DockSite) Sites.push_back(C);
    for (int I = 0; I < C->ControlCount(); ++I)
        if (C->Controls(I)->IsWindowed()) CollectSites(static_cast<TWinControl*>(C->Controls(I)), Sites);
}

// The site that takes Client at the screen point P: of the sites whose influence holds P, the one
// under the pointer, else the smallest.
TWinControl* FindDockSite(TControl* Client, TPoint P) {
    std::vector<TWinControl*> Sites;
    EnumWindows([&](HWND H) {
        if (TWinControl* C = TWinControl::FindControl(H); C && IsWindowVisible(H)) CollectSites(C, Sites);
        return TRUE;
    });
    TControl* Under = FindDragTarget(P, false);
    auto* Own = Client->IsWindowed() ? static_cast<TWinControl*>(Client) : nullptr;
    TWinControl* Best = nullptr;
    bool BestUnder = false;
    long long BestArea = 0;
    for (TWinControl* Site : Sites) {
        if (Own && Own->ContainsControl(Site)) continue; // not into itself
        TRect Influence;
        bool CanDock = true;
        Site->GetSiteInfo(Client, Influence, P, CanDock);
        if (!CanDock || !gui_detail::ContainsPoint(Influence, P)) continue;
        const bool IsUnder = Under && Site->ContainsControl(Under);
        const long long Area = static_cast<long long>(Influence.Width()) * Influence.Height();
        // A site under the pointer beats one whose margin merely reaches it, whatever their sizes.
        // Between equals the smaller area wins, so a 100 x 300 panel inside a 400 x 300 form is
        // chosen (30000 against 120000); on a tie the first one found stays.
        if (!Best || (IsUnder && !BestUnder) || (IsUnder == BestUnder && Area < BestArea)) {
            Best = Site;
            BestUnder = IsUnder;
            BestArea = Area;
        }
    }
    return Best;
}

// The rectangle a floating control takes when the pointer is at P.
TRect FloatRect(TDragDockObject* D, TPoint P) {
    TControl* C = D->Control();
    return Bounds(P.X - D->GrabOffset.X, P.Y - D->GrabOffset.Y, C->UndockWidth(), C->UndockHeight());
}

// Inverts the frame of R, Width pixels thick, every other pixel of it.
void InvertFrame(const TRect& R, int Width) {
    // A rectangle this thin has no room for four separate bars, which would overlap and cancel
    // out, so all of it is inverted.
    if (R.Width() <= 2 * Width || R.Height() <= 2 * Width) {
        gui_detail::InvertScreenRects({R}, true);
        return;
    }
    // The side bars start below the top bar and stop above the bottom one, because a pixel
    // inverted twice would look untouched.
    gui_detail::InvertScreenRects({TRect(R.Left, R.Top, R.Right, R.Top + Width),
                                   TRect(R.Left, R.Bottom - Width, R.Right, R.Bottom),
                                   TRect(R.Left, R.Top + Width, R.Left + Width, R.Bottom - Width),
                                   TRect(R.Right - Width, R.Top + Width, R.Right, R.Bottom - Width)},
                                  true);
}

} // namespace

// ---- the dock drag object

TDragDockObject::~TDragDockObject() {
    EraseDragDockImage();
}

// FShownRect remembers where the frame was drawn, because DockRect may have moved on by the time
// it is erased. FrameWidth has to stay the same while the frame shows, or the second inversion
// would not match the first.
void TDragDockObject::DrawDragDockImage() {
    if (FShown && FShownRect == DockRect) return;
    EraseDragDockImage();
    InvertFrame(DockRect, FrameWidth);
    FShownRect = DockRect;
    FShown = true;
}

void TDragDockObject::EraseDragDockImage() {
    if (!FShown) return;
    InvertFrame(FShownRect, FrameWidth);
    FShown = false;
}

// ---- the drag

namespace gui_detail {

void StartDock(TControl* Control) {
    TDragDockObject* D = nullptr;
    Control->DoStartDock(D);
    if (!D) {
        GDrag.DockOwned = std::make_shared<TDragDockObject>(Control);
        D = GDrag.DockOwned.get();
    }
    GDrag.Dock = D;
    GDrag.Source = D;
    // The pointer keeps its place in the control, scaled to the size the control floats at.
    const TRect Own = ScreenBounds(Control);
    const TPoint P = GDrag.Start;
    // A press 50 pixels into a control 200 wide that floats 120 wide gives 50 * 120 / 200 = 30.
    // The maximum with 1 keeps a control of no size from dividing by zero.
    D->GrabOffset = TPoint((P.X - Own.Left) * Control->UndockWidth() / std::max(1, Own.Width()),
                           (P.Y - Own.Top) * Control->UndockHeight() / std::max(1, Own.Height()));
    D->DragPos = P;
    D->DockRect = Own;
    D->DrawDragDockImage();
}

// Each move goes in a fixed order: the site left behind is told, the new one is asked, then the
// frame is drawn from the outcome. The answer is kept in GDrag, which holds the session, and in
// the drag object.
void DockMoveOver(POINT Pos) {
    TDragDockObject* D = GDrag.Dock;
    const TPoint P = Pos;
    D->DragPos = P;
    TWinControl* Site = FindDockSite(D->Control(), P);
    auto* Old = static_cast<TWinControl*>(GDrag.Target);
    if (Old && Old != Site) {
        bool Ignored = false;
        const TPoint Q = Old->ScreenToClient(P);
        Old->DockOver(D, Q.X, Q.Y, dsDragLeave, Ignored);
    }
    bool Accept = false;
    if (Site) {
        // Acceptance is assumed, so a site without an OnDockOver handler takes the control.
        // DockOver also sets DockRect, DropOnControl and DropAlign on the way.
        Accept = true;
        const TPoint Q = Site->ScreenToClient(P);
        Site->DockOver(D, Q.X, Q.Y, Site == Old ? dsDragMove : dsDragEnter, Accept);
    }
    GDrag.Target = Site;
    GDrag.Accepted = Accept;
    D->DragTarget = Accept ? Site : nullptr;
    D->Floating = !Accept;
    if (!Accept) {
        D->DropOnControl = nullptr;
        D->DropAlign = alNone;
        D->DockRect = FloatRect(D, P);
    }
    D->DrawDragDockImage();
}

void EndDock(const TDragSession& Drag, bool Drop) {
    TDragDockObject* D = Drag.Dock;
    TControl* C = D->Control();
    // The frame is inverted pixels, so it has to go before docking or floating changes what lies
    // under it.
    D->EraseDragDockImage();
    TWinControl* Target = nullptr;
    TPoint Q = GMousePos;
    if (Drop && Drag.Accepted && Drag.Target) {
        auto* Site = static_cast<TWinControl*>(Drag.Target);
        Q = Site->ScreenToClient(Q);
        // When the present host refuses to let go, the control stays put: it neither docks nor
        // floats, and DoEndDock gets a null target.
        if (C->CanUndock(Site)) {
            Site->DockDrop(D, Q.X, Q.Y);
            Target = Site;
        }
    } else if (Drop) {
        C->ManualFloat(D->DockRect);
    } else if (Drag.Target) {
        // Cancelled: the site it was over forgets it, and the control stays where it was.
        bool Ignored = false;
        const TPoint At = static_cast<TWinControl*>(Drag.Target)->ScreenToClient(Q);
        static_cast<TWinControl*>(Drag.Target)->DockOver(D, At.X, At.Y, dsDragLeave, Ignored);
    }
    // The point is in the site's client coordinates when one had accepted the drop, even if
    // undocking was refused, and in screen coordinates otherwise.
    C->DoEndDock(Target, Q.X, Q.Y);
}

} // namespace gui_detail

// ---- the docked control

bool TControl::Floating() const {
    return FHostDockSite && FHostDockSite == FParent && dynamic_cast<TCustomDockForm*>(FParent);
}

void TControl::DoStartDock(TDragDockObject*& DragObject) {
    if (OnStartDock) OnStartDock(this, DragObject);
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
    if (OnEndDock) OnEndDock(this, Target, X, Y);
}

// Points on or beyond a side take that side, left and right first. Inside, the nearest side wins,
// with ties going to left, right, top, bottom in that order: in a 200 x 100 control the point (30,
// 20) is 30, 170, 20 and 80 away from them, so the answer is alTop.
TAlign TControl::GetDockEdge(TPoint P) const {
    if (P.X <= 0) return alLeft;
    if (P.X >= FWidth) return alRight;
    if (P.Y <= 0) return alTop;
    if (P.Y >= FHeight) return alBottom;
    const int L = P.X, R = FWidth - P.X, T = P.Y, B = FHeight - P.Y;
    const int Least = std::min({L, R, T, B});
    return Least == L ? alLeft : Least == R ? alRight : Least == T ? alTop : alBottom;
}

bool TControl::CanUndock(TWinControl* NewTarget) {
    // Only a site the control is really docked in is asked. A control that is not docked, or that
    // floats in a host form, may leave without asking.
    if (!FHostDockSite || FHostDockSite != FParent || Floating()) return true;
    return FHostDockSite->DoUnDock(NewTarget, this);
}

// Moves the control without asking its old site; EndDock and ManualDock call CanUndock before they
// get here through DockDrop. ARect is in NewSite's client coordinates and counts only when no dock
// manager is in use.
void TControl::DockInto(TWinControl* NewSite, const TRect& ARect, TControl* DropOn, TAlign DropAlign) {
    // A control that leaves a place of its own (not a dock manager's zone) floats at that size later.
    const bool Zoned = FParent && FParent == FHostDockSite && FHostDockSite->DockManager();
    if (!Zoned) {
        FUndockWidth = FWidth;
        FUndockHeight = FHeight;
    }
    SetAlign(alNone);
    TDockTree* Tree = NewSite->UseDockManager ? NewSite->DockManager() : nullptr;
    if (!Tree) SetBoundsRect(ARect);
    SetParent(NewSite);
    FHostDockSite = NewSite;
    SetVisible(true);
    if (Tree) Tree->InsertControl(this, DropAlign, DropOn);
}

bool TControl::ManualDock(TWinControl* NewDockSite, TControl* DropControl, TAlign ControlSide) {
    if (!NewDockSite) {
        const TRect Own = ScreenBounds(this);
        return ManualFloat(Bounds(Own.Left, Own.Top, UndockWidth(), UndockHeight()));
    }
    if (!CanUndock(NewDockSite)) return false;
    // Stands in for a mouse drag, filled in by hand so that PositionDockRect and DockDrop can be
    // used unchanged. No frame is drawn here, so the destructor has nothing to erase.
    TDragDockObject D(this);
    D.DropOnControl = DropControl;
    D.DropAlign = ControlSide;
    D.DragTarget = NewDockSite;
    D.Floating = false;
    D.DragPos = NewDockSite->ClientToScreen(TPoint(0, 0));
    NewDockSite->PositionDockRect(&D);
    const TPoint Q = NewDockSite->ScreenToClient(D.DockRect.TopLeft());
    NewDockSite->DockDrop(&D, Q.X, Q.Y);
    return true;
}

bool TControl::ManualFloat(const TRect& ScreenPos) {
    // A control that already floats keeps its host, which is only moved and shown, and no
    // undocking is asked for.
    TWinControl* Host = Floating() ? FParent : nullptr;
    if (!Host) {
        if (!CanUndock(nullptr)) return false;
        const bool Zoned = FParent && FParent == FHostDockSite && FHostDockSite->DockManager();
        if (!Zoned) {
            FUndockWidth = FWidth;
            FUndockHeight = FHeight;
        }
        auto* Form = new TCustomDockForm(Owner());
        Form->SetCaption(Caption());
        // Owned by the form the control leaves: the host stays above it and goes with it.
        if (FParent) Form->ParentWindow = FParent->TopLevel()->Handle();
        Form->HandleNeeded();
        SetAlign(alNone);
        SetParent(Form);
        SetAlign(alClient);
        FHostDockSite = Form;
        SetVisible(true);
        Host = Form;
    }
    // The host's client area goes where asked: its frame lies around it.
    RECT W = ScreenPos;
    // Grows the rectangle by the host's frame as its actual styles give it: with a frame 8 wide on
    // the left, a client area wanted at 100 puts the window at 92.
    AdjustWindowRectEx(&W, static_cast<DWORD>(GetWindowLong(Host->Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(Host->Handle(), GWL_EXSTYLE)));
    Host->SetBounds(W.left, W.top, W.right - W.left, W.bottom - W.top);
    if (auto* Form = dynamic_cast<TCustomForm*>(Host)) Form->Show();
    return true;
}

// ---- the dock site

void TWinControl::CreateDockManager() {
    // Made on first need and then kept, so callers may ask again freely. Turning UseDockManager
    // off later leaves the tree in place, which is why DockOver and PositionDockRect test the flag
    // too.
    if (!FDockManager && DockSite && UseDockManager) FDockManager = std::make_unique<TDockTree>(this);
}

int TWinControl::DockClientCount() const {
    return static_cast<int>(std::count_if(FControls.begin(), FControls.end(),
                                          [this](TControl* C) { return C->FHostDockSite == this; }));
}

TControl* TWinControl::DockClients(int Index) const {
    // Index counts down only at controls docked here, since && skips the decrement for the others:
    // Index 1 passes the first client and returns the second. Past the last one the answer is
    // null.
    for (TControl* C : FControls)
        if (C->FHostDockSite == this && Index-- == 0) return C;
    return nullptr;
}

void TWinControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) {
    CreateDockManager();
    RECT W;
    GetWindowRect(Handle(), &W);
    // A window from 100 to 300 across attracts the pointer from 90 to 309, as ContainsPoint leaves
    // out the right edge. The handler runs last and may change the area or clear CanDock.
    InfluenceRect = TRect(W.left - kInfluenceMargin, W.top - kInfluenceMargin, W.right + kInfluenceMargin,
                          W.bottom + kInfluenceMargin);
    if (OnGetSiteInfo) OnGetSiteInfo(this, Client, InfluenceRect, MousePos, CanDock);
}

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
    if (State != dsDragLeave) {
        const TPoint P(X, Y);
        TControl* On = FDockManager && UseDockManager ? FDockManager->ClientAt(P) : nullptr;
        // A control cannot be dropped beside itself, so over its own place the site's edge is
        // used.
        if (On == Source->Control()) On = nullptr;
        Source->DropOnControl = On;
        Source->DropAlign = On ? On->GetDockEdge(TPoint(X - On->Left(), Y - On->Top())) : GetDockEdge(P);
        PositionDockRect(Source);
    }
    if (OnDockOver) OnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y) {
    CreateDockManager();
    const TPoint O = ClientToScreen(TPoint(0, 0));
    const TRect& R = Source->DockRect;
    // DockRect is in screen coordinates and DockInto wants the site's own, so the client origin is
    // taken off. OnDockDrop runs once the control is in place.
    Source->Control()->DockInto(this, TRect(R.Left - O.X, R.Top - O.Y, R.Right - O.X, R.Bottom - O.Y),
                                Source->DropOnControl, Source->DropAlign);
    if (OnDockDrop) OnDockDrop(this, Source, X, Y);
}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
    bool Allow = true;
    if (OnUnDock) OnUnDock(this, Client, NewTarget, Allow);
    return Allow;
}

void TWinControl::PositionDockRect(TDragDockObject* D) {
    CreateDockManager();
    if (FDockManager && UseDockManager) {
        RECT W;
        GetWindowRect(Handle(), &W);
        TRect R = W;
        FDockManager->PositionDockRect(D->Control(), D->DropOnControl, D->DropAlign, R);
        D->DockRect = R;
        return;
    }
    // Without a dock manager the site takes the control as it is, where the pointer holds it.
    D->DockRect = FloatRect(D, D->DragPos);
}
