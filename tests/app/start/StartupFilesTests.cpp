// Start-up with runtime files that a user, another program or a damaged disk can leave behind: a
// settings file that cannot be read, a profile with thousands of extra keys, a damaged skin picture,
// a number a skin file cannot hold and a damaged picture of the main window. The program starts
// where it can; where it cannot, its message names the file at fault.
#include "app/VantlorSettings.h"
#include "app/start/FormPicture.h"
#include "app/start/ResourceFrm.h"
#include "app/start/Startup.h"
#include "conversion/Profilemanager.h"
#include "conversion/main/MainFrm.h"
#include "platform/core/Strings.h"
#include "skin/controls/SkinStatusBar.h"
#include "tests/support/TestNames.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using testing_support::AppHarness;

namespace {

namespace fs = std::filesystem;

constexpr int ManyKeys = 8000;

// Cuts a file short, as a damaged disk or an interrupted copy leaves it.
void Truncate(const std::string& Path) {
    fs::resize_file(Path, 100);
}

// Gives the first line of File that starts with Key the value Value.
void SetLine(const std::string& File, const std::string& Key, const std::string& Value) {
    std::ifstream In(File, std::ios::binary);
    std::ostringstream Out;
    bool Done = false;
    for (std::string Line; std::getline(In, Line);) {
        if (!Done && Line.rfind(Key + "=", 0) == 0) {
            Line = Key + "=" + Value + (Line.back() == '\r' ? "\r" : "");
            Done = true;
        }
        Out << Line << "\n";
    }
    ASSERT_TRUE(Done) << Key << " in " << File;
    In.close();
    std::ofstream(File, std::ios::binary) << Out.str();
}

// A shipped profile under another name, with ManyKeys extra codec settings.
void WriteProfileWithManyKeys(const std::string& Bin) {
    std::ifstream In(Bin + "profiles/MP4_H264.pf", std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    std::string Profile = Text.str();
    const std::string Name = "ProfileName=";
    const std::size_t At = Profile.find(Name);
    ASSERT_NE(At, std::string::npos);
    Profile.replace(At, Profile.find('\n', At) - At, Name + "\"Many Keys\"");
    Profile += "\n[AdditionalParam]\n";
    for (int I = 0; I < ManyKeys; ++I)
        Profile += "key" + std::to_string(I) + "=value " + std::to_string(I) + "\n";
    std::ofstream(Bin + "profiles/ManyKeys.pf", std::ios::binary) << Profile;
}

const TVideoProfile* ProfileNamed(const std::string& Name) {
    TProfileManager* Manager = ResourceForm ? ResourceForm->ProfileManager : nullptr;
    for (int I = 0; Manager && I < Manager->GetCount(); ++I)
        if (Manager->GetProfile(I)->ProfileName == Name) return Manager->GetProfile(I);
    return nullptr;
}

struct TStartCase {
    const char* Name;
    std::function<void(const std::string& Bin)> Spoil;
    // Started: checked in the running program. Stopped: the message's text and the file it names.
    std::function<void()> Check;
    std::string Message;
    std::string File;
};

class StartupFiles : public testing::TestWithParam<TStartCase> {};

TEST_P(StartupFiles, StartWhereItCanOrNameTheFileAtFault) {
    const TStartCase& C = GetParam();
    AppHarness H;
    const std::string Bin = H.Folder().Bin();
    C.Spoil(Bin);
    // The main window bears the same caption as the message box: only a start-up that stops waits for one.
    if (!C.Message.empty()) H.AnswerMessageBox("Vantlor v5.8.5", "OK");
    bool Ran = false;
    const int Status = H.Run([&] {
        Ran = true;
        if (C.Check) C.Check();
    });
    if (C.Message.empty()) {
        EXPECT_EQ(Status, 0);
        EXPECT_TRUE(Ran);
        EXPECT_TRUE(H.Messages.empty()) << H.Messages.front().Text;
        return;
    }
    EXPECT_EQ(Status, StartupFailedExitCode);
    EXPECT_FALSE(Ran);
    ASSERT_EQ(H.Messages.size(), 1u);
    EXPECT_EQ(H.Messages[0].Text, C.Message + " (" + Bin + C.File + ").");
}

const TStartCase kStartCases[] = {
    {"settings file is a folder",
     [](const std::string& Bin) { fs::create_directories(Bin + "Vantlor.ini/old"); },
     [] {
         // The defaults, as for a missing file, and the user is told which file and why.
         const std::string Folder = GetVantlorSettings()->DefaultOutputFolder;
         EXPECT_NE(Folder.find("Vantlor Output"), std::string::npos) << Folder;
         EXPECT_TRUE(GetVantlorSettings()->PreviewMovie);
         auto* Main = dynamic_cast<TMainForm*>(Application->MainForm());
         ASSERT_NE(Main, nullptr);
         EXPECT_EQ(Main->StatusPanel->Caption(),
                   "Cannot read " + GetSettingsFilePath() +
                       " (Is a directory): the defaults are used and the file is "
                       "left as it is");
         fs::create_directories(testing_support::BinaryDir() + "/pngs");
         EXPECT_TRUE(
             SaveFormPicture(Main, testing_support::BinaryDir() + "/pngs/startup-settings-unreadable.png"));
     },
     "", ""},
    {"profile with 8,000 keys", WriteProfileWithManyKeys,
     [] {
         const TVideoProfile* Profile = ProfileNamed("Many Keys");
         ASSERT_NE(Profile, nullptr);
         ASSERT_EQ(Profile->AdditionalParamNames->GetCount(), ManyKeys);
         ASSERT_EQ(Profile->AdditionalParamValues->GetCount(), ManyKeys);
         EXPECT_EQ(Profile->AdditionalParamNames->Get(ManyKeys - 1), "key7999");
         EXPECT_EQ(Profile->AdditionalParamValues->Get(ManyKeys - 1), "value 7999");
     },
     "", ""},
    {"damaged skin picture",
     [](const std::string& Bin) { Truncate(Bin + "Skins/Vantlor/controls.bmp"); },
     {},
     "Bitmap image is not valid",
     "Skins/Vantlor/controls.bmp"},
    {"skin number out of range",
     [](const std::string& Bin) {
         SetLine(Bin + "Skins/Vantlor/Skin.ini", "clientrect", "4294967296,0,0,0");
     },
     {},
     "'4294967296' is not a valid integer value",
     "Skins/Vantlor/Skin.ini"},
    {"damaged main window picture",
     [](const std::string& Bin) { Truncate(Bin + "Resources/topbuttons.png"); },
     {},
     "PNG image is not valid",
     "Resources/topbuttons.png"},
};

INSTANTIATE_TEST_SUITE_P(Files, StartupFiles, testing::ValuesIn(kStartCases),
                         testing_support::NamedBy<&TStartCase::Name>());

} // namespace
