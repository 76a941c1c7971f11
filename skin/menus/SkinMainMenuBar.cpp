// The skinned main menu bar: its items and buttons, layout, painting, hover and press routing, and
// the menu mode the form component drives from the keyboard.
#include "skin/menus/SkinMainMenuBar.h"

#include "platform/gui/Forms.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinObjectData.h"
#include "skin/model/SkinViewData.h"

#include <algorithm>

using namespace win;

namespace {
// The arrow on the scroll marker points right.
constexpr int kMarkerArrowRight = 2;

// Right and bottom edges lie outside, so a point on the border of two adjoining rectangles belongs
// to one of them.
bool RectHas(const TRect& R, int X, int Y) {
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}
} // namespace

// Registering for free notification is what lets Notification clear the pointer when the skin data
// is destroyed first.
void TspSkinMainMenu::SetSkinData(TspSkinData* Value) {
    if (FSkinData) FSkinData->RemoveFreeNotification(this);
    FSkinData = Value;
    if (FSkinData) FSkinData->FreeNotification(this);
}

void TspSkinMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMainMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinData) FSkinData = nullptr;
}

TspSkinMainMenuBar::TspSkinMainMenuBar(TComponent* AOwner) : TspSkinControl(AOwner) {
    FDefItemFont = std::make_unique<TFont>();
    FDefItemFont->SetName("Arial");
    FDefItemFont->SetHeight(14);
    FDefItemFont->SetColor(clBtnText);
    SkinDataName = "mainmenubar";
    SetAlign(alTop);
    SetHeight(kMenuBarDefaultHeight);
    // The timers are owned by the bar and start switched off. The step is kept as a member pointer
    // and called on this bar at each tick.
    auto MakeTimer = [this](unsigned Interval, void (TspSkinMainMenuBar::*Step)()) {
        auto* T = new TTimer(this);
        T->SetEnabled(false);
        T->SetInterval(Interval);
        T->SetOnTimer([this, Step](TObject*) { (this->*Step)(); });
        return T;
    };
    FMouseTimer = MakeTimer(kMenuBarMouseInterval, &TspSkinMainMenuBar::TestMouse);
    FMorphTimer = MakeTimer(kMenuBarMorphInterval, &TspSkinMainMenuBar::TestMorph);
    FAnimateTimer = MakeTimer(kMenuBarMorphInterval, &TspSkinMainMenuBar::TestAnimate);
}

// The timers are stopped before the objects go, because their steps walk Objects and the timers
// themselves live on until the base class frees its components.
TspSkinMainMenuBar::~TspSkinMainMenuBar() {
    for (TTimer* T : {FMouseTimer, FMorphTimer, FAnimateTimer})
        T->SetEnabled(false);
    Objects.clear();
}

TspSkinFormMenus* TspSkinMainMenuBar::FormMenus() const {
    return FSkinForm ? TspSkinFormMenus::Of(FSkinForm) : nullptr;
}

// The pointers are borrowed from Objects and go stale as soon as the menu is rebuilt, so take a
// fresh list rather than keeping one.
std::vector<TspSkinMainMenuBarItem*> TspSkinMainMenuBar::Items() const {
    std::vector<TspSkinMainMenuBarItem*> Out;
    for (const auto& O : Objects)
        if (auto* I = dynamic_cast<TspSkinMainMenuBarItem*>(O.get())) Out.push_back(I);
    return Out;
}

// Compares addresses without following the pointer, so it can be asked about an object that may
// already have been destroyed; MouseDown relies on this.
int TspSkinMainMenuBar::IndexOf(const TspMenuBarObject* O) const {
    for (size_t I = 0; I < Objects.size(); ++I)
        if (Objects[I].get() == O) return static_cast<int>(I);
    return -1;
}

// ---- properties ---------------------------------------------------------------------------------------

void TspSkinMainMenuBar::SetDefItemFont(TFont* Value) {
    FDefItemFont->Assign(Value);
    if (ControlIndex == -1) Invalidate();
}

void TspSkinMainMenuBar::SetDefaultWidth(int Value) {
    FDefaultWidth = Value;
    // With a skin the stored default has no effect on the current size; zero or a negative value
    // is kept but not applied.
    if (ControlIndex == -1 && Value > 0) SetWidth(Value);
}

