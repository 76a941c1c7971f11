/*
 * Lays out a toolbar's children from an ordered list of entries, in rows or columns, and keeps
 * that order through form streaming and a saved layout. While the form loads, nothing is listed or
 * placed; the names read from the stream wait until Loaded turns them into controls and runs the
 * first layout. After that, inserted or removed children, margins, orientation and row height lead
 * back to PositionControls, which walks the list and may resize the toolbar. Button settings are
 * kept on the toolbar and sent to the children as messages, and a text option sets several of them
 * in one go. Saving and restoring need a TRzRegIniFile to be assigned first.
 */
#include "rz/controls/RzToolbar.h"

#include "platform/core/Exception.h"
#include "platform/gui/ControlBar.h"
#include "platform/gui/Messages.h"
#include "platform/win/Geometry.h"
#include "platform/win/WindowApi.h"
#include "rz/base/RzThemeSrv.h"
#include "rz/base/RzToolbarButton.h"

#include <algorithm>
#include <cctype>

using namespace win;

namespace {
// The length test comes first because std::equal reads as many characters from B as A has. The
// casts matter too: std::tolower is undefined for negative char values other than EOF.
bool SameText(const std::string& A, const std::string& B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               return std::tolower(static_cast<unsigned char>(X)) ==
                      std::tolower(static_cast<unsigned char>(Y));
           });
}

// Button size, layout, captions and row thickness (horizontal, vertical) of each text option.
struct TextOptionRow {
    TButtonLayout Layout;
    int Width, Height;
    bool Captions;
};
// Indexed directly by the TRzToolbarTextOptions value, so the rows must stay in enum order.
// ttoCustom (3) has no row, and callers must rule it out before indexing.
constexpr TextOptionRow kTextOptionRows[] = {
    {blGlyphLeft, 25, 25, false}, // ttoNoTextLabels
    {blGlyphTop, 60, 40, true},   // ttoShowTextLabels
    {blGlyphLeft, 60, 25, true},  // ttoSelectiveTextOnRight
};

const char* const kCaptionNames[] = {"Title",        "Hint",           "Close",
                                     "MoveUp",       "MoveDown",       "TextOptions",
                                     "NoTextLabels", "ShowTextLabels", "SelectiveTextOnRight"};
const char* const kDefaultCaptions[] = {"Customize Toolbar",
                                        "Uncheck to hide control",
                                        "Close",
                                        "Move Up",
                                        "Move Down",
                                        "Text Options",
                                        "No text labels",
                                        "Show text labels",
                                        "Selective text on right"};
} // namespace

// ---- spacer -----------------------------------------------------------------------------------------
TRzSpacer::TRzSpacer(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, kDefaultWidth, kDefaultHeight);
}

void TRzSpacer::SetGrooved(bool Value) {
    if (FGrooved == Value) return;
    FGrooved = Value;
    Invalidate();
}

