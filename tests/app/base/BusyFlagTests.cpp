// The busy flag is clear after its scope however the scope ends.
#include "app/base/BusyFlag.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(BusyFlagGuard, ClearsTheFlagOnEveryWayOut) {
    volatile bool Busy = false;
    bool SeenInside = false;
    auto Work = [&](int How) {
        TBusyFlagGuard Guard(Busy);
        SeenInside = Busy;
        if (How == 1) return;
        if (How == 2) throw std::runtime_error("decoder failed");
    };
    for (int How : {0, 1, 2}) {
        SeenInside = false;
        try {
            Work(How);
        } catch (const std::runtime_error&) {
        }
        EXPECT_TRUE(SeenInside) << How;
        EXPECT_FALSE(Busy) << How;
    }
}

} // namespace
