// The vendor video libraries as the application reaches them: the wrappers and their "not ready"
// state, the lists the resource form fills, and the encoder objects' calls, on the stand-in libraries,
// on copies lacking one entry point and on a library that records every call.
#include "conversion/Profilemanager.h"
#include "conversion/VendorEncoderObject.h"
#include "tests/engine/vendor/RecordingVendorLibrary.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

using testing_support::BinaryDir;
using testing_support::BinDir;

// Wrapper tests compare readiness and the offered lists with the files in the program folder. The
// tests on the VendorObjectCalls fixture set the recording library's answers, build an encoder
// object from a profile and compare the logged calls, order included. Reading the log through
// Calls empties it, so each check sees only what happened since the last one, while answers stay
// set until the next SetUp. The final two tests use no library: one takes the Real wrapper away,
// the other checks the settings block byte by byte.
std::string StandIn(const std::string& Name) {
    return BinDir() + "/" + Name;
}
// The copies keep the file names of the complete libraries and differ by folder, so a test can
// pass the same name to StandIn or Lacking.
std::string Lacking(const std::string& Name) {
    return BinaryDir() + "/tests/lacking/" + Name;
}
const std::string kRecording = BinaryDir() + "/tests/recording_vendor.so";
const std::string kWM9 = WM9EncoderDllWarper::kLibraryName;
const std::string kReal = RealEncoderDllWarper::kLibraryName;

