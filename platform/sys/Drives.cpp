/*
 * Gives Windows-style drive letters to DVD folders, image files and optical devices, and answers
 * questions about paths, drive types and volume labels in those terms. A table is built from the
 * listed entries first and the devices second, then sorted by letter. No table is kept between
 * calls: each mapping or drive query builds a fresh one, so a changed list or a newly attached
 * device shows at the next call. Labels come from the folder's name or the list for folders, and
 * from the UDF or ISO 9660 descriptors for discs and images. The win functions are thin fronts
 * over the same lookups.
 */
#include "platform/sys/Drives.h"
#include "platform/sys/DvdFolder.h"

#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Strings.h"
#include "platform/core/Text.h"
#include "platform/core/Utf8.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

constexpr const char* kDrivesSection = "Drives";
constexpr const char* kLabelsSection = "Labels";
constexpr const char* kOpticalDevicePrefix = "/dev/sr";
constexpr int kMaxOpticalDevices = 16;
constexpr char kLastDriveLetter = 'Z';

constexpr int kSectorSize = 2048;
// ISO 9660: the primary volume descriptor lies in sector 16; its volume identifier is 32 bytes
// at offset 40.
constexpr int kIsoPrimaryDescriptorSector = 16;
constexpr int kIsoVolumeIdOffset = 40;
constexpr int kIsoVolumeIdSize = 32;
// UDF: the anchor volume descriptor pointer lies in sector 256 and points at the main volume
// descriptor sequence, whose logical volume descriptor holds the volume identifier (a 128-byte
// dstring at offset 84).
constexpr int kUdfAnchorSector = 256;
constexpr std::uint16_t kUdfTagAnchor = 2;
constexpr std::uint16_t kUdfTagLogicalVolume = 6;
constexpr std::uint16_t kUdfTagTerminator = 8;
constexpr int kUdfVolumeIdOffset = 84;
constexpr int kUdfVolumeIdSize = 128;
// Bounds the descriptor search, so that a damaged length field cannot send it through millions of
// sectors.
constexpr int kUdfMaxSequenceSectors = 64;

constexpr win::DWORD kMaxComponentLength = 255;

std::uint16_t Le16(const unsigned char* P) {
    return static_cast<std::uint16_t>(P[0] | P[1] << 8);
}

std::uint32_t Le32(const unsigned char* P) {
    // Each byte is widened to unsigned before the shift; a byte of 0x80 or more shifted by 24 as a
    // plain int would not fit the signed type.
    return static_cast<std::uint32_t>(P[0]) | static_cast<std::uint32_t>(P[1]) << 8 |
           static_cast<std::uint32_t>(P[2]) << 16 | static_cast<std::uint32_t>(P[3]) << 24;
}

bool ReadSector(std::ifstream& In, std::uint32_t Sector, unsigned char* Buffer) {
    // A short read leaves the stream in a failed state, in which seekg does nothing. Clearing it
    // first lets one stream serve several attempts, such as the ISO search after a failed UDF
    // search.
    In.clear();
    In.seekg(std::streamoff(Sector) * kSectorSize);
    In.read(reinterpret_cast<char*>(Buffer), kSectorSize);
    // A partly filled buffer counts as a failure, so callers may read any offset of the sector
    // after true. After false the buffer must not be used.
    return In.gcount() == kSectorSize;
}

// A UDF dstring: compression id 8 (one byte a character) or 16 (two, big-endian), the characters,
// and in the last byte the number of bytes used including the compression id.
std::string UdfDString(const unsigned char* Field, int Size) {
    // The count is held to Size - 1, so a wrong length byte cannot lead past the field or take the
    // length byte itself as text. With id 8 and a count of 6, bytes 1 to 5 are the text.
    int used = std::min<int>(Field[Size - 1], Size - 1);
    std::string out;
    if (Field[0] == 8) {
        for (int i = 1; i < used; ++i)
            AppendUtf8(out, Field[i]);
    } else if (Field[0] == 16) {
        std::u16string units;
        // Only whole pairs are taken: a count of 6 gives the pairs (1,2) and (3,4), and byte 5 is
        // dropped. A count of 0 or 1 gives an empty text.
        for (int i = 1; i + 1 < used; i += 2)
            units += static_cast<char16_t>(Field[i] << 8 | Field[i + 1]);
        out = Utf16ToUtf8(units);
    }
    // Still empty for any other compression id, which the caller takes as no label.
    return out;
}

