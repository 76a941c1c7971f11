// The closed office combo box's looks: built-in, skinned at the skin's height or following the
// control's, and the tool-button look, each with the shown office item; and the face drawn with
// another caption onto another canvas.
#include "skin/extra/SkinOfficeComboBox.h"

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
#include "skin/model/SkinText.h"

#include <initializer_list>

namespace {

// The tool look reserves 15 pixels at the right for the arrow and ends its content 17 pixels from
// the edge. At width 120 the content spans 2 to 103 and the arrow 105 to 120, which leaves a
// 2-pixel gap.
constexpr int kToolArrowWidth = 15;
constexpr int kToolTextRight = 17;
constexpr int kImageSpacing = 2;

// The order of Names is the order of preference. A name the skin lacks, or one that belongs to
// another kind of control, is passed over. The result may be null, and it stays owned by the
// skin's CtrlList, so callers must not delete it.
TspDataSkinButtonControl* FindButton(TspSkinData* S, std::initializer_list<const char*> Names) {
    if (!S || S->Empty) return nullptr;
    for (const char* N : Names) {
        const int I = S->GetControlIndex(N);
        if (I == -1) continue;
        if (auto* D = dynamic_cast<TspDataSkinButtonControl*>(S->CtrlList[size_t(I)].get())) return D;
    }
    return nullptr;
}

// Nine-slice composition of the button description's area R at W x H.
void ComposeButton(TBitmap* B, const TspDataSkinButtonControl& D, TBitmap* Pic, const TRect& R, int W,
                   int H) {
    // The growth over the skin's own size moves only the right and bottom reference points; the
    // top left corner stays. With a 60-pixel SkinRect drawn at W = 100, DW is 40, so a right
    // corner point at X = 50 lands at 90.
    const int DW = W - RectWidth(D.SkinRect), DH = H - RectHeight(D.SkinRect);
    CreateSkinImage(
        D.LTPoint, D.RTPoint, D.LBPoint, D.RBPoint, D.ClientRect, D.LTPoint,
        TPoint{D.RTPoint.X + DW, D.RTPoint.Y}, TPoint{D.LBPoint.X, D.LBPoint.Y + DH},
        TPoint{D.RBPoint.X + DW, D.RBPoint.Y + DH},
        TRect{D.ClientRect.Left, D.ClientRect.Top, D.ClientRect.Right + DW, D.ClientRect.Bottom + DH}, B, Pic,
        R, W, H, true, D.LeftStretch, D.TopStretch, D.RightStretch, D.BottomStretch, D.StretchEffect,
        D.StretchType);
}

// Works on a copy of the style set and writes it back, so italic or underline survive the change.
void SetBold(TCanvas* C, bool Bold) {
    TFontStyles S = C->Font()->Style();
    if (Bold)
        S.Include(fsBold);
    else
        S.Exclude(fsBold);
    C->Font()->SetStyle(S);
}

} // namespace

// ---- the shown item ------------------------------------------------------------------------------------

void TspSkinCustomOfficeComboBox::DrawItemContent(TCanvas* C, TRect R, const std::string* Text, bool Titles) {
    const int I = ShownIndex();
    const bool Valid = I >= 0 && I < Items()->Count();
    // Past this test a missing item implies that Text is given. The caption choice further down
    // relies on that when it reads It without a null check.
    if (!Valid && !Text) return;
    // A handler takes over the whole content: title, image and caption are all skipped, and so is
    // a caption passed in Text.
    if (OnDrawItem && Valid) {
        OnDrawItem(C, I, R);
        return;
    }
    C->Brush()->SetStyle(bsClear);
    const TspSkinOfficeItem* It = Valid ? Items()->Item(I) : nullptr;
    if (It && Titles && FShowItemText && FShowItemTitle && !It->Title().empty()) {
        // Bold must be set before the height is measured, so that TH belongs to the font the title
        // is drawn with.
        SetBold(C, true);
        const int TH = C->TextHeight(It->Title());
        TRect T{R.Left, R.Top, R.Right, R.Top + TH};
        win::RECT W = T;
        win::DrawText(CanvasTextDC(C), It->Title().c_str(), static_cast<int>(It->Title().size()), &W, 0);
        // The caption area starts 2 pixels above the title's bottom. With R.Top = 2 and TH = 15
        // the title fills 2 to 17 and the caption's area begins at 15.
        R.Top += TH - 2;
        SetBold(C, false);
    }
    const std::string Caption = Text ? *Text : It->Caption();
    // With the item text switched off, the image is drawn with an empty caption. Without a valid
    // item there is no image index to use, so a passed Text is drawn alone by the other branch.
    if (FShowItemImage && It) {
        DrawImageAndText2(C, R, 0, kImageSpacing, blGlyphLeft, FShowItemText ? Caption : std::string(),
                          It->ImageIndex(), Images(), false, Enabled(), false, 0);
    } else if (FShowItemText) {
        SPDrawText2(C, Caption, R);
    }
}

