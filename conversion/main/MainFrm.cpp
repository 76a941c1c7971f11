// The main window's construction, its component tree and its destruction.
#include "conversion/main/MainFrm.h"

#include "app/VantlorSettings.h"
#include "app/base/AppSkins.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/EncoderObject.h"
#include "conversion/main/PreviewPictures.h"
#include "engine/codec/CodecLibrary.h"
#include "platform/core/Clock.h"
#include "platform/core/Handle.h"
#include "platform/core/Mutex.h"
#include "platform/gdi/Pictures.h"
#include "platform/gui/Hints.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzPanel.h"
#include "rz/controls/RzSplit.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinPageControl.h"
#include "skin/menus/SkinPopupMenu.h"

namespace {
// Null until the window's constructor stores the result of CreateDVDEngine here, and still null
// afterwards if that call returned none, so whoever takes the engine from TheDVDEngine tests it
// first, as the constructor does.
DVDEngine* GEngine = nullptr;
constexpr const char* ProductName = "Vantlor";
constexpr const char* ProductVersion = "5.8.5";
} // namespace

DVDEngine* TheDVDEngine() {
    return GEngine;
}
// Only replaces the pointer: an engine stored earlier is neither deleted nor notified.
void SetTheDVDEngine(DVDEngine* Engine) {
    GEngine = Engine;
}

// The order of the first calls matters. CreateComponents comes first because every component
// pointer starts as null and the rest of the set-up dereferences them. BindHandlers comes before
// the state and the settings are filled in, so a control that reports a change while it is being
// filled already reaches its handler.
TMainForm::TMainForm(TComponent* AOwner) : TBaseForm(AOwner) {
    CreateComponents();
    AssignAppSkins(this, MainWindowSkinned);
    FitTitleColumns(); // in the font the skin gives the list
    BindHandlers();

    // The state the run and the preview start from.
    OutputPath.clear();
    PreviewBarHeld = false;
    PreviewFrameBuffer = nullptr;
    ConvertingPreviewWidth = ConvertingPreviewHeight = 0;
    // LayoutEnabled is false from its declaration up to here, which keeps the splitter arrangement
    // from running while the components are still being made.
    LayoutEnabled = true;
    // Unnamed, with default security and not owned by this thread at the start, so the first wait
    // on it succeeds. FormDestroy closes it.
    PreviewMutex = win::CreateMutex(nullptr, false, nullptr);

    // The caption reads as the name, a space and the version with a "v" directly before it, ending
    // in "v5.8.5".
    SetCaption(std::string(ProductName) + " " + "v" + ProductVersion);
    lblTemp->SetCaption(tsInputSettings->Caption());
    edtOutputFolder->SetText(GetVantlorSettings()->DefaultOutputFolder);

    // FormDestroy deletes EncoderObject whatever the window did before, so it has to be null or a
    // live object from here on.
    EncoderObject = nullptr;
    EncodingPixelFormat = EncodingPixelFormatDefault;
    InitAudioFormatBlock(AudioFormat);
    ScaleFactorX = ScaleFactorY = 1.0;
    Converter = nullptr;
    Scaler = nullptr;
    ConvertFrame = ScaledFrame = nullptr;
    SourceWidth = SourceHeight = 0;

    // Holds only for the rest of the set-up: SetUpAudioOnlySurface, called further down, shows
    // this page again and hides tsCrop and tsMetadata. Moving that call above this line would
    // leave no metadata page in sight.
    tsAudioMetadata->SetTabVisible(false);
    CurrentTask = nullptr;
    TaskList.clear();

    // The engine is one per process; the preview is the only callback the window registers now.
    SetTheDVDEngine(CreateDVDEngine());
    // Cleared as a whole first, so no entry keeps a value from before. The table is a member and
    // not a local because the engine is given its address, which stays valid as long as the window
    // does.
    Callbacks = DVDEngineCallbacks{};
    Callbacks.Window = reinterpret_cast<void*>(Handle());
    Callbacks.User = this;
    // The lambda captures nothing; the window reaches it through User. User was stored from a
    // TMainForm pointer, so the cast back must name exactly that type and not a base class.
    Callbacks.PreviewFrame = [](void* User, const std::uint8_t* Data, const VideoFrameDesc* Frame) {
        return static_cast<TMainForm*>(User)->CopyPreviewFrame(Data, Frame);
    };
    if (DVDEngine* Engine = TheDVDEngine()) Engine->SetCallbacks(&Callbacks);
    // Comes after the engine is stored, because the watch puts its question to that engine.
    StartSourceWatch();

    // There is no task yet, so the panel is filled for none, in step with CurrentTask being null
    // and the no-preview picture that follows.
    LoadTaskSettings(nullptr);
    ShowNoPreviewPicture();
    pcSettings->SetActivePage(tsInputSettings);

    // A tool button and its arrow strip know each other through their tags.
    const std::pair<TspSkinButton*, TspSkinButton*> Pairs[] = {{btnOpenDVD, btnOpenDVDMenu},
                                                               {btnOutputFormat, btnOutputFormatMenu},
                                                               {btnOption, btnOptionMenu},
                                                               {btnHelp, btnHelpMenu}};
    for (auto [Button, Strip] : Pairs) {
        // Each tag holds the other button's address as an integer. A handler that gets either one
        // as Sender can cast the tag back to find its partner, so these tags can't be used for
        // anything else.
        Button->Tag = reinterpret_cast<std::intptr_t>(Strip);
        Strip->Tag = reinterpret_cast<std::intptr_t>(Button);
    }

    for (TspSkinButton* B : {btnPlay, btnStopPlay, btnPreviousChapter, btnNextChapter, btnJumpTo})
        B->SetCaption("");

    // The saved choice is loaded even though SetUpAudioOnlySurface hides this box just below; only
    // the shutdown box stays where the user can change it.
    chkPreviewMovie->SetChecked(GetVantlorSettings()->PreviewMovie);
    chkAutoShutdown->SetChecked(GetVantlorSettings()->Shutdown);

    SetUpAudioOnlySurface();

    ADImage->SetAutoSize(true);
    ADImage->Picture()->Assign(StdImage->Picture());
    // Both movie buttons are hidden by now and their two actions disabled, so the choice made here
    // is the one the preview keeps unless code changes it.
    rbSourceMovie->SetChecked(true);
}

