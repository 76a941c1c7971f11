/*
 * Stores integers in one vector and enforces the range and duplicate rules as values enter. Add
 * picks the position, the end or a binary search result when the list is sorted, and InsertNumber
 * does the last checks and the insertion, for Insert as well. The sorted flag is a promise about
 * element order: Find, and through it Add and IndexOf, gives right answers only while that order
 * holds. Assign and stream loading pass their values through Add, so the target's own range and
 * duplicates policy apply to them.
 */
#include "rz/base/RzIntegerList.h"

#include <utility>

void TRzIntegerList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (%d)", {Index});
}

// Equal bounds switch the check off, so the initial 0 and 0 admit any integer. With bounds 1 and
// 5, the value 6 throws.
void TRzIntegerList::CheckRange(int Value) const {
    if (FMin != FMax && (Value < FMin || Value > FMax))
        throw EOutOfRange("Value must be within %d..%d", {FMin, FMax});
}

int TRzIntegerList::Items(int Index) const {
    CheckIndex(Index);
    return FItems[Index];
}

// Neither re-sorts nor checks duplicates: the caller owns the order it breaks.
void TRzIntegerList::SetItem(int Index, int Value) {
    CheckIndex(Index);
    CheckRange(Value);
    FItems[Index] = Value;
}

void TRzIntegerList::SetSorted(bool Value) {
    if (Value == FSorted) return;
    // Sort must run before the flag is set, because it returns at once on a list already marked
    // sorted.
    if (Value) Sort();
    FSorted = Value;
}

// Values are checked before anything changes, so a throw leaves both bounds as they were. A
// minimum above the maximum pulls the maximum up: from 0 and 0, SetMin(5) gives 5 and 5, which
// means no check until SetMax raises the upper bound.
void TRzIntegerList::SetMin(int Value) {
    for (int V : FItems)
        if (V < Value)
            throw EOutOfRange("Unable to set new minimum value.\rList contains values below %d", {Value});
    FMin = Value;
    if (FMax < FMin) FMax = FMin;
}

void TRzIntegerList::SetMax(int Value) {
    for (int V : FItems)
        if (V > Value)
            throw EOutOfRange("Unable to set new maximum value.\rList contains values above %d", {Value});
    FMax = Value;
    if (FMin > FMax) FMin = FMax;
}

bool TRzIntegerList::Find(int Value, int& Index) const {
    int Lo = 0;
    int Hi = Count() - 1;
    bool Found = false;
    while (Lo <= Hi) {
        // The sum is taken unsigned so that it cannot overflow int.
        const int Mid = static_cast<int>((static_cast<unsigned>(Lo) + static_cast<unsigned>(Hi)) / 2);
        if (FItems[Mid] < Value)
            Lo = Mid + 1;
        else {
            Hi = Mid - 1;
            if (FItems[Mid] == Value) {
                Found = true;
                // Moving Lo to Mid ends the search, since Hi is already Mid - 1. Under dupAccept
                // it goes on leftwards: in {3, 3, 7}, looking for 3 meets index 1 first and ends
                // with 0.
                if (FDuplicates != dupAccept) Lo = Mid;
            }
        }
    }
    Index = Lo;
    return Found;
}

// Needs L <= R inside the list. The inner scans need no bounds test, because the pivot value, and
// later the swapped elements, stop them.
void TRzIntegerList::QuickSort(int L, int R) {
    int I = L;
    int J = R;
    const int Pivot = FItems[(L + R) / 2];
    while (I <= J) {
        while (FItems[I] < Pivot)
            ++I;
        while (Pivot < FItems[J])
            --J;
        if (I <= J) std::swap(FItems[I++], FItems[J--]);
    }
    if (L < J) QuickSort(L, J);
    if (I < R) QuickSort(I, R);
}

void TRzIntegerList::Sort() {
    if (FSorted || Count() < 2) return;
    QuickSort(0, Count() - 1);
}

int TRzIntegerList::Add(int Value) {
    if (!FSorted) {
        // A present value under dupIgnore is not added again; report where it is rather than a
        // position past the end that holds nothing.
        if (FDuplicates == dupIgnore) {
            const int Present = IndexOf(Value);
            if (Present >= 0) {
                CheckRange(Value);
                return Present;
            }
        }
        const int Index = Count();
        InsertNumber(Index, Value);
        return Index;
    }
    int Index = 0;
    if (Find(Value, Index)) {
        if (FDuplicates == dupIgnore) return Index;
        if (FDuplicates == dupError) throw EListError("Duplicates not allowed");
    }
    InsertNumber(Index, Value);
    return Index;
}

void TRzIntegerList::AddIntegers(const TRzIntegerList& List) {
    for (int V : List.FItems)
        Add(V);
}

void TRzIntegerList::Clear() {
    FItems.clear();
}

void TRzIntegerList::Delete(int Index) {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
}

void TRzIntegerList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[Index1], FItems[Index2]);
}

int TRzIntegerList::IndexOf(int Value) const {
    if (FSorted) {
        int Index = 0;
        return Find(Value, Index) ? Index : -1;
    }
    for (int I = 0; I < Count(); ++I)
        if (FItems[I] == Value) return I;
    return -1;
}

void TRzIntegerList::Insert(int Index, int Value) {
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (%d)", {Index});
    InsertNumber(Index, Value);
}

void TRzIntegerList::InsertNumber(int Index, int Value) {
    CheckRange(Value);
    if (FDuplicates == dupIgnore && IndexOf(Value) >= 0) return;
    FItems.insert(FItems.begin() + Index, Value);
}

void TRzIntegerList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    // NewIndex counts in the list after the removal: Move(0, 2) turns {1, 2, 3} into {2, 3, 1}.
    const int V = FItems[CurIndex];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, V);
}

void TRzIntegerList::Assign(TPersistent* Source) {
    if (auto* L = dynamic_cast<TRzIntegerList*>(Source)) {
        // Without this test Clear would empty the source before it is copied.
        if (L == this) return;
        Clear();
        AddIntegers(*L);
        return;
    }
    TPersistent::Assign(Source);
}

void TRzIntegerList::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    // Min and Max are defined ahead of Integers, so that a range written to the stream precedes
    // the integers that Add checks against it.
    Filer->DefineProperty(
        "Min", [this](TReader* R) { SetMin(R->ReadInteger()); },
        [this](TWriter* W) { W->WriteInteger(FMin); }, FMin != 0);
    Filer->DefineProperty(
        "Max", [this](TReader* R) { SetMax(R->ReadInteger()); },
        [this](TWriter* W) { W->WriteInteger(FMax); }, FMax != 0);
    Filer->DefineProperty(
        "Integers",
        [this](TReader* R) {
            Clear();
            R->ReadListBegin();
            while (!R->EndOfList())
                Add(R->ReadInteger());
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (int V : FItems)
                W->WriteInteger(V);
            W->WriteListEnd();
        },
        !FItems.empty());
}
