// The main window: drawing the title list's rows and header by hand.
#include "conversion/main/MainFrm.h"

#include "app/base/BusyFlag.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/TitleRows.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ListViews.h"
#include "skin/controls/SkinListView.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr TColor SelectedRowColor = 0x0000CCFF;
constexpr TColor UnavailableRowColor = 0x00D9FFD9;
constexpr TColor CurrentRowColor = 0x00DF803D;
constexpr TColor ProgressColor = 0x00008000;
constexpr int ImageStep = 16;
constexpr int TextGap = 4;
// A row's cells end this far inside the list's right edge (the band's own pixel and the cells').
constexpr int RowBandMargin = 2;

unsigned CellFlags(TAlignment Alignment) {
    return win::DT_SINGLELINE | win::DT_VCENTER | win::DT_END_ELLIPSIS | win::DT_NOPREFIX |
           (Alignment == taCenter ? win::DT_CENTER : 0u);
}

void DrawCellText(TCanvas* C, TRect R, const std::string& Text, unsigned Flags) {
    // DrawText writes with what the DC holds: measuring through the canvas selects its font and
    // text colour first (a fresh bitmap's canvas has selected neither). Cell texts are transparent,
    // whatever was filled before them (the running task's progress box leaves its green behind).
    C->TextExtent(Text);
    win::SetBkMode(C->Handle(), win::TRANSPARENT);
    win::RECT Box{R.Left, R.Top, R.Right, R.Bottom};
    win::DrawText(C->Handle(), Text.c_str(), static_cast<int>(Text.size()), &Box, Flags);
}

// The running task's status cell: a green bar on white framed in the highlight colour, its percent
// written over it by exclusive or so that it reads on either part.
void DrawProgressCell(TCanvas* C, TRect Cell, double Progress) {
    const double Percent = Progress < 0 ? 0 : Progress;
    Cell.Top -= 1;
    Cell.Bottom -= 1;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clWhite);
    C->Pen()->SetColor(clHighlight);
    C->Rectangle(Cell);
    const int Width = static_cast<int>(Cell.Width() * Percent / 100);
    C->Brush()->SetColor(ProgressColor);
    C->FillRect(TRect(Cell.Left + 1, Cell.Top + 1, Cell.Left + 1 + Width, Cell.Bottom - 1));
    char Text[16];
    std::snprintf(Text, sizeof Text, "%d%%", static_cast<int>(Percent));
    TBitmap Label;
    Label.SetSize(Cell.Width(), Cell.Height());
    Label.Canvas()->Brush()->SetColor(clWindowFrame);
    Label.Canvas()->FillRect(TRect(0, 0, Cell.Width(), Cell.Height()));
    Label.Canvas()->Font()->Assign(C->Font());
    Label.Canvas()->Font()->SetColor(clWhite);
    win::SetBkMode(Label.Canvas()->Handle(), win::TRANSPARENT);
    DrawCellText(Label.Canvas(), TRect(0, 0, Cell.Width(), Cell.Height()), Text,
                 win::DT_SINGLELINE | win::DT_VCENTER | win::DT_CENTER);
    win::BitBlt(C->Handle(), Cell.Left, Cell.Top, Cell.Width(), Cell.Height(), Label.Canvas()->Handle(), 0, 0,
                win::SRCINVERT);
}

} // namespace

// The width a status column needs for Text: the text with the gap on either side.
static int StatusColumnWidthFor(TCanvas* Measure, const std::string& Text) {
    return TextGap + Measure->TextWidth(Text) + TextGap;
}

// A row's status text, "" for a row without cells (a group).
static std::string RowStatusText(TListItem* Item) {
    constexpr int StatusCell = TMainForm::TitleListStatusColumn - 1; // among the row's sub-items
    return Item->SubItems()->Count() > StatusCell ? Item->SubItems()->Get(StatusCell) : std::string();
}

// Where a row's source text starts, from the row's left: after its boxes and its picture.
static int SourceTextLeft(const TitleRowData& Row) {
    const int Own = Row.IsGroup() ? 0 : Row.Kind == trkChapterTask ? ImageStep : 2 * ImageStep;
    return RowBandMargin + Own + ImageStep + TextGap;
}

// The source column's width that shows every row's source text whole, within the column's bounds.
static int SourceColumnNeed(TCanvas* Measure, TListItems* Items) {
    int Need = TMainForm::TitleListMinSourceWidth;
    for (int I = 0; I < Items->Count(); ++I) {
        const auto* Row = static_cast<const TitleRowData*>(Items->Item(I)->Data());
        // A group's text runs across the row, over every column.
        if (Row == nullptr || Row->IsGroup()) continue;
        Need = std::max(Need, SourceTextLeft(*Row) + Measure->TextWidth(Items->Item(I)->Caption()) + TextGap);
    }
    return std::min(Need, TMainForm::TitleListSourceWidth);
}