void TRzSpacer::SetOrientation(TOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // Turning an 8 by 25 spacer gives 25 by 8. While loading, the swap is skipped, so the stream's
    // own width and height stand whichever property is read first.
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TRzSpacer::Paint() {
    if (!FGrooved) return;
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    // The shape decides the direction of the groove, not FOrientation: the default 8 by 25 spacer
    // gets a vertical line, and a square one does too.
    const bool Wide = R.Width() > R.Height();
    if (ThemeServices()->ThemesEnabled()) {
        RECT WR = R;
        ThemeServices()->DrawElement(
            C->Handle(), GetElementDetails(Wide ? ttbSeparatorVertNormal : ttbSeparatorNormal), WR);
        return;
    }
    // LineTo leaves out its end point, so passing R.Right or R.Bottom draws up to the last pixel
    // inside the spacer.
    auto Line = [C](TColor Color, int X1, int Y1, int X2, int Y2) {
        C->Pen()->SetColor(Color);
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    if (Wide) {
        // Two adjacent lines, dark then light, give the etched look. With a height of 8 the shadow
        // falls on Y = 3 and the highlight on Y = 4, either side of the middle.
        const int Y = R.Top + R.Height() / 2 - 1;
        Line(clBtnShadow, R.Left + 1, Y, R.Right, Y);
        Line(clBtnHighlight, R.Left + 1, Y + 1, R.Right, Y + 1);
    } else {
        const int X = R.Left + R.Width() / 2 - 1;
        Line(clBtnShadow, X, R.Top + 1, X, R.Bottom);
        Line(clBtnHighlight, X + 1, R.Top + 1, X + 1, R.Bottom);
    }
}

// ---- control list -----------------------------------------------------------------------------------
int TRzToolbarControlList::IndexOf(TControl* Control) const {
    for (int I = 0; I < Count(); ++I)
        if (FItems[I]->Control == Control) return I;
    return -1;
}

int TRzToolbarControlList::IndexOfName(const std::string& Name) const {
    // A live control's current name wins over the name kept in the entry, so a control renamed
    // after it was added is found under its new name.
    for (int I = 0; I < Count(); ++I)
        if (SameText(FItems[I]->Control ? FItems[I]->Control->Name() : FItems[I]->Name, Name)) return I;
    return -1;
}

// Both add methods create entries through this virtual, so a derived list can hold a richer entry
// type.
std::unique_ptr<TRzToolbarControl> TRzToolbarControlList::CreateToolbarControl() {
    return std::make_unique<TRzToolbarControl>();
}

// Control must not be null, since its name is read. A control already listed keeps its place,
// which lets callers add freely without disturbing the order. The match is by pointer, so an entry
// holding just a name does not count.
int TRzToolbarControlList::AddControl(TControl* Control) {
    const int I = IndexOf(Control);
    if (I >= 0) return I;
    auto E = CreateToolbarControl();
    E->Control = Control;
    E->Name = Control->Name();
    FItems.push_back(std::move(E));
    return Count() - 1;
}

// The entry has no control, so it keeps a place in the order and is written to the stream, but
// PositionControls passes over it.
int TRzToolbarControlList::AddControlName(const std::string& Name) {
    const int I = IndexOfName(Name);
    if (I >= 0) return I;
    auto E = CreateToolbarControl();
    E->Name = Name;
    FItems.push_back(std::move(E));
    return Count() - 1;
}

// Frees the entry and leaves the control itself alone. Callers use the result to tell whether the
// layout has changed.
int TRzToolbarControlList::RemoveControl(TControl* Control) {
    const int I = IndexOf(Control);
    if (I >= 0) FItems.erase(FItems.begin() + I);
    return I;
}

int TRzToolbarControlList::RemoveControlName(const std::string& Name) {
    const int I = IndexOfName(Name);
    if (I >= 0) FItems.erase(FItems.begin() + I);
    return I;
}

// NewIndex is the position in the finished list: with A, B, C, D, Move(0, 2) gives B, C, A, D.
// Both indexes are checked before anything changes, so a raised error leaves the list as it was.
void TRzToolbarControlList::Move(int CurIndex, int NewIndex) {
    if (CurIndex < 0 || CurIndex >= Count()) throw EListError(ErrorText::kListIndexError, {CurIndex});
    if (NewIndex < 0 || NewIndex >= Count()) throw EListError(ErrorText::kListIndexError, {NewIndex});
    auto E = std::move(FItems[CurIndex]);
    FItems.erase(FItems.begin() + CurIndex);
    // The list is one shorter here, so the highest NewIndex allowed, Count() - 1 before the erase,
    // equals its end and appends.
    FItems.insert(FItems.begin() + NewIndex, std::move(E));
}

void TRzToolbarControlList::ReadControls(TReader* Reader) {
    // Names are only collected, because the controls they refer to may not have been read yet. A
    // non-null vector, even an empty one, also records that the stream held a list, which
    // ControlsAreLoaded tests.
    FLoadedNames = std::make_unique<std::vector<std::string>>();
    Reader->ReadListBegin();
    while (!Reader->EndOfList())
        FLoadedNames->push_back(Reader->ReadIdent());
    Reader->ReadListEnd();
}

void TRzToolbarControlList::WriteControls(TWriter* Writer) {
    Writer->WriteListBegin();
    for (const auto& E : FItems)
        Writer->WriteIdent(E->Control ? E->Control->Name() : E->Name);
    Writer->WriteListEnd();
}

void TRzToolbarControlList::ControlsAreLoaded(TComponent* Owner, TWinControl* Toolbar) {
    // Without a stored list, every child is taken in the toolbar's own child order. With one,
    // unnamed children are added only if a named control turns out to sit on another parent.
    bool AppendAll = !FLoadedNames;
    if (FLoadedNames) {
        for (const std::string& Name : *FLoadedNames) {
            auto* C = dynamic_cast<TControl*>(Owner ? Owner->FindComponent(Name) : nullptr);
            if (!C) continue; // names that match no control are skipped
            if (C->Parent() != Toolbar) {
                RemoveControlName(Name);
                AppendAll = true;
                continue;
            }
            // Carries the stored name to AssignElements, which does nothing in the base entry and
            // is the hook for derived entries with more data.
            TRzToolbarControl Stored;
            Stored.Name = Name;
            // The stored order holds because the toolbar adds no children while loading; a control
            // already listed would keep its old index.
            const int I = AddControl(C);
            FItems[I]->AssignElements(&Stored);
        }
        // Once used, the names are dropped, so a later call takes the path that appends all
        // children.
        FLoadedNames.reset();
    }
    // Children already listed are left where they are, so this only fills in the missing ones at
    // the end.
    if (AppendAll)
        for (int I = 0; I < Toolbar->ControlCount(); ++I)
            AddControl(Toolbar->Controls(I));
}

// ---- customisation captions -------------------------------------------------------------------------
TRzCustomizeCaptions::TRzCustomizeCaptions() {
    for (int I = 0; I < ciCount; ++I)
        FCaptions[I] = kDefaultCaptions[I];
}

// Index counts from 1. Any call marks the whole set as changed, even with an equal text, so all
// the captions are then stored. Reading from a stream also comes through here, so loaded captions
// are stored again on the next save.
void TRzCustomizeCaptions::SetCaption(TIndex Index, const std::string& Value) {
    FCaptions[Index - 1] = Value;
    FStoreCaptions = true;
}

void TRzCustomizeCaptions::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TRzCustomizeCaptions*>(Source);
    if (!S) {
        TPersistent::Assign(Source);
        return;
    }
    for (int I = 0; I < ciCount; ++I)
        FCaptions[I] = S->FCaptions[I];
    // The flag is copied with the texts, so a copy of an untouched set still counts as untouched.
    FStoreCaptions = S->FStoreCaptions;
}

void TRzCustomizeCaptions::DefineProperties(TFiler* Filer) {
    for (int I = 0; I < ciCount; ++I)
        Filer->DefineProperty(
            kCaptionNames[I],
            [this, I](TReader* R) { SetCaption(static_cast<TIndex>(I + 1), R->ReadString()); },
            [this, I](TWriter* W) { W->WriteString(FCaptions[I]); }, FStoreCaptions);
}

// ---- toolbar ----------------------------------------------------------------------------------------
TRzToolbar::TRzToolbar(TComponent* AOwner) : TRzCustomPanel(AOwner) {
    // Created before the size and border calls below, as those may lead to a layout that walks
    // this list.
    FToolbarControls = std::make_unique<TRzToolbarControlList>();
    FBackground = std::make_unique<TBitmap>();
    FBackground->OnChange = [this](TObject*) { Invalidate(); };
    FCustomizeCaptions = std::make_unique<TRzCustomizeCaptions>();
    FImageChangeLink = std::make_unique<TChangeLink>();
    FImageChangeLink->OnChange = [this](TObject*) { Repaint(); };
    // The base setters are named outright because the toolbar's own versions clear FAutoStyle,
    // which must stay on until a user of the class sets a border. TControl::SetAlign below
    // likewise bypasses the toolbar's own SetAlign.
    TRzCustomPanel::SetBorderInner(fsNone);
    TRzCustomPanel::SetBorderOuter(fsGroove);
    TRzCustomPanel::SetBorderSides(TSides{sdTop});
    SetBorderWidth(0);
    ShowDockClientCaptions = false;
    FullRepaint = false;
    SetBounds(Left(), Top(), kDefaultSize, kDefaultSize);
    TControl::SetAlign(alTop);
}

TRzToolbar::~TRzToolbar() {
    // The image list can outlive the toolbar and would otherwise keep a pointer to a change link
    // that is about to be freed.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

// Perform calls each child directly, without the message queue. Setters store the new value first,
// so a child that asks the toolbar while handling the message sees it.
void TRzToolbar::Notify(UINT Msg) {
    for (int I = 0; I < ControlCount(); ++I)
        Controls(I)->Perform(Msg, 0, 0);
}

// A button setting changed on its own no longer matches a preset, so the choice becomes ttoCustom.
// The flag suppresses this while SetTextOptions makes the same changes itself.
void TRzToolbar::ButtonSettingChanged() {
    if (!FSettingTextOptions) FTextOptions = ttoCustom;
}

void TRzToolbar::SetShowButtonCaptions(bool Value) {
    if (FShowButtonCaptions == Value) return;
    FShowButtonCaptions = Value;
    Notify(kRzToolbarShowCaptionChanged);
    ButtonSettingChanged();
}

void TRzToolbar::SetButtonLayout(TButtonLayout Value) {
    if (FButtonLayout == Value) return;
    FButtonLayout = Value;
    Notify(kRzToolbarButtonLayoutChanged);
    ButtonSettingChanged();
}

void TRzToolbar::SetButtonWidth(int Value) {
    if (FButtonWidth == Value) return;
    FButtonWidth = Value;
    Notify(kRzToolbarButtonSizeChanged);
    ButtonSettingChanged();
}

void TRzToolbar::SetButtonHeight(int Value) {
    if (FButtonHeight == Value) return;
    FButtonHeight = Value;
    Notify(kRzToolbarButtonSizeChanged);
    ButtonSettingChanged();
}

void TRzToolbar::SetTextOptions(TRzToolbarTextOptions Value) {
    if (FTextOptions == Value) return;
    // Must be set before the setters run, or the first changed setting would turn the choice just
    // made into ttoCustom.
    FSettingTextOptions = true;
    try {
        FTextOptions = Value;
        // ttoCustom changes no sizes, and the test also keeps the index inside the three-row
        // table.
        if (Value != ttoCustom) {
            const TextOptionRow& Row = kTextOptionRows[Value];
            SetButtonLayout(Row.Layout);
            UpdateButtonSize(Row.Width, Row.Height, Row.Captions);
        }
    } catch (...) {
        // If the flag stayed set after an exception, later changes to single settings would no
        // longer switch the choice to ttoCustom.
        FSettingTextOptions = false;
        throw;
    }
    FSettingTextOptions = false;
}

void TRzToolbar::UpdateButtonSize(int W, int H, bool ShowCaptions) {
    SetShowButtonCaptions(ShowCaptions);
    SetButtonWidth(W);
    SetButtonHeight(H);
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* B = dynamic_cast<TRzToolbarButton*>(Controls(I))) {
            B->SetBounds(B->Left(), B->Top(), W, H);
            B->SetShowCaption(ShowCaptions);
            // The layout follows from the height: 60 by 40 with captions puts the glyph on top,
            // while 60 by 25 keeps it on the left.
            B->SetLayout(ShowCaptions && H > kCaptionBelowHeight ? blGlyphTop : blGlyphLeft);
        }
    // Rows are stacked across the orientation, so 60 by 40 buttons need a thickness of 40 in a
    // horizontal toolbar and 60 in a vertical one.
    SetRowHeight(FOrientation == orVertical ? W : H);
}

void TRzToolbar::SetImages(TCustomImageList* Value) {
    // The change link leaves the old list before FImages is overwritten, since the old pointer is
    // needed to unregister it.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        // Asks to be told when the list is destroyed, even if it has another owner, so that
        // Notification can clear the pointer.
        FImages->FreeNotification(this);
    }
    Invalidate();
}

