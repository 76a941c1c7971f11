// The form component's side of the tray icon: minimising the application into the tray and back.
#include "skin/form/SkinForm.h"
#include "skin/form/TrayIcon.h"

void TspSkinForm::SetTrayIcon(TspTrayIcon* Value) {
    TrayIcon = Value;
    if (!Value) {
        if (Designing() && !Loading()) FBorderIcons.Exclude(TspBorderIcon::biMinimizeToTray);
        return;
    }
    // Registers for word of the icon's destruction, since TrayIcon is a plain pointer the form
    // keeps.
    Value->FreeNotification(this);
    if (!AlwaysShowInTray) Value->HideIcon();
    if (Value->ComponentState().Contains(csDesigning) && !Value->ComponentState().Contains(csLoading))
        FBorderIcons.Include(TspBorderIcon::biMinimizeToTray);
    // A popup menu or double-click handler already on the icon wins; the form fills in only what
    // is absent, and only at run time.
    if (!Designing() && !Value->PopupMenu() && TrayMenuQuery())
        if (TPopupMenu* Menu = TrayMenuQuery()(this)) Value->SetPopupMenu(Menu);
    if (!Designing() && !Value->OnDblClick)
        Value->OnDblClick = TspTrayOwnedHandler{this, [this](TObject* Sender) { TrayIconDBLCLK(Sender); }};
}

void TspSkinForm::MinimizeToTray() {
    if (!TrayIcon || !Application) return;
    // Raised before Minimize so that it already holds while the application goes down.
    TrayIcon->MinimizeToTray = true;
    Application->Minimize();
    if (OnMinimizeToTray) OnMinimizeToTray(this);
}

void TspSkinForm::RestoreFromTray() {
    if (!TrayIcon || !Application) return;
    // Cleared before the form is shown. The event comes last, so its handler finds the application
    // restored and the icon already hidden, unless AlwaysShowInTray keeps it.
    TrayIcon->MinimizeToTray = false;
    TrayIcon->ShowMainForm();
    Application->Restore();
    if (!AlwaysShowInTray) TrayIcon->HideIcon();
    if (OnRestoreFromTray) OnRestoreFromTray(this);
}

void TspSkinForm::TrayIconDBLCLK(TObject*) {
    RestoreFromTray();
}
