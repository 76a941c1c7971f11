// The MDI tab bar's tabs, hover, presses, dragging and list menus.
#include "skin/extra/SkinMDITabsBar.h"

#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/win/Messages.h"
#include "skin/controls/SkinMenuSpeedButton.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SkinDataComponent.h"

#include <algorithm>

using namespace win;

namespace {
constexpr int kDefaultBarWidth = 150;
} // namespace

TspSkinMDITabsBar::TspSkinMDITabsBar(TComponent* AOwner) : TspSkinControl(AOwner) {
    SkinDataName = "tab";
    SetBounds(Left(), Top(), kDefaultBarWidth, kMDITabsDefaultHeight);
    FDefaultFont = std::make_unique<TFont>();
    FDefaultFont->SetName("Arial");
    FDefaultFont->SetHeight(14);
    FListMenu = new TspSkinPopupMenu(this);
    // The menus are filled as they open, not as tabs come and go, so they show the captions and
    // the hidden tabs of that moment.
    FListMenu->OnPopup = [this](TObject*) { FillMenu(FListMenu, false); };
    FHiddenMenu = new TspSkinPopupMenu(this);
    FHiddenMenu->OnPopup = [this](TObject*) { FillMenu(FHiddenMenu, true); };
}

// Each child would otherwise still notify the bar after it is gone. The loop reads every tab's
// Child, which relies on Notification having removed the tabs of freed children.
TspSkinMDITabsBar::~TspSkinMDITabsBar() {
    for (auto& T : FTabs)
        T->Child->RemoveFreeNotification(this);
    FTabs.clear();
}

void TspSkinMDITabsBar::SetTabKind(TspSkinMDITabKind Value) {
    FTabKind = Value;
    if (ControlIndex != -1) Invalidate();
}

void TspSkinMDITabsBar::SetSkinForm(TspSkinForm* Value) {
    if (FSkinForm) FSkinForm->RemoveFreeNotification(this);
    FSkinForm = Value;
    if (FSkinForm) FSkinForm->FreeNotification(this);
}

// Acts at once only on an unskinned bar. With a skin the value is kept, and ChangeSkinData uses it
// when UseSkinSize is off.
void TspSkinMDITabsBar::SetDefaultHeight(int Value) {
    FDefaultHeight = Value;
    if (ControlIndex == -1 && Value > 0) SetHeight(Value);
}

void TspSkinMDITabsBar::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSkinForm) FSkinForm = nullptr;
    if (AComponent == FListButton) FListButton = nullptr;
    if (AComponent == FHiddenButton) FHiddenButton = nullptr;
    if (AComponent == FListMenu) FListMenu = nullptr;
    if (AComponent == FHiddenMenu) FHiddenMenu = nullptr;
    // A child freed while its tab is on the bar (its hiding went unseen) takes the tab with it.
    for (auto& T : FTabs)
        if (static_cast<TComponent*>(T->Child) == AComponent) {
            // DeleteTab erases from the list being walked, so the loop must stop right after it.
            DeleteTab(T->Child);
            break;
        }
}

// ---- tabs ---------------------------------------------------------------------------------------------

TspSkinMenuSpeedButton* TspSkinMDITabsBar::MakeButton(TAlign Align, int Arrow, TspSkinPopupMenu* Menu) {
    // The bar is both owner and parent, so the button is freed with the bar unless DeleteTab frees
    // it earlier.
    auto* B = new TspSkinMenuSpeedButton(this);
    B->SkinDataName = "resizetoolbutton";
    B->DrawArrow = true;
    B->ArrowKind = Arrow;
    B->SetSkinPopupMenu(Menu);
    B->SetWidth(kMDITabsButtonWidth);
    B->SetAlign(Align);
    B->SetSkinData(SkinData());
    B->SetParent(this);
    return B;
}

// A null form is ignored. A form added twice gets two tabs, as nothing here looks for an existing
// one. The list button appears with the first tab and goes with the last.
void TspSkinMDITabsBar::AddTab(TCustomForm* Form) {
    if (!Form) return;
    Form->FreeNotification(this);
    FTabs.push_back(std::make_unique<TspMDITab>(this, Form));
    if (!FListButton) FListButton = MakeButton(alLeft, kMDITabsListArrow, FListMenu);
    Invalidate();
}

