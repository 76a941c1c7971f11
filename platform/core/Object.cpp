/*
 * Carries out the ownership, naming, removal and change-reporting rules of the base classes. The
 * end of a component travels down its tree as the csDestroying mark, then to those that asked for
 * notice, then to its owned components, and last to its owner's list. Collection items attach and
 * detach themselves through SetCollection, which calls InsertItem or RemoveItem, so deleting an
 * item also takes it off the list. Changes to a collection end in Update, which is held back while
 * FUpdateCount is above zero.
 */
#include "platform/core/Object.h"

#include "platform/core/Exception.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// Accepts ASCII letters, digits and underscores whatever the locale, with no digit in front:
// "Edit1" passes, "1Edit" and the empty string do not.
bool IsValidIdent(const std::string& S) {
    auto Alpha = [](char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; };
    if (S.empty() || !Alpha(S[0])) return false;
    return std::all_of(S.begin(), S.end(), [&](char C) { return Alpha(C) || (C >= '0' && C <= '9'); });
}

// Takes out the first match and does nothing when Item is absent, which lets callers clear links
// that may already be gone.
template <class T> void EraseOne(std::vector<T*>& List, T* Item) {
    auto It = std::find(List.begin(), List.end(), Item);
    if (It != List.end()) List.erase(It);
}

[[noreturn]] void IndexError(int Index) {
    throw EListError(ErrorText::kListIndexError, {Index});
}

} // namespace

// ---- TObject ----

std::string TObject::ClassName() const {
    // typeid on the dereferenced object gives its run-time class. The demangled text is allocated
    // with malloc, so it is released with free; if demangling fails, the raw name is used.
    const char* Mangled = typeid(*this).name();
    int Status = 0;
    std::unique_ptr<char, void (*)(void*)> Name(abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status),
                                                std::free);
    std::string S = (Status == 0 && Name) ? Name.get() : Mangled;
    // Drop namespaces: the class library names classes without them.
    std::size_t Colon = S.rfind("::");
    return Colon == std::string::npos ? S : S.substr(Colon + 2);
}

void TObject::Free() {
    // This must run before delete: here the virtual call still reaches the most derived override,
    // while inside a base destructor it no longer would.
    BeforeDestruction();
    delete this;
}

// ---- TPersistent ----

void TPersistent::Assign(TPersistent* Source) {
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

// Reached when neither class knows how to copy the other. The error is raised on Dest so that the
// message names this object as the source and Dest as the target.
void TPersistent::AssignTo(TPersistent* Dest) {
    Dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* Source) {
    std::string SourceName = Source ? Source->ClassName() : "nil";
    throw EConvertError(ErrorText::kAssignError, {SourceName, ClassName()});
}

std::string TPersistent::GetNamePath() {
    return ClassName();
}

// ---- TComponent ----

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

// Derived parts are already gone here, so receivers may compare the pointer but must not rely on
// derived behaviour. The owner is left last; when DestroyComponents frees this component, FOwner
// is already null and that step is skipped.
TComponent::~TComponent() {
    Destroying();
    SendRemoveNotifications();
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SendRemoveNotifications() {
    Destroying();
    // Everyone that asked about this component forgets it now (each entry is taken off both lists
    // before the call, so a receiver need not call the inherited Notification).
    while (!FFreeNotifies.empty()) {
        TComponent* Other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        EraseOne(Other->FFreeNotifies, this);
        Other->Notification(this, opRemove);
    }
}

void TComponent::BeforeDestruction() {
    if (!FComponentState.Contains(csDestroying)) Destroying();
}

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    for (TComponent* C : FComponents)
        C->Destroying();
}

// The owner makes the check because names must be unique among its components; without one, only
// the spelling is tested. FName changes after the check, so an exception keeps the old name.
void TComponent::SetName(const std::string& NewName) {
    if (FName == NewName) return;
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
    if (!NewName.empty() && !IsValidIdent(NewName)) throw EComponentError(ErrorText::kInvalidName, {NewName});
    // A change of case alone, "edit1" to "Edit1", skips the duplicate search, which ignores case
    // and would find the component itself.
    if (AComponent && AComponent->FOwner == this && !NewName.empty() && !SameText(CurName, NewName) &&
        FindComponent(NewName))
        throw EComponentError(ErrorText::kDuplicateName, {NewName});
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount()) IndexError(Index);
    return FComponents[Index];
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto It = std::find(FOwner->FComponents.begin(), FOwner->FComponents.end(), this);
    return static_cast<int>(It - FOwner->FComponents.begin());
}

