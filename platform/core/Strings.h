#pragma once
// TStrings (the abstract list of texts with an object each) and TStringList.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

class TStream;

enum TDuplicates { dupIgnore, dupAccept, dupError };

// The line break written by Text and SaveToFile on this platform. Reading accepts CR LF, CR and LF.
inline constexpr const char* sLineBreak = "\n";

class TStrings : public TPersistent {
public:
    TStrings() = default;

    // ---- the part a concrete list provides ----
    virtual std::string Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int Index) const { return nullptr; }
    virtual void Put(int Index, const std::string& S);
    virtual void PutObject(int Index, TObject* AObject) {}
    virtual void Insert(int Index, const std::string& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int Index1, int Index2);
    virtual int GetCapacity() const { return GetCount(); }
    virtual void SetCapacity(int NewCapacity) {}

    // ---- items ----
    int Count() const { return GetCount(); }
    std::string Strings(int Index) const { return Get(Index); }
    std::string operator[](int Index) const { return Get(Index); }
    void SetStrings(int Index, const std::string& S) { Put(Index, S); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }
    int Capacity() const { return GetCapacity(); }

    virtual int Add(const std::string& S);
    virtual int AddObject(const std::string& S, TObject* AObject);
    void InsertObject(int Index, const std::string& S, TObject* AObject);
    void Append(const std::string& S) { Add(S); }
    virtual void AddStrings(TStrings* Strings);
    virtual void Move(int CurIndex, int NewIndex);

    // Index of the first entry equal to S (case-insensitive unless the list says otherwise), or -1.
    virtual int IndexOf(const std::string& S) const;
    // Index of the first "name=value" entry whose name equals Name, or -1.
    virtual int IndexOfName(const std::string& Name) const;
    int IndexOfObject(TObject* AObject) const;
    bool Equals(TStrings* Strings) const;

    // ---- name=value entries ----
    // The text before the first NameValueSeparator, or "" when the entry has none.
    std::string Names(int Index) const;
    // The value of the first entry named Name, or "".
    std::string Values(const std::string& Name) const;
    // Sets the value of Name, adding "Name=Value" when absent; an empty Value deletes the entry.
    void SetValues(const std::string& Name, const std::string& Value);
    // The text after the first separator of entry Index, or "" when it has none.
    std::string ValueFromIndex(int Index) const;
    void SetValueFromIndex(int Index, const std::string& Value);
    char NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(char Value) { FNameValueSeparator = Value; }

    // ---- whole-list texts ----
    // Every entry followed by LineBreak.
    virtual std::string Text() const;
    // Replaces the entries by the lines of Value, split at CR LF, LF or CR; a final line break does
    // not make an empty last entry.
    virtual void SetText(const std::string& Value);
    std::string GetText() const { return Text(); }
    const std::string& LineBreak() const { return FLineBreak; }
    void SetLineBreak(const std::string& Value) { FLineBreak = Value; }

    // Entries joined by Delimiter; an entry holding a blank, a control character, the quote or the
    // delimiter is quoted with QuoteChar (inner quotes doubled). A single empty entry gives "".
    std::string DelimitedText() const;
    // Replaces the entries by the items of Value: items end at the delimiter or (unquoted) at a
    // blank; quoted items may hold anything, a doubled quote standing for one.
    void SetDelimitedText(const std::string& Value);
    // DelimitedText with ',' and '"'.
    std::string CommaText() const;
    void SetCommaText(const std::string& Value);
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char Value) { FDelimiter = Value; }
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char Value) { FQuoteChar = Value; }
    // With StrictDelimiter only the delimiter ends an unquoted item, and blanks are kept.
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }

    // ---- files and streams (the bytes as they are; Text's line rules) ----
    virtual void LoadFromFile(const std::string& FileName);
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToFile(const std::string& FileName) const;
    virtual void SaveToStream(TStream* Stream) const;

    // Copies another TStrings (entries, objects and the text settings); other sources raise.
    void Assign(TPersistent* Source) override;

    // Suspends change events until the matching EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

protected:
    // Told when updating starts (true) and ends (false).
    virtual void SetUpdateState(bool Updating) {}
    // Compares two entries the way IndexOf, IndexOfName and sorting do (ASCII case-insensitive here).
    virtual int CompareStrings(const std::string& S1, const std::string& S2) const;
    [[noreturn]] static void Error(const char* Text, int Data);

private:
    int FUpdateCount = 0;
    char FDelimiter = ',';
    char FQuoteChar = '"';
    char FNameValueSeparator = '=';
    bool FStrictDelimiter = false;
    std::string FLineBreak = sLineBreak;
};

class TStringList;
// <0 when entry Index1 sorts before Index2.
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
public:
    TStringList() = default;
    ~TStringList() override;

    std::string Get(int Index) const override;
    int GetCount() const override { return static_cast<int>(FList.size()); }
    TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, TObject* AObject) override;
    // In a sorted list the entry goes to its sorted place (Duplicates decides about an equal one).
    int Add(const std::string& S) override;
    int AddObject(const std::string& S, TObject* AObject) override;
    // EStringListError "Operation not allowed on sorted list" on a sorted list.
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    int GetCapacity() const override { return static_cast<int>(FList.capacity()); }
    void SetCapacity(int NewCapacity) override;
    int IndexOf(const std::string& S) const override;

    // Binary search of a sorted list: true when found; Index is the match or the insertion place.
    virtual bool Find(const std::string& S, int& Index) const;
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    // Setting true sorts the list.
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    // Changing it re-sorts a sorted list.
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const std::string& S1, const std::string& S2) const override;
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(int Index, const std::string& S, TObject* AObject);

private:
    struct TStringItem {
        std::string FString;
        TObject* FObject = nullptr;
    };
    void CheckIndex(int Index) const;
    void QuickSort(int L, int R, const TStringListSortCompare& Compare);

    std::vector<TStringItem> FList;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
};
