// The drop shadow: its picture for rectangular and rounded windows, where it is placed, when it shows
// and how it lets go of the window.
#include "app/base/BaseFrm.h"
#include "platform/gdi/Region.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace win;

namespace {

constexpr int FormW = 100, FormH = 80;

class ShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSession = std::make_unique<backend::HeadlessSession>();
        CWndShadow::ResetShadowClassForTesting();
        InitShadowWindowMap();
        ASSERT_TRUE(CWndShadow::RegisterShadowClass(0));
        FForm = std::make_unique<TBaseForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(200, 150, FormW, FormH);
    }
    void TearDown() override {
        FForm.reset();
        FinalizeShadowWindowMap();
        CWndShadow::ResetShadowClassForTesting();
        FSession.reset();
    }
    void Pump() { ProcessPendingMessages(); }
    void ShowWithShadow() {
        FForm->Show();
        FForm->ShowShadow();
        Pump();
    }
    // The picture the shadow of the form gets, rows top-down.
    std::vector<std::uint32_t> Picture(CWndShadow& Shadow) {
        const int S = TBaseForm::ShadowSize;
        const int SW = FormW + 2 * S, SH = FormH + 2 * S;
        std::vector<std::uint32_t> bottomUp(static_cast<std::size_t>(SW) * SH, 0);
        Shadow.PaintShadowBitmap(FForm->Handle(), bottomUp.data(), FormW, FormH);
        std::vector<std::uint32_t> topDown(bottomUp.size());
        for (int r = 0; r < SH; ++r)
            std::copy_n(&bottomUp[static_cast<std::size_t>(SH - 1 - r) * SW], SW,
                        &topDown[static_cast<std::size_t>(r) * SW]);
        return topDown;
    }
    static int Alpha(const std::vector<std::uint32_t>& P, int x, int r) {
        return static_cast<int>(P[static_cast<std::size_t>(r) * (FormW + 2 * TBaseForm::ShadowSize) + x] >>
                                24);
    }
    CWndShadow& ProgramShadow() {
        CWndShadow& S = FForm->Shadow();
        S.SetShadowSize(TBaseForm::ShadowSize);
        S.SetShadowSharpness(TBaseForm::ShadowSharpness);
        S.SetShadowDarkness(TBaseForm::ShadowDarkness);
        S.SetShadowOffset(TBaseForm::ShadowXOffset, TBaseForm::ShadowYOffset);
        return S;
    }

    std::unique_ptr<backend::HeadlessSession> FSession;
    std::unique_ptr<TBaseForm> FForm;
};

// Size 10, sharpness 15: the core lies 15 pixels in from the picture's edge and the kernel reaches 15
// pixels out of it, so the alpha at distance d from the core is truncate((1 - d / 16)^2 x 120).
TEST_F(ShadowTest, RectangularShadowHasTheBlurredEdgeAndAHoleUnderTheForm) {
    const auto P = Picture(ProgramShadow());
    const struct {
        int Distance;
        int Alpha;
    } Edge[] = {{15, 0}, {14, 1}, {13, 4}, {12, 7}, {11, 11}, {10, 16}, {9, 22}, {8, 30}};
    for (const auto& E : Edge) {
        // Left of the form (row 50 is beside it) and above it (column 60 is over it).
        EXPECT_EQ(Alpha(P, 15 - E.Distance, 50), E.Alpha) << "left, distance " << E.Distance;
        if (15 - E.Distance < 7) // rows 7 and below lie under the form
            EXPECT_EQ(Alpha(P, 60, 15 - E.Distance), E.Alpha) << "top, distance " << E.Distance;
    }
    // The offset (2, 3) brings the bottom and right edges nearer the core.
    EXPECT_EQ(Alpha(P, 60, 87), 79);
    EXPECT_EQ(Alpha(P, 108, 50), 67);
    // Everything under the form (placed 8 right and 7 down in the picture) is transparent.
    for (int y = 0; y < FormH; ++y)
        for (int x = 0; x < FormW; ++x)
            ASSERT_EQ(P[static_cast<std::size_t>(y + 7) * 120 + x + 8], 0u) << x << "," << y;
    // Black shadow: only the alpha is set.
    for (std::uint32_t Px : P)
        ASSERT_EQ(Px & 0x00FFFFFF, 0u);
}

