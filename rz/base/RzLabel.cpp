/*
 * Draws a caption flat, rotated or along an arc, with raised, recessed or shadowed text inside an
 * optional border, and lets it blink, change colour under the pointer or open a link. Paint draws
 * the border and background, then hands over to Draw3DText or DrawArcText; both leave the order
 * and colours of the text copies to DrawEffects. The text colour comes from FCurrentColor, which
 * follows the font through CM_FONTCHANGED and the blink state through CM_BLINK. One timer list
 * shared by the labels sends the blink messages, so blinking labels change together. FixClientRect
 * and AdjustForBorders translate between outer size and text area.
 */
#include "rz/base/RzLabel.h"

#include "platform/core/Filer.h"
#include "platform/core/Math.h"
#include "platform/core/Text.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzCommon.h"
#include "rz/base/RzOldPropReader.h"
#include "rz/base/RzShellUtils.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace win;

// Indexed directly by a TRzCondenseCaption value, so the entries must stay in the order of that
// enum.
const UINT CondenseCaptionFlags[3] = {0, DT_END_ELLIPSIS, DT_PATH_ELLIPSIS};

// Shared by the labels: the first one constructed creates it, and the destructor of the last one
// registered frees it. Code that may run without a label has to test it for null.
TRzBlinkingControlsList* BlinkingControls = nullptr;

namespace {

constexpr int kFullCircle = 360;
constexpr double kPi = 3.14159265358979323846;

double Radians(double Degrees) {
    return Degrees * kPi / 180.0;
}

// How far a border style moves the text in on each of its sides.
int BorderInset(TFrameStyleEx Style, int BevelWidth) {
    switch (Style) {
    case fsFlat:
        return 1;
    case fsStatus:
    case fsPopup:
        return BevelWidth;
    case fsGroove:
    case fsBump:
    case fsLowered:
    case fsButtonDown:
    case fsRaised:
    case fsButtonUp:
        return 2;
    default:
        return 0;
    }
}

} // namespace

// The remainder of a negative angle is negative in C++, hence the added circle and the second
// remainder: -90 becomes 270, 720 becomes 0.
int NormalizeAngle(int Angle) {
    return ((Angle % kFullCircle) + kFullCircle) % kFullCircle;
}

// ---- TRzBlinkingControlsList ----

TRzBlinkingControlsList::TRzBlinkingControlsList() : FTimer(std::make_unique<TTimer>(nullptr)) {
    // The timer runs for as long as the list exists, whether or not a label is blinking; Tick
    // finds out at each beat which ones are.
    FTimer->SetInterval(BlinkIntervalOff);
    FTimer->SetOnTimer([this](TObject*) { Tick(); });
    FTimer->SetEnabled(true);
}

TRzBlinkingControlsList::~TRzBlinkingControlsList() = default;

void TRzBlinkingControlsList::Add(TControl* Control) {
    if (std::find(FControls.begin(), FControls.end(), Control) == FControls.end())
        FControls.push_back(Control);
}

void TRzBlinkingControlsList::Remove(TControl* Control) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
}

unsigned TRzBlinkingControlsList::TimerInterval() const {
    return FTimer->Interval();
}

void TRzBlinkingControlsList::Tick() {
    // The interval loaded here is the length of the phase that now begins. In the bsOff phase
    // labels show their blink colour, and it lasts BlinkIntervalOn; the bsOn phase shows the
    // normal colour and lasts BlinkIntervalOff.
    if (FState == bsOn) {
        FState = bsOff;
        FTimer->SetInterval(BlinkIntervalOn);
    } else {
        FState = bsOn;
        FTimer->SetInterval(BlinkIntervalOff);
    }
    // Windowless labels hear the messages too: they go to the control objects, not to windows.
    const std::vector<TControl*> controls = FControls;
    // Going through a copy keeps the iteration valid when a message handler adds or removes a
    // label. Each control is asked first, so one that does not blink gets no repaint.
    for (TControl* control : controls)
        if (control->Perform(CM_GETBLINKING, 0, 0) == 1) control->Perform(CM_BLINK, FState, 0);
}

// ---- TRzLabel ----

