// Docking: dkDock drags into dock sites at screen points, the rectangle shown while dragging, the
// floating host form, and the dock tree's zones, grabbers and close buttons.
#include "platform/gdi/Surface.h"
#include "platform/gui/DockForm.h"
#include "platform/gui/DockTree.h"
#include "platform/gui/ExtCtrls.h"
#include "tests/support/TabTestSupport.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

constexpr int kGrabber = TDockTree::kDefaultGrabberSize;

class DockTest : public TabFormTest {
protected:
    // A dock site with a dock manager at (10, 10, 200, 120) of the form, and a red dkDock panel
    // that starts a dock drag when pressed.
    void SetUp() override {
        TabFormTest::SetUp();
        Site = Plain(Form, "Site", Bounds(10, 10, 200, 120), clBtnFace);
        Site->DockSite = true;
        Site->UseDockManager = true;
        Tool = Plain(Form, "Tool", Bounds(230, 20, 80, 30), clRed);
        Tool->DragKind = dkDock;
        Tool->DragMode = dmAutomatic;
        Pump();
    }
    TPanel* Plain(TWinControl* Parent, const char* Name, TRect R, TColor Color) {
        auto* P = Child<TPanel>(Parent, Name, R);
        P->SetBevelOuter(bvNone);
        P->SetCaption("");
        P->SetColor(Color);
        return P;
    }
    TColor At(int X, int Y) { return static_cast<TColor>(gdi::ColorRefFromPixel(Display().PixelAt(X, Y))); }
    // A press at one screen point, moves through the others, and the release at the last.
    void Drag(std::vector<TPoint> Path) {
        FSession->Clock().Advance(GetDoubleClickTime() + 1);
        Display().MouseMove(Path.front().X, Path.front().Y);
        Display().MouseDown();
        for (const TPoint& P : Path)
            Display().MouseMove(P.X, P.Y);
        Display().MouseUp();
        Pump();
    }
    void SavePng(const std::string& Name) {
        Pump();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }
    TRect ScreenRect(TControl* C) {
        const TPoint O = C->ClientToScreen(TPoint(0, 0));
        return Bounds(O.X, O.Y, C->Width(), C->Height());
    }

    TPanel* Site = nullptr;
    TPanel* Tool = nullptr;
};

TEST_F(DockTest, DraggingIntoASiteShowsTheDockRectangleThenDocksBelowAGrabber) {
    Strings Log;
    Tool->OnStartDock = [&](TObject*, TDragDockObject*&) { Log.push_back("start"); };
    Tool->OnEndDock = [&](TObject*, TObject* Target, int, int) {
        Log.push_back(std::string("end ") + (Target ? static_cast<TControl*>(Target)->Name() : "none"));
    };
    Site->OnDockOver = [&](TObject* Sender, TDragDockObject* Source, int, int, TDragState State, bool&) {
        EXPECT_EQ(Sender, Site);
        EXPECT_EQ(Source->Control(), Tool);
        Log.push_back("over " + std::to_string(State));
    };
    Site->OnDockDrop = [&](TObject*, TDragDockObject* Source, int, int) {
        Log.push_back("drop " + std::string(Source->Floating ? "floating" : "docking"));
    };
    const TColor Face = At(100, 60);
    Display().MouseMove(240, 30);
    Display().MouseDown();
    Display().MouseMove(242, 31); // below the threshold: no drag yet
    Display().MouseMove(100, 60);
    Pump();
    SavePng("dock-drag-rectangle.png");
    // The site's whole client area framed 4 pixels thick, every other pixel of the frame inverted.
    const TColor Inverted = Face ^ 0xFFFFFF;
    for (int X = 10; X < 209; ++X)
        for (int Y : {10, 13, 126, 129}) {
            EXPECT_TRUE(At(X, Y) == Face || At(X, Y) == Inverted) << X << "," << Y;
            EXPECT_NE(At(X, Y), At(X + 1, Y)) << X << "," << Y;
        }
    EXPECT_NE(At(12, 60), At(12, 61));
    EXPECT_EQ(At(14, 60), Face) << "inside the frame nothing changes";
    EXPECT_EQ(At(100, 60), Face);
    Display().MouseMove(102, 62);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Log, (Strings{"start", "over 0", "over 2", "drop docking", "end Site"}));
    EXPECT_EQ(Tool->Parent(), Site);
    EXPECT_EQ(Tool->HostDockSite(), Site);
    EXPECT_FALSE(Tool->Floating());
    ASSERT_EQ(Site->DockClientCount(), 1);
    EXPECT_EQ(Site->DockClients(0), Tool);
    EXPECT_EQ(Tool->BoundsRect(), Rect(0, kGrabber, 200, 120));
    // The rectangle is gone: the tool shows unchanged where the frame was.
    EXPECT_EQ(At(100, 127), clRed);
    EXPECT_EQ(At(11, 10 + kGrabber + 1), clRed);
    EXPECT_EQ(GetCapture(), nullptr);
}

