/*
 * Runs a modal dialog that edits a live toolbar through a list whose row numbers double as indexes
 * into the toolbar's own control list. TRzToolbar::Customize hands over the toolbar first, because
 * placing the dialog and filling the list both depend on it, then positions, fills and shows the
 * form. From there the event handlers wired in the constructor take over: buttons and drops end in
 * MoveItem, check marks in LstControlsChange, and the combo box in CbxTextOptionsClick. The two
 * lists must stay in step, since painting and hiding look a control up by row number alone.
 */
#include "rz/controls/RzToolbarCustomize.h"

#include "rz/base/RzCommon.h"
#include "rz/base/RzGraphics.h"

using namespace win;

namespace {
// The columns add up to the form's client width of 337: the list ends at 8 + 225 = 233, the
// buttons start at 244 and end at 329, which leaves a margin of 8 on the right as on the left.
constexpr int kListLeft = 8, kListTop = 24, kListWidth = 225, kListHeight = 205, kItemHeight = 20;
constexpr int kButtonLeft = 244, kButtonWidth = 85, kButtonHeight = 25;
// Centres a 16-pixel picture in a 20-pixel row: (20 - 16) / 2 = 2.
constexpr int kPictureInset = 2;
// The background shows through when a row is painted: ListBoxDrawItem reads it back from the
// glyph's bottom left pixel, so the symbol must leave that corner unpainted.
constexpr TColor kPictureBackground = clFuchsia;

// The 16 x 16 spacer symbol, normal then disabled, side by side: brackets marking a gap and, for the
// grooved spacer, the groove between them.
std::unique_ptr<TBitmap> SpacerPicture(bool Grooved) {
    // The picture is 32 x 16, two cells of 16. ListBoxDrawItem relies on the normal cell being the
    // left one.
    constexpr int S = TRzFrmCustomizeToolbar::kPictureSize;
    auto B = std::make_unique<TBitmap>();
    B->SetSize(2 * S, S);
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(kPictureBackground);
    C->FillRect(TRect(0, 0, 2 * S, S));
    for (int Frame = 0; Frame < 2; ++Frame) {
        const int X0 = Frame * S;
        const TColor Ink = Frame == 0 ? clWindowText : clBtnShadow;
        auto Line = [C](TColor Color, int X1, int Y1, int X2, int Y2) {
            // LineTo stops short of its end point, so a line from row 3 to row 13 fills rows 3 to
            // 12. That is why the lower arms of the brackets lie on row 12 and not on row 13.
            C->Pen()->SetColor(Color);
            C->MoveTo(X1, Y1);
            C->LineTo(X2, Y2);
        };
        // Left bracket, right bracket.
        Line(Ink, X0 + 2, 3, X0 + 2, 13);
        Line(Ink, X0 + 3, 3, X0 + 5, 3);
        Line(Ink, X0 + 3, 12, X0 + 5, 12);
        Line(Ink, X0 + 13, 3, X0 + 13, 13);
        Line(Ink, X0 + 10, 3, X0 + 13, 3);
        Line(Ink, X0 + 10, 12, X0 + 13, 12);
        if (Grooved) {
            // Two adjacent columns, 7 dark and 8 light, make the groove look engraved. They cover
            // rows 2 to 13, one more than the brackets at either end.
            Line(clBtnShadow, X0 + 7, 2, X0 + 7, 14);
            Line(Frame == 0 ? clBtnHighlight : clBtnFace, X0 + 8, 2, X0 + 8, 14);
        }
    }
    return B;
}

// Holds the list's updates for the length of a move, whatever happens meanwhile.
class TListUpdate {
public:
    explicit TListUpdate(TRzCheckList* List) : FList(List) { FList->Items()->BeginUpdate(); }
    ~TListUpdate() {
        // The rows' pictures come from the toolbar's list and not from the items, so the whole
        // list is marked for repainting while updates are still held; EndUpdate then releases it.
        FList->Invalidate();
        FList->Items()->EndUpdate();
    }

private:
    // Not owned; the list has to outlive this object, which holds for the local use in MoveItem.
    TRzCheckList* FList;
};
} // namespace

