#include "tests/support/app/FakeDVDEngine.h"

#include "platform/gui/Forms.h"

#include <algorithm>

namespace testing_support {

namespace {

void CopyName(char* To, const std::string& From) {
    const std::size_t N = std::min(From.size(), static_cast<std::size_t>(kLanguageNameSize - 1));
    std::memcpy(To, From.data(), N);
    To[N] = '\0';
}

} // namespace

bool FakeDVDEngine::Open(const char* Call, const char* Path) {
    const std::string P = Path ? Path : "";
    Note(std::string(Call) + " " + P);
    auto It = Sources.find(P);
    if (It == Sources.end()) {
        FTitles.clear();
        return false;
    }
    FTitles = It->second;
    return true;
}

void FakeDVDEngine::GetTitleInfo(int Index, DVDTitleInfo* Info) {
    Note("GetTitleInfo", Index);
    std::memset(Info, 0, sizeof(*Info));
    if (Index < 0 || Index >= GetTitleCount()) return;
    const FakeTitle& T = FTitles[static_cast<std::size_t>(Index)];
    Info->Duration = T.Duration;
    Info->AngleCount = T.Angles;
    Info->AudioCount = std::min<int>(static_cast<int>(T.Audio.size()), kMaxTitleAudioStreams);
    for (int I = 0; I < Info->AudioCount; ++I) {
        const FakeAudio& A = T.Audio[static_cast<std::size_t>(I)];
        Info->Audio[I].Codec = A.Codec;
        CopyName(Info->Audio[I].Language, A.Language);
        Info->Audio[I].SampleRate = A.SampleRate;
        Info->Audio[I].Channels = static_cast<std::uint8_t>(A.Channels);
    }
    Info->SubtitleCount = std::min<int>(static_cast<int>(T.Subtitles.size()), kMaxTitleSubtitleStreams);
    for (int I = 0; I < Info->SubtitleCount; ++I) {
        CopyName(Info->Subtitles[I].Language, T.Subtitles[static_cast<std::size_t>(I)].Language);
        Info->Subtitles[I].Kind = static_cast<std::uint8_t>(T.Subtitles[static_cast<std::size_t>(I)].Kind);
    }
    Info->ChapterCount = std::min<int>(static_cast<int>(T.Chapters.size()), kMaxTitleChapters);
    for (int I = 0; I < Info->ChapterCount; ++I)
        Info->ChapterLengths[I] = T.Chapters[static_cast<std::size_t>(I)];
}

std::uint8_t FakeDVDEngine::Convert() {
    Note("Convert");
    FAborted = false;
    const DVDEngineCallbacks C = FCallbacks;
    AudioStreamDesc Audio{48000, 2};
    OutputNameInfo Name{};
    if (C.OpenOutput && !C.OpenOutput(C.User, nullptr, &Audio, &Name)) return dcrEncoderInitFailure;
    for (int Step = 1; Step <= Steps && !FAborted; ++Step) {
        if (C.AudioSamples) {
            std::int16_t Silence[256] = {};
            C.AudioSamples(C.User, Silence, sizeof(Silence), 0, 0, 0, 0);
        }
        if (C.Progress) {
            ConvertProgress P{};
            P.Percent = 100.0f * static_cast<float>(Step) / static_cast<float>(Steps);
            C.Progress(C.User, &P);
        }
        if (Application) Application->ProcessMessages();
        if (Step == 1 && DuringConvert) DuringConvert();
    }
    if (C.CloseOutput) C.CloseOutput(C.User);
    return FAborted ? dcrInterrupted : Result;
}

bool FakeDVDEngine::OpenVOBFiles(const char* const* Paths, int Count, DVDScanShowCallback Show,
                                 DVDScanProgressCallback Progress, DVDScanCloseCallback Close,
                                 void* Context) {
    Note("OpenVOBFiles", Count);
    const int Scanned = std::min(Count, kMaxVOBFiles);
    if (Show) Show(Context);
    bool Stopped = false;
    for (int I = 0; I < Scanned && !Stopped; ++I) {
        DVDScanProgress P{};
        P.Maximum = Scanned;
        P.Position = I + 1;
        CopyName(P.FileName, Paths[I]);
        P.FileCount = Scanned;
        P.FileNumber = I + 1;
        if (Progress && Progress(Context, &P) == 0) Stopped = true;
        if (Application) Application->ProcessMessages();
    }
    if (Close) Close(Context);
    if (Stopped || Scanned == 0) return false;
    // The set's titles are the ones listed under its first file.
    return Open("VOB set", Paths[0]);
}

} // namespace testing_support
