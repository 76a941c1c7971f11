// Every control of the component library and of the class library under it that holds a press (a
// repeat, a pressed look, a drag, a list selecting and scrolling while the pointer is held past its
// end) lets it go when the press is ended from outside: the program losing the keyboard, cancel
// mode, the window disabled, hidden or iconified.
#include "platform/gui/Buttons.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/ValEdit.h"
#include "rz/base/RzButton.h"
#include "rz/controls/RzCalendar.h"
#include "rz/controls/RzSpinEdit.h"
#include "rz/controls/RzSpinner.h"
#include "rz/controls/RzSplit.h"
#include "tests/support/HeldPressEndings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::HeldPress;
using testing_support::Holder;

// Far more rows than the 120 pixel high list can show at once, so a pointer held below it still
// has rows to scroll to.
constexpr int kListRows = 40;

// Each entry names a control and gives a function that places it on the test's form and returns
// how to press it. Steps reads a number that moves when the press takes effect, and Reset puts
// that number back. The lambdas run after the function has returned, so they copy the control
// pointers; the click counters refer to the fixture because the count lives there.
const Holder kHolders[] = {
    {"RzSpinEditArrow",
     [](HeldPressEndTest& T) {
         auto* E = T.Place<TRzSpinEdit>(TRect{10, 10, 90, 31});
         // A repeat that ran into the maximum would stop stepping by itself and look just like a
         // press that was let go.
         E->SetMax(1000);
         TRzControlButton* Up = E->GetButton(sbUp);
         HeldPress H = HeldPressEndTest::At(Up, Up->Width() / 2, Up->Height() / 2);
         // The press point comes from the arrow button, but the control under test is the edit
         // around it, whose value counts the steps.
         H.Control = E;
         H.Steps = [E] { return E->IntValue(); };
         // The value written back, selected as the focus selected it.
         H.Reset = [E] {
             E->SetValue(0);
             E->SelectAll();
         };
         return H;
     }},
    {"RzSpinnerPlus",
     [](HeldPressEndTest& T) {
         auto* S = T.Place<TRzSpinner>(TRect{100, 10, 180, 28});
         S->SetMax(1000);
         // The spinner is 80 by 18 pixels, so this point lies 9 pixels from its right edge at half
         // height.
         HeldPress H = HeldPressEndTest::At(S, 71, 9);
         H.Steps = [S] { return S->Value(); };
         H.Reset = [S] { S->SetValue(0); };
         return H;
     }},
    {"RzRapidFireButton",
     [](HeldPressEndTest& T) {
         auto* B = T.Place<TRzRapidFireButton>(TRect{190, 10, 210, 30});
         B->SetScrollStyle(scsUp);
         // The button has no value of its own to read, so its clicks are counted in the fixture.
         B->OnClick = [&T](TObject*) { ++T.Clicks; };
         HeldPress H = HeldPressEndTest::At(B, 10, 10);
         H.Steps = [&T] { return T.Clicks; };
         return H;
     }},
    {"RzCalendarMonthArrow",
     [](HeldPressEndTest& T) {
         auto* C = T.Place<TRzCalendar>(TRect{10, 40, 190, 200});
         const TDateTime Start = C->ViewDate();
         const TRect A = C->AreaRect(caRightArrow);
         HeldPress H = HeldPressEndTest::At(C, (A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2);
         // A date counts days, so one month's step moves this number by 28 to 31.
         H.Steps = [C] { return static_cast<int>(C->ViewDate()); };
         H.Reset = [C, Start] { C->SetViewDate(Start); };
         return H;
     }},
    {"RzButton",
     [](HeldPressEndTest& T) {
         auto* B = T.Place<TRzButton>(TRect{220, 10, 295, 35});
         B->OnClick = [&T](TObject*) { ++T.Clicks; };
         HeldPress H = HeldPressEndTest::At(B, 37, 12);
         // Holding this button adds no clicks by itself, unlike the rapid fire button above.
         H.Repeats = false;
         H.Steps = [&T] { return T.Clicks; };
         return H;
     }},
    {"SpeedButton",
     [](HeldPressEndTest& T) {
         auto* B = T.Place<TSpeedButton>(TRect{300, 10, 340, 35});
         B->OnClick = [&T](TObject*) { ++T.Clicks; };
         HeldPress H = HeldPressEndTest::At(B, 20, 12);
         H.Repeats = false;
         H.Steps = [&T] { return T.Clicks; };
         return H;
     }},
    {"ListBoxSelectingPastItsEnd",
     [](HeldPressEndTest& T) {
         auto* L = T.Place<TListBox>(TRect{220, 40, 400, 160});
         for (int I = 0; I < kListRows; ++I)
             L->Items()->Add("row " + std::to_string(I));
         L->SetItemIndex(0);
         HeldPress H = HeldPressEndTest::At(L, 40, 5);
         // Held below the list: it scrolls on and selects by itself.
         H.WhileHeld = [L](win::backend::HeadlessBackend& Display) {
             // 20 pixels under the client area, turned into screen coordinates because the display
             // moves the pointer on the screen.
             const TPoint Below = L->ClientToScreen(TPoint(40, L->ClientHeight() + 20));
             Display.MouseMove(Below.X, Below.Y);
         };
         H.ShowsPress = true;
         // The top row is read rather than the selected one, because it moves only when the list
         // really scrolls.
         H.Steps = [L] { return L->TopIndex(); };
         H.Reset = [L] {
             L->SetTopIndex(0);
             L->SetItemIndex(0);
         };
         return H;
     }},
    {"TrackBarThumb",
     [](HeldPressEndTest& T) {
         auto* B = T.Place<TTrackBar>(TRect{10, 220, 210, 250});
         HeldPress H = HeldPressEndTest::At(B, 0, 0);
         const TRect Thumb = B->ThumbRect();
         // Replaces the corner given to At above with the middle of the thumb, which can be asked
         // for only once the bar is placed.
         H.Press = B->ClientToScreen(TPoint((Thumb.Left + Thumb.Right) / 2, (Thumb.Top + Thumb.Bottom) / 2));
         H.WhileHeld = [B, Thumb](win::backend::HeadlessBackend& Display) {
             // Thumb is a copy taken before the press, so the target stays 60 pixels right of the
             // old thumb even after the real one has moved.
             const TPoint To = B->ClientToScreen(TPoint(Thumb.Right + 60, (Thumb.Top + Thumb.Bottom) / 2));
             Display.MouseMove(To.X, To.Y);
         };
         H.Repeats = false;
         H.ShowsPress = false; // the thumb moved; it has no pressed look
         H.Steps = [B] { return B->Position(); };
         H.Reset = [B] { B->SetPosition(0); };
         return H;
     }},
    {"ValueListColumnSizing",
     [](HeldPressEndTest& T) {
         auto* E = T.Place<TValueListEditor>(TRect{220, 170, 400, 300});
         const int Width = E->ColWidths(0);
         // The first column ends at x = Width, so the press takes hold of its right border,
         // halfway down the first row.
         HeldPress H = HeldPressEndTest::At(E, Width, E->DefaultRowHeight() / 2);
         H.WhileHeld = [E, Width](win::backend::HeadlessBackend& Display) {
             const TPoint To = E->ClientToScreen(TPoint(Width + 30, E->DefaultRowHeight() / 2));
             Display.MouseMove(To.X, To.Y);
         };
         H.Repeats = false;
         H.Steps = [E] { return E->ColWidths(0); };
         H.Reset = [E, Width] { E->SetColWidths(0, Width); };
         return H;
     }},
    {"RzSplitterBar",
     [](HeldPressEndTest& T) {
         auto* S = T.Place<TRzSplitter>(TRect{10, 10, 410, 60});
         S->SetSplitterWidth(7);
         S->SetPosition(150);
         win::ProcessPendingMessages();
         // With position 150 and a width of 7 the bar covers x 150 to 156, and 153 is its middle.
         HeldPress H = HeldPressEndTest::At(S, 153, 20);
         H.WhileHeld = [S](win::backend::HeadlessBackend& Display) {
             const TPoint To = S->ClientToScreen(TPoint(250, 20));
             Display.MouseMove(To.X, To.Y);
         };
         H.Repeats = false;
         H.ShowsPress = false; // its pattern shows over the panes, not on the bar
         H.Steps = [S] { return S->Position(); };
         return H;
     }},
};

// Runs the held press tests once for each entry, so a further control needs only another entry in
// the table.
INSTANTIATE_HELD_PRESS_TEST(kHolders);

} // namespace
