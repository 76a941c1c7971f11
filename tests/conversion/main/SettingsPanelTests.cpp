// The settings panel of the main window: a task's values into the controls and back, what loading
// and the live handlers tell the engine, and the volume's two scales.
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "platform/gui/ListViews.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinPageControl.h"
#include "tests/conversion/main/TitleFixture.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

using namespace testing_support;

namespace {

// Appends one stream: the old AudioCount is the index of the entry filled, and the count then
// includes it. The caller has to leave room in the title's array.
void AddAudio(DVDTitleInfo& Info, int Codec, const char* Language, int Rate, int Channels) {
    DVDAudioStreamInfo& A = Info.Audio[Info.AudioCount++];
    A.Codec = Codec;
    // At most size - 1 characters are copied and the last byte is not written, so the terminator
    // of a long name relies on that byte being zero beforehand.
    std::strncpy(A.Language, Language, sizeof A.Language - 1);
    A.SampleRate = Rate;
    A.Channels = static_cast<std::uint8_t>(Channels);
}

// An audio task whose every panel field differs from the defaults.
void FillTask(DVDConvertTask& T) {
    // In seconds. The preview bar counts thousandths, so its upper end for this title must be
    // 125500.
    T.TitleInfo.Duration = 125.5;
    AddAudio(T.TitleInfo, dacAC3, "English", 48000, 6);
    // Same language as the first stream, so codec, rate and channels are what tell the two list
    // entries apart.
    AddAudio(T.TitleInfo, dacLPCM, "English", 96000, 2);
    T.TitleInfo.SubtitleCount = 1;
    std::strncpy(T.TitleInfo.Subtitles[0].Language, "French", sizeof T.TitleInfo.Subtitles[0].Language - 1);
    T.AudioStream = 1;
    // The list of subtitles starts with "None" at index 0, so 1 selects the only subtitle stream.
    T.SubtitleStream = 1;
    T.LuminanceGain = 200;
    T.LuminanceOffset = -40;
    T.SubtitleOffset = 90;
    // On the task's scale 3.0 is 100 %, so 4.5 is 150 %; the bar holds ten times the task's value,
    // here 45.
    T.Volume = 4.5;
    // The order is left, right, top, bottom. Four different numbers make a swapped pair show up
    // after the round trip.
    T.Crop = {1, 2, 3, 4};
    T.ResumeDVDSize = false;
    T.FixAspectRatio = false;
    // Mode 3 is splitting by time, the one whose radio button is rbByTime; SplitMinutes is its
    // value.
    T.SplitMode = 3;
    T.SplitSizeMB = 650;
    T.SplitMinutes = 7;
    // The order is name, artist, genre, album, year; the genre comes before the album.
    T.AudioTags = {"Name", "Artist", "Blues", "Album", "1999"};
    // Three decimals, as fine as the thousandths the preview bar counts in, so the position can
    // survive the trip through the panel.
    T.PreviewPosition = 12.345;
}

// Engine.Trace lists the calls the fake engine received. The tests clear it just before the step
// they examine, so that calls made by earlier steps do not count.
class SettingsPanelTest : public ::testing::Test {
protected:
    // Runs Script on the live main window. Scripts point CurrentTask at tasks on their own stack,
    // so it is set to null as soon as Script returns; otherwise the window would go on holding a
    // pointer to a dead task. A failed ASSERT inside Script leaves only Script, so this reset
    // still happens.
    void RunMain(const std::function<void(TMainForm*)>& Script) {
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            Script(F);
            F->CurrentTask = nullptr;
        });
    }
    AppHarness H;
    FakeDVDEngine Engine;
};

