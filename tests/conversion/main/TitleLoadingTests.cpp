// Title loading with the scripted engine: the main movie, availability, angles, checks, default
// streams, names and tags, and the groups of successive openings.
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "platform/win/Keys.h"
#include "tests/conversion/main/TitleFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using TitleLoadingTest = TitleTest;

// The rows run one after another on the same form, and each row's expected names cover its own
// titles only, so a row passes only once the tasks of the row before are gone.
TEST_F(TitleLoadingTest, TheMainMovieAvailabilityAnglesAndChecks) {
    struct Case {
        const char* Name;
        std::vector<FakeTitle> Titles;
        // With OnlyMain, just the first angle of the main movie is checked, and the check does not
        // pass on: in the MPEG-2 row the 300-second Title 01 stays the main movie though not
        // available, and nothing is checked. HideUnavailable drops a title without renumbering the
        // rest, so 60, 4 and 90 seconds give Title 01 and Title 03.
        bool OnlyMain, HideUnavailable;
        // One entry per angle, in list order, with Checked running parallel: a title with three
        // angles followed by a plain one gives four entries, and only angle 01 carries the main
        // movie suffix.
        Strings Names;
        std::vector<bool> Checked;
    } const Cases[] = {
        {"a tie goes to the lower index; a 4-second title is not available",
         {Title(60), Title(120), Title(120), Title(4)},
         true,
         false,
         {"Title 01", "Title 02(Main Movie)", "Title 03", "Title 04 - Not Available"},
         {false, true, false, false}},
        {"unavailable titles hidden",
         {Title(60), Title(4), Title(90)},
         true,
         true,
         {"Title 01", "Title 03(Main Movie)"},
         {false, true}},
        {"MPEG-2 audio alone does not convert",
         {Title(300, dacMPEG2), Title(60, dacMPEG1)},
         true,
         false,
         {"Title 01(Main Movie) - Not Available", "Title 02"},
         {false, false}},
        {"angles of the main movie",
         {Title(100, dacAC3, 3), Title(50)},
         true,
         false,
         {"Title 01 Angle 01(Main Movie)", "Title 01 Angle 02", "Title 01 Angle 03", "Title 02"},
         {true, false, false, false}},
        {"every available title checked",
         {Title(100, dacAC3, 2), Title(50), Title(3)},
         false,
         false,
         {"Title 01 Angle 01(Main Movie)", "Title 01 Angle 02", "Title 02", "Title 03 - Not Available"},
         {true, true, true, false}},
    };
    RunMain([&](TMainForm* F, const auto& Load) {
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.Name);
            GetVantlorSettings()->OnlySelectMainMovie = C.OnlyMain;
            GetVantlorSettings()->DontShowNotAvailableTitles = C.HideUnavailable;
            Load(C.Titles);
            EXPECT_EQ(Names(F), C.Names);
            EXPECT_EQ(Checked(F), C.Checked);
            // The current task is the first in the list, not the main movie: in the first row that
            // is Title 01, while Title 02 is the one checked.
            EXPECT_EQ(F->CurrentTask, F->TaskList.front());
        }
    });
}

