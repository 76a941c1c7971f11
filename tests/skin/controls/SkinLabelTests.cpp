// The skinned labels: the standard label's font, colours and disabled text; the windowed label's
// ellipsis, auto width, skin sizing and text effects.
#include "LabelTestSupport.h"

#include "skin/controls/SkinLabel.h"
#include "skin/model/SkinMenuData.h"

using namespace skin_controls_test;

namespace {

// The three text colours differ from one another, so a pixel of pure text colour tells which
// source the label took its colour from.
constexpr TColor kSkinText = 0x0000C0;    // the descriptions' font colour
constexpr TColor kDefaultText = 0x00A000; // DefaultFont's colour in these tests
constexpr TColor kOwnText = 0xA00000;     // Font's colour in these tests

// Adds four label descriptions to the fixture's skin. The tests build labels bound to one of them,
// or to none when the name is empty, render them and judge the result by pixels, often against a
// second label that shows the wanted look.
class SkinLabelTest : public SkinControlTest {
protected:
    // The part before the colon is the name a label is bound by, the part after it the kind of
    // description. ninelabel has four corner points, horzlabel only the two top ones and
    // fixedlabel none; the size tests below depend on these differences.
    std::vector<TExtraControl> ExtraControls() const override {
        // std::to_string writes the colour in decimal, so 0x0000C0 goes into the description as
        // fontcolor=192.
        const std::string Font =
            "fontname=Arial\nfontheight=16\nfontcolor=" + std::to_string(kSkinText) + "\n";
        return {
            {"stdlab:stdlabel", Font},
            {"ninelabel:label", "pictureindex=0\nskinrect=0,8,8,16\nlefttoppoint=2,2\nrighttoppoint=6,2\n"
                                "leftbottompoint=2,6\nrightbottompoint=6,6\nclientrect=2,2,6,6\n" +
                                    Font},
            {"horzlabel:label", "pictureindex=0\nskinrect=8,0,16,4\nlefttoppoint=2,0\nrighttoppoint=6,0\n"
                                "clientrect=2,0,6,4\n" +
                                    Font},
            {"fixedlabel:label",
             "pictureindex=0\nskinrect=0,0,6,4\nclientrect=1,1,5,3\n" + Font + SkinColoursSection()},
        };
    }

