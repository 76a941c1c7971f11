#pragma once
// The property stream: a plain text of "Name = value" lines through which an object keeps the
// properties it defines in DefineProperties. No form file is read or written on this platform
// (forms are built in code); the stream carries the properties components define themselves and lets
// them accept names that older versions stored.
//
// Values: integers (12, -3), booleans (True, False), identifiers (alClient), sets ([akLeft, akTop]),
// strings ('It''s' with #nn for control characters, pieces joined: 'a'#13#10'b'), lists of values
// ((1 2 3), (alpha beta)) and binary data ({0AFF}).
//
// A writer writes only the properties whose definer says they hold data (a value other than the
// default) and whose writer procedure wrote a value. A reader hands each property of the stream to the
// object's definers; a name that no definer takes raises EReadError.
#include "platform/core/Exception.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TStream;
class TReader;
class TWriter;

enum TValueType { vaNull, vaList, vaInt, vaString, vaFalse, vaTrue, vaIdent, vaSet, vaBinary };

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
public:
    // ReadData is called when the stream holds the property; WriteData when HasData is true. Either
    // may be empty (a name that is only read, or only written).
    virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                                const TWriterProc& WriteData, bool HasData) = 0;
    // The same for a value kept as bytes; the procedures see a stream positioned at its start.
    virtual void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                      const TStreamProc& WriteData, bool HasData) = 0;
};

class TReader : public TFiler {
public:
    // Reads the property stream from the stream's position to its end.
    explicit TReader(TStream* Stream);
    explicit TReader(std::string Text);

    // Reads every property of the stream into Instance.
    void ReadProperties(TPersistent* Instance);
    // The property being read, while its definer runs.
    const std::string& PropName() const { return FPropName; }

    void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                              const TStreamProc& WriteData, bool HasData) override;

    // The kind of the next value, without reading it (vaNull at the end of a list or property).
    TValueType NextValue();
    // Each raises EReadError "Invalid property value" when the next value is of another kind.
    int ReadInteger();
    bool ReadBoolean();
    std::string ReadIdent();
    std::string ReadString();
    std::vector<std::string> ReadSet();
    std::vector<std::uint8_t> ReadBinary();
    void ReadListBegin();
    bool EndOfList();
    void ReadListEnd();
    // Reads and drops one value of any kind.
    void SkipValue();

private:
    void SkipBlanks();
    bool AtEnd();
    char Peek();
    std::string ReadName();
    [[noreturn]] void Invalid();

    std::string FText;
    size_t FPos = 0;
    std::string FPropName;
    bool FHandled = false;
};

class TWriter : public TFiler {
public:
    // Appends the property lines to the stream.
    explicit TWriter(TStream* Stream);

    // Writes every property Instance defines that holds data.
    void WriteProperties(TPersistent* Instance);

    void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                              const TStreamProc& WriteData, bool HasData) override;

    void WriteInteger(int Value);
    void WriteBoolean(bool Value);
    // An identifier: a letter or "_" followed by letters, digits and "_" (EWriteError otherwise).
    void WriteIdent(const std::string& Value);
    void WriteString(const std::string& Value);
    void WriteSet(const std::vector<std::string>& Names);
    void WriteBinary(const std::vector<std::uint8_t>& Bytes);
    void WriteListBegin();
    void WriteListEnd();

private:
    void Put(const std::string& Text);
    void Separate();

    TStream* FStream;
    bool FNeedBlank = false;
};
