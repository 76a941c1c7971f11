// The engine where threads cannot be had (a limit on the user's processes): the preview and the run
// say why and show nothing or convert nothing, rather than end the program; with the preview's own
// thread to be had but not its reading thread, the preview reads on its own thread and shows the
// picture. Each case in a child process that runs as a user of its own, whose processes are its alone.

#include "engine/dvd/DvdEngineImpl.h"
#include "tests/engine/dvd/AcceptingOutput.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <string>

namespace {

// A user no one else runs as: the limit on its processes counts the child alone.
constexpr uid_t kThreadlessUser = 64999;
const std::string kNoThread = "no thread could be started: Resource temporarily unavailable";

struct Pictures {
    int Shown = 0;
    static bool OnFrame(void* User, const std::uint8_t*, const VideoFrameDesc*) {
        ++static_cast<Pictures*>(User)->Shown;
        return true;
    }
};

// In the child: runs as the user of its own, whose processes (the child itself) may start Threads
// threads more.
void AllowThreads(rlim_t Threads) {
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setresgid(kThreadlessUser, kThreadlessUser, kThreadlessUser), 0);
    ASSERT_EQ(::setresuid(kThreadlessUser, kThreadlessUser, kThreadlessUser), 0);
    const rlimit Limit{1 + Threads, 1 + Threads};
    ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &Limit), 0);
}

TEST(NoThreadTest, ThePreviewAndTheRunSayWhyWhereNoThreadCanStart) {
    if (::geteuid() != 0) GTEST_SKIP() << "a user of its own is the superuser's to become";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's own thread needs the threads this case withholds";
#endif
    struct Case {
        const char* Name;
        rlim_t Threads;
        bool Shown;       // the preview shows the title's picture
        std::string Told; // what the preview tells
    } const cases[] = {
        {"no thread at all", 0, false, kNoThread},
        {"the preview's own thread, and no reading thread", 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::ExpectInChild([&] {
            dvd::DvdEngineImpl engine;
            ASSERT_TRUE(engine.OpenDVDFolder((testdvd::Folder() + "cells").c_str()));
            AllowThreads(c.Threads);
            Pictures frames;
            DVDEngineCallbacks preview{};
            preview.User = &frames;
            preview.PreviewFrame = &Pictures::OnFrame;
            engine.SetCallbacks(&preview);
            engine.SetTitle(1);
            testing::internal::CaptureStderr();
            engine.RefreshFrame();
            EXPECT_TRUE(testing_support::RunUntil([&] { return !engine.PreviewPending(); },
                                                  [&] { engine.PumpPreview(); }));
            EXPECT_EQ(frames.Shown > 0, c.Shown);
            EXPECT_EQ(std::string(engine.GetPreviewFailure()), c.Told);
            // With a thread to be had, the preview holds it: the run is tried where it has none.
            if (c.Threads == 0) {
                DVDEngineCallbacks run = AcceptingCallbacks();
                engine.SetCallbacks(&run);
                EXPECT_EQ(engine.Convert(), dcrDecoderInitFailure);
                EXPECT_EQ(engine.GetLastFailure(), kNoThread);
            }
            testing::internal::GetCapturedStderr();
        });
    }
}

} // namespace
