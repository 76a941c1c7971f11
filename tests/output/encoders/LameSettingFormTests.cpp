// The MP3 setting dialog: the pairs of each bitrate mode in their order, the bitrate lists following
// the sample rate (and only the sample rate), and the enabled states.
#include "output/encoders/LameSettingFrm.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/controls/RzRadioGroup.h"
#include "rz/controls/RzSpinEdit.h"
#include "tests/output/encoders/SettingDialogTestSupport.h"

namespace {

using LameSettingFormTest = SettingDialogTest;

// Clicks through the dialog's switches and compares the pairs written, the entries of the lists
// and the enabled states. The output has a head that depends on the bitrate mode and a tail that
// does not, so the opening tail is kept once here and joined to each mode's head. With the
// constant bitrate the head has three pairs, which puts ids 6, 7 and 8 of the tail at indexes 3, 4
// and 5 in the tests that look up single pairs.
const Pairs kOpeningTail = {{6, -1},   {7, 2},  {8, -1}, {40, 0}, {16, 1},  {15, 0},     {17, 0},
                            {19, 0},   {18, 0}, {21, 0}, {28, 0}, {22, 1},  {23, 19500}, {25, 0},
                            {26, 800}, {29, 0}, {30, 0}, {31, 0}, {32, 50}, {33, 0},     {34, 0}};

// Head is taken by value because it is extended and returned; the shared tail stays as it is. The
// head has to come first, since the vectors are compared element by element.
Pairs Join(Pairs Head, const Pairs& Tail) {
    Head.insert(Head.end(), Tail.begin(), Tail.end());
    return Head;
}

// Entries are picked by index in the tests, so the positions count: entry 4 is 64, entry 8 is the
// opening 128 and entry 10 is 192. 144 is missing here, whereas the MPEG-2 row has it.
const std::vector<std::string> kMpeg1 = {"32",  "40",  "48",  "56",  "64",  "80",  "96",
                                         "112", "128", "160", "192", "224", "256", "320"};
const std::vector<std::string> kMpeg2 = {"8",  "16", "24", "32",  "40",  "48",  "56",
                                         "64", "80", "96", "112", "128", "144", "160"};
// Below 16000 Hz the encoder has only the lower half of the MPEG-2 ladder.
const std::vector<std::string> kMpeg25 = {"8", "16", "24", "32", "40", "48", "56", "64"};

TEST_F(LameSettingFormTest, OpeningStateInEveryBitrateMode) {
    auto F = Open<TLameSettingForm>();
    // Pair 0 is the mode, and the bitrate's id changes with it: 1 for constant, 2 for average. The
    // variable mode writes neither and brings ids 11 to 14 instead.
    EXPECT_EQ(Settings(F.get()), Join({{0, 0}, {1, 128}, {10, 0}}, kOpeningTail));
    Click(F->rbABR);
    EXPECT_EQ(Settings(F.get()), Join({{0, 1}, {2, 128}}, kOpeningTail));
    Click(F->rbVBR);
    EXPECT_EQ(Settings(F.get()), Join({{0, 2}, {11, 1}, {12, 0}, {13, 0}, {14, 0}}, kOpeningTail));
    Click(F->chkMaxVBR);
    // A limit is written only when its box is checked, and it goes before id 11. The value is the
    // list's last entry, 320, which is selected without the user choosing it.
    EXPECT_EQ(Settings(F.get()), Join({{0, 2}, {5, 320}, {11, 1}, {12, 0}, {13, 0}, {14, 0}}, kOpeningTail));
    Click(F->chkMinVBR);
    // Entry 4 of the MPEG-1 row is 64, which comes out as pair 4 ahead of the maximum in pair 5.
    Choose(F->cbVBRMinValue, 4);
    Choose(F->cbVBRQualityLevel, 9);
    Click(F->chkWriteVBRInfoTag);
    // The method is not written as its index: item 0 turns pair 14 from 0 to 1.
    F->rgVBRMethod->SetItemIndex(0);
    EXPECT_EQ(Settings(F.get()),
              Join({{0, 2}, {4, 64}, {5, 320}, {11, 0}, {12, 9}, {13, 0}, {14, 1}}, kOpeningTail));
}

// The lists hold the bitrates the plug-in takes at the selected sample rate from the opening on, so
// "144" never goes out with an MPEG-1 rate, nor "80" with an MPEG-2.5 one.
TEST_F(LameSettingFormTest, BitrateListsFollowTheSampleRate) {
    auto F = Open<TLameSettingForm>();
    for (TRzComboBox* L : {F->cbCBRValue, F->cbABRValue, F->cbVBRMinValue, F->cbVBRMaxValue})
        EXPECT_EQ(Entries(L), kMpeg1) << L->Name();
    EXPECT_EQ(F->cbCBRValue->Text(), "128");

    EXPECT_FALSE(F->cbSamplerate->Enabled());
    Click(F->rbSpecify);
    ASSERT_TRUE(F->cbSamplerate->Enabled());
    struct Case {
        int Entry;
        const std::vector<std::string>& Row;
        const char* Selected;
        int Rate;
    };
    // Neighbouring rows use different ladders, so every step has to refill the lists. The constant
    // and average lists go to 128 on the MPEG-1 ladder and to 64 on the two lower ones: 8000 gives
    // 64, 48000 gives 128, 22050 gives 64 again.
    const Case Cases[] = {{8, kMpeg25, "64", 8000}, {1, kMpeg1, "128", 48000}, {3, kMpeg2, "64", 22050}};
    for (const Case& C : Cases) {
        Choose(F->cbSamplerate, C.Entry);
        EXPECT_EQ(Entries(F->cbCBRValue), C.Row) << C.Entry;
        EXPECT_EQ(F->cbCBRValue->Text(), C.Selected);
        EXPECT_EQ(F->cbABRValue->Text(), C.Selected);
        // The limits open up to the ends of the new ladder, for example 8 and 64 at 8000 Hz, even
        // though their boxes are unchecked and the lists are disabled.
        EXPECT_EQ(F->cbVBRMinValue->Text(), C.Row.front());
        EXPECT_EQ(F->cbVBRMaxValue->Text(), C.Row.back());
        const Pairs P = Settings(F.get());
        EXPECT_EQ(P[1], std::make_pair(1, std::stoi(C.Selected)));
        EXPECT_EQ(P[5], std::make_pair(8, C.Rate));
    }
    Click(F->rbAutomatic);
    EXPECT_FALSE(F->cbSamplerate->Enabled());
    // Automatic writes -1 although 22050 is still the last rate chosen in the disabled list.
    EXPECT_EQ(Settings(F.get())[5], std::make_pair(8, -1));
}

// A channel mode is only a channel mode: the bitrates the user chose stay.
TEST_F(LameSettingFormTest, ChoosingAChannelModeKeepsTheBitrates) {
    auto F = Open<TLameSettingForm>();
    // 192 differs from the opening 128, so a refill of the lists that went back to the default
    // would show up in the checks below.
    Choose(F->cbCBRValue, 10); // 192
    EXPECT_FALSE(F->cbChannelMode->Enabled());
    Click(F->rbChannelSpecify);
    Choose(F->cbChannelMode, 1); // Joint Stereo
    EXPECT_EQ(F->cbCBRValue->Text(), "192");
    const Pairs P = Settings(F.get());
    EXPECT_EQ(P[1], std::make_pair(1, 192));
    EXPECT_EQ(P[3], std::make_pair(6, 1));
    Choose(F->cbChannelMode, 3);
    EXPECT_EQ(Settings(F.get())[3], std::make_pair(6, 3));
    Click(F->rbChannelAutoSelect);
    EXPECT_FALSE(F->cbChannelMode->Enabled());
    EXPECT_EQ(Settings(F.get())[3], std::make_pair(6, -1));
}

TEST_F(LameSettingFormTest, EnabledStatesFollowTheirSwitches) {
    auto F = Open<TLameSettingForm>();
    // One character per control in the order given, so a failed comparison shows by its position
    // which control is wrong.
    auto Enabled = [](std::initializer_list<TControl*> Controls) {
        std::string S;
        for (TControl* C : Controls)
            S += C->Enabled() ? '1' : '0';
        return S;
    };
    // Constant bitrate, average, variable, variable with both limits.
    const std::initializer_list<TControl*> Bitrate = {F->cbCBRValue,        F->chkFreeFormatBitstream,
                                                      F->cbABRValue,        F->chkMinVBR,
                                                      F->cbVBRMinValue,     F->chkMaxVBR,
                                                      F->cbVBRMaxValue,     F->rgVBRMethod,
                                                      F->cbVBRQualityLevel, F->chkWriteVBRInfoTag};
    EXPECT_EQ(Enabled(Bitrate), "1100000000");
    Click(F->rbABR);
    EXPECT_EQ(Enabled(Bitrate), "0010000000");
    Click(F->rbVBR);
    // The limit boxes come on, but the value list behind each waits for its own box: the zeros at
    // the fifth and seventh places turn to ones after the two clicks below.
    EXPECT_EQ(Enabled(Bitrate), "0001010111");
    Click(F->chkMinVBR);
    Click(F->chkMaxVBR);
    EXPECT_EQ(Enabled(Bitrate), "0001111111");
    // Both limit boxes are still checked here, yet the mode wins: everything that belongs to the
    // variable mode must be off again.
    Click(F->rbCBR);
    EXPECT_EQ(Enabled(Bitrate), "1100000000");

    // The array behind a named, brace-initialised list lives as long as the variable, so it can be
    // read again after each click.
    const std::initializer_list<TControl*> Filters = {F->chkLowpassFilter, F->edtLowpassFilterValue,
                                                      F->chkHighpassFilter, F->edtHighpassFilterValue};
    EXPECT_EQ(Enabled(Filters), "1110");
    Click(F->chkHighpassFilter);
    EXPECT_EQ(Enabled(Filters), "1111");
    Click(F->chkDisableAllFilters);
    // The common switch overrides the single ones: the high-pass box is checked and still goes off
    // together with its value.
    EXPECT_EQ(Enabled(Filters), "0000");

    const std::initializer_list<TControl*> ATH = {F->chkOnlyUseATH, F->chkLowerTheATH, F->edtLowerATHValue};
    EXPECT_EQ(Enabled(ATH), "110");
    Click(F->chkLowerTheATH);
    EXPECT_EQ(Enabled(ATH), "111");
    Click(F->chkDisableATH);
    EXPECT_EQ(Enabled(ATH), "000");
}

// Disabled controls still report their states and values.
TEST_F(LameSettingFormTest, DisabledFiltersAndSpinValuesAreStillWritten) {
    auto F = Open<TLameSettingForm>();
    Click(F->chkHighpassFilter);
    F->edtHighpassFilterValue->SetValue(1200);
    F->edtLowpassFilterValue->SetValue(16000);
    Click(F->chkLowerTheATH);
    F->edtLowerATHValue->SetValue(12);
    // The two disabling boxes come after the edits, because a disabled check box would no longer
    // take the clicks above.
    Click(F->chkDisableAllFilters);
    Click(F->chkDisableATH);
    Click(F->chkOriginal);
    Click(F->chkPrivate);
    // Entry 5 is written as 9 in pair 7, so here too the value is not the index.
    Choose(F->cbAlgorithmQuality, 5);
    const Pairs P = Settings(F.get());
    const Pairs Expected = {{0, 0},  {1, 128},   {10, 0}, {6, -1}, {7, 9},  {8, -1},  {40, 0}, {16, 0},
                            {15, 0}, {17, 0},    {19, 0}, {18, 0}, {21, 1}, {28, 1},  {22, 1}, {23, 16000},
                            {25, 1}, {26, 1200}, {29, 1}, {30, 0}, {31, 1}, {32, 12}, {33, 0}, {34, 0}};
    // The limits 16000 and 1200 and the 12 all come out, as do the checked states next to them in
    // pairs 22, 25 and 31, although their controls are disabled by now.
    EXPECT_EQ(P, Expected);
}

} // namespace
