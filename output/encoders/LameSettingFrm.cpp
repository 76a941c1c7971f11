/*
 * Builds the MP3 dialog, keeps its dependent controls in step, and turns its state into numbered
 * parameter pairs. The constructor creates all controls, binds the click handlers, fills in the
 * translated texts and then calls the handlers itself to set the first state. Picking a sample
 * rate rebuilds the four bitrate lists; the other handlers only enable or disable controls.
 * GetSettings reads the result, often using a list position as an index into the tables here, so
 * the entries of a list and its table must keep the same order.
 */
#include "output/encoders/LameSettingFrm.h"

#include "output/encoders/SettingControls.h"
#include "platform/core/Text.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzGroupBox.h"
#include "rz/controls/RzRadioGroup.h"
#include "rz/controls/RzSpinEdit.h"

#include <algorithm>

namespace {

using namespace setting_controls;

// The sample-rate list's entries.
constexpr int kSampleRates[] = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};
// The algorithm quality each entry of the quality list stands for.
constexpr int kAlgorithmQuality[] = {0, 1, 2, 5, 7, 9};
// Item 2 is the entry Q2, for which the table above also holds 2.
constexpr int kDefaultQualityItem = 2;
// The selections a rebuilt list gets: 128 kbit/s at the MPEG-1 rates (from 32000 Hz), 64 at the
// others; the whole ladder for the variable bitrate's limits.
constexpr int kMpeg1From = 32000;
constexpr int kMpeg1DefaultBitrate = 128;
constexpr int kOtherDefaultBitrate = 64;
// The position of New in the method group; GetSettings writes that position as the value.
constexpr int kVBRMethodNew = 1;
// Takes the place of a channel mode, which is otherwise a list position from 0 up.
constexpr int kChannelAuto = -1;
// Takes the place of a rate in Hz.
constexpr int kRateAuto = -1;
// The three modes are written under id 0, and the mode decides which bitrate pairs follow.
constexpr int kModeCBR = 0;
constexpr int kModeABR = 1;
constexpr int kModeVBR = 2;

// The left column runs from 8 to 8 + 322 = 330, which leaves a gap of 8 before the right column at
// 338.
constexpr int kColumnWidth = 322;
constexpr int kRightLeft = 338;
constexpr int kBitrateListWidth = 64;

int Flag(TRzCheckBox* C) {
    return C->GetChecked() ? 1 : 0;
}

// The cast drops any fraction, so the plug-in's value is a whole number.
int SpinValue(TRzSpinEdit* S) {
    return static_cast<int>(S->GetValue());
}

} // namespace

TLameSettingForm::TLameSettingForm(TComponent* AOwner) : TSettingBaseForm(AOwner) {
    SetName("LameSettingForm");
    SetClientSize(kClientWidth, kClientHeight);
    RzLabel1 = BuildFrame("RzLabel1");
    Label1 = Label(this, this, "Label1", 16, 46);
    // Created empty, since its entries are translated texts that Translate adds.
    cbAlgorithmQuality = List(this, this, "cbAlgorithmQuality", 120, 42, 210);
    Samplerate = Group(this, this, "Samplerate", Rect(8, 68, 8 + kColumnWidth, 136));
    rbAutomatic = Radio(this, Samplerate, "rbAutomatic", 12, 18, 150, true);
    rbSpecify = Radio(this, Samplerate, "rbSpecify", 12, 42, 80);
    // The entries must match kSampleRates one for one, because the rate is found by position and
    // not read from the text: item 3 shows 22050 Hz and the table holds 22050 there.
    cbSamplerate = List(this, Samplerate, "cbSamplerate", 100, 40, 160,
                        {"MPEG-1: 44100 Hz", "MPEG-1: 48000 Hz", "MPEG-1: 32000 Hz", "MPEG-2: 22050 Hz",
                         "MPEG-2: 24000 Hz", "MPEG-2: 16000 Hz", "MPEG-2.5: 11025 Hz", "MPEG-2.5: 12000 Hz",
                         "MPEG-2.5: 8000 Hz"},
                        0);
    BuildBitrateGroup();
    BuildRightColumn();
    // Needs both columns built, as it assigns handlers to controls in each of them.
    BindHandlers();

    FOwnSection = kSection;
    FPlugin = "Encoder_lame";
    FOutputName = "title.mp3";
    TranslateButtons();
    Translate();
    // The bitrate lists follow the selected sample rate from the start, so that no bitrate the
    // rate's MPEG version lacks can be chosen before the first pick.
    cbSamplerateClick(cbSamplerate);
    // Nothing has been clicked yet, so these handlers are called by hand to bring the enabled
    // states in line with the boxes and buttons as created.
    rbAutomaticClick(rbAutomatic);
    rbCBRClick(rbCBR);
    rbChannelAutoSelectClick(rbChannelAutoSelect);
    chkDisableAllFiltersClick(chkDisableAllFilters);
    chkDisableATHClick(chkDisableATH);
}

