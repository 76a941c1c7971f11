#pragma once
// The rules a skinned button's face follows: which state picture wins, which glyph cell and font colour
// go with it, and the flat default look drawn without a skin description.

#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsTypes.h"

class TCanvas;

// The default look's colours (0x00BBGGRR).
constexpr TColor kDefaultFaceFrame = 0x800000;      // navy frame of a pressed, hot or focused button
constexpr TColor kDefaultFaceDownFill = 0xB59385;   // inside a pressed button
constexpr TColor kDefaultFaceActiveFill = 0xD2BDB6; // inside a hot or focused button
constexpr TColor kActionGlyphBackground = 0xFF00FF; // behind an action's image taken as the glyph
constexpr TColor kGreyedFontColor = 0x808080;       // a disabled font colour the skin left as the normal one

// A description's rect that names no picture.
inline bool NoPicture(const TRect& R) {
    return R.Right <= R.Left || R.Bottom <= R.Top;
}

// The state pictures of a button description.
enum class TspFaceRect { Normal, Active, Down, Focused, Disabled };

// What a face shows: the picture, and the down and hot flags the picture is drawn with.
struct TspFaceChoice {
    TspFaceRect Rect = TspFaceRect::Normal;
    bool Down = false;
    bool MouseIn = false;
    bool operator==(const TspFaceChoice&) const = default;
};

// What the face choice reads of a button.
struct TspFaceState {
    bool Enabled = true;
    bool HasDisabledRect = false;
    bool HasFocusedRect = false;
    bool Down = false;
    int GroupIndex = 0;
    bool MouseIn = false;
    bool Pressed = false;   // the left button went down on it and is not yet released
    bool Focused = false;   // focused with CanFocused on (speed buttons: never)
    bool Animating = false; // a frame animation runs
    bool MorphAvailable = false;
    double MorphFactor = 0;
};

// The push button's order of states (the first that applies wins).
TspFaceChoice ChoosePushButtonFace(const TspFaceState& S);
// The speed button's shorter order: no focus.
TspFaceChoice ChooseSpeedButtonFace(const TspFaceState& S);
// The push button shows its down face: down as a group button, under the pointer, or focused while not
// held by the mouse (a key holds it).
bool PushButtonShowsDown(const TspFaceState& S);
// The speed button shows its down face: down under the pointer, or down in a group.
bool SpeedButtonShowsDown(const TspFaceState& S);

// The cell of a glyph strip of NumGlyphs cells: 1 normal, 2 disabled, 3 pressed while hot, 4 hot.
int GetGlyphNum(int NumGlyphs, bool Enabled, bool ADown, bool AMouseIn);

// The colours of a description's state fonts.
struct TspFaceFontColors {
    TColor Normal = 0;
    TColor Active = 0;
    TColor Down = 0;
    TColor Disabled = 0;
};
// A disabled colour equal to the normal one reads as grey.
TspFaceFontColors ReadFaceFontColors(TColor Normal, TColor Active, TColor Down, TColor Disabled);
// The state font colour; DefaultColor is the default font's, used for an enabled button when the
// skin's colours are off.
TColor FaceFontColor(const TspFaceFontColors& C, bool UseSkinFontColor, TColor DefaultColor, bool Enabled,
                     bool ADown, bool AMouseIn);

enum class TspDefaultFace { Normal, Active, Down };
// The default look's frame and fill over the whole of R.
void DrawDefaultFace(TCanvas* Canvas, const TRect& R, TspDefaultFace Face);
