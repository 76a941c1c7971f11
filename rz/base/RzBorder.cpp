/*
 * Paints a family of framed controls: a plain border, a dot-matrix text display that can scroll,
 * and a meter. The border keeps its frame settings in FLook; PaintBorder draws them and returns
 * the room left inside, which the derived Paint methods fill from an off-screen bitmap to avoid
 * drawing piece by piece on the screen. The display derives its dot size from the inside height,
 * so changes of bounds, frame or caption must lead to a new measurement before scrolling can end
 * at the right place. The meter turns the place of FValue between FMin and FMax into a bar or lit
 * segments, and its setters keep the two limits apart because their difference is a divisor.
 */
#include "rz/base/RzBorder.h"

#include "platform/core/Filer.h"
#include "platform/gui/Messages.h"
#include "rz/base/RzOldPropReader.h"

#include <algorithm>

namespace {

// The caller owns the result, already filled with Fill, so parts it never draws on show that
// colour. Both Paint methods return early on an empty area and ask for positive sizes only.
std::unique_ptr<TBitmap> OffScreen(int W, int H, TColor Fill) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(W, H);
    bitmap->Canvas()->Brush()->SetColor(Fill);
    bitmap->Canvas()->FillRect(Rect(0, 0, W, H));
    return bitmap;
}

} // namespace

// ---- TRzBorder ----

TRzBorder::TRzBorder(TComponent* AOwner) : TGraphicControl(AOwner) {
    // A virtual call in a constructor stops at this class, so the SetBounds override of
    // TRzLEDDisplay is not reached from here. The derived constructors call SetBounds again with
    // their own default size.
    SetBounds(Left(), Top(), kDefaultSize, kDefaultSize);
    SetCaption("");
    FLook.BorderOuter = fsGroove;
    FLook.FlatColorAdjustment = kDefaultFlatColorAdjustment;
}

void TRzBorder::Dispatch(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    if (Message.Msg == win::CM_MOUSEENTER && OnMouseEnter) OnMouseEnter(this);
    if (Message.Msg == win::CM_MOUSELEAVE && OnMouseLeave) OnMouseLeave(this);
}

// BorderWidth is taken off all four sides, the two frame styles only off the sides in BorderSides.
// With BorderWidth 2, frames adding up to 3 and only sdLeft set, a 100 x 50 area becomes (5, 2,
// 98, 48).
void TRzBorder::AdjustClientRect(TRect& Rect) {
    const int band = FLook.BorderWidth;
    Rect = {Rect.Left + band, Rect.Top + band, Rect.Right - band, Rect.Bottom - band};
    const int inset = FrameStyleWidth(FLook.BorderOuter, FLook.BevelWidth) +
                      FrameStyleWidth(FLook.BorderInner, FLook.BevelWidth);
    if (FLook.BorderSides.Contains(sdLeft)) Rect.Left += inset;
    if (FLook.BorderSides.Contains(sdTop)) Rect.Top += inset;
    if (FLook.BorderSides.Contains(sdRight)) Rect.Right -= inset;
    if (FLook.BorderSides.Contains(sdBottom)) Rect.Bottom -= inset;
    // A control too small for its frame gets an empty rectangle instead of a reversed one, which
    // the Paint methods recognise by a width or height of zero.
    if (Rect.Left > Rect.Right || Rect.Top > Rect.Bottom) Rect = TRect(0, 0, 0, 0);
}

TRect TRzBorder::GetClientRect() {
    TRect r = TGraphicControl::GetClientRect();
    AdjustClientRect(r);
    return r;
}

TColor TRzBorder::InteriorColor() {
    return clYellow;
}

TRect TRzBorder::PaintBorder() {
    // Works on a copy, since the colours and the transparency are found anew at each paint and
    // must not end up in the stored settings.
    TRzBorderLook look = FLook;
    look.Color = InteriorColor();
    look.ParentColor = Parent() ? Parent()->Color() : clBtnFace;
    // TRzLEDDisplay and TRzMeter add csOpaque in their constructors, so they are not treated as
    // transparent.
    look.Transparent = !ControlStyle.Contains(csOpaque);
    // In the designer a border with width but no outer frame gets a dotted outline. The pen is put
    // back to solid afterwards because later drawing shares this canvas.
    if (ComponentState().Contains(csDesigning) && FLook.BorderOuter == fsNone && FLook.BorderWidth > 0) {
        Canvas()->Pen()->SetStyle(psDot);
        Canvas()->Brush()->SetStyle(bsClear);
        Canvas()->Rectangle(0, 0, Width(), Height());
        Canvas()->Pen()->SetStyle(psSolid);
    }
    DrawInnerOuterBorders(Canvas(), Rect(0, 0, Width(), Height()), look);
    return GetClientRect();
}

