// The form component's own popups: frame objects that open a linked menu get it back when it closes,
// the ways the component shows a menu and the skin each way takes, the menu settings the component
// hands on, and a skin lost while a menu is open.
#include "SkinMenuFixture.h"

#include "platform/gui/Menus.h"
#include "skin/form/SkinFrameAnimateObject.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/model/SkinObjectData.h"

using namespace skin_menu_test;
using namespace win;

namespace {

constexpr int kFrames = 4;

class SkinFormMenusTest : public SkinMenuTest {
protected:
    void SetUp() override {
        SkinMenuTest::SetUp();
        ApplySkin();
        Menus = TspSkinFormMenus::Of(SkinForm);
    }
    // A new skin with a button and a button-style animation, both given the linked menu.
    void ApplySkin() {
        FSkin = MakeMenuSkin(nullptr);
        auto B = std::make_unique<TspDataSkinButton>("menubutton");
        B->SkinRect = TRect{40, 2, 52, 14};
        FSkin->ObjectList.push_back(std::move(B));
        auto A = std::make_unique<TspDataSkinAnimate>("anim");
        A->SkinRect = TRect{60, 2, 72, 14};
        A->CountFrames = kFrames;
        A->ButtonStyle = true;
        A->Command = cmDefault;
        FSkin->ObjectList.push_back(std::move(A));
        SkinForm->SetSkinData(FSkin.get());
        Pump();
        if (!Linked) Linked = NewPopupMenu({"One", "Two"});
        SkinForm->LinkMenu("menubutton", Linked, false);
        SkinForm->LinkMenu("anim", Linked, false);
    }
    void TearDown() override {
        SkinMenuTest::TearDown();
        FSkin.reset();
    }
    template <class T> T* Object(const char* Name) {
        const int I = SkinForm->GetIndex(Name);
        return I < 0 ? nullptr : dynamic_cast<T*>(SkinForm->ObjectList[static_cast<std::size_t>(I)].get());
    }
    // A press (and release) on an object, as the frame hands it on.
    static void Press(TspActiveSkinObject* O) {
        O->MouseEnter();
        O->MouseDown(1, 1, mbLeft);
        O->MouseUp(1, 1, mbLeft);
    }
    // Never twice at one place, which would make a double click.
    void ClickOnClient() {
        FClicks = (FClicks + 1) % 10;
        Display().Click(Form->Left() + 100 + 10 * FClicks, Form->Top() + 150);
        Pump();
    }

    std::unique_ptr<TspSkinData> FSkin;
    TspSkinFormMenus* Menus = nullptr;
    TspSkinPopupMenu* Linked = nullptr;
    int FClicks = 0;
};

} // namespace

