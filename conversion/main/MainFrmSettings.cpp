// The main window: the picture, stream and tag settings panel. Filled by the work that brings this family;
// until then each handler does nothing and each query answers the neutral value.
#include "conversion/main/MainFrm.h"

#include "conversion/Dvdconverttask.h"
#include "platform/gui/Image.h"
#include "platform/gui/Shapes.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinTrackBar.h"

// Until the panel fills its values, loading only enables the panel and the preview controls for an
// available task, and without one disables them and shows the no-preview picture.
void TMainForm::LoadTaskSettings(DVDConvertTask* Task) {
    NoteSeam("LoadTaskSettings");
    const bool Enabled = Task != nullptr && Task->Available;
    for (TControl* C : std::initializer_list<TControl*>{cbAudioStreams,
                                                        cbSubtitleStreams,
                                                        tbLuminanceGain,
                                                        tbLuminanceOffset,
                                                        tbVSubtitleOffset,
                                                        edtLuminanceGain,
                                                        edtLuminanceOffset,
                                                        edtVSubtitleOffset,
                                                        tbVolume,
                                                        edtVolume,
                                                        GainImage,
                                                        OffsetImage,
                                                        SubtitleVOffsetImage,
                                                        VolumeImage,
                                                        edtCropLeft,
                                                        edtCropRight,
                                                        edtCropTop,
                                                        edtCropBottom,
                                                        chkResumeDVDSize,
                                                        chkFixAspectRatio,
                                                        btnAutoCrop,
                                                        btnCropReset,
                                                        rbCustomSplit,
                                                        rbByOutputSize,
                                                        rbByChapter,
                                                        rbByTime,
                                                        edtByOutputSizeValue,
                                                        edtByDurationValue,
                                                        btnNewClip,
                                                        btnDelClip,
                                                        btnSetInPoint,
                                                        btnOutPoint,
                                                        lvCustomSplitList,
                                                        edtVideoTagTitle,
                                                        edtVideoTagAuthor,
                                                        edtVideoTagYear,
                                                        edtVideoTagCopyright,
                                                        edtVideoTagComment,
                                                        edtAudioTagName,
                                                        edtAudioTagArtist,
                                                        edtAudioTagAlbum,
                                                        edtAudioTagGenre,
                                                        edtAudioTagYear,
                                                        tbPreview,
                                                        btnPlay,
                                                        btnStopPlay,
                                                        btnPreviousChapter,
                                                        btnNextChapter,
                                                        btnJumpTo,
                                                        rbSourceMovie,
                                                        rbOutputMovie,
                                                        cbDevice})
        C->SetEnabled(Enabled);
    if (Enabled) return;
    for (TControl* C : std::initializer_list<TControl*>{imgStartTime, StartEndTimeShape, imgEndTime})
        C->SetVisible(false);
    PreviewImage->PopupMenu = nullptr;
    ShowNoPreviewPicture();
    ADImage->SetVisible(true);
}

void TMainForm::SaveTaskSettings(DVDConvertTask*) {
    NoteSeam("SaveTaskSettings");
}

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
