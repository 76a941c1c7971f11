// The popup host: where the pop-up opens, what ends its loop and with which result, the children
// lent and given back, and that no pop-up window outlives its loop.
#include "rz/controls/RzPopupPanel.h"
#include "tests/support/DialogTestSupport.h"

#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/gui/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using namespace win;

// Runs the pop-up's own message loop under test. Popup does not return until something ends that
// loop, so a test first hands its steps to Script, and these act from inside the loop while the
// call is waiting. SetUp gives the tests a borderless form at the screen's origin, which makes
// form coordinates equal screen coordinates, with an anchor button and a panel holding one inner
// button. Afterwards the tests compare Popup's result, the children's parent and the windows left
// on the display.
class RzPopupTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Form = new TForm(FOwner.get());
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 1024, 768);
        Form->Show();
        Anchor = Child<TButton>(Form, "Anchor", Rect(100, 100, 180, 121));
        Panel = Child<TRzPopupPanel>(Form, "Panel", Rect(0, 0, 150, 120));
        Inner = Child<TButton>(Panel, "Inner", Rect(10, 10, 90, 35));
        Pump();
    }
    // The pop-up's screen rectangle and whether the inner button sits in it, seen from inside the loop.
    TRect Shown;
    bool Lent = false;
    // Must run as a script step, since the pop-up window it reads exists only while the loop runs.
    // A failed ASSERT leaves only this function, so Shown and Lent then keep their former values.
    void Observe() {
        ASSERT_TRUE(Panel->Active());
        TRzPopup* P = Panel->PopupWindow();
        RECT R{};
        GetWindowRect(P->Handle(), &R);
        Shown = R;
        Lent = Inner->Parent() == P;
    }
    // Counts tool windows, which works because no other window of these tests is one: the count
    // must be 0 after a pop-up has ended.
    int PopupWindows() {
        int N = 0;
        for (auto Id : Display().Stacking()) {
            const auto* I = Display().Info(Id);
            if (I && I->Desc.ToolWindow) ++N; // shown or not: the window still exists
        }
        return N;
    }
    TForm* Form = nullptr;
    TButton* Anchor = nullptr;
    TRzPopupPanel* Panel = nullptr;
    TButton* Inner = nullptr;
};

// The pop-up has the panel's 150 by 120 pixels. Centred it starts at 100 + (80 - 150) / 2 = 65.
// Near the bottom 671 + 120 = 791 passes the work area's 728, so it opens above, at 650 - 120 =
// 530. A right edge of 950 + 150 = 1100 is pushed back to 1024, and a left edge of 60 - 150 = -90
// to 0. On the second monitor both corrections apply.
TEST_F(RzPopupTest, OpensUnderTheControlAndFitsTheWorkArea) {
    struct Case {
        const char* what;
        std::vector<win::backend::MonitorDesc> monitors;
        TRect control;
        TAlignment alignment;
        TRect expected;
    } cases[] = {
        {"right-aligned under",
         {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true}},
         Rect(100, 100, 180, 121),
         taRightJustify,
         Rect(30, 121, 180, 241)},
        {"left-aligned",
         {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true}},
         Rect(100, 100, 180, 121),
         taLeftJustify,
         Rect(100, 121, 250, 241)},
        {"centred",
         {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true}},
         Rect(100, 100, 180, 121),
         taCenter,
         Rect(65, 121, 215, 241)},
        {"above near the bottom",
         {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true}},
         Rect(100, 650, 180, 671),
         taLeftJustify,
         Rect(100, 530, 250, 650)},
        {"pushed left near the right",
         {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true}},
         Rect(950, 100, 1010, 121),
         taLeftJustify,
         Rect(874, 121, 1024, 241)},
        {"pushed right at the left",
         {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true}},
         Rect(10, 100, 60, 121),
         taRightJustify,
         Rect(0, 121, 150, 241)},
        {"the second monitor's work area",
         {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true},
          {RECT{1024, 0, 1824, 600}, RECT{1024, 0, 1824, 560}}},
         Rect(1700, 500, 1800, 521),
         taLeftJustify,
         Rect(1674, 380, 1824, 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Display().SetMonitors(c.monitors);
        Pump();
        // Wide enough for the last case, whose anchor at 1700 lies on the second monitor.
        Form->SetBounds(0, 0, 1824, 768);
        Anchor->SetBoundsRect(c.control);
        Panel->PopupAlignment = c.alignment;
        // The second step ends the loop; without it Popup would go on waiting. Escape is also why
        // the result is false.
        Script({[&] { Observe(); }, [&] { Display().KeyPress(VK_ESCAPE); }});
        EXPECT_FALSE(Panel->Popup(Anchor));
        EXPECT_EQ(Shown, c.expected);
    }
}