void TRzToolbar::SetBackground(TBitmap* Value) {
    // The bitmap object stays the same and only its content changes, so the OnChange handler set
    // in the constructor remains attached and triggers the repaint.
    FBackground->Assign(Value);
}

void TRzToolbar::SetRegIniFile(TRzRegIniFile* Value) {
    FRegIniFile = Value;
    if (Value) Value->FreeNotification(this);
}

void TRzToolbar::Notification(TComponent* AComponent, TOperation Operation) {
    TRzCustomPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The list is already past its own destructor here and has let go of our change link itself.
    if (AComponent == FImages) {
        FImages = nullptr;
        Invalidate();
    }
    if (AComponent == FRegIniFile) FRegIniFile = nullptr;
    // During the toolbar's own destruction the entry list must not be touched. Otherwise a removed
    // component leads to a new layout only if it was actually listed.
    if (auto* C = dynamic_cast<TControl*>(AComponent);
        C && !ComponentState().Contains(csDestroying) && FToolbarControls->RemoveControl(C) >= 0)
        PositionControls();
}

void TRzToolbar::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_CONTROLLISTCHANGE && !ComponentState().Contains(csDestroying)) {
        auto* C = reinterpret_cast<TControl*>(Message.WParam);
        TRzCustomPanel::Dispatch(Message);
        // A nonzero LParam means the control is being inserted, zero that it is being removed.
        if (Message.LParam) {
            // Adding children as they are read would fix their order by creation and defeat the
            // stored one, so Loaded does it afterwards.
            if (!ComponentState().Contains(csLoading)) {
                FToolbarControls->AddControl(C);
                PositionControls();
            }
        } else if (FToolbarControls->RemoveControl(C) >= 0)
            PositionControls();
        return;
    }
    TRzCustomPanel::Dispatch(Message);
    if (Message.Msg == CM_VISIBLECHANGED) VisibleChanged();
}

