// The question asked before a preview starts: play with sound or video only. The answer, and whether
// to ask again, live in section LastSettings of the settings file.
#pragma once

#include "app/base/BaseForm.h"

class TImage;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinForm;
class TspSkinPanel;
class TspSkinStdLabel;

inline constexpr const char* kLastSettingsSection = "LastSettings";
inline constexpr const char* kShowPreviewPromptKey = "ShowPreviewPrompt";
inline constexpr const char* kPreviewModeKey = "PreviewMode";

class TPreviewPromptForm : public TBaseForm {
public:
    explicit TPreviewPromptForm(TComponent* AOwner);

    void btnPlayClick(TObject* Sender);
    void btnPlayOnlyVideoClick(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    TspSkinForm* DSF = nullptr;
    TspSkinPanel* VideoPanel = nullptr;
    TImage* Image1 = nullptr;
    TspSkinStdLabel* RzLabel1 = nullptr;
    TspSkinCheckRadioBox* chkPrompt = nullptr;
    TspSkinButton* btnPlayOnlyVideo = nullptr;
    TspSkinButton* btnPlay = nullptr;

    static constexpr int FormWidth = 423;
    static constexpr int FormHeight = 185;

private:
    void StoreAnswer(bool WithSound);
};

// The preview mode to use: true plays with sound. Asks through the prompt while the settings file
// wants it; a prompt closed by its frame leaves the stored mode (true when none is stored).
bool GetPreviewMode();
