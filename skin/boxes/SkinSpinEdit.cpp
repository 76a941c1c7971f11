/*
 * Runs a numeric spin edit: a skinned control around an inner edit field, with two step buttons it
 * draws itself. FValue is the accepted number. Typing goes from EditChange through SetText to
 * TextChanged, which parses, clamps and raises OnChange; steps go through SetValue, which writes
 * the texts. FWriteGuard is up while the control writes text or runs OnChange, so that nothing is
 * parsed as typing then. FCopyGuard is up while text comes from the field, so that it is not
 * written back. CalcRects places the field and buttons, and painting calls it before using their
 * rectangles.
 */
#include "skin/boxes/SkinSpinEdit.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinListData.h"

namespace {

constexpr int kDefaultWidth = 120;
constexpr int kSpinEditDefaultHeight = 20;
// The built-in look: the buttons' column and the frame around the field.
constexpr int kButtonColumn = 17;
constexpr int kFrame = 2;

} // namespace

TspSkinSpinEdit::TspSkinSpinEdit(TComponent* AOwner)
    : TspSkinCustomControl(AOwner),
      FButtons(
          TspStepButtons::TRules{false, false},
          [this](int I) {
              // Steps the value without raising OnUpButtonClick or OnDownButtonClick; those come
              // with Released. From 5 with an Increment of 1, the up button gives 6 and the other
              // 4.
              SetValue(I == TspStepButtons::UpButton ? FValue + Increment : FValue - Increment);
          },
          [this](int I) { Released(I); }, [] { return true; }, [this] { Repaint(); }) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks};
    SetWidth(kDefaultWidth);
    SetHeight(kSpinEditDefaultHeight);
    SkinDataName = kspSpinEditName;
    FEdit = new TspSkinNumEdit(this);
    FEdit->SetParent(this);
    FEdit->SetColor(FDefaultColor);
    FEdit->SetFont(DefaultFont());
    FEdit->SetAutoSize(false);
    FEdit->SetBorderStyle(bsNone);
    FEdit->OnChange = [this](TObject* S) { EditChange(S); };
    FEdit->OnUpClick = [this](TObject* S) { UpClick(S); };
    FEdit->OnDownClick = [this](TObject* S) { DownClick(S); };
    FEdit->OnKeyDown = [this](TObject* S, win::WORD& K, TShiftState Sh) { EditKeyDown(S, K, Sh); };
    FEdit->OnKeyUp = [this](TObject* S, win::WORD& K, TShiftState Sh) { EditKeyUp(S, K, Sh); };
    FEdit->OnKeyPress = [this](TObject* S, char& K) { EditKeyPress(S, K); };
    FEdit->OnEnter = [this](TObject* S) { EditEnter(S); };
    FEdit->OnExit = [this](TObject* S) { EditExit(S); };
    FEdit->OnMouseEnter = [this](TObject* S) { EditMouseEnter(S); };
    FEdit->OnMouseLeave = [this](TObject* S) { EditMouseLeave(S); };
    WriteText(FModel.Format(0));
    CalcRects();
}

TspSkinSpinEdit::~TspSkinSpinEdit() {
    // Ends a press in progress before the objects its callbacks use are gone.
    FButtons.Cancel();
    // The field's events point here; it goes first.
    delete FEdit;
    FEdit = nullptr;
}

// ---- the value -------------------------------------------------------------------------------------

void TspSkinSpinEdit::WriteText(const std::string& Text) {
    // The old state is put back rather than false, since calls nest: SetValue has already raised
    // the guard when it calls WriteText.
    const bool Was = FWriteGuard;
    FWriteGuard = true;
    SetText(Text);
    // The control's text may already be this while the field shows what was typed.
    if (FEdit->Text() != Text) FEdit->SetText(Text);
    FWriteGuard = Was;
}

void TspSkinSpinEdit::SetValue(double AValue) {
    // Clamps first, so the text shows the accepted value. An outer call raises OnChange even if
    // the value did not move; a call made while the guard is up does not, which stops a handler
    // that calls SetValue from looping.
    FValue = FModel.CheckValue(AValue);
    const bool Was = FWriteGuard;
    FWriteGuard = true;
    if (Was)
        // From inside OnChange or the text handling: only the field shows it.
        FEdit->SetText(FModel.Format(FValue));
    else
        WriteText(FModel.Format(FValue));
    FWriteGuard = Was;
    if (!Was) Change();
}

