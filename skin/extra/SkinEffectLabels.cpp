/*
 * Draws captions with an image effect over whatever the parent shows beneath them. The base label
 * turns its properties into text flags, measures the caption to size itself, and passes a canvas
 * to the derived DrawEffect: the control's own, or an off-screen copy of the background when
 * double buffering is on. The shadow and glow labels add the margin, the colours and the effect
 * call, and reload their colours when the skin changes. The wave label works apart from them: it
 * draws the text into a mask, bends the mask, and fills a copy of the background through it.
 */
#include "skin/extra/SkinEffectLabels.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Messages.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectBmp.h"
#include "skin/model/SpEffectText.h"

#include <algorithm>

using namespace win;

namespace {

constexpr unsigned char kShadowDarkening = 80; // percent the skin's face colour darkens into a shadow
constexpr int kWaveFontSize = 16;

// A 32-bit bitmap of the control's size holding what lies behind it.
void CopyParentImage(TControl* Control, TBitmap& B) {
    B.SetPixelFormat(pf32bit);
    B.SetSize(Control->Width(), Control->Height());
    GetParentImage(Control, B.Canvas());
}

} // namespace

// ---- TspSkinEffectLabel ----------------------------------------------------------------------------

TspSkinEffectLabel::TspSkinEffectLabel(TComponent* AOwner) : TspGraphicSkinControl(AOwner) {
    // The label fills little more than its text, so the parent has to paint beneath it;
    // SetDoubleBuffered puts csOpaque back once Paint covers the whole area.
    ControlStyle.Exclude(csOpaque);
    ControlStyle.Include(csReplicatable);
    SetBounds(Left(), Top(), kEffectLabelWidth, kEffectLabelHeight);
    // The qualified call passes over this class's own SetAutoSize, which would run AdjustBounds
    // and could reach the pure virtual ExtraSize before a derived label exists.
    TspGraphicSkinControl::SetAutoSize(true);
}

void TspSkinEffectLabel::SetAlignment(TAlignment Value) {
    Change(FAlignment, Value);
}

void TspSkinEffectLabel::SetLayout(TTextLayout Value) {
    Change(FLayout, Value);
}

void TspSkinEffectLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    Repaint();
}

void TspSkinEffectLabel::SetShowAccelChar(bool Value) {
    Change(FShowAccelChar, Value);
}

void TspSkinEffectLabel::SetAutoSize(bool Value) {
    TspGraphicSkinControl::SetAutoSize(Value);
    AdjustBounds();
}

void TspSkinEffectLabel::SetDoubleBuffered(bool Value) {
    FDoubleBuffered = Value;
    if (Value)
        ControlStyle.Include(csOpaque);
    else
        ControlStyle.Exclude(csOpaque);
}

void TspSkinEffectLabel::SetFocusControl(TWinControl* Value) {
    // The old control's notice is withdrawn first; the new one makes Notification run when that
    // control is destroyed, which clears the pointer.
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value) Value->FreeNotification(this);
}

void TspSkinEffectLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TspGraphicSkinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

UINT TspSkinEffectLabel::TextFlags() const {
    // The alignment serves as an index, so kAlignmentFlags must follow the order of TAlignment.
    UINT Flags = DT_EXPANDTABS | kAlignmentFlags[FAlignment];
    if (FWordWrap) Flags |= DT_WORDBREAK;
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    return DrawTextBiDiModeFlags(Flags);
}

void TspSkinEffectLabel::DoDrawText(TCanvas* C, TRect& Rect, UINT Flags) {
    std::string Text = GetLabelText();
    // An empty caption or a lone accelerator mark would show nothing, so it is measured with a
    // space added and the label keeps the height of one line.
    if ((Flags & DT_CALCRECT) && (Text.empty() || (FShowAccelChar && Text == "&"))) Text += ' ';
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    RECT R = Rect;
    DrawText(CanvasTextDC(C), Text.c_str(), static_cast<int>(Text.size()), &R, DrawTextBiDiModeFlags(Flags));
    Rect = R;
}

