#include "platform/core/IniFiles.h"

#include "platform/core/Files.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "platform/core/Text.h"
#include "platform/core/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr char kUnreadableText[] = "Unable to write to %s: it could not be read (%s)";
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Line breaks inside a name or value would start a new line of the file.
std::string OneLine(const std::string& Text) {
    std::string result = Text;
    for (char& c : result)
        if (c == '\r' || c == '\n') c = ' ';
    return result;
}

// Value itself when it holds no line break, else its one-line form kept in Copy: a large value is
// not copied to be written.
std::string_view OneLine(const std::string& Value, std::string& Copy) {
    if (Value.find_first_of("\r\n") == std::string::npos) return Value;
    Copy = OneLine(Value);
    return Copy;
}

std::string Name(const std::string& Text) {
    return Trim(OneLine(Text));
}

// Names are looked up regardless of letter case through one folded spelling.
std::string Folded(std::string_view Name) {
    return UpperCase(Name);
}

bool IsBlankOrControl(char C) {
    return static_cast<unsigned char>(C) <= ' ';
}

// Without a copy of the line, which may be large.
bool IsBlank(std::string_view Line) {
    return std::all_of(Line.begin(), Line.end(), IsBlankOrControl);
}

// The part of Text between At and End without blanks and control characters at either end, as
// Trim cuts it, given as its start and length.
std::pair<std::size_t, std::size_t> TrimmedPart(std::string_view Text, std::size_t At, std::size_t End) {
    while (At < End && IsBlankOrControl(Text[At]))
        ++At;
    while (End > At && IsBlankOrControl(Text[End - 1]))
        --End;
    return {At, End - At};
}

} // namespace

// A line keeps its text once: a key line knows where its trimmed key and value lie in it, so that a
// value of any size is held once however it is read.
struct IniLine {
    bool isKey = false;
    std::string text; // the line as read, or as it will be written
    std::size_t keyAt = 0, keyLength = 0;
    std::size_t valueAt = 0, valueLength = 0;

    std::string_view Key() const { return std::string_view(text).substr(keyAt, keyLength); }
    std::string_view Value() const { return std::string_view(text).substr(valueAt, valueLength); }

    static IniLine Other(std::string Text) { return IniLine{false, std::move(Text)}; }
    static IniLine Entry(std::string_view Key, std::string_view Value) {
        std::string text;
        text.reserve(Key.size() + 1 + Value.size());
        text.append(Key).append("=").append(Value);
        return IniLine{true, std::move(text), 0, Key.size(), Key.size() + 1, Value.size()};
    }
    // The line as read: "Key=Value" with blanks around either, Equals the first "=".
    static IniLine Read(std::string Text, std::size_t Equals);
};