void TspSkinSpinEdit::SimpleSetValue(double AValue) {
    FValue = FModel.CheckValue(AValue);
    WriteText(FModel.Format(FValue));
}

void TspSkinSpinEdit::SetMinValue(double AValue) {
    FModel.MinValue = AValue;
    // Only a value below the new limit moves, and OnChange follows: 3 becomes 5 when the minimum
    // is set to 5.
    if (FValue < AValue) SetValue(AValue);
}

void TspSkinSpinEdit::SetMaxValue(double AValue) {
    FModel.MaxValue = AValue;
    if (FValue > AValue) SetValue(AValue);
}

void TspSkinSpinEdit::SetValueType(TspValueType AValue) {
    if (AValue == FModel.ValueType) return;
    FModel.ValueType = AValue;
    if (AValue == vtInteger) {
        // Whole steps for whole numbers: 2.5 becomes 2, while 0.5 rounds to 0 and is raised to 1,
        // since a step of 0 would leave the value where it is.
        Increment = RoundHalfEven(Increment);
        if (Increment == 0) Increment = 1;
    }
    FEdit->Float = AValue == vtFloat;
}

void TspSkinSpinEdit::Change() {
    const bool Was = FWriteGuard;
    // With the guard up, a handler may call SetValue without raising OnChange again.
    FWriteGuard = true;
    if (OnChange) OnChange(this);
    FWriteGuard = Was;
}

void TspSkinSpinEdit::EditChange(TObject*) {
    const bool Was = FCopyGuard;
    // Keeps TextChanged from setting the field's text while the user is typing in it.
    FCopyGuard = true;
    SetText(FEdit->Text());
    FCopyGuard = Was;
}

void TspSkinSpinEdit::TextChanged() {
    // Text set on the control from outside is passed on to the field, then treated like typing
    // unless the write guard is up.
    if (!FCopyGuard && FEdit->Text() != Text()) FEdit->SetText(Text());
    if (FWriteGuard) return;
    const std::string Typed = FEdit->Text();
    double Number = 0;
    // Unfinished or unreadable input leaves FValue alone and stays in the field until EditExit
    // replaces it.
    if (!FModel.IsNumText(Typed) || !FModel.Parse(Typed, Number)) return;
    const double Clamped = FModel.CheckValue(Number);
    // If a typed 150 is clamped to 100, OnChange comes only when FValue was not 100 already. The
    // text is corrected last, through WriteText, so the correction is not parsed again.
    if (Clamped != FValue) {
        FValue = Clamped;
        Change();
    }
    if (FModel.NeedsRewrite(Number, Clamped)) WriteText(FModel.Format(Clamped));
}

// ---- steps -----------------------------------------------------------------------------------------

void TspSkinSpinEdit::UpClick(TObject*) {
    // The value moves before the event, so the handler reads the new one.
    SetValue(FValue + Increment);
    if (OnUpButtonClick) OnUpButtonClick(this);
}

void TspSkinSpinEdit::DownClick(TObject*) {
    SetValue(FValue - Increment);
    if (OnDownButtonClick) OnDownButtonClick(this);
}

void TspSkinSpinEdit::Released(int Button) {
    if (Button == TspStepButtons::UpButton)
        UpClick(this);
    else
        DownClick(this);
}

// ---- the field's events ----------------------------------------------------------------------------

void TspSkinSpinEdit::EditKeyDown(TObject*, win::WORD& Key, TShiftState Shift) {
    // Key goes by reference, so the owner's handler can change it; the sender it sees is this
    // control, not the inner field.
    if (OnEditKeyDown) OnEditKeyDown(this, Key, Shift);
}

void TspSkinSpinEdit::EditKeyUp(TObject*, win::WORD& Key, TShiftState Shift) {
    if (OnEditKeyUp) OnEditKeyUp(this, Key, Shift);
}

void TspSkinSpinEdit::EditKeyPress(TObject*, char& Key) {
    if (OnEditKeyPress) OnEditKeyPress(this, Key);
}

void TspSkinSpinEdit::EditEnter(TObject*) {
    if (OnEditEnter) OnEditEnter(this);
    FFocused = true;
    UpdateFontColor();
    // Without an active picture the focus changes only the font colour, so a repaint is spared.
    if (Described() && !IsNullRect(FActiveSkinRect)) Repaint();
}

