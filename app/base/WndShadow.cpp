/*
 * Draws a soft shadow around a form in a layered window of its own. Attach creates that window and
 * replaces the form's window procedure; HookedWindowProc then finds the shadow object through the
 * global map and follows the form's moves, sizes, paints and end. RefreshVisibility works out the
 * status bits, and Redraw has PaintShadowBitmap fill a picture and gives it to the layered window.
 * InitShadowWindowMap and RegisterShadowClass must both have succeeded before Attach, which
 * otherwise does nothing.
 */
#include "app/base/WndShadow.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Region.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace win;

namespace {

TShadowWindowMap* GShadowMap = nullptr;
// Counts users downwards: 0 is none, -1 one, -2 two. The Init that finds 0 makes the map and the
// Finalize that finds -1 deletes it, so the calls must come in pairs.
int GShadowMapCounter = 0;

// A run of pixels (Start, End), End exclusive; Start >= End is an empty row.
struct TSpan {
    int Start;
    int End;
    bool Empty() const { return Start >= End; }
};

// Lo and Hi split the size that WM_SIZE packs into lParam: width in the low word, height in the
// high one.
WORD Lo(std::uint32_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
WORD Hi(std::uint32_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}

} // namespace

TShadowWindowMap* ShadowWindowMap() {
    return GShadowMap;
}

void InitShadowWindowMap() {
    if (GShadowMapCounter-- != 0) return;
    GShadowMap = new TShadowWindowMap;
}

void FinalizeShadowWindowMap() {
    if (GShadowMapCounter++ != -1) return;
    delete GShadowMap;
    GShadowMap = nullptr;
}

CWndShadow::CWndShadow() = default;

CWndShadow::~CWndShadow() {
    // A form freed while its shadow is attached must not leave the map pointing at it.
    if (!GShadowMap) return;
    std::erase_if(*GShadowMap, [this](const auto& entry) { return entry.second == this; });
}

// True comes from the call that finds the entry point; false means it was found before or the
// display has no layered windows. In the latter case FUpdateLayeredWindow stays null, which makes
// Attach do nothing.
bool CWndShadow::RegisterShadowClass(HINSTANCE Instance) {
    if (FClassRegistered || FUpdateLayeredWindow) return false;
    FUpdateLayeredWindow = app::FindLayeredWindowEntry("USER32.DLL", "UpdateLayeredWindow");
    if (!FUpdateLayeredWindow) return false;
    FInstance = Instance;
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &DefWindowProc;
    wc.hInstance = Instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = ShadowClassName;
    FClassRegistered = RegisterClass(&wc) != 0;
    return true;
}

void CWndShadow::ResetShadowClassForTesting() {
    // Must come before FInstance is cleared, as the class is unregistered under the instance it
    // was registered with.
    if (FClassRegistered) UnregisterClass(ShadowClassName, FInstance);
    FUpdateLayeredWindow = nullptr;
    FInstance = 0;
    FClassRegistered = false;
}

// A negative size makes the shadow smaller than the window on each side. The range is tested
// before the cast to 8 bits, since an unchecked 200 would turn into -56; a refused value leaves
// the old one in place.
bool CWndShadow::SetShadowSize(int NewSize) {
    if (NewSize > MaxShadowSize || NewSize < -MaxShadowSize) return false;
    FSize = static_cast<std::int8_t>(NewSize);
    RedrawIfVisible();
    return true;
}

bool CWndShadow::SetShadowSharpness(unsigned NewSharpness) {
    if (NewSharpness > MaxSharpness) return false;
    FSharpness = static_cast<std::uint8_t>(NewSharpness);
    RedrawIfVisible();
    return true;
}

bool CWndShadow::SetShadowDarkness(unsigned NewDarkness) {
    if (NewDarkness > MaxDarkness) return false;
    FDarkness = static_cast<std::uint8_t>(NewDarkness);
    RedrawIfVisible();
    return true;
}

bool CWndShadow::SetShadowOffset(int NewXOffset, int NewYOffset) {
    // Both offsets are tested before either is stored, so a bad one leaves the pair unchanged.
    if (NewXOffset > MaxOffset || NewXOffset < -MaxOffset || NewYOffset > MaxOffset ||
        NewYOffset < -MaxOffset)
        return false;
    FxOffset = static_cast<std::int8_t>(NewXOffset);
    FyOffset = static_cast<std::int8_t>(NewYOffset);
    RedrawIfVisible();
    return true;
}

void CWndShadow::RedrawIfVisible() {
    // The form owns the shadow popup, so GetParent gives back the form, whose rectangle Redraw
    // measures.
    if (ShadowVisible() && FShadowWnd) Redraw(GetParent(FShadowWnd));
}

void CWndShadow::Attach(HWND hwnd) {
    if (!FUpdateLayeredWindow || !GShadowMap || !hwnd) return;
    // A form hidden without closing and shown again comes back here while still hooked: hooking it
    // twice would make the hook its own replaced procedure. It only takes the new parameters.
    auto It = GShadowMap->find(hwnd);
    if (It != GShadowMap->end() && It->second == this && FShadowWnd) {
        RefreshVisibility(hwnd);
        return;
    }
    (*GShadowMap)[hwnd] = this;
    // WS_EX_TRANSPARENT on a layered window lets mouse input through to what lies below. An owned
    // popup lies above its owner, which is why PaintShadowBitmap leaves a hole where the form is.
    FShadowWnd = CreateWindowEx(WS_EX_LAYERED | WS_EX_TRANSPARENT, ShadowClassName, nullptr, WS_POPUPWINDOW,
                                CW_USEDEFAULT, 0, 0, 0, hwnd, nullptr, FInstance, nullptr);
    FStatus = SS_ENABLED;
    RefreshVisibility(hwnd);
    // The old procedure is stored before the hook goes in, so the hook can pass on messages from
    // the first one.
    FOriginParentProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWL_WNDPROC));
    SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CWndShadow::HookedWindowProc));
}

