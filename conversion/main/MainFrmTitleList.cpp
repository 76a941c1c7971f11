// The main window: the grouped title list, its check and plus boxes, keys and popup menu. The rows'
// drawing is in MainFrmTitleDraw.cpp.
#include "conversion/main/MainFrm.h"

#include "app/Myshelllib.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/RunSupport.h"
#include "conversion/main/TitleRows.h"
#include "platform/gui/Hints.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/Menus.h"
#include "rz/controls/RzSplit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinPageControl.h"

#include <algorithm>
#include <optional>

namespace {

constexpr char SpaceKey = ' ';
constexpr char EnterKey = '\r';
constexpr int TitleImageSize = 16;

TitleRowData* RowOf(TListItem* Item) {
    return Item ? static_cast<TitleRowData*>(Item->Data()) : nullptr;
}

bool AvailableTaskRow(const TitleRowData* Row) {
    return Row && (Row->IsTask() || Row->Kind == trkChapter) && Row->Task && Row->Task->Available;
}

// The row shown at the client point (X, Y), in any of its columns: the list's own hit test counts the
// first column only, while the status a hint tells about stands further right.
TListItem* RowAt(TCustomListView* List, int X, int Y) {
    TListItem* Top = List->TopItem();
    if (!Top) return nullptr;
    TListItems* Items = List->Items();
    const int Last = std::min(Items->Count() - 1, Top->Index() + List->VisibleRowCount());
    for (int I = Top->Index(); I <= Last; ++I) {
        const TRect R = Items->Item(I)->DisplayRect(drBounds);
        if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) return Items->Item(I);
    }
    return nullptr;
}

// A press at (X, Y) inside [L, R) x [T, B).
bool Inside(int X, int Y, int L, int T, int R, int B) {
    return X >= L && X < R && Y >= T && Y < B;
}

// The chapters a task's rows and flags cover: the title's, at most as many as there are flags.
int ChapterRowCount(const DVDConvertTask& Task) {
    return std::clamp(static_cast<int>(Task.TitleInfo.ChapterCount), 0, kTaskChapterFlagCount);
}

void FillCells(TListItem* Item, const DVDConvertTask& Task, double Seconds, bool Summary, int Chapter) {
    TStrings* Cells = Item->SubItems();
    Cells->Add(FormatSecondsHMS(static_cast<unsigned>(Seconds > 0 ? Seconds : 0)));
    Cells->Add(Task.OutputFormatName);
    Cells->Add(TitleStatusCell(Task, Chapter));
    Cells->Add(Summary ? "..." : TitleSizeCell(Task, Seconds));
    Cells->Add(Summary ? "..." : TitleDestination(Task, Chapter));
    Cells->Add(TitleProfileCell(Task));
}

// Sets a task row's check or a chapter row's flag (the rows of other kinds keep theirs).
bool SetRowCheck(TitleRowData* Row, bool Value) {
    if (!AvailableTaskRow(Row)) return false;
    if (Row->Kind == trkTask) {
        Row->Task->Checked = Value;
        return true;
    }
    if (Row->Kind == trkChapter) {
        Row->Task->ChapterFlags[Row->Chapter] = Value;
        return true;
    }
    return false;
}

bool RowChecked(const TitleRowData* Row) {
    return Row->Kind == trkChapter ? Row->Task->ChapterFlags[Row->Chapter] : Row->Task->Checked;
}

std::vector<TListItem*> SelectedRows(TCustomListView* List) {
    std::vector<TListItem*> Rows;
    for (TListItem* I = List->GetNextSelected(nullptr); I; I = List->GetNextSelected(I))
        Rows.push_back(I);
    return Rows;
}

} // namespace

void TMainForm::ClearTitleList() {
    TListItems* Items = lvTitles->Items();
    for (int I = 0; I < Items->Count(); ++I) {
        delete RowOf(Items->Item(I));
        Items->Item(I)->SetData(nullptr);
    }
    Items->Clear();
}

