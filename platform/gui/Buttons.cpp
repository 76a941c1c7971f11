// TSpeedButton: state machine of a windowless tool button (up, pressed, latched, disabled), its group
// handling through CM_BUTTONPRESSED, and its face, glyph cell and caption.
#include "platform/gui/Buttons.h"

#include "platform/gui/ControlsInternal.h"
#include "platform/gui/ImgList.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"

#include <algorithm>

using namespace win;

namespace {
constexpr int kSpeedButtonWidth = 23;
constexpr int kSpeedButtonHeight = 22;
// Even, so the checkerboard continues unbroken where copies of the tile meet.
constexpr int kPatternSize = 8;
constexpr UINT kCaptionFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The checkered face of a latched button: button face and highlight pixels alternating.
std::unique_ptr<TBitmap> LatchedPattern() {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(kPatternSize, kPatternSize);
    for (int Y = 0; Y < kPatternSize; ++Y)
        for (int X = 0; X < kPatternSize; ++X)
            B->Canvas()->SetPixels(X, Y, (X + Y) % 2 ? clBtnHighlight : clBtnFace);
    return B;
}

// Cell Cell of a glyph strip as straight-alpha pixels, its key colour transparent.
std::vector<gdi::Pixel> GlyphCell(TBitmap* Glyph, int Cell, int W, int H) {
    std::vector<gdi::Pixel> Out(static_cast<size_t>(W) * H);
    const gdi::Surface* S = Glyph->Surface();
    // The key and each pixel go through PixelRGB before they are compared, so the alpha byte plays
    // no part in the match.
    const gdi::Pixel Key =
        gdi::PixelRGB(gdi::PixelFromColorRef(static_cast<COLORREF>(ColorToRGB(Glyph->TransparentColor()))));
    for (int Y = 0; Y < H; ++Y) {
        S->ReadRow(Y, Cell * W, W, Out.data() + static_cast<size_t>(Y) * W);
        for (int X = 0; X < W; ++X) {
            gdi::Pixel& P = Out[static_cast<size_t>(Y) * W + X];
            // A match with the key becomes 0, fully transparent; any other pixel gets alpha 255,
            // whatever the bitmap held there.
            P = gdi::PixelRGB(P) == Key ? 0 : (P | 0xFF000000u);
        }
    }
    return Out;
}
} // namespace

