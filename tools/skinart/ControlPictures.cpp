// The pictures the skinned controls carry as program resources: the previews of the picker buttons
// and the slider's own thumb and ruler pictures. TBitmap::LoadFromResourceName reads them by name from
// the picture folder; the sizes are those the controls expect.
//
// | pictures                          | size    | shown by                                   |
// |-----------------------------------|---------|--------------------------------------------|
// | SP_GRAD_* (6)                     | 40 x 16 | gradient-style picker                      |
// | SP_BRUSH_* (8)                    | 44 x 16 | brush-style picker                         |
// | SP_PEN_* (5)                      | 44 x 15 | pen-style picker                           |
// | SP_PEN1/2/3/4/6                   | 40 x 16 | pen-width picker                           |
// | SP_SHADOW1..21                    | 20 x 20 | shadow-style picker, white is transparent  |
// | SP_HTB, SP_HRL, SP_VTB, SP_VRL    | 18 x 17, 10 x 8, 38 x 9, 8 x 10 | the slider's default look |
// | SP_PRIORMONTH, SP_NEXTMONTH,      | 16 x 16 | the month calendar's step buttons, fuchsia |
// | SP_PRIORYEAR, SP_NEXTYEAR         |         | is transparent                             |
// | SP_BB_UP, SP_BB_DOWN              | 11 x 11 | the buttons bar's scroll buttons, white is transparent |

#include "tools/skinart/SkinArt.h"

#include "tools/skinart/Art.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace Theme;

