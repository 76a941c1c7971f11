/*
 * Answers one known module and procedure pair with a function pointer, and anything else with
 * null.
 */
#include "app/base/LayeredLookup.h"

#include <string_view>
#include <strings.h>

namespace app {

TUpdateLayeredWindowProc FindLayeredWindowEntry(const char* ModuleName, const char* ProcName) {
    if (!ModuleName || !ProcName) return nullptr;
    if (strcasecmp(ModuleName, "USER32.DLL") != 0 && strcasecmp(ModuleName, "USER32") != 0) return nullptr;
    // Unlike the module name, the procedure name must match in case too.
    if (std::string_view(ProcName) != "UpdateLayeredWindow") return nullptr;
    if (!win::LayeredWindowsAvailable()) return nullptr;
    return &win::UpdateLayeredWindow;
}

} // namespace app
