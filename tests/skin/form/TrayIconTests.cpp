// The tray icon on the recorded notification area of the headless display, with a clock that moves
// only when told: the icon record, click timing, menus, icon cycling, minimising into the tray and
// back, and a display without a notification area.
#include "SkinFormFixture.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrame.h"
#include "skin/form/TrayIcon.h"

#include "platform/core/Clock.h"
#include "platform/gdi/Pictures.h"
#include "platform/gui/Frame.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Menus.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/backends/headless/Headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// A display whose notification area is missing, or goes away and comes back.
class NoTrayBackend : public backend::HeadlessBackend {
public:
    bool Missing = true;
    // Only adding or changing an icon fails while Missing is set. A call with a null Icon still
    // goes to the base class and returns its result, and once Missing is cleared every call does.
    bool SetTrayIcon(std::uint64_t Key, const backend::TrayIconDesc* Icon) override {
        return !(Missing && Icon) && HeadlessBackend::SetTrayIcon(Key, Icon);
    }
};

// Fills a square bitmap of side kTrayIconSize with one colour, so that the single pixel
// ShownColour reads from the middle is enough to tell which image is in the tray.
std::unique_ptr<TBitmap> Solid(TColor Colour) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(kTrayIconSize, kTrayIconSize);
    B->Canvas()->Brush()->SetColor(Colour);
    B->Canvas()->FillRect(TRect{0, 0, kTrayIconSize, kTrayIconSize});
    return B;
}

// A popup menu that records where it was asked to open.
class TRecordingMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    // Does not call the base class: the call is only written down and no menu opens, so the test
    // goes on at once and can compare the position with the cursor's.
    void Popup(int X, int Y) override {
        Log->push_back("popup " + std::to_string(X) + "," + std::to_string(Y));
    }
    // Not owned, and used by Popup without a check, so a test must set it before anything can make
    // the menu pop up.
    Strings* Log = nullptr;
};

// Runs a small application with one visible main form on a headless display. Icon and menu
// handlers write into FLog in the order they are called, so a test checks both what happened and
// in which order by comparing the whole list.
class TrayIconTest : public ::testing::Test {
protected:
    // The default display has a notification area. A test that needs another one calls Stop and
    // then Start with its own backend, and TearDown then stops that second run.
    void SetUp() override { Start(std::make_unique<backend::HeadlessBackend>()); }
    // The virtual clock is in place before the window system and the application start, so they
    // run on it from the beginning. The form is shown and the messages pumped before the test's
    // own code starts.
    void Start(std::unique_ptr<backend::HeadlessBackend> Display) {
        FClock = std::make_unique<VirtualClock>(1000);
        FScope = std::make_unique<ScopedClock>(*FClock);
        // The raw pointer has to be taken before the move below hands the backend over. It is good
        // only until StopWindowSystem.
        FDisplay = Display.get();
        StartWindowSystem(std::move(Display));
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        FMain = FApp->CreateForm<TForm>();
        FMain->SetName("Main");
        FMain->SetBounds(100, 100, 300, 200);
        FMain->Show();
        Pump();
    }
    void TearDown() override { Stop(); }
    // Takes things down in the reverse of Start: the application with its forms while the window
    // system still runs, and the clock last. FMain and FDisplay are not cleared, so they must not
    // be used again until Start has set them anew.
    void Stop() {
        FApp.reset();
        StopWindowSystem();
        FScope.reset();
        FClock.reset();
    }
    void Pump() { FApp->ProcessMessages(); }
    // The clock jumps in one step and the messages are pumped afterwards, so handlers that became
    // due have run by the time this returns.
    void Wait(unsigned Ms) {
        FClock->Advance(Ms);
        Pump();
    }
    // The icon belongs to the main form and is not shown yet; tests call ShowIcon themselves. The
    // log gives buttons by number, 0 for left, 1 for right and 2 for middle. A press is logged
    // with its position, a release without, hence "down 0 600,700" but "up 0".
    TspTrayIcon* MakeIcon(TColor Colour = clRed) {
        auto* T = new TspTrayIcon(FMain);
        TIcon Icon;
        auto B = Solid(Colour);
        TspTrayIcon::BitmapToIcon(B.get(), &Icon, clNone);
        T->SetIcon(&Icon);
        T->OnClick = [this](TObject*) { FLog.push_back("click"); };
        T->OnDblClick = [this](TObject*) { FLog.push_back("double"); };
        T->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState, int X, int Y) {
            FLog.push_back("down " + std::to_string(B) + " " + std::to_string(X) + "," + std::to_string(Y));
        };
        T->OnMouseUp = [this](TObject*, TMouseButton B, TShiftState, int, int) {
            FLog.push_back("up " + std::to_string(B));
        };
        return T;
    }
    // Gives the first icon in the display's map, or 0 when there is none. With two icons shown,
    // Input reaches just that one.
    std::uint64_t Key() { return FDisplay->TrayIcons().empty() ? 0 : FDisplay->TrayIcons().begin()->first; }
    // There must be an icon in the tray: an empty map has no first entry to refer to. Tests
    // therefore check the number of icons first where it is in doubt.
    const backend::TrayIconDesc& Shown() { return FDisplay->TrayIcons().begin()->second; }
    // Sends a mouse or balloon message as the notification area would, then pumps so that the
    // icon's handlers have written to FLog before the next line.
    void Input(UINT Message) {
        FDisplay->TrayInput(Key(), Message);
        Pump();
    }
    // The colour of the icon shown in the tray (0xAARRGGBB).
    std::uint32_t ShownColour() { return Shown().Icon->Row32(kTrayIconSize / 2)[kTrayIconSize / 2]; }

    std::unique_ptr<VirtualClock> FClock;
    std::unique_ptr<ScopedClock> FScope;
    backend::HeadlessBackend* FDisplay = nullptr;
    std::unique_ptr<TApplication> FApp;
    TForm* FMain = nullptr;
    Strings FLog;
};

