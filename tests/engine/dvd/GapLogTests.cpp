// What a completed run tells of the stretches it filled: gaps of one stretch of damage (the sound's and
// the picture's, found on different threads and in any order) are one stretch, each named in whole
// seconds that hold it, a few named and the rest counted.

#include "engine/dvd/GapLog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(GapLogTest, TellsTheStretchesFilledInWholeSeconds) {
    struct Case {
        const char* Name;
        std::vector<std::pair<double, double>> Gaps; // seconds, length
        const char* Told;
    };
    const Case cases[] = {
        {"none", {}, ""},
        {"one", {{93.4, 77.2}}, "1:33\u20132:51 could not be read and is silent"},
        {"the sound's and the picture's of one stretch",
         {{4.76, 2.84}, {3.835, 2.976}},
         "0:03\u20130:08 could not be read and is silent"},
        {"gaps less than a second apart",
         {{10.0, 0.5}, {11.2, 0.5}, {12.4, 0.1}},
         "0:10\u20130:13 could not be read and is silent"},
        {"two apart, told in the title's order",
         {{90.0, 2.0}, {12.0, 1.5}},
         "0:12\u20130:14 and 1:30\u20131:32 could not be read and are silent"},
        {"a late gap joining two",
         {{10.0, 1.0}, {20.0, 1.0}, {10.5, 10.0}},
         "0:10\u20130:21 could not be read and is silent"},
        {"five",
         {{10, 1}, {20, 1}, {30, 1}, {40, 1}, {50, 1}},
         "0:10\u20130:11, 0:20\u20130:21, 0:30\u20130:31 and 2 more could not be read and are silent"},
        {"past an hour", {{3725.0, 70.0}}, "1:02:05\u20131:03:15 could not be read and is silent"},
        {"nothing long", {{5.0, 0.0}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::GapLog log;
        for (const auto& [at, length] : c.Gaps)
            log.Add(at, length);
        EXPECT_EQ(log.Told(), c.Told);
    }
}

} // namespace
