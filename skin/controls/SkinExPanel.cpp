/*
 * Draws and runs a panel with a caption bar that can be rolled up to a strip, closed, dragged and
 * resized. The two image methods paint the whole control, skinned or default, and place the
 * caption buttons as they go; mouse handling, hit testing and single-button redraws rely on those
 * rectangles, so a paint must come first. SetRollState switches between open size and strip, and
 * SetBounds holds the strip's thickness while rolled. Dispatch turns the caption and edges into
 * non-client hit codes, which leaves moving and sizing to the system.
 */
#include "skin/controls/SkinExPanel.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinText.h"
#include "skin/model/SkinViewData.h"

using namespace win;

namespace {

constexpr TColor kButtonFrame = 0x800000;
constexpr TColor kButtonHot = 0xD2BDB6;
constexpr TColor kButtonPressed = 0xB59385;
constexpr int kButtonInset = 3;        // the default buttons stand this far inside the caption bar
constexpr int kButtonShrink = 6;       // the default buttons are the bar's height less this
constexpr int kButtonGap = 2;          // between the skin's roll and close buttons
constexpr int kPressShift = 2;         // a pressed default button's sign moves this far
constexpr int kTextIndent = 2;         // the caption starts this far into its area
// Font orientation counts in tenths of a degree, so 900 is a quarter turn.
constexpr int kTurnedEscapement = 900; // the caption of a horizontally rolled strip reads upward

// Takes only the size of Like; its position is dropped.
TRect Sized(int Left, int Top, const TRect& Like) {
    return TRect{Left, Top, Left + RectWidth(Like), Top + RectHeight(Like)};
}

// Outer line in shadow all round, inner line highlight top-left and face bottom-right.
void BarFrame(TCanvas* C, const TRect& R) {
    Frm3D(C, R, clBtnShadow, clBtnShadow);
    Frm3D(C, TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}, clBtnHighlight, clBtnFace);
}

} // namespace

TspSkinExPanel::TspSkinExPanel(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    for (TControlStyleItem S : {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csDoubleClicks, csReplicatable})
        ControlStyle.Include(S);
    SetBounds(Left(), Top(), kExPanelWidth, kExPanelHeight);
    SkinDataName = "expanel";
    // Holds for the open panel; SetRollState switches it off for the strip and on again
    // afterwards.
    UseBorderImages = true;
}

TspSkinExPanel::~TspSkinExPanel() = default;

// Null when there is no skin, no index, or the entry is of another kind, and callers take null as
// the sign for the default look. The skin's list owns the result, so it is looked up on each use
// and not stored.
const TspDataSkinExPanelControl* TspSkinExPanel::Description() const {
    const TspSkinData* S = SkinData();
    if (ControlIndex == -1 || !S) return nullptr;
    return dynamic_cast<const TspDataSkinExPanelControl*>(
        S->CtrlList[static_cast<size_t>(ControlIndex)].get());
}

// ---- properties -----------------------------------------------------------------------------------

void TspSkinExPanel::SetRollKind(TspExPanelRollKind Value) {
    // A change while rolled does not turn the strip: its size and layout follow FRolledKind until
    // the panel opens again.
    FRollKind = Value;
    Repaint();
}

void TspSkinExPanel::SetShowRollButton(bool Value) {
    FShowButton[kRollButton] = Value;
    Repaint();
}

void TspSkinExPanel::SetShowCloseButton(bool Value) {
    FShowButton[kCloseButton] = Value;
    Repaint();
}

void TspSkinExPanel::SetDefaultCaptionHeight(int Value) {
    FDefaultCaptionHeight = Value;
    // With a skin description in use the default height is only stored, as the skin sets the
    // caption's size.
    if (ControlIndex != -1) return;
    Repaint();
    Realign();
}

void TspSkinExPanel::SetCaptionImageList(TCustomImageList* Value) {
    // The free notification moves from the old list to the new one, so that Notification can clear
    // the pointer when the list is destroyed.
    if (FCaptionImageList) RemoveFreeNotification(FCaptionImageList);
    FCaptionImageList = Value;
    if (Value) FreeNotification(Value);
}

void TspSkinExPanel::SetCaptionImageIndex(int Value) {
    if (FCaptionImageIndex == Value) return;
    FCaptionImageIndex = Value;
    Repaint();
}

