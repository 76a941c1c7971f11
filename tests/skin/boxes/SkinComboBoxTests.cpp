/*
 * Covers the drop-down combo box: the order of its events, where and how high its list opens, and
 * how the mouse, keys, wheel and focus open, move and close it. Tests usually make a selection
 * first, clear the log, act, and then compare the whole event sequence, so an extra or missing
 * event fails as well. Opening remembers the current item; while the list is open the highlight
 * may move on without the field, and closing either accepts the highlight or returns to the
 * remembered item. Timed behaviour runs on the session's clock.
 */
#include "skin/boxes/SkinComboBox.h"
#include "skin/controls/SkinScrollBar.h"
#include "tests/skin/boxes/BoxTestSupport.h"

#include "skin/boxes/InstallSkinBoxes.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/menus/SkinFormMenus.h"

#include "platform/core/Exception.h"
#include "platform/gui/Messages.h"

using namespace skin_boxes_test;
using Strings = std::vector<std::string>;

namespace {

class ComboTest : public DropDownTest {
protected:
    // A built-in-look combo at (10, 10), 120 x 20, with N items "item 0".. and its events logged.
    TspSkinComboBox* Combo(int N = 5, TRect R = TRect{10, 10, 130, 30}) {
        return LoggedCombo<TspSkinComboBox>(N, R);
    }
};

TEST_F(ComboTest, SetItemIndexFiresItsEventsInOrder) {
    struct TCase {
        const char* Name;
        int From, To;
        Strings Events;
        int Index;
        std::string Text;
    };
    const TCase Cases[] = {
        {"same item", 2, 2, {"OnClick", "Change"}, 2, "item 2"},
        {"another item", 2, 3, {"OnChange", "OnClick", "Change"}, 3, "item 3"},
        {"minus one keeps the text", 2, -1, {"OnClick", "Change"}, -1, "item 2"},
        {"out of range changes nothing yet still reports", 2, 7, {"OnClick", "Change"}, 2, "item 2"},
        {"below minus one", 2, -5, {"OnClick", "Change"}, 2, "item 2"},
    };
    // The log is attached after the starting item is selected, so only the second SetItemIndex is
    // recorded. With five items the accepted values are -1 to 4; 7 and -5 leave the index and text
    // alone, yet OnClick and Change are still reported.
    for (const TCase& T : Cases) {
        auto* C = Make<TLoggedCombo>("", TRect{10, 10, 130, 30});
        Fill(C->Items(), 5);
        C->SetItemIndex(T.From);
        C->Log = &Log;
        C->OnChange = Log.Notify("OnChange");
        C->OnClick = Log.Notify("OnClick");
        Log.Clear();
        C->SetItemIndex(T.To);
        EXPECT_EQ(Log.Events, T.Events) << T.Name;
        EXPECT_EQ(C->ItemIndex(), T.Index) << T.Name;
        EXPECT_EQ(C->Text(), T.Text) << T.Name;
        delete C;
    }
}

// What the application's forms do: select silently by detaching OnChange (OnClick still runs, the
// text follows the item), and type into an edit-style combo whose text is its own, apart from the list.
TEST_F(ComboTest, TheFormsSelectSilentlyAndOwnTheEditStylesText) {
    TspSkinComboBox* C = Combo(3);
    const TNotifyEvent Saved = C->OnChange;
    // Only OnChange is detached, so the log shows OnClick alone, while the text follows the item
    // as usual.
    C->OnChange = nullptr;
    C->SetItemIndex(1);
    C->OnChange = Saved;
    EXPECT_EQ(Log.Events, Strings{"OnClick"});
    EXPECT_EQ(C->Text(), "item 1");

    Log.Clear();
    C->SetStyle(spcbEditStyle);
    // Free text matches no item, and neither the index nor the strings in the list may change
    // because of it.
    C->SetText("%disc%/%title%");
    EXPECT_EQ(C->Text(), "%disc%/%title%");
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_EQ(C->Items()->Count(), 3);
    EXPECT_EQ(C->Items()->Get(1), "item 1");
    Log.Clear();
    // Selecting an item overwrites the free text, and the change is reported once although both
    // text and index move.
    C->SetItemIndex(2);
    EXPECT_EQ(C->Text(), "item 2");
    EXPECT_EQ(Log.Events, (Strings{"OnChange", "OnClick"}));
}

TEST_F(ComboTest, WhileLoadingOnlyTheTextChanges) {
    auto* C = Make<TLoggedCombo>("", TRect{10, 10, 130, 30});
    Fill(C->Items(), 5);
    C->Log = &Log;
    C->OnChange = Log.Notify("OnChange");
    C->OnClick = Log.Notify("OnClick");
    // Until EndLoading, a selection reports OnChange only; OnClick and Change are held back, and
    // EndLoading does not make up for them.
    C->BeginLoading();
    C->SetItemIndex(3);
    EXPECT_EQ(Log.Events, Strings{"OnChange"});
    Log.Clear();
    C->EndLoading();
    EXPECT_TRUE(Log.Events.empty());
    EXPECT_EQ(C->Text(), "item 3");
}

TEST_F(ComboTest, SortedItemsAndPointerSizedObjects) {
    TspSkinComboBox* C = Combo(0);
    C->SetSorted(true);
    // Sorting ignores case: "Alpha" comes before "ALPHA2" because it is the shorter match.
    // Comparing character codes would put "ALPHA2" first.
    for (const char* S : {"beta", "Alpha", "gamma", "ALPHA2"})
        C->Items()->Add(S);
    EXPECT_EQ(C->Items()->Get(0), "Alpha");
    EXPECT_EQ(C->Items()->Get(1), "ALPHA2");
    EXPECT_EQ(C->Items()->Get(3), "gamma");

    // The address of a static is a full-width pointer, so storing it in something narrower could
    // change it.
    static int Far;
    auto* P = reinterpret_cast<TObject*>(&Far);
    C->Items()->PutObject(2, P);
    EXPECT_EQ(C->GetObject(2), P);
    // There are four items, so 4 and -1 are the nearest indexes outside the range.
    EXPECT_THROW(C->GetObject(4), EStringListError);
    EXPECT_THROW(C->GetObject(-1), EStringListError);
}

TEST_F(ComboTest, TheListOpensBelowOrAboveAndStaysInTheWorkArea) {
    struct TCase {
        const char* Name;
        TRect HostAt; // the host's screen bounds (the combo sits at 10, 10 in it)
        int ListWidth;
        TPoint Expected;
    };
    // The list is 120 x CalcHeight(5) = 104; the work area is (0, 0)-(800, 560).
    const TCase Cases[] = {
        {"below", TRect{100, 100, 500, 400}, 0, {110, 130}},
        {"above near the bottom", TRect{100, 500, 500, 800}, 0, {110, 510 - 104}},
        {"clamped at the right", TRect{700, 100, 1100, 400}, 0, {800 - 120, 130}},
        {"clamped at the left", TRect{-100, 100, 300, 400}, 0, {0, 130}},
        {"a wide list at the right", TRect{600, 100, 1000, 400}, 300, {500, 130}},
    };
    // The list hangs from the combo's lower left corner unless it does not fit. With the host at y
    // 500 the combo ends at 530, and 530 + 104 passes 560, so the list goes above, to 510 - 104 =
    // 406. With the host at x 700 it would end at 710 + 120 = 830, so it moves left to 680. The
    // 300-wide list is likewise pulled back from 610 to 500.
    for (const TCase& T : Cases) {
        FHost->SetBoundsRect(T.HostAt);
        TspSkinComboBox* C = Combo(5);
        C->ListBoxWidth = T.ListWidth;
        C->DropDown();
        ASSERT_TRUE(C->IsPopupVisible()) << T.Name;
        EXPECT_EQ(C->ListBox()->Height(), C->ListBox()->CalcHeight(5)) << T.Name;
        EXPECT_EQ((TPoint{C->ListBox()->Left(), C->ListBox()->Top()}), T.Expected) << T.Name;
        C->CloseUp(false);
        delete C;
    }
    // A list taller than the room above and below keeps to the top of the work area.
    FHost->SetBoundsRect(TRect{100, 300, 500, 600});
    // Forty rows need far more than 560 pixels, so neither side has room. The drop-down count has
    // to be raised too, since by default the list stops at 8 rows.
    TspSkinComboBox* C = Combo(40);
    C->SetDropDownCount(40);
    C->DropDown();
    EXPECT_EQ(C->ListBox()->Top(), 0);
}

TEST_F(ComboTest, OnASecondMonitorTheListKeepsToThatMonitor) {
    win::backend::MonitorDesc Left, Right;
    Left.Monitor = Left.Work = win::RECT{0, 0, 800, 600};
    Left.Primary = true;
    // The work area ends 100 pixels above the monitor's bottom edge, so a list placed by the full
    // monitor size would land elsewhere.
    Right.Monitor = win::RECT{800, 0, 1600, 600};
    Right.Work = win::RECT{800, 0, 1600, 500};
    Display().SetMonitors({Left, Right});
    Pump();
    // The combo spans y 430 to 450 and starts at x 1510. Below, the list would reach 554, past
    // 500, so it opens above at 326; to the right it would reach 1630, so it moves back to 1480.
    FHost->SetBoundsRect(TRect{1500, 420, 1900, 720});
    TspSkinComboBox* C = Combo(5);
    C->DropDown();
    EXPECT_EQ((TPoint{C->ListBox()->Left(), C->ListBox()->Top()}), (TPoint{1600 - 120, 430 - 104}));
}

TEST_F(ComboTest, TheListIsAsHighAsItsRowsAndDropDownCountZeroIsIgnored) {
    TspSkinComboBox* C = Combo(3);
    // Zero is refused and the default of 8 stays. Three items then give three rows and no scroll
    // bar, while 23 items give eight rows and a scroll bar.
    C->SetDropDownCount(0);
    EXPECT_EQ(C->DropDownCount(), 8);
    C->DropDown();
    EXPECT_EQ(C->ListBox()->Height(), C->ListBox()->CalcHeight(3));
    EXPECT_EQ(C->ListBox()->VScrollBar(), nullptr);
    C->CloseUp(false);
    Fill(C->Items(), 20, "more ");
    C->DropDown();
    EXPECT_EQ(C->ListBox()->Height(), C->ListBox()->CalcHeight(8));
    EXPECT_NE(C->ListBox()->VScrollBar(), nullptr);
}

TEST_F(ComboTest, TheListsCheckCaptionButtonAcceptsTheHighlight) {
    TspSkinComboBox* C = Combo(5);
    C->SetListBoxCaptionMode(true);
    C->SetItemIndex(0);
    C->DropDown();
    EXPECT_EQ(C->ListBox()->Height(), 5 * 20 + 4 + 20) << "the caption bar adds its height";
    C->ListBox()->SetItemIndex(3);
    Log.Clear();
    Render(C->ListBox()); // lays out the caption buttons
    const TRect Check = C->ListBox()->CaptionButtonRect(2);
    // The button's centre is relative to the list, which is a window of its own, so it is
    // converted to screen coordinates for the mouse.
    const TPoint P =
        C->ListBox()->ClientToScreen(TPoint{(Check.Left + Check.Right) / 2, (Check.Top + Check.Bottom) / 2});
    Display().MouseMove(P.X, P.Y);
    Pump();
    ClickAt(P.X, P.Y);
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 3);
    EXPECT_EQ(Log.Events, (Strings{"OnChange", "OnClick", "OnCloseUp"}));
}

