/*
 * Moves bytes between callers and three kinds of storage: a file descriptor, a growing memory
 * block and a string. The storage classes supply Read, Write and Seek, which report short
 * transfers as counts; TStream builds Size, ReadBuffer, WriteBuffer and CopyFrom on these and
 * turns a short count into an exception. Loading and saving go through these helpers, so they work
 * with any stream. In the memory classes FPosition is the cursor, and FMemory must follow FBuffer
 * whenever that vector changes its size.
 */
#include "platform/core/Stream.h"

#include "platform/core/Exception.h"
#include "platform/core/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The largest block CopyFrom moves at once.
constexpr std::int64_t kCopyBufferSize = 0xF000;
// A memory stream grows in steps of this many bytes.
constexpr std::int64_t kMemoryDelta = 0x2000;

} // namespace

// ---- TStream ----

std::int64_t TStream::Size() {
    // The offset of the end is the size. The position is noted first and restored afterwards, so
    // that asking for the size does not disturb reading.
    std::int64_t Pos = Seek(0, soCurrent);
    std::int64_t Result = Seek(0, soEnd);
    Seek(Pos, soBeginning);
    return Result;
}

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
    // Bytes that did arrive before the shortage stay in Buffer, and the position has moved past
    // them.
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(ErrorText::kReadError);
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(ErrorText::kWriteError);
}

std::int64_t TStream::CopyFrom(TStream* Source, std::int64_t Count) {
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    // One buffer serves every round and is no larger than needed. A Count of 100000 moves 61440
    // bytes and then 38560; if Source ends early, ReadBuffer throws and the blocks already written
    // stay written.
    std::vector<char> Buffer(static_cast<std::size_t>(std::min(Count, kCopyBufferSize)));
    for (std::int64_t Left = Count; Left > 0;) {
        std::int64_t N = std::min(Left, kCopyBufferSize);
        Source->ReadBuffer(Buffer.data(), N);
        WriteBuffer(Buffer.data(), N);
        Left -= N;
    }
    return Count;
}

// ---- THandleStream ----

namespace {

// Repeats a read or write until Count bytes moved, the end came or an error other than an interruption.
template <class TBuffer, class TOp> std::int64_t Transfer(TBuffer* Buffer, std::int64_t Count, TOp Op) {
    std::int64_t Done = 0;
    while (Done < Count) {
        ssize_t N = Op(Buffer + Done, static_cast<std::size_t>(Count - Done));
        if (N < 0 && errno == EINTR) continue;
        // An error counts like the end: the caller gets the bytes moved so far, so a call that
        // fails at once returns 0 and not -1.
        if (N <= 0) break;
        Done += N;
    }
    return Done;
}

} // namespace

std::int64_t THandleStream::Read(void* Buffer, std::int64_t Count) {
    return Transfer(static_cast<char*>(Buffer), Count,
                    [this](char* P, std::size_t N) { return ::read(FHandle, P, N); });
}

std::int64_t THandleStream::Write(const void* Buffer, std::int64_t Count) {
    return Transfer(static_cast<const char*>(Buffer), Count,
                    [this](const char* P, std::size_t N) { return ::write(FHandle, P, N); });
}

std::int64_t THandleStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    int Whence = Origin == soBeginning ? SEEK_SET : (Origin == soCurrent ? SEEK_CUR : SEEK_END);
    return ::lseek(FHandle, Offset, Whence);
}

