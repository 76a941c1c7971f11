// The skinned scroll bar: how every setter clamps, where the buttons, track and thumb lie in both looks,
// how a thumb offset maps back to a position, what each user action fires, the press-and-hold repeat on
// the virtual clock, the Both mode and the pixels of the built-in look.

#include "tests/skin/controls/ScrollBarTestSupport.h"

#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace skin_controls_test {
namespace {

using control_test::TEventLog;

// The members run Min, Max, Page, Position, while SetRange takes Min, Max, Position, Page, so the
// tests below pass the last two the other way round. A Page of 0 stands for a bar without a page.
struct TRange {
    int Min, Max, Page, Position;
};

// The four values are checked with EXPECT, so a failing case still reports the others. The
// caller's SCOPED_TRACE names the case.
void ExpectRange(const TspSkinScrollBar* B, const TRange& R) {
    EXPECT_EQ(B->Min(), R.Min);
    EXPECT_EQ(B->Max(), R.Max);
    EXPECT_EQ(B->PageSize(), R.Page);
    EXPECT_EQ(B->Position(), R.Position);
}

// One setter call and its result: Start is set up through SetRange, Op makes the call and End is
// what the four values must be afterwards. Changes counts the OnChange calls made by Op alone.
struct TClampCase {
    const char* Name;
    TRange Start;
    std::function<void(TspSkinScrollBar*)> Op;
    TRange End;
    int Changes; // OnChange calls
};

// The highest position is Max without a page and Max - PageSize + 1 with one, so 10..100 by 20
// ends at 81. OnChange fires when SetPosition really moves the bar; SimplySetPosition and the
// setters of the range move it silently.
TEST_F(ScrollBarTest, EverySetterClampsThePositionIntoTheRange) {
    using B = TspSkinScrollBar;
    // The setters treat a page that is too large differently. SetPageSize refuses one that does
    // not fit at the current position: 85 + 20 - 1 = 104 is over 100, so the page stays 0. SetMax
    // and SetRange keep the page and move the position, at the lowest to Min: with Max 20 and a
    // page of 20 the last page would start at 1, so the position becomes the Min of 10.
    const std::vector<TClampCase> Cases{
        {"position below Min", {10, 100, 0, 50}, [](B* S) { S->SetPosition(3); }, {10, 100, 0, 10}, 1},
        {"position above Max", {10, 100, 0, 50}, [](B* S) { S->SetPosition(400); }, {10, 100, 0, 100}, 1},
        {"position beyond the last page",
         {10, 100, 20, 50},
         [](B* S) { S->SetPosition(95); },
         {10, 100, 20, 81},
         1},
        {"position unchanged", {10, 100, 20, 81}, [](B* S) { S->SetPosition(90); }, {10, 100, 20, 81}, 0},
        {"silent position", {10, 100, 20, 50}, [](B* S) { S->SimplySetPosition(99); }, {10, 100, 20, 81}, 0},
        // The last whole page starts at Max - PageSize + 1, whatever Min is.
        {"Max with a page", {10, 200, 20, 85}, [](B* S) { S->SetMax(100); }, {10, 100, 20, 81}, 0},
        {"Max without a page", {10, 200, 0, 150}, [](B* S) { S->SetMax(100); }, {10, 100, 0, 100}, 0},
        {"Max under a page", {10, 200, 20, 85}, [](B* S) { S->SetMax(20); }, {10, 20, 20, 10}, 0},
        {"Min above the position", {0, 100, 0, 5}, [](B* S) { S->SetMin(30); }, {30, 100, 0, 30}, 0},
        // A page fits while Position + page - 1 <= Max.
        {"page that fits", {10, 100, 0, 81}, [](B* S) { S->SetPageSize(20); }, {10, 100, 20, 81}, 0},
        {"page that does not fit", {10, 100, 0, 85}, [](B* S) { S->SetPageSize(20); }, {10, 100, 0, 85}, 0},
        {"negative page", {0, 100, 0, 5}, [](B* S) { S->SetPageSize(-4); }, {0, 100, 0, 5}, 0},
        {"range past the last page",
         {0, 0, 0, 0},
         [](B* S) { S->SetRange(10, 100, 99, 20); },
         {10, 100, 20, 81},
         0},
        {"range below Min", {0, 0, 0, 0}, [](B* S) { S->SetRange(10, 100, -5, 20); }, {10, 100, 20, 10}, 0},
        {"range with a page over it", {0, 0, 0, 0}, [](B* S) { S->SetRange(0, 9, 0, 20); }, {0, 9, 20, 0}, 0},
        {"range beyond 16 bits",
         {0, 0, 0, 0},
         [](B* S) { S->SetRange(0, 200000, 150000, 10); },
         {0, 200000, 10, 150000},
         0},
    };
    // One bar serves all the rows, so a row must not rely on what the row before it left behind;
    // SetRange sets all four values anew.
    auto* S = Bar("", Bounds(0, 0, 200, 19));
    int Changes = 0;
    S->OnChange = [&](TObject*) { ++Changes; };
    for (const TClampCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        S->SetRange(C.Start.Min, C.Start.Max, C.Start.Position, C.Start.Page);
        // Checks that the row's start is itself a legal state. Were it clamped here, Op would
        // begin from other values than the table says.
        ExpectRange(S, C.Start);
        // Cleared after the set-up, so that the count covers Op and nothing before it.
        Changes = 0;
        C.Op(S);
        ExpectRange(S, C.End);
        EXPECT_EQ(Changes, C.Changes);
    }
}

// The expected rectangles are left, top, right, bottom in the bar's own coordinates, with right
// and bottom exclusive. Down is the button at the left or top end, which steps towards Min, and Up
// is the one at the right or bottom end, which steps towards Max.
struct TRectsCase {
    const char* Name;
    std::string Skin;
    TScrollBarKind Kind;
    TRect Bounds;
    TRange Range;
    TRect Down, Up, Track, Thumb;
};

// Without a page the built-in thumb is 16 long and its centre runs from 25 to 175 on the track
// 17..183. Position 50 of 0..100 puts the centre at 100 and the thumb at 92..108. The skin's thumb
// of 8 on the track 10..90 has its centre between 14 and 86, so the same position gives 46..54. A
// page over the range makes the thumb longer than the track: 166 * 20 / 10 = 332 pixels, from -149
// to 183.
TEST_F(ScrollBarTest, CalcRectsPlacesButtonsTrackAndThumb) {
    const std::vector<TRectsCase> Cases{
        {"built-in, no page",
         "",
         sbHorizontal,
         Bounds(0, 0, 200, 19),
         {0, 100, 0, 50},
         {1, 1, 17, 18},
         {183, 1, 199, 18},
         {17, 1, 183, 18},
         {92, 1, 108, 18}},
        {"built-in vertical, no page",
         "",
         sbVertical,
         Bounds(0, 0, 19, 200),
         {0, 100, 0, 50},
         {1, 1, 18, 17},
         {1, 183, 18, 199},
         {1, 17, 18, 183},
         {1, 92, 18, 108}},
        // Thumb 166 * 50 / 101 = 82; its centre runs from 58 to 142, 25 / 51 of the way.
        {"built-in, page",
         "",
         sbHorizontal,
         Bounds(0, 0, 200, 19),
         {0, 100, 50, 25},
         {1, 1, 17, 18},
         {183, 1, 199, 18},
         {17, 1, 183, 18},
         {58, 1, 140, 18}},
        {"built-in, small page keeps 16",
         "",
         sbHorizontal,
         Bounds(0, 0, 200, 19),
         {0, 1000, 1, 0},
         {1, 1, 17, 18},
         {183, 1, 199, 18},
         {17, 1, 183, 18},
         {17, 1, 33, 18}},
        {"built-in, Max = Min",
         "",
         sbHorizontal,
         Bounds(0, 0, 200, 19),
         {40, 40, 0, 40},
         {1, 1, 17, 18},
         {183, 1, 199, 18},
         {17, 1, 183, 18},
         {17, 1, 33, 18}},
        // A page over the range: the thumb covers the track, flush with its end (horizontal) or its
        // start (vertical).
        {"built-in, page over the range",
         "",
         sbHorizontal,
         Bounds(0, 0, 200, 19),
         {0, 9, 20, 0},
         {1, 1, 17, 18},
         {183, 1, 199, 18},
         {17, 1, 183, 18},
         {-149, 1, 183, 18}},
        {"built-in vertical, page over the range",
         "",
         sbVertical,
         Bounds(0, 0, 19, 200),
         {0, 9, 20, 0},
         {1, 1, 18, 17},
         {1, 183, 18, 199},
         {1, 17, 18, 183},
         {1, 17, 18, 349}},
        // The up button beyond the right-top point moves with the width; the thumb keeps its thickness.
        {"skin, no page",
         "hbar",
         sbHorizontal,
         Bounds(0, 0, 100, 10),
         {0, 100, 0, 50},
         {0, 0, 10, 10},
         {90, 0, 100, 10},
         {10, 0, 90, 10},
         {46, 2, 54, 8}},
        {"skin, page",
         "hbar",
         sbHorizontal,
         Bounds(0, 0, 100, 10),
         {0, 100, 50, 25},
         {0, 0, 10, 10},
         {90, 0, 100, 10},
         {10, 0, 90, 10},
         {30, 2, 70, 8}},
        {"skin, Max = Min",
         "hbar",
         sbHorizontal,
         Bounds(0, 0, 100, 10),
         {5, 5, 0, 5},
         {0, 0, 10, 10},
         {90, 0, 100, 10},
         {10, 0, 90, 10},
         {10, 2, 18, 8}},
        {"skin, page over the range",
         "hbar",
         sbHorizontal,
         Bounds(0, 0, 100, 10),
         {0, 9, 20, 0},
         {0, 0, 10, 10},
         {90, 0, 100, 10},
         {10, 0, 90, 10},
         {-70, 2, 90, 8}},
        {"skin, page-less thumb length",
         "hbarmin",
         sbHorizontal,
         Bounds(0, 0, 100, 10),
         {0, 100, 0, 0},
         {0, 0, 10, 10},
         {90, 0, 100, 10},
         {10, 0, 90, 10},
         {10, 2, 30, 8}},
        {"skin, minimum thumb with a page",
         "hbarmin",
         sbHorizontal,
         Bounds(0, 0, 100, 10),
         {0, 1000, 1, 0},
         {0, 0, 10, 10},
         {90, 0, 100, 10},
         {10, 0, 90, 10},
         {10, 2, 22, 8}},
        {"skin vertical, no page",
         "vbar",
         sbVertical,
         Bounds(0, 0, 10, 100),
         {0, 100, 0, 50},
         {0, 0, 10, 10},
         {0, 90, 10, 100},
         {0, 10, 10, 90},
         {2, 46, 8, 54}},
        {"skin vertical, page over the range",
         "vbar",
         sbVertical,
         Bounds(0, 0, 10, 100),
         {0, 9, 20, 0},
         {0, 0, 10, 10},
         {0, 90, 10, 100},
         {0, 10, 10, 90},
         {2, 10, 8, 170}},
    };
    for (const TRectsCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The skin and the kind differ from row to row, so each row gets a bar of its own, deleted
        // before the next one is made at the same place.
        auto* S = Bar(C.Skin, C.Bounds, C.Kind);
        S->SetRange(C.Range.Min, C.Range.Max, C.Range.Position, C.Range.Page);
        S->CalcRects();
        // The bar must have kept the size it was given, since the expected rectangles are worked
        // out for exactly that size.
        EXPECT_EQ(S->BoundsRect(), C.Bounds);
        EXPECT_EQ(S->ButtonRect(TspSkinScrollBar::DownButton), C.Down);
        EXPECT_EQ(S->ButtonRect(TspSkinScrollBar::UpButton), C.Up);
        EXPECT_EQ(S->TrackRect(), C.Track);
        EXPECT_EQ(S->ButtonRect(TspSkinScrollBar::ThumbButton), C.Thumb);
        delete S;
    }
}

// CalcValue turns the thumb's distance from its start into a position. The test checks both ends,
// offsets beyond them, and the round trip of all positions in the range, with and without a page
// and with a negative Min.
TEST_F(ScrollBarTest, CalcValueMapsTheThumbWayBackOntoTheRange) {
    const std::vector<std::pair<std::string, TRange>> Cases{
        {"", {10, 110, 0, 10}},     {"", {10, 110, 30, 10}},     {"", {-50, 50, 0, -50}},
        {"hbar", {10, 110, 0, 10}}, {"hbar", {10, 110, 30, 10}},
    };
    for (const auto& [Skin, R] : Cases) {
        SCOPED_TRACE(Skin + " page " + std::to_string(R.Page) + " min " + std::to_string(R.Min));
        // The skinned bar is made 10 high, the height at which its rectangles are tested above;
        // the built-in one is 19 high.
        auto* S = Bar(Skin, Bounds(0, 0, 200, Skin.empty() ? 19 : 10));
        S->SetRange(R.Min, R.Max, R.Position, R.Page);
        S->CalcRects();
        const TRect T = S->ButtonRect(TspSkinScrollBar::ThumbButton);
        // The thumb's centre keeps half a thumb away from either end of the track, and the half is
        // a whole number of pixels. Dividing before multiplying follows that: a thumb of 16 on a
        // track of 166 leaves a way of 150, and an odd length such as 49 would take off 48.
        const int Way = S->TrackRect().Width() - T.Width() / 2 * 2;
        // With a page of 30 in 10..110 the last position is 81, not 110.
        const int Last = R.Page ? R.Max - R.Page + 1 : R.Max;
        EXPECT_EQ(S->CalcValue(0), R.Min);
        EXPECT_EQ(S->CalcValue(Way), Last);
        // Offsets outside the way, as when the pointer is dragged past an end, give the nearest
        // end of the range instead of running on beyond it.
        EXPECT_EQ(S->CalcValue(-30), R.Min);
        EXPECT_EQ(S->CalcValue(Way + 30), Last);
        // Every position survives the trip to a thumb offset and back.
        for (int P = R.Min; P <= Last; ++P) {
            // Exact round trips need at least one pixel of way per position. The cases keep to
            // that: the built-in bar without a page has 150 pixels for 100 steps. A longer range
            // or a shorter bar would make neighbouring positions share an offset.
            S->SimplySetPosition(P);
            S->CalcRects();
            // ASSERT ends the test at the first position that does not come back, instead of
            // reporting the same fault for the rest of the range.
            ASSERT_EQ(S->CalcValue(S->ThumbOffset()), P);
        }
        delete S;
    }
}

// The built-in horizontal bar at the origin, 0..100 at 50 with a small change of 1 and a large change
// of 10: down button x 1..16, thumb 92..107, up button 183..198.
class ScrollBarEventTest : public ScrollBarTest {
protected:
    // The click handlers of the two end buttons are left unset, because a button with a handler
    // calls it and does not move the position. The other handlers write their names into Log, so a
    // test can check both which events came and their order.
    void SetUp() override {
        ScrollBarTest::SetUp();
        S = Bar("", Bounds(0, 0, 200, 19));
        S->SetRange(0, 100, 50, 0);
        S->SetLargeChange(10);
        S->OnChange = Log.Notify("Change");
        S->OnLastChange = Log.Notify("LastChange");
        S->OnPageUp = Log.Notify("PageUp");
        S->OnPageDown = Log.Notify("PageDown");
        S->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Log.Add("MouseDown"); };
    }
    // Leaves the mouse button down, so that a test can let time pass or move the pointer before
    // calling Release. The 9 is the middle row of the 19-pixel bar.
    void Press(int X) {
        Display().MouseMove(X, 9);
        Display().MouseDown();
        Pump();
    }
    void Release() {
        Display().MouseUp();
        Pump();
    }

