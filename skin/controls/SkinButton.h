#pragma once
// The skinned push button: a windowed button drawn from a button description of the skin (a picture
// per state, state fonts, hover morph, frame animation and a glow layer around it) or in a flat default
// look. It takes the focus, answers Space, Enter, Escape and its accelerator, sets its form's modal
// result, runs a linked action, toggles inside a group and can repeat its click while held.

#include "skin/controls/SkinButtonCommon.h"

#include "platform/gui/Forms.h"

class TspLayerManager;

// Posted to a push button by itself after the pointer came or went: the glow layer follows after the
// hover handling has finished.
constexpr unsigned WM_SHOWLAYER = 1424;
constexpr unsigned WM_HIDELAYER = 1425;

constexpr int kSkinButtonWidth = 75;
constexpr int kSkinButtonHeight = 25;

class TspSkinButton : public TspSkinButtonCommon<TspSkinCustomControl> {
public:
    explicit TspSkinButton(TComponent* AOwner);
    ~TspSkinButton() override;

    // ---- published properties -------------------------------------------------------------------
    // A group button never takes the focus.
    void SetGroupIndex(int Value) override;
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value);
    bool Default() const { return FDefault; }
    // Lets every button of the form decide again which one answers Enter.
    void SetDefault(bool Value);
    bool Cancel = false;
    TModalResult ModalResult = mrNone;
    bool AlwaysShowLayeredFrame = false;

    // With CanFocused the form's modal result becomes the button's (also mrNone); a button that cannot
    // take the focus leaves the form's modal result alone. Then OnClick or the action.
    void ButtonClick() override;
    // Focused with CanFocused on.
    bool IsFocused() const;
    bool GlowLayerShown() const;
    TspLayerManager* LayerManager() const { return FLayerManager; }

    void BeforeChangeSkinData() override;
    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateWnd() override;
    void Paint() override;
    void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    // The faces are built by Paint.
    void CreateControlSkinImage(TBitmap* B) override {}

    bool FaceFocused() const override { return IsFocused(); }
    bool TargetActive() const override { return FMouseIn || IsFocused(); }
    bool HoverRedrawDue() const override;
    bool KeepsHoverOnLeave() const override;
    void MouseEntered() override;
    void MouseLeft() override;
    void InheritedMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    void ShowLayer();
    void HideLayer();

    // The content of a face: images menu, image list or glyph, with the caption.
    void DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn, bool Offset, bool ImageOffset);

    // Space presses the button (a menu button turns it off).
    bool FSpaceDown = true;

private:
    // The skin, the system and the description allow a glow layer.
    const TspDataSkinButtonControl* GlowDescription() const;
    void FocusChanged(TWinControl* Focused);

    bool FCanFocused = true;
    bool FDefault = false;
    bool FActiveDefault = false; // Enter clicks this button (CM_DIALOGKEY)
    TspLayerManager* FLayerManager = nullptr;
};