// Positions inside a group are relative to that group, and the variable bitrate controls sit in a
// second group nested in the first. The four bitrate lists stay empty here until cbSamplerateClick
// fills them.
void TLameSettingForm::BuildBitrateGroup() {
    GroupBox1 = Group(this, this, "GroupBox1", Rect(8, 140, 8 + kColumnWidth, 464));
    // Makes a bitrate list with its unit label to the right. The label is owned by the form and
    // not kept in a field, as nothing changes it later.
    auto BitrateList = [&](TWinControl* Parent, const char* Name, const char* UnitName, int X, int Y) {
        auto* L = List(this, Parent, Name, X, Y, kBitrateListWidth);
        Label(this, Parent, UnitName, X + kBitrateListWidth + 6, Y + 4, "kbit/s");
        return L;
    };
    // The three mode buttons share one parent, which makes them exclude each other. GetSettings
    // relies on this: when neither constant nor average is checked, it takes the mode as variable.
    rbCBR = Radio(this, GroupBox1, "rbCBR", 12, 18, 130, true);
    cbCBRValue = BitrateList(GroupBox1, "cbCBRValue", "lblCBRUnit", 150, 16);
    chkFreeFormatBitstream = Check(this, GroupBox1, "chkFreeFormatBitstream", 30, 40, 200);
    rbABR = Radio(this, GroupBox1, "rbABR", 12, 62, 130);
    Label6 = Label(this, GroupBox1, "Label6", 30, 88);
    cbABRValue = BitrateList(GroupBox1, "cbABRValue", "lblABRUnit", 150, 84);
    rbVBR = Radio(this, GroupBox1, "rbVBR", 12, 108, 130);
    GroupBox2 = Group(this, GroupBox1, "GroupBox2", Rect(24, 128, 314, 318));
    chkMinVBR = Check(this, GroupBox2, "chkMinVBR", 10, 14, 110);
    cbVBRMinValue = BitrateList(GroupBox2, "cbVBRMinValue", "lblVBRMinUnit", 126, 12);
    chkMaxVBR = Check(this, GroupBox2, "chkMaxVBR", 10, 38, 110);
    cbVBRMaxValue = BitrateList(GroupBox2, "cbVBRMaxValue", "lblVBRMaxUnit", 126, 36);
    // Has no items until Translate adds them, so the default method is selected there.
    rgVBRMethod = RadioGroup(this, GroupBox2, "rgVBRMethod", Rect(10, 62, 280, 104), 2);
    Label7 = Label(this, GroupBox2, "Label7", 10, 116);
    cbVBRQualityLevel = List(this, GroupBox2, "cbVBRQualityLevel", 126, 112, 110);
    chkEnforceMinimumBitrate = Check(this, GroupBox2, "chkEnforceMinimumBitrate", 10, 140, 250);
    chkWriteVBRInfoTag = Check(this, GroupBox2, "chkWriteVBRInfoTag", 10, 164, 250);
}

