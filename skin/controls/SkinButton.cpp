/*
 * Adds focus, keyboard, default-button and glow behaviour to the press and hover handling of
 * TspSkinButtonCommon. Dispatch takes the focus and key messages first and passes the rest down;
 * clicks from either side end in ButtonClick. Paint refreshes the skin data, chooses a face and
 * hands it to PaintFace, which calls back into the image methods here. FActiveDefault, kept up to
 * date by FocusChanged, decides whether Enter belongs to this button. The glow follows hover
 * through messages the button posts to itself.
 */
#include "skin/controls/SkinButton.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinText.h"

TspSkinButton::TspSkinButton(TComponent* AOwner) : TspSkinButtonCommon(AOwner) {
    FLayerManager = new TspLayerManager(this);
    SkinDataName = "button";
    // Clicks are raised by ButtonClick; with this style left on, the class library's own click on
    // release would be a second source.
    ControlStyle.Exclude(csClickEvents);
    SetBounds(Left(), Top(), kSkinButtonWidth, kSkinButtonHeight);
}

TspSkinButton::~TspSkinButton() = default;

void TspSkinButton::SetGroupIndex(int Value) {
    TspSkinButtonCommon::SetGroupIndex(Value);
    // Going back to group 0 does not turn the focus on again; SetCanFocused(true) has to be called
    // for that.
    if (Value != 0) SetCanFocused(false);
}

void TspSkinButton::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
}

void TspSkinButton::SetDefault(bool Value) {
    FDefault = Value;
    // Without a window the flag is just stored, and CreateWnd copies it to FActiveDefault later.
    if (!HandleAllocated() || !FCanFocused || Designing()) return;
    // The active control travels in LParam and arrives in FocusChanged as the focused control, so
    // the usual focus logic settles who answers Enter although the focus did not move.
    if (TCustomForm* F = GetParentForm(this))
        F->Perform(win::CM_FOCUSCHANGED, 0, reinterpret_cast<win::LPARAM>(F->ActiveControl()));
}

bool TspSkinButton::IsFocused() const {
    return FCanFocused && const_cast<TspSkinButton*>(this)->Focused();
}

void TspSkinButton::ButtonClick() {
    // Only a button that can take the focus speaks for its form (callers rely on this).
    if (FCanFocused)
        if (TCustomForm* F = GetParentForm(this)) F->SetModalResult(ModalResult);
    // The click comes after the modal result is set, so an OnClick handler can still replace that
    // result, for instance to keep a dialog open.
    TspSkinButtonCommon::ButtonClick();
}

void TspSkinButton::CreateWnd() {
    TspSkinButtonCommon::CreateWnd();
    // Until the first CM_FOCUSCHANGED arrives, the default button is taken as the one that answers
    // Enter.
    FActiveDefault = FDefault;
}

// ---- size and faces -------------------------------------------------------------------------------

void TspSkinButton::Paint() {
    if (Width() < 1 || Height() < 1) return;
    // This has to come before FaceState, which reads the rects that GetSkinData fills in,
    // including the frame of a running animation.
    GetSkinData();
    PaintFace(ChoosePushButtonFace(FaceState()));
}

void TspSkinButton::DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn, bool Offset,
                                bool ImageOffset) {
    // The sources are tried in order: the selected item of the images menu, then the image list,
    // then the glyph. An image index outside the list, such as 5 in a list of 5, falls through to
    // the glyph.
    if (DrawImagesMenuContent(C, R, Caption(), Offset)) return;
    if (ImageList() && ImageIndex() >= 0 && ImageIndex() < ImageList()->Count())
        DrawImageAndText(C, R, Margin(), Spacing(), Layout(), Caption(), ImageIndex(), ImageList(),
                         ImageOffset, Enabled(), false, 0);
    else
        DrawGlyphContent(C, R, Caption(), ADown, AMouseIn, Offset);
}

void TspSkinButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    // Draws the background and sets the font and its colour, so it must run before anything is put
    // on top; the rect it returns is where the content goes.
    const TRect Content = ComposeStateImage(B, R, ADown, AMouseIn);
    TCanvas* C = B->Canvas();
    if (FSkin.ShowFocus && const_cast<TspSkinButton*>(this)->Focused()) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(SkinData()->SkinColors->cBtnFace);
        DrawSkinFocusRect(C, Content);
        // The brush goes back to clear so that the handler and the content drawn next do not
        // inherit the solid face colour.
        C->Brush()->SetStyle(bsClear);
    }
    // An OnPaint handler that clears its last argument has drawn the content itself, and the
    // button adds none.
    if (!FireOnPaint(C, Content, ADown, AMouseIn)) return;
    const bool Offset = ADown && AMouseIn;
    DrawContent(C, Content, ADown, AMouseIn, Offset, Offset);
}

void TspSkinButton::CreateControlDefaultImage(TBitmap* B) {
    const TRect R = GetClientRect();
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(R);
    SetFaceFont(C, false);
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    const bool DownFace = PushButtonShowsDown(FaceState());
    DrawDefaultFace(C, R,
                    DownFace                  ? TspDefaultFace::Down
                    : FMouseIn || IsFocused() ? TspDefaultFace::Active
                                              : TspDefaultFace::Normal);
    C->Brush()->SetStyle(bsClear);
    if (!FireOnPaint(C, R, Down(), FMouseIn)) return;
    // The caption offset follows the face that is shown, while the image offset asks for a button
    // that is down with the pointer on it, so the two arguments can differ.
    DrawContent(C, R, Down(), FMouseIn, DownFace, Down() && FMouseIn);
}

// ---- hover ----------------------------------------------------------------------------------------

bool TspSkinButton::HoverRedrawDue() const {
    // A group button that is down looks the same with and without the pointer, so hover asks for
    // no redraw. A plain button skips it while focused and up, because the focus already holds it
    // in the active look; held down, it redraws again.
    if (GroupIndex() != 0) return !Down();
    return !(IsFocused() && !Down());
}

bool TspSkinButton::KeepsHoverOnLeave() const {
    // The default button keeps showing that Enter is its own while no button has the focus.
    return FCanFocused && FDefault && FActiveDefault && !IsFocused();
}

void TspSkinButton::MouseEntered() {
    TspSkinButtonCommon::MouseEntered();
    if (HandleAllocated()) win::PostMessage(Handle(), WM_SHOWLAYER, 0, 0);
}

void TspSkinButton::MouseLeft() {
    TspSkinButtonCommon::MouseLeft();
    if (HandleAllocated()) win::PostMessage(Handle(), WM_HIDELAYER, 0, 0);
}

void TspSkinButton::InheritedMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The click may have hidden the button or destroyed its window.
    if (HandleAllocated() && Visible()) TspSkinButtonCommon::InheritedMouseUp(Button, Shift, X, Y);
}

// ---- glow layer -----------------------------------------------------------------------------------

const TspDataSkinButtonControl* TspSkinButton::GlowDescription() const {
    const TspSkinData* Skin = SkinData();
    if (!Skin || Skin->Empty || !CheckW2KWXP() || !win::LayeredWindowsAvailable()) return nullptr;
    // Either switch is enough: the skin can allow glow frames in general, or the single button can
    // insist on one.
    if (!Skin->ShowButtonGlowFrames && !AlwaysShowLayeredFrame) return nullptr;
    const TspDataSkinButtonControl* D = ButtonDescription();
    return D && D->GlowLayerPictureIndex != -1 ? D : nullptr;
}

bool TspSkinButton::GlowLayerShown() const {
    return FLayerManager->Shown();
}

