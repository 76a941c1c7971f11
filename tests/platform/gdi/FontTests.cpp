// Fonts: metrics of the faces the program names, height conventions, weights, measuring UTF-8 and
// 8-bit text, the symbol glyphs, and the class library's TFont.
#include "TextTestSurface.h"

#include <gtest/gtest.h>

using namespace win;
using texttest::TestSurface;

// Runs all 36 pairs of face and height, so the same rules are checked for "No Such Face", a name
// whose only way to pass is a substitute.
TEST(Fonts, MetricsAreConsistentForEveryFaceAndHeightConvention) {
    const char* faces[] = {"Tahoma", "Arial", "MS Sans Serif", "Verdana", "Courier New", "No Such Face"};
    // The sign picks the convention: -11 asks for characters 11 high, so tmHeight minus the
    // internal leading must be 11, while 14 asks for a whole cell of 14, leading included.
    const int heights[] = {-11, -13, -20, 14, 16, 33};
    TestSurface s(8, 8);
    for (const char* face : faces)
        for (int h : heights) {
            // The expectations below print only numbers, so the trace is what tells which face and
            // height failed.
            SCOPED_TRACE(testing::Message() << face << " " << h);
            s.UseFont(face, h);
            TEXTMETRIC tm = s.Metrics();
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
            EXPECT_GE(tm.tmInternalLeading, 0);
            if (h > 0)
                EXPECT_EQ(tm.tmHeight, h); // cell height
            else
                EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -h); // character height
            EXPECT_GT(tm.tmAveCharWidth, 0);
            EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
            EXPECT_EQ(tm.tmWeight, FW_NORMAL);
            // Holds for "MS Sans Serif" too: a name known from bitmap fonts still has to resolve
            // to an outline face.
            EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
        }
}

TEST(Fonts, NamedFacesMapToInstalledFacesOfTheirKind) {
    struct Case {
        const char* Face;
        const char* Family;
        bool Fixed;
    } cases[] = {
        {"Tahoma", "DejaVu Sans Condensed", false}, {"Verdana", "DejaVu Sans", false},
        {"Arial", "Liberation Sans", false},        {"MS Sans Serif", "Liberation Sans", false},
        {"courier new", "Liberation Mono", true},
    };
    TestSurface s(8, 8);
    for (const Case& c : cases) {
        // The mapping is checked at three levels: the substitution table, the resolved font
        // instance, and the metrics and widths seen through the DC.
        EXPECT_EQ(gdi::SubstituteFamily(c.Face), c.Family);
        auto inst = gdi::ResolveFont({c.Face, -13});
        EXPECT_EQ(inst->Metrics().FamilyName, c.Family) << c.Face;
        s.UseFont(c.Face, -13);
        // TMPF_FIXED_PITCH is set for variable-pitch fonts, against its name, so a clear bit is
        // what means fixed pitch.
        EXPECT_EQ((s.Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.Fixed) << c.Face;
        // Checks the pitch by measuring, without the flag: narrow and wide letters take equal room
        // only in a fixed-pitch face.
        EXPECT_EQ(s.TextWidth("iiii") == s.TextWidth("WWWW"), c.Fixed) << c.Face;
    }
}

TEST(Fonts, DefaultHeightBoldThresholdAndItalic) {
    TestSurface s(8, 8);
    // Height 0 asks for the default, which must come out the same as -11.
    s.UseFont("Arial", 0);
    const TEXTMETRIC byDefault = s.Metrics();
    s.UseFont("Arial", -11);
    EXPECT_EQ(byDefault.tmHeight, s.Metrics().tmHeight);

    const std::string text = "Bold makes text wider";
    // 599 is the last weight below FW_SEMIBOLD (600). It must measure the same as FW_NORMAL, and
    // 600 must measure wider, which pins the bold threshold between the two.
    s.UseFont("Tahoma", -13, 599);
    const int regular = s.TextWidth(text);
    s.UseFont("Tahoma", -13, FW_NORMAL);
    EXPECT_EQ(s.TextWidth(text), regular);
    s.UseFont("Tahoma", -13, FW_SEMIBOLD);
    EXPECT_GT(s.TextWidth(text), regular);
    // The metrics report the weight asked for, 600, not the FW_BOLD value of 700.
    EXPECT_EQ(s.Metrics().tmWeight, FW_SEMIBOLD);

    s.UseFont("Verdana", -13, FW_NORMAL, true);
    EXPECT_EQ(s.Metrics().tmItalic, 1);
}

TEST(Fonts, ExtentsAddUpAndReadUtf8AndStrayBytes) {
    TestSurface s(8, 8);
    s.UseFont("Verdana", -13);
    // The width of a string is the plain sum of its letters' advances, with no adjustment for this
    // pair.
    EXPECT_EQ(s.TextWidth("ab"), s.TextWidth("a") + s.TextWidth("b"));
    EXPECT_EQ(s.TextWidth(""), 0);
    // "é" in UTF-8, and the same letter as a lone 8-bit byte.
    EXPECT_EQ(s.TextWidth("\xC3\xA9"), s.TextWidth("\xE9"));
    // Without this, two widths of zero would satisfy the comparison above.
    EXPECT_GT(s.TextWidth("\xC3\xA9"), 0);
    // A character outside the face comes from the fallback face rather than vanishing.
    s.UseFont("Courier New", -13);
    EXPECT_GT(s.TextWidth("\xE2\x86\x92"), 0); // an arrow
    SIZE sz;
    // A length of -1 must be accepted here, with the text ending at its null.
    EXPECT_TRUE(GetTextExtentPoint32(s.dc(), "abc", -1, &sz));
    EXPECT_EQ(sz.cy, s.Metrics().tmHeight);
    char face[LF_FACESIZE];
    // The count is the 11 characters of the name without the null, and the name is the one asked
    // for, not the installed family it maps to.
    EXPECT_EQ(GetTextFace(s.dc(), sizeof(face), face), 11);
    EXPECT_STREQ(face, "Courier New");
}

TEST(Fonts, SymbolFaceDrawsTrianglesAndCross) {
    // Column masses of the ink: a triangle pointing left grows to the right, and the other way.
    TestSurface s(16, 16);
    s.UseFont("Marlett", -16);
    // Draws one glyph on a cleared surface and sums the darkness of each column: a pixel of 0xFF
    // adds 0, a pixel of 0 adds 255. Without the clear, the ink of the previous glyph would be
    // counted too.
    auto columns = [&](const char* glyph) {
        s.Clear();
        TextOut(s.dc(), 0, 0, glyph, 1);
        std::vector<int> mass(16, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                mass[x] += 255 - static_cast<int>(s.At(x, y) & 0xFF);
        return mass;
    };
    const auto left = columns("3"), right = columns("4");
    // Columns 6 and 9 mirror each other about the middle of the 16 columns, so comparing them
    // shows which way the triangle widens.
    EXPECT_LT(left[6], left[9]);
    EXPECT_GT(right[6], right[9]);
    // The two triangles must be exact mirror images, column 0 against column 15 and so on.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(left[x], right[15 - x]) << x;
    const auto cross = columns("r");
    EXPECT_GT(cross[4], 0);
    EXPECT_GT(cross[11], 0);
    EXPECT_EQ(cross[0], 0);
    EXPECT_EQ(s.Metrics().tmHeight, 16);
}

TEST(TFontClass, SizeHeightAndChangeNotification) {
    struct Case {
        // The heights are the sizes times 4/3, rounded and negated: 10 gives 13.33, so -13, and 14
        // gives 18.67, so -19.
        int Size;
        int Height;
    } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}};
    for (const Case& c : cases) {
        TFont f;
        f.SetSize(c.Size);
        EXPECT_EQ(f.Height(), c.Height);
        // The size must survive the rounding: -13 converts back to 9.75, which has to read as 10.
        EXPECT_EQ(f.Size(), c.Size);
    }
    TFont f;
    int changes = 0;
    f.OnChange = [&](TObject*) { ++changes; };
    f.SetHeight(14);
    f.SetHeight(14);
    f.SetName("Tahoma");
    f.SetStyle({fsBold, fsUnderline});
    f.SetColor(clRed);
    f.SetColor(clRed);
    // Only real changes notify: the first SetHeight, SetName, SetStyle and the first SetColor make
    // four, and the two repeated calls add nothing.
    EXPECT_EQ(changes, 4);
    // 14 times 3/4 is 10.5, which rounds away from zero to 11 and takes the opposite sign of the
    // height.
    EXPECT_EQ(f.Size(), -11); // a cell height gives a negative size
}