TRzLabel::TRzLabel(TComponent* AOwner) : TLabel(AOwner) {
    FBorder.FlatColorAdjustment = kDefaultFlatColorAdjustment;
    FNormalColor = FCurrentColor = FSavedFontColor = Font()->Color();
    if (!BlinkingControls) BlinkingControls = new TRzBlinkingControlsList;
    BlinkingControls->Add(this);
    // While this flag is set, Dispatch swallows CM_PARENTCOLORCHANGED, so the two colour calls
    // below do not reach the inherited handling of that message during construction.
    FConstructing = true;
    SetColor(clBtnFace);
    SetParentColor(true);
    FConstructing = false;
}

TRzLabel::~TRzLabel() {
    FFrameController.Set(nullptr);
    if (BlinkingControls) {
        BlinkingControls->Remove(this);
        if (BlinkingControls->Count() == 0) FreeAndNil(BlinkingControls);
    }
}

void TRzLabel::DefineProperties(TFiler* Filer) {
    TLabel::DefineProperties(Filer);
    // Stored by earlier versions; read and dropped.
    Filer->DefineProperty("FrameSides", &TRzOldPropReader::ReadOldSetProp, &TRzOldPropReader::WriteOldProp,
                          false);
}

void TRzLabel::Loaded() {
    TLabel::Loaded();
    if (FRotation == roNone && FAngle != 0) FRotation = roFlat;
    // SetAngle and SetRotation leave the font alone during loading, as its properties may still be
    // coming from the stream. The TrueType check they skipped is made up for here.
    if (FRotation != roNone && !FontIsTrueType()) Font()->SetName(kRotatableFace);
    // CM_FONTCHANGED does not copy the colour during loading, so the streamed font colour is taken
    // over at this point.
    FNormalColor = FCurrentColor = Font()->Color();
}

void TRzLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TLabel::Notification(AComponent, Operation);
    FFrameController.Notification(AComponent, Operation);
}

bool TRzLabel::FontIsTrueType() {
    return IsTrueTypeFont(Font());
}

void TRzLabel::Dispatch(TMessage& Message) {
    const bool loading = ComponentState().Contains(csLoading);
    switch (Message.Msg) {
    case CM_GETBLINKING:
        Message.Result = FBlinking ? 1 : 0;
        return;
    case CM_BLINK:
        Blink(static_cast<TBlinkState>(Message.WParam));
        return;
    case CM_PARENTCOLORCHANGED:
        if (FConstructing) return;
        break;
    case CM_FONTCHANGED:
        if (!loading) {
            // This is how a new font colour, including the fly-by colour, reaches the painted
            // text. A blinking label is left out, because its FCurrentColor belongs to the current
            // blink phase.
            if (!FBlinking) FNormalColor = FCurrentColor = Font()->Color();
            // Only TrueType fonts are rotated here, so choosing another kind of font drops the
            // angle. SetAngle and SetRotation work the other way round and replace the font.
            if (FAngle != 0 && !FontIsTrueType()) FAngle = 0;
        }
        break;
    case CM_TEXTCHANGED:
        // The inherited handling comes first, so that the repaint already sees its results.
        TLabel::Dispatch(Message);
        Repaint();
        return;
    case CM_MOUSEENTER:
        TLabel::Dispatch(Message);
        if (FFlyByEnabled) {
            // The colour has to be saved before the font is changed, and FFlyByShown records that
            // there is something for RestoreFlyByColor to put back.
            FSavedFontColor = Font()->Color();
            FFlyByShown = true;
            Font()->SetColor(FFlyByColor);
        }
        MouseEnter();
        return;
    case CM_MOUSELEAVE:
        TLabel::Dispatch(Message);
        RestoreFlyByColor();
        MouseLeave();
        return;
    default:
        break;
    }
    TLabel::Dispatch(Message);
}

void TRzLabel::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TRzLabel::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TRzLabel::Blink(TBlinkState State) {
    FBlinkState = State;
    // FNormalColor keeps the colour to return to, so the font itself is never touched by blinking.
    FCurrentColor = State == bsOff ? FBlinkColor : FNormalColor;
    Repaint();
}