void TLameSettingForm::BuildRightColumn() {
    // The right edge is 338 + 322 - 8 = 652, shared by all groups of this column.
    const int Right = kRightLeft + kColumnWidth - 8;
    GroupBox7 = Group(this, this, "GroupBox7", Rect(kRightLeft, 40, Right, 112));
    rbChannelAutoSelect = Radio(this, GroupBox7, "rbChannelAutoSelect", 12, 20, 150, true);
    rbChannelSpecify = Radio(this, GroupBox7, "rbChannelSpecify", 12, 44, 90);
    cbChannelMode = List(this, GroupBox7, "cbChannelMode", 110, 42, 150);

    GroupBox4 = Group(this, this, "GroupBox4", Rect(kRightLeft, 116, Right, 208));
    chkDisableAllFilters = Check(this, GroupBox4, "chkDisableAllFilters", 12, 18, 200);
    chkLowpassFilter = Check(this, GroupBox4, "chkLowpassFilter", 12, 42, 124, true);
    // The last four arguments are the lowest value, the highest, the step and the starting value.
    // The lowest is 1, so a cutoff of 0 Hz cannot be entered.
    edtLowpassFilterValue = Spin(this, GroupBox4, "edtLowpassFilterValue", Rect(140, 40, 220, 61), 1,
                                 kMaxFrequency, kFrequencyStep, kDefaultLowpass);
    Label(this, GroupBox4, "lblLowpassUnit", 226, 44, "Hz");
    chkHighpassFilter = Check(this, GroupBox4, "chkHighpassFilter", 12, 66, 124);
    edtHighpassFilterValue = Spin(this, GroupBox4, "edtHighpassFilterValue", Rect(140, 64, 220, 85), 1,
                                  kMaxFrequency, kFrequencyStep, kDefaultHighpass);
    Label(this, GroupBox4, "lblHighpassUnit", 226, 68, "Hz");

    GroupBox5 = Group(this, this, "GroupBox5", Rect(kRightLeft, 212, Right, 300));
    chkDisableATH = Check(this, GroupBox5, "chkDisableATH", 12, 18, 200);
    chkOnlyUseATH = Check(this, GroupBox5, "chkOnlyUseATH", 12, 40, 200);
    chkLowerTheATH = Check(this, GroupBox5, "chkLowerTheATH", 12, 62, 124);
    // Starts at the top of its range, the greatest lowering offered.
    edtLowerATHValue = Spin(this, GroupBox5, "edtLowerATHValue", Rect(140, 60, 200, 81), 1, kMaxATHLowering,
                            1, kMaxATHLowering);
    Label(this, GroupBox5, "lblATHUnit", 206, 64, "dB");

    GroupBox6 = Group(this, this, "GroupBox6", Rect(kRightLeft, 304, Right, 364));
    chkDisableTemporalMaskingEffect = Check(this, GroupBox6, "chkDisableTemporalMaskingEffect", 12, 16, 280);
    chkDisableShortBlocks = Check(this, GroupBox6, "chkDisableShortBlocks", 12, 36, 280);

    GroupBox3 = Group(this, this, "GroupBox3", Rect(kRightLeft, 368, Right, 464));
    chkWaveHeader = Check(this, GroupBox3, "chkWaveHeader", 12, 16, 164);
    chkCopyright = Check(this, GroupBox3, "chkCopyright", 12, 34, 164);
    chkOriginal = Check(this, GroupBox3, "chkOriginal", 12, 52, 164, true);
    chkPrivate = Check(this, GroupBox3, "chkPrivate", 12, 70, 164);
    chkCRCErrorProt = Check(this, GroupBox3, "chkCRCErrorProt", 178, 16, 130);
    chkStrictISOBitstream = Check(this, GroupBox3, "chkStrictISOBitstream", 178, 34, 130);
    chkDisableBitReservoir = Check(this, GroupBox3, "chkDisableBitReservoir", 178, 52, 130);
}

void TLameSettingForm::BindHandlers() {
    // Wraps a member function for OnClick. The pointer is captured by value because the wrapper
    // outlives this call; the handlers read the controls and ignore the sender, so several
    // controls can share one.
    auto Bind = [this](auto Handler) { return [this, Handler](TObject* S) { (this->*Handler)(S); }; };
    rbAutomatic->OnClick = rbSpecify->OnClick = Bind(&TLameSettingForm::rbAutomaticClick);
    rbCBR->OnClick = rbABR->OnClick = rbVBR->OnClick = Bind(&TLameSettingForm::rbCBRClick);
    // Only the sample-rate list rebuilds the bitrate lists: a channel mode leaves the bitrates chosen.
    cbSamplerate->OnClick = Bind(&TLameSettingForm::cbSamplerateClick);
    chkMinVBR->OnClick = chkEnforceMinimumBitrate->OnClick = chkWriteVBRInfoTag->OnClick =
        Bind(&TLameSettingForm::chkMinVBRClick);
    chkMaxVBR->OnClick = Bind(&TLameSettingForm::chkMaxVBRClick);
    rbChannelAutoSelect->OnClick = rbChannelSpecify->OnClick =
        Bind(&TLameSettingForm::rbChannelAutoSelectClick);
    // Each of these three boxes affects which filter controls are usable, so they share the
    // handler that works out the whole group again.
    chkDisableAllFilters->OnClick = chkLowpassFilter->OnClick = chkHighpassFilter->OnClick =
        Bind(&TLameSettingForm::chkDisableAllFiltersClick);
    chkDisableATH->OnClick = chkLowerTheATH->OnClick = Bind(&TLameSettingForm::chkDisableATHClick);
}

