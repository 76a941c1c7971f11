// The pictures the application shows outside its skin. Sizes come from the forms that carry them
// (the table AppFormPictures in the lint names each file, its size and its use) and, for the files the
// environment file names, from that file's keys.
//
// | picture                         | size              | shown by                                  |
// |---------------------------------|-------------------|-------------------------------------------|
// | splash background (Cover.jpg)   | 553 x 260         | splash BGImage, with room for its labels  |
// | banner                          | 553 x 48          | splash StdImage at (0, 34); preview strip |
// | top-button list                 | 5 x 57 x 46       | main window TopButtonsPNGImageList        |
// | open-menu list, drive list      | 1 x 16 x 16 each  | open-source popup menu, DVD source combo  |
// | title-list images               | 11 x 16 x 16      | main window ImageList (title list)        |
// | format-button list              | 18 x 64 x 64      | output dialog FormatButtonsPNGImageList   |
// | optical-drive icon and mask     | 16 x 16           | options dialog CDImage, CDMaskImage       |
// | clip handles                    | 9 x 9 each        | imgStartTime, imgEndTime                  |
// | player glyphs                   | 2 x 12 x 12 each  | btnPlay ... btnJumpTo (enabled, disabled) |
// | setting row pictures            | 16 x 16 each      | GainImage, OffsetImage, SubtitleVOffset-  |
// |                                 |                   | Image, VolumeImage (a click resets a bar) |
// | preview prompt picture          | 64 x 64           | preview prompt Image1                     |
// | shutdown picture                | 68 x 69           | shutdown dialog Image                     |
// | no-preview picture              | 320 x 240         | main window NoPreviewImage (centred)      |
// | DVD source picture              | 160 x 300         | DVD source dialog Image                   |
// | format icons (avi.png ...)      | 36 x 13 each      | environment MainForm<FMT>IconFile         |
// | icons background                | 620 x 83          | environment IconsBackgroundRect           |
// | file-list background            | 400 x 300         | environment MainFormFileListBackgroundFile|
// | application icon                | 16, 32, 48        | environment ApplicationIcon               |

#include "tools/skinart/SkinArt.h"

#include "platform/core/IniFiles.h"
#include "platform/core/Strings.h"
#include "skin/model/SPUtils.h"
#include "tools/skinart/Art.h"
#include "tools/skinlint/SkinLint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Theme;