// Blank lines are dropped and the order is kept. A file that cannot be opened gives an empty list,
// which then fails the comparison with a filled one.
std::vector<std::string> Lines(const std::string& Path) {
    std::ifstream in(Path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(VendorWrappers, ReadyOnlyWithTheLibraryAndEveryEntryPoint) {
    struct Case {
        std::string WM9, Real;
        bool Ready;
    } cases[] = {
        {StandIn(kWM9), StandIn(kReal), true},
        {Lacking(kWM9), Lacking(kReal), false},
        {BinDir() + "/NoSuchLibrary.dll", BinDir() + "/NoSuchLibrary.dll", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WM9);
        WM9EncoderDllWarper wm9(c.WM9);
        RealEncoderDllWarper real(c.Real);
        EXPECT_EQ(wm9.IsReady(), c.Ready);
        EXPECT_EQ(real.IsReady(), c.Ready);
        // A wrapper that is not ready answers 0 and calls nothing.
        EXPECT_EQ(wm9.Init() != 0, c.Ready);
        EXPECT_EQ(wm9.GetAudioCodecCount() != 0, c.Ready);
        // On a wrapper that is not ready this creates nothing, and the handle stays null.
        real.RecreateEncoderHandle();
        EXPECT_EQ(real.Handle() != nullptr, c.Ready);

        // A local set of libraries leaves the process-wide one untouched for the other tests.
        VendorLibraries libraries;
        libraries.Load(c.WM9, c.Real);
        EXPECT_EQ(libraries.WM9 != nullptr, c.Ready);
        EXPECT_EQ(libraries.Real != nullptr, c.Ready);
        // Load has already created the first Real handle, so a caller need not do so before using
        // the wrapper.
        if (libraries.Real) EXPECT_NE(libraries.Real->Handle(), nullptr);
        // In the cases that are not ready the pointer passed is null; the list functions must
        // accept that and return an empty list.
        EXPECT_EQ(WMVAudioFormatNames(libraries.WM9.get()).empty(), !c.Ready);
        EXPECT_EQ(RealAudioFormats(libraries.Real.get()).empty(), !c.Ready);
    }
}

// What the resource form lists from the stand-ins matches the shipped lists of the audio role.
TEST(VendorWrappers, TheStandInsFillTheResourceFormsLists) {
    VendorLibraries libraries;
    libraries.Load(StandIn(kWM9), StandIn(kReal));
    ASSERT_TRUE(libraries.WM9 && libraries.Real);
    EXPECT_EQ(WMVAudioFormatNames(libraries.WM9.get()), Lines(BinDir() + "/WMA9Format.Lst"));
    EXPECT_EQ(WMVSystemProfileNames(libraries.WM9.get()),
              (std::vector<std::string>{"Local network - 1500 kbps video, 128 kbps audio",
                                        "Broadband - 768 kbps video, 64 kbps audio",
                                        "Portable device - 384 kbps video, 48 kbps audio",
                                        "Modem - 56 kbps video, 24 kbps audio"}));
    // Voice formats are not offered for video; the rest keep their library index, music first.
    using Format = std::pair<std::string, int>;
    EXPECT_EQ(RealAudioFormats(libraries.Real.get()),
              (std::vector<Format>{{"64 Kbps Music - RealAudio", 0},
                                   {"96 Kbps Music - RealAudio", 1},
                                   {"128 Kbps Music - RealAudio", 2},
                                   {"192 Kbps Music - RealAudio", 3},
                                   {"256 Kbps Music - RealAudio", 4},
                                   {"384 Kbps Music - RealAudio", 5}}));
    // The audiences are the lines of Audiences.Lst, in the audio role's numbering.
    win::HMODULE real = win::LoadLibrary(StandIn(kReal));
    // The audiences are read through the library's own entry points. The null handle shows that
    // the list can be read before any encoder handle exists.
    auto count = reinterpret_cast<Real_GetAvailableAudiencesCountProc>(
        win::GetProcAddress(real, "Real_GetAvailableAudiencesCount"));
    auto name = reinterpret_cast<Real_GetAvailableAudiencesNameProc>(
        win::GetProcAddress(real, "Real_GetAvailableAudiencesName"));
    std::vector<std::string> audiences;
    for (int i = 0; i < count(nullptr); ++i) {
        char buffer[kVendorNameSize];
        name(nullptr, i, buffer);
        audiences.push_back(buffer);
    }
    // The library is released only after the last call through count and name, since both point
    // into it. The names were copied into strings and outlive it.
    win::FreeLibrary(real);
    EXPECT_EQ(audiences, Lines(BinDir() + "/Audiences.Lst"));
}

// ---- The encoder objects on the recording library ---------------------------------------------

class VendorObjectCalls : public ::testing::Test {
protected:
    // The module loaded here is the one the wrappers open by path, so both sides work on the same
    // log and answers.
    void SetUp() override {
        FModule = win::LoadLibrary(kRecording);
        ASSERT_NE(FModule, nullptr) << win::LastModuleError();
        // Reset comes before anything else uses the library, so calls and answers left by an
        // earlier test cannot reach this one.
        Proc<RecordingResetProc>("RecordingReset")();
        // The log belongs to the library; the pointer may be used only while FModule is loaded.
        FLog = Proc<RecordingLogProc>("RecordingLog")();
        SetResult("WMV_GetHandle", 1); // every Windows Media object's handle shows as h1
        // LibraryName is static and shared by the whole process, so its old value is kept for
        // TearDown.
        FSaved = WM9EncoderDllWarper::LibraryName;
        WM9EncoderDllWarper::LibraryName = kRecording;
        TheVendorLibraries().Real = std::make_unique<RealEncoderDllWarper>(kRecording);
    }
    // LibraryName gets its old value back, but the Real wrapper is left null, so a later test that
    // needs one must load it itself. The module is released last, after the wrapper made from it
    // is gone.
    void TearDown() override {
        TheVendorLibraries().Real.reset();
        WM9EncoderDllWarper::LibraryName = FSaved;
        win::FreeLibrary(FModule);
    }
    // P must be the exact signature of the entry point, because the cast checks nothing.
    template <class P> P Proc(const char* Name) {
        return reinterpret_cast<P>(win::GetProcAddress(FModule, Name));
    }
    void SetResult(const char* Name, long long Value) {
        Proc<RecordingSetResultProc>("RecordingSetResult")(Name, Value);
    }
    // Passing the address of Names is enough, even for a temporary list, because the library
    // copies it during the call.
    void SetNames(const char* Name, const std::vector<std::string>& Names) {
        Proc<RecordingSetNamesProc>("RecordingSetNames")(Name, &Names);
    }
    static EncoderObjectArgs Args(int Width = 720, int Height = 576) {
        EncoderObjectArgs a;
        a.OutputPath = "/tmp/out";
        a.SourceWidth = Width;
        a.SourceHeight = Height;
        a.SourcePixelFormat = kPixelFormatYUV420;
        a.AudioSampleRate = 48000;
        a.AudioChannels = 2;
        return a;
    }
    // The log's calls that start with one of Prefixes, in order; the log is emptied.
    std::vector<std::string> Calls(std::initializer_list<const char*> Prefixes = {""}) {
        std::vector<std::string> out;
        // A prefix also selects longer names: "WMV_SetVideo" finds WMV_SetVideoCodec and
        // WMV_SetVideoBitrate. The break keeps a call that matches two prefixes from being listed
        // twice.
        for (const std::string& call : *FLog)
            for (const char* p : Prefixes)
                if (call.rfind(p, 0) == 0) {
                    out.push_back(call);
                    break;
                }
        // Calls that matched no prefix are discarded too, so everything a check needs must be
        // asked for in one go.
        FLog->clear();
        return out;
    }

    win::HMODULE FModule = nullptr;
    std::vector<std::string>* FLog = nullptr;
    std::string FSaved;
};

TEST_F(VendorObjectCalls, WindowsMediaChoosesCodecsAndFormatsByName) {
    // Expected is written without its "WMV_" prefix, and its last number is the position of the
    // chosen codec in VideoCodecs. Version 1, for instance, passes over "Windows Media Video 7"
    // and takes "Windows Media Video V8.1" at index 1.
    struct Case {
        std::vector<std::string> VideoCodecs;
        int Version;
        std::vector<std::string> AudioCodecs;
        std::string AudioFormat;
        std::string Expected;
    } cases[] = {
        {{"Windows Media Video 9", "Windows Media Video 8"},
         0,
         {"Windows Media Audio 9"},
         "B",
         "SetVideoCodec(h1,0)"},
        {{"Windows Media Video 7", "Windows Media Video V8.1"},
         1,
         {"Other", "Windows Media Audio 10.2"},
         "B",
         "SetVideoCodec(h1,1)"},
        // Nothing accepted: codec 0.
        {{"Windows Media Video 7", "Windows Media Video 8"},
         2,
         {"Windows Media Audio 9 Pro"},
         "missing",
         "SetVideoCodec(h1,0)"},
        {{"Windows Media Video 8 Screen", "Windows Media Video 9.1"},
         2,
         {"Windows Media Audio 8"},
         "C",
         "SetVideoCodec(h1,1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected + " v" + std::to_string(c.Version));
        // The count must be set next to the names: the recording library does not derive it from
        // the list and would answer 1.
        SetResult("WMV_GetVideoCodecCount", std::int64_t(c.VideoCodecs.size()));
        SetNames("WMV_GetVideoCodecName", c.VideoCodecs);
        SetResult("WMV_GetAudioCodecCount", std::int64_t(c.AudioCodecs.size()));
        SetNames("WMV_GetAudioCodecName", c.AudioCodecs);
        SetResult("WMV_GetAudioFormatCount", 3);
        // The blanks and the tab show that names are compared trimmed: the profile's "B" finds
        // "B\t" at index 1.
        SetNames("WMV_GetAudioFormat", {" A ", "B\t", "C"});
        TWMVProfile profile("p", "");
        profile.WMV_Version = std::int8_t(c.Version);
        profile.AudioFormatName = c.AudioFormat;
        std::unique_ptr<TEncoderObject> object(profile.CreateEncoderObject(Args()));
        auto calls = Calls({"WMV_SetVideoCodec", "WMV_SetAudioCodecAndFormat"});
        // In the cases with two audio codecs the wanted one comes second; a single codec is taken
        // as index 0.
        int audioCodec = c.AudioCodecs.size() > 1 ? 1 : 0;
        // The name "missing" is in no list and falls back to the first format.
        int format = c.AudioFormat == "B" ? 1 : c.AudioFormat == "C" ? 2 : 0;
        EXPECT_EQ(calls,
                  (std::vector<std::string>{"WMV_SetAudioCodecAndFormat(h1," + std::to_string(audioCodec) +
                                                "," + std::to_string(format) + ")",
                                            "WMV_" + c.Expected}));
        // Destroying the object logs calls of its own, so the log is emptied afterwards to give
        // the next case a clean start.
        object.reset();
        FLog->clear();
    }
}

TEST_F(VendorObjectCalls, WindowsMediaConfiguresAndEndsOnlyWhatBegan) {
    TWMVProfile profile("p", "");
    // The odd width is rounded down to 718, and both the output size and the input parameters must
    // carry the rounded value.
    profile.Width = 719;
    profile.Height = 480;
    profile.UseVBR = true;
    profile.VBRVideoQuality = 75;
    auto object = std::unique_ptr<TEncoderObject>(profile.CreateEncoderObject(Args()));
    EXPECT_EQ(
        Calls({"WMV_SetVideo", "WMV_SetInputParms", "WMV_SetupDestination", "WMV_SetUseSystemProfile"}),
        (std::vector<std::string>{
            "WMV_SetVideoUseUncompressed(h1,0)", "WMV_SetVideoCodec(h1,0)", "WMV_SetVideoUseVBR(h1,1)",
            "WMV_SetVideoVBRMode(h1,1)", "WMV_SetVideoQuality(h1,100)", "WMV_SetVideoBitrate(h1,768000)",
            "WMV_SetVideoVBRQuality(h1,75)", "WMV_SetVideoVBRMaxBitrate(h1,0)",
            "WMV_SetVideoVBRMaxBuffer(h1,0)", "WMV_SetVideoBufferWindow(h1,10000)",
            "WMV_SetVideoFPS(h1,23.97)", "WMV_SetVideoSecsKeyframe(h1,8)", "WMV_SetUseSystemProfile(h1,0,0)",
            "WMV_SetVideoWidth(h1,718)", "WMV_SetVideoHeight(h1,480)",
            "WMV_SetInputParms(h1,1,1,718,480,0,5,48000,2)", "WMV_SetupDestinationFile(h1,\"/tmp/out\")"}));
    // Never begun: the object's end tells the library nothing.
    object.reset();
    EXPECT_EQ(Calls({"WMV_EndEncoding", "WMV_FreeHandle"}), (std::vector<std::string>{"WMV_FreeHandle(h1)"}));

    // As an integer 256 is not zero, but its low byte is, so it must count as a failed start.
    for (long long began : {1LL, 256LL}) {
        SetResult("WMV_BeginEncoding", began);
        object.reset(profile.CreateEncoderObject(Args()));
        object->SetMetadata("T", "A", "C", "M", "2026");
        // The log is emptied after SetMetadata, yet the tag call is still expected below: the
        // object keeps the texts and hands them to the library later.
        FLog->clear();
        EXPECT_EQ(object->Begin(), began == 1) << "a result is tested on its low byte";
        // End succeeds even where Begin failed; the log then shows that WMV_EndEncoding was not
        // called.
        EXPECT_TRUE(object->End());
        object.reset();
        auto ends = Calls({"WMV_SetVideoTag", "WMV_EndEncoding"});
        std::vector<std::string> expected = {"WMV_SetVideoTag(h1,\"T\",\"A\",\"C\",\"M\",\"\")"};
        if (began == 1) expected.push_back("WMV_EndEncoding(h1)");
        EXPECT_EQ(ends, expected);
    }
}

TEST_F(VendorObjectCalls, RealRemembersAFailedSetUpAndEndsOnce) {
    SetResult("Real_GetAudioCodecCount", 4);
    // The profile keeps its default format name and must end up with index 3. The entries before
    // it are a voice format, a multichannel format and one whose name keeps a double blank once
    // "(music)" is cut out.
    SetNames("Real_GetAudioCodecName",
             {"44 Kbps Music - RealAudio (voice)", "44 Kbps Multichannel Music - RealAudio",
              "  44 Kbps Music (music) - RealAudio ", "44 Kbps Music - RealAudio"});
    TRealProfile profile("p", "");
    // Real sizes are rounded down to a multiple of 4, so 719 becomes 716 while 480 stays.
    profile.Width = 719;
    profile.Height = 480;
    std::unique_ptr<TEncoderObject> object(profile.CreateEncoderObject(Args()));
    auto setup = Calls({"Real_CreateEncoderHandle", "Real_SetInputParms", "Real_SetManualSettingsParams",
                        "Real_SetParamsMode", "Real_SetUse2Pass"});
    EXPECT_EQ(setup, (std::vector<std::string>{
                         "Real_CreateEncoderHandle()", "Real_SetInputParms(h1,1,1,716,480,0,5,48000,2)",
                         "Real_SetParamsMode(h1,1)", "Real_SetManualSettingsParams(h1,block(audio 3))",
                         "Real_SetUse2Pass(h1,0)"}));
    EXPECT_TRUE(object->End()) << "idle: nothing to end";
    EXPECT_TRUE(object->Begin());
    EXPECT_TRUE(object->End());
    // A second End also returns true, but the log below holds a single Real_EndEncoding.
    EXPECT_TRUE(object->End());
    SetResult("Real_GetOutputSize", 3);
    // The library's answer is multiplied by 1048576, so 3 becomes 3145728.
    EXPECT_EQ(object->GetOutputSize(), 3 * 1048576);
    object.reset();
    EXPECT_EQ(Calls({"Real_SetupTag", "Real_BeginEncoding", "Real_EndEncoding"}),
              (std::vector<std::string>{"Real_SetupTag(h1,\"\",\"\",\"\",\"\",\"\")",
                                        "Real_BeginEncoding(h1)", "Real_EndEncoding(h1)"}));

    // A destination or media profile the library refused leaves nothing to begin.
    for (const char* refused : {"Real_SetupDestinationFile", "Real_SetupMediaProfile"}) {
        SCOPED_TRACE(refused);
        SetResult(refused, 0);
        object.reset(profile.CreateEncoderObject(Args()));
        EXPECT_FALSE(object->Begin());
        EXPECT_TRUE(object->End());
        object.reset();
        EXPECT_EQ(
            Calls({"Real_SetupTag", "Real_BeginEncoding", "Real_EndEncoding", "Real_SetManualSettings"}),
            std::vector<std::string>{});
        // Answers stay set, so the refusal is taken back; otherwise the next round would fail for
        // the previous reason and prove nothing about its own.
        SetResult(refused, 1);
    }
}

// The audio format of the settings block is the library's index of the profile's format name:
// "(voice)" and "Multichannel" names are skipped even when they match, "(music)" is cut out (which
// leaves its blanks), names are compared trimmed, and a name not found gives the first format.
TEST_F(VendorObjectCalls, RealPicksTheAudioFormatByItsCleanedName) {
    SetResult("Real_GetAudioCodecCount", 5);
    SetNames("Real_GetAudioCodecName", {"32 Kbps Speech - RealAudio", "44 Kbps Music - RealAudio (voice)",
                                        "44 Kbps Multichannel Music - RealAudio",
                                        "  44 Kbps Music (music) - RealAudio ", "44 Kbps Music - RealAudio"});
    // The wanted name with two blanks finds index 3, because cutting "(music)" out of that entry
    // leaves the blanks on both sides of it. Index 0 is an ordinary format that stands for "not
    // found".
    const struct {
        const char* Wanted;
        int Index;
    } cases[] = {
        {"44 Kbps Music - RealAudio", 4},
        {" 44 Kbps Music - RealAudio\t", 4},
        {"44 Kbps Music  - RealAudio", 3},
        {"44 Kbps Music - RealAudio (voice)", 0},
        {"44 Kbps Multichannel Music - RealAudio", 0},
        {"Missing", 0},
    };
    for (const auto& c : cases) {
        TRealProfile profile("p", "");
        profile.AudioFormatName = c.Wanted;
        // The previous case's object was destroyed after its check, so whatever that logged is
        // removed first.
        FLog->clear();
        std::unique_ptr<TEncoderObject> object(profile.CreateEncoderObject(Args()));
        std::vector<std::string> calls = Calls({"Real_SetManualSettingsParams"});
        // Exactly one settings call is required before calls[0] is read. Only its end is compared,
        // because each configuration creates a new handle with a higher number.
        ASSERT_EQ(calls.size(), 1u) << c.Wanted;
        EXPECT_TRUE(calls[0].ends_with(",block(audio " + std::to_string(c.Index) + "))"))
            << c.Wanted << ": " << calls[0];
    }
}

TEST_F(VendorObjectCalls, AWindowsMediaLibraryThatDoesNotStartIsDropped) {
    SetResult("WMV_Init", 256); // only the low byte counts
    VendorLibraries libraries;
    libraries.Load(kRecording, kRecording);
    // A failed start drops the Windows Media wrapper alone; Real is loaded all the same. The log
    // shows that both Init calls are matched by an Uninit and that the handle is freed.
    EXPECT_EQ(libraries.WM9, nullptr);
    EXPECT_NE(libraries.Real, nullptr);
    EXPECT_EQ(Calls({"WMV_"}),
              (std::vector<std::string>{"WMV_Init()", "WMV_GetHandle()", "WMV_Init()", "WMV_Uninit()",
                                        "WMV_FreeHandle(h1)", "WMV_Uninit()"}));
}

TEST_F(VendorObjectCalls, WindowsMediaSystemProfilesAreFoundByTrimmedName) {
    SetResult("WMV_GetUseSystemProfileCount", 3);
    SetNames("WMV_GetUseSystemProfileName", {"Low", " High\t", "Other"});
    // "High " and " High\t" are equal once trimmed and give index 1. An unknown name still
    // switches system profiles on, with index 0, and with the switch off the index is 0 even for a
    // name that exists.
    struct Case {
        bool Use;
        std::string Name;
        std::string Expected;
    } cases[] = {
        {true, "High ", "WMV_SetUseSystemProfile(h1,1,1)"},
        {true, "Missing", "WMV_SetUseSystemProfile(h1,1,0)"},
        {false, "Other", "WMV_SetUseSystemProfile(h1,0,0)"},
    };
    for (const Case& c : cases) {
        TWMVProfile profile("p", "");
        profile.UseSystemProfile = c.Use;
        profile.SystemProfileName = c.Name;
        std::unique_ptr<TEncoderObject> object(profile.CreateEncoderObject(Args()));
        EXPECT_EQ(Calls({"WMV_SetUseSystemProfile"}), std::vector<std::string>{c.Expected}) << c.Name;
    }
}

// A frame that needs neither scaling nor cropping is handed to the library as it came.
TEST_F(VendorObjectCalls, UntouchedFramesPassThroughTheScaler) {
    std::vector<std::uint8_t> picture(std::size_t(FrameBytes(kPixelFormatYUV420, 720, 576)), 16);
    CodecFrame frame{};
    DescribeFrame(&frame, picture.data(), kPixelFormatYUV420, 720, 576);
    // With a crop of 8 the target height is 576 - 8 = 568, so nothing is scaled and cropping alone
    // makes the difference between the two rounds.
    for (int crop : {0, 8}) {
        TRealProfile profile("p", "");
        profile.Width = 720;
        profile.Height = crop ? 568 : 576;
        EncoderObjectArgs args = Args();
        args.CropTop = crop;
        // The object is built directly instead of through the profile, so Configure has to be
        // called by hand before its scaler is used.
        TRealEncoderObject object(args);
        object.Configure(&profile);
        ASSERT_TRUE(object.Scaler()->Process(&frame));
        // Comparing the addresses shows whether the picture was copied: without a crop the output
        // must point at the caller's own buffer.
        EXPECT_EQ(object.Scaler()->GetOutput()->Data == picture.data(), crop == 0) << crop;
    }
}

TEST_F(VendorObjectCalls, TheRealHandleIsReplacedByEachConfiguration) {
    RealEncoderDllWarper& w = *TheVendorLibraries().Real;
    // The first call finds no handle to free. The second frees h1 before it creates the next, so
    // the wrapper does not hold two at once.
    w.RecreateEncoderHandle();
    w.RecreateEncoderHandle();
    EXPECT_EQ(Calls({"Real_CreateEncoderHandle", "Real_FreeEncoderHandle"}),
              (std::vector<std::string>{"Real_CreateEncoderHandle()", "Real_FreeEncoderHandle(h1)",
                                        "Real_CreateEncoderHandle()"}));
}

TEST(VendorObjects, RealWithoutTheProcesssWrapperRefusesEverything) {
    // The wrapper is shared by the whole process and an earlier test may have left one, so it is
    // removed explicitly.
    TheVendorLibraries().Real.reset();
    TRealProfile profile("p", "");
    std::unique_ptr<TEncoderObject> object(profile.CreateEncoderObject({}));
    std::int16_t samples[4] = {};
    EXPECT_FALSE(object->Begin());
    EXPECT_FALSE(object->EncodeAudio(samples, sizeof samples, 0, 0, 0, 0));
    EXPECT_FALSE(object->EncodeVideo(nullptr, 0, 0, 0, 0));
    // Without the wrapper even End returns false, unlike an idle object that has its library,
    // where End returns true.
    EXPECT_FALSE(object->End());
    EXPECT_EQ(object->GetOutputSize(), 0);
}

TEST(VendorObjects, RealSettingsBlock) {
    TRealProfile profile("p", "");
    profile.RealVersion = 1;
    profile.FrameRate = 12.5;
    profile.VideoBitrate = 150999;
    profile.UseVBR = true;
    profile.VideoVBRMaxBitrate = 300500;
    profile.VideoNoiseReduction = true;
    RealManualSettings block = TRealEncoderObject::ManualSettings(profile, 6);
    // The whole block is compared, gaps included, so the bytes not written below, such as 12 to
    // 15, 24 to 27 and 70 to 71, must be zero in it.
    std::uint8_t expected[72] = {};
    // The offsets are the layout the library reads, so moving or resizing a field of the structure
    // breaks the comparison.
    auto put32 = [&](int At, std::int32_t V) { std::memcpy(expected + At, &V, 4); };
    auto putD = [&](int At, double V) { std::memcpy(expected + At, &V, 8); };
    put32(0, 1);
    put32(4, 1);
    put32(8, 0);
    putD(16, 12.5);
    // Bit rates are divided by 1000 and the rest is dropped: 150999 becomes 150, and 300500
    // becomes 300 at the next offset.
    put32(28, 150);
    put32(32, 300);
    put32(36, 150);
    put32(40, 90);
    // The audio format index given to ManualSettings arrives unchanged.
    put32(44, 6);
    putD(48, 4.0);
    putD(56, 10.0);
    put32(64, 2);
    expected[68] = expected[69] = 1;
    EXPECT_EQ(std::memcmp(&block, expected, sizeof expected), 0);
    profile.UseVBR = false;
    profile.VideoNoiseReduction = false;
    profile.RealVersion = 0;
    block = TRealEncoderObject::ManualSettings(profile, 0);
    // A profile version of 0 is replaced by codec version 2.
    EXPECT_EQ(block.CodecVersion, 2);
    // Without VBR the maximum equals the plain bit rate of 150, although the profile still holds a
    // VBR maximum of 300500.
    EXPECT_EQ(block.MaxVideoKbps, 150);
    EXPECT_EQ(block.NoiseFilter, 2);
    EXPECT_EQ(block.RateMode, 0);
}

} // namespace
