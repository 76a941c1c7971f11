// Hit testing of the skinned frame, hover tracking of its objects, mouse routing to them, dragging of
// shaped forms and magnetic docking to the work area's edges.
#include "skin/form/SkinForm.h"

#include "platform/gui/Forms.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"
#include "skin/bases/SkinHint.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"

#include <cstdlib>

using namespace win;

namespace {
bool IsCaptionObject(const TspActiveSkinObject* O) {
    return dynamic_cast<const TspSkinCaptionObject*>(O) != nullptr;
}
bool In(const TRect& R, TPoint P) {
    return P.X >= R.Left && P.Y >= R.Top && P.X < R.Right && P.Y < R.Bottom;
}
} // namespace

void TspSkinForm::PointToNCPoint(TPoint& P) {
    if (!IsMDIChild()) {
        P.X -= FForm->Left();
        P.Y -= FForm->Top();
        return;
    }
    P = FForm->ScreenToClient(P);
    if (FSkinInUse) {
        P.X += NewClRect.Left;
        P.Y += NewClRect.Top;
    } else {
        P.X += kDefBorder;
        P.Y += GetDefCaptionHeight() + kDefBorder;
    }
}

bool TspSkinForm::InForm(TPoint P) {
    return FForm->HandleAllocated() && WindowFromPoint(POINT{P.X, P.Y}) == FForm->Handle();
}

bool TspSkinForm::CanObjectTest(bool ARollUp) const {
    return FSupportNCArea ? !ARollUp : ARollUp == RollUpState;
}

bool TspSkinForm::GetFullDragg() {
    BOOL Full = TRUE;
    SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &Full, 0);
    return Full != FALSE;
}

// ---- hit codes ---------------------------------------------------------------------------------------

namespace {
// The sizing codes by the frame's sizing hit points; 0 when P is in none of the border parts.
int SizingCode(TPoint P, TPoint LT, TPoint RT, TPoint LB, TPoint RB, const TRect& CR, int W, int H) {
    if (P.X <= LT.X && P.Y <= LT.Y) return HTTOPLEFT;
    if (P.X >= RT.X && P.Y <= RT.Y) return HTTOPRIGHT;
    if (P.X <= LB.X && P.Y >= LB.Y) return HTBOTTOMLEFT;
    if (P.X >= RB.X && P.Y >= RB.Y) return HTBOTTOMRIGHT;
    if (In(TRect{LT.X, 0, RT.X, CR.Top}, P)) return HTTOP;
    if (In(TRect{LB.X, CR.Bottom, RB.X, H}, P)) return HTBOTTOM;
    if (In(TRect{0, LT.Y, CR.Left, LB.Y}, P)) return HTLEFT;
    if (In(TRect{CR.Right, RT.Y, W, RB.Y}, P)) return HTRIGHT;
    return 0;
}
} // namespace

// Whether P lies within the skin's border width of the window's outline.
static bool NearBorder(TspSkinForm& F, TspSkinData& S, TPoint P, int W, int H) {
    const int B = S.BorderWidth;
    const TPoint Probes[4] = {{P.X - B, P.Y}, {P.X, P.Y - B}, {P.X + B, P.Y}, {P.X, P.Y + B}};
    const TRect Window{0, 0, W, H};
    const bool HasMask = S.MaskPicture && !S.MaskPicture->Empty();
    if (!HasMask) {
        for (TPoint Q : Probes)
            if (!In(Window, Q)) return true;
        return false;
    }
    if (In(F.NewMaskRectArea, P)) return false;
    for (TPoint Q : Probes)
        if (!F.PtInMask(Q)) return true;
    return false;
}