// Value is the final position, clamped to the list. In A, B, C, D, moving A to 2 first leaves B,
// C, D and then gives B, C, A, D.
void TComponent::SetComponentIndex(int Value) {
    if (!FOwner) return;
    auto& List = FOwner->FComponents;
    int Cur = ComponentIndex();
    Value = std::clamp(Value, 0, static_cast<int>(List.size()) - 1);
    if (Cur == Value) return;
    List.erase(List.begin() + Cur);
    List.insert(List.begin() + Value, this);
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* C : FComponents)
        if (SameText(C->FName, AName)) return C;
    return nullptr;
}

// The duplicate test comes before the old owner is left, so an exception leaves ownership as it
// was. The notice goes out after insertion and therefore reaches the new component too.
void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner == this) return;
    if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
        throw EComponentError(ErrorText::kDuplicateName, {AComponent->FName});
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner != this) return;
    // Sent while AComponent is still listed, so it and its siblings hear of the removal, and
    // before FOwner is cleared.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
    EraseOne(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    // Every owned component leaves through RemoveComponent, so the rest of the tree hears of it even
    // while the owner itself is being destroyed.
    while (!FComponents.empty()) {
        TComponent* C = FComponents.back();
        // Leaving the list before Free ensures that the loop ends and that the destructor of C
        // does not call RemoveComponent again.
        RemoveComponent(C);
        C->Free();
    }
}

// The link is kept on both sides. The call back from AComponent ends the recursion, because it
// finds the entry already present. A missing owner is tested first, since two components without
// owners would otherwise compare as having the same one.
void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    // Components of the same owner hear of each other's removal through the owner already.
    if (!FOwner || AComponent->FOwner != FOwner) {
        if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
            FFreeNotifies.push_back(AComponent);
            AComponent->FreeNotification(this);
        }
    }
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    EraseOne(FFreeNotifies, AComponent);
    EraseOne(AComponent->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // Receivers may free or remove components while the message goes round.
    int I = ComponentCount() - 1;
    while (I >= 0) {
        FComponents[I]->Notification(AComponent, Operation);
        --I;
        if (I >= ComponentCount()) I = ComponentCount() - 1;
    }
}

void TComponent::BeginLoading() {
    FComponentState.Include(csLoading);
    for (TComponent* C : FComponents)
        C->BeginLoading();
}

void TComponent::EndLoading() {
    // Indexing with a fresh size on each turn keeps the loop valid when a Loaded override adds
    // components.
    for (std::size_t I = 0; I < FComponents.size(); ++I)
        FComponents[I]->EndLoading();
    if (FComponentState.Contains(csLoading)) Loaded();
}

// The csLoading mark is cleared here, so an override must call the inherited method or the
// component stays marked as loading.
void TComponent::Loaded() {
    FComponentState.Exclude(csLoading);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* C : FComponents)
            C->SetDesigning(Value, true);
}

// ---- TCollectionItem ----

TCollectionItem::TCollectionItem(TCollection* Collection) {
    // The item joins the list before any derived constructor body has run, so Notify, Update and
    // Added must not count on derived fields at this point.
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
}

// The old collection is left before the new one is joined, so the item is never in two lists.
// Joining gives it a new ID.
void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    auto& Items = FCollection->FItems;
    return static_cast<int>(std::find(Items.begin(), Items.end(), this) - Items.begin());
}

