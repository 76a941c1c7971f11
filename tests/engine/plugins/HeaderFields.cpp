#include "tests/engine/plugins/HeaderFields.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace testing_support {

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadAll(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

uint32_t BigEndian32(const Bytes& B, std::size_t At) {
    return uint32_t(B[At]) << 24 | uint32_t(B[At + 1]) << 16 | uint32_t(B[At + 2]) << 8 | B[At + 3];
}

uint32_t LittleEndian32(const Bytes& B, std::size_t At) {
    return uint32_t(B[At]) | uint32_t(B[At + 1]) << 8 | uint32_t(B[At + 2]) << 16 | uint32_t(B[At + 3]) << 24;
}

std::size_t Find(const Bytes& B, const std::string& What, std::size_t From, std::size_t To) {
    for (std::size_t I = From; I + What.size() <= std::min(To, B.size()); ++I)
        if (std::equal(What.begin(), What.end(), B.begin() + std::ptrdiff_t(I))) return I;
    return std::string::npos;
}

// ---- MP3
constexpr std::size_t kId3HeaderSize = 10;
constexpr int kMp3Kbps[2][16] = {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
                                 {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}};
constexpr int kMp3Rates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
constexpr std::size_t kInfoFrameReach = 64; // where in the first frame the information starts, at most
// The information frame's flags: which fields follow the frame count.
constexpr uint32_t kHasFrames = 1, kHasBytes = 2, kHasToc = 4, kHasQuality = 8;
constexpr std::size_t kTocSize = 100;
constexpr std::size_t kLameMethodAt = 9, kLameBitrateAt = 20; // after "LAME"

// Where the sound starts: after the ID3v2 tag, where there is one.
std::size_t Id3v2End(const Bytes& B) {
    if (B.size() <= kId3HeaderSize || B[0] != 'I' || B[1] != 'D' || B[2] != '3') return 0;
    return kId3HeaderSize +
           (std::size_t(B[6]) << 21 | std::size_t(B[7]) << 14 | std::size_t(B[8]) << 7 | B[9]);
}

// The length of the frame whose header is at B[At], 0 where none is; its bitrate into Kbps.
std::size_t Mp3Frame(const Bytes& B, std::size_t At, int& Kbps) {
    if (At + 4 > B.size()) return 0;
    const uint32_t H = BigEndian32(B, At);
    if ((H >> 21) != 0x7FF) return 0;
    const unsigned Version = (H >> 19) & 3, Bitrate = (H >> 12) & 15, Rate = (H >> 10) & 3,
                   Pad = (H >> 9) & 1;
    if (Version == 1 || Rate == 3 || Bitrate == 0 || Bitrate == 15) return 0;
    const bool Mpeg1 = Version == 3;
    Kbps = kMp3Kbps[Mpeg1][Bitrate];
    // Its samples (1152, or 576 below MPEG-1) in bytes at the bitrate and rate.
    const int BytesPerSampleRate = Mpeg1 ? 1152 / 8 : 576 / 8;
    return std::size_t(BytesPerSampleRate * Kbps * 1000 / kMp3Rates[Version][Rate]) + Pad;
}

} // namespace

Mp3Headers ReadMp3Headers(const std::string& Path) {
    Mp3Headers M;
    const Bytes B = ReadAll(Path);
    std::size_t At = Id3v2End(B);
    int Kbps = 0;
    const std::size_t First = Mp3Frame(B, At, Kbps);
    if (First == 0) {
        M.Error = "no MPEG audio frame where the file's sound starts";
        return M;
    }
    std::size_t Info = Find(B, "Xing", At, At + kInfoFrameReach);
    if (Info == std::string::npos) Info = Find(B, "Info", At, At + kInfoFrameReach);
    if (Info == std::string::npos) {
        M.Error = "no information frame";
        return M;
    }
    const uint32_t Flags = BigEndian32(B, Info + 4);
    std::size_t Field = Info + 8;
    if (Flags & kHasFrames) Field += 4;
    if (Flags & kHasBytes) Field += 4;
    if (Flags & kHasToc) Field += kTocSize;
    if (Flags & kHasQuality) M.Quality = int(BigEndian32(B, Field));
    if (const std::size_t Lame = Find(B, "LAME", Info, At + First); Lame != std::string::npos) {
        M.LameMethod = B[Lame + kLameMethodAt] & 0x0F;
        M.LameBitrate = B[Lame + kLameBitrateAt];
    }
    for (std::size_t Frame = At + First, Length; (Length = Mp3Frame(B, Frame, Kbps)) != 0; Frame += Length)
        M.FrameKbps.insert(Kbps);
    return M;
}

