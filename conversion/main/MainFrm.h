// The application's main window: the title list of conversion tasks, the preview with its player
// controls, the settings pages, the output folder and the run.
//
// The window is one class whose handlers come in families, one source file each, so that work on one
// family never touches another's file:
//   MainFrm.cpp               construction, the component tree, destruction
//   MainFrmFrame.cpp          the frame: tool buttons and their menus, help, output folder, splitter
//   MainFrmTitleLoading.cpp   opening a source and turning its titles into tasks
//   MainFrmTitleList.cpp      the owner-drawn, grouped title list and its popup menu
//   MainFrmRun.cpp            the conversion run
//   MainFrmOutput.cpp         the output set-up and the engine's callbacks
//   MainFrmSplit.cpp          the split modes and the custom clip editor
//   MainFrmSettings.cpp       the picture, stream and tag settings panel
//   MainFrmPreview.cpp        the preview picture
//   MainFrmPlayer.cpp         the preview player controls and actions
//   MainFrmOutputFormat.cpp   the quick output-format menu
// Every member and handler is declared here; the families fill their bodies in their own files.
#pragma once

#include "app/base/BaseForm.h"
#include "conversion/ResampleContainer.h"
#include "conversion/main/TaskOutputs.h"
#include "engine/dvd/DVDEngine.h"
#include "platform/core/Handle.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/Image.h"
#include "platform/gui/Image32.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/Shapes.h"
#include "skin/form/WndProcHook.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class DVDConvertTask;
class TEncoderObject;
class EncoderPlugin;
class TBitmap32;
class TRzLabel;
class TRzPanel;
class TRzSplitter;
class TspPngImageList;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinComboBox;
class TspSkinEdit;
class TspSkinForm;
class TspSkinListBox;
class TspSkinListView;
class TspSkinPageControl;
class TspSkinPanel;
class TspSkinPopupMenu;
class TspSkinScrollBar;
class TspSkinSpinEdit;
class TspSkinStatusBar;
class TspSkinStatusPanel;
class TspSkinTabSheet;
class TspSkinTrackBar;
class TListItem;
class TListColumn;
class TCustomListView;
class TTimer;
class TCustomImageList;
class TMenuItem;
struct CodecFrame;
class ColorConverter;
class FrameScaler;
struct TitleRowData;
class TDVDSourceForm;
struct THintInfo;

// The process-wide DVD engine: made once by the main window, never released.
DVDEngine* TheDVDEngine();
void SetTheDVDEngine(DVDEngine* Engine);

class TMainForm : public TBaseForm {
public:
    explicit TMainForm(TComponent* AOwner);
    ~TMainForm() override;

    // --- The component tree -------------------------------------------------------------------------
    TspSkinForm* DSF = nullptr;

    TActionList* ActionList1 = nullptr;
    TAction* actOpenDVD = nullptr;
    TAction* actHelp = nullptr;
    TAction* actPlayPreview = nullptr;
    TAction* actStopPreview = nullptr;
    TAction* actPreviousChapterClick = nullptr;
    TAction* actNextChapter = nullptr;
    TAction* actJumpTo = nullptr;
    TAction* actAutoCrop = nullptr;
    TAction* actRestCrop = nullptr;
    TAction* actRenderSourceMovie = nullptr;
    TAction* actRenderOutputMovie = nullptr;
    TAction* actResumeDVDSize = nullptr;
    TAction* actFixAspectRatio = nullptr;

    TTimer* PreviewTimer = nullptr;
    TTimer* ShowProgressTimer = nullptr;
    TTimer* ConvertingPreviewTimer = nullptr;
    TTimer* ShowResultTimer = nullptr;

