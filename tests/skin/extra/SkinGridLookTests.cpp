// The grid's two looks: lines and fills without a skin, the cell pictures of a skin description and
// their stand-ins, the row height taken from the skin, the string grid's cell colours, a mirrored grid,
// and pictures of the grids to look at.
#include "tests/skin/extra/GridTestSupport.h"

#include <filesystem>

namespace {

using namespace skin_grid_test;

class GridLookTest : public GridTest {
protected:
    // The middle of a cell on the screen.
    TColor CellColor(TspSkinCustomGrid* G, int C, int R) {
        const TRect Cell = G->CellRect(C, R);
        return ScreenAt(G, (Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2);
    }
};

TEST_F(GridLookTest, DefaultLookLinesAndFills) {
    auto* G = MakeGrid(TRect(0, 0, 200, 100));
    G->SetFocus();
    Pump();
    // Lines in the line colour after each cell; the fixed cells in their colour, the current cell
    // with a focus frame, the area right of the grid in the grid's colour.
    EXPECT_EQ(ScreenAt(G, 64, 40), ColorToRGB(clWindowText));
    EXPECT_EQ(ScreenAt(G, 100, 24), ColorToRGB(clWindowText));
    EXPECT_EQ(CellColor(G, 0, 2), ColorToRGB(clBtnFace));
    EXPECT_EQ(CellColor(G, 2, 2), ColorToRGB(clWindow));
    G->SetSelection({1, 1, 2, 2});
    EXPECT_EQ(CellColor(G, 1, 1), ColorToRGB(clHighlight));
    EXPECT_EQ(CellColor(G, 2, 2), ColorToRGB(clWindow)); // the focused cell is not filled

    // A silver grid draws its lines grey whatever the line colour says.
    G->SetColor(clSilver);
    G->SetGridLineColor(clRed);
    EXPECT_EQ(ScreenAt(G, 64, 40), ColorToRGB(clGray));
    G->SetColor(clWindow);
    EXPECT_EQ(ScreenAt(G, 64, 40), ColorToRGB(clRed));
    // Lines switched off in the body are drawn in the body's colour.
    G->SetOptions({goFixedVertLine, goFixedHorzLine});
    EXPECT_EQ(ScreenAt(G, 129, 40), ColorToRGB(clWindow));
}

TEST_F(GridLookTest, SkinCellPicturesAndTheirStandIns) {
    const struct {
        const char* Skin;
        bool RowSelect;
        TColor Fixed, Focused, Selected;
    } Cases[] = {
        {"grid", false, kFixedPic, kFocusPic, kSelectPic},
        {"gridselect", false, kFixedPic, kSelectPic, kSelectPic},
        {"gridfocus", false, kFixedPic, kFocusPic, kFocusPic},
        {"grid", true, kFixedPic, kFocusPic, kFocusPic},
    };
    for (const auto& C : Cases) {
        auto* G = MakeGrid(TRect(0, 0, 200, 100), C.Skin);
        if (C.RowSelect) G->SetOptions(G->Options() + TGridOptions{goRowSelect});
        G->SetFocus();
        G->MoveCurrent(1, 1, true, false);
        G->MoveCurrent(2, 2, false, false);
        Pump();
        EXPECT_EQ(G->DefaultRowHeight(), kSkinCellHeight) << C.Skin;
        EXPECT_EQ(CellColor(G, 0, 1), kFixedPic) << C.Skin;
        EXPECT_EQ(CellColor(G, C.RowSelect ? 1 : 2, 2), C.Focused) << C.Skin;
        EXPECT_EQ(CellColor(G, 1, 1), C.Selected) << C.Skin;
        EXPECT_EQ(CellColor(G, 3, 3), kSkinBG) << C.Skin;
        if (!C.RowSelect) EXPECT_EQ(ScreenAt(G, 64, 70), kLines) << C.Skin;
        G->SetVisible(false);
    }

    // Without a fixed picture the grid keeps its default look.
    auto* G = MakeGrid(TRect(0, 0, 200, 100), "gridnofixed");
    EXPECT_FALSE(G->Skinned());
    EXPECT_EQ(CellColor(G, 0, 1), ColorToRGB(clBtnFace));
    EXPECT_EQ(G->DefaultRowHeight(), kGridDefaultRowHeight);
}

TEST_F(GridLookTest, TheSkinsCellHeightReplacesOwnRowHeights) {
    auto* G = MakeGrid(TRect(0, 0, 200, 100));
    G->SetRowHeights(2, 50);
    G->SkinDataName = "grid";
    G->SetSkinData(FSkin);
    EXPECT_EQ(G->DefaultRowHeight(), kSkinCellHeight);
    EXPECT_EQ(G->GetRowHeights(2), kSkinCellHeight);

    G->UseSkinCellHeight = false;
    G->SetRowHeights(2, 50);
    G->ChangeSkinData();
    EXPECT_EQ(G->GetRowHeights(2), 50);
}

TEST_F(GridLookTest, CellParametersPaintOnASkinnedGrid) {
    auto* G = MakeGrid(TRect(0, 0, 200, 100), "grid");
    G->OnGetCellParam = [](TObject*, int C, int R, TGridDrawState, TColor& BG, bool& Fill, TColor&) {
        if (C == 2 && R == 3) {
            BG = clRed;
            Fill = true;
        }
    };
    G->InvalidateGrid();
    EXPECT_EQ(CellColor(G, 2, 3), ColorToRGB(clRed));
    EXPECT_EQ(CellColor(G, 3, 3), kSkinBG);
}

TEST_F(GridLookTest, AWallpaperShowsUnderTheBodyCells) {
    auto* G = MakeGrid(TRect(0, 0, 200, 100));
    TBitmap Paper;
    Paper.SetSize(8, 8);
    Paper.Canvas()->Brush()->SetColor(clLime);
    Paper.Canvas()->FillRect(TRect(0, 0, 8, 8));
    G->SetWallpaper(&Paper);
    EXPECT_TRUE(G->Transparent());
    EXPECT_EQ(CellColor(G, 2, 2), ColorToRGB(clLime));
    EXPECT_EQ(CellColor(G, 0, 2), ColorToRGB(clBtnFace)); // fixed cells still fill
    G->SetTransparent(false);
    EXPECT_EQ(CellColor(G, 2, 2), ColorToRGB(clWindow));
}

TEST_F(GridLookTest, ARightToLeftGridMirrorsCellsAndHitTest) {
    auto* G = MakeGrid(TRect(0, 0, 200, 100));
    G->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(G->CellRect(0, 1), TRect(136, 25, 200, 49));
    EXPECT_EQ(G->MouseCoord(190, 30), (TGridCoord{0, 1}));
    EXPECT_EQ(G->MouseCoord(100, 30), (TGridCoord{1, 1}));
    // The fixed column now lies at the right edge.
    EXPECT_EQ(ScreenAt(G, 170, 60), ColorToRGB(clBtnFace));
    EXPECT_EQ(ScreenAt(G, 30, 60), ColorToRGB(clWindow));
    ClickAt(G, 100, 60);
    EXPECT_EQ(G->Col(), 1);
    EXPECT_EQ(G->Row(), 2);
}

// Pictures to look at: without a skin, in the fixture skin and in the application's skin, each with
// a selection, the editor open on a cell, and fixed rows and columns.
TEST_F(GridLookTest, Pictures) {
    auto Fill = [](TspSkinStringGrid* G) {
        G->SetColCount(5);
        G->SetRowCount(8);
        for (int C = 1; C < 5; ++C)
            G->SetCells(C, 0, "Col " + std::to_string(C));
        for (int R = 1; R < 8; ++R) {
            G->SetCells(0, R, "Row " + std::to_string(R));
            for (int C = 1; C < 5; ++C)
                G->SetCells(C, R, std::to_string(R * 10 + C));
        }
        G->SetOptions(G->Options() + TGridOptions{goEditing});
    };
    TspSkinData* AppSkin = nullptr;
    const std::string AppIni = testing_support::BinaryDir() + "/bin/Skins/Vantlor/Skin.ini";
    if (std::filesystem::exists(AppIni)) {
        AppSkin = new TspSkinData(FOwner.get());
        AppSkin->LoadFromFile(AppIni);
    }
    const struct {
        const char* Png;
        TspSkinData* Skin;
    } Looks[] = {
        {"skin-grid-default.png", nullptr}, {"skin-grid-fixture.png", FSkin}, {"skin-grid-app.png", AppSkin}};
    for (const auto& L : Looks) {
        if (L.Skin == nullptr && std::string(L.Png) == "skin-grid-app.png") continue;
        Form->SetColor(clBtnFace);
        auto* Selecting = MakeGrid(TRect(8, 8, 300, 150));
        auto* Editing = MakeGrid(TRect(8, 170, 300, 310));
        auto* V = MakeBar(sbVertical, TRect(302, 8, 320, 150));
        auto* H = MakeBar(sbHorizontal, TRect(8, 152, 300, 168));
        for (auto* G : {Selecting, Editing}) {
            Fill(G);
            if (L.Skin) {
                G->SetSkinData(L.Skin);
            }
        }
        // A bar without a description in the skin takes its default size: placed again after.
        for (auto* B : {V, H})
            if (L.Skin) B->SetSkinData(L.Skin);
        V->SetBoundsRect(TRect(302, 8, 320, 150));
        H->SetBoundsRect(TRect(8, 152, 300, 168));
        Selecting->SetOptions(Selecting->Options() - TGridOptions{goEditing});
        Selecting->SetVScrollBar(V);
        Selecting->SetHScrollBar(H);
        Selecting->MoveCurrent(1, 2, true, true);
        Selecting->MoveCurrent(3, 4, false, true);
        Editing->SetFocus();
        Editing->MoveCurrent(2, 3, true, true);
        Editing->SetEditorMode(true);
        Pump();
        ASSERT_NE(Editing->InplaceEditor(), nullptr);
        EXPECT_TRUE(Editing->InplaceEditor()->EditVisible());
        SavePng(L.Png);
        for (TControl* C : std::initializer_list<TControl*>{Selecting, Editing, V, H})
            C->SetVisible(false);
    }
}

} // namespace
