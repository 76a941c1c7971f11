// What the DVD tools tell their user, run as child processes: how to use them, each cause of a failure
// once and in words (no result number, no second telling by the libraries under them), what became of
// the file asked for (an earlier file of that name stays, as the window says), and one numbering of
// the audio streams for the lister and the converters.

#include "engine/plugins/EncoderSettings.h"
#include "tests/conversion/ToolProcess.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace tool_messages {

using testing_support::Count;
using testing_support::RunTool;
using testing_support::RunToolUnder;

const std::string Earlier = "an earlier file of that name";
const std::string Multi = testing_support::DvdDir() + "/tests/multi";

// A run that fails, and one that is refused before it begins: the tool says each cause once, in
// words, and what became of the file asked for; an earlier file under that name stays as it was. A
// cause met again on the same file (a write, then the seek or the flush that closes the file) is told
// once, and no general status line ("Encoder initialization failure", "An error occurs when
// encoding") follows a cause told in words.
TEST(ToolMessagesTest, AFailedOrRefusedRunSaysEachCauseOnceAndWhatBecameOfTheFile) {
    constexpr int kRefused = 2;
    constexpr int kEncoderInitFailure = 2;
    constexpr int kEncodingError = 4;
    constexpr rlim_t kSmallFile = 16 * 1024; // far less than the title's file: a write fails
    struct Case {
        const char* Name;
        const char* Tool;
        std::vector<std::string> Args; // after the DVD, title and audio stream; OUT is the output
        const char* Output;            // in the folder out/
        bool EarlierFile;              // an earlier file stands under the output's name
        rlim_t FileLimit;              // 0: none
        bool ReadOnly;                 // the output's folder may not be written (by an ordinary user)
        int Exit;
        std::vector<std::string> Told; // each said once; OUT is the output's path
    };
    const Case cases[] = {
        {"a write fails over an earlier file",
         "dvdconvert",
         {"Encoder_WAVE.dll", "OUT"},
         "t.wav",
         true,
         kSmallFile,
         false,
         kEncodingError,
         {"OUT was not finished: the earlier file stays as it was\n", "File too large"}},
        {"a write fails, nothing before",
         "dvdconvert",
         {"Encoder_WAVE.dll", "OUT"},
         "t.wav",
         false,
         kSmallFile,
         false,
         kEncodingError,
         {"OUT was not finished and was removed\n", "File too large"}},
        {"MP3: a write fails, then the seek that finishes the file",
         "dvdconvert",
         {"Encoder_lame.dll", "OUT"},
         "t.mp3",
         false,
         kSmallFile,
         false,
         kEncodingError,
         {"dvdconvert: cannot write OUT: write failed: File too large\n", "File too large"}},
        {"video: a picture's write fails, then the trailer's",
         "dvdvideoconvert",
         {"MP4_H264", "OUT"},
         "t.mp4",
         false,
         kSmallFile,
         false,
         kEncodingError,
         {"File too large"}},
        {"a folder that is not there",
         "dvdconvert",
         {"Encoder_WAVE.dll", "OUT"},
         "nodir/t.wav",
         false,
         0,
         false,
         kEncoderInitFailure,
         {"dvdconvert: cannot write OUT: No such file or directory\n"}},
        {"a folder that may not be written",
         "dvdconvert",
         {"Encoder_WAVE.dll", "OUT"},
         "t.wav",
         false,
         0,
         true,
         kEncoderInitFailure,
         {"dvdconvert: cannot write OUT: Permission denied\n"}},
        {"a plug-in that is not installed",
         "dvdconvert",
         {"Encoder_nope.dll", "OUT"},
         "t.wav",
         true,
         0,
         false,
         kRefused,
         {"dvdconvert: there is no encoder plug-in Encoder_nope.dll; the plug-ins are ", "Encoder_lame.dll",
          "Encoder_WAVE.dll"}},
        {"a setting the plug-in does not take",
         "dvdconvert",
         {"Encoder_lame.dll", "OUT", "0=9"},
         "t.mp3",
         true,
         0,
         false,
         kRefused,
         {"dvdconvert: setting 0 of Encoder_lame.dll (bitrate mode) cannot be 9: it takes 0 constant, 1 "
          "average, 2 variable\n"}},
        {"a setting's value out of range, where the encoder would take its nearest",
         "dvdconvert",
         {"Encoder_lame.dll", "OUT", "0=0", "1=99999"},
         "t.mp3",
         false,
         0,
         false,
         kRefused,
         {"dvdconvert: setting 1 of Encoder_lame.dll (constant bitrate, kbit/s) cannot be 99999: it takes "
          "8, "}},
        {"settings the encoder would change together, over an earlier file",
         "dvdconvert",
         {"Encoder_lame.dll", "OUT", "1=320", "8=22050"},
         "t.mp3",
         true,
         0,
         false,
         kRefused,
         {"dvdconvert: settings 1 and 8 of Encoder_lame.dll (constant bitrate, kbit/s; sample rate, Hz) "
          "cannot "
          "be 320 and 22050 together: at 22050 Hz a constant bitrate is one of 8, 16, 24, 32, 40, 48, 56, "
          "64, "
          "80, 96, 112, 128, 144 or 160 kbit/s\n"}},
        {"a variable bitrate without its limits",
         "dvdconvert",
         {"Encoder_OggVorbis.dll", "OUT", "0=1"},
         "t.ogg",
         false,
         0,
         false,
         kRefused,
         {"dvdconvert: setting 0 of Encoder_OggVorbis.dll (mode) cannot be 1: a variable bitrate needs its "
          "lowest or its highest bitrate, or both\n"}},
        {"a free format stereo frame with no room past its side information, which the encoder would end "
         "the tool on",
         "dvdconvert",
         {"Encoder_lame.dll", "OUT", "0=0", "1=8", "10=1"},
         "t.mp3",
         false,
         0,
         false,
         kRefused,
         {"dvdconvert: settings 1 and 10 of Encoder_lame.dll (constant bitrate, kbit/s; free format "
          "bitstream) cannot be 8 and 1 together: at the source's 48000 Hz a free format stereo stream "
          "carries at least 16 kbit/s: a frame of less holds nothing but its own header and side "
          "information\n"}},
        {"a setting's value that is no whole number",
         "dvdconvert",
         {"Encoder_WAVE.dll", "OUT", "1=44.1k"},
         "t.wav",
         false,
         0,
         false,
         kRefused,
         {"dvdconvert: setting 1 of Encoder_WAVE.dll (sample rate, Hz) cannot be \"44.1k\": it takes -1 the "
          "source's, or 8000 to 192000\n"}},
        {"a profile that is not there",
         "dvdvideoconvert",
         {"nope", "OUT"},
         "t.mp4",
         true,
         0,
         false,
         kRefused,
         {"dvdvideoconvert: there is no video profile nope; the profiles in " + testing_support::BinDir() +
              "/profiles/ are ",
          "MP4_H264"}},
        // A script's variable left unset: the wrong argument that it is, as a folder that is not there.
        {"an empty output name",
         "dvdconvert",
         {"Encoder_WAVE.dll", ""},
         "t.wav",
         false,
         0,
         false,
         kRefused,
         {"dvdconvert: OUTPUT is empty: give the name of the file to write\n"}},
        {"an empty output name, for a video",
         "dvdvideoconvert",
         {"MP4_H264", ""},
         "t.mp4",
         false,
         0,
         false,
         kRefused,
         {"dvdvideoconvert: OUTPUT is empty: give the name of the file to write\n"}},
        {"an output that names a folder",
         "dvdconvert",
         {"Encoder_WAVE.dll", "OUTDIR/"},
         "t.wav",
         false,
         0,
         false,
         kRefused,
         {"dvdconvert: OUTPUT OUTDIR/ names a folder: give the name of the file to write\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TempFolder folder;
        const std::filesystem::path out = std::filesystem::path(folder / "out") / c.Output;
        const std::filesystem::path at = out.parent_path();
        if (std::string(c.Output).find('/') == std::string::npos) std::filesystem::create_directories(at);
        if (c.EarlierFile) std::ofstream(out, std::ios::binary) << Earlier;
        if (c.ReadOnly) {
            testing_support::HandOver({folder.Path()});
            std::filesystem::permissions(at, std::filesystem::perms(0555));
        }
        std::vector<std::string> args = {Multi, "2", "1"};
        for (const std::string& arg : c.Args)
            args.push_back(arg == "OUT" ? out.string() : arg == "OUTDIR/" ? at.string() + "/" : arg);
        const auto [exit, told] = RunTool(c.Tool, args, folder / "log", [&] {
            if (c.ReadOnly) testing_support::BecomeOrdinaryUser();
            if (c.FileLimit == 0) return;
            const rlimit limit{c.FileLimit, c.FileLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        if (c.ReadOnly) std::filesystem::permissions(at, std::filesystem::perms(0755));
        EXPECT_EQ(exit, c.Exit) << told;
        for (const std::string& line : c.Told) {
            const std::string said =
                std::regex_replace(std::regex_replace(line, std::regex("OUTDIR/"), at.string() + "/"),
                                   std::regex("OUT\\b"), out.string());
            EXPECT_EQ(Count(told, said), 1u) << said << " in:\n" << told;
        }
        // Nothing begun (refused, or an encoder that could not begin) is nothing unfinished; no cause
        // comes twice, as a number or as a status line after it.
        if (c.Exit == kRefused || c.Exit == kEncoderInitFailure)
            EXPECT_EQ(Count(told, "not finished"), 0u) << told;
        for (const char* never : {"result", "DVD engine", "Encoder plug-in", "Encoder initialization failure",
                                  "An error occurs when encoding"})
            EXPECT_EQ(Count(told, never), 0u) << never << " in:\n" << told;
        // The earlier file as it was where there was one: nothing else, not even a part.
        const std::string name = out.filename().string();
        const std::vector<std::string> left =
            c.EarlierFile ? std::vector<std::string>{name} : std::vector<std::string>{};
        if (std::filesystem::exists(at)) EXPECT_EQ(testing_support::EntriesOf(at.string()), left);
        if (c.EarlierFile) EXPECT_EQ(folder.Read("out/" + name), Earlier);
    }
}

// A run that completes with its file under another name than asked for (here a name too long for a
// file, shortened) says where the file is, as the one thing it says, and exits with a status of its own:
// nothing failed in the encoding. (A file left under its temporary name: FullDiskTests.)
TEST(ToolMessagesTest, AResultUnderAnotherNameIsToldWithAStatusOfItsOwn) {
    constexpr int kKeptElsewhere = 6;
    testing_support::TempFolder folder;
    const std::string stem(300, 'L');
    const std::string asked = folder / (stem + ".wav");
    const std::string written = folder / (stem.substr(0, 251) + ".wav");
    const auto [exit, told] =
        RunTool("dvdconvert", {Multi, "2", "1", "Encoder_WAVE.dll", asked}, folder / "log");
    EXPECT_EQ(exit, kKeptElsewhere) << told;
    EXPECT_EQ(told, "dvdconvert: " + stem + ".wav is too long for a file name: written as " + written + "\n");
    EXPECT_GT(std::filesystem::file_size(written), 0u);
}

// A source that cannot be opened is told once, by the tool, and named once.
TEST(ToolMessagesTest, ASourceThatCannotBeOpenedIsToldOnce) {
    testing_support::TempFolder folder;
    const std::string missing = folder / "missing";
    for (const char* tool : {"dvdinfo", "dvdconvert"}) {
        SCOPED_TRACE(tool);
        std::vector<std::string> args = {missing};
        if (std::string(tool) == "dvdconvert")
            args.insert(args.end(), {"1", "1", "Encoder_WAVE.dll", "t.wav"});
        const auto [exit, told] = RunTool(tool, args, folder / "log");
        EXPECT_EQ(exit, 1) << told;
        EXPECT_EQ(told, std::string(tool) + ": not a readable DVD source: " + missing + " does not exist\n");
    }
}

// A title whose VOB in a DVD folder is not there, is no file (a pipe, which the disc library would wait
// on for ever, a folder, a device), is empty or shorter than one block (what a failed copy often leaves):
// the lister lists the title as one that cannot be read, naming the file, and the converters refuse it
// naming the file, before anything is written; none of them takes it for a disc that stopped answering.
// The other title of the disc (its own title set) is listed and converts as before.
TEST(ToolMessagesTest, ATitleVobThatIsNotThereOrIsNoFileIsNamed) {
    namespace fs = std::filesystem;
    constexpr int kRefused = 2;
    testing_support::TempFolder folder;
    const fs::path dvd = folder / "dvd", videoTs = dvd / "VIDEO_TS";
    fs::copy(testing_support::DvdDir() + "/tests/cells", dvd, fs::copy_options::recursive);
    const fs::path second = videoTs / "VTS_02_1.VOB", kept = folder / "VTS_02_1.VOB";
    fs::rename(second, kept);
    const struct {
        const char* Name;
        std::function<void()> Make; // in place of the second title's VOB
        std::string Told;           // after the title's number
        bool Converters;            // the converters are run too
    } cases[] = {
        {"not there", [] {}, second.string() + " does not exist", true},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(second.c_str(), 0644), 0); },
         second.string() + " is a FIFO (a named pipe), not a file", true},
        {"a folder", [&] { fs::create_directory(second); }, second.string() + " is a folder, not a file",
         false},
        {"a link to a device, in lower case",
         [&] { fs::create_symlink("/dev/null", videoTs / "vts_02_1.vob"); },
         (videoTs / "vts_02_1.vob").string() + " is a device, not a file", false},
        {"empty", [&] { std::ofstream(second.string()); }, second.string() + " is empty", true},
        {"shorter than one block", [&] { std::ofstream(second.string()) << "a block cut short"; },
         second.string() + " is shorter than one block", false},
    };
    const std::string out = folder / "t.wav";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const fs::path& made : {second, videoTs / "vts_02_1.vob"})
            fs::remove_all(made);
        c.Make();
        const auto [listed, list] = RunTool("dvdinfo", {dvd.string()}, folder / "log");
        EXPECT_EQ(listed, 0) << list;
        EXPECT_NE(list.find("Title 01  00:01:04.00"), std::string::npos) << list;
        EXPECT_NE(list.find("\nTitle 02  cannot be read: " + c.Told + "\n"), std::string::npos) << list;
        if (!c.Converters) continue;
        for (const auto& [tool, encoder] :
             {std::pair<std::string, std::string>{"dvdconvert", "Encoder_WAVE.dll"},
              std::pair<std::string, std::string>{"dvdvideoconvert", "3GP_Mobile"}}) {
            const auto [exit, told] = RunTool(tool, {dvd.string(), "2", "1", encoder, out}, folder / "log");
            EXPECT_EQ(exit, kRefused) << told;
            EXPECT_EQ(told, tool + ": title 2 cannot be read: " + c.Told + "\n");
            EXPECT_FALSE(fs::exists(out));
        }
    }
}

