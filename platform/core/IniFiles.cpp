#include "platform/core/IniFiles.h"

#include "platform/core/Files.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "platform/core/Text.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr char kWriteErrorText[] = "Unable to write to %s";
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Line breaks inside a name or value would start a new line of the file.
std::string OneLine(const std::string& Text) {
    std::string result = Text;
    for (char& c : result)
        if (c == '\r' || c == '\n') c = ' ';
    return result;
}

std::string Name(const std::string& Text) {
    return Trim(OneLine(Text));
}

bool IsBlank(const std::string& Line) {
    return Trim(Line).empty();
}

// Names are looked up regardless of letter case through one folded spelling.
std::string Folded(const std::string& Name) {
    return UpperCase(Name);
}

} // namespace

struct IniLine {
    bool isKey = false;
    std::string text; // the line as read, or as it will be written
    std::string key;  // trimmed; only for key lines
    std::string value;

    static IniLine Other(std::string Text) { return IniLine{false, std::move(Text), "", ""}; }
    static IniLine Entry(const std::string& Key, const std::string& Value) {
        return IniLine{true, Key + "=" + Value, Key, Value};
    }
};

// Sections and keys are found through indexes of their folded names, so that reading every key
// of a large file costs time in proportion to its size. An index maps a name to its first copy and
// is rebuilt after lines or sections are removed.
struct IniSection {
    std::string name;
    std::string header;
    std::vector<IniLine> lines;
    std::unordered_map<std::string, std::size_t> keyIndex; // folded key -> first key line
    bool indexed = false;

    void Index() {
        if (indexed) return;
        keyIndex.clear();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].isKey) keyIndex.emplace(Folded(lines[i].key), i);
        indexed = true;
    }

    IniLine* Find(const std::string& Key) {
        Index();
        auto it = keyIndex.find(Folded(Key));
        return it == keyIndex.end() ? nullptr : &lines[it->second];
    }

    bool IsFirstCopy(std::size_t Line) {
        Index();
        auto it = keyIndex.find(Folded(lines[Line].key));
        return it != keyIndex.end() && it->second == Line;
    }

    void Append(IniLine Line) {
        if (indexed && Line.isKey) keyIndex.emplace(Folded(Line.key), lines.size());
        lines.push_back(std::move(Line));
    }

    // Inserting before the trailing blank lines moves no key line.
    void InsertKey(std::vector<IniLine>::iterator At, IniLine Line) {
        const std::size_t at = static_cast<std::size_t>(At - lines.begin());
        if (indexed) keyIndex.emplace(Folded(Line.key), at);
        lines.insert(At, std::move(Line));
    }

    void Removed() { indexed = false; }
};

struct IniDocument {
    std::vector<IniLine> preamble; // lines before the first section
    std::vector<IniSection> sections;
    std::string eol = "\n";
    bool bom = false;
    std::unordered_map<std::string, std::size_t> sectionIndex; // folded name -> first section
    bool indexed = false;

    void AddSection(IniSection Section) {
        if (indexed) sectionIndex.emplace(Folded(Section.name), sections.size());
        sections.push_back(std::move(Section));
    }

    void Parse(const std::string& Content) {
        *this = IniDocument();
        std::string text = Content;
        if (text.compare(0, 3, kUtf8Bom) == 0) {
            bom = true;
            text.erase(0, 3);
        }
        std::size_t firstBreak = text.find('\n');
        if (firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r') eol = "\r\n";
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            AddLine(line);
            start = end + 1;
        }
    }