std::string UdfVolumeLabel(std::ifstream& In) {
    unsigned char sector[kSectorSize];
    if (!ReadSector(In, kUdfAnchorSector, sector) || Le16(sector) != kUdfTagAnchor) return "";
    // The anchor's 16-byte tag is followed by the extent of the main sequence: its length in
    // bytes, then its first sector.
    std::uint32_t length = Le32(sector + 16);
    std::uint32_t location = Le32(sector + 20);
    // A length of 32768 bytes gives 16 sectors. One below 2048 gives none, and the label stays
    // empty.
    std::uint32_t count = std::min<std::uint32_t>(length / kSectorSize, kUdfMaxSequenceSectors);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!ReadSector(In, location + i, sector)) return "";
        std::uint16_t tag = Le16(sector);
        if (tag == kUdfTagLogicalVolume) return UdfDString(sector + kUdfVolumeIdOffset, kUdfVolumeIdSize);
        if (tag == kUdfTagTerminator) break;
    }
    return "";
}

std::string IsoVolumeLabel(std::ifstream& In) {
    unsigned char sector[kSectorSize];
    if (!ReadSector(In, kIsoPrimaryDescriptorSector, sector)) return "";
    // Type 1 marks the primary descriptor and "CD001" the standard. Without both, the bytes at the
    // label's offset mean something else.
    if (sector[0] != 1 || std::memcmp(sector + 1, "CD001", 5) != 0) return "";
    std::string label(reinterpret_cast<char*>(sector + kIsoVolumeIdOffset), kIsoVolumeIdSize);
    // The identifier is padded to its full 32 bytes with blanks, which are not part of the label.
    return TrimRight(label);
}

bool IsDirectory(const std::string& Path) {
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The name a DVD folder goes by: its own name, or its parent's for a VIDEO_TS folder.
std::string FolderLabel(const std::string& Folder) {
    std::string dir = ExcludeTrailingPathDelimiter(NormalizePath(Folder));
    std::string name = ExtractFileName(dir);
    // For "/dvds/FILM/VIDEO_TS" the last name is VIDEO_TS, which would be the same for every disc,
    // so the parent's name FILM is taken.
    if (IsVideoTsName(name)) name = ExtractFileName(ExcludeTrailingPathDelimiter(ExtractFilePath(dir)));
    return name;
}

} // namespace

TDriveTable TDriveTable::Load(const std::string& IniPath, const std::vector<std::string>& Devices) {
    TDriveTable table;
    if (FileExists(IniPath)) {
        TMemIniFile ini(IniPath);
        TStringList keys;
        ini.ReadSection(kDrivesSection, keys);
        std::string base = ExtractFilePath(ExpandFileName(IniPath));
        for (int i = 0; i < keys.Count(); ++i) {
            const std::string key = Trim(keys[i]);
            // Keys are single letters; a longer one such as "DD" or "D:" is skipped rather than
            // cut to its first letter.
            if (key.size() != 1) continue;
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
            // The first usable line for a letter wins. Since Find ignores case, "d" after "D" is a
            // duplicate too.
            if (letter < kFirstDriveLetter || letter > kLastDriveLetter || table.Find(letter)) continue;
            std::string path = Trim(ini.ReadString(kDrivesSection, key, ""));
            // A letter listed without a path is not taken, so a device may still get it.
            if (path.empty()) continue;
            if (!IsPathDelimiter(path[0])) path = base + path;
            TDriveEntry entry;
            entry.Letter = letter;
            entry.Path = NormalizePath(path);
            entry.Label = Trim(ini.ReadString(kLabelsSection, key, ""));
            table.FEntries.push_back(entry);
        }
    }
    char letter = kFirstDriveLetter;
    for (const std::string& device : Devices) {
        // Runs after the listed entries are in, because they hold their letters. With D and F
        // listed, two devices get E and G.
        while (letter <= kLastDriveLetter && table.Find(letter))
            ++letter;
        // Once Z is taken, the remaining devices go without a letter.
        if (letter > kLastDriveLetter) break;
        TDriveEntry entry;
        entry.Letter = letter;
        entry.Path = device;
        entry.Device = true;
        table.FEntries.push_back(entry);
    }
    // Devices were added after the listed entries, so the table needs sorting to run in letter
    // order. No two entries share a letter, so the order is unambiguous.
    std::sort(table.FEntries.begin(), table.FEntries.end(),
              [](const TDriveEntry& a, const TDriveEntry& b) { return a.Letter < b.Letter; });
    return table;
}

// The pointer leads into this table's own entries. It is valid only while the table lives and its
// entries do not change, so callers that keep the pointer must keep the table too.
const TDriveEntry* TDriveTable::Find(char Letter) const {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(Letter)));
    for (const TDriveEntry& e : FEntries)
        if (e.Letter == upper) return &e;
    return nullptr;
}

