/*
 * Paints a skinned panel with its optional caption, check mark and roll-up arrow, and folds the
 * panel down to its caption. Paint reads the description again, then takes the transparent look,
 * fills the panel from one picture or leaves it to the inherited painting, which the CreateControl
 * overrides extend. Drawing a skinned caption also stores CaptionHitRect, which MouseUp tests
 * later. Roll-up keeps its state in RealHeight, the saved constraints and FControlsHidden. The
 * group box at the end presets a caption, and the paint panel adds its owner's drawing on top.
 */
#include "skin/controls/SkinPanel.h"

#include "skin/controls/SkinPictureParts.h"

#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "skin/form/ClientInActivePanel.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"

#include <algorithm>

using spparts::CopyPart;
using spparts::IsEmpty;

namespace {
constexpr int kCheckBoxSize = 14;
// Room for the default look's check box, which spans 5 to 19: a bar starting at 0 has its text
// area at 0 + 2 + 20 = 22.
constexpr int kCheckedModeIndent = 20;
constexpr int kArrowWidth = 10;
// Two more than kArrowWidth, so a skinned arrow keeps 2 pixels of space on its right.
constexpr int kSkinArrowReserve = 12;
constexpr int kTransparentInset = 2;
constexpr int kTransparentCaptionLeft = 5;

// Source repeated from (0, 0) over a W x H canvas, the last column and row cut off by the canvas.
void Tile(TCanvas* C, TBitmap* Source, int W, int H) {
    const int SW = Source->Width(), SH = Source->Height();
    // Also keeps the divisions below from dividing by zero.
    if (SW <= 0 || SH <= 0) return;
    // One step more than the whole tiles, to cover the remainder: a width of 100 with tiles of 30
    // draws at 0, 30, 60 and 90.
    for (int I = 0; I <= W / SW; ++I)
        for (int J = 0; J <= H / SH; ++J)
            C->Draw(I * SW, J * SH, Source);
}

TRect Shrunk(TRect R, int By) {
    return TRect{R.Left + By, R.Top + By, R.Right - By, R.Bottom - By};
}
} // namespace

// ---- construction and properties ------------------------------------------------------------------

TspSkinPanel::TspSkinPanel(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    for (TControlStyleItem S : {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csDoubleClicks, csReplicatable})
        ControlStyle.Include(S);
    SetBounds(Left(), Top(), kspPanelDefaultSize, kspPanelDefaultSize);
    SkinDataName = "panel";
    UseBorderImages = true;
    NewClRect = TRect{};
}

TspSkinPanel::~TspSkinPanel() = default;

// For changes that move the client area, such as a caption or border: the child controls must be
// laid out again as well as the panel redrawn.
void TspSkinPanel::RepaintAndRealign() {
    Repaint();
    Realign();
}

void TspSkinPanel::SetImagePosition(TspImagePosition Value) {
    if (FImagePosition == Value) return;
    FImagePosition = Value;
    Repaint();
}

void TspSkinPanel::SetTransparentMode(bool Value) {
    if (FTransparentMode == Value) return;
    FTransparentMode = Value;
    Repaint();
    if (!ComponentState().Contains(csLoading) && !Designing()) CheckControlsBackground();
}

void TspSkinPanel::SetCaptionImageList(TCustomImageList* Value) {
    // The notice from the old list is cancelled before the new one is asked for. Notification
    // relies on it to clear the pointer before a freed list could be drawn from.
    if (FCaptionImageList) RemoveFreeNotification(FCaptionImageList);
    FCaptionImageList = Value;
    if (Value) FreeNotification(Value);
}

void TspSkinPanel::SetCaptionImageIndex(int Value) {
    if (FCaptionImageIndex == Value) return;
    FCaptionImageIndex = Value;
    Repaint();
}

void TspSkinPanel::SetCheckedMode(bool Value) {
    FCheckedMode = Value;
    Repaint();
}

void TspSkinPanel::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    Repaint();
}

void TspSkinPanel::SetNumGlyphs(int Value) {
    // At least 1, because the caption code divides the glyph's width by it.
    FNumGlyphs = std::clamp(Value, 1, 4);
    Repaint();
}

void TspSkinPanel::SetSpacing(int Value) {
    FSpacing = Value;
    Repaint();
}

void TspSkinPanel::SetDefaultAlignment(TAlignment Value) {
    FDefaultAlignment = Value;
    // The skinned caption takes its alignment from the description, so this value shows in the
    // default look alone.
    if (!HasDescription() && FCaptionMode) Repaint();
}

void TspSkinPanel::SetDefaultCaptionHeight(int Value) {
    FDefaultCaptionHeight = Value;
    if (!HasDescription() && FCaptionMode) RepaintAndRealign();
}

