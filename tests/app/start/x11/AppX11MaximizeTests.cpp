// The main window maximized and restored through its caption's button, clicked with the X server's own
// pointer, under each window manager of scripts/setup, read from the server's notices at every step
// of the change: the window stands at its old place and size or at its new ones, never at one of the
// new with the other of the old (a manager that moves its frame first and sizes the window right
// after it makes one step of ours in two); and its drop shadow, where a compositor shows one, stands by
// the form's old bounds or its new ones, by the new ones only once the form has them, and is never
// left by the form elsewhere.
#include "app/base/BaseForm.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrameObjects.h"
#include "tests/platform/win/x11/XStackWatch.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/support/WindowManagerTest.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace testing_support;
using win::POINT;
using win::RECT;

namespace {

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
        struct Change {
            const char* Name;
            TWindowState To;
        };
        for (const Change& C : {Change{"maximize", wsMaximized}, Change{"restore", wsNormal}}) {
            SCOPED_TRACE(C.Name);
            const RECT Old = BoundsOf(F);
            std::vector<unsigned long> Watched{Client};
            if (Shadow) Watched.push_back(Shadow);
            x11test::GeometryWatch Watch(FName, Watched);
            ASSERT_TRUE(Watch.Ok());
            const POINT At = MaximizeButton(Skin);
            FPointer->MoveTo(At.x, At.y);
            FPointer->Button(true);
            FPointer->Button(false);
            ASSERT_TRUE(SettleUntil([&] { return Skin->WindowState == C.To && Settled(); }));
            ASSERT_TRUE(FServer->ManagerCaughtUp());
            ASSERT_TRUE(SettleUntil(Settled)) << "the manager kept the new bounds";
            const RECT New = BoundsOf(F);
            ASSERT_FALSE(New == Old);
            const std::vector<x11test::GeometryWatch::Step>& Steps = Watch.Steps();
            bool FormNew = false, ShadowNew = false;
            for (std::size_t I = 1; I < Steps.size(); ++I) {
                const auto& Step = Steps[I];
                const auto& Form = Step.places.at(Client);
                EXPECT_TRUE(Form.shown) << x11test::GeometryWatch::Describe(Step);
                const bool Whole = Form.rect == Old || Form.rect == New;
                // The manager's frame first, the window's own change to the new bounds right after it.
                const bool FrameFirst = !Step.ownChange && I + 1 < Steps.size() &&
                                        Steps[I + 1].changed == Client &&
                                        Steps[I + 1].places.at(Client).rect == New;
                EXPECT_TRUE(Whole || FrameFirst)
                    << "step " << I << ": " << x11test::GeometryWatch::Describe(Step);
                FormNew = Form.rect == New;
                if (!Shadow) continue;
                const auto& Around = Step.places.at(Shadow);
                if (!Around.shown) continue;
                EXPECT_TRUE(Around.rect == ShadowOf(Old) || Around.rect == ShadowOf(New))
                    << "step " << I << ": " << x11test::GeometryWatch::Describe(Step);
                ShadowNew = Around.rect == ShadowOf(New);
                EXPECT_TRUE(!ShadowNew || FormNew) << "the shadow before its form, step " << I << ": "
                                                   << x11test::GeometryWatch::Describe(Step);
            }
            EXPECT_TRUE(FormNew);
            EXPECT_TRUE(!Shadow || ShadowNew);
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
