/*
 * Implements a toolbar button that is drawn on its parent and takes part in mouse handling, button
 * groups, a drop-down menu and the settings of its toolbar. Toolbar changes arrive as messages in
 * Dispatch, which updates caption, layout and size while the matching FUseToolbar flag is set.
 * Mouse handlers move FState between up, pressed, latched and dropped, while FDown holds the
 * lasting group state and FMouseOver the hover. Paint first brings FState in line with Enabled,
 * then draws border, fill, arrow, image and caption from those fields. Two sizing rules run
 * through the code: the arrow part is kArrowWidth wide, and a drop-down button never belongs to a
 * group.
 */
#include "rz/base/RzToolButton.h"

#include "platform/core/Clock.h"
#include "platform/gui/Messages.h"
#include "platform/win/Input.h"
#include "rz/base/RzMenuDrop.h"
#include "rz/base/RzThemeSrv.h"

#include <algorithm>

using namespace win;

namespace {
constexpr int kContentInset = 2;    // image and caption keep this far from the edges
constexpr int kImageGap = 4;        // between image and caption
constexpr int kSideCaptionPad = 12; // width beyond image and caption for side layouts
constexpr int kTopCaptionPad = 8;   // width beyond the caption for top and bottom layouts
// The tip of the arrow is measured from the right edge here, but from x = 0 in right-to-left
// layout.
constexpr int kArrowApexInset = 8;
constexpr int kArrowApexRtl = 6;
constexpr int kPatternSize = 8;
constexpr UINT kCaptionCalc = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER | DT_VCENTER;

void Line(TCanvas* C, TColor Color, int X1, int Y1, int X2, int Y2) {
    C->Pen()->SetColor(Color);
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

// Builds a checkerboard: (0,0) gets A, (1,0) gets B, (1,1) gets A again. The even size keeps the
// pattern unbroken where tiles meet, since column 7 and the next tile's column 0 differ.
std::unique_ptr<TBitmap> PatternBitmap(TColor A, TColor B) {
    auto P = std::make_unique<TBitmap>();
    P->SetSize(kPatternSize, kPatternSize);
    for (int Y = 0; Y < kPatternSize; ++Y)
        for (int X = 0; X < kPatternSize; ++X)
            P->Canvas()->SetPixels(X, Y, (X + Y) % 2 ? B : A);
    return P;
}
} // namespace

TRzToolButton::TRzToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle = {csCaptureMouse};
    SetBounds(0, 0, kDefaultSize, kDefaultSize);
    SetColor(clBtnFace);
    FImageChangeLink = std::make_unique<TChangeLink>();
    // The handler captures this, so the link must not outlive the button; the button owns it.
    FImageChangeLink->OnChange = [this](TObject* S) { ImagesChanged(S); };
}

