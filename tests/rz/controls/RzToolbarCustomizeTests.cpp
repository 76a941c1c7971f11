// The toolbar's customisation dialog: where it opens beside the toolbar, what it lists, and how its
// check boxes, move buttons, dragging and text options change the toolbar at once.

#include "rz/controls/RzToolbarCustomize.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Surface.h"
#include "rz/base/RzCommon.h"

#include <filesystem>

namespace {

using namespace win;

// Opens the customisation dialog for a toolbar on a real form and checks that the dialog and the
// toolbar stay in step. Add puts named controls on the toolbar and Open fills and shows the dialog
// without blocking. The tests then act on the dialog through keys, button clicks or direct calls
// of its handlers, and compare ListTexts, the rows shown, with Order, the toolbar's own sequence.
// The last test alone goes through Customize and its modal loop.
class RzToolbarCustomizeTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        FForm = new TForm(FOwner.get());
        FForm->SetBounds(100, 100, 400, 200);
        FForm->Show();
        Bar = new TRzToolbar(FForm);
        Bar->SetName("Bar");
        Bar->SetParent(FForm);
    }
    template <class T> T* Add(const char* Name, const std::string& Caption = "") {
        auto* C = new T(FForm);
        C->SetName(Name);
        if (!Caption.empty()) C->SetCaption(Caption);
        // The parent is set last, so the control joins the toolbar with its name and caption
        // already in place.
        C->SetParent(Bar);
        return C;
    }
    // The dialog filled for the toolbar, shown without a modal loop.
    std::unique_ptr<TRzFrmCustomizeToolbar> Open(bool ShowTextOptions = true) {
        auto D = std::make_unique<TRzFrmCustomizeToolbar>(FApp.get());
        // The toolbar has to be given first: neither Reposition nor UpdateControls is passed it,
        // yet the position and the rows both depend on it.
        D->SetToolbar(Bar, FForm);
        D->Reposition();
        D->UpdateControls(Bar->CustomizeCaptions(), ShowTextOptions);
        D->Show();
        win::ProcessPendingMessages();
        return D;
    }
    std::vector<std::string> ListTexts(TRzFrmCustomizeToolbar* D) {
        std::vector<std::string> Out;
        for (int I = 0; I < D->LstControls->Items()->Count(); ++I)
            Out.push_back(D->LstControls->Items()->Get(I));
        return Out;
    }
    // Reads the toolbar's own list of controls, which is the order that the move buttons and
    // dragging change.
    std::vector<TControl*> Order() {
        std::vector<TControl*> Out;
        for (int I = 0; I < Bar->ToolbarControls()->Count(); ++I)
            Out.push_back(Bar->ToolbarControls()->Items(I)->Control);
        return Out;
    }

    TForm* FForm = nullptr;
    TRzToolbar* Bar = nullptr;
};

TEST_F(RzToolbarCustomizeTest, TheDialogOpensBesideTheToolbarAndInsideTheWorkArea) {
    const TRect WorkArea = GetDesktopClientRect();
    ASSERT_GT(WorkArea.Height(), 0);
    struct Case {
        const char* Name;
        TAlign Align;
        int FormLeft, FormTop;
        TRect Bounds; // where a free toolbar is put; empty for the others
    };
    // The form is 400 by 200. Put 220 above the work area's bottom it leaves 20 pixels below
    // itself, and put 150 from the right edge it hangs 250 over, so these two cases press the
    // dialog against the limits.
    const Case Cases[] = {
        {"top", alTop, 100, 100, {}},
        {"bottom, near the screen's bottom", alBottom, 100, WorkArea.Bottom - 220, {}},
        {"top, at the right edge", alTop, WorkArea.Right - 150, 100, {}},
        // A toolbar that fills its parent, or one placed by its own rule, is treated like one at the top.
        {"client", alClient, 100, 100, {}},
        {"custom, in the middle of the form", alCustom, 100, 100, TRect(40, 60, 240, 90)},
    };
    for (const Case& C : Cases) {
        FForm->SetBounds(C.FormLeft, C.FormTop, 400, 200);
        Bar->SetAlign(C.Align);
        // Only the custom case has bounds of its own; an empty rectangle has width 0 and leaves
        // the placement to the alignment.
        if (C.Bounds.Width() > 0) Bar->SetBoundsRect(C.Bounds);
        auto D = Open();
        const TRect R = Bar->BoundsRect();
        if (C.Bounds.Width() > 0) EXPECT_EQ(R, C.Bounds) << C.Name;
        const TPoint Origin = FForm->ClientToScreen(TPoint(0, 0));
        int Left = Origin.X + R.Left + 15;
        // Below the toolbar the dialog starts 25 pixels under its bottom edge. For a bottom
        // toolbar, -5 and +25 leave +20, so before clamping the dialog's lower edge reaches 20
        // pixels past the toolbar's top.
        int Top = Origin.Y + (C.Align == alBottom ? R.Top - D->Height() - 5 : R.Bottom) + 25;
        // Only the right and bottom edges are clamped here, by moving the dialog back until it
        // just fits.
        Left = std::min(Left, WorkArea.Right - D->Width());
        Top = std::min(Top, WorkArea.Bottom - D->Height());
        EXPECT_EQ(D->Left(), Left) << C.Name;
        EXPECT_EQ(D->Top(), Top) << C.Name;
        EXPECT_LE(D->BoundsRect().Right, WorkArea.Right) << C.Name;
        EXPECT_LE(D->BoundsRect().Bottom, WorkArea.Bottom) << C.Name;
        // The dialog may overlap the toolbar a little, so its middle is compared rather than its
        // lower edge.
        if (C.Align == alBottom)
            EXPECT_LT(D->Top() + D->Height() / 2, Origin.Y + R.Top) << "above the toolbar";
    }
}