    TspSkinPopupMenu* OpenDVDPopupMenu = nullptr;
    TMenuItem* mnuClearExistsTasks = nullptr;
    TspSkinPopupMenu* OutputFormatPopupMenu = nullptr;
    TspSkinPopupMenu* OptionPopupMenu = nullptr;
    TMenuItem* Option1 = nullptr;
    TMenuItem* EditProfiles1 = nullptr;
    TspSkinPopupMenu* HelpPopupMenu = nullptr;
    TMenuItem* HelpContent1 = nullptr;
    TMenuItem* Support1 = nullptr;
    TMenuItem* VantlorHomeSite1 = nullptr;
    TMenuItem* AboutVantlor1 = nullptr;
    TspSkinPopupMenu* TitlesPopupMenu = nullptr;
    TMenuItem* mnuRemove = nullptr;
    TMenuItem* mnuClear = nullptr;
    TMenuItem* mnuCheck = nullptr;
    TMenuItem* mnuUncheck = nullptr;
    TMenuItem* mnuCheckAll = nullptr;
    TMenuItem* mnuUncheckAll = nullptr;
    TMenuItem* mnuCheckAllChapters = nullptr;
    TMenuItem* mnuUncheckAllChapters = nullptr;
    TMenuItem* mnuSelectAll = nullptr;
    TMenuItem* mnuSelectAllChildren = nullptr;
    TspSkinPopupMenu* PreviewPopupMenu = nullptr;
    TMenuItem* Play1 = nullptr;
    TMenuItem* Stop1 = nullptr;
    TMenuItem* N8 = nullptr;
    TMenuItem* PreviousChapter1 = nullptr;
    TMenuItem* JumptoNextChapter1 = nullptr;
    TMenuItem* Jumpto1 = nullptr;
    TMenuItem* N7 = nullptr;
    TMenuItem* AutoCrop1 = nullptr;
    TMenuItem* RestCrop1 = nullptr;
    TMenuItem* N9 = nullptr;
    TMenuItem* mnuRenderSourceMovie = nullptr;
    TMenuItem* mnuRenderOutputMovie = nullptr;
    TMenuItem* N6 = nullptr;
    TMenuItem* mnuResumeDVDSize = nullptr;
    TMenuItem* mnuFixAspectRatio = nullptr;

    TspPngImageList* TopButtonsPNGImageList = nullptr;
    TspPngImageList* spPNGImageList = nullptr;
    TCustomImageList* ImageList = nullptr; // the title list's 16 x 16 pictures

    TspSkinPanel* TopPanel = nullptr;
    TspSkinButton* btnOpenDVD = nullptr;
    TspSkinButton* btnOutputFormat = nullptr;
    TspSkinButton* btnOption = nullptr;
    TspSkinButton* btnHelp = nullptr;
    TspSkinButton* btnOpenDVDMenu = nullptr;
    TspSkinButton* btnOutputFormatMenu = nullptr;
    TspSkinButton* btnOptionMenu = nullptr;
    TspSkinButton* btnHelpMenu = nullptr;

    TRzSplitter* RzSplitter = nullptr;
    TspSkinPanel* PreviewParentPanel = nullptr;
    TRzPanel* PreviewPanel = nullptr;
    TImage32* PreviewImage = nullptr;
    TImage* NoPreviewImage = nullptr;
    TImage* ADImage = nullptr;
    TImage* StdImage = nullptr;
    TspSkinPanel* PreviewControlPanel = nullptr;
    TspSkinTrackBar* tbPreview = nullptr;
    TImage* imgStartTime = nullptr;
    TImage* imgEndTime = nullptr;
    TShape* StartEndTimeShape = nullptr;
    TspSkinButton* btnPlay = nullptr;
    TspSkinButton* btnStopPlay = nullptr;
    TspSkinButton* btnPreviousChapter = nullptr;
    TspSkinButton* btnNextChapter = nullptr;
    TspSkinButton* btnJumpTo = nullptr;
    TspSkinCheckRadioBox* rbSourceMovie = nullptr;
    TspSkinCheckRadioBox* rbOutputMovie = nullptr;
    TspSkinComboBox* cbDevice = nullptr;
    TspSkinPanel* FloatPreviewPanel = nullptr;
    TspSkinPanel* FloatSettingsPanel = nullptr;
    TspSkinPanel* OutputFolderPanel = nullptr;
    TspSkinEdit* edtOutputFolder = nullptr;
    TspSkinButton* btnBrowse = nullptr;
    TspSkinButton* btnOpenOutputFolder = nullptr;
    TspSkinPanel* StartConvertPanel = nullptr;
    TspSkinButton* btnStartConvert = nullptr;
    TspSkinButton* btnPauseConvert = nullptr;
    TspSkinButton* btnStopConvert = nullptr;
    TspSkinCheckRadioBox* chkPreviewMovie = nullptr;
    TspSkinCheckRadioBox* chkAutoShutdown = nullptr;

