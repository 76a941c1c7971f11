// The preview through the real forms with the real engine on the sample DVD (352 x 288 PAL, 4:3, a
// moving test picture): the first title's frame with its status line, play and stop, the chapters and
// the jump, the run that leaves the preview alone, and play with sound on a silent output.
#include "app/VantlorSettings.h"
#include "app/start/FormPicture.h"
#include "conversion/Profilemanager.h"
#include "engine/codec/CodecLibrary.h"
#include "engine/dvd/AudioOutput.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/PreviewPlayer.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gdi/Bitmap32.h"
#include "platform/gui/Image32.h"
#include "platform/gui/ListViews.h"
#include "rz/controls/RzSplit.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/conversion/main/PreviewFixture.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/conversion/main/TitleClicks.h"
#include "tests/engine/dvd/PictureClock.h"
#include "tests/engine/dvd/ReadGate.h"
#include "tests/engine/dvd/WatchedSource.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using namespace testing_support;

namespace {

constexpr int FrameMs = 40; // 25 pictures a second

// The real engine with its sound going nowhere, for the length of a test.
class SilentEngine {
public:
    SilentEngine() : FEngine(static_cast<dvd::DvdEngineImpl*>(CreateDVDEngine())) {
        FEngine->SetAudioOutputs([] { return std::make_unique<dvd::SilentAudioOutput>(); });
    }
    ~SilentEngine() {
        FEngine->Stop();
        FEngine->SetAudioOutputs(nullptr);
    }
    dvd::DvdEngineImpl* operator->() { return FEngine; }

private:
    dvd::DvdEngineImpl* FEngine;
};

// How many of a grid of the picture's pixels are clearly red, green and blue.
struct Colours {
    int Red = 0, Green = 0, Blue = 0;
};
Colours Sample(TBitmap32* B) {
    Colours C;
    for (int Y = 4; Y < B->Height(); Y += 8)
        for (int X = 4; X < B->Width(); X += 8) {
            const std::uint32_t P = B->Pixel(X, Y);
            const int R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, Bl = P & 0xFF;
            C.Red += R > 150 && R > G + 80 && R > Bl + 80;
            C.Green += G > 150 && G > R + 80 && G > Bl + 80;
            C.Blue += Bl > 150 && Bl > R + 80 && Bl > G + 80;
        }
    return C;
}

// The main window with the sample DVD opened: its two titles listed.
TMainForm* MainWithSampleDvd(AppHarness& H) {
    auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
    if (!F) return nullptr;
    OpenSampleDvd(H, F);
    return F->TaskList.size() == 2 ? F : nullptr;
}

void Steps(AppHarness& H, int Ms) {
    for (int T = 0; T < Ms; T += FrameMs / 2)
        H.Advance(FrameMs / 2);
}

// Opening a DVD puts the preview in the middle of its first title: it is reached by a seek, not by
// decoding the title's first half. The title shows its own time (the number of each picture).
TEST(PreviewEndToEnd, OpeningADvdShowsTheMiddleOfItsTitleWithoutDecodingItsFirstHalf) {
    AppHarness H;
    SilentEngine Engine;
    H.WriteDrives({{'D', BinaryDir() + "/dvd/tests/seek"}}, {{'D', "VANTLOR_SEEK"}});
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F);
        ASSERT_EQ(F->TaskList.size(), 1u);
        const double Middle = F->TaskList[0]->TitleInfo.Duration * 0.5;
        const int MiddlePicture = testdvd::PictureAt(Middle);
        // A step that waited for the disc (a loaded machine's slow read) shows its picture through the
        // pump.
        EXPECT_TRUE(RunUntil([&] { return !Engine->PreviewPending() && !F->PreviewTimer->Enabled(); },
                             [&] { H.Advance(FrameMs / 2); }));
        const CodecFrame* Shown = F->PreviewFrameBuffer;
        ASSERT_NE(Shown, nullptr);
        EXPECT_EQ(testdvd::PictureNumber(Shown->Data, Shown->Width), MiddlePicture);
        ASSERT_NE(Engine->Preview(), nullptr);
        EXPECT_LT(Engine->Preview()->PicturesDecoded(), MiddlePicture / 4);
    });
}

