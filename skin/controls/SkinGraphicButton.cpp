/*
 * Provides buttons that open a menu of pictures to choose from, with ready-made pickers for
 * gradient, brush, pen and shadow styles. The base button forwards its selection, items and hint
 * settings to the menu it owns and keeps no copies. Each picker fills the image list first and
 * then adds items that refer to the images by position, so the order of the picture names decides
 * what an index means. SetColumns comes last and selects the first item.
 */
#include "skin/controls/SkinGraphicButton.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "skin/menus/SkinImagesMenu.h"

namespace {

constexpr int kShadowPictureSize = 20;
// The last of these pictures belongs to the "More settings" item, the others to the shadows.
constexpr int kShadowPictures = 21;

// Matched by position to the picture names in TspSkinGradientStyleButton::InitImages; reorder both
// together.
const char* const kGradientHints[] = {"HorizotalIn", "HorizotalOut", "HorizotalInOut",
                                      "VerticalIn",  "VerticalOut",  "VerticalInOut"};
const char* const kPenWidthCaptions[] = {"1/4 pt",   "1/2 pt", "3/4 pt",   "1 pt", "1 1/4 pt", "1 1/2 pt",
                                         "1 3/4 pt", "2 pt",   "2 1/2 pt", "3 pt", "4 pt",     "6 pt"};

} // namespace

TspSkinGraphicButton::TspSkinGraphicButton(TComponent* AOwner) : TspImagesMenuButton(AOwner) {
    SetWidth(kGraphicButtonWidth);
    UseImagesMenuImage = true;
}

int TspSkinGraphicButton::ItemIndex() const {
    return OwnedMenu()->ItemIndex;
}

void TspSkinGraphicButton::SetItemIndex(int Value) {
    // The menu holds the selection, so the button is repainted here to follow it.
    OwnedMenu()->ItemIndex = Value;
    Repaint();
}

TspImagesMenuItems* TspSkinGraphicButton::GraphicItems() const {
    return OwnedMenu()->ImagesItems();
}

TspImagesMenuItem* TspSkinGraphicButton::GetSelectedItem() const {
    return OwnedMenu()->GetSelectedItem();
}

bool TspSkinGraphicButton::MenuShowHints() const {
    return OwnedMenu()->ShowHints;
}
void TspSkinGraphicButton::SetMenuShowHints(bool Value) {
    OwnedMenu()->ShowHints = Value;
}
TspSkinHint* TspSkinGraphicButton::MenuSkinHint() const {
    return OwnedMenu()->SkinHint();
}
void TspSkinGraphicButton::SetMenuSkinHint(TspSkinHint* Value) {
    OwnedMenu()->SetSkinHint(Value);
}
// Runs once the stored properties are read, so the menu gets the skin data that was finally set on
// the button.
void TspSkinGraphicButton::Loaded() {
    TspImagesMenuButton::Loaded();
    SetSkinImagesMenu(OwnedMenu());
    OwnedMenu()->SetSkinData(SkinData());
}

void TspSkinGraphicButton::AddPictures(std::initializer_list<const char*> Names, bool KeepSize, bool Masked) {
    for (const char* Name : Names) {
        TBitmap B;
        B.LoadFromResourceName(0, Name);
        // The first picture sets the size for the whole list. This is done only while the list is
        // empty, because resizing an image list clears it.
        if (!KeepSize && OwnedImages()->Count() == 0) OwnedImages()->SetSize(B.Width(), B.Height());
        if (Masked)
            OwnedImages()->AddMasked(&B, clWhite);
        else
            OwnedImages()->Add(&B, nullptr);
    }
}

void TspSkinGraphicButton::AddImageItems(int Count, int Columns) {
    for (int I = 0; I < Count; ++I)
        GraphicItems()->Add()->SetImageIndex(I);
    SetColumns(Columns);
}

// Also moves the selection back to the first item, so a different start index has to be set
// afterwards.
void TspSkinGraphicButton::SetColumns(int Columns) {
    OwnedMenu()->SetColumnsCount(Columns);
    OwnedMenu()->ItemIndex = 0;
}

// ---- the pickers ----------------------------------------------------------------------------------

TspSkinGradientStyleButton::TspSkinGradientStyleButton(TComponent* AOwner) : TspSkinGraphicButton(AOwner) {
    // The order matters: the items refer to images by index.
    InitImages();
    InitItems();
}

