// Shows the component library's demo form, as large as the application's main window.
//
//   rzdemo [--dock] [--screenshot FILE.png] [--run-ms N] [--close-hot-spot] [--drag DX]
//
// Runs until its form is closed, or for N milliseconds with "--run-ms", and exits with 0; with
// "--screenshot" it saves what the screen shows as a PNG once the form has painted, and exits then.
// "--close-hot-spot"
// closes the right pane first; "--drag DX" presses the left button on the splitter's bar once the form
// has painted and moves the pointer DX pixels along it without releasing, so that the screenshot shows
// the bar's checkered drag frame. "--dock" shows the docking form instead, a window the desktop frames
// (moved by its caption, closed by its close button, which ends the program): its toolbar docks into
// the panel on its left and floats out of it again.
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/win/System.h"
#include "platform/win/Windows.h"
#include "rz/demo/RzDemoForm.h"
#include "rz/demo/RzDockForm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace win;

namespace {

// How long the demo runs on the in-memory display, where nobody can close its form.
constexpr int kInMemoryRunMs = 1000;

bool SaveScreen(const std::string& Path) {
    SettleDisplay();
    RECT R{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    auto Shot = CurrentBackend().CaptureScreen(R);
    if (!Shot) return false;
    try {
        TFileStream Out(Path, fmCreate);
        gdi::WritePng(Out, *Shot, gdi::PNG_COLOR_RGB);
        return true;
    } catch (const Exception& E) {
        std::fprintf(stderr, "rzdemo: %s\n", E.Message.c_str());
        return false;
    }
}

LPARAM PointParam(TPoint P) {
    return static_cast<LPARAM>((P.X & 0xFFFF) | ((P.Y & 0xFFFF) << 16));
}

// A press on the middle of the bar, below the hot spot, and a move DX along the axis.
void StartDrag(TRzSplitter* S, int DX) {
    const TRect Bar = S->BarRect();
    const TPoint From = Point(Bar.Left + Bar.Width() / 2, Bar.Top + Bar.Height() / 4);
    SendMessage(S->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(From));
    SendMessage(S->Handle(), WM_MOUSEMOVE, MK_LBUTTON, PointParam(Point(From.X + DX, From.Y)));
}

} // namespace

int main(int argc, char** argv) {
    std::string Screenshot;
    int RunMs = 0; // none: until the form is closed
    bool CloseHotSpot = false;
    bool Drag = false;
    int DragBy = 0;
    bool Dock = false;
    for (int I = 1; I < argc; ++I) {
        if (!std::strcmp(argv[I], "--screenshot") && I + 1 < argc)
            Screenshot = argv[++I];
        else if (!std::strcmp(argv[I], "--run-ms") && I + 1 < argc)
            RunMs = std::max(1, std::atoi(argv[++I]));
        else if (!std::strcmp(argv[I], "--close-hot-spot"))
            CloseHotSpot = true;
        else if (!std::strcmp(argv[I], "--drag") && I + 1 < argc)
            Drag = true, DragBy = std::atoi(argv[++I]);
        else if (!std::strcmp(argv[I], "--dock"))
            Dock = true;
        else {
            std::fprintf(stderr, "usage: rzdemo [--dock] [--screenshot FILE.png] [--run-ms N] "
                                 "[--close-hot-spot] [--drag DX]\n");
            return 2;
        }
    }
    StartWindowSystem();
    if (RunMs == 0 && DisplayIsInMemory()) RunMs = kInMemoryRunMs;
    bool Ok = true;
    {
        TApplication App(nullptr);
        App.Initialize();
        App.Title = "Component library demo";
        TRzDemo Demo;
        if (Dock) {
            // Closing it ends the program: it stands as the main form.
            TRzDockDemo Docking = BuildRzDockForm(&App);
            Docking.Form->Position = poScreenCenter;
            Docking.Form->OnClose = [&App](TObject*, TCloseAction&) { App.Terminate(); };
            Docking.Form->Show();
            Drag = false;
        } else {
            Demo = BuildRzDemoForm(&App);
            Demo.Form->OnClose = [&App](TObject*, TCloseAction&) { App.Terminate(); };
            Demo.Form->Show();
            if (CloseHotSpot) Demo.Splitter->CloseHotSpot();
        }
        // The loop's idle turns come once everything shown has painted, however long a busy machine
        // took: the drag starts at the first, and the picture is taken at the next, when the drag's
        // pattern is drawn too.
        bool Dragged = !Drag, Done = false;
        App.OnIdle = [&](TObject*, bool&) {
            if (!Dragged) {
                Dragged = true;
                StartDrag(Demo.Splitter, DragBy);
            } else if (!Screenshot.empty() && !Done) {
                Done = true;
                Ok = SaveScreen(Screenshot);
                App.Terminate();
            }
        };
        if (Screenshot.empty() && RunMs > 0) {
            auto* Quit = new TTimer(&App);
            Quit->SetInterval(static_cast<unsigned>(RunMs));
            Quit->SetOnTimer([&App](TObject*) { App.Terminate(); });
        }
        App.Run();
    }
    StopWindowSystem();
    return Ok ? 0 : 1;
}
