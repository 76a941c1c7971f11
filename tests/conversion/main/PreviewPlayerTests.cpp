// The preview's player controls: opening a task in the engine, the faults of that opening mended
// (a source that does not open again, tasks that go, the run's callbacks), the chapters, the jump,
// the actions' shortcuts, the popup and the picture's mouse handlers.
#include "app/VantlorSettings.h"
#include "conversion/source/SelectDVDSourceFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gdi/Surface.h"
#include "platform/gui/Image32.h"
#include "platform/gui/Menus.h"
#include "platform/win/Keys.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinPageControl.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/conversion/main/PreviewFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

using Trace = std::vector<std::string>;

// The engine's calls that set a task up for preview, after the source is open.
Trace SetUpCalls(const std::string& Volume) {
    // Traces are compared whole, so the order counts as much as the values. Title, audio stream,
    // gain and offset repeat what FillPlayerTask stores; the angle and subtitle values are ones it
    // leaves untouched. The volume is passed as text with six decimals.
    return {"SetCallbacks",         "SetTitle 1",          "SetAngle 0",
            "SetAudioStream 1",     "SetSubtitleStream 0", "SetLuminanceGain 90",
            "SetLuminanceOffset 5", "SetSubtitleOffset 0", "SetVolume " + Volume};
}

