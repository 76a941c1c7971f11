#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/GapLog.h"
#include "platform/core/FailureLog.h"

#include "engine/codec/CodecLibrary.h"
#include "engine/dvd/AudioDecoder.h"
#include "engine/dvd/AudioOutput.h"
#include "engine/dvd/BlockTitleReader.h"
#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/Languages.h"
#include "engine/dvd/MediumRead.h"
#include "engine/dvd/PreviewSound.h"
#include "engine/dvd/PreviewWorker.h"
#include "engine/dvd/ThreadedTitleReader.h"
#include "engine/dvd/VideoRun.h"
#include "platform/core/Clock.h"
#include "platform/core/PrivateFolder.h"
#include "platform/sys/Drives.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace dvd {
namespace {

// The first bytes of a video manager's or a title set's information file.
constexpr const char* kVmgSignature = "DVDVIDEO-VMG";
constexpr const char* kVtsSignature = "DVDVIDEO-VTS";
constexpr std::size_t kSignatureSize = 12;

DVDMessagePump Pump = nullptr;
std::uint64_t LastPumpMs = 0;

bool HasExtension(const std::string& Path, const char* Ext) {
    std::size_t dot = Path.find_last_of('.');
    if (dot == std::string::npos || Path.find_first_of("/\\", dot) != std::string::npos) return false;
    std::string ext = Path.substr(dot);
    return ext.size() == std::strlen(Ext) && std::equal(ext.begin(), ext.end(), Ext, [](char a, char b) {
               return std::tolower(a) == std::tolower(b);
           });
}

} // namespace

std::string LookupFailure(const std::string& Path, int Error) {
    if (Error == ENOENT || Error == ENOTDIR) return Path + " does not exist";
    if (OutOfFiles(Error)) return Path + " cannot be opened: " + OutOfFilesCause(Error);
    return Path + (SourceGone(Error) ? " is gone: " : " cannot be read: ") + std::strerror(Error);
}

void ReportFailure(const std::string& What, const std::string& Error) {
    LogFailure("DVD engine: %s failed: %s", What.c_str(), Error.c_str());
}

std::string NoThreadFailure(const std::exception& Error) {
    return std::string("no thread could be started: ") + Error.what();
}

void ReportGap(GapLog* Gaps, GapFill With, double Seconds, double Length, const char* FilledWith) {
    if (Gaps) Gaps->Add(Seconds, Length, With);
    std::fprintf(stderr, "DVD engine: %s has a gap of %.3f s at %.3f s of the title, filled with %s\n",
                 With == GapFill::Sound ? "the audio" : "the picture", Length, Seconds, FilledWith);
}

void PumpMessages() {
    if (!Pump) return;
    std::uint64_t now = win::GetTickCount64();
    if (now - LastPumpMs < std::uint64_t(kPumpIntervalMs)) return;
    LastPumpMs = now;
    Pump();
}

void PumpMessagesNow() {
    if (!Pump) return;
    LastPumpMs = win::GetTickCount64();
    Pump();
}

DvdEngineImpl::DvdEngineImpl() = default;
DvdEngineImpl::~DvdEngineImpl() = default;

bool DvdEngineImpl::Adopt(std::unique_ptr<Source> Opened, const std::string& What, const std::string& Error) {
    // The running conversion reads from the current source; it stays until the run ends.
    if (FRun) {
        FOpenFailure = "a conversion is running";
        ReportFailure(What, FOpenFailure);
        FLastOpenFailed = true;
        return false;
    }
    FLetGoDisc.clear();
    FKeptNotAnswering = false;
    if (!Opened) {
        ReportFailure(What, Error);
        FLastOpenFailed = true;
        FLastFailure = FOpenFailure = Error;
        // The source before may be gone with this one (the same mount, whose daemon died): it is let go
        // now, not at the next open that succeeds.
        LetGoIfGone();
        return false;
    }
    // The preview reads the old source: it ends before that source goes.
    EndPreview();
    SetSource(std::move(Opened));
    ClearOpenFailure();
    return true;
}

void DvdEngineImpl::ClearOpenFailure() {
    FLastOpenFailed = false;
    FLastFailure.clear();
    FOpenFailure.clear();
    FSettings.Position = 0;
}

bool DvdEngineImpl::KeepNotAnswering(const std::string& Disc) {
    if (FRun || FVideoRun || !FSource || FSource->DiscPath() != Disc ||
        FSource->Damage()->NotAnswering() == 0 || FSource->Lookup() != 0)
        return false;
    EndPreview();
    FLetGoDisc.clear();
    FKeptNotAnswering = true;
    ClearOpenFailure();
    return true;
}