TRzToolButton::~TRzToolButton() {
    // The list was given a raw pointer to the link, so it has to let go before the link dies with
    // the button.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

// True while properties are being streamed in. Setters test it so that stored values neither
// switch off the toolbar flags nor trigger resizing; Loaded catches up afterwards.
bool TRzToolButton::Reading() const {
    return ComponentState().Contains(csReading) || ComponentState().Contains(csLoading);
}

// Null without a parent and also when the parent does not implement the settings interface, so
// callers test the result.
IRzToolbarSettings* TRzToolButton::Toolbar() const {
    return dynamic_cast<IRzToolbarSettings*>(Parent());
}

// The button's own list wins over the toolbar's; null when neither exists.
TCustomImageList* TRzToolButton::ImageList() const {
    if (FImages) return FImages;
    IRzToolbarSettings* T = Toolbar();
    return T ? T->ToolbarImages() : nullptr;
}

bool TRzToolButton::Themed() const {
    return FThemeAware && ThemeServices()->ThemesEnabled();
}

// A drop-down button with something to click has two zones, main part and arrow. Without OnClick
// or an action the whole face opens the menu.
bool TRzToolButton::IsSplit() const {
    return FToolStyle == tsDropDown && (OnClick || Action());
}

// In the designer a button counts as lit, so a flat one still shows its outline there.
bool TRzToolButton::Lit() const {
    return FState == tbsPressed || FState == tbsLatched || FState == tbsDropped ||
           (FMouseOver && FState != tbsDisabled) || ComponentState().Contains(csDesigning);
}

// Decides whether image and caption shift and the down image is used. A dropped split button stays
// unshifted, because the menu belongs to its arrow part and not to its main part.
bool TRzToolButton::PressedLook() const {
    return FState == tbsPressed || FState == tbsLatched || (FState == tbsDropped && !OnClick && !Action());
}

// Queues a repaint on a real change. Code that must show the new state at once, or is already
// painting, writes FState directly instead.
void TRzToolButton::SetState(TToolState Value) {
    if (FState == Value) return;
    FState = Value;
    Invalidate();
}

// ---- toolbar coupling ------------------------------------------------------------------------------
void TRzToolButton::PickupToolbarStyles() {
    if (!Parent()) return;
    // Size comes last because ApplyToolbarSize computes the width from the caption flag and layout
    // that the first two messages may change.
    Perform(kRzToolbarShowCaptionChanged, 0, 0);
    Perform(kRzToolbarButtonLayoutChanged, 0, 0);
    Perform(kRzToolbarButtonSizeChanged, 0, 0);
}

// Takes the toolbar's size but widens for the caption. With a toolbar width of 25, a 16-pixel
// image and 40 pixels of text, a side layout needs 16 + 40 + 12 = 68 and a top or bottom layout 40
// + 8 = 48; a drop-down button adds kArrowWidth to that.
void TRzToolButton::ApplyToolbarSize() {
    IRzToolbarSettings* T = Toolbar();
    if (!FUseToolbarButtonSize || !T) return;
    int W = T->ButtonWidth();
    if (FShowCaption) {
        // Measures on a one-pixel bitmap, so the button's own canvas is not needed here.
        TBitmap Probe;
        Probe.SetSize(1, 1);
        Probe.Canvas()->SetFont(Font());
        const int TextWidth = Probe.Canvas()->TextWidth(Caption());
        if (FLayout == blGlyphLeft || FLayout == blGlyphRight)
            W = std::max(W, GetImageSize().cx + TextWidth + kSideCaptionPad);
        else
            W = std::max(W, TextWidth + kTopCaptionPad);
    }
    if (FToolStyle == tsDropDown) W += kArrowWidth;
    // Calls the base directly: going through SetWidth or SetHeight would clear
    // FUseToolbarButtonSize and end the coupling.
    TControl::SetBounds(Left(), Top(), W, T->ButtonHeight());
}

void TRzToolButton::SetUseToolbarShowCaption(bool Value) {
    FUseToolbarShowCaption = Value;
    // Turning the flag on takes the toolbar's value at once. While reading, this waits for Loaded.
    if (Parent() && !Reading()) Perform(kRzToolbarShowCaptionChanged, 0, 0);
}

void TRzToolButton::SetUseToolbarButtonLayout(bool Value) {
    FUseToolbarButtonLayout = Value;
    if (Parent() && !Reading()) Perform(kRzToolbarButtonLayoutChanged, 0, 0);
}

void TRzToolButton::SetUseToolbarButtonSize(bool Value) {
    FUseToolbarButtonSize = Value;
    if (Parent() && !Reading()) Perform(kRzToolbarButtonSizeChanged, 0, 0);
}

void TRzToolButton::SetShowCaption(bool Value) {
    // An explicit value ends the coupling, so later toolbar changes leave it alone. Toolbar
    // messages write the field themselves and keep the flag.
    FUseToolbarShowCaption = false;
    Change(FShowCaption, Value);
}

void TRzToolButton::SetLayout(TButtonLayout Value) {
    FUseToolbarButtonLayout = false;
    Change(FLayout, Value);
    // The layout message now has no effect as the flag is off, but the width depends on the layout
    // and is worked out again.
    PickupToolbarStyles();
}

void TRzToolButton::SetWidth(int Value) {
    // A size set by hand stops following the toolbar, whereas a streamed size must leave the
    // stored flag as it is.
    if (!Reading()) FUseToolbarButtonSize = false;
    TControl::SetWidth(Value);
}

void TRzToolButton::SetHeight(int Value) {
    if (!Reading()) FUseToolbarButtonSize = false;
    TControl::SetHeight(Value);
}

void TRzToolButton::SetParent(TWinControl* AParent) {
    // The base goes first, so that Toolbar() already sees the new parent when the styles are
    // picked up.
    TGraphicControl::SetParent(AParent);
    if (AParent) PickupToolbarStyles();
}

void TRzToolButton::Loaded() {
    TGraphicControl::Loaded();
    PickupToolbarStyles();
}

// ---- style, images, groups --------------------------------------------------------------------------
void TRzToolButton::SetToolStyle(TRzToolStyle Value) {
    if (FToolStyle == Value) return;
    FToolStyle = Value;
    // Drop-down buttons have no group, a rule SetGroupIndex keeps as well.
    FGroupIndex = 0;
    // Makes room for the arrow or takes it back, leaving the main part as wide as before. A
    // streamed width is not touched.
    if (!Reading())
        TControl::SetBounds(Left(), Top(), Width() + (Value == tsDropDown ? kArrowWidth : -kArrowWidth),
                            Height());
    Invalidate();
}

void TRzToolButton::SetDropDownMenu(TPopupMenu* Value) {
    FDropDownMenu = Value;
    // Asks for a notice when the menu is freed; Notification then clears the pointer.
    if (Value) Value->FreeNotification(this);
}

void TRzToolButton::SetImageIndex(int Value) {
    Change(FImageIndex, Value);
}

void TRzToolButton::SetImages(TCustomImageList* Value) {
    // The link moves from the old list to the new one; leaving it registered would let the old
    // list go on resizing this button.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        FImages->FreeNotification(this);
        ImagesChanged(FImages);
    }
    Invalidate();
}

