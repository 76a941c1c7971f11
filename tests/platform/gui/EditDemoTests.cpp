// A form with every edit widget, saved as a picture of the headless screen for a person to look at;
// the test checks the few pixels that show each widget took its look.
#include "platform/gui/Edits.h"
#include "platform/gui/HotKey.h"
#include "platform/gui/Mask.h"
#include "platform/gui/StdCtrls.h"
#include "tests/support/EditTestSupport.h"
#include "tests/support/TestPaths.h"

#include "platform/win/Windows.h"

#include <gtest/gtest.h>

namespace {

using namespace win;

class EditDemoTest : public EditFormTest {
protected:
    COLORREF ScreenColor(TControl* C, int X, int Y) {
        TPoint P = C->ClientToScreen(TPoint(X, Y));
        gdi::Pixel Px = Display().PixelAt(P.X, P.Y);
        return RGB((Px >> 16) & 0xFF, (Px >> 8) & 0xFF, Px & 0xFF);
    }
};

TEST_F(EditDemoTest, EveryEditWidgetOnOneFormIsSavedAsAPicture) {
    Form->SetColor(clBtnFace);
    auto Label = [&](const char* Caption, int Y) {
        auto* L = Child<TLabel>(Form, "", Bounds(8, Y + 4, 70, 16));
        L->SetCaption(Caption);
    };
    Label("Edit", 8);
    auto* Plain = Child<TEdit>(Form, "Plain", Bounds(80, 8, 150, 22));
    Plain->SetText("Selected words");
    Label("Password", 36);
    auto* Secret = Child<TEdit>(Form, "Secret", Bounds(80, 36, 150, 22));
    Secret->SetPasswordChar('*');
    Secret->SetText("secret");
    Label("Read-only", 64);
    auto* Fixed = Child<TEdit>(Form, "Fixed", Bounds(80, 64, 150, 22));
    Fixed->SetAlignment(taRightJustify);
    Fixed->SetReadOnly(true);
    Fixed->SetText("right aligned");
    Label("Mask", 92);
    auto* Masked = Child<TMaskEdit>(Form, "Masked", Bounds(80, 92, 150, 22));
    Masked->SetEditMask("!90:00:00;1;_");
    Masked->SetText("7:05");
    Label("Hot key", 120);
    auto* Hot = Child<THotKey>(Form, "Hot", Bounds(80, 120, 150, 22));
    Hot->SetHotKey(static_cast<WORD>('S' | kHotKeyCtrl | kHotKeyShift));
    auto* Memo = Child<TMemo>(Form, "Memo", Bounds(236, 8, 78, 100));
    Memo->SetScrollBars(ssVertical);
    for (int I = 1; I <= 12; ++I)
        Memo->Lines()->Add("Line " + std::to_string(I));
    auto* Rich = Child<TRichEdit>(Form, "Rich", Bounds(236, 114, 78, 60));
    Rich->Lines()->SetText("Rich edit text that wraps");
    Plain->SetFocus();
    Plain->SetSelStart(0);
    Plain->SetSelLength(8);
    Pump();

    std::string Path = testing_support::BinaryDir() + "/edit_demo.png";
    ASSERT_TRUE(Display().SaveScreenPng(Path));
    // The focused edit shows its selection; the read-only one sits on its own colour; the memo
    // shows its bar.
    EXPECT_EQ(ScreenColor(Plain, 1, 1), static_cast<COLORREF>(ColorToRGB(clHighlight)));
    EXPECT_EQ(ScreenColor(Fixed, 2, 2), static_cast<COLORREF>(ColorToRGB(clWindow)));
    SCROLLBARINFO Bar;
    GetScrollBarInfo(Memo->Handle(), OBJID_VSCROLL, &Bar);
    EXPECT_FALSE(Bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    EXPECT_FALSE(Bar.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    // A memo with nothing to scroll keeps its bar, disabled.
    Memo->Lines()->Clear();
    GetScrollBarInfo(Memo->Handle(), OBJID_VSCROLL, &Bar);
    EXPECT_FALSE(Bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    EXPECT_TRUE(Bar.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

} // namespace
