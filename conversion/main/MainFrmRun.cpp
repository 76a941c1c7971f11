// The main window: the conversion run. Filled by the work that brings this family; until then each
// handler does nothing and each query answers the neutral value.
#include "conversion/main/MainFrm.h"

void TMainForm::btnStartConvertClick(TObject*) {}

void TMainForm::btnStopConvertClick(TObject*) {}

void TMainForm::btnPauseConvertClick(TObject*) {}

void TMainForm::ShowProgressTimerTimer(TObject*) {}

void TMainForm::ShowResultTimerTimer(TObject*) {}

void TMainForm::ConvertTasks() {}

void TMainForm::PrepareEngine(DVDConvertTask*) {}

void TMainForm::SetConvertingState(bool) {}

void TMainForm::SetStatusText(const std::string&) {}

void TMainForm::UpdateProgress() {}

bool TMainForm::IsConverting() {
    NoteSeam("IsConverting");
    return false;
}
