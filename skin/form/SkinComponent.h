#pragma once
// TspSkinComponent: the base of the non-visual components that follow a skin. The form-skinning
// component tells every one its form owns that the skin is about to change and that it has changed;
// descendants read their skin again there.

#include "platform/core/Object.h"

class TspSkinData;

class TspSkinComponent : public TComponent {
public:
    explicit TspSkinComponent(TComponent* AOwner) : TComponent(AOwner) {}
    ~TspSkinComponent() override;

    TspSkinData* SkinData() const { return FSkinData; }
    virtual void SetSkinData(TspSkinData* Value);
    virtual void BeforeChangeSkinData() {}
    virtual void ChangeSkinData() {}

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TspSkinData* FSkinData = nullptr;
};
