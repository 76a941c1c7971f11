/*
 * Draws a status bar with an optional size grip and the text panels that sit on it. The bar
 * composes its frame through the panel base, then paints the grip over the same image, from the
 * skin's picture or as drawn grooves. One test, whether both grip flags are set, governs the room
 * kept free at the right, the painting and the hit test, so the three agree. A panel picks a list
 * image or a glyph, draws it first and lets it push the text rectangle to the right. Its
 * auto-sized width counts the same image.
 */
#include "skin/controls/SkinStatusBar.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"

#include <algorithm>

namespace {

constexpr int kStatusPanelWidth = 120;
constexpr int kTextInset = 3;   // the default look's text stands this far inside the frame
// Added to the image's width when DrawImage moves the text's left edge.
constexpr int kImageGap = 2;    // between the image and the text
constexpr int kAutoSizeGap = 3; // the image's share of an auto-sized width, beyond its own
constexpr int kMaxGlyphCells = 4;
constexpr int kGripStep = 3;  // between the grip's grooves
constexpr int kGripInset = 2; // of the drawn grip from the children's area and the bottom

} // namespace

// ---- TspSkinStatusBar -------------------------------------------------------------------------------

TspSkinStatusBar::TspSkinStatusBar(TComponent* AOwner) : TspSkinPanel(AOwner) {
    SkinDataName = "statusbar";
    SetAlign(alBottom);
    SetHeight(kspStatusBarHeight);
    SetBorderStyle(TspSkinBorderStyle::bvNone);
    // The whole frame is composed as one image, the grip drawn over it.
    UseBorderImages = false;
}

// Both steps are needed: the grip's look changes, and so does the width AdjustClientRect leaves to
// aligned children.
void TspSkinStatusBar::GripChanged() {
    Repaint();
    Realign();
}

void TspSkinStatusBar::SetSizeGrip(bool Value) {
    FSizeGrip = Value;
    GripChanged();
}

void TspSkinStatusBar::SetShowGrip(bool Value) {
    FShowGrip = Value;
    GripChanged();
}

// The loop reaches the controls that are on the bar at the time of the call; one added later does
// not get the skin from here.
void TspSkinStatusBar::SetSkinData(TspSkinData* Value) {
    TspSkinPanel::SetSkinData(Value);
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* C = dynamic_cast<TspSkinControl*>(Controls(I))) C->SetSkinData(Value);
}

void TspSkinStatusBar::GetSkinData() {
    TspSkinPanel::GetSkinData();
    // Cleared before the lookup, so a skin without a grip picture does not inherit the last skin's
    // rectangle. The transparency fields may stay stale, as they are read only when this rectangle
    // is not empty.
    FGripperRect = TRect{};
    if (ControlIndex == -1) return;
    // The entry at the index can describe another kind of control; the cast then yields null and
    // the drawn grip is used.
    if (const auto* D = dynamic_cast<const TspDataSkinPanelControl*>(
            SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get())) {
        FGripperRect = D->GripperRect;
        FGripperTransparent = D->GripperTransparent;
        FGripperTransparentColor = D->GripperTransparentColor;
    }
}

bool TspSkinStatusBar::HasGripperPicture() const {
    return ControlIndex != -1 && RectWidth(FGripperRect) > 0 && RectHeight(FGripperRect) > 0;
}

void TspSkinStatusBar::AdjustClientRect(TRect& Rect) {
    TspSkinPanel::AdjustClientRect(Rect);
    if (!GripActive()) return;
    // A square of the client height, or the skin's grip picture.
    Rect.Right -= HasGripperPicture() ? RectWidth(FGripperRect) : RectHeight(Rect);
}

TRect TspSkinStatusBar::GetGripRect() {
    const TRect R = GetSkinClientRect();
    if (HasGripperPicture())
        return TRect{R.Right, R.Bottom - RectHeight(FGripperRect), R.Right + RectWidth(FGripperRect),
                     R.Bottom};
    return TRect{R.Right + kGripInset, R.Top, R.Right + RectHeight(R), R.Bottom - kGripInset};
}

