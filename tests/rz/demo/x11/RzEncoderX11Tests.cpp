// The demo's encoder settings form on the X11 backend against the test X server, driven by real key
// events: Tab and Space through the check boxes, the arrows between the radio buttons and in a spin
// edit, and F4 opening a drop-down list.
#include "platform/gui/Forms.h"
#include "rz/demo/RzEncoderForm.h"
#include "tests/support/X11AppTest.h"

#include <gtest/gtest.h>

using namespace win;

namespace {

using RzEncoderX11Test = X11AppTest;

TEST_F(RzEncoderX11Test, TabArrowsAndSpaceDriveTheFormAndADropDownListOpens) {
    TRzEncoderDemo D = BuildRzEncoderForm(FApp.get());
    D.Form->SetLeft(40);
    D.Form->SetTop(40);
    D.Form->Show();
    ASSERT_TRUE(HoldsFocus(D.Form)) << "the shown form has the keyboard";
    const unsigned long Native = WindowAt(D.Form->ClientToScreen(TPoint(300, 220)));
    ASSERT_NE(FX11->Find(Native), nullptr);
    D.Stereo->SetFocus();

    Key(Native, "space");
    EXPECT_TRUE(PumpUntil([&] { return !D.Stereo->GetChecked(); }));
    Key(Native, "Tab");
    EXPECT_TRUE(PumpUntil([&] { return D.Filter->Focused(); }));
    Key(Native, "space");
    EXPECT_TRUE(PumpUntil([&] { return D.Filter->GetChecked(); }));

    // The arrows move between the radio buttons, and the one reached checks itself.
    D.Best->SetFocus();
    Key(Native, "Up");
    EXPECT_TRUE(PumpUntil([&] { return D.Fast->Focused() && D.Fast->GetChecked(); }));
    EXPECT_FALSE(D.Best->GetChecked());

    D.LowPass->SetFocus();
    Key(Native, "Up");
    EXPECT_TRUE(PumpUntil([&] { return D.LowPass->Text() == "20000"; })) << D.LowPass->Text();

    // F4 opens the list, a window of its own above the form; it is looked at while open, then closed.
    D.Bitrate->SetFocus();
    Key(Native, "F4");
    ASSERT_TRUE(PumpUntil([&] { return D.Bitrate->DroppedDown(); }));
    RECT L{};
    GetWindowRect(D.Bitrate->ListHandle(), &L);
    const TPoint ListMiddle((L.left + L.right) / 2, (L.top + L.bottom) / 2);
    unsigned long List = 0;
    EXPECT_TRUE(PumpUntil([&] {
        List = WindowAt(ListMiddle);
        return List != Native && FX11->Find(List) != nullptr && FProbe->Viewable(List);
    })) << "the dropped list is a window of ours on the screen";
    EXPECT_TRUE(D.Bitrate->DroppedDown()) << "the list stays open while the form keeps the focus";
    SaveScreen("rz-encoder-x11-dropped.png");
    D.Bitrate->SetDroppedDown(false);
    EXPECT_TRUE(PumpUntil([&] { return WindowAt(ListMiddle) != List; })) << "the closed list is gone";
    EXPECT_EQ(D.Bitrate->ItemIndex(), 2);
    delete D.Form;
    Pump();
}

} // namespace
