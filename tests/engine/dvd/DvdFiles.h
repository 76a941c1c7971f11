#pragma once
// The files of a DVD folder for tests that damage them: whole files as bytes, the big-endian fields
// of the information files, and a copy of a folder whose VOBs are linked rather than copied.

#include "tests/engine/dvd/TestDvds.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testdvd {

constexpr std::size_t kSectorSize = 2048;
// Fields of a title set's information file: the sectors of its time map table and of its address
// map (whose first field is the offset of its last byte).
constexpr std::size_t kTimeMapTableField = 0xd4;
constexpr std::size_t kAddressMapField = 0xe4;

// Read in one piece: a byte at a time, a disc image took seconds under the sanitizers. Empty where the
// file cannot be read.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
    std::vector<std::uint8_t> bytes(size > 0 ? std::size_t(size) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) bytes.clear();
    return bytes;
}

inline void WriteBytes(const std::filesystem::path& Path, const std::vector<std::uint8_t>& Bytes) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

inline std::uint32_t U32(const std::vector<std::uint8_t>& B, std::size_t At) {
    return std::uint32_t(B.at(At)) << 24 | std::uint32_t(B.at(At + 1)) << 16 |
           std::uint32_t(B.at(At + 2)) << 8 | B.at(At + 3);
}

inline void PutU32(std::vector<std::uint8_t>& B, std::size_t At, std::uint32_t Value) {
    for (int i = 0; i < 4; ++i)
        B.at(At + i) = std::uint8_t(Value >> (24 - 8 * i));
}

inline void PutU16(std::vector<std::uint8_t>& B, std::size_t At, std::uint16_t Value) {
    B.at(At) = std::uint8_t(Value >> 8);
    B.at(At + 1) = std::uint8_t(Value);
}

// A copy of the DVD folder Dvd as the DVD folder To: the information files copied, the VOBs linked;
// its VIDEO_TS folder named VideoTs, and each file named as Rename names it (given its own name).
// Answers To, which holds the VIDEO_TS folder.
inline std::filesystem::path CopyDvdFolderAs(const std::string& Dvd, const std::filesystem::path& To,
                                             const std::string& VideoTs,
                                             std::string (*Rename)(const std::string& Name)) {
    namespace fs = std::filesystem;
    fs::create_directories(To / VideoTs);
    for (const auto& entry : fs::directory_iterator(fs::path(Dvd) / "VIDEO_TS")) {
        fs::path target = To / VideoTs / Rename(entry.path().filename().string());
        if (entry.path().extension() == ".VOB")
            fs::create_symlink(entry.path(), target);
        else
            fs::copy_file(entry.path(), target);
    }
    return To;
}

// A copy of the DVD folder Dvd as the DVD folder To, under the names it has.
inline std::filesystem::path CopyDvdFolderTo(const std::string& Dvd, const std::filesystem::path& To) {
    return CopyDvdFolderAs(Dvd, To, "VIDEO_TS", [](const std::string& Name) { return Name; });
}

// A copy of the DVD folder Dvd in Temp, as CopyDvdFolderTo.
inline std::filesystem::path CopyDvdFolder(const std::string& Dvd, const TempDir& Temp) {
    return CopyDvdFolderTo(Dvd, std::filesystem::path(Temp.Path()) / "dvd");
}

// An image of the DVD folder Dvd beside it (Dvd with ".iso" added), made as the test DVDs' images are:
// files of one inode, and the files links lead to, take one extent that each of their entries points
// at. Empty where it cannot be made.
inline std::filesystem::path ImageOfFolder(const std::filesystem::path& Dvd) {
    const std::filesystem::path image = Dvd.string() + ".iso";
    const std::string command =
        "genisoimage -quiet -udf -follow-links -o '" + image.string() + "' '" + Dvd.string() + "'";
    return std::system(command.c_str()) == 0 ? image : std::filesystem::path();
}

} // namespace testdvd
