// The main window: the split modes and the custom clip editor, with the two handles above the
// position bar that show and set the selected clip's start and end.
#include "conversion/main/MainFrm.h"

#include "app/Myshelllib.h"
#include "conversion/ClipRule.h"
#include "conversion/Dvdconverttask.h"
#include "platform/gui/Image.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/Shapes.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinPageControl.h"

#include <algorithm>

namespace {

// Marks a clip end that is not set. Zero cannot serve, since it is a valid start time.
constexpr double kNoClipTime = -1.0;
// The handles' range in pixels within the preview panel: for a panel 500 wide it runs from 17 to
// 480.
constexpr int kTrackLeft = 17;
constexpr int kTrackRightMargin = 20;
constexpr double kMinClipSeconds = 1.0;
// Red 61, green 128, blue 223.
constexpr TColor kSelectedClipRowColor = 0x00DF803D;

// Drops the fraction, so 59.9 gives 59. The test comes first because casting a negative double
// such as kNoClipTime to unsigned is undefined; such times give 0.
unsigned WholeSeconds(double T) {
    return T > 0 ? static_cast<unsigned>(T) : 0;
}

} // namespace

// The clip of the selected row, or null.
static SplitClip* SelectedClip(DVDConvertTask* Task, TCustomListView* List) {
    // A row's index is its clip's index. The bounds check covers a list that holds more rows than
    // the task has clips. The pointer belongs to the task's list, so do not keep it past a change
    // to Clips.
    if (Task == nullptr) return nullptr;
    TListItem* Item = List->Selected();
    if (Item == nullptr || Item->Index() >= static_cast<int>(Task->Clips.size())) return nullptr;
    return Task->Clips[Item->Index()].get();
}

// The handle x of a time; with no length to map onto, the track's start.
static int ClipTimeToX(const TMainForm* F, double Seconds) {
    const double D = F->tbPreview->MaxValue() * 0.001;
    if (D <= 0) return F->ClipTrackLeft;
    // On a track from 17 to 480, 25 s of a 100 s title gives 0.25 * 463 + 17 = 132.75, cut to
    // pixel 132.
    return static_cast<int>(Seconds / D * (F->ClipTrackRight - F->ClipTrackLeft) + F->ClipTrackLeft);
}

static double ClipXToTime(const TMainForm* F, int X) {
    const int Span = F->ClipTrackRight - F->ClipTrackLeft;
    if (Span <= 0) return 0.0;
    // The cast keeps the division from being done in integers. Pixel 132 from the example above
    // comes back as about 24.8 s and not 25, so a time passed through pixels loses precision.
    return static_cast<double>(X - F->ClipTrackLeft) / Span * (F->tbPreview->MaxValue() * 0.001);
}

void TMainForm::rbByTimeClick(TObject*) {
    // Everything is switched off first, and each branch then enables only its own mode's controls,
    // so nothing of the previous mode stays usable.
    for (TControl* C :
         std::initializer_list<TControl*>{edtByDurationValue, edtByOutputSizeValue, btnNewClip, btnDelClip,
                                          btnSetInPoint, btnOutPoint, lvCustomSplitList})
        C->SetEnabled(false);
    const bool PageActive = pcSettings->ActivePage() == tsSplit;
    std::uint8_t Mode = 2;
    if (rbByTime->Checked()) {
        Mode = 3;
        edtByDurationValue->SetEnabled(true);
        // A control on a page that is not showing cannot take the focus, and neither can a
        // disabled one, hence the test and the enabling just before.
        if (PageActive) edtByDurationValue->SetFocus();
        lvCustomSplitList->ClearSelection();
    } else if (rbByOutputSize->Checked()) {
        Mode = 1;
        edtByOutputSizeValue->SetEnabled(true);
        if (PageActive) edtByOutputSizeValue->SetFocus();
        lvCustomSplitList->ClearSelection();
    } else if (rbCustomSplit->Checked()) {
        Mode = 0;
        for (TControl* C : std::initializer_list<TControl*>{btnNewClip, btnDelClip, btnSetInPoint,
                                                            btnOutPoint, lvCustomSplitList})
            C->SetEnabled(true);
        if (PageActive) lvCustomSplitList->SetFocus();
        // Selecting a row brings up its handles through the selection handler. With no rows the in
        // and out buttons stay enabled, but their handlers return when no clip is selected.
        if (lvCustomSplitList->Items()->Count() > 0) lvCustomSplitList->Items()->Item(0)->SetSelected(true);
    } else {
        lvCustomSplitList->ClearSelection();
    }
    lvCustomSplitList->Invalidate();
    // Without a task only the controls change; there is no mode to store.
    if (CurrentTask == nullptr) return;
    CurrentTask->SplitMode = Mode;
    // Choosing to split by chapter also ticks the task itself. The title list is rebuilt last, so
    // that it is built from the mode and tick just stored.
    if (Mode == 2) CurrentTask->Checked = true;
    RebuildTitleList();
}

