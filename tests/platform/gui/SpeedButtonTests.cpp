// Speed buttons on the headless display: groups and latching, the pressed, hot and latched looks, glyph
// cells per state and the glyph-and-caption layout.
#include "platform/gui/Buttons.h"
#include "platform/gui/ExtCtrls.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;

gdi::Pixel Rgb(TColor C) {
    return gdi::PixelRGB(gdi::PixelFromColorRef(static_cast<COLORREF>(ColorToRGB(C))));
}

class SpeedButtonTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        FPanel = new TPanel(FOwner.get());
        FPanel->SetBevelOuter(bvNone);
        FPanel->SetColor(clBtnFace);
        FPanel->SetBounds(0, 0, 300, 100);
        FPanel->HandleNeeded();
    }
    TSpeedButton* Button(const char* Name, int X, int Group = 0) {
        auto* B = Child<TSpeedButton>(FPanel, Name, Bounds(X, 10, 30, 30));
        B->SetGroupIndex(Group);
        return B;
    }
    gdi::Pixel At(int X, int Y) {
        Pump();
        return gdi::PixelRGB(Display().PixelAt(X, Y));
    }
    TPanel* FPanel = nullptr;
};

TEST_F(SpeedButtonTest, GroupsLatchOneButtonAndAllowAllUpLetsTheLastGo) {
    TSpeedButton* A = Button("A", 10, 1);
    TSpeedButton* B = Button("B", 50, 1);
    TSpeedButton* Other = Button("Other", 90, 2);
    TSpeedButton* Plain = Button("Plain", 130);
    std::string Clicks;
    for (TSpeedButton* Btn : {A, B, Other, Plain})
        Btn->OnClick = [&Clicks, Btn](TObject*) { Clicks += Btn->Name(); };
    Other->SetDown(true);
    Pump();

    struct Step {
        const char* Action;
        TSpeedButton* Target;
        bool ADown, BDown;
    };
    const Step Steps[] = {
        {"click A", A, true, false},
        {"click B takes the group's latch", B, false, true},
        {"click B again: the last one stays down", B, false, true},
        {"click Plain: no latch outside a group", Plain, false, true},
    };
    for (const Step& S : Steps) {
        SCOPED_TRACE(S.Action);
        Display().Click(S.Target->Left() + 15, 25);
        Pump();
        EXPECT_EQ(A->Down(), S.ADown);
        EXPECT_EQ(B->Down(), S.BDown);
        EXPECT_TRUE(Other->Down()) << "another group is left alone";
        EXPECT_FALSE(Plain->Down());
    }
    EXPECT_EQ(Clicks, "ABBPlain");

    // AllowAllUp passes to the group's other buttons when one goes down.
    A->SetAllowAllUp(true);
    EXPECT_TRUE(B->AllowAllUp());
    Display().Click(65, 25);
    Pump();
    EXPECT_FALSE(B->Down());
    EXPECT_FALSE(A->Down());

    // A release outside the button neither latches nor clicks.
    Display().MouseMove(25, 25);
    Display().MouseDown();
    Display().MouseMove(25, 80);
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(A->Down());
    EXPECT_EQ(Clicks, "ABBPlainB");

    // Down needs a group; leaving the group lets go.
    Plain->SetDown(true);
    EXPECT_FALSE(Plain->Down());
    Other->SetGroupIndex(0);
    EXPECT_FALSE(Other->Down());
}

TEST_F(SpeedButtonTest, GlyphCellFollowsTheStateAndMovesWhenPressed) {
    // Four 8x8 cells: blue (up), green (disabled), red (pressed), yellow (latched); the fuchsia pixel at
    // the bottom left is the key colour.
    const TColor Cells[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF};
    TBitmap Strip;
    Strip.SetSize(32, 8);
    for (int I = 0; I < 4; ++I) {
        Strip.Canvas()->Brush()->SetColor(Cells[I]);
        Strip.Canvas()->FillRect(Bounds(I * 8, 0, 8, 8));
        Strip.Canvas()->SetPixels(I * 8, 7, clFuchsia);
    }
    TSpeedButton* Btn = Button("Btn", 10, 1);
    Btn->SetAllowAllUp(true);
    Btn->SetGlyph(&Strip);
    EXPECT_EQ(Btn->NumGlyphs(), 4) << "taken from the strip's shape";

    // Non-flat: the content area is the client less 2; the 8x8 glyph centres at (9, 9) inside it, so
    // at (21, 21) on the screen, and one pixel lower right while pressed.
    EXPECT_EQ(At(21, 21), Rgb(Cells[0]));
    EXPECT_EQ(At(21, 28), Rgb(clBtnFace)) << "the key pixel shows the face";
    Display().MouseMove(25, 25);
    Display().MouseDown();
    EXPECT_EQ(At(22, 22), Rgb(Cells[2]));
    EXPECT_NE(At(21, 21), Rgb(Cells[2]));
    Display().MouseUp();
    Pump();
    EXPECT_TRUE(Btn->Down());
    EXPECT_EQ(At(22, 22), Rgb(Cells[3])) << "latched";
    // The latched face is the checkered pattern of face and highlight.
    EXPECT_NE(At(14, 14), At(15, 14));

    Btn->SetDown(false);
    Btn->SetEnabled(false);
    EXPECT_EQ(At(21, 21), Rgb(Cells[1]));
    // With a single cell the disabled glyph is the greyed silhouette.
    Btn->SetNumGlyphs(1);
    Btn->Glyph()->SetSize(8, 8);
    EXPECT_EQ(At(22, 21), Rgb(clBtnShadow));
}

