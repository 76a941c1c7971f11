// The office combo box: where its list opens, choosing by drag, keys and wheel, the list's height,
// the events a drop-down must not fire, the list's translucency, closing on cancel-mode, and its looks.
#include "ItemListTestSupport.h"

#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinOfficeComboBox.h"
#include "tests/support/ListKeysCheck.h"

#include <gtest/gtest.h>

#include <vector>

using namespace skin_item_list_test;

namespace {

using Strings = std::vector<std::string>;

// Builds combos whose handlers write to one shared log, so a test can compare both which events
// fired and their order. Tests clear the log after their own set-up, because choosing an item
// during set-up may already have written to it.
class OfficeComboTest : public ItemListTest {
protected:
    // Places a combo 120 wide and 41 high with Count items named "item 0" onwards. An empty Skin
    // leaves it without a skin. The closing Pump lets it settle before the test sends input.
    TspSkinOfficeComboBox* Combo(int Count, const std::string& Skin = "") {
        auto* C = Place<TspSkinOfficeComboBox>(TRect{10, 10, 130, 51}, Skin);
        for (int I = 0; I < Count; ++I) {
            TspSkinOfficeItem* It = C->Items()->Add();
            It->SetCaption("item " + std::to_string(I));
            // The index is captured by value so that each handler logs its own item; capturing it
            // by reference would leave the handlers pointing at a finished loop variable.
            It->OnClick = [this, I](TObject*) { Events.push_back("item" + std::to_string(I)); };
        }
        // A separate entry for the list itself makes it visible whether a choice went through the
        // list's click path or was made by the combo directly.
        C->ListBox()->OnItemClick = [this](TObject*) { Events.push_back("list"); };
        C->OnChange = [this](TObject*) { Events.push_back("OnChange"); };
        C->OnClick = [this](TObject*) { Events.push_back("OnClick"); };
        C->OnCloseUp = [this](TObject*) { Events.push_back("OnCloseUp"); };
        Pump();
        return C;
    }
    // The middle of list row I, in screen coordinates.
    TPoint Row(TspSkinOfficeComboBox* C, int I) {
        // The item's rectangle is relative to the list box, so the list has to be open and in
        // position before the conversion to screen coordinates means anything.
        const TRect R = C->ListBox()->Items()->Item(I)->ItemRect;
        return C->ListBox()->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    }
    // Takes screen coordinates, unlike MoveTo, which is relative to a control. That suits points
    // on the list or outside both.
    void Screen(TPoint P) {
        Display().MouseMove(P.X, P.Y);
        Pump();
    }
    Strings Events;
};

TEST_F(OfficeComboTest, TheListOpensBelowOrAboveWithItsRightEdgeOnTheCombos) {
    struct Case {
        const char* Name;
        TPoint FormAt;
        int ListWidth;
        TPoint Expected;
    };
    // One monitor whose work area is (0,0)-(800,560); five rows make a list 155 high.
    win::backend::MonitorDesc M;
    // The work area ends 40 pixels above the monitor's bottom edge, so placement has to respect
    // the work area and not the full screen.
    M.Monitor = win::RECT{0, 0, 800, 600};
    M.Work = win::RECT{0, 0, 800, 560};
    M.Primary = true;
    Display().SetMonitors({M});
    Pump();
    // The combo sits at (10,10)-(130,51) on the form. With the form at x = 200 its right edge is
    // 330, so a list 200 wide starts at 130. With the form at y = 480 the combo ends at 531, and
    // 531 + 155 = 686 passes 560, so the list goes above, at 490 - 155 = 335.
    const Case Cases[] = {
        {"below", {0, 0}, 0, {10, 51}},
        {"wide, right edges lined up", {200, 0}, 200, {130, 51}},
        {"above, touching the combo", {100, 480}, 0, {110, 490 - 155}},
    };
    for (const Case& T : Cases) {
        SCOPED_TRACE(T.Name);
        Form->SetBounds(T.FormAt.X, T.FormAt.Y, 480, 360);
        Pump();
        TspSkinOfficeComboBox* C = Combo(5);
        // The width is set before opening, as the position depends on it. Zero gives a list as
        // wide as the combo, which is why its left edge is also the combo's in the first case.
        C->ListBoxWidth = T.ListWidth;
        C->DropDown();
        ASSERT_TRUE(C->IsPopupVisible());
        EXPECT_EQ(C->ListBox()->Height(), 5 * kOfficeItemHeight + 5);
        EXPECT_EQ((TPoint{C->ListBox()->Left(), C->ListBox()->Top()}), T.Expected);
        C->CloseUp(false);
        // The combo is removed before the next case places another one at the same spot on the
        // form.
        delete C;
    }
}

TEST_F(OfficeComboTest, ADragReleasedOnTheListAcceptsAndOutsideRestoresSilently) {
    TspSkinOfficeComboBox* C = Combo(5);
    C->SetItemIndex(1);
    Events.clear();
    // Press on the face, drag over row 3, release there.
    MoveTo(C, 30, 20);
    Display().MouseDown();
    Pump();
    ASSERT_TRUE(C->IsPopupVisible());
    Screen(Row(C, 3));
    // While the list is open there are two indexes: the list's follows the pointer as a highlight,
    // and the shown one stays on the chosen item until the release accepts.
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
    EXPECT_EQ(C->ShownIndex(), 1); // the face keeps the chosen item while open
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 3);
    // Accepting by mouse release logs the combo's own events and neither the item's nor the list's
    // click, and the close is reported last.
    EXPECT_EQ(Events, (Strings{"OnClick", "OnChange", "OnCloseUp"}));

