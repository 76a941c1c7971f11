// The list box's painting (items, list background, frame and caption) and its caption buttons.
#include "skin/boxes/SkinListBox.h"

#include "skin/controls/SkinRepeat.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "skin/controls/SkinButtonFaces.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"

#include <algorithm>

namespace {

// Upper limit for the side of a default caption button. Caption height less 3 is used while it is
// smaller, so a height of 15 gives 12 and any height from 20 up gives 17.
constexpr int kCaptionButtonMax = 17;

} // namespace

// ---- the inner list ------------------------------------------------------------------------------------

void TspSkinCustomListBox::PaintListBackground(TCanvas* C, const TRect& R) {
    GetSkinData();
    const int TW = RectWidth(ClRect), TH = RectHeight(ClRect);
    // An empty client area must take this plain path too, because a zero TW or TH would leave the
    // tiling loops below with a step of 0 and no end.
    if (!Skinned() || TW <= 0 || TH <= 0) {
        C->Brush()->SetColor(clWindow);
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(R);
        return;
    }
    // The piece of skin is copied once and then repeated. ClRect counts from the skin's corner, so
    // it is moved by SkinRect's origin to find it in the picture.
    TBitmap Tile;
    Tile.SetPixelFormat(pf32bit);
    Tile.SetSize(TW, TH);
    Tile.Canvas()->CopyRect(TRect{0, 0, TW, TH}, Picture->Canvas(),
                            Moved(ClRect, SkinRect.Left, SkinRect.Top));
    const win::HDC DC = C->Handle();
    const int Saved = win::SaveDC(DC);
    // The last column and row of tiles may run past R, so drawing is clipped to it. With R 100
    // wide and tiles of 30, the tile at 90 would reach 120 and is cut at 100. RestoreDC takes the
    // clip off again for later drawing.
    win::IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
    for (int Y = R.Top; Y < R.Bottom; Y += TH)
        for (int X = R.Left; X < R.Right; X += TW)
            C->Draw(X, Y, &Tile);
    win::RestoreDC(DC, Saved);
}