    TspSkinScrollBar* S = nullptr;
    TEventLog Log;
};

// Act works on the fixture's bar, which stands at 50 when it is called. Events are the expected
// names in the order they fire.
struct TActionCase {
    const char* Name;
    std::function<void()> Act;
    std::vector<std::string> Events; // without OnMouseDown
    int Position;
};

// Goes through the mouse, key and wheel actions one at a time and compares the logged events and
// the final position. A button or page step fires Change first and the page event after it.
TEST_F(ScrollBarEventTest, EachActionFiresItsEvents) {
    const std::vector<TActionCase> Cases{
        {"up button", [this] { Press(190), Release(); }, {"Change"}, 51},
        {"down button", [this] { Press(8), Release(); }, {"Change"}, 49},
        {"up button with a handler",
         [this] {
             // The handler replaces the button's own step: UpButton is logged without a Change and
             // the position stays at 50.
             S->OnUpButtonClick = Log.Notify("UpButton");
             Press(190), Release();
         },
         {"UpButton"},
         50},
        {"down button with a handler",
         [this] {
             S->OnDownButtonClick = Log.Notify("DownButton");
             Press(8), Release();
         },
         {"DownButton"},
         50},
        {"page towards the end", [this] { Press(150), Release(); }, {"Change", "PageDown"}, 60},
        {"page towards the start", [this] { Press(40), Release(); }, {"Change", "PageUp"}, 40},
        // 15 and 30 pixels along a 150-pixel way over 0..100.
        {"thumb drag",
         [this] {
             Press(100);
             Display().MouseMove(115, 9);
             // The pointer is now at row 40, below the 19-pixel bar, and the drag still follows
             // it. The distance is taken from the press at 100: 30 of 150 pixels are 20 positions,
             // so 50 becomes 70.
             Display().MouseMove(130, 40);
             Pump();
             // Letting go of the thumb fires LastChange, once for the whole drag. The thumb click
             // below shows that it comes even when the thumb has not moved.
             Release();
         },
         {"Change", "Change", "LastChange"},
         70},
        {"thumb click", [this] { Press(100), Release(); }, {"LastChange"}, 50},
        {"right click",
         [this] { Display().Click(150, 9, win::backend::MouseButton::Right), Pump(); },
         {},
         50},
        {"keys without CanFocused", [this] { Display().KeyPress(win::VK_RIGHT), Pump(); }, {}, 50},
        {"right and down keys",
         [this] {
             // Keys and the wheel act on the bar when it has the focus, so CanFocused has to be
             // switched on before SetFocus. The loop below switches it off again for the next row.
             S->SetCanFocused(true);
             S->SetFocus();
             Display().KeyPress(win::VK_RIGHT);
             // The down key steps towards Max like the right key, whereas the part called
             // DownButton steps towards Min.
             Display().KeyPress(win::VK_DOWN);
             Pump();
         },
         {"Change", "Change"},
         52},
        {"left and up keys",
         [this] {
             S->SetCanFocused(true);
             S->SetFocus();
             Display().KeyPress(win::VK_LEFT);
             Display().KeyPress(win::VK_UP);
             Pump();
         },
         {"Change", "Change"},
         48},
        {"wheel away and back",
         [this] {
             S->SetCanFocused(true);
             S->SetFocus();
             Display().MouseMove(150, 9);
             // A positive wheel delta steps towards Min: 50 goes to 49, then 48, and the opposite
             // turn brings it back to 49.
             Display().Wheel(120);
             Display().Wheel(120);
             Display().Wheel(-120);
             Pump();
         },
         {"Change", "Change", "Change"},
         49},
        {"wheel without the focus",
         [this] {
             // The pointer is over the bar, but that does not suffice: without the focus the wheel
             // leaves the position alone.
             Display().MouseMove(150, 9);
             Display().Wheel(120);
             Pump();
         },
         {},
         50},
    };
    for (const TActionCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // All rows share one bar and one log, so what an earlier Act changed is undone here. The
        // position is set silently, and the log is cleared last, just before the action.
        S->OnUpButtonClick = nullptr;
        S->OnDownButtonClick = nullptr;
        S->SetCanFocused(false);
        S->SimplySetPosition(50);
        Log.Clear();
        C.Act();
        std::vector<std::string> Seen;
        for (const std::string& E : Log.Events)
            if (E != "MouseDown") Seen.push_back(E);
        EXPECT_EQ(Seen, C.Events);
        EXPECT_EQ(S->Position(), C.Position);
        // The inherited mouse event fires once for every press, whatever button.
        const bool Pressed = std::string(C.Name).find("key") == std::string::npos &&
                             std::string(C.Name).find("wheel") == std::string::npos;
        // Whether a press is expected is read from the row's name: names containing "key" or
        // "wheel" expect none. A new row has to be named accordingly. The right click counts as a
        // press although it moves nothing.
        EXPECT_EQ(Log.Count("MouseDown"), Pressed ? 1 : 0);
        // The wait is longer than the 550 ms before a held button's first repeated step, so a
        // repeat still running would show in the position.
        Run(1000); // no repeat is left running
        EXPECT_EQ(S->Position(), C.Position);
    }
}

