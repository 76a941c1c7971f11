#pragma once
// Self-drawn check boxes and radio buttons: a small glyph composed from key-colour maps whose keys
// take the frame, highlight and hover colours of the moment, beside a caption drawn by the button
// base. The glyph glows while hovered, darkens while pressed and greys out when disabled.

#include "platform/gui/ActnList.h"
#include "rz/base/RzButton.h"
#include "rz/base/RzFraming.h"
#include "rz/base/RzGlyphMaps.h"

#include <memory>

class TRzCustomGlyphButton : public TRzCustomButton, public IRzCustomFramingNotification {
public:
    static constexpr int kGlyphSize = 13;
    static constexpr int kDefaultStateCount = 2;
    // Room between the glyph and the caption.
    static constexpr int kCaptionGap = 4;

    explicit TRzCustomGlyphButton(TComponent* AOwner);
    ~TRzCustomGlyphButton() override;

    // taRightJustify: glyph at the left edge, caption right of it; taLeftJustify: glyph at the right.
    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value) { Change(FAlignment, Value); }
    virtual bool GetChecked() { return false; }
    virtual void SetChecked(bool) {}
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value) { Change(FFrameColor, Value); }
    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor Value) { Change(FDisabledColor, Value); }
    TRzFrameController* FrameController() const { return FFrameController.Controller(); }
    virtual void SetFrameController(TRzFrameController* Value) { FFrameController.Set(Value); }
    TBitmap* CustomGlyphs() { return FCustomGlyphs.get(); }
    virtual void SetCustomGlyphs(TBitmap* Value);
    bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
    virtual void SetUseCustomGlyphs(bool Value);
    TColor TransparentColor() const { return FTransparentColor; }
    virtual void SetTransparentColor(TColor Value) { Change(FTransparentColor, Value); }
    TColor WinMaskColor() const { return FWinMaskColor; }
    virtual void SetWinMaskColor(TColor Value) { Change(FWinMaskColor, Value); }
    void SetTransparent(bool Value) override;
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    TAlignment GetControlsAlignment() const override;

    // The glyph's place in the control; also the area redrawn on hover.
    TRect GlyphRect();
    // A colour equal to a key colour (transparent, window mask, the frame key) moves one step of red.
    virtual TColor CheckColor(TColor Value);

    void CustomFramingChanged() override;
    void Dispatch(TMessage& Message) override;
    void DefineProperties(TFiler* Filer) override;
    TControlActionLinkClass GetActionLinkClass() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

protected:
    friend class TRzCheckedActionLink;
    // Set while an action changes the checked state: the change fires no click of its own.
    bool FActionLinkSetting = false;
    // Fills Glyph (glyph-sized) with the image for the present state.
    virtual void SelectGlyph(TBitmap* Glyph) = 0;
    // Composes the glyph onto Canvas at its place; null means the control's own canvas.
    virtual void DrawGlyph(TCanvas* Canvas);
    // Cell Index of a strip of Width x Height cells.
    virtual void ExtractGlyph(int Index, TBitmap* Target, int Height, int Width, TBitmap* Source);
    // Number of cells in a custom strip.
    virtual int StateCount() const { return kDefaultStateCount; }
    // The cell of a custom strip for the present state, when custom glyphs are in use.
    bool SelectCustomGlyph(TBitmap* Glyph, int Cell);
    // What the key colours of the glyph maps derive from, now.
    TRzGlyphColors GlyphColors();
    // Full-colour screen: hover and pressed faces differ from the normal one.
    static bool FullColor();

    void Paint() override;
    void UpdateDisplay() override { Repaint(); }
    void RepaintDisplay() override { Repaint(); }
    TRect GetHotTrackRect() override { return GlyphRect(); }
    void KeyPress(char& Key) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    int FGlyphWidth = kGlyphSize;
    int FGlyphHeight = kGlyphSize;

private:
    void CustomGlyphsChanged(TObject* Sender);

    TAlignment FAlignment = taRightJustify;
    TColor FFrameColor = clBtnShadow;
    TColor FDisabledColor = clBtnFace;
    TRzFrameControllerLink FFrameController{this};
    std::unique_ptr<TBitmap> FCustomGlyphs;
    bool FUseCustomGlyphs = false;
    TColor FTransparentColor = clOlive;
    TColor FWinMaskColor = clLime;
    bool FTabOnEnter = false;
    std::unique_ptr<TBitmap> FBackground;
    bool FBackgroundStale = true;
};

// Links a glyph button's checked state to an action's.
class TRzCheckedActionLink : public TWinControlActionLink {
public:
    explicit TRzCheckedActionLink(TRzCustomGlyphButton* Client)
        : TWinControlActionLink(Client), FButton(Client) {}
    bool IsCheckedLinked() override;
    void SetChecked(bool Value) override;

private:
    TRzCustomGlyphButton* FButton;
};

class TRzCustomCheckBox : public TRzCustomGlyphButton {
public:
    static constexpr int kStateCount = 9;

    explicit TRzCustomCheckBox(TComponent* AOwner);

    TCheckBoxState State() const { return FState; }
    virtual void SetState(TCheckBoxState Value);
    // The same without the click: for owners that set a state silently.
    void InitState(TCheckBoxState Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    bool GetChecked() override { return FState == cbChecked; }
    void SetChecked(bool Value) override { SetState(Value ? cbChecked : cbUnchecked); }

    void Dispatch(TMessage& Message) override;

protected:
    void ChangeState() override;
    void SelectGlyph(TBitmap* Glyph) override;
    int StateCount() const override { return kStateCount; }
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyUp(win::WORD& Key, TShiftState Shift) override;
    void DoExit() override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    bool FKeyToggle = false;
};

class TRzCheckBox : public TRzCustomCheckBox {
public:
    using TRzCustomCheckBox::TRzCustomCheckBox;
};

class TRzRadioButton : public TRzCustomGlyphButton {
public:
    static constexpr int kStateCount = 6;

    explicit TRzRadioButton(TComponent* AOwner);

    bool GetChecked() override { return FChecked; }
    // Checking unchecks the other radio buttons of the parent and clicks; unchecking is silent.
    void SetChecked(bool Value) override;

    TNotifyEvent OnDblClick;
    void Dispatch(TMessage& Message) override;

protected:
    void ChangeState() override;
    void SelectGlyph(TBitmap* Glyph) override;
    int StateCount() const override { return kStateCount; }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool FChecked = false;
    bool FUsingMouse = false;
};
