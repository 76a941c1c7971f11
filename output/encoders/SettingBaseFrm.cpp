/*
 * Builds the common frame of the encoder setting dialogs and decides whether OK may end one. On
 * OK, JudgeSettings takes the pairs of the derived dialog's GetSettings, has
 * encoder_settings::Together judge them once per source rate and merges the findings. VerdictText
 * then turns the verdict into sentences, naming settings through the virtual SettingControl and
 * SettingValue. A refusal is shown and keeps the dialog open; otherwise the modal result becomes
 * mrOk. FPlugin, FOutputName and FSourceRates steer the judgement and are read at the click, and
 * the buttons exist only once BuildFrame has run.
 */
#include "output/encoders/SettingBaseFrm.h"

#include "app/Multilang.h"
#include "app/Myshelllib.h"
#include "app/start/Version.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzPanel.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr int kTitleLeft = 12;
constexpr int kTitleTop = 10;
constexpr unsigned kErrorFlags = 16; // error icon, OK

// A finding as a sentence of its own: a capital first, a full stop last.
std::string Sentence(std::string Text) {
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast. An empty text comes back as a lone full stop.
    if (!Text.empty()) Text[0] = char(std::toupper(static_cast<unsigned char>(Text[0])));
    return Text + ".";
}

// A control's caption as a name: on one line, without the colon that leads to its value.
std::string CaptionName(std::string Caption) {
    // Done before the trimming, so that a line break at the end has become a space the next loop
    // can cut.
    for (char& C : Caption)
        if (C == '\n' || C == '\r') C = ' ';
    // Cuts colons and spaces in any mix: "Sample rate : " becomes "Sample rate", and a caption of
    // nothing else becomes empty.
    while (!Caption.empty() && (Caption.back() == ':' || Caption.back() == ' '))
        Caption.pop_back();
    return Caption;
}

} // namespace

