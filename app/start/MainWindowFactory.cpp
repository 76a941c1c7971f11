#include "app/start/MainWindowFactory.h"

#include "app/base/BaseForm.h"

namespace {

// Until the main window's form lands, a bare base form of its size stands in its place.
class TPendingMainForm : public TBaseForm {
public:
    explicit TPendingMainForm(TComponent* AOwner) : TBaseForm(AOwner) {
        SetName("MainForm");
        SetClientWidth(790);
        SetClientHeight(521);
        Position = poScreenCenter;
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