// Releases nothing that the window holds through plain pointers. That happens in FormDestroy,
// bound to OnDestroy, so a new owned pointer needs its release there.
TMainForm::~TMainForm() = default;

// This build converts audio only: the video-only controls, pages and commands are out of reach.
void TMainForm::SetUpAudioOnlySurface() {
    // The element type is spelled out because the list mixes buttons and check boxes: a bare
    // braced list of different pointer types has no common type to deduce.
    for (TControl* C : std::initializer_list<TControl*>{btnOptionMenu, rbSourceMovie, rbOutputMovie})
        C->SetVisible(false);
    tsCrop->SetTabVisible(false);
    tsMetadata->SetTabVisible(false);
    tsAudioMetadata->SetTabVisible(true);
    for (TMenuItem* I : {N7, AutoCrop1, RestCrop1, N9, mnuRenderSourceMovie, mnuRenderOutputMovie, N6,
                         mnuResumeDVDSize, mnuFixAspectRatio})
        I->SetVisible(false);
    // Hiding the menu items above doesn't touch the actions, whose handlers BindHandlers has
    // already bound, so they are disabled separately.
    for (TAction* A : {actAutoCrop, actRestCrop, actRenderSourceMovie, actRenderOutputMovie, actResumeDVDSize,
                       actFixAspectRatio})
        A->SetEnabled(false);
    // cbAudioStreams goes and lbAudioStreams is shown in its place below: the audio streams are
    // offered in the list box instead of the combo box.
    for (TControl* C : std::initializer_list<TControl*>{
             lblSubtitleStream, cbSubtitleStreams, cbAudioStreams, GainImage, OffsetImage,
             SubtitleVOffsetImage, tbLuminanceGain, tbLuminanceOffset, tbVSubtitleOffset, edtLuminanceGain,
             edtLuminanceOffset, edtVSubtitleOffset})
        C->SetVisible(false);
    lbAudioStreams->SetVisible(true);
    chkPreviewMovie->SetVisible(false);
    chkAutoShutdown->SetTop(AutoShutdownTopAudioOnly);
    cbDevice->SetVisible(false);
}