    Events.clear();
    MoveTo(C, 30, 20);
    Display().MouseDown();
    Pump();
    Screen(Row(C, 0));
    // The combo is 120 wide and the list lies under it, so x = 300 is to the right of both.
    Screen(C->ClientToScreen(TPoint{300, 20})); // out of the list again
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 3);
    // Giving up the drag has to put the highlight back on the chosen item as well as keep the
    // index; otherwise the list would go on marking row 0.
    EXPECT_TRUE(C->ListBox()->Items()->Item(3)->Active);
    EXPECT_FALSE(C->ListBox()->Items()->Item(0)->Active);
    // Not even OnCloseUp is reported when a drag ends without a choice.
    EXPECT_TRUE(Events.empty());
}

// Opening has to bring the list's highlight in line with the chosen item, and doing so must not
// pass for a click or a change.
TEST_F(OfficeComboTest, DroppingDownFiresNoItemEvents) {
    TspSkinOfficeComboBox* C = Combo(3);
    C->SetItemIndex(0);
    Events.clear();
    C->DropDown();
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(C->ListBox()->ItemIndex(), 0);
    EXPECT_TRUE(C->ListBox()->Items()->Item(0)->Active);
    EXPECT_FALSE(C->ListBox()->Items()->Item(1)->Active);
}

TEST_F(OfficeComboTest, AltDownOpensAltUpClosesWithoutAcceptingAndPlainArrowsChoose) {
    TspSkinOfficeComboBox* C = Combo(4);
    C->SetItemIndex(1);
    Events.clear();
    win::WORD Down = win::VK_DOWN, Up = win::VK_UP;
    // A zero LPARAM means that Alt is not held, so the closed combo steps from item 1 to item 2.
    C->Perform(win::WM_KEYDOWN, Down, 0);
    EXPECT_EQ(C->ItemIndex(), 2);
    // A key choice goes through the item and the list before the combo reports it, unlike the
    // mouse release in the drag test, which logs no item or list click.
    EXPECT_EQ(Events, (Strings{"item2", "list", "OnClick", "OnChange"}));
    Events.clear();
    constexpr win::LPARAM kAltDown = 0x20000000; // the key message's Alt bit
    auto AltKey = [&](win::WORD K) { C->Perform(win::WM_KEYDOWN, K, kAltDown); };
    AltKey(Down);
    EXPECT_TRUE(C->IsPopupVisible());
    C->EditDown1(false); // the highlight moves in the open list
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
    // Cleared after the highlight has moved, so that the check below covers the closing key alone.
    Events.clear();
    AltKey(Up);
    EXPECT_FALSE(C->IsPopupVisible());
    // The highlight had reached 3, but closing with Alt+Up drops it and item 2 stays chosen.
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_TRUE(Events.empty());
}

