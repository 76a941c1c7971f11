// The control tree on the headless display: alignment, re-parenting, messages, windowless controls
// and their mouse input, window re-creation, painting and tab order.
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/TestNames.h"

#include "platform/gdi/Draw.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// A container with a border that its children's area leaves out, and that paints its colour.
class TBox : public TCustomControl {
public:
    explicit TBox(TComponent* AOwner) : TCustomControl(AOwner) { ControlStyle.Include(csAcceptsControls); }
    int Border = 0;
    // Children are aligned inside this reduced rectangle, while Paint still fills the whole client
    // area. With Border 4, a 400 by 300 box leaves (4,4)-(396,296).
    void AdjustClientRect(TRect& R) override {
        R = Rect(R.Left + Border, R.Top + Border, R.Right - Border, R.Bottom - Border);
    }

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// A windowless control that paints its colour and logs what reaches it.
class TSpot : public TGraphicControl {
public:
    explicit TSpot(TComponent* AOwner) : TGraphicControl(AOwner) {}
    // Not owned. Null switches the logging off, and a test that sets it must keep the strings
    // alive as long as messages can arrive.
    Strings* Log = nullptr;
    void Dispatch(TMessage& M) override {
        // An LParam of 0 means the pointer entered this control itself; a notice about a child
        // carries that child's address there and is not logged. The message goes on to the base
        // class either way.
        if (Log && M.Msg == CM_MOUSEENTER && M.LParam == 0) Log->push_back(Name() + ":enter");
        if (Log && M.Msg == CM_MOUSELEAVE && M.LParam == 0) Log->push_back(Name() + ":leave");
        TGraphicControl::Dispatch(M);
    }

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

class ControlTest : public HeadlessGuiTest {
protected:
    // A top-level container at a screen position (no frame: client = window).
    TBox* Form(int X, int Y, int W, int H) {
        // FOwner owns the container, so tests never delete it and may leave it behind at the end
        // of their body.
        auto* F = new TBox(FOwner.get());
        F->SetBounds(X, Y, W, H);
        // The window is created at once, so children and messages sent by the test find a real
        // parent window.
        F->HandleNeeded();
        return F;
    }
};

TEST_F(ControlTest, NestedAlignmentHonoursAdjustClientRectConstraintsAndOrder) {
    TBox* F = Form(0, 0, 400, 300);
    F->Border = 4;
    // Two top bars: the one placed higher goes first whatever the creation order.
    auto* Top2 = Child<TBox>(F, "Top2", Bounds(0, 50, 10, 30), alTop);
    // Created second but at y 0, above Top2 at y 50, so it must end up as the first bar.
    auto* Top1 = Child<TBox>(F, "Top1", Bounds(0, 0, 10, 20), alTop);
    auto* Bottom = Child<TBox>(F, "Bottom", Bounds(0, 0, 10, 25), alBottom);
    auto* Left = Child<TBox>(F, "Left", Bounds(0, 0, 60, 10), alLeft);
    auto* Right = Child<TBox>(F, "Right", Bounds(0, 0, 500, 10), alRight);
    // The asked width of 500 is more than the form has; the limit cuts it to 70 before the
    // alignment takes its strip from the right.
    Right->Constraints()->SetMaxWidth(70);
    auto* Client = Child<TBox>(F, "Client", Bounds(0, 0, 1, 1), alClient);
    Client->Border = 10;
    auto* Inner = Child<TBox>(Client, "Inner", Bounds(0, 0, 1, 1), alClient);

    // The border leaves (4,4)-(396,296). The top bars take 20 and 30 pixels, down to y 54, and the
    // bottom bar takes 25, up to y 271. Left and Right then share the height between them, and
    // Client gets the rest.
    EXPECT_EQ(Top1->BoundsRect(), Rect(4, 4, 396, 24));
    EXPECT_EQ(Top2->BoundsRect(), Rect(4, 24, 396, 54));
    EXPECT_EQ(Bottom->BoundsRect(), Rect(4, 271, 396, 296));
    EXPECT_EQ(Left->BoundsRect(), Rect(4, 54, 64, 271));
    EXPECT_EQ(Right->BoundsRect(), Rect(326, 54, 396, 271));
    EXPECT_EQ(Client->BoundsRect(), Rect(64, 54, 326, 271));
    // Coordinates are relative to Client, which is 262 by 217; its own border of 10 on each side
    // leaves (10,10)-(252,207).
    EXPECT_EQ(Inner->BoundsRect(), Rect(10, 10, 252, 207));

    // Resizing the outer container realigns the whole tree; hiding a bar gives its room away.
    int Resized = 0;
    // Set only after the first layout, so that the count covers the one resize of the form and not
    // the steps of building the tree.
    Inner->OnResize = [&](TObject*) { ++Resized; };
    F->SetBounds(0, 0, 500, 300);
    EXPECT_EQ(Client->BoundsRect(), Rect(64, 54, 426, 271));
    // Client is now 426 - 64 = 362 wide, less its border of 10 on both sides.
    EXPECT_EQ(Inner->Width(), 342);
    // One change of the outer size must give one event at the bottom of the tree, not one for each
    // intermediate step.
    EXPECT_EQ(Resized, 1);
    Top2->SetVisible(false);
    // Top2 gives back its 30 pixels, so the area moves up from 54 to 24, just below Top1.
    EXPECT_EQ(Client->Top(), 24);

    // Alignment waits while disabled and runs once when enabled again.
    F->DisableAlign();
    Left->SetWidth(100);
    EXPECT_EQ(Client->Left(), 64);
    F->EnableAlign();
    // The border of 4 plus the new width of 100. Until alignment was enabled again, Client stayed
    // at the 64 that belonged to the old width.
    EXPECT_EQ(Client->Left(), 104);
}

TEST_F(ControlTest, ConstraintsHandlerAndAnchorsFollowTheParent) {
    TBox* F = Form(0, 0, 300, 200);
    auto* Stretch = Child<TBox>(F, "Stretch", Bounds(10, 10, 100, 20));
    // Anchored on both sides, the control keeps its distance to each edge, so its width has to
    // follow the parent's.
    Stretch->SetAnchors({akLeft, akTop, akRight});
    auto* Corner = Child<TSpot>(F, "Corner", Bounds(250, 150, 40, 40));
    // Without akLeft and akTop the control keeps its size and moves with the lower right corner.
    // It is windowless, so this also covers anchors on a control that has no window to move.
    Corner->SetAnchors({akRight, akBottom});
    F->SetBounds(0, 0, 350, 260);
    // The form grew by 50 across and 60 down: Stretch widens from 100 to 150, and Corner moves
    // from (250,150) to (300,210).
    EXPECT_EQ(Stretch->BoundsRect(), Bounds(10, 10, 150, 20));
    EXPECT_EQ(Corner->BoundsRect(), Bounds(300, 210, 40, 40));

    // The handler may change the limits it is given.
    F->OnConstrainedResize = [](TObject*, int& MinW, int&, int& MaxW, int&) {
        MinW = 120;
        MaxW = 200;
    };
    F->SetWidth(50);
    EXPECT_EQ(F->Width(), 120);
    F->SetWidth(900);
    EXPECT_EQ(F->Width(), 200);
}

TEST_F(ControlTest, ReparentingAcrossTopLevelWindowsKeepsTheWindowAndTakesTheNewLook) {
    TBox* A = Form(0, 0, 200, 200);
    TBox* B = Form(250, 0, 200, 200);
    A->SetColor(clRed);
    B->SetColor(clBlue);
    // A height that only B has shows below that the font, and not only the colour, comes from the
    // new parent.
    B->Font()->SetHeight(-20);
    auto* Box = Child<TBox>(A, "Box", Bounds(10, 10, 50, 50));
    auto* Spot = Child<TSpot>(Box, "Spot", Bounds(5, 5, 10, 10));
    Box->SetText("kept");
    // Taken before the move, to tell a window that was given a new parent from one that was
    // destroyed and created again.
    HWND H = Box->Handle();
    EXPECT_EQ(Box->Color(), clRed);
    EXPECT_EQ(Spot->Color(), clRed);

    // Neither Box nor Spot has set a colour or font so far, so both must pick up B's, Spot by way
    // of Box.
    Box->SetParent(B);
    EXPECT_EQ(Box->Handle(), H);
    EXPECT_EQ(GetParent(H), B->Handle());
    EXPECT_EQ(A->ControlCount(), 0);
    EXPECT_EQ(Box->Color(), clBlue);
    EXPECT_EQ(Spot->Color(), clBlue); // passed down the tree
    EXPECT_EQ(Spot->Font()->Height(), -20);
    EXPECT_EQ(Box->Text(), "kept");

    // A child that chose its own colour keeps it.
    Box->SetColor(clLime);
    Box->SetParent(A);
    EXPECT_EQ(Box->Color(), clLime);
    EXPECT_EQ(Spot->Color(), clLime);
    // A control as its own parent would make the tree a loop, which walks up or down it could not
    // leave.
    EXPECT_THROW(Box->SetParent(Box), EInvalidOperation);
}

TEST_F(ControlTest, WindowProcCanBeReplacedAndPerformIsSynchronous) {
    TBox* F = Form(0, 0, 100, 100);
    auto* Spot = Child<TSpot>(F, "Spot", Bounds(0, 0, 10, 10));
    Strings Log;
    // The replacement calls this for whatever it does not handle itself; without that call the
    // control would lose its normal behaviour, such as storing text sent by WM_SETTEXT.
    auto Saved = Spot->WindowProc;
    Spot->WindowProc = [&](TMessage& M) {
        // The notice comes after the text is stored, so reading Text here gives the new value.
        if (M.Msg == CM_TEXTCHANGED) Log.push_back("text:" + Spot->Text());
        if (M.Msg == WM_USER + 1) {
            M.Result = 42;
            // Returning without calling Saved keeps the message from the control, and the 42
            // becomes the result of Perform.
            return;
        }
        Saved(M);
    };
    Spot->SetText("hello");
    EXPECT_EQ(Spot->Perform(WM_USER + 1, 0, 0), 42);
    // Text changes reach windowless controls through the same procedure.
    Spot->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("direct"));
    EXPECT_EQ(Spot->Text(), "direct");
    // WM_SETTEXT sent straight to the control changed the text without a CM_TEXTCHANGED, so only
    // the SetText call is in the log.
    EXPECT_EQ(Log, Strings{"text:hello"});
    // A windowed control's unhandled messages reach its window's default procedure.
    SendMessage(F->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("form"));
    EXPECT_EQ(F->Text(), "form");
    // The replacement captures Log, Saved and Spot by reference. The control outlives this body,
    // so the original procedure has to be back before they go out of scope.
    Spot->WindowProc = Saved;
}

// A native class that answers WM_USER + 2 with 7 and records what reaches it.
Strings GNativeLog;
LRESULT NativeProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_USER + 2) {
        GNativeLog.push_back("native:" + std::to_string(W));
        return 7;
    }
    // Everything else needs the default handling, which includes the messages sent while the
    // window is being created.
    return DefWindowProc(Wnd, Msg, W, L);
}