// The focus is taken only when CanFocused is on, and the same click still steps the bar by exactly
// one. Without CanFocused the click steps the bar and leaves the focus where it was.
TEST_F(ScrollBarEventTest, AClickFocusesAFocusableBarFirst) {
    FHost->SetFocus();
    Press(190);
    Release();
    EXPECT_FALSE(S->Focused());
    EXPECT_EQ(S->Position(), 51);
    S->SetCanFocused(true);
    // Making the bar focusable also puts it into the tab order.
    EXPECT_TRUE(S->TabStop());
    Press(190);
    Release();
    EXPECT_TRUE(S->Focused());
    EXPECT_EQ(S->Position(), 52);
    // A bar that cannot take the focus drops the click.
    FHost->SetFocus();
    S->SetVisible(false);
    // The messages are sent straight to the bar, since it is hidden and the pointer cannot reach
    // it on the screen. MAKELPARAM packs x into the low word and y into the high word.
    S->Perform(win::WM_LBUTTONDOWN, 0, win::MAKELPARAM(190, 9));
    S->Perform(win::WM_LBUTTONUP, 0, win::MAKELPARAM(190, 9));
    EXPECT_EQ(S->Position(), 52);
}

// The press itself makes the first step. The repeat then waits 500 ms, and its first tick only
// switches to the 50 ms interval, so the next step comes at 550.
TEST_F(ScrollBarEventTest, AHeldButtonRepeatsAfter550MsThenEvery50AndPausesOffTheButton) {
    FHost->SetFocus();
    std::vector<unsigned> Steps;
    const std::uint64_t Start = FSession->Clock().Peek();
    // Takes the place of the fixture's logging handler and notes the time of each step, counted
    // from just before the press.
    S->OnChange = [&](TObject*) { Steps.push_back(static_cast<unsigned>(FSession->Clock().Peek() - Start)); };
    Press(190);
    Run(700);
    EXPECT_EQ(Steps, (std::vector<unsigned>{0, 550, 600, 650, 700}));
    // Off the held button (over the thumb, which does not light up meanwhile): no steps.
    Display().MouseMove(100, 9);
    Run(300);
    // The five steps so far took 50 to 55. The 300 ms off the button would have held six more.
    EXPECT_EQ(S->Position(), 55);
    // Back on it: the next step 50 ms later.
    Display().MouseMove(190, 9);
    Run(100);
    // Two steps in 100 ms: coming back resumes at the short interval, without a new 500 ms wait.
    EXPECT_EQ(S->Position(), 57);
    Release();
    Run(300);
    EXPECT_EQ(S->Position(), 57);
    // With a handler the repeats call it and leave the position to it.
    int Calls = 0;
    S->OnUpButtonClick = [&](TObject*) { ++Calls; };
    Press(190);
    Run(700);
    Release();
    // The press and the repeats at 550, 600, 650 and 700 ms make five calls, at the same times as
    // the steps above.
    EXPECT_EQ(Calls, 5);
    EXPECT_EQ(S->Position(), 57);
}