void TspSkinPanel::SetBorderStyle(TspSkinBorderStyle Value) {
    FBorderStyle = Value;
    if (!HasDescription()) RepaintAndRealign();
}

void TspSkinPanel::SetCaptionMode(bool Value) {
    FCaptionMode = Value;
    RepaintAndRealign();
}

void TspSkinPanel::SetRollUpMode(bool Value) {
    FRollUpMode = Value;
    if (!HasDescription() && FCaptionMode) Repaint();
}

void TspSkinPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FCaptionImageList) FCaptionImageList = nullptr;
}

// ---- checked and roll-up modes ---------------------------------------------------------------------

void TspSkinPanel::SetChecked(bool Value) {
    FChecked = Value;
    if (FCheckedMode) Repaint();
    // The child controls follow the check mark: unchecking the panel disables its direct children,
    // checking enables them.
    if (AutoEnabledControls && FCheckedMode)
        for (int I = 0; I < ControlCount(); ++I)
            Controls(I)->SetEnabled(Value);
    // There is no test for an unchanged value, so setting the same state again still calls the
    // handler.
    if (OnChecked) OnChecked(this);
}

void TspSkinPanel::SetRollUpState(bool Value) {
    if (Value == FRollUpState) return;
    TSizeConstraints* C = Constraints();
    // Only what a roll-up took is given back: a panel never rolled up keeps its own constraints.
    auto Restore = [this, C] {
        if (!FConstraintsSaved) return;
        FConstraintsSaved = false;
        C->SetMaxWidth(FSavedMaxWidth);
        C->SetMinWidth(FSavedMinWidth);
        C->SetMaxHeight(FSavedMaxHeight);
        C->SetMinHeight(FSavedMinHeight);
    };
    if (!FRollUpMode) {
        Restore();
        return;
    }
    if (Value) {
        // A rolled-up panel is only its caption: no constraint may hold its height up.
        FSavedMaxWidth = C->MaxWidth();
        FSavedMinWidth = C->MinWidth();
        FSavedMaxHeight = C->MaxHeight();
        FSavedMinHeight = C->MinHeight();
        FConstraintsSaved = true;
        // Zero means no limit. This comes before DoRollUp, since a MinHeight of 80 would otherwise
        // hold a caption of 21 pixels at 80.
        C->SetMaxWidth(0);
        C->SetMinWidth(0);
        C->SetMaxHeight(0);
        C->SetMinHeight(0);
        FRollUpState = true;
        DoRollUp(true);
    } else {
        // Rolling down gives back the constraints the roll-up took, once the height is back.
        FRollUpState = false;
        DoRollUp(false);
        Restore();
    }
    if (OnChangeRollUpState) OnChangeRollUpState(this);
}

void TspSkinPanel::DoRollUp(bool Up) {
    // FRolling is on for the length of the call and is cleared by the destructor, also on the
    // early return or an exception. CanAutoSize reads it.
    struct Rolling {
        bool& Flag;
        explicit Rolling(bool& F) : Flag(F) { Flag = true; }
        ~Rolling() { Flag = false; }
    } Guard(FRolling);
    if (Up) {
        // RealHeight is -1 while the panel is down. Rolling up twice must not replace the full
        // height with the rolled-up one.
        if (RealHeight != -1) return;
        RealHeight = Height();
        // Hiding also stops aligning, so the children keep their positions while the panel
        // shrinks.
        HideControls();
        // With a skin the height of the client area is taken off: 200 high with a client area of
        // 160 leaves 40. The default look keeps the caption and one pixel, 21 for a caption of 20.
        SetHeight(HasDescription() ? Height() - RectHeight(NewClRect) : FDefaultCaptionHeight + 1);
    } else if (RealHeight != -1) {
        // The full height is back before the controls are, so that aligning resumes at the final
        // size.
        SetHeight(RealHeight);
        RealHeight = -1;
        ShowControls();
    }
}

void TspSkinPanel::HideControls() {
    // FControlsHidden pairs one DisableAlign with one EnableAlign. ChangeSkinData can roll up a
    // panel that is already up, and a second DisableAlign would not be undone.
    if (!FControlsHidden) DisableAlign();
    FControlsHidden = true;
    for (int I = 0; I < ControlCount(); ++I)
        Controls(I)->SetVisible(false);
}

void TspSkinPanel::ShowControls() {
    for (int I = 0; I < ControlCount(); ++I)
        Controls(I)->SetVisible(true);
    // Aligning resumes after the children are visible, because hidden controls are left out of the
    // layout.
    if (FControlsHidden) EnableAlign();
    FControlsHidden = false;
}

