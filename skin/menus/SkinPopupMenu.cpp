// The skinned popup menu component and the default way a form-skinning component shows menus.
#include "skin/menus/SkinPopupMenu.h"

#include "platform/win/Messages.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/model/SkinDataComponent.h"

using namespace win;

// Shows a popup menu's items through the menu chain of a form-skinning component and routes the
// keyboard to it meanwhile. DoPopup finds the form component and a skin, then ShowSkinMenu asks
// the replaceable host functions for the chain, announces the session and pops the menu up. The
// default host creates one chain per form component on demand and keeps its settings in step with
// the form. The message hook is a single state shared by the whole application, so an earlier
// session must be unhooked before the next is hooked.
TspSkinMenuHost& SkinMenuHost() {
    static TspSkinMenuHost Host{DefaultSkinMenuOf, FormSkinMenuOpen, FormSkinMenuClose};
    return Host;
}

namespace {
// Copies one setting from the form component to the menu. The same switch serves the first fill
// and later changes, so a new setting needs a case here and an entry in the list in
// DefaultSkinMenuOf.
void TakeMenuSetting(TspSkinMenu* M, TspSkinForm* Form, TspMenuSetting Setting) {
    switch (Setting) {
    case msUseSkinFont:
        M->UseSkinFont = Form->UseSkinFontInMenu();
        break;
    case msItemHeight:
        M->DefaultMenuItemHeight = Form->DefMenuItemHeight();
        break;
    case msItemFont:
        M->SetDefaultMenuItemFont(Form->DefMenuItemFont());
        break;
    case msAlphaBlend:
        M->AlphaBlend = Form->MenusAlphaBlend();
        break;
    case msAlphaBlendValue:
        M->AlphaBlendValue = Form->MenusAlphaBlendValue();
        break;
    case msAlphaBlendAnimation:
        M->AlphaBlendAnimation = Form->MenusAlphaBlendAnimation();
        break;
    case msMaxItemsInWindow:
        M->MaxMenuItemsInWindow = Form->MaxMenuItemsInWindow();
        break;
    }
}
} // namespace

TspSkinMenu* ExistingSkinMenu(TComponent* Owner) {
    for (int I = 0; I < Owner->ComponentCount(); ++I)
        if (auto* M = dynamic_cast<TspSkinMenu*>(Owner->Components(I))) return M;
    return nullptr;
}

TspSkinMenu* DefaultSkinMenuOf(TspSkinForm* Form) {
    if (TspSkinMenu* M = ExistingSkinMenu(Form)) return M;
    // The form component is passed as owner, which is how ExistingSkinMenu finds this menu again
    // on the next call.
    auto* M = new TspSkinMenu(Form, dynamic_cast<TCustomForm*>(Form->Owner()));
    for (TspMenuSetting S : {msUseSkinFont, msItemHeight, msItemFont, msAlphaBlend, msAlphaBlendValue,
                             msAlphaBlendAnimation, msMaxItemsInWindow})
        TakeMenuSetting(M, Form, S);
    // The chain is looked up at each change instead of being captured, so a setting changed after
    // the menu is gone touches nothing.
    Form->OnMenuSettingChange = [Form](TspMenuSetting S) {
        if (TspSkinMenu* Chain = ExistingSkinMenu(Form)) TakeMenuSetting(Chain, Form, S);
    };
    return M;
}

namespace {
// The application's message handler while a menu is open: key-downs go to the menu's last level and
// the wheel is swallowed; the handler found before is restored when the menu closes.
struct TAppHook {
    TspSkinMenu* Menu = nullptr;
    TMessageEvent Saved;
    bool Installed = false;
};
TAppHook& Hook() {
    static TAppHook H;
    return H;
}

// Can be called at any time: without an installed hook it returns at once, so closing by OnHidden
// and by the host in turn restores the handler only once.
void UnHookApp() {
    TAppHook& H = Hook();
    if (!H.Installed) return;
    H.Installed = false;
    // Detached so that a later hiding of this menu cannot remove a hook that by then belongs to
    // another one.
    if (H.Menu) H.Menu->OnHidden = nullptr;
    H.Menu = nullptr;
    if (Application) Application->OnMessage = std::move(H.Saved);
    H.Saved = nullptr;
}
} // namespace

void DefaultSkinMenuOpen(TspSkinForm* Form) {
    if (!Application) return;
    TspSkinMenu* M = SkinMenuHost().SkinMenu(Form);
    // An earlier hook has to go before the handler is saved; otherwise the hook would save itself
    // as the previous handler and call itself without end.
    UnHookApp();
    TAppHook& H = Hook();
    H.Menu = M;
    H.Saved = Application->OnMessage;
    H.Installed = true;
    M->OnHidden = [] { UnHookApp(); };
    Application->OnMessage = [](MSG& Msg, bool& Handled) {
        TAppHook& H = Hook();
        // Key-downs are marked handled even when no level is open to take them, so they do not
        // reach the focused control. Other messages, except the wheel, go on to the saved handler.
        if (Msg.message == WM_KEYDOWN && H.Menu) {
            if (TspSkinPopupWindow* L = H.Menu->LastLevel()) L->PopupKeyDown(static_cast<int>(Msg.wParam));
            Handled = true;
            return;
        }
        if (Msg.message == WM_MOUSEWHEEL) {
            Handled = true;
            return;
        }
        if (H.Saved) H.Saved(Msg, Handled);
    };
}