int TspSkinForm::NewNCHitTest(TPoint P) {
    // The caption objects that take part now: on the frame those are the ones of the unrolled look
    // also while the form is rolled up, else a rolled-up form could be neither moved nor unrolled by
    // its caption.
    bool OnCap = false;
    for (auto& O : ObjectList)
        if (IsCaptionObject(O.get()) && CanObjectTest(O->RollUp) && O->Visible && In(O->ObjectRect, P))
            OnCap = true;
    if (RollUpState || WindowState == wsMinimized) return OnCap ? HTCAPTION : HTOBJECT;
    if (FActiveObject != -1 && !OnCap && !In(NewClRect, P) && !FInMoveSizeLoop) return HTOBJECT;
    const int W = FForm->Width(), H = FForm->Height();
    if (WindowState != wsMaximized && Sizeable && FSkinData) {
        if (NearBorder(*this, *FSkinData, P, W, H)) {
            if (int Code = SizingCode(P, NewHitTestLTPoint, NewHitTestRTPoint, NewHitTestLBPoint,
                                      NewHitTestRBPoint, NewClRect, W, H))
                return Code;
        }
    }
    if (In(NewClRect, P)) return HTCLIENT;
    return OnCap ? HTCAPTION : HTOBJECT;
}

int TspSkinForm::NewDefNCHitTest(TPoint P) {
    const int W = FForm->Width(), H = FForm->Height();
    constexpr int E = 2; // the default frame's sizing edge
    if (WindowState == wsNormal && !RollUpState && Sizeable) {
        if (FActiveObject != -1) return HTOBJECT;
        if (P.X <= E && P.Y <= E) return HTTOPLEFT;
        if (P.X >= W - E && P.Y <= E) return HTTOPRIGHT;
        if (P.X <= E && P.Y >= H - E) return HTBOTTOMLEFT;
        if (P.X >= W - E && P.Y >= H - E) return HTBOTTOMRIGHT;
        if (P.X <= E) return HTLEFT;
        if (P.Y <= E) return HTTOP;
        if (P.X >= W - E) return HTRIGHT;
        if (P.Y >= H - E) return HTBOTTOM;
    }
    if (In(GetDefCaptionRect(), P)) return HTCAPTION;
    const int C = GetDefCaptionHeight();
    if (In(TRect{kDefBorder, C + kDefBorder, W - kDefBorder, H - kDefBorder}, P)) return HTCLIENT;
    return HTOBJECT;
}

int TspSkinForm::NewHitTest(TPoint P) {
    if (!Sizeable || WindowState == wsMaximized || RollUpState || FActiveObject != -1 || !FSkinInUse ||
        !FSkinData)
        return HTCLIENT;
    if (!IsNullRect(SizeGripRect) && In(SizeGripRect, P)) return HTBOTTOMRIGHT;
    const int W = FForm->ClientWidth(), H = FForm->ClientHeight();
    if (!NearBorder(*this, *FSkinData, P, W, H)) return HTCLIENT;
    int Code = SizingCode(P, NewHitTestLTPoint, NewHitTestRTPoint, NewHitTestLBPoint, NewHitTestRBPoint,
                          NewClRect, W, H);
    return Code ? Code : HTCLIENT;
}

// ---- hover -------------------------------------------------------------------------------------------

void TspSkinForm::TestActive(int X, int Y, bool AActive) {
    if (ObjectList.empty()) return;
    TBusy Busy(this);
    CheckMouseCapture();
    if (!(FFormActive || !FSupportNCArea) || FInMoveSizeLoop) return;
    if (IsMDIChild() && WindowState == wsMaximized) return;
    if (FSupportNCArea && FForm->BorderStyle() == bsNone) return;
    FOldActiveObject = FActiveObject;
    int Hit = -1;
    for (std::size_t I = 0; I < ObjectList.size(); ++I) {
        TspActiveSkinObject* O = ObjectList[I].get();
        if (!CanObjectTest(O->RollUp) || !O->Enabled || !O->Visible) continue;
        TPoint P{X, Y};
        if (In(O->ObjectRect, P) && O->InActiveMask(X - O->ObjectRect.Left, Y - O->ObjectRect.Top)) {
            Hit = static_cast<int>(I);
            break;
        }
    }
    FActiveObject = AActive ? Hit : -1;
    if (FMouseCaptureObject != -1 && FActiveObject != FMouseCaptureObject) FActiveObject = -1;
    const int Count = static_cast<int>(ObjectList.size());
    if (FActiveObject >= Count) FActiveObject = -1;
    if (FOldActiveObject >= Count) FOldActiveObject = -1;
    if (FActiveObject == FOldActiveObject) return;
    const bool Hints = ShowObjectHint && SkinHint;
    if (FOldActiveObject != -1) {
        TspActiveSkinObject* O = ObjectList[FOldActiveObject].get();
        if (O->Enabled && O->Visible) {
            O->MouseLeave();
            if (Hints && !O->Hint.empty()) SkinHint->HideHint();
        }
    }
    if (FActiveObject != -1) {
        TspActiveSkinObject* O = ObjectList[FActiveObject].get();
        if (O->Enabled && O->Visible) {
            O->MouseEnter();
            if (Hints && FFormActive && !O->Hint.empty()) SkinHint->ActivateHint2(O->Hint);
        }
    }
}