namespace {

constexpr double kTau = 6.283185307179586;

// Colours of the format pictures, one per format code.
constexpr std::uint32_t FormatHues[] = {0x6D5BD0, 0x2F7CF6, 0x0EA5A4, 0x3B6FD4, 0xD9534F, 0xE0752D,
                                        0x8B5CF6, 0x0284C7, 0x2F7CF6, 0x3B6FD4, 0x0EA5A4, 0x22A06B,
                                        0xD9534F, 0xE0752D, 0xCA8A04, 0x6D5BD0, 0x0284C7, 0xD94B6A};
// The word on each picture of the format-button list, by picture index.
const char* const FormatWords[] = {"MPEG", "MP4", "MOV", "WMV", "RM",  "AVI", "FLV", "3GP", "MP3",
                                   "WMA",  "WAV", "OGG", "RA",  "AAC", "M4A", "APE", "MPC", "FLAC"};
constexpr int kVideoPictures = 8; // pictures 0..7 are the video formats

TRgb Lighter(TRgb C, double F) {
    return {C.R + (1 - C.R) * F, C.G + (1 - C.G) * F, C.B + (1 - C.B) * F};
}
TRgb Darker(TRgb C, double F) {
    return {C.R * (1 - F), C.G * (1 - F), C.B * (1 - F)};
}

// Text shrunk until it fits MaxW.
void FitText(cairo_t* Cr, double X, double Y, double W, double H, const std::string& S, double Size, TRgb C) {
    cairo_select_font_face(Cr, FontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (; Size > 6; Size -= 0.5) {
        cairo_set_font_size(Cr, Size);
        cairo_text_extents_t E;
        cairo_text_extents(Cr, S.c_str(), &E);
        if (E.x_advance <= W) break;
    }
    Text(Cr, X, Y, W, H, S, Size, true, C);
}

void Tile(cairo_t* Cr, double X, double Y, double S, double R, TRgb C) {
    cairo_pattern_t* P = cairo_pattern_create_linear(0, Y, 0, Y + S);
    const TRgb Top = Lighter(C, 0.18);
    cairo_pattern_add_color_stop_rgb(P, 0, Top.R, Top.G, Top.B);
    cairo_pattern_add_color_stop_rgb(P, 1, C.R, C.G, C.B);
    RoundPath(Cr, X, Y, S, S, R);
    cairo_set_source(Cr, P);
    cairo_fill(Cr);
    cairo_pattern_destroy(P);
}

// Sound bars (audio) or a screen with a play mark (video), in white, in the box.
void Equalizer(cairo_t* Cr, double X, double Y, double W, double H, TRgb C) {
    const double Heights[] = {0.45, 0.8, 1.0, 0.65, 0.35};
    const double Bar = W / 9;
    SetColor(Cr, C);
    for (int I = 0; I < 5; ++I) {
        const double BH = H * Heights[I];
        RoundPath(Cr, X + Bar * (2 * I), Y + H - BH, Bar, BH, Bar / 2);
        cairo_fill(Cr);
    }
}
void Screen(cairo_t* Cr, double X, double Y, double W, double H, TRgb C) {
    RoundPath(Cr, X, Y, W, H, 3);
    SetColor(Cr, C);
    cairo_set_line_width(Cr, 2);
    cairo_stroke(Cr);
    PlayTriangle(Cr, X + W / 2 + 1, Y + H / 2, H * 0.45, C);
}

void FormatPicture(cairo_t* Cr, double X, int Index) {
    const TRgb C = Hex(FormatHues[Index]);
    Tile(Cr, X + 4, 4, 56, 10, C);
    const TRgb White = Hex(Theme::White);
    if (Index < kVideoPictures)
        Screen(Cr, X + 16, 11, 32, 22, White);
    else
        Equalizer(Cr, X + 17, 11, 31, 22, White);
    FitText(Cr, X + 7, 37, 50, 20, FormatWords[Index], 15, White);
}

// ---- single pictures ------------------------------------------------------------------------------

// It ends in a plain band of its last colour (from this share of its width on): the preview's strip
// repeats that column when it is wider than the picture.
constexpr double kBannerPlainFrom = 0.8;

void Banner(TArt& A) {
    cairo_t* Cr = A.Cr();
    cairo_pattern_t* P = cairo_pattern_create_linear(0, 0, A.Width(), 0);
    const TRgb L = Hex(AccentDeep), R = Hex(Accent);
    cairo_pattern_add_color_stop_rgb(P, 0, L.R, L.G, L.B);
    cairo_pattern_add_color_stop_rgb(P, kBannerPlainFrom, R.R, R.G, R.B);
    cairo_rectangle(Cr, 0, 0, A.Width(), A.Height());
    cairo_set_source(Cr, P);
    cairo_fill(Cr);
    cairo_pattern_destroy(P);
    Disc(Cr, 34, A.Height() / 2.0, 15, Hex(Theme::White), Hex(Accent));
    Text(Cr, 60, 0, 200, A.Height(), "Vantlor", 24, true, Hex(Theme::White), -1);
    Text(Cr, 178, 2, 300, A.Height(), "DVD to audio, title by title", 13, false, Lighter(Hex(Accent), 0.7),
         -1);
}

void Splash(TArt& A) {
    cairo_t* Cr = A.Cr();
    const int W = A.Width();
    VerticalGradient(Cr, 0, 0, W, A.Height(), Hex(Theme::White), Hex(0xE6ECF4));
    // The version label (black) stands top right above the banner, the copyright (black) bottom
    // left, the loading status (white) on the dark strip at the bottom right.
    // Sound waves leaving a disc: the product in one picture, between banner and status strip.
    Disc(Cr, 455, 140, 48, Hex(Header), Hex(Accent));
    SetColor(Cr, Hex(Accent), 0.55);
    cairo_set_line_width(Cr, 3);
    for (int I = 1; I <= 3; ++I) {
        cairo_arc(Cr, 455, 140, 48 + 14 * I, -kTau / 2 - 0.55, -kTau / 2 + 0.55);
        cairo_stroke(Cr);
    }
    // A waveform of thin bars whose heights follow two slow waves, fading towards the disc.
    constexpr int kBars = 36;
    for (int I = 0; I < kBars; ++I) {
        const double H = 8 + 56 * std::fabs(std::sin(I * 0.42) * std::cos(I * 0.11));
        SetColor(Cr, Hex(Accent), 0.85 - 0.5 * I / kBars);
        RoundPath(Cr, 30 + I * 9, 140 - H / 2, 4, H, 2);
        cairo_fill(Cr);
    }
    VerticalGradient(Cr, 0, 198, W, 32, Hex(HeaderTop), Hex(Header));
    FillRect(Cr, 0, 198, W, 2, Hex(Accent));
}

void TopButtonPicture(cairo_t* Cr, double X, int Index) {
    const double Cx = X + 28.5, Cy = 23;
    const TRgb C = Hex(Accent);
    switch (Index) {
    case 0: // open a DVD
        Disc(Cr, Cx, Cy, 19, Hex(Header), C);
        break;
    case 1: // output format: a stack of format tiles
        Tile(Cr, Cx - 16, Cy - 16, 24, 5, Lighter(C, 0.45));
        Tile(Cr, Cx - 8, Cy - 8, 24, 5, C);
        Equalizer(Cr, Cx - 3, Cy - 2, 14, 10, Hex(Theme::White));
        break;
    case 2: // options
        Gear(Cr, Cx, Cy, 18, Hex(0x4B5563));
        break;
    case 3: // help
        FillCircle(Cr, Cx, Cy, 18, C);
        Text(Cr, Cx - 18, Cy - 18, 36, 36, "?", 26, true, Hex(Theme::White));
        break;
    default: // start converting
        FillCircle(Cr, Cx, Cy, 18, Hex(Good));
        PlayTriangle(Cr, Cx + 2, Cy, 16, Hex(Theme::White));
        break;
    }
}

void SmallDisc(cairo_t* Cr, double X, double Y) {
    Disc(Cr, X + 8, Y + 8, 7.5, Hex(0x4B5563), Hex(Accent));
}

// The title list's images: film strip, chapter sheet, disc, IFO disc, play, red cross, empty box,
// ticked box, minus, plus, partial disc.
void TitleImage(cairo_t* Cr, double X, int Index) {
    const TRgb Ink = Hex(0x4B5563), C = Hex(Accent);
    switch (Index) {
    case 0:
        RoundBox(Cr, X + 1, 2, 14, 12, 2, Ink, Ink);
        for (int I = 0; I < 4; ++I) {
            FillRect(Cr, X + 3 + 3 * I, 3, 1.5, 1.5, Hex(White));
            FillRect(Cr, X + 3 + 3 * I, 11.5, 1.5, 1.5, Hex(White));
        }
        FillRect(Cr, X + 3, 5.5, 10, 5, C);
        break;
    case 1:
        RoundBox(Cr, X + 2.5, 1, 11, 14, 1.5, Hex(White), Ink);
        for (int I = 0; I < 3; ++I)
            FillRect(Cr, X + 5, 4.5 + 3 * I, 6, 1.2, C);
        break;
    case 2:
        SmallDisc(Cr, X, 0);
        break;
    case 3:
        SmallDisc(Cr, X, 0);
        RoundBox(Cr, X + 8, 8, 8, 8, 2, C, Hex(White));
        Text(Cr, X + 8, 8, 8, 8, "i", 7, true, Hex(White));
        break;
    case 4:
        PlayTriangle(Cr, X + 8.5, 8, 11, Hex(Good));
        break;
    case 5:
        Cross(Cr, X + 8, 8, 9, Hex(Danger), 2.2);
        break;
    case 6:
        RoundBox(Cr, X + 2, 2, 12, 12, 2.5, Hex(White), Hex(0x9AA4B2), 1.2);
        break;
    case 7:
        RoundBox(Cr, X + 2, 2, 12, 12, 2.5, C, C);
        Tick(Cr, X + 8, 8.3, 7, Hex(White), 1.7);
        break;
    case 8:
    case 9:
        RoundBox(Cr, X + 2.5, 2.5, 11, 11, 2, Hex(White), Ink);
        FillRect(Cr, X + 5, 7.4, 6, 1.3, Ink);
        if (Index == 9) FillRect(Cr, X + 7.35, 5, 1.3, 6, Ink);
        break;
    default:
        SmallDisc(Cr, X, 0);
        cairo_move_to(Cr, X + 8, 8);
        cairo_arc(Cr, X + 8, 8, 7.5, -kTau / 4, kTau / 4);
        cairo_close_path(Cr);
        SetColor(Cr, Hex(White), 0.55);
        cairo_fill(Cr);
        break;
    }
}

void Drive(cairo_t* Cr) { // 16 x 16 optical drive
    RoundBox(Cr, 0.5, 4, 15, 9, 2, Hex(0xE5E9EF), Hex(0x6B7280));
    FillRect(Cr, 2.5, 8, 11, 1, Hex(0x6B7280));
    FillRect(Cr, 11, 10.3, 2, 1, Hex(Good));
    Disc(Cr, 5.5, 6.5, 2.6, Hex(Accent), Hex(Header));
}

void ClipHandle(cairo_t* Cr, bool Start) {
    const TRgb C = Hex(Start ? Good : Danger);
    cairo_move_to(Cr, 0.5, 0.5);
    cairo_line_to(Cr, 8.5, 0.5);
    cairo_line_to(Cr, 8.5, 5);
    cairo_line_to(Cr, 4.5, 8.5);
    cairo_line_to(Cr, 0.5, 5);
    cairo_close_path(Cr);
    SetColor(Cr, C);
    cairo_fill_preserve(Cr);
    SetColor(Cr, Darker(C, 0.25));
    cairo_set_line_width(Cr, 1);
    cairo_stroke(Cr);
}

// The key colour behind a player glyph: the button draws its glyph with the bottom-left pixel's
// colour left out, so the shapes are drawn without smoothing and never touch that corner.
constexpr std::uint32_t GlyphKey = 0xFF00FF;

void Triangle(cairo_t* Cr, double X1, double Y1, double X2, double Y2, double X3, double Y3) {
    cairo_move_to(Cr, X1, Y1);
    cairo_line_to(Cr, X2, Y2);
    cairo_line_to(Cr, X3, Y3);
    cairo_close_path(Cr);
    cairo_fill(Cr);
}

// One player glyph (play, stop, previous chapter, next chapter, jump to) in the 12 x 12 cell at X.
void PlayerGlyph(cairo_t* Cr, double X, int Index, TRgb C) {
    SetColor(Cr, C);
    switch (Index) {
    case 0: // play
        Triangle(Cr, X + 3, 1, X + 10.5, 6, X + 3, 11);
        break;
    case 1: // stop
        cairo_rectangle(Cr, X + 2, 2, 8, 8);
        cairo_fill(Cr);
        break;
    case 2: // previous chapter: a bar, then a triangle pointing back
        cairo_rectangle(Cr, X + 2, 1, 2, 10);
        cairo_fill(Cr);
        Triangle(Cr, X + 10.5, 1, X + 3.5, 6, X + 10.5, 11);
        break;
    case 3: // next chapter: a triangle pointing on, then a bar
        Triangle(Cr, X + 1.5, 1, X + 8.5, 6, X + 1.5, 11);
        cairo_rectangle(Cr, X + 8, 1, 2, 10);
        cairo_fill(Cr);
        break;
    default: // jump to: an arrow dropping onto a time line
        cairo_rectangle(Cr, X + 5, 0, 2, 4);
        cairo_fill(Cr);
        Triangle(Cr, X + 1.5, 3.5, X + 10.5, 3.5, X + 6, 8);
        cairo_rectangle(Cr, X + 1, 9, 10, 2);
        cairo_fill(Cr);
        break;
    }
}

void PlayerGlyphs(const std::string& BinDir) {
    const int S = kPlayerGlyphSize;
    int Index = 0;
    for (const char* File : kPlayerGlyphFiles) {
        TArt A(2 * S, S);
        cairo_t* Cr = A.Cr();
        FillRect(Cr, 0, 0, 2 * S, S, Hex(GlyphKey));
        cairo_set_antialias(Cr, CAIRO_ANTIALIAS_NONE);
        PlayerGlyph(Cr, 0, Index, Hex(Ink));
        PlayerGlyph(Cr, S, Index, Hex(InkDisabled));
        A.SaveBmp(BinDir + File);
        ++Index;
    }
}

// The pictures in front of the settings page's bars (16 x 16): what each bar sets.
void RowPicture(cairo_t* Cr, int Index) {
    const TRgb C = Hex(Ink);
    switch (Index) {
    case 0: // luminance gain: a sun
        for (int I = 0; I < 8; ++I) {
            const double A = I * kTau / 8;
            cairo_move_to(Cr, 8 + 5 * std::cos(A), 8 + 5 * std::sin(A));
            cairo_line_to(Cr, 8 + 7.5 * std::cos(A), 8 + 7.5 * std::sin(A));
        }
        SetColor(Cr, C);
        cairo_set_line_width(Cr, 1.4);
        cairo_stroke(Cr);
        FillCircle(Cr, 8, 8, 3.5, Hex(Accent));
        break;
    case 1: // luminance offset: a circle half dark, half light
        FillCircle(Cr, 8, 8, 6.5, C);
        cairo_arc(Cr, 8, 8, 5.5, -kTau / 4, kTau / 4);
        cairo_close_path(Cr);
        SetColor(Cr, Hex(White));
        cairo_fill(Cr);
        break;
    case 2: // subtitle offset: a screen with a subtitle line and an arrow up and down
        RoundBox(Cr, 0.5, 1.5, 15, 13, 1.5, Hex(White), C);
        FillRect(Cr, 3, 10, 7, 2, Hex(Accent));
        Chevron(Cr, 12.5, 5, 4, TDir::Up, C, 1.3);
        Chevron(Cr, 12.5, 9, 4, TDir::Down, C, 1.3);
        break;
    default: // volume: a speaker and two waves
        cairo_move_to(Cr, 1, 5.5);
        cairo_line_to(Cr, 4, 5.5);
        cairo_line_to(Cr, 8, 2);
        cairo_line_to(Cr, 8, 14);
        cairo_line_to(Cr, 4, 10.5);
        cairo_line_to(Cr, 1, 10.5);
        cairo_close_path(Cr);
        SetColor(Cr, C);
        cairo_fill(Cr);
        SetColor(Cr, Hex(Accent));
        cairo_set_line_width(Cr, 1.4);
        for (double R : {3.0, 6.0}) {
            cairo_arc(Cr, 8.5, 8, R, -0.9, 0.9);
            cairo_stroke(Cr);
        }
        break;
    }
}

void PreviewPrompt(TArt& A) {
    cairo_t* Cr = A.Cr();
    RoundBox(Cr, 4, 8, 56, 40, 5, Hex(Header), Hex(HeaderEdge));
    FillCircle(Cr, 32, 28, 12, Hex(Accent));
    PlayTriangle(Cr, 33.5, 28, 11, Hex(White));
    RoundBox(Cr, 26, 48, 12, 6, 0, Hex(0x4B5563), Hex(0x4B5563));
    RoundBox(Cr, 16, 54, 32, 4, 2, Hex(0x4B5563), Hex(0x4B5563));
}

void Shutdown(TArt& A) {
    cairo_t* Cr = A.Cr();
    const double Cx = 34, Cy = 34.5;
    FillCircle(Cr, Cx, Cy, 31, Hex(Danger));
    SetColor(Cr, Hex(White));
    cairo_set_line_width(Cr, 5);
    cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(Cr, Cx, Cy + 2, 16, -kTau / 4 + 0.7, -kTau / 4 - 0.7 + kTau);
    cairo_stroke(Cr);
    cairo_move_to(Cr, Cx, Cy - 18);
    cairo_line_to(Cr, Cx, Cy - 2);
    cairo_stroke(Cr);
}

// On one plain colour: the window centres it at its own size on that colour however large the
// preview area is.
void NoPreview(TArt& A) {
    cairo_t* Cr = A.Cr();
    FillRect(Cr, 0, 0, A.Width(), A.Height(), Hex(Header));
    const double Cx = A.Width() / 2.0, Cy = A.Height() / 2.0 - 14;
    Screen(Cr, Cx - 40, Cy - 26, 80, 52, Hex(HeaderInkDim));
    Text(Cr, 0, Cy + 36, A.Width(), 24, "No preview", 15, false, Hex(HeaderInkDim));
}

void DVDSource(TArt& A) {
    cairo_t* Cr = A.Cr();
    VerticalGradient(Cr, 0, 0, A.Width(), A.Height(), Hex(HeaderTop), Hex(Header));
    const double Cx = A.Width() / 2.0;
    Disc(Cr, Cx, 110, 54, Hex(0x3A475C), Hex(Accent));
    SetColor(Cr, Hex(Accent), 0.6);
    cairo_set_line_width(Cr, 3);
    for (int I = 1; I <= 2; ++I) {
        cairo_arc(Cr, Cx, 110, 54 + 12 * I, kTau / 4 - 0.5, kTau / 4 + 0.5);
        cairo_stroke(Cr);
    }
    Equalizer(Cr, Cx - 40, 210, 80, 44, Hex(Accent));
}

void MainBackground(TArt& A) {
    cairo_t* Cr = A.Cr();
    FillRect(Cr, 0, 0, A.Width(), A.Height(), Hex(White));
    const double Cx = A.Width() / 2.0, Cy = A.Height() / 2.0;
    FillCircle(Cr, Cx, Cy, 90, Hex(0xF2F5F9));
    FillCircle(Cr, Cx, Cy, 34, Hex(White));
    Text(Cr, 0, Cy + 100, A.Width(), 24, "Open a DVD to list its titles", 13, false, Hex(0xB4BCC8));
}

void FormatBadge(TArt& A, const std::string& Word, int Index) {
    cairo_t* Cr = A.Cr();
    const TRgb C = Hex(FormatHues[Index % std::size(FormatHues)]);
    RoundBox(Cr, 0, 0, A.Width(), A.Height(), 3, C, Darker(C, 0.15));
    FitText(Cr, 1, 0, A.Width() - 2, A.Height(), Word, 9, Hex(White));
}

void IconsBackground(TArt& A) {
    cairo_t* Cr = A.Cr();
    FillRect(Cr, 0, 0, A.Width(), A.Height(), Hex(Face));
    RoundBox(Cr, 0, 0, A.Width(), A.Height(), 6, Hex(Card), Hex(LineSoft));
}

void AppIcon(TArt& A) {
    cairo_t* Cr = A.Cr();
    const double S = A.Width();
    cairo_pattern_t* P = cairo_pattern_create_linear(0, 0, 0, S);
    const TRgb T = Hex(Accent), B = Hex(AccentDeep);
    cairo_pattern_add_color_stop_rgb(P, 0, T.R, T.G, T.B);
    cairo_pattern_add_color_stop_rgb(P, 1, B.R, B.G, B.B);
    RoundPath(Cr, 0, 0, S, S, S * 0.22);
    cairo_set_source(Cr, P);
    cairo_fill(Cr);
    cairo_pattern_destroy(P);
    Disc(Cr, S / 2, S / 2, S * 0.36, Hex(White), Hex(Accent));
}

template <class F> void Strip(const std::string& File, int W, int H, int Count, F Draw) {
    TArt A(W * Count, H);
    for (int I = 0; I < Count; ++I)
        Draw(A.Cr(), static_cast<double>(I * W), I);
    A.SavePng(File);
}

const TAppPicture& FormPicture(const std::string& File) {
    for (const auto& P : AppFormPictures())
        if (File == P.File) return P;
    throw std::logic_error("no form picture " + File);
}

} // namespace

void WritePictures(const std::string& BinDir, const std::string& EnvIniFile) {
    TMemIniFile Env(EnvIniFile);
    const char* const E = "Environment";
    auto Named = [&](const char* Key) { return BinDir + Env.ReadString(E, Key, ""); };
    auto Size = [&](const char* File) { return FormPicture(File); };

    {
        TArt A(kCoverWidth, kCoverHeight);
        Splash(A);
        A.SaveJpeg(BinDir + "Resources/splash.jpg");
        A.SaveJpeg(Named("CoverFormBackgroundFile"));
    }
    {
        TArt A(Size("Resources/banner.png").Width, Size("Resources/banner.png").Height);
        Banner(A);
        A.SavePng(BinDir + "Resources/banner.png");
    }
    Strip(BinDir + "Resources/topbuttons.png", 57, 46, 5, TopButtonPicture);
    Strip(BinDir + "Resources/openmenu.png", 16, 16, 1,
          [](cairo_t* Cr, double X, int) { SmallDisc(Cr, X, 0); });
    Strip(BinDir + "Resources/drivecombo.png", 16, 16, 1,
          [](cairo_t* Cr, double X, int) { SmallDisc(Cr, X, 0); });
    Strip(BinDir + "Resources/titlelist.png", 16, 16, 11, TitleImage);
    Strip(BinDir + "Resources/formatbuttons.png", 64, 64, 18, FormatPicture);
    {
        // The icon on white and its mask: black where the icon is, white where the window shows.
        TArt A(16, 16), M(16, 16);
        FillRect(A.Cr(), 0, 0, 16, 16, Hex(White));
        Drive(A.Cr());
        A.SaveBmp(BinDir + "Resources/cddrive.bmp");
        FillRect(M.Cr(), 0, 0, 16, 16, Hex(White));
        RoundBox(M.Cr(), 0, 4, 16, 9, 2, Hex(0), Hex(0));
        M.SaveBmp(BinDir + "Resources/cddrivemask.bmp");
    }
    for (bool Start : {true, false}) {
        TArt A(9, 9);
        ClipHandle(A.Cr(), Start);
        A.SavePng(BinDir + (Start ? "Resources/clipstart.png" : "Resources/clipend.png"));
    }
    PlayerGlyphs(BinDir);
    for (int I = 0; I < static_cast<int>(std::size(kSettingRowPictures)); ++I) {
        TArt A(kSettingRowPictureSize, kSettingRowPictureSize);
        RowPicture(A.Cr(), I);
        A.SavePng(BinDir + kSettingRowPictures[I]);
    }
    {
        TArt A(64, 64);
        PreviewPrompt(A);
        A.SavePng(BinDir + "Resources/previewprompt.png");
    }
    {
        TArt A(68, 69);
        Shutdown(A);
        A.SavePng(BinDir + "Resources/shutdown.png");
    }
    {
        TArt A(320, 240);
        NoPreview(A);
        A.SavePng(BinDir + "Resources/nopreview.png");
    }
    {
        TArt A(kDVDSourceImageWidth, kDVDSourceImageHeight);
        DVDSource(A);
        A.SavePng(BinDir + "Resources/dvdsource.png");
        A.SaveJpeg(Named("DVDSourceFormImageFile"));
    }
    {
        TArt A(kMainBackgroundWidth, kMainBackgroundHeight);
        MainBackground(A);
        A.SaveJpeg(Named("MainFormFileListBackgroundFile"));
    }
    {
        const TRect R = StringToRect(Env.ReadString(E, "IconsBackgroundRect", ""));
        TArt A(RectWidth(R), RectHeight(R));
        IconsBackground(A);
        A.SavePng(Named("OutputSettingsIconsBackgroundFile"));
    }
    {
        // One badge per format the environment file names an icon for, with the format's name as the
        // key spells it (the display texts such as "MPEG1/2" are too long for 36 pixels).
        const int W = Env.ReadInteger(E, "MainFormProfileListIconWidth", 0);
        const int H = Env.ReadInteger(E, "MainFormProfileListIconHeight", 0);
        TStringList Keys;
        Env.ReadSection(E, &Keys);
        int Index = 0;
        for (int I = 0; I < Keys.Count(); ++I) {
            const std::string K = Keys.Get(I);
            if (K.rfind("MainForm", 0) != 0 || K.size() <= 16 || K.compare(K.size() - 8, 8, "IconFile") != 0)
                continue;
            const std::string Format = K.substr(8, K.size() - 16);
            TArt A(W, H);
            FormatBadge(A, Format, Index++);
            A.SavePng(BinDir + Env.ReadString(E, K, ""));
        }
    }
    {
        std::vector<std::unique_ptr<TArt>> Sizes;
        std::vector<const TArt*> Images;
        for (int S : kAppIconSizes) {
            Sizes.push_back(std::make_unique<TArt>(S, S));
            AppIcon(*Sizes.back());
            Images.push_back(Sizes.back().get());
        }
        SaveIcon(Images, Named("ApplicationIcon"));
    }
}