TEST_F(SkinFormMenusTest, AnObjectWhoseMenuClosesIsReleasedAndOpensItAgain) {
    auto* B = Object<TspSkinButtonObject>("menubutton");
    auto* A = Object<TspSkinAnimateObject>("anim");
    ASSERT_NE(B, nullptr);
    ASSERT_NE(A, nullptr);
    // The linked menu is a skinned popup menu: it shows itself, with its own OnPopup and skin.
    auto OwnSkin = MakeMenuSkin(nullptr);
    Linked->SetSkinData(OwnSkin.get());
    int Popups = 0;
    Linked->OnPopup = [&](TObject*) { ++Popups; };
    Press(B);
    EXPECT_EQ(Popups, 1);
    EXPECT_EQ(Menu->SkinData, OwnSkin.get());
    Key(VK_ESCAPE);
    B->MouseLeave();
    Linked->OnPopup = nullptr;
    Linked->SetSkinData(nullptr);
    const struct {
        const char* Name;
        std::function<void()> Close;
    } Closes[] = {
        {"escape", [&] { Key(VK_ESCAPE); }},
        {"a click elsewhere", [&] { ClickOnClient(); }},
    };
    for (const auto& C : Closes) {
        SCOPED_TRACE(C.Name);
        for (int Round = 0; Round < 2; ++Round) {
            Press(B);
            ASSERT_TRUE(Menu->Visible) << "round " << Round;
            EXPECT_TRUE(B->Down);
            C.Close();
            EXPECT_FALSE(Menu->Visible);
            EXPECT_FALSE(B->Down) << "round " << Round;
            EXPECT_FALSE(Application->OnMessage);
            B->MouseLeave();
        }
        for (int Round = 0; Round < 2; ++Round) {
            Press(A);
            ASSERT_TRUE(Menu->Visible) << "round " << Round;
            EXPECT_TRUE(A->MenuTracking);
            C.Close();
            EXPECT_FALSE(Menu->Visible);
            EXPECT_FALSE(A->MenuTracking) << "round " << Round;
            // Played back from its last picture to its first.
            EXPECT_TRUE(A->MouseIn);
            EXPECT_FALSE(A->Forward);
            EXPECT_EQ(A->Frame, kFrames);
            EXPECT_TRUE(SkinForm->AnimateTimer()->Enabled());
            Wait(kFrames * 2 * kAnimateTick);
            EXPECT_EQ(A->Frame, 1);
            EXPECT_FALSE(A->MouseIn);
            // Hover plays it forwards again.
            A->MouseLeave();
            A->MouseEnter();
            EXPECT_TRUE(A->Forward);
            A->MouseLeave();
            Wait(kFrames * 2 * kAnimateTick);
        }
    }
    EXPECT_FALSE(Menus->InPopup());
}

TEST_F(SkinFormMenusTest, TheComponentShowsMenusInTheMenusSkinOrForPopupMenusInItsOwn) {
    auto MenusSkin = MakeMenuSkin(nullptr);
    SkinForm->SetMenusSkinData(MenusSkin.get());
    TObject* PopupSender = nullptr;
    Linked->OnPopup = [&](TObject* S) { PopupSender = S; };
    int Opens = 0, Closes = 0;
    SkinForm->OnSkinMenuOpen = [&](TObject*) { ++Opens; };
    SkinForm->OnSkinMenuClose = [&](TObject*) { ++Closes; };
    auto Open = [&] {
        return Menu->Visible && Menus->InPopup() && static_cast<bool>(Application->OnMessage);
    };

    Menus->DoPopupMenu(Linked, 50, 60);
    EXPECT_TRUE(Open());
    EXPECT_EQ(PopupSender, SkinForm);
    EXPECT_EQ(Menu->SkinData, FSkin.get()) << "a popup menu keeps to the form's skin";
    EXPECT_EQ(Level(0)->Left(), 50);
    EXPECT_EQ(Level(0)->Top(), 60);

    // Each new menu ends the one open before and is announced again, its key hook in place.
    Menus->PopupSkinMenu(Linked, TPoint{70, 80});
    EXPECT_TRUE(Open());
    EXPECT_EQ(Menu->SkinData, MenusSkin.get());
    EXPECT_EQ(Level(0)->Left(), 70);
    EXPECT_EQ(Opens, 2);
    EXPECT_EQ(Closes, 1);

    const TRect R{200, 300, 260, 320};
    Menus->PopupSkinMenu1(Linked, R, true);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Level(0)->Top(), R.Top - Level(0)->Height()) << "above the rectangle";
    EXPECT_EQ(Level(0)->Left(), R.Left);
    Menus->DoPopupMenu(Linked, 50, 60);
    EXPECT_EQ(Menu->SkinData, FSkin.get());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menu->Visible);
    EXPECT_FALSE(Menus->InPopup());
    EXPECT_FALSE(Application->OnMessage);
    EXPECT_EQ(Opens, Closes);

    SkinForm->SetMenusSkinData(nullptr);
    Menus->PopupSkinMenu(Linked, TPoint{70, 80});
    EXPECT_EQ(Menu->SkinData, FSkin.get()) << "without a menus skin the form's";
    Key(VK_ESCAPE);

    // A menu with nothing to show leaves nothing behind.
    auto* Empty = NewPopupMenu({});
    const std::pair<const char*, std::function<void()>> Shows[] = {
        {"the component",
         [&] {
             Menus->PopupSkinMenu(Empty, TPoint{70, 80});
         }},
        {"the popup menu itself", [&] { Empty->Popup(70, 80); }},
    };
    for (const auto& [What, Show] : Shows) {
        SCOPED_TRACE(What);
        Show();
        EXPECT_FALSE(Menu->Visible);
        EXPECT_FALSE(Menus->InPopup());
        EXPECT_FALSE(Application->OnMessage);
        EXPECT_EQ(Opens, Closes);
    }
}

