// The AAC, APE, Musepack and WAV setting dialogs: the pairs each writes for the user's choices, the
// Musepack track bar and presets following each other, and the common buttons.
#include "output/AudioPreset.h"
#include "output/encoders/AACSettingFrm.h"
#include "output/encoders/APESettingFrm.h"
#include "output/encoders/LameSettingFrm.h"
#include "output/encoders/MusePackSettingFrm.h"
#include "output/encoders/OggSettingFrm.h"
#include "output/encoders/SettingForms.h"
#include "output/encoders/WaveSettingFrm.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/base/RzLabel.h"
#include "tests/output/encoders/SettingDialogTestSupport.h"

namespace {

using AACSettingFormTest = SettingDialogTest;

// Opens the dialogs, makes choices by mouse or by moving a track bar, and compares the id and
// value pairs that come out, order included. Most list tests use several choices in a row on one
// dialog, so a later expectation also covers what the earlier choices left behind. The last test
// creates all six dialogs through the common maker without showing them and reads their shared
// properties directly.
TEST_F(AACSettingFormTest, OpeningStateAndTheQuantizerQuality) {
    auto F = Open<TAACSettingForm>();
    EXPECT_EQ(Settings(F.get()), (Pairs{{1, -1}, {0, -1}, {2, 18000}, {3, 0}, {4, 1}, {6, 1}, {5, 1}}));
    EXPECT_FALSE(F->tbQuality->Enabled());
    EXPECT_FALSE(F->Label0->Enabled());
    EXPECT_FALSE(F->Label100->Enabled());
    EXPECT_EQ(F->lblQuality->Caption(), "100");

    Click(F->chkQuality);
    EXPECT_TRUE(F->tbQuality->Enabled());
    EXPECT_TRUE(F->Label100->Enabled());
    F->tbQuality->SetPosition(37);
    EXPECT_EQ(F->lblQuality->Caption(), "37");
    EXPECT_EQ(Settings(F.get())[0], std::make_pair(1, 37));

    Click(F->chkQuality);
    // Unchecking writes -1 again although the bar was moved to 37, so the bar's position reaches
    // the pairs only while the box is checked.
    EXPECT_EQ(Settings(F.get())[0], std::make_pair(1, -1));
    EXPECT_FALSE(F->tbQuality->Enabled());
    EXPECT_FALSE(F->Label0->Enabled());
    EXPECT_FALSE(F->Label100->Enabled());
}

TEST_F(AACSettingFormTest, ChoicesBecomeTheirPairs) {
    auto F = Open<TAACSettingForm>();
    Choose(F->cbBitrate, 7);       // 160000 bits per second for each channel
    Choose(F->cbMPEGVersion, 0);   // MPEG 2
    Choose(F->cbBandwidth, 2);     // 19500
    // The object type is not written as its list index: entry 2 goes out as 3 in pair 4, and entry
    // 0, chosen further down, as 0.
    Choose(F->cbAACObjectType, 2); // LTP
    Click(F->chkUseTNS);
    // The comparison covers order too: pair 6 comes before pair 5. Clicking the TNS box, which is
    // on at opening, turns pair 6 from 1 to 0.
    EXPECT_EQ(Settings(F.get()), (Pairs{{1, -1}, {0, 160000}, {2, 19500}, {3, 1}, {4, 3}, {6, 0}, {5, 1}}));
    Choose(F->cbAACObjectType, 0);
    Click(F->chkAllowMidSide);
    // Only pairs 4 and 5 differ from the list before; the bitrate, version, bandwidth and TNS
    // choices must survive the two new ones.
    EXPECT_EQ(Settings(F.get()), (Pairs{{1, -1}, {0, 160000}, {2, 19500}, {3, 1}, {4, 0}, {6, 0}, {5, 0}}));
}

// The MP4 container's dialog keeps MPEG 4 whatever else is chosen.
TEST_F(AACSettingFormTest, AFixedMpegVersionIsOutOfReach) {
    auto F = Open<TAACSettingForm>();
    F->FixMpegVersion(kMp4MpegVersionItem);
    EXPECT_FALSE(F->cbMPEGVersion->Enabled());
    EXPECT_EQ(F->cbMPEGVersion->Text(), "MPEG 4");
    Choose(F->cbBitrate, 1);
    // The version is the fourth pair, id 3, and MPEG 4 is written as 0. Choosing MPEG 2 in the
    // test above gave 1, so a 1 here would mean the fixed version was lost.
    EXPECT_EQ(Settings(F.get())[3], std::make_pair(3, 0));
}

TEST_F(SettingDialogTest, APETagFormatAndLevel) {
    auto F = Open<TAPESettingForm>();
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 0}, {1, 3000}}));
    Click(F->rbId3Tag);
    // The two tag buttons exclude each other, so checking one must clear the other. Pair 0 changes
    // from 0 to 1 with it and stays 1 in each row below.
    EXPECT_FALSE(F->rbAPETag->GetChecked());
    const Pairs Levels[] = {
        {{0, 1}, {1, 1000}}, {{0, 1}, {1, 2000}}, {{0, 1}, {1, 3000}}, {{0, 1}, {1, 4000}}};
    // The level is the entry's index plus one, times 1000: entry 0 writes 1000 and entry 3 writes
    // 4000. The opening value of 3000 is therefore entry 2.
    for (int Level = 0; Level < 4; ++Level) {
        Choose(F->cbCompressionLevel, Level);
        EXPECT_EQ(Settings(F.get()), Levels[Level]) << Level;
    }
}

