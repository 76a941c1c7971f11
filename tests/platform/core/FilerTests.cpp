/*
 * Checks how an object's properties are written as text, a line of name and value for each, and
 * read back. The object names its properties in one DefineProperties method, giving a reader, a
 * writer and a flag that tells whether there is anything to write. The same method serves both
 * directions: writing goes through the properties in the order they are defined, reading looks up
 * the names found in the text. A sample class with one property of each kind goes through round
 * trips, old names and malformed text.
 */
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"

#include <gtest/gtest.h>

namespace {

// An object that keeps one property of each kind, and accepts one name it no longer writes.
class TSample : public TPersistent {
public:
    // These starting values must agree with the flags in DefineProperties. A property at its
    // default leaves no line, so a reader's fresh object has to hold that default already.
    int Count = 0;
    bool Flat = false;
    std::string Align = "alNone";
    std::vector<std::string> Sides;
    std::string Caption;
    std::vector<int> Widths;
    std::vector<std::string> Names;
    std::vector<std::uint8_t> Data;
    int LegacyReads = 0;

    // The order of these calls is the order of the lines written, which a test compares as text.
    // The flags are worked out from the present values and bear on writing alone: a fresh object
    // has nearly all of them false and still reads each property. The handlers capture this, so
    // they may run only while the object lives.
    void DefineProperties(TFiler* Filer) override {
        TPersistent::DefineProperties(Filer);
        Filer->DefineProperty(
            "Count", [this](TReader* R) { Count = R->ReadInteger(); },
            [this](TWriter* W) { W->WriteInteger(Count); }, Count != 0);
        Filer->DefineProperty(
            "Flat", [this](TReader* R) { Flat = R->ReadBoolean(); },
            [this](TWriter* W) { W->WriteBoolean(Flat); }, Flat);
        Filer->DefineProperty(
            "Align", [this](TReader* R) { Align = R->ReadIdent(); },
            [this](TWriter* W) { W->WriteIdent(Align); }, Align != "alNone");
        Filer->DefineProperty(
            "Sides", [this](TReader* R) { Sides = R->ReadSet(); }, [this](TWriter* W) { W->WriteSet(Sides); },
            !Sides.empty());
        Filer->DefineProperty(
            "Caption", [this](TReader* R) { Caption = R->ReadString(); },
            [this](TWriter* W) { W->WriteString(Caption); }, !Caption.empty());
        Filer->DefineProperty(
            "Widths",
            [this](TReader* R) {
                // Without this, reading into an object that already has widths would append to
                // them.
                Widths.clear();
                R->ReadListBegin();
                while (!R->EndOfList())
                    Widths.push_back(R->ReadInteger());
                R->ReadListEnd();
            },
            [this](TWriter* W) {
                W->WriteListBegin();
                for (int w : Widths)
                    W->WriteInteger(w);
                W->WriteListEnd();
            },
            !Widths.empty());
        Filer->DefineProperty(
            "Names",
            [this](TReader* R) {
                Names.clear();
                R->ReadListBegin();
                while (!R->EndOfList())
                    Names.push_back(R->ReadIdent());
                R->ReadListEnd();
            },
            [this](TWriter* W) {
                W->WriteListBegin();
                for (const std::string& n : Names)
                    W->WriteIdent(n);
                W->WriteListEnd();
            },
            !Names.empty());
        Filer->DefineBinaryProperty(
            "Data",
            [this](TStream* S) {
                // The stream handed over holds just this property's bytes, so its size is the
                // length. The vector gets its size first because ReadBuffer fills it in place.
                Data.assign(static_cast<size_t>(S->Size()), 0);
                if (!Data.empty()) S->ReadBuffer(Data.data(), S->Size());
            },
            [this](TStream* S) {
                if (!Data.empty()) S->WriteBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
            },
            !Data.empty());
        // Read for older streams and dropped; never written.
        Filer->DefineProperty(
            "OldStyle",
            [this](TReader* R) {
                // The value has to be passed over whole, whatever its kind, or the reader would
                // not stand at the next name.
                R->SkipValue();
                ++LegacyReads;
            },
            nullptr, true);
    }
};

// The text is taken while the writer still exists, so WriteProperties must have put all of it into
// the stream by the time it returns.
std::string Write(TSample& Sample) {
    TStringStream stream;
    TWriter writer(&stream);
    writer.WriteProperties(&Sample);
    return stream.DataString();
}

} // namespace

