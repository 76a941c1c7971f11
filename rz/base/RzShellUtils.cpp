#include "rz/base/RzShellUtils.h"

namespace {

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
