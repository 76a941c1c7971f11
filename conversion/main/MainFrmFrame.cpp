// The main window's frame: the tool buttons and their drop-down menus, help and information, the
// output folder strip and the two arrangements of the splitter.
#include "conversion/main/MainFrm.h"

#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "app/dialogs/AboutFrm.h"
#include "app/dialogs/OptionFrm.h"
#include "output/profiles/EditProfileFrm.h"
#include "platform/core/Files.h"
#include "platform/gui/Dialogs.h"
#include "platform/sys/Shell.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzSplit.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinPanel.h"
#include "skin/extra/SkinPageControl.h"
#include "skin/menus/SkinPopupMenu.h"

#include <memory>

namespace {

void ShellOpen(TMainForm* Form, const std::string& Target, int Show) {
    // A missing mail program or browser shows nothing: the frame reports no failure.
    win::ShellExecute(reinterpret_cast<const void*>(Form->Handle()), "open", Target.c_str(), nullptr, nullptr,
                      Show);
}

// The partner of a tool button or arrow strip, linked through the tags at construction.
TspSkinButton* Partner(TObject* Sender) {
    auto* C = dynamic_cast<TControl*>(Sender);
    return C != nullptr ? reinterpret_cast<TspSkinButton*>(C->Tag) : nullptr;
}

void PopupBelow(TspSkinPopupMenu* Menu, TControl* Strip) {
    const TPoint P = Strip->Parent()->ClientToScreen(TPoint{Strip->Left(), Strip->Top()});
    Menu->Popup(P.X, P.Y);
}

} // namespace

void TMainForm::Dispatch(TMessage& Message) {
    // The application ends its loops at the session's end; a batch running in the engine's call would
    // go on writing files first. It stops as Stop stops it; what it was writing is not finished, so it
    // is removed where the file under its name held nothing (or stays as it was), and stderr says so.
    if (Message.Msg == win::WM_ENDSESSION && Message.WParam && IsConverting()) {
        SessionEnded = true;
        StopConverting();
    }
    TBaseForm::Dispatch(Message);
}

void TMainForm::FormShow(TObject*) {
    ShowShadow();
}

void TMainForm::FormClose(TObject*, TCloseAction& Action) {
    // The window never goes while the engine's Convert runs on it: the user is asked as by Stop, and
    // after Yes the window closes once the batch has ended.
    if (IsConverting()) {
        Action = caNone;
        Stopped = false;
        btnStopConvertClick(btnStopConvert);
        if (Stopped) CloseAfterBatch = true;
        return;
    }
    HideShadow();
}

void TMainForm::btnOpenDVDMouseEnter(TObject* Sender) {
    if (TspSkinButton* P = Partner(Sender)) P->SetDown(true);
}

void TMainForm::btnOpenDVDMouseLeave(TObject* Sender) {
    if (TspSkinButton* P = Partner(Sender)) P->SetDown(false);
}

void TMainForm::btnOpenDVDMenuClick(TObject*) {
    PopupBelow(OpenDVDPopupMenu, btnOpenDVDMenu);
}

void TMainForm::btnOutputFormatMenuClick(TObject*) {
    PopupBelow(OutputFormatPopupMenu, btnOutputFormatMenu);
}

void TMainForm::btnOptionMenuClick(TObject*) {
    PopupBelow(OptionPopupMenu, btnOptionMenu);
}

void TMainForm::btnHelpMenuClick(TObject*) {
    PopupBelow(HelpPopupMenu, btnHelpMenu);
}

// Whatever the dialog's result, the edit shows the setting afterwards.
void TMainForm::btnOptionClick(TObject*) {
    {
        auto Options = std::make_unique<TOptionForm>(this, TheDVDEngine());
        Options->ShowModal();
    }
    edtOutputFolder->SetText(GetVantlorSettings()->DefaultOutputFolder);
}

// The profile editor, modal, freed when it closes.
void TMainForm::EditProfiles1Click(TObject*) {
    auto Editor = std::make_unique<TEditProfileForm>(this);
    Editor->ShowModal();
}

void TMainForm::HelpContent1Click(TObject*) {
    OpenHelpFile([this](const std::string& Line) {
        // The line goes with the busy cursor, unless something else has been said since.
        if (Line.empty() && StatusPanel->Caption() != HelpOpeningText) return;
        SetStatusText(Line);
        // Painted now (the opener sends it to the display): the desktop is asked next, before the loop
        // runs again.
        StatusPanel->Repaint();
    });
}

void TMainForm::Support1Click(TObject*) {
    ShellOpen(this, SupportAddress, win::SW_SHOWMAXIMIZED);
}

void TMainForm::VantlorHomeSite1Click(TObject*) {
    ShellOpen(this, HomeSiteAddress, win::SW_SHOWMAXIMIZED);
}

void TMainForm::AboutVantlor1Click(TObject*) {
    auto About = std::make_unique<TAboutForm>(this);
    About->ShowModal();
}

void TMainForm::btnBrowseClick(TObject*) {
    std::string Folder;
    if (!SelectDirectory("Select Directory", "", Folder)) return;
    edtOutputFolder->SetText(IncludeTrailingBackslash(Folder));
    GetVantlorSettings()->DefaultOutputFolder = edtOutputFolder->Text();
}

void TMainForm::edtOutputFolderChange(TObject*) {
    GetVantlorSettings()->DefaultOutputFolder = edtOutputFolder->Text();
}

void TMainForm::btnOpenOutputFolderClick(TObject*) {
    const std::string Folder = ResolveOutputFolder(edtOutputFolder->Text());
    // A folder that cannot be made, or that would lie in a DVD to convert, is still handed to the
    // shell, which then shows nothing.
    if (FolderInSource(Folder, false).empty()) ForceDirectories(Folder);
    ShowOutputFolder(Folder);
}

void TMainForm::RzSplitterHotSpotClick(TObject*) {
    ArrangeSplitterLayout();
}

void TMainForm::RzSplitterConstrainedResize(TObject*, int&, int&, int&, int&) {
    ArrangeSplitterLayout();
}

void TMainForm::ArrangeSplitterLayout() {
    win::LockWindowUpdate(Handle());
    const bool Compact = RzSplitter->HotSpotClosed();
    for (TControl* C : std::initializer_list<TControl*>{TopPanel, StartConvertPanel, OutputFolderPanel})
        C->SetVisible(!Compact);
    if (LayoutEnabled) {
        LayoutEnabled = false;
        if (Compact) {
            PreviewControlPanel->SetParent(FloatPreviewPanel);
            TWinControl* Host = FloatPreviewPanel->Parent();
            FloatPreviewPanel->SetBounds(0, Host->ClientHeight() - FloatPreviewHeight, Host->ClientWidth(),
                                         FloatPreviewHeight);
            SettingsPanel->SetParent(FloatSettingsPanel);
            Host = FloatSettingsPanel->Parent();
            FloatSettingsPanel->SetBounds(Host->ClientWidth() - FloatSettingsWidth - FloatSettingsRightGap, 0,
                                          FloatSettingsWidth, Host->ClientHeight());
            tsInputSettings->SetCaption(lblTemp->Caption());
        } else {
            PreviewControlPanel->SetParent(PreviewParentPanel);
            SettingsPanel->SetParent(RightPanel);
            FloatPreviewPanel->SetVisible(false);
            FloatSettingsPanel->SetVisible(false);
            FloatSettingsPanel->SetParent(RzSplitter);
        }
        LayoutEnabled = true;
    }
    win::LockWindowUpdate(nullptr);
}