TEST_F(SkinFormMenusTest, MenuSettingsSetAfterTheFirstPopupReachTheChain) {
    Menus->PopupSkinMenu(Linked, TPoint{70, 80});
    Key(VK_ESCAPE);
    TFont Font;
    Font.SetName("Courier New");
    Font.SetHeight(17);
    SkinForm->SetMaxMenuItemsInWindow(1);
    SkinForm->SetMaxMenuItemsInWindow(-1);
    EXPECT_EQ(SkinForm->MaxMenuItemsInWindow(), 1) << "a negative count is ignored";
    SkinForm->SetDefMenuItemHeight(30);
    SkinForm->SetDefMenuItemFont(&Font);
    SkinForm->SetUseSkinFontInMenu(false);
    SkinForm->SetMenusAlphaBlend(true);
    SkinForm->SetMenusAlphaBlendValue(120);
    EXPECT_EQ(Menu->MaxMenuItemsInWindow, 1);
    EXPECT_EQ(Menu->DefaultMenuItemHeight, 30);
    EXPECT_EQ(Menu->DefaultMenuItemFont()->Name(), "Courier New");
    EXPECT_EQ(Menu->DefaultMenuItemFont()->Height(), 17);
    EXPECT_FALSE(Menu->UseSkinFont);
    EXPECT_TRUE(Menu->AlphaBlend);
    EXPECT_EQ(Menu->AlphaBlendValue, 120);
    SkinForm->SetMenusAlphaBlendAnimation(true);
    EXPECT_TRUE(Menu->AlphaBlendAnimation);
    SkinForm->SetMenusAlphaBlendAnimation(false);

    // The next menu shows them: one item at a time between scroll markers, items of the new height
    // in the default look, at the new opacity.
    Open(Linked->Items(), TRect{70, 80, 70, 80});
    ASSERT_TRUE(Menu->Visible);
    EXPECT_TRUE(Level(0)->LimitedByCount);
    EXPECT_EQ(Level(0)->VisibleCount, 1);
    EXPECT_EQ(RectHeight(Level(0)->ItemList.at(0)->ItemRect), 30);
    BYTE Alpha = 0;
    DWORD Flags = 0;
    GetLayeredWindowAttributes(Level(0)->Handle(), nullptr, &Alpha, &Flags);
    EXPECT_EQ(Alpha, 120);
    Key(VK_ESCAPE);
    SkinForm->SetMaxMenuItemsInWindow(0);
    EXPECT_EQ(Menu->MaxMenuItemsInWindow, 0) << "no limit";
}