TEST_F(TrayIconTest, TheRecordReachesTheTrayWithItsLimitsAndBalloons) {
    TspTrayIcon* T = MakeIcon(clRed);
    T->SetHint(std::string(200, 'h'));
    ASSERT_TRUE(T->ShowIcon());
    ASSERT_EQ(FDisplay->TrayIcons().size(), 1u);
    // The record's text fields have a fixed size and keep one place for the ending zero: 128
    // characters hold a tip of 127. In the same way the balloon title below is cut from 100 to 63
    // and its text from 300 to 255.
    EXPECT_EQ(Shown().Tip, std::string(127, 'h'));
    // The picture's pixels are 0xAARRGGBB while a TColor has red in its lowest byte, so clRed is
    // expected as FFFF0000 with full alpha.
    EXPECT_EQ(ShownColour(), 0xFFFF0000u);
    EXPECT_EQ(T->IconData().uCallbackMessage, kTrayCallbackMessage);
    EXPECT_EQ(T->IconData().uFlags, kTrayIconFlags);

    T->ShowBalloonHint(std::string(100, 't'), std::string(300, 'b'), spbitWarning);
    EXPECT_EQ(Shown().InfoTitle, std::string(63, 't'));
    EXPECT_EQ(Shown().Info, std::string(255, 'b'));
    EXPECT_EQ(Shown().InfoFlags, NIIF_WARNING);
    EXPECT_EQ(T->IconData().uFlags, kTrayIconFlags) << "the balloon flag goes after the call";
    T->HideBalloonHint();
    EXPECT_EQ(Shown().Info, "");

    T->SetShowHint(false);
    EXPECT_EQ(Shown().Tip, "");
    TIcon Blue;
    auto B = Solid(clBlue);
    TspTrayIcon::BitmapToIcon(B.get(), &Blue, clNone);
    T->SetIcon(&Blue);
    EXPECT_EQ(ShownColour(), 0xFF0000FFu);
    // Shown twice stays one icon; hidden and shown again it comes back.
    EXPECT_TRUE(T->ShowIcon());
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    T->SetIconVisible(false);
    EXPECT_TRUE(FDisplay->TrayIcons().empty());
    EXPECT_FALSE(T->IconVisible());
    T->SetIconVisible(true);
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    // The icon is visible at this point, so this shows that freeing the component also takes its
    // icon out of the tray.
    delete T;
    EXPECT_TRUE(FDisplay->TrayIcons().empty());
}

