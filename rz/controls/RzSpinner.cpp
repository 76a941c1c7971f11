/*
 * Turns clicks, held buttons, wheel turns and keys into steps of one integer and draws the result.
 * The steps run through IncValue or DecValue into SetValue, the one place that writes FValue: it
 * clamps, asks OnChanging, stores, repaints and then raises OnChange. A mouse press only marks a
 * button and starts a timer; the steps come from the timer and from the release. Paint reads the
 * value, the pressed flags and the enabled and focused state afresh, so setters just store and
 * invalidate.
 */
#include "rz/controls/RzSpinner.h"

#include "platform/core/Filer.h"
#include "platform/core/Text.h"
#include "platform/win/Windows.h"
#include "rz/base/RzLabel.h"
#include "rz/base/RzOldPropReader.h"

#include <cstdio>

using namespace win;

namespace {

// Room around an image in a button and the inset of the drawn symbols.
constexpr int kImageMargin = 4;
constexpr int kSymbolInset = 4;

// The right and bottom edges lie outside: in a button spanning 0 to 18, x = 17 hits and x = 18
// misses.
bool Inside(const TRect& R, TPoint P) {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

} // namespace

TRzSpinner::TRzSpinner(TComponent* AOwner)
    : TCustomControl(AOwner), FImagesLink(std::make_unique<TChangeLink>()),
      FGlyph(std::make_unique<TBitmap>()) {
    SetBounds(Left(), Top(), kCreatedWidth, kCreatedHeight);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    FImagesLink->OnChange = [this](TObject* S) { ImagesChanged(S); };
    // MouseMove shows this cursor by its number, so it has to be registered first. Screen can be
    // null, and then this is skipped.
    if (Screen) Screen->SetCursors(TRzURLLabel::kHandCursor, LoadCursor(0, IDC_HAND));
}

TRzSpinner::~TRzSpinner() {
    // The list must drop its pointer to the link here, before the link is destroyed along with the
    // other members.
    if (FImages) FImages->UnRegisterChanges(FImagesLink.get());
}

void TRzSpinner::DefineProperties(TFiler* Filer) {
    TCustomControl::DefineProperties(Filer);
    // These names let forms that still store the properties load. The final false says there is no
    // data to store, so they are not written back.
    Filer->DefineProperty("NumGlyphsMinus", &TRzOldPropReader::ReadOldIntegerProp,
                          &TRzOldPropReader::WriteOldProp, false);
    Filer->DefineProperty("NumGlyphsPlus", &TRzOldPropReader::ReadOldIntegerProp,
                          &TRzOldPropReader::WriteOldProp, false);
    Filer->DefineProperty("Flat", &TRzOldPropReader::ReadOldBooleanProp, &TRzOldPropReader::WriteOldProp,
                          false);
}

// ---- the value

int TRzSpinner::CheckValue(int Value) {
    // Equal limits mean no range unless FCheckRange is set. With both limits at 5, 150 stays 150
    // when it is off and becomes 5 when it is on; with 0 and 100, 150 becomes 100 either way.
    if (FMin == FMax && !FCheckRange) return Value;
    if (Value < FMin) return FMin;
    if (Value > FMax) return FMax;
    return Value;
}

bool TRzSpinner::CanChange(int NewValue) {
    bool Allow = true;
    if (OnChanging) OnChanging(this, NewValue, Allow);
    return Allow;
}

void TRzSpinner::Change() {
    if (OnChange) OnChange(this);
}

void TRzSpinner::SetValue(int Value) {
    const int V = CheckValue(Value);
    // The comparison uses the clamped number, so a step up from 100 with a maximum of 100 ends
    // here without events or repainting. OnChanging likewise sees the number that would really be
    // stored.
    if (V == FValue || !CanChange(V)) return;
    FValue = V;
    Invalidate();
    Change();
}

void TRzSpinner::IncValue(int Amount) {
    SetValue(FValue + Amount);
}

void TRzSpinner::DecValue(int Amount) {
    SetValue(FValue - Amount);
}

void TRzSpinner::SetMin(int Value) {
    if (FMin == Value) return;
    FMin = Value;
    // The other limit is pushed along so that FMin never exceeds FMax. SetValue then clamps the
    // current value again: with a new minimum of 20, a value of 5 becomes 20.
    if (FMax < FMin) FMax = FMin;
    SetValue(FValue);
    Invalidate();
}

void TRzSpinner::SetMax(int Value) {
    if (FMax == Value) return;
    FMax = Value;
    if (FMin > FMax) FMin = FMax;
    SetValue(FValue);
    Invalidate();
}

void TRzSpinner::SetCheckRange(bool Value) {
    if (FCheckRange == Value) return;
    FCheckRange = Value;
    // Matters when the limits are equal, since switching the check on then pulls the value to that
    // single number.
    SetValue(FValue);
}

// Returns true only when the field really changed, which spares the setters a needless repaint.
template <class T> static bool StoreIfDifferent(T& Field, const T& Value) {
    if (Field == Value) return false;
    Field = Value;
    return true;
}

void TRzSpinner::SetButtonColor(TColor Value) {
    if (StoreIfDifferent(FButtonColor, Value)) Invalidate();
}
void TRzSpinner::SetButtonWidth(int Value) {
    if (StoreIfDifferent(FButtonWidth, Value)) Invalidate();
}
void TRzSpinner::SetFrameColor(TColor Value) {
    if (StoreIfDifferent(FFrameColor, Value)) Invalidate();
}
void TRzSpinner::SetShowHexValue(bool Value) {
    if (StoreIfDifferent(FShowHexValue, Value)) Invalidate();
}
void TRzSpinner::SetHexValuePrefix(const std::string& Value) {
    if (StoreIfDifferent(FHexValuePrefix, Value)) Invalidate();
}

int TRzSpinner::GetImageIndex(int Which) const {
    return Which == 1 ? FImageIndexMinus : FImageIndexPlus;
}

void TRzSpinner::SetImageIndex(int Which, int Value) {
    // Both branches name int fields, so the conditional yields the chosen field itself and the
    // helper writes into it. Any Which other than 1 selects the plus button.
    if (StoreIfDifferent(Which == 1 ? FImageIndexMinus : FImageIndexPlus, Value)) Invalidate();
}

std::string TRzSpinner::ValueText() const {
    if (!FShowHexValue) return std::to_string(FValue);
    // Negative values show their 32-bit two's-complement digits.
    char Digits[16];
    // 255 gives "ff" and -1 gives "ffffffff"; eight digits and the terminator fit the buffer with
    // room to spare.
    std::snprintf(Digits, sizeof Digits, "%x", static_cast<unsigned>(FValue));
    return FHexValuePrefix + Digits;
}

// ---- images

void TRzSpinner::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    if (FImages) FImages->UnRegisterChanges(FImagesLink.get());
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImagesLink.get());
        // Makes the list announce its destruction, upon which Notification clears FImages;
        // otherwise painting would use a dead pointer.
        FImages->FreeNotification(this);
        CheckMinSize();
    }
    Invalidate();
}