// The first list is taken by value and extended, so temporary lists can be joined inside a table
// row.
Trace Joined(Trace A, const Trace& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// The frame at the position reached, asked for once the engine is set up.
Trace Refreshed(Trace T) {
    // The refresh goes last, after any Seek, because a frame asked for earlier would belong to the
    // old position.
    T.push_back("RefreshFrame");
    return T;
}

// TitleIndex counts from 0, so index 1 is the second title, and the sources that are opened with
// this task list two of them.
void FillPlayerTask(DVDConvertTask& T, std::uint8_t Kind, const std::string& Path, double Position) {
    T.SourceKind = Kind;
    T.SourcePath = Path;
    T.TitleIndex = 1;
    T.AudioStream = 1;
    T.LuminanceGain = 90;
    T.LuminanceOffset = 5;
    // The same loudness has three scales here: 4.5 in the task, 45 on the slider and 1.5 in the
    // engine's call.
    T.Volume = 4.5; // 150 %
    T.PreviewPosition = Position;
}

using PreviewPlayerTest = PreviewWindowTest;

// Each row compares the engine's full trace for one opening, then opens the same task a second
// time to show that the engine is left alone. Start is enabled beforehand and must still be
// enabled afterwards.
TEST_F(PreviewPlayerTest, OpeningATaskSetsTheEngineUpForIt) {
    Engine.Sources["D:\\"] = {FakeTitle{}, FakeTitle{}};
    Engine.Sources["/dvd/VIDEO_TS/VIDEO_TS.IFO"] = {FakeTitle{}, FakeTitle{}};
    // A VOB set is registered under its first file, although the task's path lists two files
    // separated by a semicolon.
    Engine.Sources["/v/a.vob"] = {FakeTitle{}, FakeTitle{}};
    // Reopen is the second argument of OpenTaskForPreview; when it is false the source counts as
    // open and the expected trace has no opening call.
    struct Case {
        const char* Name;
        std::uint8_t Kind;
        std::string Path;
        bool Reopen, Playing;
        double Position;
        Trace Expected;
    };
    const Case Cases[] = {
        {"drive, reopened", tskDrive, "D:\\", true, false, 0.0,
         Refreshed(Joined({"OpenDVDFolder D:\\"}, SetUpCalls("1.500000")))},
        {"IFO file while playing, with a position", tskIfoFile, "/dvd/VIDEO_TS/VIDEO_TS.IFO", true, true,
         12.5,
         Refreshed(Joined(Joined({"Stop", "OpenIFOFile /dvd/VIDEO_TS/VIDEO_TS.IFO"}, SetUpCalls("1.500000")),
                          {"Seek 12.500000"}))},
        {"VOB set", tskVobFiles, "/v/a.vob;/v/b.vob", true, false, 0.0,
         Refreshed(Joined({"OpenVOBFiles 2", "VOB set /v/a.vob"}, SetUpCalls("1.500000")))},
        {"already open", tskDrive, "D:\\", false, false, 0.0, Refreshed(SetUpCalls("1.500000"))},
    };
    RunMain([&](TMainForm* F) {
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.Name);
            DVDConvertTask T;
            FillPlayerTask(T, C.Kind, C.Path, C.Position);
            // Playing starts before the trace is cleared, so the Play call is not recorded but the
            // Stop it forces is.
            if (C.Playing) Engine.Play(false);
            Engine.Trace.clear();
            F->btnStartConvert->SetEnabled(true);
            F->OpenTaskForPreview(&T, C.Reopen);
            EXPECT_EQ(Engine.Trace, C.Expected);
            EXPECT_EQ(F->PreviewTask, &T);
            EXPECT_TRUE(F->btnStartConvert->Enabled());
            // Opening it again only lets the last frame go.
            Engine.Picture = {176, 144, 4.0 / 3.0, 5, {}};
            Engine.DeliverPicture();
            // Without a frame held at this point, the null check after the second opening would
            // prove nothing.
            ASSERT_NE(F->PreviewFrameBuffer, nullptr);
            Engine.Trace.clear();
            // The task is already the previewed one, so the engine gets no call even in the rows
            // whose Reopen is true.
            F->OpenTaskForPreview(&T, C.Reopen);
            EXPECT_TRUE(Engine.Trace.empty());
            EXPECT_EQ(F->PreviewFrameBuffer, nullptr);
            Engine.Picture = {};
            // T ends with this pass and the next one may lie at the same address. If the form kept
            // the pointer, the new task would pass for one already open and the engine would not
            // be set up.
            F->PreviewTask = nullptr;
        }
        // No task, or one whose title is not available: the last frame goes and nothing else happens.
        DVDConvertTask Unavailable;
        // The position is not 0, so an opening that went ahead would show a Seek in the trace as
        // well as the set-up calls.
        FillPlayerTask(Unavailable, tskDrive, "D:\\", 12.5);
        Unavailable.Available = false;
        // The cast gives both list elements one type, without which the loop could not deduce the
        // list.
        for (DVDConvertTask* Task : {static_cast<DVDConvertTask*>(nullptr), &Unavailable}) {
            Engine.Picture = {176, 144, 4.0 / 3.0, 5, {}};
            Engine.DeliverPicture();
            ASSERT_NE(F->PreviewFrameBuffer, nullptr);
            Engine.Trace.clear();
            F->OpenTaskForPreview(Task, true);
            EXPECT_TRUE(Engine.Trace.empty());
            EXPECT_EQ(F->PreviewFrameBuffer, nullptr);
            // The pointer was cleared at the end of the loop above, so null here means that
            // neither call stored its task.
            EXPECT_EQ(F->PreviewTask, nullptr);
        }
        Engine.Picture = {};
        // The volume the slider sends for the same 150 %.
        DVDConvertTask T;
        FillPlayerTask(T, tskDrive, "D:\\", 0.0);
        F->CurrentTask = &T;
        F->LoadTaskSettings(&T);
        Engine.Trace.clear();
        // The loaded task's volume may already have put the slider at 45; going to 0 first makes
        // the next line a real change that reaches the engine.
        F->tbVolume->SetValue(0);
        F->tbVolume->SetValue(45);
        EXPECT_EQ(Engine.Trace.back(), "SetVolume 1.500000");
        F->CurrentTask = nullptr;
    });
}

