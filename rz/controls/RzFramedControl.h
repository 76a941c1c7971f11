/*
 * Adds framing state and painting to whatever control class is given as the template parameter.
 * Window messages enter through Dispatch, which turns focus and mouse changes into UpdateFrame
 * calls; these repaint the frame under hot tracking and choose the background through
 * UpdateColors. PaintNonClient draws the frame after the base class has handled WM_NCPAINT, and
 * only while the frame is visible and themes are not in use. FUpdatingColor links UpdateColors
 * with the CM_COLORCHANGED branch, so that a colour set for a state is not taken for a new normal
 * colour. RegisterFramedClass publishes the getters and setters by name.
 */
#pragma once
// The framed edit's framing carried onto other platform controls (the memo, the rich edit, the hot-key
// edit): separate colours for the normal, focused and disabled states, and a flat frame painted in the
// window's non-client area that lights up under the mouse or the focus.

#include "platform/gui/Controls.h"
#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzFraming.h"
#include "rz/base/RzThemeSrv.h"
#include "rz/controls/RzFramingTable.h"

#include <memory>

// Base must be a windowed control that can be built from an owner alone. Its members are reached
// through this-> because the base class depends on the template parameter and plain names would
// not be looked up there.
template <class Base> class TRzFramed : public Base {
public:
    explicit TRzFramed(TComponent* AOwner) : Base(AOwner), FCanvas(std::make_unique<TCanvas>()) {
        this->ControlStyle.Exclude(csSetCaption);
        // Replaces the clWindow initialiser with the colour the base constructor really left, so
        // that the first UpdateColors does not change the control's look.
        FNormalColor = this->Color();
    }
    // Lets go of the controller while the control's members still exist, before the link itself is
    // destroyed.
    ~TRzFramed() override { FFrameController.Set(nullptr); }

    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor Value) {
        FDisabledColor = Value;
        // The new colour shows at once only if its state is the current one; otherwise the next
        // UpdateColors picks it up.
        if (!this->Enabled()) UpdateColors();
    }
    TColor FocusColor() const { return FFocusColor; }
    virtual void SetFocusColor(TColor Value) {
        FFocusColor = Value;
        if (this->Focused()) UpdateColors();
    }
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value) { SetAndRepaint(FFrameColor, Value); }
    TRzFrameController* FrameController() const { return FFrameController.Controller(); }
    virtual void SetFrameController(TRzFrameController* Value) { FFrameController.Set(Value); }
    TColor FrameHotColor() const { return FFrameHotColor; }
    virtual void SetFrameHotColor(TColor Value) { SetAndRepaint(FFrameHotColor, Value); }
    bool FrameHotTrack() const { return FFrameHotTrack; }
    virtual void SetFrameHotTrack(bool Value) {
        if (FFrameHotTrack == Value) return;
        FFrameHotTrack = Value;
        if (Value) {
            // PaintNonClient draws nothing for an invisible frame, so hot tracking brings the
            // frame with it. Switching hot tracking off leaves the frame visible.
            SetFrameVisible(true);
            // Skipped while loading, since it would overwrite a FrameSides value already read from
            // the form file.
            if (!Loading()) FFrameSides = sdAllSides;
        }
        // RepaintFrame asks for the non-client area to be redrawn at once; Invalidate queues the
        // client area.
        RepaintFrame();
        this->Invalidate();
    }
    TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle Value) { SetAndRepaint(FFrameHotStyle, Value); }
    TSides FrameSides() const { return FFrameSides; }
    virtual void SetFrameSides(TSides Value) { SetAndRepaint(FFrameSides, Value); }
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value) { SetAndRepaint(FFrameStyle, Value); }
    bool FrameVisible() const { return FFrameVisible; }
    virtual void SetFrameVisible(bool Value) {
        if (FFrameVisible == Value) return;
        FFrameVisible = Value;
        // The frame is painted over the window's own edge, so Ctl3D is switched on before the
        // window is rebuilt. Hiding the frame leaves Ctl3D as it is.
        if (Value) this->SetCtl3D(true);
        this->RecreateWnd();
    }
    TFramingPreference FramingPreference() const { return FFramingPreference; }
    virtual void SetFramingPreference(TFramingPreference Value) {
        if (FFramingPreference == Value) return;
        FFramingPreference = Value;
        if (Value == fpCustomFraming) RepaintFrame();
    }

    // Both conditions count: with fpXPThemes chosen but themes disabled in the system, the control
    // still paints its own frame.
    virtual bool UseThemes() { return FFramingPreference == fpXPThemes && ThemeServices()->ThemesEnabled(); }
    virtual void UpdateColors() {
        if (Loading()) return;
        // SetColor leads back into Dispatch as CM_COLORCHANGED; the flag keeps that branch from
        // storing the disabled or focus colour as FNormalColor. It is also cleared on an
        // exception, or later genuine colour changes would be ignored.
        FUpdatingColor = true;
        try {
            // Disabled wins over focused, and focused over normal.
            this->SetColor(!this->Enabled() ? FDisabledColor : this->Focused() ? FFocusColor : FNormalColor);
        } catch (...) {
            FUpdatingColor = false;
            throw;
        }
        FUpdatingColor = false;
    }
    virtual void RepaintFrame() {
        // Asking for Handle would create the window, so a control without one is left alone; its
        // first WM_NCPAINT draws the frame anyway.
        if (!this->HandleAllocated()) return;
        win::RedrawWindow(this->Handle(), nullptr, nullptr,
                          win::RDW_FRAME | win::RDW_UPDATENOW | win::RDW_INVALIDATE);
    }
    bool IsMouseOver() const { return FMouseOver; }

    void Loaded() override {
        Base::Loaded();
        // UpdateColors returns early during loading, so the colours read from the form are applied
        // here, once the base class has ended the loading state.
        UpdateColors();
        UpdateFrame(false, false);
    }
    // Older forms stored the frame as "FrameFlat", "FrameFocusStyle" and "FrameFlatStyle".
    void DefineProperties(TFiler* Filer) override {
        Base::DefineProperties(Filer);
        rz_framing::DefineOldFramingProperties(Filer, this);
    }

    void Notification(TComponent* AComponent, TOperation Operation) override {
        Base::Notification(AComponent, Operation);
        FFrameController.Notification(AComponent, Operation);
    }

    void Dispatch(TMessage& Message) override {
        // The order around the base call matters: the cases that react to a finished change let
        // the base class handle the message first, while CM_ENTER updates the frame and then falls
        // through to the base call at the end.
        switch (Message.Msg) {
        case win::WM_NCPAINT:
            PaintNonClient(Message);
            return;
        case win::CM_ENTER:
            UpdateFrame(false, true);
            break;
        case win::CM_EXIT:
            Base::Dispatch(Message);
            UpdateFrame(false, false);
            return;
        case win::CM_MOUSEENTER:
            Base::Dispatch(Message);
            // A non-zero LParam names a child control that passes its own mouse message up to its
            // parent; only the control's own enter and leave move the hot state.
            if (Message.LParam == 0) {
                UpdateFrame(true, true);
                MouseEnter();
            }
            return;
        case win::CM_MOUSELEAVE:
            Base::Dispatch(Message);
            if (Message.LParam == 0) {
                UpdateFrame(true, false);
                MouseLeave();
            }
            return;
        case win::CM_COLORCHANGED:
            Base::Dispatch(Message);
            if (!FUpdatingColor) {
                // A focus colour equal to the normal one follows it, and the test must come before
                // FNormalColor is overwritten. With both at clWindow, setting Color to clRed makes
                // both clRed; a focus colour of clYellow would stay.
                if (FFocusColor == FNormalColor) FFocusColor = this->Color();
                FNormalColor = this->Color();
            }
            // DrawFrame is given Color, so the frame is redrawn for state colours too, not just
            // for a new normal colour.
            if (FFrameVisible && !UseThemes()) RepaintFrame();
            return;
        case win::CM_ENABLEDCHANGED:
            EnabledChanged(Message);
            UpdateColors();
            return;
        case win::WM_SIZE:
            Base::Dispatch(Message);
            // The frame is drawn from Width and Height, so a new size leaves the old one in the
            // wrong place.
            if (FFrameVisible && !UseThemes()) RepaintFrame();
            return;
        default:
            break;
        }
        Base::Dispatch(Message);
    }

