// The files of a conversion task: written under temporary names, given their final names only when
// they are whole, never replacing an earlier file with a piece a task did not finish, never lost when
// the final name cannot be taken, and their temporary files never left behind by a process that ended.
#include "conversion/main/TaskOutputs.h"
#include "conversion/main/WindowFlush.h"
#include "platform/core/EndingSignals.h"

#include "conversion/Dvdconverttask.h"
#include "conversion/main/RunSupport.h"
#include "platform/core/Files.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

using testing_support::TempFolder;

namespace {

void Append(const std::string& Path, const std::string& Bytes) {
    std::ofstream(Path, std::ios::binary | std::ios::app) << Bytes;
}

// Begin for a final name the test keeps as it was.
std::string BeginAt(TTaskOutputs& Outputs, std::string Final, std::string& Cause) {
    return Outputs.Begin(Final, Cause);
}

// What the run did with a file before the task ended: its encoder took some of the title and closed
// it, took nothing before it closed it (a header alone), could not write all it took (a full disk),
// or could not close it.
enum class TRun { Took, TookNothing, Refused, Unclosed };

// The encoder took some of the title for the file at Temporary (Took) and closed it, as a run does,
// also one that ends early.
void Encoded(TTaskOutputs& Outputs, const std::string& Temporary, TRun Run = TRun::Took) {
    if (Run == TRun::Took || Run == TRun::Refused) Outputs.Took(true);
    if (Run == TRun::Refused) Outputs.Took(false);
    if (Run != TRun::Unclosed) Outputs.Closed(Temporary);
}

// A piece that is not complete stays under its name, named as partial, only where nothing stood there
// and it holds some of the title as its encoder meant it (the command-line tools keep the same).
TEST(TaskOutputs, AFileTakesItsFinalNameOnlyWhenTheTaskCompletes) {
    struct Case {
        const char* Name;
        bool Earlier; // a file stood under the final name before the task began
        TTaskEnd End;
        TRun Run;
        const char* Want; // under the final name afterwards; nullptr: nothing
        const char* Note = "";
    };
    const char* Partial = "Written: Title.mp3 (partial)";
    const Case Cases[] = {
        {"completed, nothing before", false, TTaskEnd::Completed, TRun::Took, "new whole"},
        {"completed over an earlier file", true, TTaskEnd::Completed, TRun::Took, "new whole"},
        {"stopped, nothing before: the partial file stays", false, TTaskEnd::Stopped, TRun::Took, "new",
         Partial},
        {"stopped before any sound: nothing stays", false, TTaskEnd::Stopped, TRun::TookNothing, nullptr},
        {"stopped over an earlier file: it stays as it was", true, TTaskEnd::Stopped, TRun::Took,
         "earlier file"},
        {"failed, nothing before: the partial file stays", false, TTaskEnd::Failed, TRun::Took, "new",
         Partial},
        {"failed before any sound: nothing stays", false, TTaskEnd::Failed, TRun::TookNothing, nullptr},
        {"failed writing it: nothing stays", false, TTaskEnd::Failed, TRun::Refused, nullptr},
        {"failed closing it: nothing stays", false, TTaskEnd::Failed, TRun::Unclosed, nullptr},
        {"failed on its output's side: nothing stays", false, TTaskEnd::OutputFailed, TRun::Took, nullptr},
        {"failed over an earlier file: it stays as it was", true, TTaskEnd::Failed, TRun::Took,
         "earlier file"},
        {"ended with the program, nothing before: no half file under the name", false, TTaskEnd::Ended,
         TRun::Took, nullptr, "Title.mp3 was not finished and was removed"},
        {"ended with the program over an earlier file: it stays as it was", true, TTaskEnd::Ended, TRun::Took,
         "earlier file", "Title.mp3 was not finished: the earlier file stays as it was"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempFolder Dir;
        const std::string Final = Dir / "Title.mp3";
        if (C.Earlier) Append(Final, "earlier file");
        TTaskOutputs Outputs;
        std::string Cause;
        const std::string Temporary = BeginAt(Outputs, Final, Cause);
        ASSERT_FALSE(Temporary.empty()) << Cause;
        EXPECT_EQ(std::filesystem::path(Temporary).parent_path(), std::filesystem::path(Dir.Path()));
        EXPECT_EQ(std::filesystem::path(Temporary).extension(), ".mp3");
        Append(Temporary, "new");
        const bool Completed = C.End == TTaskEnd::Completed;
        if (Completed) Append(Temporary, " whole");
        Encoded(Outputs, Temporary, C.Run);
        std::string Note, Cause2;
        EXPECT_EQ(Outputs.Finish(C.End, Note, Cause2), Completed);
        EXPECT_EQ(Note, C.Note);
        EXPECT_EQ(Cause2, "");
        if (C.Want) {
            EXPECT_EQ(Dir.Read("Title.mp3"), C.Want);
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Title.mp3"}) << "no temporary file is left";
        } else {
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{}) << "nothing is left";
        }
    }
}

// A finished file that cannot replace what stands under its final name (a folder, a file made
// read-only: both show before anything is written) is never lost: it takes the first free
// "name (n).ext" beside it, and the note says which and why. Where the number makes the name too long
// for a folder entry, the name is shortened by whole characters and keeps its extension.
TEST(TaskOutputs, AFinishedFileThatCannotTakeItsNameKeepsAFreeOneBesideIt) {
    // 252 bytes with ".mp3", a two-byte letter last: " (n)" makes it too long for a folder entry.
    const std::string Long = std::string(246, 'l') + "\xC3\xA9";
    struct Case {
        const char* Name;
        std::string Stem;
        std::function<void(const std::string& Final)> Take;
        const char* Why;
        std::string Second; // the stem of the first free name, taken already
        std::string Beside; // the stem the file is kept under
    };
    const Case Cases[] = {
        {"a folder", "Title",
         [](const std::string& Final) { std::filesystem::create_directories(Final + "/inside"); },
         "Is a directory", "Title (2)", "Title (3)"},
        {"a read-only file", "Title",
         [](const std::string& Final) {
             Append(Final, "read-only");
             ::chmod(Final.c_str(), 0444);
         },
         "Permission denied", "Title (2)", "Title (3)"},
        {"a read-only file of a name as long as may be", Long,
         [](const std::string& Final) {
             Append(Final, "read-only");
             ::chmod(Final.c_str(), 0444);
         },
         "Permission denied", std::string(246, 'l') + " (2)", std::string(246, 'l') + " (3)"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempFolder Dir;
        const std::string Final = Dir / (C.Stem + ".mp3");
        C.Take(Final);
        Append(Dir / (C.Second + ".mp3"), "another file");
        EXPECT_EQ(ForeseenReplaceFailure(Final), C.Why);
        EXPECT_EQ(ForeseenReplaceFailure(Dir / (C.Second + ".mp3")), "");
        EXPECT_EQ(ForeseenReplaceFailure(Dir / "Missing.mp3"), "");
        TTaskOutputs Outputs;
        std::string Note, Cause;
        const std::string Temporary = BeginAt(Outputs, Final, Note);
        ASSERT_NE(Temporary, "") << Note;
        Append(Temporary, "new whole");
        EXPECT_TRUE(Outputs.Finish(TTaskEnd::Completed, Note, Cause));
        EXPECT_EQ(Note, C.Stem + ".mp3 could not be replaced (" + C.Why + "): written as " +
                            Dir / (C.Beside + ".mp3"));
        EXPECT_EQ(Cause, "");
        EXPECT_EQ(Dir.Read(C.Beside + ".mp3"), "new whole");
        EXPECT_EQ(Dir.Read(C.Second + ".mp3"), "another file");
        for (const std::string& Name : Dir.Entries())
            EXPECT_NE(Name.front(), '.') << "left: " << Name;
    }
}

// What a case below hands the task it runs in the test program started afresh: its folder, and which
// of the case's ways it runs.
constexpr const char* kOutputsDirVariable = "VANTLOR_OUTPUTS_DIR";
constexpr const char* kOutputsCaseVariable = "VANTLOR_OUTPUTS_CASE";

// The task of the case below, started afresh by it as an ordinary user, in the folder "out" of the
// folder it is handed, made read-only before the task finishes; on a medium that drops the sticky bit
// where the case says so. It leaves the name of its result in the file "kept" there.
TEST(TaskOutputs, DISABLED_FinishesInAFolderMadeReadOnly) {
    const char* Folder = std::getenv(kOutputsDirVariable);
    const char* Way = std::getenv(kOutputsCaseVariable);
    ASSERT_TRUE(Folder && Way) << "run by the case below alone";
    const std::string Dir = Folder;
    const std::string Out = Dir + "/out";
    const bool BitHolds = std::string(Way) == "1";
    testing_support::BecomeOrdinaryUser({Dir});
    if (!BitHolds) ASSERT_EQ(testing_support::DropStickyBits(), "");
    TTaskOutputs Outputs;
    std::string Note, Cause;
    const std::string Temporary = BeginAt(Outputs, Out + "/Title.mp3", Cause);
    ASSERT_NE(Temporary, "") << Cause;
    Append(Temporary, "new whole");
    ASSERT_EQ(::chmod(Out.c_str(), 0555), 0);
    EXPECT_TRUE(Outputs.Finish(TTaskEnd::Completed, Note, Cause));
    // Kept whether the medium held the mark of a file being written (taken off now) or never held it.
    EXPECT_EQ(Note,
              "Title.mp3 could not be given its name (Permission denied): the result is in " + Temporary);
    EXPECT_EQ(Cause, "");
    std::ofstream(Dir + "/kept") << Temporary;
}

// A finished file whose folder takes no new name when the task ends (made read-only meanwhile) stays
// where it was written; the task completes all the same (nothing of the conversion failed), and its
// note names where the result is. The folder refused its complete name too: it no longer carries the
// mark of a file being written (on a medium that holds no such bit it never did), and no later task
// sweeps it away once the folder is writable again. Permission bits do not stop the superuser: the task is an
// ordinary user's, in a process of its own (the test program started afresh, whose threads, those
// that sync its files among them, are all its own).
TEST(TaskOutputs, AFinishedFileIsKeptWhereItsFolderTakesNoNewName) {
    for (const bool BitHolds : {true, false}) {
        SCOPED_TRACE(BitHolds ? "the medium holds the sticky bit" : "the medium drops it");
        TempFolder Dir;
        const std::string Folder = Dir / "out";
        std::filesystem::create_directories(Folder);
        Append(Folder + "/Title.mp3", "earlier file");
        testing_support::ExpectTestAgain("TaskOutputs.DISABLED_FinishesInAFolderMadeReadOnly",
                                         {std::string(kOutputsDirVariable) + "=" + Dir.Path(),
                                          std::string(kOutputsCaseVariable) + "=" + (BitHolds ? "1" : "0")});
        ASSERT_EQ(::chmod(Folder.c_str(), 0755), 0);
        const std::string Kept = Dir.Read("kept");
        ASSERT_NE(Kept, "");
        EXPECT_EQ(Dir.Read("out/Title.mp3"), "earlier file");
        // The writer has ended: a later task in the folder leaves the result alone.
        TTaskOutputs Later;
        std::string Cause;
        ASSERT_NE(BeginAt(Later, Folder + "/Other.mp3", Cause), "") << Cause;
        std::ifstream In(Kept, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), "new whole");
    }
}

struct TFlushFault {
    int Error;
    const char* Why;
};
const TFlushFault kFlushFaults[] = {
    {ENOSPC, "No space left on device"}, {EDQUOT, "Disk quota exceeded"}, {EIO, "Input/output error"}};

// The task of the case below, started afresh by it in the folder it is handed, whose every flush fails
// with the error of the case's way.
TEST(TaskOutputs, DISABLED_FinishesWhereFlushesFail) {
    const char* Folder = std::getenv(kOutputsDirVariable);
    const char* Way = std::getenv(kOutputsCaseVariable);
    ASSERT_TRUE(Folder && Way) << "run by the case below alone";
    const TFlushFault& C = kFlushFaults[std::stoul(Way) % std::size(kFlushFaults)];
    SCOPED_TRACE(C.Why);
    ASSERT_EQ(testing_support::FailFileFlushes(C.Error), "");
    TTaskOutputs Outputs;
    std::string Note, Cause;
    const std::string Temporary = BeginAt(Outputs, std::string(Folder) + "/Title.wav", Cause);
    ASSERT_NE(Temporary, "") << Cause;
    Append(Temporary, "new whole");
    EXPECT_FALSE(Outputs.Finish(TTaskEnd::Completed, Note, Cause));
    EXPECT_EQ(Cause, std::string("Title.wav could not be written to the disk: ") + C.Why +
                         "; the incomplete file was removed");
    EXPECT_EQ(Note, "");
}

// A file the disk refuses when it is flushed at the task's end (a full disk or a quota that shows only
// then, as on a network share; a failing device): the task fails with that cause, which names the file
// and says it was removed; the file is not given another name as if its own were taken, and the file
// that stood under the name stays as it was. The task runs in a process of its own (the test program
// started afresh, whose threads are all its own).
TEST(TaskOutputs, AFileTheDiskRefusesAtItsFlushFailsTheTask) {
    if (const std::string Why = testing_support::WhyCallsCannotBeFiltered(); !Why.empty())
        GTEST_SKIP() << Why;
    for (std::size_t I = 0; I < std::size(kFlushFaults); ++I) {
        SCOPED_TRACE(kFlushFaults[I].Why);
        TempFolder Dir;
        Append(Dir / "Title.wav", "earlier file");
        testing_support::ExpectTestAgain("TaskOutputs.DISABLED_FinishesWhereFlushesFail",
                                         {std::string(kOutputsDirVariable) + "=" + Dir.Path(),
                                          std::string(kOutputsCaseVariable) + "=" + std::to_string(I)});
        EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Title.wav"});
        EXPECT_EQ(Dir.Read("Title.wav"), "earlier file");
    }
}

// A piece takes its name as soon as the run goes on to the next one, before anything of that one can
// fail: a task whose tenth chapter cannot even begin (its folder is gone) keeps the nine it finished,
// and a task killed while it writes a piece has the ones before it under their names already.
TEST(TaskOutputs, APieceTakesItsNameWhenTheNextBegins) {
    TempFolder Dir;
    TTaskOutputs Outputs;
    std::string Cause;
    std::vector<std::string> Chapters;
    for (int C = 1; C <= 9; ++C) {
        const std::string Name = "T_C0" + std::to_string(C) + ".mp3";
        const std::string Temporary = BeginAt(Outputs, Dir / Name, Cause);
        ASSERT_NE(Temporary, "") << Cause;
        if (C > 1) EXPECT_EQ(Dir.Read(Chapters.back()), "chapter " + Chapters.back());
        Append(Temporary, "chapter " + Name);
        Outputs.Closed(Temporary);
        Chapters.push_back(Name);
    }
    EXPECT_EQ(BeginAt(Outputs, Dir / "gone/T_C10.mp3", Cause), "");
    EXPECT_EQ(Cause, "No such file or directory");
    std::string Note, Lost;
    EXPECT_FALSE(Outputs.Finish(TTaskEnd::Failed, Note, Lost));
    EXPECT_EQ(Note, "Written: T_C01.mp3, T_C02.mp3, T_C03.mp3, T_C04.mp3, T_C05.mp3, T_C06.mp3, T_C07.mp3, "
                    "T_C08.mp3, T_C09.mp3");
    EXPECT_EQ(Lost, "");
    EXPECT_EQ(Dir.Entries(), Chapters) << "every chapter finished, and nothing else";
    for (const std::string& Name : Chapters)
        EXPECT_EQ(Dir.Read(Name), "chapter " + Name);
}

// Every flush of a complete file goes through the runner the window gives (which keeps the window
// answering): that of an earlier piece when the next begins, and that of the last when the task
// completes; a piece that is not finished is never flushed as a result.
TEST(TaskOutputs, EveryFlushOfACompleteFileGoesThroughTheRunner) {
    for (const TTaskEnd End : {TTaskEnd::Completed, TTaskEnd::Stopped}) {
        TempFolder Dir;
        TTaskOutputs Outputs;
        std::vector<std::vector<std::string>> SeenAfter; // the folder's names after each flush
        Outputs.RunFlushesWith([&](const std::function<void()>& Flush) {
            std::thread Flusher(Flush);
            Flusher.join();
            std::vector<std::string> Named;
            for (const std::string& Name : Dir.Entries())
                if (Name.front() != '.') Named.push_back(Name);
            SeenAfter.push_back(Named);
        });
        std::string Cause;
        for (const char* Piece : {"T_C1.mp3", "T_C2.mp3"}) {
            const std::string Temporary = BeginAt(Outputs, Dir / Piece, Cause);
            ASSERT_NE(Temporary, "") << Cause;
            Append(Temporary, Piece);
            Outputs.Closed(Temporary);
        }
        std::string Note;
        EXPECT_EQ(Outputs.Finish(End, Note, Cause), End == TTaskEnd::Completed);
        using Names = std::vector<std::string>;
        if (End == TTaskEnd::Completed)
            EXPECT_EQ(SeenAfter, (std::vector<Names>{{"T_C1.mp3"}, {"T_C1.mp3", "T_C2.mp3"}}));
        else
            EXPECT_EQ(SeenAfter, (std::vector<Names>{{"T_C1.mp3"}}));
    }
}

// A task of several files (by chapter, by time) that fails or is stopped after some of them were
// finished keeps those under their names, removes only the piece being written (the file that stood
// under its name stays), and the row's hint names what was written and what was not. The run closes
// the piece it was writing when it ends early, as it closes the whole ones.
// Where the window's flush can have no thread of its own, whatever the failure (no resources, no
// memory), it runs on the window's thread: the complete file takes its name and is never removed with
// its writer.
TEST(TaskOutputs, AFlushWhoseThreadCannotBeMadeStillKeepsTheFile) {
    const std::function<std::thread()> Failures[] = {
        []() -> std::thread { throw std::bad_alloc(); },
        []() -> std::thread {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        },
    };
    for (const auto& Fail : Failures) {
        TempFolder Dir;
        TTaskOutputs Outputs;
        Outputs.RunFlushesWith([&](const std::function<void()>& Flush) {
            FlushWhileTheWindowAnswers(Flush, [&](const std::function<void()>&) { return Fail(); });
        });
        std::string Cause;
        const std::string Temporary = BeginAt(Outputs, Dir / "Title.mp3", Cause);
        ASSERT_NE(Temporary, "") << Cause;
        Append(Temporary, "the whole title");
        Encoded(Outputs, Temporary);
        std::string Note;
        EXPECT_TRUE(Outputs.Finish(TTaskEnd::Completed, Note, Cause)) << Note << Cause;
        EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Title.mp3"});
        EXPECT_EQ(Dir.Read("Title.mp3"), "the whole title");
    }
}

TEST(TaskOutputs, ATaskThatEndsEarlyKeepsTheFilesItFinished) {
    const std::pair<TTaskEnd, const char*> Ends[] = {
        {TTaskEnd::Failed, "Written: T_C1.mp3, T_C2.mp3; not written: T_C3.mp3"},
        {TTaskEnd::Stopped, "Written: T_C1.mp3, T_C2.mp3; not written: T_C3.mp3"},
        {TTaskEnd::Ended,
         "T_C3.mp3 was not finished: the earlier file stays as it was; Written: T_C1.mp3, T_C2.mp3"},
    };
    for (const auto& [End, Told] : Ends) {
        SCOPED_TRACE(Told);
        TempFolder Dir;
        Append(Dir / "T_C3.mp3", "earlier chapter 3");
        TTaskOutputs Outputs;
        std::string Note, Cause;
        for (const char* Chapter : {"T_C1.mp3", "T_C2.mp3", "T_C3.mp3"}) {
            const std::string Temporary = BeginAt(Outputs, Dir / Chapter, Cause);
            ASSERT_NE(Temporary, "") << Cause;
            Append(Temporary, std::string("new ") + Chapter);
            Outputs.Closed(Temporary);
        }
        EXPECT_FALSE(Outputs.Finish(End, Note, Cause));
        EXPECT_EQ(Note, Told);
        EXPECT_EQ(Cause, "");
        EXPECT_EQ(Dir.Read("T_C1.mp3"), "new T_C1.mp3");
        EXPECT_EQ(Dir.Read("T_C2.mp3"), "new T_C2.mp3");
        EXPECT_EQ(Dir.Read("T_C3.mp3"), "earlier chapter 3");
        EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"T_C1.mp3", "T_C2.mp3", "T_C3.mp3"}));
        if (End == TTaskEnd::Failed)
            EXPECT_EQ(TaskHint(tsEncodingError, "No space left on device", Note),
                      "No space left on device. Written: T_C1.mp3, T_C2.mp3; not written: T_C3.mp3");
    }
    EXPECT_EQ(TaskHint(tsEncodingError, "No space left on device", ""),
              "No space left on device. Nothing was written");
}

