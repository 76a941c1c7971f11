#pragma once
// TspSkinPopupMenu: a popup menu shown as a skinned menu by the form-skinning component of its form.
// The form component reaches its menu through TspSkinMenuHost: by default each form component gets one
// TspSkinMenu of its own, and while a menu is open the application's key-downs go to its last level.

#include "skin/menus/SkinMenu.h"

#include <functional>

class TspSkinForm;

class TspSkinPopupMenu : public TPopupMenu {
public:
    explicit TspSkinPopupMenu(TComponent* AOwner);
    // A menu of this component that is still open is closed first: its levels show this menu's items.
    ~TspSkinPopupMenu() override;

    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    TNotifyEvent OnMenuClose;
    TPoint SkinPopupPoint{-1, -1};
    TComponent* PopupOwnerForm = nullptr;

    void Popup(int X, int Y) override;
    void Popup2(TControl* ACtrl, int X, int Y);
    void PopupFromRect(TRect R, bool APopupUp);
    void PopupFromRect2(TControl* ACtrl, TRect R, bool APopupUp);
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The form-skinning component that shows this menu (none when there is none).
    TspSkinForm* FindSkinForm() const;

private:
    void DoPopup(TControl* ACtrl, TRect R, bool APopupUp, bool NeedSkin);

    TspSkinData* FSkinData = nullptr;
    TspSkinMenu* FShownBy = nullptr; // the menu that last showed this component's items
};

// The seam between the form-skinning component and the menus it shows.
struct TspSkinMenuHost {
    // The component's menu manager, made on first use.
    std::function<TspSkinMenu*(TspSkinForm*)> SkinMenu;
    // A menu of the component opens: the application's messages are hooked.
    std::function<void(TspSkinForm*)> SkinMenuOpen;
    // The component's open menu is done with: the hook goes (the menu's levels are closed by the menu).
    std::function<void(TspSkinForm*)> SkinMenuClose;
};
TspSkinMenuHost& SkinMenuHost();

// A component's menu chain when it already has one; none is made (a component may be going).
TspSkinMenu* ExistingSkinMenu(TComponent* Owner);

// Shows Items through Form's menu chain as one session: an open menu's end is told first, the new one is
// announced (the key hook comes with it) and replaces it, and a menu with nothing to show hands the keys
// straight back.
TspSkinMenu* ShowSkinMenu(TspSkinForm* Form, TControl* PopupCtrl, TspSkinData* Skin, TRect R,
                          TMenuItem* Items, bool PopupUp);

// The defaults of the seam.
TspSkinMenu* DefaultSkinMenuOf(TspSkinForm* Form);
void DefaultSkinMenuOpen(TspSkinForm* Form);
void DefaultSkinMenuClose(TspSkinForm* Form);
