// The vantlor executable. Options:
//   --screenshot FILE   saves a PNG of the main window once it has painted, then closes it and ends.
#include "app/start/FormPicture.h"
#include "app/start/MainWindowFactory.h"
#include "app/start/Startup.h"
#include "platform/win/WindowSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string Screenshot;
    for (int I = 1; I < argc; ++I) {
        if (std::strcmp(argv[I], "--screenshot") == 0 && I + 1 < argc) {
            Screenshot = argv[++I];
        } else {
            std::fprintf(stderr, "usage: %s [--screenshot FILE]\n", argv[0]);
            return 2;
        }
    }
    // The desktop's logout, kill and Ctrl+C close the program as its close button does.
    win::EndSessionOnSignals();
    win::StartWindowSystem();
    TStartOptions Options;
    Options.CreateMainForm = &CreateMainWindow;
    bool ScreenshotFailed = false;
    if (!Screenshot.empty()) {
        Options.RunLoop = [&](TApplication& App) {
            TCustomForm* Main = App.MainForm();
            if (!Main) return;
            Main->Show();
            App.ProcessMessages();
            Main->Update();
            ScreenshotFailed = !SaveFormPicture(Main, Screenshot);
            Main->Close();
            App.ProcessMessages();
        };
    }
    const int Status = RunVantlor(Options);
    win::StopWindowSystem();
    if (ScreenshotFailed) {
        std::fprintf(stderr, "could not save %s\n", Screenshot.c_str());
        return 1;
    }
    return Status;
}
