// The menu bar drawn on a skinned form's frame, driven from the keyboard: Alt or F10 enters it, the
// arrows move along it and slide an open menu, Enter and Down open an item, Escape backs out, Alt with
// an item's accelerator opens it, and the main menu's short cuts run their items.
#include "SkinMenuFixture.h"

#include "platform/gui/Edits.h"
#include "platform/gui/Menus.h"
#include "skin/form/SkinFrameMainMenuItem.h"
#include "skin/menus/SkinFormMenus.h"

using namespace skin_menu_test;
using namespace win;

namespace {

class SkinMainMenuKeysTest : public SkinMenuTest {
protected:
    void SetUp() override {
        SkinMenuTest::SetUp();
        Main = new TMainMenu(Form);
        File = AddItems(Main->Items(), {"&File"})[0];
        New = AddItems(File, {"&New", "&Open"})[0];
        New->SetShortCut(ShortCut('N', TShiftState{ssCtrl}));
        New->OnClick = [this](TObject*) { ++NewClicks; };
        Edit = AddItems(Main->Items(), {"&Edit"})[0];
        More = AddItems(Edit, {"&Copy", "&More"})[1];
        AddItems(More, {"&Deep"});
        View = AddItems(Main->Items(), {"&View"})[0];
        AddItems(View, {"&Zoom"});
        // The frame tells its items apart by name.
        File->SetName("file");
        Edit->SetName("edit");
        View->SetName("view");
        FSkin = MakeMenuSkin(nullptr);
        auto D = std::make_unique<TspDataSkinMainMenuItem>("MAINMENUITEM");
        D->ActivePictureIndex = 1;
        D->SkinRect = TRect{0, 0, 20, 10};
        D->TextRect = TRect{4, 0, 16, 10};
        FSkin->ObjectList.push_back(std::move(D));
        FSkin->MainMenuRect = TRect{0, 0, 800, 10}; // room for every item
        SkinForm->SetMainMenu(Main);
        SkinForm->SetSkinData(FSkin.get());
        Pump();
        Menus = TspSkinFormMenus::Of(SkinForm);
        SkinForm->OnMainMenuEnter = [this](TObject*) { ++Enters; };
        SkinForm->OnMainMenuExit = [this](TObject*) { ++Exits; };
    }
    void TearDown() override {
        SkinMenuTest::TearDown();
        FSkin.reset();
    }
    std::vector<TspSkinMainMenuItem*> Items() {
        std::vector<TspSkinMainMenuItem*> R;
        for (auto& O : SkinForm->ObjectList)
            if (auto* I = dynamic_cast<TspSkinMainMenuItem*>(O.get())) R.push_back(I);
        return R;
    }
    // The index of the one item in the given state; -1 for none, -2 for more than one.
    int Only(bool TspSkinMainMenuItem::*State) {
        int Found = -1;
        auto I = Items();
        for (int K = 0; K < static_cast<int>(I.size()); ++K)
            if (I[K]->*State) Found = Found == -1 ? K : -2;
        return Found;
    }
    // The top item whose sub-items the open menu's first level shows; -1 when no menu is open.
    int ShownMenu() {
        if (!Menu->Visible || Menu->LevelList.empty() || Level(0)->ItemList.empty()) return -1;
        TMenuItem* Parent = Level(0)->ItemList.front()->SourceItem->Parent();
        for (int K = 0; K < Main->Items()->Count(); ++K)
            if (Main->Items()->Items(K) == Parent) return K;
        return -3;
    }
    void AltWith(unsigned VK) {
        Display().KeyDown(VK_MENU);
        Display().KeyDown(VK);
        Pump();
        Display().KeyUp(VK);
        Display().KeyUp(VK_MENU);
        Pump();
    }
    TEdit* FocusedEdit() {
        auto* E = new TEdit(Form);
        E->SetParent(Form);
        Pump();
        E->SetFocus();
        Pump();
        return E;
    }

    TMainMenu* Main = nullptr;
    TMenuItem *File = nullptr, *New = nullptr, *Edit = nullptr, *More = nullptr, *View = nullptr;
    TspSkinFormMenus* Menus = nullptr;
    std::unique_ptr<TspSkinData> FSkin;
    int NewClicks = 0, Enters = 0, Exits = 0;
};

} // namespace

