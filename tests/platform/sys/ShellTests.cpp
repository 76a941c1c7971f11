/*
 * These tests cover how a typed path or address is resolved, how it is handed to the desktop's
 * opener program through both ShellExecute forms, and how programs are found and started. The
 * opener is a setting that outlives a single call, so each test that launches something first puts
 * its own program in place. The record form can also return a process handle, which the tests wait
 * on, ask for an exit code and close. OpenShellProcessHandles counts the handles still open, so a
 * leak in one test would upset the counts in another.
 */
#include "platform/sys/Shell.h"
#include "platform/sys/Spawn.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

// Puts a harmless opener in place of the desktop's for one test.
class ScopedOpener {
public:
    // The setting is cleared in the destructor so that a test left early by an ASSERT does not
    // pass its opener on. Scopes do not nest: the end of an inner one clears the setting and does
    // not bring the outer program back.
    explicit ScopedOpener(const std::string& Program) { sys::SetShellOpenProgram(Program); }
    ~ScopedOpener() { sys::SetShellOpenProgram(""); }
};

} // namespace

TEST(ShellOpenTargetTest, PathsAndAddresses) {
    TempFolder tmp;
    fs::create_directories(tmp / "Out Folder/sub");
    std::ofstream(tmp / "Out Folder/help.chm") << "x";
    const std::string backslashed = tmp.Path() + "\\Out Folder\\help.chm";

    // Backslashes become slashes, a trailing one is dropped, a relative name is joined to the
    // directory, and sub\.. cancels out. Addresses pass through unchanged, even with a space in
    // them. A missing file gives SE_ERR_FNF if its folder exists and SE_ERR_PNF if the folder is
    // missing too; a drive path counts as the latter.
    struct Case {
        std::string file, directory, expected;
        win::HINSTANCE error;
    } cases[] = {
        {backslashed, "", tmp / "Out Folder/help.chm", 0},
        {tmp.Path() + "\\Out Folder\\", "", tmp / "Out Folder", 0},
        {"sub", tmp / "Out Folder", tmp / "Out Folder/sub", 0},
        {"Out Folder\\sub\\..\\help.chm", tmp.Path(), tmp / "Out Folder/help.chm", 0},
        {"http://example.org/a b?c=1", "", "http://example.org/a b?c=1", 0},
        {"mailto:someone@example.org", tmp.Path(), "mailto:someone@example.org", 0},
        {tmp / "Out Folder/missing.chm", "", "", win::SE_ERR_FNF},
        {tmp / "No Folder/missing.chm", "", "", win::SE_ERR_PNF},
        {"C:\\Vantlor\\x.txt", tmp.Path(), "", win::SE_ERR_PNF},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a success has to write the 0 itself.
        win::HINSTANCE error = -1;
        EXPECT_EQ(sys::ShellOpenTarget(c.file, c.directory, error), c.expected) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
    }
}

TEST(ShellExecuteTest, ResultsFollowThePlatformConvention) {
    TempFolder tmp;
    // The program true ignores its arguments and exits at once, so a start succeeds and nothing
    // opens.
    ScopedOpener opener("true");
    // The verb is matched without regard to case, and a null verb means open. Another verb such as
    // print gives SE_ERR_NOASSOC even though the target exists.
    struct Case {
        const char* verb;
        std::string file;
        win::HINSTANCE expected;
    } cases[] = {
        {"open", tmp.Path(), win::SE_RESULT_STARTED},
        {"Open", tmp.Path(), win::SE_RESULT_STARTED},
        {nullptr, tmp.Path(), win::SE_RESULT_STARTED},
        {"open", "https://example.org/", win::SE_RESULT_STARTED},
        {"open", tmp / "missing.txt", win::SE_ERR_FNF},
        {"open", "", win::SE_ERR_FNF},
        {"print", tmp.Path(), win::SE_ERR_NOASSOC},
    };
    for (const Case& c : cases) {
        win::HINSTANCE result =
            win::ShellExecute(nullptr, c.verb, c.file.c_str(), nullptr, nullptr, win::SW_SHOWNORMAL);
        EXPECT_EQ(result, c.expected) << (c.verb ? c.verb : "(null)") << " " << c.file;
        // Callers on Windows test for a result above the limit, not for one code, so every error
        // must stay at or below it and the started value above it.
        EXPECT_EQ(result > win::SE_RESULT_ERROR_LIMIT, c.expected == win::SE_RESULT_STARTED);
    }
}

