// The application's own skins on a dialog-sized and a main-window-sized form, saved as screenshots
// next to the test program (skin-form-dialog.png, skin-form-main.png). The skins are drawn at build
// time into the runtime folder; without them there is nothing to show.
#include "SkinFormFixture.h"

#include <filesystem>

using namespace skin_form_test;

namespace {

const char* const kSkinFolder = "../bin/Skins/Vantlor/";

} // namespace

TEST_F(SkinFormTest, ApplicationSkinsDressADialogAndTheMainWindow) {
    if (!std::filesystem::exists(std::string(kSkinFolder) + "Skin.ini"))
        GTEST_SKIP() << "the application's skins are not drawn in this build";
    struct Case {
        const char* Ini;
        const char* Caption;
        TFormBorderStyle Style;
        TspBorderIcons Icons;
        int W, H, MinW, MinH;
        const char* Png;
        std::vector<const char*> Buttons;
    } Cases[] = {
        {"Skin.ini",
         "Options",
         bsDialog,
         TspBorderIcons{TspBorderIcon::biSystemMenu},
         420,
         300,
         0,
         0,
         "skin-form-dialog.png",
         {"closebutton", "sysmenubutton"}},
        {"MainFormSkin.ini",
         "Vantlor",
         bsSizeable,
         TspBorderIcons{TspBorderIcon::biSystemMenu, TspBorderIcon::biMinimize, TspBorderIcon::biMaximize},
         640,
         400,
         800,
         580,
         "skin-form-main.png",
         {"closebutton", "maxbutton", "minbutton", "sysmenubutton"}},
    };
    for (const Case& C : Cases) {
        TspSkinData S(FApp.get());
        S.LoadFromFile(std::string(kSkinFolder) + C.Ini);
        ASSERT_FALSE(S.Empty) << C.Ini;
        TspSkinForm* SF = MakeSkinForm(C.W, C.H, C.Style);
        FForm->SetCaption(C.Caption);
        SF->SetBorderIcons(C.Icons);
        SF->MinWidth = C.MinW;
        SF->MinHeight = C.MinH;
        SF->SetSkinData(&S);
        FForm->SetBounds(20, 20, FForm->Width(), FForm->Height());
        ShowForm();
        EXPECT_GE(FForm->Width(), C.MinW);
        EXPECT_GE(FForm->Height(), C.MinH);
        const TRect In = Insets();
        EXPECT_EQ(In.Left, S.ClientRect.Left) << C.Ini;
        EXPECT_EQ(In.Top, S.ClientRect.Top) << C.Ini;
        EXPECT_EQ(In.Right, S.Picture->Width() - S.ClientRect.Right) << C.Ini;
        for (const char* B : C.Buttons) {
            int I = SF->GetIndex(B);
            ASSERT_GE(I, 0) << C.Ini << " " << B;
            const auto& O = *SF->ObjectList[static_cast<size_t>(I)];
            EXPECT_TRUE(O.Visible) << C.Ini << " " << B;
            EXPECT_LE(O.ObjectRect.Right, FForm->Width()) << C.Ini << " " << B;
            EXPECT_LE(O.ObjectRect.Bottom, In.Top) << C.Ini << " " << B;
        }
        EXPECT_TRUE(Display().SaveScreenPng(C.Png));
        delete FForm;
    }
}
