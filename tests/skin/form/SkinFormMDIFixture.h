// A skinned MDI main form with skinned children, for the MDI tests.
#pragma once

#include "SkinFormFixture.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/win/Mdi.h"
#include "platform/win/WindowApi.h"
#include "skin/form/SkinForm.h"

#include <string>
#include <vector>

namespace skin_form_test {

class SkinFormMDITest : public SkinFormTest {
protected:
    // An 800 x 600 borderless MDI main form with a 30-pixel tool bar and a window menu holding one
    // item of the application's own.
    void SetUp() override {
        SkinFormTest::SetUp();
        FMain = FApp->CreateForm<TForm>();
        FMain->SetBorderStyle(bsNone);
        FMain->SetBounds(0, 0, 800, 600);
        FMain->SetFormStyle(fsMDIForm);
        auto* Bar = new TPanel(FMain);
        Bar->SetHeight(30);
        Bar->SetAlign(alTop);
        Bar->SetParent(FMain);
        FWindowMenu = new TMenuItem(FMain);
        auto* Own = new TMenuItem(FMain);
        Own->SetName("TileItem");
        FWindowMenu->Add(Own);
        FMain->WindowMenu = FWindowMenu;
        FParent = new TspSkinForm(FMain);
        FMain->Show();
        Pump();
    }
    TForm* Child(const std::string& Name, TFormBorderStyle Style = bsSizeable) {
        TForm* F = FApp->CreateForm<TForm>();
        F->SetName(Name);
        F->SetCaption(Name);
        F->SetBorderStyle(Style);
        F->SetFormStyle(fsMDIChild);
        F->SetBounds(10, 10, 200, 150);
        new TspSkinForm(F);
        F->Show();
        Pump();
        return F;
    }
    void Activate(TForm* Child) {
        win::SendMessage(FMain->ClientHandle(), win::WM_MDIACTIVATE,
                         reinterpret_cast<win::WPARAM>(Child->Handle()), 0);
        Pump();
    }
    // The window menu's names and check marks, in order ("+" for a checked item).
    std::vector<std::string> MenuState() {
        std::vector<std::string> R;
        for (int I = 0; I < FWindowMenu->Count(); ++I)
            R.push_back(FWindowMenu->Items(I)->Name() + "=" + FWindowMenu->Items(I)->Caption() +
                        (FWindowMenu->Items(I)->Checked() ? "+" : ""));
        return R;
    }
    TForm* FMain = nullptr;
    TMenuItem* FWindowMenu = nullptr;
    TspSkinForm* FParent = nullptr;
};

} // namespace skin_form_test