void TspSkinMainMenuBar::SetDefaultHeight(int Value) {
    FDefaultHeight = Value;
    if (ControlIndex == -1 && Value > 0) SetHeight(Value);
}

void TspSkinMainMenuBar::SetSkinForm(TspSkinForm* Value) {
    if (FSkinForm) FSkinForm->RemoveFreeNotification(this);
    FSkinForm = Value;
    if (FSkinForm) FSkinForm->FreeNotification(this);
}

// The bar items point at the menu's own items, so a change of menu has to rebuild them and not
// just repaint.
void TspSkinMainMenuBar::SetMainMenu(TMainMenu* Value) {
    if (FMainMenu) FMainMenu->RemoveFreeNotification(this);
    FMainMenu = Value;
    if (FMainMenu) FMainMenu->FreeNotification(this);
    CreateMenu();
    Invalidate();
}

void TspSkinMainMenuBar::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The bar items hold plain pointers into the dying menu, so they are dropped together with it.
    if (AComponent == FMainMenu) {
        FMainMenu = nullptr;
        ClearObjects();
    }
    if (AComponent == FMergeMenu) FMergeMenu = nullptr;
    if (AComponent == FSkinForm) FSkinForm = nullptr;
}

// ---- menu content -------------------------------------------------------------------------------------

void TspSkinMainMenuBar::Merge(TMainMenu* Menu) {
    FMergeMenu = Menu;
    UpDateItems();
}

void TspSkinMainMenuBar::UnMerge() {
    FMergeMenu = nullptr;
    UpDateItems();
}

void TspSkinMainMenuBar::UpDateItems() {
    CreateMenu();
    Invalidate();
    ActiveIndex = OldActiveIndex = -1;
    // The pointer may be resting on the bar while the items are replaced; the timer's next tick
    // finds the item under it and highlights it without waiting for a mouse move.
    FMouseTimer->SetEnabled(true);
}

void TspSkinMainMenuBar::UpDateEnabledItems() {
    // For an item that does not fit, the menu's state goes into SavedEnabled and Enabled is left
    // as it is.
    for (TspSkinMainMenuBarItem* I : Items())
        if (I->MenuItem) (I->Fits ? I->Enabled : I->SavedEnabled) = I->MenuItem->Enabled();
    Invalidate();
}

// An explicitly merged menu wins. Otherwise the first main menu among the active MDI child's
// components is taken, and null is returned when there is no main form, no active child or no such
// component.
TMainMenu* TspSkinMainMenuBar::GetChildMainMenu() {
    if (FMergeMenu) return FMergeMenu;
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    TCustomForm* Child = Main ? Main->ActiveMDIChild() : nullptr;
    if (!Child) return nullptr;
    for (int I = 0; I < Child->ComponentCount(); ++I)
        if (auto* M = dynamic_cast<TMainMenu*>(Child->Components(I))) return M;
    return nullptr;
}

void TspSkinMainMenuBar::ClearObjects() {
    Objects.clear();
    ButtonCount = 0;
    ActiveIndex = OldActiveIndex = CaptureIndex = -1;
}

bool TspSkinMainMenuBar::WantsChildMenu() const {
    TCustomForm* F = GetParentForm(const_cast<TspSkinMainMenuBar*>(this));
    return FMergeMenu || (FSkinForm && F && F->FormStyle() == fsMDIForm);
}

// Null stands for no skin, an empty skin or an unknown name. Callers put the result through
// dynamic_cast, so an entry of another kind ends up as null for them too.
const TspDataSkinObject* TspSkinMainMenuBar::FindObjectData(const std::string& Name) const {
    TspSkinData* S = SkinData();
    if (!S || S->Empty) return nullptr;
    const int I = S->GetIndex(Name);
    return I == -1 ? nullptr : S->ObjectList[static_cast<size_t>(I)].get();
}

