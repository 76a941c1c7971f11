#include "conversion/SourceGuard.h"

#include "engine/dvd/DiscRecognition.h"
#include "platform/core/Files.h"
#include "platform/core/Text.h"
#include "platform/core/WholeFile.h"
#include "platform/sys/Drives.h"
#include "platform/sys/DvdFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using TIdentity = std::pair<dev_t, ino_t>;

constexpr const char* kNeverWritten = ": a conversion never writes over its DVD";
constexpr const char* kNeverInto =
    ": a conversion never writes into a DVD's folder, whichever way it is reached";
constexpr const char* kNeverNamed = ": a conversion never writes under a DVD file's name";
constexpr const char* kNeverBeside = ": a conversion never writes beside a file of that name";
constexpr const char* kNeverImage = ": a conversion never writes over a DVD";

// The blocks two files are compared in where their sizes and times tell them alike: where a file
// begins, where an image keeps its file system's anchor, its middle and where it ends.
constexpr off_t kComparedBlock = 64 * 1024;
constexpr off_t kImageAnchorOffset = 256 * 2048;

// The files and folders of the sources, each with the path it is named by.
struct TSourcePlaces {
    std::vector<std::pair<TIdentity, std::string>> Files;
    std::vector<std::pair<TIdentity, std::string>> Folders;
};

bool IdentityOf(const std::string& Path, TIdentity& Identity, struct stat* Info = nullptr) {
    struct stat St;
    if (::stat(Path.c_str(), &St) != 0) return false;
    Identity = {St.st_dev, St.st_ino};
    if (Info) *Info = St;
    return true;
}

// A folder of the disc's files: a VIDEO_TS folder (Named), or one that holds a DVD's files itself. It
// and all its files are the source's. Another folder is only listed, its entries not looked at: an
// image may lie among thousands of files, a device among the system's.
void AddDiscFolder(const std::string& Folder, bool Named, TSourcePlaces& Places) {
    std::unique_ptr<DIR, int (*)(DIR*)> Dir(::opendir(Folder.c_str()), ::closedir);
    if (!Dir) return;
    std::vector<std::string> Names;
    bool Disc = Named;
    while (const dirent* Entry = ::readdir(Dir.get())) {
        Names.push_back(Entry->d_name);
        Disc = Disc || IsDvdFileName(Entry->d_name);
    }
    if (!Disc) return;
    TIdentity Identity;
    if (IdentityOf(Folder, Identity)) Places.Folders.push_back({Identity, Folder});
    for (const std::string& Name : Names) {
        const std::string File = Folder + "/" + Name;
        struct stat Info;
        if (IdentityOf(File, Identity, &Info) && S_ISREG(Info.st_mode))
            Places.Files.push_back({Identity, File});
    }
}

void AddSource(const std::string& Given, TSourcePlaces& Places) {
    std::string Source = MapDrivePath(Given);
    while (Source.size() > 1 && Source.back() == '/')
        Source.pop_back();
    TIdentity Identity;
    struct stat Info;
    if (!IdentityOf(Source, Identity, &Info)) return;
    if (S_ISDIR(Info.st_mode)) {
        // The folder given and every VIDEO_TS folder in it, whatever its case: a folder that holds two
        // spellings is opened by neither, yet each is the user's disc all the same.
        AddDiscFolder(Source, IsVideoTsName(ExtractFileName(Source)), Places);
        std::unique_ptr<DIR, int (*)(DIR*)> Dir(::opendir(Source.c_str()), ::closedir);
        if (!Dir) return;
        while (const dirent* Entry = ::readdir(Dir.get()))
            if (IsVideoTsName(Entry->d_name)) AddDiscFolder(Source + "/" + Entry->d_name, true, Places);
        return;
    }
    // An image, a device, an information file or a VOB: the file itself, and the folder it lies in
    // where that holds a disc's files.
    Places.Files.push_back({Identity, Source});
    const std::string Folder = ExtractFilePath(Source);
    const std::string In =
        Folder.empty() ? "." : Folder.substr(0, std::max<std::size_t>(Folder.size() - 1, 1));
    AddDiscFolder(In, IsVideoTsName(ExtractFileName(In)), Places);
}

