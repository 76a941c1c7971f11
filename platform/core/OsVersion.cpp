/*
 * Copies the fixed version constants into the caller's record, overwriting whatever its fields
 * held before the call.
 */
#include "platform/core/OsVersion.h"

namespace win {

bool GetVersionEx(TOSVersionInfo& Info) {
    Info.dwMajorVersion = Win32MajorVersion;
    Info.dwMinorVersion = Win32MinorVersion;
    Info.dwBuildNumber = Win32BuildNumber;
    Info.dwPlatformId = Win32Platform;
    Info.szCSDVersion = Win32CSDVersion;
    return true;
}

} // namespace win