// Rebuilds the whole object list from the menus. Everything is cleared first, so a bar without a
// main menu ends up empty, and object pointers or indexes kept from before the call are no longer
// valid.
void TspSkinMainMenuBar::CreateMenu() {
    ClearObjects();
    TMainMenu* Child = FSkinForm && WantsChildMenu() ? GetChildMainMenu() : nullptr;
    if (!FMainMenu) return;
    const auto* ItemData = dynamic_cast<const TspDataSkinMainMenuBarItem*>(FindObjectData(MenuBarItem));
    FHasChildMenu = Child != nullptr;
    // A merged bar shows every item of both menus: the arrow would list only the form's.
    if (Child) ScrollMenu = false;
    std::vector<TMenuItem*> Shown;
    if (Child) {
        Shown = MergedMainMenuItems(FMainMenu->Items(), Child->Items());
    } else {
        for (int I = 0; I < FMainMenu->Items()->Count(); ++I)
            if (FMainMenu->Items()->Items(I)->Visible()) Shown.push_back(FMainMenu->Items()->Items(I));
    }
    // Objects keeps the order in which the menu shows its items; the keyboard stepping in
    // NextMainMenuItem and PriorMainMenuItem follows it.
    for (TMenuItem* M : Shown) {
        auto O = std::make_unique<TspSkinMainMenuBarItem>(this, ItemData);
        O->IDName = M->Name();
        O->Enabled = O->SavedEnabled = M->Enabled();
        O->MenuItem = M;
        Objects.push_back(std::move(O));
    }
    // ClearObjects has removed the child's buttons along with the items, so they are put back
    // while a child is still maximized.
    if (FChildMaximized) {
        AddButtons();
        if (TspSkinForm* C = GetMDIChildSkinFormComponent()) CheckButtons(C->BorderIcons());
    }
}

// ---- a maximized child's buttons ------------------------------------------------------------------------

void TspSkinMainMenuBar::MDIChildMaximize() {
    // A second call must not get through: it would insert another four buttons, and CalcRects
    // places them only when there are exactly four.
    if (FChildMaximized) return;
    FChildMaximized = true;
    // The buttons go in at the front and shift the items, so that item 0 becomes item 4; indexes
    // taken before would point at the wrong objects.
    ActiveIndex = OldActiveIndex = CaptureIndex = -1;
    AddButtons();
    if (TspSkinForm* C = GetMDIChildSkinFormComponent()) CheckButtons(C->BorderIcons());
    Invalidate();
}

void TspSkinMainMenuBar::MDIChildRestore() {
    TspSkinForm* C = GetMDIChildSkinFormComponent();
    // The buttons are removed only when no child form component is found any more. While there is
    // one, the call merely brings their enabled states up to date.
    if (!C) {
        if (!FChildMaximized) return;
        FChildMaximized = false;
        DeleteButtons();
        Invalidate();
        return;
    }
    CheckButtons(C->BorderIcons());
}

// Each button is inserted at the front, so the finished order is the reverse of the table:
// SysMenu, Close, Max, Min, followed by the menu items. CalcRects, CheckButtons and DeleteButtons
// depend on the buttons being the first ButtonCount objects.
void TspSkinMainMenuBar::AddButtons() {
    ButtonCount = 0;
    struct TRole {
        TspMenuBarButtonRole Role;
        const char* DefaultName;
        const std::string* SkinName;
    };
    const TRole Roles[] = {{TspMenuBarButtonRole::Min, "MinButton", &MinButton},
                           {TspMenuBarButtonRole::Max, "MaxButton", &MaxButton},
                           {TspMenuBarButtonRole::Close, "CloseButton", &CloseButton},
                           {TspMenuBarButtonRole::SysMenu, "SysMenuButton", &SysMenuButton}};
    for (const TRole& R : Roles) {
        // A skinned bar looks the button up under the name its skin gives; without a skin the
        // fixed name just serves as the object's IDName.
        const std::string Name = Skinned ? *R.SkinName : R.DefaultName;
        const auto* D = dynamic_cast<const TspDataSkinMainMenuBarButton*>(FindObjectData(Name));
        auto B = std::make_unique<TspSkinMainMenuBarButton>(this, D);
        B->IDName = Name;
        // A button the skin does not describe acts by its role, never by the field's close default.
        B->Command = MainMenuBarButtonCommand(R.Role, D);
        Objects.insert(Objects.begin(), std::move(B));
        ++ButtonCount;
    }
}