void TRzLabel::CustomFramingChanged() {
    TRzFrameController* controller = FFrameController.Controller();
    if (!controller || !controller->FrameVisible()) return;
    FBorder.BorderOuter = controller->FrameStyle();
    FBorder.BorderSides = controller->FrameSides();
    FBorder.FlatColor = controller->FrameColor();
    FBorder.FlatColorAdjustment = 0;
    SetColor(controller->Color());
    SetParentColor(controller->ParentColor());
    // Derived only after both Color and ParentColor are set, so that the edges are shaded from the
    // colour the label ends up with.
    FBorder.BorderHighlight = LighterColor(Color(), 100);
    FBorder.BorderShadow = DarkerColor(Color(), 50);
    Invalidate();
}

// ---- setters ----

void TRzLabel::SetAngle(int Value) {
    if (Value == FAngle) return;
    // Stored normalized, because Draw3DText compares FAngle with exactly 0, 90, 180 and 270; an
    // angle of 450 has to arrive there as 90.
    FAngle = NormalizeAngle(Value);
    if (!ComponentState().Contains(csLoading) && FAngle != 0 && !FontIsTrueType())
        Font()->SetName(kRotatableFace);
    // A plain label that gets an angle becomes a flat rotated one. This precedes AdjustBounds,
    // whose size calculation depends on FRotation.
    if (FAngle != 0 && FRotation == roNone) FRotation = roFlat;
    AdjustBounds();
    Invalidate();
}

void TRzLabel::SetRotation(TRotation Value) {
    if (Value == FRotation) return;
    FRotation = Value;
    if (!ComponentState().Contains(csLoading) && Value != roNone && !FontIsTrueType())
        Font()->SetName(kRotatableFace);
    if (Value == roNone) FAngle = 0;
    // Changing to roFlat resets the angle, so code that switches from a curve must set Rotation
    // first and Angle after it. When Angle 45 comes first on a plain label, SetAngle has already
    // chosen roFlat; setting roFlat again then returns at the top and the 45 survives.
    if (Value == roFlat) {
        FAngle = 0;
        FCenterPoint = cpCenter;
    }
    Invalidate();
}

// Generates the setters that need nothing beyond a change test, the assignment and a repaint
// request. A property with further effects, such as Angle or Blinking, has its setter written out
// instead.
#define RZ_LABEL_SETTER(Name, Type, Field)                                                                   \
    void TRzLabel::Set##Name(Type Value) {                                                                   \
        if (Value == Field) return;                                                                          \
        Field = Value;                                                                                       \
        Invalidate();                                                                                        \
    }
RZ_LABEL_SETTER(CenterPoint, TCenterPoint, FCenterPoint)
RZ_LABEL_SETTER(TextStyle, TTextStyle, FTextStyle)
RZ_LABEL_SETTER(LightTextStyle, bool, FLightTextStyle)
RZ_LABEL_SETTER(HighlightColor, TColor, FHighlightColor)
RZ_LABEL_SETTER(ShadowColor, TColor, FShadowColor)
RZ_LABEL_SETTER(ShadowDepth, int, FShadowDepth)
RZ_LABEL_SETTER(BlinkColor, TColor, FBlinkColor)
RZ_LABEL_SETTER(FlyByColor, TColor, FFlyByColor)
RZ_LABEL_SETTER(BorderOuter, TFrameStyleEx, FBorder.BorderOuter)
RZ_LABEL_SETTER(BorderInner, TFrameStyleEx, FBorder.BorderInner)
RZ_LABEL_SETTER(BorderSides, TSides, FBorder.BorderSides)
RZ_LABEL_SETTER(BorderWidth, int, FBorder.BorderWidth)
RZ_LABEL_SETTER(BevelWidth, int, FBorder.BevelWidth)
RZ_LABEL_SETTER(BorderColor, TColor, FBorder.BorderColor)
RZ_LABEL_SETTER(BorderHighlight, TColor, FBorder.BorderHighlight)
RZ_LABEL_SETTER(BorderShadow, TColor, FBorder.BorderShadow)
RZ_LABEL_SETTER(FlatColor, TColor, FBorder.FlatColor)
RZ_LABEL_SETTER(FlatColorAdjustment, int, FBorder.FlatColorAdjustment)
#undef RZ_LABEL_SETTER

void TRzLabel::SetBlinking(bool Value) {
    if (Value == FBlinking) return;
    FBlinking = Value;
    if (Value) return; // the next tick starts it
    // A label that no longer blinks gets no more CM_BLINK, so it must return to its normal colour
    // here or it could stay in the blink colour.
    FBlinkState = bsOn;
    FCurrentColor = FNormalColor;
    Repaint();
}