// On the NTSC title that shows its own time (its information files count frames, 30 to a second),
// Jump to and Next Chapter show the picture of their moment, as far into the title as it goes.
TEST(PreviewEndToEnd, OnAnNtscTitleJumpAndChaptersShowThePictureOfTheirMoment) {
    constexpr double kNtscRate = 30000.0 / 1001.0;
    constexpr int kJumpSeconds = 100;
    AppHarness H;
    SilentEngine Engine;
    H.WriteDrives({{'D', BinaryDir() + "/dvd/tests/clockntsc"}}, {{'D', "VANTLOR_NTSC"}});
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F);
        ASSERT_EQ(F->TaskList.size(), 1u);
        const DVDTitleInfo& Info = F->TaskList[0]->TitleInfo;
        // A step that waited for the disc (a loaded machine's slow read) shows its picture through the
        // pump: it is waited for as the frame timer is.
        auto shown = [&] {
            EXPECT_TRUE(RunUntil([&] { return !F->PreviewTimer->Enabled() && !Engine->PreviewPending(); },
                                 [&] { H.Advance(FrameMs / 2); }));
            const CodecFrame* Frame = F->PreviewFrameBuffer;
            return Frame ? testdvd::PictureNumber(Frame->Data, Frame->Width) : -1;
        };
        JumpTo(H, F, kJumpSeconds);
        EXPECT_EQ(shown(), testdvd::PictureAt(kJumpSeconds, kNtscRate));
        // The chapter after the moment, where the title's chapters say it starts.
        double Next = 0;
        for (int C = 0; C < Info.ChapterCount && Next <= kJumpSeconds; ++C)
            Next += Info.ChapterLengths[C];
        H.ClickCentre(F->btnNextChapter);
        H.Advance(20);
        EXPECT_EQ(shown(), testdvd::PictureAt(Next + 0.001, kNtscRate));
    });
}

// The disc stops answering while the preview asks it for a picture, as a drive does while it retries
// a bad sector: the window goes on answering (Next Chapter moves the bar), the preview and the status
// bar show the busy cursor and the preview no "No preview" meanwhile, the picture comes once the read
// answers, and the pump stops with nothing more to come.
TEST(PreviewEndToEnd, TheWindowAnswersWhileThePreviewWaitsForTheDisc) {
    AppHarness H;
    SilentEngine Engine;
    auto Gate = std::make_shared<testdvd::ReadGate>();
    std::string Error;
    auto Disc = dvd::OpenDiscSource(BinaryDir() + "/dvd/sample/sample", Error);
    ASSERT_TRUE(Disc) << Error;
    testdvd::WatchedSource::Watch Watch;
    auto Reads = std::make_shared<std::atomic<int>>(0);
    Watch.BeforeRead = [Reads, Gate](const std::uint8_t*, int) {
        if (++*Reads == 1) Gate->Hang();
    };
    testdvd::WatchedSource Watched(*Disc, Watch);
    // Should the window wait for the read, the read is let go at the deadline: the test fails, and
    // does not hang.
    std::atomic<bool> Done{false};
    std::thread Guard([&] {
        if (!RunUntil([&] { return Done.load(); }, [] {})) Gate->Release();
    });
    H.Run([&] {
        TMainForm* F = MainWithSampleDvd(H);
        ASSERT_NE(F, nullptr);
        // The same disc from here on, through a drive whose next read in order hangs.
        ASSERT_TRUE(Engine->OpenSource(std::make_unique<testdvd::SourceRef>(Watched)));
        F->PreviewTask = nullptr;
        F->OpenTaskForPreview(F->CurrentTask, false);
        ASSERT_TRUE(Gate->WasEntered());
        EXPECT_FALSE(Gate->WasReleased()) << "the window waited for the read";
        EXPECT_EQ(F->PreviewFrameBuffer, nullptr);
        ASSERT_NE(F->PreviewPumpTimer, nullptr);
        EXPECT_TRUE(F->PreviewPumpTimer->Enabled());
        EXPECT_EQ(F->PreviewImage->Cursor(), crHourGlass);
        EXPECT_EQ(F->spSkinStatusBar1->Cursor(), crHourGlass);
        const TBitmap32* Waiting = F->PreviewImage->Bitmap();
        ASSERT_GT(Waiting->Width(), 0);
        EXPECT_EQ(Waiting->Pixel(Waiting->Width() / 2, Waiting->Height() / 2) & 0xFFFFFF, 0u)
            << "the picture that says there is no task";
        const int Before = F->tbPreview->Value();
        H.ClickCentre(F->btnNextChapter);
        H.Advance(100);
        EXPECT_GT(F->tbPreview->Value(), Before);
        EXPECT_FALSE(Gate->WasReleased()) << "the window waited for the read";
        Gate->Release();
        EXPECT_TRUE(RunUntil([&] { return F->PreviewFrameBuffer != nullptr && !Engine->PreviewPending(); },
                             [&] { H.Advance(20); }));
        H.Advance(100);
        EXPECT_FALSE(F->PreviewPumpTimer->Enabled());
        EXPECT_EQ(F->PreviewImage->Cursor(), crDefault);
        EXPECT_EQ(F->spSkinStatusBar1->Cursor(), crDefault);
    });
    Done = true;
    Guard.join();
    Engine->CloseSource();
}

