#include "platform/core/FinishingFile.h"

#include "platform/core/EndingSignals.h"
#include "platform/core/Files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The steps of a finishing; the handler tells the note of the step it finds.
enum TStage : unsigned { kIdle, kClosing, kCompleting, kComplete, kNaming, kNamed, kStages };
// Set in a step's word by the handler that ends the program: no step is taken after.
constexpr unsigned kCut = 1u << 8;
constexpr unsigned kStageBits = kCut - 1;
constexpr long kLookAgainNs = 1000000;
constexpr std::string_view kUnnamed =
    " had not taken its name when the program ended: the complete result is in ";
// The word "complete" says which record the program took for the file; this one says none.
constexpr unsigned char kNoRecord = 0xFF;
// The descriptors the finisher has beside its standard ones (its error stream a pipe to the program): the
// socket to the program, the records' memory (the null device where there is none) and, once handed, the
// file. No other descriptor of the program's stays open in it.
constexpr int kFinisherSocket = 3;
constexpr int kFinisherRecords = 4;
constexpr int kFinisherFile = 5;
// What the finisher says once the file has its complete name (or was refused it), before its report.
constexpr unsigned char kProven = 'p';
// How long the program gives its processor to the finisher right after its word, until the finisher
// says the complete name is taken: the finisher, woken on the program's processor, runs at once, also
// on a busy machine. Bounded: a file system that stopped answering holds the finisher, not the program.
constexpr int kProofWaitMs = 5;
// Above every descriptor the finisher is handed, where they are put on their way.
constexpr int kHandedAbove = 10;
// The finisher takes the file to the disk each time it has grown by this much, looking this often.
constexpr off_t kSyncBehindBytes = off_t{4} << 20;
constexpr auto kSyncBehindLook = std::chrono::milliseconds(20);
constexpr const char* kFinisherName = "vantlor-finish";

} // namespace

// What the program and its finishers share: plain data in memory mapped shared.
struct TFinishingFile::TShared {
    std::atomic<unsigned> Stage{kIdle};
    std::atomic<int> Word{-1}; // the program's socket while the word is not said (the program's alone)
    TSignalNote Heard;
    TSignalNote HeardClosing; // while the encoder closes the file
    TSignalNote Notes[kStages];
};
static_assert(std::atomic<unsigned>::is_always_lock_free, "a handler and another process use it");

namespace {

struct TSlot {
    std::atomic<bool> Taken{false};
    TFinishingFile File;
};
// More than the files finished at once: a tool's one, the window's one, a hold of a test's own.
TSlot Slots[8];
static_assert(std::size(Slots) < kNoRecord);
constexpr std::size_t kSharedBytes = sizeof(TFinishingFile::TShared) * std::size(Slots);
// The process that mapped the memory the slots' notes lie in: a process forked since (not to finish a
// file) maps its own, as what it finishes is no business of the process it was forked from.
std::atomic<pid_t> MappedBy{0};
// The memory file the notes lie in, which each finisher is handed (-1: none; the memory is then this
// process's alone, and a finisher finishes without a record).
int SharedFile = -1;

// The first handler that ends the program tells the notes; a later signal's handler, on another
// thread, waits until it has.
std::atomic<pid_t> Cutter{0};
std::atomic<bool> CutDone{false};

// Set in a finisher: a step refused there ends it.
bool InFinishingProcess = false;

void ShareSlots(void* Memory) {
    auto* Each = static_cast<TFinishingFile::TShared*>(Memory);
    unsigned char Index = 0;
    for (TSlot& Slot : Slots) {
        Slot.Taken = false;
        Slot.File.Share(Each++, Index++);
    }
}

// The slots' memory, made once a process and never let go: in a memory file where the system makes one.
bool MapSlots() noexcept {
    if (MappedBy.load() == ::getpid()) return true;
    SharedFile = ::memfd_create("vantlor-finishing", MFD_CLOEXEC);
    if (SharedFile >= 0 && ::ftruncate(SharedFile, kSharedBytes) != 0) {
        ::close(SharedFile);
        SharedFile = -1;
    }
    void* Memory = ::mmap(nullptr, kSharedBytes, PROT_READ | PROT_WRITE,
                          SharedFile >= 0 ? MAP_SHARED : MAP_SHARED | MAP_ANONYMOUS, SharedFile, 0);
    if (Memory == MAP_FAILED) return false;
    for (std::size_t I = 0; I < std::size(Slots); ++I)
        new (static_cast<TFinishingFile::TShared*>(Memory) + I) TFinishingFile::TShared;
    ShareSlots(Memory);
    MappedBy = ::getpid();
    return true;
}

TFinishingFile* TakeSlot() noexcept {
    if (!MapSlots()) return nullptr;
    for (TSlot& Slot : Slots) {
        bool Free = false;
        if (Slot.Taken.compare_exchange_strong(Free, true)) return &Slot.File;
    }
    return nullptr;
}

// Sets Note to "PROGRAM: " and the parts, as a line.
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

// What the finisher reports of where the file ended.
struct TReport {
    int Place = 0;
    int Error = 0;
    int Marked = 0;
    char Path[PATH_MAX] = {};
};

// Sends every byte of Bytes over Socket; a peer that is gone is no signal. Safe in a signal handler.
bool SendAll(int Socket, const void* Bytes, std::size_t Size) noexcept {
    const char* At = static_cast<const char*>(Bytes);
    while (Size > 0) {
        const ssize_t N = ::send(Socket, At, Size, MSG_NOSIGNAL);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) return false;
        At += N;
        Size -= std::size_t(N);
    }
    return true;
}

