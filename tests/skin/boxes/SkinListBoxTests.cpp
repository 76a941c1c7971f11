/*
 * Drives the skinned list boxes through a simulated display and checks what the user would see:
 * bars that come and go, selection, caption buttons, drags and painted pixels. Most checks enter
 * from one of two sides, a setter on the outer box or a mouse or key event that lands on its inner
 * list, and then read the state back from the other side. The geometry is fixed, so clicks and
 * expected heights are plain arithmetic on a box at (10, 10) with a 2 pixel border and 20 pixel
 * rows. Input that is queued takes effect at a pump, so the order of event, pump and check
 * matters.
 */
#include "skin/boxes/SkinCheckListBox.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/form/SkinForm.h"
#include "tests/skin/boxes/BoxTestSupport.h"
#include "tests/support/SelectionGestures.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"

#include <functional>
#include <memory>

using namespace skin_boxes_test;

namespace {

// Handed to every generated run. Two selection kinds, two list classes and two seeds make eight
// runs, so raising it lengthens the test eightfold.
constexpr int kGeneratedGestures = 60;

class ListBoxTest : public BoxTest {
protected:
    // A built-in-look list box at (10, 10), 120 x 120: five rows of 20 pixels.
    TspSkinListBox* Plain(int Items = 0) {
        // 120 pixels less a 2 pixel border at each side leave 116, which hold five whole rows
        // (100) and 16 spare pixels, but not a sixth row (120).
        auto* L = Make<TspSkinListBox>("", TRect{10, 10, 130, 130});
        Fill(L->Items(), Items);
        Pump();
        return L;
    }
};

TEST_F(ListBoxTest, TheBarShowsOnlyWhileTheItemsDoNotFit) {
    TspSkinListBox* L = Plain(5);
    EXPECT_EQ(L->VScrollBar(), nullptr) << "five items fit five rows";
    L->Items()->Add("sixth");
    // No pump stands between the Add and this check: the bar has to appear within the change to
    // the items itself, and go the same way in Clear.
    ASSERT_NE(L->VScrollBar(), nullptr);
    // Six items have 5 as their last index, and five of them fit on one page.
    EXPECT_EQ(L->VScrollBar()->Max(), 5);
    EXPECT_EQ(L->VScrollBar()->PageSize(), 5);
    EXPECT_LE(L->ListRect().Right, L->VScrollBar()->Left()) << "the list makes room for the bar";
    L->Clear();
    EXPECT_EQ(L->VScrollBar(), nullptr);
    // With the bar gone the list reaches the border again: width 120 less 2.
    EXPECT_EQ(L->ListRect().Right, 118);

    // A row count equal to the item count never shows the bar.
    TspSkinListBox* R = Plain(7);
    // Seven rows need 7 * 20 + 4 = 144 pixels, more than the 120 the box was made with, so setting
    // the row count has to change the height too. Otherwise the bar would stay.
    R->SetRowCount(7);
    EXPECT_EQ(R->Height(), R->CalcHeight(7));
    EXPECT_EQ(R->VScrollBar(), nullptr);
}

TEST_F(ListBoxTest, BarAndTopIndexFollowEachOtherAndTheWheelMovesOneLine) {
    TspSkinListBox* L = Plain(30);
    TspSkinScrollBar* Bar = L->VScrollBar();
    ASSERT_NE(Bar, nullptr);
    Bar->SetPosition(12); // as a drag of the thumb ends
    EXPECT_EQ(L->TopIndex(), 12);
    L->SetTopIndex(4);
    EXPECT_EQ(Bar->Position(), 4);

    // Focus and pointer are both put on the list, so the wheel reaches it whichever of the two
    // decides the target.
    L->ListBox()->SetFocus();
    Display().MouseMove(50, 50);
    Display().Wheel(-120);
    Pump();
    EXPECT_EQ(L->TopIndex(), 5);
    EXPECT_EQ(Bar->Position(), 5);
    // Two notches are sent before a single pump, and both must count: 5 goes to 3, not to 4.
    Display().Wheel(120);
    Display().Wheel(120);
    Pump();
    EXPECT_EQ(L->TopIndex(), 3);
}

TEST_F(ListBoxTest, CalcHeightWithAndWithoutASkin) {
    TspSkinListBox* L = Plain();
    // Rows plus the 2 pixel border at top and bottom, 64 here. A caption adds its 20 pixels,
    // giving 84, and rows of 15 pixels make two rows 34 high.
    EXPECT_EQ(L->CalcHeight(3), 3 * 20 + 4);
    L->SetCaptionMode(true);
    EXPECT_EQ(L->CalcHeight(3), 3 * 20 + 4 + 20);
    L->SetCaptionMode(false);
    L->SetDefaultItemHeight(15);
    EXPECT_EQ(L->CalcHeight(2), 2 * 15 + 4);

    // Skinned: picture height 20, items of the skin's 20, client 2..18.
    auto* S = Make<TspSkinListBox>("lb", TRect{10, 10, 130, 130});
    EXPECT_EQ(S->ItemHeight(), kBoxRowHeight);
    // The rows take the place of the picture's client area: 20 less the 16 pixels between 2 and 18
    // leaves 4 of frame, so three rows of 20 give 64.
    EXPECT_EQ(S->CalcHeight(3), 20 + 3 * kBoxRowHeight + 2 - 18);
}

TEST_F(ListBoxTest, ASkinWithoutItemRectangleFallsBackToTheDefaultItemHeight) {
    auto* S = Make<TspSkinListBox>("lbnoitem", TRect{10, 10, 130, 130});
    // Forty items are far more than the box holds, so the bar needed below depends on a usable row
    // height as well.
    Fill(S->Items(), 40);
    Pump();
    EXPECT_EQ(S->ItemHeight(), 20);
    EXPECT_EQ(S->CalcHeight(2), 20 + 2 * 20 + 2 - 18);
    ASSERT_NE(S->VScrollBar(), nullptr);
    auto B = Render(S->ListBox());
    (void)B; // painting the rows must not divide by a zero height
}

TEST_F(ListBoxTest, OnlyTheUserFiresOnListBoxClick) {
    TspSkinListBox* L = Plain(5);
    L->OnListBoxClick = Log.Notify("ListBoxClick");
    // Both selections made by code must leave the log empty. The event belongs to the click and
    // the key further down.
    L->SetItemIndex(2);
    EXPECT_EQ(L->ItemIndex(), 2);
    L->SetItemIndex(9); // no such item: the selection stays
    EXPECT_EQ(L->ItemIndex(), 2);
    EXPECT_TRUE(Log.Events.empty());

    // Rows start at y 12, the box's top of 10 plus the border of 2, so row 3 covers 72 to 92 and
    // the click lands at 77.
    ClickAt(40, 12 + 3 * 20 + 5); // row 3
    EXPECT_EQ(L->ItemIndex(), 3);
    EXPECT_EQ(Log.Count("ListBoxClick"), 1);
    // No SetFocus comes before this: the click has to have given the inner list the focus for the
    // key to arrive.
    Key(win::VK_DOWN);
    EXPECT_EQ(L->ItemIndex(), 4);
    EXPECT_EQ(Log.Count("ListBoxClick"), 2);
}

// Both list boxes hand the user's selection to their inner list: one click toggles an item unless
// extended selection is asked for, when a click chooses it alone.
TEST_F(ListBoxTest, ExtendedSelectionIsOffUnlessAskedFor) {
    const std::vector<std::pair<const char*, std::function<TspSkinCustomListBox*()>>> Kinds = {
        {"list box",
         [&] {
             return Make<TspSkinListBox>("", TRect{10, 10, 130, 130});
         }},
        {"check list box",
         [&] {
             return Make<TspSkinCheckListBox>("", TRect{10, 10, 130, 130});
         }},
    };
    for (const auto& [What, MakeBox] : Kinds) {
        SCOPED_TRACE(What);
        TspSkinCustomListBox* L = MakeBox();
        Fill(L->Items(), 5);
        L->SetMultiSelect(true);
        Pump();
        EXPECT_FALSE(L->ExtandedSelect());
        auto SelectedRows = [L] {
            std::vector<int> Rows;
            for (int I = 0; I < L->Items()->Count(); ++I)
                if (L->Selected(I)) Rows.push_back(I);
            return Rows;
        };
        // Two plain clicks, no key held. With toggling rows the second click leaves the first row
        // selected, where extended selection would have dropped it.
        ClickAt(90, 12 + 0 * 20 + 5);
        ClickAt(90, 12 + 2 * 20 + 5);
        EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
        L->SetExtandedSelect(true);
        Pump();
        ClickAt(90, 12 + 3 * 20 + 5);
        EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
        // Both kinds are made in the same rectangle, so this one has to go before the next takes
        // its clicks.
        delete L;
    }
}

// With extended selection the skinned lists select as the desktop's lists do: a click one row, Ctrl
// adds or removes a row, Shift takes the range from the anchor and Shift+Ctrl adds it.
TEST_F(ListBoxTest, ExtendedSelectionTakesCtrlAndShiftClicks) {
    const unsigned Ctrl = win::VK_CONTROL, Shift = win::VK_SHIFT;
    // The steps build on each other and cannot be reordered. Ctrl on row 2 the second time removes
    // it but leaves the anchor there, so Shift on row 1 selects 1 to 2 and drops 0 and 4.
    // Shift+Ctrl on row 4 then adds 2 to 4 from the same anchor, giving 1 to 4, and the plain
    // click clears all but row 3.
    struct Step {
        int Row;
        std::vector<unsigned> Keys;
        std::vector<int> Selected;
    } const Steps[] = {
        {0, {}, {0}},        {2, {Ctrl}, {0, 2}},  {4, {Ctrl}, {0, 2, 4}},
        {2, {Ctrl}, {0, 4}}, {1, {Shift}, {1, 2}}, {4, {Shift, Ctrl}, {1, 2, 3, 4}},
        {3, {}, {3}},
    };
    for (bool CheckList : {false, true}) {
        SCOPED_TRACE(CheckList ? "check list box" : "list box");
        // The two branches have different pointer types with no conversion between them. Casting
        // one to the common base lets the other convert.
        TspSkinCustomListBox* L =
            CheckList
                ? static_cast<TspSkinCustomListBox*>(Make<TspSkinCheckListBox>("", TRect{10, 10, 130, 130}))
                : Make<TspSkinListBox>("", TRect{10, 10, 130, 130});
        Fill(L->Items(), 5);
        L->SetMultiSelect(true);
        L->SetExtandedSelect(true);
        Pump();
        for (const Step& S : Steps) {
            SCOPED_TRACE(S.Row);
            ClickHolding(90, 12 + S.Row * 20 + 5, S.Keys);
            std::vector<int> Rows;
            for (int I = 0; I < L->Items()->Count(); ++I)
                if (L->Selected(I)) Rows.push_back(I);
            EXPECT_EQ(Rows, S.Selected);
        }
        delete L;
    }
}

// The skinned lists select by the rule every list shares: the table of gestures with extended
// selection, and generated gestures with rows that toggle (their default) and with extended selection.
TEST_F(ListBoxTest, ClicksArrowsAndSpaceSelectByTheSharedRule) {
    using Kind = win::detail::SelectionKind;
    for (Kind K : {Kind::Extended, Kind::Toggle}) {
        for (bool CheckList : {false, true}) {
            const std::string Name = std::string(CheckList ? "check list box" : "list box") +
                                     (K == Kind::Extended ? ", extended" : ", toggled rows");
            auto MakeList = [&] {
                const TRect R{10, 10, 210, 250}; // every row on show
                TspSkinCustomListBox* L =
                    CheckList ? static_cast<TspSkinCustomListBox*>(Make<TspSkinCheckListBox>("", R))
                              : Make<TspSkinListBox>("", R);
                Fill(L->Items(), testing_support::kGestureRows);
                L->SetMultiSelect(true);
                L->SetExtandedSelect(K == Kind::Extended);
                Pump();
                // The pointer deletes the list at the end of its scope, before the next one is
                // made in the same rectangle. Each run thus gets its own list, with no selection
                // left from the last.
                return std::unique_ptr<TspSkinCustomListBox>(L);
            };
            // The fixed table holds results for extended selection only. Toggling rows are covered
            // by the generated gestures alone.
            if (K == Kind::Extended) {
                auto L = MakeList();
                testing_support::ListBoxGestures List(L->ListBox(), Name);
                testing_support::ExpectExtendedTable(*FSession, List);
            }
            for (unsigned Seed : {7u, 8u}) {
                auto L = MakeList();
                testing_support::ListBoxGestures List(L->ListBox(), Name);
                testing_support::ExpectFollowsTheRule(*FSession, List, K, Seed, kGeneratedGestures);
            }
        }
    }
}

// The inner list's own drag settings and events, set on the list box: an item dragged from one list
// to another, with the drag cursor over the list that takes it.
TEST_F(ListBoxTest, TheInnerListsDragSettingsAndEventsMoveAnItemBetweenLists) {
    TspSkinListBox* From = Plain(3);
    auto* To = Make<TspSkinListBox>("", TRect{150, 10, 270, 130});
    From->SetListBoxDragMode(dmAutomatic);
    From->SetListBoxDragCursor(crHandPoint);
    // The handlers compare against the inner lists, not the outer boxes: those are the sender,
    // source and target of the drag.
    From->SetOnListBoxStartDrag([&](TObject* Sender, TObject*&) {
        Log.Add(Sender == From->ListBox() ? "start" : "start from elsewhere");
    });
    From->SetOnListBoxEndDrag([&](TObject*, TObject* Target, int, int) {
        Log.Add(Target == To->ListBox() ? "end on the other list" : "end elsewhere");
    });
    To->SetOnListBoxDragOver([&](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
        Accept = Source == From->ListBox();
    });
    To->SetOnListBoxDragDrop([&](TObject*, TObject*, int, int) {
        // Reads the source's selected row, so it relies on the press having selected item 1. The
        // handler only adds to the target and takes nothing from the source.
        To->Items()->Add(From->Items()->Get(From->ItemIndex()));
        Log.Add("drop");
    });
    Pump();
    auto Move = [&](int X, int Y) {
        Display().MouseMove(X, Y);
        Pump();
    };
    Press(40, 12 + 1 * 20 + 5); // item 1
    // A first move within the source list starts the drag, and the second carries it over the
    // target. The cursor is checked before the release, while the drag still runs.
    Move(60, 40);
    Move(200, 40);
    EXPECT_EQ(win::GetCursor(), Screen->Cursors(crHandPoint));
    Release();
    // The drop comes before the end of the drag, so an end handler can count on the target being
    // filled.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"start", "drop", "end on the other list"}));
    ASSERT_EQ(To->Items()->Count(), 1);
    EXPECT_EQ(To->Items()->Get(0), "item 1");
}

TEST_F(ListBoxTest, TheInnerListsDragKindMakesItsDragADock) {
    TspSkinListBox* L = Plain(3);
    auto* Site = new TPanel(FOwner.get());
    Site->SetBounds(200, 10, 150, 150);
    Site->SetParent(FHost);
    // The panel must accept docking, and the pointer must be inside it (x 200 to 350, y 10 to 160)
    // at the release.
    Site->DockSite = true;
    L->SetListBoxDragMode(dmAutomatic);
    L->SetListBoxDragKind(dkDock);
    EXPECT_EQ(L->ListBoxDragKind(), dkDock);
    Pump();
    Press(40, 12 + 1 * 20 + 5);
    Display().MouseMove(260, 60);
    Pump();
    Release();
    // It is the inner list that docks in the panel, not the skinned box around it.
    EXPECT_EQ(L->ListBox()->HostDockSite(), Site);
}

// Without a skin the inner list's font measures the items for the horizontal bar.
TEST_F(ListBoxTest, TheInnerListsFontMeasuresTheItemsForTheHorizontalBar) {
    TspSkinListBox* L = Plain(0);
    L->Items()->Add("WWWWW");
    L->SetHorizontalExtent(true);
    EXPECT_EQ(L->HScrollBar(), nullptr) << "five letters fit the list";
    TFont Large;
    Large.Assign(L->ListBoxFont());
    Large.SetHeight(40);
    L->SetListBoxFont(&Large);
    EXPECT_EQ(L->ListBoxFont()->Height(), 40);
    // The item text is unchanged, so only the larger font can push the five letters past the
    // list's width. The bar is checked after this explicit update.
    L->UpDateScrollBar();
    EXPECT_NE(L->HScrollBar(), nullptr);
}

TEST(ListBoxTabStops, LinesOfDigitsCountTheOthersAreZero) {
    struct TCase {
        std::vector<std::string> Lines;
        std::vector<int> Stops;
    };
    // A line counts only if it is digits throughout: a sign, a leading space or a letter makes it
    // 0, and so does a number too large for an int. A bad line keeps its place as a 0 rather than
    // shifting later stops. Twelve lines give ten stops, the rest being dropped.
    const TCase Cases[] = {
        {{"12"}, {12}},
        {{"a1"}, {0}},
        {{"1a"}, {0}},
        {{""}, {0}},
        {{"-5", " 7", "40"}, {0, 0, 40}},
        {{"99999999999"}, {0}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const TCase& C : Cases) {
        TStringList L;
        for (const std::string& S : C.Lines)
            L.Add(S);
        EXPECT_EQ(ParseTabStops(L), C.Stops) << C.Lines.front();
    }
}

// Starts each test with thirty items, a caption and row 0 selected. The clock's read step is 0 so
// that reading the time does not advance it, which lets the tests check 590 ms against 610 ms
// exactly. The box is rendered before any button rectangle is read.
class CaptionButtonsTest : public ListBoxTest {
protected:
    void SetUp() override {
        ListBoxTest::SetUp();
        FSession->Clock().SetReadStep(0);
        L = Plain(30);
        L->SetCaptionMode(true);
        L->SetItemIndex(0);
        Render(L);
    }
    // The centre of caption button I (0 up, 1 down, 2 check) on the screen.
    TPoint Centre(int I) {
        // The rectangle is relative to the box, so its origin of 10 is added. For {101, 2, 118,
        // 18} the centre is (10 + 109, 10 + 10), or (119, 20).
        const TRect R = L->CaptionButtonRect(I);
        return TPoint{10 + (R.Left + R.Right) / 2, 10 + (R.Top + R.Bottom) / 2};
    }
    TspSkinListBox* L = nullptr;
};

TEST_F(CaptionButtonsTest, HoldingDownWaitsThenRepeatsAndStepsOnceMoreOnRelease) {
    const TPoint P = Centre(1);
    Display().MouseMove(P.X, P.Y);
    Pump();
    Press(P.X, P.Y);
    Run(590);
    EXPECT_EQ(L->ItemIndex(), 0) << "nothing moves for 600 ms";
    Run(20);
    EXPECT_EQ(L->ItemIndex(), 1);
    // Held for 910 ms in all by now: one step when the wait ends and three more in the next 300
    // ms, about one per 100 ms.
    Run(300);
    EXPECT_EQ(L->ItemIndex(), 4);
    Display().MouseMove(300, 250); // released away from the button: still one more
    Release();
    EXPECT_EQ(L->ItemIndex(), 5);
    // A timer still running after the release would move the selection on during this half second.
    Run(500);
    EXPECT_EQ(L->ItemIndex(), 5);
}

TEST_F(CaptionButtonsTest, AnEventReplacesTheBuiltInStepAndItsTimer) {
    L->SetItemIndex(5);
    L->OnUpButtonClick = Log.Notify("Up");
    const TPoint P = Centre(0);
    Display().MouseMove(P.X, P.Y);
    Press(P.X, P.Y);
    Run(1000);
    EXPECT_EQ(L->ItemIndex(), 5) << "no timer runs";
    Release();
    EXPECT_EQ(Log.Events, std::vector<std::string>{"Up"});
    EXPECT_EQ(L->ItemIndex(), 5);

    // The same press, but released off the button: the handler is not called, and the built-in
    // step takes row 5 to 4 even though a handler is assigned.
    Press(P.X, P.Y);
    Display().MouseMove(300, 250);
    Release();
    EXPECT_EQ(L->ItemIndex(), 4) << "released elsewhere: the built-in step";
    EXPECT_EQ(Log.Count("Up"), 1);
}

TEST_F(CaptionButtonsTest, ACaptionHeightOf40GivesSeventeenPixelButtons) {
    L->SetDefaultCaptionHeight(40);
    Render(L);
    // Side by side from the right edge less 2, from y 2 to 17 + 1.
    const int W = L->Width();
    // Button 0 is the rightmost and the others follow to its left. At a width of 120 they span 101
    // to 118, 84 to 101 and 67 to 84, each sharing an edge with its neighbour.
    EXPECT_EQ(L->CaptionButtonRect(0), (TRect{W - 19, 2, W - 2, 18}));
    EXPECT_EQ(L->CaptionButtonRect(1), (TRect{W - 36, 2, W - 19, 18}));
    EXPECT_EQ(L->CaptionButtonRect(2), (TRect{W - 53, 2, W - 36, 18}));
    EXPECT_EQ(L->ListRect().Top, 41);
}

TEST_F(ListBoxTest, TheCaptionGlyphTakesItsSecondCellWhenDisabled) {
    TspSkinListBox* L = Plain();
    L->SetCaptionMode(true);
    L->SetCaption("Streams");
    TBitmap G;
    G.SetPixelFormat(pf24bit);
    G.SetSize(16, 8);
    G.Canvas()->Brush()->SetColor(0xFFFFFF); // the corner colour is the transparent one
    G.Canvas()->FillRect(TRect{0, 0, 16, 8});
    G.Canvas()->Brush()->SetColor(0x00C000);
    // Both cells stop at y 7, which leaves the bottom row white. The corner pixel therefore keeps
    // the transparent colour, and neither cell's own colour is lost.
    G.Canvas()->FillRect(TRect{0, 0, 8, 7});
    G.Canvas()->Brush()->SetColor(0x0000C0);
    G.Canvas()->FillRect(TRect{8, 0, 16, 7});
    L->SetGlyph(&G);
    L->SetNumGlyphs(2);
    auto On = Render(L);
    const TRect Green = control_test::BoundsOf(*On, 0x00C000);
    EXPECT_EQ(Green.Right - Green.Left, 8);
    EXPECT_EQ(Green.Left, 3) << "at the caption's left";
    EXPECT_TRUE(IsNullRect(control_test::BoundsOf(*On, 0x0000C0)));
    L->SetEnabled(false);
    auto Off = Render(L);
    EXPECT_EQ(control_test::BoundsOf(*Off, 0x0000C0).Left, 3);
    EXPECT_TRUE(IsNullRect(control_test::BoundsOf(*Off, 0x00C000)));
}

TEST_F(ListBoxTest, HorizontalExtentShowsTheBarOnlyForAWiderItem) {
    TspSkinListBox* L = Plain(3);
    L->SetHorizontalExtent(true);
    EXPECT_EQ(L->HScrollBar(), nullptr);
    L->Items()->Add(std::string(60, 'W'));
    L->UpDateScrollBar();
    ASSERT_NE(L->HScrollBar(), nullptr);
    L->HScrollBar()->SetPosition(30);
    EXPECT_EQ(L->ListBox()->HorizontalOffset, 30);
    // Left and Right move the bar by its small change and select nothing.
    L->SetItemIndex(0);
    L->ListBox()->SetFocus();
    const int Small = L->HScrollBar()->SmallChange();
    Key(win::VK_RIGHT);
    EXPECT_EQ(L->ListBox()->HorizontalOffset, 30 + Small);
    // One step right and two left end one step below the start: 30 + Small, then 30, then 30 -
    // Small.
    Key(win::VK_LEFT);
    Key(win::VK_LEFT);
    EXPECT_EQ(L->ListBox()->HorizontalOffset, 30 - Small);
    EXPECT_EQ(L->ItemIndex(), 0);
    L->SetHorizontalExtent(false);
    EXPECT_EQ(L->HScrollBar(), nullptr);
    EXPECT_EQ(L->ListBox()->HorizontalOffset, 0);
    // Five rows fit until the horizontal bar takes its room: then the vertical bar is needed too.
    L->Clear();
    Fill(L->Items(), 4);
    // Five rows need 100 of the 116 pixels, so the vertical bar is due only because the horizontal
    // one takes more than the 16 to spare.
    L->Items()->Add(std::string(60, 'W'));
    L->SetHorizontalExtent(true);
    ASSERT_NE(L->HScrollBar(), nullptr);
    EXPECT_NE(L->VScrollBar(), nullptr);
    Fill(L->Items(), 10);
    L->UpDateScrollBar();
    EXPECT_NE(L->HScrollBar(), nullptr);
    EXPECT_NE(L->VScrollBar(), nullptr);
    L->Clear();
    EXPECT_EQ(L->HScrollBar(), nullptr);
    EXPECT_EQ(L->VScrollBar(), nullptr);
}

TEST_F(ListBoxTest, OnlyAnEmptyListAnswersTheBackgroundRequest) {
    TspSkinListBox* L = Plain();
    TspListBox* In = L->ListBox();
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(8, 8);
    // The marker colour shows whether a request painted: it must survive the refused request and
    // be gone after the answered one.
    B.Canvas()->Brush()->SetColor(kMarker);
    B.Canvas()->FillRect(TRect{0, 0, 8, 8});
    const auto DC = reinterpret_cast<win::WPARAM>(B.Canvas()->Handle());
    // A second parameter other than the key gets 0 and leaves the surface untouched, even though
    // the list is empty.
    EXPECT_EQ(In->Perform(CM_BEPAINT, DC, 1), 0);
    EXPECT_EQ(At(B, 3, 3), kMarker);
    EXPECT_EQ(In->Perform(CM_BEPAINT, DC, kBENCPaintKey), kBENCPaintKey);
    EXPECT_EQ(At(B, 3, 3), ColorToRGB(clWindow)) << "its background went into the given surface";
    L->Items()->Add("a");
    EXPECT_EQ(In->Perform(CM_BEPAINT, 0, kBENCPaintKey), 0);
    // Having an item stops the answer to the background request only. This message still gets its
    // reply.
    EXPECT_EQ(In->Perform(CM_SENCPAINT, 0, 0), kSENCPaintReply);
}

TEST_F(ListBoxTest, ItemsAreDrawnFromTheSkinInTheirStates) {
    auto* S = Make<TspSkinListBox>("lb", TRect{10, 10, 130, 130});
    Fill(S->Items(), 3);
    S->SetItemIndex(1);
    Pump();
    auto B = Render(S->ListBox());
    // Rows 0 and 2 normal from the item picture, row 1 selected from the active picture, the rest the
    // client tile.
    EXPECT_EQ(At(*B, 0, 1), Coded(20, 1));
    EXPECT_EQ(At(*B, 0, 20 + 1), Coded(20, 20 + 1));
    EXPECT_EQ(At(*B, 0, 40 + 1), Coded(20, 1));
    // The tile starts afresh under the last row: y 65 is 5 pixels below the rows' end at 60, hence
    // picture row 2 + 5. Tiled from the list's top in steps of 16, it would show row 3 instead.
    EXPECT_EQ(At(*B, 0, 60 + 5), Coded(2, 2 + 5));
    // Without the skin's item height the rows take the default one and stretch the item picture.
    S->UseSkinItemHeight = false;
    S->SetDefaultItemHeight(16);
    EXPECT_EQ(S->ItemHeight(), 16);
    auto Stretched = Render(S->ListBox());
    // Twenty picture rows are squeezed into 16, with first mapped to first and last to last: y 15
    // shows picture row 19, and y 31, the end of the selected row, shows row 39.
    EXPECT_EQ(At(*Stretched, 0, 0), Coded(20, 0));
    EXPECT_EQ(At(*Stretched, 0, 15), Coded(20, 19)) << "the picture's last row ends the row";
    EXPECT_EQ(At(*Stretched, 0, 16 + 15), Coded(20, 39)) << "the selected row from the active picture";

    auto* D = Plain(3);
    D->SetItemIndex(0);
    auto P = Render(D->ListBox());
    EXPECT_EQ(At(*P, 1, 1), ColorToRGB(clHighlight));
    EXPECT_EQ(At(*P, 1, 25), ColorToRGB(clWindow));
    // Three rows end at y 60, so this point lies below them and shows the plain background.
    EXPECT_EQ(At(*P, 1, 70), ColorToRGB(clWindow));
}

} // namespace
