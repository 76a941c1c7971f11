// A fixture for the audio setting dialogs: a stand-in executable folder (so no language is chosen
// unless a test puts one there), the dialog shown on the headless display, the user's choices made
// with the mouse, and the pairs a dialog writes.
#pragma once

#include "app/Multilang.h"
#include "engine/plugins/EncoderSettings.h"
#include "output/encoders/SettingBaseFrm.h"
#include "platform/gui/NativeComboBox.h"
#include "rz/controls/RzComboBox.h"
#include "tests/app/AppFolder.h"
#include "tests/support/DialogTestSupport.h"

#include <memory>
#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<int, int>>;

class SettingDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        FreeLangManager();
        FFolder = std::make_unique<testing_support::AppFolder>();
    }
    void TearDown() override {
        FreeLangManager();
        FFolder.reset();
        DialogTest::TearDown();
    }
    // A dialog made as the presets make it, shown (not modally) so that it can be clicked.
    template <class T> std::unique_ptr<T> Open() {
        auto F = std::make_unique<T>(nullptr);
        F->Show();
        Pump();
        return F;
    }
    // The plug-in a dialog sets.
    static const encoder_settings::PluginSettings* PluginOf(TSettingBaseForm* F) {
        const std::pair<const char*, const char*> Plugins[] = {
            {"LameSettingForm", "Encoder_lame"}, {"OggSettingForm", "Encoder_OggVorbis"},
            {"WaveSettingForm", "Encoder_WAVE"}, {"AACSettingForm", "Encoder_AacMp4"},
            {"APESettingForm", "Encoder_APE"},   {"MusePackSettingForm", "Encoder_Musepack"}};
        for (const auto& [Form, Plugin] : Plugins)
            if (F->Name() == Form) return encoder_settings::SettingsOf(Plugin);
        return nullptr;
    }
    // What GetSettings writes, checking that it returns the count and clears every later slot, and
    // that the plug-in takes every pair of it.
    static Pairs Settings(TSettingBaseForm* F) {
        AudioParamBlock Block;
        for (AudioParamPair& P : Block.Pairs)
            P = {0x5A5A, 0x5A5A};
        Block.PairCount = 77;
        const int Count = F->GetSettings(Block.Pairs);
        EXPECT_EQ(Block.PairCount, 77) << "the caller stores the count";
        const encoder_settings::PluginSettings* Plugin = PluginOf(F);
        EXPECT_NE(Plugin, nullptr) << F->Name();
        if (Plugin) EXPECT_EQ(encoder_settings::Refusal(*Plugin, Block.Pairs, Count), "") << F->Name();
        Pairs Written;
        for (int I = 0; I < kMaxAudioParams; ++I) {
            if (I < Count)
                Written.emplace_back(Block.Pairs[I].Id, Block.Pairs[I].Value);
            else
                EXPECT_TRUE(Block.Pairs[I].Id == 0 && Block.Pairs[I].Value == 0) << "slot " << I;
        }
        return Written;
    }
    // Opens the list and clicks its entry Index, as a user picks one (the dialog may then move the
    // selection elsewhere).
    void Choose(TRzComboBox* C, int Index) {
        ASSERT_TRUE(C->Enabled());
        C->SetDroppedDown(true);
        Pump();
        win::SendMessage(C->Handle(), win::CB_SETTOPINDEX, static_cast<win::WPARAM>(Index), 0);
        const int Top = static_cast<int>(win::SendMessage(C->Handle(), win::CB_GETTOPINDEX, 0, 0));
        const int Row = static_cast<int>(win::SendMessage(C->Handle(), win::CB_GETITEMHEIGHT, 0, 0));
        win::RECT L{};
        win::GetWindowRect(C->ListHandle(), &L);
        Display().Click(L.left + 10, L.top + 1 + (Index - Top) * Row + Row / 2);
        Pump();
    }
    void Click(TControl* C) {
        ClickAt(C, 6, C->Height() / 2);
        Pump();
    }
    static std::vector<std::string> Entries(TRzComboBox* C) {
        std::vector<std::string> E;
        for (int I = 0; I < C->Items()->Count(); ++I)
            E.push_back(C->Items()->Strings(I));
        return E;
    }

    std::unique_ptr<testing_support::AppFolder> FFolder;
};