TEST(FilerTest, EachKindRoundTrips) {
    TSample source;
    // The smallest int, written as a subtraction because 2147483648 does not fit an int.
    source.Count = -2147483647 - 1;
    source.Flat = true;
    source.Align = "alClient";
    source.Sides = {"sdLeft", "sdTop"};
    source.Caption = "It's\r\na 'test'\t";
    source.Widths = {1, -2, 300};
    source.Names = {"alpha", "beta"};
    source.Data = {0x0A, 0xFF, 0x00};
    const std::string text = Write(source);
    // A quote inside a string is doubled, and control characters stand outside the quotes as # and
    // their code. Binary data keeps two digits to a byte, so 0x0A is 0A and a zero byte does not
    // end it.
    EXPECT_EQ(text, "Count = -2147483648\n"
                    "Flat = True\n"
                    "Align = alClient\n"
                    "Sides = [sdLeft, sdTop]\n"
                    "Caption = 'It''s'#13#10'a ''test'''#9\n"
                    "Widths = (1 -2 300)\n"
                    "Names = (alpha beta)\n"
                    "Data = {0AFF00}\n");

    TSample target;
    TReader reader(text);
    reader.ReadProperties(&target);
    EXPECT_EQ(target.Count, source.Count);
    EXPECT_TRUE(target.Flat);
    EXPECT_EQ(target.Align, source.Align);
    EXPECT_EQ(target.Sides, source.Sides);
    EXPECT_EQ(target.Caption, source.Caption);
    EXPECT_EQ(target.Widths, source.Widths);
    EXPECT_EQ(target.Names, source.Names);
    EXPECT_EQ(target.Data, source.Data);
    EXPECT_EQ(target.LegacyReads, 0);
}

// Values equal to their defaults, and names only ever read, are not written.
TEST(FilerTest, DefaultsAndReadOnlyNamesAreNotWritten) {
    TSample sample;
    EXPECT_EQ(Write(sample), "");
    sample.Caption = "x";
    EXPECT_EQ(Write(sample), "Caption = 'x'\n");

    // A definer that claims data but writes no value leaves no line that could not be read back.
    class TSilent : public TPersistent {
    public:
        void DefineProperties(TFiler* Filer) override {
            Filer->DefineProperty(
                "Silent", nullptr, [](TWriter*) {}, true);
        }
    } silent;
    TStringStream stream;
    TWriter writer(&stream);
    writer.WriteProperties(&silent);
    EXPECT_EQ(stream.DataString(), "");
}

TEST(FilerTest, OldNamesAreReadAndDropped) {
    TSample sample;
    // The first value nests a set, a string, a list and binary data, to be skipped as one. What
    // was read before the unknown name stays: Count is 3 although the call raises.
    TReader reader("OldStyle = (1 [a, b] 'x' (y {00}))\nOldStyle = fsFlat\nCount = 3\nEmpty = ''");
    EXPECT_THROW(reader.ReadProperties(&sample), EReadError); // Empty is no property of it
    EXPECT_EQ(sample.LegacyReads, 2);
    EXPECT_EQ(sample.Count, 3);
}

TEST(FilerTest, BadStreamsRaise) {
    // Among these are a number beyond 32 bits, a character code above 255, a set without its
    // comma, a list never closed and a byte with a single digit.
    const char* const bad[] = {
        "Count = 'x'",   "Count = 99999999999", "Flat = 1",      "Caption = 'open", "Caption = #300",
        "Sides = [a b]", "Widths = (1 2",       "Data = {0A F}", "Data = {0G}",     "Count 3",
        "= 3",           "Align = [a]",
    };
    for (const char* text : bad) {
        TSample sample;
        TReader reader(text);
        EXPECT_THROW(reader.ReadProperties(&sample), EReadError) << text;
    }
    TStringStream stream;
    TWriter writer(&stream);
    // An identifier is written without quotes, so a blank in it or no text at all could not be
    // read back as one.
    EXPECT_THROW(writer.WriteIdent("two words"), EWriteError);
    EXPECT_THROW(writer.WriteIdent(""), EWriteError);
}
