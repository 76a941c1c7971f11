#pragma once
// The words for a system error, one text for each wherever it is told (the tools, the window, the
// engine, the plug-ins, which link nothing of this library: it is all here): the system's own, but for
// the limits on open files, which name whose limit was reached rather than say "Too many open files",
// which a user may take for the fault of the file or the disc being opened.
#include <cerrno>
#include <string.h>
#include <string>

// Whether Error tells that this program may open no more files (EMFILE: as many as it may hold are
// open; ENFILE: the system holds as many as it may): a limit of the program, no fault of a source or
// an output.
inline bool OutOfFiles(int Error) {
    return Error == EMFILE || Error == ENFILE;
}

inline std::string SystemErrorText(int Error) {
    if (Error == EMFILE) return "too many files open in this program";
    if (Error == ENFILE) return "too many files open on this system";
    char Buffer[256];
    return ::strerror_r(Error, Buffer, sizeof Buffer);
}

// Whether Told (a cause in words) says that a limit on open files was reached.
inline bool ToldOutOfFiles(const std::string& Told) {
    return Told.find(SystemErrorText(EMFILE)) != std::string::npos ||
           Told.find(SystemErrorText(ENFILE)) != std::string::npos;
}
