// Drags on the display the environment picks (VANTLOR_BACKEND=headless, or the X server $DISPLAY
// names): a dock drag of twenty pointer moves from one dock site to another, and a splitter's bar
// dragged by twenty moves. Each iteration times the whole drag; the counter drop_ms is the wall time
// from the release until the drop is done and the display has shown it.
#include "platform/gui/ExtCtrls.h"
#include "platform/win/Backend.h"
#include "platform/win/Windows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace win;

constexpr int kMoves = 20;
const TRect kFormBounds(0, 0, 760, 420);

// The display has done everything asked of it: a read of one screen pixel waits for that.
void Settle() {
    ProcessPendingMessages();
    FlushDisplay();
    CurrentBackend().CaptureScreen(RECT{0, 0, 1, 1});
}

// A mouse message at a screen point, to the window holding the capture or else the one under it.
void Mouse(UINT Msg, TPoint P) {
    HWND To = GetCapture();
    POINT Q{P.X, P.Y};
    if (!To) To = WindowFromPoint(Q);
    ScreenToClient(To, &Q);
    SendMessage(To, Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(Q.x, Q.y));
}

// Presses at From, moves in kMoves steps to To and releases there; the release's time to a done
// drop is added to DropMs.
void DragPath(TPoint From, TPoint To, double& DropMs) {
    Mouse(WM_LBUTTONDOWN, From);
    for (int I = 1; I <= kMoves; ++I) {
        Mouse(WM_MOUSEMOVE,
              TPoint(From.X + (To.X - From.X) * I / kMoves, From.Y + (To.Y - From.Y) * I / kMoves));
        Settle();
    }
    const auto Released = std::chrono::steady_clock::now();
    Mouse(WM_LBUTTONUP, To);
    Settle();
    DropMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Released).count();
}

struct Session {
    Session() { StartWindowSystem(); }
    ~Session() { StopWindowSystem(); }
};

TPanel* Plain(TComponent* Owner, TWinControl* Parent, TRect R, TColor Color, TAlign Align = alNone) {
    auto* P = new TPanel(Owner);
    P->SetBevelOuter(bvNone);
    P->SetCaption("");
    P->SetColor(Color);
    P->SetBoundsRect(R);
    if (Parent) P->SetParent(Parent);
    P->SetAlign(Align);
    return P;
}

TPanel* ShownForm(TComponent* Owner) {
    TPanel* Form = Plain(Owner, nullptr, kFormBounds, clWhite);
    Form->HandleNeeded();
    ShowWindow(Form->Handle(), SW_SHOW);
    return Form;
}

void BM_DockDragBetweenSites(benchmark::State& State) {
    Session S;
    TComponent Owner(nullptr);
    TPanel* Form = ShownForm(&Owner);
    TPanel* Sites[2] = {Plain(&Owner, Form, TRect(10, 10, 370, 410), clBtnFace),
                        Plain(&Owner, Form, TRect(390, 10, 750, 410), clBtnFace)};
    for (TPanel* Site : Sites) {
        Site->DockSite = true;
        Site->UseDockManager = false;
    }
    TPanel* Tool = Plain(&Owner, Sites[0], TRect(40, 40, 200, 140), clRed);
    Tool->DragKind = dkDock;
    Tool->DragMode = dmAutomatic;
    Settle();
    double DropMs = 0;
    int To = 1;
    for (auto _ : State) {
        const TPoint From = Tool->ClientToScreen(TPoint(Tool->Width() / 2, Tool->Height() / 2));
        const TPoint Target =
            Sites[To]->ClientToScreen(TPoint(Sites[To]->Width() / 2, Sites[To]->Height() / 2));
        DragPath(From, Target, DropMs);
        if (Tool->Parent() != Sites[To]) State.SkipWithError("the tool was not docked");
        To = 1 - To;
    }
    State.counters["drop_ms"] = benchmark::Counter(DropMs / static_cast<double>(State.iterations()));
}
BENCHMARK(BM_DockDragBetweenSites)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_SplitterBarDrag(benchmark::State& State) {
    Session S;
    TComponent Owner(nullptr);
    TPanel* Form = ShownForm(&Owner);
    TPanel* Side = Plain(&Owner, Form, TRect(0, 0, 200, 10), clNavy, alLeft);
    auto* Bar = new TSplitter(&Owner);
    Bar->SetBoundsRect(TRect(200, 0, 205, 10));
    Bar->SetParent(Form);
    Bar->SetAlign(alLeft);
    Plain(&Owner, Form, TRect(0, 0, 10, 10), clWhite, alClient);
    Settle();
    double DropMs = 0;
    int Step = 200;
    for (auto _ : State) {
        const TPoint From = Bar->ClientToScreen(TPoint(2, 100));
        DragPath(From, TPoint(From.X + Step, From.Y), DropMs);
        if (Side->Width() == (Step > 0 ? 200 : 400)) State.SkipWithError("the bar did not move");
        Step = -Step;
    }
    State.counters["drop_ms"] = benchmark::Counter(DropMs / static_cast<double>(State.iterations()));
}
BENCHMARK(BM_SplitterBarDrag)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
