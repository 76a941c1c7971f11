// The help file as the build leaves it beside the executable: the compiler's listing holds every page the
// contents, the index and the default topic name; every link and picture of the pages resolves to a
// page compiled into the file; the pages ship beside it; each Help entry hands the shell that file,
// and the pages when the desktop has no program for it or its program does not open it.
#include "app/Myshelllib.h"
#include "conversion/main/MainFrm.h"
#include "output/encoders/SettingBaseFrm.h"
#include "output/encoders/SettingForms.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/Screen.h"
#include "platform/gui/StdCtrls.h"
#include "platform/sys/DesktopMime.h"
#include "platform/sys/Shell.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinStatusBar.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

std::string HelpSource() {
    return SourceDir() + "/data/help/";
}

std::string ReadText(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// Every first group of Pattern's matches in Text.
std::vector<std::string> Matches(const std::string& Text, const std::string& Pattern) {
    std::vector<std::string> Found;
    const std::regex R(Pattern, std::regex::icase);
    for (auto It = std::sregex_iterator(Text.begin(), Text.end(), R); It != std::sregex_iterator(); ++It)
        Found.push_back((*It)[1].str());
    return Found;
}

// The pages a sitemap file (contents or index) points at.
std::vector<std::string> SitemapPages(const std::string& File) {
    return Matches(ReadText(HelpSource() + File), R"re(<param\s+name="Local"\s+value="([^"]+)")re");
}

// The project's [FILES] section: what the compiler puts into the file.
std::set<std::string> ProjectFiles() {
    std::istringstream In(ReadText(HelpSource() + "VantlorHelp.hhp"));
    std::set<std::string> Files;
    bool InFiles = false;
    for (std::string Line; std::getline(In, Line);) {
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        if (!Line.empty() && Line[0] == '[')
            InFiles = Line == "[FILES]";
        else if (InFiles && !Line.empty())
            Files.insert(Line);
    }
    return Files;
}

std::string ProjectOption(const std::string& Key) {
    std::istringstream In(ReadText(HelpSource() + "VantlorHelp.hhp"));
    for (std::string Line; std::getline(In, Line);)
        if (Line.rfind(Key + "=", 0) == 0) return Line.substr(Key.size() + 1);
    return "";
}

// The names chmls lists in the compiled file, without their leading "/".
std::set<std::string> CompiledNames() {
    const std::string Command = "chmls -n list '" + BinaryDir() + "/bin/VantlorHelp.chm' 2>/dev/null";
    std::set<std::string> Names;
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe) return Names;
    char Line[1024];
    while (std::fgets(Line, sizeof Line, Pipe)) {
        std::string Name(Line);
        while (!Name.empty() && (Name.back() == '\n' || Name.back() == '\r'))
            Name.pop_back();
        if (!Name.empty() && Name[0] == '/') Names.insert(Name.substr(1));
    }
    pclose(Pipe);
    return Names;
}

TEST(HelpFile, TheCompiledFileHoldsEveryPageTheContentsIndexAndDefaultTopicName) {
    ASSERT_TRUE(fs::is_regular_file(BinaryDir() + "/bin/VantlorHelp.chm"));
    const std::set<std::string> Compiled = CompiledNames();
    ASSERT_FALSE(Compiled.empty()) << "chmls lists nothing";
    const std::string DefaultTopic = ProjectOption("Default topic");
    ASSERT_FALSE(DefaultTopic.empty());
    EXPECT_TRUE(Compiled.count(DefaultTopic)) << DefaultTopic;
    for (const char* Sitemap : {"VantlorHelp.hhc", "VantlorHelp.hhk"}) {
        const std::vector<std::string> Pages = SitemapPages(Sitemap);
        EXPECT_FALSE(Pages.empty()) << Sitemap;
        for (const std::string& Page : Pages)
            EXPECT_TRUE(Compiled.count(Page)) << Sitemap << " names " << Page;
    }
    // Every page written for the file is reachable from the contents.
    const std::vector<std::string> Contents = SitemapPages("VantlorHelp.hhc");
    for (const auto& Entry : fs::directory_iterator(HelpSource()))
        if (Entry.path().extension() == ".html") {
            const std::string Name = Entry.path().filename().string();
            EXPECT_NE(std::find(Contents.begin(), Contents.end(), Name), Contents.end()) << Name;
        }
}

// Links and pictures point at files compiled into the help file, and an anchor at an id of its page.
TEST(HelpFile, EveryLinkAndPictureOfThePagesResolves) {
    const std::set<std::string> Files = ProjectFiles();
    int Links = 0;
    for (const auto& Entry : fs::directory_iterator(HelpSource())) {
        if (Entry.path().extension() != ".html") continue;
        const std::string Page = Entry.path().filename().string();
        EXPECT_TRUE(Files.count(Page)) << Page << " is not compiled";
        const std::string Text = ReadText(Entry.path().string());
        for (const std::string& Target : Matches(Text, R"re(\b(?:href|src)\s*=\s*"([^"]*)")re")) {
            SCOPED_TRACE(Page + " -> " + Target);
            ++Links;
            ASSERT_EQ(Target.find(':'), std::string::npos) << "the pages link only into the file";
            const std::size_t Hash = Target.find('#');
            const std::string File = Target.substr(0, Hash);
            const std::string Into = File.empty() ? Page : File;
            EXPECT_TRUE(Files.count(Into));
            EXPECT_TRUE(fs::is_regular_file(HelpSource() + Into));
            if (Hash != std::string::npos) {
                const std::string Id = Target.substr(Hash + 1);
                EXPECT_NE(ReadText(HelpSource() + Into).find("id=\"" + Id + "\""), std::string::npos);
            }
        }
    }
    EXPECT_GT(Links, 0);
}

// The Help button, "Help Content", the help action and the Help button of each audio setting dialog
// hand the shell the compiled file beside the executable.
struct HelpEntry {
    const char* Name;
    std::function<void(AppHarness&, TMainForm*)> Open;
};

void AudioDialogHelp(AppHarness& H, TSettingFormKind Kind) {
    std::unique_ptr<TSettingBaseForm> Dialog(CreateAudioSettingForm(Kind, kNoFixedMpegVersion));
    ASSERT_NE(Dialog, nullptr);
    H.WhenForm(Dialog->Name(), [&](TCustomForm*) {
        H.ClickCentre(Dialog->btnHelp);
        H.Pump();
        Dialog->Close();
    });
    Dialog->ShowModal();
}

const HelpEntry kHelpEntries[] = {
    {"HelpButton", [](AppHarness& H, TMainForm* F) { H.ClickCentre(F->btnHelp); }},
    {"HelpContent", [](AppHarness&, TMainForm* F) { F->HelpContent1->Click(); }},
    {"HelpAction", [](AppHarness&, TMainForm* F) { F->actHelp->Execute(); }},
    {"Mp3Dialog", [](AppHarness& H, TMainForm*) { AudioDialogHelp(H, TSettingFormKind::Lame); }},
    {"OggDialog", [](AppHarness& H, TMainForm*) { AudioDialogHelp(H, TSettingFormKind::Ogg); }},
    {"WavDialog", [](AppHarness& H, TMainForm*) { AudioDialogHelp(H, TSettingFormKind::Wave); }},
    {"AacDialog", [](AppHarness& H, TMainForm*) { AudioDialogHelp(H, TSettingFormKind::AAC); }},
    {"ApeDialog", [](AppHarness& H, TMainForm*) { AudioDialogHelp(H, TSettingFormKind::APE); }},
    {"MpcDialog", [](AppHarness& H, TMainForm*) { AudioDialogHelp(H, TSettingFormKind::MusePack); }},
};

// Each entry in turn, in one run of the application, once the opening before it has ended.
TEST(HelpEntries, EachOpensTheCompiledFile) {
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        const std::string Path = GetHelpFilePath();
        EXPECT_EQ(Path, H.Folder().Bin() + "VantlorHelp.chm");
        EXPECT_EQ(ReadText(Path), ReadText(BinaryDir() + "/bin/VantlorHelp.chm"));
        EXPECT_EQ(ReadText(Path).substr(0, 4), "ITSF");
        for (const HelpEntry& Entry : kHelpEntries) {
            SCOPED_TRACE(Entry.Name);
            Entry.Open(H, F);
            H.Pump();
            EXPECT_NE(H.ShellOpened().find("|" + Path + "|"), std::string::npos);
            EXPECT_TRUE(RunUntil([] { return !HelpFileOpening(); }, [&] { H.Advance(100); }));
        }
    });
}

// The pages ship as they are in a folder beside the compiled file, the first of them where Help
// looks for it.
TEST(HelpFile, ThePagesShipBesideTheCompiledFile) {
    const std::string Shipped = BinaryDir() + "/bin/VantlorHelp/";
    int Pages = 0;
    for (const auto& Entry : fs::directory_iterator(HelpSource())) {
        const std::string Ext = Entry.path().extension().string();
        if (Ext != ".html" && Ext != ".css") continue;
        const std::string Name = Entry.path().filename().string();
        EXPECT_EQ(ReadText(Shipped + Name), ReadText(Entry.path().string())) << Name;
        ++Pages;
    }
    EXPECT_GT(Pages, 0);
    AppFolder Folder;
    EXPECT_EQ(GetHelpPagePath(), Folder.Bin() + "VantlorHelp/" + ProjectOption("Default topic"));
}

// What reaches the shell, and what the user is told, as the desktop's MIME database and opener answer:
// a program named for the compiled file takes it; it fails, and the pages go to the shell; nothing
// opens either, and a message names the first page. Where the database names no program, the pages
// go at once, whether the opener would refuse the compiled file or take it (handing it to a browser
// as a download). The pointer is busy until the opener has answered.
TEST(HelpFile, WithoutAViewerForTheCompiledFileThePagesOpen) {
    struct Case {
        const char* Name;
        const char* Program; // the database's program for the compiled file; nullptr: it cannot be asked
        int CompiledStatus, PagesStatus; // the opener's exit status for each
        bool CompiledMissing;
        bool Compiled, Pages, Message; // each reaches the shell; the message shows
    } const Cases[] = {
        {"a viewer takes the compiled file", "viewer.desktop", 0, 0, false, true, false, false},
        {"the viewer fails: the pages", "viewer.desktop", 3, 0, false, true, true, false},
        {"nothing opens either: the message", "viewer.desktop", 3, 3, false, true, true, true},
        {"no program, an opener that refuses it: the pages at once", "", 3, 0, false, false, true, false},
        {"no program, an opener that takes anything: the pages at once", "", 0, 0, false, false, true, false},
        {"the database cannot be asked: as the opener answers", nullptr, 3, 0, false, true, true, false},
        {"no compiled file: the pages", "viewer.desktop", 0, 0, true, false, true, false},
    };
    AppHarness H;
    TempFolder Scratch;
    const std::string Log = Scratch / "opened";
    H.Run(
        [&] {
            for (const Case& C : Cases) {
                SCOPED_TRACE(C.Name);
                const std::string Index = std::to_string(&C - Cases);
                const std::string Opener = Scratch / ("opener-" + Index + ".sh");
                std::ofstream(Opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << Log << "'\n"
                                      << "case \"$1\" in *.chm) exit " << C.CompiledStatus << ";; *) exit "
                                      << C.PagesStatus << ";; esac\n";
                const std::string Mime = Scratch / ("mime-" + Index + ".sh");
                if (C.Program)
                    std::ofstream(Mime)
                        << "#!/bin/sh\ncase \"$2\" in filetype) echo application/vnd.ms-htmlhelp;; "
                        << "default) printf '" << C.Program << "';; esac\n";
                else
                    std::ofstream(Mime) << "#!/bin/sh\nexit 1\n";
                for (const std::string& Script : {Opener, Mime})
                    fs::permissions(Script, fs::perms::owner_all);
                sys::SetShellOpenProgram(Opener);
                sys::SetMimeQueryProgram(Mime);
                fs::remove(Log);
                if (C.CompiledMissing) fs::remove(GetHelpFilePath());
                H.Messages.clear();
                H.AnswerMessageBox("Vantlor", "OK");

                OpenHelpFile();
                EXPECT_EQ(Screen->Cursor(), crHourGlass);
                // The openers are real programs: the loop runs until the last one has answered.
                EXPECT_TRUE(RunUntil([] { return !HelpFileOpening(); }, [&] { H.Advance(100); }));
                EXPECT_EQ(Screen->Cursor(), crDefault);

                std::string Expected;
                if (C.Compiled) Expected += GetHelpFilePath() + "\n";
                if (C.Pages) Expected += GetHelpPagePath() + "\n";
                EXPECT_EQ(ReadText(Log), Expected);
                ASSERT_EQ(H.Messages.size(), C.Message ? 1u : 0u);
                if (C.Message) {
                    EXPECT_EQ(H.Messages[0].Caption, "Vantlor");
                    EXPECT_NE(H.Messages[0].Text.find(GetHelpPagePath()), std::string::npos)
                        << H.Messages[0].Text;
                }
            }
        });
}

// An opener in Folder that stays until the file Leave exists, as one that stays as long as the
// program it started does.
std::string StayingOpener(const TempFolder& Folder, const std::string& Leave) {
    const std::string Opener = Folder / "opener.sh";
    std::ofstream(Opener) << "#!/bin/sh\nwhile [ ! -e '" << Leave << "' ]; do sleep 0.05; done\n";
    fs::permissions(Opener, fs::perms::owner_all);
    return Opener;
}

// An opener that stays as long as the program it started (a browser run in its foreground): the
// pointer is busy for ten seconds at most, while the opener is still looked after.
TEST(HelpFile, TheBusyCursorEndsWhileAnOpenerStays) {
    AppHarness H;
    TempFolder Scratch;
    const std::string Leave = Scratch / "leave";
    const std::string Opener = StayingOpener(Scratch, Leave);
    H.Run([&] {
        sys::SetShellOpenProgram(Opener);
        OpenHelpFile();
        H.Advance(9900);
        H.Pump();
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        H.Advance(200);
        H.Pump();
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_TRUE(HelpFileOpening());
        std::ofstream(Leave) << "";
        EXPECT_TRUE(RunUntil([] { return !HelpFileOpening(); }, [&] { H.Advance(100); }));
        EXPECT_EQ(Screen->Cursor(), crDefault);
    });
}

// The main window's Help shows the busy cursor and a status line, on the display at once, before the
// desktop's tools are asked (which takes seconds); both go once the opener has handed the file on.
TEST(HelpFile, TheMainWindowSaysItIsOpeningTheHelpWhileTheDesktopAnswers) {
    AppHarness H;
    TempFolder Scratch;
    const std::string Leave = Scratch / "leave";
    const std::string Opener = StayingOpener(Scratch, Leave);
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        sys::SetShellOpenProgram(Opener);
        F->SetStatusText("");
        H.Pump();
        const TPoint At = F->StatusPanel->ClientToScreen(TPoint{0, 0});
        const win::RECT Bar{At.X, At.Y, At.X + F->StatusPanel->Width(), At.Y + F->StatusPanel->Height()};
        const auto Before = H.Display().ComposeArea(Bar);
        F->HelpContent1->Click();
        // No turn of the loop since: what shows was painted before the desktop was asked.
        const auto During = H.Display().ComposeArea(Bar);
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        EXPECT_EQ(F->StatusPanel->Caption(), HelpOpeningText);
        bool Changed = false;
        for (int Y = 0; Y < Before->Height() && !Changed; ++Y)
            for (int X = 0; X < Before->Width() && !Changed; ++X)
                Changed = Before->GetPixel(X, Y) != During->GetPixel(X, Y);
        EXPECT_TRUE(Changed) << "the status line is not on the display";
        std::ofstream(Leave) << "";
        EXPECT_TRUE(RunUntil([] { return !HelpFileOpening(); }, [&] { H.Advance(100); }));
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(F->StatusPanel->Caption(), "");
    });
}

} // namespace
