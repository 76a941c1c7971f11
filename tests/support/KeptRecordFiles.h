// The files in the program's records of kept results (KeptRecords.h), found wherever they stand in it.
#pragma once

#include "platform/core/KeptRecords.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

// The paths of the files under the records' folder whose names end in Ending ("" : every file), in
// order.
inline std::vector<std::string> KeptRecordFiles(const std::string& Ending = ".kept") {
    std::vector<std::string> Found;
    std::error_code Ignored;
    for (auto It = std::filesystem::recursive_directory_iterator(KeptRecordsFolder(), Ignored);
         It != std::filesystem::recursive_directory_iterator(); It.increment(Ignored)) {
        const std::string Path = It->path().string();
        if (!It->is_directory(Ignored) && Path.ends_with(Ending)) Found.push_back(Path);
    }
    std::sort(Found.begin(), Found.end());
    return Found;
}

} // namespace testing_support
