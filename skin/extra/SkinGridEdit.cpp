/*
 * Runs the editor that a grid lays over its current cell, together with the grid methods that
 * show, load and hide it. ShowEditor turns the editor mode on, and UpdateEdit then creates the
 * editor if needed, fills it from the current cell and moves it into place. Edits flow back
 * through Change into UpdateText, and HideEdit writes the text once more before hiding. Both sides
 * depend on FInplaceCol and FInplaceRow, which name the loaded cell; -1 means that no cell is
 * loaded and nothing may be written.
 */
#include "skin/extra/SkinGridEdit.h"

#include "skin/boxes/SkinEditMenu.h"
#include "skin/extra/SkinGrid.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinData.h"
#include "skin/model/SkinScreen.h"
#include "skin/model/SkinViewData.h"

#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

#include <climits>

namespace {

constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kEnter = 13;
// A control character carries its letter's place in the alphabet: V is the 22nd letter, X the
// 24th.
constexpr char kCtrlV = 22;
constexpr char kCtrlX = 24;
constexpr char kEscape = 27;
constexpr int kFormatMargin = 2;
constexpr unsigned kEnChange = 768;

// The menu's commands in order, with their resource names and the texts used without them.
struct TMenuText {
    // A null key marks a position whose caption is left alone; it keeps the indexes in step with
    // the menu's items.
    const char* Key;
    const char* Fallback;
};
constexpr TMenuText kMenuTexts[] = {{"EDIT_UNDO", "Undo"},   {nullptr, nullptr},
                                    {"EDIT_CUT", "Cut"},     {"EDIT_COPY", "Copy"},
                                    {"EDIT_PASTE", "Paste"}, {"EDIT_DELETE", "Delete"},
                                    {nullptr, nullptr},      {"EDIT_SELECTALL", "Select All"}};

} // namespace

// ---- the see-through masked edit ------------------------------------------------------------------

TspSkinTransparentMaskEdit::TspSkinTransparentMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    ControlStyle.Include(csOpaque);
}

void TspSkinTransparentMaskEdit::SetTransparent(bool Value) {
    // Loading a cell sets this each time, so an unchanged value must not cost a new window.
    if (FTransparent == Value) return;
    FTransparent = Value;
    // The extended style is applied in CreateParams, which runs only when a window is created.
    RecreateWnd();
}

void TspSkinTransparentMaskEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    if (FTransparent) Params.ExStyle |= win::WS_EX_TRANSPARENT;
}

// In see-through mode the parent has to repaint what lies behind the text, so its area under the
// editor is invalidated first. The bounds are already in the parent's client coordinates: an
// editor at 40, 20 that is 100 wide and 18 high invalidates 40, 20, 140, 38 there.
void TspSkinTransparentMaskEdit::Invalidate() {
    if (!FTransparent || !Parent() || !HandleAllocated()) {
        TCustomMaskEdit::Invalidate();
        return;
    }
    TRect R = BoundsRect();
    win::RECT WR{R.Left, R.Top, R.Right, R.Bottom};
    win::InvalidateRect(Parent()->Handle(), &WR, true);
    win::RedrawWindow(Handle(), nullptr, nullptr, win::RDW_FRAME | win::RDW_INVALIDATE | win::RDW_ERASE);
}

void TspSkinTransparentMaskEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_ERASEBKGND:
        if (FTransparent) {
            // Nothing erases under a child window here: lay down what the parent shows there.
            if (Parent() && Message.WParam) {
                TCanvas C;
                C.SetHandle(reinterpret_cast<win::HDC>(Message.WParam));
                GetParentImage(this, &C);
                // The device context belongs to the sender of the message, so the canvas lets go
                // of it before it goes out of scope.
                C.SetHandle(nullptr);
            }
            // A nonzero result tells Windows that the background is done, so it is not filled with
            // the window's colour.
            Message.Result = 1;
            return;
        }
        break;
    case win::CN_CTLCOLOREDIT:
    // Windows asks with the static variant when the edit is read-only or disabled, so both need
    // the same answer.
    case win::CN_CTLCOLORSTATIC:
        if (FTransparent) {
            auto DC = reinterpret_cast<win::HDC>(Message.WParam);
            win::SetBkMode(DC, win::TRANSPARENT);
            win::SetTextColor(DC, ColorToRGB(Font()->Color()));
            // The null brush paints nothing, which leaves the parent's image standing behind the
            // text. It is a stock object and needs no deleting.
            Message.Result = reinterpret_cast<win::LRESULT>(win::GetStockObject(win::NULL_BRUSH));
            return;
        }
        break;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
    case win::WM_KEYDOWN:
    case win::WM_SETTEXT:
    case win::WM_MOVE:
    case win::WM_CUT:
    case win::WM_PASTE:
    case win::WM_CLEAR:
    case win::WM_UNDO:
        // The base class acts first, so the repaint shows the new text, selection or position.
        // Without the repaint, text drawn with no background would pile up on the old.
        TCustomMaskEdit::Dispatch(Message);
        InvalidateIfTransparent();
        return;
    case win::WM_LBUTTONDOWN:
        TCustomMaskEdit::Dispatch(Message);
        FMouseDown = true;
        InvalidateIfTransparent();
        return;
    case win::WM_LBUTTONUP:
        TCustomMaskEdit::Dispatch(Message);
        FMouseDown = false;
        return;
    case win::WM_MOUSEMOVE:
        TCustomMaskEdit::Dispatch(Message);
        // Moving the mouse changes the selection only during a drag, so plain movement causes no
        // repaint.
        if (FMouseDown) InvalidateIfTransparent();
        return;
    default:
        break;
    }
    TCustomMaskEdit::Dispatch(Message);
}

// ---- the in-place editor -------------------------------------------------------------------------------

TspSkinInplaceEdit::TspSkinInplaceEdit(TComponent* AOwner) : TspSkinTransparentMaskEdit(AOwner) {
    SetParentCtl3D(false);
    SetCtl3D(false);
    // The grid is the tab stop; the editor gets the focus from it.
    SetTabStop(false);
    SetBorderStyle(bsNone);
    SetVisible(false);
}

TspSkinInplaceEdit::~TspSkinInplaceEdit() {
    delete FMenu;
}

void TspSkinInplaceEdit::CreateParams(TCreateParams& Params) {
    TspSkinTransparentMaskEdit::CreateParams(Params);
    // The edit control obeys EM_SETRECTNP, which BoundsChanged relies on, only when it is
    // multiline.
    Params.Style |= win::ES_MULTILINE;
}

bool TspSkinInplaceEdit::EditCanModify() {
    return FGrid->CanEditModify();
}

void TspSkinInplaceEdit::Change() {
    TspSkinTransparentMaskEdit::Change();
    // FLoading keeps UpdateContents from writing a half-loaded text back to the cell. The grid is
    // not set until SetGrid has run, hence the second test.
    if (!FLoading && FGrid) FGrid->UpdateText();
}

void TspSkinInplaceEdit::UpdateContents() {
    FLoading = true;
    // The flag is cleared by a destructor, so it also falls back when one of the grid's methods
    // throws; otherwise later edits would never reach the cell.
    struct TDone {
        bool& F;
        ~TDone() { F = false; }
    } Done{FLoading};
    // The old text goes before the mask changes, so the new mask never meets the previous cell's
    // text.
    SetText("");
    SetEditMask(FGrid->GetEditMask(FGrid->Col(), FGrid->Row()));
    SetText(FGrid->GetEditText(FGrid->Col(), FGrid->Row()));
    SetMaxLength(FGrid->GetEditLimit());
}

void TspSkinInplaceEdit::BoundsChanged() {
    if (!HandleAllocated()) return;
    // The text gets a margin on the left, top and right, but none at the bottom: an editor 100 by
    // 18 gives 2, 2, 98, 18.
    win::RECT R{kFormatMargin, kFormatMargin, Width() - kFormatMargin, Height()};
    SendMessage(Handle(), win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&R));
    SendMessage(Handle(), win::EM_SCROLLCARET, 0, 0);
}

