// The main window: the picture, stream and tag settings panel. Filled by the work that brings this family;
// until then each handler does nothing and each query answers the neutral value.
#include "conversion/main/MainFrm.h"

void TMainForm::LoadTaskSettings(DVDConvertTask*) {}

void TMainForm::SaveTaskSettings(DVDConvertTask*) {}

void TMainForm::FillAudioStreamList(DVDConvertTask*) {}

void TMainForm::FillSubtitleStreamList(DVDConvertTask*) {}

void TMainForm::cbAudioStreamsChange(TObject*) {}

void TMainForm::lbAudioStreamsListBoxClick(TObject*) {}

void TMainForm::cbSubtitleStreamsChange(TObject*) {}

void TMainForm::tbLuminanceGainChange(TObject*) {}

void TMainForm::tbLuminanceOffsetChange(TObject*) {}

void TMainForm::tbVSubtitleOffsetChange(TObject*) {}

void TMainForm::tbVolumeChange(TObject*) {}

void TMainForm::edtLuminanceGainChange(TObject*) {}

void TMainForm::edtLuminanceOffsetChange(TObject*) {}

void TMainForm::edtVSubtitleOffsetChange(TObject*) {}

void TMainForm::edtVolumeChange(TObject*) {}

void TMainForm::GainImageClick(TObject*) {}

void TMainForm::OffsetImageClick(TObject*) {}

void TMainForm::SubtitleVOffsetImageClick(TObject*) {}

void TMainForm::VolumeImageClick(TObject*) {}

void TMainForm::edtCropLeftChange(TObject*) {}

void TMainForm::chkResumeDVDSizeClick(TObject*) {}

void TMainForm::chkAutoShutdownClick(TObject*) {}
