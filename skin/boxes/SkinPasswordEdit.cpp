/*
 * Edits a line of text that is shown only as a row of equal shapes, with its own caret, selection,
 * scrolling and clipboard paste. Keys, mouse and paste end in SetText for the content and
 * SetCaretPosition for the view; SetText calls Change when the text differs, and that clamps the
 * caret again. FCaret counts the characters before the caret, from 0, while FFirstVisible is the
 * 1-based number of the leftmost character drawn. FSelLength is signed and runs from FSelAnchor to
 * the fixed end of the selection. Painting derives its geometry from these fields through GetCharX
 * and GetSelRect.
 */
#include "skin/boxes/SkinPasswordEdit.h"

#include "platform/core/Text.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Messages.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinListData.h"

#include <algorithm>

namespace {
constexpr int kPasswordEditWidth = 121;
constexpr int kPasswordEditHeight = 21;
constexpr int kTextInset = 2;   // the text area keeps this far from the frame
constexpr int kCaretMargin = 4; // a caret without a skin is this much shorter than the control
constexpr int kShapeInset = 2;  // a shape keeps this far from its cell's sides
constexpr int kVkV = 'V';
constexpr char kFirstPrintable = 32;

bool OnlyShift(TShiftState S) {
    return S.Contains(ssShift) && !S.Contains(ssCtrl) && !S.Contains(ssAlt);
}
// AltGr arrives as Ctrl with Alt, so a character typed with it is not taken for a shortcut.
bool OnlyCtrl(TShiftState S) {
    return S.Contains(ssCtrl) && !S.Contains(ssShift) && !S.Contains(ssAlt);
}
} // namespace

TspSkinPasswordEdit::TspSkinPasswordEdit(TComponent* AOwner) : TspSkinCustomControl(AOwner) {
    ControlStyle.Exclude(csSetCaption);
    ControlStyle.Include(csCaptureMouse);
    SkinDataName = "edit";
    SetWidth(kPasswordEditWidth);
    SetHeight(kPasswordEditHeight);
    SetTabStop(true);
    SetCursor(crIBeam);
    SetColor(clWindow);
}

// ---- properties ------------------------------------------------------------------------------------

void TspSkinPasswordEdit::SetText(const std::string& Value) {
    // Refused text leaves the old text, caret and selection alone.
    if (!ValidText(Value)) return;
    const std::string Old = FText;
    FText = FCharCase == ecUpperCase   ? AnsiUpperCase(Value)
            : FCharCase == ecLowerCase ? AnsiLowerCase(Value)
                                       : Value;
    Invalidate();
    // Compared after the case mapping: setting "ABC" over "ABC", or "abc" under ecUpperCase,
    // repaints but reports no change.
    if (FText != Old) Change();
}

void TspSkinPasswordEdit::Change() {
    Perform(win::CM_CHANGED, 0, 0);
    // A shorter text can leave the caret past its end; this clamps it and scrolls the view to
    // match.
    if (Enabled() && HandleAllocated()) SetCaretPosition(FCaret);
    if (OnChange) OnChange(this);
}

void TspSkinPasswordEdit::SetPasswordKind(TspPasswordKind Value) {
    FPasswordKind = Value;
    Invalidate();
}

void TspSkinPasswordEdit::SetTextAlignment(TAlignment Value) {
    FTextAlignment = Value;
    Invalidate();
}

void TspSkinPasswordEdit::SetCharCase(TEditCharCase Value) {
    FCharCase = Value;
    // The text is sent through SetText again to be mapped. Going back to ecNormal does not bring
    // the earlier case back.
    if (Value != ecNormal && !FText.empty()) SetText(FText);
}

void TspSkinPasswordEdit::SetHideSelection(bool Value) {
    FHideSelection = Value;
    Invalidate();
}

void TspSkinPasswordEdit::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (!Skinned()) Invalidate();
}

void TspSkinPasswordEdit::SetCursor(TCursor Value) {
    TspSkinCustomControl::SetCursor(Value == crDefault ? crIBeam : Value);
}

// ---- geometry --------------------------------------------------------------------------------------

