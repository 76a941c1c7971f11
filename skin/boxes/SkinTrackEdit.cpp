/*
 * Keeps one integer in step with the field's text and a drop-down bar. SetValue clamps and stores
 * the number, then writes the text and moves an open bar; the bar's OnChange leads back into
 * SetValue, which ends the round trip once both hold the same number. Typed text takes another
 * path: Change parses it, stores the clamped number and rewrites the text only when further digits
 * could not bring it into range. Two flags tell Change which text updates come from the control
 * itself. The bar is set up afresh at each opening and closes when the field loses the focus.
 */
#include "skin/boxes/SkinTrackEdit.h"

#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
constexpr int kTrackEditWidth = 120;
constexpr int kTrackEditHeight = 20;

// A clamped number as an integer Value: a field without a range still holds no more than an int.
int ToValue(double X) {
    // Clamped before the cast, because converting a double outside the int range is undefined.
    // 3000000000 becomes INT_MAX.
    return static_cast<int>(std::clamp(RoundHalfEven(X), double(INT_MIN), double(INT_MAX)));
}
} // namespace

// ---- the drop-down bar -----------------------------------------------------------------------------

TspSkinPopupTrackBar::TspSkinPopupTrackBar(TComponent* AOwner) : TspDropDownControl(AOwner) {
    SetSkinDataName(kspHTrackBarName);
}

// ---- the edit --------------------------------------------------------------------------------------

TspSkinTrackEdit::TspSkinTrackEdit(TComponent* AOwner) : TspSkinCustomEdit(AOwner) {
    FTrackBar = new TspSkinPopupTrackBar(this);
    FTrackBar->FreeNotification(this);
    FTrackBar->OnChange = [this](TObject* Sender) { TrackBarChange(Sender); };
    SetButtonMode(true);
    WriteValueText();
    SetWidth(kTrackEditWidth);
    SetHeight(kTrackEditHeight);
    SkinDataName = kspButtonEditName;
    OnButtonClick = [this](TObject* Sender) { ButtonClick(Sender); };
}

TspSkinTrackEdit::~TspSkinTrackEdit() {
    if (FTrackBar) {
        // The handler goes first, so that the bar cannot call into this half-destroyed edit while
        // it is being deleted.
        FTrackBar->OnChange = nullptr;
        delete FTrackBar;
    }
}

void TspSkinTrackEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinCustomEdit::Notification(AComponent, Operation);
    // The bar may be freed before the edit. Clearing the pointer is what the null checks in the
    // other methods rely on.
    if (Operation == opRemove && AComponent == FTrackBar) FTrackBar = nullptr;
}

bool TspSkinTrackEdit::JumpWhenClick() const {
    return FTrackBar && FTrackBar->JumpWhenClick;
}

void TspSkinTrackEdit::SetJumpWhenClick(bool Value) {
    if (FTrackBar) FTrackBar->JumpWhenClick = Value;
}

TspValueModel TspSkinTrackEdit::Model() const {
    TspValueModel M;
    M.MinValue = FMinValue;
    M.MaxValue = FMaxValue;
    // Equal bounds switch clamping off whatever their value, so 5..5 accepts 80 as well.
    M.NoRangeWhenEqual = true;
    return M;
}

int TspSkinTrackEdit::CheckValue(double X) const {
    return ToValue(Model().CheckValue(X));
}

void TspSkinTrackEdit::WriteValueText() {
    // The earlier flag is put back rather than cleared, so a nested call does not end the outer
    // one's protection. While it is set, Change skips parsing but still runs the inherited Change.
    const bool Was = FInternalUpdate;
    FInternalUpdate = true;
    SetText(std::to_string(FValue));
    FInternalUpdate = Was;
}

void TspSkinTrackEdit::SetValue(int AValue) {
    FValue = CheckValue(AValue);
    WriteValueText();
    // If the bar answers with OnChange, TrackBarChange finds its value equal to FValue and stops
    // there.
    if (FTrackBar && FTrackBar->Visible()) FTrackBar->SetValue(FValue);
}

void TspSkinTrackEdit::Change() {
    // Ends the nested call that the SetText below can cause; the outer call still runs the
    // inherited Change once.
    if (FReformatting) return;
    const TspValueModel M = Model();
    double Typed = 0;
    // Text that is no number yet, such as an empty field or a lone "-", leaves FValue at its last
    // number.
    if (!FInternalUpdate && M.IsNumText(Text()) && M.Parse(Text(), Typed)) {
        // Read at any length, then clamped: eleven digits are only a large number.
        const double Clamped = M.CheckValue(Typed);
        FValue = ToValue(Clamped);
        // With 0..100, typing 250 stores 100 and rewrites the text. With 10..100, typing 5 stores
        // 10 but leaves "5" on show, so that "50" can still be typed.
        if (M.NeedsRewrite(Typed, Clamped)) {
            FReformatting = true;
            SetText(std::to_string(FValue));
            FReformatting = false;
        }
    }
    TspSkinCustomEdit::Change();
}

