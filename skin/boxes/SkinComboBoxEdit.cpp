// The combo box's edit style: an inner edit over the field, its keys, wheel, focus and the key-up
// auto-completion, and how its text, the combo box's Text and the list's selection stay in step.
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinInnerEdit.h"

#include "platform/core/Clock.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"

#include <algorithm>

namespace {

constexpr unsigned kCompletionPauseMs = 200; // key-ups closer together complete only once
constexpr TFontCharset kShiftJisCharset = 128;
constexpr TFontCharset kGb2312Charset = 134;
constexpr TFontCharset kChineseBig5Charset = 136;
constexpr unsigned kLastOemKey = 0xE2; // the last punctuation key of the layouts

// EditKeyUp asks this to choose between its two ways of completing typed text.
bool IsCjkCharset(TFontCharset C) {
    return C == kShiftJisCharset || C == kGb2312Charset || C == kChineseBig5Charset;
}

// Keys that put a character into the text (not shift keys, arrows, function or editing keys).
bool IsCharacterKey(unsigned Vk) {
    // The ranges leave out Backspace, Delete, the arrows, Enter and the function keys, so
    // releasing one of those does not start a completion in the CJK branch of EditKeyUp. The
    // numeric pad range runs from its 0 to its divide key, operators included.
    return (Vk >= '0' && Vk <= '9') || (Vk >= 'A' && Vk <= 'Z') || Vk == win::VK_SPACE ||
           (Vk >= win::VK_NUMPAD0 && Vk <= win::VK_DIVIDE) || (Vk >= win::VK_OEM_1 && Vk <= kLastOemKey);
}

} // namespace

// Setting the current style again returns early at design time; at run time it goes through, but
// the FEdit tests keep an existing edit, so this ends in a fresh layout and repaint.
void TspSkinCustomComboBox::SetStyle(TspSkinCustomComboBoxStyle Value) {
    if (Value == FStyle && ComponentState().Contains(csDesigning)) return;
    FStyle = Value;
    if (FStyle == spcbEditStyle) {
        if (!FEdit) {
            ShowEditor();
            // The tab stop moves from the combo box to its edit, so the Tab key halts once at the
            // pair and lands where the user types.
            if (TabStop()) {
                SetTabStop(false);
                FEdit->SetTabStop(true);
            } else
                FEdit->SetTabStop(false);
            FEdit->SetText(Text());
            if (Focused()) FEdit->SetFocus();
        }
    } else if (FEdit) {
        HideEditor();
    }
    CalcRects();
    Repaint();
}

// Builds the edit, hooks it and dresses it in the skin's or the control's font. SetStyle calls
// this only while FEdit is null; a second call would lose the pointer to the first edit.
void TspSkinCustomComboBox::ShowEditor() {
    FEdit = NumericEdit ? new TspSkinNumEdit(this) : new TspCustomEdit(this);
    FEdit->SetParent(this);
    FEdit->SetColor(FDefaultColor);
    FEdit->SetAutoSize(false);
    FEdit->SetHideSelection(HideSelection);
    FEdit->SetVisible(true);
    FEdit->SetEditTransparent(false);
    // The edit's own procedure has to be saved before the hook replaces it: EditWindowProc passes
    // messages on through it and HideEditor puts it back.
    FEditOldProc = FEdit->WindowProc;
    FEdit->WindowProc = [this](TMessage& M) { EditWindowProc(M); };
    // The key handlers are forwarded with the combo box as sender, so a handler sees the control
    // it was assigned to and not the inner edit. They are looked up at each key, so one assigned
    // after the edit was made still runs.
    FEdit->OnKeyDown = [this](TObject*, win::WORD& Key, TShiftState Shift) {
        if (OnKeyDown) OnKeyDown(this, Key, Shift);
    };
    FEdit->OnKeyPress = [this](TObject*, char& Key) {
        if (OnKeyPress) OnKeyPress(this, Key);
    };
    FEdit->OnKeyUp = [this](TObject*, win::WORD& Key, TShiftState Shift) {
        if (OnKeyUp) OnKeyUp(this, Key, Shift);
    };
    FEdit->OnChange = [this](TObject*) { EditChanged(); };
    FEdit->OnCancelMode = [this](TObject* Sender) {
        if (!IsOwnPart(dynamic_cast<TControl*>(Sender))) CloseUp(false);
    };
    FEdit->SetCharCase(FCharCase);
    // The skin's values are fetched before Skinned() is asked and before the font fields are
    // copied into the edit.
    GetSkinData();
    if (!Skinned()) {
        FEdit->Font()->SetName(Font()->Name());
        FEdit->Font()->SetStyle(Font()->Style());
        FEdit->Font()->SetColor(Font()->Color());
        FEdit->Font()->SetHeight(Font()->Height());
    } else {
        FEdit->Font()->SetStyle(FontStyle);
        FEdit->Font()->SetColor(FontColor);
        FEdit->Font()->SetHeight(FontHeight);
        FEdit->Font()->SetName(FontName);
    }
    FEdit->SetEditTransparent(Skinned());
    CalcRects();
}