// The button grows to hold at least one image of the list.
void TRzToolButton::ImagesChanged(TObject*) {
    // Grows but never shrinks: a 25 by 25 button with 32 by 16 images becomes 32 by 25.
    if (FImages && (Width() < FImages->Width() || Height() < FImages->Height()))
        TControl::SetBounds(Left(), Top(), std::max(Width(), FImages->Width()),
                            std::max(Height(), FImages->Height()));
    Invalidate();
}

void TRzToolButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Goes through SetImages so that the link is unregistered too, not just the pointer cleared.
    if (AComponent == FImages) SetImages(nullptr);
    if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

// The size of one list image, even when FImageIndex is -1; zero by zero without a list.
TSize TRzToolButton::GetImageSize() {
    TCustomImageList* L = ImageList();
    return L ? TSize{L->Width(), L->Height()} : TSize{0, 0};
}

void TRzToolButton::SetGroupIndex(int Value) {
    if (FToolStyle == tsDropDown) Value = 0;
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    // A button outside a group cannot stay down, so leaving the group releases it.
    if (FGroupIndex == 0 && FDown) {
        FDown = false;
        SetState(tbsUp);
    }
}

void TRzToolButton::SetAllowAllUp(bool Value) {
    FAllowAllUp = Value;
}

// Latches or releases a grouped button. Without a group the value is forced to false. A button
// that is down is not released here unless FAllowAllUp is set, so a group without it keeps its
// pressed button until another one is pressed.
void TRzToolButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown || (FDown && !FAllowAllUp)) return;
    // Must be set before the broadcast, since ButtonPressed in the other buttons reads the
    // sender's FDown.
    FDown = Value;
    if (Value) {
        SetState(tbsLatched);
        if (Parent()) {
            TMessage M{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
            Parent()->Broadcast(M);
        }
    } else {
        FState = tbsUp;
        Repaint();
    }
}

// Reacts to a press in the same group. It clears FDown directly, because SetDown would refuse the
// release when FAllowAllUp is off. Copying FAllowAllUp keeps the group agreed on one setting.
void TRzToolButton::ButtonPressed(TRzToolButton* Sender) {
    if (Sender == this) return;
    if (Sender->FDown && FDown) {
        FDown = false;
        FState = tbsUp;
        Invalidate();
    }
    FAllowAllUp = Sender->FAllowAllUp;
}

void TRzToolButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TGraphicControl::ActionChange(Sender, CheckDefaults);
    if (auto* A = dynamic_cast<TCustomAction*>(Sender)) {
        // With CheckDefaults a button that is already down, or has its own image index, keeps that
        // value; otherwise the action's value is taken.
        if (!CheckDefaults || !FDown) SetDown(A->Checked());
        if (!CheckDefaults || FImageIndex == -1) SetImageIndex(A->ImageIndex());
    }
}

TControlActionLinkClass TRzToolButton::GetActionLinkClass() {
    return [](TControl* C) { return new TRzToolButtonActionLink(static_cast<TRzToolButton*>(C)); };
}

TRzToolButtonActionLink::TRzToolButtonActionLink(TRzToolButton* AClient)
    : TControlActionLink(AClient), FButton(AClient) {}