void TMainForm::btnNewClipClick(TObject*) {
    if (CurrentTask == nullptr || CurrentTask->Clips.size() >= static_cast<std::size_t>(kTaskMaxClips))
        return;
    // A new clip covers the whole title. It goes into the task before its row is filled, because
    // FillClipRow reads it from there and ignores an index past the end.
    CurrentTask->Clips.push_back(
        std::make_unique<SplitClip>(SplitClip{0.0, CurrentTask->TitleInfo.Duration}));
    TListItem* Item = lvCustomSplitList->Items()->Add();
    FillClipRow(Item, static_cast<int>(CurrentTask->Clips.size()) - 1);
    // The old selection is dropped first so that the new clip is the one the in, out and delete
    // buttons act on.
    lvCustomSplitList->ClearSelection();
    Item->SetSelected(true);
}

void TMainForm::btnDelClipClick(TObject*) {
    if (SelectedClip(CurrentTask, lvCustomSplitList) == nullptr) return;
    const int Index = lvCustomSplitList->Selected()->Index();
    // The clip and its row are removed at the same index, which keeps row and clip numbers equal
    // for the rows after them.
    CurrentTask->Clips.erase(CurrentTask->Clips.begin() + Index);
    lvCustomSplitList->Items()->Delete(Index);
}

// Both ends stay within the title: a start never below 0 (-1 would read as "no clip") and an end
// never past the title's length.
static double ClampToTitle(double T, const DVDConvertTask* Task) {
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs a low bound no
    // greater than the high one.
    return std::clamp(T, 0.0, std::max(0.0, Task->TitleInfo.Duration));
}

void TMainForm::btnSetInPointClick(TObject*) {
    SplitClip* Clip = SelectedClip(CurrentTask, lvCustomSplitList);
    if (Clip == nullptr) return;
    double T = tbPreview->Value() * 0.001;
    // A position past the clip's end does not push the end along. With the end at 30 s and the bar
    // at 45 s, the start becomes 29 s; with the end at 0.5 s it would be -0.5, which the clamp
    // raises to 0.
    if (T > Clip->End) T = Clip->End - kMinClipSeconds;
    Clip->Start = ClampToTitle(T, CurrentTask);
    FillClipRow(lvCustomSplitList->Selected(), lvCustomSplitList->Selected()->Index());
    PlaceClipHandles();
    SetClipHint();
}

void TMainForm::btnOutPointClick(TObject*) {
    SplitClip* Clip = SelectedClip(CurrentTask, lvCustomSplitList);
    if (Clip == nullptr) return;
    double T = tbPreview->Value() * 0.001;
    // The mirror case: with the start at 20 s and the bar at 5 s, the end becomes 21 s. A start at
    // 99.5 s of a 100 s title gives 100.5, clamped to 100.
    if (T < Clip->Start) T = Clip->Start + kMinClipSeconds;
    Clip->End = ClampToTitle(T, CurrentTask);
    // The row, the handles and the hint each hold their own copy of the times, so all three are
    // brought up to date after a change.
    FillClipRow(lvCustomSplitList->Selected(), lvCustomSplitList->Selected()->Index());
    PlaceClipHandles();
    SetClipHint();
}

void TMainForm::lvCustomSplitListSelectItem(TObject*, TListItem*, bool Selected) {
    // The handler also runs for a row losing its selection, and then it hides the handles and
    // disables both buttons.
    const bool Show =
        Selected && rbCustomSplit->Checked() && SelectedClip(CurrentTask, lvCustomSplitList) != nullptr;
    for (TControl* C : std::initializer_list<TControl*>{imgStartTime, imgEndTime, StartEndTimeShape})
        C->SetVisible(Show);
    btnSetInPoint->SetEnabled(Show);
    btnOutPoint->SetEnabled(Show);
    if (!Show) return;
    PlaceClipHandles();
    SetClipHint();
    lvCustomSplitList->Invalidate();
}

// The text cut with "..." so that it fits Width pixels.
static std::string Ellipsized(TCanvas* C, const std::string& Text, int Width) {
    if (C->TextWidth(Text) <= Width) return Text;
    std::string Cut = Text;
    // Measured again after each cut, with the dots included. If not even the dots fit, the result
    // is still "...".
    while (!Cut.empty() && C->TextWidth(Cut + "...") > Width)
        Cut.pop_back();
    return Cut + "...";
}

