// The about box: the product's name and its version with the build.
#pragma once

#include "app/base/BaseForm.h"

#include <string>

class TspSkinButton;
class TspSkinForm;
class TspSkinPanel;
class TspSkinStdLabel;

class TAboutForm : public TBaseForm {
public:
    explicit TAboutForm(TComponent* AOwner);

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    TspSkinForm* DSF = nullptr;
    TspSkinPanel* MainPanel = nullptr;
    TspSkinStdLabel* lblNameAndCopy = nullptr;
    TspSkinStdLabel* lblVersion = nullptr;
    TspSkinButton* btnClose = nullptr;

    static constexpr int FormWidth = 455;
    static constexpr int FormHeight = 295;
};

// "Version: 5.8.5(Build: 20090224)" from the application's version constants.
std::string AboutVersionText();