void TspSkinExPanel::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    Repaint();
}

void TspSkinExPanel::SetNumGlyphs(int Value) {
    FNumGlyphs = Value;
    Repaint();
}

void TspSkinExPanel::SetSpacing(int Value) {
    FSpacing = Value;
    Repaint();
}

void TspSkinExPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FCaptionImageList) FCaptionImageList = nullptr;
}

// ---- rolling --------------------------------------------------------------------------------------

int TspSkinExPanel::GetRollWidth() const {
    // The strip is as thick as the skin's strip picture; without a description the default caption
    // height serves for both directions.
    const TspDataSkinExPanelControl* D = Description();
    return D ? RectWidth(D->RollHSkinRect) : FDefaultCaptionHeight;
}

int TspSkinExPanel::GetRollHeight() const {
    const TspDataSkinExPanelControl* D = Description();
    return D ? RectHeight(D->RollVSkinRect) : FDefaultCaptionHeight;
}

void TspSkinExPanel::HideControls() {
    // Alignment stays off until ShowControls turns it on again, so the children are not laid out
    // in the narrow strip. The two methods must stay paired.
    DisableAlign();
    for (int I = 0; I < ControlCount(); ++I)
        Controls(I)->SetVisible(false);
}

void TspSkinExPanel::ShowControls() {
    // The children are shown before alignment is let go, so a layout that follows finds them
    // visible.
    for (int I = 0; I < ControlCount(); ++I)
        Controls(I)->SetVisible(true);
    EnableAlign();
}

void TspSkinExPanel::SetRollState(bool Value) {
    if (FRollState == Value) return;
    FRollState = Value;
    // While this is set, SetBounds does not force the strip's thickness on the sizes chosen here.
    FRolling = true;
    TSizeConstraints* K = Constraints();
    if (Value) {
        UseBorderImages = false;
        // A minimum size would stop the panel from shrinking to the strip, so the limits are saved
        // and then lifted; 0 means no limit.
        FSavedConstraints[0] = K->MaxWidth();
        FSavedConstraints[1] = K->MinWidth();
        FSavedConstraints[2] = K->MaxHeight();
        FSavedConstraints[3] = K->MinHeight();
        K->SetMaxWidth(0);
        K->SetMinWidth(0);
        K->SetMaxHeight(0);
        K->SetMinHeight(0);
        HideControls();
        FRolledKind = FRollKind;
        // RealWidth and RealHeight keep the open size while rolled, and 0 means nothing is saved.
        // A panel 200 high with a 20-pixel strip stores 200, shrinks to 20 and is set back to 200
        // on opening. If a size is already stored, it is kept and the panel is not resized here.
        if (FRollKind == rkRollHorizontal && RealWidth == 0) {
            RealWidth = Width();
            SetWidth(GetRollWidth());
        } else if (FRollKind == rkRollVertical && RealHeight == 0) {
            RealHeight = Height();
            SetHeight(GetRollHeight());
        }
    } else {
        UseBorderImages = true;
        // The slots are read in the order they were filled: maximum width, minimum width, maximum
        // height, minimum height.
        K->SetMaxWidth(FSavedConstraints[0]);
        K->SetMinWidth(FSavedConstraints[1]);
        K->SetMaxHeight(FSavedConstraints[2]);
        K->SetMinHeight(FSavedConstraints[3]);
        // The kind changed while rolled: the panel comes back the way it went.
        if (FRolledKind == rkRollHorizontal) {
            SetWidth(RealWidth);
            RealWidth = 0;
        } else {
            SetHeight(RealHeight);
            RealHeight = 0;
        }
        ShowControls();
    }
    // Cleared before the event, so a handler that resizes the panel meets the usual rule in
    // SetBounds.
    FRolling = false;
    Repaint();
    // Raised last, when size and children are settled, and not at design time.
    if (OnChangeRollState && !Designing()) OnChangeRollState(this);
}

void TspSkinExPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // A rolled strip has one fixed dimension and one free: rolled vertically it can become wider
    // but not taller, whatever height the caller asks for.
    if (FRollState && !FRolling) {
        if (FRolledKind == rkRollHorizontal)
            AWidth = GetRollWidth();
        else
            AHeight = GetRollHeight();
    }
    TspSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TspSkinExPanel::ChangeSkinData() {
    TspSkinCustomControl::ChangeSkinData();
    // Another skin may bring another strip thickness, so a rolled panel is sized again; an open
    // one only lays out its children anew.
    if (!FRollState)
        Realign();
    else if (FRolledKind == rkRollVertical)
        SetHeight(GetRollHeight());
    else
        SetWidth(GetRollWidth());
}

void TspSkinExPanel::AdjustClientRect(TRect& Rect) {
    TspSkinCustomControl::AdjustClientRect(Rect);
    // In the default look and at design time the children get the area below the caption, inside a
    // one-pixel frame. A 200 by 150 rectangle with a caption height of 20 becomes 1, 20, 199, 149.
    // Otherwise NewClRect replaces what the base class worked out.
    if (ControlIndex == -1 || Designing())
        Rect = TRect{Rect.Left + 1, Rect.Top + FDefaultCaptionHeight, Rect.Right - 1, Rect.Bottom - 1};
    else
        Rect = NewClRect;
}

void TspSkinExPanel::Close() {
    // Closing only hides the panel, so OnClose still gets a live control and the panel can be
    // shown again.
    SetVisible(false);
    if (OnClose && !Designing()) OnClose(this);
}

// ---- caption buttons ------------------------------------------------------------------------------

void TspSkinExPanel::TestActive(int X, int Y) {
    // Finds the button under the point and redraws only those whose hover state changes. The right
    // and bottom edges count as outside, so touching buttons never both match.
    if (!FShowButton[0] && !FShowButton[1]) return;
    const int Old = FActive;
    int New = -1;
    for (int I = 0; I < 2; ++I)
        if (FShowButton[I] && X >= FButtons[I].R.Left && X < FButtons[I].R.Right && Y >= FButtons[I].R.Top &&
            Y < FButtons[I].R.Bottom) {
            New = I;
            break;
        }
    // While one button is held no other becomes active.
    if (FPressed != -1 && New != FPressed) New = -1;
    FActive = New;
    if (Old == New) return;
    // A held button that the pointer leaves keeps Down and loses MouseIn. That is enough to draw
    // it raised, and coming back shows it pressed again.
    if (Old != -1) {
        FButtons[Old].MouseIn = false;
        RedrawButton(Old);
    }
    if (New != -1) {
        FButtons[New].MouseIn = true;
        RedrawButton(New);
    }
}

void TspSkinExPanel::RedrawButton(int I) {
    // Draws straight onto the control without building the whole image again, which needs an
    // existing window.
    if (HandleAllocated()) DrawButton(Canvas(), I);
}

void TspSkinExPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    TestActive(X, Y);
}

void TspSkinExPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The hover is brought up to date first, so the press goes to the button at this point and not
    // to one left from an earlier move.
    TestActive(X, Y);
    if (FActive != -1) {
        FPressed = FActive;
        FButtons[FPressed].MouseIn = true;
        FButtons[FPressed].Down = true;
        RedrawButton(FPressed);
    }
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TspSkinExPanel::CancelPress() {
    // The held caption button comes up and neither closes nor rolls the panel.
    const int I = FPressed;
    if (I == -1) return;
    FPressed = -1;
    FButtons[I].Down = false;
    // The hover look stays only when the pointer is still on the button.
    if (FActive != I) FButtons[I].MouseIn = false;
    RedrawButton(I);
}

void TspSkinExPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    const int I = FPressed;
    if (I == -1) return;
    // The press is dropped before the panel closes or rolls, so event handlers do not run with a
    // button still held. CancelPress leaves FActive alone, and the next line uses it to ignore a
    // release away from the button.
    CancelPress();
    if (FActive != I) return;
    if (I == kCloseButton)
        Close();
    else {
        SetRollState(!FRollState);
        // Rolling places the buttons anew during the repaint, so the unmoved pointer is tested
        // again against their new positions.
        TestActive(X, Y);
        Repaint();
    }
}

