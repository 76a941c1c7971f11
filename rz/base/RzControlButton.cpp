/*
 * Turns mouse messages into a pressed, hovered or idle button and paints the matching face. A left
 * press sets FDown and FDragging, a release or CancelPress clears them, and the hover messages
 * caught in Dispatch set FMouseOver; painting reads these flags, mostly through Lit, and changes
 * none of them. With repeating clicks, MouseDown also starts a timer whose ticks call Click while
 * the press lasts. Paint picks a route by style; each route draws the face through DrawBtnFace
 * first, then places an arrow or glyph in the rectangle it returns, unless a themed element
 * already carries its arrow.
 */
#include "rz/base/RzControlButton.h"

#include "platform/win/Input.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzCommon.h"
#include "rz/base/RzGraphics.h"
#include "rz/base/RzThemeSrv.h"

#include <algorithm>

using namespace win;

TRzControlButton::TRzControlButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    // Capturing the mouse lets MouseUp arrive even when the button is released outside the
    // control, so a press cannot stay stuck down.
    ControlStyle = {csCaptureMouse};
    SetBounds(0, 0, kDefaultWidth, kDefaultHeight);
    SetColor(clBtnFace);
    // Drawing straight into the bitmap returned by Glyph() also has to recount the cells and
    // repaint, not just a call to SetGlyph.
    FGlyph->OnChange = [this](TObject* S) { GlyphChanged(S); };
}

TRzControlButton::~TRzControlButton() {
    // The handler captures this, and the bitmap outlives the destructor body. Detaching it keeps a
    // late change event from calling into a half-destroyed button.
    FGlyph->OnChange = nullptr;
}

void TRzControlButton::SetStyle(TRzControlButtonStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Invalidate();
}

void TRzControlButton::SetFlat(bool Value) {
    if (Value == FFlat) return;
    FFlat = Value;
    Repaint();
}

void TRzControlButton::SetGlyph(TBitmap* Value) {
    if (Value)
        FGlyph->Assign(Value);
    else
        FGlyph->SetSize(0, 0);
    // Recounts even for a cleared bitmap, which falls back to one cell. Running it again after
    // OnChange does no harm, as the count comes from the bitmap alone.
    GlyphChanged(FGlyph.get());
}

// Guesses the cell count by assuming square cells: a 32x16 strip gives 2, while 40x16 (no whole
// multiple) and 80x16 (5, above kMaxGlyphs) both give 1. Every change of the bitmap overwrites a
// count set by hand, so SetNumGlyphs has to follow SetGlyph.
void TRzControlButton::GlyphChanged(TObject*) {
    int N = 1;
    if (!FGlyph->Empty() && FGlyph->Height() > 0 && FGlyph->Width() % FGlyph->Height() == 0) {
        const int Q = FGlyph->Width() / FGlyph->Height();
        if (Q >= 1 && Q <= kMaxGlyphs) N = Q;
    }
    FNumGlyphs = N;
    Invalidate();
}

void TRzControlButton::SetNumGlyphs(int Value) {
    // The lower bound of 1 keeps the division in GetImageSize valid.
    Value = std::clamp(Value, 1, kMaxGlyphs);
    if (Value == FNumGlyphs) return;
    FNumGlyphs = Value;
    Invalidate();
}

TPoint TRzControlButton::GetImageSize() {
    return TPoint(FGlyph->Width() / FNumGlyphs, FGlyph->Height());
}

bool TRzControlButton::Themed() const {
    return ThemeServices()->ThemesEnabled();
}

bool TRzControlButton::Lit() const {
    // A press counts as lit wherever the pointer is; hovering counts only while the button is
    // enabled.
    return FDown || (FMouseOver && Enabled()) || ComponentState().Contains(csDesigning);
}

void TRzControlButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && Enabled()) {
        if (!FDown) {
            FDown = true;
            Invalidate();
        }
        // FDragging marks a press that began here, so MouseUp clicks only for a release that ends
        // such a press.
        FDragging = true;
    }
    if (FRepeatClicks) {
        if (!FRepeatTimer) {
            // Created at the first repeating press and owned by this component, which frees it.
            FRepeatTimer = new TTimer(this);
            FRepeatTimer->SetOnTimer([this](TObject* S) { TimerExpired(S); });
        }
        // Earlier ticks left the interval at FDelay, so the timer is stopped and given
        // FInitialDelay again to make each press wait the full first delay.
        FRepeatTimer->SetEnabled(false);
        FRepeatTimer->SetInterval(FInitialDelay);
        FRepeatTimer->SetEnabled(true);
    }
}

