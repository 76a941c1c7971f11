// Once the program has started, each preset's "Custom..." dialog comes from the presets themselves;
// the formats without custom settings give none.
#include "output/AudioPreset.h"
#include "output/encoders/AACSettingFrm.h"
#include "output/encoders/APESettingFrm.h"
#include "output/encoders/LameSettingFrm.h"
#include "output/encoders/MusePackSettingFrm.h"
#include "output/encoders/OggSettingFrm.h"
#include "output/encoders/WaveSettingFrm.h"
#include "rz/controls/RzComboBox.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the program's start-up in a harness and asks each preset for its dialog, to show that
// start-up registered the maker. Each table row pairs a function creating a preset with a check of
// the dialog it returns, in most rows a cast to the expected class. AAC and MP4 share one class,
// so their rows also look at the MPEG version list.
template <class T> bool Is(TSettingBaseForm* F) {
    return dynamic_cast<T*>(F) != nullptr;
}

TEST(SettingFormMakerTest, StartUpHandsThePresetsTheirDialogs) {
    // The maker is shared by the whole process. Emptying it gives a known start whichever tests
    // ran before, and proves that the dialogs found later come from the start-up.
    SetSettingFormMaker({});
    EXPECT_EQ(LamePreset().CreateSettingForm(), nullptr) << "nothing registered yet";

    testing_support::AppHarness H;
    // The checks run inside the started program. A failed ASSERT leaves only this function, so the
    // status is still compared afterwards.
    const int Status = H.Run([&] {
        struct Case {
            std::function<std::unique_ptr<PresetBase>()> Make;
            std::function<bool(TSettingBaseForm*)> Expected; // null: no dialog
        };
        // The rows hold functions, so each preset is created only when its turn comes, after
        // start-up. The three rows with nullptr are the formats that give no dialog.
        const Case Cases[] = {{[] { return std::make_unique<LamePreset>(); }, &Is<TLameSettingForm>},
                              {[] { return std::make_unique<OggPreset>(); }, &Is<TOggSettingForm>},
                              {[] { return std::make_unique<WavPreset>(); }, &Is<TWaveSettingForm>},
                              {[] { return std::make_unique<AacPreset>(); },
                               [](TSettingBaseForm* F) {
                                   auto* A = dynamic_cast<TAACSettingForm*>(F);
                                   // The plain AAC dialog leaves the version to the user, so its
                                   // list must be enabled.
                                   return A && A->cbMPEGVersion->Enabled();
                               }},
                              {[] { return std::make_unique<Mp4Preset>(); },
                               [](TSettingBaseForm* F) {
                                   auto* A = dynamic_cast<TAACSettingForm*>(F);
                                   // The MP4 dialog must have the list locked, and locked on the
                                   // right entry; either check alone would miss the other mistake.
                                   return A && !A->cbMPEGVersion->Enabled() &&
                                          A->cbMPEGVersion->Text() == "MPEG 4";
                               }},
                              {[] { return std::make_unique<ApePreset>(); }, &Is<TAPESettingForm>},
                              {[] { return std::make_unique<MpcPreset>(); }, &Is<TMusePackSettingForm>},
                              {[] { return std::make_unique<FlacPreset>(); }, nullptr},
                              {[] { return std::make_unique<WMA9Preset>(); }, nullptr},
                              {[] { return std::make_unique<RealPreset>(); }, nullptr}};
        for (const Case& C : Cases) {
            auto Preset = C.Make();
            SCOPED_TRACE(Preset->GetExtension());
            SettingFormPtr Form = Preset->CreateSettingForm();
            // A std::function made from nullptr is empty and tests false, which sends the row to
            // the check for no dialog.
            if (C.Expected) {
                ASSERT_NE(Form, nullptr);
                EXPECT_TRUE(C.Expected(Form.get()));
                EXPECT_EQ(Form->Owner(), nullptr);
            } else {
                EXPECT_EQ(Form, nullptr);
            }
        }
    });
    EXPECT_EQ(Status, 0);
}

} // namespace