bool TspSkinPanel::CanAutoSize(int& NewWidth, int& NewHeight) {
    // Auto-sizing during a roll-up would work against the height that DoRollUp is setting.
    if (FRollUpMode && FRolling && AutoSize()) return false;
    return TspSkinCustomControl::CanAutoSize(NewWidth, NewHeight);
}

void TspSkinPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if ((FRollUpMode || FCheckedMode) && FCaptionMode && Button == mbLeft) {
        // With a skin the area is the one stored by the last painting; the default look has a
        // fixed bar below the top edge. With both modes on, one click toggles the check mark and
        // the roll-up state.
        const TRect Hit = HasDescription() ? CaptionHitRect : TRect{1, 1, Width() - 1, FDefaultCaptionHeight};
        if (spparts::Contains(Hit, TPoint{X, Y})) {
            if (FCheckedMode) SetChecked(!FChecked);
            if (FRollUpMode) SetRollUpState(!FRollUpState);
        }
    }
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- skin and geometry -----------------------------------------------------------------------------

void TspSkinPanel::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    // Reset before the early returns, so a background picture of the previous skin is not kept.
    BGPictureIndex = -1;
    if (ControlIndex == -1) return;
    const TspDataSkinControl* Raw = SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get();
    const auto* D = dynamic_cast<const TspDataSkinPanelControl*>(Raw);
    // A description with a frame but no panel fields keeps its ControlIndex, and the caption
    // fields stay as they were.
    if (!D) {
        // A description of another family has no frame to read: the panel keeps its own look and area.
        if (!dynamic_cast<const TspDataSkinCustomControl*>(Raw)) ControlIndex = -1;
        return;
    }
    CaptionRect = D->CaptionRect;
    Alignment = D->Alignment;
    FontName = D->FontName;
    FontStyle = D->FontStyle;
    FontHeight = D->FontHeight;
    FontColor = D->FontColor;
    BGPictureIndex = D->BGPictureIndex;
    CheckImageRect = D->CheckImageRect;
    UnCheckImageRect = D->UnCheckImageRect;
    MarkFrameRect = D->MarkFrameRect;
    FrameRect = D->FrameRect;
    FrameTextRect = D->FrameTextRect;
    FrameLeftOffset = D->FrameLeftOffset;
    FrameRightOffset = D->FrameRightOffset;
}

void TspSkinPanel::AdjustClientRect(TRect& Rect) {
    TspSkinCustomControl::AdjustClientRect(Rect);
    if (HasDescription() && FTransparentMode) {
        Rect = GetTranparentClientRect();
        return;
    }
    // The designer uses these default measures even with a skin. A rectangle of (0, 0, 150, 150)
    // with a border becomes (1, 1, 149, 149), and a caption height of 20 then puts its top at 21.
    if (!HasDescription() || Designing()) {
        if (FBorderStyle != TspSkinBorderStyle::bvNone) Rect = Shrunk(Rect, 1);
        if (FCaptionMode) Rect.Top += FDefaultCaptionHeight;
        return;
    }
    // These panels are filled from a single picture without a frame to keep clear of, so the
    // children may use the whole area. Others are limited to the skin's client rectangle at the
    // present size.
    const bool WholeClient = BGPictureIndex != -1 || (FBorderStyle == TspSkinBorderStyle::bvNone &&
                                                      !FCaptionMode && ResizeMode == kspResizeBoth);
    if (!WholeClient) Rect = NewClRect;
}

TRect TspSkinPanel::GetSkinClientRect() {
    TRect R{0, 0, Width(), Height()};
    AdjustClientRect(R);
    return R;
}

TRect TspSkinPanel::GetTranparentClientRect() {
    if (!FCaptionMode)
        return TRect{kTransparentInset, kTransparentInset, Width() - kTransparentInset,
                     Height() - kTransparentInset};
    // A scratch bitmap lends a canvas for measuring, so the result does not depend on the state of
    // the panel's own canvas. The children start below one line of caption text.
    TBitmap Measure;
    Measure.SetSize(1, 1);
    SetCaptionFont(Measure.Canvas());
    return TRect{kTransparentInset, Measure.Canvas()->TextHeight(Caption()), Width() - kTransparentInset,
                 Height() - kTransparentInset};
}

// The skin branch leaves the colour alone, so both painting methods set it after this call. The
// character set of the skin's string resources, when present, wins over the one chosen in either
// branch.
void TspSkinPanel::SetCaptionFont(TCanvas* C) {
    TFont* F = C->Font();
    if (HasDescription() && UseSkinFont) {
        F->SetName(FontName);
        F->SetHeight(FontHeight);
        F->SetStyle(FontStyle);
        F->SetCharSet(DefaultFont()->CharSet());
    } else {
        F->Assign(DefaultFont());
    }
    if (SkinData() && SkinData()->ResourceStrData()) F->SetCharSet(SkinData()->ResourceStrData()->CharSet);
}

void TspSkinPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TspSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // CreateParams removes the redraw-on-resize styles, so Windows does not repaint the whole
    // window. The default look has borders that depend on the size and must be redrawn here.
    if (!HasDescription()) Repaint();
}

void TspSkinPanel::ChangeSkinData() {
    TspSkinCustomControl::ChangeSkinData();
    if (RealHeight == -1) {
        Realign();
        return;
    }
    // Rolled up: roll up again to the new skin's frame, still coming back to the same height.
    const int Saved = RealHeight;
    // DoRollUp(true) does nothing unless RealHeight is -1, and then records the present, rolled-up
    // height. Saved puts the full height back afterwards.
    RealHeight = -1;
    DoRollUp(true);
    RealHeight = Saved;
}

void TspSkinPanel::CreateParams(TCreateParams& Params) {
    TspSkinCustomControl::CreateParams(Params);
    Params.WindowClass.style &= ~(win::CS_VREDRAW | win::CS_HREDRAW);
}

void TspSkinPanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_MOVE:
        TspSkinCustomControl::Dispatch(Message);
        // The transparent look contains a copy of the parent's image at the panel's position, so a
        // move makes that copy stale.
        if (FTransparentMode) {
            Repaint();
            CheckControlsBackground();
        }
        return;
    case WM_CHECKPARENTBG:
        // The background behind the panel may have changed; a panel that shows it redraws itself
        // and passes the check on to its own controls.
        if (FTransparentMode || AlphaBlend()) {
            Repaint();
            CheckControlsBackground();
        }
        return;
    case win::CM_TEXTCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        if (FCaptionMode) Repaint();
        return;
    default:
        TspSkinCustomControl::Dispatch(Message);
    }
}

// ---- caption images --------------------------------------------------------------------------------

bool TspSkinPanel::HasCaptionImage() const {
    // A glyph has priority over the image list, here and in the size and drawing methods below. An
    // index outside the list counts as no image.
    if (!FGlyph->Empty()) return true;
    return FCaptionImageList && FCaptionImageIndex >= 0 && FCaptionImageIndex < FCaptionImageList->Count();
}

int TspSkinPanel::CaptionImageWidth() const {
    // The glyph holds its states side by side: 64 pixels with four glyphs is an image of 16.
    if (!FGlyph->Empty()) return FGlyph->Width() / FNumGlyphs;
    return HasCaptionImage() ? FCaptionImageList->Width() : 0;
}

int TspSkinPanel::CaptionImageHeight() const {
    if (!FGlyph->Empty()) return FGlyph->Height();
    return HasCaptionImage() ? FCaptionImageList->Height() : 0;
}

void TspSkinPanel::DrawCaptionImage(TCanvas* C, int X, int Y) {
    if (!FGlyph->Empty()) {
        // Cell 2 is the disabled image and is used when there are exactly two glyphs; otherwise
        // the first cell is drawn.
        const int Cell = !Enabled() && FNumGlyphs == 2 ? 2 : 1;
        DrawGlyph(C, X, Y, FGlyph.get(), FNumGlyphs, Cell);
    } else if (HasCaptionImage()) {
        FCaptionImageList->Draw(C, X, Y, FCaptionImageIndex, Enabled());
    }
}

void TspSkinPanel::SkinDrawCheckImage(int X, int Y, TCanvas* Target, const TRect& Source, TBitmap* Picture) {
    spparts::DrawTransparentPart(Target, X, Y, Picture, Source);
}

// ---- painting --------------------------------------------------------------------------------------

void TspSkinPanel::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    // Read on each painting, so the choices below go by the current skin.
    GetSkinData();
    if (HasDescription() && FTransparentMode) {
        if (FCaptionMode)
            PaintTransparentCaption();
        else
            PaintTransparentFrame();
        return;
    }
    if (!HasDescription() || !Picture || (!UseBorderImages && StretchEffect))
        return TspSkinCustomControl::Paint();
    int W = Width(), H = Height();
    CalcSize(W, H);
    // Without border, caption or frame pictures to respect, the middle of the skin picture alone
    // can fill the panel. An alpha-blended panel goes on to the paths below.
    if (FBorderStyle == TspSkinBorderStyle::bvNone && ResizeMode == kspResizeBoth && !FCaptionMode &&
        UseBorderImages && !AlphaBlend()) {
        TBitmap Piece;
        CopyClientPiece(Piece);
        return FillPanel(&Piece, false);
    }
    TBitmap* Background = ActivePicture(BGPictureIndex);
    // Without a background picture, or when the skin has none at that index, the inherited
    // painting does the work.
    if (BGPictureIndex == -1 || !Background) return TspSkinCustomControl::Paint();
    FillPanel(Background, true);
}

