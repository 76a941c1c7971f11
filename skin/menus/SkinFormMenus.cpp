// The form-skinning component's menus: open/close bookkeeping, the keyboard entry to the menus and the
// short cuts, and the seams that connect all of it to the component.
#include "skin/menus/SkinFormMenus.h"

#include "platform/gui/Frame.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "skin/controls/SkinHint.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SkinScreen.h"

using namespace win;

namespace {
// The menu chain of a component when it already has one (none is made while tearing down).
TspSkinMenu* ExistingSkinMenu(TspSkinForm* F) {
    for (int I = 0; I < F->ComponentCount(); ++I)
        if (auto* M = dynamic_cast<TspSkinMenu*>(F->Components(I))) return M;
    return nullptr;
}

bool BeingDestroyed(TComponent* C) {
    return C->ComponentState().Contains(csDestroying);
}

// The form's short-cut handler while the component's menus have it, recognisable when they go.
struct TShortCutHook {
    TspSkinFormMenus* Menus;
    void operator()(TWMKey& Key, bool& Handled) const { Menus->FormShortCut(Key, Handled); }
};
} // namespace

TspSkinFormMenus::TspSkinFormMenus(TspSkinForm* AOwner)
    : TComponent(AOwner), FSkinForm(AOwner), FForm(AOwner->Form()) {
    FSysMenu = new TPopupMenu(this);
    CreateSysTrayMenu();
    if (FForm) {
        FFormShortCut = FForm->OnShortCut;
        FForm->OnShortCut = TShortCutHook{this};
    }
}

TspSkinFormMenus::~TspSkinFormMenus() {
    if (TspSkinMenu* M = ExistingSkinMenu(FSkinForm); M && M->Visible) M->Hide();
    // A handler the application set after this one stays.
    if (FForm && !BeingDestroyed(FForm))
        if (auto* H = FForm->OnShortCut.target<TShortCutHook>(); H && H->Menus == this)
            FForm->OnShortCut = std::move(FFormShortCut);
}

TspSkinFormMenus* TspSkinFormMenus::Find(TspSkinForm* Form) {
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* M = dynamic_cast<TspSkinFormMenus*>(Form->Components(I))) return M;
    return nullptr;
}

TspSkinFormMenus* TspSkinFormMenus::Of(TspSkinForm* Form) {
    if (TspSkinFormMenus* M = Find(Form)) return M;
    if (BeingDestroyed(Form) || (Form->Form() && BeingDestroyed(Form->Form()))) return nullptr;
    return new TspSkinFormMenus(Form);
}

TspSkinFormMenus::TCancelModeTarget& TspSkinFormMenus::CancelModeTarget() {
    static TCancelModeTarget Target;
    return Target;
}

void TspSkinFormMenus::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSysMenu) FSysMenu = nullptr;
    if (AComponent == FTrayMenu) FTrayMenu = nullptr;
}

// ---- open and closed menus --------------------------------------------------------------------------

void TspSkinFormMenus::SkinMenuOpen() {
    TspSkinMenu* M = SkinMenuHost().SkinMenu(FSkinForm);
    DefaultSkinMenuOpen(FSkinForm);
    // The chain tells its end through its hidden handler (Escape, a chosen item, a click elsewhere):
    // the component's state goes with it.
    if (auto Unhook = M->OnHidden) {
        TspSkinForm* F = FSkinForm;
        M->OnHidden = [Unhook, F] {
            Unhook();
            if (TspSkinFormMenus* FM = Find(F)) FM->SkinMenuClose();
        };
    }
    if (!FInPopup) {
        FInPopup = true;
        if (OnSkinMenuOpen) OnSkinMenuOpen(this);
    }
}

void TspSkinFormMenus::SkinMenuClose() {
    if (!FInPopup) return;
    FInPopup = false;
    if (OnSkinMenuClose) OnSkinMenuClose(this);
    if (FMainMenuActive) {
        FMainMenuActive = false;
        if (OnMainMenuExit) OnMainMenuExit(this);
    }
}

void TspSkinFormMenus::SkinMainMenuClose() {
    FMainMenuActive = false;
    if (TspSkinMenu* M = ExistingSkinMenu(FSkinForm); M && M->Visible) M->Hide();
    if (OnMainMenuExit) OnMainMenuExit(this);
}

void TspSkinFormMenus::ActivateMenu() {
    // The keyboard mode of the menu bar needs a menu-bar item to highlight; the frame shows none, and
    // entering the mode without one would take every later key of the application (typing into an
    // edit included) until Escape or a click. Only the announcement remains.
    if (OnMainMenuEnter) OnMainMenuEnter(this);
}

void TspSkinFormMenus::CheckMenuVisible(const TMessage& Message) {
    if (!CanMenuClose(Message.Msg)) return;
    if (FSkinForm->ShowObjectHint && FSkinForm->SkinHint) FSkinForm->SkinHint->HideHint();
    TspSkinMenu* M = ExistingSkinMenu(FSkinForm);
    if (!FMainMenuActive || FInPopup) {
        if (M && M->Visible)
            M->Hide();
        else if (FInPopup)
            SkinMenuClose();
        else if (FForm && FForm->FormStyle() == fsMDIForm && FForm->Visible())
            if (TCustomForm* Child = FForm->ActiveMDIChild())
                for (int I = 0; I < Child->ComponentCount(); ++I)
                    if (auto* SF = dynamic_cast<TspSkinForm*>(Child->Components(I))) {
                        if (TspSkinFormMenus* CM = Find(SF)) CM->CheckMenuVisible(Message);
                        break;
                    }
    } else {
        SkinMainMenuClose();
    }
    CancelMessageToControls();
}

