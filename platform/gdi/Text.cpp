#include "platform/gdi/Text.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/TextShaping.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace gdi {

namespace {

// Tab stops of DrawText and TabbedTextOut's default: eight average character widths.
constexpr int kTabCharacters = 8;

std::string_view Bytes(const char* text, int count) {
    if (!text) return {};
    return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
}

// Everything one text call needs: the DC's state and the realised font. Holds the engine lock.
struct TextCall {
    explicit TextCall(win::HDC dc) : lock(EngineMutex()), dc(dc) {
        font = RealizeDCFont(dc, ctx, lf);
        if (font) metrics = font->Metrics();
    }
    bool Ok() const { return font != nullptr; }
    // shaped: the lines go through the reading-order algorithm and the shaper, in a paragraph that
    // runs right to left when rightToLeft.
    TextMeasure Measure(int tabCharacters, bool shaped, bool rightToLeft) const {
        TextMeasure m;
        FontInstance* f = font.get();
        const int extra = ctx.charExtra;
        m.Advance = [f, extra](char32_t c) { return f->Advance(c) + extra; };
        m.LineHeight = metrics.Height;
        m.TabWidth = metrics.AveCharWidth * tabCharacters;
        if (shaped)
            m.Advances = [f, extra, rightToLeft](std::u32string_view line, std::vector<int>& advances) {
                advances = ShapeLine(*f, line, rightToLeft, extra, nullptr).Advances;
            };
        return m;
    }
    // Quarter turns of the font's escapement (counter-clockwise).
    int QuarterTurns() const { return (((lf.lfEscapement + 450) / 900) % 4 + 4) % 4; }

    std::lock_guard<std::recursive_mutex> lock;
    win::HDC dc;
    TextContext ctx;
    win::LOGFONT lf;
    std::shared_ptr<FontInstance> font;
    FaceMetrics metrics;
};

// Draws in "text space": u runs along the text, v down across it, (0,0) is the reference point at
// (ox, oy) in logical coordinates, turned by `turns` quarter turns counter-clockwise.
struct RunTarget {
    win::HDC dc;
    int ox = 0, oy = 0;
    int turns = 0;
    const win::RECT* clip = nullptr;