TEST_F(SpeedButtonTest, FlatButtonShowsItsFrameOnlyWhenHotOrPressed) {
    TSpeedButton* Btn = Button("Btn", 10);
    Btn->SetFlat(true);
    FPanel->SetColor(clWhite);
    Display().MouseMove(200, 80);
    EXPECT_EQ(At(10, 10), 0xFFFFFFu) << "at rest the parent shows";
    Display().MouseMove(25, 25);
    EXPECT_EQ(At(10, 10), Rgb(clBtnHighlight)) << "hot: raised";
    EXPECT_EQ(At(39, 39), Rgb(clBtnShadow));
    Display().MouseDown();
    EXPECT_EQ(At(10, 10), Rgb(clBtnShadow)) << "pressed: sunken";
    Display().MouseUp();
    Display().MouseMove(200, 80);
    EXPECT_EQ(At(10, 10), 0xFFFFFFu);
}

TEST_F(SpeedButtonTest, AcceleratorClicksAnEnabledShowingButton) {
    TSpeedButton* Btn = Button("Btn", 10);
    Btn->SetCaption("&Go");
    int Clicks = 0;
    Btn->OnClick = [&](TObject*) { ++Clicks; };
    ShowWindow(FPanel->Handle(), SW_SHOW);
    EXPECT_EQ(Btn->Perform(CM_DIALOGCHAR, 'g', 0), 1);
    EXPECT_EQ(Btn->Perform(CM_DIALOGCHAR, 'o', 0), 0);
    Btn->SetEnabled(false);
    EXPECT_EQ(Btn->Perform(CM_DIALOGCHAR, 'g', 0), 0);
    EXPECT_EQ(Clicks, 1);
}

TEST(ButtonLayout, GlyphAndCaptionPlacement) {
    struct Case {
        TButtonLayout Layout;
        int Margin, Spacing;
        TPoint Glyph;
        TRect Text;
    };
    // A 100x40 area at (10, 5), a 16x16 glyph and a 30x10 caption.
    const Case Cases[] = {
        {blGlyphLeft, -1, 4, {35, 17}, Bounds(55, 20, 30, 10)},
        {blGlyphRight, -1, 4, {69, 17}, Bounds(35, 20, 30, 10)},
        {blGlyphLeft, 2, 4, {12, 17}, Bounds(32, 20, 30, 10)},
        {blGlyphLeft, 2, -1, {12, 17}, Bounds(54, 20, 30, 10)},
        {blGlyphLeft, -1, -1, {28, 17}, Bounds(62, 20, 30, 10)},
        {blGlyphTop, -1, 2, {52, 11}, Bounds(45, 29, 30, 10)},
        {blGlyphBottom, 0, 2, {52, 29}, Bounds(45, 17, 30, 10)},
    };
    for (const Case& C : Cases) {
        TPoint G;
        TRect T;
        gui_detail::CalcButtonLayout(Bounds(10, 5, 100, 40), {16, 16}, {30, 10}, C.Layout, C.Margin,
                                     C.Spacing, G, T);
        EXPECT_EQ(G, C.Glyph) << C.Layout << " " << C.Margin << " " << C.Spacing;
        EXPECT_EQ(T, C.Text) << C.Layout << " " << C.Margin << " " << C.Spacing;
    }
    // No caption: the spacing does not count and the glyph is centred.
    TPoint G;
    TRect T;
    gui_detail::CalcButtonLayout(Bounds(0, 0, 26, 26), {8, 8}, {0, 0}, blGlyphLeft, -1, 4, G, T);
    EXPECT_EQ(G, TPoint(9, 9));
}

} // namespace
