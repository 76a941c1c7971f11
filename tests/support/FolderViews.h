#pragma once
// A folder seen through two more views of it, as a share or a FUSE mount shows a disc's folder: a bind
// mount (the folder's own files and inodes at another path) and a read-only FUSE mount served by a
// daemon of the test's own (its files under another device and other inodes, which no identity tells
// from a copy). Made in a process whose mounts are its own (MakeMountsPrivate), so that no other
// process sees them; they go with it.
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedFolder.h"
#include "tests/support/WaitFor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class TFolderViews {
public:
    // Folder at Bound and at Served (two empty folders); Why() tells why it cannot be.
    TFolderViews(const std::string& Folder, const std::string& Bound, const std::string& Served) {
        if (FWhy = MakeMountsPrivate(); !FWhy.empty()) return;
        if (::mount(Folder.c_str(), Bound.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            FWhy = std::string("no bind mount: ") + std::strerror(errno);
            return;
        }
        FServed = std::make_unique<TServedFolder>(Folder, Served);
        FWhy = FServed->Why();
    }

    // "" while both views show the folder.
    const std::string& Why() const { return FWhy; }

private:
    std::string FWhy;
    std::unique_ptr<TServedFolder> FServed;
};

// A folder seen through bindfs, the FUSE file system users mount to show a folder at another path:
// its files under another device, written through to the folder. Its daemon runs in the foreground as
// a child of this process, and ends with the view (or with this process). In a process
// whose mounts are its own (MakeMountsPrivate).
class TBindFsView {
public:
    // Folder at Mount (an empty folder); Why() tells why it cannot be.
    TBindFsView(const std::string& Folder, const std::string& Mount) : FMount(Mount) {
        struct stat Before;
        if (::stat(Mount.c_str(), &Before) != 0) {
            FWhy = Mount + ": " + std::strerror(errno);
            return;
        }
        // Found before the fork: the child of a process with threads calls nothing that may allocate.
        std::string Program;
        for (const char* Place : {"/usr/bin", "/usr/local/bin", "/bin"})
            if (::access((std::string(Place) + "/bindfs").c_str(), X_OK) == 0 && Program.empty())
                Program = std::string(Place) + "/bindfs";
        if (Program.empty()) {
            FWhy = "bindfs is not installed (scripts/setup --test)";
            return;
        }
        const char* const Arguments[] = {"bindfs", "-f", Folder.c_str(), Mount.c_str(), nullptr};
        const pid_t Parent = ::getpid();
        FDaemon = ::fork();
        if (FDaemon == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != Parent) ::_exit(1);
            ::execv(Program.c_str(), const_cast<char* const*>(Arguments));
            ::_exit(1);
        }
        if (FDaemon < 0) {
            FWhy = std::string("no process for bindfs: ") + std::strerror(errno);
            return;
        }
        // Mounted once the mount point shows another device; a daemon that ended could not mount it.
        int Status = 0;
        bool Ended = false;
        const bool Mounted = RunUntil(
            [&] {
                struct stat Now;
                Ended = Ended || ::waitpid(FDaemon, &Status, WNOHANG) == FDaemon;
                return Ended || (::stat(Mount.c_str(), &Now) == 0 && Now.st_dev != Before.st_dev);
            },
            [] { ::usleep(1000); });
        if (Ended) {
            FDaemon = -1;
            FWhy = WIFEXITED(Status) && WEXITSTATUS(Status) == 127
                       ? "bindfs is not installed (scripts/setup --test)"
                       : "bindfs could not mount " + Mount;
        } else if (!Mounted) {
            FWhy = "bindfs did not mount " + Mount;
        }
    }
    ~TBindFsView() {
        if (FDaemon <= 0) return;
        // Detached, the view stays while a file of it is open (a disc the window holds): its daemon is
        // ended rather than waited for.
        ::umount2(FMount.c_str(), MNT_DETACH);
        ::kill(FDaemon, SIGTERM);
        ::waitpid(FDaemon, nullptr, 0);
    }
    TBindFsView(const TBindFsView&) = delete;
    TBindFsView& operator=(const TBindFsView&) = delete;

    // "" while the view shows the folder.
    const std::string& Why() const { return FWhy; }
    // Its daemon's process, which the test may stop (SIGSTOP) as a share that stops answering.
    pid_t Daemon() const { return FDaemon; }

private:
    std::string FMount;
    std::string FWhy;
    pid_t FDaemon = -1;
};

