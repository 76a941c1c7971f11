// The window system's batch paths on a full-HD window: scrolling by one row, and an align pass of
// fifty children in one deferred positioning pass.
#include "platform/core/Clock.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kScrolls = 1000;
constexpr int kChildren = 50;

// The window system on a full-HD headless display, with one visible window of the screen's size.
class Session {
public:
    Session() : FScope(FClock) {
        win::backend::MonitorDesc m;
        m.Monitor = win::RECT{0, 0, kWidth, kHeight};
        m.Work = m.Monitor;
        m.Primary = true;
        win::StartWindowSystem(std::make_unique<win::backend::HeadlessBackend>(std::vector{m}));
        win::WNDCLASS wc;
        wc.lpfnWndProc = &win::DefWindowProc;
        wc.lpszClassName = "BenchWindow";
        win::RegisterClass(&wc);
        form =
            win::CreateWindowEx(0, "BenchWindow", "", win::WS_POPUP | win::WS_VISIBLE | win::WS_CLIPCHILDREN,
                                0, 0, kWidth, kHeight, nullptr, nullptr, 0, nullptr);
        win::ProcessPendingMessages();
    }
    ~Session() {
        win::StopWindowSystem();
        win::UnregisterClass("BenchWindow", 0);
    }
    win::HWND form = nullptr;

private:
    win::VirtualClock FClock{1000};
    win::ScopedClock FScope;
};

void BM_ScrollFullHDByOneRow(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        for (int i = 0; i < kScrolls; ++i) {
            win::ScrollWindowEx(session.form, 0, -1, nullptr, nullptr, nullptr, nullptr, win::SW_INVALIDATE);
            win::ValidateRect(session.form, nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kScrolls);
}
BENCHMARK(BM_ScrollFullHDByOneRow)->Unit(benchmark::kMillisecond);

void BM_AlignFiftyChildrenInOneDeferredPass(benchmark::State& state) {
    Session session;
    std::vector<win::HWND> children;
    for (int i = 0; i < kChildren; ++i)
        children.push_back(win::CreateWindowEx(0, "BenchWindow", "", win::WS_CHILD | win::WS_VISIBLE, 0,
                                               i * 10, 100, 10, session.form, nullptr, 0, nullptr));
    win::ProcessPendingMessages();
    int round = 0;
    for (auto _ : state) {
        // Stacked top to bottom at full width, their height changing every round as a resize would.
        int height = 10 + (++round % 2) * 5;
        win::HDWP dwp = win::BeginDeferWindowPos(kChildren);
        for (int i = 0; i < kChildren; ++i)
            dwp = win::DeferWindowPos(dwp, children[static_cast<std::size_t>(i)], nullptr, 0, i * height,
                                      kWidth, height, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        win::EndDeferWindowPos(dwp);
        win::ProcessPendingMessages();
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_AlignFiftyChildrenInOneDeferredPass)->Unit(benchmark::kMillisecond);

} // namespace
