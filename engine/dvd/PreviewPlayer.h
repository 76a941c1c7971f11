#pragma once
// Decodes the picture of one title and angle for the preview: it stands on one picture at a time and
// reads on to the picture showing at a moment a little later; for an earlier moment, or one well
// ahead, it seeks as conversions do (kSeekLeads): reading starts again at the navigation unit before
// the moment, and what shows before the moment is decoded and passed over. The engine delivers the
// picture it stands on through the preview callback on the thread that called it.

#include "engine/dvd/AudioDecoder.h"
#include "engine/dvd/PsDemuxer.h"
#include "engine/dvd/SoundQueue.h"
#include "engine/dvd/SubPicture.h"
#include "engine/dvd/TitleTimeline.h"
#include "engine/dvd/VideoDecoder.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dvd {

class PreviewPlayer {
public:
    // With Stopping, the title is read on a reading thread of its own (ThreadedTitleReader): a read
    // waited for asks Stopping every kStopPollMs, and true leaves the read (and every one after it)
    // failed.
    PreviewPlayer(Source& From, int Title, int Angle, std::function<bool()> Stopping = {});

    // Opens the title for reading, as the first MoveTo does; false when it cannot be read.
    bool Open();
    bool IsOpen() const { return FReader != nullptr; }
    // Stands on the picture showing at Seconds of the title (the last one shown by then, or the
    // first); false when the title has no picture or cannot be read.
    bool MoveTo(double Seconds);
    // Pictures decoded since the player was made, passed over or not.
    std::int64_t PicturesDecoded() const { return FPicturesDecoded + (FDecoder ? FDecoder->Decoded() : 0); }
    // The picture it stands on, or null before the first MoveTo succeeded.
    const DecodedPicture* Current() const { return FHasCurrent ? &FCurrent : nullptr; }
    // Title seconds of that picture.
    double CurrentTime() const { return FCurrentTime; }
    // No picture follows the current one.
    bool AtEnd() const { return FEnded && FQueue.empty(); }
    // The title has been read to its end.
    bool Ended() const { return FEnded; }
    double FrameSeconds() const;
    const PictureInfo& Picture() const { return FPicture; }
    // The sub-picture of Stream on screen with the current picture, or null. Every sub-picture
    // stream of the title is decoded along, so that a change of stream shows at once.
    const SubPicture* SubPictureOn(StreamId Stream) const;
    int Title() const { return FTitle; }
    int Angle() const { return FAngle; }
    // Why the title cannot be read on because its source stopped answering (TitleReader::GoneCause);
    // empty while it answers.
    std::string GoneCause() const { return FReader ? FReader->GoneCause() : ""; }

    // Decodes the audio stream Id along with the picture (0: none). A change of stream goes on from
    // where the reading stands; a stream the engine cannot decode gives silence.
    void SetAudio(StreamId Id);
    // The rate of the decoded audio; 0 until the first audio was decoded.
    int AudioRate() const { return FAudioDecoder ? FAudioDecoder->SampleRate() : 0; }
    // Reads on until the decoded audio reaches Seconds of the title, or the picture is a while
    // past it (the stream has no sound there), or the title ends; false on a read or decode error.
    bool ReadAudioUntil(double Seconds);
    // Fills Out with Frames stereo frames of the sound from Seconds of the title on (silence where
    // there is none) and forgets the sound before Seconds.
    void CopyAudio(double Seconds, std::size_t Frames, PcmSamples& Out);

private:
    // Starts reading again where the moment (Seconds - Lead) can be decoded from.
    bool SeekTo(double Seconds, double Lead);
    // Decodes on to the picture showing at Seconds.
    bool Advance(double Seconds);
    // Title seconds of the last picture decoded, or of the one stood on; -1 with none.
    double DecodedUntil() const;
    void OpenAudio();
    // Reads and decodes the next blocks of the title; false on a read or decode error.
    bool ReadMore();
    // Decodes on until a picture is queued or the title ends; false on a read or decode error.
    bool Fill();
    double AudioEnd() const;
    void DropAudioBefore(double Seconds);
    void DecodeSubPictures();
    // Forgets the sub-pictures that no picture from the current one on can show.
    void DropPastSubPictures();
    std::int64_t CurrentPts() const;

    Source& FSource;
    int FTitle;
    int FAngle;
    std::function<bool()> FStopping;
    std::unique_ptr<TitleReader> FReader;
    std::unique_ptr<TitleTimeline> FTimeline;
    ProgramStreamDemuxer FDemuxer{0};
    PictureInfo FPicture;
    std::unique_ptr<VideoDecoder> FDecoder;
    std::vector<std::uint8_t> FBuffer;
    std::vector<StreamPayload> FAudioPayloads, FVideoPayloads, FSubPicturePayloads;
    struct SubPictureStream {
        SubPictureDecoder Decoder;
        bool Opened = false;
        std::vector<SubPicture> Shown; // in stream order
    };
    std::map<StreamId, SubPictureStream> FSubPictures;
    // The sound: decoded stereo frames, the first of them at FAudioStart title seconds once placed
    // by a time stamp. Every stamp of the title is title time (90 kHz ticks from its start). The
    // silence of a gap is held as a count: the preview plays in real time and needs none of it ahead.
    StreamId FAudioId = 0;
    std::unique_ptr<AudioDecoder> FAudioDecoder;
    SoundQueue FAudio;
    PcmSamples FDecoded; // what the decoder gave in one call, on its way into FAudio
    double FAudioStart = 0;
    bool FAudioPlaced = false;
    std::deque<DecodedPicture> FQueue; // decoded, not yet stood on, with their title times
    bool FEnded = false;
    std::int64_t FStartBlock = 0;
    PictureTimes FTimes;
    std::int64_t FPicturesDecoded = 0; // by the decoders before the current one

    DecodedPicture FCurrent;
    bool FHasCurrent = false;
    double FCurrentTime = 0;
};

} // namespace dvd
