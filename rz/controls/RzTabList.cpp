/*
 * Lists rows of tab-separated cells and keeps the columns lined up through a list of tab stops.
 * The stops are stored in dialog units, sent to the native list box in quarters of that unit, and
 * turned into pixels for the drawing and measuring done here. Changing an item of the stop list
 * calls back to its owner, which sends all the stops to the window and repaints. Stops are set by
 * hand, taken from a header control, or, in automatic mode, measured from the rows again when
 * strings or fonts change. FDialogUnit ties these together, so it must follow the font.
 */
#include "rz/controls/RzTabList.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeListBox.h"
#include "platform/win/Windows.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzCommon.h"
#include "rz/base/RzGraphics.h"

#include <algorithm>
#include <cmath>

using namespace win;

namespace {
// The list box measures stops in quarters of a dialog unit.
constexpr int kListBoxUnitsPerDialogUnit = 4;
// Space after a column's widest cell, in dialog units.
constexpr int kColumnGap = 4;
// Used until the first font change message supplies the real average character width.
constexpr int kInitialDialogUnit = 6;
// Negative stops are allowed, and UpdateFromHeader treats them differently. The lowest int is left
// out, so any stop in range can be negated.
constexpr int kTabStopMin = -2147483647;
constexpr int kTabStopMax = 2147483647;

// Where the Column-th cell of S starts and ends; false when S has fewer cells.
bool CellBounds(const std::string& S, int Column, size_t& Start, size_t& End) {
    // For "a\tbc\td", column 1 gives Start 2 and End 4. An empty string still has a column 0,
    // which is empty.
    if (Column < 0) return false;
    Start = 0;
    for (int C = 0; C < Column; ++C) {
        const size_t Tab = S.find('\t', Start);
        if (Tab == std::string::npos) return false;
        Start = Tab + 1;
    }
    End = S.find('\t', Start);
    if (End == std::string::npos) End = S.size();
    return true;
}
} // namespace

// ---- the stop list

TRzTabStopList::TRzTabStopList() {
    SetMin(kTabStopMin);
    SetMax(kTabStopMax);
}

void TRzTabStopList::Changed() {
    // The owner is null before the list box has attached itself and again once its destructor
    // runs.
    if (FOwner) FOwner->UpdateTabStops();
}

void TRzTabStopList::SetItem(int Index, int Value) {
    // The list is changed first, since the owner reads the stops back from it.
    TRzIntegerList::SetItem(Index, Value);
    Changed();
}

int TRzTabStopList::Add(int Value) {
    const int I = TRzIntegerList::Add(Value);
    Changed();
    return I;
}

void TRzTabStopList::Insert(int Index, int Value) {
    TRzIntegerList::Insert(Index, Value);
    Changed();
}

void TRzTabStopList::Delete(int Index) {
    TRzIntegerList::Delete(Index);
    Changed();
}

// ---- the list box

TRzCustomTabbedListBox::TRzCustomTabbedListBox(TComponent* AOwner) : TRzCustomListBox(AOwner) {
    FTabStops.SetOwner(this);
    FDialogUnit = kInitialDialogUnit;
    ShowItemHints = false;
}

TRzCustomTabbedListBox::~TRzCustomTabbedListBox() {
    // Detached so that changes to the list during the rest of the destruction cannot call back
    // into the list box.
    FTabStops.SetOwner(nullptr);
}

void TRzCustomTabbedListBox::SetTabStops(TRzTabStopList* Value) {
    FTabStops.Assign(Value);
    // Sent once more after the assignment, so the window has the complete list however Assign
    // fills it.
    UpdateTabStops();
}

void TRzCustomTabbedListBox::SetTabStopsMode(TRzTabStopsMode Value) {
    if (FTabStopsMode == Value) return;
    FTabStopsMode = Value;
    // Only entering automatic mode recalculates; on leaving it, the last measured stops stay as a
    // starting point.
    if (Automatic()) AdjustTabStops();
}