void TMainForm::lvCustomSplitListDrawItem(TCustomListView* Sender, TListItem* Item, TRect R,
                                          TOwnerDrawState) {
    TCanvas* C = Sender->Canvas();
    if (Item->Selected()) {
        C->Brush()->SetColor(kSelectedClipRowColor);
        C->FillRect(TRect(R.Left + 1, R.Top, Sender->Width() - 1, R.Bottom));
        C->Font()->SetColor(clWhite);
    } else {
        C->Brush()->SetColor(Sender->Color());
        C->FillRect(R);
        C->Font()->SetColor(clBlack);
    }
    // With a clear brush the text does not paint a background over the row's fill. The solid style
    // is set again at the end for whatever is drawn next.
    C->Brush()->SetStyle(bsClear);
    const int TextTop = R.Top + (R.Bottom - R.Top - C->TextHeight("A")) / 2;
    TListColumns* Columns = Sender->Columns();
    const int CaptionLeft = R.Left + 2 + 4;
    const int FirstWidth = Columns->Count() > 0 ? Columns->Items(0)->Width() : R.Right - R.Left;
    C->TextRect(TRect(CaptionLeft, R.Top, R.Left + FirstWidth, R.Bottom), CaptionLeft, TextTop,
                Ellipsized(C, Item->Caption(), R.Left + FirstWidth - CaptionLeft));
    int BandLeft = R.Left + FirstWidth;
    for (int I = 0; I < Item->SubItems()->Count() && I + 1 < Columns->Count(); ++I) {
        const int BandRight = BandLeft + Columns->Items(I + 1)->Width();
        const TRect Band(BandLeft + 4, R.Top, BandRight - 1, R.Bottom);
        const std::string Text = Ellipsized(C, Item->SubItems()->Strings(I), Band.Right - Band.Left);
        const int X = Band.Left + (Band.Right - Band.Left - C->TextWidth(Text)) / 2;
        C->TextRect(Band, X, TextTop, Text);
        BandLeft = BandRight;
    }
    C->Brush()->SetStyle(bsSolid);
}

void TMainForm::imgStartTimeMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int) {
    if (Button != mbLeft || SelectedClip(CurrentTask, lvCustomSplitList) == nullptr) return;
    // Keeps where inside the handle it was gripped, so that the handle does not jump to the
    // pointer. DragClipHandle takes 0 to mean that no drag is going on.
    static_cast<TControl*>(Sender)->Tag = X;
}

void TMainForm::imgStartTimeMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    static_cast<TControl*>(Sender)->Tag = 0;
}

// Moves a handle to the pointer within its limits, and the clip's end and the position bar with it.
static void DragClipHandle(TMainForm* F, TImage* Handle, int X, int Y, bool StartHandle) {
    SplitClip* Clip = SelectedClip(F->CurrentTask, F->lvCustomSplitList);
    if (Clip == nullptr || !F->rbCustomSplit->Checked() || Handle->Tag == 0) return;
    TWinControl* Track = Handle->Parent();
    // X is relative to the handle, which itself moves, so the point is taken through the screen
    // into the track's coordinates. A handle at 100 gripped at 4 with the pointer now at 10 gives
    // 100 + 10 - 4 = 106.
    const int Px =
        Track->ScreenToClient(Handle->ClientToScreen(TPoint{X, Y})).X - static_cast<int>(Handle->Tag);
    const double D = F->tbPreview->MaxValue() * 0.001;
    int Left;
    if (StartHandle) {
        // The start may come no nearer than a second to the end; an end that is not set counts as
        // the title's length.
        const int Limit = ClipTimeToX(F, (Clip->End == kNoClipTime ? D : Clip->End) - kMinClipSeconds);
        Left = Px <= F->ClipTrackLeft ? F->ClipTrackLeft : std::min(Px, Limit);
    } else {
        const int Limit =
            ClipTimeToX(F, Clip->Start == kNoClipTime ? kMinClipSeconds : Clip->Start + kMinClipSeconds);
        Left = Px <= Limit ? Limit : std::min(Px, F->ClipTrackRight);
    }
    // A pixel may stand for more than a second: the time, not only the pixel, keeps the second's gap.
    double T = ClipXToTime(F, Left);
    // On a 463 pixel track a two hour title has about 15.5 s to a pixel. The outer max and min are
    // applied last, so the title's bounds win over the one second gap when both cannot hold.
    if (StartHandle)
        T = std::max(0.0, std::min(T, (Clip->End == kNoClipTime ? D : Clip->End) - kMinClipSeconds));
    else
        T = std::min(D, std::max(T, (Clip->Start == kNoClipTime ? 0.0 : Clip->Start) + kMinClipSeconds));
    (StartHandle ? Clip->Start : Clip->End) = T;
    F->tbPreview->SetValue(static_cast<int>(T * 1000));
    F->PlaceClipHandles();
    F->SetClipHint();
    F->FillClipRow(F->lvCustomSplitList->Selected(), F->lvCustomSplitList->Selected()->Index());
    F->tbPreviewLastChange(F->tbPreview);
}