TRect TspSkinPasswordEdit::GetEditRect() const {
    if (!Skinned()) return TRect{kTextInset, kTextInset, Width() - kTextInset, Height() - kTextInset};
    TRect R = NewClRect;
    R.Left += kTextInset;
    // Without the skin font the control keeps its own height, so the client bottom moves by the
    // difference: a picture 21 high in a control 30 high adds 9.
    if (!UseSkinFont) R.Bottom += Height() - FNormalRect.Height();
    return R;
}

int TspSkinPasswordEdit::Clamp(int Position) const {
    return std::clamp(Position, 0, static_cast<int>(FText.size()));
}

int TspSkinPasswordEdit::AlignOffset() const {
    const TRect R = GetEditRect();
    // Four cells of 10 in a width of 100 leave 60 free: the offset is 60 for right alignment and
    // 30 for centre. Text that fills or overflows the area gets no offset, since scrolling takes
    // over.
    const int Free = R.Width() - static_cast<int>(FText.size()) * GetPasswordCharWidth();
    if (Free <= 0) return 0;
    if (FTextAlignment == taRightJustify) return Free;
    if (FTextAlignment == taCenter) return Free / 2;
    return 0;
}

int TspSkinPasswordEdit::GetCharX(int Position) const {
    int X = GetEditRect().Left;
    // Position 0 maps to the left edge however far the view is scrolled. Otherwise, with
    // FFirstVisible 3 and cells of 10, position 2 is at offset 0 and position 5 at 30.
    if (Position > 0) X += GetPasswordCharWidth() * (Clamp(Position) - FFirstVisible + 1);
    return X + AlignOffset();
}

int TspSkinPasswordEdit::GetCoordinatePosition(int X) const {
    if (FText.empty()) return FFirstVisible - 1;
    X -= AlignOffset();
    // The inverse of GetCharX, rounding down to the cell's left side: with no alignment offset, a
    // left edge at 2, cells of 10 and FFirstVisible 1, X = 25 gives position 2. Clicks outside the
    // text are clamped to its ends.
    return Clamp(FFirstVisible - 1 + (X - GetEditRect().Left) / GetPasswordCharWidth());
}

TRect TspSkinPasswordEdit::GetSelRect() const {
    const TRect E = GetEditRect();
    TRect R = E;
    R.Left = std::max(E.Left, GetCharX(GetSelStart()));
    R.Right = std::min(E.Right, GetCharX(GetSelStart() + GetSelLength()));
    // A selection scrolled wholly out of view would give a negative width; it becomes an empty
    // rectangle.
    if (R.Right < R.Left) R.Right = R.Left;
    return R;
}

// ---- caret and selection ---------------------------------------------------------------------------

int TspSkinPasswordEdit::GetSelStart() const {
    if (FSelLength > 0) return FSelAnchor;
    // A negative length means the anchor is the right end: anchor 5 and length -2 start at 3.
    if (FSelLength < 0) return FSelAnchor + FSelLength;
    return FCaret;
}

void TspSkinPasswordEdit::SetSelStart(int Value) {
    if (Value == FSelAnchor) return;
    FSelLength = 0;
    FSelAnchor = Value;
    SetCaretPosition(Value);
    Invalidate();
}

void TspSkinPasswordEdit::SetSelLength(int Value) {
    if (Value == FSelLength) return;
    FSelLength = Value;
    Invalidate();
}

void TspSkinPasswordEdit::SetCaretPosition(int Value) {
    FCaret = Clamp(Value);
    const int Length = static_cast<int>(FText.size());
    // With room for 50 pixels, cells of 10 and the caret at 7, FFirstVisible moves from 1 to 3, so
    // characters 3 to 7 fit. The test against Length ends the loop when the area is narrower than
    // a cell.
    if (FFirstVisible < FCaret + 1) {
        // Scrolls right until the cells up to the caret fit.
        const int Room = GetEditRect().Width();
        const int Cell = GetPasswordCharWidth();
        while ((FCaret - FFirstVisible + 1) * Cell > Room && FFirstVisible < Length)
            ++FFirstVisible;
    } else {
        // Moving left shows the character just before the caret as the first cell. At position 0
        // there is none, and 1 is the lowest value FFirstVisible may take.
        FFirstVisible = FCaret == 0 ? 1 : FCaret;
    }
    Invalidate();
    // Without a selection the anchor travels with the caret, which is where MoveCaret starts a new
    // selection from.
    if (FSelLength == 0) FSelAnchor = FCaret;
    // The system caret belongs to the focused window, so an unfocused control only records the
    // position.
    if (Focused()) win::SetCaretPos(GetCharX(FCaret), GetEditRect().Top);
}

