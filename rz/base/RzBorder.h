/*
 * Declares windowless controls that draw themselves, with a shared border underneath. The base
 * class keeps its whole border appearance in one look record, and its setters end in a virtual
 * hook that repaints unless a descendant replaces it. The text display replaces the hook because
 * its dots depend on the room inside the border, and it moves its text by counting timer steps.
 * The meter holds a value with a lower and an upper limit and shows it as a continuous bar or as
 * coloured segments. Both displays report their own back colour as the interior colour that the
 * border is painted against.
 */
#pragma once
// A windowless frame of the library's border styles, and the two displays built on it: a dot-matrix
// LED text display that can scroll, and a level meter drawn as a plain, raised or segmented bar.
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzGraphics.h"

#include <array>
#include <memory>
#include <string>

class TRzBorder : public TGraphicControl {
public:
    static constexpr int kDefaultSize = 50;
    static constexpr int kDefaultFlatColorAdjustment = 30;

    explicit TRzBorder(TComponent* AOwner);

    void Dispatch(TMessage& Message) override;
    TRect GetClientRect() override;
    // Shrinks Rect by the band and, on the chosen sides, by the outer and inner borders.
    virtual void AdjustClientRect(TRect& Rect);
    // The colour the border painter treats as the control's own.
    virtual TColor InteriorColor();

    TFrameStyleEx BorderOuter() const { return FLook.BorderOuter; }
    // The setters are virtual and the getters are not: a descendant can react to a change, while
    // reading a property gives what FLook holds.
    virtual void SetBorderOuter(TFrameStyleEx Value);
    TFrameStyleEx BorderInner() const { return FLook.BorderInner; }
    virtual void SetBorderInner(TFrameStyleEx Value);
    // The band lies between the outer and the inner border and adds to both. A lowered outer
    // border (2 pixels), a band of 3 and a flat inner border (1) take 6 pixels from each chosen
    // side; 0 means no band.
    int BorderWidth() const { return FLook.BorderWidth; }
    virtual void SetBorderWidth(int Value);
    // Only fsStatus and fsPopup are drawn at this width. A flat border takes 1 pixel and the other
    // visible styles 2, whatever is set here.
    int BevelWidth() const { return FLook.BevelWidth; }
    virtual void SetBevelWidth(int Value);
    // Applies to the outer border, the band and the inner border alike. A side left out is neither
    // drawn nor taken off the inside rectangle.
    TSides BorderSides() const { return FLook.BorderSides; }
    virtual void SetBorderSides(TSides Value);
    TColor BorderColor() const { return FLook.BorderColor; }
    virtual void SetBorderColor(TColor Value);
    TColor BorderHighlight() const { return FLook.BorderHighlight; }
    virtual void SetBorderHighlight(TColor Value);
    TColor BorderShadow() const { return FLook.BorderShadow; }
    virtual void SetBorderShadow(TColor Value);
    TColor FlatColor() const { return FLook.FlatColor; }
    virtual void SetFlatColor(TColor Value);
    // The painter passes FlatColor through AdjustColor with this amount first, and the result
    // colours the flat, bold flat and rounded styles.
    int FlatColorAdjustment() const { return FLook.FlatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void Paint() override;
    // Paints the border over the whole bounds; returns the rectangle inside it.
    TRect PaintBorder();
    // Called after every border setter; the LED display recomputes its dots.
    virtual void BorderChanged() { Repaint(); }

    // The single copy of the border settings. A descendant that writes here directly goes past the
    // setters, so it has to call BorderChanged itself.
    TRzBorderLook FLook;
};

enum TRzScrollType { stNone, stRightToLeft, stLeftToRight };

class TRzLEDDisplay : public TRzBorder {
public:
    static constexpr int kDefaultWidth = 100;
    static constexpr int kDefaultHeight = 30;
    static constexpr int kDefaultScrollDelay = 100;
    static constexpr TColor kDefaultSegOnColor = 0x00FF00;  // RGB(0, 255, 0)
    static constexpr TColor kDefaultSegOffColor = 0x003300; // RGB(0, 51, 0)
    // A character cell is this many dots wide (five lit columns and a gap) and kCellRows high.
    static constexpr int kCellColumns = 6;
    // Seven rows need 7 pixels of height even at one pixel a dot; the minimum below is one more
    // than that.
    static constexpr int kCellRows = 7;
    // Below this inside height nothing but the border is drawn.
    static constexpr int kMinInsideHeight = 8;