void TRzSpinner::CheckMinSize() {
    if (!FImages) return;
    // Grows but never shrinks: at width 18 a 16-pixel image changes nothing, while a 24-pixel
    // image gives 28. The field is set directly, so the callers do the repainting.
    if (FButtonWidth < FImages->Width()) FButtonWidth = FImages->Width() + kImageMargin;
    if (Height() < FImages->Height()) SetHeight(FImages->Height() + kImageMargin);
}

void TRzSpinner::ImagesChanged(TObject*) {
    CheckMinSize();
    Invalidate();
}

void TRzSpinner::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

// ---- painting

TRect TRzSpinner::MinusRect() const {
    return Rect(0, 0, FButtonWidth, Height());
}

TRect TRzSpinner::PlusRect() const {
    return Rect(Width() - FButtonWidth, 0, Width(), Height());
}

void TRzSpinner::Paint() {
    TCanvas* C = Canvas();
    C->SetFont(Font());
    C->Pen()->SetColor(FFrameColor);
    if (Enabled()) {
        C->Brush()->SetColor(Color());
    } else {
        C->Brush()->SetColor(clBtnFace);
        C->Font()->SetColor(clBtnShadow);
    }
    // Overlaps each button by one pixel so that their frames share a line. At 80 wide with
    // 18-pixel buttons the box runs from 17 to 63 and the buttons end at 18 and begin at 62.
    TRect Box = Rect(FButtonWidth - 1, 0, Width() - FButtonWidth + 1, Height());
    C->Rectangle(Box);
    Box = Rect(Box.Left + 1, Box.Top + 1, Box.Right - 1, Box.Bottom - 1);
    const std::string Text = ValueText();
    // Centred alignment makes the x passed to TextRect the middle of the text. It is set back to
    // left afterwards so that later drawing is not shifted.
    SetTextAlign(C->Handle(), TA_CENTER);
    const int Y = Box.Top + (Box.Height() - C->TextHeight(Text)) / 2;
    C->TextRect(Box, Width() / 2, Y, Text);
    SetTextAlign(C->Handle(), TA_LEFT);
    DrawButton(btMinus, FMinusPressed, MinusRect());
    DrawButton(btPlus, FPlusPressed, PlusRect());
    if (Focused()) C->DrawFocusRect(Box);
}

