/*
 * Turns an object's properties into text lines and back, both ways driven by the object's own
 * DefineProperties. TReader holds the whole text and moves one position, FPos, through it:
 * ReadProperties reads a name and "=", then calls DefineProperties, where the definer of that name
 * consumes the value with the Read methods. TWriter calls DefineProperties once, and each definer
 * that has data adds a line. Reader and writer share one grammar, so a change to what one writes
 * must be matched in what the other reads.
 */
#include "platform/core/Filer.h"

#include "platform/core/Stream.h"
#include "platform/core/Text.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

bool IsIdentStart(char C) {
    return std::isalpha(static_cast<unsigned char>(C)) || C == '_';
}

bool IsIdentChar(char C) {
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// Takes the text from the current position to the end, so a caller that has just written the
// stream must rewind it first.
std::string StreamText(TStream* Stream) {
    std::string text(static_cast<size_t>(Stream->Size() - Stream->Position()), '\0');
    if (!text.empty()) Stream->ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    return text;
}

std::vector<std::uint8_t> StreamBytes(TStream* Stream) {
    std::string text = StreamText(Stream);
    return {text.begin(), text.end()};
}

} // namespace

// ---- TReader ----

TReader::TReader(TStream* Stream) : FText(StreamText(Stream)) {}

TReader::TReader(std::string Text) : FText(std::move(Text)) {}

[[noreturn]] void TReader::Invalid() {
    throw EReadError("Invalid property value");
}

// Line ends count as blanks too: nothing but the grammar separates one property from the next, and
// a value may run over several lines.
void TReader::SkipBlanks() {
    while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos])))
        ++FPos;
}

bool TReader::AtEnd() {
    SkipBlanks();
    return FPos >= FText.size();
}

// Leaves FPos on the character it returns, so a caller can consume that character with a plain
// ++FPos. At the end of the text it returns '\0'.
char TReader::Peek() {
    return AtEnd() ? '\0' : FText[FPos];
}

std::string TReader::ReadName() {
    SkipBlanks();
    size_t start = FPos;
    while (FPos < FText.size() && (IsIdentChar(FText[FPos]) || FText[FPos] == '.'))
        ++FPos;
    // The loop also takes digits and dots, so the first character is checked here: "Font.Name" is
    // one name, while "3D" and ".x" raise.
    if (FPos == start || !IsIdentStart(FText[start])) Invalid();
    return FText.substr(start, FPos - start);
}

void TReader::ReadProperties(TPersistent* Instance) {
    while (!AtEnd()) {
        FPropName = ReadName();
        if (Peek() != '=') throw EReadError(Format("Property %s has no value", {FPropName}));
        ++FPos;
        FHandled = false;
        // Runs all the definers again for each property in the text; FHandled lets the first match
        // take the value and tells whether there was one.
        Instance->DefineProperties(this);
        if (!FHandled) throw EReadError(Format("Property %s does not exist", {FPropName}));
    }
    FPropName.clear();
}

void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
    // A definer without ReadData does not count as a match, so a name that is only written raises
    // "does not exist" when it is read.
    if (FHandled || !ReadData || !SameText(Name, FPropName)) return;
    FHandled = true;
    ReadData(this);
}

void TReader::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc&,
                                   bool) {
    if (FHandled || !ReadData || !SameText(Name, FPropName)) return;
    FHandled = true;
    // The whole value is taken from the text before ReadData runs, so FPos stands past the "}"
    // however little of the stream ReadData uses.
    std::vector<std::uint8_t> bytes = ReadBinary();
    TMemoryStream stream;
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    ReadData(&stream);
}

TValueType TReader::NextValue() {
    char c = Peek();
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return vaInt;
    if (c == '\'' || c == '#') return vaString;
    if (c == '[') return vaSet;
    if (c == '(') return vaList;
    if (c == '{') return vaBinary;
    // Reached for ")", "]" and the end of the text among others: no value starts here.
    if (!IsIdentStart(c)) return vaNull;
    size_t end = FPos;
    while (end < FText.size() && IsIdentChar(FText[end]))
        ++end;
    std::string word = FText.substr(FPos, end - FPos);
    if (SameText(word, "True")) return vaTrue;
    if (SameText(word, "False")) return vaFalse;
    return vaIdent;
}