void TspSkinButton::ShowLayer() {
    const TspDataSkinButtonControl* D = GlowDescription();
    if (!D) return;
    // The layer takes over the form's stay-on-top state, since otherwise a form that stays on top
    // could cover it.
    if (TCustomForm* F = GetParentForm(this)) FLayerManager->TopMost = F->FormStyle() == fsStayOnTop;
    TBitmap* Glow = ActivePicture(D->GlowLayerPictureIndex);
    TBitmap* Mask = ActivePicture(D->GlowLayerMaskPictureIndex);
    // The glow is drawn through its mask: without both pictures there is nothing to show.
    if (!Glow || !Mask) return;
    // These bitmaps must outlive the Show call below, because Shown may point at them by then.
    TBitmap FittedGlow, FittedMask;
    TBitmap* Shown[2] = {Glow, Mask};
    TBitmap* Fitted[2] = {&FittedGlow, &FittedMask};
    // The glow pictures are made for a button of the skin's size and grow by the same difference
    // as the button. With a skin width of 80 and a button width of 100, DW is 20 and a glow 96
    // wide becomes 116. Glow and mask go through the same steps so that they keep matching.
    const int DW = Width() - SkinWidth(), DH = Height() - SkinHeight();
    if (ResizeMode == kspResizeHorz && UseSkinSize) {
        for (int I = 0; I < 2; ++I) {
            const int PW = Shown[I]->Width(), PH = Shown[I]->Height();
            CreateHSkinImage(D->GlowLayerOffsetLeft, D->GlowLayerOffsetRight, Fitted[I], Shown[I],
                             TRect{0, 0, PW, PH}, PW + DW, PH, true);
            Shown[I] = Fitted[I];
        }
    } else if (ResizeMode == kspResizeBoth) {
        for (int I = 0; I < 2; ++I) {
            const int PW = Shown[I]->Width(), PH = Shown[I]->Height();
            Fitted[I]->SetPixelFormat(pf32bit);
            Fitted[I]->SetSize(PW + DW, PH + DH);
            CreateStretchImage(Fitted[I], Shown[I], TRect{0, 0, PW, PH},
                               TRect{D->GlowLayerOffsetLeft, D->GlowLayerOffsetTop,
                                     PW - D->GlowLayerOffsetRight, PH - D->GlowLayerOffsetBottom},
                               true);
            Shown[I] = Fitted[I];
        }
    } else if (ResizeMode != kspResizeFixed)
        return; // a vertical description, or a horizontal one not at the skin's size, has no glow
    const TPoint P = const_cast<TspSkinButton*>(this)->ClientToScreen(TPoint(0, 0));
    // The offsets move the layer up and left of the button so that it surrounds it: a button at
    // screen x 200 with an offset of 8 gets its layer at x 192.
    FLayerManager->Show(P.X - D->GlowLayerShowOffsetX, P.Y - D->GlowLayerShowOffsetY, Shown[0], Shown[1],
                        D->GlowLayerAlphaBlendValue);
}

void TspSkinButton::HideLayer() {
    // A layer shown under an earlier skin goes too, whatever the present skin allows.
    if (FLayerManager->Shown()) FLayerManager->Hide();
}

// ---- skin changes ---------------------------------------------------------------------------------

void TspSkinButton::BeforeChangeSkinData() {
    TspSkinButtonCommon::BeforeChangeSkinData();
    // The old skin's glow is taken down before the skin data changes.
    HideLayer();
}

void TspSkinButton::ChangeSkinData() {
    TspSkinButtonCommon::ChangeSkinData();
    // The glow was hidden before the change; if the button still counts as hovered it is asked for
    // again, now from the new description.
    if (FMouseIn && HandleAllocated()) win::PostMessage(Handle(), WM_SHOWLAYER, 0, 0);
}

// ---- messages -------------------------------------------------------------------------------------

void TspSkinButton::FocusChanged(TWinControl* Focused) {
    auto* Button = dynamic_cast<TspSkinButton*>(Focused);
    // A focused button of this class takes Enter for itself; with the focus elsewhere, or nowhere,
    // Enter goes back to the default button. With OK as default and Cancel focused, Cancel is
    // active and OK is not; move the focus to an edit and OK is active again.
    FActiveDefault = Button ? Button == this : FDefault;
    if (!FCanFocused || !FDefault) {
        // A button that is no longer the default drops the look it had as one.
        if (FMouseIn && !PointerIn() && !FPressed) {
            FMouseIn = false;
            FEffects.ReDrawControl();
        }
        return;
    }
    if (Button && Button != this) {
        // Another button has taken Enter, so the default one gives up the active look it was
        // showing.
        FMouseIn = false;
        FEffects.ReDrawControl();
    } else if (!Button) {
        // The focus is on another kind of control: Enter is this button's, and it shows it.
        FMouseIn = true;
        // A factor of 1 counts as a finished morph, so the repaint shows the active face at once
        // instead of a blend.
        if (MorphingAvailable()) FEffects.SetMorphFactor(1);
        Repaint();
    }
}

