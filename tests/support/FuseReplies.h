#pragma once
// What the tests' FUSE daemons (ServedFolder.h, WritableMount.h) answer alike, on the raw protocol of
// /dev/fuse: a reply, a file's attributes, the answer to INIT and to STATFS, and a folder's entries.
#include <linux/fuse.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace testing_support::fuse_replies {

// Answers the request Unique on the daemon's Device: with Error, or with Size bytes of Data.
inline void Reply(int Device, std::uint64_t Unique, int Error, const void* Data = nullptr,
                  std::size_t Size = 0) {
    fuse_out_header Header{};
    Header.len = std::uint32_t(sizeof Header + (Error == 0 ? Size : 0));
    Header.error = -Error;
    Header.unique = Unique;
    iovec Parts[] = {{&Header, sizeof Header}, {const_cast<void*>(Data), Error == 0 ? Size : 0}};
    [[maybe_unused]] const ssize_t Written = ::writev(Device, Parts, Data && Error == 0 ? 2 : 1);
}

inline fuse_attr AttrOf(const struct stat& St, std::uint64_t Node) {
    fuse_attr A{};
    A.ino = Node;
    A.size = std::uint64_t(St.st_size);
    A.blocks = std::uint64_t(St.st_blocks);
    A.atime = std::uint64_t(St.st_atim.tv_sec);
    A.mtime = std::uint64_t(St.st_mtim.tv_sec);
    A.ctime = std::uint64_t(St.st_ctim.tv_sec);
    A.atimensec = std::uint32_t(St.st_atim.tv_nsec);
    A.mtimensec = std::uint32_t(St.st_mtim.tv_nsec);
    A.ctimensec = std::uint32_t(St.st_ctim.tv_nsec);
    A.mode = St.st_mode;
    A.nlink = std::uint32_t(St.st_nlink);
    A.uid = St.st_uid;
    A.gid = St.st_gid;
    A.blksize = std::uint32_t(St.st_blksize);
    return A;
}

// The answer to INIT: this protocol's version, as far as the system's goes, nothing cached beyond it.
inline fuse_init_out InitOut(const fuse_init_in& Init, std::uint32_t MaxWrite) {
    fuse_init_out Out{};
    Out.major = FUSE_KERNEL_VERSION;
    Out.minor = std::min<std::uint32_t>(Init.minor, FUSE_KERNEL_MINOR_VERSION);
    Out.max_readahead = Init.max_readahead;
    Out.max_background = 16;
    Out.congestion_threshold = 12;
    Out.max_write = MaxWrite;
    Out.time_gran = 1;
    return Out;
}

// Answers STATFS with the numbers of the file system that holds Folder.
inline void StatFs(int Device, std::uint64_t Unique, const std::string& Folder) {
    struct statvfs Vfs {};
    if (::statvfs(Folder.c_str(), &Vfs) != 0) return Reply(Device, Unique, errno);
    fuse_statfs_out Out{};
    Out.st.blocks = Vfs.f_blocks;
    Out.st.bfree = Vfs.f_bfree;
    Out.st.bavail = Vfs.f_bavail;
    Out.st.files = Vfs.f_files;
    Out.st.ffree = Vfs.f_ffree;
    Out.st.bsize = std::uint32_t(Vfs.f_bsize);
    Out.st.namelen = std::uint32_t(Vfs.f_namemax);
    Out.st.frsize = std::uint32_t(Vfs.f_frsize);
    Reply(Device, Unique, 0, &Out, sizeof Out);
}

// Answers READDIR of the folder Backing with its entries from the request's offset on (an entry's
// offset is its place in the folder, counted from 1), as many as the request takes; NodeOf gives each
// entry's node from its name and what lstat tells of it.
inline void ReadFolder(int Device, std::uint64_t Unique, const std::string& Backing, const fuse_read_in& Read,
                       const std::function<std::uint64_t(const std::string&, const struct stat&)>& NodeOf) {
    DIR* Folder = ::opendir(Backing.c_str());
    if (!Folder) return Reply(Device, Unique, errno);
    std::vector<std::string> Names;
    while (const dirent* Entry = ::readdir(Folder))
        Names.emplace_back(Entry->d_name);
    ::closedir(Folder);
    std::sort(Names.begin(), Names.end());
    std::vector<char> Out;
    for (std::size_t I = Read.offset; I < Names.size(); ++I) {
        const std::string& Name = Names[I];
        struct stat St {};
        if (::lstat((Backing + "/" + Name).c_str(), &St) != 0) continue;
        const std::size_t Aligned = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + Name.size());
        if (Out.size() + Aligned > Read.size) break;
        std::vector<char> Bytes(Aligned, 0);
        auto* D = reinterpret_cast<fuse_dirent*>(Bytes.data());
        D->ino = NodeOf(Name, St);
        D->off = I + 1;
        D->namelen = std::uint32_t(Name.size());
        D->type = (St.st_mode & S_IFMT) >> 12;
        std::memcpy(Bytes.data() + FUSE_NAME_OFFSET, Name.data(), Name.size());
        Out.insert(Out.end(), Bytes.begin(), Bytes.end());
    }
    Reply(Device, Unique, 0, Out.data(), Out.size());
}

} // namespace testing_support::fuse_replies
