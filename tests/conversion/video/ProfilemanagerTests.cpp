// Video profiles and their files, and the profile manager.
#include "app/EnvLoader.h"
#include "conversion/EncoderObject.h"
#include "conversion/Profilemanager.h"
#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/gui/Forms.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

using testing_support::TempFolder;

using Maker = std::function<std::unique_ptr<TVideoProfile>(const std::string& Name, const std::string& File)>;
template <class T> Maker MakerOf() {
    return [](const std::string& Name, const std::string& File) { return std::make_unique<T>(Name, File); };
}

struct ClassCase {
    const char* Class;
    Maker Make;
    std::uint8_t Code;
    const char* VideoFormat;
    const char* Section;
    const char* Extension;
    int Width, Height;
};

const ClassCase kClasses[] = {
    {"3GP", MakerOf<T3GPProfile>(), kFormatCode3GP, "3GPP", "3GPProfile", ".3gp", 176, 144},
    {"AVI", MakerOf<TAVIProfile>(), kFormatCodeAVI, "AVI", "AVIProfile", ".avi", 320, 240},
    {"MPEG", MakerOf<TMPEGProfile>(), kFormatCodeMPEG, "MPEG", "MPEGProfile", ".mpg", 320, 240},
    {"MP4", MakerOf<TMP4Profile>(), kFormatCodeMP4, "MP4", "MP4Profile", ".mp4", 320, 240},
    {"WMV", MakerOf<TWMVProfile>(), kFormatCodeWMV, "WMV", "WMVProfile", ".wmv", 320, 240},
    {"Real", MakerOf<TRealProfile>(), kFormatCodeReal, "REAL", "RealProfile", ".rm", 176, 144},
    {"MOV", MakerOf<TMOVProfile>(), kFormatCodeMOV, "MOV", "MOVProfile", ".mov", 320, 240},
    {"FLV", MakerOf<TFLVProfile>(), kFormatCodeFLV, "FLV", "FLVProfile", ".flv", 320, 240},
};

TEST(VideoProfile, EveryClassRoundTripsItsDefaultsThroughItsFile) {
    TempFolder folder;
    for (const ClassCase& c : kClasses) {
        auto profile = c.Make("Default " + std::string(c.Class), "");
        EXPECT_EQ(profile->FormatCode, c.Code) << c.Class;
        EXPECT_EQ(profile->Extension, c.Extension) << c.Class;
        EXPECT_EQ(profile->Width, c.Width) << c.Class;
        EXPECT_EQ(profile->Height, c.Height) << c.Class;
        EXPECT_STREQ(profile->VideoFormatName(), c.VideoFormat);
        EXPECT_STREQ(profile->FormatSection(), c.Section);

        std::string path = folder / (std::string(c.Class) + ".pf");
        ASSERT_TRUE(profile->Save(path)) << c.Class;
        EXPECT_EQ(profile->FileName, path);
        std::string text = folder.Read(std::string(c.Class) + ".pf");
        EXPECT_NE(text.find("ProfileName=\"Default " + std::string(c.Class) + "\""), std::string::npos)
            << text;
        EXPECT_EQ(text.find("[AdditionalParam]"), std::string::npos) << "no section for no entries";

        auto loaded = c.Make("other", path);
        ASSERT_TRUE(loaded->Load()) << c.Class;
        EXPECT_EQ(loaded->ProfileName, profile->ProfileName);
        EXPECT_TRUE(loaded->Equals(profile.get())) << c.Class;
        // A file of another class is not this class's.
        for (const ClassCase& other : kClasses)
            if (other.Code != c.Code)
                EXPECT_FALSE(other.Make("x", path)->Load()) << other.Class << " " << c.Class;
    }
}

TEST(VideoProfile, WritesTheMPEGFileInTableOrder) {
    TempFolder folder;
    TMPEGProfile profile("Beta", "");
    profile.AdditionalParamNames->Add("g");
    profile.AdditionalParamValues->Add("12");
    profile.AdditionalParamNames->Add("f");
    profile.AdditionalParamValues->Add("vob");
    ASSERT_TRUE(profile.Save(folder / "b.pf"));
    EXPECT_EQ(folder.Read("b.pf"), "[ProfileCommon]\n"
                                   "ProfileName=\"Beta\"\n"
                                   "VideoFormat=MPEG\n"
                                   "\n"
                                   "[MPEGProfile]\n"
                                   "MPEGVersion=1\n"
                                   "Width=320\n"
                                   "Height=240\n"
                                   "FrameRate=23.97\n"
                                   "VideoBitrate=1150000\n"
                                   "UseVBR=0\n"
                                   "VideoVBRMaxBitrate=1150000\n"
                                   "VideoVBRMinBitrate=0\n"
                                   "MPEGAudioType=0\n"
                                   "AudioFrequency=48000\n"
                                   "AudioChannels=2\n"
                                   "AudioBitrate=224000\n"
                                   "\n"
                                   "[AdditionalParam]\n"
                                   "g=12\n"
                                   "f=vob\n"
                                   "\n");
}

