#pragma once
// The host's side of the attached scroll bars. A control that scrolls (list view, tree view, memo,
// list box...) hides its native bars and owns one of these: it attaches its skinned bars, pushes its
// scroll state into them whenever that may have changed, and hears the user's moves back as deltas.
//
// Pushing never loops back into the host: SetRange and SimplySetPosition fire no event, a push made
// while the helper itself shows or hides a bar or realigns the host's parent is dropped (the resize and
// paint this causes would push again), and so is one made while a bar's move is being applied.

#include "platform/gui/ScrollingWinControl.h"

#include <cstdint>
#include <functional>
#include <memory>

class TComponent;
class TControl;
class TspSkinScrollBar;

// What the host wants a bar to show.
struct TspHostScrollState {
    bool Visible = false;
    int Min = 0;
    int Max = 0;
    int Position = 0;
    int Page = 0;
};

class TspScrollBarHost {
public:
    explicit TspScrollBarHost(TControl* AHost);
    ~TspScrollBarHost();
    TspScrollBarHost(const TspScrollBarHost&) = delete;
    TspScrollBarHost& operator=(const TspScrollBarHost&) = delete;

    TspSkinScrollBar* Bar(TScrollBarKind Kind) const;
    // Attaches a bar (none detaches): the old one is let go, the new one is enabled, hidden and its
    // OnChange (and with OnBarLine its button clicks) taken over. The host pushes its state next.
    void SetBar(TScrollBarKind Kind, TspSkinScrollBar* ABar);

    // The user moved a bar: the host scrolls its content by Delta positions (the bar's Position minus
    // the last position the host pushed or heard; 32-bit positions
    // can be further apart than an int holds).
    std::function<void(TScrollBarKind Kind, std::int64_t Delta)> OnBarScroll;
    // For hosts that step by lines themselves: set before attaching, it replaces the bars' own step on
    // their end buttons (Direction -1 towards the start, +1 towards the end); the host then pushes its
    // new state.
    std::function<void(TScrollBarKind Kind, int Direction)> OnBarLine;
    // For hosts that disable rather than hide their bars (edits, memos): set before attaching, a bar
    // keeps the visibility it was placed with.
    bool KeepVisible = false;

    // Shows or hides the bars and gives the shown ones their range; a bar is shown only while the host
    // is visible. The horizontal bar leaves room for the corner while the vertical one shows. When a
    // bar's visibility changed and the host is aligned, the host's parent is realigned once. Returns
    // whether a visibility changed.
    bool Push(const TspHostScrollState& Vertical, const TspHostScrollState& Horizontal);
    // Only the position moved.
    void PushPosition(TScrollBarKind Kind, int Position);
    // The host was shown or hidden: its bars follow.
    void HostVisibleChanged(bool Visible);

    // While set, the host's resize and paint handlers must not push (the helper is changing things).
    bool Updating() const { return FUpdating; }
    bool ScrollingByBar() const { return FScrollingByBar; }
    int LastPosition(TScrollBarKind Kind) const { return FLast[Kind]; }

private:
    class TWatcher;
    void BarChanged(TScrollBarKind Kind);
    void BarLine(TScrollBarKind Kind, int Direction);
    void Forget(TComponent* ABar);
    void ForgetDying();
    void Drop(int Kind);
    void HideBar(TspSkinScrollBar* ABar);

    TControl* FHost;
    TspSkinScrollBar* FBars[2] = {nullptr, nullptr}; // by TScrollBarKind
    // The same bars as components: what a bar still is while it is destroyed.
    TComponent* FBarComponents[2] = {nullptr, nullptr};
    int FLast[2] = {0, 0};
    bool FUpdating = false;
    bool FScrollingByBar = false;
    std::unique_ptr<TWatcher> FWatcher;
};
