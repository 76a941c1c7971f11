#pragma once
// The sub-picture stream a video conversion draws into its pictures. The stream is read by a reader
// of its own, a little ahead of the picture being handed out: a sub-picture's packets come before
// its time in the stream, but the pictures come up to about a second before theirs, so the
// sub-pictures of a picture's moment are known once the stream has been read a lead past it.
// They are decoded, chosen and drawn as the preview does it (SubPicture.h).

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/PsDemuxer.h"
#include "engine/dvd/SubPicture.h"
#include "engine/dvd/TitleTimeline.h"
#include "engine/dvd/VideoDecoder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dvd {

class SubPictureTrack {
public:
    // The track of Settings' subtitle stream for a run whose first piece starts at Seconds of the
    // title. Track stays null when no stream is chosen (or the title has no such stream); false when
    // the chosen stream cannot be read or decoded.
    static bool Open(Source& From, const RunSettings& Settings, double Seconds,
                     std::unique_ptr<SubPictureTrack>& Track);

    // What to hand out for Picture at Seconds of the title: its own data when no sub-picture is on
    // screen then, else a copy with the sub-picture drawn in at the subtitle offset (valid until the
    // next call). Pictures are asked for in the order of their times.
    const std::uint8_t* Draw(const DecodedPicture& Picture, double Seconds);

private:
    SubPictureTrack(std::unique_ptr<TitleReader> Reader, int Angle, StreamId Stream, int Offset);
    // Reads on until every sub-picture that starts by Pts is known, or the title ends.
    void ReadUntil(std::int64_t Pts);

    std::unique_ptr<TitleReader> FReader;
    TitleTimeline FTimeline; // of FReader: declared after it, so it goes first
    ProgramStreamDemuxer FDemuxer{0};
    SubPictureDecoder FDecoder;
    StreamId FStream;
    int FOffset;
    std::vector<std::uint8_t> FBuffer;
    std::vector<StreamPayload> FNoAudio, FVideo, FPayloads;
    // The latest picture stamp read, which the stream's clock has almost reached there.
    std::int64_t FReadTo = kNoPts;
    bool FEnded = false;
    std::vector<SubPicture> FShown; // in stream order, from the one on screen on
    std::vector<std::uint8_t> FDrawn;
};

} // namespace dvd