std::uint16_t TRzLabel::BlinkIntervalOn() const {
    return BlinkingControls ? BlinkingControls->BlinkIntervalOn : TRzBlinkingControlsList::kDefaultInterval;
}

// Changes the shared list and therefore the rhythm of every blinking label. The running timer
// keeps its present interval until a later tick loads the new one.
void TRzLabel::SetBlinkIntervalOn(std::uint16_t Value) {
    if (BlinkingControls) BlinkingControls->BlinkIntervalOn = Value;
}

std::uint16_t TRzLabel::BlinkIntervalOff() const {
    return BlinkingControls ? BlinkingControls->BlinkIntervalOff : TRzBlinkingControlsList::kDefaultInterval;
}

void TRzLabel::SetBlinkIntervalOff(std::uint16_t Value) {
    if (BlinkingControls) BlinkingControls->BlinkIntervalOff = Value;
}

void TRzLabel::SetCondenseCaption(TRzCondenseCaption Value) {
    if (Value == FCondenseCaption) return;
    FCondenseCaption = Value;
    // An automatically sized label would grow to fit its text, leaving nothing to shorten. Going
    // back to ccNone does not turn AutoSize on again.
    if (Value != ccNone) SetAutoSize(false);
    Invalidate();
}

void TRzLabel::SetFlyByEnabled(bool Value) {
    if (Value == FFlyByEnabled) return;
    FFlyByEnabled = Value;
    if (!Value) RestoreFlyByColor();
}

void TRzLabel::RestoreFlyByColor() {
    // Only a colour that was saved at entry goes back: a label whose fly-by was switched on while
    // the pointer was already over it has nothing to restore.
    if (!FFlyByShown) return;
    FFlyByShown = false;
    Font()->SetColor(FSavedFontColor);
}

// ---- geometry ----

void TRzLabel::FixClientRect(TRect& Rect, bool Shrink) {
    // BorderWidth is taken off all four sides, while the outer and inner styles count only on the
    // sides in BorderSides. With BorderWidth 2, an outer fsFlat, no inner style and all sides
    // shown, (0, 0, 100, 20) becomes (3, 3, 97, 17).
    if (Shrink) {
        const int w = FBorder.BorderWidth;
        Rect = {Rect.Left + w, Rect.Top + w, Rect.Right - w, Rect.Bottom - w};
    }
    for (TFrameStyleEx style : {FBorder.BorderOuter, FBorder.BorderInner}) {
        const int inset = BorderInset(style, FBorder.BevelWidth);
        if (FBorder.BorderSides.Contains(sdLeft)) Rect.Left += inset;
        if (FBorder.BorderSides.Contains(sdTop)) Rect.Top += inset;
        if (FBorder.BorderSides.Contains(sdRight)) Rect.Right -= inset;
        if (FBorder.BorderSides.Contains(sdBottom)) Rect.Bottom -= inset;
    }
}

// Expects a text rectangle at the origin, so only Right and Bottom have to grow. With an outer
// fsGroove on all sides, no border width and no inner style, 50 x 13 becomes 54 x 17.
void TRzLabel::AdjustForBorders(TRect& Rect) {
    const int amounts[] = {BorderInset(FBorder.BorderOuter, FBorder.BevelWidth), FBorder.BorderWidth,
                           BorderInset(FBorder.BorderInner, FBorder.BevelWidth)};
    for (int amount : amounts) {
        for (TSide side : {sdLeft, sdRight})
            if (FBorder.BorderSides.Contains(side)) Rect.Right += amount;
        for (TSide side : {sdTop, sdBottom})
            if (FBorder.BorderSides.Contains(side)) Rect.Bottom += amount;
    }
    if (FRotation == roNone && FTextStyle == tsShadow) {
        Rect.Right += FShadowDepth;
        Rect.Bottom += FShadowDepth;
    }
    if (FRotation == roFlat && FAngle != 0 && FAngle != 180) {
        if (FTextStyle == tsShadow) {
            Rect.Right += FShadowDepth / 2;
            Rect.Bottom += FShadowDepth / 2;
        }
        // Replaces the text size by the box around the turned text. At 30 degrees, 100 x 20 gives
        // 0.866 * 100 + 0.5 * 20, about 97, by 0.5 * 100 + 0.866 * 20, about 67.
        const double w = Rect.Right, h = Rect.Bottom;
        double a = Radians(FAngle % 90);
        // The remainder is 0 for 90 and 270, which would keep the unrotated size. Adding a quarter
        // turn swaps the sides, so 100 x 20 becomes 20 x 100.
        if (FAngle == 90 || FAngle == 270) a += Radians(90);
        Rect.Right = Round(std::cos(a) * w + std::sin(a) * h);
        Rect.Bottom = Round(std::sin(a) * w + std::cos(a) * h);
    }
}

