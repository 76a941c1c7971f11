// The output settings dialog on the headless display: the family, button, list and profile it opens
// on from the stored last choice, what it stores when it goes, the format names and extensions it
// hands out, showing a task's scheme or profile again, and the custom entry.
#include "app/base/AppProfiles.h"
#include "conversion/Profilemanager.h"
#include "output/AudioPreset.h"
#include "output/encoders/SettingBaseFrm.h"
#include "output/encoders/SettingForms.h"
#include "output/profiles/EditProfileFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinNotebook.h"
#include "skin/controls/SkinPanel.h"
#include "tests/app/AppFolder.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::AppFolder;
using testing_support::BinDir;

constexpr const char* kPaddedMp4 = "Padded MP4   "; // listed after the shipped MP4 profiles

class OutputSettingsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const char* List : {"WMA9Format.Lst", "Audiences.Lst"})
            fs::copy_file(BinDir() + "/" + List, FFolder.Bin() + List);
        fs::copy(BinDir() + "/profiles", FFolder.Bin() + "profiles");
        // A profile whose listed name carries blanks after it.
        FFolder.Write("profiles/Padded.pf", std::string("[ProfileCommon]\nProfileName=\"") + kPaddedMp4 +
                                                "\"\nVideoFormat=MP4\n[MP4Profile]\nMP4VideoCodec=2\n");
        FManager = std::make_unique<TProfileManager>(FFolder.Bin() + "profiles/");
        FManager->LoadProfiles();
        SetAppProfileManager(FManager.get());
    }
    void TearDown() override {
        delete Form;
        Form = nullptr;
        SetAppProfileManager(nullptr);
        DialogTest::TearDown();
    }
    void WriteLast(std::optional<int> Format, const std::string& More = "") {
        std::string Text = "[LastSettings]\n";
        if (Format) Text += "LastOutputFormat=" + std::to_string(*Format) + "\n";
        FFolder.Write("Vantlor.ini", Text + More);
    }
    void WriteLastVideoProfile() { FFolder.Write("LastVideoProfile.pf", "[ProfileCommon]\n"); }
    TOutputSettingsForm* Open() { return Form = new TOutputSettingsForm(FOwner.get()); }
    void Close() {
        delete Form;
        Form = nullptr;
    }
    std::string Stored(const char* Key) {
        TIniFile Ini(FFolder.Bin() + "Vantlor.ini");
        return Ini.ReadString("LastSettings", Key, "<none>");
    }
    std::string SelectedPreset() {
        const int I = Form->lbAudioPreset->ItemIndex();
        return I < 0 ? std::string() : Form->lbAudioPreset->Items()->Get(I);
    }
    TVideoProfile* Profile(const std::string& Name) {
        for (int I = 0; I < FManager->GetCount(); ++I)
            if (FManager->GetProfile(I)->ProfileName == Name) return FManager->GetProfile(I);
        ADD_FAILURE() << "no profile " << Name;
        return nullptr;
    }
    static bool SameParams(const AudioParamBlock& A, const AudioParamBlock& B) {
        return A.PairCount == B.PairCount &&
               std::memcmp(A.Pairs, B.Pairs,
                           sizeof(AudioParamPair) * static_cast<std::size_t>(A.PairCount)) == 0;
    }

    AppFolder FFolder;
    std::unique_ptr<TProfileManager> FManager;
    TOutputSettingsForm* Form = nullptr;
};