void TspSkinPanel::CopyClientPiece(TBitmap& Piece) const {
    // ClRect is relative to SkinRect, so both are added: SkinRect.Left 10 and ClRect.Left 4 read
    // the picture from 14.
    CopyPart(Piece, Picture,
             TRect{SkinRect.Left + ClRect.Left, SkinRect.Top + ClRect.Top, SkinRect.Left + ClRect.Right,
                   SkinRect.Top + ClRect.Bottom});
}

void TspSkinPanel::FillPanel(TBitmap* Source, bool Background) {
    const int W = Width(), H = Height();
    const int SW = Source->Width(), SH = Source->Height();
    if (SW <= 0 || SH <= 0) return;
    // Composed off screen and copied in one step, so the partly filled panel is not seen.
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(W, H);
    TCanvas* C = B.Canvas();
    if (!StretchEffect) {
        Tile(C, Source, W, H);
    } else if (StretchType == spstFull) {
        // A background picture is stretched over the client area, a piece of the skin over the
        // whole panel.
        C->StretchDraw(Background ? NewClRect : TRect{0, 0, W, H}, Source);
    } else {
        // One direction is stretched and the other repeated. For spstHorz, a 40 x 30 source on a
        // 100 x 60 panel becomes a 40 x 60 strip drawn at 0, 40 and 80; otherwise the strip takes
        // the panel's width and is repeated downwards.
        const bool Horz = StretchType == spstHorz;
        TBitmap Strip;
        Strip.SetPixelFormat(pf32bit);
        Strip.SetSize(Horz ? SW : W, Horz ? H : SH);
        Strip.Canvas()->StretchDraw(TRect{0, 0, Strip.Width(), Strip.Height()}, Source);
        const int Count = Horz ? W / SW : H / SH;
        for (int I = 0; I <= Count; ++I)
            C->Draw(Horz ? I * SW : 0, Horz ? 0 : I * SH, &Strip);
    }
    Canvas()->Draw(0, 0, &B);
}

void TspSkinPanel::CreateControlSkinImage(TBitmap* B) {
    // Paint fills this kind of panel itself unless it is alpha blended or UseBorderImages is off.
    // In those cases the same piece is tiled here, into the image being built.
    if (Picture && FBorderStyle == TspSkinBorderStyle::bvNone && ResizeMode == kspResizeBoth &&
        !FCaptionMode && !StretchEffect) {
        TBitmap Piece;
        CopyClientPiece(Piece);
        Tile(B->Canvas(), &Piece, B->Width(), B->Height());
        return;
    }
    TspSkinCustomControl::CreateControlSkinImage(B);
    if (!Picture) return; // the default look was drawn
    // A fixed skin keeps the caption where the description has it; a resizable one has it mapped
    // to the present size. It is stored before the test for text, so the panel takes clicks with
    // an empty caption too.
    CaptionHitRect = ResizeMode == kspResizeFixed ? CaptionRect : GetNewRect(CaptionRect);
    if (!Caption().empty() && !IsEmpty(CaptionRect)) DrawSkinCaption(B->Canvas());
}

