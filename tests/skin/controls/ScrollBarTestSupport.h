#pragma once
// The scroll bars' fixture: the coded-pixel skin with scroll-bar descriptions added, and a host panel
// large enough for a 200-pixel bar at the origin, where control and screen coordinates agree.

#include "skin/controls/SkinScrollBar.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/controls/ControlTestSupport.h"

namespace skin_controls_test {

// The thickness of the scroll bars given to a control that scrolls (a tree view, a rich edit).
constexpr int kBarSize = 16;

// bars.bmp is coded like parts.bmp (x in red, y in green). Horizontal bar "hbar", 40 x 10:
//   down button (0,0)-(10,10), track (10,0)-(30,10), up button (30,0)-(40,10); the middle stretches.
//   thumb pictures 8 x 6: normal at (0,20), hot at (10,20), pressed at (20,20).
//   hot up button at (40,0), pressed up button at (50,0); hot down button at (40,10).
// Vertical bar "vbar", 10 x 40 at (0,30): the same layout turned, its thumb 6 x 8 at (40,30).
// "hbarmin" is "hbar" with a minimum thumb of 12 and a page-less thumb of 20.
inline std::vector<TExtraControl> ScrollBarControls() {
    const std::string H = "pictureindex=6\nskinrect=0,0,40,10\nlefttoppoint=10,0\nrighttoppoint=29,0\n"
                          "clientrect=10,0,29,10\ntrackarea=10,0,30,10\ndownbuttonrect=0,0,10,10\n"
                          "upbuttonrect=30,0,40,10\nthumbrect=0,20,8,26\nactivethumbrect=10,20,18,26\n"
                          "downthumbrect=20,20,28,26\nactiveupbuttonrect=40,0,50,10\n"
                          "downupbuttonrect=50,0,60,10\nactivedownbuttonrect=40,10,50,20\n";
    return {
        {"hbar:scrollbar", H},
        {"hbarmin:scrollbar", H + "thumbminsize=12\nthumbminpagesize=20\n"},
        {"vbar:scrollbar", "pictureindex=6\nskinrect=0,30,10,70\nlefttoppoint=0,10\nleftbottompoint=0,29\n"
                           "clientrect=0,10,10,29\ntrackarea=0,10,10,30\ndownbuttonrect=0,0,10,10\n"
                           "upbuttonrect=0,30,10,40\nthumbrect=40,30,46,38\n"},
        {"bothbar:scrollbar", H},
    };
}

// A parent that counts how often it lays out its aligned children.
class TAligningParent : public TCustomControl {
public:
    explicit TAligningParent(TComponent* AOwner) : TCustomControl(AOwner) {
        ControlStyle.Include(csAcceptsControls);
    }
    int Aligns = 0;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override {
        ++Aligns;
        TCustomControl::AlignControls(AControl, Rect);
    }
};

class ScrollBarTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {{"bars.bmp", 60, 70, Coded}}; }
    std::vector<TExtraControl> ExtraControls() const override { return ScrollBarControls(); }

    void SetUp() override {
        SkinControlTest::SetUp();
        FHost->SetBounds(0, 0, 240, 240);
        FHost->SetVisible(true);
        FSession->Clock().SetReadStep(0);
    }

    // A bar on the host at R, skinned by Name ("" for the built-in look).
    TspSkinScrollBar* Bar(const std::string& Name, TRect R, TScrollBarKind Kind = sbHorizontal) {
        auto* B = Make<TspSkinScrollBar>(Name, R);
        B->SetKind(Kind);
        Pump();
        return B;
    }
    void Run(unsigned Ms) { control_test::RunClock(*FSession, Ms); }
};

} // namespace skin_controls_test
