// The menu-item tree, the menu components and their command ids.
#include "platform/gui/Menus.h"

#include "platform/gui/ControlsInternal.h"

#include "platform/gui/ActnList.h"
#include "platform/gui/ImgList.h"

#include <algorithm>
#include <cctype>

namespace {

// Command ids in use (index = id); 0 is never given out, it means "nothing chosen".
std::vector<bool>& CommandPool() {
    // Entry 0 starts out taken, so the search in AllocateCommand cannot hand it out.
    static std::vector<bool> Pool{true};
    return Pool;
}

win::UINT AllocateCommand() {
    auto& Pool = CommandPool();
    // The lowest free id is reused before the pool grows: with 1 to 3 in use and 2 released, the
    // next item gets 2 and the one after it 4.
    auto It = std::find(Pool.begin(), Pool.end(), false);
    if (It == Pool.end()) It = Pool.insert(Pool.end(), false);
    *It = true;
    return static_cast<win::UINT>(It - Pool.begin());
}

void ReleaseCommand(win::UINT Command) {
    auto& Pool = CommandPool();
    if (Command > 0 && Command < Pool.size()) Pool[Command] = false;
}

bool SameText(const std::string& A, const std::string& B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               return std::tolower(static_cast<unsigned char>(X)) ==
                      std::tolower(static_cast<unsigned char>(Y));
           });
}

} // namespace

// ---- TMenuItem -------------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(AllocateCommand()) {}

TMenuItem::~TMenuItem() {
    if (FParent) FParent->Remove(this);
    // Each child's destructor takes it out of FItems through Remove, which is what ends this loop;
    // Clear relies on the same.
    while (!FItems.empty())
        FItems.back()->Free();
    FActionLink.reset();
    ReleaseCommand(FCommand);
}

void TMenuItem::SetCaption(const std::string& Value) {
    FCaption = Value;
}

void TMenuItem::SetShortCut(TShortCut Value) {
    FShortCut = Value;
}

void TMenuItem::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    if (Value && FRadioItem) TurnSiblingsOff();
}

// Siblings are switched off through SetChecked(false), which does not come back here, so the calls
// cannot run in circles. Unchecking an item picks no other, so a group may have none checked.
void TMenuItem::TurnSiblingsOff() {
    if (!FParent) return;
    for (TMenuItem* I : FParent->FItems)
        if (I != this && I->FRadioItem && I->FGroupIndex == FGroupIndex) I->SetChecked(false);
}

void TMenuItem::SetRadioItem(bool Value) {
    if (Value == FRadioItem) return;
    FRadioItem = Value;
    if (FChecked && FRadioItem) TurnSiblingsOff();
}

void TMenuItem::SetGroupIndex(int Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    if (FChecked && FRadioItem) TurnSiblingsOff();
}

void TMenuItem::SetEnabled(bool Value) {
    FEnabled = Value;
}

void TMenuItem::SetVisible(bool Value) {
    FVisible = Value;
}

void TMenuItem::SetDefault(bool Value) {
    if (Value == FDefault) return;
    // One default item per submenu.
    if (Value && FParent)
        for (TMenuItem* I : FParent->FItems)
            I->FDefault = false;
    FDefault = Value;
}

void TMenuItem::SetImageIndex(int Value) {
    FImageIndex = Value;
}

TBitmap* TMenuItem::Bitmap() {
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    return FBitmap.get();
}

void TMenuItem::SetBitmap(TBitmap* Value) {
    Bitmap()->Assign(Value);
}

void TMenuItem::SetHint(const std::string& Value) {
    FHint = Value;
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
    return FItems[static_cast<size_t>(Index)];
}

// The root alone carries FMenu, so an item in a subtree that hangs under no menu gives null.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* I = this;
    while (I->FParent)
        I = I->FParent;
    return I->FMenu;
}

void TMenuItem::Add(const std::vector<TMenuItem*>& AItems) {
    for (TMenuItem* I : AItems)
        Add(I);
}

// The checks come before the first change, so a throw leaves the tree as it was. Index may equal
// Count(), which appends.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    // FMenu marks the root item of a menu, which cannot become a child of another item.
    if (Item->FParent || Item->FMenu) throw EMenuError("Menu inserted twice");
    // An item inside its own submenu would make the tree a loop.
    for (const TMenuItem* P = this; P; P = P->FParent)
        if (P == Item) throw EMenuError("A menu item cannot be inserted into its own submenu");
    if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    // A checked radio item brought in wins over the one already checked in its group.
    if (Item->FChecked && Item->FRadioItem) Item->TurnSiblingsOff();
}

void TMenuItem::Delete(int Index) {
    if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
    TMenuItem* Item = FItems[static_cast<size_t>(Index)];
    FItems.erase(FItems.begin() + Index);
    // The item is not freed and, with no parent, can be inserted elsewhere.
    Item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item) {
    int I = IndexOf(Item);
    if (I < 0) throw EMenuError("Sub-menu is not in menu");
    Delete(I);
}

void TMenuItem::Clear() {
    while (!FItems.empty())
        FItems.back()->Free();
}

TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
    std::string Wanted = StripHotkey(ACaption);
    for (TMenuItem* I : FItems)
        if (SameText(Wanted, StripHotkey(I->FCaption))) return I;
    return nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