// This program's own limit on its open files is told as such, never as the disc's fault, at every limit
// tried. Under a real limit (prlimit --nofile) a tool that cannot open what it needs (an information file,
// a title VOB, the second part of a title's VOBs, its output) says that too many files are open in it,
// in those words wherever it struck, and exits with the one status of that cause; none says the disc
// stopped answering or a file is not there, nor calls the source unreadable.
TEST(ToolMessagesTest, ThisProgramsLimitOnOpenFilesIsToldAsSuch) {
    // The test bodies of the address-sanitizer build are not instrumented: its runtime tells the build.
    if (::dlsym(RTLD_DEFAULT, "__asan_init"))
        GTEST_SKIP()
            << "the undefined-behaviour sanitizer's type check needs a descriptor of its own to look at "
               "memory, which a tool out of descriptors has not: the other builds run this";
    namespace fs = std::filesystem;
    testing_support::TempFolder folder;
    const std::string cells = testing_support::DvdDir() + "/tests/cells";
    // The cells DVD with its second title's VOB in two parts: the run opens the second part itself.
    const fs::path parts = folder / "parts";
    fs::copy(cells, parts, fs::copy_options::recursive);
    const fs::path vob = parts / "VIDEO_TS" / "VTS_02_1.VOB";
    std::vector<char> bytes(fs::file_size(vob));
    std::ifstream(vob, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    const std::size_t half = bytes.size() / 2 / 2048 * 2048;
    std::ofstream(vob, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(half));
    std::ofstream(parts / "VIDEO_TS" / "VTS_02_2.VOB", std::ios::binary)
        .write(bytes.data() + half, std::streamsize(bytes.size() - half));

    // Below 4 the system's loader cannot start a tool; the output is the last file they open, and from
    // about 12 on the tools convert these titles.
    constexpr int kFirstLimit = 4, kLastLimit = 11;
    constexpr int kOutOfFiles = 7;
    const char* const kNotTheDisc[] = {"stopped answering",
                                       "does not exist",
                                       "cannot be read by the disc library",
                                       "holds no readable",
                                       "not a readable DVD source",
                                       "Too many open files"};
    std::string toldAll;
    for (const std::string& dvd : {cells, parts.string()}) {
        for (int limit = kFirstLimit; limit <= kLastLimit; ++limit) {
            SCOPED_TRACE(dvd + ", " + std::to_string(limit) + " files");
            const std::vector<std::string> under = {"prlimit", "--nofile=" + std::to_string(limit)};
            // The lister opens what the converters open first, and the two copies alike.
            const auto [listed, list] = dvd == cells ? std::pair<int, std::string>{0, ""}
                                                     : RunToolUnder(under, "dvdinfo", {dvd}, folder / "log");
            const auto [exit, told] = RunToolUnder(
                under, "dvdconvert", {dvd, "2", "1", "Encoder_WAVE.dll", folder / "t.wav"}, folder / "log");
            for (const std::string& text : {list, told}) {
                for (const char* blame : kNotTheDisc)
                    EXPECT_EQ(text.find(blame), std::string::npos) << text;
                toldAll += text;
            }
            for (const auto& [status, text] : {std::pair{listed, list}, std::pair{exit, told}}) {
                EXPECT_TRUE(status == 0 || status == kOutOfFiles) << status << ": " << text;
                EXPECT_EQ(status == kOutOfFiles,
                          text.find("too many files open in this program") != std::string::npos)
                    << status << ": " << text;
            }
        }
    }
    // The limit met at the disc's files and at the output alike.
    for (const char* file : {"VTS_02_0.IFO cannot be opened", "VTS_02_1.VOB cannot be opened",
                             "VTS_02_2.VOB cannot be opened", "wav"})
        EXPECT_NE(toldAll.find(std::string(file) + ": too many files open in this program"),
                  std::string::npos)
            << file;
}

// A video run whose encoder cannot start its threads (the prlimit --nproc=12 among the limits
// tried, as a user of its own, whose processes are the run's alone) ends by itself, not by a signal, and
// says that no thread could be started, writing nothing; or converts.
TEST(ToolMessagesTest, AVideoRunWithoutItsThreadsSaysSoAndEndsByItself) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a user of its own, whose processes the limit counts, is the superuser's to become";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's own threads need the threads this case withholds";
#endif
    namespace fs = std::filesystem;
    testing_support::TempFolder folder;
    const std::string cells = testing_support::DvdDir() + "/tests/cells";
    // A user no one else runs as, and a folder it may write. The address sanitizer's leak check at exit
    // needs a thread of its own, which no one gets here.
    constexpr const char* kUser = "64997";
    fs::permissions(folder.Path(), fs::perms::all, fs::perm_options::add);
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck =
        "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
    for (const char* limit : {"3", "12", "20"}) {
        SCOPED_TRACE(std::string(limit) + " processes");
        const std::string out = folder / (std::string("v") + limit + ".mp4");
        const auto [exit, told] = RunToolUnder(
            {"env", noLeakCheck, "setpriv", std::string("--reuid=") + kUser, std::string("--regid=") + kUser,
             "--clear-groups", "prlimit", std::string("--nproc=") + limit},
            "dvdvideoconvert", {cells, "2", "1", "MP4_H264", out}, folder / "log");
        EXPECT_GE(exit, 0) << "ended by signal " << -exit << ": " << told;
        if (exit != 0) {
            EXPECT_NE(told.find("no thread could be started"), std::string::npos) << told;
            EXPECT_FALSE(fs::exists(out));
        } else {
            EXPECT_EQ(testing_support::ProbeAudio(out).Error, "");
        }
    }
}

