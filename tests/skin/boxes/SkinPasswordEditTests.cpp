// The password edit: limits on typing and paste, the paste keys (and nothing that copies or cuts),
// the automatic selection, scrolling that keeps the caret in view, the hit mapping of aligned text,
// word selection, a read-only field and the case conversion; its shapes in the built-in look and on
// a skin picture, saved for a person to look at.

#include "skin/boxes/SkinPasswordEdit.h"
#include "tests/skin/boxes/BoxTestSupport.h"

#include "platform/gui/Clipbrd.h"
#include "platform/win/Keys.h"

#include <gtest/gtest.h>

namespace skin_boxes_test {
namespace {

// Exercises the password edit through simulated keys, mouse clicks and the clipboard, then checks
// its text, caret, selection and drawn pixels. Two password edits share the host: Pass starts with
// the focus and is the one under test, while Other is there to take the focus away. Input goes
// through Type, Chord or a click, each followed by a pump, so the assertions see the result of
// handled messages. OnChange logs the new text, which lets a test prove that a refused key or
// paste fired nothing.
class PasswordEditTest : public BoxTest {
protected:
    // Adds to the base fixture's descriptions instead of replacing them. The normal picture starts
    // at (0,20) and the active one at (20,20), so a single corner pixel tells which of them was
    // drawn.
    std::vector<TExtraControl> ExtraControls() const override {
        std::vector<TExtraControl> C = BoxTest::ExtraControls();
        // A horizontal three-part picture: ends 2 wide, 12 high, the text area (2,2)-(18,10).
        C.push_back({"pe:edit", "pictureindex=6\nskinrect=0,20,20,32\nactiveskinrect=20,20,40,32\n"
                                "lefttoppoint=2,2\nrighttoppoint=18,2\nclientrect=2,2,18,10\n"
                                "fontcolor=255\nactivefontcolor=65280\ndisabledfontcolor=8421504\n"});
        return C;
    }
    void SetUp() override {
        BoxTest::SetUp();
        Pass = Make<TspSkinPasswordEdit>("", TRect{10, 10, 131, 31});
        Pass->OnChange = [this](TObject*) { Log.Add("Change " + Pass->GetText()); };
        Other = Make<TspSkinPasswordEdit>("", TRect{10, 100, 131, 121});
        Pump();
        Pass->SetFocus();
        Pump();
    }
    // Each key press carries its character as text; the one pump at the end means a check after
    // Type sees the whole string handled.
    void Type(const std::string& S) {
        for (char C : S)
            Display().KeyPress(C, std::string(1, C));
        Pump();
    }
    // A key with Shift and/or Ctrl held.
    void Chord(unsigned Vk, bool Shift, bool Ctrl) {
        // The modifiers go down before the key and come up again before the pump, so no held Shift
        // or Ctrl leaks into the next key of the test.
        if (Shift) Display().KeyDown(win::VK_SHIFT);
        if (Ctrl) Display().KeyDown(win::VK_CONTROL);
        Display().KeyPress(Vk);
        if (Ctrl) Display().KeyUp(win::VK_CONTROL);
        if (Shift) Display().KeyUp(win::VK_SHIFT);
        Pump();
    }
    // Screen point in the middle of the character with zero-based index I. FirstVisible counts
    // from 1, hence the + 1: unscrolled, character 4 lies at GetCharX(0) + 4 * W + W / 2.
    TPoint Cell(int I) {
        const int W = Pass->GetPasswordCharWidth();
        const int X = Pass->GetCharX(0) + (I - Pass->FirstVisible() + 1) * W + W / 2;
        return Pass->ClientToScreen(TPoint{X, Pass->Height() / 2});
    }
    TspSkinPasswordEdit* Pass = nullptr;
    TspSkinPasswordEdit* Other = nullptr;
};

TEST_F(PasswordEditTest, MaxLengthHoldsForTypingAndPaste) {
    Pass->MaxLength = 3;
    Type("abcd");
    EXPECT_EQ(Pass->GetText(), "abc");
    // Shift+Left selects the "c", so the full field has room for one replacement character.
    Chord(win::VK_LEFT, true, false);
    ASSERT_EQ(Pass->GetSelLength(), 1);
    Type("xy");
    EXPECT_EQ(Pass->GetText(), "abx") << "the first replaces, the second is beyond the limit";
    EXPECT_EQ(Pass->GetSelLength(), 0);
    Chord(win::VK_HOME, false, false);
    // Two characters with nothing selected would make five, over the limit of three.
    Clipboard()->SetAsText("12");
    Chord('V', false, true);
    EXPECT_EQ(Pass->GetText(), "abx") << "a paste that does not fit is dropped whole";
    Pass->MaxLength = 0;
    // The exact list also proves that the refused "d", "y" and paste raised no OnChange.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Change a", "Change ab", "Change abc", "Change abx"}));
}

TEST_F(PasswordEditTest, OnlyCtrlVAndShiftInsertPasteAndNothingCopiesOrCuts) {
    // Control characters never reach the text, typed or pasted.
    Clipboard()->SetAsText("p\r\nw\t1");
    Chord('V', false, true);
    EXPECT_EQ(Pass->GetText(), "pw1");
    // The clipboard still holds the raw text and the caret is behind the first paste, so the
    // filtered "pw1" is appended.
    Chord(win::VK_INSERT, true, false);
    EXPECT_EQ(Pass->GetText(), "pw1pw1");
    struct TCase {
        const char* Name;
        unsigned Vk;
        bool Shift, Ctrl;
    };
    const TCase Cases[] = {{"Ctrl+F7", win::VK_F7, false, true},
                           {"Ctrl+Shift+V", 'V', true, true},
                           {"Ctrl+C", 'C', false, true},
                           {"Ctrl+X", 'X', false, true},
                           {"Ctrl+Insert", win::VK_INSERT, false, true}};
    // With everything selected, a cut would empty the text, a paste would replace it and a copy
    // would overwrite "clip", so any of them would show.
    Pass->SelectAll();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Clipboard()->SetAsText("clip");
        Chord(C.Vk, C.Shift, C.Ctrl);
        EXPECT_EQ(Pass->GetText(), "pw1pw1");
        EXPECT_EQ(Clipboard()->AsText(), "clip");
        EXPECT_EQ(Pass->GetSelLength(), 6);
    }
}

TEST_F(PasswordEditTest, FocusSelectsEverythingWithTheCaretAtTheStart) {
    Pass->SetText("secret");
    // Pass already has the focus from SetUp; it must lose it and get it back for the selection on
    // entry to happen.
    Other->SetFocus();
    Pump();
    Pass->SetFocus();
    Pump();
    EXPECT_EQ(Pass->GetSelStart(), 0);
    EXPECT_EQ(Pass->GetSelLength(), 6);
    EXPECT_EQ(Pass->CaretPosition(), 0);
    // Typing replaces the whole selection, so one "n" is all that remains.
    Type("n");
    EXPECT_EQ(Pass->GetText(), "n");
    Other->SetFocus();
    Pump();
    Pass->AutoSelect = false;
    Pass->SetFocus();
    Pump();
    EXPECT_EQ(Pass->GetSelLength(), 0);
}

TEST_F(PasswordEditTest, TheCaretStaysInViewAndHomeScrollsBack) {
    const int Cell = Pass->GetPasswordCharWidth();
    const TRect E = Pass->GetEditRect();
    const int Fit = E.Width() / Cell;
    // Fit is the number of whole cells in the edit rectangle; five more characters force the text
    // to scroll.
    Type(std::string(Fit + 5, 'k'));
    EXPECT_GT(Pass->FirstVisible(), 1);
    win::POINT Caret{};
    // The system caret is read back, so this checks where the caret is really placed and not just
    // the edit's own arithmetic.
    win::GetCaretPos(&Caret);
    EXPECT_EQ(Caret.x, Pass->GetCharX(Pass->CaretPosition()));
    EXPECT_LE(Caret.x, E.Right);
    EXPECT_GE(Caret.x, E.Left);
    Chord(win::VK_HOME, false, false);
    EXPECT_EQ(Pass->FirstVisible(), 1);
    win::GetCaretPos(&Caret);
    EXPECT_EQ(Caret.x, E.Left);
}

TEST_F(PasswordEditTest, ClicksMapToPositionsByAlignment) {
    Pass->SetText("abc");
    const int Cell = Pass->GetPasswordCharWidth();
    const TRect E = Pass->GetEditRect();
    struct TCase {
        TAlignment Align;
        int TextLeft; // where the first cell starts
    };
    const TCase Cases[] = {{taLeftJustify, E.Left},
                           {taRightJustify, E.Right - 3 * Cell},
                           {taCenter, E.Left + (E.Width() - 3 * Cell) / 2}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Align);
        Pass->SetTextAlignment(C.Align);
        EXPECT_EQ(Pass->GetCharX(0), C.TextLeft);
        // One pixel inside a cell maps to the position before that cell: the second cell, starting
        // at TextLeft + Cell, gives 1. A point past the right edge stops at the text length, 3.
        EXPECT_EQ(Pass->GetCoordinatePosition(C.TextLeft + 1), 0);
        EXPECT_EQ(Pass->GetCoordinatePosition(C.TextLeft + Cell + 1), 1);
        EXPECT_EQ(Pass->GetCoordinatePosition(C.TextLeft + 2 * Cell + 1), 2);
        EXPECT_EQ(Pass->GetCoordinatePosition(E.Right + 50), 3);
        // The same point again as a real click, which has to leave the caret where the mapping
        // says.
        const TPoint P = Pass->ClientToScreen(TPoint{C.TextLeft + Cell + 1, Pass->Height() / 2});
        ClickAt(P.X, P.Y);
        EXPECT_EQ(Pass->CaretPosition(), 1);
    }
}

