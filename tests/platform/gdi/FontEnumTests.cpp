// Font-family enumeration: the family list font pickers show, the faces of one family with their
// metrics, stopping from the callback, and the calls that find nothing.
#include "platform/core/Math.h"
#include "platform/core/Text.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/FontEnum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace win;

namespace {

struct Seen {
    ENUMLOGFONT Elf;
    NEWTEXTMETRIC Ntm;
    DWORD Type = 0;
    std::string Name() const { return Elf.elfLogFont.lfFaceName; }
};

// Records every call; answers 0 on call number StopAt (1-based), else a value naming the call.
struct Recorder {
    std::vector<Seen> Calls;
    size_t StopAt = 0;
    static int Proc(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM data) {
        auto* self = reinterpret_cast<Recorder*>(data);
        self->Calls.push_back(
            {*reinterpret_cast<const ENUMLOGFONT*>(lf), static_cast<const NEWTEXTMETRIC&>(*tm), type});
        return self->Calls.size() == self->StopAt ? 0 : 100 + static_cast<int>(self->Calls.size());
    }
    int Run(HDC dc, const char* family) {
        return EnumFontFamilies(dc, family, &Proc, reinterpret_cast<LPARAM>(this));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Seen& s : Calls)
            names.push_back(s.Name());
        return names;
    }
};

class FontEnumeration : public testing::Test {
protected:
    void SetUp() override { FDc = CreateCompatibleDC(nullptr); }
    void TearDown() override { DeleteDC(FDc); }
    HDC FDc = nullptr;
};