TEST_F(ComboTest, PressDragAndReleaseOnAnItemAcceptsIt) {
    auto* C = Make<TLoggedCombo>("", TRect{10, 10, 130, 30});
    Fill(C->Items(), 5);
    C->Log = &Log;
    C->SetItemIndex(0);
    C->OnChange = Log.Notify("OnChange");
    C->OnClick = Log.Notify("OnClick");
    C->OnCloseUp = Log.Notify("OnCloseUp");
    // The log was already attached when item 0 was selected, so the Change from that selection has
    // to be removed first.
    Log.Clear();
    // Holds the button down rather than clicking; the release over an item further on is what
    // accepts it.
    Press(50, 20);
    ASSERT_TRUE(C->IsPopupVisible());
    const TPoint P = Row(C, 3);
    Display().MouseMove(P.X, P.Y - 4);
    Display().MouseMove(P.X, P.Y);
    Pump();
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3) << "the row under the pointer is highlighted";
    EXPECT_EQ(C->ShownIndex(), 0) << "the field keeps the item it showed";
    Release();
    EXPECT_FALSE(C->IsPopupVisible());
    // The accepted item is reported before the closing, so a handler of OnCloseUp already finds
    // the new selection.
    EXPECT_EQ(Log.Events, (Strings{"OnChange", "OnClick", "Change", "OnCloseUp"}));
    EXPECT_EQ(C->Text(), "item 3");
}