void TspSkinExPanel::DrawButton(TCanvas* C, int I) {
    const TCaptionButton& B = FButtons[I];
    // An empty rectangle marks a button that is hidden or not yet laid out.
    if (IsNullRect(B.R)) return;
    // A held button looks pressed only while the pointer is on it.
    const bool Pressed = B.Down && B.MouseIn;
    const TspDataSkinExPanelControl* D = Description();
    if (!D) {
        C->Brush()->SetColor(Pressed ? kButtonPressed : B.MouseIn ? kButtonHot : clBtnFace);
        C->FillRect(B.R);
        if (B.MouseIn) {
            C->Brush()->SetColor(kButtonFrame);
            C->FrameRect(B.R);
        }
        TRect Sign = B.R;
        if (Pressed)
            Sign = TRect{Sign.Left + kPressShift, Sign.Top + kPressShift, Sign.Right + kPressShift,
                         Sign.Bottom + kPressShift};
        // The roll button's arrow points up or left while the panel is open, and down or right
        // once it is rolled.
        if (I == kCloseButton)
            DrawRCloseImage(C, Sign, clBlack);
        else if (FRollKind == rkRollVertical)
            DrawArrowImage(C, Sign, clBlack, FRollState ? kArrowDown : kArrowUp);
        else
            DrawArrowImage(C, Sign, clBlack, FRollState ? kArrowRight : kArrowLeft);
        return;
    }
    // The picture set: close, or roll or restore of the roll kind.
    TRect Normal, Active, Down;
    if (I == kCloseButton) {
        Normal = D->CloseButtonRect;
        Active = D->CloseButtonActiveRect;
        Down = D->CloseButtonDownRect;
    } else {
        const bool H = FRollKind == rkRollHorizontal;
        if (!FRollState) {
            Normal = H ? D->HRollButtonRect : D->VRollButtonRect;
            Active = H ? D->HRollButtonActiveRect : D->VRollButtonActiveRect;
            Down = H ? D->HRollButtonDownRect : D->VRollButtonDownRect;
        } else {
            Normal = H ? D->HRestoreButtonRect : D->VRestoreButtonRect;
            Active = H ? D->HRestoreButtonActiveRect : D->VRestoreButtonActiveRect;
            Down = H ? D->HRestoreButtonDownRect : D->VRestoreButtonDownRect;
        }
        // The order matters: a missing active picture becomes the normal one first, so a missing
        // down picture can then fall back on either. With only the normal picture given, all three
        // states look the same.
        if (IsNullRect(Active)) Active = Normal;
        if (IsNullRect(Down)) Down = Active;
    }
    const TRect Src = Pressed ? Down : B.MouseIn ? Active : Normal;
    if (!Picture || IsNullRect(Src)) return;
    // Transparent drawing needs a bitmap of its own, so the piece is cut out first and drawn at
    // its source size; the plain copy is fitted to the button's rectangle.
    if (D->ButtonsTransparent) {
        TBitmap Piece;
        Piece.SetSize(RectWidth(Src), RectHeight(Src));
        Piece.Canvas()->CopyRect(TRect{0, 0, Piece.Width(), Piece.Height()}, Picture->Canvas(), Src);
        Piece.SetTransparent(true);
        Piece.SetTransparentMode(tmFixed);
        Piece.SetTransparentColor(D->ButtonsTransparentColor);
        C->Draw(B.R.Left, B.R.Top, &Piece);
    } else
        C->CopyRect(B.R, Picture->Canvas(), Src);
}

// ---- caption --------------------------------------------------------------------------------------

TPoint TspSkinExPanel::CaptionImageSize() const {
    // The image list counts only while the glyph is empty. A glyph holds its cells side by side
    // and the width of one is returned: 32 pixels with two glyphs give 16. A count below 1 is
    // taken as 1, which avoids a division by zero.
    if (FGlyph->Empty() && FCaptionImageList && FCaptionImageIndex >= 0 &&
        FCaptionImageIndex < FCaptionImageList->Count())
        return TPoint(FCaptionImageList->Width(), FCaptionImageList->Height());
    if (!FGlyph->Empty()) return TPoint(FGlyph->Width() / std::max(1, FNumGlyphs), FGlyph->Height());
    return TPoint(0, 0);
}

