// The application's start-up and exit, in their fixed order:
//   the stores (settings, environment defaults, languages) and the shadow map   (TStartup)
//   the application object
//   the main routine: shadow class, environment file (or -1), title, splash, resource form, skins,
//     profiles and lists, main window, the main window on the screen, splash gone, event loop
//   exit: the shadow map, then the stores write; the application object destroys the forms (the main
//     window, then the resource form); the component library's theme binding is released.
#pragma once

#include "app/AppStores.h"
#include "platform/gui/Forms.h"

#include <exception>
#include <functional>
#include <string>

struct TStartOptions {
    // Makes the main window through the application object's form factory (App.CreateForm<...>).
    std::function<TCustomForm*(TApplication& App)> CreateMainForm;
    // The event loop; Application::Run when empty. Tests play their script here.
    std::function<void(TApplication& App)> RunLoop;
    // Hears each step of the start-up and exit in turn.
    std::function<void(const std::string& Step)> Trace;
};

// The stores and the shadow map with the lifetime the start-up needs: made before the application
// object, gone after the event loop (the shadow map first, then the stores write the settings file).
class TStartup {
public:
    explicit TStartup(std::function<void(const std::string&)> Trace = {});
    ~TStartup();
    TStartup(const TStartup&) = delete;
    TStartup& operator=(const TStartup&) = delete;

private:
    std::function<void(const std::string&)> FTrace;
    AppStores FStores;
};

constexpr int MissingEnvironmentExitCode = -1;
// An exception that escapes the start-up ends the process with this status, not with success.
constexpr int StartupFailedExitCode = 1;
constexpr const char* EnvironmentFileName = "Vantlor.dat";
constexpr const char* MissingEnvironmentText =
    "Application failed to initialize properly, Please reinstall the application!";
constexpr const char* MissingEnvironmentCaption = "Initialization error!";
constexpr unsigned MissingEnvironmentFlags = 16;
constexpr const char* LoadingResourcesText = "Loading UI resources...";
constexpr const char* LoadingProfilesText = "Loading Profiles...";
constexpr const char* StartingText = "Starting...";

// The main routine between the application object's birth and its end. A failure of the stores'
// start (StoresFailure) is shown and ends it as any failure of its own steps does.
int VantlorWinMain(TApplication& App, const TStartOptions& Options,
                   std::exception_ptr StoresFailure = nullptr);

// The whole process after the window system started: start-up object, application object, main
// routine and the exit in order. Returns the process's exit status.
int RunVantlor(const TStartOptions& Options);

// Once per process, before the first skinned form: the skinned controls take effect.
void InstallSkinLibraries();
