/*
 * Shows a list of "key=value" strings as a grid of two columns under a title row, and edits it
 * through one edit control laid over the current cell. Row 0 is the title and row r shows string r
 * - 1; without strings one empty row is still shown. Edits go from the edit control through
 * SetCells into FStrings, whose OnChange runs StringsChanged to bring current row, scrolling,
 * editor and painting back in line. MoveTo is the way to change the current cell, and it also
 * drops a row added by key that was left empty. FLoading and FFromEditor keep the editor and the
 * strings from answering each other in a circle.
 */
#include "platform/gui/ValEdit.h"

#include "platform/gui/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/ScrollBar.h"

#include <algorithm>

using namespace win;

namespace {
constexpr int kDefaultColWidth = 100;
constexpr int kDefaultRowHeight = 18;
constexpr int kDefaultWidth = 306;
constexpr int kDefaultHeight = 300;
// How far from a column's right edge the title row offers to size it.
constexpr int kSizingZone = 2;
constexpr int kMinColWidth = 4;
constexpr int kCellPadding = 2;
constexpr const char* kDefaultKeyTitle = "Key";
constexpr const char* kDefaultValueTitle = "Value";

// A row string splits at its first '=': a string without one is all key.
std::string KeyOf(const std::string& S) {
    size_t P = S.find('=');
    return P == std::string::npos ? S : S.substr(0, P);
}

// Everything after the first '=' belongs to the value, so "a=b=c" gives the key "a" and the value
// "b=c".
std::string ValueOf(const std::string& S) {
    size_t P = S.find('=');
    return P == std::string::npos ? std::string() : S.substr(P + 1);
}
} // namespace

// ---- the in-place edit

TValueListInplaceEdit::TValueListInplaceEdit(TValueListEditor* Grid) : TEdit(Grid), FGrid(Grid) {
    SetBorderStyle(bsNone);
    SetAutoSize(false);
    SetTabStop(true);
}

// The grid gets each key first. A Key of 0 marks it as used up; keys the grid turns down work as
// in a plain edit.
void TValueListInplaceEdit::KeyDown(WORD& Key, TShiftState Shift) {
    if (FGrid->EditorKey(Key, Shift))
        Key = 0;
    else
        TEdit::KeyDown(Key, Shift);
}

void TValueListInplaceEdit::Change() {
    TEdit::Change();
    // Only typed text goes to the grid. While PlaceEditor loads a cell, FLoading holds back this
    // call, which would write the cell's own text into the strings again.
    if (!FLoading) FGrid->EditorChanged(Text());
}

// ---- the grid

TValueListEditor::TValueListEditor(TComponent* AOwner)
    : TCustomControl(AOwner), FStrings(std::make_unique<TStringList>()),
      FTitleCaptions(std::make_unique<TStringList>()), FColWidths{kDefaultColWidth, kDefaultColWidth},
      FDefaultRowHeight(kDefaultRowHeight) {
    ControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents};
    SetBounds(0, 0, kDefaultWidth, kDefaultHeight);
    SetColor(clWindow);
    SetParentColor(false);
    FStrings->OnChange = [this](TObject*) { StringsChanged(); };
    FTitleCaptions->Add(kDefaultKeyTitle);
    FTitleCaptions->Add(kDefaultValueTitle);
    FOptions = {goFixedVertLine, goFixedHorzLine, goVertLine,         goHorzLine,
                goColSizing,     goEditing,       goAlwaysShowEditor, goThumbTracking};
    FKeyOptions = {};
    // The grid is the edit's owner as a component and frees it, so the destructor doesn't delete
    // it.
    FEditor = new TValueListInplaceEdit(this);
    FEditor->SetParent(this);
    PlaceEditor();
}

TValueListEditor::~TValueListEditor() = default;

void TValueListEditor::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // The scroll bar is a window style, so SetScrollBars has to recreate an existing window.
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
}

void TValueListEditor::CreateWnd() {
    TCustomControl::CreateWnd();
    UpdateScrollBar();
    PlaceEditor();
}

void TValueListEditor::SetStrings(TStrings* Value) {
    // The number of a row added to the old list means nothing in the new one; kept, it could make
    // MoveTo delete an empty row there.
    FAddedRow = 0;
    FStrings->Assign(Value);
}

int TValueListEditor::ColWidths(int ACol) const {
    return FColWidths[std::clamp(ACol, 0, 1)];
}

void TValueListEditor::SetColWidths(int ACol, int Value) {
    if (ACol < 0 || ACol > 1) return;
    FColWidths[ACol] = std::max(Value, 0);
    PlaceEditor();
    Invalidate();
}

