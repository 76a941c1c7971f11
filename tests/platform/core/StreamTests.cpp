/*
 * Checks the stream classes: one set of tests runs alike against memory, string and file streams,
 * and separate tests cover what a single kind does. StreamKind carries a factory, which the
 * EveryStream fixture calls to give each test a new, empty stream. Reading and writing move the
 * same position, so the expected numbers depend on the order of the calls. ReadAll rewinds first
 * and compares whole contents, leaving the position at the end.
 */
#include "platform/core/Exception.h"
#include "platform/core/Stream.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// ReadBuffer raises unless every byte arrives, so a stream that reports too large a size fails
// here instead of returning padding.
std::string ReadAll(TStream& S) {
    S.SetPosition(0);
    std::string R(static_cast<std::size_t>(S.Size()), '\0');
    S.ReadBuffer(R.data(), static_cast<std::int64_t>(R.size()));
    return R;
}

// The behaviour every stream shares, run against each kind.
struct StreamKind {
    const char* Name;
    // The folder is passed to each factory, but only the file kind needs a place on disk.
    std::function<std::unique_ptr<TStream>(const testing_support::TempFolder&)> Make;
};

class EveryStream : public ::testing::TestWithParam<StreamKind> {
protected:
    // Must stay declared before FS: members are built in order and destroyed in reverse, so the
    // folder exists when Make runs and the stream is gone before the folder is.
    testing_support::TempFolder FFolder;
    std::unique_ptr<TStream> FS = GetParam().Make(FFolder);
};

TEST_P(EveryStream, WriteSeekReadAndSize) {
    FS->WriteBuffer("hello world", 11);
    EXPECT_EQ(FS->Position(), 11);
    EXPECT_EQ(FS->Size(), 11);
    // Seek returns the new position: 11 - 5 = 6.
    EXPECT_EQ(FS->Seek(-5, soEnd), 6);
    char Buf[8] = {};
    EXPECT_EQ(FS->Read(Buf, 8), 5); // only what is left
    EXPECT_EQ(std::string(Buf, 5), "world");
    EXPECT_EQ(FS->Read(Buf, 8), 0);
    FS->SetPosition(6);
    FS->WriteBuffer("W", 1); // overwrites in place; the rest stays
    // Writing "W" at 6 moved the position to 7, and 7 - 3 = 4.
    EXPECT_EQ(FS->Seek(-3, soCurrent), 4);
    EXPECT_EQ(ReadAll(*FS), "hello World");
    FS->SetSize(5);
    EXPECT_EQ(FS->Size(), 5);
    EXPECT_EQ(ReadAll(*FS), "hello");
}

TEST_P(EveryStream, ShortReadsRaiseReadError) {
    FS->WriteBuffer("abc", 3);
    FS->SetPosition(1);
    char Buf[4];
    try {
        // Two bytes are left after position 1 and four are asked for. Read would return the short
        // count; ReadBuffer raises.
        FS->ReadBuffer(Buf, 4);
        ADD_FAILURE();
    } catch (const EReadError& E) {
        EXPECT_EQ(E.Message, "Stream read error");
    }
    FS->ReadBuffer(Buf, 0); // nothing asked, nothing raised
}

TEST_P(EveryStream, CopyFromTakesAllOrAPart) {
    TMemoryStream Source;
    std::string Big(100000, 'x');
    // The repeating alphabet makes misplaced bytes visible: offset 3 holds 'd', offset 10 holds
    // 'k'.
    for (std::size_t I = 0; I < Big.size(); ++I)
        Big[I] = static_cast<char>('a' + I % 26);
    Source.WriteBuffer(Big.data(), static_cast<std::int64_t>(Big.size()));
    Source.SetPosition(10);
    EXPECT_EQ(FS->CopyFrom(&Source, 0), 100000); // 0: everything from the start
    EXPECT_EQ(ReadAll(*FS), Big);
    Source.SetPosition(3);
    // Emptying the stream must also bring its position back from 100000 to 0, or the next copy
    // would land behind a long gap.
    FS->SetSize(0);
    // A count other than 0 copies from the source's current position: offsets 3 to 6 are "defg".
    EXPECT_EQ(FS->CopyFrom(&Source, 4), 4);
    EXPECT_EQ(ReadAll(*FS), "defg");
    // One byte is left, so asking for two must raise.
    Source.SetPosition(99999);
    EXPECT_THROW(FS->CopyFrom(&Source, 2), EReadError);
}

