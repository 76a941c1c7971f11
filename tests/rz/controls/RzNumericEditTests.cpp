// The numeric edit: the number it reads from any text, the characters it takes, the range checked on
// leaving with its event, and blanks.
#include "platform/core/DateTime.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipbrd.h"
#include "rz/controls/RzEdit.h"
#include "tests/rz/controls/RzEditFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace win;

// Two edits share the form: the numeric one under test and a second one to leave for. Setting a
// text is enough to check how it is read, while the range and the shown format are checked when
// the focus leaves.
class RzNumericEditTest : public RzEditFormTest {
protected:
    void SetUp() override {
        RzEditFormTest::SetUp();
        Num = Child<TRzNumericEdit>(Form, "Num", Rect(10, 10, 90, 31));
        Other = Child<TRzEdit>(Form, "Other", Rect(10, 60, 90, 81));
        Pump();
    }
    // The numeric edit is focused first, because it can only be left if it has the focus, and
    // setting its text does not give it that.
    void Leave() {
        Num->SetFocus();
        Pump();
        Other->SetFocus();
        Pump();
    }
    TRzNumericEdit* Num = nullptr;
    TRzEdit* Other = nullptr;
};

TEST_F(RzNumericEditTest, TheNumberIsReadFromTheDigitsOfAnyText) {
    // The digits are joined and the other characters skipped, so "12-3" gives -123: a minus counts
    // wherever it stands, and parentheses also make the number negative. A "1", 298 spaces and a
    // "2" are 300 characters that read as 12.
    struct Case {
        std::string text;
        double value;
    } cases[] = {
        {"(1,234)", -1234},
        {"12-3", -123},
        {"$ 1,234.50", 1234.5},
        {"1.2.3", 0}, // two separators do not convert
        {"abc", 0},
        // The whole text counts, also beyond 255 characters.
        {"1" + std::string(298, ' ') + "2", 12},
        {std::string(290, ' ') + "-7", -7},
    };
    for (const Case& c : cases) {
        Num->SetText(c.text);
        EXPECT_DOUBLE_EQ(Num->Value(), c.value) << c.text;
    }
    Num->SetValue(-1234);
    EXPECT_EQ(Num->Text(), "(1,234)");
    EXPECT_EQ(Num->IntValue(), -1234);
    Num->SetText("2.5");
    // A half goes to the even neighbour, so 2.5 becomes 2 and not 3.
    EXPECT_EQ(Num->IntValue(), 2) << "halves to even";
}

TEST_F(RzNumericEditTest, TypedCharactersFollowTheNumbersRules) {
    // A typed character is judged against the text without its selected part. A second "." is
    // refused in "1.2" but accepted when all of "1.2" is selected, because it then replaces the
    // first one.
    struct Case {
        const char* text;
        int selStart, selLength;
        bool integersOnly;
        const char* typed;
        const char* result;
    } cases[] = {
        {"12", 2, 0, true, "3", "123"},  {"12", 2, 0, true, "x", "12"},    {"12", 2, 0, true, ".", "12"},
        {"12", 2, 0, false, ".", "12."}, {"1.2", 3, 0, false, ".", "1.2"}, {"1.2", 0, 3, false, ".", "."},
        {"12", 0, 0, true, "-", "-12"},  {"12", 1, 0, true, "-", "12"},   // not in the middle
        {"-12", 0, 0, true, "+", "-12"}, {"-12", 0, 0, true, "5", "-12"}, // nothing before a sign
        {"12", 0, 2, true, "-", "-"},    {"-12", 0, 1, true, "+", "+12"},
    };
    Num->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " <- " + c.typed);
        Num->SetIntegersOnly(c.integersOnly);
        Num->SetText(c.text);
        // The start is set before the length, since the selection runs from the caret.
        Num->SetSelStart(c.selStart);
        Num->SetSelLength(c.selLength);
        const int beeps = Display().Beeps();
        Type(c.typed);
        EXPECT_EQ(Num->Text(), c.result);
        // A refused character beeps once and leaves the text as it was, so an unchanged text is
        // the sign that a beep is due.
        EXPECT_EQ(Display().Beeps() - beeps, std::string(c.text) == c.result ? 1 : 0);
    }
}

TEST_F(RzNumericEditTest, APastedFractionReadsWholeAndShowsRounded) {
    Num->SetFocus();
    Pump();
    Num->SelectAll();
    Clipboard()->SetAsText("1.5");
    // The last argument holds Ctrl, so this pastes. The pasted fraction stays as it is until the
    // focus leaves, and then 1.5 is shown as 2.
    Press('V', false, true);
    EXPECT_EQ(Num->Text(), "1.5");
    EXPECT_DOUBLE_EQ(Num->Value(), 1.5);
    Other->SetFocus();
    Pump();
    EXPECT_EQ(Num->Text(), "2");
}

TEST_F(RzNumericEditTest, LeavingChecksTheRange) {
    Num->SetText("77777");
    Leave();
    EXPECT_EQ(Num->Text(), "77,777") << "Min = Max = 0: no range";

    Num->SetMin(10);
    Num->SetMax(100);
    std::string log;
    Num->OnRangeError = [&](TObject*, double entered, double adjusted, bool&) {
        log += FloatToStr(entered) + ">" + FloatToStr(adjusted) + " ";
    };
    // 5 lies below the range and is raised to 10, and 500 lies above it and is lowered to 100. The
    // event gets the entered number and the corrected one.
    for (const char* typed : {"5", "500"}) {
        Num->SetText(typed);
        Leave();
    }
    EXPECT_EQ(log, "5>10 500>100 ");
    EXPECT_EQ(Num->Text(), "100");
    EXPECT_TRUE(Num->Modified());

    // Turning autoCorrect off keeps the entered number. The focus comes back and the text stays as
    // typed, not even reformatted to "1,234".
    Num->OnRangeError = [](TObject*, double, double, bool& autoCorrect) { autoCorrect = false; };
    Num->SetFocus();
    Pump();
    Num->SetText("1234");
    Other->SetFocus();
    Pump();
    EXPECT_TRUE(Num->Focused()) << "a refused correction keeps the focus";
    EXPECT_EQ(Num->Text(), "1234");
}

TEST_F(RzNumericEditTest, ABlankStaysBlankWhenAllowed) {
    Num->SetMin(3);
    Num->SetMax(9);
    // Without AllowBlank an empty text is replaced by Min, here 3, without the focus leaving.
    Num->SetText("");
    EXPECT_EQ(Num->Value(), 3) << "an empty text shows Min";
    EXPECT_EQ(Num->Text(), "3");

    Num->AllowBlank = true;
    Num->BlankValue = 7;
    // With AllowBlank the text stays empty even after leaving, and Value() gives BlankValue, 7,
    // instead of Min.
    Num->SetText("");
    Leave();
    EXPECT_EQ(Num->Text(), "");
    EXPECT_EQ(Num->Value(), 7);
}

} // namespace