// Loads a filled task, looks at the controls and pages, then saves twice: first to a task that was
// not loaded, then to the loaded one after its fields have been emptied.
TEST_F(SettingsPanelTest, LoadThenSaveGivesEveryFieldBackAndTellsTheEngineNothing) {
    RunMain([&](TMainForm* F) {
        DVDConvertTask Source;
        FillTask(Source);
        Engine.Trace.clear();
        // Setting a bar or field normally fires its live handler and reaches the engine, for
        // example as "SetLuminanceGain 10". Loading sets the same controls and must keep those
        // handlers quiet.
        F->LoadTaskSettings(&Source);
        // Only the preview is asked for the frame again.
        for (const std::string& Call : Engine.Trace)
            EXPECT_EQ(Call, "RefreshFrame");
        // 4.5 x 10 = 45 on the bar and 4.5 / 3.0 = 150 % in the field.
        EXPECT_EQ(F->tbVolume->Value(), 45);
        EXPECT_EQ(F->edtVolume->Value(), 150);
        EXPECT_EQ(F->edtLuminanceGain->Value(), 200);
        EXPECT_TRUE(F->rbByTime->Checked());
        // An audio task shows only the audio tags' page. This visibility also matters to saving,
        // which leaves the video tags alone while their page is hidden.
        EXPECT_FALSE(F->tsMetadata->TabVisible());
        EXPECT_TRUE(F->tsAudioMetadata->TabVisible());
        EXPECT_EQ(F->tbPreview->MaxValue(), 125500);
        ASSERT_EQ(F->lbAudioStreams->Items()->Count(), 2);
        EXPECT_EQ(F->lbAudioStreams->Items()->Strings(1), "LPCM(96000Hz) 2 Channels - English");
        EXPECT_EQ(F->cbSubtitleStreams->Items()->Strings(0), "None");
        // The audio tags' page comes last and so stays the active one, which the label check below
        // needs. Each page is pumped before its picture so that the change is painted.
        for (auto [Page, Name] : {std::pair{F->tsInputSettings, "main-settings-input.png"},
                                  std::pair{F->tsAudioMetadata, "main-settings-audio-tags.png"}}) {
            F->pcSettings->SetActivePage(Page);
            H.Pump();
            H.SavePng(F, Name);
        }
        // The labels show the page behind them: the top left of "Name:", above its letters, is the
        // page's colour just left of the label.
        auto* NameLabel = dynamic_cast<TControl*>(F->FindComponent("lblAudioTag0"));
        // The cast gives null for a missing component as well as for one of another type, so this
        // one check covers both.
        ASSERT_NE(NameLabel, nullptr);
        // One pixel inside the label on its top row. Five pixels to the left of that is four
        // pixels outside the label, on the bare page.
        const TPoint OnLabel = NameLabel->ClientToScreen(TPoint(1, 0));
        EXPECT_EQ(H.Display().PixelAt(OnLabel.X, OnLabel.Y), H.Display().PixelAt(OnLabel.X - 5, OnLabel.Y));
        // The tag fields of either page end inside it (the video tags' page shown for a moment).
        const std::pair<TspSkinTabSheet*, std::vector<TControl*>> TagFields[] = {
            {F->tsAudioMetadata,
             {F->edtAudioTagName, F->edtAudioTagArtist, F->edtAudioTagAlbum, F->edtAudioTagGenre,
              F->edtAudioTagYear}},
            {F->tsMetadata,
             {F->edtVideoTagTitle, F->edtVideoTagAuthor, F->edtVideoTagYear, F->edtVideoTagCopyright,
              F->edtVideoTagComment}}};
        for (const auto& [Page, Fields] : TagFields) {
            Page->SetTabVisible(true);
            F->pcSettings->SetActivePage(Page);
            H.Pump();
            if (Page == F->tsMetadata) H.SavePng(F, "main-settings-video-tags.png");
            for (TControl* Field : Fields) {
                // A field squeezed to no width would pass the right-edge check below, so the width
                // is checked first.
                EXPECT_GT(Field->Width(), 0) << Field->Name();
                EXPECT_LE(Field->Left() + Field->Width(), Page->ClientWidth()) << Field->Name();
            }
        }
        // Back to the state that loading an audio task gives, so that the saves below work with
        // the audio tags' page alone.
        F->tsMetadata->SetTabVisible(false);

        // A task the panel does not show keeps its own values: the panel's belong to the loaded one.
        DVDConvertTask Other;
        // Being the current task is not enough to be written to: Source is still the loaded one,
        // so this save must leave Other at its defaults instead of giving it the panel's gain of
        // 200.
        F->CurrentTask = &Other;
        F->SaveTaskSettings(&Other);
        EXPECT_EQ(Other.LuminanceGain, DVDConvertTask().LuminanceGain);
        EXPECT_EQ(Other.AudioTags.Name, "");

        // The loaded task, emptied, takes every value back from the controls.
        DVDConvertTask& Target = Source;
        Target.AudioStream = Target.SubtitleStream = 0;
        Target.LuminanceGain = Target.LuminanceOffset = Target.SubtitleOffset = 0;
        Target.Volume = 0;
        Target.Crop = {};
        Target.ResumeDVDSize = Target.FixAspectRatio = true;
        Target.SplitMode = 0;
        Target.SplitMinutes = 0;
        Target.AudioTags = {};
        Target.PreviewPosition = 0;
        F->CurrentTask = &Target;
        F->SaveTaskSettings(&Target);
        EXPECT_EQ(Target.AudioStream, 1);
        EXPECT_EQ(Target.SubtitleStream, 1);
        EXPECT_EQ(Target.LuminanceGain, 200);
        EXPECT_EQ(Target.LuminanceOffset, -40);
        EXPECT_EQ(Target.SubtitleOffset, 90);
        EXPECT_DOUBLE_EQ(Target.Volume, 4.5);
        EXPECT_EQ(Target.Crop.Left, 1);
        EXPECT_EQ(Target.Crop.Right, 2);
        EXPECT_EQ(Target.Crop.Top, 3);
        EXPECT_EQ(Target.Crop.Bottom, 4);
        EXPECT_FALSE(Target.ResumeDVDSize);
        EXPECT_FALSE(Target.FixAspectRatio);
        EXPECT_EQ(Target.SplitMode, 3);
        EXPECT_EQ(Target.SplitMinutes, 7);
        EXPECT_EQ(Target.AudioTags.Name, "Name");
        EXPECT_EQ(Target.AudioTags.Artist, "Artist");
        EXPECT_EQ(Target.AudioTags.Genre, "Blues");
        EXPECT_EQ(Target.AudioTags.Album, "Album");
        EXPECT_EQ(Target.AudioTags.Year, "1999");
        EXPECT_NEAR(Target.PreviewPosition, 12.345, 1e-9);
        // The trace has not been cleared since before the load, so this covers the load, the page
        // changes and both saves.
        for (const std::string& Call : Engine.Trace)
            EXPECT_EQ(Call, "RefreshFrame");
    });
}

