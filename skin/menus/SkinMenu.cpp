// The menu chain and its level windows: opening, building, sizing, placing, painting and closing.
#include "skin/menus/SkinMenu.h"

#include "platform/gui/ActnList.h"
#include "platform/gui/ImgList.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"
#include "skin/form/SkinForm.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinRegion.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectBmp.h"

#include <algorithm>

using namespace win;

namespace {
// The fade-in's opacity step and the least time between two steps.
constexpr int kMenuFadeStep = 10;
constexpr std::uint32_t kMenuFadeStepMs = 5;

// Chooses between two ways to make a level translucent: window opacity set through the system when
// this is true, or blending with a copy of the screen in MixWithScreen when it is false.
bool LayeredWindows() {
    return CheckW2KWXP();
}
} // namespace

// Sorts messages only and closes nothing itself. True stands for moves, size changes, activation
// or focus changes and mouse presses; everything else, plain mouse moves and key messages
// included, gives false.
bool CanMenuClose(UINT Msg) {
    switch (Msg) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_PARENTNOTIFY:
        return true;
    default:
        return false;
    }
}

// ---- TspSkinMenu -----------------------------------------------------------------------------------

TspSkinMenu::TspSkinMenu(TComponent* AOwner, TCustomForm* AOwnerForm)
    : TComponent(AOwner), OwnerForm(AOwnerForm), FDefaultMenuItemFont(std::make_unique<TFont>()) {
    FDefaultMenuItemFont->SetName("Arial");
    FDefaultMenuItemFont->SetStyle({});
    FDefaultMenuItemFont->SetHeight(kDefMenuFontHeight);
    SubmenuTimer = new TTimer(this);
    // The timer stays off until a submenu is due. CloseMenu(0) switches it off again, so WaitItem
    // does not fire for a menu that has ended.
    SubmenuTimer->SetEnabled(false);
    SubmenuTimer->SetInterval(kSubmenuDelay);
    SubmenuTimer->SetOnTimer([this](TObject* S) { WaitItem(S); });
}

TspSkinMenu::~TspSkinMenu() {
    // Nothing is told any more: the controls may be going too.
    OnMenuClose = nullptr;
    // With PopupControl empty, the CloseMenu below sends no WM_CLOSESKINMENU to a control that may
    // already be half destroyed.
    PopupControl = nullptr;
    // Levels and running handlers share this state and may outlive the menu. They ask OwnerAlive()
    // before touching it, so the state has to be marked before the levels are released.
    FBusy->OwnerGone();
    CloseMenu(0);
}

void TspSkinMenu::SetDefaultMenuItemFont(TFont* Value) {
    FDefaultMenuItemFont->Assign(Value);
}

// The form's handle is used only if it already exists, so asking for the work area never creates a
// window as a side effect.
TRect TspSkinMenu::GetWorkArea() {
    HWND W = OwnerForm && OwnerForm->HandleAllocated() ? OwnerForm->Handle() : nullptr;
    return GetMonitorWorkArea(W, true);
}

// A level that is not in the chain gives LevelList.size(), not -1. ShowLevel relies on this to
// find out that it was closed meanwhile.
int TspSkinMenu::GetPWIndex(TspSkinPopupWindow* PW) const {
    auto It = std::find(LevelList.begin(), LevelList.end(), PW);
    return static_cast<int>(It - LevelList.begin());
}

// The common frame of Popup and Popup2: close the old menu, take over control, skin and work area,
// ask HasItems, then let Open build the first level. The order matters, because Open reads
// SkinData and MenuWorkArea through the new level.
void TspSkinMenu::OpenWith(TControl* APopupControl, TspSkinData* ASkinData,
                           const std::function<bool()>& HasItems, const std::function<void()>& Open) {
    // Read before CloseMenu(0) clears Visible. A menu that replaces an open one therefore gets
    // false here and appears without the fade.
    FirstPopup = !Visible;
    // The menu still open is closed on behalf of the control it was opened for, which is told so;
    // the new control is kept for the new menu. The menu as a whole stays open, so whoever announced
    // the new menu keeps its hook: the hidden handler runs only if nothing new is shown.
    const bool Replacing = !LevelList.empty();
    if (Replacing) {
        FReplacing = true;
        CloseMenu(0);
        FReplacing = false;
    }
    PopupControl = APopupControl;
    // Asks to be told when the control is destroyed; Notification then clears the pointer, so
    // CloseMenu does not send to a dead control.
    if (PopupControl) PopupControl->FreeNotification(this);
    // Taken once for each opening. FinishMenu limits the height by it and Place positions by it,
    // so all levels of one menu work with the same rectangle.
    MenuWorkArea = GetWorkArea();
    SkinData = ASkinData;
    // The levels draw from the skin: it must not go unnoticed while they are open.
    if (SkinData) SkinData->FreeNotification(this);
    // With nothing to show, the menu stays closed. If an old menu was closed on the way, its
    // hidden call was held back by FReplacing and is made up for here.
    if (!HasItems()) {
        if (Replacing) TellHidden();
        return;
    }
    Visible = true;
    // Open can handle pending messages before a fade, and one of them may destroy this menu. The
    // guard lets the next step test for that before it writes to a member.
    TBusy Busy(this);
    Open();
    // Cleared once the first level is up, so submenus opened later appear at their final opacity
    // at once.
    if (Busy.OwnerAlive()) FirstPopup = false;
}