// A failed opening must stop before the engine is set up for the new task, keep the old one as the
// previewed task, show the no-preview picture and give input back to the window.
TEST_F(PreviewPlayerTest, ASourceThatDoesNotOpenAgainLeavesThePreviewAsItWas) {
    Engine.Sources["D:\\"] = {FakeTitle{}, FakeTitle{}};
    RunMain([&](TMainForm* F) {
        DVDConvertTask Old;
        FillPlayerTask(Old, tskDrive, "D:\\", 0.0);
        F->OpenTaskForPreview(&Old, true);
        ASSERT_EQ(F->PreviewTask, &Old);
        struct Case {
            const char* Name;
            std::uint8_t Kind;
            const char* Path;
        };
        // None of these paths is registered in Engine.Sources, so each kind of source takes its
        // own failing way through the opening.
        for (const Case& C : {Case{"VOB set", tskVobFiles, "/gone/a.vob"}, Case{"drive", tskDrive, "E:\\"},
                              Case{"IFO file", tskIfoFile, "/gone/VIDEO_TS.IFO"}}) {
            SCOPED_TRACE(C.Name);
            DVDConvertTask New;
            FillPlayerTask(New, C.Kind, C.Path, 0.0);
            // Starts as true, so the later check for false also proves that the hook ran during
            // the scan.
            bool EnabledDuringScan = true;
            Engine.DuringScan = [&] { EnabledDuringScan = F->Enabled(); };
            Engine.Trace.clear();
            F->CurrentTask = &New;
            F->OpenTaskForPreview(&New, true);
            EXPECT_EQ(F->PreviewTask, &Old);
            // SetCallbacks is the first of the set-up calls, so its absence shows that the set-up
            // was not begun.
            EXPECT_TRUE(std::find(Engine.Trace.begin(), Engine.Trace.end(), "SetCallbacks") ==
                        Engine.Trace.end());
            EXPECT_EQ(F->PreviewImage->ScaleMode(), smStretch); // the no-preview picture
            EXPECT_TRUE(F->Enabled());
            if (C.Kind == tskVobFiles) EXPECT_FALSE(EnabledDuringScan); // no input while the engine scans
            // New ends with this pass, so the form must let go of it before the next one.
            F->CurrentTask = nullptr;
        }
        // The hook refers to a variable of a pass that is over, so it is taken out before anything
        // can scan again.
        Engine.DuringScan = nullptr;
    });
}

// Opens drive D: with two titles and loads them, keeping or clearing the tasks listed before.
void LoadDriveD(TMainForm* F, FakeDVDEngine& Engine, bool ClearExisting) {
    // This is the application's shared setting, so it is written on each call instead of relying
    // on what an earlier load left there.
    GetVantlorSettings()->ClearExistsTasks = ClearExisting;
    Engine.Sources["D:\\"] = {FakeTitle{}, FakeTitle{}};
    std::unique_ptr<TDVDSourceForm> Source(new TDVDSourceForm(F, &Engine, nullptr));
    // A failed ASSERT leaves this helper but not the test that called it, which is why callers
    // check the loaded list themselves.
    ASSERT_TRUE(Source->SourceValid);
    Source->SourceOutputSettings = new TOutputSettingsForm(Source.get());
    F->LoadTitles(Source.get());
    // Loading fills the task list; the rows that the removal case selects exist once the title
    // list is rebuilt from it.
    F->RebuildTitleList();
}

TEST_F(PreviewPlayerTest, TasksThatGoAndTheRunsCallbacksAreForgottenByThePreview) {
    // Each way the previewed task goes, or the engine stops being set up for it. A task made later at
    // the freed address must be opened afresh, so the preview may not keep the old pointer.
    struct Case {
        // TaskStays tells whether the pointer may still be used after Do: the run's callbacks
        // leave the task in the list, the other ways take it out.
        const char* Way;
        std::function<void(TMainForm*)> Do;
        bool TaskStays;
    };
    const Case Cases[] = {
        {"the run installs its callbacks",
         [](TMainForm* F) { ASSERT_TRUE(F->PrepareEngine(F->TaskList[0])); }, true},
        {"Remove",
         [](TMainForm* F) {
             // Remove acts on the selected rows, so any earlier selection is dropped to make the
             // first task's row the one that goes.
             F->lvTitles->ClearSelection();
             F->lvTitles->Items()->Item(1)->SetSelected(true); // the first task's row, under its opening
             F->mnuRemoveClick(nullptr);
         },
         false},
        {"Clear", [](TMainForm* F) { F->mnuClearClick(nullptr); }, false},
        {"a loading that clears the list", [this](TMainForm* F) { LoadDriveD(F, Engine, true); }, false},
    };
    RunMain([&](TMainForm* F) {
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.Way);
            // Starts each pass from an empty list. LoadDriveD keeps listed tasks when told false,
            // so TaskList[0] could otherwise be a task from the pass before.
            F->mnuClearClick(nullptr);
            LoadDriveD(F, Engine, false);
            DVDConvertTask* T = F->TaskList[0];
            // Ties row 1 to the first task, which the removal case relies on when it selects that
            // row by number.
            ASSERT_EQ(F->lvTitles->Items()->Item(1)->Caption(), T->Name);
            F->OpenTaskForPreview(T, true);
            ASSERT_EQ(F->PreviewTask, T);
            C.Do(F);
            EXPECT_EQ(F->PreviewTask, nullptr);
            // The task behind T has left the list in these cases, so T must not be opened again.
            if (!C.TaskStays) continue;
            // The task that stayed is set up for preview again when it is opened once more.
            Engine.Trace.clear();
            F->OpenTaskForPreview(T, true);
            EXPECT_EQ(F->PreviewTask, T);
            // The run replaced the preview's callbacks, so opening the task again has to install
            // them anew even though its address is the same.
            EXPECT_NE(std::find(Engine.Trace.begin(), Engine.Trace.end(), "SetCallbacks"),
                      Engine.Trace.end());
        }
    });
}

