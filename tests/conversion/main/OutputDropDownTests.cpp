// Every drop-down list of every audio setting dialog worked by hand in the real program: Open DVD,
// Next, the format, Custom, then in the dialog the keys (Home, End, Down, Enter), the mouse (a click
// that opens, the wheel, a click on the entry) and Escape, at screen points. The dialog stays open
// through them all, OK gives the task what the lists show, and the converted title's file says so:
// its decoded format, its bitrate and what its own headers record of the settings. The output
// dialog's own list, of the video profiles, is worked the same way and its profile's codec decoded.
#include "app/start/Version.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "output/profiles/EditProfileFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "skin/boxes/SkinComboBox.h"
#include "tests/conversion/main/OutputSettingChoices.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/engine/plugins/HeaderFields.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testing_support;

namespace {

// A hand's step in a setting dialog: a click on a mark (List empty of a gesture), or a list worked.
struct Step {
    std::string Control;
    bool IsList = false;
    ListGesture How = ListGesture::Keys;
    std::string Entry;
    std::string Picture;
};
Step Mark(const char* Control) {
    return {Control, false, ListGesture::Keys, "", ""};
}
Step List(const char* Control, ListGesture How, const char* Entry, const char* Picture = "") {
    return {Control, true, How, Entry, Picture};
}

constexpr auto Keys = ListGesture::Keys;
constexpr auto Mouse = ListGesture::Mouse;
constexpr auto Escape = ListGesture::Escape;

struct DropDownCase {
    const char* Name;
    int Format;         // the output dialog's format button
    const char* Dialog; // the setting dialog's form
    std::vector<Step> Steps;
    std::vector<std::pair<int32_t, int32_t>> Pairs; // among the task's pairs
    const char* Told;                               // the box OK shows, "" for none
    const char* Ext;
    const char* Codec;
    int Rate;
    int Channels;
    // What the file's headers say, beside its decoded format.
    std::function<void(const std::string& File, const AudioProbe& Probe)> Check;
};

void PrintTo(const DropDownCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// An MP3 information frame's quality indicator: 100 less ten for each step of the variable bitrate's
// level (4 where none is asked) and one for each of the algorithm's.
constexpr int Mp3Quality(int VbrLevel, int Algorithm) {
    return 100 - 10 * VbrLevel - Algorithm;
}
constexpr int kConstantVbrLevel = 4;
constexpr int kLameConstant = 1, kLameAverage = 2, kLameVariable = 4;
constexpr double kBitrateShare = 0.1; // of the bitrate asked, for a measured one

double MeasuredBitrate(const AudioProbe& P) {
    return double(P.FileSize) * 8 / P.Seconds;
}

const DropDownCase kCases[] = {
    {"Mp3Constant",
     ofcMP3,
     "LameSettingForm",
     {Mark("rbChannelSpecify"), List("cbChannelMode", Keys, "Mono"), Mark("rbSpecify"),
      List("cbSamplerate", Mouse, "MPEG-1: 32000 Hz"),
      List("cbCBRValue", Keys, "320", "setting-list-open-mp3.png"), List("cbCBRValue", Escape, "320"),
      List("cbAlgorithmQuality", Mouse, "Q9: Poor Quality")},
     {{0, 0}, {1, 320}, {6, 3}, {7, 9}, {8, 32000}},
     "",
     "mp3",
     "mp3",
     32000,
     1,
     [](const std::string& File, const AudioProbe& P) {
         EXPECT_EQ(P.StreamBitRate, 320000);
         const Mp3Headers H = ReadMp3Headers(File);
         ASSERT_EQ(H.Error, "");
         EXPECT_EQ(H.Quality, Mp3Quality(kConstantVbrLevel, 9));
         EXPECT_EQ(H.LameMethod, kLameConstant);
         EXPECT_EQ(H.FrameKbps, std::set<int>{320});
     }},
    {"Mp3Average",
     ofcMP3,
     "LameSettingForm",
     {Mark("rbABR"), List("cbABRValue", Mouse, "224"), List("cbABRValue", Escape, "224"),
      List("cbAlgorithmQuality", Keys, "Q0: Slowest, Even better")},
     {{0, 1}, {2, 224}, {7, 0}},
     "",
     "mp3",
     "mp3",
     48000,
     2,
     [](const std::string& File, const AudioProbe&) {
         const Mp3Headers H = ReadMp3Headers(File);
         ASSERT_EQ(H.Error, "");
         EXPECT_EQ(H.LameMethod, kLameAverage);
         EXPECT_EQ(H.LameBitrate, 224);
     }},
    {"Mp3Variable",
     ofcMP3,
     "LameSettingForm",
     {Mark("rbVBR"), Mark("chkMinVBR"), List("cbVBRMinValue", Keys, "112"), Mark("chkMaxVBR"),
      List("cbVBRMaxValue", Mouse, "160"), List("cbVBRQualityLevel", Keys, "9 (Lowest)"),
      List("cbVBRMaxValue", Escape, "160"), Mark("chkWriteVBRInfoTag")},
     {{0, 2}, {4, 112}, {5, 160}, {12, 9}, {14, 1}},
     "",
     "mp3",
     "mp3",
     48000,
     2,
     [](const std::string& File, const AudioProbe&) {
         const Mp3Headers H = ReadMp3Headers(File);
         ASSERT_EQ(H.Error, "");
         EXPECT_EQ(H.LameMethod, kLameVariable);
         EXPECT_EQ(H.Quality, Mp3Quality(9, 0));
         EXPECT_EQ(H.LameBitrate, 112);
         ASSERT_FALSE(H.FrameKbps.empty());
         EXPECT_GE(*H.FrameKbps.begin(), 112);
         EXPECT_LE(*H.FrameKbps.rbegin(), 160);
     }},
    {"OggVariable",
     ofcOGG,
     "OggSettingForm",
     {Mark("rbVBR"), List("cbMinBitrate", Keys, "80", "setting-list-open-ogg.png"),
      List("cbMaxBitrate", Mouse, "160"), List("cbMaxBitrate", Escape, "160")},
     {{0, 1}, {2, 80}, {3, 160}},
     "",
     "ogg",
     "vorbis",
     48000,
     2,
     [](const std::string& File, const AudioProbe&) {
         const VorbisBitrates V = ReadVorbisBitrates(File);
         ASSERT_TRUE(V.Found);
         EXPECT_EQ(V.Lower, 80000);
         EXPECT_EQ(V.Upper, 160000);
     }},
    {"OggConstant",
     ofcOGG,
     "OggSettingForm",
     {Mark("rbCBR"), List("cbNominalBitrate", Keys, "192"), List("cbNominalBitrate", Escape, "192")},
     {{0, 3}, {4, 192}},
     "",
     "ogg",
     "vorbis",
     48000,
     2,
     [](const std::string& File, const AudioProbe& P) {
         EXPECT_EQ(P.StreamBitRate, 192000);
         const VorbisBitrates V = ReadVorbisBitrates(File);
         EXPECT_EQ(V.Lower, 192000);
         EXPECT_EQ(V.Upper, 192000);
     }},
    {"Wav",
     ofcWAV,
     "WaveSettingForm",
     {List("cbCompression", Keys, "A-Law", "setting-list-open-wav.png"), List("cbSamplerate", Mouse, "22050"),
      List("cbChannelMode", Keys, "Mono"), List("cbCompression", Escape, "A-Law")},
     {{0, 17}, {1, 22050}, {2, 1}},
     "",
     "wav",
     "pcm_alaw",
     22050,
     1,
     {}},
    {"Aac",
     ofcAAC,
     "AACSettingForm",
     {List("cbBitrate", Keys, "96000", "setting-list-open-aac.png"), List("cbMPEGVersion", Mouse, "MPEG 2"),
      List("cbBandwidth", Keys, "16000"), List("cbAACObjectType", Mouse, "Main"),
      List("cbBitrate", Escape, "96000")},
     {{0, 96000}, {2, 16000}, {3, 1}, {4, 0}},
     "",
     "aac",
     "aac",
     48000,
     2,
     [](const std::string& File, const AudioProbe& P) {
         EXPECT_EQ(AdtsMpegId(File), 1);
         EXPECT_EQ(P.Profile, "Main");
         EXPECT_NEAR(MeasuredBitrate(P), 2 * 96000.0, 2 * 96000.0 * kBitrateShare);
     }},
    // The issue's own steps: End and Enter on the bitrate list, then OK: the most a channel carries is
    // written and told.
    {"M4aAtItsTop",
     ofcM4A,
     "AACSettingForm",
     {List("cbBitrate", Keys, "320000"), List("cbAACObjectType", Keys, "LTP"),
      List("cbBandwidth", Mouse, "19500")},
     {{0, 320000}, {2, 19500}, {3, 0}, {4, 3}},
     "Bitrate is 320000, written as 288000: at 48000 Hz an AAC channel carries at most 288000 bit/s.",
     "mp4",
     "aac",
     48000,
     2,
     [](const std::string&, const AudioProbe& P) {
         EXPECT_EQ(P.Profile, "LTP");
         // A tone takes no more than some 150 kbit/s a channel, whatever the bitrate allows; the
         // automatic bitrate, which Enter on the list used to leave, writes 131.
         EXPECT_GT(MeasuredBitrate(P), 2 * 128000.0);
     }},
    {"Ape",
     ofcAPE,
     "APESettingForm",
     {List("cbCompressionLevel", Mouse, "Extra High", "setting-list-open-ape.png"),
      List("cbCompressionLevel", Keys, "Fast"), List("cbCompressionLevel", Escape, "Fast")},
     {{1, 1000}},
     "",
     "ape",
     "ape",
     48000,
     2,
     [](const std::string& File, const AudioProbe&) { EXPECT_EQ(ApeCompressionLevel(File), 1000); }},
    {"Musepack",
     ofcMPC,
     "MusePackSettingForm",
     {List("cbQualityPresets", Mouse, "Telephone - Lowest quality(32... 48 kbps)",
           "setting-list-open-mpc.png"),
      List("cbQualityPresets", Keys, "Thumb - Low quality/internet(58... 86 kbps)"),
      List("cbQualityPresets", Escape, "Thumb - Low quality/internet(58... 86 kbps)")},
     {{0, 300}},
     "",
     "mpc",
     "musepack8",
     48000,
     2,
     [](const std::string& File, const AudioProbe&) { EXPECT_EQ(MusepackQuality(File), 300); }},
};

class SettingDialogLists : public ::testing::TestWithParam<DropDownCase> {};

TEST_P(SettingDialogLists, WhatTheListsShowIsWritten) {
    const DropDownCase& C = GetParam();
    AppHarness H;
    TempFolder Out;
    if (*C.Told) H.AnswerMessageBox(VantlorName, "OK");
    std::vector<AudioParamPair> Pairs;
    const std::vector<std::string> Statuses = ConvertShortTitle(
        H, Out.Path(),
        [&](TOutputSettingsForm* D) {
            PressFormat(H, D, C.Format);
            H.WhenForm(C.Dialog, [&](TCustomForm* S) {
                for (const Step& T : C.Steps) {
                    if (T.IsList)
                        UseList(H, S, T.Control, T.How, T.Entry, T.Picture);
                    else
                        ClickMark(H, S, T.Control);
                }
                ClickOk(H, S, "btnOK");
            });
            H.ClickCentre(D->btnCustomPreset);
            H.Pump();
            // The dialog's OK chose the custom entry.
            EXPECT_EQ(D->lbAudioPreset->ItemIndex(), D->lbAudioPreset->Items()->GetCount() - 1);
        },
        [&](const DVDConvertTask& T) {
            ASSERT_NE(T.AudioScheme, nullptr);
            Pairs.assign(T.AudioScheme->Params.Pairs,
                         T.AudioScheme->Params.Pairs + T.AudioScheme->Params.PairCount);
        });
    for (const auto& [Id, Value] : C.Pairs)
        EXPECT_TRUE(std::any_of(Pairs.begin(), Pairs.end(),
                                [&](const AudioParamPair& P) { return P.Id == Id && P.Value == Value; }))
            << "the task has no pair {" << Id << ", " << Value << "}";
    if (*C.Told) {
        ASSERT_EQ(H.Messages.size(), 1u);
        EXPECT_EQ(H.Messages[0].Text, C.Told);
    }
    EXPECT_EQ(Statuses, (std::vector<std::string>{"Completed"}));
    const std::string File = TheOnlyFile(Out.Path(), C.Ext);
    ASSERT_FALSE(File.empty());
    const AudioProbe P = ProbeAudio(File);
    ASSERT_EQ(P.Error, "");
    EXPECT_EQ(P.Codec, C.Codec);
    EXPECT_EQ(P.SampleRate, C.Rate);
    EXPECT_EQ(P.Channels, C.Channels);
    EXPECT_NEAR(DominantFrequency(P.Left, P.SampleRate, 200, 1000, 5), kCellsShortTitleTone, 5);
    if (C.Check) C.Check(File, P);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SettingDialogLists, ::testing::ValuesIn(kCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// One of the output settings dialog's skinned lists (the setting dialogs' are the component
// library's) worked as UseList works those: opened with a click on it, then the keys (the arrows to
// the entry, Enter), the mouse (a click on the entry's row) or Escape over another highlighted entry;
// the list closes showing Entry and the dialog stays open.
void UseSkinList(AppHarness& H, TCustomForm* Form, TspSkinComboBox* C, ListGesture How,
                 const std::string& EntryText, const std::string& Picture) {
    const int Entry = C->Items()->IndexOf(EntryText);
    ASSERT_GE(Entry, 0) << C->Name() << " has no entry " << EntryText;
    const auto Key = [&H](unsigned Vk) {
        H.Display().KeyPress(Vk);
        H.Pump();
    };
    // The skinned list moves its highlight with the arrows alone.
    const auto Highlight = [&](int Wanted) {
        for (int I = 0; I < C->Items()->Count() && C->ListBox()->ItemIndex() != Wanted; ++I)
            Key(C->ListBox()->ItemIndex() < Wanted ? win::VK_DOWN : win::VK_UP);
        ASSERT_EQ(C->ListBox()->ItemIndex(), Wanted);
    };
    H.ClickCentre(C);
    H.Pump();
    ASSERT_TRUE(C->IsPopupVisible()) << C->Name() << ": a click opens it";
    if (!Picture.empty()) SaveDialogWithList(H, Form, C->ListBox()->Handle(), Picture);
    switch (How) {
    case ListGesture::Keys:
        Highlight(Entry);
        Key(win::VK_RETURN);
        break;
    case ListGesture::Mouse: {
        TspListBox* Rows = C->ListBox()->ListBox();
        const TRect R = Rows->ItemRect(Entry);
        ASSERT_LE(R.Bottom, Rows->ClientHeight()) << "the entry's row shows";
        const TPoint P = Rows->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
        H.Display().Click(P.X, P.Y);
        H.Pump();
        break;
    }
    case ListGesture::Escape:
        Highlight(Entry == 0 ? 1 : 0);
        Key(win::VK_ESCAPE);
        break;
    }
    EXPECT_FALSE(C->IsPopupVisible()) << C->Name();
    EXPECT_EQ(C->Text(), EntryText) << C->Name();
    EXPECT_EQ(Form->ModalResult(), mrNone) << C->Name() << ": the dialog stays open";
}

// The output settings dialog's lists for a video format: its list of profiles and its MP4 page's
// lists, each worked by hand; OK converts with what they show, and the file's video codec and sound
// say so.
TEST(OutputDialogVideoLists, WhatTheListsShowIsConverted) {
    constexpr const char* kMpeg4 = "MP4 - MPEG-4 Video";
    constexpr const char* kH264 = "MP4 - H.264 Video";
    constexpr int kRate = 32000;
    AppHarness H;
    TempFolder Out;
    PrepareFormat(H, RunFormat::Mp4); // the dialog opens on MP4 with the MPEG-4 profile, stereo at 48000 Hz
    std::string TaskProfile;
    const std::vector<std::string> Statuses = ConvertShortTitle(
        H, Out.Path(),
        [&](TOutputSettingsForm* D) {
            ASSERT_TRUE(D->cbProfiles->Visible());
            ASSERT_EQ(D->cbProfiles->Text(), kMpeg4);
            TEditProfileForm* Page = D->ProfileEditor();
            const struct {
                TspSkinComboBox* List;
                ListGesture How;
                const char* Entry;
                const char* Picture;
            } Steps[] = {
                {D->cbProfiles, Keys, kH264, "output-profile-list-open.png"},
                {D->cbProfiles, Mouse, kMpeg4, ""},
                {D->cbProfiles, Keys, kH264, ""},
                {D->cbProfiles, Escape, kH264, ""},
                // The page shows the profile chosen; its lists change what OK writes.
                {Page->cbMP4Channels, Keys, "1 (Mono)", "output-page-list-open.png"},
                {Page->cbMP4Frequency, Mouse, "32000 Hz", ""},
                {Page->cbMP4Frequency, Escape, "32000 Hz", ""},
            };
            for (const auto& S : Steps)
                UseSkinList(H, D, S.List, S.How, S.Entry, S.Picture);
        },
        [&](const DVDConvertTask& T) {
            ASSERT_TRUE(T.IsVideoTask());
            TaskProfile = T.VideoProfile->ProfileName;
        });
    EXPECT_EQ(TaskProfile, kH264);
    EXPECT_EQ(Statuses, (std::vector<std::string>{"Completed"}));
    const std::string File = TheOnlyFile(Out.Path(), "mp4");
    ASSERT_FALSE(File.empty());
    const VideoProbe V = ProbeVideo(File);
    ASSERT_EQ(V.Error, "");
    EXPECT_EQ(V.VideoCodec, "h264");
    const AudioProbe A = ProbeAudio(File);
    ASSERT_EQ(A.Error, "");
    EXPECT_EQ(A.Codec, "aac");
    EXPECT_EQ(A.SampleRate, kRate);
    EXPECT_EQ(A.Channels, 1);
}

} // namespace
