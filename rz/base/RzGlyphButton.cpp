/*
 * Draws and drives check boxes and radio buttons whose glyph is composed in memory rather than by
 * a native control. Paint builds the whole control off screen: cached background, then DrawGlyph,
 * then caption and focus border. DrawGlyph asks the derived class's SelectGlyph for the image,
 * which comes from a custom strip, the theme, a key-colour map or DrawFrameControl, and then
 * replaces its key colours. Input handlers change the state fields and repaint, and a state change
 * fires Click unless an action link caused it. Whatever alters the background must set
 * FBackgroundStale, or Paint goes on using its cached copy.
 */
#include "rz/base/RzGlyphButton.h"

#include "platform/core/Filer.h"
#include "platform/core/Text.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gui/Menus.h"
#include "platform/win/Keys.h"
#include "rz/base/RzGlyphMaps.h"
#include "rz/base/RzThemeSrv.h"

using namespace win;

namespace {
// The frame key of the maps: a user colour equal to it would vanish into it.
constexpr TColor kFrameKey = static_cast<TColor>(0x808080);

// Pixels are compared for exact equality, so callers resolve system colours with ColorToRGB before
// passing them.
void ReplaceColor(TBitmap* B, TColor From, TColor To) {
    TCanvas* C = B->Canvas();
    for (int Y = 0; Y < B->Height(); ++Y)
        for (int X = 0; X < B->Width(); ++X)
            if (C->Pixels(X, Y) == From) C->SetPixels(X, Y, To);
}

// A 24-bit format holds key colours exactly. At a lower depth they could be rounded, and
// ReplaceColor would then find no match.
std::unique_ptr<TBitmap> NewBitmap(int W, int H) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    return B;
}
} // namespace

// ---- the glyph button base -----------------------------------------------------------------------

TRzCustomGlyphButton::TRzCustomGlyphButton(TComponent* AOwner)
    : TRzCustomButton(AOwner), FCustomGlyphs(std::make_unique<TBitmap>()),
      FBackground(std::make_unique<TBitmap>()) {
    ControlStyle.Include(csSetCaption);
    ControlStyle.Include(csReplicatable);
    SetAlignmentVertical(avTop);
    SetParentColor(true);
    // Catches edits made directly on the bitmap that CustomGlyphs() hands out, so the cell size
    // and the display follow them too.
    FCustomGlyphs->OnChange = [this](TObject* S) { CustomGlyphsChanged(S); };
}

TRzCustomGlyphButton::~TRzCustomGlyphButton() {
    // The handler captures this, so it is detached before the members are destroyed.
    FCustomGlyphs->OnChange = nullptr;
    FFrameController.Set(nullptr);
}

void TRzCustomGlyphButton::Notification(TComponent* AComponent, TOperation Operation) {
    TRzCustomButton::Notification(AComponent, Operation);
    FFrameController.Notification(AComponent, Operation);
}

// Copies just the frame and disabled colours. With no controller, or one whose frame is not
// visible, the colours last set stay in force.
void TRzCustomGlyphButton::CustomFramingChanged() {
    TRzFrameController* C = FFrameController.Controller();
    if (!C || !C->FrameVisible()) return;
    FFrameColor = C->FrameColor();
    FDisabledColor = C->DisabledColor();
    Invalidate();
}

void TRzCustomGlyphButton::DefineProperties(TFiler* Filer) {
    TRzCustomButton::DefineProperties(Filer);
    // Stored by earlier versions; read into HotTrack, never written.
    Filer->DefineProperty(
        "Flat", [this](TReader* R) { SetHotTrack(R->ReadBoolean()); }, nullptr, false);
}

TControlActionLinkClass TRzCustomGlyphButton::GetActionLinkClass() {
    return [](TControl* C) { return new TRzCheckedActionLink(static_cast<TRzCustomGlyphButton*>(C)); };
}

// When CheckDefaults is true, a button that is already checked keeps its state; otherwise it takes
// the action's.
void TRzCustomGlyphButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TRzCustomButton::ActionChange(Sender, CheckDefaults);
    if (auto* A = dynamic_cast<TCustomAction*>(Sender); A && !(CheckDefaults && GetChecked()))
        SetChecked(A->Checked());
}

