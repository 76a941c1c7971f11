// The preview's sound on the virtual clock: an output that plays at a speed of its own (a sound
// card's clock never quite matches the system's) records what the engine gives it. The sound must
// be the chosen stream at the set volume, and what is heard must stay with the preview's clock.

#include "engine/dvd/AudioOutput.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/PreviewSound.h"
#include "platform/core/Clock.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace testdvd;

namespace {

const std::string kMulti = Folder() + "multi";
constexpr int kStepMs = 40;

// What the outputs were given, kept beyond their lives.
struct Recording {
    int Opened = 0;
    int Rate = 0;
    int Drops = 0;
    std::vector<std::int16_t> Samples; // interleaved stereo
};

class RecordingOutput final : public dvd::AudioOutput {
public:
    RecordingOutput(Recording& Log, double Speed) : FLog(Log), FSpeed(Speed) {}
    bool Open(int Rate) override {
        ++FLog.Opened;
        FLog.Rate = Rate;
        Restart();
        return true;
    }
    std::size_t Write(const std::int16_t* Samples, std::size_t Frames) override {
        if (Queued() == 0) Restart();
        FLog.Samples.insert(FLog.Samples.end(), Samples, Samples + Frames * 2);
        FWritten += Frames;
        return Frames;
    }
    std::size_t Queued() override {
        auto played = std::size_t(double(win::GetTickCount64() - FStartMs) / 1000.0 * FLog.Rate * FSpeed);
        return played >= FWritten ? 0 : FWritten - played;
    }
    void Drop() override {
        ++FLog.Drops;
        Restart();
    }

private:
    void Restart() {
        FStartMs = win::GetTickCount64();
        FWritten = 0;
    }
    Recording& FLog;
    double FSpeed;
    std::uint64_t FStartMs = 0;
    std::size_t FWritten = 0;
};

class PreviewSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Engine.OpenDVDFolder(kMulti.c_str()));
        Engine.SetTitle(0); // 12 seconds; English stereo 440 Hz, French 5.1 660 Hz
        Engine.SetAudioOutputs([this] { return std::make_unique<RecordingOutput>(Log, Speed); });
    }
    // Moves the clock on in steps; Check runs after each. A step that waits for its reads longer than
    // the window does (as on a loaded machine) feeds the sound when a later pump ends it: each is
    // waited for before the clock moves on, so that no stretch goes unfed.
    void Run(int Ms, const std::function<void()>& Check = {}) {
        for (int t = 0; t < Ms; t += kStepMs) {
            Clock.Advance(kStepMs);
            Engine.PumpPreview();
            Settle();
            if (Check) Check();
        }
    }
    // Pumps until no step goes on alone: the start of a play (its sound) and a step's sound come with
    // its end.
    void Settle() {
        EXPECT_TRUE(testing_support::RunUntil([&] { return !Engine.PreviewPending(); },
                                              [&] { Engine.PumpPreview(); }))
            << "a step never ended";
    }
    // The left channel of the last Seconds given to the output.
    std::vector<float> LastLeft(double Seconds) const {
        std::size_t frames = std::min(Log.Samples.size() / 2, std::size_t(Seconds * Log.Rate));
        std::vector<float> left;
        for (std::size_t i = Log.Samples.size() / 2 - frames; i < Log.Samples.size() / 2; ++i)
            left.push_back(Log.Samples[2 * i] / 32768.0f);
        return left;
    }
    static double Level(const std::vector<float>& Samples) {
        double sum = 0;
        for (float s : Samples)
            sum += double(s) * s;
        return std::sqrt(sum / double(Samples.size()));
    }
    double Frequency(double Seconds) const {
        return testing_support::DominantFrequency(LastLeft(Seconds), Log.Rate, 200, 1000, 2);
    }

    win::VirtualClock Clock{1000};
    win::ScopedClock Installed{Clock};
    dvd::DvdEngineImpl Engine;
    Recording Log;
    double Speed = 1.0;
};

