// Every skinned control that holds a press (a repeat, a pressed look, a drag, a list scrolling on its
// own) lets it go when the press is ended from outside: the program losing the keyboard, cancel mode,
// the window disabled, hidden or iconified. The check itself is shared by every library's holders.
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/boxes/SkinUpDown.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinExPanel.h"
#include "skin/controls/SkinHeaderControl.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinScrollPanel.h"
#include "skin/controls/SkinSlider.h"
#include "skin/controls/SkinSpeedButton.h"
#include "skin/controls/SkinSplitter.h"
#include "skin/controls/SkinToolBar.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinTabs.h"
#include "tests/support/HeldPressEndings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using testing_support::HeldPress;
using testing_support::Holder;

// A bar beside a panel, dragged to the right: the panel's width is what a drag changes.
template <class TBar> HeldPress SplitterDrag(HeldPressEndTest& T) {
    // The side panel is 120 wide and the bar covers 120 to 126, so the press in its middle lies at
    // 123 in the parent. A drag to 200 therefore asks for about 77 more pixels of panel, a change
    // large enough to see in its width.
    constexpr int kSideWidth = 120, kBarWidth = 6, kDragTo = 200, kAt = 100;
    auto* Side = T.Place<TspSkinPanel>(TRect{0, 0, kSideWidth, 360});
    Side->SetAlign(alLeft);
    auto* S = T.Place<TBar>(TRect{kSideWidth, 0, kSideWidth + kBarWidth, 360});
    S->SetAlign(alLeft);
    HeldPress H = HeldPressEndTest::At(S, kBarWidth / 2, kAt);
    // kDragTo and kAt go to the display as they are, with no ClientToScreen, so this move counts
    // on the form's client corner lying at the display's origin. The lambda needs no capture
    // because both are compile-time constants; it runs after this function has returned.
    H.WhileHeld = [](win::backend::HeadlessBackend& Display) { Display.MouseMove(kDragTo, kAt); };
    H.Repeats = false;
    H.ShowsPress = false; // its drag shows on the form, not on the bar
    H.Steps = [Side] { return Side->Width(); };
    // Puts the panel back to 120, which also brings the aligned bar back under the point where the
    // press was set.
    H.Reset = [Side] { Side->SetWidth(kSideWidth); };
    return H;
}