TEST(PreviewEndToEnd, TheTitleShowsItsFramePlaysStopsAndMovesByChapterAndJump) {
    AppHarness H;
    SilentEngine Engine;
    H.Run([&] {
        TMainForm* F = MainWithSampleDvd(H);
        ASSERT_NE(F, nullptr);
        ASSERT_NE(F->CurrentTask, nullptr);
        ASSERT_EQ(F->PreviewTask, F->CurrentTask);
        // The picture is decoded off the window's thread: on a busy machine it may take longer than
        // any fixed step of the clock.
        ASSERT_TRUE(RunUntil(
            [&] {
                return F->PreviewFrameBuffer != nullptr && !Engine->PreviewPending() &&
                       !F->PreviewTimer->Enabled();
            },
            [&] { H.Advance(FrameMs / 2); }));

        // The middle of the first title, unsqueezed (a new task's default) to its 4:3 shape: the test
        // picture's colours, the source's size, standard and shape.
        ASSERT_TRUE(F->CurrentTask->ResumeDVDSize);
        TBitmap32* B = F->PreviewImage->Bitmap();
        ASSERT_EQ(B->Width(), 384);
        ASSERT_EQ(B->Height(), 288);
        const Colours C = Sample(B);
        EXPECT_GT(C.Red, 5);
        EXPECT_GT(C.Green, 5);
        EXPECT_GT(C.Blue, 5);
        const std::string Status = F->StatusPanel->Caption();
        EXPECT_EQ(Status.rfind("Source Size: 352x288 => 384x288(PAL-Low Resolution) Aspect Ratio = 4:3 "
                               ",Target Format: MP3 - ",
                               0),
                  0u)
            << Status;
        EXPECT_EQ(F->tbPreview->Value(), 75000);
        H.SavePng(F, "preview-frame.png");

        // The popup over the picture.
        const TPoint P = F->PreviewImage->ClientToScreen(TPoint{60, 60});
        H.Display().Click(P.X, P.Y, win::backend::MouseButton::Right);
        H.Advance(100);
        if (TspSkinMenu* Menu = ExistingSkinMenu(F->DSF); Menu && !Menu->LevelList.empty()) {
            SaveWindowPicture(Menu->LevelList[0]->Handle(), BinaryDir() + "/pngs/preview-popup.png");
            // The popup is a window of its own: the whole screen shows it over the picture.
            EXPECT_TRUE(H.Display().SaveScreenPng(BinaryDir() + "/pngs/preview-popup-open.png"));
        } else {
            ADD_FAILURE() << "no popup over the picture";
        }
        H.Display().KeyPress(win::VK_ESCAPE);
        H.Pump();

        // Play without sound through the prompt: the bar moves with the picture; Stop holds it.
        H.WhenForm("PreviewPromptForm", [&](TCustomForm* Prompt) {
            H.ClickCentre(dynamic_cast<TControl*>(Prompt->FindComponent("btnPlayOnlyVideo")));
        });
        H.ClickCentre(F->btnPlay);
        H.Pump();
        ASSERT_TRUE(Engine->IsPlaying());
        const double Started = Engine->GetPosition();
        Steps(H, 2000);
        EXPECT_GE(F->tbPreview->Value(), (Started + 2.0) * 1000 - 2 * FrameMs);
        EXPECT_NEAR(F->tbPreview->Value(), Engine->GetPosition() * 1000, 2 * FrameMs);
        H.ClickCentre(F->btnStopPlay);
        H.Pump();
        const int Held = F->tbPreview->Value();
        Steps(H, 1000);
        EXPECT_EQ(F->tbPreview->Value(), Held);

        // Chapters start every 30 seconds; from 77 s and more the next is 90 s and the previous one from
        // there 60 s.
        struct Step {
            TspSkinButton* Button;
            double Seconds;
        };
        for (const Step& S : {Step{F->btnNextChapter, 90.0}, Step{F->btnPreviousChapter, 60.0}}) {
            H.ClickCentre(S.Button);
            H.Advance(20);
            EXPECT_NEAR(Engine->GetPosition(), S.Seconds, FrameMs / 1000.0);
            EXPECT_NEAR(F->tbPreview->Value(), S.Seconds * 1000, FrameMs);
        }
        // Jump to 00:00:10.
        H.WhenForm("JumpToForm", [&](TCustomForm* J) {
            dynamic_cast<TspSkinSpinEdit*>(J->FindComponent("edtMin"))->SetValue(0);
            dynamic_cast<TspSkinSpinEdit*>(J->FindComponent("edtSec"))->SetValue(10);
            H.Pump();
            H.SavePng(J, "preview-jump-to-in-use.png");
            H.ClickCentre(dynamic_cast<TControl*>(J->FindComponent("btnJump")));
        });
        H.ClickCentre(F->btnJumpTo);
        H.Advance(20);
        EXPECT_DOUBLE_EQ(Engine->GetPosition(), 10.0);
        EXPECT_EQ(F->tbPreview->Value(), 10000);

        // Play with sound: the silent output takes it and the picture still moves.
        H.WhenForm("PreviewPromptForm", [&](TCustomForm* Prompt) {
            H.ClickCentre(dynamic_cast<TControl*>(Prompt->FindComponent("btnPlay")));
        });
        H.ClickCentre(F->btnPlay);
        H.Pump();
        ASSERT_TRUE(Engine->IsPlaying());
        Steps(H, 1000);
        EXPECT_GE(F->tbPreview->Value(), 11000 - 2 * FrameMs);
        EXPECT_NEAR(F->tbPreview->Value(), Engine->GetPosition() * 1000, 2 * FrameMs);
        H.ClickCentre(F->btnStopPlay);
        H.Pump();

        // The compact arrangement keeps the picture.
        const TRect Spot = F->RzSplitter->HotSpotRect();
        const TPoint S =
            F->RzSplitter->ClientToScreen(TPoint{(Spot.Left + Spot.Right) / 2, (Spot.Top + Spot.Bottom) / 2});
        H.Display().Click(S.X, S.Y);
        H.Advance(20);
        EXPECT_TRUE(F->RzSplitter->HotSpotClosed());
        H.SavePng(F, "preview-compact.png");
    });
}

} // namespace