// The link counts only while button and action agree, so a button whose state was changed on its
// own is no longer treated as linked.
bool TRzCheckedActionLink::IsCheckedLinked() {
    return TWinControlActionLink::IsCheckedLinked() && FButton->GetChecked() == Custom()->Checked();
}

// The flag makes SetState and the radio button's SetChecked skip their Click, since the change
// comes from the action itself. It is reset on an exception too; left set, it would silence later
// clicks by the user.
void TRzCheckedActionLink::SetChecked(bool Value) {
    FButton->FActionLinkSetting = true;
    try {
        FButton->SetChecked(Value);
    } catch (...) {
        FButton->FActionLinkSetting = false;
        throw;
    }
    FButton->FActionLinkSetting = false;
}

void TRzCustomGlyphButton::SetTransparent(bool Value) {
    // Set before the base call so that a repaint made inside it already rebuilds the background.
    // Paint compares sizes by itself but cannot notice a change of transparency.
    FBackgroundStale = true;
    TRzCustomButton::SetTransparent(Value);
}

void TRzCustomGlyphButton::CustomGlyphsChanged(TObject*) {
    FBackgroundStale = true;
    // Content decides: filling the bitmap switches custom glyphs on and emptying it switches them
    // off, overriding an earlier SetUseCustomGlyphs.
    SetUseCustomGlyphs(!FCustomGlyphs->Empty());
    Invalidate();
}

void TRzCustomGlyphButton::SetCustomGlyphs(TBitmap* Value) {
    if (Value)
        FCustomGlyphs->Assign(Value);
    else
        FCustomGlyphs->SetSize(0, 0);
    // Called directly so that the refresh does not depend on the bitmap firing OnChange.
    CustomGlyphsChanged(FCustomGlyphs.get());
}

void TRzCustomGlyphButton::SetUseCustomGlyphs(bool Value) {
    FUseCustomGlyphs = Value;
    if (Value && !FCustomGlyphs->Empty()) {
        // The strip holds StateCount() cells side by side. A check box strip 117 pixels wide gives
        // 117 / 9 = 13 per cell; at 120 the division still gives 13 and the last 3 columns go
        // unused.
        FGlyphWidth = FCustomGlyphs->Width() / StateCount();
        FGlyphHeight = FCustomGlyphs->Height();
    } else {
        FGlyphWidth = kGlyphSize;
        FGlyphHeight = kGlyphSize;
    }
    Invalidate();
}

TAlignment TRzCustomGlyphButton::GetControlsAlignment() const {
    return UseRightToLeftAlignment() && FAlignment == taRightJustify ? taLeftJustify : taRightJustify;
}

// Red is the lowest byte of a TColor, so adding 1 is barely visible: 0x808080 becomes 0x808081 and
// no longer matches the frame key. A colour that matches no key is returned unresolved and may
// still be a system colour, so GlyphColors applies ColorToRGB to the result.
TColor TRzCustomGlyphButton::CheckColor(TColor Value) {
    const TColor RGB = ColorToRGB(Value);
    if (RGB == ColorToRGB(FTransparentColor) || RGB == ColorToRGB(FWinMaskColor) || RGB == kFrameKey)
        return static_cast<TColor>(RGB + 1);
    return Value;
}

// For a 13-pixel glyph in a control 100 wide and 25 high, X is 0 or 87, and Y is 2 at the top, (25
// - 13) / 2 = 6 centred, or 25 - 13 - 2 = 10 at the bottom.
TRect TRzCustomGlyphButton::GlyphRect() {
    const int X = FAlignment == taRightJustify ? 0 : Width() - FGlyphWidth;
    int Y = 2;
    if (AlignmentVertical() == avCenter)
        Y = (Height() - FGlyphHeight) / 2;
    else if (AlignmentVertical() == avBottom)
        Y = Height() - FGlyphHeight - 2;
    return Bounds(X, Y, FGlyphWidth, FGlyphHeight);
}