class TNativeWrapper : public TWinControl {
public:
    explicit TNativeWrapper(TComponent* AOwner) : TWinControl(AOwner) {}
    void CreateParams(TCreateParams& Params) override {
        // The base class fills in the parameters first; CreateSubClass then works on the filled
        // record to name the native class.
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, "TestNative");
    }
    void Dispatch(TMessage& M) override {
        // The wrapper filters one value before the native code sees it.
        if (M.Msg == WM_USER + 2 && M.WParam == 1) {
            M.Result = 1;
            // Returning here means the native procedure never sees the message. Anything passed to
            // the base class and not handled there goes on to the window procedure of the native
            // class.
            return;
        }
        TWinControl::Dispatch(M);
    }
};

TEST_F(ControlTest, SubclassedNativeWindowSeesOnlyWhatTheControlPassesOn) {
    WNDCLASS Native{};
    Native.lpfnWndProc = &NativeProc;
    Native.style = CS_DBLCLKS;
    Native.lpszClassName = "TestNative";
    // The class has to be registered before the wrapper's window is created, because CreateParams
    // refers to it by name.
    RegisterClass(&Native);
    // The log is a global, since a plain window procedure has nowhere to capture a local one, so
    // entries from an earlier run must be dropped.
    GNativeLog.clear();
    TBox* F = Form(0, 0, 100, 100);
    auto* W = Child<TNativeWrapper>(F, "Wrapper", Bounds(0, 0, 20, 20));
    // The wrapper answers the value 1 itself with 1; the value 2 passes through it and gets the
    // native 7. That is why the log holds only "native:2".
    EXPECT_EQ(SendMessage(W->Handle(), WM_USER + 2, 1, 0), 1);
    EXPECT_EQ(SendMessage(W->Handle(), WM_USER + 2, 2, 0), 7);
    EXPECT_EQ(GNativeLog, Strings{"native:2"});
    // The control's window belongs to a class of its own, which must carry over the native class's
    // double-click style.
    EXPECT_EQ(GetClassLong(W->Handle(), GCL_STYLE) & CS_DBLCLKS, static_cast<DWORD>(CS_DBLCLKS));

    struct TUnknownWrapper : TWinControl {
        using TWinControl::TWinControl;
        void CreateParams(TCreateParams& Params) override {
            TWinControl::CreateParams(Params);
            CreateSubClass(Params, "NoSuchClass");
        }
    };
    // Constructing the control succeeds; the unknown class name shows only when the window is
    // created. FOwner keeps the object, so the exception leaks nothing.
    auto* Bad = new TUnknownWrapper(FOwner.get());
    EXPECT_THROW(Bad->HandleNeeded(), EOutOfResources);
}