// Fills in captions and translated list entries. Filling comes before selecting for each list, and
// the order of entries carries meaning, since GetSettings works from positions.
void TLameSettingForm::Translate() {
    RzLabel1->SetCaption(Text("01", "Lame(MP3) Encoder Settings:"));
    Label1->SetCaption(Text("02", "Algorithm Quality:"));
    // The entries correspond to kAlgorithmQuality by position, not by the number in the text: Q5
    // is item 3, and the table gives 5 for it.
    Refill(cbAlgorithmQuality,
           {Text("03", "Q0: Slowest, Even better"), Text("04", "Q1: Slowest, Best"),
            Text("05", "Q2: Recommended"), Text("06", "Q5: Good speed, reasonable quality"),
            Text("07", "Q7: Very fast, ok quality"), Text("08", "Q9: Poor Quality")});
    cbAlgorithmQuality->SetItemIndex(kDefaultQualityItem);
    Samplerate->SetCaption(Text("09", "Samplerate"));
    rbAutomatic->SetCaption(Text("10", "Automatic"));
    rbSpecify->SetCaption(Text("11", "Specify"));
    GroupBox1->SetCaption(Text("12", "Bitrate"));
    rbCBR->SetCaption(Text("13", "Constant Bitrate"));
    chkFreeFormatBitstream->SetCaption(Text("14", "Free Format Bitstream"));
    rbABR->SetCaption(Text("15", "Average Bitrate"));
    Label6->SetCaption(Text("16", "Mean Bitrate:"));
    rbVBR->SetCaption(Text("17", "Variable Bitrate"));
    chkMinVBR->SetCaption(Text("18", "Min Bitrate"));
    chkMaxVBR->SetCaption(Text("19", "Max Bitrate"));
    rgVBRMethod->SetCaption(Text("20", "VBR Method:"));
    // Cleared first so that a repeated call would not add the methods twice.
    rgVBRMethod->Items()->Clear();
    rgVBRMethod->Items()->Add(Text("21", "Old"));
    rgVBRMethod->Items()->Add(Text("22", "New"));
    rgVBRMethod->SetItemIndex(kVBRMethodNew);
    Label7->SetCaption(Text("23", "Quality Level"));
    // Ten entries from 0 to 9, with wording only at the two ends, so that each position equals its
    // quality level and can be written as it is.
    std::vector<std::string> Levels{Text("24", "0 (Hightest)")};
    for (int Level = 1; Level <= 8; ++Level)
        Levels.push_back(IntToStr(Level));
    Levels.push_back(Text("25", "9 (Lowest)"));
    Refill(cbVBRQualityLevel, Levels);
    cbVBRQualityLevel->SetItemIndex(0);
    chkEnforceMinimumBitrate->SetCaption(Text("26", "Enforce Minimum Bitrate"));
    chkWriteVBRInfoTag->SetCaption(Text("27", "Write \"VBR Info\" Tag"));
    GroupBox7->SetCaption(Text("28", "Channel Mode"));
    rbChannelAutoSelect->SetCaption(Text("29", "Auto Select"));
    rbChannelSpecify->SetCaption(Text("30", "Specify"));
    GroupBox4->SetCaption(Text("31", "Filter Setting"));
    chkDisableAllFilters->SetCaption(Text("32", "Disable All Filters"));
    chkLowpassFilter->SetCaption(Text("33", "Lowpass Filter:"));
    chkHighpassFilter->SetCaption(Text("34", "Highpass Filter:"));
    GroupBox5->SetCaption(Text("35", "ATH Settings"));
    chkDisableATH->SetCaption(Text("36", "Disable ATH"));
    chkOnlyUseATH->SetCaption(Text("37", "Only use ATH"));
    chkLowerTheATH->SetCaption(Text("38", "Lower The ATH By"));
    GroupBox6->SetCaption(Text("39", "Other Encoder Settings"));
    chkDisableTemporalMaskingEffect->SetCaption(Text("40", "Disable Temporal Masking Effect"));
    chkDisableShortBlocks->SetCaption(Text("41", "Disable Short Blocks"));
    GroupBox3->SetCaption(Text("42", "MP3 Header/Stream Settings"));
    chkWaveHeader->SetCaption(Text("43", "Prepend RIFF WAVE Header"));
    chkCopyright->SetCaption(Text("44", "Copyright"));
    chkOriginal->SetCaption(Text("45", "Original"));
    chkCRCErrorProt->SetCaption(Text("46", "CRC Error Protection"));
    chkStrictISOBitstream->SetCaption(Text("47", "Strict ISO Bitstream"));
    chkDisableBitReservoir->SetCaption(Text("48", "Disable Bit Reservoir"));
    chkPrivate->SetCaption(Text("49", "Private"));
    // The position is the value written for the channel mode: Stereo 0, Joint Stereo 1, Force
    // Mid/Side 2, Mono 3.
    Refill(cbChannelMode, {Text("50", "Stereo"), Text("51", "Joint Stereo"), Text("52", "Force Mid/Side"),
                           Text("53", "Mono")});
    cbChannelMode->SetItemIndex(0);
}