VorbisBitrates ReadVorbisBitrates(const std::string& Path) {
    VorbisBitrates V;
    const Bytes B = ReadAll(Path);
    // "\x01vorbis", version (4), channels (1), rate (4), then the three bitrates.
    const std::size_t At = Find(B, std::string("\x01vorbis"), 0, B.size());
    constexpr std::size_t kBitratesAt = 7 + 4 + 1 + 4;
    if (At == std::string::npos || At + kBitratesAt + 12 > B.size()) return V;
    V.Found = true;
    V.Upper = int32_t(LittleEndian32(B, At + kBitratesAt));
    V.Nominal = int32_t(LittleEndian32(B, At + kBitratesAt + 4));
    V.Lower = int32_t(LittleEndian32(B, At + kBitratesAt + 8));
    return V;
}

double AdtsPayloadBitRate(const std::string& Path) {
    constexpr int32_t kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                  22050, 16000, 12000, 11025, 8000,  7350};
    constexpr std::size_t kHeader = 7;
    constexpr double kSamplesPerFrame = 1024;
    const Bytes B = ReadAll(Path);
    std::size_t At = Id3v2End(B);
    std::size_t Payload = 0, Frames = 0;
    int32_t Rate = 0;
    while (At + kHeader <= B.size() && B[At] == 0xFF && (B[At + 1] & 0xF0) == 0xF0) {
        const std::size_t Length =
            std::size_t(B[At + 3] & 3) << 11 | std::size_t(B[At + 4]) << 3 | B[At + 5] >> 5;
        const unsigned RateIndex = (B[At + 2] >> 2) & 15;
        if (Length < kHeader || RateIndex >= std::size(kRates)) break;
        Rate = kRates[RateIndex];
        Payload += Length - kHeader;
        ++Frames;
        At += Length;
    }
    return Frames == 0 ? 0 : double(Payload) * 8 / (double(Frames) * kSamplesPerFrame / Rate);
}

int ApeCompressionLevel(const std::string& Path) {
    const Bytes B = ReadAll(Path);
    // "MAC ", its version and padding, then the descriptor's length; the header follows the
    // descriptor and starts with the compression level.
    constexpr std::size_t kDescriptorLengthAt = 8;
    if (B.size() < kDescriptorLengthAt + 4 || Find(B, "MAC ", 0, 4) != 0) return -1;
    const std::size_t Header = LittleEndian32(B, kDescriptorLengthAt);
    if (Header + 2 > B.size()) return -1;
    return int(B[Header]) | int(B[Header + 1]) << 8;
}

int MusepackQuality(const std::string& Path) {
    const Bytes B = ReadAll(Path);
    if (Find(B, "MPCK", 0, 4) != 0) return -1;
    // Packets of a two-letter key and a length (seven bits a byte, the high bit saying more follow)
    // that counts the key and itself. The encoder information's first byte holds its profile above
    // the noise-substitution bit: the quality plus five, in eighths.
    constexpr int kProfileOffset = 5, kProfileSteps = 8, kHundred = 100;
    for (std::size_t At = 4; At + 3 <= B.size();) {
        const std::string Key(B.begin() + std::ptrdiff_t(At), B.begin() + std::ptrdiff_t(At) + 2);
        std::size_t Length = 0, Payload = At + 2;
        for (; Payload < B.size(); ++Payload) {
            Length = Length << 7 | (B[Payload] & 0x7F);
            if (!(B[Payload] & 0x80)) break;
        }
        ++Payload;
        if (Key == "EI" && Payload < B.size())
            return ((B[Payload] >> 1) - kProfileOffset * kProfileSteps) * kHundred / kProfileSteps;
        if (Key == "AP" || Key == "SE" || Length == 0) return -1;
        At += Length;
    }
    return -1;
}

} // namespace testing_support
