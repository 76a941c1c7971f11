// TTreeNode, TTreeNodes and TCustomTreeView: the class library's side of the "SysTreeView32" window.
#include "platform/gui/TreeView.h"
#include "platform/gui/ControlsInternal.h"

#include "platform/gdi/Color.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstring>

using namespace win;

// ---- TTreeNode

TTreeNode::~TTreeNode() = default;

// A node holds no pointer to its view; the way there goes through the TTreeNodes that made it.
TCustomTreeView* TTreeNode::TreeView() const {
    return FOwner->Owner();
}

// The level that holds this node: the parent's FChildren, or FRoots for a node without a parent.
// The reference is to the owning vector itself, so element positions taken from it last only until
// the next insert or erase.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const {
    return FOwner->Level(FParent);
}

// FIndexHint is only a guess: inserts and deletes among the siblings don't correct it, so it
// counts only if this very node stands there. With A, B on a level and X put in front, A still has
// hint 0; slot 0 now holds X, so the search runs, finds A at 1 and stores that.
int TTreeNode::Index() const {
    auto& S = Siblings();
    if (FIndexHint < S.size() && S[FIndexHint].get() == this) return static_cast<int>(FIndexHint);
    auto It = std::find_if(S.begin(), S.end(), [&](const auto& P) { return P.get() == this; });
    FIndexHint = static_cast<size_t>(It - S.begin());
    return static_cast<int>(FIndexHint);
}

TTreeNode* TTreeNode::GetNextSibling() const {
    auto& S = Siblings();
    // Index() also refreshes this node's hint, so the cost is a search only when the level has
    // changed since.
    size_t I = static_cast<size_t>(Index()) + 1;
    return I < S.size() ? S[I].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    int I = Index();
    return I > 0 ? Siblings()[static_cast<size_t>(I - 1)].get() : nullptr;
}

// Preorder step without recursion: first child, else the next sibling of the nearest
// ancestor-or-self that has one. In A(B, C), D the walk from C finds no sibling, climbs to A and
// gives D; from D it runs out of parents and gives null.
TTreeNode* TTreeNode::GetNext() const {
    if (!FChildren.empty()) return FChildren.front().get();
    for (const TTreeNode* N = this; N; N = N->FParent)
        if (TTreeNode* S = N->GetNextSibling()) return S;
    return nullptr;
}

int TTreeNode::Level() const {
    int L = 0;
    for (TTreeNode* P = FParent; P; P = P->FParent)
        ++L;
    return L;
}

// Counts GetNext steps from the first node, so the cost grows with the position. Avoid calling it
// for each node of a large tree.
int TTreeNode::AbsoluteIndex() const {
    int I = 0;
    for (TTreeNode* N = FOwner->GetFirstNode(); N && N != this; N = N->GetNext())
        ++I;
    return I;
}

// FText is stored first because UpdateItem reads the node's fields. Without a window UpdateItem
// does nothing, and InsertItem passes the stored text on when a window is made.
void TTreeNode::SetText(const std::string& Value) {
    FText = Value;
    TreeView()->UpdateItem(this);
}

void TTreeNode::SetImageIndex(int Value) {
    FImageIndex = Value;
    TreeView()->UpdateItem(this);
}

void TTreeNode::SetSelectedIndex(int Value) {
    FSelectedIndex = Value;
    TreeView()->UpdateItem(this);
}

// With a window, FExpanded isn't touched here: TVN_ITEMEXPANDED in HandleNotify sets it, and only
// after CanExpand or CanCollapse has let the change through. Without a window the flag changes at
// once and no event is fired.
void TTreeNode::SetExpanded(bool Value) {
    if (Value == FExpanded) return;
    TCustomTreeView* V = TreeView();
    if (V->HandleAllocated())
        // The window asks and tells the control, which records the new state.
        SendMessage(V->Handle(), TVM_EXPAND, Value ? TVE_EXPAND : TVE_COLLAPSE,
                    reinterpret_cast<LPARAM>(FItemId));
    else
        FExpanded = Value;
}

// The node itself goes first, so children that an OnExpanding handler adds to it are there when
// the loop starts. A refusal for this node doesn't stop the recursion into its children.
void TTreeNode::Expand(bool Recurse) {
    SetExpanded(true);
    if (Recurse)
        for (auto& C : FChildren)
            C->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
    SetExpanded(false);
    if (Recurse)
        for (auto& C : FChildren)
            C->Collapse(true);
}

bool TTreeNode::Selected() const {
    return TreeView()->Selected() == this;
}

