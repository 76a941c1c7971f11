#pragma once
// The sub-picture stream a video conversion draws into its pictures. The stream is read by a reader
// of its own, a little ahead of the picture being handed out: a sub-picture's packets come before
// its time in the stream, but the pictures come up to about a second before theirs, so the
// sub-pictures of a picture's moment are known once the stream has been read a lead past it.
// They are decoded and chosen as the preview does it (SubPicture.h), and drawn with the picture as the
// task shows it (ShownPicture.h).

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

    // The sub-picture on screen at Seconds of the title, or null (valid until the next call). Moments
    // are asked for in the order of their times.
    const SubPicture* On(double Seconds);

private:
    SubPictureTrack(std::unique_ptr<TitleReader> Reader, int Angle, StreamId Stream);
    // Reads on until every sub-picture that starts by Pts is known, or the title ends.
    void ReadUntil(std::int64_t Pts);

    std::unique_ptr<TitleReader> FReader;
    TitleTimeline FTimeline; // of FReader: declared after it, so it goes first
    ProgramStreamDemuxer FDemuxer{0};
    SubPictureDecoder FDecoder;
    StreamId FStream;
    std::vector<std::uint8_t> FBuffer;
    std::vector<StreamPayload> FNoAudio, FVideo, FPayloads;
    // The latest picture stamp read, which the stream's clock has almost reached there.
    std::int64_t FReadTo = kNoPts;
    bool FEnded = false;
    std::vector<SubPicture> FShown; // in stream order, from the one on screen on
};

} // namespace dvd
