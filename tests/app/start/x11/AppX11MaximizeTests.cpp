// The main window maximized and restored through its caption's button and dragged by its caption,
// with the X server's own pointer, under openbox, xfwm4, metacity and fluxbox, read from the server's
// notices at every step of the change: through a maximize or a restore the window stands at its old
// place and size or at its new ones, never at one of the new with the other of the old (a manager
// that moves its frame first and sizes the window right after it makes one step of ours in two), and
// through a drag it keeps its size; its shape never cuts it to a size it does not have (a shrinking
// window would show a part of its old picture); its drop shadow, where a compositor shows one, stands
// only where its form has stood (by the form's old or new bounds through a maximize or a restore),
// never ahead of it, and ends by the form's new bounds. The frame dragged smaller by its corner, with
// the screen looked at all the while: by the corner it shows a whole picture at every look, the old
// or the new, never the old one cut to the new size.
#include "app/base/BaseForm.h"
#include "platform/gdi/Codec.h"
#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrameObjects.h"
#include "tests/app/start/x11/AppUnderManagerTest.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/platform/win/x11/XScreenSampler.h"
#include "tests/platform/win/x11/XStackWatch.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowPicture.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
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

// The shrinking drag of the frame's corner: this many steps, each this far left and up, from a frame
// this much larger than the smallest the main window takes.
constexpr int kShrinkSteps = 8, kShrinkStep = 10, kShrinkRoom = 100, kShrinkAt = 20;
// How far around a picture's bottom-right corner the screen is looked at.
constexpr int kCornerReach = 40;

using Picture = WindowPicture;

// The look shows, in the area, the part of one of the pictures that lies there, whole.
bool ShowsWhole(const std::vector<std::uint32_t>& Look, const RECT& Area,
                const std::vector<Picture>& Pictures) {
    const int AreaWidth = Area.right - Area.left;
    return std::any_of(Pictures.begin(), Pictures.end(), [&](const Picture& P) {
        RECT Part;
        if (!win::IntersectRect(&Part, &Area, &P.At)) return false;
        const int W = P.At.right - P.At.left;
        for (int Y = Part.top; Y < Part.bottom; ++Y)
            for (int X = Part.left; X < Part.right; ++X)
                if (Look[static_cast<std::size_t>(Y - Area.top) * AreaWidth + (X - Area.left)] !=
                    P.Pixels[static_cast<std::size_t>(Y - P.At.top) * W + (X - P.At.left)])
                    return false;
        return true;
    });
}

// A look at the area, into build/pngs to look at.
void SaveLook(const std::vector<std::uint32_t>& Look, const RECT& Area, const std::string& Name) {
    gdi::Surface Shot(Area.right - Area.left, Area.bottom - Area.top, 32);
    for (int Y = 0; Y < Shot.Height(); ++Y)
        for (int X = 0; X < Shot.Width(); ++X)
            Shot.Row32(Y)[X] = Look[static_cast<std::size_t>(Y) * Shot.Width() + X] | 0xFF000000u;
    const std::string Folder = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Folder);
    TFileStream Out(Folder + "/" + Name, fmCreate);
    gdi::WritePng(Out, Shot, gdi::PNG_COLOR_RGB);
}

class AppX11MaximizeTest : public AppUnderManagerTest {
protected:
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

    // The screen around the bottom-right corners of the bounds (the part on the screen).
    static std::vector<RECT> CornersOf(const std::vector<RECT>& Bounds) {
        const RECT Screen{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN),
                          win::GetSystemMetrics(win::SM_CYSCREEN)};
        RECT All{0, 0, 0, 0};
        for (const RECT& R : Bounds) {
            const RECT Corner{R.right - kCornerReach, R.bottom - kCornerReach, R.right + kCornerReach / 2,
                              R.bottom + kCornerReach / 2};
            UnionRect(&All, &All, &Corner);
        }
        RECT Part;
        if (!IntersectRect(&Part, &All, &Screen)) return {};
        return {Part};
    }
    // The screen shows, in each area, the part of one of the pictures that lies there, whole.
    bool ShowsNow(const std::vector<RECT>& Areas, const std::vector<Picture>& Pictures) {
        return std::all_of(Areas.begin(), Areas.end(), [&](const RECT& Area) {
            return ShowsWhole(FProbe->Pixels(FProbe->Root(), Area), Area, Pictures);
        });
    }
    // Every look the sampler took showed, in each area, a whole picture; the first that did not goes
    // to build/pngs, to look at.
    static void ExpectEveryLookWhole(x11test::ScreenSampler& Sampler, const std::vector<Picture>& Pictures,
                                     const std::string& Change) {
        const std::vector<RECT> Areas = Sampler.Areas();
        const std::vector<x11test::ScreenSampler::Look> Looks = Sampler.Stop();
        std::string Name = std::string("cut-") + Change + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        std::replace(Name.begin(), Name.end(), '/', '-');
        int Cut = 0;
        for (std::size_t I = 0; I < Looks.size(); ++I)
            for (std::size_t A = 0; A < Areas.size(); ++A)
                if (!ShowsWhole(Looks[I][A], Areas[A], Pictures) && Cut++ == 0)
                    SaveLook(Looks[I][A], Areas[A], Name);
        EXPECT_EQ(Cut, 0) << Cut << " of " << Looks.size() << " looks show no whole picture by a corner";
    }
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
            const TPoint At = CaptionButton(Skin, cmMaximize);
            FPointer->MoveTo(At.X, At.Y);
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

