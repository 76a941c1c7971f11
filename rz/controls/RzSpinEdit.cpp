/*
 * Implements a numeric edit box with a pair of arrow buttons inside it, the button pair as a
 * control of its own, and a speed button that repeats its click while held down. The edit's text
 * is its value: GetValue parses it, and SetValue clamps, formats and writes it back. Arrow
 * buttons, keys and mouse wheel all end in Step, which can refuse a change before it reads and
 * sets the value. The size of the button pair decides the text margins, so changes to its width or
 * orientation go through ResizeButtons, which places the pair and then calls SetEditRect.
 */
#include "rz/controls/RzSpinEdit.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Text.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeEdit.h"
#include "platform/win/Windows.h"
#include "rz/base/RzCommon.h"
#include "rz/base/RzThemeSrv.h"
#include "rz/controls/RzFramingTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using namespace win;

namespace {

// Precision of the fixed format the value is shown in.
constexpr int kValuePrecision = 18;
constexpr int kMaxDecimals = 255;
// Room between the text and the buttons.
constexpr int kButtonGap = 2;

void RegisterSpinFraming() {
    // The initializer of a local static runs once, so the table is registered by the first spin
    // edit created and later calls do nothing.
    static const bool Done = [] {
        using namespace rz_framing;
        using S = TRzSpinEdit;
        // The spin edit's table repeats the edit's so that its own setters (which place the buttons)
        // run.
        RegisterFramingProperties<S>({
            Boolean<S>("ParentColor", &TControl::ParentColor, &TControl::SetParentColor),
            Color<S>("Color", &TControl::Color, &TControl::SetColor),
            Color<S>("DisabledColor", &S::DisabledColor, &S::SetDisabledColor),
            Color<S>("FocusColor", &S::FocusColor, &S::SetFocusColor),
            Color<S>("FlatButtonColor", &S::FlatButtonColor, &S::SetFlatButtonColor),
            Boolean<S>("FlatButtons", &S::FlatButtons, &S::SetFlatButtons),
            Color<S>("FrameColor", &S::FrameColor, &S::SetFrameColor),
            Color<S>("FrameHotColor", &S::FrameHotColor, &S::SetFrameHotColor),
            Boolean<S>("FrameHotTrack", &S::FrameHotTrack, &S::SetFrameHotTrack),
            Style<S>("FrameHotStyle", &S::FrameHotStyle, &S::SetFrameHotStyle),
            Sides<S>("FrameSides", &S::FrameSides, &S::SetFrameSides),
            Style<S>("FrameStyle", &S::FrameStyle, &S::SetFrameStyle),
            Boolean<S>("FrameVisible", &S::FrameVisible, &S::SetFrameVisible),
            Preference<S>("FramingPreference", &S::FramingPreference, &S::SetFramingPreference),
        });
        return true;
    }();
    (void)Done;
}

// The high bit of GetAsyncKeyState tells whether the button is down at this moment, which
// separates entering by a click from entering by keyboard.
bool LeftButtonDown() {
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TRzSpinButtons

TRzSpinButtons::TRzSpinButtons(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle.Exclude(csAcceptsControls);
    ControlStyle.Exclude(csSetCaption);
    // The inner buttons do not exist yet, so AdjustDimensions, reached through SetBounds, returns
    // early. That is why the constructor calls it again at the end.
    SetBounds(Left(), Top(), kCreatedWidth, kCreatedHeight);
    SetTabStop(false);
    SetColor(clBtnFace);
    FUpRight = CreateButton();
    FDownLeft = CreateButton();
    ResetArrows();
    int W = Width(), H = Height();
    AdjustDimensions(W, H);
}

TRzControlButton* TRzSpinButtons::CreateButton() {
    auto* B = new TRzControlButton(this);
    B->SetParent(this);
    B->SetVisible(true);
    B->SetEnabled(true);
    B->SetRepeatClicks(true);
    B->SetNumGlyphs(2);
    // The handler compares B with FUpRight when the click happens; at this point neither member
    // has been assigned the new button.
    B->OnClick = [this, B](TObject*) {
        if (B == FUpRight)
            UpRightClick();
        else
            DownLeftClick();
    };
    B->OnMouseDown = [this](TObject* S, TMouseButton Button, TShiftState Shift, int X, int Y) {
        BtnMouseDown(S, Button, Shift, X, Y);
    };
    return B;
}

// The button called up or right shows one of those two arrows depending on FDirection, and its
// partner shows the opposite one.
void TRzSpinButtons::ResetArrows() {
    const bool UpDown = FDirection == sdUpDown;
    FUpRight->SetStyle(UpDown ? cbsUp : cbsRight);
    FDownLeft->SetStyle(UpDown ? cbsDown : cbsLeft);
}

void TRzSpinButtons::SetButtonGlyph(TRzControlButton* B, TBitmap* Value) {
    // A null or zero-sized bitmap counts as no glyph and brings the arrow style back.
    const bool Custom = Value && Value->Width() > 0 && Value->Height() > 0;
    B->SetGlyph(Custom ? Value : nullptr);
    if (Custom)
        B->SetStyle(cbsNone);
    else
        ResetArrows();
}

void TRzSpinButtons::SetDirection(TSpinDirection Value) {
    if (FDirection == Value) return;
    FDirection = Value;
    // Custom glyphs are dropped here, as they belonged to the old direction. FDirection has to be
    // set already, because ResetArrows reads it to choose the new arrows.
    SetButtonGlyph(FUpRight, nullptr);
    SetButtonGlyph(FDownLeft, nullptr);
    Invalidate();
}

void TRzSpinButtons::SetOrientation(TOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // While loading, only the field is kept: the width comes from the stored properties and must
    // not be doubled or halved again.
    if (ComponentState().Contains(csLoading)) return;
    // Stacked buttons need half the width of buttons side by side: 34 becomes 17 for orVertical,
    // and 17 becomes 34 the other way.
    SetWidth(Value == orVertical ? Width() / 2 : Width() * 2);
    int W = Width(), H = Height();
    AdjustDimensions(W, H);
}

void TRzSpinButtons::SetFlat(bool Value) {
    FFlat = Value;
    FUpRight->SetFlat(Value);
    FDownLeft->SetFlat(Value);
}

void TRzSpinButtons::SetFocusControl(TWinControl* Value) {
    FFocusControl = Value;
    // Asks to be told when that control is destroyed, so that Notification can clear the pointer
    // before BtnMouseDown uses it again.
    if (Value) Value->FreeNotification(this);
}

void TRzSpinButtons::SetEnabled(bool Value) {
    TWinControl::SetEnabled(Value);
    FUpRight->SetEnabled(Value);
    FDownLeft->SetEnabled(Value);
}

// Places the two buttons within the given size and leaves both arguments unchanged. SetBounds
// calls it before the base has stored the new size, so it has to work from the arguments.
void TRzSpinButtons::AdjustDimensions(int& Width, int& Height) {
    if (!FUpRight || ComponentState().Contains(csLoading)) return;
    if (FOrientation == orVertical) {
        // The lower button takes the odd pixel, and one row stays free at the bottom: a height of
        // 21 gives 0 to 10 for the upper button and 10 to 20 for the lower.
        const int Half = Height / 2;
        FUpRight->SetBounds(0, 0, Width, Half);
        FDownLeft->SetBounds(0, Half, Width, Height - Half - 1);
    } else {
        const int Half = Width / 2;
        FDownLeft->SetBounds(0, 0, Half, Height - 1);
        FUpRight->SetBounds(Half, 0, Width - Half, Height - 1);
    }
}

void TRzSpinButtons::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AdjustDimensions(AWidth, AHeight);
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TRzSpinButtons::Loaded() {
    TWinControl::Loaded();
    // AdjustDimensions does nothing during loading, so the buttons get their places here.
    int W = Width(), H = Height();
    AdjustDimensions(W, H);
}

void TRzSpinButtons::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TRzSpinButtons::UpRightClick() {
    if (OnUpRightClick) OnUpRightClick(this);
}

void TRzSpinButtons::DownLeftClick() {
    if (OnDownLeftClick) OnDownLeftClick(this);
}

void TRzSpinButtons::BtnMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft) return;
    TWinControl* Target = nullptr;
    // The focus goes to the linked control if there is one. This control takes it only when none
    // is linked and it is a tab stop itself. With no target the press simply goes on.
    if (FFocusControl && FFocusControl->TabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
        Target = FFocusControl;
    else if (!FFocusControl && TabStop() && !Focused() && CanFocus())
        Target = this;
    if (!Target) return;
    Target->SetFocus();
    // A focus change that was refused (a validation on leaving the old control) ends the press.
    if (!Target->Focused()) Abort();
}

// The up and down keys work in either direction and orientation, and they go through Click so that
// the usual handlers run.
void TRzSpinButtons::KeyDown(WORD& Key, TShiftState Shift) {
    if (Key == VK_UP)
        FUpRight->Click();
    else if (Key == VK_DOWN)
        FDownLeft->Click();
    TWinControl::KeyDown(Key, Shift);
}

void TRzSpinButtons::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Without this answer a dialog would use the arrow keys to move the focus and KeyDown
        // would not see them.
        Message.Result = DLGC_WANTARROWS;
        return;
    case CM_COLORCHANGED:
        TWinControl::Dispatch(Message);
        // The constructor sets the colour before it creates the buttons, so they may still be
        // null.
        if (FUpRight) {
            FUpRight->SetColor(Color());
            FDownLeft->SetColor(Color());
        }
        return;
    default:
        TWinControl::Dispatch(Message);
    }
}

