// The in-place editor: when it shows, what it loads and writes back, which keys it hands to the grid,
// its context menu, the double click across grid and editor, and its see-through look.
#include "tests/skin/extra/GridTestSupport.h"

#include "platform/gui/Clipbrd.h"
#include "platform/gui/Menus.h"
#include "platform/win/Keys.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"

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

TEST_F(GridEditTest, WhenTheEditorMayShow) {
    auto* G = Editable();
    auto* Other = MakeGrid(TRect(0, 200, 100, 300));
    const struct {
        TGridOptions Add, Remove;
        bool Mode, Active, Shows;
    } Cases[] = {
        {{}, {}, true, true, true},
        {{}, {goEditing}, true, true, false},
        {{goRowSelect}, {}, true, true, false},
        {{}, {}, false, true, false},
        {{}, {}, true, false, false},
        {{goAlwaysShowEditor}, {}, true, false, true},
    };
    const TGridOptions Base = G->Options();
    for (const auto& C : Cases) {
        G->SetOptions(Base + C.Add - C.Remove);
        if (C.Active)
            G->SetFocus();
        else
            Other->SetFocus();
        Pump();
        G->FEditorMode = C.Mode;
        EXPECT_EQ(G->CanEditShow(), C.Shows) << C.Mode << C.Active;
        G->SetOptions(Base);
    }
}

TEST_F(GridEditTest, OpeningByKeyClickAndTyping) {
    auto* G = Editable();
    EXPECT_FALSE(EditorShown(G));
    Key(win::VK_F2);
    ASSERT_TRUE(EditorShown(G));
    EXPECT_EQ(G->InplaceEditor()->Text(), "one");
    EXPECT_EQ(G->InplaceEditor()->BoundsRect(), G->CellRect(1, 1));
    Key(win::VK_RETURN); // Enter closes it again
    EXPECT_FALSE(EditorShown(G));

    // A click on the current cell opens it; a click on another cell only moves there.
    const TRect Two = G->CellRect(2, 1);
    ClickAt(G, Two.Left + 5, Two.Top + 5);
    EXPECT_EQ(G->Col(), 2);
    EXPECT_FALSE(EditorShown(G));
    FSession->Clock().Advance(1000); // not a double click
    ClickAt(G, Two.Left + 5, Two.Top + 5);
    ASSERT_TRUE(EditorShown(G));
    EXPECT_EQ(G->InplaceEditor()->Text(), "two");
    Key(win::VK_RETURN);

    // Typing on a cell replaces its text; each keystroke is in the cell at once, and the editor is
    // not loaded again meanwhile.
    Key(win::VK_LEFT);
    Type("a");
    ASSERT_TRUE(EditorShown(G));
    EXPECT_EQ(G->InplaceEditor()->Text(), "a");
    EXPECT_EQ(G->GetCells(1, 1), "a");
    Type("b");
    EXPECT_EQ(G->GetCells(1, 1), "ab");
    EXPECT_EQ(G->InplaceEditor()->SelStart(), 2);
    EXPECT_EQ(G->InplaceEditor()->SelLength(), 0);
    // A text set from code is loaded.
    G->SetCells(1, 1, "zz");
    EXPECT_EQ(G->InplaceEditor()->Text(), "zz");
}

TEST_F(GridEditTest, AFailingWriteStillHidesTheEditor) {
    auto* G = Editable();
    Key(win::VK_F2);
    ASSERT_TRUE(EditorShown(G));
    G->OnSetText = [](int, int, const std::string&) { throw Exception("rejected"); };
    EXPECT_THROW(G->HideEditor(), Exception);
    EXPECT_FALSE(EditorShown(G));
    G->OnSetText = nullptr;
    G->SetCells(1, 1, "later"); // the editor forgot its cell: nothing is written back
    EXPECT_EQ(G->GetCells(1, 1), "later");
}

TEST_F(GridEditTest, KeysTheEditorHandsToTheGrid) {
    const struct {
        bool Always;
        unsigned VK;
        int Col, Row;
    } Cases[] = {
        {false, win::VK_LEFT, 2, 1}, {true, win::VK_LEFT, 1, 1},  {false, win::VK_RIGHT, 2, 1},
        {true, win::VK_RIGHT, 3, 1}, {false, win::VK_DOWN, 2, 2}, {true, win::VK_HOME, 1, 1},
        {false, win::VK_HOME, 2, 1},
    };
    for (const auto& C : Cases) {
        auto* G = Editable();
        G->MoveCurrent(2, 1, true, false);
        if (C.Always)
            G->SetOptions(G->Options() + TGridOptions{goAlwaysShowEditor});
        else
            Key(win::VK_F2);
        Pump();
        ASSERT_TRUE(EditorShown(G));
        // The caret at the side the key leaves by.
        auto* E = G->InplaceEditor();
        if (C.Always) E->SetSelStart(C.VK == win::VK_RIGHT ? static_cast<int>(E->Text().size()) : 0);
        Key(C.VK);
        EXPECT_EQ(G->Col(), C.Col) << C.Always << " " << C.VK;
        EXPECT_EQ(G->Row(), C.Row) << C.Always << " " << C.VK;
        G->SetVisible(false);
    }
}

