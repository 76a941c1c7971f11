// The group box: where its children start per style and band, the cut-corner frame with the caption's
// gap, the styles that give up the themed look, and the caption's accelerator.
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzGroupBox.h"
#include "rz/controls/RzLstBox.h"
#include "rz/controls/RzPanel.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include "platform/gui/Edits.h"
#include "platform/gui/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class RzGroupBoxTest : public RzControlsTest {
protected:
    // The height of the box's text, as the box measures it.
    static int TextHeight(TRzGroupBox* G, const char* Sample) {
        TBitmap B;
        B.SetSize(1, 1);
        B.Canvas()->Font()->Assign(G->Font());
        return B.Canvas()->TextHeight(Sample);
    }
};

TEST_F(RzGroupBoxTest, ChildrenStartBelowTheCaptionHeight) {
    const struct {
        TRzGroupBoxStyle Style;
        int BorderWidth;
        const char* Caption;
        TRect Expected; // with text 13 pixels high
    } Cases[] = {
        // The band of 10 and half the text less one (5), then the style's inset.
        {gsFlat, 10, "Options", {11, 16, 89, 89}},
        {gsTopLine, 10, "Options", {11, 16, 89, 89}},
        {gsStandard, 10, "Options", {12, 17, 88, 88}},
        {gsFlat, 10, "", {11, 16, 89, 89}},
        // Without a band the whole text height lies above the children, caption or not.
        {gsFlat, 0, "", {1, 14, 99, 99}},
        {gsStandard, 0, "Options", {2, 15, 98, 98}},
        // A custom box places them like a panel's caption row: the text height, then 2 all round.
        {gsCustom, 10, "Options", {12, 25, 88, 88}},
    };
    for (const auto& C : Cases) {
        auto* G = Make<TRzGroupBox>(FHost, Rect(0, 0, 100, 100));
        G->Font()->SetHeight(13); // a cell of 13 pixels
        ASSERT_EQ(TextHeight(G, "Yy"), 13);
        G->SetGroupBoxStyle(C.Style);
        G->SetBorderWidth(C.BorderWidth);
        G->SetCaption(C.Caption);
        auto* Child = Make<TPanel>(G, Rect(0, 0, 5, 5), alClient);
        G->Realign();
        EXPECT_EQ(Child->BoundsRect(), C.Expected) << C.Style << " " << C.BorderWidth << " " << C.Caption;
        delete G;
    }
}

TEST_F(RzGroupBoxTest, FlatFrameHasCutCornersAndAGapForTheCaption) {
    const auto TopRow = [this](const char* Caption) {
        auto* G = Make<TRzGroupBox>(FHost, Rect(0, 0, 60, 40));
        G->SetFlatColor(clRed);
        G->SetFlatColorAdjustment(0);
        G->SetCaption(Caption);
        Pump();
        const int T = TextHeight(G, "Pp") / 2 - 1;
        const std::map<TColor, char> L = {{clRed, 'r'}, {ColorToRGB(clBtnFace), '.'}};
        auto Frame = Rows(Rect(0, T, 60, T + 3), L);
        auto Bottom = Rows(Rect(0, 37, 60, 40), L);
        Frame.insert(Frame.end(), Bottom.begin(), Bottom.end());
        delete G;
        return Frame;
    };
    const std::string Inside = "r" + std::string(58, '.') + "r";
    const std::string Cut = ".r" + std::string(56, '.') + "r.";
    const std::string Line = ".." + std::string(56, 'r') + "..";
    EXPECT_EQ(TopRow(""), (std::vector<std::string>{Line, Cut, Inside, Inside, Cut, Line}));
    const auto Captioned = TopRow("Ab");
    ASSERT_EQ(Captioned.size(), 6u);
    // The line runs up to the caption at 8 and resumes after it; no red under the text.
    EXPECT_EQ(Captioned[0].substr(0, 8), "..rrrrrr");
    EXPECT_EQ(Captioned[0].find('r', 8), Captioned[0].find_first_not_of(".?", 8));
    EXPECT_NE(Captioned[0][8], 'r');
    EXPECT_EQ(Captioned[0].substr(50), "rrrrrrrr..");
    EXPECT_EQ(Captioned[1].substr(0, 2), ".r");
    EXPECT_EQ(Captioned[2].front(), 'r');
    EXPECT_EQ(Captioned[5], Line);
    SavePng("rz-groupbox-flat.png");
}

TEST_F(RzGroupBoxTest, CustomAndTopLineLooksGiveUpTheThemedLookForGood) {
    auto* G = Make<TRzGroupBox>(FHost, Rect(0, 0, 60, 40));
    EXPECT_TRUE(G->ThemeAware());
    G->SetGroupBoxStyle(gsStandard);
    EXPECT_TRUE(G->ThemeAware());
    G->SetGroupBoxStyle(gsTopLine);
    EXPECT_FALSE(G->ThemeAware());
    G->SetGroupBoxStyle(gsFlat);
    EXPECT_FALSE(G->ThemeAware());
    auto* H = Make<TRzGroupBox>(FHost, Rect(0, 50, 60, 90));
    H->SetGroupBoxStyle(gsCustom);
    EXPECT_FALSE(H->ThemeAware());
}

