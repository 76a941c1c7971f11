// What ends a drag from outside on the headless display, for the drag tests of every library: a modal
// form (it sends WM_CANCELMODE to the window holding the mouse before it shows), the user giving the
// keyboard to another program, and Esc.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"

#include <ostream>

namespace testing_support {

struct DragEnding {
    const char* Name;
    void (*End)(win::backend::HeadlessBackend& Display);
};

inline const DragEnding kDragEndings[] = {
    {"ModalFormCancelMode",
     [](win::backend::HeadlessBackend&) { win::SendMessage(win::GetCapture(), win::WM_CANCELMODE, 0, 0); }},
    {"ApplicationDeactivated", [](win::backend::HeadlessBackend& Display) { Display.FocusAway(); }},
    {"Escape", [](win::backend::HeadlessBackend& Display) { Display.KeyPress(win::VK_ESCAPE); }},
};

inline void PrintTo(const DragEnding& Ending, std::ostream* Out) {
    *Out << Ending.Name;
}

// How many pixels of the screen differ from Before once the window system has done what was asked.
inline int PixelsChangedSince(win::backend::HeadlessBackend& Display, const gdi::Surface& Before) {
    win::ProcessPendingMessages();
    const auto After = Display.Compose();
    int Changed = 0;
    for (int Y = 0; Y < After->Height(); ++Y)
        for (int X = 0; X < After->Width(); ++X)
            Changed += After->GetPixel(X, Y) != Before.GetPixel(X, Y);
    return Changed;
}

} // namespace testing_support
