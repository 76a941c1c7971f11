/*
 * The constructor mounts a FUSE file system and forks; the child loops in Serve, reading one
 * request at a time from the device, and Handle turns it into a system call on the backing folder
 * and replies. When a watch is given, Watched first describes the call over a socket pair and
 * waits, while a thread in the test's process runs AnswerQuestions and sends back one byte. Apart
 * from that socket the two sides share no state: the map from nodes to paths is filled only in the
 * child. The order is mount, fork, then thread on the way up, and kill, join, then unmount on the
 * way down.
 */
#pragma once
// A folder served writable by a daemon of the test's own: a FUSE file system that passes every call
// at a mount point on to a backing folder, as a network share or a folder shown through a FUSE daemon
// serves the program's output. Nothing is cached: every call the program makes reaches the daemon.
// The test may watch each call as the daemon takes it (but reads and writes of data) and have the
// daemon stop (SIGSTOP) before it answers that call, as a daemon or a share that stopped answering; the call
// then waits in the system until the test lets the daemon go on (Continue). Only in a process whose mounts
// are its own (MakeMountsPrivate). The daemon is a process of its own (ServedFolder.h says why), the mounting
// process's child, killed with the mount's object.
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
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// After the fork each process holds its own copy of this object, so a member changed on one side
// stays unchanged on the other. The test's side uses FDaemon, FStopped and FAnswering; the
// daemon's side uses FDevice and FNodes.
class TWritableMount {
public:
    // A call as the daemon took it: its kind (FUSE_RENAME, FUSE_FSYNC...), the process that made it
    // and what it is about (the names, relative to the backing folder).
    struct TCall {
        std::uint32_t Opcode = 0;
        pid_t Pid = 0;
        // Empty for the backing folder itself; a rename reads "out/a.tmp -> out/a.iso".
        std::string What;
    };
    // The values are the very bytes sent over the socket as the answer.
    enum class TAnswer : char { Go = 'g', Stop = 's' };
    // Called on a thread of the test's process for every call, one at a time; null: no call is watched.
    using TWatch = std::function<TAnswer(const TCall&)>;

