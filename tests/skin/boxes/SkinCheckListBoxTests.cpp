/*
 * Drives the check list box with simulated clicks and keys, then checks the item states, the
 * objects named as event senders and the pixels on the screen. The fixture builds a list of known
 * geometry and collects senders in one shared vector, which the tests clear or count between
 * phases. Row and zone positions are worked out by hand from that geometry, so a change of bounds,
 * border or row height shifts the expected points. The last test covers the popup variant, whose
 * states are set before it is shown.
 */
#include "skin/boxes/SkinCheckListBox.h"
#include "skin/boxes/SkinPopupCheckListBox.h"
#include "tests/skin/boxes/BoxTestSupport.h"

#include <cmath>

using namespace skin_boxes_test;

namespace {

class CheckListBoxTest : public BoxTest {
protected:
    // A built-in-look check list at (10, 10), 120 x 120: rows of 20 pixels from screen y 12, items
    // starting at screen x 12.
    TspSkinCheckListBox* Plain(int Items = 0) {
        auto* L = Make<TspSkinCheckListBox>("", TRect{10, 10, 130, 130});
        Fill(L->Items(), Items);
        // Stores only the sender, so a test can tell both how often the event fired and which
        // object it named.
        L->SetOnClickCheck([this](TObject* Sender) { Senders.push_back(Sender); });
        Pump();
        return L;
    }
    // Vertical middle of a row: row 0 gives 12 + 0 + 10 = 22, row 1 gives 42. It holds only while
    // the list is unscrolled and has no caption bar.
    static int RowY(int Row) { return 12 + Row * 20 + 10; }
    std::vector<TObject*> Senders;
};

TEST_F(CheckListBoxTest, AnUntouchedItemReadsUncheckedEnabledAndZeroAndBadIndexesRaise) {
    TspSkinCheckListBox* L = Plain(3);
    EXPECT_EQ(L->State(1), cbUnchecked);
    EXPECT_FALSE(L->Checked(1));
    EXPECT_TRUE(L->ItemEnabled(1));
    EXPECT_EQ(L->Items()->Objects(1), nullptr);
    // The 77 is just a bit pattern and is never dereferenced here; it shows that item data comes
    // back unchanged and does not disturb the check state.
    L->Items()->PutObject(1, reinterpret_cast<TObject*>(77));
    EXPECT_EQ(L->Items()->Objects(1), reinterpret_cast<TObject*>(77)) << "data lives in the wrapper";
    EXPECT_EQ(L->State(1), cbUnchecked);
    // With three items, 3 is the first index past the end and -1 the one before the start, so a
    // getter and a setter each meet a bad end of the range.
    EXPECT_THROW(L->State(3), EListError);
    EXPECT_THROW(L->SetItemEnabled(-1, false), EListError);
    L->SetState(0, cbChecked);
    EXPECT_TRUE(Senders.empty()) << "code changes fire nothing";
}

TEST_F(CheckListBoxTest, ClicksInTheCheckZoneCycleTheState) {
    struct Case {
        bool AllowGrayed;
        std::vector<TCheckBoxState> Cycle;
    };
    // Each cycle runs one click past the return to unchecked, so the wrap is covered too: with
    // grayed allowed the order is unchecked, grayed, checked, unchecked, grayed.
    const Case Cases[] = {{false, {cbChecked, cbUnchecked, cbChecked}},
                          {true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}}};
    for (const Case& C : Cases) {
        // A new list for each case makes item 1 start unchecked, which both expected cycles
        // assume.
        TspSkinCheckListBox* L = Plain(3);
        L->SetAllowGrayed(C.AllowGrayed);
        Senders.clear();
        for (TCheckBoxState Want : C.Cycle) {
            ClickAt(12 + 5, RowY(1));
            EXPECT_EQ(L->State(1), Want) << "grayed allowed " << C.AllowGrayed;
        }
        // One event per click, neither dropped nor doubled: three in the first case and four in
        // the second.
        EXPECT_EQ(Senders.size(), C.Cycle.size());
        for (TObject* S : Senders)
            EXPECT_EQ(S, L->CheckList()) << "a click reports the inner list";
        // The next pass puts its list at the same bounds, so this one has to be gone before the
        // clicks are repeated.
        delete L;
    }
}