// ---- the built-in look ---------------------------------------------------------------------------------

void TspSkinCustomOfficeComboBox::DrawDefaultButton(TCanvas* C) {
    // The pressed face needs both the held button and the pointer over it, so dragging off while
    // holding shows the normal face again.
    DrawDefaultFace(C, FButtonRect,
                    FButtonDown && FButtonMouseIn ? TspDefaultFace::Down
                    : FButtonMouseIn              ? TspDefaultFace::Active
                                                  : TspDefaultFace::Normal);
    DrawArrowImage(C, FButtonRect, Enabled() ? clBlack : clBtnShadow, kArrowDown);
}

// Composes the item in a bitmap of its own with its origin at 0, 0 and then copies it to
// FItemRect. Coordinates in here are therefore relative to the item, not to the control.
void TspSkinCustomOfficeComboBox::DrawDefaultItem(TCanvas* Target) {
    const int W = RectWidth(FItemRect), H = RectHeight(FItemRect);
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
    C->Font()->SetColor(HasFocus ? clHighlightText : DefaultFont()->Color());
    C->FillRect(TRect{0, 0, W, H});
    DrawItemContent(C, TRect{2, 0, W - 2, H}, nullptr, true);
    if (HasFocus) C->DrawFocusRect(TRect{0, 0, W, H});
    Target->Draw(FItemRect.Left, FItemRect.Top, &B);
}

void TspSkinCustomOfficeComboBox::CreateControlDefaultImage(TBitmap* B) {
    // The button and item painters read FButtonRect and FItemRect, so these must be brought up to
    // date before anything is drawn.
    CalcRects();
    if (FToolButtonStyle) return CreateToolDefaultImage(B, nullptr);
    TCanvas* C = B->Canvas();
    const int W = Width(), H = Height();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(TRect{0, 0, W, H});
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(TRect{0, 0, W, H});
    C->Brush()->SetColor(FDefaultColor);
    C->FillRect(TRect{1, 1, W - 1, H - 1});
    DrawDefaultButton(C);
    // PaintSkinTo writes its own caption into the item area afterwards, so the chosen item is left
    // out then.
    if (!FPaintingTo) DrawDefaultItem(C);
}

// ---- the skinned looks ---------------------------------------------------------------------------------

void TspSkinCustomOfficeComboBox::DrawSkinButton(TCanvas* C) {
    TRect Pic{};
    if (!Enabled()) {
        // A disabled button is never hot or pressed: its own picture, else the background's.
        if (!IsNullRect(UnEnabledButtonRect))
            C->CopyRect(FButtonRect, Picture->Canvas(), UnEnabledButtonRect);
        return;
    }
    // If the skin has no picture for the state, Pic stays null, nothing is copied and the button
    // already in the background remains visible.
    if (FButtonDown && FButtonMouseIn)
        Pic = DownButtonRect;
    else if (FButtonMouseIn)
        Pic = ActiveButtonRect;
    // The normal button is part of the background.
    if (!IsNullRect(Pic)) C->CopyRect(FButtonRect, Picture->Canvas(), Pic);
}