std::vector<std::string> OpticalDevices() {
    std::vector<std::string> devices;
    // The numbers are all tried, since a removed drive can leave a gap: sr1 may exist without sr0.
    for (int i = 0; i < kMaxOpticalDevices; ++i) {
        std::string path = kOpticalDevicePrefix + std::to_string(i);
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode)) devices.push_back(path);
    }
    return devices;
}

std::string DrivesFilePath() {
    return ExecutableFolder() + kDrivesFileName;
}

TDriveTable CurrentDrives() {
    return TDriveTable::Load(DrivesFilePath(), OpticalDevices());
}

char DriveLetterOf(const std::string& Path) {
    if (Path.size() < 2 || Path[1] != ':' || !std::isalpha(static_cast<unsigned char>(Path[0]))) return 0;
    // "D:" and "D:\x" name a drive, while "D:x", a path relative to a drive's current folder in
    // Windows, does not.
    if (Path.size() > 2 && !IsPathDelimiter(Path[2])) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(Path[0])));
}

std::string MapDrivePath(const std::string& Path) {
    char letter = DriveLetterOf(Path);
    if (!letter) return Path;
    // Held in a local because the entry pointer below leads into it.
    TDriveTable drives = CurrentDrives();
    const TDriveEntry* drive = drives.Find(letter);
    if (!drive) return Path;
    // Skips the letter, colon and separator. "D:" and "D:\" have nothing after them and give the
    // drive's own path without an added separator.
    std::string rest = Path.size() > 3 ? NormalizePath(Path.substr(3)) : std::string();
    if (rest.empty()) return drive->Path;
    return IncludeTrailingPathDelimiter(drive->Path) + rest;
}

std::string ReadVolumeLabel(const std::string& DeviceOrImage) {
    std::ifstream in(DeviceOrImage, std::ios::binary);
    if (!in) return "";
    std::string label = UdfVolumeLabel(in);
    if (label.empty()) label = IsoVolumeLabel(in);
    return label;
}

bool DriveVolumeLabel(const TDriveEntry& Drive, std::string& Label) {
    if (IsDirectory(Drive.Path)) {
        // For a folder the listed label beats the folder's name; for a disc or image below, the
        // label read from it beats the listed one.
        Label = Drive.Label.empty() ? FolderLabel(Drive.Path) : Drive.Label;
        return true;
    }
    Label = ReadVolumeLabel(Drive.Path);
    if (Label.empty() && !Drive.Label.empty()) Label = Drive.Label;
    return !Label.empty();
}

namespace win {

UINT GetDriveType(const char* RootPathName) {
    if (!RootPathName) return DRIVE_NO_ROOT_DIR;
    char letter = DriveLetterOf(RootPathName);
    // A letter in the table is enough; whether a disc is in the drive is not looked at.
    if (letter && CurrentDrives().Find(letter)) return DRIVE_CDROM;
    return DRIVE_NO_ROOT_DIR;
}

BOOL GetVolumeInformation(const char* RootPathName, char* VolumeNameBuffer, DWORD VolumeNameSize,
                          DWORD* VolumeSerialNumber, DWORD* MaximumComponentLength, DWORD* FileSystemFlags,
                          char* FileSystemNameBuffer, DWORD FileSystemNameSize) {
    char letter = RootPathName ? DriveLetterOf(RootPathName) : 0;
    if (!letter) return 0;
    TDriveTable drives = CurrentDrives();
    const TDriveEntry* drive = drives.Find(letter);
    std::string label;
    // On failure the caller's buffers are left as they were, since nothing is written before this
    // point.
    if (!drive || !DriveVolumeLabel(*drive, label)) return 0;
    auto copy = [](char* Buffer, DWORD Size, const std::string& Text) {
        if (!Buffer || Size == 0) return;
        // Leaves room for the closing zero: a buffer of 8 bytes gets at most 7 bytes of text.
        std::size_t n = std::min<std::size_t>(Size - 1, Text.size());
        std::memcpy(Buffer, Text.data(), n);
        Buffer[n] = 0;
    };
    copy(VolumeNameBuffer, VolumeNameSize, label);
    // The file system is named UDF whichever way the label was found, also for folders.
    copy(FileSystemNameBuffer, FileSystemNameSize, "UDF");
    if (VolumeSerialNumber) *VolumeSerialNumber = 0;
    if (MaximumComponentLength) *MaximumComponentLength = kMaxComponentLength;
    if (FileSystemFlags) *FileSystemFlags = 0;
    return 1;
}

} // namespace win