    // Does not throw when serving is impossible: it leaves the reason in Why() and no daemon
    // running, so a test has to look at Why() before it uses the mount.
    TWritableMount(std::string Folder, std::string Mount, TWatch Watch = {})
        : FFolder(std::move(Folder)), FMount(std::move(Mount)), FWatch(std::move(Watch)) {
        const int Device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (Device < 0) {
            FWhy = std::string("no file systems served by a daemon: ") + std::strerror(errno);
            return;
        }
        // The kernel takes the descriptor by number from this text. rootmode is octal for a
        // directory; allow_other admits users besides the mounting one, and default_permissions
        // has the kernel check the mode bits, so the daemon makes no access checks of its own.
        const std::string Options = "fd=" + std::to_string(Device) +
                                    ",rootmode=40000,user_id=0,group_id=0,allow_other,default_permissions";
        int Questions[2] = {-1, -1};
        // Without a watch both ends stay -1, and that value is what later turns the questions off.
        if (FWatch && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Questions) != 0) {
            FWhy = std::string("no socket: ") + std::strerror(errno);
            ::close(Device);
            return;
        }
        // Mounted before the fork so that the child inherits a device already tied to the mount.
        // The call does not wait for a daemon: the kernel's first request stays queued until Serve
        // reads it.
        if (::mount(FFolder.c_str(), FMount.c_str(), "fuse.writable", MS_NOSUID | MS_NODEV,
                    Options.c_str()) != 0) {
            // The message is built before the closes below, which could change errno.
            FWhy = std::string("cannot mount a file system served by a daemon: ") + std::strerror(errno);
            for (const int Open : {Device, Questions[0], Questions[1]})
                if (Open >= 0) ::close(Open);
            return;
        }
        // Taken before the fork, for the child to compare with.
        const pid_t Parent = ::getpid();
        FDaemon = ::fork();
        if (FDaemon == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The death signal covers only a parent that dies after prctl. One that died earlier
            // shows as a changed parent id, and the child leaves at once.
            if (::getppid() != Parent) ::_exit(0);
            // Each side closes the other's end; otherwise a process would hold its peer's end open
            // itself and never read end of file when that peer is gone.
            if (Questions[0] >= 0) ::close(Questions[0]);
            FDevice = Device;
            FAsk = Questions[1];
            // The root is the one node known without a lookup; its empty path stands for the
            // backing folder.
            FNodes[FUSE_ROOT_ID] = "";
            Serve();
            ::_exit(0);
        }
        ::close(Device);
        if (Questions[1] >= 0) ::close(Questions[1]);
        FAsk = Questions[0];
        // The destructor unmounts only where a daemon was started, so the mount is undone here.
        // FAsk is already stored and is closed by the destructor.
        if (FDaemon < 0) {
            FWhy = std::string("no daemon: ") + std::strerror(errno);
            ::umount2(FMount.c_str(), MNT_DETACH);
            return;
        }
        // Started after the fork, so the child is never forked from a process in which this thread
        // is running.
        if (FWatch) FAnswering = std::thread([this] { AnswerQuestions(); });
    }

    ~TWritableMount() {
        // The kill comes first, and SIGKILL ends even a stopped daemon. Its death closes the last
        // descriptor of the device, so calls still waiting on the mount fail instead of hanging,
        // and closes its end of the socket, which ends the thread joined next.
        if (FDaemon > 0) {
            ::kill(FDaemon, SIGKILL);
            ::waitpid(FDaemon, nullptr, 0);
        }
        if (FAnswering.joinable()) FAnswering.join();
        if (FAsk >= 0) ::close(FAsk);
        if (FDaemon > 0) ::umount2(FMount.c_str(), MNT_DETACH);
    }
    TWritableMount(const TWritableMount&) = delete;
    TWritableMount& operator=(const TWritableMount&) = delete;

    // "" while the folder is served.
    const std::string& Why() const { return FWhy; }
    // -1 where the constructor failed.
    pid_t Daemon() const { return FDaemon; }

    // Whether the daemon has stopped at a call the watch stopped it at (it stays so until Continue).
    bool Stopped() {
        int Status = 0;
        // waitpid reports a stop only once, so FStopped remembers it for later calls; WNOHANG
        // makes this a poll that never blocks.
        if (!FStopped && ::waitpid(FDaemon, &Status, WUNTRACED | WNOHANG) == FDaemon && WIFSTOPPED(Status))
            FStopped = true;
        return FStopped;
    }
    // The stopped daemon answers the call it stopped at, and every one after.
    void Continue() {
        // Cleared so that the next stop is looked for anew; the watch may stop the daemon again at
        // a later call.
        FStopped = false;
        ::kill(FDaemon, SIGCONT);
    }