void TspSkinMenu::Popup(TControl* APopupControl, TspSkinData* ASkinData, int StartIndex, TRect R,
                        TMenuItem* AItem, bool PopupUp) {
    OpenWith(
        APopupControl, ASkinData, [&] { return AItem && StartIndex < AItem->Count(); },
        [&] { PopupSub(R, AItem, StartIndex, false, PopupUp); });
}

void TspSkinMenu::Popup2(TControl* APopupControl, TspSkinData* ASkinData, int StartIndex, TRect R,
                         TMenuItem* AItem, TMenuItem* AItem2, bool PopupUp) {
    OpenWith(
        APopupControl, ASkinData,
        [&] {
            // StartIndex counts through the children of both items as one row, but the first item
            // must have at least one child, or nothing opens.
            return AItem && AItem->Count() > 0 &&
                   StartIndex < AItem->Count() + (AItem2 ? AItem2->Count() : 0);
        },
        [&] { PopupSub2(R, AItem, AItem2, StartIndex, false, PopupUp); });
}

TspSkinPopupWindow* TspSkinMenu::NewLevel() {
    TspDataSkinPopupWindow* Data = SkinData && !SkinData->Empty ? SkinData->PopupWindow.get() : nullptr;
    // The level has no owning component: CloseMenu takes it off the list and hands it to
    // FBusy->Release. Without a usable skin, Data is null and the level gets the plain look.
    auto* PW = new TspSkinPopupWindow(nullptr, this, Data);
    // Listed before Show runs, because ShowLevel looks itself up in LevelList after handling
    // messages and gives up if it is not there.
    LevelList.push_back(PW);
    return PW;
}

void TspSkinMenu::PopupSub(TRect R, TMenuItem* AItem, int StartIndex, bool PopupByItem, bool PopupUp) {
    NewLevel()->Show(R, AItem, StartIndex, PopupByItem, PopupUp);
}

void TspSkinMenu::PopupSub2(TRect R, TMenuItem* AItem, TMenuItem* AItem2, int StartIndex, bool PopupByItem,
                            bool PopupUp) {
    NewLevel()->Show2(R, AItem, AItem2, StartIndex, PopupByItem, PopupUp);
}

void TspSkinMenu::SendTo(TControl* C, UINT Msg) {
    if (!C) return;
    // A windowed control with a handle gets a real message. Others, such as graphic controls, are
    // reached through Perform, which needs no handle and creates none.
    if (auto* W = dynamic_cast<TWinControl*>(C); W && W->HandleAllocated())
        SendMessage(W->Handle(), Msg, 0, 0);
    else
        C->Perform(Msg, 0, 0);
}

// Closes from the deepest level upwards and keeps the first EndIndex levels. With three levels
// open, CloseMenu(1) closes the third and the second and leaves the root; CloseMenu(0) ends the
// whole menu and tells those who wait for it.
void TspSkinMenu::CloseMenu(int EndIndex) {
    EndIndex = std::max(EndIndex, 0);
    while (static_cast<int>(LevelList.size()) > EndIndex) {
        TspSkinPopupWindow* PW = LevelList.back();
        LevelList.pop_back();
        // The level owns its items, so a pending item of this level would be left dangling once
        // the level is freed.
        if (PendingItem && PendingItem->OwnerWindow == PW) PendingItem = nullptr;
        // A handler of the menu may be running, perhaps on this very level: hide now, free later.
        if (FBusy->Busy()) PW->Hide();
        FBusy->Release(PW);
    }
    // A partial close ends here: the menu is still open, and nobody is told.
    if (EndIndex != 0) return;
    SubmenuTimer->SetEnabled(false);
    Visible = false;
    // Keeps the control known to an OnMenuClose handler, since PopupControl is cleared before that
    // handler runs.
    NotifyControl = PopupControl;
    if (PopupControl) {
        TControl* C = PopupControl;
        // Cleared before the message is sent, so a receiver that closes the menu again does not
        // get a second message.
        PopupControl = nullptr;
        SendTo(C, WM_CLOSESKINMENU);
    }
    if (OnMenuClose) {
        // The handler serves one closing only. It is taken out before the call, so it may set a
        // new one or call CloseMenu again without being run twice.
        TNotifyEvent E = std::move(OnMenuClose);
        OnMenuClose = nullptr;
        E(this);
    }
    if (!FReplacing) TellHidden();
}

void TspSkinMenu::TellHidden() {
    if (OnHidden) {
        // Runs a copy, so the handler may replace or clear OnHidden while it is running.
        auto H = OnHidden;
        H();
    }
}

void TspSkinMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == PopupControl) PopupControl = nullptr;
    if (AComponent == NotifyControl) NotifyControl = nullptr;
    if (AComponent != SkinData) return;
    // Forgotten before the levels close, so that nothing reached through this menu during closing
    // finds the dying skin.
    SkinData = nullptr;
    // The form that owns this chain forgets its skin first: closing resets its frame objects, which
    // must not draw from the skin on its way out.
    if (auto* F = dynamic_cast<TspSkinForm*>(Owner());
        F && static_cast<TComponent*>(F->SkinData()) == AComponent)
        F->Notification(AComponent, Operation);
    // The open levels hold the skin's pictures and descriptions.
    if (!LevelList.empty()) Hide();
}

