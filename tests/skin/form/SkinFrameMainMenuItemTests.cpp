// The main menu drawn as frame items: which items are made, how they line up along the main-menu
// rectangle, what happens to an item that no longer fits, and how an open menu follows the mouse.
#include "SkinFormFixture.h"

#include "platform/gui/Menus.h"
#include "skin/form/SkinFrameMainMenuItem.h"
#include "skin/model/SkinMenuData.h"

#include <vector>

using namespace skin_form_test;

namespace {

// The menu rectangle starts at (5, 3) and grows with the form: 55 wide on the 100-wide skin picture.
const TRect kMenuRect{5, 3, 60, 20};

class MainMenuItemTest : public SkinFormTest {
protected:
    void TearDown() override {
        delete FForm;
        FSkin.reset(); // before the application that owns it
        SkinFormTest::TearDown();
    }
    // A skin with a 20 x 10 item picture (index 1) whose caption area is 12 wide.
    TspSkinForm* Apply(bool Described = true, int W = 300) {
        FSkin = Skin();
        FSkin->MainMenuRect = kMenuRect;
        FSkin->ActivePictures.push_back(
            MakeBitmap(40, 10, [](int X, int) { return X < 20 ? clWhite : clGray; }));
        if (Described) {
            auto D = std::make_unique<TspDataSkinMainMenuItem>("MAINMENUITEM");
            D->SkinRectInAPicture = true;
            D->ActivePictureIndex = 1;
            D->SkinRect = TRect{0, 0, 20, 10};
            D->ActiveSkinRect = TRect{20, 0, 40, 10};
            D->TextRect = TRect{4, 0, 16, 10};
            D->ItemLeftOffset = D->ItemRightOffset = 4;
            FSkin->ObjectList.push_back(std::move(D));
        }
        TspSkinForm* SF = MakeSkinForm(W, 200);
        SF->SetMainMenu(&FMenu);
        SF->SetSkinData(FSkin.get());
        SF->OnTrackObjectMenu = [this](TspActiveSkinObject* O, TMenuItem*, TRect, bool) {
            FOpened.push_back(O->IDName);
        };
        ShowForm();
        return SF;
    }
    TMenuItem* AddItem(const char* Name, const char* Caption, bool WithSub, bool Visible = true) {
        auto* I = new TMenuItem(&FMenu);
        I->SetName(Name);
        I->SetCaption(Caption);
        I->SetVisible(Visible);
        if (WithSub) I->Add(new TMenuItem(&FMenu));
        FMenu.Items()->Add(I);
        return I;
    }
    std::vector<TspSkinMainMenuItem*> Items(TspSkinForm* SF) {
        std::vector<TspSkinMainMenuItem*> R;
        for (auto& O : SF->ObjectList)
            if (auto* I = dynamic_cast<TspSkinMainMenuItem*>(O.get())) R.push_back(I);
        return R;
    }
    // Lays the items out as a whole-frame painting does.
    void DrawAll(TspSkinForm* SF) {
        auto B = MakeBitmap(FForm->Width(), FForm->Height(), [](int, int) { return clBlack; });
        for (TspSkinMainMenuItem* I : Items(SF))
            I->Draw(B->Canvas(), false);
    }

    TMainMenu FMenu{nullptr};
    std::unique_ptr<TspSkinData> FSkin;
    std::vector<std::string> FOpened;
};

} // namespace

TEST_F(MainMenuItemTest, OneItemPerVisibleTopItemOnlyWithTheDescriptionAndAMenu) {
    AddItem("file", "File", true);
    AddItem("hidden", "Hidden", true, false);
    AddItem("edit", "Edit", true)->SetEnabled(false);
    TspSkinForm* SF = Apply();
    auto I = Items(SF);
    ASSERT_EQ(I.size(), 2u);
    EXPECT_EQ(I[0]->IDName, "file");
    EXPECT_TRUE(I[0]->Enabled);
    EXPECT_EQ(I[1]->IDName, "edit");
    EXPECT_FALSE(I[1]->Enabled);
    EXPECT_EQ(I[1]->MenuItem, FMenu.Items()->Items(2));
    SF->SetMainMenu(nullptr);
    SF->LoadObjects();
    EXPECT_TRUE(Items(SF).empty()) << "no main menu";
    delete FForm;
    EXPECT_TRUE(Items(Apply(false)).empty()) << "no MAINMENUITEM description";
}

TEST_F(MainMenuItemTest, ItemsTakeTheirCaptionsWidthAndLineUpAlongTheMenu) {
    AddItem("a", "A", true);
    AddItem("b", "Wide caption", true);
    TspSkinForm* SF = Apply();
    DrawAll(SF);
    auto I = Items(SF);
    EXPECT_EQ(I[0]->ObjectRect.Left, kMenuRect.Left);
    EXPECT_EQ(I[0]->ObjectRect.Top, kMenuRect.Top);
    EXPECT_EQ(RectHeight(I[0]->ObjectRect), 10);
    EXPECT_EQ(I[1]->ObjectRect.Left, I[0]->ObjectRect.Right) << "the next item starts where the last ends";
    EXPECT_GT(RectWidth(I[0]->ObjectRect), 20 - 12 + 2) << "the caption replaces the text area";
    EXPECT_GT(RectWidth(I[1]->ObjectRect), RectWidth(I[0]->ObjectRect)) << "a longer caption, a wider item";
}

