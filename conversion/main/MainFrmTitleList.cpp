// The main window: the owner-drawn, grouped title list and its popup menu. Filled by the work that brings
// this family; until then each handler does nothing and each query answers the neutral value.
#include "conversion/main/MainFrm.h"

void TMainForm::lvTitlesDrawItem(TCustomListView*, TListItem*, TRect, TOwnerDrawState) {}

void TMainForm::lvTitlesDrawHeaderSection(TCanvas*, TListColumn*, bool, const TRect&) {}

void TMainForm::lvTitlesMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}

void TMainForm::lvTitlesKeyPress(TObject*, char&) {}

void TMainForm::TitlesPopupMenuPopup(TObject*) {}

void TMainForm::mnuRemoveClick(TObject*) {}

void TMainForm::mnuClearClick(TObject*) {}

void TMainForm::mnuCheckClick(TObject*) {}

void TMainForm::mnuUncheckClick(TObject*) {}

void TMainForm::mnuCheckAllClick(TObject*) {}

void TMainForm::mnuUncheckAllClick(TObject*) {}

void TMainForm::mnuCheckAllChaptersClick(TObject*) {}

void TMainForm::mnuUncheckAllChaptersClick(TObject*) {}

void TMainForm::mnuSelectAllClick(TObject*) {}

void TMainForm::mnuSelectAllChildrenClick(TObject*) {}

void TMainForm::RebuildTitleList() {}

void TMainForm::ClearTitleList() {}

void TMainForm::TitleSelectionChanged() {}
