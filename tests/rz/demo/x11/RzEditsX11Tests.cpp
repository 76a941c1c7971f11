// The demo's edits form on the X11 backend against the test X server: the date edit's calendar opens
// under the edit as an override-redirect window and closes on a click elsewhere.
#include "platform/gui/Forms.h"
#include "platform/win/WindowApi.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "rz/controls/RzPopupPanel.h"
#include "rz/demo/RzEditsForm.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/TestPaths.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/win/System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace win;
using x11test::Probe;

namespace {

class RzEditsX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string Name = x11test::TestDisplayName();
        const bool Required = std::getenv("VANTLOR_X11_TEST_DISPLAY_FILE") != nullptr;
        auto Backend = Name.empty() ? nullptr : backend::X11Backend::Open(Name.c_str());
        if (!Backend) {
            if (Required) FAIL() << "the test X server does not answer";
            GTEST_SKIP() << "no X display";
        }
        FX11 = Backend.get();
        FProbe = std::make_unique<Probe>(Name);
        StartWindowSystem(std::move(Backend));
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        if (!FX11) return;
        FApp.reset();
        StopWindowSystem();
    }
    void Sync() {
        FlushDisplay();
        FProbe->Sync();
        FX11->Connection().Sync();
    }
    void Pump() {
        for (int I = 0; I < 3; ++I) {
            Sync();
            FApp->ProcessMessages();
        }
        Sync();
    }
    static void SaveScreen(const std::string& Name) {
        FlushDisplay();
        RECT R{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        auto Shot = CurrentBackend().CaptureScreen(R);
        ASSERT_TRUE(Shot);
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        TFileStream Out(Folder + "/" + Name, fmCreate);
        gdi::WritePng(Out, *Shot, gdi::PNG_COLOR_RGB);
    }

    backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<Probe> FProbe;
    std::unique_ptr<TApplication> FApp;
};

TEST_F(RzEditsX11Test, TheCalendarOpensUnderItsEditAndClosesOnAClickElsewhere) {
    TRzEditsDemo D = BuildRzEditsForm(FApp.get());
    D.Form->SetLeft(40);
    D.Form->SetTop(40);
    D.Form->Show();
    Pump();
    const TPoint FormPoint = D.Form->ClientToScreen(TPoint(300, 200));
    const unsigned long FormWindow = FProbe->WindowAt(FormPoint.X, FormPoint.Y);
    ASSERT_NE(FX11->Find(FormWindow), nullptr);
    D.DateEdit->SetFocus();
    Pump();

    RECT Edit{};
    GetWindowRect(D.DateEdit->Handle(), &Edit);
    bool Looked = false, OverrideRedirect = false;
    win::RECT Shown{};
    unsigned long PopupWindow = 0;
    // A timer looks at the pop-up from inside its loop, then clicks on the form away from it.
    auto* Look = new TTimer(D.Form);
    Look->SetInterval(150);
    Look->SetOnTimer([&](TObject*) {
        Sync();
        if (!D.DateEdit->DroppedPanel()) return;
        Look->SetEnabled(false);
        Looked = true;
        PopupWindow = FProbe->WindowAt(Edit.left + 5, Edit.bottom + 5);
        OverrideRedirect = PopupWindow != FormWindow && FProbe->OverrideRedirect(PopupWindow);
        Shown = FProbe->Geometry(PopupWindow);
        SaveScreen("rz-edits-x11-calendar.png");
        const TPoint Local = D.Form->ScreenToClient(FormPoint);
        FProbe->SendButton(FormWindow, 1, true, Local.X, Local.Y, 0);
        FProbe->SendButton(FormWindow, 1, false, Local.X, Local.Y, 0);
        FProbe->Sync();
    });
    const TDateTime Before = D.DateEdit->Date();
    D.DateEdit->DoDropDown();
    Pump();
    EXPECT_TRUE(Looked);
    EXPECT_TRUE(OverrideRedirect) << "the calendar is an override-redirect window";
    EXPECT_EQ(Shown.top, Edit.bottom) << "it opens under the edit";
    EXPECT_FALSE(PopupWindow && FProbe->Viewable(PopupWindow)) << "the click elsewhere closed it";
    EXPECT_EQ(D.DateEdit->Date(), Before) << "a dismissed calendar changes nothing";
    delete D.Form;
    Pump();
}

} // namespace
