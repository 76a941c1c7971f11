// The closed combo box's looks: built-in, skinned at the skin's height or following the control's,
// and the tool-button look. Every field and button is composed in a bitmap of its own first.
#include "skin/boxes/SkinComboBox.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "skin/controls/SkinButtonFaces.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"

#include <algorithm>

namespace {

constexpr int kToolArrowWidth = 15;
// The text ends 17 pixels from the right edge and the arrow takes the last 15, which leaves a gap
// of 2.
constexpr int kToolTextRight = 17;
constexpr int kDroppedShift = 2;

// Returns the first of the names that the skin describes as a button, so callers list them in
// order of preference. A name that is missing or belongs to another kind of control is passed
// over; null means none fitted.
TspDataSkinButtonControl* FindButton(TspSkinData* S, std::initializer_list<const char*> Names) {
    if (!S || S->Empty) return nullptr;
    for (const char* N : Names) {
        const int I = S->GetControlIndex(N);
        if (I == -1) continue;
        if (auto* D = dynamic_cast<TspDataSkinButtonControl*>(S->CtrlList[static_cast<size_t>(I)].get()))
            return D;
    }
    return nullptr;
}

// Nine-slice composition of the button description's picture area R at W x H.
void ComposeButton(TBitmap* B, const TspDataSkinButtonControl& D, TBitmap* Pic, const TRect& R, int W,
                   int H) {
    // DW and DH are how much larger the target is than the skin's picture. The right-hand points
    // move by DW and the lower ones by DH, so the corners keep their size: a 20 x 20 picture drawn
    // at 32 x 24 gives 12 and 4, and a right corner at 16 goes to 28. Both are measured from
    // SkinRect, whichever state's picture R is.
    const int DW = W - RectWidth(D.SkinRect), DH = H - RectHeight(D.SkinRect);
    CreateSkinImage(
        D.LTPoint, D.RTPoint, D.LBPoint, D.RBPoint, D.ClientRect, D.LTPoint,
        TPoint{D.RTPoint.X + DW, D.RTPoint.Y}, TPoint{D.LBPoint.X, D.LBPoint.Y + DH},
        TPoint{D.RBPoint.X + DW, D.RBPoint.Y + DH},
        TRect{D.ClientRect.Left, D.ClientRect.Top, D.ClientRect.Right + DW, D.ClientRect.Bottom + DH}, B, Pic,
        R, W, H, true, D.LeftStretch, D.TopStretch, D.RightStretch, D.BottomStretch, D.StretchEffect,
        D.StretchType);
}

} // namespace

bool TspSkinCustomComboBox::Active() {
    // A skin without an active picture has no active look, whatever the mouse or the focus does.
    return !IsNullRect(ActiveSkinRect) && (FMouseIn || Focused());
}

void TspSkinCustomComboBox::DrawShownItem(TCanvas* C, int W, int H, TRect TextR) {
    // Without a valid item nothing is drawn and the background stays. A user handler replaces all
    // the drawing below, images included.
    const int I = ShownIndex();
    if (I < 0 || I >= Items()->Count()) return;
    if (OnComboBoxDrawItem) {
        OnComboBoxDrawItem(C, I, W, H, TextR, FDrawState);
        return;
    }
    if (TCustomImageList* IL = Images()) {
        // A negative ImageIndex gives each item the image of its own number; otherwise one image
        // serves them all. When the number is past the end of the image list no image is drawn,
        // but the text still moves right, so it keeps its place from item to item.
        const int Img = ImageIndex() < 0 ? I : ImageIndex();
        if (Img < IL->Count())
            IL->Draw(C, TextR.Left, TextR.Top + RectHeight(TextR) / 2 - IL->Height() / 2, Img, true);
        TextR.Left += IL->Width() + 2;
    }
    C->Brush()->SetStyle(bsClear);
    const std::string Text = Items()->Get(I);
    const int TH = C->TextHeight(Text);
    // Tab stops need TabbedTextOut, which does not clip to the text rectangle as TextRect does.
    if (FListBox->TabWidths()->Count() > 0) {
        std::vector<int> Stops = ParseTabStops(*FListBox->TabWidths());
        win::TabbedTextOut(C->Handle(), TextR.Left + 2, TextR.Top + RectHeight(TextR) / 2 - TH / 2,
                           Text.c_str(), static_cast<int>(Text.size()), static_cast<int>(Stops.size()),
                           Stops.data(), 0);
    } else
        C->TextRect(TextR, TextR.Left + 2, TextR.Top + RectHeight(TextR) / 2 - TH / 2, Text);
}