IniLine IniLine::Read(std::string Text, std::size_t Equals) {
    const auto [keyAt, keyLength] = TrimmedPart(Text, 0, Equals);
    const auto [valueAt, valueLength] = TrimmedPart(Text, Equals + 1, Text.size());
    return IniLine{true, std::move(Text), keyAt, keyLength, valueAt, valueLength};
}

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
            if (lines[i].isKey) keyIndex.emplace(Folded(lines[i].Key()), i);
        indexed = true;
    }

    IniLine* Find(const std::string& Key) {
        Index();
        auto it = keyIndex.find(Folded(Key));
        return it == keyIndex.end() ? nullptr : &lines[it->second];
    }

    bool IsFirstCopy(std::size_t Line) {
        Index();
        auto it = keyIndex.find(Folded(lines[Line].Key()));
        return it != keyIndex.end() && it->second == Line;
    }

    void Append(IniLine Line) {
        if (indexed && Line.isKey) keyIndex.emplace(Folded(Line.Key()), lines.size());
        lines.push_back(std::move(Line));
    }

    // Inserting before the trailing blank lines moves no key line.
    void InsertKey(std::vector<IniLine>::iterator At, IniLine Line) {
        const std::size_t at = static_cast<std::size_t>(At - lines.begin());
        if (indexed) keyIndex.emplace(Folded(Line.Key()), at);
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
    std::size_t size = 0; // bytes of the file the document was read from or written to

    void AddSection(IniSection Section) {
        if (indexed) sectionIndex.emplace(Folded(Section.name), sections.size());
        sections.push_back(std::move(Section));
    }

    // One pass over the text; each line is copied once, into the line that keeps it.
    void Parse(std::string_view Content) {
        *this = IniDocument();
        std::string_view text = Content;
        if (text.substr(0, 3) == kUtf8Bom) {
            bom = true;
            text.remove_prefix(3);
        }
        std::size_t firstBreak = text.find('\n');
        if (firstBreak != std::string_view::npos && firstBreak > 0 && text[firstBreak - 1] == '\r')
            eol = "\r\n";
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            AddLine(std::string(line));
            start = end + 1;
        }
    }

    void AddLine(std::string Line) {
        const auto [at, length] = TrimmedPart(Line, 0, Line.size());
        const std::string_view trimmed = std::string_view(Line).substr(at, length);
        if (!trimmed.empty() && trimmed[0] == '[') {
            std::size_t close = trimmed.find(']');
            std::string name =
                Trim(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            AddSection(IniSection{name, std::move(Line), {}, {}, false});
            return;
        }
        std::size_t equals = trimmed.find('=');
        if (sections.empty() || trimmed.empty() || trimmed[0] == ';' || equals == std::string_view::npos ||
            TrimmedPart(trimmed, 0, equals).second == 0) {
            if (sections.empty())
                preamble.push_back(IniLine::Other(std::move(Line)));
            else
                sections.back().Append(IniLine::Other(std::move(Line)));
            return;
        }
        sections.back().Append(IniLine::Read(std::move(Line), at + equals));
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

    // False when the key already held the value: nothing changed.
    bool Set(const std::string& Section, const std::string& Key, std::string_view Value) {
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
            if (line->Value() == Value) return false;
            *line = IniLine::Entry(std::string(line->Key()), Value);
            return true;
        }
        // A new key goes after the section's last non-blank line, before the blank lines that
        // separate it from the next section.
        auto at = section->lines.end();
        while (at != section->lines.begin() && IsBlank((at - 1)->text))
            --at;
        section->InsertKey(at, IniLine::Entry(Key, Value));
        return true;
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
                              [&](const IniLine& l) { return l.isKey && SameText(l.Key(), Key); })) {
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

    // The file as read, with only the changed lines rewritten, handed to Out a piece at a time.
    template <class TOut> void WriteText(TOut& Out) const {
        if (bom) Out.Put(kUtf8Bom);
        for (const IniLine& line : preamble)
            Out.Put(line.text).Put(eol);
        for (const IniSection& section : sections) {
            Out.Put(section.header).Put(eol);
            for (const IniLine& line : section.lines)
                Out.Put(line.text).Put(eol);
        }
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

// What tells whether a file changed since it was read: its identity, size and times. A file that is
// not there has an empty stamp.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileStamp Of(const struct stat& Info) {
        return FileStamp{true, Info.st_dev, Info.st_ino, Info.st_size, Info.st_mtim, Info.st_ctim};
    }
    static FileStamp Now(const std::string& Path) {
        struct stat info;
        return ::stat(Path.c_str(), &info) == 0 ? Of(info) : FileStamp{};
    }
    bool operator==(const FileStamp& Other) const {
        return exists == Other.exists && device == Other.device && inode == Other.inode &&
               size == Other.size && Same(modified, Other.modified) && Same(changed, Other.changed);
    }

private:
    static bool Same(const timespec& A, const timespec& B) {
        return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
    }
};

// The file system stamps a write with the kernel's coarse clock, which lags the real one by up to a
// tick, so a write made soon after a read can carry the same time as the file had then. Once the
// file's times lie two ticks in the past, any later write gives it a newer one. Where the tick cannot
// be learnt, a tenth of a second stands for it.
constexpr std::int64_t kStampSettleNanoseconds = 100'000'000;

std::int64_t Nanoseconds(const timespec& T) {
    return static_cast<std::int64_t>(T.tv_sec) * 1'000'000'000 + T.tv_nsec;
}