// Creates the controls and wires their events, but leaves the list and combo box empty; captions
// and contents come from UpdateControls. The controls are owned by the form, so they are freed
// with it and the handlers may capture the form's pointer.
TRzFrmCustomizeToolbar::TRzFrmCustomizeToolbar(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Customize Toolbar");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetColor(clBtnFace);
    Font()->SetName("Verdana");
    Font()->SetHeight(-11);
    SetShowHint(true);
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);

    auto Place = [this](TControl* C, const char* Name, int L, int T, int W, int H) {
        C->SetName(Name);
        C->SetBounds(L, T, W, H);
        C->SetParent(this);
    };
    LblHint = new TRzLabel(this);
    Place(LblHint, "LblHint", 8, 8, LblHint->Width(), LblHint->Height());
    LstControls = new TRzCheckList(this);
    Place(LstControls, "LstControls", kListLeft, kListTop, kListWidth, kListHeight);
    LstControls->SetItemHeight(kItemHeight);
    // Automatic mode starts a drag from a mouse press without a call to BeginDrag. The
    // OnMouseDown, OnDragOver, OnDragDrop and OnEndDrag handlers below do the rest.
    LstControls->DragMode = dmAutomatic;
    LblTextOptions = new TRzLabel(this);
    Place(LblTextOptions, "LblTextOptions", 8, 236, LblTextOptions->Width(), LblTextOptions->Height());
    CbxTextOptions = new TRzComboBox(this);
    Place(CbxTextOptions, "CbxTextOptions", 8, 252, kListWidth, 21);
    CbxTextOptions->SetStyle(csDropDownList);
    BtnClose = new TButton(this);
    Place(BtnClose, "BtnClose", kButtonLeft, 24, kButtonWidth, kButtonHeight);
    // A nonzero ModalResult makes the click end ShowModal, so the button needs no handler.
    BtnClose->ModalResult = mrOk;
    BtnMoveUp = new TButton(this);
    Place(BtnMoveUp, "BtnMoveUp", kButtonLeft, 84, kButtonWidth, kButtonHeight);
    BtnMoveDown = new TButton(this);
    Place(BtnMoveDown, "BtnMoveDown", kButtonLeft, 116, kButtonWidth, kButtonHeight);
    BtnSpacer = new TSpeedButton(this);
    BtnGrooveSpacer = new TSpeedButton(this);
    for (bool Grooved : {false, true}) {
        TSpeedButton* B = Grooved ? BtnGrooveSpacer : BtnSpacer;
        Place(B, Grooved ? "BtnGrooveSpacer" : "BtnSpacer", 0, 0, 23, 22);
        // The two spacer buttons are never shown here. They serve as holders for the pictures that
        // ListBoxDrawItem puts beside spacer rows.
        B->SetVisible(false);
        B->Hint = Grooved ? "Add a Grooved Spacer" : "Add a Spacer";
        auto Picture = SpacerPicture(Grooved);
        B->SetGlyph(Picture.get());
        B->SetNumGlyphs(2);
    }
    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");
    Timer1->SetInterval(kScrollInterval);
    // Off until a drag comes near the top or bottom edge of the list; LstControlsDragOver switches
    // it on.
    Timer1->SetEnabled(false);

    BtnMoveUp->OnClick = [this](TObject* S) { BtnMoveUpClick(S); };
    BtnMoveDown->OnClick = [this](TObject* S) { BtnMoveDownClick(S); };
    LstControls->OnClick = [this](TObject* S) { LstControlsClick(S); };
    LstControls->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        LstControlsMouseDown(S, B, Sh, X, Y);
    };
    LstControls->OnDragOver = [this](TObject* S, TObject* Src, int X, int Y, TDragState St, bool& A) {
        LstControlsDragOver(S, Src, X, Y, St, A);
    };
    LstControls->OnDragDrop = [this](TObject* S, TObject* Src, int X, int Y) {
        LstControlsDragDrop(S, Src, X, Y);
    };
    LstControls->OnEndDrag = [this](TObject* S, TObject* T, int X, int Y) { LstControlsEndDrag(S, T, X, Y); };
    LstControls->OnDrawItem = [this](TWinControl* C, int I, TRect R, TOwnerDrawState St) {
        ListBoxDrawItem(C, I, R, St);
    };
    LstControls->OnChange = [this](TObject* S, int I, TCheckBoxState St) { LstControlsChange(S, I, St); };
    Timer1->SetOnTimer([this](TObject* S) { Timer1Timer(S); });
    CbxTextOptions->OnClick = [this](TObject* S) { CbxTextOptionsClick(S); };
}

// Stores both pointers without taking ownership or refreshing anything. Call it before Reposition,
// which otherwise returns at once, and before UpdateControls, which otherwise leaves the list
// empty.
void TRzFrmCustomizeToolbar::SetToolbar(TRzToolbar* Toolbar, TComponent* ToolbarOwner) {
    FToolbar = Toolbar;
    FToolbarOwner = ToolbarOwner;
}

