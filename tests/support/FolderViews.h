#pragma once
// A folder seen through two more views of it, as a share or a FUSE mount shows a disc's folder: a bind
// mount (the folder's own files and inodes at another path) and a read-only FUSE mount served by a
// daemon of the test's own (its files under another device and other inodes, which no identity tells
// from a copy). Made in a process whose mounts are its own (MakeMountsPrivate), so that no other
// process sees them; they go with it.
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedFolder.h"
#include "tests/support/WaitFor.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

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

private:
    std::string FMount;
    std::string FWhy;
    pid_t FDaemon = -1;
};

} // namespace testing_support