// Alt, Ctrl or nothing held over one key.
void Press(AppHarness& H, unsigned Modifier, unsigned Key) {
    // The modifier is pressed before the key and let go after it, and 0 stands for none. The pump
    // then lets the window handle the queued keys before the caller looks at the result.
    if (Modifier) H.Display().KeyDown(Modifier);
    H.Display().KeyPress(Key);
    if (Modifier) H.Display().KeyUp(Modifier);
    H.Pump();
}

// The chapters start at 0, 10 and 30 seconds while the bar counts milliseconds, so chapter 2 puts
// the bar at 30000. At 45000 the position is in the last chapter, and N stays there.
TEST_F(PreviewPlayerTest, ChaptersThroughTheirShortcuts) {
    FakeTitle Title;
    Title.Duration = 60.0;
    Title.Chapters = {10.0, 20.0, 30.0};
    Engine.Sources["D:\\"] = {Title};
    struct Case {
        int At;       // position bar, ms
        unsigned Key; // 'P' previous, 'N' next
        int Chapter;
        int Bar;
    };
    const Case Cases[] = {
        {5000, 'P', 0, 0},      {5000, 'N', 1, 10000},  {45000, 'N', 2, 30000},
        {45000, 'P', 1, 10000}, {60000, 'P', 2, 30000}, {60000, 'N', 2, 30000}, // at the end: the last
    };
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        FillPlayerTask(T, tskDrive, "D:\\", 0.0);
        // The source has a single title here, so the index that FillPlayerTask chose is replaced.
        T.TitleIndex = 0;
        Engine.OpenDVDFolder("D:\\");
        // Copies the lengths of the chapters into the task before it is shown; the source has to
        // be open for the engine to supply them.
        Engine.GetTitleInfo(0, &T.TitleInfo);
        ShowTask(F, T);
        F->LoadTaskSettings(&T);
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::to_string(C.At) + " " + char(C.Key));
            F->tbPreview->SetValue(C.At);
            // Moving the bar may itself reach the engine, so the trace is cleared between that and
            // the key.
            Engine.Trace.clear();
            Press(H, win::VK_MENU, C.Key);
            ASSERT_FALSE(Engine.Trace.empty());
            // Looks at the first call alone, because a chapter step is followed by a request for
            // the frame.
            EXPECT_EQ(Engine.Trace.front(), "SeekToChapter " + std::to_string(C.Chapter));
            EXPECT_EQ(F->tbPreview->Value(), C.Bar);
        }
    });
}