    void AddLine(const std::string& Line) {
        std::string trimmed = Trim(Line);
        if (!trimmed.empty() && trimmed[0] == '[') {
            std::size_t close = trimmed.find(']');
            std::string name =
                Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            AddSection(IniSection{name, Line, {}, {}, false});
            return;
        }
        std::size_t equals = trimmed.find('=');
        if (sections.empty() || trimmed.empty() || trimmed[0] == ';' || equals == std::string::npos ||
            Trim(trimmed.substr(0, equals)).empty()) {
            if (sections.empty())
                preamble.push_back(IniLine::Other(Line));
            else
                sections.back().Append(IniLine::Other(Line));
            return;
        }
        sections.back().Append(
            IniLine{true, Line, Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))});
    }

    IniSection* Find(const std::string& Section) {
        if (!indexed) {
            sectionIndex.clear();
            for (std::size_t i = 0; i < sections.size(); ++i)
                sectionIndex.emplace(Folded(sections[i].name), i);
            indexed = true;
        }
        auto it = sectionIndex.find(Folded(Section));
        return it == sectionIndex.end() ? nullptr : &sections[it->second];
    }

    const IniLine* FindKey(const std::string& Section, const std::string& Key) {
        IniSection* section = Find(Section);
        return section ? section->Find(Key) : nullptr;
    }

    bool LastLineBlank() const {
        const std::vector<IniLine>& last = sections.empty() ? preamble : sections.back().lines;
        if (!last.empty()) return IsBlank(last.back().text);
        return sections.empty(); // an empty file, or a section header as the last line
    }

    void Set(const std::string& Section, const std::string& Key, const std::string& Value) {
        IniSection* section = Find(Section);
        if (!section) {
            // Sections are set apart by an empty line.
            if (!LastLineBlank()) {
                if (sections.empty())
                    preamble.push_back(IniLine::Other(""));
                else
                    sections.back().Append(IniLine::Other(""));
            }
            AddSection(IniSection{Section, "[" + Section + "]", {}, {}, false});
            section = &sections.back();
        }
        if (IniLine* line = section->Find(Key)) {
            if (line->value != Value) *line = IniLine::Entry(line->key, Value);
            return;
        }
        // A new key goes after the section's last non-blank line, before the blank lines that
        // separate it from the next section.
        auto at = section->lines.end();
        while (at != section->lines.begin() && IsBlank((at - 1)->text))
            --at;
        section->InsertKey(at, IniLine::Entry(Key, Value));
    }

    bool Erase(const std::string& Section) {
        auto before = sections.size();
        std::erase_if(sections, [&](const IniSection& s) { return SameText(s.name, Section); });
        if (sections.size() == before) return false;
        indexed = false;
        return true;
    }

    bool Delete(const std::string& Section, const std::string& Key) {
        bool changed = false;
        for (IniSection& section : sections) {
            if (!SameText(section.name, Section)) continue;
            if (std::erase_if(section.lines,
                              [&](const IniLine& l) { return l.isKey && SameText(l.key, Key); })) {
                section.Removed();
                changed = true;
            }
        }
        return changed;
    }

    std::vector<std::string> SectionNames() const {
        std::vector<std::string> names;
        std::unordered_set<std::string> seen;
        for (const IniSection& section : sections)
            if (seen.insert(Folded(section.name)).second) names.push_back(section.name);
        return names;
    }

    // The file as read, with only the changed lines rewritten.
    std::string Text() const {
        std::string out = bom ? kUtf8Bom : "";
        for (const IniLine& line : preamble)
            out += line.text + eol;
        for (const IniSection& section : sections) {
            out += section.header + eol;
            for (const IniLine& line : section.lines)
                out += line.text + eol;
        }
        return out;
    }

    // The tidy form: each section as its header, its lines without blank ones and one empty line.
    std::vector<std::string> TidyLines() const {
        std::vector<std::string> out;
        for (const IniLine& line : preamble)
            if (!IsBlank(line.text)) out.push_back(line.text);
        if (!out.empty()) out.push_back("");
        for (const IniSection& section : sections) {
            out.push_back("[" + section.name + "]");
            for (const IniLine& line : section.lines)
                if (!IsBlank(line.text)) out.push_back(line.text);
            out.push_back("");
        }
        return out;
    }
};

