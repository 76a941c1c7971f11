// The demo form on the headless display: the main window's splitter layout, its hot spot closing and
// reopening the right pane by clicks, and pictures of both states in build/pngs.
#include "rz/demo/RzDemoForm.h"
#include "tests/platform/gui/AppTest.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class RzDemoTest : public AppTest {
protected:
    void SavePng(const std::string& Name) {
        Pump();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }
};

TEST_F(RzDemoTest, HotSpotClosesAndReopensTheRightPane) {
    TRzDemo D = BuildRzDemoForm(FApp.get());
    D.Form->Show();
    Pump();
    TRzSplitter* S = D.Splitter;
    EXPECT_EQ(S->Width(), kRzDemoClientWidth);
    EXPECT_EQ(S->Position(), 441);
    EXPECT_EQ(D.Right->Width(), 342);
    SavePng("rz-demo-open.png");
    const TRect Spot = S->HotSpotRect();
    const TPoint Centre =
        S->ClientToScreen(Point((Spot.Left + Spot.Right) / 2, (Spot.Top + Spot.Bottom) / 2));
    Display().Click(Centre.X, Centre.Y);
    Pump();
    EXPECT_TRUE(S->HotSpotClosed());
    EXPECT_EQ(S->LowerRightPane()->Width(), 0);
    EXPECT_EQ(D.Left->Width(), kRzDemoClientWidth - 7);
    SavePng("rz-demo-closed.png");
    const TRect Closed = S->HotSpotRect();
    const TPoint Back =
        S->ClientToScreen(Point((Closed.Left + Closed.Right) / 2, (Closed.Top + Closed.Bottom) / 2));
    Display().Click(Back.X, Back.Y);
    Pump();
    EXPECT_FALSE(S->HotSpotClosed());
    EXPECT_EQ(S->Position(), 441);
    EXPECT_EQ(D.Right->Width(), 342);
}

} // namespace