void TspSkinPasswordEdit::MoveCaret(int To, bool Extend) {
    const int Old = FCaret;
    To = Clamp(To);
    if (Extend) {
        // The anchor follows the caret; the other end stays where it was.
        FSelLength -= To - Old;
        FSelAnchor = To;
    } else {
        FSelLength = 0;
    }
    SetCaretPosition(To);
    Invalidate();
}

void TspSkinPasswordEdit::SelectAll() {
    SetCaretPosition(static_cast<int>(FText.size()));
    SetSelStart(0);
    // Set last, because SetSelStart clears the length when it moves the anchor.
    SetSelLength(static_cast<int>(FText.size()));
    Invalidate();
}

void TspSkinPasswordEdit::SelectWord() {
    // The word under the caret (or the one before a space) with the spaces after it; the caret ends
    // at its end, the fixed end of the selection at its start.
    int Start = FCaret;
    if (Start < static_cast<int>(FText.size()) && FText[Start] != ' ') {
        while (Start > 0 && FText[Start - 1] != ' ')
            --Start;
    } else {
        Start = GetPrivWordBeging(Start);
    }
    // In "ab cd" with the caret at 1, Start is 0 and End is 3, which gives anchor 3 and length -3.
    const int End = GetNextWordBeging(Start);
    FSelAnchor = End;
    FSelLength = Start - End;
    SetCaretPosition(End);
    Invalidate();
}

int TspSkinPasswordEdit::GetPrivWordBeging(int P) const {
    P = Clamp(P);
    // Spaces before P are skipped first, then the word: in "ab  cd" position 4 leads to 0, and 6
    // leads to 4.
    while (P > 0 && FText[P - 1] == ' ')
        --P;
    while (P > 0 && FText[P - 1] != ' ')
        --P;
    return P;
}

int TspSkinPasswordEdit::GetNextWordBeging(int P) const {
    const int Length = static_cast<int>(FText.size());
    P = Clamp(P);
    while (P < Length && FText[P] != ' ')
        ++P;
    while (P < Length && FText[P] == ' ')
        ++P;
    return P;
}

// ---- editing ---------------------------------------------------------------------------------------

void TspSkinPasswordEdit::InsertText(const std::string& S) {
    if (ReadOnly) return;
    const int Start = GetSelStart();
    std::string T = FText;
    T.replace(Start, GetSelLength(), S);
    // Cleared only after the replacement was built, since the selection's start and length are
    // needed for it, and before SetText, whose Change moves the caret.
    FSelLength = 0;
    // An insertion that would exceed the limit is refused whole, not cut: with MaxLength 8 and six
    // characters held, inserting three adds nothing. A limit of 0 means none.
    if (MaxLength > 0 && static_cast<int>(T.size()) > MaxLength) {
        Invalidate();
        return;
    }
    SetText(T);
    SetCaretPosition(Start + static_cast<int>(S.size()));
}

void TspSkinPasswordEdit::ClearSelection() {
    if (ReadOnly) return;
    const int Start = GetSelStart();
    std::string T = FText;
    T.erase(Start, GetSelLength());
    FSelLength = 0;
    SetText(T);
    SetCaretPosition(Start);
}

void TspSkinPasswordEdit::PasteFromClipboard() {
    if (ReadOnly) return;
    // Line breaks and tabs have no place in a password: what typing refuses, paste drops too.
    std::string S = Clipboard()->AsText();
    S.erase(std::remove_if(S.begin(), S.end(),
                           [](char C) { return static_cast<unsigned char>(C) < kFirstPrintable; }),
            S.end());
    InsertText(S);
}

void TspSkinPasswordEdit::InsertAfter(int Position, const std::string& S, bool Select) {
    std::string Part = S;
    // Here the new part is cut to the room left: with MaxLength 8 and six characters held, only
    // two of S go in. The max with 0 covers a text already over the limit.
    if (MaxLength > 0) Part = Part.substr(0, std::max(0, MaxLength - static_cast<int>(FText.size())));
    Position = Clamp(Position);
    std::string T = FText;
    T.insert(Position, Part);
    SetText(T);
    if (!Select) return;
    SetSelStart(Position);
    SetSelLength(static_cast<int>(Part.size()));
    FCaret = Position + static_cast<int>(Part.size());
}