void TspSkinGradientStyleButton::InitImages() {
    AddPictures({"SP_GRAD_HORZ_IN", "SP_GRAD_HORZ_OUT", "SP_GRAD_HORZ_INOUT", "SP_GRAD_VERT_IN",
                 "SP_GRAD_VERT_OUT", "SP_GRAD_VERT_INOUT"});
}

void TspSkinGradientStyleButton::InitItems() {
    AddImageItems(6, 2);
    for (int I = 0; I < 6; ++I)
        GraphicItems()->Items(I)->Hint = kGradientHints[I];
}

TspSkinBrushStyleButton::TspSkinBrushStyleButton(TComponent* AOwner) : TspSkinGraphicButton(AOwner) {
    InitImages();
    InitItems();
}

void TspSkinBrushStyleButton::InitImages() {
    AddPictures({"SP_BRUSH_CLEAR", "SP_BRUSH_SOLID", "SP_BRUSH_CROSS", "SP_BRUSH_DCROSS", "SP_BRUSH_FD",
                 "SP_BRUSH_BD", "SP_BRUSH_H", "SP_BRUSH_V"});
}

void TspSkinBrushStyleButton::InitItems() {
    AddImageItems(8, 2);
}

TspSkinPenStyleButton::TspSkinPenStyleButton(TComponent* AOwner) : TspSkinGraphicButton(AOwner) {
    InitImages();
    InitItems();
}

void TspSkinPenStyleButton::InitImages() {
    AddPictures({"SP_PEN_SOLID", "SP_PEN_DASH", "SP_PEN_DASHDOT", "SP_PEN_DOT", "SP_PEN_DASHDOTDOT"});
}

void TspSkinPenStyleButton::InitItems() {
    AddImageItems(5, 1);
}

TspSkinPenWidthButton::TspSkinPenWidthButton(TComponent* AOwner) : TspSkinGraphicButton(AOwner) {
    InitImages();
    InitItems();
}

void TspSkinPenWidthButton::InitImages() {
    // Names repeat because several widths share a picture, yet each width needs its own entry to
    // keep images and captions aligned: index 4 is the third SP_PEN2 and reads "1 1/4 pt".
    AddPictures({"SP_PEN1", "SP_PEN1", "SP_PEN2", "SP_PEN2", "SP_PEN2", "SP_PEN3", "SP_PEN3", "SP_PEN3",
                 "SP_PEN3", "SP_PEN4", "SP_PEN4", "SP_PEN6"});
}

void TspSkinPenWidthButton::InitItems() {
    AddImageItems(12, 2);
    for (int I = 0; I < 12; ++I)
        GraphicItems()->Items(I)->SetCaption(kPenWidthCaptions[I]);
}

TspSkinShadowStyleButton::TspSkinShadowStyleButton(TComponent* AOwner) : TspSkinGraphicButton(AOwner) {
    InitImages();
    InitItems();
}

void TspSkinShadowStyleButton::InitImages() {
    // The size is set up front, and AddPictures is told to keep it rather than take it from the
    // first picture.
    GraphicImages()->SetSize(kShadowPictureSize, kShadowPictureSize);
    for (int I = 1; I <= kShadowPictures; ++I) {
        // The named string keeps the pointer from c_str valid during the call.
        const std::string Name = "SP_SHADOW" + std::to_string(I);
        AddPictures({Name.c_str()}, true, true);
    }
}

// The leading item without an image shifts the rest by one, which is why AddImageItems is not
// used. Item 5 shows image 4, loaded from SP_SHADOW5. The shadows take items 1 to 20, and "More
// settings" is item 21 with image 20.
void TspSkinShadowStyleButton::InitItems() {
    TspImagesMenuItem* None = GraphicItems()->Add();
    None->Button = true;
    None->SetCaption("No shadow");
    for (int I = 0; I < kShadowPictures - 1; ++I)
        GraphicItems()->Add()->SetImageIndex(I);
    TspImagesMenuItem* More = GraphicItems()->Add();
    More->Button = true;
    More->SetCaption("More settings");
    More->SetImageIndex(kShadowPictures - 1);
    // This leaves "No shadow" selected.
    SetColumns(4);
}
