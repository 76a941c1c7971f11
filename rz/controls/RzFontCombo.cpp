/*
 * Fills a combo box or list box with font families, paints the rows itself and can float a preview
 * beside them. CreateWnd empties the list and has the core enumerate the families; AddFamily
 * stores each name with its pitch byte in the item's object slot, which DrawKind later reads to
 * pick a picture. AddToMRU and DrawRow share MRUCount, the index of the last recent copy, which is
 * -1 when there is none. Painting a tracked row also updates the preview panel, so the preview
 * follows the list without mouse handling of its own.
 */
#include "rz/controls/RzFontCombo.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/FontEnum.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Printers.h"
#include "platform/win/Windows.h"
#include "rz/base/RzGraphics.h"

#include <algorithm>

using namespace win;

namespace {

// PaintKind's coordinates are laid out by hand on this 12 by 12 grid, so a change here needs the
// drawings changed too.
constexpr int kKindSize = 12;
// Where the kind picture sits in the name margin.
constexpr int kKindLeft = 20;
// PaintKind fills the background with this colour and DrawKind names it as the one to leave out,
// so no kind drawing may use it.
constexpr TColor kKindTransparent = static_cast<TColor>(0x008080);
const char* const kDefaultSample = "AaBbYyZz";
const char* const kShorterSamples[] = {"AaBbYyZ", "AaBbYy"};

enum TFontKind { fkTrueType, fkFixedPitch, fkTrueTypeFixed, fkPrinter, fkDevice };

// Packs the pitch byte into an item's object slot. The result is a number and not an object, so it
// must never be dereferenced or freed.
TObject* PitchObject(std::uintptr_t Pitch) {
    return reinterpret_cast<TObject*>(Pitch);
}

// Carries both pointers through the callback's single LPARAM. It lives on LoadFonts' stack, which
// is enough because EnumFontFamilies makes its calls before it returns.
struct TEnumTarget {
    TRzFontListCore* Core;
    TStrings* Items;
};

// Runs once for each family found. A skipped family also returns 1, since 0 would end the
// enumeration and lose the families after it.
int AddFamily(const LOGFONT* Font, const TEXTMETRIC* Metrics, DWORD, LPARAM Data) {
    auto* Target = reinterpret_cast<TEnumTarget*>(Data);
    const TRzFontListCore& Core = *Target->Core;
    if (!Core.ShowSymbolFonts && Font->lfCharSet == SYMBOL_CHARSET) return 1;
    const BYTE Pitch = Metrics->tmPitchAndFamily;
    const bool TrueType = (Pitch & TMPF_TRUETYPE) != 0;
    // The Windows flag reads backwards: a set bit means variable pitch. Low bits of 4 are thus a
    // fixed TrueType font, and 5 a proportional one.
    const bool Fixed = (Pitch & TMPF_FIXED_PITCH) == 0;
    switch (Core.FontType) {
    case ftTrueType:
        if (!TrueType) return 1;
        break;
    case ftFixedPitch:
        if (!Fixed) return 1;
        break;
    case ftPrinter:
        return 1;
    default:
        break;
    }
    std::string Name(Font->lfFaceName);
    Name = Name.substr(0, TRzFontListCore::kMaxFaceName);
    Target->Items->AddObject(Name, PitchObject(Pitch));
    return 1;
}

// The kind pictures: drawn in black and grey on the transparent olive.
void PaintKind(TCanvas* C, TFontKind Kind) {
    C->Brush()->SetColor(kKindTransparent);
    C->FillRect(TRect(0, 0, kKindSize, kKindSize));
    auto Bar = [C](int L, int T, int R, int B, TColor Color) {
        C->Brush()->SetColor(Color);
        C->FillRect(TRect(L, T, R, B));
    };
    // A T with a crossbar 7 wide and 2 high and a stem reaching 8 down. At (4, 4) it ends at 11
    // across and 12 down, just inside the picture.
    auto Tee = [&](int X, int Y, TColor Color) {
        Bar(X, Y, X + 7, Y + 2, Color);
        Bar(X + 2, Y, X + 4, Y + 8, Color);
    };
    switch (Kind) {
    case fkTrueType:
        Tee(0, 1, clGray);
        Tee(4, 4, clBlack);
        break;
    case fkTrueTypeFixed:
        Tee(0, 1, clGray);
        Tee(4, 4, clBlack);
        Bar(0, 11, 12, 12, clBlack);
        break;
    case fkFixedPitch:
        Bar(2, 1, 4, 11, clBlack);
        Bar(2, 1, 9, 3, clBlack);
        Bar(2, 5, 7, 7, clBlack);
        break;
    case fkPrinter:
        Bar(1, 4, 11, 10, clGray);
        Bar(3, 1, 9, 4, clBlack);
        break;
    case fkDevice:
        Bar(1, 1, 11, 9, clBlack);
        Bar(2, 2, 10, 8, clGray);
        Bar(4, 9, 8, 11, clBlack);
        break;
    }
}

} // namespace