namespace {

// On the cells DVD, whose second title lasts 6 seconds in two chapters of 3.
TEST(PreviewEndToEnd, ARunLeavesThePreviewAloneAndTheConvertedTitleShowsAgainAfterIt) {
    AppHarness H;
    InsertCellsDvd(H);
    SilentEngine Engine;
    TempFolder Out;
    ResetCodecCalls();
    H.Run([&] {
        TMainForm* F = MainWithSampleDvd(H);
        ASSERT_NE(F, nullptr);
        DVDConvertTask* Second = F->TaskList[1];
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T == Second;
        F->edtOutputFolder->SetText(Out.Path());
        GetVantlorSettings()->DefaultOutputFolder = Out.Path();
        ClickTitleRow(H, F, 2); // the group, then the two titles
        H.Advance(20);
        ASSERT_EQ(F->PreviewTask, Second);
        const int Drawn = Codec().Converted;
        ASSERT_GT(Drawn, 0);

        H.FollowRealTime([&] {
            H.ClickCentre(F->btnStartConvert);
            H.Pump();
        });
        EXPECT_EQ(TaskStatusText(Second->Status), std::string("Completed"));
        EXPECT_EQ(Codec().Converted, Drawn); // no preview picture while the title was converted
        EXPECT_EQ(F->PreviewTask, nullptr);
        H.Advance(2000); // the end of the batch

        // Selected again, the converted title is opened for preview anew and drawn.
        ClickTitleRow(H, F, 2);
        H.Advance(20);
        EXPECT_EQ(F->PreviewTask, Second);
        EXPECT_GT(Codec().Converted, Drawn);
        EXPECT_EQ(F->StatusPanel->Caption().rfind("Source Size: 352x288", 0), 0u)
            << F->StatusPanel->Caption();

        // Split by chapter, its chapter rows seek to their chapters: the second starts at 3 s.
        Second->SplitMode = tsmByChapter;
        F->RebuildTitleList();
        H.Pump();
        ASSERT_EQ(F->lvTitles->Items()->Count(), 5); // group, first title, second title and its 2 chapters
        const int Before = Codec().Converted;
        ClickTitleRow(H, F, 4);
        H.Advance(20);
        EXPECT_NEAR(Engine->GetPosition(), 3.0, FrameMs / 1000.0);
        EXPECT_EQ(F->tbPreview->Value(), 3000);
        EXPECT_GT(Codec().Converted, Before);
    });
}

} // namespace

