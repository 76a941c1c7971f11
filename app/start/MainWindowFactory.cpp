#include "app/start/MainWindowFactory.h"

#include "app/FileNotices.h"
#include "app/start/ResourceFrm.h"
#include "conversion/main/MainFrm.h"
#include "skin/form/SkinForm.h"

TCustomForm* CreateMainWindow(TApplication& App) {
    auto* Form = App.CreateForm<TMainForm>();
    // The frame wears the main window's skin of the resource form, made before this window.
    if (ResourceForm != nullptr) Form->DSF->SetSkinData(ResourceForm->MainFormSkinData);
    // What the start-up found before any window could show it.
    if (const std::string Notices = TakeStartupNotices(); !Notices.empty()) Form->SetStatusText(Notices);
    // What is told while nobody may be at the screen goes to the status line of the main window there is.
    SetNoticeLine([](const std::string& Text) {
        if (auto* Main = dynamic_cast<TMainForm*>(Application ? Application->MainForm() : nullptr))
            Main->SetStatusText(Text);
    });
    return Form;
}
