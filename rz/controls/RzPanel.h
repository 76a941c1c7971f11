#pragma once
// The component library's panel: a container framed by an outer and an inner border style on chosen
// sides with a band between them, a plain, gradient or transparent background, an optional grid and
// a caption placed on both axes. The base of the group box and the splitter.

#include "platform/gui/DockTree.h"
#include "platform/gui/ExtCtrls.h"
#include "rz/base/RzCommon.h"
#include "rz/base/RzFraming.h"

#include <memory>
#include <utility>
#include <vector>

enum TRzGridStyle { gsDots, gsDottedLines, gsSolidLines };

class TRzCustomPanel;

// Captions with a close glyph over the clients docked in a panel.
class TRzPanelDockManager : public TDockTree {
public:
    static constexpr int kGrabberSize = 14;

    explicit TRzPanelDockManager(TWinControl* DockSite);
    ~TRzPanelDockManager() override;
    // The grabber lies left of the client in a panel aligned to the top or bottom, above it otherwise.
    void AdjustDockRect(TControl* Control, TRect& ARect) override;
    void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) override;
    void PaintSite(win::HDC DC) override;
    void DrawVertTitle(TCanvas* Canvas, const std::string& Caption, const TRect& R);
    // The close glyph's box in the grabber of a client whose zone is ARect.
    TRect CloseGlyphRect(const TRect& ARect) const;
    TRect CloseButtonRect(TControl* Control, const TRect& ARect) override { return CloseGlyphRect(ARect); }
    bool GrabberOnLeft() const;

protected:
    // A command or a click in the site may move the focus between clients: their captions repaint.
    void WindowProcHook(TMessage& Message) override;

private:
    std::unique_ptr<TFont> FFont;
};

class TRzCustomPanel : public TCustomPanel, public IRzCustomFramingNotification {
public:
    explicit TRzCustomPanel(TComponent* AOwner);
    ~TRzCustomPanel() override;

    TAlignmentVertical AlignmentVertical() const { return FAlignmentVertical; }
    virtual void SetAlignmentVertical(TAlignmentVertical Value);
    TFrameStyleEx BorderOuter() const { return FBorderOuter; }
    virtual void SetBorderOuter(TFrameStyleEx Value);
    TFrameStyleEx BorderInner() const { return FBorderInner; }
    virtual void SetBorderInner(TFrameStyleEx Value);
    TSides BorderSides() const { return FBorderSides; }
    virtual void SetBorderSides(TSides Value);
    TColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(TColor Value);
    TColor BorderHighlight() const { return FBorderHighlight; }
    virtual void SetBorderHighlight(TColor Value);
    TColor BorderShadow() const { return FBorderShadow; }
    virtual void SetBorderShadow(TColor Value);
    TColor FlatColor() const { return FFlatColor; }
    virtual void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);
    TColor GradientColorStart() const { return FGradientColorStart; }
    virtual void SetGradientColorStart(TColor Value);
    TColor GradientColorStop() const { return FGradientColorStop; }
    virtual void SetGradientColorStop(TColor Value);
    TGradientDirection GradientDirection() const { return FGradientDirection; }
    virtual void SetGradientDirection(TGradientDirection Value);
    bool UseGradients() const { return FUseGradients; }
    virtual void SetUseGradients(bool Value);
    bool ShowGrid() const { return FShowGrid; }
    virtual void SetShowGrid(bool Value);
    TRzGridStyle GridStyle() const { return FGridStyle; }
    virtual void SetGridStyle(TRzGridStyle Value);
    TColor GridColor() const { return FGridColor; }
    virtual void SetGridColor(TColor Value);
    int GridXSize() const { return FGridXSize; }
    virtual void SetGridXSize(int Value);
    int GridYSize() const { return FGridYSize; }
    virtual void SetGridYSize(int Value);
    void SetGridSize(int X, int Y);
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool Value);
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    TRzFrameController* FrameController() const { return FFrameController.Controller(); }
    virtual void SetFrameController(TRzFrameController* Value) { FFrameController.Set(Value); }
    // While the controller shows frames, the panel takes its style, sides, colours and frame colour.
    void CustomFramingChanged() override;
    bool ShowDockClientCaptions = true;
    TNotifyEvent OnPaint;

    // The mouse pointer in client coordinates.
    virtual TPoint CursorPosition();
    // Takes the border thickness off the sides in BorderSides; with WithBorderWidth the band as well,
    // on all four sides.
    virtual void FixClientRect(TRect& Rect, bool WithBorderWidth);
    // The area the frame is painted on.
    virtual TRect GetControlRect();
    TRzPanelDockManager* DockManager() const { return static_cast<TRzPanelDockManager*>(FDockManager.get()); }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateDockManager() override;
    // Older versions stored "FrameSides"; it is read and dropped.
    void DefineProperties(TFiler* Filer) override;