// Escape mid-drag, over a site and over empty screen, puts everything back as it was: no frame, the
// tool where it was, nothing docked or floated, and the site told that the drag left it.
TEST_F(DockTest, EscapeMidDragErasesTheFrameAndLeavesTheToolWhereItWas) {
    struct Case {
        TPoint Over, OnFrame; // where the pointer stops, and a pixel on the top edge of the frame
        bool OverSite;
    };
    for (const Case& C :
         {Case{TPoint(100, 60), TPoint(40, 10), true}, Case{TPoint(280, 200), TPoint(300, 190), false}}) {
        SCOPED_TRACE(C.OverSite ? "over the site" : "floating");
        const TPoint Over = C.Over;
        Strings Log;
        Site->OnDockOver = [&](TObject*, TDragDockObject*, int, int, TDragState State, bool&) {
            Log.push_back("over " + std::to_string(State));
        };
        Site->OnDockDrop = [&](TObject*, TDragDockObject*, int, int) { Log.push_back("drop"); };
        TObject* Ended = Tool;
        Tool->OnEndDock = [&](TObject*, TObject* Target, int, int) { Ended = Target; };
        auto Before = Display().Compose();
        FSession->Clock().Advance(GetDoubleClickTime() + 1);
        Display().MouseMove(240, 30);
        Display().MouseDown();
        Display().MouseMove(Over.X, Over.Y);
        Pump();
        EXPECT_NE(At(C.OnFrame.X, C.OnFrame.Y), At(C.OnFrame.X + 1, C.OnFrame.Y)) << "the frame shows";
        Display().KeyPress(VK_ESCAPE);
        Pump();
        EXPECT_EQ(Ended, nullptr);
        EXPECT_FALSE(Tool->Dragging());
        EXPECT_EQ(GetCapture(), nullptr);
        Display().MouseUp();
        Pump();
        EXPECT_EQ(Tool->Parent(), Form);
        EXPECT_EQ(Tool->BoundsRect(), Bounds(230, 20, 80, 30));
        EXPECT_FALSE(Tool->Floating());
        EXPECT_EQ(Site->DockClientCount(), 0);
        EXPECT_EQ(Log, C.OverSite ? (Strings{"over 0", "over 1"}) : Strings{});
        auto After = Display().Compose();
        int Changed = 0;
        for (int Y = 0; Y < After->Height(); ++Y)
            for (int X = 0; X < After->Width(); ++X)
                Changed += After->GetPixel(X, Y) != Before->GetPixel(X, Y);
        EXPECT_EQ(Changed, 0) << "the screen is as it was";
    }
}

// A site that refuses, or a site that keeps its client, leaves the dragged control where it ends.
struct RefusalCase {
    const char* Name;
    std::function<void(TPanel* Site, TPanel* Other, TPanel* Tool, Strings& Log)> Arrange;
    bool Floats;
    const char* Host; // where the tool ends up when it does not float
};

class DockRefusalTest : public DockTest, public ::testing::WithParamInterface<RefusalCase> {};