// ---- the preview panel

TRzPreviewFontPanel::TRzPreviewFontPanel(TWinControl* Control, TComponent* Parent)
    : TCustomPanel(Control), FControl(Control) {
    SetColor(clWindow);
    SetBounds(0, 0, kDefaultWidth, kDefaultHeight);
    SetVisible(false);
    SetCaption(kDefaultSample);
    SetBevelOuter(bvNone);
    Font()->SetSize(kDefaultFontSize);
    // Parent is the font control's owner, passed as a plain component, so it becomes the panel's
    // parent only if it is a windowed control.
    if (auto* P = dynamic_cast<TWinControl*>(Parent)) SetParent(P);
}

// Makes the panel a popup window without a Win32 parent, so it is placed in screen coordinates and
// can reach past the form's edges. The base runs first because it fills the Params changed here.
void TRzPreviewFontPanel::CreateParams(TCreateParams& Params) {
    TCustomPanel::CreateParams(Params);
    Params.Style = WS_POPUP;
    Params.WindowClass.style |= CS_SAVEBITS;
    Params.WndParent = nullptr;
}

void TRzPreviewFontPanel::Paint() {
    TCustomPanel::Paint();
    // With a clear brush Rectangle draws only the frame; a solid one would cover the sample text
    // the base has just painted.
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Pen()->SetColor(clWindowText);
    Canvas()->Rectangle(ClientRect());
    Canvas()->Brush()->SetStyle(bsSolid);
}

void TRzPreviewFontPanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_SHOWINGCHANGED:
        return; // shown and hidden by its placement alone
    case CM_CANCELMODE:
        // A cancel that names the panel itself is ignored. Otherwise the font control is asked by
        // message to hide the panel, and only while it has a window to receive it.
        if (reinterpret_cast<TControl*>(Message.LParam) != this && FControl->HandleAllocated())
            SendMessage(FControl->Handle(), CM_HIDEPREVIEWPANEL, 0, 0);
        break;
    case WM_KILLFOCUS:
        TCustomPanel::Dispatch(Message);
        if (FControl->HandleAllocated()) SendMessage(FControl->Handle(), CM_HIDEPREVIEWPANEL, 0, 0);
        return;
    default:
        break;
    }
    TCustomPanel::Dispatch(Message);
}

// ---- what both controls share

TRzFontListCore::TRzFontListCore(TWinControl* Control, TComponent* PanelOwner)
    : FControl(Control), FPanel(new TRzPreviewFontPanel(Control, PanelOwner)),
      FSelectedFont(std::make_unique<TFont>()) {}

void TRzFontListCore::LoadFonts(TStrings* Items) {
    TEnumTarget Target{this, Items};
    if (FontDevice == fdPrinter) {
        EnumFontFamilies(Printer()->Handle(), nullptr, AddFamily, reinterpret_cast<LPARAM>(&Target));
        return;
    }
    // This screen device context is borrowed and must be released after the enumeration. The
    // printer's handle above stays with the Printer object.
    HDC DC = GetDC(nullptr);
    EnumFontFamilies(DC, nullptr, AddFamily, reinterpret_cast<LPARAM>(&Target));
    ReleaseDC(nullptr, DC);
}

