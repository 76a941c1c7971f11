#include "platform/core/FinishingFile.h"

#include "platform/core/Files.h"
#include "platform/core/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <iterator>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The steps of a finishing; the handler tells the note of the step it finds.
enum TStage : unsigned { kIdle, kCompleting, kComplete, kNaming, kNamed, kStages };
// Set in a step's word by the handler that ends the program: no step is taken after.
constexpr unsigned kCut = 1u << 8;
constexpr unsigned kStageBits = kCut - 1;
constexpr long kLookAgainNs = 1000000;
constexpr std::string_view kUnnamed =
    " had not taken its name when the program ended: the complete result is in ";

} // namespace

// What the program and its finishing processes share: plain data in memory mapped shared.
struct TFinishingFile::TShared {
    std::atomic<unsigned> Stage{kIdle};
    std::atomic<int> Fd{-1};
    std::atomic<bool> Complete{false}; // the file has its complete name
    TSignalNote Heard;
    TSignalNote Notes[kStages];
};
static_assert(std::atomic<unsigned>::is_always_lock_free, "a handler and another process use it");

namespace {

struct TSlot {
    std::atomic<bool> Taken{false};
    TFinishingFile File;
};
// More than the files finished at once: a tool's one, the window's one, a hold of a test's own.
TSlot Slots[4];
// The process that mapped the memory the slots' notes lie in: a process forked since (not to finish a
// file) maps its own, as what it finishes is no business of the process it was forked from.
std::atomic<pid_t> MappedBy{0};

// The first handler that ends the program tells the notes; a later signal's handler, on another
// thread, waits until it has.
std::atomic<pid_t> Cutter{0};
std::atomic<bool> CutDone{false};

// Set in a finishing process: a step refused there ends it.
bool InFinishingProcess = false;

TFinishingFile* TakeSlot() noexcept {
    // The notes lie where the finishing processes write them too; made once a process, never let go.
    if (MappedBy.load() != ::getpid()) {
        void* Memory = ::mmap(nullptr, sizeof(TFinishingFile::TShared) * std::size(Slots),
                              PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (Memory == MAP_FAILED) return nullptr;
        auto* Each = static_cast<TFinishingFile::TShared*>(Memory);
        for (TSlot& Slot : Slots) {
            Slot.Taken = false;
            Slot.File.Share(new (Each++) TFinishingFile::TShared);
        }
        MappedBy = ::getpid();
    }
    for (TSlot& Slot : Slots) {
        bool Free = false;
        if (Slot.Taken.compare_exchange_strong(Free, true)) return &Slot.File;
    }
    return nullptr;
}

// Sets Note to "PROGRAM: " and the parts, as a line, with nothing allocated: the finishing process
// takes its steps, and makes their notes, where nothing may be (KeepFinishedFileInRoom).
void Say(TSignalNote& Note, std::initializer_list<std::string_view> Parts) noexcept {
    char Line[TSignalNote::kMaxBytes];
    std::size_t Size = 0;
    const auto Add = [&](std::string_view Part) {
        const std::size_t Taken = std::min(Part.size(), sizeof Line - Size);
        if (Taken == 0) return; // an empty part may have no bytes at all
        std::memcpy(Line + Size, Part.data(), Taken);
        Size += Taken;
    };
    Add(program_invocation_short_name);
    Add(": ");
    for (const std::string_view Part : Parts)
        Add(Part);
    Add("\n");
    Note.Set(std::string_view(Line, Size));
}

// What the finishing process reports of where the file ended.
struct TReport {
    int Place = 0;
    int Error = 0;
    int Marked = 0;
    char Path[PATH_MAX] = {};
};

// In a finishing process: closes every descriptor but Keep's, so that nothing of the program's (its
// standard error, a pipe a caller waits on) stays open for as long as a call of it hangs.
void CloseAllBut(int A, int B) {
    const int Low = std::min(A, B), High = std::max(A, B);
    if (Low > 0) ::close_range(0, unsigned(Low - 1), 0);
    if (High > Low + 1) ::close_range(unsigned(Low + 1), unsigned(High - 1), 0);
    ::close_range(unsigned(High + 1), ~0u, 0);
}

// Whether the name Path stands for the file Held.
bool Holds(const std::string& Path, const struct stat& Held) {
    struct stat Named;
    return ::lstat(Path.c_str(), &Named) == 0 && Held.st_dev == Named.st_dev && Held.st_ino == Named.st_ino;
}

void CloseBoth(const int (&Pipe)[2]) {
    for (const int End : Pipe)
        if (End >= 0) ::close(End);
}

} // namespace

void TFinishingFile::Begin(const std::string& Final, const std::string& Temporary, int Fd,
                           bool Done) noexcept {
    if (!FShared) return;
    try {
        FFinal = Final;
        FAt = Temporary;
        // Room for every name the file may be at or take (a link's target is read into PATH_MAX
        // bytes): the steps that follow note them where nothing may be allocated.
        const std::size_t Room = 2 * PATH_MAX + Final.size() + Temporary.size();
        FAt.reserve(Room);
        FTo.reserve(Room);
        const std::string Complete = Done ? Temporary : CompleteFileName(Temporary);
        Say(FShared->Heard,
            {"finishing ", Final, ": it is complete, and takes its name once it is on the disk"});
        Say(FShared->Notes[kCompleting],
            {Final, kUnnamed, Complete, ", or in ", Temporary, " where that name was refused"});
        Say(FShared->Notes[kComplete], {Final, kUnnamed, Complete});
    } catch (const std::exception&) {
        // Out of memory: the notes stay as they were made for the file before, or empty.
    }
    FShared->Fd = Fd;
    FShared->Complete = Done;
    Enter(Done ? kComplete : kCompleting);
}

void TFinishingFile::BeginNotes(std::string_view Heard, std::string_view Cut) noexcept {
    if (!FShared) return;
    FShared->Heard.Set(Heard);
    FShared->Notes[kComplete].Set(Cut);
    FShared->Fd = -1;
    FShared->Complete = true;
    Enter(kComplete);
}

// The steps below are taken in the finishing process: nothing is allocated there (Begin made room).
void TFinishingFile::Completed(const std::string& Path, bool Done) noexcept {
    if (!FShared) return;
    FAt = Path;
    if (!Done) Say(FShared->Notes[kComplete], {FFinal, kUnnamed, Path});
    FShared->Complete = Done;
    Enter(kComplete);
}

void TFinishingFile::Naming(const std::string& Path) noexcept {
    if (!FShared) return;
    const bool Own = Path == FFinal;
    const std::string_view Other = Own ? std::string_view() : std::string_view(Path);
    const std::string_view Ended = " when the program ended: the complete result is in ";
    Say(FShared->Notes[kNaming], {FFinal, Own ? " was taking its name" : " was taking the name ", Other,
                                  Ended, FAt, ", or in ", Path, " where that went through"});
    Say(FShared->Notes[kNamed], {FFinal, Own ? " took its name" : " took the name ", Other, Ended, Path});
    FTo = Path;
    Enter(kNaming);
}

void TFinishingFile::Named(bool Done) noexcept {
    if (!FShared) return;
    if (Done) FAt.swap(FTo);
    Enter(Done ? kNamed : kComplete);
}

void TFinishingFile::End() noexcept {
    if (FShared) Enter(kIdle);
}

void TFinishingFile::Enter(unsigned Stage) noexcept {
    unsigned Now = FShared->Stage.load();
    while (!(Now & kCut))
        if (FShared->Stage.compare_exchange_weak(Now, Stage)) return;
    // The program ended at the step before: nothing more is done. A file the folder refused its
    // complete name keeps the sticky bit, which keeps it from the sweep where its medium holds it.
    if (const int Fd = FShared->Fd.load(); Fd >= 0 && !FShared->Complete.load()) {
        struct stat Info;
        if (::fstat(Fd, &Info) == 0) (void)::fchmod(Fd, (Info.st_mode & 07777) | S_ISVTX);
    }
    if (InFinishingProcess) ::_exit(0);
    for (;;)
        ::pause(); // the handler is ending the program
}

void TFinishingFile::WriteHeard() const noexcept {
    if (FShared && (FShared->Stage.load() & kStageBits) != kIdle) FShared->Heard.Write();
}

void TFinishingFile::Cut() noexcept {
    if (!FShared) return;
    const unsigned Stage = FShared->Stage.fetch_or(kCut) & kStageBits;
    if (Stage != kIdle && Stage < kStages) FShared->Notes[Stage].Write();
}

TFinishing::TFinishing(const std::string& Final, TWholeFileWriter& Writer) noexcept : FFile(TakeSlot()) {
    if (!FFile) return;
    FFile->Begin(Final, Writer.Path(), Writer.Handle(), Writer.IsComplete());
    FWriter = &Writer;
    Writer.FinishWith(FFile);
}

TFinishing::TFinishing(std::string_view Heard, std::string_view Cut) noexcept : FFile(TakeSlot()) {
    if (FFile) FFile->BeginNotes(Heard, Cut);
}

TFinishing::~TFinishing() {
    if (!FFile) return;
    if (FWriter) FWriter->FinishWith(nullptr);
    FFile->End();
    for (TSlot& Slot : Slots)
        if (&Slot.File == FFile) Slot.Taken = false;
}

TKeptFile KeepFinishedFileApart(TWholeFileWriter& Writer, const std::string& Final, std::size_t KeepFrom) {
    // Nothing writes the file any more; what synced behind its writing has let go of it, so that
    // nothing of this process holds it open once its finishing begins: a process that holds a file of a
    // file system whose daemon stopped answering cannot end (its last close waits for the daemon).
    Writer.EndSyncBehind(true);
    int Report[2] = {-1, -1}, Go[2] = {-1, -1};
    struct stat Held;
    if (Writer.Failed() || Writer.InPlace() || ::fstat(Writer.Handle(), &Held) != 0 ||
        ::pipe2(Report, O_CLOEXEC) != 0 || ::pipe2(Go, O_CLOEXEC) != 0) {
        CloseBoth(Report);
        return KeepFinishedFile(Writer, Final, KeepFrom);
    }
    const std::string Temporary = Writer.Path();
    // Everything the finishing process needs is made here: it is forked from the program's threads,
    // and another of them may hold an allocator's lock at the fork, which no one lets go of there.
    TFinishingRoom Room = MakeFinishingRoom(Writer, Final, KeepFrom);
    const pid_t Child = ::fork();
    if (Child < 0) {
        CloseBoth(Report);
        CloseBoth(Go);
        return KeepFinishedFile(Writer, Final, KeepFrom);
    }
    if (Child == 0) {
        // The finishing is the child's child, which the program does not wait for once it has its
        // report: its end too may wait for the file system (the last close of the file).
        if (::fork() != 0) ::_exit(0);
        InFinishingProcess = true;
        // Only the program may hold the word's end: a program killed before it let go of the file
        // (SIGKILL, a crash) then ends the wait below, and the finishing goes on alone, rather than
        // waiting for ever with the complete file under the name of a file being written.
        ::close(Go[1]);
        ::close(Report[0]);
        // The program answers the signals; the finishing ends what it began.
        for (const int Signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(Signal, SIG_IGN);
        // Once the program let go of the file (or ended).
        char Word = 0;
        while (::read(Go[0], &Word, 1) < 0 && errno == EINTR) {
        }
        CloseAllBut(Writer.Handle(), Report[1]);
        KeepFinishedFileInRoom(Writer, Room);
        const TKeptFile& Kept = Room.Kept;
        TReport Told;
        Told.Place = Kept.Place;
        Told.Error = Kept.Error;
        Told.Marked = Kept.Marked;
        std::strncpy(Told.Path, Kept.Path.c_str(), sizeof Told.Path - 1);
        for (std::size_t Done = 0; Done < sizeof Told;) {
            const ssize_t N =
                ::write(Report[1], reinterpret_cast<const char*>(&Told) + Done, sizeof Told - Done);
            if (N <= 0 && errno != EINTR) break;
            if (N > 0) Done += std::size_t(N);
        }
        ::_exit(0);
    }
    ::close(Report[1]);
    ::close(Go[0]);
    while (::waitpid(Child, nullptr, 0) < 0 && errno == EINTR) {
    }
    Writer.LetGoOfHandle();
    const char Word = 'g';
    while (::write(Go[1], &Word, 1) < 0 && errno == EINTR) {
    }
    ::close(Go[1]);
    TReport Told;
    std::size_t Got = 0;
    while (Got < sizeof Told) {
        const ssize_t N = ::read(Report[0], reinterpret_cast<char*>(&Told) + Got, sizeof Told - Got);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Got += std::size_t(N);
    }
    ::close(Report[0]);
    TKeptFile Kept;
    if (Got == sizeof Told) {
        Kept.Place = static_cast<TKeptFile::TPlace>(Told.Place);
        Kept.Error = Told.Error;
        Kept.Marked = Told.Marked != 0;
        Kept.Path = Told.Path;
    } else {
        // The finishing process was ended (killed) before it said: the file is where a name of it
        // stands for it, if anywhere.
        Kept.Error = ECHILD;
        for (const std::string& Name : {NormalizePath(Final), CompleteFileName(Temporary), Temporary})
            if (Holds(Name, Held)) {
                Kept.Place = Name == NormalizePath(Final) ? TKeptFile::Named : TKeptFile::Left;
                Kept.Path = Name;
                break;
            }
    }
    Writer.FinishedAt(Kept.Path);
    return Kept;
}

void WriteFinishingHeard() noexcept {
    for (const TSlot& Slot : Slots)
        if (Slot.Taken.load()) Slot.File.WriteHeard();
}

void CutFinishing() noexcept {
    const auto Self = static_cast<pid_t>(::gettid());
    pid_t None = 0;
    if (!Cutter.compare_exchange_strong(None, Self)) {
        while (None != Self && !CutDone.load()) {
            const timespec Pause{0, kLookAgainNs};
            ::nanosleep(&Pause, nullptr);
        }
        return;
    }
    for (TSlot& Slot : Slots)
        if (Slot.Taken.load()) Slot.File.Cut();
    CutDone = true;
}
