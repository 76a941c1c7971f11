#pragma once
// The run-time library's record of the operating system the program runs on. Code written for the
// other system family branches on these numbers; this platform reports itself as the NT family,
// version 5.1, so that every branch for older systems stays off.
#include <string>

namespace win {

constexpr int VER_PLATFORM_WIN32s = 0;
constexpr int VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr int VER_PLATFORM_WIN32_NT = 2;

struct TOSVersionInfo {
    int dwMajorVersion = 0;
    int dwMinorVersion = 0;
    int dwBuildNumber = 0;
    int dwPlatformId = 0;
    std::string szCSDVersion; // the service-pack text; empty here
};

// The numbers this platform reports; the build number is that of the release they describe.
constexpr int OS_MAJOR_VERSION = 5;
constexpr int OS_MINOR_VERSION = 1;
constexpr int OS_BUILD_NUMBER = 2600;

// Fills the record; always succeeds.
bool GetVersionEx(TOSVersionInfo& Info);

} // namespace win

// The same numbers as the run-time library keeps them. They are constants, so code that runs
// during start-up reads them safely before anything else is initialised.
inline constexpr int Win32Platform = win::VER_PLATFORM_WIN32_NT;
inline constexpr int Win32MajorVersion = win::OS_MAJOR_VERSION;
inline constexpr int Win32MinorVersion = win::OS_MINOR_VERSION;
inline constexpr int Win32BuildNumber = win::OS_BUILD_NUMBER;
inline constexpr const char* Win32CSDVersion = "";