TEST(VideoProfile, ReadsWhatOtherWritersLeave) {
    TempFolder folder;
    struct Case {
        const char* Text;
        bool Loads;
        std::string Name;
        std::function<void(const TVideoProfile&)> Check;
    } cases[] = {
        {"[ProfileCommon]\nVideoFormat=mpeg\n[MPEGProfile]\nWidth=0x10\nMPEGVersion=257\n", true, "Unknow",
         [](const TVideoProfile& P) {
             auto& p = static_cast<const TMPEGProfile&>(P);
             EXPECT_EQ(p.Width, 16);
             EXPECT_EQ(p.MPEGVersion, 1) << "an int8 keeps its low 8 bits";
             EXPECT_EQ(p.Height, 240) << "missing keys read as the defaults";
         }},
        {"[ProfileCommon]\nProfileName=\"\"\nVideoFormat=MPEG\n[MPEGProfile]\nFrameRate=29,97\n", true, "",
         [](const TVideoProfile& P) {
             // A comma written on another machine still reads as the rate.
             EXPECT_DOUBLE_EQ(static_cast<const TMPEGProfile&>(P).FrameRate, 29.97);
         }},
        {"[ProfileCommon]\nProfileName=Gamma\nVideoFormat=AVI\n", false, "Gamma", nullptr},
        {"[ProfileCommon]\nProfileName=Delta\n", false, "Delta", nullptr},
        {"[ProfileCommon]\nVideoFormat=MPEG\n[mpegprofile]\nframerate=fast\n[AdditionalParam]\nb=1\na=2\nc="
         "3\n",
         true, "Unknow",
         [](const TVideoProfile& P) {
             EXPECT_DOUBLE_EQ(static_cast<const TMPEGProfile&>(P).FrameRate, 23.97);
             ASSERT_EQ(P.AdditionalParamNames->GetCount(), 3);
             EXPECT_EQ(P.AdditionalParamNames->Get(0), "b");
             EXPECT_EQ(P.AdditionalParamValues->Get(2), "3");
         }},
    };
    for (const Case& c : cases) {
        std::string path = folder.Write("p.pf", c.Text);
        TMPEGProfile profile("before", path);
        EXPECT_EQ(profile.Load(), c.Loads) << c.Text;
        EXPECT_EQ(profile.ProfileName, c.Name) << c.Text;
        if (c.Check) c.Check(profile);
    }

    T3GPProfile mobile(
        "m", folder.Write("m.pf", "[ProfileCommon]\nVideoFormat=3GPP\n[3GPProfile]\n3GPFormat=1\n"));
    EXPECT_EQ(mobile.Extension, ".3gp");
    ASSERT_TRUE(mobile.Load());
    EXPECT_EQ(mobile.Extension, ".3g2");
}

TEST(VideoProfile, SavingReplacesTheOldFileOnlyWhenTheNewOneIsWhole) {
    TempFolder folder;
    TAVIProfile profile("Keep", "");
    ASSERT_TRUE(profile.Save(folder / "old.pf"));
    // Another name: the new file is written and the old one removed.
    ASSERT_TRUE(profile.Save(folder / "new.pf"));
    EXPECT_FALSE(FileExists(folder / "old.pf"));
    EXPECT_TRUE(FileExists(folder / "new.pf"));
    // A target that cannot be written: the profile keeps its file and its path.
    EXPECT_FALSE(profile.Save(folder / "missing/folder/x.pf"));
    EXPECT_EQ(profile.FileName, folder / "new.pf");
    TAVIProfile reread("r", folder / "new.pf");
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.ProfileName, "Keep");
}

// What a case below hands the test program it starts afresh: the folder it works in, and which of its
// ways it runs.
constexpr const char* kProfileFolderVariable = "VANTLOR_PROFILE_FOLDER";
constexpr const char* kProfileWayVariable = "VANTLOR_PROFILE_WAY";

struct TSaveFault {
    const char* Name;
    std::function<void(const std::string& Path)> Strike;
};
const TSaveFault kSaveFaults[] = {
    {"file-size limit", [](const std::string&) { testing_support::LimitFileSize(64); }},
    {"no permission to read", [](const std::string& Path) { ASSERT_EQ(::chmod(Path.c_str(), 0200), 0); }},
};