protected:
    // Which false: the focus changed (read from the control), true: the mouse-over flag.
    virtual void UpdateFrame(bool Which, bool Value) {
        if (Which) FMouseOver = Value;
        if (FFrameHotTrack) RepaintFrame();
        // Runs without hot tracking as well, because the focus colour does not depend on it.
        UpdateColors();
    }
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void EnabledChanged(TMessage& Message) { Base::Dispatch(Message); }
    bool Loading() const { return this->ComponentState().Contains(csLoading); }

private:
    // An unchanged value costs no repaint. T is deduced from both arguments, so the field and the
    // value must have the same type.
    template <class T> void SetAndRepaint(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        RepaintFrame();
    }
    void PaintNonClient(TMessage& Message) {
        // The base class paints its non-client parts first; the frame then goes over them.
        Base::Dispatch(Message);
        if (!FFrameVisible || UseThemes()) return;
        // The window DC has its origin at the window's top left corner, not the client area's, so
        // a frame of Width by Height fits the outer edge.
        win::HDC DC = win::GetWindowDC(this->Handle());
        FCanvas->SetHandle(DC);
        const bool Hot = FFrameHotTrack && (this->Focused() || FMouseOver);
        DrawFrame(FCanvas.get(), this->Width(), this->Height(), Hot ? FFrameHotStyle : FFrameStyle,
                  this->Color(), Hot ? FFrameHotColor : FFrameColor, FFrameSides);
        // The canvas gives up the DC before it is released, so that it never holds a dead handle
        // between paints.
        FCanvas->SetHandle(nullptr);
        win::ReleaseDC(this->Handle(), DC);
        Message.Result = 0;
    }

    TColor FDisabledColor = TRzFramingDefaults::DisabledColor;
    TColor FFocusColor = TRzFramingDefaults::FocusColor;
    TColor FFrameColor = TRzFramingDefaults::FrameColor;
    TColor FFrameHotColor = TRzFramingDefaults::FrameHotColor;
    bool FFrameHotTrack = TRzFramingDefaults::FrameHotTrack;
    TFrameStyle FFrameHotStyle = TRzFramingDefaults::FrameHotStyle;
    TSides FFrameSides = sdAllSides;
    TFrameStyle FFrameStyle = TRzFramingDefaults::FrameStyle;
    bool FFrameVisible = TRzFramingDefaults::FrameVisible;
    TFramingPreference FFramingPreference = TRzFramingDefaults::FramingPreference;
    // The colour UpdateColors returns to when the control is enabled and without focus.
    TColor FNormalColor = clWindow;
    bool FMouseOver = false;
    bool FUpdatingColor = false;
    std::unique_ptr<TCanvas> FCanvas;
    TRzFrameControllerLink FFrameController{this};
};