void TspSkinMainMenuBar::DeleteButtons() {
    const int N = std::min(ButtonCount, static_cast<int>(Objects.size()));
    Objects.erase(Objects.begin(), Objects.begin() + N);
    // Removing objects from the front moves the items down, so the old indexes cannot be kept.
    ActiveIndex = OldActiveIndex = CaptureIndex = -1;
    ButtonCount = 0;
}

void TspSkinMainMenuBar::CheckButtons(TspBorderIcons Icons) {
    for (int I = 0; I < ButtonCount && I < static_cast<int>(Objects.size()); ++I) {
        // The cast is unchecked and holds because AddButtons keeps the buttons ahead of the items.
        auto* B = static_cast<TspSkinMainMenuBarButton*>(Objects[static_cast<size_t>(I)].get());
        B->Enabled = true;
        // Only the minimize and system menu buttons depend on the border icons; the other two stay
        // enabled whatever the child's icons are.
        if (B->Command == cmMinimize && !Icons.Contains(TspBorderIcon::biMinimize)) B->Enabled = false;
        if (B->Command == cmSysMenu && !Icons.Contains(TspBorderIcon::biSystemMenu)) B->Enabled = false;
    }
}

// ---- menu mode ------------------------------------------------------------------------------------------

void TspSkinMainMenuBar::MenuEnter() {
    // Set even when the bar has no items. From here on TestActive keeps an item highlighted when
    // the pointer moves off it.
    MenuActive = true;
    const auto All = Items();
    if (All.empty()) return;
    TspSkinMainMenuBarItem* First = All.front();
    // An item that is already highlighted, by the mouse for instance, is preferred to the first
    // one, so entering menu mode does not make the highlight jump.
    for (TspSkinMainMenuBarItem* I : All)
        if (I->Active) {
            First = I;
            break;
        }
    First->MouseEnter();
    if (TspSkinFormMenus* FM = FormMenus()) FM->EnterMainMenu();
}

// The pressed item goes back to being highlighted rather than idle, so keyboard movement can carry
// on from it. The state is set directly, without going through MouseEnter.
void TspSkinMainMenuBar::MenuClose() {
    for (TspSkinMainMenuBarItem* I : Items())
        if (I->Down) {
            I->Down = false;
            I->Active = I->MouseIn = true;
            if (I->EnableMorphing()) I->MorphKf = 1;
            DrawSkinObject(I);
            return;
        }
}

void TspSkinMainMenuBar::MenuExit() {
    MenuActive = false;
    // Resets the first item found down or highlighted and stops there. The flags are cleared
    // before drawing, so the item is drawn in its idle state.
    for (TspSkinMainMenuBarItem* I : Items()) {
        if (!I->Down && !I->Active) continue;
        I->Down = I->Active = I->MouseIn = false;
        if (I->EnableMorphing()) I->MorphKf = 1;
        if (!I->EnableAnimation() || I->InActiveAnimation) {
            I->Redraw();
        } else {
            // An animated item is put straight back to its first frame instead of running
            // backwards through the animation timer.
            I->CurrentFrame = 0;
            DrawSkinObject(I);
        }
        break;
    }
    // With no index remembered, the next TestActive treats the item under the pointer as newly
    // entered and highlights it again.
    ActiveIndex = OldActiveIndex = -1;
}

namespace {
// Moves the highlight to the next usable item in Order after the current one, wrapping round.
void StepBarItem(std::vector<TspSkinMainMenuBarItem*> Order) {
    auto Usable = [](TspSkinMainMenuBarItem* I) { return I->Enabled && I->Fits; };
    // With nothing highlighted the search starts at the front of Order.
    size_t Start = 0;
    for (size_t K = 0; K < Order.size(); ++K)
        if (Usable(Order[K]) && (Order[K]->Active || Order[K]->Down)) {
            Order[K]->MouseLeave();
            Start = K + 1;
            break;
        }
    // With three items and the last one current, Start is 3 and the first try is 3 % 3 = 0, the
    // first item. The loop tries each item once, so a sole usable item is left and entered again,
    // and an empty list never reaches the modulo.
    for (size_t N = 0; N < Order.size(); ++N)
        if (TspSkinMainMenuBarItem* I = Order[(Start + N) % Order.size()]; Usable(I)) {
            I->MouseEnter();
            return;
        }
}
} // namespace

void TspSkinMainMenuBar::NextMainMenuItem() {
    StepBarItem(Items());
}