    win::RECT Map(int u0, int v0, int u1, int v1) const {
        switch (turns) {
        case 1:
            return {ox + v0, oy - u1, ox + v1, oy - u0};
        case 2:
            return {ox - u1, oy - v1, ox - u0, oy - v0};
        case 3:
            return {ox - v1, oy + u0, ox - v0, oy + u1};
        default:
            return {ox + u0, oy + v0, ox + u1, oy + v1};
        }
    }
    void Fill(int u0, int v0, int u1, int v1, win::COLORREF color) const {
        if (u1 <= u0 || v1 <= v0) return;
        FillSolidRect(dc, Map(u0, v0, u1, v1), color, clip);
    }
    // Blends a text-space mask w x h whose top-left lies at (bu, bv).
    void Blend(const std::vector<uint8_t>& mask, int w, int h, int bu, int bv, win::COLORREF color) const {
        if (turns == 0) {
            BlendMask(dc, ox + bu, oy + bv, mask.data(), w, h, w, color, clip);
            return;
        }
        const bool swap = turns != 2;
        const int dw = swap ? h : w, dh = swap ? w : h;
        std::vector<uint8_t> turned(static_cast<size_t>(dw) * dh);
        for (int b = 0; b < h; ++b)
            for (int a = 0; a < w; ++a) {
                int col, row;
                if (turns == 1) {
                    col = b;
                    row = w - 1 - a;
                } else if (turns == 2) {
                    col = w - 1 - a;
                    row = h - 1 - b;
                } else {
                    col = h - 1 - b;
                    row = a;
                }
                turned[static_cast<size_t>(row) * dw + col] = mask[static_cast<size_t>(b) * w + a];
            }
        win::RECT r = Map(bu, bv, bu + w, bv + h);
        BlendMask(dc, r.left, r.top, turned.data(), dw, dh, dw, color, clip);
    }
};

// A glyph to draw: its pen position along the line (with the shaper's offset) and its offset down
// from the baseline.
struct PlacedGlyph {
    const Glyph* Image;
    int U;
    int V;
};

// Unshaped text: character i with its pen at pens[i] (every position moved by `shift`).
std::vector<PlacedGlyph> PlaceGlyphs(FontInstance& font, std::u32string_view text,
                                     const std::vector<int>& pens, int shift) {
    std::vector<PlacedGlyph> out(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = {&font.GetGlyph(text[i]), pens[i] + shift, 0};
    return out;
}

// A shaped line whose left edge is at u = x.
std::vector<PlacedGlyph> PlaceGlyphs(const ShapedLine& line, int x) {
    std::vector<PlacedGlyph> out(line.Glyphs.size());
    for (size_t i = 0; i < line.Glyphs.size(); ++i) {
        const ShapedGlyph& g = line.Glyphs[i];
        out[i] = {g.Image, x + line.Pens[i] + g.OffsetX, -g.OffsetY};
    }
    return out;
}

// Draws the glyphs on the baseline v = baseline.
void DrawGlyphs(const RunTarget& t, const std::vector<PlacedGlyph>& glyphs, int baseline,
                win::COLORREF color) {
    int u0 = INT_MAX, v0 = INT_MAX, u1 = INT_MIN, v1 = INT_MIN;
    for (const PlacedGlyph& p : glyphs) {
        const Glyph& g = *p.Image;
        if (g.Width <= 0 || g.Height <= 0) continue;
        u0 = std::min(u0, p.U + g.Left);
        u1 = std::max(u1, p.U + g.Left + g.Width);
        v0 = std::min(v0, baseline + p.V - g.Top);
        v1 = std::max(v1, baseline + p.V - g.Top + g.Height);
    }
    if (u0 >= u1 || v0 >= v1) return;
    const int w = u1 - u0, h = v1 - v0;
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 0);
    for (const PlacedGlyph& p : glyphs) {
        const Glyph& g = *p.Image;
        if (g.Width <= 0 || g.Height <= 0) continue;
        const int gx = p.U + g.Left - u0, gy = baseline + p.V - g.Top - v0;
        for (int y = 0; y < g.Height; ++y) {
            uint8_t* dst = &mask[static_cast<size_t>(gy + y) * w + gx];
            const uint8_t* src = &g.Coverage[static_cast<size_t>(y) * g.Width];
            for (int x = 0; x < g.Width; ++x)
                dst[x] = static_cast<uint8_t>(std::min(255, dst[x] + src[x]));
        }
    }
    t.Blend(mask, w, h, u0, v0, color);
}

// The columns [first, second) under which the accelerator line goes (empty: none).
using Columns = std::pair<int, int>;

// One line of text: background (OPAQUE mode), glyphs, the font's underline and strike-out, and the
// accelerator underline. The line's cells run from `start` to `end`; `top` is the top of the cell.
void DrawLine(const TextCall& c, const RunTarget& t, const std::vector<PlacedGlyph>& glyphs, int start,
              int end, int top, Columns accelerator) {
    const FaceMetrics& m = c.metrics;
    if (c.ctx.bkMode == win::OPAQUE) t.Fill(start, top, end, top + m.Height, c.ctx.bkColor);
    const int baseline = top + m.Ascent;
    DrawGlyphs(t, glyphs, baseline, c.ctx.textColor);
    const int underTop = baseline + m.UnderlinePosition;
    if (c.lf.lfUnderline) t.Fill(start, underTop, end, underTop + m.UnderlineThickness, c.ctx.textColor);
    if (c.lf.lfStrikeOut) {
        const int strikeTop = baseline - m.StrikeoutPosition;
        t.Fill(start, strikeTop, end, strikeTop + m.StrikeoutThickness, c.ctx.textColor);
    }
    t.Fill(accelerator.first, underTop, accelerator.second, underTop + m.UnderlineThickness, c.ctx.textColor);
}

// The accelerator's columns in unshaped text: from its pen to the next character's (or the end).
Columns AcceleratorColumns(int accelerator, const std::vector<int>& pens, int end) {
    if (accelerator < 0 || accelerator >= static_cast<int>(pens.size())) return {0, 0};
    const auto i = static_cast<size_t>(accelerator);
    return {pens[i], i + 1 < pens.size() ? pens[i + 1] : end};
}

// The common path of TextOut, ExtTextOut and TabbedTextOut: alignment, current position, drawing.
// Returns the width of the text.
// Text placed by the caller (dx) is drawn code point by code point as placed.
int OutputText(TextCall& c, int x, int y, win::UINT options, const win::RECT* rect, std::u32string_view text,
               const int* dx, const TabStops* tabs) {
    const win::UINT align = c.ctx.textAlign;
    const bool rightToLeft = (options & win::ETO_RTLREADING) || (align & win::TA_RTLREADING);
    std::optional<ShapedLine> shaped;
    std::vector<int> pens;
    int width;
    if (dx) {
        pens.resize(text.size());
        int pen = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            pens[i] = pen;
            pen += dx[i];
        }
        width = pen;
    } else if (rightToLeft || NeedsShaping(text)) {
        shaped = ShapeLine(*c.font, text, rightToLeft, c.ctx.charExtra, tabs);
        width = shaped->Width;
    } else {
        width = PlaceCharacters(text, c.Measure(kTabCharacters, false, false), tabs, 0, &pens);
    }