// A case of the test below, in the test program started afresh by it, as an ordinary user, in the folder
// it is handed.
TEST(VideoProfile, DISABLED_SavesWhereTheSaveFails) {
    const char* Folder = std::getenv(kProfileFolderVariable);
    const char* Way = std::getenv(kProfileWayVariable);
    ASSERT_TRUE(Folder && Way) << "run by the case below alone";
    const TSaveFault& c = kSaveFaults[std::stoul(Way) % std::size(kSaveFaults)];
    SCOPED_TRACE(c.Name);
    const std::string path = std::string(Folder) + "/own.pf";
    testing_support::BecomeOrdinaryUser({Folder});
    TAVIProfile profile("Mine", path);
    profile.AdditionalParamNames->Add("note");
    profile.AdditionalParamValues->Add(std::string(200, 'n'));
    ASSERT_TRUE(profile.Save(path));
    c.Strike(path);
    profile.VideoBitrate = 1;
    EXPECT_FALSE(profile.Save(path));
    EXPECT_EQ(profile.FileName, path);
}

// A save that cannot be completed, or that would write over a file which cannot be read, fails and
// leaves the earlier file as it was. The cases run as an ordinary user, whom permission bits stop, in a
// process of their own (the test program started afresh, whose threads are all its own).
TEST(VideoProfile, ASaveThatFailsLeavesTheEarlierFileAsItWas) {
    for (std::size_t I = 0; I < std::size(kSaveFaults); ++I) {
        SCOPED_TRACE(kSaveFaults[I].Name);
        TempFolder folder;
        const std::string path = folder / "own.pf";
        testing_support::ExpectTestAgain("VideoProfile.DISABLED_SavesWhereTheSaveFails",
                                         {std::string(kProfileFolderVariable) + "=" + folder.Path(),
                                          std::string(kProfileWayVariable) + "=" + std::to_string(I)});
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        TAVIProfile reread("r", path);
        ASSERT_TRUE(reread.Load());
        EXPECT_EQ(reread.VideoBitrate, TAVIProfile("", "").VideoBitrate);
        ASSERT_EQ(reread.AdditionalParamValues->GetCount(), 1);
        EXPECT_EQ(reread.AdditionalParamValues->Get(0), std::string(200, 'n'));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
            << "no temporary file";
    }
}

// Saving onto another existing file rewrites the profile's keys and keeps what else the file holds:
// a section of another writer and a key of the profile's sections that the profile does not know.
// The profile's own file is written anew.
TEST(VideoProfile, SavingOntoAnotherFileKeepsItsOtherSectionsAndKeys) {
    TempFolder folder;
    const std::string text =
        "[ProfileCommon]\nProfileName=\"Old\"\nVideoFormat=AVI\nNote=mine\n[Foreign]\nKey=Value\n";
    const std::string own = folder.Write("own.pf", text), other = folder.Write("other.pf", text);
    TAVIProfile profile("New", own);
    for (const auto& [target, kept] : {std::pair{other, true}, std::pair{own, false}}) {
        SCOPED_TRACE(target);
        folder.Write(ExtractFileName(target), text);
        profile.FileName = own;
        ASSERT_TRUE(profile.Save(target));
        TMemIniFile saved(target);
        EXPECT_EQ(saved.ReadString("Foreign", "Key", ""), kept ? "Value" : "");
        EXPECT_EQ(saved.ReadString("ProfileCommon", "Note", ""), kept ? "mine" : "");
        EXPECT_EQ(saved.ReadString("ProfileCommon", "ProfileName", ""), "\"New\"");
        TAVIProfile reread("r", target);
        ASSERT_TRUE(reread.Load());
        EXPECT_EQ(reread.ProfileName, "New");
    }
}