// Holding the track pages by 10 until the thumb lies under the pointer. From 0 towards 150,
// position 70 puts the thumb at 122..138, still short of it, and 80 puts it at 137..153, which
// covers it. From 100 towards 40, position 20 begins at 47 and position 10 covers 32..48.
TEST_F(ScrollBarEventTest, PagingStopsWhenTheThumbReachesThePointerEitherWay) {
    // The thumb's left edge is at 17 + 1.5 * Position, its right edge 16 further.
    S->SimplySetPosition(0);
    Press(150);
    // The eight pages are done after about 850 ms. The rest of the time shows that the thumb then
    // stays put and does not swing back and forth around the pointer.
    Run(2000);
    EXPECT_EQ(S->Position(), 80);
    EXPECT_EQ(Log.Count("PageDown"), 8);
    Release();
    S->SimplySetPosition(100);
    Press(40);
    Run(2000);
    EXPECT_EQ(S->Position(), 10);
    Release();
    // The same along a vertical bar.
    auto* V = Bar("", Bounds(210, 0, 19, 200), sbVertical);
    V->SetLargeChange(10);
    V->SetRange(0, 100, 0, 0);
    // The vertical bar is as long as the horizontal one, so row 150 corresponds to column 150
    // there and the paging ends at 80 again.
    Display().MouseMove(219, 150);
    Display().MouseDown();
    Run(2000);
    EXPECT_EQ(V->Position(), 80);
    Release();
}

