#pragma once
// What a stretch of a test writes to stderr (the program's notices at exit or while nobody is at the
// screen), kept in a file instead of the test's output.
#include <cstdio>
#include <string>
#include <unistd.h>

namespace testing_support {

class CapturedStderr {
public:
    CapturedStderr() : FFile(std::tmpfile()), FSaved(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        if (FFile) ::dup2(::fileno(FFile), STDERR_FILENO);
    }
    ~CapturedStderr() {
        Text();
        if (FFile) std::fclose(FFile);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Gives stderr back (at the first call) and returns what was written meanwhile.
    const std::string& Text() {
        if (FSaved < 0) return FText;
        std::fflush(stderr);
        ::dup2(FSaved, STDERR_FILENO);
        ::close(FSaved);
        FSaved = -1;
        if (!FFile) return FText;
        std::rewind(FFile);
        char Buffer[4096];
        for (std::size_t N; (N = std::fread(Buffer, 1, sizeof Buffer, FFile)) > 0;)
            FText.append(Buffer, N);
        return FText;
    }

private:
    std::FILE* FFile;
    int FSaved;
    std::string FText;
};

} // namespace testing_support
