/*
 * Draws a caption with a glyph or image straight onto its parent's surface and changes its look
 * with the mouse. ChangeSkinData looks up the description and copies its fonts and colours into
 * fields; an FIndex of -1 stands for the unskinned look. Mouse handlers and messages only update
 * FHot and FPressed and ask for a repaint. Paint then goes to DrawLabel, directly or through a
 * bitmap, and DrawLabel works out font, colour, picture and effect afresh from those fields.
 */
#include "skin/controls/SkinButtonLabel.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "skin/controls/SkinButtonFaces.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"

namespace {

constexpr int kButtonLabelWidth = 100;
constexpr int kButtonLabelHeight = 50;
constexpr int kDefaultFontHeight = 14;

} // namespace

TspSkinButtonLabel::TspSkinButtonLabel(TComponent* AOwner)
    : TGraphicControl(AOwner), FDefaultFont(std::make_unique<TFont>()), FGlyph(std::make_unique<TBitmap>()) {
    // DrawLabel leaves the background unpainted, so what lies beneath must still be drawn by the
    // parent.
    ControlStyle.Exclude(csOpaque);
    FDefaultFont->SetName("Arial");
    FDefaultFont->SetHeight(kDefaultFontHeight);
    FDefaultFont->SetStyle({});
    SetBounds(Left(), Top(), kButtonLabelWidth, kButtonLabelHeight);
}

TspSkinButtonLabel::~TspSkinButtonLabel() = default;

// ---- skin -----------------------------------------------------------------------------------------

void TspSkinButtonLabel::SetSkinData(TspSkinData* Value) {
    if (FSkinData != Value) {
        if (FSkinData) RemoveFreeNotification(FSkinData);
        FSkinData = Value;
        if (Value) FreeNotification(Value);
    }
    // Runs even when the same skin is set again, so a repeated call refreshes the cached fonts and
    // colours.
    if (FSkinData) ChangeSkinData();
}

void TspSkinButtonLabel::ChangeSkinData() {
    FIndex = !FSkinData || FSkinData->Empty ? -1 : FSkinData->GetControlIndex(SkinDataName);
    if (FIndex != -1)
        if (auto* D = dynamic_cast<const TspDataSkinStdLabelControl*>(
                FSkinData->CtrlList[static_cast<size_t>(FIndex)].get())) {
            // Copies are kept so that DrawLabel need not go back to the description at each paint.
            FFontName = D->FontName;
            FFontHeight = D->FontHeight;
            FFontStyle = D->FontStyle;
            FFontColor = D->FontColor;
            FActiveFontColor = D->ActiveFontColor;
        }
    Repaint();
}

void TspSkinButtonLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSkinData) {
        FSkinData = nullptr;
        // Resetting the index along with the pointer sends DrawLabel down its unskinned path,
        // which does not read the skin's colours.
        FIndex = -1;
    }
    if (AComponent == FImageList) FImageList = nullptr;
}

// ---- properties -----------------------------------------------------------------------------------

void TspSkinButtonLabel::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    Repaint();
}

void TspSkinButtonLabel::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    Repaint();
}

void TspSkinButtonLabel::SetNumGlyphs(int Value) {
    FNumGlyphs = Value;
    Repaint();
}

void TspSkinButtonLabel::SetLayout(TspButtonLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Repaint();
}

void TspSkinButtonLabel::SetMargin(int Value) {
    if (FMargin == Value || Value < -1) return;
    FMargin = Value;
    Repaint();
}

void TspSkinButtonLabel::SetSpacing(int Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    Repaint();
}

void TspSkinButtonLabel::SetImageList(TCustomImageList* Value) {
    // The free notification is moved from the old list to the new one, so Notification can clear
    // the pointer if the list is destroyed first.
    if (FImageList) RemoveFreeNotification(FImageList);
    FImageList = Value;
    if (Value) FreeNotification(Value);
}

void TspSkinButtonLabel::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Repaint();
}

void TspSkinButtonLabel::SetDoubleBuffered(bool Value) {
    FDoubleBuffered = Value;
    if (Value)
        ControlStyle.Include(csOpaque);
    else
        ControlStyle.Exclude(csOpaque);
}

// ---- mouse and messages ---------------------------------------------------------------------------

void TspSkinButtonLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Set before the repaint, which reads it, and before the base call, so handlers run from there
    // see Pressed() as true.
    FPressed = true;
    if (!WebStyle) Repaint();
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TspSkinButtonLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FPressed = false;
    if (!WebStyle) Repaint();
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TspSkinButtonLabel::CancelPress() {
    // Without a press there is nothing to undo, and the repaint is saved.
    if (!FPressed) return;
    FPressed = false;
    if (!WebStyle) Repaint();
}

