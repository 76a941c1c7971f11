#pragma once
// The DVD engine: reads discs, DVD folders, IFO files, image files and loose VOB/VRO sets, reports
// their titles, plays them for the preview and converts them with callbacks. The application talks
// to it only through the records and the interface below; the engine never sees application code.
//
// The records are exchange formats with a fixed byte layout (little-endian, fixed offsets), so a
// record copied byte for byte stays meaningful.

#include <cstddef>
#include <cstdint>

// ---- Title information ------------------------------------------------------------------------

constexpr int kMaxTitleAudioStreams = 8;
constexpr int kMaxTitleSubtitleStreams = 32;
constexpr int kMaxTitleChapters = 999;
constexpr int kLanguageNameSize = 256;

// Audio codec kinds as the disc's audio attributes number them.
enum DVDAudioCodecKind : std::int32_t {
    dacAC3 = 0,
    dacMPEG1 = 2,
    dacMPEG2 = 3,
    dacLPCM = 4,
    dacDTS = 6,
    dacSDDS = 7,
};

struct DVDAudioStreamInfo {
    std::int32_t Codec;               // a DVDAudioCodecKind
    char Language[kLanguageNameSize]; // English name of the language, zero-terminated
    std::uint8_t Extension;           // code extension: 2 visually impaired, 3 and 4 comments
    std::uint8_t Reserved1[3];
    std::int32_t SampleRate; // Hz
    std::uint8_t Channels;
    std::uint8_t Reserved2[3];
};
static_assert(sizeof(DVDAudioStreamInfo) == 272);
static_assert(offsetof(DVDAudioStreamInfo, Extension) == 260);
static_assert(offsetof(DVDAudioStreamInfo, SampleRate) == 264);
static_assert(offsetof(DVDAudioStreamInfo, Channels) == 268);

#pragma pack(push, 1)
struct DVDSubtitleStreamInfo {
    char Language[kLanguageNameSize]; // English name of the language, zero-terminated
    std::uint8_t Kind;                // sub-picture code extension (1 normal captions, ...)
};
#pragma pack(pop)
static_assert(sizeof(DVDSubtitleStreamInfo) == 257);

struct DVDTitleInfo {
    std::uint8_t Reserved1[8];
    double Duration; // seconds
    std::uint8_t Reserved2[40];
    std::int32_t AudioCount;
    DVDAudioStreamInfo Audio[kMaxTitleAudioStreams];
    std::int32_t SubtitleCount;
    DVDSubtitleStreamInfo Subtitles[kMaxTitleSubtitleStreams];
    std::int32_t AngleCount; // 1 for a single-angle title
    std::int32_t ChapterCount;
    double ChapterLengths[kMaxTitleChapters]; // seconds
};
static_assert(sizeof(DVDTitleInfo) == 18464);
static_assert(offsetof(DVDTitleInfo, Duration) == 8);
static_assert(offsetof(DVDTitleInfo, AudioCount) == 56);
static_assert(offsetof(DVDTitleInfo, Audio) == 60);
static_assert(offsetof(DVDTitleInfo, SubtitleCount) == 2236);
static_assert(offsetof(DVDTitleInfo, Subtitles) == 2240);
static_assert(offsetof(DVDTitleInfo, AngleCount) == 10464);
static_assert(offsetof(DVDTitleInfo, ChapterCount) == 10468);
static_assert(offsetof(DVDTitleInfo, ChapterLengths) == 10472);

// A custom clip, seconds from the start of the title; {-1, -1} stands for "no clips".
struct SplitClip {
    double Start;
    double End;
};
static_assert(sizeof(SplitClip) == 16);

constexpr int kMaxSplitClips = 100;
constexpr int kSplitChapterFlagCount = 100;

// ---- VOB/VRO scan -----------------------------------------------------------------------------

constexpr int kMaxVOBFiles = 20;

struct DVDScanProgress {
    std::int32_t Maximum;  // total amount of work
    std::int32_t Position; // work done
    char FileName[256];    // the file being scanned, zero-terminated
    std::int32_t FileCount;
    std::int32_t FileNumber; // from 1
};
static_assert(sizeof(DVDScanProgress) == 272);

// Each returns 1; the progress callback returns 0 to stop the scan.
using DVDScanShowCallback = int (*)(void* Context);
using DVDScanProgressCallback = int (*)(void* Context, const DVDScanProgress* Progress);
using DVDScanCloseCallback = int (*)(void* Context);

// ---- Conversion run ---------------------------------------------------------------------------

struct VideoFrameDesc {
    std::int32_t Width;
    std::int32_t Height;
    std::int32_t Value1; // passed on unchanged to the encoder
    std::int32_t Value2;
    std::uint8_t PixelFormat; // pixel format code of the codec library
    std::uint8_t Reserved[7];
    double AspectRatio; // display aspect ratio, width to height
};
static_assert(sizeof(VideoFrameDesc) == 32);
static_assert(offsetof(VideoFrameDesc, PixelFormat) == 16);
static_assert(offsetof(VideoFrameDesc, AspectRatio) == 24);