void TRzToolbar::VisibleChanged() {
    if (OnVisibleChanged) OnVisibleChanged(this);
}

void TRzToolbar::SetMargin(int Value) {
    if (FMargin == Value) return;
    FMargin = Value;
    PositionControls();
}

void TRzToolbar::SetTopMargin(int Value) {
    if (FTopMargin == Value) return;
    FTopMargin = Value;
    PositionControls();
}

void TRzToolbar::SetRowHeight(int Value) {
    if (FRowHeight == Value) return;
    FRowHeight = Value;
    PositionControls();
}

void TRzToolbar::SetWrapControls(bool Value) {
    if (FWrapControls == Value) return;
    FWrapControls = Value;
    PositionControls();
}

void TRzToolbar::SetOrientation(TOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* S = dynamic_cast<TRzSpacer*>(Controls(I))) S->SetOrientation(Value);
    PositionControls();
}

void TRzToolbar::SetShowDivider(bool Value) {
    if (FShowDivider == Value) return;
    FShowDivider = Value;
    // The divider is the outer border itself. Going through the base setter leaves FAutoStyle on,
    // so the border still follows the alignment.
    TRzCustomPanel::SetBorderOuter(Value ? fsGroove : fsNone);
    Invalidate();
}

void TRzToolbar::SetBorderInner(TFrameStyleEx Value) {
    if (Value == BorderInner()) return;
    TRzCustomPanel::SetBorderInner(Value);
    // A border chosen explicitly ends automatic styling; otherwise the next SetAlign or Loaded
    // would overwrite it. The two setters below do the same.
    FAutoStyle = false;
}