// Picks an anchor next to the toolbar, converts it to screen coordinates, adds the fixed offset
// and then pulls the window back into the work area. With a top toolbar whose lower left corner is
// (0, 30) in an owner whose client area starts at (100, 200) on screen, the anchor is (100, 230)
// and the dialog goes to (115, 255).
void TRzFrmCustomizeToolbar::Reposition() {
    if (!FToolbar || !FToolbarOwner) return;
    const TRect R = FToolbar->BoundsRect();
    TPoint P(R.Left, R.Bottom);
    switch (FToolbar->Align()) {
    case alBottom:
        P = TPoint(R.Left, R.Top - Height() - kAnchorGap);
        break;
    case alLeft:
        P = TPoint(R.Right, R.Top);
        break;
    case alRight:
        P = TPoint(R.Left - Width() - kAnchorGap, R.Top);
        break;
    default:
        break; // above or free: below the toolbar's left end, as for the other alignments
    }
    // The toolbar's bounds are relative to its container, while the form is placed on the screen.
    // An owner that is not a control has no client area to convert from, so the point is then used
    // unchanged.
    if (auto* OwnerControl = dynamic_cast<TControl*>(FToolbarOwner)) P = OwnerControl->ClientToScreen(P);
    int L = std::max(P.X + kOffsetX, 0);
    int T = std::max(P.Y + kOffsetY, 0);
    const TRect WorkArea = GetDesktopClientRect();
    // The far edges are checked after the clamp to zero, so they win. With a work area ending at
    // 768 and a dialog 310 high, a top of 600 becomes 458.
    if (T + Height() > WorkArea.Bottom) T = WorkArea.Bottom - Height();
    if (L + Width() > WorkArea.Right) L = WorkArea.Right - Width();
    SetBounds(L, T, Width(), Height());
}

// Chooses the row's text by falling through from the most specific source: a tool button's
// caption, the fixed word for a spacer, the hint, and last the component name. A tool button
// without a caption therefore shows its hint. A spacer never gets as far as its hint, and a null
// control gives an empty text.
std::string TRzFrmCustomizeToolbar::ItemText(TControl* Control) {
    if (!Control) return "";
    if (dynamic_cast<TRzToolButton*>(Control) && !Control->Caption().empty()) return Control->Caption();
    if (dynamic_cast<TRzSpacer*>(Control)) return "Spacer";
    if (!Control->Hint.empty()) return Control->Hint;
    return Control->Name();
}

void TRzFrmCustomizeToolbar::UpdateControls(TRzCustomizeCaptions* Captions, bool ShowTextOptions) {
    using C = TRzCustomizeCaptions;
    SetCaption(Captions->Caption(C::ciTitle));
    LblHint->SetCaption(Captions->Caption(C::ciHint));
    BtnClose->SetCaption(Captions->Caption(C::ciClose));
    BtnMoveUp->SetCaption(Captions->Caption(C::ciMoveUp));
    BtnMoveDown->SetCaption(Captions->Caption(C::ciMoveDown));
    LblTextOptions->SetCaption(Captions->Caption(C::ciTextOptions));
    CbxTextOptions->Items()->Clear();
    // The order matters: an entry's position is used directly as the TRzToolbarTextOptions value,
    // here when selecting and in CbxTextOptionsClick when reading back. A new entry has to keep
    // both sequences aligned.
    for (auto I : {C::ciNoTextLabels, C::ciShowTextLabels, C::ciSelectiveTextOnRight})
        CbxTextOptions->Items()->Add(Captions->Caption(I));
    if (FToolbar && FToolbar->TextOptions() != ttoCustom)
        CbxTextOptions->SetItemIndex(FToolbar->TextOptions());
    // Without the text options the form ends just below the list: with the constructor's bounds,
    // 24 + 205 + 8 = 237 instead of 280.
    if (!ShowTextOptions) {
        CbxTextOptions->SetVisible(false);
        LblTextOptions->SetVisible(false);
        SetClientHeight(LstControls->Top() + LstControls->Height() + kBottomGap);
    }
    LstControls->Items()->Clear();
    if (!FToolbar) return;
    TRzToolbarControlList* List = FToolbar->ToolbarControls();
    // Adds a row even for an entry whose control is null, with empty text and no check mark.
    // Skipping it would shift the later rows against the toolbar's list.
    for (int I = 0; I < List->Count(); ++I) {
        TControl* Ctl = List->Items(I)->Control;
        LstControls->AddEx(ItemText(Ctl), Ctl && Ctl->Visible(), true);
    }
    // An empty list leaves both buttons disabled. Otherwise the first row is selected and
    // EnableMoveButtons refines the state, so a single row also ends with both disabled.
    const bool Any = LstControls->Items()->Count() > 0;
    BtnMoveUp->SetEnabled(Any);
    BtnMoveDown->SetEnabled(Any);
    if (Any) {
        LstControls->SetItemIndex(0);
        EnableMoveButtons(0);
    }
}

