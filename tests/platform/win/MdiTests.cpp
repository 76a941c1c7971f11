// The MDI client: hosting children, the active child, hooking the client's procedure.
#include "WinTestSupport.h"

namespace wintest {
namespace {

using namespace win;

class MdiTest : public WinTest {
protected:
    // Children whose default processing is the MDI child's.
    HWND MakeChild(const char* name, RECT r) {
        return Make(name, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_MDICHILD, r, client,
                    [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& res) {
                        if (m == WM_MDIACTIVATE) activations.push_back({h, reinterpret_cast<HWND>(l)});
                        res = DefMDIChildProc(h, m, w, l);
                        return true;
                    });
    }
    HWND frame = nullptr;
    HWND client = nullptr;
    std::vector<std::pair<HWND, HWND>> activations; // receiver, the child coming
};

WNDPROC savedClientProc = nullptr;
std::vector<UINT>* hooked = nullptr;

LRESULT ClientHook(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (hooked && m >= WM_MDIDESTROY && m <= WM_MDIGETACTIVE) hooked->push_back(m);
    if (m == WM_NCCALCSIZE) return 0; // no frame of its own: the whole window is client
    return CallWindowProc(savedClientProc, h, m, w, l);
}

TEST_F(MdiTest, TheClientHostsChildrenTracksTheActiveOneAndCanBeHooked) {
    frame = Make("frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, Box(0, 0, 400, 300), nullptr,
                 [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
                     if (!client) return false;
                     r = DefFrameProc(h, client, m, w, l);
                     return true;
                 });
    CLIENTCREATESTRUCT ccs;
    client = CreateWindowEx(0, MDICLIENT, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 10, frame,
                            nullptr, 0, &ccs);
    ASSERT_NE(client, nullptr);
    std::vector<UINT> seen;
    hooked = &seen;
    savedClientProc = reinterpret_cast<WNDPROC>(
        SetWindowLong(client, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ClientHook)));
    // The frame's default sizing fits the client into it.
    SetWindowPos(frame, nullptr, 0, 0, 420, 320, SWP_NOMOVE | SWP_NOZORDER);
    RECT cr;
    GetWindowRect(client, &cr);
    EXPECT_EQ(cr, (RECT{0, 0, 420, 320}));

    HWND a = MakeChild("a", Box(10, 10, 150, 100));
    HWND b = MakeChild("b", Box(100, 80, 150, 100));
    Pump();
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), b);
    EXPECT_EQ(GetFocus(), b);
    // a came first, then a handed over to b.
    EXPECT_EQ(activations, (std::vector<std::pair<HWND, HWND>>{{a, a}, {a, b}, {b, b}}));
    EXPECT_EQ(GetWindow(client, GW_CHILD), b);

    // A press on a makes it active and brings it to the top.
    activations.clear();
    Display().Click(20, 20);
    Pump();
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), a);
    EXPECT_EQ(GetWindow(client, GW_CHILD), a);
    EXPECT_EQ(activations, (std::vector<std::pair<HWND, HWND>>{{b, a}, {a, a}}));

    // WM_CHILDACTIVATE through the child's default processing.
    SendMessage(b, WM_CHILDACTIVATE, 0, 0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), b);
    // Closing the active child destroys it through the client; the other one takes over.
    SendMessage(b, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), a);
    for (UINT m : {WM_MDIACTIVATE, WM_MDIGETACTIVE, WM_MDIDESTROY})
        EXPECT_NE(std::find(seen.begin(), seen.end(), m), seen.end()) << m;
    hooked = nullptr;
}

} // namespace
} // namespace wintest