TEST_F(CheckListBoxTest, TheCheckZoneEndsBetweenNineteenAndTwentyPixels) {
    TspSkinCheckListBox* L = Plain(3);
    // x 32 is the first pixel outside the zone and x 31 the last inside it. The outside click
    // comes first, while the item is still unchecked, so a wrong toggle would show.
    ClickAt(12 + 20, RowY(0));
    EXPECT_EQ(L->State(0), cbUnchecked) << "20 pixels in only selects";
    EXPECT_EQ(L->ItemIndex(), 0);
    ClickAt(12 + 19, RowY(0));
    EXPECT_EQ(L->State(0), cbChecked);
}

TEST_F(CheckListBoxTest, SpaceAndTheCheckButtonToggleButNotADisabledItem) {
    TspSkinCheckListBox* L = Plain(3);
    L->SetCaptionMode(true);
    Pump();
    L->SetItemIndex(1);
    // Keys go to the focused window, so the inner list needs the focus before Space is sent.
    L->ListBox()->SetFocus();
    Key(win::VK_SPACE);
    EXPECT_EQ(L->State(1), cbChecked);
    ASSERT_EQ(Senders.size(), 1u);
    EXPECT_EQ(Senders[0], L->CheckList());

    // The check caption button inverts Checked and reports the control while grayed is not allowed.
    const TRect B = L->CaptionButtonRect(2);
    // The button's rectangle is relative to the control, which sits at (10, 10); adding 10 turns
    // it into screen coordinates, and 3 more lands inside the button.
    ClickAt(10 + B.Left + 3, 10 + B.Top + 3);
    EXPECT_EQ(L->State(1), cbUnchecked);
    ASSERT_EQ(Senders.size(), 2u);
    EXPECT_EQ(Senders[1], L);
    // Item 1 is unchecked at this point, so the next step of the three-state cycle is grayed,
    // while inverting Checked would have given checked.
    L->SetAllowGrayed(true);
    ClickAt(10 + B.Left + 3, 10 + B.Top + 3);
    EXPECT_EQ(L->State(1), cbGrayed);
    EXPECT_EQ(Senders.back(), L->CheckList()) << "with grayed allowed the button toggles through the list";

    // The item stays grayed from the step before, so if the button, Space or a click in the zone
    // got through, it would show as a different state or a recorded sender.
    L->SetItemEnabled(1, false);
    Senders.clear();
    ClickAt(10 + B.Left + 3, 10 + B.Top + 3);
    L->ListBox()->SetFocus();
    Key(win::VK_SPACE);
    // CaptionMode() counts as 1 here and adds the 20 pixels of the caption bar above the rows: 42
    // + 20 = 62.
    ClickAt(12 + 5, RowY(1) + L->CaptionMode() * 20);
    EXPECT_EQ(L->State(1), cbGrayed);
    EXPECT_TRUE(Senders.empty());
}

TEST_F(CheckListBoxTest, CaptionButtonsKeepTheListBoxTimingAndAHandlerReplacesTheCheck) {
    // The waits below come within 10 ms of the limit, so the clock's read step is set to 0 before
    // anything is timed.
    FSession->Clock().SetReadStep(0);
    TspSkinCheckListBox* L = Plain(30);
    L->SetCaptionMode(true);
    L->SetItemIndex(0);
    Pump();
    const TRect Down = L->CaptionButtonRect(1);
    Press(10 + Down.Left + 3, 10 + Down.Top + 3);
    // The two runs straddle the 600 ms delay: 590 ms is too early for a step, and 610 ms in total
    // has allowed exactly one.
    Run(590);
    // Both positions are sampled into locals while the button is down and compared only after the
    // release, since the release itself moves the selection again.
    const int Waited = L->ItemIndex();
    Run(20);
    const int Stepped = L->ItemIndex();
    Release();
    EXPECT_EQ(Waited, 0) << "nothing moves for 600 ms";
    EXPECT_EQ(Stepped, 1);
    EXPECT_EQ(L->ItemIndex(), 2) << "the release steps once more";

    int Handled = 0;
    // Item 2 is selected by now, so it is the one the button would check. With a handler assigned
    // the button calls that instead, leaving the state and the click-check event alone.
    L->OnCheckButtonClick = [&](TObject*) { ++Handled; };
    const TRect Check = L->CaptionButtonRect(2);
    ClickAt(10 + Check.Left + 3, 10 + Check.Top + 3);
    EXPECT_EQ(Handled, 1);
    EXPECT_EQ(L->State(2), cbUnchecked);
    EXPECT_TRUE(Senders.empty());
}