TEST_F(RzToolbarCustomizeTest, TheListNamesEachControlAndUncheckingHidesIt) {
    auto* Open1 = Add<TRzToolButton>("BtnOpen", "Open");
    auto* Gap = Add<TRzSpacer>("Spacer1");
    auto* Save = Add<TRzToolButton>("BtnSave");
    Save->Hint = "Save the file";
    auto* Plain = Add<TSpeedButton>("BtnPlain");
    Plain->SetVisible(false);
    auto D = Open();
    // A row takes the caption if there is one. The spacer is listed by its kind and not as
    // Spacer1, BtnSave falls back to its hint, and BtnPlain, with neither caption nor hint, to its
    // name.
    EXPECT_EQ(ListTexts(D.get()), (std::vector<std::string>{"Open", "Spacer", "Save the file", "BtnPlain"}));
    EXPECT_TRUE(D->LstControls->GetItemChecked(0));
    // The check mark mirrors Visible, so the button hidden before the dialog opened starts
    // unchecked.
    EXPECT_FALSE(D->LstControls->GetItemChecked(3));
    EXPECT_EQ(D->LstControls->ItemIndex(), 0);

    // Space on the spacer's row unchecks it: it stays listed, and the toolbar closes the gap.
    const int SaveLeft = Save->Left();
    D->LstControls->SetFocus();
    D->LstControls->SetItemIndex(1);
    Display().KeyPress(VK_SPACE, " ");
    win::ProcessPendingMessages();
    EXPECT_FALSE(Gap->Visible());
    EXPECT_EQ(ListTexts(D.get())[1], "Spacer");
    // Save moves left by exactly the spacer's width and ends up touching the Open button.
    EXPECT_EQ(Save->Left(), SaveLeft - Gap->Width());
    EXPECT_EQ(Save->Left(), Open1->Left() + Open1->Width());
}

