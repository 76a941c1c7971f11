/*
 * Counts down in a modal dialog and then shuts the system down. FormShow sets the count and starts
 * the timer, and TimerTimer lowers the count at each tick. A count of zero and the "Shutdown"
 * button both lead to ShutDown, while "Cancel" merely closes the form. ShutDown saves the settings
 * first, then enables the shutdown privilege for the process and asks Windows to shut down.
 */
#include "app/dialogs/ShutDownFrm.h"

#include "app/FileNotices.h"
#include "app/VantlorSettings.h"
#include "app/base/AppSkins.h"
#include "app/base/PictureFile.h"
#include "app/dialogs/DialogParts.h"
#include "platform/core/Text.h"
#include "platform/gui/Image.h"
#include "platform/sys/LastError.h"
#include "platform/sys/Shutdown.h"
#include "skin/controls/SkinBevel.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinPanel.h"

#include <memory>

namespace {

constexpr const char* kCountdownFormat = "System will shutdown in %d seconds";
constexpr const char* kPicture = "Resources/shutdown.png";
constexpr int kMargin = 12;
constexpr int kPictureWidth = 68;
constexpr int kPictureHeight = 69;

} // namespace

TShutDownForm::TShutDownForm(TComponent* AOwner) : TBaseForm(AOwner) {
    using namespace dialog_parts;
    MainPanel = MakeFrame(this, DSF, "ShutDownForm", "Shutdown", FormWidth, FormHeight);
    Image = new TImage(this);
    Image->SetName("Image");
    Image->SetParent(MainPanel);
    Image->SetBounds(kMargin, kMargin, kPictureWidth, kPictureHeight);
    LoadPictureFile(Image, kPicture);
    lblInfo = MakeLabel(this, MainPanel, "lblInfo", Format(kCountdownFormat, {CountdownSeconds}).c_str(),
                        kMargin + kPictureWidth + kMargin, kMargin + kPictureHeight / 2 - 8, true);
    spSkinBevel2 = new TspSkinBevel(this);
    spSkinBevel2->SetName("spSkinBevel2");
    spSkinBevel2->SetParent(MainPanel);
    // mrNone keeps both buttons from ending the modal loop by themselves; their click handlers
    // call Close.
    btnOk = MakeButton(this, MainPanel, "btnOk", "Shutdown", kButtonMargin + kButtonWidth + kMargin, mrNone);
    btnCancel = MakeButton(this, MainPanel, "btnCancel", "Cancel", kButtonMargin, mrNone);
    // Makes the Esc key act as a click on this button.
    btnCancel->Cancel = true;
    // Placed only after the buttons exist, because its height comes from btnOk: the line runs 12
    // pixels above it and is 2 pixels thick.
    spSkinBevel2->SetBounds(kMargin, btnOk->Top() - kMargin, MainPanel->ClientWidth() - 2 * kMargin, 2);
    spSkinBevel2->SetAnchors({akLeft, akRight, akBottom});
    Timer = new TTimer(this);
    Timer->SetName("Timer");
    // Stays off until FormShow, so the countdown does not run while the form is built but not yet
    // on the screen.
    Timer->SetEnabled(false);
    Timer->SetInterval(TickMilliseconds);
    Timer->SetOnTimer([this](TObject* S) { TimerTimer(S); });
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    AssignAppSkins(this);
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
}

// The count is set before the timer starts, so each showing begins with the full 15 seconds.
void TShutDownForm::FormShow(TObject*) {
    ShowShadow();
    FSecondsLeft = CountdownSeconds;
    Timer->SetEnabled(true);
}

// Stopping the timer here is what makes giving up work: a timer left running would still count to
// zero and call ShutDown.
void TShutDownForm::FormClose(TObject*, TCloseAction&) {
    Timer->SetEnabled(false);
    HideShadow();
}

// The first tick shows 14 and the fourteenth shows 1. The fifteenth brings the count to 0 and
// shuts down, so "0 seconds" is never displayed.
void TShutDownForm::TimerTimer(TObject*) {
    --FSecondsLeft;
    if (FSecondsLeft > 0)
        lblInfo->SetCaption(Format(kCountdownFormat, {FSecondsLeft}));
    else
        ShutDown();
}

void TShutDownForm::btnOkClick(TObject*) {
    ShutDown();
}

void TShutDownForm::btnCancelClick(TObject*) {
    Close();
}

void TShutDownForm::ShutDown() {
    Close();
    // The settings are otherwise written when the program ends, and a power-off may end it before
    // that: write them now. Nobody may be at the screen: a failure is told without a box that would
    // hold the shutdown, and the shutdown goes on.
    if (VantlorSettings* Settings = GetVantlorSettings())
        WriteUnattendedOrTell([Settings] { Settings->Save(); });
    // Windows refuses ExitWindowsEx unless the shutdown privilege is enabled in the process token,
    // and a process normally holds it disabled. Changing it takes a token opened with the right to
    // adjust privileges; without that token the shutdown is given up here.
    win::HANDLE Token = nullptr;
    if (!win::OpenProcessToken(win::GetCurrentProcess(), win::TOKEN_ADJUST_PRIVILEGES | win::TOKEN_QUERY,
                               &Token))
        return;
    win::TOKEN_PRIVILEGES Privileges;
    win::LookupPrivilegeValue(nullptr, win::SE_SHUTDOWN_NAME, &Privileges.Privileges[0].Luid);
    Privileges.PrivilegeCount = 1;
    Privileges.Privileges[0].Attributes = win::SE_PRIVILEGE_ENABLED;
    win::AdjustTokenPrivileges(Token, false, &Privileges, 0, nullptr, nullptr);
    // AdjustTokenPrivileges can report success without granting the privilege, and only the last
    // error tells the two apart. It has to be read before CloseHandle, which may overwrite it.
    const bool Enabled = win::GetLastError() == win::ERROR_SUCCESS;
    win::CloseHandle(Token);
    // No force flag is given, so running programs are asked to end and can hold the shutdown up.
    if (Enabled) win::ExitWindowsEx(win::EWX_SHUTDOWN, 0);
}

void ShowShutDownForm() {
    // The form has no owner; the unique_ptr alone frees it once ShowModal returns.
    auto Form = std::make_unique<TShutDownForm>(nullptr);
    Form->ShowModal();
}