// ---------------------------------------------------------------------------------------------------
// TRzSpinEdit

TRzSpinEdit::TRzSpinEdit(TComponent* AOwner) : TRzCustomEdit(AOwner) {
    RegisterSpinFraming();
    SetAlignment(taRightJustify);
    SetWidth(kCreatedWidth);
    FButtons = new TRzSpinButtons(this);
    FButtons->SetBounds(0, 0, kDefaultButtonWidth, kDefaultButtonWidth);
    FButtons->SetVisible(true);
    FButtons->SetParent(this);
    // Pressing an arrow button therefore puts the focus into the edit, not on the button pair.
    FButtons->SetFocusControl(this);
    FButtons->OnUpRightClick = [this](TObject* S) { UpRightClickHandler(S); };
    FButtons->OnDownLeftClick = [this](TObject* S) { DownLeftClickHandler(S); };
    SetText("0");
}

void TRzSpinEdit::DefineProperties(TFiler* Filer) {
    TRzCustomEdit::DefineProperties(Filer);
    // The false at the end keeps this property from being written; it remains defined so that
    // stored forms containing it can still be read.
    Filer->DefineProperty("FlatButtonParentColor", &TRzOldPropReader::ReadOldBooleanProp,
                          &TRzOldPropReader::WriteOldProp, false);
}

