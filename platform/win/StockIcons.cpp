// The stock icons of message boxes (error, question, warning, information), drawn here as no picture
// file is required for them: flat shapes with a darker rim and a white or black sign, in the plain
// colours of the frames and controls the window system draws, edges smoothed by sampling each pixel.
#include "platform/win/Internal.h"

#include <algorithm>
#include <cmath>

namespace win::detail {

namespace {

// The shapes are laid out on a 32-unit square and scaled to the size asked for.
constexpr double kDesignSize = 32.0;
// Samples per pixel along each axis.
constexpr int kSamples = 4;

struct Rgb {
    unsigned R, G, B;
};

// What covers a point of the design: nothing, the rim, the body or the sign on it.
enum class Layer { None, Rim, Body, Sign };

struct Look {
    Rgb Rim, Body, Sign;
};

constexpr Look kErrorLook{{128, 0, 0}, {224, 32, 32}, {255, 255, 255}};
constexpr Look kBalloonLook{{0, 51, 153}, {255, 255, 255}, {0, 64, 192}};
constexpr Look kWarningLook{{96, 72, 0}, {255, 204, 0}, {0, 0, 0}};

double Distance(double x, double y, double cx, double cy) {
    return std::hypot(x - cx, y - cy);
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return Distance(x, y, ax + t * dx, ay + t * dy);
}

// The round body of the error, question and information icons.
Layer Disc(double x, double y) {
    const double d = Distance(x, y, 16, 16);
    return d <= 13.6 ? Layer::Body : d <= 15 ? Layer::Rim : Layer::None;
}

Layer ErrorAt(double x, double y) {
    const Layer body = Disc(x, y);
    if (body == Layer::Body && (SegmentDistance(x, y, 10.5, 10.5, 21.5, 21.5) <= 2.0 ||
                                SegmentDistance(x, y, 21.5, 10.5, 10.5, 21.5) <= 2.0))
        return Layer::Sign;
    return body;
}

Layer InformationAt(double x, double y) {
    const Layer body = Disc(x, y);
    if (body == Layer::Body &&
        (Distance(x, y, 16, 9.5) <= 2.4 || SegmentDistance(x, y, 16, 14.5, 16, 23.5) <= 2.0))
        return Layer::Sign;
    return body;
}

Layer QuestionAt(double x, double y) {
    const Layer body = Disc(x, y);
    if (body != Layer::Body) return body;
    // The hook: a ring around (16, 12.5) open towards the lower left, its lower end going into the stem.
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    const double ring = std::abs(Distance(x, y, 16, 12.5) - 4.8);
    const double angle = std::atan2(y - 12.5, x - 16) * kDegrees; // y grows downwards
    const bool hook = ring <= 1.9 && !(angle > 90 && angle < 180);
    if (hook || SegmentDistance(x, y, 16, 17.3, 16, 20) <= 1.9 || Distance(x, y, 16, 24.5) <= 2.2)
        return Layer::Sign;
    return body;
}

Layer WarningAt(double x, double y) {
    // Inside the triangle (16, 2.5), (30, 28.5), (2, 28.5): the least distance to its three sides.
    auto side = [x, y](double ax, double ay, double bx, double by) {
        const double nx = ay - by, ny = bx - ax; // inwards, the corners going clockwise on the screen
        return ((x - ax) * nx + (y - ay) * ny) / std::hypot(nx, ny);
    };
    const double inside =
        std::min({side(16, 2.5, 30, 28.5), side(30, 28.5, 2, 28.5), side(2, 28.5, 16, 2.5)});
    if (inside < 0) return Layer::None;
    if (inside < 1.4) return Layer::Rim;
    if (SegmentDistance(x, y, 16, 11, 16, 19.5) <= 1.8 || Distance(x, y, 16, 24) <= 2.0) return Layer::Sign;
    return Layer::Body;
}

std::shared_ptr<gdi::Surface> Draw(int size, Layer (*at)(double, double), const Look& look) {
    auto s = std::make_shared<gdi::Surface>(size, size, 32);
    const double unit = kDesignSize / size;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            unsigned covered = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Layer l =
                        at((px + (sx + 0.5) / kSamples) * unit, (py + (sy + 0.5) / kSamples) * unit);
                    if (l == Layer::None) continue;
                    const Rgb& c = l == Layer::Rim ? look.Rim : l == Layer::Body ? look.Body : look.Sign;
                    ++covered;
                    r += c.R;
                    g += c.G;
                    b += c.B;
                }
            gdi::Pixel p = 0;
            if (covered) {
                const unsigned all = kSamples * kSamples;
                p = static_cast<gdi::Pixel>((covered * 255 + all / 2) / all) << 24 |
                    ((r + covered / 2) / covered) << 16 | ((g + covered / 2) / covered) << 8 |
                    ((b + covered / 2) / covered);
            }
            s->Row32(py)[px] = p;
        }
    return s;
}

} // namespace

std::shared_ptr<gdi::Surface> StockIconImage(int id, int size) {
    switch (id) {
    case IDI_ERROR:
        return Draw(size, ErrorAt, kErrorLook);
    case IDI_QUESTION:
        return Draw(size, QuestionAt, kBalloonLook);
    case IDI_WARNING:
        return Draw(size, WarningAt, kWarningLook);
    case IDI_INFORMATION:
        return Draw(size, InformationAt, kBalloonLook);
    default:
        return nullptr;
    }
}

} // namespace win::detail
