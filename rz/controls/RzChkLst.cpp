/*
 * Keeps a list box whose rows each have a check state and an enabled flag, and handles its
 * painting, mouse and keyboard toggling, and saving. The window's list holds text and objects,
 * while a parallel array, FPackets, holds one record per row at the same index. Adding a row
 * inserts its record here, but removal reaches the records through the control's DeleteString and
 * ResetContent. A press of the mouse or Space only arms a toggle through FChangingState, and the
 * release carries it out after asking OnChanging. Setting a state from code skips both events.
 */
#include "rz/controls/RzChkLst.h"

#include "platform/core/Stream.h"
#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzCommon.h"
#include "rz/base/RzGlyphMaps.h"
#include "rz/base/RzGraphics.h"
#include "rz/base/RzThemeSrv.h"

#include <algorithm>

using namespace win;

namespace {

// Space between the glyph and the row's text, and beside the glyph in its click area.
constexpr int kGlyphGap = 4;
// A record line: "&", enabled digit, space, state digit, space; the text follows.
constexpr size_t kRecordHeader = 5;

// Whether Line starts with a record header the writer could have made.
bool IsRecord(const std::string& Line) {
    // The length test comes first, so the five fixed positions can be read even when the line is
    // empty or short. The state digit may only be 0, 1 or 2, which lets the loader cast it to a
    // check state without a further test.
    return Line.size() >= kRecordHeader && Line[0] == '&' && (Line[1] == '0' || Line[1] == '1') &&
           Line[2] == ' ' && Line[3] >= '0' && Line[3] <= '2' && Line[4] == ' ';
}

// The text the writer put into a record line: the writer ends it with one space of its own.
std::string RecordText(const std::string& Line) {
    // Only one trailing space is removed, so spaces that belong to the text survive. Text "A " is
    // written as "A" with two spaces and comes back as "A " again. A line that has lost its final
    // space keeps its text whole.
    std::string Text = Line.substr(kRecordHeader);
    if (!Text.empty() && Text.back() == ' ') Text.pop_back();
    return Text;
}

const TRzGlyphMap& MapOf(TCheckBoxState State) {
    switch (State) {
    case cbChecked:
        return CheckBoxCheckedMap;
    case cbGrayed:
        return CheckBoxGrayedMap;
    default:
        return CheckBoxUncheckedMap;
    }
}

// The columns follow the numeric order of the check states, unchecked 0, checked 1 and grayed 2,
// because State is used directly as an index. The same numbers are written to streams and pick the
// custom glyph cell, so the order must not change.
TThemedButton ThemedCheckBox(TCheckBoxState State, bool Enabled) {
    static const TThemedButton Elements[2][3] = {
        {tbCheckBoxUncheckedDisabled, tbCheckBoxCheckedDisabled, tbCheckBoxMixedDisabled},
        {tbCheckBoxUncheckedNormal, tbCheckBoxCheckedNormal, tbCheckBoxMixedNormal}};
    return Elements[Enabled ? 1 : 0][State];
}

} // namespace

// ---- the packet string list

void TPacketStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
    // The text goes in first, so if the base class throws, the records are still untouched and
    // both lists keep the same length.
    TStringList::InsertItem(Index, S, AObject);
    FPackets.insert(FPackets.begin() + Index, TPacket());
}

void TPacketStringList::Delete(int Index) {
    TStringList::Delete(Index);
    FPackets.erase(FPackets.begin() + Index);
}

void TPacketStringList::Clear() {
    TStringList::Clear();
    FPackets.clear();
}

void TPacketStringList::Exchange(int Index1, int Index2) {
    // Texts and records must be swapped together, since a record belongs to a row only by its
    // position.
    TStringList::Exchange(Index1, Index2);
    std::swap(FPackets.at(static_cast<size_t>(Index1)), FPackets.at(static_cast<size_t>(Index2)));
}