void TRzToolbar::SetBorderOuter(TFrameStyleEx Value) {
    if (Value == BorderOuter()) return;
    TRzCustomPanel::SetBorderOuter(Value);
    FAutoStyle = false;
}

void TRzToolbar::SetBorderSides(TSides Value) {
    if (Value == BorderSides()) return;
    TRzCustomPanel::SetBorderSides(Value);
    FAutoStyle = false;
}

void TRzToolbar::AdjustStyle(TAlign Value) {
    TRzCustomPanel::SetBorderInner(fsNone);
    TRzCustomPanel::SetBorderOuter(FShowDivider ? fsGroove : fsNone);
    // The top side serves alTop and every alignment not tested below.
    TSides Sides{sdTop};
    if (Value == alBottom) Sides = TSides{sdBottom};
    if (Value == alLeft) Sides = TSides{sdLeft};
    if (Value == alRight) Sides = TSides{sdRight};
    TRzCustomPanel::SetBorderSides(Sides);
    Invalidate();
}

void TRzToolbar::SetAlign(TAlign Value) {
    if (FAutoStyle) AdjustStyle(Value);
    TControl::SetAlign(Value);
    if (FAutoResize) {
        if (Value == alLeft || Value == alRight)
            SetWidth(kDefaultSize);
        else
            SetHeight(kDefaultSize);
    }
}

