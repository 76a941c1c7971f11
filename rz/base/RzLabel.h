#pragma once
// The library's static text: a platform label with three-dimensional text (raised, recessed,
// shadowed), the library's borders, blinking, a fly-by colour, caption shortening and rotated or
// arced text; the hyperlink label; and the one blink timer all labels share.
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzFraming.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TRotation { roNone, roFlat, roCurve };
enum TCenterPoint {
    cpUpperLeft,
    cpUpperCenter,
    cpUpperRight,
    cpLeftCenter,
    cpCenter,
    cpRightCenter,
    cpLowerLeft,
    cpLowerCenter,
    cpLowerRight
};
enum TTextStyle { tsNormal, tsRaised, tsRecessed, tsShadow };
enum TBlinkState { bsOn, bsOff };
enum TRzCondenseCaption { ccNone, ccAtEnd, ccWithinPath };

// Asks a control whether it blinks (it answers 1 or 0), and tells it the new blink state (WParam).
constexpr win::UINT CM_GETBLINKING = 0xB3E8;
constexpr win::UINT CM_BLINK = 0xB3E9;

extern const win::UINT CondenseCaptionFlags[3];

// Any angle in degrees as 0..359: -90 gives 270, 450 gives 90, -400 gives 320.
int NormalizeAngle(int Angle);

// The blink timer of all labels. The blink colour shows for BlinkIntervalOn milliseconds, the normal
// colour for BlinkIntervalOff.
class TRzBlinkingControlsList : public TObject {
public:
    static constexpr int kDefaultInterval = 500;

    TRzBlinkingControlsList();
    ~TRzBlinkingControlsList() override;

    void Add(TControl* Control);
    void Remove(TControl* Control);
    int Count() const { return static_cast<int>(FControls.size()); }
    TBlinkState State() const { return FState; }
    std::uint16_t BlinkIntervalOn = kDefaultInterval;
    std::uint16_t BlinkIntervalOff = kDefaultInterval;
    // The timer's present interval (it takes the new intervals at its next tick).
    unsigned TimerInterval() const;

private:
    void Tick();

    TBlinkState FState = bsOff;
    std::unique_ptr<TTimer> FTimer;
    std::vector<TControl*> FControls;
};

// Made by the first label and freed by the last.
extern TRzBlinkingControlsList* BlinkingControls;

class TRzLabel : public TLabel, public IRzCustomFramingNotification {
public:
    static constexpr int kDefaultShadowDepth = 2;
    static constexpr int kDefaultFlatColorAdjustment = 30;
    // The face a rotated label takes when its font cannot turn.
    static constexpr const char* kRotatableFace = "Verdana";

    explicit TRzLabel(TComponent* AOwner);
    ~TRzLabel() override;

    void CustomFramingChanged() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void Dispatch(TMessage& Message) override;

    // The rectangle inside the borders; with Shrink the border width comes off first.
    virtual void FixClientRect(TRect& Rect, bool Shrink);
    // Grows a text size into the control size the borders and text effects need.
    virtual void AdjustForBorders(TRect& Rect);
    virtual void Blink(TBlinkState State);

