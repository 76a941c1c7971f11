#pragma once
// Picks the packets of one audio stream out of the 2048-byte program-stream blocks of a title, and
// notes what the run needs to know of the picture (its first and last time stamps and its frame
// geometry) without decoding any of it. In an interleaved angle block the blocks of the other angles'
// units are left out by the links of the navigation packs.
// Every time stamp it hands out is title time (see TitleClock).

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/TitleClock.h"
#include "engine/dvd/TitleTimeline.h"

#include <cstdint>
#include <vector>

namespace dvd {

// A piece of the chosen stream's elementary data, pointing into the parsed blocks.
struct StreamPayload {
    const std::uint8_t* Data;
    int Size;
    std::int64_t Pts;    // title time of the first access unit that starts in it, or kNoPts
    StreamId Stream = 0; // for sub-pictures: which stream it belongs to
    // The stream's first after data of the title that could not be read: what came before it does not
    // go on in it (AudioDecoder::Resync, VideoDecoder::Resync).
    bool Resumed = false;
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

    // The title's timeline and length (seconds; 0 when not known). Without a timeline the title is
    // one segment, its first stamp its start.
    void SetTitle(TitleTimeline* Timeline, double Duration);
    // Parses Count consecutive blocks of the title, the first of them its block First, and appends the
    // chosen stream's payloads to Out (cleared first).
    void Parse(const std::uint8_t* Blocks, int Count, std::int64_t First, std::vector<StreamPayload>& Out);
    // Parses the blocks that follow the ones parsed last.
    void Parse(const std::uint8_t* Blocks, int Count, std::vector<StreamPayload>& Out) {
        Parse(Blocks, Count, FNextBlock, Out);
    }
    // Parsing goes on at the title's block Block (after a jump into the title).
    void StartAt(std::int64_t Block);
    // Moves Reader (of the title set) to where what shows from the moment (Seconds - Lead) on can be
    // decoded (TitleTimeline::SeekBlock) and parsing on from there; answers the block, or -1 when the
    // reader cannot move there.
    std::int64_t ReadFrom(TitleReader& Reader, double Seconds, double Lead);
    // From now on Parse picks the payloads of the audio stream Audio.
    void SetAudio(StreamId Audio) { FAudio = Audio; }
    // From now on Parse also hands the picture's payloads to Video (cleared by each Parse).
    void SetVideoOutput(std::vector<StreamPayload>* Video) { FVideo = Video; }
    // From now on Parse also hands the payloads of every sub-picture stream to SubPictures (cleared
    // by each Parse).
    void SetSubPictureOutput(std::vector<StreamPayload>* SubPictures) { FSubPictures = SubPictures; }
    // From now on what of the title could not be read around the blocks parsed (blocks the reader
    // passed over, blocks that hold no pack) goes to Gaps, in title time: from where the chosen streams'
    // stamps stood before it (where reading started, before any) to the first stamp after it.
    void TellUnread(GapLog* Gaps) { FGaps = Gaps; }
    // Reading has reached the end of the title's TotalBlocks blocks: whether its end could not be read
    // (passed over, or holding no pack), however little of it; that end is told as unread.
    bool FinishTitle(std::int64_t TotalBlocks);
    // Whether data could not be read since reading started (StartAt).
    bool MetUnread() const { return FMetUnread; }

    // Title time of the picture's first time stamp; kNoPts until one was seen.
    std::int64_t FirstVideoPts() const { return FFirstVideoPts; }
    // Title time of the latest picture stamped; kNoPts until one was seen.
    std::int64_t LastVideoPts() const { return FLastVideoPts; }
    const PictureInfo& Picture() const { return FPicture; }

private:
    // False when the block belongs to another angle's unit.
    bool Follow(const std::uint8_t* Block);
    void ParseBlock(const std::uint8_t* Block, std::vector<StreamPayload>& Out);
    void NoteVideo(const std::uint8_t* Data, int Size);
    // The title time of the stream time stamp Raw (kNoPts: none); the first stamp of a segment whose
    // start nothing told sets its clock.
    std::int64_t TitleTime(std::int64_t Raw);
    // Data could not be read here; and a stamp (title time) of the chosen streams came, which ends what
    // could not be read before it.
    void NoteUnread();
    void NoteStamp(std::int64_t Title);

    StreamId FAudio;
    std::vector<StreamPayload>* FVideo = nullptr;
    std::vector<StreamPayload>* FSubPictures = nullptr;
    std::int64_t FFirstVideoPts = kNoPts;
    std::int64_t FLastVideoPts = kNoPts;
    PictureInfo FPicture;

    TitleTimeline* FTimeline = nullptr;
    TitleClock FClock;
    std::int64_t FNextBlock = 0;
    // The next audio and picture payloads follow data that could not be read.
    bool FAudioResumes = false;
    bool FVideoResumes = false;
    void Resumes() { FAudioResumes = FVideoResumes = true; }

    // What could not be read: where reading started (title seconds), the latest stamp of the chosen
    // audio stream, and whether data is missing since the last stamp, from when.
    GapLog* FGaps = nullptr;
    double FReadFrom = 0;
    std::int64_t FLastAudioPts = kNoPts;
    bool FUnread = false;
    double FUnreadFrom = 0;
    bool FMetUnread = false;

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