// What every reported face must satisfy: consistent metrics that a font created from the reported
// logical font reproduces, so a name picked from the list draws as described.
void ExpectSoundFace(HDC dc, const Seen& s) {
    SCOPED_TRACE(s.Name() + " / " + s.Elf.elfStyle);
    const NEWTEXTMETRIC& tm = s.Ntm;
    EXPECT_EQ(s.Type, TRUETYPE_FONTTYPE);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GE(tm.tmInternalLeading, 0);
    EXPECT_EQ(s.Elf.elfLogFont.lfHeight, tm.tmHeight);
    EXPECT_EQ(tm.ntmCellHeight, static_cast<UINT>(tm.tmHeight));
    EXPECT_EQ(tm.ntmSizeEM, static_cast<UINT>(tm.tmHeight - tm.tmInternalLeading));
    // Faces are described at 8 points on a 96-dpi screen: the size a size list derives.
    EXPECT_EQ(MulDiv(s.Elf.elfLogFont.lfHeight - tm.tmInternalLeading, 72, 96), 8);
    EXPECT_EQ(tm.tmWeight, s.Elf.elfLogFont.lfWeight);
    EXPECT_EQ((s.Elf.elfLogFont.lfPitchAndFamily & FIXED_PITCH) != 0,
              (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0);

    HFONT font = CreateFontIndirect(&s.Elf.elfLogFont);
    HGDIOBJ old = SelectObject(dc, ToObject(font));
    TEXTMETRIC created;
    ASSERT_TRUE(GetTextMetrics(dc, &created));
    EXPECT_EQ(created.tmHeight, tm.tmHeight);
    EXPECT_EQ(created.tmAscent, tm.tmAscent);
    EXPECT_EQ(created.tmInternalLeading, tm.tmInternalLeading);
    EXPECT_EQ(created.tmAveCharWidth, tm.tmAveCharWidth);
    SelectObject(dc, old);
    DeleteObject(ToObject(font));
}

TEST_F(FontEnumeration, ListsEveryFamilyOnceInOrderWithTheMappedNames) {
    Recorder r;
    const int result = r.Run(FDc, nullptr);
    ASSERT_FALSE(r.Calls.empty());
    EXPECT_EQ(result, 100 + static_cast<int>(r.Calls.size())); // the last callback's value

    const std::vector<std::string> names = r.Names();
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(CompareText(names[i - 1], names[i]), 0) << names[i - 1] << " before " << names[i];

    struct Expected {
        const char* Name;
        bool Fixed;
        BYTE CharSet;
    } expected[] = {
        {"Arial", false, ANSI_CHARSET},         {"Courier New", true, ANSI_CHARSET},
        {"MS Sans Serif", false, ANSI_CHARSET}, {"Tahoma", false, ANSI_CHARSET},
        {"Verdana", false, ANSI_CHARSET},       {"Marlett", false, SYMBOL_CHARSET},
        {"DejaVu Sans", false, ANSI_CHARSET},   {"Liberation Mono", true, ANSI_CHARSET}, // installed
    };
    for (const Expected& e : expected) {
        auto it = std::find(names.begin(), names.end(), e.Name);
        ASSERT_NE(it, names.end()) << e.Name;
        const Seen& s = r.Calls[it - names.begin()];
        EXPECT_EQ((s.Elf.elfLogFont.lfPitchAndFamily & FIXED_PITCH) != 0, e.Fixed) << e.Name;
        EXPECT_EQ(s.Elf.elfLogFont.lfCharSet, e.CharSet) << e.Name;
        // The family is described by its regular face.
        EXPECT_EQ(s.Elf.elfLogFont.lfWeight, FW_NORMAL) << e.Name;
        EXPECT_EQ(s.Elf.elfLogFont.lfItalic, 0) << e.Name;
        EXPECT_TRUE(s.Ntm.ntmFlags & NTM_REGULAR) << e.Name;
    }
    for (const Seen& s : r.Calls)
        ExpectSoundFace(FDc, s);
}

// The cell height a face is described at gives it the default character height, 8 points, whatever
// the design of its cell: taller or shorter than its em, with any rounding of ascent and descent. Sized
// at that cell height it has the cell asked for.
TEST(FontDescription, EveryDesignIsDescribedAtEightPoints) {
    constexpr int kCharHeight = 11; // the default GUI font's
    struct Case {
        const char* Design;
        gdi::VerticalDesign Units; // em, ascent, descent
        int Cell;                  // the cell height it is described at
    } const cases[] = {
        {"cell taller than the em (DejaVu Sans)", {2048, 1901, 483}, 13},
        {"cell taller than the em (Liberation Sans)", {2048, 1854, 434}, 12},
        {"cell as tall as the em", {1000, 800, 200}, 11},
        {"cell shorter than the em (Classic Console)", {2048, 1300, 300}, 11},
        {"cell far shorter than the em", {1000, 500, 100}, 11},
        {"no descent", {2048, 1600, 0}, 11},
        {"cell taller than the em, its character a pixel short at the em's cell", {1000, 1040, 200}, 14},
        {"cell taller than the em, its character a pixel tall at the em's cell", {1000, 1500, 500}, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Design);
        const int cell = gdi::CellHeightFor(c.Units, kCharHeight);
        EXPECT_EQ(cell, c.Cell);
        const gdi::VerticalSize size = gdi::SizeVertically(c.Units, cell);
        EXPECT_EQ(size.Height, cell);
        EXPECT_EQ(size.Height - size.InternalLeading, kCharHeight);
        EXPECT_EQ(MulDiv(size.Height - size.InternalLeading, 72, 96), 8);
        EXPECT_EQ(size.Ascent + size.Descent, size.Height);
        EXPECT_GE(size.InternalLeading, 0);
    }
}

TEST_F(FontEnumeration, OneFamilyGivesItsFacesUnderTheNameAskedFor) {
    struct Case {
        const char* Asked;
        const char* Listed;
        const char* FacesOf; // the installed family whose faces a mapped name shows
    } cases[] = {
        {"Liberation Sans", "Liberation Sans", "Liberation Sans"},
        {"arial", "Arial", "Liberation Sans"},
        {"COURIER NEW", "Courier New", "Liberation Mono"},
        {"DejaVu Sans", "DejaVu Sans", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        Recorder asked, installed;
        EXPECT_NE(asked.Run(FDc, c.Asked), 0);
        installed.Run(FDc, c.FacesOf);
        ASSERT_GE(asked.Calls.size(), 4u); // regular, italic, bold, bold italic at least
        ASSERT_EQ(asked.Calls.size(), installed.Calls.size());
        bool regular = false, boldItalic = false;
        for (size_t i = 0; i < asked.Calls.size(); ++i) {
            const LOGFONT& lf = asked.Calls[i].Elf.elfLogFont;
            EXPECT_EQ(asked.Calls[i].Name(), c.Listed);
            EXPECT_EQ(lf.lfWeight, installed.Calls[i].Elf.elfLogFont.lfWeight);
            EXPECT_EQ(lf.lfItalic, installed.Calls[i].Elf.elfLogFont.lfItalic);
            if (i > 0) {
                const LOGFONT& prev = asked.Calls[i - 1].Elf.elfLogFont;
                EXPECT_TRUE(prev.lfWeight < lf.lfWeight ||
                            (prev.lfWeight == lf.lfWeight && prev.lfItalic < lf.lfItalic));
            }
            const DWORD flags = asked.Calls[i].Ntm.ntmFlags;
            regular |= lf.lfWeight == FW_NORMAL && !lf.lfItalic && flags == NTM_REGULAR;
            boldItalic |= lf.lfWeight == FW_BOLD && lf.lfItalic && flags == (NTM_BOLD | NTM_ITALIC);
            ExpectSoundFace(FDc, asked.Calls[i]);
        }
        EXPECT_TRUE(regular);
        EXPECT_TRUE(boldItalic);
    }
}

TEST_F(FontEnumeration, ACallbackAnsweringZeroStopsAtOnce) {
    struct Case {
        const char* Family;
        size_t StopAt;
    } cases[] = {{nullptr, 1}, {nullptr, 3}, {"Arial", 1}, {"Liberation Sans", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Family ? c.Family : "(all)") << " stop at " << c.StopAt);
        Recorder r;
        r.StopAt = c.StopAt;
        EXPECT_EQ(r.Run(FDc, c.Family), 0);
        EXPECT_EQ(r.Calls.size(), c.StopAt);
    }
}

TEST_F(FontEnumeration, NothingToReport) {
    Recorder r;
    EXPECT_EQ(r.Run(FDc, "No Such Family"), 1); // a family that is not there: no call, not a failure
    EXPECT_EQ(r.Run(FDc, ""), 1);

    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_EQ(r.Run(gone, nullptr), 0); // a stale DC is refused
    EXPECT_EQ(r.Run(nullptr, "Arial"), 0);
    EXPECT_TRUE(r.Calls.empty());
    EXPECT_EQ(EnumFontFamilies(FDc, nullptr, nullptr, 0), 0);
}

} // namespace
