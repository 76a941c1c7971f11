/*
 * Checks TList, a list of untyped pointers, and TObjectList, which can own the objects put into
 * it. The editing, index and ordering tests store small integers in pointer form, so a whole list
 * can be compared with plain numbers. Each editing case gets a fresh list, while the index error
 * cases share one that must come through unchanged. The last two tests use real objects, to see
 * how equal keys end up and who frees what.
 */
#include "platform/core/Exception.h"
#include "platform/core/List.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The results are numbers in pointer form and must not be dereferenced. A null entry reads back
// through V as 0, which is how the expected lists write it.
void* P(std::intptr_t V) {
    return reinterpret_cast<void*>(V);
}
std::intptr_t V(void* Ptr) {
    return reinterpret_cast<std::intptr_t>(Ptr);
}

std::vector<std::intptr_t> Values(const TList& L) {
    std::vector<std::intptr_t> R;
    for (int I = 0; I < L.Count(); ++I)
        R.push_back(V(L.Items(I)));
    return R;
}

// The caller owns the returned list.
TList* Make(std::initializer_list<std::intptr_t> Items) {
    auto* L = new TList;
    for (std::intptr_t I : Items)
        L->Add(P(I));
    return L;
}

TEST(List, EditingOperations) {
    struct Case {
        const char* What;
        std::function<void(TList&)> Op;
        std::vector<std::intptr_t> Expected;
    };
    // Each row starts from 1, 2, 3, 4. Insert accepts an index equal to the count, here 4. Move
    // counts the target place after the item is taken out: lifting the 1 leaves 2, 3, 4, and place
    // 2 then gives 2, 3, 1, 4.
    const Case Cases[] = {
        {"insert at front", [](TList& L) { L.Insert(0, P(9)); }, {9, 1, 2, 3, 4}},
        {"insert at end", [](TList& L) { L.Insert(4, P(9)); }, {1, 2, 3, 4, 9}},
        {"delete shifts up", [](TList& L) { L.Delete(1); }, {1, 3, 4}},
        {"remove first equal", [](TList& L) { EXPECT_EQ(L.Remove(P(3)), 2); }, {1, 2, 4}},
        {"remove absent", [](TList& L) { EXPECT_EQ(L.Remove(P(7)), -1); }, {1, 2, 3, 4}},
        {"extract", [](TList& L) { EXPECT_EQ(L.Extract(P(2)), P(2)); }, {1, 3, 4}},
        {"exchange", [](TList& L) { L.Exchange(0, 3); }, {4, 2, 3, 1}},
        {"move forward", [](TList& L) { L.Move(0, 2); }, {2, 3, 1, 4}},
        {"move back", [](TList& L) { L.Move(3, 0); }, {4, 1, 2, 3}},
        {"put", [](TList& L) { L.Put(1, P(8)); }, {1, 8, 3, 4}},
        {"pack drops nulls",
         [](TList& L) {
             // The list becomes 0, 2, 3, 4 and then 0, 2, 3, 4, 0, so Pack meets a null at both
             // ends.
             L.Put(0, nullptr);
             L.Add(nullptr);
             L.Pack();
         },
         {2, 3, 4}},
        {"count grows with nulls", [](TList& L) { L.SetCount(6); }, {1, 2, 3, 4, 0, 0}},
        {"count shrinks", [](TList& L) { L.SetCount(1); }, {1}},
        {"clear", [](TList& L) { L.Clear(); }, {}},
    };
    for (const Case& C : Cases) {
        std::unique_ptr<TList> L(Make({1, 2, 3, 4}));
        C.Op(*L);
        EXPECT_EQ(Values(*L), C.Expected) << C.What;
    }
}

