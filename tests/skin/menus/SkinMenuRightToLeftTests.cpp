// Menu items of a right-to-left form read right to left: a caption drawn with the form's reading
// flags looks as the turned caption does left to right, in the default look and in a skin.
#include "SkinMenuFixture.h"
#include "tests/support/TestPaths.h"

#include <filesystem>

using namespace skin_menu_test;

namespace {

class SkinMenuRightToLeftTest : public SkinMenuTest {
protected:
    // The first level's pixels with Captions shown, on a form of the given mode.
    std::vector<TColor> LevelPicture(TBiDiMode Mode, std::initializer_list<const char*> Captions,
                                     TspSkinData* Skin, const char* Png = nullptr) {
        Form->SetBiDiMode(Mode);
        TMenuItem Root(nullptr);
        AddItems(&Root, Captions);
        Open(&Root, TRect{100, 100, 100, 100}, Skin);
        Pump();
        std::vector<TColor> Out;
        for (int Y = 0; Y < Level(0)->Height(); ++Y)
            for (int X = 0; X < Level(0)->Width(); ++X)
                Out.push_back(LevelPixel(0, X, Y));
        if (Png) {
            const std::string Folder = testing_support::BinaryDir() + "/pngs";
            std::filesystem::create_directories(Folder);
            Display().SaveScreenPng(Folder + "/" + Png);
        }
        Menu->Hide();
        Pump();
        return Out;
    }
};

TEST_F(SkinMenuRightToLeftTest, ItemCaptionsTakeTheFormsReadingOrder) {
    auto Skin = MakeMenuSkin(Form);
    for (TspSkinData* S : {static_cast<TspSkinData*>(nullptr), Skin.get()}) {
        const auto Turned = LevelPicture(bdRightToLeft, {"Open!", "(Convert) all", "Plain"}, S,
                                         S ? "right-to-left-skinned-menu.png" : "right-to-left-menu.png");
        const auto Seen = LevelPicture(bdLeftToRight, {"!Open", "all (Convert)", "Plain"}, S);
        EXPECT_EQ(Turned, Seen) << (S ? "skinned" : "default look");
        // Not the same picture as the captions as they stand.
        EXPECT_NE(Turned, LevelPicture(bdLeftToRight, {"Open!", "(Convert) all", "Plain"}, S));
    }
}

} // namespace