TEST_F(TrayIconTest, ClicksAreReportedAfterTheDoubleClickTimeAndNeverWithADoubleClick) {
    TspTrayIcon* T = MakeIcon();
    T->OnBalloonHintClick = [this](TObject*) { FLog.push_back("balloon"); };
    T->ShowIcon();
    // All times in the table are built from this value, so the cases hold whatever the
    // double-click time is set to.
    const unsigned D = GetDoubleClickTime();
    SetCursorPos(600, 700);
    // Zero can mark a pause because none of the tray messages in the table has that value.
    constexpr UINT kWait = 0;
    // The click is held back for D milliseconds counted from the press. At D - 1 nothing has come
    // yet, at D the click is there. A button held for D + 100 gives its click before its release.
    // A second press arrives as WM_LBUTTONDBLCLK and cancels the waiting click, so even after 5 *
    // D there is only "double". The right and middle buttons give no click at all.
    const struct {
        const char* Name;
        std::vector<std::pair<UINT, unsigned>> Steps; // a tray message, or kWait and a time
        Strings Expected;
    } Cases[] = {
        {"single", {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}, {kWait, D - 1}}, {"down 0 600,700", "up 0"}},
        {"single after the time",
         {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}, {kWait, D}},
         {"down 0 600,700", "up 0", "click"}},
        {"double",
         {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}, {WM_LBUTTONDBLCLK, 0}, {WM_LBUTTONUP, 0}, {kWait, 5 * D}},
         {"down 0 600,700", "up 0", "double", "up 0"}},
        {"held longer than the time",
         {{WM_LBUTTONDOWN, 0}, {kWait, D + 100}, {WM_LBUTTONUP, 0}},
         {"down 0 600,700", "click", "up 0"}},
        {"right and middle",
         {{WM_RBUTTONDOWN, 0}, {WM_RBUTTONUP, 0}, {WM_MBUTTONDOWN, 0}, {WM_MBUTTONUP, 0}, {kWait, 5 * D}},
         {"down 1 600,700", "up 1", "down 2 600,700", "up 2"}},
        {"balloon", {{NIN_BALLOONUSERCLICK, 0}}, {"balloon"}},
    };
    for (const auto& C : Cases) {
        FLog.clear();
        for (const auto& [Message, Time] : C.Steps)
            if (Message == kWait)
                Wait(Time);
            else
                Input(Message);
        EXPECT_EQ(FLog, C.Expected) << C.Name;
        // Lets the case run out before the next one starts. The first case ends one millisecond
        // short of its click, which would otherwise turn up in the log of the second.
        Wait(5 * D);
    }

    // The keys held at the time come with the pointer's place.
    FLog.clear();
    T->OnMouseMove = [this](TObject*, TShiftState S, int X, int Y) {
        FLog.push_back("move " + std::to_string(X) + "," + std::to_string(Y) +
                       (S.Contains(ssShift) ? " shift" : "") + (S.Contains(ssCtrl) ? " ctrl" : ""));
    };
    Input(WM_MOUSEMOVE);
    FDisplay->KeyDown(VK_SHIFT);
    // The key press has to be processed before the next mouse move, or the move would be reported
    // without shift.
    Pump();
    Input(WM_MOUSEMOVE);
    FDisplay->KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(FLog, (Strings{"move 600,700", "move 600,700 shift"}));

    // Switched off, the icon hears nothing at all.
    T->Enabled = false;
    FLog.clear();
    for (UINT M : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN})
        Input(M);
    // A click comes late by design, so an empty log right after the input would prove little; the
    // wait shows that none was pending either.
    Wait(5 * D);
    EXPECT_TRUE(FLog.empty());
}