namespace {

std::string ReadWholeFile(const std::string& FileName) {
    std::ifstream in(NormalizePath(FileName), std::ios::binary);
    if (!in) return "";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& FileName, const std::string& Content) {
    std::ofstream out(NormalizePath(FileName), std::ios::binary | std::ios::trunc);
    if (out) out.write(Content.data(), static_cast<std::streamsize>(Content.size()));
    if (out) out.close();
    if (!out) throw EIniFileException(kWriteErrorText, {FileName});
}

void FillList(TStrings* Strings, const std::vector<std::string>& Items) {
    if (!Strings) return;
    Strings->BeginUpdate();
    Strings->Clear();
    for (const std::string& item : Items)
        Strings->Add(item);
    Strings->EndUpdate();
}

// The keys of the section in file order, each once (the first copy counts).
std::vector<const IniLine*> KeyLines(IniDocument& Doc, const std::string& Section) {
    std::vector<const IniLine*> keys;
    if (IniSection* section = Doc.Find(Section))
        for (std::size_t i = 0; i < section->lines.size(); ++i)
            if (section->lines[i].isKey && section->IsFirstCopy(i)) keys.push_back(&section->lines[i]);
    return keys;
}

std::string Unquoted(const std::string& Value) {
    if (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"')
        return Value.substr(1, Value.size() - 2);
    return Value;
}

std::vector<std::string> SectionKeys(IniDocument& Doc, const std::string& Section) {
    std::vector<std::string> keys;
    for (const IniLine* line : KeyLines(Doc, Section))
        keys.push_back(line->key);
    return keys;
}

std::vector<std::string> SectionValues(IniDocument& Doc, const std::string& Section, bool StripQuotes) {
    std::vector<std::string> lines;
    for (const IniLine* line : KeyLines(Doc, Section))
        lines.push_back(line->key + "=" + (StripQuotes ? Unquoted(line->value) : line->value));
    return lines;
}

} // namespace

// ---- TCustomIniFile ----

TCustomIniFile::TCustomIniFile(const std::string& FileName) : FFileName(FileName) {}

TCustomIniFile::~TCustomIniFile() = default;

int TCustomIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
    return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

void TCustomIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default) {
    return StrToFloatDef(ReadString(Section, Ident, ""), Default);
}

void TCustomIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
    WriteString(Section, Ident, FloatToStr(Value));
}

namespace {

TDateTime ReadDateValue(TCustomIniFile& Ini, const std::string& Section, const std::string& Ident,
                        TDateTime Default, bool (*Parse)(const std::string&, TDateTime&)) {
    TDateTime value;
    return Parse(Ini.ReadString(Section, Ident, ""), value) ? value : Default;
}

int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

} // namespace

TDateTime TCustomIniFile::ReadDate(const std::string& Section, const std::string& Ident, TDateTime Default) {
    return ReadDateValue(*this, Section, Ident, Default, TryStrToDate);
}

void TCustomIniFile::WriteDate(const std::string& Section, const std::string& Ident, TDateTime Value) {
    WriteString(Section, Ident, DateToStr(Value));
}

TDateTime TCustomIniFile::ReadDateTime(const std::string& Section, const std::string& Ident,
                                       TDateTime Default) {
    return ReadDateValue(*this, Section, Ident, Default, TryStrToDateTime);
}

void TCustomIniFile::WriteDateTime(const std::string& Section, const std::string& Ident, TDateTime Value) {
    WriteString(Section, Ident, DateTimeToStr(Value));
}

TDateTime TCustomIniFile::ReadTime(const std::string& Section, const std::string& Ident, TDateTime Default) {
    return ReadDateValue(*this, Section, Ident, Default, TryStrToTime);
}

void TCustomIniFile::WriteTime(const std::string& Section, const std::string& Ident, TDateTime Value) {
    WriteString(Section, Ident, TimeToStr(Value));
}

int TCustomIniFile::ReadBinaryStream(const std::string& Section, const std::string& Ident, TStream* Value) {
    std::string text = ReadString(Section, Ident, "");
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) break;
        bytes += static_cast<char>(high * 16 + low);
    }
    if (Value && !bytes.empty()) {
        std::int64_t start = Value->Position();
        Value->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        Value->SetPosition(start);
    }
    return static_cast<int>(bytes.size());
}

void TCustomIniFile::WriteBinaryStream(const std::string& Section, const std::string& Ident, TStream* Value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    if (Value) {
        std::string bytes(static_cast<std::size_t>(Value->Size() - Value->Position()), '\0');
        Value->ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        for (unsigned char b : bytes) {
            text += digits[b >> 4];
            text += digits[b & 15];
        }
    }
    WriteString(Section, Ident, text);
}

// ---- TIniFile ----