void TRzSpinEdit::CreateParams(TCreateParams& Params) {
    TRzCustomEdit::CreateParams(Params);
    // The buttons are a child window inside the edit; this style keeps the edit from painting over
    // them.
    Params.Style |= WS_CLIPCHILDREN;
}

void TRzSpinEdit::CreateWnd() {
    TRzCustomEdit::CreateWnd();
    // Margins belong to the window, so they have to be sent again whenever it is created.
    SetEditRect();
}

void TRzSpinEdit::Loaded() {
    TRzCustomEdit::Loaded();
    ResizeButtons();
}

void TRzSpinEdit::Resize() {
    TRzCustomEdit::Resize();
    ResizeButtons();
}

// ---- the value and its text

double TRzSpinEdit::GetValue() {
    std::string T = Text();
    if (T.empty()) {
        if (AllowBlank) return BlankValue;
        // The empty field shows what it reads.
        T = FloatToStr(FMin);
        SetText(T);
    }
    double V = 0;
    // Text that is no number, such as a lone minus sign, reads as FMin. The result is not clamped
    // here; that happens when it passes through SetValue.
    return TryStrToFloat(T, V) ? V : FMin;
}

double TRzSpinEdit::CheckValue(double Value) {
    // Equal bounds mean no limit, unless FCheckRange is set, in which case the value is held at
    // that single number.
    if (FMin == FMax && !FCheckRange) return Value;
    // std::clamp requires its upper bound not to be below the lower one, which the inner std::max
    // ensures.
    return std::clamp(Value, FMin, std::max(FMin, FMax));
}

