// The skinned form's own window states: its frame is not the platform's, so it maximizes, parks
// minimized forms, restores and rolls up by moving and sizing the window itself.
#include "skin/form/SkinForm.h"

#include "platform/gui/Forms.h"
#include "platform/win/Geometry.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"

using namespace win;

TspSkinForm* GetSkinFormComponent(TComponent* Form) {
    if (!Form) return nullptr;
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* S = dynamic_cast<TspSkinForm*>(Form->Components(I))) return S;
    return nullptr;
}

TspSkinForm* GetMDIChildSkinFormComponent() {
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    if (!Main) return nullptr;
    for (int I = 0; I < Main->MDIChildCount(); ++I)
        if (TspSkinForm* S = GetSkinFormComponent(Main->MDIChildren(I)); S && S->WindowState == wsMaximized)
            return S;
    return nullptr;
}

TspSkinForm* GetMDIChildSkinFormComponent2() {
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    return Main ? GetSkinFormComponent(Main->ActiveMDIChild()) : nullptr;
}

bool TspSkinForm::IsMainForm() const {
    return Application && Application->MainForm() == FForm;
}

void TspSkinForm::SetWindowState(TWindowState Value) {
    if (Value == WindowState) return;
    // The form's own state from now on: its own bounds, whatever the desktop gave before.
    FDesktopMaximized = FDesktopTiled = false;
    const TWindowState Old = WindowState;
    if (!(Value == wsMinimized && IsMainForm())) WindowState = Value;
    switch (Value) {
    case wsNormal:
        // A roll-up made while maximized is undone, also when the form was minimized on the way.
        if (RollUpState && !FRollUpBeforeMax && (Old == wsMaximized || FMaxRollUpState))
            SetRollUpState(false);
        FRollUpBeforeMax = false;
        DoNormalize();
        break;
    case wsMinimized:
        DoMinimize();
        break;
    case wsMaximized:
        // A roll-up left from an earlier maximized spell is still one made while maximized.
        FRollUpBeforeMax = RollUpState && !FMaxRollUpState;
        DoMaximize();
        break;
    }
}

void TspSkinForm::DoMinimize() {
    if (IsMainForm() || !FSupportNCArea) {
        if (Application) Application->Minimize();
    } else {
        if (IsNullRect(FOldBoundsRect)) FOldBoundsRect = FForm->BoundsRect();
        TPoint P = GetMinimizeCoord();
        FForm->SetBounds(P.X, P.Y, GetMinWidth(), GetMinHeight());
        TCustomForm* Main = Application ? Application->MainForm() : nullptr;
        if (IsMDIChild() && Main && Main->HandleAllocated())
            SendMessage(Main->Handle(), WM_MDICHILDRESTORE, 0, 0);
    }
    if (OnMinimize) OnMinimize(this);
}

TPoint TspSkinForm::GetMinimizeCoord() {
    const int MW = GetMinWidth(), MH = GetMinHeight();
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    TRect Area;
    std::vector<TCustomForm*> Others;
    if (IsMDIChild() && Main) {
        Area = TRect{0, 0, Main->ClientWidth(), Main->ClientHeight()};
        for (int I = 0; I < Main->MDIChildCount(); ++I)
            Others.push_back(Main->MDIChildren(I));
    } else {
        Area = GetMonitorWorkArea(FForm->HandleAllocated() ? FForm->Handle() : nullptr, true);
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (Screen->Forms(I) != Main) Others.push_back(Screen->Forms(I));
    }
    auto Taken = [&](int X, int Y) {
        for (TCustomForm* F : Others) {
            if (F == FForm || !F->Visible()) continue;
            TspSkinForm* S = GetSkinFormComponent(F);
            if (S && S->WindowState == wsMinimized && F->Left() == X && F->Top() == Y) return true;
        }
        return false;
    };
    const TPoint First{Area.Left, Area.Bottom - MH};
    TPoint P = First;
    while (Taken(P.X, P.Y)) {
        P.X += MW;
        if (P.X + MW > Area.Right) {
            P.X = Area.Left;
            P.Y -= MH;
            if (P.Y < Area.Top) return First;
        }
    }
    return P;
}

void TspSkinForm::DoMaximize() {
    if (IsNullRect(FOldBoundsRect)) FOldBoundsRect = FForm->BoundsRect();
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    if (IsMDIChild() && Main) {
        FHoverTimer->SetEnabled(false);
        TestActive(-1, -1, false);
        TRect Area;
        GetMDIWorkArea(Area);
        const bool Same = FForm->Width() == Area.Width() && FForm->Height() == Area.Height();
        FForm->SetBounds(0, 0, Area.Width(), Area.Height());
        if (Same) UpDateForm();
        if (Main->HandleAllocated()) SendMessage(Main->Handle(), WM_MDICHILDMAXIMIZE, 0, 0);
    } else {
        HWND H = FForm->HandleAllocated() ? FForm->Handle() : nullptr;
        TRect Target = GetMonitorWorkArea(H, !MaximizeOnFullScreen);
        if (!MaximizeOnFullScreen) {
            const TRect Whole = GetMonitorWorkArea(H, false);
            const TRect Primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            // A work area as large as the primary screen means an auto-hidden task bar: the pixel
            // left free on each side lets the mouse reach it.
            if (Target == Whole && Whole == Primary)
                Target = TRect{Target.Left + 1, Target.Top + 1, Target.Right - 1, Target.Bottom - 1};
        }
        FForm->SetBoundsRect(Target);
    }
    ShowStatusBarGrip(false);
    if (OnMaximize) OnMaximize(this);
}