// Passing false clears the selection only if this node has it, so another node's selection is left
// alone.
void TTreeNode::SetSelected(bool Value) {
    if (Value)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

// Looks at the ancestors' flags only: a node scrolled out of the window still counts as visible,
// and a top-level node always does.
bool TTreeNode::IsVisible() const {
    for (TTreeNode* P = FParent; P; P = P->FParent)
        if (!P->FExpanded) return false;
    return true;
}

// Without a window there is nothing to scroll, so the ancestors are just marked expanded, and
// InsertItem hands that state to the window made later. The node's own flag is left alone.
void TTreeNode::MakeVisible() {
    TCustomTreeView* V = TreeView();
    if (V->HandleAllocated())
        SendMessage(V->Handle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(FItemId));
    else
        for (TTreeNode* P = FParent; P; P = P->FParent)
            P->FExpanded = true;
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
    TCustomTreeView* V = TreeView();
    if (!V->HandleAllocated() || !FItemId) return TRect();
    RECT R{};
    HTREEITEM Id = FItemId;
    // TVM_GETITEMRECT takes the item handle in the first bytes of the same RECT it fills in. The
    // memcpy puts it there without treating the RECT as a handle variable.
    std::memcpy(static_cast<void*>(&R), &Id, sizeof(Id));
    if (!SendMessage(V->WindowHandle(), TVM_GETITEMRECT, TextOnly, reinterpret_cast<LPARAM>(&R)))
        return TRect();
    return TRect(R);
}

void TTreeNode::Delete() {
    FOwner->Delete(this);
}

// Taking the last child each time shifts no other sibling, so the remaining index hints stay
// right.
void TTreeNode::DeleteChildren() {
    while (!FChildren.empty())
        FOwner->Delete(FChildren.back().get());
}

// ---- TTreeNodes

TTreeNodes::~TTreeNodes() = default;

int TTreeNodes::Count() const {
    int N = 0;
    for (TTreeNode* P = GetFirstNode(); P; P = P->GetNext())
        ++N;
    return N;
}

// Walks Index steps in tree order, so in A(B), C the node at 2 is C. A negative Index skips the
// loop and is caught by the check after it, as is one past the last node.
TTreeNode* TTreeNodes::Item(int Index) const {
    TTreeNode* P = GetFirstNode();
    for (; P && Index > 0; --Index)
        P = P->GetNext();
    if (!P || Index < 0) throw EListError("List index out of bounds (%d)", {Index});
    return P;
}

// All the Add and Insert methods end here. Index is clamped to the level, so 9 on a level of three
// nodes means 3, the end. The level owns the new node; callers get a plain pointer that is good
// until the node is deleted.
TTreeNode* TTreeNodes::InsertAt(TTreeNode* Parent, int Index, const std::string& S, void* Ptr) {
    auto& L = Level(Parent);
    Index = std::clamp(Index, 0, static_cast<int>(L.size()));
    // The constructor is private to TTreeNode and its friends, so std::make_unique couldn't call
    // it.
    std::unique_ptr<TTreeNode> Made(new TTreeNode(this));
    TTreeNode* N = Made.get();
    N->FParent = Parent;
    N->FText = S;
    N->Data = Ptr;
    L.insert(L.begin() + Index, std::move(Made));
    N->FIndexHint = static_cast<size_t>(Index);
    // The node must already stand in its level with its parent set, since InsertItem asks it for
    // its previous sibling to tell the window where it belongs.
    FOwner->InsertItem(N);
    return N;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const std::string& S) {
    return AddObject(Sibling, S, nullptr);
}
// Sibling only names the level; the new node goes to its end, not next to Sibling.
TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
    TTreeNode* Parent = Sibling ? Sibling->FParent : nullptr;
    return InsertAt(Parent, static_cast<int>(Level(Parent).size()), S, Ptr);
}
TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const std::string& S) {
    return InsertAt(Sibling ? Sibling->FParent : nullptr, 0, S, nullptr);
}
TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const std::string& S) {
    return AddChildObject(Parent, S, nullptr);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr) {
    return InsertAt(Parent, static_cast<int>(Level(Parent).size()), S, Ptr);
}
TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const std::string& S) {
    return InsertAt(Parent, 0, S, nullptr);
}
// The new node takes Sibling's index, which pushes Sibling and those after it one place on.
TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const std::string& S) {
    if (!Sibling) return Add(nullptr, S);
    return InsertAt(Sibling->FParent, Sibling->Index(), S, nullptr);
}