void TValueListEditor::SetDefaultRowHeight(int Value) {
    // At least 1, because VisibleRowCount and MouseDown divide by it.
    FDefaultRowHeight = std::max(Value, 1);
    UpdateScrollBar();
    PlaceEditor();
    Invalidate();
}

void TValueListEditor::SetFixedColor(TColor Value) {
    FFixedColor = Value;
    Invalidate();
}

void TValueListEditor::SetKeyOptions(TKeyOptions Value) {
    FKeyOptions = Value;
    PlaceEditor();
}

void TValueListEditor::SetOptions(TGridOptions Value) {
    FOptions = Value;
    PlaceEditor();
    Invalidate();
}

void TValueListEditor::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    if (HandleAllocated()) RecreateWnd();
}

// The title plus at least one row, so the result is never below 2 and row 1 exists even when there
// are no strings.
int TValueListEditor::RowCount() const {
    return 1 + std::max(DataRowCount(), 1);
}

// Returns the new row's number. Without Append the row goes before the current one: with three
// strings and FRow 2, Index is 1, the new row is 2 and the old row 2 becomes 3. With keyUnique, a
// key already present throws before anything changes.
int TValueListEditor::InsertRow(const std::string& KeyName, const std::string& Value, bool Append) {
    if (FKeyOptions.Contains(keyUnique) && FStrings->IndexOfName(KeyName) >= 0)
        throw Exception("Duplicate key: " + KeyName);
    int Index = Append || DataRowCount() == 0 ? DataRowCount() : FRow - 1;
    FStrings->Insert(Index, KeyName + "=" + Value);
    // A pending added row at or below the insertion point has moved down by one.
    if (FAddedRow > Index) ++FAddedRow;
    return Index + 1;
}

void TValueListEditor::DeleteRow(int ARow) {
    if (ARow < 1 || ARow > DataRowCount()) return;
    FStrings->Delete(ARow - 1);
    // Keeps FAddedRow on the same row: with 4 pending, deleting row 2 makes it 3, and deleting row
    // 4 itself leaves none.
    if (FAddedRow == ARow)
        FAddedRow = 0;
    else if (FAddedRow > ARow)
        --FAddedRow;
}

std::string TValueListEditor::Keys(int ARow) const {
    return Cells(0, ARow);
}

void TValueListEditor::SetKeys(int ARow, const std::string& Value) {
    SetCells(0, ARow, Value);
}

// A missing key and a key with an empty value both give an empty string.
std::string TValueListEditor::Values(const std::string& Key) const {
    int I = FStrings->IndexOfName(Key);
    return I < 0 ? std::string() : ValueOf(FStrings->Get(I));
}

void TValueListEditor::SetValues(const std::string& Key, const std::string& Value) {
    int I = FStrings->IndexOfName(Key);
    // The key is known to be missing here, so the keyUnique check in InsertRow finds no duplicate.
    if (I < 0)
        InsertRow(Key, Value, true);
    else
        SetCells(1, I + 1, Value);
}

std::string TValueListEditor::Cells(int ACol, int ARow) const {
    if (ACol < 0 || ACol > 1) return {};
    if (ARow == 0) return ACol < FTitleCaptions->Count() ? FTitleCaptions->Get(ACol) : std::string();
    if (ARow < 1 || ARow > DataRowCount()) return {};
    const std::string S = FStrings->Get(ARow - 1);
    return ACol == 0 ? KeyOf(S) : ValueOf(S);
}

void TValueListEditor::SetCells(int ACol, int ARow, const std::string& Value) {
    if (ACol < 0 || ACol > 1) return;
    if (ARow == 0) {
        // The captions may be fewer than the columns, so the list is filled up before Put. They
        // have no change handler, hence the Invalidate here; the changes to FStrings below repaint
        // through StringsChanged.
        while (FTitleCaptions->Count() <= ACol)
            FTitleCaptions->Add("");
        FTitleCaptions->Put(ACol, Value);
        Invalidate();
        return;
    }
    // The empty row an editor without strings shows becomes a real one when it gets text.
    if (ARow == 1 && DataRowCount() == 0) {
        FStrings->Add(ACol == 0 ? Value + "=" : "=" + Value);
        return;
    }
    if (ARow < 1 || ARow > DataRowCount()) return;
    const std::string S = FStrings->Get(ARow - 1);
    FStrings->Put(ARow - 1, ACol == 0 ? Value + "=" + ValueOf(S) : KeyOf(S) + "=" + Value);
}