TEST_F(PreviewPlayerTest, AJumpSeeksWithinTheTitleAndItsDialogGoes) {
    struct Case {
        int Hours, Minutes, Seconds;
        const char* Seek;
        int Bar;
    };
    // 0:01:30 is 90 seconds in a title of 60.5, so the seek goes to 59.5, the limit that
    // JumpTarget sets.
    const Case Cases[] = {
        {0, 0, 10, "Seek 10.000000", 10000},
        {0, 1, 30, "Seek 59.500000", 59500}, // past the end: one second before it
    };
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        FillPlayerTask(T, tskDrive, "D:\\", 0.0);
        T.TitleInfo.Duration = 60.5;
        ShowTask(F, T);
        F->LoadTaskSettings(&T);
        F->tbPreview->SetValue(3723000 % 60000 + 2000); // 5.0 s: the dialog starts at 0:00:05
        for (const Case& C : Cases) {
            // If the dialog did not appear, these would add up to -3661 and could not match the
            // bar's position.
            int Shown[3] = {-1, -1, -1};
            // Registered before the key is pressed, because the dialog has to be filled in and
            // closed while Press is still running.
            H.WhenForm("JumpToForm", [&](TCustomForm* J) {
                const char* Names[3] = {"edtHour", "edtMin", "edtSec"};
                const int Values[3] = {C.Hours, C.Minutes, C.Seconds};
                for (int I = 0; I < 3; ++I) {
                    auto* E = dynamic_cast<TspSkinSpinEdit*>(J->FindComponent(Names[I]));
                    // The starting value is read before the new one is written, since it is what
                    // the bar is compared with later.
                    Shown[I] = int(E->Value());
                    E->SetValue(Values[I]);
                }
                H.SavePng(J, "preview-jump-to.png");
                H.ClickCentre(dynamic_cast<TControl*>(J->FindComponent("btnJump")));
            });
            // The first row starts from 5 seconds and the second from 10, where the first jump
            // left the bar.
            const int Before = F->tbPreview->Value() / 1000;
            Engine.Trace.clear();
            Press(H, win::VK_MENU, 'J');
            EXPECT_EQ(Shown[0] * 3600 + Shown[1] * 60 + Shown[2], Before);
            EXPECT_EQ(Engine.Trace, (Trace{C.Seek, "RefreshFrame"}));
            EXPECT_EQ(F->tbPreview->Value(), C.Bar);
            EXPECT_EQ(H.FindForm("JumpToForm"), nullptr); // freed after each showing
        }
    });
}

// The preview moves once per action: at the press for a click beside the thumb, at the release for
// a drag, and not at all for a right click. Each row starts from the middle of the bar, so a move
// either way can be seen.
TEST_F(PreviewPlayerTest, ThePositionBarMovesThePreviewWhereClickedAndWhereItsThumbIsLetGo) {
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        FillPlayerTask(T, tskDrive, "D:\\", 0.0);
        T.TitleInfo.Duration = 60.0;
        ShowTask(F, T);
        F->LoadTaskSettings(&T);
        TspSkinTrackBar* Bar = F->tbPreview;
        ASSERT_EQ(Bar->MaxValue(), 60000);
        const int Middle = Bar->Height() / 2;
        auto Screen = [&](int X) { return Bar->ClientToScreen(TPoint{X, Middle}); };
        auto ThumbCentre = [&] {
            // Worked out on each call, since the thumb's place follows the bar's value.
            const TRect R = Bar->CalcButtonRect(Bar->WorkTrack());
            return (R.Left + R.Right) / 2;
        };
        auto Seeks = [&] {
            // The space in the prefix keeps SeekToChapter calls out of the list.
            Trace Found;
            for (const std::string& Call : Engine.Trace)
                if (Call.rfind("Seek ", 0) == 0) Found.push_back(Call);
            return Found;
        };
        auto& D = H.Display();
        struct Case {
            const char* Name;
            std::function<void()> Act;
            int Moved; // -1 towards the start, 1 towards the end, 0 not at all
        };
        const Case Cases[] = {
            {"a click beside the thumb",
             [&] {
                 // An eighth of the width lies well left of the thumb, which stands at 30000 of
                 // 60000, so the value must fall.
                 const TPoint P = Screen(Bar->Width() / 8);
                 D.Click(P.X, P.Y);
             },
             -1},
            {"the thumb dragged and let go",
             [&] {
                 const TPoint From = Screen(ThumbCentre());
                 D.MouseMove(From.X, From.Y);
                 D.MouseDown();
                 D.MouseMove(From.X + 40, From.Y);
                 // Lets the drag be handled while the button is still down; otherwise the two
                 // checks below would run before the bar had followed the mouse.
                 H.Pump();
                 EXPECT_TRUE(F->PreviewBarHeld);
                 EXPECT_EQ(Seeks(), Trace{}) << "no move while the thumb is held";
                 D.MouseUp();
             },
             1},
            {"a right click",
             [&] {
                 // Same spot as the first case, so the button is the one difference between a move
                 // and none.
                 const TPoint P = Screen(Bar->Width() / 8);
                 D.Click(P.X, P.Y, win::backend::MouseButton::Right);
             },
             0},
        };
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.Name);
            Bar->SetValue(30000);
            // Cleared after the bar is reset, so that nothing the reset causes is counted as the
            // action's seek.
            Engine.Trace.clear();
            C.Act();
            H.Pump();
            EXPECT_FALSE(F->PreviewBarHeld);
            const int Value = Bar->Value();
            EXPECT_EQ(Value < 30000 ? -1 : Value > 30000 ? 1 : 0, C.Moved) << Value;
            // The seek is compared with the value the bar ended on, turned from milliseconds into
            // seconds, so the test does not depend on the skin's pixel sizes. A value of 15000
            // would need Seek 15.000000.
            EXPECT_EQ(Seeks(), C.Moved ? Trace{"Seek " + std::to_string(Value * 0.001)} : Trace{});
            if (C.Moved) EXPECT_EQ(Engine.Trace.back(), "RefreshFrame");
        }
    });
}