void TRzBorder::Paint() {
    PaintBorder();
}

// Makes a setter that ignores an equal value, and otherwise stores the new one before running
// After, which may already measure or paint with it.
#define RZ_BORDER_SETTER(Name, Type, Field, After)                                                           \
    void TRzBorder::Set##Name(Type Value) {                                                                  \
        if (Value == Field) return;                                                                          \
        Field = Value;                                                                                       \
        After();                                                                                             \
    }
// The first five properties change how much room the frame leaves and go through BorderChanged,
// where TRzLEDDisplay measures its dots again. The colours leave the geometry alone and only need
// painting.
RZ_BORDER_SETTER(BorderOuter, TFrameStyleEx, FLook.BorderOuter, BorderChanged)
RZ_BORDER_SETTER(BorderInner, TFrameStyleEx, FLook.BorderInner, BorderChanged)
RZ_BORDER_SETTER(BorderWidth, int, FLook.BorderWidth, BorderChanged)
RZ_BORDER_SETTER(BevelWidth, int, FLook.BevelWidth, BorderChanged)
RZ_BORDER_SETTER(BorderSides, TSides, FLook.BorderSides, BorderChanged)
RZ_BORDER_SETTER(BorderColor, TColor, FLook.BorderColor, Repaint)
RZ_BORDER_SETTER(BorderHighlight, TColor, FLook.BorderHighlight, Repaint)
RZ_BORDER_SETTER(BorderShadow, TColor, FLook.BorderShadow, Repaint)
RZ_BORDER_SETTER(FlatColor, TColor, FLook.FlatColor, Invalidate)
RZ_BORDER_SETTER(FlatColorAdjustment, int, FLook.FlatColorAdjustment, Invalidate)
#undef RZ_BORDER_SETTER

// ---- TRzLEDDisplay ----

