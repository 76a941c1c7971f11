// The skinned list view against the platform list view: which attached bar shows in each view, what
// range it gets, how a bar's move scrolls the list, when the parent is realigned, and the skin's look.

#include "skin/controls/InstallSkinControls.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"
#include "tests/skin/controls/ListViewTestSupport.h"

#include <gtest/gtest.h>

namespace skin_controls_test {
namespace {

using namespace win;

struct TViewCase {
    const char* Name;
    TViewStyle Style;
    int Rows;
    int ColumnWidth;
    bool VShown;
    bool HShown;
};

class ListViewBarsTest : public ListViewTest, public testing::WithParamInterface<TViewCase> {};

// Each view shows the bars its content needs, fills them from the native scroll state, and keeps the
// corner free on the horizontal bar exactly while the vertical one shows.
TEST_P(ListViewBarsTest, VisibilityAndRangePerView) {
    const TViewCase& C = GetParam();
    Lv->SetViewStyle(C.Style);
    AddColumns({C.ColumnWidth});
    AddRows(C.Rows);
    Lv->UpDateScrollBars();
    EXPECT_EQ(V->Visible(), C.VShown);
    EXPECT_EQ(H->Visible(), C.HShown);
    EXPECT_EQ(H->Both(), C.VShown);
    const int PerPage = static_cast<int>(Lv->Send(LVM_GETCOUNTPERPAGE, 0, 0));
    if (C.VShown) {
        EXPECT_EQ(V->Min(), 0);
        EXPECT_EQ(V->Max(), NativeMax(SB_VERT));
        if (C.Style == vsReport) {
            EXPECT_EQ(V->PageSize(), PerPage);
            EXPECT_EQ(V->SmallChange(), 1);
            EXPECT_EQ(V->LargeChange(), PerPage);
        } else {
            EXPECT_EQ(V->PageSize(), Lv->Height());
            EXPECT_EQ(V->SmallChange(), std::max(1, RowHeight() / 2));
        }
    }
    if (C.HShown) {
        EXPECT_EQ(H->Max(), NativeMax(SB_HORZ));
        if (C.Style == vsList) {
            EXPECT_EQ(H->PageSize(), Lv->Width() / Lv->Items()->Item(0)->DisplayRect(drBounds).Width());
            EXPECT_EQ(H->SmallChange(), 1);
            EXPECT_EQ(H->LargeChange(), 1);
        } else {
            EXPECT_EQ(H->PageSize(), Lv->Width());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ListViewBarsTest,
                         testing::Values(TViewCase{"ReportFits", vsReport, 3, 100, false, false},
                                         TViewCase{"ReportTall", vsReport, 50, 100, true, false},
                                         TViewCase{"ReportWide", vsReport, 3, 400, false, true},
                                         TViewCase{"ReportBoth", vsReport, 50, 400, true, true},
                                         TViewCase{"ListFits", vsList, 3, 100, false, false},
                                         TViewCase{"ListWide", vsList, 300, 100, false, true},
                                         TViewCase{"IconsFit", vsIcon, 2, 100, false, false},
                                         TViewCase{"IconsTall", vsIcon, 40, 100, true, false},
                                         TViewCase{"SmallIconsTall", vsSmallIcon, 300, 100, true, false}),
                         [](const testing::TestParamInfo<TViewCase>& I) {
                             return std::string(I.param.Name);
                         });

// Growing the list past its page shows the vertical bar and realigns the parent once; shrinking it
// back hides the bar and realigns once more. The pushes the realignment causes are not re-entered.
TEST_F(ListViewTest, OneRealignPerVisibilityChange) {
    AddColumns({100});
    AddRows(2);
    const int Before = Parent->Aligns;
    ASSERT_FALSE(V->Visible());
    AddRows(40);
    EXPECT_TRUE(V->Visible());
    EXPECT_TRUE(H->Both());
    EXPECT_EQ(Parent->Aligns - Before, 1);
    // The list made room for the bar.
    EXPECT_EQ(Lv->Width(), 200 - kBarThickness);

    Lv->Items()->BeginUpdate();
    while (Lv->Items()->Count() > 2)
        Lv->Items()->Delete(Lv->Items()->Count() - 1);
    Lv->Items()->EndUpdate();
    Pump();
    Lv->UpDateScrollBars();
    EXPECT_FALSE(V->Visible());
    EXPECT_FALSE(H->Both());
    EXPECT_EQ(Parent->Aligns - Before, 2);
    EXPECT_EQ(Lv->Width(), 200);
}

// Hidden lists never show bars, and the bars follow the list when it is shown or hidden.
TEST_F(ListViewTest, BarsFollowTheListsVisibility) {
    AddColumns({100});
    AddRows(50);
    ASSERT_TRUE(V->Visible());
    Lv->SetVisible(false);
    EXPECT_FALSE(V->Visible());
    EXPECT_FALSE(H->Visible());
    Lv->UpDateScrollBars();
    EXPECT_FALSE(V->Visible());
    Lv->SetVisible(true);
    EXPECT_TRUE(V->Visible());
}

// A list narrower or lower than 6 pixels leaves its bars alone.
TEST_F(ListViewTest, TinyListNeverUpdatesItsBars) {
    Lv->SetAlign(alNone);
    AddColumns({400});
    for (TRect R : {TRect{0, 0, 5, 150}, TRect{0, 0, 150, 5}}) {
        SCOPED_TRACE(R.Width());
        Lv->SetBoundsRect(R);
        AddRows(50);
        Lv->UpDateScrollBars();
        EXPECT_FALSE(V->Visible());
        EXPECT_FALSE(H->Visible());
    }
    Lv->SetBoundsRect(TRect{0, 0, 6, 150});
    Lv->UpDateScrollBars();
    EXPECT_TRUE(V->Visible());
}

// In report view a bar step of 3 scrolls three rows, and the bar keeps its position (the list's own
// update after the scroll pushes the same position back).
TEST_F(ListViewTest, ReportBarMoveScrollsWholeRows) {
    AddColumns({100});
    AddRows(60);
    ASSERT_TRUE(V->Visible());
    V->SetPosition(3);
    Pump();
    EXPECT_EQ(Lv->TopItem(), Lv->Items()->Item(3));
    EXPECT_EQ(GetScrollPos(Lv->Handle(), SB_VERT), 3);
    V->SetPosition(1);
    Pump();
    EXPECT_EQ(Lv->TopItem(), Lv->Items()->Item(1));
    EXPECT_EQ(V->Position(), 1);
}

// The list style never shows the vertical bar, and moves sideways by one line message per position.
TEST_F(ListViewTest, ListStyleScrollsOneLinePerPosition) {
    Lv->SetViewStyle(vsList);
    AddColumns({100});
    AddRows(300);
    ASSERT_FALSE(V->Visible());
    ASSERT_TRUE(H->Visible());
    Lv->LineScrolls = 0;
    H->SetPosition(3);
    EXPECT_EQ(Lv->LineScrolls, 3);
    EXPECT_EQ(GetScrollPos(Lv->Handle(), SB_HORZ), 3);
    H->SetPosition(1);
    EXPECT_EQ(Lv->LineScrolls, 5);
    EXPECT_EQ(GetScrollPos(Lv->Handle(), SB_HORZ), 1);
}

// The icon views move by pixels.
TEST_F(ListViewTest, IconViewBarMovesByPixels) {
    Lv->SetViewStyle(vsIcon);
    AddRows(40);
    ASSERT_TRUE(V->Visible());
    V->SetPosition(17);
    EXPECT_EQ(GetScrollPos(Lv->Handle(), SB_VERT), 17);
}

// Icon views with an empty list measure no item: their steps fall back to 1.
TEST_F(ListViewTest, EmptyIconViewsReadNoItem) {
    for (TViewStyle Style : {vsIcon, vsSmallIcon, vsList}) {
        Lv->SetViewStyle(Style);
        EXPECT_NO_THROW(Lv->UpDateScrollBars());
        EXPECT_NO_THROW(Lv->ChangeSkinData());
    }
    Lv->SetViewStyle(vsIcon);
    Lv->UpDateScrollBars();
    EXPECT_EQ(V->SmallChange(), 1);
    EXPECT_NO_THROW(V->SetPosition(V->Position() + 1));
}

// The native frame and bars never take room: the whole window is the list's client area.
TEST_F(ListViewTest, NativeBarsTakeNoRoom) {
    AddColumns({400});
    AddRows(60);
    RECT R{};
    GetClientRect(Lv->Handle(), &R);
    EXPECT_EQ(R.right, Lv->Width());
    EXPECT_EQ(R.bottom, Lv->Height());
    EXPECT_EQ(Lv->Perform(CM_SENCPAINT, 0, 0), kSENCPaintReply);
}

// The look comes from the "listview" description, the default font and colour without one.
TEST_F(ListViewTest, SkinLook) {
    TFont Default;
    Default.SetName("Verdana");
    Default.SetHeight(11);
    Lv->SetDefaultFont(&Default);
    Lv->SetDefaultColor(0x123456);
    EXPECT_EQ(Lv->Color(), TColor{0x123456});
    EXPECT_EQ(Lv->Font()->Name(), "Verdana");

    Lv->SkinDataName = "lv";
    Lv->SetSkinData(FSkin);
    EXPECT_EQ(Lv->Color(), kSkinListBack);
    EXPECT_EQ(Lv->Font()->Color(), kSkinListFont);
    EXPECT_EQ(Lv->Font()->Name(), "Courier New");
    EXPECT_EQ(Lv->Font()->Height(), 17);

    Lv->UseSkinFont = false;
    Lv->ChangeSkinData();
    EXPECT_EQ(Lv->Font()->Name(), "Verdana");
    EXPECT_EQ(Lv->Font()->Color(), kSkinListFont);

    // A description of another kind gives the built-in look.
    Lv->SkinDataName = "nine";
    Lv->ChangeSkinData();
    EXPECT_EQ(Lv->Color(), TColor{0x123456});

    // A freed skin is forgotten.
    Lv->SkinDataName = "lv";
    Lv->ChangeSkinData();
    delete FSkin;
    FSkin = nullptr;
    EXPECT_EQ(Lv->SkinData(), nullptr);
    Lv->ChangeSkinData();
    EXPECT_EQ(Lv->Color(), TColor{0x123456});
}

// Freed bars are let go.
TEST_F(ListViewTest, FreedBarsAreForgotten) {
    AddColumns({100});
    delete V;
    EXPECT_EQ(Lv->VScrollBar(), nullptr);
    AddRows(60);
    EXPECT_FALSE(H->Both());
}

// The skin walk finds the list view by its class once the controls are installed.
TEST_F(ListViewTest, RegisteredWithTheSkinWalk) {
    InstallSkinControls();
    const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(Lv, kSkinChangeOrder);
    ASSERT_NE(Ops, nullptr);
    Lv->SkinDataName = "lv";
    Ops->SetSkinData(Lv, FSkin);
    EXPECT_EQ(Ops->SkinData(Lv), FSkin);
    EXPECT_EQ(Lv->Color(), kSkinListBack);
    TspSkinnedClasses::Unregister(TspSkinnedClass::CustomListView);
}

} // namespace
} // namespace skin_controls_test
