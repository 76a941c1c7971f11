/*
 * Stores pointers by index without using memory for long empty stretches, and builds a string list
 * on top. TSparsePointerArray splits an index into a section and a slot and allocates a section on
 * the first write to it. TSparseList adds a count and the shifting that insertion and deletion
 * need, but does not own what it points to. TStringSparseList owns its string records, so it frees
 * them before the list below drops their pointers.
 */
#include "skin/extra/SkinSparseList.h"

#include "platform/core/Filer.h"

#include <algorithm>
#include <cstring>

namespace {
// Bits of an index that select the slot: 16 or 256 slots to a section. Index 300 lies in section
// 18, slot 12 with the small shift, and in section 1, slot 44 with the large one.
constexpr int kSmallShift = 4;
constexpr int kLargeShift = 8;
} // namespace

// ---- TSparsePointerArray -------------------------------------------------------------------------

TSparsePointerArray::TSparsePointerArray(TSPAQuantum AQuantum)
    : FQuantum(AQuantum), FShift(AQuantum == SPALarge ? kLargeShift : kSmallShift), FMask((1 << FShift) - 1) {
}

TSparsePointerArray::~TSparsePointerArray() = default;

int TSparsePointerArray::SectionCount() const {
    return static_cast<int>(
        std::count_if(FDirectory.begin(), FDirectory.end(), [](auto& S) { return S != nullptr; }));
}

void* TSparsePointerArray::ItemAt(int Index) {
    // The last lookup is remembered, empty results included. A negative index is kept out because
    // -1 marks the cache as unset.
    if (Index == FCacheIndex && Index >= 0) return FCacheValue;
    void* Value = nullptr;
    if (Index >= 0) {
        const size_t Section = static_cast<size_t>(Index) >> FShift;
        if (Section < FDirectory.size() && FDirectory[Section]) Value = FDirectory[Section][Index & FMask];
    }
    FCacheIndex = Index;
    FCacheValue = Value;
    return Value;
}

void** TSparsePointerArray::SlotAt(int Index) {
    // The directory counts its sections in 16 bits; an index it cannot address is refused here
    // instead of growing the count past its width.
    if (Index < 0 || Index >= Capacity()) throw EListError(ErrorText::kListIndexError, {Index});
    const size_t Section = static_cast<size_t>(Index) >> FShift;
    if (Section >= FDirectory.size()) FDirectory.resize(Section + 1);
    if (!FDirectory[Section]) FDirectory[Section] = std::make_unique<void*[]>(SectionSize()); // zeroed
    if (Index > FHighBound) FHighBound = Index;
    // The caller writes through the returned address, so a remembered value could go stale.
    FCacheIndex = -1;
    return &FDirectory[Section][Index & FMask];
}

void TSparsePointerArray::StoreAt(int Index, void* Item) {
    // Clearing a slot that is already empty must not allocate a section for it.
    if (!Item && !ItemAt(Index)) return;
    *SlotAt(Index) = Item;
    if (!Item) ResetHighBound();
}

int TSparsePointerArray::ForEachItem(const TSPAApply& Apply) const {
    for (size_t S = 0; S < FDirectory.size(); ++S) {
        if (!FDirectory[S]) continue;
        for (int I = 0; I <= FMask; ++I) {
            void* Item = FDirectory[S][I];
            if (!Item) continue;
            if (int R = Apply(static_cast<int>((S << FShift) + I), Item)) return R;
        }
    }
    return 0;
}

// Finds the highest filled index again after a slot was cleared. The walk runs upwards, so the
// last index seen is the highest; an empty array gives -1.
void TSparsePointerArray::ResetHighBound() {
    const int Old = FHighBound;
    int High = -1;
    ForEachItem([&](int Index, void*) {
        if (Index > Old) return 1;
        High = Index;
        return 0;
    });
    FHighBound = High;
}

// ---- TSparseList ---------------------------------------------------------------------------------

TSparseList::TSparseList(TSPAQuantum AQuantum)
    : FList(std::make_unique<TSparsePointerArray>(AQuantum)), FQuantum(AQuantum) {}

TSparseList::~TSparseList() = default;

void TSparseList::RaiseIndexError(int Index) {
    throw EListError(ErrorText::kListIndexError, {Index});
}

void* TSparseList::Get(int Index) {
    if (Index < 0) RaiseIndexError(Index);
    return FList->ItemAt(Index);
}

void TSparseList::Put(int Index, void* Item) {
    if (Index < 0 || Index >= FList->Capacity()) RaiseIndexError(Index);
    FList->StoreAt(Index, Item);
    // The count follows the highest filled slot, so clearing the last one can drop it by several:
    // with items at 0 and 5, Put(5, nullptr) takes it from 6 to 1.
    FCount = FList->HighBound() + 1;
}

void TSparseList::Insert(int Index, void* Item) {
    if (Index < 0 || Index >= FList->Capacity() || FCount >= FList->Capacity()) RaiseIndexError(Index);
    // Shifts from the top down, so that no item is overwritten before it has moved. An index past
    // the end shifts nothing and leaves a gap: inserting at 10 into 3 items makes the count 11.
    for (int I = FCount - 1; I >= Index; --I)
        FList->StoreAt(I + 1, FList->ItemAt(I));
    FList->StoreAt(Index, Item);
    FCount = std::max(FCount, Index) + 1;
}

