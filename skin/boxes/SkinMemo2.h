#pragma once
// The plain skinned memo: no frame of its own and no background picture; only its font and colours
// come from a "memo" description, with the hot look, the attached bars, the wheel, the disabled text
// and the context menu of the skinned memos.

#include "skin/boxes/SkinMemoBase.h"

class TspSkinMemo2 : public TspSkinMemoBase {
public:
    explicit TspSkinMemo2(TComponent* AOwner);

    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
};

// Registers the plain memo with the skin walk's class registry.
void InstallSkinMemos2();