TEST_F(SettingDialogTest, WaveFormatRateAndChannels) {
    auto F = Open<TWaveSettingForm>();
    // At opening the sample rate and channel pairs hold -1, which stands for no choice of a
    // particular value. Picking entry 2 in both lists replaces them with 22050 and 1.
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 2}, {1, -1}, {2, -1}}));
    Choose(F->cbCompression, 2);
    Choose(F->cbSamplerate, 2);
    Choose(F->cbChannelMode, 2);
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 17}, {1, 22050}, {2, 1}}));
    // The codes follow the list's entries but are not their indexes: entry 0 writes 2 and entry 1
    // writes 16. The loop ends on entry 4, which is why the last comparison of the test expects 19
    // in pair 0.
    const int Codes[] = {2, 16, 17, 18, 19};
    for (int I = 0; I < 5; ++I) {
        Choose(F->cbCompression, I);
        EXPECT_EQ(Settings(F.get())[0].second, Codes[I]) << I;
    }
    Choose(F->cbSamplerate, 1);
    Choose(F->cbChannelMode, 1);
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 19}, {1, 44100}, {2, 2}}));
}

using MusePackSettingFormTest = SettingDialogTest;

TEST_F(MusePackSettingFormTest, OpensOnStandardAtFive) {
    auto F = Open<TMusePackSettingForm>();
    EXPECT_EQ(F->cbQualityPresets->ItemIndex(), 3);
    EXPECT_EQ(F->cbQualityPresets->Text(), "Standard - High quality (142...184 kbps)");
    // The track bar counts hundredths of the quality, so 500 shows as "5.00", while the pair
    // carries the 500 unchanged.
    EXPECT_EQ(F->tbQuality->Position(), 500);
    EXPECT_EQ(F->lblQualityValue->Caption(), "5.00");
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 500}}));
}