void TspSkinMDITabsBar::DeleteTab(TCustomForm* Form) {
    if (FActiveTab >= 0 && FActiveTab < static_cast<int>(FTabs.size()) &&
        FTabs[static_cast<size_t>(FActiveTab)]->Child == Form) {
        // The leave event comes before the erase, while the tab handed to the handler still
        // exists.
        if (OnTabMouseLeave) OnTabMouseLeave(FTabs[static_cast<size_t>(FActiveTab)].get());
        FActiveTab = FOldActiveTab = -1;
    }
    auto It = std::find_if(FTabs.begin(), FTabs.end(), [Form](const auto& T) { return T->Child == Form; });
    if (It != FTabs.end()) {
        const int Index = static_cast<int>(It - FTabs.begin());
        FTabs.erase(It);
        // A drag of the tab that goes, or of one after it, ends here.
        if (FMoveIndex >= Index) {
            FMoveIndex = -1;
            FDown = FMoving = false;
            FMoveOffset = 0;
        }
        // The notification is kept while another tab still refers to the same form.
        if (std::none_of(FTabs.begin(), FTabs.end(), [Form](const auto& T) { return T->Child == Form; }))
            Form->RemoveFreeNotification(this);
    }
    if (FTabs.empty() && FListButton) {
        TspSkinMenuSpeedButton* B = FListButton;
        // The member is cleared before the delete, so nothing that runs during the destruction can
        // reach the button through it.
        FListButton = nullptr;
        delete B;
    }
    Invalidate();
}

void TspSkinMDITabsBar::RefreshTab(TCustomForm* Form) {
    for (auto& T : FTabs)
        if (T->Child == Form) RedrawTab(T.get());
}

// When no MDI child is active the marks stay as they were, so the last active tab keeps its look.
void TspSkinMDITabsBar::CheckActive() {
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    TCustomForm* Active = Main ? Main->ActiveMDIChild() : nullptr;
    if (!Active) return;
    for (auto& T : FTabs)
        T->Active = T->Child == Active;
    Invalidate();
}

// Uses the rectangles and visibility of the last layout. All four edges count as inside, so where
// two tabs share an edge the lower index wins: with 0 to 100 and 100 to 200, X = 100 gives the
// first.
int TspSkinMDITabsBar::GetTabIndex(int X, int Y) const {
    for (size_t I = 0; I < FTabs.size(); ++I) {
        const TspMDITab& T = *FTabs[I];
        const TRect& R = T.ObjectRect;
        if (T.Visible && X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom)
            return static_cast<int>(I);
    }
    return -1;
}

TspMDITab* TspSkinMDITabsBar::GetTab(int X, int Y) const {
    const int I = GetTabIndex(X, Y);
    return I == -1 ? nullptr : FTabs[static_cast<size_t>(I)].get();
}

// Only asks the form to close. The tab stays until DeleteTab is called for it, so a form that
// refuses to close keeps its tab.
void TspSkinMDITabsBar::DoClose(TspMDITab* Tab) {
    Tab->Child->Close();
}

int TspSkinMDITabsBar::GetCloseSize() const {
    if (!Look.Skinned() || IsNullRect(Look.Data->CloseButtonRect)) return kMDITabCloseSize;
    return Look.Data->CloseButtonRect.Width();
}

void TspSkinMDITabsBar::ClearObjects() {
    FTabs.clear();
}

// Paints straight onto the canvas at the tab's current rectangle, without a new layout. Changes
// that move tabs need Invalidate instead.
void TspSkinMDITabsBar::RedrawTab(TspMDITab* Tab) {
    if (HandleAllocated() && Tab->Visible) Tab->Draw(Canvas());
}

// ---- layout -------------------------------------------------------------------------------------------

int TspSkinMDITabsBar::StripHeight() const {
    return Look.Skinned() ? Look.Data->ClientRect.Top : 0;
}

// Writes the rectangle and visibility of each tab, which hit tests, redraws, the hidden menu and
// GetMoveIndex then read. The dragged index is passed on only once the drag has begun; a mere
// press lays the tabs out as usual.
void TspSkinMDITabsBar::CalcObjectRects() {
    FHiddenCount = 0;
    if (FTabs.empty()) return;
    TspMDITabsMetrics M;
    M.BarWidth = Width();
    M.TabHeight = TabsHeight();
    M.DefaultTabWidth = DefaultTabWidth;
    M.MinTabWidth = MinTabWidth;
    const TspMDITabsLayout L =
        LayoutMDITabs(static_cast<int>(FTabs.size()), M, FMoving ? FMoveIndex : -1, FMoveOffset);
    for (size_t I = 0; I < FTabs.size(); ++I) {
        FTabs[I]->ObjectRect = L.Rects[I];
        FTabs[I]->Visible = L.Visible[I];
    }
    FHiddenCount = L.HiddenCount;
    FRightLimit = L.RightLimit;
}

