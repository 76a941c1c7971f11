/*
 * Paints a tool button with or without a face and decides where its picture comes from. Paint
 * takes one of two paths: PaintFace, with CreateButtonImage and CreateControlDefaultImage
 * composing images of the button with a face, or PaintFlatContent, which draws straight on the
 * canvas. Each path reaches DrawContent unless FireOnPaint or the images menu has ended the
 * drawing first. The lists of a tool bar come from one query shared by the buttons and installed
 * through SetSkinToolBarImages; until then a button draws from its own glyph or image list.
 */
#include "skin/controls/SkinSpeedButton.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Messages.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinText.h"

namespace {
// A local static is built on first use, so the query can be installed even during another file's
// static initialisation.
TspToolBarImagesQuery& ToolBarImages() {
    static TspToolBarImagesQuery Query;
    return Query;
}

bool ToolBarListsOf(TWinControl* Parent, TspToolBarImages& Lists) {
    // An empty std::function throws when called, so the query is tested before it is asked.
    return Parent && ToolBarImages() && ToolBarImages()(Parent, Lists);
}
} // namespace

void SetSkinToolBarImages(TspToolBarImagesQuery Query) {
    ToolBarImages() = std::move(Query);
}

TspSkinSpeedButton::TspSkinSpeedButton(TComponent* AOwner) : TspSkinButtonCommon(AOwner) {
    SkinDataName = "toolbutton";
    ControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
    SetImageIndex(0);
    SetBounds(Left(), Top(), kSkinSpeedButtonSize, kSkinSpeedButtonSize);
}

TspSkinSpeedButton::~TspSkinSpeedButton() = default;

void TspSkinSpeedButton::SetFlat(bool Value) {
    FFlat = Value;
    // csOpaque promises that the control covers its whole rectangle. A flat button does not, so
    // the style has to follow FFlat.
    if (Value)
        ControlStyle.Exclude(csOpaque);
    else
        ControlStyle.Include(csOpaque);
    Repaint();
}

void TspSkinSpeedButton::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    // With widths 80 and 25, hiding the caption sets the width to 25. If either is still 0, the
    // width stays and only a repaint follows.
    if (WidthWithCaption > 0 && WidthWithoutCaption > 0)
        SetWidth(Value ? WidthWithCaption : WidthWithoutCaption);
    else
        Repaint();
}

bool TspSkinSpeedButton::ImageIndexShows() const {
    TspToolBarImages Lists;
    return ToolBarListsOf(Parent(), Lists) || ImageList();
}

bool TspSkinSpeedButton::HoverRedrawDue() const {
    return Enabled() && (GroupIndex() == 0 || !Down());
}

// ---- painting -------------------------------------------------------------------------------------

void TspSkinSpeedButton::DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn, bool Offset,
                                     bool HotLists) {
    const std::string Text = ContentCaption();
    if (DrawImagesMenuContent(C, R, Text, Offset)) return;
    TspToolBarImages Lists;
    // A glyph of the button's own wins over the bar's lists, and the bar's lists win over the
    // button's image list.
    if (Glyph()->Empty() && ToolBarListsOf(Parent(), Lists)) {
        TCustomImageList* List = Lists.Images;
        bool ShownEnabled = Enabled();
        if (!Enabled() && Lists.DisabledImages) {
            List = Lists.DisabledImages;
            ShownEnabled = true; // the bar's own disabled pictures, not greyed again
        } else if (HotLists && (AMouseIn || ADown) && Lists.HotImages)
            List = Lists.HotImages;
        DrawImageAndText(C, R, Margin(), Spacing(), Layout(), Text, ImageIndex(), List, Offset, ShownEnabled,
                         ColorMarker, MarkerColor);
    } else if (Glyph()->Empty() && ImageList())
        DrawImageAndText(C, R, Margin(), Spacing(), Layout(), Text, ImageIndex(), ImageList(), Offset,
                         Enabled(), ColorMarker, MarkerColor);
    else
        DrawGlyphAndText(C, R, Margin(), Spacing(), Layout(), Text, Glyph(), NumGlyphs(),
                         GetGlyphNum(NumGlyphs(), Enabled(), ADown, AMouseIn), Offset, ColorMarker,
                         MarkerColor);
}