// On a dialog, Enter and Escape of the open list are the list's alone; closed, the buttons'.
TEST_F(OfficeComboTest, EnterAndEscapeOfAnOpenListAreTheListsAlone) {
    testing_support::ListKeysForm F(FOwner.get());
    // The form is the combo's owner, so the test does not delete it.
    auto* C = new TspSkinOfficeComboBox(F.Form);
    C->SetBounds(10, 10, 120, 41);
    C->SetParent(F.Form);
    for (int I = 0; I < 4; ++I)
        C->Items()->Add()->SetCaption("item " + std::to_string(I));
    C->SetItemIndex(1);
    // The keys go to the focused control, and the combo needs its parent before it can take the
    // focus.
    C->SetFocus();
    Pump();
    // The shared check knows nothing of this class; the two callbacks tell it whether the list is
    // open and which item is chosen.
    testing_support::CheckListKeys(Display(), F,
                                   {[C] { return C->IsPopupVisible(); }, [C] { return C->ItemIndex(); }});
}

TEST_F(OfficeComboTest, TheWheelChoosesWhenClosedAndOnlyMovesTheHighlightWhenOpen) {
    TspSkinOfficeComboBox* C = Combo(4);
    C->SetItemIndex(1);
    C->SetFocus();
    MoveTo(C, 30, 20);
    Events.clear();
    // A delta of -120 is one notch towards the user, which moves down one item, from 1 to 2.
    Display().Wheel(-120);
    Pump();
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_EQ(Events.back(), "OnChange");
    C->DropDown();
    Events.clear();
    // The wheel delta travels in the high word of WPARAM. One notch up moves the highlight from 2
    // to 1 while the face keeps showing 2.
    C->Perform(win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, static_cast<win::WORD>(120)), 0);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 1);
    EXPECT_EQ(C->ShownIndex(), 2);
    // Moving the highlight may log other events, so the check is limited to the absence of a
    // change.
    for (const std::string& E : Events)
        EXPECT_NE(E, "OnChange");
}

TEST_F(OfficeComboTest, ListHeightComesFromTheHeightOrTheCountAndZeroOfBothKeepsIt) {
    TspSkinOfficeComboBox* C = Combo(10);
    // A negative count falls back to the default instead of being stored.
    C->SetDropDownCount(-1);
    EXPECT_EQ(C->DropDownCount(), kOfficeComboDropDownCount);
    C->DropDown();
    EXPECT_EQ(C->ListBox()->Height(), kOfficeComboDropDownCount * kOfficeItemHeight + 5);
    // The scroll bar shows that the ten items do not all fit in the default number of rows.
    EXPECT_NE(C->ListBox()->ScrollBar(), nullptr);
    C->CloseUp(false);
    // An explicit height wins over the count and is used as it is, with no rounding to whole rows.
    C->ListBoxHeight = 77;
    C->DropDown();
    EXPECT_EQ(C->ListBox()->Height(), 77);
    C->CloseUp(false);
    C->ListBoxHeight = 0;
    // With neither a height nor a count there is nothing to compute from, so the list opens at its
    // last height, the 77 set above.
    C->SetDropDownCount(0);
    C->DropDown();
    EXPECT_EQ(C->ListBox()->Height(), 77);
}

TEST_F(OfficeComboTest, AlphaBlendAloneGivesAVisibleList) {
    TspSkinOfficeComboBox* C = Combo(3);
    // The blend value is left alone on purpose: switching blending on must be enough to apply the
    // default opacity, not leave the list at zero.
    C->SetAlphaBlend(true);
    C->DropDown();
    EXPECT_TRUE(C->ListBox()->DropDownWindow().Layered());
    EXPECT_EQ(C->ListBox()->DropDownWindow().AppliedOpacity(), kspDefaultAlphaBlendValue);
    // The face itself stays opaque.
    EXPECT_FALSE(C->TspSkinControlBase<TCustomControl>::AlphaBlend());
}

TEST_F(OfficeComboTest, TheListFadesInOnTheClockAfterDropDownReturned) {
    // The clock must not move by being read, or the fade could already have begun when the opacity
    // is checked right after DropDown.
    FSession->Clock().SetReadStep(0);
    TspSkinOfficeComboBox* C = Combo(3);
    C->SetAlphaBlend(true);
    C->AlphaBlendAnimation = true;
    C->DropDown();
    // DropDown returns with the list still fully transparent; the fade is carried by the clock
    // afterwards.
    EXPECT_EQ(C->ListBox()->DropDownWindow().AppliedOpacity(), 0);
    RunClock(*FSession, 200, 5);
    EXPECT_EQ(C->ListBox()->DropDownWindow().AppliedOpacity(), kspDefaultAlphaBlendValue);
}

