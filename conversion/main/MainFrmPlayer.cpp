// The main window: the preview player controls and their actions. Filled by the work that brings this family;
// until then each handler does nothing and each query answers the neutral value.
#include "conversion/main/MainFrm.h"

void TMainForm::OpenTaskForPreview(DVDConvertTask*, bool) {
    NoteSeam("OpenTaskForPreview");
}

void TMainForm::PreviewPanelResize(TObject*) {}

void TMainForm::PreviewImageMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

void TMainForm::PreviewImageMouseMove(TObject*, TShiftState, int, int) {}

void TMainForm::PreviewImageMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}

void TMainForm::rbSourceMovieClick(TObject*) {}

void TMainForm::cbDeviceChange(TObject*) {}

void TMainForm::tbPreviewLastChange(TObject*) {}

void TMainForm::tbPreviewMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

void TMainForm::tbPreviewMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}

void TMainForm::PreviewPopupMenuPopup(TObject*) {}

void TMainForm::chkPreviewMovieClick(TObject*) {}

void TMainForm::actPlayPreviewExecute(TObject*) {}

void TMainForm::actStopPreviewExecute(TObject*) {
    NoteSeam("actStopPreviewExecute");
}

void TMainForm::actPreviousChapterClickExecute(TObject*) {}

void TMainForm::actNextChapterExecute(TObject*) {}

void TMainForm::actJumpToExecute(TObject*) {}

void TMainForm::actAutoCropExecute(TObject*) {}

void TMainForm::actRestCropExecute(TObject*) {}

void TMainForm::actRenderSourceMovieExecute(TObject*) {}

void TMainForm::actRenderOutputMovieExecute(TObject*) {}

void TMainForm::actResumeDVDSizeExecute(TObject*) {}

void TMainForm::actFixAspectRatioExecute(TObject*) {}
