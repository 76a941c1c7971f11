// The conversion tools run as child processes by the tests: started with their output going to a log,
// and the files they write watched in their folder.
#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testing_support {

inline std::string ReadLog(const std::string& LogPath) {
    std::ifstream in(LogPath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// How many times Text (what a tool told) holds Part.
inline std::size_t Count(const std::string& Text, const std::string& Part) {
    std::size_t N = 0;
    for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
        ++N;
    return N;
}

// The note a tool writes at each signal while the file Kept is being finished.
inline std::string Finishing(const std::string& Tool, const std::string& Kept) {
    return Tool + ": finishing " + Kept + ": it is complete, and takes its name once it is on the disk\n";
}

// Waits until the log at Log holds Needle Times times; false when the child ended or the time ran out.
inline bool WaitForNote(const std::string& Log, const std::string& Needle, std::size_t Times, pid_t Child) {
    return RunUntil([&] { return Count(ReadLog(Log), Needle) >= Times || ::kill(Child, 0) != 0; },
                    [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }) &&
           Count(ReadLog(Log), Needle) >= Times;
}

// Sends Signals one after another, each once the one before was heard (the note of the file being
// finished written once more): no two of one kind wait together, which the system would take as one.
// False when one was not heard.
inline bool SignalInTurn(pid_t Child, const std::vector<int>& Signals, const std::string& Log,
                         const std::string& Heard) {
    for (std::size_t I = 0; I < Signals.size(); ++I) {
        ::kill(Child, Signals[I]);
        if (I + 1 < Signals.size() && !WaitForNote(Log, Heard, I + 1, Child)) return false;
    }
    return true;
}

// The places a note tells the complete result is in: one, or, where the renaming was under way when
// the program ended, the temporary and the name, of which one holds it.
inline std::vector<std::string> ToldPlaces(const std::string& Told) {
    const std::string In = ": the complete result is in ";
    const std::size_t At = Told.find(In);
    if (At == std::string::npos) return {};
    std::string Where = Told.substr(At + In.size(), Told.find('\n', At) - At - In.size());
    const std::size_t Or = Where.find(", or in ");
    if (Or == std::string::npos) return {Where};
    return {Where.substr(0, Or), Where.substr(Or + 8, Where.rfind(" where") - Or - 8)};
}

// Starts the program Words names (its path, or its name on the PATH, then its arguments), its output
// and error streams going to LogPath; Prepare runs in the child first. The child's number, or -1.
inline pid_t StartCommand(std::vector<std::string> Words, const std::string& LogPath,
                          const std::function<void()>& Prepare = {}) {
    const int log = ::open(LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0) {
        ADD_FAILURE() << "cannot create " << LogPath;
        return -1;
    }
    std::vector<char*> argv;
    for (std::string& word : Words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(log, STDERR_FILENO);
        ::dup2(log, STDOUT_FILENO);
        if (Prepare) Prepare();
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(log);
    return child;
}

// Starts the tool with Args, its output and error streams going to LogPath; Prepare runs in the child
// first. The child's number, or -1.
inline pid_t StartTool(const std::string& Tool, const std::vector<std::string>& Args,
                       const std::string& LogPath, const std::function<void()>& Prepare = {}) {
    std::vector<std::string> words{BinDir() + "/" + Tool};
    words.insert(words.end(), Args.begin(), Args.end());
    return StartCommand(std::move(words), LogPath, Prepare);
}

// Runs Tool with Args under the program Under (its arguments given, the tool's path and Args after
// them: "prlimit --nofile=5"), found on the PATH, to its end; its exit status, or minus the signal that
// ended it, and what it told.
inline std::pair<int, std::string> RunToolUnder(std::vector<std::string> Under, const std::string& Tool,
                                                const std::vector<std::string>& Args,
                                                const std::string& LogPath) {
    Under.push_back(BinDir() + "/" + Tool);
    Under.insert(Under.end(), Args.begin(), Args.end());
    // As a user starts it: with the standard streams and no other file of the test's open.
    const pid_t child = StartCommand(std::move(Under), LogPath, [] { ::close_range(3, ~0U, 0); });
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return {-1, ""};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), ReadLog(LogPath)};
}

// Runs Tool with Args to its end, Prepare run in its process first; its exit status (-1 when it did
// not exit) and what it told.
inline std::pair<int, std::string> RunTool(const std::string& Tool, const std::vector<std::string>& Args,
                                           const std::string& Log,
                                           const std::function<void()>& Prepare = {}) {
    const pid_t child = StartTool(Tool, Args, Log, Prepare);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return {-1, ""};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadLog(Log)};
}

// The hidden file a tool writes in Folder for the file Name, once there ("" before).
inline std::string FileBeingWrittenFor(const std::string& Folder, const std::string& Name) {
    const std::string stem = "." + std::filesystem::path(Name).stem().string() + ".";
    for (const std::string& entry : EntriesOf(Folder))
        if (entry.rfind(stem, 0) == 0) return Folder + "/" + entry;
    return "";
}

// A child whose renamings are held until the test answers each: it lets one go on, or refuses it with
// an error, as a slow stick or a share that refuses a name may after a while; or answers never, as a
// file system's daemon that stopped. Made before the fork; HoldInChild runs in the child, the rest in
// the test.
class HeldRenames : public SupervisedChild {
public:
    std::string HoldInChild() {
        int Listener = -1;
        const std::string Installed =
            InstallSystemCallFilter(CallFilter({__NR_rename, __NR_renameat, __NR_renameat2},
                                               {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)}),
                                    &Listener);
        return HandOver(Installed, Listener);
    }
    // Waits until the child is inside a renaming, which is held; false when it ended first.
    bool Next() {
        // The tool converts before it renames: on a busy machine that takes what it takes.
        return RunUntilChildGetsThere(
                   FChild,
                   [&] {
                       pollfd Ready{FListener, POLLIN, 0};
                       FHeld = {}; // the system takes only a cleared record
                       if (::poll(&Ready, 1, 0) == 1 &&
                           ::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, &FHeld) == 0)
                           return true;
                       return ::waitpid(FChild, &FStatus, WNOHANG) == FChild && (FChild = -1, true);
                   },
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(kLook)); }) &&
               FChild > 0;
    }
    // Waits until every process of the child's has ended (the tool, and the one that finishes its file);
    // false where one made a further renaming first.
    bool EndWithNoOther() {
        bool Other = false, Ended = false;
        RunUntil([&] { return Other || Ended; },
                 [&] {
                     pollfd Ready{FListener, POLLIN, 0};
                     if (::poll(&Ready, 1, kLook) != 1) return;
                     Other = Ready.revents & POLLIN;
                     Ended = Ready.revents & POLLHUP;
                 });
        return Ended && !Other;
    }
    // The child's wait status once Next found it ended.
    int Status() const { return FStatus; }
    // Lets the held renaming go on (Error 0) or fails it with Error.
    void Answer(int Error) {
        seccomp_notif_resp Reply{};
        Reply.id = FHeld.id;
        if (Error == 0)
            Reply.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        else
            Reply.error = -Error;
        (void)::ioctl(FListener, SECCOMP_IOCTL_NOTIF_SEND, &Reply); // gone when the child ended
    }

private:
    seccomp_notif FHeld{};
};

} // namespace testing_support
