/*
 * Keeps one error code per thread, ERROR_SUCCESS until that thread sets another.
 */
#include "platform/sys/LastError.h"

namespace win {

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() {
    return lastError;
}
void SetLastError(DWORD Code) {
    lastError = Code;
}

} // namespace win
