/*
 * Shows a list of text lines as a transparent label, and by default shrinks or grows the control
 * to fit them. A change of lines, font, wrapping or skin leads to AdjustBounds, which measures the
 * text, and to a repaint. Measuring and painting share DoDrawText, so both use the same font and
 * skin description. That method reads the skin description again on each call. While the component
 * is loading, fitting is held back until Loaded.
 */
#include "skin/controls/SkinTextLabel.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Messages.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinText.h"

using namespace win;

namespace {

const char* const kLineBreak = "\r\n";

} // namespace

TspSkinTextLabel::TspSkinTextLabel(TComponent* AOwner)
    : TGraphicControl(AOwner), FLines(std::make_unique<TStringList>()),
      FDefaultFont(std::make_unique<TFont>()) {
    // The parent has to paint beneath the label, as the label itself fills no background.
    ControlStyle.Exclude(csOpaque);
    ControlStyle.Include(csReplicatable);
    SetBounds(Left(), Top(), kTextLabelSize, kTextLabelSize);
    // The base version is called by name so that this class's AdjustBounds does not run from the
    // constructor.
    TGraphicControl::SetAutoSize(true);
    FLines->OnChange = [this](TObject*) {
        if (AutoSize()) AdjustBounds();
        Repaint();
    };
}

TspSkinTextLabel::~TspSkinTextLabel() {
    // The handler captures this label; cleared first, it cannot run on a label that is already
    // partly destroyed.
    FLines->OnChange = nullptr;
}

void TspSkinTextLabel::SetLines(TStrings* Value) {
    FLines->Assign(Value);
    Repaint();
}

void TspSkinTextLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    // The measured size does not depend on the alignment, so a repaint is enough.
    Invalidate();
}

void TspSkinTextLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TspSkinTextLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    // Wrapping changes both the line count and the width; without AutoSize this call returns at
    // once.
    AdjustBounds();
    Invalidate();
}

void TspSkinTextLabel::SetAutoSize(bool Value) {
    if (AutoSize() == Value) return;
    TGraphicControl::SetAutoSize(Value);
    AdjustBounds();
}

// ---- skin -----------------------------------------------------------------------------------------

void TspSkinTextLabel::SetSkinData(TspSkinData* Value) {
    // Setting the same skin again skips the bookkeeping but still reads the description anew
    // below.
    if (FSkinData != Value) {
        if (FSkinData) RemoveFreeNotification(FSkinData);
        FSkinData = Value;
        if (Value) FreeNotification(Value);
    }
    if (FSkinData) ChangeSkinData();
}

void TspSkinTextLabel::GetSkinData() {
    FIndex = ReadStdLabelDescription(FSkinData, SkinDataName, FSkinFont);
}

void TspSkinTextLabel::ChangeSkinData() {
    GetSkinData();
    // The skin's font may differ in size from the last one, so the text is measured again before
    // painting.
    if (AutoSize()) AdjustBounds();
    Repaint();
}

void TspSkinTextLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinData) {
        FSkinData = nullptr;
        // Reset together with the pointer, so no index into the destroyed skin remains.
        FIndex = -1;
    }
}

void TspSkinTextLabel::Loaded() {
    TGraphicControl::Loaded();
    // Must follow the base call, which ends the loading state that makes AdjustBounds return
    // early.
    AdjustBounds();
}

void TspSkinTextLabel::Dispatch(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    if (Message.Msg == CM_FONTCHANGED) {
        AdjustBounds();
        Invalidate();
    }
}

// ---- text -----------------------------------------------------------------------------------------

std::string TspSkinTextLabel::GetLabelText() const {
    std::string Text;
    // Two lines "a" and "b" give "a\r\nb\r\n"; an empty list gives an empty text.
    for (int I = 0; I < FLines->Count(); ++I)
        Text += FLines->Get(I) + kLineBreak;
    return Text;
}

void TspSkinTextLabel::DoDrawText(TCanvas* C, TRect& Rect, UINT Flags) {
    // SkinDataName is a plain field without a setter, so reading here is what lets a new name take
    // effect at the next paint.
    GetSkinData();
    std::string Text = GetLabelText();
    // Measured, the break after the last line must not count as one more line.
    if ((Flags & DT_CALCRECT) && !Text.empty()) Text.resize(Text.size() - std::string(kLineBreak).size());
    Flags = DrawTextBiDiModeFlags(Flags);
    const bool Skinned = FIndex != -1;
    SetStdLabelFont(C, FSkinData, Skinned ? &FSkinFont : nullptr, UseSkinFont, UseSkinColor,
                    FDefaultFont.get(), Font());
    RECT R = Rect;
    // Measuring counts as enabled, so the size does not change with the enabled state.
    DrawStdLabelText(C, Enabled() || (Flags & DT_CALCRECT), Skinned ? FSkinData : nullptr, R,
                     [&](RECT& Into) {
                         DrawText(CanvasTextDC(C), Text.c_str(), static_cast<int>(Text.size()), &Into, Flags);
                     });
    // Hands the rectangle back, since DrawText writes the measured extent into it when DT_CALCRECT
    // is set.
    Rect = R;
}

void TspSkinTextLabel::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetStyle(bsClear);
    TRect R = GetClientRect();
    UINT Flags = DT_EXPANDTABS | kAlignmentFlags[FAlignment];
    if (FWordWrap) Flags |= DT_WORDBREAK;
    // DrawText can centre or bottom-align only a single line, so the block is measured and the
    // rectangle shifted. With a height of 65 and text 26 high, the shift is 39 for the bottom and
    // 19 for the centre. Text taller than the control gives a negative shift and starts above the
    // top edge.
    if (FLayout != tlTop) {
        TRect Measured = R;
        DoDrawText(C, Measured, Flags | DT_CALCRECT);
        const int Shift = Height() - Measured.Height();
        const int DY = FLayout == tlBottom ? Shift : Shift / 2;
        R.Top += DY;
        R.Bottom += DY;
    }
    DoDrawText(C, R, Flags);
}

void TspSkinTextLabel::AdjustBounds() {
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !AutoSize()) return;
    // Measured on a canvas of its own: the control may have no surface yet.
    TBitmap Measure;
    Measure.SetSize(1, 1);
    // The current width is the one at which wrapped text breaks; without wrapping DrawText sets
    // the width to that of the longest line.
    TRect R = GetClientRect();
    UINT Flags = DT_CALCRECT | DT_EXPANDTABS;
    if (FWordWrap) Flags |= DT_WORDBREAK;
    DoDrawText(Measure.Canvas(), R, Flags);
    const int NewWidth = R.Width();
    const int NewHeight = R.Height();
    TAlignment Align = FAlignment;
    // Right-to-left reading swaps left and right, so the edge to hold is chosen after the swap.
    if (UseRightToLeftAlignment()) ChangeBiDiModeAlignment(Align);
    // A right-aligned label at 100 with width 65 that shrinks to 40 moves to 125, and its right
    // edge stays at 165.
    const int NewLeft = Align == taRightJustify ? Left() + Width() - NewWidth : Left();
    SetBounds(NewLeft, Top(), NewWidth, NewHeight);
}

void InstallSkinTextLabels() {
    TspSkinnedClasses::Register<TspSkinTextLabel>(TspSkinnedClass::TextLabel);
}
