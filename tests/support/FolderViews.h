#pragma once
// A folder seen through two more views of it, as a share or a FUSE mount shows a disc's folder: a bind
// mount (the folder's own files and inodes at another path) and a read-only FUSE mount served by a
// daemon of the test's own (its files under another device and other inodes, which no identity tells
// from a copy). Made in a process whose mounts are its own (MakeMountsPrivate), so that no other
// process sees them; they go with it.
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedFolder.h"

#include <sys/mount.h>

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

} // namespace testing_support