// Each entry pairs a name with a function that builds one control on the test's form and describes
// its press: where to press, what Steps counts, and how Reset undoes it. Fields left alone keep
// their defaults, so an entry states only where it differs, such as Repeats = false for a press
// that acts once. Handlers may capture T by reference, but locals must be captured by value, since
// the closures outlive the builder.
const Holder kHolders[] = {
    {"ScrollBarArrow",
     [](HeldPressEndTest& T) {
         auto* B = T.Place<TspSkinScrollBar>(TRect{10, 10, 210, 29});
         B->OnUpButtonClick = [&T](TObject*) { ++T.Clicks; };
         // The bar is 200 by 19, so x = 191 is 9 pixels from its right end and y = 9 is half its
         // height: the middle of the end arrow.
         HeldPress H = HeldPressEndTest::At(B, 191, 9);
         H.Steps = [&T] { return T.Clicks; };
         return H;
     }},
    {"ScrollBarPage",
     [](HeldPressEndTest& T) {
         auto* B = T.Place<TspSkinScrollBar>(TRect{10, 10, 210, 29});
         // A range up to 1000 leaves repeated paging room to go on changing the position, so a
         // standstill means the press was let go and not that the end was reached.
         B->SetMax(1000);
         HeldPress H = HeldPressEndTest::At(B, 150, 9);
         H.Steps = [B] { return B->Position(); };
         // Position 0 returns the thumb to the left end, so the press at 150 again falls on the
         // track beyond it.
         H.Reset = [B] { B->SimplySetPosition(0); };
         return H;
     }},
    {"ScrollBarThumb",
     [](HeldPressEndTest& T) {
         auto* B = T.Place<TspSkinScrollBar>(TRect{10, 10, 210, 29});
         // No pointer move is scripted for this holder, so the position would show nothing. The
         // count of OnLastChange calls tells instead that the drag was finished.
         B->OnLastChange = [&T](TObject*) { ++T.Ended; };
         HeldPress H = HeldPressEndTest::At(B, 25, 9);
         H.Repeats = false;
         H.Steps = [&T] { return T.Ended; };
         return H;
     }},
    {"ButtonRepeat",
     [](HeldPressEndTest& T) {
         auto* B = T.Place<TspSkinButton>(TRect{10, 40, 110, 65});
         B->RepeatMode = true;
         B->OnClick = [&T](TObject*) { ++T.Clicks; };
         HeldPress H = HeldPressEndTest::At(B, 50, 12);
         H.Steps = [&T] { return T.Clicks; };
         return H;
     }},
    {"SpeedButtonRepeat",
     [](HeldPressEndTest& T) {
         auto* B = T.Place<TspSkinSpeedButton>(TRect{120, 40, 200, 65});
         B->RepeatMode = true;
         B->OnClick = [&T](TObject*) { ++T.Clicks; };
         HeldPress H = HeldPressEndTest::At(B, 40, 12);
         H.Steps = [&T] { return T.Clicks; };
         return H;
     }},
    {"UpDownArrow",
     [](HeldPressEndTest& T) {
         auto* U = T.Place<TspSkinUpDown>(TRect{220, 40, 240, 80});
         // The control is 20 by 40 and vertical, so the press at y = 5 falls in the upper half, on
         // the arrow that raises the position from 0 towards 1000.
         U->SetOrientation(udVertical);
         U->SetMax(1000);
         HeldPress H = HeldPressEndTest::At(U, 10, 5);
         H.Steps = [U] { return U->Position(); };
         H.Reset = [U] { U->SetPosition(0); };
         return H;
     }},
    {"SpinEditArrow",
     [](HeldPressEndTest& T) {
         auto* E = T.Place<TspSkinSpinEdit>(TRect{10, 80, 130, 100});
         // In an edit of 120 by 20, x = 110 is 10 pixels from the right edge and y = 5 is in the
         // upper half, which puts the press on the upper arrow.
         HeldPress H = HeldPressEndTest::At(E, 110, 5);
         H.Steps = [E] { return static_cast<int>(E->Value()); };
         // The value written back, selected as the focus selected it.
         H.Reset = [E] {
             E->SimpleSetValue(0);
             E->Edit()->SelectAll();
         };
         return H;
     }},
    {"ListBoxCaptionArrow",
     [](HeldPressEndTest& T) {
         auto* L = T.Place<TspSkinListBox>(TRect{10, 110, 160, 230});
         for (int I = 0; I < 30; ++I)
             L->Items()->Add("item " + std::to_string(I));
         L->SetCaptionMode(true);
         // Starting at the first of 30 items gives the caption arrow many steps to take before the
         // list ends.
         L->SetItemIndex(0);
         // The rect is asked for after caption mode is switched on, because the arrows belong to
         // the caption. Pressing its centre keeps the entry independent of the skin's button
         // sizes.
         const TRect R = L->CaptionButtonRect(1);
         HeldPress H = HeldPressEndTest::At(L, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
         H.Steps = [L] { return L->ItemIndex(); };
         H.Reset = [L] { L->SetItemIndex(0); };
         return H;
     }},
    {"ComboListScrolling",
     [](HeldPressEndTest& T) {
         auto* C = T.Place<TspSkinComboBox>(TRect{200, 110, 320, 130});
         for (int I = 0; I < 30; ++I)
             C->Items()->Add("item " + std::to_string(I));
         C->SetItemIndex(0);
         HeldPress H = HeldPressEndTest::At(C, 40, 10);
         // Into the open list, then below it: the list scrolls on by itself.
         H.WhileHeld = [C](win::backend::HeadlessBackend& Display) {
             // The inner list is looked up here and not while building, since this runs with the
             // button down, when the press has opened the popup.
             TspListBox* In = C->ListBox()->ListBox();
             const TRect R = In->ItemRect(2);
             const TPoint P = In->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
             Display.MouseMove(P.X, P.Y);
             // The first move has to be handled before the second is sent, so that the list sees
             // the pointer inside it and then sees it leave below.
             win::ProcessPendingMessages();
             // The popup's bounds are used directly as display coordinates; 20 pixels past the
             // bottom is clear of the last row.
             Display.MouseMove(P.X, C->ListBox()->BoundsRect().Bottom + 20);
         };
         H.Steps = [C] { return C->ListBox()->ItemIndex(); };
         // Letting go must also close the popup, so this holder supplies a way to ask whether it
         // is still open.
         H.Open = [C] { return C->IsPopupVisible(); };
         H.ShowsPress = false; // its list shows it
         return H;
     }},
    {"SliderPaging",
     [](HeldPressEndTest& T) {
         auto* S = T.Place<TspSkinSlider>(TRect{10, 240, 160, 280});
         HeldPress H = HeldPressEndTest::At(S, 120, 14);
         H.Steps = [S] { return S->Value(); };
         H.Reset = [S] { S->SetValue(0); };
         return H;
     }},
    {"HeaderSection",
     [](HeldPressEndTest& T) {
         auto* Hd = T.Place<TspSkinHeaderControl>(TRect{220, 240, 400, 260});
         // Three sections of 50 pixels put the press at x = 25 in the middle of the first. No
         // Steps is given, as only the pressed look is of interest here.
         for (int I = 0; I < 3; ++I)
             Hd->Sections()->Add()->SetWidth(50);
         HeldPress H = HeldPressEndTest::At(Hd, 25, 10);
         H.Repeats = false;
         return H;
     }},
    {"ToolBarArrowInItsFrame",
     [](HeldPressEndTest& T) {
         auto* Bar = T.Place<TspSkinToolBar>(TRect{10, 290, 110, 320});
         Bar->CanScroll = true;
         Bar->SetScrollOffset(5);
         // Five children of 40 pixels make 200 pixels of content in a bar 100 wide, so there is
         // something to scroll. The bar owns them and they go with it.
         for (int I = 0; I < 5; ++I) {
             auto* C = new TspSkinPanel(Bar);
             C->SetBounds(I * 40, 2, 40, 20);
             C->SetParent(Bar);
         }
         // Has to follow the children, whose widths decide whether the bar scrolls, and precede
         // the ClientWidth read below.
         Bar->GetScrollInfo();
         HeldPress H = HeldPressEndTest::At(Bar, 0, 10);
         // The arrow stands in the frame, just right of the client area, so the point from At is
         // replaced: half a button width past ClientWidth, turned into display coordinates.
         H.Press = Bar->ClientToScreen(TPoint(Bar->ClientWidth() + kspToolBarScrollButtonWidth / 2, 10));
         H.Steps = [Bar] { return Bar->ScrollPosition(); };
         // Steps back one arrow click at a time until the position is 0. The loop ends only
         // because button 1 lowers the position.
         H.Reset = [Bar] {
             while (Bar->ScrollPosition() > 0)
                 Bar->ButtonClick(1);
         };
         return H;
     }},
    {"EditButtonInItsFrame",
     [](HeldPressEndTest& T) {
         auto* E = T.Place<TspSkinEdit>(TRect{220, 290, 340, 310});
         E->SetButtonMode(true);
         E->OnButtonClick = [&T](TObject*) { ++T.Clicks; };
         // The button's rect is brought up to date after button mode is set and before it is read.
         E->CalcRects();
         const TRect B = E->ButtonRect();
         HeldPress H = HeldPressEndTest::At(E, 0, 0);
         win::RECT W{};
         win::GetWindowRect(E->Handle(), &W);
         // ButtonRect is measured from the window's corner and not from the client area, so the
         // window's own left and top are added.
         H.Press = TPoint(W.left + (B.Left + B.Right) / 2, W.top + (B.Top + B.Bottom) / 2);
         H.Repeats = false;
         H.Steps = [&T] { return T.Clicks; };
         return H;
     }},
    {"PageCloseButton",
     [](HeldPressEndTest& T) {
         auto* P = T.Place<TspSkinPageControl>(TRect{10, 110, 190, 230});
         for (const char* Caption : {"Alpha", "Beta"}) {
             auto* S = new TspSkinTabSheet(P);
             S->SetCaption(Caption);
             S->SetPageControl(P);
         }
         P->SetActivePage(P->Pages(0));
         P->SetShowCloseButtons(true);
         // The close is counted but refused, so the page and its button are still there for a
         // further press.
         P->OnClose = [&T](TObject*, bool& CanClose) {
             ++T.Clicks;
             CanClose = false;
         };
         win::ProcessPendingMessages();
         const TspTabCloseState& S = dynamic_cast<TspSkinCustomTabSheet*>(P->Pages(0))->Close;
         const TRect Item = P->GetItemRect(0);
         // The close button's rect is relative to its tab, so the tab's own left and top are added
         // to reach the page control's client coordinates.
         HeldPress H = HeldPressEndTest::At(P, Item.Left + (S.Rect.Left + S.Rect.Right) / 2,
                                            Item.Top + (S.Rect.Top + S.Rect.Bottom) / 2);
         H.Repeats = false;
         H.Steps = [&T] { return T.Clicks; };
         return H;
     }},
    {"TrackBarThumbDrag",
     [](HeldPressEndTest& T) {
         auto* B = T.Place<TspSkinTrackBar>(TRect{10, 10, 210, 30});
         B->OnLastChange = [&T](TObject*) { ++T.Ended; };
         const TRect Thumb = B->CalcButtonRect(B->WorkTrack());
         HeldPress H =
             HeldPressEndTest::At(B, (Thumb.Left + Thumb.Right) / 2, (Thumb.Top + Thumb.Bottom) / 2);
         // Dragged on past the end: once ended, a hover over the bar moves the thumb no more.
         H.WhileHeld = [B](win::backend::HeadlessBackend& Display) {
             const TPoint P = B->ClientToScreen(TPoint(B->Width() - 5, B->Height() / 2));
             Display.MouseMove(P.X, P.Y);
         };
         H.Repeats = false;
         H.Steps = [B] { return B->Value(); };
         H.Reset = [B] { B->SetValue(50); };
         return H;
     }},
    {"ScrollPanelArrowInItsFrame",
     [](HeldPressEndTest& T) {
         auto* P = T.Place<TspSkinScrollPanel>(TRect{10, 10, 160, 35});
         auto* Long = T.Place<TspSkinPanel>(TRect{0, 0, 600, 20});
         // The 600 pixel panel is moved from the form into a scroll panel 150 wide. Only after
         // that can GetScrollInfo find an overflow and ButtonRect give the arrow's place.
         Long->SetParent(P);
         P->GetScrollInfo();
         const TRect R = P->ButtonRect(1);
         HeldPress H = HeldPressEndTest::At(P, 0, 0);
         win::RECT W{};
         win::GetWindowRect(P->Handle(), &W);
         H.Press = TPoint(W.left + (R.Left + R.Right) / 2, W.top + (R.Top + R.Bottom) / 2);
         H.Steps = [P] { return P->Position(); };
         H.Reset = [P] { P->SetPosition(0); };
         return H;
     }},
    {"SplitterDrag", [](HeldPressEndTest& T) { return SplitterDrag<TspSkinSplitter>(T); }},
    {"SplitterExDrag", [](HeldPressEndTest& T) { return SplitterDrag<TspSkinSplitterEx>(T); }},
    {"ExPanelRollButton",
     [](HeldPressEndTest& T) {
         auto* P = T.Place<TspSkinExPanel>(TRect{220, 110, 400, 230});
         P->OnChangeRollState = [&T](TObject*) { ++T.Clicks; };
         win::ProcessPendingMessages();
         const TRect R = P->ButtonRect(TspSkinExPanel::kRollButton);
         HeldPress H = HeldPressEndTest::At(P, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
         H.Repeats = false;
         H.Steps = [&T] { return T.Clicks; };
         return H;
     }},
};

// Hands the table to the shared checks; a further control is covered by adding an entry above.
INSTANTIATE_HELD_PRESS_TEST(kHolders);

} // namespace
