#pragma once
// What the windowed and the windowless skinned controls have in common: the skin they draw from and
// the name of their description in it, the hint extras, the alpha blend with what lies behind them,
// and the paint pipeline through an off-screen bitmap. TBase is the class library's windowed
// (TCustomControl) or windowless (TGraphicControl) control; the two instances are built once, in
// SkinControlBase.cpp.

#include "platform/gui/Controls.h"
#include "skin/bases/SkinClient.h"
#include "skin/model/SkinScreen.h"

#include <cstdint>
#include <string>

class TBitmap;
class TCustomImageList;
class TspSkinData;

constexpr std::uint8_t kspDefaultAlphaBlendValue = 200;

template <class TBase> class TspSkinControlBase : public TBase, public TspSkinClient {
public:
    explicit TspSkinControlBase(TComponent* AOwner);
    ~TspSkinControlBase() override;

    // ---- published properties -------------------------------------------------------------------
    std::string HintTitle;
    int HintImageIndex = 0;
    TCustomImageList* HintImageList() const { return FHintImageList; }
    void SetHintImageList(TCustomImageList* Value);
    // Draw the default look when the skin has no description for the control.
    bool DrawDefault = true;
    TspSkinData* SkinData() const override { return FSkinData; }
    void SetSkinData(TspSkinData* Value) override;
    // The skin area the form-skinning component binds the control to; only stored here.
    std::string AreaName;
    // The IDName of the control's description; read again at every look-up.
    std::string SkinDataName;
    bool AlphaBlend() const { return FAlphaBlend; }
    virtual void SetAlphaBlend(bool Value);
    std::uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
    virtual void SetAlphaBlendValue(std::uint8_t Value);
    bool UseSkinCursor = false;

    // ---- skin changes (driven by the form-skinning component) ------------------------------------
    // Nothing paints from the old skin's descriptions until ChangeSkinData.
    virtual void BeforeChangeSkinData();
    void ChangeSkinData() override;

    void Dispatch(TMessage& Message) override;

protected:
    // Finds the description by SkinDataName; -1 without a loaded skin or without such a description.
    virtual void GetSkinData();
    // Draw into a bitmap already of the control's size; nothing at this level.
    virtual void CreateControlDefaultImage(TBitmap* B) {}
    virtual void CreateControlSkinImage(TBitmap* B) {}
    // The background behind the control changed.
    virtual void CheckParentBackground();
    // Takes the skin's cursor when UseSkinCursor is on.
    void ApplySkinCursor();
    bool Designing() const { return this->ComponentState().Contains(csDesigning); }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;

    int ControlIndex = -1; // index of the description in the skin's CtrlList
    int CursorIndex = -1;  // the description's cursor

private:
    TspSkinData* FSkinData = nullptr;
    TCustomImageList* FHintImageList = nullptr;
    bool FAlphaBlend = false;
    std::uint8_t FAlphaBlendValue = kspDefaultAlphaBlendValue;
};

extern template class TspSkinControlBase<TCustomControl>;
extern template class TspSkinControlBase<TGraphicControl>;
