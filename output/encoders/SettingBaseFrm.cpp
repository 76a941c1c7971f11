#include "output/encoders/SettingBaseFrm.h"

#include "app/Multilang.h"
#include "app/Myshelllib.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzPanel.h"

#include <cstring>

namespace {

constexpr int kTitleLeft = 12;
constexpr int kTitleTop = 10;

} // namespace

TSettingBaseForm::TSettingBaseForm(TComponent* AOwner) : TBaseForm(AOwner) {
    SetBorderStyle(bsDialog);
    SetCaption(LangManager().GetString(FSectionName, "00", "Encoder Settings"));
    Position = poDesktopCenter;
    Font()->SetName(kFontName);
    Font()->SetSize(kFontSize);
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
}

int TSettingBaseForm::GetSettings(AudioParamPair*) {
    return 0;
}

TRzLabel* TSettingBaseForm::BuildFrame(const char* TitleName) {
    const int Width = ClientWidth();

    HeadPanel = new TRzPanel(this);
    HeadPanel->SetName("HeadPanel");
    HeadPanel->SetParent(this);
    HeadPanel->SetAlign(alTop);
    HeadPanel->SetHeight(kHeadHeight);
    HeadPanel->SetBorderOuter(fsNone);
    HeadPanel->SetColor(clWhite);
    HeadPanel->SetCaption("");
    auto* Title = new TRzLabel(this);
    Title->SetName(TitleName);
    Title->SetParent(HeadPanel);
    Title->SetLeft(kTitleLeft);
    Title->SetTop(kTitleTop);
    Title->SetTransparent(true);
    Title->Font()->SetStyle(TFontStyles{fsBold});

    ButtonPanel = new TRzPanel(this);
    ButtonPanel->SetName("ButtonPanel");
    ButtonPanel->SetParent(this);
    ButtonPanel->SetAlign(alBottom);
    ButtonPanel->SetHeight(kButtonPanelHeight);
    ButtonPanel->SetBorderOuter(fsGroove);
    ButtonPanel->SetBorderSides(TSides{sdTop});
    ButtonPanel->SetCaption("");
    const int Top = (kButtonPanelHeight - kButtonHeight) / 2 + 1;
    auto MakeButton = [&](const char* Name, int Slot, TModalResult Result) {
        auto* B = new TButton(this);
        B->SetName(Name);
        B->SetParent(ButtonPanel);
        B->SetBounds(Width - (kButtonWidth + kButtonGap) * (3 - Slot), Top, kButtonWidth, kButtonHeight);
        B->ModalResult = Result;
        return B;
    };
    btnOK = MakeButton("btnOK", 0, mrOk);
    btnOK->SetDefault(true);
    btnCancel = MakeButton("btnCancel", 1, mrCancel);
    btnCancel->Cancel = true;
    btnHelp = MakeButton("btnHelp", 2, mrNone);
    btnHelp->OnClick = [this](TObject* S) { btnHelpClick(S); };
    return Title;
}

void TSettingBaseForm::SetClientSize(int Width, int Height) {
    SetClientWidth(Width);
    SetClientHeight(Height);
}

void TSettingBaseForm::TranslateButtons() {
    btnOK->SetCaption(LangManager().GetString(FSectionName, "01", "&OK"));
    btnCancel->SetCaption(LangManager().GetString(FSectionName, "02", "&Cancel"));
    btnHelp->SetCaption(LangManager().GetString(FSectionName, "03", "&Help"));
}

std::string TSettingBaseForm::Text(const char* Key, const char* Default) const {
    return LangManager().GetString(FOwnSection, Key, Default);
}

void TSettingBaseForm::btnHelpClick(TObject*) {
    OpenHelpFile();
}

void TSettingBaseForm::FormShow(TObject*) {
    ShowShadow();
}

void TSettingBaseForm::FormClose(TObject*, TCloseAction&) {
    HideShadow();
}

PairWriter::PairWriter(AudioParamPair* Pairs) : FPairs(Pairs) {
    std::memset(Pairs, 0, sizeof(AudioParamPair) * kMaxAudioParams);
}
