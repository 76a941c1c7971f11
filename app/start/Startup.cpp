#include "app/start/Startup.h"

#include "app/EnvLoader.h"
#include "app/Myshelllib.h"
#include "app/base/WndShadow.h"
#include "app/start/CoverFrm.h"
#include "app/start/ResourceFrm.h"
#include "app/start/Version.h"
#include "engine/dvd/DVDEngine.h"
#include "output/encoders/SettingForms.h"
#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/win/WindowSystem.h"
#include "rz/base/RzThemeSrv.h"
#include "skin/boxes/InstallSkinBoxes.h"
#include "skin/controls/InstallSkinControls.h"
#include "skin/extra/InstallSkinExtras.h"

#include <exception>
#include <memory>

namespace {

void Note(const std::function<void(const std::string&)>& Trace, const char* Step) {
    if (Trace) Trace(Step);
}

// The engine runs this during its long calls so that the windows stay alive.
void PumpApplicationMessages() {
    if (Application) Application->ProcessMessages();
}

// Shows the main window as the event loop would and waits, at most this long, until its first
// picture is on the screen: a window manager that maps it late keeps the splash up meanwhile.
constexpr win::DWORD kMainFormOnScreenMs = 5000;

void ShowMainFormOnScreen(TApplication& App) {
    TCustomForm* Main = App.MainForm();
    if (!Main || !App.ShowMainForm) return;
    Main->Show();
    Main->Update();
    win::WaitUntilOnScreen(Main->Handle(), kMainFormOnScreenMs);
}

} // namespace

TStartup::TStartup(std::function<void(const std::string&)> Trace) : FTrace(std::move(Trace)) {
    Note(FTrace, "stores");
    InitShadowWindowMap();
    Note(FTrace, "shadow map");
}

TStartup::~TStartup() {
    FinalizeShadowWindowMap();
    Note(FTrace, "shadow map freed");
    // FStores goes next: the language manager and the settings write the settings file.
}

void InstallSkinLibraries() {
    // The form component brings its own menus; the controls' libraries register with its skin walk.
    InstallSkinControls();
    InstallSkinBoxes();
    InstallSkinExtras();
}

int VantlorWinMain(TApplication& App, const TStartOptions& Options, std::exception_ptr StoresFailure) {
    const auto& Trace = Options.Trace;
    std::unique_ptr<TCoverForm> Cover;
    try {
        App.Initialize();
        Note(Trace, "application");
        if (StoresFailure) std::rethrow_exception(StoresFailure);
        CWndShadow::RegisterShadowClass(0);
        Note(Trace, "shadow class");
        SetDVDEngineMessagePump(&PumpApplicationMessages);
        if (!EnvLoader().Load(ExecutableFolder() + EnvironmentFileName)) {
            Note(Trace, "environment missing");
            ShowMessageBox(MissingEnvironmentText, MissingEnvironmentCaption, MissingEnvironmentFlags);
            return MissingEnvironmentExitCode;
        }
        Note(Trace, "environment");
        App.Title = std::string(VantlorName) + " " + "v" + VantlorVersion;
        Screen->SetCursor(crHourGlass);

        Cover = std::make_unique<TCoverForm>(&App);
        Cover->Show();
        Cover->Repaint();
        Note(Trace, "splash");

        ResourceForm = new TResourceForm(&App);
        Note(Trace, "resource form");
        Cover->ShowStatus(LoadingResourcesText);
        Note(Trace, LoadingResourcesText);
        ResourceForm->LoadSkins();
        Note(Trace, "skins");
        Cover->ShowStatus(LoadingProfilesText);
        Note(Trace, LoadingProfilesText);
        ResourceForm->LoadProfiles();
        Cover->Repaint();
        Note(Trace, "profiles");
        Cover->ShowStatus(StartingText);
        Note(Trace, StartingText);

        if (Options.CreateMainForm) Options.CreateMainForm(App);
        Note(Trace, "main form");
        // The splash goes only once the main window's first picture is on the screen: closed before,
        // nothing of ours would show until the window manager has mapped the main window.
        ShowMainFormOnScreen(App);
        Note(Trace, "main form shown");
        Cover->Close();
        Cover.reset();
        Note(Trace, "splash gone");
        win::StartupComplete();
        Screen->SetCursor(crDefault);

        Note(Trace, "loop");
        if (Options.RunLoop)
            Options.RunLoop(App);
        else
            App.Run();
        Note(Trace, "loop ended");
        return 0;
    } catch (const std::exception& E) {
        // The splash goes first, so that the message is not hidden behind it.
        Cover.reset();
        Screen->SetCursor(crDefault);
        Note(Trace, "start-up failed");
        App.ShowException(E);
    } catch (...) {
        Cover.reset();
        Screen->SetCursor(crDefault);
        Note(Trace, "start-up failed");
        App.ShowException(Exception(""));
    }
    return StartupFailedExitCode;
}

int RunVantlor(const TStartOptions& Options) {
    // The stores start before the application object; what stops them is shown by the application's
    // handler all the same, as the first thing the main routine does.
    std::unique_ptr<TStartup> Startup;
    std::exception_ptr StoresFailure;
    try {
        Startup = std::make_unique<TStartup>(Options.Trace);
    } catch (...) {
        StoresFailure = std::current_exception();
    }
    InstallSkinLibraries();
    // The presets' "Custom..." entries make their dialogs through this.
    RegisterSettingForms();
    auto App = std::make_unique<TApplication>(nullptr);
    const int Status = VantlorWinMain(*App, Options, StoresFailure);
    Startup.reset();
    Note(Options.Trace, "stores written");
    App.reset();
    ResourceForm = nullptr;
    Note(Options.Trace, "forms destroyed");
    // The component library's theme unit: its service object, then every reference to the theme
    // library still held, so that the library is unloaded.
    FreeThemeServices();
    while (rz_theme::ThemeLibraryReferences() > 0)
        FreeThemeLibrary();
    Note(Options.Trace, "theme binding released");
    return Status;
}
