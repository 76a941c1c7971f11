/*
 * Keeps one time of day, whole minutes only, and draws it as a clock face with a caption, AM and
 * PM items and an optional Set button. Mouse, keyboard and accelerator input is turned into an
 * hour, a minute or a step and ends in SetTime, which stores the time, derives the half of the
 * day, runs OnChange and asks for a repaint. CalcRects lays out the rectangles that painting and
 * hit testing share, from the font, captions and size. OnChange follows each new time while
 * OnSetTime waits for a mouse button to come up over the clock.
 */
#include "rz/controls/RzTimePicker.h"

#include "platform/core/Math.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzCommon.h"
#include "rz/base/RzGlyphMaps.h"
#include "rz/base/RzThemeSrv.h"
#include "rz/controls/RzPopupStrings.h"

#include <algorithm>
#include <cmath>

using namespace win;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kHoursOnFace = 12;
constexpr int kMinutesPerHour = 60;
constexpr int kRadioSize = 13;
constexpr int kRestrictStep = 5;
constexpr int kFocusedFaceDarken = 40;
const char kDefaultFormat[] = "h:mm ampm";

int Rounded(double V) {
    return static_cast<int>(Round(V));
}

// The right and bottom edges are excluded: a rectangle from 5 to 45 takes X 5 to 44.
bool Inside(const TRect& R, int X, int Y) {
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

// Angle 0 points at three o'clock and grows clockwise, because Y runs downwards on the screen.
// Callers subtract a quarter turn so that their count starts at twelve.
TPoint AtAngle(TPoint Centre, double Angle, int Distance) {
    return TPoint(Centre.X + Rounded(std::cos(Angle) * Distance),
                  Centre.Y + Rounded(std::sin(Angle) * Distance));
}

// The library's round radio image on Back: a shadow ring, a window-coloured well and a highlight dot.
void PaintClassicRadio(TBitmap* Glyph, bool Checked, TColor Back) {
    const TColor Shadow = ColorToRGB(clBtnShadow);
    const TColor Highlight = ColorToRGB(clHighlight);
    const TRzGlyphColors Colors{Shadow,
                                Shadow,
                                Highlight,
                                Highlight,
                                ColorToRGB(clBtnFace),
                                ColorToRGB(clWindow),
                                ColorToRGB(clWindow),
                                true};
    PaintGlyphMap(Glyph, Checked ? RadioButtonCheckedMap : RadioButtonUncheckedMap, RadioButtonKeyColor,
                  glNormal, Colors);
    // The painted map still holds two marker colours. The transparent key takes the background and
    // the corner key a mix of ring and background, which softens the ring's edge. Back is resolved
    // to RGB first because it may be a system colour.
    const TColor Background = ColorToRGB(Back);
    for (int Y = 0; Y < kRadioSize; ++Y)
        for (int X = 0; X < kRadioSize; ++X) {
            const TColor P = Glyph->Canvas()->Pixels(X, Y);
            if (P == kGlyphTransparentKey)
                Glyph->Canvas()->SetPixels(X, Y, Background);
            else if (P == kGlyphCornerKey)
                Glyph->Canvas()->SetPixels(X, Y, BlendColors(Shadow, Background, 128));
        }
}

} // namespace

// Index must be one of the ci constants, 0 to 4, as it is used directly as the array position.
void TRzClockFaceColors::SetColor(int Index, TColor Value) {
    FColors[static_cast<std::size_t>(Index)] = Value;
    if (FPicker) FPicker->Invalidate();
}

// Copies the colours but not FPicker, so the target goes on repainting its own picker. A source of
// another type, or null, goes to the base class.
void TRzClockFaceColors::Assign(TPersistent* Source) {
    if (auto* Other = dynamic_cast<TRzClockFaceColors*>(Source)) {
        FColors = Other->FColors;
        if (FPicker) FPicker->Invalidate();
        return;
    }
    TPersistent::Assign(Source);
}