TEST(VideoProfile, FileNamesFromNamesNeverCollide) {
    TempFolder folder;
    ForceDirectories(folder / "profiles");
    SetExecutableFolderForTesting(folder.Path() + "/");
    std::string savedPath = EnvLoader().ProfilePath;
    EnvLoader().ProfilePath = ".\\profiles\\"; // as the environment file writes it

    TFLVProfile slashes("a/b:c", "");
    EXPECT_EQ(slashes.BuildFileName(), folder.Path() + "/.\\profiles\\a_b_c.pf");
    ASSERT_TRUE(slashes.Save(""));
    EXPECT_TRUE(std::filesystem::exists(folder / "profiles/a_b_c.pf"));
    // Another name that maps to the same file gets a file of its own; saving again keeps it.
    TFLVProfile stars("a*b?c", "");
    ASSERT_TRUE(stars.Save(""));
    EXPECT_TRUE(std::filesystem::exists(folder / "profiles/a_b_c (2).pf"));
    ASSERT_TRUE(stars.Save(""));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "profiles"), {}), 2);
    TFLVProfile first("x", slashes.FileName);
    ASSERT_TRUE(first.Load());
    EXPECT_EQ(first.ProfileName, "a/b:c");
    // An empty name still makes a visible file.
    TFLVProfile empty("", "");
    ASSERT_TRUE(empty.Save(""));
    EXPECT_TRUE(std::filesystem::exists(folder / "profiles/_.pf"));

    EnvLoader().ProfilePath = savedPath;
    SetExecutableFolderForTesting("");
}

TEST(VideoProfile, EqualsAndCloneFollowEachClassesRules) {
    TMP4Profile a("Name", "/a.pf"), b("Name", "/b.pf");
    b.Extension = ".m4v";
    b.AdditionalParamNames->Add("g");
    b.AdditionalParamValues->Add("1");
    EXPECT_TRUE(a.Equals(&b)) << "path, extension and extra pairs are not compared";
    b.ProfileName = "name";
    EXPECT_FALSE(a.Equals(&b));
    TAVIProfile avi("Name", "");
    EXPECT_FALSE(a.Equals(&avi));

    TWMVProfile w1("W", ""), w2("W", "");
    w1.UseSystemProfile = w2.UseSystemProfile = true;
    w1.SystemProfileName = w2.SystemProfileName = "Broadband";
    w2.VideoBitrate = 1;
    EXPECT_TRUE(w1.Equals(&w2));
    w2.UseSystemProfile = false;
    EXPECT_FALSE(w1.Equals(&w2));

    TMOVProfile mov("M", "/m.pf");
    mov.UseVBR = true;
    mov.VideoVBRMaxBitrate = 5;
    mov.AdditionalParamNames->Add("k");
    mov.AdditionalParamValues->Add("v");
    std::unique_ptr<TVideoProfile> copy = mov.Clone();
    auto& movCopy = static_cast<TMOVProfile&>(*copy);
    EXPECT_FALSE(movCopy.UseVBR) << "the VBR fields of MOV are not copied";
    EXPECT_EQ(movCopy.VideoVBRMaxBitrate, 768000);
    EXPECT_TRUE(movCopy.Equals(&mov));
    EXPECT_EQ(movCopy.FileName, "/m.pf");
    movCopy.AdditionalParamValues->Clear();
    EXPECT_EQ(mov.AdditionalParamValues->GetCount(), 1) << "the copy shares nothing";
}

TEST(VideoProfile, EstimatesTheSize) {
    TMPEGProfile mpeg("m", "");
    EXPECT_EQ(mpeg.EstimateSize(1), 171);
    // The vendor formats count the audio rate their audio format names: 64 kbps, 44 kbps.
    EXPECT_EQ(TWMVProfile("w", "").EstimateSize(60), 6240);
    EXPECT_EQ(TRealProfile("r", "").EstimateSize(60), 1230);
    EXPECT_EQ(AudioFormatBitrate("no rate here"), 48000);
    // Days of a high rate stay the largest size, not a negative one.
    mpeg.VideoBitrate = 2000000000;
    EXPECT_EQ(mpeg.EstimateSize(1e6), 2147483647);
}

// ---- The manager ------------------------------------------------------------------------------

TEST(ProfileManager, KeepsProfilesSortedByFormatThenName) {
    TProfileManager manager("/nowhere/");
    manager.AddProfile(new TMPEGProfile("Beta", ""));
    manager.AddProfile(new TMPEGProfile("Alpha", ""));
    manager.AddProfile(new T3GPProfile("Gamma", ""));
    manager.AddProfile(new TMPEGProfile("apple", ""));
    manager.AddProfile(new TMPEGProfile("Zed", ""));
    manager.AddProfile(new TMPEGProfile("Al", ""));
    std::vector<std::string> names;
    for (int i = 0; i < manager.GetCount(); ++i)
        names.push_back(manager.GetProfile(i)->ProfileName);
    EXPECT_EQ(names, (std::vector<std::string>{"Gamma", "Al", "Alpha", "Beta", "Zed", "apple"}));
    EXPECT_THROW(manager.GetProfile(6), EListError);
}

