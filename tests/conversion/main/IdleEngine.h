// The process's DVD engine before a test forks a child that uses it (ExpectInChild): a child gets the
// engine's state but none of its threads, so an engine still previewing an earlier test's disc would have
// the child wait for its preview's thread forever.
#pragma once

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/ThreadedTitleReader.h"
#include "tests/support/WaitFor.h"

namespace testing_support {

// No disc open, no preview, and no reading thread left behind.
inline void LeaveEngineIdle() {
    if (auto* Engine = dynamic_cast<dvd::DvdEngineImpl*>(CreateDVDEngine())) Engine->CloseSource();
    RunUntil([] { return dvd::JoinEndedReadingThreads() == 0; }, [] {});
}

} // namespace testing_support
