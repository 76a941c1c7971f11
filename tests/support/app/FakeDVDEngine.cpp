/*
 * Acts out a DVD engine from scripted data: opening a source loads its titles, which the title
 * queries and chapter seeks then read. Convert and OpenVOBFiles run on the caller's thread and
 * report through callbacks. Both handle the application's window messages between steps, so a
 * click can reach Abort or another engine call while they are still running. Seeks end by sending
 * the scripted picture to the preview callback.
 */
#include "tests/support/app/FakeDVDEngine.h"

#include "platform/gui/Forms.h"

#include <algorithm>

namespace testing_support {

namespace {

constexpr std::size_t kSilenceSamplesPerStep = 256;

// Writes at most kLanguageNameSize bytes including the terminator; a longer name is cut, counted
// in bytes.
void CopyName(char* To, const std::string& From) {
    const std::size_t N = std::min(From.size(), static_cast<std::size_t>(kLanguageNameSize - 1));
    std::memcpy(To, From.data(), N);
    To[N] = '\0';
}

} // namespace

bool FakeDVDEngine::Open(const char* Call, const char* Path) {
    const std::string P = Path ? Path : "";
    Note(std::string(Call) + " " + P);
    // The match is exact, and a null path is looked up as an empty string. A miss empties the
    // title list, so titles of the source opened before don't linger.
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
    // Cleared before the index check, so a bad index gives an all-zero record instead of the
    // caller's old bytes.
    std::memset(Info, 0, sizeof(*Info));
    if (Index < 0 || Index >= GetTitleCount()) return;
    const FakeTitle& T = FTitles[static_cast<std::size_t>(Index)];
    Info->Duration = T.Duration;
    Info->AngleCount = T.Angles;
    // The record's arrays are fixed in size: streams and chapters past their limits are dropped,
    // and the count matches what was copied.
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
    // An Abort made before this point has no effect on the run.
    FAborted = false;
    FFailing = false;
    // The run keeps this copy, so a SetCallbacks call from a hook or a handled message counts from
    // the next run.
    const DVDEngineCallbacks C = FCallbacks;
    AudioStreamDesc Audio{48000, 2};
    OutputNameInfo Name{};
    // A heap block of exactly the samples handed over: a read past them by the receiver is caught.
    std::vector<std::int16_t> Silence(kSilenceSamplesPerStep);
    for (int Piece = 1; Piece <= Pieces && !FAborted; ++Piece) {
        Name.ChapterIndex = Piece - 1;
        Name.ClipsNumber = Piece;
        // A refused output ends the run at once, with no CloseOutput for that piece.
        if (C.OpenOutput && !C.OpenOutput(C.User, nullptr, &Audio, &Name)) return dcrEncoderInitFailure;
        if (AtPiece) AtPiece(Piece);
        for (int Step = 1; Step <= Steps && !FAborted; ++Step) {
            if (C.AudioSamples)
                C.AudioSamples(C.User, Silence.data(),
                               static_cast<std::uint32_t>(Silence.size() * sizeof(Silence[0])), 0, 0, 0, 0);
            if (C.Progress) {
                ConvertProgress P{};
                // The percentage spans all pieces: with 2 pieces of 4 steps, step 1 of piece 2
                // gives (4 + 1) / 8, or 62.5.
                P.Percent = 100.0f * static_cast<float>((Piece - 1) * Steps + Step) /
                            static_cast<float>(Pieces * Steps);
                C.Progress(C.User, &P);
            }
            // A Stop click handled here can set FAborted, which both loops test before going on.
            if (Application) Application->ProcessMessages();
            if (Piece == 1 && Step == 1 && DuringConvert) DuringConvert();
        }
        // Only the failure text is switched on here; the status still comes from Result, so a
        // script of a failed run sets both.
        if (Piece == Pieces && !Failure.empty()) FFailing = true;
        // The last piece is closed however the run ends, as the real engine closes it.
        if (C.CloseOutput) C.CloseOutput(C.User);
    }
    return FAborted ? std::uint8_t{dcrInterrupted} : Result;
}

bool FakeDVDEngine::OpenVOBFiles(const char* const* Paths, int Count, DVDScanShowCallback Show,
                                 DVDScanProgressCallback Progress, DVDScanCloseCallback Close,
                                 void* Context) {
    Note("OpenVOBFiles", Count);
    const int Scanned = std::min(Count, kMaxVOBFiles);
    if (Show) Show(Context);
    if (DuringScan) DuringScan();
    bool Stopped = false;
    for (int I = 0; I < Scanned && !Stopped; ++I) {
        DVDScanProgress P{};
        P.Maximum = Scanned;
        P.Position = I + 1;
        CopyName(P.FileName, Paths[I]);
        P.FileCount = Scanned;
        P.FileNumber = I + 1;
        // A zero answer stops the scan after this file; its messages are still handled and Close
        // still runs.
        if (Progress && Progress(Context, &P) == 0) Stopped = true;
        if (Application) Application->ProcessMessages();
    }
    if (Close) Close(Context);
    // A stopped scan leaves the previously opened titles in place, since Open isn't reached.
    if (Stopped || Scanned == 0) return false;
    // The set's titles are the ones listed under its first file.
    return Open("VOB set", Paths[0]);
}

void FakeDVDEngine::SeekToChapter(int Chapter) {
    Note("SeekToChapter", Chapter);
    double Start = 0.0;
    if (FTitle >= 0 && FTitle < GetTitleCount()) {
        const std::vector<double>& Lengths = FTitles[static_cast<std::size_t>(FTitle)].Chapters;
        // Adds the lengths of the chapters before the wanted one: with 60, 30 and 45 seconds,
        // chapter 2 starts at 90. A number past the end gives the total length.
        for (int I = 0; I < Chapter && I < static_cast<int>(Lengths.size()); ++I)
            Start += Lengths[static_cast<std::size_t>(I)];
    }
    Position = Start;
    DeliverPicture();
}

void FakeDVDEngine::DeliverPicture() {
    const FakePicture& P = Picture;
    if (P.Width <= 0 || P.Height <= 0 || !FCallbacks.PreviewFrame) return;
    VideoFrameDesc D{};
    D.Width = P.Width;
    D.Height = P.Height;
    D.PixelFormat = static_cast<std::uint8_t>(P.PixelFormat);
    D.AspectRatio = P.Aspect;
    std::vector<std::uint8_t> Bytes = P.Data;
    // With no data given the frame is mid-grey: Y 126, U and V 128. The buffer dies when this
    // method returns, so a receiver that needs the picture later must copy it.
    if (Bytes.empty()) Bytes = PaintYUV420(P.Width, P.Height, [](int, int) { return 0x808080u; });
    FCallbacks.PreviewFrame(FCallbacks.User, Bytes.data(), &D);
}

std::vector<std::uint8_t> PaintYUV420(int W, int H, const std::function<std::uint32_t(int, int)>& Paint) {
    // Halves are rounded up so odd sizes keep their last column and row: 5x3 takes 15 bytes of Y
    // and 3x2 each of U and V, 27 in all.
    const int CW = (W + 1) / 2, CH = (H + 1) / 2;
    std::vector<std::uint8_t> Out(static_cast<std::size_t>(W) * H + 2 * static_cast<std::size_t>(CW) * CH);
    std::uint8_t* Y = Out.data();
    std::uint8_t* U = Y + static_cast<std::size_t>(W) * H;
    std::uint8_t* V = U + static_cast<std::size_t>(CW) * CH;
    // Studio-range BT.601, as a decoder's pictures come.
    auto Clamp = [](double X) { return static_cast<std::uint8_t>(std::clamp(X + 0.5, 0.0, 255.0)); };
    for (int Row = 0; Row < H; ++Row)
        for (int X = 0; X < W; ++X) {
            const std::uint32_t C = Paint(X, Row);
            const double R = (C >> 16) & 0xFF, G = (C >> 8) & 0xFF, B = C & 0xFF;
            Y[static_cast<std::size_t>(Row) * W + X] = Clamp(16 + 0.257 * R + 0.504 * G + 0.098 * B);
            // Colour is taken from the top left pixel of each 2x2 block, not averaged, so a colour
            // found only in the other three pixels is lost.
            if (Row % 2 == 0 && X % 2 == 0) {
                const std::size_t I = static_cast<std::size_t>(Row / 2) * CW + X / 2;
                U[I] = Clamp(128 - 0.148 * R - 0.291 * G + 0.439 * B);
                V[I] = Clamp(128 + 0.439 * R - 0.368 * G - 0.071 * B);
            }
        }
    return Out;
}

} // namespace testing_support
