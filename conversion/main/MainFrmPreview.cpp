// The main window: the preview picture. Filled by the work that brings this family; until then each
// handler does nothing and each query answers the neutral value.
#include "conversion/main/MainFrm.h"

void TMainForm::PreviewTimerTimer(TObject*) {}

void TMainForm::PreviewImageResize(TObject*) {
    NoteSeam("PreviewImageResize");
}

void TMainForm::RefreshPreviewFrame() {
    NoteSeam("RefreshPreviewFrame");
}

void TMainForm::SetPreviewUnsqueeze(bool) {
    NoteSeam("SetPreviewUnsqueeze");
}

void TMainForm::ApplyPreviewFilters() {}

void TMainForm::AutoCrop() {}

bool TMainForm::CopyPreviewFrame(const std::uint8_t*, const VideoFrameDesc*) {
    NoteSeam("CopyPreviewFrame");
    return false;
}