void TMainForm::imgStartTimeMouseMove(TObject*, TShiftState, int X, int Y) {
    DragClipHandle(this, imgStartTime, X, Y, true);
}

void TMainForm::imgEndTimeMouseMove(TObject*, TShiftState, int X, int Y) {
    DragClipHandle(this, imgEndTime, X, Y, false);
}

void TMainForm::tbPreviewResize(TObject*) {
    ClipTrackLeft = kTrackLeft;
    ClipTrackRight = PreviewControlPanel->Width() - kTrackRightMargin;
    // The handles' pixels depend on the track, so they are placed again for the new width. With no
    // clip selected there is nothing to place until a row is selected.
    if (SelectedClip(CurrentTask, lvCustomSplitList) != nullptr) PlaceClipHandles();
}

void TMainForm::FillClipRow(TListItem* Item, int ClipIndex) {
    if (Item == nullptr || CurrentTask == nullptr || ClipIndex < 0 ||
        ClipIndex >= static_cast<int>(CurrentTask->Clips.size()))
        return;
    const SplitClip& Clip = *CurrentTask->Clips[ClipIndex];
    Item->SetCaption(FormatSecondsHMS(WholeSeconds(Clip.Start)));
    Item->SubItems()->Clear();
    Item->SubItems()->Add(FormatSecondsHMS(WholeSeconds(Clip.End)));
    // The length is cut to whole seconds on its own, so the columns need not add up: a clip from
    // 1.6 to 3.5 shows 1, 3 and a length of 1.
    Item->SubItems()->Add(FormatSecondsHMS(WholeSeconds(Clip.End - Clip.Start)));
}

void TMainForm::PlaceClipHandles() {
    // With no clip, or one with neither end set, the handles stay where they are. If only one end
    // is missing, its handle goes to that end of the track.
    if (SplitClip* Clip = SelectedClip(CurrentTask, lvCustomSplitList);
        Clip != nullptr && (Clip->Start != kNoClipTime || Clip->End != kNoClipTime)) {
        imgStartTime->SetLeft(Clip->Start == kNoClipTime ? ClipTrackLeft : ClipTimeToX(this, Clip->Start));
        imgEndTime->SetLeft(Clip->End == kNoClipTime ? ClipTrackRight : ClipTimeToX(this, Clip->End));
    }
    // The bar fills the space between the handles with a pixel free on each side: a start handle
    // at 100, 8 wide, and an end handle at 200 give a left of 109 and a width of 90.
    const int BarLeft = imgStartTime->Left() + imgStartTime->Width() + 1;
    StartEndTimeShape->SetBounds(BarLeft, imgStartTime->Top() + 2, imgEndTime->Left() - BarLeft - 1,
                                 StartEndTimeShape->Height());
}

void TMainForm::SetClipHint() {
    SplitClip* Clip = SelectedClip(CurrentTask, lvCustomSplitList);
    if (Clip == nullptr) return;
    const std::string Hint = "Start Time:  " + FormatSecondsHMS(WholeSeconds(Clip->Start)) + "\n" +
                             "End Time:    " + FormatSecondsHMS(WholeSeconds(Clip->End)) + "\n" +
                             "Clip Lenght: " + FormatSecondsHMS(WholeSeconds(Clip->End - Clip->Start));
    for (TControl* C : std::initializer_list<TControl*>{imgStartTime, imgEndTime, StartEndTimeShape})
        C->Hint = Hint;
}

std::string TMainForm::ClipNotHeld() const {
    for (const DVDConvertTask* Task : TaskList) {
        // Only tasks that are available, ticked and set to custom clips are checked. The first
        // fault found is returned with the task's name, and an empty string means that none was
        // found.
        if (!Task->Available || !Task->Checked || Task->SplitMode != tsmCustomClips) continue;
        // Clips past kMaxSplitClips are not looked at. ClipFault is given I + 1, so clips are
        // numbered from 1.
        for (std::size_t I = 0; I < Task->Clips.size() && I < std::size_t(kMaxSplitClips); ++I)
            if (const std::string Fault = ClipFault(*Task->Clips[I], I + 1, Task->TitleInfo.Duration);
                !Fault.empty())
                return Task->Name + ": " + Fault;
    }
    return "";
}