// ---- the built-in look -------------------------------------------------------------------------------

void TspSkinCustomComboBox::DrawDefaultButton(TCanvas* C) {
    // The button looks pressed just while the mouse is held and over it; dragged off, it goes back
    // to normal although FButtonDown is still set.
    DrawDefaultFace(C, FButtonRect,
                    FButtonDown && FButtonMouseIn ? TspDefaultFace::Down
                    : FButtonMouseIn              ? TspDefaultFace::Active
                                                  : TspDefaultFace::Normal);
    DrawArrowImage(C, FButtonRect, Enabled() ? clBlack : clBtnShadow, kArrowDown);
}

void TspSkinCustomComboBox::DrawDefaultItem(TCanvas* Target) {
    const int W = RectWidth(FItemRect), H = RectHeight(FItemRect);
    // A field squeezed to nothing by a narrow control is skipped before a bitmap of that size is
    // asked for.
    if (W <= 0 || H <= 0) return;
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(W, H);
    TCanvas* C = B.Canvas();
    C->Font()->SetName(Font()->Name());
    C->Font()->SetStyle(Font()->Style());
    C->Font()->SetHeight(Font()->Height());
    C->Font()->SetCharSet(SkinData() && SkinData()->ResourceStrData() ? SkinData()->ResourceStrData()->CharSet
                                                                      : DefaultFont()->CharSet());
    const bool HasFocus = Focused();
    C->Brush()->SetColor(HasFocus ? clHighlight : FDefaultColor);
    // Focus decides before the enabled state, so the disabled colour appears on an unfocused
    // field.
    C->Font()->SetColor(HasFocus    ? clHighlightText
                        : Enabled() ? DefaultFont()->Color()
                                    : DisabledFontColor());
    C->FillRect(TRect{0, 0, W, H});
    // Set before DrawShownItem, which hands it to the user's draw handler.
    FDrawState = HasFocus ? TOwnerDrawState{odFocused} : TOwnerDrawState{};
    DrawShownItem(C, W, H, TRect{2, 0, W - 2, H});
    // Drawn last so that the item's drawing cannot cover it.
    if (HasFocus) DrawSkinFocusRect(C, TRect{0, 0, W, H});
    Target->Draw(FItemRect.Left, FItemRect.Top, &B);
}

void TspSkinCustomComboBox::CreateControlDefaultImage(TBitmap* B) {
    // The drawing below uses FItemRect and FButtonRect, so they are brought up to date with the
    // control's size first.
    CalcRects();
    // The tool-button look paints the item itself, so it returns before the field and button
    // drawing and does not ask for the style.
    if (FToolButtonStyle) return CreateToolDefaultImage(B);
    TCanvas* C = B->Canvas();
    const int W = Width(), H = Height();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(TRect{0, 0, W, H});
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(TRect{0, 0, W, H});
    C->Brush()->SetColor(FDefaultColor);
    // The frame is one pixel thick and the fill begins at 2, which leaves a one-pixel ring of the
    // button face colour between them.
    C->FillRect(TRect{2, 2, W - 2, H - 2});
    DrawDefaultButton(C);
    // In the edit style the inner edit shows the text, so the item is not painted here.
    if (FStyle == spcbFixedStyle) DrawDefaultItem(C);
}

// ---- the skinned looks -------------------------------------------------------------------------------

void TspSkinCustomComboBox::DrawSkinButton(TCanvas* C) {
    // An empty rectangle means that nothing is copied and the button already in the field's
    // picture stays visible. This holds for the normal state and for a state the skin has no
    // picture for.
    TRect Pic{};
    if (!Enabled() && !IsNullRect(UnEnabledButtonRect))
        Pic = UnEnabledButtonRect;
    else if (FButtonDown && FButtonMouseIn)
        Pic = DownButtonRect;
    else if (FButtonMouseIn)
        Pic = ActiveButtonRect;
    if (!IsNullRect(Pic)) C->CopyRect(FButtonRect, Picture->Canvas(), Pic);
}