// The bar at 100 % gives the engine the factor 1.0 while the task keeps 3.0 for the run.
TEST_F(SettingsPanelTest, VolumeBarAndTaskUseTheOneMapping) {
    // Follows the volume through its scales: percent in the field, tenths on the bar, the task's
    // own value and the engine's factor.
    RunMain([&](TMainForm* F) {
        DVDConvertTask Task;
        FillTask(Task);
        F->LoadTaskSettings(&Task);
        F->CurrentTask = &Task;
        Engine.Trace.clear();
        // The image's handler is called directly with no sender. It takes the volume from the
        // loaded 150 % to 100 %.
        F->VolumeImageClick(nullptr);
        EXPECT_EQ(F->edtVolume->Value(), 100);
        ASSERT_FALSE(Engine.Trace.empty());
        // The trace holds the factor as text, so the expected value is built with std::to_string,
        // which writes six decimals: "SetVolume 1.000000".
        EXPECT_EQ(Engine.Trace.back(), "SetVolume " + std::to_string(1.0));
        F->SaveTaskSettings(&Task);
        // 100 % is 30 on the bar and 3.0 in the task, which TaskVolumeFactor turns into 1.0, the
        // same factor the engine was just given.
        EXPECT_DOUBLE_EQ(Task.Volume, kTaskDefaultVolume);
        EXPECT_DOUBLE_EQ(TaskVolumeFactor(Task.Volume), 1.0);
        // The pair also follows in the other direction: 150 % typed in the field moves the bar to
        // 150 x 0.3 = 45.
        F->edtVolume->SetValue(150);
        EXPECT_EQ(F->tbVolume->Value(), 45);
    });
}