TEST(ShellExecuteTest, MissingOpenerIsReportedAsNoAssociation) {
    TempFolder tmp;
    ScopedOpener opener("vantlor-no-such-opener");
    EXPECT_EQ(win::ShellExecute(nullptr, "open", tmp.Path().c_str(), nullptr, nullptr, win::SW_SHOWNORMAL),
              win::SE_ERR_NOASSOC);
    // Replaces the opener set above. A folder usually carries execute permission, so looking at
    // the permission bits alone would accept it as a program.
    ScopedOpener notExecutable(tmp.Path()); // a folder is no program
    EXPECT_EQ(win::ShellExecute(nullptr, "open", tmp.Path().c_str(), nullptr, nullptr, win::SW_SHOWNORMAL),
              win::SE_ERR_NOASSOC);
}

// The opener is started detached with the resolved target as its one argument and nothing on its
// standard input.
TEST(ShellExecuteTest, OpenerReceivesTheResolvedTarget) {
    TempFolder tmp;
    fs::create_directories(tmp / "Vantlor Output");
    testing_support::RecordingOpener opener(tmp.Path());
    const std::string typed = tmp.Path() + "\\Vantlor Output\\";
    ASSERT_EQ(win::ShellExecute(nullptr, "open", typed.c_str(), nullptr, nullptr, win::SW_SHOWMAXIMIZED),
              win::SE_RESULT_STARTED);
    // The record reads as one argument, then the target with slashes and no trailing separator,
    // then nothing from standard input.
    EXPECT_EQ(opener.Received(), "1|" + (tmp / "Vantlor Output") + "|");
}

TEST(SpawnTest, FindsProgramsOnThePath) {
    EXPECT_EQ(sys::FindProgram("vantlor-no-such-program"), "");
    EXPECT_EQ(sys::FindProgram(""), "");
    std::string sh = sys::FindProgram("sh");
    ASSERT_FALSE(sh.empty());
    // A full path is not looked up again but comes back as it is.
    EXPECT_EQ(sys::FindProgram(sh), sh);
    // SpawnDetached returns an errno value: ENOENT when the program is not found, EINVAL when the
    // list has not even a program name.
    EXPECT_EQ(sys::SpawnDetached({"vantlor-no-such-program"}), ENOENT);
    EXPECT_EQ(sys::SpawnDetached({}), EINVAL);
}

// The record form: the result lands in hInstApp, and a process handle is given only when asked for
// and only for a started opener; it is signalled when the opener ends and stays open until the
// caller closes it.
TEST(ShellExecuteExTest, ResultAndProcessHandle) {
    TempFolder tmp;
    // Held by pointer so that it can be ended halfway, before the failure cases and the other
    // opener below.
    auto opener = std::make_unique<testing_support::RecordingOpener>(tmp.Path());

    // A named copy keeps the characters alive for as long as the records below point at them.
    const std::string file = tmp.Path();
    win::SHELLEXECUTEINFO info;
    info.fMask = win::SEE_MASK_FLAG_NO_UI | win::SEE_MASK_FLAG_DDEWAIT | win::SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "Open";
    info.lpFile = file.c_str();
    ASSERT_TRUE(win::ShellExecuteEx(&info));
    EXPECT_EQ(info.hInstApp, win::SE_RESULT_STARTED);
    ASSERT_NE(info.hProcess, nullptr);
    EXPECT_EQ(sys::OpenShellProcessHandles(), 1);
    EXPECT_EQ(opener->Received(), "1|" + file + "|");
    EXPECT_EQ(win::WaitForSingleObject(info.hProcess, win::INFINITE), win::WAIT_OBJECT_0);
    EXPECT_TRUE(win::CloseHandle(info.hProcess));
    // The opener had already ended when the wait returned; only CloseHandle brings the count from
    // 1 to 0.
    EXPECT_EQ(sys::OpenShellProcessHandles(), 0);
    opener.reset();

    struct Case {
        const char* verb;
        std::string file;
        win::DWORD mask;
        win::HINSTANCE result;
    } failures[] = {
        {"open", tmp / "missing.txt", win::SEE_MASK_NOCLOSEPROCESS, win::SE_ERR_FNF},
        {"print", file, win::SEE_MASK_NOCLOSEPROCESS, win::SE_ERR_NOASSOC},
    };
    for (const Case& c : failures) {
        win::SHELLEXECUTEINFO failed;
        failed.fMask = c.mask;
        failed.lpVerb = c.verb;
        failed.lpFile = c.file.c_str();
        // Any non-null address would do here: a null afterwards proves that the failed call wrote
        // the field.
        failed.hProcess = &failed; // cleared by the call
        EXPECT_FALSE(win::ShellExecuteEx(&failed)) << c.verb;
        EXPECT_EQ(failed.hInstApp, c.result) << c.verb;
        EXPECT_EQ(failed.hProcess, nullptr) << c.verb;
    }
    EXPECT_FALSE(win::ShellExecuteEx(nullptr));

    ScopedOpener harmless("true");
    // The mask is left unset, so the opener starts but no handle is given and the count stays 0.
    win::SHELLEXECUTEINFO unasked;
    unasked.lpFile = file.c_str();
    EXPECT_TRUE(win::ShellExecuteEx(&unasked));
    EXPECT_EQ(unasked.hProcess, nullptr);
    EXPECT_EQ(sys::OpenShellProcessHandles(), 0);
}

