#pragma once
// The shell's system image lists: one of small and one of large icons of files and folders, which
// hold the same icons at the same indexes. They fill as icons are asked for: a file's icon is the
// desktop icon theme's picture for its MIME type (sys/MimeTypes, sys/IconTheme), each picture
// added once. Index 0 is the icon of a file of unknown type, which also stands in for an icon the
// theme does not have.
#include "platform/gui/NativeImageList.h"

#include <string>

namespace win {

constexpr int kSmallShellIconSize = 16;
constexpr int kLargeShellIconSize = 32;

// The system image list of small or of large icons; it lives as long as the process.
HIMAGELIST ShellImageList(bool Small);

// The index of the icon of the file or folder at Path in the system image lists, added to both on
// first use. A file's type comes from its name and, where the name does not decide, from its first
// bytes. With NameOnly the path need not exist: only its name counts, as a file's, or as a
// folder's when Folder is set. -1 when Path does not exist (and NameOnly is not set).
int ShellIconIndex(const std::string& Path, bool NameOnly, bool Folder = false);

} // namespace win