// Works from the rectangles already stored in the tabs, not from a fresh layout, so the drop
// position is judged by the last layout made. It does not look at FMoving, which MouseUp has
// cleared by then.
int TspSkinMDITabsBar::GetMoveIndex() const {
    if (FMoveIndex < 0 || FTabs.empty()) return -1;
    TspMDITabsLayout L;
    for (const auto& T : FTabs) {
        L.Rects.push_back(T->ObjectRect);
        L.Visible.push_back(T->Visible);
    }
    return MDITabMoveIndex(L, FMoveIndex, FMoveOffset);
}

void TspSkinMDITabsBar::AdjustClientRect(TRect& Rect) {
    TspSkinControl::AdjustClientRect(Rect);
    // Keeps aligned children, such as the list button, off the strip at the bottom of a skinned
    // bar of this kind.
    if (ControlIndex != -1 && FTabKind == sptkTab) Rect.Bottom -= StripHeight();
}

// ---- skin ---------------------------------------------------------------------------------------------

void TspSkinMDITabsBar::GetSkinData() {
    TspSkinControl::GetSkinData();
    // An entry that cannot be bound as a tab look counts as no skin. This keeps the rule that a
    // ControlIndex other than -1 means Look.Data may be used, as ChangeSkinData does.
    if (ControlIndex != -1 && !BindTabLook(SkinData(), SkinDataName, Look)) ControlIndex = -1;
    if (ControlIndex == -1) Look = TspTabLook{};
}

void TspSkinMDITabsBar::ChangeSkinData() {
    TspSkinControl::ChangeSkinData();
    FCloseSize = GetCloseSize();
    // With a tab 24 high and a strip of 4, an sptkTab bar becomes 28 high and other kinds 24. The
    // default height applies without a skin or with UseSkinSize off, and a default of zero or less
    // leaves the height alone.
    if (ControlIndex != -1 && UseSkinSize)
        SetHeight(Look.Data->TabRect.Height() + (FTabKind == sptkTab ? StripHeight() : 0));
    else if (FDefaultHeight > 0)
        SetHeight(FDefaultHeight);
    if (FListButton) FListButton->SetSkinData(SkinData());
    if (FHiddenButton) FHiddenButton->SetSkinData(SkinData());
    Invalidate();
    Realign();
}

// ---- mouse --------------------------------------------------------------------------------------------

void TspSkinMDITabsBar::TestActive(int X, int Y) {
    // Compares the tab under the pointer with the one of the previous call, and sends the leave
    // event before the enter event. Coordinates that hit no tab, as on mouse leave, give -1 and
    // only end the old hover.
    const int New = GetTabIndex(X, Y);
    const bool Changed = New != FOldActiveTab;
    FActiveTab = New;
    if (Changed) {
        // The remembered index may be -1 or lie past the end if tabs have gone since the last
        // call.
        if (FOldActiveTab >= 0 && FOldActiveTab < static_cast<int>(FTabs.size())) {
            TspMDITab* Old = FTabs[static_cast<size_t>(FOldActiveTab)].get();
            if (Old->Visible) {
                Old->MouseIn = false;
                RedrawTab(Old);
                if (OnTabMouseLeave) OnTabMouseLeave(Old);
            }
        }
        if (New != -1) {
            TspMDITab* T = FTabs[static_cast<size_t>(New)].get();
            T->MouseIn = true;
            RedrawTab(T);
            if (OnTabMouseEnter) OnTabMouseEnter(T);
        }
        FOldActiveTab = New;
    }
    if (ShowCloseButtons && New != -1) {
        TspMDITab* T = FTabs[static_cast<size_t>(New)].get();
        // The stored rectangle belongs to the tab, so a copy is placed by the tab's corner before
        // the test.
        TRect C = T->Close.Rect;
        MoveRect(C, T->ObjectRect.Left, T->ObjectRect.Top);
        const bool In = RectHas(C, X, Y);
        if (In && !T->Close.MouseIn) {
            T->Close.MouseIn = true;
            RedrawTab(T);
        } else if (!In && T->Close.MouseIn) {
            // Leaving the button also drops the press, so sliding off it and back before the
            // release does not close the child.
            T->Close.MouseIn = T->Close.Pressed = false;
            RedrawTab(T);
        }
    }
    // The block above looks only at the tab now under the pointer, so close buttons left lit on
    // other tabs are put out here, with one repaint for all of them.
    if (ShowCloseButtons && Changed) {
        bool Reset = false;
        for (size_t I = 0; I < FTabs.size(); ++I)
            if (static_cast<int>(I) != New && FTabs[I]->Close.MouseIn) {
                FTabs[I]->Close.MouseIn = FTabs[I]->Close.Pressed = false;
                Reset = true;
            }
        if (Reset) Invalidate();
    }
}