void DvdEngineImpl::LetGoIfGone() {
    if (FRun || FVideoRun || !FSource || FSource->Lookup() == 0) return;
    LetGo();
}

void DvdEngineImpl::LetGo() {
    // Every holder of the source lets it go: the preview's player and its reader, then the source with
    // its information files and private folder. What the preview told of it stays told.
    const std::string told = FPreviewFailure;
    EndPreview();
    FPreviewFailure = told;
    FLetGoDisc = FSource->DiscPath();
    SetSource(nullptr);
    FKeptNotAnswering = false;
}

void DvdEngineImpl::SetSource(std::unique_ptr<Source> Opened) {
    FWatch.reset();
    FSource = std::move(Opened);
}

void DvdEngineImpl::WatchSource() {
    if (FRun || FVideoRun) return;
    if (!FSource) return;
    // Looks made by a process this one was forked from go on there, if anywhere: they are made anew.
    if (FWatch && !FWatch->Here()) FWatch.reset();
    if (!FWatch) {
        try {
            FWatch = std::make_unique<SourceWatch>(FSource->PlaceLookup());
        } catch (const std::system_error& E) {
            // Without a thread of its own the source is looked at no more than before: when it is read.
            if (!NoThreadToBeHad(E)) throw;
        }
        return;
    }
    const int error = FWatch->Gone();
    if (error == 0) return;
    // Told as a disc found gone by its reads is told, naming the disc where it has a path.
    const std::string disc = FSource->DiscPath();
    PreviewFailed(disc.empty() ? StoppedAnswering(error) : LookupFailure(disc, error));
    LetGo();
}

void DvdEngineImpl::SetConvertOptions(const DVDConvertOptions* Options) {
    if (!Options) return;
    std::copy(std::begin(Options->Options), std::end(Options->Options), FSettings.OptionBytes.begin());
    FSettings.Volume = Options->Volume / kConvertOptionsFullVolume;
}

void DvdEngineImpl::SetCallbacks(const DVDEngineCallbacks* Callbacks) {
    FSettings.Callbacks = Callbacks ? *Callbacks : DVDEngineCallbacks{};
}

bool DvdEngineImpl::OpenDVDFolder(const char* Path) {
    std::string what = std::string("opening ") + (Path ? Path : "");
    if (!Path || !*Path) return Adopt(nullptr, what, "no path");
    std::string real = MapDrivePath(Path);
    if (DriveLetterOf(real)) return Adopt(nullptr, what, "no such drive");
    if (KeepNotAnswering(real)) return true;
    std::string error;
    auto source = OpenDiscSource(real, error);
    return Adopt(std::move(source), what, error);
}

bool DvdEngineImpl::OpenIFOFile(const char* Path) {
    std::string what = std::string("opening ") + (Path ? Path : "");
    if (!Path || !*Path) return Adopt(nullptr, what, "no path");
    std::string real = MapDrivePath(Path);
    if (!HasExtension(real, ".ifo")) return Adopt(nullptr, what, "not an IFO file");
    if (struct stat st{}; ::stat(real.c_str(), &st) != 0)
        return Adopt(nullptr, what, LookupFailure(real, errno));
    std::size_t slash = real.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : real.substr(0, std::max<std::size_t>(slash, 1));
    if (KeepNotAnswering(folder)) return true;
    char signature[kSignatureSize] = {};
    std::ifstream in(real, std::ios::binary);
    if (!in.read(signature, kSignatureSize) || (std::memcmp(signature, kVmgSignature, kSignatureSize) != 0 &&
                                                std::memcmp(signature, kVtsSignature, kSignatureSize) != 0))
        return Adopt(nullptr, what, "not a DVD information file");
    std::string error;
    auto source = OpenDiscSource(folder, error);
    return Adopt(std::move(source), what, error);
}

bool DvdEngineImpl::OpenVOBFiles(const char* const* Paths, int Count, DVDScanShowCallback Show,
                                 DVDScanProgressCallback Progress, DVDScanCloseCallback Close,
                                 void* Context) {
    const std::string what = "scanning VOB files";
    if (!Paths || Count <= 0) return Adopt(nullptr, what, "no files");
    std::vector<std::string> paths;
    for (int i = 0; i < std::min(Count, kMaxVOBFiles); ++i) {
        if (!Paths[i]) return Adopt(nullptr, what, "a file name is missing");
        paths.push_back(MapDrivePath(Paths[i]));
    }
    std::string error;
    auto source = OpenVobSetSource(paths, {Show, Progress, Close, Context}, error);
    return Adopt(std::move(source), what, error);
}

void DvdEngineImpl::SetOutputKind(int Kind) {
    FSettings.OutputKind = Kind;
}

