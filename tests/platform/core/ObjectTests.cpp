/*
 * Checks the component model (ownership, removal notices, names, loading states) and the
 * assignable objects, collections and sets beside it. An owner frees its components, so the tests
 * need to free just the top one and whatever has no owner. Small subclasses override the hooks
 * Notification, Loaded and Update to record the calls, and the tests compare that record with the
 * expected one. Where setup would leave entries of its own, the record is cleared before the step
 * under test.
 */
#include "platform/core/Exception.h"
#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records what happens to it and keeps references to components it does not own, cleared on removal.
struct TProbe : TComponent {
    // The name is set after the base constructor, so an owner told of the insertion sees a probe
    // that has no name yet.
    TProbe(TComponent* AOwner, std::vector<std::string>* ALog, const char* AName)
        : TComponent(AOwner), Log(ALog) {
        SetName(AName);
    }
    // Runs before the base destructor frees the owned components, so an owner's line comes ahead
    // of its children's. The vector behind Log must outlive every probe.
    ~TProbe() override { Log->push_back("free " + Name()); }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (Operation == opRemove) {
            if (Log && AComponent != this) Log->push_back(Name() + " hears " + AComponent->Name());
            // Goes through the whole vector because a component may be in it twice. Entries are
            // set to null, not erased, so the tests can still count them.
            for (TComponent*& Ref : Refs)
                if (Ref == AComponent) Ref = nullptr;
        }
        TComponent::Notification(AComponent, Operation);
    }
    // Keeps a reference and asks to hear of the other's destruction.
    void Refer(TComponent* Other) {
        // Without the registration, a component under another owner would not hear of the removal
        // and its entry would dangle.
        Refs.push_back(Other);
        Other->FreeNotification(this);
    }
    std::vector<std::string>* Log;
    std::vector<TComponent*> Refs;
};

TEST(Component, OwnerFreesItsComponentsLastFirst) {
    std::vector<std::string> Log;
    auto* Form = new TProbe(nullptr, &Log, "Form");
    new TProbe(Form, &Log, "A");
    auto* B = new TProbe(Form, &Log, "B");
    new TProbe(B, &Log, "B1");
    // B1 is owned by B, so it is neither counted here nor found by Form's search below.
    ASSERT_EQ(Form->ComponentCount(), 2);
    EXPECT_EQ(Form->Components(1), B);
    EXPECT_EQ(B->Owner(), Form);
    EXPECT_EQ(B->ComponentIndex(), 1);
    EXPECT_EQ(Form->FindComponent("b"), B); // names are looked up regardless of case
    EXPECT_EQ(Form->FindComponent("B1"), nullptr);
    Log.clear();
    Form->Free();
    std::vector<std::string> Frees;
    // Searching backwards from position 0 matches only at the start of the line, which leaves out
    // the "hears" lines.
    for (const std::string& L : Log)
        if (L.rfind("free ", 0) == 0) Frees.push_back(L);
    // Form logs first, then its components go from last to first; B takes B1 with it before A has
    // its turn.
    EXPECT_EQ(Frees, (std::vector<std::string>{"free Form", "free B", "free B1", "free A"}));
}

TEST(Component, RemovalReachesEveryComponentThatReferredToIt) {
    std::vector<std::string> Log;
    auto* Form = new TProbe(nullptr, &Log, "Form");
    auto* Skin = new TProbe(Form, &Log, "Skin");
    auto* Button = new TProbe(Form, &Log, "Button");
    auto* Panel = new TProbe(Form, &Log, "Panel");
    auto* OtherForm = new TProbe(nullptr, &Log, "OtherForm");
    auto* Foreign = new TProbe(OtherForm, &Log, "Foreign");
    // Two references to the same component in one object, one from another owner's component.
    Button->Refer(Skin);
    Button->Refer(Skin);
    Panel->Refer(Skin);
    Foreign->Refer(Skin);
    Skin->Free();
    EXPECT_EQ(Button->Refs, (std::vector<TComponent*>{nullptr, nullptr}));
    EXPECT_EQ(Panel->Refs, (std::vector<TComponent*>{nullptr}));
    EXPECT_EQ(Foreign->Refs, (std::vector<TComponent*>{nullptr}));
    EXPECT_EQ(Form->ComponentCount(), 2);
    // The foreign component is told once, through its free notification.
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "Foreign hears Skin"), 1);
    OtherForm->Free();
    Form->Free();
}

