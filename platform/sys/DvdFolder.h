#pragma once
// Where the files of a DVD folder lie. A DVD folder is given as the folder that holds its VIDEO_TS
// folder or as the VIDEO_TS folder itself, and copies write either name and the files' names in any
// case. One look at the folder (TDvdFolder) serves everything of one open that looks for its files
// (reading it, showing it to the disc library, asking its medium whether it still answers), so that
// they all find the same file and no folder is listed twice.
//
// The disc's files all come from one place: the folder given or one of its VIDEO_TS folders (any case).
// Where more than one of them holds a DVD's files, or one place holds two files of one name in other
// cases, which files are the disc cannot be told: a copy of two discs into one folder, or two copies
// made on a file system that tells cases apart. Such a folder is not read at all (Conflict), rather
// than read as a disc made of both.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Whether Name is the name of a VIDEO_TS folder, whatever the case of its letters.
bool IsVideoTsName(const std::string& Name);

// Whether Name names a file of a DVD, whatever the case of its letters: VIDEO_TS.IFO, .BUP or .VOB, or
// VTS_nn_n.IFO, .BUP or .VOB.
bool IsDvdFileName(const std::string& Name);

class TDvdFolder {
public:
    // Looks at the DVD folder Folder: lists it and each of its VIDEO_TS folders once.
    explicit TDvdFolder(const std::string& Folder);

    // Why the folder cannot be read as one disc, as said after its path ("VIDEO_TS and video_ts both
    // hold a DVD's files..."); empty when it can.
    const std::string& Conflict() const { return FConflict; }
    // The system's error of a folder that could not be listed, else 0.
    int Error() const { return FError; }
    // The file Name ("VTS_01_0.IFO", any case) of the disc: a regular file (links followed) of the place
    // that holds the disc's files. Empty where there is none, or the folder is in conflict.
    std::string Find(const std::string& Name) const;
    // Where the disc's file Name ("VTS_01_1.VOB", any case) lies or would lie: the entry of that name in
    // the place that holds the disc's files, whatever it is (a file, a folder, a pipe), else that place's
    // path and Name; Listed, where given, gets whether the listing holds such an entry. Empty where the
    // folder is in conflict or holds no disc.
    std::string PlaceOf(const std::string& Name, bool* Listed = nullptr) const;
    // Every file of the disc, as Find finds them, in the order of their names (upper case).
    std::vector<std::string> Files() const;
    // Whether the disc library, given the folder, finds exactly the disc's files by itself. It looks for
    // a name, whatever its case, in the folder, then in its VIDEO_TS and then its video_ts folder, and
    // takes the first entry of that name, whatever it is: a folder, a link that leads nowhere, a pipe
    // that blocks whoever opens it. Where it would take anything else than the disc's files, it must be
    // shown them in a folder of their own.
    bool LibraryFindsThem() const;

private:
    struct Entry {
        std::string Name;
        bool Regular; // a regular file, links followed
    };
    struct Place {
        std::string Path;
        std::vector<std::string> Names; // empty for the folder given; else its names in the folder
        dev_t Device;
        ino_t Inode;
        std::vector<Entry> Entries; // of DVD file names, sorted by name
        bool HoldsFiles() const;
    };

    void Look(const std::string& Folder);
    void Choose();
    std::string Told(const Place& P) const;

    std::vector<Place> FPlaces; // the folder given first
    int FChosen = -1;           // the place that holds the disc's files
    std::string FConflict;
    int FError = 0;
};

// For tests: called with every folder a TDvdFolder lists, as it lists it. Empty: nothing is called.
void WatchDvdFolderListings(std::function<void(const std::string& Folder)> Watch);
