// The reading order of controls: BiDiMode and its inheritance from the parent, what it makes of
// text flags and window styles, the stored properties, and the mirroring of a control's children.
#include "platform/core/Filer.h"
#include "platform/gui/Controls.h"
#include "platform/win/Windows.h"

#include <array>

using namespace win;

namespace {

// Indexed by the numeric value of TBiDiMode, so the names must stay in enum order. The size
// follows the last enumerator.
constexpr std::array<const char*, bdRightToLeftReadingOnly + 1> kBiDiModeNames = {
    "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"};

// Linear search with an exact, case-sensitive match; the index found is cast back to the enum. An
// unknown name raises EReadError instead of falling back on a default.
TBiDiMode BiDiModeFromName(const std::string& Name) {
    for (size_t I = 0; I < kBiDiModeNames.size(); ++I)
        if (Name == kBiDiModeNames[I]) return static_cast<TBiDiMode>(I);
    throw EReadError("Invalid property value");
}

} // namespace

void ChangeBiDiModeAlignment(TAlignment& Alignment) {
    if (Alignment == taLeftJustify)
        Alignment = taRightJustify;
    else if (Alignment == taRightJustify)
        Alignment = taLeftJustify;
}

void TControl::SetBiDiMode(TBiDiMode Value) {
    if (Value == FBiDiMode) return;
    FBiDiMode = Value;
    // Cleared directly rather than through SetParentBiDiMode, so one change sends just
    // CM_BIDIMODECHANGED.
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
    if (Value == FParentBiDiMode) return;
    FParentBiDiMode = Value;
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

UINT TControl::DrawTextBiDiModeFlags(UINT Flags) const {
    if (UseRightToLeftAlignment()) {
        // DT_LEFT is zero, so left alignment shows as neither DT_RIGHT nor DT_CENTER being set.
        // Right becomes left, left becomes right, and centred text keeps its flags.
        if ((Flags & DT_RIGHT) == DT_RIGHT)
            Flags &= ~DT_RIGHT;
        else if ((Flags & DT_CENTER) != DT_CENTER)
            Flags |= DT_RIGHT;
    }
    return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const {
    return UseRightToLeftReading() ? DT_RTLREADING : 0;
}

// The mode is stored when the control has its own; ParentBiDiMode when it is off.
void TControl::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    Filer->DefineProperty(
        "BiDiMode", [this](TReader* R) { SetBiDiMode(BiDiModeFromName(R->ReadIdent())); },
        [this](TWriter* W) { W->WriteIdent(kBiDiModeNames[static_cast<size_t>(FBiDiMode)]); },
        !FParentBiDiMode);
    // Needed beside the mode: when the stored mode equals the current one, SetBiDiMode returns
    // before it clears FParentBiDiMode, and this value then turns inheritance off.
    Filer->DefineProperty(
        "ParentBiDiMode", [this](TReader* R) { SetParentBiDiMode(R->ReadBoolean()); },
        [this](TWriter* W) { W->WriteBoolean(FParentBiDiMode); }, !FParentBiDiMode);
}

void TWinControl::AddBiDiModeExStyle(DWORD& ExStyle) const {
    if (UseRightToLeftReading()) ExStyle |= WS_EX_RTLREADING;
    if (UseRightToLeftScrollBar()) ExStyle |= WS_EX_LEFTSCROLLBAR;
    if (UseRightToLeftAlignment()) {
        if (GetControlsAlignment() == taLeftJustify)
            ExStyle |= WS_EX_RIGHT;
        else if (GetControlsAlignment() == taRightJustify)
            ExStyle &= ~WS_EX_RIGHT;
    }
}

void TWinControl::FlipChildren(bool AllLevels) {
    if (FControls.empty()) return;
    // Alignment is held off until both positions and Align values are mirrored; otherwise a
    // realignment halfway would move children that DoFlipChildren has already placed.
    DisableAlign();
    std::vector<TControl*> Sided;
    for (TControl* C : FControls)
        if (C->Align() == alLeft || C->Align() == alRight) Sided.push_back(C);
    DoFlipChildren();
    for (TControl* C : Sided)
        C->SetAlign(C->Align() == alLeft ? alRight : alLeft);
    EnableAlign();
    // Recurses over a copy of the list, so a change to FControls during the flip cannot invalidate
    // the loop.
    if (AllLevels)
        for (TControl* C : std::vector<TControl*>(FControls))
            if (C->IsWindowed()) static_cast<TWinControl*>(C)->FlipChildren(true);
}

void TWinControl::DoFlipChildren() {
    const int Width = ClientWidth();
    for (TControl* C : std::vector<TControl*>(FControls)) {
        // The gap on the left becomes the gap on the right: in a client 200 wide, a child at 10
        // with width 50 moves to 140. A second flip brings it back to 10.
        C->SetLeft(Width - C->Width() - C->Left());
        TAnchors A = C->Anchors();
        const bool Left = A.Contains(akLeft);
        // Swaps the anchors when exactly one side is set. A child anchored to both sides, or to
        // neither, is already symmetric.
        if (Left != A.Contains(akRight))
            C->SetAnchors(A.Exclude(Left ? akLeft : akRight).Include(Left ? akRight : akLeft));
    }
}