// Losing the skin (set to none, freed, or the form no longer skinned) closes the menus drawn from it
// first; a freed skin is forgotten by the chain showing it, whoever's skin it was.
TEST_F(SkinFormMenusTest, LosingTheSkinClosesItsMenusFirst) {
    int Keys = 0;
    FApp->OnMessage = [&](MSG& M, bool&) {
        if (M.message == WM_KEYDOWN) ++Keys;
    };
    auto Repaint = [&] {
        Form->Invalidate();
        SendMessage(Form->Handle(), WM_NCPAINT, 1, 0);
        Pump();
        Wait(200);
    };
    const struct {
        const char* Name;
        std::function<void()> Lose;
    } Cases[] = {
        {"set to none", [&] { SkinForm->SetSkinData(nullptr); }},
        {"freed", [&] { FSkin.reset(); }},
        {"not skinnable", [&] { SkinForm->SetSkinnableForm(false); }},
        {"reloaded",
         [&] {
             FSkin->SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
             EXPECT_FALSE(Menu->Visible) << "closed before the skin lets go of its pictures";
             FSkin->SendSkinDataMessage(WM_CHANGESKINDATA);
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        SkinForm->SetSkinnableForm(true);
        ApplySkin();
        auto* B = Object<TspSkinButtonObject>("menubutton");
        ASSERT_NE(B, nullptr);
        Press(B);
        Key(VK_DOWN);
        ASSERT_TRUE(Menu->Visible);
        ASSERT_EQ(Menu->SkinData, FSkin.get());
        C.Lose();
        EXPECT_FALSE(Menu->Visible);
        EXPECT_TRUE(Menu->LevelList.empty());
        EXPECT_FALSE(Menus->InPopup());
        Repaint();
        Keys = 0;
        Key('A');
        EXPECT_EQ(Keys, 1) << "the application's own handler is back";
    }
    SkinForm->SetSkinnableForm(true);

    // A popup menu in a skin of its own, freed while its menu is open.
    ApplySkin();
    auto Own = MakeMenuSkin(nullptr);
    auto* P = NewPopupMenu({"Three", "Four"});
    P->SetSkinData(Own.get());
    P->Popup(100, 100);
    ASSERT_TRUE(Menu->Visible);
    ASSERT_EQ(Menu->SkinData, Own.get());
    Own.reset();
    EXPECT_FALSE(Menu->Visible);
    EXPECT_EQ(Menu->SkinData, nullptr);
    EXPECT_EQ(P->SkinData(), nullptr);
    EXPECT_FALSE(Menus->InPopup());
    Repaint();
    Keys = 0;
    Key('A');
    EXPECT_EQ(Keys, 1);
    EXPECT_EQ(SkinForm->SkinData(), FSkin.get()) << "the form keeps its own skin";
}

TEST_F(SkinFormMenusTest, AFormChangingItsActivityClosesItsMenu) {
    for (WPARAM Active : {WPARAM(0), WPARAM(1)}) {
        SCOPED_TRACE(Active);
        Menus->DoPopupMenu(Linked, 50, 60);
        ASSERT_TRUE(Menu->Visible);
        SendMessage(Form->Handle(), WM_NCACTIVATE, Active, 0);
        EXPECT_FALSE(Menu->Visible);
        EXPECT_FALSE(Menus->InPopup());
        EXPECT_FALSE(Application->OnMessage);
    }
}

// Two forms' menus holding the keys at once, let go in either order, leave the application's own
// handler in place and no hook of a closed menu behind (which would swallow every later key).
TEST_F(SkinFormMenusTest, KeyHooksOfTwoFormsLetGoInAnyOrderLeaveTheApplicationsHandler) {
    auto* Other = FApp->CreateForm<TForm>();
    Other->SetBounds(450, 100, 200, 150);
    auto* OtherSkin = new TspSkinForm(Other);
    Other->Show();
    Pump();
    TspSkinFormMenus* OtherMenus = TspSkinFormMenus::Of(OtherSkin);
    int Seen = 0;
    Application->OnMessage = [&](MSG&, bool&) { ++Seen; };
    for (bool FirstLetsGoFirst : {true, false}) {
        SCOPED_TRACE(FirstLetsGoFirst);
        Menus->SkinMenuOpen();
        OtherMenus->SkinMenuOpen();
        if (FirstLetsGoFirst) {
            Menus->SkinMenuClose();
            OtherMenus->SkinMenuClose();
        } else {
            OtherMenus->SkinMenuClose();
            Menus->SkinMenuClose();
        }
        Seen = 0;
        MSG Key{};
        Key.message = WM_KEYDOWN;
        Key.wParam = 'A';
        bool Handled = false;
        ASSERT_TRUE(Application->OnMessage);
        Application->OnMessage(Key, Handled);
        EXPECT_EQ(Seen, 1) << "the key reaches the application's handler";
        EXPECT_FALSE(Handled);
        EXPECT_EQ(Key.message, static_cast<UINT>(WM_KEYDOWN));
    }
    Application->OnMessage = nullptr;
    delete Other;
}