// Receives Size bytes from Socket: how many came before it closed.
std::size_t ReceiveAll(int Socket, void* Bytes, std::size_t Size) noexcept {
    char* At = static_cast<char*>(Bytes);
    std::size_t Got = 0;
    while (Got < Size) {
        const ssize_t N = ::recv(Socket, At + Got, Size - Got, 0);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Got += std::size_t(N);
    }
    return Got;
}

std::mutex FinishersLock;
// Finishers whose end no thread awaits (none could be made).
std::vector<pid_t> Unawaited;

// Passes what Errors (a finisher's standard error) holds on to this process's; false once it is closed
// (the finisher ended).
bool RelayErrors(int Errors) noexcept {
    char Bytes[4096];
    const ssize_t N = ::read(Errors, Bytes, sizeof Bytes);
    if (N < 0 && errno == EINTR) return true;
    if (N <= 0) return false;
    (void)WriteToStandardError(std::string_view(Bytes, std::size_t(N)));
    return true;
}

// How a finisher ended, by its wait status: "ended by SIGKILL", "ended with status 3", or "ended" (by
// itself, without a word more).
std::string EndOf(int Status) {
    if (WIFSIGNALED(Status)) {
        const char* Name = ::sigabbrev_np(WTERMSIG(Status));
        return Name ? std::string("ended by SIG") + Name
                    : "ended by signal " + std::to_string(WTERMSIG(Status));
    }
    if (WIFEXITED(Status) && WEXITSTATUS(Status) != 0)
        return "ended with status " + std::to_string(WEXITSTATUS(Status));
    return "ended";
}

// Waits for the end of a finisher whose socket closed (it ended, or is ending), passing on what it says
// meanwhile: its wait status (0 where another took it).
int AwaitEnd(const TWholeFileWriter::TFinisher& Finisher) noexcept {
    if (Finisher.Errors >= 0)
        while (RelayErrors(Finisher.Errors)) {
        }
    int Status = 0;
    while (::waitpid(Finisher.Pid, &Status, 0) < 0)
        if (errno != EINTR) return 0;
    return Status;
}

// A path as it is, where it is whole, else joined to the working folder (as it stands where the finisher
// is handed it: none of the program's threads changes it).
std::string Whole(const std::string& Path) {
    if (Path.empty() || Path.front() == '/') return Path;
    char Folder[PATH_MAX];
    return ::getcwd(Folder, sizeof Folder) ? std::string(Folder) + "/" + Path : Path;
}