void CWndShadow::Detach(HWND hwnd) {
    // A window that was never attached (no layered windows, or a second close) is left alone.
    if (!GShadowMap) return;
    auto it = GShadowMap->find(hwnd);
    // An entry that belongs to another shadow object is not touched.
    if (it == GShadowMap->end() || it->second != this) return;
    if (FOriginParentProc) SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FOriginParentProc));
    FOriginParentProc = nullptr;
    GShadowMap->erase(hwnd);
    if (FShadowWnd && IsWindow(FShadowWnd)) DestroyWindow(FShadowWnd);
    FShadowWnd = nullptr;
    FStatus = SS_ENABLED;
}

// Rebuilds the two visibility bits from the window's present state and keeps the others. A
// maximized or minimized form counts as visible but gets no shadow. Showing stands in for
// WS_VISIBLE while the form does not have that style yet.
void CWndShadow::RefreshVisibility(HWND hwnd, bool Showing) {
    FStatus &= SS_ENABLED | SS_DISABLEDBYCOMPOSITION;
    if (Active() && (Showing || (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE))) {
        FStatus |= SS_PARENTVISIBLE;
        if (!IsZoomed(hwnd) && !IsIconic(hwnd)) FStatus |= SS_VISIBLE;
    }
    if (ShadowVisible()) {
        // Sized and painted before it shows: the window system shows no empty window.
        Redraw(hwnd);
        // SW_SHOWNA shows the shadow without taking the activation from the form.
        ShowWindow(FShadowWnd, SW_SHOWNA);
    } else {
        HideShadowWindow();
    }
}

void CWndShadow::HideShadowWindow() {
    if (FShadowWnd) ShowWindow(FShadowWnd, SW_HIDE);
}

