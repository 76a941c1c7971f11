/*
 * Offers the WAV plug-in's sample format, rate and channel mode in three drop-down lists and turns
 * them into pairs with the ids 0, 1 and 2. The constructor fixes the order of the entries and
 * GetSettings decodes by position, so the two must change together. SettingControl answers for the
 * same ids with the labels, since their captions name the settings in messages.
 */
#include "output/encoders/WaveSettingFrm.h"

#include "output/encoders/SettingControls.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzComboBox.h"

namespace {

// The plug-in's sample formats by entry: 16-bit PCM, mu-law, A-law, IMA ADPCM, MS ADPCM.
constexpr int kFormatCodes[] = {2, 16, 17, 18, 19};
constexpr int kAuto = -1;
constexpr int kStereo = 2;
constexpr int kMono = 1;
constexpr int kLabelLeft = 16;
constexpr int kListLeft = 110;
constexpr int kListWidth = 138;

} // namespace

TWaveSettingForm::TWaveSettingForm(TComponent* AOwner) : TSettingBaseForm(AOwner) {
    using namespace setting_controls;
    SetName("WaveSettingForm");
    // Has to precede BuildFrame, which places the buttons by the client width.
    SetClientSize(kClientWidth, kClientHeight);
    RzLabel1 = BuildFrame("RzLabel1");
    Label1 = Label(this, this, "Label1", kLabelLeft, 53);
    cbCompression = List(this, this, "cbCompression", kListLeft, 49, kListWidth);
    Label2 = Label(this, this, "Label2", kLabelLeft, 85);
    cbSamplerate = List(this, this, "cbSamplerate", kListLeft, 81, kListWidth);
    Label3 = Label(this, this, "Label3", kLabelLeft, 117);
    cbChannelMode = List(this, this, "cbChannelMode", kListLeft, 113, kListWidth);
    // Help keeps the dialog open: what the user chose so far stays.
    btnHelp->ModalResult = mrNone;

    // Set before the Text calls below, which look their keys up in this section.
    FOwnSection = kSection;
    FPlugin = "Encoder_WAVE";
    FOutputName = "title.wav";
    TranslateButtons();
    RzLabel1->SetCaption(Text("01", "Wave File Encoder Settings:"));
    Label1->SetCaption(Text("02", "Compression"));
    Label2->SetCaption(Text("03", "Samplerate"));
    Label3->SetCaption(Text("04", "Channel Mode"));
    // The order must match kFormatCodes: entry 3, IMA ADPCM, is sent as 18.
    Refill(cbCompression, {Text("05", "Standard"), Text("06", "U-Law"), Text("07", "A-Law"),
                           Text("08", "IMA ADPCM"), Text("09", "Microsoft ADPCM")});
    cbCompression->SetItemIndex(0);
    Refill(cbSamplerate, {Text("10", "Auto"), "44100", "22050", "11025"});
    cbSamplerate->SetItemIndex(0);
    Refill(cbChannelMode, {Text("10", "Auto"), Text("11", "Stereo"), Text("12", "Mono")});
    cbChannelMode->SetItemIndex(0);
}

TControl* TWaveSettingForm::SettingControl(int32_t Id) {
    switch (Id) {
    case 0:
        return Label1;
    case 1:
        return Label2;
    case 2:
        return Label3;
    default:
        return nullptr;
    }
}

int TWaveSettingForm::GetSettings(AudioParamPair* Pairs) {
    PairWriter W(Pairs);
    const int Format = cbCompression->ItemIndex();
    // With nothing selected the index is -1; the pair is then left out and the table is not
    // indexed.
    if (Format >= 0) W.Add(0, kFormatCodes[Format]);
    // Auto is entry 0 and no selection is -1; both send kAuto, so SelectedNumber meets numeric
    // entries only.
    W.Add(1, cbSamplerate->ItemIndex() <= 0 ? kAuto : setting_controls::SelectedNumber(cbSamplerate));
    const int Channels = cbChannelMode->ItemIndex();
    // Entry 1 sends 2 channels, entry 2 sends 1, and Auto or no selection sends -1.
    W.Add(2, Channels == 1 ? kStereo : Channels == 2 ? kMono : kAuto);
    return W.Count();
}
