#include "platform/sys/Spawn.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sys {

namespace {

// How often a child that has closed its output is looked at until it ends.
constexpr auto kEndPoll = std::chrono::milliseconds(5);

bool IsExecutableFile(const std::string& Name) {
    struct stat st {};
    return stat(Name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(Name.c_str(), X_OK) == 0;
}

// Reads the whole of a pipe's content (an errno written by the child, or nothing).
int ReadChildError(int Fd) {
    int code = 0;
    ssize_t got;
    do {
        got = read(Fd, &code, sizeof code);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof code) ? code : 0;
}

void WriteAll(int Fd, const void* Data, size_t Size) {
    ssize_t put;
    do {
        put = write(Fd, Data, Size);
    } while (put < 0 && errno == EINTR);
}

} // namespace

std::string FindProgram(const std::string& Program) {
    if (Program.empty()) return {};
    if (Program.find('/') != std::string::npos) return IsExecutableFile(Program) ? Program : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        // An empty entry stands for the current folder.
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + Program;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

namespace {

// Starts the program in a session of its own with no standard streams but, when Output is given, its
// standard output on that descriptor. Detached, a middle process that ends at once leaves it to init;
// else it is this process's child, whose id goes to Started.
int Start(const std::vector<std::string>& Argv, bool Detached, pid_t& Started, int Output = -1) {
    if (Argv.empty()) return EINVAL;
    const std::string program = FindProgram(Argv[0]);
    if (program.empty()) return ENOENT;

    // Everything the children need is prepared here: between fork and exec only async-signal-safe
    // calls are allowed.
    std::vector<char*> args;
    for (const std::string& a : Argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The exec failure comes back through a close-on-exec pipe: end of file means the program
    // started.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;

    pid_t child = fork();
    if (child < 0) {
        int code = errno;
        close(report[0]);
        close(report[1]);
        return code;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        if (Detached) {
            pid_t grandchild = fork();
            if (grandchild < 0) {
                int code = errno;
                WriteAll(report[1], &code, sizeof code);
                _exit(1);
            }
            if (grandchild > 0) _exit(0); // the grandchild is adopted by init and reaped there
        }
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            if (null > STDERR_FILENO) close(null);
        }
        if (Output >= 0) dup2(Output, STDOUT_FILENO);
        execv(program.c_str(), args.data());
        int code = errno;
        WriteAll(report[1], &code, sizeof code);
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    if (Detached)
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    int code = ReadChildError(report[0]);
    close(report[0]);
    if (!Detached && code != 0)
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    Started = child;
    return code;
}

} // namespace

int SpawnDetached(const std::vector<std::string>& Argv) {
    pid_t started = 0;
    return Start(Argv, true, started);
}

int SpawnChild(const std::vector<std::string>& Argv, int& Child) {
    pid_t started = 0;
    const int code = Start(Argv, false, started);
    Child = code == 0 ? started : 0;
    return code;
}

bool RunForOutput(const std::vector<std::string>& Argv, int TimeoutMs, std::string& Output) {
    Output.clear();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    pid_t child = 0;
    const int code = Start(Argv, false, child, pipeEnds[1]);
    close(pipeEnds[1]);
    if (code != 0) {
        close(pipeEnds[0]);
        return false;
    }
    // Read until every writer has closed the pipe (the program and whatever it started), or until
    // the time is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    bool whole = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[512];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        Output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    bool ended = false;
    while (!(ended = ChildEnded(child, false, status)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kEndPoll);
    if (!ended) {
        // Not done in time: stopped with all it started (the group of its own session).
        kill(-child, SIGKILL);
        ChildEnded(child, true, status);
        return false;
    }
    return whole && status == 0;
}

bool ChildEnded(int Child, bool Wait, int& Status) {
    int status = 0;
    pid_t got;
    do {
        got = waitpid(Child, &status, Wait ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return false;
    if (got < 0) {
        Status = 0;
        return true;
    }
    Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

} // namespace sys