void TRzSpinner::DrawButton(TRzButtonType Button, bool Pressed, const TRect& R) {
    TCanvas* C = Canvas();
    const TColor Face = Pressed ? clBtnShadow : FButtonColor;
    C->Brush()->SetColor(Face);
    C->Pen()->SetColor(FFrameColor);
    C->Rectangle(R);
    const TColor Symbol = Enabled() ? clActiveCaption : clBtnShadow;
    C->Pen()->SetColor(Symbol);
    C->Brush()->SetColor(Symbol);
    const int Index = GetImageIndex(Button == btMinus ? 1 : 2);
    // An index of -1 means no image, and the drawn symbol is used instead.
    if (FImages && Index != -1) {
        C->Brush()->SetColor(Face);
        C->Pen()->SetColor(FFrameColor);
        C->Rectangle(R);
        FImages->Draw(C, R.Left + R.Width() / 2 - FImages->Width() / 2,
                      R.Top + R.Height() / 2 - FImages->Height() / 2, Index, Enabled());
    } else {
        // The symbols are placed from the control's own size, not from R. At 80 by 18 with
        // 18-pixel buttons, the minus bar covers x 4 to 14 and y 8 to 10; the plus adds an upright
        // at x 70 to 72, y 4 to 14.
        const int H = Height() / 2;
        const int B = FButtonWidth;
        if (Button == btMinus) {
            C->FillRect(Rect(kSymbolInset, H - 1, B - kSymbolInset, H + 1));
        } else {
            C->FillRect(Rect(Width() - B + kSymbolInset, H - 1, Width() - kSymbolInset, H + 1));
            C->FillRect(Rect(Width() - B / 2 - 1, H - (B / 2 - kSymbolInset), Width() - B / 2 + 1,
                             H + (B / 2 - kSymbolInset)));
        }
    }
    C->Pen()->SetColor(clWindowText);
    C->Brush()->SetColor(clWindow);
}

// ---- mouse

void TRzSpinner::StepAt(TPoint P) {
    // Plus is tested first, so it wins where the buttons overlap in a very narrow control.
    if (Inside(PlusRect(), P))
        IncValue(Increment);
    else if (Inside(MinusRect(), P))
        DecValue(Increment);
}