namespace gui_detail {

// Works in coordinates relative to Client and adds its origin at the end. The axis across the
// layout is centred first; Margin and Spacing then place glyph and text along the other one.
// Nothing is clipped, so contents larger than Client can give negative offsets.
void CalcButtonLayout(const TRect& Client, TSize GlyphSize, TSize TextSize, TButtonLayout Layout, int Margin,
                      int Spacing, TPoint& GlyphPos, TRect& TextBounds) {
    const TPoint Size(Client.Width(), Client.Height());
    const bool Horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
    TPoint TextPos;
    // Centred across the layout axis.
    if (Horizontal) {
        TextPos.Y = (Size.Y - TextSize.cy + 1) / 2;
        GlyphPos.Y = (Size.Y - GlyphSize.cy + 1) / 2;
    } else {
        TextPos.X = (Size.X - TextSize.cx + 1) / 2;
        GlyphPos.X = (Size.X - GlyphSize.cx + 1) / 2;
    }
    const int Along = Horizontal ? Size.X : Size.Y;
    const int GlyphAlong = Horizontal ? GlyphSize.cx : GlyphSize.cy;
    const int TextAlong = Horizontal ? TextSize.cx : TextSize.cy;
    // With one part absent there is no gap to keep. This also turns a Spacing of -1 into 0, so a
    // lone part is centred below instead of being placed a third of the way in: a 16 wide glyph in
    // 23 gets (23 - 16 + 1) / 2 = 4.
    if (TextAlong == 0 || GlyphAlong == 0) Spacing = 0;
    // For a width of 100, a glyph of 16 and a text of 40: Margin -1 with Spacing 4 gives a margin
    // of 41 / 2 = 20, so the text starts at 40. With both at -1, the free 44 is split in three,
    // giving 14 each. Margin 8 with Spacing -1 leaves 36, and half of it, 18, becomes the gap.
    if (Margin == -1) {
        if (Spacing == -1) {
            Margin = (Along - GlyphAlong - TextAlong) / 3;
            Spacing = Margin;
        } else {
            Margin = (Along - (GlyphAlong + Spacing + TextAlong) + 1) / 2;
        }
    } else if (Spacing == -1) {
        Spacing = (Along - (Margin + GlyphAlong) - TextAlong) / 2;
    }
    switch (Layout) {
    case blGlyphLeft:
        GlyphPos.X = Margin;
        TextPos.X = GlyphPos.X + GlyphSize.cx + Spacing;
        break;
    // Right and bottom layouts measure Margin from the far edge and place the text back from the
    // glyph.
    case blGlyphRight:
        GlyphPos.X = Size.X - Margin - GlyphSize.cx;
        TextPos.X = GlyphPos.X - Spacing - TextSize.cx;
        break;
    case blGlyphTop:
        GlyphPos.Y = Margin;
        TextPos.Y = GlyphPos.Y + GlyphSize.cy + Spacing;
        break;
    case blGlyphBottom:
        GlyphPos.Y = Size.Y - Margin - GlyphSize.cy;
        TextPos.Y = GlyphPos.Y - Spacing - TextSize.cy;
        break;
    }
    GlyphPos = TPoint(GlyphPos.X + Client.Left, GlyphPos.Y + Client.Top);
    TextBounds = Bounds(TextPos.X + Client.Left, TextPos.Y + Client.Top, TextSize.cx, TextSize.cy);
}

} // namespace gui_detail

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    SetBounds(0, 0, kSpeedButtonWidth, kSpeedButtonHeight);
    ControlStyle = {csCaptureMouse, csDoubleClicks};
    SetParentFont(true);
    FGlyph->OnChange = [this](TObject* S) { GlyphChanged(S); };
}

TSpeedButton::~TSpeedButton() {
    // The handler captures this. Detaching it first keeps a late change of the bitmap from calling
    // into a button that is being destroyed.
    FGlyph->OnChange = nullptr;
}

void TSpeedButton::GlyphChanged(TObject*) {
    // Guesses the cell count by assuming square cells: 64x16 sets 4, while 80x16 (5 cells) and
    // 24x16 (not a multiple) leave the count as it was. The height test also guards the division.
    if (!FGlyph->Empty() && FGlyph->Height() > 0 && FGlyph->Width() % FGlyph->Height() == 0) {
        const int N = FGlyph->Width() / FGlyph->Height();
        if (N >= 1 && N <= kMaxNumGlyphs) FNumGlyphs = N;
    }
    Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* Value) {
    if (Value)
        FGlyph->Assign(Value);
    else
        FGlyph->SetSize(0, 0);
    // Called directly, so the count and the repaint do not depend on the bitmap raising OnChange.
    // Running it twice gives the same result.
    GlyphChanged(FGlyph.get());
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
    Value = std::clamp(Value, 1, kMaxNumGlyphs);
    if (Value == FNumGlyphs) return;
    FNumGlyphs = Value;
    Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    // Value can only be false here, so this refuses to release the last down button. ButtonPressed
    // writes FDown itself and so gets past this check when another button takes over.
    if (FDown && !FAllowAllUp) return;
    FDown = Value;
    if (Value) {
        FState = bsExclusive;
        Invalidate();
        // Must come after FDown is set, because the receivers read Sender->FDown to decide whether
        // to come up.
        UpdateExclusive();
    } else {
        FState = bsUp;
        Repaint();
    }
}

void TSpeedButton::SetGroupIndex(int Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    // Outside a group a button cannot stay latched, so leaving one releases it even without
    // AllowAllUp.
    if (FGroupIndex == 0 && FDown) {
        FDown = false;
        FState = bsUp;
        Invalidate();
    }
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

// Sends the group number and the sender through the parent, so a group spans the buttons that this
// broadcast reaches. Called for changes of group and AllowAllUp too, not just for a press; without
// a parent or a group it does nothing.
void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !FParent) return;
    TMessage M{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
    FParent->Broadcast(M);
}

