// A drive that fails every read of the title files (a disc that cannot be read; its information files
// still read, as from the drive's cache, but not from the disc itself), told failing by the preview. Opening
// the same disc again (the window does at each title selected) keeps the source rather than reading it again,
// and the preview of any title then costs one read before the cause is told again; a run reads the disc anew
// first, and pays one read too. Once the drive answers again, the preview's one read shows the picture, and
// the next open reads the disc anew; a disc found changed where it was is read anew at once.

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

// The preview of the disc at Dvd: a title selected as the window selects one, its disc opened again, its
// picture asked for, and the preview's step waited for.
struct Previewing {
    explicit Previewing(std::string Dvd) : FDvd(std::move(Dvd)) {
        FCallbacks.User = &Shown;
        FCallbacks.PreviewFrame = &Pictures::OnFrame;
    }
    bool Select(int Title) {
        const bool opened = Engine.OpenDVDFolder(FDvd.c_str());
        Engine.SetCallbacks(&FCallbacks);
        Engine.SetTitle(Title);
        Engine.RefreshFrame();
        EXPECT_TRUE(testing_support::RunUntil([&] { return !Engine.PreviewPending(); },
                                              [&] { Engine.PumpPreview(); }));
        return opened;
    }

    dvd::DvdEngineImpl Engine;
    Pictures Shown;

private:
    std::string FDvd;
    DVDEngineCallbacks FCallbacks{};
};

TEST(FailingDriveTest, ADriveToldFailingIsKeptAndEachLaterReaderPaysOneRead) {
    TempDir temp;
    const std::filesystem::path dvd = CopyDvdFolder(Folder() + "cells", temp);
    std::atomic<int> reads{0};
    std::atomic<bool> failing{true};
    dvd::WatchDiscReads([&](std::int64_t, int Count) {
        ++reads;
        return failing ? 0 : Count;
    });
    Previewing preview(dvd.string());
    dvd::DvdEngineImpl& engine = preview.Engine;
    const Pictures& pictures = preview.Shown;
    const auto select = [&](int Title) { return preview.Select(Title); };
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

// The drive starts failing every read after the preview showed a title: the next reader of the disc (the
// preview of another title, its disc opened again; a run) asks the block read last again first, and tells
// the drive failing after that one failed read, without failed reads of its own. While the drive still
// answers, that first read costs nothing but itself: the pictures come as before.
TEST(FailingDriveTest, ADriveThatStartsFailingIsToldAfterOneReadByTheNextReader) {
    TempDir temp;
    const std::filesystem::path dvd = CopyDvdFolder(Folder() + "cells", temp);
    std::atomic<int> failed{0};
    std::atomic<bool> failing{false};
    dvd::WatchDiscReads([&](std::int64_t, int Count) {
        if (!failing) return Count;
        ++failed;
        return 0;
    });
    Previewing preview(dvd.string());
    dvd::DvdEngineImpl& engine = preview.Engine;
    const Pictures& pictures = preview.Shown;
    const auto select = [&](int Title) { EXPECT_TRUE(preview.Select(Title)); };
    testing::internal::CaptureStderr();
    select(0);
    select(1);
    EXPECT_EQ(pictures.Shown, 2);
    EXPECT_EQ(engine.GetPreviewFailure(), std::string());

    failing = true;
    select(0);
    EXPECT_EQ(failed.load(), 1);
    EXPECT_EQ(engine.GetPreviewFailure(), kToldFailing);
    EXPECT_EQ(pictures.Shown, 2);

    // A run after a preview that showed its picture, the drive failing since.
    failing = false;
    select(1);
    ASSERT_EQ(engine.GetPreviewFailure(), std::string());
    failing = true;
    failed = 0;
    DVDEngineCallbacks run = AcceptingCallbacks();
    engine.SetCallbacks(&run);
    EXPECT_EQ(engine.Convert(), dcrDecodingError);
    EXPECT_EQ(engine.GetLastFailure(), kToldFailing);
    EXPECT_EQ(failed.load(), 1);
    testing::internal::GetCapturedStderr();
    dvd::WatchDiscReads({});
    engine.CloseSource();
}

// Every read of one title's blocks fails while the disc reads elsewhere (its other title): that title is
// damaged all over, not a disc that stopped answering. Its run fails as a run
// that could read less than a second of its title, naming what could not be read, and the disc is not
// taken for failing: the other title's preview shows its picture.
TEST(FailingDriveTest, ATitleThatFailsEveryReadWhileTheDiscReadsElsewhereIsDamage) {
    TempDir temp;
    const std::filesystem::path dvd = CopyDvdFolder(Folder() + "cells", temp);
    std::atomic<bool> titleFails{true};
    // -1: a block of the disc that is none of the title's.
    dvd::WatchDiscReads([&](std::int64_t At, int Count) { return At >= 0 && titleFails ? 0 : Count; });
    Previewing preview(dvd.string());
    dvd::DvdEngineImpl& engine = preview.Engine;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(engine.OpenDVDFolder(dvd.c_str()));
    DVDEngineCallbacks run = AcceptingCallbacks();
    engine.SetCallbacks(&run);
    engine.SetTitle(0);
    EXPECT_EQ(engine.Convert(), dcrDecodingError);
    EXPECT_EQ(engine.GetLastFailure(),
              std::string("less than a second of the title could be read: 0:00\u20131:04 could not be read"));
    titleFails = false;
    EXPECT_TRUE(preview.Select(1));
    EXPECT_EQ(engine.GetPreviewFailure(), std::string());
    EXPECT_EQ(preview.Shown.Shown, 1);
    testing::internal::GetCapturedStderr();
    dvd::WatchDiscReads({});
    engine.CloseSource();
}

} // namespace failing_drive
