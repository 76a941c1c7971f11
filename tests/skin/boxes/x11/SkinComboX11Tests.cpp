// A skinned combo box on the X11 backend: a real click opens its drop-down above the form, a click on
// an item picks it and closes the list, and a click elsewhere closes it without a change.
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinListBox.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/skin/form/x11/SkinX11Test.h"

#include <gtest/gtest.h>

using x11test::Probe;

namespace {

using SkinComboX11Test = SkinX11Test;

// Two rounds run on the same combo box: the first picks the third item, the second reopens the
// list and clicks the other list box. The counters are not reset in between, so the final counts
// of 1 show that cancelling raises neither OnChange nor OnCloseUp.
TEST_F(SkinComboX11Test, AClickOpensTheListAClickOnAnItemPicksItAndAClickElsewhereCancels) {
    auto* Form = new TForm(FApp.get());
    Form->SetBounds(40, 40, 400, 300);
    auto* Combo = new TspSkinComboBox(Form);
    Combo->SkinDataName = "";
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 150, 20);
    for (const char* S : {"stream 1", "stream 2", "stream 3", "stream 4", "stream 5"})
        Combo->Items()->Add(S);
    Combo->SetItemIndex(0);
    auto* Other = new TspSkinListBox(Form);
    Other->SkinDataName = "";
    Other->SetParent(Form);
    Other->SetBounds(10, 150, 150, 100);
    Other->Items()->Add("elsewhere");
    int Changes = 0, CloseUps = 0;
    Combo->OnChange = [&](TObject*) { ++Changes; };
    Combo->OnCloseUp = [&](TObject*) { ++CloseUps; };
    Form->Show();
    ASSERT_TRUE(HoldsFocus(Form));

    const TPoint Field = Combo->ClientToScreen(TPoint(60, 10));
    const unsigned long FormWindow = FProbe->WindowAt(Field.X, Field.Y);
    ASSERT_NE(FX11->Find(FormWindow), nullptr);
    // A click sent to one window, then the state it leads to.
    auto ClickUntil = [&](unsigned long Window, TPoint P, auto Done) {
        // X reports the button state as it was just before an event, so the press carries 0 and
        // the release carries button 1 as held. The motion puts the pointer over P first.
        FProbe->SendMotion(Window, P.X, P.Y, 0);
        FProbe->SendButton(Window, 1, true, P.X, P.Y, 0);
        FProbe->SendButton(Window, 1, false, P.X, P.Y, Probe::Button1State());
        return PumpUntil(Done);
    };
    const auto Open = [&] { return Combo->IsPopupVisible(); };
    const auto Closed = [&] { return !Combo->IsPopupVisible(); };

    ASSERT_TRUE(ClickUntil(FormWindow, Field, Open));
    TspListBox* In = Combo->ListBox()->ListBox();
    // Items count from 0, so row 2 is "stream 3". Its middle is aimed at, clear of the
    // neighbouring rows.
    const TRect Row = In->ItemRect(2);
    const TPoint Item = In->ClientToScreen(TPoint((Row.Left + Row.Right) / 2, (Row.Top + Row.Bottom) / 2));
    // Looked up while the list is open and kept, as the checks after closing still need this
    // window.
    const unsigned long PopupWindow = FProbe->WindowAt(Item.X, Item.Y);
    EXPECT_NE(PopupWindow, FormWindow) << "the list is a window of its own above the form";
    EXPECT_TRUE(PumpUntil([&] { return FProbe->Viewable(PopupWindow); }));

    EXPECT_TRUE(ClickUntil(PopupWindow, Item, Closed));
    EXPECT_EQ(Combo->ItemIndex(), 2);
    EXPECT_EQ(Combo->Text(), "stream 3");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(CloseUps, 1);
    EXPECT_TRUE(PumpUntil([&] { return !FProbe->Viewable(PopupWindow); }));

    ASSERT_TRUE(ClickUntil(FormWindow, Field, Open));
    EXPECT_TRUE(ClickUntil(FormWindow, Other->ClientToScreen(TPoint(40, 10)), Closed));
    EXPECT_EQ(Combo->ItemIndex(), 2);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(CloseUps, 1);
    EXPECT_TRUE(FProbe->CanGrabPointer()) << "the combo box kept the pointer";
    // The handlers hold the local counters by reference, so the form is destroyed while these
    // still exist.
    delete Form;
    Pump();
}

} // namespace