void TValueListEditor::StringsChanged() {
    // The strings may change under the grid (code that fills Strings() directly): the current row,
    // the scroll state and the editor follow them.
    FRow = std::min(FRow, RowCount() - 1);
    // Same value on purpose: with fewer rows the allowed range may have shrunk, and SetTopRow
    // clamps to it. It returns early when nothing moves, so the scroll bar and the editor are
    // still updated below.
    SetTopRow(FTopRow);
    UpdateScrollBar();
    PlaceEditor();
    Invalidate();
    if (OnStringsChange) OnStringsChange(this);
}

void TValueListEditor::SetRow(int Value) {
    MoveTo(FCol, Value);
}

void TValueListEditor::SetCol(int Value) {
    MoveTo(Value, FRow);
}

// Whole rows below the title: a client height of 300 with rows of 18 gives 282 / 18, that is 15,
// and the cut-off sixteenth isn't counted. A client area lower than the title gives 0.
int TValueListEditor::VisibleRowCount() {
    return std::max((ClientHeight() - FDefaultRowHeight) / FDefaultRowHeight, 0);
}

void TValueListEditor::SetTopRow(int Value) {
    // The last top row that still fills the window: with 10 strings and 4 visible rows it is 11 -
    // 4 = 7, showing rows 7 to 10. It never falls below 1, the first row under the title.
    int Last = std::max(RowCount() - std::max(VisibleRowCount(), 1), 1);
    Value = std::clamp(Value, 1, Last);
    if (Value == FTopRow) return;
    FTopRow = Value;
    UpdateScrollBar();
    PlaceEditor();
    Invalidate();
}

// Empty for a cell that isn't wholly in view vertically; Paint and PlaceEditor take the empty
// width as "not shown". With rows of 18 and FTopRow 5, row 6 starts at 18 * 2 = 36.
TRect TValueListEditor::CellRect(int ACol, int ARow) {
    if (ACol < 0 || ACol > 1 || ARow < 0 || ARow >= RowCount()) return {};
    int Top = 0;
    if (ARow > 0) {
        if (ARow < FTopRow || ARow >= FTopRow + VisibleRowCount()) return {};
        Top = FDefaultRowHeight * (1 + ARow - FTopRow);
    }
    int Left = ACol == 0 ? 0 : FColWidths[0];
    return Rect(Left, Top, Left + FColWidths[ACol], Top + FDefaultRowHeight);
}

void TValueListEditor::MoveTo(int ACol, int ARow) {
    ACol = std::clamp(ACol, 0, 1);
    ARow = std::clamp(ARow, 1, RowCount() - 1);
    // A row added by key that is still empty is removed when the current row leaves it. The last
    // test covers strings that were shortened from outside, where the number may no longer exist.
    if (ARow != FRow && FAddedRow != 0 && FAddedRow != ARow && FAddedRow <= DataRowCount()) {
        int Dropped = FAddedRow;
        // Cleared before the delete, since that runs StringsChanged and the user's handler, which
        // may move the row again.
        FAddedRow = 0;
        if (Cells(0, Dropped).empty() && Cells(1, Dropped).empty()) {
            FStrings->Delete(Dropped - 1);
            // Rows below the dropped one move up: going from empty row 3 to row 4 ends at row 3,
            // which is the row that was asked for.
            if (ARow > Dropped) --ARow;
            ARow = std::min(ARow, RowCount() - 1);
        }
    }
    FCol = ACol;
    FRow = ARow;
    // Scrolls just far enough to show the row: at the top when it was above, as the last visible
    // one when it was below.
    int Visible = std::max(VisibleRowCount(), 1);
    if (FRow < FTopRow)
        SetTopRow(FRow);
    else if (FRow >= FTopRow + Visible)
        SetTopRow(FRow - Visible + 1);
    UpdateScrollBar();
    PlaceEditor();
    Invalidate();
}

// Puts the edit over the current cell and loads its text, or hides it when editing is off or the
// cell is out of view. Whatever moves, sizes or scrolls cells must call it.
void TValueListEditor::PlaceEditor() {
    // The constructor sets the bounds before it makes the edit, so a resize at that point finds
    // none.
    if (!FEditor) return;
    TRect R = CellRect(FCol, FRow);
    bool Shown = FOptions.Contains(goEditing) && R.Width() > 0;
    if (Shown) {
        FEditor->SetBounds(R.Left + kCellPadding, R.Top + kCellPadding, R.Width() - 2 * kCellPadding,
                           R.Height() - 2 * kCellPadding);
        // Keys are shown in the edit even without keyEdit, but can't be changed there.
        FEditor->SetReadOnly(FCol == 0 && !FKeyOptions.Contains(keyEdit));
        std::string Text = Cells(FCol, FRow);
        // Text the user is typing stays as it is, caret and all.
        if (!FFromEditor && FEditor->Text() != Text) {
            FEditor->FLoading = true;
            FEditor->SetText(Text);
            FEditor->FLoading = false;
        }
    }
    // Asked before hiding, since a hidden edit no longer has the focus. The focus then goes to the
    // grid's own window.
    bool HadFocus = FEditor->HandleAllocated() && FEditor->Focused();
    FEditor->SetVisible(Shown);
    if (HadFocus && !Shown && HandleAllocated()) win::SetFocus(Handle());
}