// Whether the row's destination is a result its task's last run left under a hidden name.
static bool ShowsHiddenResult(TListItem* Item) {
    const auto* Row = static_cast<const TitleRowData*>(Item->Data());
    if (Row == nullptr || Row->IsGroup() || Row->Kind == trkChapterTask || !Row->Task) return false;
    for (const auto& [Piece, Path] : Row->Task->HiddenResults)
        if (Row->Kind != trkChapter || Piece == Row->Chapter) return true;
    return false;
}

void TMainForm::FitTitleColumns() {
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(lvTitles->Font());
    TListColumns* Columns = lvTitles->Columns();
    TListColumn* Status = Columns->Items(TitleListStatusColumn);
    int Width = StatusColumnWidthFor(Measure.Canvas(), Status->Caption());
    // A hidden result's path shows whole in its row: the destination column widens for it.
    int Destination = TitleListDestinationWidth;
    TListItems* Items = lvTitles->Items();
    for (int I = 0; I < Items->Count(); ++I) {
        TListItem* Item = Items->Item(I);
        Width = std::max(Width, StatusColumnWidthFor(Measure.Canvas(), RowStatusText(Item)));
        if (ShowsHiddenResult(Item) && Item->SubItems()->Count() >= TitleListDestinationColumn)
            Destination = std::max(
                Destination, StatusColumnWidthFor(Measure.Canvas(),
                                                  Item->SubItems()->Get(TitleListDestinationColumn - 1)));
    }
    Status->SetWidth(Width);
    if (Columns->Count() > TitleListDestinationColumn)
        Columns->Items(TitleListDestinationColumn)->SetWidth(Destination);
    // Where the list is too narrow to show the columns up to the status whole, the source column gives
    // way, but not below what shows its titles whole: a status that still does not fit shows what
    // fits, and the row's hint the rest. It never grows past its width.
    int Between = 0;
    for (int C = 1; C < TitleListStatusColumn; ++C)
        Between += Columns->Items(C)->Width();
    const int Room = lvTitles->ClientWidth() - RowBandMargin - Between - Width;
    Columns->Items(0)->SetWidth(
        std::clamp(Room, SourceColumnNeed(Measure.Canvas(), Items), TitleListSourceWidth));
}

void TMainForm::ShowHiddenResultRow() {
    FitTitleColumns();
    TListItems* Items = lvTitles->Items();
    for (int I = 0; I < Items->Count(); ++I) {
        TListItem* Item = Items->Item(I);
        if (!ShowsHiddenResult(Item)) continue;
        // Scrolled so that the destination shows whole, ending at the list's right edge, or where it is
        // wider than the list, starting at its left edge.
        const int RowLeft = Item->DisplayRect(drBounds).Left; // 0, less what is scrolled away
        int Left = RowLeft;
        for (int C = 0; C < TitleListDestinationColumn; ++C)
            Left += lvTitles->Columns()->Items(C)->Width();
        const int Width = lvTitles->Columns()->Items(TitleListDestinationColumn)->Width();
        lvTitles->Scroll(std::max(Left + std::min(0, Width - lvTitles->ClientWidth()), RowLeft), 0);
        Item->MakeVisible(false);
        lvTitles->Invalidate();
        return;
    }
}

bool TMainForm::StatusReadsWhole(TListItem* Item) {
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(lvTitles->Font());
    int Left = Item->DisplayRect(drBounds).Left;
    for (int C = 0; C < TitleListStatusColumn; ++C)
        Left += lvTitles->Columns()->Items(C)->Width();
    // The cells end at the row's band, inside the list's right edge.
    const int End = lvTitles->ClientWidth() - RowBandMargin;
    return Left + StatusColumnWidthFor(Measure.Canvas(), RowStatusText(Item)) - TextGap <= End;
}

void TMainForm::TitleRowTextsChanged(TListItem* Item) {
    if (Item == nullptr) return;
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(lvTitles->Font());
    if (StatusColumnWidthFor(Measure.Canvas(), RowStatusText(Item)) >
        lvTitles->Columns()->Items(TitleListStatusColumn)->Width())
        FitTitleColumns();
}

