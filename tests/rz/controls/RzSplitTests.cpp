// The splitter: the main window's percent layout, margins and limits, the hot spot by click and by
// call, dragging with the screen pattern, vetoes, Escape, a locked bar, cursors, widths, hidden
// panes, pane data and panels moved into and out of the panes.
#include "rz/controls/RzSplit.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/gui/Forms.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using Mouse = win::backend::MouseButton;

class RzSplitTest : public RzControlsTest {
protected:
    void SetUp() override {
        RzControlsTest::SetUp();
        FHost->SetBounds(0, 0, 1000, 600);
    }
    // The main window's splitter: 7-pixel bar, 56 % between 50 % and 70 %, a hot spot of 10 % that
    // sends the bar to the right end; made at 780 pixels and then widened to 790.
    TRzSplitter* MainWindowSplitter() {
        auto* S = Make<TRzSplitter>(FHost, Rect(0, 0, 780, 500));
        S->SetSplitterWidth(7);
        S->SetPercentMin(50);
        S->SetPercentMax(70);
        S->SetUsePercent(true);
        S->SetPercent(56);
        S->SetHotSpotVisible(true);
        S->SetHotSpotDirection(hsdMax);
        S->SetHotSpotSizePercent(10);
        S->SetWidth(790);
        Pump();
        return S;
    }
    // A row of the composed screen, the drag pattern's overlay included.
    std::vector<gdi::Pixel> Strip(int X, int Y, int Width) {
        Pump();
        const auto Screen = Display().Compose();
        std::vector<gdi::Pixel> Out;
        for (int I = 0; I < Width; ++I)
            Out.push_back(gdi::PixelRGB(Screen->GetPixel(X + I, Y)));
        return Out;
    }
};

TEST_F(RzSplitTest, MainWindowLayoutInPercent) {
    auto* S = MainWindowSplitter();
    EXPECT_EQ(S->MarginMin(), 394); // 393.5 to the even neighbour
    EXPECT_EQ(S->MarginMax(), 236);
    EXPECT_EQ(S->Position(), 441); // 440.72
    EXPECT_EQ(S->UpperLeftPane()->Width(), 441);
    EXPECT_EQ(S->BarRect(), Rect(441, 0, 448, 500));
    EXPECT_EQ(S->LowerRightPane()->BoundsRect(), Rect(448, 0, 790, 500));
    S->SetWidth(1000);
    EXPECT_EQ(S->Position(), 558);
    EXPECT_EQ(S->Percent(), 56);
    EXPECT_EQ(S->LowerRightPane()->Width(), 1000 - 558 - 7);
    SavePng("rz-splitter-open.png");
}

TEST_F(RzSplitTest, HotSpotClicksCloseAndReopenAndResizesKeepItClosed) {
    auto* S = MainWindowSplitter();
    int Clicks = 0;
    S->OnHotSpotClick = [&](TObject*) { ++Clicks; };
    const TRect Spot = S->HotSpotRect();
    EXPECT_EQ(Spot, Rect(441, 225, 448, 275));
    Display().Click(444, 250);
    Pump();
    EXPECT_TRUE(S->HotSpotClosed());
    EXPECT_TRUE(S->HotSpotClosedToMax());
    EXPECT_EQ(S->Position(), 783); // the margins give way while closed
    EXPECT_EQ(S->LowerRightPane()->Width(), 0);
    EXPECT_EQ(Clicks, 1);
    SavePng("rz-splitter-closed.png");
    // Percent mode keeps a closed bar at its end.
    S->SetWidth(900);
    EXPECT_EQ(S->Position(), 893);
    EXPECT_TRUE(S->HotSpotClosed());
    Display().Click(S->HotSpotRect().Left + 3, 250);
    Pump();
    // Back where it was, but no further left than the new width's lower margin (half of 896).
    EXPECT_FALSE(S->HotSpotClosed());
    EXPECT_EQ(S->Position(), 448);
    EXPECT_EQ(Clicks, 2);
    // Closing and restoring from code is no click.
    S->CloseHotSpot();
    EXPECT_EQ(S->Position(), 893);
    S->RestoreHotSpot();
    EXPECT_EQ(S->Position(), 448);
    S->CloseHotSpot(true);
    EXPECT_EQ(S->Position(), 0);
    S->RestoreHotSpot();
    EXPECT_EQ(Clicks, 2);
}

