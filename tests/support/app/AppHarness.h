#pragma once
// The application test harness: runs the real start-up of vantlor in this process on the headless
// display, against a fresh copy of the runtime folder, and lets a test act as the user.
//
//   AppHarness H;                              // headless display, virtual clock, runtime folder copy
//   H.WhenForm("DVDSourceForm", [&](TCustomForm* F) { ... });   // inside that form's modal loop
//   H.AnswerMessageBox("Vantlor", "OK");       // the next box with that caption: its text is kept
//   int Status = H.Run([&] {                   // the script runs where the event loop would
//       H.ClickCentre(H.Find<TControl>("MainForm", "btnOpenDVD"));
//       H.SavePng(H.FindForm("MainForm"), "main.png");            // into build/pngs/
//   });                                        // then the main window closes and the exit runs
//
// - Folder(): the stand-in executable folder (Vantlor.ini, LastVideoProfile.pf, profiles/ land there);
//   its Drives.ini is the build's (drive D: is the sample DVD); WriteDrives() names others.
// - Trace: every step of the start-up and exit in turn ("stores", "splash", "Loading Profiles...",
//   "main form", "loop", "shadow map freed", "stores written", "forms destroyed"...).
// - FakeDVDEngine (FakeDVDEngine.h): make one before Run for a scripted engine with a call trace.
// - Shell "open" goes to a recording program (ShellOpened()), shutdown requests are counted
//   (ShutdownRequests); the virtual clock moves with Advance(ms) and with every wait of a loop, and
//   follows real time inside FollowRealTime.
// - AppHarness(AppHarness::OnRunningWindowSystem) runs on a window system the test started itself
//   (the X11 backend): no headless display, clock or synthetic input then; the test acts through its
//   own means and the real clock runs.
#include "app/start/Startup.h"
#include "platform/gui/Forms.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "tests/app/AppFolder.h"
#include "tests/support/RecordingOpener.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class AppHarness {
public:
    AppHarness();
    struct RunningWindowSystem {};
    static constexpr RunningWindowSystem OnRunningWindowSystem{};
    explicit AppHarness(RunningWindowSystem);
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    AppFolder& Folder() { return FFolder; }
    win::backend::HeadlessBackend& Display() { return FSession->Display(); }
    // Rewrites Drives.ini: letter -> folder or image, with a volume label each.
    void WriteDrives(const std::vector<std::pair<char, std::string>>& Drives,
                     const std::vector<std::pair<char, std::string>>& Labels = {});

    // Runs start-up, Script in place of the event loop, and the exit; returns the exit status.
    // The main window is closed after the script unless the script closed it. The main window is made
    // by the executable's own factory unless MakeMainForm is given.
    int Run(std::function<void()> Script = {});
    std::function<TCustomForm*(TApplication&)> MakeMainForm;
    std::vector<std::string> Trace;
    // Runs after each step is traced (a look at the splash while it shows, say).
    std::function<void(const std::string& Step)> OnStep;

    // ---- finding and acting
    // A shown or hidden form by its Name (or, failing that, by its caption).
    TCustomForm* FindForm(const std::string& Name);
    template <class T> T* Find(const std::string& Form, const std::string& Control) {
        TCustomForm* F = FindForm(Form);
        return F ? dynamic_cast<T*>(F->FindComponent(Control)) : nullptr;
    }
    void ClickCentre(TControl* Control);
    void Pump();
    void Advance(unsigned Milliseconds);
    // Runs Work with the clock following real time (a conversion by the real engine, whose threads
    // take real time); the virtual clock then goes on from the time reached.
    void FollowRealTime(const std::function<void()>& Work);

    // ---- nested modal loops
    // Then runs once, the next time a form with that Name or caption is shown (inside its modal loop).
    void WhenForm(const std::string& NameOrCaption, std::function<void(TCustomForm*)> Then);
    struct MessageSeen {
        std::string Caption;
        std::string Text;
        std::vector<std::string> Buttons;
    };
    // The next message box with Caption is answered by its button of that caption (without the
    // hot-key mark: "Yes" for "&Yes"); Messages keeps what each box said and offered. Look, when
    // given, sees the box first, as it stands on the display.
    void AnswerMessageBox(const std::string& Caption, const std::string& Button,
                          std::function<void(TCustomForm*)> Look = {});
    std::vector<MessageSeen> Messages;

    // ---- recorders and pictures
    // What the shell was asked to open ("<argument count>|<first argument>|<input>"), waiting for it.
    std::string ShellOpened() { return FOpener->Received(); }
    int ShutdownRequests = 0;
    bool SavePng(TCustomForm* Form, const std::string& Name);

private:
    void Poll();
    void StartPolling();

    std::unique_ptr<win::backend::HeadlessSession> FSession;
    AppFolder FFolder;
    TempFolder FScratch;
    std::unique_ptr<RecordingOpener> FOpener;
    struct Waiting {
        std::string Name;
        std::function<void(TCustomForm*)> Then;
    };
    std::deque<Waiting> FWaiting;
    std::vector<win::HWND> FSeen;
    TTimer* FPoller = nullptr;
};

} // namespace testing_support
