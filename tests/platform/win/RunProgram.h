// Runs a program as its own process: a program of the build the tests drive (the demo, the
// application), or a server a test needs (an X server, a window manager).
#pragma once

#include "tests/support/WaitFor.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace wintest {

// Another process makes the state come: a short pause before the next look leaves it the processor.
inline void LookAgainSoon() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A child process, ended by its id when it is dropped, and by the kernel when the test process ends
// before that (killed by its timeout): no server, manager or program outlives the test that started it.
// Started from the thread that keeps it: the kernel ends it with the thread that started it.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // Starts args[0] (looked up on PATH) with this process's environment, less DISPLAY and
    // VANTLOR_BACKEND, plus the given entries, which take the place of inherited ones of the same
    // name (a program reads the first of two). quiet: its output goes nowhere. Descriptors without
    // close-on-exec are inherited. False where the program is not found.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
               bool quiet = false) {
        auto given = [&env](const std::string& entry) {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            for (const auto& e : env)
                if (e.rfind(name, 0) == 0) return true;
            return false;
        };
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("VANTLOR_BACKEND=", 0) != 0 && !given(entry))
                environment.push_back(entry);
        }
        environment.insert(environment.end(), env.begin(), env.end());
        std::vector<char*> argv, envp;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        // All the child needs is made before the fork: the test process has threads, and the child may
        // only make calls that hold no lock until it runs the program.
        const std::string program = Located(args[0]);
        if (program.empty()) return false;
        const int nowhere = quiet ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
        const pid_t parent = getpid();
        FPid = fork();
        if (FPid == 0) {
            // Asked after the fork: a parent already gone by then sends no signal.
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(kNotRun);
            if (nowhere >= 0 && (dup2(nowhere, 1) < 0 || dup2(nowhere, 2) < 0)) _exit(kNotRun);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(kNotRun);
        }
        if (nowhere >= 0) close(nowhere);
        if (FPid < 0) FPid = -1;
        return FPid > 0;
    }
    pid_t Pid() const { return FPid; }
    bool Signal(int sig) const { return FPid > 0 && kill(FPid, sig) == 0; }
    // Waits for the end: the exit code, -1 when it did not exit normally (or did not start).
    int Wait() {
        Ended(true);
        return FExitCode;
    }
    // True once it has ended (the exit code is then Wait's); blocking: until it does.
    bool Ended(bool blocking = false) {
        if (FPid <= 0) return true;
        int status = 0;
        const pid_t r = waitpid(FPid, &status, blocking ? 0 : WNOHANG);
        if (r == 0) return false;
        FExitCode = r == FPid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        FEndSignal = r == FPid && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        FPid = -1;
        return true;
    }
    // The signal that ended it once it has ended, 0 when none did.
    int EndSignal() const { return FEndSignal; }
    // Ends it with the signal (SIGTERM unless told) and waits for it; one that outlives the signal
    // (it holds its end, or a test failed before the signals it expected) is killed, so that a failed
    // test ends rather than waits for ever.
    void Stop(int sig = SIGTERM) {
        if (FPid <= 0) return;
        Signal(sig);
        if (!testing_support::RunUntil([this] { return Ended(); }, LookAgainSoon)) Signal(SIGKILL);
        Wait();
    }

private:
    // The exit code of a child that could not run the program, as a shell's.
    static constexpr int kNotRun = 127;
    // Where the program is: the name itself where it has a folder, else the first on PATH that may run.
    static std::string Located(const std::string& name) {
        if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
        const char* path = std::getenv("PATH");
        const std::string folders = path ? path : "/usr/bin:/bin";
        for (std::size_t from = 0;;) {
            const std::size_t to = folders.find(':', from);
            const std::string folder = folders.substr(from, to == std::string::npos ? to : to - from);
            const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            if (to == std::string::npos) return "";
            from = to + 1;
        }
    }

    pid_t FPid = -1;
    int FExitCode = -1;
    int FEndSignal = 0;
};

// Runs the program (args[0]) as a ChildProcess does and returns its exit code (-1 when it could not
// start or did not exit normally).
inline int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    ChildProcess child;
    return child.Start(args, env) ? child.Wait() : -1;
}

} // namespace wintest
