// The skinned system menu and the tray icon's menu of a form-skinning component.
#include "platform/win/Keys.h"
#include "skin/form/SkinFrameObjects.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"

#include <algorithm>

using namespace win;

namespace {
const char* const kStandardNames[] = {kMinItemName,       kMaxItemName,   kCloseItemName,
                                      kMinToTrayItemName, kRollUpItemName, kRestoreItemName};

bool IsStandard(const TMenuItem* I) {
    return std::any_of(std::begin(kStandardNames), std::end(kStandardNames),
                       [I](const char* N) { return I->Name() == N; });
}
} // namespace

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
    return FSkinForm->WindowState != wsMinimized && FSkinForm->BorderIcons().Contains(TspBorderIcon::biMinimize);
}

bool TspSkinFormMenus::WantMax() const {
    return FSkinForm->WindowState != wsMaximized && FSkinForm->BorderIcons().Contains(TspBorderIcon::biMaximize);
}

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

void TspSkinFormMenus::CreateSysMenu() {
    TMenuItem* Root = FSysMenu->Items();
    while (Root->Count() > 0)
        delete Root->Items(Root->Count() - 1);
    auto Bind = [this](void (TspSkinFormMenus::*H)(TObject*)) {
        return [this, H](TObject* Sender) { (this->*H)(Sender); };
    };
    if (WantMin()) Root->Add(NewItem(kMinItemName, Caption("MI_MINCAPTION", kMinCaption), Bind(&TspSkinFormMenus::SM_Min)));
    if (WantMax()) Root->Add(NewItem(kMaxItemName, Caption("MI_MAXCAPTION", kMaxCaption), Bind(&TspSkinFormMenus::SM_Max)));
    if (WantRestore())
        Root->Add(NewItem(kRestoreItemName, Caption("MI_RESTORECAPTION", kRestoreCaption),
                          Bind(&TspSkinFormMenus::SM_Restore)));
    if (WantRollUp())
        Root->Add(NewItem(kRollUpItemName, Caption("MI_ROLLUPCAPTION", kRollUpCaption),
                          Bind(&TspSkinFormMenus::SM_RollUp)));
    if (WantMinToTray())
        Root->Add(NewItem(kMinToTrayItemName, Caption("MI_MINTOTRAYCAPTION", kMinToTrayCaption),
                          Bind(&TspSkinFormMenus::SM_MinToTray)));
    if (Root->Count() > 0) Root->Add(NewItem("", cLineCaption, nullptr));
    TMenuItem* Close =
        NewItem(kCloseItemName, Caption("MI_CLOSECAPTION", kCloseCaption), Bind(&TspSkinFormMenus::SM_Close));
    Close->SetShortCut(TextToShortCut(CloseShortCutText()));
    Root->Add(Close);
}

void TspSkinFormMenus::CreateUserSysMenu() {
    if (!FSkinForm->UseDefaultSysMenu) return;
    TMenuItem* Root = FSkinForm->SystemMenu->Items();
    for (bool Found = true; Found;) {
        Found = false;
        for (int I = 0; I < Root->Count(); ++I)
            if (IsStandard(Root->Items(I))) {
                delete Root->Items(I);
                Found = true;
                break;
            }
    }
    auto Bind = [this](void (TspSkinFormMenus::*H)(TObject*)) {
        return [this, H](TObject* Sender) { (this->*H)(Sender); };
    };
    if (WantMinToTray())
        Root->Insert(0, NewItem(kMinToTrayItemName, Caption("MI_MINTOTRAYCAPTION", kMinToTrayCaption),
                                Bind(&TspSkinFormMenus::SM_MinToTray)));
    if (WantRollUp())
        Root->Insert(0, NewItem(kRollUpItemName, Caption("MI_ROLLUPCAPTION", kRollUpCaption),
                                Bind(&TspSkinFormMenus::SM_RollUp)));
    if (WantMax())
        Root->Insert(0, NewItem(kMaxItemName, Caption("MI_MAXCAPTION", kMaxCaption), Bind(&TspSkinFormMenus::SM_Max)));
    if (WantRestore())
        Root->Insert(0, NewItem(kRestoreItemName, Caption("MI_RESTORECAPTION", kRestoreCaption),
                                Bind(&TspSkinFormMenus::SM_Restore)));
    if (WantMin())
        Root->Insert(0, NewItem(kMinItemName, Caption("MI_MINCAPTION", kMinCaption), Bind(&TspSkinFormMenus::SM_Min)));
    TMenuItem* Close =
        NewItem(kCloseItemName, Caption("MI_CLOSECAPTION", kCloseCaption), Bind(&TspSkinFormMenus::SM_Close));
    Close->SetShortCut(TextToShortCut(CloseShortCutText()));
    Root->Add(Close);
}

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
    Root->Add(NewItem(kTrayRestoreItemName, kRestoreCaption, [this](TObject* S) { TSM_Restore(S); }));
    Root->Add(NewItem("", cLineCaption, nullptr));
    TMenuItem* Close = NewItem(kTrayCloseItemName, kCloseCaption, [this](TObject* S) { TSM_Close(S); });
    Close->SetShortCut(TextToShortCut(CloseShortCutText()));
    Root->Add(Close);
}

// ---- where the system menu opens ------------------------------------------------------------------------

void TspSkinFormMenus::Track(TRect R) {
    TMenuItem* Root = GetSystemMenu();
    // An MDI child's menus open through the main form's component.
    TspSkinForm* Shower = FSkinForm;
    if (FForm && FForm->FormStyle() == fsMDIChild) {
        Shower = nullptr;
        if (TCustomForm* Main = Application ? Application->MainForm() : nullptr)
            for (int I = 0; I < Main->ComponentCount() && !Shower; ++I)
                Shower = dynamic_cast<TspSkinForm*>(Main->Components(I));
        if (!Shower) return;
    }
    TspSkinMenuHost& Host = SkinMenuHost();
    TspSkinMenu* M = Host.SkinMenu(Shower);
    if (M->Visible) Host.SkinMenuClose(Shower);
    Host.SkinMenuOpen(Shower);
    TspSkinData* Skin = Shower->MenusSkinData() ? Shower->MenusSkinData() : Shower->SkinData();
    M->Popup(nullptr, Skin, 0, R, Root, false);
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
        auto* B = dynamic_cast<TspSkinStdButtonObject*>(O.get());
        if (!B || B->Command != cmSysMenu || !B->Enabled) continue;
        TRect R = B->ObjectRect;
        TPoint Offset{FForm->Left(), FForm->Top()};
        if (FForm->FormStyle() == fsMDIChild) {
            // The frame's origin in screen terms: the client origin less the client's inset.
            const TPoint Inset = FSkinForm->SkinInUse() ? TPoint{FSkinForm->NewClRect.Left, FSkinForm->NewClRect.Top}
                                                        : TPoint{kDefBorder, kDefCaptionHeight + kDefBorder};
            Offset = FForm->ClientToScreen(TPoint{-Inset.X, -Inset.Y});
        }
        R = TRect(R.Left + Offset.X, R.Top + Offset.Y, R.Right + Offset.X, R.Bottom + Offset.Y);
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
        if (!FSkinForm->RollUpState) return;
    }
    FSkinForm->SetWindowState(wsNormal);
}

void TspSkinFormMenus::SM_RollUp(TObject*) {
    FSkinForm->SetRollUpState(true);
}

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
