// What the user hears of a file of the program's own that cannot be read: each file once; before the
// main window exists the text waits for its status bar, afterwards the application's error handler
// shows it.
#include "app/FileNotices.h"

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

} // namespace
