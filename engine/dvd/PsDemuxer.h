#pragma once
// Picks the packets of one audio stream out of the 2048-byte program-stream blocks of a title, and
// notes what the run needs to know of the picture (its first time stamp and its frame geometry)
// without decoding any of it. In an interleaved angle block the blocks of the other angles' units
// are left out by the links of the navigation packs.

#include "engine/dvd/DvdSource.h"

#include <cstdint>
#include <vector>

namespace dvd {

// Time stamps of the program stream count 90 kHz ticks.
constexpr int kPtsClock = 90000;
constexpr std::int64_t kNoPts = -1;

// A piece of the chosen stream's elementary data, pointing into the parsed blocks.
struct StreamPayload {
    const std::uint8_t* Data;
    int Size;
    std::int64_t Pts;    // of the first access unit that starts in it, or kNoPts
    StreamId Stream = 0; // for sub-pictures: which stream it belongs to
};

// What the first sequence header of the picture says; zero until one was seen.
struct PictureInfo {
    int Width = 0;
    int Height = 0;
    double AspectRatio = 0; // display width to height
    int RateNumerator = 0;  // frames per second as a fraction
    int RateDenominator = 0;
};

class ProgramStreamDemuxer {
public:
    explicit ProgramStreamDemuxer(StreamId Audio) : FAudio(Audio) {}

    // Parses Count consecutive blocks and appends the chosen stream's payloads to Out (cleared first).
    void Parse(const std::uint8_t* Blocks, int Count, std::vector<StreamPayload>& Out);
    // From now on Parse picks the payloads of the audio stream Audio.
    void SetAudio(StreamId Audio) { FAudio = Audio; }
    // From now on Parse also hands the picture's payloads to Video (cleared by each Parse).
    void SetVideoOutput(std::vector<StreamPayload>* Video) { FVideo = Video; }
    // From now on Parse also hands the payloads of every sub-picture stream to SubPictures (cleared
    // by each Parse).
    void SetSubPictureOutput(std::vector<StreamPayload>* SubPictures) { FSubPictures = SubPictures; }

    std::int64_t FirstVideoPts() const { return FFirstVideoPts; }
    // Where the title's presentation starts: the start time the first navigation pack gives its
    // unit, or, where the packs carry none (muxers that only reserve them), the first picture's
    // time stamp; kNoPts until one of them was seen.
    std::int64_t StartPts() const { return NavStartPts_ != kNoPts ? NavStartPts_ : FFirstVideoPts; }
    const PictureInfo& Picture() const { return FPicture; }

private:
    // False when the block belongs to another angle's unit.
    bool Follow(const std::uint8_t* Block);
    void ParseBlock(const std::uint8_t* Block, std::vector<StreamPayload>& Out);
    void NoteVideo(const std::uint8_t* Data, int Size, std::int64_t Pts);

    StreamId FAudio;
    std::vector<StreamPayload>* FVideo = nullptr;
    std::vector<StreamPayload>* FSubPictures = nullptr;
    std::int64_t FFirstVideoPts = kNoPts;
    std::int64_t NavStartPts_ = kNoPts;
    PictureInfo FPicture;

    // The unit of the angle being followed: the sector address of its last navigation pack, the
    // blocks seen since that pack, where the unit ends and where the next unit of the angle starts
    // (both counted from that pack).
    bool FHaveNav = false;
    std::uint32_t FNavSector = 0;
    std::uint32_t FSinceNav = 0;
    std::uint32_t FUnitEnd = 0;
    std::uint32_t FNextUnit = 0;
    bool FInterleaved = false;
    bool FUntilNewCell = false; // the angle's cell ended inside an interleaved block
};

} // namespace dvd