private:
    // 1048576 bytes, well above kMaxWrite's 131072: the kernel refuses to hand a request to a read
    // buffer too small for the largest write.
    static constexpr std::size_t kRequestBytes = 1 << 20;
    static constexpr std::uint32_t kMaxWrite = 128 * 1024;

    // The fixed head of a question; Size bytes of text follow it without a terminator. It travels
    // as raw memory, which works because both ends are the same program.
    struct TQuestion {
        std::uint32_t Opcode = 0;
        std::uint32_t Pid = 0;
        std::uint32_t Size = 0;
    };

    // Collects exactly Size bytes, since a stream socket may deliver them in pieces. False on an
    // error or when the other end has closed; a Size of 0, as for the root's empty path, succeeds
    // without reading.
    static bool Receive(int From, void* Into, std::size_t Size) {
        for (std::size_t Got = 0; Got < Size;) {
            const ssize_t Part = ::read(From, static_cast<char*>(Into) + Got, Size - Got);
            if (Part < 0 && errno == EINTR) continue;
            if (Part <= 0) return false;
            Got += std::size_t(Part);
        }
        return true;
    }

    // The test's side: each call is watched in turn.
    void AnswerQuestions() {
        for (;;) {
            TQuestion Q;
            if (!Receive(FAsk, &Q, sizeof Q)) return;
            TCall Call{Q.Opcode, pid_t(Q.Pid), std::string(Q.Size, '\0')};
            if (!Receive(FAsk, Call.What.data(), Q.Size)) return;
            // The daemon waits for this answer and serves nothing meanwhile, so a watch that
            // itself makes a call on the mount would wait for ever.
            const char Answer = static_cast<char>(FWatch(Call));
            // MSG_NOSIGNAL turns a vanished daemon into a plain error; SIGPIPE would otherwise end
            // the test's process.
            if (::send(FAsk, &Answer, 1, MSG_NOSIGNAL) != 1) return;
        }
    }

    // The daemon's side, in its own process from here on.
    void Serve() {
        std::vector<char> Request(kRequestBytes + FUSE_MIN_READ_BUFFER);
        for (;;) {
            const ssize_t Got = ::read(FDevice, Request.data(), Request.size());
            if (Got < 0) {
                // ENOENT means the request was withdrawn before it could be read; the next one is
                // still to come.
                if (errno == EINTR || errno == EAGAIN || errno == ENOENT) continue;
                return; // ENODEV: unmounted
            }
            if (std::size_t(Got) < sizeof(fuse_in_header)) continue;
            const auto& In = *reinterpret_cast<const fuse_in_header*>(Request.data());
            const char* Arg = Request.data() + sizeof(fuse_in_header);
            const std::size_t ArgSize =
                std::min<std::size_t>(std::size_t(Got), In.len) - sizeof(fuse_in_header);
            // Asked before the call is carried out: while the daemon is stopped at a rename, the
            // backing folder still has the old name.
            if (FAsk >= 0 && !Watched(In, Arg, ArgSize)) return;
            Handle(In, Arg, ArgSize);
        }
    }

    // Asks the test about the call; stops where it says so. False where the test has gone.
    bool Watched(const fuse_in_header& In, const char* Arg, std::size_t ArgSize) {
        // Reads and writes of data are many, and the program's finish of a file makes none.
        if (In.opcode == FUSE_INIT || In.opcode == FUSE_FORGET || In.opcode == FUSE_BATCH_FORGET ||
            In.opcode == FUSE_INTERRUPT || In.opcode == FUSE_DESTROY || In.opcode == FUSE_READ ||
            In.opcode == FUSE_WRITE)
            return true;
        // For calls without a name this is the file or folder itself. Links and symbolic links are
        // not in the list below, so they are reported by the folder they are made in.
        std::string What = PathOf(In.nodeid);
        if (In.opcode == FUSE_LOOKUP || In.opcode == FUSE_UNLINK || In.opcode == FUSE_CREATE ||
            In.opcode == FUSE_MKDIR || In.opcode == FUSE_RMDIR || In.opcode == FUSE_RENAME ||
            In.opcode == FUSE_RENAME2) {
            // These requests carry a fixed structure before the name; lookup, unlink and rmdir
            // start with the name at once.
            const std::size_t Skip = In.opcode == FUSE_CREATE    ? sizeof(fuse_create_in)
                                     : In.opcode == FUSE_MKDIR   ? sizeof(fuse_mkdir_in)
                                     : In.opcode == FUSE_RENAME  ? sizeof(fuse_rename_in)
                                     : In.opcode == FUSE_RENAME2 ? sizeof(fuse_rename2_in)
                                                                 : 0;
            const char* Name = Arg + std::min(Skip, ArgSize);
            What = Child(What, std::string(Name, strnlen(Name, ArgSize - std::min(Skip, ArgSize))));
            if (In.opcode == FUSE_RENAME || In.opcode == FUSE_RENAME2) {
                // Both rename structures begin with the node of the target folder, so one read
                // serves either. The new name follows the terminator of the old one.
                const std::uint64_t To = *reinterpret_cast<const std::uint64_t*>(Arg);
                const char* New = Name + std::strlen(Name) + 1;
                What += " -> " + Child(PathOf(To), New);
            }
        }
        const TQuestion Q{In.opcode, In.pid, std::uint32_t(What.size())};
        // Head and text go out in one call; the const_cast is needed only because iovec has no
        // const pointer.
        iovec Parts[] = {{const_cast<TQuestion*>(&Q), sizeof Q}, {What.data(), What.size()}};
        if (::writev(FAsk, Parts, 2) < 0) return false;
        char Answer = 0;
        if (!Receive(FAsk, &Answer, 1)) return false;
        // The daemon has a single thread, so it halts right here. After SIGCONT it returns true
        // and Serve goes on to handle the same call.
        if (Answer == static_cast<char>(TAnswer::Stop)) ::raise(SIGSTOP);
        return true;
    }

    // Error is a positive errno value, or 0 for success.
    void Reply(std::uint64_t Unique, int Error, const void* Data = nullptr, std::size_t Size = 0) {
        fuse_replies::Reply(FDevice, Unique, Error, Data, Size);
    }

    // Paths in the map have no leading slash: "" and "a" give "a", "a" and "b" give "a/b".
    static std::string Child(const std::string& Parent, const std::string& Name) {
        return Parent.empty() ? Name : Parent + "/" + Name;
    }
    std::string Backing(const std::string& Path) const {
        return Path.empty() ? FFolder : FFolder + "/" + Path;
    }
    std::string PathOf(std::uint64_t Node) const {
        const auto It = FNodes.find(Node);
        return It == FNodes.end() ? std::string() : It->second;
    }

    // A node is the backing file's inode: a file renamed or linked keeps its node.
    std::uint64_t NodeOf(const std::string& Path, const struct stat& St) {
        // The root keeps its fixed number. Others are shifted by it, so inode 41 becomes node 42
        // and none can land on the root's 1. For a file with several links, the path seen last
        // replaces the earlier one.
        if (Path.empty()) return FUSE_ROOT_ID;
        const std::uint64_t Node = std::uint64_t(St.st_ino) + FUSE_ROOT_ID;
        FNodes[Node] = Path;
        return Node;
    }

    // Answers with the entry Path, made by the caller of In where Made.
    void Entry(const fuse_in_header& In, const std::string& Path, bool Made) {
        // The daemon made the entry under its own identity, so it is handed to the caller; lchown
        // changes a symbolic link itself, not its target.
        if (Made) (void)::lchown(Backing(Path).c_str(), In.uid, In.gid);
        struct stat St {};
        if (::lstat(Backing(Path).c_str(), &St) != 0) return Reply(In.unique, errno);
        // The validity times stay zero, so the kernel keeps neither name nor attributes and asks
        // again.
        fuse_entry_out Out{};
        Out.nodeid = NodeOf(Path, St);
        Out.attr = fuse_replies::AttrOf(St, Out.nodeid);
        Reply(In.unique, 0, &Out, sizeof Out);
    }

    void Attr(const fuse_in_header& In, int Fd) {
        struct stat St {};
        // An open descriptor is preferred because it still reaches a file whose name has since
        // been removed.
        const int Done = Fd >= 0 ? ::fstat(Fd, &St) : ::lstat(Backing(PathOf(In.nodeid)).c_str(), &St);
        if (Done != 0) return Reply(In.unique, errno);
        fuse_attr_out Out{};
        Out.attr = fuse_replies::AttrOf(St, In.nodeid);
        Reply(In.unique, 0, &Out, sizeof Out);
    }

    // Moves the entry and, for a folder, what lies below it: from "a" to "b", "a/x" becomes "b/x"
    // while "ab" stays, thanks to the added slash. Node numbers do not change, as the inodes are
    // the same.
    void Renamed(const std::string& From, const std::string& To) {
        for (auto& [Node, Path] : FNodes)
            if (Path == From || Path.rfind(From + "/", 0) == 0) Path = To + Path.substr(From.size());
    }

    // Applies the requested changes in a fixed order and stops at the first error; changes made
    // before it remain.
    void SetAttr(const fuse_in_header& In, const fuse_setattr_in& Set) {
        const std::string Path = Backing(PathOf(In.nodeid));
        const int Fd = (Set.valid & FATTR_FH) ? int(Set.fh) : -1;
        const auto Failed = [](int Done) { return Done != 0 ? errno : 0; };
        int Error = 0;
        if (!Error && (Set.valid & FATTR_MODE))
            Error =
                Failed(Fd >= 0 ? ::fchmod(Fd, Set.mode & 07777) : ::chmod(Path.c_str(), Set.mode & 07777));
        // An id of -1 tells lchown to leave that one as it is.
        if (!Error && (Set.valid & (FATTR_UID | FATTR_GID)))
            Error = Failed(::lchown(Path.c_str(), (Set.valid & FATTR_UID) ? Set.uid : uid_t(-1),
                                    (Set.valid & FATTR_GID) ? Set.gid : gid_t(-1)));
        if (!Error && (Set.valid & FATTR_SIZE))
            Error = Failed(Fd >= 0 ? ::ftruncate(Fd, off_t(Set.size))
                                   : ::truncate(Path.c_str(), off_t(Set.size)));
        if (!Error && (Set.valid & (FATTR_ATIME | FATTR_MTIME))) {
            // Both times start as "leave alone", so setting one does not disturb the other.
            timespec Times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
            if (Set.valid & FATTR_ATIME)
                Times[0] = (Set.valid & FATTR_ATIME_NOW) ? timespec{0, UTIME_NOW}
                                                         : timespec{time_t(Set.atime), long(Set.atimensec)};
            if (Set.valid & FATTR_MTIME)
                Times[1] = (Set.valid & FATTR_MTIME_NOW) ? timespec{0, UTIME_NOW}
                                                         : timespec{time_t(Set.mtime), long(Set.mtimensec)};
            Error = Failed(::utimensat(AT_FDCWD, Path.c_str(), Times, AT_SYMLINK_NOFOLLOW));
        }
        if (Error) return Reply(In.unique, Error);
        // The kernel expects the resulting attributes as the answer, so they are read back.
        Attr(In, Fd);
    }

    void Handle(const fuse_in_header& In, const char* Arg, std::size_t ArgSize) {
        const std::string Here = PathOf(In.nodeid);
        const auto NameAt = [&](std::size_t Skip) {
            return Child(Here,
                         std::string(Arg + Skip, strnlen(Arg + Skip, ArgSize - std::min(Skip, ArgSize))));
        };
        // The system call runs as the argument, so errno is read directly after it.
        const auto Done = [&](int Result) { Reply(In.unique, Result != 0 ? errno : 0); };
        switch (In.opcode) {
        case FUSE_INIT: {
            const fuse_init_out Out =
                fuse_replies::InitOut(*reinterpret_cast<const fuse_init_in*>(Arg), kMaxWrite);
            return Reply(In.unique, 0, &Out, sizeof Out);
        }
        case FUSE_LOOKUP:
            return Entry(In, NameAt(0), false);
        case FUSE_GETATTR: {
            const auto& Get = *reinterpret_cast<const fuse_getattr_in*>(Arg);
            return Attr(In, (Get.getattr_flags & FUSE_GETATTR_FH) ? int(Get.fh) : -1);
        }
        case FUSE_SETATTR:
            return SetAttr(In, *reinterpret_cast<const fuse_setattr_in*>(Arg));
        case FUSE_OPEN:
        case FUSE_OPENDIR: {
            const auto& Open = *reinterpret_cast<const fuse_open_in*>(Arg);
            // The file exists by the time it is opened; creation comes as FUSE_CREATE, so the
            // flags for it are dropped.
            const int Flags = In.opcode == FUSE_OPENDIR ? O_RDONLY | O_DIRECTORY
                                                        : int(Open.flags) & ~(O_CREAT | O_EXCL | O_NOCTTY);
            const int File = ::open(Backing(Here).c_str(), Flags | O_CLOEXEC);
            if (File < 0) return Reply(In.unique, errno);
            fuse_open_out Out{};
            Out.fh = std::uint64_t(File);
            // Direct I/O bypasses the page cache, so the program's reads and writes of a file
            // arrive here.
            Out.open_flags = In.opcode == FUSE_OPEN ? FOPEN_DIRECT_IO : 0;
            return Reply(In.unique, 0, &Out, sizeof Out);
        }
        case FUSE_CREATE: {
            const auto& Create = *reinterpret_cast<const fuse_create_in*>(Arg);
            // The caller's umask is applied below: 0666 with umask 022 opens as 0644.
            const std::string Path = NameAt(sizeof Create);
            const int File = ::open(Backing(Path).c_str(), int(Create.flags) | O_CREAT | O_CLOEXEC,
                                    Create.mode & ~Create.umask);
            if (File < 0) return Reply(In.unique, errno);
            (void)::fchown(File, In.uid, In.gid);
            struct stat St {};
            ::fstat(File, &St);
            // Creating and opening are one request, answered by both structures back to back.
            struct {
                fuse_entry_out Entry;
                fuse_open_out Open;
            } Out{};
            Out.Entry.nodeid = NodeOf(Path, St);
            Out.Entry.attr = fuse_replies::AttrOf(St, Out.Entry.nodeid);
            Out.Open.fh = std::uint64_t(File);
            Out.Open.open_flags = FOPEN_DIRECT_IO;
            return Reply(In.unique, 0, &Out, sizeof Out);
        }
        case FUSE_READ: {
            const auto& Read = *reinterpret_cast<const fuse_read_in*>(Arg);
            std::vector<char> Data(Read.size);
            // The offset comes with each request, so the descriptor's own position does not
            // matter. At the end of the file Got is 0 and the reply is empty.
            const ssize_t Got = ::pread(int(Read.fh), Data.data(), Data.size(), off_t(Read.offset));
            if (Got < 0) return Reply(In.unique, errno);
            return Reply(In.unique, 0, Data.data(), std::size_t(Got));
        }
        case FUSE_WRITE: {
            const auto& Write = *reinterpret_cast<const fuse_write_in*>(Arg);
            const ssize_t Put = ::pwrite(int(Write.fh), Arg + sizeof Write, Write.size, off_t(Write.offset));
            if (Put < 0) return Reply(In.unique, errno);
            fuse_write_out Out{};
            // A short write is reported as such, and the caller sees the smaller count.
            Out.size = std::uint32_t(Put);
            return Reply(In.unique, 0, &Out, sizeof Out);
        }
        case FUSE_FSYNC:
        case FUSE_FSYNCDIR:
            return Done(::fsync(int(reinterpret_cast<const fuse_fsync_in*>(Arg)->fh)));
        // Sent once the last descriptor of an open file is gone, so this is where the daemon's
        // descriptor is closed.
        case FUSE_RELEASE:
        case FUSE_RELEASEDIR:
            ::close(int(reinterpret_cast<const fuse_release_in*>(Arg)->fh));
            return Reply(In.unique, 0);
        case FUSE_READDIR:
            return fuse_replies::ReadFolder(FDevice, In.unique, Backing(Here),
                                            *reinterpret_cast<const fuse_read_in*>(Arg),
                                            [](const std::string&, const struct stat& St) {
                                                // Must match the numbering in NodeOf. Listing adds
                                                // nothing to FNodes; a path is entered when it is
                                                // looked up or made.
                                                return std::uint64_t(St.st_ino) + FUSE_ROOT_ID;
                                            });
        case FUSE_MKDIR: {
            const auto& Make = *reinterpret_cast<const fuse_mkdir_in*>(Arg);
            const std::string Path = NameAt(sizeof Make);
            if (::mkdir(Backing(Path).c_str(), Make.mode & ~Make.umask) != 0) return Reply(In.unique, errno);
            return Entry(In, Path, true);
        }
        case FUSE_UNLINK:
            return Done(::unlink(Backing(NameAt(0)).c_str()));
        case FUSE_RMDIR:
            return Done(::rmdir(Backing(NameAt(0)).c_str()));
        case FUSE_RENAME:
        case FUSE_RENAME2: {
            const bool Two = In.opcode == FUSE_RENAME2;
            const std::size_t Skip = Two ? sizeof(fuse_rename2_in) : sizeof(fuse_rename_in);
            const std::uint64_t To = *reinterpret_cast<const std::uint64_t*>(Arg);
            const unsigned Flags = Two ? reinterpret_cast<const fuse_rename2_in*>(Arg)->flags : 0;
            const std::string From = NameAt(Skip);
            const char* New = Arg + Skip + strnlen(Arg + Skip, ArgSize - Skip) + 1;
            const std::string Path = Child(PathOf(To), New);
            // The flags are passed on, so a rename that must not replace an existing file fails
            // here with the backing system's own error.
            if (::renameat2(AT_FDCWD, Backing(From).c_str(), AT_FDCWD, Backing(Path).c_str(), Flags) != 0)
                return Reply(In.unique, errno);
            // Only after success; otherwise the map would name paths that do not exist.
            Renamed(From, Path);
            return Reply(In.unique, 0);
        }
        case FUSE_LINK: {
            const auto& Link = *reinterpret_cast<const fuse_link_in*>(Arg);
            const std::string Path = NameAt(sizeof Link);
            if (::link(Backing(PathOf(Link.oldnodeid)).c_str(), Backing(Path).c_str()) != 0)
                return Reply(In.unique, errno);
            // Not marked as made: the inode already has its owner, and a new name must not change
            // it.
            return Entry(In, Path, false);
        }
        case FUSE_SYMLINK: {
            const std::string Path = NameAt(0);
            // The new name comes first, then the target, which is stored as given and not mapped
            // to the backing folder.
            const char* Target = Arg + std::strlen(Arg) + 1;
            if (::symlink(Target, Backing(Path).c_str()) != 0) return Reply(In.unique, errno);
            return Entry(In, Path, true);
        }
        case FUSE_READLINK: {
            char Target[PATH_MAX];
            const ssize_t Size = ::readlink(Backing(Here).c_str(), Target, sizeof Target);
            if (Size < 0) return Reply(In.unique, errno);
            // readlink adds no terminator, so the length goes along.
            return Reply(In.unique, 0, Target, std::size_t(Size));
        }
        case FUSE_STATFS:
            return fuse_replies::StatFs(FDevice, In.unique, FFolder);
        // Sent at each close of a descriptor, possibly several times for one open file, so nothing
        // is closed here; writes have already gone to the backing file.
        case FUSE_FLUSH:
        case FUSE_ACCESS:
        case FUSE_DESTROY:
            return Reply(In.unique, 0);
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            return; // answered by nothing
        default:
            // Tells the kernel that this kind of call is not implemented.
            return Reply(In.unique, ENOSYS);
        }
    }

    std::string FFolder;
    std::string FMount;
    TWatch FWatch;
    std::string FWhy;
    pid_t FDaemon = -1;
    // The test's memory of a stop already reported by waitpid.
    bool FStopped = false;
    int FDevice = -1; // the daemon's
    int FAsk = -1;    // the socket of the watched calls, each side its end
    std::thread FAnswering;
    std::map<std::uint64_t, std::string> FNodes; // the daemon's: node: path in the folder
};

} // namespace testing_support