void CWndShadow::MoveToOwner(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // A move changes only the place, so nothing is repainted. With size 10 and offsets 2 and 3, a
    // form at (100, 100) has its shadow window at (92, 93).
    SetWindowPos(FShadowWnd, nullptr, r.left + FxOffset - FSize, r.top + FyOffset - FSize, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
}

void CWndShadow::Redraw(HWND hwnd) {
    if (!FShadowWnd || !FUpdateLayeredWindow) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    const int W = r.right - r.left, H = r.bottom - r.top;
    // The picture is wider and higher than the form by the size on each side: 300 x 200 with size
    // 10 gives 320 x 220. A negative size can leave nothing, and then the old picture stays.
    const int SW = W + 2 * FSize, SH = H + 2 * FSize;
    if (SW <= 0 || SH <= 0) return;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = SW;
    bmi.bmiHeader.biHeight = SH; // bottom-up
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp || !bits) return;
    // Pixels that no step paints must be fully clear, and stamping keeps the greater of old and
    // new value, so the picture starts from 0.
    std::fill_n(static_cast<std::uint32_t*>(bits), static_cast<std::size_t>(SW) * SH, 0u);
    PaintShadowBitmap(hwnd, static_cast<std::uint32_t*>(bits), W, H);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, ToObject(bmp));
    POINT dest{r.left + FxOffset - FSize, r.top + FyOffset - FSize};
    MoveWindow(FShadowWnd, dest.x, dest.y, SW, SH, FALSE);
    SIZE size{SW, SH};
    POINT src{0, 0};
    BLENDFUNCTION blend;
    blend.BlendOp = AC_SRC_OVER;
    // 255 leaves the transparency to each pixel's own alpha. AC_SRC_ALPHA expects colours already
    // multiplied by alpha, as the colour lambda below makes them.
    blend.SourceConstantAlpha = 255;
    blend.AlphaFormat = AC_SRC_ALPHA;
    FUpdateLayeredWindow(FShadowWnd, nullptr, &dest, &size, mem, &src, 0, &blend, ULW_ALPHA);
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(ToObject(bmp));
}