// The file a finisher is handed, and what it is for.
struct THandedFile {
    int Fd = -1;
    std::string Temporary, Target, Final;
    std::size_t KeepFrom = std::string::npos;
    bool SyncBehind = false;
};

// The message the file is handed in: the size of what it is for, with room for one descriptor.
struct TFileMessage {
    TFileMessage() {
        Message.msg_iov = &Part;
        Message.msg_iovlen = 1;
        Message.msg_control = Control;
        Message.msg_controllen = sizeof Control;
    }
    TFileMessage(const TFileMessage&) = delete;
    TFileMessage& operator=(const TFileMessage&) = delete;
    std::uint32_t Size = 0;
    iovec Part{&Size, sizeof Size};
    alignas(cmsghdr) char Control[CMSG_SPACE(sizeof(int))] = {};
    msghdr Message{};
};

// In the finisher: the file the program hands over Socket; false where the program made none, or ended.
bool ReceiveTheFile(int Socket, THandedFile& Handed) {
    TFileMessage File;
    msghdr& Message = File.Message;
    std::uint32_t& Size = File.Size;
    ssize_t Got;
    while ((Got = ::recvmsg(Socket, &Message, 0)) < 0 && errno == EINTR) {
    }
    if (Got <= 0) return false;
    for (cmsghdr* Header = CMSG_FIRSTHDR(&Message); Header; Header = CMSG_NXTHDR(&Message, Header))
        if (Header->cmsg_level == SOL_SOCKET && Header->cmsg_type == SCM_RIGHTS)
            std::memcpy(&Handed.Fd, CMSG_DATA(Header), sizeof(int));
    if (Handed.Fd < 0 || (std::size_t(Got) < sizeof Size &&
                          ReceiveAll(Socket, reinterpret_cast<char*>(&Size) + Got,
                                     sizeof Size - std::size_t(Got)) != sizeof Size - std::size_t(Got)))
        return false;
    std::string Payload(Size, '\0');
    if (ReceiveAll(Socket, Payload.data(), Size) != Size) return false;
    std::vector<std::string> Parts;
    for (std::size_t At = 0; At < Payload.size();) {
        const std::size_t End = Payload.find('\0', At);
        if (End == std::string::npos) return false;
        Parts.push_back(Payload.substr(At, End - At));
        At = End + 1;
    }
    constexpr std::size_t kParts = 5;
    if (Parts.size() != kParts) return false;
    Handed.Temporary = Parts[0];
    Handed.Target = Parts[1];
    Handed.Final = Parts[2];
    if (Parts[3] != "-") std::from_chars(Parts[3].data(), Parts[3].data() + Parts[3].size(), Handed.KeepFrom);
    Handed.SyncBehind = Parts[4] == "1";
    return true;
}

std::string FolderOfProgram() {
    char Self[PATH_MAX] = {};
    const ssize_t N = ::readlink("/proc/self/exe", Self, sizeof Self - 1);
    if (N <= 0) return "";
    const std::string Path(Self, std::size_t(N));
    return Path.substr(0, Path.rfind('/'));
}

// A descriptor of the same file above the ones the finisher is handed (closed on exec), so that putting
// them in their places overwrites none of them; -1 where Fd is -1 or none can be made.
int Lifted(int Fd) {
    return Fd < 0 ? -1 : ::fcntl(Fd, F_DUPFD_CLOEXEC, kHandedAbove);
}

} // namespace

void TFinishingFile::Begin(const std::string& Final, const std::string& Temporary, int Fd, bool Done,
                           int Word, bool Closing) noexcept {
    if (!FShared) return;
    try {
        FFinal = Final;
        FAt = Temporary;
        const std::string Complete = Done ? Temporary : CompleteFileName(Temporary);
        Say(FShared->HeardClosing, {"finishing ", Final, ": its last bytes are being written"});
        Say(FShared->Notes[kClosing],
            {Final, " was not finished when the program ended: its last bytes were being written"});
        Say(FShared->Heard,
            {"finishing ", Final, ": it is complete, and takes its name once it is on the disk"});
        Say(FShared->Notes[kCompleting],
            {Final, kUnnamed, Complete, ", or in ", Temporary, " where that name was refused"});
        Say(FShared->Notes[kComplete], {Final, kUnnamed, Complete});
    } catch (const std::exception&) {
        // Out of memory: the notes stay as they were made for the file before, or empty.
    }
    FFd = Fd;
    FDone = Done;
    // Not complete while its encoder closes it: no word is said for it until then.
    FWord = Closing ? Word : -1;
    FShared->Word = Done || Closing ? -1 : Word;
    Enter(Done ? kComplete : Closing ? kClosing : kCompleting);
}

