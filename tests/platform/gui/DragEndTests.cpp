// Every drag the class library runs ends when something else takes over mid-drag: a modal form (its
// WM_CANCELMODE to the window holding the mouse), the application going to the background, Esc. Its
// frame goes, the mouse is let go, and the release that follows drops, docks and resizes nothing.
#include "platform/gui/ExtCtrls.h"
#include "tests/support/DragEndings.h"
#include "tests/support/TabTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace win;

// A drag of one kind on the form: where it is pressed and where it is held, and what must be as it
// was once the drag was ended there.
struct DragKind {
    const char* Name;
    TPoint Press, Hold;
    friend void PrintTo(const DragKind& Kind, std::ostream* Out) { *Out << Kind.Name; }
};

const DragKind kKinds[] = {
    {"SplitterBar", TPoint(102, 150), TPoint(160, 150)},
    {"ControlDrag", TPoint(250, 30), TPoint(250, 150)},
    {"DockDrag", TPoint(250, 80), TPoint(60, 40)},
};

class DragEndTest : public TabFormTest,
                    public ::testing::WithParamInterface<std::tuple<DragKind, testing_support::DragEnding>> {
protected:
    void SetUp() override {
        TabFormTest::SetUp();
        // Left: a dock site over a panel the splitter's bar resizes; right: a drag source, a dock
        // tool and a drop target that accepts everything.
        Side = Plain(Form, "Side", Bounds(0, 0, 100, 240), alLeft, clBtnFace);
        Site = Plain(Side, "Site", Bounds(10, 10, 80, 60), alNone, clBtnFace);
        Site->DockSite = true;
        Bar = Child<TSplitter>(Form, "Bar", Bounds(100, 0, 5, 240), alLeft);
        Bar->OnMoved = [this](TObject*) { Log += "moved;"; };
        Source = Plain(Form, "Source", Bounds(230, 20, 60, 20), alNone, clRed);
        Source->DragMode = dmAutomatic;
        Source->OnEndDrag = [this](TObject*, TObject* Target, int, int) {
            if (Target) Log += "dropped;";
        };
        Tool = Plain(Form, "Tool", Bounds(230, 70, 60, 20), alNone, clBlue);
        Tool->DragKind = dkDock;
        Tool->DragMode = dmAutomatic;
        Target = Plain(Form, "Target", Bounds(200, 130, 100, 60), alNone, clGreen);
        Target->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
        Target->OnDragDrop = [this](TObject*, TObject*, int, int) { Log += "drop;"; };
        Site->OnDockDrop = [this](TObject*, TDragDockObject*, int, int) { Log += "docked;"; };
        Form->SetActiveControl(Tool);
        Pump();
    }
    TPanel* Plain(TWinControl* Parent, const char* Name, TRect R, TAlign A, TColor C) {
        auto* P = Child<TPanel>(Parent, Name, R, A);
        P->SetBevelOuter(bvNone);
        P->SetCaption("");
        P->SetColor(C);
        return P;
    }

    TPanel *Side = nullptr, *Site = nullptr, *Source = nullptr, *Tool = nullptr, *Target = nullptr;
    TSplitter* Bar = nullptr;
    std::string Log;
};

TEST_P(DragEndTest, TheDragEndsWithItsFrameGoneAndNothingDropped) {
    const DragKind& Kind = std::get<0>(GetParam());
    const testing_support::DragEnding& Ending = std::get<1>(GetParam());
    const auto Before = Display().Compose();
    FSession->Clock().Advance(GetDoubleClickTime() + 1);
    Display().MouseMove(Kind.Press.X, Kind.Press.Y);
    Display().MouseDown();
    Display().MouseMove((Kind.Press.X + Kind.Hold.X) / 2, (Kind.Press.Y + Kind.Hold.Y) / 2);
    Display().MouseMove(Kind.Hold.X, Kind.Hold.Y);
    Pump();
    ASSERT_NE(GetCapture(), nullptr) << "the drag holds the mouse";
    if (std::string(Kind.Name) != "ControlDrag")
        ASSERT_GT(testing_support::PixelsChangedSince(Display(), *Before), 0) << "its frame shows";

    Ending.End(Display());
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(testing_support::PixelsChangedSince(Display(), *Before), 0)
        << "the frame is gone and nothing moved";
    Display().MouseMove(Kind.Hold.X + 3, Kind.Hold.Y + 3);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Log, "");
    EXPECT_EQ(Side->Width(), 100);
    EXPECT_EQ(Tool->Parent(), Form);
    EXPECT_FALSE(Tool->Floating());
    EXPECT_EQ(testing_support::PixelsChangedSince(Display(), *Before), 0)
        << "the release after the end changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DragEndTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::ValuesIn(testing_support::kDragEndings)),
                         [](const auto& I) {
                             return std::string(std::get<0>(I.param).Name) + "_" + std::get<1>(I.param).Name;
                         });

} // namespace
