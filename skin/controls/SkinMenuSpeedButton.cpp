/*
 * Paints the menu speed button, whose drop-down strip may lie at the right or the bottom, and
 * closes its menu state. Paint draws a flat button at rest straight onto its canvas and leaves
 * every other state to the base. CreateButtonImage and CreateControlDefaultImage compose the
 * skinned and default pictures, each with a separate branch for the new style. That style looks up
 * its face and strip descriptions by name instead of using the geometry loaded for the button.
 * DropDownStrip and ContentBesideStrip must stay complementary, since one places the strip and its
 * hit area and the other bounds the content.
 */
#include "skin/controls/SkinMenuSpeedButton.h"

#include "platform/gdi/Graphics.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinScreen.h"

namespace {

// The new style's face descriptions, first found first used, and its strip descriptions.
const char* const kNewStyleFace = "resizetoolbutton";
// Looked up only when the skin has no button description under the name above.
const char* const kNewStyleFallbackFace = "resizebutton";
// Optional pictures for a bottom and a right strip; when the one needed is missing, the face's own
// description draws the strip too.
const char* const kBottomStripFace = "htracktoolbutton";
const char* const kRightStripFace = "vtracktoolbutton";
// The new style's marker moves this much while pressed.
constexpr int kNewStyleMarkerShift = 1;

// Unlike MarkerRect, this moves all four sides, so the size is kept.
TRect Shifted(TRect R, int D) {
    R.Left += D;
    R.Top += D;
    R.Right += D;
    R.Bottom += D;
    return R;
}

} // namespace

TspSkinMenuSpeedButton::TspSkinMenuSpeedButton(TComponent* AOwner) : TspSkinMenuButtonCommon(AOwner) {}

void TspSkinMenuSpeedButton::SetNewStyle(bool Value) {
    // Turning the style off leaves SkinDataName as it is. CreateButtonImage checks the name as
    // well as the flag, so a name set later takes the skinned look out of the new style.
    FNewStyle = Value;
    if (Value) SkinDataName = kNewStyleFace;
}

void TspSkinMenuSpeedButton::SetTrackPosition(TspTrackPosition Value) {
    FTrackPosition = Value;
    Repaint();
}

// The inherited CanMenuTrack calls this virtual, so presses follow the strip to the bottom. On a
// button 40 wide and 50 high, that strip covers Y from 35 up to but not including 50.
TRect TspSkinMenuSpeedButton::DropDownStrip() const {
    if (BottomStrip()) return TRect{0, Height() - kMenuTrackWidth, Width(), Height()};
    return TspSkinMenuButtonCommon::DropDownStrip();
}

TRect TspSkinMenuSpeedButton::ContentBesideStrip() const {
    if (BottomStrip()) return TRect{0, 0, Width(), Height() - kMenuTrackWidth};
    return ContentLessRightStrip();
}

// Both kinds of menu close alike here, so the argument is ignored. The state is reset before
// OnHideTrackMenu, whose handler therefore finds the button up and no longer tracking.
void TspSkinMenuSpeedButton::MenuClosed(bool) {
    FTracking = false;
    SetDown(false);
    // Not hot again until the pointer leaves and comes back.
    FMouseIn = false;
    if (OnHideTrackMenu) OnHideTrackMenu(this);
    Repaint();
}

void TspSkinMenuSpeedButton::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_CLOSESKINMENU) return MenuClosed(false);
    TspSkinMenuButtonCommon::Dispatch(Message);
}

// ---- painting -------------------------------------------------------------------------------------

void TspSkinMenuSpeedButton::Paint() {
    if (Width() < 1 || Height() < 1) return;
    // The description is read first because ControlIndex, NewClRect and the marker rects are used
    // below.
    GetSkinData();
    if (FMouseIn || Down() || FTracking || !Flat()) return TspSkinMenuButtonCommon::Paint();
    // A flat button at rest: its content and marker straight on the parent's surface.
    const bool Described = ControlIndex != -1;
    const TRect Content = OrdinaryDescription() ? NewClRect : ContentBesideStrip();
    TCanvas* C = Canvas();
    SetFlatFont(C, Described);
    {
        TspContentClip Clip(C, Content);
        DrawContent(C, Content, Down(), FMouseIn, false, Described);
    }
    // For an ordinary description the marker gets what lies right of the content: with content
    // ending at 80 on a button 95 wide, it spans 80 to 95.
    const TRect M =
        OrdinaryDescription() ? TRect{Content.Right, Content.Top, Width(), Content.Bottom} : DropDownStrip();
    // The skin's flat marker wins over an owner's arrow here; in CreateMenuImage the arrow is
    // tested first.
    if (Described && !IsNullRect(FSkin.MenuMarkerFlatRect))
        DrawMenuMarker(C, M, false, false, true);
    else if (DrawArrow)
        DrawArrowImage(C, M, Described ? SkinData()->SkinColors->cBtnText : TColor(clBtnText), ArrowKind);
    else
        DrawTrackArrowImage(C, M, Described ? SkinData()->SkinColors->cBtnText : TColor(clBtnText));
}

void TspSkinMenuSpeedButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    // The new style's name is also a nine-slice name, so this test must come first or the next one
    // would take it.
    if (FNewStyle && SkinDataName == kNewStyleFace) return CreateNewStyleImage(B, ADown, AMouseIn);
    if (IsStretchedMenuName(SkinDataName) || IsNineSliceMenuName(SkinDataName))
        return CreateMenuImage(B, ADown, AMouseIn);
    if (!ComposeOpenTrackLook(B)) TspSkinMenuButtonCommon::CreateButtonImage(B, R, ADown, AMouseIn);
}

void TspSkinMenuSpeedButton::CreateMenuImage(TBitmap* B, bool ADown, bool AMouseIn) {
    // The windowless base takes no stretch type: the nine slices always stretch fully.
    const TRect Content = ComposeMenuFaces(B, ADown, AMouseIn, !Flat(), spstFull);
    TCanvas* C = B->Canvas();
    const bool DownLook = ADown && AMouseIn;
    {
        TspContentClip Clip(C, Content);
        DrawContent(C, Content, ADown, AMouseIn, DownLook, true);
    }
    const TRect M = MarkerRect(TRect{Width() - kMenuTrackWidth, Content.Top, Width(), Content.Bottom},
                               DownLook || FTracking);
    if (DrawArrow)
        DrawArrowImage(C, M, C->Font()->Color(), ArrowKind);
    else if (IsNullRect(FSkin.MenuMarkerRect))
        DrawTrackArrowImage(C, M, FTracking ? FSkin.FontColors.Down : C->Font()->Color());
    else
        DrawMenuMarker(C, M, AMouseIn, DownLook || FTracking);
}

// Gives null for no skin, an empty skin, an unknown name or a description that is not a button, so
// callers need one test only. The description stays owned by the skin's list and must not be
// deleted or kept past it.
const TspDataSkinButtonControl* TspSkinMenuSpeedButton::FindButtonDescription(const std::string& Name) const {
    const TspSkinData* Skin = SkinData();
    if (!Skin || Skin->Empty) return nullptr;
    const int I = Skin->GetControlIndex(Name);
    if (I < 0) return nullptr;
    return dynamic_cast<const TspDataSkinButtonControl*>(Skin->CtrlList[static_cast<size_t>(I)].get());
}

void TspSkinMenuSpeedButton::DrawResizeButton(const TspDataSkinButtonControl* D, TCanvas* C, const TRect& R,
                                              bool AMouseIn, bool ADown) {
    if (!D) return;
    const TRect Active = IsNullRect(D->ActiveSkinRect) ? D->SkinRect : D->ActiveSkinRect;
    const TRect Pressed = IsNullRect(D->DownSkinRect) ? Active : D->DownSkinRect;
    // Being down counts only together with the pointer: down without hover draws the normal face.
    // The slices come from D, so a description other than the button's current one can be drawn.
    const TRect Src = AMouseIn && ADown ? Pressed : AMouseIn ? Active : D->SkinRect;
    const TspSliceFit Fit{D->SkinRect,     D->LTPoint,       D->RTPoint,       D->LBPoint,
                          D->RBPoint,      D->ClientRect,    D->LeftStretch,   D->TopStretch,
                          D->RightStretch, D->BottomStretch, D->StretchEffect, D->StretchType};
    DrawFittedSlices(C, R.Left, R.Top, R.Width(), R.Height(), ActivePicture(D->PictureIndex), Src, Fit);
}

