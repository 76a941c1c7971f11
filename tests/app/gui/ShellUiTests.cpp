// The message box helper and the busy-cursor guard.
#include "app/Myshelllib.h"

#include "platform/gui/Forms.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/System.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace win;

class ShellUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSession = std::make_unique<backend::HeadlessSession>();
        FApp = std::make_unique<TApplication>(nullptr);
    }
    void TearDown() override {
        FApp.reset();
        FSession.reset();
    }
    // Once the next box is up, Answer gets it (the active form) to read and to answer.
    void WhenBoxShows(std::function<void(TCustomForm* Box)> Answer) {
        auto* T = new TTimer(FApp.get());
        T->SetInterval(10);
        T->SetOnTimer([T, Answer = std::move(Answer)](TObject*) {
            T->SetEnabled(false);
            TCustomForm* Box = Screen->ActiveForm();
            ASSERT_NE(Box, nullptr);
            Answer(Box);
        });
    }
    std::unique_ptr<backend::HeadlessSession> FSession;
    std::unique_ptr<TApplication> FApp;
};

TEST_F(ShellUiTest, MessageBoxShowsTheButtonsOfItsFlagsAndAnswersTheOneChosen) {
    struct {
        unsigned Flags;
        std::vector<unsigned> Keys;
        int Answer;
        const char* Buttons;
    } const Cases[] = {
        {16, {VK_RETURN}, IDOK, "OK"},          {64, {VK_ESCAPE}, IDOK, "OK"},
        {68, {VK_RETURN}, IDYES, "&Yes &No"},   {68, {VK_TAB, VK_RETURN}, IDNO, "&Yes &No"},
        {68, {VK_MENU, 'N'}, IDNO, "&Yes &No"}, // Alt+N, the accelerator, while "Yes" has the focus
    };
    for (const auto& C : Cases) {
        std::string Caption, Buttons;
        WhenBoxShows([&](TCustomForm* Box) {
            Caption = Box->Caption();
            for (int I = 0; I < Box->ControlCount(); ++I)
                if (Box->Controls(I)->IsWindowed())
                    Buttons += (Buttons.empty() ? "" : " ") + Box->Controls(I)->Caption();
            // VK_MENU is held down over the keys after it.
            bool Alt = false;
            for (unsigned Key : C.Keys) {
                if (Key == VK_MENU) {
                    FSession->Display().KeyDown(VK_MENU);
                    Alt = true;
                    continue;
                }
                FSession->Display().KeyPress(Key);
            }
            if (Alt) FSession->Display().KeyUp(VK_MENU);
        });
        EXPECT_EQ(ShowMessageBox("Output folder not exists!", "Vantlor", C.Flags), C.Answer) << C.Flags;
        EXPECT_EQ(Caption, "Vantlor");
        EXPECT_EQ(Buttons, C.Buttons) << C.Flags;
    }
}

TEST_F(ShellUiTest, NestedBusyCursorsEndWithTheDefaultCursorWhenTheInnerOneEnds) {
    {
        MyCursor Outer(crHourGlass);
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
        {
            MyCursor Inner(crHourGlass);
            EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
        }
        // The guard does not remember what it replaced: the outer work goes on under the arrow.
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
        Screen->SetCursor(crHandPoint);
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
}

// The question asked in the middle of busy work (stopping a batch, a profile file that cannot be read
// at start-up) waits for the user under the arrow; the work goes on under the busy cursor after it.
TEST_F(ShellUiTest, AMessageBoxAskedUnderTheBusyCursorShowsTheArrowAndTheWorkAfterItTheBusyCursor) {
    MyCursor Busy(crHourGlass);
    int OverTheBox = 0;
    TCursor WhileAsked = crHourGlass;
    WhenBoxShows([&](TCustomForm* Box) {
        const TPoint P = Box->ClientToScreen(TPoint(Box->ClientWidth() / 2, Box->ClientHeight() / 2));
        OverTheBox = testing_support::CursorAt(FSession->Display(), P.X, P.Y);
        WhileAsked = Screen->Cursor();
        FSession->Display().KeyPress(VK_RETURN);
    });
    EXPECT_EQ(ShowMessageBox("Are you sure you want to stop converting?", "Vantlor", 68), IDYES);
    EXPECT_EQ(OverTheBox, IDC_ARROW);
    EXPECT_EQ(WhileAsked, crDefault);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
}

} // namespace