namespace {

// Five column bytes a character for codes 32..127; bit 7 is the top row.
constexpr unsigned char kLedFont[96][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0xFA, 0x00, 0x00}, {0x00, 0xC0, 0x00, 0xC0, 0x00},
    {0x28, 0x7C, 0x28, 0x7C, 0x28}, {0x24, 0x54, 0xFE, 0x54, 0x48}, {0x64, 0x68, 0x10, 0x2C, 0x4C},
    {0x6C, 0x92, 0xAA, 0x44, 0x0A}, {0x00, 0x20, 0xC0, 0x00, 0x00}, {0x00, 0x00, 0x7C, 0x82, 0x00},
    {0x00, 0x82, 0x7C, 0x00, 0x00}, {0x54, 0x38, 0xFE, 0x38, 0x54}, {0x10, 0x10, 0x7C, 0x10, 0x10},
    {0x00, 0x02, 0x04, 0x00, 0x00}, {0x10, 0x10, 0x10, 0x10, 0x10}, {0x00, 0x00, 0x02, 0x00, 0x00},
    {0x04, 0x08, 0x10, 0x20, 0x40}, {0x7C, 0x8A, 0x92, 0xA2, 0x7C}, {0x00, 0x42, 0xFE, 0x02, 0x00},
    {0x46, 0x8A, 0x92, 0x92, 0x62}, {0x44, 0x92, 0x92, 0x92, 0x6C}, {0xF0, 0x10, 0x10, 0x10, 0xFE},
    {0xF4, 0x92, 0x92, 0x92, 0x8C}, {0x7C, 0x92, 0x92, 0x92, 0x4C}, {0xC0, 0x80, 0x8E, 0x90, 0xE0},
    {0x6C, 0x92, 0x92, 0x92, 0x6C}, {0x64, 0x92, 0x92, 0x92, 0x7C}, {0x00, 0x00, 0x24, 0x00, 0x00},
    {0x00, 0x02, 0x24, 0x00, 0x00}, {0x10, 0x28, 0x44, 0x82, 0x00}, {0x28, 0x28, 0x28, 0x28, 0x28},
    {0x00, 0x82, 0x44, 0x28, 0x10}, {0x40, 0x80, 0x9A, 0x90, 0x60}, {0x7C, 0x92, 0xAA, 0xBA, 0x70},
    {0x7E, 0x90, 0x90, 0x90, 0x7E}, {0xFE, 0x92, 0x92, 0x92, 0x6C}, {0x7C, 0x82, 0x82, 0x82, 0x44},
    {0xFE, 0x82, 0x82, 0x82, 0x7C}, {0xFE, 0x92, 0x92, 0x92, 0x82}, {0xFE, 0x90, 0x90, 0x90, 0x80},
    {0x7C, 0x82, 0x92, 0x92, 0x5C}, {0xFE, 0x10, 0x10, 0x10, 0xFE}, {0x82, 0x82, 0xFE, 0x82, 0x82},
    {0x04, 0x02, 0x02, 0x02, 0xFC}, {0xFE, 0x10, 0x28, 0x44, 0x82}, {0xFE, 0x02, 0x02, 0x02, 0x02},
    {0xFE, 0x40, 0x20, 0x40, 0xFE}, {0xFE, 0x20, 0x10, 0x08, 0xFE}, {0x7C, 0x82, 0x82, 0x82, 0x7C},
    {0xFE, 0x90, 0x90, 0x90, 0x60}, {0x7C, 0x82, 0x82, 0x86, 0x7E}, {0xFE, 0x90, 0x90, 0x90, 0x6E},
    {0x64, 0x92, 0x92, 0x92, 0x4C}, {0x80, 0x80, 0xFE, 0x80, 0x80}, {0xFC, 0x02, 0x02, 0x02, 0xFC},
    {0xE0, 0x18, 0x06, 0x18, 0xE0}, {0xFC, 0x02, 0x0C, 0x02, 0xFC}, {0xC6, 0x28, 0x10, 0x28, 0xC6},
    {0xC0, 0x20, 0x1E, 0x20, 0xC0}, {0x86, 0x8A, 0x92, 0xA2, 0xC2}, {0x00, 0xFE, 0x82, 0x82, 0x00},
    {0x40, 0x20, 0x10, 0x08, 0x04}, {0x00, 0x82, 0x82, 0xFE, 0x00}, {0x20, 0x40, 0x80, 0x40, 0x20},
    {0x02, 0x02, 0x02, 0x02, 0x02}, {0x00, 0x00, 0xC0, 0x20, 0x00}, {0x04, 0x2A, 0x2A, 0x2A, 0x1E},
    {0xFE, 0x22, 0x22, 0x22, 0x1C}, {0x1C, 0x22, 0x22, 0x22, 0x14}, {0x1C, 0x22, 0x22, 0x22, 0xFE},
    {0x1C, 0x2A, 0x2A, 0x2A, 0x18}, {0x10, 0x7E, 0x90, 0x90, 0x40}, {0x10, 0x2A, 0x2A, 0x2A, 0x1C},
    {0xFE, 0x20, 0x20, 0x20, 0x1E}, {0x00, 0x22, 0xBE, 0x02, 0x00}, {0x00, 0x02, 0xBC, 0x00, 0x00},
    {0xFE, 0x08, 0x08, 0x14, 0x22}, {0x00, 0x82, 0xFE, 0x02, 0x00}, {0x3E, 0x20, 0x3E, 0x20, 0x1E},
    {0x3E, 0x20, 0x20, 0x20, 0x1E}, {0x1C, 0x22, 0x22, 0x22, 0x1C}, {0x3E, 0x28, 0x28, 0x28, 0x10},
    {0x10, 0x28, 0x28, 0x28, 0x3E}, {0x3E, 0x20, 0x20, 0x20, 0x10}, {0x12, 0x2A, 0x2A, 0x2A, 0x24},
    {0x20, 0xFC, 0x22, 0x22, 0x00}, {0x3C, 0x02, 0x02, 0x02, 0x3E}, {0x38, 0x04, 0x02, 0x04, 0x38},
    {0x3C, 0x02, 0x0C, 0x02, 0x3C}, {0x22, 0x14, 0x08, 0x14, 0x22}, {0x22, 0x14, 0x08, 0x10, 0x20},
    {0x22, 0x26, 0x2A, 0x32, 0x22}, {0x00, 0x10, 0x6C, 0x82, 0x00}, {0x00, 0x00, 0xFE, 0x00, 0x00},
    {0x00, 0x82, 0x6C, 0x10, 0x00}, {0x40, 0x80, 0x40, 0x20, 0x40}, {0x00, 0x7C, 0x7C, 0x7C, 0x00}};

constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
// The last row of the table, index 127 - 32 = 95, stands in for every code outside 32 to 126. A
// letter stored as two UTF-8 bytes therefore shows as two blocks.
constexpr char kBlockGlyph = 127;
// The dot size is the inside height divided by this, so that seven rows and their gaps fit.
constexpr double kDotsPerHeight = 7.6;
// Seven dots and six gaps of a tenth of a dot make 7 + 0.6 = 7.6, the divisor above, so the two
// constants must change together.
constexpr double kGapPerDot = 0.1;

} // namespace

// The timer gets no owner component because the unique_ptr frees it. It starts switched off, and
// SetScrolling or SetScrollType turns it on. SetBounds comes last so that the dots are measured
// with the fsStatus frame already in place.
TRzLEDDisplay::TRzLEDDisplay(TComponent* AOwner)
    : TRzBorder(AOwner), FTimer(std::make_unique<TTimer>(nullptr)) {
    ControlStyle += TControlStyle{csOpaque};
    FLook.BorderOuter = fsStatus;
    FTimer->SetEnabled(false);
    FTimer->SetInterval(FScrollDelay);
    FTimer->SetOnTimer([this](TObject*) { ScrollTick(); });
    SetBounds(Left(), Top(), kDefaultWidth, kDefaultHeight);
}

// Registering the two names lets a stream that contains them load; the final false reports that
// there is nothing to store, so they are not written again.
void TRzLEDDisplay::DefineProperties(TFiler* Filer) {
    TRzBorder::DefineProperties(Filer);
    // Stored by earlier versions; read and dropped.
    for (const char* name : {"SegSpacing", "DisplayCells"})
        Filer->DefineProperty(name, &TRzOldPropReader::ReadOldIntegerProp, &TRzOldPropReader::WriteOldProp,
                              false);
}

// The height decides the dot size and the width is part of the scroll length, so both are worked
// out again whenever the bounds are set.
void TRzLEDDisplay::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TRzBorder::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateDotDimensions();
}

void TRzLEDDisplay::Loaded() {
    TRzBorder::Loaded();
    UpdateDotDimensions();
}

void TRzLEDDisplay::BorderChanged() {
    UpdateDotDimensions();
    Repaint();
}

// An inside height of 80 gives dots of 80 / 7.6 = 10 pixels and a gap of 1, while 25 gives dots of
// 3 and no gap: rounding down leaves no gap below a dot size of 10. The lower limit of 1 keeps the
// pitch positive, which Paint needs as a divisor and as its loop step.
void TRzLEDDisplay::UpdateDotDimensions() {
    const int h = GetClientRect().Height();
    FDotSize = std::max(1, static_cast<int>(h / kDotsPerHeight));
    FDotGap = static_cast<int>(FDotSize * kGapPerDot);
    UpdateStepCount();
}

// The count is in pixels, not timer ticks: the length of the text plus the width of the control,
// so that the text can pass through completely. With a pitch of 11 and six columns to a cell, ten
// characters in a control 200 wide give 660 + 200 = 860.
void TRzLEDDisplay::UpdateStepCount() {
    FStepCount = (FDotSize + FDotGap) * kCellColumns * static_cast<int>(FCaption.size()) + Width();
}

void TRzLEDDisplay::Dispatch(TMessage& Message) {
    TRzBorder::Dispatch(Message);
    if (Message.Msg == win::CM_TEXTCHANGED) {
        UpdateStepCount();
        Invalidate();
    }
}

void TRzLEDDisplay::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    // FCaption must already hold the new text here: the message returns through Dispatch, which
    // recounts the scroll length from it.
    Perform(win::CM_TEXTCHANGED, 0, 0);
    Repaint();
}

void TRzLEDDisplay::SetBackColor(TColor Value) {
    if (Value == FBackColor) return;
    FBackColor = Value;
    Repaint();
}

void TRzLEDDisplay::SetSegOnColor(TColor Value) {
    if (Value == FSegOnColor) return;
    FSegOnColor = Value;
    Repaint();
}