void TspSkinButtonLabel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::CM_MOUSEENTER:
    case win::CM_MOUSELEAVE:
        TGraphicControl::Dispatch(Message);
        // FHot changes only for an enabled label at run time and only when LParam is 0; other
        // enter and leave messages go no further than the base class.
        if (Enabled() && !ComponentState().Contains(csDesigning) && Message.LParam == 0) {
            FHot = Message.Msg == win::CM_MOUSEENTER;
            Repaint();
        }
        return;
    case win::CM_TEXTCHANGED:
        TGraphicControl::Dispatch(Message);
        Repaint();
        return;
    default:
        TGraphicControl::Dispatch(Message);
    }
}

// ---- painting -------------------------------------------------------------------------------------

void TspSkinButtonLabel::Paint() {
    if (!FDoubleBuffered) return DrawLabel(Canvas());
    TBitmap B;
    B.SetSize(Width(), Height());
    // The parent's picture goes in first because DrawLabel paints no background. The finished
    // bitmap then reaches the screen in one step, which avoids flicker.
    GetParentImage(this, B.Canvas());
    DrawLabel(B.Canvas());
    Canvas()->Draw(0, 0, &B);
}

void TspSkinButtonLabel::DrawLabel(TCanvas* C) {
    const bool Skinned = FIndex != -1;
    TFont* F = C->Font();
    if (!Skinned) {
        // Assign copies the colour too, so the hot colour has to be set after it.
        F->Assign(FDefaultFont.get());
        if (FHot) F->SetColor(DefaultActiveFontColor);
    } else {
        if (UseSkinFont) {
            F->SetName(FFontName);
            F->SetHeight(FFontHeight);
            F->SetStyle(FFontStyle);
        } else
            F->Assign(FDefaultFont.get());
        // With the glow on, the caption keeps its normal colour while hot, since the active colour
        // goes into the halo instead.
        F->SetColor(FHot && !GlowEffect ? FActiveFontColor : FFontColor);
    }
    // The condition reads as (custom colour wanted or no skin): without a description there is no
    // active colour to use.
    const TColor GlowColor = UseCustomGlowColor || !Skinned ? CustomGlowColor : FActiveFontColor;
    // Set after the font has been chosen, because Assign would overwrite the character set.
    F->SetCharSet(FSkinData && FSkinData->ResourceStrData() ? FSkinData->ResourceStrData()->CharSet
                                                            : FDefaultFont->CharSet());
    if (WebStyle) {
        TFontStyles Style = F->Style();
        if (FHot)
            Style.Include(fsUnderline);
        else
            Style.Exclude(fsUnderline);
        F->SetStyle(Style);
    }
    // A missing list counts as empty, so both range tests below fail and the glyph is drawn
    // instead of an image.
    const int Count = FImageList ? FImageList->Count() : 0;
    int Image = -1;
    // An active index outside the list falls back to the ordinary one: with 3 images,
    // ActiveImageIndex 3 and FImageIndex 1, the hot label shows image 1.
    if (FHot && ActiveImageIndex >= 0 && ActiveImageIndex < Count)
        Image = ActiveImageIndex;
    else if (FImageIndex >= 0 && FImageIndex < Count)
        Image = FImageIndex;
    // Comes after the hot and normal colours so that the disabled colour replaces either of them.
    if (!Enabled()) F->SetColor(Skinned ? FSkinData->SkinColors->cBtnShadow : kButtonLabelDisabledColor);
    // A clear brush keeps the text from painting a box behind its letters.
    C->Brush()->SetStyle(bsClear);

    const TRect R = GetClientRect();
    const bool Offset = FPressed && !WebStyle;
    const bool Glow = GlowEffect && FHot && Enabled();
    if (Image == -1) {
        // A strip of 4 cells gives cell 4 while hot and cell 3 while hot and pressed. The press
        // counts here in web style too, although Offset is then off.
        const int Cell = GetGlyphNum(FNumGlyphs, Enabled(), FPressed, FHot);
        if (Glow)
            DrawGlyphAndTextGlow(C, R, FMargin, FSpacing, FLayout, Caption(), FGlyph.get(), FNumGlyphs, Cell,
                                 Offset, false, 0, GlowColor, GlowSize);
        else
            DrawGlyphAndText(C, R, FMargin, FSpacing, FLayout, Caption(), FGlyph.get(), FNumGlyphs, Cell,
                             Offset, false, 0);
    } else if (Glow)
        DrawImageAndTextGlow(C, R, FMargin, FSpacing, FLayout, Caption(), Image, FImageList, Offset,
                             Enabled(), false, 0, GlowColor, GlowSize);
    else
        DrawImageAndText(C, R, FMargin, FSpacing, FLayout, Caption(), Image, FImageList, Offset, Enabled(),
                         false, 0);
}

void InstallSkinButtonLabels() {
    TspSkinnedClasses::Register<TspSkinButtonLabel>(TspSkinnedClass::ButtonLabel);
}
