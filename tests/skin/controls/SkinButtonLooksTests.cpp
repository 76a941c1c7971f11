// The application's skin on the push and speed buttons: every button look of the main window and the
// output settings dialog in its normal, hot, pressed, focused and disabled states, composed into one
// sheet (button-looks.png under pngs/ next to the test program) to be looked at.
#include "skin/controls/SkinSpeedButton.h"
#include "tests/skin/controls/AppFormsSupport.h"
#include "tests/support/HeadlessGuiTest.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"

#include <filesystem>

namespace {

using namespace app_forms;

// One row of the sheet: a skin description with the caption, size and image strip to show it with.
// ImageW and ImageH count only when Images is set, and Speed picks a speed button instead of a
// push button.
struct Look {
    const char* Skin;
    const char* Caption;
    int W, H;
    const char* Images; // a strip under Resources/, or none
    int ImageW, ImageH;
    bool Speed;
};

class SkinButtonLooksTest : public HeadlessGuiTest {
protected:
    // The main window's skin, none when this build drew no skins.
    TspSkinData* AppSkin() {
        if (!std::filesystem::exists(SkinFolder() + "MainFormSkin.ini")) return nullptr;
        auto* Skin = new TspSkinData(FOwner.get());
        Skin->LoadFromFile(SkinFolder() + "MainFormSkin.ini");
        return Skin;
    }
};

// Each cell gets a fresh button, put into its state, painted into a bitmap of its own and copied
// to the sheet, with looks as rows and states as columns. The one thing asserted is the width, so
// a wrong face shows up only to somebody looking at the picture.
TEST_F(SkinButtonLooksTest, TheApplicationsButtonLooksInEveryState) {
    TspSkinData* Skin = AppSkin();
    if (!Skin) GTEST_SKIP() << "the application's skins are not drawn in this build";
    auto* F = new TForm(FOwner.get());
    F->SetBounds(0, 0, 900, 500);
    F->Show();
    const Look Looks[] = {
        {"TopButton", "Open DVD", 148, 50, "topbuttons.png", 57, 46, false},
        {"TopMenuButton", "", 148, 9, nullptr, 0, 0, false},
        {"MyButton", "Start", 90, 30, nullptr, 0, 0, false},
        {"FormatButton", "MP4", 90, 90, "formatbuttons.png", 64, 64, false},
        {"toolbutton", "...", 30, 24, nullptr, 0, 0, true},
        {"button", "OK", 75, 25, nullptr, 0, 0, false},
    };
    // States comes last and so counts the five states before it. With six looks the sheet is 160 *
    // 5 = 800 by 100 * 6 = 600 pixels.
    enum { Normal, Hot, Pressed, Focused, Disabled, States };
    constexpr int CellW = 160, CellH = 100;
    TBitmap Sheet;
    Sheet.SetPixelFormat(pf32bit);
    Sheet.SetSize(CellW * States, CellH * static_cast<int>(std::size(Looks)));
    Sheet.Canvas()->Brush()->SetColor(0x808080);
    Sheet.Canvas()->FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()});
    int Row = 0;
    for (const Look& L : Looks) {
        TCustomImageList* Images = L.Images ? PngStrip(FOwner.get(), L.Images, L.ImageW, L.ImageH) : nullptr;
        for (int State = Normal; State < States; ++State) {
            TControl* C = nullptr;
            // A generic lambda, because it is called with both button types. It leaves the button
            // in C as a plain TControl for the painting and the delete below.
            auto Set = [&](auto* B) {
                B->SkinDataName = L.Skin;
                B->SetParent(F);
                B->SetBounds(10, 10, L.W, L.H);
                B->SetCaption(L.Caption);
                B->SetImageList(Images);
                B->SetImageIndex(Images ? 0 : -1);
                B->SetSkinData(Skin);
                // The bounds are given a second time because attaching a skin can resize a button
                // to the skin's own size, and the check below expects the width from the table.
                B->SetBounds(10, 10, L.W, L.H);
                // The message makes the button hot without moving the real pointer. Pressed needs
                // it too, since the pressed look is meant for a button that is down with the
                // pointer over it.
                if (State == Hot || State == Pressed) B->Perform(win::CM_MOUSEENTER, 0, 0);
                if (State == Pressed) B->SetDown(true);
                if (State == Disabled) B->SetEnabled(false);
                C = B;
            };
            if (L.Speed)
                Set(new TspSkinSpeedButton(FOwner.get()));
            else {
                auto* B = new TspSkinButton(FOwner.get());
                Set(B);
                // Focus comes after Set, when the button already has its parent on the shown form.
                // A speed button gets no such step, so its Focused cell is painted like its Normal
                // one.
                if (State == Focused) B->SetFocus();
            }
            Pump();
            TBitmap Face;
            Face.SetPixelFormat(pf32bit);
            Face.SetSize(C->Width(), C->Height());
            // WM_PAINT with a device context in wParam makes the control paint into the bitmap
            // instead of the screen.
            C->Perform(win::WM_PAINT, reinterpret_cast<win::WPARAM>(Face.Canvas()->Handle()), 0);
            // The 4 pixel margin keeps neighbouring faces apart: the pressed look (state 2) of row
            // 1 lands at 160 * 2 + 4 = 324, 100 + 4 = 104.
            Sheet.Canvas()->Draw(CellW * State + 4, CellH * Row + 4, &Face);
            EXPECT_EQ(C->Width(), L.W) << L.Skin;
            delete C;
        }
        ++Row;
    }
    std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
    TFileStream Out(testing_support::BinaryDir() + "/pngs/button-looks.png", fmCreate);
    gdi::WritePng(Out, *Sheet.Surface());
}

