// The preview's queue of sound to play: samples and silence held as a count come out in their order,
// whatever was dropped from the front and wherever a copy starts or ends.

#include "engine/dvd/SoundQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frames whose left sample is the value and whose right one its negation, so that a frame out of
// place or channels swapped show.
dvd::PcmSamples FramesOf(const std::vector<int>& Values) {
    dvd::PcmSamples samples;
    for (int v : Values) {
        samples.push_back(std::int16_t(v));
        samples.push_back(std::int16_t(-v));
    }
    return samples;
}

std::vector<int> LeftOf(const std::vector<std::int16_t>& Samples, std::size_t Frames) {
    std::vector<int> left;
    for (std::size_t f = 0; f < Frames; ++f) {
        EXPECT_EQ(Samples[2 * f + 1], -Samples[2 * f]) << "frame " << f;
        left.push_back(Samples[2 * f]);
    }
    return left;
}

TEST(SoundQueueTest, SoundAndSilenceComeOutInOrderWhateverWasDropped) {
    // 1 2 3 | 7 0 8 and four silent frames from the gap filler | 9 10
    const std::vector<int> all = {1, 2, 3, 7, 0, 8, 0, 0, 0, 0, 9, 10};
    struct Case {
        std::int64_t Drop;
        std::size_t Copy;
    };
    const Case cases[] = {{0, 12}, {2, 3}, {5, 4}, {7, 10}, {4, 1}, {12, 2}, {30, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("drop " + std::to_string(c.Drop) + ", copy " + std::to_string(c.Copy));
        dvd::SoundQueue queue;
        dvd::PcmSamples first = FramesOf({1, 2, 3}), filled = FramesOf({7, 0, 8, 0, 0, 0, 0}),
                        last = FramesOf({9, 10});
        queue.Append(first);
        queue.AppendFilled(filled);
        queue.Append(last);
        EXPECT_TRUE(first.empty() && filled.empty() && last.empty());
        ASSERT_EQ(queue.Frames(), std::int64_t(all.size()));
        queue.Drop(c.Drop);
        const std::size_t left = all.size() - std::min<std::size_t>(all.size(), std::size_t(c.Drop));
        EXPECT_EQ(queue.Frames(), std::int64_t(left));
        std::vector<std::int16_t> out(2 * c.Copy, 99);
        const std::size_t copied = queue.CopyFront(c.Copy, out.data());
        const std::size_t from = all.size() - left;
        ASSERT_EQ(copied, std::min(c.Copy, left));
        EXPECT_EQ(LeftOf(out, copied), std::vector<int>(all.begin() + std::ptrdiff_t(from),
                                                        all.begin() + std::ptrdiff_t(from + copied)));
        // A copy takes nothing away.
        EXPECT_EQ(queue.Frames(), std::int64_t(left));
    }
}

TEST(SoundQueueTest, ALongSilenceKeepsTheSoundAfterItInPlace) {
    dvd::SoundQueue queue;
    constexpr std::int64_t kSilentFrames = 64LL * dvd::kChunkFrames + 5;
    dvd::PcmSamples sound = FramesOf({5});
    queue.Append(sound);
    // The filler hands on a gap's silence in pieces.
    for (std::int64_t n = 0; n < kSilentFrames; n += dvd::kChunkFrames) {
        dvd::PcmSamples piece(std::size_t(dvd::kChunkFrames) * 2, 0);
        queue.AppendFilled(piece);
    }
    std::vector<int> values(3 * dvd::kChunkFrames);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = int(i % 30000) + 1;
    dvd::PcmSamples after = FramesOf(values);
    queue.Append(after);
    const std::int64_t total =
        1 + (kSilentFrames + dvd::kChunkFrames - 1) / dvd::kChunkFrames * dvd::kChunkFrames +
        std::int64_t(values.size());
    ASSERT_EQ(queue.Frames(), total);
    std::vector<std::int16_t> out(4);
    ASSERT_EQ(queue.CopyFront(2, out.data()), 2u);
    EXPECT_EQ(LeftOf(out, 2), (std::vector<int>{5, 0}));
    // Played into the sound after the hour, by more than a block at once and then frame by frame.
    const std::int64_t into = total - std::int64_t(values.size()) + dvd::kChunkFrames + 7;
    queue.Drop(into);
    for (std::size_t step = 0; step < 3; ++step) {
        const std::size_t at = std::size_t(dvd::kChunkFrames) + 7 + step;
        ASSERT_EQ(queue.CopyFront(2, out.data()), 2u);
        EXPECT_EQ(LeftOf(out, 2), (std::vector<int>{values[at], values[at + 1]}));
        queue.Drop(1);
    }
}

} // namespace
