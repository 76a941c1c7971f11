/*
 * Drives the colour picker through its setters and through simulated mouse and keyboard input,
 * then checks its selection state, its layout, the events it raises and the pixels it draws. The
 * fixture builds a fresh picker on a plain panel and counts its change and click events, so a test
 * that counts starts from zero or resets the counter itself. Input and repaints take effect when
 * messages are pumped, so Pump comes between an action on the screen and its checks.
 */
#include "platform/gui/ExtCtrls.h"
#include "rz/base/RzColorPicker.h"
#include "tests/rz/base/RzThemeStandIn.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class RzColorPickerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The panel and the picker belong to FOwner, so the tests never delete them through these
        // pointers.
        FHost = new TPanel(FOwner.get());
        FHost->SetBevelOuter(bvNone);
        FHost->SetBounds(0, 0, 400, 400);
        FHost->HandleNeeded();
        FPicker = new TRzColorPicker(FOwner.get());
        FPicker->SetLeft(10);
        FPicker->SetTop(10);
        FPicker->SetParent(FHost);
        // The handlers are attached only after the picker is placed and parented, so nothing
        // raised earlier enters the counts.
        FPicker->OnChange = [this](TObject*) { ++FChanges; };
        FPicker->OnClick = [this](TObject*) { ++FClicks; };
        Pump();
    }
    // The simulated mouse works in screen coordinates while cells are computed in the picker's
    // own, so points pass through here first.
    TPoint ScreenOf(int X, int Y) { return FPicker->ClientToScreen(TPoint(X, Y)); }
    // The middle of a grid cell (inside offset 4, 18-pixel cells without extra rows).
    TPoint CellMiddle(int Index) { return TPoint(4 + (Index % 8) * 18 + 9, 4 + (Index / 8) * 18 + 9); }

    TPanel* FHost = nullptr;
    TRzColorPicker* FPicker = nullptr;
    // Clicks are counted apart from changes because setting a colour from code can raise both,
    // without any mouse input.
    int FChanges = 0, FClicks = 0;
};

} // namespace

// The index found for a colour depends on which swatches are shown: the highlight colour's RGB
// value selects the default swatch when that is visible and reads back as the system colour, but
// otherwise becomes a custom colour. System entries follow the 40 grid cells, so clBtnFace at
// index 55 is the sixteenth of them.
TEST_F(RzColorPickerTest, SelectingByColour) {
    struct Case {
        TColor colour;
        bool showDefault, showSystem;
        int index;
        TColor readBack;
    } cases[] = {
        {clNone, false, false, TRzColorPicker::kNoColor, clNone},
        {win::RGB(255, 0, 0), false, false, 16, win::RGB(255, 0, 0)},
        {win::RGB(0x99, 0x33, 0x00), false, false, 1, win::RGB(0x99, 0x33, 0x00)},
        {ColorToRGB(clHighlight), true, false, TRzColorPicker::kDefaultSwatch, clHighlight},
        {ColorToRGB(clHighlight), false, false, TRzColorPicker::kCustomSwatch, ColorToRGB(clHighlight)},
        {clBtnFace, false, true, 55, clBtnFace},
        {win::RGB(1, 2, 3), false, false, TRzColorPicker::kCustomSwatch, win::RGB(1, 2, 3)}};
    for (const Case& c : cases) {
        // Starting each case from cell 0 keeps the previous case's selection from passing for this
        // one's result. The two show flags come before the colour because they decide what it can
        // match.
        FPicker->SetSelColorIndex(0);
        FPicker->SetShowDefaultColor(c.showDefault);
        FPicker->SetShowSystemColors(c.showSystem);
        FPicker->SetSelectedColor(c.colour);
        EXPECT_EQ(FPicker->SelColorIndex(), c.index) << std::hex << c.colour;
        EXPECT_EQ(FPicker->SelectedColor(), c.readBack) << std::hex << c.colour;
    }
    EXPECT_EQ(TRzColorPicker::TableName(16), "Red");
    EXPECT_EQ(TRzColorPicker::TableName(40 + 25), "Hot Light");
}

