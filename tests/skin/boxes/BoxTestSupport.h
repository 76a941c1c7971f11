#pragma once
// The skinned boxes' fixture: the controls' fixture skin with a list box and a combo box description on
// a coded picture (every pixel carries its coordinates), a description without item rectangle, and the
// helpers to drive time and the pointer.

#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/controls/ControlTestSupport.h"

#include "platform/win/Keys.h"

namespace skin_boxes_test {

using namespace skin_controls_test;

// boxes.bmp (60 x 40), coded:
//   list frame (0,0)-(20,20), client (2,2)-(18,18); items (20,0)-(40,10), active (20,10)-(40,20),
//   focus (20,20)-(40,30).
//   combo (0,20)-(20,32), client (2,2)-(14,10), button (14,2)-(18,10); item field (40,0)-(52,8);
//   button pictures hot (40,10)-(44,18), pressed (44,10)-(48,18), disabled (48,10)-(52,18).
inline std::vector<TExtraControl> BoxControls() {
    return {
        {"lb:listbox",
         "pictureindex=6\nskinrect=0,0,20,20\nlefttoppoint=2,2\nrighttoppoint=18,2\n"
         "leftbottompoint=2,18\nrightbottompoint=18,18\nclientrect=2,2,18,18\n"
         "itemrect=20,0,40,10\nactiveitemrect=20,10,40,20\nfocusitemrect=20,20,40,30\n"
         "itemtextrect=2,0,18,10\nfontcolor=255\nactivefontcolor=65280\nfocusfontcolor=16711680\n"},
        {"lbnoitem:listbox", "pictureindex=6\nskinrect=0,0,20,20\nlefttoppoint=2,2\nrighttoppoint=18,2\n"
                             "leftbottompoint=2,18\nrightbottompoint=18,18\nclientrect=2,2,18,18\n"},
        {"cb:combobox", "pictureindex=6\nskinrect=0,20,20,32\nlefttoppoint=2,2\nrighttoppoint=14,2\n"
                        "clientrect=2,2,14,10\nbuttonrect=14,2,18,10\nitemrect=40,0,52,8\n"
                        "itemtextrect=1,0,11,8\nlistboxname=lb\nactivebuttonrect=40,10,44,18\n"
                        "downbuttonrect=44,10,48,18\nunenabledbuttonrect=48,10,52,18\nfontcolor=255\n"},
        {"edit:edit", "pictureindex=6\nskinrect=0,0,20,20\ndisabledfontcolor=4210752\n"},
    };
}

class BoxTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {{"boxes.bmp", 60, 40, Coded}}; }
    std::vector<TExtraControl> ExtraControls() const override { return BoxControls(); }

    void SetUp() override {
        SkinControlTest::SetUp();
        FHost->SetBounds(0, 0, 400, 300);
    }
    void Run(unsigned Ms, unsigned Step = 10) { control_test::RunClock(*FSession, Ms, Step); }
    void ClickAt(int X, int Y) {
        Display().Click(X, Y);
        Pump();
    }
    void Press(int X, int Y) {
        Display().MouseMove(X, Y);
        Display().MouseDown();
        Pump();
    }
    void Release() {
        Display().MouseUp();
        Pump();
    }
    void Key(unsigned Vk) {
        Display().KeyPress(Vk);
        Pump();
    }
    static void Fill(TStrings* S, int N, const std::string& Prefix = "item ") {
        for (int I = 0; I < N; ++I)
            S->Add(Prefix + std::to_string(I));
    }

    control_test::TEventLog Log;
};

} // namespace skin_boxes_test
