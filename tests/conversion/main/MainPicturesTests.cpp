// Pictures of the main window with an opening listed, in the normal and the compact arrangement, and
// of the title list's popup menu opened by a right click on a task row.
#include "app/VantlorSettings.h"
#include "app/start/FormPicture.h"
#include "conversion/Dvdconverttask.h"
#include "platform/gdi/Pictures.h"
#include "rz/controls/RzPanel.h"
#include "rz/controls/RzSplit.h"
#include "skin/controls/SkinListView.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/conversion/main/TitleFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;

namespace {

using MainPicturesTest = TitleTest;

TEST_F(MainPicturesTest, TitlesInBothArrangementsAndTheTitleListPopup) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->OnlySelectMainMovie = false;
        Load({Title(150), Title(90), Title(3)});
        F->RebuildTitleList();
        H.Pump();
        ASSERT_EQ(F->lvTitles->Items()->Count(), 4);
        EXPECT_TRUE(H.SavePng(F, "main-window-titles.png"));

        // A right click on the second task's row opens the popup there.
        const TRect Row = F->lvTitles->Items()->Item(2)->DisplayRect(drBounds);
        const TPoint P = F->lvTitles->ClientToScreen(TPoint{60, (Row.Top + Row.Bottom) / 2});
        H.Display().Click(P.X, P.Y, win::backend::MouseButton::Right);
        H.Advance(100);
        TspSkinMenu* Menu = ExistingSkinMenu(F->DSF);
        ASSERT_NE(Menu, nullptr);
        EXPECT_TRUE(Menu->Visible);
        ASSERT_FALSE(Menu->LevelList.empty());
        EXPECT_TRUE(F->mnuRemove->Enabled());
        EXPECT_TRUE(
            SaveWindowPicture(Menu->LevelList[0]->Handle(), BinaryDir() + "/pngs/title-list-popup.png"));
        H.Display().KeyPress(win::VK_ESCAPE);
        H.Pump();

        const TRect Spot = F->RzSplitter->HotSpotRect();
        const TPoint S =
            F->RzSplitter->ClientToScreen(TPoint{(Spot.Left + Spot.Right) / 2, (Spot.Top + Spot.Bottom) / 2});
        H.Display().Click(S.X, S.Y);
        H.Pump();
        ASSERT_TRUE(F->RzSplitter->HotSpotClosed());
        EXPECT_TRUE(H.SavePng(F, "main-window-titles-compact.png"));
    });
}

// Maximised, the preview area shows no black beside the banner and no blown-up picture: the banner's
// plain end runs to the panel's right edge, and the no-preview picture stands at its own size in the
// middle of its background, which fills the rest of the preview.
TEST_F(MainPicturesTest, MaximisedTheBannerAndTheNoPreviewPictureFillThePreview) {
    RunMain([&](TMainForm* F, const auto&) {
        F->DSF->SetWindowState(wsMaximized);
        H.Pump();
        auto* Banner = dynamic_cast<TspPngImage*>(F->StdImage->Picture()->Graphic());
        auto* Picture = dynamic_cast<TspPngImage*>(F->NoPreviewImage->Picture()->Graphic());
        ASSERT_NE(Banner, nullptr);
        ASSERT_NE(Picture, nullptr);
        ASSERT_GT(F->PreviewPanel->Width(), Banner->Width());
        auto ScreenAt = [&](TControl* C, int X, int Y) {
            const TPoint P = C->ClientToScreen(TPoint{X, Y});
            return H.Display().PixelAt(P.X, P.Y) & 0xFFFFFFu;
        };
        const std::uint32_t PlainEnd = Banner->Pixel32(Banner->Width() - 1, Banner->Height() / 2) & 0xFFFFFFu;
        for (int X : {Banner->Width(), F->ADImage->Width() - 1})
            EXPECT_EQ(ScreenAt(F->ADImage, X, Banner->Height() / 2), PlainEnd) << X;

        const int W = F->PreviewImage->Width(), H_ = F->PreviewImage->Height();
        ASSERT_GT(W, Picture->Width());
        ASSERT_GT(H_, Picture->Height());
        EXPECT_EQ(F->PreviewImage->Bitmap()->Width(), W);
        EXPECT_EQ(F->PreviewImage->Bitmap()->Height(), H_);
        const std::uint32_t Background = Picture->Pixel32(0, 0) & 0xFFFFFFu;
        for (auto [X, Y] : {std::pair{0, 0}, {W - 1, 0}, {0, H_ - 1}, {W - 1, H_ - 1}})
            EXPECT_EQ(ScreenAt(F->PreviewImage, X, Y), Background) << X << "," << Y;
        const int Left = (W - Picture->Width()) / 2, Top = (H_ - Picture->Height()) / 2;
        int Wrong = 0;
        for (int Y = 0; Y < Picture->Height(); Y += 3)
            for (int X = 0; X < Picture->Width(); X += 3)
                if (ScreenAt(F->PreviewImage, Left + X, Top + Y) != (Picture->Pixel32(X, Y) & 0xFFFFFFu))
                    ++Wrong;
        EXPECT_EQ(Wrong, 0) << "the picture is drawn at its own size in the middle";
        EXPECT_TRUE(H.SavePng(F, "main-window-maximised.png"));
    });
}

// The banner keeps its proportions at every size: each size shows the picture's own pixels from the
// left, never a picture squeezed to the strip's width, nor one scaled again from the size before; a
// strip wider than the picture repeats its plain end.
TEST_F(MainPicturesTest, TheBannerShowsItsOwnPixelsAfterEveryResize) {
    RunMain([&](TMainForm* F, const auto&) {
        auto* Banner = dynamic_cast<TspPngImage*>(F->StdImage->Picture()->Graphic());
        ASSERT_NE(Banner, nullptr);
        const int Own = Banner->Width();
        const std::uint32_t PlainEnd = Banner->Pixel32(Own - 1, Banner->Height() / 2) & 0xFFFFFFu;
        struct Size {
            int Width, Height;
            bool Wider; // the strip wider than the picture
        };
        for (const Size S : {Size{1100, 700, true}, Size{820, 600, false}}) {
            F->SetBounds(F->Left(), F->Top(), S.Width, S.Height);
            H.Pump();
            TImage* Strip = F->ADImage;
            ASSERT_EQ(Strip->Width() > Own, S.Wider) << S.Width;
            ASSERT_EQ(Strip->Height(), Banner->Height());
            const TPoint At = Strip->ClientToScreen(TPoint{0, 0});
            const auto Shown =
                H.Display().ComposeArea({At.X, At.Y, At.X + Strip->Width(), At.Y + Strip->Height()});
            int Wrong = 0;
            for (int Y = 0; Y < Strip->Height(); ++Y)
                for (int X = 0; X < Strip->Width(); ++X) {
                    const std::uint32_t Want = X < Own ? Banner->Pixel32(X, Y) & 0xFFFFFFu : PlainEnd;
                    if ((Shown->GetPixel(X, Y) & 0xFFFFFFu) != Want) ++Wrong;
                }
            EXPECT_EQ(Wrong, 0) << "at " << S.Width << "x" << S.Height;
            EXPECT_TRUE(H.SavePng(F, "main-window-banner-" + std::to_string(S.Width) + ".png"));
        }
    });
}

} // namespace
