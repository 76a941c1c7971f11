/*
 * Draws a bordered container panel and the caption strips of clients docked in it. Paint works
 * from the outside in: the borders return the area left inside them, and the background, grid and
 * caption are then laid over that area in turn. FixClientRect holds the border arithmetic shared
 * by child alignment and by the partial repaint after a resize. Property setters funnel into
 * Changed, while a frame controller writes the border fields directly. Disabling the panel records
 * the state of its children so that enabling it can bring that state back.
 */
#include "rz/controls/RzPanel.h"

#include "platform/core/Filer.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Messages.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "rz/base/RzOldPropReader.h"
#include "rz/base/RzThemeSrv.h"

#include <algorithm>

using namespace win;

namespace {

constexpr int kCaptionIndent = 1;

} // namespace

// ---- the dock manager ---------------------------------------------------------------------------

namespace {
constexpr const char* kDockCaptionFont = "Verdana";
constexpr int kDockCaptionFontSize = 8;
} // namespace

TRzPanelDockManager::TRzPanelDockManager(TWinControl* DockSite)
    : TDockTree(DockSite), FFont(std::make_unique<TFont>()) {
    // The base class reserves this much space per client; AdjustDockRect and the painted strip use
    // the same constant and must agree with it.
    SetGrabberSize(kGrabberSize);
    FFont->SetName(kDockCaptionFont);
    FFont->SetSize(kDockCaptionFontSize);
}

TRzPanelDockManager::~TRzPanelDockManager() = default;

bool TRzPanelDockManager::GrabberOnLeft() const {
    return DockSite()->Align() == alTop || DockSite()->Align() == alBottom;
}

void TRzPanelDockManager::AdjustDockRect(TControl*, TRect& ARect) {
    if (GrabberOnLeft())
        ARect.Left += kGrabberSize;
    else
        ARect.Top += kGrabberSize;
}

TRect TRzPanelDockManager::CloseGlyphRect(const TRect& ARect) const {
    // The box is 11 by 11 pixels in a left grabber and 13 by 11 at the right end of a top one.
    // CloseButtonRect returns this same box, so the drawn cross and the button area move together.
    if (GrabberOnLeft()) return TRect(ARect.Left + 1, ARect.Top + 1, ARect.Left + 12, ARect.Top + 12);
    return TRect(ARect.Right - 15, ARect.Top + 1, ARect.Right - 2, ARect.Top + 12);
}

void TRzPanelDockManager::PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) {
    auto* Panel = dynamic_cast<TRzCustomPanel*>(DockSite());
    if (Panel && !Panel->ShowDockClientCaptions) {
        TDockTree::PaintDockFrame(Canvas, Control, ARect);
        return;
    }
    Canvas->Font()->Assign(FFont.get());
    auto* Windowed = dynamic_cast<TWinControl*>(Control);
    // A control without a window cannot hold the focus, so its caption is drawn as active.
    const bool Active = !Windowed || Windowed->Focused();
    Canvas->Brush()->SetColor(Active ? clActiveCaption : clInactiveCaption);
    Canvas->Font()->SetColor(Active ? clCaptionText : clInactiveCaptionText);
    if (GrabberOnLeft()) {
        const TRect Strip(ARect.Left, ARect.Top, ARect.Left + kGrabberSize, ARect.Bottom);
        Canvas->FillRect(Strip);
        DrawVertTitle(Canvas, Control->Caption(), Strip);
    } else {
        const TRect Strip(ARect.Left, ARect.Top, ARect.Right, ARect.Top + kGrabberSize);
        Canvas->TextRect(Strip, ARect.Left + 2, ARect.Top, Control->Caption());
    }
    // The close glyph: a cross drawn in the caption's text colour, corner to corner of its box.
    const TRect G = CloseGlyphRect(ARect);
    const TRect Cross = CenterRect(G, 7, 7);
    Canvas->Pen()->SetColor(Canvas->Font()->Color());
    // Two passes one pixel apart make the strokes two pixels thick. LineTo leaves out its end
    // point, so each stroke aims one pixel beyond the last one it should draw.
    for (int I = 0; I < 2; ++I) {
        Canvas->MoveTo(Cross.Left + I, Cross.Top);
        Canvas->LineTo(Cross.Right + I, Cross.Bottom);
        Canvas->MoveTo(Cross.Right - 1 + I, Cross.Top);
        Canvas->LineTo(Cross.Left - 1 + I, Cross.Bottom);
    }
}

