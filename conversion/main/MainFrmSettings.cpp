// The main window: the picture, stream and tag settings panel. Loading fills the controls from a task
// without a word to the engine (only the frame refresh reaches it); saving copies them back; the live
// handlers send each change to the engine at once so that the preview shows it.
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

#include "app/VantlorSettings.h"
#include "platform/gui/ListViews.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/extra/SkinPageControl.h"

#include <cmath>

namespace {

// Sets a control's value with its handler detached, so that the handler does not run.
template <class Control, class Owner, class Set>
void Quietly(Control* C, TNotifyEvent Owner::*Handler, Set&& Do) {
    // The handler is named by a pointer to member, so one helper serves each kind of control here,
    // whatever the event's field is called. It goes back only after Do returns, so Do should hold
    // the assignment and nothing that relies on the handler.
    TNotifyEvent Saved = C->*Handler;
    C->*Handler = nullptr;
    Do();
    C->*Handler = Saved;
}

// One step of the volume bar is 0.1 in the task's Volume. Loading divides by this and saving
// multiplies by it, so both must use the same constant or a volume would shift each time a task is
// shown and saved.
constexpr double kVolumeBarStep = 0.1;
constexpr int kPercent = 100;

// The bars and spin edits come in pairs whose handlers set each other. Setting the partner through
// these helpers keeps a change from bouncing back and from reaching the engine twice.
void SetSpin(TspSkinSpinEdit* E, double V) {
    Quietly(E, &TspSkinSpinEdit::OnChange, [&] { E->SetValue(V); });
}

void SetTrack(TspSkinTrackBar* T, int V) {
    Quietly(T, &TspSkinTrackBar::OnChange, [&] { T->SetValue(V); });
}

void SetCheck(TspSkinCheckRadioBox* B, bool V) {
    Quietly(B, &TspSkinCheckRadioBox::OnClick, [&] { B->SetChecked(V); });
}

} // namespace

// Runs an engine call with the busy cursor and Start disabled, giving Start its state back after.
template <class Call> static void WithEngine(TspSkinButton* Start, Call&& Do) {
    // Read before the button is disabled below, so that a Start button that was already disabled
    // is not switched on by a settings change.
    const bool WasEnabled = Start->Enabled();
    const TCursor Cursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    Start->SetEnabled(false);
    // Without an engine the call is skipped, but the cursor and the button are still restored, and
    // the calling handler goes on to update its paired control.
    if (DVDEngine* E = TheDVDEngine()) Do(E);
    Start->SetEnabled(WasEnabled);
    Screen->SetCursor(Cursor);
}

