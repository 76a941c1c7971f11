// The class library's canvas.
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"

// Wraps a device context in drawing methods that keep the pen, brush and font objects selected as
// needed. A drawing call announces itself with Changing, has RequiredState create the DC and
// select the tools it names, calls the GDI function and ends with Changed; queries and MoveTo skip
// the two notifications. The DC's original tools are remembered at the first selection and put
// back by DeselectHandles, before the handle is replaced or the canvas destroyed. The lock is
// separate: no drawing method takes it, so callers that share a canvas between threads must.
TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>()) {}

// Runs before the members are destroyed, so the tools are out of the DC by the time they are
// deleted. The DC itself is not released here.
TCanvas::~TCanvas() {
    SetHandle(nullptr);
}

void TCanvas::DeselectHandles() {
    if (!FHandle) return;
    // Put the DC's original tools back so that ours can be deleted while the DC lives on.
    if (FOldPen) win::SelectObject(FHandle, FOldPen);
    if (FOldBrush) win::SelectObject(FHandle, FOldBrush);
    if (FOldFont) win::SelectObject(FHandle, FOldFont);
    // Cleared so that the next RequiredState records the originals afresh, perhaps those of
    // another DC.
    FOldPen = FOldBrush = FOldFont = nullptr;
}

// Selects no tools, so the caller gets the DC with whatever pen, brush and font it holds at that
// moment.
win::HDC TCanvas::Handle() {
    RequiredState(csHandleValid);
    return FHandle;
}

void TCanvas::SetHandle(win::HDC Value) {
    if (Value == FHandle) return;
    // Must come before the assignment, because it restores the tools through the old FHandle.
    DeselectHandles();
    FHandle = Value;
}

void TCanvas::RequiredState(int State) {
    if (!FHandle) CreateHandle();
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
    if (State & csPenValid) {
        win::HGDIOBJ old = win::SelectObject(FHandle, win::ToObject(FPen->Handle()));
        // Only the first selection returns the DC's own pen; later ones return a pen of ours,
        // which must not replace the remembered one. The brush and font follow the same rule.
        if (!FOldPen) FOldPen = old;
        win::SetROP2(FHandle, PenModeToROP2(FPen->Mode()));
    }
    if (State & csBrushValid) {
        win::HGDIOBJ old = win::SelectObject(FHandle, win::ToObject(FBrush->Handle()));
        if (!FOldBrush) FOldBrush = old;
        const auto color = static_cast<win::COLORREF>(ColorToRGB(FBrush->Color()));
        // The background colour fills the gaps of hatches, dashed lines and text. A solid brush
        // paints them in its own colour. Other styles leave them transparent and set the inverse
        // colour, so 0x0000FF gives 0xFFFF00.
        if (FBrush->Style() == bsSolid) {
            win::SetBkColor(FHandle, color);
            win::SetBkMode(FHandle, win::OPAQUE);
        } else {
            win::SetBkColor(FHandle, ~color & 0xFFFFFF);
            win::SetBkMode(FHandle, win::TRANSPARENT);
        }
    }
    if (State & csFontValid) {
        win::HGDIOBJ old = win::SelectObject(FHandle, win::ToObject(FFont->Handle()));
        if (!FOldFont) FOldFont = old;
        win::SetTextColor(FHandle, static_cast<win::COLORREF>(ColorToRGB(FFont->Color())));
    }
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
    RequiredState(csHandleValid);
    win::POINT p;
    win::GetCurrentPositionEx(FHandle, &p);
    return p;
}