TRzTimePicker::TRzTimePicker(TComponent* AOwner)
    : TRzCustomPanel(AOwner), FColors(std::make_unique<TRzClockFaceColors>(this)) {
    SetBounds(Left(), Top(), kCreatedWidth, kCreatedHeight);
    SetColor(clWindow);
    SetBorderOuter(fsLowered);
    SetFlatColorAdjustment(0);
    SetTabStop(true);
    DoubleBuffered = true;
    // Must come before SetAutoSize: NaturalSize works from FW0 and FH0, and while both are still 0
    // it would give a picker of 78 by 8 pixels.
    Remeasure();
    SetAutoSize(true);
}

// The timer's handler captures this picker, so the timer is stopped before the members are
// destroyed.
TRzTimePicker::~TRzTimePicker() {
    if (FHintTimer) FHintTimer->SetEnabled(false);
}

// An empty caption falls back to the library's text. Painting, measuring and accelerator matching
// all ask here, so they agree on the text in use; the same holds for PM and Set.
std::string TRzTimePicker::AMText() const {
    return FCaptionAM.empty() ? sRzCaptionAM : FCaptionAM;
}
std::string TRzTimePicker::PMText() const {
    return FCaptionPM.empty() ? sRzCaptionPM : FCaptionPM;
}
std::string TRzTimePicker::SetText() const {
    return FCaptionSet.empty() ? sRzCaptionSet : FCaptionSet;
}
std::string TRzTimePicker::HowToUseText() const {
    return HowToUseMsg.empty() ? sRzHowToUseTimePicker : HowToUseMsg;
}

// ---- the time

void TRzTimePicker::Changed() {
    if (OnChange) OnChange(this);
}

void TRzTimePicker::SetBtnClick() {
    if (OnSetBtnClick) OnSetBtnClick(this);
}

void TRzTimePicker::SetTime(TDateTime Value) {
    // Only the fraction counts, so a date in Value is ignored: 45000.5 compares as 0.5, noon. A
    // time equal to the stored one returns without running OnChange.
    const TDateTime Fraction = Value - std::trunc(Value);
    if (Fraction == FTime && !FForce) return;
    int H, M, S, Ms;
    DecodeTime(Value, H, M, S, Ms);
    // Seconds are dropped, so FTime holds whole minutes. FPM is derived from the hour in the same
    // step and has to stay in line with it: 11:59 is AM, 12:00 is PM.
    FTime = EncodeTime(H, M, 0, 0);
    FPM = H > kHoursOnFace - 1;
    // The new time is already stored when OnChange runs, so a handler that reads Time sees it. If
    // the handler throws, the picker is still repainted to match the stored time before the
    // exception goes on.
    try {
        Changed();
    } catch (...) {
        Invalidate();
        throw;
    }
    Invalidate();
}

void TRzTimePicker::ForceTime(TDateTime Value) {
    FForce = true;
    try {
        SetTime(Value);
    } catch (...) {
        FForce = false;
        throw;
    }
    FForce = false;
}

// Takes an hour as read from the face, 1 to 12, and keeps the current half of the day. In the
// afternoon 3 becomes 15 and 12 stays 12; in the morning 12 becomes 0. The minutes are kept.
void TRzTimePicker::SetHour(int Hour) {
    if (FPM && Hour < kHoursOnFace) Hour += kHoursOnFace;
    if (!FPM && Hour == kHoursOnFace) Hour = 0;
    int H, M, S, Ms;
    DecodeTime(FTime, H, M, S, Ms);
    SetTime(EncodeTime(Hour, M, 0, 0));
}

void TRzTimePicker::SetMinutes(int Minutes) {
    int H, M, S, Ms;
    DecodeTime(FTime, H, M, S, Ms);
    SetTime(EncodeTime(H, Minutes, 0, 0));
}

// The early return matters: taking 12 from a morning hour would go below zero. From the afternoon
// 15:20 becomes 3:20 and 12:10 becomes 0:10.
void TRzTimePicker::ChangeToAM() {
    if (!FPM) return;
    int H, M, S, Ms;
    DecodeTime(FTime, H, M, S, Ms);
    SetTime(EncodeTime(H - kHoursOnFace, M, 0, 0));
}

