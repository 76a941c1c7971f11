/*
 * Turns logical font descriptions into usable fonts and answers questions about text size and
 * face. The text queries go through RealizeDCFont, which finds the font selected in a DC, or a
 * shared default, and has RealizeFont resolve it once and keep the result on the font object.
 * TFont sits above this as an editable set of properties: a change that affects the logical font
 * drops its handle and notifies OnChange, and the next call to Handle builds a new one. Work on
 * realized fonts is done under the engine's recursive mutex.
 */
#include "platform/gdi/Font.h"

#include "platform/core/Math.h"
#include "platform/gdi/TextShaping.h"

#include <algorithm>
#include <cstring>

namespace gdi {

FontRequest RequestFor(const win::LOGFONT& lf) {
    FontRequest r;
    // The name may fill the whole array without a terminator, so its length is bounded.
    r.FaceName.assign(lf.lfFaceName, strnlen(lf.lfFaceName, win::LF_FACESIZE));
    r.Height = lf.lfHeight;
    // Weight 0 means "no preference" and becomes normal; FillTextMetrics reports it the same way.
    r.Weight = lf.lfWeight == 0 ? win::FW_NORMAL : lf.lfWeight;
    r.Italic = lf.lfItalic != 0;
    r.CharSet = lf.lfCharSet;
    return r;
}

std::shared_ptr<FontInstance> RealizeFont(FontObject& font) {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    // Resolved on first use and then cached on the object. The lock keeps two threads from
    // resolving the same font at once. The unchecked cast below requires that realized holds
    // nothing but a FontInstance.
    if (!font.realized) font.realized = ResolveFont(RequestFor(font.logFont));
    return std::static_pointer_cast<FontInstance>(font.realized);
}

const win::LOGFONT& DefaultGuiLogFont() {
    static const win::LOGFONT lf = [] {
        win::LOGFONT f;
        f.lfHeight = -11;
        f.lfWeight = win::FW_NORMAL;
        f.lfCharSet = win::DEFAULT_CHARSET;
        std::strcpy(f.lfFaceName, "MS Sans Serif");
        return f;
    }();
    return lf;
}

// Returns null, with lf untouched, if the DC gives no text context. On success lf describes the
// font in use, and ctx carries settings such as charExtra for the caller.
std::shared_ptr<FontInstance> RealizeDCFont(win::HDC dc, TextContext& ctx, win::LOGFONT& lf) {
    if (!GetTextContext(dc, ctx)) return nullptr;
    if (ctx.font) {
        lf = ctx.font->logFont;
        return RealizeFont(*ctx.font);
    }
    // Static, so the default font is resolved once and shared by DCs without a font.
    static FontObject fallback(DefaultGuiLogFont());
    lf = fallback.logFont;
    return RealizeFont(fallback);
}

void FillTextMetrics(const win::LOGFONT& lf, const FaceMetrics& m, win::TEXTMETRIC& tm) {
    // Clears the fields not set below.
    tm = {};
    tm.tmHeight = m.Height;
    tm.tmAscent = m.Ascent;
    tm.tmDescent = m.Descent;
    tm.tmInternalLeading = m.InternalLeading;
    tm.tmExternalLeading = m.ExternalLeading;
    tm.tmAveCharWidth = m.AveCharWidth;
    tm.tmMaxCharWidth = m.MaxCharWidth;
    tm.tmWeight = lf.lfWeight == 0 ? win::FW_NORMAL : lf.lfWeight;
    tm.tmDigitizedAspectX = kScreenPixelsPerInch;
    tm.tmDigitizedAspectY = kScreenPixelsPerInch;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    // TMPF_FIXED_PITCH works in reverse on this platform: the bit is set when the font is not
    // fixed pitch.
    tm.tmPitchAndFamily =
        static_cast<win::BYTE>((m.FixedPitch ? 0 : win::TMPF_FIXED_PITCH) | win::TMPF_VECTOR |
                               win::TMPF_TRUETYPE | (m.FixedPitch ? win::FF_MODERN : win::FF_SWISS));
    tm.tmCharSet = lf.lfCharSet;
}

} // namespace gdi

namespace win {

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* faceName) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with zero before narrowing; a plain cast would turn a value such as 0x100 into 0.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
    gdi::TextContext ctx;
    LOGFONT lf;
    auto font = gdi::RealizeDCFont(dc, ctx, lf);
    if (!font || !tm) return FALSE;
    gdi::FillTextMetrics(lf, font->Metrics(), *tm);
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size) {
    gdi::TextContext ctx;
    LOGFONT lf;
    auto font = gdi::RealizeDCFont(dc, ctx, lf);
    if (!font || !size || (!text && count > 0)) return FALSE;
    // A negative count means the text runs to its terminator. Null text with count 0 is accepted
    // and measures as width 0 with the normal font height.
    std::string_view s = text ? (count < 0 ? std::string_view(text) : std::string_view(text, count)) : "";
    std::lock_guard<std::recursive_mutex> lock(gdi::EngineMutex());
    const std::u32string u = gdi::DecodeUtf8(s);
    int width = 0;
    for (char32_t c : u) {
        if (gdi::NeedsShaping(c)) {
            // One character that needs shaping makes the sum so far useless, since widths then
            // depend on neighbouring characters. The whole string is measured as a line, and that
            // width replaces the sum.
            width = gdi::ShapeLine(*font, u, false, ctx.charExtra, nullptr).Width;
            break;
        }
        // The extra spacing follows every character, including the last.
        width += font->Advance(c) + ctx.charExtra;
    }
    size->cx = width;
    size->cy = font->Metrics().Height;
    return TRUE;
}

