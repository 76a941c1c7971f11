// The skinned system menu and the tray icon's menu of a form-skinning component.
#include "platform/win/Keys.h"
#include "skin/form/SkinFrameAnimateObject.h"
#include "skin/form/SkinFrameObjects.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"

#include <algorithm>
#include <vector>

using namespace win;

namespace {
// These names mark an item as a standard one. CreateUserSysMenu deletes items by them before it
// inserts fresh ones, so a new standard command must be listed here too, or a further copy would
// be added at each opening.
const char* const kStandardNames[] = {kMinItemName,       kMaxItemName,    kCloseItemName,
                                      kMinToTrayItemName, kRollUpItemName, kRestoreItemName};

bool IsStandard(const TMenuItem* I) {
    return std::any_of(std::begin(kStandardNames), std::end(kStandardNames),
                       [I](const char* N) { return I->Name() == N; });
}
} // namespace

// The skin's string table is asked first. Default is used when there is no skin, no table or only
// an empty text, so a missing translation does not leave a blank menu line.
std::string TspSkinFormMenus::Caption(const char* ResName, const char* Default) const {
    TspSkinData* S = FSkinForm->SkinData();
    if (S && S->ResourceStrData()) {
        std::string Text = S->ResourceStrData()->GetResStr(ResName);
        if (!Text.empty()) return Text;
    }
    return Default;
}

TMenuItem* TspSkinFormMenus::NewItem(const char* Name, const std::string& Text, TNotifyEvent Click) {
    // Owned by the menu it is put in, so that two sets never meet under one owner.
    auto* I = new TMenuItem(nullptr);
    I->SetName(Name);
    I->SetCaption(Text);
    I->OnClick = std::move(Click);
    return I;
}

std::string TspSkinFormMenus::CloseShortCutText() const {
    return FForm && FForm->FormStyle() == fsMDIChild ? "Ctrl+F4" : "Alt+F4";
}

bool TspSkinFormMenus::WantMin() const {
    return FSkinForm->WindowState != wsMinimized &&
           FSkinForm->BorderIcons().Contains(TspBorderIcon::biMinimize);
}

bool TspSkinFormMenus::WantMax() const {
    return FSkinForm->WindowState != wsMaximized &&
           FSkinForm->BorderIcons().Contains(TspBorderIcon::biMaximize);
}

// Restore undoes two different states, so a window in the normal state is offered it too while
// rolled up. SM_Restore decides which of the two to undo.
bool TspSkinFormMenus::WantRestore() const {
    return FSkinForm->WindowState != wsNormal || FSkinForm->RollUpState;
}

bool TspSkinFormMenus::WantRollUp() const {
    const bool MaxChild = FForm && FForm->FormStyle() == fsMDIChild && FSkinForm->WindowState == wsMaximized;
    return !FSkinForm->RollUpState && FSkinForm->WindowState != wsMinimized && !MaxChild &&
           FSkinForm->BorderIcons().Contains(TspBorderIcon::biRollUp);
}

bool TspSkinFormMenus::WantMinToTray() const {
    return FSkinForm->BorderIcons().Contains(TspBorderIcon::biMinimizeToTray);
}

// Builds a new item for each command whose Want test passes at this moment. For a maximised
// top-level form that is not rolled up, with all the border icons set, the internal order gives
// Min, Restore, RollUp, MinToTray. The caller must put the returned items into a menu.
std::vector<TMenuItem*> TspSkinFormMenus::WantedItems(bool RestoreFirst) {
    using TMenus = TspSkinFormMenus;
    static const struct {
        const char* Name;
        const char* ResName;
        const char* Default;
        bool (TMenus::*Want)() const;
        void (TMenus::*Click)(TObject*);
    } kItems[] = {
        {kMinItemName, "MI_MINCAPTION", kMinCaption, &TMenus::WantMin, &TMenus::SM_Min},
        {kMaxItemName, "MI_MAXCAPTION", kMaxCaption, &TMenus::WantMax, &TMenus::SM_Max},
        {kRestoreItemName, "MI_RESTORECAPTION", kRestoreCaption, &TMenus::WantRestore, &TMenus::SM_Restore},
        {kRollUpItemName, "MI_ROLLUPCAPTION", kRollUpCaption, &TMenus::WantRollUp, &TMenus::SM_RollUp},
        {kMinToTrayItemName, "MI_MINTOTRAYCAPTION", kMinToTrayCaption, &TMenus::WantMinToTray,
         &TMenus::SM_MinToTray},
    };
    // An application's menu shows Restore before Maximize.
    static const int kInternalOrder[] = {0, 1, 2, 3, 4};
    // The numbers are positions in kItems, so a row added or moved there must be matched in both
    // order arrays; a row missing from them is not shown.
    static const int kUserOrder[] = {0, 2, 1, 3, 4};
    std::vector<TMenuItem*> Out;
    // Each handler keeps a copy of the Click pointer and captures this, so the items must not be
    // clicked after this object is gone.
    for (int K : RestoreFirst ? kUserOrder : kInternalOrder)
        if (const auto& I = kItems[K]; (this->*I.Want)())
            Out.push_back(NewItem(I.Name, Caption(I.ResName, I.Default),
                                  [this, Click = I.Click](TObject* Sender) { (this->*Click)(Sender); }));
    return Out;
}

