// The status bar: its grip (area, grooves, picture and sizing corner) and the skin it hands to its
// controls; its panel: the image or glyph before its text, its cells by state, and its width under
// AutoSize.
#include "LabelTestSupport.h"

#include "skin/controls/SkinStatusBar.h"

#include "platform/gui/ImgList.h"

using namespace skin_controls_test;

namespace {

// The tests render a status bar or a status panel and compare single pixels and rectangles with
// positions worked out by hand. For the bar, three skin descriptions differ only in their grip,
// and the hit test is asked directly through its window message. For the panel, Strip makes glyphs
// and list images from plain coloured cells, so that one pixel in the middle tells which cell was
// used.
constexpr TColor kCell1 = 0x00C000;
constexpr TColor kCell2 = 0xC00000;
constexpr TColor kListImage = 0x0000C0;
constexpr TColor kClear = 0xFF00FF; // the glyph's transparent colour (its bottom-left pixel)
constexpr int kCell = 8;

// Puts the cells side by side, each 8 x 8, so two colours give a 16 x 8 bitmap. The caller owns
// the result.
std::unique_ptr<TBitmap> Strip(std::vector<TColor> Cells) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(kCell * static_cast<int>(Cells.size()), kCell);
    for (int I = 0; I < static_cast<int>(Cells.size()); ++I) {
        B->Canvas()->Brush()->SetColor(Cells[static_cast<size_t>(I)]);
        B->Canvas()->FillRect(TRect{I * kCell, 0, (I + 1) * kCell, kCell});
        // Each cell gets the clear colour in its own bottom-left pixel, for example (0, 7) and (8,
        // 7) in a strip of two.
        B->Canvas()->SetPixels(I * kCell, kCell - 1, kClear);
    }
    return B;
}

class SkinStatusBarTest : public SkinControlTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        // An 8 x 8 piece of the picture with 2-pixel borders; the three bars share it, so only the
        // grip part can make them differ.
        const std::string Nine = "pictureindex=0\nskinrect=0,8,8,16\nlefttoppoint=2,2\nrighttoppoint=6,2\n"
                                 "leftbottompoint=2,6\nrightbottompoint=6,6\nclientrect=2,2,6,6\n";
        return {
            {"gripbar:panel", Nine + "gripperrect=16,8,20,12\n"},
            {"clearbar:panel", Nine +
                                   "gripperrect=16,8,20,12\ngrippertransparent=1\ngrippertransparentcolor=" +
                                   std::to_string(Coded(16, 8)) + "\n"},
            {"plainbar:panel", Nine + SkinColoursSection()},
        };
    }
    TspSkinStatusBar* MakeBar(const std::string& Name, bool SizeGrip, bool ShowGrip = true) {
        // Docked at the bottom, the bar spans the 120-pixel host.
        auto* Bar = Make<TspSkinStatusBar>(Name, TRect{0, 0, 120, kspStatusBarHeight});
        Bar->SetSizeGrip(SizeGrip);
        Bar->SetShowGrip(ShowGrip);
        return Bar;
    }
    win::LRESULT HitAt(TspSkinStatusBar* Bar, int X, int Y) {
        // WM_NCHITTEST carries screen coordinates, so the client point is converted first.
        const TPoint P = Bar->ClientToScreen(TPoint{X, Y});
        return Bar->Perform(win::WM_NCHITTEST, 0, win::PointToLParam(win::POINT{P.X, P.Y}));
    }
};

