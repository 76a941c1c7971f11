#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "rz/base/RzOldPropReader.h"

#include <gtest/gtest.h>

namespace {

// Accepts one old name of each kind and keeps none of them.
class TOldProps : public TPersistent {
public:
    void DefineProperties(TFiler* Filer) override {
        Filer->DefineProperty("OldBool", &TRzOldPropReader::ReadOldBooleanProp,
                              &TRzOldPropReader::WriteOldProp, false);
        Filer->DefineProperty("OldEnum", &TRzOldPropReader::ReadOldEnumProp, &TRzOldPropReader::WriteOldProp,
                              false);
        Filer->DefineProperty("OldIdent", &TRzOldPropReader::ReadOldIdentProp,
                              &TRzOldPropReader::WriteOldProp, false);
        Filer->DefineProperty("OldInt", &TRzOldPropReader::ReadOldIntegerProp,
                              &TRzOldPropReader::WriteOldProp, false);
        Filer->DefineProperty("OldSet", &TRzOldPropReader::ReadOldSetProp, &TRzOldPropReader::WriteOldProp,
                              false);
        Filer->DefineProperty("OldString", &TRzOldPropReader::ReadOldStringProp,
                              &TRzOldPropReader::WriteOldProp, false);
        // Even a definer claiming data writes nothing through WriteOldProp.
        Filer->DefineProperty("Claimed", nullptr, &TRzOldPropReader::WriteOldProp, true);
    }
};

} // namespace

TEST(OldPropReaderTest, ReadsEachKindAndWritesNothing) {
    TOldProps props;
    TReader reader("OldBool = True\nOldEnum = alClient\nOldIdent = fsFlat\nOldInt = -4\n"
                   "OldSet = [sdLeft, sdTop]\nOldSet = []\nOldString = 'x'#13'y'\n");
    EXPECT_NO_THROW(reader.ReadProperties(&props));
    // Each reader reads its own kind only, so a damaged old value is still reported.
    TReader wrongKind("OldInt = 'text'");
    EXPECT_THROW(wrongKind.ReadProperties(&props), EReadError);

    TStringStream out;
    TWriter writer(&out);
    writer.WriteProperties(&props);
    EXPECT_EQ(out.DataString(), "");
}