// --help and -h print how to use the tool on the standard output and end it well; nothing is opened.
TEST(ToolMessagesTest, HelpTellsHowToUseTheTool) {
    const struct {
        const char* Tool;
        std::vector<std::string> Named; // what its help must name
    } cases[] = {
        {"dvdinfo", {"usage: dvdinfo SOURCE", "--vob", "numbered from 1"}},
        {"dvdconvert",
         {"usage: dvdconvert DVD TITLE AUDIO PLUGIN OUTPUT [ID=VALUE...]", "Encoder_lame.dll",
          "Encoder_WAVE.dll", "ID=VALUE  a setting", "usage: dvdconvert --help PLUGIN"}},
        {"dvdvideoconvert",
         {"usage: dvdvideoconvert DVD TITLE AUDIO PROFILE OUTPUT [CLIPS [SUBTITLE]]",
          testing_support::BinDir() + "/profiles/", "MP4_H264", "START-END"}},
    };
    testing_support::TempFolder folder;
    for (const auto& c : cases)
        for (const char* ask : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(c.Tool) + " " + ask);
            const auto [exit, told] = RunTool(c.Tool, {ask}, folder / "log");
            EXPECT_EQ(exit, 0) << told;
            EXPECT_EQ(told.rfind("usage: ", 0), 0u) << told;
            for (const std::string& named : c.Named)
                EXPECT_NE(told.find(named), std::string::npos) << named << " in:\n" << told;
        }
}

