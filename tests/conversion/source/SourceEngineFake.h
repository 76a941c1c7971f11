// An engine that only answers the source checks: each open is traced, and its answer (and the cause it
// gives for a refusal) is the one the test set; a test's hook runs inside each open. The VOB scan reports one
// step per file through the callbacks, running a test's hook between the steps, and stops when a progress
// report answers 0.
#pragma once

#include "engine/dvd/DVDEngine.h"
#include "platform/win/Windows.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

class SourceEngineFake : public DVDEngine {
public:
    bool DriveAnswer = true, IFOAnswer = true, VOBAnswer = true;
    std::string Cause; // why an open failed, as GetLastFailure tells it
    std::function<void()> DuringOpen;
    std::vector<std::string> Trace;
    std::vector<std::string> ScannedFiles;
    // Runs after every progress report of the scan.
    std::function<void(int FileNumber)> DuringScan;

    bool OpenDVDFolder(const char* Path) override {
        Trace.push_back(std::string("drive ") + Path);
        return Answer(DriveAnswer);
    }
    bool OpenIFOFile(const char* Path) override {
        Trace.push_back(std::string("ifo ") + Path);
        return Answer(IFOAnswer);
    }
    bool OpenVOBFiles(const char* const* Paths, int Count, DVDScanShowCallback Show,
                      DVDScanProgressCallback Progress, DVDScanCloseCallback Close, void* Context) override {
        Trace.push_back("vob " + std::to_string(Count));
        ScannedFiles.assign(Paths, Paths + Count);
        Show(Context);
        bool Stopped = false;
        for (int I = 0; I < Count && !Stopped; ++I) {
            DVDScanProgress P{};
            P.Maximum = Count * kStepsPerFile;
            P.Position = (I + 1) * kStepsPerFile;
            std::strncpy(P.FileName, Paths[I], sizeof P.FileName - 1);
            P.FileCount = Count;
            P.FileNumber = I + 1;
            Stopped = Progress(Context, &P) == 0;
            win::ProcessPendingMessages();
            if (DuringScan && !Stopped) DuringScan(I + 1);
        }
        Close(Context);
        return Answer(VOBAnswer && !Stopped);
    }
    const char* GetLastFailure() override { return FFailure.c_str(); }
    static constexpr int kStepsPerFile = 10;

    // Nothing below is used by the source checks.
    void SetConvertOptions(const DVDConvertOptions*) override {}
    void SetCallbacks(const DVDEngineCallbacks*) override {}
    void SetOutputKind(int) override {}
    void SetSplitMode(int, int) override {}
    void SetSplitChapters(const std::uint8_t*) override {}
    int GetTitleCount() override { return 0; }
    void GetTitleInfo(int, DVDTitleInfo*) override {}
    void SetTitle(int) override {}
    void SetAudioStream(int) override {}
    void SetSubtitleStream(int) override {}
    void SetAngle(int) override {}
    void Seek(double) override {}
    void SeekToChapter(int) override {}
    double GetPosition() override { return 0; }
    void Play(bool) override {}
    void Stop() override {}
    bool IsPlaying() override { return false; }
    void SetLuminanceGain(int) override {}
    void SetLuminanceOffset(int) override {}
    void SetSubtitleOffset(int) override {}
    void SetClips(int, const SplitClip*) override {}
    std::uint8_t Convert() override { return 0; }
    void Abort() override {}
    void Pause() override {}
    void Resume() override {}
    void RefreshFrame() override {}
    int GetLanguageCount() override { return 0; }
    const char* GetLanguageName(int) override { return ""; }
    void SetVolume(double) override {}

private:
    bool Answer(bool Accepted) {
        if (DuringOpen) DuringOpen();
        FFailure = Accepted ? "" : Cause;
        return Accepted;
    }
    std::string FFailure;
};