void TspSkinPasswordEdit::DeleteFrom(int Start, int Count, bool Select) {
    std::string T = FText;
    // Start is 1-based, so 1 deletes from the first character. A Count reaching past the end
    // deletes up to the end.
    const int From = Clamp(Start - 1);
    T.erase(From, std::max(0, Count));
    SetText(T);
    if (!Select) return;
    FSelLength = 0;
    SetSelStart(From);
}

// ---- keys and mouse --------------------------------------------------------------------------------

void TspSkinPasswordEdit::KeyDown(win::WORD& Key, TShiftState Shift) {
    TspSkinCustomControl::KeyDown(Key, Shift);
    const int Old = FCaret;
    const bool Extend = Shift.Contains(ssShift);
    const bool Ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case win::VK_BACK:
    case win::VK_DELETE:
        if (ReadOnly) break;
        if (GetSelLength() != 0) {
            ClearSelection();
        } else if (Key == win::VK_DELETE && Old < static_cast<int>(FText.size())) {
            SetText(std::string(FText).erase(Old, 1));
        } else if (Key == win::VK_BACK && Old > 0) {
            // The caret moves before the text changes, because SetText leads to Change, which
            // places the caret from FCaret. In "abcd" with the caret at 2, it goes to 1 and "acd"
            // remains.
            FCaret = Old - 1;
            SetText(std::string(FText).erase(Old - 1, 1));
        }
        break;
    case win::VK_END:
        MoveCaret(static_cast<int>(FText.size()), Extend);
        break;
    case win::VK_HOME:
        MoveCaret(0, Extend);
        break;
    case win::VK_LEFT:
        // At the left end this asks for -1, which MoveCaret clamps to 0.
        MoveCaret(Ctrl ? GetPrivWordBeging(Old) : Old - 1, Extend);
        break;
    case win::VK_RIGHT:
        MoveCaret(Ctrl ? GetNextWordBeging(Old) : Old + 1, Extend);
        break;
    case win::VK_INSERT:
        if (OnlyShift(Shift)) PasteFromClipboard();
        break;
    case kVkV:
        if (OnlyCtrl(Shift)) PasteFromClipboard();
        break;
    default:
        break;
    }
    SetCaretPosition(FCaret);
}

void TspSkinPasswordEdit::KeyPress(char& Key) {
    TspSkinCustomControl::KeyPress(Key);
    // Control codes stop here: Backspace (8) and Ctrl+V (22) also arrive as characters after
    // KeyDown has dealt with them. The unsigned cast keeps bytes above 127 from counting as
    // negative and being dropped.
    if (static_cast<unsigned char>(Key) >= kFirstPrintable && !ReadOnly) InsertChar(Key);
}

void TspSkinPasswordEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    // Has to come before the caret is placed: gaining the focus runs WM_SETFOCUS, which puts the
    // caret at 0 and may select everything, and the click then overrides both.
    if (CanFocus() && !Focused()) SetFocus();
    if (Button != mbLeft) return;
    FMouseSelecting = true;
    FSelLength = 0;
    SetCaretPosition(GetCoordinatePosition(X));
    Invalidate();
}

void TspSkinPasswordEdit::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    if (!FMouseSelecting) return;
    int To = GetCoordinatePosition(X);
    // Past the right edge one more: the view scrolls on while the button is held there.
    if (X > GetEditRect().Right) ++To;
    // Always extends, so the point where the button went down stays the fixed end of the
    // selection.
    MoveCaret(To, true);
}

void TspSkinPasswordEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    FMouseSelecting = false;
}

// ---- caret -----------------------------------------------------------------------------------------

void TspSkinPasswordEdit::CreateEditCaret() {
    int H = Height() - kCaretMargin;
    if (Skinned()) {
        TRect Source = NewClRect;
        if (!UseSkinFont) Source.Bottom += Height() - FNormalRect.Height();
        H = Source.Height();
    }
    // Width 0 asks Windows for its default caret width. A new caret starts hidden, so ShowCaret
    // has to follow.
    win::CreateCaret(Handle(), nullptr, 0, H);
    ShowCaret();
}