TEST_F(TitleLoadingTest, TasksTakeTheSourceTagsOutputAndDefaultStreams) {
    FakeTitle Movie = Title(100, dacAC3, 2);
    // The order matters, as the expected streams are positions in these lists. English audio
    // stands at 1 and 2, and 2 is expected.
    Movie.Audio = {{dacAC3, "French"}, {dacDTS, "English"}, {dacMPEG2, "English"}};
    Movie.Subtitles = {{"French"}, {"English"}};
    RunMain([&](TMainForm* F, const auto& Load) {
        struct Lang {
            const char* Audio;
            const char* Subtitle;
            // Audio counts from 0, and 0 is also the result when no language matches. Subtitles
            // count from 1 and keep 0 for no match: French, first in the list, gives 1 and English
            // gives 2.
            int AudioStream, SubtitleStream;
        } const Langs[] = {
            {"English", "English", 2, 2}, {"German", "german", 0, 0}, {"french", "French", 0, 1}};
        for (const Lang& L : Langs) {
            GetVantlorSettings()->DefaultAudioLang = L.Audio;
            GetVantlorSettings()->DefaultSubtitleLang = L.Subtitle;
            Load({Movie});
            // The second angle of the only title. Its expected streams change with each pass, so
            // it must come from the latest Load.
            DVDConvertTask* T = F->TaskList.at(1);
            EXPECT_EQ(T->AudioStream, L.AudioStream) << L.Audio;
            EXPECT_EQ(T->SubtitleStream, L.SubtitleStream) << L.Subtitle;
        }
        DVDConvertTask* T = F->TaskList.at(1);
        EXPECT_EQ(T->VolumeLabel, "SAMPLE_DVD");
        EXPECT_EQ(T->VideoTags.Title, "SAMPLE_DVD_Title 01 Angle 02");
        EXPECT_EQ(F->TaskList.at(0)->AudioTags.Name, "SAMPLE_DVD_Title 01 Angle 01"); // before the suffix
        EXPECT_EQ(T->SourceKind, tskDrive);
        EXPECT_EQ(T->SourcePath, "D:\\");
        // Both indices count from 0 while the names count from 1: title 0 with angle 1 is "Title
        // 01 Angle 02".
        EXPECT_EQ(T->TitleIndex, 0);
        EXPECT_EQ(T->AngleIndex, 1);
        // Half of the title's 100 seconds.
        EXPECT_DOUBLE_EQ(T->PreviewPosition, 50.0);
        EXPECT_EQ(T->OutputFormatName, "MP3");
        EXPECT_EQ(T->OutputFileExt, "mp3");
        // MP3 holds audio only, so the task has an audio scheme and no video profile.
        EXPECT_NE(T->AudioScheme, nullptr);
        EXPECT_EQ(T->VideoProfile, nullptr);
        EXPECT_EQ(T->Status, tsReady);
        for (bool Flag : T->ChapterFlags)
            ASSERT_TRUE(Flag);
    });
}

TEST_F(TitleLoadingTest, OpeningsAppendWithTheNextGroupOrClearTheList) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->ClearExistsTasks = false;
        Load({Title(60), Title(90)});
        Load({Title(30)});
        std::vector<int> Groups;
        for (DVDConvertTask* T : F->TaskList)
            Groups.push_back(T->GroupId);
        // Tasks of one opening share a group: the two titles of the first get 0, the single title
        // of the second gets 1.
        EXPECT_EQ(Groups, (std::vector<int>{0, 0, 1}));
        EXPECT_EQ(F->CurrentTask, F->TaskList.back());

        // No titles: nothing is added, no task is current, and the counter still moves on.
        Load({});
        EXPECT_EQ(F->TaskList.size(), 3u);
        EXPECT_EQ(F->CurrentTask, nullptr);
        // Three openings so far, the empty one included, which used up group 2.
        EXPECT_EQ(F->SourceCounter, 3);

        GetVantlorSettings()->ClearExistsTasks = true;
        Load({Title(45)});
        ASSERT_EQ(F->TaskList.size(), 1u);
        // Clearing the list does not restart the counter, so the fourth opening gets group 3.
        EXPECT_EQ(F->TaskList[0]->GroupId, 3);
    });
}

// Alt+D, the short cut of "&Open DVD", opens the source dialog.
TEST_F(TitleLoadingTest, AltDOpensTheSourceDialog) {
    // A drive the engine reads: the dialog opens without a refusal to tell.
    Engine.Sources["D:\\"] = {Title(60)};
    RunMain([&](TMainForm* F, const auto&) {
        // Without this flag the empty task list at the end would also pass if the dialog had never
        // opened.
        bool Shown = false;
        // Registered before the keys are sent, so that it is in place when the dialog appears.
        // Cancel closes the dialog without loading a title.
        H.WhenForm("DVDSourceForm", [&](TCustomForm* Source) {
            Shown = true;
            H.ClickCentre(dynamic_cast<TControl*>(Source->FindComponent("btnCancel")));
        });
        // Alt stays down until D has been pressed, so that the two arrive as one short cut.
        H.Display().KeyDown(win::VK_MENU);
        H.Display().KeyPress('D');
        H.Display().KeyUp(win::VK_MENU);
        H.Pump();
        EXPECT_TRUE(Shown);
        EXPECT_TRUE(F->TaskList.empty());
    });
}

} // namespace
