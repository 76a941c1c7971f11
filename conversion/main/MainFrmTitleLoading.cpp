// The main window: opening a source and turning its titles into tasks. Filled by the work that brings this
// family; until then each handler does nothing and each query answers the neutral value.
#include "conversion/main/MainFrm.h"

void TMainForm::actOpenDVDExecute(TObject*) {}

void TMainForm::OpenDVDPopupMenuPopup(TObject*) {}

void TMainForm::mnuOpenDVDClick(TObject*) {}

void TMainForm::mnuClearExistsTasksClick(TObject*) {}

void TMainForm::LoadTitles(TDVDSourceForm*) {}

int TMainForm::GetDefaultAudioStream(int) {
    return 0;
}

int TMainForm::GetDefaultSubtitleStream(int) {
    return 0;
}