// FEdit is cleared first, so anything that runs during the teardown finds no edit. The original
// procedure and the empty handlers go in before hiding and deleting, which would otherwise send
// messages into EditWindowProc while FEdit is null.
void TspSkinCustomComboBox::HideEditor() {
    if (!FEdit) return;
    TspCustomEdit* E = FEdit;
    FEdit = nullptr;
    E->WindowProc = FEditOldProc;
    E->OnChange = nullptr;
    E->OnCancelMode = nullptr;
    E->SetVisible(false);
    delete E;
}

void TspSkinCustomComboBox::PlaceEditor() {
    if (!FEdit) return;
    // As high as a line of its font, centred in the field.
    TBitmap B;
    // The line height is measured on a scratch bitmap carrying the edit's font. With a height of
    // 13 in a field whose top is 3 and height 20, the edit's top is 3 + 10 - 6 = 7.
    B.Canvas()->Font()->Assign(FEdit->Font());
    const int H = B.Canvas()->TextHeight("Wg");
    const int Top = FItemRect.Top + RectHeight(FItemRect) / 2 - H / 2;
    FEdit->SetBounds(FItemRect.Left, Top, RectWidth(FItemRect), H);
}

void TspSkinCustomComboBox::Invalidate() {
    TspSkinCustomControl::Invalidate();
    if (FEdit && Skinned()) FEdit->Invalidate();
}

void TspSkinCustomComboBox::SetCharCase(TEditCharCase Value) {
    // Kept here as well, so that an edit made later by ShowEditor starts with the same setting.
    FCharCase = Value;
    if (FEdit) FEdit->SetCharCase(Value);
}

int TspSkinCustomComboBox::SelStart() const {
    return FEdit ? FEdit->SelStart() : 0;
}

void TspSkinCustomComboBox::SetSelStart(int Value) {
    if (FEdit) FEdit->SetSelStart(Value);
}

int TspSkinCustomComboBox::SelLength() const {
    return FEdit ? FEdit->SelLength() : 0;
}

void TspSkinCustomComboBox::SetSelLength(int Value) {
    if (FEdit) FEdit->SetSelLength(Value);
}

// The skin's character set wins over the default font's. The answer decides which branch EditKeyUp
// takes.
TFontCharset TspSkinCustomComboBox::EditCharset() const {
    if (SkinData() && SkinData()->ResourceStrData()) return SkinData()->ResourceStrData()->CharSet;
    return DefaultFont()->CharSet();
}

void TspSkinCustomComboBox::SetEditFontColor(TColor Value) {
    if (FEdit) FEdit->Font()->SetColor(Value);
    Invalidate();
}

// ---- selection through the edit ----------------------------------------------------------------------

void TspSkinCustomComboBox::EditSelectItem(int Index, bool WithText) {
    // The list moves first; without the text the work ends there, and the field and OnClick are
    // left alone. Index must be that of an existing item, which EditUp and EditDown check.
    FListBox->SetItemIndex(Index);
    if (!WithText) return;
    SetText(Items()->Get(Index));
    if (FEdit) FEdit->SelectAll();
    if (OnClick) OnClick(this);
}

void TspSkinCustomComboBox::EditUp(bool WithText) {
    // Stops at the first item, and does nothing when no item is selected (-1).
    const int I = FListBox->ItemIndex();
    if (I > 0) EditSelectItem(I - 1, WithText);
}

void TspSkinCustomComboBox::EditDown(bool WithText) {
    // With nothing selected (-1) this goes to item 0; on an empty list -1 < -1 fails and nothing
    // happens.
    const int I = FListBox->ItemIndex();
    if (I < Items()->Count() - 1) EditSelectItem(I + 1, WithText);
}

// Runs for a change of the edit's text: the list is pointed at the first match, then the text
// becomes the combo box's Text. FTypingInEdit stays set through SetText, marking that the new text
// comes from the edit itself.
void TspSkinCustomComboBox::EditChanged() {
    FTypingInEdit = true;
    const std::string T = FEdit->Text();
    // Empty text skips the search, so the list keeps its highlight and scroll position.
    if (!T.empty()) {
        const int Found = FindItemPrefix(*Items(), T, -1);
        if (Found >= 0) {
            if (AutoComplete)
                FListBox->ListBox()->SetItemIndex(Found); // the highlight only: no events
            else
                FListBox->SetTopIndex(Found);
        }
    }
    SetText(T);
    FTypingInEdit = false;
}

// ---- the edit's messages -----------------------------------------------------------------------------