TIniFile::TIniFile(const std::string& FileName) : TCustomIniFile(FileName) {}

TIniFile::~TIniFile() = default;

IniDocument TIniFile::Load() const {
    IniDocument doc;
    doc.Parse(ReadWholeFile(FFileName));
    return doc;
}

void TIniFile::Store(const IniDocument& Doc) {
    WriteWholeFile(FFileName, Doc.Text());
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) {
    IniDocument doc = Load();
    const IniLine* line = doc.FindKey(Name(Section), Name(Ident));
    return line ? Unquoted(line->value) : Default;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    std::string section = Name(Section), key = Name(Ident);
    if (key.empty()) return;
    IniDocument doc = Load();
    doc.Set(section, key, OneLine(Value));
    Store(doc);
}

void TIniFile::ReadSection(const std::string& Section, TStrings* Strings) {
    IniDocument doc = Load();
    FillList(Strings, SectionKeys(doc, Name(Section)));
}

void TIniFile::ReadSections(TStrings* Strings) {
    FillList(Strings, Load().SectionNames());
}

void TIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) {
    IniDocument doc = Load();
    FillList(Strings, SectionValues(doc, Name(Section), true));
}

bool TIniFile::SectionExists(const std::string& Section) {
    return Load().Find(Name(Section)) != nullptr;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) {
    return Load().FindKey(Name(Section), Name(Ident)) != nullptr;
}

void TIniFile::EraseSection(const std::string& Section) {
    IniDocument doc = Load();
    if (doc.Erase(Name(Section))) Store(doc);
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    IniDocument doc = Load();
    if (doc.Delete(Name(Section), Name(Ident))) Store(doc);
}

void TIniFile::UpdateFile() {}

// ---- TMemIniFile ----

TMemIniFile::TMemIniFile(const std::string& FileName)
    : TCustomIniFile(FileName), FDoc(std::make_unique<IniDocument>()) {
    FDoc->Parse(ReadWholeFile(FFileName));
}

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) {
    const IniLine* line = FDoc->FindKey(Name(Section), Name(Ident));
    return line ? line->value : Default;
}

void TMemIniFile::WriteString(const std::string& Section, const std::string& Ident,
                              const std::string& Value) {
    std::string key = Name(Ident);
    if (!key.empty()) FDoc->Set(Name(Section), key, OneLine(Value));
}

void TMemIniFile::ReadSection(const std::string& Section, TStrings* Strings) {
    FillList(Strings, SectionKeys(*FDoc, Name(Section)));
}

void TMemIniFile::ReadSections(TStrings* Strings) {
    FillList(Strings, FDoc->SectionNames());
}

void TMemIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) {
    FillList(Strings, SectionValues(*FDoc, Name(Section), false));
}

bool TMemIniFile::SectionExists(const std::string& Section) {
    return FDoc->Find(Name(Section)) != nullptr;
}

bool TMemIniFile::ValueExists(const std::string& Section, const std::string& Ident) {
    return FDoc->FindKey(Name(Section), Name(Ident)) != nullptr;
}

void TMemIniFile::EraseSection(const std::string& Section) {
    FDoc->Erase(Name(Section));
}

void TMemIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    FDoc->Delete(Name(Section), Name(Ident));
}

void TMemIniFile::UpdateFile() {
    std::string out = FDoc->bom ? kUtf8Bom : "";
    for (const std::string& line : FDoc->TidyLines())
        out += line + FDoc->eol;
    WriteWholeFile(FFileName, out);
}

void TMemIniFile::Clear() {
    IniDocument empty;
    empty.eol = FDoc->eol;
    empty.bom = FDoc->bom;
    *FDoc = std::move(empty);
}

void TMemIniFile::GetStrings(TStrings* List) {
    FillList(List, FDoc->TidyLines());
}

void TMemIniFile::SetStrings(TStrings* List) {
    Clear();
    if (List)
        for (int i = 0; i < List->Count(); ++i)
            FDoc->AddLine(List->Get(i));
}

void TMemIniFile::Rename(const std::string& FileName, bool Reload) {
    FFileName = FileName;
    if (Reload) FDoc->Parse(ReadWholeFile(FFileName));
}