namespace {

// A crisp picture: small previews read better without smoothing.
struct TCrispArt : TArt {
    TCrispArt(int W, int H, std::uint32_t Back = White) : TArt(W, H) {
        cairo_set_antialias(Cr(), CAIRO_ANTIALIAS_NONE);
        FillRect(Cr(), 0, 0, W, H, Hex(Back));
    }
};

void DrawLine(cairo_t* Cr, double X1, double Y1, double X2, double Y2, TRgb C, double W = 1) {
    SetColor(Cr, C);
    cairo_set_line_width(Cr, W);
    cairo_move_to(Cr, X1, Y1);
    cairo_line_to(Cr, X2, Y2);
    cairo_stroke(Cr);
}

void Frame(cairo_t* Cr, int W, int H, TRgb C) {
    SetColor(Cr, C);
    cairo_set_line_width(Cr, 1);
    cairo_rectangle(Cr, 0.5, 0.5, W - 1, H - 1);
    cairo_stroke(Cr);
}

// Gradients: the light end "in" the middle, at the edges ("out"), or both ways.
enum class TGradKind { In, Out, InOut };
void Gradient(const std::string& File, bool Horizontal, TGradKind Kind) {
    TCrispArt A(40, 16);
    cairo_t* Cr = A.Cr();
    cairo_pattern_t* P =
        Horizontal ? cairo_pattern_create_linear(2, 0, 38, 0) : cairo_pattern_create_linear(0, 2, 0, 14);
    const TRgb Dark = Hex(AccentDeep), Light = Hex(AccentSoft);
    const TRgb First = Kind == TGradKind::Out ? Light : Dark;
    const TRgb Last = Kind == TGradKind::In ? Light : Kind == TGradKind::Out ? Dark : Dark;
    cairo_pattern_add_color_stop_rgb(P, 0, First.R, First.G, First.B);
    if (Kind == TGradKind::InOut) cairo_pattern_add_color_stop_rgb(P, 0.5, Light.R, Light.G, Light.B);
    cairo_pattern_add_color_stop_rgb(P, 1, Last.R, Last.G, Last.B);
    cairo_rectangle(Cr, 2, 2, 36, 12);
    cairo_set_source(Cr, P);
    cairo_fill(Cr);
    cairo_pattern_destroy(P);
    Frame(Cr, 40, 16, Hex(Theme::Line));
    A.SaveBmp(File);
}

// Brushes: a framed swatch with the hatch of the style.
enum class THatch { Clear, Solid, Cross, DiagCross, Forward, Back, Horizontal, Vertical };
void Brush(const std::string& File, THatch H) {
    TCrispArt A(44, 16);
    cairo_t* Cr = A.Cr();
    const TRgb Ink = Hex(Theme::Ink);
    if (H == THatch::Solid) FillRect(Cr, 3, 3, 38, 10, Ink);
    const bool Horz = H == THatch::Horizontal || H == THatch::Cross;
    const bool Vert = H == THatch::Vertical || H == THatch::Cross;
    const bool Fwd = H == THatch::Forward || H == THatch::DiagCross;
    const bool Bck = H == THatch::Back || H == THatch::DiagCross;
    cairo_save(Cr);
    cairo_rectangle(Cr, 3, 3, 38, 10);
    cairo_clip(Cr);
    for (int Y = 4; Horz && Y < 13; Y += 3)
        DrawLine(Cr, 3, Y + 0.5, 41, Y + 0.5, Ink);
    for (int X = 4; Vert && X < 41; X += 3)
        DrawLine(Cr, X + 0.5, 3, X + 0.5, 13, Ink);
    for (int X = -10; Fwd && X < 44; X += 4)
        DrawLine(Cr, X, 13, X + 10, 3, Ink);
    for (int X = -10; Bck && X < 44; X += 4)
        DrawLine(Cr, X, 3, X + 10, 13, Ink);
    cairo_restore(Cr);
    Frame(Cr, 44, 16, Hex(Theme::Line));
    A.SaveBmp(File);
}

// Pens: one line across the picture in the dash pattern.
void Pen(const std::string& File, const std::vector<double>& Dashes) {
    TCrispArt A(44, 15);
    cairo_t* Cr = A.Cr();
    SetColor(Cr, Hex(Ink));
    cairo_set_line_width(Cr, 1);
    if (!Dashes.empty()) cairo_set_dash(Cr, Dashes.data(), static_cast<int>(Dashes.size()), 0);
    cairo_move_to(Cr, 3, 7.5);
    cairo_line_to(Cr, 41, 7.5);
    cairo_stroke(Cr);
    A.SaveBmp(File);
}

// Pen widths: a solid bar of the width, centred.
void PenWidth(const std::string& File, int Width) {
    TCrispArt A(40, 16);
    FillRect(A.Cr(), 3, 8 - Width / 2, 34, Width, Hex(Ink));
    A.SaveBmp(File);
}

// Shadows: a framed square with its shadow offset one way, on white (the transparent colour). The
// twenty pictures walk the eight directions at growing distances; the last one is the settings entry.
void Shadow(const std::string& File, int Index) {
    TCrispArt A(20, 20);
    cairo_t* Cr = A.Cr();
    if (Index == 20) {
        for (int I = 0; I < 3; ++I)
            FillRect(Cr, 4 + I * 5, 9, 2, 2, Hex(Ink));
        A.SaveBmp(File);
        return;
    }
    static const int Dirs[8][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const int Dist = 1 + Index / 8;
    const int DX = Dirs[Index % 8][0] * Dist, DY = Dirs[Index % 8][1] * Dist;
    FillRect(Cr, 6 + DX, 6 + DY, 8, 8, Hex(InkMuted));
    FillRect(Cr, 6, 6, 8, 8, Hex(AccentSoft2));
    SetColor(Cr, Hex(AccentDeep));
    cairo_set_line_width(Cr, 1);
    cairo_rectangle(Cr, 6.5, 6.5, 7, 7);
    cairo_stroke(Cr);
    A.SaveBmp(File);
}

// The slider's thumbs and ruler tiles.
void Thumb(const std::string& File, int W, int H) {
    TCrispArt A(W, H, Face);
    RoundBox(A.Cr(), 0.5, 0.5, W - 1, H - 1, 2, Hex(Card), Hex(AccentDeep));
    A.SaveBmp(File);
}

void Ruler(const std::string& File, int W, int H, bool Horizontal) {
    TCrispArt A(W, H, Face);
    cairo_t* Cr = A.Cr();
    if (Horizontal) {
        FillRect(Cr, 0, 2, W, H - 4, Hex(LineSoft));
        DrawLine(Cr, 0, 2.5, W, 2.5, Hex(Theme::Line));
    } else {
        FillRect(Cr, 2, 0, W - 4, H, Hex(LineSoft));
        DrawLine(Cr, 2.5, 0, 2.5, H, Hex(Theme::Line));
    }
    A.SaveBmp(File);
}

// The month calendar's step arrows: black triangles 6 wide and 12 high with a silver outline on a
// fuchsia key, one for a month step and two side by side for a year step.
void CalendarArrow(const std::string& File, bool Left, int Triangles) {
    constexpr std::uint32_t Key = 0xFF00FF, Outline = 0xC0C0C0, Body = 0x000000;
    constexpr int Width = 6, Mid = 7; // the tip covers rows Mid and Mid + 1
    TCrispArt A(16, 16, Key);
    cairo_t* Cr = A.Cr();
    const int Start = Triangles == 1 ? 5 : 2;
    for (int T = 0; T < Triangles; ++T)
        for (int I = 0; I < Width; ++I) {
            // Column I counts from the tip.
            const int X = Left ? Start + T * Width + I : 16 - 1 - (Start + T * Width + I);
            FillRect(Cr, X, Mid - I, 1, 2 + 2 * I, Hex(Outline));
            if (I > 0 && I < Width - 1) FillRect(Cr, X, Mid - I + 1, 1, 2 * I, Hex(Body));
        }
    A.SaveBmp(File);
}

// The buttons bar's scroll glyphs: a solid triangle on white, which the button leaves transparent.
void ScrollArrow(const std::string& File, bool Up) {
    constexpr int Size = 11;
    TCrispArt A(Size, Size);
    cairo_t* Cr = A.Cr();
    SetColor(Cr, Hex(Ink));
    const double Tip = Up ? 2 : 9, Base = Up ? 8 : 3;
    cairo_move_to(Cr, 5.5, Tip);
    cairo_line_to(Cr, 1.5, Base);
    cairo_line_to(Cr, 9.5, Base);
    cairo_close_path(Cr);
    cairo_fill(Cr);
    A.SaveBmp(File);
}

} // namespace

void WriteControlPictures(const std::string& Folder) {
    std::filesystem::create_directories(Folder);
    const struct {
        const char* Name;
        bool Horizontal;
        TGradKind Kind;
    } Grads[] = {
        {"SP_GRAD_HORZ_IN", true, TGradKind::In},       {"SP_GRAD_HORZ_OUT", true, TGradKind::Out},
        {"SP_GRAD_HORZ_INOUT", true, TGradKind::InOut}, {"SP_GRAD_VERT_IN", false, TGradKind::In},
        {"SP_GRAD_VERT_OUT", false, TGradKind::Out},    {"SP_GRAD_VERT_INOUT", false, TGradKind::InOut}};
    for (const auto& G : Grads)
        Gradient(Folder + G.Name + ".bmp", G.Horizontal, G.Kind);

    const std::pair<const char*, THatch> Brushes[] = {
        {"SP_BRUSH_CLEAR", THatch::Clear},  {"SP_BRUSH_SOLID", THatch::Solid},
        {"SP_BRUSH_CROSS", THatch::Cross},  {"SP_BRUSH_DCROSS", THatch::DiagCross},
        {"SP_BRUSH_FD", THatch::Forward},   {"SP_BRUSH_BD", THatch::Back},
        {"SP_BRUSH_H", THatch::Horizontal}, {"SP_BRUSH_V", THatch::Vertical}};
    for (const auto& B : Brushes)
        Brush(Folder + B.first + ".bmp", B.second);

    const std::pair<const char*, std::vector<double>> Pens[] = {{"SP_PEN_SOLID", {}},
                                                                {"SP_PEN_DASH", {6, 3}},
                                                                {"SP_PEN_DASHDOT", {6, 2, 2, 2}},
                                                                {"SP_PEN_DOT", {2, 2}},
                                                                {"SP_PEN_DASHDOTDOT", {6, 2, 2, 2, 2, 2}}};
    for (const auto& P : Pens)
        Pen(Folder + P.first + ".bmp", P.second);

    for (int W : {1, 2, 3, 4, 6})
        PenWidth(Folder + "SP_PEN" + std::to_string(W) + ".bmp", W);
    for (int I = 0; I < 21; ++I)
        Shadow(Folder + "SP_SHADOW" + std::to_string(I + 1) + ".bmp", I);

    Thumb(Folder + "SP_HTB.bmp", 18, 17);
    Ruler(Folder + "SP_HRL.bmp", 10, 8, true);
    Thumb(Folder + "SP_VTB.bmp", 38, 9);
    Ruler(Folder + "SP_VRL.bmp", 8, 10, false);
    CalendarArrow(Folder + "SP_PRIORMONTH.bmp", true, 1);
    CalendarArrow(Folder + "SP_NEXTMONTH.bmp", false, 1);
    CalendarArrow(Folder + "SP_PRIORYEAR.bmp", true, 2);
    CalendarArrow(Folder + "SP_NEXTYEAR.bmp", false, 2);
    ScrollArrow(Folder + "SP_BB_UP.bmp", true);
    ScrollArrow(Folder + "SP_BB_DOWN.bmp", false);
}