// Goes further than CloseMenu(0): besides the control the menu was opened for, the owner form also
// gets WM_CLOSESKINMENU, provided its handle exists.
void TspSkinMenu::Hide() {
    CloseMenu(0);
    SubmenuTimer->SetEnabled(false);
    PendingItem = nullptr;
    if (OwnerForm && OwnerForm->HandleAllocated()) SendMessage(OwnerForm->Handle(), WM_CLOSESKINMENU, 0, 0);
}

// ---- TspSkinPopupWindow: creation -------------------------------------------------------------------

TspSkinPopupWindow::TspSkinPopupWindow(TComponent* AOwner, TspSkinMenu* AMenu, TspDataSkinPopupWindow* AData)
    : TCustomControl(AOwner), SkinMenu(AMenu), BusyState(AMenu->BusyState()) {
    // The level stays hidden while it is built and measured; ShowWindowNow makes it visible.
    SetVisible(false);
    ShowDelayTimer = new TTimer(this);
    ShowDelayTimer->SetEnabled(false);
    ShowDelayTimer->SetInterval(kMenuShowDelay);
    ShowDelayTimer->SetOnTimer([this](TObject* S) { WTProc(S); });
    MouseTimer = new TTimer(this);
    MouseTimer->SetEnabled(false);
    MouseTimer->SetInterval(kMenuMouseInterval);
    MouseTimer->SetOnTimer([this](TObject* S) { TestMouse(S); });
    AnimationTimer = new TTimer(this);
    AnimationTimer->SetEnabled(false);
    AnimationTimer->SetInterval(kMenuMorphInterval);
    AnimationTimer->SetOnTimer([this](TObject* S) { TestMorph(S); });
    // The level works with its own copy of the blending values, taken at creation.
    AlphaBlend = AMenu->AlphaBlend;
    AlphaBlendValue = AMenu->AlphaBlendValue;
    AlphaBlendAnimation = AMenu->AlphaBlendAnimation;
    // Without a description, or with picture index -1, both PopupWindowData and SkinData stay
    // null, and that selects the plain look throughout the class. A description whose index is out
    // of range keeps the skin look but has no picture, so later code tests WindowPicture
    // separately.
    if (AData && AData->WindowPictureIndex != -1) {
        PopupWindowData = AData;
        SkinData = AMenu->SkinData;
        // SkinData is used unchecked here: a non-null AData must come from the menu's current
        // skin, as NewLevel ensures.
        const int Count = static_cast<int>(SkinData->ActivePictures.size());
        if (AData->WindowPictureIndex >= 0 && AData->WindowPictureIndex < Count)
            WindowPicture = SkinData->ActivePictures[AData->WindowPictureIndex].get();
        if (AData->MaskPictureIndex >= 0 && AData->MaskPictureIndex < Count)
            WindowMaskPicture = SkinData->ActivePictures[AData->MaskPictureIndex].get();
    }
}

TspSkinPopupWindow::~TspSkinPopupWindow() {
    ItemList.clear();
    // The window owns its region and frees it with itself.
    DestroyHandle();
}

void TspSkinPopupWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Replaces the inherited style outright, so the window has no caption or system border; the
    // tool window style keeps it off the taskbar.
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.WindowClass.style |= CS_SAVEBITS;
    if (CheckWXP()) Params.WindowClass.style |= CS_DROPSHADOW;
}

// Takes the level off the screen without freeing it, as one of its own handlers may still be
// running. The timers stop too, so a level waiting to be freed neither polls the mouse nor shows
// itself late.
void TspSkinPopupWindow::Hide() {
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    MouseTimer->SetEnabled(false);
    AnimationTimer->SetEnabled(false);
    ShowDelayTimer->SetEnabled(false);
    // The scroll timer is a plain window timer, not a TTimer, so it has to be stopped through the
    // handle.
    if (HandleAllocated()) KillTimer(Handle(), kMenuScrollTimerId);
    SetVisible(false);
}

// ---- building ---------------------------------------------------------------------------------------

void TspSkinPopupWindow::SetupFonts() {
    TspDataSkinMenuItem* Found = nullptr;
    if (SkinData) {
        int I = SkinData->GetIndex("MENUITEM");
        if (I == -1) I = SkinData->GetIndex("menuitem");
        if (I != -1) Found = dynamic_cast<TspDataSkinMenuItem*>(SkinData->ObjectList[I].get());
    }
    // Set before the items are created, since each one receives it, and ItemHeight and FinishMenu
    // measure by it. It stays null if the level has no skin or the skin has no such entry.
    ItemData = Found;
    TFont* F = Canvas()->Font();
    if (PopupWindowData && Found && SkinMenu->UseSkinFont) {
        F->SetHeight(Found->FontHeight);
        F->SetStyle(Found->FontStyle);
        F->SetName(Found->FontName);
        F->SetCharSet(SkinMenu->DefaultMenuItemFont()->CharSet());
    } else {
        F->Assign(SkinMenu->DefaultMenuItemFont());
    }
    TspSkinData* MS = SkinMenu->SkinData;
    // Set last for either font, because Assign brings in a character set of its own. The skin's
    // string resource decides if there is one, otherwise the default font does.
    F->SetCharSet(MS && MS->ResourceStrData() ? MS->ResourceStrData()->CharSet
                                              : SkinMenu->DefaultMenuItemFont()->CharSet());
}