// dvdconvert --help PLUGIN lists every setting of the plug-in's table: its ID, what it sets and its
// default, and below them the values it takes; a plug-in that is not installed is told with the ones
// that are.
TEST(ToolMessagesTest, HelpListsEachPluginsSettings) {
    testing_support::TempFolder folder;
    for (const encoder_settings::PluginSettings& plugin : encoder_settings::AllPlugins()) {
        const std::string name = std::string(plugin.Plugin) + ".dll";
        SCOPED_TRACE(name);
        const auto [exit, told] = RunTool("dvdconvert", {"--help", name}, folder / "log");
        EXPECT_EQ(exit, 0) << told;
        if (plugin.Settings.empty()) {
            EXPECT_EQ(told, name + " takes no settings.\n");
            continue;
        }
        // The values as they read unwrapped.
        const std::string read = std::regex_replace(told, std::regex("\n {6}"), " ");
        for (const encoder_settings::Setting& s : plugin.Settings) {
            std::string id = std::to_string(s.Id);
            id.resize(4, ' ');
            const std::string entry = "  " + id + s.Meaning + "; default " +
                                      encoder_settings::DefaultText(s) + " " +
                                      encoder_settings::ValuesText(s) + "\n";
            EXPECT_EQ(Count(read, entry), 1u) << entry << " in:\n" << told;
        }
        // What the settings take together, after them, read on one line.
        const std::string together =
            plugin.Together ? std::string("Together: ") + plugin.Together : "Together:";
        EXPECT_EQ(Count(std::regex_replace(told, std::regex("\n"), " "), together), plugin.Together ? 1u : 0u)
            << told;
    }
    const auto [exit, told] = RunTool("dvdconvert", {"--help", "Encoder_nope.dll"}, folder / "log");
    EXPECT_EQ(exit, 2);
    EXPECT_EQ(told.rfind("dvdconvert: there is no encoder plug-in Encoder_nope.dll; the plug-ins are ", 0),
              0u)
        << told;
}

