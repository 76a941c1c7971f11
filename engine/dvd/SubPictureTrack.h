#pragma once
// The sub-picture stream a video conversion draws into its pictures. It comes from the run's own pass
// over the title: the run's reading thread decodes the stream's packets as it meets them (Decoder), and
// the run keeps what was decoded (Take) and asks for the sub-picture of each picture's moment (On). A
// sub-picture's packets come before its time in the stream, but the pictures come up to about a second
// before theirs, so the sub-pictures of a picture's moment are known once the stream has been read a
// lead past it (Knows). They are decoded and chosen as the preview does it (SubPicture.h), and drawn
// with the picture as the task shows it (ShownPicture.h).

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/SubPicture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dvd {

class SubPictureTrack {
public:
    // A sub-picture stays on screen for seconds: reading for a moment first reads the stream this long
    // before it, so that one shown at the moment is there too.
    static constexpr double kLookBackSeconds = 10.0;

    // The track of Settings' subtitle stream. Track stays null when no stream is chosen (or the title
    // has no such stream); false when the chosen stream cannot be decoded.
    static bool Open(Source& From, const RunSettings& Settings, std::unique_ptr<SubPictureTrack>& Track);

    StreamId Stream() const { return FStream; }
    // Forgets what was decoded and read, for a pass that starts elsewhere in the title; the decoder
    // starts afresh. False when it cannot.
    bool Restart();
    // The decoder of the pass; only its reading thread uses it, while the pass lasts.
    SubPictureDecoder* Decoder() { return FDecoder.get(); }

    // Keeps the sub-pictures the pass decoded (in stream order), and that the stream has been read
    // up to the picture stamp ReadTo (title ticks, kNoPts: not known).
    void Take(std::vector<SubPicture>& Decoded, std::int64_t ReadTo);
    // Whether every sub-picture that can show at Seconds of the title is known.
    bool Knows(double Seconds) const;
    // The sub-picture on screen at Seconds of the title, or null (valid until the next call). Moments
    // are asked for in the order of their times.
    const SubPicture* On(double Seconds);

private:
    SubPictureTrack(StreamId Stream, const TitleStreams& Streams) : FStream(Stream), FStreams(Streams) {}

    StreamId FStream;
    const TitleStreams& FStreams;
    std::unique_ptr<SubPictureDecoder> FDecoder;
    std::int64_t FReadTo = kNoPts;
    std::vector<SubPicture> FShown; // in stream order, from the one on screen on
};

} // namespace dvd
