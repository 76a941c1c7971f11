#pragma once
// The registry of the other platform, kept here in one INI-format file per user
// ("<configuration folder>/vantlor/registry.ini", the folder being $XDG_CONFIG_HOME or ~/.config).
// A key is a section named by its root and its path ("HKEY_CURRENT_USER\Software\Temp\Demo"); a value
// is a line "Name=type:data" in that section, the unnamed default value having the name "@". Names
// may hold any character: those the file's syntax uses are written as %XX.
// Key and value names are looked up regardless of letter case. Every call reads the file afresh and
// every change rewrites it, so two objects on the same key see each other's writes.
//
// TRegistry is the class library's key-and-value object, TRegistryIniFile the INI-file interface on
// one registry key (sections are its subkeys, idents their values).
#include "platform/core/Exception.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class TStrings;

namespace win {

using HKEY = std::uintptr_t;
using REGSAM = std::uint32_t;

constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// The file that holds the registry. Tests put it into a folder of their own; "" goes back to the
// user's configuration folder.
std::string RegistryFileName();
void SetRegistryFolderForTesting(const std::string& Folder);

} // namespace win

// Raised for a value of the wrong type or a missing one, and for a change the access rights forbid.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry : public TObject {
public:
    TRegistry();
    explicit TRegistry(win::REGSAM Access);

    win::HKEY RootKey() const { return FRootKey; }
    // Closes the open key first.
    void SetRootKey(win::HKEY Value);
    win::REGSAM Access() const { return FAccess; }
    void SetAccess(win::REGSAM Value) { FAccess = Value; }
    // The open key's path without the root and without a leading "\", or "" with no key open.
    const std::string& CurrentPath() const { return FCurrentPath; }
    bool KeyOpen() const { return FOpen; }

    // A path starting with "\" is taken from the root, any other from the open key. OpenKey creates
    // a missing key when CanCreate is set (which needs KEY_CREATE_SUB_KEY); false when the key is
    // missing and not created. OpenKeyReadOnly opens an existing key for reading only.
    bool OpenKey(const std::string& Key, bool CanCreate);
    bool OpenKeyReadOnly(const std::string& Key);
    void CloseKey();
    bool CreateKey(const std::string& Key);
    // Removes the key with all its subkeys and values.
    bool DeleteKey(const std::string& Key);
    bool KeyExists(const std::string& Key);
    bool HasSubKeys();
    // Names of the open key's direct subkeys, and of its values ("" for the default value), in the
    // order they were first written.
    void GetKeyNames(TStrings* Strings);
    void GetValueNames(TStrings* Strings);

    bool ValueExists(const std::string& Name);
    bool DeleteValue(const std::string& Name);
    // rdUnknown for a missing value.
    TRegDataType GetDataType(const std::string& Name);
    // Bytes the value takes (strings with their terminating NUL), -1 for a missing value.
    int GetDataSize(const std::string& Name);

    // ReadString accepts string and expandable-string values and gives "" for a missing one; the
    // other reads raise ERegistryException "Invalid data type for '<name>'" for a missing value or
    // one of another type. Writes raise "Failed to set data for '<name>'" without an open key or
    // without KEY_SET_VALUE.
    std::string ReadString(const std::string& Name);
    void WriteString(const std::string& Name, const std::string& Value);
    void WriteExpandString(const std::string& Name, const std::string& Value);
    int ReadInteger(const std::string& Name);
    void WriteInteger(const std::string& Name, int Value);
    bool ReadBool(const std::string& Name);
    void WriteBool(const std::string& Name, bool Value);
    std::vector<std::uint8_t> ReadBinaryData(const std::string& Name);
    void WriteBinaryData(const std::string& Name, const std::vector<std::uint8_t>& Value);

private:
    struct Value {
        TRegDataType Type = rdUnknown;
        std::string Text;
        std::vector<std::uint8_t> Bytes;
        int Number = 0;
    };
    std::string Resolve(const std::string& Key) const;
    std::string Section(const std::string& Path) const;
    bool Exists(const std::string& Path) const;
    void Create(const std::string& Path);
    Value Read(const std::string& Name);
    void Write(const std::string& Name, const std::string& Data);

    win::HKEY FRootKey = win::HKEY_CURRENT_USER;
    win::REGSAM FAccess = win::KEY_ALL_ACCESS;
    std::string FCurrentPath;
    bool FOpen = false;
    bool FReadOnly = false;
};

class TRegistryIniFile : public TCustomIniFile {
public:
    // Opens (creating it) the key FileName under HKEY_CURRENT_USER; an empty name opens no key, and
    // the caller sets the root and opens one through RegIniFile().
    explicit TRegistryIniFile(const std::string& FileName, win::REGSAM Access = win::KEY_ALL_ACCESS);
    ~TRegistryIniFile() override;

    TRegistry& RegIniFile() { return FRegistry; }

    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default) override;
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value) override;
    int ReadBinaryStream(const std::string& Section, const std::string& Ident, TStream* Value) override;
    void WriteBinaryStream(const std::string& Section, const std::string& Ident, TStream* Value) override;
    using TCustomIniFile::ReadSection;
    using TCustomIniFile::ReadSections;
    using TCustomIniFile::ReadSectionValues;
    void ReadSection(const std::string& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void ReadSectionValues(const std::string& Section, TStrings* Strings) override;
    bool SectionExists(const std::string& Section) override;
    bool ValueExists(const std::string& Section, const std::string& Ident) override;
    void EraseSection(const std::string& Section) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    void UpdateFile() override {}

private:
    // Opens Section below the key this object was opened on, for reading or (creating it) writing;
    // false when reading a missing section.
    bool Enter(TRegistry& Reg, const std::string& Section, bool ForWriting);

    TRegistry FRegistry;
};