TEST_F(TrayIconTest, MenusPopUpAtTheCursorAndADoubleClickChoosesTheDefaultItem) {
    TspTrayIcon* T = MakeIcon();
    auto* Menu = new TRecordingMenu(FMain);
    Menu->Log = &FLog;
    auto* Plain = new TMenuItem(Menu);
    Plain->SetCaption("Open");
    auto* Chosen = new TMenuItem(Menu);
    Chosen->SetCaption("Restore");
    Chosen->SetDefault(true);
    Chosen->OnClick = [this](TObject*) { FLog.push_back("default item"); };
    Menu->Items()->Add(Plain);
    Menu->Items()->Add(Chosen);
    T->SetPopupMenu(Menu);
    T->ShowIcon();
    SetCursorPos(900, 740);

    Input(WM_RBUTTONDOWN);
    EXPECT_EQ(FLog, (Strings{"down 1 900,740", "popup 900,740"})) << "before the release";
    // The menu learns which component opened it, so its handlers can tell the icon from other
    // users of the same menu.
    EXPECT_EQ(Menu->PopupComponent(), T);
    FLog.clear();
    Input(WM_LBUTTONDOWN);
    Input(WM_LBUTTONUP);
    Input(WM_LBUTTONDBLCLK);
    // The icon's own double-click handler runs first and the menu's default item after it. "Open",
    // which is not the default, is not touched.
    EXPECT_EQ(FLog, (Strings{"down 0 900,740", "up 0", "double", "default item"}));

    // Popping up by the left button too, and no default item chosen then.
    T->PopupByLeftButton = true;
    FLog.clear();
    Input(WM_LBUTTONDOWN);
    Input(WM_LBUTTONDBLCLK);
    // With the left button opening the menu, the press already pops it up. The double click is
    // still reported, but the default item is left alone.
    EXPECT_EQ(FLog, (Strings{"down 0 900,740", "popup 900,740", "double"}));

    // A menu that does not pop up by itself never does.
    Menu->AutoPopup = false;
    T->PopupByLeftButton = false;
    FLog.clear();
    Input(WM_RBUTTONDOWN);
    Input(WM_LBUTTONDBLCLK);
    // AutoPopup switches off both uses of the menu: the right press opens nothing, and the double
    // click no longer chooses the default item although PopupByLeftButton is off again.
    EXPECT_EQ(FLog, (Strings{"down 1 900,740", "double"}));
    // The menu is freed while the icon still refers to it, so the icon has to drop the pointer by
    // itself.
    delete Menu;
    EXPECT_EQ(T->PopupMenu(), nullptr);
}

