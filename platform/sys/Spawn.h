#pragma once
// Starting helper programs (the desktop's opener, the power manager) without waiting for them.
#include <string>
#include <vector>

namespace sys {

// The full name of an executable program: Program itself when it holds a "/", else the first match
// in the folders of $PATH. "" when there is none.
std::string FindProgram(const std::string& Program);

// Starts Argv[0] (looked up with FindProgram) with the arguments that follow, detached from this
// process: it gets its own session, no terminal and no standard streams, and is never waited for (no
// zombie is left behind). Returns 0 once the program is running, else the errno that stopped it
// (ENOENT when the program is not found).
int SpawnDetached(const std::vector<std::string>& Argv);

// The same, but the program stays a child of this process so that its end can be learnt: Child gets
// its process id. The caller reaps it with ChildEnded.
int SpawnChild(const std::vector<std::string>& Argv, int& Child);

// Runs Argv[0] (looked up with FindProgram) with the arguments that follow as a child with no input,
// and waits up to TimeoutMs for all it writes to its standard output, which goes to Output. True when
// it wrote everything in time and ended with status 0. A program that is still writing when the time
// is up is stopped, with whatever it started.
bool RunForOutput(const std::vector<std::string>& Argv, int TimeoutMs, std::string& Output);

// Whether Child has ended, waiting for it when Wait is set. Once it has, its exit status is in Status
// (128 + the signal's number when a signal ended it) and the child is gone: ask no more about it. A
// child that is no longer this process's to reap counts as ended with status 0.
bool ChildEnded(int Child, bool Wait, int& Status);

} // namespace sys