// The opener's process handle tells whether a program took the file: the opener's exit status once
// it has ended, STILL_ACTIVE while it runs (here held on a gate the test opens).
TEST(ShellExecuteExTest, TheProcessHandleGivesTheOpenersEnd) {
    TempFolder tmp;
    const std::string gate = tmp / "gate";
    // Opening a FIFO for reading blocks until someone opens it for writing, which holds the gated
    // script in place without any sleeping.
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    // An opener killed by a signal reports 128 plus the signal's number, as a shell does: kill -9
    // gives 137.
    struct Case {
        const char* body;
        win::DWORD code;
        bool gated;
    } cases[] = {
        {"exit 0", 0, false},
        {"exit 3", 3, false},
        {"kill -9 $$", 128 + 9, false},
        {"read line < gate; exit 4", 4, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string script = tmp / ("opener" + std::to_string(index++) + ".sh");
        // The script changes into the temporary folder because its body names the gate by a
        // relative path. The stream closes at the end of the statement, so the file is complete
        // before it is run.
        std::ofstream(script) << "#!/bin/sh\ncd '" << tmp.Path() << "'\n" << c.body << "\n";
        fs::permissions(script, fs::perms::owner_all);
        ScopedOpener opener(script);
        win::SHELLEXECUTEINFO info;
        info.fMask = win::SEE_MASK_NOCLOSEPROCESS;
        info.lpFile = tmp.Path().c_str();
        ASSERT_TRUE(win::ShellExecuteEx(&info));
        win::DWORD code = 0;
        if (c.gated) {
            // A timeout of 0 only polls. The script cannot have ended, as nobody has opened the
            // gate for writing yet.
            EXPECT_EQ(win::WaitForSingleObject(info.hProcess, 0), win::WAIT_TIMEOUT);
            ASSERT_TRUE(win::GetExitCodeProcess(info.hProcess, &code));
            EXPECT_EQ(code, win::STILL_ACTIVE);
            // This open waits in turn until the script has the gate open for reading; the line
            // then lets it go on to exit 4.
            std::ofstream(gate) << "go\n";
        }
        // Wait before asking for the code: an opener still running would answer STILL_ACTIVE
        // instead of its exit status.
        EXPECT_EQ(win::WaitForSingleObject(info.hProcess, win::INFINITE), win::WAIT_OBJECT_0);
        ASSERT_TRUE(win::GetExitCodeProcess(info.hProcess, &code));
        EXPECT_EQ(code, c.code);
        EXPECT_TRUE(win::CloseHandle(info.hProcess));
    }
    win::DWORD code = 0;
    EXPECT_FALSE(win::GetExitCodeProcess(nullptr, &code));
    EXPECT_EQ(sys::OpenShellProcessHandles(), 0);
}
