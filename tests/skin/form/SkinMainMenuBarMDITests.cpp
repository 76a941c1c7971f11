// The skinned main menu bar of an MDI main form: the maximized child's buttons at its ends, what they
// do, and the active child's main menu merged into the bar's items.
#include "SkinFormMDIFixture.h"

#include "skin/menus/SkinMainMenuBar.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinViewData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace skin_form_test;

namespace {

// A skinned menu bar on an MDI main form is exercised with real children and simulated mouse
// input. SetUp fills the main menu and joins it, the bar and the main form's skin form; a test
// then changes a child's state, calls Pump() so that the bar catches up, and reads the bar back.
// While a child is maximized, the first four entries of the bar's Objects are its buttons, in the
// order system menu, close, restore, minimize, which differs from their order on screen. Button()
// relies on that, so tests check ButtonCount before using it.
class SkinMainMenuBarMDITest : public SkinFormMDITest {
protected:
    void SetUp() override {
        SkinFormMDITest::SetUp();
        FMainMenu = new TMainMenu(FMain);
        // Group 2 is left out so that the merge test can show a child's item of that group landing
        // between main1 and main3.
        for (int Group : {0, 1, 3})
            AddTop(FMainMenu, "main" + std::to_string(Group), Group);
        Bar = new TspSkinMainMenuBar(FMain);
        Bar->SetParent(FMain);
        Bar->SetSkinForm(FParent);
        FParent->MainMenuBar = Bar;
        Bar->SetMainMenu(FMainMenu);
        Pump();
    }
    void TearDown() override {
        SkinFormMDITest::TearDown();
        // The skin is freed after the base class's teardown, because the bar was given a plain
        // pointer to it.
        FSkin.reset();
    }
    // The menu owns the new item, so nothing here deletes it. The name doubles as the caption and
    // is what ItemNames() is compared with.
    static void AddTop(TMainMenu* M, const std::string& Name, int Group) {
        auto* I = new TMenuItem(M);
        I->SetName(Name);
        I->SetCaption(Name);
        I->SetGroupIndex(Group);
        M->Items()->Add(I);
    }
    // A bar description that names buttons the skin does not describe.
    void UseSkinWithoutButtons() {
        FSkin = std::make_unique<TspSkinData>(nullptr);
        auto D = std::make_unique<TspDataSkinMainMenuBar>("mainmenubar");
        D->SkinRect = TRect{0, 0, 100, 22};
        // The items keep 2 pixels free at each side of the 100-pixel picture. The first test
        // relies on this when it expects the close button at Width() - 2 with and without a skin.
        D->ItemsRect = TRect{2, 2, 98, 20};
        // None of these four names has an entry in CtrlList, so looking them up finds no
        // description and the buttons must work from their roles.
        D->CloseButton = "barclose";
        D->MaxButton = "barmax";
        D->MinButton = "barmin";
        D->SysMenuButton = "barsys";
        FSkin->CtrlList.push_back(std::move(D));
        // The skin is put together by hand rather than loaded, so the flag has to be cleared here.
        FSkin->Empty = false;
        Bar->SetSkinData(FSkin.get());
        Pump();
    }
    // An index past the end throws, and an object that is not a button gives null. Without a
    // maximized child these places do not hold the buttons.
    TspSkinMainMenuBarButton* Button(int I) {
        return dynamic_cast<TspSkinMainMenuBarButton*>(Bar->Objects.at(static_cast<size_t>(I)).get());
    }
    // Object rectangles are in the bar's client coordinates, while the simulated mouse takes
    // screen coordinates.
    TPoint Centre(const TRect& R) {
        return Bar->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    }
    std::vector<std::string> ItemNames() {
        std::vector<std::string> R;
        for (TspSkinMainMenuBarItem* I : Bar->Items())
            R.push_back(I->IDName);
        return R;
    }

