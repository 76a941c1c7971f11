// The engine's preview: the window's thread asks for pictures (refresh, play, the pump of a playing
// preview), and the player makes each step on a thread of its own (PreviewWorker). A step whose reads
// answer is waited for, so that on a sound disc every picture comes within the call that asked for
// it; one that waits for the disc (a scratch passed, a drive retrying) goes on alone, and the pump
// takes its picture at a later turn of the window's loop.

#include "engine/dvd/DvdEngineImpl.h"

#include "engine/codec/CodecLibrary.h"
#include "engine/dvd/AudioOutput.h"
#include "engine/dvd/PreviewSound.h"
#include "engine/dvd/PreviewWorker.h"
#include "engine/dvd/ShownPicture.h"
#include "platform/core/Clock.h"

#include <algorithm>
#include <system_error>

namespace dvd {

void DvdEngineImpl::Seek(double Seconds) {
    FSettings.Position = std::max(0.0, Seconds);
    // A step going on alone was for the moment before: where it lands is not where the preview goes.
    if (FPending != StepFor::Nothing) FPendingStale = true;
    // A playing preview goes on from the new position; a stopped one shows it at the next refresh.
    if (FPlaying && FClockRunning) {
        StartClock();
        if (FSound) FSound->Start(FSettings.Position);
        PumpPreview();
    }
}

const PreviewPlayer* DvdEngineImpl::Preview() const {
    return FPreview && FPending == StepFor::Nothing ? &FPreview->Player() : nullptr;
}

PreviewWorker* DvdEngineImpl::WorkerFor() {
    // A disc found no longer answering is not asked again for a picture of any of its titles until it
    // is opened again: each player's reads would cost the drive's retries anew.
    if (!FPreviewFailure.empty()) return nullptr;
    if (!FSource || FSettings.Title < 0 || FSettings.Title >= FSource->TitleCount()) return nullptr;
    if (FSettings.Angle < 0 || FSettings.Angle >= std::max(1, FSource->TitleInfo(FSettings.Title).AngleCount))
        return nullptr;
    // The title and angle a player reads never change: they are read here while its step goes on.
    if (!FPreview || FPreview->Player().Title() != FSettings.Title ||
        FPreview->Player().Angle() != FSettings.Angle) {
        FPreview.reset();
        FPending = StepFor::Nothing;
        try {
            FPreview = std::make_unique<PreviewWorker>(*FSource, FSettings.Title, FSettings.Angle);
        } catch (const std::system_error& E) {
            if (!NoThreadToBeHad(E)) throw;
            PreviewFailed(NoThreadFailure(E));
            return nullptr;
        }
    }
    return FPreview.get();
}

void DvdEngineImpl::EndPreview() {
    FPlaying = false;
    FClockRunning = false;
    FSound.reset();
    FPreview.reset();
    FPending = StepFor::Nothing;
    FRefreshWanted = false;
    FPreviewFailure.clear();
}

void DvdEngineImpl::PreviewFailed(const std::string& Cause) {
    if (Cause != FPreviewFailure) ReportFailure("previewing", Cause);
    FPreviewFailure = Cause;
    Stop();
}

void DvdEngineImpl::StartClock() {
    FPlayStartMs = win::GetTickCount64();
    FPlayStartPosition = FSettings.Position;
}

double DvdEngineImpl::ClockPosition() const {
    return FPlayStartPosition + double(win::GetTickCount64() - FPlayStartMs) / 1000.0;
}

void DvdEngineImpl::DeliverPreviewFrame() {
    const PreviewPlayer& player = FPreview->Player();
    const DecodedPicture* picture = player.Current();
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    if (!picture || !cb.PreviewFrame) return;
    PictureLook look{FSettings.LuminanceGain, FSettings.LuminanceOffset, nullptr, FSettings.SubtitleOffset};
    const TitleStreams& streams = FSource->Streams(player.Title());
    int subtitle = FSettings.SubtitleStream;
    if (subtitle >= 1 && subtitle <= int(streams.Subtitles.size()))
        look.Shown = player.SubPictureOn(streams.Subtitles[std::size_t(subtitle) - 1]);
    const std::uint8_t* data = ShownPicture(*picture, look, FPreviewFrame);
    const PictureInfo& info = player.Picture();
    VideoFrameDesc frame{};
    frame.Width = picture->Width;
    frame.Height = picture->Height;
    frame.Value1 = info.RateNumerator;
    frame.Value2 = info.RateDenominator;
    frame.PixelFormat = kPixelFormatYUV420;
    // Never an aspect of zero or less: the picture's own proportions stand in for a missing one.
    frame.AspectRatio =
        info.AspectRatio > 0 ? info.AspectRatio : double(picture->Width) / std::max(picture->Height, 1);
    cb.PreviewFrame(cb.User, data, &frame);
}

void DvdEngineImpl::RunStep(StepFor Purpose) {
    PreviewWorker::Step step;
    step.Seconds = Purpose == StepFor::Move ? ClockPosition() : FSettings.Position;
    // The sound is decoded only while it is played.
    step.Audio = FPlaying && FWithSound ? PreviewAudioStream() : 0;
    step.SoundAhead = step.Audio != 0 ? kSoundLeadSeconds : -1;
    const PreviewPlayer& player = FPreview->Player();
    FStepSeconds = step.Seconds;
    FHadPicture = player.Current() != nullptr;
    FPictureBefore = player.CurrentTime();
    FPendingStale = false;
    FPreview->Start(step);
    // On a source told not answering the step's first read is all but sure to wait for a drive's
    // retries: the window does not wait for it at all.
    if (FSource->Damage()->NotAnswering() != 0 || !FPreview->Wait()) {
        FPending = Purpose;
        return;
    }
    FinishStep(Purpose);
}

void DvdEngineImpl::FinishStep(StepFor Purpose) {
    const PreviewWorker::Outcome outcome = FPreview->Result();
    const PreviewPlayer& player = FPreview->Player();
    // Whatever the step was for, a disc that stopped answering shows nothing more: the run's rule found
    // it (BlockTitleReader) after its few reads, and the player's reader asks it no more. One that is
    // gone is let go with everything that holds it.
    if (!outcome.Gone.empty()) {
        PreviewFailed(outcome.Gone);
        LetGoIfGone();
        return;
    }
    switch (Purpose) {
    case StepFor::Nothing:
        break;
    case StepFor::Refresh:
        if (outcome.Moved) DeliverPreviewFrame();
        break;
    case StepFor::Start:
        if (!FPlaying) break; // stopped while the step went on
        if (!outcome.Moved) {
            FPlaying = false;
            break;
        }
        FClockRunning = true;
        StartClock();
        if (FWithSound) {
            FSound =
                std::make_unique<PreviewSound>(FAudioOutputs ? FAudioOutputs() : OpenSystemAudioOutput());
            FSound->Start(FSettings.Position);
        }
        DeliverPreviewFrame();
        FeedSound(outcome);
        break;
    case StepFor::Move:
        if (!FPlaying || !FClockRunning || FPendingStale) break;
        if (!outcome.Moved) {
            ReportFailure("playing the preview", "the title could not be decoded");
            Stop();
            break;
        }
        FSettings.Position = std::max(FStepSeconds, player.CurrentTime());
        if (!FHadPicture || player.CurrentTime() != FPictureBefore) DeliverPreviewFrame();
        // The last picture was shown for its frame period: the title is over.
        if (player.AtEnd() && FStepSeconds >= player.CurrentTime() + player.FrameSeconds()) {
            Stop();
            break;
        }
        FeedSound(outcome);
        break;
    }
}

void DvdEngineImpl::Play(bool WithSound) {
    if (FPlaying || !WorkerFor()) return;
    FPlaying = true;
    FClockRunning = false;
    FWithSound = WithSound;
    // A step going on alone ends first; the pump starts the play then.
    if (FPending == StepFor::Nothing) RunStep(StepFor::Start);
}

void DvdEngineImpl::FeedSound(const PreviewWorker::Outcome& Outcome) {
    if (!FSound || !FPlaying) return;
    if (!Outcome.SoundRead) {
        ReportFailure("playing the preview's sound", "the title could not be read");
        FSound.reset();
        return;
    }
    FSound->Feed(FPreview->Player(), FSettings.Position, FSettings.Volume);
}

void DvdEngineImpl::PumpPreview() {
    // A conversion's pump turns the window's loop: the preview waits for the run's end.
    if (!FPreview || FRun || FVideoRun) return;
    if (FPending != StepFor::Nothing) {
        // The step still waits for the disc: the window goes on meanwhile.
        if (FPreview->Busy()) return;
        const StepFor done = FPending;
        FPending = StepFor::Nothing;
        FinishStep(done);
        return;
    }
    if (FPlaying) {
        RunStep(FClockRunning ? StepFor::Move : StepFor::Start);
    } else if (FRefreshWanted) {
        FRefreshWanted = false;
        RunStep(StepFor::Refresh);
    }
}

void DvdEngineImpl::Stop() {
    FPlaying = false;
    FClockRunning = false;
    FSound.reset();
    // A step going on alone stops decoding the sound with the next one.
    if (FPreview && FPending == StepFor::Nothing) FPreview->Player().SetAudio(0);
}

bool DvdEngineImpl::IsPlaying() {
    return FPlaying;
}

bool DvdEngineImpl::PreviewPending() {
    return FPending != StepFor::Nothing || FRefreshWanted;
}

void DvdEngineImpl::RefreshFrame() {
    if (!WorkerFor()) return;
    if (FPending != StepFor::Nothing) {
        FRefreshWanted = true;
        return;
    }
    RunStep(StepFor::Refresh);
}

} // namespace dvd