TEST_F(RzToolbarCustomizeTest, EachRowShowsTheControlsPictureBeforeItsText) {
    TImageList Images(nullptr);
    Images.SetSize(16, 16);
    TBitmap Red;
    Red.SetSize(16, 16);
    Red.Canvas()->Brush()->SetColor(clRed);
    Red.Canvas()->FillRect(TRect(0, 0, 16, 16));
    // Fuchsia is the transparent colour here; the bitmap contains none, so the whole 16 by 16
    // square stays red.
    Images.AddMasked(&Red, clFuchsia);
    Bar->SetImages(&Images);
    Add<TRzToolButton>("BtnOpen", "Open")->SetImageIndex(0);
    Add<TRzSpacer>("Plain");
    Add<TRzSpacer>("Groove")->SetGrooved(true);
    auto* Speed = Add<TSpeedButton>("BtnSpeed");
    TBitmap Strip;
    // Two cells: lime then blue, on an olive background that the bottom-left pixel marks.
    Strip.SetSize(32, 16);
    Strip.Canvas()->Brush()->SetColor(clOlive);
    Strip.Canvas()->FillRect(TRect(0, 0, 32, 16));
    Strip.Canvas()->Brush()->SetColor(clLime);
    Strip.Canvas()->FillRect(TRect(4, 4, 12, 12));
    Strip.Canvas()->Brush()->SetColor(clBlue);
    Strip.Canvas()->FillRect(TRect(20, 4, 28, 12));
    Speed->SetGlyph(&Strip);
    Speed->SetNumGlyphs(2);
    auto D = Open();
    // Opening selects row 0. Without a selection no highlight covers the row background that is
    // sampled below.
    D->LstControls->SetItemIndex(-1);
    win::ProcessPendingMessages();
    // The pixels are read from the display, so pending painting has to reach it first.
    win::FlushDisplay();
    TRzCheckList* L = D->LstControls;
    // The picture's cell starts past the check glyph's indent, 2 pixels into the row.
    auto Pixel = [&](int Row, int X, int Y) {
        const TRect R = L->ItemRect(Row);
        // X and Y count from the picture's own top-left corner, so (8, 8) is the middle of a 16
        // pixel picture in any row.
        const TPoint P = L->ClientToScreen(TPoint(R.Left + L->GlyphWidth() + 8 + 2 + X, R.Top + 2 + Y));
        return static_cast<TColor>(gdi::ColorRefFromPixel(Display().PixelAt(P.X, P.Y)));
    };
    // X 20 lies past the 16 pixel wide picture, which makes this the plain row colour that
    // transparent spots must match.
    const TColor Back = Pixel(0, 20, 8);
    EXPECT_EQ(Pixel(0, 8, 8), clRed);
    // Spacers: both have the bracket; only the grooved one has the groove; the key colour stays out.
    EXPECT_EQ(Pixel(1, 2, 8), ColorToRGB(clWindowText));
    EXPECT_EQ(Pixel(2, 2, 8), ColorToRGB(clWindowText));
    EXPECT_EQ(Pixel(1, 7, 8), Back);
    EXPECT_EQ(Pixel(2, 7, 8), ColorToRGB(clBtnShadow));
    // A speed button shows the first cell of its glyph only.
    EXPECT_EQ(Pixel(3, 8, 8), clLime);
    // This spot is olive in the strip; showing the row colour proves the background was treated as
    // transparent.
    EXPECT_EQ(Pixel(3, 1, 1), Back);
    const std::string Folder = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Folder);
    EXPECT_TRUE(Display().SaveScreenPng(Folder + "/rz_toolbar_customize_pictures.png"));
}

