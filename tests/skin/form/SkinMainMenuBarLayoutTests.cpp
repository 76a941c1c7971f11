// The skinned main menu bar's item area, scroll arrow, a maximized child's buttons and the merged
// item order.
#include "SkinFormFixture.h"

#include "platform/gui/Menus.h"
#include "skin/menus/SkinMainMenuBarLayout.h"
#include "skin/model/SkinObjectData.h"

#include <gtest/gtest.h>

using namespace skin_form_test;

namespace {

TEST(MainMenuBarLayoutTest, TheItemAreaKeepsTheSkinsRightMargin) {
    // A 400-wide skin picture whose items end at 390: on a 300-pixel bar the items end at 290.
    const TRect Area = MainMenuBarItemsArea(true, Rect(0, 0, 400, 24), Rect(4, 2, 390, 22), 300, 24);
    EXPECT_EQ(Area, Rect(4, 2, 290, 22));
    EXPECT_EQ(MainMenuBarMarkerRect(Area), Rect(285, 2, 290, 22));
    EXPECT_EQ(MainMenuBarItemsArea(false, {}, {}, 300, 24), Rect(2, 2, 298, 22));
}

TEST(MainMenuBarLayoutTest, AMaximizedChildsButtonsFrameTheItems) {
    // Skinned sizes for the system-menu, close, maximize and minimize buttons; then the plain squares.
    TRect Area{2, 2, 298, 22};
    const TSize Skinned[4] = {{16, 16}, {14, 12}, {12, 12}, {10, 12}};
    const TspMenuBarButtonPlaces P = PlaceMainMenuBarButtons(Area, Skinned);
    EXPECT_EQ(P.SysMenu, Bounds(2, 4, 16, 16));
    EXPECT_EQ(P.Close, Bounds(284, 6, 14, 12));
    EXPECT_EQ(P.Max, Bounds(270, 6, 12, 12));
    EXPECT_EQ(P.Min, Bounds(258, 6, 10, 12));
    EXPECT_EQ(Area, Rect(20, 2, 256, 22));
    // Left to right: system menu, items, minimize, restore, close.
    EXPECT_LT(P.SysMenu.Right, Area.Left + 1);
    EXPECT_LT(Area.Right, P.Min.Left);
    EXPECT_LT(P.Min.Right, P.Max.Left);
    EXPECT_LT(P.Max.Right, P.Close.Left);

    TRect Plain{2, 2, 298, 22};
    const TSize None[4] = {};
    const TspMenuBarButtonPlaces Q = PlaceMainMenuBarButtons(Plain, None);
    EXPECT_EQ(Q.SysMenu, Bounds(2, 2, 20, 20));
    EXPECT_EQ(Q.Close, Bounds(278, 2, 20, 20));
    EXPECT_EQ(Plain, Rect(24, 2, 232, 22));
}

class MainMenuBarMergeTest : public SkinFormTest {};

TEST_F(MainMenuBarMergeTest, TheChildsGroupsReplaceTheForms) {
    TMenuItem Main(nullptr), Child(nullptr);
    auto Add = [](TMenuItem& Menu, const char* Caption, int Group, bool Visible = true) {
        auto* I = new TMenuItem(nullptr);
        I->SetCaption(Caption);
        I->SetGroupIndex(Group);
        I->SetVisible(Visible);
        Menu.Add(I);
    };
    Add(Main, "main 0", 0);
    Add(Main, "main 1", 1);
    Add(Main, "main 3", 3);
    Add(Child, "child 2", 2);
    Add(Child, "child 1", 1);
    Add(Child, "hidden 1", 1, false);
    std::vector<std::string> Captions;
    for (TMenuItem* I : MergedMainMenuItems(&Main, &Child))
        Captions.push_back(I->Caption());
    EXPECT_EQ(Captions, (std::vector<std::string>{"main 0", "child 1", "child 2", "main 3"}));
    // Equal groups from the form and the child keep the form's first.
    Add(Main, "main 2", 2);
    Captions.clear();
    Child.Items(0)->SetGroupIndex(4);
    for (TMenuItem* I : MergedMainMenuItems(&Main, &Child))
        Captions.push_back(I->Caption());
    EXPECT_EQ(Captions, (std::vector<std::string>{"main 0", "child 1", "main 2", "main 3", "child 2"}));
}

TEST(MainMenuBarLayoutTest, AButtonTheSkinDoesNotDescribeRunsItsRolesCommand) {
    using R = TspMenuBarButtonRole;
    const std::pair<R, TStdCommand> Roles[] = {
        {R::SysMenu, cmSysMenu}, {R::Close, cmClose}, {R::Max, cmMaximize}, {R::Min, cmMinimize}};
    for (const auto& [Role, Command] : Roles)
        EXPECT_EQ(MainMenuBarButtonCommand(Role, nullptr), Command);
    // A described button runs what its description says, whatever place it has.
    TspDataSkinMainMenuBarButton D("closebutton");
    D.Command = cmMaximize;
    EXPECT_EQ(MainMenuBarButtonCommand(R::Close, &D), cmMaximize);
}

} // namespace
