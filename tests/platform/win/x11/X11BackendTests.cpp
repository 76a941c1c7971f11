// The X11 backend against a real X server: the windows other programs see, shapes, presented
// pixels, translated input, the pointer, cursors, monitors and the clipboard.
#include "platform/gdi/Surface.h"
#include "platform/win/Keys.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "platform/win/backends/x11/X11Launch.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/X11DisplayTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace win::backend;
using x11test::Probe;

namespace {

// How long a test waits for an event the server owes it before failing: the generous deadline of
// every wait for a state, since a loaded machine can hold an answer back for seconds.
constexpr int kEventWaitMs =
    static_cast<int>(std::chrono::milliseconds(testing_support::kStateDeadline).count());

win::RECT Rect(int l, int t, int r, int b) {
    return win::RECT{l, t, r, b};
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class X11BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        FName = x11test::TestDisplayName();
        // Each test plays a program started now, after what the tests before it in this process did
        // on the server.
        x11::MarkLaunchNow();
        // Under ctest the test has a private server of its own; it must answer there.
        bool required = x11test::TestDisplayPromised();
        if (FName.empty()) {
            if (required) FAIL() << "the test X server did not start";
            GTEST_SKIP() << "no X display";
        }
        FBackend = X11Backend::Open(FName.c_str());
        if (!FBackend) {
            if (required) FAIL() << "display " << FName << " does not answer";
            GTEST_SKIP() << "display " << FName << " does not answer";
        }
        FProbe = std::make_unique<Probe>(FName);
        ASSERT_TRUE(FProbe->Ok());
        // The server is shared with the program's other tests: where they left the pointer decides nothing.
        FProbe->WarpPointer(testing_support::kParkedPointer.x, testing_support::kParkedPointer.y);
    }

    NativeId Make(NativeKind kind, win::RECT r, bool show = true) {
        NativeWindowDesc d;
        d.Kind = kind;
        d.Rect = r;
        d.Title = "test";
        NativeId id = FBackend->CreateNative(d);
        EXPECT_NE(id, 0u);
        if (show) FBackend->ShowNative(id, true, false);
        Drain(); // the exposure and crossings of mapping it
        return id;
    }

    // Everything both clients sent has been handled by the server and its events are queued.
    void Settle() {
        FProbe->Sync();
        FBackend->Connection().Sync();
    }

    // The events that have arrived, without waiting; what the backend asked of the server in answer
    // to them (pixels shown again) is done by then, so that another client reads its result.
    std::vector<Event> Drain() {
        Settle();
        std::vector<Event> events;
        Event e;
        while (FBackend->NextEvent(e, 0))
            events.push_back(e);
        FBackend->Connection().Sync();
        return events;
    }

    // The next event of the type, skipping others; false when it did not come in time.
    bool WaitFor(EventType type, Event& out) {
        for (int i = 0; i < 100; ++i) {
            if (!FBackend->NextEvent(out, kEventWaitMs)) return false;
            if (out.Type == type) return true;
        }
        return false;
    }

    static std::shared_ptr<gdi::Surface> Filled(int w, int h, gdi::Pixel p) {
        auto s = std::make_shared<gdi::Surface>(w, h, 32);
        s->Fill(p);
        return s;
    }

    std::string FName;
    std::unique_ptr<X11Backend> FBackend;
    std::unique_ptr<Probe> FProbe;
};

// ---- windows ------------------------------------------------------------------------------------