// The stored code picks the family, the button, the list and the profile shown.
TEST_F(OutputSettingsTest, OpensOnTheStoredLastChoice) {
    OggPreset Ogg;
    struct Case {
        const char* Name;
        std::optional<int> Format;
        std::string More;
        bool VideoFile;
        int Pressed;
        std::string Title;
        std::string Preset;  // audio: the selected entry
        std::string Profile; // video: the selected list entry
    } Cases[] = {
        {"missing", std::nullopt, "", false, ofcMP3, "MP3 Settings", LamePreset().GetPresetName(0), ""},
        {"OGG with its preset", 12, "LastAudioScheme=" + Ogg.GetPresetName(3) + "\n", false, ofcOGG,
         "OGG Settings", Ogg.GetPresetName(3), ""},
        {"OGG, an unknown preset", 12, "LastAudioScheme=nothing\n", false, ofcOGG, "OGG Settings",
         Ogg.GetPresetName(0), ""},
        {"MP4 without the last video file", 3, "LastMP4Profile=MP4 - MPEG-4 Video\n", false, ofcAVI,
         "AVI Video Settings", "", "AVI - MPEG-4 Video"},
        {"MP4 with the named profile", 3, "LastMP4Profile=MP4 - MPEG-4 Video\n", true, ofcMP4,
         "MP4 Video Settings", "", "MP4 - MPEG-4 Video"},
        {"MP4, the name matched after trimming the entries", 3, "LastMP4Profile=Padded MP4\n", true, ofcMP4,
         "MP4 Video Settings", "", kPaddedMp4},
        {"MP4 without a name: the first", 3, "", true, ofcMP4, "MP4 Video Settings", "", "MP4 - H.264 Video"},
        {"20", 20, "", false, ofcMP3, "MP3 Settings", LamePreset().GetPresetName(0), ""},
        {"-1", -1, "", true, ofcMP3, "MP3 Settings", LamePreset().GetPresetName(0), ""},
        {"128", 128, "", true, ofcMP3, "MP3 Settings", LamePreset().GetPresetName(0), ""},
        {"low byte 3 of 259", 259, "", true, ofcMP4, "MP4 Video Settings", "", "MP4 - H.264 Video"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        fs::remove(FFolder.Bin() + "LastVideoProfile.pf");
        WriteLast(C.Format, C.More);
        if (C.VideoFile) WriteLastVideoProfile();
        Open();
        const bool Video = C.Pressed < kFirstAudioFormat;
        EXPECT_EQ(Form->chkVideoFormat->Checked(), Video);
        EXPECT_EQ(Form->Notebook->PageIndex(), Video ? 0 : 1);
        EXPECT_EQ(Form->PressedFormat(), C.Pressed);
        EXPECT_EQ(Form->lblSettingsTitle->Caption(), C.Title);
        EXPECT_EQ(Form->cbProfiles->Visible(), Video);
        EXPECT_EQ(Form->AudioPanel->Visible(), !Video);
        if (Video) {
            EXPECT_EQ(Form->cbProfiles->Items()->Get(Form->cbProfiles->ItemIndex()), C.Profile);
            TspSkinPanel* Shown =
                C.Pressed == ofcMP4 ? Form->ProfileEditor()->MP4Panel : Form->ProfileEditor()->AVIPanel;
            EXPECT_EQ(Shown->Parent(), Form->VideoPanel);
            EXPECT_TRUE(Shown->Visible());
        } else {
            EXPECT_EQ(SelectedPreset(), C.Preset);
            std::unique_ptr<PresetBase> P = MakeAudioPreset(C.Pressed);
            AudioParamBlock Expected{};
            P->ApplyPreset(Form->lbAudioPreset->ItemIndex(), &Expected);
            EXPECT_TRUE(SameParams(Form->Scheme().Params, Expected));
        }
        Close();
    }
}

// The dialog writes its choice when it goes, whether it closed with OK or not; the preset name only
// while the audio family shows, the last video profile file only while the video family shows.
TEST_F(OutputSettingsTest, StoresTheLastChoiceWhenItGoes) {
    WriteLast(12, "LastAudioScheme=kept\nLastMOVProfile=old\n");
    Open();
    Form->btnWAV->SetDown(true);
    Form->btnWAVClick(Form->btnWAV);
    Form->GetAudioEncoderScheme();
    Close();
    EXPECT_EQ(Stored("LastOutputFormat"), "10");
    EXPECT_EQ(Stored("LastAudioScheme"), WavPreset().GetPresetName(0));
    EXPECT_EQ(Stored("LastMOVProfile"), "old");
    EXPECT_FALSE(FileExists(FFolder.Bin() + "LastVideoProfile.pf"));

    WriteLast(1, "LastAudioScheme=kept\n");
    Open();
    for (int Code : {ofcMOV, ofcFLV}) {
        Form->FormatButton(Code)->SetDown(true);
        Form->btnAVIClick(Form->FormatButton(Code));
        Form->cbProfiles->SetItemIndex(0);
        Form->cbProfilesChange(Form->cbProfiles);
    }
    Close();
    EXPECT_EQ(Stored("LastOutputFormat"), "7");
    EXPECT_EQ(Stored("LastMOVProfile"), "MOV - MPEG-4 Video");
    EXPECT_EQ(Stored("LastFLVProfile"), "FLV - Standard Video");
    EXPECT_EQ(Stored("LastAudioScheme"), "kept");
    TFLVProfile Written("", FFolder.Bin() + "LastVideoProfile.pf");
    EXPECT_TRUE(Written.Load());
    EXPECT_EQ(Written.ProfileName, "FLV - Standard Video");
}

// What tasks get as format name and extension from each kind of choice.
TEST_F(OutputSettingsTest, NamesTheFormatAndExtensionOfTheChoice) {
    T3GPProfile G2("3gpp2", "");
    G2.Format3GP = 1;
    T3GPProfile G1("3gpp", "");
    TMP4Profile Avc("avc", "");
    Avc.MP4VideoCodec = 3;
    TMP4Profile Mp4("mp4", "");
    TRealProfile Rmvb("rmvb", "");
    Rmvb.RealVersion = 1; // the first version's page allows only a constant rate
    Rmvb.UseVBR = true;
    TRealProfile Rm("rm", "");
    TMPEGProfile Mpeg2("m2", "");
    TMPEGProfile Mpeg1("m1", "");
    Mpeg1.MPEGVersion = 0;
    TAVIProfile Avi("avi", "");
    struct Case {
        TVideoProfile* Video;
        int Audio;
        const char* Name;
        const char* Ext;
    } Cases[] = {
        {&G2, -1, "3GPP2", "3g2"},       {&G1, -1, "3GPP", "3gp"},        {&Avc, -1, "MP4(AVC)", "mp4"},
        {&Mp4, -1, "MP4", "mp4"},        {&Rmvb, -1, "RMVB", "rmvb"},     {&Rm, -1, "RM", "rm"},
        {&Mpeg2, -1, "MPEG2", "mpg"},    {&Mpeg1, -1, "MPEG1", "mpg"},    {&Avi, -1, "AVI", "avi"},
        {nullptr, ofcMP3, "MP3", "mp3"}, {nullptr, ofcM4A, "MP4", "mp4"}, {nullptr, ofcFLAC, "FLAC", "flac"},
    };
    Open();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Video) {
            Form->SelectVideoProfile(C.Video);
            EXPECT_EQ(Form->GetAudioEncoderScheme(), nullptr);
            TVideoProfile* Made = Form->GetVideoProfile();
            ASSERT_NE(Made, nullptr);
            EXPECT_NE(Made, C.Video);
            EXPECT_EQ(Made->ProfileName, C.Video->ProfileName);
        } else {
            std::unique_ptr<PresetBase> P = MakeAudioPreset(C.Audio);
            TAudioEncoderScheme S;
            S.PluginPath = P->GetPluginPath();
            S.Extension = P->GetExtension();
            Form->SelectAudioEncoderScheme(&S);
            EXPECT_EQ(Form->GetVideoProfile(), nullptr);
        }
        EXPECT_EQ(Form->GetOutputFormatName(), C.Name);
        EXPECT_EQ(Form->GetOutputFileExt(), C.Ext);
    }
}

