#pragma once
// A live form with its form-skinning component, so that the menus a menu button opens really show,
// and a popup menu and an images menu that log when they show.

#include "tests/skin/controls/ButtonTestFixture.h"

#include "skin/form/SkinForm.h"
#include "skin/menus/SkinImagesMenu.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SkinScreen.h"

#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"

namespace skin_controls_test {

class MenuButtonTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        FForm = new TForm(FApp.get());
        FForm->SetBounds(300, 300, 200, 120);
        FForm->HandleNeeded();
        FSkinForm = new TspSkinForm(FForm);
    }
    void TearDown() override {
        delete FForm;
        FApp.reset();
        ButtonTest::TearDown();
    }
    TspSkinPopupMenu* PopupMenu() {
        auto* M = new TspSkinPopupMenu(FForm);
        auto* Item = new TMenuItem(M);
        Item->SetCaption("item");
        M->Items()->Add(Item);
        M->OnPopup = FLog.Notify("popup shows");
        return M;
    }
    TspSkinImagesMenu* ImagesMenu() {
        auto* M = new TspSkinImagesMenu(FForm);
        M->ImagesItems()->Add();
        M->OnMenuPopup = FLog.Notify("images menu shows");
        return M;
    }
    // B with a popup menu, logging its clicks and its menus' events.
    template <class T> T* Wired(T* B) {
        B->SetSkinPopupMenu(PopupMenu());
        B->OnClick = FLog.Notify("click");
        B->OnShowTrackMenu = FLog.Notify("show track menu");
        B->OnHideTrackMenu = FLog.Notify("hide track menu");
        return B;
    }
    // Closes the open popup menu the way the menu closes itself; the menu tells the button.
    void CloseMenu() {
        TspSkinMenu* M = ExistingSkinMenu(FSkinForm);
        ASSERT_TRUE(M);
        M->Hide();
        Pump();
    }

    std::unique_ptr<TApplication> FApp;
    TForm* FForm = nullptr;
    TspSkinForm* FSkinForm = nullptr;
    control_test::TEventLog FLog;
};

} // namespace skin_controls_test