const RefusalCase kRefusals[] = {
    {"DockOverRefuses",
     [](TPanel* Site, TPanel*, TPanel*, Strings&) {
         Site->OnDockOver = [](TObject*, TDragDockObject*, int, int, TDragState, bool& Accept) {
             Accept = false;
         };
     },
     true, ""},
    {"SiteInfoRefuses",
     [](TPanel* Site, TPanel*, TPanel*, Strings&) {
         Site->OnGetSiteInfo = [](TObject*, TControl*, TRect&, TPoint, bool& CanDock) { CanDock = false; };
     },
     true, ""},
    {"InfluenceLeavesThePointerOut",
     [](TPanel* Site, TPanel*, TPanel*, Strings&) {
         Site->OnGetSiteInfo = [](TObject*, TControl*, TRect& R, TPoint, bool&) { R = Bounds(0, 0, 5, 5); };
     },
     true, ""},
    {"UnDockRefused",
     [](TPanel*, TPanel* Other, TPanel* Tool, Strings& Log) {
         Other->DockSite = true;
         Other->UseDockManager = true;
         ASSERT_TRUE(Tool->ManualDock(Other));
         Other->OnUnDock = [&Log](TObject*, TControl* Client, TWinControl* NewTarget, bool& Allow) {
             Log.push_back(Client->Name() + " to " + (NewTarget ? NewTarget->Name() : "none"));
             Allow = false;
         };
     },
     false, "Other"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DockRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_P(DockRefusalTest, TheControlFloatsOrStays) {
    auto* Other = Plain(Form, "Other", Bounds(10, 150, 200, 60), clBtnFace);
    Strings Log;
    GetParam().Arrange(Site, Other, Tool, Log);
    TObject* Ended = Tool;
    Tool->OnEndDock = [&](TObject*, TObject* Target, int, int) { Ended = Target; };
    Pump();
    // From the tool itself, or from its grabber while it is docked.
    const TPoint From = Tool->HostDockSite() ? TPoint(50, 155) : TPoint(240, 30);
    Drag({From, TPoint(From.X + 20, From.Y), TPoint(100, 60)});
    EXPECT_EQ(Ended, nullptr);
    EXPECT_EQ(Tool->Floating(), GetParam().Floats);
    if (!GetParam().Floats) {
        EXPECT_EQ(Tool->Parent()->Name(), GetParam().Host);
        EXPECT_EQ(Log, Strings{"Tool to Site"});
    }
    EXPECT_EQ(Site->DockClientCount(), 0);
}

TEST_F(DockTest, AGrabberDragFloatsTheControlAtItsSizeAndTheHostCaptionDocksItBack) {
    ASSERT_TRUE(Tool->ManualDock(Site));
    Pump();
    EXPECT_EQ(Tool->UndockWidth(), 80);
    EXPECT_EQ(Tool->UndockHeight(), 30);
    Strings Log;
    Site->OnUnDock = [&](TObject*, TControl* Client, TWinControl* NewTarget, bool&) {
        Log.push_back(Client->Name() + " to " + (NewTarget ? NewTarget->Name() : "none"));
    };
    // Pressed on the grabber 50 pixels in and 7 above the tool: the floating rectangle keeps the
    // pointer as far in, in proportion (80 of 200 wide, 30 of 108 high).
    Drag({TPoint(60, 15), TPoint(80, 15), TPoint(500, 400)});
    EXPECT_EQ(Log, Strings{"Tool to none"});
    ASSERT_TRUE(Tool->Floating());
    auto* Host = dynamic_cast<TCustomDockForm*>(Tool->Parent());
    ASSERT_NE(Host, nullptr);
    EXPECT_EQ(Tool->HostDockSite(), Host);
    EXPECT_EQ(Host->ClientToScreen(TPoint(0, 0)), TPoint(480, 401));
    EXPECT_EQ(Host->ClientWidth(), 80);
    EXPECT_EQ(Host->ClientHeight(), 30);
    EXPECT_EQ(GetWindow(Host->Handle(), GW_OWNER), Form->Handle()) << "the host stays with the form it left";
    EXPECT_EQ(Tool->BoundsRect(), Rect(0, 0, 80, 30));
    EXPECT_EQ(Site->DockClientCount(), 0);
    EXPECT_EQ(At(500, 410), clRed);
    SavePng("dock-floating.png");

    // Dragged by its caption the host moves (dropped on no site) ...
    RECT W;
    GetWindowRect(Host->Handle(), &W);
    const TPoint Caption((W.left + W.right) / 2, Host->ClientToScreen(TPoint(0, 0)).Y - 5);
    ASSERT_EQ(SendMessage(Host->Handle(), WM_NCHITTEST, 0, MAKELPARAM(Caption.X, Caption.Y)), HTCAPTION);
    Drag({Caption, TPoint(Caption.X + 30, Caption.Y + 30)});
    EXPECT_EQ(Host->ClientToScreen(TPoint(0, 0)), TPoint(510, 431));
    EXPECT_EQ(Tool->Parent(), Host);
    // ... and docks the control again over a site, and goes away.
    const HWND HostWindow = Host->Handle();
    Drag({TPoint(Caption.X + 30, Caption.Y + 30), TPoint(Caption.X, Caption.Y), TPoint(100, 60)});
    EXPECT_EQ(Tool->Parent(), Site);
    EXPECT_EQ(Tool->BoundsRect(), Rect(0, kGrabber, 200, 120));
    EXPECT_FALSE(IsWindow(HostWindow));
}

// The side of a docked client a second one is put on, and the zones both get in a 200 x 120 site.
struct SideCase {
    const char* Name;
    TAlign Side;
    TRect First;
    TRect Second;
};

class DockSideTest : public DockTest, public ::testing::WithParamInterface<SideCase> {};

const SideCase kSides[] = {
    {"Left", alLeft, Rect(100, 0, 200, 120), Rect(0, 0, 100, 120)},
    {"Right", alRight, Rect(0, 0, 100, 120), Rect(100, 0, 200, 120)},
    {"Top", alTop, Rect(0, 60, 200, 120), Rect(0, 0, 200, 60)},
    {"Bottom", alBottom, Rect(0, 0, 200, 60), Rect(0, 60, 200, 120)},
};

INSTANTIATE_TEST_SUITE_P(Sides, DockSideTest, ::testing::ValuesIn(kSides),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_P(DockSideTest, TheSecondClientTakesHalfOfTheFirstsZone) {
    auto* Second = Plain(Form, "Second", Bounds(230, 100, 50, 50), clLime);
    ASSERT_TRUE(Tool->ManualDock(Site));
    // Where a drop on that side would go: the same half.
    TRect Shown;
    Site->DockManager()->PositionDockRect(Second, Tool, GetParam().Side, Shown);
    ASSERT_TRUE(Second->ManualDock(Site, Tool, GetParam().Side));
    TDockTree* Tree = Site->DockManager();
    EXPECT_EQ(Tree->ZoneRect(Tool), GetParam().First);
    EXPECT_EQ(Tree->ZoneRect(Second), GetParam().Second);
    const TRect& S = GetParam().Second;
    EXPECT_EQ(Second->BoundsRect(), Rect(S.Left, S.Top + kGrabber, S.Right, S.Bottom));
    EXPECT_EQ(Shown, Rect(S.Left + 10, S.Top + 10, S.Right + 10, S.Bottom + 10));
}

TEST_F(DockTest, ClosedRemovedAndShownClientsGiveAndTakeTheirRoom) {
    auto* B = Plain(Form, "B", Bounds(230, 100, 50, 50), clLime);
    auto* C = Plain(Form, "C", Bounds(230, 160, 50, 50), clBlue);
    ASSERT_TRUE(Tool->ManualDock(Site));
    ASSERT_TRUE(B->ManualDock(Site, Tool, alRight));
    ASSERT_TRUE(C->ManualDock(Site, B, alBottom));
    TDockTree* Tree = Site->DockManager();
    EXPECT_EQ(Tree->ZoneRect(Tool), Rect(0, 0, 100, 120));
    EXPECT_EQ(Tree->ZoneRect(B), Rect(100, 0, 200, 60));
    EXPECT_EQ(Tree->ZoneRect(C), Rect(100, 60, 200, 120));
    Pump();
    SavePng("dock-tree.png");
    // The grabbers: raised lines left of a close button, over the site's face.
    EXPECT_EQ(At(10 + 100 + 2, 10 + 2), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(10 + 100 + 50, 10 + 6), ColorToRGB(clBtnFace));

    // B's close button hides it; C takes the whole right column.
    const TRect Close = Tree->CloseButtonRect(B, Tree->ZoneRect(B));
    ClickAt(Site, (Close.Left + Close.Right) / 2, (Close.Top + Close.Bottom) / 2);
    Pump();
    EXPECT_FALSE(B->Visible());
    EXPECT_EQ(Tree->ZoneRect(C), Rect(100, 0, 200, 120));
    EXPECT_EQ(C->BoundsRect(), Rect(100, kGrabber, 200, 120));
    // A freed client leaves the tree; the last shown one fills the site.
    delete C;
    EXPECT_EQ(Tree->ZoneRect(Tool), Rect(0, 0, 200, 120));
    B->Show();
    EXPECT_EQ(Tree->ZoneRect(Tool), Rect(0, 0, 100, 120));
    EXPECT_EQ(Tree->ZoneRect(B), Rect(100, 0, 200, 120));
    EXPECT_EQ(Site->DockClientCount(), 2);
}

} // namespace
