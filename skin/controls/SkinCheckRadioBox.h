#pragma once
// A skinned check box (with an optional grayed third state) or radio button. Radio buttons with the
// same non-zero GroupIndex on the same parent uncheck each other. Flat boxes draw only their check
// picture, image, caption and focus over the parent's picture; framed ones draw their whole skin
// picture and morph to the active picture while hot or focused. OnClick fires on changes of the
// checked state, not on every mouse click.

#include "skin/bases/SkinControl.h"

#include "platform/gui/StdCtrls.h"
#include "skin/model/SkinTypes.h"

#include <memory>
#include <string>

class TCustomImageList;
class TTimer;

constexpr int kspCheckRadioBoxWidth = 150;
constexpr int kspCheckRadioBoxHeight = 25;
constexpr unsigned kspCheckBoxMorphInterval = 20;
constexpr double kspCheckBoxMorphStep = 0.2;

class TspSkinCheckRadioBox : public TspSkinCustomControl {
public:
    explicit TspSkinCheckRadioBox(TComponent* AOwner);
    ~TspSkinCheckRadioBox() override;

    // ---- published properties -------------------------------------------------------------------
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool Radio() const { return FRadio; }
    void SetRadio(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    int GroupIndex = 0;
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool UseSkinFontColor = true;
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value);

    // ---- operations ------------------------------------------------------------------------------
    // The keyboard and click toggle: a check box flips, a radio button is checked when it is not.
    void SetCheckState();
    // Unchecks the checked boxes of this box's group on its parent.
    void UnCheckAll();
    bool IsFocused();
    // The morph factor: 0 the normal picture, 1 the active one.
    double MorphFactor() const { return FMorphFactor; }
    bool Morphing() const { return FMorphTimer != nullptr; }

    // The library's click on a mouse click is not this box's OnClick.
    void Click() override {}
    void ChangeSkinData() override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;

protected:
    void GetSkinData() override;
    void CalcSize(int& AWidth, int& AHeight) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void Paint() override;
    void CheckParentBackground() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // An action with a checked state checks the box as it is.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // The framed skin image of the picture rect R, active or not.
    void CreateImage(TBitmap* B, const TRect& R, bool Active);
    void DrawCheckPicture(TCanvas* C, int X, int Y);
    // Draws the source rect of the skin picture at (X, Y), its bottom-left pixel transparent.
    void SkinDrawCheckImage(int X, int Y, TCanvas* Target, const TRect& Source);
    void SkinDrawGrayedCheckImage(int X, int Y, TCanvas* Target, const TRect& Source);

    // The description's values.
    std::string FontName;
    TFontStyles FontStyle;
    int FontHeight = 0;
    TColor FontColor = 0, ActiveFontColor = 0, FrameFontColor = 0, UnEnabledFontColor = 0;
    bool SkinMorphing = false;
    TMorphKind MorphKind = mkDefault;
    TRect ActiveSkinRect{}, CheckImageArea{}, TextArea{};
    TRect CheckImageRect{}, UnCheckImageRect{}, ActiveCheckImageRect{}, ActiveUnCheckImageRect{};
    TRect UnEnabledCheckImageRect{}, UnEnabledUnCheckImageRect{}, GrayedCheckImageRect{},
        ActiveGrayedCheckImageRect{};
    // At the control's size.
    TRect NewTextArea{}, NewCheckRect{};

private:
    bool HasDescription() const { return ControlIndex != -1; }
    bool EnableMorphing() const;
    void ReDrawControl();
    void StartMorph();
    void StopMorph();
    void DoMorph();
    void FireClick();
    void SetCaptionFont(TCanvas* C, bool FromSkin);
    void DrawDefaultBox(TCanvas* C);
    void PaintFramed();
    void PaintFlat();

    bool FFlat = true;
    bool FRadio = false;
    bool FChecked = false;
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    bool FWordWrap = false;
    TCustomImageList* FImages = nullptr;
    int FImageIndex = 0;
    bool FCanFocused = true;
    bool FHot = false;
    bool FFocusing = false;
    double FMorphFactor = 0;
    std::unique_ptr<TTimer> FMorphTimer;
    std::unique_ptr<TTimer> FRetiredTimer;
};