void TSpeedButton::ButtonPressed(TSpeedButton* Sender) {
    if (Sender == this) return;
    // Both being down means the sender has taken over the latch. If the sender is up, the message
    // just carries its settings.
    if (Sender->FDown && FDown) {
        FDown = false;
        FState = bsUp;
        Invalidate();
    }
    // Copied without a further broadcast, which keeps AllowAllUp equal across the group without
    // messages going round in circles.
    FAllowAllUp = Sender->FAllowAllUp;
}

void TSpeedButton::SetFlat(bool Value) {
    if (gui_detail::Store(FFlat, Value)) Invalidate();
}
void TSpeedButton::SetTransparent(bool Value) {
    if (gui_detail::Store(FTransparent, Value)) Invalidate();
}
void TSpeedButton::SetLayout(TButtonLayout Value) {
    if (gui_detail::Store(FLayout, Value)) Invalidate();
}
void TSpeedButton::SetMargin(int Value) {
    if (gui_detail::Store(FMargin, Value < -1 ? -1 : Value)) Invalidate();
}
void TSpeedButton::SetSpacing(int Value) {
    if (gui_detail::Store(FSpacing, Value < -1 ? -1 : Value)) Invalidate();
}

void TSpeedButton::Click() {
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !FEnabled) return;
    // A latched button keeps its bsExclusive look while held, but the press is still tracked so
    // that the release can unlatch it.
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    // Dragging off an unlatched button shows it up, and dragging back shows it pressed again.
    // FDown is not touched until the release.
    TButtonState New = bsUp;
    if (FDown)
        New = bsExclusive;
    else if (Inside(X, Y))
        New = bsDown;
    if (New != FState) {
        FState = New;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging) return;
    FDragging = false;
    const bool DoClick = Inside(X, Y);
    if (FGroupIndex == 0) {
        FState = bsUp;
        Invalidate();
    } else if (DoClick) {
        // The last down button of a group without AllowAllUp stays down; SetDown refuses then.
        SetDown(!FDown);
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    } else {
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    }
    // Comes last, so OnClick code already sees the new Down value and a finished press.
    if (DoClick) Click();
}

void TSpeedButton::CancelPress() {
    if (!FDragging) return;
    FDragging = false;
    FState = FDown ? bsExclusive : bsUp;
    Invalidate();
}

void TSpeedButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_BUTTONPRESSED:
        // Group 0 means no group, so such buttons ignore each other's messages. The sender
        // receives its own broadcast as well, and ButtonPressed drops it.
        if (static_cast<int>(Message.WParam) == FGroupIndex && FGroupIndex != 0)
            if (auto* Sender = dynamic_cast<TSpeedButton*>(reinterpret_cast<TObject*>(Message.LParam)))
                ButtonPressed(Sender);
        return;
    case CM_DIALOGCHAR:
        if (gui_detail::IsAccel(Message.WParam, Caption()) && FEnabled && FVisible && FParent &&
            FParent->Showing()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    case CM_MOUSEENTER:
        if (Message.LParam == 0 && FEnabled && !FMouseInControl) {
            FMouseInControl = true;
            if (FFlat) Repaint();
        }
        break;
    case CM_MOUSELEAVE:
        // Unlike entering, leaving does not ask for FEnabled; a button disabled under the pointer
        // would otherwise keep its hot state.
        if (Message.LParam == 0 && FMouseInControl) {
            FMouseInControl = false;
            if (FFlat) Repaint();
        }
        break;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_SYSCOLORCHANGE:
        Invalidate();
        break;
    default:
        break;
    }
    TGraphicControl::Dispatch(Message);
}