void TspSkinPanel::DrawSkinCaption(TCanvas* C) {
    TRect R = CaptionHitRect;
    // The arrow's space goes off the right and the check image off the left before the text is
    // aligned, so the alignment works on what remains.
    if (FRollUpMode) R.Right -= kSkinArrowReserve;
    if (FCheckedMode) {
        const TRect& P = FChecked ? CheckImageRect : UnCheckImageRect;
        SkinDrawCheckImage(R.Left, R.Top + (RectHeight(R) - RectHeight(P)) / 2, C, P, Picture);
        R.Left += RectWidth(P) + 2;
    }
    SetCaptionFont(C);
    C->Font()->SetColor(FontColor);
    const std::string Text = Caption();
    const int TW = C->TextWidth(Text);
    const int TH = C->TextHeight(Text);
    const int Y = R.Top + (RectHeight(R) - TH) / 2;
    const int Wide = TW + (FGlyph->Empty() ? 0 : FGlyph->Width() / FNumGlyphs + FSpacing);
    // In an area from 10 to 110, a text of 40 without a glyph starts at 10 on the left, at 70 on
    // the right and at 40 centred.
    int X = R.Left;
    if (Alignment == taRightJustify) X = R.Right - Wide;
    if (Alignment == taCenter) X = R.Left + RectWidth(R) / 2 - Wide / 2;

    const bool Image = HasCaptionImage();
    const int IW = CaptionImageWidth();
    int ImageX = X;
    const int ImageY = R.Top + (RectHeight(R) - CaptionImageHeight()) / 2;
    int TextX = X;
    // In the default position the image stands directly before the text and moves with it.
    // Otherwise it is fixed at the left edge and the text is aligned by itself.
    if (Image && FImagePosition == spipDefault) {
        TextX = X + IW + FSpacing;
    } else if (Image) {
        ImageX = R.Left + 2;
        if (Alignment == taRightJustify) TextX = R.Right - TW;
        if (Alignment == taCenter) TextX = R.Left + RectWidth(R) / 2 - TW / 2;
        if (Alignment == taLeftJustify) TextX = R.Left + IW + FSpacing + 2;
        // Long text must not run under the fixed image: with R.Left 0, an image of 16 and a
        // spacing of 2, the text starts at 20 or later.
        TextX = std::max(TextX, ImageX + IW + FSpacing);
    }

    if (FRollUpMode) {
        const TRect Arrow{R.Right, R.Top, R.Right + kArrowWidth, R.Bottom};
        if (!IsEmpty(MarkFrameRect)) {
            const TRect To{Arrow.Left, R.Top, Arrow.Left + RectWidth(MarkFrameRect),
                           CaptionRect.Top + RectHeight(MarkFrameRect)};
            C->CopyRect(To, Picture->Canvas(), MarkFrameRect);
        }
        // The arrow shows what a click will do: down while rolled up, up while open. The same
        // choice is made in the other two looks.
        DrawArrowImage(C, Arrow, FontColor, FRollUpState ? kArrowDown : kArrowUp);
    }

    if (!IsEmpty(FrameRect)) {
        // D is what the frame needs beyond its text area. With a FrameRect 30 wide and a
        // FrameTextRect 20 wide, a text of 50 gets a frame of 60.
        const int D = RectWidth(FrameRect) - RectWidth(FrameTextRect);
        TBitmap Frame;
        CreateHSkinImage(FrameLeftOffset, FrameRightOffset, &Frame, Picture, FrameRect, TW + D,
                         RectHeight(FrameRect), false);
        if (Alignment == taLeftJustify) {
            C->Draw(X, CaptionRect.Top, &Frame);
            TextX += FrameTextRect.Left;
        } else if (Alignment == taRightJustify) {
            // Starting D further left makes the frame end where the text alone would have ended;
            // the text then moves to its place inside the frame.
            C->Draw(X - D, CaptionRect.Top, &Frame);
            ImageX -= D;
            TextX += FrameTextRect.Left - D;
        } else {
            C->Draw(X - FrameTextRect.Left - 2, CaptionRect.Top, &Frame);
            ImageX -= FrameTextRect.Left;
            TextX -= 2;
        }
    }

    // A clear brush keeps the text from painting over the frame and skin behind it. Text and image
    // come last for the same reason.
    C->Brush()->SetStyle(bsClear);
    C->TextRect(R, TextX, Y, Text);
    if (Image) DrawCaptionImage(C, ImageX, ImageY);
}

