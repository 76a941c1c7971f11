// Panels and labels on the headless display.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"

#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace win;

// The fixture runs panels and labels on a headless session of its own. FForm is a bare panel of
// 300 by 200 at the display's origin, so positions inside it are also display positions and At can
// read them directly. Controls are created through Make and owned by FOwner; painting is done by
// pending messages, so a test processes them before it reads pixels.
class PanelLabelTest : public ::testing::Test {
protected:
    // The session comes first because the windows are created on its display. Without a bevel,
    // children aligned in FForm start right at its edges.
    void SetUp() override {
        FSession = std::make_unique<backend::HeadlessSession>();
        FOwner = std::make_unique<TComponent>(nullptr);
        FForm = new TPanel(FOwner.get());
        FForm->SetBevelOuter(bvNone);
        FForm->SetBounds(0, 0, 300, 200);
        FForm->HandleNeeded();
    }
    // The components go before the session, so their windows are destroyed while the display still
    // exists.
    void TearDown() override {
        FOwner.reset();
        FSession.reset();
    }
    // The parent is set last, so the control joins it with bounds and alignment already in place.
    // FOwner owns the result, whatever the parent is.
    template <class T> T* Make(TWinControl* Parent, TRect R, TAlign A = alNone) {
        auto* C = new T(FOwner.get());
        C->SetBoundsRect(R);
        C->SetAlign(A);
        C->SetParent(Parent);
        return C;
    }
    gdi::Pixel At(int X, int Y) { return gdi::PixelRGB(FSession->Display().PixelAt(X, Y)); }
    // System colours such as clBtnFace are resolved first, then brought into pixel order. The mask
    // leaves 24 bits of colour.
    static gdi::Pixel Rgb(TColor C) {
        return gdi::PixelFromColorRef(static_cast<COLORREF>(ColorToRGB(C))) & 0xFFFFFF;
    }

    std::unique_ptr<backend::HeadlessSession> FSession;
    std::unique_ptr<TComponent> FOwner;
    TPanel* FForm = nullptr;
};

TEST_F(PanelLabelTest, PanelChildrenSitInsideBorderAndBevels) {
    auto* Outer = Make<TPanel>(FForm, Bounds(0, 0, 10, 10), alClient);
    Outer->SetBorderWidth(3);
    Outer->SetBevelInner(bvLowered);
    Outer->SetBevelWidth(2); // outer raised + inner lowered: 4, plus the border: 7
    auto* Top = Make<TPanel>(Outer, Bounds(0, 0, 10, 30), alTop);
    auto* Rest = Make<TPanel>(Outer, Bounds(0, 0, 10, 10), alClient);
    // Top keeps its height of 30: 7 + 30 = 37. The right edge is 300 - 7 = 293, and Rest takes
    // what is left down to 200 - 7 = 193.
    EXPECT_EQ(Top->BoundsRect(), Rect(7, 7, 293, 37));
    EXPECT_EQ(Rest->BoundsRect(), Rect(7, 37, 293, 193));
    Outer->SetBorderWidth(0);
    // With the border gone the bevels' 4 remain, so Top ends at 34. The setter lays the children
    // out again by itself.
    EXPECT_EQ(Rest->BoundsRect(), Rect(4, 34, 296, 196));
    Outer->SetBevelOuter(bvNone);
    Outer->SetBevelInner(bvNone);
    EXPECT_EQ(Rest->BoundsRect(), Rect(0, 30, 300, 200));
}

TEST_F(PanelLabelTest, PanelPaintsRaisedBevelFaceAndCaption) {
    auto* P = Make<TPanel>(FForm, Bounds(10, 10, 120, 40));
    P->SetCaption("WWWW");
    ProcessPendingMessages();
    EXPECT_EQ(At(10, 10), Rgb(clBtnHighlight));
    // The panel covers 10 to 130 by 10 to 50, so (129, 49) is its last pixel, on the shadowed side
    // of the raised bevel.
    EXPECT_EQ(At(129, 49), Rgb(clBtnShadow));
    EXPECT_EQ(At(15, 30), Rgb(clBtnFace));
    // The caption is drawn centred: some pixel in the middle row is not the face colour.
    bool Ink = false;
    for (int X = 40; X < 100 && !Ink; ++X)
        for (int Y = 24; Y < 36 && !Ink; ++Y)
            Ink = At(X, Y) != Rgb(clBtnFace);
    EXPECT_TRUE(Ink);
}