// Each item is composed in an off-screen bitmap whose origin is 0,0 and copied to R's corner at
// the end, so coordinates in between are relative to the item. Background and font come first,
// then the mark, then either OnDrawItem or the built-in image and text. An index outside the list
// or an empty R draws nothing.
void TspSkinCustomListBox::DrawItem(TCanvas* Target, int Index, const TRect& R, TOwnerDrawState State) {
    if (Index < 0 || Index >= FListBox->Count()) return;
    const int W = RectWidth(R), H = RectHeight(R);
    if (W <= 0 || H <= 0) return;
    GetSkinData();
    const bool S = Skinned();
    // A skin control was found but its picture was not, so there is nothing to copy from and the
    // item is left undrawn.
    if (ControlIndex != -1 && !Picture) return;
    const bool Focused = State.Contains(odFocused);
    const bool Sel = State.Contains(odSelected);
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    TCanvas* C = B.Canvas();
    TRect TextR;
    const TFontCharset Charset = SkinData() && SkinData()->ResourceStrData()
                                     ? SkinData()->ResourceStrData()->CharSet
                                     : DefaultFont()->CharSet();
    if (!S) {
        B.SetSize(W, H);
        C->Font()->SetName(Font()->Name());
        C->Font()->SetStyle(Font()->Style());
        C->Font()->SetHeight(Font()->Height());
        C->Font()->SetCharSet(Charset);
        C->Brush()->SetColor(Sel ? clHighlight : clWindow);
        C->Font()->SetColor(Sel ? clHighlightText : Font()->Color());
        C->FillRect(TRect{0, 0, W, H});
        TextR = TRect{2, 0, W - 2, H};
    } else {
        // The width the row has beyond the skin's item picture; the right edge of the text area
        // moves by it. With a picture 100 wide and a row of 160, DW is 60 and a text edge at 95
        // lands at 155.
        const int DW = W - RectWidth(SItemRect);
        if (UseSkinItemHeight) {
            // The bitmap takes the skin's item height here, which may differ from the row's H.
            // Later steps shared by both branches therefore measure B and not W and H.
            B.SetSize(W, RectHeight(SItemRect) > 0 ? RectHeight(SItemRect) : H);
            const int BH = B.Height();
            // Here the focus picture needs focus and selection together. An item with focus alone
            // keeps the ordinary picture and gets a focus rectangle, and its text keeps FontColor
            // to match.
            if (Focused && Sel)
                CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &B, Picture, FocusItemRect, W, BH,
                                 StretchEffect);
            else if (Focused) {
                CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &B, Picture, SItemRect, W, BH,
                                 StretchEffect);
                DrawSkinFocusRect(C, TRect{0, 0, W, BH});
            } else if (Sel)
                CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &B, Picture, ActiveItemRect, W, BH,
                                 StretchEffect);
            else
                CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &B, Picture, SItemRect, W, BH, false);
            TextR = TRect{ItemTextRect.Left, ItemTextRect.Top, ItemTextRect.Right + DW, ItemTextRect.Bottom};
            C->Font()->SetColor(Focused && Sel    ? FocusFontColor
                                : Sel && !Focused ? ActiveFontColor
                                                  : FontColor);
        } else {
            B.SetSize(W, H);
            const TRect Inner{ItemTextRect.Left + 1, ItemTextRect.Top + 1, ItemTextRect.Right - 1,
                              ItemTextRect.Bottom - 1};
            // Unlike the fixed-height branch, focus alone is enough for the focus picture and its
            // font colour, whether or not the item is selected.
            CreateStretchImage(&B, Picture,
                               Focused ? FocusItemRect
                               : Sel   ? ActiveItemRect
                                       : SItemRect,
                               Inner, true);
            // This branch stretches the picture vertically as well, so the bottom of the text area
            // moves by the extra height just as its right edge moves by DW.
            const int DH = H - RectHeight(SItemRect);
            TextR =
                TRect{ItemTextRect.Left, ItemTextRect.Top, ItemTextRect.Right + DW, ItemTextRect.Bottom + DH};
            C->Font()->SetColor(Focused ? FocusFontColor : Sel ? ActiveFontColor : FontColor);
        }
        // Assigning the default font below replaces the whole font, colour included, so the
        // state's colour is kept here and put back afterwards.
        const TColor Colour = C->Font()->Color();
        if (UseSkinFont) {
            C->Font()->SetName(FontName);
            C->Font()->SetStyle(FontStyle);
            C->Font()->SetHeight(FontHeight);
            C->Font()->SetCharSet(Charset);
        } else
            C->Font()->Assign(DefaultFont());
        C->Font()->SetColor(Colour);
        C->Brush()->SetStyle(bsClear);
    }
    // The mark is drawn whether or not OnDrawItem is set; a handler replaces only the image, the
    // text and the skinned ShowFocus rectangle that follow.
    DrawItemMark(C, Index, B.Width(), B.Height(), S, TextR);
    if (OnDrawItem)
        OnDrawItem(C, Index, B.Width(), B.Height(), TextR, State);
    else {
        if (S && Focused && ShowFocus) {
            // The skinned branch left the brush clear, so it is made solid for the focus rectangle
            // and cleared again before the text.
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(SkinData()->SkinColors->cBtnFace);
            DrawSkinFocusRect(C, TRect{0, 0, B.Width(), B.Height()});
            C->Brush()->SetStyle(bsClear);
        }
        int Start = 0;
        const int HOff = FListBox->HorizontalOffset;
        if (FImages) {
            // A negative FImageIndex gives each item the image of its own index; any other value
            // is one image shared by all items.
            const int Img = FImageIndex < 0 ? Index : FImageIndex;
            if (Img < FImages->Count())
                FImages->Draw(C, TextR.Left - HOff, TextR.Top + RectHeight(TextR) / 2 - FImages->Height() / 2,
                              Img, true);
            // The room is kept even when the index is past the end of the image list, so texts
            // stay aligned. A 16-pixel image gives 18, and the text starts 2 pixels further on.
            Start = FImages->Width() + 2;
        }
        C->Brush()->SetStyle(bsClear);
        const std::string Text = Items()->Get(Index);
        const int TH = C->TextHeight(Text);
        // Tab stops apply only when the list is not split into columns. Without a skin the text is
        // placed from the whole bitmap and not from TextR.
        if (FTabWidths->Count() > 0 && Columns() == 0) {
            const TRect TabR = S ? TextR : TRect{0, 0, B.Width(), B.Height()};
            std::vector<int> Stops = ParseTabStops(*FTabWidths);
            win::TabbedTextOut(C->Handle(), TabR.Left + Start + 2, TabR.Top + RectHeight(TabR) / 2 - TH / 2,
                               Text.c_str(), static_cast<int>(Text.size()), static_cast<int>(Stops.size()),
                               Stops.data(), 0);
        } else
            C->TextRect(TextR, TextR.Left + Start - HOff + 2, TextR.Top + RectHeight(TextR) / 2 - TH / 2,
                        Text);
    }
    // Drawn last so that the unskinned focus rectangle also lies over whatever OnDrawItem painted.
    if (!S && Focused) DrawSkinFocusRect(C, TRect{0, 0, W, H});
    Target->Draw(R.Left, R.Top, &B);
}

