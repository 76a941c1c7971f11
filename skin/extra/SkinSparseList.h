#pragma once
// The sparse cell store of the string grid: a two-level pointer array (a directory of sections that
// are allocated on the first non-nil store), a list of pointers on top of it, and a string list whose
// positions hold a text and an object only where something was stored.

#include "platform/core/Exception.h"
#include "platform/core/Strings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFiler;

enum TSPAQuantum { SPASmall, SPALarge };

// The directory addresses at most this many sections; an index past them is refused.
constexpr int kSparseDirectoryMax = 65535;

using TSPAApply = std::function<int(int Index, void* Item)>;

class TSparsePointerArray : public TObject {
public:
    explicit TSparsePointerArray(TSPAQuantum AQuantum);
    ~TSparsePointerArray() override;

    void* ItemAt(int Index);
    // The slot of Index, its section made when missing; EListError past the directory.
    void** SlotAt(int Index);
    void StoreAt(int Index, void* Item);
    // Visits the non-nil items in index order; stops at the first non-zero answer and returns it.
    int ForEachItem(const TSPAApply& Apply) const;

    int HighBound() const { return FHighBound; }
    TSPAQuantum Quantum() const { return FQuantum; }
    int SectionSize() const { return FMask + 1; }
    // The highest index the directory can address, plus one.
    long long Capacity() const { return static_cast<long long>(kSparseDirectoryMax) * SectionSize(); }
    // Sections allocated so far.
    int SectionCount() const;

private:
    void ResetHighBound();

    TSPAQuantum FQuantum;
    int FShift;
    int FMask;
    std::vector<std::unique_ptr<void*[]>> FDirectory;
    int FHighBound = -1;
    int FCacheIndex = -1;
    void* FCacheValue = nullptr;
};

class TSparseList : public TObject {
public:
    explicit TSparseList(TSPAQuantum AQuantum);
    ~TSparseList() override;

    void* Get(int Index);
    void Put(int Index, void* Item);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void Clear();
    int ForEachItem(const TSPAApply& Apply) const { return FList->ForEachItem(Apply); }

    int Count() const { return FCount; }
    const TSparsePointerArray& Array() const { return *FList; }

protected:
    [[noreturn]] virtual void RaiseIndexError(int Index);

private:
    std::unique_ptr<TSparsePointerArray> FList;
    int FCount = 0;
    TSPAQuantum FQuantum;
};

class EStringSparseListError : public EStringListError {
public:
    using EStringListError::EStringListError;
};

class TStringSparseList : public TStrings {
public:
    explicit TStringSparseList(TSPAQuantum Quantum);
    ~TStringSparseList() override;

    std::string Get(int Index) const override;
    int GetCount() const override { return FList->Count(); }
    TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, TObject* AObject) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Exchange(int Index1, int Index2) override;
    void Clear() override;
    // Moves the item itself, so the positions between shift by one.
    void Move(int CurIndex, int NewIndex) override { FList->Move(CurIndex, NewIndex); }

    // Stored as "List": the item count, then index and text of each item.
    void DefineProperties(TFiler* Filer) override;

    const TSparseList& List() const { return *FList; }
    TNotifyEvent OnChange;

protected:
    virtual void NotifyChange();
    [[noreturn]] virtual void RaisePutObjectError(int Index);

private:
    struct TStrItem {
        TObject* FObject;
        std::string FString;
    };
    TStrItem* ItemAt(int Index) const;

    std::unique_ptr<TSparseList> FList;
};