// The last argument names the test instances after their kind, such as
// WriteSeekReadAndSize/Memory.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryStream,
    ::testing::Values(StreamKind{"Memory",
                                 [](const testing_support::TempFolder&) -> std::unique_ptr<TStream> {
                                     return std::make_unique<TMemoryStream>();
                                 }},
                      StreamKind{"String",
                                 [](const testing_support::TempFolder&) -> std::unique_ptr<TStream> {
                                     return std::make_unique<TStringStream>();
                                 }},
                      StreamKind{"File",
                                 [](const testing_support::TempFolder& F) -> std::unique_ptr<TStream> {
                                     return std::make_unique<TFileStream>(F / "s.bin", fmCreate);
                                 }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FileStream, ModesCreateOpenAndRefuse) {
    testing_support::TempFolder Folder;
    std::string Name = Folder / "data.bin";
    {
        // Each block closes its stream before the next one opens the same file.
        TFileStream Out(Name, fmCreate | fmShareExclusive);
        Out.WriteBuffer("0123456789", 10);
        EXPECT_EQ(Out.FileName(), Name);
    }
    {
        TFileStream Reader(Name, fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(Reader.Size(), 10);
        EXPECT_THROW(Reader.WriteBuffer("x", 1), EWriteError);
    }
    {
        TFileStream Writer(Name, fmOpenWrite); // keeps the content
        Writer.WriteBuffer("ab", 2);
        char C;
        // Reading from a write-only file gives a count of 0, while writing to a read-only one
        // raises.
        EXPECT_EQ(Writer.Read(&C, 1), 0);
    }
    EXPECT_EQ(Folder.Read("data.bin"), "ab23456789");
    {
        TFileStream Both(Name, fmOpenReadWrite);
        Both.Seek(0, soEnd);
        Both.WriteBuffer("!", 1);
        EXPECT_EQ(ReadAll(Both), "ab23456789!");
    }
    {
        TFileStream Again(Name, fmCreate); // an existing file starts empty
        EXPECT_EQ(Again.Size(), 0);
    }
    // Backslashes separate folders too.
    Folder.Write("sub/x.txt", "x");
    TFileStream Back(Folder.Path() + "\\sub\\x.txt", fmOpenRead);
    EXPECT_EQ(ReadAll(Back), "x");
}

TEST(FileStream, ErrorsNameTheFile) {
    testing_support::TempFolder Folder;
    // Create tells which of the two exceptions the mode must lead to.
    struct Case {
        std::string Name;
        std::uint16_t Mode;
        bool Create;
    };
    const Case Cases[] = {
        {Folder / "missing.bin", fmOpenRead, false},
        {Folder / "missing.bin", fmOpenWrite, false},
        {Folder.Path(), fmOpenRead, false}, // a folder is no file
        {Folder / "no/such/folder/x.bin", fmCreate, true},
    };
    for (const Case& C : Cases) {
        try {
            TFileStream S(C.Name, C.Mode);
            ADD_FAILURE() << C.Name;
        } catch (const EFOpenError& E) {
            EXPECT_FALSE(C.Create);
            // rfind with start 0 matches only at the beginning, so this tests a prefix. The reason
            // that follows it is not compared.
            EXPECT_EQ(E.Message.rfind("Cannot open file \"" + C.Name + "\". ", 0), 0u) << E.Message;
        } catch (const EFCreateError& E) {
            EXPECT_TRUE(C.Create);
            EXPECT_EQ(E.Message.rfind("Cannot create file \"" + C.Name + "\". ", 0), 0u) << E.Message;
        }
    }
}

TEST(MemoryStream, GapsReadAsZerosAndFilesRoundTrip) {
    testing_support::TempFolder Folder;
    TMemoryStream M;
    M.WriteBuffer("abcdef", 6);
    M.SetSize(2); // shrink, then grow again: the old bytes must not come back
    // The position may lie beyond the size of 2. Writing one byte at 4 makes the size 5 and leaves
    // offsets 2 and 3 as zeros.
    M.SetPosition(4);
    M.WriteBuffer("Z", 1);
    // The length is given because the literal holds null bytes, at which a plain conversion would
    // stop.
    EXPECT_EQ(ReadAll(M), std::string("ab\0\0Z", 5));
    EXPECT_EQ(std::string(static_cast<char*>(M.Memory()), 2), "ab");
    EXPECT_GE(M.Capacity(), M.Size());
    M.SetPosition(100);
    M.SetSize(3); // a position beyond the new end moves back to it
    EXPECT_EQ(M.Position(), 3);
    // The position is 3, the end, yet all three bytes are saved: saving ignores the position.
    M.SaveToFile(Folder / "m.bin");
    EXPECT_EQ(Folder.Read("m.bin"), std::string("ab\0", 3));
    TMemoryStream L;
    L.LoadFromFile(Folder / "m.bin");
    EXPECT_EQ(L.Position(), 0);
    EXPECT_EQ(ReadAll(L), std::string("ab\0", 3));
    L.Clear();
    EXPECT_EQ(L.Size(), 0);
    // Clear gives up the memory itself as well as the size.
    EXPECT_EQ(L.Memory(), nullptr);
    EXPECT_THROW(L.LoadFromFile(Folder / "none.bin"), EFOpenError);
    TStringStream Text("from text");
    Text.SetPosition(5);
    L.LoadFromStream(&Text); // the whole source, whatever its position
    EXPECT_EQ(ReadAll(L), "from text");
    TStringStream Out;
    L.SaveToStream(&Out);
    EXPECT_EQ(Out.DataString(), "from text");
}

TEST(StringStream, PositionStaysInsideTheText) {
    TStringStream S("abcdef");
    // A string stream cuts the position to the text: 10 becomes 6, and 6 - 10 becomes 0. A memory
    // stream accepts a position past its end.
    EXPECT_EQ(S.Seek(10, soBeginning), 6);
    EXPECT_EQ(S.Seek(-10, soCurrent), 0);
    EXPECT_EQ(S.ReadString(2), "ab");
    // Overwrites offsets 2 and 3 and moves to 4, so only "ef" remains for the next read; the write
    // after that appends.
    S.WriteString("XY");
    EXPECT_EQ(S.DataString(), "abXYef");
    EXPECT_EQ(S.ReadString(100), "ef");
    S.WriteString("!");
    EXPECT_EQ(S.DataString(), "abXYef!");
}

} // namespace