// The pressed cut wins over the active one, and a state without a cut of its own falls back
// towards the normal marker. The marker is centred: in an area 19 wide, one 7 wide starts at 9 - 3
// = 6. Pressed, it sits 1 pixel lower.
void TspSkinCustomOfficeComboBox::DrawMenuMarker(TCanvas* C, const TRect& R, bool Down, bool Active,
                                                 const TspDataSkinButtonControl& D) {
    TRect Cut = D.MenuMarkerRect;
    if (Down && !IsNullRect(D.MenuMarkerDownRect))
        Cut = D.MenuMarkerDownRect;
    else if (Active && !IsNullRect(D.MenuMarkerActiveRect))
        Cut = D.MenuMarkerActiveRect;
    TBitmap M;
    M.SetSize(RectWidth(Cut), RectHeight(Cut));
    M.Canvas()->CopyRect(TRect{0, 0, M.Width(), M.Height()}, Picture->Canvas(), Cut);
    // Pixels in the description's transparent colour are skipped, so the button composed earlier
    // shows around the marker.
    M.SetTransparent(true);
    M.SetTransparentMode(tmFixed);
    M.SetTransparentColor(D.MenuMarkerTransparentColor);
    C->Draw(R.Left + RectWidth(R) / 2 - M.Width() / 2 + 0,
            R.Top + RectHeight(R) / 2 - M.Height() / 2 + (Down ? 1 : 0), &M);
}

void TspSkinCustomOfficeComboBox::DrawResizeButton(TCanvas* Target) {
    TspDataSkinButtonControl* D = FindButton(SkinData(), {"combobutton", "editbutton", "resizebutton"});
    const int W = RectWidth(FButtonRect), H = RectHeight(FButtonRect);
    TBitmap* Pic = D ? ActivePicture(D->PictureIndex) : nullptr;
    if (!Pic || W <= 0 || H <= 0) return;
    // This local hides the Hot() method, which also counts focus and the pointer anywhere on the
    // control. Here just the pointer over the button lights it.
    const bool Hot = Enabled() && FButtonMouseIn; // a disabled button is never hot
    const bool Down = FButtonDown && Hot;
    TRect R = D->SkinRect;
    TColor Colour = D->FontColor;
    if (Down) {
        // A missing pressed picture falls back to the active one, then to the normal one. The text
        // colour still changes with the state, so the arrow can show a press even when the picture
        // does not.
        R = !IsNullRect(D->DownSkinRect)     ? D->DownSkinRect
            : !IsNullRect(D->ActiveSkinRect) ? D->ActiveSkinRect
                                             : R;
        Colour = D->DownFontColor;
    } else if (Hot) {
        R = !IsNullRect(D->ActiveSkinRect) ? D->ActiveSkinRect : R;
        Colour = D->ActiveFontColor;
    }
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(W, H);
    ComposeButton(&B, *D, Pic, R, W, H);
    if (!IsNullRect(D->MenuMarkerRect))
        DrawMenuMarker(B.Canvas(), TRect{0, 0, W, H}, Down, Hot, *D);
    else if (Enabled())
        DrawArrowImage(B.Canvas(), TRect{0, Down ? 2 : 0, W, H}, Colour, kArrowDown);
    Target->Draw(FButtonRect.Left, FButtonRect.Top, &B);
}