// A list that says when it goes, and with it the profile holding it.
class TWatchedList : public TStringList {
public:
    explicit TWatchedList(bool& Gone) : FGone(Gone) {}
    ~TWatchedList() override { FGone = true; }

private:
    bool& FGone;
};

// The dialog owns the profile it hands out: the next call frees it and hands out a new one, and the
// dialog frees the last one when it goes.
TEST_F(OutputSettingsTest, EachVideoProfileHandedOutLastsUntilTheNextCall) {
    WriteLast(ofcMP4, "LastMP4Profile=MP4 - MPEG-4 Video\n");
    WriteLastVideoProfile();
    Open();
    bool FirstGone = false, SecondGone = false;
    TVideoProfile* First = Form->GetVideoProfile();
    ASSERT_NE(First, nullptr);
    First->AdditionalParamNames = std::make_unique<TWatchedList>(FirstGone);
    TVideoProfile* Second = Form->GetVideoProfile();
    ASSERT_NE(Second, nullptr);
    EXPECT_TRUE(FirstGone);
    EXPECT_EQ(Second->ProfileName, "MP4 - MPEG-4 Video");
    Second->AdditionalParamNames = std::make_unique<TWatchedList>(SecondGone);
    Close();
    EXPECT_TRUE(SecondGone);
}