void TspSkinCustomComboBox::DrawResizeButton(TCanvas* Target) {
    TspDataSkinButtonControl* D = FindButton(SkinData(), {"combobutton", "editbutton", "resizebutton"});
    const int W = RectWidth(FButtonRect), H = RectHeight(FButtonRect);
    TBitmap* Pic = D ? ActivePicture(D->PictureIndex) : nullptr;
    // Without a matching description or a picture for it, no button is drawn over the field.
    if (!Pic || W <= 0 || H <= 0) return;
    const bool Down = FButtonDown && FButtonMouseIn;
    TRect R = D->SkinRect;
    TColor Colour = D->FontColor;
    if (Down) {
        // A missing pressed picture falls back to the active one and then to the normal one, while
        // the arrow keeps the pressed colour.
        R = !IsNullRect(D->DownSkinRect)     ? D->DownSkinRect
            : !IsNullRect(D->ActiveSkinRect) ? D->ActiveSkinRect
                                             : D->SkinRect;
        Colour = D->DownFontColor;
    } else if (FButtonMouseIn) {
        R = !IsNullRect(D->ActiveSkinRect) ? D->ActiveSkinRect : D->SkinRect;
        Colour = D->ActiveFontColor;
    }
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(W, H);
    ComposeButton(&B, *D, Pic, R, W, H);
    // A disabled button is left without its arrow. When pressed, the arrow's rectangle starts 2
    // pixels lower with the same bottom, which pushes the arrow down.
    if (Enabled()) DrawArrowImage(B.Canvas(), TRect{0, Down ? 2 : 0, W, H}, Colour, kArrowDown);
    Target->Draw(FButtonRect.Left, FButtonRect.Top, &B);
}

void TspSkinCustomComboBox::DrawSkinItem(TCanvas* Target, bool Resize) {
    const int W = RectWidth(FItemRect);
    if (W <= 0) return;
    // At the skin's own size the height is the item picture's, or the focused picture's when that
    // is empty. With neither, or when the field follows the control, it is the field's height.
    int H = RectHeight(SItemRect);
    if (H == 0) H = RectHeight(FocusItemRect);
    if (H == 0 || Resize) H = RectHeight(FItemRect);
    if (H <= 0) return;
    const bool HasFocus = Focused();
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(W, H);
    TCanvas* C = B.Canvas();
    TRect Pic = SItemRect;
    bool Stretch = ItemStretchEffect;
    // Focus goes before the mouse. The hot picture also needs the field's active picture, so that
    // the item does not light up in a field that cannot.
    if (HasFocus) {
        Pic = FocusItemRect;
        Stretch = FocusItemStretchEffect;
    } else if (!IsNullRect(ActiveItemRect) && !IsNullRect(ActiveSkinRect) && FMouseIn)
        Pic = ActiveItemRect;
    // With no picture for this state, the field's background already drawn on Target is copied, so
    // the text does not land on a blank bitmap.
    if (IsNullRect(Pic))
        C->CopyRect(TRect{0, 0, W, H}, Target, FItemRect);
    else if (!Resize)
        CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &B, Picture, Pic, W, H, Stretch);
    else
        CreateStretchImage(&B, Picture, Pic, ItemTextRect, true);
    // The text rectangle is in the skin picture's measures and its right edge grows with the
    // field: a 100-pixel item picture in a 140-pixel field adds 40. When resizing, a 30-pixel
    // control over a 21-pixel skin adds 9 to the bottom.
    const int DW = W - RectWidth(SItemRect);
    const int DH = Resize ? Height() - SkinHeight() : 0;
    const TRect TextR{ItemTextRect.Left, ItemTextRect.Top, ItemTextRect.Right + DW, ItemTextRect.Bottom + DH};
    if (UseSkinFont) {
        C->Font()->SetName(FontName);
        C->Font()->SetStyle(FontStyle);
        C->Font()->SetHeight(FontHeight);
    } else
        C->Font()->Assign(DefaultFont());
    C->Font()->SetCharSet(SkinData()->ResourceStrData() ? SkinData()->ResourceStrData()->CharSet
                                                        : DefaultFont()->CharSet());
    TColor Colour = HasFocus                                    ? FocusFontColor
                    : (!FMouseIn || IsNullRect(ActiveSkinRect)) ? FontColor
                                                                : ActiveFontColor;
    // Comes after the choice by focus and mouse, so a disabled field overrides it.
    if (!Enabled()) Colour = DisabledFontColor();
    C->Font()->SetColor(Colour);
    C->Brush()->SetStyle(bsClear);
    // A user handler is left to show focus by itself. The brush is made clear again afterwards, or
    // the text would get a solid background.
    if (HasFocus && ShowFocus && !OnComboBoxDrawItem) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(SkinData()->SkinColors->cBtnFace);
        DrawSkinFocusRect(C, TRect{0, 0, W, H});
        C->Brush()->SetStyle(bsClear);
    }
    DrawShownItem(C, W, H, TextR);
    Target->Draw(FItemRect.Left, FItemRect.Top, &B);
}