// Moves the editor over a cell, or hides it when the rectangle is empty. It needs the grid to be
// set, and it takes the focus only if the grid has it.
void TspSkinInplaceEdit::InternalMove(const TRect& R, bool Redraw) {
    if (R.Right <= R.Left || R.Bottom <= R.Top) {
        Hide();
        return;
    }
    HandleNeeded();
    // A window that was hidden must be painted even when UpdateLoc asked for no redraw.
    Redraw = Redraw || !win::IsWindowVisible(Handle());
    // This runs before the bounds change, so that it marks the old place; the call after the move
    // marks the new one.
    Invalidate();
    // The window is shown and hidden by hand: the editor takes no part in the showing rules of the
    // class library (it ignores CM_SHOWINGCHANGED).
    SetBoundsRect(R);
    SetVisible(true);
    win::SetWindowPos(Handle(), nullptr, R.Left, R.Top, R.Width(), R.Height(),
                      win::SWP_SHOWWINDOW | win::SWP_NOREDRAW);
    BoundsChanged();
    if (Redraw) Invalidate();
    if (FGrid->Focused()) SetFocus();
}

void TspSkinInplaceEdit::Hide() {
    if (!HandleAllocated() || !win::IsWindowVisible(Handle())) return;
    Invalidate();
    // Read before the window is hidden, since that can change the focus. Only an editor that had
    // the focus hands it to the grid, so hiding never takes it from another control.
    const bool HadFocus = Focused();
    win::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                      win::SWP_HIDEWINDOW | win::SWP_NOZORDER | win::SWP_NOREDRAW | win::SWP_NOMOVE |
                          win::SWP_NOSIZE);
    SetVisible(false);
    if (HadFocus && FGrid->HandleAllocated()) FGrid->SetFocus();
}

bool TspSkinInplaceEdit::PosEqual(const TRect& R) {
    return BoundsRect() == R;
}

bool TspSkinInplaceEdit::EditVisible() {
    return HandleAllocated() && win::IsWindowVisible(Handle());
}

void TspSkinInplaceEdit::SetFocus() {
    if (EditVisible()) TspSkinTransparentMaskEdit::SetFocus();
}

void TspSkinInplaceEdit::Deselect() {
    // A start past the end of the text and an end of -1 leave nothing selected and the caret
    // behind the last character.
    if (HandleAllocated()) SendMessage(Handle(), win::EM_SETSEL, INT_MAX, static_cast<win::LPARAM>(-1));
}

void TspSkinInplaceEdit::SendToGrid(win::WORD& Key, TShiftState Shift) {
    FGrid->KeyDown(Key, Shift);
    // Zero marks the key as handled, and KeyDown stops there.
    Key = 0;
}

