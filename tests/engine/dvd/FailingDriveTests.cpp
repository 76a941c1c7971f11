// A drive that fails every read of the title files (a disc that cannot be read; its information files
// still read, as from the drive's cache), told failing by the preview. Opening the same disc again (the
// window does at each title selected) keeps the source rather than reading it again, and the preview of
// any title then costs one read before the cause is told again; a run reads the disc anew first, and
// pays one read too. Once the drive answers again, the preview's one read shows the picture, and the
// next open reads the disc anew; a disc found changed where it was is read anew at once.

#include "engine/dvd/DvdEngineImpl.h"
#include "tests/engine/dvd/AcceptingOutput.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

namespace failing_drive {

using namespace testdvd;

struct Pictures {
    int Shown = 0;
    static bool OnFrame(void* User, const std::uint8_t*, const VideoFrameDesc*) {
        ++static_cast<Pictures*>(User)->Shown;
        return true;
    }
};

const std::string kToldFailing = "the disc stopped answering: Input/output error";

TEST(FailingDriveTest, ADriveToldFailingIsKeptAndEachLaterReaderPaysOneRead) {
    TempDir temp;
    const std::filesystem::path dvd = CopyDvdFolder(Folder() + "cells", temp);
    std::atomic<int> reads{0};
    std::atomic<bool> failing{true};
    dvd::WatchDiscReads([&](std::int64_t, int Count) {
        ++reads;
        return failing ? 0 : Count;
    });
    dvd::DvdEngineImpl engine;
    Pictures pictures;
    DVDEngineCallbacks preview{};
    preview.User = &pictures;
    preview.PreviewFrame = &Pictures::OnFrame;
    // A title selected: its disc opened again, its picture asked for, and the preview's step waited for.
    const auto select = [&](int Title) {
        const bool opened = engine.OpenDVDFolder(dvd.c_str());
        engine.SetCallbacks(&preview);
        engine.SetTitle(Title);
        engine.RefreshFrame();
        EXPECT_TRUE(testing_support::RunUntil([&] { return !engine.PreviewPending(); },
                                              [&] { engine.PumpPreview(); }));
        return opened;
    };
    testing::internal::CaptureStderr();
    ASSERT_TRUE(select(0));
    ASSERT_EQ(engine.GetPreviewFailure(), kToldFailing);
    const dvd::Source* told = engine.CurrentSource();

    for (const int title : {1, 0, 1}) {
        SCOPED_TRACE("title " + std::to_string(title + 1));
        reads = 0;
        EXPECT_TRUE(select(title));
        EXPECT_EQ(engine.CurrentSource(), told) << "the disc was read again";
        EXPECT_EQ(engine.GetPreviewFailure(), kToldFailing);
        EXPECT_LE(reads.load(), 1);
    }

    // A run reads the disc anew, and is told after one read.
    reads = 0;
    DVDEngineCallbacks run = AcceptingCallbacks();
    engine.SetCallbacks(&run);
    engine.SetTitle(1);
    EXPECT_EQ(engine.Convert(), dcrDecodingError);
    EXPECT_EQ(engine.GetLastFailure(), kToldFailing);
    EXPECT_LE(reads.load(), 1);
    EXPECT_NE(engine.CurrentSource(), nullptr) << "a failing drive is no gone one";
    told = engine.CurrentSource();

    // The drive answers again: the preview's one read shows the picture, and the disc is read anew at its
    // next opening.
    failing = false;
    EXPECT_TRUE(select(0));
    EXPECT_EQ(engine.CurrentSource(), told);
    EXPECT_EQ(engine.GetPreviewFailure(), std::string());
    EXPECT_EQ(pictures.Shown, 1);
    EXPECT_TRUE(select(1));
    EXPECT_NE(engine.CurrentSource(), told);
    EXPECT_EQ(pictures.Shown, 2);

    // Told failing again, and then the disc changes where it was (written anew): it is read anew at once.
    failing = true;
    select(0);
    ASSERT_EQ(engine.GetPreviewFailure(), kToldFailing);
    told = engine.CurrentSource();
    std::filesystem::last_write_time(dvd, std::filesystem::last_write_time(dvd) + std::chrono::seconds(1));
    EXPECT_TRUE(select(1));
    EXPECT_NE(engine.CurrentSource(), told);
    testing::internal::GetCapturedStderr();
    dvd::WatchDiscReads({});
    engine.CloseSource();
}

} // namespace failing_drive