void TspSkinCustomComboBox::CreateControlSkinImage(TBitmap* B) {
    CalcRects();
    if (FToolButtonStyle) return CreateToolSkinImage(B);
    const bool IsActive = Active();
    // When following the control's size, the whole picture is stretched in both directions around
    // ClRect. At the skin's size just the width is fitted between two fixed ends: with LTPoint.X
    // at 5, RTPoint.X at 80 and an active picture 100 wide, the ends are 5 and 20 pixels.
    if (!UseSkinSize)
        CreateStretchImage(B, Picture, IsActive ? ActiveSkinRect : SkinRect, ClRect, true);
    else if (IsActive)
        CreateHSkinImage(LTPoint.X, RectWidth(ActiveSkinRect) - RTPoint.X, B, Picture, ActiveSkinRect,
                         Width(), B->Height(), StretchEffect);
    else
        TspSkinCustomControl::CreateControlSkinImage(B);
    TCanvas* C = B->Canvas();
    if (UseSkinSize)
        DrawSkinButton(C);
    else
        DrawResizeButton(C);
    // Painted after the background and the button, because DrawSkinItem may copy the background
    // from this canvas.
    if (FStyle == spcbFixedStyle) DrawSkinItem(C, !UseSkinSize);
}

// ---- the tool-button look ----------------------------------------------------------------------------

void TspSkinCustomComboBox::CreateToolDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const int W = Width(), H = Height();
    const bool Hot = FMouseIn || Focused();
    DrawDefaultFace(C, TRect{0, 0, W, H},
                    FDropped ? TspDefaultFace::Down
                    : Hot    ? TspDefaultFace::Active
                             : TspDefaultFace::Normal);
    // While open the text and the arrow sit 2 pixels right and down, as if pressed in.
    const int S = FDropped ? kDroppedShift : 0;
    // Assigned before the item is drawn; the arrow then takes its colour from the same font.
    C->Font()->Assign(DefaultFont());
    C->Brush()->SetStyle(bsClear);
    // At a width of 100 the closed text runs from 2 to 83 and the arrow from 85 to 100; while
    // open, both move by 2.
    DrawShownItem(C, W, H, TRect{2 + S, 2 + S, W - kToolTextRight + S, H - 2 + S});
    DrawTrackArrowImage(C, TRect{W - kToolArrowWidth + S, S, W + S, H + S}, C->Font()->Color());
}

void TspSkinCustomComboBox::CreateToolSkinImage(TBitmap* B) {
    TspDataSkinButtonControl* D = FindButton(SkinData(), {"resizetoolbutton", "resizebutton"});
    TBitmap* Pic = D ? ActivePicture(D->PictureIndex) : nullptr;
    // Without a usable button description the bitmap is left as it was handed in.
    if (!Pic) return;
    const bool Hot = FMouseIn || Focused();
    TRect R = FDropped ? D->DownSkinRect : Hot ? D->ActiveSkinRect : D->SkinRect;
    // A state without a picture uses the normal one, and the active one if that is empty too.
    if (IsNullRect(R)) R = !IsNullRect(D->SkinRect) ? D->SkinRect : D->ActiveSkinRect;
    const int W = Width(), H = Height();
    ComposeButton(B, *D, Pic, R, W, H);
    TCanvas* C = B->Canvas();
    if (UseSkinFont) {
        C->Font()->SetName(D->FontName);
        C->Font()->SetStyle(D->FontStyle);
        C->Font()->SetHeight(D->FontHeight);
    } else
        C->Font()->Assign(DefaultFont());
    // The open state goes first, then mouse or focus, and the disabled colour last, in the same
    // order as the picture was chosen.
    C->Font()->SetColor(FDropped    ? D->DownFontColor
                        : Hot       ? D->ActiveFontColor
                        : Enabled() ? D->FontColor
                                    : D->DisabledFontColor);
    C->Brush()->SetStyle(bsClear);
    const int S = FDropped ? kDroppedShift : 0;
    DrawShownItem(C, W, H, TRect{2 + S, 2 + S, W - kToolTextRight + S, H - 2 + S});
    DrawTrackArrowImage(C, TRect{W - kToolArrowWidth + S, S, W + S, H + S},
                        FDropped ? D->DownFontColor : C->Font()->Color());
}