// One row of the table below. Name labels the generated test and its failure message, Double picks
// a double click instead of a single one, and Expected is the full log in order.
struct MouseCase {
    const char* Name;
    TControlStyle Style;
    bool Double;
    Strings Expected;
};

class MouseStyleTest : public ControlTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseStyleTest, ControlStyleDecidesClicksAndDoubleClicks) {
    const MouseCase& C = GetParam();
    TBox* F = Form(100, 100, 200, 200);
    auto* Spot = Child<TSpot>(F, "Spot", Bounds(20, 20, 50, 50));
    // This replaces the whole set, so no flag from the constructor's defaults can influence the
    // case.
    Spot->ControlStyle = C.Style;
    Strings Log;
    Spot->OnMouseDown = [&](TObject*, TMouseButton, TShiftState S, int X, int Y) {
        // Positions are relative to the control: the screen point (130,130), less the form at
        // (100,100) and the control at (20,20), gives 10,10.
        Log.push_back(std::string(S.Contains(ssDouble) ? "ddown " : "down ") + std::to_string(X) + "," +
                      std::to_string(Y));
    };
    Spot->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { Log.push_back("up"); };
    // The click comes before the release's own event.
    Spot->OnClick = [&](TObject*) { Log.push_back("click"); };
    // With csDoubleClicks the second press fires this before its own mouse-down event, and its
    // release gives "up" without another click.
    Spot->OnDblClick = [&](TObject*) { Log.push_back("dblclick"); };
    Pump();
    if (C.Double)
        Display().DoubleClick(130, 130);
    else
        Display().Click(130, 130);
    Pump();
    EXPECT_EQ(Log, C.Expected) << C.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MouseStyleTest,
    ::testing::Values(
        MouseCase{"click", {csClickEvents, csCaptureMouse}, false, {"down 10,10", "click", "up"}},
        MouseCase{"no click events", {csCaptureMouse}, false, {"down 10,10", "up"}},
        MouseCase{"double",
                  {csClickEvents, csDoubleClicks},
                  true,
                  {"down 10,10", "click", "up", "dblclick", "ddown 10,10", "up"}},
        // Without csDoubleClicks the second press is a press like the first, and clicks again.
        MouseCase{"second press",
                  {csClickEvents},
                  true,
                  {"down 10,10", "click", "up", "down 10,10", "click", "up"}}),
    testing_support::NamedBy<&MouseCase::Name>());

