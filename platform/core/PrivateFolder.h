#pragma once
// Folders a process makes for itself under the system's temporary folder: "vantlor-KIND-PID-XXXXXX",
// locked by the process as long as it has them (the rule of WholeFile.h for what a process leaves
// behind). Such a folder goes with its object and at the process's exit (whatever still holds the
// object then, such as a read that never returned). What a signal that ends the process at once (whose
// handler touches no file system, which may have stopped answering), a kill or a crash leaves is swept
// by the next process that sweeps them (RemoveDeadPrivateFolders): only folders whose process has
// ended and whose lock no one holds.
#include <string>

class TPrivateFolder {
public:
    // Makes the folder of Kind (a short word: "dvd"); Path() is empty where it cannot be made. A folder
    // made with AtProcessEnd false goes only with its object (or with a later sweep), never with
    // RemovePrivateFoldersNow.
    explicit TPrivateFolder(const char* Kind, bool AtProcessEnd = true);
    // Removes the folder and everything in it (links are removed, never followed).
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
    int FSlot = -1; // its place among the folders removed at the process's end, or -1
    int FLock = -1; // the folder, open and locked, where it has no such place
};

// Removes every private folder this process still has; run at the process's exit.
void RemovePrivateFoldersNow();

// Removes the private folders of Kind under the system's temporary folder whose processes have ended
// and whose lock no one holds.
void RemoveDeadPrivateFolders(const char* Kind);