void TLameSettingForm::rbAutomaticClick(TObject*) {
    // Asks the other button of the pair, so one handler serves both. The disabled list keeps its
    // selection for when Specify is chosen again.
    cbSamplerate->SetEnabled(rbSpecify->GetChecked());
}

void TLameSettingForm::rbCBRClick(TObject*) {
    const bool CBR = rbCBR->GetChecked();
    const bool VBR = rbVBR->GetChecked();
    cbCBRValue->SetEnabled(CBR);
    chkFreeFormatBitstream->SetEnabled(CBR);
    cbABRValue->SetEnabled(rbABR->GetChecked());
    // The list type is spelled out because the controls are of different classes and need a common
    // pointer type.
    for (TControl* C : std::initializer_list<TControl*>{chkMinVBR, chkMaxVBR, rgVBRMethod, cbVBRQualityLevel,
                                                        chkEnforceMinimumBitrate, chkWriteVBRInfoTag})
        C->SetEnabled(VBR);
    // A limit list needs both the variable mode and its own box; a ticked box alone must not open
    // the list in another mode.
    cbVBRMinValue->SetEnabled(VBR && chkMinVBR->GetChecked());
    cbVBRMaxValue->SetEnabled(VBR && chkMaxVBR->GetChecked());
}

// The lists offer the bitrates the plug-in takes at the rate: its MPEG version's ladder.
void TLameSettingForm::cbSamplerateClick(TObject*) {
    // An index of -1, for no selection, is raised to 0 and gives 44100.
    const int Rate = kSampleRates[std::max(0, cbSamplerate->ItemIndex())];
    const std::span<const int32_t> Ladder = encoder_settings::Mp3Bitrates(Rate);
    std::vector<std::string> Values;
    for (int Bitrate : Ladder)
        Values.push_back(IntToStr(Bitrate));
    // At 32000 Hz the default is still 128; at 24000 Hz it is 64.
    const int Default = Rate >= kMpeg1From ? kMpeg1DefaultBitrate : kOtherDefaultBitrate;
    // The position of the default in the ladder. Both defaults have to be present in their
    // ladders, since a missing one would give the ladder's size, one past the last entry.
    const int Selected = int(std::find(Ladder.begin(), Ladder.end(), Default) - Ladder.begin());
    // The minimum gets the first entry and the maximum the last. Earlier picks in these four lists
    // are dropped, because a position or bitrate from one ladder need not exist in another.
    for (auto [List, Item] :
         {std::pair{cbCBRValue, Selected}, std::pair{cbABRValue, Selected}, std::pair{cbVBRMinValue, 0},
          std::pair{cbVBRMaxValue, int(Ladder.size()) - 1}}) {
        Refill(List, Values);
        List->SetItemIndex(Item);
    }
}

void TLameSettingForm::chkMinVBRClick(TObject*) {
    // Need not test the mode: rbCBRClick disables this box outside the variable mode, so a user
    // can click it only there.
    cbVBRMinValue->SetEnabled(chkMinVBR->GetChecked());
}

void TLameSettingForm::chkMaxVBRClick(TObject*) {
    cbVBRMaxValue->SetEnabled(chkMaxVBR->GetChecked());
}

void TLameSettingForm::rbChannelAutoSelectClick(TObject*) {
    cbChannelMode->SetEnabled(rbChannelSpecify->GetChecked());
}

void TLameSettingForm::chkDisableAllFiltersClick(TObject*) {
    // Works from the top down: the master box rules the two filter boxes, and a frequency field
    // also needs its own filter ticked. The ticks themselves are left alone, so they return when
    // the master box is cleared.
    const bool Filters = !chkDisableAllFilters->GetChecked();
    chkLowpassFilter->SetEnabled(Filters);
    chkHighpassFilter->SetEnabled(Filters);
    edtLowpassFilterValue->SetEnabled(Filters && chkLowpassFilter->GetChecked());
    edtHighpassFilterValue->SetEnabled(Filters && chkHighpassFilter->GetChecked());
}