void TMainForm::lvTitlesDrawItem(TCustomListView* Sender, TListItem* Item, TRect R, TOwnerDrawState State) {
    auto* Row = static_cast<TitleRowData*>(Item->Data());
    if (!Row) return;
    TCanvas* C = Sender->Canvas();
    DVDConvertTask* T = Row->IsTask() ? Row->Task : nullptr;
    const bool Unavailable = Row->Task && !Row->Task->Available;
    const bool Selected = State.Contains(odSelected);
    // The current task's row is drawn as the current one where it is selected, where nothing is (the
    // task the panels show is then what a new output format goes to), and while it runs (its progress);
    // taken out of a selection of other rows, it is drawn as any row that is not selected.
    const bool Highlighted = T && T == CurrentTask && T->Available &&
                             (Selected || Sender->SelCount() == 0 || T->Status == tsProcessing);
    const TRect Band(R.Left + 1, R.Top, Sender->ClientWidth() - 1, R.Bottom);

    C->Brush()->SetStyle(bsSolid);
    // Only a selected row is drawn as one: the focus alone is no selection.
    if (Selected && !Highlighted) {
        C->Brush()->SetColor(SelectedRowColor);
        C->FillRect(Band);
    } else if (Unavailable) {
        C->Brush()->SetColor(UnavailableRowColor);
        C->FillRect(R);
    } else if (Highlighted) {
        C->Brush()->SetColor(CurrentRowColor);
        C->FillRect(Band);
        C->Brush()->SetColor(clHighlight);
        C->FrameRect(Band);
    } else {
        C->Brush()->SetColor(Sender->Color());
        C->FillRect(R);
    }
    // The focus of a row that is not selected shows as a dotted frame, as a list shows it.
    if (State.Contains(odFocused) && !Selected && !Highlighted) C->DrawFocusRect(Band);

    TCustomImageList* Images = Sender->SmallImages();
    const int ImageTop = Images ? R.Top + (R.Height() - Images->Height()) / 2 + 1 : R.Top;
    auto Image = [&](int Offset, int Index) {
        if (Images) Images->Draw(C, R.Left + 2 + Offset, ImageTop, Index);
    };
    const bool Boxes = Row->Task && Row->Task->Available;
    int TextLeft = R.Left + 2;
    if (Row->Kind == trkTask && Boxes) {
        Image(0, tliPlus);
        Image(ImageStep, Row->Task->Checked ? tliBoxOn : tliBoxOff);
    } else if (Row->Kind == trkChapterTask && Boxes) {
        Image(0, tliMinus);
        Image(ImageStep, Row->Task->Checked ? tliBoxOn : tliBoxOff);
    } else if (Row->Kind == trkChapter && Boxes) {
        Image(ImageStep, Row->Task->ChapterFlags[Row->Chapter] ? tliBoxOn : tliBoxOff);
    }
    const int Own = Row->IsGroup() ? 0 : Row->Kind == trkChapterTask ? ImageStep : 2 * ImageStep;
    Image(Own, Item->ImageIndex());
    TextLeft += Own + ImageStep + TextGap;

    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(Highlighted ? clWhite : clBlack);
    TListColumns* Columns = Sender->Columns();
    const int TextHeight = C->TextHeight("A");
    const int TextTop = R.Top + (R.Height() - TextHeight) / 2;
    if (Row->IsGroup()) {
        const TFontStyles Old = C->Font()->Style();
        C->Font()->SetStyle({fsBold});
        DrawCellText(C, TRect(TextLeft, TextTop, Sender->ClientWidth() - 2, TextTop + TextHeight),
                     Item->Caption(), CellFlags(taLeftJustify));
        C->Font()->SetStyle(Old);
        return;
    }
    int Right = Columns->Count() > 0 ? R.Left + Columns->Items(0)->Width() : Band.Right;
    DrawCellText(C, TRect(TextLeft, TextTop, Right, TextTop + TextHeight), Item->Caption(),
                 CellFlags(Columns->Count() > 0 ? Columns->Items(0)->Alignment() : taLeftJustify));
    for (int I = 0; I < Item->SubItems()->Count() && I + 1 < Columns->Count(); ++I) {
        TListColumn* Column = Columns->Items(I + 1);
        const int Left = Right + TextGap;
        Right += Column->Width();
        const TRect Cell(Left, R.Top, std::min(Right, Band.Right - 1), R.Bottom);
        if (I + 1 == TitleListStatusColumn && Highlighted && T->Status == tsProcessing) {
            DrawProgressCell(C, TRect(Right - Column->Width(), R.Top, Right, R.Bottom), T->Progress);
            C->Brush()->SetStyle(bsClear);
            continue;
        }
        // A destination too long for what shows of its cell keeps its file's name whole.
        const unsigned Flags =
            I + 1 == TitleListDestinationColumn
                ? (CellFlags(Column->Alignment()) & ~win::DT_END_ELLIPSIS) | win::DT_PATH_ELLIPSIS
                : CellFlags(Column->Alignment());
        DrawCellText(C, Cell, Item->SubItems()->Get(I), Flags);
    }
}

void TMainForm::lvTitlesDrawHeaderSection(TCanvas* Cnvs, TListColumn* Column, bool, const TRect& R) {
    // The rows are brought up to date under the header first. Painting the list may draw the header
    // again; that drawing leaves the list alone, so the repaint ends.
    if (!RepaintingTitlesForHeader) {
        TBusyFlagGuard Repainting(RepaintingTitlesForHeader);
        lvTitles->Repaint();
    }
    Cnvs->Brush()->SetStyle(bsClear);
    Cnvs->Font()->SetColor(clBlack);
    DrawCellText(Cnvs, TRect(R.Left + TextGap, R.Top, R.Right, R.Bottom), Column->Caption(),
                 CellFlags(Column->Alignment()));
}
