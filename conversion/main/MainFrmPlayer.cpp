// The main window: the preview player controls and their actions. Opening a task for preview sets the
// engine up with the task's title, streams, picture values and volume; play, stop, the chapters, the
// jump and the position bar move the engine; the picture itself is drawn by the preview.
#include "conversion/main/MainFrm.h"

#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "app/dialogs/JumpToFrm.h"
#include "app/dialogs/PreviewPromptFrm.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/PreviewGeometry.h"
#include "conversion/main/PreviewPictures.h"
#include "conversion/main/RunSupport.h"
#include "conversion/main/TaskSource.h"
#include "engine/codec/CodecLibrary.h"
#include "platform/gui/Image.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinPageControl.h"
#include "skin/menus/SkinPopupMenu.h"

#include <algorithm>
#include <memory>

namespace {

constexpr double SecondsPerMillisecond = 0.001;
constexpr int MillisecondsPerSecond = 1000;
constexpr int SecondsPerHour = 3600;
constexpr int SecondsPerMinute = 60;
// A playing preview's pictures are handed out by the engine when the UI thread asks for them. A timer
// asks, rather than the loop's idle hook: timer messages are dispatched by every loop alike (the main
// loop, a dialog's modal loop, a menu's or the engine's own while it scans), they keep coming while
// other messages flow, and they follow the test clock. Twice per PAL frame period keeps each picture
// within half a frame of its time.
constexpr unsigned PreviewPumpIntervalMs = 20;
// How often the window asks whether the engine found its source gone: the engine looks off this
// thread (about once a second), so a tick costs a question and no look at the disc.
constexpr unsigned SourceWatchIntervalMs = 500;

// The engine draws a stopped preview's new position only when asked for the frame (a playing one
// goes on from there by itself).
void ShowPosition(TMainForm& F) {
    F.RefreshPreviewFrame();
}

} // namespace

void TMainForm::OpenTaskForPreview(DVDConvertTask* Task, bool Reopen) {
    MyCursor Hourglass(crHourGlass);
    if (PreviewFrameBuffer) FreeFrameBuffer(PreviewFrameBuffer);
    PreviewFrameBuffer = nullptr;
    DVDEngine* Engine = TheDVDEngine();
    if (!Engine || !Task || !Task->Available || Task == PreviewTask) return;

    const bool WasEnabled = btnStartConvert->Enabled();
    btnStartConvert->SetEnabled(false);
    if (Engine->IsPlaying()) actStopPreviewExecute(this);
    if (Reopen) {
        // The engine lets messages flow while it scans a VOB set: the window takes no input meanwhile,
        // so that no click reaches the engine inside its own scan.
        SetEnabled(false);
        const bool Opened = OpenTaskSource(Engine, *Task, this);
        SetEnabled(true);
        if (!Opened) {
            // Not this task's source: the task shows nothing rather than whatever the engine still holds.
            btnStartConvert->SetEnabled(WasEnabled);
            ShowNoPreviewPicture();
            PreviewImage->SetScaleMode(smStretch);
            return;
        }
    }
    Engine->SetCallbacks(&Callbacks);
    SetEngineTitle(Engine, *Task);
    Engine->SetVolume(TaskVolumeFactor(Task->Volume));
    if (Task->PreviewPosition != 0.0) Engine->Seek(Task->PreviewPosition);
    PreviewTask = Task;
    btnStartConvert->SetEnabled(WasEnabled);
    // The task's own preview tells its failure, though the one before told the same words.
    PreviewFailureTold.clear();
    ShowPosition(*this);
}

void TMainForm::PreviewPanelResize(TObject*) {
    if (ADImage->Visible()) FitBannerPicture(ADImage, StdImage->Picture()->Graphic());
}

// The picture's mouse handlers are there for the window's form description; they do nothing.
void TMainForm::PreviewImageMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

void TMainForm::PreviewImageMouseMove(TObject*, TShiftState, int, int) {}

void TMainForm::PreviewImageMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}

void TMainForm::rbSourceMovieClick(TObject*) {
    RefreshPreviewFrame();
}

void TMainForm::cbDeviceChange(TObject*) {
    rbOutputMovie->SetCaption(cbDevice->Text());
    rbOutputMovie->SetChecked(true);
}