void TspSkinPopupWindow::AddItems(TMenuItem* Item, int StartIndex) {
    if (!Item) return;
    TMenu* M = Item->GetParentMenu();
    // Lets the menu tidy its separator lines first, since that can change which children are
    // visible in the loop below.
    if (M && M->AutoLineReduction == maAutomatic) Item->RethinkLines();
    // The first menu that has an image list provides it for the whole level, even when the items
    // come from two menus.
    if (!Images) Images = M ? M->Images() : nullptr;
    for (int I = std::max(StartIndex, 0); I < Item->Count(); ++I) {
        TMenuItem* Child = Item->Items(I);
        // Hidden children are left out, so a position in ItemList is not the child's index in its
        // menu item.
        if (!Child->Visible()) continue;
        // The action refreshes the child's state before the level takes the child over.
        if (Child->Action()) Child->Action()->Update();
        ItemList.push_back(std::make_unique<TspSkinMenuItem>(this, Child, ItemData));
    }
}

void TspSkinPopupWindow::CreateMenu(TMenuItem* Item, int StartIndex) {
    CreateMenu2(Item, nullptr, StartIndex);
}

void TspSkinPopupWindow::CreateMenu2(TMenuItem* Item, TMenuItem* Item2, int StartIndex) {
    SetupFonts();
    // StartIndex runs on from the first item into the second. With 3 children in Item, a
    // StartIndex of 4 skips Item and starts Item2 at its child 1; a StartIndex of 1 takes children
    // 1 and 2 of Item and then Item2 from 0.
    const int First = Item ? Item->Count() : 0;
    if (StartIndex < First) AddItems(Item, StartIndex);
    if (Item2) AddItems(Item2, std::max(0, StartIndex - First));
    FinishMenu();
}

int TspSkinPopupWindow::ItemHeight(int Index, bool ByItemData) const {
    const TspSkinMenuItem* I = ItemList[Index].get();
    const bool Line = I->SourceItem->IsLine();
    // ByItemData makes no difference in the plain look, because ItemData is null there. FinishMenu
    // and CalcItemRects therefore get the same heights although they pass different flags.
    if (ByItemData && ItemData) return Line ? RectHeight(ItemData->DividerRect) : RectHeight(I->SkinRect());
    return Line ? kDefSeparatorHeight : SkinMenu->DefaultMenuItemHeight;
}

int TspSkinPopupWindow::ItemWidth(TspSkinMenuItem* I) {
    std::string S = I->SourceItem->Caption();
    if (I->SourceItem->ShortCut() != scNone) S += "  " + ShortCutToText(I->SourceItem->ShortCut());
    TRect R(0, 0, 0, 0);
    // DT_CALCRECT only measures and draws nothing. The result depends on the canvas font, so
    // SetupFonts must have run before.
    SPDrawSkinText(Canvas(), S, R, DT_CALCRECT);
    return R.Right + 2;
}