void TspSkinSpinEdit::EditExit(TObject*) {
    if (OnEditExit) OnEditExit(this);
    FFocused = false;
    UpdateFontColor();
    if (Described() && !IsNullRect(FActiveSkinRect)) Repaint();
    // The field shows the value again, whatever was left typed in it.
    const bool Was = FWriteGuard;
    // If 12 was typed and then made unreadable, FValue is still 12 and both texts return to it.
    // The guard stops TextChanged from parsing them.
    FWriteGuard = true;
    FEdit->SetText(FModel.Format(FValue));
    SetText(FEdit->Text());
    FWriteGuard = Was;
}

void TspSkinSpinEdit::EditMouseEnter(TObject*) {
    SetHot(true);
}

void TspSkinSpinEdit::EditMouseLeave(TObject*) {
    SetHot(false);
}

void TspSkinSpinEdit::SetHot(bool Value) {
    if (FHot == Value) return;
    // Recorded even with the focus, so that EditExit returns to the right look, hot or not.
    FHot = Value;
    if (FFocused) return; // the focused look stays
    UpdateFontColor();
    if (Described() && !IsNullRect(FActiveSkinRect)) Repaint();
}

void TspSkinSpinEdit::UpdateFontColor() {
    TColor C;
    if (!Described())
        C = Enabled() ? DefaultFont()->Color() : clGrayText;
    else if (!Enabled())
        C = FDisabledFontColor;
    else
        C = FHot || FFocused ? FActiveFontColor : FFontColor;
    if (FEdit->Font()->Color() != C) FEdit->Font()->SetColor(C);
}

void TspSkinSpinEdit::SetDefaultColor(TColor AValue) {
    FDefaultColor = AValue;
    // A skinned field is transparent; ChangeSkinData applies the stored colour once the skin is
    // gone.
    if (!Described()) FEdit->SetColor(AValue);
    Repaint();
}

// ---- skin and layout -------------------------------------------------------------------------------

void TspSkinSpinEdit::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    if (ControlIndex == -1) return;
    const auto* D = dynamic_cast<const TspDataSkinSpinEditControl*>(
        SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get());
    if (!D) {
        // A description of another kind: the built-in look.
        ControlIndex = -1;
        Picture = nullptr;
        return;
    }
    FActiveSkinRect = D->ActiveSkinRect;
    FFontName = D->FontName;
    FFontStyle = D->FontStyle;
    FFontHeight = D->FontHeight;
    FFontColor = D->FontColor;
    FActiveFontColor = D->ActiveFontColor;
    FDisabledFontColor = D->DisabledFontColor;
    FPictures.Take(*D);
    FLeftWidth = LTPoint.X;
    FRightWidth = SkinWidth() - RTPoint.X;
}

int TspSkinSpinEdit::EditTextHeight() const {
    // The screen's device context serves for measuring, so the field needs no window yet. The old
    // font goes back in before the context is released.
    win::HDC DC = win::GetDC(nullptr);
    win::HGDIOBJ Old = win::SelectObject(DC, win::ToObject(FEdit->Font()->Handle()));
    win::TEXTMETRIC Tm{};
    win::GetTextMetrics(DC, &Tm);
    win::SelectObject(DC, Old);
    win::ReleaseDC(nullptr, DC);
    return static_cast<int>(Tm.tmHeight);
}

void TspSkinSpinEdit::PlaceEdit(const TRect& R) {
    const int H = EditTextHeight();
    // Centred: a rectangle from 4 to 24 with text 13 high puts the field at 4 + 10 - 6 = 8.
    FEdit->SetBounds(R.Left, R.Top + R.Height() / 2 - H / 2, R.Width(), H);
}