namespace {

// A video task's run draws through the converting preview; the preview's own render stays out. The task
// is the cells DVD's title of 6 seconds.
TEST(PreviewEndToEnd, DuringAVideoRunOnlyTheConvertingPreviewDraws) {
    AppHarness H;
    InsertCellsDvd(H);
    // The output dialog opens on the video family with this MP4 profile, the last one chosen.
    H.Folder().Write("Vantlor.ini",
                     "[LastSettings]\nLastOutputFormat=3\nLastMP4Profile=MP4 - MPEG-4 Video\n");
    H.Folder().Write("LastVideoProfile.pf", "");
    SilentEngine Engine;
    TempFolder Out;
    H.Run([&] {
        TMainForm* F = MainWithSampleDvd(H);
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = *F->TaskList[1];
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T == &Task;
        ASSERT_TRUE(Task.IsVideoTask());
        F->chkPreviewMovie->SetChecked(true);
        F->edtOutputFolder->SetText(Out.Path());
        GetVantlorSettings()->DefaultOutputFolder = Out.Path();
        // The converting preview draws a second after its first frame; a fast machine converts the
        // title in less, so the test has it draw at the next turn of the engine's pump and looks at
        // every turn.
        F->ConvertingPreviewTimer->SetInterval(1);
        bool RenderRan = false, ConvertingDrew = false;
        TTimer Look(nullptr);
        Look.SetInterval(1);
        Look.SetOnTimer([&](TObject*) {
            RenderRan = RenderRan || F->PreviewScaler != nullptr;
            ConvertingDrew = ConvertingDrew || F->PreviewImage->ScaleMode() == smResize;
        });
        Look.SetEnabled(true);
        H.FollowRealTime([&] {
            H.ClickCentre(F->btnStartConvert);
            H.Pump();
        });
        Look.SetEnabled(false);
        EXPECT_EQ(TaskStatusText(Task.Status), std::string("Completed"));
        EXPECT_FALSE(RenderRan);
        EXPECT_TRUE(ConvertingDrew);
    });
}

} // namespace

