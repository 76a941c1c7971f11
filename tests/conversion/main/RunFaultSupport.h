// The steps of the tests of a run's faults and endings: the sample DVD's second title converted to WAV
// at a given path, and something striking once its file is being written.
#pragma once

#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The status among a title row's sub-items.
inline constexpr int StatusColumn = TMainForm::TitleListStatusColumn - 1;
inline constexpr unsigned WatchInterval = 10; // ms between looks at the file being written

// Bytes of a file that stood under the final name before the run: not a WAV file at all, so that any
// change shows.
inline std::string EarlierBytes() {
    std::string Bytes;
    for (int I = 0; I < 5000; ++I)
        Bytes += static_cast<char>(I * 7 % 251);
    return Bytes;
}

inline std::string ReadFile(const std::string& Path) {
    return FileBytes(Path);
}

// The temporary file the run writes in Folder, once it holds bytes ("" before).
inline std::string FileBeingWritten(const std::string& Folder) {
    std::error_code Ignored;
    for (const auto& E : std::filesystem::directory_iterator(Folder, Ignored)) {
        const std::string Name = E.path().filename().string();
        if (Name.front() == '.' && E.path().extension() == ".wav" && E.is_regular_file(Ignored) &&
            E.file_size(Ignored) > 0)
            return E.path().string();
    }
    return "";
}

// Hidden entries of Folder: temporary files.
inline std::vector<std::string> HiddenEntries(const std::string& Folder) {
    std::vector<std::string> Names;
    for (const std::string& Name : EntriesOf(Folder))
        if (Name.front() == '.') Names.push_back(Name);
    return Names;
}

// The sample DVD opened with WAV as the output format, the second title checked alone and written at
// Final.
inline DVDConvertTask& OpenForWav(AppHarness& H, TMainForm* F, const std::string& Final) {
    OpenSampleDvd(H, F, [&H](TOutputSettingsForm* D) { PressFormat(H, D, ofcWAV); });
    EXPECT_EQ(F->TaskList.size(), 2u);
    for (DVDConvertTask* T : F->TaskList)
        T->Checked = T->TitleIndex == 1;
    DVDConvertTask& Task = *F->TaskList[1];
    EXPECT_EQ(Task.OutputFileExt, "wav");
    Task.OutputPath = Final;
    return Task;
}

// Start, with Strike run by a timer in the engine's pump once the output holds bytes.
inline void ConvertStriking(AppHarness& H, TMainForm* F, const std::string& Folder,
                            const std::function<void(const std::string& Writing)>& Strike) {
    std::unique_ptr<TTimer> Watch;
    if (Strike) {
        Watch = std::make_unique<TTimer>(nullptr);
        Watch->SetInterval(WatchInterval);
        TTimer* Self = Watch.get();
        Watch->SetOnTimer([Self, Folder, Strike](TObject*) {
            const std::string Writing = FileBeingWritten(Folder);
            if (Writing.empty()) return;
            Self->SetEnabled(false);
            Strike(Writing);
        });
    }
    H.FollowRealTime([&] {
        H.Advance(1000); // not a double click on Start
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
    });
}

} // namespace testing_support