namespace {

// What a row stands for, whatever list it is in: its kind, task and chapter.
struct RowKey {
    std::uint8_t Kind;
    const DVDConvertTask* Task;
    int Chapter;
    bool operator==(const RowKey&) const = default;
};

RowKey KeyOf(TListItem* Item) {
    const TitleRowData* Row = RowOf(Item);
    return {Row->Kind, Row->Task, Row->Kind == trkChapter ? Row->Chapter : -1};
}

// The rows selected, and the one with the focus, by what they stand for: a rebuilt list shows as selected
// what was selected before, so that what it draws selected and what it holds selected never part.
struct Chosen {
    std::vector<RowKey> Selected;
    std::optional<RowKey> Focused;

    explicit Chosen(TCustomListView* List) {
        for (TListItem* I = List->GetNextSelected(nullptr); I; I = List->GetNextSelected(I))
            Selected.push_back(KeyOf(I));
        if (TListItem* F = List->ItemFocused()) Focused = KeyOf(F);
    }
    void Restore(TCustomListView* List) const {
        TListItems* Items = List->Items();
        for (int I = 0; I < Items->Count(); ++I) {
            const RowKey Key = KeyOf(Items->Item(I));
            if (std::find(Selected.begin(), Selected.end(), Key) != Selected.end())
                Items->Item(I)->SetSelected(true);
            if (Focused && *Focused == Key) List->SetItemFocused(Items->Item(I));
        }
    }
};

} // namespace

void TMainForm::RebuildTitleList() {
    const Chosen Before(lvTitles);
    ClearTitleList();
    TListItems* Items = lvTitles->Items();
    Items->BeginUpdate();
    TitleRowData* Group = nullptr;
    const DVDConvertTask* Previous = nullptr;
    for (DVDConvertTask* Task : TaskList) {
        if (!Previous || Task->GroupId != Previous->GroupId) {
            static const int GroupImages[] = {tliDisc, tliIfoDisc, tliPartialDisc};
            Group = new TitleRowData;
            Group->Kind = std::min<std::uint8_t>(Task->SourceKind, trkVobGroup);
            Group->Children = new std::vector<TListItem*>;
            TListItem* G = Items->Add();
            G->SetData(Group);
            G->SetImageIndex(GroupImages[Group->Kind]);
            G->SetCaption(Task->VolumeLabel + "(" + Task->SourcePath + ")");
        }
        Previous = Task;
        const bool ByChapter = Task->SplitMode == tsmByChapter;
        auto* Row = new TitleRowData;
        Row->Kind = ByChapter ? trkChapterTask : trkTask;
        Row->Task = Task;
        TListItem* T = Items->Add();
        T->SetData(Row);
        T->SetImageIndex(Task->Available ? tliFilm : tliCross);
        T->SetCaption(Task->Name);
        T->SetChecked(Task->Checked);
        Group->Children->push_back(T);
        FillCells(T, *Task, Task->TitleInfo.Duration, ByChapter, -1);
        if (!ByChapter) continue;
        Row->Children = new std::vector<TListItem*>;
        for (int C = 0; C < ChapterRowCount(*Task); ++C) {
            auto* Chapter = new TitleRowData;
            Chapter->Kind = trkChapter;
            Chapter->Task = Task;
            Chapter->Chapter = C;
            TListItem* R = Items->Add();
            R->SetData(Chapter);
            R->SetImageIndex(tliChapter);
            R->SetCaption("Chapter " + std::to_string(C + 1));
            R->SetChecked(Task->ChapterFlags[C]);
            Row->Children->push_back(R);
            FillCells(R, *Task, Task->TitleInfo.ChapterLengths[C], false, C);
        }
    }
    Items->EndUpdate();
    Before.Restore(lvTitles);
    FitTitleColumns();

    for (int I = 0; I < Items->Count(); ++I) {
        TitleRowData* Row = RowOf(Items->Item(I));
        if (!CurrentTask || Row->Task != CurrentTask) continue;
        const TRect R = Items->Item(I)->DisplayRect(drBounds);
        if (R.Top > lvTitles->ClientHeight()) lvTitles->Scroll(0, R.Top);
        break;
    }
    if (!RzSplitter->HotSpotClosed() && lvTitles->CanFocus()) lvTitles->SetFocus();
    btnStartConvert->SetEnabled(!TaskList.empty());
    btnStopConvert->SetEnabled(IsConverting());
}