// A run that completes says nothing: neither the tool nor the libraries under it (an encoder's
// statistics) write to its output or error stream. A free format MP3 stream of 320 kbit/s at 8000 Hz
// takes four times the bytes a sample that the MPEG ladders' bitrates take, and is written as well. A
// Musepack file takes any name, though the encoder program under it writes only names that end in
// ".mpc" (any other it takes for one more input, and stops reading).
TEST(ToolMessagesTest, ARunThatCompletesSaysNothing) {
    const struct {
        const char* Tool;
        std::string Encoder;
        const char* Output;
        std::vector<std::string> Settings;
    } cases[] = {
        {"dvdconvert", "Encoder_lame.dll", "t.mp3", {}},
        {"dvdconvert", "Encoder_lame.dll", "free.mp3", {"0=0", "1=320", "8=8000", "10=1"}},
        {"dvdvideoconvert", "MP4_H264", "t.mp4", {}},
        {"dvdconvert", "Encoder_Musepack.dll", "t.musepack", {}},
        {"dvdconvert", "Encoder_Musepack.dll", "T.MPC", {}},
        {"dvdconvert", "Encoder_Musepack.dll", "t", {}},
    };
    testing_support::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Output);
        std::vector<std::string> args = {Multi, "2", "1", c.Encoder, folder / c.Output};
        args.insert(args.end(), c.Settings.begin(), c.Settings.end());
        const auto [exit, told] = RunTool(c.Tool, args, folder / "log");
        EXPECT_EQ(exit, 0);
        EXPECT_EQ(told, "");
        if (c.Encoder == "Encoder_Musepack.dll")
            EXPECT_EQ(testing_support::ProbeAudio(folder / c.Output).Codec, "musepack8");
    }
}