void TspSkinExPanel::DrawCaptionImage(TCanvas* C, int X, int Y) {
    if (FGlyph->Empty() && FCaptionImageList && FCaptionImageIndex >= 0 &&
        FCaptionImageIndex < FCaptionImageList->Count()) {
        FCaptionImageList->Draw(C, X, Y, FCaptionImageIndex, Enabled());
        return;
    }
    if (FGlyph->Empty()) return;
    const int W = CaptionImageSize().X;
    // The second cell is the disabled picture, used only when there are exactly two.
    const int Cell = !Enabled() && FNumGlyphs == 2 ? 1 : 0;
    TBitmap Piece;
    Piece.SetSize(W, FGlyph->Height());
    Piece.Canvas()->CopyRect(TRect{0, 0, W, FGlyph->Height()}, FGlyph->Canvas(),
                             TRect{Cell * W, 0, Cell * W + W, FGlyph->Height()});
    Piece.SetTransparent(true);
    C->Draw(X, Y, &Piece);
}

void TspSkinExPanel::DrawCaption(TCanvas* C, TRect R, bool Turned) {
    const TPoint Img = CaptionImageSize();
    if (!Turned) {
        if (Img.X > 0) {
            DrawCaptionImage(C, R.Left, R.Top + (RectHeight(R) - Img.Y) / 2);
            // R is a copy, so moving its left edge past the image narrows the text's room here and
            // leaves the caller's rectangle alone.
            R.Left += Img.X + FSpacing;
        }
        SPDrawText2(C, Caption(), TRect{R.Left + kTextIndent, R.Top, R.Right, R.Bottom});
        return;
    }
    // Turned text runs upward from its starting point, so the image goes to the bottom and the
    // text begins above it. With a bottom of 100, an image 16 high and a spacing of 2, the text
    // starts at 100 - 2 - 16 - 2 = 80.
    C->Font()->SetOrientation(kTurnedEscapement);
    int Bottom = R.Bottom - kTextIndent;
    if (Img.X > 0) {
        DrawCaptionImage(C, R.Left + (RectWidth(R) - Img.X) / 2, R.Bottom - Img.Y);
        Bottom -= Img.Y + FSpacing;
    }
    // After the quarter turn the text's height lies across the strip, so it is what centres the
    // caption there.
    const int TH = C->TextHeight(Caption());
    C->TextOut(R.Left + (RectWidth(R) - TH) / 2, Bottom, Caption());
}

// ---- looks ----------------------------------------------------------------------------------------

void TspSkinExPanel::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const int W = Width(), H = Height();
    const int BS = FDefaultCaptionHeight - kButtonShrink;
    C->Font()->Assign(DefaultFont());
    if (SkinData() && SkinData()->ResourceStrData())
        C->Font()->SetCharSet(SkinData()->ResourceStrData()->CharSet);
    // Only a horizontal roll gives an upright strip. FRolledKind decides, because FRollKind may
    // have changed since the panel was rolled.
    const bool Across = !FRollState || FRolledKind == rkRollVertical;
    // Emptied first, so a button that is now hidden keeps no old place to be drawn in.
    for (auto& Btn : FButtons)
        Btn.R = TRect{};
    if (Across) {
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(TRect{0, 0, W, H});
        Frm3D(C, TRect{0, 0, W, H}, clBtnShadow, clBtnShadow);
        const TRect Bar{0, 0, W, FDefaultCaptionHeight};
        BarFrame(C, Bar);
        // Buttons are placed from the right edge inward. A width of 200 and a caption height of 20
        // give BS = 14, the close button from 184 to 198 and the roll button from 170 to 184.
        int Right = W - kButtonGap;
        if (FShowButton[kCloseButton]) {
            FButtons[kCloseButton].R =
                TRect{W - BS - kButtonGap, kButtonInset, W - kButtonGap, BS + kButtonInset};
            Right = FButtons[kCloseButton].R.Left;
        }
        if (FShowButton[kRollButton]) {
            FButtons[kRollButton].R = TRect{Right - BS, kButtonInset, Right, BS + kButtonInset};
            Right -= BS;
        }
        C->Brush()->SetStyle(bsClear);
        DrawCaption(C, TRect{Bar.Left + 2 + kTextIndent, Bar.Top + 2, Right - kButtonGap, Bar.Bottom - 2},
                    false);
    } else {
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(TRect{0, 0, W, H});
        BarFrame(C, TRect{0, 0, W, H});
        // On the upright strip the buttons stack from the top, close first, and the caption gets
        // the room below them.
        int Top = kButtonInset;
        if (FShowButton[kCloseButton]) {
            FButtons[kCloseButton].R = TRect{kButtonInset, Top, BS + kButtonInset, Top + BS};
            Top += BS;
        }
        if (FShowButton[kRollButton]) {
            FButtons[kRollButton].R = TRect{kButtonInset, Top, BS + kButtonInset, Top + BS};
            Top += BS;
        }
        C->Brush()->SetStyle(bsClear);
        DrawCaption(C, TRect{2, Top + kTextIndent, W - 2, H - 2}, true);
    }
    // Drawn last, over the finished background and with their rectangles known.
    for (int I = 0; I < 2; ++I)
        DrawButton(C, I);
}

