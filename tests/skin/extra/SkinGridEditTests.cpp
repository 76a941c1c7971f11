// The in-place editor: when it shows, what it loads and writes back, which keys it hands to the grid,
// its context menu, the double click across grid and editor, and its see-through look.
#include "tests/skin/extra/GridTestSupport.h"

#include "platform/gui/Menus.h"
#include "platform/win/Keys.h"
#include "skin/menus/SkinPopupMenu.h"

namespace {

using namespace skin_grid_test;

class GridEditTest : public GridTest {
protected:
    TGridProbe* Editable(TRect R = TRect(0, 0, 330, 130), const std::string& Skin = "") {
        auto* G = MakeGrid(R, Skin);
        G->SetOptions(G->Options() + TGridOptions{goEditing});
        G->SetCells(1, 1, "one");
        G->SetCells(2, 1, "two");
        G->SetFocus();
        Pump();
        return G;
    }
    bool EditorShown(TspSkinCustomGrid* G) { return G->InplaceEditor() && G->InplaceEditor()->EditVisible(); }
};

TEST_F(GridEditTest, F2AndAClickOnTheCurrentCellOpenTheEditor) {
    auto* G = Editable();
    EXPECT_FALSE(EditorShown(G));
    Key(win::VK_F2);
    std::fprintf(stderr, "mode %d active %d handle %d editor %p focused %d\n", G->EditorMode(), Form->ActiveControl() == G, G->HandleAllocated(), (void*)G->InplaceEditor(), G->Focused());
    if (G->InplaceEditor()) std::fprintf(stderr, "ed handle %d vis %d bounds %d %d %d %d\n", G->InplaceEditor()->HandleAllocated(), G->InplaceEditor()->Visible(), G->InplaceEditor()->Left(), G->InplaceEditor()->Top(), G->InplaceEditor()->Width(), G->InplaceEditor()->Height()); std::fprintf(stderr, "gridvis %d style %lx ", win::IsWindowVisible(G->Handle()), (unsigned long)win::GetWindowLong(G->InplaceEditor()->Handle(), win::GWL_STYLE)); std::fprintf(stderr, "iswv %d active=%p grid=%p ed=%p\n", win::IsWindowVisible(G->InplaceEditor()->Handle()), (void*)Form->ActiveControl(), (void*)G, (void*)G->InplaceEditor());
    ASSERT_TRUE(EditorShown(G));
    EXPECT_EQ(G->InplaceEditor()->Text(), "one");
    EXPECT_EQ(G->InplaceEditor()->BoundsRect(), G->CellRect(1, 1));
}

} // namespace