// The reverse step, guarded for the same reason: 3:20 becomes 15:20, while adding 12 to an
// afternoon hour would reach 24 or more.
void TRzTimePicker::ChangeToPM() {
    if (FPM) return;
    int H, M, S, Ms;
    DecodeTime(FTime, H, M, S, Ms);
    SetTime(EncodeTime(H + kHoursOnFace, M, 0, 0));
}

// Steps across midnight wrap round. Today's date keeps the sum positive when stepping back: 0:00
// less one minute is 23:59 of the day before, and SetTime then uses the time of day alone.
void TRzTimePicker::AdjustMinute(int Minutes) {
    // Rounded to the minute before the seconds are dropped, so that a sum a hair short of a whole
    // minute does not lose one.
    const TDateTime T = ::Date() + FTime + Minutes / MinsPerDay;
    SetTime(std::round(T * MinsPerDay) / MinsPerDay);
}

// Goes through minutes so that the minute is kept and midnight wraps the same way: 23:15 plus one
// hour gives 0:15.
void TRzTimePicker::AdjustHour(int Hours) {
    AdjustMinute(Hours * kMinutesPerHour);
}

// ---- pointing

double TRzTimePicker::NormalizedArcTan(double DX, double DY) {
    double A = std::atan2(DY, DX);
    if (A < 0) A += 2 * kPi;
    return A;
}

// Turns the offset into twelfths of a circle, moved on by a quarter turn so that twelve o'clock
// counts as 0, and rounds to the nearest. For (10, 0) the angle is 0, so Q is 3 and the hour 3;
// for (-10, 0) Q is 9. A remainder of 0 is reported as 12.
int TRzTimePicker::GetHourFromXY(int X, int Y) const {
    // Straight up or down is answered directly. The centre itself, (0, 0), has no direction and
    // counts as 12.
    if (X == 0) return Y <= 0 ? kHoursOnFace : kHoursOnFace / 2;
    const double Q = (NormalizedArcTan(X, Y) + kPi / 2) / (kPi / 6);
    const int Hour = static_cast<int>(Q + 0.5) % kHoursOnFace;
    return Hour == 0 ? kHoursOnFace : Hour;
}

// Works like GetHourFromXY but in sixtieths of a circle: (10, 0) gives Q 15 and so minute 15.
// Either Restrict or the RestrictMinutes setting limits the result to multiples of five.
int TRzTimePicker::GetMinuteFromXY(int X, int Y, bool Restrict) const {
    int Minute;
    if (X == 0) {
        Minute = Y <= 0 ? 0 : kMinutesPerHour / 2;
    } else {
        const double Q = (NormalizedArcTan(X, Y) + kPi / 2) / (kPi / 30);
        Minute = static_cast<int>(Q + 0.5) % kMinutesPerHour;
    }
    if (Restrict || RestrictMinutes) {
        // Rounds to the nearest five: 57 becomes 55, but 58 gives 11.6, then 12 and 60, which is
        // brought back to 0. The hour is not carried on.
        Minute = static_cast<int>(Round(Minute / double(kRestrictStep))) * kRestrictStep;
        if (Minute == kMinutesPerHour) Minute = 0;
    }
    return Minute;
}

// Tests the square around the clock, not the circle, so its corners count as the clock too.
bool TRzTimePicker::InClock(int X, int Y) const {
    return Inside(FClockRect, X, Y);
}

// ---- size and layout

void TRzTimePicker::Remeasure() {
    const TSize Zero = ScreenTextExtent(Font(), "0");
    FW0 = Zero.cx;
    FH0 = Zero.cy;
    if (AutoSize()) {
        int W = Width(), H = Height();
        NaturalSize(W, H);
        SetBounds(Left(), Top(), W, H);
    }
    CalcRects();
    Invalidate();
}

