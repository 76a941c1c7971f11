/*
 * Implements lists of strings with an object pointer beside each one. TStrings builds searching,
 * name/value pairs, line and delimited text, and file transfer on a few primitives such as Get,
 * Insert, Delete and GetCount; TStringList supplies these over the vector FList and adds sorting
 * and change events. Text coming in is split by SetText or SetDelimitedText and enters through
 * Add, so the sorting and duplicate rules of a TStringList apply to loaded items too. Its changes
 * run between Changing and Changed, which stay silent while an update is open. FSorted promises
 * that FList is in CompareStrings order, and Find relies on it.
 */
#include "platform/core/Strings.h"

#include "platform/core/Exception.h"
#include "platform/core/Stream.h"
#include "platform/core/Text.h"
#include "platform/core/WholeFile.h"

#include <cerrno>
#include <cstring>

namespace {

bool IsBlank(char C) {
    // The cast matters where char is signed: the byte 0xC3 would be -61 there and count as blank,
    // splitting text in the middle of a UTF-8 character.
    return static_cast<unsigned char>(C) <= ' ';
}

} // namespace

// ---- TStrings ----

void TStrings::Error(const char* Text, int Data) {
    // Does not return, so callers use it as a guard and go on as if the check had passed.
    throw EStringListError(Text, {Data});
}

void TStrings::Put(int Index, const std::string& S) {
    // The object is fetched before Delete, which takes it out of the list together with the
    // string.
    TObject* Obj = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, Obj);
}

void TStrings::Exchange(int Index1, int Index2) {
    TUpdateScope<TStrings> Update(this);
    // Both strings and both objects are copied out before the first Put, which overwrites one of
    // them.
    std::string S1 = Get(Index1), S2 = Get(Index2);
    TObject* O1 = GetObject(Index1);
    TObject* O2 = GetObject(Index2);
    Put(Index1, S2);
    Put(Index2, S1);
    PutObject(Index1, O2);
    PutObject(Index2, O1);
}

int TStrings::Add(const std::string& S) {
    int Result = GetCount();
    Insert(Result, S);
    return Result;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
    int Result = Add(S);
    PutObject(Result, AObject);
    return Result;
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::AddStrings(TStrings* Strings) {
    TUpdateScope<TStrings> Update(this);
    for (int I = 0; I < Strings->Count(); ++I)
        AddObject(Strings->Get(I), Strings->GetObject(I));
}

void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    TUpdateScope<TStrings> Update(this);
    std::string S = Get(CurIndex);
    TObject* Obj = GetObject(CurIndex);
    Delete(CurIndex);
    // NewIndex counts in the list without the moved item, so it is the item's final place: moving
    // 1 to 3 in A B C D gives A C D after Delete and A C D B after the insertion.
    InsertObject(NewIndex, S, Obj);
}

int TStrings::IndexOf(const std::string& S) const {
    for (int I = 0; I < GetCount(); ++I)
        if (CompareStrings(Get(I), S) == 0) return I;
    return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
    for (int I = 0; I < GetCount(); ++I) {
        std::string S = Get(I);
        std::size_t P = S.find(FNameValueSeparator);
        // Only the text before the first separator is the name, and an item without a separator
        // never matches. With '=' as the separator, "a=b=c" has the name "a" and the value "b=c".
        if (P != std::string::npos && CompareStrings(S.substr(0, P), Name) == 0) return I;
    }
    return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
    for (int I = 0; I < GetCount(); ++I)
        if (GetObject(I) == AObject) return I;
    return -1;
}

// Compares the strings byte for byte, not through CompareStrings, so case counts whatever the
// list's setting. Objects are not compared.
bool TStrings::Equals(TStrings* Strings) const {
    if (Strings->Count() != Count()) return false;
    for (int I = 0; I < Count(); ++I)
        if (Get(I) != Strings->Get(I)) return false;
    return true;
}

std::string TStrings::Names(int Index) const {
    std::string S = Get(Index);
    std::size_t P = S.find(FNameValueSeparator);
    return P == std::string::npos ? std::string() : S.substr(0, P);
}

std::string TStrings::Values(const std::string& Name) const {
    int I = IndexOfName(Name);
    return I < 0 ? std::string() : ValueFromIndex(I);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value) {
    int I = IndexOfName(Name);
    // An empty value is not stored: it removes the entry when there is one and otherwise does
    // nothing.
    if (!Value.empty()) {
        std::string Entry = Name + FNameValueSeparator + Value;
        if (I < 0)
            Add(Entry);
        else
            Put(I, Entry);
    } else if (I >= 0) {
        Delete(I);
    }
}

