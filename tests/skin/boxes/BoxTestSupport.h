#pragma once
// The skinned boxes' fixture: the controls' fixture skin with a list box and a combo box description on
// a coded picture (every pixel carries its coordinates), a description without item rectangle, and the
// helpers to drive time and the pointer; and the pictures of rendered controls written to build/pngs
// for a person to look at.

#include "platform/gui/ImgList.h"
#include "skin/boxes/SkinComboBox.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/controls/ControlTestSupport.h"
#include "tests/support/TestPaths.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Graphics.h"
#include "platform/win/Keys.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <filesystem>
#include <memory>
#include <string>

namespace skin_boxes_test {

using namespace skin_controls_test;

// boxes.bmp (60 x 60), coded; rows and fields are 20 pixels high, room for a line of the default font:
//   list frame (0,0)-(20,20), client (2,2)-(18,18); items (20,0)-(40,20), active (20,20)-(40,40),
//   focus (20,40)-(40,60).
//   combo (0,20)-(20,42), client (2,2)-(14,20), button (14,2)-(18,20); item field (40,0)-(52,18);
//   button pictures hot (40,20)-(44,38), pressed (44,20)-(48,38), disabled (48,20)-(52,38).
constexpr int kBoxesPictureWidth = 60, kBoxesPictureHeight = 60;
constexpr int kBoxRowHeight = 20;

inline TExtraPicture BoxesPicture() {
    return {"boxes.bmp", kBoxesPictureWidth, kBoxesPictureHeight, Coded};
}

inline std::vector<TExtraControl> BoxControls() {
    return {
        {"lb:listbox",
         "pictureindex=6\nskinrect=0,0,20,20\nlefttoppoint=2,2\nrighttoppoint=18,2\n"
         "leftbottompoint=2,18\nrightbottompoint=18,18\nclientrect=2,2,18,18\n"
         "itemrect=20,0,40,20\nactiveitemrect=20,20,40,40\nfocusitemrect=20,40,40,60\n"
         "itemtextrect=2,0,18,20\nfontcolor=255\nactivefontcolor=65280\nfocusfontcolor=16711680\n"},
        {"lbnoitem:listbox", "pictureindex=6\nskinrect=0,0,20,20\nlefttoppoint=2,2\nrighttoppoint=18,2\n"
                             "leftbottompoint=2,18\nrightbottompoint=18,18\nclientrect=2,2,18,18\n"},
        {"cb:combobox", "pictureindex=6\nskinrect=0,20,20,42\nlefttoppoint=2,2\nrighttoppoint=14,2\n"
                        "clientrect=2,2,14,20\nbuttonrect=14,2,18,20\nitemrect=40,0,52,18\n"
                        "itemtextrect=1,0,11,18\nlistboxname=lb\nactivebuttonrect=40,20,44,38\n"
                        "downbuttonrect=44,20,48,38\nunenabledbuttonrect=48,20,52,38\nfontcolor=255\n"},
        {"edit:edit", "pictureindex=6\nskinrect=0,0,20,20\ndisabledfontcolor=4210752\n"},
        // The list box with a check cell at the items' left and check pictures (52,0)-(56,4) and
        // (56,0)-(60,4); yellow text, green when active, white when focused.
        {"clb:checklistbox", "pictureindex=6\nskinrect=0,0,20,20\nlefttoppoint=2,2\nrighttoppoint=18,2\n"
                             "leftbottompoint=2,18\nrightbottompoint=18,18\nclientrect=2,2,18,18\n"
                             "itemrect=20,0,40,20\nactiveitemrect=20,20,40,40\nfocusitemrect=20,40,40,60\n"
                             "itemtextrect=4,0,18,20\nitemcheckrect=0,0,4,20\ncheckimagerect=52,0,56,4\n"
                             "uncheckimagerect=56,0,60,4\nfontcolor=65535\nactivefontcolor=65280\n"
                             "focusfontcolor=16777215\n"},
    };
}

// A combo box that logs Change too, the virtual every selection ends with.
class TLoggedCombo : public TspSkinComboBox {
public:
    using TspSkinComboBox::TspSkinComboBox;
    control_test::TEventLog* Log = nullptr;
    void Change() override {
        if (Log) Log->Add("Change");
    }
};

class BoxTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {BoxesPicture()}; }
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
    // A list of 16 x 16 pictures, each filled with one of the colours.
    TCustomImageList* SolidImages(std::initializer_list<TColor> Colours) {
        auto* L = new TCustomImageList(FOwner.get(), 16, 16);
        for (TColor C : Colours) {
            TBitmap B;
            B.SetPixelFormat(pf24bit);
            B.SetSize(16, 16);
            B.Canvas()->Brush()->SetColor(C);
            B.Canvas()->FillRect(TRect{0, 0, 16, 16});
            L->Add(&B, nullptr);
        }
        return L;
    }
    static void Fill(TStrings* S, int N, const std::string& Prefix = "item ") {
        for (int I = 0; I < N; ++I)
            S->Add(Prefix + std::to_string(I));
    }

    control_test::TEventLog Log;
};

// One monitor of 800 x 600 whose work area ends at 560.
inline void UseDropDownMonitor(win::backend::HeadlessBackend& Display) {
    win::backend::MonitorDesc M;
    M.Monitor = win::RECT{0, 0, 800, 600};
    M.Work = win::RECT{0, 0, 800, 560};
    M.Primary = true;
    Display.SetMonitors({M});
}

// Drop-down controls on a shown, active host, on the drop-down monitor.
class DropDownTest : public BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        UseDropDownMonitor(Display());
        Pump();
        win::ShowWindow(FHost->Handle(), win::SW_SHOW);
        win::SetActiveWindow(FHost->Handle());
        Pump();
    }
    // A built-in-look combo of kind T at R with N items "item 0".. and its events logged.
    template <class T> T* LoggedCombo(int N, TRect R) {
        auto* C = Make<T>("", R);
        Fill(C->Items(), N);
        C->OnChange = Log.Notify("OnChange");
        C->OnClick = Log.Notify("OnClick");
        C->OnCloseUp = Log.Notify("OnCloseUp");
        Pump();
        return C;
    }
    // The screen point of row I of the open list, in its middle.
    TPoint Row(TspSkinCustomComboBox* C, int I) {
        TspListBox* In = C->ListBox()->ListBox();
        const TRect R = In->ItemRect(I);
        return In->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    }
    void Focus(TspSkinCustomComboBox* C) {
        C->SetFocus();
        Pump();
    }
};

} // namespace skin_boxes_test

namespace boxes_test {

inline std::filesystem::path PngFolder() {
    const std::filesystem::path Dir = std::filesystem::path(testing_support::BinaryDir()) / "pngs";
    std::filesystem::create_directories(Dir);
    return Dir;
}

inline void SavePng(TBitmap& B, const std::string& Name) {
    TFileStream Out((PngFolder() / (Name + ".png")).string(), fmCreate);
    gdi::WritePng(Out, *B.Surface(), gdi::PNG_COLOR_RGB);
}

// What the headless screen shows in R.
inline void SaveScreenPng(win::backend::HeadlessBackend& Display, const TRect& R, const std::string& Name) {
    const std::unique_ptr<gdi::Surface> S =
        Display.CaptureScreen(win::RECT{R.Left, R.Top, R.Right, R.Bottom});
    TFileStream Out((PngFolder() / (Name + ".png")).string(), fmCreate);
    gdi::WritePng(Out, *S, gdi::PNG_COLOR_RGB);
}

} // namespace boxes_test
