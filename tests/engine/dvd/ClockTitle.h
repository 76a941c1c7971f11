#pragma once
// The titles that show their own time (the DVD "seek" and the VOB set "seekset"): the number a
// picture carries in the band across its top, the picture shown at a moment, the tone of the sound
// there, and a source that counts the blocks its readers deliver.

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/PreviewPlayer.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/dvd/WatchedSource.h"
#include "tests/engine/plugins/AudioProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace testdvd {

constexpr int kPicturesPerSecond = 25;
// The band: 16 cells of 22 pixels on the picture's first 32 rows, least significant bit first, a
// white cell for a set bit. Each cell is read in its middle.
constexpr int kBandBits = 16;
constexpr int kBandCellWidth = 22;
constexpr int kBandRow = 16;
constexpr int kBandWhite = 128;

inline int PictureNumber(const dvd::DecodedPicture& Picture) {
    int number = 0;
    for (int bit = 0; bit < kBandBits; ++bit)
        if (Picture.Data.at(std::size_t(kBandRow) * Picture.Width + bit * kBandCellWidth +
                            kBandCellWidth / 2) > kBandWhite)
            number |= 1 << bit;
    return number;
}

// The picture shown at Seconds of the title: the last one that starts by then.
inline int PictureAt(double Seconds) {
    return int(std::floor(Seconds * kPicturesPerSecond + 1e-6));
}

// The source's readers, counting the blocks they deliver by Read and by ReadAt.
class CountingSource {
public:
    explicit CountingSource(dvd::Source& Real)
        : FWatched(Real, {nullptr, [this](int Read) { Blocks += Read; }}) {}
    operator dvd::Source&() { return FWatched; }

    std::int64_t Blocks = 0;

private:
    WatchedSource FWatched;
};

// Moves Player to Seconds and checks that it stands on the picture of that moment, and that the
// move read no more than MaxBlocks of the title.
inline void ExpectMovesTo(dvd::PreviewPlayer& Player, CountingSource& Counted, double Seconds,
                          std::int64_t MaxBlocks) {
    Counted.Blocks = 0;
    ASSERT_TRUE(Player.MoveTo(Seconds));
    ASSERT_NE(Player.Current(), nullptr);
    EXPECT_EQ(PictureNumber(*Player.Current()), PictureAt(Seconds));
    EXPECT_NEAR(Player.CurrentTime(), double(PictureAt(Seconds)) / kPicturesPerSecond, 0.001);
    EXPECT_LE(Counted.Blocks, MaxBlocks);
}

} // namespace testdvd
