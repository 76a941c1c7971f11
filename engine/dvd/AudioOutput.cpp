#include "engine/dvd/AudioOutput.h"

#include "platform/core/Clock.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace dvd {

namespace {

constexpr int kStereoChannels = 2;
constexpr std::uint64_t kMillisecondsPerSecond = 1000;
// The device's own buffer: the preview keeps less than this queued, and the device may add this
// much latency.
constexpr unsigned kDeviceLatencyMicroseconds = 500000;
constexpr int kAllowResampling = 1;

// Where there is no sound card the library's complaints are no news to the user.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaAudioOutput final : public AudioOutput {
public:
    ~AlsaAudioOutput() override {
        if (!FPcm) return;
        // Stopped means silent at once: what the device still holds is not played out.
        snd_pcm_drop(FPcm);
        snd_pcm_close(FPcm);
    }

    // Opens the default device; false when the system has none.
    bool OpenDevice() {
        snd_lib_error_set_handler(&QuietAlsa);
        return snd_pcm_open(&FPcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0;
    }

    bool Open(int Rate) override {
        if (!FPcm || Rate <= 0) return false;
        if (snd_pcm_set_params(FPcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, kStereoChannels,
                               unsigned(Rate), kAllowResampling, kDeviceLatencyMicroseconds) < 0)
            return false;
        return snd_pcm_prepare(FPcm) == 0;
    }

    std::size_t Write(const std::int16_t* Samples, std::size_t Frames) override {
        snd_pcm_sframes_t written = snd_pcm_writei(FPcm, Samples, Frames);
        if (written == -EPIPE || written == -ESTRPIPE) {
            // Ran dry or was suspended: start it again and try once more.
            if (snd_pcm_recover(FPcm, int(written), 1) < 0) return 0;
            written = snd_pcm_writei(FPcm, Samples, Frames);
        }
        return written > 0 ? std::size_t(written) : 0;
    }

    std::size_t Queued() override {
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(FPcm, &delay) < 0 || delay < 0) return 0;
        return std::size_t(delay);
    }

    void Drop() override {
        snd_pcm_drop(FPcm);
        snd_pcm_prepare(FPcm);
    }

private:
    snd_pcm_t* FPcm = nullptr;
};

} // namespace

bool SilentAudioOutput::Open(int Rate) {
    if (Rate <= 0) return false;
    FRate = Rate;
    Drop();
    return true;
}

std::size_t SilentAudioOutput::Write(const std::int16_t*, std::size_t Frames) {
    if (FRate <= 0) return 0;
    if (Queued() == 0) Drop(); // ran dry: the clock starts again with these frames
    FWritten += Frames;
    return Frames;
}

std::size_t SilentAudioOutput::Queued() {
    if (FRate <= 0) return 0;
    std::uint64_t played = (win::GetTickCount64() - FStartMs) * std::uint64_t(FRate) / kMillisecondsPerSecond;
    return played >= FWritten ? 0 : FWritten - std::size_t(played);
}

void SilentAudioOutput::Drop() {
    FStartMs = win::GetTickCount64();
    FWritten = 0;
}

std::unique_ptr<AudioOutput> OpenSystemAudioOutput() {
    auto alsa = std::make_unique<AlsaAudioOutput>();
    if (alsa->OpenDevice()) return alsa;
    return std::make_unique<SilentAudioOutput>();
}

} // namespace dvd