// A folder seen through sshfs, as a user mounts a folder of another host: served over SSH by an sshd of
// the test's own on the loopback (its keys and settings in Scratch, an empty folder), its files under
// another device, their times told to the second. The daemons run in the foreground as children of this
// process, and end with the view (or with this process). In a process whose mounts are its own
// (MakeMountsPrivate), as the superuser.
class TSshfsView {
public:
    // Folder at Mount (an empty folder); Why() tells why it cannot be.
    TSshfsView(const std::string& Folder, const std::string& Mount, const std::string& Scratch)
        : FMount(Mount) {
        if (::access("/usr/sbin/sshd", X_OK) != 0 || ::access("/usr/bin/sshfs", X_OK) != 0) {
            FWhy = "sshd or sshfs is not installed (scripts/setup --test)";
            return;
        }
        struct stat Before;
        if (::stat(Mount.c_str(), &Before) != 0) {
            FWhy = Mount + ": " + std::strerror(errno);
            return;
        }
        // sshd's own empty folder, where it takes away its privileges.
        ::mkdir("/run/sshd", 0755);
        const std::string Keys = "ssh-keygen -q -t ed25519 -N '' -f '" + Scratch +
                                 "/host' && ssh-keygen -q -t ed25519 -N '' -f '" + Scratch +
                                 "/user' && cp '" + Scratch + "/user.pub' '" + Scratch + "/authorized'";
        if (std::system((Keys + " >/dev/null 2>&1 </dev/null").c_str()) != 0) {
            FWhy = "no keys could be made for sshd";
            return;
        }
        const int Port = FreePort();
        if (Port <= 0) {
            FWhy = "no port on the loopback";
            return;
        }
        const std::string Config = Scratch + "/sshd_config";
        std::ofstream(Config) << "Port " << Port << "\nListenAddress 127.0.0.1\nHostKey " << Scratch
                              << "/host\nAuthorizedKeysFile " << Scratch
                              << "/authorized\nPermitRootLogin prohibit-password\nPasswordAuthentication no\n"
                                 "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\nPidFile none\n"
                                 "Subsystem sftp internal-sftp\nLogLevel QUIET\n";
        FServer = Start({"/usr/sbin/sshd", "-D", "-e", "-f", Config});
        if (FServer <= 0 ||
            !RunUntil([&] { return Accepts(Port) || Ended(FServer); }, [] { ::usleep(2000); }) ||
            Ended(FServer)) {
            FWhy = "sshd did not start";
            return;
        }
        FDaemon = Start({"/usr/bin/sshfs", "-f", "-o",
                         "IdentityFile=" + Scratch +
                             "/user,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,"
                             "BatchMode=yes,port=" +
                             std::to_string(Port),
                         "root@127.0.0.1:" + Folder, Mount});
        bool Gone = false;
        const bool Mounted = FDaemon > 0 && RunUntil(
                                                [&] {
                                                    struct stat Now;
                                                    Gone = Gone || Ended(FDaemon);
                                                    return Gone || (::stat(Mount.c_str(), &Now) == 0 &&
                                                                    Now.st_dev != Before.st_dev);
                                                },
                                                [] { ::usleep(2000); });
        if (!Mounted || Gone) FWhy = "sshfs could not mount " + Mount;
    }
    ~TSshfsView() {
        ::umount2(FMount.c_str(), MNT_DETACH);
        for (const pid_t Each : {FDaemon, FServer})
            if (Each > 0) {
                ::kill(Each, SIGCONT);
                ::kill(Each, SIGTERM);
                ::waitpid(Each, nullptr, 0);
            }
    }
    TSshfsView(const TSshfsView&) = delete;
    TSshfsView& operator=(const TSshfsView&) = delete;

    // "" while the view shows the folder.
    const std::string& Why() const { return FWhy; }
    // Its daemon's process (sshfs), which the test may stop (SIGSTOP) as a share that stops answering.
    pid_t Daemon() const { return FDaemon; }

private:
    // A port of the loopback no one listens on now.
    static int FreePort() {
        const int Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Size = sizeof Address;
        const bool Bound = Socket >= 0 && ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), Size) == 0 &&
                           ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Size) == 0;
        if (Socket >= 0) ::close(Socket);
        return Bound ? ntohs(Address.sin_port) : -1;
    }
    static bool Accepts(int Port) {
        const int Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Address.sin_port = htons(std::uint16_t(Port));
        const bool Connected =
            Socket >= 0 && ::connect(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0;
        if (Socket >= 0) ::close(Socket);
        return Connected;
    }
    static bool Ended(pid_t Child) { return ::waitpid(Child, nullptr, WNOHANG) == Child; }
    // Starts Words (a program's path and its arguments) as a child that ends with this process.
    static pid_t Start(std::vector<std::string> Words) {
        std::vector<char*> Argv;
        for (std::string& Word : Words)
            Argv.push_back(Word.data());
        Argv.push_back(nullptr);
        const pid_t Parent = ::getpid();
        const pid_t Child = ::fork();
        if (Child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != Parent) ::_exit(1);
            const int Null = ::open("/dev/null", O_RDWR);
            ::dup2(Null, STDIN_FILENO);
            ::dup2(Null, STDOUT_FILENO);
            ::dup2(Null, STDERR_FILENO);
            ::execv(Argv[0], Argv.data());
            ::_exit(127);
        }
        return Child;
    }

    std::string FMount;
    std::string FWhy;
    pid_t FServer = -1;
    pid_t FDaemon = -1;
};

} // namespace testing_support