void TspSkinExPanel::CreateControlSkinImage(TBitmap* B) {
    const TspDataSkinExPanelControl* D = Description();
    if (!D) return TspSkinCustomControl::CreateControlSkinImage(B);
    TCanvas* C = B->Canvas();
    if (UseSkinFont) {
        C->Font()->SetName(D->FontName);
        C->Font()->SetStyle(D->FontStyle);
        C->Font()->SetHeight(D->FontHeight);
    } else
        C->Font()->Assign(DefaultFont());
    C->Font()->SetColor(D->FontColor);
    C->Font()->SetCharSet(SkinData()->ResourceStrData() ? SkinData()->ResourceStrData()->CharSet
                                                        : DefaultFont()->CharSet());
    for (auto& Btn : FButtons)
        Btn.R = TRect{};
    const bool Across = !FRollState || FRolledKind == rkRollVertical;
    if (Across) {
        TRect R;
        if (!FRollState) {
            TspSkinCustomControl::CreateControlSkinImage(B);
            R = D->CaptionRect;
            // CaptionRect is measured on the skin picture, so its right edge moves with the
            // control's extra width. A picture 100 wide with a caption ending at 90 gives 240 on a
            // control 250 wide.
            R.Right += Width() - RectWidth(SkinRect);
        } else {
            // The strip has a picture of its own, which is fitted to the width and keeps its
            // height.
            CreateHSkinImage(D->RollLeftOffset, D->RollRightOffset, B, Picture, D->RollVSkinRect, Width(),
                             GetRollHeight(), StretchEffect);
            R = D->RollVCaptionRect;
            R.Right += Width() - RectWidth(D->RollVSkinRect);
        }
        int Right = R.Right;
        // Buttons are sized by their normal pictures and placed leftward from the caption's top
        // right corner; the caption text gets what remains.
        if (FShowButton[kCloseButton]) {
            FButtons[kCloseButton].R =
                Sized(Right - RectWidth(D->CloseButtonRect), R.Top, D->CloseButtonRect);
            Right = FButtons[kCloseButton].R.Left - kButtonGap;
        }
        if (FShowButton[kRollButton]) {
            FButtons[kRollButton].R = Sized(Right - RectWidth(D->VRollButtonRect), R.Top, D->VRollButtonRect);
            Right = FButtons[kRollButton].R.Left;
        }
        R.Right = Right;
        C->Brush()->SetStyle(bsClear);
        DrawCaption(C, R, false);
    } else {
        CreateVSkinImage(D->RollTopOffset, D->RollBottomOffset, B, Picture, D->RollHSkinRect, GetRollWidth(),
                         Height(), StretchEffect);
        TRect R = D->RollHCaptionRect;
        // The upright strip grows in height, so here the bottom edge moves.
        R.Bottom += Height() - RectHeight(D->RollHSkinRect);
        int Top = R.Top;
        if (FShowButton[kCloseButton]) {
            FButtons[kCloseButton].R = Sized(R.Left, Top, D->CloseButtonRect);
            Top = FButtons[kCloseButton].R.Bottom + kButtonGap;
        }
        if (FShowButton[kRollButton]) {
            FButtons[kRollButton].R = Sized(R.Left, Top, D->HRollButtonRect);
            Top = FButtons[kRollButton].R.Bottom;
        }
        R.Top = Top;
        C->Brush()->SetStyle(bsClear);
        DrawCaption(C, R, true);
    }
    for (int I = 0; I < 2; ++I)
        DrawButton(C, I);
}

// ---- hit test and messages ------------------------------------------------------------------------

