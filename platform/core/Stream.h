#pragma once
// Streams of the class library: TStream, THandleStream / TFileStream, TMemoryStream, TStringStream.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
inline constexpr TSeekOrigin soFromBeginning = soBeginning;
inline constexpr TSeekOrigin soFromCurrent = soCurrent;
inline constexpr TSeekOrigin soFromEnd = soEnd;

// File modes: one access mode, optionally or-ed with a share mode (accepted and ignored here).
inline constexpr std::uint16_t fmCreate = 0xFF00; // create, or truncate an existing file; read/write
inline constexpr std::uint16_t fmOpenRead = 0x0000;
inline constexpr std::uint16_t fmOpenWrite = 0x0001;
inline constexpr std::uint16_t fmOpenReadWrite = 0x0002;
inline constexpr std::uint16_t fmShareCompat = 0x0000;
inline constexpr std::uint16_t fmShareExclusive = 0x0010;
inline constexpr std::uint16_t fmShareDenyWrite = 0x0020;
inline constexpr std::uint16_t fmShareDenyRead = 0x0030;
inline constexpr std::uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
public:
    // Reads up to Count bytes; returns how many were read (0 at the end).
    virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
    // Writes up to Count bytes; returns how many were written.
    virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
    // Moves the position; returns the new position.
    virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t Pos) { Seek(Pos, soBeginning); }
    virtual std::int64_t Size();
    virtual void SetSize(std::int64_t NewSize) {}

    // Exactly Count bytes or EReadError "Stream read error" / EWriteError "Stream write error".
    void ReadBuffer(void* Buffer, std::int64_t Count);
    void WriteBuffer(const void* Buffer, std::int64_t Count);
    // Copies Count bytes from Source's position; Count 0 copies all of Source from its start.
    // Returns the number of bytes copied.
    std::int64_t CopyFrom(TStream* Source, std::int64_t Count);
};

// A stream over an open file descriptor, which it does not close.
class THandleStream : public TStream {
public:
    explicit THandleStream(int AHandle) : FHandle(AHandle) {}
    std::int64_t Read(void* Buffer, std::int64_t Count) override;
    std::int64_t Write(const void* Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(std::int64_t NewSize) override;
    int Handle() const { return FHandle; }

protected:
    int FHandle;
};

// A file opened by name. Both "\" and "/" separate folders in FileName. Raises EFCreateError
// "Cannot create file "<name>". <reason>" for fmCreate, EFOpenError "Cannot open file ..." otherwise.
class TFileStream : public THandleStream {
public:
    TFileStream(const std::string& AFileName, std::uint16_t Mode);
    ~TFileStream() override;
    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
};

// A stream over a block of memory it does not own; Memory and Size are set by descendants.
class TCustomMemoryStream : public TStream {
public:
    std::int64_t Read(void* Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() override { return FSize; }
    void* Memory() const { return FMemory; }
    // Writes the whole content (whatever the position).
    void SaveToStream(TStream* Stream);
    void SaveToFile(const std::string& FileName);

protected:
    void SetPointer(void* Ptr, std::int64_t Size);
    void* FMemory = nullptr;
    std::int64_t FSize = 0;
    std::int64_t FPosition = 0;
};

// A growable stream in memory. Writing past the end grows it (a gap left by seeking reads as zeros).
class TMemoryStream : public TCustomMemoryStream {
public:
    TMemoryStream() = default;
    std::int64_t Write(const void* Buffer, std::int64_t Count) override;
    // Keeps the content up to NewSize; the position moves back to the end when it was beyond it.
    void SetSize(std::int64_t NewSize) override;
    void Clear();
    // Replaces the content by the whole of Stream (from its start) / of the file; position 0.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const std::string& FileName);
    std::int64_t Capacity() const { return static_cast<std::int64_t>(FBuffer.size()); }
    void SetCapacity(std::int64_t NewCapacity);

private:
    std::vector<std::uint8_t> FBuffer;
};

// A stream over a text held in memory.
class TStringStream : public TStream {
public:
    explicit TStringStream(std::string AString = {}) : FDataString(std::move(AString)) {}
    std::int64_t Read(void* Buffer, std::int64_t Count) override;
    std::int64_t Write(const void* Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(FDataString.size()); }
    void SetSize(std::int64_t NewSize) override;
    // Up to Count bytes from the position.
    std::string ReadString(std::int64_t Count);
    void WriteString(const std::string& AString);
    const std::string& DataString() const { return FDataString; }

private:
    std::string FDataString;
    std::int64_t FPosition = 0;
};
