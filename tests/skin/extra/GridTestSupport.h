/*
 * Puts skinned string grids and scroll bars on a shown form and drives them with simulated mouse
 * and keyboard input, so that tests can check painted pixels, edits and repaint requests. The
 * picture and the descriptions reach the base fixture through its two overrides, and a grid picks
 * one description by name. The input helpers pump messages before they return, so a test can look
 * at the result straight away. Grids, bars and the form belong to FOwner, so tests need not delete
 * them.
 */
#pragma once
// The grids' fixture: a shown form over the control fixture's skin with grid descriptions added. Their
// cell pictures are plain colours, so a painted cell tells which picture it came from:
//   cells.bmp 20 x 60: fixed (0,0)-(20,20), select (0,20)-(20,40), focus (0,40)-(20,60).
// "grid" has all three, "gridselect" only the select picture, "gridfocus" only the focus picture,
// "gridnofixed" no fixed picture, "gridbg" all three over a background picture.

#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinGridEdit.h"
#include "skin/extra/SkinStringGrid.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Surface.h"
#include "platform/gui/Forms.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>

namespace skin_grid_test {

using namespace skin_controls_test;

constexpr TColor kFixedPic = 0x806020, kSelectPic = 0x208060, kFocusPic = 0x602080;
constexpr TColor kLines = 0x00C000, kSkinBG = 0xE0F0F0;
constexpr int kSkinCellHeight = 20;

// The bands are half-open and match the cell rectangles in the descriptions: Y = 19 is still
// fixed, Y = 20 is select and Y = 40 is focus. X plays no part.
inline TColor CellsPicture(int, int Y) {
    return Y < 20 ? kFixedPic : Y < 40 ? kSelectPic : kFocusPic;
}

inline std::vector<TExtraControl> GridControls() {
    // The grids' picture is the only extra one, so its index is the first after the fixture's own
    // pictures.
    const std::string Pic = "pictureindex=" + std::to_string(kFixturePictures) + "\n";
    // Every piece ends in a newline, so pieces can be joined in any combination; a grid goes
    // without a cell picture when its rectangle's line is left out.
    const std::string Common =
        Pic + "linescolor=" + std::to_string(kLines) + "\nbgcolor=" + std::to_string(kSkinBG) +
        "\nfontcolor=0\nselectfontcolor=16777215\nfocusfontcolor=65535\nfixedfontcolor=0\n"
        "cellleftoffset=2\ncellrightoffset=2\ncelltextrect=2,2,18,18\n"
        "fixedcellleftoffset=2\nfixedcellrightoffset=2\nfixedcelltextrect=2,2,18,18\n";
    const std::string Fixed = "fixedcellrect=0,0,20,20\n";
    const std::string Select = "selectcellrect=0,20,20,40\n";
    const std::string Focus = "focuscellrect=0,40,20,60\n";
    return {{"grid:grid", Common + Fixed + Select + Focus},
            {"gridselect:grid", Common + Fixed + Select},
            {"gridfocus:grid", Common + Fixed + Focus},
            {"gridnofixed:grid", Common + Select + Focus},
            {"gridbg:grid", Common + Fixed + Select + Focus + "bgpictureindex=2\n"}};
}

// A string grid with its protected parts in reach and its invalidations recorded.
class TGridProbe : public TspSkinStringGrid {
public:
    using TspSkinCustomGrid::FEditorMode;
    using TspSkinCustomGrid::MoveCurrent;
    using TspSkinStringGrid::TspSkinStringGrid;
    int EditLimit = 0;
    // Grows only while Record is true and is not emptied here, so a test can leave the setup's
    // repaints out by switching Record on late.
    std::vector<TRect> Invalidated;
    bool Record = false;
    std::function<void(int, int, const std::string&)> OnSetText;

protected:
    int GetEditLimit() override { return EditLimit; }
    void InvalidateScreen(const TRect& R, bool Erase) override {
        if (Record) Invalidated.push_back(R);
        TspSkinStringGrid::InvalidateScreen(R, Erase);
    }
    // The callback runs after the inherited call, so it sees the grid with the edit already
    // handled. An empty std::function would throw when called, hence the check.
    void SetEditText(int ACol, int ARow, const std::string& Value) override {
        TspSkinStringGrid::SetEditText(ACol, ARow, Value);
        if (OnSetText) OnSetText(ACol, ARow, Value);
    }
};

class GridTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override {
        return {{"cells.bmp", 20, 60, CellsPicture}};
    }
    std::vector<TExtraControl> ExtraControls() const override { return GridControls(); }