// The link holds as long as button and action agree. Once the button has been given a different
// value, SetChecked stops passing the action's changes on.
bool TRzToolButtonActionLink::IsCheckedLinked() {
    return TControlActionLink::IsCheckedLinked() && FButton->Down() == Custom()->Checked();
}

bool TRzToolButtonActionLink::IsImageIndexLinked() {
    return TControlActionLink::IsImageIndexLinked() && FButton->ImageIndex() == Custom()->ImageIndex();
}

void TRzToolButtonActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FButton->SetDown(Value);
}

void TRzToolButtonActionLink::SetImageIndex(int Value) {
    if (IsImageIndexLinked()) FButton->SetImageIndex(Value);
}

// ---- messages ---------------------------------------------------------------------------------------
void TRzToolButton::Dispatch(TMessage& Message) {
    // Cases that return have handled the message completely; those that break still go on to the
    // base class.
    switch (Message.Msg) {
    case kRzToolbarShowCaptionChanged:
        if (FUseToolbarShowCaption)
            if (IRzToolbarSettings* T = Toolbar()) Change(FShowCaption, T->ShowButtonCaptions());
        return;
    case kRzToolbarButtonLayoutChanged:
        if (FUseToolbarButtonLayout)
            if (IRzToolbarSettings* T = Toolbar()) Change(FLayout, T->ButtonLayout());
        return;
    case kRzToolbarButtonSizeChanged:
        ApplyToolbarSize();
        return;
    case CM_BUTTONPRESSED:
        // Group 0 means ungrouped, so such buttons must not release each other although their
        // numbers match.
        if (static_cast<int>(Message.WParam) == FGroupIndex && FGroupIndex != 0)
            if (auto* S = dynamic_cast<TRzToolButton*>(reinterpret_cast<TObject*>(Message.LParam)))
                ButtonPressed(S);
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    case CM_MOUSEENTER:
        // The FMouseOver test drops repeated messages, which lets UpdateHover send enter or leave
        // without knowing the present state.
        if (Message.LParam == 0 && !FMouseOver) MouseEnter();
        break;
    case CM_MOUSELEAVE:
        if (Message.LParam == 0 && FMouseOver) MouseLeave();
        break;
    case CM_TEXTCHANGED:
        // The base handles the new text first; then the size is taken again, since the width may
        // depend on the caption.
        TGraphicControl::Dispatch(Message);
        PickupToolbarStyles();
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    default:
        break;
    }
    TGraphicControl::Dispatch(Message);
}

void TRzToolButton::MouseEnter() {
    FMouseOver = true;
    if (OnMouseEnter) OnMouseEnter(this);
    if (FFlat || Themed()) Repaint();
}

void TRzToolButton::MouseLeave() {
    FMouseOver = false;
    if (OnMouseLeave) OnMouseLeave(this);
    if (FFlat || Themed()) Repaint();
}

// Compares the real cursor position with the control found there and sends the matching enter or
// leave message. It is skipped when hovering changes nothing in the look, or when the button is
// disabled.
void TRzToolButton::UpdateHover() {
    if (!(FFlat || Themed()) || !Enabled()) return;
    POINT P{0, 0};
    GetCursorPos(&P);
    if (FindDragTarget(TPoint(P.x, P.y), false) == this)
        Perform(CM_MOUSEENTER, 0, 0);
    else
        Perform(CM_MOUSELEAVE, 0, 0);
}

// ---- mouse ------------------------------------------------------------------------------------------
void TRzToolButton::PressDown() {
    // FDragging marks a press in progress. MouseUp or CancelPress ends it, and so does Paint when
    // the button is found disabled.
    SetState(tbsPressed);
    FDragging = true;
}

void TRzToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    const bool Plain = Button == mbLeft && Enabled();
    if (FToolStyle == tsButton) {
        // A button that is down may be pressed again when it shows as latched, so that MouseUp can
        // try to release it.
        if (Plain && (!FDown || FState == tbsLatched)) PressDown();
        return;
    }
    const bool OnArrow = UseRightToLeftAlignment() ? X <= kArrowWidth : X >= Width() - kArrowWidth;
    // Shift must be exactly the left button: with a modifier key held, the press does not open the
    // menu and is handled as an ordinary one.
    if (FDropDownMenu && Shift == TShiftState{ssLeft} && (OnArrow || !IsSplit())) {
        OpenMenu(Button, Shift, X, Y);
        return;
    }
    // After a menu was opened the flag may still be off; this press then just turns it back on and
    // does not start a click.
    if (!FTreatAsNormal)
        FTreatAsNormal = true;
    else if (Plain && !FDown)
        PressDown();
}

