// The base of the audio encoder setting dialogs: an unskinned dialog with a white heading, the
// encoder's controls in the middle and OK, Cancel and Help at the bottom. A dialog turns its controls
// into the parameter pairs its plug-in receives.
#pragma once

#include "app/base/BaseForm.h"
#include "engine/plugins/SettingsTogether.h"
#include "output/AudioEncoderScheme.h"

#include <string>
#include <vector>

class TButton;
class TRzLabel;
class TRzPanel;

class TSettingBaseForm : public TBaseForm {
public:
    explicit TSettingBaseForm(TComponent* AOwner);

    // Clears the 100 pair slots at Pairs, writes the dialog's pairs from the first slot on and returns
    // how many it wrote; the caller stores the count. The base writes nothing.
    virtual int GetSettings(AudioParamPair* Pairs);

    // The rates of the sound the settings are for, where the caller knows them (the titles they go
    // to); none: a DVD's 48000 Hz. The run hands every plug-in stereo, whatever the stream's
    // channels, so the rate is all the judgement needs to know of the sound.
    void SetSourceRates(std::vector<int32_t> Rates) { FSourceRates = std::move(Rates); }
    // The dialog's settings judged together, as the plug-in judges them, for each of those rates (the
    // run judges them again for each title's own): refused where any rate refuses them, and every
    // value written in place of a chosen one told once.
    encoder_settings::Verdict JudgeSettings();
    // What the dialog tells of a verdict: why its settings cannot go together, or the values written
    // in place of the ones chosen, in sentences that name the settings by their controls.
    std::string VerdictText(const encoder_settings::Verdict& V);

    // OK ends the dialog only with settings that go together: otherwise it says why and stays open.
    // Values written in place of the chosen ones are told before it ends.
    void btnOKClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    TRzPanel* HeadPanel = nullptr;
    TRzPanel* ButtonPanel = nullptr;
    TButton* btnOK = nullptr;
    TButton* btnCancel = nullptr;
    TButton* btnHelp = nullptr;

    static constexpr const char* kSection = "AUDIOSETTING_FORM";
    static constexpr const char* kFontName = "Tahoma";
    static constexpr int kFontSize = 8;
    static constexpr int kHeadHeight = 33;
    static constexpr int kButtonPanelHeight = 41;
    static constexpr int kButtonWidth = 75;
    static constexpr int kButtonHeight = 25;
    static constexpr int kButtonGap = 8;

protected:
    // Builds the common frame on the form's client area and returns the heading's bold title label,
    // named TitleName. Each dialog's constructor sizes the form and then calls it, before its own
    // controls.
    TRzLabel* BuildFrame(const char* TitleName);
    void SetClientSize(int Width, int Height);
    // The button texts in the chosen language; each dialog's constructor calls it.
    void TranslateButtons();
    // A text of the dialog's own section.
    std::string Text(const char* Key, const char* Default) const;
    // The control that sets the plug-in's setting Id, whose caption names it; null for none.
    virtual TControl* SettingControl(int32_t Id);
    // The value Stated of setting Id as the dialog shows it (a list's entry rather than its code).
    virtual std::string SettingValue(int32_t Id, const std::string& Stated);

    std::string FSectionName = kSection;
    std::string FOwnSection;           // set by each dialog
    const char* FPlugin = nullptr;     // the plug-in the dialog sets ("Encoder_lame"); each dialog sets it
    std::string FOutputName = "title"; // a file the plug-in writes, for the container it picks
    std::vector<int32_t> FSourceRates;

private:
    std::string NamesOf(const std::vector<int32_t>& Ids);
};

// Writes a dialog's pairs one after the other, after clearing all the slots.
class PairWriter {
public:
    explicit PairWriter(AudioParamPair* Pairs);
    void Add(int Id, int Value) { FPairs[FCount++] = {Id, Value}; }
    int Count() const { return FCount; }

private:
    AudioParamPair* FPairs;
    int FCount = 0;
};