void TRzLabel::AdjustBounds() {
    // During loading the caption, font and borders may be incomplete, so no size is computed from
    // them.
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !AutoSize()) return;
    TRect r = ClientRect();
    FixClientRect(r, true);
    // Moved to the origin, the rectangle's Right and Bottom are its width and height. The width
    // matters under word wrap, where DT_CALCRECT breaks lines at it and extends the height.
    r = Moved(r, -r.Left, -r.Top);
    HDC dc = GetDC(nullptr);
    UINT flags = DT_EXPANDTABS | DT_CALCRECT | CondenseCaptionFlags[FCondenseCaption];
    if (WordWrap()) flags |= DT_WORDBREAK;
    if (!ShowAccelChar()) flags |= DT_NOPREFIX;
    std::string text = GetLabelText();
    if (text.empty()) text = " "; // an empty caption still measures one line
    HGDIOBJ oldFont = SelectObject(dc, ToObject(Font()->Handle()));
    RECT measured = r;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags);
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    r = measured;
    AdjustForBorders(r);
    int left = Left();
    TAlignment alignment = Alignment();
    if (UseRightToLeftAlignment()) ChangeBiDiModeAlignment(alignment);
    // Keeps the right edge in place: a label at 100 with width 80 that shrinks to 60 moves to 120,
    // and its edge stays at 180. The alignment was mirrored first for right-to-left layouts.
    if (alignment == taRightJustify) left += Width() - r.Right;
    SetBounds(left, Top(), r.Right, r.Bottom);
}

// Returns the anchor of the text and, through the parameters, the room around it. Flat text uses
// the middle of the label whatever FCenterPoint says. For a curve in a 100 x 40 label with border
// width 2, cpUpperCenter gives the point (50, 2) and the radii 46 and 36.
TPoint TRzLabel::CenterPoint(int& RadiusX, int& RadiusY) const {
    const int bw = FBorder.BorderWidth, w = Width(), h = Height(), b2 = 2 * bw;
    if (FRotation == roFlat) {
        RadiusX = w - b2;
        RadiusY = h - b2;
        return {w / 2, h / 2};
    }
    switch (FCenterPoint) {
    case cpUpperLeft:
        RadiusX = w - b2, RadiusY = h - b2;
        return {bw, bw};
    case cpUpperCenter:
        RadiusX = w / 2 - b2, RadiusY = h - b2;
        return {w / 2, bw};
    case cpUpperRight:
        RadiusX = w - b2, RadiusY = h - b2;
        return {w - bw, bw};
    case cpLeftCenter:
        RadiusX = w - b2, RadiusY = h / 2 - b2;
        return {bw, h / 2};
    case cpRightCenter:
        RadiusX = w - b2, RadiusY = h / 2 - b2;
        return {w - bw, h / 2};
    case cpLowerLeft:
        RadiusX = w - b2, RadiusY = h - b2;
        return {bw, h - bw};
    case cpLowerCenter:
        RadiusX = w / 2 - b2, RadiusY = h - b2;
        return {w / 2, h - bw};
    case cpLowerRight:
        RadiusX = w - b2, RadiusY = h - b2;
        return {w - bw, h - bw};
    case cpCenter:
    default:
        RadiusX = w / 2 - b2, RadiusY = h / 2 - b2;
        return {w / 2, h / 2};
    }
}

// ---- painting ----

int TRzLabel::DrawTextIn(const std::string& Text, TRect& Rect, UINT Flags, TColor Color) {
    // The font, colour and background mode of the canvas DC are put back afterwards. Rect returns
    // what DrawText made of it, which is how AdjustForLayout gets its measurement with
    // DT_CALCRECT.
    HDC dc = Canvas()->Handle();
    HGDIOBJ oldFont = SelectObject(dc, ToObject(Canvas()->Font()->Handle()));
    COLORREF oldColor = SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Color)));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT r = Rect;
    int height = DrawText(dc, Text.c_str(), static_cast<int>(Text.size()), &r, Flags);
    Rect = r;
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
    return height;
}

