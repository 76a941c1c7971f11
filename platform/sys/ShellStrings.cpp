/*
 * Looks up captions in a fixed in-memory table, with the table's own address serving as the module
 * handle. LoadShellString obtains that handle, has LoadString copy the text into a local buffer
 * and builds its result from the returned length. Freeing does nothing, since the handle owns no
 * resource.
 */
#include "platform/sys/ShellStrings.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace win {

namespace {

// Built once, on first use, and then kept at one address, which LoadString relies on when it
// compares handles.
const std::map<UINT, std::string>& ShellTable() {
    static const std::map<UINT, std::string> Table = {
        {IDS_SHELL_UNDO, "Undo"},   {IDS_SHELL_CUT, "Cut"},       {IDS_SHELL_COPY, "Copy"},
        {IDS_SHELL_PASTE, "Paste"}, {IDS_SHELL_DELETE, "Delete"}, {IDS_SHELL_SELECTALL, "Select All"},
    };
    return Table;
}

// The module handle of the stand-in: the address of its table, never a loaded object.
HMODULE ShellModule() {
    return reinterpret_cast<HMODULE>(const_cast<std::map<UINT, std::string>*>(&ShellTable()));
}

} // namespace

HMODULE LoadShellLibrary(const std::string& FileName) {
    const std::string Name = LowerCase(FileName);
    return Name == "shell32" || Name == "shell32.dll" ? ShellModule() : nullptr;
}

void FreeShellLibrary(HMODULE) {}

int LoadString(HMODULE Module, UINT Id, char* Buffer, int BufferMax) {
    if (!Buffer || BufferMax <= 0) return 0;
    Buffer[0] = '\0';
    if (Module != ShellModule()) return 0;
    const auto It = ShellTable().find(Id);
    if (It == ShellTable().end()) return 0;
    // One byte is kept for the NUL: with BufferMax 5, "Paste" is cut to "Past" and 4 is returned.
    const int N = std::min(static_cast<int>(It->second.size()), BufferMax - 1);
    std::memcpy(Buffer, It->second.data(), static_cast<size_t>(N));
    Buffer[N] = '\0';
    return N;
}

} // namespace win

namespace sys {

std::string LoadShellString(win::UINT Id) {
    constexpr int kMaxCaption = 256;
    win::HMODULE Module = win::LoadShellLibrary("Shell32");
    char Buffer[kMaxCaption];
    const int N = win::LoadString(Module, Id, Buffer, kMaxCaption);
    win::FreeShellLibrary(Module);
    return std::string(Buffer, static_cast<size_t>(N));
}

} // namespace sys
