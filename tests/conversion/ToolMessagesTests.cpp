// What the DVD tools tell their user, run as child processes: how to use them, each cause of a failure
// once and in words (no result number, no second telling by the libraries under them), what became of
// the file asked for (an earlier file of that name stays, as the window says), and one numbering of
// the audio streams for the lister and the converters.

#include "tests/conversion/ToolProcess.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace tool_messages {

using testing_support::Count;
using testing_support::RunTool;

const std::string Earlier = "an earlier file of that name";
const std::string Multi = testing_support::DvdDir() + "/tests/multi";

// A run that fails, and one that is refused before it begins: the tool says each cause once, in
// words, and what became of the file asked for; an earlier file under that name stays as it was.
TEST(ToolMessagesTest, AFailedOrRefusedRunSaysEachCauseOnceAndWhatBecameOfTheFile) {
    constexpr int kRefused = 2;
    constexpr int kEncoderInitFailure = 2;
    constexpr int kEncodingError = 4;
    constexpr rlim_t kSmallFile = 16 * 1024; // far less than the title's file: a write fails
    struct Case {
        const char* Name;
        const char* Tool;
        std::vector<std::string> Args; // after the DVD, title and audio stream; OUT is the output
        bool EarlierFile;              // an earlier file stands under the output's name
        rlim_t FileLimit;              // 0: none
        int Exit;
        std::vector<std::string> Told; // each said once; OUT is the output's path
    };
    const Case cases[] = {
        {"a write fails over an earlier file",
         "dvdconvert",
         {"Encoder_WAVE.dll", "OUT"},
         true,
         kSmallFile,
         kEncodingError,
         {"OUT was not finished: the earlier file stays as it was\n", ": File too large\n",
          "dvdconvert: An error occurs when encoding\n"}},
        {"a write fails, nothing before",
         "dvdconvert",
         {"Encoder_WAVE.dll", "OUT"},
         false,
         kSmallFile,
         kEncodingError,
         {"OUT was not finished and was removed\n", ": File too large\n"}},
        {"a plug-in that is not installed",
         "dvdconvert",
         {"Encoder_nope.dll", "OUT"},
         true,
         0,
         kRefused,
         {"dvdconvert: there is no encoder plug-in Encoder_nope.dll; the plug-ins are ", "Encoder_lame.dll",
          "Encoder_WAVE.dll"}},
        {"a plug-in that refuses its settings",
         "dvdconvert",
         {"Encoder_lame.dll", "OUT", "0=9"},
         true,
         0,
         kEncoderInitFailure,
         {"dvdconvert: cannot write OUT: unknown MP3 mode\n",
          "dvdconvert: Encoder initialization failure\n"}},
        {"a profile that is not there",
         "dvdvideoconvert",
         {"nope", "OUT"},
         true,
         0,
         kRefused,
         {"dvdvideoconvert: there is no video profile nope; the profiles in " + testing_support::BinDir() +
              "/profiles/ are ",
          "MP4_H264"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TempFolder folder;
        const std::string out = folder / (std::string(c.Tool) == "dvdconvert" ? "t.wav" : "t.mp4");
        if (c.EarlierFile) std::ofstream(out, std::ios::binary) << Earlier;
        std::vector<std::string> args = {Multi, "2", "1"};
        for (const std::string& arg : c.Args)
            args.push_back(arg == "OUT" ? out : arg);
        const auto [exit, told] = RunTool(c.Tool, args, folder / "log", [&] {
            if (c.FileLimit == 0) return;
            const rlimit limit{c.FileLimit, c.FileLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        EXPECT_EQ(exit, c.Exit) << told;
        for (const std::string& line : c.Told) {
            const std::string said = std::regex_replace(line, std::regex("OUT"), out);
            EXPECT_EQ(Count(told, said), 1u) << said << " in:\n" << told;
        }
        // Nothing begun (refused, or an encoder that could not begin) is nothing unfinished; no cause
        // comes twice or as a number.
        if (c.Exit == kRefused || c.Exit == kEncoderInitFailure)
            EXPECT_EQ(Count(told, "not finished"), 0u) << told;
        for (const char* never : {"result", "DVD engine", "Encoder plug-in"})
            EXPECT_EQ(Count(told, never), 0u) << never << " in:\n" << told;
        // The log, and the earlier file as it was where there was one: nothing else, not even a part.
        const std::string name = std::filesystem::path(out).filename().string();
        const std::vector<std::string> left =
            c.EarlierFile ? std::vector<std::string>{"log", name} : std::vector<std::string>{"log"};
        EXPECT_EQ(testing_support::EntriesOf(folder.Path()), left);
        if (c.EarlierFile) EXPECT_EQ(folder.Read(name), Earlier);
    }
}

// A source that cannot be opened is told once, by the tool.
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
        EXPECT_EQ(told, std::string(tool) + ": " + missing + ": not a readable DVD source: " + missing +
                            " does not exist\n");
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
          "Encoder_WAVE.dll", "ID=VALUE  a setting"}},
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

// A run that completes says nothing: neither the tool nor the libraries under it (an encoder's
// statistics) write to its output or error stream.
TEST(ToolMessagesTest, ARunThatCompletesSaysNothing) {
    const struct {
        const char* Tool;
        std::string Encoder;
        const char* Output;
    } cases[] = {
        {"dvdconvert", "Encoder_lame.dll", "t.mp3"},
        {"dvdvideoconvert", "MP4_H264", "t.mp4"},
    };
    testing_support::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tool);
        const auto [exit, told] =
            RunTool(c.Tool, {Multi, "2", "1", c.Encoder, folder / c.Output}, folder / "log");
        EXPECT_EQ(exit, 0);
        EXPECT_EQ(told, "");
    }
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