void TRzPanelDockManager::PaintSite(HDC DC) {
    TDockTree::PaintSite(DC);
}

void TRzPanelDockManager::WindowProcHook(TMessage& Message) {
    if (Message.Msg == WM_COMMAND || Message.Msg == WM_MOUSEACTIVATE) DockSite()->Invalidate();
    TDockTree::WindowProcHook(Message);
}

void TRzPanelDockManager::DrawVertTitle(TCanvas* Canvas, const std::string& Caption, const TRect& R) {
    HDC DC = Canvas->Handle();
    // Each device context setting changed here is saved and put back, because the canvas goes on
    // using the same context for the close glyph.
    const UINT OldAlign = SetTextAlign(DC, TA_BASELINE);
    HFONT Rotated = RotateFont(FFont.get(), 90);
    HGDIOBJ OldFont = SelectObject(DC, ToObject(Rotated));
    const COLORREF OldColor = SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(clCaptionText)));
    const int OldMode = SetBkMode(DC, TRANSPARENT);
    const RECT Clip{R.Left, R.Top, R.Right, R.Bottom};
    // Text turned by 90 degrees runs upwards, so it starts near the bottom right corner of the
    // strip. The clip rectangle cuts off a caption longer than the strip.
    ExtTextOut(DC, R.Right - 2, R.Bottom - 3, ETO_CLIPPED, &Clip, Caption.c_str(),
               static_cast<UINT>(Caption.size()), nullptr);
    SetBkMode(DC, OldMode);
    SetTextColor(DC, OldColor);
    // The rotated font must be out of the device context before it is deleted, as GDI objects may
    // not be deleted while selected.
    SelectObject(DC, OldFont);
    DeleteObject(ToObject(Rotated));
    SetTextAlign(DC, OldAlign);
}

// ---- the panel ----------------------------------------------------------------------------------

TRzCustomPanel::TRzCustomPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
    // Without csSetCaption the component's name is not copied into the caption.
    ControlStyle.Exclude(csSetCaption);
    SetBevelOuter(bvNone);
}

TRzCustomPanel::~TRzCustomPanel() {
    FFrameController.Set(nullptr);
}

void TRzCustomPanel::CustomFramingChanged() {
    TRzFrameController* C = FFrameController.Controller();
    // A missing controller, or one that hides its frames, leaves the panel's present look as it
    // is.
    if (!C || !C->FrameVisible()) return;
    // The fields are set directly rather than through the setters, so the whole change costs one
    // realign and one repaint at the end.
    FBorderOuter = C->FrameStyle();
    FBorderSides = C->FrameSides();
    FFlatColor = C->FrameColor();
    FFlatColorAdjustment = 0;
    SetColor(C->Color());
    SetParentColor(C->ParentColor());
    // Both shades derive from Color(), so they come after SetColor and SetParentColor, either of
    // which can change it.
    FBorderHighlight = LighterColor(Color(), 100);
    FBorderShadow = DarkerColor(Color(), 50);
    Realign();
    Invalidate();
}

void TRzCustomPanel::Changed(bool Realign) {
    // The parameter hides the method of the same name, hence the explicit this.
    if (Realign) this->Realign();
    Invalidate();
}

// Generates setters that do nothing for an unchanged value. The last argument is true for the
// outer style, inner style and sides, which change the room left for children; the others only
// need a repaint.
#define RZ_PANEL_SETTER(Name, Type, Field, Realign)                                                          \
    void TRzCustomPanel::Set##Name(Type Value) {                                                             \
        if (Field == Value) return;                                                                          \
        Field = Value;                                                                                       \
        Changed(Realign);                                                                                    \
    }