void TRzCustomTabbedListBox::GetTabArray(int& Count, std::vector<int>& Stops) {
    // Stops beyond kMaxTabStops stay in the list but reach neither the window nor the drawing.
    Count = std::min(FTabStops.Count(), kMaxTabStops);
    Stops.assign(static_cast<size_t>(Count), 0);
    for (int I = 0; I < Count; ++I)
        Stops[static_cast<size_t>(I)] = FTabStops.Items(I) * kListBoxUnitsPerDialogUnit;
}

void TRzCustomTabbedListBox::UpdateTabStops() {
    // Nothing is lost without a window: CreateWnd calls this again once there is one.
    if (!HandleAllocated()) return;
    int Count = 0;
    std::vector<int> Stops;
    GetTabArray(Count, Stops);
    // A count of zero with a null pointer puts the list box back to its default stops.
    SendMessage(Handle(), LB_SETTABSTOPS, static_cast<WPARAM>(Count),
                Count > 0 ? reinterpret_cast<LPARAM>(Stops.data()) : 0);
    Invalidate();
}

std::string TRzCustomTabbedListBox::GetCellText(int Column, int Row) {
    if (Row < 0 || Row >= GetItems()->Count()) throw EListError("Row parameter out of range");
    const std::string S = GetItems()->Get(Row);
    size_t Start = 0, End = 0;
    if (!CellBounds(S, Column, Start, End)) throw EListError("Column parameter out of range");
    return S.substr(Start, End - Start);
}

// Replaces just the one cell and keeps the others, then stores the whole row again. The cell must
// exist already, and a tab inside Text would split it into more cells.
void TRzCustomTabbedListBox::SetCellText(int Column, int Row, const std::string& Text) {
    if (Row < 0 || Row >= GetItems()->Count()) throw EListError("Row parameter out of range");
    std::string S = GetItems()->Get(Row);
    size_t Start = 0, End = 0;
    if (!CellBounds(S, Column, Start, End)) throw EListError("Column parameter out of range");
    S.replace(Start, End - Start, Text);
    GetItems()->Put(Row, S);
}

// Measures the widest cell in each column and places a stop after it. Work holds a copy of each
// row, from which every pass cuts the first cell, so the next pass finds its own cell at the
// front.
void TRzCustomTabbedListBox::AdjustTabStops() {
    // While loading the rows may be incomplete; Loaded does this work afterwards.
    if (Loading() || ComponentState().Contains(csDestroying)) return;
    FTabStops.Clear();
    TStrings* Items = GetItems();
    const int Rows = Items->Count();
    int Columns = 0;
    std::vector<std::string> Work;
    for (int R = 0; R < Rows; ++R) {
        Work.push_back(Items->Get(R));
        // Counts tabs, not cells: the last cell of the longest row has nothing after it and needs
        // no stop.
        Columns = std::max(Columns, CountChar('\t', Work.back()));
    }
    TCanvas* C = Canvas();
    // Without a device context of its own, the canvas borrows the screen's for measuring text. It
    // is taken off the canvas again before it is released.
    const bool Own = !C->HandleAllocated();
    HDC DC = nullptr;
    if (Own) {
        DC = GetDC(nullptr);
        C->SetHandle(DC);
    }
    int Stop = 0;
    for (int Col = 0; Col < Columns; ++Col) {
        int Max = 0;
        for (int R = 0; R < Rows; ++R) {
            std::string& W = Work[static_cast<size_t>(R)];
            const size_t Tab = W.find('\t');
            std::string Cell = W.substr(0, Tab);
            // A row that has run out of cells becomes empty and adds no text to later columns.
            W = Tab == std::string::npos ? std::string() : W.substr(Tab + 1);
            int Width = 0;
            if (GetItemIsGroup(R)) {
                C->SetFont(GroupFont());
                // The prefix that marks a group row is left out of the measurement; the min keeps
                // a shorter cell from being cut out of range.
                if (Col == 0) Cell = Cell.substr(std::min(Cell.size(), GroupPrefix().size()));
                Width = C->TextWidth(Cell);
            } else {
                C->SetFont(Font());
                Width = C->TextWidth(Cell) + (Col == 0 ? InitialTabStopOffset() : 0);
            }
            Max = std::max(Max, Width);
        }
        // Stops add up from the left edge. With a unit of 6 and columns 50 and 31 pixels wide, the
        // stops are 8 + 4 = 12 and 12 + 5 + 4 = 21. The gap more than makes up for the part of a
        // unit the division drops.
        Stop += Max / FDialogUnit + kColumnGap;
        FTabStops.Add(Stop);
    }
    if (Own) {
        C->SetHandle(nullptr);
        ReleaseDC(nullptr, DC);
    }
}

