// The main window: the split modes and the custom clip editor. Filled by the work that brings this family;
// until then each handler does nothing and each query answers the neutral value.
#include "conversion/main/MainFrm.h"

void TMainForm::rbByTimeClick(TObject*) {}

void TMainForm::btnNewClipClick(TObject*) {}

void TMainForm::btnDelClipClick(TObject*) {}

void TMainForm::btnSetInPointClick(TObject*) {}

void TMainForm::btnOutPointClick(TObject*) {}

void TMainForm::lvCustomSplitListSelectItem(TObject*, TListItem*, bool) {}

void TMainForm::lvCustomSplitListDrawItem(TCustomListView*, TListItem*, TRect, TOwnerDrawState) {}

void TMainForm::imgStartTimeMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

void TMainForm::imgStartTimeMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}

void TMainForm::imgStartTimeMouseMove(TObject*, TShiftState, int, int) {}

void TMainForm::imgEndTimeMouseMove(TObject*, TShiftState, int, int) {}

void TMainForm::tbPreviewResize(TObject*) {}

void TMainForm::FillClipRow(TListItem*, int) {}

void TMainForm::PlaceClipHandles() {}

void TMainForm::SetClipHint() {}