TEST_F(SkinButtonLooksTest, TheMainWindowsButtonsOnTheScreen) {
    TspSkinData* Skin = AppSkin();
    if (!Skin) GTEST_SKIP() << "the application's skins are not drawn in this build";
    auto* F = new TForm(FOwner.get());
    F->SetBounds(0, 0, 640, 200);
    F->SetColor(clWhite);
    TCustomImageList* Top = PngStrip(FOwner.get(), "topbuttons.png", 57, 46);
    const char* Captions[] = {"Open DVD", "Output Format", "Option", "Help"};
    std::vector<TspSkinButton*> TopButtons;
    for (int I = 0; I < 4; ++I) {
        // Buttons 148 wide at steps of 149 leave a gap of one pixel: 8, 157, 306 and 455, the last
        // being checked below.
        const int X = 8 + 149 * I;
        auto* B = Place<TspSkinButton>(F, Skin, "TopButton", Bounds(X, 8, 148, 50), Captions[I]);
        B->SetImageList(Top);
        B->SetImageIndex(0);
        TopButtons.push_back(B);
        // Top 58 is 8 + 50, so the menu strip sits directly under its button.
        Place<TspSkinButton>(F, Skin, "TopMenuButton", Bounds(X, 58, 148, 9), "");
    }
    EXPECT_EQ(TopButtons[3]->Left(), 455);
    const char* Start[] = {"Start", "Pause", "Stop"};
    for (int I = 0; I < 3; ++I)
        Place<TspSkinButton>(F, Skin, "MyButton", Bounds(8 + 100 * I, 90, 90, 30), Start[I]);
    Place<TspSkinSpeedButton>(F, Skin, "toolbutton", Bounds(320, 94, 30, 24), "...");
    F->Show();
    Pump();
    const TPoint Hot = TopButtons[1]->ClientToScreen(TPoint(20, 20));
    Display().MouseMove(Hot.X, Hot.Y);
    Pump();
    EXPECT_TRUE(TopButtons[1]->MouseIn());
    const TPoint Held = TopButtons[2]->ClientToScreen(TPoint(20, 20));
    Display().MouseMove(Held.X, Held.Y);
    Display().MouseDown();
    Pump();
    EXPECT_TRUE(TopButtons[2]->Down());
    // What the screen shows of a button is its face.
    TBitmap Face;
    Face.SetPixelFormat(pf32bit);
    Face.SetSize(148, 50);
    TopButtons[2]->Perform(win::WM_PAINT, reinterpret_cast<win::WPARAM>(Face.Canvas()->Handle()), 0);
    // Samples near two opposite corners and at the top middle. Canvas pixels are COLORREFs, with
    // red in the low byte, so they are converted to the screen's order, and the mask drops the top
    // byte before comparing.
    for (TPoint P : {TPoint(1, 1), TPoint(74, 2), TPoint(146, 48)}) {
        const TPoint S = TopButtons[2]->ClientToScreen(P);
        EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(S.X, S.Y)),
                  gdi::PixelFromColorRef(static_cast<win::COLORREF>(Face.Canvas()->Pixels(P.X, P.Y))) &
                      0xFFFFFF);
    }
    std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
    EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/button-screen.png"));
    // The mouse is let go only after the picture is saved, so that the picture shows the third
    // button held down.
    Display().MouseUp();
    Pump();
}

} // namespace