    void SetUp() override {
        SkinControlTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        Form = new TForm(FOwner.get());
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 500, 400);
        Form->Show();
        Pump();
    }
    void TearDown() override {
        // The owner goes first, taking the form and its controls with it while the application
        // object still exists; Form dangles from here on.
        FOwner.reset();
        FApp.reset();
        SkinControlTest::TearDown();
    }

    // A grid on the form at R, skinned by Skin ("" for the default look).
    TGridProbe* MakeGrid(TRect R, const std::string& Skin = "") {
        auto* G = new TGridProbe(FOwner.get());
        G->SetParent(Form);
        G->SetBoundsRect(R);
        // Without a name no skin data is set at all, which leaves the grid in its default look.
        if (!Skin.empty()) {
            G->SkinDataName = Skin;
            G->SetSkinData(FSkin);
        }
        Pump();
        return G;
    }
    // Unlike MakeGrid, this sets only the skin name: the caller hands over the skin data and
    // pumps.
    TspSkinScrollBar* MakeBar(TScrollBarKind Kind, TRect R) {
        auto* B = new TspSkinScrollBar(FOwner.get());
        B->SetKind(Kind);
        B->SkinDataName = Kind == sbVertical ? kspVScrollBarName : kspHScrollBarName;
        B->SetParent(Form);
        B->SetBoundsRect(R);
        return B;
    }
    TPoint Screen(TControl* C, int X, int Y) { return C->ClientToScreen(TPoint(X, Y)); }
    void ClickAt(TControl* C, int X, int Y) {
        const TPoint P = Screen(C, X, Y);
        Display().Click(P.X, P.Y);
        Pump();
    }
    // Modifiers go down before the key and come up after it in reverse order: Ctrl+Shift+Home
    // presses Ctrl, Shift, Home, then releases Shift and Ctrl.
    void Key(unsigned VK, TShiftState Shift = {}) {
        std::vector<unsigned> Mods;
        if (Shift.Contains(ssCtrl)) Mods.push_back(win::VK_CONTROL);
        if (Shift.Contains(ssShift)) Mods.push_back(win::VK_SHIFT);
        if (Shift.Contains(ssAlt)) Mods.push_back(win::VK_MENU);
        for (unsigned M : Mods)
            Display().KeyDown(M);
        Display().KeyPress(VK);
        for (auto It = Mods.rbegin(); It != Mods.rend(); ++It)
            Display().KeyUp(*It);
        Pump();
    }
    void Type(const std::string& S) {
        for (char C : S) {
            // The cast matters because std::isalpha is undefined for negative char values. Letters
            // share the key code of their capital, so 'a' sends key 0x41 with the text "a", and
            // 'A' the same key with "A"; a digit's code is already its key.
            const auto U = static_cast<unsigned char>(C);
            Display().KeyPress(std::isalpha(U) ? static_cast<unsigned>(std::toupper(U)) : U,
                               std::string(1, C));
        }
        Pump();
    }
    using HeadlessGuiTest::ScreenAt;
    // Takes client coordinates of C and pumps first, so that pending paints are on the screen
    // before the pixel is read.
    TColor ScreenAt(TControl* C, int X, int Y) {
        Pump();
        const TPoint P = Screen(C, X, Y);
        return ScreenAt(P.X, P.Y);
    }
    void SavePng(const std::string& Name) {
        Pump();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        // A failed save marks the test as failed but lets it run on.
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }

    std::unique_ptr<TApplication> FApp;
    TForm* Form = nullptr;
};

} // namespace skin_grid_test
