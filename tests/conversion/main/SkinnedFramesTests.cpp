// Every form that carries a form-skinning component draws its frame from its skin: the rows of the
// caption band below the caption's text and buttons are the skin's frame picture, not the default
// frame a form without a skin gets. A dialog's picture shows the skinned panel through its clear
// corners. Each form is saved as a picture too.
#include "app/base/AppSkins.h"
#include "app/dialogs/AboutFrm.h"
#include "app/dialogs/JumpToFrm.h"
#include "app/dialogs/OptionFrm.h"
#include "app/dialogs/PreviewPromptFrm.h"
#include "app/dialogs/ShutDownFrm.h"
#include "conversion/main/MainFrm.h"
#include "conversion/source/DVDSourceForm.h"
#include "output/profiles/EditProfileFrm.h"
#include "output/profiles/ProfileAdvancedSettingsFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gdi/Blt.h"
#include "platform/win/Paint.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SkinData.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace testing_support;

namespace {

// The window as the screen shows it, frame and child windows included.
std::unique_ptr<TBitmap> WindowPicture(TCustomForm* Form) {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(Form->Width(), Form->Height());
    win::UpdateWindow(Form->Handle());
    win::HDC DC = win::GetWindowDC(Form->Handle());
    win::BitBlt(B->Canvas()->Handle(), 0, 0, Form->Width(), Form->Height(), DC, 0, 0, win::SRCCOPY);
    win::ReleaseDC(Form->Handle(), DC);
    return B;
}

// The caption band's rows between the bottom of its buttons and the client area, across the
// stretched middle of the frame: each row of the form is that row of the skin's frame picture.
void ExpectCaptionOfSkin(TCustomForm* Form, TspSkinData* Skin) {
    ASSERT_NE(Skin, nullptr);
    ASSERT_NE(Skin->Picture, nullptr);
    TCanvas* Frame = Skin->Picture->Canvas();
    const int Middle = (Skin->LTPoint.X + Skin->RTPoint.X) / 2;
    const int Right = Form->Width() - (Skin->Picture->Width() - Skin->RTPoint.X);
    ASSERT_LT(Skin->CaptionRect.Bottom, Skin->LTPoint.Y);
    const auto Shown = WindowPicture(Form);
    for (int Y = Skin->CaptionRect.Bottom; Y < Skin->LTPoint.Y; ++Y) {
        const TColor Expected = Frame->Pixels(Middle, Y);
        int Wrong = 0;
        for (int X = Skin->LTPoint.X; X < Right; ++X)
            if (Shown->Canvas()->Pixels(X, Y) != Expected) ++Wrong;
        EXPECT_EQ(Wrong, 0) << "row " << Y;
    }
}

TEST(SkinnedFramesTest, EachSkinnedFormShowsTheCaptionOfItsSkin) {
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        {
            SCOPED_TRACE("MainForm");
            EXPECT_TRUE(H.SavePng(F, "frame-main-window.png"));
            ExpectCaptionOfSkin(F, MainWindowSkin());
        }
        struct Case {
            const char* Picture;
            std::function<TCustomForm*()> Make;
            const char* Image = nullptr; // a picture with clear corners
        };
        const Case Dialogs[] = {
            {"frame-dvd-source.png", [&] { return new TDVDSourceForm(F, TheDVDEngine(), DialogSkin()); }},
            {"frame-output-settings.png", [&] { return new TOutputSettingsForm(F); }},
            {"frame-edit-profile.png", [&] { return new TEditProfileForm(F); }},
            {"frame-advanced-settings.png", [&] { return new TProfileAdvancedSettingsForm(F); }},
            {"frame-options.png", [&] { return new TOptionForm(F, TheDVDEngine()); }},
            {"frame-preview-prompt.png", [&] { return new TPreviewPromptForm(F); }, "Image1"},
            {"frame-jump-to.png", [&] { return new TJumpToForm(F); }},
            {"frame-shutdown.png", [&] { return new TShutDownForm(F); }, "Image"},
            {"frame-about.png", [&] { return new TAboutForm(F); }},
        };
        for (const Case& C : Dialogs) {
            SCOPED_TRACE(C.Picture);
            std::unique_ptr<TCustomForm> Dialog(C.Make());
            Dialog->Show();
            H.Pump();
            EXPECT_TRUE(H.SavePng(Dialog.get(), C.Picture));
            ExpectCaptionOfSkin(Dialog.get(), DialogSkin());
            if (C.Image) {
                auto* Image = dynamic_cast<TControl*>(Dialog->FindComponent(C.Image));
                ASSERT_NE(Image, nullptr);
                const TPoint Corner = Image->ClientToScreen(TPoint{0, 0});
                const int X = Corner.X - Dialog->Left(), Y = Corner.Y - Dialog->Top();
                const auto Shown = WindowPicture(Dialog.get());
                EXPECT_EQ(Shown->Canvas()->Pixels(X, Y), Shown->Canvas()->Pixels(X - 2, Y));
            }
            Dialog->Hide();
        }
    });
}

} // namespace