void TSparseList::Delete(int Index) {
    if (Index < 0 || Index >= FCount) return;
    for (int I = Index; I < FCount - 1; ++I)
        FList->StoreAt(I, FList->ItemAt(I + 1));
    FList->StoreAt(FCount - 1, nullptr);
    --FCount;
}

void TSparseList::Exchange(int Index1, int Index2) {
    void* A = Get(Index1);
    void* B = Get(Index2);
    Put(Index1, B);
    Put(Index2, A);
}

// NewIndex counts positions after the removal: in A B C D, Move(0, 2) gives B C A D.
void TSparseList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    void* Item = Get(CurIndex);
    Delete(CurIndex);
    Insert(NewIndex, Item);
}

void TSparseList::Clear() {
    FList = std::make_unique<TSparsePointerArray>(FQuantum);
    FCount = 0;
}

// ---- TStringSparseList ---------------------------------------------------------------------------

TStringSparseList::TStringSparseList(TSPAQuantum Quantum) : FList(std::make_unique<TSparseList>(Quantum)) {}

TStringSparseList::~TStringSparseList() {
    // Clear notifies, and the handler must not be called for a list that is being destroyed.
    OnChange = nullptr;
    Clear();
}

TStringSparseList::TStrItem* TStringSparseList::ItemAt(int Index) const {
    return static_cast<TStrItem*>(FList->Get(Index));
}

std::string TStringSparseList::Get(int Index) const {
    const TStrItem* P = ItemAt(Index);
    return P ? P->FString : std::string();
}

TObject* TStringSparseList::GetObject(int Index) const {
    const TStrItem* P = ItemAt(Index);
    return P ? P->FObject : nullptr;
}

void TStringSparseList::NotifyChange() {
    if (OnChange) OnChange(this);
}

void TStringSparseList::RaisePutObjectError(int Index) {
    throw EStringSparseListError("PutObject to undefined item");
}

// Replaces the record but carries its object over. An empty string without an object empties the
// slot, whereas Insert stores a record even for an empty string.
void TStringSparseList::Put(int Index, const std::string& S) {
    std::unique_ptr<TStrItem> Old(ItemAt(Index));
    TObject* Obj = Old ? Old->FObject : nullptr;
    if (!S.empty() || Obj) {
        auto Fresh = std::make_unique<TStrItem>(TStrItem{Obj, S});
        FList->Put(Index, Fresh.get());
        // Ownership passes once the list holds the pointer; if Put throws, the record is still
        // freed.
        Fresh.release();
    } else {
        FList->Put(Index, nullptr);
    }
    NotifyChange();
}

void TStringSparseList::PutObject(int Index, TObject* AObject) {
    if (TStrItem* P = ItemAt(Index))
        P->FObject = AObject;
    else if (AObject) {
        auto Fresh = std::make_unique<TStrItem>(TStrItem{AObject, std::string()});
        FList->Put(Index, Fresh.get());
        Fresh.release();
    }
    NotifyChange();
}

void TStringSparseList::Insert(int Index, const std::string& S) {
    auto Fresh = std::make_unique<TStrItem>(TStrItem{nullptr, S});
    FList->Insert(Index, Fresh.get());
    Fresh.release();
    NotifyChange();
}

void TStringSparseList::Delete(int Index) {
    if (Index < 0 || Index >= FList->Count()) return;
    delete ItemAt(Index);
    FList->Delete(Index);
    NotifyChange();
}

void TStringSparseList::Exchange(int Index1, int Index2) {
    FList->Exchange(Index1, Index2);
}

void TStringSparseList::Clear() {
    // The records go first, because clearing the list below discards the pointers to them.
    FList->ForEachItem([](int, void* Item) {
        delete static_cast<TStrItem*>(Item);
        return 0;
    });
    FList->Clear();
    NotifyChange();
}

void TStringSparseList::DefineProperties(TFiler* Filer) {
    auto Read = [this](TReader* Reader) {
        Reader->ReadListBegin();
        Clear();
        const int N = Reader->ReadInteger();
        for (int I = 0; I < N; ++I) {
            const int Index = Reader->ReadInteger();
            // Indexes were written in rising order, so these inserts land at or past the end and
            // shift nothing: 2 and then 7 give counts of 3 and 8, with the gaps restored.
            Insert(Index, Reader->ReadString());
        }
        Reader->ReadListEnd();
    };
    auto Write = [this](TWriter* Writer) {
        Writer->WriteListBegin();
        int N = 0;
        // A separate pass counts the filled slots, since the number precedes the pairs in the
        // stream. Objects are not written.
        FList->ForEachItem([&](int, void*) { return ++N, 0; });
        Writer->WriteInteger(N);
        FList->ForEachItem([&](int Index, void* Item) {
            Writer->WriteInteger(Index);
            Writer->WriteString(static_cast<TStrItem*>(Item)->FString);
            return 0;
        });
        Writer->WriteListEnd();
    };
    Filer->DefineProperty("List", Read, Write, true);
}
