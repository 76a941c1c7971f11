#pragma once
// The guard a menu's window handlers run under. A window the menu closes while a handler runs (the
// handler's own window perhaps) is hidden at once but freed only when the outermost handler has
// returned. The state lives apart from the menu, so a command that frees the menu itself (with the
// form that owns it) leaves the guards on the stack something sound to count down, and lets them see
// that the menu is gone before touching it again.

#include "platform/gui/Controls.h"

#include <memory>
#include <vector>

class TspMenuBusyState {
public:
    bool Busy() const { return FCount > 0; }
    bool MenuAlive() const { return FMenuAlive; }
    int ClosedCount() const { return static_cast<int>(FClosed.size()); }
    // Frees W now, or keeps it until the outermost handler returns when one is running.
    void Release(TControl* W) {
        if (!W) return;
        if (Busy())
            FClosed.push_back(W);
        else
            delete W;
    }
    // Called by the menu's destructor.
    void MenuGone() { FMenuAlive = false; }

private:
    friend class TspMenuBusy;
    void FreeClosed() {
        std::vector<TControl*> Doomed;
        Doomed.swap(FClosed);
        for (TControl* W : Doomed)
            delete W;
    }

    int FCount = 0;
    bool FMenuAlive = true;
    std::vector<TControl*> FClosed;
};

class TspMenuBusy {
public:
    explicit TspMenuBusy(std::shared_ptr<TspMenuBusyState> S) : FState(std::move(S)) { ++FState->FCount; }
    ~TspMenuBusy() {
        if (--FState->FCount == 0) FState->FreeClosed();
    }
    TspMenuBusy(const TspMenuBusy&) = delete;
    TspMenuBusy& operator=(const TspMenuBusy&) = delete;
    // False once the menu has been freed under the handler: nothing of it may be touched any more.
    bool MenuAlive() const { return FState->MenuAlive(); }

private:
    std::shared_ptr<TspMenuBusyState> FState;
};
