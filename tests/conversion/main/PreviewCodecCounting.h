// Counts and records the codec library's scaler and converter calls made by the application, and can
// make the converter fail, through the linker's symbol wrapping of the preview tests' executable.
#pragma once

#include "conversion/main/PreviewGeometry.h"

#include <vector>

namespace testing_support {

struct CodecCalls {
    int ScalersMade = 0;
    std::vector<PreviewScalerSetup> Configured; // in call order
    bool FailInit = false;
    bool FailConvert = false;
    int Converted = 0;
};

// The one record of the process; Reset before each case.
CodecCalls& Codec();
inline void ResetCodecCalls() {
    Codec() = CodecCalls{};
}

} // namespace testing_support