// A task's scheme shows its own format and preset: every plug-in, M4A told from AAC by its extension.
TEST_F(OutputSettingsTest, ShowsATasksSchemeWithItsFormatAndPreset) {
    Open();
    for (int Code = kFirstAudioFormat; Code < kOutputFormatCount; ++Code) {
        SCOPED_TRACE(Code);
        std::unique_ptr<PresetBase> P = MakeAudioPreset(Code);
        ASSERT_GT(P->GetPresetCount(), 0);
        const int Index = P->GetPresetCount() > 1 ? 1 : 0;
        TAudioEncoderScheme S;
        S.PluginPath = P->GetPluginPath();
        S.Extension = P->GetExtension();
        S.PresetName = P->GetPresetName(Index);
        P->ApplyPreset(Index, &S.Params);
        Form->SelectAudioEncoderScheme(&S);
        EXPECT_EQ(Form->PressedFormat(), Code);
        EXPECT_EQ(Form->lbAudioPreset->ItemIndex(), Index);
        const TAudioEncoderScheme* Out = Form->GetAudioEncoderScheme();
        ASSERT_NE(Out, nullptr);
        EXPECT_EQ(Out->PresetName, S.PresetName);
        EXPECT_EQ(Out->Extension, S.Extension);
        EXPECT_TRUE(SameParams(Out->Params, S.Params));
    }
    // An unknown plug-in leaves the MP3 presets listed with the first applied.
    TAudioEncoderScheme Unknown;
    Unknown.PluginPath = "elsewhere.dll";
    Form->SelectAudioEncoderScheme(&Unknown);
    EXPECT_EQ(Form->PressedFormat(), ofcMP3);
    EXPECT_EQ(Form->lbAudioPreset->ItemIndex(), 0);
}

int GSettingFormsMade = 0;

// A task with custom settings shows the custom entry with its own pairs, opens no setting dialog, and
// hands the same pairs back.
TEST_F(OutputSettingsTest, ATasksCustomSettingsStay) {
    SetSettingFormMaker({[](TSettingFormKind, int) -> TSettingBaseForm* {
                             ++GSettingFormsMade;
                             return nullptr;
                         },
                         [](TSettingBaseForm*) {}});
    Open();
    for (int Code : {ofcMP3, ofcOGG, ofcM4A}) {
        SCOPED_TRACE(Code);
        std::unique_ptr<PresetBase> P = MakeAudioPreset(Code);
        TAudioEncoderScheme S;
        S.PluginPath = P->GetPluginPath();
        S.Extension = P->GetExtension();
        S.PresetName = "Custom...";
        S.Params.Pairs[0] = {1, 77};
        S.Params.Pairs[1] = {4, 5};
        S.Params.PairCount = 2;
        GSettingFormsMade = 0;
        Form->SelectAudioEncoderScheme(&S);
        EXPECT_EQ(GSettingFormsMade, 0);
        EXPECT_EQ(Form->PressedFormat(), Code);
        EXPECT_EQ(SelectedPreset(), "Custom...");
        const TAudioEncoderScheme* Out = Form->GetAudioEncoderScheme();
        EXPECT_EQ(Out->PresetName, "Custom...");
        EXPECT_TRUE(SameParams(Out->Params, S.Params));
    }
    // A format without custom settings has no such entry: its first preset is shown.
    TAudioEncoderScheme Flac;
    Flac.PluginPath = FlacPreset().GetPluginPath();
    Flac.Extension = "flac";
    Flac.PresetName = "Custom...";
    Form->SelectAudioEncoderScheme(&Flac);
    EXPECT_EQ(Form->lbAudioPreset->ItemIndex(), 0);
    SetSettingFormMaker({});
}

// The custom entry and button exist only for formats with custom settings; without a dialog to show,
// picking the entry returns to the first preset.
TEST_F(OutputSettingsTest, TheCustomEntryFollowsTheFormat) {
    Open();
    for (int Code = kFirstAudioFormat; Code < kOutputFormatCount; ++Code) {
        SCOPED_TRACE(Code);
        Form->FormatButton(Code)->SetDown(true);
        Form->FormatButton(Code)->ButtonClick();
        std::unique_ptr<PresetBase> P = MakeAudioPreset(Code);
        const bool Custom = P->HasCustomSettings();
        EXPECT_EQ(Form->btnCustomPreset->Visible(), Custom);
        EXPECT_EQ(Form->lbAudioPreset->Items()->GetCount(), P->GetPresetCount() + (Custom ? 1 : 0));
        if (Custom) {
            EXPECT_EQ(Form->lbAudioPreset->Items()->Get(P->GetPresetCount()), "Custom...");
            Form->lbAudioPreset->SetItemIndex(P->GetPresetCount());
            Form->lbAudioPresetListBoxClick(Form->lbAudioPreset);
            EXPECT_EQ(Form->lbAudioPreset->ItemIndex(), 0);
        }
    }
}

