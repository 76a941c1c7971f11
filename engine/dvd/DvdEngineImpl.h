#pragma once
// The engine object behind CreateDVDEngine. Its settings are public to the engine's own code and
// tests; the application sees only the DVDEngine interface.

#include "engine/dvd/DVDEngine.h"
#include "engine/dvd/DvdSource.h"
#include "engine/dvd/PreviewWorker.h"
#include "engine/dvd/SourceWatch.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dvd {

class ConvertRun;
class VideoRun;
class PreviewSound;
class AudioOutput;

// What the setters keep for the next run or preview.
struct RunSettings {
    // The option bytes of DVDConvertOptions, as stored.
    std::array<std::uint8_t, sizeof(DVDConvertOptions::Options)> OptionBytes{1, 1, 255, 0, 1, 0};
    // The run's volume factor, 1.0 keeps the samples as they are: set by SetVolume, and by
    // SetConvertOptions from the task's volume.
    double Volume = 1.0;
    DVDEngineCallbacks Callbacks{};
    int OutputKind = kOutputKindAudio;
    int SplitMode = 0;
    int SplitValue = 0;
    std::array<std::uint8_t, kSplitChapterFlagCount> SplitChapters{};
    std::vector<SplitClip> Clips{{-1.0, -1.0}};
    int Title = 0;
    int AudioStream = 0;
    int SubtitleStream = 0; // 0 none, n the n-th from 1
    int Angle = 0;
    int LuminanceGain = 128;
    int LuminanceOffset = 0;
    int SubtitleOffset = 0;
    double Position = 0.0; // seconds, where the preview stands
};

class DvdEngineImpl final : public DVDEngine {
public:
    DvdEngineImpl();
    ~DvdEngineImpl();

    void SetConvertOptions(const DVDConvertOptions* Options) override;
    void SetCallbacks(const DVDEngineCallbacks* Callbacks) override;
    bool OpenDVDFolder(const char* Path) override;
    bool OpenIFOFile(const char* Path) override;
    void SetOutputKind(int Kind) override;
    void SetSplitMode(int Mode, int Value) override;
    void SetSplitChapters(const std::uint8_t* Flags) override;
    int GetTitleCount() override;
    void GetTitleInfo(int Index, DVDTitleInfo* Info) override;
    void SetTitle(int Title) override;
    void SetAudioStream(int Stream) override;
    void SetSubtitleStream(int Stream) override;
    void SetAngle(int Angle) override;
    void Seek(double Seconds) override;
    void SeekToChapter(int Chapter) override;
    double GetPosition() override;
    void Play(bool Preview) override;
    void Stop() override;
    bool IsPlaying() override;
    void SetLuminanceGain(int Gain) override;
    void SetLuminanceOffset(int Offset) override;
    void SetSubtitleOffset(int Offset) override;
    void SetClips(int Count, const SplitClip* Clips) override;
    std::uint8_t Convert() override;
    void Abort() override;
    void Pause() override;
    void Resume() override;
    void RefreshFrame() override;
    int GetLanguageCount() override;
    const char* GetLanguageName(int Index) override;
    void SetVolume(double Factor) override;
    bool OpenVOBFiles(const char* const* Paths, int Count, DVDScanShowCallback Show,
                      DVDScanProgressCallback Progress, DVDScanCloseCallback Close, void* Context) override;
    const char* GetLastFailure() override;
    const char* GetLastGaps() override { return FLastGaps.c_str(); }
    bool PreviewPending() override;
    const char* GetPreviewFailure() override { return FPreviewFailure.c_str(); }
    const char* GetTitleFailure(int Index) override {
        FTitleFailure =
            FSource && Index >= 0 && Index < FSource->TitleCount() ? FSource->TitleFailure(Index) : "";
        return FTitleFailure.c_str();
    }