void TspSkinEffectLabel::AdjustBounds() {
    // While properties are still being read, the caption and font may be incomplete; Loaded
    // measures once they are there.
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !AutoSize()) return;
    TBitmap Measure;
    Measure.SetSize(1, 1);
    TCanvas* C = Measure.Canvas();
    C->Font()->Assign(Font());
    TRect R = GetClientRect();
    DoDrawText(C, R, (FWordWrap ? DT_WORDBREAK : 0) | DT_EXPANDTABS | DT_CALCRECT);
    // A default shadow label adds 0 + 2 * 2 + 8 = 12 pixels each way, a glow label 2 * 10 + 8 =
    // 28.
    const int W = R.Width() + ExtraSize(), H = R.Height() + ExtraSize();
    int X = Left();
    // Right-aligned text keeps its right edge, its alignment mirrored under right-to-left.
    TAlignment A = FAlignment;
    if (UseRightToLeftAlignment()) ChangeBiDiModeAlignment(A);
    // Width() is still the old width here, so this must come before SetBounds: a label at 100 that
    // shrinks from 80 to 60 moves to 120 and still ends at 180.
    if (A == taRightJustify) X += Width() - W;
    SetBounds(X, Top(), W, H);
}

void TspSkinEffectLabel::Loaded() {
    TspGraphicSkinControl::Loaded();
    AdjustBounds();
}

void TspSkinEffectLabel::Paint() {
    if (!FDoubleBuffered) {
        Canvas()->Font()->Assign(Font());
        return DrawEffect(Canvas(), TextFlags());
    }
    TBitmap Buffer;
    // The effect is composed on the copy and reaches the screen in one step, so no half-drawn
    // state shows. The copy covers the whole label, as csOpaque requires.
    CopyParentImage(this, Buffer);
    Buffer.Canvas()->Font()->Assign(Font());
    DrawEffect(Buffer.Canvas(), TextFlags());
    Canvas()->Draw(0, 0, &Buffer);
}

void TspSkinEffectLabel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        TspGraphicSkinControl::Dispatch(Message);
        AdjustBounds();
        Repaint();
        return;
    case CM_DIALOGCHAR:
        if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(Message.WParam, Caption())) {
            if (FFocusControl->CanFocus()) FFocusControl->SetFocus();
            // The key counts as handled even when the control can't take the focus just now, so
            // the search for a matching accelerator ends here.
            Message.Result = 1;
            return;
        }
        return TspGraphicSkinControl::Dispatch(Message);
    case WM_MOVE:
        TspGraphicSkinControl::Dispatch(Message);
        // The copy of what lies behind is out of date.
        if (FDoubleBuffered && !AlphaBlend()) Repaint();
        return;
    default:
        TspGraphicSkinControl::Dispatch(Message);
    }
}

// ---- TspSkinShadowLabel ----------------------------------------------------------------------------

TspSkinShadowLabel::TspSkinShadowLabel(TComponent* AOwner) : TspSkinEffectLabel(AOwner) {}

void TspSkinShadowLabel::SetShadowColor(TColor Value) {
    FShadowColor = Value;
    Repaint();
}

void TspSkinShadowLabel::SetShadowSize(int Value) {
    if (Value == FShadowSize || Value < 1 || Value > kMaxShadowSize) return;
    FShadowSize = Value;
    AdjustBounds();
    Repaint();
}

void TspSkinShadowLabel::SetShadowOffset(int Value) {
    if (Value == FShadowOffset || Value < 0 || Value > kMaxShadowOffset) return;
    FShadowOffset = Value;
    AdjustBounds();
    Repaint();
}

void TspSkinShadowLabel::ChangeSkinData() {
    TspSkinEffectLabel::ChangeSkinData();
    const TspSkinData* Skin = SkinData();
    // Without a loaded skin the colours set by hand stay; with one, both are overwritten at each
    // skin change.
    if (!Skin || Skin->Empty) return;
    Font()->SetColor(Skin->SkinColors->cBtnText);
    FShadowColor = Darker(Skin->SkinColors->cBtnFace, kShadowDarkening);
    Repaint();
}

void TspSkinShadowLabel::DrawEffect(TCanvas* C, UINT Flags) {
    const int M = FShadowSize, O = FShadowOffset;
    // Right and bottom keep room for offset and size together, while at left and top the offset
    // eats into the margin, down to zero. A 100 by 30 label of size 2 gives 2, 2, 98, 28 without
    // an offset and 0, 0, 93, 23 with an offset of 5.
    const TRect R{std::max(0, M - O), std::max(0, M - O), Width() - M - O, Height() - M - O};
    DrawEffectText(C, R, GetLabelText(), Flags, O, FShadowColor, FShadowSize);
}

// ---- TspSkinVistaGlowLabel -------------------------------------------------------------------------

TspSkinVistaGlowLabel::TspSkinVistaGlowLabel(TComponent* AOwner) : TspSkinEffectLabel(AOwner) {}

void TspSkinVistaGlowLabel::SetGlowColor(TColor Value) {
    FGlowColor = Value;
    Repaint();
}

