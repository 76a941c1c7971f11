/*
 * Adds a hover glyph, a hideable caption and a drop-down menu to the speed button. Dispatch drives
 * the hover part: pointer entry saves Glyph and its cell count and shows the hot glyph, pointer
 * exit puts the saved pair back, and FSwapped records which of the two is showing. FShowCaption
 * decides whether text goes to the real caption or into FSaveCaption. The menu variant opens its
 * menu inside MouseDown and then finishes the press itself, with FSkipNextClick and FLastDrop
 * keeping the same gesture from clicking or reopening the menu.
 */
#include "rz/base/RzToolbarButton.h"

#include "platform/core/Clock.h"
#include "platform/core/Filer.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "rz/base/RzMenuDrop.h"

using namespace win;

namespace {
// Cells in a strip: width / height when that is 1..4, else 1.
TNumGlyphs CellsOf(TBitmap* B) {
    // The height test comes first because the modulo would divide by zero. A 48x16 strip gives 3;
    // 40x16 leaves a remainder of 8 and counts as one cell.
    if (B->Height() == 0 || B->Width() % B->Height() != 0) return 1;
    const int N = B->Width() / B->Height();
    return N >= 1 && N <= kMaxNumGlyphs ? N : 1;
}
} // namespace

TRzToolbarButton::TRzToolbarButton(TComponent* AOwner) : TSpeedButton(AOwner) {
    FHotGlyph = std::make_unique<TBitmap>();
    FHotGlyph->OnChange = [this](TObject*) { HotGlyphChanged(); };
    FSavedGlyph = std::make_unique<TBitmap>();
    SetFlat(true);
}

TRzToolbarButton::~TRzToolbarButton() = default;

void TRzToolbarButton::HotGlyphChanged() {
    // The count is derived anew from the picture's shape, so a value from SetHotNumGlyphs lasts
    // only until the glyph next changes.
    FHotNumGlyphs = CellsOf(FHotGlyph.get());
    Invalidate();
}

void TRzToolbarButton::SetHotGlyph(TBitmap* Value) {
    FHotGlyph->Assign(Value);
    HotGlyphChanged();
    FUseHotGlyph = true;
}

void TRzToolbarButton::SetHotNumGlyphs(TNumGlyphs Value) {
    if (FHotNumGlyphs == Value) return;
    FHotNumGlyphs = Value;
    Invalidate();
}

std::string TRzToolbarButton::GetCaption() {
    return FShowCaption ? Caption() : FSaveCaption;
}

void TRzToolbarButton::SetCaption(const std::string& Value) {
    if (FShowCaption)
        TControl::SetCaption(Value);
    else
        FSaveCaption = Value;
}

void TRzToolbarButton::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    if (!Value) {
        // The text is saved before the base caption is replaced, and FShowCaption stays true until
        // after that: if the base routes the new text through SetTextBuf, a false flag would send
        // it into FSaveCaption, over the text just saved.
        FSaveCaption = Caption();
        TControl::SetCaption("");
        FShowCaption = false;
    } else {
        FShowCaption = true;
        TControl::SetCaption(FSaveCaption);
    }
    Invalidate();
}

void TRzToolbarButton::SetTextBuf(const std::string& Value) {
    if (FShowCaption)
        TSpeedButton::SetTextBuf(Value);
    else
        FSaveCaption = Value;
}

void TRzToolbarButton::DefineProperties(TFiler* Filer) {
    TSpeedButton::DefineProperties(Filer);
    Filer->DefineProperty(
        "SaveCaption", [this](TReader* R) { FSaveCaption = R->ReadString(); },
        [this](TWriter* W) { W->WriteString(FSaveCaption); }, !FShowCaption);
}

void TRzToolbarButton::PutGlyphBack() {
    if (!FSwapped) return;
    FSwapped = false;
    // Glyph first, count second, so the saved count has the last word over one the glyph setter
    // may derive.
    SetGlyph(FSavedGlyph.get());
    SetNumGlyphs(FSavedNumGlyphs);
}

void TRzToolbarButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        if (Message.LParam != 0) break;
        FMouseOver = true;
        TSpeedButton::Dispatch(Message);
        if (OnMouseEnter) OnMouseEnter(this);
        // The FSwapped test matters when two entries arrive without an exit between them: the
        // second would save the hot glyph as the normal one.
        if (FUseHotGlyph && Enabled() && !FSwapped) {
            FSavedGlyph->Assign(Glyph());
            FSavedNumGlyphs = NumGlyphs();
            SetGlyph(FHotGlyph.get());
            SetNumGlyphs(FHotNumGlyphs);
            FSwapped = true;
            Repaint();
        }
        return;
    case CM_MOUSELEAVE:
        if (Message.LParam != 0) break;
        TSpeedButton::Dispatch(Message);
        if (OnMouseLeave) OnMouseLeave(this);
        // Cleared after the event, so an OnMouseLeave handler still reads MouseOver() as true.
        FMouseOver = false;
        if (FUseHotGlyph && Enabled() && FSwapped) {
            PutGlyphBack();
            Repaint();
        }
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
            if (GroupIndex() > 0) {
                SetDown(!Down());
                if (Down()) Repaint();
            }
            Click();
            Message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TSpeedButton::Dispatch(Message);
}

void TRzToolbarButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    const std::string Kept = Caption();
    TSpeedButton::ActionChange(Sender, CheckDefaults);
    auto* A = dynamic_cast<TCustomAction*>(Sender);
    if (!A) return;
    TCustomImageList* L = A->ActionList() ? A->ActionList()->Images() : nullptr;
    if (L && A->ImageIndex() >= 0 && A->ImageIndex() < L->Count()) {
        TBitmap B;
        B.SetSize(L->Width(), L->Height());
        B.Canvas()->Brush()->SetColor(clFuchsia);
        B.Canvas()->FillRect(TRect(0, 0, L->Width(), L->Height()));
        L->Draw(B.Canvas(), 0, 0, A->ImageIndex(), true);
        SetGlyph(&B);
    }
    if (FIgnoreActionCaption) TControl::SetCaption(Kept);
    // With CheckDefaults set, a button that is already down stays down even if the action is
    // unchecked; otherwise Down takes the action's Checked.
    if (!CheckDefaults || !Down()) SetDown(A->Checked());
}

TControlActionLinkClass TRzToolbarButton::GetActionLinkClass() {
    return [](TControl* C) { return new TRzToolbarButtonActionLink(static_cast<TRzToolbarButton*>(C)); };
}

TRzToolbarButtonActionLink::TRzToolbarButtonActionLink(TRzToolbarButton* AClient)
    : TControlActionLink(AClient), FButton(AClient) {}

bool TRzToolbarButtonActionLink::IsCaptionLinked() {
    return !FButton->IgnoreActionCaption() && TControlActionLink::IsCaptionLinked();
}

bool TRzToolbarButtonActionLink::IsCheckedLinked() {
    // Once Down and Checked differ, the link is cut and SetChecked does nothing until they agree
    // again.
    return TControlActionLink::IsCheckedLinked() && FButton->Down() == Custom()->Checked();
}

void TRzToolbarButtonActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FButton->SetDown(Value);
}

// ---- menu toolbar button ----------------------------------------------------------------------------
TRzMenuToolbarButton::TRzMenuToolbarButton(TComponent* AOwner) : TRzToolbarButton(AOwner) {
    // A quick second press then arrives as a plain press. As a double click its shift state would
    // fail the exact ssLeft test in MouseDown.
    ControlStyle.Exclude(csDoubleClicks);
    SetWidth(kDefaultWidth);
    SetMargin(2);
}

void TRzMenuToolbarButton::SetDropDownMenu(TPopupMenu* Value) {
    FDropDownMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TRzMenuToolbarButton::SetShowArrow(bool Value) {
    if (FShowArrow == Value) return;
    FShowArrow = Value;
    Invalidate();
}

void TRzMenuToolbarButton::Notification(TComponent* AComponent, TOperation Operation) {
    TRzToolbarButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TRzMenuToolbarButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzToolbarButton::MouseDown(Button, Shift, X, Y);
    // With the arrow shown, only a press on it opens the menu; the arrow is where it is drawn.
    const bool OnArrow = UseRightToLeftAlignment() ? X <= kArrowPart : X >= Width() - kArrowPart;
    if (!FDropDownMenu || Shift != TShiftState{ssLeft} || (FShowArrow && !OnArrow)) return;
    const std::uint32_t Now = GetTickCount();
    // FLastDrop is the time the last drop returned, so a press this soon after it closes the menu
    // for good instead of dropping it again. Unsigned subtraction survives the tick counter's
    // wrap, and 0 is reserved for no recent drop, hence the max with 1 below.
    if (FLastDrop != 0 && Now - FLastDrop < kRedropGuardMs) {
        FSkipNextClick = true;
        FLastDrop = 0;
        SetMouseCapture(false);
    } else {
        DoDropDown();
        // Set after DoDropDown, not before: for a grouped button DoDropDown calls Click itself,
        // and that click has to get through.
        FSkipNextClick = true;
        FLastDrop = std::max<std::uint32_t>(GetTickCount(), 1);
    }
    // Ends the press here instead of waiting for the real release. FSkipNextClick swallows the
    // Click this may raise.
    TSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TRzMenuToolbarButton::Click() {
    if (FSkipNextClick) {
        FSkipNextClick = false;
        return;
    }
    TRzToolbarButton::Click();
}

void TRzMenuToolbarButton::DoDropDown() {
    if (OnDropDown) OnDropDown(FDropDownMenu);
    DropMenuBelow(this, FDropDownMenu, UseRightToLeftAlignment());
    if (GroupIndex() > 0 && !Down()) Click();
}

void TRzMenuToolbarButton::Paint() {
    TRzToolbarButton::Paint();
    if (!FShowArrow) return;
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    const bool Pressed = FState == bsDown;
    auto Line = [C](TColor Color, int X1, int Y1, int X2, int Y2) {
        C->Pen()->SetColor(Color);
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    const bool Rtl = UseRightToLeftAlignment();
    if ((FMouseInControl && Enabled()) || !Flat()) {
        const int X = Rtl ? kArrowPart : R.Right - kArrowPart;
        if (Pressed)
            Line(clBtnShadow, X, R.Top + 1, X, R.Bottom - 1);
        else {
            Line(clBtnHighlight, X, R.Top + 1, X, R.Bottom - 1);
            Line(clBtnShadow, X - 1, R.Top + 1, X - 1, R.Bottom - 1);
        }
    }
    // The tip of a downward triangle. For a 40x25 button read left to right it is at X = 40 - 8 =
    // 32, Y = 12 + 2 = 14, with the base 3 pixels higher.
    int X = Rtl ? kArrowApex : R.Right - kArrowApex, Y = R.Top + R.Height() / 2 + 2;
    if (Pressed) {
        ++X;
        ++Y;
    }
    const TColor Color = Enabled() ? clWindowText : clBtnShadow;
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->Polygon({TPoint(X, Y), TPoint(X - 3, Y - 3), TPoint(X + 3, Y - 3)});
}