    explicit TRzLEDDisplay(TComponent* AOwner);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The library calls this once the stored properties have all been read, so work that depends
    // on several of them can be done here in one go.
    void Loaded() override;
    void DefineProperties(TFiler* Filer) override;
    void Dispatch(TMessage& Message) override;
    TColor InteriorColor() override { return FBackColor; }

    // Draws Character in the 6 x 7 dot cell at Rect's top-left corner.
    virtual void DrawCell(TCanvas* Canvas, const TRect& Rect, char Character);

    const std::string& Caption() const { return FCaption; }
    virtual void SetCaption(const std::string& Value);
    TColor BackColor() const { return FBackColor; }
    virtual void SetBackColor(TColor Value);
    TColor SegOnColor() const { return FSegOnColor; }
    virtual void SetSegOnColor(TColor Value);
    TColor SegOffColor() const { return FSegOffColor; }
    virtual void SetSegOffColor(TColor Value);
    TRzScrollType ScrollType() const { return FScrollType; }
    void SetScrollType(TRzScrollType Value);
    bool Scrolling() const { return FScrolling; }
    virtual void SetScrolling(bool Value);
    std::uint16_t ScrollDelay() const { return FScrollDelay; }
    void SetScrollDelay(std::uint16_t Value);

    int DotSize() const { return FDotSize; }
    int DotGap() const { return FDotGap; }
    int StepCount() const { return FStepCount; }
    int CurrentStep() const { return FCurrentStep; }

    TNotifyEvent OnScrollComplete;

protected:
    void Paint() override;
    void BorderChanged() override;
    virtual void ScrollComplete();
    // One step of the scroll timer.
    virtual void ScrollTick();
    void UpdateDotDimensions();

private:
    void UpdateStepCount();

    std::string FCaption;
    TColor FBackColor = clBlack;
    TColor FSegOnColor = kDefaultSegOnColor;
    TColor FSegOffColor = kDefaultSegOffColor;
    TRzScrollType FScrollType = stRightToLeft;
    // Independent of FScrollType, which names a direction from the start: a direction alone does
    // not mean that the text is moving.
    bool FScrolling = false;
    std::uint16_t FScrollDelay = kDefaultScrollDelay;
    // With a size of 2 and no gap, a cell of 6 x 7 dots measures 12 by 14 pixels.
    int FDotSize = 2;
    int FDotGap = 0;
    int FStepCount = 0;
    int FCurrentStep = 0;
    // Owned by the display. As the last member it is destroyed first, so the timer is gone before
    // the caption and step fields declared above it.
    std::unique_ptr<TTimer> FTimer;
};

enum TRzMeterType { mtNormal, mtBar3D, mtLED };
enum TRzMeterShape { msRectangular, msTrapezoidal };

class TRzMeter : public TRzBorder {
public:
    static constexpr int kDefaultWidth = 150;
    static constexpr int kDefaultHeight = 30;
    static constexpr int kDefaultMax = 100;
    static constexpr int kDefaultSegSpacing = 2;
    static constexpr int kDefaultTrapezoidMin = 6;
    // Sizes both FSegCounts and FSegColors, whose initialisers list three entries; if this grows,
    // the added entries start as zero until they are listed too.
    static constexpr int kSegGroups = 3;
    // Smaller in either direction and nothing is drawn.
    static constexpr int kMinPaintSize = 4;

    explicit TRzMeter(TComponent* AOwner);
    ~TRzMeter() override;

    TColor InteriorColor() override { return FBackColor; }