    const bool updateCP = align & win::TA_UPDATECP;
    if (updateCP) {
        x = c.ctx.currentPosition.x;
        y = c.ctx.currentPosition.y;
    }
    int start = 0; // pen position of the first character, relative to the reference point
    if ((align & win::TA_CENTER) == win::TA_CENTER)
        start = -width / 2;
    else if (align & win::TA_RIGHT)
        start = -width;
    int top = 0;
    if ((align & win::TA_BASELINE) == win::TA_BASELINE)
        top = -c.metrics.Ascent;
    else if (align & win::TA_BOTTOM)
        top = -c.metrics.Height;

    RunTarget t{c.dc, x, y, c.QuarterTurns(), nullptr};
    if ((options & win::ETO_OPAQUE) && rect) FillSolidRect(c.dc, *rect, c.ctx.bkColor);
    if ((options & win::ETO_CLIPPED) && rect) t.clip = rect;
    if (c.ctx.drawable) {
        const std::vector<PlacedGlyph> glyphs =
            shaped ? PlaceGlyphs(*shaped, start) : PlaceGlyphs(*c.font, text, pens, start);
        DrawLine(c, t, glyphs, start, start + width, top, {0, 0});
    }

    if (updateCP) {
        win::POINT cp = c.ctx.currentPosition;
        if ((align & win::TA_CENTER) == win::TA_CENTER) {
        } else if (align & win::TA_RIGHT) {
            cp.x -= width;
        } else {
            cp.x += width;
        }
        SetCurrentPosition(c.dc, cp);
    }
    return width;
}

TabStops MakeTabStops(const TextCall& c, int tabCount, const int* tabStops, int tabOrigin) {
    TabStops s;
    s.Positions = tabCount > 0 ? tabStops : nullptr;
    s.Count = tabStops ? std::max(0, tabCount) : 0;
    s.Origin = tabOrigin;
    s.DefaultInterval = c.metrics.AveCharWidth * kTabCharacters;
    return s;
}

} // namespace

ShapedLine ShapeLine(win::HDC dc, std::u32string_view text, bool rightToLeft) {
    TextCall c(dc);
    if (!c.Ok()) return ShapedLine();
    return ShapeLine(*c.font, text, rightToLeft, c.ctx.charExtra, nullptr);
}

} // namespace gdi

namespace win {

BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
    return ExtTextOut(dc, x, y, 0, nullptr, text, count < 0 ? UINT(-1) : UINT(count), nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                const int* dx) {
    gdi::TextCall c(dc);
    if (!c.Ok()) return FALSE;
    const std::u32string s =
        gdi::DecodeUtf8(gdi::Bytes(text, count == UINT(-1) ? -1 : static_cast<int>(count)));
    gdi::OutputText(c, x, y, options, rect, s, dx, nullptr);
    return TRUE;
}

LONG TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tabCount, const int* tabStops,
                   int tabOrigin) {
    gdi::TextCall c(dc);
    if (!c.Ok()) return 0;
    const std::u32string s = gdi::DecodeUtf8(gdi::Bytes(text, count));
    // Stops count from tabOrigin, a logical x; the pen runs from x.
    gdi::TabStops stops = gdi::MakeTabStops(c, tabCount, tabStops, tabOrigin - x);
    const int width = gdi::OutputText(c, x, y, 0, nullptr, s, nullptr, &stops);
    return static_cast<LONG>((static_cast<DWORD>(c.metrics.Height) << 16) |
                             (static_cast<DWORD>(width) & 0xFFFF));
}

