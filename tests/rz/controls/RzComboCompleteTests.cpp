// The framed combo box's completion in its edit part: with and without the typed case, without free
// editing, switched off, and for a text the program sets.
#include "rz/controls/RzComboBox.h"
#include "tests/rz/controls/RzEditFixture.h"

#include "platform/gui/Clipbrd.h"
#include "platform/gui/Messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace win;

// Types, pastes and sets texts in an edit-style TRzComboBox and checks what its completion makes
// of them. Shown() folds the text and the selection into one string: "Ap[ple]" means that "ap" was
// typed and the rest was added and selected, so that further typing replaces it. Tests that need
// another mode set KeepSearchCase, AllowEdit or AutoComplete before the first input, because
// completion happens as the text arrives.
class RzComboCompleteTest : public RzEditFormTest {
protected:
    TRzComboBox* Combo() {
        auto* C = Child<TRzComboBox>(Form, "Combo", Rect(10, 10, 130, 31));
        C->SetStyle(csDropDown);
        for (const char* S : {"Apple", "apricot", "Banana"})
            C->Add(S);
        C->SetFocus();
        Pump();
        return C;
    }
    // The edit's text with its selection in brackets.
    static std::string Shown(TRzComboBox* C) {
        std::string T = C->Text();
        const auto Start = static_cast<size_t>(C->SelStart()), Length = static_cast<size_t>(C->SelLength());
        return T.substr(0, Start) + "[" + T.substr(Start, Length) + "]" + T.substr(Start + Length);
    }
};

TEST_F(RzComboCompleteTest, TypingCompletesToTheFirstItemWithTheTailSelected) {
    struct TCase {
        bool KeepSearchCase;
        const char* Typed;
        const char* Shown;
        int Index;
    } Cases[] = {
        {true, "ap", "ap[ple]", -1},
        {false, "ap", "Ap[ple]", 0},
        {false, "apr", "apr[icot]", 1},
        // A miss with free editing keeps what was typed, uncompleted.
        {false, "apx", "apx[]", -1},
        {false, "b", "B[anana]", 2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Typed);
        auto* C = Combo();
        C->KeepSearchCase = Case.KeepSearchCase;
        int Matches = 0;
        C->OnMatch = [&](TObject*) { ++Matches; };
        Type(Case.Typed);
        EXPECT_EQ(Shown(C), Case.Shown);
        // An expected index of -1 leaves the index unchecked; it does not assert that nothing is
        // selected.
        if (Case.Index >= 0) EXPECT_EQ(C->ItemIndex(), Case.Index);
        // No exact count, because matches are reported along the way: in "apx" the first two
        // letters match before the "x" misses.
        EXPECT_GT(Matches, 0);
        delete C;
    }
}

TEST_F(RzComboCompleteTest, WithoutFreeEditingMissesBeepAndClipboardKeysDoNothing) {
    auto* C = Combo();
    C->AllowEdit = false;
    Type("ap");
    ASSERT_EQ(Shown(C), "Ap[ple]");
    const int Beeps = Display().Beeps();
    // The "z" would replace the selected tail and make "apz", which no item starts with, so the
    // text and its selection stay as they were.
    Type("z");
    EXPECT_EQ(Shown(C), "Ap[ple]");
    EXPECT_EQ(Display().Beeps() - Beeps, 1);

    // Differs from the text in the control, so a paste would show in the text and a cut would show
    // on the clipboard.
    Clipboard()->SetAsText("Banana");
    struct TStep {
        const char* Name;
        std::function<void()> Do;
    } Steps[] = {
        {"Ctrl+V", [&] { Press('V', false, true); }},
        {"Ctrl+X", [&] { Press('X', false, true); }},
        {"Shift+Insert", [&] { Press(VK_INSERT, true); }},
        {"WM_CUT", [&] { SendMessage(C->Handle(), WM_CUT, 0, 0); }},
        {"WM_PASTE", [&] { SendMessage(C->Handle(), WM_PASTE, 0, 0); }},
        // Delete with part of the text selected.
        {"Delete", [&] { Press(VK_DELETE); }},
    };
    for (const TStep& S : Steps) {
        SCOPED_TRACE(S.Name);
        S.Do();
        EXPECT_EQ(C->Text(), "Apple");
        EXPECT_EQ(Clipboard()->AsText(), "Banana");
    }
    // The whole text selected: Delete may take it.
    C->SelectAll();
    Press(VK_DELETE);
    EXPECT_EQ(C->Text(), "");
}

TEST_F(RzComboCompleteTest, SwitchedOffNeitherTypingNorThePasteComplete) {
    auto* C = Combo();
    C->AutoComplete = false;
    Type("ap");
    EXPECT_EQ(C->Text(), "ap");
    C->SetText("");
    // A prefix of Banana, which would be completed if the switch were ignored; the message and
    // Ctrl+V are both tried as ways to paste.
    Clipboard()->SetAsText("ba");
    SendMessage(C->Handle(), WM_PASTE, 0, 0);
    Pump();
    EXPECT_EQ(C->Text(), "ba");
    C->SelectAll();
    Press('X', false, true);
    EXPECT_EQ(C->Text(), "");
    // Pastes what the cut just before put on the clipboard.
    Press('V', false, true);
    EXPECT_EQ(C->Text(), "ba");
}

TEST_F(RzComboCompleteTest, APasteCompletesWhileSwitchedOn) {
    auto* C = Combo();
    Clipboard()->SetAsText("ban");
    Press('V', false, true);
    EXPECT_EQ(Shown(C), "Ban[ana]");
}

TEST_F(RzComboCompleteTest, AProgramSetPrefixIsCompletedUnlessTheListIsDown) {
    auto* C = Combo();
    C->SetText("ban");
    EXPECT_EQ(Shown(C), "Ban[ana]");
    C->SetText("");
    // An empty text must stay empty and not be completed to the first item.
    EXPECT_EQ(C->Text(), "");
    C->SetDroppedDown(true);
    Pump();
    C->SetText("apr");
    // "apr" would become apricot with the list closed; while it is down, the program's text is
    // left alone.
    EXPECT_EQ(C->Text(), "apr");
    C->SetDroppedDown(false);
}

} // namespace
