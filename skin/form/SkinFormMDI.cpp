// The skinned form as an MDI parent: its children are arranged in the area its aligned controls leave
// free, and each child keeps an entry in the main form's window menu, because the skinned frames are
// not the platform's and its own MDI bookkeeping does not see them.
#include "skin/form/SkinForm.h"
#include "skin/form/SkinMDIArrange.h"

#include "platform/gui/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowApi.h"
#include "skin/menus/SkinMainMenuBar.h"
#include "skin/model/SkinDataComponent.h"

#include <string>

using namespace win;

namespace {

// Gives nullptr both when there is no application object and when the application has no main form
// yet, so callers test one result for both cases.
TCustomForm* MainForm() {
    return Application ? Application->MainForm() : nullptr;
}

// Whether Item is a child's entry (the application's own items are not); FormName gets its form.
bool ChildItemName(const TMenuItem* Item, std::string& FormName) {
    // FormName is overwritten even when the answer is false and then holds the item's whole name;
    // callers use it only after a true result. For a form named Doc1 the item's name is Doc1 plus
    // the suffix, and cutting the suffix gives Doc1 back.
    FormName = Item->Name();
    const auto At = FormName.find(kMDIChildItemSuffix);
    if (At == std::string::npos) return false;
    FormName.erase(At, std::char_traits<char>::length(kMDIChildItemSuffix));
    return true;
}

// The window menu's first child item for the form named Name, or nullptr.
TMenuItem* FindChildItem(TMenuItem* Menu, const std::string& Name) {
    std::string ItemFormName;
    // Names are compared exactly, and the application's own items drop out because ChildItemName
    // refuses them. ItemFormName is a buffer reused from item to item.
    for (int I = 0; I < Menu->Count(); ++I)
        if (ChildItemName(Menu->Items(I), ItemFormName) && ItemFormName == Name) return Menu->Items(I);
    return nullptr;
}

// The client window's border was measured before the hook came or went: it is measured again.
void RecalcFrame(HWND Client) {
    // Position, size, order and activation stay as they are; SWP_FRAMECHANGED alone makes Windows
    // send WM_NCCALCSIZE although the size has not changed. Without it the old border would stay
    // until the next real resize.
    SetWindowPos(Client, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Calls Do for the children that carry a skin component and passes over the others. Count and
// child are read afresh on each round, so Do should not close children: the list would shift under
// the index.
template <typename F> void ForEachChildComponent(TCustomForm* Parent, F&& Do) {
    for (int I = 0; I < Parent->MDIChildCount(); ++I)
        if (TspSkinForm* S = GetSkinFormComponent(Parent->MDIChildren(I))) Do(Parent->MDIChildren(I), S);
}

} // namespace

// ---- arrangement ----------------------------------------------------------------------------------

void TspSkinForm::GetMDIWorkArea(TRect& R) {
    // R is left as the caller set it when there is no main form.
    if (TCustomForm* Main = MainForm()) R = MDIWorkArea(*Main);
}

void TspSkinForm::Tile() {
    if (!IsMDIParent()) return;
    RestoreAll();
    TRect Area;
    GetMDIWorkArea(Area);
    const std::vector<TRect> Places = MDITileBounds(FForm->MDIChildCount(), Area.Width(), Area.Height());
    for (size_t I = 0; I < Places.size(); ++I)
        FForm->MDIChildren(static_cast<int>(I))->SetBoundsRect(Places[I]);
}

// The vertical offset between cascaded children is the height of a title area, so that each
// caption stays readable above the next window. With a skin in use it is the top of the skinned
// client rectangle; otherwise a default caption height of 20, for example, gives a step of 23.
int TspSkinForm::CascadeStep() {
    return FSkinInUse ? NewClRect.Top : GetDefCaptionHeight() + 3;
}

// Works like Tile, but the placement also needs each child's present size, which is why the sizes
// are gathered after RestoreAll and not before: a minimized or rolled up child would report the
// wrong one.
void TspSkinForm::Cascade() {
    if (!IsMDIParent()) return;
    RestoreAll();
    TRect Area;
    GetMDIWorkArea(Area);
    std::vector<TspMDICascadeChild> Children;
    for (int I = 0; I < FForm->MDIChildCount(); ++I) {
        TCustomForm* C = FForm->MDIChildren(I);
        // The third value is false only for a bsSingle border; it goes to MDICascadeBounds
        // together with the child's size.
        Children.push_back({C->Width(), C->Height(), C->BorderStyle() != bsSingle});
    }
    // The minimum width and height are those of this component, the parent's, and serve for the
    // children as a group.
    const std::vector<TRect> Places =
        MDICascadeBounds(Children, Area.Width(), Area.Height(), CascadeStep(), GetMinWidth(), GetMinHeight());
    for (size_t I = 0; I < Places.size(); ++I)
        FForm->MDIChildren(static_cast<int>(I))->SetBoundsRect(Places[I]);
}

// Reaches only children with a skin component; a child with a plain platform frame keeps its
// state.
void TspSkinForm::MinimizeAll() {
    if (!IsMDIParent()) return;
    ForEachChildComponent(FForm, [](TCustomForm*, TspSkinForm* S) { S->SetWindowState(wsMinimized); });
}

void TspSkinForm::MaximizeAll() {
    if (!IsMDIParent()) return;
    ForEachChildComponent(FForm, [](TCustomForm*, TspSkinForm* S) { S->SetWindowState(wsMaximized); });
}

// Has two steps per child, in this order: first the window state, then the roll-up. WindowState is
// read again after SetWindowState, so a child that did not get back to normal keeps its roll-up.
// Tile and Cascade rely on this before they set bounds.
void TspSkinForm::RestoreAll() {
    if (!IsMDIParent()) return;
    ForEachChildComponent(FForm, [](TCustomForm*, TspSkinForm* S) {
        if (S->WindowState != wsNormal) S->SetWindowState(wsNormal);
        if (S->RollUpState && S->WindowState == wsNormal) S->SetRollUpState(false);
    });
}

// Runs from the last child to the first, because a child that closes may leave the list and move
// the later ones down; the indices still to be visited stay valid. A child may also refuse to
// close, and the loop then simply goes on with the next.
void TspSkinForm::CloseAll() {
    if (!IsMDIParent()) return;
    for (int I = FForm->MDIChildCount() - 1; I >= 0; --I)
        FForm->MDIChildren(I)->Close();
}

// Called after the client window has taken a new size. Children that have a window are told by
// message, so each can fit itself to the new area; the minimized ones are then put back in their
// places, which depend on that area too.
void TspSkinForm::ResizeMDIChilds() {
    if (!IsMDIParent()) return;
    for (int I = 0; I < FForm->MDIChildCount(); ++I)
        if (TCustomForm* C = FForm->MDIChildren(I); C->HandleAllocated())
            SendMessage(C->Handle(), WM_MDICHILDRESIZE, 0, 0);
    ArangeMinimizedChilds();
}

// Only the position changes: each minimized child asks its own component for its place and keeps
// its width and height.
void TspSkinForm::ArangeMinimizedChilds() {
    if (!IsMDIParent()) return;
    ForEachChildComponent(FForm, [](TCustomForm* C, TspSkinForm* S) {
        if (S->WindowState != wsMinimized) return;
        const TPoint P = S->GetMinimizeCoord();
        C->SetBounds(P.X, P.Y, C->Width(), C->Height());
    });
}

// Searches the main form's children, whichever form this component belongs to. The active child is
// preferred; otherwise the first maximized one in list order is returned, so the answer can be a
// child that is not active. Only skinned children count here.
TCustomForm* TspSkinForm::GetMaximizeMDIChild() {
    TCustomForm* Main = MainForm();
    if (!Main) return nullptr;
    if (TspSkinForm* S = GetSkinFormComponent(Main->ActiveMDIChild()); S && S->WindowState == wsMaximized)
        return Main->ActiveMDIChild();
    for (int I = 0; I < Main->MDIChildCount(); ++I)
        if (TspSkinForm* S = GetSkinFormComponent(Main->MDIChildren(I)); S && S->WindowState == wsMaximized)
            return Main->MDIChildren(I);
    return nullptr;
}

// An MDI parent shows a maximized child's caption beside its own: Editor with the child Notes
// maximized becomes Editor - [Notes]. A form that is not an MDI parent, or has no maximized child,
// gets its text back unchanged.
std::string TspSkinForm::CaptionText(const std::string& FormText) {
    if (!IsMDIParent()) return FormText;
    TCustomForm* Child = FMDIChildMaximized ? GetMaximizeMDIChild() : nullptr;
    // A child without a skinned frame is maximized by the platform.
    if (!Child)
        if (TCustomForm* Active = FForm->ActiveMDIChild(); Active && Active->WindowState() == wsMaximized)
            Child = Active;
    return Child ? FormText + " - [" + Child->Caption() + "]" : FormText;
}

// ---- the window menu ------------------------------------------------------------------------------

void TspSkinForm::AddChildToMenu(TCustomForm* Form) {
    // Needs a main form with both a skin component and a window menu; otherwise the child simply
    // gets no entry.
    TCustomForm* Main = MainForm();
    if (!Main || !GetSkinFormComponent(Main) || !Main->WindowMenu) return;
    auto* Item = new TMenuItem(this);
    // The name is the only link between entry and form: ChildItemName takes it apart again for
    // lookup, checking and clicks. A form renamed after this point is no longer found by its
    // entry.
    Item->SetName(Form->Name() + kMDIChildItemSuffix);
    Item->SetCaption(Form->Caption());
    // The handler captures this component, so the entry must not be clicked after the component is
    // gone; the component is therefore also passed to the item as its owner.
    Item->OnClick = [this](TObject* Sender) { MDIItemClick(Sender); };
    Main->WindowMenu->Add(Item);
}

// Frees the entry of Form if it has one. When the main form then has no MDI children left, the
// first child entry still found in the menu is freed as well, at most one per call.
void TspSkinForm::DeleteChildFromMenu(TCustomForm* Form) {
    TCustomForm* Main = MainForm();
    if (!Main || !Main->WindowMenu) return;
    if (TMenuItem* Item = FindChildItem(Main->WindowMenu, Form->Name())) Item->Free();
    if (Main->MDIChildCount() > 0) return;
    std::string Ignored;
    for (int I = 0; I < Main->WindowMenu->Count(); ++I)
        if (ChildItemName(Main->WindowMenu->Items(I), Ignored)) {
            // The loop ends right after the removal, since the index and count no longer fit the
            // shortened menu.
            Main->WindowMenu->Items(I)->Free();
            return;
        }
}

void TspSkinForm::UpDateChildCaptionInMenu(TCustomForm* Form) {
    TCustomForm* Main = MainForm();
    if (!Main || !Main->WindowMenu) return;
    if (TMenuItem* Item = FindChildItem(Main->WindowMenu, Form->Name())) Item->SetCaption(Form->Caption());
}

// Sets or clears the check on every child entry, so the previously active child loses its mark in
// the same pass. With no active child they are all cleared; the application's own items keep
// theirs.
void TspSkinForm::UpDateChildActiveInMenu() {
    TCustomForm* Main = MainForm();
    if (!Main || !Main->WindowMenu) return;
    TCustomForm* Active = Main->ActiveMDIChild();
    std::string Name;
    for (int I = 0; I < Main->WindowMenu->Count(); ++I)
        if (TMenuItem* Item = Main->WindowMenu->Items(I); ChildItemName(Item, Name))
            Item->SetChecked(Active && Name == Active->Name());
}

void TspSkinForm::MDIItemClick(TObject* Sender) {
    TCustomForm* Main = MainForm();
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    std::string Name;
    if (!Main || !Item || !ChildItemName(Item, Name)) return;
    // The form is looked up by name at the time of the click, not through a stored pointer, so an
    // entry whose form has gone matches nothing and does no harm. A minimized skinned child is
    // restored before it is shown.
    for (int I = 0; I < Main->MDIChildCount(); ++I) {
        TCustomForm* C = Main->MDIChildren(I);
        if (C->Name() != Name) continue;
        if (TspSkinForm* S = GetSkinFormComponent(C); S && S->WindowState == wsMinimized)
            S->SetWindowState(wsNormal);
        C->Show();
    }
}

// A child is accepted unless the handler sets Accept to false.
bool TspSkinForm::AcceptToMDITabsBar() {
    bool Accept = true;
    if (OnAcceptToMDITabsBar) OnAcceptToMDITabsBar(Accept);
    return Accept;
}

// ---- the tab bar and the menu bar ----------------------------------------------------------------

TspSkinForm::TMDITabsBarSeam& TspSkinForm::MDITabsBarSeam() {
    // One static object shared by all form components, created on first use. The tab bar's code is
    // reached only through its callbacks, and each caller checks the callback it needs, so without
    // them the bar calls do nothing.
    static TMDITabsBarSeam Seam;
    return Seam;
}

namespace {
TspSkinForm* MainComponent() {
    return GetSkinFormComponent(MainForm());
}
} // namespace

// The child's own component is asked whether it wants a tab, while the bar belongs to the main
// form's component. Only adding asks: DeleteTab and RefreshTab can therefore receive a form that
// was refused a tab.
void TspSkinForm::AddChildToBar(TCustomForm* Form) {
    if (!AcceptToMDITabsBar()) return;
    TspSkinForm* Main = MainComponent();
    if (Main && Main->MDITabsBar && MDITabsBarSeam().AddTab) MDITabsBarSeam().AddTab(Main->MDITabsBar, Form);
}

void TspSkinForm::DeleteChildFromBar(TCustomForm* Form) {
    TspSkinForm* Main = MainComponent();
    if (Main && Main->MDITabsBar && MDITabsBarSeam().DeleteTab)
        MDITabsBarSeam().DeleteTab(Main->MDITabsBar, Form);
}

void TspSkinForm::RefreshMDIBarTab(TCustomForm* Form) {
    TspSkinForm* Main = MainComponent();
    if (Main && Main->MDITabsBar && MDITabsBarSeam().RefreshTab)
        MDITabsBarSeam().RefreshTab(Main->MDITabsBar, Form);
}

void TspSkinForm::CheckMDIBar() {
    TspSkinForm* Main = MainComponent();
    if (Main && Main->MDITabsBar && MDITabsBarSeam().CheckActive)
        MDITabsBarSeam().CheckActive(Main->MDITabsBar);
}

// The bar is updated only when it reports a child main menu or a child menu; a bar showing just
// the main form's menu is left alone.
void TspSkinForm::CheckMDIMainMenu() {
    TspSkinForm* Main = MainComponent();
    TspSkinMainMenuBar* Bar = Main ? Main->MainMenuBar : nullptr;
    if (Bar && (Bar->GetChildMainMenu() || Bar->HasChildMenu())) Bar->UpDateItems();
}

// ---- the MDI client window ------------------------------------------------------------------------

struct TspSkinForm::TMDIClientHook {
    TspSkinForm* Owner = nullptr; // nullptr once the component let go: messages pass straight on
    // The procedure found in the window when the hook was set; unhandled messages go to it, and it
    // is put back on unhooking.
    WNDPROC Old = nullptr;
    // The procedure set into the window, kept to tell on unhooking whether ours is still the
    // foremost one, and to free it.
    WNDPROC Instance = nullptr;
};

// May be called repeatedly: without a client window, or with the one already hooked, nothing
// happens. If the form has got a new client window, the old hook is taken off first.
void TspSkinForm::HookMDIClient() {
    HWND Client = FForm->ClientHandle();
    if (!Client || Client == FMDIClient) return;
    UnhookMDIClient();
    auto Hook = std::make_shared<TMDIClientHook>();
    Hook->Owner = this;
    Hook->Old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(Client, GWLP_WNDPROC));
    // The instance keeps the state alive for as long as it exists.
    Hook->Instance = MakeObjectInstance([Hook](HWND H, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
        if (!Hook->Owner) return CallWindowProc(Hook->Old, H, Msg, W, L);
        TMessage M{Msg, W, L, 0};
        Hook->Owner->FormClientWindowProcHook(M);
        return M.Result;
    });
    // Nothing has been set into the window or the members yet, so a failure leaves the client
    // unhooked and a later call can try again.
    if (!Hook->Instance) return;
    SetWindowLongPtr(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Hook->Instance));
    // Both members must be set before RecalcFrame, whose messages come straight back through
    // FormClientWindowProcHook, and that uses FMDIClient and the stored old procedure.
    FMDIClientHook = std::move(Hook);
    FMDIClient = Client;
    RecalcFrame(Client);
}

