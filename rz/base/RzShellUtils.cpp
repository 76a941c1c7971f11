#include "rz/base/RzShellUtils.h"

#include "platform/sys/Shell.h"

namespace {

// The size the record reports of itself on the system the library was written for.
constexpr win::DWORD kShellExecuteInfoSize = 60;

TRzFileVersion ReadVersion(const std::string& FileName) {
    TRzFileVersion version;
    GetModuleVersion(FileName, version);
    return version;
}

} // namespace

bool GetModuleVersion(const std::string&, TRzFileVersion&) {
    // The platform's modules are shared objects without version resources.
    return false;
}

const TRzFileVersion COMCTL32_VER = ReadVersion("comctl32.dll");
const TRzFileVersion SHELL32_VER = ReadVersion("shell32.dll");

bool RzShellOpen(const std::string& Target) {
    win::SHELLEXECUTEINFO info;
    info.cbSize = kShellExecuteInfoSize;
    // No process handle is asked for: nothing would wait on it or close it.
    info.fMask = win::SEE_MASK_FLAG_NO_UI | win::SEE_MASK_FLAG_DDEWAIT;
    info.lpVerb = "Open";
    info.lpFile = Target.c_str();
    info.nShow = win::SW_SHOWNORMAL;
    return win::ShellExecuteEx(&info);
}
