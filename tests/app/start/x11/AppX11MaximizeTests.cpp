// The main window maximized and restored through its caption's button and dragged by its caption,
// with the X server's own pointer, under each window manager of scripts/setup, read from the server's
// notices at every step of the change: through a maximize or a restore the window stands at its old
// place and size or at its new ones, never at one of the new with the other of the old (a manager
// that moves its frame first and sizes the window right after it makes one step of ours in two), and
// through a drag it keeps its size; its shape never cuts it to a size it does not have (a shrinking
// window would show a part of its old picture); its drop shadow, where a compositor shows one, stands
// only where its form has stood (by the form's old or new bounds through a maximize or a restore),
// never ahead of it, and ends by the form's new bounds.
#include "app/base/BaseForm.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrameObjects.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/platform/win/x11/XStackWatch.h"
#include "tests/support/WindowManagerTest.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;
using win::POINT;
using win::RECT;

namespace {

// How far down the frame a caption point is looked for.
constexpr int kCaptionDepth = 20;
// The drag: this many moves of the pointer, each this far right and down.
constexpr int kDragSteps = 4, kDragStep = 12;

struct ManagerCase {
    const char* Name;
    x11test::Manager Manager;
};

void PrintTo(const ManagerCase& c, std::ostream* out) {
    *out << c.Name;
}

class AppX11MaximizeTest : public WindowManagerTest, public ::testing::WithParamInterface<ManagerCase> {
protected:
    void SetUp() override {
        FWindowManager = GetParam().Manager;
        WindowManagerTest::SetUp();
        if (!FX11) return;
        FPointer = std::make_unique<x11test::RealPointer>(FName);
        if (!FPointer->Ok()) GTEST_SKIP() << "the X server has no test extension";
        FApp.reset(); // the harness runs the application's own
    }
    void TearDown() override {
        FPointer.reset();
        WindowManagerTest::TearDown();
    }
    // The shadow the application gives a form with these bounds.
    static RECT ShadowOf(const RECT& Form) {
        constexpr int S = TBaseForm::ShadowSize, Dx = TBaseForm::ShadowXOffset, Dy = TBaseForm::ShadowYOffset;
        return RECT{Form.left + Dx - S, Form.top + Dy - S, Form.right + Dx + S, Form.bottom + Dy + S};
    }
    // Our override-redirect window of 32 bits standing there on the screen; 0 for none.
    unsigned long ShownAt(const RECT& Where) {
        for (unsigned long W : FProbe->StackingOrder())
            if (FProbe->OverrideRedirect(W) && FProbe->Depth(W) == 32 && FProbe->Viewable(W) &&
                FProbe->Geometry(W) == Where)
                return W;
        return 0;
    }
    // The window system's bounds of the form.
    static RECT BoundsOf(TCustomForm* F) {
        RECT R;
        win::GetWindowRect(F->Handle(), &R);
        return R;
    }
    // The middle of the caption's maximize (and restore) button, on the screen.
    static POINT MaximizeButton(TspSkinForm* Skin) {
        for (const auto& Object : Skin->ObjectList)
            if (auto* B = dynamic_cast<TspSkinStdButtonObject*>(Object.get());
                B && B->Command == cmMaximize && B->Visible) {
                const TRect R = B->ScreenObjectRect();
                return POINT{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
            }
        return POINT{-1, -1};
    }

    std::unique_ptr<x11test::RealPointer> FPointer;
};

TEST_P(AppX11MaximizeTest, TheWindowAndItsShadowTakeTheirNewPlaceAndSizeInOneStep) {
    AppHarness H(AppHarness::OnRunningWindowSystem);
    const int Status = H.Run([&] {
        TCustomForm* F = H.FindForm("MainForm");
        TspSkinForm* Skin = F ? GetSkinFormComponent(F) : nullptr;
        ASSERT_NE(Skin, nullptr);
        const bool Shadowed = FX11->HasCompositor();
        unsigned long Client = 0, Shadow = 0;
        // On the screen where the window system has it, with its shadow where one shows.
        auto Settled = [&] {
            const RECT Bounds = BoundsOf(F);
            if (!Client) Client = WindowManagerTest::Client(F->Caption());
            if (!Client || !FProbe->Viewable(Client) || !(FProbe->Geometry(Client) == Bounds)) return false;
            if (!Shadowed) return true;
            Shadow = ShownAt(ShadowOf(Bounds));
            return Shadow != 0;
        };
        ASSERT_TRUE(SettleUntil(Settled));
        // A caption point away from the buttons, in window coordinates.
        auto Hit = [&](int X, int Y) {
            return win::SendMessage(F->Handle(), win::WM_NCHITTEST, 0,
                                    win::MAKELPARAM(F->Left() + X, F->Top() + Y));
        };
        POINT Caption{-1, -1};
        for (int X = F->Width() / 3; X < F->Width() && Caption.x < 0; X += 4)
            for (int Y = 2; Y < kCaptionDepth && Caption.x < 0; ++Y)
                if (Hit(X, Y) == win::HTCAPTION) Caption = POINT{X, Y};
        ASSERT_GE(Caption.x, 0) << "no caption on the main window's frame";
        // The pointer to the point, once the window system has seen it there.
        auto MoveTo = [&](POINT P) {
            FPointer->MoveTo(P.x, P.y);
            ASSERT_TRUE(SettleUntil([&] {
                POINT Now;
                win::GetCursorPos(&Now);
                return Now.x == P.x && Now.y == P.y;
            }));
        };
        auto ClickMaximize = [&] {
            const POINT At = MaximizeButton(Skin);
            FPointer->MoveTo(At.x, At.y);
            FPointer->Button(true);
            FPointer->Button(false);
        };
        // The frame dragged by its caption in steps. The window system's move loop takes the steps from
        // its queue: nothing is pumped between the press and the release, which the loop waits for.
        auto Drag = [&] {
            const POINT From{F->Left() + Caption.x, F->Top() + Caption.y};
            MoveTo(From);
            FPointer->Button(true);
            for (int I = 1; I <= kDragSteps; ++I)
                FPointer->MoveTo(From.x + kDragStep * I, From.y + kDragStep * I);
            FPointer->Button(false);
        };
        struct Change {
            const char* Name;
            std::function<void()> Do;
            TWindowState State;
            bool Sized;
        };
        const Change Changes[] = {{"maximize", ClickMaximize, wsMaximized, true},
                                  {"restore", ClickMaximize, wsNormal, true},
                                  {"drag", Drag, wsNormal, false}};
        for (const Change& C : Changes) {
            SCOPED_TRACE(C.Name);
            const RECT Old = BoundsOf(F);
            std::vector<unsigned long> Watched{Client};
            if (Shadow) Watched.push_back(Shadow);
            x11test::GeometryWatch Watch(FName, Watched);
            ASSERT_TRUE(Watch.Ok());
            C.Do();
            ASSERT_TRUE(SettleUntil([&] {
                return Skin->WindowState == C.State && !(BoundsOf(F) == Old) && FProbe->CanGrabPointer() &&
                       Settled();
            }));
            ASSERT_TRUE(FServer->ManagerCaughtUp());
            ASSERT_TRUE(SettleUntil(Settled)) << "the manager kept the new bounds";
            const RECT New = BoundsOf(F);
            const std::vector<x11test::GeometryWatch::Step>& Steps = Watch.Steps();
            std::vector<RECT> Seen{Old}; // the form's bounds so far
            for (std::size_t I = 1; I < Steps.size(); ++I) {
                const auto& Step = Steps[I];
                const std::string Said =
                    "step " + std::to_string(I) + ": " + x11test::GeometryWatch::Describe(Step);
                const auto& Form = Step.places.at(Client);
                EXPECT_TRUE(Form.shown) << Said;
                EXPECT_TRUE(Form.shape.cx >= Form.rect.right - Form.rect.left &&
                            Form.shape.cy >= Form.rect.bottom - Form.rect.top)
                    << "the window cut by a shape for a size it does not have, " << Said;
                if (C.Sized) {
                    // The manager's frame first, the window's own change to the new bounds right after it.
                    const bool FrameFirst = !Step.ownChange && I + 1 < Steps.size() &&
                                            Steps[I + 1].changed == Client &&
                                            Steps[I + 1].places.at(Client).rect == New;
                    EXPECT_TRUE(Form.rect == Old || Form.rect == New || FrameFirst) << Said;
                } else {
                    EXPECT_EQ(Form.rect.right - Form.rect.left, Old.right - Old.left) << Said;
                    EXPECT_EQ(Form.rect.bottom - Form.rect.top, Old.bottom - Old.top) << Said;
                }
                Seen.push_back(Form.rect);
                if (!Shadow || !Step.places.at(Shadow).shown) continue;
                const RECT Around = Step.places.at(Shadow).rect;
                EXPECT_TRUE(std::any_of(Seen.begin(), Seen.end(),
                                        [&](const RECT& R) { return Around == ShadowOf(R); }))
                    << "the shadow where its form has not been yet, " << Said;
                if (C.Sized) EXPECT_TRUE(Around == ShadowOf(Old) || Around == ShadowOf(New)) << Said;
            }
            EXPECT_EQ(Steps.back().places.at(Client).rect, New);
            if (Shadow) EXPECT_EQ(Steps.back().places.at(Shadow).rect, ShadowOf(New));
        }
    });
    EXPECT_EQ(Status, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11MaximizeTest,
                         ::testing::Values(ManagerCase{"openbox", x11test::Manager::Openbox},
                                           ManagerCase{"xfwm4_compositing", x11test::Manager::Xfwm4},
                                           ManagerCase{"metacity_compositing", x11test::Manager::Metacity}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