TEST_F(OfficeComboTest, DraggingPastAScrollingListMovesTheHighlightEvery25Ms) {
    FSession->Clock().SetReadStep(0);
    TspSkinOfficeComboBox* C = Combo(12);
    // Four rows for twelve items force a scroll bar.
    C->SetDropDownCount(4);
    MoveTo(C, 30, 20);
    Display().MouseDown();
    Pump();
    ASSERT_NE(C->ListBox()->ScrollBar(), nullptr);
    Screen(Row(C, 2));
    EXPECT_EQ(C->ListBox()->ItemIndex(), 2);
    MoveTo(C, 30, 20); // above the list, on the face
    // With the button still held, a pointer above the list gives mode 1, which moves the highlight
    // up one item per interval: two intervals take it from 2 to 0.
    EXPECT_EQ(C->AutoScrollMode(), 1);
    RunClock(*FSession, 2 * kOfficeComboAutoScrollMs, 5);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 0);
    // Ten pixels under the list's lower edge is outside it, which gives mode 2 and movement
    // downwards: three intervals take the highlight from 0 to 3.
    const TPoint Below = C->ListBox()->ClientToScreen(TPoint{20, C->ListBox()->Height() + 10});
    Screen(Below);
    EXPECT_EQ(C->AutoScrollMode(), 2);
    RunClock(*FSession, 3 * kOfficeComboAutoScrollMs, 5);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
    // Item 3 is the last of the first four rows, so the pointer comes back onto the very item that
    // is highlighted and the release accepts it.
    Screen(Row(C, 3)); // back inside: the scrolling stops
    EXPECT_EQ(C->AutoScrollMode(), 0);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(C->ItemIndex(), 3);
}

TEST_F(OfficeComboTest, CancelModeFromAnotherControlCloses) {
    // Twelve items are enough to give the list a scroll bar, which the loop needs as one of its
    // senders.
    TspSkinOfficeComboBox* C = Combo(12);
    C->DropDown();
    for (TControl* Own : {static_cast<TControl*>(C), static_cast<TControl*>(C->ListBox()),
                          static_cast<TControl*>(C->ListBox()->ScrollBar())}) {
        // The message carries the control that caused it in LPARAM. The combo, its list and the
        // list's scroll bar count as its own and must not close it, or using the scroll bar would
        // shut the list.
        C->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Own));
        EXPECT_TRUE(C->IsPopupVisible());
    }
    C->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Form));
    EXPECT_FALSE(C->IsPopupVisible());
}

// ---- looks ---------------------------------------------------------------------------------------------

// office.bmp widened by a strip for the combo's state pictures: the fixed-size button pressed
// (60,0)-(70,20) and disabled (70,0)-(80,20), and a "combobutton" face normal (60,20)-(70,30), hot
// (70,20)-(80,30) and pressed (80,20)-(90,30). "statecombo" has every state picture: its item pieces
// are the list's, its button sits right of a narrowed client.
constexpr TColor kDownButton = 0x8000C0, kOffButton = 0x808000;
// Each state's picture is a single flat colour, so one sampled pixel tells which picture was
// painted.
constexpr TColor kBtnNormal = 0x40A040, kBtnActive = 0x40C0C0, kBtnDown = 0xA04040;
// The arrow has its own colour when hot and when pressed, so it can be told from the black arrow
// of the normal state.
constexpr TColor kArrowHot = 0x0000FF, kArrowDown = 0xFF0000;
constexpr TColor kTextHot = 0x00FF00, kTextFocus = 0x00FFFF;

