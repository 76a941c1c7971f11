// The end-of-batch shutdown: counts 15 seconds down once shown and then asks the system to power off;
// "Shutdown" does it at once, "Cancel" and the frame give up.
#pragma once

#include "app/base/BaseForm.h"

class TImage;
class TTimer;
class TspSkinBevel;
class TspSkinButton;
class TspSkinForm;
class TspSkinPanel;
class TspSkinStdLabel;

class TShutDownForm : public TBaseForm {
public:
    explicit TShutDownForm(TComponent* AOwner);

    void TimerTimer(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    int SecondsLeft() const { return FSecondsLeft; }

    TspSkinForm* DSF = nullptr;
    TspSkinPanel* MainPanel = nullptr;
    TImage* Image = nullptr;
    TspSkinStdLabel* lblInfo = nullptr;
    TspSkinBevel* spSkinBevel2 = nullptr;
    TspSkinButton* btnOk = nullptr;
    TspSkinButton* btnCancel = nullptr;
    TTimer* Timer = nullptr;

    static constexpr int FormWidth = 409;
    static constexpr int FormHeight = 188;
    static constexpr int CountdownSeconds = 15;
    static constexpr unsigned TickMilliseconds = 1000;

private:
    void ShutDown();

    int FSecondsLeft = CountdownSeconds;
};

// Shows the countdown modally and frees it.
void ShowShutDownForm();
