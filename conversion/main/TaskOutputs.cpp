#include "conversion/main/TaskOutputs.h"

#include "platform/core/Files.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest name a folder entry may have, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;
constexpr const char* kTemporaryMark = ".part";

bool IsUtf8Continuation(char C) {
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

// Something stands under the name (a file, a folder, a link).
bool NameTaken(const std::string& Path) {
    struct stat info;
    return ::lstat(Path.c_str(), &info) == 0;
}

// The serials of this process, so that two tasks of one process never meet either.
std::atomic<unsigned> NextSerial{1};

} // namespace

std::string TemporaryOutputPath(const std::string& FinalPath, const std::string& Serial) {
    const std::string Folder = ExtractFilePath(FinalPath);
    const std::string Name = ExtractFileName(FinalPath);
    const std::string Ext = ExtractFileExt(Name);
    std::string Stem = Name.substr(0, Name.size() - Ext.size());
    const std::size_t Fixed =
        1 + 1 + Serial.size() + std::char_traits<char>::length(kTemporaryMark) + Ext.size();
    if (Fixed + Stem.size() > kMaxFileNameBytes) {
        Stem.resize(Fixed < kMaxFileNameBytes ? kMaxFileNameBytes - Fixed : 0);
        // Never half a character.
        while (!Stem.empty() && IsUtf8Continuation(Stem.back()))
            Stem.pop_back();
        if (!Stem.empty() && static_cast<unsigned char>(Stem.back()) >= 0xC0) Stem.pop_back();
    }
    return Folder + "." + Stem + "." + Serial + kTemporaryMark + Ext;
}

std::string TTaskOutputs::Begin(const std::string& FinalPath, std::string& Cause) {
    const std::string Final = NormalizePath(FinalPath);
    // The temporary name may be shortened; the final one could never be made.
    if (ExtractFileName(Final).size() > kMaxFileNameBytes) {
        Cause = SysErrorMessage(ENAMETOOLONG);
        return "";
    }
    const bool Replaces = NameTaken(Final);
    for (;;) {
        const std::string Serial = std::to_string(::getpid()) + "-" + std::to_string(NextSerial++);
        const std::string Temporary = TemporaryOutputPath(Final, Serial);
        // Created here, exclusively: a name another writer holds is passed over.
        const int Fd = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd < 0 && errno == EEXIST) continue;
        if (Fd < 0) {
            Cause = SysErrorMessage(errno);
            return "";
        }
        ::close(Fd);
        FOutputs.push_back({Final, Temporary, Replaces});
        return Temporary;
    }
}

void TTaskOutputs::Drop(const std::string& TemporaryPath) {
    for (auto It = FOutputs.begin(); It != FOutputs.end(); ++It) {
        if (It->Temporary != TemporaryPath) continue;
        ::unlink(It->Temporary.c_str());
        FOutputs.erase(It);
        return;
    }
}

void TTaskOutputs::Abandon(const TOutput& Output) {
    if (Output.Replaces || !RenameFile(Output.Temporary, Output.Final)) ::unlink(Output.Temporary.c_str());
}

bool TTaskOutputs::Finish(bool Completed, std::string& Cause) {
    std::vector<TOutput> Outputs;
    Outputs.swap(FOutputs);
    std::size_t Done = 0;
    if (Completed) {
        // Every file must still be there before any replaces an earlier one: a task whose folder was
        // removed meanwhile has not completed.
        bool Whole = true;
        for (const TOutput& Output : Outputs)
            if (!FileExists(Output.Temporary)) {
                Cause = SysErrorMessage(ENOENT);
                Whole = false;
                break;
            }
        for (; Whole && Done < Outputs.size(); ++Done)
            if (!RenameFileReplacing(Outputs[Done].Temporary, Outputs[Done].Final)) {
                Cause = SysErrorMessage(errno);
                Whole = false;
                break;
            }
        if (Whole) return true;
    }
    for (std::size_t I = Done; I < Outputs.size(); ++I)
        Abandon(Outputs[I]);
    return false;
}