    TspSkinPanel* RightPanel = nullptr;
    TspSkinPanel* SettingsPanel = nullptr;
    TspSkinListView* lvTitles = nullptr;
    TspSkinScrollBar* spSkinScrollBarV = nullptr;
    TspSkinScrollBar* spSkinScrollBarH = nullptr;
    TspSkinPageControl* pcSettings = nullptr;
    TspSkinTabSheet* tsInputSettings = nullptr;
    TspSkinListBox* lbAudioStreams = nullptr;
    TspSkinComboBox* cbAudioStreams = nullptr;
    TRzLabel* lblSubtitleStream = nullptr;
    TspSkinComboBox* cbSubtitleStreams = nullptr;
    TImage* GainImage = nullptr;
    TImage* OffsetImage = nullptr;
    TImage* SubtitleVOffsetImage = nullptr;
    TImage* VolumeImage = nullptr;
    TspSkinTrackBar* tbLuminanceGain = nullptr;
    TspSkinTrackBar* tbLuminanceOffset = nullptr;
    TspSkinTrackBar* tbVSubtitleOffset = nullptr;
    TspSkinTrackBar* tbVolume = nullptr;
    TspSkinSpinEdit* edtLuminanceGain = nullptr;
    TspSkinSpinEdit* edtLuminanceOffset = nullptr;
    TspSkinSpinEdit* edtVSubtitleOffset = nullptr;
    TspSkinSpinEdit* edtVolume = nullptr;
    TspSkinTabSheet* tsCrop = nullptr;
    TspSkinSpinEdit* edtCropLeft = nullptr;
    TspSkinSpinEdit* edtCropRight = nullptr;
    TspSkinSpinEdit* edtCropTop = nullptr;
    TspSkinSpinEdit* edtCropBottom = nullptr;
    TspSkinCheckRadioBox* chkResumeDVDSize = nullptr;
    TspSkinCheckRadioBox* chkFixAspectRatio = nullptr;
    TspSkinButton* btnAutoCrop = nullptr;
    TspSkinButton* btnCropReset = nullptr;
    TspSkinTabSheet* tsSplit = nullptr;
    TspSkinCheckRadioBox* rbCustomSplit = nullptr;
    TspSkinCheckRadioBox* rbByOutputSize = nullptr;
    TspSkinCheckRadioBox* rbByChapter = nullptr;
    TspSkinCheckRadioBox* rbByTime = nullptr;
    TspSkinSpinEdit* edtByOutputSizeValue = nullptr;
    TspSkinSpinEdit* edtByDurationValue = nullptr;
    TspSkinListView* lvCustomSplitList = nullptr;
    TspSkinButton* btnNewClip = nullptr;
    TspSkinButton* btnDelClip = nullptr;
    TspSkinButton* btnSetInPoint = nullptr;
    TspSkinButton* btnOutPoint = nullptr;
    TspSkinTabSheet* tsMetadata = nullptr;
    TspSkinEdit* edtVideoTagTitle = nullptr;
    TspSkinEdit* edtVideoTagAuthor = nullptr;
    TspSkinComboBox* edtVideoTagYear = nullptr;
    TspSkinEdit* edtVideoTagCopyright = nullptr;
    TspSkinEdit* edtVideoTagComment = nullptr;
    TspSkinTabSheet* tsAudioMetadata = nullptr;
    TspSkinEdit* edtAudioTagName = nullptr;
    TspSkinEdit* edtAudioTagArtist = nullptr;
    TspSkinEdit* edtAudioTagAlbum = nullptr;
    TspSkinComboBox* edtAudioTagGenre = nullptr;
    TspSkinComboBox* edtAudioTagYear = nullptr;