// Adds a widened picture and two skin descriptions to the fixture's skin, so that the combo's
// states can be told apart by colour.
class OfficeComboLooksTest : public OfficeComboTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override {
        // The function is asked for the colour of each pixel. Columns below 60 repeat the
        // fixture's picture, so rectangles that refer to it keep their coordinates. In the strip,
        // (75,5) gives kOffButton and (75,25) gives kBtnActive.
        return {{"office.bmp", 90, 30, [](int X, int Y) {
                     if (X < 60) return OfficePicture(X, Y);
                     if (Y < 20) return X < 70 ? kDownButton : X < 80 ? kOffButton : TColor(0);
                     return X < 70 ? kBtnNormal : X < 80 ? kBtnActive : kBtnDown;
                 }}};
    }
    std::vector<TExtraControl> ExtraControls() const override {
        // The inherited descriptions are kept and the new ones are appended to them.
        std::vector<TExtraControl> R = ItemListTest::ExtraControls();
        // The added picture comes after the fixture's own, so their count is its index.
        const std::string Pic = "pictureindex=" + std::to_string(kFixturePictures) + "\n";
        // The normal face is 20 by 20 with its client ending at x = 12 and the button at 12 to 19,
        // one pixel short of the right edge. The pressed and disabled buttons come from the added
        // strip, the other pieces from the original part.
        R.push_back(
            {"statecombo:combobox",
             Pic +
                 "skinrect=0,0,20,20\nactiveskinrect=40,0,60,20\nlefttoppoint=1,2\nrighttoppoint=12,2\n"
                 "leftbottompoint=1,15\nrightbottompoint=12,15\nclientrect=1,2,12,15\n"
                 "buttonrect=12,2,19,15\nactivebuttonrect=40,2,47,15\ndownbuttonrect=60,2,67,15\n"
                 "unenabledbuttonrect=70,2,77,15\nitemrect=20,0,40,10\nactiveitemrect=20,10,40,20\n"
                 "focusitemrect=20,20,40,30\nitemtextrect=2,0,18,10\nfontcolor=0\n"
                 "activefontcolor=" +
                 std::to_string(kTextHot) + "\nfocusfontcolor=" + std::to_string(kTextFocus) + "\n"});
        // There is no picture for a disabled button here, which is why the skinned disabled case
        // expects the normal button colour.
        R.push_back({"combobutton:button",
                     Pic +
                         "skinrect=60,20,70,30\nactiveskinrect=70,20,80,30\ndownskinrect=80,20,90,30\n"
                         "clientrect=2,2,8,8\nlefttoppoint=2,2\nrighttoppoint=8,2\nleftbottompoint=2,8\n"
                         "rightbottompoint=8,8\nfontcolor=0\nactivefontcolor=" +
                         std::to_string(kArrowHot) + "\ndownfontcolor=" + std::to_string(kArrowDown) + "\n"});
        return R;
    }
};

// The values index LookNames in the test below, so the two must keep the same order.
enum class Look { Plain, Skinned, FixedSkinned, Tool };
// The values index StateNames in the same way.
enum class State { Normal, Hot, Pressed, Focused, Disabled };
// Where a sample is taken: a pixel of the face's corner, of the button's edge, inside the button, of
// the item area, of the tool look's face; or whether a colour is somewhere inside the button (the
// arrow) or the item area (the text).
enum class Probe { Corner, ButtonEdge, Button, Item, Face, ButtonHas, ButtonLacks, ItemHas };