// Registers the by-name framing table of a framed class built on TRzFramed.
template <class T> void RegisterFramedClass() {
    using namespace rz_framing;
    // T is named explicitly in each entry, which lets pointers to members inherited from TControl
    // or TRzFramed convert to pointers to members of T.
    RegisterFramingProperties<T>({
        Boolean<T>("ParentColor", &TControl::ParentColor, &TControl::SetParentColor),
        Color<T>("Color", &TControl::Color, &TControl::SetColor),
        Color<T>("DisabledColor", &T::DisabledColor, &T::SetDisabledColor),
        Color<T>("FocusColor", &T::FocusColor, &T::SetFocusColor),
        Color<T>("FrameColor", &T::FrameColor, &T::SetFrameColor),
        Color<T>("FrameHotColor", &T::FrameHotColor, &T::SetFrameHotColor),
        Boolean<T>("FrameHotTrack", &T::FrameHotTrack, &T::SetFrameHotTrack),
        Style<T>("FrameHotStyle", &T::FrameHotStyle, &T::SetFrameHotStyle),
        Sides<T>("FrameSides", &T::FrameSides, &T::SetFrameSides),
        Style<T>("FrameStyle", &T::FrameStyle, &T::SetFrameStyle),
        Boolean<T>("FrameVisible", &T::FrameVisible, &T::SetFrameVisible),
        Preference<T>("FramingPreference", &T::FramingPreference, &T::SetFramingPreference),
    });
}