void TRzLEDDisplay::SetSegOffColor(TColor Value) {
    if (Value == FSegOffColor) return;
    FSegOffColor = Value;
    Repaint();
}

void TRzLEDDisplay::SetScrollType(TRzScrollType Value) {
    if (Value == FScrollType) return;
    FScrollType = Value;
    // A display that is not scrolling keeps its timer off whatever the type: its steps would not
    // show, yet each round would still report a completed scroll.
    FTimer->SetEnabled(FScrolling && Value != stNone);
    Invalidate();
}

void TRzLEDDisplay::SetScrolling(bool Value) {
    if (Value == FScrolling) return;
    FScrolling = Value;
    FTimer->SetEnabled(Value && FScrollType != stNone);
    // Stopping rewinds the text, so the next run starts from the edge again rather than from where
    // this one ended.
    if (!Value) FCurrentStep = 0;
    Invalidate();
}

void TRzLEDDisplay::SetScrollDelay(std::uint16_t Value) {
    FScrollDelay = Value;
    FTimer->SetInterval(Value);
}

void TRzLEDDisplay::ScrollTick() {
    // Moves by one whole dot pitch, which keeps the moving dots on the grid of unlit ones that
    // Paint lays down.
    FCurrentStep += FDotSize + FDotGap;
    // Painted at once, but pending messages wait for the application's loop: a message handled here
    // could free this display while its own tick is still running.
    Repaint();
    if (FCurrentStep >= FStepCount) {
        // Reset before the event, so a handler that stops or restarts the scrolling finds the step
        // at 0 and nothing here overwrites its changes afterwards.
        FCurrentStep = 0;
        ScrollComplete();
    }
}

void TRzLEDDisplay::ScrollComplete() {
    if (OnScrollComplete) OnScrollComplete(this);
}

void TRzLEDDisplay::DrawCell(TCanvas* Canvas, const TRect& Rect, char Character) {
    const auto code = static_cast<unsigned char>(Character);
    // The letter A, code 65, uses row 65 - 32 = 33.
    const unsigned char* glyph =
        kLedFont[(code < kFirstGlyph || code > kLastGlyph ? kBlockGlyph : code) - kFirstGlyph];
    const int pitch = FDotSize + FDotGap;
    Canvas->Pen()->SetColor(FBackColor);
    for (int r = 0; r < kCellRows; ++r) {
        for (int c = 0; c < kCellColumns; ++c) {
            // The last column is the dark space between characters. Testing it first also keeps
            // glyph[c] within the five bytes of a row. For the letter A the first byte is 0x7E, so
            // the top dot of that column is off and the six below it are lit.
            const bool lit = c < kCellColumns - 1 && (glyph[c] & (0x80 >> r)) != 0;
            Canvas->Brush()->SetColor(lit ? FSegOnColor : FSegOffColor);
            const int x = Rect.Left + c * pitch, y = Rect.Top + r * pitch;
            // Rectangle leaves out its right and bottom edge and outlines in the pen's FBackColor.
            // A dot of size 10 thus covers 11 pixels, of which the inner 9 show the dot's colour.
            Canvas->Rectangle(x, y, x + FDotSize + 1, y + FDotSize + 1);
        }
    }
}

void TRzLEDDisplay::Paint() {
    const TRect inside = PaintBorder();
    const int w = inside.Width(), h = inside.Height();
    // Too little room for a row of characters leaves just the frame drawn above.
    if (h < kMinInsideHeight || w <= 0) return;
    auto bitmap = OffScreen(w, h, FBackColor);
    TCanvas* canvas = bitmap->Canvas();
    const int pitch = FDotSize + FDotGap;
    const int cellW = pitch * kCellColumns, cellH = FDotSize * kCellRows + FDotGap * (kCellRows - 1);
    const int y = (h - cellH) / 2;
    // Blank cells cover the full width first, so unlit dots also show where the caption does not
    // reach.
    for (int x = 0; x < w; x += cellW)
        DrawCell(canvas, Rect(x, y, x + cellW, y + cellH), ' ');
    const int length = static_cast<int>(FCaption.size());
    int x = 0;
    // The start is the right edge rounded down to whole pitches, to match the grid: with width 200
    // and pitch 11 it is 11 * 18 = 198. A display that is not scrolling keeps x at 0.
    if (FScrolling && FScrollType == stRightToLeft) x = pitch * (w / pitch) - FCurrentStep;
    // At step 0 the whole text lies just outside the left edge, and its last character enters
    // first.
    if (FScrolling && FScrollType == stLeftToRight) x = FCurrentStep - cellW * length;
    for (char ch : FCaption) {
        DrawCell(canvas, Rect(x, y, x + cellW, y + cellH), ch);
        x += cellW;
    }
    Canvas()->Draw(inside.Left, inside.Top, bitmap.get());
}

