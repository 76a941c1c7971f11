// The demo's encoder settings form on the X11 backend against the test X server, driven by real key
// events: Tab and Space through the check boxes, the arrows between the radio buttons and in a spin
// edit, and F4 opening a drop-down list.
#include "platform/gui/Forms.h"
#include "platform/win/WindowApi.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "rz/demo/RzEncoderForm.h"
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

class RzEncoderX11Test : public ::testing::Test {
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
    // The screen into build/pngs, to look at.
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
    // A key pressed and released on the form's window.
    void Key(const char* Keysym) {
        FProbe->SendKey(FNative, Probe::Keysym(Keysym), true, 0);
        FProbe->SendKey(FNative, Probe::Keysym(Keysym), false, 0);
    }

    backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<Probe> FProbe;
    std::unique_ptr<TApplication> FApp;
    unsigned long FNative = 0;
};

TEST_F(RzEncoderX11Test, TabArrowsAndSpaceDriveTheFormAndADropDownListOpens) {
    TRzEncoderDemo D = BuildRzEncoderForm(FApp.get());
    D.Form->SetLeft(40);
    D.Form->SetTop(40);
    D.Form->Show();
    Pump();
    const TPoint Inside = D.Form->ClientToScreen(TPoint(300, 220));
    FNative = FProbe->WindowAt(Inside.X, Inside.Y);
    ASSERT_NE(FX11->Find(FNative), nullptr);
    D.Stereo->SetFocus();
    Pump();

    Key("space");
    Pump();
    EXPECT_FALSE(D.Stereo->GetChecked());
    Key("Tab");
    Pump();
    EXPECT_TRUE(D.Filter->Focused());
    Key("space");
    Pump();
    EXPECT_TRUE(D.Filter->GetChecked());

    // The arrows move between the radio buttons, and the one reached checks itself.
    D.Best->SetFocus();
    Pump();
    Key("Up");
    Pump();
    EXPECT_TRUE(D.Fast->Focused());
    EXPECT_TRUE(D.Fast->GetChecked());
    EXPECT_FALSE(D.Best->GetChecked());

    D.LowPass->SetFocus();
    Pump();
    Key("Up");
    Pump();
    EXPECT_EQ(D.LowPass->Text(), "20000");

    // F4 opens the list; it is looked at while open, then closed.
    D.Bitrate->SetFocus();
    Pump();
    bool WasOpen = false;
    bool ListShown = false;
    // A timer looks at the open list from inside its loop and closes it.
    auto* Look = new TTimer(D.Form);
    Look->SetInterval(100);
    Look->SetOnTimer([&](TObject*) {
        Sync();
        if (!D.Bitrate->DroppedDown()) return;
        Look->SetEnabled(false);
        WasOpen = true;
        RECT L{};
        GetWindowRect(D.Bitrate->ListHandle(), &L);
        // The list is a window of its own above the form.
        const unsigned long Shown = FProbe->WindowAt((L.left + L.right) / 2, (L.top + L.bottom) / 2);
        ListShown = Shown != FNative && FX11->Find(Shown) != nullptr;
        SaveScreen("rz-encoder-x11-dropped.png");
        D.Bitrate->SetDroppedDown(false);
    });
    Key("F4");
    for (int I = 0; I < 20 && (!WasOpen || D.Bitrate->DroppedDown()); ++I) {
        Pump();
        Sleep(50);
    }
    EXPECT_TRUE(WasOpen);
    EXPECT_TRUE(ListShown) << "the dropped list is a window of ours on the screen";
    EXPECT_FALSE(D.Bitrate->DroppedDown());
    EXPECT_EQ(D.Bitrate->ItemIndex(), 2);
    delete D.Form;
    Pump();
}

} // namespace
