/*
 * Runs the whole program inside a test, on a private copy of the built runtime folder, and plays
 * the user. Run passes RunVantlor hooks that record the start-up steps, start a polling timer and
 * put the test's script in the place of the main loop. The script runs between two pumps, while
 * forms that open in the meantime are met by the timer, which matches them against the waiting
 * list filled by WhenForm and AnswerMessageBox. Such answers must therefore be registered before
 * the form they are meant for blocks the script.
 */
#include "tests/support/app/AppHarness.h"

#include "app/start/FormPicture.h"
#include "app/start/MainWindowFactory.h"
#include "platform/gui/StdCtrls.h"
#include "platform/sys/Shutdown.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kPollTick = 10;

// What the build leaves in the runtime folder that a run writes or that is not data.
bool LeftOut(const fs::path& Name) {
    // Compares the last path component alone; the copy loop asks about top-level entries, so a
    // file of the same name deeper in a subfolder is still copied.
    const std::string N = Name.filename().string();
    return N == "vantlor" || N == "Vantlor.ini" || N == "LastVideoProfile.pf";
}

std::string LabelText(TCustomForm* Form) {
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* L = dynamic_cast<TLabel*>(Form->Components(I))) return L->Caption();
    return "";
}

// A caption as it reads, without the hot-key marks ("&Yes" -> "Yes", "&&" -> "&").
std::string Plain(const std::string& Caption) {
    std::string Out;
    for (std::size_t I = 0; I < Caption.size(); ++I) {
        // Skips the mark and takes the next character unseen, which is how "&&" yields one "&". A
        // lone "&" at the very end has nothing to mark and stays.
        if (Caption[I] == '&' && I + 1 < Caption.size()) ++I;
        Out += Caption[I];
    }
    return Out;
}

} // namespace

// The delegated constructor finishes first, so the folder and the opener are ready before the
// headless session starts. FollowRealTime and Advance use that session's clock and need this
// constructor.
AppHarness::AppHarness() : AppHarness(OnRunningWindowSystem) {
    FSession = std::make_unique<win::backend::HeadlessSession>();
}