TEST_F(SkinMainMenuKeysTest, KeysMoveAlongTheBarAndSlideItsMenus) {
    ASSERT_EQ(Items().size(), 3u);
    struct Case {
        const char* Name;
        std::vector<unsigned> Keys;
        int Highlighted; // item with the hover look
        int Open;        // item whose menu is open (down and shown)
        std::size_t Levels;
        bool Active;
    };
    const unsigned Alt = VK_MENU;
    const Case Cases[] = {
        {"alt", {Alt}, 0, -1, 0, true},
        {"f10", {VK_F10}, 0, -1, 0, true},
        {"alt twice", {Alt, Alt}, -1, -1, 0, false},
        {"right", {Alt, VK_RIGHT}, 1, -1, 0, true},
        {"right wraps", {Alt, VK_RIGHT, VK_RIGHT, VK_RIGHT}, 0, -1, 0, true},
        {"left wraps", {Alt, VK_LEFT}, 2, -1, 0, true},
        {"escape leaves", {Alt, VK_RIGHT, VK_ESCAPE}, -1, -1, 0, false},
        {"down opens", {Alt, VK_DOWN}, -1, 0, 1, true},
        {"enter opens", {Alt, VK_RIGHT, VK_RETURN}, -1, 1, 1, true},
        {"right slides", {Alt, VK_DOWN, VK_RIGHT}, 1, 1, 1, true},
        {"left slides", {Alt, VK_DOWN, VK_LEFT}, 2, 2, 1, true},
        {"right on a submenu item opens it", {Alt, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT}, -1, 1, 2, true},
        {"left closes the submenu first",
         {Alt, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT},
         -1,
         1,
         1,
         true},
        {"then slides", {Alt, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_LEFT}, 0, 0, 1, true},
        {"escape closes the menu only", {Alt, VK_RIGHT, VK_DOWN, VK_ESCAPE}, 1, -1, 0, true},
        {"and escape again the bar", {Alt, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE}, -1, -1, 0, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        for (unsigned K : C.Keys)
            Key(K);
        EXPECT_EQ(Only(&TspSkinMainMenuItem::MouseIn), C.Highlighted);
        EXPECT_EQ(Only(&TspSkinMainMenuItem::Down), C.Open);
        EXPECT_EQ(ShownMenu(), C.Open);
        EXPECT_EQ(Menu->Visible ? Menu->LevelList.size() : 0u, C.Levels);
        EXPECT_EQ(Menus->MainMenuActive(), C.Active);
        EXPECT_EQ(static_cast<bool>(Application->OnMessage), C.Active) << "the key hook lives with the mode";
        // Back to rest for the next row.
        if (Menus->MainMenuActive()) Key(VK_F10);
        ASSERT_FALSE(Menus->MainMenuActive());
        ASSERT_FALSE(Menu->Visible);
        ASSERT_EQ(Only(&TspSkinMainMenuItem::MouseIn), -1);
        ASSERT_FALSE(Application->OnMessage);
    }
    EXPECT_EQ(Enters, Exits) << "every entry into the bar is left again";
}

TEST_F(SkinMainMenuKeysTest, AltWithAnAcceleratorOpensThatItemAndSlidesAnOpenMenu) {
    AltWith('E');
    EXPECT_EQ(ShownMenu(), 1);
    EXPECT_TRUE(Menus->MainMenuActive());
    AltWith('V');
    EXPECT_EQ(ShownMenu(), 2);
    EXPECT_EQ(Only(&TspSkinMainMenuItem::Down), 2);
    // In the bar's keyboard mode the letter alone does the same.
    Key(VK_ESCAPE);
    EXPECT_EQ(Only(&TspSkinMainMenuItem::MouseIn), 2);
    Key('F');
    EXPECT_EQ(ShownMenu(), 0);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menus->MainMenuActive());
    EXPECT_FALSE(Application->OnMessage);
}

TEST_F(SkinMainMenuKeysTest, ChoosingByKeysOrShortCutRunsTheItemAndGivesTheKeysBack) {
    TEdit* E = FocusedEdit();
    Key(VK_MENU);
    Key(VK_DOWN); // opens File on its first item
    Key(VK_RETURN);
    EXPECT_EQ(NewClicks, 1);
    EXPECT_FALSE(Menu->Visible);
    EXPECT_FALSE(Menus->MainMenuActive());
    EXPECT_EQ(Only(&TspSkinMainMenuItem::Down), -1);

    Display().KeyDown(VK_CONTROL);
    Key('N');
    Display().KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(NewClicks, 2);
    EXPECT_FALSE(Menu->Visible);
    EXPECT_FALSE(Menus->MainMenuActive());

    Key('A');
    EXPECT_EQ(E->Text(), "a");
}

