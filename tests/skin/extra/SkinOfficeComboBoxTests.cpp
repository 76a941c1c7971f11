// The office combo box: where its list opens, choosing by drag, keys and wheel, the list's height,
// the events a drop-down must not fire, the list's translucency, closing on cancel-mode, and its looks.
#include "ItemListTestSupport.h"

#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinOfficeComboBox.h"

#include <gtest/gtest.h>

#include <vector>

using namespace skin_item_list_test;

namespace {

using Strings = std::vector<std::string>;

class OfficeComboTest : public ItemListTest {
protected:
    TspSkinOfficeComboBox* Combo(int Count, const std::string& Skin = "") {
        auto* C = Place<TspSkinOfficeComboBox>(TRect{10, 10, 130, 51}, Skin);
        for (int I = 0; I < Count; ++I) {
            TspSkinOfficeItem* It = C->Items()->Add();
            It->SetCaption("item " + std::to_string(I));
            It->OnClick = [this, I](TObject*) { Events.push_back("item" + std::to_string(I)); };
        }
        C->ListBox()->OnItemClick = [this](TObject*) { Events.push_back("list"); };
        C->OnChange = [this](TObject*) { Events.push_back("OnChange"); };
        C->OnClick = [this](TObject*) { Events.push_back("OnClick"); };
        C->OnCloseUp = [this](TObject*) { Events.push_back("OnCloseUp"); };
        Pump();
        return C;
    }
    // The middle of list row I, in screen coordinates.
    TPoint Row(TspSkinOfficeComboBox* C, int I) {
        const TRect R = C->ListBox()->Items()->Item(I)->ItemRect;
        return C->ListBox()->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    }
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
    M.Monitor = win::RECT{0, 0, 800, 600};
    M.Work = win::RECT{0, 0, 800, 560};
    M.Primary = true;
    Display().SetMonitors({M});
    Pump();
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
        C->ListBoxWidth = T.ListWidth;
        C->DropDown();
        ASSERT_TRUE(C->IsPopupVisible());
        EXPECT_EQ(C->ListBox()->Height(), 5 * kOfficeItemHeight + 5);
        EXPECT_EQ((TPoint{C->ListBox()->Left(), C->ListBox()->Top()}), T.Expected);
        C->CloseUp(false);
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
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
    EXPECT_EQ(C->ShownIndex(), 1); // the face keeps the chosen item while open
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 3);
    EXPECT_EQ(Events, (Strings{"OnClick", "OnChange", "OnCloseUp"}));

    Events.clear();
    MoveTo(C, 30, 20);
    Display().MouseDown();
    Pump();
    Screen(Row(C, 0));
    Screen(C->ClientToScreen(TPoint{300, 20})); // out of the list again
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 3);
    EXPECT_TRUE(C->ListBox()->Items()->Item(3)->Active);
    EXPECT_FALSE(C->ListBox()->Items()->Item(0)->Active);
    EXPECT_TRUE(Events.empty());
}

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
    C->Perform(win::WM_KEYDOWN, Down, 0);
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_EQ(Events, (Strings{"item2", "list", "OnClick", "OnChange"}));
    Events.clear();
    constexpr win::LPARAM kAltDown = 0x20000000; // the key message's Alt bit
    auto AltKey = [&](win::WORD K) { C->Perform(win::WM_KEYDOWN, K, kAltDown); };
    AltKey(Down);
    EXPECT_TRUE(C->IsPopupVisible());
    C->EditDown1(false); // the highlight moves in the open list
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
    Events.clear();
    AltKey(Up);
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_TRUE(Events.empty());
}

TEST_F(OfficeComboTest, TheWheelChoosesWhenClosedAndOnlyMovesTheHighlightWhenOpen) {
    TspSkinOfficeComboBox* C = Combo(4);
    C->SetItemIndex(1);
    C->SetFocus();
    MoveTo(C, 30, 20);
    Events.clear();
    Display().Wheel(-120);
    Pump();
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_EQ(Events.back(), "OnChange");
    C->DropDown();
    Events.clear();
    C->Perform(win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, static_cast<win::WORD>(120)), 0);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 1);
    EXPECT_EQ(C->ShownIndex(), 2);
    for (const std::string& E : Events)
        EXPECT_NE(E, "OnChange");
}

