/*
 * Loads shared libraries with dlopen behind Windows-style module calls. LoadLibrary maps the name,
 * opens the library and enters a new record in a registry shared by all threads; the record's
 * address is the handle. Symbol lookups and FreeLibrary first check the handle against that
 * registry under its lock. The text of a failed load is kept per thread.
 */
#include "platform/core/Module.h"

#include "platform/core/Files.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace win {

struct ModuleRecord {
    void* library;
};

namespace {

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_set<ModuleRecord*>& LiveModules() {
    // Allocated and never destroyed, so it can still be used while static objects are destroyed at
    // exit.
    static auto* live = new std::unordered_set<ModuleRecord*>;
    return *live;
}

thread_local std::string lastError;

std::string ForwardSlashes(std::string Name) {
    std::replace(Name.begin(), Name.end(), '\\', '/');
    return Name;
}

bool EndsWithDll(const std::string& Name) {
    if (Name.size() < 4) return false;
    std::string tail = Name.substr(Name.size() - 4);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".dll";
}

void* Open(const std::string& Name) {
    // A bare name is looked for beside the program first, then where the system keeps its libraries.
    void* library = nullptr;
    if (Name.find('/') == std::string::npos)
        library = dlopen((ExecutableFolder() + Name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) library = dlopen(Name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        lastError = error ? error : "cannot load " + Name;
    }
    return library;
}

void* Lookup(HMODULE Module, const std::string& Name) {
    // Held through dlsym, so FreeLibrary cannot close the library or delete the record meanwhile.
    std::lock_guard<std::mutex> guard(RegistryLock());
    if (!Module || !LiveModules().count(Module)) return nullptr;
    dlerror();
    return dlsym(Module->library, Name.c_str());
}

} // namespace

std::string ModuleFileName(const std::string& FileName) {
    std::string name = ForwardSlashes(FileName);
    if (EndsWithDll(name)) name = name.substr(0, name.size() - 4) + ".so";
    return name;
}

HMODULE LoadLibrary(const std::string& FileName) {
    lastError.clear();
    if (FileName.empty()) {
        lastError = "empty module name";
        return nullptr;
    }
    std::string mapped = ModuleFileName(FileName);
    void* library = Open(mapped);
    std::string original = ForwardSlashes(FileName);
    // "Plug\A.DLL" is tried as "Plug/A.so", then as "Plug/A.DLL"; when both fail, the second error
    // remains.
    if (!library && original != mapped) library = Open(original);
    if (!library) return nullptr;
    // A failed first attempt may have left its text although the second succeeded.
    lastError.clear();
    auto* record = new ModuleRecord{library};
    std::lock_guard<std::mutex> guard(RegistryLock());
    LiveModules().insert(record);
    return record;
}

FARPROC GetProcAddress(HMODULE Module, const char* ProcName) {
    if (!ProcName) return nullptr;
    return Lookup(Module, ProcName);
}

FARPROC GetProcAddress(HMODULE Module, int Ordinal) {
    // Ordinal 12 is looked up as the symbol "Ordinal12".
    return Lookup(Module, "Ordinal" + std::to_string(Ordinal));
}

bool FreeLibrary(HMODULE Module) {
    {
        std::lock_guard<std::mutex> guard(RegistryLock());
        // Erasing under the lock lets only one of two threads freeing the same handle go on.
        if (!Module || !LiveModules().erase(Module)) return false;
    }
    // Runs after the lock is released, so the library's finalizers may call these functions
    // without deadlock.
    dlclose(Module->library);
    delete Module;
    return true;
}

std::string LastModuleError() {
    return lastError;
}

} // namespace win