protected:
    // Without FullRepaint the window is not redrawn whole on every resize.
    void CreateParams(TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    virtual void DrawCaption(const TRect& Rect);
    virtual void DrawGrid(const TRect& Rect);
    // The band, border and colours the frame painter takes.
    TRzBorderLook BorderLook();
    // ThemeAware without a repaint.
    void SetThemeAwareField(bool Value) { FThemeAware = Value; }
    // Invalidates part of the window, erasing it (the strips a resize uncovers).
    virtual void InvalidateArea(const TRect& Area);
    // The dock manager CreateDockManager installs.
    virtual std::unique_ptr<TRzPanelDockManager> MakeDockManager();
    void Changed(bool Realign);

private:
    void EnabledChanged();
    void Resized();

    TAlignmentVertical FAlignmentVertical = avCenter;
    TFrameStyleEx FBorderOuter = fsRaised;
    TFrameStyleEx FBorderInner = fsNone;
    TSides FBorderSides = sdAllSides;
    TColor FBorderColor = clBtnFace;
    TColor FBorderHighlight = clBtnHighlight;
    TColor FBorderShadow = clBtnShadow;
    TColor FFlatColor = clBtnShadow;
    int FFlatColorAdjustment = 30;
    TColor FGradientColorStart = clWhite;
    TColor FGradientColorStop = clBtnFace;
    TGradientDirection FGradientDirection = gdHorizontalEnd;
    bool FUseGradients = false;
    bool FShowGrid = false;
    TRzGridStyle FGridStyle = gsDots;
    TColor FGridColor = clBtnShadow;
    int FGridXSize = 8;
    int FGridYSize = 8;
    bool FThemeAware = true;
    bool FTransparent = false;
    // Each child's enabled state when the panel was last disabled.
    std::vector<std::pair<TControl*, bool>> FSavedChildStates;
    int FLastWidth = -1;
    int FLastHeight = -1;
    TRzFrameControllerLink FFrameController{this};
};

class TRzPanel : public TRzCustomPanel {
public:
    using TRzCustomPanel::TRzCustomPanel;
};

// A panel at the bottom of a form holding status panes (any child controls), with a single "simple"
// text instead of them on request, a size grip through which the form is resized, and panes that can
// scale with the bar's width.
class TRzStatusBar : public TRzCustomPanel {
public:
    static constexpr int kDefaultHeight = 19;
    static constexpr int kGripWidth = 13;
    // The themed gripper's width at the right edge.
    static constexpr int kThemedGripWidth = 20;

    explicit TRzStatusBar(TComponent* AOwner);
    ~TRzStatusBar() override;

    void Loaded() override;
    TRect GetClientRect() override;
    void WndProc(TMessage& Message) override;
    void SetBorderOuter(TFrameStyleEx Value) override;
    void SetBorderInner(TFrameStyleEx Value) override;
    void SetBorderSides(TSides Value) override;

    // The standard look: no borders on all four sides, height 19, no band.
    virtual void AdjustStyle();
    bool AutoStyle = true;
    bool AutoScalePanes = false;
    bool ShowSizeGrip() const { return FShowSizeGrip; }
    virtual void SetShowSizeGrip(bool Value);
    bool SimpleStatus() const { return FSimpleStatus; }
    virtual void SetSimpleStatus(bool Value);
    const std::string& SimpleCaption() const { return FSimpleCaption; }
    virtual void SetSimpleCaption(const std::string& Value);
    TFrameStyle SimpleFrameStyle() const { return FSimpleFrameStyle; }
    virtual void SetSimpleFrameStyle(TFrameStyle Value);
    // Whether the form can be sized through the grip (tested when the window is made, when
    // ShowSizeGrip changes and on every paint).
    bool SizeGripActive() const { return FSizeGripActive; }
    TRect SizeGripRect() { return Rect(Width() - kGripWidth, 0, Width(), Height()); }

protected:
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    virtual void DrawSimpleStatusBorder(TRect R);

private:
    void CheckSizeGrip();
    bool Themed();
    bool InGrip(const TPoint& P);
    void DrawSizeGrip();

    bool FShowSizeGrip = true;
    bool FSimpleStatus = false;
    std::string FSimpleCaption;
    TFrameStyle FSimpleFrameStyle = fsFlat;
    bool FSizeGripActive = false;
    bool FFirstResize = true;
    int FLastWidth = 0;
    int FWidthChange = 0;
};