TEST_F(MusePackSettingFormTest, TrackBarAndPresetsFollowEachOther) {
    auto F = Open<TMusePackSettingForm>();
    struct Case {
        int Position;
        int Preset; // the entry selected afterwards
        const char* Label;
    };
    // One dialog across the rows: a position outside the presets keeps the one before.
    const Case Cases[] = {{799, 5, "7.99"}, {800, 6, "8.00"},   {250, 0, "2.50"}, {350, 1, "3.50"},
                          {199, 1, "1.99"}, {1000, 1, "10.00"}, {200, 0, "2.00"}, {1, 0, "0.01"}};
    // The order of the rows matters. 350 selects preset 1, and 199 and 1000 then leave it selected
    // because neither belongs to a preset; after 200 selects preset 0, position 1 leaves that one.
    // 799 and 800 are the two sides of a border between presets 5 and 6.
    for (const Case& C : Cases) {
        F->tbQuality->SetPosition(C.Position);
        EXPECT_EQ(F->cbQualityPresets->ItemIndex(), C.Preset) << C.Position;
        EXPECT_EQ(F->tbQuality->Position(), C.Position) << "the exact value stays";
        EXPECT_EQ(F->lblQualityValue->Caption(), C.Label);
        EXPECT_EQ(Settings(F.get()), (Pairs{{0, C.Position}}));
    }
    // Going the other way, a preset puts the bar on the first position that selects it: 800 for
    // entry 6, 200 for entry 0. The bar stood at 1 before, so both choices have to move it.
    Choose(F->cbQualityPresets, 6);
    EXPECT_EQ(F->tbQuality->Position(), 800);
    Choose(F->cbQualityPresets, 0);
    EXPECT_EQ(F->tbQuality->Position(), 200);
    EXPECT_EQ(F->lblQualityValue->Caption(), "2.00");
}

// Every dialog: the common caption and buttons, OK and Cancel results, a dialog frame in the dialogs'
// font, and its size.
TEST_F(SettingDialogTest, CommonFrame) {
    struct Case {
        TSettingFormKind Kind;
        int Width, Height;
        bool Client; // the size is the client area's, else the window's
    };
    // Five dialogs are measured by their client area and Musepack by its whole window, so the last
    // column decides which pair of getters is compared with the constants.
    const Case Cases[] = {
        {TSettingFormKind::Lame, TLameSettingForm::kClientWidth, TLameSettingForm::kClientHeight, true},
        {TSettingFormKind::Ogg, TOggSettingForm::kClientWidth, TOggSettingForm::kClientHeight, true},
        {TSettingFormKind::Wave, TWaveSettingForm::kClientWidth, TWaveSettingForm::kClientHeight, true},
        {TSettingFormKind::AAC, TAACSettingForm::kClientWidth, TAACSettingForm::kClientHeight, true},
        {TSettingFormKind::APE, TAPESettingForm::kClientWidth, TAPESettingForm::kClientHeight, true},
        {TSettingFormKind::MusePack, TMusePackSettingForm::kWidth, TMusePackSettingForm::kHeight, false}};
    for (const Case& C : Cases) {
        std::unique_ptr<TSettingBaseForm> F(CreateAudioSettingForm(C.Kind, kNoFixedMpegVersion));
        SCOPED_TRACE(F->Name());
        // Without an owner, the unique_ptr is what frees the dialog.
        EXPECT_EQ(F->Owner(), nullptr);
        EXPECT_EQ(F->Caption(), "Encoder Settings");
        EXPECT_EQ(F->BorderStyle(), bsDialog);
        EXPECT_EQ(F->Position, poDesktopCenter);
        EXPECT_EQ(F->btnOK->Caption(), "&OK");
        EXPECT_EQ(F->btnCancel->Caption(), "&Cancel");
        EXPECT_EQ(F->btnHelp->Caption(), "&Help");
        EXPECT_TRUE(F->btnOK->Default());
        EXPECT_EQ(F->btnOK->ModalResult, mrNone); // OK ends the dialog once its settings go together
        // A button with a modal result ends the modal run by itself. Cancel can do so because it
        // has nothing to check, while Help has mrNone so that the dialog stays open.
        EXPECT_EQ(F->btnCancel->ModalResult, mrCancel);
        EXPECT_EQ(F->btnHelp->ModalResult, mrNone);
        EXPECT_EQ(F->Font()->Name(), "Tahoma");
        EXPECT_EQ(C.Client ? F->ClientWidth() : F->Width(), C.Width);
        EXPECT_EQ(C.Client ? F->ClientHeight() : F->Height(), C.Height);
    }
}

} // namespace
