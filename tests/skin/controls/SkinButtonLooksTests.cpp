// The application's skin on the push and speed buttons: every button look of the main window and the
// output settings dialog in its normal, hot, pressed, focused and disabled states, composed into one
// sheet (button-looks.png under pngs/ next to the test program) to be looked at.
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinSpeedButton.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Codec.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SpPngImageList.h"

#include "platform/core/Stream.h"

#include <filesystem>

namespace {

const std::string kSkinFolder = testing_support::BinDir() + "/Skins/Vantlor/";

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
    // A PNG list, as the application's forms use, holding the strip's first cell with its alpha.
    TCustomImageList* Strip(const std::string& File, int W, int H) {
        TFileStream In(testing_support::BinDir() + "/Resources/" + File, fmOpenRead);
        const std::unique_ptr<gdi::Surface> Whole = gdi::ReadPng(In);
        gdi::Surface Cell(W, H, 32);
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                Cell.Row32(Y)[X] = Whole->Row32(Y)[X];
        TMemoryStream Data;
        gdi::WritePng(Data, Cell, gdi::PNG_COLOR_RGBA);
        Data.SetPosition(0);
        TspPngImage Picture;
        Picture.LoadFromStream(&Data);
        auto* L = new TspPngImageList(FOwner.get());
        L->SetPngWidth(W);
        L->SetPngHeight(H);
        static_cast<TspPngImageItem*>(L->PngImages()->Add())->SetPngImage(&Picture);
        return L;
    }
};

TEST_F(SkinButtonLooksTest, TheApplicationsButtonLooksInEveryState) {
    if (!std::filesystem::exists(kSkinFolder + "MainFormSkin.ini"))
        GTEST_SKIP() << "the application's skins are not drawn in this build";
    auto* Skin = new TspSkinData(FOwner.get());
    Skin->LoadFromFile(kSkinFolder + "MainFormSkin.ini");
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
    enum { Normal, Hot, Pressed, Focused, Disabled, States };
    constexpr int CellW = 160, CellH = 100;
    TBitmap Sheet;
    Sheet.SetPixelFormat(pf32bit);
    Sheet.SetSize(CellW * States, CellH * static_cast<int>(std::size(Looks)));
    Sheet.Canvas()->Brush()->SetColor(0x808080);
    Sheet.Canvas()->FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()});
    int Row = 0;
    for (const Look& L : Looks) {
        TCustomImageList* Images = L.Images ? Strip(L.Images, L.ImageW, L.ImageH) : nullptr;
        for (int State = Normal; State < States; ++State) {
            TControl* C = nullptr;
            auto Set = [&](auto* B) {
                B->SkinDataName = L.Skin;
                B->SetParent(F);
                B->SetBounds(10, 10, L.W, L.H);
                B->SetCaption(L.Caption);
                B->SetImageList(Images);
                B->SetImageIndex(Images ? 0 : -1);
                B->SetSkinData(Skin);
                B->SetBounds(10, 10, L.W, L.H);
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
                if (State == Focused) B->SetFocus();
            }
            Pump();
            TBitmap Face;
            Face.SetPixelFormat(pf32bit);
            Face.SetSize(C->Width(), C->Height());
            C->Perform(win::WM_PAINT, reinterpret_cast<win::WPARAM>(Face.Canvas()->Handle()), 0);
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

} // namespace