TEST_F(ControlTest, CapturingWindowlessControlKeepsTheMouseUntilReleaseAndClicksOnlyInside) {
    TBox* F = Form(100, 100, 200, 200);
    // On screen Spot covers x 120 to 169 and Other x 200 to 249, which decides who would get the
    // moves below without a capture.
    auto* Spot = Child<TSpot>(F, "Spot", Bounds(20, 20, 50, 50));
    auto* Other = Child<TSpot>(F, "Other", Bounds(100, 20, 50, 50));
    Strings Log;
    Spot->OnMouseMove = [&](TObject*, TShiftState, int X, int Y) {
        Log.push_back("move " + std::to_string(X) + "," + std::to_string(Y));
    };
    Spot->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int X, int) {
        Log.push_back("up " + std::to_string(X));
    };
    Spot->OnClick = [&](TObject*) { Log.push_back("click"); };
    Other->OnMouseMove = [&](TObject*, TShiftState, int, int) { Log.push_back("other move"); };
    Pump();
    Display().MouseMove(130, 130);
    Display().MouseDown();
    Display().MouseMove(210, 130); // over Other, still captured by Spot
    Display().MouseUp();
    Pump();
    // Screen x 210 is 90 in Spot's coordinates. That is beyond its width of 50, so the release is
    // reported as "up 90" but no click comes before it.
    EXPECT_EQ(Log, (Strings{"move 10,10", "move 90,10", "up 90"}));
    EXPECT_FALSE(Spot->MouseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    Log.clear();
    Display().MouseMove(215, 130);
    Pump();
    // With the capture gone, the same area belongs to Other again.
    EXPECT_EQ(Log, Strings{"other move"});

    // Another window taking the mouse ends the windowless capture.
    TBox* G = Form(400, 100, 100, 100);
    Display().MouseMove(130, 130);
    Display().MouseDown();
    Pump();
    // The press has to be dispatched before this is true, hence the pump above. The rest of the
    // test means nothing without the capture.
    ASSERT_TRUE(Spot->MouseCapture());
    SetCapture(G->Handle());
    EXPECT_FALSE(Spot->MouseCapture());
    // Otherwise G would go on receiving the mouse, and the next move could not reach Other.
    ReleaseCapture();
    Log.clear();
    Display().MouseMove(215, 130);
    Display().MouseUp();
    Pump();
    // Spot no longer gets the release either; its handlers are still set and would have logged an
    // "up" or a "click".
    EXPECT_EQ(Log, Strings{"other move"});
}

TEST_F(ControlTest, MouseEnterAndLeaveFollowThePointerAcrossWindowlessAndWindowedControls) {
    TBox* F = Form(100, 100, 200, 200);
    F->SetName("F");
    auto* A = Child<TSpot>(F, "A", Bounds(0, 0, 50, 50));
    auto* B = Child<TSpot>(F, "B", Bounds(60, 0, 50, 50));
    Strings Log;
    A->Log = &Log;
    B->Log = &Log;
    F->OnMouseEnter = [&](TObject*) { Log.push_back("F:enter"); };
    F->OnMouseLeave = [&](TObject*) { Log.push_back("F:leave"); };
    // The parent hears about its child's enter with the child as parameter.
    std::vector<LPARAM> ParentHeard;
    auto Saved = F->WindowProc;
    F->WindowProc = [&](TMessage& M) {
        // A nonzero LParam is the address of the child being entered. The form's own enter carries
        // 0 and is left to its OnMouseEnter handler.
        if (M.Msg == CM_MOUSEENTER && M.LParam) ParentHeard.push_back(M.LParam);
        Saved(M);
    };
    Pump();
    // Two points inside A, one inside B, and one on the form below both. The second point adds
    // nothing to the log, because an enter is sent only when the control under the pointer
    // changes.
    for (POINT P : {POINT{110, 110}, POINT{120, 110}, POINT{170, 110}, POINT{140, 180}}) {
        Display().MouseMove(P.x, P.y);
        // Each move is dispatched before the next, so every position is seen on its own.
        Pump();
    }
    // Off every window: only idle-time tracking can see it.
    Display().MouseMove(600, 500);
    Pump();
    // No window gets a move message at that position, so the form's leave comes from this direct
    // call to the check.
    CheckMouseControl();
    EXPECT_EQ(Log, (Strings{"A:enter", "A:leave", "B:enter", "B:leave", "F:enter", "F:leave"}));
    EXPECT_EQ(ParentHeard, (std::vector<LPARAM>{reinterpret_cast<LPARAM>(A), reinterpret_cast<LPARAM>(B)}));
    // A control freed while under the pointer is not told anything afterwards.
    Display().MouseMove(110, 110);
    Pump();
    // The tracking still has A as the control under the pointer and must forget it here. If it did
    // not, the next move would send a leave message to a destroyed object.
    A->Free();
    Display().MouseMove(170, 110);
    Pump();
    EXPECT_EQ(Log.back(), "B:enter");
    F->WindowProc = Saved; // the replacement refers to this body's locals
}