// ---- the frame and the caption -------------------------------------------------------------------------

void TspSkinCustomListBox::LayOutDefaultButtons() {
    // Buttons are placed from the right edge inwards: up, down, then check, each starting where
    // the previous one ends. With W 200 and a caption height of 20, B is 17 and they span 181 to
    // 198, 164 to 181 and 147 to 164.
    const int W = Width();
    const int B = std::min(kCaptionButtonMax, FDefaultCaptionHeight - 3);
    FButtons[kUp].R = TRect{W - B - 2, 2, W - 2, B + 1};
    FButtons[kDown].R = TRect{FButtons[kUp].R.Left - B, 2, FButtons[kUp].R.Left, B + 1};
    FButtons[kCheck].R = TRect{FButtons[kDown].R.Left - B, 2, FButtons[kDown].R.Left, B + 1};
}

void TspSkinCustomListBox::CreateControlDefaultImage(TBitmap* B) {
    CalcRects();
    TCanvas* C = B->Canvas();
    const int W = Width(), H = Height();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(TRect{0, 0, W, H});
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(TRect{0, 0, W, H});
    // Without a caption only the face and the one-pixel frame are painted, and the caption and
    // button rectangles are left as they were.
    if (!FCaptionMode) return;
    if (FShowCaptionButtons) LayOutDefaultButtons();
    // Room for three buttons, by the same formula as LayOutDefaultButtons; the two must change
    // together. With W 200 and a height of 20 it is 51, so the caption ends at 146, one pixel
    // short of the check button.
    const int B3 = 3 * std::min(kCaptionButtonMax, FDefaultCaptionHeight - 3);
    FCaptionRect = FShowCaptionButtons ? TRect{3, 2, W - B3 - 3, FDefaultCaptionHeight - 2}
                                       : TRect{3, 2, W - 2, FDefaultCaptionHeight - 2};
    C->Font()->Assign(FDefaultCaptionFont.get());
    if (SkinData() && SkinData()->ResourceStrData())
        C->Font()->SetCharSet(SkinData()->ResourceStrData()->CharSet);
    DrawCaption(C, FCaptionRect, false);
    C->Pen()->SetColor(clBtnShadow);
    C->MoveTo(1, FDefaultCaptionHeight - 1);
    // LineTo leaves out its end point, so the line stops at W - 2 and does not touch the frame's
    // right column.
    C->LineTo(W - 1, FDefaultCaptionHeight - 1);
    if (FShowCaptionButtons)
        for (int I = 0; I < 3; ++I)
            DrawButton(C, I);
}

// Glyph and text are aligned as one block inside R. The caption's font must be set on the canvas
// beforehand, since the block is measured with it.
void TspSkinCustomListBox::DrawCaption(TCanvas* C, const TRect& R, bool Skin) {
    C->Brush()->SetStyle(bsClear);
    const bool HasGlyph = !FGlyph->Empty();
    // The glyph bitmap holds FNumGlyphs pictures side by side, so a 32-pixel strip of 2 gives 16
    // each. FNumGlyphs must not be 0 while a glyph is set.
    const int GW = HasGlyph ? FGlyph->Width() / FNumGlyphs : 0;
    const int TW = C->TextWidth(FCaption) + (HasGlyph ? GW + FSpacing : 0);
    const int TH = C->TextHeight(FCaption);
    int X, Y;
    if (Skin) {
        X = FAlignment == taRightJustify ? R.Right - TW - 2
            : FAlignment == taCenter     ? R.Left + 2 + RectWidth(R) / 2 - TW / 2
                                         : R.Left + 2;
        Y = R.Top + RectHeight(R) / 2 - TH / 2;
    } else {
        X = FAlignment == taRightJustify ? R.Right - TW
            : FAlignment == taCenter     ? R.Left + RectWidth(R) / 2 - TW / 2
                                         : R.Left;
        // Measured from the caption height and not from R. For the default caption rectangle this
        // centres the text one pixel above R's middle, and the glyph's extra -1 below keeps it
        // level with the text.
        Y = (FDefaultCaptionHeight - 2) / 2 - TH / 2;
    }
    if (HasGlyph) {
        const int GY = R.Top + RectHeight(R) / 2 - FGlyph->Height() / 2 - (Skin ? 0 : 1);
        // The second picture is used only for a disabled control whose strip has exactly two;
        // otherwise the first is drawn.
        DrawGlyph(C, X, GY, FGlyph.get(), FNumGlyphs, !Enabled() && FNumGlyphs == 2 ? 2 : 1);
        X += GW + FSpacing;
    }
    C->TextRect(R, X, Y, FCaption);
}

