// The main window: the quick output-format menu. Filled by the work that brings this family; until then each
// handler does nothing and each query answers the neutral value.
#include "conversion/main/MainFrm.h"

void TMainForm::btnOutputFormatClick(TObject*) {
    NoteSeam("btnOutputFormatClick");
}

void TMainForm::OutputFormatPopupMenuPopup(TObject*) {
    NoteSeam("OutputFormatPopupMenuPopup");
}

void TMainForm::mnuSetOutputFormatClick(TObject*) {}