void THandleStream::SetSize(std::int64_t NewSize) {
    // ftruncate does not move the file position, so this Seek is what leaves it at the new end.
    Seek(NewSize, soBeginning);
    if (::ftruncate(FHandle, NewSize) != 0) throw EStreamError(std::strerror(errno));
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& AFileName, std::uint16_t Mode)
    : THandleStream(-1), FFileName(AFileName) {
    // Only open sees the normalized path; FFileName and the error messages keep the name as the
    // caller gave it.
    std::string Path = NormalizePath(AFileName);
    // fmCreate is a pattern of several bits, so all of them must be present. Otherwise the low two
    // bits choose the access: fmOpenReadWrite | fmShareDenyWrite is 0x0022, and 0x0022 & 3 gives
    // 2, read and write.
    bool Create = (Mode & fmCreate) == fmCreate;
    int Flags = O_CLOEXEC;
    if (Create)
        Flags |= O_RDWR | O_CREAT | O_TRUNC;
    else
        Flags |= (Mode & 3) == fmOpenWrite ? O_WRONLY : ((Mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY);
    FHandle = ::open(Path.c_str(), Flags, 0666);
    // Kept at once, because the fstat and close below may change errno before the message is made.
    int Error = errno;
    // A folder opens for reading on this system, but it is not a file.
    struct stat Info;
    if (FHandle >= 0 && ::fstat(FHandle, &Info) == 0 && S_ISDIR(Info.st_mode)) {
        ::close(FHandle);
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here, and -1 leads into the same error path as a failed open.
        FHandle = -1;
        Error = EISDIR;
    }
    if (FHandle < 0) {
        if (Create) throw EFCreateError(ErrorText::kFCreateError, {AFileName, std::strerror(Error)});
        throw EFOpenError(ErrorText::kFOpenError, {AFileName, std::strerror(Error)});
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

// ---- TCustomMemoryStream ----

void TCustomMemoryStream::SetPointer(void* Ptr, std::int64_t Size) {
    FMemory = Ptr;
    FSize = Size;
}

std::int64_t TCustomMemoryStream::Read(void* Buffer, std::int64_t Count) {
    // Seek sets no limits, so the position may lie before the start or past the end; reading there
    // gives 0 bytes.
    if (FPosition < 0 || Count <= 0 || FPosition >= FSize) return 0;
    std::int64_t N = std::min(Count, FSize - FPosition);
    std::memcpy(Buffer, static_cast<char*>(FMemory) + FPosition, static_cast<std::size_t>(N));
    FPosition += N;
    return N;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    if (Origin == soBeginning)
        FPosition = Offset;
    else if (Origin == soCurrent)
        FPosition += Offset;
    else
        FPosition = FSize + Offset;
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    if (FSize != 0) Stream->WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const std::string& FileName) {
    TFileStream Stream(FileName, fmCreate);
    SaveToStream(&Stream);
}

// ---- TMemoryStream ----

void TMemoryStream::SetCapacity(std::int64_t NewCapacity) {
    if (NewCapacity < 0) throw EStreamError(ErrorText::kMemoryStreamError);
    // Rounds up to a whole number of steps: 1 becomes 8192, 8192 stays, 8193 becomes 16384.
    if (NewCapacity > 0) NewCapacity = (NewCapacity + kMemoryDelta - 1) / kMemoryDelta * kMemoryDelta;
    try {
        FBuffer.resize(static_cast<std::size_t>(NewCapacity));
    } catch (const std::bad_alloc&) {
        throw EStreamError(ErrorText::kMemoryStreamError);
    }
    // resize to 0 keeps the vector's memory; this asks for its release.
    if (NewCapacity == 0) FBuffer.shrink_to_fit();
    // resize may move the block, so FMemory is taken anew. A capacity below the content also cuts
    // FSize.
    SetPointer(FBuffer.empty() ? nullptr : FBuffer.data(), std::min(FSize, NewCapacity));
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
    if (NewSize < 0) throw EStreamError(ErrorText::kMemoryStreamError);
    std::int64_t OldPosition = FPosition;
    std::int64_t OldSize = FSize;
    // Comes before the zero fill, which needs FBuffer to reach NewSize already.
    if (NewSize > Capacity()) SetCapacity(NewSize);
    // Grown bytes read as zeros, even where an earlier, larger content stood.
    if (NewSize > OldSize)
        std::memset(FBuffer.data() + OldSize, 0, static_cast<std::size_t>(NewSize - OldSize));
    FSize = NewSize;
    if (OldPosition > NewSize) Seek(0, soEnd);
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
    if (FPosition < 0 || Count <= 0) return 0;
    // With 10 bytes of content, position 20 and Count 5, End is 25: SetSize zeroes bytes 10 to 24,
    // the copy then fills 20 to 24, and the gap 10 to 19 stays zero.
    std::int64_t End = FPosition + Count;
    if (End > FSize) {
        std::int64_t Position = FPosition;
        SetSize(End);
        FPosition = Position;
    }
    std::memcpy(FBuffer.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition = End;
    return Count;
}

void TMemoryStream::Clear() {
    FSize = 0;
    FPosition = 0;
    SetCapacity(0);
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    Stream->SetPosition(0);
    std::int64_t Count = Stream->Size();
    // Makes room first, so that FMemory points to at least Count bytes when ReadBuffer fills it
    // directly.
    SetSize(Count);
    if (Count != 0) Stream->ReadBuffer(FMemory, Count);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&Stream);
}

// ---- TStringStream ----

std::int64_t TStringStream::Read(void* Buffer, std::int64_t Count) {
    std::int64_t N = std::min(Count, Size() - FPosition);
    if (N <= 0) return 0;
    std::memcpy(Buffer, FDataString.data() + FPosition, static_cast<std::size_t>(N));
    FPosition += N;
    return N;
}

std::int64_t TStringStream::Write(const void* Buffer, std::int64_t Count) {
    if (Count <= 0) return 0;
    // Overwrites from the position and extends the text; what lies beyond the written bytes stays.
    if (FPosition + Count > Size()) FDataString.resize(static_cast<std::size_t>(FPosition + Count));
    std::memcpy(FDataString.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition += Count;
    return Count;
}

std::int64_t TStringStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    std::int64_t Base = Origin == soBeginning ? 0 : (Origin == soCurrent ? FPosition : Size());
    // Keeps FPosition within 0..Size(), unlike the memory streams: in a text of 10 bytes, Seek(5,
    // soEnd) stops at 10. ReadString depends on this, since substr throws for a start past the
    // end.
    FPosition = std::clamp<std::int64_t>(Base + Offset, 0, Size());
    return FPosition;
}

void TStringStream::SetSize(std::int64_t NewSize) {
    FDataString.resize(static_cast<std::size_t>(std::max<std::int64_t>(NewSize, 0)));
    // A shortened text may now end before the position, which is pulled back to keep it within the
    // text. Growth adds zero bytes.
    FPosition = std::min(FPosition, Size());
}

std::string TStringStream::ReadString(std::int64_t Count) {
    std::int64_t N = std::max<std::int64_t>(0, std::min(Count, Size() - FPosition));
    std::string Result = FDataString.substr(static_cast<std::size_t>(FPosition), static_cast<std::size_t>(N));
    FPosition += N;
    return Result;
}

void TStringStream::WriteString(const std::string& AString) {
    Write(AString.data(), static_cast<std::int64_t>(AString.size()));
}