void TspSkinButton::Dispatch(TMessage& Message) {
    using namespace win;
    // The work is in two stages. This first switch applies to buttons with and without the focus
    // ability; the second one is reached by focusable buttons alone. A return ends the message
    // here, while a break lets TspSkinButtonCommon handle it as well.
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // An erase outside the button's own paint gets the whole face: nothing else paints there.
        if (!InPaint && Message.WParam) Perform(WM_PAINT, Message.WParam, 0);
        Message.Result = 1;
        return;
    case WM_SHOWLAYER:
        ShowLayer();
        return;
    case WM_HIDELAYER:
        HideLayer();
        return;
    case CM_FOCUSCHANGED:
        FocusChanged(reinterpret_cast<TWinControl*>(Message.LParam));
        TspSkinButtonCommon::Dispatch(Message);
        return;
    case WM_SETFOCUS:
        TspSkinButtonCommon::Dispatch(Message);
        if (FCanFocused) {
            StartAnimate(true);
            FEffects.ReDrawControl();
        }
        return;
    case WM_KILLFOCUS:
        StopRepeat();
        // The release of a held Space goes to the next focused control, so the button has to come
        // up here. FDown is written directly to avoid a click and an extra repaint; a group button
        // keeps its state.
        if (Down() && GroupIndex() == 0) FDown = false;
        TspSkinButtonCommon::Dispatch(Message);
        if (FCanFocused) {
            StartAnimate(false);
            if (MorphingAvailable() && DescriptionInUse())
                FEffects.StartMorph();
            else
                Invalidate();
        }
        return;
    default:
        break;
    }
    if (!FCanFocused) return TspSkinButtonCommon::Dispatch(Message);
    switch (Message.Msg) {
    case WM_KEYDOWN:
        if (Message.WParam == VK_SPACE && FSpaceDown) {
            // Space presses here and clicks on its release, as the mouse does; Enter clicks at
            // once on the key press.
            SetDown(true);
            if (RepeatMode) ButtonClick(); // the keyboard's own repeat clicks again
        } else if (Message.WParam == VK_RETURN)
            ButtonClick();
        break;
    case WM_KEYUP:
        if (Message.WParam == VK_SPACE && FSpaceDown) {
            SetDown(false);
            ButtonClick();
        }
        break;
    case CM_WANTSPECIALKEY:
        // Enter on the focused button is its own key press; offered to the form as well it would
        // click twice.
        if (Message.WParam == VK_RETURN) {
            Message.Result = 1;
            return;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!Designing() && !Focused()) {
            SetFocus();
            // A press that could not take the focus (an exit handler kept it) is dropped.
            if (!Focused()) return;
        }
        break;
    case CM_DIALOGKEY:
        // GetKeyState is negative while a key is held, so the three tests let Escape through when
        // Shift, Ctrl and Alt are up. Enter depends on FActiveDefault, not on FDefault, so a
        // focused neighbour can take it over.
        if ((Message.WParam == VK_RETURN && FActiveDefault && Enabled()) ||
            (Message.WParam == VK_ESCAPE && Cancel && GetKeyState(VK_SHIFT) >= 0 &&
             GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && CanFocus())) {
            ButtonClick();
            Message.Result = 1;
            return;
        }
        break;
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
            // The focus moves before the click, so the control being left gets its exit handling
            // first and the click sees its result.
            SetFocus();
            ButtonClick();
            Message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TspSkinButtonCommon::Dispatch(Message);
}