TEST_F(OfficeComboLooksTest, EachLookInEachState) {
    const TColor Face = ColorToRGB(clBtnFace), Shadow = ColorToRGB(clBtnShadow), Frame = 0x800000;
    const TColor Window = ColorToRGB(clWindow), Highlight = ColorToRGB(clHighlight);
    struct Sample {
        Probe P;
        TColor Colour;
    };
    // One case is a look, a state and the samples expected from a single rendering of it.
    struct Case {
        Look L;
        State S;
        std::vector<Sample> Samples;
    };
    using P = Probe;
    const Case Cases[] = {
        // Without a skin the button lights under the pointer and darker while pressed; the item area
        // takes the selection colours with the focus (a press gives the focus too); a disabled
        // button's arrow is grey.
        {Look::Plain,
         State::Normal,
         {{P::Corner, Shadow},
          {P::ButtonEdge, Shadow},
          {P::Button, Face},
          {P::Item, Window},
          {P::ButtonHas, clBlack}}},
        {Look::Plain, State::Hot, {{P::ButtonEdge, Frame}, {P::Button, 0xD2BDB6}, {P::Item, Window}}},
        {Look::Plain, State::Pressed, {{P::ButtonEdge, Frame}, {P::Button, 0xB59385}, {P::Item, Highlight}}},
        {Look::Plain,
         State::Focused,
         {{P::ButtonEdge, Shadow},
          {P::Button, Face},
          {P::Item, Highlight},
          {P::ItemHas, ColorToRGB(clHighlightText)}}},
        {Look::Plain,
         State::Disabled,
         {{P::ButtonEdge, Shadow},
          {P::Button, Face},
          {P::Item, Window},
          {P::ButtonLacks, clBlack},
          {P::ButtonHas, Shadow}}},
        // Skinned, following the control's size: the hot face while hot or focused, the button
        // description's pictures and arrow colours, the item pieces and font colours per state; a
        // disabled button has no arrow.
        {Look::Skinned,
         State::Normal,
         {{P::Corner, kListFrame},
          {P::Button, kBtnNormal},
          {P::ButtonHas, clBlack},
          {P::Item, kItemPiece},
          {P::ItemHas, clBlack}}},
        {Look::Skinned,
         State::Hot,
         {{P::Corner, kHotFrame},
          {P::Button, kBtnActive},
          {P::ButtonHas, kArrowHot},
          {P::Item, kActivePiece},
          {P::ItemHas, kTextHot}}},
        {Look::Skinned,
         State::Pressed,
         {{P::Corner, kHotFrame},
          {P::Button, kBtnDown},
          {P::ButtonHas, kArrowDown},
          {P::Item, kFocusPiece},
          {P::ItemHas, kTextFocus}}},
        {Look::Skinned,
         State::Focused,
         {{P::Corner, kHotFrame},
          {P::Button, kBtnNormal},
          {P::ButtonHas, clBlack},
          {P::Item, kFocusPiece},
          {P::ItemHas, kTextFocus}}},
        {Look::Skinned,
         State::Disabled,
         {{P::Corner, kListFrame},
          {P::Button, kBtnNormal},
          {P::ButtonLacks, clBlack},
          {P::Item, kItemPiece},
          {P::ItemHas, clBlack}}},
        // Skinned at the skin's height: the button is the background's until hot, pressed or disabled
        // give it a picture; a focused face is the hot one, button included; disabled text takes the
        // edit description's colour.
        {Look::FixedSkinned,
         State::Normal,
         {{P::Corner, kListFrame}, {P::Button, kListFrame}, {P::Item, kItemPiece}, {P::ItemHas, clBlack}}},
        {Look::FixedSkinned,
         State::Hot,
         {{P::Corner, kHotFrame}, {P::Button, kListClient}, {P::Item, kActivePiece}, {P::ItemHas, kTextHot}}},
        {Look::FixedSkinned,
         State::Pressed,
         {{P::Corner, kHotFrame},
          {P::Button, kDownButton},
          {P::Item, kFocusPiece},
          {P::ItemHas, kTextFocus}}},
        {Look::FixedSkinned,
         State::Focused,
         {{P::Corner, kHotFrame}, {P::Button, kHotFrame}, {P::Item, kFocusPiece}, {P::ItemHas, kTextFocus}}},
        {Look::FixedSkinned,
         State::Disabled,
         {{P::Corner, kListFrame},
          {P::Button, kOffButton},
          {P::Item, kItemPiece},
          {P::ItemHas, kEditDisabled}}},
        // The tool look is one button: hot or focused light it, open darkens it.
        {Look::Tool, State::Normal, {{P::Corner, Shadow}, {P::Face, Face}}},
        {Look::Tool, State::Hot, {{P::Corner, Frame}, {P::Face, 0xD2BDB6}}},
        {Look::Tool, State::Pressed, {{P::Corner, Frame}, {P::Face, 0xB59385}}},
        {Look::Tool, State::Focused, {{P::Corner, Frame}, {P::Face, 0xD2BDB6}}},
        {Look::Tool, State::Disabled, {{P::Corner, Shadow}, {P::Face, Face}}},
    };
    const char* const LookNames[] = {"plain", "skinned", "fixed-size skinned", "tool"};
    const char* const StateNames[] = {"normal", "hot", "pressed", "focused", "disabled"};
    for (const Case& K : Cases) {
        SCOPED_TRACE(std::string(LookNames[int(K.L)]) + ", " + StateNames[int(K.S)]);
        TspSkinOfficeComboBox* C = Combo(3);
        if (K.L == Look::Skinned || K.L == Look::FixedSkinned) {
            // Tells the two skinned looks apart: set, the combo takes the skin's height; clear,
            // the skin stretches to the control's size.
            C->UseSkinSize = K.L == Look::FixedSkinned;
            C->SkinDataName = "statecombo";
            C->SetSkinData(FSkin);
        }
        C->SetToolButtonStyle(K.L == Look::Tool);
        // An item has to be chosen, as the text probes look for its caption.
        C->SetItemIndex(0);
        Pump();
        // Read after the pump, because the skin and the look decide where the button and the item
        // area lie.
        const TRect B = C->ButtonRect(), I = C->ItemRect();
        // The plain button keeps two pixels from the edges of the 120 by 41 control.
        if (K.L == Look::Plain) EXPECT_EQ(B, (TRect{120 - kOfficeComboButtonWidth, 2, 118, 39}));
        if (K.L == Look::FixedSkinned) EXPECT_EQ(B.Right, C->Width() - 1); // kept to the right edge
        // A point near the button's top-right corner, clear of the arrow, so the sample gives the
        // button's background.
        const TPoint OnButton{B.Right - 2, B.Top + 3};
        switch (K.S) {
        case State::Normal:
            // x = 300 is outside the combo. The pointer may still be where the previous case left
            // it, over the button, and would otherwise make this combo hot.
            MoveTo(C, 300, 20);
            break;
        case State::Hot:
            MoveTo(C, OnButton.X, OnButton.Y);
            break;
        case State::Pressed:
            MoveTo(C, OnButton.X, OnButton.Y);
            Display().MouseDown();
            Pump();
            ASSERT_TRUE(C->IsPopupVisible());
            break;
        case State::Focused:
            // The pointer is moved away so that the focus alone accounts for the look.
            MoveTo(C, 300, 20);
            C->SetFocus();
            Pump();
            break;
        case State::Disabled: // under the pointer, which lights nothing
            C->SetEnabled(false);
            MoveTo(C, OnButton.X, OnButton.Y);
            break;
        }
        // Rendered once, after the state is in place; every sample of the case reads this image.
        const auto Img = Render(C);
        auto Within = [&](TRect R, TColor Colour) {
            for (int Y = R.Top; Y < R.Bottom; ++Y)
                for (int X = R.Left; X < R.Right; ++X)
                    if (At(*Img, X, Y) == Colour) return true;
            return false;
        };
        // One pixel is taken off each side so that the edge does not count. A plain disabled
        // button has a shadow-coloured edge, which would satisfy the search for the grey arrow by
        // itself.
        const TRect InsideButton{B.Left + 1, B.Top + 1, B.Right - 1, B.Bottom - 1};
        for (const Sample& S : K.Samples) {
            SCOPED_TRACE(int(S.P));
            switch (S.P) {
            case P::Corner:
                EXPECT_EQ(At(*Img, 0, 0), S.Colour);
                break;
            case P::ButtonEdge:
                EXPECT_EQ(At(*Img, B.Left, B.Top), S.Colour);
                break;
            case P::Button:
                EXPECT_EQ(At(*Img, OnButton.X, OnButton.Y), S.Colour);
                break;
            case P::Item:
                // Close to the right end and the top of the item area, where the short caption
                // does not reach and the background shows.
                EXPECT_EQ(At(*Img, I.Right - 3, I.Top + 1), S.Colour);
                break;
            case P::Face:
                EXPECT_EQ(At(*Img, 3, C->Height() - 3), S.Colour);
                break;
            case P::ButtonHas:
                EXPECT_TRUE(Within(InsideButton, S.Colour));
                break;
            case P::ButtonLacks:
                EXPECT_FALSE(Within(InsideButton, S.Colour));
                break;
            case P::ItemHas:
                EXPECT_TRUE(Within(I, S.Colour));
                break;
            }
        }
        if (K.S == State::Pressed) {
            // The mouse button is released and the list closed before the combo goes, so the next
            // case starts with no button held.
            Display().MouseUp();
            Pump();
            C->CloseUp(false);
        }
        delete C;
    }
}