// Each live handler calls the engine with Start disabled and gives Start its state back; the images
// beside the bars put back 128, 0, 0 and 100 %.
// The pointer over the output folder's and the volume's fields is the text cursor.
TEST_F(SettingsPanelTest, ThePointerOverTheFolderAndVolumeFieldsIsTheTextCursor) {
    RunMain([&](TMainForm* F) {
        DVDConvertTask Task;
        FillTask(Task);
        F->LoadTaskSettings(&Task);
        F->CurrentTask = &Task;
        for (TControl* Field :
             {static_cast<TControl*>(F->edtOutputFolder), static_cast<TControl*>(F->edtVolume)}) {
            // Loading a task enables the panel. The check comes first so that a disabled field is
            // not mistaken for a wrong cursor.
            ASSERT_TRUE(Field->Enabled());
            // Eight pixels in from the left edge and halfway down, converted to screen coordinates
            // because the display is asked for the cursor there.
            const TPoint P = Field->ClientToScreen(TPoint(8, Field->ClientHeight() / 2));
            EXPECT_EQ(CursorAt(H.Display(), P.X, P.Y), win::IDC_IBEAM) << Field->Name();
        }
    });
}

TEST_F(SettingsPanelTest, LiveHandlersCallTheEngineWithStartDisabled) {
    RunMain([&](TMainForm* F) {
        DVDConvertTask Task;
        FillTask(Task);
        F->LoadTaskSettings(&Task);
        F->CurrentTask = &Task;
        std::vector<bool> StartDuringCall;
        // Start gets its state back once the handler is done, so its disabled state can only be
        // seen from inside the engine call. This callback notes it there, once for each call.
        Engine.DuringCall = [&](const std::string&) {
            StartDuringCall.push_back(F->btnStartConvert->Enabled());
        };
        // Both states are tried: a handler that simply enabled Start when done would pass with
        // true and fail with false.
        for (bool StartEnabled : {true, false}) {
            F->btnStartConvert->SetEnabled(StartEnabled);
            struct Case {
                std::function<void()> Act;
                std::string Expected;
                std::function<bool()> Shown; // the other control of the pair follows
            };
            // The cases run in order on the same window. The first five move each setting through
            // a bar, a field or the list, and the image clicks then have something to put back.
            // For the volume, 15 on the bar is 15 / 30, so the engine gets 0.5 and the field shows
            // 50 %.
            const Case Cases[] = {
                {[&] { F->tbLuminanceGain->SetValue(10); }, "SetLuminanceGain 10",
                 [&] { return F->edtLuminanceGain->Value() == 10; }},
                {[&] { F->edtLuminanceOffset->SetValue(-7); }, "SetLuminanceOffset -7",
                 [&] { return F->tbLuminanceOffset->Value() == -7; }},
                {[&] { F->tbVSubtitleOffset->SetValue(-20); }, "SetSubtitleOffset -20",
                 [&] { return F->edtVSubtitleOffset->Value() == -20; }},
                {[&] {
                     F->cbSubtitleStreams->SetItemIndex(0);
                     // The change handler is what calls the engine, so it is invoked by hand once
                     // the index is set. Index 0 is "None", hence stream 0.
                     F->cbSubtitleStreams->OnChange(F->cbSubtitleStreams);
                 },
                 "SetSubtitleStream 0", [] { return true; }},
                {[&] { F->tbVolume->SetValue(15); }, "SetVolume " + std::to_string(0.5),
                 [&] { return F->edtVolume->Value() == 50; }},
                {[&] { F->GainImageClick(nullptr); }, "SetLuminanceGain 128",
                 [&] { return F->edtLuminanceGain->Value() == 128; }},
                {[&] { F->OffsetImageClick(nullptr); }, "SetLuminanceOffset 0",
                 [&] { return F->edtLuminanceOffset->Value() == 0; }},
                {[&] { F->SubtitleVOffsetImageClick(nullptr); }, "SetSubtitleOffset 0",
                 [&] { return F->edtVSubtitleOffset->Value() == 0; }},
                {[&] { F->VolumeImageClick(nullptr); }, "SetVolume " + std::to_string(1.0),
                 [&] { return F->tbVolume->Value() == 30 && F->edtVolume->Value() == 100; }},
            };
            for (const Case& C : Cases) {
                SCOPED_TRACE(C.Expected);
                Engine.Trace.clear();
                StartDuringCall.clear();
                C.Act();
                ASSERT_FALSE(Engine.Trace.empty());
                // Only the last call is compared, so a handler may make other calls before it.
                EXPECT_EQ(Engine.Trace.back(), C.Expected);
                // One false for each traced call: Start was disabled during all of them, not just
                // during the last.
                EXPECT_EQ(StartDuringCall, std::vector<bool>(Engine.Trace.size(), false));
                EXPECT_EQ(F->btnStartConvert->Enabled(), StartEnabled);
                EXPECT_TRUE(C.Shown());
            }
            // The image clicks left these bars at 0, 0 and 30. They are moved to values that no
            // case expects, so the second pass cannot succeed on what the first one left behind.
            F->tbLuminanceOffset->SetValue(5);
            F->tbVSubtitleOffset->SetValue(5);
            F->tbVolume->SetValue(20);
        }
        // The callback refers to StartDuringCall, which ends with this script while Engine lives
        // on. A later engine call would otherwise write to a destroyed vector.
        Engine.DuringCall = nullptr;
    });
}

