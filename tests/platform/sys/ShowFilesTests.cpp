// Showing files selected in the desktop's file manager, over a real session bus of the test's own
// (dbus-daemon) with a file manager of the test's own on it, answering the freedesktop file manager
// interface as one does: the files go to it as addresses, a name beginning with a dot among them; where
// no file manager owns the name, or there is no bus, the folder goes to the shell's opener instead.
#include "platform/sys/Shell.h"
#include "platform/sys/ShowFiles.h"
#include "tests/support/FileManagerOnBus.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::TFileManager;
using testing_support::TSessionBus;

TEST(ShowFiles, AFileManagerOnTheSessionBusShowsTheFilesElseTheFolderOpens) {
    testing_support::TempFolder Scratch;
    testing_support::TBusDaemon Bus(Scratch / "bus");
    ASSERT_EQ(Bus.Why(), "");
    const std::string Address = Bus.Address();
    const std::string Folder = Scratch / "out folder";
    const std::string Hidden = Folder + "/.title.wav.~vantlor-12-1.written.wav";
    std::filesystem::create_directories(Folder);
    testing_support::RecordingOpener Opener(Scratch.Path());
    {
        TSessionBus Session(Address);
        {
            TFileManager Manager(Address);
            ASSERT_TRUE(Manager.Ready());
            EXPECT_EQ(sys::ShowFilesOnBus({Hidden}), "");
            EXPECT_EQ(Manager.Shown(),
                      std::vector<std::string>{"file://" + Scratch.Path() +
                                               "/out%20folder/.title.wav.~vantlor-12-1.written.wav"});
            // As the window asks: on a thread of its own.
            sys::ShowFilesInFolder({Hidden}, Folder);
            EXPECT_TRUE(testing_support::RunUntil([&] { return Manager.Shown().size() == 2; },
                                                  [] { ::usleep(1000); }));
        }
        // The file manager gone: the bus names no owner, and none it could start.
        EXPECT_EQ(sys::ShowFilesOnBus({Hidden}), "no file manager on the session bus");
        sys::ShowFilesInFolder({Hidden}, Folder);
        EXPECT_EQ(Opener.Received(), "1|" + Folder + "|");
    }
    {
        TSessionBus NoBus("");
        EXPECT_EQ(sys::ShowFilesOnBus({Hidden}), "no session bus");
    }
}

} // namespace