// Where the form does not cover the core, the shadow is solid at the full darkness.
TEST_F(ShadowTest, CoreOutsideTheFormIsSolid) {
    CWndShadow& S = ProgramShadow();
    S.SetShadowOffset(0, 20);
    const auto P = Picture(S);
    EXPECT_EQ(P[static_cast<std::size_t>(80) * 120 + 60], 120u << 24);
    EXPECT_EQ(Alpha(P, 60, 50), 0);
}

TEST_F(ShadowTest, RoundedRegionGivesRoundedCorners) {
    FForm->HandleNeeded();
    SetWindowRgn(FForm->Handle(), CreateRoundRectRgn(0, 0, FormW + 1, FormH + 1, 30, 30), FALSE);
    const auto P = Picture(ProgramShadow());
    // The form's own corner pixel lies outside its region: the shadow shows there.
    EXPECT_GT(Alpha(P, 8 + 3, 7 + 3), 0);
    EXPECT_GT(Alpha(P, 8 + FormW - 2, 7 + FormH - 2), 0);
    // Inside the region stays clear, at the corners' rounding as along the straight edges.
    EXPECT_EQ(Alpha(P, 8 + 10, 7 + 10), 0);
    EXPECT_EQ(Alpha(P, 8 + FormW / 2, 7), 0);
    // Beside the straight edge the blur is the rectangle's.
    EXPECT_EQ(Alpha(P, 7, 50), 30);
    // The outer rim follows the corner: far corner pixels get less than the straight edge at the
    // same distance.
    EXPECT_LT(Alpha(P, 4, 4), Alpha(P, 4, 50));
}

