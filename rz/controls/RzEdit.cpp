/*
 * Runs a single-line edit that paints its own frame and drop button in the window's non-client
 * area. Dispatch is the hub: hit-test, mouse and focus messages set the state flags, and
 * WM_NCPAINT leads to PaintNonClient, which draws from them. Focus and mouse-over changes meet in
 * UpdateFrame, which asks for the repaint and then lets UpdateColors choose the background.
 * Property setters store a value and repaint what shows it, or recreate the window when its layout
 * depends on it. A drop-down runs from start to end inside DoDropDown, and CancelMouse ends the
 * press and the mouse capture.
 */
#include "rz/controls/RzEdit.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Windows.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzThemeSrv.h"
#include "rz/controls/RzFramingTable.h"

using namespace win;

namespace {

// The initialiser of a static local runs once, so the table is registered with the first edit
// built and later constructions pass straight through.
void RegisterEditFraming() {
    static const bool Done = [] {
        using namespace rz_framing;
        using E = TRzCustomEdit;
        RegisterFramingProperties<E>({
            Boolean<E>("ParentColor", &TControl::ParentColor, &TControl::SetParentColor),
            Color<E>("Color", &TControl::Color, &TControl::SetColor),
            Color<E>("DisabledColor", &E::DisabledColor, &E::SetDisabledColor),
            Color<E>("FocusColor", &E::FocusColor, &E::SetFocusColor),
            Color<E>("FlatButtonColor", &E::FlatButtonColor, &E::SetFlatButtonColor),
            Boolean<E>("FlatButtons", &E::FlatButtons, &E::SetFlatButtons),
            Color<E>("FrameColor", &E::FrameColor, &E::SetFrameColor),
            Color<E>("FrameHotColor", &E::FrameHotColor, &E::SetFrameHotColor),
            Boolean<E>("FrameHotTrack", &E::FrameHotTrack, &E::SetFrameHotTrack),
            Style<E>("FrameHotStyle", &E::FrameHotStyle, &E::SetFrameHotStyle),
            Sides<E>("FrameSides", &E::FrameSides, &E::SetFrameSides),
            Style<E>("FrameStyle", &E::FrameStyle, &E::SetFrameStyle),
            Boolean<E>("FrameVisible", &E::FrameVisible, &E::SetFrameVisible),
            Preference<E>("FramingPreference", &E::FramingPreference, &E::SetFramingPreference),
        });
        return true;
    }();
    (void)Done;
}

} // namespace

TRzCustomEdit::TRzCustomEdit(TComponent* AOwner)
    : TCustomMaskEdit(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    RegisterEditFraming();
    ControlStyle.Include(csCaptureMouse);
    ControlStyle.Exclude(csSetCaption);
    // Starts from the colour the base constructor left, so that UpdateColors has the right colour
    // to return to before anyone sets one.
    FNormalColor = Color();
}

TRzCustomEdit::~TRzCustomEdit() {
    // Done in the body, while the fields are still alive; they are destroyed only after it ends.
    FFrameController.Set(nullptr);
}

// ---- property writes

void TRzCustomEdit::SetDisabledColor(TColor Value) {
    FDisabledColor = Value;
    // The colour shows only in the disabled state; otherwise it is just kept for the next
    // UpdateColors.
    if (!Enabled()) UpdateColors();
}

void TRzCustomEdit::SetFocusColor(TColor Value) {
    FFocusColor = Value;
    if (Focused()) UpdateColors();
}

void TRzCustomEdit::SetFrameColor(TColor Value) {
    if (FFrameColor == Value) return;
    FFrameColor = Value;
    RepaintFrame();
}

void TRzCustomEdit::SetFrameHotColor(TColor Value) {
    if (FFrameHotColor == Value) return;
    FFrameHotColor = Value;
    RepaintFrame();
}

void TRzCustomEdit::SetFrameHotTrack(bool Value) {
    if (FFrameHotTrack == Value) return;
    FFrameHotTrack = Value;
    if (Value) {
        // PaintNonClient draws a frame only when FFrameVisible is set, so tracking without it
        // would have nothing to light up. Turning tracking off leaves the frame visible.
        SetFrameVisible(true);
        // A loaded form keeps the sides it stored.
        if (!Loading()) FFrameSides = sdAllSides;
    }
    RepaintFrame();
    Invalidate();
}