TEST_F(CheckListBoxTest, StatesAndDataSurviveASortedRecreationAndDeletions) {
    TspSkinCheckListBox* L = Plain();
    for (const char* S : {"c", "a", "b"})
        L->Items()->Add(S);
    // The trailing names give the item at each index before sorting. Sorted, the order is a, b, c,
    // so c's state must travel from 0 to 2, a's from 1 to 0 and b's from 2 to 1.
    L->SetState(0, cbChecked);   // c
    L->SetState(1, cbGrayed);    // a
    L->SetItemEnabled(2, false); // b
    L->Items()->PutObject(0, reinterpret_cast<TObject*>(5));
    L->SetSorted(true);
    Pump();
    // An ASSERT, because the index-based checks that follow mean nothing unless the sort took
    // place.
    ASSERT_EQ(L->Items()->Get(0), "a");
    EXPECT_EQ(L->State(0), cbGrayed);
    EXPECT_FALSE(L->ItemEnabled(1));
    EXPECT_EQ(L->State(2), cbChecked);
    EXPECT_EQ(L->Items()->Objects(2), reinterpret_cast<TObject*>(5));
    // Removes a, the grayed item. If states were kept by position, index 0 would still read
    // grayed; instead b arrives unchecked and disabled.
    L->Items()->Delete(0);
    EXPECT_EQ(L->State(0), cbUnchecked) << "b moved up with its own state";
    EXPECT_FALSE(L->ItemEnabled(0));
    // Index 0 was disabled until now, so the new item at that index shows whether Clear drops the
    // old state with the items.
    L->Clear();
    L->Items()->Add("new");
    EXPECT_EQ(L->State(0), cbUnchecked);
    EXPECT_TRUE(L->ItemEnabled(0));
}

TEST_F(CheckListBoxTest, StatesSetBeforeTheWindowExistsCarryIntoIt) {
    // Built with an owner but no parent, so the inner list has no window handle while the states
    // and data are being set.
    auto* L = new TspSkinCheckListBox(FOwner.get());
    Fill(L->Items(), 3);
    L->SetState(1, cbChecked);
    L->SetItemEnabled(2, false);
    L->Items()->PutObject(0, reinterpret_cast<TObject*>(9));
    ASSERT_FALSE(L->ListBox()->HandleAllocated());
    // Gaining a parent is what leads to the window being created; what was stored without a handle
    // has to reach it.
    L->SetParent(FHost);
    Pump();
    ASSERT_TRUE(L->ListBox()->HandleAllocated());
    EXPECT_EQ(L->State(1), cbChecked);
    EXPECT_FALSE(L->ItemEnabled(2));
    EXPECT_EQ(L->Items()->Objects(0), reinterpret_cast<TObject*>(9));
    // Item 0 was given data only, so its state must still be the default after the move.
    EXPECT_EQ(L->State(0), cbUnchecked);
}

TEST_F(CheckListBoxTest, ABelowOneItemHeightFallsBackToTheDefault) {
    struct TCase {
        const char* Skin; // "lbnoitem" describes no item rectangle: the skin gives height 0
        int Default, Expected;
    };
    // The order of fallback: no usable height from the skin gives the control's default of 15, and
    // when that default is 0 as well, the library constant applies.
    const TCase Cases[] = {{"lbnoitem", 15, 15}, {"", 15, 15}, {"", 0, kListBoxDefaultItemHeight}};
    for (const TCase& C : Cases) {
        auto* L = Make<TspSkinCheckListBox>(C.Skin, TRect{10, 10, 130, 130});
        Fill(L->Items(), 30);
        L->SetDefaultItemHeight(C.Default);
        Pump();
        EXPECT_EQ(L->ItemHeight(), C.Expected) << C.Skin << " " << C.Default;
        delete L;
    }
}