void TspSkinPopupWindow::FinishMenu() {
    FirstVisibleIndex = 0;
    VisibleCount = static_cast<int>(ItemList.size());
    Scrollable = false;
    LimitedByCount = false;
    ImageColumnWidth = Images ? Images->Width() + 5 : kNoImagesColumn;
    // With a popup look the item terms come from the item description; a skin that has none gives
    // them no width, and a popup description without its picture gives the picture no size.
    const bool Look = PopupWindowData != nullptr;
    const int PW = WindowPicture ? WindowPicture->Width() : 0;
    const int PH = WindowPicture ? WindowPicture->Height() : 0;
    int T = 0;
    for (auto& I : ItemList)
        T = std::max(T, ItemWidth(I.get()));
    // For a widest text of 100 and images 16 wide, the column is 21 and W is 137; the plain look
    // adds 10 and ends at 147.
    int W = T + ImageColumnWidth + 16;
    if (!Look)
        W += 10;
    else {
        // The skin look adds what lies beside the text inside an item, then what lies beside the
        // item area inside the picture.
        const TRect IR = PopupWindowData->ItemsRect;
        int ItemTerms =
            ItemData ? ItemData->TextRect.Left + (RectWidth(ItemData->SkinRect) - ItemData->TextRect.Right)
                     : 0;
        W += ItemTerms + IR.Left + (PW - IR.Right);
    }
    const int Count = static_cast<int>(ItemList.size());
    int Sum = 0;
    for (int I = 0; I < Count; ++I)
        Sum += ItemHeight(I, Look);
    int H;
    const int Max = SkinMenu->MaxMenuItemsInWindow;
    // A maximum of 0 or less means no limit. Separators count as items here, and the height is
    // reckoned in full item rows, with room for both scroll markers.
    if (Max > 0 && Max < Count) {
        const int One = Look && ItemData ? RectHeight(ItemData->SkinRect) : SkinMenu->DefaultMenuItemHeight;
        const int Frame = Look ? PH + PopupWindowData->ItemsRect.Top - PopupWindowData->ItemsRect.Bottom
                               : 2 * kDefMenuBorder;
        H = Max * One + Frame + 2 * kMenuMarkerHeight;
        Scrollable = true;
        LimitedByCount = true;
    } else if (Look) {
        // The picture height less its item area is the frame. With a picture 100 high and
        // ItemsRect from 5 to 90, the frame is 15, so rows summing to 200 give a window 215 high.
        H = PH + Sum + PopupWindowData->ItemsRect.Top - PopupWindowData->ItemsRect.Bottom;
    } else {
        H = Sum + 2 * kDefMenuBorder;
    }
    const TRect& WA = SkinMenu->MenuWorkArea;
    // Scrollable is set here without LimitedByCount, and Place recognises a level as tall as the
    // work area by that pair.
    if (H > RectHeight(WA)) {
        H = RectHeight(WA);
        Scrollable = true;
    }
    SetBounds(Left(), Top(), W, H);
    if (Look) {
        const auto* D = PopupWindowData;
        // The corners keep their distance from the nearest window edge while the middle stretches.
        // With a picture 100 wide, RTPoint.X at 90 and W at 147, the right corner lands at 137,
        // again 10 from the edge.
        CornerLT = D->LTPoint;
        CornerRT = TPoint(W + D->RTPoint.X - PW, D->RTPoint.Y);
        CornerLB = TPoint(D->LBPoint.X, H + D->LBPoint.Y - PH);
        CornerRB = TPoint(W + D->RBPoint.X - PW, H + D->RBPoint.Y - PH);
        ItemsArea = TRect(D->ItemsRect.Left, D->ItemsRect.Top, W + D->ItemsRect.Right - PW,
                          H + D->ItemsRect.Bottom - PH);
    } else {
        ItemsArea = TRect(kDefMenuBorder, kDefMenuBorder, W - kDefMenuBorder, H - kDefMenuBorder);
    }
    // Needs ItemsArea and Scrollable, so it comes after both are settled.
    CalcItemRects();
    if (WindowMaskPicture) SetMenuWindowRegion();
}

void TspSkinPopupWindow::CalcItemRects() {
    int Y = ItemsArea.Top + (Scrollable ? kMenuMarkerHeight : 0);
    const int Limit = ItemsArea.Bottom - (Scrollable ? kMenuMarkerHeight : 0);
    VisibleCount = 0;
    const int Count = static_cast<int>(ItemList.size());
    // Rows start at the first visible item, so a change of FirstVisibleIndex has to be followed by
    // a new run of this method.
    for (int I = FirstVisibleIndex; I < Count; ++I) {
        const int IH = ItemHeight(I, true);
        TspSkinMenuItem* MI = ItemList[I].get();
        MI->ItemRect = TRect(ItemsArea.Left, Y, ItemsArea.Right, Y + IH);
        Y += IH;
        // A row must fit completely; one that ends exactly on the limit still counts. With 50
        // pixels of room and rows of 20, the ends are 20, 40 and 60, so two rows are visible.
        if (Y > Limit) break;
        MI->Visible = true;
        ++VisibleCount;
    }
    // Without scrolling, the window height was summed from these same rows and all of them fit, so
    // only a scrolling level has items to hide.
    if (Scrollable)
        for (int I = 0; I < Count; ++I)
            if (I < FirstVisibleIndex || I >= FirstVisibleIndex + VisibleCount) ItemList[I]->Visible = false;
}

void TspSkinPopupWindow::SetMenuWindowRegion() {
    if (!PopupWindowData || !WindowMaskPicture) return;
    const auto* D = PopupWindowData;
    HRGN Rgn = nullptr;
    CreateSkinRegion(Rgn, D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ItemsRect, CornerLT, CornerRT,
                     CornerLB, CornerRB, ItemsArea, WindowMaskPicture, Width(), Height());
    HandleNeeded();
    // From here on the system owns the region. WindowRegion is just a reference to it and must not
    // be deleted.
    SetWindowRgn(Handle(), Rgn, TRUE);
    WindowRegion = Rgn;
}

// ---- placement and showing --------------------------------------------------------------------------

