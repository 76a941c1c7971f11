/*
 * Runs a windowed push button in two layers: a base that tracks the mouse, focus and caption
 * effects, and a button on top that adds groups, keys, dialog handling and the painted looks.
 * Mouse and Space handlers set FPressed and refresh the display; releasing leads to ChangeState,
 * which first toggles a grouped button's down state and then runs Click. Enter, Escape and
 * accelerator keys arrive as dialog messages and go to Click without toggling. Buttons of one
 * group share no object: they keep themselves exclusive through a message broadcast by their
 * parent. Paint derives the whole look from FPressed, FState, FDown, FActive, FMouseOver and
 * FClicking, so code that changes one of these must also ask for a repaint.
 */
#include "rz/base/RzButton.h"

#include "platform/core/Filer.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/win/Keys.h"
#include "rz/base/RzThemeSrv.h"

using namespace win;

namespace {
constexpr std::uint8_t kHoverLighten = 30;
constexpr std::uint8_t kHoverDarken = 30;
constexpr std::uint8_t kComplementLuminance = 180;

// Halves rounding down, where plain division rounds towards zero: -3 gives -2 here, not -1.
// Draw3DText needs it when the caption is taller than its rectangle and the sum turns negative.
int FloorHalf(int V) {
    return V >= 0 ? V / 2 : -((-V + 1) / 2);
}

} // namespace

// The actual type takes both colours straight from the hot-track colour, 30 lighter and 30 darker.
// Any other type starts from its complement at a fixed luminance and darkens that for the second
// colour.
TRzHoverColors HoverColors(TColor HotTrackColor, TRzHotTrackColorType Type) {
    if (Type == htctActual)
        return {LighterColor(HotTrackColor, kHoverLighten), DarkerColor(HotTrackColor, kHoverDarken)};
    const TColor Base = ComplementaryColor(HotTrackColor, kComplementLuminance);
    return {Base, DarkerColor(Base, kHoverDarken)};
}

// ---- the drawn button base -----------------------------------------------------------------------

TRzCustomButton::TRzCustomButton(TComponent* AOwner) : TCustomControl(AOwner) {
    // No click events: only ChangeState turns a press into a click.
    ControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable, csReflector};
    SetBounds(0, 0, kDefaultWidth, kDefaultHeight);
    SetTabStop(true);
}

// Asks the theme service on each call instead of caching the answer, so painting and hit feedback
// follow a theme change.
bool TRzCustomButton::Themed() const {
    return FThemeAware && ThemeServices()->ThemesEnabled();
}

void TRzCustomButton::MouseEnter() {
    // The flag changes before the event fires, so a handler already sees the new hover state.
    FMouseOver = true;
    if (OnMouseEnter) OnMouseEnter(this);
}

void TRzCustomButton::MouseLeave() {
    FMouseOver = false;
    if (OnMouseLeave) OnMouseLeave(this);
}

void TRzCustomButton::RemoveFocus(bool Removing) {
    if (TCustomForm* F = GetParentForm(this)) F->DefocusControl(this, Removing);
}

void TRzCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The base goes first, so Enabled is tested after any handler it runs; a button disabled there
    // takes no press.
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    // SetFocus sends the focus messages before it returns, which is why Focused can be tested
    // right after it.
    win::SetFocus(Handle());
    // Focus refused (an exit handler kept it elsewhere): no pressed look, no state change.
    if (!Focused()) return;
    FPressed = true;
    UpdateDisplay();
    // Marks a press that began on this button. Without it MouseMove, MouseUp and CancelPress leave
    // the state alone.
    FDragging = true;
}

void TRzCustomButton::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    // The bottom edge still counts while dragging; only the release point excludes it.
    const bool Inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
    // Redraws when the pointer crosses the edge, not on each move inside or outside.
    if (Inside == FPressed) return;
    FPressed = Inside;
    UpdateDisplay();
}

void TRzCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging) return;
    // The press is over before ChangeState runs, so a click handler that opens a dialog or pumps
    // messages does not find the button still dragging.
    FDragging = false;
    FPressed = false;
    // Stricter than MouseMove at the bottom: with a client height of 25, a release at Y = 25 still
    // looked pressed but does not click.
    if (X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight()) ChangeState();
    UpdateDisplay();
}