// Turns the form's shape into shadow pixels: the shape is shrunk to a core, a round blur is
// stamped along the core's outline, then the inside is filled and the form's own area cleared. The
// numbers in the steps below take a 300 x 200 form without a region, S 10, n 15, D 120, dx 2 and
// dy 3.
void CWndShadow::PaintShadowBitmap(HWND hwnd, std::uint32_t* Bits, int W, int H) const {
    const int S = FSize, n = FSharpness, D = FDarkness, dx = FxOffset, dy = FyOffset;
    const int SW = W + 2 * S, SH = H + 2 * S;
    if (W <= 0 || H <= 0 || SW <= 0 || SH <= 0) return;
    // Image row r (top-down) lives in memory row SH - 1 - r of the bottom-up picture.
    auto pixel = [&](int x, int r) -> std::uint32_t& {
        return Bits[static_cast<std::size_t>(SH - 1 - r) * SW + x];
    };
    auto colour = [&](int a) -> std::uint32_t {
        // FColor holds red in its lowest byte, while the picture wants alpha, red, green, blue
        // from the top byte down. Each part is scaled by alpha: red 255 at alpha 120 becomes 120.
        const std::uint32_t red = FColor & 0xFF, green = (FColor >> 8) & 0xFF, blue = (FColor >> 16) & 0xFF;
        return (static_cast<std::uint32_t>(a) << 24) | ((red * a / 255) << 16) | ((green * a / 255) << 8) |
               (blue * a / 255);
    };
    // Start W and End 0 win the max and min of the shrinking passes, so an empty row empties its
    // neighbours as well.
    const TSpan empty{W, 0};

    // 1. The window's shape, row by row.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // 0 means the window has no region, and then its whole rectangle counts as inside.
    const bool hasRegion = GetWindowRgn(hwnd, region) != 0;
    auto inside = [&](int x, int y) { return !hasRegion || PtInRegion(region, x, y); };
    std::vector<TSpan> window(static_cast<std::size_t>(H), empty);
    // Shadow rows with one sentinel before the first and after the last: row r is at r + 1.
    std::vector<TSpan> shadow(static_cast<std::size_t>(SH) + 2, empty);
    for (int y = 0; y < H; ++y) {
        int x0 = 0;
        while (x0 < W && !inside(x0, y))
            ++x0;
        if (x0 == W) continue;
        int x1 = W - 1;
        while (x1 > x0 && !inside(x1, y))
            --x1;
        // A row is kept as one span from its first to its last inside pixel, so gaps between them
        // count as filled.
        window[y] = {x0, x1 + 1};
        const int r = y + S;
        if (r >= 0 && r < SH) shadow[r + 1] = {x0 + S, x1 + 1 + S};
    }
    DeleteObject(ToObject(region));

    // 3. The core: the shape shrunk by one pixel per pass.
    for (int pass = 0; pass < n - S; ++pass) {
        // Each pass reads the previous state from shadow and writes to next, or a row would shrink
        // by neighbours already shrunk. With n - S = 5 passes the columns 10 to 310 become 15 to
        // 305; with n not above S the shape stays as it is.
        std::vector<TSpan> next(shadow);
        for (int i = 1; i <= SH; ++i) {
            next[i].Start = std::max({shadow[i - 1].Start, shadow[i].Start, shadow[i + 1].Start}) + 1;
            next[i].End = std::min({shadow[i - 1].End, shadow[i].End, shadow[i + 1].End}) - 1;
        }
        shadow.swap(next);
    }
    auto core = [&](int r) -> const TSpan& { return shadow[static_cast<std::size_t>(r) + 1]; };

    // 4. The blur kernel.
    const int K = std::max(n, S);
    // R is the radius that stays at full darkness when the size exceeds the sharpness: S 15 and n
    // 5 give 10, with the fade from there to 15.
    const int R = S > n ? S - n : 0;
    const int side = 2 * K + 1;
    std::vector<std::uint32_t> kernel(static_cast<std::size_t>(side) * side, 0);
    for (int j = -K; j <= K; ++j)
        for (int i = -K; i <= K; ++i) {
            const double d = std::sqrt(static_cast<double>(i * i + j * j));
            std::uint32_t v = 0;
            if (d < R) {
                v = colour(D);
            } else if (d <= K) {
                // The alpha falls with the square of f: at distance 0 it is 120, at 8 f is 0.5 and
                // the alpha 30, at 15 it rounds down to 0. The + 1 avoids a division by zero when
                // n is 0.
                const double f = 1.0 - (d - R) / (n + 1);
                v = colour(static_cast<int>(f * f * D));
            }
            kernel[static_cast<std::size_t>(j + K) * side + (i + K)] = v;
        }
    auto stamp = [&](int cx, int cy) {
        for (int j = -K; j <= K; ++j) {
            const int y = cy + j;
            if (y < 0 || y >= SH) continue;
            for (int i = -K; i <= K; ++i) {
                const int x = cx + i;
                if (x < 0 || x >= SW) continue;
                const std::uint32_t v = kernel[static_cast<std::size_t>(j + K) * side + (i + K)];
                std::uint32_t& p = pixel(x, y);
                // Overlapping stamps keep the darker value instead of adding up. Alpha is the top
                // byte and all values share one colour, so comparing whole pixels compares alpha.
                if (v > p) p = v;
            }
        }
    };

    // 5. The blurred edges, stamped along the core's outline only.
    for (int r = K; r < SH - K; ++r) {
        const TSpan& c = core(r);
        if (c.Empty()) continue;
        const TSpan& up = core(r - 1);
        const TSpan& down = core(r + 1);
        // A pixel is on the outline when it ends its row or a neighbouring row does not cover it.
        // A middle row of the example stamps only columns 15 and 304; a row beside an empty one is
        // stamped in full. The second loop starts no earlier than the first ended, so no pixel is
        // stamped twice.
        int x = c.Start;
        for (; x < std::min(c.End, std::max(up.Start, down.Start) + 1); ++x)
            stamp(x, r);
        for (x = std::max(x, std::min(up.End, down.End) - 1); x < c.End; ++x)
            stamp(x, r);
    }

    // 6. The solid inside, with a hole where the window covers the shadow.
    const std::uint32_t solid = colour(D);
    // The range covers both the core's rows and the rows under the form. In the example it runs
    // from 7 up to, but not including, 207: the form lies there, and the core's rows 15 to 204 are
    // within.
    const int first = std::min(std::max(S - dy, 0), K);
    const int last = std::max(std::min(SH, S + H - dy), SH - K);
    for (int r = first; r < last; ++r) {
        const TSpan& c = core(r);
        // The form's row at picture row r; the offset shifts the shadow, so the form lies shifted
        // the other way and row 7 gives 0.
        const int w = r + dy - S;
        if (w < 0 || w >= H) {
            for (int x = std::max(c.Start, 0); x < std::min(c.End, SW); ++x)
                pixel(x, r) = solid;
            continue;
        }
        // The form's columns in the picture, here 8 up to 308. The solid colour goes only left and
        // right of them.
        const int a = window[w].Start + S - dx, b = window[w].End + S - dx;
        for (int x = std::max(c.Start, 0); x < std::min({c.End, a, SW}); ++x)
            pixel(x, r) = solid;
        // Clears blur stamped in step 5 too, so this has to come after the stamping.
        for (int x = std::max(0, a); x < std::min(SW, b); ++x)
            pixel(x, r) = 0;
        for (int x = std::max(b, c.Start); x < std::min(c.End, SW); ++x)
            pixel(x, r) = solid;
    }
}

