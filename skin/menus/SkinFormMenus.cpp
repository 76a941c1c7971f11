// The form-skinning component's menus: open/close bookkeeping, the keyboard entry to the menus and the
// short cuts, and the seams that connect all of it to the component.
#include "skin/menus/SkinFormMenus.h"

#include "platform/gui/Frame.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "skin/bases/SkinHint.h"
#include "skin/form/SkinFrameAnimateObject.h"
#include "skin/form/SkinFrameMainMenuItem.h"
#include "skin/menus/SkinMainMenuBar.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinScreen.h"

#include <algorithm>

using namespace win;

namespace {
bool BeingDestroyed(TComponent* C) {
    return C->ComponentState().Contains(csDestroying);
}

// The form's short-cut handler while the component's menus have it, recognisable when they go.
struct TShortCutHook {
    TspSkinFormMenus* Menus;
    void operator()(TWMKey& Key, bool& Handled) const { Menus->FormShortCut(Key, Handled); }
};

// The application's message handler while a menu is open or the menu bar is in keyboard mode: the
// levels never have the focus, so key-downs come here; the wheel would scroll what lies under a menu.
struct TAppMessageHook {
    TspSkinFormMenus* Menus;
    TMessageEvent* Saved;
    void operator()(MSG& Msg, bool& Handled) const {
        if (Msg.message == WM_KEYDOWN) {
            const int Key = static_cast<int>(Msg.wParam);
            Msg.message = 0;
            Handled = true;
            Menus->FormKeyDown(Key);
            return;
        }
        if (Msg.message == WM_MOUSEWHEEL) {
            Msg.message = 0;
            Handled = true;
            return;
        }
        if (*Saved) (*Saved)(Msg, Handled);
    }
};

// Runs F with Flag set, putting the flag back afterwards.
template <class F> void WithFlag(bool& Flag, F&& Run) {
    const bool Old = Flag;
    Flag = true;
    Run();
    Flag = Old;
}
} // namespace

TspSkinFormMenus::TspSkinFormMenus(TspSkinForm* AOwner)
    : TComponent(AOwner), FSkinForm(AOwner), FForm(AOwner->Form()) {
    FSysMenu = new TPopupMenu(this);
    CreateSysTrayMenu();
    if (FForm) {
        FFormShortCut = FForm->OnShortCut;
        FForm->OnShortCut = TShortCutHook{this};
    }
    if (!FSkinForm->OnTrackObjectMenu) {
        TspSkinForm* F = FSkinForm;
        FSkinForm->OnTrackObjectMenu = [F](TspActiveSkinObject* O, TMenuItem* Item, TRect R, bool Up) {
            if (TspSkinFormMenus* FM = Find(F)) FM->TrackObjectMenu(O, Item, R, Up);
        };
    }
    if (!FSkinForm->OnCloseObjectMenu) {
        TspSkinForm* F = FSkinForm;
        FSkinForm->OnCloseObjectMenu = [F](TspActiveSkinObject*) {
            if (TspSkinFormMenus* FM = Find(F)) FM->CloseMenuOfLeafItem();
        };
    }
}

