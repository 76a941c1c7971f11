#pragma once
// Picks the packets of one audio stream out of the 2048-byte program-stream blocks of a title, and
// notes what the run needs to know of the picture (its first time stamp and its frame geometry)
// without decoding any of it. In an interleaved angle block the blocks of the other angles' units
// are left out by the links of the navigation packs.
// Every time stamp it hands out is title time (see TitleClock).

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/NavPack.h"
#include "engine/dvd/TitleClock.h"

#include <dvdread/ifo_types.h>

#include <cstdint>
#include <vector>

namespace dvd {

// A piece of the chosen stream's elementary data, pointing into the parsed blocks.
struct StreamPayload {
    const std::uint8_t* Data;
    int Size;
    std::int64_t Pts;    // title time of the first access unit that starts in it, or kNoPts
    StreamId Stream = 0; // for sub-pictures: which stream it belongs to
};

// The seconds of a disc's playing time (hours, minutes, seconds and frames in BCD).
double DvdTimeSeconds(const dvd_time_t& Time);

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

    // The title's segments and length (seconds; 0 when not known). Without segments the title is
    // one segment.
    void SetTitle(std::vector<TitleSegment> Segments, double Duration);
    // Parses Count consecutive blocks of the title, the first of them its block First, and appends the
    // chosen stream's payloads to Out (cleared first).
    void Parse(const std::uint8_t* Blocks, int Count, std::int64_t First, std::vector<StreamPayload>& Out);
    // Parses the blocks that follow the ones parsed last.
    void Parse(const std::uint8_t* Blocks, int Count, std::vector<StreamPayload>& Out) {
        Parse(Blocks, Count, FNextBlock, Out);
    }
    // Parsing goes on at the title's block Block (after a jump into the title), whose segment's
    // stream starts with the stamp SegmentStart (kNoPts: not known; the packs or the first picture
    // then set the clock).
    void StartAt(std::int64_t Block, std::int64_t SegmentStart);
    // From now on Parse picks the payloads of the audio stream Audio.
    void SetAudio(StreamId Audio) { FAudio = Audio; }
    // From now on Parse also hands the picture's payloads to Video (cleared by each Parse).
    void SetVideoOutput(std::vector<StreamPayload>* Video) { FVideo = Video; }
    // From now on Parse also hands the payloads of every sub-picture stream to SubPictures (cleared
    // by each Parse).
    void SetSubPictureOutput(std::vector<StreamPayload>* SubPictures) { FSubPictures = SubPictures; }

    // Title time of the picture's first time stamp; kNoPts until one was seen.
    std::int64_t FirstVideoPts() const { return FFirstVideoPts; }
    const PictureInfo& Picture() const { return FPicture; }
    // The stream's own stamp where the blocks parsed start: the start of their first navigation
    // unit, or their first picture's; kNoPts until one was seen.
    std::int64_t StreamStart() const { return FStreamStart; }

private:
    // False when the block belongs to another angle's unit.
    bool Follow(const std::uint8_t* Block);
    void ParseBlock(const std::uint8_t* Block, std::vector<StreamPayload>& Out);
    void NoteVideo(const std::uint8_t* Data, int Size);

    // Sets the current segment's clock (see TitleClock::Anchor) and stamps what waited for it.
    void Anchor(std::int64_t Raw, std::int64_t Offset, int VobId);
    // Appends Payload to Into with the title time of its stream time stamp Raw (kNoPts: none), or
    // keeps it waiting in FPending while its segment has no clock yet.
    void Add(std::vector<StreamPayload>& Into, StreamPayload Payload, std::int64_t Raw);
    // Gives the payloads waiting for a clock their title times.
    void SettlePending();

    StreamId FAudio;
    std::vector<StreamPayload>* FVideo = nullptr;
    std::vector<StreamPayload>* FSubPictures = nullptr;
    std::int64_t FFirstVideoPts = kNoPts;
    std::int64_t FStreamStart = kNoPts;
    PictureInfo FPicture;

    TitleClock FClock;
    std::int64_t FNextBlock = 0;
    // The times of the navigation pack being parsed, once followed.
    struct NavTime {
        bool Seen = false;
        std::int64_t StartPtm = 0;    // the unit's start, stream time
        std::int64_t CellElapsed = 0; // its time in the cell, ticks
        int VobId = -1;
    } FNavTime;
    // Payloads whose time stamp waits for their segment's clock: the list, the place, the stamp.
    struct PendingStamp {
        std::vector<StreamPayload>* List;
        std::size_t Index;
        std::int64_t Raw;
    };
    std::vector<PendingStamp> FPending;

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