// Steps through a reversed copy of the pointers, leaving Objects in its own order. With nothing
// highlighted this begins at the last usable item.
void TspSkinMainMenuBar::PriorMainMenuItem() {
    auto All = Items();
    std::reverse(All.begin(), All.end());
    StepBarItem(std::move(All));
}

// Return acts as a left press on an item that is down and has no submenu, or on a highlighted item
// while no popup is open. True tells the caller that an item took the key.
bool TspSkinMainMenuBar::CheckReturnKey() {
    TspSkinFormMenus* FM = FormMenus();
    if (!FM) return false;
    for (TspSkinMainMenuBarItem* I : Items()) {
        const bool DownLeaf = I->Down && I->MenuItem && I->MenuItem->Count() == 0;
        if (!DownLeaf && !(I->Active && !FM->InPopup())) continue;
        I->Active = false;
        I->MouseDown(0, 0, mbLeft);
        return true;
    }
    return false;
}

bool TspSkinMainMenuBar::FindHotKeyItem(int Key) {
    TspSkinFormMenus* FM = FormMenus();
    TCustomForm* F = GetParentForm(this);
    if (!FM || Objects.empty() || !F || !F->Visible()) return false;
    for (TspSkinMainMenuBarItem* I : Items()) {
        if (!I->Enabled || !I->Fits || !I->MenuItem ||
            !IsAccel(static_cast<WPARAM>(Key), I->MenuItem->Caption()))
            continue;
        I->MouseEnter();
        // While a popup is open, an item with a submenu gets MouseEnter alone; a press follows
        // only for an item without one. With no popup open both kinds are pressed.
        if (!FM->InPopup() || I->MenuItem->Count() == 0) I->MouseDown(0, 0, mbLeft);
        return true;
    }
    return false;
}

// Runs when the bar receives WM_CLOSESKINMENU.
void TspSkinMainMenuBar::CloseSysMenu() {
    for (int K = 0; K < static_cast<int>(Objects.size()); ++K) {
        auto* B = dynamic_cast<TspSkinMainMenuBarButton*>(Objects[static_cast<size_t>(K)].get());
        if (!B || B->Command != cmSysMenu || !B->Down) continue;
        B->Down = false;
        // A button that is still the active object keeps its highlight; otherwise that is cleared
        // along with the pressed state.
        if (K != ActiveIndex) B->Active = B->MouseIn = false;
        B->Redraw();
    }
}

// ---- drawing --------------------------------------------------------------------------------------------

void TspSkinMainMenuBar::DrawSkinObject(TspMenuBarObject* Object) {
    // Drawing outside a paint needs the window's canvas, so without a handle the request is
    // dropped; the later paint draws the current state.
    if (!HandleAllocated()) return;
    // A transparent item has no background of its own to cover its previous look, so the whole bar
    // is painted again.
    if (Skinned && ItemTransparent && dynamic_cast<TspSkinMainMenuBarItem*>(Object)) {
        Repaint();
        return;
    }
    if (Object->Visible) Object->Draw(Canvas());
}

void TspSkinMainMenuBar::CalcRects() {
    ItemsArea = MainMenuBarItemsArea(Skinned, SkinRect, ItemsRect, Width(), Height());
    // The arrays below are fixed at four and the casts assume buttons, so anything but the full
    // set is left unplaced.
    if (!FChildMaximized || ButtonCount != 4 || Objects.size() < 4) return;
    TSize Sizes[4];
    for (int I = 0; I < 4; ++I) {
        auto* B = static_cast<TspSkinMainMenuBarButton*>(Objects[static_cast<size_t>(I)].get());
        Sizes[I] = Skinned && B->Skinned ? TSize{B->SkinRect.Width(), B->SkinRect.Height()} : TSize{0, 0};
    }
    const TspMenuBarButtonPlaces P = PlaceMainMenuBarButtons(ItemsArea, Sizes);
    // Listed in the order AddButtons leaves in Objects, not in the order of its table; the two
    // must change together.
    const TRect Places[4] = {P.SysMenu, P.Close, P.Max, P.Min};
    for (int I = 0; I < 4; ++I)
        Objects[static_cast<size_t>(I)]->ObjectRect = Places[I];
}