int TReader::ReadInteger() {
    if (NextValue() != vaInt) Invalid();
    const char* start = FText.c_str() + FPos;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(start, &end, 10);
    // A lone "-" passes NextValue but converts nothing, so end equals start. 2147483648 fits a
    // long long but is above INT_MAX, so it raises instead of wrapping.
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) Invalid();
    FPos += static_cast<size_t>(end - start);
    return static_cast<int>(value);
}

bool TReader::ReadBoolean() {
    TValueType type = NextValue();
    if (type != vaTrue && type != vaFalse) Invalid();
    ReadName();
    return type == vaTrue;
}

std::string TReader::ReadIdent() {
    TValueType type = NextValue();
    if (type != vaIdent && type != vaTrue && type != vaFalse) Invalid();
    return ReadName();
}

std::string TReader::ReadString() {
    if (NextValue() != vaString) Invalid();
    std::string out;
    // Blanks are not skipped between pieces: they must touch, and the first character that is
    // neither a quote nor "#" ends the string.
    while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
        if (FText[FPos] == '#') {
            size_t start = ++FPos;
            while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])))
                ++FPos;
            // One to three digits, with a value up to 255, make one byte: #13 is a carriage
            // return, while "#" alone, #256 and #0013 raise.
            if (FPos == start || FPos - start > 3) Invalid();
            int code = std::atoi(FText.substr(start, FPos - start).c_str());
            if (code > 255) Invalid();
            out += static_cast<char>(code);
            continue;
        }
        ++FPos;
        for (;;) {
            if (FPos >= FText.size()) Invalid(); // unterminated
            char c = FText[FPos++];
            if (c != '\'') {
                // A doubled quote stands for one and the piece goes on; a single one closes it. So
                // 'It''s' reads as It's.
                out += c;
            } else if (FPos < FText.size() && FText[FPos] == '\'') {
                out += '\'';
                ++FPos;
            } else {
                break;
            }
        }
    }
    return out;
}

std::vector<std::string> TReader::ReadSet() {
    if (NextValue() != vaSet) Invalid();
    ++FPos;
    std::vector<std::string> names;
    // The empty set is answered here because ReadName would raise on "]". For the same reason a
    // trailing comma, as in [akLeft,], raises.
    if (Peek() == ']') {
        ++FPos;
        return names;
    }
    for (;;) {
        names.push_back(ReadName());
        char c = Peek();
        ++FPos;
        if (c == ']') return names;
        if (c != ',') Invalid();
    }
}

std::vector<std::uint8_t> TReader::ReadBinary() {
    if (NextValue() != vaBinary) Invalid();
    ++FPos;
    std::vector<std::uint8_t> bytes;
    // The first digit of a pair, or -1 when none is waiting. In {0AFF}, 0 and A give 0 * 16 + 10 =
    // 10, then F and F give 255.
    int high = -1;
    for (;;) {
        if (AtEnd()) Invalid();
        char c = FText[FPos++];
        if (c == '}') break;
        int digit = HexDigit(c);
        if (digit < 0) Invalid();
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) Invalid(); // an odd number of digits
    return bytes;
}

void TReader::ReadListBegin() {
    if (NextValue() != vaList) Invalid();
    ++FPos;
}

bool TReader::EndOfList() {
    char c = Peek();
    // Raising here also keeps loops of the form "while not EndOfList" from running on past the end
    // of the text.
    if (c == '\0') Invalid(); // the list is not closed
    return c == ')';
}

void TReader::ReadListEnd() {
    if (Peek() != ')') Invalid();
    ++FPos;
}

void TReader::SkipValue() {
    switch (NextValue()) {
    case vaInt:
        ReadInteger();
        break;
    case vaString:
        ReadString();
        break;
    case vaSet:
        ReadSet();
        break;
    case vaBinary:
        ReadBinary();
        break;
    case vaList:
        ReadListBegin();
        // Each item goes through SkipValue again, so nested lists are dropped whole.
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        break;
    case vaTrue:
    case vaFalse:
    case vaIdent:
        ReadName();
        break;
    case vaNull:
        Invalid();
    }
}

