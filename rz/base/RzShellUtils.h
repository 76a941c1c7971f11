#pragma once
// Version data of the shell and common-controls libraries, read once at start-up. No module on this
// platform carries a version resource, so both read 0.0.
#include <cstdint>
#include <string>

struct TRzFileVersion {
    std::uint32_t MS = 0; // major in the high word, minor in the low word
    std::uint32_t LS = 0; // release and build
};

// Reads the fixed file information of the file's version resource; false (Version untouched) when
// the file has none.
bool GetModuleVersion(const std::string& FileName, TRzFileVersion& Version);

extern const TRzFileVersion COMCTL32_VER;
extern const TRzFileVersion SHELL32_VER;

// Opens Target (a file, folder or address) with the shell's "Open" verb: no user interface, no wait
// for the started program, no process handle kept. True when the opener was started.
bool RzShellOpen(const std::string& Target);
