/*
 * Reads and writes named settings either in an INI file or under a registry key, chosen by the
 * path type. The setters only store a value and raise FRefresh; the storage is opened at the next
 * access. Reads, writes and erasures go through Storage(), which lets CheckAccess rebuild the
 * storage if needed and then hands over the live one. Listing a section's values in registry mode
 * differs: the lines are built here through a separate registry object.
 */
#include "rz/base/RzRegIniFile.h"

#include "platform/core/Files.h"
#include "platform/core/Strings.h"
#include "platform/core/Text.h"
#include "platform/gui/Forms.h"

#include <unistd.h>

namespace {

const char* const kRegistryDefaultFolder = "\\Software\\Temp\\";
const char* const kIniExtension = ".ini";

// Without an Application object the name comes from the running process's /proc link. readlink
// adds no terminating zero, so the string is built from the returned length; a failed call gives
// -1 and leaves just the folder.
std::string ExecutableName() {
    if (Application) return Application->ExeName();
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    return ExecutableFolder() + (n > 0 ? ExtractFileName(std::string(path, static_cast<size_t>(n))) : "");
}

std::string ApplicationTitle() {
    return Application ? Application->Title : std::string();
}

} // namespace

win::HKEY RegKeyToHKEY(TRzRegKey Key) {
    // The enum value is the index, so the table must keep the order of TRzRegKey.
    static const win::HKEY kKeys[] = {
        win::HKEY_CLASSES_ROOT,     win::HKEY_CURRENT_USER,   win::HKEY_LOCAL_MACHINE, win::HKEY_USERS,
        win::HKEY_PERFORMANCE_DATA, win::HKEY_CURRENT_CONFIG, win::HKEY_DYN_DATA};
    return kKeys[Key];
}

win::REGSAM RegAccessToMask(TRzRegAccess Access) {
    // Indexed by the TRzRegAccessKey value, so the order must match that enum. The flags are ORed:
    // KEY_QUERY_VALUE (1) and KEY_SET_VALUE (2) together give 3, and an empty set gives 0.
    static const win::REGSAM kMasks[] = {
        win::KEY_QUERY_VALUE, win::KEY_SET_VALUE,   win::KEY_CREATE_SUB_KEY, win::KEY_ENUMERATE_SUB_KEYS,
        win::KEY_NOTIFY,      win::KEY_CREATE_LINK, win::KEY_READ,           win::KEY_WRITE,
        win::KEY_EXECUTE,     win::KEY_ALL_ACCESS};
    win::REGSAM mask = 0;
    for (int i = keyQueryValue; i <= keyAllAccess; ++i)
        if (Access.Contains(static_cast<TRzRegAccessKey>(i))) mask |= kMasks[i];
    return mask;
}

TRzRegIniFile::TRzRegIniFile(TComponent* AOwner) : TComponent(AOwner) {}

TRzRegIniFile::~TRzRegIniFile() = default;

// An unchanged value returns early and keeps the open storage. Otherwise the old storage stays
// open until the next access, so several setters in a row cost one reopening.
void TRzRegIniFile::SetPath(const std::string& Value) {
    if (Value == FPath) return;
    FPath = Value;
    FRefresh = true;
}

void TRzRegIniFile::SetPathType(TRzPathType Value) {
    if (Value == FPathType) return;
    FPathType = Value;
    FRefresh = true;
}

void TRzRegIniFile::SetRegKey(TRzRegKey Value) {
    if (Value == FRegKey) return;
    FRegKey = Value;
    FRefresh = true;
}

void TRzRegIniFile::SetRegAccess(TRzRegAccess Value) {
    if (Value == FRegAccess) return;
    FRegAccess = Value;
    FRefresh = true;
}

// Drops the old storage and opens one for the present settings. FRefresh is cleared last, so if
// opening throws, the next access tries again.
void TRzRegIniFile::CheckAccess() {
    if (!FRefresh) return;
    FIniFile.reset();
    FRegIniFile.reset();
    std::string path = FPath;
    if (FPathType == ptRegistry) {
        if (path.empty()) {
            // The application title comes first, then the program's file name without its
            // extension: demo.exe with no title gets \Software\Temp\demo.
            std::string title = ApplicationTitle();
            if (title.empty()) title = ChangeFileExt(ExtractFileName(ExecutableName()), "");
            path = kRegistryDefaultFolder + title;
        }
        FRegIniFile = std::make_unique<TRegistryIniFile>("", RegAccessToMask(FRegAccess));
        // The root must be set before OpenKey, which looks the path up under it; true lets it
        // create a missing key.
        FRegIniFile->RegIniFile().SetRootKey(RegKeyToHKEY(FRegKey));
        FRegIniFile->RegIniFile().OpenKey(path, true);
    } else {
        // An empty path puts the file beside the program: /opt/demo/demo.exe gives
        // /opt/demo/demo.ini.
        if (path.empty()) path = ChangeFileExt(ExecutableName(), kIniExtension);
        FIniFile = std::make_unique<TIniFile>(path);
    }
    // Keeps the path actually used, a default included, because RegistrySectionValues builds its
    // key from FPath.
    FPath = path;
    FRefresh = false;
}

TCustomIniFile& TRzRegIniFile::Storage() {
    // Must run before the pointers are read, since it fills the one that matches FPathType. The
    // returned reference holds until a changed setting makes a later call rebuild the storage.
    CheckAccess();
    if (FPathType == ptRegistry) return *FRegIniFile;
    return *FIniFile;
}

// Even a query opens the storage after a change of settings, which in registry mode can create the
// base key.
bool TRzRegIniFile::SectionExists(const std::string& Section) {
    return Storage().SectionExists(Section);
}

