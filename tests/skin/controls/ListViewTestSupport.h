#pragma once
// The skinned list view's fixture: a parent that counts its realignments holding a client-aligned list
// view with a vertical bar at the right and a horizontal one at the bottom, on the coded-pixel skin with
// a list-view description and a header button description added.

#include "skin/controls/SkinListView.h"
#include "tests/skin/controls/ScrollBarTestSupport.h"
#include "tests/skin/controls/TitleListSetup.h"

#include "platform/gui/NativeHeader.h"
#include "platform/gui/NativeListView.h"

#include <string>
#include <vector>

namespace skin_controls_test {

constexpr TColor kSkinListFont = 0x0000FF;
constexpr TColor kSkinListBack = 0x00FF00;
using title_list::kBarThickness;

// "hdr" is a 16 x 8 nine-slice button picture in parts.bmp's coded pixels: normal at (0,8), pressed
// at (8,8). "hdrstrip" has no bottom corners: a horizontal strip stretched to the section's height.
inline std::vector<TExtraControl> ListViewControls() {
    auto Controls = ScrollBarControls();
    Controls.push_back(
        {"lv:listview", "fontname=Courier New\nfontheight=17\nfontcolor=255\nbgcolor=65280\n"});
    Controls.push_back({"hdr:button",
                        "pictureindex=0\nskinrect=0,8,8,16\nlefttoppoint=2,2\nrighttoppoint=6,2\n"
                        "leftbottompoint=2,6\nrightbottompoint=6,6\nclientrect=2,2,6,6\n"
                        "downskinrect=8,8,16,16\nfontcolor=16711680\ndownfontcolor=65535\n"});
    Controls.push_back({"hdrstrip:button", "pictureindex=0\nskinrect=8,0,16,4\nlefttoppoint=2,0\n"
                                           "righttoppoint=6,0\nclientrect=2,0,6,4\n"});
    return Controls;
}

// The list view with the messages it got counted.
class TProbeListView : public TspSkinListView {
public:
    using TspSkinListView::GetHeaderSectionRect;
    using TspSkinListView::TspSkinListView;
    int LineScrolls = 0; // WM_HSCROLL line steps

    void WndProc(TMessage& Message) override {
        if (Message.Msg == win::WM_HSCROLL && (win::LOWORD(Message.WParam) == win::SB_LINELEFT ||
                                               win::LOWORD(Message.WParam) == win::SB_LINERIGHT))
            ++LineScrolls;
        TspSkinListView::WndProc(Message);
    }
};

class ListViewTest : public ScrollBarTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override { return ListViewControls(); }

    void SetUp() override {
        ScrollBarTest::SetUp();
        Parent = new TAligningParent(FOwner.get());
        Parent->SetParent(FHost);
        Parent->SetBounds(0, 0, 200, 200);
        V = new TspSkinScrollBar(FOwner.get());
        V->SetKind(sbVertical);
        V->SetParent(Parent);
        V->SetWidth(kBarThickness);
        V->SetAlign(alRight);
        H = new TspSkinScrollBar(FOwner.get());
        H->SetParent(Parent);
        H->SetHeight(kBarThickness);
        H->SetAlign(alBottom);
        Lv = new TProbeListView(FOwner.get());
        Lv->SetViewStyle(vsReport);
        Lv->SetParent(Parent);
        Lv->SetAlign(alClient);
        Lv->HandleNeeded();
        Lv->SetVScrollBar(V);
        Lv->SetHScrollBar(H);
        Pump();
    }

    void AddColumns(std::initializer_list<int> Widths) {
        for (int W : Widths) {
            TListColumn* C = Lv->Columns()->Add();
            C->SetWidth(W);
        }
    }
    void AddRows(int N) {
        for (int I = 0; I < N; ++I)
            Lv->Items()->Add()->SetCaption("Row " + std::to_string(Lv->Items()->Count()));
        Pump();
    }
    int RowHeight() const { return Lv->Items()->Item(0)->DisplayRect(drBounds).Height(); }
    int NativeMax(int Bar) const {
        int Min = 0, Max = 0;
        win::GetScrollRange(Lv->Handle(), Bar, &Min, &Max);
        return Max;
    }

    TAligningParent* Parent = nullptr;
    TspSkinScrollBar* V = nullptr;
    TspSkinScrollBar* H = nullptr;
    TProbeListView* Lv = nullptr;
};

} // namespace skin_controls_test