TEST_F(SkinStatusBarTest, ActiveGripKeepsASquareOfTheClientHeightAndDrawsItsGroovesThere) {
    const TColor Sh = ColorToRGB(clBtnShadow), Hi = ColorToRGB(clBtnHighlight), Face = ButtonFace();
    // The grip counts only when both flags are set; either one alone leaves the full width of 120
    // to the controls.
    struct Case {
        bool SizeGrip, ShowGrip;
        int ClientRight;
    } Cases[] = {{true, true, 120 - kspStatusBarHeight}, {true, false, 120}, {false, true, 120}};
    for (const Case& C : Cases) {
        auto* Bar = MakeBar("", C.SizeGrip, C.ShowGrip);
        auto* Panel = Make<TspSkinStatusPanel>("", TRect{0, 0, 10, 10});
        Panel->SetParent(Bar);
        // A client-aligned panel shows that the alignment uses the same reduced area that
        // GetSkinClientRect reports.
        Panel->SetAlign(alClient);
        EXPECT_EQ(Bar->GetSkinClientRect(), (TRect{0, 0, C.ClientRight, kspStatusBarHeight}));
        EXPECT_EQ(Panel->BoundsRect(), (TRect{0, 0, C.ClientRight, kspStatusBarHeight}));
        // The panel is taken off before rendering, as it would cover part of the bar.
        Panel->SetParent(nullptr);
        const bool Active = C.SizeGrip && C.ShowGrip;
        if (Active) EXPECT_EQ(Bar->GetGripRect(), (TRect{101, 0, 120, 19}));
        auto B = Render(Bar);
        // The first grooves start at the grip's bottom, 3 and 6 pixels in.
        EXPECT_EQ(At(*B, 104, 19), Active ? Sh : Face);
        EXPECT_EQ(At(*B, 105, 19), Active ? Hi : Face);
        EXPECT_EQ(At(*B, 106, 19), Face);
        EXPECT_EQ(At(*B, 107, 19), Active ? Sh : Face);
        // A groove climbs one pixel per column. The one from (104, 19) is 15 columns further on at
        // x 119, and so at 19 - 15 = 4.
        EXPECT_EQ(At(*B, 119, 4), Active ? Sh : Face); // the first groove ends short of the corner
        if (Active) SaveRenderPng(*B, "statusbar-grip.png");
    }
}

TEST_F(SkinStatusBarTest, BarAnswersTheSizingCornerOnlyInsideAnActiveGrip) {
    // The grip runs from 101 to 120 across and from 0 to 19 down, with the right and bottom limits
    // left out. So (101, 0) and (119, 18) are inside, while (100, 10) and (110, 19) miss by one
    // pixel.
    struct Case {
        bool SizeGrip, ShowGrip;
        int X, Y;
        bool Corner;
    } Cases[] = {
        {true, true, 110, 10, true},   {true, true, 119, 18, true},   {true, true, 101, 0, true},
        {true, true, 100, 10, false},  {true, true, 110, 19, false},  {true, true, 10, 10, false},
        {true, false, 110, 10, false}, {false, true, 110, 10, false},
    };
    for (const Case& C : Cases) {
        auto* Bar = MakeBar("", C.SizeGrip, C.ShowGrip);
        const win::LRESULT Hit = HitAt(Bar, C.X, C.Y);
        // HTBOTTOMRIGHT makes Windows size the window from this point, so any other place on the
        // bar must not give it.
        if (C.Corner)
            EXPECT_EQ(Hit, win::HTBOTTOMRIGHT) << C.X << "," << C.Y;
        else
            EXPECT_NE(Hit, win::HTBOTTOMRIGHT) << C.X << "," << C.Y << " grip " << C.SizeGrip << C.ShowGrip;
        if (C.SizeGrip && C.ShowGrip && !C.Corner) EXPECT_EQ(Hit, win::HTCLIENT);
    }
}

TEST_F(SkinStatusBarTest, SkinGripIsThePicturesGripperRectOrTheGroovesInTheSkinColours) {
    auto* Bar = MakeBar("gripbar", true);
    EXPECT_EQ(Bar->GetSkinClientRect().Right, 116);
    // The described grip is 4 x 4 and sits in the bottom-right corner, so it starts at 120 - 4 =
    // 116 and the client area ends there.
    EXPECT_EQ(Bar->GetGripRect(), (TRect{116, 17, 120, 21}));
    auto B = Render(Bar);
    EXPECT_EQ(At(*B, 116, 17), Coded(16, 8));
    // The far corner checks that the grip is copied without scaling: three pixels on in the
    // picture are three pixels on in the bar.
    EXPECT_EQ(At(*B, 119, 20), Coded(19, 11));

    auto* Clear = MakeBar("clearbar", true);
    auto Under = Render(Clear);
    EXPECT_NE(At(*Under, 116, 17), Coded(16, 8)); // the key colour lets the bar show through
    EXPECT_EQ(At(*Under, 117, 17), Coded(17, 8));

    // This description has no gripper rectangle, so the grooves return at the same place as
    // without a skin, but in the skin's shadow and highlight colours.
    auto* Plain = MakeBar("plainbar", true);
    ASSERT_EQ(Plain->GetGripRect(), (TRect{101, 0, 120, 19}));
    auto P = Render(Plain);
    EXPECT_EQ(At(*P, 104, 19), kSkinShadow);
    EXPECT_EQ(At(*P, 105, 19), kSkinHighlight);
}