TEST_F(ScrollBarEventTest, LeavingTheBarStopsPagingInBothDirections) {
    // Leaving is moving the held pointer off the bar, or the leave message itself.
    const std::vector<std::function<void(int X)>> Leaves{
        [this](int X) { Display().MouseMove(X, 60), Pump(); },
        [this](int) { S->Perform(win::CM_MOUSELEAVE, 0, 0); },
    };
    // Both ways of leaving are tried with paging towards the end, 0 to 10, and towards the start,
    // 100 to 90. In the second way the pointer itself stays over the track, so the message alone
    // has to stop the repeat.
    for (const auto& Leave : Leaves)
        for (const auto& [From, X, Expected] : {std::tuple{0, 150, 10}, std::tuple{100, 40, 90}}) {
            SCOPED_TRACE(X);
            S->SimplySetPosition(From);
            Press(X);
            // The press has paged once before the pointer leaves. The same value after a second
            // shows that no repeat followed.
            EXPECT_EQ(S->Position(), Expected);
            Leave(X);
            Run(1000);
            EXPECT_EQ(S->Position(), Expected);
            Release();
        }
}

// SetBoth exchanges SkinDataName for BothSkinDataName and must remember the bar's own name to put
// it back.
TEST_F(ScrollBarTest, BothSwitchesToItsOwnDescriptionAndBack) {
    for (const std::string Skin : {"", "hbar"}) {
        SCOPED_TRACE(Skin);
        auto* S = Bar(Skin, Bounds(0, 0, 200, 19));
        S->BothSkinDataName = "bothbar";
        S->SetBoth(true);
        EXPECT_EQ(S->SkinDataName, "bothbar");
        // Switching on twice must not save the name again: the remembered one would then be
        // "bothbar", and switching off could not restore the bar's own.
        S->SetBoth(true);
        S->SetBoth(false);
        EXPECT_EQ(S->SkinDataName, Skin);
        delete S;
    }
    // Without a skin the corner is left as plain face at the right end.
    auto* S = Bar("", Bounds(0, 0, 200, 19));
    S->SetBothMarkerWidth(19);
    // A negative width is ignored, not cut to 0: the marker keeps its 19 pixels.
    S->SetBothMarkerWidth(-3);
    S->SetBoth(true);
    S->CalcRects();
    EXPECT_EQ(S->BothMarkerWidth(), 19);
    // The marker takes 19 of the 200 pixels, so the bar's parts end as if it were 181 wide: the up
    // button moves from 183..199 to 164..180, and the track ends where it begins.
    EXPECT_EQ(S->ButtonRect(TspSkinScrollBar::UpButton), TRect(164, 1, 180, 18));
    EXPECT_EQ(S->TrackRect(), TRect(17, 1, 164, 18));
    auto B = Render(S);
    EXPECT_EQ(control_test::ProbeFrame(*B, Bounds(181, 0, 19, 19)).Fill, ButtonFace());
}