TRzGlyphColors TRzCustomGlyphButton::GlyphColors() {
    const TRzHoverColors Hover = HoverColors();
    // The values are positional and must follow the member order of TRzGlyphColors. Frame and
    // highlight colours go in twice, as set and as moved off the key colours by CheckColor.
    return {ColorToRGB(FFrameColor),      ColorToRGB(CheckColor(FFrameColor)),
            ColorToRGB(HighlightColor()), ColorToRGB(CheckColor(HighlightColor())),
            ColorToRGB(FDisabledColor),   ColorToRGB(Hover.Inner),
            ColorToRGB(Hover.Outer),      FullColor()};
}

bool TRzCustomGlyphButton::FullColor() {
    const HDC DC = GetDC(nullptr);
    const int Colors = GetDeviceCaps(DC, NUMCOLORS);
    ReleaseDC(nullptr, DC);
    // Windows reports -1 for NUMCOLORS when the device has more than 8 bits per pixel.
    return Colors == -1;
}

// Height comes before Width in the parameters. With 13-pixel cells, index 3 copies source columns
// 39 to 51.
void TRzCustomGlyphButton::ExtractGlyph(int Index, TBitmap* Target, int Height, int Width, TBitmap* Source) {
    Target->SetSize(Width, Height);
    Target->Canvas()->CopyRect(TRect(0, 0, Width, Height), Source->Canvas(),
                               TRect(Width * Index, 0, Width * (Index + 1), Height));
}

// False tells SelectGlyph to go on and draw a built-in image. The empty test matters because
// UseCustomGlyphs can be true without a bitmap.
bool TRzCustomGlyphButton::SelectCustomGlyph(TBitmap* Glyph, int Cell) {
    if (!FUseCustomGlyphs || FCustomGlyphs->Empty()) return false;
    ExtractGlyph(Cell, Glyph, FGlyphHeight, FGlyphWidth, FCustomGlyphs.get());
    return true;
}

void TRzCustomGlyphButton::DrawGlyph(TCanvas* Canvas) {
    if (!Canvas) Canvas = this->Canvas();
    const TRect G = GlyphRect();
    const int W = FGlyphWidth, H = FGlyphHeight;
    auto Glyph = NewBitmap(W, H);
    SelectGlyph(Glyph.get());
    // Background: the parent's image under transparent pixels, or the control's colour.
    auto Work = NewBitmap(W, H);
    if (Transparent()) {
        // Takes what Canvas already shows at the glyph's place, so the background must have been
        // drawn there before DrawGlyph is called.
        Work->Canvas()->CopyRect(TRect(0, 0, W, H), Canvas, G);
        const TColor Key = ThemeServices()->ThemesEnabled() ? clBtnFace : FTransparentColor;
        DrawFullTransparentBitmap(Work->Canvas(), Glyph.get(), TRect(0, 0, W, H), TRect(0, 0, W, H),
                                  ColorToRGB(Key));
    } else {
        Work->Canvas()->Draw(0, 0, Glyph.get());
        ReplaceColor(Work.get(), ColorToRGB(FTransparentColor), ColorToRGB(Color()));
    }
    // Runs after the background step, so a window colour that happens to equal the transparent key
    // is not mistaken for it.
    ReplaceColor(Work.get(), ColorToRGB(FWinMaskColor), ColorToRGB(clWindow));
    // Corners blend with the background at the control's top-left.
    const TColor Back = Canvas->Pixels(0, 0);
    ReplaceColor(Work.get(), kGlyphCornerKey, BlendColors(ColorToRGB(FFrameColor), Back, 128));
    Canvas->Draw(G.Left, G.Top, Work.get());
}

