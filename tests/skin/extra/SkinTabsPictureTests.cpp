// The two page-control set-ups of the application's forms in the application's skin, saved as
// pictures under pngs/ beside the test program: the main window's settings pages with two hidden
// sheets, and the profile editor's eight format pages on a form narrow enough to need the scroller.
#include "tests/skin/extra/TabsTestSupport.h"

#include "platform/gui/StdCtrls.h"

namespace {

using namespace skin_tabs_test;

class AppSkinTabsTest : public TabsTest {
protected:
    void SetUp() override {
        TabsTest::SetUp();
        const std::string Ini = testing_support::BinaryDir() + "/bin/Skins/Vantlor/Skin.ini";
        if (!std::filesystem::exists(Ini)) return;
        FAppSkin = new TspSkinData(FOwner.get());
        FAppSkin->LoadFromFile(Ini);
    }
    // Pages in the application's skin, each with a label naming it.
    TspSkinPageControl* Pages(const std::vector<std::string>& Captions, TRect R) {
        auto* P = MakePages(Captions, "", R);
        for (int I = 0; I < P->PageCount(); ++I) {
            auto* L = new TLabel(FOwner.get());
            L->SetParent(P->Pages(I));
            L->SetBounds(10, 10, 200, 16);
            L->SetCaption(Captions[static_cast<size_t>(I)] + " page");
            L->SetTransparent(true);
        }
        P->SetSkinData(FAppSkin);
        Pump();
        return P;
    }
    TspSkinData* FAppSkin = nullptr;
};

TEST_F(AppSkinTabsTest, SettingsAndFormatPagesInTheApplicationSkin) {
    if (!FAppSkin) GTEST_SKIP() << "the application's skin is not drawn in this build";
    Form->SetColor(clBtnFace);
    Form->SetBounds(0, 0, 360, 260);

    // The main window's settings: five sheets, the crop and video-tag sheets hidden.
    auto* Settings =
        Pages({"Input Settings", "Crop", "Split", "Metadata", "Audio Metadata"}, TRect{8, 8, 352, 238});
    Settings->Pages(1)->SetTabVisible(false);
    Settings->Pages(3)->SetTabVisible(false);
    Pump();
    EXPECT_EQ(Settings->Pages(4)->TabIndex(), 2);
    EXPECT_EQ(Settings->Scroller(), nullptr);
    const TRect Active = Settings->GetItemRect(0);
    EXPECT_GT(Active.Width(), 0);
    ASSERT_TRUE(Display().SaveScreenPng(PngPath("skin-pages-settings.png")));
    Settings->SetVisible(false);

    // The profile editor's formats: eight sheets on a narrow form, so the row scrolls.
    auto* Formats =
        Pages({"AVI", "WMV", "RM/RMVB", "MP4", "MPEG1/2", "MOV", "3GP", "FLV"}, TRect{8, 8, 260, 238});
    ASSERT_NE(Formats->Scroller(), nullptr);
    EXPECT_EQ(Formats->GetPosition(), 0);
    Formats->SetActivePage(Formats->Pages(2));
    Pump();
    ASSERT_TRUE(Display().SaveScreenPng(PngPath("skin-pages-formats.png")));
    // One step of the scroller moves the row by one tab.
    Formats->Scroller()->SetPosition(1);
    Pump();
    EXPECT_EQ(Formats->GetPosition(), 1);
    EXPECT_LE(Formats->GetItemRect(0).Right, 0);
    ASSERT_TRUE(Display().SaveScreenPng(PngPath("skin-pages-formats-scrolled.png")));
}

} // namespace

namespace {

TEST_F(AppSkinTabsTest, LooksOfTheTabPositionsAndCloseButtons) {
    if (!FAppSkin) GTEST_SKIP() << "the application's skin is not drawn in this build";
    Form->SetColor(clBtnFace);
    Form->SetBounds(0, 0, 620, 360);
    // The built-in look with close buttons.
    auto* Plain = Pages({"First", "Second", "Third"}, TRect{8, 8, 300, 170});
    Plain->SetSkinData(nullptr);
    Plain->ChangeSkinData();
    Plain->SetShowCloseButtons(true);
    // Skinned bottom tabs on a tab control, and skinned side tabs on a page control.
    auto* Bottom = new TspSkinTabControl(FOwner.get());
    Bottom->SetParent(Form);
    Bottom->SetBounds(310, 8, 300, 160);
    for (const char* S : {"One", "Two", "Three"})
        Bottom->Tabs()->Add(S);
    Bottom->SetTabPosition(tpBottom);
    Bottom->SetSkinData(FAppSkin);
    Bottom->SetTabIndex(1);
    auto* Side = Pages({"Left", "Side", "Tabs"}, TRect{8, 180, 300, 350});
    Side->SetTabPosition(tpLeft);
    auto* Right = Pages({"Right", "Side"}, TRect{310, 180, 610, 350});
    Right->SetTabPosition(tpRight);
    Right->SetShowCloseButtons(true);
    Pump();
    EXPECT_NE(Side->GetItemRect(0).Height(), 0);
    ASSERT_TRUE(Display().SaveScreenPng(PngPath("skin-tabs-looks.png")));
}

} // namespace