TEST_F(PreviewSoundTest, WhatIsHeardStaysWithTheClockWhateverTheOutputsSpeed) {
    for (double speed : {1.0, 0.97, 1.03}) {
        SCOPED_TRACE("output speed " + std::to_string(speed));
        Speed = speed;
        Log = {};
        Engine.Seek(1.0);
        Engine.Play(true);
        ASSERT_TRUE(Engine.IsPlaying());
        Settle();
        ASSERT_NE(Engine.Sound(), nullptr);
        int checked = 0;
        Run(6000, [&] {
            dvd::PreviewSound* sound = Engine.Sound();
            ASSERT_NE(sound, nullptr);
            std::size_t queued = sound->Output().Queued();
            // The output is never far ahead of the clock, and what it plays now (when it plays at
            // all) belongs to the clock's moment.
            EXPECT_LE(double(queued) / Log.Rate, dvd::kSoundLeadSeconds + dvd::kSoundDriftSeconds + 0.01);
            if (queued > 0) {
                double heard = sound->Next() - double(queued) / Log.Rate;
                EXPECT_NEAR(heard, Engine.GetPosition(), dvd::kSoundDriftSeconds + kStepMs / 1000.0);
                ++checked;
            }
        });
        EXPECT_GT(checked, 100);
        EXPECT_EQ(Log.Opened, 1);
        EXPECT_EQ(Log.Rate, 48000);
        EXPECT_NEAR(Frequency(1.0), 440, 4);
        if (speed == 1.0) {
            // In step, every moment played is given once: six seconds and the lead.
            EXPECT_NEAR(double(Log.Samples.size() / 2) / Log.Rate, 6.0 + dvd::kSoundLeadSeconds,
                        kStepMs / 1000.0);
        }
        Engine.Stop();
        EXPECT_EQ(Engine.Sound(), nullptr);
    }
}

TEST_F(PreviewSoundTest, TheAudioStreamAndTheVolumeChangeWhilePlaying) {
    Engine.Play(true);
    Settle();
    Run(1000);
    EXPECT_NEAR(Frequency(0.5), 440, 4);
    Engine.SetAudioStream(1);
    Run(1000);
    EXPECT_NEAR(Frequency(0.5), 660, 4);
    double full = Level(LastLeft(0.5));
    EXPECT_GT(full, 0.01);
    Engine.SetVolume(0.5);
    Run(1000);
    EXPECT_NEAR(Level(LastLeft(0.5)), full / 2, full * 0.02);
    Engine.SetVolume(2.0);
    Run(1000);
    EXPECT_NEAR(Level(LastLeft(0.5)), full * 2, full * 0.04);
}

TEST_F(PreviewSoundTest, SeekingMovesTheSoundAndPlayWithoutSoundOpensNoOutput) {
    Engine.Play(true);
    Settle();
    Run(400);
    int drops = Log.Drops;
    Engine.Seek(8.0);
    Settle();
    ASSERT_NE(Engine.Sound(), nullptr);
    // What was queued for the old place is dropped; the output is fed from the new one.
    EXPECT_EQ(Log.Drops, drops + 1);
    EXPECT_NEAR(Engine.Sound()->Next(), 8.0 + dvd::kSoundLeadSeconds, kStepMs / 1000.0);
    Engine.Stop();

    Log = {};
    Engine.Play(false);
    Settle();
    Run(400);
    EXPECT_TRUE(Engine.IsPlaying());
    EXPECT_EQ(Engine.Sound(), nullptr);
    EXPECT_EQ(Log.Opened, 0);
    EXPECT_TRUE(Log.Samples.empty());
}

TEST(SilentAudioOutputTest, PlaysWhatItWasGivenByTheClock) {
    win::VirtualClock clock{1000};
    win::ScopedClock installed{clock};
    dvd::SilentAudioOutput output;
    EXPECT_FALSE(output.Open(0));
    ASSERT_TRUE(output.Open(1000));
    std::vector<std::int16_t> samples(2 * 500);
    EXPECT_EQ(output.Write(samples.data(), 500), 500u);
    EXPECT_EQ(output.Queued(), 500u);
    clock.Advance(200);
    EXPECT_EQ(output.Queued(), 300u);
    clock.Advance(400);
    EXPECT_EQ(output.Queued(), 0u);
    // Run dry, it starts again with the next frames.
    output.Write(samples.data(), 100);
    EXPECT_EQ(output.Queued(), 100u);
    output.Drop();
    EXPECT_EQ(output.Queued(), 0u);
}

} // namespace

namespace {

// A stream the title set declares but whose sound never comes: the player does not read the whole
// title (holding every picture) while looking for it.
TEST(PreviewPlayerSoundTest, AMissingStreamIsNotLookedForToTheEndOfTheTitle) {
    std::string error;
    auto source = dvd::OpenDiscSource(kMulti, error);
    ASSERT_TRUE(source) << error;
    struct Case {
        const char* Name;
        dvd::StreamId Stream;
        bool Placed;
    } cases[] = {{"present", 0x80, true}, {"missing", 0x87, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::PreviewPlayer player(*source, 0, 0);
        player.SetAudio(c.Stream);
        ASSERT_TRUE(player.MoveTo(0.5));
        ASSERT_TRUE(player.ReadAudioUntil(1.0));
        EXPECT_FALSE(player.Ended());
        EXPECT_EQ(player.AudioRate() > 0, c.Placed);
    }
}

} // namespace
