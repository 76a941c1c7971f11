#include "platform/gdi/FontEnum.h"

#include "platform/core/Text.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FontEngine.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace gdi {
namespace {

// The names the engine maps to installed faces that programs may offer for picking, and the symbol
// face the engine draws itself.
std::vector<const char*> PickableNames() {
    std::vector<const char*> names{kSymbolFaceName};
    for (const MappedFace& m : MappedFaces())
        if (m.Pickable) names.push_back(m.Name);
    return names;
}

constexpr int kNormalWidth = 100; // fontconfig's width of an ordinary (not condensed) face

struct Face {
    int Weight = win::FW_NORMAL;
    bool Italic = false;
    int Width = kNormalWidth;
    std::string Style;
    win::BYTE CharSet = win::ANSI_CHARSET;
};

struct Family {
    std::string Name;
    std::vector<Face> Faces; // sorted by weight, upright before italic
};

using FamilyMap = std::map<std::string, Family>; // by lower-case name, so sorted without regard to case

// Symbol-encoded faces place their glyphs in this private-use range instead of on letters.
constexpr FcChar32 kSymbolAreaLetterA = 0xF041;

win::BYTE CharSetOf(FcPattern* p) {
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return win::ANSI_CHARSET;
    if (FcCharSetHasChar(cs, 'A') && FcCharSetHasChar(cs, 'z')) return win::ANSI_CHARSET;
    if (FcCharSetHasChar(cs, kSymbolAreaLetterA)) return win::SYMBOL_CHARSET;
    return win::DEFAULT_CHARSET;
}

// Several files may give a family the same weight and slant (condensed widths, variable fonts'
// instances); the face of ordinary width describes the family best.
void AddFace(Family& family, const Face& face) {
    for (Face& f : family.Faces)
        if (f.Weight == face.Weight && f.Italic == face.Italic) {
            if (std::abs(face.Width - kNormalWidth) < std::abs(f.Width - kNormalWidth)) f = face;
            return;
        }
    family.Faces.push_back(face);
}

// The names a font pattern gives its family: the English ones, else the first.
std::vector<std::string> FamilyNames(FcPattern* p) {
    std::vector<std::string> names;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        FcChar8* lang = nullptr;
        const bool english = FcPatternGetString(p, FC_FAMILYLANG, i, &lang) != FcResultMatch ||
                             std::strncmp(reinterpret_cast<char*>(lang), "en", 2) == 0;
        if (english) names.emplace_back(reinterpret_cast<char*>(name));
    }
    if (names.empty() && FcPatternGetString(p, FC_FAMILY, 0, &name) == FcResultMatch)
        names.emplace_back(reinterpret_cast<char*>(name));
    return names;
}

FamilyMap InstalledFamilies() {
    FamilyMap families;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                            FC_CHARSET, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = kNormalWidth;
        FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        FcPatternGetInteger(p, FC_WIDTH, 0, &width);
        Face face;
        face.Weight = FcWeightToOpenType(weight);
        if (face.Weight <= 0) face.Weight = win::FW_NORMAL;
        face.Italic = slant != FC_SLANT_ROMAN;
        face.Width = width;
        FcChar8* style = nullptr;
        if (FcPatternGetString(p, FC_STYLE, 0, &style) == FcResultMatch)
            face.Style = reinterpret_cast<char*>(style);
        face.CharSet = CharSetOf(p);
        for (const std::string& name : FamilyNames(p)) {
            // A name that does not fit a logical font would come back cut and name another face.
            if (name.empty() || name.size() >= static_cast<size_t>(win::LF_FACESIZE)) continue;
            Family& family = families[LowerCase(name)];
            if (family.Name.empty()) family.Name = name;
            AddFace(family, face);
        }
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return families;
}

// Every family a logical font can name, each with the faces CreateFont gives for it: those of the
// installed family the engine maps the name to.
FamilyMap ListFamilies() {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    // The engine sets up fontconfig (and cleans it up at exit); make sure it exists first.
    ResolveFont(RequestFor(DefaultGuiLogFont()));
    const FamilyMap installed = InstalledFamilies();
    FamilyMap all = installed;
    for (const char* name : PickableNames()) {
        Family& family = all[LowerCase(name)];
        if (family.Name.empty()) family.Name = name;
    }
    for (auto& [key, family] : all) {
        auto target = installed.find(LowerCase(SubstituteFamily(family.Name)));
        if (target != installed.end()) {
            family.Faces = target->second.Faces;
        } else {
            // A mapped name whose face is missing still resolves, to the engine's default face.
            Face face;
            face.CharSet = SameText(family.Name, kSymbolFaceName) ? win::SYMBOL_CHARSET : win::ANSI_CHARSET;
            family.Faces = {face};
        }
        std::sort(family.Faces.begin(), family.Faces.end(), [](const Face& a, const Face& b) {
            return a.Weight != b.Weight ? a.Weight < b.Weight : a.Italic < b.Italic;
        });
    }
    return all;
}