TEST_F(PasswordEditTest, ADoubleClickSelectsTheWordWithTheSpacesAfterIt) {
    // Fourteen characters at 11 pixels need 154, more than the original width of 121; at 200 they
    // all fit unscrolled and Cell can point at each one.
    Pass->SetBounds(10, 10, 200, 21);
    Pass->SetText("one two  three");
    struct TCase {
        int Char;
        int Start, Length;
    };
    // On "two" (its first and last character), on "one", on the last word.
    const TCase Cases[] = {{4, 4, 5}, {6, 4, 5}, {0, 0, 4}, {12, 9, 5}};
    // "two" starts at index 4 and has two spaces behind it, so a click on either end of the word
    // selects 4 with length 3 + 2 = 5. The last word has no spaces after it and gives 9 with
    // length 5.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Char);
        const TPoint P = Cell(C.Char);
        Display().DoubleClick(P.X, P.Y);
        Pump();
        EXPECT_EQ(Pass->GetSelStart(), C.Start);
        EXPECT_EQ(Pass->GetSelLength(), C.Length);
        EXPECT_EQ(Pass->CaretPosition(), C.Start + C.Length);
    }
    // Ctrl+Left and Ctrl+Right go from word to word.
    Chord(win::VK_HOME, false, false);
    Chord(win::VK_RIGHT, false, true);
    EXPECT_EQ(Pass->CaretPosition(), 4);
    Chord(win::VK_RIGHT, false, true);
    EXPECT_EQ(Pass->CaretPosition(), 9);
    Chord(win::VK_LEFT, false, true);
    EXPECT_EQ(Pass->CaretPosition(), 4);
}