    TMainMenu* FMainMenu = nullptr;
    TspSkinMainMenuBar* Bar = nullptr;
    std::unique_ptr<TspSkinData> FSkin;
};

TEST_F(SkinMainMenuBarMDITest, AMaximizedChildsButtonsFrameTheItemsAndActByTheirRoles) {
    for (bool Skinned : {false, true}) {
        SCOPED_TRACE(Skinned ? "skin without button descriptions" : "no skin");
        if (Skinned) UseSkinWithoutButtons();
        TForm* Doc = Child(Skinned ? "Doc2" : "Doc1");
        // A child that is shown but not maximized adds no buttons. In the second pass this also
        // proves that the first child left none behind.
        EXPECT_EQ(Bar->ButtonCount, 0);
        GetSkinFormComponent(Doc)->SetWindowState(wsMaximized);
        Pump();
        ASSERT_EQ(Bar->ButtonCount, 4);
        const TStdCommand Roles[] = {cmSysMenu, cmClose, cmMaximize, cmMinimize};
        for (int I = 0; I < 4; ++I)
            EXPECT_EQ(Button(I)->Command, Roles[I]) << "button " << I;
        // Left to right: system menu, the items, minimize, restore, close.
        const auto Items = Bar->Items();
        ASSERT_FALSE(Items.empty());
        // The rectangles are copied because the buttons disappear on restore, after which Button()
        // could no longer supply them.
        const TRect Sys = Button(0)->ObjectRect, Close = Button(1)->ObjectRect;
        const TRect Max = Button(2)->ObjectRect, Min = Button(3)->ObjectRect;
        EXPECT_LE(Sys.Right, Items.front()->ObjectRect.Left);
        EXPECT_LE(Items.back()->ObjectRect.Right, Min.Left);
        EXPECT_LT(Min.Right, Max.Left);
        EXPECT_LT(Max.Right, Close.Left);
        EXPECT_EQ(Close.Right, Bar->Width() - 2) << "close ends the item area (both looks keep 2 pixels)";
        // The restore button restores, and the buttons go with the last maximized child.
        Display().Click(Centre(Max).X, Centre(Max).Y);
        Pump();
        EXPECT_EQ(GetSkinFormComponent(Doc)->WindowState, wsNormal);
        EXPECT_EQ(Bar->ButtonCount, 0);
        EXPECT_FALSE(Bar->ChildMaximized());
        Doc->Close();
        Pump();
    }
}

TEST_F(SkinMainMenuBarMDITest, TheChildsBorderIconsDisableItsMinimizeAndSystemMenuButtons) {
    TForm* Doc = Child("Doc1");
    TspSkinForm* S = GetSkinFormComponent(Doc);
    // Close is expected to stay enabled although the system menu icon is gone too; that icon
    // governs the system menu button alone.
    S->SetBorderIcons(TspBorderIcons{TspBorderIcon::biMaximize});
    S->SetWindowState(wsMaximized);
    Pump();
    ASSERT_EQ(Bar->ButtonCount, 4);
    const bool Enabled[] = {false, true, true, false}; // system menu, close, restore, minimize
    for (int I = 0; I < 4; ++I)
        EXPECT_EQ(Button(I)->Enabled, Enabled[I]) << I;
    // A disabled button takes no press.
    const TPoint Min = Centre(Button(3)->ObjectRect);
    Display().Click(Min.X, Min.Y);
    Pump();
    // A minimize that got through would have changed this state.
    EXPECT_EQ(S->WindowState, wsMaximized);
}

TEST_F(SkinMainMenuBarMDITest, ARestoreButtonReleasedAfterDraggingOffRestoresNothing) {
    TForm* Doc = Child("Doc1");
    GetSkinFormComponent(Doc)->SetWindowState(wsMaximized);
    Pump();
    ASSERT_EQ(Bar->ButtonCount, 4);
    const TPoint On = Centre(Button(2)->ObjectRect);
    Display().MouseMove(On.X, On.Y);
    Pump();
    Display().MouseDown();
    Pump();
    EXPECT_TRUE(Button(2)->Down);
    Display().MouseMove(On.X - 200, On.Y);
    Pump();
    // Time passes for the bar only through this clock. Going beyond its mouse interval lets the
    // bar's timed work run with the pointer away from the button, before the release.
    FSession->Clock().Advance(kMenuBarMouseInterval + 10);
    Pump();
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(Button(2)->Down) << "raised";
    EXPECT_EQ(GetSkinFormComponent(Doc)->WindowState, wsMaximized);
}

TEST_F(SkinMainMenuBarMDITest, TheActiveChildsMenuMergesByGroupAndSwitchesTheArrowOff) {
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"main0", "main1", "main3"}));
    EXPECT_TRUE(Bar->ScrollMenu);
    TForm* F = FApp->CreateForm<TForm>();
    F->SetName("Doc1");
    F->SetFormStyle(fsMDIChild);
    auto* ChildMenu = new TMainMenu(F);
    AddTop(ChildMenu, "child1", 1);
    AddTop(ChildMenu, "child2", 2);
    // The skin form is attached before the child is shown, and the child owns it.
    new TspSkinForm(F);
    F->Show();
    Pump();
    Activate(F);
    // The child's group 1 replaces main1, child2 fills the gap at group 2, and main0 and main3
    // stay because the child has no items in their groups.
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"main0", "child1", "child2", "main3"}));
    EXPECT_TRUE(Bar->HasChildMenu());
    EXPECT_FALSE(Bar->ScrollMenu);
}

TEST_F(SkinMainMenuBarMDITest, TheSystemMenuButtonOpensTheChildsMenuAndIsReleasedWhenItCloses) {
    TForm* Doc = Child("Doc1");
    GetSkinFormComponent(Doc)->SetWindowState(wsMaximized);
    Pump();
    ASSERT_EQ(Button(0)->Command, cmSysMenu);
    const TPoint At = Centre(Button(0)->ObjectRect);
    Display().Click(At.X, At.Y);
    Pump();
    // The menu is looked up on the main form's skin form, although the items it shows are the
    // child's.
    TspSkinMenu* M = ExistingSkinMenu(FParent);
    ASSERT_TRUE(M && M->Visible);
    ASSERT_FALSE(M->LevelList.empty());
    std::vector<std::string> Names;
    for (auto& I : M->LastLevel()->ItemList)
        Names.push_back(I->SourceItem->Name());
    EXPECT_NE(std::find(Names.begin(), Names.end(), "DSF_RESTORE"), Names.end()) << "the child's own menu";
    EXPECT_TRUE(Button(0)->Down) << "held while its menu is open";
    // Closing the menu from code, with no further mouse input, must be enough to raise the button.
    M->Hide();
    Pump();
    EXPECT_FALSE(Button(0)->Down);
    EXPECT_EQ(GetSkinFormComponent(Doc)->WindowState, wsMaximized) << "opening the menu did nothing else";
}

} // namespace
