// The tray icon of a skinned main form on the X11 backend, with the desktop's system tray played by
// Debian's trayer (started by the test and ended after it): minimising to the tray docks the icon
// there, a double click on it or its menu's Restore brings the form back; without a tray the form
// minimises as usual, a tray that starts later picks the icon up, and a tray that ends gives the form
// back minimised. The screen with the docked icon and with the tray menu is saved in build/pngs.
#include "platform/gdi/Pictures.h"
#include "platform/gui/Menus.h"
#include "skin/form/SkinForm.h"
#include "skin/form/TrayIcon.h"
#include "skin/menus/SkinMenu.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/platform/win/RunProgram.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/platform/win/x11/XTrayHost.h"
#include "tests/skin/form/x11/SkinX11Test.h"

#include <gtest/gtest.h>

#include <memory>

using namespace win;
using x11test::Probe;

namespace {

// Long enough that two clicks sent one after the other are a double click on the busiest machine.
constexpr UINT kPatientDoubleClick = 60000;

class TrayIconX11Test : public SkinX11Test {
protected:
    void SetUp() override {
        SkinX11Test::SetUp();
        if (!FX11) return;
        FOldDoubleClick = GetDoubleClickTime();
        SetDoubleClickTime(kPatientDoubleClick);
        ASSERT_EQ(x11test::TrayOwner(FDisplayName), 0u) << "a tray runs on the test display already";
        FSkin = MainSkin();
        ASSERT_TRUE(FSkin);
        Form = FApp->CreateForm<TForm>();
        Form->SetCaption("Vantlor");
        Form->SetBounds(40, 40, 400, 300);
        SF = new TspSkinForm(Form);
        SF->SetSkinData(FSkin.get());
        Icon = new TspTrayIcon(Form);
        auto Picture = std::make_unique<TBitmap>();
        Picture->SetPixelFormat(pf24bit);
        Picture->SetSize(kTrayIconSize, kTrayIconSize);
        Picture->Canvas()->Brush()->SetColor(clNavy);
        Picture->Canvas()->FillRect(TRect{0, 0, kTrayIconSize, kTrayIconSize});
        Picture->Canvas()->Brush()->SetColor(clYellow);
        Picture->Canvas()->FillRect(TRect{4, 4, 12, 12});
        TIcon Shown;
        TspTrayIcon::BitmapToIcon(Picture.get(), &Shown, clNone);
        Icon->SetIcon(&Shown);
        Icon->SetHint("Vantlor");
        SF->SetTrayIcon(Icon);
        Form->Show();
        ASSERT_TRUE(HoldsFocus(Form));
        FormWindow = WindowAt(Centre(Form));
    }
    void TearDown() override {
        if (FX11) {
            // The tray first: an icon left in it would go back to the root when the tray ends.
            StopTray();
            FApp.reset();
            FSkin.reset();
            SetDoubleClickTime(FOldDoubleClick);
        }
        SkinX11Test::TearDown();
    }
    // A tray along the top edge of the screen, away from the parked pointer and the test's forms.
    void StartTray() {
        ASSERT_TRUE(FTray.Start({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                 "--height", "24", "--transparent", "false", "--tint", "0x404040",
                                 "--SetDockType", "false", "--SetPartialStrut", "false"},
                                {"DISPLAY=" + FDisplayName}, true))
            << "trayer is not installed (scripts/setup --test installs it)";
        ASSERT_TRUE(PumpUntil([&] { return x11test::TrayOwner(FDisplayName) != 0; }));
    }
    void StopTray() {
        FTray.Stop();
        PumpUntil([&] { return x11test::TrayOwner(FDisplayName) == 0; });
    }
    // The icon window once the tray shows it inside its own window, with room for its picture.
    unsigned long Docked() {
        unsigned long Window = 0;
        const bool Shown = PumpUntil([&] {
            const auto Windows = FX11->TrayIconWindows();
            Window = Windows.size() == 1 ? Windows.front() : 0;
            if (!Window || !FProbe->Viewable(Window)) return false;
            const RECT R = FProbe->Geometry(Window);
            return FProbe->WindowAt(IconCentre(Window).X, IconCentre(Window).Y) != Window &&
                   R.right - R.left >= kTrayIconSize && R.bottom - R.top >= kTrayIconSize;
        });
        return Shown ? Window : 0;
    }
    TPoint IconCentre(unsigned long Window) {
        const RECT R = FProbe->Geometry(Window);
        return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
    }
    void Press(unsigned long Window, int Button) {
        const TPoint P = IconCentre(Window);
        FProbe->WarpPointer(P.X, P.Y);
        FProbe->SendButton(Window, Button, true, P.X, P.Y, 0);
        FProbe->SendButton(Window, Button, false, P.X, P.Y, 0);
    }
    bool FormShown() { return IsWindowVisible(Form->Handle()) && FProbe->Viewable(FormWindow); }
    bool FormHidden() { return !IsWindowVisible(Form->Handle()) && !FProbe->Viewable(FormWindow); }

