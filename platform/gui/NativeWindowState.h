// The state of each window of one of the class library's own window classes (edit, list and combo
// boxes, list view, header, tab, tree), kept by window handle.
#pragma once

#include "platform/win/WinTypes.h"

#include <memory>
#include <unordered_map>

namespace win {

template <class T> std::unordered_map<HWND, std::unique_ptr<T>>& WindowStates() {
    static std::unordered_map<HWND, std::unique_ptr<T>> Map;
    return Map;
}

// The state of window H; null when H is no window of that class (or is gone).
template <class T> T* FindWindowState(HWND H) {
    auto& Map = WindowStates<T>();
    auto It = Map.find(H);
    return It == Map.end() ? nullptr : It->second.get();
}

} // namespace win
