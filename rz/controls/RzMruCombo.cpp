/*
 * Keeps a combo box's list as a history of entered texts and mirrors it in a store. The history is
 * read when the control is loaded or, for one made in code, when its window is created. Enter and
 * leaving the control move the current text to the top and save at once. The popup menu acts on
 * the edit part, and its last entry takes the current text out of both list and store.
 */
#include "rz/controls/RzMruCombo.h"

#include "platform/core/Text.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeComboBox.h"
#include "platform/gui/NativeEdit.h"
#include "platform/sys/ShellStrings.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <memory>

using namespace win;

TRzMRUComboBox::TRzMRUComboBox(TComponent* AOwner) : TRzCustomComboBox(AOwner) {
    SetStyle(csDropDown);
    FMenu = new TPopupMenu(this);
    PopupMenu = FMenu;
    // The order matters: the entries need FMenu as their owner, and captions and handlers need the
    // entries. Called from a constructor, these run this class's versions, not a derived class's
    // overrides.
    CreatePopupMenuItems();
    InitializePopupMenuItems();
    AddMenuItemsToPopupMenu();
}

void TRzMRUComboBox::SetMruRegIniFile(TRzRegIniFile* Value) {
    FMruRegIniFile = Value;
    // Asks to be told when the store is destroyed, so that Notification can clear the pointer.
    // Null is allowed and leaves MruPath to name the store.
    if (Value) Value->FreeNotification(this);
}

void TRzMRUComboBox::SetRemoveItemCaption(const std::string& Value) {
    FRemoveItemCaption = Value;
    FMenuItems[meRemove]->SetCaption(Value);
}

void TRzMRUComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TRzCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMruRegIniFile) FMruRegIniFile = nullptr;
}

// ---- the store

bool TRzMRUComboBox::HasStore() const {
    return (FMruRegIniFile || !MruPath.empty()) && !MruSection.empty() && !MruID.empty();
}

void TRzMRUComboBox::WithStore(const std::function<void(TRzRegIniFile*)>& Work) {
    if (FMruRegIniFile) return Work(FMruRegIniFile);
    // This store lives only until Work returns, so Work must not keep the pointer.
    auto Store = std::make_unique<TRzRegIniFile>(this);
    Store->SetPathType(ptRegistry);
    Store->SetPath(MruPath);
    Work(Store.get());
}

void TRzMRUComboBox::LoadMRUData(bool Ordered) {
    if (ComponentState().Contains(csDesigning) || !HasStore()) return;
    WithStore([&](TRzRegIniFile* Store) {
        const int N = Store->ReadInteger(MruSection, MruID + "_Count", 0);
        for (int K = 0; K < N; ++K) {
            const std::string S = Store->ReadString(MruSection, MruID + "_Item" + IntToStr(K), "");
            if (S.empty()) continue;
            const int At = Items()->IndexOf(S);
            if (!Ordered) {
                if (At == -1) Items()->Add(S);
                continue;
            }
            // With C, A in the list and A, B, C stored, A moves to 0, B is added and moved to 1,
            // and C is then at 2. Unordered loading would give C, A, B.
            const int From = At == -1 ? Items()->Add(S) : At;
            // Skipped empty texts can leave K past the end: if only _Item1 holds a text and the
            // list was empty, it goes to 0, not 1.
            const int To = std::min(K, Items()->Count() - 1);
            Items()->Move(From, To);
        }
    });
    if (SelectFirstItemOnLoad && Items()->Count() > 0) SetItemIndex(0);
    // Keeps CreateWnd from loading again when the window is recreated. It stays false while no
    // store is named, so a later window can still load.
    FHistoryLoaded = true;
}

void TRzMRUComboBox::SaveMRUData() {
    if (!HasStore()) return;
    WithStore([&](TRzRegIniFile* Store) {
        const int Count = std::min(Items()->Count(), MaxHistory);
        Store->WriteInteger(MruSection, MruID + "_Count", Count);
        for (int K = 0; K < Count; ++K)
            Store->WriteString(MruSection, MruID + "_Item" + IntToStr(K), Items()->Get(K));
        // Clears what a longer history left behind: with 3 items and MaxHistory 25, _Item3 to
        // _Item24 are deleted.
        for (int K = Count; K < MaxHistory; ++K)
            Store->DeleteKey(MruSection, MruID + "_Item" + IntToStr(K));
    });
}

void TRzMRUComboBox::UpdateMRUList() {
    const std::string T = Text();
    if (T.empty()) return;
    const int At = Items()->IndexOf(T);
    if (At == -1) {
        Items()->Insert(0, T);
    } else {
        // Moving the item can disturb the combo's current text, so it is set again: by index in a
        // pure drop-down list, otherwise from the copy taken above.
        Items()->Move(At, 0);
        if (Style() == csDropDownList)
            SetItemIndex(0);
        else
            SetText(T);
    }
    SaveMRUData();
}

void TRzMRUComboBox::Loaded() {
    TRzCustomComboBox::Loaded();
    LoadMRUData(true);
}