void TRzSpinEdit::SetValue(double Value) {
    // Caret and selection exist only in a window, so they are left alone until there is one.
    const bool Placed = Parent() != nullptr && HandleAllocated();
    bool HadSelection = false;
    int Caret = 0;
    int OldLength = 0;
    if (Placed) {
        HadSelection = SelLength() > 0;
        Caret = SelStart();
        OldLength = static_cast<int>(Text().size());
    }
    // Digits beyond FDecimals are lost here, since the text is all that is kept. With 2 decimals
    // 1.239 is stored as 1.24, and the next step starts from 1.24.
    SetText(FloatToStrF(CheckValue(Value), ffFixed, kValuePrecision, FDecimals));
    if (Placed && !HadSelection) {
        const int NewLength = static_cast<int>(Text().size());
        // Setting the text moves the caret, so it is put back, shifted by one if the length
        // changed. Going from 9 to 10 with the caret behind the 9 moves it from 1 to 2; going back
        // returns it to 1.
        SetSelStart(std::max(0, Caret + (NewLength > OldLength ? 1 : NewLength < OldLength ? -1 : 0)));
    }
}

int TRzSpinEdit::GetIntValue() {
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(GetValue()));
}

void TRzSpinEdit::SetIntValue(int Value) {
    SetValue(Value);
}

void TRzSpinEdit::SetMin(double Value) {
    if (FMin == Value) return;
    FMin = Value;
    // The bound just set wins and takes the other one along: with FMax at 10, a minimum of 20
    // makes both 20. SetMax does the same in the other direction.
    if (FMax < FMin) FMax = FMin;
    SetValue(GetValue());
    Invalidate();
}

void TRzSpinEdit::SetMax(double Value) {
    if (FMax == Value) return;
    FMax = Value;
    if (FMin > FMax) FMin = FMax;
    SetValue(GetValue());
    Invalidate();
}

void TRzSpinEdit::SetDecimals(int Value) {
    // Clamping comes before the comparison, so -3 with FDecimals already 0 counts as no change.
    Value = std::clamp(Value, 0, kMaxDecimals);
    if (FDecimals == Value) return;
    FDecimals = Value;
    SetValue(GetValue());
}

void TRzSpinEdit::SetIntegersOnly(bool Value) {
    if (FIntegersOnly == Value) return;
    FIntegersOnly = Value;
    if (Value) {
        FDecimals = 0;
        // The value is rounded before it is formatted. Turning the option off again does not bring
        // the earlier number of decimals back.
        SetValue(std::nearbyint(GetValue()));
    }
}

void TRzSpinEdit::SetCheckRange(bool Value) {
    if (FCheckRange == Value) return;
    FCheckRange = Value;
    SetValue(GetValue());
}

// ---- steps

bool TRzSpinEdit::CanChange() {
    // Without a handler every change is allowed; a handler can refuse by clearing the flag.
    bool Allow = true;
    if (OnChanging) OnChanging(this, Allow);
    return Allow;
}

void TRzSpinEdit::DoButtonClick(TSpinButtonType Button) {
    if (OnButtonClick) OnButtonClick(this, Button);
}

// The common path of every step. A read-only edit beeps, while a refusal by OnChanging is silent.
// OnButtonClick comes last, so its handler sees the new value, and it also fires when the clamp
// leaves the value where it was: at a maximum of 10, a step up stays at 10.
void TRzSpinEdit::Step(double Amount, TSpinButtonType Button) {
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    if (!CanChange()) return;
    SetValue(GetValue() + Amount);
    DoButtonClick(Button);
}

// Keys and the mouse wheel come through here as well, so OnButtonClick reports sbUp for them too.
void TRzSpinEdit::IncValue(double Amount) {
    Step(Amount, sbUp);
}

void TRzSpinEdit::DecValue(double Amount) {
    Step(-Amount, sbDown);
}

void TRzSpinEdit::UpRightClickHandler(TObject*) {
    IncValue(Increment);
}

void TRzSpinEdit::DownLeftClickHandler(TObject*) {
    DecValue(Increment);
}