DWORD GetTabbedTextExtent(HDC dc, const char* text, int count, int tabCount, const int* tabStops) {
    gdi::TextCall c(dc);
    if (!c.Ok()) return 0;
    const std::u32string s = gdi::DecodeUtf8(gdi::Bytes(text, count));
    gdi::TabStops stops = gdi::MakeTabStops(c, tabCount, tabStops, 0);
    const bool shaped = gdi::NeedsShaping(s);
    const int width =
        shaped ? gdi::ShapeLine(*c.font, s, false, c.ctx.charExtra, &stops).Width
               : gdi::PlaceCharacters(s, c.Measure(gdi::kTabCharacters, false, false), &stops, 0, nullptr);
    return (static_cast<DWORD>(c.metrics.Height) << 16) | (static_cast<DWORD>(width) & 0xFFFF);
}

int DrawTextEx(HDC dc, const char* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
    gdi::TextCall c(dc);
    if (!c.Ok() || !rect) return 0;
    const std::u32string s = gdi::DecodeUtf8(gdi::Bytes(text, count));
    const int tabChars = params && params->iTabLength > 0 ? params->iTabLength : gdi::kTabCharacters;
    const bool rightToLeft = format & DT_RTLREADING;
    const bool shaped = rightToLeft || gdi::NeedsShaping(s);
    gdi::TextMeasure m = c.Measure(tabChars, shaped, rightToLeft);
    if (format & DT_EXTERNALLEADING) m.LineHeight += c.metrics.ExternalLeading;
    RECT area = *rect;
    if (params) {
        area.left += params->iLeftMargin;
        area.right -= params->iRightMargin;
        params->uiLengthDrawn = static_cast<UINT>(gdi::Bytes(text, count).size());
    }
    const gdi::TextLayout layout = gdi::LayoutDrawText(s, area, format, m);
    if (format & DT_CALCRECT) {
        rect->right = layout.Bounds.right + (params ? params->iRightMargin : 0);
        rect->bottom = layout.Bounds.bottom;
        return layout.Result;
    }
    if (!c.ctx.drawable) return layout.Result;
    gdi::RunTarget t{dc, 0, 0, 0, (format & DT_NOCLIP) ? nullptr : rect};
    const bool expandTabs = format & DT_EXPANDTABS;
    const bool showAccelerator = !(format & DT_HIDEPREFIX);
    std::vector<int> pens;
    for (const gdi::TextLine& line : layout.Lines) {
        const int accelerator = showAccelerator ? line.Underline : -1;
        if (shaped) {
            // Tab stops count along the reading direction from the line's start.
            gdi::TabStops stops{nullptr, 0, 0, m.TabWidth};
            const gdi::ShapedLine l = gdi::ShapeLine(*c.font, line.Text, rightToLeft, c.ctx.charExtra,
                                                     expandTabs ? &stops : nullptr);
            gdi::Columns a{0, 0};
            if (accelerator >= 0 && accelerator < static_cast<int>(l.Spans.size()))
                a = {line.X + l.Spans[accelerator].first, line.X + l.Spans[accelerator].second};
            gdi::DrawLine(c, t, gdi::PlaceGlyphs(l, line.X), line.X, line.X + l.Width, line.Y, a);
            continue;
        }
        gdi::TabStops stops{nullptr, 0, line.X, m.TabWidth};
        const int end = gdi::PlaceCharacters(line.Text, m, expandTabs ? &stops : nullptr, line.X, &pens);
        gdi::DrawLine(c, t, gdi::PlaceGlyphs(*c.font, line.Text, pens, 0), line.X, end, line.Y,
                      gdi::AcceleratorColumns(accelerator, pens, end));
    }
    return layout.Result;
}

int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format) {
    return DrawTextEx(dc, text, count, rect, format, nullptr);
}

} // namespace win