// A top item without sub-items runs its command at once; the bar must not keep the keys afterwards.
TEST_F(SkinMainMenuKeysTest, ATopItemWithoutSubItemsRunsAndLeavesTheBar) {
    int Runs = 0;
    TMenuItem* Help = AddItems(Main->Items(), {"&Help"})[0];
    Help->OnClick = [&](TObject*) { ++Runs; };
    SkinForm->LoadObjects();
    TEdit* E = FocusedEdit();
    AltWith('H');
    EXPECT_EQ(Runs, 1);
    Key(VK_MENU);
    Key(VK_LEFT); // onto Help, from the first item
    Key(VK_RETURN);
    EXPECT_EQ(Runs, 2);
    EXPECT_FALSE(Menus->MainMenuActive());
    EXPECT_FALSE(Application->OnMessage);
    Key('B');
    EXPECT_EQ(E->Text(), "b");
    // An open menu slid onto it closes and leaves the item highlighted, not run.
    Key(VK_MENU);
    Key(VK_DOWN);
    Key(VK_LEFT);
    EXPECT_FALSE(Menu->Visible);
    EXPECT_EQ(Only(&TspSkinMainMenuItem::MouseIn), 3);
    EXPECT_EQ(Only(&TspSkinMainMenuItem::Down), -1);
    EXPECT_TRUE(Menus->MainMenuActive());
    EXPECT_EQ(Runs, 2);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menus->MainMenuActive());
    EXPECT_FALSE(Application->OnMessage);
}

// The mouse slides an open menu along the bar as the arrows do; onto an item without sub-items the
// old menu closes and that item is only highlighted.
TEST_F(SkinMainMenuKeysTest, AnOpenMenuSlidByTheMouseOntoAnItemWithoutSubItemsCloses) {
    int Runs = 0;
    TMenuItem* Help = AddItems(Main->Items(), {"&Help"})[0];
    Help->SetName("help");
    Help->OnClick = [&](TObject*) { ++Runs; };
    // The items are hit on a frame drawn from the skin: a frame picture with a client part and the
    // menu bar in its top band.
    FSkin->Picture = Flat(100, 60, [](int, int) { return clSilver; });
    FSkin->LTPoint = TPoint{10, 22};
    FSkin->RTPoint = TPoint{90, 22};
    FSkin->LBPoint = TPoint{10, 50};
    FSkin->RBPoint = TPoint{90, 50};
    FSkin->ClientRect = TRect{5, 22, 95, 55};
    FSkin->MainMenuRect = TRect{5, 6, 95, 16};
    SkinForm->SetSkinData(FSkin.get());
    Pump();
    Form->Invalidate();
    SendMessage(Form->Handle(), WM_NCPAINT, 1, 0); // lays the items out
    Pump();
    auto OnItem = [&](int K) {
        const TRect R = Items().at(K)->ObjectRect;
        return TPoint{Form->Left() + (R.Left + R.Right) / 2, Form->Top() + (R.Top + R.Bottom) / 2};
    };
    const TPoint FileAt = OnItem(0), EditAt = OnItem(1), HelpAt = OnItem(3);
    Display().MouseMove(FileAt.X, FileAt.Y);
    Pump();
    Display().MouseDown();
    Display().MouseUp();
    Pump();
    ASSERT_EQ(ShownMenu(), 0);
    Hover(EditAt);
    EXPECT_EQ(ShownMenu(), 1) << "the menu follows the mouse";
    Hover(HelpAt);
    EXPECT_FALSE(Menu->Visible) << "no menu of the item before stays on screen";
    EXPECT_EQ(Only(&TspSkinMainMenuItem::Down), -1);
    EXPECT_EQ(Only(&TspSkinMainMenuItem::MouseIn), 3);
    EXPECT_EQ(Runs, 0) << "sliding onto it does not run it";
    Hover(EditAt);
    EXPECT_FALSE(Menu->Visible) << "with no menu open the next item is only hovered";
    EXPECT_EQ(Only(&TspSkinMainMenuItem::MouseIn), 1);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menus->MainMenuActive());
    EXPECT_FALSE(Application->OnMessage);
}