// On a right-to-left form an item's caption reads right to left: the item shows what the turned
// caption shows left to right.
TEST_F(MainMenuItemTest, ARightToLeftFormsItemsReadTheirCaptionsRightToLeft) {
    TMenuItem* Item = AddItem("open", "Open!", true);
    TspSkinForm* SF = Apply();
    auto Picture = [&](TBiDiMode Mode, const char* Caption) {
        FForm->SetBiDiMode(Mode);
        Item->SetCaption(Caption);
        auto B = MakeBitmap(FForm->Width(), FForm->Height(), [](int, int) { return clBlack; });
        TspSkinMainMenuItem* I = Items(SF).at(0);
        I->Draw(B->Canvas(), false);
        std::vector<TColor> Out;
        for (int Y = I->ObjectRect.Top; Y < I->ObjectRect.Bottom; ++Y)
            for (int X = I->ObjectRect.Left; X < I->ObjectRect.Right; ++X)
                Out.push_back(B->Canvas()->Pixels(X, Y));
        return Out;
    };
    const auto Turned = Picture(bdRightToLeft, "Open!");
    EXPECT_EQ(Turned, Picture(bdLeftToRight, "!Open"));
    EXPECT_NE(Turned, Picture(bdLeftToRight, "Open!"));
}

TEST_F(MainMenuItemTest, AnItemPastTheMenuIsDisabledUntilTheFormGrowsAgain) {
    AddItem("a", "First", true);
    AddItem("b", "Second item", true);
    AddItem("c", "Third", true)->SetEnabled(false);
    TspSkinForm* SF = Apply();
    DrawAll(SF);
    auto I = Items(SF);
    ASSERT_LE(I[2]->ObjectRect.Right, SF->NewMainMenuRect.Right) << "all fit on the wide form";
    FForm->SetWidth(I[1]->ObjectRect.Right - kMenuRect.Right + kW0 - 1);
    Pump();
    DrawAll(SF);
    EXPECT_TRUE(I[0]->Fits);
    EXPECT_FALSE(I[1]->Fits);
    EXPECT_FALSE(I[1]->Enabled) << "a clipped item cannot be clicked";
    I[1]->MouseDown(0, 0, mbLeft);
    EXPECT_TRUE(FOpened.empty());
    FForm->SetWidth(300);
    Pump();
    DrawAll(SF);
    EXPECT_TRUE(I[1]->Fits);
    EXPECT_TRUE(I[1]->Enabled) << "back with its previous state";
    EXPECT_FALSE(I[2]->Enabled) << "a disabled item stays disabled";
}

TEST_F(MainMenuItemTest, AnOpenMenuSlidesToTheHoveredNeighbourAndAClosedOneOnlyHovers) {
    AddItem("a", "A", true);
    AddItem("b", "B", true);
    int Clicks = 0;
    TMenuItem* Plain = AddItem("c", "C", false);
    Plain->OnClick = [&](TObject*) { ++Clicks; };
    TspSkinForm* SF = Apply();
    DrawAll(SF);
    auto I = Items(SF);

    I[1]->MouseEnter();
    EXPECT_TRUE(I[1]->MouseIn);
    EXPECT_FALSE(I[1]->Down) << "no menu was open: only a hover";
    I[0]->MouseEnter();
    EXPECT_FALSE(I[1]->MouseIn) << "the other hover is left";
    EXPECT_TRUE(FOpened.empty());

    I[0]->MouseDown(0, 0, mbLeft);
    EXPECT_TRUE(I[0]->Down);
    I[1]->MouseEnter();
    EXPECT_FALSE(I[0]->Down) << "the first menu closes";
    EXPECT_TRUE(I[1]->Down) << "and the neighbour's opens";
    EXPECT_EQ(FOpened, (std::vector<std::string>{"a", "b"}));

    I[2]->MouseDown(0, 0, mbLeft);
    EXPECT_EQ(Clicks, 1) << "an item without sub-items runs on the press";
    EXPECT_FALSE(I[2]->Down);
}