bool TRzRegIniFile::ValueExists(const std::string& Section, const std::string& Name) {
    return Storage().ValueExists(Section, Name);
}

bool TRzRegIniFile::ReadBool(const std::string& Section, const std::string& Name, bool Default) {
    return Storage().ReadBool(Section, Name, Default);
}

void TRzRegIniFile::WriteBool(const std::string& Section, const std::string& Name, bool Value) {
    Storage().WriteBool(Section, Name, Value);
}

TDateTime TRzRegIniFile::ReadDate(const std::string& Section, const std::string& Name, TDateTime Default) {
    return Storage().ReadDate(Section, Name, Default);
}

void TRzRegIniFile::WriteDate(const std::string& Section, const std::string& Name, TDateTime Value) {
    Storage().WriteDate(Section, Name, Value);
}

TDateTime TRzRegIniFile::ReadDateTime(const std::string& Section, const std::string& Name,
                                      TDateTime Default) {
    return Storage().ReadDateTime(Section, Name, Default);
}

void TRzRegIniFile::WriteDateTime(const std::string& Section, const std::string& Name, TDateTime Value) {
    Storage().WriteDateTime(Section, Name, Value);
}

double TRzRegIniFile::ReadFloat(const std::string& Section, const std::string& Name, double Default) {
    return Storage().ReadFloat(Section, Name, Default);
}

void TRzRegIniFile::WriteFloat(const std::string& Section, const std::string& Name, double Value) {
    Storage().WriteFloat(Section, Name, Value);
}

int TRzRegIniFile::ReadInteger(const std::string& Section, const std::string& Name, int Default) {
    return Storage().ReadInteger(Section, Name, Default);
}

void TRzRegIniFile::WriteInteger(const std::string& Section, const std::string& Name, int Value) {
    Storage().WriteInteger(Section, Name, Value);
}

std::string TRzRegIniFile::ReadString(const std::string& Section, const std::string& Name,
                                      const std::string& Default) {
    return Storage().ReadString(Section, Name, Default);
}

void TRzRegIniFile::WriteString(const std::string& Section, const std::string& Name,
                                const std::string& Value) {
    Storage().WriteString(Section, Name, Value);
}

TDateTime TRzRegIniFile::ReadTime(const std::string& Section, const std::string& Name, TDateTime Default) {
    return Storage().ReadTime(Section, Name, Default);
}

void TRzRegIniFile::WriteTime(const std::string& Section, const std::string& Name, TDateTime Value) {
    Storage().WriteTime(Section, Name, Value);
}

int TRzRegIniFile::ReadBinaryStream(const std::string& Section, const std::string& Name, TStream* Value) {
    return Storage().ReadBinaryStream(Section, Name, Value);
}

void TRzRegIniFile::WriteBinaryStream(const std::string& Section, const std::string& Name, TStream* Value) {
    Storage().WriteBinaryStream(Section, Name, Value);
}

// Delivers the value names only; ReadSectionValues gives name=value lines.
void TRzRegIniFile::ReadSection(const std::string& Section, TStrings* Strings) {
    Storage().ReadSection(Section, Strings);
}

void TRzRegIniFile::ReadSections(TStrings* Strings) {
    Storage().ReadSections(Strings);
}

void TRzRegIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) {
    // Needed in registry mode too, although the result goes unused there: it fills in a default
    // FPath before the section's key is built from it.
    TCustomIniFile& storage = Storage();
    if (FPathType == ptRegistry)
        RegistrySectionValues(Section, Strings);
    else
        storage.ReadSectionValues(Section, Strings);
}

void TRzRegIniFile::RegistrySectionValues(const std::string& Section, TStrings* Strings) {
    // A separate object leaves the current key of the open storage where it is.
    TRegistry reg;
    reg.SetRootKey(RegKeyToHKEY(FRegKey));
    std::string key = FPath;
    if (key.empty() || key.back() != '\\') key += "\\";
    key += Section;
    TUpdateScope<TStrings> update(Strings);
    // Cleared before the key is tried, so a section that can't be opened yields an empty list.
    Strings->Clear();
    if (!reg.OpenKey(key, false)) return;
    TStringList names;
    reg.GetValueNames(&names);
    names.Sort();
    for (int i = 0; i < names.Count(); ++i) {
        const std::string name = names.Strings(i);
        // A key's default value has no name; it is listed as "Default" but still read by its real,
        // empty name.
        const std::string shown = name.empty() ? "Default" : name;
        switch (reg.GetDataType(name)) {
        case rdString:
        case rdExpandString:
            Strings->Add(Format("%s=%s", {shown, reg.ReadString(name)}));
            break;
        case rdInteger:
            Strings->Add(Format("%s=%d", {shown, reg.ReadInteger(name)}));
            break;
        case rdBinary: {
            // Two hex digits and a space per byte: the bytes 10 and 255 under the name Data give
            // "Data=0A FF " with the trailing space kept.
            std::string line = shown + "=";
            for (std::uint8_t b : reg.ReadBinaryData(name))
                line += IntToHex(static_cast<int>(b), 2) + " ";
            Strings->Add(line);
            break;
        }
        default:
            // Other types still get a line, so the list shows that the value exists.
            Strings->Add(Format("%s=%s", {shown, "Unknown Data Type"}));
            break;
        }
    }
}

void TRzRegIniFile::EraseSection(const std::string& Section) {
    Storage().EraseSection(Section);
}

// Despite the name, this removes one named value from the section, while EraseSection removes the
// section as a whole.
void TRzRegIniFile::DeleteKey(const std::string& Section, const std::string& Name) {
    Storage().DeleteKey(Section, Name);
}
