// Telling the user why the engine refused a choice.
#include "conversion/source/DVDSourceForm.h"

#include "app/Myshelllib.h"
#include "engine/dvd/DVDEngine.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Messages.h"

void TDVDSourceForm::NoteCheck(const std::string& Headline) {
    if (SourceValid) {
        Refusal.clear();
        return;
    }
    // The cause is optional: when it is null or empty the headline stands alone, with no line
    // break after it.
    const char* Cause = FEngine->GetLastFailure();
    Refusal = Cause && *Cause ? Headline + "\n" + Cause : Headline;
}

void TDVDSourceForm::TellRefusal() {
    // A call made while the dialog is hidden leaves Refusal untouched, so the posted message can
    // still tell it later.
    if (Refusal.empty() || !Showing()) return;
    ShowMessageBox(Refusal, AppTitle, kMessageBoxInformation);
}

void TDVDSourceForm::WndProc(TMessage& Message) {
    if (Message.Msg == TellRefusalMessage) return TellRefusal();
    TBaseForm::WndProc(Message);
}

bool TDVDSourceForm::AskForFiles(TOpenDialog* Dialog) {
    // Its scope must enclose Execute, which returns only when the file dialog closes.
    NormalCursor Waiting;
    return Dialog->Execute();
}
