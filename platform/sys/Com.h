#pragma once
// The component-object start-up of a thread. This system has no component objects, so the calls do
// nothing but keep count; they must still come in balanced pairs, which tests check with the count.
#include "platform/win/System.h"

namespace win {

constexpr HRESULT S_FALSE = 1; // already initialised on this thread
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);

// S_OK for the first call, S_FALSE for every further one; each needs its own CoUninitialize.
HRESULT CoInitialize(void* Reserved);
// Undoes one CoInitialize; a call without one left is ignored.
void CoUninitialize();

} // namespace win

namespace sys {

// CoInitialize calls not yet undone.
int ComInitCount();

} // namespace sys