void TspSkinStatusBar::DrawDefaultGripper(const TRect& R, TCanvas* C, TColor Shadow, TColor Highlight) {
    const int Steps = RectWidth(R) / kGripStep + 1;
    // Each pass draws a shadow line with a highlight one pixel to its right. In a 15 x 15
    // rectangle A runs 3, 6, 9, 12 and stops there, because 15 + 2 would pass the right edge. The
    // lines get shorter toward the corner.
    for (int I = 1, A = kGripStep; I <= Steps && R.Left + A + 2 <= R.Right; ++I, A += kGripStep) {
        C->Pen()->SetColor(Shadow);
        C->MoveTo(R.Left + A, R.Bottom);
        C->LineTo(R.Right, R.Top + A);
        C->Pen()->SetColor(Highlight);
        C->MoveTo(R.Left + A + 1, R.Bottom);
        C->LineTo(R.Right, R.Top + A + 1);
    }
}

void TspSkinStatusBar::CreateControlDefaultImage(TBitmap* B) {
    TspSkinPanel::CreateControlDefaultImage(B);
    if (GripActive()) DrawDefaultGripper(GetGripRect(), B->Canvas(), clBtnShadow, clBtnHighlight);
}

void TspSkinStatusBar::CreateControlSkinImage(TBitmap* B) {
    TspSkinPanel::CreateControlSkinImage(B);
    if (!GripActive()) return;
    const TRect R = GetGripRect();
    // The drawn grooves stand in when the description names no grip area or the skin supplies no
    // picture, here in the skin's own button colours.
    if (!HasGripperPicture() || !Picture) {
        const TspSkinColors* Colors = SkinData()->SkinColors.get();
        DrawDefaultGripper(R, B->Canvas(), Colors->cBtnShadow, Colors->cBtnHighLight);
        return;
    }
    // The grip is cut out into its own bitmap because transparency belongs to a whole bitmap,
    // while the skin picture holds other parts too.
    TBitmap Grip;
    Grip.SetSize(RectWidth(FGripperRect), RectHeight(FGripperRect));
    Grip.Canvas()->CopyRect(TRect{0, 0, Grip.Width(), Grip.Height()}, Picture->Canvas(), FGripperRect);
    if (FGripperTransparent) {
        // Fixed mode keeps the colour set on the next line as the transparent one, instead of
        // taking it from a pixel of the bitmap.
        Grip.SetTransparentMode(tmFixed);
        Grip.SetTransparentColor(FGripperTransparentColor);
        Grip.SetTransparent(true);
    }
    B->Canvas()->Draw(R.Left, R.Top, &Grip);
}

void TspSkinStatusBar::Dispatch(TMessage& Message) {
    if (Message.Msg != win::WM_NCHITTEST || Designing() || !GripActive())
        return TspSkinPanel::Dispatch(Message);
    // The message carries screen coordinates, while the grip rectangle is in the bar's client
    // coordinates.
    const win::POINT P = win::LParamToPoint(Message.LParam);
    const TPoint Local = ScreenToClient(TPoint{P.x, P.y});
    const TRect Grip = GetGripRect();
    const bool InGrip =
        Local.X >= Grip.Left && Local.X < Grip.Right && Local.Y >= Grip.Top && Local.Y < Grip.Bottom;
    // With the grip active, each point outside it counts as plain client area and the base class
    // is not asked. The right and bottom edges of the grip rectangle are exclusive.
    Message.Result = InGrip ? win::HTBOTTOMRIGHT : win::HTCLIENT;
}

void InstallSkinStatusBars() {
    TspSkinForm::StatusBarShowGrip() = [](TspSkinStatusBar* Bar, bool Show) {
        // A bar without SizeGrip is left alone, which spares it a repaint and a realign that would
        // change nothing.
        if (Bar->SizeGrip()) Bar->SetShowGrip(Show);
    };
}

namespace {} // namespace

// ---- TspSkinStatusPanel -----------------------------------------------------------------------------

TspSkinStatusPanel::TspSkinStatusPanel(TComponent* AOwner)
    : TspSkinLabel(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    SkinDataName = "statuspanel";
    SetWidth(kStatusPanelWidth);
}

TspSkinStatusPanel::~TspSkinStatusPanel() = default;

void TspSkinStatusPanel::SetImageList(TCustomImageList* Value) {
    if (FImageList == Value) return;
    // The notification moves with the pointer: the panel does not own the list, and Notification
    // clears FImageList when the list is destroyed first.
    if (FImageList) RemoveFreeNotification(FImageList);
    FImageList = Value;
    if (Value) FreeNotification(Value);
}

