// The integer list: sorting, the duplicates policies, the range, insertion and the property stream.

#include "rz/base/RzIntegerList.h"

#include "platform/core/Stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the entries in index order, so comparing the result checks both content and order.
std::vector<int> Values(const TRzIntegerList& L) {
    std::vector<int> Out;
    for (int I = 0; I < L.Count(); ++I)
        Out.push_back(L.Items(I));
    return Out;
}

// Only E is caught. An exception of another type escapes and fails the test, so callers check type
// and text together. When nothing is raised the fixed text comes back, which matches no expected
// message.
template <class E, class F> std::string MessageOf(F&& Action) {
    try {
        Action();
    } catch (const E& X) {
        return X.Message;
    }
    return "(nothing raised)";
}

TEST(RzIntegerList, AddingAPresentValueUnderEachPolicy) {
    struct Case {
        bool Sorted;
        TDuplicates Dup;
        int SecondIndex; // what the second Add of 5 returns
        std::vector<int> After;
    };
    // The list starts as 9, 5 (sorted: 5, 9); then 5 is added again.
    const Case Cases[] = {
        {true, dupIgnore, 0, {5, 9}},     {true, dupAccept, 0, {5, 5, 9}},
        {false, dupIgnore, 1, {9, 5}}, // the present value's index, not Count
        {false, dupAccept, 2, {9, 5, 5}}, {false, dupError, 2, {9, 5, 5}}, // only a sorted list checks on Add
    };
    for (const Case& C : Cases) {
        TRzIntegerList L;
        L.SetDuplicates(C.Dup);
        L.SetSorted(C.Sorted);
        L.Add(9);
        L.Add(5);
        EXPECT_EQ(L.Add(5), C.SecondIndex) << C.Sorted << C.Dup;
        EXPECT_EQ(Values(L), C.After) << C.Sorted << C.Dup;
        // A failed EXPECT doesn't end the test, so the bound check keeps a list that failed to
        // grow from being read past its end.
        if (C.SecondIndex < L.Count()) EXPECT_EQ(L.Items(C.SecondIndex), 5);
    }
    // On a sorted list under dupError the second Add raises and must leave the list with its
    // single 5.
    TRzIntegerList Strict;
    Strict.SetDuplicates(dupError);
    Strict.SetSorted(true);
    Strict.Add(5);
    EXPECT_EQ(MessageOf<EListError>([&] { Strict.Add(5); }), "Duplicates not allowed");
    EXPECT_EQ(Values(Strict), std::vector<int>{5});
}

TEST(RzIntegerList, FindUnderDupAcceptReportsTheFirstEqualEntryAndAddInsertsThere) {
    TRzIntegerList L;
    L.SetDuplicates(dupAccept);
    L.SetSorted(true);
    for (int V : {7, 3, 7, 1, 7, 9})
        L.Add(V);
    EXPECT_EQ(Values(L), (std::vector<int>{1, 3, 7, 7, 7, 9}));
    // Starts at a value no successful search can give, so the check on Index proves that Find
    // wrote it.
    int Index = -1;
    EXPECT_TRUE(L.Find(7, Index));
    EXPECT_EQ(Index, 2);
    // The new 7 goes in front of its equals, making 1, 3, 7, 7, 7, 7, 9. That is why the failed
    // search for 8 then reports 6, the place before 9 where it would go. IndexOf gives -1 for a
    // missing value and not such a place.
    EXPECT_EQ(L.Add(7), 2);
    EXPECT_FALSE(L.Find(8, Index));
    EXPECT_EQ(Index, 6);
    EXPECT_EQ(L.IndexOf(4), -1);
}