TEST_F(ComboTest, AClickLeavesTheListOpenAndEscapeRestoresSilently) {
    TspSkinComboBox* C = Combo(5);
    C->SetItemIndex(1);
    Focus(C);
    Log.Clear();
    ClickAt(50, 20);
    ASSERT_TRUE(C->IsPopupVisible());
    const TPoint P = Row(C, 4);
    Display().MouseMove(P.X, P.Y);
    Pump();
    EXPECT_EQ(C->ListBox()->ItemIndex(), 4);
    // Only the highlight had moved, to row 4, so Escape has no selection to undo and fires
    // nothing.
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_TRUE(Log.Events.empty());

    ClickAt(50, 20);
    ASSERT_TRUE(C->IsPopupVisible());
    const TPoint Q = Row(C, 2);
    ClickAt(Q.X, Q.Y);
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_EQ(Log.Events, (Strings{"OnChange", "OnClick", "OnCloseUp"}));

    // A click on another control closes it without a change.
    auto* Other = Make<TspSkinListBox>("", TRect{200, 150, 300, 250});
    Fill(Other->Items(), 3);
    // Opens the list once more; the click that follows lands on the other list box and must close
    // this one with item 2 kept.
    ClickAt(50, 20);
    Log.Clear();
    ClickAt(250, 200);
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_TRUE(Log.Events.empty());
}

