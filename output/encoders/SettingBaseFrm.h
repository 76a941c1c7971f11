// The base of the audio encoder setting dialogs: an unskinned dialog with a white heading, the
// encoder's controls in the middle and OK, Cancel and Help at the bottom. A dialog turns its controls
// into the parameter pairs its plug-in receives.
#pragma once

#include "app/base/BaseForm.h"
#include "output/AudioEncoderScheme.h"

#include <string>

class TButton;
class TRzLabel;
class TRzPanel;

class TSettingBaseForm : public TBaseForm {
public:
    explicit TSettingBaseForm(TComponent* AOwner);

    // Clears the 100 pair slots at Pairs, writes the dialog's pairs from the first slot on and returns
    // how many it wrote; the caller stores the count. The base writes nothing.
    virtual int GetSettings(AudioParamPair* Pairs);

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

    std::string FSectionName = kSection;
    std::string FOwnSection; // set by each dialog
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