    int Min() const { return FMin; }
    virtual void SetMin(int Value);
    int Max() const { return FMax; }
    virtual void SetMax(int Value);
    int Value() const { return FValue; }
    virtual void SetValue(int Value);
    // Goes through the virtual SetValue, so an override sees relative changes as well. The sum is
    // formed first, so FValue + N has to fit in an int.
    void AddValue(int N) { SetValue(FValue + N); }
    virtual int GetPercent();

    TColor BarColor() const { return FBarColor; }
    virtual void SetBarColor(TColor Value);
    TColor BackColor() const { return FBackColor; }
    virtual void SetBackColor(TColor Value);
    TRzMeterType MeterType() const { return FMeterType; }
    virtual void SetMeterType(TRzMeterType Value);
    TRzMeterShape MeterShape() const { return FMeterShape; }
    virtual void SetMeterShape(TRzMeterShape Value);
    TTrapDirect TrapezoidDir() const { return FTrapezoidDir; }
    virtual void SetTrapezoidDir(TTrapDirect Value);
    TTrapShape TrapezoidShape() const { return FTrapezoidShape; }
    virtual void SetTrapezoidShape(TTrapShape Value);
    int TrapezoidMin() const { return FTrapezoidMin; }
    virtual void SetTrapezoidMin(int Value);
    TDirection Direction() const { return FDirection; }
    virtual void SetDirection(TDirection Value);
    // Lends the pointer without giving up ownership; it is good only while the meter lives and
    // keeps that bitmap, and the caller must not delete it.
    TBitmap* Bitmap() const { return FBitmap.get(); }
    virtual void SetBitmap(TBitmap* Value);
    TBrushStyle BrushStyle() const { return FBrushStyle; }
    virtual void SetBrushStyle(TBrushStyle Value);
    bool ShowPercent() const { return FShowPercent; }
    virtual void SetShowPercent(bool Value);
    int SegSpacing() const { return FSegSpacing; }
    virtual void SetSegSpacing(int Value);
    TColor SegOffColor() const { return FSegOffColor; }
    virtual void SetSegOffColor(TColor Value);
    // Group 0, 1 or 2 (the properties Seg1..Seg3).
    virtual int GetSegCount(int Index) const { return FSegCounts[Index]; }
    virtual void SetSegCount(int Index, int Value);
    // The array access is unchecked, so Index has to be 0 to 2 here and in GetSegCount.
    virtual TColor GetSegColor(int Index) const { return FSegColors[Index]; }
    virtual void SetSegColor(int Index, TColor Value);

protected:
    void Paint() override;

private:
    // R comes by value, so either bar routine can shrink its copy while the caller's rectangle
    // stays as it was.
    void DrawStandardBar(TCanvas* Canvas, TRect R);
    void DrawLEDBar(TCanvas* Canvas, TRect R);
    TRect SegmentRect(const TRect& R, int Index, int Length) const;
    template <class T> void Change(T& Field, T Value);

    int FMin = 0;
    int FMax = kDefaultMax;
    int FValue = 0;
    TRzMeterType FMeterType = mtLED;
    TRzMeterShape FMeterShape = msRectangular;
    TDirection FDirection = dirRight;
    TColor FBarColor = clRed;
    TColor FBackColor = clBlack;
    TBrushStyle FBrushStyle = bsSolid;
    std::unique_ptr<TBitmap> FBitmap;
    bool FShowPercent = true;
    int FSegSpacing = kDefaultSegSpacing;
    TColor FSegOffColor = clBlack;
    // Segments per group, ten in all: 5 in the first colour, 3 in the second and 2 in the third.
    std::array<int, kSegGroups> FSegCounts{5, 3, 2};
    std::array<TColor, kSegGroups> FSegColors{clGreen, clYellow, clRed};
    TTrapDirect FTrapezoidDir = tdLargeToSmall;
    TTrapShape FTrapezoidShape = tsCenter;
    int FTrapezoidMin = kDefaultTrapezoidMin;
    TTrap FTrap{};
    // The bevel width in use while painting.
    int FBorderWidthInUse = 0;
};