void TLameSettingForm::chkDisableATHClick(TObject*) {
    const bool ATH = !chkDisableATH->GetChecked();
    chkOnlyUseATH->SetEnabled(ATH);
    chkLowerTheATH->SetEnabled(ATH);
    // The amount is usable only while ATH is on and lowering is ticked. Only use ATH has no field
    // depending on it, which is why its box needs no handler.
    edtLowerATHValue->SetEnabled(ATH && chkLowerTheATH->GetChecked());
}

// Maps a pair's id to the control that stands for it. Related ids share one control, such as a
// filter's switch and its frequency. Null is returned for the rest, including some ids that
// GetSettings writes, such as 12.
TControl* TLameSettingForm::SettingControl(int32_t Id) {
    switch (Id) {
    case 0:
        return GroupBox1;
    case 1:
    case 10:
        return rbCBR;
    case 2:
        return rbABR;
    case 4:
        return chkMinVBR;
    case 5:
        return chkMaxVBR;
    case 8:
        return Samplerate;
    case 11:
        return rgVBRMethod;
    case 22:
    case 23:
        return chkLowpassFilter;
    case 25:
    case 26:
        return chkHighpassFilter;
    default:
        return nullptr;
    }
}

// Writes the pairs of the chosen mode, then 21 common ones, and returns the count. That makes 24
// pairs for constant, 23 for average and 26 to 28 for variable bitrate, so Pairs needs room for
// 28.
int TLameSettingForm::GetSettings(AudioParamPair* Pairs) {
    PairWriter W(Pairs);
    if (rbCBR->GetChecked()) {
        W.Add(0, kModeCBR);
        W.Add(1, SelectedNumber(cbCBRValue));
        W.Add(10, Flag(chkFreeFormatBitstream));
    } else if (rbABR->GetChecked()) {
        W.Add(0, kModeABR);
        W.Add(2, SelectedNumber(cbABRValue));
    } else {
        W.Add(0, kModeVBR);
        // An unticked limit writes no pair at all, rather than a special value.
        if (chkMinVBR->GetChecked()) W.Add(4, SelectedNumber(cbVBRMinValue));
        if (chkMaxVBR->GetChecked()) W.Add(5, SelectedNumber(cbVBRMaxValue));
        W.Add(11, rgVBRMethod->ItemIndex());
        W.Add(12, cbVBRQualityLevel->ItemIndex());
        W.Add(13, Flag(chkEnforceMinimumBitrate));
        W.Add(14, Flag(chkWriteVBRInfoTag));
    }
    W.Add(6, rbChannelAutoSelect->GetChecked() ? kChannelAuto : cbChannelMode->ItemIndex());
    // With nothing selected this falls back to item 0, quality 0, instead of reading before the
    // table.
    W.Add(7, kAlgorithmQuality[std::max(0, cbAlgorithmQuality->ItemIndex())]);
    // Writes the rate itself and not its position: item 1 gives 48000.
    W.Add(8, rbAutomatic->GetChecked() ? kRateAuto : kSampleRates[std::max(0, cbSamplerate->ItemIndex())]);
    // The std::pair in the first row fixes the element type; the rows with bare braces convert to
    // it.
    for (auto [Id, Box] : {std::pair{40, chkWaveHeader},
                           {16, chkOriginal},
                           {15, chkCopyright},
                           {17, chkCRCErrorProt},
                           {19, chkStrictISOBitstream},
                           {18, chkDisableBitReservoir},
                           {21, chkPrivate},
                           {28, chkDisableAllFilters},
                           {22, chkLowpassFilter}})
        W.Add(Id, Flag(Box));
    // Frequencies are written even when their filter is off or their field disabled; the flags
    // under ids 22, 25 and 28 carry the on and off state.
    W.Add(23, SpinValue(edtLowpassFilterValue));
    W.Add(25, Flag(chkHighpassFilter));
    W.Add(26, SpinValue(edtHighpassFilterValue));
    W.Add(29, Flag(chkDisableATH));
    W.Add(30, Flag(chkOnlyUseATH));
    W.Add(31, Flag(chkLowerTheATH));
    // Likewise written whether or not lowering is ticked, with the flag under id 31 telling which.
    W.Add(32, SpinValue(edtLowerATHValue));
    W.Add(33, Flag(chkDisableTemporalMaskingEffect));
    W.Add(34, Flag(chkDisableShortBlocks));
    return W.Count();
}