RZ_PANEL_SETTER(AlignmentVertical, TAlignmentVertical, FAlignmentVertical, false)
RZ_PANEL_SETTER(BorderOuter, TFrameStyleEx, FBorderOuter, true)
RZ_PANEL_SETTER(BorderInner, TFrameStyleEx, FBorderInner, true)
RZ_PANEL_SETTER(BorderSides, TSides, FBorderSides, true)
RZ_PANEL_SETTER(BorderColor, TColor, FBorderColor, false)
RZ_PANEL_SETTER(BorderHighlight, TColor, FBorderHighlight, false)
RZ_PANEL_SETTER(BorderShadow, TColor, FBorderShadow, false)
RZ_PANEL_SETTER(FlatColor, TColor, FFlatColor, false)
RZ_PANEL_SETTER(FlatColorAdjustment, int, FFlatColorAdjustment, false)
RZ_PANEL_SETTER(GradientColorStart, TColor, FGradientColorStart, false)
RZ_PANEL_SETTER(GradientColorStop, TColor, FGradientColorStop, false)
RZ_PANEL_SETTER(GradientDirection, TGradientDirection, FGradientDirection, false)
RZ_PANEL_SETTER(UseGradients, bool, FUseGradients, false)
RZ_PANEL_SETTER(ShowGrid, bool, FShowGrid, false)
RZ_PANEL_SETTER(GridStyle, TRzGridStyle, FGridStyle, false)
RZ_PANEL_SETTER(GridColor, TColor, FGridColor, false)
RZ_PANEL_SETTER(GridXSize, int, FGridXSize, false)
RZ_PANEL_SETTER(GridYSize, int, FGridYSize, false)
RZ_PANEL_SETTER(ThemeAware, bool, FThemeAware, false)
#undef RZ_PANEL_SETTER

void TRzCustomPanel::SetGridSize(int X, int Y) {
    SetGridXSize(X);
    SetGridYSize(Y);
}

void TRzCustomPanel::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    if (Value)
        ControlStyle.Exclude(csOpaque);
    else
        ControlStyle.Include(csOpaque);
    Invalidate();
    // Children are repainted too, since they may show the panel's background through their own.
    for (int I = 0; I < ControlCount(); ++I)
        Controls(I)->Invalidate();
}

TPoint TRzCustomPanel::CursorPosition() {
    POINT P;
    GetCursorPos(&P);
    return ScreenToClient(Point(P.x, P.y));
}

// With a band of 4, borders 2 thick in total and only sdTop set, (0, 0, 100, 50) becomes (4, 6,
// 96, 46). An inner width smaller than the frame gives an inverted rectangle, as nothing is
// clamped here.
void TRzCustomPanel::FixClientRect(TRect& Rect, bool WithBorderWidth) {
    if (WithBorderWidth) {
        const int B = BorderWidth();
        Rect = TRect(Rect.Left + B, Rect.Top + B, Rect.Right - B, Rect.Bottom - B);
    }
    const int T = FrameStyleWidth(FBorderOuter, BevelWidth()) + FrameStyleWidth(FBorderInner, BevelWidth());
    if (FBorderSides.Contains(sdLeft)) Rect.Left += T;
    if (FBorderSides.Contains(sdTop)) Rect.Top += T;
    if (FBorderSides.Contains(sdRight)) Rect.Right -= T;
    if (FBorderSides.Contains(sdBottom)) Rect.Bottom -= T;
}

TRect TRzCustomPanel::GetControlRect() {
    return TRect(0, 0, Width(), Height());
}

void TRzCustomPanel::CreateParams(TCreateParams& Params) {
    TCustomPanel::CreateParams(Params);
    // These class styles make Windows invalidate the whole window on a size change, which would
    // defeat the strips that Resized picks out.
    if (!FullRepaint) Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TRzCustomPanel::AlignControls(TControl* AControl, TRect& Rect) {
    // The border comes off before the inherited alignment places the children, so aligned ones do
    // not cover it.
    FixClientRect(Rect, false);
    TCustomPanel::AlignControls(AControl, Rect);
}

void TRzCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomPanel::AdjustClientRect(Rect);
    if (DockSite) FixClientRect(Rect, false);
}

void TRzCustomPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // An edge-aligned panel that grows keeps the edge it is aligned to.
    if (Align() == alBottom && AHeight != Height()) ATop -= AHeight - Height();
    if (Align() == alRight && AWidth != Width()) ALeft -= AWidth - Width();
    TCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
}

TRzBorderLook TRzCustomPanel::BorderLook() {
    TRzBorderLook L;
    L.BorderOuter = FBorderOuter;
    L.BorderInner = FBorderInner;
    L.BorderWidth = BorderWidth();
    L.BorderSides = FBorderSides;
    L.BevelWidth = BevelWidth();
    L.BorderColor = FBorderColor;
    L.BorderHighlight = FBorderHighlight;
    L.BorderShadow = FBorderShadow;
    L.FlatColor = FFlatColor;
    L.FlatColorAdjustment = FFlatColorAdjustment;
    L.Color = Color();
    // Without a parent the panel's own colour stands in.
    L.ParentColor = Parent() ? Parent()->Color() : Color();
    L.Transparent = FTransparent;
    return L;
}

