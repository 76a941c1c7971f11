/*
 * Lays out and paints a captioned box on top of the panel class. Paint chooses between the themed
 * element, the panel's own painting for gsCustom, and DrawFrame with a caption over it.
 * CaptionRect and the font's height tie the parts together: the frame starts about half a text
 * line down, the caption interrupts it, and AdjustClientRect moves the children below. Dispatch
 * handles the caption's accelerator and redraws after a font change.
 */
#include "rz/controls/RzGroupBox.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Messages.h"
#include "rz/base/RzThemeSrv.h"

using namespace win;

namespace {

constexpr int kGroupBoxHeight = 105;
// How far the caption starts from the left edge, by style.
constexpr int kCaptionOffset = 8;
// The room between the frame and the children, by style.
constexpr int kStandardInset = 2;
constexpr int kLineInset = 1;
constexpr int kCustomInset = 2;

// The caption as shown: a single ampersand marks the accelerator and is dropped, a double one shows
// one; the last character always stays.
std::string ShownCaption(const std::string& Caption) {
    std::string Out;
    for (std::size_t I = 0; I < Caption.size(); ++I) {
        // Steps over the mark and takes the next character whatever it is: "&File" gives "File",
        // "A&&B" gives "A&B", and "R&" keeps its ampersand because nothing follows it.
        if (Caption[I] == '&' && I + 1 < Caption.size()) ++I;
        Out += Caption[I];
    }
    return Out;
}

// Text measured off screen, so that alignment can ask before the box has a window.
TSize TextSize(TFont* Font, const std::string& Text) {
    TBitmap B;
    // One pixel is enough, since the bitmap only supplies a canvas to measure with and nothing is
    // drawn.
    B.SetSize(1, 1);
    B.Canvas()->Font()->Assign(Font);
    return B.Canvas()->TextExtent(Text);
}

} // namespace

TRzCustomGroupBox::TRzCustomGroupBox(TComponent* AOwner) : TRzCustomPanel(AOwner) {
    ControlStyle.Include(csSetCaption);
    ControlStyle.Include(csDoubleClicks);
    // The panel's borders are switched off because the frame comes from DrawFrame, which takes an
    // outer border of fsNone to mean the default groove.
    SetBorderOuter(fsNone);
    SetBorderInner(fsNone);
    SetAlignment(taLeftJustify);
    SetAlignmentVertical(avTop);
    SetHeight(kGroupBoxHeight);
}

void TRzCustomGroupBox::SetGroupBoxStyle(TRzGroupBoxStyle Value) {
    if (FGroupStyle == Value) return;
    FGroupStyle = Value;
    // These looks have no themed counterpart, and choosing one gives the themed look up for good.
    if (Value == gsCustom || Value == gsTopLine) SetThemeAwareField(false);
    Invalidate();
}

void TRzCustomGroupBox::CustomFramingChanged() {
    // The panel's handling runs only if there is also a controller and its frame is visible.
    if (FrameController() && FrameController()->FrameVisible() && FGroupStyle == gsCustom)
        TRzCustomPanel::CustomFramingChanged();
}

TRect TRzCustomGroupBox::CaptionRect() {
    const std::string Text = Caption();
    if (FGroupStyle == gsCustom || Text.empty()) return TRect(0, 0, 0, 0);
    const TSize Size = TextSize(Font(), ShownCaption(Text));
    const int Offset = FGroupStyle == gsTopLine ? 0 : kCaptionOffset;
    // Mirrors the offset to the right edge. In a box 200 wide, a caption 40 wide takes 8 to 48
    // normally and 152 to 192 here.
    if (UseRightToLeftAlignment()) return TRect(Width() - Offset - Size.cx, 0, Width() - Offset, Size.cy);
    return TRect(Offset, 0, Offset + Size.cx, Size.cy);
}

void TRzCustomGroupBox::AdjustClientRect(TRect& Rect) {
    TRzCustomPanel::AdjustClientRect(Rect);
    const int H = TextSize(Font(), "Yy").cy;
    int Inset;
    if (FGroupStyle == gsCustom) {
        Rect.Top += H;
        Inset = kCustomInset;
    } else {
        const int A = H / 2 - 1;
        // With H at 13, A is 5: a BorderWidth of 0 adds 13 to the top, 5 adds 8, and 8 adds only
        // 5. The inset of the style comes on top of that.
        Rect.Top += A < BorderWidth() ? A : H - BorderWidth();
        Inset = FGroupStyle == gsStandard ? kStandardInset : kLineInset;
    }
    Rect = TRect(Rect.Left + Inset, Rect.Top + Inset, Rect.Right - Inset, Rect.Bottom - Inset);
}

