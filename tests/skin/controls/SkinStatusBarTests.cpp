// The status bar's panel: the image or glyph before its text, its cells by state, and its width
// under AutoSize.
#include "LabelTestSupport.h"

#include "skin/controls/SkinStatusBar.h"

#include "platform/gui/ImgList.h"

using namespace skin_controls_test;

namespace {

constexpr TColor kCell1 = 0x00C000;
constexpr TColor kCell2 = 0xC00000;
constexpr TColor kListImage = 0x0000C0;
constexpr TColor kClear = 0xFF00FF; // the glyph's transparent colour (its bottom-left pixel)
constexpr int kCell = 8;

std::unique_ptr<TBitmap> Strip(std::vector<TColor> Cells) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(kCell * static_cast<int>(Cells.size()), kCell);
    for (int I = 0; I < static_cast<int>(Cells.size()); ++I) {
        B->Canvas()->Brush()->SetColor(Cells[static_cast<size_t>(I)]);
        B->Canvas()->FillRect(TRect{I * kCell, 0, (I + 1) * kCell, kCell});
        B->Canvas()->SetPixels(I * kCell, kCell - 1, kClear);
    }
    return B;
}

class SkinStatusPanelTest : public SkinControlTest {
protected:
    void SetUp() override {
        SkinControlTest::SetUp();
        FImages = new TCustomImageList(FOwner.get(), kCell, kCell);
        FImages->Add(Strip({kListImage}).get(), nullptr);
    }
    TCustomImageList* FImages = nullptr;
};

TEST_F(SkinStatusPanelTest, TheGlyphWinsOverTheImageListAndADisabledPanelShowsTheSecondCell) {
    struct Case {
        const char* What;
        std::vector<TColor> Glyph; // its cells; none for no glyph
        bool List, Enabled;
        TColor Want; // in the middle of the image's place
    } Cases[] = {
        {"two cells, enabled", {kCell1, kCell2}, false, true, kCell1},
        {"two cells, disabled", {kCell1, kCell2}, false, false, kCell2},
        {"one cell serves the disabled state", {kCell1}, false, false, kCell1},
        {"glyph and image list", {kCell1, kCell2}, true, true, kCell1},
        {"image list", {}, true, true, kListImage},
        {"nothing", {}, false, true, ColorToRGB(clBtnFace)},
    };
    for (const Case& C : Cases) {
        auto* P = Make<TspSkinStatusPanel>("", TRect{0, 0, 60, 20});
        if (!C.Glyph.empty()) {
            P->SetNumGlyphs(static_cast<int>(C.Glyph.size()));
            P->SetGlyph(Strip(C.Glyph).get());
        }
        if (C.List) {
            P->SetImageList(FImages);
            P->SetImageIndex(0);
        }
        P->SetEnabled(C.Enabled);
        auto B = Render(P);
        // Left at the text inset, centred in the 20-pixel height.
        EXPECT_EQ(At(*B, 3 + kCell / 2, 10), C.Want) << C.What;
        EXPECT_EQ(At(*B, 3 + kCell / 2, 10 - kCell / 2 - 1), ColorToRGB(clBtnFace)) << C.What;
        if (!C.Glyph.empty()) EXPECT_EQ(At(*B, 3, 10 + kCell / 2 - 1), ColorToRGB(clBtnFace)) << C.What;
    }
}

TEST_F(SkinStatusPanelTest, AutoSizeMakesRoomForTheImageBeforeTheCaption) {
    TBitmap Measure;
    auto* P = Make<TspSkinStatusPanel>("", TRect{0, 0, 60, 20});
    Measure.Canvas()->Font()->Assign(P->DefaultFont());
    const int Text = Measure.Canvas()->TextWidth("Ready");
    P->SetCaption("Ready");
    P->SetAutoSize(true);
    EXPECT_EQ(P->Width(), Text + 4);
    P->SetNumGlyphs(2);
    P->SetGlyph(Strip({kCell1, kCell2}).get());
    EXPECT_EQ(P->Width(), kCell + 3 + Text + 4);
}

TEST_F(SkinStatusPanelTest, AFreedImageListIsForgotten) {
    auto* P = Make<TspSkinStatusPanel>("", TRect{0, 0, 60, 20});
    P->SetImageList(FImages);
    P->SetImageIndex(0);
    delete FImages;
    EXPECT_EQ(P->ImageList(), nullptr);
    EXPECT_EQ(At(*Render(P), 3 + kCell / 2, 10), ColorToRGB(clBtnFace));
}

} // namespace
