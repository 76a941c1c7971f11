#pragma once
// TspWndProcHook: a component's procedure put in front of a control's WindowProc. Hooks are chained:
// each one calls the procedure it found, so a hook set later holds a copy of this one inside its own
// chain. The state is therefore shared with every copy: once the component lets go (Release), a copy
// left in a later chain passes every message straight on to the procedure this hook found, and never
// reaches the component again, whatever order the components are freed in.

#include "platform/gui/Controls.h"

#include <functional>
#include <memory>

class TspWndProcHook {
public:
    using TProc = std::function<void(TMessage&)>;

    TspWndProcHook() = default;
    // Lets go without touching the control, which may be gone by now.
    ~TspWndProcHook();
    TspWndProcHook(const TspWndProcHook&) = delete;
    TspWndProcHook& operator=(const TspWndProcHook&) = delete;

    // Handler takes Control's messages from now on; it calls CallOld for the ones it hands on.
    void Install(TControl* Control, TProc Handler);
    // The handler runs no more. The control gets back the procedure found while this hook is the one in
    // its WindowProc; under a later hook it stays in that chain, passing messages on. RestoreProc false:
    // the control is being torn down and its WindowProc is left alone.
    void Release(bool RestoreProc = true);
    // Puts the hook back as the control's WindowProc when nothing is there (a control whose procedure
    // was taken away); a procedure in place, ours or a later hook's, is kept.
    void Reinstall();
    // Control's WindowProc is this hook.
    bool Installed() const;
    // The procedure the hook found.
    void CallOld(TMessage& Message) const;

private:
    struct TShared {
        TProc Handler;
        TProc Old;
    };
    struct TEntry;
    TControl* FControl = nullptr;
    std::shared_ptr<TShared> FShared;
};