// Disables the direction in which the row cannot move. With four rows, index 0 allows only down,
// index 3 only up, and 1 or 2 both.
void TRzFrmCustomizeToolbar::EnableMoveButtons(int Index) {
    BtnMoveUp->SetEnabled(Index > 0);
    BtnMoveDown->SetEnabled(Index < LstControls->Items()->Count() - 1);
}

// The common end of button moves and drops. It uses FToolbar unchecked because UpdateControls adds
// rows only when a toolbar is set, and callers pass indexes of existing rows.
void TRzFrmCustomizeToolbar::MoveItem(int From, int To) {
    {
        TListUpdate Hold(LstControls);
        LstControls->Items()->Move(From, To);
        // The same pair of indexes goes to both lists, which keeps row and entry numbers equal.
        // The held updates keep the list from being painted between the two moves, when text and
        // picture would disagree.
        FToolbar->ToolbarControls()->Move(From, To);
        FToolbar->PositionControls();
        LstControls->SetItemIndex(To);
    }
    EnableMoveButtons(To);
}

void TRzFrmCustomizeToolbar::BtnMoveUpClick(TObject*) {
    const int I = LstControls->ItemIndex();
    // The index is -1 when nothing is selected, so the test covers that case as well as the first
    // row.
    if (I > 0) MoveItem(I, I - 1);
}

void TRzFrmCustomizeToolbar::BtnMoveDownClick(TObject*) {
    const int I = LstControls->ItemIndex();
    if (I >= 0 && I < LstControls->Items()->Count() - 1) MoveItem(I, I + 1);
}

void TRzFrmCustomizeToolbar::LstControlsClick(TObject*) {
    EnableMoveButtons(LstControls->ItemIndex());
}

void TRzFrmCustomizeToolbar::LstControlsMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // The starting row has to be saved now, because LstControlsDragOver moves the selection along
    // with the pointer and ItemIndex no longer tells where the drag began.
    FDragStart = LstControls->ItemIndex();
}

void TRzFrmCustomizeToolbar::LstControlsDragOver(TObject*, TObject* Source, int X, int Y, TDragState,
                                                 bool& Accept) {
    // Gives -1 where there is no row, for instance below the last one. The selection then stays
    // where it was and the drop is refused.
    FDragTarget = LstControls->ItemAtPos(TPoint(X, Y), true);
    if (FDragTarget >= 0) LstControls->SetItemIndex(FDragTarget);
    Accept = Source == LstControls && FDragTarget >= 0;
    const int Row = LstControls->ItemHeight();
    // The scroll zones are one row high at each edge. For a list 205 high with rows of 20, Y above
    // 185 scrolls down, Y below 20 scrolls up, and anything between stops the timer.
    if (Y > LstControls->Height() - Row) {
        FScrollDirection = sdScrollDown;
        Timer1->SetEnabled(true);
    } else if (Y < Row) {
        FScrollDirection = sdScrollUp;
        Timer1->SetEnabled(true);
    } else
        Timer1->SetEnabled(false);
}

void TRzFrmCustomizeToolbar::LstControlsDragDrop(TObject*, TObject* Source, int X, int Y) {
    const int Target = LstControls->ItemAtPos(TPoint(X, Y), true);
    if (Source != LstControls || Target < 0 || FDragStart < 0) return;
    // The dragged row takes the target's index: dropping row 1 on row 3 turns A B C D into A C D
    // B.
    MoveItem(FDragStart, Target);
}

void TRzFrmCustomizeToolbar::LstControlsEndDrag(TObject*, TObject*, int, int) {
    // A drag can end with the pointer still in a scroll zone; without this the list would go on
    // scrolling afterwards.
    Timer1->SetEnabled(false);
}

// Scrolls one row per tick, up to ten a second at the 100 ms interval, even when the pointer
// rests. It reads TopIndex back after the step and switches itself off once the end in that
// direction is reached.
void TRzFrmCustomizeToolbar::Timer1Timer(TObject*) {
    const int Top = LstControls->TopIndex();
    if (FScrollDirection == sdScrollUp) {
        if (Top > 0) LstControls->SetTopIndex(Top - 1);
        if (LstControls->TopIndex() <= 0) Timer1->SetEnabled(false);
    } else {
        if (Top < LstControls->Items()->Count() - 1) LstControls->SetTopIndex(Top + 1);
        if (LstControls->TopIndex() >= LstControls->Items()->Count() - 1) Timer1->SetEnabled(false);
    }
}

