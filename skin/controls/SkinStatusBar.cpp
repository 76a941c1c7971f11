#include "skin/controls/SkinStatusBar.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "skin/model/SkinImage.h"

namespace {

constexpr int kStatusPanelWidth = 120;
constexpr int kTextInset = 3;   // the default look's text stands this far inside the frame
constexpr int kImageGap = 2;    // between the image and the text
constexpr int kAutoSizeGap = 3; // the image's share of an auto-sized width, beyond its own
constexpr int kMaxGlyphCells = 4;

} // namespace

// ---- TspSkinStatusPanel -----------------------------------------------------------------------------

TspSkinStatusPanel::TspSkinStatusPanel(TComponent* AOwner)
    : TspSkinLabel(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    SkinDataName = "statuspanel";
    SetWidth(kStatusPanelWidth);
}

TspSkinStatusPanel::~TspSkinStatusPanel() = default;

void TspSkinStatusPanel::SetImageList(TCustomImageList* Value) {
    if (FImageList == Value) return;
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
    FGlyph->Assign(Value);
    Repaint();
    if (AutoSize()) AdjustBounds();
}

void TspSkinStatusPanel::SetNumGlyphs(int Value) {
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
    if (Message.Msg == win::CM_ENABLEDCHANGED) Repaint();
}

bool TspSkinStatusPanel::ShowsListImage() const {
    return FGlyph->Empty() && FImageList && FImageIndex >= 0 && FImageIndex < FImageList->Count();
}

bool TspSkinStatusPanel::ShowsGlyph() const {
    return !ShowsListImage() && !FGlyph->Empty();
}

int TspSkinStatusPanel::ImageWidth() const {
    if (ShowsListImage()) return FImageList->Width();
    if (ShowsGlyph()) return FGlyph->Width() / FNumGlyphs;
    return 0;
}

void TspSkinStatusPanel::DrawImage(TCanvas* C, TRect& R, int Top, int Bottom) {
    if (ShowsListImage()) {
        FImageList->Draw(C, R.Left, Top + (Bottom - Top) / 2 - FImageList->Height() / 2, FImageIndex,
                         Enabled());
    } else if (ShowsGlyph()) {
        // A single cell serves both states.
        const int Cell = Enabled() || FNumGlyphs < 2 ? 1 : 2;
        DrawGlyph(C, R.Left, Top + (Bottom - Top) / 2 - FGlyph->Height() / 2, FGlyph.get(), FNumGlyphs, Cell);
    } else {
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
    DrawLabelText(C, R);
}

void TspSkinStatusPanel::CreateControlSkinImage(TBitmap* B) {
    if (!Picture) return TspSkinLabel::CreateControlSkinImage(B);
    CreateSkinControlImage(B, Picture, SkinRect);
    TRect R = NewClRect;
    DrawImage(B->Canvas(), R, R.Top, R.Bottom);
    DrawLabelText(B->Canvas(), R);
}

int TspSkinStatusPanel::CalcWidthOffset() {
    return CaptionWidthOffset(ImageWidth() > 0 ? ImageWidth() + kAutoSizeGap : 0);
}