void TMainForm::TitleSelectionChanged() {
    SaveTaskSettings(CurrentTask);
    if (lvTitles->SelCount() > 1) {
        LoadTaskSettings(nullptr);
        return;
    }
    TitleRowData* Row = lvTitles->SelCount() == 1 ? RowOf(lvTitles->Selected()) : nullptr;
    if (!Row || !(Row->IsTask() || Row->Kind == trkChapter)) return;
    if (Row->Task != CurrentTask) {
        CurrentTask = Row->Task;
        LoadTaskSettings(CurrentTask);
        OpenTaskForPreview(CurrentTask, true);
    } else if (PanelTask != CurrentTask && CurrentTask->Available) {
        // Several rows were selected meanwhile and the panels showed none: the preview still holds
        // this task, the panels take it back.
        LoadTaskSettings(CurrentTask);
    }
    lvTitles->Refresh();
}

void TMainForm::SelectCurrentTaskRow() {
    TListItems* Items = lvTitles->Items();
    for (int I = 0; CurrentTask && I < Items->Count(); ++I)
        if (RowOf(Items->Item(I))->Task == CurrentTask) return lvTitles->SetSelected(Items->Item(I));
}

// The first row of the current task takes the focus; the rows the user selected stay selected.
static void FocusCurrentTaskRow(TMainForm& F) {
    TListItems* Items = F.lvTitles->Items();
    for (int I = 0; F.CurrentTask && I < Items->Count(); ++I)
        if (RowOf(Items->Item(I))->Task == F.CurrentTask) return F.lvTitles->SetItemFocused(Items->Item(I));
}

// After a selection by mouse or Enter: the task's panels, a chapter's position, and the row again
// when a single row is selected.
static void FollowSelection(TMainForm& F, TListItem* Item) {
    F.TitleSelectionChanged();
    // Ctrl may have taken the row under the pointer out of two: the row left is the one followed.
    if (F.lvTitles->SelCount() == 1 && !Item->Selected()) Item = F.lvTitles->Selected();
    // Several rows, or none after Ctrl took out the last: the selection is the user's and stays.
    if (F.lvTitles->SelCount() != 1) return FocusCurrentTaskRow(F);
    TitleRowData* Row = RowOf(Item);
    if (!AvailableTaskRow(Row)) return;
    if (Row->Kind == trkChapter) {
        TheDVDEngine()->SeekToChapter(Row->Chapter);
        F.tbPreview->SetValue(static_cast<int>(TheDVDEngine()->GetPosition() * 1000));
        // A stopped preview shows the chapter's first picture only when asked for it.
        F.RefreshPreviewFrame();
    }
    TListItems* Items = F.lvTitles->Items();
    for (int I = 0; I < Items->Count(); ++I) {
        TitleRowData* R = RowOf(Items->Item(I));
        if (R->Task != F.CurrentTask ||
            (Row->Kind == trkChapter && (R->Kind != trkChapter || R->Chapter != Row->Chapter)))
            continue;
        F.lvTitles->SetSelected(Items->Item(I));
        break;
    }
}

void TMainForm::lvTitlesMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft || lvTitles->Items()->Count() == 0) return;
    TListItem* Item = lvTitles->GetItemAt(X, Y);
    // Below the last row no row is hit: only the selection may have changed.
    if (!Item) return TitleSelectionChanged();
    TitleRowData* Row = RowOf(Item);
    if (AvailableTaskRow(Row)) {
        const TRect R = Item->DisplayRect(drBounds);
        const int Y0 = R.Top + (R.Height() - TitleImageSize) / 2;
        const bool OnPlusMinus = Inside(X, Y, R.Left + 2, Y0 + 2, R.Left + 15, Y0 + 15);
        const bool OnCheck = Inside(X, Y, R.Left + 20, Y0 + 3, R.Left + 33, Y0 + 15);
        if (Row->Kind != trkChapter && OnPlusMinus) {
            DVDConvertTask* Task = Row->Task;
            const bool ToChapters = Row->Kind == trkTask;
            Task->SplitMode = ToChapters ? tsmByChapter : tsmCustomClips;
            if (ToChapters) Task->Checked = true;
            RebuildTitleList();
            LoadTaskSettings(CurrentTask);
            if (ToChapters) OpenTaskForPreview(CurrentTask, true);
            pcSettings->SetActivePage(tsSplit);
            return;
        }
        if (Row->Kind != trkChapterTask && OnCheck) {
            SetRowCheck(Row, !RowChecked(Row));
            Item->Update();
            return;
        }
    }
    FollowSelection(*this, Item);
}