TEST_F(PasswordEditTest, ReadOnlyChangesNothingButTheCaretAndSelectionMove) {
    Pass->SetText("abcd");
    Pass->ReadOnly = true;
    Chord(win::VK_END, false, false);
    // Cleared after SetText, so that an event found later can come only from the refused keys and
    // paste.
    Log.Clear();
    Clipboard()->SetAsText("zz");
    Chord(win::VK_BACK, false, false);
    Chord(win::VK_DELETE, false, false);
    Type("x");
    Chord('V', false, true);
    EXPECT_EQ(Pass->GetText(), "abcd");
    EXPECT_TRUE(Log.Events.empty());
    // The caret goes from 4 to 2 while the other end stays at 4, which selects the range 2 to 4.
    // Shift+Right then moves the caret to 3 and leaves 3 to 4.
    Chord(win::VK_LEFT, true, false);
    Chord(win::VK_LEFT, true, false);
    EXPECT_EQ(Pass->CaretPosition(), 2);
    EXPECT_EQ(Pass->GetSelStart(), 2);
    EXPECT_EQ(Pass->GetSelLength(), 2);
    Chord(win::VK_RIGHT, true, false);
    EXPECT_EQ(Pass->GetSelStart(), 3);
    EXPECT_EQ(Pass->GetSelLength(), 1) << "the selection shrinks from its moving end";
    // Editable again: Backspace at the start and Delete at the end change nothing.
    Pass->ReadOnly = false;
    Chord(win::VK_HOME, false, false);
    Chord(win::VK_BACK, false, false);
    Chord(win::VK_END, false, false);
    Chord(win::VK_DELETE, false, false);
    EXPECT_EQ(Pass->GetText(), "abcd");
    Chord(win::VK_BACK, false, false);
    EXPECT_EQ(Pass->GetText(), "abc");
    EXPECT_EQ(Pass->CaretPosition(), 3);
}