// Decides for each key whether the grid or the text gets it. Keys that stay here are shown to the
// grid's OnKeyDown first, which can cancel them by setting Key to 0.
void TspSkinInplaceEdit::KeyDown(win::WORD& Key, TShiftState Shift) {
    const bool Always = FGrid->Options().Contains(goAlwaysShowEditor);
    const bool Ctrl = Shift.Contains(ssCtrl);
    const int Start = SelStart(), End = Start + SelLength();
    const int Len = static_cast<int>(Text().size());
    switch (Key) {
    case win::VK_UP:
    case win::VK_DOWN:
    case win::VK_PRIOR:
    case win::VK_NEXT:
    case win::VK_ESCAPE:
        SendToGrid(Key, Shift);
        break;
    case win::VK_TAB:
        if (!Shift.Contains(ssAlt)) SendToGrid(Key, Shift);
        break;
    case win::VK_INSERT:
        // Plain Insert goes to the grid. Shift+Insert pastes, so it is dropped when the cell may
        // not be changed.
        if (Shift.Empty())
            SendToGrid(Key, Shift);
        else if (Shift == TShiftState{ssShift} && !FGrid->CanEditModify())
            Key = 0;
        break;
    case win::VK_LEFT:
    case win::VK_HOME:
        // With the editor always shown, the key leaves the cell only where the caret cannot
        // usefully move. For "abc", a caret at 0 or a selection from 0 to 3 goes to the grid,
        // while a caret at 1 moves within the text.
        if (Always && (Ctrl || (Start == 0 && (End == 0 || End == Len)))) SendToGrid(Key, Shift);
        break;
    case win::VK_RIGHT:
    case win::VK_END:
        // The mirror case: for "abc", a caret at 3 or a selection from 0 to 3 leaves the cell, but
        // a selection from 1 to 3 stays.
        if (Always && (Ctrl || ((Start == 0 || Start == End) && End == Len))) SendToGrid(Key, Shift);
        break;
    case win::VK_F2:
        if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
        // If the handler left F2 as it was, the selection collapses to the end of the text and the
        // base class never sees the key.
        if (Key == win::VK_F2) {
            Deselect();
            return;
        }
        break;
    case win::VK_DELETE:
        if (!FGrid->CanEditModify()) Key = 0;
        break;
    default:
        break;
    }
    if (Key == 0) return;
    if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
    if (Key != 0) TspSkinTransparentMaskEdit::KeyDown(Key, Shift);
}

void TspSkinInplaceEdit::KeyPress(char& Key) {
    FGrid->KeyPress(Key);
    // Plain char may be signed: the byte 0xE9 would be -23 and look like a control character, but
    // unsigned it is 233.
    const auto Code = static_cast<unsigned char>(Key);
    if (Code >= 32 && !FGrid->CanEditAcceptKey(Key)) {
        Key = 0;
        win::MessageBeep(0);
    }
    // Keys that would alter the text are dropped silently in a cell that may not be changed.
    // Ctrl+C, code 3, is not among them, so copying still works.
    if ((Key == kBackspace || Key == kCtrlV || Key == kCtrlX || static_cast<unsigned char>(Key) >= 32) &&
        Key != 0 && !FGrid->CanEditModify())
        Key = 0;
    // Enter switches between the whole text selected and none. It is then swallowed, as a
    // multiline edit would otherwise insert a line break.
    if (Key == kEnter) {
        if (SelStart() == 0 && SelLength() == static_cast<int>(Text().size()))
            Deselect();
        else
            SelectAll();
        Key = 0;
    }
    if (Key == kTab || Key == kEscape) Key = 0;
    if (Key != 0) TspSkinTransparentMaskEdit::KeyPress(Key);
}

void TspSkinInplaceEdit::KeyUp(win::WORD& Key, TShiftState Shift) {
    FGrid->KeyUp(Key, Shift);
}

void TspSkinInplaceEdit::DblClick() {
    FGrid->DblClick();
}