void TRzToolbar::CheckAutoResize(bool& Value) {
    if (Value && Parent()) {
        // The class name is compared as exact text, so a class derived from either one does not
        // match. The check can only turn Value off, never on.
        const std::string Name = Parent()->ClassName();
        if (Name == "TPageScroller" || Name == "TToolbar") Value = false;
    }
}

void TRzToolbar::SetParent(TWinControl* AParent) {
    TRzCustomPanel::SetParent(AParent);
    // Passes the field itself, so a parent of that kind clears FAutoResize for good; moving to
    // another parent later does not bring it back.
    CheckAutoResize(FAutoResize);
}

void TRzToolbar::SetAutoResize(bool Value) {
    // Runs before the comparison, so asking for true on such a parent becomes false and usually
    // ends at the next line.
    CheckAutoResize(Value);
    if (FAutoResize == Value) return;
    FAutoResize = Value;
    PositionControls();
}

void TRzToolbar::Loaded() {
    // The base call has to come first: it ends the loading state, during which PositionControls
    // returns at once. The list is then filled before the layout that reads it.
    TRzCustomPanel::Loaded();
    if (Owner()) FToolbarControls->ControlsAreLoaded(Owner(), this);
    PositionControls();
    if (FAutoStyle) AdjustStyle(Align());
}

void TRzToolbar::DefineProperties(TFiler* Filer) {
    TRzCustomPanel::DefineProperties(Filer);
    Filer->DefineProperty(
        "ToolbarControls", [this](TReader* R) { FToolbarControls->ReadControls(R); },
        [this](TWriter* W) { FToolbarControls->WriteControls(W); }, FToolbarControls->Count() > 0);
}

// Replaces the inherited alignment entirely, so the children's own Align settings do not place
// them; the list order does. A child not yet listed is appended first.
void TRzToolbar::AlignControls(TControl* AControl, TRect&) {
    if (ComponentState().Contains(csLoading)) return;
    if (AControl && AControl->Parent() == this) FToolbarControls->AddControl(AControl);
    PositionControls();
}