void TPacketStringList::AddStrings(TStrings* Strings) {
    // At most one of these casts succeeds for a list of either kind, and its records are copied
    // along with the text. For another kind of string list both are null, and the new rows keep
    // default records.
    auto* Check = dynamic_cast<TRzCheckListStrings*>(Strings);
    auto* Packets = dynamic_cast<TPacketStringList*>(Strings);
    BeginUpdate();
    for (int I = 0; I < Strings->Count(); ++I) {
        // The position returned by AddObject is used instead of I, because the target may already
        // hold rows and so place the text elsewhere.
        const int At = AddObject(Strings->Get(I), Strings->GetObject(I));
        if (Check) Packet(At) = Check->Packet(I);
        if (Packets) Packet(At) = Packets->Packet(I);
    }
    EndUpdate();
}

// ---- the check list's strings

TStrings* TRzCheckListStrings::Window() const {
    // The qualified call reaches the base list box's own strings, which hold the text and objects.
    // This class adds only the records beside them.
    return FOwner->TCustomListBox::Items();
}

// Valid indexes run from 0 to one less than the number of records, not of window rows. The
// reference must not be kept across an insertion or removal, which can move the records; callers
// that delete a row copy its record first.
TPacket& TRzCheckListStrings::Packet(int Index) {
    if (Index < 0 || Index >= static_cast<int>(FPackets.size()))
        Error("List index out of bounds (%d)", Index);
    return FPackets[static_cast<size_t>(Index)];
}

const TPacket& TRzCheckListStrings::Packet(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FPackets.size()))
        Error("List index out of bounds (%d)", Index);
    return FPackets[static_cast<size_t>(Index)];
}

std::string TRzCheckListStrings::Get(int Index) const {
    return Window()->Get(Index);
}

// The count comes from the window, not from FPackets, so while a row is being added it can be one
// ahead of the records.
int TRzCheckListStrings::GetCount() const {
    return Window()->Count();
}

TObject* TRzCheckListStrings::GetObject(int Index) const {
    return Window()->GetObject(Index);
}

void TRzCheckListStrings::PutObject(int Index, TObject* AObject) {
    Window()->PutObject(Index, AObject);
}

int TRzCheckListStrings::IndexOf(const std::string& S) const {
    return Window()->IndexOf(S);
}

int TRzCheckListStrings::Add(const std::string& S) {
    // Between the two insertions the window has a row without its record. DrawListItem returns at
    // once while this flag is set, so a repaint in that gap cannot pair a row with the wrong
    // record. The flag is cleared on the error path too, or the list would stay unpainted.
    FOwner->FChangingItems = true;
    int At = -1;
    try {
        At = Window()->Add(S);
        // The window decides where the text lands, so the record goes in at the index it returned
        // and not simply at the end.
        FPackets.insert(FPackets.begin() + At, TPacket());
    } catch (...) {
        FOwner->FChangingItems = false;
        throw;
    }
    FOwner->FChangingItems = false;
    return At;
}

void TRzCheckListStrings::Insert(int Index, const std::string& S) {
    FOwner->FChangingItems = true;
    try {
        Window()->Insert(Index, S);
        FPackets.insert(FPackets.begin() + Index, TPacket());
    } catch (...) {
        FOwner->FChangingItems = false;
        throw;
    }
    FOwner->FChangingItems = false;
}

void TRzCheckListStrings::Delete(int Index) {
    // Erasing the record here as well would remove the next row's record.
    Window()->Delete(Index); // the owner's hook drops the record
}

void TRzCheckListStrings::Clear() {
    // The records are emptied by TRzCheckList::ResetContent, not here.
    Window()->Clear();
}

void TRzCheckListStrings::Put(int Index, const std::string& S) {
    const int Selected = FOwner->ItemIndex();
    // The row is replaced by deleting and inserting it, which drops its record and can lose the
    // selection. Record, object and selected index are therefore saved first and put back
    // afterwards. Other rows end at their old indexes, since one row goes and one comes.
    const TPacket Kept = Packet(Index);
    TObject* Object = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, Object);
    Packet(Index) = Kept;
    FOwner->SetItemIndex(Selected);
}

void TRzCheckListStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    BeginUpdate();
    // This is a copy, not a reference, because Delete erases the record and the insertion then
    // creates a default one at NewIndex.
    const TPacket Kept = Packet(CurIndex);
    const std::string S = Get(CurIndex);
    TObject* Object = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, S, Object);
    Packet(NewIndex) = Kept;
    EndUpdate();
}

void TRzCheckListStrings::Exchange(int Index1, int Index2) {
    BeginUpdate();
    // Both records are copied before the base class swaps the texts and are then written
    // crosswise. The result is right whether or not that swap replaces the records on its way.
    const TPacket P1 = Packet(Index1), P2 = Packet(Index2);
    TStrings::Exchange(Index1, Index2);
    Packet(Index1) = P2;
    Packet(Index2) = P1;
    EndUpdate();
}

void TRzCheckListStrings::SetUpdateState(bool Updating) {
    // Without a window there is nothing to hold back, and asking for Handle could create one. When
    // updating ends, redrawing is switched on before Refresh, because changes made in the meantime
    // were not painted.
    if (!FOwner->HandleAllocated()) return;
    SendMessage(FOwner->Handle(), WM_SETREDRAW, Updating ? 0 : 1, 0);
    if (!Updating) FOwner->Refresh();
}

void TRzCheckListStrings::AddStrings(TStrings* Strings) {
    auto* Check = dynamic_cast<TRzCheckListStrings*>(Strings);
    auto* Packets = dynamic_cast<TPacketStringList*>(Strings);
    BeginUpdate();
    // EndUpdate must run on the error path as well, otherwise the window would stay with redrawing
    // switched off.
    try {
        for (int I = 0; I < Strings->Count(); ++I) {
            const int At = AddObject(Strings->Get(I), Strings->GetObject(I));
            if (Check) Packet(At) = Check->Packet(I);
            if (Packets) Packet(At) = Packets->Packet(I);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TRzCheckListStrings::LoadFromStream(TStream* Stream) {
    TStringList Lines;
    Lines.LoadFromStream(Stream);
    BeginUpdate();
    try {
        Clear();
        for (int I = 0; I < Lines.Count(); ++I) {
            const std::string Line = Lines.Get(I);
            // A line without a valid header is taken whole as text with a default record, so plain
            // text files load too. The line "&1 2 Pears " gives an enabled, grayed row "Pears".
            if (!IsRecord(Line)) {
                Add(Line);
                continue;
            }
            const int At = Add(RecordText(Line));
            // The record is set only after Add, which creates it, and at the index Add returned.
            Packet(At).Enabled = Line[1] == '1';
            Packet(At).State = static_cast<TCheckBoxState>(Line[3] - '0');
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TRzCheckListStrings::SaveToStream(TStream* Stream) const {
    std::string Out;
    for (int I = 0; I < Count(); ++I) {
        const TPacket& P = Packet(I);
        // Each row gets a header, even one whose text itself looks like a record. A row with text
        // "&1 0 x" is therefore read back as text and not as a state. The space before the line
        // end is the one RecordText removes.
        Out += Format("&%d %d %s \r\n", {P.Enabled ? 1 : 0, static_cast<int>(P.State), Get(I)});
    }
    if (!Out.empty()) Stream->WriteBuffer(Out.data(), static_cast<int>(Out.size()));
}

// ---- the check list

TRzCheckList::TRzCheckList(TComponent* AOwner)
    : TRzCustomTabbedListBox(AOwner), FItems(std::make_unique<TRzCheckListStrings>(this)),
      FCustomGlyphs(std::make_unique<TBitmap>()) {
    // Drawing into or assigning the bitmap reaches CustomGlyphsChanged through this handler, so
    // the control need not be told separately.
    FCustomGlyphs->OnChange = [this](TObject*) { CustomGlyphsChanged(); };
    SetStyle(lbOwnerDrawFixed);
    SetShowGroups(true);
    ShowItemHints = false;
    UpdateItemHeight();
}

TRzCheckList::~TRzCheckList() = default;

void TRzCheckList::CustomGlyphsChanged() {
    // While the component is being loaded, an arriving bitmap does not change whether custom
    // glyphs are used. Afterwards a filled bitmap switches them on and an empty one switches them
    // off.
    if (Loading()) return;
    SetUseCustomGlyphs(!FCustomGlyphs->Empty());
    Invalidate();
}

void TRzCheckList::SetUseCustomGlyphs(bool Value) {
    if (FUseCustomGlyphs == Value) return;
    FUseCustomGlyphs = Value;
    if (Value) {
        // The bitmap is one row of equally wide cells, so a cell is the full width divided by the
        // number of cells, and its height is the bitmap's.
        FGlyphWidth = FCustomGlyphs->Width() / kGlyphCells;
        FGlyphHeight = FCustomGlyphs->Height();
    } else {
        FGlyphWidth = kDefaultGlyphSize;
        FGlyphHeight = kDefaultGlyphSize;
    }
    UpdateItemHeight();
    Invalidate();
}

void TRzCheckList::SetHighlightColor(TColor Value) {
    if (FHighlightColor == Value) return;
    FHighlightColor = Value;
    Invalidate();
}

void TRzCheckList::SetTransparentColor(TColor Value) {
    if (FTransparentColor == Value) return;
    FTransparentColor = Value;
    Invalidate();
}

void TRzCheckList::UpdateItemHeight() {
    // The extra 4 leaves two pixels above and below the glyph. A 13-pixel glyph asks for 17, and a
    // font that needs 20 makes the row 20 high.
    SetItemHeight(std::max(FGlyphHeight + 4, GetMinFontHeight(Font())));
}

// ---- records

TCheckBoxState TRzCheckList::GetItemState(int Index) {
    return FItems->Packet(Index).State;
}

bool TRzCheckList::GetItemEnabled(int Index) {
    return FItems->Packet(Index).Enabled;
}

TRect TRzCheckList::GlyphRect(const TRect& R) {
    // V centres the glyph in the row: with a height of 17 and a glyph of 13 it is 2, giving Top +
    // 2 to Top + 15. An odd remainder makes the rectangle one pixel taller than the glyph. The gap
    // is included on the side facing the text.
    const int V = (ItemHeight() - FGlyphHeight) / 2;
    if (UseRightToLeftAlignment())
        return TRect(R.Right - FGlyphWidth - kGlyphGap, R.Top + V, R.Right, R.Top + ItemHeight() - V);
    return TRect(R.Left, R.Top + V, R.Left + FGlyphWidth + kGlyphGap, R.Top + ItemHeight() - V);
}

void TRzCheckList::SetItemState(int Index, TCheckBoxState Value) {
    TPacket& P = FItems->Packet(Index);
    if (P.State == Value) return;
    P.State = Value;
    if (!HandleAllocated()) return;
    // Only the glyph depends on the state, so the text is not repainted. SetItemEnabled repaints
    // more, because a disabled row's text turns grey as well.
    RECT R = GlyphRect(ItemRect(Index));
    InvalidateRect(Handle(), &R, FALSE);
}

void TRzCheckList::SetItemEnabled(int Index, bool Value) {
    TPacket& P = FItems->Packet(Index);
    if (P.Enabled == Value) return;
    P.Enabled = Value;
    Invalidate();
}

int TRzCheckList::AddEx(const std::string& S, bool Checked, bool Enabled) {
    // The row's actual index comes from Add, and both settings go to that row even if it was not
    // placed last.
    const int At = FItems->Add(S);
    SetItemChecked(At, Checked);
    SetItemEnabled(At, Enabled);
    return At;
}

void TRzCheckList::CheckAll() {
    // The loop includes group headings, which ItemsChecked leaves out, so the number it returns
    // afterwards can be smaller than the row count.
    for (int I = 0; I < FItems->Count(); ++I)
        SetItemChecked(I, true);
}

void TRzCheckList::UncheckAll() {
    for (int I = 0; I < FItems->Count(); ++I)
        SetItemChecked(I, false);
}

int TRzCheckList::ItemsChecked() {
    int N = 0;
    for (int I = 0; I < FItems->Count(); ++I)
        if (GetItemChecked(I) && !GetItemIsGroup(I)) ++N;
    return N;
}

void TRzCheckList::ForGroup(int Group, const std::function<void(int)>& Apply) {
    const int N = FItems->Count();
    // A group runs from the row after its heading to the row before the next heading or the end of
    // the list. With headings at rows 0 and 4, the first group is rows 1 to 3. Apply must not add
    // or remove rows, since N is taken once.
    for (int I = ItemIndexOfGroup(Group) + 1; I < N && !GetItemIsGroup(I); ++I)
        Apply(I);
}

void TRzCheckList::SetGroupState(int Group, TCheckBoxState State) {
    ForGroup(Group, [&](int I) { SetItemState(I, State); });
}

void TRzCheckList::SetGroupEnabled(int Group, bool Value) {
    ForGroup(Group, [&](int I) { SetItemEnabled(I, Value); });
}

void TRzCheckList::ResetContent() {
    TRzCustomTabbedListBox::ResetContent();
    FItems->FPackets.clear();
}

void TRzCheckList::DeleteString(int Index) {
    TRzCustomTabbedListBox::DeleteString(Index);
    // An index without a record is passed over, so the erase never goes outside the array.
    if (Index >= 0 && Index < static_cast<int>(FItems->FPackets.size()))
        FItems->FPackets.erase(FItems->FPackets.begin() + Index);
}

// ---- stored form

void TRzCheckList::DefineProperties(TFiler* Filer) {
    TRzCustomTabbedListBox::DefineProperties(Filer);
    // Both lists are written only when there are rows. They match rows by position alone, so the
    // rows must already exist when they are read.
    const bool Any = FItems->Count() > 0;
    Filer->DefineProperty(
        "ItemEnabled",
        [this](TReader* R) {
            R->ReadListBegin();
            for (int I = 0; !R->EndOfList(); ++I) {
                const bool B = R->ReadBoolean();
                // Values beyond the last row are still read, to bring the reader to the end of the
                // list, but are then dropped.
                if (I < FItems->Count()) FItems->Packet(I).Enabled = B;
            }
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (int I = 0; I < FItems->Count(); ++I)
                W->WriteBoolean(FItems->Packet(I).Enabled);
            W->WriteListEnd();
        },
        Any);
    Filer->DefineProperty(
        "ItemState",
        [this](TReader* R) {
            R->ReadListBegin();
            for (int I = 0; !R->EndOfList(); ++I) {
                const int S = R->ReadInteger();
                // A number outside the known states is ignored and the row keeps the state it had.
                if (I < FItems->Count() && S >= cbUnchecked && S <= cbGrayed)
                    FItems->Packet(I).State = static_cast<TCheckBoxState>(S);
            }
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (int I = 0; I < FItems->Count(); ++I)
                W->WriteInteger(FItems->Packet(I).State);
            W->WriteListEnd();
        },
        Any);
}

// ---- painting

TColor TRzCheckList::CheckColor(TColor C) {
    const TColor Rgb = ColorToRGB(C);
    // A tick in the transparent colour would vanish when the glyph is drawn, so the colour is
    // moved by one, which the eye cannot tell. Gray is treated the same way: 0x808080 becomes
    // 0x808081.
    if (Rgb == ColorToRGB(FTransparentColor) || Rgb == clGray) return static_cast<TColor>(Rgb + 1);
    return C;
}

void TRzCheckList::SelectGlyph(int Index, TBitmap* Glyph) {
    const TPacket& P = FItems->Packet(Index);
    if (FUseCustomGlyphs) {
        // The three enabled states come first and the three disabled ones after them. Enabled and
        // grayed is cell 2; disabled and checked is 1 + 3 = 4.
        const int Cell = static_cast<int>(P.State) + (P.Enabled ? 0 : 3);
        TRect Source(Cell * FGlyphWidth, 0, (Cell + 1) * FGlyphWidth, FGlyphHeight);
        Glyph->Canvas()->CopyRect(TRect(0, 0, FGlyphWidth, FGlyphHeight), FCustomGlyphs->Canvas(), Source);
        return;
    }
    // Custom glyphs take precedence over the theme, and the built-in glyph maps are used only when
    // neither applies.
    if (ThemeServices()->ThemesEnabled()) {
        const RECT R{0, 0, FGlyphWidth, FGlyphHeight};
        ThemeServices()->DrawElement(Glyph->Canvas()->Handle(),
                                     GetElementDetails(ThemedCheckBox(P.State, P.Enabled)), R);
        return;
    }
    TRzGlyphColors Colors{};
    Colors.Frame = Colors.Ring = ColorToRGB(FrameColor());
    Colors.Highlight = ColorToRGB(FHighlightColor);
    Colors.Tick = ColorToRGB(CheckColor(FHighlightColor));
    Colors.Disabled = ColorToRGB(DisabledColor());
    Colors.HoverInner = Colors.HoverOuter = ColorToRGB(clWindow);
    Colors.FullColor = true;
    Glyph->SetSize(kDefaultGlyphSize, kDefaultGlyphSize);
    PaintGlyphMap(Glyph, MapOf(P.State), CheckBoxKeyColor, P.Enabled ? glNormal : glDisabled, Colors);
}

void TRzCheckList::DrawListItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (FChangingItems || Index < 0 || Index >= static_cast<int>(FItems->FPackets.size())) return;
    TBitmap Glyph;
    Glyph.SetSize(FGlyphWidth, FGlyphHeight);
    SelectGlyph(Index, &Glyph);
    TCanvas* C = Canvas();
    C->FillRect(Rect);
    const int Y = Rect.Top + (ItemHeight() - FGlyphHeight) / 2;
    // Rect covers only the text, so the glyph lies outside it: to the left, or to the right in
    // right-to-left layout. With Rect.Left at 17 and a glyph 13 wide, X is 17 - 13 - 4 = 0.
    const int X = UseRightToLeftAlignment() ? Rect.Right + kGlyphGap : Rect.Left - FGlyphWidth - kGlyphGap;
    const TRect Dest(X, Y, X + FGlyphWidth, Y + FGlyphHeight);
    const TBrushStyle OldStyle = C->Brush()->Style();
    const TColor OldBrush = C->Brush()->Color();
    // The area behind the glyph is filled with the control's own colour, not the row's brush, so a
    // selection does not extend under the glyph.
    C->Brush()->SetColor(Color());
    C->FillRect(Dest);
    DrawTransparentBitmap(C, &Glyph, Dest, TRect(0, 0, FGlyphWidth, FGlyphHeight), FTransparentColor);
    C->Brush()->SetColor(OldBrush);
    C->Brush()->SetStyle(OldStyle);

    C->SetFont(Font());
    // Disabled text is normally drawn in the shadow colour. On a background of that same colour it
    // would be invisible, so the button face colour is used instead.
    if (!FItems->Packet(Index).Enabled || !Enabled())
        C->Font()->SetColor(ColorToRGB(Color()) == ColorToRGB(clBtnShadow) ? clBtnFace : clBtnShadow);
    HDC DC = C->Handle();
    const int Saved = SaveDC(DC);
    // Clipping to the text rectangle keeps an OnDrawItem handler from painting over the glyph just
    // drawn. RestoreDC lifts the clipping again.
    IntersectClipRect(DC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    // This comes after the disabled colour is chosen, so a selected row uses the highlight text
    // colour even when it is disabled.
    if (State.Contains(odSelected)) {
        C->Brush()->SetColor(clHighlight);
        C->Font()->SetColor(clHighlightText);
    }
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, State);
    else
        DefaultDrawItem(Index, Rect, State);
    RestoreDC(DC, Saved);
}

void TRzCheckList::DefaultDrawItem(int Index, const TRect& Rect, TOwnerDrawState) {
    if (Index < FItems->Count()) DrawTabbedText(FItems->Get(Index), Rect);
}

// ---- toggling

bool TRzCheckList::CanChange(int Index, TCheckBoxState NewState) {
    // Without a handler, or when the handler leaves Allow alone, the change goes ahead.
    bool Allow = true;
    if (OnChanging) OnChanging(this, Index, NewState, Allow);
    return Allow;
}

void TRzCheckList::Change(int Index, TCheckBoxState NewState) {
    if (OnChange) OnChange(this, Index, NewState);
}

void TRzCheckList::ToggleCheckState() {
    const int I = ItemIndex();
    if (I < 0 || I >= FItems->Count() || !GetItemEnabled(I) || GetItemIsGroup(I)) return;
    TCheckBoxState New = cbUnchecked;
    // With AllowGrayed the order is unchecked, grayed, checked, unchecked. Without it a row
    // alternates between unchecked and checked, and a row made grayed from code goes to checked.
    switch (GetItemState(I)) {
    case cbUnchecked:
        New = AllowGrayed ? cbGrayed : cbChecked;
        break;
    case cbGrayed:
        New = cbChecked;
        break;
    case cbChecked:
        New = cbUnchecked;
        break;
    }
    if (CanChange(I, New)) {
        SetItemState(I, New);
        // The flag is cleared before OnChange runs, so a release arriving while the handler is
        // busy finds no toggle waiting and cannot toggle a second time.
        FChangingState = false;
        Change(I, New);
    } else {
        FChangingState = false;
    }
}

void TRzCheckList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const int I = ItemAtPos(TPoint(X, Y), true);
    if (Button == mbRight) {
        // A right press selects the row under the pointer and reports it through Click, but never
        // arms a toggle.
        if (I >= 0 && I != ItemIndex()) {
            SetItemIndex(I);
            Click();
        }
    } else if (Button == mbLeft && I >= 0) {
        TRect Area = ItemRect(I);
        // The click area is as wide as the glyph and its gap but uses the full row height, so it
        // is taller than GlyphRect.
        if (UseRightToLeftAlignment())
            Area.Left = Area.Right - FGlyphWidth - kGlyphGap;
        else
            Area.Right = Area.Left + FGlyphWidth + kGlyphGap;
        if (ToggleOnItemClick || (X >= Area.Left && X < Area.Right && Y >= Area.Top && Y < Area.Bottom)) {
            FChangingState = true;
            FStateIndex = ItemIndex();
        }
    }
    TRzCustomTabbedListBox::MouseDown(Button, Shift, X, Y);
}

void TRzCheckList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const TRect Client = ClientRect();
    // The pointer need not still be over the glyph. The toggle happens if the selected row is the
    // one noted at the press and the release falls inside the client area, so dragging out of the
    // control cancels it.
    if (Button == mbLeft && FChangingState && ItemIndex() == FStateIndex && X >= Client.Left &&
        X < Client.Right && Y >= Client.Top && Y < Client.Bottom)
        ToggleCheckState();
    FChangingState = false;
    TRzCustomTabbedListBox::MouseUp(Button, Shift, X, Y);
}

void TRzCheckList::KeyDown(WORD& Key, TShiftState Shift) {
    // Holding Space repeats this call but only sets the flag again. The toggle waits for KeyUp, so
    // one press changes the state once.
    if (Key == VK_SPACE) FChangingState = true;
    FStateIndex = ItemIndex();
    TRzCustomTabbedListBox::KeyDown(Key, Shift);
}

void TRzCheckList::KeyUp(WORD& Key, TShiftState Shift) {
    // A Space that was pressed in another control and released here has not set the flag, so it
    // toggles nothing.
    if (Key == VK_SPACE && FChangingState) ToggleCheckState();
    TRzCustomTabbedListBox::KeyUp(Key, Shift);
}

void TRzCheckList::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR:
        if (Message.WParam == ' ') return; // Space toggles; it never searches
        break;
    case CM_FONTCHANGED:
        // The base class handles the font change first, and the row height is then worked out
        // again from the font.
        TRzCustomTabbedListBox::Dispatch(Message);
        UpdateItemHeight();
        return;
    case CM_ENABLEDCHANGED:
        TRzCustomTabbedListBox::Dispatch(Message);
        for (TPacket& P : FItems->FPackets)
            P.Enabled = Enabled();
        Invalidate();
        return;
    default:
        break;
    }
    TRzCustomTabbedListBox::Dispatch(Message);
}