void TRzCustomGlyphButton::Paint() {
    const int W = Width(), H = Height();
    auto Off = NewBitmap(W, H);
    Off->Canvas()->Font()->Assign(Font());
    Off->Canvas()->Brush()->SetColor(Color());
    // Fetching the parent's image on every hover or press would be wasteful, so the background is
    // kept until it is marked stale or the size changes.
    if (FBackgroundStale || FBackground->Width() != W || FBackground->Height() != H) {
        FBackground->SetPixelFormat(pf24bit);
        FBackground->SetSize(W, H);
        if (Transparent())
            DrawParentImage(this, FBackground->Canvas());
        else {
            FBackground->Canvas()->Brush()->SetColor(Color());
            FBackground->Canvas()->FillRect(TRect(0, 0, W, H));
        }
        FBackgroundStale = false;
    }
    Off->Canvas()->Draw(0, 0, FBackground.get());
    // Must follow the background, which DrawGlyph reads back from this canvas.
    DrawGlyph(Off->Canvas());
    // The caption gets what the glyph leaves free. In a control 100 wide with a 13-pixel glyph it
    // spans 18 to 99 when the glyph is on the left, and 1 to 82 when it is on the right.
    TRect R(1, 1, W - 1, H - 1);
    if (FAlignment == taRightJustify)
        R.Left += FGlyphWidth + kCaptionGap;
    else
        R.Right -= FGlyphWidth + kCaptionGap;
    Draw3DText(Off->Canvas(), R, DT_WORDBREAK | DT_EXPANDTABS);
    R = TRect(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
    const std::string Text = Trim(Caption());
    if (Focused() && !Caption().empty()) {
        Off->Canvas()->Font()->Assign(Font());
        // The border hugs the text but never exceeds the caption area; in right-to-left layout it
        // is anchored at the right edge instead.
        const int FocusWidth = std::min(R.Width(), Off->Canvas()->TextWidth(Text) + 3);
        if (UseRightToLeftAlignment())
            R.Left = R.Right - FocusWidth;
        else
            R.Right = R.Left + FocusWidth;
        DrawFocusBorder(Off->Canvas(), R);
    }
    Canvas()->Draw(0, 0, Off.get());
}

void TRzCustomGlyphButton::KeyPress(char& Key) {
    if (FTabOnEnter && Key == '\r') {
        // Clearing Key consumes the Enter. The Tab is posted, not sent, so it passes through the
        // message loop like a typed one and moves the focus.
        Key = 0;
        PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TRzCustomButton::KeyPress(Key);
}

void TRzCustomGlyphButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        TRzCustomButton::Dispatch(Message);
        FBackgroundStale = true;
        return;
    case WM_SIZE:
        FBackgroundStale = true;
        break;
    case CM_ENABLEDCHANGED:
    case CM_PARENTCOLORCHANGED:
        // The base goes first so that Color() is up to date; the Invalidate then brings a Paint
        // that rebuilds the background from it.
        TRzCustomButton::Dispatch(Message);
        FBackgroundStale = true;
        Invalidate();
        return;
    default:
        break;
    }
    TRzCustomButton::Dispatch(Message);
}

namespace {
// The order sets the priority: a pressed button is usually hovered as well and must look pressed,
// and a disabled one shows neither.
TRzGlyphLook LookOf(bool Enabled, bool Pressed, bool Hover) {
    if (!Enabled) return glDisabled;
    if (Pressed) return glPressed;
    return Hover ? glHover : glNormal;
}
} // namespace

// ---- the check box -------------------------------------------------------------------------------

TRzCustomCheckBox::TRzCustomCheckBox(TComponent* AOwner) : TRzCustomGlyphButton(AOwner) {}

// The new state is stored before Repaint and Click, so a click handler reads the new value.
// Setting the present state again does nothing and fires no click.
void TRzCustomCheckBox::SetState(TCheckBoxState Value) {
    if (Value == FState) return;
    FState = Value;
    Repaint();
    if (!FActionLinkSetting) Click();
}