// The menus take the wheel while they are open: it must not scroll what lies under them.
TEST_F(SkinMainMenuKeysTest, TheWheelDoesNothingWhileAMenuIsOpen) {
    struct TWheelEdit : TEdit {
        using TEdit::TEdit;
        int Wheels = 0;
        void WndProc(TMessage& M) override {
            if (M.Msg == WM_MOUSEWHEEL) ++Wheels;
            TEdit::WndProc(M);
        }
    };
    auto* E = new TWheelEdit(Form);
    E->SetParent(Form);
    Pump();
    E->SetFocus();
    Pump();
    Display().MouseMove(Form->Left() + 150, Form->Top() + 150);
    Pump();
    Key(VK_MENU);
    Key(VK_DOWN);
    ASSERT_EQ(ShownMenu(), 0);
    const int Selected = Level(0)->SelectedIndex;
    Display().Wheel(-120);
    Pump();
    Display().Wheel(120);
    Pump();
    EXPECT_EQ(E->Wheels, 0);
    EXPECT_EQ(ShownMenu(), 0);
    EXPECT_EQ(Level(0)->SelectedIndex, Selected) << "the wheel does not move through the items either";
    Key(VK_DOWN);
    EXPECT_NE(Level(0)->SelectedIndex, Selected) << "the arrows do";
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    ASSERT_FALSE(Menus->MainMenuActive());
    Display().Wheel(-120);
    Pump();
    EXPECT_EQ(E->Wheels, 1) << "closed, the wheel reaches the focused control again";
}

// F4's key code is that of the letter 's': Alt+F4 still closes the form and opens no item.
TEST_F(SkinMainMenuKeysTest, AltF4IsNeverTakenForAnItemsHotKey) {
    int Runs = 0, CloseQueries = 0;
    TMenuItem* Save = AddItems(Main->Items(), {"&save"})[0];
    Save->SetName("save");
    Save->OnClick = [&](TObject*) { ++Runs; };
    SkinForm->LoadObjects();
    Form->OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++CloseQueries;
        CanClose = false;
    };
    ASSERT_TRUE(IsAccel(VK_F4, Save->Caption())) << "the codes meet";
    AltWith(VK_F4);
    EXPECT_EQ(Runs, 0);
    EXPECT_EQ(CloseQueries, 1);
    EXPECT_EQ(Only(&TspSkinMainMenuItem::MouseIn), -1);
    EXPECT_FALSE(Menus->MainMenuActive());
    // The short cut path asked directly.
    TWMKey K{WM_SYSKEYDOWN, VK_F4, 0, 1 << 29};
    bool Handled = false;
    Menus->FormShortCut(K, Handled);
    EXPECT_FALSE(Handled);
    EXPECT_EQ(Runs, 0);
    // The letter itself, with Alt, is the item's hot key.
    AltWith('S');
    EXPECT_EQ(Runs, 1);
    EXPECT_FALSE(Application->OnMessage);
}

// Alt with the accelerator of a menu-bar item without sub-items, pressed while a context menu is open:
// the item runs, the context menu closes, and the keys go back to the form.
TEST_F(SkinMainMenuKeysTest, AnAcceleratorRunningABarItemClosesAnOpenContextMenu) {
    int Runs = 0;
    TMenuItem* Help = AddItems(Main->Items(), {"&Help"})[0];
    Help->SetName("help");
    Help->OnClick = [&](TObject*) { ++Runs; };
    SkinForm->LoadObjects();
    TEdit* E = FocusedEdit();
    auto* Context = NewPopupMenu({"One", "Two"});
    Menus->DoPopupMenu(Context, 150, 150);
    ASSERT_TRUE(Menu->Visible);
    AltWith('H');
    EXPECT_EQ(Runs, 1);
    EXPECT_FALSE(Menu->Visible);
    EXPECT_FALSE(Menus->InPopup());
    EXPECT_FALSE(Menus->MainMenuActive());
    EXPECT_FALSE(Application->OnMessage);
    Key('C');
    EXPECT_EQ(E->Text(), "c");
}
