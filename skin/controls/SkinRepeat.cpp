#include "skin/controls/SkinRepeat.h"

TspSkinRepeat::TspSkinRepeat(std::function<void()> Step) : FStep(std::move(Step)) {}

TspSkinRepeat::~TspSkinRepeat() = default;

void TspSkinRepeat::Arm(unsigned Ms) {
    if (!FTimer) {
        FTimer = std::make_unique<TTimer>(nullptr);
        FTimer->SetEnabled(false);
        FTimer->SetOnTimer([this](TObject*) { Tick(); });
    }
    // Disabling first makes the timer count anew even when the interval stays the same.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(Ms == 0 ? 1 : Ms);
    FTimer->SetEnabled(true);
}

void TspSkinRepeat::Start(unsigned Interval, unsigned FirstDelay) {
    FHeld = true;
    FFirstTickDue = true;
    FInterval = Interval;
    Arm(FirstDelay);
}

void TspSkinRepeat::Pause() {
    if (FTimer) FTimer->SetEnabled(false);
}

void TspSkinRepeat::Resume(unsigned Ms) {
    if (!FHeld) return;
    Arm(Ms);
}

void TspSkinRepeat::Stop() {
    FHeld = false;
    FFirstTickDue = false;
    if (FTimer) FTimer->SetEnabled(false);
}

void TspSkinRepeat::Tick() {
    if (!FHeld) return;
    if (FFirstTickDue) {
        FFirstTickDue = false;
        Arm(FInterval);
        return;
    }
    // The step comes last: it may stop the repeat or free the control that owns it.
    if (FStep) FStep();
}
