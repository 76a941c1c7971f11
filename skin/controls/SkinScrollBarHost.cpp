#include "skin/controls/SkinScrollBarHost.h"

#include "skin/controls/SkinScrollBar.h"

#include "platform/gui/Controls.h"

#include <algorithm>
#include <vector>

// Hears of a bar that is freed before the host lets it go.
class TspScrollBarHost::TWatcher : public TComponent {
public:
    explicit TWatcher(TspScrollBarHost& AOwner) : TComponent(nullptr), FOwner(AOwner) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) FOwner.Forget(AComponent);
    }

private:
    TspScrollBarHost& FOwner;
};

namespace {

// Sets a flag for a scope; the old value comes back even when the scope throws.
class TFlagScope {
public:
    explicit TFlagScope(bool& F) : FFlag(F), FOld(F) { F = true; }
    ~TFlagScope() { FFlag = FOld; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

} // namespace

TspScrollBarHost::TspScrollBarHost(TControl* AHost)
    : FHost(AHost), FWatcher(std::make_unique<TWatcher>(*this)) {}

TspScrollBarHost::~TspScrollBarHost() {
    SetBar(sbVertical, nullptr);
    SetBar(sbHorizontal, nullptr);
}

TspSkinScrollBar* TspScrollBarHost::Bar(TScrollBarKind Kind) const {
    return FBars[Kind];
}

void TspScrollBarHost::ForgetDying() {
    // The watcher hears of a freed bar only at the end of its destruction; before that it is no longer
    // a scroll bar, and the pushes its leaving the parent causes must pass it by. It is asked through
    // the component it still is.
    for (int K = 0; K < 2; ++K)
        if (FBarComponents[K] && FBarComponents[K]->ComponentState().Contains(csDestroying)) Drop(K);
}

void TspScrollBarHost::Drop(int Kind) {
    FBars[Kind] = nullptr;
    FBarComponents[Kind] = nullptr;
}

void TspScrollBarHost::SetBar(TScrollBarKind Kind, TspSkinScrollBar* ABar) {
    ForgetDying();
    TspSkinScrollBar* Old = FBars[Kind];
    if (Old == ABar) return;
    if (Old) {
        Old->OnChange = nullptr;
        if (OnBarLine) {
            Old->OnUpButtonClick = nullptr;
            Old->OnDownButtonClick = nullptr;
        }
        // The same bar may still serve as the other kind.
        if (FBars[1 - Kind] != Old) FWatcher->RemoveFreeNotification(Old);
    }
    FBars[Kind] = ABar;
    FBarComponents[Kind] = ABar;
    if (!ABar) return;
    FWatcher->FreeNotification(ABar);
    ABar->SetEnabled(true);
    if (!KeepVisible) HideBar(ABar);
    FLast[Kind] = ABar->Position();
    ABar->OnChange = [this, Kind](TObject*) { BarChanged(Kind); };
    if (OnBarLine) {
        ABar->OnUpButtonClick = [this, Kind](TObject*) { BarLine(Kind, +1); };
        ABar->OnDownButtonClick = [this, Kind](TObject*) { BarLine(Kind, -1); };
    }
}

void TspScrollBarHost::Forget(TComponent* ABar) {
    for (int K = 0; K < 2; ++K)
        if (FBarComponents[K] == ABar) Drop(K);
}

void TspScrollBarHost::HideBar(TspSkinScrollBar* ABar) {
    TFlagScope Scope(FUpdating);
    ABar->SetVisible(false);
}

bool TspScrollBarHost::Push(const TspHostScrollState& Vertical, const TspHostScrollState& Horizontal) {
    if (FUpdating || FScrollingByBar) return false;
    ForgetDying();
    const TspHostScrollState* States[2] = {&Horizontal, &Vertical}; // by TScrollBarKind
    auto Wanted = [&](TScrollBarKind Kind) { return States[Kind]->Visible && FHost->Visible(); };
    bool Changed = false;
    for (TScrollBarKind Kind : {sbVertical, sbHorizontal})
        if (FBars[Kind] && FBars[Kind]->Visible() != Wanted(Kind)) Changed = true;
    // Every parent that would realign for a bar shown or hidden (and the host's, when the host is
    // aligned) waits until all changes are made, then realigns once.
    std::vector<TWinControl*> Parents;
    if (Changed) {
        auto Hold = [&Parents](TWinControl* P) {
            if (!P || std::find(Parents.begin(), Parents.end(), P) != Parents.end()) return;
            P->DisableAlign();
            Parents.push_back(P);
        };
        if (FHost->Align() != alNone) Hold(FHost->Parent());
        for (TspSkinScrollBar* B : FBars)
            if (B) Hold(B->Parent());
    }
    {
        TFlagScope Scope(FUpdating);
        for (TScrollBarKind Kind : {sbVertical, sbHorizontal}) {
            TspSkinScrollBar* B = FBars[Kind];
            if (!B) continue;
            const bool Show = Wanted(Kind);
            B->SetVisible(Show);
            // A hidden bar keeps what it had: only what is seen is kept current.
            if (!Show) continue;
            const TspHostScrollState& S = *States[Kind];
            B->SetRange(S.Min, S.Max, S.Position, S.Page);
            FLast[Kind] = B->Position();
        }
        // The corner is kept free only for a vertical bar that is there and shown.
        if (FBars[sbHorizontal])
            FBars[sbHorizontal]->SetBoth(FBars[sbVertical] && FBars[sbVertical]->Visible());
        for (auto P = Parents.rbegin(); P != Parents.rend(); ++P)
            (*P)->EnableAlign();
    }
    return Changed;
}

void TspScrollBarHost::PushPosition(TScrollBarKind Kind, int Position) {
    ForgetDying();
    TspSkinScrollBar* B = FBars[Kind];
    if (!B || FUpdating || FScrollingByBar) return;
    B->SimplySetPosition(Position);
    FLast[Kind] = B->Position();
}

void TspScrollBarHost::HostVisibleChanged(bool Visible) {
    ForgetDying();
    TFlagScope Scope(FUpdating);
    for (TspSkinScrollBar* B : FBars)
        if (B) B->SetVisible(Visible);
}

void TspScrollBarHost::BarChanged(TScrollBarKind Kind) {
    ForgetDying();
    TspSkinScrollBar* B = FBars[Kind];
    if (!B) return;
    {
        TFlagScope Scope(FScrollingByBar);
        const std::int64_t Delta = std::int64_t{B->Position()} - FLast[Kind];
        if (OnBarScroll && Delta != 0) OnBarScroll(Kind, Delta);
    }
    // The host may have freed or swapped the bar meanwhile.
    ForgetDying();
    if (FBars[Kind]) FLast[Kind] = FBars[Kind]->Position();
}

void TspScrollBarHost::BarLine(TScrollBarKind Kind, int Direction) {
    if (OnBarLine) OnBarLine(Kind, Direction);
}
