#pragma once
// The small windowless buttons other controls embed: a plain face with an optional glyph, a spin
// arrow in one of four directions or a drop-down arrow, classic, flat or themed, optionally
// repeating its click while held down.

#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"

#include <memory>

enum TRzControlButtonStyle { cbsNone, cbsLeft, cbsUp, cbsRight, cbsDown, cbsDropDown };

class TRzControlButton : public TGraphicControl {
public:
    static constexpr int kDefaultWidth = 17;
    static constexpr int kDefaultHeight = 21;
    static constexpr unsigned kDefaultInitialDelay = 400;
    static constexpr unsigned kDefaultDelay = 100;
    static constexpr int kMaxGlyphs = 4;

    explicit TRzControlButton(TComponent* AOwner);
    ~TRzControlButton() override;

    TRzControlButtonStyle Style() const { return FStyle; }
    virtual void SetStyle(TRzControlButtonStyle Value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool Value);
    TBitmap* Glyph() { return FGlyph.get(); }
    virtual void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return FNumGlyphs; }
    virtual void SetNumGlyphs(int Value);
    bool RepeatClicks() const { return FRepeatClicks; }
    void SetRepeatClicks(bool Value) { FRepeatClicks = Value; }
    unsigned InitialDelay() const { return FInitialDelay; }
    void SetInitialDelay(unsigned Value) { FInitialDelay = Value; }
    unsigned Delay() const { return FDelay; }
    void SetDelay(unsigned Value) { FDelay = Value; }
    bool IsDown() const { return FDown; }
    bool MouseOver() const { return FMouseOver; }
    // Width of one cell of the glyph strip by its height.
    virtual TPoint GetImageSize();

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The button comes up and its repeat stops, without a click.
    void CancelPress() override;
    virtual TRect DrawBtnFace(TRect R);
    virtual void DrawSpinButton(TRect R);
    virtual void DrawDropDownButton(TRect R);
    virtual void DrawGlyph(const TRect& R);
    virtual void MouseEnter();
    virtual void MouseLeave();

private:
    // Lit: down, hovered while enabled, or being designed.
    bool Lit() const;
    bool Themed() const;
    // The themed element of this style for the state (0 normal, 1 hot, 2 pressed, 3 disabled).
    void DrawThemedElement(const TRect& R, int State);
    void TimerExpired(TObject* Sender);
    void UpdateHover();
    void GlyphChanged(TObject* Sender);

    TRzControlButtonStyle FStyle = cbsNone;
    bool FFlat = false;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    bool FRepeatClicks = false;
    unsigned FInitialDelay = kDefaultInitialDelay;
    unsigned FDelay = kDefaultDelay;
    bool FDown = false;
    bool FDragging = false;
    bool FMouseOver = false;
    TTimer* FRepeatTimer = nullptr;
};