void TRzCustomCheckBox::InitState(TCheckBoxState Value) {
    if (Value == FState) return;
    FState = Value;
    Repaint();
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it, unchecked and
// checked alternate. A box set to grayed by code moves on to checked in either case.
void TRzCustomCheckBox::ChangeState() {
    switch (FState) {
    case cbUnchecked:
        SetState(FAllowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

void TRzCustomCheckBox::SelectGlyph(TBitmap* Glyph) {
    // A custom strip holds three states for each of normal, pressed and disabled. Pressed and
    // checked is cell 1 + 3 = 4; disabled and grayed is 2 + 6 = 8, the last of nine. Hover has no
    // cell of its own.
    const int Offset = !Enabled() ? 6 : FPressed ? 3 : 0;
    if (SelectCustomGlyph(Glyph, static_cast<int>(FState) + Offset)) return;
    const TRect R(0, 0, FGlyphWidth, FGlyphHeight);
    if (ThemeServices()->ThemesEnabled()) {
        static const TThemedButton Disabled[] = {tbCheckBoxUncheckedDisabled, tbCheckBoxCheckedDisabled,
                                                 tbCheckBoxMixedDisabled};
        // Starts at the disabled entry and steps back: 1 to pressed, 2 to hot, 3 to normal. The
        // table is indexed by FState, so its order must match TCheckBoxState.
        int E = Disabled[FState];
        // Each family runs normal, hot, pressed, disabled.
        if (Enabled()) E -= FPressed ? 1 : FMouseOver ? 2 : 3;
        DrawParentImage(this, Glyph->Canvas());
        ThemeServices()->DrawElement(Glyph->Canvas()->Handle(),
                                     GetElementDetails(static_cast<TThemedButton>(E)), R);
        return;
    }
    if (HotTrack()) {
        const TRzGlyphMap& Map = FState == cbChecked  ? CheckBoxCheckedMap
                                 : FState == cbGrayed ? CheckBoxGrayedMap
                                                      : CheckBoxUncheckedMap;
        const TRzGlyphColors C = GlyphColors();
        PaintGlyphMap(Glyph, Map, CheckBoxKeyColor, LookOf(Enabled(), FPressed, FMouseOver), C);
        return;
    }
    UINT Flags = DFCS_BUTTONCHECK;
    if (FState == cbChecked) Flags |= DFCS_CHECKED;
    // Both flags together make Windows draw the third state.
    if (FState == cbGrayed) Flags |= DFCS_CHECKED | DFCS_BUTTON3STATE;
    if (FPressed) Flags |= DFCS_PUSHED;
    if (!Enabled()) Flags |= DFCS_INACTIVE;
    RECT B = R;
    DrawFrameControl(Glyph->Canvas()->Handle(), &B, DFC_BUTTON, Flags);
}

void TRzCustomCheckBox::KeyDown(WORD& Key, TShiftState Shift) {
    TRzCustomGlyphButton::KeyDown(Key, Shift);
    if (Key == VK_ESCAPE || Key == VK_SPACE) {
        // Space arms the toggle that KeyUp carries out. Escape, pressed while Space is still held,
        // disarms it, so the release changes nothing.
        FKeyToggle = Key == VK_SPACE;
        FPressed = FKeyToggle;
        Repaint();
    }
}

void TRzCustomCheckBox::KeyUp(WORD& Key, TShiftState Shift) {
    TRzCustomGlyphButton::KeyUp(Key, Shift);
    if (Key != VK_SPACE) return;
    FPressed = false;
    if (FKeyToggle) {
        // Cleared before ChangeState, whose Click may run handlers that should find the key press
        // already finished.
        FKeyToggle = false;
        ChangeState();
    }
    Repaint();
}

void TRzCustomCheckBox::DoExit() {
    TRzCustomGlyphButton::DoExit();
    FPressed = false;
    Repaint();
}

void TRzCustomCheckBox::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR && IsAccel(Message.WParam, Caption()) && CanFocus()) {
        win::SetFocus(Handle());
        // Moving the focus can fail or be redirected by another control's handlers, so the box
        // toggles only if the focus really arrived. The accelerator counts as handled either way.
        if (Focused()) {
            ChangeState();
            Repaint();
        }
        Message.Result = 1;
        return;
    }
    TRzCustomGlyphButton::Dispatch(Message);
}

// ---- the radio button ----------------------------------------------------------------------------

TRzRadioButton::TRzRadioButton(TComponent* AOwner) : TRzCustomGlyphButton(AOwner) {
    // Only a checked radio button is a tab stop, and this one starts unchecked; SetChecked keeps
    // the two in step.
    SetTabStop(false);
}

void TRzRadioButton::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    SetTabStop(Value);
    Repaint();
    // Unchecking ends here, which also stops the recursion: the siblings unchecked below neither
    // click nor walk the parent again. Click comes last, when the group already has its single
    // choice.
    if (!Value) return;
    if (TWinControl* P = Parent())
        for (int I = 0; I < P->ControlCount(); ++I)
            if (auto* Other = dynamic_cast<TRzRadioButton*>(P->Controls(I)); Other && Other != this)
                Other->SetChecked(false);
    if (!FActionLinkSetting) Click();
}

// A checked radio button stays checked when activated again; it is unchecked by choosing a sibling
// or by code.
void TRzRadioButton::ChangeState() {
    if (!FChecked) SetChecked(true);
}

void TRzRadioButton::SelectGlyph(TBitmap* Glyph) {
    // A custom strip holds an unchecked and a checked cell for each of normal, pressed and
    // disabled, so checked and disabled is 1 + 4 = 5, the last of six.
    const int Offset = !Enabled() ? 4 : FPressed ? 2 : 0;
    if (SelectCustomGlyph(Glyph, (FChecked ? 1 : 0) + Offset)) return;
    const TRect R(0, 0, FGlyphWidth, FGlyphHeight);
    if (ThemeServices()->ThemesEnabled()) {
        int E = FChecked ? tbRadioButtonCheckedNormal : tbRadioButtonUncheckedNormal;
        // Relies on each theme family running normal, hot, pressed, disabled in consecutive
        // values.
        E += !Enabled() ? 3 : FPressed ? 2 : FMouseOver ? 1 : 0;
        Glyph->Canvas()->Brush()->SetColor(Color());
        Glyph->Canvas()->FillRect(R);
        ThemeServices()->DrawElement(Glyph->Canvas()->Handle(),
                                     GetElementDetails(static_cast<TThemedButton>(E)), R);
        return;
    }
    if (HotTrack()) {
        const TRzGlyphColors C = GlyphColors();
        PaintGlyphMap(Glyph, FChecked ? RadioButtonCheckedMap : RadioButtonUncheckedMap, RadioButtonKeyColor,
                      LookOf(Enabled(), FPressed, FMouseOver), C);
        return;
    }
    // DFCS_TRANSPARENT leaves the area around the circle untouched, so it is filled with the key
    // colour that DrawGlyph later turns into background.
    Glyph->Canvas()->Brush()->SetColor(TransparentColor());
    Glyph->Canvas()->FillRect(R);
    UINT Flags = DFCS_BUTTONRADIO | DFCS_TRANSPARENT;
    if (FChecked) Flags |= DFCS_CHECKED;
    if (FPressed) Flags |= DFCS_PUSHED;
    if (!Enabled()) Flags |= DFCS_INACTIVE;
    RECT B = R;
    DrawFrameControl(Glyph->Canvas()->Handle(), &B, DFC_BUTTON, Flags);
}

void TRzRadioButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Set before the base call, because focus arriving during it would otherwise make WM_SETFOCUS
    // choose the button on the press.
    FUsingMouse = true;
    TRzCustomGlyphButton::MouseDown(Button, Shift, X, Y);
}

void TRzRadioButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzCustomGlyphButton::MouseUp(Button, Shift, X, Y);
    FUsingMouse = false;
}

void TRzRadioButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        TRzCustomGlyphButton::Dispatch(Message);
        // Reached by the keyboard: the option it lands on is chosen.
        if (!FUsingMouse) SetChecked(true);
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
            // Only moves the focus; the WM_SETFOCUS case then checks the button, as FUsingMouse is
            // false.
            SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    case CM_DIALOGKEY:
        // GetKeyState is negative while a key is held, so the three tests demand that Shift, Ctrl
        // and Alt are all up.
        if (Message.WParam == VK_DOWN && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
            GetKeyState(VK_MENU) >= 0 && CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    case WM_LBUTTONDBLCLK:
        TRzCustomGlyphButton::Dispatch(Message);
        if (OnDblClick) OnDblClick(this);
        return;
    default:
        break;
    }
    TRzCustomGlyphButton::Dispatch(Message);
}