TEST_F(TrayIconTest, IconsCycleFromTheListOnTheTimer) {
    TspTrayIcon* T = MakeIcon();
    auto* List = new TImageList(FMain, kTrayIconSize, kTrayIconSize);
    const TColor Colours[] = {clRed, clLime, clBlue, clYellow};
    for (TColor C : Colours)
        List->Add(Solid(C).get(), nullptr);
    T->ShowIcon();
    T->SetIconList(List);
    T->SetIconIndex(10);
    EXPECT_EQ(T->IconIndex(), 3) << "past the list: its last image";
    EXPECT_EQ(ShownColour(), 0xFFFFFF00u);
    // Removes yellow and leaves red, lime and blue. The current index 3 is now past the end, so
    // the cycle below also has to start from a valid image.
    List->Delete(3);

    std::vector<int> Next;
    T->OnCycle = [&](TObject*, int N) { Next.push_back(N); };
    T->SetAnimateTimerInterval(100);
    T->SetCycleIcons(true);
    EXPECT_EQ(T->IconIndex(), 0);
    std::vector<int> Indexes;
    // This local name hides the fixture's Shown() in this test; ShownColour, a member of the
    // fixture, still uses the method.
    std::vector<std::uint32_t> Shown;
    for (int I = 0; I < 4; ++I) {
        // Each wait is exactly one timer interval and so gives one step: from 0 to 1, to 2, round
        // to 0 and on to 1.
        Wait(100);
        Indexes.push_back(T->IconIndex());
        Shown.push_back(ShownColour());
    }
    // OnCycle is given the index of the new image, which is why this list and the one of IconIndex
    // values below are the same.
    EXPECT_EQ(Next, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(Indexes, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(Shown, (std::vector<std::uint32_t>{0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u}));
    T->SetCycleIcons(false);
    Wait(1000);
    // Ten more intervals have passed since cycling was switched off, and the count is still that
    // of the four steps.
    EXPECT_EQ(Next.size(), 4u);
    // The list going away leaves the icon without one.
    delete List;
    EXPECT_EQ(T->IconList(), nullptr);
    T->SetIconIndex(2);
    // Without a list there is no range to choose from, so the index asked for is not kept and
    // reads as 0.
    EXPECT_EQ(T->IconIndex(), 0);
}

TEST_F(TrayIconTest, ARestartedTrayGetsTheIconBackOnlyWhenItIsVisible) {
    TspTrayIcon* T = MakeIcon();
    T->ShowIcon();
    FDisplay->RestartTray();
    // The icon puts itself back when it handles the tray's restart notice, so the messages must be
    // pumped before counting.
    Pump();
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    T->HideIcon();
    FDisplay->RestartTray();
    Pump();
    EXPECT_TRUE(FDisplay->TrayIcons().empty());
}

TEST_F(TrayIconTest, MinimisingHidesTheMainFormIntoTheTrayOnlyWhenAskedTo) {
    TspTrayIcon* T = MakeIcon();
    T->HideIcon();
    // Off: the application minimises as usual and no icon appears.
    FApp->Minimize();
    Pump();
    EXPECT_TRUE(IsIconic(FApp->Handle()));
    EXPECT_TRUE(FMain->Visible());
    EXPECT_TRUE(FDisplay->TrayIcons().empty());
    FApp->Restore();
    Pump();
    EXPECT_TRUE(IsWindowVisible(FMain->Handle()));

    T->MinimizeToTray = true;
    FApp->Minimize();
    Pump();
    // Both the form and the application window are hidden, so nothing is left on the desktop and
    // the icon, hidden until now, has to appear by itself.
    EXPECT_FALSE(FMain->Visible());
    EXPECT_FALSE(IsWindowVisible(FMain->Handle()));
    EXPECT_FALSE(IsWindowVisible(FApp->Handle()));
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    T->ShowMainForm();
    Pump();
    EXPECT_TRUE(IsWindowVisible(FMain->Handle()));
    EXPECT_FALSE(IsIconic(FApp->Handle()));

    // Freed, the icon gives the application window its procedure back.
    const LONG_PTR Hooked = GetWindowLong(FApp->Handle(), GWL_WNDPROC);
    delete T;
    EXPECT_NE(GetWindowLong(FApp->Handle(), GWL_WNDPROC), Hooked);
    FApp->Minimize();
    Pump();
    // MinimizeToTray was still set when the icon was freed. The form staying visible shows that
    // the minimising no longer reaches the freed component.
    EXPECT_TRUE(FMain->Visible());
}

// The second icon's hook lies over the first one's. The first cannot just put back the procedure
// it found, for that would cut the second out of the chain while it is still in use.
TEST_F(TrayIconTest, IconsFreedInTheOrderTheyCameLeaveTheHookChainsWorking) {
    TspTrayIcon* First = MakeIcon(clRed);
    TspTrayIcon* Second = MakeIcon(clBlue);
    First->HideIcon();
    Second->HideIcon();
    delete First;
    // The second icon still hears the application minimising, through the first one's hook.
    Second->MinimizeToTray = true;
    FApp->Minimize();
    Pump();
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    EXPECT_FALSE(IsWindowVisible(FMain->Handle()));
    Second->ShowMainForm();
    Pump();
    delete Second;
    // Both gone: the application and the form go on as before.
    FApp->Minimize();
    Pump();
    EXPECT_TRUE(FMain->Visible());
    FApp->Restore();
    Pump();
    EXPECT_TRUE(IsWindowVisible(FMain->Handle()));
    // Sent straight to the form's window procedure. There is nothing to compare: the call passes
    // if it returns without going through a freed icon.
    SendMessage(FMain->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
}

TEST_F(TrayIconTest, StartingMinimisedPutsTheApplicationStraightIntoTheTray) {
    TspTrayIcon* T = MakeIcon();
    // Loading is imitated by hand. MinimizedOnStart set in between has no effect until EndLoading,
    // when the icon reads its finished settings.
    FMain->BeginLoading();
    // Starts from a hidden icon, so that its being visible later can only come from the minimised
    // start.
    T->SetIconVisible(false);
    T->MinimizedOnStart = true;
    EXPECT_TRUE(FDisplay->TrayIcons().empty());
    FMain->EndLoading();
    Pump();
    EXPECT_TRUE(T->MinimizeToTray);
    EXPECT_TRUE(T->IconVisible());
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    EXPECT_FALSE(FApp->ShowMainForm);
    EXPECT_FALSE(IsWindowVisible(FApp->Handle()));
    // The main form shown by a call brings the application window back with it.
    FMain->Hide();
    Pump();
    FMain->Show();
    Pump();
    EXPECT_TRUE(IsWindowVisible(FApp->Handle()));
}

// Nothing is left to bring the application back from a tray that went away: it comes back minimised,
// as without a tray, and a tray that comes again gets the icon back.
TEST_F(TrayIconTest, AnApplicationHiddenInATrayThatGoesAwayComesBackMinimised) {
    // Ends the run SetUp began, since the display can only be chosen when the window system
    // starts.
    Stop();
    auto Display = std::make_unique<NoTrayBackend>();
    // FDisplay has the base type and does not know Missing, so the test keeps a pointer of its
    // own.
    NoTrayBackend* Tray = Display.get();
    Tray->Missing = false;
    Start(std::move(Display));
    TspTrayIcon* T = MakeIcon();
    T->HideIcon();
    T->MinimizeToTray = true;
    FApp->Minimize();
    Pump();
    ASSERT_FALSE(FMain->Visible());
    ASSERT_TRUE(T->InTray());

    // Set before the restart, so that the icon's attempt to return to the new tray fails. That
    // failure is what brings the form back, minimised on the desktop.
    Tray->Missing = true;
    Tray->RestartTray();
    Pump();
    EXPECT_FALSE(T->InTray());
    EXPECT_TRUE(FMain->Visible());
    EXPECT_TRUE(IsIconic(FApp->Handle()));
    EXPECT_TRUE(IsWindowVisible(FApp->Handle()));

    Tray->Missing = false;
    Tray->RestartTray();
    Pump();
    EXPECT_TRUE(T->InTray());
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    // Getting the icon back does not hide the application a second time.
    EXPECT_TRUE(FMain->Visible()) << "it stays where it is";
}

TEST_F(TrayIconTest, StartingMinimisedWithoutATrayStartsAsUsual) {
    Stop();
    Start(std::make_unique<NoTrayBackend>());
    TspTrayIcon* T = MakeIcon();
    // The state is noted rather than assumed: the test only asks that a start without a tray
    // leaves the application window as it was.
    const bool AppShown = IsWindowVisible(FApp->Handle());
    FMain->BeginLoading();
    T->MinimizedOnStart = true;
    FMain->EndLoading();
    Pump();
    EXPECT_FALSE(T->InTray());
    EXPECT_TRUE(FApp->ShowMainForm);
    EXPECT_EQ(IsWindowVisible(FApp->Handle()), AppShown);
    EXPECT_TRUE(IsWindowVisible(FMain->Handle()));
}

// An icon owned by a frame goes with the frame: the frame's control part is gone by then, so the icon
// must not give its procedure back to it.
TEST_F(TrayIconTest, AnIconOwnedByAFrameGoesWithTheFrame) {
    auto* Frame = new TFrame(FMain);
    Frame->SetParent(FMain);
    Frame->SetBounds(0, 0, 100, 50);
    Frame->HandleNeeded();
    auto* T = new TspTrayIcon(Frame);
    T->SetIconVisible(true);
    Pump();
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    // The frame owns the icon and frees it too, so the icon's pointer must not be used or deleted
    // after this.
    delete Frame;
    Pump();
    EXPECT_TRUE(FDisplay->TrayIcons().empty());
}

TEST_F(TrayIconTest, TheSkinnedFormMinimisesToTheTrayAndADoubleClickRestoresIt) {
    // The icon hooks the form first, so that the form component's hook, set later, goes first.
    TspTrayIcon* T = MakeIcon();
    // MakeIcon gives every icon a double-click handler, and the form component leaves an existing
    // one in place. It is cleared here so that the component can put in its own, which restores
    // the form.
    T->OnDblClick = nullptr;
    FMain->HandleNeeded();
    auto* Skin = new TspSkinForm(FMain);
    T->ShowIcon();
    Skin->OnMinimizeToTray = [this](TObject*) { FLog.push_back("to tray"); };
    Skin->OnRestoreFromTray = [this](TObject*) { FLog.push_back("from tray"); };
    Skin->SetTrayIcon(T);
    EXPECT_TRUE(FDisplay->TrayIcons().empty()) << "hidden until the form goes into the tray";

    Skin->MinimizeToTray();
    Pump();
    EXPECT_EQ(FLog, (Strings{"to tray"}));
    EXPECT_FALSE(IsWindowVisible(FMain->Handle()));
    ASSERT_EQ(FDisplay->TrayIcons().size(), 1u);
    Input(WM_LBUTTONDOWN);
    Input(WM_LBUTTONUP);
    Input(WM_LBUTTONDBLCLK);
    // The test never sets the cursor, so the press is reported at the place the pointer already
    // had. There is no "double", because the component's handler has taken the place of the
    // logging one.
    EXPECT_EQ(FLog, (Strings{"to tray", "down 0 512,384", "up 0", "from tray"}));
    EXPECT_TRUE(IsWindowVisible(FMain->Handle()));
    EXPECT_FALSE(IsIconic(FApp->Handle()));
    EXPECT_TRUE(FDisplay->TrayIcons().empty());
    // Going into the tray through the form component does not leave the icon's own setting
    // switched on after the return.
    EXPECT_FALSE(T->MinimizeToTray);

    // Always in the tray: the icon stays through both ways.
    Skin->AlwaysShowInTray = true;
    // The return from the tray above hid the icon, so it has to be shown again before the test can
    // see whether it stays.
    T->ShowIcon();
    Skin->MinimizeToTray();
    Pump();
    Skin->RestoreFromTray();
    Pump();
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    EXPECT_TRUE(IsWindowVisible(FMain->Handle()));

    // The form component going first takes its double-click handler off the icon.
    delete Skin;
    EXPECT_FALSE(T->OnDblClick);
    // Has no expectation of its own: a handler left behind would call into the form component that
    // was just freed.
    Input(WM_LBUTTONDBLCLK);
}

TEST_F(TrayIconTest, AnIconWithItsOwnMenuAndDoubleClickKeepsThemOnTheSkinnedForm) {
    TspTrayIcon* T = MakeIcon();
    auto* Own = new TRecordingMenu(FMain);
    auto* FormMenu = new TRecordingMenu(FMain);
    T->SetPopupMenu(Own);
    // Makes FormMenu the menu the form component offers for tray icons. It must be in place before
    // SetTrayIcon, where the component decides whether the icon needs that menu.
    skin_form_test::ScopedSeam<TspSkinForm::TTrayMenuQuery> OwnTrayMenuQuery(
        TspSkinForm::TrayMenuQuery(), [FormMenu](TspSkinForm*) -> TPopupMenu* { return FormMenu; });
    FMain->HandleNeeded();
    auto* Skin = new TspSkinForm(FMain);
    Skin->AlwaysShowInTray = true;
    T->ShowIcon();
    Skin->SetTrayIcon(T);
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    Skin->MinimizeToTray();
    Pump();
    Input(WM_LBUTTONDBLCLK);
    // Just the handler from MakeIcon has run. The component did not replace it, so the double
    // click does not bring the form back.
    EXPECT_EQ(FLog, (Strings{"double"}));
    EXPECT_FALSE(IsWindowVisible(FMain->Handle())) << "the icon's own handler does not restore";
    EXPECT_EQ(T->PopupMenu(), Own);

    // An icon without a menu gets the form component's.
    TspTrayIcon* Bare = MakeIcon();
    Skin->SetTrayIcon(Bare);
    EXPECT_EQ(Bare->PopupMenu(), FormMenu);
}

TEST_F(TrayIconTest, AtDesignTimeTheIconIsInTheTrayOnlyForThePreview) {
    auto* T = new TspTrayIcon(nullptr);
    T->SetDesigning(true);
    EXPECT_FALSE(T->ShowIcon());
    // The wish to be visible is stored apart from being in the tray: at design time ShowIcon
    // fails, yet the setting is on, and the preview below uses it.
    EXPECT_TRUE(T->IconVisible());
    EXPECT_TRUE(FDisplay->TrayIcons().empty());
    T->SetDesignPreview(true);
    EXPECT_EQ(FDisplay->TrayIcons().size(), 1u);
    T->SetHint("Preview");
    EXPECT_EQ(Shown().Tip, "Preview");
    T->SetIconVisible(false);
    T->SetDesignPreview(false);
    EXPECT_TRUE(FDisplay->TrayIcons().empty());
    EXPECT_FALSE(T->IconVisible()) << "the preview switch leaves the setting alone";
    // The icon was made without an owner, so the test has to free it.
    delete T;
}

TEST(TrayIconNoTrayTest, WithoutANotificationAreaMinimisingToTheTrayMinimisesNormally) {
    VirtualClock Clock(1000);
    ScopedClock Scope(Clock);
    StartWindowSystem(std::make_unique<NoTrayBackend>());
    {
        // The inner block makes the application and its form go before StopWindowSystem is called.
        TApplication App(nullptr);
        App.Initialize();
        TForm* Main = App.CreateForm<TForm>();
        Main->SetBounds(100, 100, 300, 200);
        Main->Show();
        App.ProcessMessages();
        auto* T = new TspTrayIcon(Main);
        T->MinimizeToTray = true;
        App.Minimize();
        App.ProcessMessages();
        // MinimizeToTray is only a request. When the icon cannot be added the form is not hidden,
        // since there would be no icon to bring it back with.
        EXPECT_FALSE(T->InTray());
        EXPECT_TRUE(IsIconic(App.Handle()));
        EXPECT_TRUE(Main->Visible()) << "still there to restore from the desktop";
        App.Restore();
        App.ProcessMessages();
        EXPECT_TRUE(IsWindowVisible(Main->Handle()));
    }
    StopWindowSystem();
}

} // namespace

// The tray icon and a skinning component both put their procedure in front of the same window's:
// whichever goes first, in whichever order they came, the window's messages still reach the one that
// is left and the window's own procedure, and never a freed component.
TEST_F(TrayIconTest, AHookedWindowOutlivesItsHooksFreedInAnyOrder) {
    // Sits below both hooks, writes down each message that gets that far and hands it on to the
    // window's own procedure. Seen is only pointed to and must live as long as this is installed.
    struct TBelow {
        std::function<void(TMessage&)> Under;
        std::vector<UINT>* Seen;
        void operator()(TMessage& M) const {
            Seen->push_back(M.Msg);
            Under(M);
        }
    };
    // Two hosts, two orders of creation and two of freeing give eight rounds. A form round uses
    // the same main form again, so each round must leave it as it found it.
    for (bool OnFrame : {false, true})
        for (bool SkinFirst : {true, false})
            for (bool FreeSkinFirst : {true, false}) {
                SCOPED_TRACE(std::string(OnFrame ? "frame" : "form") +
                             (SkinFirst ? ", skin first" : ", tray first") +
                             (FreeSkinFirst ? ", skin freed first" : ", tray freed first"));
                TFrame* Frame = nullptr;
                TWinControl* Host = FMain;
                if (OnFrame) {
                    Frame = new TFrame(FMain);
                    Frame->SetParent(FMain);
                    Frame->SetBounds(0, 0, 100, 50);
                    Host = Frame;
                }
                std::vector<UINT> Seen;
                const auto Original = Host->WindowProc;
                // Installed before either component exists, so that both put their hooks on top of
                // it.
                Host->WindowProc = TBelow{Original, &Seen};
                // A message the skinning component answers itself, and one everybody hands on.
                const UINT Own = OnFrame ? WM_ERASEBKGND : CM_SKINNEDFORMQUERY;
                HDC DC = GetDC(Host->Handle());
                // WM_ERASEBKGND carries the device context to paint on in its WPARAM, so the
                // frame's component needs a real one to answer with.
                const WPARAM OwnW = OnFrame ? reinterpret_cast<WPARAM>(DC) : 0;
                auto MakeSkin = [&]() -> TComponent* {
                    if (OnFrame) return new TspSkinFrame(Frame);
                    return new TspSkinForm(FMain);
                };
                TComponent* Skin = SkinFirst ? MakeSkin() : nullptr;
                TspTrayIcon* Tray = MakeIcon();
                if (!Skin) Skin = MakeSkin();
                // Asks for exactly one arrival. None means that a hook answered the message or the
                // chain is broken; two would mean that it went down the chain twice.
                auto Reaches = [&](UINT Msg, WPARAM W) {
                    Seen.clear();
                    Host->Perform(Msg, W, 0);
                    return std::count(Seen.begin(), Seen.end(), Msg) == 1;
                };
                EXPECT_FALSE(Reaches(Own, OwnW)) << "answered by the skinning component";
                if (FreeSkinFirst) {
                    delete Skin;
                    EXPECT_TRUE(Reaches(Own, OwnW)) << "the skinning component is gone";
                    EXPECT_TRUE(Reaches(WM_NULL, 0));
                    delete Tray;
                } else {
                    delete Tray;
                    EXPECT_FALSE(Reaches(Own, OwnW)) << "the skinning component still answers";
                    EXPECT_TRUE(Reaches(WM_NULL, 0));
                    delete Skin;
                }
                EXPECT_TRUE(Reaches(Own, OwnW));
                EXPECT_TRUE(Reaches(WM_NULL, 0));
                ReleaseDC(Host->Handle(), DC);
                // Must come after both hooks are gone, and before Seen goes out of scope at the
                // end of the round, because TBelow still points to it.
                Host->WindowProc = Original;
                // In the form rounds Frame is null and this does nothing.
                delete Frame;
            }
}