    int Angle() const { return FAngle; }
    void SetAngle(int Value);
    TRotation Rotation() const { return FRotation; }
    void SetRotation(TRotation Value);
    TCenterPoint CenterPoint() const { return FCenterPoint; }
    void SetCenterPoint(TCenterPoint Value);
    TTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TTextStyle Value);
    bool LightTextStyle() const { return FLightTextStyle; }
    void SetLightTextStyle(bool Value);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor Value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    int ShadowDepth() const { return FShadowDepth; }
    void SetShadowDepth(int Value);
    bool Blinking() const { return FBlinking; }
    void SetBlinking(bool Value);
    TColor BlinkColor() const { return FBlinkColor; }
    void SetBlinkColor(TColor Value);
    // Shared by all labels.
    std::uint16_t BlinkIntervalOn() const;
    void SetBlinkIntervalOn(std::uint16_t Value);
    std::uint16_t BlinkIntervalOff() const;
    void SetBlinkIntervalOff(std::uint16_t Value);
    TFrameStyleEx BorderOuter() const { return FBorder.BorderOuter; }
    void SetBorderOuter(TFrameStyleEx Value);
    TFrameStyleEx BorderInner() const { return FBorder.BorderInner; }
    void SetBorderInner(TFrameStyleEx Value);
    TSides BorderSides() const { return FBorder.BorderSides; }
    void SetBorderSides(TSides Value);
    int BorderWidth() const { return FBorder.BorderWidth; }
    void SetBorderWidth(int Value);
    int BevelWidth() const { return FBorder.BevelWidth; }
    void SetBevelWidth(int Value);
    TColor BorderColor() const { return FBorder.BorderColor; }
    void SetBorderColor(TColor Value);
    TColor BorderHighlight() const { return FBorder.BorderHighlight; }
    void SetBorderHighlight(TColor Value);
    TColor BorderShadow() const { return FBorder.BorderShadow; }
    void SetBorderShadow(TColor Value);
    TColor FlatColor() const { return FBorder.FlatColor; }
    void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return FBorder.FlatColorAdjustment; }
    void SetFlatColorAdjustment(int Value);
    TRzFrameController* FrameController() const { return FFrameController.Controller(); }
    void SetFrameController(TRzFrameController* Value) { FFrameController.Set(Value); }
    TRzCondenseCaption CondenseCaption() const { return FCondenseCaption; }
    void SetCondenseCaption(TRzCondenseCaption Value);
    bool FlyByEnabled() const { return FFlyByEnabled; }
    void SetFlyByEnabled(bool Value);
    TColor FlyByColor() const { return FFlyByColor; }
    void SetFlyByColor(TColor Value);

    // The colour the text is drawn in now: normal, blink or fly-by.
    TColor CurrentColor() const { return FCurrentColor; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void Paint() override;
    void AdjustBounds() override;
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Moves an unrotated text rectangle for the layout and the shadow.
    void AdjustForLayout(const std::string& Text, win::UINT Flags, TRect& Rect);
    void Draw3DText();
    void DrawArcText();
    TPoint CenterPoint(int& RadiusX, int& RadiusY) const;

private:
    // The copies of the text for the style (or the engraved pair when disabled), then the text.
    void DrawEffects(const std::function<void(int DX, int DY, TColor Color)>& CopyAt, int ShadowOffset,
                     int TextOffset);
    // Draws Text into Rect in Color with the label font on the canvas.
    int DrawTextIn(const std::string& Text, TRect& Rect, win::UINT Flags, TColor Color);
    // Draws Text turned by the angle at (X, Y), clipped to Clip.
    void DrawRotated(const std::string& Text, int X, int Y, const TRect& Clip, TColor Color);
    bool FontIsTrueType();
    void RestoreFlyByColor();
    void SetBorderValue(int& Field, int Value);
    void SetBorderColorValue(TColor& Field, TColor Value);

    int FAngle = 0;
    TRotation FRotation = roNone;
    TCenterPoint FCenterPoint = cpCenter;
    TTextStyle FTextStyle = tsNormal;
    bool FLightTextStyle = false;
    TColor FHighlightColor = clBtnHighlight;
    TColor FShadowColor = clBtnShadow;
    int FShadowDepth = kDefaultShadowDepth;
    bool FBlinking = false;
    TColor FBlinkColor = clHighlight;
    TBlinkState FBlinkState = bsOn;
    TRzBorderLook FBorder;
    TRzFrameControllerLink FFrameController{this};
    TRzCondenseCaption FCondenseCaption = ccNone;
    bool FFlyByEnabled = false;
    TColor FFlyByColor = clHighlight;
    TColor FNormalColor = clWindowText;
    TColor FCurrentColor = clWindowText;
    TColor FSavedFontColor = clWindowText;
    // The fly-by colour is on the font now (FSavedFontColor holds the colour to go back to).
    bool FFlyByShown = false;
    bool FConstructing = false;
};

// A hyperlink: a click opens URL (or, when that is blank, the caption) through the shell and turns
// the label visited.
class TRzURLLabel : public TRzLabel {
public:
    // The screen cursor number of the hand cursor.
    static constexpr TCursor kHandCursor = 26000;

    explicit TRzURLLabel(TComponent* AOwner);

    std::string URL;
    bool Visited() const { return FVisited; }
    virtual void SetVisited(bool Value);
    TColor UnvisitedColor() const { return FUnvisitedColor; }
    virtual void SetUnvisitedColor(TColor Value);
    TColor VisitedColor() const { return FVisitedColor; }
    virtual void SetVisitedColor(TColor Value);
    void Click() override;

protected:
    virtual void UpdateFontColor();

private:
    bool FVisited = false;
    TColor FUnvisitedColor = clHighlight;
    TColor FVisitedColor = clPurple;
};