TEST_F(ScrollBarEventTest, TheBuiltInLookShowsNormalHotAndPressedParts) {
    using control_test::ProbeFrame;
    const TRect Thumb{92, 1, 108, 18}, Up{183, 1, 199, 18}, Down{1, 1, 17, 18};
    const TColor Shadow = ColorToRGB(clBtnShadow);
    // Renders the bar anew at each call, so the result shows the state at that moment, as the
    // frame and fill colours of the part.
    auto Look = [&](TRect R) {
        auto B = Render(S);
        const control_test::TFramedLook L = ProbeFrame(*B, R);
        return std::pair{L.Frame, L.Fill};
    };
    // The down button's fill holds its black arrow: probe the fill beside it.
    auto Corner = [&](TRect R) { return Render(S)->Canvas()->Pixels(R.Left + 2, R.Top + 2); };
    EXPECT_EQ(Look(Thumb), std::pair(Shadow, ButtonFace()));
    EXPECT_EQ(Corner(Down), ButtonFace());
    Display().MouseMove(190, 9);
    Pump();
    // With the pointer on the up button that button alone lights up; the thumb keeps its normal
    // colours.
    EXPECT_EQ(Look(Thumb), std::pair(Shadow, ButtonFace()));
    EXPECT_EQ(Corner(Up), TColor(0xD2BDB6));
    Press(190);
    EXPECT_EQ(Corner(Up), TColor(0xB59385));
    // Kept from before the release, because the pressed arrow is compared with the released one
    // further down.
    auto Pressed = Render(S);
    Release();
    // The pressed arrow sits one pixel right and down of the released one.
    auto ArrowIn = [](TBitmap& B, TRect R) {
        // The box starts inside out, so the first black pixel sets all four sides. If there is
        // none, its width stays negative, which the check on Normal.Width() catches before two
        // empty boxes could be compared.
        TRect A{R.Right, R.Bottom, R.Left, R.Top};
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (B.Canvas()->Pixels(X, Y) == clBlack)
                    A = TRect{std::min(A.Left, X), std::min(A.Top, Y), std::max(A.Right, X + 1),
                              std::max(A.Bottom, Y + 1)};
        return A;
    };
    const TRect Normal = ArrowIn(*Render(S), Up);
    EXPECT_GT(Normal.Width(), 0);
    EXPECT_EQ(ArrowIn(*Pressed, Up),
              TRect(Normal.Left + 1, Normal.Top + 1, Normal.Right + 1, Normal.Bottom + 1));
    S->SimplySetPosition(50); // the press on the up button stepped
    Press(100);
    EXPECT_EQ(Look(Thumb), std::pair(TColor(0x800000), TColor(0xB59385)));
    Release();
    // A disabled bar draws no thumb.
    S->SetEnabled(false);
    EXPECT_EQ(Look(Thumb).second, ButtonFace());
    // The frame colour is gone as well as the fill, so neither an outline nor a face of the thumb
    // is left.
    EXPECT_EQ(Look(Thumb).first, ButtonFace());
}

