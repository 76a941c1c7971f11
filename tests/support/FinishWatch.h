#pragma once
// The finish of a program's file on a mount served by a daemon of the test's own (WritableMount.h),
// watched call by call, as the mount's watch: from the renaming of the watched file's temporary on, each
// call the finishing makes is counted, and the daemon stops at the one the test asks for, as a share or
// a daemon that stopped answering there. The last close of the file (which nobody waits for once the
// finishing said where the file is) and the calls of the threads the test names (the program's own
// process, the test's looks at the results) are none of the finish's.
#include "tests/support/WritableMount.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class TFinishWatch {
public:
    // Whether a call of the thread Thread is none of the finish's.
    using TOther = std::function<bool(pid_t Thread)>;
    explicit TFinishWatch(TOther Other) : FOther(std::move(Other)) {}

    // The daemon's answer to Call (TWritableMount's watch).
    TWritableMount::TAnswer Answer(const TWritableMount::TCall& Call) {
        std::lock_guard Guard(FLock);
        if (FCalls < 0 && (Call.Opcode == FUSE_RENAME || Call.Opcode == FUSE_RENAME2) &&
            Call.What.rfind("." + FWatched + ".~vantlor-", 0) == 0)
            FCalls = 0;
        if (FCalls < 0 || Call.Opcode == FUSE_FLUSH || Call.Opcode == FUSE_RELEASE ||
            Call.Opcode == FUSE_RELEASEDIR || FOther(pid_t(Call.Pid)))
            return TWritableMount::TAnswer::Go;
        if (FStopAt < 0) FKinds.push_back(Call.Opcode);
        return FCalls++ == FStopAt ? TWritableMount::TAnswer::Stop : TWritableMount::TAnswer::Go;
    }

    // Watches the finish of the file Name (its name in the folder, less the extension), the daemon
    // stopping at the finish's call StopAt; -1: at none, each call's kind noted. "": nothing is watched.
    void Watch(const std::string& Name, int StopAt) {
        std::lock_guard Guard(FLock);
        FWatched = Name;
        FStopAt = StopAt;
        FCalls = -1;
    }

    // The first call of each kind a finish watched with no stop made: where to stop one in turn.
    // Taken under the lock: a late call of that run may still come to the daemon.
    std::vector<int> FirstOfEachKind() const {
        std::lock_guard Guard(FLock);
        std::vector<int> Firsts;
        for (std::size_t Call = 0; Call < FKinds.size(); ++Call)
            if (std::find(FKinds.begin(), FKinds.begin() + long(Call), FKinds[Call]) ==
                FKinds.begin() + long(Call))
                Firsts.push_back(int(Call));
        return Firsts;
    }
    // The kind (FUSE_RENAME, FUSE_FSYNC...) of that finish's call Call.
    std::uint32_t KindOf(int Call) const {
        std::lock_guard Guard(FLock);
        return FKinds.at(std::size_t(Call));
    }

private:
    const TOther FOther;
    mutable std::mutex FLock;
    std::string FWatched;              // the file whose finish is watched
    int FStopAt = -1;                  // the finish's call the daemon stops at; -1: none
    int FCalls = -1;                   // the finish's calls so far; -1: it has not begun
    std::vector<std::uint32_t> FKinds; // of each call of a finish watched with no stop
};

} // namespace testing_support
