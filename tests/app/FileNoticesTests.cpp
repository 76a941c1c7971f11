// What the user hears of a file of the program's own that cannot be read: each file once; before the
// main window exists the text waits for its status bar, afterwards the application's error handler
// shows it.
#include "app/FileNotices.h"

#include "platform/core/IniFiles.h"
#include "platform/gui/Forms.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "tests/support/MessageBoxAnswer.h"

#include <gtest/gtest.h>

namespace {

std::string Told(const std::string& File, const std::string& Cause) {
    return "Cannot read " + File + " (" + Cause + "): the defaults are used and the file is left as it is";
}

TEST(FileNotices, EachFileIsToldOnceInTheStatusBarOrByTheErrorHandler) {
    TakeStartupNotices(); // what other cases of this program left
    ReportUnreadableFile("/run/a.ini", "Permission denied");
    ReportUnreadableFile("/run/b.ini", "Is a directory");
    ReportUnreadableFile("/run/a.ini", "Permission denied");
    EXPECT_EQ(TakeStartupNotices(),
              Told("/run/a.ini", "Permission denied") + "; " + Told("/run/b.ini", "Is a directory"));
    EXPECT_EQ(TakeStartupNotices(), "") << "handed out once";

    win::backend::HeadlessSession session;
    TApplication app(nullptr);
    app.Title = "Vantlor v5.8.5";
    app.CreateForm<TForm>();
    MessageBoxAnswer answer(&app, session);
    answer.Arm();
    ReportUnreadableFile("/run/c.ini", "Input/output error");
    EXPECT_EQ(answer.Caption, "Vantlor v5.8.5");
    EXPECT_EQ(answer.Text, Told("/run/c.ini", "Input/output error") + ".");
    EXPECT_EQ(TakeStartupNotices(), "");
    // A second box would be answered, and seen.
    answer.Text.clear();
    answer.Arm();
    ReportUnreadableFile("/run/c.ini", "Input/output error");
    answer.Disarm();
    EXPECT_EQ(answer.Text, "") << "told once";
}

// A settings write that fails is told once for each file and cause, as a file that cannot be read is;
// the write's exception goes no further, and the caller hears that it failed. At exit the text goes to
// stderr, and to a box only while the main window shows.
TEST(FileNotices, EachFailedWriteIsToldOnceAndGoesNoFurther) {
    TakeStartupNotices();
    const auto Failing = [](const std::string& Text) { return [Text] { throw EIniFileException(Text); }; };
    EXPECT_FALSE(WriteOrTell(Failing("Unable to write to /run/a.ini (File too large)")));
    EXPECT_FALSE(WriteOrTell(Failing("Unable to write to /run/a.ini (File too large)")));
    EXPECT_FALSE(WriteOrTell(Failing("Unable to write to /run/a.ini (No space left on device)")));
    EXPECT_TRUE(WriteOrTell([] {}));
    EXPECT_EQ(TakeStartupNotices(), "Unable to write to /run/a.ini (File too large); "
                                    "Unable to write to /run/a.ini (No space left on device)");

    win::backend::HeadlessSession session;
    TApplication app(nullptr);
    app.Title = "Vantlor v5.8.5";
    TForm* Main = app.CreateForm<TForm>();
    MessageBoxAnswer answer(&app, session);
    for (int Time = 0; Time < 2; ++Time) {
        answer.Text.clear();
        answer.Arm();
        EXPECT_FALSE(WriteOrTell(Failing("Unable to write to /run/b.ini (Permission denied)")));
        answer.Disarm();
        EXPECT_EQ(answer.Text, Time == 0 ? "Unable to write to /run/b.ini (Permission denied)." : "")
            << "told once";
    }

    // At exit, the main window hidden: stderr alone.
    testing::internal::CaptureStderr();
    WriteAtExitOrTell(Failing("Unable to write to /run/c.ini (File too large)"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vantlor: Unable to write to /run/c.ini (File too large)\n");
    // Shown: a box as well.
    Main->Show();
    answer.Text.clear();
    answer.Arm();
    testing::internal::CaptureStderr();
    WriteAtExitOrTell(Failing("Unable to write to /run/c.ini (File too large)"));
    answer.Disarm();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vantlor: Unable to write to /run/c.ini (File too large)\n");
    EXPECT_EQ(answer.Text, "Unable to write to /run/c.ini (File too large).");
}

} // namespace