// A value the plug-in writes in place of the one asked for (the most an AAC channel carries at the
// title's 48000 Hz) is told once, before the run, which completes with that value in the file.
TEST(ToolMessagesTest, AValueWrittenInPlaceOfTheAskedOneIsToldOnce) {
    testing_support::TempFolder folder;
    const std::string out = folder / "t.aac";
    const std::string asked = folder / "asked.aac";
    const auto [exit, told] =
        RunTool("dvdconvert", {Multi, "2", "1", "Encoder_AacMp4.dll", out, "0=320000"}, folder / "log");
    EXPECT_EQ(exit, 0) << told;
    EXPECT_EQ(told, "dvdconvert: setting 0 of Encoder_AacMp4.dll (bitrate of each channel, bit/s) is 320000, "
                    "written as 288000: at 48000 Hz an AAC channel carries at most 288000 bit/s\n");
    // The file is the one the value told writes.
    const auto [askedExit, askedTold] =
        RunTool("dvdconvert", {Multi, "2", "1", "Encoder_AacMp4.dll", asked, "0=288000"}, folder / "log");
    EXPECT_EQ(askedExit, 0) << askedTold;
    EXPECT_EQ(askedTold, "");
    EXPECT_EQ(folder.Read("t.aac"), folder.Read("asked.aac"));
}