// Changes only stops that already exist and adds none, so the list needs an entry for each column
// beforehand. The sign of the old stop chooses the formula. For positive stops, sections of 60 and
// 90 pixels with a unit of 6 give 60 / 6 + 1 = 11 and 150 / 6 + 1 = 26.
void TRzCustomTabbedListBox::UpdateFromHeader(TControl* Header) {
    int Sum = 0;
    const int Du = FDialogUnit;
    if (auto* H = dynamic_cast<THeaderControl*>(Header)) {
        const int Sections = H->Sections()->Count();
        for (int I = 0; I <= std::min(Sections - 1, FTabStops.Count() - 1); ++I) {
            const int W = H->Sections()->Items(I)->Width();
            Sum += W;
            if (FTabStops.Items(I) >= 0)
                FTabStops.SetItem(I, Sum / Du + 1);
            else if (I != Sections - 1)
                FTabStops.SetItem(I, 1 - (W + 1 + Sum) / Du);
            else
                FTabStops.SetItem(I, 1 - Width() / Du);
        }
        return;
    }
    if (auto* H = dynamic_cast<THeader*>(Header)) {
        const int Sections = H->Sections()->Count();
        for (int I = 0; I <= std::min(Sections - 2, FTabStops.Count() - 1); ++I) {
            const int W = H->SectionWidth(I);
            Sum += W;
            if (FTabStops.Items(I) < 0)
                FTabStops.SetItem(I, 1 - (W + 1 + Sum) / Du);
            else
                FTabStops.SetItem(I, Sum / Du + 1);
        }
        return;
    }
    // A null header also ends up here, as both casts give null.
    throw EHeaderError("Only THeader and THeaderControl components can be passed to "
                       "TRzCustomTabbedListBox.UpdateFromHeader");
}

std::vector<int> TRzCustomTabbedListBox::PixelStops() {
    // The list box's units (a quarter of a dialog unit each) in pixels.
    int Count = 0;
    std::vector<int> Stops;
    GetTabArray(Count, Stops);
    // The factor of four cancels out: a stop of 12 is 48 list box units and, with a dialog unit of
    // 6, 72 pixels.
    for (int& S : Stops)
        S = static_cast<int>(std::lround(static_cast<double>(S) * FDialogUnit / kListBoxUnitsPerDialogUnit));
    return Stops;
}

void TRzCustomTabbedListBox::AdjustHorzExtent() {
    const std::vector<int> Stops = PixelStops();
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, reinterpret_cast<HGDIOBJ>(Font()->Handle()));
    int Widest = 0;
    for (int I = 0; I < GetItems()->Count(); ++I) {
        // The extra letter leaves a little room after the longest row.
        const std::string S = GetItems()->Get(I) + "x";
        const DWORD E = GetTabbedTextExtent(DC, S.c_str(), static_cast<int>(S.size()),
                                            static_cast<int>(Stops.size()), Stops.data());
        // The low word of the result is the width, the high word the height.
        Widest = std::max(Widest, static_cast<int>(LOWORD(E)));
    }
    // The old font goes back before the context is released, so that the control's font is not
    // left selected in it.
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    SetHorzExtent(OwnerDrawItemIndent() + Widest);
}

