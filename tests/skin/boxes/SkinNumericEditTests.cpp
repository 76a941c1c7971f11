// The numeric edit: the shared typed-number table, the two number forms, the rounding a float takes
// when the field is left, the up and down keys (also read-only) and the typing filter.

#include "skin/boxes/SkinNumericEdit.h"
#include "tests/skin/boxes/ValueTableSupport.h"
#include "tests/skin/controls/ControlTestSupport.h"
#include "tests/support/EditTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/win/Keys.h"

#include <gtest/gtest.h>

namespace skin_boxes_test {
namespace {

// Drives the numeric edit with key presses and focus changes, and compares what it shows, Text,
// with what it holds, Value. A plain second edit takes the focus when a test needs the field's
// exit handling to run. OnChange appends the current text to a log, so a test can clear the log
// and then count notifications. Tests that set the global DecimalSeparator save it first and put
// it back at the end.
class NumericEditTest : public EditFormTest {
protected:
    void SetUp() override {
        EditFormTest::SetUp();
        Num = new TspSkinNumericEdit(FOwner.get());
        Num->SetParent(Form);
        Num->SetBounds(10, 10, 120, 20);
        Num->OnChange = [this](TObject*) { Log.Add("Change " + Num->Text()); };
        Other = new TEdit(FOwner.get());
        Other->SetParent(Form);
        Other->SetBounds(10, 100, 50, 20);
        Num->SetFocus();
        Pump();
    }
    // Empties the field as a user would, by selecting all and pressing Backspace, so that the next
    // Type starts from no text.
    void Clear() {
        Num->SelectAll();
        Press(win::VK_BACK);
    }
    void Leave() {
        Other->SetFocus();
        Pump();
    }
    TspSkinNumericEdit* Num = nullptr;
    TEdit* Other = nullptr;
    control_test::TEventLog Log;
};

TEST_F(NumericEditTest, TypedNumbersTable) {
    for (const TTypedNumber& C : TypedNumberCases()) {
        SCOPED_TRACE(C.Name);
        Num->SetMinValue(C.Min);
        Num->SetMaxValue(C.Max);
        // The bounds go in before the value, and each row starts from its own minimum, so nothing
        // is left over from the row above.
        Num->SetValue(C.Min);
        Num->SetFocus();
        Pump();
        Clear();
        Type(C.Typed);
        EXPECT_EQ(Num->Value(), C.Value);
        EXPECT_EQ(Num->Text(), C.Shown);
        Leave();
        EXPECT_EQ(Num->Text(), C.AfterExit);
        EXPECT_EQ(Num->Value(), C.Value);
    }
}

TEST_F(NumericEditTest, EqualBoundsOfAnyValueMeanNoRange) {
    Num->SetMinValue(5);
    Num->SetMaxValue(5);
    Num->SetValue(7);
    EXPECT_EQ(Num->Value(), 7);
    Clear();
    Type("-3");
    EXPECT_EQ(Num->Value(), -3);
    Leave();
    EXPECT_EQ(Num->Text(), "-3");
}

TEST_F(NumericEditTest, NumberFormsAndTheRoundingOnExit) {
    EXPECT_EQ(Num->Text(), "0");
    Num->SetValue(2.5);
    EXPECT_EQ(Num->Text(), "2") << "halves to the even neighbour";
    EXPECT_EQ(Num->Value(), 2.5);

    const char Old = DecimalSeparator;
    for (char Separator : {'.', ','}) {
        DecimalSeparator = Separator;
        Num->SetValueType(vtFloat);
        EXPECT_EQ(Num->Text(), "2") << "a new form changes nothing now";
        Num->SetFocus();
        Num->SetValue(1.237);
        // Two decimals are shown while Value keeps 1.237; leaving the field then stores the shown
        // 1.24.
        EXPECT_EQ(Num->Text(), std::string("1") + Separator + "24");
        EXPECT_EQ(Num->Value(), 1.237);
        Log.Clear();
        Leave();
        EXPECT_DOUBLE_EQ(Num->Value(), 1.24);
        EXPECT_EQ(Log.Count("Change 1" + std::string(1, Separator) + "24"), 1) << "one more OnChange";
        // Back to the integer form and 2.5, so that the pass with the comma also starts from the
        // text "2".
        Num->SetValueType(vtInteger);
        Num->SetValue(2.5);
    }
    DecimalSeparator = Old;
}

TEST_F(NumericEditTest, UpAndDownStepEvenReadOnlyAndStopAtTheRange) {
    Num->SupportUpDownKeys = true;
    Num->SetMaxValue(5);
    Num->SetValue(4);
    Num->SetReadOnly(true);
    Press(win::VK_UP);
    EXPECT_EQ(Num->Value(), 5);
    Press(win::VK_UP);
    EXPECT_EQ(Num->Value(), 5);
    EXPECT_EQ(Num->Text(), "5");
    Press(win::VK_DOWN);
    EXPECT_EQ(Num->Value(), 4);
    Type("9");
    EXPECT_EQ(Num->Text(), "4") << "read-only takes no typing";
}

TEST_F(NumericEditTest, TheFilterLetsOnlyANumberThrough) {
    Clear();
    // The letter and the second minus are dropped, which leaves -123.
    Type("-1a2-3");
    EXPECT_EQ(Num->Text(), "-123");
    Num->SetValueType(vtFloat);
    const char Old = DecimalSeparator;
    DecimalSeparator = '.';
    // The first separator is taken and the second dropped.
    Type(".5.");
    EXPECT_EQ(Num->Text(), "-123.5");
    DecimalSeparator = Old;
}

} // namespace
} // namespace skin_boxes_test
