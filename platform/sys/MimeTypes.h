#pragma once
// A file's type as the shared MIME database names it, and the names the freedesktop icon themes give
// that type's icons: both through GIO, which reads the database.
#include <string>
#include <vector>

namespace sys {

// The MIME type of a folder.
inline constexpr const char* kFolderMimeType = "inode/directory";
// The type of a file whose name and bytes say nothing.
inline constexpr const char* kUnknownMimeType = "application/octet-stream";
// The types of the special files, which are never opened to be typed.
inline constexpr const char* kFifoMimeType = "inode/fifo";
inline constexpr const char* kCharDeviceMimeType = "inode/chardevice";
inline constexpr const char* kBlockDeviceMimeType = "inode/blockdevice";
inline constexpr const char* kSocketMimeType = "inode/socket";

// The MIME type of a file of that name, by its name alone (kUnknownMimeType when the name says
// nothing). The file need not exist.
std::string MimeTypeOfName(const std::string& Name);
// The MIME type of the file or folder at Path: kFolderMimeType for a folder; a file by its name and,
// where the name does not decide, by its first bytes; a named pipe, a device or a socket by its kind,
// without opening it. "" when Path does not exist.
std::string MimeTypeOfFile(const std::string& Path);
// The theme icon names of a MIME type, the most particular first, without the one-colour
// ("symbolic") ones.
std::vector<std::string> MimeTypeIconNames(const std::string& MimeType);

} // namespace sys