void TspSkinPasswordEdit::ShowCaret() {
    if (HandleAllocated()) win::ShowCaret(Handle());
}

void TspSkinPasswordEdit::HideCaret() {
    if (HandleAllocated()) win::HideCaret(Handle());
}

void TspSkinPasswordEdit::Loaded() {
    TspSkinCustomControl::Loaded();
    HideCaret();
}

void TspSkinPasswordEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_GETDLGCODE:
        TspSkinCustomControl::Dispatch(Message);
        // Replaces the inherited answer so that a dialog leaves arrows and characters to this
        // control. Tab is not asked for and still moves the focus.
        Message.Result = win::DLGC_WANTARROWS | win::DLGC_WANTCHARS;
        return;
    case win::WM_LBUTTONDBLCLK:
        TspSkinCustomControl::Dispatch(Message);
        // Ends any drag the click began, so a small move before the button is released does not
        // alter the word selection.
        FMouseSelecting = false;
        SelectWord();
        return;
    case win::WM_SETFOCUS:
        TspSkinCustomControl::Dispatch(Message);
        // The skin data is read before the caret is made, because its height depends on the client
        // rectangle.
        GetSkinData();
        CreateEditCaret();
        SetCaretPosition(0);
        if (AutoSelect) SelectAll();
        Invalidate();
        return;
    case win::WM_KILLFOCUS:
        TspSkinCustomControl::Dispatch(Message);
        win::DestroyCaret();
        Invalidate();
        return;
    case win::CM_FONTCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        if (Focused()) {
            win::DestroyCaret();
            CreateEditCaret();
            SetCaretPosition(FCaret);
        }
        return;
    case win::CM_TEXTCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        FText = Text();
        // The old selection's ends refer to the replaced text and might lie beyond the new one.
        FSelLength = 0;
        Invalidate();
        return;
    case win::CM_ENABLEDCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        if (HandleAllocated()) Invalidate();
        return;
    case win::CM_MOUSEENTER:
    case win::CM_MOUSELEAVE:
        TspSkinCustomControl::Dispatch(Message);
        FMouseIn = Message.Msg == win::CM_MOUSEENTER;
        if (!Focused()) Invalidate();
        return;
    default:
        break;
    }
    TspSkinCustomControl::Dispatch(Message);
}

// ---- skin and painting -----------------------------------------------------------------------------

void TspSkinPasswordEdit::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    const TspDataSkinEditControl* D = nullptr;
    if (ControlIndex != -1)
        D = dynamic_cast<const TspDataSkinEditControl*>(
            SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get());
    if (!D || !Picture) {
        // No description of an edit, or one without a picture: the built-in look.
        ControlIndex = -1;
        return;
    }
    FNormalRect = D->SkinRect;
    // A description without an active picture uses the normal one for the hot look too.
    FActiveRect = IsNullRect(D->ActiveSkinRect) ? D->SkinRect : D->ActiveSkinRect;
    FLeftWidth = D->LTPoint.X;
    // RTPoint.X is measured from the picture's left: in a picture 100 wide, 90 gives a right end
    // of 10.
    FRightWidth = D->SkinRect.Width() - D->RTPoint.X;
    FFontColor = D->FontColor;
    FActiveFontColor = D->ActiveFontColor;
    FDisabledFontColor = D->DisabledFontColor;
}

void TspSkinPasswordEdit::CalcSize(int& AWidth, int& AHeight) {
    // Saved first because the inherited method may overwrite the height through its reference.
    // Without the skin font the asked height is put back.
    const int Asked = AHeight;
    TspSkinCustomControl::CalcSize(AWidth, AHeight);
    if (!UseSkinFont) AHeight = Asked;
}

void TspSkinPasswordEdit::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect R{0, 0, Width(), Height()};
    C->Brush()->SetColor(FDefaultColor);
    C->FillRect(R);
    C->Brush()->SetColor(clBtnShadow);
    // The two one-pixel frames together take up the margin of kTextInset, so the text area starts
    // right inside them.
    C->FrameRect(R);
    C->Brush()->SetColor(clBtnFace);
    C->FrameRect(TRect{1, 1, R.Right - 1, R.Bottom - 1});
    DrawText(C);
}

