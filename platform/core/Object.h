#pragma once
// The root classes of the class library: TObject, TPersistent (Assign), TComponent (ownership and
// removal notification) and TCollection / TCollectionItem.

#include "platform/core/Set.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The class name as written in code ("TStringList").
    std::string ClassName() const;
    // Runs BeforeDestruction, then destroys the object. Components should be freed this way (or by
    // their owner) so that they are marked csDestroying before any destructor runs.
    void Free();
    virtual void BeforeDestruction() {}
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Frees the object (through Free) and sets the pointer to null; harmless on a null pointer.
template <class T> void FreeAndNil(T*& Obj) {
    T* Old = Obj;
    Obj = nullptr;
    if (Old) Old->Free();
}

// An integer kept in a pointer-sized object slot (TStrings::Objects, TList items, Data fields).
inline TObject* IntToObject(std::intptr_t Value) {
    return reinterpret_cast<TObject*>(Value);
}
inline std::intptr_t ObjectToInt(const TObject* Obj) {
    return reinterpret_cast<std::intptr_t>(Obj);
}

// Calls BeginUpdate now and EndUpdate when the scope ends, on an exception too (an error raised by
// EndUpdate while another one unwinds is dropped).
template <class T> class TUpdateScope {
public:
    explicit TUpdateScope(T* Target) : FTarget(Target), FExceptions(std::uncaught_exceptions()) {
        FTarget->BeginUpdate();
    }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;
    ~TUpdateScope() noexcept(false) {
        if (std::uncaught_exceptions() == FExceptions) {
            FTarget->EndUpdate();
            return;
        }
        try {
            FTarget->EndUpdate();
        } catch (...) {
        }
    }

private:
    T* FTarget;
    int FExceptions;
};

class TFiler;

class TPersistent : public TObject {
public:
    // Names the properties this object keeps in a property stream beyond its published ones: each
    // call of Filer->DefineProperty / DefineBinaryProperty gives a name, how to read and write the
    // value and whether there is anything to write (platform/core/Filer.h). Overrides call the
    // inherited method first.
    virtual void DefineProperties(TFiler* Filer) {}

    // Copies Source into this object. The base asks Source to assign itself (AssignTo); a pair of
    // classes that cannot copy raises EConvertError "Cannot assign a <source> to a <this>".
    virtual void Assign(TPersistent* Source);
    // The owner in the persistence tree (a collection's owner, an item's collection); null here.
    virtual TPersistent* GetOwner() { return nullptr; }
    virtual std::string GetNamePath();

protected:
    virtual void AssignTo(TPersistent* Dest);
    [[noreturn]] void AssignError(TPersistent* Source);
};

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

// Components with an owner are created with new: the owner frees them (through Free) when it is
// freed itself. A component freed on its own leaves its owner's list first.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    void BeforeDestruction() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // Renames the component; a name must be an identifier and unique among the owner's components
    // (EComponentError otherwise). The empty name is always allowed.
    virtual void SetName(const std::string& NewName);
    std::intptr_t Tag = 0;

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // The owned component at Index (EListError when out of range).
    TComponent* Components(int Index) const;
    // This component's place in its owner's list, or -1 without an owner.
    int ComponentIndex() const;
    void SetComponentIndex(int Value);
    // The owned component of that name (case-insensitive), or null.
    TComponent* FindComponent(const std::string& AName) const;

    TComponentState ComponentState() const { return FComponentState; }

    // Ownership. InsertComponent sends Notification(AComponent, opInsert) through the owner's tree;
    // RemoveComponent sends opRemove the same way and leaves the component without an owner.
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, last first.
    void DestroyComponents();

    // Asks for Notification(AComponent, opRemove) when AComponent is destroyed (and tells AComponent
    // the same about this one). A component that keeps a pointer to another one that it does not own
    // calls this and clears the pointer in Notification.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Told when a component is inserted into or removed from the owner's tree, or when a component
    // this one asked about is destroyed. Overrides clear every reference they hold to AComponent and
    // call the inherited method, which passes the message on to the owned components.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    // Building a component tree in code: BeginLoading marks this component and all it owns with
    // csLoading (setters may act differently while loading); EndLoading clears it and calls Loaded on
    // every owned component in order, then on this one.
    void BeginLoading();
    void EndLoading();
    virtual void Loaded();
    void SetDesigning(bool Value, bool SetChildren = true);
    // Marks this component and everything it owns as csDestroying.
    void Destroying();

protected:
    // The rename check; raises EComponentError for a bad or duplicate name.
    virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName);
    TComponentState FComponentState;
    // Tells everyone that asked about this component that it goes, now. The destructor does it anyway;
    // a class whose receivers call back into it (an image list they unregister from) calls it first
    // in its own destructor, while it is still whole.
    void SendRemoveNotifications();

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void ClearLoading();

    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
};

class TCollection;

class TCollectionItem : public TPersistent {
public:
    // Creates the item and appends it to Collection (when not null).
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item to another collection (null takes it out).
    virtual void SetCollection(TCollection* Value);
    // A number unique within the collection, given when the item joins it.
    int ID() const { return FID; }
    // The item's position in its collection; -1 outside one.
    int Index() const;
    virtual void SetIndex(int Value);
    virtual std::string DisplayName() const;
    virtual void SetDisplayName(const std::string& Value);
    TPersistent* GetOwner() override;
    std::string GetNamePath() override;

protected:
    // Tells the collection that this item (AllItems false) or the whole collection changed.
    virtual void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollection : public TPersistent {
public:
    using TItemFactory = std::function<TCollectionItem*(TCollection*)>;
    // The factory for a collection of TItem: TCollection(TCollection::ItemClass<TMyItem>()).
    template <class TItem> static TItemFactory ItemClass() {
        return [](TCollection* C) -> TCollectionItem* { return new TItem(C); };
    }

    explicit TCollection(TItemFactory ItemFactory);
    ~TCollection() override;

    TCollectionItem* Add();
    // Creates an item and moves it to Index.
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    // The item at Index; EListError "List index out of bounds (%d)" when out of range.
    TCollectionItem* Items(int Index) const;
    void SetItem(int Index, TCollectionItem* Value);
    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* FindItemID(int ID) const;
    void Exchange(int Index1, int Index2);

    // Copies the items of another collection (each through its Assign).
    void Assign(TPersistent* Source) override;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Item is the changed item, or null when the whole collection changed. Called when the
    // collection is not inside BeginUpdate / EndUpdate.
    virtual void Update(TCollectionItem* Item) {}
    std::string GetNamePath() override;

protected:
    // Calls Update(nullptr) unless updates are suspended.
    virtual void Changed();
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
    virtual void Added(TCollectionItem* Item) {}
    virtual void Deleting(TCollectionItem* Item) {}

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TItemFactory FItemFactory;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
};

// A collection with an owner, which GetOwner returns (used for names and change propagation).
class TOwnedCollection : public TCollection {
public:
    TOwnedCollection(TPersistent* AOwner, TItemFactory ItemFactory)
        : TCollection(std::move(ItemFactory)), FOwner(AOwner) {}
    TPersistent* GetOwner() override { return FOwner; }

private:
    TPersistent* FOwner;
};