void TspSkinPopupWindow::Place(TRect R, bool PopupByItem, bool PopupUp) {
    // Works out ShowPoint only; the window is moved later by ShowWindowNow. Size and ItemsArea
    // must be final, and R is the rectangle of the opening control or parent item.
    const TRect& WA = SkinMenu->MenuWorkArea;
    const int W = Width(), H = Height();
    const int Mid = WA.Top + RectHeight(WA) / 2;
    // Overlap means that the level may cover R vertically, so the horizontal part below has to put
    // it beside R rather than in line with its left edge.
    bool Overlap = false;
    bool AtTop = false;
    int Y;
    if (Scrollable && !LimitedByCount) {
        Y = WA.Top;
        AtTop = true;
    } else if (PopupByItem) {
        // A submenu lines up its item area with the parent row: R.Top at 200 and ItemsArea.Top at
        // 3 give Y = 197. If that runs past the bottom, a parent in the upper half gets the level
        // pushed against the bottom edge, and one in the lower half gets it lined up by its lower
        // end.
        if (R.Top - ItemsArea.Top + H <= WA.Bottom)
            Y = R.Top - ItemsArea.Top;
        else if (R.Top < Mid)
            Y = WA.Bottom - H;
        else
            Y = std::max(WA.Top, R.Bottom - H + ItemsArea.Top);
    } else if (PopupUp) {
        if (R.Top - H >= WA.Top)
            Y = R.Top - H;
        else if (R.Top >= Mid) {
            Y = WA.Top;
            Overlap = true;
        } else if (R.Bottom + H <= WA.Bottom)
            Y = R.Bottom;
        else {
            Y = WA.Bottom - H;
            Overlap = true;
        }
    } else {
        // The usual order is below R, then above it. When R lies in the upper half and there is no
        // room below, the level sits against the bottom edge and moves beside R instead.
        if (R.Bottom + H <= WA.Bottom)
            Y = R.Bottom;
        else if (R.Top < Mid) {
            Y = WA.Bottom - H;
            Overlap = true;
        } else if (R.Top - H >= WA.Top)
            Y = R.Top - H;
        else {
            Y = WA.Top;
            Overlap = true;
        }
    }
    int X;
    // Right of R with a gap of one pixel, or left of it if the right edge would be passed. With R
    // from 700 to 900, W = 150 and the work area ending at 1024, 900 + 150 + 1 is too far, so X
    // becomes 549.
    if (PopupByItem || AtTop || Overlap)
        X = R.Right + W + 1 > WA.Right ? R.Left - W - 1 : R.Right + 1;
    else if (R.Left + W > WA.Right)
        X = WA.Right - W;
    else if (R.Left < WA.Left)
        X = WA.Left;
    else
        X = R.Left;
    ShowPoint = TPoint(X, Y);
}

void TspSkinPopupWindow::Show(TRect R, TMenuItem* AItem, int StartIndex, bool PopupByItem, bool PopupUp) {
    ShowLevel(R, PopupByItem, PopupUp, false, AItem, nullptr, StartIndex);
}

void TspSkinPopupWindow::Show2(TRect R, TMenuItem* AItem, TMenuItem* AItem2, int StartIndex, bool PopupByItem,
                               bool PopupUp) {
    ShowLevel(R, PopupByItem, PopupUp, true, AItem, AItem2, StartIndex);
}

