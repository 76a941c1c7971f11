// Openings of drive D: (the sample DVD's letter, so its label is the DVD's) with titles the scripted
// engine gives, loaded into the real main window run by the application harness.
#pragma once

#include "app/VantlorSettings.h"
#include "conversion/main/MainFrm.h"
#include "conversion/source/SelectDVDSourceFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "tests/conversion/main/TitleClicks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

using Strings = std::vector<std::string>;

inline FakeTitle Title(double Duration, int Codec = dacAC3, int Angles = 1) {
    FakeTitle T;
    T.Duration = Duration;
    T.Angles = Angles;
    T.Audio = {FakeAudio{Codec, "English"}};
    return T;
}

class TitleTest : public ::testing::Test {
protected:
    // Runs the application; Script gets the main window and a loader that opens drive D: (the
    // sample DVD's letter, so its label is the DVD's) with the given titles and loads them.
    void RunMain(
        const std::function<void(TMainForm*, const std::function<void(std::vector<FakeTitle>)>&)>& Script) {
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            auto Load = [&, F](std::vector<FakeTitle> Titles) {
                Engine.Sources["D:\\"] = std::move(Titles);
                std::unique_ptr<TDVDSourceForm> Source(new TDVDSourceForm(F, &Engine, nullptr));
                ASSERT_TRUE(Source->SourceValid);
                Source->SourceOutputSettings = new TOutputSettingsForm(Source.get());
                F->LoadTitles(Source.get());
            };
            Script(F, Load);
        });
    }
    // Start, with the output in a scratch folder, through to the end of the batch (the result timer
    // has opened the folder).
    void RunBatch(TMainForm* F) {
        GetVantlorSettings()->DefaultOutputFolder = Out.Path();
        F->edtOutputFolder->SetText(Out.Path());
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        H.Advance(kPastTheResultTimer);
        H.Pump();
    }
    void ClickRow(TMainForm* F, int RowIndex, const std::vector<unsigned>& Keys = {}) {
        ClickTitleRow(H, F, RowIndex, Keys);
    }
    static std::vector<int> SelectedRows(TMainForm* F) {
        std::vector<int> Rows;
        for (TListItem* I = F->lvTitles->GetNextSelected(nullptr); I; I = F->lvTitles->GetNextSelected(I))
            Rows.push_back(I->Index());
        return Rows;
    }
    static Strings Names(TMainForm* F) {
        Strings N;
        for (DVDConvertTask* T : F->TaskList)
            N.push_back(T->Name);
        return N;
    }
    static std::vector<bool> Checked(TMainForm* F) {
        std::vector<bool> C;
        for (DVDConvertTask* T : F->TaskList)
            C.push_back(T->Checked);
        return C;
    }

    static constexpr unsigned kPastTheResultTimer = 600;
    FakeDVDEngine Engine;
    AppHarness H;
    TempFolder Out;
};

} // namespace testing_support
