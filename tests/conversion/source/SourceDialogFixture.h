// The source dialog on the headless display: a stand-in executable folder whose Drives.ini a test
// writes, the fake engine, and helpers that read a message box and pick files in the open dialog
// through its own controls.
#pragma once

#include "conversion/source/SelectDVDSourceFrm.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Edits.h"
#include "platform/gui/Gauges.h"
#include "platform/gui/StdCtrls.h"
#include "platform/win/Keys.h"
#include "skin/boxes/SkinComboBoxEx.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "tests/app/AppFolder.h"
#include "tests/conversion/source/SourceEngineFake.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class SourceDialogTest : public DialogTest {
protected:
    void TearDown() override {
        delete FForm;
        DialogTest::TearDown();
    }
    void WriteDrives(const std::string& Content) { FFolder.Write("Drives.ini", Content); }
    TDVDSourceForm* Open(DVDEngine* Engine = nullptr, TspSkinData* Skin = nullptr) {
        FForm = new TDVDSourceForm(nullptr, Engine ? Engine : &FEngine, Skin);
        FForm->Show();
        Pump();
        return FForm;
    }
    // The dialog's parts of the component library by name: their headers do not go with the skinned
    // controls' in one file.
    TControl* Ctl(const char* Name) { return dynamic_cast<TControl*>(FForm->FindComponent(Name)); }
    // Clicks a part of the dialog and lets the click through (modal loops it opens run their scripts).
    void Press(TControl* C) {
        ClickCentre(C);
        Pump();
    }
    std::vector<std::string> DriveItems() {
        std::vector<std::string> Items;
        for (int I = 0; I < FForm->cbCDDVDRom->Items()->Count(); ++I)
            Items.push_back(FForm->cbCDDVDRom->Items()->Get(I));
        return Items;
    }
    // Caption, then the texts of the box's parts, as one line.
    static std::string BoxText(TCustomForm* Box) {
        std::string Text = Box ? Box->Caption() : "(none)";
        for (int I = 0; Box && I < Box->ControlCount(); ++I)
            if (!Box->Controls(I)->Caption().empty()) Text += " | " + Box->Controls(I)->Caption();
        return Text;
    }
    // A step that reads the message box shown now into Into and answers it with Enter.
    std::function<void()> AnswerBox(std::string& Into) {
        return [this, &Into] {
            Into = BoxText(Dialog());
            Display().KeyPress(win::VK_RETURN);
        };
    }
    // A step that chooses Names (of the dialog's initial folder) in the open dialog shown now, or
    // cancels it when Names is empty.
    std::function<void()> PickFiles(const std::vector<std::string>& Names) {
        return [this, Names] {
            if (Names.empty()) return ClickCentre(Part<TButton>("CancelButton"));
            std::string Text = Names[0];
            if (Names.size() > 1) {
                Text.clear();
                for (const std::string& N : Names)
                    Text += (Text.empty() ? "\"" : " \"") + N + "\"";
            }
            Part<TEdit>("FileNameEdit")->SetText(Text);
            ClickCentre(Part<TButton>("OpenButton"));
        };
    }

    testing_support::AppFolder FFolder;
    SourceEngineFake FEngine;
    TDVDSourceForm* FForm = nullptr;
};
