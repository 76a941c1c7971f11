#pragma once
// The titles that show their own time (the DVDs "seek", "clockntsc" and "clockpal", the VOB sets
// "seekset" and "clockset"): the number a decoded picture carries, a source that counts the blocks its
// readers deliver, and a move checked against both.

#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/DvdSource.h"
#include "engine/dvd/PreviewPlayer.h"
#include "engine/dvd/VideoRun.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/engine/dvd/PictureClock.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/dvd/WatchedSource.h"
#include "tests/engine/plugins/AudioProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testdvd {

inline int PictureNumber(const dvd::DecodedPicture& Picture) {
    return PictureNumber(Picture.Data.data(), Picture.Width);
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

// Converts the title and angle of Settings from Source with a run of the output kind Kind (audio or
// video), its callbacks those of Harness; the run's result.
inline std::uint8_t ConvertAs(int Kind, dvd::Source& From, dvd::RunSettings Settings,
                              ConvertHarness& Harness) {
    Settings.Callbacks = Harness.Callbacks();
    Settings.OutputKind = Kind;
    return Kind == kOutputKindAudio ? dvd::ConvertRun(From, Settings).Execute()
                                    : dvd::VideoRun(From, Settings).Execute();
}

// Moves Player to Seconds of a title of Rate pictures a second and checks that it stands on the
// picture of that moment, and that the move read no more than MaxBlocks of the title.
inline void ExpectMovesTo(dvd::PreviewPlayer& Player, CountingSource& Counted, double Seconds,
                          std::int64_t MaxBlocks, double Rate = kPicturesPerSecond) {
    Counted.Blocks = 0;
    ASSERT_TRUE(Player.MoveTo(Seconds));
    ASSERT_NE(Player.Current(), nullptr);
    EXPECT_EQ(PictureNumber(*Player.Current()), PictureAt(Seconds, Rate));
    EXPECT_NEAR(Player.CurrentTime(), double(PictureAt(Seconds, Rate)) / Rate, 0.001);
    EXPECT_LE(Counted.Blocks, MaxBlocks);
}

} // namespace testdvd