std::string TStrings::ValueFromIndex(int Index) const {
    std::string S = Get(Index);
    std::size_t P = S.find(FNameValueSeparator);
    return P == std::string::npos ? std::string() : S.substr(P + 1);
}

void TStrings::SetValueFromIndex(int Index, const std::string& Value) {
    if (!Value.empty()) {
        // With no item to change, an empty one is added first. Its name is empty, so the result is
        // the separator followed by Value.
        if (Index < 0) Index = Add("");
        Put(Index, Names(Index) + FNameValueSeparator + Value);
    } else if (Index >= 0) {
        Delete(Index);
    }
}

// Each item gets a line break after it, the last one too. SetText takes a final break as the end
// of a line and not as the start of another, so the count survives the round trip.
std::string TStrings::Text() const {
    std::string Result;
    for (int I = 0; I < GetCount(); ++I)
        Result += Get(I) + FLineBreak;
    return Result;
}

void TStrings::SetText(const std::string& Value) {
    TUpdateScope<TStrings> Update(this);
    Clear();
    std::size_t I = 0, N = Value.size();
    while (I < N) {
        // A break is "\r\n", "\r" or "\n". In "a\r\nb" End is 1 and "a" is added; the next two
        // lines step over '\r' and '\n' to 3, where "b" starts. Two breaks in a row give an empty
        // item.
        std::size_t End = Value.find_first_of("\r\n", I);
        if (End == std::string::npos) End = N;
        Add(Value.substr(I, End - I));
        I = End;
        if (I < N && Value[I] == '\r') ++I;
        // I == End means that no '\r' was skipped, so this '\n' is a break by itself; otherwise it
        // is the second half of "\r\n".
        if (I < N && Value[I] == '\n' && (I == End || Value[I - 1] == '\r')) ++I;
    }
}

std::string TStrings::DelimitedText() const {
    // A list of one empty string would give the same empty text as a list of none, so it is
    // written as a pair of quotes.
    if (GetCount() == 1 && Get(0).empty()) return std::string(2, FQuoteChar);
    std::string Result;
    for (int I = 0; I < GetCount(); ++I) {
        std::string S = Get(I);
        // Quotes go only round items that SetDelimitedText would otherwise split or misread. With
        // ',' and '"' and strict off, the items a, b c and d,e become a,"b c","d,e".
        bool NeedsQuotes = false;
        for (char C : S)
            if (C == FQuoteChar || C == FDelimiter || C == '\0' || (!FStrictDelimiter && IsBlank(C)))
                NeedsQuotes = true;
        if (I > 0) Result += FDelimiter;
        Result += NeedsQuotes ? AnsiQuotedStr(S, FQuoteChar) : S;
    }
    return Result;
}

void TStrings::SetDelimitedText(const std::string& Value) {
    auto SkipBlanks = [&](std::size_t& P) {
        // With FStrictDelimiter set, blanks belong to the items and nothing is skipped.
        if (!FStrictDelimiter)
            while (P < Value.size() && IsBlank(Value[P]))
                ++P;
    };
    TUpdateScope<TStrings> Update(this);
    Clear();
    std::size_t P = 0, N = Value.size();
    SkipBlanks(P);
    while (P < N) {
        std::string S;
        if (Value[P] == FQuoteChar) {
            // Takes P by reference and moves it on through the quoted item, so the loop continues
            // behind it.
            S = AnsiExtractQuotedStr(Value, P, FQuoteChar);
        } else {
            std::size_t Start = P;
            // Without FStrictDelimiter a blank ends an item just as the delimiter does: "a b,c"
            // gives three items.
            while (P < N && Value[P] != FDelimiter && (FStrictDelimiter || !IsBlank(Value[P])))
                ++P;
            S = Value.substr(Start, P - Start);
        }
        Add(S);
        SkipBlanks(P);
        if (P < N && Value[P] == FDelimiter) {
            ++P;
            // A delimiter at the very end stands before one more, empty, item.
            if (P == N) Add("");
            SkipBlanks(P);
        }
    }
}

std::string TStrings::CommaText() const {
    // DelimitedText reads its settings from the members, so the comma settings are put there for
    // the call and the list's own are restored after it.
    auto* Self = const_cast<TStrings*>(this);
    char OldDelimiter = FDelimiter, OldQuote = FQuoteChar;
    bool OldStrict = FStrictDelimiter;
    Self->FDelimiter = ',';
    Self->FQuoteChar = '"';
    Self->FStrictDelimiter = false;
    std::string Result = DelimitedText();
    Self->FDelimiter = OldDelimiter;
    Self->FQuoteChar = OldQuote;
    Self->FStrictDelimiter = OldStrict;
    return Result;
}