    TspSkinStatusBar* spSkinStatusBar1 = nullptr;
    TspSkinStatusPanel* StatusPanel = nullptr;
    TRzLabel* lblTemp = nullptr;

    // --- Window state -------------------------------------------------------------------------------
    std::vector<DVDConvertTask*> TaskList; // owned; destroyed in list order when the window goes
    DVDConvertTask* CurrentTask = nullptr;
    // The task whose settings the panel shows: only that task takes the panel's values back.
    DVDConvertTask* PanelTask = nullptr;
    win::HANDLE PreviewMutex = nullptr;
    TEncoderObject* EncoderObject = nullptr;
    volatile bool Busy = false; // set only through TBusyFlagGuard
    bool LayoutEnabled = false; // lets the splitter arrangement run; cleared while it runs
    // Set while a header section repaints the title list: the header drawn again meanwhile does not
    // repaint the list once more.
    volatile bool RepaintingTitlesForHeader = false;
    DVDEngineCallbacks Callbacks{};

    // Title loading and the title list.
    int SourceCounter = 0;

    // The run and the output set-up.
    std::string OutputPath;
    int EncodingPixelFormat = 0;
    AudioExchangeBlock AudioFormat;
    double ScaleFactorX = 1.0;
    double ScaleFactorY = 1.0;
    ColorConverter* Converter = nullptr;
    FrameScaler* Scaler = nullptr;
    CodecFrame* ConvertFrame = nullptr;
    CodecFrame* ScaledFrame = nullptr;
    int SourceWidth = 0;
    int SourceHeight = 0;
    int ConvertingPreviewWidth = 0;
    int ConvertingPreviewHeight = 0;
    bool Stopped = false;
    bool Paused = false;
    // Added for the run and the output set-up.
    ConvertProgress LastProgress{};
    bool CloseAfterBatch = false;          // the window was closed during a batch: close when it ends
    bool SessionEnded = false;             // the session ended during the batch (a signal, a logout)
    std::set<std::string> BatchOutputs;    // the files this batch has written
    std::vector<std::string> BatchWritten; // their names, as the notes name them, in order
    // The complete files of the last batch left under hidden temporary names, whole paths.
    std::vector<std::string> BatchHidden;
    TTaskOutputs TaskOutputs;               // the files of the task being converted, until it ends
    std::string WritingPath;                // where the open output is written until its task ends
    std::string RunFailure;                 // why the task being converted failed, when it did
    std::string RunGaps;                    // what of its title it filled for want of data, told
    TspWndProcHook TitlesHintHook;          // the title list's rows give their own hints
    EncoderPlugin* AudioPlugin = nullptr;   // owned, from open-output to close-output
    ResampleContainer* Resampler = nullptr; // owned, one per audio output file
    int OutputWidth = 0;                    // frames to a video encoder after scaling
    int OutputHeight = 0;
    CodecFrame* RGB32Frame = nullptr;      // the converting preview's converted frame
    TBitmap32* ConvertingBitmap = nullptr; // owned, the converting preview's picture

