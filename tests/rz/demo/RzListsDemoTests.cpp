// The demo's lists form on the headless display: a picture with a list's item hint showing, in
// build/pngs.
#include "rz/demo/RzListsForm.h"
#include "tests/platform/gui/AppTest.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Surface.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class RzListsDemoTest : public AppTest {
protected:
    void SavePng(const std::string& Name) {
        Pump();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }
};

TEST_F(RzListsDemoTest, TheListsWithAnItemHintShowing) {
    TRzListsDemo D = BuildRzListsForm(FApp.get());
    D.Form->Show();
    D.Checks->SetItemIndex(2);
    D.Colors->SetSelectedColor(clTeal);
    D.Fonts->SetFontName("Arial");
    D.Pictures->SetItemIndex(2);
    Pump();
    // The mouse over the long track: its hint shows the whole text.
    const TRect Long = D.Groups->ItemRect(1);
    const TPoint P = D.Groups->ClientToScreen(TPoint(Long.Left + 30, Long.Top + 3));
    Display().MouseMove(P.X, P.Y);
    Pump();
    ASSERT_NE(D.Groups->ItemHintWindow(), nullptr);
    EXPECT_TRUE(win::IsWindowVisible(D.Groups->ItemHintWindow()->Handle()));
    SavePng("rz-lists-hint.png");
}

// The colour combo dropped down in the form as built: its list, with the teal row's swatch, shows over
// the form and the image combo below it.
TEST_F(RzListsDemoTest, TheColourComboDroppedDown) {
    TRzListsDemo D = BuildRzListsForm(FApp.get());
    D.Form->Show();
    D.Colors->SetSelectedColor(clTeal);
    D.Fonts->SetFontName("Arial");
    D.Pictures->SetItemIndex(2);
    Pump();
    D.Colors->SetDroppedDown(true);
    Pump();
    ASSERT_TRUE(D.Colors->DroppedDown());
    win::RECT R;
    ASSERT_TRUE(win::GetWindowRect(D.Colors->ListHandle(), &R));
    EXPECT_GT(R.bottom, D.Pictures->ClientToScreen(TPoint(0, 0)).Y) << "the list covers the image combo";
    const gdi::Pixel Teal = gdi::PixelFromColorRef(win::COLORREF(ColorToRGB(clTeal)));
    const auto Screen = Display().Compose();
    bool SwatchShown = false;
    for (int Y = R.top; Y < R.bottom && !SwatchShown; ++Y)
        for (int X = R.left; X < R.right && !SwatchShown; ++X)
            SwatchShown = Screen->GetPixel(X, Y) == Teal;
    EXPECT_TRUE(SwatchShown);
    SavePng("rz-lists-dropped.png");
}

} // namespace