void TspSkinMainMenuBar::DrawMarker(TCanvas* C) {
    const TColor Color = Skinned ? (MarkerActive ? TrackMarkActiveColor : TrackMarkColor)
                                 : (MarkerActive ? clBtnText : clBtnShadow);
    DrawArrowImage(C, GetMarkerRect(), Color, kMarkerArrowRight);
}

// Everything is composed in a bitmap and copied to the target in one step, so the cleared
// background never shows on screen. The skin data is read again first, since the choice of
// background depends on it.
void TspSkinMainMenuBar::PaintMenuBar(TCanvas* Target) {
    GetSkinData();
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(Width(), Height());
    TCanvas* C = B.Canvas();
    if (ControlIndex == -1 || !Picture) {
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(TRect{0, 0, Width(), Height()});
    } else if (SkinData()->MainMenuBarTransparent) {
        GetParentImage(this, C);
    } else {
        // The first two arguments are the widths of the skin picture's left and right ends: a
        // SkinRect 200 wide with an ItemsRect from 10 to 180 gives 10 and 20.
        CreateHSkinImage(ItemsRect.Left, SkinRect.Width() - ItemsRect.Right, &B, Picture, SkinRect, Width(),
                         Height(), StretchEffect);
    }
    // The buttons need their rectangles before they draw.
    CalcRects();
    // Cleared before the objects draw and tested after, so the marker depends on what this pass of
    // drawing found, and it is painted on top of the items.
    HasHiddenItems = false;
    for (const auto& O : Objects)
        if (O->Visible) O->Draw(C);
    if (HasHiddenItems && ScrollMenu) DrawMarker(C);
    Target->Draw(0, 0, &B);
}

void TspSkinMainMenuBar::Paint() {
    PaintMenuBar(Canvas());
}

// ---- hover and presses ----------------------------------------------------------------------------------

void TspSkinMainMenuBar::TestActive(int X, int Y) {
    // Moves the highlight to whatever lies at the given point. Callers pass -1, -1 to say that the
    // pointer is off the bar.
    if (Objects.empty()) return;
    OldActiveIndex = ActiveIndex;
    int Candidate = -1;
    // The first enabled match wins, so a child's button takes precedence over an item it might
    // overlap.
    for (size_t I = 0; I < Objects.size(); ++I)
        if (Objects[I]->Enabled && RectHas(Objects[I]->ObjectRect, X, Y)) {
            Candidate = static_cast<int>(I);
            break;
        }
    // In menu mode a point over no object leaves the current item highlighted, so moving the mouse
    // away does not lose the keyboard's place. A highlighted button is not kept this way.
    const bool KeepItem =
        Candidate == -1 && MenuActive && OldActiveIndex >= 0 &&
        OldActiveIndex < static_cast<int>(Objects.size()) &&
        dynamic_cast<TspSkinMainMenuBarItem*>(Objects[static_cast<size_t>(OldActiveIndex)].get());
    if (!KeepItem) ActiveIndex = Candidate;
    // While an object is pressed no other can become active: after a press on 2, moving over 3
    // gives -1, and moving back over 2 makes it active again.
    if (CaptureIndex != -1 && ActiveIndex != CaptureIndex) ActiveIndex = -1;
    const int N = static_cast<int>(Objects.size());
    if (ActiveIndex >= N) ActiveIndex = -1;
    if (OldActiveIndex >= N) OldActiveIndex = -1;
    // The old object is left before the new one is entered, and nothing happens while the pointer
    // stays within the same object.
    if (ActiveIndex != OldActiveIndex) {
        if (OldActiveIndex != -1 && Objects[static_cast<size_t>(OldActiveIndex)]->Enabled)
            Objects[static_cast<size_t>(OldActiveIndex)]->MouseLeave();
        if (ActiveIndex != -1 && Objects[static_cast<size_t>(ActiveIndex)]->Enabled)
            Objects[static_cast<size_t>(ActiveIndex)]->MouseEnter();
    }
    if (HasHiddenItems && ScrollMenu) {
        const bool On = RectHas(GetMarkerRect(), X, Y);
        // The marker is redrawn only when the pointer crosses its edge, not at each tick.
        if (On != MarkerActive) {
            MarkerActive = On;
            if (HandleAllocated()) DrawMarker(Canvas());
        }
    }
}