std::int64_t StampSettleNanoseconds() {
    static const std::int64_t settle = [] {
        timespec tick{};
        if (::clock_getres(CLOCK_REALTIME_COARSE, &tick) != 0 || Nanoseconds(tick) <= 0)
            return kStampSettleNanoseconds;
        return std::min(kStampSettleNanoseconds, 2 * Nanoseconds(tick));
    }();
    return settle;
}

// True when a change of the file after now is bound to change its stamp.
bool Settled(const FileStamp& Stamp) {
    if (!Stamp.exists) return true;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t limit = Nanoseconds(now) - StampSettleNanoseconds();
    return Nanoseconds(Stamp.modified) < limit && Nanoseconds(Stamp.changed) < limit;
}

// A hash of bytes fed in pieces, the same however the bytes are cut: what a settings file held when
// it was read, to be told apart from what another writer may have put there since.
class ByteHash {
public:
    void Add(std::string_view Bytes) {
        std::size_t i = 0;
        while (FPending > 0 && i < Bytes.size())
            Feed(Bytes[i++]);
        for (; i + sizeof(std::uint64_t) <= Bytes.size(); i += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, Bytes.data() + i, sizeof word);
            Mix(word);
        }
        while (i < Bytes.size())
            Feed(Bytes[i++]);
        FLength += Bytes.size();
    }
    std::uint64_t Value() const {
        std::uint64_t hash = (FHash ^ FWord ^ (std::uint64_t(FPending) << 56)) * kPrime;
        return (hash ^ FLength) * kPrime;
    }

private:
    static constexpr std::uint64_t kPrime = 0x100000001B3;
    void Feed(char C) {
        FWord |= std::uint64_t(static_cast<unsigned char>(C)) << (8 * FPending);
        if (++FPending < sizeof(std::uint64_t)) return;
        Mix(FWord);
        FWord = 0;
        FPending = 0;
    }
    void Mix(std::uint64_t Word) {
        FHash = (FHash ^ Word) * kPrime;
        FHash ^= FHash >> 29;
    }

    std::uint64_t FHash = 0xCBF29CE484222325;
    std::uint64_t FWord = 0;
    std::size_t FPending = 0;
    std::uint64_t FLength = 0;
};

std::uint64_t HashOf(std::string_view Bytes) {
    ByteHash hash;
    hash.Add(Bytes);
    return hash.Value();
}

struct FileContent {
    std::string bytes; // kept only when asked for
    std::uint64_t hash = 0;
    std::size_t size = 0;
    FileStamp stamp;
    int failure = 0; // why a file that is there could not be read (an errno value); 0 when it was read
};

constexpr std::size_t kReadChunk = 64 * 1024;
// The least a read asks for: a file that grew since its size was taken still reads to its end.
constexpr std::size_t kLeastReadChunk = 4 * 1024;

// Reads an open file to its end a piece at a time (no buffer of the file's size is filled first),
// hashing it and keeping its bytes when Keep is set; the errno value of an I/O error, ENOMEM when the
// file does not fit in memory, else 0.
int ReadAll(int Fd, std::size_t SizeHint, bool Keep, FileContent& Content) {
    try {
        if (Keep) Content.bytes.reserve(SizeHint);
        ByteHash hash;
        // A settings file is a few hundred bytes, read again at every look: a buffer of its size (and
        // left unfilled) rather than the largest piece.
        const std::size_t chunkSize = std::clamp(SizeHint + 1, kLeastReadChunk, kReadChunk);
        const std::unique_ptr<char[]> chunk(new char[chunkSize]);
        for (;;) {
            const ssize_t n = ::read(Fd, chunk.get(), chunkSize);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno;
            if (n == 0) break;
            const std::string_view piece(chunk.get(), static_cast<std::size_t>(n));
            hash.Add(piece);
            if (Keep) Content.bytes.append(piece);
            Content.size += piece.size();
        }
        Content.hash = hash.Value();
        return 0;
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    } catch (const std::length_error&) {
        return ENOMEM;
    }
}

// A name that holds nothing: the file is not there, and writing it creates it.
bool NothingThere(int Error) {
    return Error == ENOENT || Error == ENOTDIR;
}

