// The masked edit: a table of masks and keystrokes, texts with and without literals, paste through
// the mask, Escape, and validation on exit through the overridable error.
#include "platform/gui/Mask.h"
#include "tests/support/EditTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace win;

// A masked edit whose validation error is recorded instead of raised.
class TQuietMaskEdit : public TMaskEdit {
public:
    using TMaskEdit::TMaskEdit;
    int Errors = 0;

protected:
    // Overridden without calling the base, so nothing is thrown and a focus change that triggers
    // validation can finish; the test then reads the count.
    void ValidateError() override { ++Errors; }
};

class MaskEditTest : public EditFormTest {
protected:
    // The separators are set to fixed values because the expected texts contain '/' and ':'.
    // AutoSelect is turned off before the edit gets focus, so that the tests alone decide caret
    // and selection.
    void SetUp() override {
        EditFormTest::SetUp();
        DateSeparator = '/';
        TimeSeparator = ':';
        Edit = Child<TQuietMaskEdit>(Form, "Mask", Bounds(10, 10, 150, 24));
        Other = Child<TEdit>(Form, "Other", Bounds(10, 50, 150, 24));
        Edit->AutoSelect = false;
        Edit->SetFocus();
        Pump();
    }
    TQuietMaskEdit* Edit = nullptr;
    TEdit* Other = nullptr;
};

TEST_F(MaskEditTest, TypingOverwritesPositionsSkipsLiteralsAndRefusesWhatDoesNotFit) {
    // EditText is what is shown, Text what is handed out. With "000-000;0;_", typing "12a3456"
    // drops the 'a', steps over the dash and shows "123-456", while Text is "123456". With ";1;"
    // the literals stay in Text, and an unfilled '_' comes out there as a space.
    struct Case {
        const char* Mask;
        const char* Initial;
        int Caret;
        const char* Typed; // "\b" is Backspace
        const char* EditText;
        const char* Text;
    } Cases[] = {
        {"!90:00:00;1; ", "00:00:00", 0, "1230", "12:30:00", "12:30:00"},
        {"000-000;0;_", "", 0, "12a3456", "123-456", "123456"},
        {"99:99;1;_", "", 0, "12:3", "12:3_", "12:3 "},
        {"LL>L<l;1;_", "", 0, "a1bcD", "abCd", "abCd"},
        {"000;1;_", "123", 3, "\b\b", "1__", "1  "},
        {"00/00;1;_", "12/34", 3, "\b", "1_/34", "1 /34"},
        {"#00;1;_", "", 0, "-42", "-42", "-42"},
        {"!99/99/0000;1;_", "1/2/2005", 0, "", "_1/_2/2005", " 1/ 2/2005"},
        {"!99/99/0000;1;_", "12/31/2005", 0, "", "12/31/2005", "12/31/2005"},
        {"\\A00;1;_", "", 0, "A12", "A12", "A12"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Mask) + " + " + C.Typed);
        // One edit serves all cases, so mask, text and caret are set anew each time, the mask
        // first because the text is laid out by it.
        Edit->SetEditMask(C.Mask);
        Edit->SetText(C.Initial);
        Edit->SetSelStart(C.Caret);
        for (const char* P = C.Typed; *P; ++P)
            if (*P == '\b')
                Press(VK_BACK);
            else
                Type(std::string(1, *P));
        EXPECT_EQ(Edit->EditText(), C.EditText);
        EXPECT_EQ(Edit->Text(), C.Text);
    }
    EXPECT_TRUE(Edit->IsMasked());
    Edit->SetEditMask("");
    EXPECT_FALSE(Edit->IsMasked());
}

TEST_F(MaskEditTest, PasteGoesThroughTheMaskAndDeleteEmptiesPositions) {
    Edit->SetEditMask("000-000;1;_");
    Edit->SetText("");
    Edit->SetSelStart(0);
    // The 'x' fits no digit position and is dropped, so five digits fill "123-45" and the sixth
    // position stays blank.
    SetClipboardText("12x345");
    Press('V', false, true);
    EXPECT_EQ(Edit->EditText(), "123-45_");
    Edit->SetSelStart(1);
    // Characters 1 to 4 are "23-4". The digits are blanked, the dash stays, and the 5 keeps its
    // place instead of moving left.
    Edit->SetSelLength(4);
    Press(VK_DELETE);
    EXPECT_EQ(Edit->EditText(), "1__-_5_");
    Edit->SetSelStart(0);
    Edit->SetSelLength(2);
    Edit->CutToClipboard();
    std::string Clip;
    GetClipboardText(Clip);
    EXPECT_EQ(Clip, "1_");
    EXPECT_EQ(Edit->EditText(), "___-_5_");
    // The selected text is what is shown, literals included.
    Edit->SetEditMask("000-000;0;_");
    Edit->SetText("123456");
    Edit->SetSelStart(2);
    Edit->SetSelLength(3);
    EXPECT_EQ(Edit->SelText(), "3-4");
}

TEST_F(MaskEditTest, ExitValidatesAModifiedTextAndEscapeAbandonsTheChanges) {
    Edit->SetEditMask("00:00;1;_");
    Edit->SetText("12:34");
    // Leaving and coming back makes "12:34" the text the edit is entered with, which Escape must
    // bring back.
    Other->SetFocus();
    Edit->SetFocus();
    Pump();
    Edit->SetSelStart(3);
    Press(VK_DELETE);
    EXPECT_TRUE(Edit->Modified());
    Press(VK_ESCAPE);
    EXPECT_EQ(Edit->EditText(), "12:34");
    EXPECT_FALSE(Edit->Modified());

    // Unmodified: leaving never validates; modified and incomplete: the error runs once.
    Other->SetFocus();
    EXPECT_EQ(Edit->Errors, 0);
    Edit->SetFocus();
    Edit->SetSelStart(0);
    // Blanks the first digit, leaving "_2:34", so the caret is expected back at 0.
    Press(VK_DELETE);
    Other->SetFocus();
    EXPECT_EQ(Edit->Errors, 1);
    EXPECT_EQ(Edit->SelStart(), 0); // at the first empty required position

    // The class library's own error.
    auto* Plain = Child<TMaskEdit>(Form, "Plain", Bounds(10, 90, 150, 24));
    Plain->SetEditMask("00;1;_");
    Plain->SetText("1");
    try {
        Plain->ValidateEdit();
        // FAIL returns from the test without throwing, so the catch below cannot hide it.
        FAIL() << "no error";
    } catch (const EDBEditError& E) {
        EXPECT_EQ(E.Message, "Invalid input value.  Use escape key to abandon changes");
    }
    Plain->SetText("12");
    EXPECT_NO_THROW(Plain->ValidateEdit());
}

} // namespace