    wintest::ChildProcess FTray;
    std::unique_ptr<TspSkinData> FSkin;
    TForm* Form = nullptr;
    TspSkinForm* SF = nullptr;
    TspTrayIcon* Icon = nullptr;
    unsigned long FormWindow = 0;
    UINT FOldDoubleClick = 0;
};

TEST_F(TrayIconX11Test, TheFormGoesIntoTheTrayAndComesBackByADoubleClickOrTheTrayMenu) {
    StartTray();
    EXPECT_TRUE(FX11->TrayIconWindows().empty()) << "hidden until the form goes into the tray";

    SF->MinimizeToTray();
    unsigned long Window = Docked();
    ASSERT_NE(Window, 0u);
    EXPECT_TRUE(PumpUntil([&] { return FormHidden(); }));
    EXPECT_TRUE(Icon->InTray());
    // Drawn from the icon: its yellow middle in the middle of the room the tray gave it.
    const RECT R = FProbe->Geometry(Window);
    EXPECT_TRUE(PumpUntil(
        [&] { return FProbe->Pixel(Window, (R.right - R.left) / 2, (R.bottom - R.top) / 2) == 0xFFFF00u; }));
    SaveScreen("x11-tray-trayer.png");

    Press(Window, 1);
    Press(Window, 1);
    EXPECT_TRUE(PumpUntil([&] { return FormShown(); })) << "a double click restores";
    EXPECT_TRUE(PumpUntil([&] { return FX11->TrayIconWindows().empty(); })) << "and the icon leaves the tray";
    EXPECT_FALSE(Icon->MinimizeToTray);

    // The tray menu opens at the pointer on a right click; its Restore brings the form back.
    SF->MinimizeToTray();
    Window = Docked();
    ASSERT_NE(Window, 0u);
    ASSERT_TRUE(PumpUntil([&] { return FormHidden(); }));
    Press(Window, 3);
    TspSkinMenu* Menu = SkinMenuHost().SkinMenu(SF);
    ASSERT_TRUE(PumpUntil([&] {
        return Menu->Visible && !Menu->LevelList.empty() && Menu->LevelList.front()->HandleAllocated() &&
               FProbe->Viewable(WindowAt(Centre(Menu->LevelList.front())));
    })) << "the tray menu opens";
    TspSkinPopupWindow* Level = Menu->LevelList.front();
    ASSERT_EQ(Level->ItemList.size(), 3u) << "Restore, a separator and Close";
    EXPECT_EQ(Icon->PopupMenu()->Items()->Items(0)->Name(), "TRAY_DSF_RESTORE");
    const TRect Item = Level->ItemList.front()->ItemRect;
    const TPoint AtRestore =
        Level->ClientToScreen(TPoint{(Item.Left + Item.Right) / 2, (Item.Top + Item.Bottom) / 2});
    SaveScreen("x11-tray-menu.png");
    Click(AtRestore);
    EXPECT_TRUE(PumpUntil([&] { return FormShown() && !Menu->Visible; }));

    // The tray ends while the form is in it: nothing is left to bring the form back from there, so it
    // comes back minimised.
    SF->MinimizeToTray();
    ASSERT_NE(Docked(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return FormHidden(); }));
    StopTray();
    EXPECT_TRUE(PumpUntil([&] { return Form->Visible() && IsIconic(FApp->Handle()); }));
    EXPECT_TRUE(FX11->TrayIconWindows().empty());
    EXPECT_FALSE(Icon->InTray());
}

TEST_F(TrayIconX11Test, WithoutATrayTheFormMinimisesAndATrayThatStartsLaterPicksTheIconUp) {
    SF->MinimizeToTray();
    Pump();
    EXPECT_FALSE(Icon->InTray());
    EXPECT_TRUE(IsIconic(FApp->Handle()));
    EXPECT_TRUE(Form->Visible()) << "still there to restore from the desktop";
    EXPECT_TRUE(FX11->TrayIconWindows().empty());

    StartTray();
    EXPECT_NE(Docked(), 0u);
    EXPECT_TRUE(Icon->InTray());
}

} // namespace