// Ends a press without ChangeState. As FDragging is cleared, the mouse release that follows does
// not click either.
void TRzCustomButton::CancelPress() {
    if (!FDragging) return;
    FDragging = false;
    FPressed = false;
    UpdateDisplay();
}

// Measures the wrapped caption and places it vertically by hand, since DT_VCENTER has no effect on
// multi-line text. The caption is then drawn in layers from back to front, the font colour last
// when enabled.
void TRzCustomButton::Draw3DText(TCanvas* Canvas, const TRect& Rect, UINT Flags) {
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->Assign(Font());
    const std::string Text = Caption();
    TRect Calc = Rect;
    // DT_CALCRECT draws nothing; it sizes Calc to the wrapped text, of which the height is used.
    RzDrawText(Canvas, Text, Calc, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER | DT_VCENTER);
    const int H = Calc.Height();
    TRect R = Rect;
    if (FAlignmentVertical == avCenter) {
        // For a rectangle from 5 to 20 and a text height of 13, (25 - 13) / 2 puts the text at 6
        // to 19. A height of 13 in 0 to 10 gives -2 to 11, overflowing on both sides.
        R.Top = FloorHalf(Rect.Top + Rect.Bottom - H);
        R.Bottom = R.Top + H;
    } else if (FAlignmentVertical == avBottom)
        R.Top = Rect.Bottom - H - 1;
    if (UseRightToLeftAlignment()) Flags |= DT_RTLREADING;
    const TColor FontColor = Font()->Color();
    // Shifts a copy of R, so offsets do not add up from layer to layer.
    const auto Layer = [&](int DX, int DY, TColor Color) {
        TRect L = Moved(R, DX, DY);
        Canvas->Font()->SetColor(Color);
        RzDrawText(Canvas, Text, L, Flags);
    };
    if (Enabled()) {
        if (FTextStyle == tsRaised || FTextStyle == tsRecessed) {
            const bool Raised = FTextStyle == tsRaised;
            const TColor First = Raised ? FTextHighlightColor : FTextShadowColor;
            const TColor Second = Raised ? FTextShadowColor : FTextHighlightColor;
            // The light text style drops the shadow-coloured layer in both cases: the lower-right
            // one when raised, the upper-left one when recessed. The highlight layer remains.
            if (!(Raised && FLightTextStyle)) Layer(1, 1, Second);
            if (!(!Raised && FLightTextStyle)) Layer(-1, -1, First);
        } else if (FTextStyle == tsShadow) {
            // At a depth of 2 the shadow falls at (2, 2) behind a caption at (0, 0).
            // Right-aligned, the shadow stays at (0, 2) and the caption moves to (-2, 0).
            Layer((Flags & DT_RIGHT) ? 0 : FTextShadowDepth, FTextShadowDepth, FTextShadowColor);
        }
        // A right-aligned caption leaves room for its shadow inside the rectangle.
        Layer((Flags & DT_RIGHT) ? -FTextShadowDepth : 0, 0, FontColor);
    } else {
        // A disabled caption looks etched whatever the text style: a highlight one pixel down and
        // right, with the shadow colour over it.
        Layer(1, 1, clBtnHighlight);
        Layer(0, 0, clBtnShadow);
    }
    // The layers left their own colour in the canvas font and the brush clear; both are put back
    // for the drawing that follows.
    Canvas->Font()->SetColor(FontColor);
    Canvas->Brush()->SetStyle(bsSolid);
}

void TRzCustomButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
        const bool Enter = Message.Msg == CM_MOUSEENTER;
        TCustomControl::Dispatch(Message);
        // A non-zero LParam naming another control is not about this button, so its hover state
        // stays as it is.
        if (Message.LParam != 0 && Message.LParam != reinterpret_cast<LPARAM>(this)) return;
        if (Enter)
            MouseEnter();
        else
            MouseLeave();
        // The classic look does not change under the mouse and needs no repaint. FALSE skips
        // erasing the background, which would flicker.
        if ((FHotTrack || Themed()) && HandleAllocated()) {
            const RECT R = GetHotTrackRect();
            InvalidateRect(Handle(), &R, FALSE);
        }
        return;
    }
    case CM_ENABLEDCHANGED:
        // Disabling a window does not move the keyboard focus away from it, so the form is told to
        // drop the focus first.
        if (!Enabled() && Parent()) RemoveFocus(false);
        // At design time the window itself stays enabled and keeps receiving mouse input; just the
        // drawing shows the disabled state.
        if (HandleAllocated() && !ComponentState().Contains(csDesigning)) EnableWindow(Handle(), Enabled());
        Invalidate();
        return;
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(Message);
        Repaint();
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomControl::Dispatch(Message);
        RepaintDisplay();
        return;
    case WM_ERASEBKGND:
        if (FTransparent) {
            // WParam carries the device context to erase. The result of 1 tells Windows that the
            // background is done, so the class brush does not paint over the parent's image.
            DrawParentImage(this, reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

// ---- the push button -----------------------------------------------------------------------------

namespace {
constexpr int kPatternSize = 8;

// A 1-pixel frame with its four corner pixels left out.
void CornerlessFrame(TCanvas* C, const TRect& B, TColor Color) {
    C->Pen()->SetColor(Color);
    // LineTo leaves out its end point: on a rectangle from 0 to 10 this line covers 1 to 8, so the
    // corner pixels 0 and 9 stay untouched.
    C->MoveTo(B.Left + 1, B.Top);
    C->LineTo(B.Right - 1, B.Top);
    C->MoveTo(B.Left + 1, B.Bottom - 1);
    C->LineTo(B.Right - 1, B.Bottom - 1);
    C->MoveTo(B.Left, B.Top + 1);
    C->LineTo(B.Left, B.Bottom - 1);
    C->MoveTo(B.Right - 1, B.Top + 1);
    C->LineTo(B.Right - 1, B.Bottom - 1);
}

void Line(TCanvas* C, TColor Color, int X1, int Y1, int X2, int Y2) {
    C->Pen()->SetColor(Color);
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

TRect Shrunk(const TRect& R, int N) {
    return TRect(R.Left + N, R.Top + N, R.Right - N, R.Bottom - N);
}

// Two nested 1-pixel bevels of the hover look, then the face.
void HoverBevels(TCanvas* C, TRect B, TColor Inner, TColor Outer, TColor Face) {
    // DrawBevel returns the rectangle inside its ring, so the second bevel nests in the first. Its
    // upper-left sides are slightly darker and its lower-right sides slightly lighter than the
    // outer ring's.
    B = DrawBevel(C, B, Inner, Outer, 1, sdAllSides);
    B = DrawBevel(C, B, DarkerColor(Inner, 10), LighterColor(Outer, 10), 1, sdAllSides);
    C->Brush()->SetColor(Face);
    C->FillRect(B);
}
} // namespace

TRzButton::TRzButton(TComponent* AOwner) : TRzCustomButton(AOwner) {
    SetBounds(0, 0, kDefaultWidth, kDefaultHeight);
    SetColor(clBtnFace);
}

// Also overwrites Transparent, so a different Transparent value has to be set after this call. The
// hot-track frame leaves its outermost corner pixels unpainted, and the background shows there.
void TRzButton::SetHotTrack(bool Value) {
    TRzCustomButton::SetHotTrack(Value);
    SetTransparent(Value);
}

void TRzButton::DefineProperties(TFiler* Filer) {
    TRzCustomButton::DefineProperties(Filer);
    // Stored by earlier versions; read into HotTrack, never written.
    Filer->DefineProperty(
        "FrameFlat", [this](TReader* R) { SetHotTrack(R->ReadBoolean()); }, nullptr, false);
}

void TRzButton::CreateWnd() {
    TRzCustomButton::CreateWnd();
    // Starting value until the first CM_FOCUSCHANGED works out which button Enter belongs to.
    FActive = FDefault;
}

void TRzButton::SetDefault(bool Value) {
    FDefault = Value;
    if (!HandleAllocated()) return;
    // Focus has not moved; the message makes the CM_FOCUSCHANGED handler work out FActive again
    // from the new FDefault. Before the window exists this is left to CreateWnd.
    if (TCustomForm* F = GetParentForm(this))
        F->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(F->ActiveControl()));
}

// A button outside a group (index 0) cannot stay down. FDown must be set before UpdateExclusive,
// because the siblings read it from the sender to decide whether to come up.
void TRzButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    if (FDown && !FAllowAllUp && FGroupIndex != 0) return; // the last down button of a group stays
    FDown = Value;
    FState = Value ? bsExclusive : bsUp;
    Invalidate();
    if (Value) UpdateExclusive();
}

void TRzButton::SetGroupIndex(int Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    // In the new group a button that is down raises a sibling that is down, and its AllowAllUp
    // setting replaces theirs.
    UpdateExclusive();
}

void TRzButton::SetAllowAllUp(bool Value) {
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    // The siblings copy the value from this broadcast straight into their field, not through this
    // setter, so they send no broadcast of their own.
    UpdateExclusive();
}

// Sends the group index in WParam and this button in LParam through the parent. Without a group or
// a parent there is nobody to tell.
void TRzButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    TMessage M{kRzButtonPressed, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(M);
}

// Toggles before clicking, so a handler reads the new Down value. When SetDown refuses to raise
// the last down button of a group, Click runs all the same.
void TRzButton::ChangeState() {
    if (FGroupIndex != 0)
        SetDown(!FDown);
    else
        UpdateDisplay();
    // PaintClassic keeps the dark frame while this is set. It is cleared on an exception too, or
    // the frame would stay for good.
    FClicking = true;
    try {
        Click();
    } catch (...) {
        FClicking = false;
        throw;
    }
    FClicking = false;
}

void TRzButton::Click() {
    // Set before the inherited Click, so code that runs there can still replace the modal result.
    if (TCustomForm* F = GetParentForm(this)) F->SetModalResult(FModalResult);
    TRzCustomButton::Click();
}

void TRzButton::KeyDown(WORD& Key, TShiftState Shift) {
    // Alt+Space opens the window's system menu and must not press the button.
    if (Key == VK_SPACE && !Shift.Contains(ssAlt)) {
        FKeyToggle = true;
        FPressed = true;
        UpdateDisplay();
    }
    TRzCustomButton::KeyDown(Key, Shift);
}

void TRzButton::KeyUp(WORD& Key, TShiftState Shift) {
    if (Key == VK_SPACE) {
        // Space clicks on release, as the mouse does, and the press is cleared before ChangeState
        // refreshes the display.
        FPressed = false;
        if (FKeyToggle) ChangeState();
        UpdateDisplay();
    }
    TRzCustomButton::KeyUp(Key, Shift);
}

// Enter and Escape end here. FDialogKey is set just for the duration of Click, exceptions
// included, so code inside the click can tell that a dialog key caused it; with FDropDownOnEnter
// the click runs without that mark.
void TRzButton::ClickFromKey() {
    if (FDropDownOnEnter) {
        Click();
        return;
    }
    FDialogKey = true;
    try {
        Click();
    } catch (...) {
        FDialogKey = false;
        throw;
    }
    FDialogKey = false;
}

void TRzButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case kRzButtonPressed: {
        auto* Sender = reinterpret_cast<TRzButton*>(Message.LParam);
        if (static_cast<int>(Message.WParam) != FGroupIndex || FGroupIndex == 0 || Sender == this) return;
        if (Sender->FDown && FDown) {
            // Written directly because SetDown(false) would refuse while FAllowAllUp is off,
            // leaving two buttons of the group down.
            FDown = false;
            FState = bsUp;
            Invalidate();
        }
        FAllowAllUp = Sender->FAllowAllUp;
        return;
    }
    case CM_DIALOGKEY: {
        // GetKeyState is negative while a key is held, so this is true when Shift, Ctrl and Alt
        // are all up.
        const bool NoModifiers =
            GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
        if (((Message.WParam == VK_RETURN && FActive) || (Message.WParam == VK_ESCAPE && FCancel)) &&
            NoModifiers && CanFocus()) {
            ClickFromKey();
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    case CM_FOCUSCHANGED: {
        auto* Focused = reinterpret_cast<TWinControl*>(Message.LParam);
        const bool IsButton = dynamic_cast<TRzButton*>(Focused) || dynamic_cast<TButton*>(Focused);
        // While a button has the focus, that one alone is active; otherwise the default button is.
        // With OK as default, focusing Cancel takes the active state from OK, and moving on to an
        // edit gives it back.
        const bool Now = IsButton ? Focused == this : FDefault;
        if (Now != FActive) {
            FActive = Now;
            Repaint();
        }
        break;
    }
    default:
        break;
    }
    TRzCustomButton::Dispatch(Message);
}

bool TRzButton::DownOrPressed() const {
    // FState holds the lasting down state of a grouped button, FPressed the momentary press of any
    // button.
    return (FGroupIndex != 0 && (FState == bsDown || FState == bsExclusive)) || FPressed;
}

TRect TRzButton::GetCaptionRect() {
    TRect R = Shrunk(ClientRect(), 5);
    // Just the classic look shifts the caption while down; in the hot-track and themed looks it
    // stays in place.
    if (!HotTrack() && !Themed() && ((FGroupIndex != 0 && FDown) || FPressed)) R = Moved(R, 1, 1);
    return R;
}

void TRzButton::DrawButtonFace() {
    // A local copy is mirrored for right-to-left, so the property keeps its value.
    TAlignment A = FAlignment;
    if (UseRightToLeftAlignment()) ChangeBiDiModeAlignment(A);
    Draw3DText(Canvas(), GetCaptionRect(), DrawTextAlignments[A] | DT_WORDBREAK | DT_EXPANDTABS);
}

std::unique_ptr<TBitmap> TRzButton::CreateBrushPattern() {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(kPatternSize, kPatternSize);
    B->Canvas()->Brush()->SetColor(Color());
    B->Canvas()->FillRect(TRect(0, 0, kPatternSize, kPatternSize));
    // Silver dots would vanish on a silver face, so gray is used there. ColorToRGB resolves system
    // colours first, so a system colour that happens to be silver counts too.
    const TColor Dot = ColorToRGB(Color()) == ColorToRGB(clSilver) ? clGray : clSilver;
    for (int Y = 0; Y < kPatternSize; ++Y)
        for (int X = 0; X < kPatternSize; ++X)
            if (X % 2 == Y % 2) B->Canvas()->SetPixels(X, Y, Dot);
    return B;
}

// Draws from the outside in: a rim with clipped corners, a dark cornerless frame, then the face.
// The order of the tests sets the priority: disabled, down, hover, plain, and last the active or
// focused look.
void TRzButton::PaintHotTrack(TCanvas* C, TRect B) {
    if (!Enabled()) {
        B = Shrunk(B, 1);
        CornerlessFrame(C, B,
                        Color() == clBtnFace ? LighterColor(clBtnShadow, 30) : DarkerColor(Color(), 80));
        C->Brush()->SetColor(Color());
        C->FillRect(Shrunk(B, 1));
        return;
    }
    const TColor D = DarkerColor(clBtnFace, 20);
    const TColor L = LighterColor(clBtnFace, 20);
    // The rim lines stop two pixels short of the corners and one diagonal pixel fills each gap,
    // which rounds the outline.
    Line(C, D, B.Left, B.Top + 2, B.Left, B.Bottom - 2);
    Line(C, D, B.Left + 2, B.Top, B.Right - 2, B.Top);
    Line(C, L, B.Right - 1, B.Top + 2, B.Right - 1, B.Bottom - 2);
    Line(C, L, B.Left + 2, B.Bottom - 1, B.Right - 2, B.Bottom - 1);
    C->SetPixels(B.Left + 1, B.Top + 1, D);
    C->SetPixels(B.Right - 2, B.Top + 1, D);
    C->SetPixels(B.Left + 1, B.Bottom - 2, D);
    C->SetPixels(B.Right - 2, B.Bottom - 2, L);
    B = Shrunk(B, 1);
    CornerlessFrame(C, B, Color() == clBtnFace ? cl3DDkShadow : DarkerColor(Color(), 150));
    B = Shrunk(B, 1);
    const TColor Face = Color();
    if (DownOrPressed()) {
        C->Brush()->SetColor(DarkerColor(Face, 10));
        C->FillRect(B);
    } else if (FMouseOver) {
        const TRzHoverColors H = HoverColors();
        HoverBevels(C, B, H.Inner, H.Outer, Face);
    } else if (FGroupIndex != 0 || (!FActive && !Focused()) || FPressed) {
        // Shades the plain face by hand. In a 20 by 20 area, rows 0 to 2 get lighter tones, rows
        // 17 to 19 and columns 18 and 19 darker ones, and the fill below covers what remains,
        // columns 0 to 17 and rows 3 to 16.
        Line(C, LighterColor(Face, 20), B.Left, B.Top, B.Right, B.Top);
        Line(C, LighterColor(Face, 15), B.Left, B.Top + 1, B.Right, B.Top + 1);
        Line(C, LighterColor(Face, 10), B.Left, B.Top + 2, B.Right, B.Top + 2);
        Line(C, DarkerColor(Face, 10), B.Left, B.Bottom - 3, B.Right - 2, B.Bottom - 3);
        // Continues from where the line above ended, turning the bottom line up into the right
        // edge in the same colour.
        C->LineTo(B.Right - 2, B.Top + 2);
        Line(C, DarkerColor(Face, 20), B.Left, B.Bottom - 2, B.Right - 1, B.Bottom - 2);
        C->LineTo(B.Right - 1, B.Top + 2);
        Line(C, DarkerColor(Face, 30), B.Left, B.Bottom - 1, B.Right, B.Bottom - 1);
        C->Brush()->SetColor(Face);
        C->FillRect(TRect(B.Left, B.Top + 3, B.Right - 2, B.Bottom - 3));
    } else {
        // Takes just the hue from the highlight colour; saturation and luminance are fixed, so the
        // ring stays light under any colour scheme.
        const TColor Base = HSLtoColor(ColorHue(HighlightColor()), 220, 220);
        HoverBevels(C, B, Base, DarkerColor(Base, 30), Face);
    }
}

void TRzButton::PaintClassic(TCanvas* C, TRect B) {
    const bool Grouped = FGroupIndex != 0;
    // The frame takes one pixel on each side and the bevel goes into what is left. FClicking keeps
    // the frame on while the click handler runs.
    if ((!Grouped && (FActive || Focused()) && !FPressed) || FClicking)
        B = DrawSides(C, B, clWindowFrame, clWindowFrame, sdAllSides);
    const bool Lowered = Grouped ? DownOrPressed() : FPressed;
    // A face in the standard button colour gets the system-coloured borders; for any other colour
    // the bevel is derived from that colour.
    if (Color() == clBtnFace) {
        if (Grouped)
            B = DrawBorder(C, B, Lowered ? fsLowered : fsButtonUp);
        else
            B = DrawButtonBorder(C, B, Lowered);
    } else if (!Grouped || !Lowered)
        B = DrawColorButtonBorder(C, B, Color(), Lowered);
    else
        B = DrawColorBorder(C, B, Color(), fsLowered);
    C->Brush()->SetColor(Color());
    C->FillRect(B);
}

void TRzButton::Paint() {
    TCanvas* C = Canvas();
    // R bounds the down pattern and the focus border, not the face, and moves with the pressed
    // look.
    TRect R = Shrunk(ClientRect(), HotTrack() || Themed() ? 3 : 4);
    if (DownOrPressed()) R = Moved(R, 1, 1);
    const TRect B = ClientRect();
    if (Themed()) {
        TThemedButton E = tbPushButtonNormal;
        if (!Enabled())
            E = tbPushButtonDisabled;
        else if (DownOrPressed() || FDown)
            E = tbPushButtonPressed;
        else if (FMouseOver)
            E = tbPushButtonHot;
        else if (FGroupIndex == 0 && (FActive || Focused()))
            E = tbPushButtonDefaulted;
        // Themed buttons can have see-through corners, so the parent's image goes underneath
        // first.
        DrawParentImage(this, C->Handle());
        ThemeServices()->DrawElement(C->Handle(), GetElementDetails(E), B);
    } else if (HotTrack())
        PaintHotTrack(C, B);
    else
        PaintClassic(C, B);
    if (FGroupIndex != 0 && FState == bsExclusive && FShowDownPattern) {
        const auto Pattern = CreateBrushPattern();
        C->Brush()->SetBitmap(Pattern.get());
        C->FillRect(R);
        // Pattern is freed at the end of this block, so the brush must let go of the bitmap before
        // that.
        C->Brush()->SetBitmap(nullptr);
    }
    C->Font()->Assign(Font());
    C->Brush()->SetColor(Color());
    DrawButtonFace();
    // Drawn last so that neither the pattern nor the caption covers it.
    if (Focused() && FShowFocusRect) DrawFocusBorder(C, R);
}
