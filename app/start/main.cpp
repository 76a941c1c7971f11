// The vantlor executable. Options:
//   --screenshot FILE   saves a PNG of the main window once it has painted, then closes it and ends.
#include "app/start/FormPicture.h"
#include "app/start/MainWindowFactory.h"
#include "app/start/Startup.h"
#include "app/start/Version.h"
#include "platform/win/WindowSystem.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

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
    // The desktop's logout, kill and Ctrl+C close the program as its close button does. That takes a
    // thread of its own, the first the program starts: where none can be started (a limit on the
    // user's processes), no preview and no run could work either, and the program says why and ends.
    try {
        win::EndSessionOnSignals();
    } catch (const std::system_error& E) {
        std::fprintf(stderr, "%s cannot start: no thread can be started: %s\n", VantlorName, E.what());
        return StartupFailedExitCode;
    }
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
