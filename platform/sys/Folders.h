#pragma once
// The system's special folders: the temporary folder, the user's home, desktop and documents folders.
#include <string>

namespace win {

constexpr int MAX_PATH = 260;
constexpr int CSIDL_DESKTOP = 0;  // the user's desktop folder
constexpr int CSIDL_PERSONAL = 5; // the user's documents folder
constexpr int CSIDL_PROFILE = 40; // the user's home folder

// The temporary folder with a trailing "/": $TMPDIR when it names an existing folder, else "/tmp".
std::string GetTempPath();
// The long form of a path; this system has no short names, so the path comes back as it is.
std::string GetLongPathName(const std::string& ShortPath);

// The folder of the given kind without a trailing separator, or "" for a kind this system does not
// know. CSIDL_PERSONAL is the documents folder of the desktop's user folders (XDG_DOCUMENTS_DIR in
// user-dirs.dirs or in the environment), else $HOME/Documents, else $HOME; CSIDL_DESKTOP the same
// with XDG_DESKTOP_DIR and $HOME/Desktop; CSIDL_PROFILE is $HOME. With Create set a missing folder is
// created first. The owner window is not used.
std::string SHGetSpecialFolderPath(const void* Owner, int Folder, bool Create);

} // namespace win