void TspSkinFormMenus::CancelMessageToControls() {
    if (!FForm || FForm->FormStyle() != fsMDIForm || !FForm->Visible()) return;
    if (FSkinForm->ComponentState().Contains(csLoading) || FSkinForm->ComponentState().Contains(csDesigning))
        return;
    const TCancelModeTarget& Target = CancelModeTarget();
    for (int I = 0; I < FForm->ComponentCount(); ++I) {
        auto* C = dynamic_cast<TControl*>(FForm->Components(I));
        if (!C || !(dynamic_cast<TFrame*>(C) || (Target && Target(C)))) continue;
        if (C->Visible() && C->Enabled()) C->Perform(CM_CANCELMODE, 0, 0);
    }
}

// ---- keys -------------------------------------------------------------------------------------------

void TspSkinFormMenus::FormShortCut(TWMKey& Key, bool& Handled) {
    if (FFormShortCut) {
        FFormShortCut(Key, Handled);
        if (Handled) return;
    }
    if (OnShortCut) {
        OnShortCut(Key, Handled);
        if (Handled) return;
    }
    const TShiftState Shift = KeyDataToShiftState(Key.KeyData);
    if (Shift == TShiftState{ssAlt} && Key.CharCode == VK_SPACE) {
        PopupSystemMenu();
        FShortCutFlag = false;
        Handled = true;
        return;
    }
    if (FShortCutFlag) {
        FShortCutFlag = false;
        Handled = false;
    }
    if (TMainMenu* Main = FSkinForm->MainMenu) {
        Handled = Main->IsShortCut(Key);
        FShortCutFlag = Handled;
    }
}

bool TspSkinFormMenus::HandleMessage(TMessage& Message) {
    CheckMenuVisible(Message);
    switch (Message.Msg) {
    case WM_CLOSESKINMENU:
        SkinMenuClose();
        return false;
    case WM_SYSCOMMAND:
        if ((Message.WParam & 0xFFF0) != SC_KEYMENU) return false;
        // Alt+Space comes through the short cuts; the platform's window menu never shows on this frame.
        if (Message.LParam == VK_SPACE) return true;
        if (!FMainMenuActive) {
            if (TspSkinMenu* M = ExistingSkinMenu(FSkinForm); M && M->Visible) M->Hide();
            ActivateMenu();
        } else {
            SkinMainMenuClose();
        }
        return true;
    default:
        return false;
    }
}

// ---- the seams ----------------------------------------------------------------------------------------

void InstallSkinFormMenus() {
    TspSkinForm::MenuMessageHook() = [](TspSkinForm* F, TMessage& Message) {
        if (Message.Msg == WM_DESTROY || Message.Msg == WM_NCDESTROY) {
            TspSkinFormMenus* FM = TspSkinFormMenus::Find(F);
            return FM ? FM->HandleMessage(Message) : false;
        }
        TspSkinFormMenus* FM = TspSkinFormMenus::Of(F);
        return FM ? FM->HandleMessage(Message) : false;
    };
    TspSkinForm::SystemMenuTracker() = [](TspSkinForm* F, TPoint P) {
        if (TspSkinFormMenus* FM = TspSkinFormMenus::Of(F)) FM->TrackSystemMenu(P.X, P.Y);
    };
    TspSkinForm::SystemMenuPopup() = [](TspSkinForm* F) {
        if (TspSkinFormMenus* FM = TspSkinFormMenus::Of(F)) FM->PopupSystemMenu();
    };
    TspSkinForm::TrayMenuQuery() = [](TspSkinForm* F) -> TPopupMenu* {
        TspSkinFormMenus* FM = TspSkinFormMenus::Of(F);
        return FM ? FM->TrayMenu() : nullptr;
    };
    TspSkinMenuHost& Host = SkinMenuHost();
    Host.SkinMenuOpen = [](TspSkinForm* F) {
        if (TspSkinFormMenus* FM = TspSkinFormMenus::Of(F))
            FM->SkinMenuOpen();
        else
            DefaultSkinMenuOpen(F);
    };
    Host.SkinMenuClose = [](TspSkinForm* F) {
        DefaultSkinMenuClose(F);
        if (TspSkinFormMenus* FM = TspSkinFormMenus::Find(F)) FM->SkinMenuClose();
    };
}

void UninstallSkinFormMenus() {
    TspSkinForm::MenuMessageHook() = nullptr;
    TspSkinForm::SystemMenuTracker() = nullptr;
    TspSkinForm::SystemMenuPopup() = nullptr;
    TspSkinForm::TrayMenuQuery() = nullptr;
    TspSkinMenuHost& Host = SkinMenuHost();
    Host.SkinMenuOpen = DefaultSkinMenuOpen;
    Host.SkinMenuClose = DefaultSkinMenuClose;
}