void TspSkinSpinEdit::CalcRects() {
    // Covers calls before the constructor has made the field and after the destructor has dropped
    // it.
    if (!FEdit) return;
    const int W = Width(), H = Height();
    TspStepButtons::TButton& Up = FButtons[TspStepButtons::UpButton];
    TspStepButtons::TButton& Down = FButtons[TspStepButtons::DownButton];
    if (!Described()) {
        // At 120 by 20, the up button is 103 to 118 across and 2 to 10 down, the other 10 to 18
        // down, and the field is 101 wide.
        Up.R = TRect{W - kButtonColumn, kFrame, W - kFrame, H / 2};
        Down.R = TRect{W - kButtonColumn, H / 2, W - kFrame, H - kFrame};
        const int EH = EditTextHeight();
        FEdit->SetBounds(kFrame, H / 2 - EH / 2, W - kButtonColumn - kFrame, EH);
        return;
    }
    const int DW = W - SkinWidth();
    // Parts right of RTPoint stick to the right edge. A skin 100 wide shown at 150 moves a button
    // from 82 to 132; one left of the point stays.
    auto Moved = [&](TRect R) {
        if (R.Left > RTPoint.X) R = TRect{R.Left + DW, R.Top, R.Right + DW, R.Bottom};
        return R;
    };
    Up.R = Moved(FPictures.Up);
    Down.R = Moved(FPictures.Down);
    TRect EditRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom};
    if (!UseSkinSize) {
        const int DH = H - SkinHeight();
        EditRect.Bottom += DH;
        if (Down.R.Bottom < Up.R.Bottom) {
            // Side by side: both grow downwards.
            Up.R.Bottom += DH;
            Down.R.Bottom += DH;
        } else {
            // One above the other: split the column they fill in two equal halves.
            const TRect R{Up.R.Left, Up.R.Top, Down.R.Right, Down.R.Bottom + DH};
            // A column from 2 to 18 in a control 10 higher than the skin runs to 28 and splits at
            // 15.
            const int M = (R.Top + R.Bottom) / 2;
            Up.R = TRect{R.Left, R.Top, R.Right, M};
            Down.R = TRect{R.Left, M, R.Right, R.Bottom};
        }
    }
    PlaceEdit(EditRect);
}

void TspSkinSpinEdit::CalcSize(int& AWidth, int& AHeight) {
    if (UseSkinSize) {
        TspSkinCustomControl::CalcSize(AWidth, AHeight);
        return;
    }
    // Only the width is followed here, and the height stays as asked; CalcRects adds the extra
    // height itself.
    const int DW = AWidth - SkinWidth();
    NewLTPoint = LTPoint;
    NewRTPoint = TPoint{RTPoint.X + DW, RTPoint.Y};
    NewClRect = TRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom};
}

void TspSkinSpinEdit::SetControlRegion() {
    if (UseSkinSize) TspSkinCustomControl::SetControlRegion();
}

void TspSkinSpinEdit::ChangeSkinData() {
    TspSkinCustomControl::ChangeSkinData();
    // The font is settled before CalcRects, which measures it to place the field. UpdateFontColor
    // comes after both, because it picks the final colour for the hot, focused or disabled state.
    TFont* F = FEdit->Font();
    if (!Described()) {
        F->Assign(DefaultFont());
    } else if (UseSkinFont) {
        F->SetStyle(FFontStyle);
        F->SetColor(FFontColor);
        F->SetHeight(FFontHeight);
        F->SetName(FFontName);
    } else {
        F->Assign(DefaultFont());
        F->SetColor(FFontColor);
    }
    TspResourceStrData* Strings = SkinData() ? SkinData()->ResourceStrData() : nullptr;
    F->SetCharSet(Strings ? Strings->CharSet : DefaultFont()->CharSet());
    FEdit->SetEditTransparent(Described());
    if (!Described()) FEdit->SetColor(FDefaultColor);
    if (Described() && UseSkinSize) SetHeight(SkinHeight());
    CalcRects();
    UpdateFontColor();
    Repaint();
}

void TspSkinSpinEdit::DefaultFontChange() {
    if (!FEdit || (Described() && UseSkinFont)) return;
    FEdit->Font()->Assign(DefaultFont());
    // The new font may have another height, so the field is centred again.
    CalcRects();
}

void TspSkinSpinEdit::Invalidate() {
    TspSkinCustomControl::Invalidate();
    // The transparent field shows the control's background and must be drawn again with it.
    if (FEdit && Described()) FEdit->Invalidate();
}

// ---- painting --------------------------------------------------------------------------------------