// Picking "Custom..." shows the format's setting dialog: OK keeps the entry with the dialog's pairs,
// Cancel goes back to the first preset.
TEST_F(OutputSettingsTest, TheCustomEntryTakesTheSettingDialogsPairs) {
    RegisterSettingForms();
    WriteLast(ofcWAV);
    Open();
    ASSERT_EQ(Form->PressedFormat(), ofcWAV);
    AudioParamBlock Expected{};
    {
        SettingFormPtr Fresh = Form->Preset()->CreateSettingForm();
        ASSERT_TRUE(Fresh);
        Expected.PairCount = Fresh->GetSettings(Expected.Pairs);
    }
    AudioParamBlock First{};
    Form->Preset()->ApplyPreset(0, &First);
    ASSERT_FALSE(SameParams(Expected, First));
    const int Custom = Form->lbAudioPreset->Items()->GetCount() - 1;
    for (auto [Button, Ok] : {std::pair{"btnOK", true}, std::pair{"btnCancel", false}}) {
        SCOPED_TRACE(Button);
        std::string Shown;
        Script({[&, B = Button] {
            Shown = Dialog() ? Dialog()->Caption() : "";
            ClickCentre(Part<TControl>(B));
        }});
        Form->lbAudioPreset->SetItemIndex(Custom);
        Form->lbAudioPresetListBoxClick(Form->lbAudioPreset);
        EXPECT_EQ(Shown, "Encoder Settings");
        EXPECT_EQ(Form->lbAudioPreset->ItemIndex(), Ok ? Custom : 0);
        const TAudioEncoderScheme* Out = Form->GetAudioEncoderScheme();
        EXPECT_EQ(Out->PresetName, Ok ? "Custom..." : WavPreset().GetPresetName(0));
        EXPECT_TRUE(SameParams(Out->Params, Ok ? Expected : First));
    }
    SetSettingFormMaker({});
}

