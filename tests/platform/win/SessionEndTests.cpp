// The end of the session as the window system sends it: once the display goes away, the next look
// at the queue asks every top-level window (message-only ones aside) with WM_QUERYENDSESSION and then
// tells each with WM_ENDSESSION whether the session ends, TRUE only when none refused.
#include "tests/platform/win/WinTestSupport.h"

#include <string>
#include <vector>

using namespace win;
using namespace wintest;

namespace {

class SessionEndTest : public WinTest {
protected:
    // Pushes the loss as a backend event and pumps at once, so whatever the windows are sent
    // because of it has arrived by the time this returns.
    void DisplayGoesAway() {
        backend::Event lost;
        lost.Type = backend::EventType::DisplayLost;
        Display().Push(lost);
        Pump();
    }
};

TEST_F(SessionEndTest, EveryTopLevelWindowIsAskedThenToldOnce) {
    struct Case {
        const char* Name;
        bool Refuses;
        WPARAM Ends;
    } cases[] = {{"all agree", false, TRUE}, {"one refuses", true, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> heard;
        auto record = [&](const char* name) {
            // The handler keeps references to heard and c, which live for one pass of the loop, so
            // its windows must be gone before the pass ends; name is copied because it is a
            // parameter of record.
            return [&heard, name, &c](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
                if (m == WM_QUERYENDSESSION) {
                    heard.push_back(std::string(name) + ":query");
                    // Only "second" ever refuses, and it is asked first: "first" must still be
                    // queried after that refusal.
                    r = std::string(name) == "second" && c.Refuses ? FALSE : TRUE;
                    return true;
                }
                if (m == WM_ENDSESSION) heard.push_back(std::string(name) + ":end " + std::to_string(w));
                return false;
            };
        };
        HWND first = Make("first", WS_POPUP, 0, Box(0, 0, 50, 50), nullptr, record("first"));
        HWND second = Make("second", WS_POPUP, 0, Box(60, 0, 50, 50), nullptr, record("second"));
        // The child and the message-only window record too, so a message sent to either would add
        // an entry and fail the exact comparison below.
        HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, Box(0, 0, 10, 10), first, record("child"));
        HWND hidden = Make("hidden", 0, 0, Box(0, 0, 0, 0), HWND_MESSAGE, record("hidden"));
        DisplayGoesAway();
        const std::string ends = std::to_string(c.Ends);
        // Both queries come before either end, the later-made window first; with one refusal both
        // ends read "end 0", also for "first", which agreed.
        EXPECT_EQ(heard, (std::vector<std::string>{"second:query", "first:query", "second:end " + ends,
                                                   "first:end " + ends}));
        heard.clear();
        Pump();
        EXPECT_TRUE(heard.empty()) << "told once for each loss";
        for (HWND h : {hidden, child, second, first})
            DestroyWindow(h);
    }
}

TEST_F(SessionEndTest, AnEndNotedBeforeAnyWindowExistsReachesTheFirstOnes) {
    // No window of this test exists yet, so the loss has to outlast this pump and be delivered by
    // the one after Make.
    DisplayGoesAway();
    std::vector<UINT> heard;
    Make("first", WS_POPUP, 0, Box(0, 0, 50, 50), nullptr, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_QUERYENDSESSION || m == WM_ENDSESSION) heard.push_back(m);
        return false;
    });
    Pump();
    EXPECT_EQ(heard, (std::vector<UINT>{WM_QUERYENDSESSION, WM_ENDSESSION}));
}

} // namespace