// ---- window and life cycle

void TRzCustomTabbedListBox::CreateParams(TCreateParams& Params) {
    TRzCustomListBox::CreateParams(Params);
    // Without this style the native list box does not expand tabs.
    Params.Style |= LBS_USETABSTOPS;
}

void TRzCustomTabbedListBox::CreateWnd() {
    TRzCustomListBox::CreateWnd();
    // A new window knows nothing of the stops, so they are sent each time one is created.
    UpdateTabStops();
}

void TRzCustomTabbedListBox::Loaded() {
    TRzCustomListBox::Loaded();
    // Comes after the inherited call, because AdjustTabStops does nothing while Loading() is true.
    if (FTabStopsMode == tsmAutomatic) AdjustTabStops();
    UpdateTabStops();
}

void TRzCustomTabbedListBox::GroupFontChanged() {
    if (Automatic()) AdjustTabStops();
}

void TRzCustomTabbedListBox::WndProc(TMessage& Message) {
    // The inherited handling runs first, so the measuring below sees the rows as they are after
    // the change.
    TRzCustomListBox::WndProc(Message);
    switch (Message.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
        if (Automatic()) AdjustTabStops();
        break;
    default:
        break;
    }
}

void TRzCustomTabbedListBox::Dispatch(TMessage& Message) {
    TRzCustomListBox::Dispatch(Message);
    if (Message.Msg == CM_FONTCHANGED) {
        // The lower limit of 1 keeps the unit usable as a divisor. Stops set by hand keep their
        // numbers, and PixelStops moves them in proportion to the new font.
        FDialogUnit = std::max(1, GetAvgCharWidth(Font()));
        if (Automatic()) AdjustTabStops();
    }
}

// ---- drawing

void TRzCustomTabbedListBox::DrawTabbedText(const std::string& S, const TRect& Rect) {
    TCanvas* C = Canvas();
    HDC DC = C->Handle();
    const int Y = Rect.Top + TextOffset();
    // Clipping, background mode and text alignment are all changed below; saving the state lets
    // one call put them back.
    const int Saved = SaveDC(DC);
    IntersectClipRect(DC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    // The row is filled already: the text goes over it.
    SetBkMode(DC, TRANSPARENT);
    if (UseRightToLeftAlignment()) {
        SetTextAlign(DC, TA_RIGHT);
        // Aligned right, the text ends two pixels inside the row, and the stops are not used.
        TextOut(DC, Rect.Right - 2, Y, S.c_str(), static_cast<int>(S.size()));
    } else {
        const std::vector<int> Stops = PixelStops();
        // The final 0 is the origin of the stops: they count from x = 0, not from where the text
        // begins.
        TabbedTextOut(DC, Rect.Left + 2, Y, S.c_str(), static_cast<int>(S.size()),
                      static_cast<int>(Stops.size()), Stops.data(), 0);
    }
    RestoreDC(DC, Saved);
}

void TRzCustomTabbedListBox::DefaultDrawItem(int Index, const TRect& Rect, TOwnerDrawState) {
    // Filled before the index is tested, so an index past the last row still leaves a clean
    // background.
    Canvas()->FillRect(Rect);
    if (Index >= GetItems()->Count()) return;
    DrawTabbedText(GetItems()->Get(Index), Rect);
}

void TRzCustomTabbedListBox::DrawGroup(int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    C->SetFont(GroupFont());
    DrawGroupBackground(Rect, State, GroupColor());
    // The brush is clear while the text goes over the group's background, then solid again so that
    // later fills take effect.
    C->Brush()->SetStyle(bsClear);
    DrawTabbedText(ItemCaption(Index), Rect);
    C->Brush()->SetStyle(bsSolid);
}