// A drive that fails every read from its first block on (a dead drive, a disc that cannot be read at
// all), found when the preview first asks it for a picture: the window tells so in the status bar,
// in the run's words, after no more failed reads than a run would cost, and shows no picture.
TEST(PreviewEndToEnd, ADriveThatFailsEveryReadIsToldAfterAFewReads) {
    // The read that failed, and the few blocks far from it asked of the medium: as a run.
    constexpr int kMostFailedReads = 4;
    AppHarness H;
    SilentEngine Engine;
    InsertCellsDvd(H);
    std::atomic<int> Failed{0};
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        dvd::WatchDiscReads([&](std::int64_t, int) {
            ++Failed;
            return 0;
        });
        const auto Told = [&](const char* Step) {
            SCOPED_TRACE(Step);
            EXPECT_TRUE(RunUntil([&] { return !Engine->PreviewPending() && !F->PreviewTimer->Enabled(); },
                                 [&] { H.Advance(20); }));
            H.Advance(100);
            EXPECT_GT(Failed.load(), 0);
            EXPECT_LE(Failed.load(), kMostFailedReads);
            EXPECT_EQ(F->StatusPanel->Caption(), "The disc stopped answering: Input/output error");
            EXPECT_EQ(F->PreviewFrameBuffer, nullptr);
            EXPECT_EQ(F->PreviewImage->Cursor(), crDefault);
        };
        OpenSampleDvd(H, F);
        ASSERT_EQ(F->TaskList.size(), 2u);
        Told("the disc opened");
        H.SavePng(F, "preview-drive-failing.png");
        // The other title, its disc opened again: told again, after as few reads.
        F->SetStatusText("");
        Failed = 0;
        ClickTitleRow(H, F, TitleRow(F, F->TaskList[1]), 120);
        EXPECT_EQ(F->CurrentTask, F->TaskList[1]);
        Told("another title chosen");
        dvd::WatchDiscReads({});
    });
    Engine->CloseSource();
}

// What the case below hands the program it starts afresh: the folder the drive is served in, and
// whether the drive fails from the start.
constexpr const char* kFailingMountVariable = "VANTLOR_FAILING_MOUNT";
constexpr const char* kFailingFromStartVariable = "VANTLOR_FAILING_FROM_START";

