/*
 * Keeps one atomic count for the whole process, whichever thread calls.
 */
#include "platform/sys/Com.h"

#include <atomic>

namespace {
std::atomic<int> GComInitCount{0};
}

namespace win {

HRESULT CoInitialize(void*) {
    return GComInitCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    int count = GComInitCount.load();
    // A failed exchange reloads count, so racing calls never push it below zero.
    while (count > 0 && !GComInitCount.compare_exchange_weak(count, count - 1)) {
    }
}

} // namespace win

namespace sys {

int ComInitCount() {
    return GComInitCount.load();
}

} // namespace sys