// A preview edit takes precedence: its selected text, or else its first 10 characters, is shown
// left aligned and unmeasured. Without one, PreviewText or the default sample is centred and may
// be shortened to fit.
void TRzFontListCore::UpdatePreviewText() {
    std::string Sample = PreviewText.empty() ? kDefaultSample : PreviewText;
    FPanel->SetAlignment(taCenter);
    if (FPreviewEdit) {
        FPanel->SetAlignment(taLeftJustify);
        Sample = FPreviewEdit->SelLength() > 0 ? FPreviewEdit->SelText()
                                               : FPreviewEdit->Text().substr(0, kPreviewEditChars);
    } else {
        TCanvas* C = FPanel->Canvas();
        // The panel's font must be on the canvas before measuring. In a panel 260 wide, a sample
        // of 280 gives way to the next, which stays if it measures 250. The last is used even if
        // too wide, and a PreviewText that does not fit is replaced as well.
        C->SetFont(FPanel->Font());
        for (const char* Shorter : kShorterSamples)
            if (C->TextWidth(Sample) >= FPanel->Width()) Sample = Shorter;
    }
    FPanel->SetCaption(Sample);
}

// Sets the panel against the right edge of the control or its list, overlapping by one pixel: a
// control at screen x 100 with a width of 200 puts it at 299. SWP_NOACTIVATE leaves the focus
// where it is.
void TRzFontListCore::ShowPreviewPanel(int DropWidth) {
    const TPoint Origin = FControl->ClientToScreen(TPoint(0, 0));
    FPanel->HandleNeeded();
    SetWindowPos(FPanel->Handle(), HWND_TOP, Origin.X + DropWidth - 1, Origin.Y, FPanel->Width(),
                 FPanel->Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FShown = true;
}

void TRzFontListCore::HidePreviewPanel() {
    // Closing the list, releasing the mouse and the cancel messages can each end up here, so a
    // repeated call must do nothing.
    if (!FShown) return;
    FShown = false;
    SetWindowPos(FPanel->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TRzFontListCore::AddToMRU(TStrings* Items, int Selected) {
    // With nothing selected (-1), or with row 0, which is already at the top, there is nothing to
    // move.
    if (!MaintainMRUFonts || Selected <= 0) return Selected;
    const std::string Name = Items->Get(Selected);
    // Rows 0 to MRUCount are the recent copies. The search is by name, so picking a recent font
    // from the full list below moves its copy up instead of adding a second one. At -1 the loop
    // does not run.
    for (int I = 0; I <= MRUCount; ++I)
        if (Items->Get(I) == Name) {
            Items->Move(I, 0);
            return 0;
        }
    if (MRUCount + 1 >= kMaxMRUFonts) {
        // The oldest recent font leaves; the family stays in the list below the separator.
        Items->Delete(MRUCount);
        --MRUCount;
        // The deleted row lay above the selected one, so the selection moves up too. With ten
        // copies, MRUCount goes from 9 to 8 and a Selected of 25 becomes 24; otherwise the next
        // line would copy a neighbour's pitch.
        if (Selected > MRUCount) --Selected;
    }
    Items->InsertObject(0, Name, Items->GetObject(Selected));
    ++MRUCount;
    return 0;
}

void TRzFontListCore::DrawKind(TCanvas* C, std::uintptr_t Pitch, const TRect& R, TColor Back) {
    const bool TrueType = (Pitch & TMPF_TRUETYPE) != 0;
    const bool Fixed = (Pitch & TMPF_FIXED_PITCH) == 0;
    // TrueType and fixed pitch are tested first, so the printer and device pictures are left for
    // fonts that are neither, and FontDevice decides between those two.
    const TFontKind Kind = TrueType && Fixed         ? fkTrueTypeFixed
                           : TrueType                ? fkTrueType
                           : Fixed                   ? fkFixedPitch
                           : FontDevice == fdPrinter ? fkPrinter
                                                     : fkDevice;
    TBitmap Picture;
    Picture.SetSize(kKindSize, kKindSize);
    PaintKind(Picture.Canvas(), Kind);
    // R begins after the 24 pixel name margin, so the picture starts 4 pixels into the row. In a
    // row 16 high it sits (16 - 12) / 2 = 2 pixels down. Only Left and Top of Dest are used.
    const TRect Dest(R.Left - kKindLeft, R.Top + (R.Bottom - R.Top - kKindSize) / 2, 0, 0);
    const TColor Brush = C->Brush()->Color();
    C->Brush()->SetColor(Back);
    C->FillRect(TRect(Dest.Left, Dest.Top, Dest.Left + kKindSize, Dest.Top + kKindSize));
    DrawTransparentBitmap(C, &Picture,
                          TRect(Dest.Left, Dest.Top, Dest.Left + kKindSize, Dest.Top + kKindSize),
                          TRect(0, 0, kKindSize, kKindSize), kKindTransparent);
    C->Brush()->SetColor(Brush);
}

// Expects the canvas brush to hold the row's background on entry. It is borrowed for the margin
// and then put back, because the row's fill and its text rely on it. R must already leave out the
// name margin.
void TRzFontListCore::DrawRow(TCanvas* C, TStrings* Items, int Index, const TRect& R, TOwnerDrawState State,
                              TColor Back, bool Enabled, bool Clip) {
    // The margin with the kind picture takes the control's colour.
    const TColor Brush = C->Brush()->Color();
    C->Brush()->SetColor(Back);
    C->FillRect(TRect(R.Left - kNameMargin, R.Top, R.Left, R.Bottom));
    C->Brush()->SetColor(Brush);
    C->FillRect(R);
    // An index outside the list, such as -1 for a combo box with no selection, gets a blank row.
    if (Index < 0 || Index >= Items->Count()) return;
    const std::string Name = Items->Get(Index);
    DrawKind(C, reinterpret_cast<std::uintptr_t>(Items->GetObject(Index)), R, Back);
    if (!Enabled) C->Font()->SetColor(clBtnShadow);
    const int V = (R.Bottom - R.Top - C->TextHeight("Yy")) / 2;
    TRzShowStyle Style = ShowStyle;
    const bool EditPart = State.Contains(odComboBoxEdit);
    // The edit part of a combo box shows the name alone. Only the local copy changes, so the rows
    // of the open list still get both halves.
    if (EditPart && Style == ssFontNameAndSample) Style = ssFontName;
    auto Text = [&](int X, const TRect& Box) {
        if (Clip)
            C->TextRect(Box, X, R.Top + V, Name);
        else
            C->TextOut(X, R.Top + V, Name);
    };
    switch (Style) {
    case ssFontSample:
        C->Font()->SetName(Name);
        Text(R.Left + 2, R);
        break;
    case ssFontNameAndSample: {
        // For R from 24 to 224, Mid is 124: the name's box ends at 120, the dividing line is at
        // 122 and the sample starts at 126. The name is drawn before SetName, while the canvas
        // still has the control's own font.
        const int Mid = R.Left + (R.Right - R.Left) / 2;
        Text(R.Left + 2, TRect(R.Left, R.Top, Mid - 4, R.Bottom));
        C->Pen()->SetColor(Enabled ? clWindowText : clBtnShadow);
        C->MoveTo(Mid - 2, R.Top);
        C->LineTo(Mid - 2, R.Bottom);
        C->Font()->SetName(Name);
        Text(Mid + 2, TRect(Mid, R.Top, R.Right, R.Bottom));
        break;
    }
    default:
        Text(R.Left + 2, R);
        break;
    }
    // The row under the mouse or the keys in the open list: shown selected, or focused in a list box.
    const bool Tracked = State.Contains(odFocused) || (State.Contains(odSelected) && !EditPart);
    if (ShowStyle == ssFontPreview && Tracked) {
        // The font goes to the panel before UpdatePreviewText, which measures the sample in it.
        FPanel->Font()->SetName(Name);
        FPanel->Canvas()->SetFont(FPanel->Font());
        UpdatePreviewText();
    }
    // Rules a line under the last recent copy to part it from the full list. At -1 nothing
    // matches, since negative indexes have returned above.
    if (MaintainMRUFonts && !EditPart && Index == MRUCount) {
        C->MoveTo(0, R.Bottom - 1);
        C->LineTo(R.Right, R.Bottom - 1);
    }
}

// ---- what both controls share

template <class TBase>
TRzFontControl<TBase>::TRzFontControl(TComponent* AOwner, bool MaintainMRUFonts)
    : TBase(AOwner), FCore(this, AOwner) {
    FCore.MaintainMRUFonts = MaintainMRUFonts;
}

template <class TBase> void TRzFontControl<TBase>::SetFontDevice(TRzFontDevice Value) {
    if (FCore.FontDevice == Value) return;
    FCore.FontDevice = Value;
    // The list is filled only in CreateWnd, so a new device takes effect by rebuilding the window.
    // Setting the field directly through Fonts() leaves the old list until the window is next
    // created.
    this->RecreateWnd();
}

template <class TBase> void TRzFontControl<TBase>::SetFontType(TRzFontType Value) {
    if (FCore.FontType == Value) return;
    FCore.FontType = Value;
    this->RecreateWnd();
}

template <class TBase> void TRzFontControl<TBase>::SetShowSymbolFonts(bool Value) {
    if (FCore.ShowSymbolFonts == Value) return;
    FCore.ShowSymbolFonts = Value;
    this->RecreateWnd();
}

template <class TBase> void TRzFontControl<TBase>::SetShowStyle(TRzShowStyle Value) {
    if (FCore.ShowStyle == Value) return;
    FCore.ShowStyle = Value;
    // The style affects only painting, so the list and its recent fonts can stay.
    this->Invalidate();
}

template <class TBase> std::string TRzFontControl<TBase>::FontName() {
    const int I = this->ItemIndex();
    return I >= 0 ? this->Items()->Get(I) : std::string();
}

template <class TBase> void TRzFontControl<TBase>::SetFontName(const std::string& Value) {
    this->SetItemIndex(this->Items()->IndexOf(Value));
}

// Hands out the core's single TFont, rewritten on each call. The caller must not free it, and a
// later call changes what an earlier pointer shows.
template <class TBase> TFont* TRzFontControl<TBase>::GetSelectedFont() {
    if (this->ItemIndex() < 0) return nullptr;
    TFont* F = FCore.SelectedFont();
    F->SetName(FontName());
    F->SetSize(FCore.FontSize);
    F->SetStyle(FCore.FontStyle);
    return F;
}

template <class TBase> void TRzFontControl<TBase>::SetSelectedFont(TFont* Value) {
    this->SetItemIndex(this->Items()->IndexOf(Value->Name()));
}

template <class TBase> void TRzFontControl<TBase>::CreateWnd() {
    TBase::CreateWnd();
    // LoadFonts only adds, so items already in the list would appear twice.
    this->Items()->Clear();
    // The list is made anew without copies at the top.
    FCore.MRUCount = -1;
    FCore.LoadFonts(this->Items());
    // The selection returns by name, since indexes may differ in the new list. A family the
    // settings now exclude leaves nothing selected.
    if (!FSavedName.empty()) SetFontName(FSavedName);
    FSavedName.clear();
}

template <class TBase> void TRzFontControl<TBase>::DestroyWnd() {
    // Must be read before the base destroys the window that holds the list and its selection. The
    // recent fonts are not saved.
    FSavedName = FontName();
    TBase::DestroyWnd();
}

template <class TBase>
void TRzFontControl<TBase>::Notification(TComponent* AComponent, TOperation Operation) {
    TBase::Notification(AComponent, Operation);
    // Without this, UpdatePreviewText would read a destroyed edit. SetPreviewEdit's
    // FreeNotification brings the notice here even when the edit has another owner.
    if (Operation == opRemove && AComponent == FCore.FPreviewEdit) FCore.FPreviewEdit = nullptr;
}

template <class TBase> void TRzFontControl<TBase>::SetPreviewEdit(TCustomEdit* Value) {
    if (FCore.FPreviewEdit == Value) return;
    if (FCore.FPreviewEdit) FCore.FPreviewEdit->RemoveFreeNotification(this);
    FCore.FPreviewEdit = Value;
    if (Value) Value->FreeNotification(this);
}

template <class TBase> int TRzFontControl<TBase>::PreviewFontSize() const {
    return FCore.Panel()->Font()->Size();
}

template <class TBase> void TRzFontControl<TBase>::SetPreviewFontSize(int Value) {
    FCore.Panel()->Font()->SetSize(Value);
}

template <class TBase> int TRzFontControl<TBase>::PreviewHeight() const {
    return FCore.Panel()->Height();
}

template <class TBase> void TRzFontControl<TBase>::SetPreviewHeight(int Value) {
    FCore.Panel()->SetHeight(Value);
}

template <class TBase> int TRzFontControl<TBase>::PreviewWidth() const {
    return FCore.Panel()->Width();
}

template <class TBase> void TRzFontControl<TBase>::SetPreviewWidth(int Value) {
    FCore.Panel()->SetWidth(Value);
}

template <class TBase>
void TRzFontControl<TBase>::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    const TRect R(Rect.Left + TRzFontListCore::kNameMargin, Rect.Top, Rect.Right, Rect.Bottom);
    FCore.DrawRow(this->Canvas(), this->Items(), Index, R, State, this->Color(), this->Enabled(),
                  ClipNames());
}

template <class TBase> void TRzFontControl<TBase>::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        TBase::Dispatch(Message);
        // Rebuilding the window also reloads the families and drops the recent copies.
        this->RecreateWnd();
        return;
    case CM_CANCELMODE:
        if (reinterpret_cast<TControl*>(Message.LParam) != this && FCore.ShowStyle == ssFontPreview)
            FCore.HidePreviewPanel();
        break;
    case CM_HIDEPREVIEWPANEL:
        TBase::Dispatch(Message);
        FCore.HidePreviewPanel();
        return;
    default:
        break;
    }
    TBase::Dispatch(Message);
}