TEST(Component, FreeNotificationWorksBothWaysAndCanBeWithdrawn) {
    std::vector<std::string> Log;
    auto* A = new TProbe(nullptr, &Log, "A");
    auto* B = new TProbe(nullptr, &Log, "B");
    auto* C = new TProbe(nullptr, &Log, "C");
    A->Refer(B);
    A->Refer(C);
    // Only the registration is withdrawn: Refs still holds C, so A has to be freed before C. The
    // link to B remains, which is why the flag must stay set.
    A->RemoveFreeNotification(C);
    EXPECT_TRUE(A->ComponentState().Contains(csFreeNotification));
    A->Free(); // B hears of A, since the registration goes both ways
    EXPECT_NE(std::find(Log.begin(), Log.end(), "B hears A"), Log.end());
    Log.clear();
    B->Free();
    C->Free();
    EXPECT_EQ(Log, (std::vector<std::string>{"free B", "free C"})); // nobody left to tell
}

TEST(Component, ComponentsFreedWithTheirOwnerStillTellTheirSiblings) {
    std::vector<std::string> Log;
    auto* Form = new TProbe(nullptr, &Log, "Form");
    auto* Images = new TProbe(Form, &Log, "Images");
    auto* List = new TProbe(Form, &Log, "List"); // freed first, while Images still lives
    auto* Menu = new TProbe(Form, &Log, "Menu");
    Menu->Refer(Images);
    List->Refer(Images);
    // The owner frees Menu, then List, then Images; each leaves through the owner, so the components
    // still alive hear of it and can drop their references before their own destructors run.
    Form->Free();
    // Images was created first and is freed last, so it is still there to hear of both.
    EXPECT_NE(std::find(Log.begin(), Log.end(), "Images hears List"), Log.end());
    EXPECT_NE(std::find(Log.begin(), Log.end(), "Images hears Menu"), Log.end());
}

TEST(Component, NotificationDuringDestructionSeesTheDestroyingState) {
    struct TWatcher : TComponent {
        using TComponent::TComponent;
        void Notification(TComponent* AComponent, TOperation Operation) override {
            if (Operation == opRemove && AComponent != this)
                SeenDestroying.push_back(AComponent->ComponentState().Contains(csDestroying));
            TComponent::Notification(AComponent, Operation);
        }
        std::vector<bool> SeenDestroying;
    };
    auto* Form = new TComponent(nullptr);
    auto* Watcher = new TWatcher(Form);
    auto* Child = new TComponent(Form);
    auto* Removed = new TComponent(Form);
    Form->RemoveComponent(Removed); // taken out, not destroyed
    EXPECT_EQ(Removed->Owner(), nullptr);
    Child->Free();
    // The false comes from RemoveComponent, where the component lives on; the true comes from
    // Child, which leaves because it is being destroyed.
    EXPECT_EQ(Watcher->SeenDestroying, (std::vector<bool>{false, true}));
    delete Removed;
    Form->Free();
}

TEST(Component, InsertionIsAnnouncedAndMovesBetweenOwners) {
    struct TCounter : TComponent {
        using TComponent::TComponent;
        void Notification(TComponent* AComponent, TOperation Operation) override {
            (Operation == opInsert ? Inserts : Removes)++;
            TComponent::Notification(AComponent, Operation);
        }
        int Inserts = 0, Removes = 0;
    };
    auto* Old = new TCounter(nullptr);
    auto* New = new TCounter(nullptr);
    auto* Item = new TComponent(Old);
    EXPECT_EQ(Old->Inserts, 1);
    // Taking in a component that has another owner also removes it from there, so Old hears one
    // removal and New one insertion.
    New->InsertComponent(Item);
    EXPECT_EQ(Old->Removes, 1);
    EXPECT_EQ(New->Inserts, 1);
    EXPECT_EQ(Old->ComponentCount(), 0);
    EXPECT_EQ(Item->Owner(), New);
    Old->Free();
    New->Free();
}