TEST(TFontClass, HandleFollowsTheFontAndAssignCopiesEverything) {
    TFont f;
    f.SetName("Verdana");
    f.SetHeight(14);
    f.SetStyle({fsBold, fsItalic, fsStrikeOut});
    f.SetCharSet(RUSSIAN_CHARSET);
    LOGFONT lf;
    // GetObject returns the number of bytes it stored. The check is an ASSERT because lf is
    // uninitialised until it succeeds.
    ASSERT_EQ(GetObject(ToObject(f.Handle()), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    EXPECT_STREQ(lf.lfFaceName, "Verdana");
    EXPECT_EQ(lf.lfHeight, 14);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfItalic && lf.lfStrikeOut && !lf.lfUnderline);
    EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);

    HFONT before = f.Handle();
    f.SetColor(clBlue);
    EXPECT_EQ(f.Handle(), before); // the colour is not part of the logical font
    f.SetStyle({});
    // The handle is asked for again after the style change, since weight and italic, unlike the
    // colour, belong to the logical font.
    ASSERT_EQ(GetObject(ToObject(f.Handle()), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);

    TFont g;
    int changes = 0;
    g.OnChange = [&](TObject*) { ++changes; };
    g.Assign(&f);
    // Several properties of g change at once, yet the assignment must notify only once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(g.Name(), "Verdana");
    EXPECT_EQ(g.Height(), 14);
    EXPECT_EQ(g.Color(), clBlue);
    EXPECT_EQ(g.CharSet(), RUSSIAN_CHARSET);
    EXPECT_TRUE(g.Style().Empty());

    TFont h;
    // Name and height must be read back from the logical font behind the handle.
    h.SetHandle(f.Handle());
    EXPECT_EQ(h.Name(), "Verdana");
    EXPECT_EQ(h.Height(), 14);
}
