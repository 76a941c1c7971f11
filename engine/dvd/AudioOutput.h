#pragma once
// Where the preview's sound goes: the system's sound device through ALSA, or, where there is none,
// a silent output that takes the samples at the pace of the engine's clock, as a device would play
// them. ALSA is the system's own sound layer: every Linux desktop has it, and the sound servers
// (PulseAudio, PipeWire) take its default device, so no further library is needed.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dvd {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Prepares 16-bit interleaved stereo at Rate frames a second; false when that cannot be played.
    virtual bool Open(int Rate) = 0;
    // Queues up to Frames stereo frames without waiting; answers how many were taken.
    virtual std::size_t Write(const std::int16_t* Samples, std::size_t Frames) = 0;
    // Frames taken and not yet played.
    virtual std::size_t Queued() = 0;
    // Forgets what is queued and not yet played.
    virtual void Drop() = 0;
};

// Plays nothing; what it was given is played by the engine's clock.
class SilentAudioOutput : public AudioOutput {
public:
    bool Open(int Rate) override;
    std::size_t Write(const std::int16_t* Samples, std::size_t Frames) override;
    std::size_t Queued() override;
    void Drop() override;
    int Rate() const { return FRate; }

private:
    int FRate = 0;
    // Since the clock reading FStartMs the output was given FWritten frames; it plays Rate of them a
    // second and runs dry when they are used up.
    std::uint64_t FStartMs = 0;
    std::size_t FWritten = 0;
};

// The system's default sound device, or a silent output when it cannot be opened.
std::unique_ptr<AudioOutput> OpenSystemAudioOutput();

} // namespace dvd
