// The main window's skinned buttons on the X11 backend: real pointer motion over a top button makes it
// hot, a press holds it down and the release over it clicks it; a drag off it before the release
// does not click.
#include "platform/gui/Forms.h"
#include "platform/win/WindowApi.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "skin/controls/SkinButton.h"
#include "skin/model/SkinDataComponent.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace win;
using x11test::Probe;

namespace {

class SkinButtonX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        FDisplayName = x11test::TestDisplayName();
        const bool Required = std::getenv("VANTLOR_X11_TEST_DISPLAY_FILE") != nullptr;
        auto Backend = FDisplayName.empty() ? nullptr : backend::X11Backend::Open(FDisplayName.c_str());
        if (!Backend) {
            if (Required) FAIL() << "the test X server does not answer";
            GTEST_SKIP() << "no X display";
        }
        FX11 = Backend.get();
        FProbe = std::make_unique<Probe>(FDisplayName);
        StartWindowSystem(std::move(Backend));
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        if (!FX11) return;
        FApp.reset();
        StopWindowSystem();
    }
    void Pump() {
        for (int I = 0; I < 3; ++I) {
            FProbe->Sync();
            FX11->Connection().Sync();
            FApp->ProcessMessages();
            FlushDisplay();
        }
        FProbe->Sync();
        FX11->Connection().Sync();
    }

    std::string FDisplayName;
    backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<Probe> FProbe;
    std::unique_ptr<TApplication> FApp;
};

TEST_F(SkinButtonX11Test, ATopButtonTurnsHotPressesAndClicksUnderThePointer) {
    const std::string Ini = testing_support::BinDir() + "/Skins/Vantlor/MainFormSkin.ini";
    ASSERT_TRUE(std::filesystem::exists(Ini)) << Ini;
    TspSkinData Skin(FApp.get());
    Skin.LoadFromFile(Ini);
    ASSERT_FALSE(Skin.Empty);

    auto* Form = new TForm(FApp.get());
    Form->SetBounds(40, 40, 640, 200);
    auto* Button = new TspSkinButton(Form);
    Button->SkinDataName = "TopButton";
    Button->SetParent(Form);
    Button->SetCaption("Open DVD");
    Button->SetSkinData(&Skin);
    Button->SetBounds(8, 8, 148, 50);
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    Form->Show();
    Pump();

    const TPoint Centre = Button->ClientToScreen(TPoint(74, 25));
    const TPoint Away = Form->ClientToScreen(TPoint(400, 150));
    const unsigned long Native = FProbe->WindowAt(Centre.X, Centre.Y);
    ASSERT_NE(FX11->Find(Native), nullptr);

    FProbe->SendMotion(Native, Away.X, Away.Y, 0);
    Pump();
    EXPECT_FALSE(Button->MouseIn());
    FProbe->SendMotion(Native, Centre.X, Centre.Y, 0);
    Pump();
    EXPECT_TRUE(Button->MouseIn());

    FProbe->SendButton(Native, 1, true, Centre.X, Centre.Y, 0);
    Pump();
    EXPECT_TRUE(Button->Down());
    EXPECT_EQ(Clicks, 0);
    FProbe->SendButton(Native, 1, false, Centre.X, Centre.Y, Probe::Button1State());
    Pump();
    EXPECT_FALSE(Button->Down());
    EXPECT_EQ(Clicks, 1);

    // Pressed, dragged off and released away: no click.
    FProbe->SendButton(Native, 1, true, Centre.X, Centre.Y, 0);
    FProbe->SendMotion(Native, Away.X, Away.Y, Probe::Button1State());
    Pump();
    EXPECT_FALSE(Button->MouseIn());
    FProbe->SendButton(Native, 1, false, Away.X, Away.Y, Probe::Button1State());
    Pump();
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Button->Down());
    EXPECT_TRUE(FProbe->CanGrabPointer()) << "the button kept the pointer";
    delete Form;
    Pump();
}

} // namespace