// The folder Path lies in, as it resolves: the nearest one that exists; "" where none resolves.
std::string NearestFolder(const std::string& Path) {
    std::string Folder = ExtractFilePath(Path);
    if (Folder.empty()) Folder = ".";
    std::unique_ptr<char, void (*)(void*)> Real(nullptr, std::free);
    while (!(Real = {::realpath(Folder.c_str(), nullptr), std::free}) && Folder != "/" && Folder != ".") {
        while (Folder.size() > 1 && Folder.back() == '/')
            Folder.pop_back();
        const std::string Above = ExtractFilePath(Folder);
        Folder = Above.empty() ? "." : Above;
    }
    return Real ? std::string(Real.get()) : std::string();
}

// The folder above the resolved folder Folder; "" above the root.
std::string FolderAbove(const std::string& Folder) {
    if (Folder == "/") return "";
    const std::size_t Slash = Folder.find_last_of('/');
    return Slash == 0 ? "/" : Folder.substr(0, Slash);
}

// The folders Path lies in, from its own up to the root, as they resolve: the nearest one that exists
// and each one above it.
std::vector<TIdentity> FoldersAbove(const std::string& Path) {
    std::vector<TIdentity> Folders;
    for (std::string At = NearestFolder(Path); !At.empty(); At = FolderAbove(At)) {
        TIdentity Identity;
        if (IdentityOf(At, Identity)) Folders.push_back(Identity);
    }
    return Folders;
}

// Whether Name is that of a DVD's information file (an .IFO or its .BUP copy), whatever its case.
bool IsDvdInformationName(const std::string& Name) {
    if (!IsDvdFileName(Name)) return false;
    const std::string Extension = UpperCase(Name.substr(Name.size() - 4));
    return Extension == ".IFO" || Extension == ".BUP";
}

// A DVD's information file a folder holds (VIDEO_TS.IFO, VTS_01_0.BUP...), and, where it is not one
// the disc library would read, why not.
struct THeldInformation {
    std::string Name; // "" where the folder holds none
    std::string Trouble;
    // What the folder was seen to hold, as said after "which".
    std::string Told() const {
        if (Trouble.empty()) return "holds a DVD's files (" + Name + ")";
        return "holds a file named " + Name +
               ", as a DVD's information file is named, though it is not one (it " + Trouble + ")";
    }
    // Why nothing is written there, as said after what it holds.
    const char* Never() const { return Trouble.empty() ? kNeverInto : kNeverBeside; }
};

// A DVD's information file Folder holds, by its name; none where it holds none (or cannot be listed).
// A readable one where it holds one, else the first: the same one whatever order the folder lists them
// in, an .IFO before a .BUP, then by name. A file of such a name that is none (a stray text file) is
// told as what it is.
THeldInformation DiscInformationIn(const std::string& Folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> Dir(::opendir(Folder.c_str()), ::closedir);
    if (!Dir) return {};
    const auto Rank = [](const std::string& Name) {
        const std::string Upper = UpperCase(Name);
        return std::make_pair(Upper.ends_with(".BUP"), Upper);
    };
    std::vector<std::string> Names;
    while (const dirent* Entry = ::readdir(Dir.get()))
        if (IsDvdInformationName(Entry->d_name)) Names.push_back(Entry->d_name);
    std::sort(Names.begin(), Names.end(),
              [&](const std::string& A, const std::string& B) { return Rank(A) < Rank(B); });
    THeldInformation First;
    for (const std::string& Name : Names) {
        THeldInformation Held{Name, dvd::InformationFileTrouble(Folder + "/" + Name)};
        if (Held.Trouble.empty()) return Held;
        if (First.Name.empty()) First = std::move(Held);
    }
    return First;
}