TEST_F(GridEditTest, AGridThatRefusesChangesKeepsTheText) {
    auto* G = Editable();
    G->EditLimit = -1; // no modification
    Key(win::VK_F2);
    ASSERT_TRUE(EditorShown(G));
    Clipboard()->SetAsText("pasted");
    Key(win::VK_INSERT, {ssShift});
    Type("x");
    Key(win::VK_DELETE);
    EXPECT_EQ(G->InplaceEditor()->Text(), "one");
    EXPECT_EQ(G->GetCells(1, 1), "one");
}

TEST_F(GridEditTest, TheContextMenuTakesItsCaptionsFromTheGridsSkin) {
    auto* G = Editable(TRect(0, 0, 330, 130), "grid");
    Key(win::VK_F2);
    ASSERT_TRUE(EditorShown(G));
    auto* E = G->InplaceEditor();
    auto Fourth = [&] {
        E->Perform(win::WM_CONTEXTMENU, reinterpret_cast<win::WPARAM>(E->Handle()), win::MAKELPARAM(-1, -1));
        EXPECT_NE(E->SysPopupMenu(), nullptr);
        return E->SysPopupMenu() ? E->SysPopupMenu()->Items()->Items(3)->Caption() : std::string();
    };
    EXPECT_EQ(Fourth(), "Copy");
    auto* Strings = new TspResourceStrData(FOwner.get());
    Strings->ResStrings()->Clear();
    Strings->ResStrings()->Add("EDIT_COPY=Kopieren");
    FSkin->SetResourceStrData(Strings);
    EXPECT_EQ(Fourth(), "Kopieren");
    EXPECT_EQ(E->SysPopupMenu()->Items()->Items(0)->Caption(), "Undo"); // no text of its own
    FSkin->SetResourceStrData(nullptr);
}

TEST_F(GridEditTest, ADoubleClickFromTheGridIntoTheEditor) {
    auto* G = Editable();
    int DoubleClicks = 0;
    G->OnDblClick = [&](TObject*) { ++DoubleClicks; };
    Key(win::VK_F2); // make the editor once
    Key(win::VK_RETURN);
    const TRect Cell = G->CellRect(1, 1);
    const int X = Cell.Left + 10, Y = Cell.Top + 10;
    auto ClickTwice = [&](std::uint64_t Start, std::uint64_t Gap) {
        DoubleClicks = 0;
        G->SetFocus();
        G->HideEditor();
        const std::uint64_t Now = FSession->Clock().Peek();
        if (Start > Now) FSession->Clock().Advance(Start - Now);
        ClickAt(G, X, Y); // opens the editor under the mouse
        EXPECT_TRUE(EditorShown(G));
        FSession->Clock().Advance(Gap);
        ClickAt(G, X, Y); // lands in the editor
        return DoubleClicks;
    };
    EXPECT_EQ(ClickTwice(0, 100), 1);
    EXPECT_EQ(ClickTwice(0, 2000), 0);
    // Across the wrap of the 32-bit tick count the distance is still the real one.
    EXPECT_EQ(ClickTwice(0xFFFFFFC0ull, 100), 1);
    // 25 days apart is not a double click.
    EXPECT_EQ(ClickTwice(0, 25ull * 24 * 3600 * 1000), 0);
    // A lone click in an open editor is a single click, whatever the time.
    DoubleClicks = 0;
    FSession->Clock().Advance(25ull * 24 * 3600 * 1000);
    ClickAt(G, X, Y);
    EXPECT_EQ(DoubleClicks, 0);
}

TEST_F(GridEditTest, TheEditorIsSeeThroughOverASkinBackground) {
    auto* Plain = Editable(TRect(0, 0, 330, 130), "grid");
    auto* Pictured = Editable(TRect(0, 140, 330, 270), "gridbg");
    for (auto* G : {Plain, Pictured}) {
        G->SetFocus();
        Key(win::VK_F2);
        ASSERT_TRUE(EditorShown(G));
    }
    EXPECT_FALSE(Plain->InplaceEditor()->Transparent());
    EXPECT_TRUE(Pictured->InplaceEditor()->Transparent());
    // The background picture shows beside the text inside the editor.
    const TRect R = Pictured->CellRect(1, 1);
    const TColor Under = ScreenAt(Pictured, R.Right - 3, R.Bottom - 3);
    EXPECT_NE(Under, ColorToRGB(clWindow));
    EXPECT_NE(Under, kSkinBG);
}

} // namespace