    // The preview.
    DVDConvertTask* PreviewTask = nullptr;
    CodecFrame* PreviewFrameBuffer = nullptr;
    ColorConverter* PreviewConverter = nullptr;
    FrameScaler* PreviewScaler = nullptr;
    CodecFrame* PreviewScaledFrame = nullptr;
    bool PreviewBarHeld = false;
    bool AutoCropRequested = false;
    bool PreviewEnabled = true;        // frames are taken and drawn
    bool PreviewUnsqueeze = false;     // the frame is drawn at its display aspect
    VideoFrameDesc PreviewFrameDesc{}; // the last frame's description
    // The frame size and aspect the preview filters were built for; a width of 0 builds them anew.
    int PreviewSourceWidth = 0;
    int PreviewSourceHeight = 0;
    double PreviewSourceAspect = 0.0;
    // Hands a playing preview's pictures out on this thread, and the picture of a preview step that
    // waited for the disc once it is there.
    TTimer* PreviewPumpTimer = nullptr;
    // Runs PreviewPumpTimer while the engine plays or has a picture still to come.
    void PumpPreviewWhileNeeded();
    // While a picture of the preview waits for the disc (a drive retrying a scratch), the preview and
    // the status bar show the busy cursor, and a task that has shown no picture yet shows none rather
    // than the picture that says there is no task.
    void ShowPreviewWaiting(bool Waiting);
    bool PreviewWaiting = false;
    // Tells in the status bar, once, why the preview's disc stopped answering, as a run's failure is
    // told, and shows no picture.
    void TellPreviewFailure();
    std::string PreviewFailureTold;
    // Asks the engine now and then, whatever the preview does, to look whether the source it holds is
    // still there (WatchDVDEngineSource): one gone while the preview rests is let go with its files, so
    // that its mount can go, and told as the preview tells a disc that stopped answering.
    TTimer* SourceWatchTimer = nullptr;
    void StartSourceWatch();

    // The split page's clip handles.
    int ClipTrackLeft = 0;
    int ClipTrackRight = 0;

    static constexpr int EncodingPixelFormatDefault = 5;

    // --- Frame and layout ----------------------------------------------------------------------------
    // The session ends (WM_ENDSESSION) while a batch runs: the batch stops as Stop stops it, unasked.
    void Dispatch(TMessage& Message) override;
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void btnOpenDVDMouseEnter(TObject* Sender);
    void btnOpenDVDMouseLeave(TObject* Sender);
    void btnOpenDVDMenuClick(TObject* Sender);
    void btnOutputFormatMenuClick(TObject* Sender);
    void btnOptionMenuClick(TObject* Sender);
    void btnHelpMenuClick(TObject* Sender);
    void btnOptionClick(TObject* Sender);
    void EditProfiles1Click(TObject* Sender);
    void HelpContent1Click(TObject* Sender);
    void Support1Click(TObject* Sender);
    void VantlorHomeSite1Click(TObject* Sender);
    void AboutVantlor1Click(TObject* Sender);
    void btnBrowseClick(TObject* Sender);
    void edtOutputFolderChange(TObject* Sender);
    void btnOpenOutputFolderClick(TObject* Sender);
    void RzSplitterHotSpotClick(TObject* Sender);
    void RzSplitterConstrainedResize(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth,
                                     int& MaxHeight);
    void ArrangeSplitterLayout();

    // --- Title loading --------------------------------------------------------------------------------
    void actOpenDVDExecute(TObject* Sender);
    void OpenDVDPopupMenuPopup(TObject* Sender);
    void mnuOpenDVDClick(TObject* Sender);
    void mnuClearExistsTasksClick(TObject* Sender);
    void LoadTitles(TDVDSourceForm* Source);
    // The sample rates of the default audio streams of the titles of the engine's source that
    // LoadTitles will check, for the output settings chosen before it runs.
    std::vector<std::int32_t> CheckedTitleRates();
    int GetDefaultAudioStream(int TitleIndex);
    int GetDefaultSubtitleStream(int TitleIndex);

