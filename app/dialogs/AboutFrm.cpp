/*
 * Builds the about box from the shared dialog parts: the frame, a large bold name, the version
 * line and a Close button, then ties the show and close events to the window's shadow.
 */
#include "app/dialogs/AboutFrm.h"

#include "app/base/AppSkins.h"
#include "app/dialogs/DialogParts.h"
#include "app/start/Version.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinPanel.h"

namespace {

constexpr int kMargin = 16;
constexpr int kNameFontSize = 24;

} // namespace

std::string AboutVersionText() {
    return std::string("Version: ") + VantlorVersion + "(Build: " + VantlorBuild + ")";
}

TAboutForm::TAboutForm(TComponent* AOwner) : TBaseForm(AOwner) {
    using namespace dialog_parts;
    MainPanel = MakeFrame(this, DSF, "AboutForm", (std::string("About ") + VantlorName).c_str(), FormWidth,
                          FormHeight);
    lblNameAndCopy = MakeLabel(this, MainPanel, "lblNameAndCopy", VantlorName, kMargin, kMargin, true);
    // The size goes to both fonts, as MakeLabel does with the bold style, so the two stay alike.
    lblNameAndCopy->Font()->SetSize(kNameFontSize);
    lblNameAndCopy->DefaultFont()->SetSize(kNameFontSize);
    // The top is 16 + 2 * 24 = 64, so this line moves down if the name's font size grows.
    lblVersion = MakeLabel(this, MainPanel, "lblVersion", AboutVersionText().c_str(), kMargin,
                           kMargin + 2 * kNameFontSize, false);
    btnClose = MakeButton(this, MainPanel, "btnClose", "Close", kButtonMargin, mrOk);
    AssignAppSkins(this);
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
}

void TAboutForm::FormShow(TObject*) {
    ShowShadow();
}

void TAboutForm::FormClose(TObject*, TCloseAction&) {
    HideShadow();
}