void TRzCustomEdit::SetFrameHotStyle(TFrameStyle Value) {
    if (FFrameHotStyle == Value) return;
    FFrameHotStyle = Value;
    RepaintFrame();
}

void TRzCustomEdit::SetFrameSides(TSides Value) {
    if (FFrameSides == Value) return;
    FFrameSides = Value;
    RepaintFrame();
}

void TRzCustomEdit::SetFrameStyle(TFrameStyle Value) {
    if (FFrameStyle == Value) return;
    FFrameStyle = Value;
    RepaintFrame();
}

void TRzCustomEdit::SetFrameVisible(bool Value) {
    if (FFrameVisible == Value) return;
    FFrameVisible = Value;
    // Ctl3D is only ever switched on here; hiding the frame again leaves it as it is.
    if (Value) SetCtl3D(true);
    RecreateWnd();
}

void TRzCustomEdit::SetFramingPreference(TFramingPreference Value) {
    if (FFramingPreference == Value) return;
    FFramingPreference = Value;
    if (Value == fpCustomFraming) RepaintFrame();
}

void TRzCustomEdit::SetDropButtonVisible(bool Value) {
    if (FDropButtonVisible == Value) return;
    FDropButtonVisible = Value;
    // The button's strip is cut out of the client area in WM_NCCALCSIZE, so a plain repaint would
    // not make or free the room; a new window has its client area worked out again.
    RecreateWnd();
}

void TRzCustomEdit::SetFlatButtons(bool Value) {
    if (FFlatButtons == Value) return;
    FFlatButtons = Value;
    RepaintButton();
}

void TRzCustomEdit::SetFlatButtonColor(TColor Value) {
    if (FFlatButtonColor == Value) return;
    FFlatButtonColor = Value;
    RepaintButton();
}

void TRzCustomEdit::SetButtonState(TButtonState Value) {
    if (FButtonState == Value) return;
    FButtonState = Value;
    RepaintButton();
}

// ---- colours and frame

bool TRzCustomEdit::UseThemes() {
    // Decides about the frame only. DrawButton asks ThemesEnabled itself, so a custom frame can
    // stand beside a themed button.
    return FFramingPreference == fpXPThemes && ThemeServices()->ThemesEnabled();
}

// Disabled wins over focused, and focused over normal. FUpdatingColor marks the change as the
// control's own; without it ColorChanged would take the focus colour for the normal one, and the
// edit would keep it after losing the focus. The flag is cleared on a throw too, or later colours
// set from outside would be ignored.
void TRzCustomEdit::UpdateColors() {
    if (Loading()) return;
    FUpdatingColor = true;
    try {
        SetColor(!Enabled() ? FDisabledColor : FHasFocus ? FFocusColor : FNormalColor);
    } catch (...) {
        FUpdatingColor = false;
        throw;
    }
    FUpdatingColor = false;
}

void TRzCustomEdit::ColorChanged() {
    if (!FUpdatingColor) {
        // A focus colour equal to the normal one follows it: with both white, setting Color to
        // yellow turns both yellow, while a blue focus colour stays blue. The comparison must come
        // before FNormalColor is overwritten.
        if (FFocusColor == FNormalColor) FFocusColor = Color();
        FNormalColor = Color();
    }
    // DrawFrame is given the background colour as well, so the custom frame has to be drawn again
    // with it.
    if (FFrameVisible && !UseThemes()) RepaintFrame();
}

void TRzCustomEdit::RepaintFrame() {
    if (!HandleAllocated()) return;
    RECT R = GetEditRect();
    RedrawWindow(Handle(), &R, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
}

void TRzCustomEdit::RepaintButton() {
    // SendMessage returns after the painting is done, so DoDropDown has the button shown pressed
    // before the popup starts.
    if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 0, 0);
}

TRect TRzCustomEdit::GetEditRect() {
    return ClientRect();
}