// ---- painting --------------------------------------------------------------------------------------
void TSpeedButton::DrawFace(TRect& Rect) {
    TCanvas* C = Canvas();
    const bool Pressed = FState == bsDown || FState == bsExclusive;
    if (FFlat) {
        if (!FTransparent) {
            C->Brush()->SetColor(Color());
            C->FillRect(Rect);
        }
        if (Pressed || (FMouseInControl && FState != bsDisabled)) {
            RECT R = Rect;
            DrawEdge(C->Handle(), &R, Pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
        // The one pixel border is reserved even when no edge is drawn, so the content does not
        // shift when the pointer enters.
        Rect = ::Rect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
    } else {
        RECT R = Rect;
        // DFCS_ADJUSTRECT makes the call shrink R to the area inside the frame, which is then
        // handed back as the content area.
        DrawFrameControl(C->Handle(), &R, DFC_BUTTON,
                         DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (Pressed ? DFCS_PUSHED : 0));
        Rect = R;
    }
    // A flat latched button drops the pattern while the pointer is over it.
    if (FState == bsExclusive && (!FFlat || !FMouseInControl)) {
        auto Pattern = LatchedPattern();
        C->Brush()->SetBitmap(Pattern.get());
        C->FillRect(Rect);
        // Pattern is destroyed at the end of this block, so the brush must let go of it first.
        C->Brush()->SetBitmap(nullptr);
    }
}

void TSpeedButton::DrawContent(const TRect& Rect, TPoint Offset) {
    TCanvas* C = Canvas();
    C->SetFont(Font());
    const int CellW = FGlyph->Empty() ? 0 : FGlyph->Width() / FNumGlyphs;
    const TSize GlyphSize{CellW, CellW ? FGlyph->Height() : 0};
    const std::string Text = Caption();
    RECT Calc{0, 0, 0, 0};
    // DT_CALCRECT measures the text into Calc without drawing it.
    if (!Text.empty()) gui_detail::CanvasDrawText(C, Text, Calc, DT_CALCRECT | DT_SINGLELINE);
    const TSize TextSize{Calc.right - Calc.left, Text.empty() ? 0 : Calc.bottom - Calc.top};
    TPoint GlyphPos;
    TRect TextBounds;
    gui_detail::CalcButtonLayout(Rect, GlyphSize, TextSize, FLayout, FMargin, FSpacing, GlyphPos, TextBounds);
    GlyphPos = TPoint(GlyphPos.X + Offset.X, GlyphPos.Y + Offset.Y);
    TextBounds = Bounds(TextBounds.Left + Offset.X, TextBounds.Top + Offset.Y, TextBounds.Width(),
                        TextBounds.Height());

    if (CellW > 0) {
        // A strip without the state's cell falls back on the up cell (greyed when disabled).
        int Cell = static_cast<int>(FState);
        const bool Greyed = FState == bsDisabled && FNumGlyphs < 2;
        // The numeric value of TButtonState is the cell index: up 0, disabled 1, down 2, exclusive
        // 3. With a strip of two cells, a pressed button (2) uses cell 0 and a disabled one uses
        // cell 1, without greying.
        if (Cell >= FNumGlyphs) Cell = 0;
        auto Pixels = GlyphCell(FGlyph.get(), Cell, GlyphSize.cx, GlyphSize.cy);
        if (Greyed) Pixels = gui_detail::GreyedPixels(Pixels, GlyphSize.cx, GlyphSize.cy);
        gui_detail::BlendPixels(C, GlyphPos.X, GlyphPos.Y, GlyphSize.cx, GlyphSize.cy, Pixels);
    }
    if (!Text.empty()) {
        RECT R = TextBounds;
        if (FState == bsDisabled) {
            // Disabled text looks engraved: a highlight copy one pixel down and right, then the
            // shadow-coloured text over it.
            RECT Lit = {R.left + 1, R.top + 1, R.right + 1, R.bottom + 1};
            C->Font()->SetColor(clBtnHighlight);
            gui_detail::CanvasDrawText(C, Text, Lit, kCaptionFlags);
            C->Font()->SetColor(clBtnShadow);
        }
        gui_detail::CanvasDrawText(C, Text, R, kCaptionFlags);
    }
}

// FState is brought into line with FEnabled here, at paint time. Disabling also ends a press in
// progress, so a later release does not click; enabling again restores the latched look from
// FDown.
void TSpeedButton::Paint() {
    if (!FEnabled) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
    }
    TRect R = ClientRect();
    DrawFace(R);
    const bool Pressed = FState == bsDown || FState == bsExclusive;
    // Pressed and latched content moves one pixel right and down, along with the sunken face.
    DrawContent(R, Pressed ? TPoint(1, 1) : TPoint(0, 0));
}
