/*
 * Packs a window procedure's arguments into a TMessage and returns the Result that Method leaves
 * in it.
 */
#include "platform/gui/MessageWindow.h"

win::HWND AllocateHWnd(std::function<void(TMessage&)> Method) {
    return win::AllocateHWnd(
        [Method = std::move(Method)](win::HWND, win::UINT Msg, win::WPARAM W, win::LPARAM L) -> win::LRESULT {
            TMessage M{Msg, W, L, 0};
            Method(M);
            return M.Result;
        });
}