// Polls the cursor position instead of relying on mouse messages. Once the pointer is outside, the
// timer switches itself off and a last TestActive takes the highlight away, unless menu mode keeps
// it.
void TspSkinMainMenuBar::TestMouse() {
    POINT P{};
    GetCursorPos(&P);
    const TPoint C = ScreenToClient(TPoint{P.x, P.y});
    if (C.X < 0 || C.Y < 0 || C.X > Width() || C.Y > Height()) {
        FMouseTimer->SetEnabled(false);
        TestActive(-1, -1);
    } else {
        TestActive(C.X, C.Y);
    }
}

void TspSkinMainMenuBar::TestMorph() {
    bool Moved = false;
    for (size_t I = 0; I < Objects.size(); ++I) {
        TspMenuBarObject* O = Objects[I].get();
        if (O->EnableMorphing() && O->CanMorphing()) {
            O->DoMorphing();
            Moved = true;
        }
    }
    // The timer runs only as long as some object still has a step to make.
    if (!Moved) FMorphTimer->SetEnabled(false);
}

void TspSkinMainMenuBar::TestAnimate() {
    bool Moved = false;
    for (TspSkinMainMenuBarItem* I : Items()) {
        if (!I->EnableAnimation()) continue;
        // An active item counts up and an inactive one counts back to 0, so an item left at frame
        // 3 runs through 2 and 1 to 0 rather than jumping to its idle look.
        if (I->Active && I->CurrentFrame <= I->FrameCount) {
            ++I->CurrentFrame;
        } else if (!I->Active && I->CurrentFrame > 0) {
            --I->CurrentFrame;
        } else {
            continue;
        }
        DrawSkinObject(I);
        Moved = true;
    }
    if (!Moved) FAnimateTimer->SetEnabled(false);
}

void TspSkinMainMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinControl::MouseDown(Button, Shift, X, Y);
    // The hover state may lag behind by a timer tick, so it is refreshed for the exact point of
    // the press.
    TestActive(X, Y);
    if (ActiveIndex != -1) {
        // Set before the object handles the press: if that rebuilds the menu, ClearObjects resets
        // the index, and setting it afterwards would leave it pointing into the new list.
        CaptureIndex = ActiveIndex;
        TspMenuBarObject* O = Objects[static_cast<size_t>(ActiveIndex)].get();
        O->MouseDown(X, Y, Button);
        // The press may have rebuilt the objects (a command changing the menu).
        if (Shift.Contains(ssDouble) && IndexOf(O) != -1) O->DblClick();
    } else if (HasHiddenItems && ScrollMenu && RectHas(GetMarkerRect(), X, Y)) {
        TrackScrollMenu();
    }
}

void TspSkinMainMenuBar::MouseMove(TShiftState Shift, int X, int Y) {
    // Hover is not worked out here; the timer is started and TestMouse does it at the next tick.
    FMouseTimer->SetEnabled(true);
    TspSkinControl::MouseMove(Shift, X, Y);
}

void TspSkinMainMenuBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (CaptureIndex >= 0 && CaptureIndex < static_cast<int>(Objects.size())) {
        TspMenuBarObject* O = Objects[static_cast<size_t>(CaptureIndex)].get();
        // Released before the handler runs, because the handler may rebuild the objects or test
        // the hover state again. The release goes to the object that was pressed, wherever the
        // pointer is now.
        CaptureIndex = -1;
        O->MouseUp(X, Y, Button);
    }
    CaptureIndex = -1;
    TspSkinControl::MouseUp(Button, Shift, X, Y);
}

void TspSkinMainMenuBar::TrackScrollMenu() {
    TspSkinFormMenus* FM = FormMenus();
    if (!FM || !FMainMenu) return;
    // Counts the items that have room on the bar: with eight items of which five fit, 5 is passed
    // on to the menu.
    int Fitting = 0;
    for (TspSkinMainMenuBarItem* I : Items())
        if (I->Fits) ++Fitting;
    const TRect M = GetMarkerRect();
    // The popup is placed on the screen, so the marker's corner is converted while its size stays
    // the same.
    const TPoint TL = ClientToScreen(TPoint{M.Left, M.Top});
    const TRect R{TL.X, TL.Y, TL.X + M.Width(), TL.Y + M.Height()};
    TMainMenu* Child = WantsChildMenu() ? GetChildMainMenu() : nullptr;
    FM->TrackBarMenu(nullptr, FMainMenu->Items(), R, Fitting, Child ? Child->Items() : nullptr, false);
}