TEST(Component, NamesAreIdentifiersUniqueWithinTheOwner) {
    auto* Form = new TComponent(nullptr);
    auto* A = new TComponent(Form);
    auto* B = new TComponent(Form);
    A->SetName("btnOk");
    B->SetName("btnCancel");
    struct Case {
        const char* Name;
        bool Valid;
    };
    // B is renamed row after row. BTNOK clashes with A's btnOk because case is ignored, while the
    // last row gives B its first name back.
    const Case Cases[] = {{"BTNOK", false}, {"1abc", false}, {"a b", false},     {"a-b", false},
                          {"_x1", true},    {"", true},      {"btnCancel", true}};
    for (const Case& C : Cases) {
        if (C.Valid)
            EXPECT_NO_THROW(B->SetName(C.Name)) << C.Name;
        else
            EXPECT_THROW(B->SetName(C.Name), EComponentError) << C.Name;
    }
    auto* Stray = new TComponent(nullptr);
    // Nothing clashes while Stray has no owner; the name is checked when Form is asked to take it
    // in. The refused insertion leaves it unowned, so the test frees it itself.
    Stray->SetName("btnOk");
    EXPECT_THROW(Form->InsertComponent(Stray), EComponentError);
    EXPECT_EQ(Stray->Owner(), nullptr);
    try {
        B->SetName("btnOk");
    } catch (const EComponentError& E) {
        EXPECT_EQ(E.Message, "A component named btnOk already exists");
    }
    Stray->Free();
    Form->Free();
}

TEST(Component, LoadingStateAndLoadedOrder) {
    std::vector<std::string> Order;
    struct TLoader : TComponent {
        TLoader(TComponent* AOwner, std::vector<std::string>* AOrder, const char* AName)
            : TComponent(AOwner), Out(AOrder) {
            SetName(AName);
        }
        void Loaded() override {
            // Taken before the base Loaded runs; a plus means the component is still marked as
            // loading when it is told.
            Out->push_back(Name() + (ComponentState().Contains(csLoading) ? "+" : "-"));
            TComponent::Loaded();
        }
        std::vector<std::string>* Out;
    };
    auto* Form = new TLoader(nullptr, &Order, "Form");
    auto* A = new TLoader(Form, &Order, "A");
    new TLoader(Form, &Order, "B");
    // Reaches the components Form already owns. EndLoading then calls Loaded on A and B in
    // creation order and on Form last.
    Form->BeginLoading();
    EXPECT_TRUE(A->ComponentState().Contains(csLoading));
    Form->EndLoading();
    EXPECT_FALSE(A->ComponentState().Contains(csLoading));
    EXPECT_EQ(Order, (std::vector<std::string>{"A+", "B+", "Form+"}));
    Form->SetDesigning(true);
    EXPECT_TRUE(A->ComponentState().Contains(csDesigning));
    auto* Late = new TComponent(Form); // joins a designing owner
    EXPECT_TRUE(Late->ComponentState().Contains(csDesigning));
    Form->Free();
}

// ---- TPersistent ----

struct TColorBox : TPersistent {
    int Color = 0;
    // A source of another type, or null, fails the cast and goes on to the base, which raises
    // EConvertError.
    void Assign(TPersistent* Source) override {
        if (auto* Other = dynamic_cast<TColorBox*>(Source)) {
            Color = Other->Color;
            return;
        }
        TPersistent::Assign(Source);
    }
};
struct TShapeBox : TPersistent {};

TEST(Persistent, AssignCopiesKnownSourcesAndRefusesOthers) {
    TColorBox A, B;
    A.Color = 7;
    B.Assign(&A);
    EXPECT_EQ(B.Color, 7);
    TShapeBox Shape;
    try {
        B.Assign(&Shape);
        ADD_FAILURE();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message, "Cannot assign a TShapeBox to a TColorBox");
    }
    EXPECT_THROW(B.Assign(nullptr), EConvertError);
    EXPECT_EQ(A.ClassName(), "TColorBox");
}

// ---- TCollection ----

struct TNamedItem : TCollectionItem {
    using TCollectionItem::TCollectionItem;
    std::string Text;
    // Changed(false) reports this one item, so the collection hands the item itself to Update
    // instead of null.
    void Assign(TPersistent* Source) override {
        if (auto* Other = dynamic_cast<TNamedItem*>(Source)) {
            Text = Other->Text;
            Changed(false);
            return;
        }
        TCollectionItem::Assign(Source);
    }
};

struct TRecordingCollection : TCollection {
    // The collection creates its own items; the class given here is what makes the casts in At and
    // AddNamed valid.
    TRecordingCollection() : TCollection(ItemClass<TNamedItem>()) {}
    // A null entry stands for a change to the whole collection, a pointer for that item alone.
    void Update(TCollectionItem* Item) override { Updates.push_back(Item); }
    TNamedItem* At(int I) const { return static_cast<TNamedItem*>(Items(I)); }
    std::string Texts() const {
        std::string S;
        for (int I = 0; I < Count(); ++I)
            S += At(I)->Text + (I + 1 < Count() ? "," : "");
        return S;
    }
    std::vector<TCollectionItem*> Updates;
};