// ---- TRzMeter ----

TRzMeter::TRzMeter(TComponent* AOwner) : TRzBorder(AOwner), FBitmap(std::make_unique<TBitmap>()) {
    ControlStyle += TControlStyle{csFramed};
    ControlStyle += TControlStyle{csOpaque};
    FLook.BorderOuter = fsStatus;
    SetBounds(Left(), Top(), kDefaultWidth, kDefaultHeight);
}

TRzMeter::~TRzMeter() = default;

template <class T> void TRzMeter::Change(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

// Equal limits would make the range zero, and it is a divisor in GetPercent and both bar methods.
// With FMax at 100, a minimum of 100 is stored as 99, and a value of 50 is then raised to 99.
// SetMax mirrors this by going one above FMin.
void TRzMeter::SetMin(int Value) {
    Change(FMin, Value == FMax ? FMax - 1 : Value);
    if (FValue < FMin) Change(FValue, FMin);
}

void TRzMeter::SetMax(int Value) {
    Change(FMax, Value == FMin ? FMin + 1 : Value);
    if (FValue > FMax) Change(FValue, FMax);
}

void TRzMeter::SetValue(int Value) {
    // FMin may be greater than FMax, and std::clamp requires its bounds in ascending order.
    Change(FValue, std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax)));
}

int TRzMeter::GetPercent() {
    // Rounds down: 2 on a scale of 0 to 3 gives 66. Reversed limits work too, as both signs flip:
    // from 100 to 0, a value of 25 gives -7500 / -100 = 75.
    return (FValue - FMin) * 100 / (FMax - FMin);
}

void TRzMeter::SetBarColor(TColor Value) {
    Change(FBarColor, Value);
}
void TRzMeter::SetBackColor(TColor Value) {
    Change(FBackColor, Value);
}
void TRzMeter::SetMeterType(TRzMeterType Value) {
    Change(FMeterType, Value);
}
void TRzMeter::SetMeterShape(TRzMeterShape Value) {
    Change(FMeterShape, Value);
}
void TRzMeter::SetTrapezoidDir(TTrapDirect Value) {
    Change(FTrapezoidDir, Value);
}
void TRzMeter::SetTrapezoidShape(TTrapShape Value) {
    Change(FTrapezoidShape, Value);
}
void TRzMeter::SetTrapezoidMin(int Value) {
    Change(FTrapezoidMin, Value);
}
void TRzMeter::SetDirection(TDirection Value) {
    Change(FDirection, Value);
}
void TRzMeter::SetBrushStyle(TBrushStyle Value) {
    Change(FBrushStyle, Value);
}
void TRzMeter::SetShowPercent(bool Value) {
    Change(FShowPercent, Value);
}
void TRzMeter::SetSegSpacing(int Value) {
    Change(FSegSpacing, Value);
}
void TRzMeter::SetSegOffColor(TColor Value) {
    Change(FSegOffColor, Value);
}
// Index picks one of the three colour zones that DrawLEDBar adds up, 0 to 2. At least one segment
// is kept in a zone.
void TRzMeter::SetSegCount(int Index, int Value) {
    Change(FSegCounts[Index], std::max(1, Value));
}
void TRzMeter::SetSegColor(int Index, TColor Value) {
    Change(FSegColors[Index], Value);
}

// A bitmap that is not empty takes the place of bar colour and brush style in DrawStandardBar.
void TRzMeter::SetBitmap(TBitmap* Value) {
    FBitmap->Assign(Value);
    Repaint();
}