TEST_F(RzSplitTest, DragShowsThePatternAndSetsThePositionOnceOnRelease) {
    auto* S = MainWindowSplitter();
    int Changes = 0;
    S->OnChange = [&](TObject*) { ++Changes; };
    const auto Before = Strip(380, 100, 20);
    Display().MouseMove(444, 100);
    Display().MouseDown();
    Display().MouseMove(394, 100);
    Display().MouseMove(400, 100);
    // The pattern inverts every other pixel of a bar-wide strip at the new place.
    const auto During = Strip(380, 100, 20);
    EXPECT_NE(During, Before);
    EXPECT_EQ(During[17], Before[17]);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(S->Position(), 441);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(S->Position(), 397);
    EXPECT_EQ(Changes, 1);
    // A drag clears a closed hot spot without restoring it.
    S->CloseHotSpot();
    const int Closed = S->Position();
    Display().MouseMove(Closed + 3, 100);
    Display().MouseDown();
    Display().MouseMove(Closed - 100, 100);
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(S->HotSpotClosed());
    EXPECT_EQ(S->Position(), 547); // back inside the margins: 790 - 236 - 7
}

TEST_F(RzSplitTest, EscapeAndVetoesLeaveThePosition) {
    auto* S = MainWindowSplitter();
    const auto Before = Strip(400, 100, 60);
    Display().MouseMove(444, 100);
    Display().MouseDown();
    Display().MouseMove(420, 100);
    Display().KeyPress(win::VK_ESCAPE);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(S->Position(), 441);
    EXPECT_EQ(Strip(400, 100, 60), Before); // the pattern is gone
    S->OnChanging = [](TObject*, int, bool& Allow) { Allow = false; };
    Display().MouseMove(444, 100);
    Display().MouseDown();
    Display().MouseMove(420, 100);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(S->Position(), 441);
    EXPECT_EQ(Strip(400, 100, 60), Before);
}

TEST_F(RzSplitTest, LockedBarAndCursorsOverBarAndHotSpot) {
    auto* S = MainWindowSplitter();
    Display().MouseMove(444, 100);
    Pump();
    EXPECT_EQ(win::GetCursor(), Screen->Cursors(crRzSplitHorz));
    Display().MouseMove(444, 250);
    Pump();
    EXPECT_EQ(win::GetCursor(), Screen->Cursors(crRzSplitHorzHotSpot));
    Display().MouseMove(200, 100);
    Pump();
    EXPECT_NE(win::GetCursor(), Screen->Cursors(crRzSplitHorz));
    S->LockBar = true;
    Display().MouseMove(444, 100);
    Pump();
    EXPECT_NE(win::GetCursor(), Screen->Cursors(crRzSplitHorz));
    Display().MouseDown();
    Display().MouseMove(400, 100);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(S->Position(), 441);
    // The hot spot still works on a locked bar.
    Display().Click(444, 250);
    Pump();
    EXPECT_TRUE(S->HotSpotClosed());
}

TEST_F(RzSplitTest, HotSpotLightsUpUnderThePointer) {
    auto* S = MainWindowSplitter();
    S->SetHotSpotHighlight(clYellow);
    const TPoint Fill = Point(443, 250); // inside the frame, off the grip dots and triangles
    EXPECT_EQ(At(Fill.X, Fill.Y), ColorToRGB(clBtnFace));
    Display().MouseMove(444, 250);
    Pump();
    EXPECT_EQ(At(Fill.X, Fill.Y), clYellow);
    Display().MouseMove(444, 100); // still on the bar, off the hot spot
    Pump();
    EXPECT_EQ(At(Fill.X, Fill.Y), ColorToRGB(clBtnFace));
    Display().MouseMove(444, 250);
    Display().MouseMove(200, 100); // into the pane: the splitter is left
    Pump();
    EXPECT_EQ(At(Fill.X, Fill.Y), ColorToRGB(clBtnFace));
}

