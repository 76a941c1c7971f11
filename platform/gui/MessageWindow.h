// Hidden windows for objects that only receive messages (timers, posted notifications, callbacks),
// with the class library's message record.
#pragma once

#include "platform/gui/Messages.h"
#include "platform/win/WindowApi.h"

#include <functional>

// A hidden window whose messages reach Method as TMessage records; the Result it leaves is what a
// sender gets. Method hands what it does not handle to DefWindowProc itself.
win::HWND AllocateHWnd(std::function<void(TMessage&)> Method);
using win::DeallocateHWnd;