LRESULT CWndShadow::CallReplaced(HWND hwnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return FOriginParentProc ? CallWindowProc(FOriginParentProc, hwnd, Msg, wParam, lParam)
                             : DefWindowProc(hwnd, Msg, wParam, lParam);
}

// Serves every hooked form, finding the object by window handle. Most messages are handled here
// first and then passed to the replaced procedure at the end; a window without a map entry gets
// the default handling.
LRESULT CWndShadow::HookedWindowProc(HWND hwnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!GShadowMap) return DefWindowProc(hwnd, Msg, wParam, lParam);
    auto it = GShadowMap->find(hwnd);
    if (it == GShadowMap->end()) return DefWindowProc(hwnd, Msg, wParam, lParam);
    CWndShadow* self = it->second;
    // The replaced procedure is kept here: the non-client destroy below drops the map entry.
    const WNDPROC replaced = self->FOriginParentProc;
    switch (Msg) {
    case WM_DESTROY:
        if (self->FShadowWnd && IsWindow(self->FShadowWnd)) DestroyWindow(self->FShadowWnd);
        // Null keeps a later Redraw or Detach from using the destroyed window.
        self->FShadowWnd = nullptr;
        break;
    case WM_MOVE:
        if (self->ShadowVisible()) self->MoveToOwner(hwnd);
        break;
    case WM_SIZE:
        if (self->Active()) {
            if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED) {
                self->HideShadowWindow();
                self->FStatus &= ~SS_VISIBLE;
            } else if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE) {
                self->FStatus |= SS_PARENTVISIBLE;
                const std::uint32_t size = static_cast<std::uint32_t>(lParam);
                if (!self->ShadowVisible()) {
                    self->FStatus |= SS_VISIBLE;
                    self->Redraw(hwnd);
                    ShowWindow(self->FShadowWnd, SW_SHOWNA);
                    // Has the next WM_PAINT redraw the shadow once more.
                    self->FUpdate = true;
                } else if (Lo(size) > Lo(self->FWndSize) || Hi(size) > Hi(self->FWndSize)) {
                    // A form that grew in either direction will paint its new area, so the shadow
                    // waits for that WM_PAINT and changes along with it. Otherwise it is redrawn
                    // at once, as a shrinking form may get no paint message.
                    self->FUpdate = true;
                } else {
                    self->Redraw(hwnd);
                }
            }
            // Kept for telling growth from shrinking at the next WM_SIZE.
            self->FWndSize = static_cast<std::uint32_t>(lParam);
        }
        break;
    case WM_PAINT:
        if (self->FUpdate) {
            self->Redraw(hwnd);
            self->FUpdate = false;
        }
        break;
    case WM_SHOWWINDOW:
        if (self->Active()) {
            // The form handles the message first and the shadow follows. Returning its result
            // here, instead of leaving the switch, keeps the form from getting the message twice.
            const LRESULT result = self->CallReplaced(hwnd, Msg, wParam, lParam);
            if (wParam) {
                self->FUpdate = true;
                // The message comes before the window takes its visible style: it is being shown.
                self->RefreshVisibility(hwnd, true);
            } else {
                self->HideShadowWindow();
                self->FStatus &= ~(SS_VISIBLE | SS_PARENTVISIBLE);
            }
            return result;
        }
        break;
    case WM_NCDESTROY:
        // The handle is about to become invalid and may be given to another window, so its entry
        // must go.
        GShadowMap->erase(hwnd);
        break;
    case WM_EXITSIZEMOVE:
        if (self->ShadowVisible()) self->Redraw(hwnd);
        break;
    case WM_DWMCOMPOSITIONCHANGED:
        // The composition bit is one that RefreshVisibility keeps, so it is cleared here before
        // the status is worked out again.
        self->FStatus &= ~SS_DISABLEDBYCOMPOSITION;
        self->RefreshVisibility(hwnd);
        break;
    default:
        break;
    }
    return replaced ? CallWindowProc(replaced, hwnd, Msg, wParam, lParam)
                    : DefWindowProc(hwnd, Msg, wParam, lParam);
}
