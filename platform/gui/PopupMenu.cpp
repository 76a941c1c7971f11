// Popup menus: the item tree shown in the window system's menu windows, and the context popup of a
// control.
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Menus.h"
#include "platform/win/MenuWindow.h"

#include <set>

using namespace win;

namespace {

// The flags are tested one by one, so states combine; a disabled item gets both odDisabled and
// odGrayed.
TOwnerDrawState DrawState(UINT State) {
    TOwnerDrawState S;
    if (State & MES_SELECTED) S.Include(odSelected);
    if (State & MES_DISABLED) S += TOwnerDrawState{odDisabled, odGrayed};
    if (State & MES_CHECKED) S.Include(odChecked);
    if (State & MES_DEFAULT) S.Include(odDefault);
    return S;
}

// Runs Paint on a canvas over a DC of the menu window.
template <class F> void OnCanvas(HDC DC, F Paint) {
    // The canvas only borrows the DC and gives it up before it is destroyed, since the DC belongs
    // to the menu window.
    TCanvas Canvas;
    Canvas.SetHandle(DC);
    Paint(&Canvas);
    Canvas.SetHandle(nullptr);
}

// Turns one level of the item tree into entries and calls itself for submenus, so the whole tree
// is built before anything shows. The callbacks stored in the entries hold plain pointers to
// items, image list and bitmaps, which must therefore outlive the tracking of the menu.
void AddEntries(TMenuItem* Parent, TMenu* Menu, std::vector<MenuEntry>& Out) {
    if (Menu->AutoLineReduction == maAutomatic) Parent->RethinkLines();
    for (int I = 0; I < Parent->Count(); ++I) {
        TMenuItem* Item = Parent->Items(I);
        // The action may show, hide, enable or check the item.
        Item->InitiateAction();
        if (!Item->Visible()) continue;
        MenuEntry E;
        E.Separator = Item->IsLine();
        E.Text = Item->Caption();
        E.ShortCutText = ShortCutToText(Item->ShortCut());
        E.Id = Item->Command();
        E.Enabled = Item->Enabled();
        E.Checked = Item->Checked();
        E.Radio = Item->RadioItem();
        E.Default = Item->Default();
        TCustomImageList* Images = Menu->Images();
        // An index outside the image list, such as -1, falls through to the item's own bitmap.
        if (Images && Item->ImageIndex() >= 0 && Item->ImageIndex() < Images->Count()) {
            E.GlyphWidth = Images->Width();
            E.Glyph = [Images, Item](HDC DC, const RECT& Column, UINT State) {
                OnCanvas(DC, [&](TCanvas* C) {
                    // Centres the image in the column: for a column from 0 to 20 and a width of
                    // 16, it starts at (0 + 20 - 16) / 2 = 2.
                    Images->Draw(C, (Column.left + Column.right - Images->Width()) / 2,
                                 (Column.top + Column.bottom - Images->Height()) / 2, Item->ImageIndex(),
                                 !(State & MES_DISABLED));
                });
            };
        } else if (Item->HasBitmap()) {
            TBitmap* B = Item->Bitmap();
            E.GlyphWidth = B->Width();
            E.Glyph = [B](HDC DC, const RECT& Column, UINT) {
                OnCanvas(DC, [&](TCanvas* C) {
                    C->Draw((Column.left + Column.right - B->Width()) / 2,
                            (Column.top + Column.bottom - B->Height()) / 2, B);
                });
            };
        }
        if (Item->OnMeasureItem)
            E.Measure = [Item](HDC DC, int& Width, int& Height) {
                OnCanvas(DC, [&](TCanvas* C) { Item->OnMeasureItem(Item, C, Width, Height); });
            };
        // When both handlers are set the advanced one wins; the simple one learns only whether the
        // item is selected.
        if (Item->OnAdvancedDrawItem || Item->OnDrawItem)
            E.Draw = [Item](HDC DC, const RECT& R, UINT State) {
                OnCanvas(DC, [&](TCanvas* C) {
                    if (Item->OnAdvancedDrawItem)
                        Item->OnAdvancedDrawItem(Item, C, TRect(R), DrawState(State));
                    else
                        Item->OnDrawItem(Item, C, TRect(R), (State & MES_SELECTED) != 0);
                });
            };
        if (Item->Count() > 0) AddEntries(Item, Menu, E.Children);
        Out.push_back(std::move(E));
    }
}

// The popup menus that exist: a control's PopupMenu is a plain pointer that its menu's end does not
// reach.
std::set<const TPopupMenu*>& LiveMenus() {
    // A local static is built on first use, so a menu constructed during static initialisation
    // finds the set ready.
    static std::set<const TPopupMenu*> Menus;
    return Menus;
}

} // namespace

