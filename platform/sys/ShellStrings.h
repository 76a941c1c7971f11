#pragma once
// The shell library's string table. This platform has no such library; its module stands in for it
// with the English texts of the strings the program's edit menus show (Undo, Cut, Copy, Paste, Delete,
// Select All), under the numbers the shell library gives them.
#include "platform/core/Handle.h"
#include "platform/core/Module.h"

#include <string>

namespace win {

using UINT = unsigned int;

// The shell library's numbers of the edit texts.
constexpr UINT IDS_SHELL_DELETE = 33553;
constexpr UINT IDS_SHELL_CUT = 33560;
constexpr UINT IDS_SHELL_COPY = 33561;
constexpr UINT IDS_SHELL_PASTE = 33562;
constexpr UINT IDS_SHELL_UNDO = 33563;
constexpr UINT IDS_SHELL_SELECTALL = 4171;

// Loads the shell library ("Shell32", any case, with or without ".dll") for its resources; any other
// name gives nullptr. Free it with FreeShellLibrary.
HMODULE LoadShellLibrary(const std::string& FileName);
void FreeShellLibrary(HMODULE Module);

// Copies string Id of the module's table into Buffer (at most BufferMax - 1 characters and a NUL) and
// returns the characters copied. A number the table lacks, a module without a table or no room give 0
// and an empty Buffer.
int LoadString(HMODULE Module, UINT Id, char* Buffer, int BufferMax);

} // namespace win

namespace sys {

// The shell library's string Id, loaded and freed for the purpose; "" when it has none.
std::string LoadShellString(win::UINT Id);

} // namespace sys
