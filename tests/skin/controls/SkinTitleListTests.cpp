// The main window's two lists as the application sets them up: the title list (report view, owner
// drawn, multi-select, whole-row selection, small images, a popup menu, skinned with "listview" and a
// "toolbutton" header, its bars at the right and bottom) and the three-column clip list beside it with
// bars of its own. Driven through the headless display's pointer.

#include "tests/skin/controls/ListViewTestSupport.h"
#include "tests/support/TestPaths.h"

#include "platform/gui/Menus.h"

#include "tests/skin/controls/TitleListSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace skin_controls_test {
namespace {

using namespace win;

constexpr int kTitleRows = 30;
constexpr TColor kRowInk = 0x202020;
constexpr TColor kRowFill = 0xE0F0FF;

using title_list::TColumnSpec;

class TitleListTest : public ScrollBarTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        auto C = ListViewControls();
        for (const TExtraControl& E : ListViewControls()) {
            const std::string Name = E.Entry.substr(0, E.Entry.find(':'));
            if (Name == "lv") C.push_back({"listview:listview", E.Keys});
            if (Name == "hdr") C.push_back({"toolbutton:button", E.Keys});
            if (Name == "vbar") C.push_back({"vscrollbar:scrollbar", E.Keys});
            if (Name == "hbar") {
                C.push_back({"hscrollbar:scrollbar", E.Keys});
                C.push_back({"bothhscrollbar:scrollbar", E.Keys});
            }
        }
        return C;
    }

    void SetUp() override {
        ScrollBarTest::SetUp();
        Form = new TForm(FOwner.get());
        Form->SetBounds(0, 0, 760, 260);
        Form->HandleNeeded();
        Images = new TImageList(Form);
        Images->SetSize(16, 16);
        Popup = new TPopupMenu(Form);
        Popup->Items()->Add(new TMenuItem(Popup));
        TitlesPanel = PanelOn(TRect{0, 0, 420, 200});
        ClipsPanel = PanelOn(TRect{430, 0, 720, 120});
        Titles = MakeList(TitlesPanel, TitleV, TitleH, title_list::kTitleColumns);
        title_list::SetUpAsTitleList(Titles);
        Titles->SetSmallImages(Images);
        Titles->PopupMenu = Popup;
        Titles->OnDrawHeaderSection = [this](TCanvas* C, TListColumn* Column, bool, const TRect& R) {
            HeaderCaptions.push_back(Column->Caption());
            C->Font()->SetColor(kRowInk);
            C->Brush()->SetStyle(bsClear);
            C->TextRect(R, R.Left + 4, R.Top + 2, Column->Caption());
        };
        Clips = MakeList(ClipsPanel, ClipV, ClipH, title_list::kClipColumns);
        Form->Show();
        Pump();
    }

    TPanel* PanelOn(TRect R) {
        auto* P = new TPanel(Form);
        P->SetParent(Form);
        P->SetBoundsRect(R);
        return P;
    }

    template <std::size_t N>
    TspSkinListView* MakeList(TPanel* Panel, TspSkinScrollBar*& VBar, TspSkinScrollBar*& HBar,
                              const TColumnSpec (&Columns)[N]) {
        const title_list::TBarredList B = title_list::MakeBarredList(Panel, Form, FSkin, Columns);
        VBar = B.V;
        HBar = B.H;
        TspSkinListView* L = B.List;
        L->OnDrawItem = [this](TCustomListView* Sender, TListItem* Item, TRect R, TOwnerDrawState) {
            DrawnRows.insert(Item->Index());
            TCanvas* C = Sender->Canvas();
            C->Brush()->SetColor(kRowFill);
            C->FillRect(R);
            C->Font()->SetColor(kRowInk);
            C->TextOut(R.Left + 2, R.Top, Item->Caption());
        };
        return L;
    }

    void Fill(TspSkinListView* L, int Rows) {
        L->Items()->BeginUpdate();
        for (int I = 0; I < Rows; ++I) {
            TListItem* It = L->Items()->Add();
            It->SetCaption("Title " + std::to_string(I + 1));
            for (int S = 1; S < L->Columns()->Count(); ++S)
                It->SubItems()->Add("cell");
        }
        L->Items()->EndUpdate();
        Pump();
    }
    // Clicks the middle of a control's rect R (in its own coordinates) on the screen.
    void ClickAt(TControl* C, TRect R) {
        const TPoint P = C->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
        Display().Click(P.X, P.Y);
        Pump();
    }

    TForm* Form = nullptr;
    TImageList* Images = nullptr;
    TPopupMenu* Popup = nullptr;
    TPanel* TitlesPanel = nullptr;
    TPanel* ClipsPanel = nullptr;
    TspSkinListView* Titles = nullptr;
    TspSkinListView* Clips = nullptr;
    TspSkinScrollBar *TitleV = nullptr, *TitleH = nullptr, *ClipV = nullptr, *ClipH = nullptr;
    std::vector<std::string> HeaderCaptions;
    std::set<int> DrawnRows;
};