// Sized in digits of the font. With a digit of 6 by 13 and no Set caption the height is 14 * 13 +
// 8 = 190 and the width the larger of 156 and 144, so 156. A Set caption of ten characters needs
// 72 + 12 * 12 = 216 and widens the picker.
void TRzTimePicker::NaturalSize(int& W, int& H) const {
    H = 14 * FH0 + 8;
    const int Other =
        FCaptionSet.empty() ? 24 * FW0 : 12 * FW0 + 2 * FW0 * (static_cast<int>(FCaptionSet.size()) + 2);
    W = std::max(13 * FW0 + 78, Other);
}

// The proposed size is ignored; the font and the Set caption alone decide.
bool TRzTimePicker::CanAutoSize(int& NewWidth, int& NewHeight) {
    NaturalSize(NewWidth, NewHeight);
    return true;
}

// The natural size replaces the minimum from the base class, while its maximum is kept.
void TRzTimePicker::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    TRzCustomPanel::ConstrainedResize(MinWidth, MinHeight, MaxWidth, MaxHeight);
    NaturalSize(MinWidth, MinHeight);
}

void TRzTimePicker::Resize() {
    TRzCustomPanel::Resize();
    CalcRects();
}

// Works inwards from both ends: caption at the top, the row of items at the bottom, the clock in
// what remains. At 160 by 190 with a font height of 13, the caption ends at 17 and the row starts
// at 168.
void TRzTimePicker::CalcRects() {
    const int H = GetMinFontHeight(Font());
    const int W = Width(), Ht = Height();
    TRect C(0, 0, W, Ht);
    AdjustClientRect(C);
    FixClientRect(C, false);
    FCaptionRect = TRect(C.Left, C.Top, C.Right, H + 4);
    const int Top = Ht - H - 9;
    // The extra 14 pixels are the room PaintRadio leaves for the glyph before the text.
    const int AMWidth = ScreenTextExtent(Font(), AMText()).cx + 14;
    const int PMWidth = ScreenTextExtent(Font(), PMText()).cx + 14;
    FAMRect = TRect(5, Top, 5 + AMWidth, Top + H + 4);
    FPMRect = TRect(FAMRect.Right + 5, Top, FAMRect.Right + 5 + PMWidth, Top + H + 4);
    // Set ends 5 pixels from the right edge and starts a third of the way into the space left
    // after PM. The rectangle is computed even while the button is hidden.
    FSetRect = TRect(FPMRect.Right + (W - FPMRect.Right - 5) / 3, Top, W - 5, Top + H + 4);
    // Continuing the example, V is 168 - 17 - 10 = 141, which puts the centre at (80, 90) with
    // radius 70. The radius is held at 0 or more, so a very small picker gets an empty clock and
    // not an inverted rectangle.
    const int V = FAMRect.Top - FCaptionRect.Bottom - 10;
    FCentre = TPoint((W - 10) / 2 + 5, FCaptionRect.Bottom + V / 2 + 3);
    FRadius = std::max(0, std::min((W - 10) / 2, V / 2));
    FClockRect = TRect(FCentre.X - FRadius, FCentre.Y - FRadius, FCentre.X + FRadius, FCentre.Y + FRadius);
}

// The format affects only the caption's text, so a repaint is enough. The AM, PM and Set captions
// go through Remeasure because they can move the rectangles.
void TRzTimePicker::SetFormat(const std::string& Value) {
    if (FFormat == Value) return;
    FFormat = Value;
    Invalidate();
}

void TRzTimePicker::SetCaptionAM(const std::string& Value) {
    if (FCaptionAM == Value) return;
    FCaptionAM = Value;
    Remeasure();
}

void TRzTimePicker::SetCaptionPM(const std::string& Value) {
    if (FCaptionPM == Value) return;
    FCaptionPM = Value;
    Remeasure();
}

void TRzTimePicker::SetCaptionSet(const std::string& Value) {
    if (FCaptionSet == Value) return;
    FCaptionSet = Value;
    Remeasure();
}

