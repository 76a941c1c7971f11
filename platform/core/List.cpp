/*
 * Keeps an ordered array of untyped pointers and reports additions and removals through the
 * virtual Notify, which is how an owning list learns what to free. Delete and Put report removals;
 * Remove, Pack, SetCount, Clear and Assign reach Notify through Delete. The array has already
 * changed when Notify runs, and adding or deleting a null entry causes no call. Sorting,
 * exchanging and moving report nothing.
 */
#include "platform/core/List.h"

#include "platform/core/Exception.h"

#include <algorithm>

TList::~TList() {
    Clear();
}

void TList::Error(const char* Text, int Data) {
    throw EListError(Text, {Data});
}

int TList::Add(void* Item) {
    FList.push_back(Item);
    if (Item) Notify(Item, lnAdded);
    return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
    if (Index < 0 || Index > Count()) Error(ErrorText::kListIndexError, Index);
    FList.insert(FList.begin() + Index, Item);
    if (Item) Notify(Item, lnAdded);
}

void TList::Delete(int Index) {
    void* Item = Get(Index);
    FList.erase(FList.begin() + Index);
    if (Item) Notify(Item, lnDeleted);
}

int TList::Remove(void* Item) {
    int Index = IndexOf(Item);
    if (Index >= 0) Delete(Index);
    return Index;
}

void* TList::Extract(void* Item) {
    int Index = IndexOf(Item);
    if (Index < 0) return nullptr;
    void* Result = FList[Index];
    FList.erase(FList.begin() + Index);
    Notify(Result, lnExtracted);
    return Result;
}

int TList::IndexOf(void* Item) const {
    auto It = std::find(FList.begin(), FList.end(), Item);
    return It == FList.end() ? -1 : static_cast<int>(It - FList.begin());
}

void TList::Clear() {
    SetCount(0);
    FList.shrink_to_fit();
}

void TList::Exchange(int Index1, int Index2) {
    // Both calls serve only as range checks, made before anything is swapped.
    Get(Index1);
    Get(Index2);
    std::swap(FList[Index1], FList[Index2]);
}

void TList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    if (NewIndex < 0 || NewIndex >= Count()) Error(ErrorText::kListIndexError, NewIndex);
    void* Item = Get(CurIndex);
    FList.erase(FList.begin() + CurIndex);
    // NewIndex counts places after the removal: in A B C D, Move(0, 2) gives B C A D.
    FList.insert(FList.begin() + NewIndex, Item);
}

void* TList::First() const {
    return Get(0);
}

void* TList::Last() const {
    return Get(Count() - 1);
}

namespace {

// The class library's quicksort: the middle element is the pivot, equal elements are swapped too.
void QuickSort(void** List, int L, int R, const TListSortCompare& Compare) {
    int I;
    do {
        I = L;
        int J = R;
        // The pivot is a copy, so swapping its entry does not change it. For 3 1 2 the pivot is 1:
        // the first round gives 1 3 2, the second, on the last two, 1 2 3.
        void* P = List[(L + R) >> 1];
        do {
            while (Compare(List[I], P) < 0)
                ++I;
            while (Compare(List[J], P) > 0)
                --J;
            if (I <= J) {
                std::swap(List[I], List[J]);
                ++I;
                --J;
            }
        } while (I <= J);
        // Only the left part recurses; the outer loop goes on with the right part.
        if (L < J) QuickSort(List, L, J, Compare);
        L = I;
    } while (I < R);
}

} // namespace

void TList::Sort(const TListSortCompare& Compare) {
    if (Count() > 1) QuickSort(FList.data(), 0, Count() - 1, Compare);
}

void TList::Pack() {
    // Runs backwards, so a deletion shifts only entries already looked at.
    for (int I = Count() - 1; I >= 0; --I)
        if (!FList[I]) Delete(I);
}

void TList::SetCount(int NewCount) {
    if (NewCount < 0) Error(ErrorText::kListCountError, NewCount);
    // Deletes one by one from the end, so each non-null entry dropped is notified.
    while (Count() > NewCount)
        Delete(Count() - 1);
    FList.resize(NewCount, nullptr);
}

void TList::SetCapacity(int NewCapacity) {
    if (NewCapacity < Count()) Error(ErrorText::kListCapacityError, NewCapacity);
    if (NewCapacity > Capacity()) FList.reserve(NewCapacity);
}

void* TList::Get(int Index) const {
    if (Index < 0 || Index >= Count()) Error(ErrorText::kListIndexError, Index);
    return FList[Index];
}

void TList::Put(int Index, void* Item) {
    void* Old = Get(Index);
    // Without this an owning list would free the very object it goes on holding.
    if (Old == Item) return;
    FList[Index] = Item;
    if (Old) Notify(Old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

void TList::Assign(const TList& Source) {
    // Clearing first would empty the source too.
    if (&Source == this) return;
    Clear();
    for (void* Item : Source.FList)
        Add(Item);
}

TObjectList::~TObjectList() {
    // Must happen here: once the base destructor runs, calls to Notify reach TList's empty version
    // and owned objects would not be freed.
    Clear();
}

void TObjectList::Notify(void* Ptr, TListNotification Action) {
    // An extracted object is not freed; it passes to the caller.
    if (OwnsObjects && Action == lnDeleted) static_cast<TObject*>(Ptr)->Free();
}
