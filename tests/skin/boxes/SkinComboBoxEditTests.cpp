/*
 * Types into an edit-style combo box and checks the text, the selection inside the edit, the item
 * index and the exact order of events. The fixture fills the list, switches to the edit style,
 * attaches the log and only then takes the focus, which passes on to the inner edit. Completion
 * depends on the time since the last one, so tests that type first let the clock run on. The
 * edit's text and the list's selection are separate state, and several tests check that one
 * changes while the other stays.
 */
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinInnerEdit.h"
#include "tests/skin/boxes/BoxTestSupport.h"

using namespace skin_boxes_test;
using Strings = std::vector<std::string>;

namespace {

// An edit-style combo at (10, 10) with the years and a few names, focused, its events logged.
class EditComboTest : public BoxTest {
protected:
    // The host is shown and made active before the combo asks for the focus. The items are not
    // sorted, so their indexes follow the order of adding: the years are 0 to 3, "Blues" 4,
    // "Bluegrass" 5 and "Rock" 6.
    void SetUp() override {
        BoxTest::SetUp();
        FSession->Clock().SetReadStep(0);
        win::ShowWindow(FHost->Handle(), win::SW_SHOW);
        win::SetActiveWindow(FHost->Handle());
        C = Make<TLoggedCombo>("", TRect{10, 10, 130, 30});
        for (const char* S : {"1980", "1981", "1999", "2005", "Blues", "Bluegrass", "Rock"})
            C->Items()->Add(S);
        C->SetStyle(spcbEditStyle);
        C->Log = &Log;
        C->OnChange = Log.Notify("OnChange");
        C->OnClick = Log.Notify("OnClick");
        C->OnCloseUp = Log.Notify("OnCloseUp");
        C->SetFocus();
        Pump();
        Run(300); // no completion ran lately
    }
    // Sends one key at a time and pumps after each, so completion can react between characters.
    // The upper-case code equals the virtual key only for letters and digits. The cast to unsigned
    // char matters because std::toupper is undefined for negative values.
    void Type(const std::string& Text) {
        for (char Ch : Text) {
            const unsigned Vk = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(Ch)));
            Display().KeyPress(Vk, std::string(1, Ch));
            Pump();
        }
    }
    TLoggedCombo* C = nullptr;
};

TEST_F(EditComboTest, TheEditTakesTheFieldAndTheFocus) {
    ASSERT_NE(C->Edit(), nullptr);
    EXPECT_TRUE(C->Edit()->Focused());
    // The tab stop moves to the edit along with the focus, so Tab does not halt twice on one
    // control.
    EXPECT_FALSE(C->TabStop());
    EXPECT_TRUE(C->Edit()->TabStop());
    EXPECT_EQ(C->Edit()->Left(), C->ItemRect().Left);
    C->SetItemIndex(3);
    EXPECT_EQ(C->Edit()->Text(), "2005") << "a selection from code reaches the edit";
    // Leaving the edit style takes the edit away, so a pointer from Edit() must not be kept across
    // a style change.
    C->SetStyle(spcbFixedStyle);
    EXPECT_EQ(C->Edit(), nullptr);
}

TEST_F(EditComboTest, ErasingIntoAnotherSurfacePaintsTheFieldWithTheEditsText) {
    C->SetItemIndex(2);
    // Without a selection there is no highlighted background that the ink count below would
    // mistake for text.
    C->Edit()->SetSelLength(0);
    Pump();
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(C->Width(), C->Height());
    // Filling with a marker first tells pixels the erase left untouched from painted ones; neither
    // these nor plain window colour count as ink.
    B.Canvas()->Brush()->SetColor(kMarker);
    B.Canvas()->FillRect(TRect{0, 0, B.Width(), B.Height()});
    // The message carries the target device context in its first parameter, and a result of 1
    // reports the background as erased.
    EXPECT_EQ(C->Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(B.Canvas()->Handle()), 0), 1);
    EXPECT_EQ(At(B, 0, 0), ColorToRGB(clBtnShadow));
    const TRect E = C->Edit()->BoundsRect();
    int Ink = 0;
    for (int Y = E.Top; Y < E.Bottom; ++Y)
        for (int X = E.Left; X < E.Right; ++X) {
            const TColor Px = At(B, X, Y);
            if (Px != kMarker && Px != ColorToRGB(clWindow)) ++Ink;
        }
    EXPECT_GT(Ink, 10) << "the text of the edit is there";
}

TEST_F(EditComboTest, CompletionSelectsTheTailOnlyAfterAPause) {
    Type("Bl");
    // "B" completed to "Blues" at once; "l" came within 200 ms and typed over the selected tail.
    EXPECT_EQ(C->Edit()->Text(), "Bl");
    // Takes the pause past the 200 ms limit, so the next key may complete. "Blu" fits both "Blues"
    // and "Bluegrass"; the first in the list wins, leaving 3 typed characters and a selected tail
    // of 2.
    Run(250);
    Display().KeyPress('U', "u");
    Pump();
    EXPECT_EQ(C->Text(), "Blues");
    EXPECT_EQ(C->Edit()->SelStart(), 3);
    EXPECT_EQ(C->Edit()->SelLength(), 2);
    EXPECT_EQ(C->ItemIndex(), 4);
}