void TRzCustomEdit::UpdateFrame(bool Which, bool Value) {
    (Which ? FMouseOver : FHasFocus) = Value;
    if (FDropButtonVisible) {
        // A pressed button keeps its look until it is released, so mouse and focus changes do not
        // repaint it.
        if ((FFlatButtons || FFrameHotTrack || UseThemes()) && FButtonState != bsDown && HandleAllocated()) {
            RECT R = GetEditRect();
            // With hot tracking the whole frame changes and the full rectangle is redrawn;
            // otherwise only the button's side is. A scroll bar 17 wide gives a strip of 19, so a
            // right edge at 200 puts the left one at 181.
            if (!FFrameHotTrack) {
                const int Strip = GetSystemMetrics(SM_CXVSCROLL) + 2;
                if (UseRightToLeftAlignment())
                    R.right = R.left + Strip;
                else
                    R.left = R.right - Strip;
            }
            RedrawWindow(Handle(), &R, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_NOERASE | RDW_INVALIDATE);
        }
    } else if (FFrameHotTrack) {
        RepaintFrame();
    }
    // Comes after the flag is stored, because UpdateColors reads FHasFocus.
    UpdateColors();
}

void TRzCustomEdit::Loaded() {
    TCustomMaskEdit::Loaded();
    // UpdateColors does nothing under csLoading, so colours read from the form are applied here,
    // once the base has finished loading.
    UpdateColors();
    UpdateFrame(false, false);
}

void TRzCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomMaskEdit::Notification(AComponent, Operation);
    FFrameController.Notification(AComponent, Operation);
}

void TRzCustomEdit::DefineProperties(TFiler* Filer) {
    TCustomMaskEdit::DefineProperties(Filer);
    rz_framing::DefineOldFramingProperties(Filer, this);
}

void TRzCustomEdit::ValidateError() {
    // A handler that leaves the message empty, like no handler at all, falls through to the base
    // class's own error.
    if (OnValidateError) {
        std::string Message;
        OnValidateError(this, Message);
        if (!Message.empty()) {
            MessageBeep(MB_OK);
            throw EDBEditError(Message);
        }
    }
    TCustomMaskEdit::ValidateError();
}

void TRzCustomEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
    Params.Style &= ~static_cast<DWORD>(ES_MULTILINE);
}

void TRzCustomEdit::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TRzCustomEdit::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

// ---- the drop button

TRect TRzCustomEdit::ButtonRect() {
    if (!FDropButtonVisible || !HandleAllocated()) return TRect();
    RECT W;
    GetWindowRect(Handle(), &W);
    // The window's size moved to the origin, which matches the window DC used for painting. A 120
    // by 21 window with an inset of 2 gives 2..118 across; a button 17 wide then spans 101..118.
    TRect R(0, 0, W.right - W.left, W.bottom - W.top);
    if (BorderStyle() == bsSingle) {
        const int Inset = ThemeServices()->ThemesEnabled() ? 1 : 2;
        R = TRect(R.Left + Inset, R.Top + Inset, R.Right - Inset, R.Bottom - Inset);
    }
    const int Width = GetSystemMetrics(SM_CXVSCROLL);
    if (UseRightToLeftAlignment())
        R.Right = R.Left + Width;
    else
        R.Left = R.Right - Width;
    return R;
}