// ---- skin and size --------------------------------------------------------------------------------------

void TspSkinMainMenuBar::GetSkinData() {
    TspSkinControl::GetSkinData();
    // Dropped first, so that each early return below leaves no pointer to a picture of an earlier
    // skin.
    Picture = nullptr;
    if (ControlIndex == -1) return;
    const auto* D = dynamic_cast<const TspDataSkinMainMenuBar*>(
        SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get());
    // A skin entry of another kind counts as no skin at all; the rest of the bar tests
    // ControlIndex for this.
    if (!D) {
        ControlIndex = -1;
        return;
    }
    SkinRect = D->SkinRect;
    ItemsRect = D->ItemsRect;
    MenuBarItem = D->MenuBarItem;
    CloseButton = D->CloseButton;
    MaxButton = D->MaxButton;
    MinButton = D->MinButton;
    SysMenuButton = D->SysMenuButton;
    TrackMarkColor = D->TrackMarkColor;
    TrackMarkActiveColor = D->TrackMarkActiveColor;
    StretchEffect = D->StretchEffect;
    ItemTransparent = D->ItemTransparent;
    const int P = D->PictureIndex;
    // An index out of range leaves Picture null, and PaintMenuBar then falls back to the plain
    // background.
    if (P >= 0 && P < static_cast<int>(SkinData()->ActivePictures.size()))
        Picture = SkinData()->ActivePictures[static_cast<size_t>(P)].get();
}

void TspSkinMainMenuBar::BeforeChangeSkinData() {
    Skinned = false;
    TspSkinControl::BeforeChangeSkinData();
    // The objects were built from the outgoing skin's data, so they go before it changes;
    // ChangeSkinData creates new ones.
    ClearObjects();
}

void TspSkinMainMenuBar::ChangeSkinData() {
    // The order matters: GetSkinData settles ControlIndex and the object names, Skinned follows
    // from it, and CreateMenu uses both when it looks up items and buttons.
    GetSkinData();
    Skinned = ControlIndex != -1;
    CreateMenu();
    if (Skinned)
        TspSkinControl::SetBounds(Left(), Top(), Width(), SkinRect.Height());
    else if (FDefaultHeight > 0)
        SetHeight(FDefaultHeight);
    Invalidate();
}

void TspSkinMainMenuBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    GetSkinData();
    // The skin dictates the height: a request for 40 with a SkinRect 24 high gives 24.
    if (ControlIndex != -1) AHeight = SkinRect.Height();
    TspSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    CalcRects();
    Invalidate();
}

void TspSkinMainMenuBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // The whole bar is drawn in one piece when it paints.
        Message.Result = 1;
        return;
    case WM_CLOSESKINMENU:
        CloseSysMenu();
        return;
    case WM_SIZE:
        // The base class handles the message first, so that the rectangles are worked out from the
        // new size.
        TspSkinControl::Dispatch(Message);
        CalcRects();
        return;
    case WM_MOVE:
        TspSkinControl::Dispatch(Message);
        // A transparent bar shows the part of its parent that lies beneath it, so a freely placed
        // one has to be redrawn after moving.
        if (ControlIndex != -1 && SkinData()->MainMenuBarTransparent && Align() == alNone) Invalidate();
        return;
    case WM_CHECKPARENTBG:
        if (ControlIndex != -1 && SkinData()->MainMenuBarTransparent) Invalidate();
        return;
    case CM_MOUSEENTER:
        TspSkinControl::Dispatch(Message);
        if (OnMouseEnter) OnMouseEnter(this);
        FMouseTimer->SetEnabled(true);
        return;
    case CM_MOUSELEAVE:
        TspSkinControl::Dispatch(Message);
        if (OnMouseLeave) OnMouseLeave(this);
        // The timer is stopped and the highlight cleared at once, without waiting for TestMouse to
        // notice that the pointer has gone.
        FMouseTimer->SetEnabled(false);
        TestActive(-1, -1);
        return;
    default:
        TspSkinControl::Dispatch(Message);
    }
}