TEST(List, IndexErrorsNameTheIndex) {
    std::unique_ptr<TList> L(Make({1, 2}));
    struct Case {
        std::function<void()> Op;
        const char* Message;
    };
    // With two items, index 2 is already wrong for reading or replacing, but inserting fails only
    // from 3. Exchange and Move get one good and one bad index, and the message must carry the bad
    // one. A capacity of 1 is refused because it is below the count.
    const Case Cases[] = {
        {[&] { L->Items(2); }, "List index out of bounds (2)"},
        {[&] { L->Items(-1); }, "List index out of bounds (-1)"},
        {[&] { L->Delete(5); }, "List index out of bounds (5)"},
        {[&] { L->Insert(3, nullptr); }, "List index out of bounds (3)"},
        {[&] { L->Exchange(0, 2); }, "List index out of bounds (2)"},
        {[&] { L->Move(0, 2); }, "List index out of bounds (2)"},
        {[&] { L->Put(2, nullptr); }, "List index out of bounds (2)"},
        {[&] { L->SetCapacity(1); }, "List capacity out of bounds (1)"},
        {[&] { L->SetCount(-1); }, "List count out of bounds (-1)"},
    };
    for (const Case& C : Cases) {
        try {
            C.Op();
            ADD_FAILURE() << "no error, expected " << C.Message;
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message, C.Message);
        }
    }
    EXPECT_EQ(Values(*L), (std::vector<std::intptr_t>{1, 2})); // nothing changed on the way
    TList Empty;
    EXPECT_THROW(Empty.First(), EListError);
    EXPECT_THROW(Empty.Last(), EListError);
}

TEST(List, SortOrdersByTheComparison) {
    // The difference is narrowed to int, which is enough for the small values used here.
    auto ByValue = [](void* A, void* B) { return static_cast<int>(V(A) - V(B)); };
    const std::vector<std::vector<std::intptr_t>> Inputs = {
        {}, {1}, {2, 1}, {5, 3, 9, 1, 7, 3, 3, 0, 8}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, {4, 4, 4, 4}};
    for (const auto& In : Inputs) {
        TList L;
        for (std::intptr_t I : In)
            L.Add(P(I));
        L.Sort(ByValue);
        std::vector<std::intptr_t> Expected = In;
        std::sort(Expected.begin(), Expected.end());
        EXPECT_EQ(Values(L), Expected);
    }
}

// The sort is the class library's quicksort, which is not stable: callers that relied on that order
// see the same result here.
TEST(List, SortIsNotStable) {
    struct Item {
        int Key;
        char Tag;
    };
    Item Items[] = {{1, 'a'}, {0, 'b'}, {1, 'c'}, {0, 'd'}, {1, 'e'}};
    TList L;
    for (Item& I : Items)
        L.Add(&I);
    L.Sort([](void* A, void* B) { return static_cast<Item*>(A)->Key - static_cast<Item*>(B)->Key; });
    std::string Tags;
    for (int I = 0; I < L.Count(); ++I)
        Tags += static_cast<Item*>(L[I])->Tag;
    // Key 0 belongs to b and d, key 1 to a, c and e. A stable sort would give bdace; the exact
    // string pins the order that the algorithm leaves among equal keys.
    EXPECT_EQ(Tags, "dbeac");
}

TEST(ObjectList, FreesWhatItOwnsAndNotWhatItExtracts) {
    struct TCounted : TObject {
        explicit TCounted(int* ACount) : Count(ACount) { ++*Count; }
        ~TCounted() override { --*Count; }
        int* Count;
    };
    int Alive = 0;
    auto* Kept = new TCounted(&Alive);
    {
        TObjectList L;
        L.Add(new TCounted(&Alive));
        L.Add(new TCounted(&Alive));
        L.Add(Kept);
        // Three objects exist before this; Delete frees the first and leaves two. Extract then
        // hands Kept back without freeing it.
        L.Delete(0);
        EXPECT_EQ(Alive, 2);
        L.Extract(Kept);
        L.Put(0, new TCounted(&Alive)); // the replaced object is freed
        EXPECT_EQ(Alive, 2);
    }
    // The end of the list freed the one object still in it, so only Kept is left.
    EXPECT_EQ(Alive, 1);
    delete Kept;
    TObjectList NotOwning(false);
    // Local is on the stack, so the list must not free it: Alive goes from 0 to 1 and stays there.
    TCounted Local(&Alive);
    NotOwning.Add(&Local);
    NotOwning.Clear();
    EXPECT_EQ(Alive, 1);
}

} // namespace