// A colour outside the table becomes the custom colour, announced as a change and a click, also
// when the custom swatch was already selected.
TEST_F(RzColorPickerTest, UnknownColourIsTheCustomColour) {
    FPicker->SetSelectedColor(win::RGB(1, 2, 3));
    EXPECT_EQ(FPicker->CustomColor(), win::RGB(1, 2, 3));
    EXPECT_EQ(FChanges, 1);
    EXPECT_EQ(FClicks, 1);
    // The selected index stays on the custom swatch here, so the events must come from the new
    // colour and not from a move of the selection.
    FPicker->SetSelectedColor(win::RGB(4, 5, 6));
    EXPECT_EQ(FChanges, 2);
    EXPECT_EQ(FClicks, 2);
    // Black is in the table: the first call moves the selection and counts as the third change,
    // and the repeat adds none.
    FPicker->SetSelectedColor(clBlack);
    FPicker->SetSelectedColor(clBlack);
    EXPECT_EQ(FChanges, 3);
}

// Five rows of eight 18-pixel cells make 144 by 90, plus a 4-pixel inset on each side. The system
// block adds 80: an 8-pixel gap and four rows of 18. Each extra row is m high, and the two above
// the grid take one more pixel each, hence 3 * m + 2.
TEST_F(RzColorPickerTest, AutoSizeGrowsWithTheRows) {
    const int m = FPicker->Margin();
    EXPECT_EQ(FPicker->Width(), 8 + 144);
    EXPECT_EQ(FPicker->Height(), 8 + 90);
    FPicker->SetShowSystemColors(true);
    EXPECT_EQ(FPicker->Height(), 8 + 90 + 80);
    FPicker->SetShowNoColor(true);
    FPicker->SetShowDefaultColor(true);
    FPicker->SetShowCustomColor(true);
    EXPECT_EQ(FPicker->Height(), 8 + 90 + 80 + 3 * m + 2);
    FPicker->SetShowSystemColors(false);
    EXPECT_EQ(FPicker->Height(), 8 + 90 + 3 * m + 2);
}

TEST_F(RzColorPickerTest, HitTestOverRowsGridAndSystemBlock) {
    FPicker->SetShowNoColor(true);
    FPicker->SetShowDefaultColor(true);
    FPicker->SetShowCustomColor(true);
    FPicker->SetShowSystemColors(true);
    const int m = FPicker->Margin();
    // The grid starts below the no-colour and default rows, each m high with one pixel after it.
    const int grid = 4 + 2 * (m + 1);
    // The lower edge of the bottom row, which the more-colours button and the custom swatch share.
    // The last system row ends m above it and holds only indices 64 to 69, so its columns 6 and 7
    // are empty.
    const int bottom = FPicker->Height() - 4;
    struct Case {
        int x, y, index;
    } cases[] = {{20, 5, TRzColorPicker::kNoColor},
                 {20, 4 + m + 2, TRzColorPicker::kDefaultSwatch},
                 {5, grid + 1, 0},
                 {4 + 7 * 18 + 2, grid + 4 * 18 + 2, 39},
                 {20, grid + 5 * 18 + 3, TRzColorPicker::kGap},
                 {5, grid + 5 * 18 + 8 + 1, 40},
                 {4 + 7 * 18 + 2, bottom - m - 2, TRzColorPicker::kGap}, // the empty places of the last row
                 {4 + 5 * 18 + 2, bottom - m - 2, 69},
                 {20, bottom - 2, TRzColorPicker::kMoreColors},
                 {FPicker->Width() - 4 - 3, bottom - 2, TRzColorPicker::kCustomSwatch}};
    for (const Case& c : cases)
        EXPECT_EQ(FPicker->HitTest(c.x, c.y), c.index) << c.x << "," << c.y;
}

// Pressing on cell 8 makes the first change and the moves over cells 9 to 12 make four more, hence
// five.
TEST_F(RzColorPickerTest, LeftDragSelectsEachCellPassed) {
    const TPoint start = ScreenOf(CellMiddle(8).X, CellMiddle(8).Y);
    Display().MouseMove(start.X, start.Y);
    Display().MouseDown();
    Pump();
    for (int cell = 9; cell <= 12; ++cell) {
        const TPoint p = ScreenOf(CellMiddle(cell).X, CellMiddle(cell).Y);
        Display().MouseMove(p.X, p.Y);
        // Pumping after each move lets the picker handle every cell in turn, which the count of
        // changes relies on.
        Pump();
        EXPECT_EQ(FPicker->SelColorIndex(), cell);
    }
    Display().MouseUp();
    Pump();
    EXPECT_EQ(FChanges, 5);
    // Without the button the pointer only highlights, and a name hint follows it.
    const TPoint p = ScreenOf(CellMiddle(16).X, CellMiddle(16).Y);
    Display().MouseMove(p.X, p.Y);
    Pump();
    EXPECT_EQ(FPicker->SelColorIndex(), 12);
    EXPECT_EQ(FPicker->HighlightColorIndex(), 16);
    ASSERT_NE(FPicker->HintWindow(), nullptr);
    EXPECT_TRUE(FPicker->HintWindow()->Visible());
    std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
    Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/rz_color_picker.png");
}