void TRzCustomPanel::Paint() {
    TCanvas* C = Canvas();
    const TRect R = DrawInnerOuterBorders(C, GetControlRect(), BorderLook());
    if (!FTransparent) {
        if (FUseGradients) {
            // With visual styles the gradient takes the inactive caption's colours.
            const bool Themed = FThemeAware && ThemeServices()->ThemesEnabled();
            PaintGradient(C, R, FGradientDirection, Themed ? clInactiveCaptionText : FGradientColorStart,
                          Themed ? clInactiveCaption : FGradientColorStop, 1);
        } else {
            C->Brush()->SetColor(Color());
            C->FillRect(R);
        }
    }
    if (FShowGrid) DrawGrid(R);
    // A clear brush keeps the caption text from filling a box behind itself. The solid style is
    // back before OnPaint runs, so a handler starts with a normal brush.
    C->Brush()->SetStyle(bsClear);
    DrawCaption(R);
    C->Brush()->SetStyle(bsSolid);
    if (OnPaint) OnPaint(this);
}

void TRzCustomPanel::DrawCaption(const TRect& Rect) {
    const std::string Text = Caption();
    if (Text.empty()) return;
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    TRect R = Rect;
    R.Left += kCaptionIndent;
    const UINT Align = DrawTextAlignments[Alignment()];
    const UINT Flags = Align | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER;
    // DT_CALCRECT changes the rectangle it is given, so the measuring pass works on a copy. The
    // height is needed because DT_VCENTER has no effect on text that may wrap over several lines.
    TRect Measure = R;
    const int H = RzDrawText(C, Text, Measure, Flags | DT_CALCRECT);
    if (FAlignmentVertical == avCenter) {
        // A text 16 high between 10 and 50 gets top (10 + 50 - 16) / 2 = 22 and bottom 38.
        R.Top = (R.Top + R.Bottom - H) / 2;
        R.Bottom = R.Top + H;
    } else if (FAlignmentVertical == avBottom) {
        R.Top = R.Bottom - H - 1;
    }
    if (!Enabled()) {
        // Disabled text looks engraved: a light copy one pixel down and right goes first, and the
        // shadow-coloured text is drawn over it.
        TRect Light(R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1);
        C->Font()->SetColor(clBtnHighlight);
        RzDrawText(C, Text, Light, Flags);
        C->Font()->SetColor(clBtnShadow);
    }
    RzDrawText(C, Text, R, Flags);
}

void TRzCustomPanel::DrawGrid(const TRect& Rect) {
    // A spacing of zero or less gives no lines in that direction and avoids dividing by zero.
    // Partial cells are dropped, so a width of 100 with spacing 8 gives 12 columns.
    const int Columns = FGridXSize > 0 ? Rect.Width() / FGridXSize : 0;
    const int Rows = FGridYSize > 0 ? Rect.Height() / FGridYSize : 0;
    TCanvas* C = Canvas();
    C->Pen()->SetColor(FGridColor);
    // The -1 puts each line on the last pixel of its cell: with Left 0 and spacing 8 they fall at
    // 7, 15, 23 and so on.
    const auto X = [&](int I) { return Rect.Left - 1 + I * FGridXSize; };
    const auto Y = [&](int J) { return Rect.Top - 1 + J * FGridYSize; };
    switch (FGridStyle) {
    case gsDots:
        for (int I = 1; I <= Columns; ++I)
            for (int J = 1; J <= Rows; ++J)
                C->SetPixels(X(I), Y(J), FGridColor);
        break;
    case gsSolidLines:
        for (int I = 1; I <= Columns; ++I)
            C->MoveTo(X(I), Rect.Top), C->LineTo(X(I), Rect.Bottom);
        for (int J = 1; J <= Rows; ++J)
            C->MoveTo(Rect.Left, Y(J)), C->LineTo(Rect.Right, Y(J));
        break;
    case gsDottedLines:
        // Dotted lines set every second pixel, starting one pixel inside the edge.
        for (int I = 1; I <= Columns; ++I)
            for (int P = Rect.Top + 1; P < Rect.Bottom; P += 2)
                C->SetPixels(X(I), P, FGridColor);
        for (int J = 1; J <= Rows; ++J)
            for (int P = Rect.Left + 1; P < Rect.Right; P += 2)
                C->SetPixels(P, Y(J), FGridColor);
        break;
    }
}