void TspSkinPanel::CreateControlDefaultImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas* C = B->Canvas();
    const int W = Width(), H = Height();
    const TRect All{0, 0, W, H};
    switch (FBorderStyle) {
    case TspSkinBorderStyle::bvFrame:
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect(All);
        break;
    case TspSkinBorderStyle::bvRaised:
        Frm3D(C, All, clBtnHighlight, clBtnShadow);
        break;
    case TspSkinBorderStyle::bvLowered:
        Frm3D(C, All, clBtnShadow, clBtnHighlight);
        break;
    case TspSkinBorderStyle::bvNone:
        break;
    }
    if (!FCaptionMode) return;

    TRect Bar;
    // With bvFrame the bar begins at 0 and shares the panel's outer line; with the other styles it
    // lies one pixel inside.
    if (FBorderStyle == TspSkinBorderStyle::bvFrame) {
        Bar = TRect{0, 0, W, FDefaultCaptionHeight};
        Frm3D(C, Bar, clBtnShadow, clBtnShadow);
        Frm3D(C, Shrunk(Bar, 1), clBtnHighlight, clBtnFace);
    } else {
        Bar = TRect{1, 1, W - 1, FDefaultCaptionHeight};
        Frm3D(C, Bar, clBtnShadow, clBtnHighlight);
        Frm3D(C, Shrunk(Bar, 1), clBtnHighlight, clBtnShadow);
    }
    // Inside the two nested frames just drawn.
    TRect Area = Shrunk(Bar, 2);
    if (FCheckedMode) Area.Left += kCheckedModeIndent;
    if (FRollUpMode) Area.Right -= kArrowWidth;

    C->Font()->Assign(DefaultFont());
    if (SkinData() && SkinData()->ResourceStrData())
        C->Font()->SetCharSet(SkinData()->ResourceStrData()->CharSet);
    const std::string Text = Caption();
    const int TW = C->TextWidth(Text);
    const int TH = C->TextHeight(Text);
    const int Wide = TW + (FGlyph->Empty() ? 0 : FGlyph->Width() / FNumGlyphs + FSpacing);
    int X = Area.Left + 2;
    if (FDefaultAlignment == taRightJustify) X = Area.Right - Wide;
    if (FDefaultAlignment == taCenter) X = Area.Left + 2 + RectWidth(Area) / 2 - Wide / 2;
    const int Y = Area.Top + (RectHeight(Area) - TH) / 2;

    if (FCheckedMode) {
        // Centred in the bar: a caption height of 20 with bvFrame gives an area from 2 to 18, so
        // the box runs from 3 to 17.
        const int Top = Area.Top + (RectHeight(Area) - kCheckBoxSize) / 2;
        const int BoxLeft = 5;
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect(TRect{BoxLeft, Top, BoxLeft + kCheckBoxSize, Top + kCheckBoxSize});
        if (FChecked) DrawCheckImage(C, BoxLeft + 4, Top + 3, clBtnText);
    }
    int TextX = X;
    const bool Image = HasCaptionImage();
    if (Image) TextX += CaptionImageWidth() + FSpacing;
    C->Brush()->SetStyle(bsClear);
    C->TextRect(Area, TextX, Y, Text);
    if (Image) DrawCaptionImage(C, X, Area.Top + (RectHeight(Area) - CaptionImageHeight()) / 2);
    // Drawn in the strip that was cut from the right of Area, so the text, clipped to Area, cannot
    // reach it.
    if (FRollUpMode)
        DrawArrowImage(C, TRect{Area.Right, Area.Top, Area.Right + kArrowWidth, Area.Bottom}, clBtnText,
                       FRollUpState ? kArrowDown : kArrowUp);
}

// ---- transparent looks -----------------------------------------------------------------------------

TColor TspSkinPanel::TransparentCaptionColor() const {
    TspSkinData* S = SkinData();
    if (!S) return clBtnText;
    // The colour comes from the skin's standard label, then from the skin's button text, then from
    // the system. A description of that name but another type falls through to the second choice.
    const int I = S->GetControlIndex("stdlabel");
    if (I != -1)
        if (const auto* L =
                dynamic_cast<const TspDataSkinStdLabelControl*>(S->CtrlList[static_cast<size_t>(I)].get()))
            return L->FontColor;
    return S->SkinColors ? S->SkinColors->cBtnText : clBtnText;
}

namespace {
TColor SkinShadow(TspSkinData* S) {
    return S && S->SkinColors ? S->SkinColors->cBtnShadow : clBtnShadow;
}
} // namespace

void TspSkinPanel::PaintTransparentFrame() {
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(Width(), Height());
    // The parent's image goes in first as the background; what follows is drawn over it.
    GetParentImage(this, B.Canvas());
    TCanvas* C = B.Canvas();
    if (FBorderStyle != TspSkinBorderStyle::bvNone) {
        C->Pen()->SetColor(SkinShadow(SkinData()));
        C->Pen()->SetWidth(1);
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(0, 0, Width(), Height());
    }
    // Called before the copy to the screen, so drawing added by a descendant is part of the same
    // image.
    PaintTransparent(C);
    Canvas()->Draw(0, 0, &B);
}