void TRzMeter::Paint() {
    if (Width() < kMinPaintSize || Height() < kMinPaintSize) return;
    const bool trapezoid = FMeterShape == msTrapezoidal;
    // A trapezoid uses the whole control and skips PaintBorder, since the rectangular frame would
    // not follow its slanted sides.
    const TRect area = trapezoid ? Rect(0, 0, Width(), Height()) : PaintBorder();
    if (area.Width() <= 0 || area.Height() <= 0) return;
    auto bitmap = OffScreen(area.Width(), area.Height(), trapezoid ? clBtnFace : FBackColor);
    TCanvas* canvas = bitmap->Canvas();
    TRect r = Rect(0, 0, area.Width(), area.Height());
    // Set anew at each paint, because DrawLEDBar reads it to keep its segments off the bevel.
    FBorderWidthInUse = 0;
    if (FLook.BorderOuter == fsLowered || FLook.BorderOuter == fsRaised) {
        if (trapezoid) {
            SetTrapezoid(FTrap, r, FTrapezoidMin, FTrapezoidShape, FDirection, FTrapezoidDir);
            // The bitmap was filled with clBtnFace for a trapezoid, so the shape needs its own
            // fill only when the back colour differs.
            if (FBackColor != clBtnFace) {
                canvas->Brush()->SetColor(FBackColor);
                canvas->Pen()->SetColor(FBackColor);
                canvas->Polygon({FTrap.begin(), FTrap.end()});
            }
            DrawTrapezoidBorder(canvas, FTrap, TTrapBevelStyle::bsLowered, FLook.BevelWidth);
        }
        FBorderWidthInUse = FLook.BevelWidth;
        r = {r.Left + FBorderWidthInUse, r.Top + FBorderWidthInUse, r.Right - FBorderWidthInUse,
             r.Bottom - FBorderWidthInUse};
    } else if (trapezoid) {
        // Without a bevel the outline still has to be computed, as both bar methods cut their
        // shapes from FTrap.
        SetTrapezoid(FTrap, r, FTrapezoidMin, FTrapezoidShape, FDirection, FTrapezoidDir);
    }
    // Starting at -1 makes up for the pixel DrawLEDBar trims from each segment: with no segment
    // spacing the first one begins at -1 + 1 = 0.
    if (!trapezoid) r = Rect(-1, -1, r.Width(), r.Height());
    if (FMeterType == mtLED)
        DrawLEDBar(canvas, r);
    else
        DrawStandardBar(canvas, r);
    Canvas()->Draw(area.Left, area.Top, bitmap.get());
}

void TRzMeter::DrawStandardBar(TCanvas* Canvas, TRect R) {
    // Wide integers keep the product of edge and level from overflowing. The multiplication has to
    // come first: an edge of 100 at level 50 of 200 gives 5000 / 200 = 25, while dividing first
    // would give 0.
    const long long range = FMax - FMin, part = FValue - FMin;
    auto scaled = [&](int Edge) { return static_cast<int>(static_cast<long long>(Edge) * part / range); };
    TRect bar = R;
    switch (FDirection) {
    case dirRight:
        bar.Right = std::max(R.Left, scaled(R.Right));
        break;
    case dirDown:
        bar.Bottom = std::max(R.Top, scaled(R.Bottom));
        break;
    case dirLeft:
        // Measures from the far edge: in a rectangle from 0 to 100, a quarter level puts the left
        // side at 100 + 0 - 25 = 75. Upward bars do the same with top and bottom.
        bar.Left = std::min(R.Right, R.Right + R.Left - scaled(R.Right));
        break;
    case dirUp:
        bar.Top = std::min(R.Bottom, R.Bottom + R.Top - scaled(R.Bottom));
        break;
    }
    const bool trapezoid = FMeterShape == msTrapezoidal;
    TTrap trap = FTrap;
    // The bar takes the part of the trapezoid its level reaches.
    if (trapezoid) trap = AdjustTrapezoid(FTrap, bar, FDirection);
    if (!FBitmap->Empty()) {
        if (!trapezoid || FValue > 0) TileBitmap(Canvas, FBitmap.get(), bar);
    } else {
        Canvas->Brush()->SetColor(FBarColor);
        Canvas->Brush()->SetStyle(FBrushStyle);
        Canvas->Pen()->SetColor(FBarColor);
        if (!trapezoid)
            Canvas->FillRect(bar);
        else if (FValue > 0)
            Canvas->Polygon({trap.begin(), trap.end()});
        Canvas->Brush()->SetStyle(bsSolid);
    }
    const int bevel = FLook.BevelWidth;
    // Opposite bevels would run into each other on a thin bar, so with a bevel of 1 it must be at
    // least 3 pixels both ways.
    if (FMeterType == mtBar3D && bar.Width() > 2 * bevel && bar.Height() > 2 * bevel) {
        if (trapezoid)
            DrawTrapezoidBorder(Canvas, trap, TTrapBevelStyle::bsRaised, bevel);
        else
            DrawBevel(Canvas, bar, clBtnHighlight, clBtnShadow, bevel, sdAllSides);
    }
    if (FShowPercent) {
        const std::string text = std::to_string(GetPercent()) + "%";
        Canvas->Font()->Assign(Font());
        // The clear brush lets the bar show through behind the digits; the style is set back to
        // solid afterwards for later fills.
        Canvas->Brush()->SetStyle(bsClear);
        // Centred on a rectangle from 0, not on R, which starts at -1 for a rectangular meter.
        const TRect client = Rect(0, 0, R.Right, R.Bottom);
        Canvas->TextOut((client.Width() - Canvas->TextWidth(text)) / 2,
                        (client.Height() - Canvas->TextHeight(text)) / 2, text);
        Canvas->Brush()->SetStyle(bsSolid);
    }
}