TEST_F(SkinStatusBarTest, SkinGivenToTheBarReachesTheSkinnedControlsOnIt) {
    auto* Bar = MakeBar("", false);
    // The panel and the label get no skin of their own, only the bar as parent, so whatever they
    // report later came through the bar.
    auto* Panel = new TspSkinStatusPanel(FOwner.get());
    Panel->SetParent(Bar);
    auto* Label = new TspSkinLabel(FOwner.get());
    Label->SetParent(Bar);
    Bar->SetSkinData(FSkin);
    EXPECT_EQ(Panel->SkinData(), FSkin);
    EXPECT_EQ(Label->SkinData(), FSkin);
    // Removing the skin has to travel the same way, or the panel would go on using one the bar has
    // given up.
    Bar->SetSkinData(nullptr);
    EXPECT_EQ(Panel->SkinData(), nullptr);
}

class SkinStatusPanelTest : public SkinControlTest {
protected:
    void SetUp() override {
        SkinControlTest::SetUp();
        FImages = new TCustomImageList(FOwner.get(), kCell, kCell);
        // The strip is a temporary that dies at the end of this statement, so the list needs its
        // own copy of the pixels.
        FImages->Add(Strip({kListImage}).get(), nullptr);
    }
    TCustomImageList* FImages = nullptr;
};

TEST_F(SkinStatusPanelTest, TheGlyphWinsOverTheImageListAndADisabledPanelShowsTheSecondCell) {
    // The second cell belongs to the disabled state. With a single cell the first one serves both
    // states, and with no glyph the list's image takes the same place.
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
        // Row 13 at x 3 is the cell's bottom-left pixel, which carries the clear colour and must
        // let the panel's face through.
        if (!C.Glyph.empty()) EXPECT_EQ(At(*B, 3, 10 + kCell / 2 - 1), ColorToRGB(clBtnFace)) << C.What;
    }
}

TEST_F(SkinStatusPanelTest, AutoSizeMakesRoomForTheImageBeforeTheCaption) {
    TBitmap Measure;
    auto* P = Make<TspSkinStatusPanel>("", TRect{0, 0, 60, 20});
    // Text is measured in the panel's own font; with another font the expected widths would not
    // match.
    Measure.Canvas()->Font()->Assign(P->DefaultFont());
    const int Text = Measure.Canvas()->TextWidth("Ready");
    P->SetCaption("Ready");
    P->SetAutoSize(true);
    EXPECT_EQ(P->Width(), Text + 4);
    P->SetNumGlyphs(2);
    P->SetGlyph(Strip({kCell1, kCell2}).get());
    // Only one of the two cells takes room: 8 for the image, 3 for the gap, then the text and its
    // 4 pixels. The width follows the new glyph without AutoSize being set again.
    EXPECT_EQ(P->Width(), kCell + 3 + Text + 4);
}

TEST_F(SkinStatusPanelTest, AFreedImageListIsForgotten) {
    auto* P = Make<TspSkinStatusPanel>("", TRect{0, 0, 60, 20});
    P->SetImageList(FImages);
    P->SetImageIndex(0);
    // As with VCL components, a list deleted early leaves its owner, so FOwner does not free it a
    // second time.
    delete FImages;
    EXPECT_EQ(P->ImageList(), nullptr);
    // The image index is still 0, so rendering would use the freed list if the panel had kept its
    // pointer.
    EXPECT_EQ(At(*Render(P), 3 + kCell / 2, 10), ColorToRGB(clBtnFace));
}

} // namespace
