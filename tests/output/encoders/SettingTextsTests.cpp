// The texts the setting dialogs and the presets look up, against the shipped English language file:
// each key found must give exactly the built-in English text. The keys are found by a probe language
// whose every key answers with its own section and name.
#include "output/AudioPreset.h"
#include "output/encoders/AACSettingFrm.h"
#include "output/encoders/APESettingFrm.h"
#include "output/encoders/LameSettingFrm.h"
#include "output/encoders/MusePackSettingFrm.h"
#include "output/encoders/OggSettingFrm.h"
#include "output/encoders/SettingForms.h"
#include "output/encoders/WaveSettingFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/core/IniFiles.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "rz/controls/RzRadioGroup.h"
#include "tests/output/encoders/SettingDialogTestSupport.h"
#include "tests/support/TestPaths.h"

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

namespace {

const char* const kProbedSections[] = {TSettingBaseForm::kSection, TAACSettingForm::kSection,
                                       TAPESettingForm::kSection,  TMusePackSettingForm::kSection,
                                       TWaveSettingForm::kSection, TLameSettingForm::kSection,
                                       TOggSettingForm::kSection,  kAudioPresetSection};
constexpr const char* kProbeMark = "@";
// The keys a language file holds: two digits in the dialogs' sections, three for the presets (and
// "00", the one-preset formats' name); every section is probed with both.
constexpr int kTwoDigitKeys = 100;
constexpr int kThreeDigitKeys = 1000;
// The language's name and author, which the language manager reads itself.
const char* const kGeneralSection = "GENERAL";

std::string Shipped() {
    return testing_support::BinDir() + "/Lang/English.ini";
}

// The shipped language file's sections, the general one left out.
std::vector<std::string> ShippedSections() {
    TIniFile Ini(Shipped());
    TStringList Sections;
    Ini.ReadSections(Sections);
    std::vector<std::string> Names;
    for (int I = 0; I < Sections.Count(); ++I)
        if (Sections.Strings(I) != kGeneralSection) Names.push_back(Sections.Strings(I));
    return Names;
}

// One looked-up text: where it was found and the English text the code gives without a language.
struct LookedUp {
    std::string Section, Key, Default;
    bool operator<(const LookedUp& O) const { return std::tie(Section, Key) < std::tie(O.Section, O.Key); }
};

class SettingTextsTest : public SettingDialogTest {
protected:
    // Every text a dialog shows, in component order: captions and list entries.
    static std::vector<std::string> Texts(TSettingBaseForm* F) {
        std::vector<std::string> T{F->Caption()};
        for (int I = 0; I < F->ComponentCount(); ++I) {
            auto* C = dynamic_cast<TControl*>(F->Components(I));
            if (!C) continue;
            T.push_back(C->Caption());
            TStrings* Items = nullptr;
            if (auto* List = dynamic_cast<TRzComboBox*>(C)) Items = List->Items();
            if (auto* Group = dynamic_cast<TRzRadioGroup*>(C)) Items = Group->Items();
            for (int J = 0; Items && J < Items->Count(); ++J)
                T.push_back(Items->Strings(J));
        }
        return T;
    }
    // The texts of every setting dialog the output formats open and the names of every preset.
    static std::vector<std::string> AllTexts() {
        std::vector<std::string> All;
        RegisterSettingForms();
        for (int Code = kFirstAudioFormat; Code < kOutputFormatCount; ++Code) {
            std::unique_ptr<PresetBase> P = MakeAudioPreset(Code);
            if (!P) continue;
            for (int I = 0; I < P->GetPresetCount(); ++I)
                All.push_back(P->GetPresetName(I));
            if (!P->HasCustomSettings()) continue;
            SettingFormPtr F = P->CreateSettingForm();
            EXPECT_NE(F, nullptr) << "format " << Code << " has custom settings and no dialog";
            if (!F) continue;
            auto T = Texts(F.get());
            All.insert(All.end(), T.begin(), T.end());
        }
        return All;
    }
    // A language whose every key of two and three digits, in every section the code or the shipped
    // file has, answers with its own section and name.
    void WriteProbeLanguage() {
        FreeLangManager(); // it writes its own choice back as it goes
        std::set<std::string> Sections(std::begin(kProbedSections), std::end(kProbedSections));
        for (const std::string& S : ShippedSections())
            Sections.insert(S);
        std::ostringstream Probe;
        Probe << "[GENERAL]\nname=Probe\n";
        for (const std::string& Section : Sections) {
            Probe << "[" << Section << "]\n";
            for (int Key = 0; Key < kThreeDigitKeys; ++Key) {
                char Name[4];
                for (const char* Format : {"%03d", "%02d"}) {
                    if (Format[2] == '2' && Key >= kTwoDigitKeys) continue;
                    std::snprintf(Name, sizeof Name, Format, Key);
                    Probe << Name << "=" << kProbeMark << Section << "/" << Name << "\n";
                }
            }
        }
        FFolder->Write("Lang/Probe.ini", Probe.str());
        FFolder->Write("Vantlor.ini", "[Settings]\nLangIndex=0\n");
    }
};

TEST_F(SettingTextsTest, EveryLookedUpTextIsShippedAsItsEnglishDefault) {
    const std::vector<std::string> Defaults = AllTexts();
    WriteProbeLanguage();
    const std::vector<std::string> Probed = AllTexts();
    ASSERT_EQ(Probed.size(), Defaults.size());

    std::set<LookedUp> Keys;
    for (size_t I = 0; I < Probed.size(); ++I) {
        if (Probed[I].rfind(kProbeMark, 0) != 0) {
            EXPECT_EQ(Probed[I], Defaults[I]) << "a text that is never translated";
            continue;
        }
        const std::string Where = Probed[I].substr(1);
        const size_t Slash = Where.find('/');
        Keys.insert({Where.substr(0, Slash), Where.substr(Slash + 1), Defaults[I]});
    }
    // The output settings dialog's entry for the setting dialogs.
    Keys.insert({"SELECTOUTFORMAT_FORM", "07", "Custom..."});

    TIniFile File(Shipped());
    const std::string Missing = "(missing)";
    for (const LookedUp& K : Keys) {
        const std::string Value = File.ReadString(K.Section, K.Key, Missing);
        // A file line cannot hold a line break: such texts stay built in.
        if (K.Default.find('\n') != std::string::npos)
            EXPECT_EQ(Value, Missing) << K.Section << " " << K.Key;
        else
            EXPECT_EQ(Value, K.Default) << K.Section << " " << K.Key;
    }
    // Every text the file ships is one the code looks up: none is left over from a text since gone or
    // moved, and a new section or key range is probed like the rest.
    for (const std::string& Section : ShippedSections()) {
        TStringList Names;
        File.ReadSection(Section, Names);
        for (int I = 0; I < Names.Count(); ++I)
            EXPECT_EQ(Keys.count({Section, Names.Strings(I), ""}), 1u)
                << Section << " " << Names.Strings(I) << " is shipped and never looked up";
    }
    // Spot checks that the probe reached the keys it should.
    EXPECT_EQ(Keys.count({"OGGSETTINGS_FORM", "05", ""}), 1u);
    EXPECT_EQ(Keys.count({"OGGSETTINGS_FORM", "12", ""}), 1u);
    EXPECT_EQ(Keys.count({"WAVESETTINGS_FORM", "10", ""}), 1u);
    EXPECT_EQ(Keys.count({"AUDIO_PRESET", "131", ""}), 1u);
}

// A language file's text replaces the built-in one, key by key; the Musepack presets are refilled in
// it with the opening preset still selected.
TEST_F(SettingTextsTest, ALanguageFileReplacesTextsKeyByKey) {
    FFolder->Write("Lang/Other.ini", "[GENERAL]\nname=Other\n[OGGSETTINGS_FORM]\n05=Debit:\n12=Min\n"
                                     "[AUDIOSETTING_FORM]\n00=Reglages\n[MUSEPACKSETTINGS_FORM]\n07=Norm\n");
    FFolder->Write("Vantlor.ini", "[Settings]\nLangIndex=0\n");
    FreeLangManager();
    auto F = Open<TOggSettingForm>();
    EXPECT_EQ(F->lblBitrate->Caption(), "Debit:");
    EXPECT_EQ(F->Label10->Caption(), "Min");
    EXPECT_EQ(F->Label11->Caption(), "Nominal\nBitrate");
    EXPECT_EQ(F->Caption(), "Reglages");
    EXPECT_EQ(F->lblQuality->Caption(), "Quality:");

    auto M = Open<TMusePackSettingForm>();
    EXPECT_EQ(M->cbQualityPresets->Text(), "Norm");
    EXPECT_EQ(M->tbQuality->Position(), 500);
    EXPECT_EQ(M->Caption(), "Reglages");
}

} // namespace