TEST_F(X11BackendTest, WindowKindsReachTheWindowManagerAsTheyShould) {
    NativeId owner = Make(NativeKind::Managed, Rect(10, 10, 110, 90), false);
    struct Case {
        const char* name;
        NativeKind kind;
        bool tool;
        bool owned;
        bool overrideRedirect;
        const char* type; // _NET_WM_WINDOW_TYPE
    };
    const Case cases[] = {
        {"form", NativeKind::Managed, false, false, false, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {"owned tool window", NativeKind::Managed, true, true, false, "_NET_WM_WINDOW_TYPE_UTILITY"},
        {"popup", NativeKind::Popup, false, false, true, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"},
        {"menu", NativeKind::Menu, true, true, true, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
        {"hint", NativeKind::Hint, true, false, true, "_NET_WM_WINDOW_TYPE_TOOLTIP"},
        {"glow", NativeKind::Glow, true, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NativeWindowDesc d;
        d.Kind = c.kind;
        d.Rect = Rect(30, 40, 130, 100);
        d.ToolWindow = c.tool;
        d.Owner = c.owned ? owner : 0;
        d.Title = "Grüße";
        NativeId id = FBackend->CreateNative(d);
        ASSERT_NE(id, 0u);
        Settle();
        EXPECT_EQ(FProbe->OverrideRedirect(id), c.overrideRedirect);
        bool input = true;
        ASSERT_TRUE(FProbe->FocusHint(id, &input));
        EXPECT_EQ(input, !c.overrideRedirect) << "unmanaged windows never take the focus";
        if (c.type)
            EXPECT_EQ(FProbe->AtomList(id, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{c.type});
        else
            EXPECT_TRUE(FProbe->AtomList(id, "_NET_WM_WINDOW_TYPE").empty());
        if (!c.overrideRedirect) {
            auto motif = FProbe->Cardinals(id, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
            ASSERT_GE(motif.size(), 3u);
            EXPECT_TRUE(motif[0] & 2) << "decorations are given";
            EXPECT_EQ(motif[2], 0) << "and there are none";
            EXPECT_TRUE(Contains(FProbe->AtomList(id, "WM_PROTOCOLS"), "WM_DELETE_WINDOW"));
            EXPECT_EQ(FProbe->TransientFor(id), c.owned ? owner : 0u);
            EXPECT_EQ(Contains(FProbe->AtomList(id, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"), c.tool);
            EXPECT_EQ(FProbe->Text(id, "_NET_WM_NAME"), "Grüße");
        } else {
            EXPECT_EQ(FProbe->TransientFor(id), 0u);
        }

        EXPECT_FALSE(FProbe->Viewable(id));
        FBackend->ShowNative(id, true, false);
        Settle();
        EXPECT_TRUE(FProbe->Viewable(id));
        EXPECT_EQ(FProbe->Geometry(id), Rect(30, 40, 130, 100));
        FBackend->SetBounds(id, Rect(50, 60, 250, 110));
        Settle();
        EXPECT_EQ(FProbe->Geometry(id), Rect(50, 60, 250, 110));
        FBackend->ShowNative(id, false, false);
        Settle();
        EXPECT_FALSE(FProbe->Viewable(id));
        FBackend->DestroyNative(id);
    }
}

TEST_F(X11BackendTest, TopMostFormsAskForTheAboveStateAndPopupsStackInTheGivenOrder) {
    NativeWindowDesc d;
    d.Rect = Rect(0, 0, 50, 50);
    d.TopMost = true;
    NativeId form = FBackend->CreateNative(d);
    Settle();
    EXPECT_TRUE(Contains(FProbe->AtomList(form, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"));
    FBackend->SetTopMost(form, false);
    Settle();
    EXPECT_FALSE(Contains(FProbe->AtomList(form, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"));

    NativeId a = Make(NativeKind::Popup, Rect(0, 0, 20, 20));
    NativeId b = Make(NativeKind::Menu, Rect(5, 5, 25, 25));
    NativeId c = Make(NativeKind::Hint, Rect(10, 10, 30, 30));
    auto position = [&](NativeId id) {
        auto order = FProbe->StackingOrder();
        return std::find(order.begin(), order.end(), id) - order.begin();
    };
    FBackend->Restack({b, c, a});
    Settle();
    EXPECT_GT(position(b), position(c));
    EXPECT_GT(position(c), position(a));
    FBackend->SetTopMost(a, true);
    Settle();
    EXPECT_GT(position(a), position(b)) << "a top-most popup goes on top";
}

TEST_F(X11BackendTest, FormsTakeTheFocusWhenActivatedAndPopupsNever) {
    NativeId form = Make(NativeKind::Managed, Rect(100, 100, 200, 200), false);
    FBackend->ShowNative(form, true, true);
    Event e;
    ASSERT_TRUE(WaitFor(EventType::FocusIn, e));
    EXPECT_EQ(e.Window, form);
    EXPECT_EQ(FProbe->FocusWindow(), form);

    for (NativeKind kind : {NativeKind::Popup, NativeKind::Menu, NativeKind::Hint, NativeKind::Glow}) {
        NativeId popup = Make(kind, Rect(120, 120, 180, 180), false);
        FBackend->ShowNative(popup, true, true);
        FBackend->Activate(popup);
        for (const auto& ev : Drain())
            EXPECT_NE(ev.Type, EventType::FocusOut) << "the form keeps the keyboard";
        EXPECT_EQ(FProbe->FocusWindow(), form);
        FBackend->DestroyNative(popup);
    }

    NativeId other = Make(NativeKind::Managed, Rect(300, 100, 400, 200));
    FBackend->Activate(other);
    ASSERT_TRUE(WaitFor(EventType::FocusOut, e));
    EXPECT_EQ(e.Window, form);
    ASSERT_TRUE(WaitFor(EventType::FocusIn, e));
    EXPECT_EQ(e.Window, other);
}

TEST_F(X11BackendTest, ShapesComeFromTheRegionRectangles) {
    const std::vector<win::RECT> lShape = {Rect(0, 0, 40, 10), Rect(0, 10, 10, 30)};
    const std::vector<win::RECT> none;
    const std::vector<win::RECT> whole = {Rect(0, 0, 40, 30)};
    struct Case {
        const char* name;
        const std::vector<win::RECT>* bounding;
        const std::vector<win::RECT>* input;
        std::vector<win::RECT> wantBounding;
        std::vector<win::RECT> wantInput;
    };
    const Case cases[] = {
        {"region", &lShape, &lShape, lShape, lShape},
        {"click-through region", &lShape, &none, lShape, {}},
        {"unshaped again", nullptr, nullptr, whole, whole},
        {"nothing drawn", &none, &none, {}, {}},
    };
    NativeId id = Make(NativeKind::Popup, Rect(100, 100, 140, 130));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FBackend->SetShape(id, c.bounding, c.input);
        Settle();
        EXPECT_EQ(FProbe->Shape(id, false), c.wantBounding);
        EXPECT_EQ(FProbe->Shape(id, true), c.wantInput);
    }
}

TEST_F(X11BackendTest, TheScreenOverlayIsAnInputTransparentWindowOnTopOverTheChangedPixelsOnly) {
    // A vertical line two pixels wide at x = 10..11, rows 5..44, of a 20x50 overlay at (200, 100).
    auto pixels = std::make_shared<gdi::Surface>(20, 50, 32);
    for (int y = 5; y < 45; ++y) {
        pixels->Row32(y)[10] = 0x00FFFFFFu;
        pixels->Row32(y)[11] = 0x00FFFFFFu;
    }
    Settle();
    std::vector<unsigned long> before = FProbe->StackingOrder();
    FBackend->SetScreenOverlay(pixels, win::POINT{200, 100});
    Settle();
    std::vector<unsigned long> after = FProbe->StackingOrder();
    ASSERT_EQ(after.size(), before.size() + 1);
    unsigned long overlay = after.back(); // on top of everything
    EXPECT_EQ(std::find(before.begin(), before.end(), overlay), before.end());
    EXPECT_TRUE(FProbe->Viewable(overlay));
    EXPECT_TRUE(FProbe->OverrideRedirect(overlay));
    EXPECT_EQ(FProbe->Geometry(overlay), Rect(210, 105, 212, 145));
    EXPECT_TRUE(FProbe->Shape(overlay, true).empty()) << "clicks go through to the windows below";
    // Cleared: the window goes.
    FBackend->SetScreenOverlay(nullptr, win::POINT{0, 0});
    Settle();
    EXPECT_EQ(FProbe->StackingOrder(), before);
}

// ---- pixels -------------------------------------------------------------------------------------

TEST_F(X11BackendTest, PresentCopiesTheDirtyPartOfTheBackBufferWithOrWithoutSharedMemory) {
    for (bool shm : {true, false}) {
        SCOPED_TRACE(shm ? "shared memory" : "plain images");
        if (!shm) FBackend->Connection().DisableSharedMemory();
        NativeId id = Make(NativeKind::Managed, Rect(200, 100, 240, 130));
        // Alpha bytes of zero must not matter on an opaque window.
        auto buffer = std::make_shared<gdi::Surface>(40, 30, 32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                buffer->SetPixel(x, y, static_cast<gdi::Pixel>((x * 6) << 16 | (y * 8) << 8 | 0x40));
        FBackend->Present(id, buffer, Rect(0, 0, 40, 30));
        Settle();
        for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {17, 23}, {39, 29}})
            EXPECT_EQ(FProbe->Pixel(id, x, y),
                      static_cast<std::uint32_t>((x * 6) << 16 | (y * 8) << 8 | 0x40))
                << x << "," << y;

        auto white = Filled(40, 30, 0xFFFFFFFF);
        FBackend->Present(id, white, Rect(10, 10, 20, 20));
        Settle();
        EXPECT_EQ(FProbe->Pixel(id, 10, 10), 0xFFFFFFu);
        EXPECT_EQ(FProbe->Pixel(id, 19, 19), 0xFFFFFFu);
        EXPECT_EQ(FProbe->Pixel(id, 20, 19),
                  static_cast<std::uint32_t>((20 * 6) << 16 | (19 * 8) << 8 | 0x40));
        EXPECT_EQ(FProbe->Pixel(id, 9, 10), static_cast<std::uint32_t>((9 * 6) << 16 | (10 * 8) << 8 | 0x40));

        auto capture = FBackend->CaptureScreen(Rect(205, 105, 225, 125));
        ASSERT_EQ(capture->Width(), 20);
        EXPECT_EQ(capture->GetPixel(10, 10), 0xFFFFFFFFu) << "screen (215,115) is window (15,15)";
        EXPECT_EQ(capture->GetPixel(0, 0), 0xFF000000u | ((5 * 6) << 16 | (5 * 8) << 8 | 0x40));
        FBackend->DestroyNative(id);
    }
}

TEST_F(X11BackendTest, LayeredWindowsNeedACompositorAndGetPremultipliedPixels) {
    if (FBackend->Connection().CompositorRunning()) GTEST_SKIP() << "a compositor runs on this display";
    NativeWindowDesc d;
    d.Kind = NativeKind::Glow;
    d.Rect = Rect(300, 300, 310, 310);
    d.Layered = true;
    EXPECT_FALSE(FBackend->HasCompositor());
    NativeId opaque = FBackend->CreateNative(d);
    Settle();
    EXPECT_EQ(FProbe->Depth(opaque), 24) << "no compositor: an ordinary opaque window";

    FProbe->SetCompositor(true);
    EXPECT_TRUE(FBackend->HasCompositor());
    NativeId layered = FBackend->CreateNative(d);
    FBackend->ShowNative(layered, true, false);
    Settle();
    ASSERT_EQ(FProbe->Depth(layered), 32);
    auto buffer = Filled(10, 10, 0x80FF2000);
    buffer->SetPixel(1, 1, 0x00FFFFFF);
    FBackend->SetPerPixelAlpha(layered, true);
    FBackend->Present(layered, buffer, Rect(0, 0, 10, 10));
    Settle();
    EXPECT_EQ(FProbe->Pixel(layered, 5, 5), 0x80801000u);
    EXPECT_EQ(FProbe->Pixel(layered, 1, 1), 0u) << "transparent pixels are all zero";
    FBackend->SetPerPixelAlpha(layered, false);
    FBackend->Present(layered, buffer, Rect(0, 0, 10, 10));
    Settle();
    EXPECT_EQ(FProbe->Pixel(layered, 5, 5), 0xFFFF2000u) << "without per-pixel alpha the window is opaque";
    FProbe->SetCompositor(false);
    EXPECT_FALSE(FBackend->HasCompositor());
}

TEST_F(X11BackendTest, DropShadowIsAClickThroughLayerJustBelowItsWindowOnlyWithACompositor) {
    if (FBackend->Connection().CompositorRunning()) GTEST_SKIP() << "a compositor runs on this display";
    NativeWindowDesc d;
    d.Kind = NativeKind::Menu;
    d.Rect = Rect(300, 200, 340, 230);
    d.DropShadow = true;
    auto count = [&] { return FProbe->StackingOrder().size(); };
    const auto windowsBefore = count();
    NativeId plain = FBackend->CreateNative(d);
    FBackend->ShowNative(plain, true, false);
    Settle();
    EXPECT_EQ(count(), windowsBefore + 1) << "no compositor: no shadow window";
    FBackend->DestroyNative(plain);
    Settle();

    FProbe->SetCompositor(true);
    NativeId menu = FBackend->CreateNative(d);
    FBackend->ShowNative(menu, true, false);
    Settle();
    auto order = FProbe->StackingOrder();
    auto at = std::find(order.begin(), order.end(), menu);
    ASSERT_NE(at, order.end());
    ASSERT_NE(at, order.begin());
    unsigned long shadow = *(at - 1); // just below the menu
    EXPECT_TRUE(FProbe->Viewable(shadow));
    EXPECT_TRUE(FProbe->OverrideRedirect(shadow));
    EXPECT_EQ(FProbe->Depth(shadow), 32);
    EXPECT_EQ(FProbe->Geometry(shadow), Rect(304, 204, 344, 234));
    EXPECT_TRUE(FProbe->Shape(shadow, true).empty()) << "clicks pass through";
    // Black with the shadow's opacity beside the window, nothing under it.
    EXPECT_EQ(FProbe->Pixel(shadow, 0, 0), 0u);
    EXPECT_EQ(FProbe->Pixel(shadow, 36, 10) >> 24, 96u) << "the column at the window's right edge";
    EXPECT_EQ(FProbe->Pixel(shadow, 39, 10) >> 24, 24u) << "the outermost column";

    FBackend->SetBounds(menu, Rect(100, 100, 120, 110));
    Settle();
    EXPECT_EQ(FProbe->Geometry(shadow), Rect(104, 104, 124, 114));
    FBackend->ShowNative(menu, false, false);
    Settle();
    EXPECT_FALSE(FProbe->Viewable(shadow));
    FBackend->DestroyNative(menu);
    FProbe->SetCompositor(false);
}

// A manager that keeps the windows it does not manage above its own raises a form's shadow over the
// form: from then on the shadow lies directly above its form (its picture is clear there) and is left
// there, so that it never goes up and down with each of the manager's restackings, and it is on the
// screen only while no other window is over the form, which it would darken.
TEST_F(X11BackendTest, AShadowRaisedOverItsFormLiesAboveItWhileTheFormIsOnTop) {
    FProbe->SetCompositor(true);
    NativeId form = Make(NativeKind::Managed, Rect(300, 200, 400, 280));
    NativeWindowDesc d;
    d.Kind = NativeKind::Shadow;
    d.Rect = Rect(292, 193, 412, 293);
    d.Owner = form;
    d.Layered = true;
    NativeId shadow = FBackend->CreateNative(d);
    FBackend->ShowNative(shadow, true, false);
    Drain();
    // Shown directly below the form (1), or directly above it (-1).
    auto NextToForm = [&](int side) {
        const auto order = FProbe->StackingOrder();
        const auto at = std::find(order.begin(), order.end(), shadow);
        if (!FProbe->Viewable(shadow) || at == order.end()) return false;
        return side > 0 ? at + 1 != order.end() && *(at + 1) == form
                        : at != order.begin() && *(at - 1) == form;
    };
    EXPECT_TRUE(NextToForm(1));
    FProbe->Raise(shadow);
    Drain();
    EXPECT_TRUE(NextToForm(-1)) << "left directly above its form";
    FBackend->ShowNative(shadow, false, false);
    FBackend->ShowNative(shadow, true, false);
    Drain();
    EXPECT_TRUE(NextToForm(-1)) << "shown again directly above its form";

    FProbe->ShowWindow("other", Rect(350, 150, 600, 400));
    Drain();
    EXPECT_FALSE(FProbe->Viewable(shadow)) << "another window over the form";
    FProbe->Raise(form);
    Drain();
    EXPECT_TRUE(NextToForm(-1)) << "the form on top again";
    FBackend->DestroyNative(shadow);
    FBackend->DestroyNative(form);
    FProbe->SetCompositor(false);
}

TEST_F(X11BackendTest, UncoveredPartsAreShownAgainFromTheLastBackBuffer) {
    NativeId id = Make(NativeKind::Managed, Rect(400, 100, 430, 120));
    FProbe->SendExpose(id, 2, 3, 4, 5);
    Event e;
    ASSERT_TRUE(WaitFor(EventType::Expose, e)) << "nothing presented yet: the window system is asked";
    EXPECT_EQ(e.Rect, Rect(2, 3, 6, 8));

    FBackend->Present(id, Filled(30, 20, 0xFF00FF00), Rect(0, 0, 30, 20));
    Drain();
    FProbe->FillArea(id, 0, 0, 30, 20, 0xFF0000);
    ASSERT_EQ(FProbe->Pixel(id, 5, 5), 0xFF0000u) << "what covered it is left there";
    FProbe->SendExpose(id, 0, 0, 30, 20);
    for (const auto& ev : Drain())
        EXPECT_NE(ev.Type, EventType::Expose);
    EXPECT_EQ(FProbe->Pixel(id, 5, 5), 0x00FF00u);
}

// A form shown again has its last picture on the screen from its first moment there, before the
// window system has presented anything new.
TEST_F(X11BackendTest, AFormShownAgainShowsItsLastPictureAtOnce) {
    NativeId below = Make(NativeKind::Managed, Rect(400, 100, 460, 140));
    FBackend->Present(below, Filled(60, 40, 0xFF0000FF), Rect(0, 0, 60, 40));
    NativeId form = Make(NativeKind::Managed, Rect(420, 110, 450, 130));
    FBackend->Present(form, Filled(30, 20, 0xFF00FF00), Rect(0, 0, 30, 20));
    Settle();
    FBackend->ShowNative(form, false, false);
    Settle();
    ASSERT_EQ(FProbe->Pixel(below, 35, 20), 0x0000FFu);
    FBackend->ShowNative(form, true, false);
    Settle(); // no event is taken, nothing presented
    EXPECT_EQ(FProbe->Pixel(form, 15, 10), 0x00FF00u);
    EXPECT_EQ(FProbe->Pixel(FProbe->Root(), 435, 120), 0x00FF00u) << "on the screen";
    FBackend->DestroyNative(form);
    FBackend->DestroyNative(below);
    Drain();
}

// A dialog closing over the main window while the window system's thread is busy: the part it
// covered shows the main window's pixels at once, not the dialog's left behind until the exposures
// are taken.
TEST_F(X11BackendTest, AWindowHiddenOrGoneUncoversTheRetainedPixelsBelowAtOnce) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        NativeId below = Make(NativeKind::Managed, Rect(400, 100, 460, 140));
        NativeId above = Make(NativeKind::Managed, Rect(420, 110, 450, 130));
        FBackend->Present(below, Filled(60, 40, 0xFF00FF00), Rect(0, 0, 60, 40));
        FBackend->Present(above, Filled(30, 20, 0xFFFF0000), Rect(0, 0, 30, 20));
        Settle();
        if (destroy)
            FBackend->DestroyNative(above);
        else
            FBackend->ShowNative(above, false, false);
        Settle(); // no event is taken
        EXPECT_EQ(FProbe->Pixel(below, 35, 20), 0x00FF00u);
        FBackend->DestroyNative(below);
        Drain();
    }
}

// ---- input --------------------------------------------------------------------------------------

TEST_F(X11BackendTest, InputArrivesAsNeutralEventsInScreenCoordinates) {
    NativeId id = Make(NativeKind::Managed, Rect(100, 100, 300, 250));
    const unsigned shift = Probe::ShiftState(), control = Probe::ControlState();
    // A key goes down and up again, so that the next press is no repeat.
    auto key = [&](const char* name, unsigned state) {
        return [=, this] {
            FProbe->SendKey(id, Probe::Keysym(name), true, state);
            FProbe->SendKey(id, Probe::Keysym(name), false, state);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        Event want;
    };
    auto ev = [](EventType type) {
        Event e;
        e.Type = type;
        return e;
    };
    auto mouse = [&](EventType type, int x, int y, MouseButton b, unsigned mods) {
        Event e = ev(type);
        e.Point = win::POINT{x, y};
        e.Button = b;
        e.Modifiers = mods;
        return e;
    };
    auto keyEvent = [&](EventType type, unsigned vk, const char* text, unsigned mods) {
        Event e = ev(type);
        e.VirtualKey = vk;
        e.Text = text;
        e.Modifiers = mods;
        return e;
    };
    auto wheel = [&](int delta) {
        Event e = ev(EventType::Wheel);
        e.Point = win::POINT{150, 160};
        e.WheelDelta = delta;
        return e;
    };
    const Case cases[] = {
        {"move with the left button down", [&] { FProbe->SendMotion(id, 150, 160, Probe::Button1State()); },
         mouse(EventType::MouseMove, 150, 160, MouseButton::Left, kModLeftButton)},
        {"left press: the button counts as down", [&] { FProbe->SendButton(id, 1, true, 120, 130, 0); },
         mouse(EventType::ButtonDown, 120, 130, MouseButton::Left, kModLeftButton)},
        {"right release: the button counts as up",
         [&] { FProbe->SendButton(id, 3, false, 121, 131, Probe::Button3State()); },
         mouse(EventType::ButtonUp, 121, 131, MouseButton::Right, 0)},
        {"middle press with shift", [&] { FProbe->SendButton(id, 2, true, 122, 132, shift); },
         mouse(EventType::ButtonDown, 122, 132, MouseButton::Middle, kModMiddleButton | kModShift)},
        {"wheel away from the user", [&] { FProbe->SendButton(id, 4, true, 150, 160, 0); }, wheel(120)},
        {"wheel towards the user", [&] { FProbe->SendButton(id, 5, true, 150, 160, 0); }, wheel(-120)},
        {"shifted letter", key("a", shift), keyEvent(EventType::KeyDown, 'A', "A", kModShift)},
        {"letter with control", key("q", control), keyEvent(EventType::KeyDown, 'Q', "q", kModControl)},
        {"digit", key("7", 0), keyEvent(EventType::KeyDown, '7', "7", 0)},
        {"escape", key("Escape", 0), keyEvent(EventType::KeyDown, win::VK_ESCAPE, "\x1b", 0)},
        {"function key", key("F5", 0), keyEvent(EventType::KeyDown, win::VK_F5, "", 0)},
        {"arrow", key("Left", 0), keyEvent(EventType::KeyDown, win::VK_LEFT, "", 0)},
        {"keypad with num lock", key("KP_1", Probe::NumLockState()),
         keyEvent(EventType::KeyDown, win::VK_NUMPAD0 + 1, "1", 0)},
        {"keypad without num lock", key("KP_End", 0), keyEvent(EventType::KeyDown, win::VK_END, "", 0)},
        {"either shift key", key("Shift_R", 0), keyEvent(EventType::KeyDown, win::VK_SHIFT, "", 0)},
        {"alt", key("Alt_L", 0), keyEvent(EventType::KeyDown, win::VK_MENU, "", 0)},
        {"punctuation", key("period", 0), keyEvent(EventType::KeyDown, win::VK_OEM_PERIOD, ".", 0)},
        {"key release", [&] { FProbe->SendKey(id, Probe::Keysym("Escape"), false, 0); },
         keyEvent(EventType::KeyUp, win::VK_ESCAPE, "", 0)},
        {"focus in", [&] { FProbe->SendFocus(id, true); }, ev(EventType::FocusIn)},
        {"focus out", [&] { FProbe->SendFocus(id, false); }, ev(EventType::FocusOut)},
        {"close button of the window manager", [&] { FProbe->SendDeleteRequest(id); },
         ev(EventType::CloseRequest)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        Settle();
        Event got;
        ASSERT_TRUE(FBackend->NextEvent(got, kEventWaitMs));
        EXPECT_EQ(got.Type, c.want.Type);
        EXPECT_EQ(got.Window, id);
        if (c.want.Type == EventType::KeyDown || c.want.Type == EventType::KeyUp) {
            EXPECT_EQ(got.VirtualKey, c.want.VirtualKey);
            EXPECT_EQ(got.Text, c.want.Text);
            EXPECT_EQ(got.Modifiers & (kModShift | kModControl), c.want.Modifiers);
            EXPECT_FALSE(got.Repeat);
            if (c.want.Type == EventType::KeyDown) {
                ASSERT_TRUE(FBackend->NextEvent(got, kEventWaitMs));
                EXPECT_EQ(got.Type, EventType::KeyUp);
                EXPECT_EQ(got.VirtualKey, c.want.VirtualKey);
                EXPECT_EQ(got.Text, "") << "a release types nothing";
            }
        } else if (c.want.Type == EventType::Wheel) {
            EXPECT_EQ(got.WheelDelta, c.want.WheelDelta);
            EXPECT_EQ(got.Point, c.want.Point);
        } else if (c.want.Type != EventType::FocusIn && c.want.Type != EventType::FocusOut &&
                   c.want.Type != EventType::CloseRequest) {
            EXPECT_EQ(got.Point, c.want.Point);
            EXPECT_EQ(got.Button, c.want.Button);
            EXPECT_EQ(got.Modifiers, c.want.Modifiers);
        }
        EXPECT_TRUE(Drain().empty()) << "one X event, one event (a wheel release gives none)";
    }
}

TEST_F(X11BackendTest, KeysOfOtherAlphabetsTypeTheirCharacters) {
    NativeId id = Make(NativeKind::Managed, Rect(100, 100, 200, 200));
    struct Case {
        const char* keysym;
        const char* text;
    };
    const Case cases[] = {{"Cyrillic_a", "\u0430"}, {"Greek_omega", "\u03C9"}, {"EuroSign", "\u20AC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keysym);
        unsigned code = FProbe->MapSpareKey(Probe::Keysym(c.keysym));
        FProbe->SendKeyCode(id, code, true, 0);
        auto events = Drain();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Type, EventType::KeyDown);
        EXPECT_EQ(events[0].Text, c.text);
        FProbe->SendKeyCode(id, code, false, 0);
        Drain();
    }
}

TEST_F(X11BackendTest, KeysHeldDownRepeatAndTheWheelReleaseIsNoEvent) {
    NativeId id = Make(NativeKind::Managed, Rect(100, 100, 200, 200));
    unsigned long b = Probe::Keysym("b");
    FProbe->SendKey(id, b, true, 0);
    FProbe->SendKey(id, b, true, 0);
    FProbe->SendKey(id, b, false, 0);
    FProbe->SendKey(id, b, true, 0);
    FProbe->SendButton(id, 4, false, 110, 110, 0);
    auto events = Drain();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_FALSE(events[0].Repeat);
    EXPECT_TRUE(events[1].Repeat);
    EXPECT_EQ(events[2].Type, EventType::KeyUp);
    EXPECT_FALSE(events[3].Repeat) << "pressed again after the release";
}

TEST_F(X11BackendTest, LeavingAllWindowsIsReportedOnceTheQueueIsEmpty) {
    NativeId a = Make(NativeKind::Managed, Rect(100, 100, 200, 200));
    NativeId b = Make(NativeKind::Popup, Rect(200, 100, 300, 200));
    // From one of our windows into another: no news.
    FProbe->SendCrossing(a, false, 200, 150);
    FProbe->SendCrossing(b, true, 200, 150);
    EXPECT_TRUE(Drain().empty());
    FProbe->SendCrossing(b, false, 320, 150);
    auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, EventType::PointerLeft);
    EXPECT_EQ(events[0].Point, (win::POINT{320, 150}));
}

TEST_F(X11BackendTest, OnlyMovesMadeByOthersAreReportedAsConfigure) {
    NativeId id = Make(NativeKind::Managed, Rect(100, 100, 200, 200));
    for (int i = 1; i <= 5; ++i)
        FBackend->SetBounds(id, Rect(100 + i, 100, 200 + 2 * i, 200));
    for (const auto& e : Drain())
        EXPECT_NE(e.Type, EventType::Configure) << "our own moves are not echoed";

    FProbe->MoveResize(id, 50, 60, 70, 80);
    Event e;
    ASSERT_TRUE(WaitFor(EventType::Configure, e));
    EXPECT_EQ(e.Window, id);
    EXPECT_EQ(e.Rect, Rect(50, 60, 120, 140));
    EXPECT_EQ(FBackend->Find(id)->Bounds(), Rect(50, 60, 120, 140));
}

// A manager's moves and sizes of a window, each step of an interactive resize among them, ask the
// server nothing: the manager's states are read only where a notice of theirs came.
TEST_F(X11BackendTest, TheManagersMovesAndSizesAreTakenWithoutAskingTheServer) {
    const x11test::PlayedManager Manager(*FProbe);
    NativeId id = Make(NativeKind::Managed, Rect(100, 100, 200, 200));
    // The backend has looked for the manager once, at the first notice.
    FProbe->MoveResize(id, 100, 100, 200, 200);
    Drain();
    constexpr int kSteps = 20;
    for (int i = 1; i <= kSteps; ++i)
        FProbe->MoveResize(id, 100 + i, 100, 200 + 2 * i, 200 + i);
    Settle();
    const unsigned long Before = FBackend->Connection().NextRequestSerial();
    int Moves = 0;
    for (Event e; FBackend->NextEvent(e, 0);)
        if (e.Type == EventType::Configure) ++Moves;
    EXPECT_EQ(FBackend->Connection().NextRequestSerial(), Before) << "requests sent for the notices";
    EXPECT_GT(Moves, 0);
    EXPECT_EQ(FBackend->Find(id)->Bounds(), Rect(100 + kSteps, 100, 300 + 3 * kSteps, 300 + kSteps));
}

// A manager takes a window into a frame of its own in steps (a window brought back from withdrawn:
// sized at the root, put into a new frame, the frame placed where the window stood and shown), and
// the program reads the server's notices between any two: once the window is on the screen, the
// program has it where the server has it, though the manager tells no new place (the window stands
// where it stood before).
TEST_F(X11BackendTest, AWindowTakenIntoAFrameIsWhereTheServerHasItOnceOnTheScreen) {
    const win::RECT Place = Rect(150, 120, 351, 300);
    const int W = Place.right - Place.left, H = Place.bottom - Place.top;
    struct Case {
        const char* Name;
        bool SizedAtTheRoot; // the notice of the size was made before the window went into the frame
    };
    const Case cases[] = {
        {"sized at the root, the notice read in a frame not placed yet", true},
        {"sized in a frame not placed yet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NativeId id = Make(NativeKind::Managed, Rect(Place.left, Place.top, Place.right - 1, Place.bottom));
        std::vector<Event> events;
        auto Read = [&] {
            for (const Event& e : Drain())
                events.push_back(e);
        };
        const unsigned long frame = FProbe->MakeFrame(Rect(0, 0, W, H));
        if (c.SizedAtTheRoot) FProbe->MoveResize(id, Place.left, Place.top, W, H);
        FProbe->Reparent(id, frame, 0, 0);
        if (!c.SizedAtTheRoot) FProbe->MoveResize(id, 0, 0, W, H);
        Read();
        FProbe->MoveResize(frame, Place.left, Place.top, W, H);
        FProbe->Map(frame);
        Read();
        ASSERT_EQ(FProbe->Geometry(id), Place);
        EXPECT_EQ(FBackend->Find(id)->Bounds(), Place);
        const auto last = std::find_if(events.rbegin(), events.rend(),
                                       [](const Event& e) { return e.Type == EventType::Configure; });
        ASSERT_NE(last, events.rend()) << "the window system heard of the new size";
        EXPECT_EQ(last->Rect, Place) << "and of the place";
        FBackend->DestroyNative(id);
        FProbe->CloseWindow(frame);
    }
}

TEST_F(X11BackendTest, IconStateChangesAreMinimizeAndRestore) {
    NativeId id = Make(NativeKind::Managed, Rect(100, 100, 200, 200));
    FProbe->SetWmState(id, false);
    EXPECT_TRUE(Drain().empty()) << "a normal state first is no restore";
    FProbe->SetWmState(id, true);
    Event e;
    ASSERT_TRUE(WaitFor(EventType::Minimized, e));
    EXPECT_EQ(e.Window, id);
    FProbe->SetWmState(id, true);
    EXPECT_TRUE(Drain().empty());
    FProbe->SetWmState(id, false);
    ASSERT_TRUE(WaitFor(EventType::Restored, e));
}

// A window the program turns into an icon is back only once the manager has given it the normal state
// after the icon state: a manager may give it the normal state as it takes it in, before the icon
// state, and the user may bring it back before we have read the notice of the icon (each notice is
// read as the state is then).
TEST_F(X11BackendTest, AWindowAskedToBecomeAnIconIsBackOnlyAfterTheIconState) {
    struct Case {
        const char* Name;
        std::vector<bool> Before; // the states the manager gives it (true: icon) before we look
        bool Back;                // the last of them is a restore
    };
    const Case cases[] = {
        {"the normal state as the manager takes it in", {false}, false},
        {"the icon state", {true}, false},
        {"the icon state, and the user's return before we look", {true, false}, true},
        {"taken in, made an icon and given back before we look", {false, true, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NativeId id = Make(NativeKind::Managed, Rect(100, 100, 200, 200), false);
        FBackend->Minimize(id);
        Drain();
        for (bool iconic : c.Before)
            FProbe->SetWmState(id, iconic);
        std::vector<Event> events = Drain();
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const Event& e) { return e.Type == EventType::Restored; }),
                  c.Back ? 1 : 0);
        if (!c.Back) {
            // Given the icon state, then the normal state: back.
            FProbe->SetWmState(id, true);
            FProbe->SetWmState(id, false);
            Event e;
            EXPECT_TRUE(WaitFor(EventType::Restored, e));
        }
        FBackend->DestroyNative(id);
    }
}

// The window system follows the manager's iconify by minimizing the window itself, which the user may
// have brought back by then: that is no request of an icon, and the return counts (asked again, the
// manager would take the window away again).
TEST_F(X11BackendTest, AnIconTheManagerMadeIsBackAtTheUsersReturnThoughTheProgramFollowsItLate) {
    NativeId id = Make(NativeKind::Managed, Rect(100, 100, 200, 200));
    FProbe->SetWmState(id, false);
    Drain();
    FProbe->SetWmState(id, true);
    Event e;
    ASSERT_TRUE(WaitFor(EventType::Minimized, e));
    FProbe->SetWmState(id, false);
    FBackend->Minimize(id);
    ASSERT_TRUE(WaitFor(EventType::Restored, e));
    EXPECT_EQ(e.Window, id);
}

// Under a manager, a dialog hidden with an owner that the manager holds as an icon stays the manager's
// icon with it, whether or not the manager has got to the dialog yet. Where the dialog shows alone
// (the manager brought it back by its own entry in a task bar, or left it on the screen and the user
// presses on it or types to it), the owner comes back, which the window system restores with all it
// holds, and then the press or the key, which the dialog answers. The probe plays the manager.
TEST_F(X11BackendTest, ADialogHiddenWithItsIconifiedOwnerBringsTheOwnerBackWhenItShowsAlone) {
    const x11test::PlayedManager Manager(*FProbe);
    auto managed = X11Backend::Open(FName.c_str());
    ASSERT_NE(managed, nullptr);
    ASSERT_TRUE(managed->Connection().WindowManagerRunning());
    auto Events = [&] {
        Settle();
        managed->Connection().Sync();
        std::vector<Event> events;
        for (Event e; managed->NextEvent(e, 0);)
            events.push_back(e);
        return events;
    };
    enum class Shows { ByItsEntry, PressedOn, TypedTo };
    const struct {
        const char* Name;
        Shows How;
    } cases[] = {
        {"brought back by its own entry", Shows::ByItsEntry},
        {"left on the screen, pressed on", Shows::PressedOn},
        {"left on the screen, typed to", Shows::TypedTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        NativeWindowDesc d;
        d.Rect = Rect(100, 100, 400, 300);
        d.Title = "owner";
        const NativeId owner = managed->CreateNative(d);
        d.Rect = Rect(150, 150, 300, 250);
        d.Owner = owner;
        d.Title = "dialog";
        const NativeId dialog = managed->CreateNative(d);
        for (NativeId id : {owner, dialog}) {
            managed->ShowNative(id, true, false);
            FProbe->SetWmState(id, false);
        }
        Events();
        FProbe->SetWmState(owner, true);
        std::vector<Event> events = Events();
        ASSERT_TRUE(std::any_of(events.begin(), events.end(), [&](const Event& e) {
            return e.Type == EventType::Minimized && e.Window == owner;
        }));
        // The window system follows the icon, and hides what the owner holds.
        managed->Minimize(owner);
        managed->ShowNative(dialog, false, false);
        Events();
        EXPECT_TRUE(FProbe->Viewable(dialog)) << "kept for the manager, not withdrawn";
        FProbe->ClockMovesOn(); // the user acts after the manager's iconify
        switch (c.How) {
        case Shows::ByItsEntry:
            FProbe->SetWmState(dialog, true);
            FProbe->SetWmState(dialog, false);
            break;
        case Shows::PressedOn:
            FProbe->SendButton(dialog, 1, true, 20, 20, 0);
            break;
        case Shows::TypedTo:
            FProbe->SendKey(dialog, Probe::Keysym("Escape"), true, 0);
            break;
        }
        events = Events();
        const bool Input = c.How != Shows::ByItsEntry;
        ASSERT_EQ(events.size(), Input ? 2u : 1u) << "the owner's return, then the input";
        EXPECT_EQ(events[0].Type, EventType::Restored);
        EXPECT_EQ(events[0].Window, owner);
        if (Input) {
            EXPECT_EQ(events[1].Type, c.How == Shows::PressedOn ? EventType::ButtonDown : EventType::KeyDown);
            EXPECT_EQ(events[1].Window, dialog);
        }
        managed->ShowNative(owner, true, false);
        managed->ShowNative(dialog, true, false);
        managed->DestroyNative(dialog);
        managed->DestroyNative(owner);
    }
}

// ---- pointer, cursor, screen ------------------------------------------------------------------

TEST_F(X11BackendTest, GrabTakesThePointerFromOtherProgramsUntilReleased) {
    NativeId id = Make(NativeKind::Managed, Rect(100, 100, 200, 200));
    ASSERT_TRUE(FProbe->CanGrabPointer());
    FBackend->GrabPointer(id, true);
    Settle();
    EXPECT_FALSE(FProbe->CanGrabPointer());
    FBackend->ReleasePointer();
    Settle();
    EXPECT_TRUE(FProbe->CanGrabPointer());
}

TEST_F(X11BackendTest, CursorPositionAndPictureCursors) {
    NativeId id = Make(NativeKind::Managed, Rect(100, 100, 200, 200));
    FBackend->SetCursorPos(win::POINT{150, 160});
    EXPECT_EQ(FBackend->GetCursorPos(), (win::POINT{150, 160}));

    gdi::Surface picture(8, 6, 32);
    picture.Fill(0xFFFF0000);
    picture.SetPixel(0, 0, 0x80FFFFFF);
    CursorShape shape;
    shape.Standard = 0;
    shape.Image = &picture;
    shape.HotSpot = win::POINT{3, 4};
    shape.Key = 7;
    FBackend->SetCursor(id, shape);
    Settle();
    auto cursor = FProbe->CurrentCursor();
    if (cursor.width == 0) GTEST_SKIP() << "the server does not show its cursor image";
    EXPECT_EQ(cursor.width, 8);
    EXPECT_EQ(cursor.height, 6);
    EXPECT_EQ(cursor.hotX, 3);
    EXPECT_EQ(cursor.hotY, 4);
    EXPECT_EQ(cursor.pixels[9], 0xFFFF0000u);
    EXPECT_EQ(cursor.pixels[0], 0x80808080u) << "premultiplied half-transparent white";

    CursorShape ibeam;
    ibeam.Standard = 32513;
    FBackend->SetCursor(id, ibeam);
    Settle();
    EXPECT_NE(FProbe->CurrentCursor().pixels, cursor.pixels);
}

TEST_F(X11BackendTest, MonitorsAndTheWorkArea) {
    int w = FBackend->Connection().ScreenWidth(), h = FBackend->Connection().ScreenHeight();
    if (!FProbe->Cardinals(FBackend->Connection().Root(), "_NET_WORKAREA", "CARDINAL").empty())
        GTEST_SKIP() << "a window manager publishes a work area here";
    auto monitors = FBackend->Monitors();
    ASSERT_FALSE(monitors.empty());
    EXPECT_TRUE(monitors[0].Primary);
    EXPECT_EQ(monitors[0].Monitor, Rect(0, 0, w, h));
    EXPECT_EQ(monitors[0].Work, monitors[0].Monitor) << "no work area published: the whole monitor";

    FProbe->SetWorkArea(0, 24, w, h - 64);
    Event e;
    EXPECT_TRUE(WaitFor(EventType::DisplayChange, e));
    monitors = FBackend->Monitors();
    EXPECT_EQ(monitors[0].Work, Rect(0, 24, w, h - 40));
    FProbe->SetWorkArea(0, 0, 0, 0);
}

// ---- clipboard and waiting ----------------------------------------------------------------------

TEST_F(X11BackendTest, ClipboardTextTravelsBetweenPrograms) {
    auto other = X11Backend::Open(FName.c_str());
    ASSERT_TRUE(other);
    const std::string text = "Grüße € 1";
    ASSERT_TRUE(FBackend->SetClipboardText(text));

    // The owner answers requests while it takes its events; here in a second thread.
    std::atomic<bool> stop{false};
    std::thread owner([&] {
        Event e;
        while (!stop)
            FBackend->NextEvent(e, 10);
    });
    std::string got;
    EXPECT_TRUE(other->GetClipboardText(got));
    EXPECT_EQ(got, text);

    std::string type;
    std::vector<unsigned char> data;
    ASSERT_TRUE(FProbe->ConvertClipboard("STRING", type, data, kEventWaitMs));
    EXPECT_EQ(type, "STRING");
    EXPECT_EQ(std::string(data.begin(), data.end()), "Gr\xFC\xDF"
                                                     "e ? 1")
        << "Latin-1, '?' for the rest";
    ASSERT_TRUE(FProbe->ConvertClipboard("TARGETS", type, data, kEventWaitMs));
    EXPECT_EQ(type, "ATOM");
    EXPECT_FALSE(FProbe->ConvertClipboard("image/png", type, data, kEventWaitMs)) << "no pictures";

    FProbe->TakeClipboard();
    stop = true;
    owner.join();
    Drain();
    EXPECT_FALSE(FBackend->Connection().OwnsClipboard()) << "the other program took the clipboard";
    EXPECT_FALSE(other->Connection().GetClipboardText(got, 50)) << "an owner that never answers";
    EXPECT_TRUE(got.empty());
}

TEST_F(X11BackendTest, ClipboardPicturesTravelAsPngInPlaceOfText) {
    auto other = X11Backend::Open(FName.c_str());
    ASSERT_TRUE(other);
    gdi::Surface picture(3, 2, 32);
    picture.Fill(0xFF102030u);
    picture.SetPixel(2, 1, 0x80FF0000u);
    ASSERT_TRUE(FBackend->SetClipboardImage(picture));
    std::string text;
    EXPECT_FALSE(FBackend->GetClipboardText(text)) << "the picture took the text's place";

    std::atomic<bool> stop{false};
    std::thread owner([&] {
        Event e;
        while (!stop)
            FBackend->NextEvent(e, 10);
    });
    std::unique_ptr<gdi::Surface> got = other->GetClipboardImage();
    ASSERT_TRUE(got);
    ASSERT_EQ(got->Width(), 3);
    ASSERT_EQ(got->Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(got->GetPixel(x, y), picture.GetPixel(x, y)) << x << "," << y;
    EXPECT_FALSE(other->GetClipboardText(text));

    std::string type;
    std::vector<unsigned char> data;
    ASSERT_TRUE(FProbe->ConvertClipboard("image/png", type, data, kEventWaitMs));
    EXPECT_EQ(type, "image/png");
    ASSERT_GE(data.size(), 8u);
    EXPECT_EQ(std::string(data.begin() + 1, data.begin() + 4), "PNG");
    EXPECT_FALSE(FProbe->ConvertClipboard("UTF8_STRING", type, data, kEventWaitMs));

    stop = true;
    owner.join();

    // Text again: no picture any longer.
    ASSERT_TRUE(FBackend->SetClipboardText("words"));
    stop = false;
    std::thread textOwner([&] {
        Event e;
        while (!stop)
            FBackend->NextEvent(e, 10);
    });
    EXPECT_FALSE(FProbe->ConvertClipboard("image/png", type, data, kEventWaitMs));
    EXPECT_FALSE(other->GetClipboardImage());
    stop = true;
    textOwner.join();
}

TEST_F(X11BackendTest, WaitingEndsOnWakeFromAnotherThreadAndOnTimeout) {
    std::thread waker([&] { FBackend->Wake(); });
    Event e;
    EXPECT_FALSE(FBackend->NextEvent(e, -1));
    waker.join();
    EXPECT_FALSE(FBackend->NextEvent(e, 20)) << "no event within the time";
}

} // namespace