TEST_F(TitleListTest, ThirtyRowsShowBothBarsAndScrollThroughThem) {
    Fill(Titles, kTitleRows);
    Fill(Clips, 2);
    Form->Update();
    Pump();

    // Both bars show; the columns are wider than the list and the rows taller.
    ASSERT_TRUE(TitleV->Visible());
    ASSERT_TRUE(TitleH->Visible());
    EXPECT_TRUE(TitleH->Both());
    const int PerPage = static_cast<int>(Titles->Send(LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_EQ(TitleV->Max(), kTitleRows - 1);
    EXPECT_EQ(TitleV->PageSize(), PerPage);
    EXPECT_EQ(TitleV->LargeChange(), PerPage);
    EXPECT_EQ(Titles->Left() + Titles->Width(), TitleV->Left());
    EXPECT_EQ(Titles->Top() + Titles->Height(), TitleH->Top());
    // The clip list fits and keeps its own bars hidden.
    EXPECT_FALSE(ClipV->Visible());
    EXPECT_FALSE(ClipH->Visible());

    // The look of the skin: the list's colours and the header's "toolbutton" picture; the header
    // handler was asked for every column in order.
    EXPECT_EQ(Titles->Color(), kSkinListBack);
    ASSERT_NE(Titles->HeaderHandle(), nullptr);
    EXPECT_GE(HeaderCaptions.size(), std::size(title_list::kTitleColumns));
    for (std::size_t I = 0; I < std::size(title_list::kTitleColumns); ++I)
        EXPECT_EQ(HeaderCaptions[I], title_list::kTitleColumns[I].Caption);
    std::set<int> Shown;
    for (int I = 0; I < std::min(kTitleRows, PerPage + 1); ++I)
        Shown.insert(I);
    EXPECT_EQ(DrawnRows, Shown);
    // The rows are on the screen: showing the bars resized the list while it painted, and the paint
    // covered what that uncovered.
    const TPoint Row0 = Titles->ClientToScreen(Titles->Items()->Item(0)->DisplayRect(drBounds).TopLeft());
    EXPECT_EQ(gdi::ColorRefFromPixel(Display().PixelAt(Row0.X + 100, Row0.Y + 1)), kRowFill);

    std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
    EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/skin-title-list.png"));

    // A click on the bar's forward button scrolls one row; the bar and the native list agree. The clip
    // list does not move.
    DrawnRows.clear();
    ClickAt(TitleV, TitleV->ButtonRect(TspSkinScrollBar::UpButton));
    EXPECT_EQ(TitleV->Position(), 1);
    EXPECT_EQ(Titles->TopItem(), Titles->Items()->Item(1));
    Form->Update();
    EXPECT_TRUE(DrawnRows.count(PerPage)) << "the row scrolled in is drawn";
    EXPECT_EQ(ClipV->Position(), 0);

    // Stepping to the end, then the list's own key handling back to the top: the bar follows the list.
    for (int I = 0; I < kTitleRows; ++I)
        ClickAt(TitleV, TitleV->ButtonRect(TspSkinScrollBar::UpButton));
    EXPECT_EQ(TitleV->Position(), kTitleRows - PerPage);
    EXPECT_EQ(Titles->TopItem(), Titles->Items()->Item(kTitleRows - PerPage));
    Titles->Items()->Item(0)->MakeVisible(false);
    Titles->Perform(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(TitleV->Position(), 0);
}

} // namespace
} // namespace skin_controls_test