// Whether the files at A and B read alike in the blocks compared; Size is both files' size.
bool SameBlocks(const std::string& A, const std::string& B, off_t Size) {
    const int FdA = ::open(A.c_str(), O_RDONLY | O_CLOEXEC);
    const int FdB = FdA < 0 ? -1 : ::open(B.c_str(), O_RDONLY | O_CLOEXEC);
    const auto Close = [&] {
        if (FdA >= 0) ::close(FdA);
        if (FdB >= 0) ::close(FdB);
    };
    if (FdB < 0) {
        Close();
        return false;
    }
    std::vector<char> BytesA(kComparedBlock), BytesB(kComparedBlock);
    const auto ReadAt = [](int Fd, std::vector<char>& Bytes, off_t Offset, off_t Length) {
        off_t Got = 0;
        while (Got < Length) {
            const ssize_t Read = ::pread(Fd, Bytes.data() + Got, std::size_t(Length - Got), Offset + Got);
            if (Read < 0 && errno == EINTR) continue;
            if (Read <= 0) return false;
            Got += Read;
        }
        return true;
    };
    bool Same = true;
    for (const off_t Wanted : {off_t(0), kImageAnchorOffset, Size / 2, Size - kComparedBlock}) {
        const off_t Offset = std::clamp<off_t>(Wanted, 0, std::max<off_t>(Size - kComparedBlock, 0));
        const off_t Length = std::min(kComparedBlock, Size - Offset);
        if (!ReadAt(FdA, BytesA, Offset, Length) || !ReadAt(FdB, BytesB, Offset, Length) ||
            std::memcmp(BytesA.data(), BytesB.data(), std::size_t(Length)) != 0) {
            Same = false;
            break;
        }
    }
    Close();
    return Same;
}

// How finely a modification time may be told, as the view that shows it keeps times: to the
// nanosecond, in steps of 100 ns (a share of another system's), of a second (sshfs) or of two seconds
// (FAT), judged by the zeros it ends in.
std::int64_t PrecisionOf(const timespec& Time) {
    constexpr std::int64_t kSecond = 1000000000;
    constexpr std::int64_t kTicks = 100; // a share's time steps, in nanoseconds
    if (Time.tv_nsec != 0) return Time.tv_nsec % kTicks == 0 ? kTicks : 1;
    return Time.tv_sec % 2 == 0 ? 2 * kSecond : kSecond;
}

// Whether two modification times are one, told at the coarser precision of the two.
bool SameTime(const timespec& A, const timespec& B) {
    constexpr std::int64_t kSecond = 1000000000;
    const std::int64_t Step = std::max(PrecisionOf(A), PrecisionOf(B));
    const std::int64_t Apart =
        (std::int64_t(A.tv_sec) - std::int64_t(B.tv_sec)) * kSecond + (std::int64_t(A.tv_nsec) - B.tv_nsec);
    return Apart < Step && -Apart < Step;
}

// Whether the file at Output (Info) shows the file at Source seen another way: through a view of its
// folder (a FUSE mount of it, a share), which gives it another device and another inode, it keeps its
// size, its modification time (as finely as the view keeps times) and its bytes, which decide. A copy
// that kept all three is told so too.
bool SeenAs(const std::string& Output, const struct stat& Info, const std::string& Source) {
    struct stat Own;
    if (::stat(Source.c_str(), &Own) != 0 || !S_ISREG(Own.st_mode) || !S_ISREG(Info.st_mode)) return false;
    return Own.st_size == Info.st_size && SameTime(Own.st_mtim, Info.st_mtim) &&
           SameBlocks(Output, Source, Info.st_size);
}

// Path without the slashes that end it (the root stays).
std::string WithoutEndSlashes(std::string Path) {
    while (Path.size() > 1 && Path.back() == '/')
        Path.pop_back();
    return Path;
}

} // namespace

