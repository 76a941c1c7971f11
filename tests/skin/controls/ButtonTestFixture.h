#pragma once
// The fixture skin's button descriptions and the helpers the push and speed button suites share.
// buttons.bmp carries its coordinates in every pixel (x in red, y in green, 0x80 in blue), so the
// top-left pixel of a face tells which state picture it shows.

#include "skin/controls/SkinButton.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/controls/ControlTestSupport.h"

#include "platform/gui/Forms.h"

namespace skin_controls_test {

inline TColor ButtonCoded(int X, int Y) {
    return static_cast<TColor>(X | (Y << 8) | (0x80 << 16));
}

constexpr int kButtonsPicture = kFixturePictures;  // buttons.bmp, 40 x 40
constexpr int kGlowPicture = kFixturePictures + 1; // glow.bmp, 14 x 10
constexpr int kGlowMaskPicture = kFixturePictures + 2;
constexpr TColor kGlyphColour = 0x00C000; // the test glyph: a solid 4 x 4 square
// The state font colours of "btn".
constexpr TColor kFontColor = 0x000001;
constexpr TColor kActiveFontColor = 0x000002;
constexpr TColor kDownFontColor = 0x000003;
constexpr TColor kDisabledFontColor = 0x000004;

// The state pictures of "btn" (10 x 6 each, fixed size).
const TRect kNormalRect{0, 0, 10, 6};
const TRect kActiveRect{10, 0, 20, 6};
const TRect kDownRect{20, 0, 30, 6};
const TRect kDisabledRect{30, 0, 40, 6};
const TRect kFocusedRect{0, 6, 10, 12};
// "anim": four 10 x 6 frames side by side; "stacked": four frames one above the other.
const TRect kAnimateStrip{0, 12, 40, 18};
const TRect kStackedStrip{30, 6, 40, 30};

inline const char* const kStateKeys =
    "pictureindex=6\nskinrect=0,0,10,6\nactiveskinrect=10,0,20,6\n"
    "downskinrect=20,0,30,6\ndisabledskinrect=30,0,40,6\n"
    "focusedskinrect=0,6,10,12\nclientrect=2,2,8,4\n"
    "fontcolor=1\nactivefontcolor=2\ndownfontcolor=3\ndisabledfontcolor=4\n";

class ButtonTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override {
        return {{"buttons.bmp", 40, 40, ButtonCoded},
                {"glow.bmp", 14, 10, [](int, int) { return TColor(0x00FFFF); }},
                {"glowmask.bmp", 14, 10, [](int, int) { return TColor(0); }}};
    }
    std::vector<TExtraControl> ExtraControls() const override {
        const std::string State = kStateKeys;
        const std::string Glow =
            "glowlayerpictureindex=7\nglowlayermaskpictureindex=8\nglowlayershowoffsetx=2\n"
            "glowlayershowoffsety=2\nglowlayeralphablendvalue=200\n";
        return {
            {"btn:button", State},
            {"plainbtn:button", "pictureindex=6\nskinrect=0,0,10,6\nclientrect=2,2,8,4\nfontcolor=5\n"
                                "disabledfontcolor=5\n"},
            {"morphbtn:button", State + "morphing=1\n"},
            {"anim:button", "pictureindex=6\nskinrect=0,0,10,6\nactiveskinrect=10,0,20,6\n"
                            "animateskinrect=0,12,40,18\nframecount=4\nanimateinterval=25\n"},
            {"stacked:button",
             "pictureindex=6\nskinrect=0,0,10,6\nanimateskinrect=30,6,40,30\nframecount=4\n"},
            {"noframes:button",
             "pictureindex=6\nskinrect=0,0,10,6\nanimateskinrect=0,12,40,18\nframecount=0\n"},
            {"glowbtn:button", State + Glow},
            {"glownine:button", "pictureindex=6\nskinrect=0,0,10,6\nlefttoppoint=2,2\nrighttoppoint=8,2\n"
                                "leftbottompoint=2,4\nrightbottompoint=8,4\nclientrect=2,2,8,4\n" +
                                    Glow},
            {"glowvert:button", "pictureindex=6\nskinrect=0,0,10,6\nlefttoppoint=0,2\nleftbottompoint=0,4\n"
                                "clientrect=0,2,10,4\n" +
                                    Glow},
            {"marker:button", "pictureindex=6\nskinrect=0,0,10,6\nmenumarkerrect=0,30,4,33\n"
                              "menumarkeractiverect=4,30,8,33\nmenumarkerflatrect=8,30,12,33\n"
                              "menumarkertransparentcolor=8396289\n"},
            {"stretchy:button", "pictureindex=6\nskinrect=0,0,10,6\nlefttoppoint=2,2\nrighttoppoint=8,2\n"
                                "leftbottompoint=2,4\nrightbottompoint=8,4\nclientrect=2,2,8,4\nfontcolor=5\n"
                                "disabledfontcolor=5\n"},
        };
    }

    void SetUp() override {
        SkinControlTest::SetUp();
        FSession->Clock().SetReadStep(0); // effect and repeat times are checked to the millisecond
        FHost->SetBounds(0, 0, 200, 120);
        FHost->SetVisible(true);
    }

    // Time on the virtual clock with the timers served.
    void Run(unsigned Ms) { control_test::RunClock(*FSession, Ms); }
    // The pointer over the control's point (X, Y), or pressed and released there.
    void PointAt(TControl* C, int X = 2, int Y = 2) {
        const TPoint P = C->ClientToScreen(TPoint(X, Y));
        Display().MouseMove(P.X, P.Y);
        Pump();
    }
    void PointAway() {
        Display().MouseMove(190, 110);
        Pump();
    }
    void Press() {
        Display().MouseDown();
        Pump();
    }
    void Release() {
        Display().MouseUp();
        Pump();
    }
    void ClickOn(TControl* C) {
        PointAt(C);
        Press();
        Release();
    }
    // A glyph strip of 4 x 4 cells, cell I (from 0) in kGlyphColour + I; the bottom-left pixel of each
    // is the white that glyphs leave transparent.
    static void MakeGlyph(TBitmap* G, int Cells = 1) {
        G->SetSize(4 * Cells, 4);
        for (int I = 0; I < Cells; ++I) {
            G->Canvas()->Brush()->SetColor(kGlyphColour + static_cast<TColor>(I));
            G->Canvas()->FillRect(TRect{4 * I, 0, 4 * I + 4, 4});
            G->Canvas()->SetPixels(4 * I, 3, clWhite);
        }
    }
};

} // namespace skin_controls_test