TEST_F(RzSplitTest, StylesAndHotSpotWidenTheBar) {
    auto* S = Make<TRzSplitter>(FHost, Rect(0, 0, 200, 100));
    EXPECT_EQ(S->SplitterWidth(), 4);
    S->SetSplitterStyle(ssBump);
    EXPECT_EQ(S->SplitterWidth(), 6);
    S->SetHotSpotVisible(true);
    EXPECT_EQ(S->SplitterWidth(), 7);
    S->SetSplitterStyle(ssStandard);
    EXPECT_EQ(S->SplitterWidth(), 7);
    EXPECT_EQ(S->BarRect(), Rect(100, 0, 107, 100));
}

TEST_F(RzSplitTest, PercentFollowsAClampedPositionAndLimitsNeverGoNegative) {
    auto* S = MainWindowSplitter();
    S->SetPercent(90);
    EXPECT_EQ(S->Position(), 547);
    EXPECT_EQ(S->Percent(), 70); // 547 of 787
    EXPECT_TRUE(S->UsePercent());
    // Margins wider than a narrow splitter: the upper clamp wins, then nothing below 0.
    auto* Narrow = Make<TRzSplitter>(FHost, Rect(0, 0, 10, 50));
    Narrow->SetMarginMin(1);
    Narrow->SetMarginMax(8);
    int Pos = 5;
    Narrow->CheckPosition(Pos);
    EXPECT_EQ(Pos, 0);
    Narrow->SetPosition(7);
    EXPECT_EQ(Narrow->Position(), 0);
    EXPECT_GE(Narrow->LowerRightPane()->Width(), 0);
}

TEST_F(RzSplitTest, HiddenPaneGivesTheOtherTheWholeArea) {
    auto* S = Make<TRzSplitter>(FHost, Rect(0, 0, 200, 100));
    S->SetMarginMin(50);
    S->LowerRight()->SetVisible(false);
    EXPECT_EQ(S->UpperLeftPane()->BoundsRect(), Rect(0, 0, 200, 100));
    EXPECT_EQ(S->BarRect().Width(), 0);
    int Pos = 10;
    S->CheckPosition(Pos);
    EXPECT_EQ(Pos, 10);
    // Far past the axis: kept to the axis, so the percentage stays one.
    S->SetPosition(std::numeric_limits<int>::max());
    EXPECT_EQ(S->Position(), 200);
    EXPECT_EQ(S->Percent(), 101);
    S->LowerRight()->SetVisible(true);
    S->SetPosition(60);
    EXPECT_EQ(S->LowerRightPane()->BoundsRect(), Rect(64, 0, 200, 100));
}

TEST_F(RzSplitTest, PaneDataIsCopiedWhenAssigned) {
    auto* S = Make<TRzSplitter>(FHost, Rect(0, 0, 200, 100));
    S->LowerRight()->SetColor(clRed);
    S->LowerRight()->SetBorderOuter(fsGroove);
    S->LowerRight()->SetBorderWidth(3);
    S->LowerRight()->SetFlatColorAdjustment(-20);
    S->SetPaneData(1, S->LowerRight());
    EXPECT_EQ(S->UpperLeft()->Color(), clRed);
    EXPECT_EQ(S->UpperLeft()->BorderOuter(), fsGroove);
    EXPECT_EQ(S->UpperLeft()->BorderWidth(), 3);
    EXPECT_EQ(S->UpperLeft()->FlatColorAdjustment(), -20);
    EXPECT_EQ(S->UpperLeftPane()->Color(), clRed);
}

TEST_F(RzSplitTest, PanelsMoveIntoAPaneAndBackAtRunTime) {
    auto* S = MainWindowSplitter();
    auto* Settings = Make<TPanel>(FHost, Rect(0, 520, 100, 560), alClient);
    Settings->SetAlign(alNone);
    Settings->SetBounds(0, 520, 100, 40);
    Settings->SetParent(S->LowerRightPane());
    Settings->SetAlign(alClient);
    EXPECT_EQ(Settings->BoundsRect(), Rect(0, 0, 342, 500));
    // Closing the pane and moving the panel out and back, as the main window does.
    S->CloseHotSpot();
    Settings->SetParent(FHost);
    Settings->SetAlign(alNone);
    Settings->SetBounds(10, 510, 390, 80);
    EXPECT_EQ(S->LowerRightPane()->ControlCount(), 0);
    S->RestoreHotSpot();
    Settings->SetParent(S->LowerRightPane());
    Settings->SetAlign(alClient);
    EXPECT_EQ(Settings->BoundsRect(), Rect(0, 0, 342, 500));
    auto* Floating = Make<TPanel>(S, Rect(10, 10, 50, 50));
    EXPECT_EQ(Floating->Parent(), S);
    Pump();
}