// The file's hash, size and stamp, and its bytes when Keep is set. A missing file reads as empty. So
// does one that is there but cannot be read (a folder or another kind of entry, no permission, an I/O
// error, too large for memory), whose failure then says why: it is never written over.
FileContent ReadWholeFile(const std::string& FileName, bool Keep = true) {
    const std::string path = NormalizePath(FileName);
    FileContent content;
    content.hash = HashOf({});
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (!NothingThere(errno)) content.failure = errno;
        content.stamp = FileStamp::Now(path);
        return content;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0)
        content.failure = errno;
    else if (!S_ISREG(info.st_mode))
        content.failure = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    else {
        content.stamp = FileStamp::Of(info);
        content.failure = ReadAll(fd, static_cast<std::size_t>(info.st_size), Keep, content);
    }
    if (content.failure != 0) {
        const FileStamp stamp = content.stamp;
        const int failure = content.failure;
        content = FileContent{};
        content.hash = HashOf({});
        content.stamp = stamp;
        content.failure = failure;
    }
    ::close(fd);
    return content;
}

// The files found there but unreadable in this process, with the reason, by name. None of them is
// written for the rest of the process, even should it become readable meanwhile: what the program
// would write is its defaults, not what the file held.
std::mutex gUnreadableLock;
std::unordered_map<std::string, int> gUnreadable;

int KnownUnreadable(const std::string& FileName) {
    std::lock_guard<std::mutex> guard(gUnreadableLock);
    auto it = gUnreadable.find(NormalizePath(FileName));
    return it == gUnreadable.end() ? 0 : it->second;
}

void NoteUnreadable(const std::string& FileName, int Failure) {
    if (Failure == 0) return;
    std::lock_guard<std::mutex> guard(gUnreadableLock);
    gUnreadable.emplace(NormalizePath(FileName), Failure);
}

std::string FailureText(int Failure) {
    return Failure == 0 ? std::string() : SysErrorMessage(Failure);
}

// Writes a settings file a piece at a time, so that a large value is never copied whole, into a
// temporary file that replaces the file whole (TWholeFileWriter) once complete, and keeps the hash
// and size of what it wrote. A file that cannot be written raises EIniFileException with the system's
// reason, the earlier file as it was.
class FileWriter {
public:
    explicit FileWriter(std::string FileName)
        : FFileName(std::move(FileName)), FOut(FFileName, WholeFileOptions()) {
        if (FOut.Failed()) Fail();
    }
    FileWriter& Put(std::string_view Bytes) {
        FHash.Add(Bytes);
        FSize += Bytes.size();
        if (FBuffer.size() + Bytes.size() > kBufferSize) Flush();
        if (Bytes.size() >= kBufferSize)
            WriteAll(Bytes);
        else
            FBuffer.append(Bytes);
        return *this;
    }
    // Ends the file and gives it the name. Its modification time becomes the clock's present to the
    // nanosecond, a time no later write will carry (the file system stamps writes with a clock that
    // moves by ticks), so that the stamp alone tells this content from any later one; Exact says
    // whether the file system kept that time as it was given.
    FileStamp Close(bool& Exact) {
        Flush();
        // Written in place, the file takes its bytes only now, which stamps it.
        if (FOut.InPlace() && !FOut.Commit()) Fail();
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const timespec times[2] = {{0, UTIME_OMIT}, now};
        const bool timed = ::futimens(FOut.Handle(), times) == 0;
        if (!FOut.InPlace() && !FOut.Commit()) Fail();
        // Taken after the rename, which changes the file's status time.
        struct stat info {};
        const bool stamped = timed && ::fstat(FOut.Handle(), &info) == 0;
        Exact = stamped && info.st_mtim.tv_sec == now.tv_sec && info.st_mtim.tv_nsec == now.tv_nsec;
        return stamped ? FileStamp::Of(info) : FileStamp{};
    }
    std::uint64_t Hash() const { return FHash.Value(); }
    std::size_t Size() const { return FSize; }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    void Flush() {
        WriteAll(FBuffer);
        FBuffer.clear();
    }
    void WriteAll(std::string_view Bytes) {
        if (!FOut.Write(Bytes)) Fail();
    }
    [[noreturn]] void Fail() {
        throw EIniFileException(FOut.InPlace() && FOut.Untouched() ? ErrorText::kWriteFileUnchangedError
                                                                   : ErrorText::kWriteFileError,
                                {FFileName, SysErrorMessage(FOut.Error())});
    }
    static TWholeFileOptions WholeFileOptions() {
        TWholeFileOptions Options;
        // A settings file the user may write stays writable in a folder the user may not.
        Options.InPlaceFallback = true;
        return Options;
    }