TspSkinFormMenus::~TspSkinFormMenus() {
    // The component is going (these menus go with it): the open menu closes without the bookkeeping,
    // which would reach into the component's frame objects and glow layers.
    if (TspSkinMenu* M = ExistingSkinMenu(FSkinForm)) {
        M->OnHidden = nullptr;
        if (M->Visible) M->Hide();
    }
    FInPopup = false;
    UnHookApp();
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

// ---- menus shown by the component ------------------------------------------------------------------

void TspSkinFormMenus::PopupSkinMenu(TMenu* Menu, TPoint P) {
    PopupSkinMenu1(Menu, TRect(P.X, P.Y, P.X, P.Y), false);
}

void TspSkinFormMenus::PopupSkinMenu1(TMenu* Menu, TRect R, bool PopupUp) {
    if (!Menu) return;
    TspSkinData* Skin = FSkinForm->MenusSkinData() ? FSkinForm->MenusSkinData() : FSkinForm->SkinData();
    ShowSkinMenu(FSkinForm, nullptr, Skin, R, Menu->Items(), PopupUp);
}

void TspSkinFormMenus::DoPopupMenu(TPopupMenu* Menu, int X, int Y) {
    if (!Menu) return;
    if (Menu->OnPopup) Menu->OnPopup(FSkinForm);
    ShowSkinMenu(FSkinForm, nullptr, FSkinForm->SkinData(), TRect(X, Y, X, Y), Menu->Items(), false);
}

// ---- open and closed menus --------------------------------------------------------------------------

void TspSkinFormMenus::SkinMenuOpen() {
    TspSkinMenu* M = SkinMenuHost().SkinMenu(FSkinForm);
    HookApp();
    // The chain tells its end through its hidden handler (Escape, a chosen item, a click elsewhere):
    // the component's state goes with it.
    TspSkinForm* F = FSkinForm;
    TComponent* Component = F;
    M->OnHidden = [F, Component] {
        // A chain freed with its component closes with nothing left to put right.
        if (BeingDestroyed(Component)) return;
        if (TspSkinFormMenus* FM = Find(F)) FM->SkinMenuClose();
    };
    if (!FInPopup) {
        FInPopup = true;
        if (FSkinForm->OnSkinMenuOpen) FSkinForm->OnSkinMenuOpen(FSkinForm);
    }
}

void TspSkinFormMenus::SkinMenuClose() {
    if (FKeepMainMenu || !FInPopup) return;
    if (TspLayerManager* Glow = FSkinForm->GlowLayer2()) Glow->Hide();
    FInPopup = false;
    ReleaseMenuObject();
    UnHookApp();
    if (FSkinForm->OnSkinMenuClose) FSkinForm->OnSkinMenuClose(FSkinForm);
    if (FMainMenuActive) {
        FMainMenuActive = false;
        if (FSkinForm->MainMenuBar) FSkinForm->MainMenuBar->MenuExit();
        if (FSkinForm->OnMainMenuExit) FSkinForm->OnMainMenuExit(FSkinForm);
    }
}

void TspSkinFormMenus::ReleaseMenuObject() {
    // Only the first object that holds a menu open opened this one.
    for (const auto& O : FSkinForm->ObjectList) {
        if (auto* I = dynamic_cast<TspSkinMainMenuItem*>(O.get())) {
            if (!I->Down) continue;
            I->Active = false;
            I->SetDown(false);
            return;
        }
        if (auto* B = dynamic_cast<TspSkinButtonObject*>(O.get())) {
            if (!B->MenuItem || !B->Down) continue;
            B->SetDown(false);
            return;
        }
        if (auto* A = dynamic_cast<TspSkinAnimateObject*>(O.get())) {
            if (!A->MenuItem || !A->MenuTracking) continue;
            // Plays back from its last picture, as on leaving it.
            A->MouseIn = true;
            A->Frame = A->CountFrames;
            A->Pressed = false;
            A->MenuTracking = false;
            A->Forward = false;
            FSkinForm->AnimateTimer()->SetEnabled(true);
            return;
        }
    }
}

void TspSkinFormMenus::SkinMenuClose2() {
    FInPopup = false;
    if (FSkinForm->MainMenuBar) {
        FSkinForm->MainMenuBar->MenuClose();
        if (FSkinForm->OnSkinMenuClose) FSkinForm->OnSkinMenuClose(FSkinForm);
        return;
    }
    for (TspSkinMainMenuItem* I : MainMenuItems())
        if (I->Down) {
            I->SetDown(false);
            I->MouseEnter();
            break;
        }
    if (FSkinForm->OnSkinMenuClose) FSkinForm->OnSkinMenuClose(FSkinForm);
}

void TspSkinFormMenus::SkinMainMenuClose() {
    FMainMenuActive = false;
    if (TspSkinMenu* M = ExistingSkinMenu(FSkinForm); M && M->Visible) M->Hide();
    if (FSkinForm->MainMenuBar)
        FSkinForm->MainMenuBar->MenuExit();
    else
        for (TspSkinMainMenuItem* I : MainMenuItems())
            if (I->MouseIn) {
                I->MouseLeave();
                break;
            }
    UnHookApp();
    if (FSkinForm->OnMainMenuExit) FSkinForm->OnMainMenuExit(FSkinForm);
}

void TspSkinFormMenus::CloseMenus() {
    if (TspSkinMenu* M = ExistingSkinMenu(FSkinForm); M && M->Visible) M->Hide();
    SkinMenuClose();
    if (FMainMenuActive) SkinMainMenuClose();
    UnHookApp();
}

void TspSkinFormMenus::ActivateMenu() {
    // Without a menu-bar item to highlight the mode would take every later key of the application
    // (typing into an edit included) until Escape or a click: only the announcement remains then.
    const auto Items = MainMenuItems();
    TspSkinMainMenuItem* Current = nullptr;
    for (TspSkinMainMenuItem* I : Items)
        if (I->MouseIn) Current = Current ? Current : I;
    for (TspSkinMainMenuItem* I : Items)
        if (!Current && I->Enabled && I->Fits) Current = I;
    if (Current) {
        Current->MouseEnter();
        FMainMenuActive = true;
        HookApp();
    }
    if (FSkinForm->OnMainMenuEnter) FSkinForm->OnMainMenuEnter(FSkinForm);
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
            if (TspSkinForm* Child = GetMDIChildSkinFormComponent2())
                if (TspSkinFormMenus* CM = Find(Child)) CM->CheckMenuVisible(Message);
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
    if (FSkinForm->OnShortCut) {
        FSkinForm->OnShortCut(Key, Handled);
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
    TspSkinMainMenuBar* Bar = FSkinForm->MainMenuBar;
    const bool Alt = Shift == TShiftState{ssAlt} && Key.CharCode != VK_F4;
    if (TMainMenu* Main = Bar && Bar->MainMenu() ? Bar->MainMenu() : FSkinForm->MainMenu()) {
        if (Alt && FindHotKeyItem(Key.CharCode)) {
            Handled = true;
            return;
        }
        Handled = Main->IsShortCut(Key);
        FShortCutFlag = Handled;
    }
    if (FShortCutFlag || !Bar) return;
    // The active child's menu, merged into the bar, answers its own short cuts.
    if (TMainMenu* Child = Bar->GetChildMainMenu()) {
        if (Alt && FindHotKeyItem(Key.CharCode)) {
            Handled = true;
            return;
        }
        Handled = Child->IsShortCut(Key);
    }
}

void TspSkinFormMenus::FormKeyDown(int Key) {
    // An MDI child's menus open on the main form's chain: while that is busy, the key is its.
    if (FForm && FForm->FormStyle() == fsMDIChild)
        if (TspSkinForm* Main = GetSkinFormComponent(Application ? Application->MainForm() : nullptr);
            Main && Main != FSkinForm)
            if (TspSkinFormMenus* MM = Find(Main)) {
                TspSkinMenu* MainMenu = ExistingSkinMenu(Main);
                if (MM->FInPopup || MM->FMainMenuActive || (MainMenu && MainMenu->Visible)) {
                    MM->FormKeyDown(Key);
                    return;
                }
            }
    TspSkinMenu* M = ExistingSkinMenu(FSkinForm);
    const bool Open = M && M->Visible && !M->LevelList.empty();
    if (FMainMenuActive && FindHotKeyItem(Key)) return;
    if (Key == VK_ESCAPE && FMainMenuActive && !FInPopup) {
        SkinMainMenuClose();
        return;
    }
    if (Key == VK_LEFT && FMainMenuActive && CanPriorMainMenuItem()) {
        PriorMainMenuItem();
        return;
    }
    if (Key == VK_RIGHT && FMainMenuActive && CanNextMainMenuItem()) {
        NextMainMenuItem();
        return;
    }
    if ((Key == VK_RETURN || Key == VK_DOWN) && CheckReturnKey()) return;
    if (!Open) {
        if (Key == VK_ESCAPE && !FMainMenuActive) SkinMenuClose();
        return;
    }
    // Escape closing the last level leaves the decision about the menu bar to this handler; any other
    // key that closes the menu (a chosen item) ends it as a click would.
    if (Key == VK_ESCAPE)
        WithFlag(FKeepMainMenu, [&] { M->LastLevel()->PopupKeyDown(Key); });
    else
        M->LastLevel()->PopupKeyDown(Key);
    if (Key != VK_ESCAPE || (M->Visible && !M->LevelList.empty())) return;
    if (FMainMenuActive)
        SkinMenuClose2();
    else
        SkinMenuClose();
}

std::vector<TspSkinMainMenuItem*> TspSkinFormMenus::MainMenuItems() const {
    std::vector<TspSkinMainMenuItem*> Out;
    for (const auto& O : FSkinForm->ObjectList)
        if (auto* I = dynamic_cast<TspSkinMainMenuItem*>(O.get())) Out.push_back(I);
    return Out;
}

void TspSkinFormMenus::PressItem(TspSkinMainMenuItem* Item) {
    TMenuItem* Source = Item->MenuItem;
    const bool Runs = Source && Source->Count() == 0;
    // The command may open a modal form: whatever menu is open closes first, and neither it nor the
    // menu bar may hold the keys meanwhile.
    if (Runs) CloseMenus();
    Item->MouseDown(0, 0, mbLeft);
}

bool TspSkinFormMenus::FindHotKeyItem(int Key) {
    if (FSkinForm->MainMenuBar) return FSkinForm->MainMenuBar->FindHotKeyItem(Key);
    for (TspSkinMainMenuItem* I : MainMenuItems()) {
        if (!I->Enabled || !I->Fits || !I->MenuItem ||
            !IsAccel(static_cast<WPARAM>(Key), I->MenuItem->Caption()))
            continue;
        if (!I->MouseIn) I->MouseEnter();
        if (!FInPopup || I->MenuItem->Count() == 0) PressItem(I);
        return true;
    }
    return false;
}

bool TspSkinFormMenus::CanNextMainMenuItem() const {
    TspSkinMenu* M = ExistingSkinMenu(FSkinForm);
    if (!M || !M->Visible || M->LevelList.empty()) return true;
    TspSkinPopupWindow* L = M->LastLevel();
    if (L->SelectedIndex < 0 || L->SelectedIndex >= static_cast<int>(L->ItemList.size())) return true;
    return !L->ItemList[L->SelectedIndex]->IsSubmenu();
}

bool TspSkinFormMenus::CanPriorMainMenuItem() const {
    TspSkinMenu* M = ExistingSkinMenu(FSkinForm);
    return !M || !M->Visible || M->LevelList.size() <= 1;
}

namespace {
// Moves the highlight from the current item to the next usable one in Order, wrapping round; an open
// menu slides along with it.
void StepMainMenuItem(std::vector<TspSkinMainMenuItem*> Order) {
    auto Usable = [](TspSkinMainMenuItem* I) { return I->Enabled && I->Fits; };
    std::size_t Start = 0;
    for (std::size_t K = 0; K < Order.size(); ++K)
        if (Usable(Order[K]) && (Order[K]->MouseIn || Order[K]->Down)) {
            Order[K]->MouseLeave();
            Start = K + 1;
            break;
        }
    for (std::size_t N = 0; N < Order.size(); ++N) {
        TspSkinMainMenuItem* I = Order[(Start + N) % Order.size()];
        if (Usable(I)) {
            I->MouseEnter();
            return;
        }
    }
}
} // namespace

void TspSkinFormMenus::NextMainMenuItem() {
    if (FSkinForm->MainMenuBar) return FSkinForm->MainMenuBar->NextMainMenuItem();
    StepMainMenuItem(MainMenuItems());
}

void TspSkinFormMenus::PriorMainMenuItem() {
    if (FSkinForm->MainMenuBar) return FSkinForm->MainMenuBar->PriorMainMenuItem();
    auto Items = MainMenuItems();
    std::reverse(Items.begin(), Items.end());
    StepMainMenuItem(std::move(Items));
}

void TspSkinFormMenus::CloseMenuOfLeafItem() {
    // An open menu slid onto an item without sub-items opens nothing there: the menu of the item
    // before must not stay on screen as if it belonged to it.
    for (TspSkinMainMenuItem* I : MainMenuItems())
        if (I->Down && (!I->MenuItem || I->MenuItem->Count() == 0)) {
            TspSkinMenu* M = ExistingSkinMenu(FSkinForm);
            WithFlag(FKeepMainMenu, [&] {
                if (M && M->Visible) M->Hide();
            });
            SkinMenuClose2();
            return;
        }
}

bool TspSkinFormMenus::CheckReturnKey() {
    if (FSkinForm->MainMenuBar) return FSkinForm->MainMenuBar->CheckReturnKey();
    for (TspSkinMainMenuItem* I : MainMenuItems()) {
        const bool DownLeaf = I->Down && I->MenuItem && I->MenuItem->Count() == 0;
        if (!DownLeaf && !(I->MouseIn && !FInPopup)) continue;
        I->MouseIn = I->Active = false;
        PressItem(I);
        return true;
    }
    return false;
}

void TspSkinFormMenus::TrackObjectMenu(TspActiveSkinObject* Object, TMenuItem* Item, TRect ScreenRect,
                                       bool PopupUp) {
    // A frame button's or animation's own skinned popup menu shows itself: its OnPopup runs and it
    // keeps to its own skin.
    if (!dynamic_cast<TspSkinMainMenuItem*>(Object))
        if (auto* P = dynamic_cast<TspSkinPopupMenu*>(Item->GetParentMenu())) {
            P->PopupFromRect(ScreenRect, PopupUp);
            return;
        }
    TspSkinMenu* M = SkinMenuHost().SkinMenu(FSkinForm);
    TspSkinData* Skin = FSkinForm->MenusSkinData() ? FSkinForm->MenusSkinData() : FSkinForm->SkinData();
    // A skinned main menu dresses its own popups, opening them as its skin says.
    if (auto* SM = dynamic_cast<TspSkinMainMenu*>(Item->GetParentMenu()); SM && SM->SkinData()) {
        Skin = SM->SkinData();
        if (dynamic_cast<TspSkinMainMenuItem*>(Object)) PopupUp = Skin->MainMenuPopupUp;
    }
    // A menu sliding from one item to the next stays one session of the menu bar.
    WithFlag(FKeepMainMenu, [&] {
        if (M->Visible) M->Hide();
    });
    SkinMenuOpen();
    M->Popup(nullptr, Skin, 0, ScreenRect, Item, PopupUp);
    if (dynamic_cast<TspSkinMainMenuItem*>(Object) && !FMainMenuActive) {
        FMainMenuActive = true;
        if (FSkinForm->OnMainMenuEnter) FSkinForm->OnMainMenuEnter(FSkinForm);
    }
}

void TspSkinFormMenus::TrackBarMenu(TControl* PopupControl, TMenuItem* Item, TRect ScreenRect, int StartIndex,
                                    TMenuItem* Item2, bool PopupUp) {
    TspSkinMenu* M = SkinMenuHost().SkinMenu(FSkinForm);
    TspSkinData* Skin = FSkinForm->MainMenuBar && FSkinForm->MainMenuBar->SkinData()
                            ? FSkinForm->MainMenuBar->SkinData()
                            : FSkinForm->SkinData();
    // A menu sliding from one item to the next stays one session of the menu bar.
    WithFlag(FKeepMainMenu, [&] {
        if (M->Visible) M->Hide();
    });
    SkinMenuOpen();
    if (Item2)
        M->Popup2(PopupControl, Skin, StartIndex, ScreenRect, Item, Item2, PopupUp);
    else
        M->Popup(PopupControl, Skin, StartIndex, ScreenRect, Item, PopupUp);
    if (!FMainMenuActive) {
        FMainMenuActive = true;
        if (FSkinForm->OnMainMenuEnter) FSkinForm->OnMainMenuEnter(FSkinForm);
    }
}

void TspSkinFormMenus::PopupForControl(TControl* Control, TspSkinData* Skin, TRect ScreenRect,
                                       TMenuItem* Item, bool PopupUp) {
    if (!Item) return;
    TspSkinMenu* M = SkinMenuHost().SkinMenu(FSkinForm);
    if (M->Visible) M->Hide();
    SkinMenuOpen();
    M->Popup(Control, Skin, 0, ScreenRect, Item, PopupUp);
}

void TspSkinFormMenus::EnterMainMenu() {
    HookApp();
    FMainMenuActive = true;
    if (FSkinForm->OnMainMenuEnter) FSkinForm->OnMainMenuEnter(FSkinForm);
}

bool TspSkinFormMenus::HandleMessage(TMessage& Message) {
    CheckMenuVisible(Message);
    switch (Message.Msg) {
    case WM_CLOSESKINMENU:
        SkinMenuClose();
        return false;
    case WM_BEFORECHANGESKINDATA: {
        // A skin about to be reloaded takes the pictures and descriptions the open menu draws from.
        auto* Skin = reinterpret_cast<TspSkinData*>(Message.WParam);
        TspSkinMenu* M = ExistingSkinMenu(FSkinForm);
        if (Skin && (Skin == FSkinForm->SkinData() || Skin == FSkinForm->MenusSkinData() ||
                     (M && Skin == M->SkinData)))
            CloseMenus();
        return false;
    }
    case WM_NCACTIVATE:
        // The form's activity changes: a menu open on it goes (its close tells the opener).
        if (FSkinForm->SkinnableForm())
            if (TspSkinMenu* M = ExistingSkinMenu(FSkinForm); M && M->Visible) M->Hide();
        return false;
    case WM_SYSCOMMAND:
        if ((Message.WParam & 0xFFF0) != SC_KEYMENU) return false;
        // Alt+Space comes through the short cuts; the platform's window menu never shows on this frame.
        if (Message.LParam == VK_SPACE) return true;
        if (!FMainMenuActive) {
            if (TspSkinMenu* M = ExistingSkinMenu(FSkinForm); M && M->Visible) M->Hide();
            if (FSkinForm->MainMenuBar)
                FSkinForm->MainMenuBar->MenuEnter();
            else
                ActivateMenu();
        } else {
            SkinMainMenuClose();
        }
        return true;
    default:
        return false;
    }
}

void TspSkinFormMenus::HookApp() {
    if (FAppHooked || !Application) return;
    FSavedAppMessage = Application->OnMessage;
    Application->OnMessage = TAppMessageHook{this, &FSavedAppMessage};
    FAppHooked = true;
}

void TspSkinFormMenus::UnHookApp() {
    if (!FAppHooked) return;
    FAppHooked = false;
    // Hooked last, the handler this hook replaced goes back to the application. Hooked before another
    // form's menus, the hook that replaced this one takes it over, so the chain skips this hook and
    // never calls into it once it is gone.
    TMessageEvent* Slot = Application ? &Application->OnMessage : nullptr;
    while (Slot) {
        const auto* H = Slot->target<TAppMessageHook>();
        if (!H) break;
        if (H->Menus == this) {
            *Slot = std::move(FSavedAppMessage);
            break;
        }
        Slot = H->Saved;
    }
    FSavedAppMessage = nullptr;
}

// ---- the component's seams --------------------------------------------------------------------------
// The form component reaches its menus through these; they are set from the start, so a skinned form has
// its system menu, its tray menu and its popups' closing with no set-up by the program.

TspSkinForm::TMenuMessageHook& TspSkinForm::MenuMessageHook() {
    static TMenuMessageHook Hook = [](TspSkinForm* F, TMessage& Message) {
        // A form that is going gets no menus made for it.
        TspSkinFormMenus* FM = Message.Msg == WM_DESTROY || Message.Msg == WM_NCDESTROY
                                   ? TspSkinFormMenus::Find(F)
                                   : TspSkinFormMenus::Of(F);
        return FM ? FM->HandleMessage(Message) : false;
    };
    return Hook;
}

TspSkinForm::TSystemMenuTracker& TspSkinForm::SystemMenuTracker() {
    static TSystemMenuTracker Tracker = [](TspSkinForm* F, TPoint P) {
        if (TspSkinFormMenus* FM = TspSkinFormMenus::Of(F)) FM->TrackSystemMenu(P.X, P.Y);
    };
    return Tracker;
}

TspSkinForm::TSystemMenuPopup& TspSkinForm::SystemMenuPopup() {
    static TSystemMenuPopup Popup = [](TspSkinForm* F) {
        if (TspSkinFormMenus* FM = TspSkinFormMenus::Of(F)) FM->PopupSystemMenu();
    };
    return Popup;
}

TspSkinForm::TMenusCloser& TspSkinForm::MenusCloser() {
    static TMenusCloser Closer = [](TspSkinForm* F) {
        if (TspSkinFormMenus* FM = TspSkinFormMenus::Find(F)) FM->CloseMenus();
    };
    return Closer;
}

TspSkinForm::TTrayMenuQuery& TspSkinForm::TrayMenuQuery() {
    static TTrayMenuQuery Query = [](TspSkinForm* F) -> TPopupMenu* {
        TspSkinFormMenus* FM = TspSkinFormMenus::Of(F);
        return FM ? FM->TrayMenu() : nullptr;
    };
    return Query;
}

void FormSkinMenuOpen(TspSkinForm* F) {
    if (TspSkinFormMenus* FM = TspSkinFormMenus::Of(F))
        FM->SkinMenuOpen();
    else
        DefaultSkinMenuOpen(F);
}

void FormSkinMenuClose(TspSkinForm* F) {
    DefaultSkinMenuClose(F);
    if (TspSkinFormMenus* FM = TspSkinFormMenus::Find(F)) FM->SkinMenuClose();
}