void TStrings::SetCommaText(const std::string& Value) {
    char OldDelimiter = FDelimiter, OldQuote = FQuoteChar;
    bool OldStrict = FStrictDelimiter;
    FDelimiter = ',';
    FQuoteChar = '"';
    FStrictDelimiter = false;
    try {
        SetDelimitedText(Value);
    } catch (...) {
        // Adding an item can throw, for example for a duplicate in a sorted list with dupError;
        // the list must not be left with the comma settings.
        FDelimiter = OldDelimiter, FQuoteChar = OldQuote, FStrictDelimiter = OldStrict;
        throw;
    }
    FDelimiter = OldDelimiter, FQuoteChar = OldQuote, FStrictDelimiter = OldStrict;
}

void TStrings::LoadFromFile(const std::string& FileName) {
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&Stream);
}

void TStrings::LoadFromStream(TStream* Stream) {
    // Reads from the current position to the end, so a caller may consume a header first.
    std::int64_t Size = Stream->Size() - Stream->Position();
    std::string Buffer(Size > 0 ? static_cast<std::size_t>(Size) : 0, '\0');
    if (!Buffer.empty()) Stream->ReadBuffer(Buffer.data(), static_cast<std::int64_t>(Buffer.size()));
    SetText(Buffer);
}

void TStrings::SaveToFile(const std::string& FileName) const {
    // A list file is replaced whole, so that a write that fails leaves the earlier one as it was.
    TWholeFileOptions Options;
    Options.InPlaceFallback = true; // a list the user may write stays writable in a closed folder
    TWholeFileWriter Out(FileName, Options);
    if (Out.Failed() && Out.Error() == EINVAL) {
        // A device or a pipe under the name takes the lines as it stands.
        TFileStream Stream(FileName, fmCreate);
        SaveToStream(&Stream);
        return;
    }
    if (Out.Failed()) throw EFCreateError(ErrorText::kFCreateError, {FileName, std::strerror(Out.Error())});
    // Commit runs only when Write succeeded. The message chosen on failure says the file is
    // unchanged when it was being written in place and not yet touched.
    if (!Out.Write(Text()) || !Out.Commit())
        throw EWriteError(Out.InPlace() && Out.Untouched() ? ErrorText::kWriteFileUnchangedError
                                                           : ErrorText::kWriteFileError,
                          {FileName, std::strerror(Out.Error())});
}

void TStrings::SaveToStream(TStream* Stream) const {
    std::string S = Text();
    Stream->WriteBuffer(S.data(), static_cast<std::int64_t>(S.size()));
}

void TStrings::Assign(TPersistent* Source) {
    // A null Source or one of another class gives null here and is left to TPersistent.
    auto* Other = dynamic_cast<TStrings*>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this test, Clear would empty the very list that is to be copied.
    if (Other == this) return;
    TUpdateScope<TStrings> Update(this);
    Clear();
    FDelimiter = Other->FDelimiter;
    FQuoteChar = Other->FQuoteChar;
    FNameValueSeparator = Other->FNameValueSeparator;
    FStrictDelimiter = Other->FStrictDelimiter;
    FLineBreak = Other->FLineBreak;
    // Strings are copied, while the objects are shared as pointers. Sorting and duplicate rules of
    // this list still apply to what is added.
    AddStrings(Other);
}

void TStrings::BeginUpdate() {
    // Called before the count rises, because Changing reports only at a count of 0. Nested calls
    // just count, so a group of changes gives one OnChanging and, from the last EndUpdate, one
    // OnChange.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) SetUpdateState(false);
}

int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const {
    return CompareText(S1, S2);
}

// ---- TStringList ----

TStringList::~TStringList() {
    // From here on, a change report during destruction reaches no handler.
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TStringList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= GetCount()) Error(ErrorText::kListIndexError, Index);
}

std::string TStringList::Get(int Index) const {
    CheckIndex(Index);
    return FList[Index].FString;
}

TObject* TStringList::GetObject(int Index) const {
    CheckIndex(Index);
    return FList[Index].FObject;
}

void TStringList::Put(int Index, const std::string& S) {
    // A new string could break the order that Find needs, so a sorted list refuses it. PutObject
    // has no such test, as the order depends on the strings alone.
    if (FSorted) Error(ErrorText::kSortedListError, 0);
    CheckIndex(Index);
    Changing();
    FList[Index].FString = S;
    Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    FList[Index].FObject = AObject;
    Changed();
}

