// The time edit: the keystroke check, the layouts, and the conversions between text and numbers.

#include "skin/boxes/SkinTimeEdit.h"
#include "tests/support/EditTestSupport.h"
#include "tests/support/LocaleTestSupport.h"

#include "platform/gui/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

// Drives a time edit through typed keys, focus changes and its setters, and compares the text or
// numbers it then gives. SetUp puts a focused edit on the form for each test, and the form's owner
// also owns the edit. The keystroke test goes through the caret, while the others mostly call the
// setters directly.
class TimeEditTest : public EditFormTest {
protected:
    void SetUp() override {
        EditFormTest::SetUp();
        Edit = new TspSkinTimeEdit(FOwner.get());
        Edit->SetParent(Form);
        Edit->SetBounds(10, 10, 120, 20);
        Edit->SetFocus();
        Pump();
    }
    // Types Keys from the start of the field.
    std::string TypeFromStart(const std::string& Keys) {
        // With the caret at 0 and nothing selected, an accepted digit overwrites the one after the
        // caret. A refused digit leaves the caret in place: in "1270" the 7 is dropped and the 0
        // lands where it would have gone.
        Edit->SetSelStart(0);
        Edit->SetSelLength(0);
        Type(Keys);
        return Edit->Text();
    }
    testing_support::TPinnedLocale Locale;
    TspSkinTimeEdit* Edit = nullptr;
};

TEST_F(TimeEditTest, KeystrokesKeepTheTimeValid) {
    const struct {
        const char* Start;
        const char* Keys;
        const char* Result;
    } Cases[] = {
        {"00:00:00", "25", "20:00:00"},     // 25 refused at its second digit
        {"00:00:00", "24", "24:00:00"},     // 24 with nothing after it
        {"00:30:00", "24", "20:30:00"},     // but not with minutes
        {"00:00:00", "2359", "23:59:00"},   // the separator is skipped
        {"00:00:00", "1270", "12:00:00"},   // minutes of 70 refused, then 0 fits
        {"00:00:00", "000061", "00:00:10"}, // seconds of 60 refused, then 1 fits
    };
    for (const auto& C : Cases) {
        Edit->SetTime(C.Start);
        EXPECT_EQ(TypeFromStart(C.Keys), C.Result) << C.Start << " + " << C.Keys;
    }
}

TEST_F(TimeEditTest, LayoutsResetTheTimeAndMillisecondsRoundTrip) {
    Edit->SetTime("12:34:56");
    EXPECT_EQ(Edit->Time(), "12:34:56");
    // A layout change zeroes the time instead of cutting it: 12:34:56 becomes 00:00, not 12:34.
    Edit->SetShowSeconds(false);
    EXPECT_EQ(Edit->Time(), "00:00");
    Edit->SetTime("07:08");
    Edit->SetShowMilliseconds(true);
    EXPECT_EQ(Edit->Time(), "00:00:00.000") << "milliseconds bring the seconds back";
    // 01:02:03.004 is 3723 seconds and 4 ms, so T is 3723004.
    const int T = ((1 * 60 + 2) * 60 + 3) * 1000 + 4;
    Edit->SetMilliseconds(T);
    EXPECT_EQ(Edit->Time(), "01:02:03.004");
    EXPECT_EQ(Edit->Milliseconds(), T);
    Edit->SetShowMilliseconds(false);
    EXPECT_EQ(Edit->Time(), "00:00:00");
}

TEST_F(TimeEditTest, DecodeClampsAndEncodeTakesOnlyValidTimes) {
    // Each field is limited by itself, and hours stop at 23 here although 24:00:00 can be encoded.
    Edit->SetTime("99:99:99");
    std::uint16_t H, M, S, Ms;
    Edit->DecodeTime(H, M, S, Ms);
    EXPECT_EQ((std::vector<int>{H, M, S, Ms}), (std::vector<int>{23, 59, 59, 0}));

    Edit->EncodeTime(24, 0, 0, 0);
    EXPECT_EQ(Edit->Time(), "24:00:00");
    // Hour 24 is taken only with zeros after it; a refused call leaves the old text.
    Edit->EncodeTime(24, 1, 0, 0);
    EXPECT_EQ(Edit->Time(), "24:00:00") << "ignored";
    Edit->EncodeTime(9, 5, 7, 0);
    EXPECT_EQ(Edit->Time(), "09:05:07");

    // A non-digit or a length other than the second argument gives "00", two digits even when
    // three were asked for.
    EXPECT_EQ(TspSkinTimeEdit::ValidateParameter("1a", 2), "00");
    EXPECT_EQ(TspSkinTimeEdit::ValidateParameter("1a2", 3), "00");
    EXPECT_EQ(TspSkinTimeEdit::ValidateParameter("7", 2), "00");
    EXPECT_EQ(TspSkinTimeEdit::ValidateParameter("123", 3), "123");
}

TEST_F(TimeEditTest, LeavingAnIncompleteTimeRaisesNothingAndTheSeparatorIsTheLocales) {
    auto* Other = new TEdit(FOwner.get());
    Other->SetParent(Form);
    Other->SetBounds(10, 100, 50, 20);
    // Deleting the two selected hour digits leaves blanks, and the separators stay.
    Edit->SetSelStart(0);
    Edit->SetSelLength(2);
    Press(win::VK_DELETE);
    EXPECT_NO_THROW({
        Other->SetFocus();
        Pump();
    });
    EXPECT_EQ(Edit->Time(), "  :00:00");

    TimeSeparator = '.';
    auto* Dotted = new TspSkinTimeEdit(FOwner.get());
    Dotted->SetParent(Form);
    EXPECT_EQ(Dotted->Time(), "00.00.00");
    Dotted->SetMilliseconds(3723004);
    Dotted->SetShowSeconds(false);
    EXPECT_EQ(Dotted->Time(), "00.00");
}

} // namespace