void TRzMRUComboBox::CreateWnd() {
    TRzCustomComboBox::CreateWnd();
    // While csLoading is set, Loaded will do the reading. Here the load is unordered, so items the
    // program has already added keep their order.
    if (!ComponentState().Contains(csLoading) && !FHistoryLoaded && HasStore()) LoadMRUData(false);
}

// ---- keys and focus

void TRzMRUComboBox::EnterKeyPressed() {
    if (OnEnterKeyPressed) OnEnterKeyPressed(this);
}

void TRzMRUComboBox::EscapeKeyPressed() {
    if (OnEscapeKeyPressed) OnEscapeKeyPressed(this);
}

void TRzMRUComboBox::KeyPress(char& Key) {
    if (Key == '\r') {
        UpdateMRUList();
        EnterKeyPressed();
        if (TabOnEnter) {
            Key = 0;
            PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        }
        return;
    }
    if (Key == 27) {
        EscapeKeyPressed();
        return;
    }
    TRzCustomComboBox::KeyPress(Key);
}

void TRzMRUComboBox::DoExit() {
    TRzCustomComboBox::DoExit();
    // After Enter with TabOnEnter this meets the same text again, which then just moves from 0 to
    // 0.
    UpdateMRUList();
}

// ---- the menu

void TRzMRUComboBox::CreatePopupMenuItems() {
    for (TMenuItem*& Item : FMenuItems)
        Item = new TMenuItem(FMenu);
}

void TRzMRUComboBox::SetupMenuItem(TMenuItem* Item, const std::string& Caption, TNotifyEvent OnClick) {
    Item->SetCaption(Caption);
    Item->SetChecked(false);
    Item->SetRadioItem(false);
    Item->SetGroupIndex(0);
    Item->SetShortCut(scNone);
    Item->OnClick = std::move(OnClick);
    // The entries are set up in array order, so the tags run from 0 to 9 and equal the positions.
    Item->Tag = FNextTag++;
}

void TRzMRUComboBox::InitializePopupMenuItems() {
    auto Send = [this](UINT Msg, WPARAM W = 0, LPARAM L = 0) {
        return [this, Msg, W, L](TObject*) {
            if (HandleAllocated()) SendMessage(Handle(), Msg, W, L);
        };
    };
    const std::string Line = "-";
    // The positions must agree with TMenuEntry, which MenuPopup uses to enable entries. EM_UNDO is
    // an edit message and goes to the inner edit; the combo box itself takes WM_CUT and its
    // relatives.
    SetupMenuItem(FMenuItems[0], sys::LoadShellString(IDS_SHELL_UNDO), [this](TObject*) {
        if (EditHandle()) SendMessage(EditHandle(), EM_UNDO, 0, 0);
    });
    SetupMenuItem(FMenuItems[1], Line, nullptr);
    SetupMenuItem(FMenuItems[2], sys::LoadShellString(IDS_SHELL_CUT), Send(WM_CUT));
    SetupMenuItem(FMenuItems[3], sys::LoadShellString(IDS_SHELL_COPY), Send(WM_COPY));
    SetupMenuItem(FMenuItems[4], sys::LoadShellString(IDS_SHELL_PASTE), Send(WM_PASTE));
    SetupMenuItem(FMenuItems[5], sys::LoadShellString(IDS_SHELL_DELETE), Send(WM_CLEAR));
    SetupMenuItem(FMenuItems[6], Line, nullptr);
    SetupMenuItem(FMenuItems[7], sys::LoadShellString(IDS_SHELL_SELECTALL),
                  Send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1)));
    SetupMenuItem(FMenuItems[8], Line, nullptr);
    SetupMenuItem(FMenuItems[9], FRemoveItemCaption, [this](TObject* S) { RemoveItemClick(S); });
}

void TRzMRUComboBox::AddMenuItemsToPopupMenu() {
    for (TMenuItem* Item : FMenuItems)
        FMenu->Items()->Add(Item);
    FMenu->OnPopup = [this](TObject* S) { MenuPopup(S); };
}

void TRzMRUComboBox::MenuPopup(TObject*) {
    SetFocus();
    if (!Focused()) return;
    const bool Selection = SelLength() > 0;
    const bool HasText = !Text().empty();
    FMenuItems[meCut]->SetEnabled(Selection);
    FMenuItems[meCopy]->SetEnabled(Selection);
    FMenuItems[meDelete]->SetEnabled(Selection);
    FMenuItems[meUndo]->SetEnabled(EditHandle() && SendMessage(EditHandle(), EM_CANUNDO, 0, 0) != 0);
    FMenuItems[mePaste]->SetEnabled(Clipboard()->HasFormat(CF_TEXT));
    FMenuItems[meSelectAll]->SetEnabled(HasText);
    FMenuItems[meRemove]->SetEnabled(HasText);
}

void TRzMRUComboBox::RemoveItemClick(TObject*) {
    const int At = Items()->IndexOf(Text());
    // A text that is not in the history is merely cleared from the edit. After a deletion from 3
    // items to 2, saving also deletes the stored _Item2.
    if (At != -1) {
        Items()->Delete(At);
        SaveMRUData();
    }
    SetText("");
    Change();
}
