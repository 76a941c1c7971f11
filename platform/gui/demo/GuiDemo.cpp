// A form built with the class library: a tool bar of buttons on top, a status line at the bottom, a
// side panel on the left and, in the rest, a framed panel holding a label over an inner client panel.
// The buttons show their hints when the pointer rests on them.
//
//   guidemo [--form panels|std] [--screenshot FILE.png] [--run-ms N]
//
// "--form std" shows the standard controls' demo form instead (speed buttons from an image list,
// gauges, bevels, a shape, a splitter and track bars).
// Runs until its form is closed, or for N milliseconds with "--run-ms", and exits with 0; with
// "--screenshot" it saves what the screen shows as a PNG once everything shown has painted, and exits
// then.
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/demo/StdDemoForm.h"
#include "platform/win/System.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace win;

namespace {

// How long the demo runs on the in-memory display, where nobody can close its form.
constexpr int kInMemoryRunMs = 1000;

constexpr RECT kFormBounds{60, 60, 500, 360};
constexpr TColor kToolBarColor = static_cast<TColor>(0xC08040); // RGB(64, 128, 192)
constexpr TColor kSideColor = static_cast<TColor>(0x60A060);    // RGB(96, 160, 96)
constexpr TColor kInnerColor = static_cast<TColor>(0xF0F0FF);   // RGB(255, 240, 240)
constexpr TColor kStatusColor = static_cast<TColor>(0x404040);

TPanel* NewPanel(TWinControl* Parent, TAlign Align, int Size, TColor Color) {
    auto* P = new TPanel(Parent);
    P->SetParent(Parent);
    P->SetAlign(Align);
    if (Align == alTop || Align == alBottom)
        P->SetHeight(Size);
    else if (Align == alLeft || Align == alRight)
        P->SetWidth(Size);
    P->SetColor(Color);
    return P;
}

TButton* NewButton(TWinControl* Parent, const char* Caption, int X, const char* Hint) {
    auto* B = new TButton(Parent);
    B->SetParent(Parent);
    B->SetBounds(X, 8, 80, 25);
    B->SetCaption(Caption);
    B->Hint = Hint;
    B->SetShowHint(true);
    return B;
}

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
        std::fprintf(stderr, "guidemo: %s\n", E.Message.c_str());
        return false;
    }
}

// The panels form, as the application's main form.
void BuildPanelsForm(TApplication& App) {
    TForm* Form = App.CreateForm<TForm>();
    Form->SetCaption("Class library demo");
    Form->SetBorderStyle(bsSizeable);
    Form->SetBoundsRect(TRect(kFormBounds));

    TPanel* ToolBar = NewPanel(Form, alTop, 41, kToolBarColor);
    NewButton(ToolBar, "&Open", 8, "Opens a file");
    NewButton(ToolBar, "&Save", 96, "Saves the file");
    TPanel* Status = NewPanel(Form, alBottom, 22, kStatusColor);
    Status->SetCaption("Ready");
    Status->Font()->SetColor(clWhite);
    Status->SetAlignment(taLeftJustify);
    NewPanel(Form, alLeft, 90, kSideColor);
    TPanel* Body = NewPanel(Form, alClient, 0, clBtnFace);
    Body->SetBorderWidth(8);
    auto* Title = new TLabel(Body);
    Title->SetParent(Body);
    Title->SetAlign(alTop);
    Title->SetCaption("Nested aligned panels");
    Title->Font()->SetStyle({fsBold});
    TPanel* Inner = NewPanel(Body, alClient, 0, kInnerColor);
    Inner->SetBevelOuter(bvLowered);
    Inner->SetCaption("Client area");
}

} // namespace

int main(int argc, char** argv) {
    std::string Screenshot;
    int RunMs = 0; // none: until the form is closed
    bool StdForm = false;
    for (int I = 1; I < argc; ++I) {
        if (!std::strcmp(argv[I], "--form") && I + 1 < argc)
            StdForm = !std::strcmp(argv[++I], "std");
        else if (!std::strcmp(argv[I], "--screenshot") && I + 1 < argc)
            Screenshot = argv[++I];
        else if (!std::strcmp(argv[I], "--run-ms") && I + 1 < argc)
            RunMs = std::max(1, std::atoi(argv[++I]));
        else {
            std::fprintf(stderr, "usage: guidemo [--form panels|std] [--screenshot FILE.png] [--run-ms N]\n");
            return 2;
        }
    }
    StartWindowSystem();
    if (RunMs == 0 && DisplayIsInMemory()) RunMs = kInMemoryRunMs;
    bool Ok = true;
    bool Shot = false; // read by the idle handler for the whole loop
    {
        TApplication App(nullptr);
        App.Initialize();
        App.Title = "Class library demo";
        if (StdForm) {
            // Closing it ends the program, as closing the panels form (the main form) does.
            TForm* Form = BuildStdDemoForm(&App).Form;
            Form->OnClose = [&App](TObject*, TCloseAction&) { App.Terminate(); };
            Form->Show();
        } else
            BuildPanelsForm(App);

        if (!Screenshot.empty()) {
            // The loop's first idle turn comes once every window shown has painted: the picture then
            // shows all of it, however long a busy machine took to get there.
            App.OnIdle = [&](TObject*, bool&) {
                if (Shot) return;
                Shot = true;
                Ok = SaveScreen(Screenshot);
                App.Terminate();
            };
        } else if (RunMs > 0) {
            auto* Quit = new TTimer(&App);
            Quit->SetInterval(static_cast<unsigned>(RunMs));
            Quit->SetOnTimer([&App](TObject*) { App.Terminate(); });
        }
        App.Run();
    }
    StopWindowSystem();
    return Ok ? 0 : 1;
}