TEST_F(RzGroupBoxTest, TheAcceleratorSelectsTheFirstChild) {
    auto* G = Make<TRzGroupBox>(FHost, Rect(0, 0, 120, 80));
    G->SetCaption("&Options");
    auto* First = Make<TEdit>(G, Rect(10, 20, 100, 40));
    auto* Second = Make<TEdit>(G, Rect(10, 45, 100, 65));
    Second->SetFocus();
    ASSERT_TRUE(Second->Focused());
    EXPECT_EQ(G->Perform(win::CM_DIALOGCHAR, 'x', 0), 0);
    EXPECT_TRUE(Second->Focused());
    EXPECT_EQ(G->Perform(win::CM_DIALOGCHAR, 'o', 0), 1);
    EXPECT_TRUE(First->Focused());
}

TEST_F(RzGroupBoxTest, FrameControllerFramesPanelsAndOnlyCustomGroupBoxes) {
    auto* Controller = new TRzFrameController(FOwner.get());
    Controller->SetFrameStyle(fsGroove);
    Controller->SetFrameSides(TSides{sdTop});
    Controller->SetFrameColor(clRed);
    Controller->SetColor(clBlue);
    auto* P = Make<TRzPanel>(FHost, Rect(0, 0, 60, 40));
    auto* Child = Make<TPanel>(P, Rect(0, 0, 5, 5), alClient);
    auto* Flat = Make<TRzGroupBox>(FHost, Rect(0, 50, 60, 90));
    auto* Custom = Make<TRzGroupBox>(FHost, Rect(0, 100, 60, 140));
    Custom->SetGroupBoxStyle(gsCustom);
    for (TRzCustomPanel* C : {static_cast<TRzCustomPanel*>(P), static_cast<TRzCustomPanel*>(Flat),
                              static_cast<TRzCustomPanel*>(Custom)})
        C->SetFrameController(Controller);
    // Frames are not shown yet: nothing taken.
    EXPECT_EQ(P->BorderOuter(), fsRaised);
    Controller->SetFrameVisible(true);
    EXPECT_EQ(P->BorderOuter(), fsGroove);
    EXPECT_EQ(P->BorderSides(), TSides{sdTop});
    EXPECT_EQ(P->FlatColor(), clRed);
    EXPECT_EQ(P->FlatColorAdjustment(), 0);
    EXPECT_EQ(P->Color(), clBlue);
    EXPECT_EQ(P->BorderHighlight(), LighterColor(clBlue, 100));
    EXPECT_EQ(P->BorderShadow(), DarkerColor(clBlue, 50));
    EXPECT_EQ(P->BorderInner(), fsNone);
    EXPECT_EQ(Child->BoundsRect(), Rect(0, 2, 60, 40));
    EXPECT_EQ(Flat->BorderOuter(), fsNone);
    EXPECT_EQ(Custom->BorderOuter(), fsGroove);
    delete Controller; // the panels forget it
    EXPECT_EQ(P->FrameController(), nullptr);
}

// A group box that is a dock site takes the framed controls that dock: each lands in its dock tree
// below a caption strip, and the box's own OnDockDrop hears of it.
struct DockClientCase {
    const char* Name;
    std::function<TControl*(TComponent* Owner)> Make;
};

class RzGroupBoxDockTest : public RzGroupBoxTest, public ::testing::WithParamInterface<DockClientCase> {};

const DockClientCase kDockClients[] = {
    {"StatusBar", [](TComponent* O) -> TControl* { return new TRzStatusBar(O); }},
    {"ComboBox", [](TComponent* O) -> TControl* { return new TRzComboBox(O); }},
    {"ListBox", [](TComponent* O) -> TControl* { return new TRzListBox(O); }},
};

INSTANTIATE_TEST_SUITE_P(Clients, RzGroupBoxDockTest, ::testing::ValuesIn(kDockClients),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_P(RzGroupBoxDockTest, FramedControlsDockIntoAGroupBox) {
    auto* Box = Make<TRzGroupBox>(FHost, Bounds(0, 0, 200, 150));
    Box->DockSite = true;
    Box->UseDockManager = true;
    TObject* DropSender = nullptr;
    Box->OnDockDrop = [&](TObject* Sender, TDragDockObject*, int, int) { DropSender = Sender; };
    TControl* Client = GetParam().Make(FOwner.get());
    Client->SetBounds(220, 10, 60, 21);
    Client->SetParent(FHost);
    Client->DragKind = dkDock;
    const int Before = Client->Width(); // a status bar is as wide as its parent
    ASSERT_TRUE(Client->ManualDock(Box));
    EXPECT_EQ(DropSender, Box);
    EXPECT_EQ(Client->HostDockSite(), Box);
    ASSERT_NE(Box->DockManager(), nullptr);
    const TRect Zone = Box->DockManager()->ZoneRect(Client);
    EXPECT_GT(Zone.Width(), 0);
    EXPECT_EQ(Client->Top(), Zone.Top + TRzPanelDockManager::kGrabberSize);
    // It floats at the size it had before it docked.
    ASSERT_TRUE(Client->ManualDock(nullptr));
    EXPECT_TRUE(Client->Floating());
    EXPECT_EQ(Client->Width(), Before);
    EXPECT_EQ(Box->DockClientCount(), 0);
}

} // namespace
