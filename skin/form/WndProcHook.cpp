#include "skin/form/WndProcHook.h"

// What goes into the control's WindowProc: known again by its type, and sharing the hook's state.
struct TspWndProcHook::TEntry {
    std::shared_ptr<TShared> Shared;
    void operator()(TMessage& Message) const {
        // Kept for the call: the handler may release the hook or replace the control's WindowProc.
        const std::shared_ptr<TShared> S = Shared;
        if (S->Handler)
            S->Handler(Message);
        else if (S->Old)
            S->Old(Message);
    }
};

TspWndProcHook::~TspWndProcHook() {
    Release(false);
}

void TspWndProcHook::Install(TControl* Control, TProc Handler) {
    Release();
    FControl = Control;
    FShared = std::make_shared<TShared>();
    FShared->Handler = std::move(Handler);
    FShared->Old = Control->WindowProc;
    Control->WindowProc = TEntry{FShared};
}

void TspWndProcHook::Release(bool RestoreProc) {
    if (!FShared) return;
    FShared->Handler = nullptr;
    if (RestoreProc && Installed()) FControl->WindowProc = FShared->Old;
    FShared.reset();
    FControl = nullptr;
}

void TspWndProcHook::Reinstall() {
    if (FShared && !FControl->WindowProc) FControl->WindowProc = TEntry{FShared};
}

bool TspWndProcHook::Installed() const {
    if (!FShared) return false;
    const auto* Entry = FControl->WindowProc.target<TEntry>();
    return Entry && Entry->Shared == FShared;
}

void TspWndProcHook::CallOld(TMessage& Message) const {
    if (FShared && FShared->Old) FShared->Old(Message);
}
