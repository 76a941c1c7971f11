#pragma once
// A scripted DVD engine for exact orders, ties, angles and results: the sources a test names, each
// with the titles it gives (durations, angles, audio and subtitle streams, chapters); every call is
// written to Trace ("OpenDVDFolder D:\", "SetTitle 2", "Convert"...). Convert is blocking, as the real
// one is: it opens the output through the callbacks, reports progress in Steps steps (handling the
// window messages between them), closes the output, goes on to the next of its Pieces and returns
// Result. A VOB set gives the titles
// listed under its first file.
#include "engine/dvd/DVDEngine.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct FakeAudio {
    int Codec = dacAC3;
    std::string Language = "English";
    int SampleRate = 48000;
    int Channels = 2;
};

struct FakeSubtitle {
    std::string Language = "English";
    int Kind = 1;
};

// The picture a fake preview shows: a frame of that size and pixel format (5, planar YUV 4:2:0, as the
// preview takes it) with those bytes. A width of 0 gives no pictures at all.
struct FakePicture {
    int Width = 0;
    int Height = 0;
    double Aspect = 4.0 / 3.0;
    int PixelFormat = 5;
    std::vector<std::uint8_t> Data;
};

// A planar YUV 4:2:0 picture whose pixel (x, y) has the colour Paint gives (0xRRGGBB).
std::vector<std::uint8_t> PaintYUV420(int Width, int Height,
                                      const std::function<std::uint32_t(int, int)>& Paint);

struct FakeTitle {
    double Duration = 60.0;
    int Angles = 1;
    std::vector<FakeAudio> Audio{FakeAudio{}};
    std::vector<FakeSubtitle> Subtitles;
    std::vector<double> Chapters{60.0};
};

class FakeDVDEngine : public DVDEngine {
public:
    // Path (as the application passes it) -> titles; a path not listed fails to open.
    std::map<std::string, std::vector<FakeTitle>> Sources;
    std::vector<std::string> Trace;
    std::uint8_t Result = dcrDone;
    // What the engine says failed (GetLastFailure). Set, the run fails in its last piece: the engine
    // knows it before that piece's output is closed, as a real run that failed while reading does.
    std::string Failure;
    int Steps = 4;
    // The outputs a run writes one after another (chapters, time pieces), Steps steps each.
    int Pieces = 1;

    // Installs itself as the process's engine for its lifetime.
    FakeDVDEngine() { SetDVDEngineForTesting(this); }
    ~FakeDVDEngine() { SetDVDEngineForTesting(nullptr); }
    FakeDVDEngine(const FakeDVDEngine&) = delete;
    FakeDVDEngine& operator=(const FakeDVDEngine&) = delete;

    void SetConvertOptions(const DVDConvertOptions* O) override {
        Note("SetConvertOptions");
        if (O) Options = *O;
    }
    void SetCallbacks(const DVDEngineCallbacks* C) override {
        Note("SetCallbacks");
        if (C) FCallbacks = *C;
    }
    bool OpenDVDFolder(const char* Path) override { return Open("OpenDVDFolder", Path); }
    bool OpenIFOFile(const char* Path) override { return Open("OpenIFOFile", Path); }
    void SetOutputKind(int Kind) override { Note("SetOutputKind", Kind); }
    void SetSplitMode(int Mode, int Value) override {
        Note("SetSplitMode " + std::to_string(Mode) + " " + std::to_string(Value));
    }
    void SetSplitChapters(const std::uint8_t* Flags) override {
        if (Flags) std::memcpy(SplitFlags, Flags, kSplitChapterFlagCount);
        Note("SetSplitChapters");
    }
    int GetTitleCount() override { return static_cast<int>(FTitles.size()); }
    void GetTitleInfo(int Index, DVDTitleInfo* Info) override;
    void SetTitle(int Title) override {
        Note("SetTitle", Title);
        FTitle = Title;
    }
    void SetAudioStream(int Stream) override { Note("SetAudioStream", Stream); }
    void SetSubtitleStream(int Stream) override { Note("SetSubtitleStream", Stream); }
    void SetAngle(int Angle) override { Note("SetAngle", Angle); }
    void Seek(double Seconds) override {
        Note("Seek " + std::to_string(Seconds));
        Position = Seconds;
        DeliverPicture();
    }
    void SeekToChapter(int Chapter) override;
    double GetPosition() override { return Position; }
    void Play(bool Preview) override {
        Note("Play", Preview);
        FPlaying = true;
        DeliverPicture();
    }
    void Stop() override {
        Note("Stop");
        FPlaying = false;
    }
    bool IsPlaying() override { return FPlaying; }
    void SetLuminanceGain(int Gain) override { Note("SetLuminanceGain", Gain); }
    void SetLuminanceOffset(int Offset) override { Note("SetLuminanceOffset", Offset); }
    void SetSubtitleOffset(int Offset) override { Note("SetSubtitleOffset", Offset); }
    void SetClips(int Count, const SplitClip* C) override {
        Note("SetClips", Count);
        Clips.assign(C, C + (C ? Count : 0));
    }
    std::uint8_t Convert() override;
    void Abort() override {
        Note("Abort");
        FAborted = true;
    }
    const char* GetLastFailure() override { return FFailing ? Failure.c_str() : ""; }
    void Pause() override { Note("Pause"); }
    void Resume() override { Note("Resume"); }
    void RefreshFrame() override {
        Note("RefreshFrame");
        DeliverPicture();
    }
    int GetLanguageCount() override { return 0; }
    const char* GetLanguageName(int) override { return ""; }
    void SetVolume(double Factor) override { Note("SetVolume " + std::to_string(Factor)); }
    bool OpenVOBFiles(const char* const* Paths, int Count, DVDScanShowCallback Show,
                      DVDScanProgressCallback Progress, DVDScanCloseCallback Close, void* Context) override;

    std::uint8_t SplitFlags[kSplitChapterFlagCount] = {};
    DVDConvertOptions Options{};  // the last set
    std::vector<SplitClip> Clips; // the last set
    // Runs inside Convert after the first progress step (a click on Stop or Pause, say).
    std::function<void()> DuringConvert;
    // Runs inside Convert as each piece (from 1) begins, once its output is open.
    std::function<void(int Piece)> AtPiece;
    // Runs inside OpenVOBFiles once the scan window is shown.
    std::function<void()> DuringScan;
    // Runs inside every call as it is traced (what the window shows while the engine works, say).
    std::function<void(const std::string& Call)> DuringCall;

    // The preview: Picture goes to the preview callback at Play, Seek, SeekToChapter and RefreshFrame
    // (and whenever a test calls DeliverPicture); Position is what GetPosition answers, moved by the
    // seeks (a chapter's start from the chapter lengths of the title last set).
    FakePicture Picture;
    double Position = 0.0;
    void DeliverPicture();

private:
    void Note(const std::string& Call) {
        Trace.push_back(Call);
        if (DuringCall) DuringCall(Call);
    }
    void Note(const std::string& Call, int Value) { Note(Call + " " + std::to_string(Value)); }
    bool Open(const char* Call, const char* Path);

    std::vector<FakeTitle> FTitles;
    int FTitle = 0;
    DVDEngineCallbacks FCallbacks{};
    bool FPlaying = false;
    bool FAborted = false;
    bool FFailing = false; // the run has failed: GetLastFailure says Failure
};

} // namespace testing_support