    std::string FFileName;
    TWholeFileWriter FOut;
    std::string FBuffer;
    ByteHash FHash;
    std::size_t FSize = 0;
};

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

std::string Unquoted(std::string_view Value) {
    if (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"')
        Value = Value.substr(1, Value.size() - 2);
    return std::string(Value);
}

std::vector<std::string> SectionKeys(IniDocument& Doc, const std::string& Section) {
    std::vector<std::string> keys;
    for (const IniLine* line : KeyLines(Doc, Section))
        keys.emplace_back(line->Key());
    return keys;
}

std::vector<std::string> SectionValues(IniDocument& Doc, const std::string& Section, bool StripQuotes) {
    std::vector<std::string> lines;
    for (const IniLine* line : KeyLines(Doc, Section))
        lines.push_back(std::string(line->Key()) + "=" +
                        (StripQuotes ? Unquoted(line->Value()) : std::string(line->Value())));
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

// What a file held when it was last read or written, parsed. It serves every read until the file
// changes, so that reading many keys parses the file once.
struct IniFileCache {
    std::mutex lock; // held for each operation of a TIniFile on the file
    bool valid = false;
    IniDocument doc;
    FileStamp stamp;
    std::uint64_t hash = 0; // of the bytes doc stands for
    std::size_t size = 0;
    bool settled = false; // the stamp alone tells a later change
};

namespace {

// The parsed files are shared by every TIniFile of the process, so that a file that several objects
// read in turn (the settings file at start-up and at exit, a profile listed and then loaded) is parsed
// once per change too. The most recently used ones are kept: enough for the settings, language and
// profile files a start-up reads.
constexpr std::size_t kSharedIniFiles = 32;
std::mutex gCachesLock;
std::list<std::pair<std::string, std::shared_ptr<IniFileCache>>> gCaches; // the most recent first

std::shared_ptr<IniFileCache> SharedCache(const std::string& Path) {
    std::lock_guard<std::mutex> guard(gCachesLock);
    for (auto it = gCaches.begin(); it != gCaches.end(); ++it)
        if (it->first == Path) {
            gCaches.splice(gCaches.begin(), gCaches, it);
            return it->second;
        }
    gCaches.emplace_front(Path, std::make_shared<IniFileCache>());
    if (gCaches.size() > kSharedIniFiles) gCaches.pop_back();
    return gCaches.front().second;
}

} // namespace

TIniFile::TIniFile(const std::string& FileName)
    : TCustomIniFile(FileName), FCache(SharedCache(NormalizePath(FileName))) {}

TIniFile::~TIniFile() = default;

IniDocument& TIniFile::Load() {
    IniFileCache& cache = *FCache;
    if (KnownUnreadable(FFileName) != 0) {
        // Nothing of it is read again, and nothing dropped on its way to it stays: the defaults hold.
        cache.doc = IniDocument();
        cache.valid = false;
        return cache.doc;
    }
    if (cache.valid && cache.settled && FileStamp::Now(NormalizePath(FFileName)) == cache.stamp)
        return cache.doc;
    // Another writer may have changed the file within the clock's tick: the bytes tell.
    if (cache.valid) {
        const FileContent seen = ReadWholeFile(FFileName, false);
        if (seen.failure == 0 && seen.hash == cache.hash && seen.size == cache.size) {
            cache.stamp = seen.stamp;
            cache.settled = Settled(seen.stamp);
            return cache.doc;
        }
    }
    cache.valid = false;
    cache.doc = IniDocument(); // the old one goes before the new one is made
    {
        const FileContent content = ReadWholeFile(FFileName);
        NoteUnreadable(FFileName, content.failure);
        cache.doc.Parse(content.bytes);
        cache.hash = content.hash;
        cache.size = content.size;
        cache.stamp = content.stamp;
        cache.settled = content.failure == 0 && Settled(content.stamp);
    }
    cache.valid = true;
    return cache.doc;
}

void TIniFile::Store(IniDocument& Doc) {
    // A file that is there but could not be read is never written over; the write is dropped.
    if (KnownUnreadable(FFileName) != 0) return;
    IniFileCache& cache = *FCache;
    // Until the file holds what the document says, the next read reads it again.
    cache.valid = false;
    FileWriter out(FFileName);
    Doc.WriteText(out);
    bool exact = false;
    cache.stamp = out.Close(exact);
    cache.hash = out.Hash();
    cache.size = out.Size();
    // Where the file system keeps coarser times, reads check the bytes until the time has settled.
    cache.settled = exact;
    cache.valid = true;
}

std::string TIniFile::ReadError() {
    std::lock_guard<std::mutex> guard(FCache->lock);
    Load();
    return FailureText(KnownUnreadable(FFileName));
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) {
    std::lock_guard<std::mutex> guard(FCache->lock);
    const IniLine* line = Load().FindKey(Name(Section), Name(Ident));
    return line ? Unquoted(line->Value()) : Default;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    std::lock_guard<std::mutex> guard(FCache->lock);
    std::string section = Name(Section), key = Name(Ident);
    if (key.empty()) return;
    IniDocument& doc = Load();
    // The file holds what was read a moment ago: a value it holds already needs no write.
    std::string copy;
    if (doc.Set(section, key, OneLine(Value, copy))) Store(doc);
}

void TIniFile::ReadSection(const std::string& Section, TStrings* Strings) {
    std::lock_guard<std::mutex> guard(FCache->lock);
    IniDocument& doc = Load();
    FillList(Strings, SectionKeys(doc, Name(Section)));
}

void TIniFile::ReadSections(TStrings* Strings) {
    std::lock_guard<std::mutex> guard(FCache->lock);
    FillList(Strings, Load().SectionNames());
}

void TIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) {
    std::lock_guard<std::mutex> guard(FCache->lock);
    IniDocument& doc = Load();
    FillList(Strings, SectionValues(doc, Name(Section), true));
}

bool TIniFile::SectionExists(const std::string& Section) {
    std::lock_guard<std::mutex> guard(FCache->lock);
    return Load().Find(Name(Section)) != nullptr;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) {
    std::lock_guard<std::mutex> guard(FCache->lock);
    return Load().FindKey(Name(Section), Name(Ident)) != nullptr;
}

void TIniFile::EraseSection(const std::string& Section) {
    std::lock_guard<std::mutex> guard(FCache->lock);
    IniDocument& doc = Load();
    if (doc.Erase(Name(Section))) Store(doc);
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    std::lock_guard<std::mutex> guard(FCache->lock);
    IniDocument& doc = Load();
    if (doc.Delete(Name(Section), Name(Ident))) Store(doc);
}

void TIniFile::UpdateFile() {}

// ---- TMemIniFile ----

TMemIniFile::TMemIniFile(const std::string& FileName)
    : TCustomIniFile(FileName), FDoc(std::make_unique<IniDocument>()) {
    Read();
}

void TMemIniFile::Read() {
    const FileContent content = ReadWholeFile(FFileName);
    NoteUnreadable(FFileName, content.failure);
    FDoc->Parse(content.bytes);
}

std::string TMemIniFile::ReadError() {
    return FailureText(KnownUnreadable(FFileName));
}

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) {
    const IniLine* line = FDoc->FindKey(Name(Section), Name(Ident));
    return line ? std::string(line->Value()) : Default;
}

void TMemIniFile::WriteString(const std::string& Section, const std::string& Ident,
                              const std::string& Value) {
    std::string key = Name(Ident);
    std::string copy;
    if (!key.empty()) FDoc->Set(Name(Section), key, OneLine(Value, copy));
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
    // A file that is there but could not be read is never written over.
    if (const int failure = KnownUnreadable(FFileName))
        throw EIniFileException(kUnreadableText, {FFileName, FailureText(failure)});
    FileWriter out(FFileName);
    if (FDoc->bom) out.Put(kUtf8Bom);
    for (const std::string& line : FDoc->TidyLines())
        out.Put(line).Put(FDoc->eol);
    bool exact = false;
    out.Close(exact);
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
    if (Reload) Read();
}
