#pragma once
// Storage of settings for the library's components, in an INI file or in the registry, chosen by
// PathType. The storage object is made on the first operation after a location property changed.
#include "platform/core/IniFiles.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Set.h"

#include <memory>
#include <string>

class TStream;
class TStrings;

enum TRzPathType { ptIniFile, ptRegistry };
enum TRzRegKey {
    hkeyClassesRoot,
    hkeyCurrentUser,
    hkeyLocalMachine,
    hkeyUsers,
    hkeyPerformanceData,
    hkeyCurrentConfig,
    hkeyDynData
};
enum TRzRegAccessKey {
    keyQueryValue,
    keySetValue,
    keyCreateSubKey,
    keyEnumerateSubKeys,
    keyNotify,
    keyCreateLink,
    keyRead,
    keyWrite,
    keyExecute,
    keyAllAccess
};
using TRzRegAccess = TSet<TRzRegAccessKey>;

win::HKEY RegKeyToHKEY(TRzRegKey Key);
win::REGSAM RegAccessToMask(TRzRegAccess Access);

class TRzRegIniFile : public TComponent {
public:
    explicit TRzRegIniFile(TComponent* AOwner);
    ~TRzRegIniFile() override;

    // The INI file name or the registry key path; empty means the program's default (the executable's
    // name with ".ini", or "\Software\Temp\<application title>"). After the first operation it
    // reads as the location actually used.
    const std::string& Path() const { return FPath; }
    void SetPath(const std::string& Value);
    TRzPathType PathType() const { return FPathType; }
    void SetPathType(TRzPathType Value);
    TRzRegKey RegKey() const { return FRegKey; }
    void SetRegKey(TRzRegKey Value);
    TRzRegAccess RegAccess() const { return FRegAccess; }
    void SetRegAccess(TRzRegAccess Value);

    bool SectionExists(const std::string& Section);
    bool ValueExists(const std::string& Section, const std::string& Name);
    bool ReadBool(const std::string& Section, const std::string& Name, bool Default);
    void WriteBool(const std::string& Section, const std::string& Name, bool Value);
    TDateTime ReadDate(const std::string& Section, const std::string& Name, TDateTime Default);
    void WriteDate(const std::string& Section, const std::string& Name, TDateTime Value);
    TDateTime ReadDateTime(const std::string& Section, const std::string& Name, TDateTime Default);
    void WriteDateTime(const std::string& Section, const std::string& Name, TDateTime Value);
    double ReadFloat(const std::string& Section, const std::string& Name, double Default);
    void WriteFloat(const std::string& Section, const std::string& Name, double Value);
    int ReadInteger(const std::string& Section, const std::string& Name, int Default);
    void WriteInteger(const std::string& Section, const std::string& Name, int Value);
    std::string ReadString(const std::string& Section, const std::string& Name, const std::string& Default);
    void WriteString(const std::string& Section, const std::string& Name, const std::string& Value);
    TDateTime ReadTime(const std::string& Section, const std::string& Name, TDateTime Default);
    void WriteTime(const std::string& Section, const std::string& Name, TDateTime Value);
    int ReadBinaryStream(const std::string& Section, const std::string& Name, TStream* Value);
    void WriteBinaryStream(const std::string& Section, const std::string& Name, TStream* Value);
    void ReadSection(const std::string& Section, TStrings* Strings);
    void ReadSections(TStrings* Strings);
    // One "name=value" line per value. In the registry: values sorted by name, integers in decimal,
    // binary data as "XX " per byte, the unnamed value as "Default", other types "Unknown Data Type";
    // an empty list when the key cannot be opened.
    void ReadSectionValues(const std::string& Section, TStrings* Strings);
    void EraseSection(const std::string& Section);
    void DeleteKey(const std::string& Section, const std::string& Name);

private:
    // Resolves the location and makes the storage object when a location property changed.
    void CheckAccess();
    TCustomIniFile& Storage();
    void RegistrySectionValues(const std::string& Section, TStrings* Strings);

    std::string FPath;
    TRzPathType FPathType = ptIniFile;
    TRzRegKey FRegKey = hkeyCurrentUser;
    TRzRegAccess FRegAccess = keyAllAccess;
    std::unique_ptr<TIniFile> FIniFile;
    std::unique_ptr<TRegistryIniFile> FRegIniFile;
    bool FRefresh = true;
};