void TspSkinSpeedButton::SetFlatFont(TCanvas* C, bool FromSkin) {
    SetFaceFont(C, FromSkin && UseSkinFont);
    // FromSkin needs an attached skin, since SkinData() is dereferenced here; Paint passes
    // Skinned() for it.
    const TspSkinColors* Colors = FromSkin ? SkinData()->SkinColors.get() : nullptr;
    if (!Enabled())
        C->Font()->SetColor(Colors ? Colors->cBtnShadow : TColor(clBtnShadow));
    else if (Colors && UseSkinFontColor)
        C->Font()->SetColor(Colors->cBtnText);
    else
        C->Font()->SetColor(DefaultFont()->Color());
    C->Brush()->SetStyle(bsClear);
}

void TspSkinSpeedButton::PaintFlatContent(const TRect& R, bool FromSkin) {
    TCanvas* C = Canvas();
    SetFlatFont(C, FromSkin);
    // The font is set before this call, so an OnPaint handler starts with the right colours. A
    // false result ends the painting here.
    if (!FireOnPaint(C, R, Down(), FMouseIn)) return;
    DrawContent(C, R, Down(), FMouseIn, false, FromSkin);
}

void TspSkinSpeedButton::Paint() {
    if (Width() < 1 || Height() < 1) return;
    GetSkinData();
    const TspFaceState State = FaceState();
    // A flat button gets a face under the pointer. Away from it, a skinned one needs to be down in
    // a group: with GroupIndex 0, held down and the pointer dragged off, it falls back to bare
    // content.
    const bool Face =
        !FFlat || FMouseIn || (Skinned() ? Down() && GroupIndex() != 0 : SpeedButtonShowsDown(State));
    if (Face)
        PaintFace(ChooseSpeedButtonFace(State));
    else
        PaintFlatContent(Skinned() ? NewClRect : GetClientRect(), Skinned());
}

void TspSkinSpeedButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    const TRect Content = ComposeStateImage(B, R, ADown, AMouseIn);
    TCanvas* C = B->Canvas();
    C->Brush()->SetStyle(bsClear);
    if (!FireOnPaint(C, Content, ADown, AMouseIn)) return;
    // The content shifts only while the button is down with the pointer on it; down with the
    // pointer away, it stays in place.
    DrawContent(C, Content, ADown, AMouseIn, ADown && AMouseIn, true);
}

void TspSkinSpeedButton::CreateControlDefaultImage(TBitmap* B) {
    const TRect R = GetClientRect();
    TCanvas* C = B->Canvas();
    const bool DownFace = SpeedButtonShowsDown(FaceState());
    DrawDefaultFace(C, R,
                    DownFace   ? TspDefaultFace::Down
                    : FMouseIn ? TspDefaultFace::Active
                               : TspDefaultFace::Normal);
    C->Brush()->SetStyle(bsClear);
    SetFaceFont(C, false);
    if (!FireOnPaint(C, R, Down(), FMouseIn)) return;
    const bool Offset = Down() && FMouseIn;
    // Asked before the disabled colour is set, so content drawn by the images menu does not pick
    // up that colour here.
    if (DrawImagesMenuContent(C, R, ContentCaption(), Offset)) return;
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    // With an empty glyph the content shifts only when down under the pointer; a glyph shifts
    // whenever the down face is drawn.
    const bool FromLists = Glyph()->Empty();
    DrawContent(C, R, Down(), FMouseIn, FromLists ? Offset : DownFace, true);
}

// ---- messages -------------------------------------------------------------------------------------

void TspSkinSpeedButton::Dispatch(TMessage& Message) {
    if (Message.Msg == win::CM_DIALOGCHAR) {
        // Result stays untouched when the key is not this button's, so the search for the
        // accelerator can go on to other controls.
        if (IsAccel(Message.WParam, Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
            ButtonClick();
            Message.Result = 1;
        }
        return;
    }
    TspSkinButtonCommon::Dispatch(Message);
}