void TspSkinInplaceEdit::ContextMenu(TMessage& Message) {
    // The menu outlives this call: it stays in FMenu until WM_AFTERDISPATCH, the next request or
    // the destructor frees it.
    delete FMenu;
    FMenu = nullptr;
    TspEditMenuState S;
    S.CanUndo = CanUndo();
    S.SelStart = SelStart();
    S.SelEnd = S.SelStart + SelLength();
    S.TextLength = static_cast<int>(Text().size());
    S.ReadOnly = ReadOnly();
    S.ClipboardHasText = !Clipboard()->AsText().empty();
    FMenu =
        CreateEditMenu(this, S,
                       {[this](TObject*) { Undo(); }, [this](TObject*) { CutToClipboard(); },
                        [this](TObject*) { CopyToClipboard(); }, [this](TObject*) { PasteFromClipboard(); },
                        [this](TObject*) { ClearSelection(); }, [this](TObject*) { SelectAll(); }});
    // The captions follow the grid's own skin, each falling back on the built-in text.
    TspSkinData* Skin = FGrid->SkinData();
    TspResourceStrData* Strings = Skin ? Skin->ResourceStrData() : nullptr;
    TMenuItem* Items = FMenu->Items();
    for (int I = 0; I < Items->Count() && I < static_cast<int>(std::size(kMenuTexts)); ++I) {
        if (!kMenuTexts[I].Key) continue;
        std::string Caption = Strings ? Strings->GetResStr(kMenuTexts[I].Key) : std::string();
        Items->Items(I)->SetCaption(Caption.empty() ? kMenuTexts[I].Fallback : Caption);
    }
    const TPoint Request(win::GET_X_LPARAM(Message.LParam), win::GET_Y_LPARAM(Message.LParam));
    TPoint P = Request;
    // A menu opened from the keyboard arrives with -1, -1 and is centred on the editor: an origin
    // of 300, 200 with a size of 100 by 18 gives 350, 209.
    if (P.X < 0 || P.Y < 0) {
        const TPoint Origin = ClientToScreen(TPoint(0, 0));
        P = TPoint(Origin.X + Width() / 2, Origin.Y + Height() / 2);
    }
    FMenu->Popup2(this, P.X, P.Y);
    Message.Result = 1;
}

void TspSkinInplaceEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_PASTE:
    case win::WM_CLEAR:
    case win::WM_CUT:
        // These messages can arrive without a key press, so the checks in KeyDown and KeyPress do
        // not cover them.
        if (!EditCanModify()) return;
        break;
    case win::WM_GETDLGCODE:
        TspSkinTransparentMaskEdit::Dispatch(Message);
        // Added after the base class has set its result, which would otherwise overwrite the flag.
        // It lets Tab reach KeyDown instead of moving the focus.
        if (FGrid->Options().Contains(goTabs)) Message.Result |= win::DLGC_WANTTAB;
        return;
    case win::CM_SHOWINGCHANGED:
        return;
    case win::WM_CONTEXTMENU:
        // A popup menu assigned to the editor takes precedence over the built-in one.
        if (!PopupMenu) {
            ContextMenu(Message);
            return;
        }
        break;
    case WM_AFTERDISPATCH:
        delete FMenu;
        FMenu = nullptr;
        return;
    default:
        break;
    }
    TspSkinTransparentMaskEdit::Dispatch(Message);
}

void TspSkinInplaceEdit::WndProc(TMessage& Message) {
    if (Message.Msg == win::WM_SETFOCUS) {
        // The form keeps the grid as its focused control while the keyboard is in the editor, so the
        // grid sees no exit.
        TCustomForm* Form = GetParentForm(this);
        if (Form && !Form->SetFocusedControl(FGrid)) return;
        // This goes straight to the window's own handling and past Dispatch, so the see-through
        // repaint has to be asked for here.
        DefaultHandler(Message);
        InvalidateIfTransparent();
        return;
    }
    if (Message.Msg == win::WM_LBUTTONDOWN) {
        // A click soon after the one on the grid makes a double click; the difference is taken
        // unsigned, so a wrapped tick count still measures the real distance, and a time that was
        // never set (or already used) counts for nothing.
        if (FClickTimeValid && win::GetMessageTime() - FClickTime < win::GetDoubleClickTime())
            Message.Msg = win::WM_LBUTTONDBLCLK;
        FClickTimeValid = false;
        FClickTime = 0;
    }
    TspSkinTransparentMaskEdit::WndProc(Message);
}

// ---- the grid's side ---------------------------------------------------------------------------------

void TspSkinCustomGrid::ShowEditor() {
    // Set first, because CanEditShow tests it. It stays on even when the editor cannot be shown
    // yet, so a later UpdateEdit can bring it up.
    FEditorMode = true;
    UpdateEdit();
}

void TspSkinCustomGrid::HideEditor() {
    // HideEdit alone leaves the mode on; clearing it here keeps UpdateEdit from showing the editor
    // again.
    FEditorMode = false;
    HideEdit();
}

