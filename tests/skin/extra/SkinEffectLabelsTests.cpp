// The effect labels: the shadow's accepted sizes and offsets, auto size with the effect's margins,
// the lone accelerator sign, the skin's colours, and the wave label's blend with what lies behind.

#include "skin/extra/SkinEffectLabels.h"
#include "tests/skin/controls/LabelTestSupport.h"
#include "tests/skin/extra/ExtraControlsSkin.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Edits.h"
#include "platform/gui/Messages.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinText.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace skin_controls_test {
namespace {

class EffectLabelsTest : public ExtraControlsTest {
protected:
    // The caption's size as the platform measures it in F.
    static TPoint Measured(TFont* F, const std::string& Text) {
        // The bitmap is only there for its canvas. It takes over the label's font so that the text
        // is measured in the same face and height.
        TBitmap B;
        B.SetSize(1, 1);
        B.Canvas()->Font()->Assign(F);
        TRect R{0, 0, 65, 17};
        // DT_CALCRECT makes the call draw nothing and set R to the size the text needs, so the
        // starting 65 by 17 does not limit the result.
        SPDrawSkinText(B.Canvas(), Text, R, win::DT_EXPANDTABS | win::DT_CALCRECT);
        return TPoint{R.Width(), R.Height()};
    }
};

TEST_F(EffectLabelsTest, ShadowSizesAndOffsetsOutsideTheirRangesAreIgnored) {
    auto* L = Make<TspSkinShadowLabel>("", Bounds(0, 0, 65, 17));
    // All cases run on one label and a refused value keeps the one before it. The refused ones
    // therefore come first, while the defaults, size 2 and offset 0, are still in place.
    struct Case {
        bool Size;
        int Value, Expected;
    } Cases[] = {{true, 11, 2},   {true, 0, 2},   {true, 10, 10},    {true, 1, 1},
                 {false, 101, 0}, {false, -1, 0}, {false, 100, 100}, {false, 0, 0}};
    for (const Case& C : Cases) {
        if (C.Size) {
            L->SetShadowSize(C.Value);
            EXPECT_EQ(L->ShadowSize(), C.Expected) << C.Value;
        } else {
            L->SetShadowOffset(C.Value);
            EXPECT_EQ(L->ShadowOffset(), C.Expected) << C.Value;
        }
    }
}

TEST_F(EffectLabelsTest, AutoSizeAddsTheEffectsMarginsToTheMeasuredText) {
    const std::string Text = "Shadowed";
    auto* Shadow = Make<TspSkinShadowLabel>("", Bounds(0, 0, 65, 17));
    Shadow->SetCaption(Text);
    const TPoint T = Measured(Shadow->Font(), Text);
    // The margin is offset + 2 x size + 8, so the defaults give 0 + 4 + 8 = 12 in both directions.
    EXPECT_EQ(Shadow->Width(), T.X + 12);
    EXPECT_EQ(Shadow->Height(), T.Y + 12);
    // Size 3 and offset 2: 2 + 2 x 3 + 8.
    Shadow->SetShadowSize(3);
    Shadow->SetShadowOffset(2);
    EXPECT_EQ(Shadow->Width(), T.X + 16);
    auto* Glow = Make<TspSkinVistaGlowLabel>("", Bounds(0, 30, 65, 17));
    Glow->SetCaption(Text);
    EXPECT_EQ(Glow->Width(), T.X + 28);
    EXPECT_EQ(Glow->Height(), T.Y + 28);
    // A right-aligned label keeps its right edge.
    Glow->SetAlignment(taRightJustify);
    // The shorter caption narrows the label, so its left side has to move right by the same amount
    // for this sum to stay equal.
    const int Right = Glow->Left() + Glow->Width();
    Glow->SetCaption("Glow");
    EXPECT_EQ(Glow->Left() + Glow->Width(), Right);
    EXPECT_EQ(Glow->Width(), Measured(Glow->Font(), "Glow").X + 28);
}

TEST_F(EffectLabelsTest, ALoneAmpersandMeasuresAsASpace) {
    auto* Amp = Make<TspSkinShadowLabel>("", Bounds(0, 0, 65, 17));
    // The sign only marks the next character as the accelerator, and here none follows, so there
    // is no text left to measure.
    Amp->SetCaption("&");
    auto* Space = Make<TspSkinShadowLabel>("", Bounds(0, 30, 65, 17));
    Space->SetCaption(" ");
    EXPECT_EQ(Amp->Width(), Space->Width());
    EXPECT_EQ(Amp->Width(), Measured(Amp->Font(), " ").X + 12);
    // Empty measures one space as well.
    auto* Empty = Make<TspSkinShadowLabel>("", Bounds(0, 60, 65, 17));
    // Setting "x" first makes the empty caption a real change, so the label has to measure itself
    // again.
    Empty->SetCaption("x");
    Empty->SetCaption("");
    EXPECT_EQ(Empty->Width(), Space->Width());
}

TEST_F(EffectLabelsTest, TheAcceleratorFocusesTheFocusControl) {
    auto* Edit = new TEdit(FOwner.get());
    Edit->SetParent(FHost);
    Edit->SetBounds(100, 0, 60, 20);
    auto* L = Make<TspSkinShadowLabel>("", Bounds(0, 0, 65, 17));
    L->SetCaption("&Name");
    L->SetFocusControl(Edit);
    // Perform returns 1 when the label takes the key and 0 when it leaves it to others. The letter
    // matches the capital N in "&Name" regardless of case.
    EXPECT_EQ(L->Perform(win::CM_DIALOGCHAR, 'x', 0), 0);
    EXPECT_EQ(L->Perform(win::CM_DIALOGCHAR, 'n', 0), 1);
    EXPECT_TRUE(Edit->Focused());
    // Without accelerators the key is not the label's.
    L->SetShowAccelChar(false);
    EXPECT_EQ(L->Perform(win::CM_DIALOGCHAR, 'n', 0), 0);
    // A freed focus control is forgotten.
    delete Edit;
    // The label must drop its pointer when the edit is destroyed; otherwise the next accelerator
    // would reach a freed control.
    EXPECT_EQ(L->FocusControl(), nullptr);
}

TEST_F(EffectLabelsTest, DoubleBufferedLabelsDrawOverACopyOfWhatLiesBehind) {
    for (bool Glow : {false, true}) {
        TspSkinEffectLabel* L =
            Glow ? static_cast<TspSkinEffectLabel*>(Make<TspSkinVistaGlowLabel>("", Bounds(0, 0, 65, 17)))
                 : Make<TspSkinShadowLabel>("", Bounds(0, 0, 65, 17));
        L->SetCaption("Text");
        // Straight onto the parent: what was there stays around the text.
        auto Plain = Render(L);
        // Unbuffered, the corner keeps the marker that was there before drawing; buffered, it is
        // covered by the copied background, here the host's colour.
        EXPECT_EQ(At(*Plain, 0, 0), kMarker) << Glow;
        L->SetDoubleBuffered(true);
        auto Buffered = Render(L);
        EXPECT_EQ(At(*Buffered, 0, 0), kHostColor) << Glow;
        // The layout is kept but places nothing.
        L->SetLayout(tlBottom);
        EXPECT_TRUE(SamePixels(*Buffered, *Render(L))) << Glow;
        // Both rounds use the same bounds, so the first label is removed before the second copies
        // what lies behind it.
        delete L;
    }
}

TEST_F(EffectLabelsTest, ASkinGivesTheShadowAndGlowColours) {
    auto* Shadow = Make<TspSkinShadowLabel>("stdlab", Bounds(0, 0, 65, 17));
    EXPECT_EQ(Shadow->Font()->Color(), kExtraBtnText);
    // The shadow is not a colour of its own in the skin but the button face darkened by 80; the
    // glow takes the highlight as it is.
    EXPECT_EQ(Shadow->ShadowColor(), Darker(kExtraBtnFace, 80));
    auto* Glow = Make<TspSkinVistaGlowLabel>("stdlab", Bounds(0, 30, 65, 17));
    EXPECT_EQ(Glow->GlowColor(), kExtraHighlight);
}

// The pixels of B that are not the host's colour.
std::vector<TColor> TextPixels(TBitmap& B) {
    // Works only while the text differs from the host's colour, as pixels equal to it are taken
    // for background.
    std::vector<TColor> Out;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            if (B.Canvas()->Pixels(X, Y) != kHostColor) Out.push_back(B.Canvas()->Pixels(X, Y));
    return Out;
}

TEST_F(EffectLabelsTest, AWaveLabelIsColouredFromTheSkinAndHalfMixedAtAlpha128) {
    auto Wave = [&](const std::string& Skin, bool Blend) {
        auto* W = Make<TspSkinWaveLabel>(Skin, Bounds(0, 0, 100, 40));
        W->SetCaption("HH");
        // Without smoothing and with a ratio of 0 every text pixel has the same colour, so the
        // loops below can check each one rather than search for a match.
        W->SetAntialiasing(false);
        W->SetRatioVal(0);
        W->Font()->SetColor(0xFF0000);
        W->SetAlphaBlend(Blend);
        W->SetAlphaBlendValue(128);
        auto B = Render(W);
        std::vector<TColor> Text = TextPixels(*B);
        EXPECT_FALSE(Text.empty());
        delete W;
        return Text;
    };
    for (TColor C : Wave("", false))
        EXPECT_EQ(C, 0xFF0000u);
    // The font was set to blue here too, so this shows that the skin's colour wins over it.
    for (TColor C : Wave("stdlab", false))
        EXPECT_EQ(C, kStdLabelFont);
    for (TColor C : Wave("", true)) {
        // TColor keeps blue in the high byte. The text's blue of 255 at 128 / 255 gives 128, and
        // the text has no red, so the 127 in the low byte comes from the background's share. The 2
        // allows for rounding.
        EXPECT_LE(std::abs(static_cast<int>((C >> 16) & 0xFF) - 128), 2) << std::hex << C;
        EXPECT_LE(std::abs(static_cast<int>(C & 0xFF) - 127), 2) << std::hex << C;
    }
}

} // namespace
} // namespace skin_controls_test