TMenuItem* TspSkinFormMenus::CloseItem(const char* Name, const std::string& Text, TNotifyEvent Click) {
    TMenuItem* Close = NewItem(Name, Text, std::move(Click));
    Close->SetShortCut(TextToShortCut(CloseShortCutText()));
    return Close;
}

void TspSkinFormMenus::CreateSysMenu() {
    TMenuItem* Root = FSysMenu->Items();
    // Deleting an item also takes it out of Root, which is what ends this loop.
    while (Root->Count() > 0)
        delete Root->Items(Root->Count() - 1);
    for (TMenuItem* I : WantedItems(false))
        Root->Add(I);
    if (Root->Count() > 0) Root->Add(NewItem("", cLineCaption, nullptr));
    Root->Add(CloseItem(kCloseItemName, Caption("MI_CLOSECAPTION", kCloseCaption),
                        [this](TObject* Sender) { SM_Close(Sender); }));
}

// Refreshes the standard entries inside the application's own menu and keeps its other items.
// Without UseDefaultSysMenu that menu is shown just as the application built it. SystemMenu must
// be set, which GetSystemMenu checks before it calls.
void TspSkinFormMenus::CreateUserSysMenu() {
    if (!FSkinForm->UseDefaultSysMenu) return;
    TMenuItem* Root = FSkinForm->SystemMenu->Items();
    for (bool Found = true; Found;) {
        Found = false;
        // The scan starts over after each deletion because the count and the later indexes have
        // changed. Submenus are not searched.
        for (int I = 0; I < Root->Count(); ++I)
            if (IsStandard(Root->Items(I))) {
                delete Root->Items(I);
                Found = true;
                break;
            }
    }
    // The standard items lead; the application's items follow.
    int At = 0;
    for (TMenuItem* I : WantedItems(true))
        Root->Insert(At++, I);
    // Close is appended, not inserted, so it stands below the application's items while the other
    // standard commands stand above them.
    Root->Add(CloseItem(kCloseItemName, Caption("MI_CLOSECAPTION", kCloseCaption),
                        [this](TObject* Sender) { SM_Close(Sender); }));
}

// The standard items are rebuilt when the menu is asked for, so that they match the current window
// state and captions. Pointers to them kept from an earlier call may point to deleted items.
TMenuItem* TspSkinFormMenus::GetSystemMenu() {
    if (FSkinForm->SystemMenu) {
        CreateUserSysMenu();
        return FSkinForm->SystemMenu->Items();
    }
    CreateSysMenu();
    return FSysMenu->Items();
}

void TspSkinFormMenus::CreateSysTrayMenu() {
    FTrayMenu = new TspSkinPopupMenu(this);
    FTrayMenu->PopupOwnerForm = FForm;
    // The tray menu follows the component's skin whenever it opens.
    FTrayMenu->OnPopup = [this](TObject*) { FTrayMenu->SetSkinData(FSkinForm->SkinData()); };
    TMenuItem* Root = FTrayMenu->Items();
    // The tray captions are the built-in texts, set once without going through Caption; only the
    // skin is refreshed on opening.
    Root->Add(NewItem(kTrayRestoreItemName, kRestoreCaption, [this](TObject* S) { TSM_Restore(S); }));
    Root->Add(NewItem("", cLineCaption, nullptr));
    Root->Add(CloseItem(kTrayCloseItemName, kCloseCaption, [this](TObject* S) { TSM_Close(S); }));
}

// ---- where the system menu opens ------------------------------------------------------------------------