TEST_F(CheckListBoxTest, TheDefaultLookDrawsTheBoxTheTickAndAWhiteZone) {
    TspSkinCheckListBox* L = Plain(3);
    L->SetState(0, cbChecked);
    L->SetState(2, cbGrayed);
    L->SetItemIndex(1);
    Pump();
    boxes_test::SaveScreenPng(Display(), TRect{10, 10, 130, 130}, "check_list_box");
    // The screen reads 0xRRGGBB; colours are 0xBBGGRR.
    auto Rgb = [&](int X, int Y) {
        // Swaps the red and blue bytes so that a screen pixel can be compared with a TColor:
        // 0xFF8000 becomes 0x0080FF.
        const unsigned P = Display().PixelAt(X, Y);
        return static_cast<TColor>(((P & 0xFF) << 16) | (P & 0xFF00) | ((P >> 16) & 0xFF));
    };
    // Inks inside a row's box (x 4..15, y h/2 - 5 .. h/2 + 6).
    auto BoxHas = [&](int Row, TColor Ink) {
        // For row 0 this scans y 17 to 27 and x 16 to 26. The frame's left edge at x 15 stays
        // outside the scan.
        for (int Y = RowY(Row) - 5; Y < RowY(Row) + 6; ++Y)
            for (int X = 12 + 4; X < 12 + 15; ++X)
                if (Rgb(X, Y) == ColorToRGB(Ink)) return true;
        return false;
    };
    EXPECT_EQ(Rgb(12 + 3, RowY(0)), ColorToRGB(clBtnShadow)) << "the box frame";
    EXPECT_TRUE(BoxHas(0, clWindowText)) << "checked: a tick";
    EXPECT_FALSE(BoxHas(1, clWindowText));
    EXPECT_FALSE(BoxHas(1, clGrayText)) << "unchecked: no tick";
    EXPECT_TRUE(BoxHas(2, clGrayText)) << "grayed: a grey tick";
    // The selected row highlights its text area only.
    EXPECT_EQ(Rgb(12 + 1, RowY(1)), ColorToRGB(clWhite));
    // x 33 lies past the 20-pixel check zone and x 13 within it, so the pair of checks shows where
    // the highlight begins.
    EXPECT_EQ(Rgb(12 + 21, RowY(1)), ColorToRGB(clHighlight));
}

TEST_F(CheckListBoxTest, TheSkinsCheckPicturesAndCheckCell) {
    using skin_controls_test::Coded;
    auto* L = Make<TspSkinCheckListBox>("clb", TRect{10, 10, 130, 130});
    Fill(L->Items(), 4);
    L->SetOnClickCheck([this](TObject* Sender) { Senders.push_back(Sender); });
    L->SetAllowGrayed(true);
    L->SetState(0, cbChecked);
    L->SetState(2, cbGrayed);
    L->SetItemEnabled(3, false);
    // Item 3 is disabled and checked at once, so its pixel can be compared with the plain checked
    // picture that item 0 shows.
    L->SetState(3, cbChecked);
    Pump();
    // Item I starts at screen (12, 12 + 20 I); its 4 x 4 picture is centred in the cell (0,0)-(4,20),
    // so picture pixel (1, 0) shows at item pixel (1, 8). The screen reads 0xRRGGBB.
    auto At = [&](int Item) {
        // Item 2, for example, is probed at screen (13, 60): 12 + 2 * 20 + 8.
        const unsigned P = Display().PixelAt(12 + 1, 12 + kBoxRowHeight * Item + 8);
        return static_cast<TColor>(((P & 0xFF) << 16) | (P & 0xFF00) | ((P >> 16) & 0xFF));
    };
    auto Half = [](TColor C) {
        TColor Out = 0;
        // Mixes each colour byte half and half with 255, which is where the 127.5 comes from: 53
        // becomes 154, 0 rounds up to 128 and 255 stays 255.
        for (int Shift : {0, 8, 16})
            Out |= static_cast<TColor>(std::lround(0.5 * ((C >> Shift) & 0xFF) + 127.5)) << Shift;
        return Out;
    };
    EXPECT_EQ(At(0), Coded(53, 0)) << "checked";
    EXPECT_EQ(At(1), Coded(57, 0)) << "unchecked";
    EXPECT_EQ(At(2), Half(Coded(53, 0))) << "grayed: the checked picture lightened";
    EXPECT_NE(At(3), Coded(53, 0)) << "disabled: blended";
    // The texts take the description's font colour, yellow.
    auto Inked = [&](int Item) {
        // Starts right of the 4-pixel check cell, so the picture cannot be taken for text. Yellow
        // is 0xFFFF00 in the screen's byte order, so no swap is needed.
        for (int Y = 12 + kBoxRowHeight * Item; Y < 12 + kBoxRowHeight * (Item + 1); ++Y)
            for (int X = 12 + 4; X < 12 + 60; ++X)
                if ((Display().PixelAt(X, Y) & 0xFFFFFFu) == 0xFFFF00u) return true;
        return false;
    };
    EXPECT_TRUE(Inked(1));
    boxes_test::SaveScreenPng(Display(), TRect{10, 10, 130, 100}, "check_list_box_skinned");

    // The skin's cell is 4 pixels wide and replaces the built-in 20-pixel zone: 5 pixels in, which
    // toggles in the default look, only selects here.
    ClickAt(12 + 5, 12 + kBoxRowHeight + 10);
    EXPECT_EQ(L->State(1), cbUnchecked) << "right of the cell only selects";
    ClickAt(12 + 2, 12 + kBoxRowHeight + 10);
    EXPECT_EQ(L->State(1), cbGrayed);
}

