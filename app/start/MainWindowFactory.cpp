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
    return Form;
}