struct AudioStreamDesc {
    std::int32_t SampleRate;
    std::int32_t Channels;
};
static_assert(sizeof(AudioStreamDesc) == 8);

#pragma pack(push, 1)
// What an output file is named after.
struct OutputNameInfo {
    std::int32_t TitleIndex;   // from 0
    std::int32_t AngleIndex;   // from 0
    std::int32_t ChapterIndex; // from 0
    std::int32_t ClipsNumber;  // ordinal of the output piece
    char AudioLanguage[kLanguageNameSize];
    std::uint8_t AudioKind;
    char SubtitleLanguage[kLanguageNameSize];
    std::uint8_t SubtitleKind;
};
#pragma pack(pop)
static_assert(sizeof(OutputNameInfo) == 530);
static_assert(offsetof(OutputNameInfo, AudioKind) == 272);
static_assert(offsetof(OutputNameInfo, SubtitleLanguage) == 273);
static_assert(offsetof(OutputNameInfo, SubtitleKind) == 529);

struct ConvertProgress {
    float Percent; // 0 to 100
    std::int32_t Reserved1;
    std::int32_t SecondsPassed;
    std::int32_t SecondsRemaining;
    std::int32_t FramesDone;
    std::int32_t FramesTotal;
    double MediaTime; // seconds
    std::int32_t FramesPerSecond;
    std::int32_t Reserved2;
};
static_assert(sizeof(ConvertProgress) == 40);
static_assert(offsetof(ConvertProgress, MediaTime) == 24);

using DVDOpenOutputCallback = bool (*)(void* User, const VideoFrameDesc* Video, const AudioStreamDesc* Audio,
                                       const OutputNameInfo* Name);
using DVDCloseOutputCallback = bool (*)(void* User);
// Bytes written to the open output so far, in 64 bits: an output may grow past 4 GB.
using DVDOutputSizeCallback = std::int64_t (*)(void* User);
using DVDVideoFrameCallback = bool (*)(void* User, const std::uint8_t* Data, std::int32_t Width,
                                       std::int32_t Height, std::int32_t Value1, std::int32_t Value2,
                                       std::int32_t Value3, std::int32_t Value4);
using DVDAudioSamplesCallback = bool (*)(void* User, const std::int16_t* Samples, std::uint32_t ByteCount,
                                         std::int32_t Value1, std::int32_t Value2, std::int32_t Value3,
                                         std::int32_t Value4);
using DVDPreviewFrameCallback = bool (*)(void* User, const std::uint8_t* Data, const VideoFrameDesc* Frame);
using DVDProgressCallback = void (*)(void* User, const ConvertProgress* Progress);

// The callbacks of a run or of the preview; a null entry is never called.
struct DVDEngineCallbacks {
    void* Window; // handle of the window that owns the run
    void* User;   // handed back as the first argument of every callback
    DVDOpenOutputCallback OpenOutput;
    DVDCloseOutputCallback CloseOutput;
    DVDOutputSizeCallback OutputSize;
    DVDVideoFrameCallback VideoFrame;
    DVDAudioSamplesCallback AudioSamples;
    DVDPreviewFrameCallback PreviewFrame;
    DVDProgressCallback Progress;
};

struct DVDConvertOptions {
    std::uint8_t Options[6]; // option bytes, passed as stored
    std::uint8_t Reserved[2];
    double Volume; // the task's volume: kConvertOptionsFullVolume keeps the samples as they are
};

// The volume a task stores for 100 % (its volume bar's scale), as DVDConvertOptions carries it.
// DVDEngine::SetVolume takes the factor itself, 1.0 for 100 %.
constexpr double kConvertOptionsFullVolume = 3.0;
static_assert(sizeof(DVDConvertOptions) == 16);
static_assert(offsetof(DVDConvertOptions, Volume) == 8);

// Output kinds of a run.
constexpr int kOutputKindVideo = 1;
constexpr int kOutputKindAudio = 3;

// Results of DVDEngine::Convert.
enum DVDConvertResult : std::uint8_t {
    dcrDone = 0,
    dcrDecoderInitFailure = 1,
    dcrEncoderInitFailure = 2,
    dcrDecodingError = 3,
    dcrEncodingError = 4,
    dcrInterrupted = 5,
};

// ---- The engine -------------------------------------------------------------------------------