void TspSkinSpinEdit::CreateControlDefaultImage(TBitmap* B) {
    CalcRects();
    TCanvas* C = B->Canvas();
    const TRect R = GetClientRect();
    C->Brush()->SetColor(FDefaultColor);
    C->FillRect(R);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(R);
    C->Brush()->SetColor(clBtnFace);
    C->FrameRect(TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1});
    for (int I : {TspStepButtons::UpButton, TspStepButtons::DownButton}) {
        const TRect& BR = FButtons[I].R;
        const TStepLook Look = StepLook(FButtons[I]);
        if (Look == TStepLook::Normal) {
            // The resting buttons have no frame of their own.
            C->Brush()->SetColor(clBtnFace);
            C->FillRect(BR);
            DrawArrowImage(C, BR, clBlack, I == TspStepButtons::UpButton ? kArrowUp : kArrowDown);
        } else {
            DrawDefaultStepButton(C, BR, Look, I == TspStepButtons::UpButton ? kArrowUp : kArrowDown);
        }
    }
}

void TspSkinSpinEdit::CreateControlSkinImage(TBitmap* B) {
    if (!Picture) {
        CreateControlDefaultImage(B);
        return;
    }
    CalcRects();
    const bool Active = (FHot || FFocused) && !IsNullRect(FActiveSkinRect);
    if (!UseSkinSize) {
        CreateStretchImage(B, Picture, Active ? FActiveSkinRect : SkinRect, ClRect, true);
        const TspDataSkinButtonControl* D = FindButtonData(SkinData(), "editbutton", "resizebutton");
        for (int I : {TspStepButtons::UpButton, TspStepButtons::DownButton})
            DrawResizeButton(B->Canvas(), SkinData(), D, FButtons[I].R, StepLook(FButtons[I]),
                             I == TspStepButtons::UpButton ? kArrowUp : kArrowDown);
        return;
    }
    if (Active)
        CreateHSkinImage(FLeftWidth, FRightWidth, B, Picture, FActiveSkinRect, Width(), Height(),
                         StretchEffect);
    else
        TspSkinCustomControl::CreateControlSkinImage(B);
    FPictures.Draw(B->Canvas(), Picture, FButtons);
}

// ---- mouse and messages ----------------------------------------------------------------------------

void TspSkinSpinEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FButtons.MouseDown(X, Y);
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TspSkinSpinEdit::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    FButtons.TestActive(X, Y);
}

void TspSkinSpinEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FButtons.MouseUp();
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TspSkinSpinEdit::CancelPress() {
    if (FButtons.Cancel()) Repaint();
}

void TspSkinSpinEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_ERASEBKGND:
        // Asked from outside its own painting (a picture of what lies under another control): the
        // control and its field's text.
        if (!InPaint && Message.WParam) {
            const auto DC = reinterpret_cast<win::HDC>(Message.WParam);
            Perform(win::WM_PAINT, Message.WParam, 0);
            const int Saved = win::SaveDC(DC);
            // The field paints from its own top-left corner, so the origin is moved there and the
            // clip cut to its size; RestoreDC undoes both.
            win::OffsetViewportOrgEx(DC, FEdit->Left(), FEdit->Top(), nullptr);
            win::IntersectClipRect(DC, 0, 0, FEdit->Width(), FEdit->Height());
            FEdit->Perform(win::WM_PAINT, Message.WParam, 0);
            win::RestoreDC(DC, Saved);
        }
        Message.Result = 1;
        return;
    case win::CM_MOUSEENTER:
        // LParam is nonzero when a child passes the message up; only the control's own is handled
        // here.
        if (Message.LParam == 0) {
            FButtons.MouseEnter();
            SetHot(true);
        }
        break;
    case win::CM_MOUSELEAVE:
        if (Message.LParam == 0) {
            win::POINT P{};
            win::GetCursorPos(&P);
            // Moving onto the field inside keeps the control hot.
            if (!FEdit->HandleAllocated() || win::WindowFromPoint(P) != FEdit->Handle()) SetHot(false);
            FButtons.MouseLeave();
        }
        break;
    default:
        break;
    }
    // The base class goes first, so the text, size and enabled state used below are already the
    // new ones.
    TspSkinCustomControl::WndProc(Message);
    switch (Message.Msg) {
    case win::CM_TEXTCHANGED:
        TextChanged();
        break;
    case win::WM_SIZE:
        CalcRects();
        break;
    case win::WM_SETFOCUS:
        // The control itself never keeps the focus: typing goes into the field.
        if (FEdit->CanFocus()) FEdit->SetFocus();
        break;
    case win::CM_ENABLEDCHANGED:
        // The field is a window of its own and does not follow the control's state by itself.
        FEdit->SetEnabled(Enabled());
        UpdateFontColor();
        Repaint();
        break;
    default:
        break;
    }
}
