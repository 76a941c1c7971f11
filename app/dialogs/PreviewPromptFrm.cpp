/*
 * Asks whether a preview plays with sound and remembers the answer in the settings file.
 * GetPreviewMode is the way in: it reads whether to ask, runs the form modally if so, and then
 * reads the stored mode. The answer therefore travels through the settings file and not through
 * the modal result, which is mrOk for both buttons. Each button's handler differs only in the
 * value it hands to StoreAnswer.
 */
#include "app/dialogs/PreviewPromptFrm.h"

#include "app/FileNotices.h"
#include "app/VantlorSettings.h"
#include "app/base/AppSkins.h"
#include "app/base/PictureFile.h"
#include "app/dialogs/DialogParts.h"
#include "app/start/Version.h"
#include "platform/core/IniFiles.h"
#include "platform/gui/Image.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinPanel.h"

#include <memory>

namespace {

constexpr const char* kPromptText =
    "This feature uses in previewing the output, possibly has the situation which the sound shivers, but "
    "does not affect the actual output result. ";
constexpr const char* kPicture = "Resources/previewprompt.png";
constexpr int kPictureSize = 64;
constexpr int kMargin = 12;
// 12 + 64 + 12 = 88: the text starts one margin to the right of the picture.
constexpr int kTextLeft = kMargin + kPictureSize + kMargin;

} // namespace

TPreviewPromptForm::TPreviewPromptForm(TComponent* AOwner) : TBaseForm(AOwner) {
    using namespace dialog_parts;
    VideoPanel = MakeFrame(this, DSF, "PreviewPromptForm", VantlorName, FormWidth, FormHeight);
    VideoPanel->SetName("VideoPanel");
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(VideoPanel);
    Image1->SetBounds(kMargin, kMargin, kPictureSize, kPictureSize);
    LoadPictureFile(Image1, kPicture);
    RzLabel1 = MakeLabel(this, VideoPanel, "RzLabel1", kPromptText, kTextLeft, kMargin, true);
    RzLabel1->SetWordWrap(true);
    // Turned off before the bounds are set, so that the label keeps its fixed box and wraps the
    // long text inside it. The width below is 423 - 88 - 36 = 299.
    RzLabel1->SetAutoSize(false);
    RzLabel1->SetBounds(kTextLeft, kMargin, FormWidth - kTextLeft - 3 * kMargin, 60);
    chkPrompt = new TspSkinCheckRadioBox(this);
    chkPrompt->SetName("chkPrompt");
    chkPrompt->SkinDataName = "checkbox";
    chkPrompt->SetParent(VideoPanel);
    chkPrompt->SetBounds(kMargin, VideoPanel->ClientHeight() - kButtonMargin - 22, 170, 20);
    // The place is measured from the panel's bottom edge, and the anchor keeps that distance if
    // the panel is resized.
    chkPrompt->SetAnchors({akLeft, akBottom});
    chkPrompt->SetCaption("Next time will not appear");
    // Sits one button width and one margin further along than "Play". Both buttons close the form
    // with mrOk, so only the click handlers tell which one was used.
    btnPlayOnlyVideo = MakeButton(this, VideoPanel, "btnPlayOnlyVideo", "Only Video",
                                  kButtonMargin + kButtonWidth + kMargin, mrOk);
    btnPlay = MakeButton(this, VideoPanel, "btnPlay", "Play", kButtonMargin, mrOk);
    btnPlay->OnClick = [this](TObject* S) { btnPlayClick(S); };
    btnPlayOnlyVideo->OnClick = [this](TObject* S) { btnPlayOnlyVideoClick(S); };
    AssignAppSkins(this);
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
}

// Each key goes to the file at once through its own file object, as the reader expects.
void TPreviewPromptForm::StoreAnswer(bool WithSound) {
    const std::string Path = GetSettingsFilePath();
    // The answer holds for this run whether or not the file takes it.
    WriteOrTell([&] {
        // The value is inverted: the box says "will not appear", the key says whether to show. A
        // ticked box stores false. Each temporary TIniFile is gone at the end of its statement,
        // before the next one opens the same path.
        TIniFile(Path).WriteBool(kLastSettingsSection, kShowPreviewPromptKey, !chkPrompt->Checked());
        // Written even when the box is not ticked, because GetPreviewMode takes the answer to the
        // current prompt from this key.
        TIniFile(Path).WriteBool(kLastSettingsSection, kPreviewModeKey, WithSound);
    });
}

void TPreviewPromptForm::btnPlayClick(TObject*) {
    StoreAnswer(true);
}

void TPreviewPromptForm::btnPlayOnlyVideoClick(TObject*) {
    StoreAnswer(false);
}

void TPreviewPromptForm::FormShow(TObject*) {
    ShowShadow();
}

void TPreviewPromptForm::FormClose(TObject*, TCloseAction&) {
    HideShadow();
}

// With the box ticked and "Only Video" clicked, ShowPreviewPrompt and PreviewMode are both stored
// as false; later calls then skip the prompt and return false. Both keys default to true, so with
// neither stored the user is asked, and closing the prompt unanswered means sound.
bool GetPreviewMode() {
    auto Ini = std::make_unique<TIniFile>(GetSettingsFilePath());
    if (Ini->ReadBool(kLastSettingsSection, kShowPreviewPromptKey, true)) {
        // The unique_ptr destroys the form at the end of this block, before the mode is read.
        auto Prompt = std::make_unique<TPreviewPromptForm>(Application);
        Prompt->ShowModal();
    }
    // Read after the prompt, which writes through objects of its own.
    return Ini->ReadBool(kLastSettingsSection, kPreviewModeKey, true);
}