void TRzLabel::DrawRotated(const std::string& Text, int X, int Y, const TRect& Clip, TColor Color) {
    HDC dc = Canvas()->Handle();
    HFONT rotated = RotateFont(Canvas()->Font(), FAngle);
    HGDIOBJ oldFont = SelectObject(dc, ToObject(rotated));
    COLORREF oldColor = SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Color)));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT clip = Clip;
    ExtTextOut(dc, X, Y, ETO_CLIPPED, &clip, Text.c_str(), static_cast<UINT>(Text.size()), nullptr);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
    // The rotated font belongs to this call. It may be deleted only after the old font is selected
    // back, since GDI does not allow deleting a font still selected into a DC.
    DeleteObject(ToObject(rotated));
}

void TRzLabel::AdjustForLayout(const std::string& Text, UINT Flags, TRect& Rect) {
    if (Layout() != tlTop) {
        TRect measured = Rect;
        DrawTextIn(Text, measured, Flags | DT_CALCRECT | CondenseCaptionFlags[FCondenseCaption],
                   FCurrentColor);
        // The space left below the text. With height 40, no border width and text ending at 13,
        // room is 27: bottom layout moves the text down by 27, centred layout by 13.
        const int room = Height() - FBorder.BorderWidth - measured.Bottom;
        Rect = Moved(Rect, 0, Layout() == tlBottom ? room : room / 2);
    }
    // A shadow falls to the right and below, so text set against the right or bottom edge steps
    // back by the depth to leave space for it.
    if ((Flags & DT_RIGHT) && FTextStyle == tsShadow) Rect = Moved(Rect, -FShadowDepth, 0);
    if (Layout() == tlBottom && FTextStyle == tsShadow) Rect = Moved(Rect, 0, -FShadowDepth);
}

void TRzLabel::Paint() {
    TCanvas* canvas = Canvas();
    // A copy, so that the colours known only at paint time do not alter the stored border
    // settings. Without a parent the label's own colour stands in for the parent's.
    TRzBorderLook look = FBorder;
    look.Color = Color();
    look.ParentColor = Parent() ? Parent()->Color() : Color();
    look.Transparent = Transparent();
    TRect inner = DrawInnerOuterBorders(canvas, ClientRect(), look);
    canvas->Brush()->SetColor(Color());
    if (!Transparent()) canvas->FillRect(inner);
    // Set after the fill, which needs a solid brush, and before the text, which must not paint
    // over the background.
    canvas->Brush()->SetStyle(bsClear);
    if (FRotation == roCurve)
        DrawArcText();
    else
        Draw3DText();
}

// Calls CopyAt once per layer from back to front, so the text itself comes last and lies on top.
// CopyAt decides how a layer is drawn, which lets straight, rotated and curved text share the same
// effects.
void TRzLabel::DrawEffects(const std::function<void(int DX, int DY, TColor Color)>& CopyAt, int ShadowOffset,
                           int TextOffset) {
    // A disabled label ignores its text style and its blink or fly-by colour.
    if (!Enabled()) {
        // Engraved: a highlight copy down and right under the text in the shadow colour.
        CopyAt(1, 1, clBtnHighlight);
        CopyAt(0, 0, clBtnShadow);
        return;
    }
    if (FTextStyle == tsRaised || FTextStyle == tsRecessed) {
        // The light style keeps only the highlight copy.
        const bool raised = FTextStyle == tsRaised;
        // Raised text has its shadow at (1, 1) and its highlight at (-1, -1); recessed text swaps
        // the two colours. With the light style, raised text keeps only the copy at (-1, -1) and
        // recessed text only the one at (1, 1).
        if (!raised || !FLightTextStyle) CopyAt(1, 1, raised ? FShadowColor : FHighlightColor);
        if (raised || !FLightTextStyle) CopyAt(-1, -1, raised ? FHighlightColor : FShadowColor);
    } else if (FTextStyle == tsShadow) {
        CopyAt(ShadowOffset, ShadowOffset, FShadowColor);
    }
    CopyAt(TextOffset, TextOffset, FCurrentColor);
}

