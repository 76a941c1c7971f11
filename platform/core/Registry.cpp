/*
 * Maps registry keys and typed values onto the sections and lines of an INI file. A TRegistry call
 * resolves its path, turns it into a section name and loads the file into a new Store; changes to
 * keys or values end with Store::Save. Typed reads go through Read, which strips the type prefix,
 * and typed writes go through Write, which checks the right to change. A key has to be opened
 * before its values are used: without one Read finds nothing and Write throws. TRegistryIniFile
 * serves calls that name a section through a temporary TRegistry, so its own FRegistry stays on
 * the key it was opened on.
 */
#include "platform/core/Registry.h"

#include "platform/core/Files.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "platform/core/Text.h"

#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

// Guards testFolder, which RegistryFileName reads and SetRegistryFolderForTesting replaces.
std::mutex folderLock;
std::string testFolder;

// The name of the unnamed default value in the file.
const char* const kDefaultValueName = "@";

struct RootName {
    win::HKEY Key;
    const char* Name;
};
const RootName kRoots[] = {
    {win::HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {win::HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {win::HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {win::HKEY_USERS, "HKEY_USERS"},
    {win::HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA"},
    {win::HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
    {win::HKEY_DYN_DATA, "HKEY_DYN_DATA"},
};

// A key outside the table still gets a stable section name from its number: 0x80000010 gives
// "HKEY_80000010".
std::string RootText(win::HKEY Key) {
    for (const RootName& root : kRoots)
        if (root.Key == Key) return root.Name;
    return "HKEY_" + IntToHex(static_cast<std::int64_t>(Key), 8);
}

// Type prefixes of stored values.
struct TypeName {
    TRegDataType Type;
    const char* Prefix;
};
// The order is free, since no prefix is the beginning of another. Read tries them in turn, and the
// typed Write methods of TRegistry spell the same prefixes out, so a change here has to be made
// there too.
const TypeName kTypes[] = {
    {rdString, "sz:"}, {rdExpandString, "expand_sz:"}, {rdInteger, "dword:"}, {rdBinary, "hex:"}};

// Strings are stored between quotes with "\", CR and LF escaped, so that blanks at either end and
// line breaks survive the file.
std::string Escape(const std::string& Text) {
    std::string out = "\"";
    for (char c : Text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "\"";
}

// The reverse of Escape. The quotes go only when both are there, so unquoted text is read as well.
// A backslash before a character other than "n" or "r" gives that character, which turns "\\" back
// into one backslash; a single backslash at the very end is kept.
std::string Unescape(const std::string& Stored) {
    std::string text = Stored;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// Two hex digits per byte with commas between: the bytes 1 and 16 give "01,10". No bytes give an
// empty text.
std::string HexBytes(const std::vector<std::uint8_t>& Bytes) {
    std::string out;
    for (std::uint8_t b : Bytes)
        out += (out.empty() ? "" : ",") + IntToHex(static_cast<int>(b), 2);
    return out;
}

// Parts that are no hex number are left out, so the result can be shorter than the list. Of a
// number above 255 only the low eight bits are kept.
std::vector<std::uint8_t> ParseBytes(const std::string& Text) {
    std::vector<std::uint8_t> out;
    std::unique_ptr<TStringList> parts(new TStringList);
    parts->SetCommaText(Text);
    for (int i = 0; i < parts->Count(); ++i) {
        int value = 0;
        if (TryStrToInt("$" + Trim(parts->Strings(i)), value))
            out.push_back(static_cast<std::uint8_t>(value));
    }
    return out;
}

// Names may hold any character, but the file's lines may not: "%", "=", ";", brackets, line breaks,
// blanks at either end and a name that is just "@" are written as %XX.
std::string EncodeName(const std::string& Name) {
    std::string out;
    for (size_t i = 0; i < Name.size(); ++i) {
        const char c = Name[i];
        const bool edgeBlank = (c == ' ' || c == '\t') && (i == 0 || i + 1 == Name.size());
        if (edgeBlank || std::string("%=;[]\r\n").find(c) != std::string::npos || Name == kDefaultValueName)
            out += "%" + IntToHex(static_cast<int>(static_cast<unsigned char>(c)), 2);
        else
            out += c;
    }
    return out;
}

std::string DecodeName(const std::string& Stored) {
    std::string out;
    for (size_t i = 0; i < Stored.size(); ++i) {
        int code = 0;
        // Both digits must lie within the text: for "%40" i is 0 and 2 < 3 holds, giving "@". A
        // "%" without two hex digits after it is taken as it stands.
        if (Stored[i] == '%' && i + 2 < Stored.size() && TryStrToInt("$" + Stored.substr(i + 1, 2), code)) {
            out += static_cast<char>(code);
            i += 2;
        } else {
            out += Stored[i];
        }
    }
    return out;
}

// A key path with each of its names encoded.
std::string EncodePath(const std::string& Path) {
    std::string out, part;
    // Runs one step past the end so that the last name is written too, without a backslash after
    // it. Splitting comes before encoding, so the separators stay as they are.
    for (size_t i = 0; i <= Path.size(); ++i) {
        if (i < Path.size() && Path[i] != '\\') {
            part += Path[i];
            continue;
        }
        out += EncodeName(part) + (i < Path.size() ? "\\" : "");
        part.clear();
    }
    return out;
}

// The default value and a value really named "@" cannot clash: the first is stored as "@", the
// second as "%40".
std::string StoredName(const std::string& Name) {
    return Name.empty() ? kDefaultValueName : EncodeName(Name);
}

// The whole file, read afresh for one call and written back when changed.
class Store {
public:
    Store() : FFile(win::RegistryFileName()) {}
    TMemIniFile& Ini() { return FFile; }
    // The folder may not exist before the first change, so it is made before the file is written.
    void Save() {
        ForceDirectories(ExtractFileDir(FFile.FileName()));
        FFile.UpdateFile();
    }
    // Returns a copy of the names. Loops over Store().Sections() rely on this, as the temporary
    // Store is gone once the loop runs, and so does DeleteKey, which erases sections while it goes
    // through the list.
    std::vector<std::string> Sections() {
        std::unique_ptr<TStringList> list(new TStringList);
        FFile.ReadSections(list.get());
        std::vector<std::string> out;
        for (int i = 0; i < list->Count(); ++i)
            out.push_back(list->Strings(i));
        return out;
    }

private:
    TMemIniFile FFile;
};

bool StartsWithText(const std::string& S, const std::string& Prefix) {
    return S.size() >= Prefix.size() && SameText(S.substr(0, Prefix.size()), Prefix);
}

// Joins path parts with single backslashes and drops empty parts ("a\\b\" gives "a\b").
std::string TidyPath(const std::string& Path) {
    std::string out, part;
    for (size_t i = 0; i <= Path.size(); ++i) {
        if (i == Path.size() || Path[i] == '\\') {
            if (!part.empty()) out += (out.empty() ? "" : "\\") + part;
            part.clear();
        } else {
            part += Path[i];
        }
    }
    return out;
}

} // namespace

namespace win {

// An empty XDG_CONFIG_HOME counts as unset. The program's own subfolder is added only to the
// configuration folder; a test folder is used as it is.
std::string RegistryFileName() {
    std::lock_guard<std::mutex> guard(folderLock);
    std::string folder = testFolder;
    if (folder.empty()) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (config && *config)
            folder = config;
        else
            folder = std::string(home ? home : "") + "/.config";
        folder += "/vantlor";
    }
    return IncludeTrailingPathDelimiter(folder) + "registry.ini";
}

// Takes effect with the next Store, as each one asks for the file name anew.
void SetRegistryFolderForTesting(const std::string& Folder) {
    std::lock_guard<std::mutex> guard(folderLock);
    testFolder = Folder;
}

} // namespace win

// ---- TRegistry ----

TRegistry::TRegistry() = default;

TRegistry::TRegistry(win::REGSAM Access) : FAccess(Access) {}

void TRegistry::SetRootKey(win::HKEY Value) {
    // Setting the same root again leaves the open key open. For another root the key is closed,
    // because FCurrentPath has a meaning only below the root it was opened under.
    if (Value == FRootKey) return;
    CloseKey();
    FRootKey = Value;
}

// With "Software" open, "Temp" gives "Software\Temp", "\Temp" gives "Temp" and "" gives the open
// key itself. With no key open the path starts at the root. An empty result stands for the root
// key.
std::string TRegistry::Resolve(const std::string& Key) const {
    if (!Key.empty() && Key[0] == '\\') return TidyPath(Key);
    return TidyPath((FOpen ? FCurrentPath + "\\" : std::string()) + Key);
}

std::string TRegistry::Section(const std::string& Path) const {
    return RootText(FRootKey) + (Path.empty() ? "" : "\\" + EncodePath(Path));
}

// A key exists when it has a section of its own or when a section lies below it:
// "[HKEY_CURRENT_USER\A\B]" alone makes "A" exist too, for as long as such a subkey is there. The
// backslash added before the prefix test keeps "Demo2" from passing for a subkey of "Demo".
bool TRegistry::Exists(const std::string& Path) const {
    if (Path.empty()) return true; // the root key
    const std::string section = Section(Path);
    for (const std::string& name : Store().Sections())
        if (SameText(name, section) || StartsWithText(name, section + "\\")) return true;
    return false;
}

// A new key has no values yet, so it goes into the file as a bare section header added to the INI
// text. The test before it keeps a second header for the same key from being added, and does
// without one for a key that exists through its subkeys.
void TRegistry::Create(const std::string& Path) {
    if (Exists(Path)) return;
    Store store;
    std::unique_ptr<TStringList> lines(new TStringList);
    store.Ini().GetStrings(lines.get());
    lines->Add("[" + Section(Path) + "]");
    store.Ini().SetStrings(lines.get());
    store.Save();
}

// When it fails, the key that was open before stays open. Success clears the read-only mark an
// earlier OpenKeyReadOnly may have left.
bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
    std::string path = Resolve(Key);
    if (!Exists(path)) {
        if (!CanCreate || !(FAccess & win::KEY_CREATE_SUB_KEY)) return false;
        Create(path);
    }
    FCurrentPath = path;
    // FOpen is kept apart from the path because the root key can be open too, and its path is
    // empty.
    FOpen = true;
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
    std::string path = Resolve(Key);
    if (!Exists(path)) return false;
    FCurrentPath = path;
    FOpen = true;
    // Makes Write throw and DeleteValue return false on this key, whatever FAccess allows.
    FReadOnly = true;
    return true;
}

void TRegistry::CloseKey() {
    FOpen = false;
    FReadOnly = false;
    FCurrentPath.clear();
}

// Leaves the open key as it is. True also when the key was there already; false for the root,
// which cannot be created.
bool TRegistry::CreateKey(const std::string& Key) {
    std::string path = Resolve(Key);
    if (path.empty() || !(FAccess & win::KEY_CREATE_SUB_KEY)) return false;
    Create(path);
    return true;
}

bool TRegistry::DeleteKey(const std::string& Key) {
    std::string path = Resolve(Key);
    // The root is refused here: with an empty path every section under that root would match
    // below.
    if (path.empty() || !Exists(path)) return false;
    const std::string section = Section(path);
    Store store;
    for (const std::string& name : store.Sections())
        if (SameText(name, section) || StartsWithText(name, section + "\\")) store.Ini().EraseSection(name);
    store.Save();
    // The open key may be the deleted one or lie below it: deleting "A" also closes "A\B".
    // Otherwise FCurrentPath would go on naming a key that has been removed.
    if (FOpen && (SameText(FCurrentPath, path) || StartsWithText(FCurrentPath, path + "\\"))) CloseKey();
    return true;
}

bool TRegistry::KeyExists(const std::string& Key) {
    return Exists(Resolve(Key));
}

bool TRegistry::HasSubKeys() {
    std::unique_ptr<TStringList> names(new TStringList);
    GetKeyNames(names.get());
    return names->Count() > 0;
}

void TRegistry::GetKeyNames(TStrings* Strings) {
    Strings->Clear();
    if (!FOpen) return;
    // Sections of any depth match this prefix. With "Software" open, "Software\Temp" and
    // "Software\Temp\Demo" both yield "Temp", so the name is cut at the next backslash and added
    // only if it is not in the list yet, regardless of case.
    const std::string prefix = Section(FCurrentPath) + "\\";
    for (const std::string& name : Store().Sections()) {
        if (!StartsWithText(name, prefix)) continue;
        std::string child = name.substr(prefix.size());
        child = DecodeName(child.substr(0, child.find('\\')));
        bool seen = false;
        for (int i = 0; i < Strings->Count() && !seen; ++i)
            seen = SameText(Strings->Strings(i), child);
        if (!seen && !child.empty()) Strings->Add(child);
    }
}

void TRegistry::GetValueNames(TStrings* Strings) {
    Strings->Clear();
    if (!FOpen) return;
    Store store;
    store.Ini().ReadSection(Section(FCurrentPath), Strings);
    for (int i = 0; i < Strings->Count(); ++i) {
        const std::string stored = Strings->Strings(i);
        // The comparison has to come before decoding: a stored "%40" also decodes to "@" but is a
        // name, not the default value.
        Strings->SetStrings(i, stored == kDefaultValueName ? std::string() : DecodeName(stored));
    }
}

// The common path of the typed reads and of ValueExists, GetDataType and GetDataSize. The type
// stays rdUnknown with no key open, for a missing value and for a line with none of the known
// prefixes, so callers treat these three alike.
TRegistry::Value TRegistry::Read(const std::string& Name) {
    Value value;
    if (!FOpen) return value;
    Store store;
    const std::string section = Section(FCurrentPath);
    if (!store.Ini().ValueExists(section, StoredName(Name))) return value;
    std::string stored = store.Ini().ReadString(section, StoredName(Name), "");
    for (const TypeName& type : kTypes) {
        if (!StartsWithText(stored, type.Prefix)) continue;
        std::string data = stored.substr(std::string(type.Prefix).size());
        value.Type = type.Type;
        // Parsed as unsigned and then narrowed, so that the upper half of the range comes back
        // negative: "FFFFFFFF" gives -1.
        if (type.Type == rdInteger)
            value.Number = static_cast<int>(std::strtoul(data.c_str(), nullptr, 16));
        else if (type.Type == rdBinary)
            value.Bytes = ParseBytes(data);
        else
            value.Text = Unescape(data);
        return value;
    }
    return value;
}

// The common path of the typed writes; Data already carries its type prefix. A key opened
// read-only is refused just like a missing right or no open key.
void TRegistry::Write(const std::string& Name, const std::string& Data) {
    if (!FOpen || FReadOnly || !(FAccess & win::KEY_SET_VALUE))
        throw ERegistryException(Format("Failed to set data for '%s'", {Name}));
    Store store;
    store.Ini().WriteString(Section(FCurrentPath), StoredName(Name), Data);
    store.Save();
}

bool TRegistry::ValueExists(const std::string& Name) {
    return Read(Name).Type != rdUnknown;
}

// Reports what Write would throw for, and a missing value, by returning false.
bool TRegistry::DeleteValue(const std::string& Name) {
    if (!FOpen || FReadOnly || !(FAccess & win::KEY_SET_VALUE) || !ValueExists(Name)) return false;
    Store store;
    store.Ini().DeleteKey(Section(FCurrentPath), StoredName(Name));
    store.Save();
    return true;
}

TRegDataType TRegistry::GetDataType(const std::string& Name) {
    return Read(Name).Type;
}

// Strings are measured after unescaping, not as stored: "abc" gives 4 with its NUL.
int TRegistry::GetDataSize(const std::string& Name) {
    Value value = Read(Name);
    switch (value.Type) {
    case rdString:
    case rdExpandString:
        return static_cast<int>(value.Text.size()) + 1;
    case rdInteger:
        return 4;
    case rdBinary:
        return static_cast<int>(value.Bytes.size());
    default:
        return -1;
    }
}

std::string TRegistry::ReadString(const std::string& Name) {
    Value value = Read(Name);
    if (value.Type == rdUnknown) return "";
    if (value.Type != rdString && value.Type != rdExpandString)
        throw ERegistryException(Format("Invalid data type for '%s'", {Name}));
    return value.Text;
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
    Write(Name, "sz:" + Escape(Value));
}

void TRegistry::WriteExpandString(const std::string& Name, const std::string& Value) {
    Write(Name, "expand_sz:" + Escape(Value));
}

// Has no default to fall back on: a missing value has the type rdUnknown and raises the exception
// like one of a wrong type.
int TRegistry::ReadInteger(const std::string& Name) {
    Value value = Read(Name);
    if (value.Type != rdInteger) throw ERegistryException(Format("Invalid data type for '%s'", {Name}));
    return value.Number;
}

void TRegistry::WriteInteger(const std::string& Name, int Value) {
    // The unsigned step keeps a negative number to eight digits: -1 is written as "FFFFFFFF",
    // which Read turns back into -1.
    Write(Name, "dword:" + IntToHex(static_cast<std::uint32_t>(Value), 8));
}

// Booleans are stored as integers. Any number but 0 reads as true, and a missing value raises
// ReadInteger's exception.
bool TRegistry::ReadBool(const std::string& Name) {
    return ReadInteger(Name) != 0;
}

void TRegistry::WriteBool(const std::string& Name, bool Value) {
    WriteInteger(Name, Value ? 1 : 0);
}

std::vector<std::uint8_t> TRegistry::ReadBinaryData(const std::string& Name) {
    Value value = Read(Name);
    if (value.Type != rdBinary) throw ERegistryException(Format("Invalid data type for '%s'", {Name}));
    return value.Bytes;
}

void TRegistry::WriteBinaryData(const std::string& Name, const std::vector<std::uint8_t>& Value) {
    Write(Name, "hex:" + HexBytes(Value));
}

// ---- TRegistryIniFile ----

TRegistryIniFile::TRegistryIniFile(const std::string& FileName, win::REGSAM Access)
    : TCustomIniFile(FileName), FRegistry(Access) {
    // Sections are subkeys of this key, so it is created at once if missing, provided Access
    // includes KEY_CREATE_SUB_KEY.
    if (!FileName.empty()) FRegistry.OpenKey(FileName, true);
}

TRegistryIniFile::~TRegistryIniFile() = default;

// Puts Reg on the section's key with the root and rights of FRegistry. The leading backslash makes
// the path count from the root: with "Software\Demo" open, section "View" gives
// "\Software\Demo\View". An empty Section means the object's own key. For writing, false means
// that the key is missing and the rights do not allow creating it.
bool TRegistryIniFile::Enter(TRegistry& Reg, const std::string& Section, bool ForWriting) {
    Reg.SetRootKey(FRegistry.RootKey());
    Reg.SetAccess(FRegistry.Access());
    std::string path = "\\" + FRegistry.CurrentPath() + "\\" + Section;
    return ForWriting ? Reg.OpenKey(path, true) : Reg.OpenKeyReadOnly(path);
}

std::string TRegistryIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                         const std::string& Default) {
    TRegistry reg;
    if (!Enter(reg, Section, false)) return Default;
    // The type is asked first because TRegistry::ReadString throws for an integer. An integer is
    // given as decimal text; binary data and a missing value give Default.
    switch (reg.GetDataType(Ident)) {
    case rdString:
    case rdExpandString:
        return reg.ReadString(Ident);
    case rdInteger:
        return IntToStr(reg.ReadInteger(Ident));
    default:
        return Default;
    }
}

void TRegistryIniFile::WriteString(const std::string& Section, const std::string& Ident,
                                   const std::string& Value) {
    TRegistry reg;
    if (!Enter(reg, Section, true)) throw ERegistryException(Format("Failed to set data for '%s'", {Ident}));
    reg.WriteString(Ident, Value);
}

int TRegistryIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
    TRegistry reg;
    if (!Enter(reg, Section, false)) return Default;
    // Text is accepted too: "42" gives 42, and text that is no number gives Default.
    switch (reg.GetDataType(Ident)) {
    case rdInteger:
        return reg.ReadInteger(Ident);
    case rdString:
    case rdExpandString:
        return StrToIntDef(reg.ReadString(Ident), Default);
    default:
        return Default;
    }
}

void TRegistryIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
    TRegistry reg;
    if (!Enter(reg, Section, true)) throw ERegistryException(Format("Failed to set data for '%s'", {Ident}));
    reg.WriteInteger(Ident, Value);
}

// Returns the number of bytes copied. For a missing value or one of another type it returns 0 and
// leaves the stream untouched.
int TRegistryIniFile::ReadBinaryStream(const std::string& Section, const std::string& Ident, TStream* Value) {
    TRegistry reg;
    if (!Enter(reg, Section, false) || reg.GetDataType(Ident) != rdBinary) return 0;
    std::vector<std::uint8_t> bytes = reg.ReadBinaryData(Ident);
    std::int64_t start = Value->Position();
    if (!bytes.empty()) Value->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // Back to where the data begins, so that the caller can read it straight away.
    Value->SetPosition(start);
    return static_cast<int>(bytes.size());
}

void TRegistryIniFile::WriteBinaryStream(const std::string& Section, const std::string& Ident,
                                         TStream* Value) {
    TRegistry reg;
    if (!Enter(reg, Section, true)) throw ERegistryException(Format("Failed to set data for '%s'", {Ident}));
    // Takes the stream from its current position to its end: size 10 at position 4 stores 6 bytes.
    // The position is not set back afterwards.
    std::vector<std::uint8_t> bytes(static_cast<size_t>(Value->Size() - Value->Position()));
    if (!bytes.empty()) Value->ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    reg.WriteBinaryData(Ident, bytes);
}

void TRegistryIniFile::ReadSection(const std::string& Section, TStrings* Strings) {
    TRegistry reg;
    if (Enter(reg, Section, false))
        reg.GetValueNames(Strings);
    else
        Strings->Clear();
}

void TRegistryIniFile::ReadSections(TStrings* Strings) {
    FRegistry.GetKeyNames(Strings);
}

// The names are collected in a list of their own before Strings is cleared. Each value then goes
// through ReadString, so integers appear in decimal, binary values as "Name=" with nothing after
// it, and the default value as a line beginning with "=".
void TRegistryIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) {
    std::unique_ptr<TStringList> names(new TStringList);
    ReadSection(Section, names.get());
    TUpdateScope<TStrings> update(Strings);
    Strings->Clear();
    for (int i = 0; i < names->Count(); ++i)
        Strings->Add(names->Strings(i) + "=" + ReadString(Section, names->Strings(i), ""));
}

// Opens for reading, so that asking never creates the section. A section that has only subkeys
// counts as existing.
bool TRegistryIniFile::SectionExists(const std::string& Section) {
    TRegistry reg;
    return Enter(reg, Section, false);
}

bool TRegistryIniFile::ValueExists(const std::string& Section, const std::string& Ident) {
    TRegistry reg;
    return Enter(reg, Section, false) && reg.ValueExists(Ident);
}

// Builds the path itself instead of calling Enter, which would create a missing section when
// entered for writing. Subkeys of the section go with it.
void TRegistryIniFile::EraseSection(const std::string& Section) {
    TRegistry reg(FRegistry.Access());
    reg.SetRootKey(FRegistry.RootKey());
    reg.DeleteKey("\\" + FRegistry.CurrentPath() + "\\" + Section);
}

void TRegistryIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    TRegistry reg;
    // Entered for writing, because DeleteValue refuses a key opened read-only.
    if (Enter(reg, Section, true)) reg.DeleteValue(Ident);
}