void TspSkinVistaGlowLabel::ChangeSkinData() {
    TspSkinEffectLabel::ChangeSkinData();
    const TspSkinData* Skin = SkinData();
    if (!Skin || Skin->Empty) return;
    FGlowColor = Skin->SkinColors->cHighLight;
    Repaint();
}

void TspSkinVistaGlowLabel::DrawEffect(TCanvas* C, UINT Flags) {
    // AdjustBounds added 28 pixels and the margins take 20 back, so an auto-sized label leaves the
    // text 8 spare pixels each way.
    const TRect R{kGlowLabelMargin, kGlowLabelMargin, Width() - kGlowLabelMargin,
                  Height() - kGlowLabelMargin};
    DrawVistaEffectText(C, R, GetLabelText(), Flags, FGlowColor);
}

// ---- TspSkinWaveLabel ------------------------------------------------------------------------------

TspSkinWaveLabel::TspSkinWaveLabel(TComponent* AOwner) : TspGraphicSkinControl(AOwner) {
    ControlStyle.Include(csOpaque);
    SkinDataName = "stdlabel";
    Font()->SetName("Arial");
    Font()->SetSize(kWaveFontSize);
    Font()->SetStyle(TFontStyles{fsBold});
    SetBounds(Left(), Top(), kWaveLabelWidth, kWaveLabelHeight);
}

void TspSkinWaveLabel::SetAlignment(TAlignment Value) {
    Change(FAlignment, Value);
}

void TspSkinWaveLabel::SetXDiv(int Value) {
    Change(FXDiv, Value);
}

void TspSkinWaveLabel::SetYDiv(int Value) {
    Change(FYDiv, Value);
}

void TspSkinWaveLabel::SetRatioVal(int Value) {
    Change(FRatioVal, Value);
}

void TspSkinWaveLabel::SetAntialiasing(bool Value) {
    Change(FAntialiasing, Value);
}

void TspSkinWaveLabel::SetUseSkinColor(bool Value) {
    Change(FUseSkinColor, Value);
}

TColor TspSkinWaveLabel::TextColor() {
    // Refreshes ControlIndex, which the test below relies on. The font's colour is used if the
    // option is off, the skin is absent or empty, or the description is missing or of another
    // type.
    GetSkinData();
    const TspSkinData* Skin = SkinData();
    if (FUseSkinColor && Skin && !Skin->Empty && ControlIndex != -1)
        if (const auto* D = dynamic_cast<const TspDataSkinStdLabelControl*>(
                Skin->CtrlList[static_cast<size_t>(ControlIndex)].get()))
            return D->FontColor;
    return Font()->Color();
}

void TspSkinWaveLabel::Paint() {
    const int W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    TBitmap MaskImage;
    MaskImage.SetPixelFormat(pf24bit);
    MaskImage.SetSize(W, H);
    TCanvas* M = MaskImage.Canvas();
    // The mask holds shape, not colour: black text on white, whatever the font's own colour is.
    M->Brush()->SetColor(clWhite);
    M->FillRect(TRect{0, 0, W, H});
    M->Font()->Assign(Font());
    M->Font()->SetColor(clBlack);
    M->Brush()->SetStyle(bsClear);
    const std::string Text = Caption();
    const int TW = M->TextWidth(Text), TH = M->TextHeight(Text);
    // For text 80 wide in a label 200 wide this gives 10, 110 or 60 for left, right and centre.
    const int X = FAlignment == taLeftJustify    ? kWaveTextInset
                  : FAlignment == taRightJustify ? W - TW - kWaveTextInset
                                                 : W / 2 - TW / 2;
    // Text too large for the label starts at its edge and loses its end instead of its beginning.
    M->TextOut(std::max(0, X), std::max(0, H / 2 - TH / 2), Text);
    TspEffectBmp Mask(MaskImage.Handle());
    TBitmap Behind;
    CopyParentImage(this, Behind);
    TspEffectBmp Result(Behind.Handle());
    // The mask must be bent before MaskFillColor and MaskAntialiasing read it, or the text would
    // come out straight.
    Mask.Wave(FXDiv, FYDiv, FRatioVal);
    Result.MaskFillColor(Mask, TextColor(), AlphaBlend() ? AlphaBlendValue() / 255.0 : 1.0);
    if (FAntialiasing) Result.MaskAntialiasing(Mask, 1);
    Result.Draw(Canvas()->Handle(), 0, 0);
}

void TspSkinWaveLabel::Dispatch(TMessage& Message) {
    TspGraphicSkinControl::Dispatch(Message);
    if (Message.Msg == CM_TEXTCHANGED) Repaint();
    // What lies behind shows through the text wherever the label goes.
    if (Message.Msg == WM_MOVE && !AlphaBlend()) Repaint();
}
