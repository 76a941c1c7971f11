// Hint windows: the small top-most window the application shows over a control that has a hint,
// and the record a control or the application's OnShowHint may edit before it shows.
#pragma once

#include "platform/gui/Controls.h"

#include <functional>
#include <string>

class THintWindow;

// Makes the hint window the application shows its hints in.
using THintWindowClass = std::function<THintWindow*(TComponent* AOwner)>;
template <class T> THintWindowClass HintWindowClassOf() {
    return [](TComponent* AOwner) -> THintWindow* { return new T(AOwner); };
}
// The class the application makes its hint window from; replaceable. The application makes its
// window again from it when its ShowHint is switched off and on.
extern THintWindowClass HintWindowClass;

// What a hint about to show is made of. CM_HINTSHOW carries a pointer to it in lParam; a control
// answering non-zero keeps its hint from showing.
struct THintInfo {
    TControl* HintControl = nullptr;
    TPoint HintPos;       // screen point of the hint window's top-left corner
    int HintMaxWidth = 0; // the widest the hint window may get
    TColor HintColor = clInfoBk;
    TRect CursorRect;    // the hint stays while the pointer stays here (HintControl's coordinates)
    TPoint CursorPos;    // the pointer, in HintControl's coordinates
    int HideTimeout = 0; // milliseconds until the hint hides; 0 or less: it stays
    std::string HintStr;
    void* HintData = nullptr;
};

using TShowHintEvent = std::function<void(std::string& HintStr, bool& CanShow, THintInfo& HintInfo)>;

class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* AOwner);
    // Shows AHint in the screen rectangle Rect (kept on the monitor it is on), without activating.
    virtual void ActivateHint(TRect Rect, const std::string& AHint);
    // The rectangle (from 0, 0) that AHint needs, lines broken to fit MaxWidth.
    virtual TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData);
    // Hides the window.
    void ReleaseHandle();

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};
