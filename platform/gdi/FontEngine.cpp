/*
 * Turns a font request into a realised font that can measure, rasterise and shape text.
 * ResolveFont takes the engine mutex and asks the one engine, which maps the face name, lets
 * fontconfig choose a file, opens it with FreeType, sizes it and keeps the instance for later
 * requests. Glyph images are made on first use and cached inside each instance; shaping through
 * HarfBuzz draws on those same images for its advances. The window-frame symbol face skips the
 * font files and is drawn from polygons. The instances take no lock of their own although GetGlyph
 * and ShapeRun change their caches.
 */
#include "platform/gdi/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace gdi {

namespace {

// A logical font of height 0 gets the character height of an 8-point font on a 96-dpi screen.
constexpr int kDefaultCharHeight = 11;
// Weights from this one on are bold; a face without a bold variant is emboldened.
constexpr int kBoldWeight = 600;
// Faces the program names, mapped to installed faces with close widths and heights, spelled as
// programs name them. The dialog names stand for whatever face dialogs use and are not offered for
// picking.
constexpr MappedFace kSubstitutes[] = {
    {"Tahoma", "DejaVu Sans Condensed", true},
    {"Verdana", "DejaVu Sans", true},
    {"Arial", "Liberation Sans", true},
    {"Helvetica", "Liberation Sans", true},
    {"MS Sans Serif", "Liberation Sans", true},
    {"Microsoft Sans Serif", "Liberation Sans", true},
    {"MS Shell Dlg", "Liberation Sans", false},
    {"MS Shell Dlg 2", "DejaVu Sans Condensed", false},
    {"Segoe UI", "DejaVu Sans Condensed", true},
    {"System", "Liberation Sans", true},
    {"Courier New", "Liberation Mono", true},
    {"Courier", "Liberation Mono", true},
    {"Fixedsys", "Liberation Mono", true},
    {"Lucida Console", "Liberation Mono", true},
    {"Times New Roman", "Liberation Serif", true},
    {"MS Serif", "Liberation Serif", true},
};
// Used in three places: for an empty face name, as second choice in every fontconfig match, and as
// the face that supplies characters another face lacks.
constexpr const char* kDefaultFamily = "DejaVu Sans";

std::string Lower(std::string_view s) {
    std::string r(s);
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
    // UTF-8 text can be where char is signed.
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string Trimmed(std::string_view s) {
    // The range [b, e) shrinks from both ends. Text of spaces only ends with b == e and gives an
    // empty string.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// Reads the face's ascent and descent in design units, independent of any size set on the face.
// The OS/2 table's Windows values come first, because they are what the platform builds its cell
// height from. FreeType's descender is negative below the baseline, hence the sign change to a
// positive descent.
VerticalDesign DesignOf(FT_Face face) {
    VerticalDesign d;
    d.UnitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    d.Ascent = os2 ? os2->usWinAscent : face->ascender;
    d.Descent = os2 ? os2->usWinDescent : -face->descender;
    // An OS/2 table may be present with both values zero; the face's general ascender and
    // descender then stand in.
    if (d.Ascent + d.Descent <= 0) {
        d.Ascent = face->ascender;
        d.Descent = -face->descender;
    }
    return d;
}

// ---------------------------------------------------------------------------------------------
// Shapes rasterised with 4 x 4 samples per pixel (the symbol face's glyphs).

struct PointF {
    double X, Y;
};
using Polygon = std::vector<PointF>;

// Even-odd test: counts the edges that a ray from the point towards larger x crosses, and an odd
// count means inside. j trails i by one and starts at the last corner, so the closing edge is
// tested too. An empty polygon gives false, since the loop never runs.
bool Inside(const Polygon& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const PointF& a = poly[i];
        const PointF& b = poly[j];
        // The first condition holds only if the edge's ends lie on different sides of y, so b.Y -
        // a.Y cannot be zero in the division and horizontal edges are skipped.
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) in = !in;
    }
    return in;
}

// Fills only the image's size and coverage; the caller sets the advance and the position.
// Coordinates are in pixels with y growing downwards, and whatever lies outside the size x size
// square is cut off.
void RasteriseShapes(const std::vector<Polygon>& shapes, int size, Glyph& g) {
    constexpr int kSamples = 4;
    g.Width = size;
    g.Height = size;
    g.Coverage.assign(static_cast<size_t>(size) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
                    for (const Polygon& p : shapes)
                        if (Inside(p, px, py)) {
                            ++hits;
                            // A sample counts once even where shapes overlap, as the two strokes
                            // of the cross do. That keeps hits at 16 or less, so the coverage fits
                            // a byte: 16 hits give 255, 8 give 127.
                            break;
                        }
                }
            g.Coverage[static_cast<size_t>(y) * size + x] =
                static_cast<uint8_t>(hits * 255 / (kSamples * kSamples));
        }
}

