#pragma once
// What the scroll bar and the track bar share: rounding of fractions, and the built-in look of their
// pressable parts, which is the push buttons' default face.

#include "platform/gdi/Graphics.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "skin/controls/SkinButtonFaces.h"

#include <cmath>

namespace spbars {

// Halves go to the even neighbour (the default rounding mode).
inline int RoundHalfEven(double V) {
    return static_cast<int>(std::nearbyint(V));
}

inline bool Contains(const TRect& R, int X, int Y) {
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

// The keys a focusable bar takes for itself instead of moving the focus.
inline bool IsArrowKey(win::WPARAM Key) {
    return Key == win::VK_LEFT || Key == win::VK_UP || Key == win::VK_RIGHT || Key == win::VK_DOWN;
}

// Answers CM_WANTSPECIALKEY for the arrow keys of a focusable bar; true when answered.
inline bool AnswerArrowKeys(TMessage& Message, bool CanFocused) {
    if (Message.Msg != win::CM_WANTSPECIALKEY || !CanFocused || !IsArrowKey(Message.WParam)) return false;
    Message.Result = 1;
    return true;
}

inline bool IsFocusChange(const TMessage& Message) {
    return Message.Msg == win::WM_SETFOCUS || Message.Msg == win::WM_KILLFOCUS;
}

// The wheel's direction: true when turned away from the user.
inline bool WheelAway(const TMessage& Message) {
    return win::GET_WHEEL_DELTA_WPARAM(Message.WParam) > 0;
}

// WM_ERASEBKGND paints the whole bar into the given device context, except while the bar paints itself
// (its paint covers everything then); true when answered.
inline bool EraseWithPaint(TControl* Bar, TMessage& Message, bool InPaint) {
    if (Message.Msg != win::WM_ERASEBKGND) return false;
    if (!InPaint && Message.WParam) Bar->Perform(win::WM_PAINT, Message.WParam, 0);
    Message.Result = 1;
    return true;
}

enum class TPartLook { Normal, Hot, Pressed };

// Draws R in the default look of a button face in the part's state: the bars' arrows, thumbs and
// buttons look like the push buttons.
inline void DrawPart(TCanvas* C, const TRect& R, TPartLook Look) {
    DrawDefaultFace(C, R,
                    Look == TPartLook::Pressed ? TspDefaultFace::Down
                    : Look == TPartLook::Hot   ? TspDefaultFace::Active
                                               : TspDefaultFace::Normal);
}

} // namespace spbars
