#include "conversion/SourceGuard.h"

#include "platform/core/Files.h"
#include "platform/core/Text.h"
#include "platform/core/WholeFile.h"
#include "platform/sys/Drives.h"
#include "platform/sys/DvdFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

using TIdentity = std::pair<dev_t, ino_t>;

constexpr const char* kNeverWritten = ": a conversion never writes over its DVD";
constexpr const char* kNeverInto =
    ": a conversion never writes into a DVD's folder, whichever way it is reached";
constexpr const char* kNeverNamed = ": a conversion never writes under a DVD file's name";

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

// A DVD's information file Folder holds, by its name; "" where it holds none (or cannot be listed).
// The same one whatever order the folder lists them in: an .IFO before a .BUP, then by name.
std::string DiscInformationIn(const std::string& Folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> Dir(::opendir(Folder.c_str()), ::closedir);
    if (!Dir) return "";
    const auto Rank = [](const std::string& Name) {
        const std::string Upper = UpperCase(Name);
        return std::make_pair(Upper.ends_with(".BUP"), Upper);
    };
    std::string Held;
    while (const dirent* Entry = ::readdir(Dir.get()))
        if (IsDvdInformationName(Entry->d_name) && (Held.empty() || Rank(Entry->d_name) < Rank(Held)))
            Held = Entry->d_name;
    return Held;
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
    if (const std::string Held = Made ? DiscInformationIn(Folder) : ""; !Held.empty())
        return Output + (IsFolder ? "" : " lies in " + Folder + ", which") + " holds a DVD's files (" + Held +
               ")" + kNeverInto;
    // But a VIDEO_TS folder it lies in, however deep, made or to be made, is the DVD's own.
    for (std::string At = Made ? FolderAbove(Folder) : Folder; !At.empty(); At = FolderAbove(At))
        if (IsVideoTsName(ExtractFileName(At)))
            if (const std::string Held = DiscInformationIn(At); !Held.empty())
                return Output + " lies in " + At + ", which holds a DVD's files (" + Held + ")" + kNeverInto;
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
    const bool Exists = IdentityOf(Target, Identity);
    if (Exists)
        for (const auto& [File, Path] : Places.Files)
            if (File == Identity) {
                // Named once where the output is the source's file under its own name.
                const std::string Which =
                    ExtractFileName(Output) == ExtractFileName(Path) ? "" : " (" + Path + ")";
                return Output + " is a file of the DVD being converted" + Which + kNeverWritten;
            }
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