TEST_F(OfficeComboTest, ListHeightComesFromTheHeightOrTheCountAndZeroOfBothKeepsIt) {
    TspSkinOfficeComboBox* C = Combo(10);
    C->SetDropDownCount(-1);
    EXPECT_EQ(C->DropDownCount(), kOfficeComboDropDownCount);
    C->DropDown();
    EXPECT_EQ(C->ListBox()->Height(), kOfficeComboDropDownCount * kOfficeItemHeight + 5);
    EXPECT_NE(C->ListBox()->ScrollBar(), nullptr);
    C->CloseUp(false);
    C->ListBoxHeight = 77;
    C->DropDown();
    EXPECT_EQ(C->ListBox()->Height(), 77);
    C->CloseUp(false);
    C->ListBoxHeight = 0;
    C->SetDropDownCount(0);
    C->DropDown();
    EXPECT_EQ(C->ListBox()->Height(), 77);
}

TEST_F(OfficeComboTest, AlphaBlendAloneGivesAVisibleList) {
    TspSkinOfficeComboBox* C = Combo(3);
    C->SetAlphaBlend(true);
    C->DropDown();
    EXPECT_TRUE(C->ListBox()->DropDownWindow().Layered());
    EXPECT_EQ(C->ListBox()->DropDownWindow().AppliedOpacity(), kspDefaultAlphaBlendValue);
    // The face itself stays opaque.
    EXPECT_FALSE(C->TspSkinControlBase<TCustomControl>::AlphaBlend());
}

TEST_F(OfficeComboTest, TheListFadesInOnTheClockAfterDropDownReturned) {
    FSession->Clock().SetReadStep(0);
    TspSkinOfficeComboBox* C = Combo(3);
    C->SetAlphaBlend(true);
    C->AlphaBlendAnimation = true;
    C->DropDown();
    EXPECT_EQ(C->ListBox()->DropDownWindow().AppliedOpacity(), 0);
    RunClock(*FSession, 200, 5);
    EXPECT_EQ(C->ListBox()->DropDownWindow().AppliedOpacity(), kspDefaultAlphaBlendValue);
}

TEST_F(OfficeComboTest, DraggingPastAScrollingListMovesTheHighlightEvery25Ms) {
    FSession->Clock().SetReadStep(0);
    TspSkinOfficeComboBox* C = Combo(12);
    C->SetDropDownCount(4);
    MoveTo(C, 30, 20);
    Display().MouseDown();
    Pump();
    ASSERT_NE(C->ListBox()->ScrollBar(), nullptr);
    Screen(Row(C, 2));
    EXPECT_EQ(C->ListBox()->ItemIndex(), 2);
    MoveTo(C, 30, 20); // above the list, on the face
    EXPECT_EQ(C->AutoScrollMode(), 1);
    RunClock(*FSession, 2 * kOfficeComboAutoScrollMs, 5);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 0);
    const TPoint Below = C->ListBox()->ClientToScreen(TPoint{20, C->ListBox()->Height() + 10});
    Screen(Below);
    EXPECT_EQ(C->AutoScrollMode(), 2);
    RunClock(*FSession, 3 * kOfficeComboAutoScrollMs, 5);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
    Screen(Row(C, 3)); // back inside: the scrolling stops
    EXPECT_EQ(C->AutoScrollMode(), 0);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(C->ItemIndex(), 3);
}

TEST_F(OfficeComboTest, CancelModeFromAnotherControlCloses) {
    TspSkinOfficeComboBox* C = Combo(12);
    C->DropDown();
    for (TControl* Own : {static_cast<TControl*>(C), static_cast<TControl*>(C->ListBox()),
                          static_cast<TControl*>(C->ListBox()->ScrollBar())}) {
        C->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Own));
        EXPECT_TRUE(C->IsPopupVisible());
    }
    C->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Form));
    EXPECT_FALSE(C->IsPopupVisible());
}

// ---- looks ---------------------------------------------------------------------------------------------

TEST_F(OfficeComboTest, PlainFaceAndButtonStates) {
    TspSkinOfficeComboBox* C = Combo(3);
    C->SetItemIndex(0);
    const TRect B = C->ButtonRect();
    EXPECT_EQ(B, (TRect{120 - kOfficeComboButtonWidth, 2, 118, 39}));
    struct Case {
        const char* Name;
        bool Hot, Down;
        TColor Fill;
    };
    for (const Case& K : {Case{"normal", false, false, ColorToRGB(clBtnFace)},
                          Case{"hot", true, false, 0xD2BDB6}, Case{"pressed", true, true, 0xB59385}}) {
        SCOPED_TRACE(K.Name);
        if (K.Hot) MoveTo(C, B.Left + 3, B.Top + 3);
        if (K.Down) {
            Display().MouseDown();
            Pump();
        }
        const auto Img = Render(C);
        EXPECT_EQ(At(*Img, B.Left + 2, B.Top + 2), K.Fill);
        EXPECT_EQ(At(*Img, 0, 0), ColorToRGB(clBtnShadow));
        if (K.Down) {
            Display().MouseUp();
            Pump();
        }
    }
    // Focused: the item area in the selection colours.
    C->CloseUp(false);
    C->SetFocus();
    Pump();
    const auto Img = Render(C);
    EXPECT_EQ(At(*Img, C->ItemRect().Left + 1, C->ItemRect().Bottom - 3), ColorToRGB(clHighlight));
}

