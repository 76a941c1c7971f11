/*
 * Holds the placement and font that descendants give to their dialog forms; the font starts as a
 * copy of the owner form's, or as a fixed default under any other owner.
 */
#include "rz/base/RzDialogComponent.h"

namespace {

const char* const kDefaultFontName = "MS Sans Serif";
constexpr int kDefaultFontSize = 8;

} // namespace

TRzDialogComponent::TRzDialogComponent(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) {
        FFont->Assign(form->Font());
    } else {
        // The face goes through the platform's font substitution.
        FFont->SetName(kDefaultFontName);
        FFont->SetSize(kDefaultFontSize);
        FFont->SetStyle({});
    }
}

TRzDialogComponent::~TRzDialogComponent() = default;

void TRzDialogComponent::SetCenterToParent(bool Value) {
    if (Value == FCenterToParent) return;
    FCenterToParent = Value;
    // Overwrites a Position set directly; an unchanged Value returns earlier and leaves it alone.
    Position = Value ? poOwnerFormCenter : poScreenCenter;
}

void TRzDialogComponent::SetFont(TFont* Value) {
    FFont->Assign(Value);
}

void TRzDialogComponent::CenterForm(TCustomForm* Form) {
    Form->Position = Position;
}
