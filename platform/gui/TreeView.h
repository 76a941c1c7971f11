// Tree views on the platform's "SysTreeView32" window: TTreeNode, TTreeNodes, TCustomTreeView and
// TTreeView. The nodes live in the control and are put into each window it makes.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/NativeTree.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCustomTreeView;
class TTreeNodes;

class TTreeNode : public TPersistent {
public:
    ~TTreeNode() override;
    TTreeNodes* Owner() const { return FOwner; }
    TCustomTreeView* TreeView() const;
    TTreeNode* Parent() const { return FParent; }
    std::string Text() const { return FText; }
    void SetText(const std::string& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int Value);
    void* Data = nullptr;

    int Count() const { return static_cast<int>(FChildren.size()); }
    TTreeNode* Item(int Index) const { return FChildren.at(static_cast<size_t>(Index)).get(); }
    bool HasChildren() const { return !FChildren.empty(); }
    TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node in tree order (children first), or null.
    TTreeNode* GetNext() const;
    int Index() const;
    int Level() const;
    // The position in tree order among all nodes.
    int AbsoluteIndex() const;

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    bool Selected() const;
    void SetSelected(bool Value);
    // Every parent expanded.
    bool IsVisible() const;
    void MakeVisible();
    // The row's rect (TextOnly: the text's) in the tree view's client coordinates; empty when the
    // node is in no row or there is no window.
    TRect DisplayRect(bool TextOnly) const;
    void Delete();
    void DeleteChildren();
    win::HTREEITEM ItemId() const { return FItemId; }

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    explicit TTreeNode(TTreeNodes* Owner) : FOwner(Owner) {}
    std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;

    TTreeNodes* FOwner;
    TTreeNode* FParent = nullptr;
    // Where the node last stood among its siblings: walking a long level by GetNextSibling finds each
    // node there at once instead of searching the level from its start.
    mutable size_t FIndexHint = 0;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
    std::string FText;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    bool FExpanded = false;
    win::HTREEITEM FItemId = nullptr;
};

class TTreeNodes : public TPersistent {
public:
    explicit TTreeNodes(TCustomTreeView* Owner) : FOwner(Owner) {}
    ~TTreeNodes() override;
    TCustomTreeView* Owner() const { return FOwner; }
    // Every node.
    int Count() const;
    // Node Index in tree order.
    TTreeNode* Item(int Index) const;
    TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
    // A last node on Sibling's level (the top level for null).
    TTreeNode* Add(TTreeNode* Sibling, const std::string& S);
    TTreeNode* AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr);
    TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& S);
    TTreeNode* AddChild(TTreeNode* Parent, const std::string& S);
    TTreeNode* AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr);
    TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S);
    // A node before Sibling (last on the top level for null).
    TTreeNode* Insert(TTreeNode* Sibling, const std::string& S);
    void Delete(TTreeNode* Node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    TTreeNode* InsertAt(TTreeNode* Parent, int Index, const std::string& S, void* Ptr);
    std::vector<std::unique_ptr<TTreeNode>>& Level(TTreeNode* Parent) {
        return Parent ? Parent->FChildren : FRoots;
    }
    TCustomTreeView* FOwner;
    std::vector<std::unique_ptr<TTreeNode>> FRoots;
    int FUpdateCount = 0;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TCustomTreeView : public TWinControl {
public:
    explicit TCustomTreeView(TComponent* AOwner);
    ~TCustomTreeView() override;

    TTreeNodes* Items() { return FNodes.get(); }
    TTreeNode* Selected() const { return FSelected; }
    // Selects Node (null: none) by code: OnChanging is not asked, OnChange is told.
    void SetSelected(TTreeNode* Node);
    // The node of the top row.
    TTreeNode* TopItem();
    void SetTopItem(TTreeNode* Node);
    TTreeNode* GetNodeAt(int X, int Y);
    void FullExpand();
    void FullCollapse();
    // Whole rows the window shows.
    int VisibleCount();

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList* Value);
    int Indent();
    void SetIndent(int Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool Value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void SendColors();
    void DestroyWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    virtual bool CanChange(TTreeNode* Node);
    // After the selection changed (by the user or by code).
    virtual void Change(TTreeNode* Node);
    virtual bool CanExpand(TTreeNode* Node);
    virtual void Expand(TTreeNode* Node);
    virtual bool CanCollapse(TTreeNode* Node);
    virtual void Collapse(TTreeNode* Node);

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    void InsertItem(TTreeNode* Node);
    void InsertItems(TTreeNode* Node);
    void NodeDeleting(TTreeNode* Node);
    void UpdateItem(TTreeNode* Node);
    bool HandleNotify(TMessage& Message);
    void ImageListChange(TObject*);

    std::unique_ptr<TTreeNodes> FNodes;
    TTreeNode* FSelected = nullptr;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FStateImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    int FIndent = 19;
    bool FShowButtons = true;
    bool FShowRoot = true;
    bool FShowLines = true;
    bool FHideSelection = true;
    bool FRowSelect = false;
    // Set while the window reports what the control itself asked for.
    bool FChangingByCode = false;
};

class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
};