// The program of the case below, started afresh by it in a mount namespace of its own: the window shows
// the drive a daemon serves in the folder it is handed, whose title files fail every read.
TEST(PreviewEndToEnd, DISABLED_PreviewsADriveThatFails) {
    const char* Folder = std::getenv(kFailingMountVariable);
    const char* Start = std::getenv(kFailingFromStartVariable);
    ASSERT_TRUE(Folder && Start) << "run by the case below alone";
    const std::string Mount = Folder;
    const bool FromTheStart = std::string(Start) == "1";
    const std::string Dvd = BinaryDir() + "/dvd/tests/multi";
    TServedFolder Drive(Dvd, Mount);
    ASSERT_EQ(Drive.Why(), "");
    AppHarness H;
    SilentEngine Engine;
    H.WriteDrives({{'D', Mount}}, {{'D', "VANTLOR_TEST"}});
    std::atomic<int> Failed{0}, OnTheWindow{0};
    std::atomic<pid_t> Window{0};
    std::atomic<bool> Failing{FromTheStart};
    Drive.AnswerReads([&](const TServedFolder::TRead& R) {
        if (!Failing || R.Path.find(".VOB") == std::string::npos) return 0;
        ++Failed;
        if (R.Thread == Window) ++OnTheWindow;
        return EIO;
    });
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        Window = static_cast<pid_t>(::gettid());
        const auto Settled = [&] {
            EXPECT_TRUE(RunUntil([&] { return !Engine->PreviewPending() && !F->PreviewTimer->Enabled(); },
                                 [&] { H.Advance(20); }));
            H.Advance(100);
        };
        const auto Told = [&] {
            Settled();
            EXPECT_EQ(F->StatusPanel->Caption(), "The disc stopped answering: Input/output error");
            EXPECT_EQ(F->PreviewFrameBuffer, nullptr);
        };
        OpenSampleDvd(H, F);
        ASSERT_EQ(F->TaskList.size(), 5u);
        if (FromTheStart) {
            Told();
        } else {
            Settled();
            ASSERT_NE(F->PreviewFrameBuffer, nullptr) << "the first title shows";
            Failing = true;
        }
        // Three more selections, each of the other title the preview can show (the disc's titles
        // of five seconds and more), then the preview's play.
        std::vector<DVDConvertTask*> Shown;
        for (DVDConvertTask* T : F->TaskList)
            if (T->Available) Shown.push_back(T);
        ASSERT_EQ(Shown.size(), 2u);
        for (int Selected = 1; Selected <= 3; ++Selected) {
            DVDConvertTask* Task = Shown[std::size_t(Selected % 2)];
            SCOPED_TRACE("selection " + std::to_string(Selected) + ", title " +
                         std::to_string(Task->TitleIndex + 1));
            Failed = OnTheWindow = 0;
            F->SetStatusText("");
            ClickTitleRow(H, F, TitleRow(F, Task), 120);
            EXPECT_EQ(F->CurrentTask, Task);
            Told();
            EXPECT_LE(Failed.load(), 1);
            EXPECT_EQ(OnTheWindow.load(), 0);
        }
        SCOPED_TRACE("play");
        Failed = OnTheWindow = 0;
        H.WhenForm("PreviewPromptForm", [&](TCustomForm* Prompt) {
            H.ClickCentre(dynamic_cast<TControl*>(Prompt->FindComponent("btnPlayOnlyVideo")));
        });
        H.ClickCentre(F->btnPlay);
        H.Pump();
        Told();
        EXPECT_FALSE(Engine->IsPlaying());
        EXPECT_LE(Failed.load(), 1);
        EXPECT_EQ(OnTheWindow.load(), 0);
    });
    Engine->CloseSource();
}

// A drive whose title files fail every read (a disc that cannot be read; its information files still
// read, as from the drive's cache), served through a daemon of the test's own that counts the reads and
// the thread that made each: failing from the start, or starting to fail once the preview showed the
// first title. Once the preview told the drive failing (or, for one that starts failing, from the first
// title selected after that on), each further title selected and the preview's play cost at most one
// failed read before the cause shows, and none on the window's thread: however long the drive takes
// over a failed read, every click is answered. The window runs in a process of its own (the test program
// started afresh, whose threads are all its own), whose mounts no other process sees.
TEST(PreviewEndToEnd, ADriveToldFailingCostsAtMostOneReadPerTitleAndNoneOnTheWindowsThread) {
    TempFolder Temp;
    const std::string Mount = Temp / "mount";
    std::filesystem::create_directories(Mount);
    const std::string Dvd = BinaryDir() + "/dvd/tests/multi"; // titles 1 and 3 shown, of two title sets
    if (const std::string Why = WhyNotInChild([&] {
            const std::string Private = MakeMountsPrivate();
            return Private.empty() ? TServedFolder(Dvd, Mount).Why() : Private;
        });
        !Why.empty())
        GTEST_SKIP() << Why;
    for (const bool FromTheStart : {true, false}) {
        SCOPED_TRACE(FromTheStart ? "failing from the start" : "starting to fail after the first picture");
        ExpectTestAgain("PreviewEndToEnd.DISABLED_PreviewsADriveThatFails",
                        {std::string(kFailingMountVariable) + "=" + Mount,
                         std::string(kFailingFromStartVariable) + "=" + (FromTheStart ? "1" : "0")},
                        {}, MakeMountsPrivate);
    }
}