TEST_F(RzToolbarCustomizeTest, MoveButtonsReorderListAndToolbarAndStopAtTheEnds) {
    auto* A = Add<TRzToolButton>("A", "A");
    auto* B = Add<TRzToolButton>("B", "B");
    auto* C = Add<TRzToolButton>("C", "C");
    auto D = Open();
    EXPECT_FALSE(D->BtnMoveUp->Enabled());
    EXPECT_TRUE(D->BtnMoveDown->Enabled());
    // The button moves the selected row, here row 0, and the selection travels with it, so the
    // next click moves A again.
    D->BtnMoveDown->Click();
    EXPECT_EQ(Order(), (std::vector<TControl*>{B, A, C}));
    EXPECT_EQ(ListTexts(D.get()), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(D->LstControls->ItemIndex(), 1);
    // B now comes first, at the toolbar's 4 pixel margin, and A follows directly after it.
    EXPECT_EQ(A->Left(), 4 + B->Width());
    D->BtnMoveDown->Click();
    EXPECT_EQ(Order(), (std::vector<TControl*>{B, C, A}));
    EXPECT_TRUE(D->BtnMoveUp->Enabled());
    EXPECT_FALSE(D->BtnMoveDown->Enabled());
    D->BtnMoveUp->Click();
    D->BtnMoveUp->Click();
    EXPECT_EQ(Order(), (std::vector<TControl*>{A, B, C}));
    EXPECT_FALSE(D->BtnMoveUp->Enabled());
}

TEST_F(RzToolbarCustomizeTest, TextOptionsShowOnlyWhenAskedAndApplyAtOnce) {
    Add<TRzToolButton>("A", "A");
    auto Without = Open(false);
    // That is 237 against 280 with the options, so leaving them out also makes the dialog shorter.
    EXPECT_EQ(Without->ClientHeight(), 24 + 205 + 8);
    EXPECT_FALSE(Without->CbxTextOptions->Visible());
    EXPECT_FALSE(Without->LblTextOptions->Visible());
    Without.reset();

    auto D = Open();
    EXPECT_EQ(D->ClientHeight(), 280);
    EXPECT_TRUE(D->CbxTextOptions->Visible());
    EXPECT_EQ(D->CbxTextOptions->Items()->Count(), 3);
    EXPECT_EQ(D->CbxTextOptions->ItemIndex(), 0);
    D->CbxTextOptions->SetItemIndex(1);
    // The handler is called directly, so the test does not rely on a selection made in code
    // raising a click.
    D->CbxTextOptionsClick(D->CbxTextOptions);
    EXPECT_EQ(Bar->TextOptions(), ttoShowTextLabels);
    // A custom choice selects no item.
    Bar->SetButtonWidth(33);
    // D was filled before the width changed; a newly opened dialog reads the toolbar's present
    // choice.
    auto Custom = Open();
    EXPECT_EQ(Custom->CbxTextOptions->ItemIndex(), -1);
}

TEST_F(RzToolbarCustomizeTest, DraggingReordersAndScrollsTheListNearItsEdges) {
    std::vector<TControl*> Buttons;
    // Fifteen rows are more than the list can show at once, which the scrolling steps below need.
    for (int I = 0; I < 15; ++I) {
        const std::string Name = "B" + std::to_string(I);
        Buttons.push_back(Add<TRzToolButton>(Name.c_str(), Name));
    }
    auto D = Open();
    TRzCheckList* L = D->LstControls;
    const int Row = L->ItemHeight();
    // The drag handlers are called directly with points in the list. Half a row down is the middle
    // of row 0, so B0 is the item picked up.
    D->LstControlsMouseDown(L, mbLeft, TShiftState{ssLeft}, 30, Row / 2);
    bool Accept = false;
    // Two and a half rows down is the middle of row 2; the selection follows the pointer, and no
    // scrolling starts this far from the edges.
    D->LstControlsDragOver(L, L, 30, 2 * Row + Row / 2, dsDragMove, Accept);
    EXPECT_TRUE(Accept);
    EXPECT_EQ(L->ItemIndex(), 2);
    EXPECT_FALSE(D->Timer1->Enabled());
    D->LstControlsDragOver(L, Bar, 30, 2 * Row + Row / 2, dsDragMove, Accept);
    EXPECT_FALSE(Accept) << "only the list's own items are dropped";
    // Dropping B0 on row 2 takes it out and puts it back at that index: B0, B1, B2 becomes B1, B2,
    // B0.
    D->LstControlsDragDrop(L, L, 30, 2 * Row + Row / 2);
    EXPECT_EQ(Order()[2], Buttons[0]);
    EXPECT_EQ(Order()[0], Buttons[1]);
    EXPECT_EQ(L->ItemIndex(), 2);

    // Near the bottom edge the list scrolls down by one row every 100 ms.
    D->LstControlsDragOver(L, L, 30, L->Height() - Row / 2, dsDragMove, Accept);
    ASSERT_TRUE(D->Timer1->Enabled());
    EXPECT_EQ(D->Timer1->Interval(), 100u);
    const int Top = L->TopIndex();
    // The test clock moves by exactly one interval, so the timer fires once and the list scrolls
    // by one row.
    FSession->Clock().Advance(100);
    win::ProcessPendingMessages();
    EXPECT_EQ(L->TopIndex(), Top + 1);
    // Near the top it scrolls back up; the end of the drag stops it.
    D->LstControlsDragOver(L, L, 30, Row / 2, dsDragMove, Accept);
    FSession->Clock().Advance(100);
    win::ProcessPendingMessages();
    EXPECT_EQ(L->TopIndex(), Top);
    // A null target stands for a drag released over nothing, which must stop the timer just as a
    // drop does.
    D->LstControlsEndDrag(L, nullptr, 0, 0);
    EXPECT_FALSE(D->Timer1->Enabled());

    const std::string Folder = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Folder);
    EXPECT_TRUE(Display().SaveScreenPng(Folder + "/rz_toolbar_customize.png"));
}

TEST_F(RzToolbarCustomizeTest, CustomizeRunsTheDialogModallyUntilClosed) {
    Add<TRzToolButton>("A", "A");
    Bar->CustomizeCaptions()->SetCaption(TRzCustomizeCaptions::ciTitle, "Arrange");
    bool Seen = false;
    // The step is queued beforehand because Customize does not return until the dialog is closed;
    // the click on the close button is what ends it.
    Script({[&] {
        auto* D = dynamic_cast<TRzFrmCustomizeToolbar*>(Dialog());
        ASSERT_NE(D, nullptr);
        Seen = true;
        EXPECT_EQ(D->Caption(), "Arrange");
        ClickCentre(D->BtnClose);
    }});
    Bar->Customize();
    // Without this check the test would pass even if the dialog never opened, as the expectations
    // above would simply not run.
    EXPECT_TRUE(Seen);
}

} // namespace