void TspSkinPopupWindow::ShowLevel(TRect R, bool PopupByItem, bool PopupUp, bool Two, TMenuItem* AItem,
                                   TMenuItem* AItem2, int StartIndex) {
    const bool Fade =
        LayeredWindows() && SkinMenu->AlphaBlend && SkinMenu->AlphaBlendAnimation && SkinMenu->FirstPopup;
    if (Fade && Application) {
        // Pending messages may close the menu (or free it) under this level: it then shows nothing.
        TspMenuBusy Busy(BusyState);
        Application->ProcessMessages();
        // OwnerAlive() has to be asked first, since SkinMenu may be gone. An index equal to the
        // list size means that this level was closed meanwhile.
        if (!Busy.OwnerAlive() || SkinMenu->GetPWIndex(this) >= static_cast<int>(SkinMenu->LevelList.size()))
            return;
    }
    if (Two)
        CreateMenu2(AItem, AItem2, StartIndex);
    else
        CreateMenu(AItem, StartIndex);
    // Building comes first, because the position depends on the finished size.
    Place(R, PopupByItem, PopupUp);
    if (AlphaBlend && !LayeredWindows()) {
        // Without layered windows the level is shown later by WTProc, which first copies the
        // screen behind it. Cursor, mouse polling and selection are set up there as well.
        ShowDelayTimer->SetEnabled(true);
        return;
    }
    HandleNeeded();
    if (PopupWindowData && PopupWindowData->CursorIndex != -1 && SkinData)
        SetCursor(static_cast<TCursor>(SkinData->StartCursorIndex + PopupWindowData->CursorIndex));
    if (LayeredWindows() && SkinMenu->AlphaBlend) {
        // The layered style must be in place before an opacity can be set, and both come before
        // the window is shown, so it does not flash up fully opaque.
        SetWindowLong(Handle(), GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
        const bool FromZero = SkinMenu->FirstPopup && SkinMenu->AlphaBlendAnimation;
        SetLayeredWindowAttributes(Handle(), 0, FromZero ? 0 : AlphaBlendValue, LWA_ALPHA);
    }
    ShowWindowNow();
    if (Fade) {
        int Alpha = 0;
        std::uint32_t Last = GetTickCount();
        // Raises the opacity in a waiting loop that handles no messages. For AlphaBlendValue 255
        // it takes 25 steps up to 250, and a 26th is cut from 260 to 255. The unsigned difference
        // of the tick counts stays right even when the counter wraps.
        while (Alpha < AlphaBlendValue) {
            std::uint32_t Now = GetTickCount();
            if (Now - Last <= kMenuFadeStepMs) continue;
            Last = Now;
            Alpha = std::min<int>(Alpha + kMenuFadeStep, AlphaBlendValue);
            SetLayeredWindowAttributes(Handle(), 0, static_cast<BYTE>(Alpha), LWA_ALPHA);
        }
    }
    MouseTimer->SetEnabled(true);
    SelectFirst(false);
}

void TspSkinPopupWindow::ShowWindowNow() {
    SetBounds(ShowPoint.X, ShowPoint.Y, Width(), Height());
    // Topmost but not activated, so the focus stays where it was while the menu is open.
    SetWindowPos(Handle(), HWND_TOPMOST, ShowPoint.X, ShowPoint.Y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetVisible(true);
}

// With AnyItem the very first item is taken, whatever it is; otherwise the first that is
// Selectable(). If none qualifies, SelectedIndex stays -1.
void TspSkinPopupWindow::SelectFirst(bool AnyItem) {
    SelectedIndex = -1;
    for (int I = 0; I < static_cast<int>(ItemList.size()); ++I) {
        TspSkinMenuItem* MI = ItemList[I].get();
        if (!AnyItem && !MI->Selectable()) continue;
        MI->KeyboardSelected = true;
        SelectedIndex = I;
        MI->MouseEnter(true);
        break;
    }
}

// The delayed second half of ShowLevel, for systems without layered windows. It switches its timer
// off at once and so runs once for each showing.
void TspSkinPopupWindow::WTProc(TObject*) {
    ShowDelayTimer->SetEnabled(false);
    ScreenImage = std::make_unique<TBitmap>();
    ScreenImage->SetPixelFormat(pf24bit);
    ScreenImage->SetSize(Width() + 1, Height() + 1);
    // The copy has to be taken before ShowWindowNow, or the level would be blended with its own
    // picture.
    GetScreenImage(ShowPoint.X, ShowPoint.Y, ScreenImage.get());
    ScreenEffectImage = std::make_unique<TspEffectBmp>(ScreenImage->Handle());
    HandleNeeded();
    if (PopupWindowData && PopupWindowData->CursorIndex != -1 && SkinData)
        SetCursor(static_cast<TCursor>(SkinData->StartCursorIndex + PopupWindowData->CursorIndex));
    ShowWindowNow();
    MouseTimer->SetEnabled(true);
    if (!ItemList.empty()) SelectFirst(true);
}

void TspSkinPopupWindow::MixWithScreen(TBitmap* B, int X, int Y) {
    // Does nothing when the system blends the window itself or when no screen copy was taken.
    if (!AlphaBlend || LayeredWindows() || !ScreenEffectImage) return;
    TspEffectBmp E(B->Handle());
    // The factor is the share of the screen: AlphaBlendValue 255 gives 0, and 204 gives 0.2. X and
    // Y say where the bitmap lies within the level, so parts of it can be mixed as well as the
    // whole.
    E.MorphRect(*ScreenEffectImage, 1.0 - AlphaBlendValue / 255.0, TRect(0, 0, B->Width(), B->Height()), X,
                Y);
    E.Draw(B->Canvas()->Handle(), 0, 0);
}

// ---- painting ---------------------------------------------------------------------------------------

void TspSkinPopupWindow::CreateRealImage(TBitmap* B, bool DrawClient) {
    const int W = Width(), H = Height();
    if (PopupWindowData && WindowPicture) {
        const auto* D = PopupWindowData;
        CreateSkinImageBS(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ItemsRect, CornerLT, CornerRT,
                          CornerLB, CornerRB, ItemsArea, B, WindowPicture,
                          TRect(0, 0, WindowPicture->Width(), WindowPicture->Height()), W, H, DrawClient,
                          D->LeftStretch, D->TopStretch, D->RightStretch, D->BottomStretch, D->StretchEffect,
                          D->StretchType);
    } else {
        B->SetPixelFormat(pf24bit);
        B->SetSize(W, H);
        TCanvas* C = B->Canvas();
        // The plain look paints an image column in the button colour and the rest in the window
        // colour, then two frames one pixel wide on top. FrameRect uses the brush, hence the
        // colour change before each.
        const int Column = (Images ? ImageColumnWidth : kNoImagesColumn) + kDefMenuBorder;
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(TRect(0, 0, Column, H));
        C->Brush()->SetColor(clWindow);
        C->FillRect(TRect(Column, 0, W, H));
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect(TRect(0, 0, W, H));
        C->Brush()->SetColor(clWindow);
        C->FrameRect(TRect(1, 1, W - 1, H - 1));
    }
    MixWithScreen(B, 0, 0);
}

void TspSkinPopupWindow::PaintMenu(HDC DC) {
    TBitmap B;
    // The picture is composed off screen and copied in one go, which avoids flicker. The client
    // part is asked for only when scrolling, since otherwise the rows fill ItemsArea exactly.
    CreateRealImage(&B, Scrollable);
    if (PopupWindowData && ItemData && ItemData->InActiveTransparent) {
        // A second copy without any items on it, client part included. DrawScrollArea cuts its
        // strips from it, so it must be ready before the markers are drawn.
        BackgroundImage = std::make_unique<TBitmap>();
        CreateRealImage(BackgroundImage.get(), true);
    }
    // The starting value applies when no row is visible; the gap is then filled from just below
    // the upper marker.
    int LastBottom = ItemsArea.Top + kMenuMarkerHeight;
    for (int I = FirstVisibleIndex;
         I < FirstVisibleIndex + VisibleCount && I < static_cast<int>(ItemList.size()); ++I) {
        ItemList[I]->Draw(B.Canvas());
        LastBottom = ItemList[I]->ItemRect.Bottom;
    }
    if (Scrollable) {
        DrawUpMarker(B.Canvas());
        DrawDownMarker(B.Canvas());
        const int MarkerTop = ItemsArea.Bottom - kMenuMarkerHeight;
        // Only whole rows are shown, so a strip can remain between the last one and the lower
        // marker.
        if (LastBottom < MarkerTop)
            DrawScrollArea(B.Canvas(), TRect(ItemsArea.Left, LastBottom, ItemsArea.Right, MarkerTop));
    }
    TCanvas C;
    C.SetHandle(DC);
    C.Draw(0, 0, &B);
    // The device context belongs to the caller and is detached before the local canvas goes.
    C.SetHandle(nullptr);
}

void TspSkinPopupWindow::DrawUpMarker(TCanvas* Cnvs) {
    if (PopupWindowData) {
        TRect R(ItemsArea.Left, ItemsArea.Top, ItemsArea.Right, ItemsArea.Top + kMenuMarkerHeight);
        DrawScrollArea(Cnvs, R);
        DrawArrowImage(Cnvs, R,
                       ScrollState == 1 ? PopupWindowData->ScrollArrowActiveColor
                                        : PopupWindowData->ScrollArrowColor,
                       3);
    } else {
        DrawArrowImage(Cnvs,
                       TRect(kDefMenuBorder, kDefMenuBorder, Width() - kDefMenuBorder, kDefMenuBorder + 10),
                       ScrollState == 1 ? clBtnText : clBtnShadow, 3);
    }
}

void TspSkinPopupWindow::DrawDownMarker(TCanvas* Cnvs) {
    if (PopupWindowData) {
        TRect R(ItemsArea.Left, ItemsArea.Bottom - kMenuMarkerHeight, ItemsArea.Right, ItemsArea.Bottom);
        DrawScrollArea(Cnvs, R);
        DrawArrowImage(Cnvs, R,
                       ScrollState == 2 ? PopupWindowData->ScrollArrowActiveColor
                                        : PopupWindowData->ScrollArrowColor,
                       4);
    } else {
        DrawArrowImage(Cnvs,
                       TRect(kDefMenuBorder, Height() - kMenuMarkerHeight, Width() - kDefMenuBorder,
                             Height() - kDefMenuBorder),
                       ScrollState == 2 ? clBtnText : clBtnShadow, 4);
    }
}

// Paints a strip that looks like an empty, inactive item. It draws nothing if the level has no
// skin, the strip is empty or the item description is not found.
void TspSkinPopupWindow::DrawScrollArea(TCanvas* Cnvs, TRect R) {
    if (!SkinData || RectWidth(R) <= 0 || RectHeight(R) <= 0) return;
    int I = SkinData->GetIndex("menuitem");
    if (I == -1) I = SkinData->GetIndex("MENUITEM");
    if (I == -1) return;
    auto* D = dynamic_cast<TspDataSkinMenuItem*>(SkinData->ObjectList[I].get());
    if (!D) return;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    if (ItemData && ItemData->InActiveTransparent && BackgroundImage) {
        B.SetSize(RectWidth(R), RectHeight(R));
        // Copies the same place from the background, so that the strip continues the picture
        // without a seam.
        B.Canvas()->CopyRect(TRect(0, 0, RectWidth(R), RectHeight(R)), BackgroundImage->Canvas(), R);
    } else {
        const int P = D->ActivePictureIndex;
        if (P < 0 || P >= static_cast<int>(SkinData->ActivePictures.size())) return;
        // The item picture is fitted in width but drawn at its own row height; SetHeight then
        // brings the bitmap to the height of the strip.
        CreateHSkinImage(D->ItemLeftOffset, D->ItemRightOffset, &B, SkinData->ActivePictures[P].get(),
                         D->SkinRect, RectWidth(R), RectHeight(D->SkinRect), D->InActiveStretchEffect);
        B.SetHeight(RectHeight(R));
    }
    Cnvs->Draw(R.Left, R.Top, &B);
}

void TspSkinPopupWindow::WndProc(TMessage& Message) {
    // While this guard lives, CloseMenu hides a level and leaves the freeing for later, so a
    // handler may close the very level whose message is being handled.
    TspMenuBusy Busy(BusyState);
    if (!Busy.OwnerAlive()) {
        // Closed, waiting to be freed after its menu went.
        TCustomControl::WndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
        // A click must not activate the level, or the form would lose its active state.
        Message.Result = MA_NOACTIVATE;
        return;
    case WM_ERASEBKGND:
        // The complete menu is painted while erasing, into the device context passed in WParam;
        // the result 1 reports the background as done.
        PaintMenu(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = 1;
        return;
    case WM_TIMER:
        TCustomControl::WndProc(Message);
        // Other timers need nothing beyond the inherited handling.
        if (Message.WParam != kMenuScrollTimerId) return;
        // Each tick scrolls one step in the current direction until CanScroll refuses; StopScroll
        // then ends it.
        if (ScrollState == 1) {
            if (CanScroll(1))
                ScrollUp(false);
            else
                StopScroll();
        } else if (ScrollState == 2) {
            if (CanScroll(2))
                ScrollDown(false);
            else
                StopScroll();
        }
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}
