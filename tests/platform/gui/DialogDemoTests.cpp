// Each standard dialog and the key/value grid saved as pictures of the headless screen for a person
// to look at; the checks look at the few pixels that show each took its look.
#include "platform/gui/Dialogs.h"
#include "platform/gui/ValEdit.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Color.h"
#include "platform/win/Keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace win;

// Modal calls such as Execute block until the dialog closes, so each dialog test hands its steps
// to Script first. The last step takes the picture, runs the checks and closes the dialog.
class DialogDemoTest : public DialogTest {
protected:
    // X and Y are client coordinates of C. The screen pixel holds red in bits 16 to 23 while a
    // COLORREF holds it in the low byte, so the channels are repacked: 0xFF8000 becomes RGB(255,
    // 128, 0).
    COLORREF ScreenColor(TControl* C, int X, int Y) {
        TPoint P = C->ClientToScreen(TPoint(X, Y));
        gdi::Pixel Px = Display().PixelAt(P.X, P.Y);
        return RGB((Px >> 16) & 0xFF, (Px >> 8) & 0xFF, Px & 0xFF);
    }
    // Resolves system colours such as clWindow to real ones, so they compare with what ScreenColor
    // reads.
    static COLORREF Rgb(TColor C) { return static_cast<COLORREF>(ColorToRGB(C)); }
    // Saves the screen while the dialog is up, runs Check, then closes the dialog with Escape.
    std::deque<std::function<void()>> ShotThenClose(const char* File, std::function<void()> Check) {
        // Captured by copy because the step runs after this function has returned. Only the
        // pointer File is copied, so pass a string literal. Escape comes last, since Check reads
        // the live dialog.
        return {[=, this] {
            Pump();
            EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/" + File));
            Check();
            Display().KeyPress(VK_ESCAPE);
        }};
    }
};

TEST_F(DialogDemoTest, OpenDialogWithSeveralFilesPicked) {
    testing_support::TempFolder Folder;
    // The first filter hides notes.txt, and the extras folder takes row 0, which puts the five VOB
    // files on rows 1 to 5.
    for (const char* Name : {"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_3.VOB", "VTS_01_4.VOB", "VTS_01_5.VOB",
                             "notes.txt", "extras/a.vob"})
        Folder.Write(Name, "x");
    TOpenDialog Dlg(nullptr);
    Dlg.Filter = "VOB, VRO Files(*.vob, *.vro)|*.vob;*.vro|All files|*.*";
    Dlg.Options = {ofAllowMultiSelect, ofFileMustExist};
    Dlg.InitialDir = Folder.Path();
    // A row, another added with Ctrl, and the range from there added with Ctrl+Shift.
    std::deque<std::function<void()>> Steps{
        [this] { ClickRow(Part<TDialogList>("FileList"), "VTS_01_1.VOB"); },
        [this] { ClickRow(Part<TDialogList>("FileList"), "VTS_01_3.VOB", VK_CONTROL); },
        [this] {
            // Shift is held by hand around the click because ClickRow is given Ctrl as its key; it
            // must be released before the later steps.
            Display().KeyDown(VK_SHIFT);
            ClickRow(Part<TDialogList>("FileList"), "VTS_01_5.VOB", VK_CONTROL);
            Display().KeyUp(VK_SHIFT);
        }};
    for (auto& S : ShotThenClose("gui-dialog-open.png", [this] {
             TDialogList* L = Part<TDialogList>("FileList");
             // Rows: the folder, then the files 1 to 5.
             for (int Row = 1; Row <= 5; ++Row) {
                 const TRect R = L->ItemRect(Row);
                 // Clicks pick 1, then 3, then the range 3 to 5, so row 2 alone keeps the window
                 // colour.
                 EXPECT_EQ(ScreenColor(L, R.Left + 45, R.Top + 2), Rgb(Row == 2 ? clWindow : clHighlight))
                     << Row;
             }
         }))
        Steps.push_back(std::move(S));
    Script(std::move(Steps));
    // Escape cancels, so the result is false even with files picked.
    EXPECT_FALSE(Dlg.Execute());
}