// The view is told first, while the node and its parent links still exist. The erase then destroys
// the node and, through its FChildren, the whole branch, so pointers into that branch are dead
// afterwards.
void TTreeNodes::Delete(TTreeNode* Node) {
    if (!Node) return;
    FOwner->NodeDeleting(Node);
    auto& L = Level(Node->FParent);
    L.erase(std::find_if(L.begin(), L.end(), [&](const auto& P) { return P.get() == Node; }));
}

void TTreeNodes::Clear() {
    while (!FRoots.empty())
        Delete(FRoots.back().get());
}

void TTreeNodes::BeginUpdate() {
    ++FUpdateCount;
}

// Pairs may nest: only the call that brings the count back to 0 repaints. A call without a
// matching BeginUpdate is ignored, so the count can't go below 0.
void TTreeNodes::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) FOwner->Invalidate();
}

// ---- TCustomTreeView

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), FNodes(std::make_unique<TTreeNodes>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
    FWidth = 121;
    FHeight = 97;
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
    // The link reports changes of the FImages list, to which SetImages registers it. The handler
    // captures this, so the link must be unregistered before the view goes.
    FImageChangeLink->OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
}

TCustomTreeView::~TCustomTreeView() {
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    if (FStateImages) FStateImages->UnRegisterChanges(FImageChangeLink.get());
    FSelected = nullptr;
    FNodes.reset();
}

// These options exist in the window only as style bits given at creation, which is why their
// setters call RecreateWnd. FHideSelection works the other way round: the bit is set when it is
// false.
void TCustomTreeView::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterTreeClass();
    CreateSubClass(Params, WC_TREEVIEW);
    Params.Style |= WS_VSCROLL | WS_HSCROLL;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    if (FShowButtons) Params.Style |= TVS_HASBUTTONS;
    if (FShowLines) Params.Style |= TVS_HASLINES;
    if (FShowRoot) Params.Style |= TVS_LINESATROOT;
    if (!FHideSelection) Params.Style |= TVS_SHOWSELALWAYS;
    if (FRowSelect) Params.Style |= TVS_FULLROWSELECT;
}

// Does nothing without a window; CreateWnd inserts the nodes later. The parent and the previous
// sibling must already have their FItemId, which holds when nodes are inserted parents first and
// from left to right.
void TCustomTreeView::InsertItem(TTreeNode* Node) {
    if (!FHandle) return;
    TVINSERTSTRUCT Is;
    Is.hParent = Node->FParent ? Node->FParent->FItemId : TVI_ROOT;
    TTreeNode* Prev = Node->GetPrevSibling();
    // For nodes A, C with B newly put at index 1, the previous sibling is A, so the window places
    // B after A. The first node of a level has none and goes to the front.
    Is.hInsertAfter = Prev ? Prev->FItemId : TVI_FIRST;
    Is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    Is.item.pszText = const_cast<char*>(Node->FText.c_str());
    Is.item.iImage = Node->FImageIndex;
    Is.item.iSelectedImage = Node->FSelectedIndex;
    // The node's address travels with the item. NodeOf and HandleNotify turn it back into a
    // TTreeNode, so an item must not outlive its node.
    Is.item.lParam = reinterpret_cast<LPARAM>(Node);
    Is.item.stateMask = TVIS_EXPANDED;
    Is.item.state = Node->FExpanded ? TVIS_EXPANDED : 0;
    Node->FItemId =
        reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&Is)));
}

// The node goes before its children, because each child needs its parent's fresh FItemId.
void TCustomTreeView::InsertItems(TTreeNode* Node) {
    InsertItem(Node);
    for (auto& C : Node->FChildren)
        InsertItems(C.get());
}

void TCustomTreeView::UpdateItem(TTreeNode* Node) {
    // FItemId is null while InsertItem hasn't run for the node, so there is no item to change yet.
    if (!FHandle || !Node->FItemId) return;
    TVITEM It;
    It.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    It.hItem = Node->FItemId;
    It.pszText = const_cast<char*>(Node->FText.c_str());
    It.iImage = Node->FImageIndex;
    It.iSelectedImage = Node->FSelectedIndex;
    SendMessage(FHandle, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&It));
}

// Called before the node is destroyed. The loop climbs from the selection to its root: if C inside
// B inside A is selected and A is deleted, the third step meets A and clears FSelected. Change
// isn't called for this.
void TCustomTreeView::NodeDeleting(TTreeNode* Node) {
    // A selection inside the deleted branch goes; the window forgets it without telling.
    for (TTreeNode* S = FSelected; S; S = S->FParent)
        if (S == Node) FSelected = nullptr;
    if (FHandle && Node->FItemId)
        SendMessage(FHandle, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Node->FItemId));
}