bool TMenuItem::RethinkLines() {
    // A separator is shown when a visible item stands between it and the previous shown separator
    // (or the start) and another follows before the next one (or the end).
    std::vector<bool> Show(FItems.size(), false);
    // LastBar is the last shown separator while no visible item has followed it, else -1; Seen
    // tells whether a visible item has come since that separator or the start. For "-", A, "-",
    // "-", B, "-" the loop marks indexes 2 and 5, and the step after it takes 5 back as trailing.
    int LastBar = -1;
    bool Seen = false;
    for (size_t I = 0; I < FItems.size(); ++I) {
        TMenuItem* It = FItems[I];
        if (It->IsLine()) {
            if (Seen) {
                Show[I] = true;
                LastBar = static_cast<int>(I);
                Seen = false;
            }
        } else if (It->FVisible) {
            Seen = true;
            LastBar = -1;
        }
    }
    if (LastBar >= 0) Show[static_cast<size_t>(LastBar)] = false;
    bool Changed = false;
    for (size_t I = 0; I < FItems.size(); ++I) {
        // Ordinary items keep their visibility. The result reports real changes, so a second run
        // right away returns false.
        if (!FItems[I]->IsLine() || FItems[I]->FVisible == Show[I]) continue;
        FItems[I]->FVisible = Show[I];
        Changed = true;
    }
    return Changed;
}

// OnClick takes precedence: with both set, the action is not run from here.
void TMenuItem::Click() {
    if (!FEnabled) return;
    if (OnClick)
        OnClick(this);
    else if (FActionLink)
        FActionLink->Execute(this);
}

TBasicAction* TMenuItem::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

// A null Value drops the link but leaves the caption, checked state and the rest as they are.
void TMenuItem::SetAction(TBasicAction* Value) {
    if (!Value) {
        FActionLink.reset();
        return;
    }
    if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
    FActionLink->SetAction(Value);
    // The link belongs to the item, so the captured this outlives it. A sender other than the
    // current action is ignored; the false lets the action overwrite values the item already has.
    FActionLink->OnChange = [this](TObject* Sender) {
        if (Sender && Sender == Action()) ActionChange(Sender, false);
    };
    // While the action is still loading, values already set on the item are kept.
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
    // Asks for word of the action's end, on which Notification drops the link.
    Value->FreeNotification(this);
}

void TMenuItem::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

// With CheckDefaults a value is taken from the action where the item still has its default: an
// item captioned "Open" keeps that caption but, having no short cut, gets the action's.
void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* A = dynamic_cast<TCustomAction*>(Sender);
    if (!A) return;
    if (!CheckDefaults || FCaption.empty()) SetCaption(A->Caption());
    if (!CheckDefaults || !FChecked) SetChecked(A->Checked());
    if (!CheckDefaults || FEnabled) SetEnabled(A->Enabled());
    if (!CheckDefaults || FHint.empty()) SetHint(A->Hint());
    if (FRadioItem && (!CheckDefaults || FGroupIndex == 0)) SetGroupIndex(A->GroupIndex());
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(A->ImageIndex());
    if (!CheckDefaults || FShortCut == scNone) SetShortCut(A->ShortCut());
    if (!CheckDefaults || FVisible) SetVisible(A->Visible());
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // A freed action has already left the link, which then leads nowhere.
    if (Operation == opRemove && FActionLink && (AComponent == Action() || !Action())) FActionLink.reset();
}

// ---- TMenu -----------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) {
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    // The root goes with the owned components; it must not name this menu while it does.
    if (FItems) FItems->FMenu = nullptr;
}

namespace {
// Searches depth first, each item before its submenu. The starting item is not tested, so the
// root's own command id finds nothing.
template <class Pred> TMenuItem* FindIn(TMenuItem* Item, Pred Match) {
    for (int I = 0; I < Item->Count(); ++I) {
        TMenuItem* C = Item->Items(I);
        if (Match(C)) return C;
        if (TMenuItem* Found = FindIn(C, Match)) return Found;
    }
    return nullptr;
}
} // namespace

// Hidden and disabled items are found too, unlike in IsShortCut; fkHandle is not searched for and
// gives null.
TMenuItem* TMenu::FindItem(win::UINT Value, TFindItemKind Kind) {
    switch (Kind) {
    case fkCommand:
        return FindIn(FItems, [&](TMenuItem* I) { return I->Command() == Value; });
    case fkShortCut:
        return FindIn(FItems, [&](TMenuItem* I) { return I->ShortCut() == Value; });
    default:
        return nullptr;
    }
}

void TMenu::SetImages(TCustomImageList* Value) {
    FImages = Value;
    if (Value) Value->FreeNotification(this);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

// True means that an item was found, even if it is disabled and Click did nothing.
bool TMenu::DispatchCommand(win::UINT ACommand) {
    TMenuItem* Item = FindItem(ACommand, fkCommand);
    if (!Item) return false;
    Item->Click();
    return true;
}

namespace {
// The first item with the short cut that is visible and reachable (every parent visible and enabled).
TMenuItem* ShortCutItem(TMenuItem* Parent, TShortCut Key) {
    for (int I = 0; I < Parent->Count(); ++I) {
        TMenuItem* C = Parent->Items(I);
        // A hidden item takes its whole submenu out of the search.
        if (!C->Visible()) continue;
        // A disabled item can still match, because IsShortCut lets its action update it before
        // deciding. The search stops there, so a later item with the same key is not tried.
        if (C->ShortCut() == Key) return C;
        if (C->Enabled() && C->Count() > 0)
            if (TMenuItem* Found = ShortCutItem(C, Key)) return Found;
    }
    return nullptr;
}
} // namespace

bool TMenu::IsShortCut(TWMKey& Message) {
    TShortCut Key = ShortCut(Message.CharCode, KeyDataToShiftState(Message.KeyData));
    // Items without a short cut hold scNone, so a search for it would match the first visible one
    // of them.
    if (Key == scNone) return false;
    TMenuItem* Item = ShortCutItem(FItems, Key);
    if (!Item) return false;
    // Its action decides whether it is enabled now.
    Item->InitiateAction();
    if (!gui_detail::ChoosingWouldAct(Item)) return false;
    Item->Click();
    return true;
}
