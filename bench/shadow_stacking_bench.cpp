// What a form's drop shadow costs our process while another program's window moves, under each
// window manager of the tests, on a private X server: a form with its shadow on top, another program's
// window beside it moved 400 times, and the processor time our process spends on the notices of those
// moves (the other program is a process of its own). Each iteration's time is that processor time; the
// counter cpu_us_per_move divides it by the moves. The other program moves once per run: pass
// --benchmark_repetitions for more runs (each on a server of its own).
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WaitFor.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace win;

constexpr int kMoves = 400;
constexpr int kMoveSpan = 200; // the other window goes back and forth over this many pixels
const RECT kFormBounds{100, 100, 500, 400};
const RECT kOtherBounds{550, 100, 850, 300};
// The application's shadows: this much larger than the form on every side.
constexpr int kShadowSize = 10;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    return DefWindowProc(hwnd, msg, w, l);
}

// Another program, as a process of its own: shows its window, says so on `ready`, waits for a byte on
// `go`, moves the window kMoves times (each move handled by the server before the next) and says so
// on `ready` again.
void RunOther(const std::string& display, int ready, int go) {
    x11test::Probe probe(display);
    const unsigned long window = probe.ShowWindow("other", kOtherBounds);
    testing_support::RunUntil([&] { return probe.Client("other") == window && probe.Viewable(window); },
                              x11test::LookAgainLater);
    char byte = 'r';
    if (write(ready, &byte, 1) != 1 || read(go, &byte, 1) != 1) _exit(1);
    const int w = kOtherBounds.right - kOtherBounds.left, h = kOtherBounds.bottom - kOtherBounds.top;
    for (int i = 0; i < kMoves; ++i)
        probe.MoveResize(window, kOtherBounds.left + (i % 2 ? kMoveSpan : 0), kOtherBounds.top, w, h);
    byte = 'd';
    if (write(ready, &byte, 1) != 1) _exit(1);
    // Its window goes with the process; nothing of the parent's is touched on the way out.
    _exit(0);
}

// Takes in every notice the server has sent so far.
void Drain(backend::X11Backend& x11) {
    do {
        x11.Connection().Sync();
        ProcessPendingMessages();
        FlushDisplay();
    } while (x11.Connection().Pending());
}

void BM_OtherWindowMoves(benchmark::State& state, x11test::Manager manager) {
    x11test::PrivateDisplay server;
    const std::string name = server.Start(manager);
    if (name.empty()) {
        state.SkipWithError("no X server with this window manager (scripts/setup --test installs them)");
        return;
    }
    int toParent[2], toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t other = fork();
    if (other == 0) RunOther(name, toParent[1], toChild[0]);
    char byte = 0;
    if (read(toParent[0], &byte, 1) != 1) {
        state.SkipWithError("the other program did not come up");
        return;
    }

    auto backend = backend::X11Backend::Open(name.c_str());
    backend::X11Backend* x11 = backend.get();
    StartWindowSystem(std::move(backend));
    for (auto [className, proc] : {std::pair{"BenchForm", &PlainProc}, {"BenchShadow", &PlainProc}}) {
        WNDCLASS wc;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = className;
        RegisterClass(&wc);
    }
    HWND form = CreateWindowEx(0, "BenchForm", "form", WS_POPUP | WS_CAPTION, kFormBounds.left,
                               kFormBounds.top, kFormBounds.right - kFormBounds.left,
                               kFormBounds.bottom - kFormBounds.top, nullptr, nullptr, 0, nullptr);
    HWND shadow =
        CreateWindowEx(WS_EX_LAYERED | WS_EX_TRANSPARENT, "BenchShadow", "shadow", WS_POPUPWINDOW,
                       kFormBounds.left - kShadowSize, kFormBounds.top - kShadowSize,
                       kFormBounds.right - kFormBounds.left + 2 * kShadowSize,
                       kFormBounds.bottom - kFormBounds.top + 2 * kShadowSize, form, nullptr, 0, nullptr);
    ShowWindow(form, SW_SHOW);
    ShowWindow(shadow, SW_SHOWNA);
    x11test::Probe probe(name);
    // The form on the screen, on top, with its shadow, before the other program starts moving.
    testing_support::RunUntil(
        [&] {
            Drain(*x11);
            const unsigned long client = probe.Client("form");
            const std::vector<long> stack = probe.ClientStacking();
            return client && probe.Viewable(client) && !stack.empty() &&
                   static_cast<unsigned long>(stack.back()) == client;
        },
        x11test::LookAgainLater);

    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        byte = 'g';
        if (write(toChild[1], &byte, 1) != 1) break;
        // Our loop runs as the application's does meanwhile: it takes in what comes, and waits.
        pollfd done{toParent[0], POLLIN, 0};
        while (poll(&done, 1, 0) == 0) {
            Drain(*x11);
            x11test::LookAgainLater();
        }
        Drain(*x11);
        const double cpu = ProcessCpuSeconds() - start;
        state.SetIterationTime(cpu);
        state.counters["cpu_us_per_move"] = cpu * 1e6 / kMoves;
        if (read(toParent[0], &byte, 1) != 1) break;
    }
    DestroyWindow(shadow);
    DestroyWindow(form);
    StopWindowSystem();
    waitpid(other, nullptr, 0);
}

} // namespace

BENCHMARK_CAPTURE(BM_OtherWindowMoves, openbox, x11test::Manager::Openbox)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_OtherWindowMoves, metacity, x11test::Manager::Metacity)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_OtherWindowMoves, xfwm4, x11test::Manager::Xfwm4)->UseManualTime()->Iterations(1);