TRect TspSkinExPanel::CaptionHitArea() const {
    // Repeats the caption placement of the image methods, so a change there must be made here too,
    // or the drag area no longer matches the drawn caption. The buttons are not cut out here;
    // HitTest does that.
    const TspDataSkinExPanelControl* D = Description();
    if (!D) return TRect{2, 2, Width() - 2, FDefaultCaptionHeight - 1};
    TRect R;
    if (!FRollState) {
        R = D->CaptionRect;
        R.Right += Width() - RectWidth(SkinRect);
    } else if (FRolledKind == rkRollVertical) {
        R = D->RollVCaptionRect;
        R.Right += Width() - RectWidth(D->RollVSkinRect);
    } else {
        R = D->RollHCaptionRect;
        R.Bottom += Height() - RectHeight(D->RollHSkinRect);
    }
    return R;
}

LRESULT TspSkinExPanel::HitTest(TPoint P) {
    auto In = [&](const TRect& R) {
        return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
    };
    const int W = Width(), H = Height();
    // The sizing edges are two pixels wide in the default look; with a skin they are whatever lies
    // right of and below the client rectangle. The corner is kept out of both edges, so the three
    // areas do not overlap.
    TRect Corner, RightEdge, BottomEdge;
    if (!Description()) {
        Corner = TRect{W - 2, H - 2, W, H};
        RightEdge = TRect{W - 2, 0, W, H - 2};
        BottomEdge = TRect{0, H - 2, W - 2, H};
    } else {
        Corner = TRect{NewClRect.Right, NewClRect.Bottom, W, H};
        RightEdge = TRect{NewClRect.Right, 0, W, NewClRect.Bottom};
        BottomEdge = TRect{0, NewClRect.Bottom, NewClRect.Right, H};
    }
    // Buttons must stay in the client area: reported as caption, their clicks would start a window
    // drag and not reach MouseDown.
    const bool OnButton = (FShowButton[0] && In(FButtons[0].R)) || (FShowButton[1] && In(FButtons[1].R));
    if (Moveable && In(CaptionHitArea()) && !OnButton) {
        // Over a caption hit the mouse messages become non-client ones, so no MouseMove would come
        // to clear the hover.
        if (FActive != -1) {
            FButtons[FActive].MouseIn = false;
            FActive = -1;
            Repaint();
        }
        return HTCAPTION;
    }
    // A rolled strip cannot be sized by its edges. Only the right and bottom sides are offered, so
    // the top left corner stays in place.
    if (Sizeable && !FRollState) {
        if (In(Corner)) return HTBOTTOMRIGHT;
        if (In(BottomEdge)) return HTBOTTOM;
        if (In(RightEdge)) return HTRIGHT;
    }
    return HTNOWHERE;
}

void TspSkinExPanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCHITTEST:
        TspSkinCustomControl::Dispatch(Message);
        if ((Sizeable || Moveable) && !Designing()) {
            // The message carries screen coordinates, while the rectangles are relative to the
            // control. The base class's answer stands when HitTest finds nothing.
            const TPoint P = ScreenToClient(TPoint(LParamToPoint(Message.LParam)));
            const LRESULT Hit = HitTest(P);
            if (Hit != HTNOWHERE) Message.Result = Hit;
        }
        return;
    case WM_SIZE:
    case WM_SIZING:
        TspSkinCustomControl::Dispatch(Message);
        if (Sizeable) Realign();
        return;
    case CM_TEXTCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        // The caption is part of the painted image, so new text needs a full repaint.
        Repaint();
        return;
    case CM_MOUSEENTER:
        TspSkinCustomControl::Dispatch(Message);
        // No button contains the point -1, -1, so the pointer enters with no hover, and the moves
        // that follow set it.
        if (!Designing()) TestActive(-1, -1);
        return;
    case CM_MOUSELEAVE:
        TspSkinCustomControl::Dispatch(Message);
        if (Designing()) return;
        // Only the hover is cleared; FPressed is left alone, so a press survives the pointer
        // leaving the panel.
        for (int I = 0; I < 2; ++I)
            if (FButtons[I].MouseIn) {
                FButtons[I].MouseIn = false;
                RedrawButton(I);
            }
        FActive = -1;
        return;
    default:
        TspSkinCustomControl::Dispatch(Message);
    }
}