void DvdEngineImpl::SetSplitMode(int Mode, int Value) {
    FSettings.SplitMode = Mode;
    FSettings.SplitValue = Value;
}

void DvdEngineImpl::SetSplitChapters(const std::uint8_t* Flags) {
    if (Flags) std::copy(Flags, Flags + kSplitChapterFlagCount, FSettings.SplitChapters.begin());
}

int DvdEngineImpl::GetTitleCount() {
    return FSource ? FSource->TitleCount() : 0;
}

void DvdEngineImpl::GetTitleInfo(int Index, DVDTitleInfo* Info) {
    if (!Info) return;
    if (!FSource || Index < 0 || Index >= FSource->TitleCount()) {
        std::memset(Info, 0, sizeof(*Info));
        return;
    }
    *Info = FSource->TitleInfo(Index);
}

void DvdEngineImpl::SetTitle(int Title) {
    FSettings.Title = Title;
}

void DvdEngineImpl::SetAudioStream(int Stream) {
    // A playing preview takes the stream at its next step.
    FSettings.AudioStream = Stream;
}

StreamId DvdEngineImpl::PreviewAudioStream() const {
    if (!FSource || FSettings.Title < 0 || FSettings.Title >= FSource->TitleCount()) return 0;
    const TitleStreams& streams = FSource->Streams(FSettings.Title);
    int stream = FSettings.AudioStream;
    if (stream < 0 || stream >= int(streams.Audio.size())) return 0;
    return AudioCodecOf(streams.Audio[std::size_t(stream)]) ? streams.Audio[std::size_t(stream)] : 0;
}

void DvdEngineImpl::SetSubtitleStream(int Stream) {
    FSettings.SubtitleStream = Stream;
}

void DvdEngineImpl::SetAngle(int Angle) {
    FSettings.Angle = Angle;
}

void DvdEngineImpl::SeekToChapter(int Chapter) {
    if (!FSource || FSettings.Title < 0 || FSettings.Title >= FSource->TitleCount()) return;
    const DVDTitleInfo& info = FSource->TitleInfo(FSettings.Title);
    if (Chapter < 0 || Chapter >= info.ChapterCount) return;
    double start = 0;
    for (int c = 0; c < Chapter; ++c)
        start += info.ChapterLengths[c];
    Seek(start);
}

double DvdEngineImpl::GetPosition() {
    return FSettings.Position;
}

std::uint8_t DvdEngineImpl::Convert() {
    // Called again from inside a run's pump, nothing can be decoded.
    if (FRun || FVideoRun) return dcrDecoderInitFailure;
    FLastFailure.clear();
    FLastGaps.clear();
    // The source asked for last could not be opened: converting the one that stayed would write
    // another disc's title under this task's name.
    if (FLastOpenFailed) {
        FLastFailure = "the source of the run could not be opened: " + FOpenFailure;
        ReportFailure("converting", FLastFailure);
        return dcrDecoderInitFailure;
    }
    // A disc let go, or kept without being read again, is read anew: what it holds now is converted.
    if (const std::string disc = !FSource            ? FLetGoDisc
                                 : FKeptNotAnswering ? FSource->DiscPath()
                                                     : "";
        !disc.empty()) {
        std::string error;
        auto opened = OpenDiscSource(disc, error);
        if (!opened) {
            FLastFailure = "the source of the run could not be opened: " + error;
            ReportFailure("converting", FLastFailure);
            LetGoIfGone();
            return dcrDecoderInitFailure;
        }
        EndPreview();
        SetSource(std::move(opened));
        FLetGoDisc.clear();
        FKeptNotAnswering = false;
    }
    if (!FSource) {
        FLastFailure = "no DVD source is open";
        return dcrDecoderInitFailure;
    }
    if (FClipsOverLimit > 0) {
        FLastFailure = std::to_string(FClipsOverLimit) + " clips were asked for, and a run takes at most " +
                       std::to_string(kMaxSplitClips);
        ReportFailure("converting", FLastFailure);
        return dcrDecoderInitFailure;
    }
    // A title the open found unreadable (its information files, its title VOB) is told in the open's
    // words, not as a reader that could not be opened.
    if (const std::string failure = FSource->TitleFailure(FSettings.Title); !failure.empty()) {
        FLastFailure = "title " + std::to_string(FSettings.Title + 1) + " cannot be read: " + failure;
        ReportFailure("converting", FLastFailure);
        return dcrDecoderInitFailure;
    }
    std::uint8_t result;
    // The run in progress is reachable (Abort, Pause, Resume) through Slot while it executes.
    const auto execute = [&](auto& Run, auto*& Slot) {
        Slot = &Run;
        result = Run.Execute();
        Slot = nullptr;
        FLastFailure = Run.Failure();
        if (result == dcrDone) FLastGaps = Run.ToldGaps();
    };
    try {
        if (FSettings.OutputKind == kOutputKindVideo) {
            VideoRun run(*FSource, FSettings);
            execute(run, FVideoRun);
        } else {
            ConvertRun run(*FSource, FSettings);
            execute(run, FRun);
        }
    } catch (const std::system_error& E) {
        // The run's reading or decoding thread could not start: the run is gone, and no pointer to it
        // may stay for a Stop or a Pause to reach.
        FRun = nullptr;
        FVideoRun = nullptr;
        if (!NoThreadToBeHad(E)) throw;
        FLastFailure = NoThreadFailure(E);
        ReportFailure("converting", FLastFailure);
        return dcrDecoderInitFailure;
    }
    if (result == dcrDone || result == dcrInterrupted) {
        FLastFailure.clear();
    } else {
        // A source gone during the run (a file system whose daemon died, a share gone, a drive unplugged,
        // a mount let go with its folder left behind) is let go, so that what it holds open keeps no dead
        // mount from being unmounted; the next run opens it again. A disc that only fails its reads
        // stays, told: reading it again costs one read (DamageRecord::NotAnswering).
        LetGoIfGone();
    }
    return result;
}