    // --- Title list -----------------------------------------------------------------------------------
    void lvTitlesDrawItem(TCustomListView* Sender, TListItem* Item, TRect Rect, TOwnerDrawState State);
    void lvTitlesDrawHeaderSection(TCanvas* Cnvs, TListColumn* Column, bool Pressed, const TRect& R);
    void lvTitlesMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void lvTitlesKeyPress(TObject* Sender, char& Key);
    void TitlesPopupMenuPopup(TObject* Sender);
    void mnuRemoveClick(TObject* Sender);
    void mnuClearClick(TObject* Sender);
    void mnuCheckClick(TObject* Sender);
    void mnuUncheckClick(TObject* Sender);
    void mnuCheckAllClick(TObject* Sender);
    void mnuUncheckAllClick(TObject* Sender);
    void mnuCheckAllChaptersClick(TObject* Sender);
    void mnuUncheckAllChaptersClick(TObject* Sender);
    void mnuSelectAllClick(TObject* Sender);
    void mnuSelectAllChildrenClick(TObject* Sender);
    void RebuildTitleList();
    // The current task's first row becomes the one selected row, with the focus and the anchor of a
    // Shift+click, as a click on it makes it: the row a task made current by the window (a loading) is
    // drawn as selected, so it is.
    void SelectCurrentTaskRow();
    void ClearTitleList();
    void TitleSelectionChanged();
    // Fits the status column to the status texts the list shows, in the list's font, and lets the
    // source column give way to it where the list is too narrow for both (the main window at its
    // smallest), so that a finished, stopped or failed task's status reads without scrolling.
    void FitTitleColumns();
    // A row's texts changed: the status column widens when the row's status needs it.
    void TitleRowTextsChanged(TListItem* Item);
    // Whether the row's status text shows whole in the list as it is scrolled now.
    bool StatusReadsWhole(TListItem* Item);
    static constexpr int TitleListStatusColumn = 3;
    static constexpr int TitleListDestinationColumn = 5;
    static constexpr int TitleListDestinationWidth = 300;
    // Brings the destination of the first row whose task left a result under a hidden name into view,
    // the column wide enough to show each such path whole.
    void ShowHiddenResultRow();
    static constexpr int TitleListSourceWidth = 175;
    // The source column at its narrowest: the row's boxes and picture, and a title's number.
    static constexpr int TitleListMinSourceWidth = 100;
    // A row's hint: why its task failed, when it did.
    void lvTitlesHintShow(THintInfo& Info);

    // --- The run --------------------------------------------------------------------------------------
    void btnStartConvertClick(TObject* Sender);
    void btnStopConvertClick(TObject* Sender);
    // What Stop does once the user answered Yes: the engine aborts the run, the first row is selected.
    void StopConverting();
    void btnPauseConvertClick(TObject* Sender);
    void ShowProgressTimerTimer(TObject* Sender);
    void ShowResultTimerTimer(TObject* Sender);
    void ConvertTasks();
    // Why Folder may not be made: it lies in the DVD of a listed task (of those to convert alone,
    // ToConvert), or in any DVD's folder (OutputInDiscFolder); "" where it may.
    std::string FolderInSource(const std::string& Folder, bool ToConvert) const;
    bool PrepareEngine(DVDConvertTask* Task); // false: the source could not be opened again
    // Gives the task's files their final names (or keeps the earlier files) and its status its cause.
    // Status is what the run ended in; the task takes it (or a failure) once its files are kept. What
    // the status bar says of it ("" when nothing).
    std::string FinishTask(DVDConvertTask* Task, std::uint8_t Status);
    void SetConvertingState(bool Converting);
    void SetStatusText(const std::string& Text);
    // Tells where the last batch's complete files left under hidden names lie, in a box.
    void TellHiddenResults();
    // Opens Folder with the shell, the last batch's hidden results in it shown selected.
    void ShowOutputFolder(const std::string& Folder);
    void UpdateProgress();
    bool IsConverting();