// The first tick switches from the initial to the repeat delay. With the defaults of 400 and 100
// ms, a button held for one second clicks at about 400, 500 and so on up to 1000 ms, seven times,
// before the release adds its own click.
void TRzControlButton::TimerExpired(TObject*) {
    FRepeatTimer->SetInterval(FDelay);
    // Ticks without a press or without the mouse capture are ignored, but the timer keeps running
    // until MouseUp or CancelPress stops it.
    if (!FDown || !MouseCapture()) return;
    try {
        Click();
    } catch (...) {
        // Without this stop, a failing click handler would raise its error again at every tick.
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

void TRzControlButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (FDragging) {
        FDragging = false;
        // The right and bottom edges are exclusive: in a control 17 wide, X = 16 is inside and X =
        // 17 is not.
        const bool Inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
        FDown = false;
        FMouseOver = false;
        // The raised face is painted before Click, so a slow handler does not leave the button
        // looking pressed.
        Repaint();
        if (Inside) Click();
        // FMouseOver was cleared above, and the handler may have moved things, so the hover state
        // is worked out afresh from the cursor.
        UpdateHover();
    }
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TRzControlButton::CancelPress() {
    // Stopped before the drag test, because MouseDown starts the timer whether or not it began a
    // press.
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    if (!FDragging) return;
    FDragging = false;
    FDown = false;
    FMouseOver = false;
    Repaint();
    UpdateHover();
}

void TRzControlButton::UpdateHover() {
    // Only flat or themed faces change under the pointer, so other buttons need no hover update.
    if (!(FFlat || Themed()) || !Enabled()) return;
    POINT P{};
    GetCursorPos(&P);
    TMessage M{};
    M.Msg = FindDragTarget(TPoint(P.x, P.y), true) == this ? CM_MOUSEENTER : CM_MOUSELEAVE;
    // Sending the message through Dispatch takes the same path as a real enter or leave, including
    // the overridable methods and the events.
    Dispatch(M);
}

void TRzControlButton::MouseEnter() {
    FMouseOver = true;
    if (OnMouseEnter) OnMouseEnter(this);
    if (FFlat || Themed()) Repaint();
}

void TRzControlButton::MouseLeave() {
    FMouseOver = false;
    if (OnMouseLeave) OnMouseLeave(this);
    if (FFlat || Themed()) Repaint();
}

void TRzControlButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TGraphicControl::Dispatch(Message);
        MouseEnter();
        return;
    case CM_MOUSELEAVE:
        TGraphicControl::Dispatch(Message);
        MouseLeave();
        return;
    default:
        TGraphicControl::Dispatch(Message);
    }
}

namespace {
// Offsets within each themed family: normal, hot, pressed, disabled.
enum { kThemeNormal, kThemeHot, kThemePressed, kThemeDisabled };
} // namespace