// ---- keys and wheel

bool TRzSpinEdit::IsValidChar(char Key) {
    // std::isdigit is undefined for negative values, which a plain char can hold.
    const auto U = static_cast<unsigned char>(Key);
    const bool Separator = !FIntegersOnly && Key == DecimalSeparator;
    const bool Sign = Key == '+' || Key == '-';
    // Control characters pass so that backspace and the clipboard keys work; Enter is turned away.
    bool Valid = Sign || std::isdigit(U) || Separator || (U < ' ' && Key != '\r');
    const std::string T = Text();
    const int Start = SelStart();
    const int Length = SelLength();
    // A second separator is accepted only if the selection contains the first, because typing
    // replaces the selection. In 1.5 with the separator selected, another one may be typed.
    if (Valid && Separator && T.find(DecimalSeparator) != std::string::npos)
        Valid = Length > 0 && T.substr(Start, Length).find(DecimalSeparator) != std::string::npos;
    // A sign may go in front of text that has none, or replace the whole text when all of it is
    // selected. With -5 and the caret at the start, a plus is refused.
    if (Valid && Sign)
        Valid = (Start == 0 && T.find_first_of("+-") == std::string::npos) ||
                Length == static_cast<int>(T.size());
    // Without AllowKeyEdit backspace and printable characters are refused, while other control
    // characters, copying for example, still pass.
    if (!AllowKeyEdit && (Key == '\b' || U >= ' ')) Valid = false;
    return Valid;
}

void TRzSpinEdit::KeyPress(char& Key) {
    TRzCustomEdit::KeyPress(Key);
    // A zero key was already consumed by the base class or its handler and deserves no beep.
    if (Key != 0 && !IsValidChar(Key)) {
        Key = 0;
        MessageBeep(MB_OK);
    }
}

void TRzSpinEdit::KeyDown(WORD& Key, TShiftState Shift) {
    TRzCustomEdit::KeyDown(Key, Shift);
    switch (Key) {
    // Delete produces no character message, so KeyPress cannot stop it and the check has to be
    // made here. When editing is allowed the key stays intact for the edit.
    case VK_DELETE:
        if (!AllowKeyEdit) {
            Key = 0;
            MessageBeep(MB_OK);
        }
        return;
    case VK_PRIOR:
        IncValue(PageSize);
        break;
    case VK_NEXT:
        DecValue(PageSize);
        break;
    case VK_UP:
        IncValue(Increment);
        break;
    case VK_DOWN:
        DecValue(Increment);
        break;
    default:
        return;
    }
    // A key used for a step is cleared, otherwise the edit would also move the caret with it.
    Key = 0;
}

bool TRzSpinEdit::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    TRzCustomEdit::DoMouseWheelDown(Shift, MousePos);
    DecValue(Shift.Contains(ssCtrl) ? PageSize : Increment);
    // Reports the wheel as handled even when Step refused the change, so a parent does not scroll
    // instead.
    return true;
}

bool TRzSpinEdit::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    TRzCustomEdit::DoMouseWheelUp(Shift, MousePos);
    IncValue(Shift.Contains(ssCtrl) ? PageSize : Increment);
    return true;
}

// ---- buttons and margins

TRzControlButton* TRzSpinEdit::GetButton(TSpinButtonType Button) {
    return Button == sbDown ? FButtons->DownLeftButton() : FButtons->UpRightButton();
}

void TRzSpinEdit::SetButtonWidth(int Value) {
    Value = std::max(0, Value);
    if (FButtonWidth == Value) return;
    FButtonWidth = Value;
    // FButtonWidth is the width of one button; side by side the pair needs twice as much.
    FButtons->SetWidth(FButtons->Orientation() == orVertical ? Value : Value * 2);
    ResizeButtons();
    Invalidate();
}

void TRzSpinEdit::SetOrientation(TOrientation Value) {
    FButtons->SetOrientation(Value);
    // The new orientation halves or doubles the width of the pair, so its place and the text
    // margins have to follow.
    ResizeButtons();
    Invalidate();
}

void TRzSpinEdit::SetDirection(TSpinDirection Value) {
    FButtons->SetDirection(Value);
}