TEST_F(ComboTest, BelowTheEnteredListItScrollsEvery25Ms) {
    FSession->Clock().SetReadStep(0);
    TspSkinComboBox* C = Combo(30);
    C->SetItemIndex(0);
    Press(50, 20);
    // The pointer first enters the list at row 2. The scrolling below is tested for a list that
    // has been entered, and it counts on from this row.
    const TPoint P = Row(C, 2);
    Display().MouseMove(P.X, P.Y);
    Pump();
    ASSERT_EQ(C->ListBox()->ItemIndex(), 2);
    const TRect L = C->ListBox()->BoundsRect();
    Display().MouseMove(P.X, L.Bottom + 20);
    Pump();
    // At one step every 25 ms, 100 ms makes four steps, taking the highlight from row 2 to row 6.
    Run(100, 5);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 6);
    EXPECT_GE(C->ListBox()->TopIndex(), 6 - 7) << "the highlight is scrolled into view";
    Display().MouseMove(P.X, P.Y);
    Pump();
    Run(100, 5);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 2) << "back inside: the row under the pointer, no more scrolling";
    Release();
}

TEST_F(ComboTest, CancelModeFromAnotherControlClosesTheList) {
    TspSkinComboBox* C = Combo(30);
    auto* Other = Make<TspSkinComboBox>("", TRect{10, 100, 130, 120});
    C->DropDown();
    // The combo, its list, the inner list window and the scroll bar all count as the combo's own
    // parts, and a cancel naming one of them must not close the list. Thirty items make sure that
    // the scroll bar exists.
    for (TControl* Own : {static_cast<TControl*>(C), static_cast<TControl*>(C->ListBox()),
                          static_cast<TControl*>(C->ListBox()->ListBox()),
                          static_cast<TControl*>(C->ListBox()->VScrollBar())}) {
        C->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Own));
        EXPECT_TRUE(C->IsPopupVisible());
    }
    C->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Other));
    EXPECT_FALSE(C->IsPopupVisible());
    C->DropDown();
    // A cancel that names no control is treated like one from a foreign control.
    C->Perform(win::CM_CANCELMODE, 0, 0);
    EXPECT_FALSE(C->IsPopupVisible());

    Focus(C);
    C->DropDown();
    Focus(Other);
    EXPECT_FALSE(C->IsPopupVisible()) << "focus loss closes it";
}