// A thick segment from (x1,y1) to (x2,y2) as a quadrilateral.
Polygon Stroke(double x1, double y1, double x2, double y2, double width) {
    // The two ends must differ, as the length is a divisor. (nx, ny) is the normal scaled to half
    // the width: from (0,0) to (10,0) with width 2 it is (0,1), giving the corners (0,1), (10,1),
    // (10,-1) and (0,-1).
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    return {{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}};
}

// The symbol face: each glyph is a square of FSize pixels standing on the baseline, with shapes
// given as fractions of that square so that they scale with it. Characters without a shape are
// blank but still advance by the full square.
class SymbolInstance : public FontInstance {
public:
    // Its glyphs fill the em (the default design), which is its cell.
    explicit SymbolInstance(int size) : FSize(std::max(size, 1)) {
        FM.Ascent = FSize;
        FM.Descent = 0;
        FM.Height = FSize;
        FM.AveCharWidth = FSize;
        FM.MaxCharWidth = FSize;
        FM.UnderlinePosition = 0;
        FM.StrikeoutPosition = FSize / 2;
        FM.FamilyName = kSymbolFaceName;
    }
    const FaceMetrics& Metrics() const override { return FM; }
    const Glyph& GetGlyph(char32_t ch) override {
        auto it = FCache.find(ch);
        if (it != FCache.end()) return it->second;
        Glyph g;
        g.Advance = FSize;
        g.Top = FSize;
        const double s = FSize;
        std::vector<Polygon> shapes;
        switch (ch) {
        case U'3': // triangle pointing left
            shapes.push_back({{0.62 * s, 0.22 * s}, {0.62 * s, 0.78 * s}, {0.34 * s, 0.5 * s}});
            break;
        case U'4': // triangle pointing right
            shapes.push_back({{0.38 * s, 0.22 * s}, {0.38 * s, 0.78 * s}, {0.66 * s, 0.5 * s}});
            break;
        case U'5': // triangle pointing up
            shapes.push_back({{0.22 * s, 0.62 * s}, {0.78 * s, 0.62 * s}, {0.5 * s, 0.34 * s}});
            break;
        case U'6': // triangle pointing down
            shapes.push_back({{0.22 * s, 0.38 * s}, {0.78 * s, 0.38 * s}, {0.5 * s, 0.66 * s}});
            break;
        case U'r': { // close cross
            // The stroke never gets thinner than 1.5 pixels: at size 10, 0.14 of the size would be
            // only 1.4.
            double w = std::max(1.5, 0.14 * s);
            shapes.push_back(Stroke(0.22 * s, 0.22 * s, 0.78 * s, 0.78 * s, w));
            shapes.push_back(Stroke(0.78 * s, 0.22 * s, 0.22 * s, 0.78 * s, w));
            break;
        }
        default:
            break;
        }
        if (!shapes.empty()) RasteriseShapes(shapes, FSize, g);
        return FCache.emplace(ch, std::move(g)).first->second;
    }

private:
    int FSize;
    FaceMetrics FM;
    std::unordered_map<char32_t, Glyph> FCache;
};