void TFinishingFile::Completing() noexcept {
    if (!FShared) return;
    FShared->Word = FWord;
    FWord = -1;
    Enter(kCompleting);
}

void TFinishingFile::BeginNotes(std::string_view Heard, std::string_view Cut) noexcept {
    if (!FShared) return;
    FShared->Heard.Set(Heard);
    FShared->Notes[kComplete].Set(Cut);
    FShared->Word = -1;
    FFd = -1;
    FDone = true;
    Enter(kComplete);
}

void TFinishingFile::Attach(const std::string& Final, const std::string& Temporary, int Fd) noexcept {
    if (!FShared) return;
    try {
        FFinal = Final;
        FAt = Temporary;
    } catch (const std::exception&) {
        // Out of memory: the notes name what they can.
    }
    FFd = Fd;
    FDone = false;
}

void TFinishingFile::NoFinisher(int Fd) noexcept {
    FFd = Fd;
    FWord = -1;
    if (FShared) FShared->Word = -1;
}

bool TFinishingFile::TellComplete() noexcept {
    if (!FShared) return false;
    const int Socket = FShared->Word.exchange(-1);
    // Said already by the handler of a signal that ended the program, which is ending now.
    if (Socket < 0) return true;
    return SendAll(Socket, &FIndex, 1);
}

void TFinishingFile::Completed(const std::string& Path, bool Done) noexcept {
    if (!FShared) return;
    FAt = Path;
    if (!Done) Say(FShared->Notes[kComplete], {FFinal, kUnnamed, Path});
    FDone = Done;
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
    // complete name is complete all the same: it no longer carries the mark of a file being written,
    // which keeps it from every sweep where its medium let the mark go.
    if (FFd >= 0 && !FDone) {
        struct stat Info;
        if (::fstat(FFd, &Info) == 0) (void)::fchmod(FFd, Info.st_mode & 07777 & ~S_ISVTX);
    }
    if (InFinishingProcess) ::_exit(0);
    for (;;)
        ::pause(); // the handler is ending the program
}

void TFinishingFile::WriteHeard() const noexcept {
    if (!FShared) return;
    const unsigned Stage = FShared->Stage.load() & kStageBits;
    if (Stage != kIdle) (Stage == kClosing ? FShared->HeardClosing : FShared->Heard).Write();
}

void TFinishingFile::Cut() noexcept {
    if (!FShared) return;
    const unsigned Stage = FShared->Stage.fetch_or(kCut) & kStageBits;
    // The file is complete: its finisher hears so before the program ends, and takes the complete
    // name, the step the note tells.
    if (const int Socket = FShared->Word.exchange(-1); Socket >= 0) (void)SendAll(Socket, &FIndex, 1);
    if (Stage != kIdle && Stage < kStages) FShared->Notes[Stage].Write();
}

TFinishing::TFinishing(const std::string& Final, TWholeFileWriter& Writer, bool Closing) noexcept
    : FFile(TakeSlot()) {
    if (!FFile) return;
    FFile->Begin(Final, Writer.Path(), Writer.Handle(), Writer.IsComplete(), Writer.Finisher().Socket,
                 Closing);
    FWriter = &Writer;
    Writer.FinishWith(FFile);
}