TEST_F(ComboTest, TheFormMenusReachCombosAndEditsButNotListBoxes) {
    // The installation supplies the predicate that the form menus use to pick their targets; the
    // ASSERT makes sure that it is set before it is called.
    InstallSkinBoxes();
    const auto& Target = TspSkinFormMenus::CancelModeTarget();
    ASSERT_TRUE(Target);
    EXPECT_TRUE(Target(Combo(1)));
    EXPECT_TRUE(Target(Make<TspSkinEdit>("", TRect{10, 40, 100, 60})));
    EXPECT_FALSE(Target(Make<TspSkinListBox>("", TRect{10, 70, 100, 160})));
}

TEST_F(ComboTest, AnEmptyListThatOnDropDownFillsOpens) {
    TspSkinComboBox* C = Combo(0);
    int Calls = 0;
    // The handler runs before the list is judged empty, so filling it on demand lets it open. The
    // second combo has no items and nothing to fill it, and stays closed.
    C->OnDropDown = [&](TObject*) {
        ++Calls;
        Fill(C->Items(), 2, "drive ");
    };
    C->DropDown();
    EXPECT_EQ(Calls, 1);
    EXPECT_TRUE(C->IsPopupVisible());
    C->CloseUp(false);

    TspSkinComboBox* Empty = Combo(0);
    Empty->DropDown();
    EXPECT_FALSE(Empty->IsPopupVisible());
}

TEST_F(ComboTest, Keys) {
    TspSkinComboBox* C = Combo(30);
    C->SetDropDownCount(8);
    Focus(C);
    C->SetItemIndex(10);
    Log.Clear();
    // With Alt held, Down opens the list and Up closes it, and neither moves the selection or
    // fires an event.
    Display().KeyDown(win::VK_MENU);
    Key(win::VK_DOWN);
    EXPECT_TRUE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 10);
    Key(win::VK_UP);
    Display().KeyUp(win::VK_MENU);
    Pump();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_TRUE(Log.Events.empty());

    C->DropDown();
    Key(win::VK_DOWN);
    EXPECT_EQ(C->ItemIndex(), 11) << "Down selects also while open";
    EXPECT_EQ(C->ListBox()->ItemIndex(), 11);
    EXPECT_EQ(Log.Events, (Strings{"OnChange", "OnClick"}));
    Log.Clear();
    // Down had really changed the selection to 11, so going back to 10 is a second change and
    // fires events, unlike cancelling a list where just the highlight moved.
    C->CloseUp(false);
    EXPECT_EQ(C->ItemIndex(), 10) << "a cancelled list goes back to the item it opened on";
    EXPECT_EQ(C->Text(), C->Items()->Get(10));
    EXPECT_EQ(Log.Events, (Strings{"OnChange", "OnClick"}));

    // Both page keys move one row short of a page, and stop at the ends.
    const std::pair<unsigned, int> Pages[] = {
        {win::VK_NEXT, 17}, {win::VK_PRIOR, 10}, {win::VK_PRIOR, 3}, {win::VK_PRIOR, 0}};
    for (auto [Vk, Expected] : Pages) {
        Key(Vk);
        EXPECT_EQ(C->ItemIndex(), Expected);
    }
    // Checks the other end: 27 + 7 would be 34, so the selection stops at the last item, 29.
    C->SetItemIndex(27);
    Key(win::VK_NEXT);
    EXPECT_EQ(C->ItemIndex(), 29);
}

TEST_F(ComboTest, TypeAheadSearchesTheBufferWithinHalfASecond) {
    FSession->Clock().SetReadStep(0);
    TspSkinComboBox* C = Combo(0);
    for (const char* S : {"apple", "banana", "berry", "bbq", "cherry"})
        C->Items()->Add(S);
    Focus(C);
    Display().KeyPress('B', "b");
    Pump();
    EXPECT_EQ(C->Text(), "banana");
    // Only 100 ms pass, so "e" joins the "b" already typed. Half a second, as waited further down,
    // empties the buffer.
    Run(100);
    Display().KeyPress('E', "e");
    Pump();
    EXPECT_EQ(C->Text(), "berry") << "\"be\" searched over the whole list";
    Run(500);
    Display().KeyPress('B', "b");
    Pump();
    EXPECT_EQ(C->Text(), "bbq") << "a fresh one-letter search starts after the current item";
    Run(500);
    // The current item is "bbq"; the search passes "cherry", starts again at the top and meets
    // "banana" first.
    Display().KeyPress('B', "b");
    Pump();
    EXPECT_EQ(C->Text(), "banana") << "and wraps around";
}

