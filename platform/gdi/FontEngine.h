// The font engine behind HFONT: face look-up through fontconfig, scaling and rasterising through
// FreeType, and one glyph cache per (face, size, style). Everything here is in device pixels.
#pragma once

#include "platform/core/Utf8.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gdi {

// What a caller asks for: the fields of a logical font that decide the rasterised face.
struct FontRequest {
    std::string FaceName; // as the program names it ("Tahoma", "MS Sans Serif", ...)
    int Height = 0;       // < 0 character height, > 0 cell height, 0 default
    int Weight = 400;     // 0 = normal
    bool Italic = false;
    int CharSet = 1;
};

// One anti-aliased glyph: an 8-bit coverage mask placed relative to the pen on the baseline.
struct Glyph {
    int Advance = 0; // pixels the pen moves
    int Left = 0;    // mask column 0 relative to the pen
    int Top = 0;     // mask row 0 above the baseline (positive = up)
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Coverage; // Width * Height bytes, row after row
};

// A face's vertical design in font units: its em, and the ascent and descent of its cell (the Windows
// values of its OS/2 table, else its own).
struct VerticalDesign {
    double UnitsPerEm = 1;
    double Ascent = 1;
    double Descent = 0;
};

// The vertical metrics in pixels of a face sized by a logical height: < 0 the character (em) height,
// > 0 the cell height. The ascent and descent are rounded each on its own; a cell height leaves the
// descent what the ascent does not take. The character height is Height - InternalLeading.
struct VerticalSize {
    double Em = 0; // pixels per em
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;
    int InternalLeading = 0;
};
VerticalSize SizeVertically(const VerticalDesign& design, int height);

// The cell height at which a face's character height is charHeight. A face whose cell is shorter than
// its em has a smaller character height at the cell height an em of charHeight gives it.
int CellHeightFor(const VerticalDesign& design, int charHeight);

// Vertical metrics and widths of a scaled face, already rounded to pixels.
struct FaceMetrics {
    int Ascent = 0;
    int Descent = 0;
    int Height = 0; // Ascent + Descent
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    int UnderlinePosition = 0; // pixels below the baseline of the underline's top row
    int UnderlineThickness = 1;
    int StrikeoutPosition = 0; // pixels above the baseline of the strike-out's top row
    int StrikeoutThickness = 1;
    bool FixedPitch = false;
    std::string FamilyName; // the installed family that serves the request
    VerticalDesign Design;  // what the face was sized from
};

// One glyph of shaped text: the picture, the room it takes along the line, and where it sits
// relative to its pen position.
struct ShapedGlyph {
    const Glyph* Image = nullptr;
    int Advance = 0;
    int OffsetX = 0;      // pixels to the right of the pen
    int OffsetY = 0;      // pixels above the baseline
    uint32_t Cluster = 0; // index in the shaped text of the first character the glyph stands for
};

// How a run is shaped: one script (an ISO 15924 tag, as HarfBuzz spells scripts) in one direction.
struct RunStyle {
    bool RightToLeft = false;
    uint32_t Script = 0;
    // Letters of scripts that need no shaping are placed one by one, without kerning or ligatures,
    // so that they take the same room here as in text drawn character by character.
    bool Plain = true;
};

// A scaled face with its glyph cache. Instances are shared by every font object that resolves to
// the same file, size and synthesised style, and live until the program ends.
class FontInstance {
public:
    virtual ~FontInstance() = default;
    virtual const FaceMetrics& Metrics() const = 0;
    // The glyph for a code point (never null; a missing character gives the face's default glyph).
    virtual const Glyph& GetGlyph(char32_t ch) = 0;
    virtual int Advance(char32_t ch) { return GetGlyph(ch).Advance; }
    // Whether the face has a glyph of its own for the code point.
    virtual bool HasCharacter(char32_t ch) { return true; }
    // The face that draws the characters this one lacks (null: none).
    virtual FontInstance* Fallback() { return nullptr; }
    // Shapes text[start, start + length) as one run, the rest of text being its context, and appends
    // its glyphs left to right. False when the face cannot shape (its code points are its glyphs).
    virtual bool ShapeRun(std::u32string_view text, size_t start, size_t length, const RunStyle& style,
                          std::vector<ShapedGlyph>& out) {
        return false;
    }
};

// Resolves a request to a shared instance. Thread-safe.
std::shared_ptr<FontInstance> ResolveFont(const FontRequest& request);

// The installed family a face name maps to (after the substitution table), for tests and metrics.
std::string SubstituteFamily(std::string_view faceName);

// A face name the program uses and the installed family that serves it.
struct MappedFace {
    const char* Name;   // as programs spell it ("Tahoma")
    const char* Family; // the installed family
    bool Pickable;      // offered in font lists (the dialog aliases are not)
};
// The substitution table. The symbol face (SymbolFaceName) is drawn by the engine itself.
std::span<const MappedFace> MappedFaces();
inline constexpr const char* kSymbolFaceName = "Marlett";

// Every font-engine call that touches a glyph cache takes this lock.
std::recursive_mutex& EngineMutex();

// Text goes to the engine as code points, through the one UTF-8 codec of the core.
using ::AppendUtf8;
using ::DecodeUtf8;

} // namespace gdi