    // --- Output set-up and the engine's callbacks -----------------------------------------------------
    void ConvertingPreviewTimerTimer(TObject* Sender);
    bool OpenOutput(const VideoFrameDesc* Video, const AudioStreamDesc* Audio, const OutputNameInfo* Name);
    bool CloseOutput();
    std::int64_t GetOutputSize();
    std::int64_t GetOutputFileSize();
    // The four values are the engine's (times of the piece), handed on to the encoder unchanged.
    bool EncodeVideoFrame(const std::uint8_t* Data, std::int32_t Width, std::int32_t Height,
                          const std::int32_t* Values);
    bool EncodeAudioSamples(const std::int16_t* Samples, std::uint32_t ByteCount, const std::int32_t* Values);
    void CopyConvertingPreviewFrame(const CodecFrame* Frame, std::int32_t Width, std::int32_t Height);
    // Keeps the first cause of the task's failure; later failures follow from it.
    void NoteRunFailure(const std::string& Cause);

    // --- Split modes and the custom clip editor ------------------------------------------------------
    void rbByTimeClick(TObject* Sender);
    void btnNewClipClick(TObject* Sender);
    void btnDelClipClick(TObject* Sender);
    void btnSetInPointClick(TObject* Sender);
    void btnOutPointClick(TObject* Sender);
    void lvCustomSplitListSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void lvCustomSplitListDrawItem(TCustomListView* Sender, TListItem* Item, TRect Rect,
                                   TOwnerDrawState State);
    void imgStartTimeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void imgStartTimeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void imgStartTimeMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void imgEndTimeMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void tbPreviewResize(TObject* Sender);
    void FillClipRow(TListItem* Item, int ClipIndex);
    void PlaceClipHandles();
    void SetClipHint();
    // Why a clip of a task to convert cannot be converted, naming the task and the clip (ClipFault);
    // "" when every clip can.
    std::string ClipNotHeld() const;

    // --- The settings panel ---------------------------------------------------------------------------
    void LoadTaskSettings(DVDConvertTask* Task);
    void SaveTaskSettings(DVDConvertTask* Task);
    // The no-preview picture, stretched, in the preview image.
    void ShowNoPreviewPicture();
    void FillAudioStreamList(DVDConvertTask* Task);
    void FillSubtitleStreamList(DVDConvertTask* Task);
    void cbAudioStreamsChange(TObject* Sender);
    void lbAudioStreamsListBoxClick(TObject* Sender);
    void cbSubtitleStreamsChange(TObject* Sender);
    void tbLuminanceGainChange(TObject* Sender);
    void tbLuminanceOffsetChange(TObject* Sender);
    void tbVSubtitleOffsetChange(TObject* Sender);
    void tbVolumeChange(TObject* Sender);
    void edtLuminanceGainChange(TObject* Sender);
    void edtLuminanceOffsetChange(TObject* Sender);
    void edtVSubtitleOffsetChange(TObject* Sender);
    void edtVolumeChange(TObject* Sender);
    void GainImageClick(TObject* Sender);
    void OffsetImageClick(TObject* Sender);
    void SubtitleVOffsetImageClick(TObject* Sender);
    void VolumeImageClick(TObject* Sender);
    void edtCropLeftChange(TObject* Sender);
    void chkResumeDVDSizeClick(TObject* Sender);
    void chkAutoShutdownClick(TObject* Sender);

    // --- The preview picture --------------------------------------------------------------------------
    void PreviewTimerTimer(TObject* Sender);
    void PreviewImageResize(TObject* Sender);
    void RefreshPreviewFrame();
    void SetPreviewUnsqueeze(bool Unsqueeze);
    void FreePreviewFilters();
    // The preview frame through the scalers; Width and Height are the result's.
    CodecFrame* ApplyPreviewFilters(int& Width, int& Height);
    void AutoCrop();
    bool CopyPreviewFrame(const std::uint8_t* Data, const VideoFrameDesc* Frame);