// No new layout is needed, since the Set rectangle has its place whether or not the button shows.
void TRzTimePicker::SetShowSetButton(bool Value) {
    if (FShowSetButton == Value) return;
    FShowSetButton = Value;
    Invalidate();
}

// ---- painting

void TRzTimePicker::PaintRadio(TCanvas* C, const TRect& Area, const std::string& Text, bool Checked) {
    TBitmap Radio;
    Radio.SetPixelFormat(pf24bit);
    Radio.SetSize(kRadioSize, kRadioSize);
    // The bitmap starts in the picker's own colour, so whatever the themed glyph leaves undrawn
    // matches the surroundings.
    Radio.Canvas()->Brush()->SetColor(Color());
    RECT R = TRect(0, 0, kRadioSize, kRadioSize);
    Radio.Canvas()->FillRect(R);
    if (ThemeServices()->ThemesEnabled())
        ThemeServices()->DrawElement(Radio.Canvas()->Handle(),
                                     ThemeServices()->GetElementDetails(
                                         Checked ? tbRadioButtonCheckedNormal : tbRadioButtonUncheckedNormal),
                                     R);
    else
        PaintClassicRadio(&Radio, Checked, Color());
    C->Draw(Area.Left, (Area.Top + Area.Bottom - kRadioSize) / 2, &Radio);
    TRect T(Area.Left + 14, Area.Top, Area.Right, Area.Bottom);
    C->Font()->Assign(Font());
    RzDrawText(C, Text, T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TRzTimePicker::DrawClock(TCanvas* C, const TRect& R, TPoint Centre, int Radius) {
    // Without the focus the outline has the colour of the face and does not show; with it the
    // outline is darker, which marks the focus.
    C->Pen()->SetColor(Focused() ? DarkerColor(FColors->Face(), kFocusedFaceDarken) : FColors->Face());
    C->Brush()->SetColor(FColors->Face());
    C->Ellipse(R);
    C->Font()->Assign(Font());
    C->Font()->SetStyle(TFontStyles{fsBold});
    // A negative height asks Windows for the character height without internal leading. A radius
    // of 70 gives 14 pixels.
    C->Font()->SetHeight(-Rounded(0.2 * Radius));
    C->Font()->SetColor(FColors->Numbers());
    // Numbers are centred on X by the device context and on Y by taking off half the text height.
    // The old alignment is put back at the end so that later text on the same canvas is not
    // shifted.
    const UINT OldAlign = SetTextAlign(C->Handle(), TA_CENTER);
    C->Brush()->SetStyle(bsClear);
    const int HalfText = C->TextHeight("0") / 2;
    for (int N = 1; N <= kHoursOnFace; ++N) {
        const TPoint P = AtAngle(Centre, N * kPi / 6 - kPi / 2, Rounded(0.75 * Radius));
        C->TextOut(P.X, P.Y - HalfText, std::to_string(N));
    }
    C->Brush()->SetStyle(bsSolid);
    // Every fifth mark is a square of 2 * E + 1 pixels, so 3 by 3 at radius 70 where E is 1. The
    // others are single pixels.
    const int E = Rounded(0.02 * Radius);
    for (int I = 1; I <= kMinutesPerHour; ++I) {
        const TPoint P = AtAngle(Centre, I * kPi / 30 - kPi / 2, Rounded(0.92 * Radius));
        if (I % 5 == 0) {
            C->Brush()->SetColor(FColors->HourTicks());
            C->FillRect(TRect(P.X - E, P.Y - E, P.X + E + 1, P.Y + E + 1));
        } else {
            C->SetPixels(P.X, P.Y, FColors->MinuteTicks());
        }
    }
    int H, M, S, Ms;
    DecodeTime(FTime, H, M, S, Ms);
    C->Pen()->SetColor(FColors->Hands());
    C->Brush()->SetColor(FColors->Hands());
    // Each hand is a four-cornered kite: it starts at the centre, is widest at Base and ends in a
    // point at Tip, all as fractions of the radius. At radius 70 the minute hand reaches 56 pixels
    // out and is 3 pixels wide to either side.
    auto Hand = [&](double Angle, double Tip, double Base) {
        const TPoint T = AtAngle(Centre, Angle, Rounded(Tip * Radius));
        const TPoint B = AtAngle(Centre, Angle, Rounded(Base * Radius));
        const TPoint Across = AtAngle(TPoint(0, 0), Angle + kPi / 2, Rounded(0.04 * Radius));
        C->Polygon(
            {Centre, TPoint(B.X - Across.X, B.Y - Across.Y), T, TPoint(B.X + Across.X, B.Y + Across.Y)});
    };
    Hand(M * kPi / 30 - kPi / 2, 0.8, 0.25);
    // The hour hand points exactly at its number whatever the minute, so at 3:45 it is still on 3.
    // Drawn last, it lies over the minute hand.
    Hand((H % kHoursOnFace) * kPi / 6 - kPi / 2, 0.5, 0.15);
    SetTextAlign(C->Handle(), OldAlign);
}

void TRzTimePicker::Paint() {
    TCanvas* C = Canvas();
    const bool Themed = ThemeServices()->ThemesEnabled();
    // Laid out again before drawing, so the mouse handlers test against the rectangles that were
    // last painted.
    CalcRects();
    RECT Cap = FCaptionRect;
    if (Themed) {
        const RECT All = TRect(0, 0, Width(), Height());
        ThemeServices()->DrawElement(C->Handle(), ThemeServices()->GetElementDetails(teEditRoot), All);
        ThemeServices()->DrawElement(C->Handle(), ThemeServices()->GetElementDetails(thHeaderRoot), Cap);
    } else {
        TRzCustomPanel::Paint();
        const bool Flat = BorderOuter() == fsFlat || BorderOuter() == fsFlatBold;
        C->Brush()->SetColor(clBtnFace);
        DrawEdge(C->Handle(), &Cap, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | (Flat ? BF_FLAT : 0));
    }
    C->Font()->Assign(Font());
    TRect T = FCaptionRect;
    RzDrawText(C, FormatDateTime(FFormat.empty() ? kDefaultFormat : FFormat, FTime), T,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawClock(C, FClockRect, FCentre, FRadius);
    const int Y = FAMRect.Top - 5;
    if (Themed) {
        const RECT Sep = TRect(5, Y - 1, Width() - 5, Y + 2);
        ThemeServices()->DrawElement(C->Handle(), ThemeServices()->GetElementDetails(ttbSeparatorVertNormal),
                                     Sep);
    } else {
        C->Pen()->SetColor(clBtnShadow);
        C->MoveTo(5, Y);
        C->LineTo(Width() - 5, Y);
    }
    C->Brush()->SetColor(Color());
    PaintRadio(C, FAMRect, AMText(), !FPM);
    PaintRadio(C, FPMRect, PMText(), FPM);
    if (FShowSetButton) {
        RECT R = FSetRect;
        // The button looks pressed for as long as the left button is held after a press on it,
        // even when the pointer has moved off.
        const bool Pressed = FLeftDown && FPressed == prSet;
        if (Themed) {
            ThemeServices()->DrawElement(
                C->Handle(),
                ThemeServices()->GetElementDetails(Pressed ? tbPushButtonPressed : tbPushButtonNormal), R);
        } else {
            const bool Flat = BorderOuter() == fsFlat || BorderOuter() == fsFlatBold;
            C->Brush()->SetColor(clBtnFace);
            // BF_ADJUST shrinks R to the inside of the edge, and the text is then centred in that.
            // Pressed, it moves 2 pixels right and down with the button.
            DrawEdge(C->Handle(), &R,
                     Pressed ? EDGE_SUNKEN
                     : Flat  ? EDGE_ETCHED
                             : EDGE_RAISED,
                     BF_RECT | BF_MIDDLE | BF_ADJUST);
            if (Pressed) OffsetRect(&R, 2, 2);
        }
        TRect ST = R;
        C->Font()->Assign(Font());
        RzDrawText(C, SetText(), ST, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// ---- mouse, hint and keys

void TRzTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseDown(Button, Shift, X, Y);
    if (!ComponentState().Contains(csDesigning) && !InPopup && CanFocus()) SetFocus();
    const int DX = X - FCentre.X, DY = Y - FCentre.Y;
    if (Button == mbLeft) {
        FLeftDown = true;
        // The Set area answers only while the button is shown.
        if (Inside(FAMRect, X, Y))
            FPressed = prAM;
        else if (Inside(FPMRect, X, Y))
            FPressed = prPM;
        else if (FShowSetButton && Inside(FSetRect, X, Y))
            FPressed = prSet;
        else if (InClock(X, Y)) {
            FPressed = prClock;
            SetHour(GetHourFromXY(DX, DY));
        }
    } else if (Button == mbRight) {
        FRightDown = true;
        if (InClock(X, Y)) {
            FPressed = prClock;
            SetMinutes(GetMinuteFromXY(DX, DY, Shift.Contains(ssCtrl)));
        }
    }
    Invalidate();
}

void TRzTimePicker::MouseMove(TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseMove(Shift, X, Y);
    if (ShowHowToUseHint) UpdateHint(X, Y);
    // Only a press that began on the clock drags a hand, so sliding over from AM changes nothing.
    // Outside the clock's square the hand stays at its last position.
    if (FPressed != prClock || !InClock(X, Y)) return;
    // With both buttons held the left one wins and the hour follows the pointer.
    if (FLeftDown)
        SetHour(GetHourFromXY(X - FCentre.X, Y - FCentre.Y));
    else if (FRightDown)
        SetMinutes(GetMinuteFromXY(X - FCentre.X, Y - FCentre.Y, Shift.Contains(ssCtrl)));
}

// A part acts only if the button comes up over the same part it went down on, so sliding off
// before release cancels AM, PM or Set. On the clock the final position is set first and OnSetTime
// runs after it.
void TRzTimePicker::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseUp(Button, Shift, X, Y);
    const int DX = X - FCentre.X, DY = Y - FCentre.Y;
    if (Button == mbLeft) {
        if (FPressed == prAM && Inside(FAMRect, X, Y))
            ChangeToAM();
        else if (FPressed == prPM && Inside(FPMRect, X, Y))
            ChangeToPM();
        else if (FPressed == prSet && Inside(FSetRect, X, Y))
            SetBtnClick();
        else if (FPressed == prClock && InClock(X, Y)) {
            SetHour(GetHourFromXY(DX, DY));
            if (OnSetTime) OnSetTime(this);
        }
        FLeftDown = false;
    } else if (Button == mbRight) {
        if (FPressed == prClock && InClock(X, Y)) {
            SetMinutes(GetMinuteFromXY(DX, DY, Shift.Contains(ssCtrl)));
            if (OnSetTime) OnSetTime(this);
        }
        FRightDown = false;
    }
    // Either button coming up ends the press, so a drag with the other button still held stops
    // too.
    FPressed = prNone;
    Invalidate();
}

// Ends the press without running OnSetTime; a time already set during the drag is kept.
void TRzTimePicker::CancelPress() {
    if (FPressed == prNone && !FLeftDown && !FRightDown) return;
    FPressed = prNone;
    FLeftDown = FRightDown = false;
    Invalidate();
}

// Shows the how-to-use text below the picker while the pointer is over the clock, and removes it
// elsewhere. It runs on each mouse move, so the window is created once and activated again only if
// it is hidden or the picker has moved.
void TRzTimePicker::UpdateHint(int X, int Y) {
    if (ComponentState().Contains(csDesigning) || !GetActiveWindow()) return;
    if (!InClock(X, Y)) return ReleaseHint();
    if (!FHint) {
        FHint.reset(new THintWindow(nullptr));
        if (Application) FHint->SetColor(Application->HintColor);
    }
    const std::string Text = HowToUseText();
    TRect R = FHint->CalcHintRect(GetSystemMetrics(SM_CXSCREEN), Text, nullptr);
    const TPoint P = ClientToScreen(TPoint(0, Height()));
    R = TRect(P.X, P.Y, P.X + R.Width(), P.Y + R.Height());
    if (!IsWindowVisible(FHint->Handle()) || FHint->BoundsRect().TopLeft() != R.TopLeft())
        FHint->ActivateHint(R, Text);
    if (!FHintTimer) {
        FHintTimer = std::make_unique<TTimer>(nullptr);
        FHintTimer->SetInterval(kHintCheckInterval);
        // Checks the real cursor position once a second, which also catches a pointer that has
        // left the clock without a mouse message reaching the picker.
        FHintTimer->SetOnTimer([this](TObject*) {
            POINT C{};
            GetCursorPos(&C);
            const TPoint P = ScreenToClient(TPoint(C.x, C.y));
            if (!InClock(P.X, P.Y)) ReleaseHint();
        });
    }
    FHintTimer->SetEnabled(true);
}

// The window is destroyed but the timer is only stopped. This can run inside the timer's own
// handler, so the timer must outlive the call; UpdateHint starts it again.
void TRzTimePicker::ReleaseHint() {
    if (FHintTimer) FHintTimer->SetEnabled(false);
    if (!FHint) return;
    FHint.reset();
    Invalidate();
}

// Page Up and Up move the time later, Page Down and Down earlier. Each step can run OnChange but
// not OnSetTime, and Return acts only while the Set button is shown.
void TRzTimePicker::KeyDown(WORD& Key, TShiftState Shift) {
    TRzCustomPanel::KeyDown(Key, Shift);
    switch (Key) {
    case VK_PRIOR:
        AdjustHour(1);
        break;
    case VK_NEXT:
        AdjustHour(-1);
        break;
    case VK_UP:
        AdjustMinute(1);
        break;
    case VK_DOWN:
        AdjustMinute(-1);
        break;
    case VK_RETURN:
        if (FShowSetButton) SetBtnClick();
        break;
    default:
        break;
    }
}

void TRzTimePicker::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        TRzCustomPanel::Dispatch(Message);
        // Asks the dialog for the arrow keys; otherwise they would move the focus and not reach
        // KeyDown.
        Message.Result |= DLGC_WANTARROWS;
        return;
    // Nothing is erased here; the background is left to Paint.
    case WM_ERASEBKGND:
        Message.Result = 0;
        return;
    case CM_DIALOGCHAR:
        // The accelerators are matched against the texts in use, AM first, then PM, then Set. A
        // match is marked as handled; a character that fits none, or a disabled picker, goes on to
        // the base class.
        if (Enabled()) {
            if (IsAccel(Message.WParam, AMText()))
                ChangeToAM();
            else if (IsAccel(Message.WParam, PMText()))
                ChangeToPM();
            else if (IsAccel(Message.WParam, SetText()))
                SetBtnClick();
            else
                break;
            Message.Result = 1;
            return;
        }
        break;
    case CM_MOUSEENTER:
        TRzCustomPanel::Dispatch(Message);
        // Shows the hint on entry without waiting for the first mouse move.
        if (ShowHowToUseHint) {
            const TPoint P = CursorPosition();
            UpdateHint(P.X, P.Y);
        }
        return;
    case CM_MOUSELEAVE:
        TRzCustomPanel::Dispatch(Message);
        ReleaseHint();
        return;
    case CM_FONTCHANGED:
        TRzCustomPanel::Dispatch(Message);
        // The base class handles the change first, then digit size, natural size and layout are
        // worked out again from the font.
        Remeasure();
        return;
    case CM_ENTER:
    case CM_EXIT:
        TRzCustomPanel::Dispatch(Message);
        // The outline of the face depends on the focus, so it has to be redrawn on both entry and
        // exit.
        Invalidate();
        return;
    default:
        break;
    }
    TRzCustomPanel::Dispatch(Message);
}
