// What a completed run tells of what it could not read: each stretch that could not be read, with the
// fills that meet it (the sound's and the picture's, found on different threads and in any order), in
// whole seconds that hold it, a few named and the rest counted. Fills of a stream read whole (time
// stamps that step, a still picture) are told nowhere; a stretch whose sound was not filled is not
// called silent.

#include "engine/dvd/GapLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using dvd::GapFill;

struct Fill {
    double At, Length;
    GapFill With;
};

TEST(GapLogTest, TellsWhatCouldNotBeReadInWholeSeconds) {
    constexpr double kTitle = 600;
    struct Case {
        const char* Name;
        std::vector<std::pair<double, double>> Unread; // from, to
        std::vector<Fill> Fills;
        const char* Told;
    };
    const Case cases[] = {
        {"none", {}, {}, ""},
        {"sound steps of 32 and 80 ms at cell joins and a still picture, all read",
         {},
         {{119.968, 0.032, GapFill::Sound}, {239.92, 0.08, GapFill::Sound}, {300.04, 2.0, GapFill::Picture}},
         ""},
        {"one",
         {{93.5, 170.9}},
         {{93.4, 77.2, GapFill::Sound}},
         "1:33\u20132:51 could not be read and is silent"},
        {"the sound's and the picture's fills of one stretch",
         {{4.8, 6.7}},
         {{4.76, 2.84, GapFill::Sound}, {3.835, 2.976, GapFill::Picture}},
         "0:03\u20130:08 could not be read and is silent"},
        {"the picture's alone is not silent",
         {{4.8, 6.7}},
         {{3.835, 2.976, GapFill::Picture}},
         "0:03\u20130:07 could not be read"},
        {"a step apart from the damage stays untold",
         {{10.0, 10.5}},
         {{10.0, 0.5, GapFill::Sound}, {60.0, 0.08, GapFill::Sound}},
         "0:10\u20130:11 could not be read and is silent"},
        {"stretches less than a second apart",
         {{10.0, 10.5}, {11.2, 11.7}, {12.4, 12.5}},
         {{10.0, 0.5, GapFill::Sound}, {11.2, 0.5, GapFill::Sound}, {12.4, 0.1, GapFill::Sound}},
         "0:10\u20130:13 could not be read and is silent"},
        {"two apart, told in the title's order",
         {{90.0, 92.0}, {12.0, 13.5}},
         {{90.0, 2.0, GapFill::Sound}, {12.0, 1.5, GapFill::Sound}},
         "0:12\u20130:14 and 1:30\u20131:32 could not be read and are silent"},
        {"a late fill joining two",
         {{10.0, 11.0}, {20.0, 21.0}},
         {{10.0, 1.0, GapFill::Sound}, {20.0, 1.0, GapFill::Sound}, {10.5, 10.0, GapFill::Sound}},
         "0:10\u20130:21 could not be read and is silent"},
        {"five",
         {{10, 11}, {20, 21}, {30, 31}, {40, 41}, {50, 51}},
         {{10, 1, GapFill::Sound},
          {20, 1, GapFill::Sound},
          {30, 1, GapFill::Sound},
          {40, 1, GapFill::Sound},
          {50, 1, GapFill::Sound}},
         "0:10\u20130:11, 0:20\u20130:21, 0:30\u20130:31 and 2 more could not be read and are silent"},
        {"past an hour",
         {{3725.0, 3795.0}},
         {{3725.0, 70.0, GapFill::Sound}},
         "1:02:05\u20131:03:15 could not be read and is silent"},
        {"the end, to the title's length",
         {{599.9, HUGE_VAL}},
         {{599.392, 0.608, GapFill::Sound}},
         "9:59\u201310:00 could not be read and is silent"},
        {"the end, nothing of the sound in it",
         {{599.95, HUGE_VAL}},
         {},
         "9:59\u201310:00 could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::GapLog log;
        for (const auto& [from, to] : c.Unread)
            log.AddUnread(from, to);
        for (const Fill& f : c.Fills)
            log.Add(f.At, f.Length, f.With);
        EXPECT_EQ(log.Told(kTitle), c.Told);
    }
}

} // namespace