TEST_F(ControlTest, RecreateWndKeepsBoundsTextChildrenAndFocus) {
    TBox* F = Form(0, 0, 300, 200);
    auto* Box = Child<TBox>(F, "Box", Bounds(10, 10, 200, 150));
    auto* Inner = Child<TBox>(Box, "Inner", Bounds(5, 5, 50, 30));
    auto* Spot = Child<TSpot>(Box, "Spot", Bounds(60, 5, 20, 20));
    Box->SetText("caption");
    Inner->SetTabStop(true);
    // The focus needs a visible, active window, so the form is shown and activated before
    // SetFocus.
    ShowWindow(F->Handle(), SW_SHOW);
    SetActiveWindow(F->Handle());
    Inner->SetFocus();
    ASSERT_TRUE(Inner->Focused());
    // Both handles are kept because destroying Box's window also destroys the child window inside
    // it. Inner therefore has to get a new window as well, without being asked.
    HWND OldBox = Box->Handle();
    HWND OldInner = Inner->Handle();
    Box->RecreateWnd();
    EXPECT_FALSE(IsWindow(OldBox));
    EXPECT_FALSE(IsWindow(OldInner));
    ASSERT_TRUE(Inner->HandleAllocated());
    EXPECT_EQ(GetParent(Inner->Handle()), Box->Handle());
    // Read from the new window itself, not from the control, to show that the text was handed over
    // on creation.
    EXPECT_EQ(GetWindowTextString(Box->Handle()), "caption");
    EXPECT_TRUE(Inner->Focused());
    EXPECT_TRUE(IsWindowVisible(Inner->Handle()));
    RECT R;
    GetWindowRect(Inner->Handle(), &R);
    // Screen coordinates: the form is at 0, Box at 10 and Inner at 5 within it.
    EXPECT_EQ(TRect(R), Bounds(15, 15, 50, 30));
    EXPECT_EQ(Spot->Parent(), Box);
}

TEST_F(ControlTest, ParentPaintsWindowlessChildrenInZOrder) {
    TBox* F = Form(0, 0, 100, 100);
    F->SetColor(clWhite);
    // Under covers 10 to 49 and Over 30 to 69 in both directions, so (40,40) lies in both, (15,15)
    // only in Under and (80,80) in neither. The one created later is on top at first.
    auto* Under = Child<TSpot>(F, "Under", Bounds(10, 10, 40, 40));
    auto* Over = Child<TSpot>(F, "Over", Bounds(30, 30, 40, 40));
    Under->SetColor(clRed);
    Over->SetColor(clBlue);
    Pump();
    // PixelRGB puts red in the high byte, the reverse of the byte order in a COLORREF.
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(15, 15)), 0xFF0000u);
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(40, 40)), 0x0000FFu);
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(80, 80)), 0xFFFFFFu);
    // Only the order changes, not the bounds, and that alone has to cause a repaint of the parent.
    Under->BringToFront();
    Pump();
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(40, 40)), 0xFF0000u);
    // The topmost windowless control there gets the mouse.
    EXPECT_EQ(F->ControlAtPos(Point(40, 40), false), Under);
    Under->SetVisible(false);
    Pump();
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(15, 15)), 0xFFFFFFu);
    // A hidden control is passed over in the hit test as in painting, so the one below it is
    // found.
    EXPECT_EQ(F->ControlAtPos(Point(40, 40), false), Over);
}

TEST_F(ControlTest, TabOrderSkipsControlsThatCannotTakeTheFocusAndWraps) {
    TBox* F = Form(0, 0, 300, 200);
    auto* A = Child<TBox>(F, "A", Bounds(0, 0, 10, 10));
    auto* Group = Child<TBox>(F, "Group", Bounds(20, 0, 100, 100));
    auto* G1 = Child<TBox>(Group, "G1", Bounds(0, 0, 10, 10));
    auto* B = Child<TBox>(F, "B", Bounds(150, 0, 10, 10));
    // Group is left out on purpose: it is no stop itself, but the walk must still go through it to
    // reach G1.
    for (TWinControl* C : std::vector<TWinControl*>{A, G1, B})
        C->SetTabStop(true);
    // Moving B to the front shifts the others back by one instead of sharing the number 0.
    B->SetTabOrder(0);
    EXPECT_EQ(B->TabOrder(), 0);
    EXPECT_EQ(A->TabOrder(), 1);
    // Order: B, A, Group(G1).
    EXPECT_EQ(F->FindNextControl(B, true, true, false), A);
    EXPECT_EQ(F->FindNextControl(A, true, true, false), G1);
    // G1 is the last stop, so going forward wraps to B; the next line wraps the other way, from B
    // back to G1.
    EXPECT_EQ(F->FindNextControl(G1, true, true, false), B);
    EXPECT_EQ(F->FindNextControl(B, false, true, false), G1);
    // Disabling the container is enough: G1 is still enabled itself but cannot take the focus
    // inside a disabled parent.
    Group->SetEnabled(false);
    EXPECT_FALSE(G1->CanFocus());
    EXPECT_EQ(F->FindNextControl(A, true, true, false), B);
    A->SetVisible(false);
    // With Group disabled and A hidden, B is the only stop left. The search then gives null rather
    // than the control it started from.
    EXPECT_EQ(F->FindNextControl(B, true, true, false), nullptr);
}