// The number dvdinfo gives an audio stream is the number dvdconvert takes for it: the file converted
// from it carries the tone the generator put on the stream of that language.
TEST(StreamNumberTest, TheListersNumberPicksTheSameStreamInTheConverter) {
    constexpr int kTitle = 2; // 3 seconds, in English and French
    const testdvd::Manifest manifest = testdvd::ReadManifest("multi");
    const std::vector<testdvd::AudioStream>& streams = manifest.Titles.at(kTitle - 1).Audio;
    ASSERT_EQ(streams.size(), 2u);
    testing_support::TempFolder folder;
    const auto [listed, list] = RunTool("dvdinfo", {Multi}, folder / "log");
    ASSERT_EQ(listed, 0) << list;
    const std::string title =
        list.substr(list.find("Title 02"), list.find("Title 03") - list.find("Title 02"));
    for (const testdvd::AudioStream& stream : streams) {
        SCOPED_TRACE(stream.Language);
        std::smatch number;
        ASSERT_TRUE(std::regex_search(title, number, std::regex("audio (\\d+) [^\\n]* - " + stream.Language)))
            << title;
        const std::string out = folder / (stream.Language + ".wav");
        const auto [exit, told] =
            RunTool("dvdconvert", {Multi, std::to_string(kTitle), number[1], "Encoder_WAVE.dll", out},
                    folder / "log");
        ASSERT_EQ(exit, 0) << told;
        const testing_support::AudioProbe probe = testing_support::ProbeAudio(out);
        ASSERT_EQ(probe.Error, "");
        EXPECT_NEAR(testing_support::DominantFrequency(probe.Left, probe.SampleRate, 200, 1000, 5),
                    stream.Tone, 5);
    }
}

} // namespace tool_messages