    // --- The preview player controls ------------------------------------------------------------------
    void OpenTaskForPreview(DVDConvertTask* Task, bool Reopen);
    void PreviewPanelResize(TObject* Sender);
    void PreviewImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PreviewImageMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PreviewImageMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void rbSourceMovieClick(TObject* Sender);
    void cbDeviceChange(TObject* Sender);
    void tbPreviewLastChange(TObject* Sender);
    void tbPreviewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void tbPreviewMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PreviewPopupMenuPopup(TObject* Sender);
    void chkPreviewMovieClick(TObject* Sender);
    void actPlayPreviewExecute(TObject* Sender);
    void actStopPreviewExecute(TObject* Sender);
    void actPreviousChapterClickExecute(TObject* Sender);
    void actNextChapterExecute(TObject* Sender);
    void actJumpToExecute(TObject* Sender);
    void actAutoCropExecute(TObject* Sender);
    void actRestCropExecute(TObject* Sender);
    void actRenderSourceMovieExecute(TObject* Sender);
    void actRenderOutputMovieExecute(TObject* Sender);
    void actResumeDVDSizeExecute(TObject* Sender);
    void actFixAspectRatioExecute(TObject* Sender);

    // --- The quick output-format menu ----------------------------------------------------------------
    void btnOutputFormatClick(TObject* Sender);
    void OutputFormatPopupMenuPopup(TObject* Sender);
    void mnuSetOutputFormatClick(TObject* Sender);

    // --- Window constants ------------------------------------------------------------------------------
    static constexpr int ClientWidthDefault = 790;
    static constexpr int ClientHeightDefault = 521;
    static constexpr int MinWindowWidth = 800;
    static constexpr int MinWindowHeight = 580;
    // The components that wear the main window's skin; every other skinned one wears the dialogs'.
    static constexpr std::string_view MainWindowSkinned[] = {
        "DSF",           "TopPanel",    "btnOpenDVD",        "btnOutputFormat",
        "btnOption",     "btnHelp",     "btnOpenDVDMenu",    "btnOutputFormatMenu",
        "btnOptionMenu", "btnHelpMenu", "OutputFolderPanel", "StartConvertPanel",
    };
    static constexpr int TopPanelHeight = 65;
    static constexpr int ToolButtonWidth = 148;
    static constexpr int ToolButtonHeight = 50;
    static constexpr int ArrowStripHeight = 9;
    static constexpr int ToolButtonLefts[4] = {8, 157, 306, 455};
    static constexpr int OutputFolderPanelHeight = 40;
    static constexpr int StartConvertPanelHeight = 57;
    static constexpr int SettingsPageHeight = 230;
    static constexpr int StatusBarHeight = 21;
    static constexpr int SplitterPercent = 56;
    static constexpr int SplitterMinPercent = 50;
    static constexpr int SplitterMaxPercent = 70;
    static constexpr int SplitterBarWidth = 7;
    static constexpr int FloatPreviewHeight = 65;
    static constexpr int FloatSettingsWidth = 390;
    static constexpr int FloatSettingsRightGap = 10;
    static constexpr int AutoShutdownTopAudioOnly = 18;
    static constexpr int ToolButtonTop = 3;
    static constexpr int HotSpotPercent = 10;
    static constexpr int PreviewControlHeight = 65;
    // The volume bar's position at 100 %; the spin edit beside it shows the bar in percent.
    static constexpr int VolumeBarFull = 30;
    static constexpr int VolumePercent(int BarValue) { return BarValue * 100 / VolumeBarFull; }
    // Neutral placeholders until the product has its own contact address and web site.
    static constexpr const char* SupportAddress = "mailto:support@vantlor.example";
    static constexpr const char* HomeSiteAddress = "https://www.vantlor.example/";

    // The 148 genre names of the audio tag page, alphabetical.
    static const std::vector<const char*>& GenreNames();

private:
    void CreateComponents();
    void CreateMenus();
    void CreateTopPanel();
    void CreatePreviewArea();
    void CreateBottomStrips();
    void CreateSettingsPages();
    void BindHandlers();
    void SetUpAudioOnlySurface();
};
