/*
 * Gives tab tests a shown form, skinned or plain page and tab controls on it, and mouse input to
 * drive them. TabPicture paints the picture and ExtraControls describes rectangles within it, so
 * the two must change together. MakePages and MakeTabs select one of those descriptions by name
 * and hand the control the shared FSkin. The mouse helpers take client coordinates of a control,
 * convert them to screen coordinates and pump messages, so a test can check the result as soon as
 * they return.
 */
#pragma once
// A shown borderless form over the control fixture's skin, with a "tab" description whose tab picture
// has four coloured quarters, so that a mirrored or turned tab shows which way it went.

#include "skin/extra/SkinTabs.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/support/TestPaths.h"

#include "platform/gui/Forms.h"

#include <filesystem>
#include <memory>
#include <string>

namespace skin_tabs_test {

using namespace skin_controls_test;

// tab.bmp (60 x 24): the frame (0,0)-(20,20) with a light 12 x 12 client inside a dark border; the tab
// (20,0)-(30,8) in four quarters, then plain active (30,0)-(40,8), focused and hot tabs of the same size;
// the tab-row piece (20,10)-(24,14).
constexpr TColor kFrame = 0x404040, kClient = 0xC0C0C0, kRow = 0xFF00FF;
// The description's font colours: normal, active, focused and under the mouse.
constexpr TColor kFontNormal = 0x102030, kFontActive = 0x203040, kFontFocused = 0x304050, kFontHot = 0x405060;
// Flat colours, each different from the quarters and from each other, so one pixel tells which
// state's piece was drawn.
constexpr TColor kActivePiece = 0x00C000, kFocusPiece = 0xC00000, kHotPiece = 0x0000C0;
constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;
// Colour of one picture pixel. The quarters are 5 x 4: (22,2) is red, (27,2) green, (22,6) blue
// and (27,6) yellow, so a tab mirrored left to right shows green where red was.
inline TColor TabPicture(int X, int Y) {
    if (X >= 20 && X < 30 && Y < 8) {
        const bool Left = X - 20 < 5, Top = Y < 4;
        return Top ? (Left ? kRed : kGreen) : (Left ? kBlue : kYellow);
    }
    // The quartered tab has already returned, so x from 30 falls into ten-pixel steps: 35 is
    // active, 45 focused and 55 hot.
    if (X >= 30 && Y < 8) return X < 40 ? kActivePiece : X < 50 ? kFocusPiece : kHotPiece;
    if (X >= 20 && X < 24 && Y >= 10 && Y < 14) return kRow;
    // The client covers 4 to 15 both ways, which leaves a four-pixel border and matches
    // clientrect=4,4,16,16 with its right and bottom edges excluded.
    if (X < 20 && Y < 20) return X >= 4 && X < 16 && Y >= 4 && Y < 16 ? kClient : kFrame;
    return 0;
}

class TabsTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {{"tab.bmp", 60, 24, TabPicture}}; }
    // The descriptions vary one base: stretching, a background picture, separate state rectangles,
    // or no picture index. Only tabstates names the active, focused and hot pieces.
    std::vector<TExtraControl> ExtraControls() const override {
        const std::string Pic = "pictureindex=" + std::to_string(kFixturePictures) + "\n";
        // The font colours are the kFont constants in decimal, for example 1056816 = 0x102030; a
        // change to one needs the same change in the other.
        const std::string Tab = Pic + "skinrect=0,0,20,20\nclientrect=4,4,16,16\nlefttoppoint=4,4\n"
                                      "righttoppoint=16,4\nleftbottompoint=4,16\nrightbottompoint=16,16\n"
                                      "tabrect=20,0,30,8\ntabsbgrect=20,10,24,14\ntabstretcheffect=1\n"
                                      "fontcolor=1056816\nactivefontcolor=2109504\nfocusfontcolor=3162192\n"
                                      "mouseinfontcolor=4214880\nbgpictureindex=-1\n";
        return {{"tab:tab", Tab},
                {"tabstretch:tab", Tab + "stretcheffect=1\nstretchtype=stfull\n"},
                {"tabbg:tab", Pic +
                                  "skinrect=0,0,20,20\nclientrect=4,4,16,16\ntabrect=20,0,30,8\n"
                                  "bgpictureindex=" +
                                  std::to_string(kFixturePictures) + "\n"},
                {"tabstates:tab",
                 Tab + "activetabrect=30,0,40,8\nfocustabrect=40,0,50,8\nmouseintabrect=50,0,60,8\n"},
                {"tabnopicture:tab", "skinrect=0,0,20,20\ntabrect=20,0,30,8\nbgpictureindex=-1\n"}};
    }

    // The base fixture comes first because the form needs its FOwner, and the application object
    // exists before the form is created. The form is larger than the default 300 x 200 controls.
    void SetUp() override {
        SkinControlTest::SetUp();
        InstallSkinTabs();
        FApp = std::make_unique<TApplication>(nullptr);
        Form = new TForm(FOwner.get());
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 320, 240);
        Form->Show();
        Pump();
    }
    // Runs SetUp backwards: resetting FOwner deletes the form and the controls it owns while the
    // application still exists, and the base fixture cleans up last.
    void TearDown() override {
        FOwner.reset();
        FApp.reset();
        SkinControlTest::TearDown();
    }

    // A page control on the form with a sheet for each caption; skinned from Skin ("" for none).
    TspSkinPageControl* MakePages(const std::vector<std::string>& Captions, const std::string& Skin = "",
                                  TRect R = TRect{0, 0, 300, 200}) {
        auto* P = new TspSkinPageControl(FOwner.get());
        P->SetParent(Form);
        P->SetBoundsRect(R);
        for (const std::string& C : Captions) {
            auto* S = new TspSkinTabSheet(FOwner.get());
            S->SetCaption(C);
            S->SetPageControl(P);
        }
        if (!Skin.empty()) {
            // The name is set before the skin data, so the control already knows which description
            // to use when the skin arrives.
            P->SkinDataName = Skin;
            P->SetSkinData(FSkin);
        }
        // Selects the first sheet explicitly; the guard covers an empty caption list, which has no
        // page 0.
        if (P->PageCount()) P->SetActivePage(P->Pages(0));
        Pump();
        return P;
    }
    // Tabs are captioned Tab0, Tab1 and so on; no tab is selected here, unlike in MakePages.
    TspSkinTabControl* MakeTabs(int Count, const std::string& Skin = "", TRect R = TRect{0, 0, 300, 200}) {
        auto* T = new TspSkinTabControl(FOwner.get());
        T->SetParent(Form);
        T->SetBoundsRect(R);
        for (int I = 0; I < Count; ++I)
            T->Tabs()->Add("Tab" + std::to_string(I));
        if (!Skin.empty()) {
            T->SkinDataName = Skin;
            T->SetSkinData(FSkin);
        }
        Pump();
        return T;
    }
    void ClickAt(TControl* C, int X, int Y) {
        const TPoint P = C->ClientToScreen(TPoint(X, Y));
        Display().Click(P.X, P.Y);
        Pump();
    }
    // The move is pumped before the button goes down, so the control handles the pointer's arrival
    // first. The button stays down until ReleaseAt.
    void PressAt(TControl* C, int X, int Y) {
        const TPoint P = C->ClientToScreen(TPoint(X, Y));
        Display().MouseMove(P.X, P.Y);
        Pump();
        Display().MouseDown();
        Pump();
    }
    // Moves before releasing, so a point different from the one in PressAt makes a drag, or a
    // release away from the pressed tab.
    void ReleaseAt(TControl* C, int X, int Y) {
        const TPoint P = C->ClientToScreen(TPoint(X, Y));
        Display().MouseMove(P.X, P.Y);
        Pump();
        Display().MouseUp();
        Pump();
    }
    // The tab window's own spinner, or null.
    static win::HWND Spinner(TWinControl* C) {
        // Walks the direct children only, from the first through its next siblings.
        for (win::HWND H = win::GetWindow(C->Handle(), win::GW_CHILD); H;
             H = win::GetWindow(H, win::GW_HWNDNEXT)) {
            // The buffer starts zeroed, so a failed name lookup compares as an empty string and
            // does not match.
            char Name[64] = {};
            win::GetClassName(H, Name, sizeof(Name));
            if (std::string(Name) == win::UPDOWN_CLASS) return H;
        }
        return nullptr;
    }
    // Creates the folder if needed and returns the path; the file itself is left to the caller.
    static std::string PngPath(const std::string& Name) {
        const std::string Dir = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Dir);
        return Dir + "/" + Name;
    }

    // Members of this class are destroyed before inherited ones, so without the explicit resets in
    // TearDown the application would go first.
    std::unique_ptr<TApplication> FApp;
    // Owned by FOwner, so it must not be deleted through this pointer.
    TForm* Form = nullptr;
};

} // namespace skin_tabs_test