void TMainForm::LoadTaskSettings(DVDConvertTask* Task) {
    // No task and an unavailable task are handled alike: the panel is disabled, emptied, and shows
    // no preview.
    const bool Enabled = Task != nullptr && Task->Available;
    // While this is null SaveTaskSettings returns at once, so a save that comes in the middle of
    // loading cannot write half-filled controls into a task.
    PanelTask = nullptr; // set again below once the task's values are in the controls
    // The audio stream list is the panel's too: left enabled, a stream picked there would reach the
    // engine and no task.
    for (TControl* C : std::initializer_list<TControl*>{lbAudioStreams,
                                                        cbAudioStreams,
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
    if (!Enabled) {
        // The streams listed belong to the title shown before (the last one of a batch, or the one
        // clicked before an unavailable title): nothing of it stays to be picked.
        lbAudioStreams->Items()->Clear();
        // Emptying the list is no choice of a subtitle stream, so cbSubtitleStreamsChange must not
        // pass an index on to the engine.
        Quietly(cbSubtitleStreams, &TspSkinComboBox::OnChange, [&] { cbSubtitleStreams->Items()->Clear(); });
        // Nor do its clips and its tags stay to be read as if they were some task's.
        lvCustomSplitList->Items()->Clear();
        for (TspSkinEdit* Tag : {edtVideoTagTitle, edtVideoTagAuthor, edtVideoTagCopyright,
                                 edtVideoTagComment, edtAudioTagName, edtAudioTagArtist, edtAudioTagAlbum})
            Tag->SetText("");
        for (TspSkinComboBox* Tag : {edtVideoTagYear, edtAudioTagGenre, edtAudioTagYear})
            Tag->SetText("");
        // The clip handles and the bar between them mark a clip of a title no longer shown.
        // lvCustomSplitListSelectItem brings them back when a clip row is selected in custom mode.
        for (TControl* C : std::initializer_list<TControl*>{imgStartTime, StartEndTimeShape, imgEndTime})
            C->SetVisible(false);
        PreviewImage->PopupMenu = nullptr;
        ShowNoPreviewPicture();
        ADImage->SetVisible(true);
        // PanelTask stays null on this path, so the emptied controls are never saved over a task.
        return;
    }
    ADImage->SetVisible(false);
    // The lists are filled before their index is set, because the index refers to the rows just
    // added.
    FillAudioStreamList(Task);
    lbAudioStreams->SetItemIndex(Task->AudioStream);
    FillSubtitleStreamList(Task);
    Quietly(cbSubtitleStreams, &TspSkinComboBox::OnChange,
            [&] { cbSubtitleStreams->SetItemIndex(Task->SubtitleStream); });
    SetTrack(tbLuminanceGain, Task->LuminanceGain);
    SetSpin(edtLuminanceGain, Task->LuminanceGain);
    SetTrack(tbLuminanceOffset, Task->LuminanceOffset);
    SetSpin(edtLuminanceOffset, Task->LuminanceOffset);
    SetTrack(tbVSubtitleOffset, Task->SubtitleOffset);
    SetSpin(edtVSubtitleOffset, Task->SubtitleOffset);
    // The division can land just under a whole step and the cast cuts downwards: 0.3 / 0.1 gives
    // 2.9999999999999996, which would become 2. The 1e-9 lifts it to 3, while a volume between
    // steps, such as 0.57, still goes down to 5.
    SetTrack(tbVolume, static_cast<int>(Task->Volume / kVolumeBarStep + 1e-9));
    // The percentage comes from the bar and not from the task's Volume, so that both controls
    // agree after the rounding above.
    SetSpin(edtVolume, VolumePercent(tbVolume->Value()));
    SetSpin(edtCropLeft, Task->Crop.Left);
    SetSpin(edtCropRight, Task->Crop.Right);
    SetSpin(edtCropTop, Task->Crop.Top);
    SetSpin(edtCropBottom, Task->Crop.Bottom);
    SetCheck(chkResumeDVDSize, Task->ResumeDVDSize);
    // The check box was set with its handler detached, so the unsqueeze that its click would have
    // set is applied here by hand.
    SetPreviewUnsqueeze(Task->ResumeDVDSize);
    SetCheck(chkFixAspectRatio, Task->FixAspectRatio);
    // The four crop edits were set quietly, so their shared handler is called once here, after the
    // last of them, instead of once for each edit.
    edtCropLeftChange(edtCropLeft);
    // The position in this array is the SplitMode value: 0 custom clips, 1 output size, 2 chapter,
    // 3 time. rbByTimeClick stores the same numbers, so reordering the array would check the wrong
    // button.
    TspSkinCheckRadioBox* const Modes[] = {rbCustomSplit, rbByOutputSize, rbByChapter, rbByTime};
    for (std::size_t I = 0; I < std::size(Modes); ++I)
        SetCheck(Modes[I], I == Task->SplitMode);
    SetSpin(edtByOutputSizeValue, Task->SplitSizeMB);
    SetSpin(edtByDurationValue, Task->SplitMinutes);
    // Rows are added in clip order because the editor finds a clip by its row's index. FillClipRow
    // reads the clips of CurrentTask, not of Task, so Task must already be the current task when
    // this runs.
    lvCustomSplitList->Items()->Clear();
    for (int I = 0; I < static_cast<int>(Task->Clips.size()); ++I)
        FillClipRow(lvCustomSplitList->Items()->Add(), I);
    // This comes after the split buttons are set, since the list's selection handler shows the
    // clip handles only while rbCustomSplit is checked.
    if (lvCustomSplitList->Items()->Count() > 0) lvCustomSplitList->Items()->Item(0)->SetSelected(true);
    // Just one of the two tag pages is visible, and SaveTaskSettings looks at that visibility to
    // decide which set of tags to write.
    const bool Video = Task->IsVideoTask();
    tsMetadata->SetTabVisible(Video);
    tsAudioMetadata->SetTabVisible(!Video);
    if (Video) {
        edtVideoTagTitle->SetText(Task->VideoTags.Title);
        edtVideoTagAuthor->SetText(Task->VideoTags.Author);
        edtVideoTagYear->SetText(Task->VideoTags.Year);
        edtVideoTagCopyright->SetText(Task->VideoTags.Copyright);
        edtVideoTagComment->SetText(Task->VideoTags.Comment);
    } else {
        edtAudioTagName->SetText(Task->AudioTags.Name);
        edtAudioTagArtist->SetText(Task->AudioTags.Artist);
        edtAudioTagAlbum->SetText(Task->AudioTags.Album);
        edtAudioTagGenre->SetText(Task->AudioTags.Genre);
        edtAudioTagYear->SetText(Task->AudioTags.Year);
    }
    // The bar counts milliseconds while the task holds seconds, so a title of 5400.5 s gives a
    // maximum of 5400500. The maximum is set before the position, so that the position is placed
    // in this title's range and not in the last one's.
    tbPreview->SetMaxValue(static_cast<int>(Task->TitleInfo.Duration * 1000));
    SetTrack(tbPreview, static_cast<int>(Task->PreviewPosition * 1000));
    // From here on SaveTaskSettings accepts the panel as showing this task.
    PanelTask = Task;
    RefreshPreviewFrame();
}

// The argument is not used: the values go to CurrentTask. Save before CurrentTask is moved to
// another task, because afterwards it no longer equals PanelTask and the panel's edits are
// dropped.
void TMainForm::SaveTaskSettings(DVDConvertTask*) {
    DVDConvertTask* Task = CurrentTask;
    // A panel that does not show this task's values (never loaded, or disabled for an unavailable
    // task) would overwrite the task with whatever the controls hold.
    if (Task == nullptr || Task != PanelTask) return;
    Task->PreviewPosition = tbPreview->Value() * 0.001;
    // The row numbers serve as stream numbers, which holds only while the two fill methods add one
    // row per stream text in the order they receive them.
    Task->AudioStream = lbAudioStreams->ItemIndex();
    Task->SubtitleStream = cbSubtitleStreams->ItemIndex();
    Task->LuminanceGain = tbLuminanceGain->Value();
    Task->LuminanceOffset = tbLuminanceOffset->Value();
    Task->SubtitleOffset = tbVSubtitleOffset->Value();
    // Bar position 7 is stored as 0.7000000000000001, and loading turns that back into 7, so
    // showing and saving a task again does not make its volume drift.
    Task->Volume = tbVolume->Value() * kVolumeBarStep;
    // The values are placed by position: left, right, top, bottom. All four have the same type, so
    // a swapped pair would compile and crop the wrong sides.
    Task->Crop = {
        static_cast<std::int32_t>(edtCropLeft->Value()), static_cast<std::int32_t>(edtCropRight->Value()),
        static_cast<std::int32_t>(edtCropTop->Value()), static_cast<std::int32_t>(edtCropBottom->Value())};
    Task->ResumeDVDSize = chkResumeDVDSize->Checked();
    Task->FixAspectRatio = chkFixAspectRatio->Checked();
    // Only the chosen mode's own value is written. Going from 700 MB by size to 10 minutes by time
    // stores the 10 and leaves the task's SplitSizeMB as it was. Clips are not copied, since the
    // clip editor changes them in the task directly.
    if (rbCustomSplit->Checked()) {
        Task->SplitMode = tsmCustomClips;
    } else if (rbByOutputSize->Checked()) {
        Task->SplitMode = 1;
        Task->SplitSizeMB = static_cast<std::int32_t>(edtByOutputSizeValue->Value());
    } else if (rbByTime->Checked()) {
        Task->SplitMode = 3;
        Task->SplitMinutes = static_cast<std::int32_t>(edtByDurationValue->Value());
    } else {
        // By chapter is also what is stored if none of the buttons is checked, the same fallback
        // as in rbByTimeClick.
        Task->SplitMode = 2;
    }
    // The texts are placed by position too, and in another order than the one they are loaded in:
    // the year comes last, and the audio genre goes before the album. Keep the order in step with
    // the tag structures.
    if (tsMetadata->TabVisible())
        Task->VideoTags = {edtVideoTagTitle->Text(), edtVideoTagAuthor->Text(), edtVideoTagCopyright->Text(),
                           edtVideoTagComment->Text(), edtVideoTagYear->Text()};
    else
        Task->AudioTags = {edtAudioTagName->Text(), edtAudioTagArtist->Text(), edtAudioTagGenre->Text(),
                           edtAudioTagAlbum->Text(), edtAudioTagYear->Text()};
}

void TMainForm::FillAudioStreamList(DVDConvertTask* Task) {
    lbAudioStreams->Items()->Clear();
    for (const std::string& Line : AudioStreamTexts(Task->TitleInfo))
        lbAudioStreams->Items()->Add(Line);
}

void TMainForm::FillSubtitleStreamList(DVDConvertTask* Task) {
    cbSubtitleStreams->Items()->Clear();
    for (const std::string& Line : SubtitleStreamTexts(Task->TitleInfo))
        cbSubtitleStreams->Items()->Add(Line);
}

void TMainForm::cbAudioStreamsChange(TObject*) {
    WithEngine(btnStartConvert, [&](DVDEngine* E) { E->SetAudioStream(cbAudioStreams->ItemIndex()); });
}

void TMainForm::lbAudioStreamsListBoxClick(TObject*) {
    // A click that leaves no row selected has no stream to send.
    if (lbAudioStreams->ItemIndex() < 0) return;
    WithEngine(btnStartConvert, [&](DVDEngine* E) { E->SetAudioStream(lbAudioStreams->ItemIndex()); });
}

void TMainForm::cbSubtitleStreamsChange(TObject*) {
    WithEngine(btnStartConvert, [&](DVDEngine* E) { E->SetSubtitleStream(cbSubtitleStreams->ItemIndex()); });
}

void TMainForm::tbLuminanceGainChange(TObject*) {
    WithEngine(btnStartConvert, [&](DVDEngine* E) { E->SetLuminanceGain(tbLuminanceGain->Value()); });
    // The edit follows quietly, since its own handler would send the same gain to the engine
    // again.
    SetSpin(edtLuminanceGain, tbLuminanceGain->Value());
}

void TMainForm::tbLuminanceOffsetChange(TObject*) {
    WithEngine(btnStartConvert, [&](DVDEngine* E) { E->SetLuminanceOffset(tbLuminanceOffset->Value()); });
    SetSpin(edtLuminanceOffset, tbLuminanceOffset->Value());
}

void TMainForm::tbVSubtitleOffsetChange(TObject*) {
    WithEngine(btnStartConvert, [&](DVDEngine* E) { E->SetSubtitleOffset(tbVSubtitleOffset->Value()); });
    SetSpin(edtVSubtitleOffset, tbVSubtitleOffset->Value());
}

void TMainForm::edtLuminanceGainChange(TObject*) {
    // The edit holds a double and the cast cuts towards zero, so 12.7 becomes 12. The engine and
    // the bar both get this one integer and cannot disagree.
    const int V = static_cast<int>(edtLuminanceGain->Value());
    WithEngine(btnStartConvert, [&](DVDEngine* E) { E->SetLuminanceGain(V); });
    SetTrack(tbLuminanceGain, V);
}

void TMainForm::edtLuminanceOffsetChange(TObject*) {
    const int V = static_cast<int>(edtLuminanceOffset->Value());
    WithEngine(btnStartConvert, [&](DVDEngine* E) { E->SetLuminanceOffset(V); });
    SetTrack(tbLuminanceOffset, V);
}

void TMainForm::edtVSubtitleOffsetChange(TObject*) {
    const int V = static_cast<int>(edtVSubtitleOffset->Value());
    WithEngine(btnStartConvert, [&](DVDEngine* E) { E->SetSubtitleOffset(V); });
    SetTrack(tbVSubtitleOffset, V);
}

void TMainForm::tbVolumeChange(TObject*) {
    SetSpin(edtVolume, VolumePercent(tbVolume->Value()));
    // The engine does not get the bar's value as it stands: position 7 becomes 0.7, which
    // TaskVolumeFactor turns into the factor to send.
    const double Factor = TaskVolumeFactor(tbVolume->Value() * kVolumeBarStep);
    WithEngine(btnStartConvert, [&](DVDEngine* E) { E->SetVolume(Factor); });
}

void TMainForm::edtVolumeChange(TObject*) {
    SetTrack(tbVolume, static_cast<int>(edtVolume->Value() * VolumeBarFull / kPercent + 1e-9));
}

void TMainForm::GainImageClick(TObject*) {
    // The bar's handler is left attached here, unlike in SetTrack, so this one assignment also
    // sends the gain to the engine and updates the edit. The other three picture clicks work the
    // same way.
    tbLuminanceGain->SetValue(kTaskDefaultLuminanceGain);
}

void TMainForm::OffsetImageClick(TObject*) {
    tbLuminanceOffset->SetValue(0);
}

void TMainForm::SubtitleVOffsetImageClick(TObject*) {
    tbVSubtitleOffset->SetValue(0);
}

void TMainForm::VolumeImageClick(TObject*) {
    tbVolume->SetValue(VolumeBarFull);
}

void TMainForm::edtCropLeftChange(TObject*) {
    // A crop change makes no engine call of its own here. It shows through the frame refresh and
    // reaches the task only in SaveTaskSettings.
    RefreshPreviewFrame();
}

void TMainForm::chkResumeDVDSizeClick(TObject*) {
    SetPreviewUnsqueeze(chkResumeDVDSize->Checked());
}

void TMainForm::chkAutoShutdownClick(TObject*) {
    // This option belongs to the application's settings and not to a task, so it is stored at once
    // and has no part in loading or saving a task.
    GetVantlorSettings()->Shutdown = chkAutoShutdown->Checked();
}