void TRzSpinner::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!ComponentState().Contains(csDesigning) && CanFocus()) SetFocus();
    if (Button != mbLeft) return;
    const TPoint P(X, Y);
    FMinusPressed = Inside(MinusRect(), P);
    FPlusPressed = Inside(PlusRect(), P);
    // Nothing steps yet: a short click takes its single step on release.
    if (!FMinusPressed && !FPlusPressed) return;
    if (!FTimer) {
        // Created at the first press and owned by this control, which frees it.
        FTimer = new TTimer(this);
        FTimer->SetOnTimer([this](TObject* S) { TimerExpired(S); });
    }
    // An earlier hold leaves the short interval behind, so the timer is stopped and given the long
    // first delay again.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(kInitialRepeatDelay);
    FTimer->SetEnabled(true);
    Invalidate();
}

void TRzSpinner::TimerExpired(TObject*) {
    FTimer->SetInterval(kRepeatInterval);
    try {
        POINT Cursor{};
        GetCursorPos(&Cursor);
        // Uses where the pointer is now, not where the press began: sliding onto the other button
        // reverses the steps, and leaving both pauses them. A hold of 650 ms steps at 400, 500 and
        // 600, and once more on release over a button.
        StepAt(ScreenToClient(TPoint(Cursor.x, Cursor.y)));
    } catch (...) {
        // Without this, an exception from an event handler would come back at each tick.
        FTimer->SetEnabled(false);
        throw;
    }
}

void TRzSpinner::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    const TPoint P(X, Y);
    SetCursor(Inside(MinusRect(), P) || Inside(PlusRect(), P) ? TRzURLLabel::kHandCursor : crDefault);
}

void TRzSpinner::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Must come before CancelPress, which clears the flags tested here. A release counts only if
    // the press began on a button.
    if (FMinusPressed || FPlusPressed) StepAt(TPoint(X, Y));
    CancelPress();
    Invalidate();
}

void TRzSpinner::CancelPress() {
    // The timer is stopped before the flags are tested, and it does not exist until a first press.
    if (FTimer) FTimer->SetEnabled(false);
    if (!FMinusPressed && !FPlusPressed) return;
    FMinusPressed = FPlusPressed = false;
    Invalidate();
}

bool TRzSpinner::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    TCustomControl::DoMouseWheelDown(Shift, MousePos);
    DecValue(Shift.Contains(ssCtrl) ? PageSize : Increment);
    // Reports the wheel as handled, whatever the inherited call returned, so it is not passed on
    // to a parent.
    return true;
}

bool TRzSpinner::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    TCustomControl::DoMouseWheelUp(Shift, MousePos);
    IncValue(Shift.Contains(ssCtrl) ? PageSize : Increment);
    return true;
}

// ---- keys

void TRzSpinner::KeyDown(WORD& Key, TShiftState Shift) {
    // The inherited call comes first; if a handler there sets Key to 0, no case below matches.
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_PRIOR:
        IncValue(PageSize);
        break;
    case VK_NEXT:
        DecValue(PageSize);
        break;
    case VK_UP:
    case VK_RIGHT:
    case VK_ADD:
        IncValue(Increment);
        break;
    case VK_DOWN:
    case VK_LEFT:
    case VK_SUBTRACT:
        DecValue(Increment);
        break;
    case VK_RETURN:
        if (TabOnEnter) {
            // The Enter key is used up and a Tab key press is queued in its place, so focus moves
            // by the usual Tab handling.
            Key = 0;
            PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        }
        break;
    default:
        break;
    }
}

void TRzSpinner::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        TCustomControl::Dispatch(Message);
        // Added after the inherited call, which sets Result. Without this flag a dialog would use
        // the arrow keys to move focus and KeyDown would not see them.
        Message.Result |= DLGC_WANTARROWS;
        return;
    case CM_ENTER:
    case CM_EXIT:
    case CM_ENABLEDCHANGED:
        TCustomControl::Dispatch(Message);
        // Paint depends on focus and the enabled state, so a change in either needs a redraw.
        Invalidate();
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}