// Coded gives the colour of a place in the skin's picture, so a pixel on the bar tells which part
// of the picture was drawn there.
TEST_F(ScrollBarTest, TheSkinLookDrawsTheButtonAndThumbPicturesOfEachState) {
    auto* S = Bar("hbar", Bounds(0, 0, 100, 10));
    S->SetRange(0, 100, 50, 0);
    auto Pixel = [&](int X, int Y) { return Render(S)->Canvas()->Pixels(X, Y); };
    // Thumb at (46,2)-(54,8); the buttons are part of the background until the pointer is over them.
    EXPECT_EQ(Pixel(46, 2), Coded(0, 20));
    // Seven columns and five rows into the thumb, so 7 and 20 + 5 in the picture.
    EXPECT_EQ(Pixel(53, 7), Coded(7, 25));
    // The bar's last ten pixels come from columns 30 to 39 of the picture. The up button's hot
    // picture starts at column 40 and its pressed one at 50.
    EXPECT_EQ(Pixel(90, 0), Coded(30, 0));
    EXPECT_EQ(Pixel(95, 0), Coded(35, 0));
    Display().MouseMove(95, 5);
    Pump();
    EXPECT_EQ(Pixel(90, 0), Coded(40, 0));
    Display().MouseDown();
    Pump();
    EXPECT_EQ(Pixel(90, 0), Coded(50, 0));
    EXPECT_EQ(Pixel(0, 0), Coded(0, 0)); // the down button keeps the background
    Display().MouseUp();
    // The press on the up button moved the bar by one step. Going back to 50 puts the thumb at
    // 46..54 again for the probes below.
    S->SimplySetPosition(50);
    Display().MouseMove(50, 5);
    Pump();
    EXPECT_EQ(Pixel(46, 2), Coded(10, 20));
    Display().MouseDown();
    Pump();
    EXPECT_EQ(Pixel(46, 2), Coded(20, 20));
    Display().MouseUp();
    Pump();
    // With a page the thumb is as long as the page, its picture repeated from the left.
    S->SetPageSize(50);
    // A page of 50 at 25 gives the thumb 30..70, as in the rectangle test. The pointer is then
    // moved off the bar, so that the normal picture is drawn and not the hot one.
    S->SimplySetPosition(25);
    Display().MouseMove(200, 200);
    Pump();
    EXPECT_EQ(Pixel(30, 2), Coded(0, 20));
    // The picture is 8 wide: column 39 is 9 into the thumb, which is column 1 of its second copy.
    // Column 69 is 39 in, which is column 7 of the fifth.
    EXPECT_EQ(Pixel(39, 2), Coded(1, 20));
    EXPECT_EQ(Pixel(69, 7), Coded(7, 25));
    // Erasing the background paints the whole bar, as a paint would.
    auto Erased = Render(S);
    // The bitmap already holds a finished bar. Painting it over first makes sure that the pixels
    // read below come from the erase message, whose WPARAM carries the canvas to draw on.
    Erased->Canvas()->Brush()->SetColor(kMarker);
    Erased->Canvas()->FillRect(TRect{0, 0, 100, 10});
    S->Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(Erased->Canvas()->Handle()), 0);
    EXPECT_EQ(Erased->Canvas()->Pixels(39, 2), Coded(1, 20));
    EXPECT_EQ(Erased->Canvas()->Pixels(0, 0), Coded(0, 0));
    // A disabled bar shows no thumb: the track's background is there.
    S->SetEnabled(false);
    // Column 46 is 16 into the longer thumb, the start of its third copy, so an enabled bar would
    // show the normal or the hot picture's first column here.
    EXPECT_NE(Pixel(46, 2), Coded(10, 20));
    EXPECT_NE(Pixel(46, 2), Coded(0, 20));
}