TEST_F(ControlTest, KeysReachTheFocusedControlAndHandlersMaySwallowThem) {
    TBox* F = Form(0, 0, 300, 200);
    auto* Box = Child<TBox>(F, "Box", Bounds(10, 10, 50, 50));
    ShowWindow(F->Handle(), SW_SHOW);
    SetActiveWindow(F->Handle());
    Box->SetFocus();
    Strings Log;
    // Set after the focus was taken, so no "enter" is expected in the log.
    Box->OnEnter = [&](TObject*) { Log.push_back("enter"); };
    Box->OnKeyDown = [&](TObject*, WORD& Key, TShiftState S) {
        Log.push_back("down " + std::to_string(Key) + (S.Contains(ssShift) ? " shift" : ""));
    };
    Box->OnKeyPress = [&](TObject*, char& Key) {
        Log.push_back(std::string("press ") + Key);
        // Key is a reference, and 0 stops the character from going further. The handler has logged
        // it by then, so "press x" is still expected.
        if (Key == 'x') Key = 0;
    };
    Display().KeyDown(VK_SHIFT);
    Display().KeyPress('A', "A");
    Display().KeyUp(VK_SHIFT);
    Pump();
    Display().KeyPress('X', "x");
    Pump();
    // Shift counts as held in its own key-down. It is released before the second key, so 88 is
    // logged without it.
    EXPECT_EQ(Log, (Strings{"down 16 shift", "down 65 shift", "press A", "down 88", "press x"}));
}

TEST_F(ControlTest, FreeingAParentFreesItsChildrenAndOwnersFreeTheRest) {
    TBox* F = Form(0, 0, 300, 200);
    auto* Box = Child<TBox>(F, "Box", Bounds(10, 10, 50, 50));
    auto* Spot = Child<TSpot>(Box, "Spot", Bounds(5, 5, 10, 10));
    HWND H = Box->Handle();
    Spot->Free();
    // A freed child must take itself out of its parent's list, or freeing the parent would reach
    // it a second time.
    EXPECT_EQ(Box->ControlCount(), 0);
    Child<TSpot>(Box, "Spot2", Bounds(5, 5, 10, 10));
    // Counted after Spot is gone, so that only the form, Box and Spot2 can account for the
    // difference of 3 below.
    int Before = FOwner->ComponentCount();
    F->Free();
    EXPECT_FALSE(IsWindow(H));
    EXPECT_EQ(FOwner->ComponentCount(), Before - 3);
}

} // namespace

// A focusable box that names its focus messages and may ask for the arrow keys.
class TFocusBox : public TBox {
public:
    explicit TFocusBox(TComponent* AOwner) : TBox(AOwner) { SetTabStop(true); }
    Strings* Log = nullptr;
    bool WantArrows = false;
    void Dispatch(TMessage& M) override {
        if (Log && M.Msg == CM_ENTER) Log->push_back("enter " + Name());
        if (Log && M.Msg == CM_EXIT) Log->push_back("exit " + Name());
        // The notice about a focus change goes to every control in the tree. Letting only the
        // innermost box log it gives one entry for each change and shows that it reaches the
        // deepest level. LParam is the control that now has the focus.
        if (Log && M.Msg == CM_FOCUSCHANGED && Name() == "Deep")
            Log->push_back("changed " + reinterpret_cast<TControl*>(M.LParam)->Name());
        // The answer to this query decides whether an arrow key is left to the control or moves
        // the focus. Returning early keeps the base class from overwriting it.
        if (M.Msg == WM_GETDLGCODE && WantArrows) {
            M.Result = DLGC_WANTARROWS;
            return;
        }
        TBox::Dispatch(M);
    }
};

TEST_F(ControlTest, FocusMovesByTabAndArrowsWithEnterAndExitAlongTheTree) {
    TBox* F = Form(0, 0, 300, 200);
    Strings Log;
    auto Make = [&](TWinControl* P, const char* N, int X) {
        auto* C = Child<TFocusBox>(P, N, Bounds(X, 0, 20, 20));
        C->Log = &Log;
        return C;
    };
    auto* A = Make(F, "A", 0);
    auto* Group = Make(F, "Group", 30);
    // The constructor made it a tab stop; turning that off leaves A, G1, G2 and B as the order.
    Group->SetTabStop(false);
    auto* G1 = Make(Group, "G1", 0);
    auto* G2 = Make(Group, "G2", 30);
    auto* B = Make(F, "B", 200);
    auto* Deep = Make(G2, "Deep", 0);
    Deep->SetTabStop(false);
    ShowWindow(F->Handle(), SW_SHOW);
    SetActiveWindow(F->Handle());
    A->SetFocus();
    Pump();
    // Drops what the first SetFocus logged, so each check below sees a single move.
    Log.clear();

    Display().KeyPress(VK_TAB);
    Pump();
    EXPECT_TRUE(G1->Focused());
    // The old control leaves first, then the new branch is entered from the outside in. Leaving a
    // branch runs from the inside out, as the check after the posted Tab shows.
    EXPECT_EQ(Log, (Strings{"exit A", "enter Group", "enter G1", "changed G1"}));
    Log.clear();
    // An arrow moves to the next sibling; a control that wants arrows keeps them.
    Display().KeyPress(VK_RIGHT);
    Pump();
    EXPECT_TRUE(G2->Focused());
    G2->WantArrows = true;
    Display().KeyPress(VK_RIGHT);
    Pump();
    EXPECT_TRUE(G2->Focused());
    Log.clear();
    // A tab key-down posted by code moves the focus like a typed one.
    PostMessage(G2->Handle(), WM_KEYDOWN, VK_TAB, 0);
    Pump();
    EXPECT_TRUE(B->Focused());
    EXPECT_EQ(Log, (Strings{"exit G2", "exit Group", "enter B", "changed B"}));
    // Shift+Tab goes back, and the order wraps.
    Display().KeyDown(VK_SHIFT);
    Display().KeyPress(VK_TAB);
    // Released before the next two Tabs, which must go forward: from G2 to B and then around to A.
    Display().KeyUp(VK_SHIFT);
    Pump();
    EXPECT_TRUE(G2->Focused());
    Display().KeyPress(VK_TAB);
    Display().KeyPress(VK_TAB);
    Pump();
    EXPECT_TRUE(A->Focused());
    EXPECT_EQ(F->FocusedChild(), A);
}