void DefaultSkinMenuClose(TspSkinForm*) {
    UnHookApp();
}

TspSkinMenu* ShowSkinMenu(TspSkinForm* Form, TControl* PopupCtrl, TspSkinData* Skin, TRect R,
                          TMenuItem* Items, bool PopupUp) {
    TspSkinMenuHost& Host = SkinMenuHost();
    TspSkinMenu* M = Host.SkinMenu(Form);
    // The open menu's end is told before the new menu is announced, so its hook goes first and the new
    // one stays; the popup itself closes the open menu and shows the new one without a second fade-in.
    if (M->Visible) Host.SkinMenuClose(Form);
    Host.SkinMenuOpen(Form);
    M->Popup(PopupCtrl, Skin, 0, R, Items, PopupUp);
    // If nothing was shown, no hiding will follow to remove the hook, so the session is ended
    // here.
    if (!M->Visible) Host.SkinMenuClose(Form);
    return M;
}

// ---- TspSkinPopupMenu -------------------------------------------------------------------------------

TspSkinPopupMenu::TspSkinPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}

TspSkinPopupMenu::~TspSkinPopupMenu() {
    // The chain is shared by all menus of the form and may by now show another one's items. It is
    // hidden only if the first item of its first level belongs to this menu.
    if (!FShownBy || !FShownBy->Visible || FShownBy->LevelList.empty()) return;
    const auto& Items = FShownBy->LevelList.front()->ItemList;
    if (!Items.empty() && Items.front()->SourceItem->GetParentMenu() == this) FShownBy->Hide();
}

void TspSkinPopupMenu::SetSkinData(TspSkinData* Value) {
    FSkinData = Value;
    // Asks to be told when the skin is destroyed, so Notification can clear the pointer; the skin
    // is not owned here.
    if (Value) Value->FreeNotification(this);
}

void TspSkinPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TPopupMenu::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSkinData) FSkinData = nullptr;
    if (AComponent == PopupOwnerForm) PopupOwnerForm = nullptr;
    if (AComponent == FShownBy) FShownBy = nullptr;
}

// An explicit PopupOwnerForm wins, even if it yields no component. Otherwise the owner is tried as
// a form, then the owner's owner, which covers a menu placed on a frame or data module owned by a
// form.
TspSkinForm* TspSkinPopupMenu::FindSkinForm() const {
    if (PopupOwnerForm) return GetSkinFormComponent(PopupOwnerForm);
    TspSkinForm* F = nullptr;
    if (dynamic_cast<TCustomForm*>(Owner()))
        F = GetSkinFormComponent(Owner());
    else if (Owner() && dynamic_cast<TCustomForm*>(Owner()->Owner()))
        F = GetSkinFormComponent(Owner()->Owner());
    // An MDI child uses the component of the main form instead of its own.
    if (F && F->Form() && F->Form()->FormStyle() == fsMDIChild && Application)
        F = GetSkinFormComponent(Application->MainForm());
    return F;
}

void TspSkinPopupMenu::DoPopup(TControl* ACtrl, TRect R, bool APopupUp, bool NeedSkin) {
    // Runs before anything is looked up, so the handler can still change the items, the owner form
    // or the skin for this popup.
    if (OnPopup) OnPopup(this);
    TspSkinForm* F = FindSkinForm();
    // A skin taken from the form, its menu skin before its general one, is stored and stays in use
    // for later popups.
    if (F && !FSkinData) SetSkinData(F->MenusSkinData() ? F->MenusSkinData() : F->SkinData());
    if (!F) return;
    // Only Popup2 insists on a skin; the other entry points go on without one.
    if (NeedSkin && !FSkinData) return;
    SkinPopupPoint = TPoint(R.Left, R.Top);
    TspSkinMenu* M = ShowSkinMenu(F, ACtrl, FSkinData, R, Items(), APopupUp);
    if (M->Visible) {
        // Remembered for the destructor, with a notification so the pointer is cleared if the
        // chain is destroyed first.
        FShownBy = M;
        M->FreeNotification(this);
    }
    if (OnMenuClose && M->Visible) M->OnMenuClose = OnMenuClose;
}

void TspSkinPopupMenu::Popup(int X, int Y) {
    // A point is passed as an empty rectangle, so both kinds of popup share one path.
    DoPopup(nullptr, TRect(X, Y, X, Y), false, false);
}

void TspSkinPopupMenu::Popup2(TControl* ACtrl, int X, int Y) {
    DoPopup(ACtrl, TRect(X, Y, X, Y), false, true);
}

void TspSkinPopupMenu::PopupFromRect(TRect R, bool APopupUp) {
    DoPopup(nullptr, R, APopupUp, false);
}

void TspSkinPopupMenu::PopupFromRect2(TControl* ACtrl, TRect R, bool APopupUp) {
    DoPopup(ACtrl, R, APopupUp, false);
}
