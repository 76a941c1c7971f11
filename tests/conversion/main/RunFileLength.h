#pragma once
// An output file of a run read back, its length checked.

#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/plugins/AudioProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// The sound of an output file, after checking that it lasts Seconds (within 50 ms), and so do its
// pictures when it is a video file (within one of its pictures more: 23.97 a second in the MP4 profile).
inline AudioProbe ExpectFileLasts(const std::string& File, double Seconds, bool Video) {
    constexpr double kTolerance = 0.05;
    constexpr double kVideoPicture = 1.0 / 23.97;
    AudioProbe Sound = ProbeAudio(File);
    EXPECT_EQ(Sound.Error, "");
    EXPECT_NEAR(Sound.Seconds, Seconds, kTolerance);
    if (Video) {
        const VideoProbe Picture = ProbeVideo(File);
        EXPECT_EQ(Picture.Error, "");
        if (Picture.FrameRate > 0)
            EXPECT_NEAR(Picture.Frames / Picture.FrameRate, Seconds, kTolerance + kVideoPicture);
    }
    return Sound;
}

} // namespace testing_support