void TspSkinForm::TestCursors() {
    if (!FSkinData) return;
    // An object without a cursor of its own shows the form's.
    int Index = FActiveObject != -1 ? ObjectList[FActiveObject]->CursorIndex : -1;
    if (Index == -1) Index = FSkinData->CursorIndex;
    TCursor C = Index == -1 ? crDefault : static_cast<TCursor>(Index + FSkinData->StartCursorIndex);
    if (FForm->Cursor() != C) FForm->SetCursor(C);
}

void TspSkinForm::TestMouse(TObject*) {
    if (!FSupportNCArea && !FSkinInUse) return;
    POINT C{};
    GetCursorPos(&C);
    TPoint P{C.x, C.y};
    if (FSupportNCArea) {
        if (!InForm(P)) {
            FHoverTimer->SetEnabled(false);
            TestActive(-1, -1, false);
            return;
        }
        if (FInMoveSizeLoop) {
            FHoverTimer->SetEnabled(false);
            return;
        }
        PointToNCPoint(P);
        if (!In(NewClRect, P))
            TestActive(P.X, P.Y, true);
        else if (FActiveObject != -1)
            TestActive(-1, -1, true);
        return;
    }
    if (!FDragging) {
        if (InForm(P)) {
            TPoint Cl = FForm->ScreenToClient(P);
            TestActive(Cl.X, Cl.Y, true);
        } else {
            TestActive(-1, -1, false);
            FMouseTracking = false;
            FHoverTimer->SetEnabled(false);
        }
    }
    if (UseSkinCursors) TestCursors();
}

// ---- routing -----------------------------------------------------------------------------------------

void TspSkinForm::MouseMove(int X, int Y) {
    if (!FSupportNCArea && FDragging) return;
    TBusy Busy(this);
    int I = FMouseCaptureObject != -1 ? FMouseCaptureObject : FActiveObject;
    if (I >= 0 && I < static_cast<int>(ObjectList.size())) ObjectList[I]->MouseMove(X, Y);
}

void TspSkinForm::MouseDown(TMouseButton Button, int X, int Y) {
    if (!FSupportNCArea) FDragging = false;
    TBusy Busy(this);
    CheckMouseCapture();
    TestActive(X, Y, true);
    if (FActiveObject != -1) {
        TspActiveSkinObject* O = ObjectList[FActiveObject].get();
        // A press on the caption goes on to the platform's move loop, which takes the mouse itself.
        if (FSupportNCArea && !IsCaptionObject(O) && FForm->HandleAllocated()) SetCapture(FForm->Handle());
        FMouseCaptureObject = FActiveObject;
        O->MouseDown(X, Y, Button);
    } else if (!FSupportNCArea && Button == mbLeft && WindowState != wsMaximized && DraggAble) {
        StartDragg(X, Y);
    }
}

