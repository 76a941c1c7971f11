#pragma once
// The shell's "open" verb: a folder, a file or an address is handed to the desktop's opener
// (xdg-open), which shows it with the user's chosen program. The opener is started and left to run.
#include "platform/core/Handle.h"
#include "platform/win/Styles.h" // the show commands (SW_...)

#include <cstdint>
#include <string>

namespace win {

using HINSTANCE = std::intptr_t;

// Results at or below this value are errors; a successful call returns a larger value.
constexpr HINSTANCE SE_RESULT_ERROR_LIMIT = 32;
constexpr HINSTANCE SE_ERR_FNF = 2; // the file or folder does not exist
constexpr HINSTANCE SE_ERR_PNF = 3; // a folder on the way to it does not exist
constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;
constexpr HINSTANCE SE_ERR_OOM = 8;      // the opener could not be started
constexpr HINSTANCE SE_ERR_NOASSOC = 31; // no opener for this verb or on this system
constexpr HINSTANCE SE_RESULT_STARTED = 42;

// Verb "open" (any case, or null) starts the opener on File and returns SE_RESULT_STARTED; the
// owner window, the parameters and the show command are left to the desktop. File is an address
// ("http://...", "mailto:...") passed on as it is, or a path ("\" or "/" separators) that must exist;
// a relative path is taken from Directory when one is given, else from the current folder.
// Other verbs give SE_ERR_NOASSOC.
HINSTANCE ShellExecute(const void* Owner, const char* Operation, const char* File, const char* Parameters,
                       const char* Directory, int ShowCmd);

// Flags of SHELLEXECUTEINFO::fMask. No user interface is ever shown and nothing waits for a
// conversation with the started program, so the last two change nothing here.
constexpr DWORD SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr DWORD SEE_MASK_FLAG_DDEWAIT = 0x00000100;
constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFO {
    DWORD cbSize = sizeof(SHELLEXECUTEINFO);
    DWORD fMask = 0;
    const void* hwnd = nullptr;
    const char* lpVerb = nullptr;
    const char* lpFile = nullptr;
    const char* lpParameters = nullptr;
    const char* lpDirectory = nullptr;
    int nShow = SW_SHOWNORMAL;
    HINSTANCE hInstApp = 0;    // out: ShellExecute's result
    HANDLE hProcess = nullptr; // out: with SEE_MASK_NOCLOSEPROCESS, a handle the caller closes
};

// ShellExecute with its arguments in a record. True when the opener was started. With
// SEE_MASK_NOCLOSEPROCESS a started call also gives a handle of the opener's process: it is
// signalled when the opener has ended (the opener ends once it has handed the file on, or once it
// found no program for it), and it stays open until CloseHandle.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* Info);

constexpr DWORD STILL_ACTIVE = 259;
// The exit status of the process behind a handle from ShellExecuteEx, or STILL_ACTIVE while it
// runs; the desktop's opener ends with 0 when a program took the file. False for another handle.
BOOL GetExitCodeProcess(HANDLE Process, DWORD* ExitCode);

} // namespace win

namespace sys {

// What the opener receives for File and Directory, or "" with Error set (SE_ERR_FNF, SE_ERR_PNF)
// when the path does not exist.
std::string ShellOpenTarget(const std::string& File, const std::string& Directory, win::HINSTANCE& Error);

// The opener program ("xdg-open" when empty); tests put a harmless program in its place.
void SetShellOpenProgram(const std::string& Program);
std::string ShellOpenProgram();

// How many process handles given out by ShellExecuteEx are still open (for leak checks).
int OpenShellProcessHandles();

} // namespace sys
