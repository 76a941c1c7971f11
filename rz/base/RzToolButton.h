#pragma once
// The library's windowless tool button: an image from an image list (its own or its toolbar's), the
// size, layout and caption visibility taken from the toolbar unless set on the button, sticky groups,
// and a drop-down style that opens a popup menu from a 14-pixel arrow part.

#include "platform/gui/ActnList.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Menus.h"
#include "rz/base/RzCommon.h"

#include <cstdint>
#include <memory>

// Sent by a toolbar to its children (and by a tool button to itself) when the toolbar's caption
// visibility, button layout or button size changed.
constexpr win::UINT kRzToolbarShowCaptionChanged = 46058;
constexpr win::UINT kRzToolbarButtonLayoutChanged = 46059;
constexpr win::UINT kRzToolbarButtonSizeChanged = 46060;

// What a toolbar offers its tool buttons; the toolbar control implements it.
class IRzToolbarSettings {
public:
    virtual ~IRzToolbarSettings() = default;
    virtual bool ShowButtonCaptions() const = 0;
    virtual TButtonLayout ButtonLayout() const = 0;
    virtual int ButtonWidth() const = 0;
    virtual int ButtonHeight() const = 0;
    virtual TCustomImageList* ToolbarImages() const = 0;
};

enum TRzToolStyle { tsButton, tsDropDown };

class TRzToolButton;

// Carries the action's Checked to Down and its ImageIndex to ImageIndex, each while the button's
// value still agrees with the action's.
class TRzToolButtonActionLink : public TControlActionLink {
public:
    explicit TRzToolButtonActionLink(TRzToolButton* AClient);
    bool IsCheckedLinked() override;
    bool IsImageIndexLinked() override;
    void SetChecked(bool Value) override;
    void SetImageIndex(int Value) override;

private:
    TRzToolButton* FButton;
};

class TRzToolButton : public TGraphicControl {
public:
    static constexpr int kDefaultSize = 25;
    static constexpr int kArrowWidth = 14;

    // up, disabled, pressed, latched (Down in a group), dropped (menu open)
    enum TToolState { tbsUp, tbsDisabled, tbsPressed, tbsLatched, tbsDropped };

    explicit TRzToolButton(TComponent* AOwner);
    ~TRzToolButton() override;

    TRzToolStyle ToolStyle() const { return FToolStyle; }
    virtual void SetToolStyle(TRzToolStyle Value);
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    virtual void SetDropDownMenu(TPopupMenu* Value);
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    // Own Images, else the toolbar parent's.
    TCustomImageList* ImageList() const;
    int ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(int Value);
    int HotIndex() const { return FHotIndex; }
    virtual void SetHotIndex(int Value) { Change(FHotIndex, Value); }
    int DownIndex() const { return FDownIndex; }
    virtual void SetDownIndex(int Value) { Change(FDownIndex, Value); }
    int DisabledIndex() const { return FDisabledIndex; }
    virtual void SetDisabledIndex(int Value) { Change(FDisabledIndex, Value); }
    TButtonLayout Layout() const { return FLayout; }
    virtual void SetLayout(TButtonLayout Value);
    bool ShowCaption() const { return FShowCaption; }
    virtual void SetShowCaption(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    virtual void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    virtual void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    virtual void SetAllowAllUp(bool Value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool Value) { Change(FFlat, Value); }
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value) { Change(FTransparent, Value); }
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool Value) { Change(FThemeAware, Value); }
    bool UseGradients() const { return FUseGradients; }
    virtual void SetUseGradients(bool Value) { Change(FUseGradients, Value); }
    bool GradientColorDefault() const { return FGradientColorDefault; }
    virtual void SetGradientColorDefault(bool Value) { Change(FGradientColorDefault, Value); }
    TColor GradientColorStart() const { return FGradientColorStart; }
    virtual void SetGradientColorStart(TColor Value) { Change(FGradientColorStart, Value); }
    TColor GradientColorStop() const { return FGradientColorStop; }
    virtual void SetGradientColorStop(TColor Value) { Change(FGradientColorStop, Value); }
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value) { Change(FFrameColor, Value); }
    bool UseToolbarButtonLayout() const { return FUseToolbarButtonLayout; }
    virtual void SetUseToolbarButtonLayout(bool Value);
    bool UseToolbarButtonSize() const { return FUseToolbarButtonSize; }
    virtual void SetUseToolbarButtonSize(bool Value);
    bool UseToolbarShowCaption() const { return FUseToolbarShowCaption; }
    virtual void SetUseToolbarShowCaption(bool Value);
    // A direct size clears UseToolbarButtonSize (not while the form is read).
    virtual void SetWidth(int Value);
    virtual void SetHeight(int Value);

    TToolState State() const { return FState; }
    bool MouseOver() const { return FMouseOver; }

    TNotifyEvent OnDropDown; // the sender is the menu
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void Click() override;
    void Dispatch(TMessage& Message) override;
    void SetParent(TWinControl* AParent) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    // Sends the three toolbar messages to the button itself.
    virtual void PickupToolbarStyles();
    virtual void DrawBtnBorder(TRect& Rect);
    virtual void DrawImage(const TRect& Rect);
    virtual void DrawArrow(const TRect& Rect);
    virtual void DrawCaption(const TRect& Rect);
    virtual void DoDropDown();
    virtual TSize GetImageSize();
    virtual TRect GetCaptionRect(const TRect& Client);
    virtual TRect GetImageRect(const TRect& Client);
    virtual void MouseEnter();
    virtual void MouseLeave();

    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The button comes up (latched if it was down) without a click.
    void CancelPress() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    TControlActionLinkClass GetActionLinkClass() override;

    template <class T> void Change(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Invalidate();
    }

private:
    bool Inside(int X, int Y) { return X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight(); }
    bool Themed() const;
    // A drop-down button that also clicks: an OnClick or an action.
    bool IsSplit() const;
    bool Lit() const;
    bool PressedLook() const;
    bool Reading() const;
    IRzToolbarSettings* Toolbar() const;
    void PressDown();
    void OpenMenu(TMouseButton Button, TShiftState Shift, int X, int Y);
    void UpdateHover();
    void SetState(TToolState Value);
    int CaptionHeight(const TRect& Client);
    void ImagesChanged(TObject*);
    void ButtonPressed(TRzToolButton* Sender);
    void ApplyToolbarSize();
    struct GradientColors {
        TColor Frame, Start, Stop;
    };
    GradientColors Gradient() const;

    TRzToolStyle FToolStyle = tsButton;
    TPopupMenu* FDropDownMenu = nullptr;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    int FImageIndex = -1;
    int FHotIndex = -1;
    int FDownIndex = -1;
    int FDisabledIndex = -1;
    TButtonLayout FLayout = blGlyphLeft;
    bool FShowCaption = false;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = true;
    bool FTransparent = true;
    bool FThemeAware = true;
    bool FUseGradients = false;
    bool FGradientColorDefault = true;
    TColor FGradientColorStart = clBtnFace;
    TColor FGradientColorStop = clBtnShadow;
    TColor FFrameColor = cl3DDkShadow;
    bool FUseToolbarButtonLayout = true;
    bool FUseToolbarButtonSize = true;
    bool FUseToolbarShowCaption = true;

    TToolState FState = tbsUp;
    bool FDragging = false;
    bool FMouseOver = false;
    bool FTreatAsNormal = true;
    std::uint32_t FLastDrop = 0;
};