void TValueListEditor::EditorChanged(const std::string& Text) {
    // SetCells leads back to PlaceEditor through StringsChanged; the flag keeps it from replacing
    // the text being typed.
    FFromEditor = true;
    SetCells(FCol, FRow, Text);
    FFromEditor = false;
}

// Returns true when the key is used up, false to leave it to the edit.
bool TValueListEditor::EditorKey(WORD Key, TShiftState Shift) {
    bool Ctrl = Shift.Contains(ssCtrl);
    auto Focus = [this] {
        if (FEditor->Visible() && FEditor->CanFocus()) {
            FEditor->SetFocus();
            FEditor->SelectAll();
        }
    };
    switch (Key) {
    case VK_TAB: {
        if (!FOptions.Contains(goTabs) || Ctrl) return false;
        // Cells are numbered from left to right, then down, with the title left out. Row 2, column
        // 1 is cell 3; Tab makes it 4, which is column 0 of row 3.
        int Cell = (FRow - 1) * 2 + FCol + (Shift.Contains(ssShift) ? -1 : 1);
        // Tab leaves the grid past its first or last cell.
        if (Cell < 0 || Cell >= (RowCount() - 1) * 2) return false;
        MoveTo(Cell % 2, Cell / 2 + 1);
        Focus();
        return true;
    }
    case VK_UP:
        MoveTo(FCol, FRow - 1);
        Focus();
        return true;
    case VK_DOWN: {
        bool AtLast = FRow == RowCount() - 1;
        bool RowUsed = !Cells(0, FRow).empty() || !Cells(1, FRow).empty();
        // Down on the last row adds a new one only if the current row has some text, so holding
        // the key doesn't pile up empty rows.
        if (AtLast && FKeyOptions.Contains(keyAdd) && RowUsed && DataRowCount() > 0) {
            FAddedRow = InsertRow("", "", true);
            MoveTo(0, FAddedRow);
        } else {
            MoveTo(FCol, FRow + 1);
        }
        Focus();
        return true;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        int Page = std::max(VisibleRowCount(), 1);
        MoveTo(FCol, FRow + (Key == VK_NEXT ? Page : -Page));
        Focus();
        return true;
    }
    case VK_INSERT:
        if (!FKeyOptions.Contains(keyAdd)) return false;
        FAddedRow = InsertRow("", "", false);
        MoveTo(0, FAddedRow);
        Focus();
        return true;
    case VK_DELETE:
        if (!Ctrl || !FKeyOptions.Contains(keyDelete)) return false;
        DeleteRow(FRow);
        // The delete has already pulled FRow back into range; the move scrolls to it and reloads
        // the editor.
        MoveTo(FCol, FRow);
        Focus();
        return true;
    default:
        return false;
    }
}

void TValueListEditor::SetFocus() {
    if (FEditor->Visible() && FEditor->CanFocus())
        FEditor->SetFocus();
    else
        TCustomControl::SetFocus();
}

void TValueListEditor::UpdateScrollBar() {
    if (!HandleAllocated() || !(FScrollBars == ssVertical || FScrollBars == ssBoth)) return;
    SCROLLINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    Info.nMin = 0;
    // Positions count from 0, one less than the row number. With 10 strings and a page of 4, nMax
    // is 9, so the thumb stops at 9 - 4 + 1 = 6, which is top row 7, the same limit as in
    // SetTopRow.
    Info.nMax = RowCount() - 2;
    Info.nPage = static_cast<UINT>(std::max(VisibleRowCount(), 1));
    Info.nPos = FTopRow - 1;
    SetScrollInfo(Handle(), SB_VERT, &Info, TRUE);
}

