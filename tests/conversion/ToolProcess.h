// The conversion tools run as child processes by the tests: started with their output going to a log,
// and the files they write watched in their folder.
#pragma once

#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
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

// Starts the tool with Args, its output and error streams going to LogPath; Prepare runs in the child
// first. The child's number, or -1.
inline pid_t StartTool(const std::string& Tool, const std::vector<std::string>& Args,
                       const std::string& LogPath, const std::function<void()>& Prepare = {}) {
    const int log = ::open(LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0) {
        ADD_FAILURE() << "cannot create " << LogPath;
        return -1;
    }
    const std::string program = BinDir() + "/" + Tool;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : Args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(log, STDERR_FILENO);
        ::dup2(log, STDOUT_FILENO);
        if (Prepare) Prepare();
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(log);
    return child;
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

} // namespace testing_support