void TRzCustomPanel::EnabledChanged() {
    Invalidate();
    if (!Enabled()) {
        FSavedChildStates.clear();
        for (int I = 0; I < ControlCount(); ++I)
            FSavedChildStates.emplace_back(Controls(I), Controls(I)->Enabled());
        // The states are all recorded before the first child is disabled, so a child that reacts
        // by changing a sibling cannot falsify the record.
        for (int I = 0; I < ControlCount(); ++I)
            Controls(I)->SetEnabled(false);
        return;
    }
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* Child = Controls(I);
        const auto It = std::find_if(FSavedChildStates.begin(), FSavedChildStates.end(),
                                     [Child](const auto& E) { return E.first == Child; });
        // A child missing from the record, such as one added while the panel was disabled, is
        // enabled; one recorded as disabled stays so.
        if (It == FSavedChildStates.end() || It->second) Child->SetEnabled(true);
    }
}

// Without a full repaint only the strips that the frame moved off are redrawn.
void TRzCustomPanel::Resized() {
    const int OldW = FLastWidth, OldH = FLastHeight;
    // The new size is stored before the early returns, so the next call compares with the right
    // one. The initial -1 makes the first call record the size and stop.
    FLastWidth = Width();
    FLastHeight = Height();
    if (!HandleAllocated() || OldW < 0) return;
    // The caption's position depends on the panel's size, so a captioned panel is redrawn whole.
    if (FullRepaint || !Caption().empty()) {
        Invalidate();
        return;
    }
    TRect R(0, 0, OldW, OldH);
    FixClientRect(R, true);
    // The strip covers the place of the old right frame. For an old size of 100 by 50 with a frame
    // 2 thick, R.Right is 98 and the strip runs from 97 to 100 over the full old height.
    if (Width() != OldW) InvalidateArea(TRect(R.Right - 1, 0, OldW, OldH));
    if (Height() != OldH) InvalidateArea(TRect(0, R.Bottom - 1, OldW, OldH));
}

void TRzCustomPanel::InvalidateArea(const TRect& Area) {
    const RECT R{Area.Left, Area.Top, Area.Right, Area.Bottom};
    InvalidateRect(Handle(), &R, TRUE);
}

void TRzCustomPanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        TCustomPanel::Dispatch(Message);
        EnabledChanged();
        return;
    case WM_WINDOWPOSCHANGED: {
        // The platform panel's own handler repaints everything when FullRepaint asks for it.
        Resized();
        TCustomPanel::Dispatch(Message);
        return;
    }
    case WM_ERASEBKGND:
        if (FTransparent) {
            // For this message WParam carries the device context, and the result 1 tells Windows
            // that the background is already done.
            DrawParentImage(this, reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TCustomPanel::Dispatch(Message);
}

void TRzCustomPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPanel::Notification(AComponent, Operation);
    FFrameController.Notification(AComponent, Operation);
    // A removed child's entry goes as well, so no dangling pointer stays in the list and a later
    // control at the same address is not mistaken for it.
    if (Operation == opRemove)
        std::erase_if(FSavedChildStates, [AComponent](const auto& E) { return E.first == AComponent; });
}

std::unique_ptr<TRzPanelDockManager> TRzCustomPanel::MakeDockManager() {
    return std::make_unique<TRzPanelDockManager>(this);
}

void TRzCustomPanel::CreateDockManager() {
    if (!FDockManager && DockSite && UseDockManager) {
        // DockManager() casts the stored manager without a check, so an override of
        // MakeDockManager must supply the object kept here.
        FDockManager = MakeDockManager();
        DoubleBuffered = true;
    }
}

void TRzCustomPanel::DefineProperties(TFiler* Filer) {
    TCustomPanel::DefineProperties(Filer);
    Filer->DefineProperty("FrameSides", TRzOldPropReader::ReadOldSetProp, TRzOldPropReader::WriteOldProp,
                          false);
}