void TspSkinMenuSpeedButton::CreateNewStyleImage(TBitmap* B, bool ADown, bool AMouseIn) {
    const TRect Strip = DropDownStrip();
    const TRect Whole{0, 0, Width(), Height()};
    // The two parts are told apart only under the pointer; at rest a track button shows one whole
    // face.
    const bool Split = FTrackButtonMode && AMouseIn;
    TRect FaceR = Split ? ContentBesideStrip() : Whole;
    const TspDataSkinButtonControl* Face = FindButtonDescription(kNewStyleFace);
    if (!Face) Face = FindButtonDescription(kNewStyleFallbackFace);
    // With neither face description in the skin, B is left untouched: no content and no marker are
    // drawn.
    if (!Face) return;
    const TspDataSkinButtonControl* StripFace = nullptr;
    if (Split) {
        StripFace = FindButtonDescription(BottomStrip() ? kBottomStripFace : kRightStripFace);
        // A strip of its own lies over the whole face.
        if (StripFace)
            FaceR = Whole;
        else
            StripFace = Face;
    }
    // In track mode an open menu belongs to the strip, so the main part stays hot and FTracking
    // alone presses the strip. A press on the main part does the opposite.
    const bool DownLook = ADown && AMouseIn && !(FTrackButtonMode && FTracking);
    TCanvas* C = B->Canvas();
    DrawResizeButton(Face, C, FaceR, AMouseIn, DownLook);
    if (Split) DrawResizeButton(StripFace, C, Strip, AMouseIn, FTracking);

    SetFaceFont(C, UseSkinFont);
    const TspFaceFontColors& Colors = FSkin.FontColors;
    C->Font()->SetColor(!Enabled()          ? Colors.Disabled
                        : !UseSkinFontColor ? DefaultFont()->Color()
                        : DownLook          ? Colors.Down
                        : AMouseIn          ? Colors.Active
                                            : Colors.Normal);
    C->Brush()->SetStyle(bsClear);
    {
        TspContentClip Clip(C, ContentBesideStrip());
        DrawContent(C, ContentBesideStrip(), ADown, AMouseIn, DownLook, true);
    }
    // In track mode the marker moves only while the menu is open, so a click on the main part
    // leaves it still. In plain mode a press under the pointer moves it.
    const bool MarkerPressed = ADown && AMouseIn && !(FTrackButtonMode && !FTracking);
    const TRect M = MarkerPressed ? Shifted(Strip, kNewStyleMarkerShift) : Strip;
    if (!IsNullRect(FSkin.MenuMarkerRect))
        DrawMenuMarker(C, M, AMouseIn, (ADown && AMouseIn) || FTracking);
    else
        DrawTrackArrowImage(C, M, FTracking ? Colors.Down : C->Font()->Color());
}

void TspSkinMenuSpeedButton::CreateControlDefaultImage(TBitmap* B) {
    if (FNewStyle) return CreateNewStyleDefaultImage(B);
    TCanvas* C = B->Canvas();
    // The faces leave a solid brush behind, so it is set to clear before the content is drawn over
    // them.
    const bool Offset = DrawMenuDefaultFaces(C, FMouseIn);
    const TRect Content = ContentLessRightStrip();
    SetFaceFont(C, false);
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    C->Brush()->SetStyle(bsClear);
    {
        TspContentClip Clip(C, Content);
        DrawContent(C, Content, Down(), FMouseIn, Offset, true);
    }
    const TRect M = MarkerRect(TRect{Width() - kMenuTrackWidth, 0, Width(), Height()}, StripPressed());
    // An owner's own arrow (the tab bar's list buttons) replaces the drop-down marker in every look.
    if (DrawArrow)
        DrawArrowImage(C, M, clBtnText, ArrowKind);
    else
        DrawTrackArrowImage(C, M, clBtnText);
}

void TspSkinMenuSpeedButton::CreateNewStyleDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect Strip = DropDownStrip();
    const TRect Whole{0, 0, Width(), Height()};
    const bool Pressed = Down() && FMouseIn;
    bool Offset = false;
    if (SplitNewStyle()) {
        const TRect FaceR = ContentBesideStrip();
        // Here the parts are pressed one at a time: Offset marks a press on the main part, and an
        // open menu darkens the strip instead.
        Offset = !FTracking && Down();
        DrawMenuDefaultFace(C, FaceR, kMenuFaceFrame, Offset ? kMenuFacePressed : kMenuFaceHot);
        DrawMenuDefaultFace(C, Strip, kMenuFaceFrame, FTracking ? kMenuFacePressed : kMenuFaceHot);
    } else if (Pressed) {
        Offset = true;
        DrawMenuDefaultFace(C, Whole, kMenuFaceFrame, kMenuFacePressed);
    } else if (FMouseIn)
        DrawMenuDefaultFace(C, Whole, kMenuFaceFrame, kMenuFaceHot);
    else if (Flat()) {
        // The flat resting face is a bare fill without a frame, unlike the other faces.
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(Whole);
    } else
        DrawMenuDefaultFace(C, Whole, clBtnShadow, clBtnFace);
    SetFaceFont(C, false);
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    C->Brush()->SetStyle(bsClear);
    {
        TspContentClip Clip(C, ContentBesideStrip());
        DrawContent(C, ContentBesideStrip(), Down(), FMouseIn, Offset, true);
    }
    // The rule is the same as in CreateNewStyleImage, but the shift is kMenuArrowPressShift, 2
    // pixels instead of 1.
    const bool MarkerPressed = Pressed && !(FTrackButtonMode && !FTracking);
    DrawTrackArrowImage(C, MarkerPressed ? Shifted(Strip, kMenuArrowPressShift) : Strip, clBtnText);
}
