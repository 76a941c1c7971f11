#include "platform/core/FailureLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

// Set once at a tool's start; read by whichever thread meets a failure.
std::atomic<bool> LogOn{true};

} // namespace

void LogFailure(const char* Format, ...) {
    if (!LogOn.load(std::memory_order_relaxed)) return;
    std::va_list Args;
    va_start(Args, Format);
    std::vfprintf(stderr, Format, Args);
    va_end(Args);
    std::fputc('\n', stderr);
}

void SetFailureLog(bool On) {
    LogOn.store(On, std::memory_order_relaxed);
}