// A main menu in the frame's bottom strip: the items are drawn on the bottom band where they lie, and
// keep their frame rectangles for hit testing and for being drawn alone.
TEST_F(MainMenuItemTest, ItemsInTheBottomStripAreDrawnWhereTheyLie) {
    AddItem("a", "A", true);
    FSkin = Skin();
    FSkin->MainMenuRect = TRect{5, 55, 95, 60}; // the 5-pixel bottom strip
    FSkin->ActivePictures.push_back(MakeBitmap(40, 5, [](int X, int) { return X < 20 ? clWhite : clGray; }));
    auto D = std::make_unique<TspDataSkinMainMenuItem>("MAINMENUITEM");
    D->SkinRectInAPicture = true;
    D->ActivePictureIndex = 1;
    D->SkinRect = TRect{0, 0, 20, 5};
    D->ActiveSkinRect = TRect{20, 0, 40, 5};
    D->TextRect = TRect{4, 0, 16, 5};
    D->ItemLeftOffset = D->ItemRightOffset = 4;
    D->Morphing = false;
    FSkin->ObjectList.push_back(std::move(D));
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetMainMenu(&FMenu);
    SF->SetSkinData(FSkin.get());
    ShowForm();
    TspSkinMainMenuItem* I = Items(SF).at(0);
    ASSERT_EQ(SF->NewMainMenuRect.Top, 200 - 5);
    EXPECT_EQ(I->ObjectRect.Top, SF->NewMainMenuRect.Top) << "the frame rectangle, not the band's";
    EXPECT_EQ(I->ObjectRect.Left, SF->NewMainMenuRect.Left);
    EXPECT_EQ(WindowPixel(I->ObjectRect.Left + 1, I->ObjectRect.Top + 1), clWhite);
    EXPECT_EQ(WindowPixel(I->ObjectRect.Right - 2, I->ObjectRect.Bottom - 1), clWhite);
    I->MouseEnter(); // drawn alone, in frame coordinates
    Pump();
    EXPECT_EQ(WindowPixel(I->ObjectRect.Left + 1, I->ObjectRect.Top + 1), clGray);
    EXPECT_EQ(I->ObjectRect.Top, SF->NewMainMenuRect.Top);
}

// The main menu can come, change and go while the form runs: the frame's items follow it at once, and
// none is left pointing into a menu that has been freed.
TEST_F(MainMenuItemTest, AMenuSetAtRunTimeGetsItsItemsAndAFreedOneTakesThemAlong) {
    TspSkinForm* SF = Apply();
    ASSERT_TRUE(Items(SF).empty());
    for (bool OwnedByTheForm : {false, true}) {
        SCOPED_TRACE(OwnedByTheForm ? "menu of the form" : "menu of no owner");
        auto* M = new TMainMenu(OwnedByTheForm ? static_cast<TComponent*>(FForm) : nullptr);
        auto Add = [M](const char* Name) {
            auto* I = new TMenuItem(M);
            I->SetName(Name);
            I->SetCaption(Name);
            I->Add(new TMenuItem(M));
            M->Items()->Add(I);
        };
        Add("x");
        Add("y");
        SF->SetMainMenu(M);
        Pump();
        auto I = Items(SF);
        ASSERT_EQ(I.size(), 2u);
        EXPECT_EQ(I[1]->IDName, "y");
        EXPECT_EQ(I[1]->MenuItem, M->Items()->Items(1));
        EXPECT_GT(RectWidth(I[1]->ObjectRect), 0) << "laid out by the repaint";
        Add("z");
        SF->UpdateMainMenu(true);
        Pump();
        ASSERT_EQ(Items(SF).size(), 3u);
        EXPECT_EQ(Items(SF)[2]->IDName, "z");
        EXPECT_EQ(SF->ObjectList.size(), Items(SF).size() + 6) << "the frame's other objects stay";
        delete M;
        EXPECT_EQ(SF->MainMenu(), nullptr);
        EXPECT_TRUE(Items(SF).empty());
        win::SendMessage(FForm->Handle(), win::WM_NCPAINT, 0, 0);
        Pump();
    }
}

// An item without sub-items runs its command on the press; a command that changes the skin reloads
// the frame's objects, and the pressed item is freed only once its press has been reported.
TEST_F(MainMenuItemTest, AnItemWhoseCommandChangesTheSkinIsFreedAfterItsPressIsReported) {
    static std::vector<std::string> Trace; // outlives the item
    struct TWatchedItem : TspSkinMainMenuItem {
        using TspSkinMainMenuItem::TspSkinMainMenuItem;
        ~TWatchedItem() override { Trace.push_back("freed " + IDName); }
    };
    TMenuItem* Leaf = AddItem("leaf", "Leaf", false);
    TspSkinForm* SF = Apply();
    auto Other = Skin(false);
    Other->ObjectList.push_back(std::make_unique<TspDataSkinMainMenuItem>("MAINMENUITEM"));
    Leaf->OnClick = [&](TObject*) { SF->SetSkinData(Other.get()); };
    // The press is reported after the command has run.
    SF->OnMouseDownEvent = [&](const std::string& Name, int, int, TRect, TMouseButton) {
        Trace.push_back("reported " + Name);
    };
    auto& Slot = SF->ObjectList.back();
    auto Watched = std::make_unique<TWatchedItem>(SF, FSkin->ObjectList.back().get());
    Watched->IDName = Slot->IDName;
    Watched->MenuItem = Leaf;
    Slot = std::move(Watched);
    Trace.clear();
    SF->ObjectList.back()->MouseDown(0, 0, mbLeft);
    EXPECT_EQ(Trace, (std::vector<std::string>{"reported leaf", "freed leaf"}));
    EXPECT_EQ(SF->SkinData(), Other.get());
    ASSERT_EQ(Items(SF).size(), 1u) << "the new skin's item";
    EXPECT_EQ(Items(SF)[0]->MenuItem, Leaf);
    EXPECT_EQ(SF->RemovedObjectCount(), 0);
}