TEST_F(PasswordEditTest, UpperCaseConvertsTheTextAndFiresOnChange) {
    Pass->SetText("Ab1");
    Log.Clear();
    Pass->SetCharCase(ecUpperCase);
    EXPECT_EQ(Pass->GetText(), "AB1");
    // Going back to ecNormal does not restore the old letters, so the second switch to upper case
    // finds "AB1" already converted and stays silent.
    Pass->SetCharCase(ecNormal);
    Pass->SetCharCase(ecUpperCase);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Change AB1"})) << "nothing when the case is already so";
    Chord(win::VK_END, false, false);
    Type("c");
    EXPECT_EQ(Pass->GetText(), "AB1C");
}

TEST_F(PasswordEditTest, ShapesInTheBuiltInLookAndOnTheSkin) {
    // Pass has to be drawn without the focus first, since the focus changes its look on the skin.
    Other->SetFocus();
    Pump();
    // Built in: cells of (21 - 4) / 2 + 3 = 11 pixels from x = 2; a rectangle is (4,7)-(11,14).
    Pass->SetText("ab");
    // Rectangles have straight edges, so single pixels inside and outside a cell's shape can be
    // predicted.
    Pass->SetPasswordKind(pkRect);
    Pass->DefaultFont()->SetColor(0x0000FF);
    auto B = Render(Pass);
    EXPECT_EQ(At(*B, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(*B, 1, 1), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(*B, 4, 10), TColor(0x0000FF));
    EXPECT_EQ(At(*B, 10, 7), TColor(0x0000FF));
    EXPECT_EQ(At(*B, 11, 10), ColorToRGB(clWindow)) << "between the cells";
    // One cell of 11 pixels further than x = 4; the next step, x = 26, would be a third character
    // and must be empty.
    EXPECT_EQ(At(*B, 15, 10), TColor(0x0000FF)) << "the second cell";
    EXPECT_EQ(At(*B, 26, 10), ColorToRGB(clWindow)) << "no third";
    Pass->SetTextAlignment(taRightJustify);
    B = Render(Pass);
    // The last cell ends at 121 - 2 = 119, and 3 pixels back from there is inside its rectangle.
    EXPECT_EQ(At(*B, 121 - 2 - 3, 10), TColor(0x0000FF)) << "flush right";
    EXPECT_EQ(At(*B, 4, 10), ColorToRGB(clWindow));
    // On the skin: the normal picture's ends and middle, the cells in its font colour.
    Pass->SetTextAlignment(taLeftJustify);
    Pass->SkinDataName = "pe";
    Pass->SetSkinData(FSkin);
    Pump();
    EXPECT_EQ(Pass->Height(), 12) << "the picture's height";
    B = Render(Pass);
    EXPECT_EQ(At(*B, 0, 0), Coded(0, 20));
    EXPECT_EQ(At(*B, Pass->Width() - 1, 11), Coded(19, 31));
    const TRect E = Pass->GetEditRect();
    // The right inset is the picture's 20 - 18 = 2, carried over to the control's own width; top
    // and bottom are those of clientrect.
    EXPECT_EQ(E, TRect(4, 2, Pass->Width() - 2, 10));
    const int Cell = Pass->GetPasswordCharWidth();
    EXPECT_EQ(At(*B, E.Left + Cell / 2, (E.Top + E.Bottom) / 2), TColor(255));
    Pass->SetFocus();
    Pump();
    B = Render(Pass);
    EXPECT_EQ(At(*B, 0, 0), Coded(20, 20)) << "the active picture with the focus";
    // Every shape, for a person to look at.
    for (TspPasswordKind K : {pkRoundRect, pkRect, pkTriangle}) {
        // The enumerator's value serves as the row number, which puts the shapes 24 pixels apart
        // and keeps them from overlapping.
        auto* P = Make<TspSkinPasswordEdit>("", TRect{10, 140 + 24 * K, 131, 161 + 24 * K});
        P->SetPasswordKind(K);
        P->SetText("secret");
    }
    Pass->SetBounds(10, 220, 200, 12);
    Pass->SelectAll();
    Pump();
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 260, 260}, "password_edits");
}

} // namespace
} // namespace skin_boxes_test