TEST_F(ControlTest, DialogKeysAndCharactersReachEveryControlOfTheTopLevelControl) {
    TBox* F = Form(0, 0, 300, 200);
    auto* Edit = Child<TFocusBox>(F, "Edit", Bounds(0, 0, 20, 20));
    auto* Group = Child<TBox>(F, "Group", Bounds(30, 0, 100, 100));
    auto* Default = Child<TSpot>(Group, "Default", Bounds(0, 0, 20, 20));
    Strings Log;
    auto Saved = Default->WindowProc;
    Default->WindowProc = [&](TMessage& M) {
        // Default never has the focus, and it is windowless, yet the key arrives here because it
        // is offered to the whole tree. A nonzero result marks it as taken.
        if (M.Msg == CM_DIALOGKEY && M.WParam == VK_RETURN) {
            Log.push_back("enter key");
            M.Result = 1;
            return;
        }
        // Only logged and then passed on, so the character stays unhandled as far as this control
        // is concerned.
        if (M.Msg == CM_DIALOGCHAR) Log.push_back(std::string("char ") + static_cast<char>(M.WParam));
        Saved(M);
    };
    Edit->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_ESCAPE) Key = 0; // swallowed: no dialog key
    };
    ShowWindow(F->Handle(), SW_SHOW);
    SetActiveWindow(F->Handle());
    Edit->SetFocus();
    Display().KeyPress(VK_RETURN);
    Display().KeyPress(VK_ESCAPE);
    // With Alt held the key comes in as a system character, which is what gets offered to the
    // controls as a dialog character.
    Display().KeyDown(VK_MENU);
    Display().KeyPress('O', "o");
    Display().KeyUp(VK_MENU);
    Pump();
    EXPECT_EQ(Log, (Strings{"enter key", "char o"}));
    Default->WindowProc = Saved;
}

TEST_F(ControlTest, AutomaticDragStartsPastTheThresholdAndDropsOnAnAcceptingControl) {
    TBox* F = Form(100, 100, 300, 200);
    auto* Src = Child<TSpot>(F, "Src", Bounds(0, 0, 50, 50));
    auto* Target = Child<TBox>(F, "Target", Bounds(100, 0, 100, 100));
    // It has no OnDragOver handler and covers the screen from (100,220) to (150,270), so the
    // second drag is dropped on it at (110,240).
    auto* Refuser = Child<TSpot>(F, "Refuser", Bounds(0, 120, 50, 50));
    Src->DragMode = dmAutomatic;
    Strings Log;
    auto Num = [](int V) { return std::to_string(V); };
    Src->OnClick = [&](TObject*) { Log.push_back("click"); };
    Src->OnStartDrag = [&](TObject*, TObject*&) { Log.push_back("start"); };
    Src->OnEndDrag = [&](TObject*, TObject* T, int X, int Y) {
        // T is null when nothing took the drop. The position is then in screen coordinates;
        // otherwise it is relative to the control that took it.
        Log.push_back(std::string("end ") + (T ? static_cast<TControl*>(T)->Name() : "none") + " " + Num(X) +
                      "," + Num(Y));
    };
    Target->OnDragOver = [&](TObject*, TObject* S, int X, int, TDragState State, bool& Accept) {
        // The state is logged as its number: 0 on entering, 1 on leaving and 2 for a move inside.
        Log.push_back("over " + Num(State) + " " + Num(X));
        // Asked again at every move, so one control can refuse at x 10 and accept at x 40.
        Accept = S == Src && X >= 20;
    };
    Target->OnDragDrop = [&](TObject*, TObject*, int X, int Y) {
        Log.push_back("drop " + Num(X) + "," + Num(Y));
    };
    Pump();
    // A press and release without moving is still a click.
    Display().Click(110, 110);
    Pump();
    EXPECT_EQ(Log, Strings{"click"});
    Log.clear();
    FSession->Clock().Advance(GetDoubleClickTime() + 1); // the next press is not a double click

    Display().MouseMove(110, 110);
    Display().MouseDown();
    Display().MouseMove(112, 111); // below the threshold
    Display().MouseMove(210, 110); // into Target at x 10: refused
    Display().MouseMove(240, 120); // accepted
    Display().MouseUp();
    Pump();
    // The short move to (112,111) logs nothing. Target starts at screen (200,100), so (240,120) is
    // 40,20 there. No "click" appears, because the press turned into a drag.
    EXPECT_EQ(Log, (Strings{"start", "over 0 10", "over 2 40", "drop 40,20", "end Target 40,20"}));
    EXPECT_FALSE(Src->Dragging());
    Log.clear();

    // A control without OnDragOver refuses: the drag ends on nothing.
    FSession->Clock().Advance(GetDoubleClickTime() + 1);
    Display().MouseMove(110, 110);
    Display().MouseDown();
    Display().MouseMove(110, 240);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Log, (Strings{"start", "end none 110,240"}));
    EXPECT_EQ(GetCapture(), nullptr);
    (void)Refuser;
}