void TRzLabel::Draw3DText() {
    TRect r = ClientRect();
    FixClientRect(r, true);
    TAlignment alignment = Alignment();
    if (UseRightToLeftAlignment()) ChangeBiDiModeAlignment(alignment);
    UINT flags = DrawTextAlignments[alignment] | DT_EXPANDTABS;
    if (UseRightToLeftReading()) flags |= DT_RTLREADING;
    if (WordWrap()) flags |= DT_WORDBREAK;
    if (!ShowAccelChar()) flags |= DT_NOPREFIX;
    flags |= CondenseCaptionFlags[FCondenseCaption];
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const std::string text = GetLabelText();
    int rx = 0, ry = 0;
    TPoint p = CenterPoint(rx, ry);
    // Half the shadow depth, used for rotated text to spread the shadow and the text about one
    // anchor. With depth 4, left alignment and angle 0, the anchor is Left + 2, the text starts at
    // Left and the shadow at Left + 4.
    const int e = FTextStyle == tsShadow ? FShadowDepth / 2 : 0;

    if (FRotation == roFlat) {
        const int q = canvas->TextHeight("Pp") / 4;
        const int h = canvas->TextHeight("Pp") + e;
        const int w = canvas->TextWidth(text) + e;
        const double ca = Radians(FAngle + 90);
        const bool centred = (flags & DT_CENTER) != 0, right = (flags & DT_RIGHT) != 0;
        UINT align = TA_BASELINE;
        // Alignment is honoured only at the four right angles, where the anchor is computed from
        // the matching edge of r. At 90 degrees the text runs upwards, so left-aligned text starts
        // at the bottom edge; at 270 it starts at the top.
        switch (FAngle) {
        case 0:
            align = centred ? TA_CENTER : 0;
            if (right)
                p.X = r.Right - w - e;
            else if (!centred)
                p.X = r.Left + e;
            p.Y -= h / 2;
            break;
        case 90:
            // The cosine of 180 degrees is -1, so the baseline moves right by a quarter of the
            // text height. That brings the letters, which stand to the left of the baseline,
            // closer to the middle of the label.
            p.X -= Round(std::cos(ca) * q);
            p.Y = centred ? r.Bottom - (r.Bottom - w) / 2 : right ? r.Top + w + e : r.Bottom - e;
            break;
        case 180:
            p.X = centred ? r.Right - (r.Right - w) / 2 : right ? r.Left + w : r.Right - e;
            p.Y -= h / 4;
            break;
        case 270:
            p.X -= Round(std::cos(ca) * q);
            p.Y = centred ? (r.Bottom - w) / 2 : right ? r.Bottom - w - e : r.Top + e;
            break;
        default:
            // Shifts the baseline at right angles to the text, towards the foot of the letters, by
            // a quarter of the text height. At 45 degrees that is about 0.7 * q both right and
            // down, and the text is then centred on that point.
            p.X -= Round(std::cos(ca) * q);
            p.Y += Round(std::sin(ca) * q);
            align = TA_CENTER | TA_BASELINE;
            break;
        }
        SetTextAlign(canvas->Handle(), align);
    }

    auto copyAt = [&](int DX, int DY, TColor Color) {
        if (FRotation == roFlat) {
            DrawRotated(text, p.X + DX, p.Y + DY, r, Color);
            return;
        }
        // Each copy starts again from the untouched r, so layout shifts and effect offsets do not
        // add up from one layer to the next.
        TRect copy = r;
        AdjustForLayout(text, flags, copy);
        copy = Moved(copy, DX, DY);
        DrawTextIn(text, copy, flags, Color);
    };

    // Rotated, the shadow copy lies half its depth out and the text half its depth back.
    const int shadow = FRotation == roFlat ? e : FShadowDepth;
    const int back = FRotation == roFlat && FTextStyle == tsShadow ? -e : 0;
    DrawEffects(copyAt, shadow, back);
    // The DC must get its default alignment back, because later text output, DrawText included,
    // depends on it.
    if (FRotation == roFlat) SetTextAlign(canvas->Handle(), 0);
}