// By the mouse: the custom entry clicked, the setting dialog's OK, then one click on OK ends the
// output dialog (the list let go of the mouse when the setting dialog took over).
TEST_F(OutputSettingsTest, AfterTheSettingDialogTheFirstClickCounts) {
    RegisterSettingForms();
    Open();
    std::string SettingShown;
    Script({[&] {
                TspSkinListBox* List = Form->lbAudioPreset;
                const int Custom = List->Items()->GetCount() - 1;
                List->SetTopIndex(Custom);
                const TRect R = List->ItemRect(Custom);
                ClickAt(List->ListBox(), (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
            },
            [&] {
                SettingShown = Dialog() ? Dialog()->Name() : "";
                ClickCentre(Part<TControl>("btnOK"));
            },
            [&] { ClickCentre(Form->btnOk); },
            // Only when the click above was lost.
            [&] { ClickCentre(Form->btnCancel); }});
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_EQ(SettingShown, "LameSettingForm");
    EXPECT_EQ(Form->GetAudioEncoderScheme()->PresetName, "Custom...");
    SetSettingFormMaker({});
}

// A format without profiles: the note in the list, no panel, and OK still builds a profile "(empty)".
TEST_F(OutputSettingsTest, AFormatWithoutProfilesStillBuildsOne) {
    for (const char* File : {"FLV_Standard.pf"})
        fs::remove(FFolder.Bin() + "profiles/" + File);
    FManager = std::make_unique<TProfileManager>(FFolder.Bin() + "profiles/");
    FManager->LoadProfiles();
    SetAppProfileManager(FManager.get());
    WriteLast(1);
    Open();
    Form->btnFLV->SetDown(true);
    Form->btnAVIClick(Form->btnFLV);
    ASSERT_EQ(Form->cbProfiles->Items()->GetCount(), 1);
    EXPECT_EQ(Form->cbProfiles->Items()->Get(0), "No Profile in this category");
    TEditProfileForm* E = Form->ProfileEditor();
    for (TspSkinPanel* P : {E->My3GPPanel, E->AVIPanel, E->MPEGPanel, E->MP4Panel, E->WMVPanel, E->RealPanel,
                            E->MOVPanel, E->FLVPanel})
        EXPECT_FALSE(P->Visible()) << P->Name();
    TVideoProfile* Made = Form->GetVideoProfile();
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->FormatCode, ofcFLV);
    EXPECT_EQ(Made->ProfileName, "(empty)");
    EXPECT_EQ(Form->GetOutputFileExt(), "flv");
}

// The buttons as a hand uses them: another format of the shown family switches the title and the
// list; OK, Cancel and Esc end the dialog with their results.
TEST_F(OutputSettingsTest, TheButtonsSwitchFormatsAndEndTheDialog) {
    Open();
    std::string TitleAfterOgg;
    std::string FirstOggEntry;
    Script({[&] { ClickCentre(Form->btnOGG); },
            [&] {
                TitleAfterOgg = Form->lblSettingsTitle->Caption();
                FirstOggEntry = Form->lbAudioPreset->Items()->Get(0);
                ClickCentre(Form->btnOk);
            }});
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_EQ(TitleAfterOgg, "OGG Settings");
    EXPECT_EQ(FirstOggEntry, OggPreset().GetPresetName(0));
    Script({[&] { ClickCentre(Form->btnCancel); }});
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    Script({[&] { Display().KeyPress(win::VK_ESCAPE); }});
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_EQ(Form->PressedFormat(), ofcOGG);
}

// The first place of Places outside Client or over another one, told; "" when every place fits.
std::string Misfit(const std::vector<TFormatButtonPlace>& Places, const TRect& Client) {
    auto Told = [](const TFormatButtonPlace& P) {
        const TRect& R = P.Bounds;
        return "format " + std::to_string(P.Code) + " at (" + std::to_string(R.Left) + ", " +
               std::to_string(R.Top) + ", " + std::to_string(R.Right) + ", " + std::to_string(R.Bottom) + ")";
    };
    for (std::size_t I = 0; I < Places.size(); ++I) {
        const TRect& R = Places[I].Bounds;
        if (R.Left < Client.Left || R.Top < Client.Top || R.Right > Client.Right || R.Bottom > Client.Bottom)
            return Told(Places[I]) + " is cut off by its page's edge";
        for (std::size_t J = 0; J < I; ++J) {
            const TRect& O = Places[J].Bounds;
            if (R.Left < O.Right && O.Left < R.Right && R.Top < O.Bottom && O.Top < R.Bottom)
                return Told(Places[I]) + " lies over " + Told(Places[J]);
        }
    }
    return "";
}

// Every output format has one button, on the page of its family, whole inside the page's client area
// and over no other button, where the dialog's grid puts it: what each page must hold, whatever room a
// contributor makes on it for another format. The check itself sees a button moved past the page's
// edge or onto another.
TEST_F(OutputSettingsTest, EveryFormatButtonFitsItsPage) {
    Open();
    Form->Show();
    std::vector<int> Listed;
    for (const int Page : {0, 1}) {
        SCOPED_TRACE(Page == 0 ? "the video formats" : "the audio formats");
        Form->Notebook->SetPageIndex(Page);
        TspSkinPage* OnPage = Form->Notebook->Page(Page);
        const TRect Client = OnPage->ClientRect();
        const std::vector<TFormatButtonPlace> Grid =
            TOutputSettingsForm::FormatButtonGrid(TOutputSettingsForm::FormatFamily(Page));
        EXPECT_EQ(Misfit(Grid, Client), "");
        for (const TFormatButtonPlace& Place : Grid) {
            Listed.push_back(Place.Code);
            TspSkinButton* Button = Form->FormatButton(Place.Code);
            EXPECT_EQ(Button->Parent(), OnPage) << Place.Code;
            EXPECT_EQ(Button->BoundsRect(), Place.Bounds) << Place.Code;
            EXPECT_EQ(Place.Code < kVideoFormatCount, Page == 0) << Place.Code;
        }
        std::vector<TFormatButtonPlace> Off = Grid;
        const TRect& Last = Off.back().Bounds;
        Off.back().Bounds =
            TRect(Client.Right - Last.Width() / 2, Last.Top, Client.Right + Last.Width() / 2, Last.Bottom);
        EXPECT_NE(Misfit(Off, Client).find("is cut off by its page's edge"), std::string::npos);
        std::vector<TFormatButtonPlace> Over = Grid;
        Over.back().Bounds = Over.front().Bounds;
        EXPECT_NE(Misfit(Over, Client).find(" lies over "), std::string::npos);
    }
    std::sort(Listed.begin(), Listed.end());
    std::vector<int> EveryFormat(kOutputFormatCount);
    std::iota(EveryFormat.begin(), EveryFormat.end(), 0);
    EXPECT_EQ(Listed, EveryFormat) << "each format once, on one page";
}

} // namespace