// Where a skin lacks a state's picture, what is under it shows: the face behind the item area; and a
// fixed-size combo disabled under the pointer, without a disabled button picture, loses the active
// button.
TEST_F(OfficeComboTest, WithoutStatePicturesTheFaceShowsThrough) {
    TspSkinOfficeComboBox* C = Combo(2, "combobox");
    C->SetItemIndex(0);
    // The skin's client is (1,2)-(16,15) in a face of 20 by 20. The control is 120 by 41, so the
    // right edge moves by 100 and the bottom by 21, while the left and top stay.
    EXPECT_EQ(C->ItemRect(), (TRect{1, 2, 16 + 100, 15 + 21}));
    MoveTo(C, 300, 20);
    auto Img = Render(C);
    // Sampled two pixels in from the bottom-right corner, away from the text.
    EXPECT_EQ(At(*Img, C->ItemRect().Right - 2, C->ItemRect().Bottom - 2), kListClient);
    delete C;

    C = Combo(2);
    // Set before the skin is applied, so the combo takes the skin's height at once.
    C->UseSkinSize = true;
    C->SkinDataName = "combobox";
    C->SetSkinData(FSkin);
    Pump();
    const TRect B = C->ButtonRect();
    // Renders anew on each call, so the two checks see the combo before and after it is disabled.
    auto ButtonPixel = [&] { return At(*Render(C), B.Left + 1, B.Top + 3); };
    MoveTo(C, B.Left + 1, B.Top + 3);
    EXPECT_EQ(ButtonPixel(), kListClient); // the active button
    // The pointer stays where it is: disabling alone has to take the active button away, without
    // waiting for a mouse move.
    C->SetEnabled(false);
    EXPECT_NE(ButtonPixel(), kListClient);
}