// A bar whose description is not one for scroll bars must match a bar without a skin, in its three
// button rectangles and in samples along its middle row.
TEST_F(ScrollBarTest, ADescriptionOfAnotherKindGivesTheBuiltInLook) {
    auto* Wrong = Bar("nine", Bounds(0, 0, 200, 19));
    auto* Plain = Bar("", Bounds(0, 20, 200, 19));
    Wrong->CalcRects();
    Plain->CalcRects();
    for (int I : {TspSkinScrollBar::ThumbButton, TspSkinScrollBar::UpButton, TspSkinScrollBar::DownButton})
        EXPECT_EQ(Wrong->ButtonRect(I), Plain->ButtonRect(I));
    auto A = Render(Wrong);
    auto B = Render(Plain);
    for (int X = 0; X < 200; X += 7)
        EXPECT_EQ(A->Canvas()->Pixels(X, 9), B->Canvas()->Pixels(X, 9));
}

// Puts bars of both looks and kinds on one screen, saves the picture and checks a few of its
// pixels.
TEST_F(ScrollBarTest, ThePicturesOfBothLooksAreSaved) {
    auto* H = Bar("", Bounds(4, 4, 200, 19));
    H->SetRange(0, 100, 30, 20);
    auto* V = Bar("", Bounds(210, 4, 19, 200), sbVertical);
    V->SetRange(0, 100, 70, 0);
    auto* Skinned = Bar("hbar", Bounds(4, 40, 120, 10));
    Skinned->SetRange(0, 100, 40, 30);
    auto* SkinnedV = Bar("vbar", Bounds(190, 40, 10, 120), sbVertical);
    SkinnedV->SetRange(0, 100, 20, 0);
    auto* Both = Bar("", Bounds(4, 100, 180, 19));
    Both->SetBothMarkerWidth(19);
    Both->SetBoth(true);
    Display().MouseMove(195, 12); // the horizontal bar's up button is hot
    Pump();
    const std::string Dir = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Dir);
    EXPECT_TRUE(Display().SaveScreenPng(Dir + "/skin-scroll-bars.png"));
    // The probes are in screen coordinates, so each bar's corner is added. The vertical thumb at
    // 70 starts at 17 + 1.5 * 70 = 122 and is 16 long; its last row, 137, plus the bar's top of 4
    // gives 141.
    ExpectScreen({
        {"the hot button's face", 190, 8, TColor(0xD2BDB6)},
        {"the other button's face", 8, 8, ButtonFace()},
        {"the horizontal thumb's right edge, at 30 of 0..100 by 20", 102, 6, ColorToRGB(clBtnShadow)},
        {"the track right of it", 103, 6, ButtonFace()},
        {"the vertical thumb's bottom edge, at 70", 211, 141, ColorToRGB(clBtnShadow)},
        {"the host around the bars", 100, 30, kHostColor},
    });
    // The skinned bars show their skin's pictures, whose pixels carry their place in the picture.
    EXPECT_EQ(ScreenAt(60, 45) & 0xFF0000, Coded(0, 0) & 0xFF0000) << "the skinned horizontal bar";
    // The mask leaves one byte of the colour, so the probe need not know which spot of the picture
    // lies there.
    EXPECT_EQ(ScreenAt(195, 100) & 0xFF0000, Coded(0, 0) & 0xFF0000) << "the skinned vertical bar";
}

} // namespace
} // namespace skin_controls_test