TEST_F(RzColorPickerTest, CancelledDialogChangesNothing) {
    FPicker->SetShowCustomColor(true);
    FPicker->SetSelectedColor(win::RGB(255, 0, 0));
    FChanges = 0;
    bool dialogSeen = false;
    // The step is set up before the click that opens the dialog. It records that a dialog was
    // there, so the test cannot pass merely because none opened, and then cancels it with Escape.
    Script({[&] {
        dialogSeen = Dialog() != nullptr;
        Display().KeyPress(win::VK_ESCAPE);
    }});
    // Three pixels above the bottom inset and near the left edge, this point falls on the
    // more-colours part of the bottom row.
    const TPoint p = ScreenOf(20, FPicker->Height() - 4 - 3);
    Display().Click(p.X, p.Y);
    Pump();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(FPicker->SelColorIndex(), 16);
    EXPECT_EQ(FPicker->CustomColor(), clWhite);
    EXPECT_EQ(FChanges, 0);
}

TEST_F(RzColorPickerTest, PickerPicture) {
    FPicker->SetShowNoColor(true);
    FPicker->SetShowDefaultColor(true);
    FPicker->SetShowCustomColor(true);
    FPicker->SetShowSystemColors(true);
    FPicker->SetSelectedColor(win::RGB(255, 0, 0));
    // Index 20 is 2 * 8 + 4, the fifth cell of the third row.
    FPicker->SetHighlightColorIndex(20);
    Pump();
    std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
    Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/rz_color_picker_full.png");
    // The red cell (the third row's first) is selected, framed in the highlight colour; the hot cell
    // (the same row's fifth) sits on a button face where plain cells show the window colour.
    const auto At = [&](int X, int Y) { return gdi::ColorRefFromPixel(Display().PixelAt(X, Y)); };
    // The picker's left of 10 and its inset of 4 put column 0 at x 14 and column 4 at 14 + 4 * 18
    // = 86. So x 14 is the frame's edge, 88 lies just inside the hot cell, and 50 is the left edge
    // of plain column 2.
    EXPECT_EQ(At(22, 106), win::RGB(255, 0, 0)) << "the red cell";
    EXPECT_EQ(At(14, 106), ColorToRGB(clHighlight)) << "the selection's frame";
    EXPECT_EQ(At(88, 106), ColorToRGB(clBtnFace)) << "around the hot cell";
    EXPECT_EQ(At(50, 106), ColorToRGB(clWindow)) << "between plain cells";
}

// With themes the picker has a flat border, and selected and hot cells are toolbar-button elements.
TEST_F(RzColorPickerTest, ThemedLook) {
    FreeThemeServices();
    auto standIn = std::make_unique<rz_test::ThemeStandIn>();
    auto* themed = new TRzColorPicker(FOwner.get());
    themed->SetParent(FHost);
    EXPECT_EQ(themed->BorderOuter(), fsFlat);
    themed->SetSelColorIndex(3);
    themed->SetHighlightColorIndex(5);
    // Forgetting the calls made so far leaves only those of the repaint below to compare.
    standIn->Calls.clear();
    themed->Repaint();
    Pump();
    std::vector<std::pair<int, int>> drawn;
    for (const auto& call : standIn->CallsOf("DrawThemeBackground"))
        drawn.emplace_back(call.Part, call.State);
    const auto of = [](TThemedToolBar T) {
        const TThemedElementDetails d = GetElementDetails(T);
        return std::make_pair(d.Part, d.State);
    };
    // The comparison is exact: one checked button for cell 3, then one hot button for cell 5, and
    // no background for plain cells.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{of(ttbButtonChecked), of(ttbButtonHot)}));
    delete themed;
    FreeThemeServices();
    standIn.reset();
    EXPECT_EQ(FPicker->BorderOuter(), fsLowered);
}