class DVDEngine {
public:
    virtual void SetConvertOptions(const DVDConvertOptions* Options) = 0;
    virtual void SetCallbacks(const DVDEngineCallbacks* Callbacks) = 0;
    // A drive root ("D:\"), a DVD folder, a disc device or an image file; true when readable.
    virtual bool OpenDVDFolder(const char* Path) = 0;
    // A VIDEO_TS.IFO or VTS_nn_0.IFO path; its folder is the DVD.
    virtual bool OpenIFOFile(const char* Path) = 0;
    virtual void SetOutputKind(int Kind) = 0;
    virtual void SetSplitMode(int Mode, int Value) = 0;
    virtual void SetSplitChapters(const std::uint8_t* Flags) = 0;
    virtual int GetTitleCount() = 0;
    virtual void GetTitleInfo(int Index, DVDTitleInfo* Info) = 0;
    virtual void SetTitle(int Title) = 0;
    virtual void SetAudioStream(int Stream) = 0;
    virtual void SetSubtitleStream(int Stream) = 0;
    virtual void SetAngle(int Angle) = 0;
    virtual void Seek(double Seconds) = 0;
    virtual void SeekToChapter(int Chapter) = 0;
    virtual double GetPosition() = 0;
    virtual void Play(bool Preview) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual void SetLuminanceGain(int Gain) = 0;
    virtual void SetLuminanceOffset(int Offset) = 0;
    virtual void SetSubtitleOffset(int Offset) = 0;
    // More than kMaxSplitClips clips are not cut to the first ones: the next Convert refuses them
    // (decoder initialisation failure, told by GetLastFailure).
    virtual void SetClips(int Count, const SplitClip* Clips) = 0;
    // Runs the conversion set up by the setters and returns a DVDConvertResult when it is over. A
    // source whose last open failed is not converted (decoder initialisation failure): the source
    // that stayed is not the one the run asked for.
    virtual std::uint8_t Convert() = 0;
    virtual void Abort() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void RefreshFrame() = 0;
    virtual int GetLanguageCount() = 0;
    virtual const char* GetLanguageName(int Index) = 0;
    virtual void SetVolume(double Factor) = 0;
    // Scans up to MaxVOBFiles .vob/.vro files as one title; true when every file holds an MPEG
    // program stream. A progress answer of 0 stops the scan and the open fails.
    virtual bool OpenVOBFiles(const char* const* Paths, int Count, DVDScanShowCallback Show,
                              DVDScanProgressCallback Progress, DVDScanCloseCallback Close,
                              void* Context) = 0;
    // Why the last Convert failed, in words (the blocks that cannot be read, the decoder's error),
    // for the window to show; empty after a run that did not fail or that tells nothing. Copied at
    // once: the next Convert replaces it. Asked from a callback of a run under way (on the run's own
    // thread), why that run has failed so far: a file it closes after its failure holds only part of
    // its piece. After an open (OpenDVDFolder, OpenIFOFile, OpenVOBFiles) that failed, why it failed,
    // with the system's cause where a lookup failed ("/media/dvd is gone: Transport endpoint is not
    // connected", "... does not exist"); empty after one that succeeded. A run that failed because
    // its disc stopped answering lets the disc go (with the files it held open) until the next run,
    // which opens it again.
    virtual const char* GetLastFailure() { return ""; }
    // What the last Convert that completed filled because its data was missing (blocks that could not
    // be read), in words: "1:33–2:51 could not be read and is silent"; empty when nothing was. Copied
    // at once: the next Convert replaces it.
    virtual const char* GetLastGaps() { return ""; }
    // The preview has a picture still to come from a step that waits for the disc (a damaged stretch
    // being passed, a drive retrying): PumpDVDEnginePreview delivers it once it is there.
    virtual bool PreviewPending() { return false; }
    // Why the preview shows no picture, in the words a run that failed for it tells (GetLastFailure):
    // its disc stopped answering ("the disc stopped answering: Input/output error"), or the thread it
    // reads on could not be started; empty while it can show pictures. The preview asks the disc no
    // more, for any title, until a source is opened again. Copied at once.
    virtual const char* GetPreviewFailure() { return ""; }
    // Why the title Index of the open source cannot be read at all, in words naming the files at fault:
    // "VTS_02_0.IFO cannot be read, and VTS_02_0.BUP cannot be read"; empty for a title that can. Such
    // a title is listed with no length and no streams, and cannot be converted. Copied at once: the
    // next call replaces it.
    virtual const char* GetTitleFailure(int) { return ""; }

protected:
    ~DVDEngine() = default; // the engine lives until the process ends
};

// The one engine object of the process, made at the first call.
DVDEngine* CreateDVDEngine();
// While set, CreateDVDEngine hands out this engine instead (tests script one); null ends that.
void SetDVDEngineForTesting(DVDEngine* Engine);

// The window system registers the function that handles pending window messages; the engine runs it
// during its long calls (the VOB scan, a conversion) so that windows stay responsive.
using DVDMessagePump = void (*)();
void SetDVDEngineMessagePump(DVDMessagePump Pump);

// The UI thread's loop calls this while it waits for messages: a playing preview delivers the
// picture its clock has reached from here, so the preview callback runs on the UI thread.
void PumpDVDEnginePreview();
// The UI thread's loop calls this now and then, whatever the preview does: an open source that no run
// reads and that is no longer found where it was opened (a file system whose daemon died, a share gone)
// is let go at once with every file it held, and the preview tells why (GetPreviewFailure). No call
// reads the disc or waits for it: the looks are made off the UI thread.
void WatchDVDEngineSource();