const char* DvdEngineImpl::GetLastFailure() {
    if (FRun) return FRun->Failure().c_str();
    if (FVideoRun) return FVideoRun->Failure().c_str();
    return FLastFailure.c_str();
}

void DvdEngineImpl::Abort() {
    if (FRun) FRun->Abort();
    if (FVideoRun) FVideoRun->Abort();
}

void DvdEngineImpl::Pause() {
    if (FRun) FRun->Pause();
    if (FVideoRun) FVideoRun->Pause();
}

void DvdEngineImpl::Resume() {
    if (FRun) FRun->Resume();
    if (FVideoRun) FVideoRun->Resume();
}

void DvdEngineImpl::SetLuminanceGain(int Gain) {
    FSettings.LuminanceGain = Gain;
}

void DvdEngineImpl::SetLuminanceOffset(int Offset) {
    FSettings.LuminanceOffset = Offset;
}

void DvdEngineImpl::SetSubtitleOffset(int Offset) {
    FSettings.SubtitleOffset = Offset;
}

void DvdEngineImpl::SetClips(int Count, const SplitClip* Clips) {
    FSettings.Clips.clear();
    // More clips than a run takes are refused by the run rather than cut to the first ones, which
    // would end as if every clip had its file.
    FClipsOverLimit = Clips && Count > kMaxSplitClips ? Count : 0;
    if (Clips && Count > 0) FSettings.Clips.assign(Clips, Clips + std::min(Count, kMaxSplitClips));
    if (FSettings.Clips.empty()) FSettings.Clips.push_back({-1.0, -1.0});
}

int DvdEngineImpl::GetLanguageCount() {
    return LanguageCount();
}

const char* DvdEngineImpl::GetLanguageName(int Index) {
    return LanguageName(Index);
}

void DvdEngineImpl::CloseSource() {
    EndPreview();
    SetSource(nullptr);
    FLetGoDisc.clear();
    FKeptNotAnswering = false;
}

void DvdEngineImpl::SetVolume(double Factor) {
    FSettings.Volume = Factor;
}

} // namespace dvd

namespace {
dvd::DvdEngineImpl* TheEngine = nullptr;
DVDEngine* TestEngine = nullptr;
} // namespace

void SetDVDEngineForTesting(DVDEngine* Engine) {
    TestEngine = Engine;
}

DVDEngine* CreateDVDEngine() {
    if (TestEngine) return TestEngine;
    // One engine for the whole process, never released by its users. Its open disc is closed at exit,
    // so that the disc reader's tables go back with it rather than outliving every owner; the reads
    // its preview or run walked away from are let go after that.
    if (!TheEngine) {
        // What a process that was killed or crashed left of its discs' views goes as the next one
        // starts.
        RemoveDeadPrivateFolders(dvd::kDiscViewFolderKind);
        TheEngine = new dvd::DvdEngineImpl();
        std::atexit([] {
            TheEngine->CloseSource();
            dvd::LetGoReadingThreads();
        });
    }
    return TheEngine;
}

void PumpDVDEnginePreview() {
    if (TheEngine) TheEngine->PumpPreview();
}

void WatchDVDEngineSource() {
    if (TheEngine) TheEngine->WatchSource();
}

void SetDVDEngineMessagePump(DVDMessagePump Pump) {
    dvd::Pump = Pump;
}
