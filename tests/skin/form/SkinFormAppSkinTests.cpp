// The application's own skins on a dialog-sized and a main-window-sized form, saved as screenshots
// next to the test program (skin-form-dialog.png, skin-form-main.png). The skins are drawn at build
// time into the runtime folder; without them there is nothing to show.
#include "SkinFormInputFixture.h"

#include "platform/gdi/Surface.h"
#include "platform/gui/Edits.h"
#include "skin/menus/SkinPopupMenu.h"

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace skin_form_test;
using namespace win;

namespace {

const char* const kSkinFolder = "../bin/Skins/Vantlor/";

// How wide the caption text runs on the shown form: the span of caption-band pixels, between the
// system-menu button and the first button on the right, in one of the caption's two font colours.
int CaptionTextSpan(const TspSkinData& S, TspSkinForm* SF, const std::function<TColor(int, int)>& Pixel) {
    const TspDataSkinCaption* D = nullptr;
    for (const auto& O : S.ObjectList)
        if ((D = dynamic_cast<const TspDataSkinCaption*>(O.get()))) break;
    if (!D) return 0;
    const auto& Sys = *SF->ObjectList[static_cast<size_t>(SF->GetIndex("sysmenubutton"))];
    int Right = SF->Form()->Width();
    for (const auto& O : SF->ObjectList)
        if (O->Visible && O->ObjectRect.Left > Sys.ObjectRect.Right && O->IDName != "caption")
            Right = std::min(Right, O->ObjectRect.Left);
    int First = -1, Last = -1;
    for (int Y = 0; Y < S.ClientRect.Top; ++Y)
        for (int X = Sys.ObjectRect.Right; X < Right; ++X)
            if (TColor C = Pixel(X, Y); C == D->FontColor || C == D->ActiveFontColor) {
                if (First < 0 || X < First) First = X;
                Last = std::max(Last, X);
            }
    return First < 0 ? 0 : Last - First + 1;
}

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
        int MinTextSpan; // the caption text drawn in the skin's 14-pixel bold font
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
         {"closebutton", "sysmenubutton"},
         40},
        {"MainFormSkin.ini",
         "Vantlor",
         bsSizeable,
         TspBorderIcons{TspBorderIcon::biSystemMenu, TspBorderIcon::biMinimize, TspBorderIcon::biMaximize},
         640,
         400,
         800,
         580,
         "skin-form-main.png",
         {"closebutton", "maxbutton", "minbutton", "sysmenubutton"},
         40},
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
        // The caption's text room grows with the form: the whole text shows, not a shortened dot.
        auto Screen = Display().Compose();
        auto Pixel = [&](int X, int Y) {
            return AsColor(Screen->Row32(FForm->Top() + Y)[FForm->Left() + X]);
        };
        EXPECT_GE(CaptionTextSpan(S, SF, Pixel), C.MinTextSpan) << C.Ini;
        EXPECT_TRUE(Display().SaveScreenPng(C.Png));
        delete FForm;
    }
}

namespace {
bool SystemMenuOpen(TspSkinForm* SF) {
    const TspSkinMenu* M = ExistingSkinMenu(SF);
    return M && M->Visible;
}
} // namespace

// Every caption button of both skins does its command when clicked at its centre, as a user clicks:
// the pointer arrives and the button is pressed at once, before the hover poll has seen it.
TEST_F(SkinFormTest, ApplicationSkinsCaptionButtonsClickAtTheirCentres) {
    if (!std::filesystem::exists(std::string(kSkinFolder) + "Skin.ini"))
        GTEST_SKIP() << "the application's skins are not drawn in this build";
    struct Case {
        const char* Ini;
        const char* Button;
        std::function<bool(TspSkinForm*)> Done;
    } Cases[] = {
        {"Skin.ini", "closebutton", [this](TspSkinForm*) { return !FForm->Visible(); }},
        {"MainFormSkin.ini", "closebutton", [this](TspSkinForm*) { return !FForm->Visible(); }},
        {"MainFormSkin.ini", "maxbutton", [](TspSkinForm* SF) { return SF->WindowState == wsMaximized; }},
        {"MainFormSkin.ini", "minbutton", [](TspSkinForm* SF) { return SF->WindowState == wsMinimized; }},
        {"Skin.ini", "sysmenubutton", SystemMenuOpen},
        {"MainFormSkin.ini", "sysmenubutton", SystemMenuOpen},
    };
    Display().SetMonitors({Monitor({0, 0, 1024, 768}, {0, 0, 1024, 740}, true)});
    for (const Case& C : Cases) {
        TspSkinData S(FApp.get());
        S.LoadFromFile(std::string(kSkinFolder) + C.Ini);
        ASSERT_FALSE(S.Empty) << C.Ini;
        TspSkinForm* SF = MakeSkinForm(640, 400);
        SF->SetBorderIcons(TspBorderIcons{TspBorderIcon::biSystemMenu, TspBorderIcon::biMinimize,
                                          TspBorderIcon::biMaximize});
        SF->SetSkinData(&S);
        ShowForm();
        const TPoint P = ObjectCentre(SF, C.Button);
        EXPECT_EQ(SendMessage(FForm->Handle(), WM_NCHITTEST, 0, MAKELPARAM(P.X, P.Y)), HTOBJECT)
            << C.Ini << " " << C.Button;
        Display().MouseMove(P.X, P.Y);
        Display().MouseDown();
        Display().MouseUp();
        Pump();
        EXPECT_TRUE(C.Done(SF)) << C.Ini << " " << C.Button;
        delete FForm;
    }
}

TEST_F(SkinFormTest, ApplicationSkinsCloseOnAltF4) {
    if (!std::filesystem::exists(std::string(kSkinFolder) + "Skin.ini"))
        GTEST_SKIP() << "the application's skins are not drawn in this build";
    for (const char* Ini : {"Skin.ini", "MainFormSkin.ini"}) {
        TspSkinData S(FApp.get());
        S.LoadFromFile(std::string(kSkinFolder) + Ini);
        TspSkinForm* SF = MakeSkinForm(640, 400);
        SF->SetSkinData(&S);
        auto* Edit = new TEdit(FForm);
        Edit->SetParent(FForm);
        ShowForm();
        Edit->SetFocus();
        Pump();
        ASSERT_EQ(GetFocus(), Edit->Handle()) << Ini;
        Display().KeyDown(VK_MENU);
        Display().KeyPress(VK_F4);
        Display().KeyUp(VK_MENU);
        Pump();
        EXPECT_FALSE(FForm->Visible()) << Ini;
        delete FForm;
    }
}
