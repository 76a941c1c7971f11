// Drag and drop between controls: the source holds the mouse capture, the control under the pointer
// is asked whether it accepts, and the release drops on it.
#include "platform/gui/Controls.h"
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/Forms.h"

#include "platform/win/Input.h"
#include "platform/win/Paint.h"

#include <cstdlib>
#include <vector>

using namespace win;

namespace gui_detail {

TDragSession GDrag;

namespace {

POINT MessagePoint() {
    return GMousePos;
}

TPoint ClientPoint(TControl* C, POINT Screen) {
    return C->ScreenToClient(Screen);
}

// The dragged control's drag cursor where the drop would be taken, the no-drop cursor elsewhere.
void ShowDragCursor() {
    win::SetCursor(Screen->Cursors(GDrag.Accepted ? GDrag.Control->DragCursor : crNoDrop));
}

void MoveOver(POINT P) {
    if (GDrag.Dock) return DockMoveOver(P);
    TControl* Now = FindDragTarget(P, false);
    TControl* Old = GDrag.Target;
    if (Now != Old && Old) {
        bool Ignored = false;
        TPoint Q = ClientPoint(Old, P);
        Old->DragOver(GDrag.Source, Q.X, Q.Y, dsDragLeave, Ignored);
    }
    GDrag.Target = Now;
    GDrag.Accepted = false;
    if (Now) {
        TPoint Q = ClientPoint(Now, P);
        bool Accept = false;
        Now->DragOver(GDrag.Source, Q.X, Q.Y, Now == Old ? dsDragMove : dsDragEnter, Accept);
        GDrag.Accepted = Accept;
    }
    if (GDrag.Control) ShowDragCursor();
}

// Whether the drag moves its control into a dock site rather than dropping it on a control.
bool Docks(TControl* Control) {
    return Control->DragKind == dkDock || GDrag.Docking;
}

} // namespace

void BeginDockDrag(TControl* Control) {
    Control->BeginDrag(false);
    if (GDrag.Control == Control) GDrag.Docking = true;
}

void InvertScreenRects(const std::vector<RECT>& Rects, bool Pattern) {
    win::InvertScreenRects(Rects, Pattern ? ScreenInversion::OddPixels : ScreenInversion::Solid);
}

bool DragMouseMessage(UINT Msg) {
    if (!GDrag.Control) return false;
    POINT P = MessagePoint();
    if (Msg == WM_MOUSEMOVE) {
        if (!GDrag.Started) {
            if (std::abs(P.x - GDrag.Start.x) < GDrag.Threshold &&
                std::abs(P.y - GDrag.Start.y) < GDrag.Threshold)
                return false; // not a drag yet: the source sees its moves as usual
            GDrag.Started = true;
            if (Docks(GDrag.Control))
                StartDock(GDrag.Control);
            else
                GDrag.Control->DoStartDrag(GDrag.Source);
        }
        MoveOver(P);
        return true;
    }
    if (Msg == WM_LBUTTONUP) {
        bool Started = GDrag.Started;
        GDrag.Control->EndDrag(true);
        return Started;
    }
    return GDrag.Started;
}

bool DragKeyDown(WPARAM Key) {
    if (Key != VK_ESCAPE) return false;
    // A windowless control's own drag (a splitter's bar) never has the focus: Esc reaches it here.
    if (GCaptureControl && GCaptureControl->Perform(CM_CANCELDRAG, 0, 0)) return true;
    if (!GDrag.Control || !GDrag.Started) return false;
    GDrag.Control->EndDrag(false);
    return true;
}

} // namespace gui_detail

using namespace gui_detail;

void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (GDrag.Control) return;
    constexpr int kDragThreshold = 5;
    GDrag = TDragSession{};
    GDrag.Control = this;
    GDrag.Source = this;
    GDrag.Threshold = Threshold < 0 ? kDragThreshold : Threshold;
    GDrag.Start = MessagePoint();
    SetMouseCapture(true);
    if (Immediate) {
        GDrag.Started = true;
        if (Docks(this))
            StartDock(this);
        else
            DoStartDrag(GDrag.Source);
        MoveOver(GDrag.Start);
    }
}

bool TControl::Dragging() const {
    return GDrag.Control == this && GDrag.Started;
}

void TControl::EndDrag(bool Drop) {
    if (GDrag.Control != this) return;
    TDragSession D = GDrag;
    GDrag = TDragSession{};
    SetMouseCapture(false);
    if (!D.Started) return;
    win::SetCursor(Screen->Cursors(Screen->Cursor()));
    if (D.Dock) return EndDock(D, Drop);
    POINT P = MessagePoint();
    if (!Drop && D.Target) {
        // A cancelled drag leaves the control it was over as it was before.
        bool Ignored = false;
        const TPoint Q = ClientPoint(D.Target, P);
        D.Target->DragOver(D.Source, Q.X, Q.Y, dsDragLeave, Ignored);
    }
    TControl* Target = Drop && D.Accepted ? D.Target : nullptr;
    TPoint Q = Target ? ClientPoint(Target, P) : TPoint(P);
    if (Target) Target->DragDrop(D.Source, Q.X, Q.Y);
    DoEndDrag(Target, Q.X, Q.Y);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    // A control that listens for drags accepts them unless its handler says otherwise.
    Accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TObject*& DragObject) {
    if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}
