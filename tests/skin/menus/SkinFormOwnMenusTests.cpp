// A skinned form has its menus from the start: with no set-up by the program, its system menu opens
// from the caption and by Alt+Space, and a skinned popup of the form closes on a click elsewhere.
#include "SkinMenuFixture.h"

#include "platform/win/Input.h"
#include "skin/menus/SkinFormMenus.h"

using namespace skin_menu_test;
using namespace win;

namespace {

TEST_F(SkinMenuTest, AFormComponentShowsItsSystemMenuAndClosesPopupsWithNoSetUp) {
    // Whichever way the menu came, it is the system menu, ending in the close item.
    auto SystemMenuShown = [this] {
        return Menu->Visible && !Menu->LevelList.empty() &&
               Level(0)->ItemList.back()->SourceItem->Caption() == kCloseCaption;
    };
    const TPoint Caption{Form->Left() + 100, Form->Top() + 10};
    Display().MouseMove(Caption.X, Caption.Y);
    Display().MouseDown(backend::MouseButton::Right);
    Display().MouseUp(backend::MouseButton::Right);
    Pump();
    EXPECT_TRUE(SystemMenuShown()) << "a right click on the caption";
    Key(VK_ESCAPE);
    ASSERT_FALSE(Menu->Visible);

    AltSpace();
    EXPECT_TRUE(SystemMenuShown()) << "Alt+Space";
    Key(VK_ESCAPE);
    ASSERT_FALSE(Menu->Visible);

    TspSkinPopupMenu* Popup = NewPopupMenu({"One", "Two"});
    Popup->Popup(Form->Left() + 40, Form->Top() + 60);
    Pump();
    ASSERT_TRUE(Menu->Visible);
    Display().Click(Form->Left() + 250, Form->Top() + 170); // on the form, away from the menu
    Pump();
    EXPECT_FALSE(Menu->Visible) << "a click elsewhere closes the popup";
}

} // namespace