int GetTextFace(HDC dc, int count, char* name) {
    gdi::TextContext ctx;
    LOGFONT lf;
    if (!gdi::RealizeDCFont(dc, ctx, lf)) return 0;
    const size_t len = strnlen(lf.lfFaceName, LF_FACESIZE);
    // Without a buffer the result is the size needed, terminator included; with one it is the
    // number of characters copied, without it. A five-letter name gives 6 for a null buffer, and a
    // count of 4 copies three letters and returns 3.
    if (!name) return static_cast<int>(len + 1);
    if (count <= 0) return 0;
    const size_t n = std::min(len, static_cast<size_t>(count - 1));
    std::memcpy(name, lf.lfFaceName, n);
    name[n] = 0;
    return static_cast<int>(n);
}

} // namespace win

// ---- TFont ------------------------------------------------------------------------------------------

TFont::TFont() = default;

TFont::~TFont() {
    FreeHandle();
}

// Clearing the member matters as much as the delete: Handle takes a null FHandle as the signal to
// build a new font.
void TFont::FreeHandle() {
    if (FHandle) win::DeleteObject(win::ToObject(FHandle));
    FHandle = nullptr;
}

// The old handle goes first, so a listener that calls Handle from OnChange gets a font with the
// new properties.
void TFont::Changed() {
    FreeHandle();
    if (OnChange) OnChange(this);
}

void TFont::SetName(const std::string& Value) {
    // An empty name is ignored. As in the other setters, an unchanged value returns early, which
    // keeps the handle and raises no event.
    if (Value.empty() || Value == FName) return;
    FName = Value;
    Changed();
}

void TFont::SetHeight(int Value) {
    if (Value == FHeight) return;
    FHeight = Value;
    Changed();
}

int TFont::Size() const {
    // Height is stored negative for a size in points, hence the sign change. At 96 pixels per
    // inch, height -11 gives 11 * 72 / 96 = 8.25, rounded to 8, and SetSize(8) gives 10.67,
    // rounded to 11 and stored as -11.
    return -win::MulDiv(FHeight, 72, PixelsPerInch);
}

void TFont::SetSize(int Value) {
    SetHeight(-win::MulDiv(Value, PixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    // The colour is not part of the logical font: the handle stays.
    if (OnChange) OnChange(this);
}

void TFont::SetCharSet(TFontCharset Value) {
    if (Value == FCharSet) return;
    FCharSet = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value) {
    if (Value == FPitch) return;
    FPitch = Value;
    Changed();
}

void TFont::SetOrientation(int Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    Changed();
}

// Creates the handle on demand. This object owns it and deletes it on the next change or on
// destruction, so callers should fetch it again instead of keeping it.
win::HFONT TFont::Handle() {
    if (!FHandle) {
        win::LOGFONT lf;
        lf.lfHeight = FHeight;
        // One property drives both angles, so the characters turn together with the baseline.
        lf.lfEscapement = FOrientation;
        lf.lfOrientation = FOrientation;
        lf.lfWeight = FStyle.Contains(fsBold) ? win::FW_BOLD : win::FW_NORMAL;
        lf.lfItalic = FStyle.Contains(fsItalic);
        lf.lfUnderline = FStyle.Contains(fsUnderline);
        lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
        lf.lfCharSet = FCharSet;
        lf.lfQuality = win::DEFAULT_QUALITY;
        lf.lfPitchAndFamily = FPitch == fpFixed      ? win::FIXED_PITCH
                              : FPitch == fpVariable ? win::VARIABLE_PITCH
                                                     : win::DEFAULT_PITCH;
        std::strncpy(lf.lfFaceName, FName.c_str(), win::LF_FACESIZE - 1);
        FHandle = win::CreateFontIndirect(&lf);
    }
    return FHandle;
}

// Copies the description of the given font into the properties. The handle itself is not stored,
// so it stays with the caller. The colour is kept, as a logical font has none.
void TFont::SetHandle(win::HFONT Value) {
    win::LOGFONT lf;
    // The size check also rejects handles to objects that are not fonts; the properties then stay
    // as they were.
    if (!Value || win::GetObject(win::ToObject(Value), sizeof(lf), &lf) != static_cast<int>(sizeof(lf)))
        return;
    FName.assign(lf.lfFaceName, strnlen(lf.lfFaceName, win::LF_FACESIZE));
    FHeight = lf.lfHeight;
    FStyle = {};
    // Weights are reduced to bold or not: 800 comes back from Handle as FW_BOLD, and 600 as
    // FW_NORMAL.
    if (lf.lfWeight >= win::FW_BOLD) FStyle.Include(fsBold);
    if (lf.lfItalic) FStyle.Include(fsItalic);
    if (lf.lfUnderline) FStyle.Include(fsUnderline);
    if (lf.lfStrikeOut) FStyle.Include(fsStrikeOut);
    FCharSet = lf.lfCharSet;
    // The two lowest bits hold the pitch; the bits above them hold the family, which is not kept.
    FPitch = (lf.lfPitchAndFamily & 3) == win::FIXED_PITCH      ? fpFixed
             : (lf.lfPitchAndFamily & 3) == win::VARIABLE_PITCH ? fpVariable
                                                                : fpDefault;
    FOrientation = lf.lfEscapement;
    Changed();
}

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        // Assigning a font to itself must not drop the handle or raise OnChange.
        if (f == this) return;
        FName = f->FName;
        FHeight = f->FHeight;
        FStyle = f->FStyle;
        FColor = f->FColor;
        FCharSet = f->FCharSet;
        FPitch = f->FPitch;
        FOrientation = f->FOrientation;
        // Copied along with the height, because Size depends on both. The source's handle and
        // OnChange are not taken over: each font owns its handle and keeps its own listener.
        PixelsPerInch = f->PixelsPerInch;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}