TEST_F(ControlTest, ADragShowsItsDragCursorWhereTheDropWouldBeTakenAndNoDropElsewhere) {
    TBox* F = Form(100, 100, 300, 200);
    auto* Src = Child<TSpot>(F, "Src", Bounds(0, 0, 50, 50));
    auto* Target = Child<TBox>(F, "Target", Bounds(100, 0, 100, 100));
    Src->DragMode = dmAutomatic;
    Src->DragCursor = crHandPoint;
    Target->OnDragOver = [&](TObject*, TObject*, int X, int, TDragState, bool& Accept) { Accept = X >= 20; };
    Pump();
    auto Move = [&](int X, int Y) {
        Display().MouseMove(X, Y);
        // The cursor is chosen while the move is handled, so it can be read only after the
        // messages have run.
        Pump();
    };
    Move(110, 110);
    Display().MouseDown();
    // Src ends just before x 150, so this point is on the bare form. The 40 pixels also take the
    // press past the threshold and start the drag.
    Move(150, 110); // over the form itself, which takes no drops
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop));
    Move(210, 110); // Target refuses at x 10
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop));
    Move(240, 110);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crHandPoint));
    // Ends the drag, so that it does not hold the mouse when the test is over.
    Display().MouseUp();
    Pump();
}

TEST_F(ControlTest, EscapeCancelsADragAndTheControlUnderItHearsItLeave) {
    TBox* F = Form(100, 100, 300, 200);
    auto* Src = Child<TSpot>(F, "Src", Bounds(0, 0, 50, 50));
    auto* Target = Child<TBox>(F, "Target", Bounds(100, 0, 100, 100));
    Src->DragMode = dmAutomatic;
    Src->DragCursor = crHandPoint;
    Strings Log;
    Src->OnClick = [&](TObject*) { Log.push_back("click"); };
    Src->OnEndDrag = [&](TObject*, TObject* T, int, int) {
        Log.push_back(std::string("end ") + (T ? static_cast<TControl*>(T)->Name() : "none"));
    };
    Target->OnDragOver = [&](TObject*, TObject*, int, int, TDragState State, bool& Accept) {
        Log.push_back("over " + std::to_string(State));
        Accept = true;
    };
    Target->OnDragDrop = [&](TObject*, TObject*, int, int) { Log.push_back("drop"); };
    // Key presses go to the focused window, so one is needed for Escape to arrive while Src, which
    // has no window, is dragged.
    win::SetFocus(F->Handle());
    Pump();
    Display().MouseMove(110, 110);
    Display().MouseDown();
    // A single move starts the drag and enters Target, which is why "over 0" is logged with no
    // "over 2" after it.
    Display().MouseMove(240, 120);
    Pump();
    EXPECT_EQ(GetCursor(), Screen->Cursors(crHandPoint));
    Display().KeyPress(VK_ESCAPE);
    Pump();
    // Target had accepted, but a cancelled drag sends it a leave and no drop, and the source then
    // hears of an end without a target.
    EXPECT_EQ(Log, (Strings{"over 0", "over 1", "end none"}));
    EXPECT_FALSE(Src->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NE(GetCursor(), Screen->Cursors(crHandPoint));
    // The release that follows drops nothing and clicks nothing.
    Display().MouseMove(245, 120);
    Display().MouseUp();
    Pump();
    // The log was not cleared, so equality with the earlier list shows that the late move and
    // release added nothing.
    EXPECT_EQ(Log, (Strings{"over 0", "over 1", "end none"}));
}

// The input method settings have no effect here; the controls keep them and store them with their
// other properties, writing only what differs from the defaults.
TEST_F(ControlTest, InputMethodSettingsAreKeptAndStored) {
    TBox* F = Form(0, 0, 100, 100);
    auto Write = [](TWinControl* C) {
        TStringStream S;
        TWriter W(&S);
        W.WriteProperties(C);
        return S.DataString();
    };
    auto* Source = Child<TBox>(F, "Source", Bounds(0, 0, 10, 10));
    EXPECT_EQ(Write(Source), "");
    Source->ImeMode = imHira;
    // The blank and the quotes inside the name make the writer escape it and the reader undo that,
    // or the copy would differ.
    Source->ImeName = "Kana 'input'";
    const std::string Text = Write(Source);
    auto* Copy = Child<TBox>(F, "Copy", Bounds(0, 20, 10, 10));
    TReader(Text).ReadProperties(Copy);
    EXPECT_EQ(Copy->ImeMode, imHira);
    EXPECT_EQ(Copy->ImeName, "Kana 'input'");
    auto* Bad = Child<TBox>(F, "Bad", Bounds(0, 40, 10, 10));
    // The property exists but the value is no member of its enumeration; reading must fail instead
    // of leaving the default in place unnoticed.
    EXPECT_THROW(TReader("ImeMode = imTelepathy").ReadProperties(Bad), EReadError);
}