void TspSkinFormMenus::Track(TRect R) {
    TMenuItem* Root = GetSystemMenu();
    // An MDI child's menus open through the main form's component.
    TspSkinForm* Shower = FSkinForm;
    if (FForm && FForm->FormStyle() == fsMDIChild) {
        // The items stay those of the child, whose commands they run, but the main form's
        // component shows them with its own skin. Without such a component nothing opens.
        Shower = GetSkinFormComponent(Application ? Application->MainForm() : nullptr);
        if (!Shower) return;
    }
    TspSkinData* Skin = Shower->MenusSkinData() ? Shower->MenusSkinData() : Shower->SkinData();
    ShowSkinMenu(Shower, nullptr, Skin, R, Root, false);
}

void TspSkinFormMenus::TrackSystemMenu(int X, int Y) {
    Track(TRect(X, Y, X, Y));
}

void TspSkinFormMenus::TrackSystemMenu2(TRect R) {
    Track(R);
}

void TspSkinFormMenus::PopupSystemMenu() {
    if (!FForm) return;
    for (auto& O : FSkinForm->ObjectList) {
        // A caption button or an animation with the system-menu command; the frame is drawn from the
        // skin for a button made from a skin description, for an animation while the skin is in use.
        bool Skinned = false;
        if (auto* B = dynamic_cast<TspSkinStdButtonObject*>(O.get()); B && B->Command == cmSysMenu)
            Skinned = B->Skinned;
        else if (auto* A = dynamic_cast<TspSkinAnimateObject*>(O.get()); A && A->Command == cmSysMenu)
            Skinned = FSkinForm->SkinInUse();
        else
            continue;
        if (!O->Enabled) continue;
        TRect R = O->ObjectRect;
        // ObjectRect counts from the corner of the frame. With a top-level form at (100, 50), a
        // button at (4, 4, 20, 20) becomes (104, 54, 120, 70). An MDI child's Left and Top are not
        // screen coordinates, so its offset is worked out below.
        TPoint Offset{FForm->Left(), FForm->Top()};
        if (FForm->FormStyle() == fsMDIChild) {
            // The frame's origin in screen terms: the client origin less the client's inset.
            const TPoint Inset = Skinned ? TPoint{FSkinForm->NewClRect.Left, FSkinForm->NewClRect.Top}
                                         : TPoint{kDefBorder, FSkinForm->GetDefCaptionHeight() + kDefBorder};
            // With an inset of (5, 25), the client point (-5, -25) is the corner of the frame, and
            // ClientToScreen gives its place on the screen.
            Offset = FForm->ClientToScreen(TPoint{-Inset.X, -Inset.Y});
        }
        R = TRect(R.Left + Offset.X, R.Top + Offset.Y, R.Right + Offset.X, R.Bottom + Offset.Y);
        // DisableSystemMenu is tested here and not in Track, so a direct call of TrackSystemMenu
        // still opens the menu.
        if (!FSkinForm->DisableSystemMenu) TrackSystemMenu2(R);
    }
}

// ---- the commands -----------------------------------------------------------------------------------------

void TspSkinFormMenus::SM_Min(TObject*) {
    // Without a tray icon there is no tray to go to: the form is minimised as usual.
    if (FSkinForm->AlwaysMinimizeToTray && FSkinForm->TrayIcon)
        FSkinForm->MinimizeToTray();
    else
        FSkinForm->SetWindowState(wsMinimized);
}

void TspSkinFormMenus::SM_Max(TObject*) {
    FSkinForm->SetWindowState(wsMaximized);
}

void TspSkinFormMenus::SM_Restore(TObject*) {
    // A form rolled up while normal or maximised unrolls; one maximised after it was rolled up keeps its
    // roll-up and comes back to the normal state.
    if (FSkinForm->RollUpState && FSkinForm->WindowState != wsMinimized) {
        FSkinForm->SetRollUpState(false);
        // Once the roll-up is cleared the window state is left alone, so a maximised form stays
        // maximised. If the roll-up is still set, the window goes to the normal state below.
        if (!FSkinForm->RollUpState) return;
    }
    FSkinForm->SetWindowState(wsNormal);
}

void TspSkinFormMenus::SM_RollUp(TObject*) {
    FSkinForm->SetRollUpState(true);
}

// Goes to the tray whatever AlwaysMinimizeToTray says; that flag only redirects SM_Min.
void TspSkinFormMenus::SM_MinToTray(TObject*) {
    FSkinForm->MinimizeToTray();
}

void TspSkinFormMenus::SM_Close(TObject*) {
    if (FForm) FForm->Close();
}

void TspSkinFormMenus::TSM_Restore(TObject*) {
    FSkinForm->RestoreFromTray();
}

void TspSkinFormMenus::TSM_Close(TObject*) {
    if (FForm) FForm->Close();
}