// Which tags a save writes depends on the video tags' page: hidden, the video tags stay as they
// are; shown, they are taken from its fields.
TEST_F(SettingsPanelTest, SavingWithTheVideoTagPageHiddenWritesTheAudioTags) {
    RunMain([&](TMainForm* F) {
        DVDConvertTask Task;
        FillTask(Task);
        F->LoadTaskSettings(&Task);
        F->CurrentTask = &Task;
        // Set after the load, so the panel's title field does not hold it. A save that wrote the
        // hidden page would replace "kept".
        Task.VideoTags.Title = "kept";
        F->edtAudioTagName->SetText("typed");
        F->SaveTaskSettings(&Task);
        EXPECT_EQ(Task.AudioTags.Name, "typed");
        EXPECT_EQ(Task.VideoTags.Title, "kept");
        F->tsMetadata->SetTabVisible(true);
        F->edtVideoTagTitle->SetText("video");
        F->SaveTaskSettings(&Task);
        EXPECT_EQ(Task.VideoTags.Title, "video");
        // Loading null disables the panel and keeps its values.
        F->LoadTaskSettings(nullptr);
        EXPECT_FALSE(F->tbVolume->Enabled());
        EXPECT_EQ(F->edtLuminanceGain->Value(), 200);
    });
}

// "Keep Output Aspect Ratio" and the close-up of the device list refresh the preview's frame, as
// the crop edits do.
TEST_F(SettingsPanelTest, TheAspectSwitchAndTheDeviceListRefreshTheFrame) {
    RunMain([&](TMainForm* F) {
        DVDConvertTask Task;
        FillTask(Task);
        F->LoadTaskSettings(&Task);
        F->CurrentTask = &Task;
        F->cbDevice->Items()->Add("PAL");
        const std::pair<const char*, std::function<void()>> Cases[] = {
            {"aspect switch", [&] { F->chkFixAspectRatio->SetChecked(!F->chkFixAspectRatio->Checked()); }},
            {"device list",
             [&] {
                 F->cbDevice->DropDown();
                 F->cbDevice->CloseUp(true);
             }},
        };
        for (const auto& [Name, Act] : Cases) {
            SCOPED_TRACE(Name);
            Engine.Trace.clear();
            Act();
            // Exactly one: none would leave the preview showing the old shape, and two would mean
            // that the frame is asked for twice.
            EXPECT_EQ(std::count(Engine.Trace.begin(), Engine.Trace.end(), "RefreshFrame"), 1);
        }
    });
}

// The panel shows no task once a batch has ended and for a title that cannot be converted: the
// streams of the title shown before are gone and none of its controls can be used, so nothing picked
// there reaches the engine and no task.
class EmptiedPanelTest : public TitleTest {};