void TRzToolButton::OpenMenu(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // An empty menu is ignored, with no change of state.
    if (FDropDownMenu->Items()->Count() == 0) return;
    const std::uint32_t Now = GetTickCount();
    if (FLastDrop != 0 && Now - FLastDrop < kRedropGuardMs) {
        // The press that closed the menu just now: it must not open it again.
        FTreatAsNormal = true;
        // Forgets the drop, so the next press opens the menu again without waiting.
        FLastDrop = 0;
        SetMouseCapture(false);
    } else {
        FState = tbsDropped;
        // Paints at once, so the dropped look is there before the menu code runs.
        Repaint();
        DoDropDown();
        FTreatAsNormal = false;
        // Read after DoDropDown returns, so time spent in it does not count towards the guard. The
        // minimum of 1 keeps a tick value of 0 from meaning "no drop yet".
        FLastDrop = std::max<std::uint32_t>(GetTickCount(), 1);
    }
    // Finishes the press here, which returns FState from dropped to up or latched.
    MouseUp(Button, Shift, X, Y);
}

void TRzToolButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (FDragging) {
        // A button that is down keeps its latched look wherever the pointer goes; others look
        // pressed only while it is inside.
        if (FDown)
            SetState(tbsLatched);
        else
            SetState(Inside(X, Y) ? tbsPressed : tbsUp);
    } else if (!FMouseOver)
        UpdateHover();
}

// Ends a press. Released inside, an ungrouped button clicks, while a grouped one toggles and
// clicks if the toggle was accepted. Released outside, nothing is clicked and the earlier state
// comes back.
void TRzToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (FDragging) {
        FDragging = false;
        const bool In = Inside(X, Y);
        bool DoClick = In;
        if (FGroupIndex == 0) {
            FState = tbsUp;
            // Cleared so that UpdateHover below sends a fresh enter message, which Dispatch would
            // drop if the flag were still set.
            FMouseOver = false;
            if (In) Repaint();
        } else if (In) {
            const bool Was = FDown;
            SetDown(!FDown);
            // SetDown refused the change, as for the pressed button of a group without
            // FAllowAllUp, so there is no click either.
            if (Was == FDown) DoClick = false;
            if (FDown) {
                FState = tbsLatched;
                Repaint();
            }
        } else if (FDown) {
            FState = tbsLatched;
            Repaint();
        }
        if (DoClick) Click();
        UpdateHover();
    }
    if (FToolStyle == tsDropDown) {
        POINT P{0, 0};
        // Asks for the present cursor position, because OpenMenu passes on the coordinates of the
        // press and the pointer may have moved since.
        GetCursorPos(&P);
        const TPoint C = ScreenToClient(TPoint(P.x, P.y));
        if (!Inside(C.X, C.Y)) FTreatAsNormal = true;
        FState = FDown ? tbsLatched : tbsUp;
        Repaint();
        UpdateHover();
    }
}

// Drops a press without a click and goes back to the state FDown stands for.
void TRzToolButton::CancelPress() {
    if (!FDragging) return;
    FDragging = false;
    FState = FDown ? tbsLatched : tbsUp;
    Repaint();
}

void TRzToolButton::Click() {
    // While FTreatAsNormal is off after a menu drop, clicks on a drop-down button are swallowed,
    // accelerator keys included.
    if (FToolStyle == tsButton || FTreatAsNormal) TGraphicControl::Click();
}

void TRzToolButton::DoDropDown() {
    // The handler runs before the menu is shown, so it can still adjust the items.
    if (OnDropDown) OnDropDown(FDropDownMenu);
    DropMenuBelow(this, FDropDownMenu, UseRightToLeftAlignment());
    if (FGroupIndex > 0 && !FDown) Click();
}

// ---- painting ---------------------------------------------------------------------------------------
TRzToolButton::GradientColors TRzToolButton::Gradient() const {
    // Theme-derived colours come first, then those derived from the button face; the colour
    // properties count when neither applies.
    if (Themed()) {
        const TColor S = ComplementaryColor(clHighlight, 180);
        return {DarkerColor(clHighlight, 30), LighterColor(S, 40), S};
    }
    if (FGradientColorDefault) {
        const TColor F = DarkerColor(clBtnFace, 20);
        return {DarkerColor(clHighlight, 30), LighterColor(F, 20), DarkerColor(F, 20)};
    }
    return {FFrameColor, FGradientColorStart, FGradientColorStop};
}