TspSkinForm::TStatusBarShowGrip& TspSkinForm::StatusBarShowGrip() {
    static TStatusBarShowGrip ShowGrip;
    return ShowGrip;
}

void TspSkinForm::ShowStatusBarGrip(bool Show) {
    if (StatusBar && StatusBarShowGrip()) StatusBarShowGrip()(StatusBar, Show);
}

void TspSkinForm::DoNormalize() {
    FMaxRollUpState = false;
    // A state set without this component's maximize or minimize left no bounds to return to: the form
    // keeps its own rather than shrinking to nothing.
    if (IsNullRect(FOldBoundsRect)) FOldBoundsRect = FForm->BoundsRect();
    if (FSupportNCArea) {
        if (FFirstShow) {
            FFirstShow = false;
            TPoint P = GetPositionInMonitor(FOldBoundsRect.Left, FOldBoundsRect.Top, FOldBoundsRect.Width(),
                                            FOldBoundsRect.Height());
            FOldBoundsRect = Bounds(P.X, P.Y, FOldBoundsRect.Width(), FOldBoundsRect.Height());
        }
        const bool Same =
            FForm->Width() == FOldBoundsRect.Width() && FForm->Height() == FOldBoundsRect.Height();
        FForm->SetBoundsRect(FOldBoundsRect);
        FHoverTimer->SetEnabled(true);
        if (Same) UpDateForm();
        if (FForm->HandleAllocated())
            RedrawWindow(FForm->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        TCustomForm* Main = Application ? Application->MainForm() : nullptr;
        if (IsMDIChild() && Main && Main->HandleAllocated())
            SendMessage(Main->Handle(), WM_MDICHILDRESTORE, 0, 0);
    } else {
        FForm->SetBoundsRect(FOldBoundsRect);
        FHoverTimer->SetEnabled(true);
    }
    FOldBoundsRect = TRect{};
    ShowStatusBarGrip(true);
    if (OnRestore) OnRestore(this);
}

void TspSkinForm::CheckWindowState() {
    if (FActiveObject < 0 || FActiveObject >= static_cast<int>(ObjectList.size())) return;
    if (!dynamic_cast<TspSkinCaptionObject*>(ObjectList[FActiveObject].get())) return;
    if (RollUpState)
        SetRollUpState(false);
    else if (Sizeable)
        SetWindowState(WindowState == wsMaximized ? wsNormal : wsMaximized);
    else
        SetRollUpState(true);
}

void TspSkinForm::FollowDesktopState(bool Maximized, bool Tiled) {
    if (!Maximized) {
        if (Tiled) {
            // A tile is the desktop's size for the window, not a state of the form's: the form is normal
            // in it and keeps the bounds it had before for its restore (its own maximize keeps them too).
            if (WindowState == wsMaximized) {
                WindowState = wsNormal;
                FormStateShown(false);
            } else if (IsNullRect(FOldBoundsRect)) {
                FOldBoundsRect = BoundsBeforeDesktop();
            }
            FDesktopMaximized = false;
            FDesktopTiled = true;
            return;
        }
        if (WindowState == wsMaximized) {
            SetWindowState(wsNormal);
        } else if (FDesktopTiled) {
            // The desktop gave the window back its own size: nothing of the tile is left to restore.
            FOldBoundsRect = TRect{};
        }
        FDesktopTiled = false;
        return;
    }
    // Maximized over the desktop's own size (a tile), the form keeps the bounds from before that.
    FDesktopMaximized = true;
    FDesktopTiled = false;
    if (WindowState == wsMaximized) return;
    if (IsNullRect(FOldBoundsRect)) FOldBoundsRect = BoundsBeforeDesktop();
    FRollUpBeforeMax = RollUpState && !FMaxRollUpState;
    WindowState = wsMaximized;
    FormStateShown(true);
}

TRect TspSkinForm::BoundsBeforeDesktop() {
    // The desktop may have given its bounds before it told of the state: the window's placement keeps
    // the ones it had.
    WINDOWPLACEMENT P{};
    if (!FForm->HandleAllocated() || !GetWindowPlacement(FForm->Handle(), &P)) return FForm->BoundsRect();
    const RECT& R = P.rcNormalPosition;
    return TRect{R.left, R.top, R.right, R.bottom};
}

void TspSkinForm::FollowDesktopSize(const WINDOWPOS& Pos) {
    if (WindowState != wsMaximized || FDesktopMaximized || IsMDIChild() || (Pos.flags & SWP_NOSIZE)) return;
    // Sized from outside (another program, a manager's own resize): where the window is now stands for
    // its normal bounds.
    WindowState = wsNormal;
    FOldBoundsRect = TRect{};
    FMaxRollUpState = false;
    FormStateShown(false);
}

void TspSkinForm::FormStateShown(bool Maximized) {
    ShowStatusBarGrip(!Maximized);
    // The caption's maximize button shows as restore, or as maximize again.
    if (FForm->HandleAllocated()) RedrawWindow(FForm->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    if (Maximized && OnMaximize) OnMaximize(this);
    if (!Maximized && OnRestore) OnRestore(this);
}

void TspSkinForm::SetRollUpState(bool Value) {
    if (!FSupportNCArea && !FSkinInUse) return;
    if (!FBorderIcons.Contains(TspBorderIcon::biRollUp)) return;
    if (RollUpState && WindowState == wsMaximized && !FMaxRollUpState) return;
    if (WindowState == wsMinimized) return;
    if (WindowState == wsMaximized) FMaxRollUpState = Value;
    if (RollUpState == Value) return;
    if (FSupportNCArea) {
        RollUpState = Value;
        Value ? CreateRollUpForm2() : RestoreRollUpForm2();
    } else if (Value) {
        // A shaped form rolls up onto the skin's roll-up picture; without one it stays as it is.
        if (!HasRollUpPicture()) return;
        FOldHeight = FForm->Height();
        RollUpState = true;
        CreateRollUpForm();
    } else {
        // Un-rolling needs no picture: a form rolled up on an earlier one comes back all the same.
        RollUpState = false;
        RestoreRollUpForm();
    }
    if (OnChangeRollUpState) OnChangeRollUpState(this);
}

void TspSkinForm::CreateRollUpForm2() {
    FOldHeight = FForm->Height();
    FForm->SetHeight(GetMinHeight());
}

void TspSkinForm::RestoreRollUpForm2() {
    if (ClientHeight != 0)
        FForm->SetClientHeight(ClientHeight);
    else
        FForm->SetHeight(FOldHeight);
}

void TspSkinForm::CreateRollUpForm() {
    TspSkinData& S = *FSkinData;
    const int RL = S.RollUpLeftPoint.X, RR = S.RollUpRightPoint.X;
    const int PW = S.RollUpPicture->Width(), PH = S.RollUpPicture->Height();
    if (RL < RR) {
        const int Offset = FForm->Width() - PW;
        for (auto& O : ObjectList) {
            if (!O->RollUp) continue;
            TRect R = O->SkinRect;
            if (R.Left >= RR)
                R = TRect{R.Left + Offset, R.Top, R.Right + Offset, R.Bottom};
            else if (R.Left <= RL && R.Right >= RR)
                R.Right += Offset;
            O->ObjectRect = R;
        }
    }
    TestActive(-1, -1, true);
    FHoverTimer->SetEnabled(false);
    FMorphTimer->SetEnabled(false);
    if (FRollUpHidden.empty())
        for (int I = 0; I < FForm->ControlCount(); ++I)
            if (TControl* C = FForm->Controls(I); C->Visible()) {
                C->FreeNotification(this);
                FRollUpHidden.push_back(C);
                C->Hide();
            }
    if (RL < RR)
        FForm->SetHeight(PH);
    else
        FForm->SetBounds(FForm->Left(), FForm->Top(), PW, PH);
    SetRollUpFormRegion();
    FForm->Invalidate();
    FHoverTimer->SetEnabled(true);
    FMorphTimer->SetEnabled(true);
}

void TspSkinForm::RestoreRollUpForm() {
    TestActive(-1, -1, true);
    FHoverTimer->SetEnabled(false);
    FMorphTimer->SetEnabled(false);
    for (TControl* C : FRollUpHidden)
        C->Show();
    FRollUpHidden.clear();
    // Scaled, or with no skin left to size it, the form takes back the height it had.
    if (CanScale() || (!FSkinInUse && FOldHeight > 0)) FForm->SetHeight(FOldHeight);
    if (FSkinInUse) CheckSize();
    FHoverTimer->SetEnabled(true);
    FMorphTimer->SetEnabled(true);
}

TPoint TspSkinForm::GetPositionInMonitor(int X, int Y, int W, int H) {
    if (PositionInMonitor == sppDefault) return TPoint{X, Y};
    TRect R = GetMonitorWorkArea(FForm->HandleAllocated() ? FForm->Handle() : nullptr,
                                 PositionInMonitor == sppDesktopCenter);
    return TPoint{R.Left + R.Width() / 2 - W / 2, R.Top + R.Height() / 2 - H / 2};
}

void TspSkinForm::ApplyPositionInMonitor() {
    if (PositionInMonitor == sppDefault) return;
    TPoint P = GetPositionInMonitor(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
    FForm->SetBounds(P.X, P.Y, FForm->Width(), FForm->Height());
}