AppHarness::AppHarness(RunningWindowSystem) {
    const fs::path Bin = BinaryDir() + "/bin";
    for (const auto& Entry : fs::directory_iterator(Bin)) {
        if (LeftOut(Entry.path())) continue;
        fs::copy(Entry.path(), fs::path(FFolder.Bin()) / Entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    FOpener = std::make_unique<RecordingOpener>(FScratch.Path());
    // Counts the request and reports success. The lambda holds this, so the destructor replaces it
    // before anything else goes.
    sys::SetShutdownRequester([this] {
        ++ShutdownRequests;
        return true;
    });
}

AppHarness::~AppHarness() {
    sys::SetShutdownRequester({});
    FOpener.reset();
    FSession.reset();
}

// Rewrites Drives.ini whole on each call: drives and labels from an earlier call are lost unless
// passed again.
void AppHarness::WriteDrives(const std::vector<std::pair<char, std::string>>& Drives,
                             const std::vector<std::pair<char, std::string>>& Labels) {
    std::ofstream Out(FFolder.Bin() + "Drives.ini");
    Out << "[Drives]\n";
    for (const auto& [Letter, Path] : Drives)
        Out << Letter << "=" << Path << "\n";
    Out << "[Labels]\n";
    for (const auto& [Letter, Label] : Labels)
        Out << Letter << "=" << Label << "\n";
}

int AppHarness::Run(std::function<void()> Script) {
    TStartOptions Options;
    Options.CreateMainForm =
        MakeMainForm ? MakeMainForm : std::function<TCustomForm*(TApplication&)>(&CreateMainWindow);
    Options.Trace = [this](const std::string& Step) {
        // The timer is owned by Application, so polling waits for this step; it starts before
        // OnStep, which may already open a form.
        Trace.push_back(Step);
        // Forms of the start-up itself (its message boxes) are answered too.
        if (Step == "application") StartPolling();
        if (OnStep) OnStep(Step);
    };
    Options.RunLoop = [&](TApplication& App) {
        if (TCustomForm* Main = App.MainForm()) Main->Show();
        Pump();
        if (Script) Script();
        // Asks for the main form again, as the script may have closed it; one no longer visible is
        // not closed twice.
        if (TCustomForm* Main = App.MainForm(); Main && Main->Visible()) Main->Close();
        Pump();
    };
    const int Status = RunVantlor(Options);
    FPoller = nullptr; // freed with the application object
    return Status;
}

void AppHarness::StartPolling() {
    FPoller = new TTimer(Application);
    FPoller->SetInterval(kPollTick);
    FPoller->SetOnTimer([this](TObject*) { Poll(); });
    FPoller->SetEnabled(true);
}

// Serves at most one form per tick. Among the waiting entries that match a form the earliest
// registered wins, and a window already served is passed over, so two answers for the same caption
// go to two successive boxes.
void AppHarness::Poll() {
    if (FWaiting.empty() || !Screen) return;
    for (int I = 0; I < Screen->FormCount(); ++I) {
        TCustomForm* F = Screen->Forms(I);
        if (!F->Visible() || !F->HandleAllocated()) continue;
        if (std::find(FSeen.begin(), FSeen.end(), F->WindowHandle()) != FSeen.end()) continue;
        auto It = std::find_if(FWaiting.begin(), FWaiting.end(), [F](const Waiting& W) {
            return W.Name == F->Name() || W.Name == F->Caption();
        });
        if (It == FWaiting.end()) continue;
        // The callback may run a loop that polls again. Taking it out, dropping its entry and
        // marking the window first keeps that nested poll from serving the same form or entry
        // twice.
        auto Then = std::move(It->Then);
        FWaiting.erase(It);
        FSeen.push_back(F->WindowHandle());
        Then(F);
        return; // the forms may have changed
    }
}

void AppHarness::WhenForm(const std::string& NameOrCaption, std::function<void(TCustomForm*)> Then) {
    FWaiting.push_back({NameOrCaption, std::move(Then)});
}

// Look sees the box before it is answered. Button is compared without hot-key marks, so "Yes"
// finds "&Yes"; with no such button the box is cancelled, so that its modal loop ends instead of
// holding up the test.
void AppHarness::AnswerMessageBox(const std::string& Caption, const std::string& Button,
                                  std::function<void(TCustomForm*)> Look) {
    WhenForm(Caption, [this, Button, Look = std::move(Look)](TCustomForm* Box) {
        if (Look) Look(Box);
        MessageSeen Seen{Box->Caption(), LabelText(Box), {}};
        TButton* Choice = nullptr;
        for (int I = 0; I < Box->ComponentCount(); ++I)
            if (auto* B = dynamic_cast<TButton*>(Box->Components(I))) {
                Seen.Buttons.push_back(Plain(B->Caption()));
                if (Plain(B->Caption()) == Button) Choice = B;
            }
        Messages.push_back(Seen);
        if (Choice)
            ClickCentre(Choice);
        else
            Box->SetModalResult(mrCancel);
    });
}

// A name match on any form beats a caption match, hence two passes. Hidden forms are found too.
TCustomForm* AppHarness::FindForm(const std::string& Name) {
    if (!Screen) return nullptr;
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (Screen->Forms(I)->Name() == Name) return Screen->Forms(I);
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (Screen->Forms(I)->Caption() == Name) return Screen->Forms(I);
    return nullptr;
}

void AppHarness::ClickCentre(TControl* Control) {
    if (!Control) return;
    const TPoint P = Control->ClientToScreen(TPoint(Control->Width() / 2, Control->Height() / 2));
    Display().Click(P.X, P.Y);
}

void AppHarness::Pump() {
    if (Application) Application->ProcessMessages();
}

namespace {

// Real milliseconds on top of where the virtual clock stood.
class FollowingClock : public win::Clock {
public:
    explicit FollowingClock(std::uint64_t BaseMs) : FBase(BaseMs), FStart(std::chrono::steady_clock::now()) {}
    std::uint64_t NowMs() override {
        return FBase + static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                      std::chrono::steady_clock::now() - FStart)
                                                      .count());
    }
    void Sleep(std::uint32_t Ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }

private:
    std::uint64_t FBase;
    std::chrono::steady_clock::time_point FStart;
};

} // namespace

// Lets Work run on real time, then brings the virtual clock up to where it ended. From 5000, work
// lasting 120 ms ends at 5120 and the virtual clock advances by 120, so time does not jump back
// when the scope closes. If the virtual clock is already further on, it is left alone.
void AppHarness::FollowRealTime(const std::function<void()>& Work) {
    win::VirtualClock& Virtual = FSession->Clock();
    FollowingClock Real(Virtual.Peek());
    {
        win::ScopedClock Scope(Real);
        Work();
    }
    const std::uint64_t Reached = Real.NowMs();
    if (Reached > Virtual.Peek()) Virtual.Advance(Reached - Virtual.Peek());
}

// Pumps after moving the clock, so that timers which have come due are handled before the call
// returns.
void AppHarness::Advance(unsigned Milliseconds) {
    FSession->Clock().Advance(Milliseconds);
    Pump();
}

bool AppHarness::SavePng(TCustomForm* Form, const std::string& Name) {
    const std::string Dir = BinaryDir() + "/pngs";
    fs::create_directories(Dir);
    return SaveFormPicture(Form, Dir + "/" + Name);
}

} // namespace testing_support
