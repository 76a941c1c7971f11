#pragma once
// The skinned single-line edit: the inner edit's text inside a frame drawn in the window's non-client
// area from an "edit" description of the skin (or a built-in grey frame), with an optional button at
// the right end ("buttonedit"), a hot look while the pointer is over it or it has the focus, and a
// height that follows the skin picture or the font. TspSkinEdit only publishes it.

#include "skin/boxes/SkinInnerEdit.h"

#include "platform/gdi/Font.h"

#include <cstdint>
#include <memory>
#include <string>

class TspSkinData;
class TspDataSkinEditControl;
class TCustomImageList;

constexpr const char* kspEditName = "edit";
constexpr const char* kspButtonEditName = "buttonedit";

// The non-client hit codes of the edit's parts.
constexpr int kEditHitButton = 6;
constexpr int kEditHitFrame = 7;
constexpr int kEditHitLeftImage = 104;
constexpr int kEditHitRightImage = 105;

class TspSkinCustomEdit : public TspCustomEdit {
public:
    explicit TspSkinCustomEdit(TComponent* AOwner);
    ~TspSkinCustomEdit() override;

    // ---- published properties -------------------------------------------------------------------
    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    // Takes effect at the next look-up.
    std::string SkinDataName = kspEditName;
    // Decides the font and the height rule.
    bool UseSkinFont = true;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    int DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(int Value);
    int DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(int Value);
    bool ButtonMode() const { return FButtonMode; }
    void SetButtonMode(bool Value);
    // Blends the frame and the field with what lies under the edit, by 1 - AlphaBlendValue / 255.
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    std::uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(std::uint8_t Value);

    TNotifyEvent OnButtonClick;
    // Two pictures inside the text area, at its left and right ends, that answer the mouse as
    // non-client parts: a click on them never moves the caret. An index below 0 shows none; one
    // beyond the list reserves the room only.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int LeftImageIndex() const { return FLeftImageIndex; }
    void SetLeftImageIndex(int Value);
    int RightImageIndex() const { return FRightImageIndex; }
    void SetRightImageIndex(int Value);
    int LeftImageHotIndex = -1, LeftImageDownIndex = -1, RightImageHotIndex = -1, RightImageDownIndex = -1;
    TNotifyEvent OnLeftButtonClick, OnRightButtonClick;
    // Lays the pictures out at the client's ends; with Redraw the text keeps clear of them.
    void AdjustTextRect(bool Redraw);
    void DrawButtonImages(TCanvas* C);
    TRect LeftImageRect() const { return FLeftImageRect; }
    TRect RightImageRect() const { return FRightImageRect; }
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // ---- skin and layout --------------------------------------------------------------------------
    // Re-reads the description, the font and the height.
    void ChangeSkinData();
    // Whether a description of the edit's kind is in use.
    bool Skinned() const { return FControlIndex != -1; }
    // The text area and the button, in window coordinates.
    TRect TextRect() const { return FTextRect; }
    TRect ButtonRect() const { return FButtonRect; }
    void CalcRects();
    // The height the font asks for: its text height plus the frame's margins.
    int CalcEditHeight();
    void AdjustEditHeight();
    // The frame (and button) at the window's size, into a canvas of that size.
    void DrawSkinEdit(TCanvas* C);
    // The text area's background, into a canvas of its size.
    void DrawEditBackGround(TCanvas* C);
    void InvalidateNC();

    bool MouseOver() const { return FMouseIn; }
    bool ButtonHot() const { return FButtonHot; }
    bool ButtonDown() const { return FButtonDown; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Invalidate() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The frame's button and pictures, held without the mouse, come up unclicked.
    void CancelPress() override;

private:
    void GetSkinData();
    // With AlphaBlend, mixes B with what lies under the edit at R (window coordinates).
    void BlendWithParent(TBitmap* B, const TRect& R);
    void DrawDefaultFrame(TCanvas* C);
    void DrawSkinnedFrame(TCanvas* C);
    void DrawStretchedFrame(TCanvas* C);
    void PaintFrame(win::HDC DC, bool ExcludeText);
    void PaintDisabledText(win::HDC DC);
    void NcHitTest(TMessage& Message);
    void SetButtonHot(bool Value);
    // The picture hit codes; false when the point is on neither picture.
    bool ImageHitTest(TMessage& Message);
    // Handles the pictures' presses and releases; false for other codes.
    bool ImageMouse(TMessage& Message);
    void ClearImageHot();
    void SetImageFlag(bool& Flag, bool Value);
    // The font colour for the state (focus, pointer, enabled) and the description.
    TColor StateFontColor() const;
    void UpdateFontColor();
    TFontCharset SkinCharSet() const;
    int FontTextHeight();
    int SkinHeight() const { return FSkinRect.Height(); }
    int SkinWidth() const { return FSkinRect.Width(); }

    TspSkinData* FSkinData = nullptr;
    std::unique_ptr<TFont> FDefaultFont;
    TColor FDefaultColor = clWindow;
    int FDefaultWidth = 0;
    int FDefaultHeight = 0;
    bool FButtonMode = false;
    bool FAlphaBlend = false;
    std::uint8_t FAlphaBlendValue = 0;

    int FControlIndex = -1;
    TBitmap* FPicture = nullptr; // the skin's
    TRect FSkinRect{}, FActiveSkinRect{}, FClRect{};
    int FLeftWidth = 0, FRightWidth = 0;
    std::string FFontName;
    TFontStyles FFontStyle;
    int FFontHeight = 0;
    TColor FFontColor = 0, FDisabledFontColor = 0, FActiveFontColor = 0;
    TRect FSkinButtonRect{}, FActiveButtonRect{}, FDownButtonRect{}, FUnEnabledButtonRect{};
    bool FStretchEffect = false;

    TRect FTextRect{}, FButtonRect{};
    TCustomImageList* FImages = nullptr;
    int FLeftImageIndex = -1, FRightImageIndex = -1;
    TRect FLeftImageRect{}, FRightImageRect{};
    bool FLeftHot = false, FLeftDown = false, FRightHot = false, FRightDown = false;
    bool FMouseIn = false;
    bool FButtonHot = false;
    bool FButtonDown = false;
};

class TspSkinEdit : public TspSkinCustomEdit {
public:
    using TspSkinCustomEdit::TspSkinCustomEdit;
};