void TMainForm::tbPreviewLastChange(TObject*) {
    DVDEngine* Engine = TheDVDEngine();
    if (!Engine) return;
    Engine->Seek(tbPreview->Value() * SecondsPerMillisecond);
    ShowPosition(*this);
}

void TMainForm::tbPreviewMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    PreviewBarHeld = true;
}

void TMainForm::tbPreviewMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    PreviewBarHeld = false;
    // A click on the bar beside its thumb moves the preview to that place; a thumb dragged moves
    // it when the bar reports the thumb let go.
    if (Button != mbLeft || tbPreview->Dragging()) return;
    tbPreview->SetValue(tbPreview->ValueAt(X, Y));
    tbPreviewLastChange(tbPreview);
}

void TMainForm::PreviewPopupMenuPopup(TObject*) {
    mnuRenderSourceMovie->SetChecked(rbSourceMovie->Checked());
    mnuRenderOutputMovie->SetChecked(!rbSourceMovie->Checked());
    mnuResumeDVDSize->SetChecked(chkResumeDVDSize->Checked());
    mnuFixAspectRatio->SetChecked(chkFixAspectRatio->Checked());
}

void TMainForm::chkPreviewMovieClick(TObject*) {
    GetVantlorSettings()->PreviewMovie = chkPreviewMovie->Checked();
}

namespace {

bool PreviewNeedsPump(DVDEngine* Engine) {
    return Engine && (Engine->IsPlaying() || Engine->PreviewPending());
}

} // namespace

void TMainForm::ShowPreviewWaiting(bool Waiting) {
    if (Waiting == PreviewWaiting) return;
    PreviewWaiting = Waiting;
    const TCursor Cursor = Waiting ? crHourGlass : crDefault;
    PreviewImage->SetCursor(Cursor);
    spSkinStatusBar1->SetCursor(Cursor);
    if (!Waiting || PreviewFrameBuffer || !CurrentTask) return;
    TBitmap32 Nothing;
    Nothing.SetSize(std::max(PreviewImage->Width(), 1), std::max(PreviewImage->Height(), 1));
    Nothing.Clear(clBlack32);
    PreviewImage->SetBitmap(&Nothing);
}

void TMainForm::TellPreviewFailure() {
    DVDEngine* Engine = TheDVDEngine();
    const std::string Failure = Engine ? Engine->GetPreviewFailure() : "";
    if (Failure == PreviewFailureTold) return;
    PreviewFailureTold = Failure;
    if (Failure.empty()) return;
    SetStatusText(CauseSentence(Failure));
    ShowNoPreviewPicture();
    PreviewImage->SetScaleMode(smStretch);
}

void TMainForm::PumpPreviewWhileNeeded() {
    DVDEngine* Engine = TheDVDEngine();
    ShowPreviewWaiting(Engine && Engine->PreviewPending());
    TellPreviewFailure();
    if (!PreviewNeedsPump(Engine)) {
        if (PreviewPumpTimer) PreviewPumpTimer->SetEnabled(false);
        return;
    }
    if (!PreviewPumpTimer) {
        PreviewPumpTimer = new TTimer(this);
        PreviewPumpTimer->SetName("PreviewPumpTimer");
        PreviewPumpTimer->SetInterval(PreviewPumpIntervalMs);
        PreviewPumpTimer->SetOnTimer([this](TObject*) {
            PumpDVDEnginePreview();
            DVDEngine* Pumped = TheDVDEngine();
            ShowPreviewWaiting(Pumped && Pumped->PreviewPending());
            TellPreviewFailure();
            if (!PreviewNeedsPump(Pumped)) PreviewPumpTimer->SetEnabled(false);
        });
    }
    PreviewPumpTimer->SetEnabled(true);
}

void TMainForm::StartSourceWatch() {
    SourceWatchTimer = new TTimer(this);
    SourceWatchTimer->SetName("SourceWatchTimer");
    SourceWatchTimer->SetInterval(SourceWatchIntervalMs);
    SourceWatchTimer->SetOnTimer([this](TObject*) {
        WatchDVDEngineSource();
        TellPreviewFailure();
    });
    SourceWatchTimer->SetEnabled(true);
}