TEST_F(ComboTest, TheWheelSelectsWhileClosedAndHighlightsWhileOpen) {
    TspSkinComboBox* C = Combo(5);
    C->SetItemIndex(2);
    Focus(C);
    Log.Clear();
    Display().MouseMove(50, 20);
    // A wheel delta of 120 is one notch, and a negative one turns towards the user, which moves
    // one item down.
    Display().Wheel(-120);
    Pump();
    EXPECT_EQ(C->ItemIndex(), 3);
    EXPECT_EQ(Log.Count("OnClick"), 1);
    C->DropDown();
    Log.Clear();
    // The message keeps the delta in the high word of its first parameter. Going through a 32-bit
    // unsigned type stops the negative value from spreading into the upper half of a 64-bit one.
    C->Perform(win::WM_MOUSEWHEEL, static_cast<win::WPARAM>(static_cast<std::uint32_t>(-120 << 16)), 0);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 4);
    EXPECT_EQ(C->ShownIndex(), 3);
    EXPECT_TRUE(Log.Events.empty());
    C->Perform(win::WM_MOUSEWHEEL, static_cast<win::WPARAM>(120 << 16), 0);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
}

TEST_F(ComboTest, TheFadeRisesInStepsOfTenAndDyingMidFadeIsSafe) {
    FSession->Clock().SetReadStep(0);
    TspSkinComboBox* C = Combo(5);
    C->ListBoxAlphaBlend = true;
    C->ListBoxAlphaBlendAnimation = true;
    // Not a multiple of 10, so the last step has to be cut short: 40 goes to 45 rather than 50,
    // and stays there.
    C->ListBoxAlphaBlendValue = 45;
    C->DropDown();
    // The same list object serves both openings, so this pointer stays usable after the first
    // close.
    TspPopupListBox* L = C->ListBox();
    EXPECT_TRUE(L->Layered());
    EXPECT_EQ(L->AppliedOpacity(), 0) << "nothing runs inside DropDown";
    std::vector<int> Seen;
    for (int I = 0; I < 8; ++I) {
        Run(kPopupFadeStepMs, kPopupFadeStepMs);
        Seen.push_back(L->AppliedOpacity());
    }
    EXPECT_EQ(Seen, (std::vector<int>{10, 20, 30, 40, 45, 45, 45, 45}));
    C->CloseUp(false);
    C->DropDown();
    EXPECT_EQ(L->AppliedOpacity(), 0) << "every opening fades in again";
    Run(kPopupFadeStepMs, kPopupFadeStepMs);
    // Destroys the combo while the fade is still under way; running the clock on afterwards shows
    // that no later step reaches the deleted list.
    delete C; // mid-fade
    Run(100, 5);
}

TEST_F(ComboTest, TheFieldShowsTheRememberedItemAndTheButtonLooks) {
    TspSkinComboBox* C = Combo(5);
    C->SetItemIndex(1);
    C->DropDown();
    // Moves the highlight in the open list only; the field goes on showing the item that was
    // current at the opening.
    C->ListBox()->SetItemIndex(3);
    EXPECT_EQ(C->ShownIndex(), 1);
    C->CloseUp(false);

    auto B = Render(C);
    const TRect Btn = C->ButtonRect();
    auto Look = control_test::ProbeFrame(*B, Btn);
    EXPECT_EQ(Look.Frame, ColorToRGB(clBtnShadow));
    Display().MouseMove(10 + Btn.Left + 3, 10 + Btn.Top + 3);
    Pump();
    B = Render(C);
    // Only its top left corner is used, one pixel inside the button's frame, to read the fill
    // colour while the button is hot and then pressed.
    const TRect Inner{Btn.Left + 1, Btn.Top + 1, Btn.Left + 4, Btn.Top + 4};
    EXPECT_EQ(control_test::ProbeFrame(*B, Btn).Frame, TColor{0x800000});
    EXPECT_EQ(At(*B, Inner.Left, Inner.Top), TColor{0xD2BDB6});
    Display().MouseDown();
    Pump();
    B = Render(C);
    EXPECT_EQ(At(*B, Inner.Left, Inner.Top), TColor{0xB59385});
    Display().MouseUp();
    Pump();
}

