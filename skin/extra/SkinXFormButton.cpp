/*
 * Draws a push button from the user's pictures while OwnLook holds, and hands the work to the base
 * button otherwise. OwnLook is asked anew for each resize, region update and drawing, so a skin or
 * picture that comes or goes switches the behaviour without a stored mode. The normal picture
 * dictates the size and the mask the window outline; the hot and pressed pictures are optional.
 */
#include "skin/extra/SkinXFormButton.h"

#include "platform/gdi/Graphics.h"
#include "skin/model/SkinRegion.h"

TspSkinXFormButton::TspSkinXFormButton(TComponent* AOwner)
    : TspSkinButton(AOwner), FDefImage(std::make_unique<TBitmap>()),
      FDefActiveImage(std::make_unique<TBitmap>()), FDefDownImage(std::make_unique<TBitmap>()),
      FDefMask(std::make_unique<TBitmap>()) {
    SetCanFocused(false);
}

TspSkinXFormButton::~TspSkinXFormButton() = default;

void TspSkinXFormButton::SetDefImage(TBitmap* Value) {
    FDefImage->Assign(Value);
    // An emptied picture leaves the default size as it was; an 80 by 24 one makes it 80 wide and
    // 24 high.
    if (FDefImage->Empty()) return;
    SetDefaultHeight(FDefImage->Height());
    SetDefaultWidth(FDefImage->Width());
}

void TspSkinXFormButton::SetDefActiveImage(TBitmap* Value) {
    FDefActiveImage->Assign(Value);
}

void TspSkinXFormButton::SetDefDownImage(TBitmap* Value) {
    FDefDownImage->Assign(Value);
}

void TspSkinXFormButton::SetDefMask(TBitmap* Value) {
    FDefMask->Assign(Value);
    // While the form loads, the mask may arrive before the normal picture; Loaded then applies the
    // region.
    if (!FDefImage->Empty()) SetControlRegion();
}

void TspSkinXFormButton::FitToImage() {
    if (Width() != FDefImage->Width() || Height() != FDefImage->Height())
        TspSkinButton::SetBounds(Left(), Top(), FDefImage->Width(), FDefImage->Height());
}

void TspSkinXFormButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Called while the base is built, before the pictures exist.
    if (FDefImage && OwnLook()) {
        // Only the position is honoured: asking for 200 by 50 with an 80 by 24 picture still gives
        // 80 by 24.
        AWidth = FDefImage->Width();
        AHeight = FDefImage->Height();
    }
    TspSkinButton::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TspSkinXFormButton::ChangeSkinData() {
    TspSkinButton::ChangeSkinData();
    // OwnLook reads ControlIndex, so it is asked only after the base has handled the skin change.
    if (!OwnLook()) return;
    FitToImage();
    SetControlRegion();
    Repaint();
}

void TspSkinXFormButton::Loaded() {
    TspSkinButton::Loaded();
    if (OwnLook() && !FDefMask->Empty()) SetControlRegion();
}

void TspSkinXFormButton::SetControlRegion() {
    if (!OwnLook()) return TspSkinButton::SetControlRegion();
    if (!Parent() || !HandleAllocated()) return;
    if (FDefMask->Empty()) {
        if (RegionHandle) {
            win::SetWindowRgn(Handle(), nullptr, win::TRUE);
            // Forgotten but not deleted, because the system owns a region once it is set on a
            // window.
            RegionHandle = nullptr;
        }
        return;
    }
    win::HRGN Rgn = nullptr;
    CreateSkinSimplyRegion(Rgn, FDefMask.get());
    // The window owns the region from here on (and frees the one it had).
    win::SetWindowRgn(Handle(), Rgn, win::TRUE);
    // Kept as a sign that an outline is set, which the empty-mask branch tests; it must not be
    // deleted here.
    RegionHandle = Rgn;
}

void TspSkinXFormButton::CreateControlDefaultImage(TBitmap* B) {
    if (!OwnLook()) return TspSkinButton::CreateControlDefaultImage(B);
    DrawDefaultButton(B->Canvas());
}

void TspSkinXFormButton::DrawDefaultButton(TCanvas* C) {
    SetFaceFont(C, false);
    const bool Pressed = PushButtonShowsDown(FaceState());
    const bool Hot = FMouseIn || IsFocused();
    // Pressed is tried before hot, and a missing picture falls through: a pressed, hot button
    // without a pressed picture shows the hot one, or else the normal one.
    if (Pressed && !FDefDownImage->Empty())
        C->Draw(0, 0, FDefDownImage.get());
    else if (Hot && !FDefActiveImage->Empty())
        C->Draw(0, 0, FDefActiveImage.get());
    else
        C->Draw(0, 0, FDefImage.get());
    // The colour follows the state, not the picture drawn, so a pressed button takes
    // DefDownFontColor even when it fell back to another picture.
    C->Font()->SetColor(Pressed ? DefDownFontColor : Hot ? DefActiveFontColor : DefaultFont()->Color());
    C->Brush()->SetStyle(bsClear);
    DrawGlyphContent(C, GetClientRect(), Caption(), Down(), FMouseIn, Pressed);
}