// The face that stands for its family: upright and nearest to normal weight.
const Face& RegularFace(const Family& family) {
    return *std::min_element(family.Faces.begin(), family.Faces.end(), [](const Face& a, const Face& b) {
        auto rank = [](const Face& f) {
            return std::abs(f.Weight - win::FW_NORMAL) * 2 + (f.Italic ? 1 : 0);
        };
        return rank(a) < rank(b);
    });
}

// Copies a UTF-8 text into a fixed buffer, cut at a character boundary so that it stays valid.
void CopyText(char* out, size_t size, const std::string& text) {
    size_t n = std::min(text.size(), size - 1);
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

int Report(const std::string& name, const Face& face, win::FONTENUMPROC proc, win::LPARAM data) {
    win::ENUMLOGFONT elf;
    win::LOGFONT& lf = elf.elfLogFont;
    lf.lfHeight = DefaultGuiLogFont().lfHeight;
    lf.lfWeight = face.Weight;
    lf.lfItalic = face.Italic ? 1 : 0;
    lf.lfCharSet = face.CharSet;
    CopyText(lf.lfFaceName, sizeof lf.lfFaceName, name);
    // Described at the cell height that gives the face the default font's character height, whatever
    // its design, and with the metrics a font of that cell height has: a face whose cell is shorter
    // than its em would come out smaller at the cell an em of that height gives it.
    lf.lfHeight = CellHeightFor(ResolveFont(RequestFor(lf))->Metrics().Design, -DefaultGuiLogFont().lfHeight);
    const FaceMetrics& m = ResolveFont(RequestFor(lf))->Metrics();

    win::NEWTEXTMETRIC ntm;
    FillTextMetrics(lf, m, ntm);
    const bool regular = face.Weight < win::FW_SEMIBOLD && !face.Italic;
    ntm.ntmFlags = (face.Italic ? win::NTM_ITALIC : 0) |
                   (face.Weight >= win::FW_SEMIBOLD ? win::NTM_BOLD : 0) | (regular ? win::NTM_REGULAR : 0);
    ntm.ntmSizeEM = static_cast<win::UINT>(ntm.tmHeight - ntm.tmInternalLeading);
    ntm.ntmCellHeight = static_cast<win::UINT>(ntm.tmHeight);
    ntm.ntmAvgWidth = static_cast<win::UINT>(ntm.tmAveCharWidth);

    lf.lfHeight = ntm.tmHeight;
    lf.lfWidth = ntm.tmAveCharWidth;
    lf.lfOutPrecision = win::OUT_TT_PRECIS;
    lf.lfPitchAndFamily =
        m.FixedPitch ? win::FIXED_PITCH | win::FF_MODERN : win::VARIABLE_PITCH | win::FF_SWISS;
    const bool plainName = face.Weight == win::FW_NORMAL && !face.Italic;
    CopyText(elf.elfFullName, sizeof elf.elfFullName,
             plainName || face.Style.empty() ? name : name + " " + face.Style);
    CopyText(elf.elfStyle, sizeof elf.elfStyle, face.Style.empty() ? "Regular" : face.Style);
    return proc(&lf, &ntm, win::TRUETYPE_FONTTYPE, data);
}

} // namespace
} // namespace gdi

namespace win {

int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, LPARAM data) {
    gdi::TextContext ctx;
    if (!proc || !gdi::GetTextContext(dc, ctx)) return 0;
    const gdi::FamilyMap families = gdi::ListFamilies();
    int result = 1;
    if (!family) {
        for (const auto& [key, f] : families)
            if ((result = gdi::Report(f.Name, gdi::RegularFace(f), proc, data)) == 0) break;
        return result;
    }
    auto it = families.find(LowerCase(family));
    if (it == families.end()) return result;
    for (const gdi::Face& face : it->second.Faces)
        if ((result = gdi::Report(it->second.Name, face, proc, data)) == 0) break;
    return result;
}

} // namespace win