// ---- positioning ------------------------------------------------------------------------------------
void TRzToolbar::PositionControl(TControl* Control, int Row, int Thickness, int& Position) {
    if (FOrientation == orHorizontal) {
        // Centres the control on its row. For row 2, thickness 25, top margin 2, row height 25 and
        // a control 21 high: 25 + 2 + 12 - 10 = 29.
        const int T = (Row - 1) * Thickness + FTopMargin + FRowHeight / 2 - Control->Height() / 2;
        // Right-to-left controls are measured from the right edge: in a toolbar 200 wide, a 25
        // wide control at Position 4 gets a left edge of 171.
        const int L = Control->UseRightToLeftAlignment() ? Width() - Control->Width() - Position : Position;
        Control->SetBounds(L, T, Control->Width(), Control->Height());
        // No gap is added between neighbours; spacing comes from spacers placed in the list.
        Position += Control->Width();
    } else {
        const int L = (Row - 1) * Thickness + FMargin + FRowHeight / 2 - Control->Width() / 2;
        Control->SetBounds(L, Position, Control->Width(), Control->Height());
        Position += Control->Height();
    }
}

void TRzToolbar::PositionControls() {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    const bool Horizontal = FOrientation == orHorizontal;
    int Position = FMargin, Row = 1, Widest = 0;
    bool Wrapped = false;
    int Thickness = CalculateRowHeight(1);
    const bool Designing = ComponentState().Contains(csDesigning);
    for (int I = 0; I < FToolbarControls->Count(); ++I) {
        TControl* C = FToolbarControls->Items(I)->Control;
        // Entries without a control, controls being destroyed and hidden ones take up no room. In
        // the designer hidden controls are placed as well, so they can be reached.
        if (!C || C->ComponentState().Contains(csDestroying) || !(C->Visible() || Designing)) continue;
        const int Extent = Horizontal ? C->Width() : C->Height();
        const int Room = (Horizontal ? Width() : Height()) - FMargin;
        // With width 100 and margin 4, Room is 96: three 25 wide controls end at 79, and a fourth
        // would end at 104, so it wraps. The test against FMargin keeps a control too long for any
        // row from leaving an empty row before it.
        if (FWrapControls && Position != FMargin && Room < Position + Extent) {
            Widest = std::max(Widest, Position);
            Position = FMargin;
            ++Row;
            Wrapped = true;
            // Asked again for each row because a derived class may override CalculateRowHeight.
            Thickness = CalculateRowHeight(Row);
        }
        PositionControl(C, Row, Thickness, Position);
    }
    if (!FAutoResize) return;
    const TAlign A = Align();
    const bool Side = A == alLeft || A == alRight;
    const bool Edge = A == alTop || A == alBottom;
    // Which dimension follows the rows depends on the docked side. A horizontal toolbar at the top
    // with two rows of 25 and a top margin of 2 becomes 54 high; a vertical one at the left with
    // one column becomes 25 + 2 + 2 = 29 wide. Other alignments keep their size.
    if (Horizontal && Side && Wrapped)
        ResizeTo(FMargin + Widest, Height());
    else if (Horizontal && Edge)
        ResizeTo(Width(), FRowHeight * Row + 2 * FTopMargin);
    else if (!Horizontal && Side)
        ResizeTo(FRowHeight * Row + FTopMargin + 2, Height());
    else if (!Horizontal && Edge && Wrapped)
        ResizeTo(Width(), FMargin + Widest);
}

// A new size repaints the toolbar and tells the parent to lay itself out again.
void TRzToolbar::ResizeTo(int W, int H) {
    // Resizing can bring the layout back here through the parent, and an unchanged size is what
    // ends that loop.
    if (W == Width() && H == Height()) return;
    SetBounds(Left(), Top(), W, H);
    Invalidate();
    TWinControl* P = Parent();
    // The HandleAllocated test comes before any use of Handle, because reading Handle would create
    // the parent's window.
    if (!P || dynamic_cast<TControlBar*>(P) || !P->HandleAllocated()) return;
    // The message has to carry the parent's real state, or a maximized or minimized form would be
    // told it had been restored.
    WPARAM Kind = SIZE_RESTORED;
    if (IsZoomed(P->Handle()))
        Kind = SIZE_MAXIMIZED;
    else if (IsIconic(P->Handle()))
        Kind = SIZE_MINIMIZED;
    // Posted rather than sent, so the parent lays itself out after the current layout has
    // finished.
    PostMessage(P->Handle(), WM_SIZE, Kind, MAKELPARAM(P->Width(), P->Height()));
}