// Only Close gives true; the other endings give false. The checks after Popup are the same for
// each ending, so a new one needs just a row in the table.
TEST_F(RzPopupTest, EveryEndingGivesTheChildrenBackAndLeavesNoPopupWindow) {
    int anchorClicks = 0;
    Anchor->OnClick = [&](TObject*) { ++anchorClicks; };
    std::string events;
    Panel->OnPopup = [&](TObject*) { events += "popup "; };
    Panel->OnClose = [&](TObject*) { events += "close "; };
    struct Case {
        const char* what;
        std::function<void()> end;
        bool result;
        bool quits = false; // the application's quit is left for its own loop
    } cases[] = {
        {"Close accepts", [&] { Panel->Close(Panel); }, true},
        {"Escape dismisses", [&] { Display().KeyPress(VK_ESCAPE); }, false},
        {"an outside click dismisses", [&] { ClickCentre(Anchor); }, false},
        {"a lost focus dismisses", [&] { PostMessage(Panel->PopupWindow()->Handle(), WM_KILLFOCUS, 0, 0); },
         false},
        {"the application deactivating dismisses",
         [&] { PostMessage(Panel->PopupWindow()->Handle(), WM_ACTIVATEAPP, 0, 0); }, false},
        {"the form deactivating dismisses",
         [&] { PostMessage(Panel->PopupWindow()->Handle(), CM_DEACTIVATE, 0, 0); }, false},
        {"the application terminating dismisses", [&] { FApp->Terminate(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // Starts as true, so the check below also fails if the step never ran.
        bool second = true;
        Script({[&] {
                    Observe();
                    EXPECT_EQ(PopupWindows(), 1);
                    second = Panel->Popup(Anchor);
                },
                c.end});
        EXPECT_EQ(Panel->Popup(Anchor), c.result);
        EXPECT_FALSE(second) << "a second pop-up is refused at once";
        EXPECT_TRUE(Lent);
        EXPECT_EQ(Inner->Parent(), Panel);
        EXPECT_FALSE(Panel->Active());
        // The refused second call must add nothing here, and a close event must come exactly once.
        EXPECT_EQ(events, "popup close ");
        // Takes the quit message out of the queue as well as looking for it, so that it cannot end
        // a later loop.
        MSG quit{};
        EXPECT_EQ(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, c.quits);
        Pump();
        EXPECT_EQ(PopupWindows(), 0);
    }
    // Counted over all the rounds, of which one clicks the anchor.
    EXPECT_EQ(anchorClicks, 0) << "the outside click only closed the pop-up";
}

TEST_F(RzPopupTest, ClicksInsideReachTheContentWithoutActivatingThePopup) {
    int innerClicks = 0;
    // Closing from the button's own handler is what makes Popup return true, so the result also
    // shows that the click arrived.
    Inner->OnClick = [&](TObject*) {
        ++innerClicks;
        Panel->Close(Inner);
    };
    Script({[&] { ClickCentre(Inner); }});
    EXPECT_TRUE(Panel->Popup(Anchor));
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(Screen->ActiveForm(), Form) << "the form stays active";
}

} // namespace
