#pragma once
// A folder served by a daemon of the test's own: a read-only FUSE file system that shows the files of a
// folder at a mount point, as a file system served by a daemon (a folder shown through bindfs, a network
// share) shows them to the program. The test answers each read of a file (a drive failing its sectors),
// learns which thread asked, and kills the daemon: the mount stays, what was asked of it fails with
// ECONNABORTED and every look at it after with ENOTCONN, as once such a daemon was killed. Every read and
// every look reaches the daemon (nothing is cached), so none is answered behind the test's back.
//
// The daemon is a process of its own, as such daemons are: a process that served its own mount could
// never end while one of its threads waited for an answer of it (its last descriptor of the mount's
// connection goes only once every thread has ended). It dies with the thread that made it. It asks the
// test's process how each read answers, over a socket; the test answers one read at a time, as a drive
// makes them, while the daemon goes on answering looks at the folder. Only in a process whose mounts are
// its own (MakeMountsPrivate).
#include "tests/support/FuseReplies.h"

#include <linux/fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class TServedFolder {
public:
    struct TRead {
        std::string Path; // the file's, in the served folder ("VIDEO_TS/VTS_01_1.VOB")
        std::int64_t Offset = 0;
        std::size_t Size = 0;
        pid_t Thread = 0; // the thread that asked (its id, as gettid tells it)
    };
    // How a read answers: 0 reads it, else the system's error it fails with. Called on a thread of the
    // test's process, one read at a time; it may take as long as a drive's retries, and may kill the
    // daemon (the read then fails as the daemon's death makes it fail).
    using TReadAnswer = std::function<int(const TRead&)>;

    // Serves the files of Folder at Mount (an empty folder); Why() tells why it cannot.
    TServedFolder(std::string Folder, const std::string& Mount) : FFolder(std::move(Folder)), FMount(Mount) {
        FDevice = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (FDevice < 0) {
            FWhy = std::string("no file systems served by a daemon: ") + std::strerror(errno);
            return;
        }
        const std::string Options = "fd=" + std::to_string(FDevice) +
                                    ",rootmode=40000,user_id=" + std::to_string(::geteuid()) +
                                    ",group_id=" + std::to_string(::getegid()) + ",allow_other";
        int Questions[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Questions) != 0) {
            FWhy = std::string("no socket: ") + std::strerror(errno);
            ::close(FDevice);
            return;
        }
        // Named by the folder it serves, as bindfs names its mounts.
        if (::mount(FFolder.c_str(), Mount.c_str(), "fuse.served", MS_NOSUID | MS_NODEV | MS_RDONLY,
                    Options.c_str()) != 0) {
            FWhy = std::string("cannot mount a file system served by a daemon: ") + std::strerror(errno);
            for (const int Open : {FDevice, Questions[0], Questions[1]})
                ::close(Open);
            return;
        }
        const pid_t Parent = ::getpid();
        FDaemon = ::fork();
        if (FDaemon == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != Parent) ::_exit(0);
            std::signal(SIGPIPE, SIG_IGN);
            KeepOnly(FDevice, Questions[1]);
            FNodes[FUSE_ROOT_ID] = "";
            Serve();
            ::_exit(0);
        }
        ::close(FDevice);
        ::close(Questions[1]);
        FAsk = Questions[0];
        if (FDaemon < 0) {
            FWhy = std::string("no daemon: ") + std::strerror(errno);
            ::umount2(Mount.c_str(), MNT_DETACH);
            return;
        }
        FAnswering = std::thread([this] { AnswerQuestions(); });
    }

    // The daemon is killed, and the mount let go wherever it is still used.
    ~TServedFolder() {
        Kill();
        if (FAnswering.joinable()) FAnswering.join();
        if (FAsk >= 0) ::close(FAsk);
        if (FDaemon > 0) ::umount2(FMount.c_str(), MNT_DETACH);
    }
    TServedFolder(const TServedFolder&) = delete;
    TServedFolder& operator=(const TServedFolder&) = delete;

    // "" while the folder is served.
    const std::string& Why() const { return FWhy; }

    void AnswerReads(TReadAnswer Answer) {
        std::lock_guard Lock(FLock);
        FAnswer = std::move(Answer);
    }

    // The daemon is killed, and gone when this returns. From any thread, a read's answer too.
    void Kill() {
        std::lock_guard Lock(FKillLock);
        if (FDaemon <= 0 || FKilled) return;
        FKilled = true;
        ::kill(FDaemon, SIGKILL);
        ::waitpid(FDaemon, nullptr, 0);
    }