int TStringList::Add(const std::string& S) {
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const std::string& S, TObject* AObject) {
    int Result = GetCount();
    // In a sorted list Find replaces Result with the place that keeps the order. For a duplicate,
    // dupIgnore returns the earlier item's index and drops AObject, dupError throws, and dupAccept
    // inserts before the equal items.
    if (FSorted && Find(S, Result)) {
        if (FDuplicates == dupIgnore) return Result;
        if (FDuplicates == dupError) Error(ErrorText::kDuplicateString, 0);
    }
    InsertItem(Result, S, AObject);
    return Result;
}

void TStringList::Insert(int Index, const std::string& S) {
    if (FSorted) Error(ErrorText::kSortedListError, 0);
    // Index may equal the count, which appends.
    if (Index < 0 || Index > GetCount()) Error(ErrorText::kListIndexError, Index);
    InsertItem(Index, S, nullptr);
}

// Checks nothing itself: callers pass an index from 0 to the count that also suits the order of a
// sorted list.
void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
    Changing();
    FList.insert(FList.begin() + Index, TStringItem{S, AObject});
    Changed();
}

void TStringList::Delete(int Index) {
    // Checked before Changing, so a bad index throws without an event.
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Clear() {
    if (FList.empty()) return;
    Changing();
    FList.clear();
    Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[Index1], FList[Index2]);
    Changed();
}

void TStringList::SetCapacity(int NewCapacity) {
    // A smaller capacity is refused rather than cutting off items.
    if (NewCapacity < GetCount()) Error(ErrorText::kListCapacityError, NewCapacity);
    FList.reserve(NewCapacity);
}

int TStringList::IndexOf(const std::string& S) const {
    if (!FSorted) {
        for (std::size_t I = 0; I < FList.size(); ++I)
            if (CompareStrings(FList[I].FString, S) == 0) return static_cast<int>(I);
        return -1;
    }
    int Result;
    return Find(S, Result) ? Result : -1;
}

// Binary search, valid only while FList is in CompareStrings order. Items before L are less than S
// and items after H are not, so at the end L is the first match or the place to insert S.
bool TStringList::Find(const std::string& S, int& Index) const {
    bool Found = false;
    int L = 0, H = GetCount() - 1;
    while (L <= H) {
        int I = (L + H) >> 1;
        int C = CompareStrings(FList[I].FString, S);
        if (C < 0) {
            L = I + 1;
        } else {
            H = I - 1;
            if (C == 0) {
                Found = true;
                if (FDuplicates != dupAccept) L = I;
            }
        }
    }
    Index = L;
    return Found;
}

// Sorts the items L to R, both included; the range must not be empty. Compare receives indexes, so
// the pivot is known by its place P and not by a copy. Equal items may change their order.
void TStringList::QuickSort(int L, int R, const TStringListSortCompare& Compare) {
    int I;
    do {
        I = L;
        int J = R, P = (L + R) >> 1;
        do {
            while (Compare(this, I, P) < 0)
                ++I;
            while (Compare(this, J, P) > 0)
                --J;
            if (I <= J) {
                if (I != J) std::swap(FList[I], FList[J]);
                // When the swap moved the pivot, P follows it. In c a b the pivot a is at 1;
                // swapping 0 and 1 gives a c b, and P becomes 0.
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        // The left part is sorted by recursion, the right part by the next round of the outer
        // loop.
        if (L < J) QuickSort(L, J, Compare);
        L = I;
    } while (I < R);
}

void TStringList::Sort() {
    // Sorts whether or not Sorted is set, so that a sorted list can be put back in order after its
    // comparison changed.
    if (GetCount() < 2) return;
    Changing();
    // Going through CompareStrings gives the same order that Find searches by.
    QuickSort(0, GetCount() - 1, [](TStringList* List, int I1, int I2) {
        return List->CompareStrings(List->FList[I1].FString, List->FList[I2].FString);
    });
    Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
    // A sorted list keeps its own order: Find depends on it.
    if (FSorted || GetCount() < 2) return;
    Changing();
    QuickSort(0, GetCount() - 1, Compare);
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Sorted before the flag is set, so that FSorted is not true for a list still out of order.
    // Switching it off leaves the items where they are.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    // The order depends on the comparison, so a sorted list is sorted again, after the flag has
    // changed, for Find to keep working.
    if (FSorted) Sort();
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating)
        Changing();
    else
        Changed();
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const {
    return FCaseSensitive ? CompareStr(S1, S2) : CompareText(S1, S2);
}

void TStringList::Changed() {
    // Silent inside an update; EndUpdate brings the count to 0 before it calls SetUpdateState, so
    // that the closing report gets through.
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