TSettingBaseForm::TSettingBaseForm(TComponent* AOwner) : TBaseForm(AOwner) {
    SetBorderStyle(bsDialog);
    // FSectionName already holds its default here, because member initialisers run before the
    // constructor body.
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

TControl* TSettingBaseForm::SettingControl(int32_t) {
    return nullptr;
}

std::string TSettingBaseForm::SettingValue(int32_t, const std::string& Stated) {
    return Stated;
}

encoder_settings::Verdict TSettingBaseForm::JudgeSettings() {
    const encoder_settings::PluginSettings* Table = FPlugin ? encoder_settings::SettingsOf(FPlugin) : nullptr;
    // Without a plug-in name or a table for it there is nothing to judge by, so the verdict
    // carries no findings.
    if (!Table) return {};
    AudioParamBlock Block{};
    Block.PairCount = GetSettings(Block.Pairs);
    std::vector<int32_t> Rates = FSourceRates;
    // An empty list would skip the loop below and judge nothing.
    if (Rates.empty()) Rates.push_back(encoder_settings::kDvdAudioRate);
    std::sort(Rates.begin(), Rates.end());
    // unique drops neighbouring duplicates only, hence the sort: 48000, 44100, 48000 becomes
    // 44100, 48000.
    Rates.erase(std::unique(Rates.begin(), Rates.end()), Rates.end());
    encoder_settings::Verdict All;
    // A finding that does not depend on the rate comes back for each rate. Comparing ids, values,
    // rule and used value keeps one copy, in the order first met.
    const auto Add = [](std::vector<encoder_settings::Finding>& To, const encoder_settings::Finding& F) {
        const auto Same = [&F](const encoder_settings::Finding& G) {
            return G.Ids == F.Ids && G.Values == F.Values && G.Rule == F.Rule && G.Used == F.Used;
        };
        if (std::none_of(To.begin(), To.end(), Same)) To.push_back(F);
    };
    for (int32_t Rate : Rates) {
        const encoder_settings::Verdict V =
            encoder_settings::Together(*Table, Block.Pairs, Block.PairCount, {Rate, FOutputName});
        for (const encoder_settings::Finding& F : V.Refused)
            Add(All.Refused, F);
        for (const encoder_settings::Finding& F : V.Told)
            Add(All.Told, F);
    }
    return All;
}

std::string TSettingBaseForm::NamesOf(const std::vector<int32_t>& Ids) {
    std::vector<std::string> Names;
    for (int32_t Id : Ids) {
        TControl* C = SettingControl(Id);
        // An id without a control is named by its number, such as "setting 7".
        Names.push_back(C ? CaptionName(C->Caption()) : "setting " + std::to_string(Id));
    }
    return encoder_settings::ListedText(Names, " and ");
}

std::string TSettingBaseForm::VerdictText(const encoder_settings::Verdict& V) {
    const auto Names = [this](const std::vector<int32_t>& Ids) { return NamesOf(Ids); };
    // The values as the controls show them.
    const auto Shown = [this](encoder_settings::Finding F) {
        // F is a copy, so the verdict keeps its stated values. Ids and Values are read side by
        // side up to the end of the shorter one.
        for (std::size_t I = 0; I < F.Ids.size() && I < F.Values.size(); ++I)
            F.Values[I] = SettingValue(F.Ids[I], F.Values[I]);
        return F;
    };
    // Only the first refusal is told. front() relies on a refusing verdict holding at least one
    // entry in Refused.
    if (!V.Takes()) return Sentence(encoder_settings::RefusalText(Shown(V.Refused.front()), Names));
    std::string Text;
    // One sentence to a line. With nothing told the text stays empty, which btnOKClick takes as no
    // message to show.
    for (const encoder_settings::Finding& F : V.Told)
        Text += (Text.empty() ? "" : "\n") + Sentence(encoder_settings::ToldText(Shown(F), Names));
    return Text;
}

void TSettingBaseForm::btnOKClick(TObject*) {
    const encoder_settings::Verdict V = JudgeSettings();
    const std::string Text = VerdictText(V);
    if (!V.Takes()) {
        ShowMessageBox(Text, VantlorName, kErrorFlags);
        // Leaving without a modal result keeps the dialog open, since btnOK itself carries mrNone.
        return;
    }
    if (!Text.empty()) ShowMessageBox(Text, VantlorName, kMessageBoxInformation);
    SetModalResult(mrOk);
}

TRzLabel* TSettingBaseForm::BuildFrame(const char* TitleName) {
    // The buttons are placed by this width, so the form needs its final client size before this
    // call.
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
    // (41 - 25) / 2 + 1 puts the buttons 9 pixels below the panel's top.
    const int Top = (kButtonPanelHeight - kButtonHeight) / 2 + 1;
    auto MakeButton = [&](const char* Name, int Slot, TModalResult Result) {
        auto* B = new TButton(this);
        B->SetName(Name);
        B->SetParent(ButtonPanel);
        // Counts back from the right edge in steps of 83. At a width of 264 the buttons start at
        // 15, 98 and 181, and the last ends at 256, one gap short of the edge.
        B->SetBounds(Width - (kButtonWidth + kButtonGap) * (3 - Slot), Top, kButtonWidth, kButtonHeight);
        B->ModalResult = Result;
        return B;
    };
    // OK ends the dialog itself, once the settings go together.
    btnOK = MakeButton("btnOK", 0, mrNone);
    btnOK->SetDefault(true);
    btnOK->OnClick = [this](TObject* S) { btnOKClick(S); };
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

// Looks in FOwnSection, so a derived constructor has to set that before it asks for captions;
// TranslateButtons uses the shared FSectionName instead.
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
    // Clears kMaxAudioParams slots however few are written later, so Pairs must point to an array
    // of that full size.
    std::memset(Pairs, 0, sizeof(AudioParamPair) * kMaxAudioParams);
}