void TspSkinCustomListBox::CreateControlSkinImage(TBitmap* B) {
    // The base class paints the frame first; the code after it reads back and paints over that
    // image, so this call has to stay in front.
    TspSkinCustomControl::CreateControlSkinImage(B);
    TCanvas* C = B->Canvas();
    const int W = Width(), H = Height();
    const int DW = W - SkinWidth(), DH = H - SkinHeight();
    // The skin picture has the buttons painted into it, so hiding them means covering them, either
    // with the skin's own replacement picture or with a stretched piece of the caption bar.
    if (!FShowCaptionButtons && !IsNullRect(SkinButtons[kUp])) {
        if (IsNullRect(DisabledButtonsRect)) {
            const TRect Src{NewLTPoint.X, 0, NewRTPoint.X, ClRect.Top - 1};
            const TRect Dst{NewLTPoint.X, 0, W + SkinButtons[kUp].Right - SkinWidth(), ClRect.Top - 1};
            // Source and destination overlap on the same canvas, so the strip goes through a
            // bitmap of its own. The destination ends at the up button's moved right edge: with a
            // skin 200 wide, a control of 260 and an edge at 190, that is 250.
            TBitmap Copy;
            Copy.SetSize(RectWidth(Src), std::max(0, RectHeight(Src)));
            Copy.Canvas()->CopyRect(TRect{0, 0, Copy.Width(), Copy.Height()}, C, Src);
            C->StretchDraw(Dst, &Copy);
        } else
            C->CopyRect(Moved(ButtonsArea, DW, 0), Picture->Canvas(), DisabledButtonsRect);
    }
    FClientRect = TRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom + DH};
    if (!FCaptionMode) return;
    FCaptionRect = CaptionRect;
    if (FShowCaptionButtons) {
        // The caption grows with the control only if it reaches the right corner point in the
        // skin; one that ends earlier keeps its width.
        if (CaptionRect.Right >= RTPoint.X) FCaptionRect.Right += DW;
        for (int I = 0; I < 3; ++I) {
            TRect R = SkinButtons[I];
            // Each button keeps its distance to the nearest skin corner. One below the top corner
            // moves down by DH and is then compared with the bottom right corner. With RTPoint.X
            // at 150 and DW 60, an upper button at 160 moves to 220, while one at 20 stays.
            int Against = RTPoint.X;
            if (LTPoint.Y < R.Top) {
                R = Moved(R, 0, DH);
                Against = RBPoint.X;
            }
            if (Against < R.Left) R = Moved(R, DW, 0);
            FButtons[I].R = R;
        }
    } else {
        // With no buttons the caption gets the same margin on both sides: a left edge of 10 in a
        // control 260 wide gives a right edge of 250. Emptied button rectangles can be neither hit
        // nor drawn.
        FCaptionRect.Right = W - CaptionRect.Left;
        for (TCaptionButton& Btn : FButtons)
            Btn.R = TRect{};
    }
    if (!IsNullRect(CaptionRect)) {
        C->Font()->SetName(CaptionFontName);
        C->Font()->SetHeight(CaptionFontHeight);
        C->Font()->SetColor(CaptionFontColor);
        C->Font()->SetStyle(CaptionFontStyle);
        C->Font()->SetCharSet(SkinData()->ResourceStrData() ? SkinData()->ResourceStrData()->CharSet
                                                            : FDefaultCaptionFont->CharSet());
        DrawCaption(C, FCaptionRect, true);
    }
    if (FShowCaptionButtons)
        for (int I = 0; I < 3; ++I)
            DrawButton(C, I);
}

void TspSkinCustomListBox::DrawButton(TCanvas* C, int I) {
    const TCaptionButton& Btn = FButtons[I];
    if (IsNullRect(Btn.R)) return;
    if (!Skinned()) {
        if (Btn.MouseIn) {
            DrawDefaultFace(C, Btn.R, Btn.Down ? TspDefaultFace::Down : TspDefaultFace::Active);
        } else {
            // At rest the button has no frame.
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(clBtnFace);
            C->FillRect(Btn.R);
        }
        if (I == kCheck)
            DrawCheckImage(C, Btn.R.Left + 4, Btn.R.Top + 4, clBlack);
        else
            DrawArrowImage(C, Btn.R, clBlack, I == kUp ? kArrowUp : kArrowDown);
        return;
    }
    // The pressed picture shows only while the mouse is over the held button. Those two sets are
    // picture coordinates already, whereas SkinButtons count from the skin's corner and must be
    // moved. A state without a picture falls back to the resting one.
    TRect Pic = Btn.Down && Btn.MouseIn ? DownButtons[I] : Btn.MouseIn ? ActiveButtons[I] : TRect{};
    if (IsNullRect(Pic)) Pic = Moved(SkinButtons[I], SkinRect.Left, SkinRect.Top);
    C->CopyRect(Btn.R, Picture->Canvas(), Pic);
}