TEST(ProfileManager, LoadsTheFolderSkippingWhatItCannotUse) {
    TempFolder folder;
    folder.Write("a.pf", "[ProfileCommon]\nProfileName=\"Clip\"\nVideoFormat=avi\n");
    folder.Write("b.pf", "[ProfileCommon]\nProfileName=Nameless format\n");
    folder.Write("c.pf", "[ProfileCommon]\nVideoFormat=FLV\n");
    folder.Write("d.pf", "[ProfileCommon]\nProfileName=Other\nVideoFormat=DIVX\n");
    folder.Write("e.txt", "[ProfileCommon]\nVideoFormat=FLV\n");
    folder.Write("empty.pf", "");
    // A folder whose name matches is visited too, and cannot be read: it is reported, and the files
    // after it still load. An empty file names no format and is skipped without a word.
    ForceDirectories(folder / "b0.pf");
    TProfileManager manager(folder.Path() + "/");
    std::vector<std::string> reported;
    manager.OnLoadFailure = [&](const std::string& Text) { reported.push_back(Text); };
    manager.LoadProfiles();
    ASSERT_EQ(manager.GetCount(), 2);
    EXPECT_EQ(manager.GetProfile(0)->ProfileName, "Clip");
    EXPECT_EQ(manager.GetProfile(1)->ProfileName, "Unknow");
    EXPECT_EQ(manager.GetProfile(1)->FileName, folder / "c.pf");
    EXPECT_EQ(reported, std::vector<std::string>{"Failed to read the Profiles file:\n" + folder / "b0.pf" +
                                                 " (" + SysErrorMessage(EISDIR) + ")"});

    // Deleting removes the file; the object stays readable for whoever still shows it.
    std::unique_ptr<TVideoProfile> removed(manager.GetProfile(0));
    manager.DeleteProfile(0);
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_FALSE(FileExists(folder / "a.pf"));
    EXPECT_EQ(removed->ProfileName, "Clip");

    // A second load replaces the list.
    manager.LoadProfiles();
    EXPECT_EQ(manager.GetCount(), 1);
}

// The loading of the test below, in the test program started afresh by it, as an ordinary user, in the
// folder it is handed.
TEST(ProfileManager, DISABLED_LoadsAsAnOrdinaryUser) {
    const auto Handed = testing_support::HandedFolder(kProfileFolderVariable);
    ASSERT_TRUE(Handed) << "run by the case below alone";
    const testing_support::TFolderNames& folder = *Handed;
    const std::string locked = folder / "a.pf";
    testing_support::BecomeOrdinaryUser({folder.Path()});
    TProfileManager manager(folder.Path() + "/");
    std::vector<std::string> reported;
    manager.OnLoadFailure = [&](const std::string& Text) { reported.push_back(Text); };
    manager.LoadProfiles();
    EXPECT_EQ(reported, std::vector<std::string>{"Failed to read the Profiles file:\n" + locked + " (" +
                                                 SysErrorMessage(EACCES) + ")"});
    ASSERT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetProfile(0)->FileName, folder / "c.pf");
}

// A profile file the user may not read is reported with its path, and the files after it still load.
// The case runs as an ordinary user, whom permission bits stop, in a process of its own (the test
// program started afresh, whose threads are all its own).
TEST(ProfileManager, AFileTheUserMayNotReadIsReported) {
    TempFolder folder;
    const std::string locked =
        folder.Write("a.pf", "[ProfileCommon]\nProfileName=\"Locked\"\nVideoFormat=AVI\n");
    folder.Write("c.pf", "[ProfileCommon]\nVideoFormat=FLV\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0200), 0);
    testing_support::ExpectTestAgain("ProfileManager.DISABLED_LoadsAsAnOrdinaryUser",
                                     {std::string(kProfileFolderVariable) + "=" + folder.Path()});
}

// Without a handler, a file that cannot be read is reported in the application's message box: the
// text and the path, the application's title as the caption, an OK button.
TEST(ProfileManager, ReportsAFailedFileInTheMessageBoxWithoutAHandler) {
    TempFolder folder;
    ForceDirectories(folder / "b0.pf");
    folder.Write("c.pf", "[ProfileCommon]\nVideoFormat=FLV\n");
    win::backend::HeadlessSession session;
    TApplication app(nullptr);
    app.Title = "Profile loader";
    MessageBoxAnswer answer(&app, session);
    answer.Arm();
    TProfileManager manager(folder.Path() + "/");
    manager.LoadProfiles();
    EXPECT_EQ(answer.Caption, "Profile loader");
    EXPECT_EQ(answer.Text, "Failed to read the Profiles file:\n" + folder / "b0.pf" + " (" +
                               SysErrorMessage(EISDIR) + ")");
    ASSERT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetProfile(0)->FileName, folder / "c.pf");
}

} // namespace