// Looks the address up without dereferencing it, because the menu may be gone. A stale pointer is
// also cleared in the control, so callers can use PopupMenu directly after a non-null answer.
TPopupMenu* gui_detail::LivePopupMenu(TControl* Control) {
    if (Control->PopupMenu && !LiveMenus().count(Control->PopupMenu)) Control->PopupMenu = nullptr;
    return Control->PopupMenu;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {
    LiveMenus().insert(this);
}

TPopupMenu::~TPopupMenu() {
    LiveMenus().erase(this);
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    if (Value == FPopupComponent) return;
    FPopupComponent = Value;
    // Asks to be told when the component is freed; Notification then clears the pointer. A
    // component replaced earlier may still report, which the comparison there ignores.
    if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::DoPopup(TObject* Sender) {
    if (OnPopup) OnPopup(Sender);
}

void TPopupMenu::Popup(int X, int Y) {
    FPopupPoint = Point(X, Y);
    // OnPopup must run before the entries are built, so that items it adds, hides or changes
    // appear in this menu.
    DoPopup(this);
    std::vector<MenuEntry> Entries;
    AddEntries(Items(), this, Entries);
    // Under mirrored alignment the point is where the menu's right edge goes, and the reverse.
    const bool Mirrored = BiDiMode() == bdRightToLeft;
    // Traced: paRight gives right alignment normally and left when mirrored, while paLeft gives
    // the opposite in each case; paCenter is unaffected.
    UINT Flags = Alignment == paCenter                ? TPM_CENTERALIGN
                 : (Alignment == paRight) != Mirrored ? TPM_RIGHTALIGN
                                                      : TPM_LEFTALIGN;
    if (TrackButton == tbRightButton) Flags |= TPM_RIGHTBUTTON;
    HWND Owner = nullptr;
    // Only a form whose window already exists becomes the owner; otherwise the application's
    // window serves, if there is an application.
    if (auto* C = dynamic_cast<TControl*>(FPopupComponent))
        if (TCustomForm* F = GetParentForm(C); F && F->HandleAllocated()) Owner = F->WindowHandle();
    if (!Owner && Application) Owner = Application->Handle();
    UINT Chosen = TrackMenu(Entries, Flags, POINT{X, Y}, Owner);
    // The menu has closed: the item's click may show a dialog or free the menu.
    if (Chosen) DispatchCommand(Chosen);
}

// The form's direction applies only while ParentBiDiMode is set and the popup component sits on a
// form; SetBiDiMode ends that inheritance.
TBiDiMode TPopupMenu::BiDiMode() const {
    if (!ParentBiDiMode) return FBiDiMode;
    if (auto* C = dynamic_cast<TControl*>(FPopupComponent))
        if (TCustomForm* F = GetParentForm(C)) return F->BiDiMode();
    return FBiDiMode;
}

void TPopupMenu::SetBiDiMode(TBiDiMode Value) {
    FBiDiMode = Value;
    ParentBiDiMode = false;
}

void TControl::ShowContextPopup(TPoint MousePos, bool& Handled) {
    // The position (-1, -1) marks a request from the keyboard. It goes up the parents unchanged,
    // while a mouse point is shifted into the parent's coordinates: (5, 5) in a control at (10,
    // 20) becomes (15, 25).
    bool FromKeyboard = MousePos.X == -1 && MousePos.Y == -1;
    if (gui_detail::LivePopupMenu(this) && PopupMenu->AutoPopup) {
        SendCancelMode(nullptr);
        PopupMenu->SetPopupComponent(this);
        TPoint P = ClientToScreen(FromKeyboard ? Point(0, 0) : MousePos);
        // Set before Popup, whose chosen command may run any handler; nothing of this control is
        // used after that call.
        Handled = true;
        PopupMenu->Popup(P.X, P.Y);
        return;
    }
    if (FParent)
        FParent->DoContextPopup(FromKeyboard ? MousePos : Point(MousePos.X + FLeft, MousePos.Y + FTop),
                                Handled);
}
