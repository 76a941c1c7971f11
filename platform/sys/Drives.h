#pragma once
// Drive letters. From "D" on, letters name the machine's optical drives (/dev/sr0, /dev/sr1, ...)
// and the DVD folders or image files listed in Drives.ini beside the executable:
//
//   [Drives]
//   D=/home/me/dvds/SAMPLE        ; a DVD folder (holding VIDEO_TS) or a VIDEO_TS folder
//   E=sample.iso                  ; an image file; relative paths start at the folder of Drives.ini
//   [Labels]
//   D=MY_DISC                     ; the volume label of a folder (default: the folder's name)
//
// Letters listed in Drives.ini keep their place; the optical drives take the free letters from "D"
// on, in the order of their device numbers. Every such drive reports itself as optical.

#include "platform/core/Handle.h"

#include <string>
#include <vector>

constexpr char kFirstDriveLetter = 'D';
constexpr const char* kDrivesFileName = "Drives.ini";

struct TDriveEntry {
    char Letter = 0;     // upper case
    std::string Path;    // folder, image file or device
    std::string Label;   // from Drives.ini; empty when not given
    bool Device = false; // an optical drive of the machine
};

class TDriveTable {
public:
    // Reads IniPath (a missing file lists nothing) and gives free letters to Devices.
    static TDriveTable Load(const std::string& IniPath, const std::vector<std::string>& Devices);
    // The drive of Letter (either case), or null.
    const TDriveEntry* Find(char Letter) const;
    const std::vector<TDriveEntry>& Entries() const { return FEntries; }

private:
    std::vector<TDriveEntry> FEntries;
};

// The optical drive devices of the machine that exist now.
std::vector<std::string> OpticalDevices();
// Drives.ini beside the executable.
std::string DrivesFilePath();
// The drives as they are now (Drives.ini is read again at every call).
TDriveTable CurrentDrives();

// The drive letter of a path written "D:", "D:\..." or "D:/...", or 0.
char DriveLetterOf(const std::string& Path);
// The real path of a drive path ("D:\VIDEO_TS\VTS_01_0.IFO" -> ".../VIDEO_TS/VTS_01_0.IFO"); a path
// without a known drive letter comes back unchanged.
std::string MapDrivePath(const std::string& Path);
// The volume label of a disc device or image file: the UDF logical volume identifier, else the
// ISO 9660 volume identifier; empty when neither can be read.
std::string ReadVolumeLabel(const std::string& DeviceOrImage);
// The label of a drive: from the disc or image, or for a folder the label Drives.ini gives or the
// folder's name. False when the drive is unknown or its disc cannot be read.
bool DriveVolumeLabel(const TDriveEntry& Drive, std::string& Label);

namespace win {

using UINT = unsigned int;

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

// DRIVE_CDROM for a lettered drive, DRIVE_NO_ROOT_DIR for any other root.
UINT GetDriveType(const char* RootPathName);
// Fills the volume label (cut to VolumeNameSize - 1 bytes) and the other outputs that are not
// null; FALSE when the drive is unknown or has no readable disc.
BOOL GetVolumeInformation(const char* RootPathName, char* VolumeNameBuffer, DWORD VolumeNameSize,
                          DWORD* VolumeSerialNumber, DWORD* MaximumComponentLength, DWORD* FileSystemFlags,
                          char* FileSystemNameBuffer, DWORD FileSystemNameSize);

} // namespace win