// ---- TWriter ----

TWriter::TWriter(TStream* Stream) : FStream(Stream) {}

void TWriter::Put(const std::string& Text) {
    if (!Text.empty()) FStream->WriteBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
}

// Puts a blank before every value but the first of a property or list. For (1 2 3), "(" clears the
// flag, 1 is written without a blank and sets it, and 2 and 3 each get one.
void TWriter::Separate() {
    if (FNeedBlank) Put(" ");
    FNeedBlank = true;
}

void TWriter::WriteProperties(TPersistent* Instance) {
    Instance->DefineProperties(this);
}

void TWriter::DefineProperty(const std::string& Name, const TReaderProc&, const TWriterProc& WriteData,
                             bool HasData) {
    if (!HasData || !WriteData) return;
    // The value goes to a buffer first: a writer that writes nothing leaves no line behind, which
    // could not be read back.
    TStringStream value;
    TStream* target = FStream;
    FStream = &value;
    FNeedBlank = false;
    try {
        WriteData(this);
    } catch (...) {
        // FStream must not stay pointed at the local buffer, which is destroyed as the exception
        // leaves.
        FStream = target;
        throw;
    }
    FStream = target;
    if (value.DataString().empty()) return;
    Put(Name + " = " + value.DataString() + "\n");
}

void TWriter::DefineBinaryProperty(const std::string& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
    if (!HasData || !WriteData) return;
    TMemoryStream stream;
    WriteData(&stream);
    // StreamBytes reads from the position on. When WriteData writes nothing, the line is still
    // written, as "{}", and reads back as no bytes.
    stream.SetPosition(0);
    Put(Name + " = ");
    // The " = " already ends in a blank, and an earlier property may have left the flag set.
    FNeedBlank = false;
    WriteBinary(StreamBytes(&stream));
    Put("\n");
}

void TWriter::WriteInteger(int Value) {
    Separate();
    Put(IntToStr(Value));
}

void TWriter::WriteBoolean(bool Value) {
    Separate();
    Put(Value ? "True" : "False");
}

void TWriter::WriteIdent(const std::string& Value) {
    bool valid = !Value.empty() && IsIdentStart(Value[0]);
    for (char c : Value)
        valid = valid && IsIdentChar(c);
    // Checked before anything is put, so a refused identifier leaves no stray blank. An empty one
    // is refused too.
    if (!valid) throw EWriteError(Format("'%s' is not a valid identifier", {Value}));
    Separate();
    Put(Value);
}

// Control characters go outside the quotes as #n, and quoted tells whether a piece is open. A
// carriage return followed by the digit 5 becomes #13'5', so the quote keeps the 5 out of the
// code.
void TWriter::WriteString(const std::string& Value) {
    Separate();
    std::string out;
    bool quoted = false;
    for (char c : Value) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < ' ') {
            if (quoted) out += '\'';
            quoted = false;
            out += "#" + std::to_string(u);
            continue;
        }
        if (!quoted) out += '\'';
        quoted = true;
        out += c == '\'' ? std::string("''") : std::string(1, c);
    }
    if (quoted) out += '\'';
    // An empty string still needs its two quotes: with no text at all, DefineProperty would drop
    // the property.
    Put(out.empty() ? "''" : out);
}

void TWriter::WriteSet(const std::vector<std::string>& Names) {
    Separate();
    std::string out = "[";
    for (size_t i = 0; i < Names.size(); ++i)
        out += (i ? ", " : "") + Names[i];
    Put(out + "]");
}

void TWriter::WriteBinary(const std::vector<std::uint8_t>& Bytes) {
    Separate();
    std::string out = "{";
    for (std::uint8_t b : Bytes)
        out += IntToHex(static_cast<int>(b), 2);
    Put(out + "}");
}

void TWriter::WriteListBegin() {
    Separate();
    Put("(");
    FNeedBlank = false;
}

void TWriter::WriteListEnd() {
    Put(")");
    // No blank goes before ")", but a value that follows the list needs one.
    FNeedBlank = true;
}