void TMainForm::actPlayPreviewExecute(TObject*) {
    DVDEngine* Engine = TheDVDEngine();
    if (!Engine) return;
    Engine->Play(GetPreviewMode());
    PumpPreviewWhileNeeded();
}

void TMainForm::actStopPreviewExecute(TObject*) {
    if (DVDEngine* Engine = TheDVDEngine()) Engine->Stop();
    // A picture still to come from the disc is shown once it is there.
    PumpPreviewWhileNeeded();
}

static void GoToChapter(TMainForm& F, int Step) {
    DVDConvertTask* Task = F.CurrentTask;
    DVDEngine* Engine = TheDVDEngine();
    if (!Task || !Engine) return;
    const DVDTitleInfo& Info = Task->TitleInfo;
    const int Count = std::min(Info.ChapterCount, kMaxTitleChapters);
    Engine->SeekToChapter(
        ChapterTarget(Info.ChapterLengths, Count, F.tbPreview->Value() * SecondsPerMillisecond, Step));
    F.tbPreview->SetValue(static_cast<int>(Engine->GetPosition() * MillisecondsPerSecond));
    ShowPosition(F);
}

void TMainForm::actPreviousChapterClickExecute(TObject*) {
    GoToChapter(*this, -1);
}

void TMainForm::actNextChapterExecute(TObject*) {
    GoToChapter(*this, +1);
}

void TMainForm::actJumpToExecute(TObject*) {
    DVDEngine* Engine = TheDVDEngine();
    if (!CurrentTask || !Engine) return;
    const int S = tbPreview->Value() / MillisecondsPerSecond;
    const int Hours = S / SecondsPerHour;
    const int Minutes = (S - Hours * SecondsPerHour) / SecondsPerMinute;
    const int Seconds = S - Hours * SecondsPerHour - Minutes * SecondsPerMinute;
    // One dialog per jump, gone with it: dialogs kept until the window closes would pile up.
    auto Jump = std::make_unique<TJumpToForm>(this);
    Jump->edtHour->SetValue(Hours);
    Jump->edtMin->SetValue(Minutes);
    Jump->edtSec->SetValue(Seconds);
    if (Jump->ShowModal() != mrOk) return;
    const int Chosen = static_cast<int>(Jump->edtHour->Value()) * SecondsPerHour +
                       static_cast<int>(Jump->edtMin->Value()) * SecondsPerMinute +
                       static_cast<int>(Jump->edtSec->Value());
    const double Target = JumpTarget(Chosen, CurrentTask->TitleInfo.Duration);
    Engine->Seek(Target);
    tbPreview->SetValue(static_cast<int>(Target * MillisecondsPerSecond));
    ShowPosition(*this);
}

void TMainForm::actAutoCropExecute(TObject*) {
    AutoCropRequested = true;
    RefreshPreviewFrame();
    RefreshPreviewFrame();
    pcSettings->SetActivePage(tsCrop);
}

void TMainForm::actRestCropExecute(TObject*) {
    for (TspSkinSpinEdit* E : {edtCropLeft, edtCropRight, edtCropTop, edtCropBottom})
        E->SetValue(0);
    pcSettings->SetActivePage(tsCrop);
}

void TMainForm::actRenderSourceMovieExecute(TObject*) {
    rbSourceMovie->SetChecked(true);
    RefreshPreviewFrame();
}

void TMainForm::actRenderOutputMovieExecute(TObject*) {
    rbOutputMovie->SetChecked(true);
    RefreshPreviewFrame();
}

void TMainForm::actResumeDVDSizeExecute(TObject*) {
    chkResumeDVDSize->SetChecked(!chkResumeDVDSize->Checked());
    rbSourceMovie->SetChecked(true);
    pcSettings->SetActivePage(tsCrop);
}

void TMainForm::actFixAspectRatioExecute(TObject*) {
    chkFixAspectRatio->SetChecked(!chkFixAspectRatio->Checked());
    rbOutputMovie->SetChecked(true);
    RefreshPreviewFrame();
    pcSettings->SetActivePage(tsCrop);
}