void TValueListEditor::ScrollMessage(TMessage& Message) {
    int Page = std::max(VisibleRowCount(), 1);
    switch (LOWORD(Message.WParam)) {
    case SB_LINEUP:
        SetTopRow(FTopRow - 1);
        break;
    case SB_LINEDOWN:
        SetTopRow(FTopRow + 1);
        break;
    case SB_PAGEUP:
        SetTopRow(FTopRow - Page);
        break;
    case SB_PAGEDOWN:
        SetTopRow(FTopRow + Page);
        break;
    case SB_TOP:
        SetTopRow(1);
        break;
    case SB_BOTTOM:
        // Deliberately past the end; SetTopRow clamps it to the last full page.
        SetTopRow(RowCount());
        break;
    case SB_THUMBTRACK:
        // Without goThumbTracking the rows stay put during the drag and move once, on
        // SB_THUMBPOSITION.
        if (!FOptions.Contains(goThumbTracking)) break;
        [[fallthrough]];
    case SB_THUMBPOSITION:
        SetTopRow(static_cast<short>(HIWORD(Message.WParam)) + 1);
        break;
    default:
        break;
    }
    Message.Result = 0;
}

void TValueListEditor::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_VSCROLL) return ScrollMessage(Message);
    TCustomControl::Dispatch(Message);
}

void TValueListEditor::Resize() {
    TCustomControl::Resize();
    // A taller window shows more rows, which lowers the highest allowed top row, so the present
    // one is clamped again.
    SetTopRow(FTopRow);
    UpdateScrollBar();
    PlaceEditor();
}

bool TValueListEditor::IsOnDivider(int X, int Y) {
    return FOptions.Contains(goColSizing) && Y >= 0 && Y < FDefaultRowHeight &&
           std::abs(X - FColWidths[0]) <= kSizingZone;
}

void TValueListEditor::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (IsOnDivider(X, Y)) {
        FSizing = true;
        // Remembers where in the zone the button went down, so the divider doesn't jump: with a
        // width of 100 and a press at 101 the offset is 1, and a move to 131 gives 130.
        FSizingOffset = X - FColWidths[0];
        return;
    }
    if (Y < FDefaultRowHeight) return;
    // A click on the cut-off row at the bottom counts too, and MoveTo then scrolls it into full
    // view.
    int ARow = FTopRow + (Y - FDefaultRowHeight) / FDefaultRowHeight;
    // Column -1 stands for the empty space to the right of both columns, where a click changes
    // nothing.
    int ACol = X < FColWidths[0] ? 0 : X < FColWidths[0] + FColWidths[1] ? 1 : -1;
    if (ACol < 0 || ARow >= RowCount()) return;
    MoveTo(ACol, ARow);
    if (FEditor->Visible() && FEditor->CanFocus()) FEditor->SetFocus();
}

void TValueListEditor::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    // The lower limit keeps the first column from being dragged to nothing; SetColWidths itself
    // accepts 0.
    if (FSizing) SetColWidths(0, std::max(X - FSizingOffset, kMinColWidth));
}

void TValueListEditor::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    FSizing = false;
}

void TValueListEditor::Paint() {
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    C->Brush()->SetColor(Color());
    C->FillRect(ClientRect());
    auto Cell = [&](int ACol, int ARow, bool Fixed) {
        TRect R = CellRect(ACol, ARow);
        // Rows below the last whole visible one get an empty rect and are skipped, so the loop
        // over the rows needs no bound of its own.
        if (R.Width() <= 0) return;
        C->Brush()->SetColor(Fixed ? FFixedColor : Color());
        C->FillRect(R);
        bool Lines = FOptions.Contains(Fixed ? goFixedHorzLine : goHorzLine);
        bool VLines = FOptions.Contains(Fixed ? goFixedVertLine : goVertLine);
        C->Pen()->SetColor(Fixed ? clBtnShadow : clBtnFace);
        if (Lines) {
            // The lines lie on the cell's own last pixel row and column, so neighbouring cells
            // don't paint over them.
            C->MoveTo(R.Left, R.Bottom - 1);
            C->LineTo(R.Right, R.Bottom - 1);
        }
        if (VLines) {
            C->MoveTo(R.Right - 1, R.Top);
            C->LineTo(R.Right - 1, R.Bottom);
        }
        RECT T = Rect(R.Left + kCellPadding, R.Top, R.Right - kCellPadding, R.Bottom - 1);
        // A clear brush lets the text go over the filled cell without a background of its own; the
        // solid style is put back for the next fill.
        C->Brush()->SetStyle(bsClear);
        gui_detail::CanvasDrawText(C, Cells(ACol, ARow), T, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        C->Brush()->SetStyle(bsSolid);
    };
    for (int ACol = 0; ACol < 2; ++ACol) {
        Cell(ACol, 0, true);
        for (int ARow = FTopRow; ARow < RowCount(); ++ARow)
            Cell(ACol, ARow, false);
    }
}