// B begins at the height where the frame's top line crosses the caption, not at the control's top.
// The caller keeps the caption clear of that line.
void TRzCustomGroupBox::DrawFrame(TCanvas* C, const TRect& B) {
    const TColor FC = AdjustColor(FlatColor(), FlatColorAdjustment());
    const TFrameStyleEx Outer = BorderOuter();
    switch (FGroupStyle) {
    case gsStandard:
        if (Outer == fsFlat || Outer == fsFlatBold)
            DrawBevel(C, B, FC, FC, Outer == fsFlat ? 1 : 2, sdAllSides);
        else
            DrawBorderSides(C, B, Outer == fsNone ? fsGroove : Outer, sdAllSides);
        break;
    case gsTopLine:
        if (Outer == fsFlat || Outer == fsFlatBold) {
            C->Pen()->SetColor(FC);
            // One row for fsFlat and two for fsFlatBold, each stopping two pixels short of either
            // side.
            for (int Row = 0; Row < (Outer == fsFlat ? 1 : 2); ++Row)
                C->MoveTo(B.Left + 2, B.Top + Row), C->LineTo(B.Right - 2, B.Top + Row);
        } else {
            DrawBorderSides(C, B, Outer == fsNone ? fsGroove : Outer, TSides{sdTop});
        }
        break;
    case gsFlat:
        // The four edges stop two pixels before the corners, and single pixels set one step in
        // join them diagonally. LineTo leaves out its end point: in a box 100 wide the top runs
        // from 2 to 97, the corner pixel is at 98 and the right edge at 99.
        C->Pen()->SetColor(FC);
        C->MoveTo(B.Left, B.Top + 2), C->LineTo(B.Left, B.Bottom - 2);
        C->MoveTo(B.Left + 2, B.Top), C->LineTo(B.Right - 2, B.Top);
        C->MoveTo(B.Right - 1, B.Top + 2), C->LineTo(B.Right - 1, B.Bottom - 2);
        C->MoveTo(B.Left + 2, B.Bottom - 1), C->LineTo(B.Right - 2, B.Bottom - 1);
        C->SetPixels(B.Left + 1, B.Top + 1, FC);
        C->SetPixels(B.Right - 2, B.Top + 1, FC);
        C->SetPixels(B.Right - 2, B.Bottom - 2, FC);
        C->SetPixels(B.Left + 1, B.Bottom - 2, FC);
        break;
    case gsCustom:
        // Nothing to draw, because Paint hands this style to the panel before it gets here.
        break;
    }
}

// The themed box: the parent shows around the element, which leaves the caption's place out.
void TRzCustomGroupBox::PaintThemed(TCanvas* C, int T, const TRect& Cap) {
    HDC DC = C->Handle();
    if (!Transparent()) DrawParentImage(this, DC);
    // The clip must be put back before the caption is drawn, or the excluded rectangle would
    // swallow the text.
    const int Saved = SaveDC(DC);
    if (!Caption().empty()) ExcludeClipRect(DC, Cap.Left, Cap.Top, Cap.Right, Cap.Bottom);
    ThemeServices()->DrawElement(DC, GetElementDetails(Enabled() ? tbGroupBoxNormal : tbGroupBoxDisabled),
                                 TRect(0, T, Width(), Height()));
    RestoreDC(DC, Saved);
    if (!Caption().empty()) {
        const std::string Text = Caption();
        ThemeServices()->DrawText(DC, GetElementDetails(Enabled() ? tbGroupBoxNormal : tbGroupBoxDisabled),
                                  std::wstring(Text.begin(), Text.end()), Cap, 0, 0);
    }
}

void TRzCustomGroupBox::Paint() {
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    // The frame's top: text 13 high puts it at 5, near the middle of the caption's line.
    const int T = TextSize(Font(), "Pp").cy / 2 - 1;
    const TRect Cap = CaptionRect();
    // Tested before the style, and the same element is drawn whatever FGroupStyle says; choosing
    // gsCustom or gsTopLine switches ThemeAware off to avoid this branch.
    if (ThemeAware() && ThemeServices()->ThemesEnabled()) {
        PaintThemed(C, T, Cap);
        if (OnPaint) OnPaint(this);
        return;
    }
    if (FGroupStyle == gsCustom) {
        TRzCustomPanel::Paint();
        return;
    }
    const int Saved = SaveDC(C->Handle());
    if (Transparent()) {
        // A transparent box cannot erase the line behind its caption without hiding the parent, so
        // the place is clipped out beforehand. An opaque box lets the line run through and fills
        // the place with its colour afterwards.
        if (!Caption().empty()) ExcludeClipRect(C->Handle(), Cap.Left, Cap.Top, Cap.Right, Cap.Bottom);
    } else {
        C->Brush()->SetColor(Color());
        C->FillRect(TRect(0, 0, Width(), Height()));
    }
    DrawFrame(C, TRect(0, T, Width(), Height()));
    // Lifts the clip, without which a transparent box would show no caption.
    RestoreDC(C->Handle(), Saved);
    const std::string Text = Caption();
    if (!Text.empty()) {
        if (!Transparent()) {
            C->Brush()->SetColor(Color());
            C->FillRect(Cap);
        }
        C->Brush()->SetStyle(bsClear);
        if (!Enabled()) {
            // A disabled caption is drawn twice: a light copy one pixel down and to the right,
            // then the shadow colour over it, which makes the text look engraved.
            TRect Light(Cap.Left + 1, Cap.Top + 1, Cap.Right + 1, Cap.Bottom + 1);
            C->Font()->SetColor(clBtnHighlight);
            RzDrawText(C, Text, Light, DT_SINGLELINE);
            C->Font()->SetColor(clBtnShadow);
        }
        TRect R = Cap;
        RzDrawText(C, Text, R, DT_SINGLELINE);
        // The clear brush was for the text only; a solid one is left for OnPaint and later fills.
        C->Brush()->SetStyle(bsSolid);
    }
    if (OnPaint) OnPaint(this);
}

void TRzCustomGroupBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
            // Starting from no control, the search goes forward and takes the first one with a tab
            // stop. The key counts as handled even if none is found.
            if (TWinControl* First = FindNextControl(nullptr, true, true, false)) First->SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    case CM_FONTCHANGED:
        TRzCustomPanel::Dispatch(Message);
        // Both the caption's extent and the frame's top come from the font, so the whole box is
        // redrawn.
        Invalidate();
        return;
    default:
        break;
    }
    TRzCustomPanel::Dispatch(Message);
}
