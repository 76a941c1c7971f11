#pragma once
// Settings files made of "[Section]" headers and "Key=Value" lines.
//
// Rules shared by both kinds of file:
// - Section and key names are looked up regardless of letter case; a name keeps the spelling it was
//   first written with.
// - Blanks and tabs around names and values are ignored. A line "Key=a=b" has the value "a=b".
// - Lines starting with ";" are comments. Comments, blank lines and lines that are not "Key=Value"
//   inside sections are kept when the file is written back; sections nobody touched stay as they were.
// - When a section or key appears twice, the first one is read and written; erasing a section or
//   deleting a key removes every copy.
// - A missing key reads as the caller's default; a key with an empty value reads as "".
// - Integers are decimal or hexadecimal with a "$" or "0x" prefix; a value that is no number reads as
//   the default. Booleans are integers (non-zero = true) and are written "1"/"0". Floats use ".".
// - Line breaks inside written names and values become blanks, so a value can never add lines.
// - Files with CRLF line ends stay CRLF, files with LF stay LF; a new file gets LF. A UTF-8 byte-order
//   mark at the start is kept.
//
// TIniFile writes through: every Write/Erase/Delete rewrites the file at once (creating it on the
// first write) and every read looks at the file's present content (parsed once per change of the
// file, so reading many keys costs one parse). TMemIniFile reads the file once, works in memory and
// writes only on UpdateFile. TIniFile removes one pair of double quotes around a value on reading;
// TMemIniFile returns values as stored.
//
// A file is replaced whole (TWholeFileWriter): written to a temporary file in its folder that then
// takes its name, with the earlier file's permission bits and owner; a name that is a symbolic link
// writes the file it points at (a link in a shared sticky folder only where the system would follow
// it). A file the user may not write (made read-only, another user's) is not written. In a folder that
// takes no temporary file, a file the user may write is written in place. A write that fails raises
// EIniFileException, whose text names the file and the system's reason, and leaves the earlier file as
// it was.
//
// A missing file reads as empty. So does a file that is there but cannot be read (no permission, an
// I/O error, too large for memory, a folder or another kind of entry): ReadError says why, and the file
// is never written over for the rest of the process. TIniFile drops every write to it;
// TMemIniFile::UpdateFile raises EIniFileException.
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

class TStream;
class TStrings;
struct IniDocument;
struct IniFileCache;

// Raised when a settings file cannot be written.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class TCustomIniFile : public TObject {
public:
    explicit TCustomIniFile(const std::string& FileName);
    ~TCustomIniFile() override;

    const std::string& FileName() const { return FFileName; }

    virtual std::string ReadString(const std::string& Section, const std::string& Ident,
                                   const std::string& Default) = 0;
    virtual void WriteString(const std::string& Section, const std::string& Ident,
                             const std::string& Value) = 0;
    virtual int ReadInteger(const std::string& Section, const std::string& Ident, int Default);
    virtual void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
    virtual bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
    virtual void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    virtual double ReadFloat(const std::string& Section, const std::string& Ident, double Default);
    virtual void WriteFloat(const std::string& Section, const std::string& Ident, double Value);
    // Dates and times in the locale's short forms (DateToStr, TimeToStr, DateTimeToStr); a value that
    // does not read as one gives the default.
    virtual TDateTime ReadDate(const std::string& Section, const std::string& Ident, TDateTime Default);
    virtual void WriteDate(const std::string& Section, const std::string& Ident, TDateTime Value);
    virtual TDateTime ReadDateTime(const std::string& Section, const std::string& Ident, TDateTime Default);
    virtual void WriteDateTime(const std::string& Section, const std::string& Ident, TDateTime Value);
    virtual TDateTime ReadTime(const std::string& Section, const std::string& Ident, TDateTime Default);
    virtual void WriteTime(const std::string& Section, const std::string& Ident, TDateTime Value);
    // Bytes as two upper-case hexadecimal digits each. Reading writes the decoded bytes into Value at
    // its position, moves the position back to where it was and returns the count (0 for a missing
    // key; decoding stops at the first pair that is not hexadecimal). Writing stores the bytes from
    // Value's position to its end.
    virtual int ReadBinaryStream(const std::string& Section, const std::string& Ident, TStream* Value);
    virtual void WriteBinaryStream(const std::string& Section, const std::string& Ident, TStream* Value);

    // Key names of the section in file order (replacing the list's content).
    virtual void ReadSection(const std::string& Section, TStrings* Strings) = 0;
    // Section names in file order.
    virtual void ReadSections(TStrings* Strings) = 0;
    // "Key=Value" lines of the section in file order.
    virtual void ReadSectionValues(const std::string& Section, TStrings* Strings) = 0;
    void ReadSection(const std::string& Section, TStrings& Strings) { ReadSection(Section, &Strings); }
    void ReadSections(TStrings& Strings) { ReadSections(&Strings); }
    void ReadSectionValues(const std::string& Section, TStrings& Strings) {
        ReadSectionValues(Section, &Strings);
    }

    virtual bool SectionExists(const std::string& Section) = 0;
    virtual bool ValueExists(const std::string& Section, const std::string& Ident) = 0;
    virtual void EraseSection(const std::string& Section) = 0;
    virtual void DeleteKey(const std::string& Section, const std::string& Ident) = 0;
    // Writes pending changes (nothing to do for a write-through file).
    virtual void UpdateFile() = 0;
    // The system's reason why the file, which is there, could not be read ("Permission denied");
    // "" when it was read or is not there.
    virtual std::string ReadError() { return ""; }

protected:
    std::string FFileName;
};

class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const std::string& FileName);
    ~TIniFile() override;

    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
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
    void UpdateFile() override;
    std::string ReadError() override;

private:
    // The file's content, parsed again only when the file changed since the last read or write.
    IniDocument& Load();
    void Store(IniDocument& Doc);

    std::shared_ptr<IniFileCache> FCache;
};

class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(const std::string& FileName);
    ~TMemIniFile() override;

    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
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
    // Writes the whole content to FileName.
    void UpdateFile() override;
    std::string ReadError() override;

    // Empties the content (the file is untouched until UpdateFile).
    void Clear();
    // The content as the lines UpdateFile writes, and back.
    void GetStrings(TStrings* List);
    void SetStrings(TStrings* List);
    void GetStrings(TStrings& List) { GetStrings(&List); }
    void SetStrings(TStrings& List) { SetStrings(&List); }
    // Works on another file from now on; Reload replaces the content with that file's.
    void Rename(const std::string& FileName, bool Reload);

private:
    void Read();

    std::unique_ptr<IniDocument> FDoc;
};