void TCanvas::MoveTo(int X, int Y) {
    RequiredState(csHandleValid);
    win::MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
    Changing();
    // The brush is needed too, because it sets the background colour and mode that decide how the
    // gaps of a dashed pen look.
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    win::LineTo(FHandle, X, Y);
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    win::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::FillRect(const TRect& R) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    const win::RECT r = R;
    win::FillRect(FHandle, &r, FBrush->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& R) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    const win::RECT r = R;
    win::FrameRect(FHandle, &r, FBrush->Handle());
    Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    win::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    win::Ellipse(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
    // An empty list returns before Changing, so listeners hear nothing when nothing is drawn.
    if (Points.empty()) return;
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    std::vector<win::POINT> pts(Points.begin(), Points.end());
    win::Polygon(FHandle, pts.data(), static_cast<int>(pts.size()));
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
    // A line needs two points; fewer draw nothing and notify nobody.
    if (Points.size() < 2) return;
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    std::vector<win::POINT> pts(Points.begin(), Points.end());
    win::Polyline(FHandle, pts.data(), static_cast<int>(pts.size()));
    Changed();
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    win::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    win::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    win::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    const win::RECT r = R;
    // GDI draws this frame by XOR, so a second call with the same rectangle removes it.
    win::DrawFocusRect(FHandle, &r);
    Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    // Only the DC is made ready; the graphic receives this canvas and can ask for the tools it
    // needs.
    RequiredState(csHandleValid);
    Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    RequiredState(csHandleValid);
    Graphic->Draw(this, R);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas) return;
    Changing();
    // The brush matters even for a plain copy: it sets the background colour that white pixels of
    // a monochrome source turn into. CopyMode may also name an operation that uses the brush
    // itself.
    RequiredState(csHandleValid | csBrushValid);
    win::HDC src = Canvas->Handle();
    win::StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left, Source.Top,
                    Source.Width(), Source.Height(), CopyMode);
    Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
    if (!Bitmap || Bitmap->Empty()) return;
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    // A mask of the pixels of Color (1) built with the source's background colour, then: destination =
    // source where the mask is 0, brush where it is 1.
    win::HDC src = Bitmap->Canvas()->Handle();
    const int w = Source.Width(), h = Source.Height();
    win::HDC maskDC = win::CreateCompatibleDC(nullptr);
    win::HBITMAP mask = win::CreateBitmap(w, h, 1, 1, nullptr);
    win::HGDIOBJ oldMask = win::SelectObject(maskDC, win::ToObject(mask));
    // A blit from colour to monochrome turns pixels equal to the source DC's background into 1, so
    // setting it to Color makes the next BitBlt build the mask. It is restored right afterwards.
    const win::COLORREF oldBk = win::SetBkColor(src, static_cast<win::COLORREF>(ColorToRGB(Color)));
    win::BitBlt(maskDC, 0, 0, w, h, src, Source.Left, Source.Top, win::SRCCOPY);
    win::SetBkColor(src, oldBk);
    // Source where the mask is 0.
    win::COLORREF oldText = win::SetTextColor(FHandle, 0xFFFFFF);
    win::COLORREF oldBack = win::SetBkColor(FHandle, 0);
    // Copies the whole rectangle, masked pixels included; the second transfer then replaces those
    // with the brush.
    win::StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left, Source.Top,
                    w, h, win::SRCCOPY);
    // D = (D & ~M) | (P & M): mask to colour maps 1 -> white via the background colour.
    win::SetTextColor(FHandle, 0);
    win::SetBkColor(FHandle, 0xFFFFFF);
    // With the usual operand patterns P = 0xF0, M = 0xCC and D = 0xAA, the formula gives 0x22 |
    // 0xC0 = 0xE2, the operation byte of this code. It needs the mask as pure black and white,
    // hence the two colours set just before.
    win::StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), maskDC, 0, 0, w, h,
                    0x00E20746);
    win::SetTextColor(FHandle, oldText);
    win::SetBkColor(FHandle, oldBack);
    // GDI does not delete a bitmap that is still selected, so the old one goes back in first.
    win::SelectObject(maskDC, oldMask);
    win::DeleteObject(win::ToObject(mask));
    win::DeleteDC(maskDC);
    Changed();
}

TColor TCanvas::Pixels(int X, int Y) {
    RequiredState(csHandleValid);
    return static_cast<TColor>(win::GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
    Changing();
    RequiredState(csHandleValid | csPenValid);
    win::SetPixel(FHandle, X, Y, static_cast<win::COLORREF>(ColorToRGB(Value)));
    Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    win::ExtTextOut(FHandle, X, Y, 0, nullptr, Text.data(), static_cast<win::UINT>(Text.size()), nullptr);
    // Leaves the pen position at the end of the text: 40 pixels of text drawn at X = 10 leave it
    // at 50, so a following LineTo starts there.
    win::MoveToEx(FHandle, X + TextWidth(Text), Y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const std::string& Text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    const win::RECT r = Rect;
    // With any brush style but bsClear the whole rectangle is filled with the background colour,
    // not just the area behind the characters.
    const win::UINT options = win::ETO_CLIPPED | (FBrush->Style() != bsClear ? win::ETO_OPAQUE : 0);
    win::ExtTextOut(FHandle, X, Y, options, &r, Text.data(), static_cast<win::UINT>(Text.size()), nullptr);
    Changed();
}

TSize TCanvas::TextExtent(const std::string& Text) {
    RequiredState(csHandleValid | csFontValid);
    win::SIZE s;
    win::GetTextExtentPoint32(FHandle, Text.data(), static_cast<int>(Text.size()), &s);
    return {s.cx, s.cy};
}

TRect TCanvas::ClipRect() {
    RequiredState(csHandleValid);
    win::RECT r;
    win::GetClipBox(FHandle, &r);
    return r;
}

void TCanvas::Lock() {
    FLock.lock();
    // The count changes only while the lock is held, so Unlock lowers it before letting go.
    ++FLockCount;
}

void TCanvas::Unlock() {
    --FLockCount;
    FLock.unlock();
}

// A true result has to be matched by one Unlock; after false the count is untouched and Unlock
// must not be called.
bool TCanvas::TryLock() {
    if (!FLock.try_lock()) return false;
    ++FLockCount;
    return true;
}