// ---------------------------------------------------------------------------------------------

class Engine;

// One font file at one size, with bold or italic synthesised if asked. It owns the FreeType face
// passed in and releases it at the end. Glyphs are cached by character for GetGlyph and by glyph
// index for shaping; neither cache drops entries, and their glyphs do not move when more are
// added, so references and pointers handed out stay valid as long as the instance.
class FreeTypeInstance : public FontInstance {
public:
    FreeTypeInstance(FT_Face face, const VerticalSize& size, bool bold, bool italic, std::string family,
                     std::shared_ptr<FontInstance> fallback)
        : FFace(face), FSynthBold(bold), FSynthItalic(italic), FFallback(std::move(fallback)) {
        const double em = size.Em;
        // At 72 dpi a point is a pixel, so the size is the em in 64ths of a pixel: an em of 11
        // gives 704. It must be set before ComputeMetrics, which may render a glyph.
        FT_Set_Char_Size(FFace, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
        // Extra width in 64ths of a pixel, a 24th of the em but at least one whole pixel: an em of
        // 48 gives 128 (2 pixels), an em of 11 gives 64 instead of 29. It is 0 without synthesised
        // bold, so later sums can add it unconditionally.
        FBoldStrength = FSynthBold ? std::max<FT_Pos>(64, std::lround(em * 64 / 24)) : 0;
        ComputeMetrics(size);
        FM.FamilyName = std::move(family);
    }
    ~FreeTypeInstance() override {
        // Shaper and buffer exist only once ShapeRun has been called.
        if (FBuffer) hb_buffer_destroy(FBuffer);
        if (FShaper) hb_font_destroy(FShaper);
        FT_Done_Face(FFace);
    }

    const FaceMetrics& Metrics() const override { return FM; }

    const Glyph& GetGlyph(char32_t ch) override {
        if (ch < FLatin.size()) {
            if (!FLatin[ch]) FLatin[ch] = std::make_unique<Glyph>(Render(ch));
            return *FLatin[ch];
        }
        auto it = FOthers.find(ch);
        if (it != FOthers.end()) return it->second;
        return FOthers.emplace(ch, Render(ch)).first->second;
    }

    // Answers for this face alone; GetGlyph may still supply the character from the fallback.
    bool HasCharacter(char32_t ch) override { return FT_Get_Char_Index(FFace, ch) != 0; }

    FontInstance* Fallback() override { return FFallback.get(); }

    // Shapes text[start, start + length) as one run of a single direction and script, and appends
    // the glyphs to out without clearing it.
    bool ShapeRun(std::u32string_view text, size_t start, size_t length, const RunStyle& style,
                  std::vector<ShapedGlyph>& out) override {
        if (!FShaper) CreateShaper();
        hb_buffer_reset(FBuffer);
        // The whole text is passed with the run marked inside it, so that HarfBuzz sees the
        // neighbouring characters as context, which joining scripts need. Clusters therefore count
        // from the start of text, not of the run.
        hb_buffer_add_utf32(FBuffer, reinterpret_cast<const uint32_t*>(text.data()),
                            static_cast<int>(text.size()), static_cast<unsigned>(start),
                            static_cast<int>(length));
        hb_buffer_set_direction(FBuffer, style.RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(FBuffer, static_cast<hb_script_t>(style.Script));
        hb_buffer_set_language(FBuffer, hb_language_get_default());
        // A plain run switches off kerning and ligatures over its whole length; otherwise the
        // shaper's default features apply.
        static const hb_feature_t kPlain[] = {
            {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        };
        hb_shape(FShaper, FBuffer, style.Plain ? kPlain : nullptr, style.Plain ? std::size(kPlain) : 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(FBuffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(FBuffer, &count);
        // HarfBuzz returns glyphs in visual order, left to right, so in a right-to-left run the
        // cluster values fall as i grows.
        for (unsigned i = 0; i < count; ++i) {
            ShapedGlyph g;
            // The pointer leads into the by-index cache, so it must not be used after this
            // instance is gone.
            g.Image = &GetGlyphByIndex(info[i].codepoint);
            g.Advance = PixelsOf(pos[i].x_advance);
            g.OffsetX = PixelsOf(pos[i].x_offset);
            g.OffsetY = PixelsOf(pos[i].y_offset);
            g.Cluster = info[i].cluster;
            out.push_back(g);
        }
        return true;
    }

private:
    // HarfBuzz positions are in 64ths of a pixel (the face's size in 26.6 units is the font's scale).
    static int PixelsOf(hb_position_t v) { return static_cast<int>(std::lround(v / 64.0)); }

    // The glyph for a glyph index of the face: what shaping hands out.
    const Glyph& GetGlyphByIndex(uint32_t index) {
        auto it = FByIndex.find(index);
        if (it != FByIndex.end()) return it->second;
        return FByIndex.emplace(index, RenderIndex(index)).first->second;
    }

    // The shaper reads the face's tables through FreeType, but takes every glyph's advance from the
    // glyph as drawn here (hinted and, for a synthesised bold, widened), so that shaped and unshaped
    // text measure alike; kerning and mark positions come on top.
    void CreateShaper() {
        // The font takes its own reference to the face, and the sub-font keeps its parent alive,
        // so the local reference to base can be dropped once FShaper exists.
        hb_font_t* base = hb_ft_font_create_referenced(FFace);
        hb_ft_font_set_load_flags(base, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP);
        FShaper = hb_font_create_sub_font(base);
        hb_font_destroy(base);
        // One function table serves all instances; the instance itself arrives as the self pointer
        // set on each shaper. Only the horizontal advance is replaced, and everything else falls
        // through to the parent font.
        static hb_font_funcs_t* funcs = [] {
            hb_font_funcs_t* f = hb_font_funcs_create();
            hb_font_funcs_set_glyph_h_advance_func(
                f,
                [](hb_font_t*, void* self, hb_codepoint_t glyph, void*) -> hb_position_t {
                    // Whole pixels go back to 64ths: an advance of 7 becomes 448, which PixelsOf
                    // turns into 7 again.
                    return static_cast<FreeTypeInstance*>(self)->GetGlyphByIndex(glyph).Advance * 64;
                },
                nullptr, nullptr);
            hb_font_funcs_make_immutable(f);
            return f;
        }();
        hb_font_set_funcs(FShaper, funcs, this, nullptr);
        FBuffer = hb_buffer_create();
    }

    // Heights come ready from SizeVertically, so they agree with the height asked for; the rest is
    // scaled here from design units. It relies on the character size and FBoldStrength being set
    // already.
    void ComputeMetrics(const VerticalSize& size) {
        FM.Design = DesignOf(FFace);
        const double em = size.Em;
        const double scale = em / FM.Design.UnitsPerEm;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
        FM.Ascent = size.Ascent;
        FM.Descent = size.Descent;
        FM.Height = size.Height;
        FM.InternalLeading = size.InternalLeading;
        // The line spacing the face asks for beyond its ascent and descent, never negative.
        FM.ExternalLeading =
            std::max(0, Round((FFace->height - (FM.Design.Ascent + FM.Design.Descent)) * scale));
        const int boldPx = static_cast<int>(FBoldStrength / 64);
        int avg = os2 ? Round(os2->xAvgCharWidth * scale) : 0;
        // The advance of 'x' already includes the emboldening, so it is taken off here and not
        // counted twice when boldPx is added below.
        if (avg <= 0) avg = GetGlyph(U'x').Advance - boldPx;
        FM.AveCharWidth = avg + boldPx;
        FM.MaxCharWidth = Round(FFace->max_advance_width * scale) + boldPx;
        FM.UnderlineThickness = std::max(1, Round(FFace->underline_thickness * scale));
        // The design gives the middle of the underline, negative below the baseline. The sign
        // change and half the thickness turn this into the distance from the baseline down to its
        // top edge. With 1.07 pixels and thickness 1 that is 0.57, rounded to 1.
        FM.UnderlinePosition =
            std::max(1, Round(-FFace->underline_position * scale - FM.UnderlineThickness / 2.0));
        // Pulls the underline up so that it ends within the descent; with a descent of 3 and a
        // thickness of 1 it starts at 2 at the lowest.
        if (FM.Descent > FM.UnderlineThickness)
            FM.UnderlinePosition = std::min(FM.UnderlinePosition, FM.Descent - FM.UnderlineThickness);
        if (os2 && os2->yStrikeoutSize > 0) {
            FM.StrikeoutThickness = std::max(1, Round(os2->yStrikeoutSize * scale));
            FM.StrikeoutPosition = Round(os2->yStrikeoutPosition * scale);
        } else {
            FM.StrikeoutThickness = FM.UnderlineThickness;
            FM.StrikeoutPosition = Round(em * 0.3) + FM.StrikeoutThickness;
        }
        FM.FixedPitch = FT_IS_FIXED_WIDTH(FFace);
    }

    Glyph Render(char32_t ch) {
        if (ch < 0x20) return Glyph(); // control characters take no room and leave no ink
        FT_UInt index = FT_Get_Char_Index(FFace, ch);
        // Index 0 means the face lacks the character. The fallback's glyph is copied into this
        // instance's cache; without a fallback, the face's own missing-glyph image is drawn.
        if (index == 0 && FFallback) return FFallback->GetGlyph(ch);
        return RenderIndex(index);
    }

    // Loads, alters, renders and copies one glyph. If loading fails the glyph is left at its
    // defaults; if rendering fails, or there is no ink as with a space, it still keeps its
    // advance.
    Glyph RenderIndex(FT_UInt index) {
        Glyph g;
        if (FT_Load_Glyph(FFace, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return g;
        FT_GlyphSlot slot = FFace->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // Widens horizontally only, so that a synthesised bold keeps the heights in the
            // metrics.
            if (FSynthBold) FT_Outline_EmboldenXY(&slot->outline, FBoldStrength, 0);
            if (FSynthItalic) FT_GlyphSlot_Oblique(slot);
        }
        // Adding 32 before the shift rounds to the nearest pixel: 448 for the glyph and 64 for
        // bold give 544 >> 6 = 8.
        g.Advance = static_cast<int>((slot->advance.x + FBoldStrength + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return g;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
        g.Left = slot->bitmap_left;
        g.Top = slot->bitmap_top;
        g.Width = static_cast<int>(bm.width);
        g.Height = static_cast<int>(bm.rows);
        g.Coverage.resize(static_cast<size_t>(g.Width) * g.Height);
        const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
        for (int y = 0; y < g.Height; ++y) {
            // Rows are copied out one by one because they may be padded to pitch, and because the
            // face has a single glyph slot that the next load overwrites.
            const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g.Width; ++x)
                g.Coverage[static_cast<size_t>(y) * g.Width + x] =
                    levels == 255 ? row[x] : static_cast<uint8_t>(row[x] * 255 / levels);
        }
        return g;
    }

    FT_Face FFace;
    bool FSynthBold, FSynthItalic;
    FT_Pos FBoldStrength = 0;
    FaceMetrics FM;
    std::shared_ptr<FontInstance> FFallback;
    std::array<std::unique_ptr<Glyph>, 256> FLatin;
    std::unordered_map<char32_t, Glyph> FOthers;
    std::unordered_map<uint32_t, Glyph> FByIndex;
    hb_font_t* FShaper = nullptr;
    hb_buffer_t* FBuffer = nullptr;
};

// What fontconfig found for a family and style. HasBold and HasItalic describe the file found, not
// the request; Resolve synthesises whatever the file lacks. An empty File means that nothing
// matched.
struct ResolvedFace {
    std::string File;
    int Index = 0;
    std::string Family;
    bool HasBold = false;
    bool HasItalic = false;
};

// Holds the FreeType library, the realised fonts and the fontconfig answers. Its methods do not
// lock, so they must run under the engine mutex, as they do through ResolveFont. Nothing here
// removes an entry: a font once realised stays for the rest of the program.
class Engine {
public:
    Engine() {
        if (FT_Init_FreeType(&FLibrary) != 0) throw std::runtime_error("FreeType cannot start");
        FcInit();
        // fontconfig's caches go at exit, so that leak checkers see a clean end.
        std::atexit([] { FcFini(); });
    }

    std::shared_ptr<FontInstance> Resolve(const FontRequest& rq) {
        const std::string name = Lower(Trimmed(rq.FaceName));
        const bool bold = rq.Weight >= kBoldWeight;
        // The sign stays in the height, and so in the cache key, because 11 as a cell and -11 as a
        // character height are different sizes.
        int height = rq.Height == 0 ? -kDefaultCharHeight : rq.Height;
        if (name == Lower(kSymbolFaceName)) { // window-frame glyphs, drawn as shapes
            std::string key = "symbol/" + std::to_string(height);
            auto& slot = FInstances[key];
            if (!slot) slot = std::make_shared<SymbolInstance>(std::abs(height));
            return slot;
        }
        ResolvedFace face = Match(SubstituteFamily(rq.FaceName), bold, rq.Italic);
        const bool synthBold = bold && !face.HasBold;
        const bool synthItalic = rq.Italic && !face.HasItalic;
        // The key is built from the file found, not the name asked for, so Arial and Helvetica,
        // both mapped to Liberation Sans, share an instance at the same height and style.
        std::string key = face.File + "#" + std::to_string(face.Index) + "/" + std::to_string(height) +
                          (synthBold ? "b" : "") + (synthItalic ? "i" : "");
        // The recursive call for the fallback adds entries while this reference is held, which
        // std::map allows as its elements do not move. If opening the file throws, the slot stays
        // empty and the next request tries again.
        auto& slot = FInstances[key];
        if (slot) return slot;
        FT_Face ft = nullptr;
        if (face.File.empty() || FT_New_Face(FLibrary, face.File.c_str(), face.Index, &ft) != 0)
            throw std::runtime_error("no usable font file for \"" + rq.FaceName + "\"");
        const VerticalSize size = SizeVertically(DesignOf(ft), height);
        std::shared_ptr<FontInstance> fallback;
        if (face.Family != kDefaultFamily) {
            FontRequest fb = rq;
            fb.FaceName = kDefaultFamily;
            // Asks for the fallback by character height, so that its letters get the same em, to
            // the nearest pixel, even if this font was requested by cell height.
            fb.Height = -std::max(1, Round(size.Em));
            fallback = Resolve(fb);
        }
        slot = std::make_shared<FreeTypeInstance>(ft, size, synthBold, synthItalic, face.Family, fallback);
        return slot;
    }

private:
    ResolvedFace Match(const std::string& family, bool bold, bool italic) {
        // The style is part of the key: "Liberation Sans/bi" is bold italic, "Liberation Sans/"
        // regular.
        std::string key = family + (bold ? "/b" : "/") + (italic ? "i" : "");
        auto it = FMatches.find(key);
        if (it != FMatches.end()) return it->second;
        ResolvedFace r;
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        // A second family value ranks below the first, so the default family is preferred when the
        // one asked for is not installed.
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(kDefaultFamily));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        // fontconfig requires both substitutions before a match: the first applies the user's
        // configuration, the second fills in unset properties.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        if (FcPattern* m = FcFontMatch(nullptr, pat, &res)) {
            FcChar8* file = nullptr;
            FcChar8* fam = nullptr;
            int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            // Strings read from the pattern belong to it, so they are copied into r before the
            // pattern is destroyed.
            if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
                r.File = reinterpret_cast<char*>(file);
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(m, FC_SLANT, 0, &slant);
            // A file may carry several family names ("DejaVu Sans", "DejaVu Sans Condensed"): report
            // the one asked for when it is among them.
            for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
                const char* name = reinterpret_cast<char*>(fam);
                if (i == 0 || Lower(name) == Lower(family)) r.Family = name;
            }
            r.Index = index;
            // fontconfig returns the nearest face, which may be a regular one for a bold request;
            // the weight and slant of the result tell whether synthesis is needed.
            r.HasBold = weight >= FC_WEIGHT_DEMIBOLD;
            r.HasItalic = slant != FC_SLANT_ROMAN;
            FcPatternDestroy(m);
        }
        FcPatternDestroy(pat);
        FMatches[key] = r;
        return r;
    }

    FT_Library FLibrary = nullptr;
    std::map<std::string, std::shared_ptr<FontInstance>> FInstances;
    std::map<std::string, ResolvedFace> FMatches;
};

// The engine lives as long as the program: font objects held by static tables may release their
// faces during the program's exit, after every ordinary static object is gone.
Engine& TheEngine() {
    static Engine* engine = new Engine;
    return *engine;
}

} // namespace

// Recursive, so a thread that already holds it can call ResolveFont.
std::recursive_mutex& EngineMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// Compares without regard to case or outer spaces, so " arial " gives "Liberation Sans". A name
// not in the table is returned trimmed but otherwise as written, for fontconfig to look up.
std::string SubstituteFamily(std::string_view faceName) {
    const std::string name = Lower(Trimmed(faceName));
    for (const MappedFace& s : kSubstitutes)
        if (name == Lower(s.Name)) return s.Family;
    if (name.empty()) return kDefaultFamily;
    return Trimmed(faceName);
}

// The span covers the static table, so it stays valid; entries not offered for picking are
// included.
std::span<const MappedFace> MappedFaces() {
    return kSubstitutes;
}

std::shared_ptr<FontInstance> ResolveFont(const FontRequest& request) {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    return TheEngine().Resolve(request);
}

// Works out em, ascent and descent in pixels from a height in the platform's sign rule. With 1000
// units per em, ascent 900 and descent 300, height 24 gives an em of 24 * 1000 / 1200 = 20, ascent
// 18, descent 6 and internal leading 4; height -20 gives the same. A height of 0 is not replaced
// by the default here; Resolve does that beforehand.
VerticalSize SizeVertically(const VerticalDesign& design, int height) {
    const double upem = design.UnitsPerEm > 0 ? design.UnitsPerEm : 1;
    double cell = design.Ascent + design.Descent;
    if (cell <= 0) cell = upem;
    VerticalSize size;
    size.Em = height > 0 ? height * upem / cell : -height;
    const double scale = size.Em / upem;
    size.Ascent = Round(design.Ascent * scale);
    // For a cell height the descent is what the rounded ascent leaves, so the two add up to
    // exactly the height asked for.
    size.Descent = height > 0 ? height - size.Ascent : Round(design.Descent * scale);
    size.Height = size.Ascent + size.Descent;
    size.InternalLeading = std::max(0, size.Height - Round(size.Em));
    return size;
}

int CellHeightFor(const VerticalDesign& design, int charHeight) {
    const auto charAt = [&](int cell) {
        const VerticalSize size = SizeVertically(design, cell);
        return size.Height - size.InternalLeading;
    };
    // The character height is the smaller of the cell and the rounded em, so it grows by at most a
    // pixel with each pixel of cell: a walk from the cell an em of charHeight gives meets it.
    int cell = std::max(1, SizeVertically(design, -charHeight).Height);
    while (charAt(cell) < charHeight)
        ++cell;
    while (cell > 1 && charAt(cell) > charHeight)
        --cell;
    return cell;
}

} // namespace gdi