// Draws frame and state background. The classic and gradient branches shrink Rect to the inside of
// the frame, which Paint goes on to fill; the themed branch leaves it unchanged.
void TRzToolButton::DrawBtnBorder(TRect& Rect) {
    TCanvas* C = Canvas();
    if (!FUseGradients && Themed()) {
        auto Draw = [&](auto Element) {
            RECT R = Rect;
            ThemeServices()->DrawElement(C->Handle(), GetElementDetails(Element), R);
        };
        if (!FFlat) {
            if (FState == tbsDisabled)
                Draw(tbPushButtonDisabled);
            else if (FState == tbsPressed || FState == tbsLatched)
                Draw(tbPushButtonPressed);
            else if (Lit())
                Draw(tbPushButtonHot);
            else
                Draw(tbPushButtonNormal);
        } else if (IsSplit()) {
            TRect Saved = Rect;
            // The main part stops where the arrow part begins; DrawArrow draws the rest. Rect is
            // put back for the caller.
            Rect.Right -= kArrowWidth;
            if (FState == tbsPressed)
                Draw(ttbSplitButtonPressed);
            else if (FState == tbsLatched)
                Draw(FMouseOver ? ttbSplitButtonCheckedHot : ttbSplitButtonChecked);
            else if (Lit())
                Draw(ttbSplitButtonHot);
            else
                Draw(ttbSplitButtonNormal);
            Rect = Saved;
        } else if (FState == tbsPressed || FState == tbsDropped)
            Draw(ttbButtonPressed);
        else if (FState == tbsLatched)
            Draw(FMouseOver ? ttbButtonCheckedHot : ttbButtonChecked);
        else if (Lit())
            Draw(ttbButtonHot);
        else
            Draw(ttbButtonNormal);
        return;
    }
    if (!FFlat) {
        Rect = DrawBorder(C, Rect, FState == tbsPressed || FState == tbsLatched ? fsLowered : fsButtonUp);
        return;
    }
    // A flat button at rest has no border.
    if (!Lit()) return;
    if (FUseGradients) {
        const GradientColors G = Gradient();
        Rect = DrawBevel(C, Rect, G.Frame, G.Frame, 1, sdAllSides);
        TColor From = G.Start, To = G.Stop;
        // Swapping the ends makes the pressed look the reverse of the hover look.
        if (FState == tbsPressed || FState == tbsDropped || (FState == tbsLatched && FMouseOver && FDown))
            std::swap(From, To);
        else if (FState == tbsLatched && !FMouseOver) {
            From = DarkerColor(G.Stop, 40);
            To = G.Start;
        }
        PaintGradient(C, Rect, gdHorizontalEnd, From, To);
        return;
    }
    Rect = DrawBorder(C, Rect, FState == tbsPressed || FState == tbsLatched ? fsStatus : fsPopup);
}