void TMainForm::lvTitlesKeyPress(TObject*, char& Key) {
    if (Key == SpaceKey && lvTitles->SelCount() > 0) {
        for (TListItem* Item : SelectedRows(lvTitles)) {
            TitleRowData* Row = RowOf(Item);
            if (AvailableTaskRow(Row) && Row->Kind != trkChapterTask && SetRowCheck(Row, !RowChecked(Row)))
                Item->Update();
        }
    } else if (Key == EnterKey && lvTitles->SelCount() == 1) {
        FollowSelection(*this, lvTitles->Selected());
    }
}

void TMainForm::TitlesPopupMenuPopup(TObject*) {
    const bool Selected = lvTitles->SelCount() > 0;
    const bool Rows = lvTitles->Items()->Count() > 0;
    TitleRowData* First = Selected ? RowOf(lvTitles->Selected()) : nullptr;
    const bool HasChildren = First && (First->IsGroup() || First->Kind == trkChapterTask);
    for (TMenuItem* I : {mnuRemove, mnuCheck, mnuUncheck})
        I->SetEnabled(Selected);
    for (TMenuItem* I : {mnuClear, mnuCheckAll, mnuUncheckAll})
        I->SetEnabled(Rows);
    for (TMenuItem* I : {mnuCheckAllChapters, mnuUncheckAllChapters, mnuSelectAllChildren})
        I->SetEnabled(HasChildren);
    mnuSelectAll->SetEnabled(true);
}

// After tasks went: nothing is current, the list shows what is left and the preview is redrawn.
static void AfterTasksRemoved(TMainForm& F) {
    F.RebuildTitleList();
    F.LoadTaskSettings(nullptr);
    F.RefreshPreviewFrame();
}

void TMainForm::mnuRemoveClick(TObject*) {
    if (lvTitles->SelCount() == 0) return;
    CurrentTask = nullptr;
    std::vector<DVDConvertTask*> Doomed;
    for (TListItem* Item : SelectedRows(lvTitles)) {
        TitleRowData* Row = RowOf(Item);
        if (Row->IsTask()) Doomed.push_back(Row->Task);
        if (Row->IsGroup())
            for (TListItem* Child : *Row->Children)
                Doomed.push_back(RowOf(Child)->Task);
    }
    // A task made later at a freed task's address must not pass for the one the preview opened.
    if (std::find(Doomed.begin(), Doomed.end(), PreviewTask) != Doomed.end()) PreviewTask = nullptr;
    for (DVDConvertTask* Task : TaskList)
        if (std::find(Doomed.begin(), Doomed.end(), Task) != Doomed.end()) delete Task;
    TaskList.erase(std::remove_if(TaskList.begin(), TaskList.end(),
                                  [&](DVDConvertTask* T) {
                                      return std::find(Doomed.begin(), Doomed.end(), T) != Doomed.end();
                                  }),
                   TaskList.end());
    AfterTasksRemoved(*this);
}

void TMainForm::mnuClearClick(TObject*) {
    CurrentTask = nullptr;
    PreviewTask = nullptr;
    for (DVDConvertTask* Task : TaskList)
        delete Task;
    TaskList.clear();
    AfterTasksRemoved(*this);
}

static void CheckRows(TCustomListView* List, const std::vector<TListItem*>& Rows, bool Value) {
    for (TListItem* Item : Rows)
        if (SetRowCheck(RowOf(Item), Value)) Item->Update();
}