TEST_F(ShadowTest, SettersRejectValuesOutOfRange) {
    CWndShadow& S = FForm->Shadow();
    const struct {
        bool (*Set)(CWndShadow&);
        bool Expected;
    } Cases[] = {
        {[](CWndShadow& s) { return s.SetShadowSize(21); }, false},
        {[](CWndShadow& s) { return s.SetShadowSize(-21); }, false},
        {[](CWndShadow& s) { return s.SetShadowSize(20); }, true},
        {[](CWndShadow& s) { return s.SetShadowSharpness(21); }, false},
        {[](CWndShadow& s) { return s.SetShadowDarkness(256); }, false},
        {[](CWndShadow& s) { return s.SetShadowDarkness(255); }, true},
        {[](CWndShadow& s) { return s.SetShadowOffset(0, 21); }, false},
        {[](CWndShadow& s) { return s.SetShadowOffset(-20, 20); }, true},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(C.Set(S), C.Expected);
    // A rejected size left the accepted one: the picture is 40 wider than the form.
    FForm->Show();
    S.Attach(FForm->Handle());
    Pump();
    RECT R;
    GetWindowRect(S.ShadowWindow(), &R);
    EXPECT_EQ(R.right - R.left, FormW + 40);
}

TEST_F(ShadowTest, ShadowWindowSitsBehindTheOffsetAndFollowsTheForm) {
    ShowWithShadow();
    HWND Shadow = FForm->Shadow().ShadowWindow();
    ASSERT_NE(Shadow, nullptr);
    EXPECT_TRUE(IsWindowVisible(Shadow));
    EXPECT_EQ(GetParent(Shadow), FForm->Handle());
    EXPECT_TRUE(GetWindowLongPtr(Shadow, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    RECT R;
    GetWindowRect(Shadow, &R);
    EXPECT_EQ(R.left, 200 - 8);
    EXPECT_EQ(R.top, 150 - 7);
    EXPECT_EQ(R.right - R.left, FormW + 20);
    EXPECT_EQ(R.bottom - R.top, FormH + 20);
    // The screen beside the form is darker than the desktop further away.
    const auto Near = FSession->Display().PixelAt(200 - 3, 150 + 40);
    const auto Far = FSession->Display().PixelAt(200 - 40, 150 + 40);
    EXPECT_LT(Near & 0xFF, Far & 0xFF);
    const std::string Dir = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Dir);
    FSession->Display().SaveScreenPng(Dir + "/app-base-shadow.png");

    FForm->SetBounds(300, 250, FormW, FormH);
    Pump();
    GetWindowRect(Shadow, &R);
    EXPECT_EQ(R.left, 300 - 8);
    EXPECT_EQ(R.top, 250 - 7);
}

// The shadow lies directly below its form whatever is raised: a window above the form is never
// darkened by it, the form's own dialog included, and raising the form brings the shadow along.
TEST_F(ShadowTest, TheShadowLiesDirectlyBelowItsFormAndDarkensNoWindowAboveIt) {
    const struct {
        const char* Name;
        bool Owned; // the form's own window (a dialog), kept above it
    } Cases[] = {{"the form's dialog", true}, {"another form", false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowWithShadow();
        HWND Shadow = FForm->Shadow().ShadowWindow();
        ASSERT_NE(Shadow, nullptr);
        // White, over the shadow's band right of the form (the form ends at x = 300).
        TForm Above(nullptr);
        Above.SetBorderStyle(bsNone);
        Above.SetColor(clWhite);
        Above.SetBounds(296, 160, 60, 40);
        Above.Show();
        if (C.Owned)
            SetWindowLongPtr(Above.Handle(), GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(FForm->Handle()));
        Pump();
        EXPECT_EQ(GetWindow(FForm->Handle(), GW_HWNDNEXT), Shadow);
        EXPECT_EQ(FSession->Display().PixelAt(305, 180) & 0xFFFFFF, 0xFFFFFFu) << "not darkened";

        SetWindowPos(FForm->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Pump();
        EXPECT_EQ(GetWindow(FForm->Handle(), GW_HWNDNEXT), Shadow) << "raised with the form";
        // Only a window the form does not own goes under the form, and under its shadow.
        EXPECT_EQ((FSession->Display().PixelAt(305, 180) & 0xFFFFFF) == 0xFFFFFF, C.Owned);
        FForm->Hide();
        FForm->HideShadow();
        Pump();
    }
}

// Descendants attach from their show handler, before the window is on the screen.
TEST_F(ShadowTest, AttachedFromTheShowHandlerItShowsWithTheForm) {
    FForm->OnShow = [this](TObject*) { FForm->ShowShadow(); };
    FForm->OnClose = [this](TObject*, TCloseAction&) { FForm->HideShadow(); };
    FForm->Show();
    Pump();
    HWND Shadow = FForm->Shadow().ShadowWindow();
    ASSERT_NE(Shadow, nullptr);
    EXPECT_TRUE(IsWindowVisible(Shadow));
    FForm->Hide();
    Pump();
    EXPECT_FALSE(IsWindowVisible(Shadow));
    FForm->Show();
    Pump();
    EXPECT_TRUE(IsWindowVisible(Shadow));
    FForm->Close();
    Pump();
    EXPECT_FALSE(IsWindow(Shadow));
    EXPECT_TRUE(ShadowWindowMap()->empty());
}

TEST_F(ShadowTest, MinimiseAndMaximiseHideRestoreShows) {
    ShowWithShadow();
    HWND Shadow = FForm->Shadow().ShadowWindow();
    for (TWindowState State : {wsMinimized, wsMaximized}) {
        FForm->SetWindowState(State);
        Pump();
        EXPECT_FALSE(IsWindowVisible(Shadow)) << static_cast<int>(State);
        FForm->SetWindowState(wsNormal);
        Pump();
        EXPECT_TRUE(IsWindowVisible(Shadow)) << static_cast<int>(State);
    }
}

TEST_F(ShadowTest, GrowingRedrawsAtTheNextPaintShrinkingAtOnce) {
    ShowWithShadow();
    HWND Shadow = FForm->Shadow().ShadowWindow();
    RECT R;
    // Growing: the size message only marks the redraw; it comes with the paint.
    SendMessage(FForm->Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(FormW, FormH));
    SetWindowPos(FForm->Handle(), nullptr, 0, 0, FormW + 30, FormH + 30,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(Shadow, &R);
    EXPECT_EQ(R.right - R.left, FormW + 20);
    UpdateWindow(FForm->Handle());
    Pump();
    GetWindowRect(Shadow, &R);
    EXPECT_EQ(R.right - R.left, FormW + 50);
    // Shrinking redraws inside the size message.
    SetWindowPos(FForm->Handle(), nullptr, 0, 0, FormW, FormH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(Shadow, &R);
    EXPECT_EQ(R.right - R.left, FormW + 20);
}

TEST_F(ShadowTest, DetachRestoresTheProcedureAndEmptiesTheMap) {
    FForm->HandleNeeded();
    const LONG_PTR Own = GetWindowLongPtr(FForm->Handle(), GWL_WNDPROC);
    // Detaching what was never attached changes nothing.
    FForm->HideShadow();
    EXPECT_EQ(GetWindowLongPtr(FForm->Handle(), GWL_WNDPROC), Own);
    ShowWithShadow();
    EXPECT_NE(GetWindowLongPtr(FForm->Handle(), GWL_WNDPROC), Own);
    EXPECT_EQ(ShadowWindowMap()->count(FForm->Handle()), 1u);
    HWND Shadow = FForm->Shadow().ShadowWindow();
    FForm->HideShadow();
    EXPECT_EQ(GetWindowLongPtr(FForm->Handle(), GWL_WNDPROC), Own);
    EXPECT_TRUE(ShadowWindowMap()->empty());
    EXPECT_FALSE(IsWindow(Shadow));
    FForm->HideShadow();
    EXPECT_EQ(GetWindowLongPtr(FForm->Handle(), GWL_WNDPROC), Own);
    // The form still works after the hook is gone.
    FForm->Close();
    Pump();
}

TEST_F(ShadowTest, DestroyingTheFormWhileAttachedLeavesNoEntry) {
    ShowWithShadow();
    HWND Shadow = FForm->Shadow().ShadowWindow();
    FForm.reset();
    Pump();
    EXPECT_TRUE(ShadowWindowMap()->empty());
    EXPECT_FALSE(IsWindow(Shadow));
}

// A display that cannot show per-pixel alpha (X11 without a compositor).
class OpaqueDisplay : public backend::HeadlessBackend {
public:
    bool HasCompositor() override { return false; }
};

TEST(ShadowWithoutCompositor, NoClassNoShadowNoError) {
    VirtualClock Clock(1000);
    ScopedClock ClockScope(Clock);
    StartWindowSystem(std::make_unique<OpaqueDisplay>());
    EXPECT_EQ(app::FindLayeredWindowEntry("USER32.DLL", "UpdateLayeredWindow"), nullptr);
    CWndShadow::ResetShadowClassForTesting();
    EXPECT_FALSE(CWndShadow::RegisterShadowClass(0));
    WNDCLASS Wc;
    EXPECT_FALSE(GetClassInfo(0, "FormShadowWnd", &Wc));
    InitShadowWindowMap();
    {
        TBaseForm Form(nullptr);
        Form.SetBounds(10, 10, 50, 50);
        Form.OnShow = [&](TObject*) { Form.ShowShadow(); };
        Form.OnClose = [&](TObject*, TCloseAction&) { Form.HideShadow(); };
        Form.Show();
        ProcessPendingMessages();
        const LONG_PTR Own = GetWindowLongPtr(Form.Handle(), GWL_WNDPROC);
        EXPECT_EQ(Form.Shadow().ShadowWindow(), nullptr);
        EXPECT_TRUE(ShadowWindowMap()->empty());
        Form.Close();
        ProcessPendingMessages();
        EXPECT_EQ(GetWindowLongPtr(Form.Handle(), GWL_WNDPROC), Own);
    }
    FinalizeShadowWindowMap();
    CWndShadow::ResetShadowClassForTesting();
    StopWindowSystem();
}

TEST(LayeredLookup, AnswersOnlyTheLayeredUpdateOfTheSystemModule) {
    backend::HeadlessSession Session;
    EXPECT_NE(app::FindLayeredWindowEntry("user32.dll", "UpdateLayeredWindow"), nullptr);
    EXPECT_EQ(app::FindLayeredWindowEntry("USER32.DLL", "SetLayeredWindowAttributes"), nullptr);
    EXPECT_EQ(app::FindLayeredWindowEntry("GDI32.DLL", "UpdateLayeredWindow"), nullptr);
}

TEST(ShadowClass, RegistersOnce) {
    backend::HeadlessSession Session;
    CWndShadow::ResetShadowClassForTesting();
    EXPECT_TRUE(CWndShadow::RegisterShadowClass(0));
    EXPECT_FALSE(CWndShadow::RegisterShadowClass(0));
    WNDCLASS Wc;
    EXPECT_TRUE(GetClassInfo(0, "FormShadowWnd", &Wc));
    CWndShadow::ResetShadowClassForTesting();
}

TEST(BaseForm, PreviewsKeysWithItsCaption) {
    backend::HeadlessSession Session;
    TBaseForm Form(nullptr);
    EXPECT_TRUE(Form.KeyPreview);
    EXPECT_EQ(Form.Caption(), "BaseForm");
}

} // namespace
