/*
 * Turns the source kind and path a task stores into the engine call that opens that source, and
 * sets the task's choices on the engine one by one. A drive or an IFO file is one path; anything
 * else is a list, split into files and opened under a scan window.
 */
#include "conversion/main/TaskSource.h"

#include "conversion/Dvdconverttask.h"
#include "conversion/main/RunSupport.h"
#include "conversion/source/WaitScanForm.h"

#include <memory>
#include <string>
#include <vector>

std::vector<std::string> TaskSourcePaths(const DVDConvertTask& Task) {
    if (Task.SourceKind == tskDrive || Task.SourceKind == tskIfoFile) return {Task.SourcePath};
    return SplitFileList(Task.SourcePath);
}

bool OpenTaskSource(DVDEngine* Engine, const DVDConvertTask& Task, TComponent* ScanOwner) {
    if (Task.SourceKind == tskDrive) return Engine->OpenDVDFolder(Task.SourcePath.c_str());
    if (Task.SourceKind == tskIfoFile) return Engine->OpenIFOFile(Task.SourcePath.c_str());
    const std::vector<std::string> Files = TaskSourcePaths(Task);
    // These pointers borrow the text of Files, which must stay alive and unchanged until
    // OpenVOBFiles has returned.
    std::vector<const char*> Paths;
    for (const std::string& F : Files) {
        // Files past the limit are left out silently: the set still opens, with its first
        // kMaxVOBFiles files.
        if (static_cast<int>(Paths.size()) == kMaxVOBFiles) break;
        Paths.push_back(F.c_str());
    }
    std::unique_ptr<TWaitScanForm> Scan(new TWaitScanForm(ScanOwner, nullptr));
    return Engine->OpenVOBFiles(Paths.data(), static_cast<int>(Paths.size()), WaitScanShow, WaitScanProgress,
                                WaitScanClose, Scan.get());
}

void SetEngineTitle(DVDEngine* Engine, const DVDConvertTask& Task) {
    Engine->SetTitle(Task.TitleIndex);
    Engine->SetAngle(Task.AngleIndex);
    Engine->SetAudioStream(Task.AudioStream);
    Engine->SetSubtitleStream(Task.SubtitleStream);
    Engine->SetLuminanceGain(Task.LuminanceGain);
    Engine->SetLuminanceOffset(Task.LuminanceOffset);
    Engine->SetSubtitleOffset(Task.SubtitleOffset);
}
