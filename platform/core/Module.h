#pragma once
// Loadable modules. Plug-ins and helper libraries are asked for by their platform file names
// ("Encoder_lame.dll"); the module actually loaded is the shared object of the same base name in the
// same folder ("Encoder_lame.so"). Both "\" and "/" separate folders.
#include <string>

namespace win {

struct ModuleRecord;
using HMODULE = ModuleRecord*;
using FARPROC = void*;

// Loads the module (RTLD_NOW | RTLD_LOCAL). A name ending in ".dll" (any case) is replaced by ".so";
// when that fails, the name is tried as given. A name without a folder is looked for in the program's
// folder first, then in the system's library folders. nullptr when nothing loads.
HMODULE LoadLibrary(const std::string& FileName);
// The exported symbol, or nullptr (also for a null or freed module).
FARPROC GetProcAddress(HMODULE Module, const char* ProcName);
// Entry points exported by number: a module exports ordinal N as the C symbol "Ordinal<N>"
// (e.g. "Ordinal10").
FARPROC GetProcAddress(HMODULE Module, int Ordinal);
bool FreeLibrary(HMODULE Module);
// The text of the last loader failure on this thread ("" when there was none).
std::string LastModuleError();

// The shared-object name LoadLibrary tries first for a platform module name.
std::string ModuleFileName(const std::string& FileName);

} // namespace win