void TRzCustomEdit::DrawButton(const TRect& R) {
    TCanvas* C = FCanvas.get();
    const bool Down = FButtonState == bsDown;
    if (ThemeServices()->ThemesEnabled()) {
        // A flat themed button at rest is only an arrow on the edit's background; the themed
        // element appears once the edit is hot.
        if (FFlatButtons && !IsHot()) {
            C->Brush()->SetColor(Color());
            C->FillRect(R);
            DrawDropDownArrow(C, R, uiWindowsXP, false, Enabled());
            return;
        }
        // Disabled is tested first, so a disabled button shows neither pressed nor hot.
        const TThemedComboBox Element = !Enabled() ? tcDropDownButtonDisabled
                                        : Down     ? tcDropDownButtonPressed
                                        : IsHot()  ? tcDropDownButtonHot
                                                   : tcDropDownButtonNormal;
        RECT Rect = R;
        ThemeServices()->DrawElement(C->Handle(), GetElementDetails(Element), Rect);
        return;
    }
    if (!FFlatButtons) {
        RECT Rect = R;
        UINT State = DFCS_SCROLLCOMBOBOX;
        if (Down) State |= DFCS_PUSHED | DFCS_FLAT;
        if (!Enabled()) State |= DFCS_INACTIVE;
        DrawFrameControl(C->Handle(), &Rect, DFC_SCROLL, State);
        return;
    }
    TRect Inner = R;
    if (IsHot()) {
        // Swapping highlight and shadow makes the pressed button look sunken.
        if (FFlatButtonColor == clBtnFace)
            Inner = DrawBevel(C, Inner, Down ? clBtnShadow : clBtnHighlight,
                              Down ? clBtnHighlight : clBtnShadow, 1, sdAllSides);
        else
            Inner = DrawColorBorder(C, Inner, FFlatButtonColor, Down ? fsStatus : fsPopup);
        C->Brush()->SetColor(FFlatButtonColor);
    } else {
        // At rest the button takes the colour UpdateColors would choose, and so blends into the
        // edit.
        C->Brush()->SetColor(!Enabled() ? FDisabledColor : FHasFocus ? FFocusColor : FNormalColor);
    }
    C->FillRect(Inner);
    DrawDropDownArrow(C, Inner, uiWindows95, IsHot() && Down, Enabled());
}

void TRzCustomEdit::DoDropDown() {
    if (!FDropButtonVisible) return;
    // While this is set, CancelMouse gives up the capture but leaves the button down, so a mouse
    // release or focus loss during the popup does not raise it early. It must be cleared on a
    // throw too, or CancelMouse could no longer raise the button.
    FDroppedDown = true;
    try {
        SetMouseCapture(true);
        SetButtonState(bsDown);
        DropDown();
        CloseUp();
        SetButtonState(bsUp);
    } catch (...) {
        FDroppedDown = false;
        throw;
    }
    FDroppedDown = false;
    // A drop-down from the keyboard gets no release to end the capture; kept, it would send the next
    // click anywhere on the form to this edit's button.
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) CancelMouse();
}

void TRzCustomEdit::CancelMouse() {
    if (!FDroppedDown) SetButtonState(bsUp);
    if (MouseCapture()) SetMouseCapture(false);
}

// ---- keys

