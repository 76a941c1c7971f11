#include "app/start/MainWindowFactory.h"

#include "app/base/BaseForm.h"
#include "app/start/ResourceFrm.h"
#include "skin/form/SkinForm.h"

namespace {

// Until the main window's form lands, a bare base form of its size stands in its place.
class TPendingMainForm : public TBaseForm {
public:
    explicit TPendingMainForm(TComponent* AOwner) : TBaseForm(AOwner) {
        SetName("MainForm");
        SetClientWidth(790);
        SetClientHeight(521);
        Position = poScreenCenter;
        auto* Skin = new TspSkinForm(this);
        Skin->SetName("MainFormSkin");
        if (ResourceForm) Skin->SetSkinData(ResourceForm->MainFormSkinData);
        OnShow = [this](TObject*) { ShowShadow(); };
        OnClose = [this](TObject*, TCloseAction&) { HideShadow(); };
    }
};

} // namespace

TCustomForm* CreateMainWindow(TApplication& App) {
    auto* Form = App.CreateForm<TPendingMainForm>();
    Form->SetCaption(App.Title);
    return Form;
}