void TspSkinCustomOfficeComboBox::DrawSkinItem(TCanvas* Target, bool Resize) {
    const int W = RectWidth(FItemRect);
    if (W <= 0) return;
    // At the skin's height the bitmap takes the item picture's height, or the focus picture's if
    // there is none. When the control is resized, or neither picture exists, the item area
    // decides.
    int H = RectHeight(SItemRect);
    if (H == 0) H = RectHeight(FocusItemRect);
    if (H == 0 || Resize) H = RectHeight(FItemRect);
    if (H <= 0) return;
    const bool HasFocus = Focused();
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(W, H);
    TCanvas* C = B.Canvas();
    TRect Pic = SItemRect, Client = ItemTextRect;
    bool Stretch = ItemStretchEffect;
    if (HasFocus) {
        Pic = FocusItemRect;
        Stretch = FocusItemStretchEffect;
        Client = TRect{ItemTextRect.Left + 1, ItemTextRect.Top + 1, ItemTextRect.Right - 1,
                       ItemTextRect.Bottom - 1};
    } else if (FMouseIn && !IsNullRect(ActiveItemRect) && !IsNullRect(ActiveSkinRect)) {
        Pic = ActiveItemRect;
    }
    if (Pic != SItemRect) {
        // A state picture smaller than the item picture keeps its client inside it.
        Client.Right -= RectWidth(SItemRect) - RectWidth(Pic);
        Client.Bottom -= RectHeight(SItemRect) - RectHeight(Pic);
    }
    // Without a picture the item starts from what Target already shows there, so the background
    // must be painted before this method runs.
    if (IsNullRect(Pic))
        C->CopyRect(TRect{0, 0, W, H}, Target, FItemRect);
    else if (!Resize)
        CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &B, Picture, Pic, W, H, Stretch);
    else
        CreateStretchImage(&B, Picture, Pic, Client, true);
    // The text area's right edge follows the item's growth. With a 100-pixel item picture and W =
    // 130, DW is 30, and a text edge at 90 moves to 120.
    const int DW = W - (IsNullRect(SItemRect) ? RectWidth(ClRect) : RectWidth(SItemRect));
    TRect TextR{ItemTextRect.Left, ItemTextRect.Top, ItemTextRect.Right + DW, ItemTextRect.Bottom};
    if (Resize) {
        // The text area also gains the control's extra height: a control 41 high on a skin 25 high
        // adds 16 pixels at the bottom.
        TextR.Bottom += Height() - SkinHeight();
        TextR.Left += 1;
    }
    if (UseSkinFont) {
        C->Font()->SetName(FontName);
        C->Font()->SetStyle(FontStyle);
        C->Font()->SetHeight(FontHeight);
    } else {
        C->Font()->Assign(DefaultFont());
    }
    // Set after both font branches, because Assign would otherwise replace the character set
    // again.
    C->Font()->SetCharSet(SkinData()->ResourceStrData() ? SkinData()->ResourceStrData()->CharSet
                                                        : DefaultFont()->CharSet());
    TColor Colour = HasFocus                                    ? FocusFontColor
                    : (FMouseIn && !IsNullRect(ActiveSkinRect)) ? ActiveFontColor
                                                                : FontColor;
    if (!Resize && !Enabled()) Colour = DisabledFontColor();
    C->Font()->SetColor(Colour);
    const int I = ShownIndex();
    if (Resize && HasFocus && ShowFocus && I >= 0 && I < Items()->Count()) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(SkinData()->SkinColors ? SkinData()->SkinColors->cBtnFace : clBtnFace);
        C->DrawFocusRect(TRect{0, 0, W, H});
    }
    // Titles are drawn just in the resized look; at the skin's own height the item shows image and
    // caption alone.
    DrawItemContent(C, TextR, nullptr, Resize);
    Target->Draw(FItemRect.Left, FItemRect.Top, &B);
}

void TspSkinCustomOfficeComboBox::SkinBackground(TBitmap* B, bool Normal) {
    // Normal suppresses the active picture, so a face painted onto another canvas does not depend
    // on focus or the pointer.
    const bool Active = !Normal && !IsNullRect(ActiveSkinRect) && Hot();
    if (!UseSkinSize)
        CreateStretchImage(B, Picture, Active ? ActiveSkinRect : SkinRect, ClRect, true);
    else if (Active)
        CreateHSkinImage(LTPoint.X, RectWidth(ActiveSkinRect) - RTPoint.X, B, Picture, ActiveSkinRect,
                         Width(), B->Height(), StretchEffect);
    else
        TspSkinCustomControl::CreateControlSkinImage(B);
}

void TspSkinCustomOfficeComboBox::CreateControlSkinImage(TBitmap* B) {
    CalcRects();
    if (FToolButtonStyle) return CreateToolSkinImage(B, nullptr);
    // The background comes first, since the button and the item are laid over it and may leave
    // parts of it showing.
    SkinBackground(B, FPaintingTo);
    TCanvas* C = B->Canvas();
    if (UseSkinSize)
        DrawSkinButton(C);
    else
        DrawResizeButton(C);
    if (!FPaintingTo) DrawSkinItem(C, !UseSkinSize);
}

// ---- the tool-button look ------------------------------------------------------------------------------

void TspSkinCustomOfficeComboBox::CreateToolDefaultImage(TBitmap* B, const std::string* Text) {
    TCanvas* C = B->Canvas();
    const int W = Width(), H = Height();
    // The pressed face follows the open list, not the mouse button, and takes precedence over the
    // hot one.
    DrawDefaultFace(C, TRect{0, 0, W, H},
                    FDropped ? TspDefaultFace::Down
                    : Hot()  ? TspDefaultFace::Active
                             : TspDefaultFace::Normal);
    // While open the content sits 2 pixels right and down, as if pressed in.
    const int S = FDropped ? kOfficeComboDroppedShift : 0;
    C->Font()->Assign(DefaultFont());
    C->Brush()->SetStyle(bsClear);
    DrawItemContent(C, TRect{2 + S, 2 + S, W - kToolTextRight + S, H - 2 + S}, Text, true);
    DrawTrackArrowImage(C, TRect{W - kToolArrowWidth + S, S, W + S, H + S}, C->Font()->Color());
}

