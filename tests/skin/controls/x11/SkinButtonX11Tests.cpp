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
#include "tests/skin/form/x11/SkinX11Test.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace win;
using x11test::Probe;

namespace {

using SkinButtonX11Test = SkinX11Test;

TEST_F(SkinButtonX11Test, ATopButtonTurnsHotPressesAndClicksUnderThePointer) {
    const std::unique_ptr<TspSkinData> MainSkinData = MainSkin();
    ASSERT_TRUE(MainSkinData);
    TspSkinData& Skin = *MainSkinData;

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