TEST_F(ComboTest, DisabledTextTakesTheEditColourOrGrayText) {
    TspSkinComboBox* C = Combo(5);
    EXPECT_EQ(C->DisabledFontColor(), clGrayText);
    auto* S = Make<TspSkinComboBox>("cb", TRect{10, 40, 130, 60});
    // The skin brings its own colour, 0x404040, in place of the system's grey text.
    EXPECT_EQ(S->DisabledFontColor(), TColor{4210752});
}

TEST_F(ComboTest, TheSkinnedLookTakesTheButtonPictureOfItsState) {
    // 40 wide: the picture's right end (from x 14) moves right by 20, and the button with it.
    auto* S = Make<TspSkinComboBox>("cb", TRect{10, 10, 50, 32});
    Fill(S->Items(), 3);
    S->SetItemIndex(0);
    Pump();
    ASSERT_EQ(S->Height(), 22);
    // The picture's button starts at x 14; stretching to a width of 40 shifts it by 20 to x 34.
    EXPECT_EQ(S->ButtonRect(), (TRect{34, 2, 38, 20}));
    auto Normal = Render(S);
    EXPECT_EQ(At(*Normal, 35, 3), Coded(15, 20 + 3)) << "the normal button is part of the picture";
    EXPECT_EQ(At(*Normal, 2, 2), Coded(40, 0)) << "the item field's picture";
    Display().MouseMove(10 + 35, 10 + 3);
    Pump();
    auto Hot = Render(S);
    // Screen picture pixel (35, 3) is pixel (1, 1) of the button. The hot, pressed and disabled
    // pictures lie 4 pixels apart in the source, the button's width, hence 41, 45 and 49.
    EXPECT_EQ(At(*Hot, 35, 3), Coded(41, 21));
    Display().MouseDown();
    Pump();
    auto Down = Render(S);
    EXPECT_EQ(At(*Down, 35, 3), Coded(45, 21));
    Display().MouseUp();
    // The press opened the list, so it is closed and the pointer moved away, leaving neither to
    // affect the disabled look.
    S->CloseUp(false);
    Display().MouseMove(300, 250);
    Pump();
    S->SetEnabled(false);
    auto Off = Render(S);
    EXPECT_EQ(At(*Off, 35, 3), Coded(49, 21));
}

TEST_F(ComboTest, TheToolLookShiftsWhileOpenAndNeedsAButtonDescription) {
    TspSkinComboBox* C = Combo(5);
    C->SetToolButtonStyle(true);
    C->SetItemIndex(0);
    // A colour used for nothing else here, so its bounding box is that of the text.
    C->DefaultFont()->SetColor(0x0000FF);
    auto Closed = Render(C);
    const TRect Before = control_test::BoundsOf(*Closed, 0x0000FF);
    C->DropDown();
    auto Open = Render(C);
    const TRect After = control_test::BoundsOf(*Open, 0x0000FF);
    // Makes sure that text was found at all, since two empty rectangles would say nothing about a
    // shift.
    ASSERT_FALSE(Before.Left == 0 && Before.Right == 0);
    EXPECT_EQ(After.Left, Before.Left + 2);
    EXPECT_EQ(After.Top, Before.Top + 2);
    C->CloseUp(false);

    // The fixture skin has neither tool-button description: the image stays blank.
    auto* S = Make<TspSkinComboBox>("cb", TRect{10, 40, 130, 60});
    S->SetItemIndex(0);
    S->SetToolButtonStyle(true);
    auto Nothing = Render(S);
    const auto Whole = control_test::ProbeFrame(*Nothing, TRect{0, 0, S->Width(), S->Height()});
    // A fill that is not mixed, with a frame of the same colour, means that the whole image is one
    // flat colour.
    EXPECT_NE(Whole.Fill, control_test::kMixed);
    EXPECT_EQ(Whole.Frame, Whole.Fill);
}

} // namespace