void TFinishing::Completing() noexcept {
    if (FFile) FFile->Completing();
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

const std::string& FinisherProgram() {
    static const std::string Found = [] {
        const std::string Folder = FolderOfProgram();
        if (Folder.empty()) return std::string();
        const std::size_t Up = Folder.rfind('/');
        for (const std::string& Path :
             {Folder + "/" + kFinisherName,
              (Up == std::string::npos ? std::string(".") : Folder.substr(0, Up)) + "/bin/" + kFinisherName})
            if (::access(Path.c_str(), X_OK) == 0) return Path;
        return std::string();
    }();
    return Found;
}

void ReapFinishers() noexcept {
    const std::lock_guard Guard(FinishersLock);
    std::erase_if(Unawaited, [](pid_t Pid) {
        const pid_t Ended = ::waitpid(Pid, nullptr, WNOHANG);
        return Ended == Pid || (Ended < 0 && errno == ECHILD);
    });
}

TWholeFileWriter::TFinisher StartFinisher() {
    ReapFinishers();
    const std::string& Program = FinisherProgram();
    if (Program.empty() || !MapSlots()) return {};
    int Pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pair) != 0) return {};
    int Errors[2];
    if (::pipe2(Errors, O_CLOEXEC) != 0) {
        ::close(Pair[0]);
        ::close(Pair[1]);
        return {};
    }
    const int Handed[] = {Lifted(Pair[1]), Lifted(SharedFile), Lifted(Errors[1])};
    ::close(Pair[1]);
    ::close(Errors[1]);
    // The notes it makes are the program's: they name it.
    char* const Argv[] = {const_cast<char*>(kFinisherName), program_invocation_short_name, nullptr};
    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attributes;
    posix_spawn_file_actions_init(&Actions);
    posix_spawnattr_init(&Attributes);
    // Nothing of the program's stays open in it (its standard streams, a pipe a caller waits on, a disc's
    // files, a file an encoder writes): the null device, its own error pipe, its socket and the records'
    // memory, and nothing else. Nor does it stay in the program's working folder, whose medium it would
    // keep from being taken out: it is handed whole paths (where the working folder has one).
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&Actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&Actions, Handed[2], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&Actions, Handed[0], kFinisherSocket);
    if (Handed[1] >= 0)
        posix_spawn_file_actions_adddup2(&Actions, Handed[1], kFinisherRecords);
    else
        posix_spawn_file_actions_addopen(&Actions, kFinisherRecords, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&Actions, kFinisherRecords + 1);
    char Folder[PATH_MAX];
    if (::getcwd(Folder, sizeof Folder)) posix_spawn_file_actions_addchdir_np(&Actions, "/");
    // In a session of its own, every signal as by default (it sets its own), none blocked.
    sigset_t None, Defaults;
    sigemptyset(&None);
    sigemptyset(&Defaults);
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT})
        sigaddset(&Defaults, Signal);
    posix_spawnattr_setsigmask(&Attributes, &None);
    posix_spawnattr_setsigdefault(&Attributes, &Defaults);
    posix_spawnattr_setflags(&Attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t Pid = 0;
    const bool Started = Handed[0] >= 0 && Handed[2] >= 0 &&
                         ::posix_spawn(&Pid, Program.c_str(), &Actions, &Attributes, Argv, environ) == 0;
    posix_spawn_file_actions_destroy(&Actions);
    posix_spawnattr_destroy(&Attributes);
    for (const int Each : Handed)
        if (Each >= 0) ::close(Each);
    if (!Started) {
        ::close(Pair[0]);
        ::close(Errors[0]);
        return {};
    }
    return {Pid, Pair[0], Errors[0]};
}