void TRzLabel::DrawArcText() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const std::string text = GetLabelText();
    int rx = 0, ry = 0;
    const TPoint p = CenterPoint(rx, ry);
    // The radius is also the divisor for the step between letters below.
    if (rx == 0) return; // no room for an arc
    // The angle of the first letter, counted anticlockwise from straight above the centre point: 0
    // puts it at the top, 90 to the left.
    double a = Radians(FAngle);
    SetTextAlign(canvas->Handle(), TA_CENTER | TA_BASELINE);
    const int th = canvas->TextHeight("Yy");
    // Letters are spaced evenly by the width of a "w" plus 2 pixels, whatever their own width. Arc
    // length divided by radius gives radians: with a "w" of 10 and a radius of 60, the step is
    // 0.2, about 11 degrees.
    const double step = (canvas->TextWidth("w") + 2) / static_cast<double>(rx);
    const TRect clip = ClientRect();
    for (char c : text) {
        const std::string one(1, c);
        // The radii are reduced by the text height, so that the letters, which stand outwards from
        // this baseline point, stay within them. Unequal radii give an ellipse.
        const int x = p.X - Round(std::sin(a) * (rx - th));
        const int y = p.Y - Round(std::cos(a) * (ry - th));
        // Turned by its own position angle, each letter stands upright on the arc. One font serves
        // all effect copies of the letter and is deleted once DrawEffects is done.
        HFONT turned = RotateFont(canvas->Font(), Round(a * 180.0 / kPi));
        auto draw = [&](int X, int Y, TColor Color) {
            HDC dc = canvas->Handle();
            HGDIOBJ old = SelectObject(dc, ToObject(turned));
            COLORREF oldColor = SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Color)));
            int oldMode = SetBkMode(dc, TRANSPARENT);
            RECT r = clip;
            ExtTextOut(dc, X, Y, ETO_CLIPPED, &r, one.c_str(), 1, nullptr);
            SetBkMode(dc, oldMode);
            SetTextColor(dc, oldColor);
            SelectObject(dc, old);
        };
        DrawEffects([&](int DX, int DY, TColor Color) { draw(x + DX, y + DY, Color); }, FShadowDepth, 0);
        DeleteObject(ToObject(turned));
        // A falling angle moves on clockwise, so the text reads from left to right over the top of
        // the arc.
        a -= step;
    }
    SetTextAlign(canvas->Handle(), 0);
}

// ---- TRzURLLabel ----

TRzURLLabel::TRzURLLabel(TComponent* AOwner) : TRzLabel(AOwner) {
    // This system is never one of the oldest, so the system's hand cursor serves.
    if (Screen) Screen->SetCursors(kHandCursor, LoadCursor(0, IDC_HAND));
    SetCursor(kHandCursor);
    SetTextStyle(tsNormal);
    Font()->SetColor(clHighlight);
    Font()->SetStyle(TFontStyles{fsUnderline});
}

// The change goes through the font, so CM_FONTCHANGED passes it on to the colour that is painted.
// Callers must update the flag or colour field first, as it is read here.
void TRzURLLabel::UpdateFontColor() {
    Font()->SetColor(FVisited ? FVisitedColor : FUnvisitedColor);
}

void TRzURLLabel::SetVisited(bool Value) {
    if (Value == FVisited) return;
    FVisited = Value;
    UpdateFontColor();
    Invalidate();
}

void TRzURLLabel::SetUnvisitedColor(TColor Value) {
    if (Value == FUnvisitedColor) return;
    FUnvisitedColor = Value;
    UpdateFontColor();
    Invalidate();
}

void TRzURLLabel::SetVisitedColor(TColor Value) {
    if (Value == FVisitedColor) return;
    FVisitedColor = Value;
    UpdateFontColor();
    Invalidate();
}

void TRzURLLabel::Click() {
    // The inherited Click runs first, so a handler called from it can still change URL or Caption
    // before the target is read.
    TRzLabel::Click();
    // A URL of nothing but blanks counts as empty and the caption is used instead: with URL "  "
    // and caption " readme.txt ", the target is "readme.txt".
    const std::string target = Trim(Trim(URL).empty() ? Caption() : URL);
    // With neither a URL nor a caption there is nothing to open, and the label keeps its unvisited
    // state.
    if (target.empty()) return;
    // A failure stays silent. (The other platform then offers its open-with choice for a page; this one
    // has no such dialog, and its opener already asks the desktop for any program that fits.)
    if (RzShellOpen(target)) SetVisited(true);
}