// The hidden actions would request a frame, turn a check box, switch the movie or go to the crop
// page, so each of these is compared with its state before the keys.
TEST_F(PreviewPlayerTest, TheHiddenActionsShortcutsReachNothing) {
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        FillPlayerTask(T, tskDrive, "D:\\", 0.0);
        ShowTask(F, T);
        F->LoadTaskSettings(&T);
        TTabSheet* Page = F->pcSettings->ActivePage();
        // Pairs of modifier and key, where 0 means that no modifier is held.
        const std::pair<unsigned, unsigned> Keys[] = {{0, win::VK_F5},        {0, win::VK_F6},
                                                      {win::VK_MENU, 'S'},    {win::VK_MENU, 'O'},
                                                      {win::VK_CONTROL, 'D'}, {win::VK_CONTROL, 'K'}};
        // Alt+S and Alt+O pass on to the hot keys of Start (which asks for a source first) and Open DVD,
        // whose dialog finds the drive readable.
        Engine.Sources["D:\\"] = {FakeTitle{}};
        H.AnswerMessageBox("Vantlor", "OK");
        // Both answers are set up before any key goes out, because the windows that open would
        // otherwise wait for a user.
        H.WhenForm("DVDSourceForm", [&](TCustomForm* Source) {
            H.ClickCentre(dynamic_cast<TControl*>(Source->FindComponent("btnCancel")));
        });
        Engine.Trace.clear();
        for (auto [Modifier, Key] : Keys)
            Press(H, Modifier, Key);
        EXPECT_TRUE(std::find(Engine.Trace.begin(), Engine.Trace.end(), "RefreshFrame") ==
                    Engine.Trace.end());
        EXPECT_FALSE(F->AutoCropRequested);
        // The boxes are compared with the task they were loaded from, so the check holds whatever
        // the task's defaults are.
        EXPECT_FALSE(F->chkResumeDVDSize->Checked() != T.ResumeDVDSize);
        EXPECT_FALSE(F->chkFixAspectRatio->Checked() != T.FixAspectRatio);
        EXPECT_TRUE(F->rbSourceMovie->Checked());
        EXPECT_EQ(F->pcSettings->ActivePage(), Page);
    });
}

