// The source dialog's three choices, each checked through the engine at once, and what Next follows.
#include "app/VantlorSettings.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/win/Input.h"
#include "tests/conversion/source/SourceDialogFixture.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

TEST_F(SourceDialogTest, TheDriveListComesFromTheDrivesAndItsFirstDriveIsCheckedAtOnce) {
    const std::string Missing = FFolder.Bin() + "missing.iso";
    struct Case {
        const char* Name;
        std::string Drives;
        bool EngineAccepts;
        Strings Items;
        Strings Trace;
        bool Next;
        std::string Refusal;
        bool Told = true; // the refusal is told once the dialog is on the screen
    } const Cases[] = {
        {"no optical drive", "", true, {}, {}, false, ""},
        {"a readable drive",
         "[Drives]\nD=" + FFolder.Home() + "\n[Labels]\nD=SAMPLE_DVD\n",
         true,
         {"(D:) SAMPLE_DVD"},
         {"drive D:\\"},
         true,
         ""},
        {"an unreadable drive",
         "[Drives]\nF=" + FFolder.Home() + "\n[Labels]\nF=DISC\n",
         false,
         {"(F:) DISC"},
         {"drive F:\\"},
         false,
         "F:\\ is not a readable DVD source."},
        // An image file that is not there has no label to read.
        {"two drives, the first without a label",
         "[Drives]\nD=" + Missing + "\nE=" + FFolder.Home() + "\n",
         true,
         {"(D:)", "(E:) home"},
         {"drive D:\\"},
         true,
         ""},
        // A drive with nothing in it: its bare letter says so, a box at each opening would only be in
        // the way of the choice of a file.
        {"a first drive without a disc",
         "[Drives]\nD=" + Missing + "\nE=" + FFolder.Home() + "\n",
         false,
         {"(D:)", "(E:) home"},
         {"drive D:\\"},
         false,
         "D:\\ is not a readable DVD source.",
         false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteDrives(C.Drives);
        FEngine.DriveAnswer = C.EngineAccepts;
        FEngine.Trace.clear();
        std::string Box;
        // Only where a box is due: a step left over would run in a later case's loop.
        const bool Boxed = C.Told && !C.Refusal.empty();
        if (Boxed) Script({AnswerBox(Box)});
        Open();
        EXPECT_EQ(DriveItems(), C.Items);
        EXPECT_EQ(FEngine.Trace, C.Trace);
        EXPECT_EQ(FForm->cbCDDVDRom->Enabled(), !C.Items.empty());
        EXPECT_EQ(FForm->btnNext->Enabled(), C.Next);
        EXPECT_EQ(FForm->SourceValid, C.Next);
        EXPECT_EQ(FForm->DVDSourcePath, C.Next ? C.Trace[0].substr(6) : "");
        EXPECT_EQ(Box, Boxed ? "Vantlor | " + C.Refusal + " | OK" : "");
        EXPECT_EQ(FForm->Refusal, C.Refusal);
        delete FForm;
        FForm = nullptr;
    }
}

TEST_F(SourceDialogTest, PickingAnotherDriveChecksItAndTheChoiceOfDriveChecksTheSelectedOneAgain) {
    WriteDrives("[Drives]\nD=" + FFolder.Home() + "\nE=" + FFolder.Tmp() + "\n");
    Open();
    FEngine.DriveAnswer = false;
    std::string Box;
    Script({AnswerBox(Box)});
    FForm->cbCDDVDRom->SetItemIndex(1);
    EXPECT_FALSE(FForm->btnNext->Enabled());
    EXPECT_EQ(FForm->DVDSourcePath, "");
    EXPECT_EQ(Box, "Vantlor | E:\\ is not a readable DVD source. | OK");
    FEngine.DriveAnswer = true;
    FForm->cbCDDVDRom->SetItemIndex(0);
    EXPECT_TRUE(FForm->btnNext->Enabled());
    EXPECT_EQ(FForm->DVDSourcePath, "D:\\");
    EXPECT_EQ(FEngine.Trace, (Strings{"drive D:\\", "drive E:\\", "drive D:\\"}));
}

// What the engine says of a source it refuses reaches the user under what was refused: for the drive
// checked as the dialog opens, once the dialog is on the screen; for a file, when it is chosen.
TEST_F(SourceDialogTest, ARefusedChoiceIsToldWithTheEnginesCause) {
    FFolder.Write("VTS_01_0.IFO", "x");
    FFolder.Write("A.VOB", "x");
    const std::string Home = FFolder.Home();
    struct Case {
        const char* Radio; // null: the first drive, checked as the dialog opens
        const char* File;
        std::string Cause;
        std::string Told;
    } const Cases[] = {
        {nullptr, "", Home + " holds no readable VIDEO_TS.IFO",
         "D:\\ is not a readable DVD source.\n" + Home + " holds no readable VIDEO_TS.IFO"},
        {"rbOpenIFOFile", "VTS_01_0.IFO", Home + " does not exist",
         "Invalid IFO file!\n" + Home + " does not exist"},
        {"rbOpenVOBFile", "A.VOB", "A.VOB is not an MPEG program stream",
         "Invalid VOB files!\nA.VOB is not an MPEG program stream"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Told);
        WriteDrives(C.Radio ? "" : "[Drives]\nD=" + Home + "\n");
        FEngine.DriveAnswer = FEngine.IFOAnswer = FEngine.VOBAnswer = false;
        FEngine.Cause = C.Cause;
        std::string Box;
        if (!C.Radio) {
            Script({AnswerBox(Box)});
            Open();
        } else {
            Open();
            FForm->IFOOpenDialog->InitialDir = FForm->VOBOpenDialog->InitialDir = FFolder.Bin();
            Script({PickFiles({C.File}), AnswerBox(Box)});
            Press(Ctl(C.Radio));
        }
        EXPECT_EQ(Box, "Vantlor | " + C.Told + " | OK");
        EXPECT_EQ(FForm->Refusal, C.Told);
        EXPECT_FALSE(FForm->btnNext->Enabled());
        delete FForm;
        FForm = nullptr;
    }
}

// The drive list is filled again each time it drops down, which checks its first drive again: that
// check is not the user's choice and tells nothing, while each drive the user picks is told, the same
// one again too.
TEST_F(SourceDialogTest, EachRefusedPickIsToldAndTheListsRefillTellsNothing) {
    WriteDrives("[Drives]\nD=" + FFolder.Home() + "\nE=" + FFolder.Tmp() + "\n");
    FEngine.DriveAnswer = false;
    FEngine.Cause = "no disc";
    Strings Told;
    auto Answer = [&] {
        Told.push_back(BoxText(Dialog()));
        Display().KeyPress(win::VK_RETURN);
    };
    // Each modal loop takes the next step: a box out of turn puts the file dialog's step on it.
    Script({Answer, Answer, Answer, PickFiles({}), Answer});
    const std::string D = "Vantlor | D:\\ is not a readable DVD source.\nno disc | OK";
    const std::string E = "Vantlor | E:\\ is not a readable DVD source.\nno disc | OK";
    auto DropDown = [this] {
        FForm->cbCDDVDRom->DropDown();
        FForm->cbCDDVDRom->CloseUp(false);
        Pump();
    };
    Open();
    EXPECT_EQ(Told, Strings{D});
    DropDown();
    EXPECT_EQ(Told, Strings{D});
    FForm->cbCDDVDRom->SetItemIndex(1);
    EXPECT_EQ(Told, (Strings{D, E}));
    DropDown(); // back on D, by the refill
    EXPECT_EQ(Told, (Strings{D, E}));
    FForm->cbCDDVDRom->SetItemIndex(1);
    EXPECT_EQ(Told, (Strings{D, E, E}));
    // The drive chosen again by the user, after a file choice whose browse was cancelled.
    Press(Ctl("rbOpenIFOFile"));
    Press(Ctl("rbFromDVD"));
    EXPECT_EQ(Told, (Strings{D, E, E, E}));
    // Every drop-down checked its drive: only the telling was spared.
    EXPECT_EQ(FEngine.Trace,
              (Strings{"drive D:\\", "drive D:\\", "drive E:\\", "drive D:\\", "drive E:\\", "drive E:\\"}));
}

TEST_F(SourceDialogTest, ChoosingFromDriveWithNoDriveListedLeavesTheDialogWithoutASource) {
    FFolder.Write("VTS_01_0.IFO", "x");
    Open();
    FForm->IFOOpenDialog->InitialDir = FFolder.Bin();
    Script({PickFiles({"VTS_01_0.IFO"})});
    Press(Ctl("rbOpenIFOFile"));
    ASSERT_TRUE(FForm->SourceValid);
    Press(Ctl("rbFromDVD"));
    EXPECT_FALSE(FForm->SourceValid);
    EXPECT_FALSE(FForm->btnNext->Enabled());
    EXPECT_FALSE(FForm->cbCDDVDRom->Enabled());
    EXPECT_EQ(FForm->DVDSourcePath, "");
}

// A valid drive, then a file choice whose browse is cancelled: the drive's path must not stay behind
// as the file choice's source.
TEST_F(SourceDialogTest, ACancelledBrowseAfterAValidDriveLeavesNoSource) {
    WriteDrives("[Drives]\nD=" + FFolder.Home() + "\n");
    for (bool Vob : {false, true}) {
        SCOPED_TRACE(Vob ? "VOB" : "IFO");
        Open();
        ASSERT_TRUE(FForm->btnNext->Enabled());
        bool BrowseOpened = false;
        Script({[&] { BrowseOpened = Part<TButton>("CancelButton") != nullptr; }, PickFiles({})});
        Press(Ctl(Vob ? "rbOpenVOBFile" : "rbOpenIFOFile"));
        EXPECT_TRUE(BrowseOpened); // the edit was empty: the file dialog opens at once
        EXPECT_FALSE(FForm->btnNext->Enabled());
        EXPECT_FALSE(FForm->SourceValid);
        EXPECT_EQ(FForm->DVDSourcePath, "");
        EXPECT_FALSE(FForm->cbCDDVDRom->Enabled());
        EXPECT_EQ((Vob ? FForm->btnVOBBrowse : FForm->btnIFOBrowse)->Enabled(), true);
        EXPECT_EQ((Vob ? FForm->btnIFOBrowse : FForm->btnVOBBrowse)->Enabled(), false);
        delete FForm;
        FForm = nullptr;
    }
}

TEST_F(SourceDialogTest, AnIFOFileIsCheckedWhenChosenAndAnInvalidOneIsReported) {
    FFolder.Write("VTS_01_0.IFO", "x");
    const std::string Ifo = FFolder.Bin() + "VTS_01_0.IFO";
    for (bool Valid : {false, true}) {
        SCOPED_TRACE(Valid ? "valid" : "invalid");
        FEngine.IFOAnswer = Valid;
        FEngine.Trace.clear();
        Open();
        FForm->IFOOpenDialog->InitialDir = FFolder.Bin();
        std::string Box;
        Script({PickFiles({"VTS_01_0.IFO"}), AnswerBox(Box)});
        Press(Ctl("rbOpenIFOFile"));
        EXPECT_EQ(FForm->edtIFOFile->Text(), Ifo);
        EXPECT_EQ(FEngine.Trace, Strings{"ifo " + Ifo});
        EXPECT_EQ(FForm->btnNext->Enabled(), Valid);
        EXPECT_EQ(FForm->DVDSourcePath, Valid ? Ifo : "");
        EXPECT_EQ(Box, Valid ? "" : "Vantlor | Invalid IFO file! | OK");
        // With a file in the edit, the choice checks it again without a browse.
        Press(Ctl("rbFromDVD"));
        FEngine.Trace.clear();
        Script({AnswerBox(Box)});
        Press(Ctl("rbOpenIFOFile"));
        EXPECT_EQ(FEngine.Trace, Strings{"ifo " + Ifo});
        delete FForm;
        FForm = nullptr;
    }
}

// A file dialog and a message box wait for the user: they show the arrow, also where the busy work of
// a choice opened them; the check after the file dialog shows the busy cursor again.
TEST_F(SourceDialogTest, TheFileDialogsAndTheBoxesShowTheArrowAndTheChecksTheBusyCursor) {
    FFolder.Write("VTS_01_0.IFO", "x");
    FFolder.Write("A.VOB", "x");
    FEngine.IFOAnswer = FEngine.VOBAnswer = false;
    const auto Shape = [this](TControl* Over) {
        const TPoint P = Over->ClientToScreen(TPoint(Over->Width() / 2, Over->Height() / 2));
        const int Cursor = CursorAt(P.X, P.Y);
        return Cursor == win::IDC_ARROW ? "arrow" : Cursor == win::IDC_WAIT ? "busy" : "other";
    };
    for (bool Vob : {false, true}) {
        SCOPED_TRACE(Vob ? "VOB" : "IFO");
        Open();
        FForm->IFOOpenDialog->InitialDir = FForm->VOBOpenDialog->InitialDir = FFolder.Bin();
        Strings Seen;
        FEngine.DuringOpen = [&] { Seen.push_back(std::string("check: ") + Shape(FForm)); };
        const auto Look = [&](const char* What, std::function<void()> Then) {
            return [&Seen, What, Then, Shape, this] {
                Seen.push_back(std::string(What) + ": " + Shape(Dialog()));
                Then();
            };
        };
        std::string Box;
        const std::function<void()> Pick = PickFiles({Vob ? "A.VOB" : "VTS_01_0.IFO"});
        Script({Look("file dialog", Pick), Look("box", AnswerBox(Box)), Look("file dialog", Pick),
                Look("box", AnswerBox(Box))});
        Press(Ctl(Vob ? "rbOpenVOBFile" : "rbOpenIFOFile")); // under the busy cursor of the choice
        Press(Vob ? FForm->btnVOBBrowse : FForm->btnIFOBrowse);
        EXPECT_EQ(Seen, (Strings{"file dialog: arrow", "check: busy", "box: arrow", "file dialog: arrow",
                                 "check: busy", "box: arrow"}));
        EXPECT_EQ(Shape(FForm), std::string("arrow"));
        FEngine.DuringOpen = nullptr;
        delete FForm;
        FForm = nullptr;
    }
}

TEST_F(SourceDialogTest, OfManyVOBFilesTheEditListsAllAndTheEngineScansTheFirstTwenty) {
    Strings Names;
    for (int I = 1; I <= 25; ++I) {
        Names.push_back("PART_" + std::string(I < 10 ? "0" : "") + std::to_string(I) + ".VOB");
        FFolder.Write(Names.back(), "x");
    }
    Open();
    FForm->VOBOpenDialog->InitialDir = FFolder.Bin();
    struct Seen {
        bool DialogEnabled = true;
        bool ScanShown = false;
        std::string FileInfo;
        int GaugeMax = 0, GaugeProgress = 0;
    };
    std::vector<Seen> During;
    FEngine.DuringScan = [&](int) {
        auto* Scan = dynamic_cast<TWaitScanForm*>(FForm->FindComponent("WaitScanForm"));
        ASSERT_NE(Scan, nullptr);
        During.push_back({FForm->Enabled(), Scan->Visible(), Scan->lblFileInfo->Caption(),
                          Scan->Gauge->MaxValue(), Scan->Gauge->Progress()});
    };
    Script({PickFiles(Names)});
    Press(Ctl("rbOpenVOBFile"));

    std::string Joined;
    Strings Expected;
    for (const std::string& N : Names) {
        Joined += (Joined.empty() ? "" : ";") + FFolder.Bin() + N;
        if (Expected.size() < 20) Expected.push_back(FFolder.Bin() + N);
    }
    EXPECT_EQ(FForm->edtVOBFile->Text(), Joined);
    EXPECT_EQ(FEngine.ScannedFiles, Expected);
    ASSERT_EQ(During.size(), 20u);
    EXPECT_FALSE(During[2].DialogEnabled);
    EXPECT_TRUE(During[2].ScanShown);
    EXPECT_EQ(During[2].FileInfo, "PART_03.VOB (3/20)");
    EXPECT_EQ(During[2].GaugeMax, 20 * SourceEngineFake::kStepsPerFile);
    EXPECT_EQ(During[2].GaugeProgress, 3 * SourceEngineFake::kStepsPerFile);
    // The scan window lives for the scan only, and the dialog takes input again.
    EXPECT_EQ(FForm->FindComponent("WaitScanForm"), nullptr);
    EXPECT_TRUE(FForm->Enabled());
    EXPECT_TRUE(FForm->btnNext->Enabled());
    EXPECT_EQ(FForm->DVDSourcePath, Joined);
}

TEST_F(SourceDialogTest, CancelInTheScanWindowStopsTheScanAndTheSetIsReportedInvalid) {
    for (const char* Name : {"A.VOB", "B.VOB", "C.VRO"})
        FFolder.Write(Name, "x");
    Open();
    FForm->VOBOpenDialog->InitialDir = FFolder.Bin();
    int LastStep = 0;
    FEngine.DuringScan = [&](int Step) {
        LastStep = Step;
        if (Step != 1) return;
        auto* Scan = dynamic_cast<TWaitScanForm*>(FForm->FindComponent("WaitScanForm"));
        ASSERT_NE(Scan, nullptr);
        ClickCentre(Scan->btnCancel); // clicked on the screen while the engine lets messages flow
        Pump();
    };
    std::string Box;
    Script({PickFiles({"A.VOB", "B.VOB", "C.VRO"}), AnswerBox(Box)});
    Press(Ctl("rbOpenVOBFile"));
    EXPECT_EQ(LastStep, 1); // the report after the Cancel answered 0
    EXPECT_EQ(Box, "Vantlor | Invalid VOB files! | OK");
    EXPECT_FALSE(FForm->btnNext->Enabled());
    EXPECT_EQ(FForm->DVDSourcePath, "");
    EXPECT_TRUE(FForm->Enabled());
}

TEST_F(SourceDialogTest, EscapeClosesTheDialogWithCancel) {
    FForm = new TDVDSourceForm(nullptr, &FEngine, nullptr);
    Script({[&] { Display().KeyPress(win::VK_ESCAPE); }});
    EXPECT_EQ(FForm->ShowModal(), mrCancel);
}

TEST_F(SourceDialogTest, TheClearTasksChoiceStartsFromTheSettingAndIsNotWrittenBack) {
    for (bool Setting : {false, true}) {
        GetVantlorSettings()->ClearExistsTasks = Setting;
        Open();
        EXPECT_EQ(FForm->ClearExistsTasksChecked(), Setting);
        Press(Ctl("chkClearExistsTasks"));
        EXPECT_EQ(GetVantlorSettings()->ClearExistsTasks, Setting);
        delete FForm;
        FForm = nullptr;
    }
}

TEST_F(SourceDialogTest, NextOpensAFreshOutputDialogBackKeepsTheSourceAndOKClosesWithOK) {
    WriteDrives("[Drives]\nD=" + FFolder.Home() + "\n");
    FForm = new TDVDSourceForm(nullptr, &FEngine, nullptr);
    ASSERT_TRUE(FForm->btnNext->Enabled());
    struct Seen {
        std::string Back;
        TPoint Pointer, OkCentre;
        int Tag = -1;
    } First, Second;
    auto Look = [this](Seen& Into) {
        TOutputSettingsForm* Output = FForm->SourceOutputSettings;
        ASSERT_NE(Output, nullptr);
        EXPECT_EQ(Screen->ActiveForm(), Output);
        Into.Back = Output->btnCancel->Caption();
        win::POINT P{};
        win::GetCursorPos(&P);
        Into.Pointer = TPoint(P.x, P.y);
        Into.OkCentre =
            Output->btnOk->ClientToScreen(TPoint(Output->btnOk->Width() / 2, Output->btnOk->Height() / 2));
        Into.Tag = Output->Tag;
        Output->Tag = 1;
    };
    bool ValidAfterBack = false, NextAfterBack = false;
    Script({
        [&] { ClickCentre(FForm->btnNext); },
        [&] {
            Look(First);
            ClickCentre(FForm->SourceOutputSettings->btnCancel);
        },
        [&] {
            ValidAfterBack = FForm->SourceValid;
            NextAfterBack = FForm->btnNext->Enabled();
            ClickCentre(FForm->btnNext);
        },
        [&] {
            Look(Second);
            ClickCentre(FForm->SourceOutputSettings->btnOk);
        },
    });
    EXPECT_EQ(FForm->ShowModal(), mrOk);
    EXPECT_EQ(First.Back, "&Back");
    EXPECT_EQ(First.Pointer, First.OkCentre);
    EXPECT_TRUE(ValidAfterBack);
    EXPECT_TRUE(NextAfterBack);
    EXPECT_EQ(Second.Tag, 0); // not the dialog of the first Next
    EXPECT_EQ(Second.Back, "&Back");
    EXPECT_EQ(FForm->DVDSourcePath, "D:\\");
}

} // namespace