// The shrinking drag, under the managers whose screen follows the window's pixels. A compositor may
// take its copy of the window between any two of our requests (on a loaded machine the server serves
// it in the middle of ours): a picture and its edges changed in steps show there as a cut frame.
class AppX11ShrinkTest : public AppX11MaximizeTest {};

TEST_P(AppX11ShrinkTest, AShrinkingFrameShowsAWholePictureAtEveryLook) {
    AppHarness H(AppHarness::OnRunningWindowSystem);
    const int Status = H.Run([&] {
        TCustomForm* F = H.FindForm("MainForm");
        TspSkinForm* Skin = F ? GetSkinFormComponent(F) : nullptr;
        ASSERT_NE(Skin, nullptr);
        const win::HWND Window = F->Handle();
        unsigned long Client = 0;
        auto Settled = [&] {
            if (!Client) Client = WindowManagerTest::Client(F->Caption());
            return Client && FProbe->Viewable(Client) && FProbe->Geometry(Client) == BoundsOf(F);
        };
        ASSERT_TRUE(SettleUntil(Settled));
        // Room to shrink in, where the whole frame stays on the screen.
        const RECT Start{kShrinkAt, kShrinkAt, kShrinkAt + Skin->GetMinWidth() + kShrinkRoom,
                         kShrinkAt + Skin->GetMinHeight() + kShrinkRoom};
        win::SetWindowPos(Window, nullptr, Start.left, Start.top, Start.right - Start.left,
                          Start.bottom - Start.top, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        ASSERT_TRUE(SettleUntil([&] { return BoundsOf(F) == Start && Settled(); }));
        auto StepBounds = [&](int Step) {
            return RECT{Start.left, Start.top, Start.right - Step * kShrinkStep,
                        Start.bottom - Step * kShrinkStep};
        };
        // The bottom-right sizing corner, on the screen.
        POINT Corner{-1, -1};
        for (int D = 0; D < kCaptionDepth && Corner.x < 0; ++D)
            if (win::SendMessage(Window, win::WM_NCHITTEST, 0,
                                 win::MAKELPARAM(Start.right - 1 - D, Start.bottom - 1 - D)) ==
                win::HTBOTTOMRIGHT)
                Corner = POINT{Start.right - 1 - D, Start.bottom - 1 - D};
        ASSERT_GE(Corner.x, 0) << "no sizing corner on the main window's frame";
        std::vector<Picture> Pictures{PictureOf(Window)};
        const std::vector<RECT> Areas{CornersOf({Start, StepBounds(kShrinkSteps)})};
        FPointer->MoveTo(Corner.x, Corner.y);
        ASSERT_TRUE(SettleUntil([&] { return ShowsNow(Areas, Pictures); }));
        x11test::ScreenSampler Sampler(FName, Areas);
        ASSERT_TRUE(Sampler.Ok());
        // The steps of the drag, taken inside the window system's sizing loop, each once the server has
        // the window at the size of the one before, with its picture for that size.
        int Step = 0;
        auto* Driver = new TTimer(F);
        Driver->SetInterval(1);
        Driver->SetOnTimer([&](TObject*) {
            const RECT Want = StepBounds(Step);
            if (!(BoundsOf(F) == Want) || !(FProbe->Geometry(Client) == Want)) return;
            if (Step > 0) Pictures.push_back(PictureOf(Window));
            if (Step == kShrinkSteps) {
                Driver->SetEnabled(false);
                FPointer->Button(false);
                return;
            }
            ++Step;
            FPointer->MoveTo(Corner.x - Step * kShrinkStep, Corner.y - Step * kShrinkStep);
        });
        FPointer->Button(true);
        ASSERT_TRUE(SettleUntil([&] { return !Driver->Enabled() && FProbe->ButtonsUp() && Settled(); }));
        ASSERT_TRUE(SettleUntil([&] { return ShowsNow(Areas, Pictures); }));
        ExpectEveryLookWhole(Sampler, Pictures, "shrink");
    });
    EXPECT_EQ(Status, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11MaximizeTest,
                         ::testing::Values(ManagerCase{"openbox", x11test::Manager::Openbox},
                                           ManagerCase{"xfwm4_compositing", x11test::Manager::Xfwm4},
                                           ManagerCase{"metacity_compositing", x11test::Manager::Metacity},
                                           ManagerCase{"fluxbox", x11test::Manager::Fluxbox}),
                         [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(Managers, AppX11ShrinkTest,
                         ::testing::Values(ManagerCase{"openbox", x11test::Manager::Openbox},
                                           ManagerCase{"xfwm4_compositing", x11test::Manager::Xfwm4},
                                           ManagerCase{"metacity_compositing", x11test::Manager::Metacity},
                                           ManagerCase{"icewm", x11test::Manager::Icewm},
                                           ManagerCase{"fluxbox", x11test::Manager::Fluxbox}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