// On a plain list box's description, which has no check pictures, the items keep the built-in box
// and zone over the skinned item background, and the text moves past the box.
TEST_F(CheckListBoxTest, ADescriptionWithoutCheckPicturesKeepsTheBuiltInBoxAndZone) {
    using skin_controls_test::Coded;
    auto* L = Make<TspSkinCheckListBox>("lb", TRect{10, 10, 130, 130});
    Fill(L->Items(), 3);
    L->SetState(0, cbChecked);
    Pump();
    // Items are 20 pixels high from screen (12, 12). The screen reads 0xRRGGBB.
    auto Rgb = [&](int X, int Y) {
        const unsigned P = Display().PixelAt(X, Y);
        return static_cast<TColor>(((P & 0xFF) << 16) | (P & 0xFF00) | ((P >> 16) & 0xFF));
    };
    auto Inked = [&](int Item, TColor Ink) {
        for (int Y = 12 + kBoxRowHeight * Item; Y < 12 + kBoxRowHeight * (Item + 1); ++Y)
            for (int X = 12 + 4; X < 12 + 15; ++X)
                if (Rgb(X, Y) == ColorToRGB(Ink)) return true;
        return false;
    };
    EXPECT_EQ(Rgb(12 + 3, 12 + 5), ColorToRGB(clBtnShadow)) << "the box frame";
    EXPECT_TRUE(Inked(0, clWindowText)) << "checked: a tick";
    EXPECT_FALSE(Inked(1, clWindowText)) << "unchecked: no tick";
    // This pixel is left of the box, where the default look paints white; with a skinned item
    // background the zone must not be whitened.
    EXPECT_EQ(Rgb(12 + 1, 12 + kBoxRowHeight), Coded(21, 0)) << "the skinned item background stays";
    ClickAt(12 + 10, 12 + kBoxRowHeight + 10);
    EXPECT_EQ(L->State(1), cbChecked) << "a click in the first 20 pixels toggles";
    ClickAt(12 + 25, 12 + 2 * kBoxRowHeight + 10);
    EXPECT_EQ(L->State(2), cbUnchecked) << "past them it only selects";
    EXPECT_EQ(L->ItemIndex(), 2);
}

TEST_F(CheckListBoxTest, TheDropDownCheckListIsAPopupThatShowsItsStates) {
    auto* P = new TspPopupCheckListBox(FHost);
    P->SetParent(FHost);
    P->SetBounds(0, 0, 100, 64);
    Fill(P->Items(), 3);
    // The states are set before the popup is shown, so the picture checked below also proves that
    // they survive the showing.
    P->SetChecked(1, true);
    P->CheckList()->SetItemEnabled(2, false);
    EXPECT_TRUE(P->Checked(1));
    EXPECT_FALSE(P->Checked(0));
    P->Show(TPoint{200, 150});
    Pump();
    ASSERT_TRUE(P->Visible());
    // The drop-down must be a top-level popup window, not a child clipped to the host.
    EXPECT_NE(win::GetWindowLong(P->Handle(), win::GWL_STYLE) & win::WS_POPUP, 0);
    boxes_test::SaveScreenPng(Display(), TRect{200, 150, 300, 214}, "popup_check_list");
    // Masks off the top byte. Black and grey have equal red, green and blue, so no byte swap is
    // needed.
    auto Grey = [&](int X, int Y) { return Display().PixelAt(X, Y) & 0xFFFFFFu; };
    // Row 1's box (frame at x 3 of the item) holds a black tick; row 0's holds none.
    auto Ticked = [&](int Row) {
        // The popup stands at (200, 150) with a 2-pixel border, so its items start at (202, 152);
        // row 1 is scanned from y 177 to 187.
        for (int Y = 152 + Row * 20 + 5; Y < 152 + Row * 20 + 16; ++Y)
            for (int X = 202 + 4; X < 202 + 15; ++X)
                if (Grey(X, Y) == 0) return true;
        return false;
    };
    EXPECT_EQ(Grey(202 + 3, 152 + 10), 0x808080u) << "the box frame";
    EXPECT_FALSE(Ticked(0));
    EXPECT_TRUE(Ticked(1));
    P->Hide();
    EXPECT_FALSE(P->Visible());
}

} // namespace