// The window paints with the control's colour and font colour.
void TCustomTreeView::SendColors() {
    if (!FHandle) return;
    SendMessage(FHandle, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    SendMessage(FHandle, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Font()->Color())));
}

// Brings a new window up to the state kept in the control: font, colours, indent, image lists,
// nodes, then selection. The selection comes last since it needs the FItemId that InsertItems has
// just stored.
void TCustomTreeView::CreateWnd() {
    TWinControl::CreateWnd();
    SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    SendColors();
    SendMessage(FHandle, TVM_SETINDENT, static_cast<WPARAM>(FIndent), 0);
    SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(FImages));
    SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(FStateImages));
    for (auto& R : FNodes->FRoots)
        InsertItems(R.get());
    if (FSelected) {
        // The flag keeps OnChanging from being asked, and so from refusing, while the old
        // selection is put back.
        FChangingByCode = true;
        SendMessage(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FSelected->FItemId));
        FChangingByCode = false;
    }
}

// The item handles belonged to the window that is gone. Clearing them keeps UpdateItem and
// DisplayRect from using them, while the nodes stay and get new ones from the next CreateWnd.
void TCustomTreeView::DestroyWnd() {
    TWinControl::DestroyWnd();
    for (TTreeNode* N = FNodes->GetFirstNode(); N; N = N->GetNext())
        N->FItemId = nullptr;
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A list that goes is half gone already: it is forgotten without a call into it.
    if (AComponent == FImages) {
        // Cleared before ImageListChange, which then sends null to the window. The checks are
        // separate because the same list may serve as both Images and StateImages.
        FImages = nullptr;
        ImageListChange(nullptr);
    }
    if (AComponent == FStateImages) {
        FStateImages = nullptr;
        if (FHandle) SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_STATE, 0);
    }
}

// With a window, FSelected is not set here: the window answers with TVN_SELCHANGED, and
// HandleNotify stores the node and calls Change. Without one, both happen directly. Node must
// belong to this view.
void TCustomTreeView::SetSelected(TTreeNode* Node) {
    if (Node == FSelected) return;
    if (!FHandle) {
        FSelected = Node;
        Change(Node);
        return;
    }
    FChangingByCode = true;
    SendMessage(FHandle, TVM_SELECTITEM, TVGN_CARET,
                reinterpret_cast<LPARAM>(Node ? Node->FItemId : nullptr));
    FChangingByCode = false;
}

namespace {
// Gets the node back from the address that InsertItem stored in the item's lParam. No item, or a
// failed query, gives null.
TTreeNode* NodeOf(HWND H, HTREEITEM Item) {
    if (!Item) return nullptr;
    TVITEM It;
    It.mask = TVIF_PARAM;
    It.hItem = Item;
    if (!SendMessage(H, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&It))) return nullptr;
    return reinterpret_cast<TTreeNode*>(It.lParam);
}
} // namespace

// Without a window there is no scrolling, so the first node stands for the top row.
TTreeNode* TCustomTreeView::TopItem() {
    if (!HandleAllocated()) return FNodes->GetFirstNode();
    return NodeOf(FHandle,
                  reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
}

void TCustomTreeView::SetTopItem(TTreeNode* Node) {
    if (Node && HandleAllocated())
        SendMessage(FHandle, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(Node->FItemId));
}

// X and Y are client coordinates. A point on no item gives a null handle, which NodeOf turns into
// null.
TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) {
    TVHITTESTINFO Info;
    Info.pt = POINT{X, Y};
    auto Item = reinterpret_cast<HTREEITEM>(Perform(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info)));
    return NodeOf(Handle(), Item);
}

void TCustomTreeView::FullExpand() {
    for (auto& R : FNodes->FRoots)
        R->Expand(true);
}

void TCustomTreeView::FullCollapse() {
    for (auto& R : FNodes->FRoots)
        R->Collapse(true);
}

int TCustomTreeView::VisibleCount() {
    return static_cast<int>(Perform(TVM_GETVISIBLECOUNT, 0, 0));
}

void TCustomTreeView::SetShowButtons(bool Value) {
    if (gui_detail::Store(FShowButtons, Value)) RecreateWnd();
}
void TCustomTreeView::SetShowRoot(bool Value) {
    if (gui_detail::Store(FShowRoot, Value)) RecreateWnd();
}
void TCustomTreeView::SetShowLines(bool Value) {
    if (gui_detail::Store(FShowLines, Value)) RecreateWnd();
}
void TCustomTreeView::SetHideSelection(bool Value) {
    if (gui_detail::Store(FHideSelection, Value)) RecreateWnd();
}
void TCustomTreeView::SetRowSelect(bool Value) {
    if (gui_detail::Store(FRowSelect, Value)) RecreateWnd();
}

