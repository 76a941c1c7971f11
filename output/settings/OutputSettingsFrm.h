// The output settings dialog the source dialog's Next and title loading ask for the output of new
// tasks. This one stands in until the format pages arrive: it always answers the first MP3 preset,
// and offers OK and a Cancel the caller captions ("&Back" from the source dialog).
#pragma once

#include "app/base/BaseForm.h"
#include "output/AudioEncoderScheme.h"

#include <memory>
#include <string>

class TVideoProfile;
class TspSkinButton;
class TspSkinForm;
class TspSkinPanel;

class TOutputSettingsForm : public TBaseForm {
public:
    explicit TOutputSettingsForm(TComponent* AOwner);
    ~TOutputSettingsForm() override;

    // Null: the audio family is chosen. Owned by the dialog, valid until the next call or its end.
    TVideoProfile* GetVideoProfile();
    // The first MP3 preset's scheme, filled at this call; valid while the dialog lives.
    TAudioEncoderScheme* GetAudioEncoderScheme();
    std::string GetOutputFormatName();
    std::string GetOutputFileExt();

    TspSkinForm* DSF = nullptr;
    TspSkinPanel* MainPanel = nullptr;
    TspSkinButton* btnOk = nullptr;
    TspSkinButton* btnCancel = nullptr;

    // Tests: while set, the dialog hands out a copy of this video profile instead of the MP3 choice.
    static void SetVideoProfileForTesting(const TVideoProfile* Profile);

    static constexpr int DialogWidth = 420;
    static constexpr int DialogHeight = 160;

private:
    std::unique_ptr<TVideoProfile> FVideoProfile;
    TAudioEncoderScheme FScheme;
};