void TspSkinCustomComboBox::EditWindowProc(TMessage& Message) {
    auto PassOn = [&] {
        if (FEditOldProc) FEditOldProc(Message);
    };
    const bool ActiveLook = Skinned() && !IsNullRect(ActiveSkinRect);
    // Keys that FListKeys claims for the open list end here and do not reach the edit. A key-down
    // among them closes the list, accepted or not as Accepts tells; the other claimed messages are
    // just swallowed.
    if (FListKeys.Takes(Message, [this] { return IsPopupVisible(); })) {
        if (Message.Msg == win::WM_KEYDOWN) CloseUp(TListKeys::Accepts(Message));
        return;
    }
    switch (Message.Msg) {
    case win::WM_SETFOCUS:
        if (ActiveLook) SetEditFontColor(ActiveFontColor);
        return PassOn();
    case win::WM_KILLFOCUS:
        CloseUp(false);
        if (ActiveLook) SetEditFontColor(FontColor);
        return PassOn();
    case win::WM_KEYDOWN:
        switch (Message.WParam) {
        case win::VK_RETURN:
            // Enter and Escape settle the list and are then still passed on, so the edit handles
            // the key too.
            CloseUp(true);
            break;
        case win::VK_ESCAPE:
            CloseUp(false);
            break;
        case win::VK_PRIOR:
            // Both page keys move one row short of a page.
            if (IsPopupVisible())
                FListBox->SetItemIndex(std::max(0, FListBox->ItemIndex() - (FDropDownCount - 1)));
            break;
        case win::VK_NEXT:
            // With 20 items, a drop-down count of 8 and item 10 selected, this gives min(19, 17) =
            // 17; from item 15 it stops at 19. While the list is closed the page keys go to the
            // edit alone.
            if (IsPopupVisible())
                FListBox->SetItemIndex(
                    std::min(Items()->Count() - 1, FListBox->ItemIndex() + FDropDownCount - 1));
            break;
        case win::VK_UP:
            // The arrows are not passed on: the edit would move its caret and drop the selection
            // of the whole text that EditSelectItem has just made.
            EditUp(true);
            return;
        case win::VK_DOWN:
            EditDown(true);
            return;
        default:
            break;
        }
        return PassOn();
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP:
        return EditKeyUp(Message);
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
        CloseUp(false);
        return PassOn();
    case win::WM_MOUSEWHEEL:
        // The wheel's signed turn is in the high word of the 32-bit value, so its sign is the sign
        // of the whole: 0x00780000 is positive and goes up, 0xFF880000 is negative and goes down.
        // While the list is open just its selection moves; closed, the field takes the text as
        // well.
        if (static_cast<std::int32_t>(Message.WParam) > 0)
            EditUp(!IsPopupVisible());
        else
            EditDown(!IsPopupVisible());
        return PassOn();
    default:
        return PassOn();
    }
}

void TspSkinCustomComboBox::EditKeyUp(TMessage& Message) {
    const unsigned Vk = static_cast<unsigned>(Message.WParam);
    if (IsCjkCharset(EditCharset())) {
        // After a deletion the key is passed on without completing, or the text just removed would
        // be filled in again.
        if (Vk == win::VK_DELETE || Vk == win::VK_BACK) {
            if (FEditOldProc) FEditOldProc(Message);
            return;
        }
        // Only the tail the completion itself selected goes, and only after a key that types: the
        // user's own selection (Shift+arrows, Ctrl+A) stays.
        if (IsCharacterKey(Vk) && FCompletionStart >= 0 && FEdit->SelStart() == FCompletionStart &&
            FEdit->SelLength() == FCompletionLength && FCompletionLength > 0)
            FEdit->SetSelText("");
        // A remembered tail is good for one such key-up; AutoCompleteEdit below may set a new one.
        FCompletionStart = -1;
        if (FEditOldProc) FEditOldProc(Message);
        if (AutoComplete && IsCharacterKey(Vk)) AutoCompleteEdit();
        return;
    }
    if (FEditOldProc) FEditOldProc(Message);
    // Codes below '0' include Backspace, Delete, the arrows and Space, so deleting or moving the
    // caret does not complete. Key-ups made with Alt held arrive as WM_SYSKEYUP and are left out
    // too.
    if (Message.Msg == win::WM_KEYUP && Vk >= '0' && AutoComplete) AutoCompleteEdit();
}

// Extends the typed text to the first fitting item and selects the added tail, so the next typed
// character replaces it. With "Ber" typed and an item "Berlin", the edit shows "Berlin" with 3
// characters selected from position 3.
void TspSkinCustomComboBox::AutoCompleteEdit() {
    const std::uint32_t Now = win::GetTickCount();
    // The unsigned difference stays right when the tick count wraps round to zero. The time is
    // noted before the search, so an attempt that finds nothing also starts the pause.
    if (FHasCompleted && Now - FLastCompleteTick <= kCompletionPauseMs) return;
    FHasCompleted = true;
    FLastCompleteTick = Now;
    // Taken before SetItemIndex replaces the text: its length is where the selected tail begins.
    const std::string Old = Text();
    if (Old.empty()) return;
    const int Found = FindItemPrefix(*Items(), Old, Old.size() == 1 ? ItemIndex() : -1);
    if (Found < 0) return;
    SetItemIndex(Found);
    // SetItemIndex runs the user's handlers, and one of them may have changed the style and so
    // deleted the edit.
    if (!FEdit) return;
    const int NewLength = static_cast<int>(FEdit->Text().size());
    FEdit->SetSelStart(static_cast<int>(Old.size()));
    FEdit->SetSelLength(NewLength - static_cast<int>(Old.size()));
    FCompletionStart = static_cast<int>(Old.size());
    FCompletionLength = NewLength - static_cast<int>(Old.size());
}