TEST(RzIntegerList, TheRangeAndItsMessages) {
    TRzIntegerList L;
    L.Add(-100); // Min = Max = 0: no check
    // The -100 has to go before the limits are set, as SetMin refuses a minimum above a value in
    // the list.
    L.Clear();
    L.SetMax(10);
    L.SetMin(1);
    L.Add(5);
    EXPECT_EQ(MessageOf<EOutOfRange>([&] { L.Add(11); }), "Value must be within 1..10");
    EXPECT_EQ(MessageOf<EOutOfRange>([&] { L.SetItem(0, 0); }), "Value must be within 1..10");
    // Both new limits would shut out the 5 already stored. A refused call changes nothing: the
    // list and the old limits are checked afterwards.
    EXPECT_EQ(MessageOf<EOutOfRange>([&] { L.SetMin(6); }),
              "Unable to set new minimum value.\rList contains values below 6");
    EXPECT_EQ(MessageOf<EOutOfRange>([&] { L.SetMax(4); }),
              "Unable to set new maximum value.\rList contains values above 4");
    EXPECT_EQ(Values(L), std::vector<int>{5});
    EXPECT_EQ(L.Min(), 1);
    EXPECT_EQ(L.Max(), 10);

    // With no entries to protect, a limit that crosses the other one drags it along, so Min never
    // ends up above Max: 20 lifts Max from 10, then 3 pulls Min down from 20.
    TRzIntegerList Empty;
    Empty.SetMax(10);
    Empty.SetMin(20); // raises Max with it
    EXPECT_EQ(Empty.Max(), 20);
    Empty.SetMax(3); // lowers Min with it
    EXPECT_EQ(Empty.Min(), 3);
}

TEST(RzIntegerList, InsertAtTheEndAndBeyondAndOnASortedList) {
    TRzIntegerList L;
    L.Add(1);
    L.Add(2);
    // An index equal to Count is valid and appends; one more is out of bounds.
    L.Insert(L.Count(), 3);
    L.Insert(0, 0);
    EXPECT_EQ(Values(L), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(MessageOf<EListError>([&] { L.Insert(L.Count() + 1, 9); }), "List index out of bounds (5)");
    EXPECT_EQ(MessageOf<EListError>([&] { L.Insert(-1, 9); }), "List index out of bounds (-1)");
    L.SetSorted(true);
    // Index 0 is valid here, so the error can come only from the list being sorted.
    EXPECT_EQ(MessageOf<EListError>([&] { L.Insert(0, 9); }), "Operation not allowed on sorted list");
    L.SetItem(0, 50); // breaks the order; Sort on a sorted list leaves it
    L.Sort();
    EXPECT_EQ(Values(L), (std::vector<int>{50, 1, 2, 3}));
    // Switching Sorted off and on again makes the list sort its entries, which Sort did not do
    // while the flag was set.
    L.SetSorted(false);
    L.SetSorted(true);
    EXPECT_EQ(Values(L), (std::vector<int>{1, 2, 3, 50}));
}

TEST(RzIntegerList, TheIntegersGoThroughThePropertyStream) {
    TRzIntegerList L;
    L.SetMax(100);
    for (int V : {30, 10, 20})
        L.Add(V);
    TStringStream S;
    TWriter(&S).WriteProperties(&L);
    const std::string Text = S.DataString();
    EXPECT_NE(Text.find("Integers = (30 10 20)"), std::string::npos) << Text;
    // Min is still at its default of 0, so it is left out of the text, while the changed Max is
    // written and read back below.
    EXPECT_EQ(Text.find("Min"), std::string::npos) << Text;

    TRzIntegerList Read;
    Read.SetSorted(true);
    // The 99 must be gone after reading. The values arrive as 30, 10, 20 and end up ascending
    // because this list is sorted, unlike the one written.
    Read.Add(99);
    TReader(Text).ReadProperties(&Read);
    EXPECT_EQ(Values(Read), (std::vector<int>{10, 20, 30})); // cleared, then added in order
    EXPECT_EQ(Read.Max(), 100);

    TRzIntegerList Copy;
    Copy.Assign(&L);
    EXPECT_TRUE(Copy.Equals(L));
    TRzIntegerList Empty;
    TStringStream None;
    TWriter(&None).WriteProperties(&Empty);
    // A list with no entries and default properties writes nothing, not even an empty Integers
    // entry.
    EXPECT_EQ(None.DataString(), "");
}

} // namespace