private:
    static constexpr std::size_t kRequestBytes = 1 << 20;
    static constexpr int kFirstFree = 3; // after the standard input, output and error

    // The daemon keeps of the test's descriptors only its device and its end of the socket, as
    // FDevice and FAsk: no file of the test's (one on this mount, say) stays open in it.
    void KeepOnly(int Device, int Ask) {
        const int High = 1000;
        Device = ::fcntl(Device, F_DUPFD_CLOEXEC, High);
        Ask = ::fcntl(Ask, F_DUPFD_CLOEXEC, High + 1);
        FDevice = ::dup2(Device, kFirstFree);
        FAsk = ::dup2(Ask, kFirstFree + 1);
        if (Device < 0 || Ask < 0 || FDevice < 0 || FAsk < 0) ::_exit(0);
        ::close_range(kFirstFree + 2, ~0U, 0);
    }

    static constexpr std::uint32_t kMaxWrite = 128 * 1024;

    // A read asked of the test: its request, and the test's answer.
    struct TQuestion {
        std::uint64_t Unique = 0; // the request's
        std::int64_t Offset = 0;
        std::int64_t Size = 0;
        std::int64_t Thread = 0;
        std::int64_t File = 0; // the daemon's descriptor of the file
        std::uint32_t PathSize = 0;
    };
    struct TAnswer {
        std::uint64_t Unique = 0;
        std::int32_t Error = 0;
    };

    // The test's side: each read asked gets its answer, one after another.
    void AnswerQuestions() {
        for (;;) {
            TQuestion Q;
            if (!Receive(FAsk, &Q, sizeof Q)) return;
            TRead Asked;
            Asked.Path.resize(Q.PathSize);
            if (!Receive(FAsk, Asked.Path.data(), Q.PathSize)) return;
            Asked.Offset = Q.Offset;
            Asked.Size = std::size_t(Q.Size);
            Asked.Thread = pid_t(Q.Thread);
            TReadAnswer Answer;
            {
                std::lock_guard Lock(FLock);
                Answer = FAnswer;
            }
            const TAnswer A{Q.Unique, Answer ? Answer(Asked) : 0};
            // A daemon killed by the answer has gone from its end: nothing is sent, no signal raised.
            if (::send(FAsk, &A, sizeof A, MSG_NOSIGNAL) != sizeof A) return;
        }
    }

    static bool Receive(int From, void* Into, std::size_t Size) {
        for (std::size_t Got = 0; Got < Size;) {
            const ssize_t Part = ::read(From, static_cast<char*>(Into) + Got, Size - Got);
            if (Part <= 0) return false;
            Got += std::size_t(Part);
        }
        return true;
    }

    // The daemon's side, in its own process from here on. A read waits for the test's answer while the
    // folder is looked at, as a drive's mount answers from what the system knows of it.
    void Serve() {
        std::vector<char> Request(kRequestBytes + FUSE_MIN_READ_BUFFER);
        for (;;) {
            pollfd Waits[] = {{FDevice, POLLIN, 0}, {FAsk, POLLIN, 0}};
            if (::poll(Waits, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (Waits[1].revents & (POLLIN | POLLHUP)) {
                TAnswer A;
                if (!Receive(FAsk, &A, sizeof A)) return; // the test has gone
                Answered(A);
            }
            if (!(Waits[0].revents & POLLIN)) {
                if (Waits[0].revents & (POLLERR | POLLHUP)) return;
                continue;
            }
            const ssize_t Got = ::read(FDevice, Request.data(), Request.size());
            if (Got < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == ENOENT) continue;
                return; // ENODEV: unmounted
            }
            if (std::size_t(Got) >= sizeof(fuse_in_header)) Handle(Request.data(), std::size_t(Got));
        }
    }

    void Ask(std::uint64_t Unique, const fuse_read_in& Read, pid_t Thread) {
        const std::string& Path = FFiles[int(Read.fh)];
        const TQuestion Q{Unique, std::int64_t(Read.offset), std::int64_t(Read.size),
                          Thread, std::int64_t(Read.fh),     std::uint32_t(Path.size())};
        iovec Parts[] = {{const_cast<TQuestion*>(&Q), sizeof Q},
                         {const_cast<char*>(Path.data()), Path.size()}};
        if (::writev(FAsk, Parts, 2) < 0) ::_exit(0);
        FAsked[Unique] = Q;
    }

    void Answered(const TAnswer& A) {
        const auto It = FAsked.find(A.Unique);
        if (It == FAsked.end()) return;
        const TQuestion Q = It->second;
        FAsked.erase(It);
        if (A.Error != 0) return Reply(Q.Unique, A.Error);
        std::vector<char> Data(std::size_t(Q.Size));
        const ssize_t Got = ::pread(int(Q.File), Data.data(), Data.size(), off_t(Q.Offset));
        if (Got < 0) return Reply(Q.Unique, errno);
        Reply(Q.Unique, 0, Data.data(), std::size_t(Got));
    }

    void Reply(std::uint64_t Unique, int Error, const void* Data = nullptr, std::size_t Size = 0) {
        fuse_replies::Reply(FDevice, Unique, Error, Data, Size);
    }

    std::string Backing(const std::string& Path) const {
        return Path.empty() ? FFolder : FFolder + "/" + Path;
    }

    std::uint64_t NodeOf(const std::string& Path) {
        for (const auto& [Id, Known] : FNodes)
            if (Known == Path) return Id;
        const std::uint64_t Id = FNodes.rbegin()->first + 1;
        FNodes[Id] = Path;
        return Id;
    }

    std::string PathOf(std::uint64_t Node) const {
        const auto It = FNodes.find(Node);
        return It == FNodes.end() ? std::string() : It->second;
    }

    void Handle(const char* Request, std::size_t Size) {
        const auto& In = *reinterpret_cast<const fuse_in_header*>(Request);
        const char* Arg = Request + sizeof(fuse_in_header);
        const std::size_t ArgSize = std::min<std::size_t>(Size, In.len) - sizeof(fuse_in_header);
        switch (In.opcode) {
        case FUSE_INIT: {
            const fuse_init_out Out =
                fuse_replies::InitOut(*reinterpret_cast<const fuse_init_in*>(Arg), kMaxWrite);
            return Reply(In.unique, 0, &Out, sizeof Out);
        }
        case FUSE_LOOKUP: {
            const std::string Parent = PathOf(In.nodeid);
            const std::string Name(Arg, strnlen(Arg, ArgSize));
            const std::string Path = Parent.empty() ? Name : Parent + "/" + Name;
            struct stat St {};
            if (::lstat(Backing(Path).c_str(), &St) != 0) return Reply(In.unique, errno);
            fuse_entry_out Out{};
            Out.nodeid = NodeOf(Path);
            Out.attr = fuse_replies::AttrOf(St, Out.nodeid);
            return Reply(In.unique, 0, &Out, sizeof Out);
        }
        case FUSE_GETATTR: {
            struct stat St {};
            if (::lstat(Backing(PathOf(In.nodeid)).c_str(), &St) != 0) return Reply(In.unique, errno);
            fuse_attr_out Out{};
            Out.attr = fuse_replies::AttrOf(St, In.nodeid);
            return Reply(In.unique, 0, &Out, sizeof Out);
        }
        case FUSE_OPEN: {
            const auto& Open = *reinterpret_cast<const fuse_open_in*>(Arg);
            if ((Open.flags & O_ACCMODE) != O_RDONLY) return Reply(In.unique, EROFS);
            const std::string Path = PathOf(In.nodeid);
            const int File = ::open(Backing(Path).c_str(), O_RDONLY | O_CLOEXEC);
            if (File < 0) return Reply(In.unique, errno);
            FFiles[File] = Path;
            fuse_open_out Out{};
            Out.fh = std::uint64_t(File);
            Out.open_flags = FOPEN_DIRECT_IO;
            return Reply(In.unique, 0, &Out, sizeof Out);
        }
        case FUSE_READ:
            return Ask(In.unique, *reinterpret_cast<const fuse_read_in*>(Arg), pid_t(In.pid));
        case FUSE_RELEASE: {
            const auto& Release = *reinterpret_cast<const fuse_release_in*>(Arg);
            FFiles.erase(int(Release.fh));
            ::close(int(Release.fh));
            return Reply(In.unique, 0);
        }
        case FUSE_OPENDIR: {
            fuse_open_out Out{};
            return Reply(In.unique, 0, &Out, sizeof Out);
        }
        case FUSE_READDIR:
            return ReadFolder(In, *reinterpret_cast<const fuse_read_in*>(Arg));
        case FUSE_STATFS:
            return fuse_replies::StatFs(FDevice, In.unique, FFolder);
        case FUSE_RELEASEDIR:
        case FUSE_ACCESS:
        case FUSE_FLUSH:
        case FUSE_DESTROY:
            return Reply(In.unique, 0);
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            return; // answered by nothing
        default:
            return Reply(In.unique, ENOSYS);
        }
    }

    void ReadFolder(const fuse_in_header& In, const fuse_read_in& Read) {
        const std::string Path = PathOf(In.nodeid);
        fuse_replies::ReadFolder(
            FDevice, In.unique, Backing(Path), Read, [&](const std::string& Name, const struct stat&) {
                return Name == "." || Name == ".." ? std::uint64_t(FUSE_ROOT_ID)
                                                   : NodeOf(Path.empty() ? Name : Path + "/" + Name);
            });
    }

    std::string FFolder;
    std::string FMount;
    std::string FWhy;
    pid_t FDaemon = -1;
    int FDevice = -1; // the daemon's
    int FAsk = -1;    // the socket of the reads' questions, each side its end
    std::mutex FLock;
    std::mutex FKillLock;
    bool FKilled = false;
    TReadAnswer FAnswer;
    std::thread FAnswering;
    // The daemon's: node id: path in the folder; open file (its handle): path in the folder.
    std::map<std::uint64_t, std::string> FNodes;
    std::map<int, std::string> FFiles;
    std::map<std::uint64_t, TQuestion> FAsked; // reads waiting for the test's answer, by request
};

// The files this process holds open in Folder or below, named. Only their names are looked at: a file of
// a mount whose daemon is gone cannot be looked up.
inline std::vector<std::string> FilesOpenIn(const std::string& Folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> Open;
    std::error_code Error;
    for (const auto& Entry : fs::directory_iterator("/proc/self/fd", Error)) {
        const std::string File = fs::read_symlink(Entry.path(), Error).string();
        if (File == Folder || File.rfind(Folder + "/", 0) == 0) Open.push_back(File);
    }
    return Open;
}

} // namespace testing_support