bool HandFinisherTheFile(const TWholeFileWriter::TFinisher& Finisher, int Fd, const std::string& Temporary,
                         const std::string& Target, const std::string& Final, std::size_t KeepFrom,
                         bool SyncBehind) {
    std::string Payload;
    for (const std::string& Part :
         {Whole(Temporary), Whole(Target), Whole(Final),
          KeepFrom == std::string::npos ? std::string("-") : std::to_string(KeepFrom),
          std::string(SyncBehind ? "1" : "0")}) {
        Payload += Part;
        Payload += '\0';
    }
    // Its size, with the file, then what it is for.
    TFileMessage File;
    File.Size = static_cast<std::uint32_t>(Payload.size());
    msghdr& Message = File.Message;
    cmsghdr* Header = CMSG_FIRSTHDR(&Message);
    Header->cmsg_level = SOL_SOCKET;
    Header->cmsg_type = SCM_RIGHTS;
    Header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(Header), &Fd, sizeof(int));
    ssize_t Sent;
    while ((Sent = ::sendmsg(Finisher.Socket, &Message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    return Sent == ssize_t(sizeof File.Size) && SendAll(Finisher.Socket, Payload.data(), Payload.size());
}

void LetFinisherEnd(const TWholeFileWriter::TFinisher& Finisher) noexcept {
    if (Finisher.Socket >= 0) ::close(Finisher.Socket);
    if (Finisher.Pid <= 0) {
        if (Finisher.Errors >= 0) ::close(Finisher.Errors);
        return;
    }
    // Its end is awaited on a thread that takes none of the ending signals (they are the program's own
    // threads' to hear), so that it is waited for at once and leaves no process behind.
    const sigset_t Ending = EndingSignalsMask();
    sigset_t Before;
    ::pthread_sigmask(SIG_BLOCK, &Ending, &Before);
    bool Awaited = false;
    try {
        std::thread([Finisher] {
            const int Status = AwaitEnd(Finisher);
            if (Finisher.Errors >= 0) ::close(Finisher.Errors);
            if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
                (void)WriteToStandardError(std::string(program_invocation_short_name) + ": " + kFinisherName +
                                           " (process " + std::to_string(Finisher.Pid) + ") " +
                                           EndOf(Status) + "\n");
        }).detach();
        Awaited = true;
    } catch (...) {
        // No thread: it is waited for at the next start of one, without waiting.
    }
    ::pthread_sigmask(SIG_SETMASK, &Before, nullptr);
    if (Awaited) return;
    if (Finisher.Errors >= 0) ::close(Finisher.Errors);
    const std::lock_guard Guard(FinishersLock);
    try {
        Unawaited.push_back(Finisher.Pid);
    } catch (...) {
        // Out of memory: left to the system's reaper once this process ends.
    }
}

bool TellFinisherComplete(int Socket, TFinishingFile* Record, bool WaitForName) noexcept {
    if (!(Record ? Record->TellComplete() : SendAll(Socket, &kNoRecord, 1))) return false;
    if (!WaitForName) return true;
    pollfd Proven{Socket, POLLIN, 0};
    while (::poll(&Proven, 1, kProofWaitMs) < 0 && errno == EINTR) {
    }
    return true;
}

namespace {

// Waits for the finisher's proof and its report of where the file ended, passing on what it says on its
// standard error meanwhile; false where it ended first.
bool WaitForReport(const TWholeFileWriter::TFinisher& Finisher, TReport& Told) {
    char Bytes[1 + sizeof(TReport)];
    std::size_t Have = 0;
    bool Errors = Finisher.Errors >= 0;
    while (Have < sizeof Bytes) {
        pollfd Ready[] = {{Finisher.Socket, POLLIN, 0}, {Errors ? Finisher.Errors : -1, POLLIN, 0}};
        if (::poll(Ready, std::size(Ready), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (Ready[1].revents) Errors = RelayErrors(Finisher.Errors);
        if (!Ready[0].revents) continue;
        const ssize_t N = ::recv(Finisher.Socket, Bytes + Have, sizeof Bytes - Have, 0);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) return false;
        Have += std::size_t(N);
    }
    std::memcpy(&Told, Bytes + 1, sizeof Told);
    Told.Path[sizeof Told.Path - 1] = '\0';
    return true;
}

// Finishes here the file its finisher left before it said where it is: from where it lies now, which the
// finisher may have named already (then only its flushes may be missing).
TKeptFile FinishInStead(TWholeFileWriter& Writer, const std::string& Final, std::size_t KeepFrom) {
    TKeptFile Kept;
    if (!Writer.Refind()) {
        Kept.Error = ENOENT;
        Writer.FinishedAt("");
        return Kept;
    }
    TTemporaryName Read;
    if (ReadTemporaryFileName(ExtractFileName(Writer.Path()), Read))
        return KeepFinishedFile(Writer, Final, KeepFrom);
    const std::string Asked = NormalizePath(Final);
    const std::string At = Writer.Path();
    Kept.Place = At == Asked || At == Writer.Target() ? TKeptFile::Named : TKeptFile::Renamed;
    Kept.Path = Kept.Place == TKeptFile::Named ? Asked : At;
    if (Kept.Place == TKeptFile::Renamed)
        Kept.Error = ExtractFileName(Asked).size() > kMaxFileNameBytes ? ENAMETOOLONG : EEXIST;
    if (FlushFileToDisk(Writer.Handle()) != 0 ||
        !SyncFolder(ExtractFilePath(At).empty() ? "." : ExtractFilePath(At))) {
        Kept.Error = errno;
        Kept.Place = TKeptFile::Unwritten;
        Kept.Path = At;
    }
    Writer.FinishedAt(At);
    return Kept;
}

} // namespace

TKeptFile KeepFinishedFileApart(TWholeFileWriter& Writer, const std::string& Final, std::size_t KeepFrom) {
    if (Writer.FinishedApart() && !Writer.IsComplete()) (void)Writer.Complete();
    if (!Writer.FinishedApart()) return KeepFinishedFile(Writer, Final, KeepFrom);
    const TWholeFileWriter::TFinisher Finisher = Writer.Finisher();
    TReport Told;
    if (WaitForReport(Finisher, Told)) {
        TKeptFile Kept;
        Kept.Place = static_cast<TKeptFile::TPlace>(Told.Place);
        Kept.Error = Told.Error;
        Kept.Marked = Told.Marked != 0;
        Kept.Path = Told.Path;
        // The finisher let go of the file before it said (where this machine answers its file system):
        // so does this process (on another, it let go of it at the start).
        Writer.LetGoOfHandle();
        Writer.EndFinisher();
        Writer.FinishedAt(Kept.Path);
        return Kept;
    }
    // It ended before it said (killed, or it failed): this process holds the proof and the file (still
    // open here), and finishes it in its stead, telling how it ended.
    const int Status = AwaitEnd(Finisher);
    Writer.EndFinisher(true);
    TKeptFile Kept = FinishInStead(Writer, Final, KeepFrom);
    Kept.FinisherEnd = EndOf(Status);
    return Kept;
}

TKeptFile FinishCompleteFile(TWholeFileWriter& Writer, const std::string& Final, std::size_t KeepFrom,
                             const TFinishRunner& Run) {
    TKeptFile Kept;
    // The record first, where the file has none yet: a signal is answered for the file from then on.
    std::optional<TFinishing> Record;
    if (!Writer.Finishing()) Record.emplace(Final, Writer);
    HoldForFinishing();
    try {
        // The proof first, at once: the finisher takes the complete name. Finished here, the file
        // takes it first thing on the finishing's thread, which a file system that stopped answering
        // may hold.
        if (Writer.FinishedApart()) (void)Writer.Complete();
        const auto Rest = [&] { Kept = KeepFinishedFileApart(Writer, Final, KeepFrom); };
        if (Run)
            Run(Rest);
        else
            FinishUnderHold(Rest);
    } catch (...) {
        ReleaseFinishing();
        throw;
    }
    ReleaseFinishing();
    return Kept;
}

namespace {

// The finisher's thread that takes the file to the disk as it grows (without the inode's lock a
// file system's flush may take, so that the complete name is never kept waiting by it).
class TFinisherSync {
public:
    explicit TFinisherSync(bool On) {
        if (!On) return;
        try {
            FThread = std::thread([this] { Run(); });
        } catch (const std::exception&) {
        }
    }
    ~TFinisherSync() { Join(); }
    // Nothing more is taken to the disk behind the writing: told at once, waited for by Join.
    void Stop() {
        {
            const std::lock_guard Guard(FLock);
            FEnding = true;
        }
        FWake.notify_all();
    }
    // Returns once nothing of this uses the file any more (the file may be closed then, and its
    // descriptor made again for another).
    void Join() {
        Stop();
        if (FThread.joinable()) FThread.join();
    }

private:
    void Run() {
        off_t Synced = 0;
        std::unique_lock Guard(FLock);
        while (!FEnding) {
            Guard.unlock();
            struct stat Info;
            if (::fstat(kFinisherFile, &Info) == 0 && Info.st_size - Synced >= kSyncBehindBytes) {
                if (::sync_file_range(kFinisherFile, Synced, Info.st_size - Synced,
                                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                          SYNC_FILE_RANGE_WAIT_AFTER) != 0)
                    return;
                Synced = Info.st_size;
                Guard.lock();
                continue;
            }
            Guard.lock();
            FWake.wait_for(Guard, kSyncBehindLook, [this] { return FEnding; });
        }
    }
    std::mutex FLock;
    std::condition_variable FWake;
    bool FEnding = false;
    std::thread FThread;
};

} // namespace

int RunFinisher(int Argc, char** Argv) {
    constexpr int kArguments = 2;
    if (Argc != kArguments) return 2;
    InFinishingProcess = true;
    program_invocation_short_name = Argv[1];
    // The program answers the signals; the finisher ends what it began.
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT})
        std::signal(Signal, SIG_IGN);
    // The file, once the program made it: without it (the program made none, or ended first) there is
    // nothing to do.
    THandedFile Handed;
    if (!ReceiveTheFile(kFinisherSocket, Handed)) ::_exit(0);
    if (Handed.Fd != kFinisherFile) {
        if (::dup2(Handed.Fd, kFinisherFile) != kFinisherFile) ::_exit(0);
        ::close(Handed.Fd);
    }
    const std::string& Temporary = Handed.Temporary;
    const std::string& Final = Handed.Final;
    TFinisherSync Sync(Handed.SyncBehind);
    TWholeFileWriter Writer(kFinisherFile, Temporary, Handed.Target);
    // Known before the finish begins, which then makes no call for it.
    const bool AnsweredHere = AnsweredOnThisMachine(kFinisherFile);
    // The word, or the program's end without it. Without it, the file is complete only where the
    // program gave it its complete name (it was ended between that and its word): it is finished all
    // the same. Otherwise it is not known complete, and this process lets go of it (and of its lock);
    // the next sweep there takes it.
    unsigned char Word = kNoRecord;
    if (ReceiveAll(kFinisherSocket, &Word, 1) != 1) {
        if (!Writer.IsFileAt(CompleteFileName(Temporary))) ::_exit(0);
        Word = kNoRecord;
    }
    Sync.Stop();
    TFinishingFile* Record = nullptr;
    struct stat Shared;
    if (Word < std::size(Slots) && ::fstat(kFinisherRecords, &Shared) == 0 && S_ISREG(Shared.st_mode) &&
        std::size_t(Shared.st_size) >= kSharedBytes) {
        void* Memory = ::mmap(nullptr, kSharedBytes, PROT_READ | PROT_WRITE, MAP_SHARED, kFinisherRecords, 0);
        if (Memory != MAP_FAILED) {
            ShareSlots(Memory);
            Record = &Slots[Word].File;
            Record->Attach(Final, Temporary, kFinisherFile);
        }
    }
    Writer.FinishWith(Record);
    // The complete name first (taken by the program already, where it could), said at once; every slow
    // thing after.
    (void)Writer.Complete();
    (void)SendAll(kFinisherSocket, &kProven, 1);
    // Before anything may close the file: what takes it to the disk behind the writing has ended.
    Sync.Join();
    const TKeptFile Kept = KeepFinishedFile(Writer, Final, Handed.KeepFrom);
    TReport Told;
    Told.Place = Kept.Place;
    Told.Error = Kept.Error;
    Told.Marked = Kept.Marked;
    std::strncpy(Told.Path, Kept.Path.c_str(), sizeof Told.Path - 1);
    // Where the machine answers the file system itself the file is let go of before the program hears:
    // a program that ends on the report leaves nothing of it open there (a stick is unmounted at once).
    // On a served one the last close may wait for the server: nobody waits for it.
    if (AnsweredHere) Writer.LetGoOfHandle();
    (void)SendAll(kFinisherSocket, &Told, sizeof Told);
    ::_exit(0);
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
