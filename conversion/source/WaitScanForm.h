// The small window shown while the engine scans a set of VOB/VRO files, and the three callbacks the
// engine calls during the scan with this window as their context.
#pragma once

#include "engine/dvd/DVDEngine.h"
#include "platform/gui/Forms.h"

class TLabel;
class TCGauge;
class TRzLabel;
class TspSkinButton;
class TspSkinData;

class TWaitScanForm : public TForm {
public:
    // Skin: the dialog skin of the Cancel button (null: its default look).
    TWaitScanForm(TComponent* AOwner, TspSkinData* Skin);

    TLabel* lblInfo = nullptr;
    TCGauge* Gauge = nullptr;
    TRzLabel* RzLabel1 = nullptr;
    TLabel* lblFileInfo = nullptr;
    TspSkinButton* btnCancel = nullptr;

    // Set by Cancel; the next progress report then asks the engine to stop.
    bool Cancelled = false;

    void btnCancelClick(TObject* Sender);

    static constexpr int FormClientWidth = 364;
    static constexpr int FormClientHeight = 116;

protected:
    void CreateParams(TCreateParams& Params) override;
};

// The engine's scan callbacks; Context is the TWaitScanForm. Each answers 1 to go on, the progress
// report 0 once the user cancelled.
int WaitScanShow(void* Context);
int WaitScanProgress(void* Context, const DVDScanProgress* Progress);
int WaitScanClose(void* Context);
