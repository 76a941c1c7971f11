#pragma once
// A scroll bar drawn from its skin description (or a built-in look), used on its own or as the visible
// bar of a host control that hides its native bars. The host pushes its state in with SetRange and
// SimplySetPosition, which fire nothing, so a host never hears its own pushes back; the user's moves come
// out as OnChange, the button and page events and, at the end of a thumb drag, OnLastChange.

#include "skin/bases/SkinControl.h"

#include "platform/gui/ScrollingWinControl.h"

#include <memory>
#include <string>

class TspSkinRepeat;

constexpr const char* kspHScrollBarName = "hscrollbar";
constexpr const char* kspVScrollBarName = "vscrollbar";
constexpr const char* kspBothHScrollBarName = "bothhscrollbar";

class TspSkinScrollBar : public TspSkinCustomControl {
public:
    explicit TspSkinScrollBar(TComponent* AOwner);
    ~TspSkinScrollBar() override;

    // ---- published properties -------------------------------------------------------------------
    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int Value);
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value);
    bool Both() const { return FBoth; }
    void SetBoth(bool Value);
    int BothMarkerWidth() const { return FBothMarkerWidth; }
    void SetBothMarkerWidth(int Value);
    std::string BothSkinDataName = kspBothHScrollBarName;
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnLastChange;
    TNotifyEvent OnUpButtonClick;
    TNotifyEvent OnDownButtonClick;
    TNotifyEvent OnPageUp;
    TNotifyEvent OnPageDown;

    // ---- the host's side: no event ----------------------------------------------------------------
    void SimplySetPosition(int Value);
    void SetRange(int AMin, int AMax, int APosition, int APageSize);

    // ---- geometry, in control coordinates --------------------------------------------------------
    enum { ThumbButton = 0, UpButton = 1, DownButton = 2 };
    void CalcRects();
    // The position a thumb offset (the thumb centre's distance from the start of its way) stands for.
    int CalcValue(double Offset);
    TRect ButtonRect(int Index) const { return FButtons[Index].R; }
    TRect TrackRect() const { return FTrackRect; }
    int TrackStart() const { return FTrackStart; }
    int TrackEnd() const { return FTrackEnd; }
    int ThumbOffset() const { return FThumbOffset; }

    void WndProc(TMessage& Message) override;

protected:
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CalcSize(int& AWidth, int& AHeight) override;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;

private:
    struct TButton {
        TRect R{};
        bool MouseIn = false;
        bool Down = false;
    };
    // What the timer repeats.
    enum TTimerMode { tmIdle, tmDownButton, tmUpButton, tmPageUp, tmPageDown };

    int Clamped(int Value) const;
    bool Horizontal() const { return FKind == sbHorizontal; }
    int Along(int X, int Y) const { return Horizontal() ? X : Y; }
    bool IsFocused();
    void CalcDefaultRects();
    void CalcSkinRects();
    // Places the thumb along the track for a thumb of length L (the half length is L / 2).
    void PlaceThumb(int L, const TRect& Across);
    int PageThumbLength(int TrackLength) const;
    double Fraction() const;

    void TestActive(int X, int Y);
    void ButtonEnter(int I);
    void ButtonLeave(int I);
    void ButtonDown(int I, int X, int Y);
    void ButtonUp(int I);
    void StepButton(int I);
    void PageStep(bool TowardsStart);
    void StartTimer();
    void StopTimer();
    void TimerStep();
    void MouseLeft();

    void DrawDefaultButton(TCanvas* C, int I);
    void DrawSkinButton(TCanvas* C, int I);
    void DrawSkinThumb(TBitmap* B);

    TScrollBarKind FKind = sbHorizontal;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FPageSize = 0;
    int FSmallChange = 1;
    int FLargeChange = 1;
    bool FBoth = false;
    int FBothMarkerWidth = 0;
    bool FCanFocused = false;
    std::string FSavedSkinDataName;
    bool FHasSavedSkinDataName = false;

    TButton FButtons[3];
    TRect FTrackRect{};
    int FTrackStart = 0;
    int FTrackEnd = 0;
    int FThumbOffset = 0;
    int FActiveButton = -1;
    int FDownButton = -1;
    TTimerMode FTimerMode = tmIdle;
    std::unique_ptr<TspSkinRepeat> FRepeat;
    bool FLeftHeld = false;
    bool FPointerInside = false;
    bool FDragging = false;
    int FDragOrigin = 0;
    int FDragOffset = 0;
    TPoint FLastPoint{};

    // The description's parts, in skin-picture coordinates.
    TRect FSkinTrackArea{}, FSkinUpButton{}, FSkinDownButton{};
    TRect FActiveUpButton{}, FActiveDownButton{}, FDownUpButton{}, FDownDownButton{};
    TRect FThumbPic{}, FActiveThumbPic{}, FDownThumbPic{};
    TRect FGlyphPic{}, FActiveGlyphPic{}, FDownGlyphPic{};
    int FThumbOffset1 = 0, FThumbOffset2 = 0;
    bool FThumbStretch = false;
    bool FThumbTransparent = false;
    TColor FThumbTransparentColor = 0;
    bool FGlyphTransparent = false;
    TColor FGlyphTransparentColor = 0;
    int FThumbMinSize = 0;
    int FThumbMinPageSize = 0;
};