TEST_F(EditComboTest, UnmatchedTextKeepsTheSelectionAndFiresOnChangeAndChange) {
    C->SetItemIndex(1);
    Run(300);
    // With all of "1981" selected, the typed letter replaces the whole text. Nothing in the list
    // starts with it, so index 1 stays although the text no longer matches that item.
    C->Edit()->SelectAll();
    Log.Clear();
    Type("x");
    EXPECT_EQ(C->Text(), "x");
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_EQ(Log.Events, (Strings{"OnChange", "Change"}));
}

TEST_F(EditComboTest, UpAndDownReplaceTheTextAndFireOnClick) {
    C->SetItemIndex(2);
    Log.Clear();
    Display().KeyPress(win::VK_DOWN);
    Pump();
    EXPECT_EQ(C->Text(), "2005");
    // The whole new text is selected, so typing next would replace it.
    EXPECT_EQ(C->Edit()->SelLength(), 4);
    EXPECT_EQ(Log.Events, (Strings{"OnChange", "OnClick"}));
    C->DropDown();
    Display().KeyPress(win::VK_UP);
    Pump();
    EXPECT_EQ(C->Text(), "1999") << "also while open";
    EXPECT_EQ(C->ListBox()->ItemIndex(), 2);
}

TEST_F(EditComboTest, PageKeysInTheEditMoveOnlyTheHighlightOneRowShortOfAPage) {
    // The list now has 7 + 20 items, so index 10 is "more 3".
    Fill(C->Items(), 20, "more ");
    C->SetDropDownCount(4);
    C->SetItemIndex(10);
    C->DropDown();
    Log.Clear();
    // A page of 4 rows moves by 3: 10, 13, 10, 7, 4, 1, and then 0, as the last step is cut off at
    // the first item.
    const std::pair<unsigned, int> Pages[] = {{win::VK_NEXT, 13}, {win::VK_PRIOR, 10}, {win::VK_PRIOR, 7},
                                              {win::VK_PRIOR, 4}, {win::VK_PRIOR, 1},  {win::VK_PRIOR, 0}};
    for (auto [Vk, Expected] : Pages) {
        Display().KeyPress(Vk);
        Pump();
        EXPECT_EQ(C->ListBox()->ItemIndex(), Expected);
    }
    EXPECT_EQ(C->ItemIndex(), 0) << "the combo box's selection is the list's";
    EXPECT_EQ(C->Text(), "more 3") << "the text waits for the list to be accepted";
    EXPECT_TRUE(Log.Events.empty());
    // Closing without accepting undoes the paging and returns to the item the list was opened on.
    C->CloseUp(false);
    EXPECT_EQ(C->ItemIndex(), 10);
}

TEST_F(EditComboTest, EnterAcceptsTheHighlightedItem) {
    struct TCase {
        const char* Name;
        int Highlight;
        Strings Events;
    };
    // When the edit already holds the accepted text there is no OnChange and one Change fewer; the
    // click and the close are reported either way.
    const TCase Cases[] = {
        {"the text changes", 5, {"OnChange", "Change", "OnClick", "Change", "OnCloseUp"}},
        {"the edit held it already", 3, {"OnClick", "Change", "OnCloseUp"}},
    };
    for (const TCase& T : Cases) {
        // The pass before leaves its own item selected, so each one starts again from "2005".
        C->SetItemIndex(3);
        C->DropDown();
        ASSERT_TRUE(C->IsPopupVisible());
        C->ListBox()->SetItemIndex(T.Highlight);
        Log.Clear();
        Display().KeyPress(win::VK_RETURN);
        Pump();
        EXPECT_FALSE(C->IsPopupVisible()) << T.Name;
        EXPECT_EQ(Log.Events, T.Events) << T.Name;
        EXPECT_EQ(C->Text(), C->Items()->Get(T.Highlight)) << T.Name;
    }
}

TEST_F(EditComboTest, WithACjkCharsetReleasingShiftKeepsTheUsersSelection) {
    C->DefaultFont()->SetCharSet(128);
    C->Edit()->SetText("Rock and roll");
    C->Edit()->SetSelStart(13);
    Display().KeyDown(win::VK_SHIFT);
    // The caret stands at the end of the 13 characters, so four steps left with Shift held select
    // "roll".
    for (int I = 0; I < 4; ++I)
        Display().KeyPress(win::VK_LEFT);
    Display().KeyUp(win::VK_SHIFT);
    Pump();
    EXPECT_EQ(C->Edit()->Text(), "Rock and roll");
    EXPECT_EQ(C->Edit()->SelLength(), 4);

    // The tail a completion selected still goes before the next typed key is handled.
    C->Edit()->SetText("");
    Run(300);
    Type("R");
    EXPECT_EQ(C->Edit()->Text(), "Rock");
    EXPECT_EQ(C->Edit()->SelLength(), 3);
    Display().KeyDown(win::VK_CONTROL);
    Display().KeyUp(win::VK_CONTROL);
    Pump();
    EXPECT_EQ(C->Edit()->Text(), "Rock") << "a key that types nothing leaves it";
}

} // namespace