void TspSkinMDITabsBar::ShowChild(TCustomForm* Child) {
    // A minimized child is restored through its skin component first, and then shown.
    if (TspSkinForm* S = GetSkinFormComponent(Child); S && S->WindowState == wsMinimized)
        S->SetWindowState(wsNormal);
    Child->Show();
}

void TspSkinMDITabsBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinControl::MouseDown(Button, Shift, X, Y);
    const int Index = GetTabIndex(X, Y);
    if (Index == -1) return;
    TspMDITab* T = FTabs[static_cast<size_t>(Index)].get();
    if (Button == mbLeft) {
        // The child comes up on the press, not on the release, even when the press is on the close
        // button.
        ShowChild(T->Child);
        FDown = true;
        // Without MoveTabs the index stays -1, and MouseMove then never starts a drag.
        if (MoveTabs) FMoveIndex = Index;
        FDownX = X;
        FMoveOffset = 0;
        if (OnTabMouseDown) OnTabMouseDown(Button, Shift, T);
        if (!ShowCloseButtons) return;
        TRect C = T->Close.Rect;
        MoveRect(C, T->ObjectRect.Left, T->ObjectRect.Top);
        if (RectHas(C, X, Y)) {
            // A press on the close button disarms the drag, so the two cannot both follow from one
            // press. MouseUp closes the child only if Pressed is still set.
            FDown = false;
            FMoveIndex = -1;
            T->Close.MouseIn = T->Close.Pressed = true;
            RedrawTab(T);
        } else {
            T->Close.MouseIn = T->Close.Pressed = false;
        }
        return;
    }
    if (Button == mbRight) {
        TspSkinForm* ChildSkin = GetSkinFormComponent(T->Child);
        // The child's system menu needs a skin component on the child's form and on the bar's,
        // each with its menus. It opens at the pointer, hence the rectangle of no size, and
        // prefers the separate menu skin to the form's own.
        if (SupportChildMenus && ChildSkin && FSkinForm) {
            TspSkinFormMenus* ChildMenus = TspSkinFormMenus::Of(ChildSkin);
            TspSkinFormMenus* Menus = TspSkinFormMenus::Of(FSkinForm);
            if (ChildMenus && Menus) {
                const TPoint P = ClientToScreen(TPoint{X, Y});
                TspSkinData* Skin =
                    FSkinForm->MenusSkinData() ? FSkinForm->MenusSkinData() : FSkinForm->SkinData();
                Menus->PopupForControl(Parent(), Skin, TRect{P.X, P.Y, P.X, P.Y}, ChildMenus->GetSystemMenu(),
                                       false);
            }
        }
        if (OnTabMouseDown) OnTabMouseDown(Button, Shift, T);
    }
}

void TspSkinMDITabsBar::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinControl::MouseMove(Shift, X, Y);
    // The first horizontal move starts the drag; a purely vertical one does not. Pressed at 120
    // and moved to 150, the tab is offset by 30. Hover is not tracked while dragging.
    if (FDown && FMoveIndex != -1 && !FMoving && X != FDownX) FMoving = true;
    if (FMoving) {
        FMoveOffset = X - FDownX;
        Invalidate();
    } else {
        TestActive(X, Y);
    }
}

// The order of the tabs changes only in MouseUp, so dropping the offset here puts a dragged tab
// back in its place.
void TspSkinMDITabsBar::CancelPress() {
    const bool Held = FDown || FMoving;
    FDown = FMoving = false;
    FMoveIndex = -1;
    FDownX = FMoveOffset = 0;
    for (auto& T : FTabs)
        T->Close.Pressed = false;
    if (Held) Invalidate();
}

void TspSkinMDITabsBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FDown = false;
    if (FMoving) {
        FMoving = false;
        // Must come before the index and offset are reset, as the target is worked out from both.
        const int Target = GetMoveIndex();
        if (Target != -1 && Target != FMoveIndex) {
            // The target counts positions after the tab is taken out. Moving tab 0 of A B C D to 2
            // leaves B C D after the erase, and the insert gives B C A D.
            auto Tab = std::move(FTabs[static_cast<size_t>(FMoveIndex)]);
            FTabs.erase(FTabs.begin() + FMoveIndex);
            FTabs.insert(FTabs.begin() + Target, std::move(Tab));
        }
        FMoveIndex = -1;
        FDownX = FMoveOffset = 0;
        // The hover indexes refer to the old order, so they are forgotten and the next move finds
        // the tab afresh.
        FActiveTab = FOldActiveTab = -1;
        Invalidate();
    } else {
        FMoveIndex = -1;
        if (TspMDITab* T = GetTab(X, Y); T && OnTabMouseUp) OnTabMouseUp(Button, Shift, T);
    }
    if (Button == mbLeft && ShowCloseButtons)
        if (TspMDITab* T = GetTab(X, Y)) {
            TRect C = T->Close.Rect;
            MoveRect(C, T->ObjectRect.Left, T->ObjectRect.Top);
            // The child closes only if the press began on the button and was not dropped on the
            // way.
            if (RectHas(C, X, Y) && T->Close.Pressed) {
                T->Close.MouseIn = true;
                T->Close.Pressed = false;
                // The redraw comes before the close, because closing can remove the tab, and T
                // must not be touched after that.
                RedrawTab(T);
                DoClose(T);
            } else {
                T->Close.MouseIn = T->Close.Pressed = false;
            }
        }
    TspSkinControl::MouseUp(Button, Shift, X, Y);
}

void TspSkinMDITabsBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSELEAVE:
        TspSkinControl::Dispatch(Message);
        // A drag goes on outside the bar, so hover is cleared only when none is running.
        if (!FMoving) TestActive(-1, -1);
        return;
    case WM_MOVE:
        TspSkinControl::Dispatch(Message);
        // A transparent bar depends on what lies behind it, so a move makes its picture stale.
        // ControlIndex is tested first, since SkinData() may be used only with a skin.
        if (Align() == alNone && ControlIndex != -1 && SkinData()->MDITabsTransparent) Invalidate();
        return;
    case WM_CHECKPARENTBG:
        if (ControlIndex != -1 && SkinData()->MDITabsTransparent) Invalidate();
        return;
    default:
        TspSkinControl::Dispatch(Message);
    }
}

// ---- the list menus -----------------------------------------------------------------------------------

void TspSkinMDITabsBar::FillMenu(TspSkinPopupMenu* Menu, bool HiddenOnly) {
    Menu->SetSkinData(SkinData());
    Menu->Items()->Clear();
    const char* Suffix = HiddenOnly ? kMDIChildBarHiddenItemSuffix : kMDIChildBarItemSuffix;
    for (auto& T : FTabs) {
        if (HiddenOnly && T->Visible) continue;
        auto* Item = new TMenuItem(this);
        // The name carries the child's name to MenuItemClick. Items of both menus have the bar as
        // owner, so the different suffixes keep their names apart when a hidden tab is in both.
        Item->SetName(T->Child->Name() + Suffix);
        Item->SetCaption(T->Child->Caption());
        Item->SetRadioItem(true);
        Item->SetGroupIndex(0);
        Item->SetChecked(T->Active);
        Item->OnClick = [this](TObject* Sender) { MenuItemClick(Sender); };
        Menu->Items()->Add(Item);
    }
}

// Turns the item's name back into the child's and looks it up among the main form's children, so a
// child gone since the menu opened is simply not found. Without a skin form the click does
// nothing.
void TspSkinMDITabsBar::MenuItemClick(TObject* Sender) {
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    TCustomForm* Main = FSkinForm ? FSkinForm->Form() : nullptr;
    if (!Item || !Main) return;
    std::string Name = Item->Name();
    // The hidden items' suffix starts with the list items': the longer one is tried first.
    for (const char* Suffix : {kMDIChildBarHiddenItemSuffix, kMDIChildBarItemSuffix})
        if (const auto At = Name.find(Suffix); At != std::string::npos) {
            Name.erase(At, std::char_traits<char>::length(Suffix));
            break;
        }
    for (int I = 0; I < Main->MDIChildCount(); ++I)
        if (Main->MDIChildren(I)->Name() == Name) ShowChild(Main->MDIChildren(I));
}

// ---- the form components' seam ------------------------------------------------------------------------

void InstallSkinMDITabsBar() {
    // The reference matters: the hooks must be set in the shared seam, not in a copy. Form code
    // that works through the seam reaches the bar only after this has run.
    TspSkinForm::TMDITabsBarSeam& Seam = TspSkinForm::MDITabsBarSeam();
    Seam.AddTab = [](TspSkinMDITabsBar* B, TCustomForm* F) { B->AddTab(F); };
    Seam.DeleteTab = [](TspSkinMDITabsBar* B, TCustomForm* F) { B->DeleteTab(F); };
    Seam.RefreshTab = [](TspSkinMDITabsBar* B, TCustomForm* F) { B->RefreshTab(F); };
    Seam.CheckActive = [](TspSkinMDITabsBar* B) { B->CheckActive(); };
}