bool TspSkinTrackEdit::IsValidChar(char Key) {
    return IsValidNumberChar(Key, Text(), false, ReadOnly());
}

void TspSkinTrackEdit::KeyPress(char& Key) {
    if (!IsValidChar(Key)) {
        Key = 0;
        win::MessageBeep(0);
    }
    TspSkinCustomEdit::KeyPress(Key);
}

void TspSkinTrackEdit::Step(int Delta) {
    // An open bar is moved first and brings the new number back through TrackBarChange. With the
    // bar closed SetValue clamps: 95 plus 10 in 0..100 gives 100.
    if (FTrackBar && FTrackBar->Visible())
        FTrackBar->SetValue(FTrackBar->Value() + Delta);
    else
        SetValue(FValue + Delta);
}

void TspSkinTrackEdit::KeyDown(win::WORD& Key, TShiftState Shift) {
    // The inherited handler runs first and gets Key by reference, so a key it clears causes no
    // step here.
    TspSkinCustomEdit::KeyDown(Key, Shift);
    if (!SupportUpDownKeys) return;
    if (Key == win::VK_UP) Step(Increment);
    if (Key == win::VK_DOWN) Step(-Increment);
}

void TspSkinTrackEdit::TrackBarChange(TObject*) {
    if (FTrackBar->Value() != FValue) SetValue(FTrackBar->Value());
}

void TspSkinTrackEdit::ButtonClick(TObject*) {
    // The focus is taken before the bar opens, since the bar closes when the field loses it.
    if (CanFocus()) SetFocus();
    if (FTrackBar && FTrackBar->Visible())
        CloseUp();
    else
        DropDown();
}

void TspSkinTrackEdit::DropDown() {
    if (!FTrackBar || FTrackBar->Visible()) return;
    const int BarWidth = TrackBarWidth != 0 ? TrackBarWidth : Width();
    FTrackBar->SetSkinDataName(TrackBarSkinDataName);
    FTrackBar->SetSkinData(SkinData());
    FTrackBar->SetDefaultHeight(Height());
    FTrackBar->SetBounds(FTrackBar->Left(), FTrackBar->Top(), BarWidth, Height());
    FTrackBar->SetMinValue(FMinValue);
    FTrackBar->SetMaxValue(FMaxValue);
    FTrackBar->SetValue(FValue);
    // A bar of another width with tbpLeft keeps its right edge on the field's.
    TPoint Anchor{Left(), Top()};
    // A field at 100 that is 80 wide, with a bar 200 wide, gives 100 + 80 - 200 = -20, so both end
    // at 180.
    if (PopupKind == tbpLeft && BarWidth != Width()) Anchor.X = Left() + Width() - BarWidth;
    if (Parent()) Anchor = Parent()->ClientToScreen(Anchor);
    const TPoint Origin = DropDownOrigin(Anchor, Height(), TPoint{FTrackBar->Width(), FTrackBar->Height()},
                                         GetMonitorWorkArea(Handle(), true));
    TspDropDownWindow& W = FTrackBar->DropDownWindow();
    W.AlphaBlendOn = TrackBarAlphaBlend && CheckW2KWXP();
    W.AlphaBlendAnimation = TrackBarAlphaBlendAnimation;
    W.AlphaBlendTarget = TrackBarAlphaBlendValue;
    W.Show(Origin);
}

void TspSkinTrackEdit::CloseUp() {
    // The value stays: the field already follows the bar.
    if (FTrackBar && FTrackBar->Visible()) FTrackBar->DropDownWindow().Hide();
}

void TspSkinTrackEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // The wheel distance sits in the high word of WParam, so the sign of its low 32 bits is the
    // direction. One message makes one step, however large the distance.
    case win::WM_MOUSEWHEEL:
        // Turned away from the user the value goes up, as every other control scrolls.
        Step(static_cast<std::int32_t>(Message.WParam) > 0 ? Increment : -Increment);
        Message.Result = 1;
        return;
    case win::WM_SETFOCUS:
        TspSkinCustomEdit::Dispatch(Message);
        // Worked out at each focus, as the bounds may have changed. The longer bound counts, sign
        // included: -100..50 allows four characters.
        if (FMinValue != FMaxValue)
            SetMaxLength(static_cast<int>(
                std::max(std::to_string(FMinValue).size(), std::to_string(FMaxValue).size())));
        return;
    case win::WM_KILLFOCUS:
        TspSkinCustomEdit::Dispatch(Message);
        CloseUp();
        // Replaces whatever was left in the field, such as "-" or a number below the minimum, with
        // the stored value.
        WriteValueText();
        return;
    case win::CM_CANCELMODE:
        TspSkinCustomEdit::Dispatch(Message);
        // A cancel that names the bar itself must leave it open, or it could not be used with the
        // mouse.
        if (reinterpret_cast<TControl*>(Message.LParam) != FTrackBar) CloseUp();
        return;
    default:
        break;
    }
    TspSkinCustomEdit::Dispatch(Message);
}