void TRzToolButton::DrawArrow(const TRect& Rect) {
    TCanvas* C = Canvas();
    const bool Rtl = UseRightToLeftAlignment();
    const TRect Part = Rtl ? TRect(Rect.Left, Rect.Top, Rect.Left + kArrowWidth, Rect.Bottom)
                           : TRect(Rect.Right - kArrowWidth, Rect.Top, Rect.Right, Rect.Bottom);
    const bool Split = IsSplit();
    const bool ThemedLook = !FUseGradients && Themed();
    // The themed split part replaces the divider and triangle drawn below, so nothing more is
    // needed.
    if (ThemedLook && Split) {
        RECT R = Part;
        TThemedToolBar E = ttbSplitButtonDropDownNormal;
        if (FState == tbsDisabled)
            E = ttbSplitButtonDropDownDisabled;
        else if (FState == tbsPressed || FState == tbsDropped)
            E = ttbSplitButtonDropDownPressed;
        else if (Lit())
            E = ttbSplitButtonDropDownHot;
        ThemeServices()->DrawElement(C->Handle(), GetElementDetails(E), R);
        return;
    }
    // The boundary between arrow and main part, whichever side the arrow is on.
    const int Edge = Rtl ? Part.Right : Part.Left;
    if (!ThemedLook) {
        if (FState == tbsDropped) {
            if (FUseGradients) {
                if (Split) Line(C, Gradient().Frame, Edge - 1, Rect.Top, Edge - 1, Rect.Bottom);
            } else {
                if (Split) Line(C, clBtnShadow, Edge - 1, Rect.Top, Edge - 1, Rect.Bottom);
                DrawBorder(C, Split ? Part : Rect, fsStatus);
            }
        } else if (Split && (FFlat ? FMouseOver && Enabled() : Enabled())) {
            if (FUseGradients)
                Line(C, Gradient().Frame, Edge - 1, Rect.Top, Edge - 1, Rect.Bottom);
            else {
                const bool Pressed = FState == tbsPressed;
                // With Edge at 80 the divider is a shadow line at 79 and a highlight at 80;
                // pressed, it is one shadow line at 80.
                const int X = Edge + (Pressed ? 1 : 0);
                if (!Pressed) Line(C, clBtnHighlight, X, Rect.Top, X, Rect.Bottom);
                Line(C, clBtnShadow, X - 1, Rect.Top, X - 1, Rect.Bottom);
            }
        }
    }
    // For a button 100 wide and 25 high, left to right, the tip is at (92, 14) and the upper
    // corners are at (90, 12) and (94, 12). Pressed, the whole triangle moves one pixel right and
    // down.
    int X = Rtl ? kArrowApexRtl : Rect.Right - kArrowApexInset;
    int Y = Rect.Top + Rect.Height() / 2 + 2;
    if (!FUseGradients && (FState == tbsPressed || FState == tbsDropped)) {
        ++X;
        ++Y;
    }
    const TColor Color = Enabled() ? clWindowText : clBtnShadow;
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->Polygon({TPoint(X, Y), TPoint(X - 2, Y - 2), TPoint(X + 2, Y - 2)});
}

int TRzToolButton::CaptionHeight(const TRect& Client) {
    if (Caption().empty()) return 0;
    // The canvas must hold the button's font before measuring, or the height would not match what
    // DrawCaption draws.
    Canvas()->Font()->Assign(Font());
    // A copy, since DT_CALCRECT writes the measured size into the rectangle.
    TRect R = Client;
    return RzDrawText(Canvas(), Caption(), R, kCaptionCalc);
}

namespace {
// Leaves out the arrow part, on the left in right-to-left layout, and then the inset: a plain 25
// by 25 client gives (2, 2, 23, 23).
TRect ContentArea(const TRect& Client, bool DropDown, bool Rtl) {
    TRect R = Client;
    if (DropDown) (Rtl ? R.Left : R.Right) += Rtl ? TRzToolButton::kArrowWidth : -TRzToolButton::kArrowWidth;
    return TRect(R.Left + kContentInset, R.Top + kContentInset, R.Right - kContentInset,
                 R.Bottom - kContentInset);
}
} // namespace

TRect TRzToolButton::GetImageRect(const TRect& Client) {
    const TSize S = GetImageSize();
    TRect R = ContentArea(Client, FToolStyle == tsDropDown, UseRightToLeftAlignment());
    const int T = FShowCaption ? CaptionHeight(R) : 0;
    // The space left above and below image, caption and a 4-pixel allowance. Height 40, caption 13
    // and image 16 give (40 - 33) / 2 = 3; on top the image then takes rows 3 to 19.
    // GetCaptionRect uses the same sum and has to stay in step.
    const int Free = (Height() - (T + S.cy + 4)) / 2;
    switch (FLayout) {
    case blGlyphLeft:
        R.Left += kContentInset;
        break;
    case blGlyphRight:
        R.Left = R.Right - S.cx - kContentInset;
        break;
    case blGlyphTop:
        R.Top = Free;
        break;
    case blGlyphBottom:
        R.Top = R.Top + T + Free;
        break;
    }
    if (FLayout == blGlyphTop || FLayout == blGlyphBottom)
        R.Left += (R.Width() - S.cx + 1) / 2;
    else
        R.Top += (R.Height() - S.cy + 1) / 2;
    R = TRect(R.Left, R.Top, R.Left + S.cx, R.Top + S.cy);
    // The pressed look moves the content one pixel right, and one down as well in classic drawing;
    // gradients do not move it.
    if (PressedLook() && !FUseGradients)
        R = TRect(R.Left + 1, R.Top + (Themed() ? 0 : 1), R.Right + 1, R.Bottom + (Themed() ? 0 : 1));
    return R;
}