// ---- caption buttons -----------------------------------------------------------------------------------

bool TspSkinCustomListBox::HoverAllowed() const {
    if (!FCaptionMode || !FShowCaptionButtons) return false;
    return !Skinned() || !IsNullRect(SkinButtons[kUp]) || !IsNullRect(SkinButtons[kDown]);
}

// Returned by reference so that callers can both test whether a handler is set and call it.
TNotifyEvent& TspSkinCustomListBox::ButtonEvent(int I) {
    return I == kUp ? OnUpButtonClick : I == kDown ? OnDownButtonClick : OnCheckButtonClick;
}

void TspSkinCustomListBox::TestActive(int X, int Y) {
    if (!HoverAllowed()) return;
    int Active = -1;
    for (int I = 0; I < 3; ++I)
        if (X >= FButtons[I].R.Left && X < FButtons[I].R.Right && Y >= FButtons[I].R.Top &&
            Y < FButtons[I].R.Bottom) {
            Active = I;
            break;
        }
    // While one button is held, the others do not light up when the mouse passes over them.
    if (FDownButton != -1 && Active != -1 && Active != FDownButton) Active = -1;
    if (Active == FActiveButton) return;
    FOldActiveButton = FActiveButton;
    FActiveButton = Active;
    if (FOldActiveButton != -1) {
        FButtons[FOldActiveButton].MouseIn = false;
        // Dragging off the held button pauses the repeat without ending the press; coming back
        // resumes it after kCaptionReenterMs.
        if (FOldActiveButton == FDownButton && FTimerMode != 0) FRepeat->Pause();
    }
    if (FActiveButton != -1) {
        FButtons[FActiveButton].MouseIn = true;
        if (FActiveButton == FDownButton && FTimerMode != 0) FRepeat->Resume(kCaptionReenterMs);
    }
    Repaint();
}

void TspSkinCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    TestActive(X, Y);
}

void TspSkinCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    // The hit test is repeated at the press position, so the right button is taken even if no
    // mouse move came before.
    TestActive(X, Y);
    if (FActiveButton == -1) return;
    FDownButton = FActiveButton;
    FButtons[FDownButton].Down = true;
    FButtons[FDownButton].MouseIn = true;
    Repaint();
    // A button with its own handler and the check button do not repeat; they act on release only.
    if (ButtonEvent(FDownButton) || FDownButton == kCheck) return;
    // 1 steps up and 2 steps down in RepeatStep; 0 means no repeat is running.
    FTimerMode = FDownButton == kUp ? 1 : 2;
    FRepeat->Start(kCaptionRepeatMs);
}

void TspSkinCustomListBox::CancelPress() {
    const int I = FDownButton;
    if (I == -1) return;
    FButtons[I].Down = false;
    // The hover look survives the end of a press only if the mouse is still on the button. MouseUp
    // reads this flag afterwards.
    if (FActiveButton != I) FButtons[I].MouseIn = false;
    Repaint();
    FRepeat->Stop();
    FTimerMode = 0;
    FDownButton = -1;
}

void TspSkinCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    // Kept in a local because CancelPress sets FDownButton back to -1.
    const int I = FDownButton;
    if (I == -1) return;
    CancelPress();
    if (FButtons[I].MouseIn && ButtonEvent(I)) {
        ButtonEvent(I)(this);
        return;
    }
    if (I == kCheck)
        CheckButtonAction();
    else
        StepSelection(I == kUp ? -1 : 1);
}

void TspSkinCustomListBox::CheckButtonAction() {
    FListBox->DoClick();
}

void TspSkinCustomListBox::StepSelection(int Direction) {
    // Steps stop at both ends and do not wrap. With nothing selected (-1), down picks item 0 and
    // up does nothing; in an empty list neither has an effect.
    const int Index = ItemIndex();
    if (Direction < 0 && Index > 0) SetItemIndex(Index - 1);
    if (Direction > 0 && Index < FListBox->Count() - 1) SetItemIndex(Index + 1);
}

void TspSkinCustomListBox::RepeatStep() {
    // A tick that comes after the press has ended finds mode 0 and changes nothing.
    if (FTimerMode != 0) StepSelection(FTimerMode == 1 ? -1 : 1);
}