// ---- painting ---------------------------------------------------------------------------------------
void TRzToolbar::Paint() {
    // The themed path replaces everything below it: neither the panel's borders nor the background
    // bitmap is drawn.
    if (!UseGradients() && ThemeAware() && ThemeServices()->ThemesEnabled()) {
        RECT R = ClientRect();
        ThemeServices()->DrawElement(Canvas()->Handle(), GetElementDetails(trRebarRoot), R);
        return;
    }
    TRzCustomPanel::Paint();
    if (FBackground->Width() <= 0 || FBackground->Height() <= 0) return;
    TRect R = ClientRect();
    FixClientRect(R, true);
    TileBitmap(Canvas(), FBackground.get(), R);
}

// ---- layout storage ---------------------------------------------------------------------------------
TRzRegIniFile* TRzToolbar::RequireRegIniFile() {
    if (!FRegIniFile) throw Exception("No TRzRegIniFile component specified");
    return FRegIniFile;
}

void TRzToolbar::SaveLayout() {
    TRzRegIniFile* F = RequireRegIniFile();
    // The toolbar's Name is the section, so toolbars sharing one file need different names, and
    // renaming one loses touch with its saved layout.
    const std::string Section = Name();
    F->WriteInteger(Section, "TextOptions", FTextOptions);
    F->WriteInteger(Section, "Count", FToolbarControls->Count());
    for (int I = 0; I < FToolbarControls->Count(); ++I) {
        TRzToolbarControl* E = FToolbarControls->Items(I);
        // Hidden controls are marked by a prefix on the name: a hidden BtnOpen in third place is
        // stored as Control2 = ##BtnOpen. An entry without a control is stored unmarked.
        const bool Hidden = E->Control && !E->Control->Visible();
        const std::string Name = E->Control ? E->Control->Name() : E->Name;
        F->WriteString(Section, "Control" + std::to_string(I), (Hidden ? kHiddenPrefix : "") + Name);
    }
}

void TRzToolbar::RestoreLayout() {
    TRzRegIniFile* F = RequireRegIniFile();
    const std::string Section = Name();
    const int Count = F->ReadInteger(Section, "Count", 0);
    // A saved order is used only if it has as many entries as the toolbar now; otherwise order and
    // visibility stay as they are and just the text option below is applied.
    if (Count > 0 && Count == FToolbarControls->Count()) {
        const std::string Prefix = kHiddenPrefix;
        for (int N = 0; N < Count; ++N) {
            std::string Stored = F->ReadString(Section, "Control" + std::to_string(N), "");
            if (Stored.empty()) continue;
            // rfind with position 0 can match only at the start, so this is a plain prefix test.
            const bool Hidden = Stored.rfind(Prefix, 0) == 0;
            if (Hidden) Stored.erase(0, Prefix.size());
            // A name the toolbar no longer has (a renamed control) is passed by; the rest still applies.
            const int I = FToolbarControls->IndexOfName(Stored);
            if (I < 0) continue;
            // Slots fill from the front. With A, B, C and a saved order of C, B, A, the first step
            // gives C, A, B and the second C, B, A.
            FToolbarControls->Move(I, N);
            if (TControl* C = FToolbarControls->Items(N)->Control) C->SetVisible(!Hidden);
        }
        PositionControls();
    }
    // The default of -1 lies outside the accepted range, so a missing value changes nothing. The
    // range test also keeps a damaged value from reaching the table lookup in SetTextOptions.
    const int Options = F->ReadInteger(Section, "TextOptions", -1);
    if (Options >= ttoNoTextLabels && Options <= ttoCustom)
        SetTextOptions(static_cast<TRzToolbarTextOptions>(Options));
}
