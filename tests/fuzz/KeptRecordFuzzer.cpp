// The program's records of kept results and the list earlier releases kept, as read from the user's
// state folder (which anything may have written): the input's first byte says where it stands (0: the
// earlier list's path, 1: the list moved among the records, 2: a record of the temporary looked for);
// the rest is its text. The sweep's look at a dead temporary reads it, as does a keep in its folder.
#include "platform/core/KeptResults.h"
#include "platform/core/KeptResultsList.h"
#include "platform/core/WholeFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int FlushTakenAsDone(int) {
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    // The disk's time is no part of what is fuzzed.
    SetFileFlushForTesting(FlushTakenAsDone);
    namespace fs = std::filesystem;
    static const fs::path State = fuzz::ScratchFolder() / "state";
    static const fs::path Folder = fuzz::ScratchFolder() / "out";
    // A temporary as the sweep finds one.
    static const std::string Dead = ".Title.~vantlor-1-1.part.mp3";
    ::setenv("XDG_STATE_HOME", State.c_str(), 1);
    std::error_code Ignored;
    fs::remove_all(State, Ignored);
    fs::create_directories(KeptRecordsFolder());
    fs::create_directories(Folder);
    const fs::path Temporary = Folder / Dead;
    fuzz::WriteFile(Temporary, reinterpret_cast<const std::uint8_t*>("a result"), 8);
    const fs::path Where =
        Data[0] % 3 == 0 ? fs::path(KeptResultsFileName())
        : Data[0] % 3 == 1
            ? fs::path(KeptRecordsFolder()) / kEarlierLists / "earlier-1-1.list"
            : fs::path(KeptRecordsFolder()) / NewRecordNames(Temporary.string(), TRecordKind::Kept).Main;
    fs::create_directories(Where.parent_path());
    fuzz::WriteFile(Where, Data + 1, Size - 1);

    const std::string Text(reinterpret_cast<const char*>(Data + 1), Size - 1);
    for (std::size_t At = 0; At <= Text.size();) {
        const std::size_t End = std::min(Text.find('\n', At), Text.size());
        TKeptEntry Entry;
        if (ParseKeptEntry(std::string_view(Text).substr(At, End - At), Entry)) (void)KeptEntryLine(Entry);
        At = End + 1;
    }
    const int Fd = ::open(Temporary.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat Info {};
    if (Fd >= 0 && ::fstat(Fd, &Info) == 0) {
        TKeptResults Kept;
        (void)Kept.Holds(Folder.string(), Dead, Fd, Info);
        // A keep in the folder reads the records of its folder.
        (void)RememberKeptResult(Fd, Temporary.string());
    }
    if (Fd >= 0) ::close(Fd);
    return 0;
}