TEST_F(DialogDemoTest, FolderBrowserOverTheFileSystem) {
    Script(ShotThenClose("gui-dialog-folder.png", [this] {
        TDialogList* T = Part<TDialogList>("FolderTree");
        EXPECT_EQ(T->Items()[0].Text, "/");
        EXPECT_GT(T->Count(), 1);
    }));
    std::string Directory;
    EXPECT_FALSE(SelectDirectory("Select Directory", "", Directory));
}

TEST_F(DialogDemoTest, ColorDialogFullyOpen) {
    TColorDialog Dlg(nullptr);
    Dlg.Options = {cdFullOpen};
    Dlg.Color = static_cast<TColor>(RGB(255, 128, 0));
    // The hex digits run blue, green, red: 563412 is RGB(0x12, 0x34, 0x56), the (18, 52, 86)
    // checked below.
    Dlg.CustomColors()->Add("ColorA=563412");
    Script(ShotThenClose("gui-dialog-color.png", [this] {
        TControl* Basic = Part<TControl>("BasicColors");
        // Centre of cell 9 in rows of eight cells, 26 by 22 pixels each: column 1, row 1, so the
        // point (39, 33).
        EXPECT_EQ(ScreenColor(Basic, 9 % 8 * 26 + 13, 9 / 8 * 22 + 11), RGB(255, 255, 0));
        EXPECT_EQ(ScreenColor(Part<TControl>("CustomColors"), 13, 11), RGB(18, 52, 86));
        EXPECT_EQ(ScreenColor(Part<TControl>("Preview"), 30, 30), RGB(255, 128, 0));
        EXPECT_EQ(ScreenColor(Part<TControl>("Spectrum"), 0, 0), RGB(255, 0, 0));
    }));
    EXPECT_FALSE(Dlg.Execute());
}

TEST_F(DialogDemoTest, ValueListEditorOnAForm) {
    auto* Form = new TForm(FOwner.get());
    Form->SetCaption("More Settings");
    Form->SetBounds(20, 20, 384, 275);
    // The empty rectangle is enough because alClient sizes the grid to the form.
    auto* G = Child<TValueListEditor>(Form, "Grid", Rect(0, 0, 0, 0), alClient);
    G->TitleCaptions()->SetStrings(0, "Properties");
    G->TitleCaptions()->SetStrings(1, "Values");
    G->SetColWidths(0, 150);
    G->SetColWidths(1, 222);
    const TColor kFixed = 15461355;
    G->SetFixedColor(kFixed);
    G->SetKeyOptions({keyEdit, keyAdd, keyDelete});
    G->SetScrollBars(ssVertical);
    for (int I = 1; I <= 14; ++I)
        G->InsertRow("param" + std::to_string(I), std::to_string(I * 100), true);
    Form->Show();
    // Row 0 holds the titles, so this selects the value of param2. The form is shown first because
    // a hidden window cannot take the focus.
    G->SetRow(2);
    G->SetCol(1);
    G->SetFocus();
    Pump();
    ASSERT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/gui-value-list-editor.png"));
    EXPECT_EQ(ScreenColor(G, 5, 2), Rgb(kFixed));
    // Row 3 is not the selected one, and its key cell has the window colour: the fixed colour
    // belongs to the title row.
    EXPECT_EQ(ScreenColor(G, 5, G->CellRect(0, 3).Top + 2), Rgb(clWindow));
    EXPECT_TRUE(G->InplaceEditor()->Focused());
    // Aligned to the client area before the form had its window, and still there with its frame.
    EXPECT_EQ(G->BoundsRect(), Form->ClientRect());
    SCROLLBARINFO Bar;
    GetScrollBarInfo(G->Handle(), OBJID_VSCROLL, &Bar);
    EXPECT_FALSE(Bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
}

} // namespace