// Text is written straight to the field and so records no update of its own. The collection owns
// the returned item.
TNamedItem* AddNamed(TRecordingCollection& C, const char* Text) {
    auto* Item = static_cast<TNamedItem*>(C.Add());
    Item->Text = Text;
    return Item;
}

TEST(Collection, ItemsKnowTheirPlaceAndKeepTheirIds) {
    TRecordingCollection C;
    int IdOfA = AddNamed(C, "a")->ID();
    TNamedItem* B = AddNamed(C, "b");
    AddNamed(C, "c");
    EXPECT_EQ(B->Index(), 1);
    EXPECT_EQ(B->Collection(), &C);
    EXPECT_EQ(B->GetOwner(), &C);
    // Ids follow creation, not place: b has 1, and x, created fourth, gets 3 although it goes in
    // at index 1.
    auto* X = static_cast<TNamedItem*>(C.Insert(1));
    X->Text = "x";
    EXPECT_EQ(C.Texts(), "a,x,b,c");
    EXPECT_EQ(X->ID(), 3);
    C.Delete(0);
    EXPECT_EQ(C.Texts(), "x,b,c");
    EXPECT_EQ(C.FindItemID(IdOfA), nullptr);
    EXPECT_EQ(C.FindItemID(1), B);
    B->SetIndex(0);
    EXPECT_EQ(C.Texts(), "b,x,c");
    delete X; // an item freed on its own leaves the collection
    EXPECT_EQ(C.Texts(), "b,c");
    EXPECT_EQ(AddNamed(C, "d")->ID(), 4); // ids are never reused
    // The collection now holds b, c and d, so 3 is the first index past the end.
    EXPECT_THROW(C.Items(3), EListError);
    EXPECT_THROW(C.Items(-1), EListError);
    EXPECT_THROW(C.Insert(9), EListError);
    try {
        C.Items(3);
    } catch (const EListError& E) {
        EXPECT_EQ(E.Message, "List index out of bounds (3)");
    }
    C.Clear();
    EXPECT_EQ(C.Count(), 0);
}

TEST(Collection, ChangesReachUpdateOnlyOutsideBeginEndUpdate) {
    TRecordingCollection C;
    TNamedItem* A = AddNamed(C, "a");
    C.Updates.clear();
    TNamedItem Source(nullptr);
    Source.Text = "new";
    A->Assign(&Source);
    EXPECT_EQ(C.Updates, (std::vector<TCollectionItem*>{A})); // one item changed
    C.Updates.clear();
    C.BeginUpdate();
    AddNamed(C, "b");
    C.Delete(0);
    // Delete freed this item, which was at place 0, so the pointer must not be used again.
    A = nullptr;
    EXPECT_TRUE(C.Updates.empty());
    // The add and the delete are reported together, in one notice that carries null because it
    // concerns no single item.
    C.EndUpdate();
    EXPECT_EQ(C.Updates, (std::vector<TCollectionItem*>{nullptr})); // the whole collection, once
}

TEST(Collection, AssignCopiesEveryItem) {
    TRecordingCollection From, To;
    AddNamed(From, "a");
    AddNamed(From, "b");
    AddNamed(To, "old");
    To.Updates.clear();
    // The old item is replaced, not added to, and the whole copy is reported as one update even
    // though two items come in.
    To.Assign(&From);
    EXPECT_EQ(To.Texts(), "a,b");
    EXPECT_EQ(To.Updates, (std::vector<TCollectionItem*>{nullptr}));
    TShapeBox Shape;
    EXPECT_THROW(To.Assign(&Shape), EConvertError);
}

TEST(Set, MembershipAndOperators) {
    TComponentState S{csLoading, csDesigning};
    EXPECT_TRUE(S.Contains(csLoading));
    EXPECT_FALSE(S.Contains(csDestroying));
    S += csDestroying;
    S -= csLoading;
    EXPECT_EQ(S, (TComponentState{csDesigning, csDestroying}));
    // The product keeps what both sets hold: S is designing and destroying by now, so of
    // destroying and reading only destroying remains.
    EXPECT_EQ((S * TComponentState{csDestroying, csReading}), TComponentState(csDestroying));
    EXPECT_TRUE(S.ContainsAll({csDesigning}));
    EXPECT_TRUE(TComponentState().Empty());
}

} // namespace