// Paints one row: background, then a picture chosen by the control's type, then the text. An index
// without an entry leaves the control null, the type tests all fail, and just the text is drawn.
void TRzFrmCustomizeToolbar::ListBoxDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* C = LstControls->Canvas();
    C->FillRect(Rect);
    TControl* Ctl = nullptr;
    if (FToolbar && Index >= 0 && Index < FToolbar->ToolbarControls()->Count())
        Ctl = FToolbar->ToolbarControls()->Items(Index)->Control;
    const int X = Rect.Left + kPictureInset, Y = Rect.Top + kPictureInset;
    auto DrawFirstFrame = [C, X, Y](TBitmap* Glyph, int Cells, TColor Transparent) {
        if (Glyph->Empty() || Cells < 1) return;
        // Takes the leftmost cell, the normal state: a 32-pixel glyph with two cells gives a width
        // of 16. The test above keeps a cell count of zero from reaching this division.
        const int W = Glyph->Width() / Cells, H = Glyph->Height();
        DrawTransparentBitmap(C, Glyph, TRect(X, Y, X + W, Y + H), TRect(0, 0, W, H), Transparent);
    };
    if (auto* TB = dynamic_cast<TRzToolButton*>(Ctl)) {
        if (TCustomImageList* L = TB->ImageList(); L && TB->ImageIndex() >= 0)
            L->Draw(C, X, Y, TB->ImageIndex(), true);
    } else if (auto* SB = dynamic_cast<TSpeedButton*>(Ctl)) {
        TBitmap* G = SB->Glyph();
        // The bottom left pixel names the colour to leave out, the usual convention for button
        // glyphs.
        if (!G->Empty()) DrawFirstFrame(G, SB->NumGlyphs(), G->Canvas()->Pixels(0, G->Height() - 1));
    } else if (auto* Sp = dynamic_cast<TRzSpacer*>(Ctl)) {
        // One key serves both spacer pictures because SpacerPicture fills them with the same
        // background.
        TBitmap* Key = BtnSpacer->Glyph();
        DrawFirstFrame((Sp->Grooved() ? BtnGrooveSpacer : BtnSpacer)->Glyph(), 2,
                       Key->Canvas()->Pixels(0, Key->Height() - 1));
    }
    TRect T = Rect;
    T.Left = Rect.Left + kTextIndent;
    // Measuring a fixed text with a tall letter and a descender puts the text of all rows at the
    // same height. In a row of 20, a text height of 14 gives an offset of 3.
    const int TextTop = Rect.Top + (LstControls->ItemHeight() - C->TextHeight("Pp")) / 2;
    // Set after the background fill, so that the text is drawn over it without a box of its own.
    C->Brush()->SetStyle(bsClear);
    C->TextRect(T, T.Left + kPictureInset, TextTop, LstControls->Items()->Get(Index));
}

// Shows the control for cbChecked and hides it for any other state. An entry with a null control
// is passed over, but the toolbar is still laid out again.
void TRzFrmCustomizeToolbar::LstControlsChange(TObject*, int Index, TCheckBoxState NewState) {
    if (!FToolbar || Index < 0 || Index >= FToolbar->ToolbarControls()->Count()) return;
    if (TControl* Ctl = FToolbar->ToolbarControls()->Items(Index)->Control)
        Ctl->SetVisible(NewState == cbChecked);
    FToolbar->PositionControls();
}

void TRzFrmCustomizeToolbar::CbxTextOptionsClick(TObject*) {
    const int I = CbxTextOptions->ItemIndex();
    // The range test keeps out -1, the index without a selection, before the position is cast to
    // the enumeration.
    if (FToolbar && I >= ttoNoTextLabels && I <= ttoSelectiveTextOnRight)
        FToolbar->SetTextOptions(static_cast<TRzToolbarTextOptions>(I));
}

// ---- the toolbar's entry point ----------------------------------------------------------------------
void TRzToolbar::Customize(bool ShowTextOptions) {
    TRzFrmCustomizeToolbar Dialog(Application);
    Dialog.SetToolbar(this, Owner());
    Dialog.Reposition();
    Dialog.UpdateControls(CustomizeCaptions(), ShowTextOptions);
    Dialog.ShowModal();
}