// Two panels named as the main window names its panes' contents, owned by Owner, in the host.
struct TPaneContents {
    TPanel* Preview;
    TPanel* Settings;
};

TEST_F(RzSplitTest, PaneContentsAndAClosedHotSpotTravelThroughTheStream) {
    const auto Make = [this](TComponent* Owner) {
        auto* S = new TRzSplitter(Owner);
        S->SetName("Splitter");
        S->SetBounds(0, 0, 400, 300);
        S->SetParent(FHost);
        TPaneContents C{new TPanel(Owner), new TPanel(Owner)};
        C.Preview->SetName("Preview");
        C.Settings->SetName("Settings");
        C.Preview->SetParent(FHost);
        C.Settings->SetParent(FHost);
        return std::make_pair(S, C);
    };
    TComponent First(nullptr), Second(nullptr);
    auto [S, C] = Make(&First);
    C.Preview->SetParent(S->UpperLeftPane());
    C.Settings->SetParent(S->LowerRightPane());
    TStringStream Open;
    TWriter(&Open).WriteProperties(S);
    EXPECT_EQ(Open.DataString().find("HotSpotClosed"), std::string::npos); // written only while closed
    S->CloseHotSpot();
    TStringStream Closed;
    TWriter(&Closed).WriteProperties(S);
    const std::string Text = Closed.DataString();
    for (const char* Line : {"UpperLeftControls = (Preview)", "LowerRightControls = (Settings)",
                             "HotSpotClosed = True", "HotSpotClosedToMin = True", "BarSize = (0 0 4 300)"})
        EXPECT_NE(Text.find(Line), std::string::npos) << Line << "\n" << Text;
    EXPECT_EQ(Text.find("PositionMin"), std::string::npos);

    auto [Read, Other] = Make(&Second);
    Read->BeginLoading();
    TReader(Text).ReadProperties(Read);
    Read->EndLoading();
    EXPECT_EQ(Other.Preview->Parent(), Read->UpperLeftPane());
    EXPECT_EQ(Other.Settings->Parent(), Read->LowerRightPane());
    EXPECT_TRUE(Read->HotSpotClosed());
    EXPECT_EQ(Read->HotSpotPosition(), 100);
    // Older names are read and dropped.
    TReader("PositionMin = 5\nPositionMax = 90\nFrameSides = [sdLeft, sdTop]\n").ReadProperties(Read);
    EXPECT_EQ(Read->BorderSides(), sdAllSides);
}

TEST_F(RzSplitTest, FixedLowerRightPaneAndUprightSplitter) {
    auto* S = Make<TRzSplitter>(FHost, Rect(0, 0, 400, 200));
    S->SetUsePercent(true);
    S->SetFixedPane(fpLowerRight);
    EXPECT_FALSE(S->UsePercent());
    S->SetLockedPosition(300);
    EXPECT_EQ(S->LowerRightPane()->Width(), 96);
    S->SetWidth(500);
    EXPECT_EQ(S->Position(), 400);
    EXPECT_EQ(S->LowerRightPane()->Width(), 96);
    auto* Upright = Make<TRzSplitter>(FHost, Rect(0, 250, 200, 550));
    Upright->SetOrientation(orVertical);
    EXPECT_EQ(Upright->UpperLeftPane()->BoundsRect(), Rect(0, 0, 200, 100));
    EXPECT_EQ(Upright->BarRect(), Rect(0, 100, 200, 104));
    EXPECT_EQ(Upright->LowerRightPane()->BoundsRect(), Rect(0, 104, 200, 300));
}