TEST_F(OfficeComboTest, TheToolLookMovesItsContentTwoPixelsWhileOpen) {
    TspSkinOfficeComboBox* C = Combo(2);
    C->SetToolButtonStyle(true);
    C->SetItemIndex(0);
    // The dark pixels of the arrow and the caption, as a bounding box.
    auto Ink = [&]() {
        const auto Img = Render(C);
        // The box starts inside out, so the first dark pixel sets all four sides. Right and Bottom
        // are the last dark pixels themselves, not one past them.
        TRect Box{1000, 1000, -1, -1};
        // Two pixels are skipped on each side to keep the border out of the box.
        for (int Y = 2; Y < C->Height() - 2; ++Y)
            for (int X = 2; X < C->Width() - 2; ++X)
                if ((At(*Img, X, Y) & 0xFFFFFF) == 0) {
                    Box.Left = std::min(Box.Left, X);
                    Box.Top = std::min(Box.Top, Y);
                    Box.Right = std::max(Box.Right, X);
                    Box.Bottom = std::max(Box.Bottom, Y);
                }
        return Box;
    };
    // Measured before the list opens, as the reference for the shift.
    const TRect Closed = Ink();
    C->DropDown();
    const TRect Open = Ink();
    // Comparing the left and top edges is enough to show that the content moved right and down by
    // the same amount.
    EXPECT_EQ(Open.Left, Closed.Left + kOfficeComboDroppedShift);
    EXPECT_EQ(Open.Top, Closed.Top + kOfficeComboDroppedShift);
}

TEST_F(OfficeComboTest, PaintSkinToDrawsTheTextAndRestoresTheCaption) {
    for (const std::string Skin : {"", "combobox"}) {
        SCOPED_TRACE(Skin);
        TspSkinOfficeComboBox* C = Combo(2, Skin);
        // A caption different from the painted text shows whether painting put the old one back.
        C->SetCaption("kept");
        TBitmap B;
        B.SetPixelFormat(pf32bit);
        // The bitmap has the control's own size, so ItemRect can be used on it without conversion.
        B.SetSize(C->Width(), C->Height());
        C->PaintSkinTo(B.Canvas(), 0, 0, "WWWW");
        EXPECT_EQ(C->Caption(), "kept");
        int Dark = 0;
        // The count is limited to the item area, so the arrow on the button cannot stand in for
        // the text.
        for (int X = C->ItemRect().Left; X < C->ItemRect().Right; ++X)
            for (int Y = C->ItemRect().Top; Y < C->ItemRect().Bottom; ++Y)
                if ((At(B, X, Y) & 0xFFFFFF) == 0) ++Dark;
        EXPECT_GT(Dark, 0);
    }
}

} // namespace