void TspSkinPasswordEdit::CreateControlSkinImage(TBitmap* B) {
    const TRect R = Hot() ? FActiveRect : FNormalRect;
    if (UseSkinFont) {
        CreateHSkinImage(FLeftWidth, FRightWidth, B, Picture, R, Width(), Height(), StretchEffect);
    } else {
        // The skin picture is composed at its own height first and then stretched to the
        // control's, so only this last step changes it vertically.
        TBitmap Strip;
        Strip.SetPixelFormat(pf32bit);
        Strip.SetSize(Width(), R.Height());
        CreateHSkinImage(FLeftWidth, FRightWidth, &Strip, Picture, R, Width(), R.Height(), StretchEffect);
        B->Canvas()->StretchDraw(TRect{0, 0, Width(), Height()}, &Strip);
    }
    DrawText(B->Canvas());
}

void TspSkinPasswordEdit::DrawText(TCanvas* C) {
    const bool ShowSelection = Focused() || !FHideSelection;
    const TRect E = GetEditRect();
    const TRect Sel = GetSelRect();
    if (ShowSelection && GetSelLength() > 0) {
        // Filled before the characters, which would otherwise be covered.
        C->Brush()->SetColor(clHighlight);
        C->FillRect(Sel);
    }
    const int Cell = GetPasswordCharWidth();
    const int Length = static_cast<int>(FText.size());
    int X = GetCharX(0);
    // Only whole cells are drawn: in an area 50 wide with cells of 10 and FFirstVisible 3,
    // characters 3 to 7 of a longer text appear.
    for (int I = FFirstVisible; I <= Length && X + Cell <= E.Right; ++I, X += Cell)
        DrawPasswordChar(TRect{X, E.Top, X + Cell, E.Bottom}, false, C);
    if (!ShowSelection || GetSelLength() == 0) return;
    // The selected characters again, in the selection's colour, from the first visible one on.
    const int First = std::max(GetSelStart() + 1, FFirstVisible);
    // Character numbers are 1-based: a selection starting at 2 with length 3 covers characters 3
    // to 5.
    const int Last = GetSelStart() + GetSelLength();
    X = Sel.Left;
    for (int I = First; I <= Last && X + Cell <= Sel.Right; ++I, X += Cell)
        DrawPasswordChar(TRect{X, E.Top, X + Cell, E.Bottom}, true, C);
}

// Receives a cell and no character, so the drawing depends on the position alone. The disabled
// colour outranks the selection colour, which outranks the normal and hot ones.
void TspSkinPasswordEdit::DrawPasswordChar(const TRect& Cell, bool Selected, TCanvas* C) {
    TColor Colour;
    if (!Enabled())
        Colour = Skinned() ? FDisabledFontColor : clGrayText;
    else if (Selected)
        Colour = clHighlightText;
    else if (!Skinned())
        Colour = DefaultFont()->Color();
    else
        Colour = Hot() ? FActiveFontColor : FFontColor;
    // A square of about the cell's width less the insets, in the middle of the cell's height.
    const int W = Cell.Width(), H = Cell.Height();
    // In a cell 10 wide and 20 high DY is 7, leaving a shape 6 by 6.
    const int DY = (H - W) / 2 + kShapeInset;
    const TRect S{Cell.Left + kShapeInset, Cell.Top + DY, Cell.Right - kShapeInset, Cell.Bottom - DY};
    C->Pen()->SetColor(Colour);
    C->Brush()->SetColor(Colour);
    switch (FPasswordKind) {
    case pkRoundRect:
        C->RoundRect(S.Left, S.Top, S.Right, S.Bottom, S.Width() / 2, S.Height() / 2);
        break;
    case pkRect:
        C->FillRect(S);
        break;
    case pkTriangle: {
        // An odd width, so the apex sits on a pixel column in the middle.
        const int Side = S.Width() % 2 == 0 ? S.Width() + 1 : S.Width();
        // For the same cell the shape's 6 becomes a side of 7: L is 1 from the cell's left, the
        // base runs from 1 to 7 and the apex sits at 4.
        const int L = Cell.Left + (W - Side) / 2;
        const int T = Cell.Top + (H - Side) / 2;
        const int R = L + Side - 1, B = T + Side - 1;
        C->Polygon({TPoint{L + Side / 2, T}, TPoint{R, B}, TPoint{L, B}});
        break;
    }
    }
}