static std::vector<TListItem*> AllRows(TCustomListView* List) {
    std::vector<TListItem*> Rows;
    for (int I = 0; I < List->Items()->Count(); ++I)
        Rows.push_back(List->Items()->Item(I));
    return Rows;
}

void TMainForm::mnuCheckClick(TObject*) {
    CheckRows(lvTitles, SelectedRows(lvTitles), true);
}

void TMainForm::mnuUncheckClick(TObject*) {
    CheckRows(lvTitles, SelectedRows(lvTitles), false);
}

void TMainForm::mnuCheckAllClick(TObject*) {
    CheckRows(lvTitles, AllRows(lvTitles), true);
}

void TMainForm::mnuUncheckAllClick(TObject*) {
    CheckRows(lvTitles, AllRows(lvTitles), false);
}

// The chapters of a chapter task all on or off.
static void SetAllChapters(DVDConvertTask* Task, bool Value) {
    std::fill(Task->ChapterFlags.begin(), Task->ChapterFlags.end(), Value);
}

static void CheckChildren(TMainForm& F, bool Value) {
    for (TListItem* Item : SelectedRows(F.lvTitles)) {
        TitleRowData* Row = RowOf(Item);
        if (Row->Kind == trkChapterTask) SetAllChapters(Row->Task, Value);
        if (!Row->IsGroup()) continue;
        for (TListItem* Child : *Row->Children) {
            TitleRowData* C = RowOf(Child);
            if (C->Kind == trkTask) C->Task->Checked = Value;
            if (C->Kind == trkChapterTask) SetAllChapters(C->Task, Value);
        }
    }
    F.lvTitles->Refresh();
}

void TMainForm::mnuCheckAllChaptersClick(TObject*) {
    CheckChildren(*this, true);
}

void TMainForm::mnuUncheckAllChaptersClick(TObject*) {
    CheckChildren(*this, false);
}

void TMainForm::mnuSelectAllClick(TObject*) {
    for (TListItem* Item : AllRows(lvTitles))
        Item->SetSelected(true);
}

void TMainForm::mnuSelectAllChildrenClick(TObject*) {
    for (TListItem* Item : SelectedRows(lvTitles)) {
        TitleRowData* Row = RowOf(Item);
        if (Row->Kind == trkChapterTask)
            for (TListItem* C : *Row->Children)
                C->SetSelected(true);
        if (!Row->IsGroup()) continue;
        for (TListItem* Child : *Row->Children) {
            TitleRowData* C = RowOf(Child);
            if (C->Kind == trkTask) Child->SetSelected(true);
            if (C->Kind == trkChapterTask)
                for (TListItem* Chapter : *C->Children)
                    Chapter->SetSelected(true);
        }
    }
    lvTitles->Refresh();
}

// The hint of a task's row. A failure's status is longer than the status column at the window's
// default size, which shows what fits: the hint says the whole status, as the status bar does, then
// why. Other rows tell only what their run had to say.
// A failed task's hint, and one whose status its cell cannot show whole, says the status and why;
// another's says what its cause tells (the files a completed task wrote).
static std::string TaskRowHint(const DVDConvertTask& Task, bool StatusShownWhole) {
    // A title that cannot be read is never run: its hint says why it is not offered.
    if (!Task.TitleFailure.empty()) return Task.TitleFailure;
    const bool Failed = Task.Status >= tsDecoderInitFailure && Task.Status <= tsEncodingError;
    if (!Failed && StatusShownWhole) return Task.StatusCause;
    return Task.StatusCause.empty() ? TaskStatusText(Task.Status)
                                    : TaskStatusLine(Task.Status, Task.StatusCause);
}

void TMainForm::lvTitlesHintShow(THintInfo& Info) {
    // The hint belongs to the row under the pointer: moving to another row asks again.
    TListItem* Item = RowAt(lvTitles, Info.CursorPos.X, Info.CursorPos.Y);
    const TitleRowData* Row = RowOf(Item);
    if (Item) Info.CursorRect = Item->DisplayRect(drBounds);
    Info.HintStr =
        Row && !Row->IsGroup() && Row->Task ? TaskRowHint(*Row->Task, StatusReadsWhole(Item)) : std::string();
}
