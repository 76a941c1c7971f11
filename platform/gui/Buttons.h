// Speed buttons: windowless tool buttons with a glyph strip and a caption, flat or framed, that latch
// in groups; and the kinds and layouts the button classes share.
#pragma once

#include "platform/gui/Controls.h"

#include <memory>

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};
// Cells of a glyph strip: up, disabled, pressed, latched.
using TNumGlyphs = int;
constexpr TNumGlyphs kMaxNumGlyphs = 4;

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    // Down only in a group (GroupIndex > 0); a down button of a group without AllowAllUp stays down
    // until another button of the group goes down.
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    // Flat: no frame until the pointer is over the button or it is down.
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    // A flat button shows its parent through its face.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // A strip of NumGlyphs cells; its bottom-left pixel's colour is transparent. A new glyph whose
    // width is 1..4 times its height sets NumGlyphs to that number.
    TBitmap* Glyph() { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    // Distance of the glyph from its edge (-1: glyph and caption centred together).
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    // Distance between glyph and caption (-1: the free space split evenly).
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The button comes up (a group button as it was) and does not click.
    void CancelPress() override;
    // The face and frame for the present state; Rect comes back as the content area.
    virtual void DrawFace(TRect& Rect);
    // Glyph and caption laid out in Rect, moved by Offset.
    virtual void DrawContent(const TRect& Rect, TPoint Offset);
    bool Inside(int X, int Y) { return X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight(); }
    // Tells the other buttons of the group that this one went down.
    void UpdateExclusive();

    TButtonState FState = bsUp;
    bool FMouseInControl = false;
    bool FDragging = false;

private:
    void GlyphChanged(TObject*);
    void ButtonPressed(TSpeedButton* Sender);

    bool FDown = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FFlat = false;
    bool FTransparent = true;
    std::unique_ptr<TBitmap> FGlyph;
    TNumGlyphs FNumGlyphs = 1;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
};

namespace gui_detail {
// Where a glyph of GlyphSize and a caption of TextSize go in Client for a layout, margin and spacing.
void CalcButtonLayout(const TRect& Client, TSize GlyphSize, TSize TextSize, TButtonLayout Layout, int Margin,
                      int Spacing, TPoint& GlyphPos, TRect& TextBounds);
} // namespace gui_detail