TEST_F(PreviewPlayerTest, ThePopupMirrorsTheSwitchesAndRunsTheActions) {
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        FillPlayerTask(T, tskDrive, "D:\\", 0.0);
        ShowTask(F, T);
        F->LoadTaskSettings(&T);
        struct Case {
            bool Source, Unsqueeze, Keep;
        };
        // The two rows are opposites in each field, so an item that never changes its mark fails
        // one of them.
        for (const Case& C : {Case{true, false, true}, Case{false, true, false}}) {
            (C.Source ? F->rbSourceMovie : F->rbOutputMovie)->SetChecked(true);
            F->chkResumeDVDSize->SetChecked(C.Unsqueeze);
            F->chkFixAspectRatio->SetChecked(C.Keep);
            // Calls the handler that runs as the menu opens, so the marks can be read without a
            // menu on the display.
            F->PreviewPopupMenuPopup(F->PreviewPopupMenu);
            EXPECT_EQ(F->mnuRenderSourceMovie->Checked(), C.Source);
            EXPECT_EQ(F->mnuRenderOutputMovie->Checked(), !C.Source);
            EXPECT_EQ(F->mnuResumeDVDSize->Checked(), C.Unsqueeze);
            EXPECT_EQ(F->mnuFixAspectRatio->Checked(), C.Keep);
        }
        // Play asks how (the prompt's "Only Video" plays without sound); Stop stops.
        H.WhenForm("PreviewPromptForm", [&](TCustomForm* P) {
            H.ClickCentre(dynamic_cast<TControl*>(P->FindComponent("btnPlayOnlyVideo")));
        });
        Engine.Trace.clear();
        F->Play1->Click();
        H.Pump();
        // The 0 is the sound switch, and the exact comparison also rules out any further engine
        // call.
        EXPECT_EQ(Engine.Trace, Trace{"Play 0"});
        F->Stop1->Click();
        EXPECT_EQ(Engine.Trace.back(), "Stop");
        EXPECT_FALSE(Engine.IsPlaying());
        F->tbPreview->SetValue(45000);
        Engine.Trace.clear();
        F->JumptoNextChapter1->Click();
        F->PreviousChapter1->Click();
        // The task's title information is not filled in here, so both steps go to chapter 0, as
        // ChapterTarget does for a title of no chapters, even with the bar at 45000.
        EXPECT_EQ(Engine.Trace,
                  (Trace{"SeekToChapter 0", "RefreshFrame", "SeekToChapter 0", "RefreshFrame"}));
        // Jump to... shows the dialog, which goes again after it is closed.
        bool Shown = false;
        H.WhenForm("JumpToForm", [&](TCustomForm* J) {
            Shown = true;
            H.ClickCentre(dynamic_cast<TControl*>(J->FindComponent("btnCancel")));
        });
        Engine.Trace.clear();
        F->Jumpto1->Click();
        H.Pump();
        EXPECT_TRUE(Shown);
        // Cancelling must neither seek nor ask for a frame.
        EXPECT_TRUE(Engine.Trace.empty());
        EXPECT_EQ(H.FindForm("JumpToForm"), nullptr);
    });
}

// Moves over the picture and clicks it with the left and middle buttons. The trace must stay empty
// and the previewed task must stay the same.
TEST_F(PreviewPlayerTest, ThePicturesMouseHandlersDoNothing) {
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        FillPlayerTask(T, tskDrive, "D:\\", 0.0);
        ShowTask(F, T);
        const TPoint P = F->PreviewImage->ClientToScreen(TPoint(20, 20));
        Engine.Trace.clear();
        H.Display().MouseMove(P.X, P.Y);
        H.Display().Click(P.X + 5, P.Y + 5);
        H.Display().Click(P.X + 9, P.Y + 1, win::backend::MouseButton::Middle);
        H.Pump();
        EXPECT_TRUE(Engine.Trace.empty());
        EXPECT_EQ(F->PreviewTask, &T);
    });
}

// Whether any pixel of the control on the display has the colour (0xRRGGBB).
bool ShowsColour(AppHarness& H, TControl* C, std::uint32_t Colour) {
    // Reads the composed display and not the control's own drawing, so a colour counts when it is
    // really visible at the control's place. The mask drops the top byte, which is not part of the
    // colour.
    const std::unique_ptr<gdi::Surface> Screen = H.Display().Compose();
    const TPoint O = C->ClientToScreen(TPoint(0, 0));
    for (int Y = 0; Y < C->Height(); ++Y)
        for (int X = 0; X < C->Width(); ++X)
            if ((Screen->Row32(O.Y + Y)[O.X + X] & 0xFFFFFF) == Colour) return true;
    return false;
}