// While there is a window its own answer counts, which need not equal the FIndent asked for.
int TCustomTreeView::Indent() {
    return FHandle ? static_cast<int>(SendMessage(FHandle, TVM_GETINDENT, 0, 0)) : FIndent;
}

void TCustomTreeView::SetIndent(int Value) {
    FIndent = std::max(0, Value);
    if (FHandle) SendMessage(FHandle, TVM_SETINDENT, static_cast<WPARAM>(FIndent), 0);
}

// The old list is let go fully before the new one is taken: the link for redrawing when the list
// changes, and the free notification that lets Notification drop the pointer when the list is
// destroyed. The view doesn't own the list.
void TCustomTreeView::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    if (FImages) {
        FImages->UnRegisterChanges(FImageChangeLink.get());
        FImages->RemoveFreeNotification(this);
    }
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        FImages->FreeNotification(this);
    }
    ImageListChange(FImages);
}

void TCustomTreeView::SetStateImages(TCustomImageList* Value) {
    if (FStateImages == Value) return;
    if (FStateImages) FStateImages->RemoveFreeNotification(this);
    FStateImages = Value;
    if (FStateImages) FStateImages->FreeNotification(this);
    if (FHandle) SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(FStateImages));
}

void TCustomTreeView::ImageListChange(TObject*) {
    if (FHandle) SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(FImages));
}

// Without a handler the change is allowed. HandleNotify turns false into Result 1, which tells the
// window to refuse. CanExpand and CanCollapse work the same way.
bool TCustomTreeView::CanChange(TTreeNode* Node) {
    bool Allow = true;
    if (OnChanging) OnChanging(this, Node, Allow);
    return Allow;
}

// Node may be null, as when SetSelected clears the selection.
void TCustomTreeView::Change(TTreeNode* Node) {
    if (OnChange) OnChange(this, Node);
}

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
    bool Allow = true;
    if (OnExpanding) OnExpanding(this, Node, Allow);
    return Allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) {
    if (OnExpanded) OnExpanded(this, Node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
    bool Allow = true;
    if (OnCollapsing) OnCollapsing(this, Node, Allow);
    return Allow;
}

void TCustomTreeView::Collapse(TTreeNode* Node) {
    if (OnCollapsed) OnCollapsed(this, Node);
}

// Returns true when the message is fully dealt with; on false WndProc hands it to TWinControl.
bool TCustomTreeView::HandleNotify(TMessage& Message) {
    if (Message.Msg == CM_FONTCHANGED) {
        // The base runs first so that the font is settled before it is sent on. Returning true
        // afterwards keeps WndProc from passing the message to the base a second time.
        TWinControl::WndProc(Message);
        if (FHandle) SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
        SendColors();
        return true;
    }
    if (Message.Msg == CM_COLORCHANGED) {
        TWinControl::WndProc(Message);
        SendColors();
        return true;
    }
    if (Message.Msg != CN_NOTIFY) return false;
    auto* Nm = reinterpret_cast<const NMTREEVIEW*>(Message.LParam);
    auto* Node = reinterpret_cast<TTreeNode*>(Nm->itemNew.lParam);
    Message.Result = 0;
    switch (Nm->hdr.code) {
    case TVN_SELCHANGING:
        // A selection made by code is let through with Result 0 and no question; one made by the
        // user goes through CanChange.
        if (!FChangingByCode) Message.Result = CanChange(Node) ? 0 : 1;
        return true;
    case TVN_SELCHANGED:
        FSelected = Node;
        Change(Node);
        return true;
    case TVN_ITEMEXPANDING:
        if (Nm->action == TVE_EXPAND)
            Message.Result = CanExpand(Node) ? 0 : 1;
        else
            Message.Result = CanCollapse(Node) ? 0 : 1;
        return true;
    case TVN_ITEMEXPANDED:
        // The one place where FExpanded changes while a window exists. It is set before the event,
        // so a handler that reads Expanded() sees the new state.
        Node->FExpanded = Nm->action == TVE_EXPAND;
        if (Node->FExpanded)
            Expand(Node);
        else
            Collapse(Node);
        return true;
    default:
        return false;
    }
}

void TCustomTreeView::WndProc(TMessage& Message) {
    if (!HandleNotify(Message)) TWinControl::WndProc(Message);
}
