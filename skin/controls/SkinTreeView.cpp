#include "skin/controls/SkinTreeView.h"

#include "skin/controls/SkinScrollBar.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SkinViewData.h"

#include "platform/gui/NativeTree.h"
#include "platform/win/Windows.h"

using namespace win;

TspSkinCustomTreeView::TspSkinCustomTreeView(TComponent* AOwner)
    : TCustomTreeView(AOwner), FLook(this), FBars(this) {
    // Unlike the list view, the font stays the platform's until a look is applied.
    FBars.OnBarScroll = [this](TScrollBarKind Kind, std::int64_t) { BarScroll(Kind); };
}

TspSkinCustomTreeView::~TspSkinCustomTreeView() = default;

void TspSkinCustomTreeView::SetSkinData(TspSkinData* Value) {
    if (FLook.SetSkinData(Value)) ChangeSkinData();
}

void TspSkinCustomTreeView::SetVScrollBar(TspSkinScrollBar* Value) {
    FBars.SetBar(sbVertical, Value);
    UpDateScrollBars();
}

void TspSkinCustomTreeView::SetHScrollBar(TspSkinScrollBar* Value) {
    FBars.SetBar(sbHorizontal, Value);
    UpDateScrollBars();
}

void TspSkinCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomTreeView::Notification(AComponent, Operation);
    if (Operation == opRemove) FLook.Removed(AComponent);
}

void TspSkinCustomTreeView::Loaded() {
    FLoadingState = true;
    TCustomTreeView::Loaded();
    FLoadingState = false;
    ChangeSkinData();
}

void TspSkinCustomTreeView::ChangeSkinData() {
    if (FLoadingState) return;
    FLook.Apply<TspDataSkinTreeView>(SkinDataName, UseSkinFont);
    // The images are drawn over the tree's own background.
    for (TCustomImageList* L : {Images(), StateImages()})
        if (L) L->SetBkColor(Color());
    UpDateScrollBars();
    for (TspSkinScrollBar* B : {VScrollBar(), HScrollBar()})
        if (B && B->Parent()) B->Parent()->Realign();
}

void TspSkinCustomTreeView::CreateParams(TCreateParams& Params) {
    TCustomTreeView::CreateParams(Params);
    Params.Style &= ~(WS_HSCROLL | WS_VSCROLL);
}

void TspSkinCustomTreeView::Change(TTreeNode* Node) {
    TCustomTreeView::Change(Node);
    UpDateScrollBars();
}

void TspSkinCustomTreeView::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        // The whole window is client area: no native border or bar is ever drawn.
        Message.Result = 0;
        return;
    case CM_SENCPAINT:
        Message.Result = kSENCPaintReply;
        return;
    default:
        break;
    }
    TCustomTreeView::WndProc(Message);
    switch (Message.Msg) {
    case WM_SIZE:
        if (!FBars.Updating()) UpDateScrollBars();
        break;
    case WM_PAINT:
    case WM_KEYDOWN:
    case WM_LBUTTONUP:
        UpDateScrollBars();
        break;
    case CM_VISIBLECHANGED:
        FBars.HostVisibleChanged(Visible());
        break;
    default:
        break;
    }
}

void TspSkinCustomTreeView::UpDateScrollBars() {
    if (!HandleAllocated() || FLoadingState || FBars.Updating() || FBars.ScrollingByBar()) return;
    TspHostScrollState V;
    GetScrollRange(Handle(), SB_VERT, &V.Min, &V.Max);
    V.Position = GetScrollPos(Handle(), SB_VERT);
    V.Page = static_cast<int>(Perform(TVM_GETVISIBLECOUNT, 0, 0));
    const int Count = static_cast<int>(Perform(TVM_GETCOUNT, 0, 0));
    V.Visible = V.Max > 0 && V.Page <= V.Max && V.Max < Count && Visible();
    TspHostScrollState H;
    GetScrollRange(Handle(), SB_HORZ, &H.Min, &H.Max);
    H.Position = GetScrollPos(Handle(), SB_HORZ);
    H.Page = Width();
    H.Visible = H.Max > Width() && Visible();
    FBars.Push(V, H);
}

TTreeNode* TspSkinCustomTreeView::NodeOfRow(std::int64_t Row) {
    TTreeNode* N = Items()->GetFirstNode();
    TTreeNode* Last = N;
    for (std::int64_t I = 0; N && I < Row; ++I) {
        Last = N;
        // The next visible node: into an expanded node, else on to the next sibling of N or of the
        // nearest parent that has one.
        if (N->Expanded() && N->HasChildren()) {
            N = N->GetFirstChild();
        } else {
            TTreeNode* Up = N;
            while (Up && !Up->GetNextSibling())
                Up = Up->Parent();
            N = Up ? Up->GetNextSibling() : nullptr;
        }
    }
    return N ? N : Last;
}

// The vertical bar counts rows: the top row is set straight from the bar's 32-bit position, since a
// thumb message carries only 16 bits and a long tree would wrap. The horizontal bar counts pixels.
void TspSkinCustomTreeView::BarScroll(TScrollBarKind Kind) {
    TspSkinScrollBar* B = FBars.Bar(Kind);
    if (!B || !HandleAllocated()) return;
    if (Kind == sbVertical) {
        if (TTreeNode* Top = NodeOfRow(B->Position())) SetTopItem(Top);
    } else {
        Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(B->Position())), 0);
    }
}

void InstallSkinTreeViews() {
    TspSkinnedClasses::Register<TspSkinCustomTreeView>(TspSkinnedClass::CustomTreeView);
}