TEST_F(OfficeComboTest, SkinnedFaceTurnsHotUnderThePointerAndShowsTheFaceBehindTheItem) {
    TspSkinOfficeComboBox* C = Combo(2, "combobox");
    C->SetItemIndex(0);
    EXPECT_EQ(C->ItemRect(), (TRect{1, 2, 16 + 100, 15 + 21}));
    auto Img = Render(C);
    EXPECT_EQ(At(*Img, 0, 0), kListFrame);
    // No item pictures: the face under the item area shows behind the text.
    EXPECT_EQ(At(*Img, C->ItemRect().Right - 2, C->ItemRect().Bottom - 2), kListClient);
    MoveTo(C, 5, 5);
    Img = Render(C);
    EXPECT_EQ(At(*Img, 0, 0), kHotFrame);
}

TEST_F(OfficeComboTest, AFixedSkinnedButtonLightsUnderThePointerAndADisabledOneShowsTheBackground) {
    TspSkinOfficeComboBox* C = Combo(2);
    C->UseSkinSize = true;
    C->SkinDataName = "combobox";
    C->SetSkinData(FSkin);
    Pump();
    const TRect B = C->ButtonRect();
    EXPECT_EQ(B.Right, C->Width() - 1); // the button keeps to the right edge
    // One pixel inside the button's left column: the face's frame, or the active button's inside.
    auto ButtonPixel = [&] { return At(*Render(C), B.Left + 1, B.Top + 3); };
    MoveTo(C, 300, 20);
    EXPECT_EQ(ButtonPixel(), kListFrame);
    MoveTo(C, B.Left + 1, B.Top + 3);
    EXPECT_EQ(ButtonPixel(), kListClient);
    // Disabled, with no picture of its own: the background's button, not the active one.
    C->SetEnabled(false);
    EXPECT_NE(ButtonPixel(), kListClient);
}

TEST_F(OfficeComboTest, TheToolLookIsOneButtonWhoseFaceFollowsHotAndOpen) {
    TspSkinOfficeComboBox* C = Combo(2);
    C->SetToolButtonStyle(true);
    struct Case {
        const char* Name;
        bool Hot, Open;
        TColor Fill;
    };
    for (const Case& K : {Case{"normal", false, false, ColorToRGB(clBtnFace)},
                          Case{"hot", true, false, 0xD2BDB6}, Case{"open", true, true, 0xB59385}}) {
        SCOPED_TRACE(K.Name);
        MoveTo(C, K.Hot ? 30 : 300, 20);
        if (K.Open) C->DropDown();
        const auto Img = Render(C);
        EXPECT_EQ(At(*Img, 3, C->Height() - 3), K.Fill);
    }
}

TEST_F(OfficeComboTest, TheToolLookMovesItsContentTwoPixelsWhileOpen) {
    TspSkinOfficeComboBox* C = Combo(2);
    C->SetToolButtonStyle(true);
    C->SetItemIndex(0);
    // The dark pixels of the arrow and the caption, as a bounding box.
    auto Ink = [&]() {
        const auto Img = Render(C);
        TRect Box{1000, 1000, -1, -1};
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
    const TRect Closed = Ink();
    C->DropDown();
    const TRect Open = Ink();
    EXPECT_EQ(Open.Left, Closed.Left + kOfficeComboDroppedShift);
    EXPECT_EQ(Open.Top, Closed.Top + kOfficeComboDroppedShift);
}

TEST_F(OfficeComboTest, PaintSkinToDrawsTheTextAndRestoresTheCaption) {
    for (const std::string Skin : {"", "combobox"}) {
        SCOPED_TRACE(Skin);
        TspSkinOfficeComboBox* C = Combo(2, Skin);
        C->SetCaption("kept");
        TBitmap B;
        B.SetPixelFormat(pf32bit);
        B.SetSize(C->Width(), C->Height());
        C->PaintSkinTo(B.Canvas(), 0, 0, "WWWW");
        EXPECT_EQ(C->Caption(), "kept");
        int Dark = 0;
        for (int X = C->ItemRect().Left; X < C->ItemRect().Right; ++X)
            for (int Y = C->ItemRect().Top; Y < C->ItemRect().Bottom; ++Y)
                if ((At(B, X, Y) & 0xFFFFFF) == 0) ++Dark;
        EXPECT_GT(Dark, 0);
    }
}

} // namespace