// Loading no task disables the buttons and loading one enables them. Each state must show its own
// ink and not the other's, so a glyph drawn in both colours fails too.
TEST_F(PreviewPlayerTest, ThePlayerButtonsShowTheirGlyphsGreyedWhileDisabled) {
    constexpr std::uint32_t GlyphInk = 0x1F2937, GreyedInk = 0xA3ABB7;
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        FillPlayerTask(T, tskDrive, "D:\\", 0.0);
        for (DVDConvertTask* Task : {static_cast<DVDConvertTask*>(nullptr), &T}) {
            const bool Enabled = Task != nullptr;
            SCOPED_TRACE(Enabled ? "enabled" : "disabled");
            F->LoadTaskSettings(Task);
            // The buttons have to be repainted before the display is read, or the colours of the
            // previous state would be found.
            H.Pump();
            for (TspSkinButton* B :
                 {F->btnPlay, F->btnStopPlay, F->btnPreviousChapter, F->btnNextChapter, F->btnJumpTo}) {
                SCOPED_TRACE(B->Name());
                // An empty glyph is caught here, where the message is clear, before the colour
                // checks would fail on it.
                ASSERT_FALSE(B->Glyph()->Empty());
                EXPECT_EQ(B->Enabled(), Enabled);
                EXPECT_EQ(ShowsColour(H, B, GlyphInk), Enabled);
                EXPECT_EQ(ShowsColour(H, B, GreyedInk), !Enabled);
            }
        }
    });
}

} // namespace

namespace {

// The actions this build hides, run as their popup items and buttons would run them.
TEST_F(PreviewPlayerTest, TheHiddenActionsDriveTheCropPageAndTheRenderMode) {
    // 288 lines at 4:3 are 384 wide, which differs from the stored 352, so the bitmap's width
    // tells whether the picture is unsqueezed.
    Engine.Picture = {352, 288, 4.0 / 3.0, 5, {}};
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        FillPlayerTask(T, tskDrive, "D:\\", 0.0);
        // Starts with unsqueezing off, so the action, which turns the box over, must switch it on.
        T.ResumeDVDSize = false;
        ShowTask(F, T);
        F->LoadTaskSettings(&T);
        // The picture is drawn from a timer, so time has to pass before the bitmap's size can be
        // read.
        H.Advance(20);
        ASSERT_EQ(F->PreviewImage->Bitmap()->Width(), 352);

        // Unsqueeze: the check box turns, the source movie is drawn at its display size.
        F->actRenderOutputMovieExecute(nullptr);
        // The output movie is chosen first, so the return to the source movie below is the
        // unsqueeze action's own doing.
        EXPECT_TRUE(F->rbOutputMovie->Checked());
        F->actResumeDVDSizeExecute(nullptr);
        H.Advance(20);
        EXPECT_TRUE(F->chkResumeDVDSize->Checked());
        EXPECT_TRUE(F->PreviewUnsqueeze);
        EXPECT_TRUE(F->rbSourceMovie->Checked());
        EXPECT_EQ(F->pcSettings->ActivePage(), F->tsCrop);
        EXPECT_EQ(F->PreviewImage->Bitmap()->Width(), 384);

        // Keep the output's aspect: the check box turns and the output movie is drawn.
        F->pcSettings->SetActivePage(F->tsInputSettings);
        Engine.Trace.clear();
        // The test does not set this box, so its state is read and the action is expected to turn
        // it over.
        const bool Kept = F->chkFixAspectRatio->Checked();
        F->actFixAspectRatioExecute(nullptr);
        EXPECT_EQ(F->chkFixAspectRatio->Checked(), !Kept);
        EXPECT_TRUE(F->rbOutputMovie->Checked());
        EXPECT_EQ(F->pcSettings->ActivePage(), F->tsCrop);
        EXPECT_NE(std::find(Engine.Trace.begin(), Engine.Trace.end(), "RefreshFrame"), Engine.Trace.end());

        // Rest Crop zeroes the four edits.
        F->edtCropLeft->SetValue(6);
        F->edtCropBottom->SetValue(4);
        F->actRestCropExecute(nullptr);
        // The left and bottom edits held 6 and 4, so zeros there prove the reset, while right and
        // top must read 0 with them.
        for (TspSkinSpinEdit* E : {F->edtCropLeft, F->edtCropRight, F->edtCropTop, F->edtCropBottom})
            EXPECT_EQ(E->Value(), 0);

        // The hidden "Preview Movie" box keeps its setting.
        for (bool On : {true, false}) {
            // Both values are tried, so the setting has to follow the box in each direction
            // whatever it was before.
            F->chkPreviewMovie->SetChecked(On);
            EXPECT_EQ(GetVantlorSettings()->PreviewMovie, On);
        }
    });
}

} // namespace
