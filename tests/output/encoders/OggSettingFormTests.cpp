// The Ogg Vorbis setting dialog: the estimate table, the four modes and their pairs, and the bitrate
// lists keeping minimum <= maximum.
#include "output/encoders/OggSettingFrm.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzGlyphButton.h"
#include "tests/output/encoders/SettingDialogTestSupport.h"

namespace {

using OggSettingFormTest = SettingDialogTest;

// Moves the quality bar and switches between the four modes, checking what the labels and lists
// show and which pairs go out. Pair 0 is the mode, and the pairs after it depend on that mode: the
// quality, the two limits, or the nominal bitrate. A bar position is the quality times 100 and is
// written as it is, while the label drops trailing zeros, so 410 shows as "4.1". The mode test is
// one long sequence in which each step starts from the state the one before left.
TEST_F(OggSettingFormTest, QualityAndEstimateShownForEachPosition) {
    struct Row {
        int Position;
        const char* Quality;
        const char* Estimate;
    };
    const Row Rows[] = {{1, "0.01", "64.1 kbps"},    {5, "0.05", "64.7 kbps"},    {100, "1", "80 kbps"},
                        {400, "4", "128 kbps"},      {405, "4.05", "128.8 kbps"}, {409, "4.09", "129.4 kbps"},
                        {410, "4.1", "131.1 kbps"},  {411, "4.11", "131.5 kbps"}, {500, "5", "160 kbps"},
                        {809, "8.09", "258.8 kbps"}, {810, "8.1", "262.3 kbps"},  {811, "8.11", "263 kbps"},
                        {900, "9", "320 kbps"},      {909, "9.09", "325.7 kbps"}, {910, "9.1", "337.9 kbps"},
                        {911, "9.11", "339.7 kbps"}, {1000, "10", "500 kbps"}};
    auto F = Open<TOggSettingForm>();
    EXPECT_EQ(F->lblQualityValue->Caption(), "4");
    EXPECT_EQ(F->lblBitrateValue->Caption(), "128 kbps");
    for (const Row& R : Rows) {
        F->tbQuality->SetPosition(R.Position);
        EXPECT_EQ(F->lblQualityValue->Caption(), R.Quality) << R.Position;
        EXPECT_EQ(F->lblBitrateValue->Caption(), R.Estimate) << R.Position;
        EXPECT_EQ(Settings(F.get()), (Pairs{{0, 0}, {1, R.Position}}));
    }
}

TEST_F(OggSettingFormTest, ModesSetTheirListsAndPairs) {
    auto F = Open<TOggSettingForm>();
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 0}, {1, 400}}));
    for (TRzComboBox* L : {F->cbMinBitrate, F->cbNominalBitrate, F->cbMaxBitrate}) {
        EXPECT_FALSE(L->Enabled());
        // With the quality in charge the three lists are disabled and show no selection, so no
        // bitrate appears that would not be used.
        EXPECT_EQ(L->ItemIndex(), -1);
    }
    EXPECT_TRUE(F->tbQuality->Enabled());

    Click(F->rbVBR);
    EXPECT_FALSE(F->tbQuality->Enabled());
    EXPECT_FALSE(F->lblBitrateValue->Enabled());
    EXPECT_TRUE(F->cbMinBitrate->Enabled());
    EXPECT_FALSE(F->cbNominalBitrate->Enabled());
    // The variable mode selects 64 and 256 by itself, so a valid range exists before the user
    // picks anything. The nominal bitrate is neither enabled nor written.
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 1}, {2, 64}, {3, 256}}));
    Choose(F->cbMinBitrate, 9); // 320 over a maximum of 256: pulled down
    EXPECT_EQ(F->cbMinBitrate->Text(), "256");
    // Raising the minimum to 128 first is what makes the 96 chosen next fall below it. Each time,
    // the list just changed gives way and the other keeps its value; equal limits are allowed.
    Choose(F->cbMinBitrate, 4); // 128
    Choose(F->cbMaxBitrate, 2); // 96 under a minimum of 128: pushed up
    EXPECT_EQ(F->cbMaxBitrate->Text(), "128");
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 1}, {2, 128}, {3, 128}}));

    Click(F->rbABR);
    EXPECT_EQ(F->cbMinBitrate->ItemIndex(), -1);
    EXPECT_EQ(F->cbMaxBitrate->ItemIndex(), -1);
    EXPECT_TRUE(F->cbNominalBitrate->Enabled());
    // Only the nominal bitrate goes out, as id 4, and the limits chosen before lose their
    // selection.
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 2}, {4, 128}}));
    Choose(F->cbNominalBitrate, 6);
    EXPECT_EQ(F->cbMinBitrate->ItemIndex(), -1) << "only a constant bitrate is mirrored";
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 2}, {4, 192}}));

    Click(F->rbCBR);
    // Entering the constant mode selects 128 again; the 192 chosen for the average is not carried
    // over.
    EXPECT_EQ(F->cbNominalBitrate->Text(), "128");
    Choose(F->cbNominalBitrate, 6);
    EXPECT_EQ(F->cbMinBitrate->Text(), "192");
    EXPECT_EQ(F->cbMaxBitrate->Text(), "192");
    EXPECT_FALSE(F->cbMinBitrate->Enabled());
    // The limits mirror the nominal bitrate on screen only: ids 2 and 3 are not written.
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 3}, {4, 192}}));

    // The quality survives the other modes.
    Click(F->rbQualitySettings);
    EXPECT_EQ(Settings(F.get()), (Pairs{{0, 0}, {1, 400}}));
}

TEST_F(OggSettingFormTest, TwoLineLabels) {
    auto F = Open<TOggSettingForm>();
    EXPECT_EQ(F->Label10->Caption(), "Minimun\nBitrate");
    EXPECT_EQ(F->Label11->Caption(), "Nominal\nBitrate");
    EXPECT_EQ(F->Label12->Caption(), "Maximum\nBitrate");
    // The height shows that the line break is really drawn: the label must be about twice as high
    // as a one-line label, with a small allowance.
    EXPECT_GT(F->Label10->Height(), 2 * F->lblBitrate->Height() - 2);
}

} // namespace