void TspSkinForm::MouseUp(TMouseButton Button, int X, int Y) {
    if (!FSupportNCArea) EndDragg();
    TBusy Busy(this);
    if (FMouseCaptureObject < 0 || FMouseCaptureObject >= static_cast<int>(ObjectList.size())) {
        FMouseCaptureObject = -1;
        return;
    }
    TspActiveSkinObject* O = ObjectList[FMouseCaptureObject].get();
    // The index goes first: the object's release may close the form or change the object list, and
    // giving the mouse back must not count as losing it.
    FMouseCaptureObject = -1;
    if (FSupportNCArea && !IsCaptionObject(O) && GetCapture() == FForm->Handle()) ReleaseCapture();
    O->MouseUp(X, Y, Button);
}

void TspSkinForm::CheckMouseCapture() {
    // A frame press holds the mouse until its release; a press whose mouse went to another window (a
    // modal form its command opened) will hear no release.
    // (A caption press never takes the mouse: the move loop does.)
    if (FMouseCaptureObject < 0 || FMouseCaptureObject >= static_cast<int>(ObjectList.size()) ||
        !FSupportNCArea || !FForm->HandleAllocated() ||
        IsCaptionObject(ObjectList[FMouseCaptureObject].get()))
        return;
    if (GetCapture() != FForm->Handle()) MouseCaptureLost();
}

void TspSkinForm::MouseCaptureLost() {
    if (FMouseCaptureObject < 0 || FMouseCaptureObject >= static_cast<int>(ObjectList.size())) {
        FMouseCaptureObject = -1;
        return;
    }
    TBusy Busy(this);
    TspActiveSkinObject* O = ObjectList[FMouseCaptureObject].get();
    FMouseCaptureObject = -1;
    // Released away from the object: it comes up and runs nothing.
    O->MouseIn = O->Active = false;
    O->MouseUp(O->ObjectRect.Left - 1, O->ObjectRect.Top - 1, mbLeft);
    if (FActiveObject != -1 && ObjectList[FActiveObject].get() == O) FActiveObject = -1;
}

void TspSkinForm::MouseDBlClick() {
    TBusy Busy(this);
    if (FActiveObject >= 0 && FActiveObject < static_cast<int>(ObjectList.size()))
        ObjectList[FActiveObject]->DblClick();
}

// ---- dragging and docking ----------------------------------------------------------------------------

void TspSkinForm::StartDragg(int X, int Y) {
    FDragging = true;
    FDragPos = FForm->ClientToScreen(TPoint{X, Y});
}

void TspSkinForm::EndDragg() {
    FDragging = false;
}

void TspSkinForm::DoMagnetic(int& L, int& T, int W, int H) {
    const int M = MagneticSize;
    TRect R;
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    if (IsMDIChild() && Main && Main->HandleAllocated()) {
        RECT C{};
        GetClientRect(Main->Handle(), &C);
        TPoint O = Main->ClientOrigin();
        R = TRect{O.X, O.Y, O.X + C.right, O.Y + C.bottom};
    } else {
        R = GetMonitorWorkArea(FForm->HandleAllocated() ? FForm->Handle() : nullptr, true);
    }
    POINT Cur{};
    GetCursorPos(&Cur);
    // One edge: Pos is the proposed coordinate, Edge the docking line, Cursor and Ref the cursor's
    // coordinate now and where it was when the edge caught the window.
    auto Snap = [M](int& Pos, int Edge, int Offset, int Cursor, int& Ref, bool& Stuck) {
        const bool Near = Edge - M < Pos + Offset && Pos + Offset < Edge + M;
        if (Near && !Stuck) {
            Pos = Edge - Offset;
            Ref = Cursor;
        } else if (Stuck) {
            Pos = std::abs(Cursor - Ref) > M ? Cursor + Edge - Offset - Ref : Edge - Offset;
        }
        Stuck = Near;
    };
    Snap(L, R.Left, 0, Cur.x, FStickPos.X, FStickLeft);
    Snap(T, R.Top, 0, Cur.y, FStickPos.Y, FStickTop);
    Snap(L, R.Right, W, Cur.x, FStickPos.X, FStickRight);
    Snap(T, R.Bottom, H, Cur.y, FStickPos.Y, FStickBottom);
}
