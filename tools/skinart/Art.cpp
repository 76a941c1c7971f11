/*
 * Draws simple shapes, text and glyphs with cairo and hands the finished pixels to the graphics
 * layer's BMP, PNG, JPEG and icon writers. A TArt owns one image and its drawing context; the free
 * functions draw through that context, and each save goes through ToSurface, which turns cairo's
 * pixels into a codec surface. The shape functions add to the path the context already holds, and
 * a fill or stroke consumes all of it, so a path left open by a caller is painted along with the
 * next shape. Source colour, font and line settings also stay in the context after a call.
 */
#include "tools/skinart/Art.h"

#include "platform/core/Files.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
constexpr int kJpegQuality = 92;
constexpr double kPi = 3.14159265358979323846;

// The writers call this before they open their stream, so that the target folder is there by then.
void Prepare(const std::string& FileName) {
    ForceDirectories(ExtractFilePath(FileName));
}
} // namespace

// Swaps the red and blue bytes and drops the top one: 0x2F7CF6 becomes 0x00F67C2F.
std::int32_t SkinColor(std::uint32_t Rgb) {
    return static_cast<std::int32_t>(((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF));
}

TArt::TArt(int AWidth, int AHeight)
    : FSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, AWidth, AHeight)), FCr(cairo_create(FSurface)),
      FWidth(AWidth), FHeight(AHeight) {
    // A context made on a failed surface carries the surface's error, so this one check covers
    // both calls.
    if (cairo_status(FCr) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo: cannot make an image");
    // Grey anti-aliasing without hinting: the same shapes on every machine with the same fonts.
    cairo_font_options_t* Options = cairo_font_options_create();
    cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(Options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(FCr, Options);
    cairo_font_options_destroy(Options);
}

TArt::~TArt() {
    cairo_destroy(FCr);
    cairo_surface_destroy(FSurface);
}

// The flush has to come before the pixels are read, since cairo may still hold drawing back. Rows
// are found by the stride, which counts bytes and may be more than four times the width.
std::unique_ptr<gdi::Surface> TArt::ToSurface(int BitsPerPixel) const {
    cairo_surface_flush(FSurface);
    const unsigned char* Data = cairo_image_surface_get_data(FSurface);
    const int Stride = cairo_image_surface_get_stride(FSurface);
    auto S = std::make_unique<gdi::Surface>(FWidth, FHeight, BitsPerPixel);
    for (int Y = 0; Y < FHeight; ++Y) {
        const auto* Row =
            reinterpret_cast<const std::uint32_t*>(Data + static_cast<std::ptrdiff_t>(Y) * Stride);
        for (int X = 0; X < FWidth; ++X) {
            // cairo keeps premultiplied alpha; the surface wants it straight.
            const std::uint32_t P = Row[X];
            const std::uint32_t A = P >> 24;
            std::uint32_t R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, B = P & 0xFF;
            // With alpha 0 there is nothing to divide by, and at 255 the values are already
            // straight. Otherwise half the alpha is added to round to nearest: alpha 128 with red
            // 64 gives (16320 + 64) / 128 = 128. A premultiplied channel is at most its alpha, so
            // the result stays within 255.
            if (A != 0 && A != 255) {
                R = (R * 255 + A / 2) / A;
                G = (G * 255 + A / 2) / A;
                B = (B * 255 + A / 2) / A;
            }
            S->SetPixel(X, Y, (A << 24) | (R << 16) | (G << 8) | B);
        }
    }
    return S;
}

void TArt::SaveBmp(const std::string& FileName) const {
    Prepare(FileName);
    TFileStream F(FileName, fmCreate);
    // The temporary surface lives until the end of this statement, long enough for the write.
    gdi::WriteBmp(F, *ToSurface(24));
}

void TArt::SavePng(const std::string& FileName) const {
    Prepare(FileName);
    TFileStream F(FileName, fmCreate);
    gdi::WritePng(F, *ToSurface(32));
}

void TArt::SaveJpeg(const std::string& FileName) const {
    Prepare(FileName);
    TFileStream F(FileName, fmCreate);
    gdi::WriteJpeg(F, *ToSurface(24), kJpegQuality);
}

// The pointers must not be null. All pictures are converted before the file is created.
void SaveIcon(const std::vector<const TArt*>& Images, const std::string& FileName) {
    gdi::IconFile Icon;
    for (const TArt* A : Images) {
        gdi::IconImage I;
        I.Image = A->ToSurface(32);
        I.BitCount = 32;
        Icon.Images.push_back(std::move(I));
    }
    Prepare(FileName);
    TFileStream F(FileName, fmCreate);
    gdi::WriteIcon(F, Icon);
}

// ---- shapes ---------------------------------------------------------------------------------------

void SetColor(cairo_t* Cr, TRgb C, double Alpha) {
    cairo_set_source_rgba(Cr, C.R, C.G, C.B, Alpha);
}

void FillRect(cairo_t* Cr, double X, double Y, double W, double H, TRgb C) {
    SetColor(Cr, C);
    cairo_rectangle(Cr, X, Y, W, H);
    cairo_fill(Cr);
}

void FillCircle(cairo_t* Cr, double Cx, double Cy, double R, TRgb C) {
    // Starts afresh, so that no line is drawn from an earlier current point to the arc.
    cairo_new_sub_path(Cr);
    cairo_arc(Cr, Cx, Cy, R, 0, 2 * kPi);
    SetColor(Cr, C);
    cairo_fill(Cr);
}

// Only builds the path; the caller fills or strokes it. The arcs run clockwise from the top right
// corner, and cairo joins each to the one before with a straight edge. R should be at most half
// the shorter side, or the corners overlap.
void RoundPath(cairo_t* Cr, double X, double Y, double W, double H, double R) {
    cairo_new_sub_path(Cr);
    cairo_arc(Cr, X + W - R, Y + R, R, -kPi / 2, 0);
    cairo_arc(Cr, X + W - R, Y + H - R, R, 0, kPi / 2);
    cairo_arc(Cr, X + R, Y + H - R, R, kPi / 2, kPi);
    cairo_arc(Cr, X + R, Y + R, R, kPi, 3 * kPi / 2);
    cairo_close_path(Cr);
}

void RoundBox(cairo_t* Cr, double X, double Y, double W, double H, double R, TRgb Fill, TRgb Border,
              double LineWidth) {
    RoundPath(Cr, X, Y, W, H, R);
    SetColor(Cr, Border);
    cairo_fill(Cr);
    const double L = LineWidth;
    // The inner box is painted over the border colour, leaving a band LineWidth wide. Its radius
    // shrinks by the same amount to keep the band even round the corners: 4 with a line of 1 gives
    // 3. The clamp covers a line thicker than the radius.
    RoundPath(Cr, X + L, Y + L, W - 2 * L, H - 2 * L, std::max(0.0, R - L));
    SetColor(Cr, Fill);
    cairo_fill(Cr);
}

void VerticalGradient(cairo_t* Cr, double X, double Y, double W, double H, TRgb Top, TRgb Bottom) {
    cairo_pattern_t* P = cairo_pattern_create_linear(0, Y, 0, Y + H);
    cairo_pattern_add_color_stop_rgb(P, 0, Top.R, Top.G, Top.B);
    cairo_pattern_add_color_stop_rgb(P, 1, Bottom.R, Bottom.G, Bottom.B);
    cairo_set_source(Cr, P);
    cairo_rectangle(Cr, X, Y, W, H);
    cairo_fill(Cr);
    // The context holds its own reference to the pattern, so this gives up only ours.
    cairo_pattern_destroy(P);
}

void Text(cairo_t* Cr, double X, double Y, double W, double H, const std::string& S, double Size, bool Bold,
          TRgb C, int Align) {
    cairo_select_font_face(Cr, Theme::FontFace, CAIRO_FONT_SLANT_NORMAL,
                           Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(Cr, Size);
    cairo_text_extents_t E;
    cairo_text_extents(Cr, S.c_str(), &E);
    cairo_font_extents_t F;
    cairo_font_extents(Cr, &F);
    // Any Align that is not negative centres. Text wider than the box is neither clipped nor
    // wrapped; centred, it runs over both sides.
    const double Left = Align < 0 ? X : X + (W - E.x_advance) / 2;
    // Uses the font's height rather than the string's, so labels in equal boxes share a baseline
    // whatever their letters. With Y 0, H 24, ascent 12 and descent 4 it is 4 + 12 = 16.
    const double Base = Y + (H - (F.ascent + F.descent)) / 2 + F.ascent;
    SetColor(Cr, C);
    cairo_move_to(Cr, std::round(Left), std::round(Base));
    cairo_show_text(Cr, S.c_str());
}

// ---- glyphs ---------------------------------------------------------------------------------------

// Strokes the current path with round caps and joins.
void StrokeRound(cairo_t* Cr, TRgb C, double LineWidth) {
    SetColor(Cr, C);
    cairo_set_line_width(Cr, LineWidth);
    cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(Cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(Cr);
}

void Chevron(cairo_t* Cr, double Cx, double Cy, double Size, TDir Dir, TRgb C, double LineWidth) {
    const double A = Size / 2, B = Size / 4;
    cairo_save(Cr);
    cairo_translate(Cr, Cx, Cy);
    // Indexed by TDir, so the order must stay Up, Down, Left, Right. Positive angles turn
    // clockwise on screen, which takes down to left at a quarter turn.
    const double Turn[] = {kPi, 0, kPi / 2, -kPi / 2}; // the drawn shape points down
    cairo_rotate(Cr, Turn[static_cast<int>(Dir)]);
    cairo_move_to(Cr, -A, -B);
    cairo_line_to(Cr, 0, B);
    cairo_line_to(Cr, A, -B);
    // Restoring undoes the move and turn but keeps the path, which is not part of the saved state.
    cairo_restore(Cr);
    StrokeRound(Cr, C, LineWidth);
}

void Tick(cairo_t* Cr, double Cx, double Cy, double Size, TRgb C, double LineWidth) {
    const double S = Size / 2;
    cairo_move_to(Cr, Cx - S, Cy);
    cairo_line_to(Cr, Cx - S / 3, Cy + S * 0.65);
    cairo_line_to(Cr, Cx + S, Cy - S * 0.6);
    StrokeRound(Cr, C, LineWidth);
}

void Cross(cairo_t* Cr, double Cx, double Cy, double Size, TRgb C, double LineWidth) {
    const double S = Size / 2;
    cairo_move_to(Cr, Cx - S, Cy - S);
    cairo_line_to(Cr, Cx + S, Cy + S);
    cairo_move_to(Cr, Cx + S, Cy - S);
    cairo_line_to(Cr, Cx - S, Cy + S);
    StrokeRound(Cr, C, LineWidth);
}

void Disc(cairo_t* Cr, double Cx, double Cy, double Radius, TRgb Body, TRgb Ring) {
    // A disc with a soft sheen, its label ring and the hole.
    cairo_pattern_t* P = cairo_pattern_create_linear(Cx - Radius, Cy - Radius, Cx + Radius, Cy + Radius);
    cairo_pattern_add_color_stop_rgb(P, 0, Body.R, Body.G, Body.B);
    // The lighter middle stop is capped at 1.0 for bodies that are already bright.
    cairo_pattern_add_color_stop_rgb(P, 0.5, std::min(1.0, Body.R + 0.18), std::min(1.0, Body.G + 0.18),
                                     std::min(1.0, Body.B + 0.18));
    cairo_pattern_add_color_stop_rgb(P, 1, Body.R, Body.G, Body.B);
    cairo_arc(Cr, Cx, Cy, Radius, 0, 2 * kPi);
    cairo_set_source(Cr, P);
    cairo_fill(Cr);
    cairo_pattern_destroy(P);
    FillCircle(Cr, Cx, Cy, Radius * 0.38, Ring);
    // The hole is painted white, not cut out, so the background does not show through.
    FillCircle(Cr, Cx, Cy, Radius * 0.14, Hex(Theme::White));
}

void Gear(cairo_t* Cr, double Cx, double Cy, double Radius, TRgb C) {
    constexpr int kTeeth = 8;
    for (int I = 0; I < kTeeth; ++I) {
        const double A = 2 * kPi * I / kTeeth;
        cairo_save(Cr);
        cairo_translate(Cr, Cx, Cy);
        cairo_rotate(Cr, A);
        // The teeth only gather in the path here; the first FillCircle below paints them together
        // with the body. At radius 10 a tooth reaches from 10 in to 6 and the body out to 7.2, so
        // they overlap without a gap.
        cairo_rectangle(Cr, -Radius * 0.17, -Radius, Radius * 0.34, Radius * 0.4);
        cairo_restore(Cr);
    }
    FillCircle(Cr, Cx, Cy, Radius * 0.72, C);
    FillCircle(Cr, Cx, Cy, Radius * 0.3, Hex(Theme::White));
}

void PlayTriangle(cairo_t* Cr, double Cx, double Cy, double Size, TRgb C) {
    const double S = Size / 2;
    // The left edge stands at 0.7 of the half size, which keeps the triangle's weight near the
    // centre: Size 10 spans -3.5 to 5 across.
    cairo_move_to(Cr, Cx - S * 0.7, Cy - S);
    cairo_line_to(Cr, Cx + S, Cy);
    cairo_line_to(Cr, Cx - S * 0.7, Cy + S);
    cairo_close_path(Cr);
    SetColor(Cr, C);
    cairo_fill(Cr);
}