    // Makes an opened source the current one, as the Open calls do with theirs.
    bool OpenSource(std::unique_ptr<Source> Opened) {
        return Adopt(std::move(Opened), "opening a source", "none");
    }
    const RunSettings& Settings() const { return FSettings; }
    // The open source, or null.
    Source* CurrentSource() const { return FSource.get(); }
    // Closes the open source (at process exit).
    void CloseSource();
    // The open source, while no run reads it, is looked at now and then off this thread (SourceWatch):
    // once it is not found where it was opened, it is let go with everything that holds it, and the
    // preview tells why (GetPreviewFailure). Called by the UI thread's loop, however rarely.
    void WatchSource();
    // A playing preview moves to the picture its clock has reached and delivers it when it changed,
    // and feeds its sound; a step that went on alone while the disc was read has its picture
    // delivered. Called by the UI thread's loop, so the preview callback runs on that thread.
    void PumpPreview();
    // Where the preview's sound goes: the system's sound device unless told otherwise.
    void SetAudioOutputs(std::function<std::unique_ptr<AudioOutput>()> Make) {
        FAudioOutputs = std::move(Make);
    }
    // The sound of a preview playing with sound, or null.
    PreviewSound* Sound() { return FSound.get(); }
    // The preview's player of the title set, or null before the preview first moved and while a step
    // of it goes on alone.
    const PreviewPlayer* Preview() const;

private:
    // Makes Source the current one when it opened; a failed open keeps the previous source unless that
    // one is gone too (LetGoIfGone).
    bool Adopt(std::unique_ptr<Source> Opened, const std::string& What, const std::string& Error);
    // The source asked for is the current one: nothing of the last failure stays.
    void ClearOpenFailure();
    // Opening the disc Disc (as the open source names it) again, when it is the open source, found not
    // answering by its last reader and still found as it was opened (Source::Lookup): it is kept rather
    // than read again, as each read of it costs a drive its retries on the window's thread, for every
    // title the user selects. The preview tries it once more (one read: DamageRecord::NotAnswering), and
    // tells the cause again or shows it answering; a run reads it anew first (FKeptNotAnswering). True
    // when kept.
    bool KeepNotAnswering(const std::string& Disc);
    // The open source, when it is no longer found as it was opened (Source::Lookup), is let go at once
    // with everything that holds it: the preview's player, its reader, the source's files and private
    // folder. A run opens it again from its disc (FLetGoDisc); the window opens it again as it opens
    // any source.
    void LetGoIfGone();
    // Lets the open source go with everything that holds it (LetGoIfGone, once it is found gone).
    void LetGo();
    // Source becomes the open one (null: none); the watch of the one before ends with it.
    void SetSource(std::unique_ptr<Source> Opened);

    RunSettings FSettings;
    std::unique_ptr<Source> FSource;
    // The looks at the open source while it rests (WatchSource): made at the first, gone with the source.
    std::unique_ptr<SourceWatch> FWatch;
    // The last open failed: the source that stayed is not the one asked for, so a run must not read
    // it (the run reopens its task's source without looking at the answer). Why, in words.
    bool FLastOpenFailed = false;
    std::string FOpenFailure;
    // The disc of the open source, let go when a run found it no longer answering: the next run opens
    // it again from there (a share or a file system that came back reads as before).
    std::string FLetGoDisc;
    // The source was kept by an open of its disc without being read again (KeepNotAnswering).
    bool FKeptNotAnswering = false;
    int FClipsOverLimit = 0; // the clips last asked for, when more than a run takes
    // The preview: its player for the set title and angle (on a thread of its own), and while
    // playing, the clock reading and the title position at which play started.
    enum class StepFor { Nothing, Refresh, Start, Move };
    PreviewWorker* WorkerFor();
    void EndPreview();
    void DeliverPreviewFrame();
    void StartClock();
    // Title seconds the playing preview's clock has reached.
    double ClockPosition() const;
    // Hands the player the step Purpose asks for and waits for it while its reads answer; a step that
    // waits for the disc goes on alone (FPending) and is finished by a later pump.
    void RunStep(StepFor Purpose);
    void FinishStep(StepFor Purpose);
    // The preview cannot go on (Cause: its disc stopped answering, no thread to be had): it is told
    // once, and the preview stops.
    void PreviewFailed(const std::string& Cause);
    // The preview's audio stream, or 0 when it has none the engine decodes.
    StreamId PreviewAudioStream() const;
    void FeedSound(const PreviewWorker::Outcome& Outcome);
    std::unique_ptr<PreviewWorker> FPreview;
    StepFor FPending = StepFor::Nothing; // what the step going on alone was started for
    bool FPendingStale = false;          // a seek came after that step started
    bool FRefreshWanted = false;         // a refresh came while a step went on alone
    std::string FPreviewFailure;         // why the preview cannot go on (PreviewFailed)
    // Where the step in progress went, and the picture stood on before it.
    double FStepSeconds = 0;
    bool FHadPicture = false;
    double FPictureBefore = 0;
    std::function<std::unique_ptr<AudioOutput>()> FAudioOutputs;
    std::unique_ptr<PreviewSound> FSound;
    std::vector<std::uint8_t> FPreviewFrame;
    bool FPlaying = false;      // playing, or starting to once its first step ends
    bool FClockRunning = false; // its first picture was shown: the clock runs
    bool FWithSound = false;
    std::uint64_t FPlayStartMs = 0;
    double FPlayStartPosition = 0;
    std::string FLastFailure;      // of the last conversion, or of the open after it
    std::string FLastGaps;         // of the last conversion that completed
    std::string FTitleFailure;     // the last one asked for
    ConvertRun* FRun = nullptr;    // the conversion in progress
    VideoRun* FVideoRun = nullptr; // the conversion of a video task in progress
};

} // namespace dvd