// Index 0 lies where the meter starts to fill, such as the bottom for dirUp. With length 10,
// spacing 2 and a bottom of 100, index 1 has offset 12 and covers 78 to 88.
TRect TRzMeter::SegmentRect(const TRect& R, int Index, int Length) const {
    const int offset = Index * (Length + FSegSpacing);
    switch (FDirection) {
    case dirUp:
        return {R.Left, R.Bottom - offset - Length, R.Right, R.Bottom - offset};
    case dirDown:
        return {R.Left, R.Top + offset, R.Right, R.Top + offset + Length};
    case dirLeft:
        return {R.Right - offset - Length, R.Top, R.Right - offset, R.Bottom};
    case dirRight:
    default:
        return {R.Left + offset, R.Top, R.Left + offset + Length, R.Bottom};
    }
}

void TRzMeter::DrawLEDBar(TCanvas* Canvas, TRect R) {
    const int n = FSegCounts[0] + FSegCounts[1] + FSegCounts[2];
    if (n == 0) return;
    // Rounds down, so a segment lights only when its whole share is reached: of ten segments on a
    // scale of 0 to 100, a value of 55 lights 5 and 99 lights 9.
    const int lit = static_cast<int>(static_cast<long long>(n) * (FValue - FMin) / (FMax - FMin));
    const bool trapezoid = FMeterShape == msTrapezoidal;
    TTrap trap = FTrap;
    // A negative amount shrinks the outline: a border of 1 and spacing of 2 move it inwards by 4.
    if (trapezoid) InflateTrapezoid(trap, -(2 * FBorderWidthInUse + FSegSpacing));
    R = {R.Left + FSegSpacing, R.Top + FSegSpacing, R.Right - FSegSpacing, R.Bottom - FSegSpacing};
    const bool vertical = FDirection == dirUp || FDirection == dirDown;
    const int length = ((vertical ? R.Height() : R.Width()) - (n - 2) * FSegSpacing) / n;
    for (int i = 0; i < n; ++i) {
        TColor color = FSegOffColor;
        // Colour follows the position of a segment, not the level. With counts 6, 2 and 2,
        // segments 0 to 5 take the first colour, 6 and 7 the second, 8 and 9 the third.
        if (i < lit) color = FSegColors[i < FSegCounts[0] ? 0 : i < FSegCounts[0] + FSegCounts[1] ? 1 : 2];
        const TRect seg = SegmentRect(R, i, length);
        Canvas->Brush()->SetColor(color);
        if (trapezoid) {
            // Cuts the slice of the trapezoid that lies within this segment, so the pieces
            // together keep the slanted outline.
            const TTrap cut = AdjustTrapezoid(trap, seg, FDirection);
            Canvas->Pen()->SetColor(clBlack);
            Canvas->Polygon({cut.begin(), cut.end()});
        } else {
            // One pixel is left free on each side, so neighbours stay two pixels apart even when
            // FSegSpacing is 0.
            Canvas->FillRect(Rect(seg.Left + 1, seg.Top + 1, seg.Right - 1, seg.Bottom - 1));
        }
    }
}
