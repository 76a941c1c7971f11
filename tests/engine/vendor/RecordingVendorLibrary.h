#pragma once
// The test side of the recording vendor library: it is loaded once more by its path (the same module
// the wrappers load) to read its log and set its answers.
#include "engine/vendor/VendorEntryPoints.h"

#include <string>
#include <vector>

using RecordingResetProc = void (*)();
using RecordingLogProc = std::vector<std::string>* (*)();
using RecordingSetResultProc = void (*)(const char* Name, long long Value);
using RecordingSetNamesProc = void (*)(const char* Name, const std::vector<std::string>* Names);
