// TCustomLabel: text drawn by the parent, sized to the text on request.
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/StdCtrls.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Text.h"
#include "platform/win/Paint.h"

#include <cctype>

using namespace win;

namespace {
// Draws a caption and, with AutoSize on, fits the control to it. Painting and measuring share
// DoDrawText, where DT_CALCRECT turns drawing into measuring, so both see the same text, font and
// flags. Setters that alter the text's extent call AdjustBounds as well as Invalidate, while the
// others just repaint. Dispatch does the same for caption and font changes, and passes the label's
// accelerator key on to the linked focus control.
constexpr int kLabelWidth = 65;
constexpr int kLabelHeight = 17;

UINT WordWrapFlag(bool WordWrap) {
    return WordWrap ? DT_WORDBREAK : 0;
}
} // namespace

namespace gui_detail {

int CanvasDrawText(TCanvas* Canvas, const std::string& Text, RECT& R, UINT Flags) {
    HDC DC = Canvas->Handle();
    HGDIOBJ OldFont = SelectObject(DC, ToObject(Canvas->Font()->Handle()));
    COLORREF OldColor = SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(Canvas->Font()->Color())));
    int OldMode = SetBkMode(DC, TRANSPARENT);
    int Height = DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &R, Flags);
    // Puts back the mode, colour and font that the DC had, since others may go on using it.
    SetBkMode(DC, OldMode);
    SetTextColor(DC, OldColor);
    SelectObject(DC, OldFont);
    return Height;
}

// Only the first single ampersand counts. In "A&&B&C" the pair is skipped and the C after the next
// one is compared, ignoring case. The loop stops one short of the end, so a trailing ampersand
// matches nothing.
bool IsAccel(WPARAM Key, const std::string& Caption) {
    for (size_t I = 0; I + 1 < Caption.size(); ++I) {
        if (Caption[I] != '&') continue;
        if (Caption[I + 1] == '&') {
            ++I; // "&&" is a plain ampersand
            continue;
        }
        return std::toupper(static_cast<unsigned char>(Caption[I + 1])) ==
               std::toupper(static_cast<int>(Key & 0xFF));
    }
    return false;
}

} // namespace gui_detail

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle += TControlStyle{csOpaque, csReplicatable};
    SetBounds(0, 0, kLabelWidth, kLabelHeight);
    SetAutoSize(true);
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    // Wrapping changes the measured size, unlike alignment or layout, so the bounds are fitted
    // again.
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (Value == FShowAccelChar) return;
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (Value == Transparent()) return;
    if (Value)
        ControlStyle.Exclude(csOpaque);
    else
        ControlStyle.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
    // The free notification lets Notification clear the pointer when the control is destroyed;
    // without it FFocusControl would dangle.
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::SetAutoSize(bool Value) {
    TGraphicControl::SetAutoSize(Value);
    AdjustBounds();
}

void TCustomLabel::DoDrawText(TRect& Rect, UINT Flags) {
    std::string Text = GetLabelText();
    // An empty caption still measures one line high.
    if ((Flags & DT_CALCRECT) && (Text.empty() || (FShowAccelChar && Text == "&"))) Text += ' ';
    // Without accelerators, an ampersand is drawn as an ordinary character.
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    Flags = DrawTextBiDiModeFlags(Flags);
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    RECT R = Rect;
    if (!Enabled()) {
        // Disabled text: a highlight one pixel down and right under the shadow-coloured text.
        OffsetRect(&R, 1, 1);
        C->Font()->SetColor(clBtnHighlight);
        gui_detail::CanvasDrawText(C, Text, R, Flags);
        // Undoes the shift, so the main text and the rectangle handed back keep the original
        // position.
        OffsetRect(&R, -1, -1);
        C->Font()->SetColor(clBtnShadow);
    }
    gui_detail::CanvasDrawText(C, Text, R, Flags);
    // Hands the rectangle back, which is how callers passing DT_CALCRECT get the measured size.
    Rect = R;
}

void TCustomLabel::Paint() {
    TCanvas* C = Canvas();
    if (!Transparent()) {
        C->Brush()->SetColor(Color());
        C->FillRect(ClientRect());
    }
    TRect R = ClientRect();
    UINT Style = DT_EXPANDTABS | WordWrapFlag(FWordWrap) | kAlignmentFlags[FAlignment];
    // Vertical placement is worked out by measuring first. Text 16 high in a label 40 high moves
    // down 24 for tlBottom and (40 - 16) / 2 = 12 for centred.
    if (FLayout != tlTop) {
        TRect Calc = R;
        DoDrawText(Calc, Style | DT_CALCRECT);
        int Offset = FLayout == tlBottom ? Height() - Calc.Bottom : (Height() - Calc.Bottom) / 2;
        R = Rect(R.Left, R.Top + Offset, R.Right, R.Bottom + Offset);
    }
    DoDrawText(R, Style);
}

void TCustomLabel::AdjustBounds() {
    // While loading, the properties that decide the size may not all be read yet.
    if (ComponentState().Contains(csLoading) || !AutoSize()) return;
    TRect R = ClientRect();
    // Measures on the screen's DC, so no parent window is needed to supply one.
    HDC DC = GetDC(nullptr);
    static_cast<TControlCanvas*>(Canvas())->FreeHandle();
    Canvas()->SetHandle(DC);
    DoDrawText(R, DT_EXPANDTABS | DT_CALCRECT | WordWrapFlag(FWordWrap));
    // Detached before the release, so the canvas does not keep a DC that is no longer its own.
    Canvas()->SetHandle(nullptr);
    ReleaseDC(nullptr, DC);
    int X = Left();
    TAlignment A = FAlignment;
    if (UseRightToLeftAlignment()) ChangeBiDiModeAlignment(A);
    // Keeps the right edge in place: a label at 10 and 100 wide, shrinking to 60, moves to 50 and
    // still ends at 110.
    if (A == taRightJustify) X += Width() - R.Right;
    SetBounds(X, Top(), R.Right, R.Bottom);
}

void TCustomLabel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        // Invalidates before resizing, so the area the old text covered is repainted too.
        Invalidate();
        AdjustBounds();
        return;
    case CM_FONTCHANGED:
        // The base class handles the new font before the text is measured again.
        TGraphicControl::Dispatch(Message);
        AdjustBounds();
        return;
    case CM_DIALOGCHAR:
        if (FFocusControl && Enabled() && FShowAccelChar && gui_detail::IsAccel(Message.WParam, Caption()) &&
            FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            // Marks the key as handled; without a match the result is left as it was.
            Message.Result = 1;
        }
        return;
    default:
        TGraphicControl::Dispatch(Message);
    }
}