void TRzSpinEdit::SetFlatButtons(bool Value) {
    TRzCustomEdit::SetFlatButtons(Value);
    FButtons->SetFlat(Value);
    ResizeButtons();
}

void TRzSpinEdit::SetFrameStyle(TFrameStyle Value) {
    TRzCustomEdit::SetFrameStyle(Value);
    ResizeButtons();
}

void TRzSpinEdit::SetEditRect() {
    if (Loading() || !HandleAllocated()) return;
    const int Room = FButtons->Width() + kButtonGap;
    const WORD Left = UseRightToLeftAlignment() ? Room : 0;
    const WORD Right = UseRightToLeftAlignment() ? 0 : Room;
    // EM_SETMARGINS takes the left margin in the low word and the right one in the high word.
    // Buttons 17 wide with a gap of 2 reserve 19 pixels on their side, the left one in a
    // right-to-left layout.
    SendMessage(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(Left, Right));
}

TRect TRzSpinEdit::GetEditRect() {
    TRect R = TRzCustomEdit::GetEditRect();
    R.Right -= FButtons->Width() + kButtonGap;
    return R;
}

void TRzSpinEdit::ResizeButtons() {
    // The constructor sets the width before it creates FButtons, so the pointer can still be null
    // here.
    if (Loading() || !FButtons) return;
    const int W = Width(), H = Height();
    const int MinHeight = GetMinFontHeight(Font());
    if (H < MinHeight) {
        SetHeight(MinHeight); // the resize places the buttons
        return;
    }
    const int Bw = FButtons->Width();
    if (UseRightToLeftAlignment())
        FButtons->SetBounds(0, 0, Bw, H - 3);
    else if (FrameVisible() || Ctl3D()) {
        // The offsets leave room for the border. In an edit 120 wide with buttons of 17, the pair
        // starts at 100 with themes, at 99 without them, and at 102 when there is no border.
        if (ThemeServices()->ThemesEnabled())
            FButtons->SetBounds(W - Bw - 3, -1, Bw, H - 1);
        else
            FButtons->SetBounds(W - Bw - 4, 0, Bw, H - 3);
    } else {
        FButtons->SetBounds(W - Bw - 1, 1, Bw, H - 3);
    }
    SetEditRect();
}

void TRzSpinEdit::ColorButtons(bool Hot) {
    // With themes the hot state shows as raised buttons; without them it shows as a change of
    // colour.
    if (ThemeServices()->ThemesEnabled()) {
        FButtons->SetFlat(!Hot);
        FButtons->SetColor(Color());
    } else {
        FButtons->SetColor(Hot ? FlatButtonColor() : Color());
    }
}

void TRzSpinEdit::UpdateFrame(bool Which, bool Value) {
    TRzCustomEdit::UpdateFrame(Which, Value);
    // The buttons stay hot while the edit has the focus, even after the mouse has left.
    if (FlatButtons()) ColorButtons(Value || HasFocus());
}

void TRzSpinEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // Cut and paste change the text without passing KeyPress, so the edit permissions are checked
    // here and the message is otherwise dropped.
    case WM_CUT:
    case WM_PASTE:
        if (AllowKeyEdit && !ReadOnly()) TRzCustomEdit::Dispatch(Message);
        return;
    case CM_ENTER:
        TRzCustomEdit::Dispatch(Message);
        SetEditRect();
        // Entering with the mouse selects nothing, so the click can place the caret.
        if (AutoSelect && !LeftButtonDown()) SelectAll();
        return;
    case CM_EXIT:
        TRzCustomEdit::Dispatch(Message);
        SetEditRect();
        // Leaving writes the value back clamped and in its format; a blank allowed stays blank.
        if (!(AllowBlank && Text().empty())) SetValue(GetValue());
        return;
    case CM_ENABLEDCHANGED:
        TRzCustomEdit::Dispatch(Message);
        FButtons->SetEnabled(Enabled());
        if (FlatButtons()) FButtons->SetColor(Color());
        SetEditRect();
        return;
    case CM_FONTCHANGED:
        TRzCustomEdit::Dispatch(Message);
        FButtons->SetEnabled(Enabled());
        // A new font can reset the margins of an edit control, so they are sent again.
        SetEditRect();
        return;
    case CM_BIDIMODECHANGED:
        // The buttons' side follows the alignment, whenever the mode arrives.
        TRzCustomEdit::Dispatch(Message);
        ResizeButtons();
        return;
    default:
        TRzCustomEdit::Dispatch(Message);
    }
}