// Each case fills the panel from a title with streams, tags and a clip, empties it in its own way,
// and then goes through the same checks.
TEST_F(EmptiedPanelTest, ABatchsEndAndAnUnavailableTitleLeaveItEmptyAndDisabled) {
    FakeTitle Streams = Title(60);
    Streams.Audio = {FakeAudio{dacAC3, "English"}, FakeAudio{dacMPEG1, "French"}};
    Streams.Subtitles = {FakeSubtitle{}};
    const std::pair<const char*, std::function<void(TMainForm*)>> Cases[] = {
        {"a batch ended", [&](TMainForm* F) { RunBatch(F); }},
        {"an unavailable title clicked",
         [&](TMainForm* F) {
             // Rows: the group, the title shown, the unavailable one.
             const TRect Row = F->lvTitles->Items()->Item(2)->DisplayRect(drBounds);
             // A real click at half the row's height, 100 pixels in from its left edge, so the
             // selection takes the same path as a user's.
             const TPoint At =
                 F->lvTitles->ClientToScreen(TPoint{Row.Left + 100, (Row.Top + Row.Bottom) / 2});
             H.Display().Click(At.X, At.Y);
             H.Pump();
             // The clicked title does become the current task even though the panel shows nothing
             // of it. A failed ASSERT here leaves only this lambda; the checks after Act still
             // run.
             ASSERT_EQ(F->CurrentTask, F->TaskList[1]);
         }},
    };
    for (const auto& [Name, Act] : Cases) {
        SCOPED_TRACE(Name);
        RunMain([&](TMainForm* F, const auto& Load) {
            Load({Streams, Title(3)});
            F->RebuildTitleList();
            DVDConvertTask* Shown = F->CurrentTask;
            // The tags and the clip are added after the title was first shown, so the task has to
            // be loaded again below for the controls to have them.
            Shown->AudioTags = {"Song", "Singer", "Pop", "Record", "1999"};
            Shown->Clips.push_back(std::make_unique<SplitClip>(SplitClip{1.0, 2.0}));
            F->LoadTaskSettings(Shown);
            // These checks stop the case if the panel was not filled, since finding it empty
            // afterwards would then prove nothing.
            ASSERT_EQ(F->lbAudioStreams->Items()->Count(), 2);
            ASSERT_EQ(F->edtAudioTagArtist->Text(), "Singer");
            ASSERT_EQ(F->lvCustomSplitList->Items()->Count(), 1);
            // "None" and the one subtitle stream.
            ASSERT_EQ(F->cbSubtitleStreams->Items()->Count(), 2);
            Act(F);
            EXPECT_EQ(F->lbAudioStreams->Items()->Count(), 0);
            // Zero and not one: even the "None" entry is gone when no task is shown.
            EXPECT_EQ(F->cbSubtitleStreams->Items()->Count(), 0);
            // The metadata page and the clips hold nothing of the title shown before.
            EXPECT_EQ(F->lvCustomSplitList->Items()->Count(), 0);
            for (auto* Tag : std::initializer_list<TControl*>{F->edtAudioTagName, F->edtAudioTagArtist,
                                                              F->edtAudioTagAlbum, F->edtAudioTagGenre,
                                                              F->edtAudioTagYear})
                EXPECT_EQ(Tag->Text(), "") << Tag->Name();
            for (TControl* C : std::initializer_list<TControl*>{
                     F->lbAudioStreams, F->cbSubtitleStreams, F->tbVolume, F->edtVolume, F->edtCropLeft,
                     F->rbCustomSplit, F->edtByDurationValue, F->lvCustomSplitList, F->edtAudioTagName,
                     F->edtAudioTagGenre, F->tbPreview, F->btnPlay})
                EXPECT_FALSE(C->Enabled()) << C->Name();
            // A click where the first stream was listed.
            Engine.Trace.clear();
            // Eight pixels below the top of the list falls where its first row was.
            const TPoint First = F->lbAudioStreams->ClientToScreen(TPoint{F->lbAudioStreams->Width() / 2, 8});
            H.Display().Click(First.X, First.Y);
            H.Pump();
            // Compares only the start of each call, so a stream of any number counts. Other engine
            // calls are allowed.
            EXPECT_EQ(
                std::count_if(Engine.Trace.begin(), Engine.Trace.end(),
                              [](const std::string& Call) { return Call.rfind("SetAudioStream", 0) == 0; }),
                0);
            // Of the two cases only the ended batch leaves no current task, so the picture is
            // taken once.
            if (F->CurrentTask == nullptr) H.SavePng(F, "main-panel-after-batch.png");
        });
    }
}

} // namespace
