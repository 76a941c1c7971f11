#pragma once
// The library's self-drawn buttons: the windowed base that owns the caption's 3-D text, the hover
// bookkeeping and the press state machine, and the push button with default and cancel roles, modal
// results, sticky groups and its themed, hot-track and classic faces.

#include "platform/gui/Buttons.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "rz/base/RzCommon.h"
#include "rz/base/RzLabel.h"

enum TRzHotTrackColorType { htctComplement, htctActual };

// The two hover colours derived from a hot-track colour: the light inner one and the dark outer one.
struct TRzHoverColors {
    TColor Inner;
    TColor Outer;
};
TRzHoverColors HoverColors(TColor HotTrackColor, TRzHotTrackColorType Type);

// Sent to the controls of a button's parent when a grouped button goes down: WParam the group index,
// LParam the button.
constexpr win::UINT kRzButtonPressed = win::WM_USER + 8225;

class TRzCustomButton : public TCustomControl {
public:
    static constexpr int kDefaultWidth = 115;
    static constexpr int kDefaultHeight = 17;

    explicit TRzCustomButton(TComponent* AOwner);

    TAlignmentVertical AlignmentVertical() const { return FAlignmentVertical; }
    virtual void SetAlignmentVertical(TAlignmentVertical Value) { Change(FAlignmentVertical, Value); }
    bool HotTrack() const { return FHotTrack; }
    virtual void SetHotTrack(bool Value) { Change(FHotTrack, Value); }
    TColor HighlightColor() const { return FHighlightColor; }
    virtual void SetHighlightColor(TColor Value) { Change(FHighlightColor, Value); }
    TColor HotTrackColor() const { return FHotTrackColor; }
    void SetHotTrackColor(TColor Value) { Change(FHotTrackColor, Value); }
    TRzHotTrackColorType HotTrackColorType() const { return FHotTrackColorType; }
    void SetHotTrackColorType(TRzHotTrackColorType Value) { Change(FHotTrackColorType, Value); }
    TTextStyle TextStyle() const { return FTextStyle; }
    virtual void SetTextStyle(TTextStyle Value) { Change(FTextStyle, Value); }
    bool LightTextStyle() const { return FLightTextStyle; }
    virtual void SetLightTextStyle(bool Value) { Change(FLightTextStyle, Value); }
    TColor TextHighlightColor() const { return FTextHighlightColor; }
    virtual void SetTextHighlightColor(TColor Value) { Change(FTextHighlightColor, Value); }
    TColor TextShadowColor() const { return FTextShadowColor; }
    virtual void SetTextShadowColor(TColor Value) { Change(FTextShadowColor, Value); }
    int TextShadowDepth() const { return FTextShadowDepth; }
    virtual void SetTextShadowDepth(int Value) { Change(FTextShadowDepth, Value); }
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool Value) { Change(FThemeAware, Value); }
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value) { Change(FTransparent, Value); }

    // The look of a completed press, for tests and descendants.
    bool PressedLook() const { return FPressed; }
    bool MouseOver() const { return FMouseOver; }
    TRzHoverColors HoverColors() const { return ::HoverColors(FHotTrackColor, FHotTrackColorType); }

    // The caption in Rect with the platform's DrawText flags, with the 3-D effect or engraved when
    // disabled.
    virtual void Draw3DText(TCanvas* Canvas, const TRect& Rect, win::UINT Flags);

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void Dispatch(TMessage& Message) override;

protected:
    // Themed look in force: ThemeAware and the platform's visual styles on.
    bool Themed() const;
    virtual void UpdateDisplay() {}
    virtual void RepaintDisplay() { Repaint(); }
    virtual TRect GetHotTrackRect() { return ClientRect(); }
    // The action of one completed press (mouse release inside, Space release, accelerator).
    virtual void ChangeState() = 0;
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Asks the parent form to take the focus from this control.
    void RemoveFocus(bool Removing);

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The pressed look goes and the state stays as it was.
    void CancelPress() override;

    template <class T> void Change(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Invalidate();
    }

    bool FDragging = false;
    bool FPressed = false;
    bool FMouseOver = false;

private:
    TAlignmentVertical FAlignmentVertical = avCenter;
    bool FHotTrack = false;
    TColor FHighlightColor = clHighlight;
    TColor FHotTrackColor = clHighlight;
    TRzHotTrackColorType FHotTrackColorType = htctComplement;
    TTextStyle FTextStyle = tsNormal;
    bool FLightTextStyle = false;
    TColor FTextHighlightColor = clBtnHighlight;
    TColor FTextShadowColor = clBtnShadow;
    int FTextShadowDepth = 2;
    bool FThemeAware = true;
    bool FTransparent = false;
};

class TRzButton : public TRzCustomButton {
public:
    static constexpr int kDefaultWidth = 75;
    static constexpr int kDefaultHeight = 25;

    explicit TRzButton(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value) { Change(FAlignment, Value); }
    bool Default() const { return FDefault; }
    virtual void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool DropDownOnEnter() const { return FDropDownOnEnter; }
    void SetDropDownOnEnter(bool Value) { FDropDownOnEnter = Value; }
    int GroupIndex() const { return FGroupIndex; }
    virtual void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    virtual void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    virtual void SetAllowAllUp(bool Value);
    bool ShowDownPattern() const { return FShowDownPattern; }
    virtual void SetShowDownPattern(bool Value) { Change(FShowDownPattern, Value); }
    bool ShowFocusRect() const { return FShowFocusRect; }
    virtual void SetShowFocusRect(bool Value) { Change(FShowFocusRect, Value); }
    // A hot-track push button is always transparent.
    void SetHotTrack(bool Value) override;
    // Reacts to Enter: the default button, or a focused push button.
    bool Active() const { return FActive; }
    TButtonState State() const { return FState; }

    void Click() override;
    void Dispatch(TMessage& Message) override;
    void DefineProperties(TFiler* Filer) override;

protected:
    void CreateWnd() override;
    void Paint() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyUp(win::WORD& Key, TShiftState Shift) override;
    void UpdateDisplay() override { Invalidate(); }
    void ChangeState() override;
    virtual TRect GetCaptionRect();
    virtual void DrawButtonFace();
    // The 8 x 8 hatch of a down grouped button.
    virtual std::unique_ptr<TBitmap> CreateBrushPattern();
    // Set while Enter or Esc clicks a button that does not drop down on Enter.
    bool DialogKey() const { return FDialogKey; }

private:
    void UpdateExclusive();
    bool DownOrPressed() const;
    void PaintHotTrack(TCanvas* C, TRect B);
    void PaintClassic(TCanvas* C, TRect B);
    void ClickFromKey();

    TAlignment FAlignment = taCenter;
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
    bool FDropDownOnEnter = true;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FShowDownPattern = true;
    bool FShowFocusRect = true;
    bool FClicking = false;
    bool FActive = false;
    bool FKeyToggle = false;
    bool FDialogKey = false;
    TButtonState FState = bsUp;
};
