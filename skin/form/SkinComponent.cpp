#include "skin/form/SkinComponent.h"

#include "skin/model/SkinDataComponent.h"

TspSkinComponent::~TspSkinComponent() {
    if (FSkinData) FSkinData->RemoveFreeNotification(this);
}

void TspSkinComponent::SetSkinData(TspSkinData* Value) {
    // The component asks to hear of the skin's destruction itself: without that, the reference would
    // outlive a skin freed before the component and the next change would read a dead skin.
    if (FSkinData) FSkinData->RemoveFreeNotification(this);
    FSkinData = Value;
    if (FSkinData) FSkinData->FreeNotification(this);
}

void TspSkinComponent::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinData) FSkinData = nullptr;
}
