#pragma once
// A persistent list of integers with optional sorting, a duplicates policy and an optional allowed
// range; the list box's tab stops and the radio and check groups keep their numbers in it.

#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/core/Object.h"
#include "platform/core/Strings.h"

#include <vector>

class EOutOfRange : public Exception {
public:
    using Exception::Exception;
};

class TRzIntegerList : public TPersistent {
public:
    TRzIntegerList() = default;

    void DefineProperties(TFiler* Filer) override;
    void Assign(TPersistent* Source) override;

    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError "List index out of bounds (%d)" for a bad index.
    int Items(int Index) const;
    virtual void SetItem(int Index, int Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    // Min equal to Max: no range check.
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);

    // Binary search on a sorted list: true when found; Index is the first equal entry under dupAccept,
    // the equal entry met otherwise, the insertion point when absent.
    virtual bool Find(int Value, int& Index) const;
    virtual void Sort();
    virtual int Add(int Value);
    virtual void AddIntegers(const TRzIntegerList& List);
    virtual void Clear();
    virtual void Delete(int Index);
    virtual void Exchange(int Index1, int Index2);
    virtual int IndexOf(int Value) const;
    virtual void Insert(int Index, int Value);
    virtual void InsertNumber(int Index, int Value);
    virtual void Move(int CurIndex, int NewIndex);
    bool Equals(const TRzIntegerList& List) const { return FItems == List.FItems; }

private:
    void CheckIndex(int Index) const;
    void CheckRange(int Value) const;
    void QuickSort(int L, int R);

    std::vector<int> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    int FMin = 0;
    int FMax = 0;
};
