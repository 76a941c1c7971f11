#include "platform/sys/Shell.h"

#include "platform/core/Files.h"
#include "platform/core/Text.h"
#include "platform/sys/Spawn.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <mutex>

namespace sys {

namespace {

const char* const kDefaultOpener = "xdg-open";

std::mutex openerLock;
std::string openerProgram;
std::atomic<int> openProcessHandles{0};

// The handle ShellExecuteEx gives for a started opener. The opener is detached and never waited
// for, so the handle is signalled from the start.
class ShellProcess : public win::KernelObject {
public:
    ShellProcess() { ++openProcessHandles; }
    ~ShellProcess() override { --openProcessHandles; }
    win::DWORD Wait(win::DWORD) override { return win::WAIT_OBJECT_0; }
};

// "scheme:" followed by anything, with a scheme of at least two letters (so that "C:\x" stays a path).
bool IsAddress(const std::string& Text) {
    size_t colon = Text.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(Text[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(Text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

} // namespace

std::string ShellOpenTarget(const std::string& File, const std::string& Directory, win::HINSTANCE& Error) {
    Error = 0;
    if (IsAddress(File)) return File;
    std::string path = NormalizePath(File);
    if (!path.empty() && path[0] != '/' && !Directory.empty())
        path = IncludeTrailingPathDelimiter(NormalizePath(Directory)) + path;
    path = ExcludeTrailingPathDelimiter(ExpandFileName(path));
    if (FileExists(path) || DirectoryExists(path)) return path;
    std::string parent = ExtractFileDir(path);
    Error = DirectoryExists(parent) ? win::SE_ERR_FNF : win::SE_ERR_PNF;
    return {};
}

void SetShellOpenProgram(const std::string& Program) {
    std::lock_guard<std::mutex> guard(openerLock);
    openerProgram = Program;
}

std::string ShellOpenProgram() {
    std::lock_guard<std::mutex> guard(openerLock);
    return openerProgram.empty() ? kDefaultOpener : openerProgram;
}

int OpenShellProcessHandles() {
    return openProcessHandles;
}

} // namespace sys

namespace win {

HINSTANCE ShellExecute(const void* Owner, const char* Operation, const char* File, const char* Parameters,
                       const char* Directory, int ShowCmd) {
    if (Operation && *Operation && !SameText(Operation, "open")) return SE_ERR_NOASSOC;
    if (!File || !*File) return SE_ERR_FNF;
    HINSTANCE error = 0;
    std::string target = sys::ShellOpenTarget(File, Directory ? Directory : "", error);
    if (target.empty()) return error;
    switch (sys::SpawnDetached({sys::ShellOpenProgram(), target})) {
    case 0:
        return SE_RESULT_STARTED;
    case ENOENT:
        return SE_ERR_NOASSOC;
    case EACCES:
        return SE_ERR_ACCESSDENIED;
    default:
        return SE_ERR_OOM;
    }
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* Info) {
    if (!Info) return false;
    Info->hProcess = nullptr;
    Info->hInstApp = ShellExecute(Info->hwnd, Info->lpVerb, Info->lpFile, Info->lpParameters,
                                  Info->lpDirectory, Info->nShow);
    if (Info->hInstApp <= SE_RESULT_ERROR_LIMIT) return false;
    if (Info->fMask & SEE_MASK_NOCLOSEPROCESS) Info->hProcess = (new sys::ShellProcess)->Handle();
    return true;
}

} // namespace win