    // Gives DefaultFont and Font different colours before the caption is set, so a render shows
    // which of the two was used. T must offer both fonts, as the two label classes tested here do.
    template <class T> T* MakeLabel(const std::string& Name, const std::string& Caption, TRect R) {
        auto* L = Make<T>(Name, R);
        L->DefaultFont()->SetColor(kDefaultText);
        L->Font()->SetColor(kOwnText);
        L->SetCaption(Caption);
        return L;
    }
    // The width of a text in a font as the labels measure it.
    static int TextWidth(TFont* F, const std::string& S) {
        // Measures on a bitmap of its own, so no label is needed. Assign copies the font and
        // leaves the caller's unchanged.
        TBitmap B;
        B.Canvas()->Font()->Assign(F);
        return B.Canvas()->TextWidth(S);
    }
};

// With no description, UseSkinFont chooses between DefaultFont and Font. With one, only
// UseSkinColor matters for the colour: the row "stdlab", false, true still wants the skin's colour
// although the skin's font is off.
TEST_F(SkinLabelTest, StandardLabelTakesItsTextColourFromSkinFontOrOwnFontByItsSwitches) {
    struct Case {
        const char* Name;
        bool UseSkinFont, UseSkinColor;
        TColor Want;
    } Cases[] = {
        {"", true, true, kDefaultText},    {"", false, true, kOwnText},
        {"stdlab", true, true, kSkinText}, {"stdlab", false, true, kSkinText},
        {"stdlab", true, false, kOwnText}, {"stdlab", false, false, kOwnText},
    };
    for (const Case& C : Cases) {
        auto* L = MakeLabel<TspSkinStdLabel>(C.Name, "HIH", TRect{0, 0, 40, 20});
        L->SetAutoSize(false);
        L->UseSkinFont = C.UseSkinFont;
        L->UseSkinColor = C.UseSkinColor;
        auto B = Render(L);
        const auto Seen = Colours(*B);
        const std::string What = std::string(C.Name) + (C.UseSkinFont ? " skin font" : "") +
                                 (C.UseSkinColor ? " skin colour" : "");
        // Checks the two unwanted colours as well as the wanted one, so text drawn in two colours
        // would fail. Blended edge pixels match none of the three; the count rests on pixels the
        // text covers fully.
        for (TColor Text : {kSkinText, kDefaultText, kOwnText})
            EXPECT_EQ(Seen.count(Text), Text == C.Want ? 1u : 0u) << What << std::hex << " colour " << Text;
    }
}

// Renders the same label enabled and then disabled, and uses the enabled picture as a map of where
// the text lies. Shadow and highlight are then looked for at places worked out from that map.
TEST_F(SkinLabelTest, DisabledStandardLabelDrawsHighlightOnePixelDownRightThenShadowOverIt) {
    for (const char* Name : {"", "stdlab"}) {
        auto* L = MakeLabel<TspSkinStdLabel>(Name, "HIH", TRect{0, 0, 40, 20});
        L->SetAutoSize(false);
        auto Enabled = Render(L);
        const TColor Text = *Name ? kSkinText : kDefaultText;
        L->SetEnabled(false);
        auto Disabled = Render(L);
        const TColor Highlight = *Name ? kSkinHighlight : ColorToRGB(clBtnHighlight);
        const TColor Shadow = *Name ? kSkinShadow : ColorToRGB(clBtnShadow);
        int Cores = 0, Rims = 0;
        // Both loops start at 1 because the rim check below reads the pixel one up and one left.
        for (int Y = 1; Y < 20; ++Y)
            for (int X = 1; X < 40; ++X) {
                // Where the text covers a pixel fully, the shadow drawn last covers it too.
                if (At(*Enabled, X, Y) == Text) {
                    ++Cores;
                    EXPECT_EQ(At(*Disabled, X, Y), Shadow) << Name << " " << X << "," << Y;
                }
                // Just right and below a full pixel, where the text does not cover fully, the
                // highlight shows through the shadow's edge.
                if (At(*Enabled, X - 1, Y - 1) == Text && At(*Enabled, X, Y) != Text) {
                    // If (5,5) is full text and (6,6) is not, the highlight copy moved by one
                    // pixel covers (6,6), and the shadow drawn over it can only tint that pixel.
                    ++Rims;
                    const TColor P = At(*Disabled, X, Y);
                    EXPECT_NE(P, Shadow) << Name << " " << X << "," << Y;
                    // Takes the colour apart into its three 8-bit channels. A blend of highlight
                    // and shadow must lie between the two in each: with 255 and 128, a value of
                    // 200 passes and 100 fails. Using min and max makes the check work whichever
                    // of the two is brighter.
                    for (int Shift : {0, 8, 16}) {
                        const int C = (P >> Shift) & 0xFF, H = (Highlight >> Shift) & 0xFF,
                                  S = (Shadow >> Shift) & 0xFF;
                        EXPECT_TRUE(C >= std::min(H, S) && C <= std::max(H, S))
                            << Name << " " << X << "," << Y << std::hex << " " << P;
                    }
                }
            }
        // Without these counts the test would pass on an empty picture, since the expectations
        // inside the loops would never run.
        EXPECT_GT(Cores, 0) << Name;
        EXPECT_GT(Rims, 0) << Name;
    }
}

TEST_F(SkinLabelTest, StandardLabelMeasuresAnEmptyCaptionOrALoneAmpersandAsOneBlank) {
    // The reference is a label holding one real blank. All labels here start at 1 by 1, so equal
    // larger sizes can only come from measuring.
    auto* Blank = MakeLabel<TspSkinStdLabel>("stdlab", " ", TRect{0, 0, 1, 1});
    Blank->SetShowAccelChar(false);
    Blank->SetAutoSize(true);
    ASSERT_GT(Blank->Width(), 0);
    ASSERT_GT(Blank->Height(), 0);
    for (const char* Caption : {"", "&"}) {
        auto* L = MakeLabel<TspSkinStdLabel>("stdlab", Caption, TRect{0, 0, 1, 1});
        L->SetAutoSize(true);
        EXPECT_EQ(L->Width(), Blank->Width()) << '"' << Caption << '"';
        EXPECT_EQ(L->Height(), Blank->Height()) << '"' << Caption << '"';
    }
}

// Tries widths at the edges where the shown text changes. At exactly the caption's width it is
// whole, one pixel less turns it into "Skinn...", and one pixel too few for "S..." leaves only the
// dots.
TEST_F(SkinLabelTest, LabelEllipsisShowsTheWholeCaptionACutCaptionWithDotsOrOnlyTheDots) {
    TFont Probe;
    {
        TspSkinLabel Sample(nullptr);
        // Probe keeps a copy, because Sample and its font are destroyed at the end of this block.
        Probe.Assign(Sample.DefaultFont());
    }
    const std::string Caption = "Skinned";
    // The default look draws the text between 3-pixel insets.
    auto WidthFor = [&](const std::string& Text) { return TextWidth(&Probe, Text) + 6; };
    struct Case {
        int Width;
        std::string Shown;
    } Cases[] = {
        {WidthFor(Caption), Caption},
        {WidthFor(Caption) - 1, "Skinn..."},
        {WidthFor("Sk..."), "Sk..."},
        {WidthFor("S...") - 1, "..."},
    };
    for (const Case& C : Cases) {
        auto* L = MakeLabel<TspSkinLabel>("", Caption, TRect{0, 0, C.Width, 21});
        L->SetEllipsType(spetEllips);
        // This label gets the expected text as its plain caption. Both have the same size and
        // look, so the pictures can differ only in the text.
        auto* Want = MakeLabel<TspSkinLabel>("", C.Shown, TRect{0, 0, C.Width, 21});
        auto Got = Render(L);
        auto Expected = Render(Want);
        EXPECT_TRUE(SamePixels(*Got, *Expected)) << C.Width << " should show " << C.Shown;
        // The whole caption looks the same with and without the ellipsis, so the contrast is
        // checked only for cut captions. The same label is drawn again, which also shows that a
        // changed type takes effect at the next render.
        if (C.Shown != Caption) {
            L->SetEllipsType(spetNoneEllips);
            EXPECT_FALSE(SamePixels(*Render(L), *Expected)) << C.Width << " cut without the ellipsis";
        }
    }
}

// A part the ellipsis spares (a path the user must read): the words before it go first, then those
// after it, then the folders of the path, its file's name kept; narrower still, the caption is cut at
// its end as any other.
TEST_F(SkinLabelTest, AnEllipsisThatSparesAPathCutsTheWordsAroundItThenItsFolders) {
    TFont Probe;
    {
        TspSkinLabel Sample(nullptr);
        Probe.Assign(Sample.DefaultFont());
    }
    const std::string Path = "/home/me/music/.title.~kept.wav";
    // The word "title" appears before the path too, so looking for the file's title alone would
    // find the wrong place in the caption.
    const std::string Caption = "Completed: title.wav is in " + Path + ", kept";
    auto WidthFor = [&](const std::string& Text) { return TextWidth(&Probe, Text) + 6; };
    // Each shown at just its own width.
    const std::string Shown[] = {
        Caption,  "Comp..." + Path + ", kept", "..." + Path + ", k...", ".../home/m.../.title.~kept.wav",
        "Com...", // not even the file's name fits: cut as any caption
    };
    for (const std::string& Want : Shown) {
        const int Width = WidthFor(Want);
        auto* L = MakeLabel<TspSkinLabel>("", Caption, TRect{0, 0, Width, 21});
        L->SetEllipsType(spetEllips);
        // The part to spare is given as its text, not as a position in the caption.
        L->KeptWhole = Path;
        auto* Expected = MakeLabel<TspSkinLabel>("", Want, TRect{0, 0, Width, 21});
        // Each width is derived from the wanted text, so cutting a character too many or too few
        // gives a different picture.
        EXPECT_TRUE(SamePixels(*Render(L), *Render(Expected))) << Width << " should show " << Want;
    }
}

TEST_F(SkinLabelTest, AutoSizedLabelWithoutSkinIsItsCaptionPlusFourWideAndFollowsTheCaption) {
    auto* L = MakeLabel<TspSkinLabel>("", "Status", TRect{0, 0, 75, 21});
    L->SetAutoSize(true);
    // Without a skin the text is measured in DefaultFont: a caption 40 pixels wide needs a label
    // of 44.
    EXPECT_EQ(L->Width(), TextWidth(L->DefaultFont(), "Status") + 4);
    L->SetCaption("A much longer status");
    EXPECT_EQ(L->Width(), TextWidth(L->DefaultFont(), "A much longer status") + 4);

    // Aligned to a side that spans the parent, the width is the parent's to give.
    for (TAlign A : {alTop, alBottom, alClient}) {
        auto* Docked = MakeLabel<TspSkinLabel>("", "Status", TRect{0, 0, 75, 21});
        Docked->SetAlign(A);
        // Read after SetAlign, so it is the width the alignment left. Neither switching auto size
        // on nor a longer caption may change it.
        const int Before = Docked->Width();
        Docked->SetAutoSize(true);
        Docked->SetCaption("A much longer status");
        EXPECT_EQ(Docked->Width(), Before) << A;
    }
}

TEST_F(SkinLabelTest, AutoSizeGrowsASkinnedLabelToItsCaptionAndAFixedPictureSwitchesItOff) {
    auto* Fixed = MakeLabel<TspSkinLabel>("", "Status", TRect{0, 0, 75, 21});
    Fixed->SetAutoSize(true);
    // The name is set before the skin, so it is already there when SetSkinData binds the label.
    // Auto size was switched on earlier, so the binding itself has to switch it off.
    Fixed->SkinDataName = "fixedlabel";
    Fixed->SetSkinData(FSkin);
    EXPECT_FALSE(Fixed->AutoSize());
    EXPECT_EQ(Fixed->Width(), 6); // the picture's own size

    auto* Nine = MakeLabel<TspSkinLabel>("ninelabel", "Status", TRect{0, 0, 20, 21});
    Nine->SetAutoSize(true);
    // This font repeats the description's fontname and fontheight by hand, so the expected width
    // does not depend on what the label reports.
    TFont Skin;
    Skin.SetName("Arial");
    Skin.SetHeight(16);
    // The client part is the picture's less its 2-pixel ends.
    EXPECT_EQ(Nine->Width(), TextWidth(&Skin, "Status") + 4);
}

// Here UseSkinFontColor alone decides the colour once a description is bound. The row "ninelabel",
// false, true wants the skin's colour even with the skin's font off; without a description
// DefaultFont's colour is used.
TEST_F(SkinLabelTest, LabelTextColourFollowsTheDescriptionUnlessTheDefaultFontsIsAskedFor) {
    struct Case {
        const char* Name;
        bool UseSkinFont, UseSkinFontColor;
        TColor Want;
    } Cases[] = {
        {"", true, true, kDefaultText},
        {"ninelabel", true, true, kSkinText},
        {"ninelabel", false, true, kSkinText},
        {"ninelabel", true, false, kDefaultText},
        {"ninelabel", false, false, kDefaultText},
    };
    for (const Case& C : Cases) {
        auto* L = MakeLabel<TspSkinLabel>(C.Name, "HIH", TRect{0, 0, 60, 24});
        L->UseSkinFont = C.UseSkinFont;
        L->UseSkinFontColor = C.UseSkinFontColor;
        const auto Seen = Colours(*Render(L));
        const std::string What = std::string(C.Name) + (C.UseSkinFont ? " skin font" : "") +
                                 (C.UseSkinFontColor ? " skin colour" : "");
        for (TColor Text : {kSkinText, kDefaultText})
            EXPECT_EQ(Seen.count(Text), Text == C.Want ? 1u : 0u) << What << std::hex << " colour " << Text;
    }
}

TEST_F(SkinLabelTest, LabelPlacesItsTextByItsAlignment) {
    constexpr int W = 80;
    const TColor Face = ButtonFace();
    for (TAlignment A : {taLeftJustify, taRightJustify, taCenter}) {
        auto* L = MakeLabel<TspSkinLabel>("", "HIH", TRect{0, 0, W, 21});
        L->SetAlignment(A);
        auto B = Render(L);
        // Start values that no pixel can leave in this order: if no text is found, Left stays 80
        // and Right -1, and the assertion below stops the case.
        int Left = W, Right = -1;
        // The outermost rows and columns are left out because the frame there also differs from
        // the face colour.
        for (int Y = 1; Y < 20; ++Y)
            for (int X = 1; X < W - 1; ++X)
                if (At(*B, X, Y) != Face) {
                    Left = std::min(Left, X);
                    Right = std::max(Right, X);
                }
        ASSERT_LE(Left, Right) << A;
        // Both gaps are counted from the 3-pixel insets. With W at 80 the last column inside is
        // 76, so text ending there gives a right gap of 80 - 3 - 1 - 76 = 0. Centred text may be
        // off by two, for rounding and the blank edges of the letters.
        const int LeftGap = Left - 3, RightGap = W - 3 - 1 - Right;
        if (A == taLeftJustify) EXPECT_LE(LeftGap, 1) << "left";
        if (A == taRightJustify) EXPECT_LE(RightGap, 1) << "right";
        if (A == taCenter) EXPECT_LE(std::abs(LeftGap - RightGap), 2) << "centre";
        EXPECT_GT(std::max(LeftGap, RightGap), 10) << A; // the text is far narrower than the label
    }
}

TEST_F(SkinLabelTest, ShadowEffectWinsOverReflection) {
    auto Draw = [&](bool Shadow, bool Reflection) {
        auto* L = MakeLabel<TspSkinLabel>("", "Glow", TRect{0, 0, 60, 30});
        L->SetShadowEffect(Shadow);
        // Offset and colour are the same in all four drawings, even with the shadow off, so only
        // the two switches can make the pictures differ.
        L->SetShadowOffset(2);
        L->SetShadowColor(0x404040);
        L->SetReflectionEffect(Reflection);
        return Render(L);
    };
    auto Both = Draw(true, true);
    auto ShadowOnly = Draw(true, false);
    auto ReflectionOnly = Draw(false, true);
    auto Plain = Draw(false, false);
    EXPECT_TRUE(SamePixels(*Both, *ShadowOnly));
    // Rules out that the first comparison holds merely because the effects draw nothing or look
    // alike.
    EXPECT_FALSE(SamePixels(*Both, *ReflectionOnly));
    EXPECT_FALSE(SamePixels(*Both, *Plain));
    SaveRenderPng(*Both, "label-shadow.png");
    SaveRenderPng(*ReflectionOnly, "label-reflection.png");
}

TEST_F(SkinLabelTest, DefaultLookFramesTheLabelByItsBorderStyle) {
    const TColor Hi = ColorToRGB(clBtnHighlight), Sh = ColorToRGB(clBtnShadow), Face = ButtonFace();
    struct Case {
        TspSkinBorderStyle Style;
        TColor TopLeft, BottomRight;
    } Cases[] = {
        {TspSkinBorderStyle::bvFrame, Sh, Sh},
        {TspSkinBorderStyle::bvRaised, Hi, Sh},
        {TspSkinBorderStyle::bvLowered, Sh, Hi},
        {TspSkinBorderStyle::bvNone, Face, Face},
    };
    for (const Case& C : Cases) {
        auto* L = MakeLabel<TspSkinLabel>("", "", TRect{0, 0, 30, 12});
        L->SetBorderStyle(C.Style);
        auto B = Render(L);
        // Each edge of the 30 by 12 label is sampled away from its corners, where two edges meet
        // and the colour would depend on drawing order. The caption is empty so that the middle
        // pixel shows only the face.
        EXPECT_EQ(At(*B, 0, 5), C.TopLeft) << static_cast<int>(C.Style);
        EXPECT_EQ(At(*B, 10, 0), C.TopLeft) << static_cast<int>(C.Style);
        EXPECT_EQ(At(*B, 29, 5), C.BottomRight) << static_cast<int>(C.Style);
        EXPECT_EQ(At(*B, 10, 11), C.BottomRight) << static_cast<int>(C.Style);
        EXPECT_EQ(At(*B, 10, 5), Face) << static_cast<int>(C.Style);
    }
}

TEST_F(SkinLabelTest, SkinnedLabelComposesItsPictureAndDrawsTheTextInTheClientPart) {
    auto* L = MakeLabel<TspSkinLabel>("ninelabel", "", TRect{0, 0, 20, 12});
    auto B = Render(L);
    // The label's first and last pixels must come from the corners of the picture part 0,8,8,16,
    // whose last pixel is (7,15). The caption is still empty, so no text can cover them.
    EXPECT_EQ(At(*B, 0, 0), Coded(0, 8));
    EXPECT_EQ(At(*B, 19, 11), Coded(7, 15));
    L->SetCaption("HI");
    auto WithText = Render(L);
    EXPECT_EQ(Colours(*WithText).count(kSkinText), 1u);
    SaveRenderPng(*WithText, "label-skinned.png");
}

TEST_F(SkinLabelTest, WithoutSkinSizeThePictureStretchesToTheLabelAndTheTextUsesItsHeight) {
    auto* Sized = MakeLabel<TspSkinLabel>("horzlabel", "HI", TRect{0, 0, 20, 40});
    EXPECT_EQ(Sized->Height(), 4); // the picture's height
    // Built without MakeLabel's name because UseSkinSize must be off before the skin is bound; as
    // Sized shows, binding with it on brings the height from 40 down to 4.
    auto* L = Make<TspSkinLabel>("", TRect{0, 0, 20, 40});
    L->UseSkinSize = false;
    L->SkinDataName = "horzlabel";
    L->SetSkinData(FSkin);
    L->SetCaption("HI");
    EXPECT_EQ(L->Height(), 40);
    auto B = Render(L);
    EXPECT_EQ(At(*B, 0, 0), Coded(8, 0));
    // A 16-pixel line centred in 40 rows starts at row (40 - 16) / 2 = 12. Centred in the
    // picture's own 4 rows it would end by row 10, so text colour from row 12 down proves the
    // whole height was used.
    EXPECT_EQ(At(*B, 19, 39), Coded(15, 3));
    bool LowText = false;
    for (int Y = 12; Y < 40; ++Y)
        for (int X = 0; X < 20; ++X)
            LowText = LowText || At(*B, X, Y) == kSkinText;
    EXPECT_TRUE(LowText) << "the text is centred in the whole height";
}

TEST_F(SkinLabelTest, StandardLabelShortensAWideCaptionByItsEllipsisType) {
    auto Draw = [&](TspEllipsType Type, const std::string& Caption) {
        auto* L = MakeLabel<TspSkinStdLabel>("stdlab", Caption, TRect{0, 0, 40, 20});
        L->SetAutoSize(false);
        // The bounds are set again once auto size is off, since the label may already have been
        // sized to its caption; the ellipsis needs a width of 40 to cut against.
        L->SetBounds(0, 0, 40, 20);
        L->SetEllipsType(Type);
        return Render(L);
    };
    const std::string Wide = "Wider than the label";
    auto Cut = Draw(spetEndEllips, Wide);
    EXPECT_FALSE(SamePixels(*Cut, *Draw(spetNone, Wide)));
    // A caption that fits is drawn as it is.
    EXPECT_TRUE(SamePixels(*Draw(spetEndEllips, "Hi"), *Draw(spetNone, "Hi")));
}

TEST_F(SkinLabelTest, ErasingTheLabelPaintsItWholeIntoTheGivenContext) {
    auto* L = MakeLabel<TspSkinLabel>("", "", TRect{0, 0, 30, 12});
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(30, 12);
    // The bitmap is filled with a marker colour first, so that places the label fails to paint
    // would show up.
    B.Canvas()->Brush()->SetColor(kMarker);
    B.Canvas()->FillRect(TRect{0, 0, 30, 12});
    // WM_ERASEBKGND carries the device context in WPARAM, and a nonzero result tells Windows that
    // the background is done.
    EXPECT_EQ(L->Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(B.Canvas()->Handle()), 0), 1);
    EXPECT_EQ(At(B, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(B, 10, 5), ButtonFace());
}

TEST_F(SkinLabelTest, LabelsBoundToADescriptionOfAnotherKindStillPaint) {
    auto* Std = MakeLabel<TspSkinStdLabel>("nine", "HIH", TRect{0, 0, 40, 20});
    // Proves that the name was found, so the render below really meets a description of the wrong
    // kind and not a missing one. That render has no expectation of its own: it only has to
    // finish.
    EXPECT_NE(Std->ControlIndex(), -1);
    Render(Std);
    auto* L = MakeLabel<TspSkinLabel>("stdlab", "HIH", TRect{0, 0, 40, 20});
    auto B = Render(L);
    EXPECT_EQ(At(*B, 10, 0), ColorToRGB(clBtnShadow)); // the default look
}

TEST_F(SkinLabelTest, AFreedSkinIsForgotten) {
    auto* Std = MakeLabel<TspSkinStdLabel>("stdlab", "HIH", TRect{0, 0, 40, 20});
    auto* L = MakeLabel<TspSkinLabel>("ninelabel", "HIH", TRect{0, 0, 40, 20});
    delete FSkin;
    // Cleared so that nothing uses the freed skin through the fixture. The labels must drop their
    // own pointers when the skin is deleted, and then draw in the default look.
    FSkin = nullptr;
    EXPECT_EQ(Std->SkinData(), nullptr);
    EXPECT_EQ(L->SkinData(), nullptr);
    EXPECT_EQ(Colours(*Render(Std)).count(kDefaultText), 1u);
    EXPECT_EQ(At(*Render(L), 10, 0), ColorToRGB(clBtnShadow));
}

} // namespace