void TRzCustomEdit::KeyPress(char& Key) {
    if (TabOnEnter && Key == '\r') {
        // Clearing the key and returning keeps Enter from the mask edit. The Tab is posted rather
        // than sent, so it passes through the message loop like a typed one.
        Key = 0;
        PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

void TRzCustomEdit::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomMaskEdit::KeyDown(Key, Shift);
    // Read after the base call, so a key cleared there opens nothing. Shift must be exactly Alt:
    // Ctrl+Alt+Down does not count.
    if (Key == VK_DOWN && Shift == TShiftState{ssAlt} && FDropButtonVisible) {
        DoDropDown();
        Key = 0;
    }
}

// ---- messages

void TRzCustomEdit::PaintNonClient(TMessage& Message) {
    // The default border is painted first, and the frame and button go over it; the other way
    // round it would cover them.
    TCustomMaskEdit::Dispatch(Message);
    HDC DC = GetWindowDC(Handle());
    FCanvas->SetHandle(DC);
    try {
        if (FFrameVisible && !UseThemes()) {
            const bool Hot = FFrameHotTrack && IsHot();
            DrawFrame(FCanvas.get(), Width(), Height(), Hot ? FFrameHotStyle : FFrameStyle, Color(),
                      Hot ? FFrameHotColor : FFrameColor, FFrameSides);
            Message.Result = 0;
        }
        if (FDropButtonVisible) {
            const TRect B = ButtonRect();
            DrawButton(B);
            ExcludeClipRect(DC, B.Left, B.Top, B.Right, B.Bottom);
            Message.Result = 0;
        }
    } catch (...) {
        // The canvas lets go of the DC before it is released, on this path as on the normal one,
        // so it never holds a handle that is no longer valid.
        FCanvas->SetHandle(nullptr);
        ReleaseDC(Handle(), DC);
        throw;
    }
    FCanvas->SetHandle(nullptr);
    ReleaseDC(Handle(), DC);
}

// Cases that break go on to the base at the end, with the message as they changed it; cases that
// return have called the base themselves or keep the message from it.
void TRzCustomEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCPAINT:
        PaintNonClient(Message);
        return;
    case WM_NCCALCSIZE:
        if (FDropButtonVisible) {
            // LParam points to a RECT or to a structure that begins with one, so the cast fits
            // both forms. The strip is taken off before the base works out the borders from what
            // is left.
            auto* R = reinterpret_cast<RECT*>(Message.LParam);
            const int Width = GetSystemMetrics(SM_CXVSCROLL) - (ThemeServices()->ThemesEnabled() ? 1 : 0);
            if (UseRightToLeftAlignment())
                R->left += Width;
            else
                R->right -= Width;
        }
        break;
    case WM_NCHITTEST: {
        TCustomMaskEdit::Dispatch(Message);
        // The button is non-client area outside the border: the edit takes the mouse there itself.
        POINT P{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        RECT W;
        GetWindowRect(Handle(), &W);
        const RECT Button = ButtonRect();
        // The message carries screen coordinates and ButtonRect window ones: with the window's
        // left at 300, a pointer at 405 is tested as 105. The result is kept for the mouse and
        // cursor messages that follow.
        FOverButton = Message.Result != HTCLIENT && FDropButtonVisible &&
                      PtInRect(&Button, POINT{P.x - W.left, P.y - W.top});
        // Answering HTCLIENT makes Windows send ordinary client mouse messages for the button,
        // which the cases below handle.
        if (FOverButton) Message.Result = HTCLIENT;
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (FOverButton) {
            if (!Focused()) SetFocus();
            // The base does not see this press, so it moves no caret and starts no selection in
            // the text.
            DoDropDown();
            return;
        }
        TCustomMaskEdit::Dispatch(Message);
        // If the click did not bring the focus, the capture is dropped rather than left with an
        // unfocused edit.
        if (!Focused()) CancelMouse();
        return;
    case WM_RBUTTONDOWN:
        if (FOverButton) return;
        break;
    case WM_SETCURSOR:
        // The hit code is replaced so that the base does not show the text cursor over the button.
        if (FOverButton) Message.LParam = MAKELPARAM(HTNOWHERE, HIWORD(Message.LParam));
        break;
    case WM_LBUTTONUP:
        CancelMouse();
        break;
    case WM_KILLFOCUS:
        TCustomMaskEdit::Dispatch(Message);
        CancelMouse();
        return;
    case CM_ENTER:
        UpdateFrame(false, true);
        break;
    case CM_EXIT:
        // The base goes first: should it throw, for instance from ValidateError, the lines after
        // it are skipped and the edit keeps its focused look.
        TCustomMaskEdit::Dispatch(Message);
        UpdateFrame(false, false);
        return;
    case CM_MOUSEENTER:
        TCustomMaskEdit::Dispatch(Message);
        if (Message.LParam == 0) { // the edit itself, not a child of it (the spin buttons)
            UpdateFrame(true, true);
            MouseEnter();
        }
        return;
    case CM_MOUSELEAVE:
        TCustomMaskEdit::Dispatch(Message);
        if (Message.LParam == 0) {
            UpdateFrame(true, false);
            MouseLeave();
        }
        return;
    case CM_COLORCHANGED:
        TCustomMaskEdit::Dispatch(Message);
        ColorChanged();
        return;
    // A parent colour taken under ParentColor arrives here as a colour change too.
    case CM_ENABLEDCHANGED:
        TCustomMaskEdit::Dispatch(Message);
        // The arrow depends on Enabled() too, so it is repainted even when the disabled and normal
        // colours are equal and UpdateColors changes nothing visible.
        RepaintButton();
        UpdateColors();
        return;
    default:
        break;
    }
    TCustomMaskEdit::Dispatch(Message);
}
