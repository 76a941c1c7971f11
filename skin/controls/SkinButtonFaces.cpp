/*
 * Picks a button's look from plain state values and paints a flat fallback face. Both face
 * choosers test the states in order of rank and return at the first match, asking their own "shows
 * down" rule on the way. The flags they return with the picture have the same meaning as the down
 * and hot arguments of the glyph and font colour functions. Nothing is stored between calls, but
 * the painter leaves the canvas brush changed.
 */
#include "skin/controls/SkinButtonFaces.h"

#include "platform/gdi/Graphics.h"

bool PushButtonShowsDown(const TspFaceState& S) {
    // Down alone is not enough: an ungrouped button held by the mouse with the pointer dragged off
    // (Focused and Pressed set, MouseIn clear) gives false and falls through to the focused or
    // active face.
    return S.Down && (S.GroupIndex != 0 || S.MouseIn || (S.Focused && !S.Pressed));
}

bool SpeedButtonShowsDown(const TspFaceState& S) {
    return S.Down && ((S.MouseIn && S.GroupIndex == 0) || S.GroupIndex != 0);
}

TspFaceChoice ChoosePushButtonFace(const TspFaceState& S) {
    if (!S.Enabled && S.HasDisabledRect) return {TspFaceRect::Disabled, false, false};
    if (PushButtonShowsDown(S)) return {TspFaceRect::Down, true, true};
    if (S.Focused && S.HasFocusedRect && !S.Animating) return {TspFaceRect::Focused, false, true};
    if (S.Focused || S.MouseIn) return {TspFaceRect::Active, false, true};
    // The active look stays while a morph rests at its end, until the fade back starts.
    if (S.MorphAvailable && S.MorphFactor == 1) return {TspFaceRect::Active, false, true};
    return {TspFaceRect::Normal, false, false};
}

TspFaceChoice ChooseSpeedButtonFace(const TspFaceState& S) {
    if (!S.Enabled && S.HasDisabledRect) return {TspFaceRect::Disabled, false, false};
    if (SpeedButtonShowsDown(S)) return {TspFaceRect::Down, true, true};
    if (S.MouseIn || (S.MorphAvailable && S.MorphFactor == 1)) return {TspFaceRect::Active, false, true};
    return {TspFaceRect::Normal, false, false};
}

int GetGlyphNum(int NumGlyphs, bool Enabled, bool ADown, bool AMouseIn) {
    // With three cells a hot button that is not down passes both tests and gets 1 when enabled, 2
    // when disabled. A one-cell strip always gives 1.
    if (ADown && AMouseIn && NumGlyphs > 2) return 3;
    if (AMouseIn && NumGlyphs > 3) return 4;
    if (Enabled || NumGlyphs < 2) return 1;
    return 2;
}

TspFaceFontColors ReadFaceFontColors(TColor Normal, TColor Active, TColor Down, TColor Disabled) {
    return {Normal, Active, Down, Disabled == Normal ? kGreyedFontColor : Disabled};
}

TColor FaceFontColor(const TspFaceFontColors& C, bool UseSkinFontColor, TColor DefaultColor, bool Enabled,
                     bool ADown, bool AMouseIn) {
    if (Enabled && !UseSkinFontColor) return DefaultColor;
    if (!Enabled) return C.Disabled;
    if (ADown && AMouseIn) return C.Down;
    if (AMouseIn) return C.Active;
    return C.Normal;
}

void DrawDefaultFace(TCanvas* Canvas, const TRect& R, TspDefaultFace Face) {
    TColor Frame = clBtnShadow, Fill = clBtnFace;
    if (Face == TspDefaultFace::Down) {
        Frame = kDefaultFaceFrame;
        Fill = kDefaultFaceDownFill;
    } else if (Face == TspDefaultFace::Active) {
        Frame = kDefaultFaceFrame;
        Fill = kDefaultFaceActiveFill;
    }
    // FillRect and FrameRect both draw with the brush, so its colour is switched between them; the
    // frame comes last or the fill would cover it.
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Fill);
    Canvas->FillRect(R);
    Canvas->Brush()->SetColor(Frame);
    Canvas->FrameRect(R);
}