std::string OutputInDiscFolder(const std::string& Output) {
    // A link is followed as the writer follows it: the name it leads to counts as its own does.
    std::string Target;
    if (!ResolveFileLinks(Output, Target)) Target = NormalizePath(Output);
    for (const std::string& Path : {Output, Target})
        if (IsDvdFileName(ExtractFileName(WithoutEndSlashes(Path))))
            return Output + " has the name of a DVD's file" + kNeverNamed;
    // An image of any disc, reached any way, is a DVD all the same.
    if (dvd::IsDvdImage(Target)) return Output + " is a DVD image (it holds VIDEO_TS.IFO)" + kNeverImage;
    // Where the files go: the output itself where it is a folder, else the folder it lies in, or where
    // that is still to be made, the nearest folder above it that exists (resolved).
    struct stat Info;
    const bool IsFolder = ::stat(Target.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
    const std::string Own = ExtractFilePath(Target);
    const bool Made =
        IsFolder || (::stat(Own.empty() ? "." : Own.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode));
    std::unique_ptr<char, void (*)(void*)> Real(nullptr, std::free);
    if (IsFolder) Real = {::realpath(Target.c_str(), nullptr), std::free};
    const std::string Folder = Real ? std::string(Real.get()) : NearestFolder(Target);
    if (Folder.empty()) return "";
    // The folder the files go in, where it holds a disc's files. One still to be made holds none: a folder
    // made beside a disc's files adds nothing to the disc.
    if (const THeldInformation Held = Made ? DiscInformationIn(Folder) : THeldInformation{};
        !Held.Name.empty())
        return Output + (IsFolder ? " " : " lies in " + Folder + ", which ") + Held.Told() + Held.Never();
    // But a VIDEO_TS folder it lies in, however deep, made or to be made, is the DVD's own.
    for (std::string At = Made ? FolderAbove(Folder) : Folder; !At.empty(); At = FolderAbove(At))
        if (IsVideoTsName(ExtractFileName(At)))
            if (const THeldInformation Held = DiscInformationIn(At); !Held.Name.empty())
                return Output + " lies in " + At + ", which " + Held.Told() + Held.Never();
    return "";
}

std::string OutputOverSource(const std::string& Output, const std::vector<std::string>& Sources) {
    TSourcePlaces Places;
    for (const std::string& Source : Sources)
        AddSource(Source, Places);
    if (Places.Files.empty() && Places.Folders.empty()) return OutputInDiscFolder(Output);
    // The file the output would replace: a link is followed as the writer follows it.
    std::string Target;
    if (!ResolveFileLinks(Output, Target)) Target = NormalizePath(Output);
    TIdentity Identity{};
    struct stat Info;
    const bool Exists = IdentityOf(Target, Identity, &Info);
    if (Exists)
        for (const auto& [File, Path] : Places.Files)
            if (File == Identity) {
                // Named once where the output is the source's file under its own name.
                const std::string Which =
                    ExtractFileName(Output) == ExtractFileName(Path) ? "" : " (" + Path + ")";
                return Output + " is a file of the DVD being converted" + Which + kNeverWritten;
            }
    // Another view shows the source's file under another identity, but as it is.
    if (Exists)
        for (const auto& [File, Path] : Places.Files)
            if (SeenAs(Target, Info, Path))
                return Output + " shows " + Path +
                       " of the DVD being converted, another way or as a copy (the same size, modification "
                       "time and content)" +
                       kNeverWritten;
    for (const auto& [Own, Path] : Places.Folders)
        if (Exists && Own == Identity)
            return Output + " is the folder of the DVD being converted" + kNeverWritten;
    for (const TIdentity& Folder : FoldersAbove(Target))
        for (const auto& [Own, Path] : Places.Folders)
            if (Own == Folder)
                return Output + " lies in " + Path + ", the folder of the DVD being converted" +
                       kNeverWritten;
    return OutputInDiscFolder(Output);
}