TEST_F(RzSplitTest, TwoWayHotSpotClosesTowardTheClickedHalf) {
    auto* S = Make<TRzSplitter>(FHost, Rect(0, 0, 200, 100));
    S->SetHotSpotVisible(true);
    S->SetHotSpotDirection(hsdBoth);
    EXPECT_EQ(S->HotSpotRect(), Rect(100, 30, 107, 70));
    Display().Click(103, 35);
    Pump();
    EXPECT_TRUE(S->HotSpotClosedToMin());
    EXPECT_EQ(S->Position(), 0);
    Display().Click(3, 50);
    Pump();
    EXPECT_FALSE(S->HotSpotClosed());
    EXPECT_EQ(S->Position(), 100);
    Display().Click(103, 65);
    Pump();
    EXPECT_TRUE(S->HotSpotClosedToMax());
    EXPECT_EQ(S->Position(), 193);
}

} // namespace

// Each pane that is a dock site hands its dock events to the splitter's handlers of that pane, with
// the splitter as sender: a drag into the pane and back out of it by its grabber.
class RzSplitDockTest : public RzSplitTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Panes, RzSplitDockTest, ::testing::Values(0, 1),
                         [](const auto& Info) { return Info.param == 0 ? "UpperLeft" : "LowerRight"; });

TEST_P(RzSplitDockTest, PaneDockEventsReachTheSplitter) {
    auto* S = Make<TRzSplitter>(FHost, Rect(0, 0, 400, 300));
    S->SetPosition(200);
    const bool Upper = GetParam() == 0;
    TRzSplitterPane* Pane = Upper ? S->UpperLeftPane() : S->LowerRightPane();
    (Upper ? S->UpperLeft() : S->LowerRight())->SetDockSite(true);
    Pane->UseDockManager = true;
    auto* Tool = Make<TPanel>(FHost, Bounds(450, 20, 60, 30));
    Tool->DragKind = dkDock;
    Tool->DragMode = dmAutomatic;
    std::vector<std::string> Log;
    // Each event once, in the order it first came.
    auto Note = [&](TObject* Sender, const std::string& What) {
        const std::string Entry = What + (Sender == S ? "" : " (wrong sender)");
        if (std::find(Log.begin(), Log.end(), Entry) == Log.end()) Log.push_back(Entry);
    };
    TGetSiteInfoEvent Info = [&](TObject* Sender, TControl*, TRect&, TPoint, bool&) { Note(Sender, "info"); };
    TDockOverEvent Over = [&](TObject* Sender, TDragDockObject*, int, int, TDragState, bool&) {
        Note(Sender, "over");
    };
    TDockDropEvent Drop = [&](TObject* Sender, TDragDockObject*, int, int) { Note(Sender, "drop"); };
    TUnDockEvent UnDock = [&](TObject* Sender, TControl*, TWinControl* NewTarget, bool&) {
        Note(Sender, NewTarget ? "undock" : "undock to float");
    };
    (Upper ? S->OnULGetSiteInfo : S->OnLRGetSiteInfo) = Info;
    (Upper ? S->OnULDockOver : S->OnLRDockOver) = Over;
    (Upper ? S->OnULDockDrop : S->OnLRDockDrop) = Drop;
    (Upper ? S->OnULUnDock : S->OnLRUnDock) = UnDock;
    Pump();
    const TPoint Into = Pane->ClientToScreen(TPoint(Pane->Width() / 2, Pane->Height() / 2));
    Display().MouseMove(460, 30);
    Display().MouseDown();
    Display().MouseMove(Into.X, Into.Y);
    Display().MouseMove(Into.X + 1, Into.Y);
    Display().MouseUp();
    Pump();
    ASSERT_EQ(Tool->Parent(), Pane);
    // Out again by the grabber at the top of the pane.
    const TPoint Grabber = Pane->ClientToScreen(TPoint(Pane->Width() / 2, 5));
    FSession->Clock().Advance(win::GetDoubleClickTime() + 1);
    Display().MouseMove(Grabber.X, Grabber.Y);
    Display().MouseDown();
    Display().MouseMove(700, 500);
    Display().MouseUp();
    Pump();
    EXPECT_TRUE(Tool->Floating());
    EXPECT_EQ(Log, (std::vector<std::string>{"info", "over", "drop", "undock to float"}));
}