// Takes the window's working state apart in dependency order: the preview timer stops first so
// that it can't fire into what is freed next, then the encoder, the preview's buffer and filters,
// the title list, the tasks and last the mutex. Pointers are set to null as they go, so running
// through it again would free nothing twice.
void TMainForm::FormDestroy(TObject*) {
    PreviewTimer->SetEnabled(false);
    delete EncoderObject;
    EncoderObject = nullptr;
    // The busy flag is only ever set through a scope guard, which clears it on every way out: there is
    // nothing to wait for here, and waiting on this thread could never end.
    if (PreviewFrameBuffer != nullptr) FreeFrameBuffer(PreviewFrameBuffer);
    PreviewFrameBuffer = nullptr;
    FreePreviewFilters();
    // CurrentTask only borrows a task from TaskList, so it is dropped before the tasks are
    // deleted.
    CurrentTask = nullptr;
    // The title list's rows point at the tasks: they go first.
    ClearTitleList();
    for (DVDConvertTask* Task : TaskList)
        delete Task;
    // The list holds plain pointers, so clearing it deletes no task; the loop above must have run
    // first.
    TaskList.clear();
    if (PreviewMutex != nullptr) win::CloseHandle(PreviewMutex);
    PreviewMutex = nullptr;
}

// The handlers a form description would bind, as member calls on this window.
void TMainForm::BindHandlers() {
    // Turns a member function into an event: N(&TMainForm::FormShow) gives a TNotifyEvent that
    // calls FormShow on this window with the Sender it receives. The inner lambda holds its own
    // copies of the window pointer and the handler, so it outlives this function, but it must not
    // be called after the window is gone.
    auto N = [this](void (TMainForm::*Handler)(TObject*)) {
        return TNotifyEvent([this, Handler](TObject* Sender) { (this->*Handler)(Sender); });
    };
    auto Mouse = [this](void (TMainForm::*Handler)(TObject*, TMouseButton, TShiftState, int, int)) {
        return TMouseEvent([this, Handler](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
            (this->*Handler)(S, B, Sh, X, Y);
        });
    };
    auto Move = [this](void (TMainForm::*Handler)(TObject*, TShiftState, int, int)) {
        return TMouseMoveEvent(
            [this, Handler](TObject* S, TShiftState Sh, int X, int Y) { (this->*Handler)(S, Sh, X, Y); });
    };

    // The frame.
    OnShow = N(&TMainForm::FormShow);
    // Written out because the close action is passed by reference: what FormClose writes into it
    // has to get back to the caller.
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    OnDestroy = N(&TMainForm::FormDestroy);
    // One pair of handlers serves all eight buttons, so they must tell from Sender which one the
    // mouse is over.
    for (TspSkinButton* B : {btnOpenDVD, btnOutputFormat, btnOption, btnHelp, btnOpenDVDMenu,
                             btnOutputFormatMenu, btnOptionMenu, btnHelpMenu}) {
        B->OnMouseEnter = N(&TMainForm::btnOpenDVDMouseEnter);
        B->OnMouseLeave = N(&TMainForm::btnOpenDVDMouseLeave);
    }
    btnOpenDVDMenu->OnClick = N(&TMainForm::btnOpenDVDMenuClick);
    btnOutputFormatMenu->OnClick = N(&TMainForm::btnOutputFormatMenuClick);
    btnOptionMenu->OnClick = N(&TMainForm::btnOptionMenuClick);
    btnHelpMenu->OnClick = N(&TMainForm::btnHelpMenuClick);
    btnOption->OnClick = N(&TMainForm::btnOptionClick);
    Option1->OnClick = N(&TMainForm::btnOptionClick);
    EditProfiles1->OnClick = N(&TMainForm::EditProfiles1Click);
    // The help button, the menu item and the help action all run the same handler, so a change to
    // it affects all three.
    btnHelp->OnClick = N(&TMainForm::HelpContent1Click);
    HelpContent1->OnClick = N(&TMainForm::HelpContent1Click);
    actHelp->OnExecute = N(&TMainForm::HelpContent1Click);
    Support1->OnClick = N(&TMainForm::Support1Click);
    VantlorHomeSite1->OnClick = N(&TMainForm::VantlorHomeSite1Click);
    AboutVantlor1->OnClick = N(&TMainForm::AboutVantlor1Click);
    btnBrowse->OnClick = N(&TMainForm::btnBrowseClick);
    edtOutputFolder->OnChange = N(&TMainForm::edtOutputFolderChange);
    btnOpenOutputFolder->OnClick = N(&TMainForm::btnOpenOutputFolderClick);
    RzSplitter->OnHotSpotClick = N(&TMainForm::RzSplitterHotSpotClick);
    // The four limits are references too, so the handler's changes reach the splitter directly.
    RzSplitter->OnConstrainedResize = [this](TObject* S, int& A, int& B, int& C, int& D) {
        RzSplitterConstrainedResize(S, A, B, C, D);
    };

    // Title loading.
    actOpenDVD->OnExecute = N(&TMainForm::actOpenDVDExecute);
    OpenDVDPopupMenu->OnPopup = N(&TMainForm::OpenDVDPopupMenuPopup);
    mnuClearExistsTasks->OnClick = N(&TMainForm::mnuClearExistsTasksClick);

    // The title list.
    lvTitles->OnDrawItem = [this](TCustomListView* S, TListItem* I, TRect R, TOwnerDrawState St) {
        lvTitlesDrawItem(S, I, R, St);
    };
    lvTitles->OnDrawHeaderSection = [this](TCanvas* C, TListColumn* Col, bool P, const TRect& R) {
        lvTitlesDrawHeaderSection(C, Col, P, R);
    };
    lvTitles->OnMouseUp = Mouse(&TMainForm::lvTitlesMouseUp);
    lvTitles->OnKeyPress = [this](TObject* S, char& K) { lvTitlesKeyPress(S, K); };
    // Only a change of text is passed on, since it alone can alter the width the status column
    // needs; changes of selection, focus or picture are ignored.
    lvTitles->OnChange = [this](TObject*, TListItem* Item, TItemChange Change) {
        if (Change == ctText) TitleRowTextsChanged(Item);
    };
    lvTitles->OnResize = [this](TObject*) { FitTitleColumns(); };
    lvTitles->SetShowHint(true);
    // The hook sees every message of the list and must hand each one to CallOld, or the list would
    // stop working. For a hint, the old handling runs first; a Result other than 0 means the hint
    // is cancelled, so only a result of 0 goes on to lvTitlesHintShow, which edits the THintInfo
    // behind LParam in place.
    TitlesHintHook.Install(lvTitles, [this](TMessage& M) {
        TitlesHintHook.CallOld(M);
        if (M.Msg == win::CM_HINTSHOW && M.Result == 0)
            lvTitlesHintShow(*reinterpret_cast<THintInfo*>(M.LParam));
    });
    TitlesPopupMenu->OnPopup = N(&TMainForm::TitlesPopupMenuPopup);
    // A new title command needs one row here; the loop below binds them all.
    const std::pair<TMenuItem*, void (TMainForm::*)(TObject*)> TitleCommands[] = {
        {mnuRemove, &TMainForm::mnuRemoveClick},
        {mnuClear, &TMainForm::mnuClearClick},
        {mnuCheck, &TMainForm::mnuCheckClick},
        {mnuUncheck, &TMainForm::mnuUncheckClick},
        {mnuCheckAll, &TMainForm::mnuCheckAllClick},
        {mnuUncheckAll, &TMainForm::mnuUncheckAllClick},
        {mnuCheckAllChapters, &TMainForm::mnuCheckAllChaptersClick},
        {mnuUncheckAllChapters, &TMainForm::mnuUncheckAllChaptersClick},
        {mnuSelectAll, &TMainForm::mnuSelectAllClick},
        {mnuSelectAllChildren, &TMainForm::mnuSelectAllChildrenClick}};
    for (auto [Item, Handler] : TitleCommands)
        Item->OnClick = N(Handler);

    // The run.
    btnStartConvert->OnClick = N(&TMainForm::btnStartConvertClick);
    btnStopConvert->OnClick = N(&TMainForm::btnStopConvertClick);
    btnPauseConvert->OnClick = N(&TMainForm::btnPauseConvertClick);
    ShowProgressTimer->SetOnTimer(N(&TMainForm::ShowProgressTimerTimer));
    ShowResultTimer->SetOnTimer(N(&TMainForm::ShowResultTimerTimer));
    ConvertingPreviewTimer->SetOnTimer(N(&TMainForm::ConvertingPreviewTimerTimer));

    // The split page.
    for (TspSkinCheckRadioBox* R : {rbCustomSplit, rbByOutputSize, rbByChapter, rbByTime})
        R->OnClick = N(&TMainForm::rbByTimeClick);
    btnNewClip->OnClick = N(&TMainForm::btnNewClipClick);
    btnDelClip->OnClick = N(&TMainForm::btnDelClipClick);
    btnSetInPoint->OnClick = N(&TMainForm::btnSetInPointClick);
    btnOutPoint->OnClick = N(&TMainForm::btnOutPointClick);
    lvCustomSplitList->OnSelectItem = [this](TObject* S, TListItem* I, bool Sel) {
        lvCustomSplitListSelectItem(S, I, Sel);
    };
    lvCustomSplitList->OnDrawItem = [this](TCustomListView* S, TListItem* I, TRect R, TOwnerDrawState St) {
        lvCustomSplitListDrawItem(S, I, R, St);
    };
    // Both handles share the press and release handlers, but each has its own move handler, bound
    // below, so the start and the end of the clip are dragged by separate code.
    for (TImage* Handle : {imgStartTime, imgEndTime}) {
        Handle->OnMouseDown = Mouse(&TMainForm::imgStartTimeMouseDown);
        Handle->OnMouseUp = Mouse(&TMainForm::imgStartTimeMouseUp);
    }
    imgStartTime->OnMouseMove = Move(&TMainForm::imgStartTimeMouseMove);
    imgEndTime->OnMouseMove = Move(&TMainForm::imgEndTimeMouseMove);
    tbPreview->OnResize = N(&TMainForm::tbPreviewResize);

    // The settings panel.
    cbAudioStreams->OnChange = N(&TMainForm::cbAudioStreamsChange);
    lbAudioStreams->OnListBoxClick = N(&TMainForm::lbAudioStreamsListBoxClick);
    cbSubtitleStreams->OnChange = N(&TMainForm::cbSubtitleStreamsChange);
    tbLuminanceGain->OnChange = N(&TMainForm::tbLuminanceGainChange);
    tbLuminanceOffset->OnChange = N(&TMainForm::tbLuminanceOffsetChange);
    tbVSubtitleOffset->OnChange = N(&TMainForm::tbVSubtitleOffsetChange);
    // The volume bar and its spin edit use different units. VolumePercent turns a bar position of
    // 30 into 100 and one of 7 into 23, because 700 / 30 is truncated, so several percent values
    // share one bar position.
    tbVolume->OnChange = N(&TMainForm::tbVolumeChange);
    edtLuminanceGain->OnChange = N(&TMainForm::edtLuminanceGainChange);
    edtLuminanceOffset->OnChange = N(&TMainForm::edtLuminanceOffsetChange);
    edtVSubtitleOffset->OnChange = N(&TMainForm::edtVSubtitleOffsetChange);
    edtVolume->OnChange = N(&TMainForm::edtVolumeChange);
    GainImage->OnClick = N(&TMainForm::GainImageClick);
    OffsetImage->OnClick = N(&TMainForm::OffsetImageClick);
    SubtitleVOffsetImage->OnClick = N(&TMainForm::SubtitleVOffsetImageClick);
    VolumeImage->OnClick = N(&TMainForm::VolumeImageClick);
    // All four crop edits share one handler, as do chkFixAspectRatio and the closing of the
    // cbDevice list, so it can't assume that Sender is a spin edit.
    for (TspSkinSpinEdit* E : {edtCropLeft, edtCropRight, edtCropTop, edtCropBottom})
        E->OnChange = N(&TMainForm::edtCropLeftChange);
    chkFixAspectRatio->OnClick = N(&TMainForm::edtCropLeftChange);
    cbDevice->OnCloseUp = N(&TMainForm::edtCropLeftChange);
    chkResumeDVDSize->OnClick = N(&TMainForm::chkResumeDVDSizeClick);
    chkAutoShutdown->OnClick = N(&TMainForm::chkAutoShutdownClick);

    // The preview and its player controls.
    PreviewTimer->SetOnTimer(N(&TMainForm::PreviewTimerTimer));
    PreviewImage->OnResize = N(&TMainForm::PreviewImageResize);
    PreviewPanel->OnResize = N(&TMainForm::PreviewPanelResize);
    PreviewImage->OnMouseDown = Mouse(&TMainForm::PreviewImageMouseDown);
    PreviewImage->OnMouseMove = Move(&TMainForm::PreviewImageMouseMove);
    PreviewImage->OnMouseUp = Mouse(&TMainForm::PreviewImageMouseUp);
    for (TspSkinCheckRadioBox* R : {rbSourceMovie, rbOutputMovie})
        R->OnClick = N(&TMainForm::rbSourceMovieClick);
    // A change of device runs this handler, while closing the list runs the crop handler bound
    // above, so picking another device from the list can run both.
    cbDevice->OnChange = N(&TMainForm::cbDeviceChange);
    tbPreview->OnLastChange = N(&TMainForm::tbPreviewLastChange);
    tbPreview->OnMouseDown = Mouse(&TMainForm::tbPreviewMouseDown);
    tbPreview->OnMouseUp = Mouse(&TMainForm::tbPreviewMouseUp);
    PreviewPopupMenu->OnPopup = N(&TMainForm::PreviewPopupMenuPopup);
    chkPreviewMovie->OnClick = N(&TMainForm::chkPreviewMovieClick);
    // The last six actions are bound here as well, although SetUpAudioOnlySurface disables them
    // later in the constructor.
    const std::pair<TAction*, void (TMainForm::*)(TObject*)> Actions[] = {
        {actPlayPreview, &TMainForm::actPlayPreviewExecute},
        {actStopPreview, &TMainForm::actStopPreviewExecute},
        {actPreviousChapterClick, &TMainForm::actPreviousChapterClickExecute},
        {actNextChapter, &TMainForm::actNextChapterExecute},
        {actJumpTo, &TMainForm::actJumpToExecute},
        {actAutoCrop, &TMainForm::actAutoCropExecute},
        {actRestCrop, &TMainForm::actRestCropExecute},
        {actRenderSourceMovie, &TMainForm::actRenderSourceMovieExecute},
        {actRenderOutputMovie, &TMainForm::actRenderOutputMovieExecute},
        {actResumeDVDSize, &TMainForm::actResumeDVDSizeExecute},
        {actFixAspectRatio, &TMainForm::actFixAspectRatioExecute}};
    for (auto [A, Handler] : Actions)
        A->OnExecute = N(Handler);

    // The quick output-format menu.
    btnOutputFormat->OnClick = N(&TMainForm::btnOutputFormatClick);
    OutputFormatPopupMenu->OnPopup = N(&TMainForm::OutputFormatPopupMenuPopup);
}

// Without a current task the preview shows the no-preview picture, made at the size the preview
// image shows it at, so that its stretching changes nothing.
void TMainForm::ShowNoPreviewPicture() {
    // The cast gives null when the picture holds no graphic or one that isn't a PNG. In that case,
    // or when the PNG is empty, the preview keeps what it shows.
    auto* Png = dynamic_cast<TspPngImage*>(NoPreviewImage->Picture()->Graphic());
    if (Png == nullptr || Png->Empty()) return;
    TBitmap32 Picture;
    // Width and height fall back separately to the PNG's own size while the preview image has
    // none. With a 320 x 240 PNG, an image still at 0 x 0 gives a 320 x 240 picture, and one of
    // 400 x 300 gives 400 x 300.
    CentrePicture(Picture, *Png, PreviewImage->Width() > 0 ? PreviewImage->Width() : Png->Width(),
                  PreviewImage->Height() > 0 ? PreviewImage->Height() : Png->Height());
    PreviewImage->SetBitmap(&Picture);
}