// A file that replaces another user's keeps that user as its owner and the file's mode. Only the
// superuser may give a file to another user.
TEST(TaskOutputs, AFileReplacingAnotherKeepsItsOwnerAndMode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may write another user's file and keep its owner";
    TempFolder Dir;
    const std::string Final = Dir / "Theirs.mp3";
    Append(Final, "theirs");
    ASSERT_EQ(::chown(Final.c_str(), testing_support::kOtherUser, testing_support::kOtherUser), 0);
    ASSERT_EQ(::chmod(Final.c_str(), 0640), 0);
    TTaskOutputs Outputs;
    std::string Note, Cause;
    const std::string Temporary = BeginAt(Outputs, Final, Cause);
    Append(Temporary, "new whole");
    EXPECT_TRUE(Outputs.Finish(TTaskEnd::Completed, Note, Cause));
    struct stat Info {};
    ASSERT_EQ(::stat(Final.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_uid, testing_support::kOtherUser);
    EXPECT_EQ(Info.st_gid, testing_support::kOtherUser);
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
    EXPECT_EQ(Dir.Read("Theirs.mp3"), "new whole");
}

// A task that begins writing in a folder removes the files being written there whose process, of this
// host, boot and process namespace, has ended (killed while it wrote), the settings writer's among
// them, and no other file: not one whose process lives, not one a writer still holds (a process of
// that number elsewhere), not a complete result, not one without the mark of a file being written, not
// one of another place or of the form without a place, not an earlier release's temporary, not a
// user's own hidden file that merely looks like one (numbers and ".writing" in its name), not a link.
TEST(TaskOutputs, TemporaryFilesOfEndedProcessesGoWhenATaskBegins) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    const std::string Dead = std::to_string(Ended);
    const std::string Alive = std::to_string(::getpid());
    const std::string Here = "-" + WriterPlace();
    TempFolder Dir;
    const std::vector<std::string> Gone = {
        ".Title.~vantlor-" + Dead + "-1" + Here + ".writing.mp3",
        ".Other name.with dots.~vantlor-" + Dead + "-12" + Here + ".writing.flac",
        ".Vantlor.ini.~vantlor-" + Dead + "-3" + Here + ".writing",
    };
    const std::vector<std::string> Kept = {
        ".Title.~vantlor-" + Alive + "-1" + Here + ".writing.mp3", // its process lives
        ".Held.~vantlor-" + Dead + "-2" + Here + ".writing.mp3",   // a writer holds it
        ".Title.~vantlor-" + Dead + "-2" + Here + ".written.mp3",  // complete
        ".Title.~vantlor-" + Dead + "-4-another9.writing.mp3",     // of another place
        ".Title.~vantlor-" + Dead + "-5.writing.mp3",              // of the form without a place
        ".Title.~vantlor-" + Dead + "-3.part.mp3",                 // an earlier release's
        "Title.~vantlor-" + Dead + "-1" + Here + ".writing.mp3",   // not hidden
        ".holiday.2023-1.writing.mp3",
        ".backup.99999-7.writing",
        "." + Dead + "-1.writing", // the user's own
        ".Title." + Dead + "-1.writing.mp3",
        ".Title.~vantlor-" + Dead + "-1" + Here + ".writing.mp3.bak",
        ".Title.~vantlor-" + Dead + "-x" + Here + ".writing.mp3",
        ".Title.new",
    };
    const std::string Unmarked = ".Title.~vantlor-" + Dead + "-6" + Here + ".writing.mp3";
    for (const std::string& Name : Gone)
        Append(Dir / Name, "left by a killed run");
    for (const std::string& Name : Kept)
        Append(Dir / Name, "kept");
    // Each carries the mark of a file being written, but one.
    for (const std::string& Name : Dir.Entries())
        ASSERT_EQ(::chmod((Dir / Name).c_str(), 0644 | S_ISVTX), 0);
    Append(Dir / Unmarked, "kept");
    // A link of the form to a file elsewhere: neither goes.
    TempFolder Elsewhere;
    const std::string Target = Elsewhere.Write("precious", "precious");
    const std::string Link = ".Link.~vantlor-" + Dead + "-4" + Here + ".writing";
    std::filesystem::create_symlink(Target, Dir / Link);
    const int Held = ::open((Dir / Kept[1]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(Held, 0);
    ASSERT_EQ(::flock(Held, LOCK_EX), 0);
    // Held by another process, as a writer on another machine would hold it: the child keeps the
    // locked descriptor after this process lets go of its own.
    const pid_t Holder = ::fork();
    if (Holder == 0) {
        ::pause();
        ::_exit(0);
    }
    ::close(Held);

    TTaskOutputs Outputs;
    std::string Cause;
    const std::string Temporary = BeginAt(Outputs, Dir / "Title.mp3", Cause);
    ::kill(Holder, SIGKILL);
    ::waitpid(Holder, nullptr, 0);
    std::vector<std::string> Want = Kept;
    Want.push_back(Link);
    Want.push_back(Unmarked);
    Want.push_back(std::filesystem::path(Temporary).filename().string());
    std::sort(Want.begin(), Want.end());
    EXPECT_EQ(Dir.Entries(), Want);
    EXPECT_EQ(Elsewhere.Read("precious"), "precious");
}

// The first time a task writes into a folder, the complete results of earlier runs lying there under
// hidden names (their runs could not name them) are told once, in its note, and left as they are; a
// piece the encoder closed whole is proven complete at once and kept, also when the task then stops.
TEST(TaskOutputs, ATaskTellsOnceOfEarlierCompleteResultsAndKeepsAWholePieceAtOnce) {
    TempFolder Dir;
    const std::string Earlier = ".Title.~vantlor-" + std::to_string(testing_support::EndedProcess()) + "-1-" +
                                WriterPlace() + ".written.mp3";
    Append(Dir / Earlier, "an earlier result");
    TTaskOutputs Outputs;
    std::vector<std::string> Notes;
    for (const char* Name : {"One.mp3", "Two.mp3"}) {
        std::string Cause, Note;
        const std::string Temporary = BeginAt(Outputs, Dir / Name, Cause);
        ASSERT_NE(Temporary, "") << Cause;
        Append(Temporary, "whole");
        Outputs.Took(true);
        Outputs.Closed(Temporary, true, true);
        // Proven complete: the next sweep there keeps it, however the task ends now.
        RemoveDeadTemporaries(Dir.Path());
        Outputs.Finish(TTaskEnd::Stopped, Note, Cause);
        Notes.push_back(Note);
        EXPECT_EQ(Dir.Read(Name), "whole");
    }
    EXPECT_NE(Notes[0].find(LeftoversNotes({{Dir / Earlier}, {}}).at(0)), std::string::npos) << Notes[0];
    EXPECT_EQ(Notes[1].find("earlier result"), std::string::npos) << Notes[1];
    EXPECT_EQ(Dir.Read(Earlier), "an earlier result");
}

// From its encoder's close on (its last bytes), a whole piece is held for its finish, so that a signal is
// answered for it and no second one ends the program before its proof: the hold lasts until the close
// returned. A close that failed leaves no result, and lets go of the hold too; one that succeeded proves
// the piece complete at once, which a later sweep keeps however the task ends.
TEST(TaskOutputs, APieceIsHeldForItsFinishFromItsEncodersClose) {
    for (const bool Done : {true, false}) {
        SCOPED_TRACE(Done ? "the close succeeded" : "the close failed");
        TempFolder Dir;
        TTaskOutputs Outputs;
        std::string Cause, Note;
        const std::string Temporary = BeginAt(Outputs, Dir / "Title.mp3", Cause);
        ASSERT_NE(Temporary, "") << Cause;
        Append(Temporary, "whole");
        Outputs.Took(true);
        EXPECT_FALSE(FinishingHeld());
        Outputs.Closing(Temporary);
        EXPECT_TRUE(FinishingHeld()) << "the encoder's close is not held";
        Outputs.Closed(Temporary, Done, true);
        EXPECT_FALSE(FinishingHeld()) << "the hold outlived the close";
        RemoveDeadTemporaries(Dir.Path());
        EXPECT_EQ(Outputs.Finish(TTaskEnd::Ended, Note, Cause), false);
        if (Done)
            EXPECT_EQ(Dir.Read("Title.mp3"), "whole");
        else
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{}) << Note;
    }
}

// The threads of this process with the name Name.
int ThreadsNamed(const std::string& Name) {
    int Count = 0;
    for (const auto& Task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string Comm;
        std::getline(std::ifstream(Task.path() / "comm"), Comm);
        Count += Comm == Name;
    }
    return Count;
}

// The descriptors of this process open on the file Info describes.
int DescriptorsOn(const struct stat& Info) {
    int Count = 0;
    for (const auto& Fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat Open {};
        Count +=
            ::stat(Fd.path().c_str(), &Open) == 0 && Open.st_dev == Info.st_dev && Open.st_ino == Info.st_ino;
    }
    return Count;
}

// The descriptors the children of this process (the files' finishers) have open on the file Info
// describes.
int FinishersOn(const struct stat& Info) {
    int Count = 0;
    for (const pid_t Child : testing_support::ChildrenOf(::getpid())) {
        std::error_code Gone;
        for (const auto& Fd :
             std::filesystem::directory_iterator("/proc/" + std::to_string(Child) + "/fd", Gone)) {
            struct stat Open {};
            Count += ::stat(Fd.path().c_str(), &Open) == 0 && Open.st_dev == Info.st_dev &&
                     Open.st_ino == Info.st_ino;
        }
    }
    return Count;
}

// Whether the threads and finishers that take files to the disk have ended, and let go of the file Info
// describes.
bool SyncsBehindEnded(const struct stat& Info) {
    return testing_support::RunUntil(
        [&] {
            return ThreadsNamed(kSyncBehindThreadName) == 0 && DescriptorsOn(Info) == 0 &&
                   FinishersOn(Info) == 0;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

// A task's file is large (a WAVE file grows by 11 MB a minute of sound): it is taken to the disk by its
// finisher (a process of its own, FinishingFile.h) while the encoder writes it through a handle of its
// own, so that the flush at the task's end waits for little. However the task ends, the file holds what
// the encoder wrote, and the finisher and whatever it held go once the writer has gone.
TEST(TaskOutputs, AFileTakenToTheDiskAsItGrowsEndsAsWrittenAndLeavesNothingBehind) {
    struct Case {
        const char* Name;
        std::optional<TTaskEnd> End; // none: the outputs go without the task's end (the program ends)
        bool Kept;                   // the file stays under its final name
    };
    const Case Cases[] = {
        {"completed", TTaskEnd::Completed, true},
        {"stopped, nothing before: the partial file stays", TTaskEnd::Stopped, true},
        {"failed, nothing before: the partial file stays", TTaskEnd::Failed, true},
        {"the outputs go without an end", std::nullopt, false},
    };
    // More than the writer takes to the disk at once, and not a multiple of a block.
    std::string Page;
    for (int I = 0; I < 4096; ++I)
        Page += static_cast<char>('a' + I % 26);
    std::string Content;
    for (int I = 0; I < 1025; ++I)
        Content += Page;
    Content += "end";
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempFolder Dir;
        struct stat Written {};
        ASSERT_TRUE(SyncsBehindEnded(Written)) << "the threads of earlier writers are still there";
        {
            TTaskOutputs Outputs;
            std::string Cause;
            const std::string Temporary = BeginAt(Outputs, Dir / "Title.wav", Cause);
            ASSERT_NE(Temporary, "") << Cause;
            struct stat Begun {};
            ASSERT_EQ(::stat(Temporary.c_str(), &Begun), 0);
            // Handed to it once made.
            EXPECT_TRUE(
                testing_support::RunUntil([&] { return FinishersOn(Begun) == 1; },
                                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }))
                << "no finisher holds the file";
            for (std::size_t At = 0; At < Content.size(); At += 1 << 20)
                Append(Temporary, Content.substr(At, 1 << 20));
            Encoded(Outputs, Temporary);
            ASSERT_EQ(::stat(Temporary.c_str(), &Written), 0);
            if (C.End) {
                std::string Note;
                EXPECT_EQ(Outputs.Finish(*C.End, Note, Cause), C.End == TTaskEnd::Completed);
                EXPECT_EQ(Cause, "");
            }
        }
        EXPECT_TRUE(SyncsBehindEnded(Written));
        if (C.Kept) {
            std::string Kept(std::filesystem::file_size(Dir / "Title.wav"), '\0');
            std::ifstream(Dir / "Title.wav", std::ios::binary)
                .read(Kept.data(), std::streamsize(Kept.size()));
            EXPECT_TRUE(Kept == Content) << "the file is not what was written";
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Title.wav"});
        } else {
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
        }
    }
}

// A sync that waits for a slow disk, held until the test lets it go.
std::atomic<bool> SyncHeld{false};
std::atomic<bool> SyncLetGo{false};
int HeldSync(int Fd) {
    SyncHeld = true;
    testing_support::RunUntil([] { return SyncLetGo.load(); },
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    return ::fdatasync(Fd);
}

// Stop (and a failure, and the end of the program) does not wait for the disk: while the file is being
// taken to the disk on a slow device, the task ends at once; the sync's thread ends when the sync
// returns, and closes its handle on the file then.
TEST(TaskOutputs, ATaskEndsWithoutWaitingForTheSyncOfItsFile) {
    const std::optional<TTaskEnd> Ends[] = {TTaskEnd::Stopped, TTaskEnd::Failed, std::nullopt};
    // More than the writer takes to the disk at once.
    const std::string Content(5 << 20, 'w');
    SetSyncBehindForTesting(HeldSync);
    // However the test ends, a sync still held goes, and later writers sync as before.
    struct TRestore {
        ~TRestore() {
            SyncLetGo = true;
            SetSyncBehindForTesting(nullptr);
        }
    } Restore;
    for (const std::optional<TTaskEnd>& End : Ends) {
        SCOPED_TRACE(!End ? "the outputs go" : *End == TTaskEnd::Stopped ? "stopped" : "failed");
        TempFolder Dir;
        struct stat Written {};
        ASSERT_TRUE(SyncsBehindEnded(Written));
        SyncHeld = false;
        SyncLetGo = false;
        auto Outputs = std::make_unique<TTaskOutputs>();
        std::string Note, Cause;
        const std::string Temporary = BeginAt(*Outputs, Dir / "Title.wav", Cause);
        ASSERT_NE(Temporary, "") << Cause;
        Append(Temporary, Content);
        Encoded(*Outputs, Temporary);
        ASSERT_EQ(::stat(Temporary.c_str(), &Written), 0);
        ASSERT_TRUE(testing_support::RunUntil([] { return SyncHeld.load(); }, [] {}));
        // Lets the sync go once the task has ended, or when it never does (the test has failed then,
        // and must not hang).
        std::atomic<bool> Ended{false};
        std::thread Disk([&] {
            testing_support::RunUntil([&] { return Ended.load(); },
                                      [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
            SyncLetGo = true;
        });
        if (End)
            Outputs->Finish(*End, Note, Cause);
        else
            Outputs.reset();
        const bool EndedFirst = !SyncLetGo;
        Ended = true;
        Disk.join();
        EXPECT_TRUE(EndedFirst) << "the task's end waited for the sync";
        Outputs.reset();
        EXPECT_TRUE(SyncsBehindEnded(Written));
        EXPECT_EQ(Dir.Entries(), End ? std::vector<std::string>{"Title.wav"} : std::vector<std::string>{});
    }
}

// Two instances of the program writing one name: each writes a file of its own, and the later to
// complete replaces the earlier whole; the bytes of the two never mix.
TEST(TaskOutputs, TwoWritersOfOneNameNeverMixTheirBytes) {
    for (const bool FirstEndsFirst : {true, false}) {
        TempFolder Dir;
        const std::string Final = Dir / "Title.ogg";
        TTaskOutputs A, B;
        std::string Cause;
        const std::string PathA = BeginAt(A, Final, Cause);
        const std::string PathB = BeginAt(B, Final, Cause);
        ASSERT_NE(PathA, PathB);
        for (int Block = 0; Block < 3; ++Block) {
            Append(PathA, "AAAA");
            Append(PathB, "BB");
        }
        TTaskOutputs& Earlier = FirstEndsFirst ? A : B;
        TTaskOutputs& Later = FirstEndsFirst ? B : A;
        std::string Note;
        EXPECT_TRUE(Earlier.Finish(TTaskEnd::Completed, Note, Cause));
        EXPECT_TRUE(Later.Finish(TTaskEnd::Completed, Note, Cause));
        EXPECT_EQ(Dir.Read("Title.ogg"), FirstEndsFirst ? "BBBBBB" : "AAAAAAAAAAAA");
        EXPECT_EQ(Dir.Entries().size(), 1u);
    }
}

TEST(TaskOutputs, ATemporaryFileThatCannotBeMadeGivesTheSystemsReason) {
    TempFolder Dir;
    Append(Dir / "plain", "a file, not a folder");
    struct Case {
        std::string Final;
        std::string Cause;
    };
    const Case Cases[] = {
        {Dir / "missing/Title.mp3", "No such file or directory"},
        {Dir / "plain/Title.mp3", "Not a directory"},
        {Dir / (std::string(256, 'n') + "/Title.mp3"), "File name too long"},
    };
    for (const Case& C : Cases) {
        TTaskOutputs Outputs;
        std::string Cause;
        EXPECT_EQ(BeginAt(Outputs, C.Final, Cause), "");
        EXPECT_EQ(Cause, C.Cause);
        EXPECT_TRUE(Outputs.Empty());
    }
}

// A final name too long for a folder entry (a long pattern, a long label) is shortened before anything
// is written: by whole characters, keeping its extension and the piece's counter; the file takes that
// name, and the note names it.
TEST(TaskOutputs, AFinalNameTooLongForAFileIsShortenedAndNamed) {
    const std::string Accented = "\xC3\xA9"; // two bytes
    std::string Long;
    while (Long.size() < 300)
        Long += Accented;
    const std::string Asked = Long + "_C07.flac";
    TempFolder Dir;
    TTaskOutputs Outputs;
    std::string Final = Dir / Asked, Cause;
    const std::string Temporary = Outputs.Begin(Final, Cause, Long.size() + 2);
    ASSERT_NE(Temporary, "") << Cause;
    const std::string Name = ExtractFileName(Final);
    EXPECT_LE(Name.size(), 255u);
    EXPECT_GE(Name.size(), 254u) << "no more is cut than must be";
    EXPECT_EQ(Name.substr(Name.size() - 7), "07.flac");
    EXPECT_EQ(Name.substr(0, Name.size() - 7), Long.substr(0, Name.size() - 7)) << "whole characters";
    Append(Temporary, "whole");
    std::string Note;
    EXPECT_TRUE(Outputs.Finish(TTaskEnd::Completed, Note, Cause));
    EXPECT_EQ(Note, Asked + " is too long for a file name: written as " + Final);
    EXPECT_EQ(Dir.Read(Name), "whole");
}

// A final name as long as a name may be still gets a temporary name: its name part is shortened, by
// whole characters, and the extension kept.
TEST(TaskOutputs, TheTemporaryNameOfALongNameIsShortenedByWholeCharacters) {
    const std::string Accented = "\xC3\xA9"; // two bytes
    const std::string Stem = "T" + [&] {
        std::string S;
        while (S.size() + Accented.size() <= 250)
            S += Accented;
        return S;
    }();
    const std::string Name = TemporaryFileName("/out/" + Stem + ".mp3", 3, true);
    const std::string Part = Name.substr(5);
    const std::string Serial =
        ".~vantlor-" + std::to_string(::getpid()) + "-3-" + WriterPlace() + ".writing.mp3";
    EXPECT_LE(Part.size(), 255u);
    EXPECT_GT(Part.size(), 253u) << "no more is cut than must be";
    EXPECT_EQ(Part.front(), '.');
    EXPECT_EQ(Part.substr(Part.size() - Serial.size()), Serial);
    EXPECT_EQ(Part.compare(1, 1, "T"), 0);
    // Only whole two-byte characters follow the first letter.
    EXPECT_EQ((Part.size() - Serial.size() - 2) % 2, 0u);
    pid_t Writer = 0;
    EXPECT_TRUE(IsTemporaryFileName(Part, Writer));
    EXPECT_EQ(Writer, ::getpid());

    TempFolder Dir;
    TTaskOutputs Outputs;
    std::string Cause;
    EXPECT_NE(BeginAt(Outputs, Dir / (Stem + ".mp3"), Cause), "") << Cause;
}

} // namespace