// Does nothing outside a collection. Unlike SetComponentIndex, a position out of range raises
// EListError instead of being clamped.
void TCollectionItem::SetIndex(int Value) {
    int Cur = Index();
    if (Cur < 0 || Cur == Value) return;
    auto& Items = FCollection->FItems;
    if (Value < 0 || Value >= static_cast<int>(Items.size())) IndexError(Value);
    Items.erase(Items.begin() + Cur);
    Items.insert(Items.begin() + Value, this);
    Changed(true);
}

std::string TCollectionItem::DisplayName() const {
    return ClassName();
}

void TCollectionItem::SetDisplayName(const std::string&) {
    Changed(false);
}

TPersistent* TCollectionItem::GetOwner() {
    return FCollection;
}

// The item at position 2 of a collection whose owner's path is "TGrid" gives "TGrid[2]".
std::string TCollectionItem::GetNamePath() {
    if (!FCollection) return ClassName();
    return FCollection->GetNamePath() + "[" + IntToStr(Index()) + "]";
}

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// ---- TCollection ----

TCollection::TCollection(TItemFactory ItemFactory) : FItemFactory(std::move(ItemFactory)) {}

TCollection::~TCollection() {
    // Keeps the count above zero for good: the scope in Clear raises it to 2 and returns it to 1,
    // so Update is not called during destruction.
    FUpdateCount = 1;
    Clear();
}

TCollectionItem* TCollection::Add() {
    TCollectionItem* Item = FItemFactory(this);
    // Covers a factory that creates the item without attaching it; normally the item's constructor
    // has already done so.
    if (Item->FCollection != this) Item->SetCollection(this);
    return Item;
}

TCollectionItem* TCollection::Insert(int Index) {
    // Index may equal Count, which appends. The test precedes Add, so a bad index creates nothing.
    if (Index < 0 || Index > Count()) IndexError(Index);
    TCollectionItem* Item = Add();
    Item->SetIndex(Index);
    return Item;
}

void TCollection::Delete(int Index) {
    TCollectionItem* Item = Items(Index);
    Notify(Item, cnDeleting);
    Deleting(Item);
    // The item's destructor calls RemoveItem, so cnExtracting follows cnDeleting.
    delete Item;
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    // Joins the removals into one Update at the end of the scope. Each delete shortens FItems
    // through the item's destructor, and these items get cnExtracting but no cnDeleting.
    TUpdateScope<TCollection> Update(this);
    while (!FItems.empty())
        delete FItems.back();
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FItems[Index];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) {
    Items(Index)->Assign(Value);
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* Item : FItems)
        if (Item->FID == ID) return Item;
    return nullptr;
}

void TCollection::Exchange(int Index1, int Index2) {
    // Both lookups are made for their range check, before anything is swapped.
    Items(Index1);
    Items(Index2);
    std::swap(FItems[Index1], FItems[Index2]);
    Changed();
}

void TCollection::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TCollection*>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this test, Clear would empty the source before it was copied.
    if (Other == this) return;
    TUpdateScope<TCollection> Update(this);
    Clear();
    for (TCollectionItem* Item : Other->FItems)
        Add()->Assign(Item);
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    // An unmatched call cannot take the count below zero. With nested updates, going from 2 to 1
    // stays silent and going from 1 to 0 calls Update once.
    if (FUpdateCount > 0) --FUpdateCount;
    Changed();
}

std::string TCollection::GetNamePath() {
    TPersistent* Owner = GetOwner();
    return Owner ? Owner->GetNamePath() : ClassName();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    // Numbers are not reused: after items 0, 1 and 2, removing 2 still gives the next item 3.
    Item->FID = FNextID++;
    Notify(Item, cnAdded);
    Changed();
    Added(Item);
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    // Sent while the item still has its collection and index; both are gone by the time Changed
    // runs.
    Notify(Item, cnExtracting);
    EraseOne(FItems, Item);
    Item->FCollection = nullptr;
    Changed();
}