// ---------------------------------------------------------------------------------------------------
// TRzRapidFireButton

namespace {

// The arrow pieces cut from a scroll-arrow frame control of kArrowFrame pixels.
constexpr int kArrowFrame = 17;
// The DrawFrameControl state that draws a scroll arrow, and the part of the resulting frame that
// holds the arrow without its button face.
struct TArrowPiece {
    UINT State;
    TRect Piece;
};
// Left and right pieces are 9 by 9 pixels, up and down ones 9 by 6. The default also catches
// scsNone, but SetScrollStyle builds no glyph for that.
TArrowPiece ArrowPiece(TRzScrollStyle Style) {
    switch (Style) {
    case scsLeft:
        return {DFCS_SCROLLLEFT, Rect(4, 4, 13, 13)};
    case scsRight:
        return {DFCS_SCROLLRIGHT, Rect(6, 4, 15, 13)};
    case scsUp:
        return {DFCS_SCROLLUP, Rect(4, 5, 13, 11)};
    default:
        return {DFCS_SCROLLDOWN, Rect(4, 6, 13, 12)};
    }
}

} // namespace

TRzRapidFireButton::TRzRapidFireButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

TRzRapidFireButton::~TRzRapidFireButton() = default;

void TRzRapidFireButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    // The timer is made on the first press and then reused.
    if (!FRepeatTimer) {
        FRepeatTimer = new TTimer(this);
        FRepeatTimer->SetOnTimer([this](TObject* S) { TimerExpired(S); });
    }
    // Stopping and restarting makes each press begin with the full InitialDelay, because the last
    // press left the interval at Delay.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(InitialDelay);
    FRepeatTimer->SetEnabled(true);
}

void TRzRapidFireButton::TimerExpired(TObject*) {
    // The first tick comes after InitialDelay; from then on the shorter or longer Delay applies.
    FRepeatTimer->SetInterval(Delay);
    // The timer keeps running while the button is not down, so the clicks resume once the pointer
    // is back on it with the mouse still captured.
    if (FState != bsDown || !MouseCapture()) return;
    try {
        Click();
    } catch (...) {
        // A failing click handler stops the repetition, otherwise the next tick would run into the
        // same error.
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

void TRzRapidFireButton::CancelPress() {
    TSpeedButton::CancelPress();
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TRzRapidFireButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TRzRapidFireButton::SetScrollStyle(TRzScrollStyle Value) {
    if (FScrollStyle == Value) return;
    FScrollStyle = Value;
    // The old glyph goes first, so scsNone leaves the button without one.
    SetGlyph(nullptr);
    if (Value != scsNone) BuildArrowGlyph();
    Invalidate();
}

// Draws the whole scroll button on a scratch bitmap and copies only the arrow out of it. For scsUp
// the area from 4, 5 to 13, 11 becomes a glyph 9 wide and 6 high.
void TRzRapidFireButton::BuildArrowGlyph() {
    const TArrowPiece A = ArrowPiece(FScrollStyle);
    TBitmap Frame;
    Frame.SetSize(kArrowFrame, kArrowFrame);
    RECT R{0, 0, kArrowFrame, kArrowFrame};
    UINT State = A.State;
    // The pushed and disabled looks are taken from the button at the moment the glyph is built.
    if (FState == bsDown) State |= DFCS_PUSHED;
    if (!Enabled()) State |= DFCS_INACTIVE;
    DrawFrameControl(Frame.Canvas()->Handle(), &R, DFC_SCROLL, State);
    TBitmap Piece;
    Piece.SetSize(A.Piece.Width(), A.Piece.Height());
    Piece.Canvas()->CopyRect(Rect(0, 0, A.Piece.Width(), A.Piece.Height()), Frame.Canvas(), A.Piece);
    SetGlyph(&Piece);
}