void TspSkinStatusPanel::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Repaint();
}

void TspSkinStatusPanel::SetGlyph(TBitmap* Value) {
    // Assign copies into the panel's own bitmap, so the caller keeps Value.
    FGlyph->Assign(Value);
    Repaint();
    // Both the glyph and its cell count feed ImageWidth, and through CalcWidthOffset the
    // auto-sized width.
    if (AutoSize()) AdjustBounds();
}

void TspSkinStatusPanel::SetNumGlyphs(int Value) {
    // The lower bound of 1 also protects the division in ImageWidth.
    FNumGlyphs = std::clamp(Value, 1, kMaxGlyphCells);
    Repaint();
    if (AutoSize()) AdjustBounds();
}

void TspSkinStatusPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinLabel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImageList) FImageList = nullptr;
}

void TspSkinStatusPanel::Dispatch(TMessage& Message) {
    TspSkinLabel::Dispatch(Message);
    // The glyph cell and the list image's look both depend on Enabled, so a change has to be drawn
    // again.
    if (Message.Msg == win::CM_ENABLEDCHANGED) Repaint();
}

// A glyph takes precedence: the list image shows only while the glyph is empty and the index lies
// within the list. An index out of range shows no image and is kept as set.
bool TspSkinStatusPanel::ShowsListImage() const {
    return FGlyph->Empty() && FImageList && FImageIndex >= 0 && FImageIndex < FImageList->Count();
}

bool TspSkinStatusPanel::ShowsGlyph() const {
    return !ShowsListImage() && !FGlyph->Empty();
}

int TspSkinStatusPanel::ImageWidth() const {
    if (ShowsListImage()) return FImageList->Width();
    // The width of one cell: a glyph 64 wide with 4 cells gives 16.
    if (ShowsGlyph()) return FGlyph->Width() / FNumGlyphs;
    return 0;
}

void TspSkinStatusPanel::DrawImage(TCanvas* C, TRect& R, int Top, int Bottom) {
    if (ShowsListImage()) {
        // Halves are rounded down separately: in a span from 3 to 18, an image 16 high starts at 3
        // + 7 - 8 = 2.
        FImageList->Draw(C, R.Left, Top + (Bottom - Top) / 2 - FImageList->Height() / 2, FImageIndex,
                         Enabled());
    } else if (ShowsGlyph()) {
        // A single cell serves both states.
        const int Cell = Enabled() || FNumGlyphs < 2 ? 1 : 2;
        DrawGlyph(C, R.Left, Top + (Bottom - Top) / 2 - FGlyph->Height() / 2, FGlyph.get(), FNumGlyphs, Cell);
    } else {
        // Without an image R stays as it is, so the text starts at the unshifted left edge.
        return;
    }
    R.Left += ImageWidth() + kImageGap;
}

void TspSkinStatusPanel::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(GetClientRect());
    DrawSkinBorderStyleFrame(C, GetClientRect(), BorderStyle());
    TRect R{kTextInset, kTextInset, Width() - kTextInset, Height() - kTextInset};
    // A list image is centred in the text rectangle, a glyph in the whole control.
    if (ShowsListImage())
        DrawImage(C, R, R.Top, R.Bottom);
    else
        DrawImage(C, R, 0, Height());
    // Comes after DrawImage, which has moved R's left edge past the image.
    DrawLabelText(C, R);
}

void TspSkinStatusPanel::CreateControlSkinImage(TBitmap* B) {
    if (!Picture) return TspSkinLabel::CreateControlSkinImage(B);
    CreateSkinControlImage(B, Picture, SkinRect);
    // A copy, because DrawImage changes the rectangle; moving NewClRect itself would shift the
    // text further with each repaint.
    TRect R = NewClRect;
    DrawImage(B->Canvas(), R, R.Top, R.Bottom);
    DrawLabelText(B->Canvas(), R);
}

int TspSkinStatusPanel::CalcWidthOffset() {
    // An image 16 wide passes 19, one pixel more than DrawImage takes up; without an image nothing
    // is added.
    return CaptionWidthOffset(ImageWidth() > 0 ? ImageWidth() + kAutoSizeGap : 0);
}
