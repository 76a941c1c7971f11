// Opening the help through the shell, with the help's pages as the way out on a desktop that has no
// viewer for the compiled file.
#include "app/Myshelllib.h"

#include "platform/core/Files.h"
#include "platform/gui/Forms.h"
#include "platform/sys/DesktopMime.h"
#include "platform/sys/Shell.h"
#include "platform/win/WindowSystem.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kCaption = "Vantlor";
constexpr const char* kNothingOpensHelp = "No program on this desktop opens the help.\n"
                                          "Open this file with a web browser:\n";
// How often the opener is looked at while it decides; it ends as soon as it has handed the file on.
constexpr unsigned kOpenerPollMs = 100;
// The busy cursor shows while the opener decides, which takes seconds when it tries one program after
// another and finds none. An opener may also stay until the program it started ends: by then that
// program shows the help, and the cursor goes back.
constexpr unsigned kBusyCursorMs = 10000;

// The files to hand the shell in turn, and the opener of the one being tried. The opener is the
// desktop's: it ends with 0 once a program has taken the file and with another status when none
// would, so each file is tried only once the one before has failed.
class THelpOpener : public TComponent {
public:
    explicit THelpOpener(TComponent* AOwner)
        : TComponent(AOwner), FTimer(new TTimer(this)), FBusyTimer(new TTimer(this)) {
        FTimer->SetEnabled(false);
        FTimer->SetInterval(kOpenerPollMs);
        FTimer->SetOnTimer([this](TObject*) { Look(); });
        FBusyTimer->SetEnabled(false);
        FBusyTimer->SetInterval(kBusyCursorMs);
        FBusyTimer->SetOnTimer([this](TObject*) { EndBusy(); });
        GOpener = this;
    }
    ~THelpOpener() override {
        Forget();
        GOpener = nullptr;
    }

    static THelpOpener* Instance() { return GOpener ? GOpener : new THelpOpener(Application); }
    static bool Waiting() { return GOpener != nullptr && GOpener->FProcess != nullptr; }

    void Open(const std::function<void(const std::string&)>& Tell) {
        Forget();
        EndBusy();
        FTell = Tell;
        Screen->SetCursor(crHourGlass);
        FBusyTimer->SetEnabled(true);
        // Said before the desktop's database is asked below, which keeps the loop waiting: what the
        // window painted for it goes to the display now, or it would show only once the loop runs again.
        if (FTell) FTell(HelpOpeningText);
        win::FlushDisplay();
        const std::string Compiled = GetHelpFilePath();
        FFiles = {Compiled, GetHelpPagePath()};
        // Where the desktop names no program for the compiled file, its opener hands the file to one
        // that takes anything (a web browser, which offers it as a download) and reports success: the
        // pages go to the shell at once instead.
        if (FileExists(Compiled) && sys::DesktopProgramFor(Compiled) == std::optional<std::string>(""))
            FFiles.erase(FFiles.begin());
        FNext = 0;
        TryNext();
    }

private:
    void TryNext() {
        while (FNext < FFiles.size()) {
            win::SHELLEXECUTEINFO Info;
            Info.fMask = win::SEE_MASK_NOCLOSEPROCESS | win::SEE_MASK_FLAG_NO_UI;
            Info.hwnd = reinterpret_cast<const void*>(Application->Handle());
            Info.lpVerb = "open";
            Info.lpFile = FFiles[FNext++].c_str();
            if (win::ShellExecuteEx(&Info)) {
                FProcess = Info.hProcess;
                FTimer->SetEnabled(true);
                return;
            }
        }
        EndBusy();
        ShowMessageBox(kNothingOpensHelp + GetHelpPagePath(), kCaption, kMessageBoxInformation);
    }

    void Look() {
        if (win::WaitForSingleObject(FProcess, 0) != win::WAIT_OBJECT_0) return;
        win::DWORD Status = 0;
        win::GetExitCodeProcess(FProcess, &Status);
        Forget();
        if (Status != 0)
            TryNext();
        else
            EndBusy();
    }

    // As the busy-cursor guard ends: the default cursor.
    void EndBusy() {
        if (!FBusyTimer->Enabled()) return;
        FBusyTimer->SetEnabled(false);
        Screen->SetCursor(crDefault);
        if (auto Tell = std::exchange(FTell, {})) Tell("");
    }

    void Forget() {
        FTimer->SetEnabled(false);
        if (FProcess != nullptr) win::CloseHandle(FProcess);
        FProcess = nullptr;
    }

    static inline THelpOpener* GOpener = nullptr;
    TTimer* FTimer;
    TTimer* FBusyTimer; // on while the busy cursor shows
    win::HANDLE FProcess = nullptr;
    std::vector<std::string> FFiles;
    std::size_t FNext = 0;
    std::function<void(const std::string&)> FTell;
};

} // namespace

void OpenHelpFile(const std::function<void(const std::string& Line)>& Tell) {
    if (Application) THelpOpener::Instance()->Open(Tell);
}

bool HelpFileOpening() {
    return THelpOpener::Waiting();
}