TRect TRzToolButton::GetCaptionRect(const TRect& Client) {
    TRect R = ContentArea(Client, FToolStyle == tsDropDown, UseRightToLeftAlignment());
    // With no image to draw, the caption gets the whole content area.
    if (FImageIndex == -1 || !ImageList()) return R;
    const TSize S = GetImageSize();
    const int T = CaptionHeight(R);
    const int Free = (Height() - (T + S.cy + 4)) / 2;
    switch (FLayout) {
    case blGlyphLeft:
        R.Left += S.cx + kImageGap;
        break;
    case blGlyphRight:
        R.Right -= S.cx + kImageGap;
        break;
    case blGlyphTop:
        // Continuing the example of height 40, the caption starts at 2 + 3 + 16 = 21 and ends at
        // 34, below the image.
        R.Top += Free + S.cy;
        R.Bottom = R.Top + T;
        break;
    case blGlyphBottom:
        R.Top += Free;
        R.Bottom = R.Top + T;
        break;
    }
    if (PressedLook() && !FUseGradients)
        R = TRect(R.Left + 1, R.Top + (Themed() ? 0 : 1), R.Right + 1, R.Bottom + (Themed() ? 0 : 1));
    return R;
}

void TRzToolButton::DrawImage(const TRect& Rect) {
    TCustomImageList* L = ImageList();
    if (!L || FImageIndex == -1) return;
    const bool Hot = FHotIndex != -1 && FMouseOver && Enabled();
    // The down image comes first. A disabled button does not get here, as Paint has set
    // tbsDisabled, which is not a pressed look.
    if (PressedLook() && FDownIndex != -1)
        L->Draw(Canvas(), Rect.Left, Rect.Top, FDownIndex, true);
    else if (FDisabledIndex == -1)
        L->Draw(Canvas(), Rect.Left, Rect.Top, Hot ? FHotIndex : FImageIndex, Enabled());
    else
        L->Draw(Canvas(), Rect.Left, Rect.Top,
                !Enabled() ? FDisabledIndex
                : Hot      ? FHotIndex
                           : FImageIndex,
                true);
}

void TRzToolButton::DrawCaption(const TRect& Rect) {
    if (!FShowCaption) return;
    TCanvas* C = Canvas();
    C->Brush()->SetStyle(bsClear);
    C->Font()->Assign(Font());
    if (FState == tbsPressed && !FUseGradients) C->Font()->SetColor(clHighlightText);
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    // Measured on a copy first, because DT_VCENTER has no effect on text that may wrap. The height
    // then centres the text by hand: 13 pixels in rows 2 to 23 start at 2 + (21 - 13) / 2 = 6.
    TRect Calc = Rect;
    const int T = RzDrawText(C, Caption(), Calc, kCaptionCalc);
    TRect R = Rect;
    R.Top += (Rect.Height() - T) / 2;
    R.Bottom = R.Top + T;
    RzDrawText(C, Caption(), R,
               DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS |
                   (UseRightToLeftAlignment() ? DT_RTLREADING : 0));
}

void TRzToolButton::Paint() {
    if (!Enabled()) {
        // Enabling and disabling merely ask for a repaint, so FState catches up here. It is
        // written directly, as SetState would request another paint from within this one.
        FState = tbsDisabled;
        FDragging = false;
    } else if (FState == tbsDisabled)
        FState = FDown && FGroupIndex != 0 ? tbsLatched : tbsUp;
    TCanvas* C = Canvas();
    const TRect Client = ClientRect();
    TRect R = Client;
    DrawBtnBorder(R);
    if (!FTransparent) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color());
        C->FillRect(R);
    }
    // The checkered fill marks a latched button in classic drawing; a flat one under the mouse
    // goes without it.
    if (!FUseGradients && !Themed() && FState == tbsLatched && !(FFlat && FMouseOver)) {
        auto P = FTransparent ? PatternBitmap(clBtnFace, clBtnHighlight)
                              : PatternBitmap(Color(), LighterColor(Color(), 20));
        C->Brush()->SetBitmap(P.get());
        C->FillRect(R);
        // The brush has to let go of the bitmap before P is destroyed at the end of the block.
        C->Brush()->SetBitmap(nullptr);
    }
    // Arrow, image and caption are placed from the full client area and not from R, so their
    // positions do not depend on the border drawn.
    if (FToolStyle == tsDropDown) DrawArrow(Client);
    DrawImage(GetImageRect(Client));
    DrawCaption(GetCaptionRect(Client));
}
