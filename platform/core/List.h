#pragma once
// TList: the class library's list of untyped pointers.

#include <functional>
#include <vector>

#include "platform/core/Object.h"

// <0 when Item1 sorts before Item2, 0 when equal, >0 after.
using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

class TList : public TObject {
public:
    TList() = default;
    ~TList() override;

    int Add(void* Item);
    // Inserts at Index (0..Count); EListError "List index out of bounds (%d)" otherwise.
    void Insert(int Index, void* Item);
    // Removes the entry at Index; later entries move up one place.
    void Delete(int Index);
    // Removes the first entry equal to Item and returns its former index, or -1.
    int Remove(void* Item);
    // Like Remove, but returns the item (null when absent) and notifies lnExtracted.
    void* Extract(void* Item);
    int IndexOf(void* Item) const;
    virtual void Clear();
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void* First() const;
    void* Last() const;
    // Sorts with the class library's quicksort: not stable, equal items may change order.
    void Sort(const TListSortCompare& Compare);
    // Removes every null entry.
    void Pack();

    int Count() const { return static_cast<int>(FList.size()); }
    // Shrinking drops the entries beyond the new count; growing appends nulls.
    void SetCount(int NewCount);
    int Capacity() const { return static_cast<int>(FList.capacity()); }
    void SetCapacity(int NewCapacity);

    // The entry at Index; EListError "List index out of bounds (%d)" when out of range.
    void* Items(int Index) const { return Get(Index); }
    void* operator[](int Index) const { return Get(Index); }
    void* Get(int Index) const;
    void Put(int Index, void* Item);
    // The entries as a contiguous array of Count pointers.
    void** List() { return FList.data(); }

    // Copies the entries of another list.
    void Assign(const TList& Source);

protected:
    // Told after an entry was added and before one is removed, extracted or cleared.
    virtual void Notify(void* Ptr, TListNotification Action) {}
    [[noreturn]] static void Error(const char* Text, int Data);

private:
    std::vector<void*> FList;
};

// A list of objects that, when OwnsObjects is true, frees the objects it deletes or clears.
class TObjectList : public TList {
public:
    explicit TObjectList(bool AOwnsObjects = true) : OwnsObjects(AOwnsObjects) {}
    ~TObjectList() override;
    int Add(TObject* Obj) { return TList::Add(Obj); }
    TObject* Items(int Index) const { return static_cast<TObject*>(Get(Index)); }
    TObject* operator[](int Index) const { return Items(Index); }
    bool OwnsObjects;

protected:
    void Notify(void* Ptr, TListNotification Action) override;
};