void TspSkinCustomOfficeComboBox::CreateToolSkinImage(TBitmap* B, const std::string* Text) {
    TspDataSkinButtonControl* D = FindButton(SkinData(), {"resizetoolbutton", "resizebutton"});
    TBitmap* Pic = D ? ActivePicture(D->PictureIndex) : nullptr;
    // Without a usable description B is left as it was received, with no fallback to the built-in
    // look.
    if (!Pic) return;
    TRect R = FDropped ? D->DownSkinRect : Hot() ? D->ActiveSkinRect : D->SkinRect;
    if (IsNullRect(R)) R = D->SkinRect;
    const int W = Width(), H = Height();
    ComposeButton(B, *D, Pic, R, W, H);
    TCanvas* C = B->Canvas();
    if (UseSkinFont) {
        C->Font()->SetName(D->FontName);
        C->Font()->SetStyle(D->FontStyle);
        C->Font()->SetHeight(D->FontHeight);
    } else {
        C->Font()->Assign(DefaultFont());
    }
    // Disabled outranks open, and open outranks hot, so a disabled control never takes a state
    // colour.
    C->Font()->SetColor(!Enabled() ? D->DisabledFontColor
                        : FDropped ? D->DownFontColor
                        : Hot()    ? D->ActiveFontColor
                                   : D->FontColor);
    C->Brush()->SetStyle(bsClear);
    const int S = FDropped ? kOfficeComboDroppedShift : 0;
    DrawItemContent(C, TRect{2 + S, 2 + S, W - kToolTextRight + S, H - 2 + S}, Text, true);
    const TRect Arrow{W - kToolArrowWidth + S, S, W + S, H + S};
    if (!IsNullRect(D->MenuMarkerRect)) {
        TBitmap* Saved = Picture;
        Picture = Pic; // the marker is cut from the button description's picture
        DrawMenuMarker(C, Arrow, FDropped, Hot(), *D);
        // Picture must be put back before returning, because the other painters cut from it and
        // Skinned() tests it.
        Picture = Saved;
    } else {
        DrawTrackArrowImage(C, Arrow, FDropped ? D->DownFontColor : C->Font()->Color());
    }
}

// ---- onto another canvas -------------------------------------------------------------------------------

void TspSkinCustomOfficeComboBox::PaintSkinTo(TCanvas* Target, int X, int Y, const std::string& Text) {
    // Refreshes the skin values first, since the Skinned() tests below choose the look from
    // ControlIndex and Picture.
    GetSkinData();
    const std::string Saved = Caption();
    SetCaption(Text);
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(Width(), Height());
    FPaintingTo = true;
    if (FToolButtonStyle) {
        // The tool painters are called directly here, bypassing the two CreateControl methods that
        // would otherwise compute the rectangles. Text replaces just the item's caption in this
        // look; its title and image are still drawn.
        CalcRects();
        if (Skinned())
            CreateToolSkinImage(&B, &Text);
        else
            CreateToolDefaultImage(&B, &Text);
    } else {
        if (Skinned())
            CreateControlSkinImage(&B);
        else
            CreateControlDefaultImage(&B);
        TCanvas* C = B.Canvas();
        if (Skinned() && UseSkinFont) {
            C->Font()->SetName(FontName);
            C->Font()->SetStyle(FontStyle);
            C->Font()->SetHeight(FontHeight);
        } else {
            C->Font()->Assign(DefaultFont());
        }
        if (Skinned()) C->Font()->SetColor(FontColor);
        C->Brush()->SetStyle(bsClear);
        // FItemRect is current here because the CreateControl method called above has just run
        // CalcRects.
        SPDrawText2(C, Text, FItemRect);
    }
    FPaintingTo = false;
    Target->Draw(X, Y, &B);
    // The control's own caption was replaced for the duration of the painting and is restored
    // last.
    SetCaption(Saved);
}