void TspSkinPanel::PaintTransparentCaption() {
    const int W = Width(), H = Height();
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(W, H);
    GetParentImage(this, B.Canvas());
    TCanvas* C = B.Canvas();
    const TColor Shadow = SkinShadow(SkinData());
    C->Pen()->SetColor(Shadow);
    C->Pen()->SetWidth(1);
    C->Brush()->SetStyle(bsClear);
    SetCaptionFont(C);

    const std::string Text = Caption();
    int X = kTransparentCaptionLeft;
    const TRect Line{kTransparentCaptionLeft, 0, W, C->TextHeight(Text) + kTransparentCaptionLeft};
    // MouseUp tests this rectangle, so the whole caption line takes the click, not just the text.
    CaptionHitRect = Line;
    if (FCheckedMode) {
        const TRect& P = FChecked ? CheckImageRect : UnCheckImageRect;
        SkinDrawCheckImage(X, Line.Top + (RectHeight(Line) - RectHeight(P)) / 2, C, P, Picture);
        X += RectWidth(P) + 5;
    }
    const bool Image = HasCaptionImage();
    const int ImageX = X;
    const int ImageY = Line.Top + (RectHeight(Line) - CaptionImageHeight()) / 2;
    if (Image) X += CaptionImageWidth() + 2;

    const TRect TextRect{X, 0, W, Line.Bottom};
    const TColor TextColour = TransparentCaptionColor();
    C->Font()->SetColor(TextColour);
    const int TW = C->TextWidth(Text);
    SPDrawText(C, Text, TextRect);
    if (Image) DrawCaptionImage(C, ImageX, ImageY);

    // The frame's top line runs through the middle of the caption line: a text height of 13 gives
    // a line of 18 and M = 9.
    const int M = RectHeight(TextRect) / 2;
    C->Pen()->SetColor(Shadow);
    if (FRollUpMode) {
        DrawArrowImage(C, TRect{X + TW + 3, 0, X + TW + 10, TextRect.Bottom}, TextColour,
                       FRollUpState ? kArrowDown : kArrowUp);
        // The arrow was drawn in the text colour on this canvas, so the pen is set to the shadow
        // colour again before the lines.
        C->Pen()->SetColor(Shadow);
        C->MoveTo(X + TW + 12, M);
    } else {
        // The line resumes 3 pixels after the text, or at 12 when the arrow occupies the pixels
        // from 3 to 10.
        C->MoveTo(X + TW + 3, M);
    }
    // LineTo leaves out its end point, so drawing to W reaches the last column.
    C->LineTo(W, M);
    // A short piece left of the caption, then right side, bottom and left side back up to the same
    // height. The caption is the gap in the frame.
    C->MoveTo(0, M);
    C->LineTo(4, M);
    C->MoveTo(W - 1, M);
    C->LineTo(W - 1, H - 1);
    C->LineTo(0, H - 1);
    C->LineTo(0, M);
    PaintTransparent(C);
    Canvas()->Draw(0, 0, &B);
}

// ---- group box and paint panel ---------------------------------------------------------------------

TspSkinGroupBox::TspSkinGroupBox(TComponent* AOwner) : TspSkinPanel(AOwner) {
    // Replaces the "panel" name set by the base constructor.
    SkinDataName = "groupbox";
    SetCaptionMode(true);
}

TspSkinPaintPanel::TspSkinPaintPanel(TComponent* AOwner) : TspSkinPanel(AOwner) {
    // Keeps Paint from its borderless shortcut, which fills the canvas directly and would leave
    // out the owner's drawing.
    UseBorderImages = false;
}

void TspSkinPaintPanel::PanelPaint(TCanvas* C) {
    // The client rectangle is worked out at each painting, so the handler gets the one for the
    // present size and skin.
    if (OnPanelPaint) OnPanelPaint(C, GetSkinClientRect());
}

void TspSkinPaintPanel::PaintTransparent(TCanvas* C) {
    TspSkinPanel::PaintTransparent(C);
    PanelPaint(C);
}

void TspSkinPaintPanel::CreateControlDefaultImage(TBitmap* B) {
    TspSkinPanel::CreateControlDefaultImage(B);
    PanelPaint(B->Canvas());
}

void TspSkinPaintPanel::CreateControlSkinImage(TBitmap* B) {
    TspSkinPanel::CreateControlSkinImage(B);
    // Without a picture the panel drew its default look, which the owner has painted over already.
    if (Picture) PanelPaint(B->Canvas());
}

void TspSkinPaintPanel::Dispatch(TMessage& Message) {
    // An erase request with a device context is answered by painting the whole panel into it.
    // InPaint keeps an erase that arrives during painting from starting another one; it goes to
    // the inherited handler.
    if (Message.Msg == win::WM_ERASEBKGND && !InPaint && Message.WParam != 0) {
        PaintWindow(reinterpret_cast<win::HDC>(Message.WParam));
        // A nonzero result tells Windows that the background needs no further erasing.
        Message.Result = 1;
        return;
    }
    TspSkinPanel::Dispatch(Message);
}

void InstallSkinPanels() {
    // Registers a maker that returns the panel as a plain TCustomControl, so its callers need not
    // know this class. The panel gets an owner but no parent here; placing it is left to the
    // caller.
    SetSkinPaintPanelMaker([](TComponent* Owner, TspPanelPainter Painter) -> TCustomControl* {
        auto* P = new TspSkinPaintPanel(Owner);
        P->SetBorderStyle(TspSkinBorderStyle::bvNone);
        P->OnPanelPaint = std::move(Painter);
        return P;
    });
}