// The members are emptied first, so a nested call returns at once, and clearing Owner turns the
// instance into a plain pass-through. The old procedure is put back only if ours is still the
// foremost one; otherwise restoring it would cut off whoever subclassed the window later.
void TspSkinForm::UnhookMDIClient() {
    if (!FMDIClientHook) return;
    std::shared_ptr<TMDIClientHook> Hook = std::move(FMDIClientHook);
    HWND Client = FMDIClient;
    FMDIClient = nullptr;
    Hook->Owner = nullptr;
    const bool Alive = IsWindow(Client);
    const bool Ours =
        Alive && GetWindowLongPtr(Client, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(Hook->Instance);
    if (Ours) {
        SetWindowLongPtr(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Hook->Old));
        RecalcFrame(Client);
    }
    // A procedure set in front of ours later still calls our instance: it stays, passing messages on,
    // for the window's life.
    if (Ours || !Alive) FreeObjectInstance(Hook->Instance);
}

void TspSkinForm::FormClientWindowProcHook(TMessage& Message) {
    HWND Client = FMDIClient;
    auto CallOld = [&] {
        Message.Result =
            CallWindowProc(FMDIClientHook->Old, Client, Message.Msg, Message.WParam, Message.LParam);
    };
    switch (Message.Msg) {
    case WM_SIZE: {
        // The old procedure runs first, so the client has finished its own handling of the new
        // size before the children are fitted to it.
        CallOld();
        ResizeMDIChilds();
        // A stretched or centred background is painted anew over the whole client after a resize.
        const bool Skin = FSkinInUse && FSkinData;
        if (!FLogoBitMap->Empty() ||
            (Skin && FSkinData->MDIBGPictureIndex == -1 && FSkinData->StretchEffect) ||
            (Skin && FSkinData->MDIBGPictureIndex != -1 && FSkinData->MDIBGStretchEffect)) {
            const RECT R{0, 0, FForm->ClientWidth(), FForm->ClientHeight()};
            RedrawWindow(Client, &R, nullptr, RDW_ERASE | RDW_INVALIDATE);
        }
        return;
    }
    case WM_ERASEBKGND: {
        // For WM_ERASEBKGND, WParam carries the device context to paint on. The painter is chosen
        // in order: the plain colour without a skin, then the skin's MDI background picture, then
        // PaintBG or PaintBG2 by whether the form's background index is -1.
        HDC DC = reinterpret_cast<HDC>(Message.WParam);
        if (!FSkinData || FSkinData->Empty)
            PaintMDIBGDefault(DC);
        else if (FSkinData->MDIBGPictureIndex != -1)
            PaintBG3(DC);
        else if (FSkinData->BGPictureIndex == -1)
            PaintBG(DC);
        else
            PaintBG2(DC);
        // A nonzero result tells Windows that the background is done, so it does not erase again
        // over the picture.
        Message.Result = 1;
        return;
    }
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        // For WM_NCCALCSIZE, returning 0 with the proposed rectangle untouched makes the client
        // area as large as the window, which removes the border. WM_NCPAINT then has nothing to
        // draw and is kept from the old procedure.
        Message.Result = 0;
        return;
    case WM_NCACTIVATE:
        // Lets the activation change go ahead without the old procedure, which could draw a
        // standard frame.
        Message.Result = 1;
        return;
    default:
        CallOld();
        return;
    }
}

void TspSkinForm::PaintMDIBGDefault(HDC DC) {
    PaintPlainBG(DC, clAppWorkSpace);
}