// Adds State to the first element of the style's family, so each family must keep the order
// normal, hot, pressed, disabled: tsUpNormal + 2 is the pressed up arrow.
void TRzControlButton::DrawThemedElement(const TRect& R, int State) {
    HDC DC = Canvas()->Handle();
    switch (FStyle) {
    case cbsNone: {
        // The thumb's own border falls outside the control: draw it enlarged through a bitmap.
        auto B = std::make_unique<TBitmap>();
        B->SetSize(Width(), Height());
        // For a 17x21 control this is (-1, -2, 19, 23); the control-sized bitmap cuts off what
        // sticks out.
        const TRect Big(R.Left - 1, R.Top - 2, R.Right + 2, R.Bottom + 2);
        ThemeServices()->DrawElement(
            B->Canvas()->Handle(),
            GetElementDetails(static_cast<TThemedScrollBar>(tsThumbBtnHorzNormal + State)), Big);
        Canvas()->Draw(0, 0, B.get());
        break;
    }
    case cbsUp:
        ThemeServices()->DrawElement(DC, GetElementDetails(static_cast<TThemedSpin>(tsUpNormal + State)), R);
        break;
    case cbsDown:
        ThemeServices()->DrawElement(DC, GetElementDetails(static_cast<TThemedSpin>(tsDownNormal + State)),
                                     R);
        break;
    case cbsLeft:
        ThemeServices()->DrawElement(
            DC, GetElementDetails(static_cast<TThemedSpin>(tsDownHorzNormal + State)), R);
        break;
    case cbsRight:
        ThemeServices()->DrawElement(DC, GetElementDetails(static_cast<TThemedSpin>(tsUpHorzNormal + State)),
                                     R);
        break;
    case cbsDropDown: {
        const TRect E(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
        ThemeServices()->DrawElement(
            DC, GetElementDetails(static_cast<TThemedComboBox>(tcDropDownButtonNormal + State)), E);
        break;
    }
    }
}

// Draws the face and returns the area left for the content. A themed face gives up two pixels on
// each side, so 17x21 leaves (2, 2, 15, 19); a classic one gives up what its border takes.
TRect TRzControlButton::DrawBtnFace(TRect R) {
    TCanvas* C = Canvas();
    if (Themed()) {
        if (Lit())
            DrawThemedElement(R, FDown ? kThemePressed : kThemeHot);
        else if (FFlat) {
            C->Brush()->SetColor(Color());
            C->FillRect(R);
        } else
            DrawThemedElement(R, Enabled() ? kThemeNormal : kThemeDisabled);
        return TRect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    }
    if (FFlat) {
        // An unlit flat button has no border, so its fill covers the whole rectangle.
        if (Lit()) R = DrawBorder(C, R, FDown ? fsStatus : fsPopup);
        C->Brush()->SetColor(Color());
    } else {
        if (FDown)
            R = DrawBevel(C, R, clBtnShadow, clBtnShadow, 1, sdAllSides);
        else
            R = DrawBorder(C, R, fsButtonUp);
        C->Brush()->SetColor(clBtnFace);
    }
    C->FillRect(R);
    return R;
}

namespace {
TDirection ArrowDirection(TRzControlButtonStyle S) {
    switch (S) {
    case cbsUp:
        return dirUp;
    case cbsDown:
        return dirDown;
    case cbsLeft:
        return dirLeft;
    default:
        return dirRight;
    }
}
} // namespace

void TRzControlButton::DrawSpinButton(TRect R) {
    // An unlit flat themed button is only a fill with the modern arrow; every other face takes the
    // classic arrow (a themed element carries its own).
    const bool ThemedFace = Themed() && (Lit() || !FFlat);
    const bool ModernArrow = Themed() && !Lit() && FFlat;
    R = DrawBtnFace(R);
    if (ThemedFace) return;
    DrawSpinArrow(Canvas(), R, ModernArrow ? uiWindowsXP : uiWindows95, ArrowDirection(FStyle), FDown,
                  Enabled());
}

void TRzControlButton::DrawDropDownButton(TRect R) {
    const bool ThemedFace = Themed() && (Lit() || !FFlat);
    const bool ModernArrow = Themed() && !Lit() && FFlat;
    R = DrawBtnFace(R);
    if (ThemedFace) return;
    DrawDropDownArrow(Canvas(), R, ModernArrow ? uiWindowsXP : uiWindows95, FDown, Enabled());
}

void TRzControlButton::DrawGlyph(const TRect& R) {
    const TPoint Size = GetImageSize();
    // The second cell is the disabled picture. In a 32x16 strip of two, a disabled button takes
    // (16, 0, 32, 16); with one cell it shows the normal picture.
    const int Cell = (FNumGlyphs >= 2 && !Enabled()) ? 1 : 0;
    const TRect Source(Cell * Size.X, 0, (Cell + 1) * Size.X, Size.Y);
    // The bottom left pixel of the first cell gives the transparent colour, provided R is as high
    // as the image.
    const TColor Key = FGlyph->Canvas()->Pixels(0, R.Height() - 1);
    // The composition routine draws at the origin: compose into a copy of the face, then place it.
    auto B = std::make_unique<TBitmap>();
    B->SetSize(R.Width(), R.Height());
    // Copies what is already on the canvas, so the face must be drawn before the glyph.
    B->Canvas()->CopyRect(TRect(0, 0, R.Width(), R.Height()), Canvas(), R);
    DrawFullTransparentBitmap(B->Canvas(), FGlyph.get(), TRect(0, 0, R.Width(), R.Height()), Source, Key);
    Canvas()->Draw(R.Left, R.Top, B.get());
}

void TRzControlButton::Paint() {
    TRect R = ClientRect();
    if (FStyle == cbsDropDown) {
        DrawDropDownButton(R);
        return;
    }
    if (FStyle != cbsNone) {
        DrawSpinButton(R);
        return;
    }
    R = DrawBtnFace(R);
    if (FGlyph->Empty()) return;
    R = TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    const TPoint Size = GetImageSize();
    TRect G = CenterRect(R, Size.X, Size.Y);
    // A pressed glyph moves one pixel right, and on a classic face also one down; its size stays
    // the same.
    if (FDown) G = Bounds(G.Left + 1, G.Top + (Themed() ? 0 : 1), G.Width(), G.Height());
    DrawGlyph(G);
}