void TspSkinCustomGrid::SetEditorMode(bool Value) {
    if (Value) {
        ShowEditor();
        // Loading a cell selects its whole text, which is undone here. The editor may still be
        // missing if it could not be shown.
        if (FInplaceEdit) FInplaceEdit->Deselect();
    } else
        HideEditor();
}

void TspSkinCustomGrid::ShowEditorChar(char Ch) {
    ShowEditor();
    // The character is posted and so passes through KeyPress like a typed one. In a freshly loaded
    // cell the whole text is selected, so it replaces the old content. The unsigned cast avoids
    // sign extension.
    if (FInplaceEdit && FInplaceEdit->HandleAllocated())
        win::PostMessage(FInplaceEdit->Handle(), win::WM_CHAR, static_cast<unsigned char>(Ch), 0);
}

void TspSkinCustomGrid::InvalidateEditor() {
    // Forgetting the cell forces UpdateEdit to load again, and it also stops HideEdit from writing
    // the editor's outdated text over the cell.
    FInplaceCol = FInplaceRow = -1;
    UpdateEdit();
}

bool TspSkinCustomGrid::CanEditShow() {
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode && !Designing() &&
           HandleAllocated() && (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

TspSkinInplaceEdit* TspSkinCustomGrid::CreateEditor() {
    return new TspSkinInplaceEdit(this);
}

void TspSkinCustomGrid::UpdateEdit() {
    if (!CanEditShow()) return;
    // Fills the editor from the current cell. The see-through state comes first, since changing it
    // makes the window again.
    auto Load = [this] {
        FInplaceEdit->SetTransparent((Skinned() && FBGPicture) || FTransparent);
        FInplaceCol = Col();
        FInplaceRow = Row();
        if (!Skinned()) {
            FInplaceEdit->SetColor(clWindow);
            FInplaceEdit->SetFont(Font());
        } else {
            FInplaceEdit->SetColor(FSkin->BGColor);
            TFont* F = FInplaceEdit->Font();
            F->Assign(Font());
            // The skin's colour is used in either case; its name, style and height only when
            // UseSkinFont is set.
            if (UseSkinFont) {
                F->SetName(FSkin->FontName);
                F->SetStyle(FSkin->FontStyle);
                F->SetHeight(FSkin->FontHeight);
            }
            F->SetColor(FSkin->FontColor);
            if (SkinData()->ResourceStrData()) F->SetCharSet(SkinData()->ResourceStrData()->CharSet);
        }
        FInplaceEdit->UpdateContents();
        // An edit limit of -1 from the grid marks the cell as one that may not be changed.
        FCanEditModify = FInplaceEdit->MaxLength() != -1;
        FInplaceEdit->SelectAll();
    };
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetGrid(this);
        FInplaceEdit->SetParent(this);
        Load();
    } else if (Col() != FInplaceCol || Row() != FInplaceRow) {
        // The old cell's text is written while FInplaceCol and FInplaceRow still name that cell;
        // Load then replaces them.
        HideEdit();
        Load();
    }
    // Asked again because writing the old text, hiding and loading can change the mode or the
    // focus. An unchanged cell comes straight here and is only moved.
    if (CanEditShow()) FInplaceEdit->Move(CellRect(Col(), Row()));
}

void TspSkinCustomGrid::HideEdit() {
    if (!FInplaceEdit) return;
    try {
        UpdateText();
    } catch (...) {
        // The cell is forgotten before the error travels on, so the refused text is not written a
        // second time.
        FInplaceCol = FInplaceRow = -1;
        FInplaceEdit->Hide();
        throw;
    }
    // Cleared before Hide, which can move the focus to the grid; an UpdateText set off by that
    // then writes nothing.
    FInplaceCol = FInplaceRow = -1;
    FInplaceEdit->Hide();
}

void TspSkinCustomGrid::UpdateText() {
    if (FInplaceCol != -1 && FInplaceRow != -1) SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
}