// The member bodies are in this .cpp and not in the header, so each base in use must be
// instantiated here or its users will not link.
template class TRzFontControl<TRzCustomComboBox>;
template class TRzFontControl<TRzCustomListBox>;

// ---- the combo box

TRzFontComboBox::TRzFontComboBox(TComponent* AOwner) : TRzFontControl(AOwner, true) {
    SetStyle(csOwnerDrawFixed);
    SetSorted(true);
    SetDropDownCount(kDefaultDropDownCount);
}

void TRzFontComboBox::DropDown() {
    FCore.UpdatePreviewText();
    TRzFontControl::DropDown();
    // A DropDownWidth of 0 means no width of its own was set, so the control's width gives the
    // list's right edge.
    if (FCore.ShowStyle == ssFontPreview && Items()->Count() > 0)
        FCore.ShowPreviewPanel(DropDownWidth() ? DropDownWidth() : Width());
}

void TRzFontComboBox::CloseUp() {
    TRzFontControl::CloseUp();
    if (FCore.ShowStyle == ssFontPreview) FCore.HidePreviewPanel();
    const int I = ItemIndex();
    // Done once the list has closed. AddToMRU shifts the rows, and selecting the index it returns
    // keeps the same font chosen.
    if (I > 0 && FCore.MaintainMRUFonts) SetItemIndex(FCore.AddToMRU(Items(), I));
}

// ---- the list box

TRzFontListBox::TRzFontListBox(TComponent* AOwner) : TRzFontControl(AOwner, false) {
    SetStyle(lbOwnerDrawFixed);
    SetSorted(true);
}

// The constructor turns the recent fonts off for the list box, so this does nothing until
// MaintainMRUFonts is set through Fonts().
void TRzFontListBox::AddFontToMRUList() {
    const int I = ItemIndex();
    if (I > 0 && FCore.MaintainMRUFonts) SetItemIndex(FCore.AddToMRU(Items(), I));
}

// The preview lasts only while the button is held, as MouseUp hides it.
void TRzFontListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FCore.UpdatePreviewText();
    TRzFontControl::MouseDown(Button, Shift, X, Y);
    if (FCore.ShowStyle == ssFontPreview && Items()->Count() > 0) FCore.ShowPreviewPanel(Width());
}

void TRzFontListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzFontControl::MouseUp(Button, Shift, X, Y);
    FCore.HidePreviewPanel();
}
