// The main window: the output set-up and the engine's callbacks. Filled by the work that brings this family;
// until then each handler does nothing and each query answers the neutral value.
#include "conversion/main/MainFrm.h"

void TMainForm::ConvertingPreviewTimerTimer(TObject*) {}

bool TMainForm::OpenOutput(const VideoFrameDesc*, const AudioStreamDesc*) {
    return false;
}

bool TMainForm::CloseOutput() {
    return false;
}

std::int64_t TMainForm::GetOutputSize() {
    return 0;
}

std::int64_t TMainForm::GetOutputFileSize() {
    return 0;
}

bool TMainForm::EncodeVideoFrame(const std::uint8_t*, std::int32_t, std::int32_t) {
    return false;
}

bool TMainForm::EncodeAudioSamples(const std::int16_t*, std::uint32_t) {
    return false;
}

void TMainForm::CopyConvertingPreviewFrame(const std::uint8_t*, std::int32_t, std::int32_t) {}