TEST_F(PanelLabelTest, AutoSizedLabelFollowsItsTextAndKeepsTheRightEdgeWhenRightAligned) {
    auto* L = Make<TLabel>(FForm, Bounds(10, 10, 65, 17));
    L->SetCaption("Hello");
    int W5 = L->Width();
    EXPECT_GT(W5, 0);
    EXPECT_GT(L->Height(), 0);
    L->SetCaption("Hello, world");
    EXPECT_GT(L->Width(), W5);
    // An empty caption still keeps a line's height.
    int LineHeight = L->Height();
    L->SetCaption("");
    EXPECT_EQ(L->Height(), LineHeight);

    auto* R = Make<TLabel>(FForm, Bounds(100, 50, 100, 17));
    R->SetAlignment(taRightJustify);
    R->SetCaption("abc");
    // The right edge is noted after the first caption; the longer one must grow to the left.
    int Right = R->Left() + R->Width();
    R->SetCaption("abcdefgh");
    EXPECT_EQ(R->Left() + R->Width(), Right);
    // "&" marks the accelerator and takes no room; without ShowAccelChar it is text.
    auto* A = Make<TLabel>(FForm, Bounds(10, 100, 10, 10));
    A->SetCaption("&File");
    int WithAccel = A->Width();
    A->SetShowAccelChar(false);
    EXPECT_GT(A->Width(), WithAccel);
}

TEST_F(PanelLabelTest, LabelAcceleratorFocusesItsControlUntilThatControlGoes) {
    auto* Edit = Make<TPanel>(FForm, Bounds(100, 10, 50, 20));
    Edit->SetTabStop(true);
    auto* L = Make<TLabel>(FForm, Bounds(10, 10, 65, 17));
    L->SetCaption("&Name");
    L->SetFocusControl(Edit);
    ShowWindow(FForm->Handle(), SW_SHOW);
    SetActiveWindow(FForm->Handle());
    // Focus starts on the form, so Edit can only have it afterwards through the accelerator.
    FForm->SetFocus();
    FSession->Display().KeyDown(VK_MENU);
    FSession->Display().KeyPress('N', "n");
    FSession->Display().KeyUp(VK_MENU);
    ProcessPendingMessages();
    EXPECT_TRUE(Edit->Focused());
    // The label must drop its reference when the control is freed; the accelerator then finds
    // nothing to focus and answers 0.
    Edit->Free();
    EXPECT_EQ(L->FocusControl(), nullptr);
    EXPECT_EQ(L->Perform(CM_DIALOGCHAR, 'N', 0), 0);
}

TEST_F(PanelLabelTest, OpaqueLabelPaintsItsColourTransparentOneShowsTheParent) {
    FForm->SetColor(clWhite);
    auto* L = Make<TLabel>(FForm, Bounds(10, 10, 65, 17));
    // With automatic sizing on, the caption of one space would shrink the label and leave the
    // pixel at (80, 35) outside it.
    L->SetAutoSize(false);
    L->SetBounds(10, 10, 80, 30);
    L->SetColor(clRed);
    L->SetCaption(" ");
    ProcessPendingMessages();
    // Pixels are written with red in the high byte, so clRed reads as 0xFF0000. The blank caption
    // leaves no ink to hit.
    EXPECT_EQ(At(80, 35), 0xFF0000u);
    L->SetTransparent(true);
    ProcessPendingMessages();
    EXPECT_EQ(At(80, 35), 0xFFFFFFu);
}

} // namespace
