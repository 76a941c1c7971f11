/*
 * Extends the platform combo box with custom frames, flat buttons, colours for the focused and
 * disabled states, a read-only mode and type-to-search in the list styles. Messages enter at
 * Dispatch, which offers keys to HandleListKeys first and otherwise mostly lets the base class act
 * before adding its own reaction. Painting works the same way: the platform paints, then PaintOver
 * covers its edge and button. Focus and hover changes meet in UpdateFrame, which repaints what
 * depends on them and has UpdateColors choose the background. The typed search prefix in
 * FSearchString is shared by the key handling, the timer and the loss of focus.
 */
#include "rz/controls/RzComboBox.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeComboBox.h"
#include "platform/gui/NativeEdit.h"
#include "platform/gui/OwnerDraw.h"
#include "platform/win/Windows.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzThemeSrv.h"
#include "rz/controls/RzFramingTable.h"

#include <algorithm>

using namespace win;

namespace {

void RegisterComboFraming() {
    // The static's initialiser runs once per process, so every constructor may call this function.
    static const bool Done = [] {
        using namespace rz_framing;
        using C = TRzCustomComboBox;
        RegisterFramingProperties<C>({
            Boolean<C>("ParentColor", &TControl::ParentColor, &TControl::SetParentColor),
            Color<C>("Color", &TControl::Color, &TControl::SetColor),
            Color<C>("DisabledColor", &C::DisabledColor, &C::SetDisabledColor),
            Color<C>("FocusColor", &C::FocusColor, &C::SetFocusColor),
            Color<C>("FlatButtonColor", &C::FlatButtonColor, &C::SetFlatButtonColor),
            Boolean<C>("FlatButtons", &C::FlatButtons, &C::SetFlatButtons),
            Color<C>("FrameColor", &C::FrameColor, &C::SetFrameColor),
            Color<C>("FrameHotColor", &C::FrameHotColor, &C::SetFrameHotColor),
            Boolean<C>("FrameHotTrack", &C::FrameHotTrack, &C::SetFrameHotTrack),
            Style<C>("FrameHotStyle", &C::FrameHotStyle, &C::SetFrameHotStyle),
            Sides<C>("FrameSides", &C::FrameSides, &C::SetFrameSides),
            Style<C>("FrameStyle", &C::FrameStyle, &C::SetFrameStyle),
            Boolean<C>("FrameVisible", &C::FrameVisible, &C::SetFrameVisible),
            Preference<C>("FramingPreference", &C::FramingPreference, &C::SetFramingPreference),
        });
        return true;
    }();
    (void)Done;
}

bool IsWhite(TColor Color) {
    // Both sides are resolved to RGB first, so a system colour counts as white whenever it
    // currently maps to white.
    return ColorToRGB(Color) == ColorToRGB(clWhite);
}

} // namespace

TRzCustomComboBox::TRzCustomComboBox(TComponent* AOwner)
    : TCustomComboBox(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
    RegisterComboFraming();
    ControlStyle.Exclude(csSetCaption);
    TCustomComboBox::AutoComplete = false;
    // Remembers the plain background, to which UpdateColors returns when the control is enabled
    // and without focus.
    FNormalColor = Color();
    // Created without an owner, so the destructor has to delete it.
    FSearchTimer = new TTimer(nullptr);
    FSearchTimer->SetEnabled(false);
    FSearchTimer->SetInterval(kSearchTimeout);
    FSearchTimer->SetOnTimer([this](TObject*) {
        // A tick during a keystroke must not wipe the prefix being extended; the keystroke
        // restarts the timer anyway. Otherwise the tick ends the search and stops the timer until
        // the next character.
        if (FBusy) return;
        FSearchString.clear();
        FSearchTimer->SetEnabled(false);
    });
}

TRzCustomComboBox::~TRzCustomComboBox() {
    delete FSearchTimer;
    FFrameController.Set(nullptr);
}

// ---- property writes

void TRzCustomComboBox::SetDisabledColor(TColor Value) {
    FDisabledColor = Value;
    // The colour shows only in the disabled state, so any other state needs no update.
    if (!Enabled()) UpdateColors();
}

void TRzCustomComboBox::SetFocusColor(TColor Value) {
    FFocusColor = Value;
    if (Focused()) UpdateColors();
}

// Writes a framing value and repaints when it changed.
#define RZ_COMBO_SETTER(Name, Type, Field)                                                                   \
    void TRzCustomComboBox::Name(Type Value) {                                                               \
        if (Field == Value) return;                                                                          \
        Field = Value;                                                                                       \
        Invalidate();                                                                                        \
    }
RZ_COMBO_SETTER(SetFlatButtonColor, TColor, FFlatButtonColor)
RZ_COMBO_SETTER(SetFlatButtons, bool, FFlatButtons)
RZ_COMBO_SETTER(SetFrameColor, TColor, FFrameColor)
RZ_COMBO_SETTER(SetFrameHotColor, TColor, FFrameHotColor)
RZ_COMBO_SETTER(SetFrameHotStyle, TFrameStyle, FFrameHotStyle)
RZ_COMBO_SETTER(SetFrameSides, TSides, FFrameSides)
RZ_COMBO_SETTER(SetFrameStyle, TFrameStyle, FFrameStyle)
#undef RZ_COMBO_SETTER

void TRzCustomComboBox::SetFrameHotTrack(bool Value) {
    if (FFrameHotTrack == Value) return;
    FFrameHotTrack = Value;
    if (Value) {
        // PaintOver draws hot frames only when the custom frame is visible, so tracking switches
        // it on. Turning tracking off later leaves the frame visible.
        SetFrameVisible(true);
        // While loading, the sides are left alone so that a streamed FrameSides value is not
        // overwritten.
        if (!Loading()) FFrameSides = sdAllSides;
    }
    Invalidate();
}

void TRzCustomComboBox::SetFrameVisible(bool Value) {
    if (FFrameVisible == Value) return;
    FFrameVisible = Value;
    // The platform's 3-D edge and the custom frame exclude each other: showing one turns the other
    // off.
    SetParentCtl3D(!Value);
    SetCtl3D(!Value);
    Invalidate();
}

void TRzCustomComboBox::SetFramingPreference(TFramingPreference Value) {
    if (FFramingPreference == Value) return;
    FFramingPreference = Value;
    if (Value == fpCustomFraming) Invalidate();
}

void TRzCustomComboBox::SetDropDownWidth(int Value) {
    if (FDropDownWidth == Value) return;
    FDropDownWidth = Value;
    if (HandleAllocated()) SendMessage(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0);
}

void TRzCustomComboBox::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    // List styles have no edit part; for the others the message can go out only once the edit
    // window exists.
    if (!ListStyle() && HandleAllocated() && EditHandle())
        SendMessage(EditHandle(), EM_SETREADONLY, Value ? 1 : 0, 0);
    Invalidate();
}

// ---- window life

void TRzCustomComboBox::CreateWnd() {
    TCustomComboBox::CreateWnd();
    if (FSavedDropDownWidth != 0) {
        // Zeroed because the setter returns early on an equal value: with 200 saved and 200 still
        // in the field, the new window would never receive its width.
        FDropDownWidth = 0;
        SetDropDownWidth(FSavedDropDownWidth);
    }
}

void TRzCustomComboBox::DestroyWnd() {
    // Taken before the window goes, so CreateWnd can apply the width to the next one.
    FSavedDropDownWidth = FDropDownWidth;
    TCustomComboBox::DestroyWnd();
}

void TRzCustomComboBox::Loaded() {
    TCustomComboBox::Loaded();
    // UpdateColors does nothing while loading, so the streamed colours first take effect here,
    // after the inherited call.
    UpdateColors();
    UpdateFrame(false, false);
}

void TRzCustomComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomComboBox::Notification(AComponent, Operation);
    FFrameController.Notification(AComponent, Operation);
}

void TRzCustomComboBox::DefineProperties(TFiler* Filer) {
    TCustomComboBox::DefineProperties(Filer);
    rz_framing::DefineOldFramingProperties(Filer, this);
}

// ---- colours and hover

bool TRzCustomComboBox::UseThemes() {
    return FFramingPreference == fpXPThemes && ThemeServices()->ThemesEnabled();
}

void TRzCustomComboBox::UpdateColors() {
    if (Loading()) return;
    // Tells ColorChanged that the change comes from here. Without the flag the focus or disabled
    // colour would be recorded as the normal one, and leaving the control could not restore it.
    // The catch block resets it so that a failure does not block later colour changes.
    FUpdatingColor = true;
    try {
        // Disabled wins over focused, and focused over normal.
        SetColor(!Enabled() ? FDisabledColor : Focused() ? FFocusColor : FNormalColor);
    } catch (...) {
        FUpdatingColor = false;
        throw;
    }
    FUpdatingColor = false;
}

void TRzCustomComboBox::ColorChanged() {
    if (FUpdatingColor) return;
    // The focus colour follows the normal one as long as they are equal: with both white, setting
    // yellow makes both yellow, while a separate aqua focus colour stays. The comparison needs the
    // old FNormalColor, so it comes before the assignment.
    if (FFocusColor == FNormalColor) FFocusColor = Color();
    FNormalColor = Color();
}

void TRzCustomComboBox::UpdateFrame(bool Which, bool Value) {
    (Which ? FMouseOver : FFrameFocus) = Value;
    // Only flat buttons and hot-tracked frames look different when hot. While the list is down the
    // repaint is skipped, and CloseUp invalidates the control afterwards.
    if ((FFlatButtons || FFrameHotTrack) && HandleAllocated() && !DroppedDown()) {
        RECT R = ClientRect();
        // Without hot tracking only the button strip changes: in a client width of 100 with a 17
        // pixel scroll bar, the redraw starts at 81.
        if (!FFrameHotTrack) R.left = R.right - GetSystemMetrics(SM_CXVSCROLL) - 2;
        RedrawWindow(Handle(), &R, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
    }
    UpdateColors();
}

void TRzCustomComboBox::MouseEnter() {}
void TRzCustomComboBox::MouseLeave() {}

void TRzCustomComboBox::NotInList() {
    if (OnNotInList) OnNotInList(this);
}

void TRzCustomComboBox::Match() {
    if (OnMatch) OnMatch(this);
}

void TRzCustomComboBox::SelEndOk() {
    if (OnSelEndOk) OnSelEndOk(this);
}

void TRzCustomComboBox::SelEndCancel() {
    if (OnSelEndCancel) OnSelEndCancel(this);
}

void TRzCustomComboBox::DeleteItem(void* Item) {
    if (OnDeleteItem) OnDeleteItem(this, Item);
}

void TRzCustomComboBox::CloseUp() {
    TCustomComboBox::CloseUp();
    // The flat button is drawn pressed while the list is down, so it has to be redrawn once the
    // list closes.
    Invalidate();
}

// ---- search

void TRzCustomComboBox::InvalidKeyPressed() {
    if (BeepOnInvalidKey) MessageBeep(MB_OK);
}

int TRzCustomComboBox::FindClosest(const std::string& Text) {
    // The search is done by the list window, so without a handle the answer is -1, the same as for
    // no match.
    if (!HandleAllocated()) return -1;
    // CB_FINDSTRING matches the start of an item without regard to case; a start index of -1
    // searches from the first item.
    return static_cast<int>(SendMessage(Handle(), CB_FINDSTRING, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(Text.c_str())));
}

int TRzCustomComboBox::IndexOf(const std::string& Text) {
    return Items()->IndexOf(Text);
}

bool TRzCustomComboBox::FindItem(const std::string& Text) {
    const int I = IndexOf(Text);
    if (I >= 0) SetItemIndex(I);
    return I >= 0;
}

bool TRzCustomComboBox::FindClosestItem(const std::string& Text) {
    const int I = FindClosest(Text);
    if (I >= 0) SetItemIndex(I);
    return I >= 0;
}

void TRzCustomComboBox::ForceText(const std::string& Value) {
    if (Text() == Value) return;
    // Completion is off while the text is set, so that the given value is not extended to a
    // matching item. Both the normal and the exception path leave it on.
    AutoComplete = false;
    try {
        SetText(Value);
    } catch (...) {
        AutoComplete = true;
        throw;
    }
    AutoComplete = true;
}

void TRzCustomComboBox::UpdateIndex(const std::string& Search, TMessage& Message) {
    const int I = FindClosest(Search);
    // A prefix that matches nothing is not stored, so the earlier one stays in force. With the
    // items Red and Rose, "R" selects Red and "Ro" selects Rose; a following "x" beeps and the
    // prefix is still "Ro".
    if (I < 0) {
        InvalidKeyPressed();
        return;
    }
    SetItemIndex(I);
    FSearchString = Search;
    // Called by hand, after the index and the prefix are both in place, so handlers see the new
    // selection.
    Click();
    Change();
    // The caller swallows the message, so the key press event has to be raised from here.
    DoKeyPress(Message);
}

// The list styles' keys, before the platform sees them; true when handled here.
bool TRzCustomComboBox::HandleListKeys(TMessage& Message) {
    if (Message.Msg == WM_KEYDOWN) {
        const auto Key = static_cast<WORD>(Message.WParam);
        // The character message for the same Escape follows; this flag keeps it from also
        // selecting the first item.
        if (Key == VK_ESCAPE && DroppedDown()) FEscClosedList = true;
        // In read-only mode key presses and characters are reported as handled, so they cannot
        // change the selection.
        if (FReadOnly) return true;
        // Escape and the navigation keys, from Page Up through the arrows, end the current search.
        if (Key == VK_ESCAPE || (Key >= VK_PRIOR && Key <= VK_DOWN)) FSearchString.clear();
        return false;
    }
    if (Message.Msg != WM_CHAR) return false;
    if (FReadOnly) return true;
    const auto Ch = static_cast<unsigned>(Message.WParam);
    // A copy is edited; UpdateIndex stores it only when an item matches.
    std::string W = FSearchString;
    if (Ch == '\b') {
        if (W.empty()) {
            InvalidKeyPressed();
            UpdateIndex(W, Message);
            return true;
        }
        // Deleting from "Ro" searches again for "R"; deleting from "R" leaves nothing to search
        // for and goes to the first item.
        W.pop_back();
        if (!W.empty()) {
            UpdateIndex(W, Message);
        } else {
            SetItemIndex(0);
            Click();
            Change();
            FSearchString.clear();
            DoKeyPress(Message);
        }
        return true;
    }
    if (Ch == 27) {
        // An Escape that closed the list is used up by that; only one pressed with the list closed
        // selects the first item.
        if (FEscClosedList) {
            FEscClosedList = false;
        } else {
            SetItemIndex(0);
            Click();
            Change();
        }
        return true;
    }
    if (Ch >= 32 && Ch <= 255) {
        // Click and Change handlers may let timer messages through, so the flag holds the timeout
        // off until the key is finished.
        FBusy = true;
        W += static_cast<char>(Ch);
        UpdateIndex(W, Message);
        // Switching off and on restarts the interval, so the timeout counts from the last
        // character and not from the first.
        FSearchTimer->SetEnabled(false);
        FSearchTimer->SetEnabled(true);
        FBusy = false;
        return true;
    }
    return false;
}

void TRzCustomComboBox::KeyPress(char& Key) {
    // Enter becomes a posted Tab, which moves the focus after this key has been processed. With
    // the list down, Enter keeps its normal meaning.
    if (TabOnEnter && Key == '\r' && !DroppedDown()) {
        Key = 0;
        PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    // A full text still accepts control characters, and also a character that would replace a
    // selection. With a MaxLength of 5 and "Green" unselected, a further letter beeps and is
    // dropped.
    if (Style() == csDropDown && MaxLength() > 0 && static_cast<unsigned char>(Key) >= ' ' &&
        static_cast<int>(Text().size()) >= MaxLength() && SelLength() == 0) {
        MessageBeep(MB_OK);
        Key = 0;
    }
    TCustomComboBox::KeyPress(Key);
}

// ---- wheel

void TRzCustomComboBox::Wheel(bool Down) {
    if (FReadOnly || !HandleAllocated()) return;
    // With the list down the wheel scrolls it and leaves the selection alone.
    if (DroppedDown()) {
        // The value 3 stands if the system setting cannot be read.
        UINT Lines = 3;
        SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
        const int Top = static_cast<int>(SendMessage(Handle(), CB_GETTOPINDEX, 0, 0));
        // Scrolling up stops at the top: from row 2 by 3 lines gives 0, not -1.
        const int NewTop = Down ? Top + static_cast<int>(Lines) : std::max(0, Top - static_cast<int>(Lines));
        SendMessage(Handle(), CB_SETTOPINDEX, static_cast<WPARAM>(NewTop), 0);
        return;
    }
    const int I = ItemIndex();
    const int Count = Items()->Count();
    // At the first item, or with nothing selected, turning up settles on index 0 without raising
    // Click or Change.
    if (!Down && I < 1) {
        SetItemIndex(0);
        return;
    }
    // At the last item the index is set again without events; for an empty list Count - 1 is -1,
    // meaning no selection.
    if (Down && (Count == 0 || I == Count - 1)) {
        SetItemIndex(Count - 1);
        return;
    }
    // With nothing selected, turning down goes from -1 to 0, the first item.
    SetItemIndex(Down ? I + 1 : I - 1);
    Click();
    Change();
}

bool TRzCustomComboBox::DoMouseWheelDown(TShiftState, TPoint) {
    Wheel(true);
    // Reports the wheel as handled even when Wheel ignored it, as it does in read-only mode.
    return true;
}

bool TRzCustomComboBox::DoMouseWheelUp(TShiftState, TPoint) {
    Wheel(false);
    return true;
}

// ---- painting over the platform's combo box

TRect TRzCustomComboBox::ButtonRect(bool Themed) {
    const int E = Themed ? 1 : 2;
    const int W = Width(), H = Height(), Sb = GetSystemMetrics(SM_CXVSCROLL);
    if (UseRightToLeftAlignment()) return Rect(E, E, Sb + E, H - E);
    // For a 100 by 21 control and a 17 pixel scroll bar this is 81,2 to 98,19 unthemed and 82,1 to
    // 99,20 themed. Right-to-left alignment puts the button at the same distance from the left
    // edge.
    return Rect(W - Sb - E, E, W - E, H - E);
}

void TRzCustomComboBox::DrawFlatButton(TCanvas* C, const TRect& B, bool Themed) {
    const bool Dropped = DroppedDown();
    // A flat button at rest is just the background and an arrow; its body appears only when hot.
    if (!IsHot()) {
        C->Brush()->SetColor(Color());
        C->FillRect(B);
        DrawDropDownArrow(C, B, Themed ? uiWindowsXP : uiWindows95, false, Enabled());
        return;
    }
    if (Themed) {
        RECT R = B;
        ThemeServices()->DrawElement(
            C->Handle(), GetElementDetails(Dropped ? tcDropDownButtonPressed : tcDropDownButtonHot), R);
        return;
    }
    TRect Inner = B;
    // The default button colour takes the system bevel, with light and shadow swapped while the
    // list is down so that it looks pressed. Other colours get a border derived from the colour
    // itself.
    if (FFlatButtonColor == clBtnFace)
        Inner = DrawBevel(C, Inner, Dropped ? clBtnShadow : clBtnHighlight,
                          Dropped ? clBtnHighlight : clBtnShadow, 1, sdAllSides);
    else
        Inner = DrawColorBorder(C, Inner, FFlatButtonColor, Dropped ? fsStatus : fsPopup);
    C->Brush()->SetColor(FFlatButtonColor);
    C->FillRect(Inner);
    DrawDropDownArrow(C, Inner, uiWindows95, Dropped, Enabled());
}

// The steps paint over one another, so their order matters: first the platform's edge is erased,
// then the gap beside the button, then the button is drawn or covered, and the frame comes last.
void TRzCustomComboBox::PaintOver() {
    TCanvas* C = FCanvas.get();
    const bool Themed = ThemeServices()->ThemesEnabled();
    const TRect B = ButtonRect(Themed);
    const TRect Client = ClientRect();
    const bool CustomFrame = FFrameVisible && !UseThemes();
    // A bevel with both sides in the background colour serves as an eraser for the edge.
    auto Band = [&](const TRect& R, int Width) { DrawBevel(C, R, Color(), Color(), Width, sdAllSides); };
    // Erase the platform's edge around the text area.
    auto EraseText = [&] {
        // The text area is the client area without the button, which sits on the left in
        // right-to-left alignment.
        TRect T = Client;
        if (UseRightToLeftAlignment())
            T.Left = B.Right;
        else
            T.Right = B.Left;
        T = Rect(T.Left + 1, T.Top + 1, T.Right - 1, T.Bottom - 1);
        if (!IsWhite(Color())) Band(T, 2);
    };
    if (CustomFrame) {
        if (Themed) {
            if (!IsWhite(Color())) Band(Client, 1);
            EraseText();
        } else {
            Band(Client, 2);
        }
    } else if (Themed) {
        EraseText();
    }
    if (Themed) {
        C->Brush()->SetColor(Color());
        C->FillRect(UseRightToLeftAlignment() ? Rect(B.Right, B.Top, B.Right + 2, B.Bottom)
                                              : Rect(B.Left - 3, B.Top, B.Left, B.Bottom));
    }
    // Read-only hides the button under the background colour, whatever the button style.
    if (FReadOnly) {
        C->Brush()->SetColor(Color());
        C->FillRect(B);
    } else if (FFlatButtons) {
        DrawFlatButton(C, B, Themed);
    }
    if (!CustomFrame) return;
    const bool Hot = FFrameHotTrack && IsHot();
    // Hover or focus swaps in the hot style and colour only when tracking is on; the sides are the
    // same in both states.
    const TFrameStyle Style = Hot ? FFrameHotStyle : FFrameStyle;
    const TColor FrameColor = Hot ? FFrameHotColor : FFrameColor;
    if (Style == fsFlat)
        DrawSides(C, Client, FrameColor, FrameColor, FFrameSides);
    else if (Style == fsFlatBold)
        DrawBevel(C, Client, FrameColor, FrameColor, 2, FFrameSides);
    else if (Color() == clWindow)
        DrawBorderSides(C, Client, Style, FFrameSides);
    else
        DrawColorBorderSides(C, Client, Color(), Style, FFrameSides);
}

// The platform's item drawing with the library's focus border instead of the dotted focus rectangle.
void TRzCustomComboBox::DrawOwnerItem(TMessage& Message) {
    auto* Di = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    const TOwnerDrawState State = gui_detail::OwnerDrawStateFromODS(Di->itemState & 0xFFFF);
    TCanvas* C = Canvas();
    // The DC is borrowed from the message: its state is saved before the canvas selects font and
    // brush, and restored only after the canvas has let go of it.
    const int Saved = SaveDC(Di->hDC);
    C->SetHandle(Di->hDC);
    C->SetFont(Font());
    C->Brush()->SetColor(Color());
    // An itemID of -1 means there is no item to draw, as in an empty list; the cast turns the
    // unsigned value negative.
    const bool Item = static_cast<int>(Di->itemID) >= 0;
    const bool Selected = State.Contains(odSelected);
    if (Item && Selected) {
        C->Brush()->SetColor(clHighlight);
        C->Font()->SetColor(clHighlightText);
    }
    const TRect R = Di->rcItem;
    if (Item) {
        DrawItem(static_cast<int>(Di->itemID), R, State);
        if (Selected && FDrawFocusBorder) DrawFocusBorder(C, R);
    } else if (Selected) {
        // With no item, the focus border alone shows that the control is selected.
        DrawFocusBorder(C, R);
    } else {
        C->FillRect(R);
    }
    C->SetHandle(nullptr);
    RestoreDC(Di->hDC, Saved);
    Message.Result = 1;
}

// ---- messages

void TRzCustomComboBox::Dispatch(TMessage& Message) {
    // Keys come first here because the platform's own list search would otherwise act on the same
    // characters.
    if (ListStyle() && HandleListKeys(Message)) return;
    switch (Message.Msg) {
    case WM_PAINT:
        TCustomComboBox::Dispatch(Message);
        PaintOver();
        // The canvas gives up its DC after each paint and does not hold it between messages.
        FCanvas->FreeHandle();
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Swallowing the press keeps a read-only list from dropping down.
        if (FReadOnly) return;
        break;
    case WM_KILLFOCUS:
        TCustomComboBox::Dispatch(Message);
        FSearchString.clear();
        return;
    case WM_SIZE:
        TCustomComboBox::Dispatch(Message);
        // The custom frame follows the client edges, so a new size would leave parts of the old
        // frame behind.
        if (FFrameVisible && !UseThemes()) Invalidate();
        return;
    case CN_DELETEITEM: {
        auto* D = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
        if (D && D->itemData != 0) {
            DeleteItem(reinterpret_cast<void*>(D->itemData));
            // Cleared once the handler has had the data, so the inherited handling below does not
            // see it again.
            D->itemData = 0;
        }
        break;
    }
    case CN_COMMAND:
        TCustomComboBox::Dispatch(Message);
        if (HIWORD(Message.WParam) == CBN_SELENDOK) {
            // Set before SelEndOk runs and held until the next CM_TEXTCHANGED has been through
            // TextChangedCompletion, so the flag marks a text change that comes from picking an
            // item.
            FTextChangeGuard = true;
            SelEndOk();
        } else if (HIWORD(Message.WParam) == CBN_SELENDCANCEL) {
            SelEndCancel();
        }
        return;
    case CN_DRAWITEM:
        DrawOwnerItem(Message);
        return;
    case CM_TEXTCHANGED:
        TCustomComboBox::Dispatch(Message);
        TextChangedCompletion();
        FTextChangeGuard = false;
        return;
    case WM_CUT:
    case WM_PASTE:
        // The edit part holds the text: its procedure decides, completion included.
        if (EditHandle())
            Message.Result = SendMessage(EditHandle(), Message.Msg, Message.WParam, Message.LParam);
        return;
    case CM_ENABLEDCHANGED:
        TCustomComboBox::Dispatch(Message);
        UpdateColors();
        return;
    case CM_COLORCHANGED:
        TCustomComboBox::Dispatch(Message);
        ColorChanged();
        return;
    case CM_ENTER:
        TCustomComboBox::Dispatch(Message);
        FHasFocus = true;
        UpdateFrame(false, true);
        return;
    case CM_EXIT:
        TCustomComboBox::Dispatch(Message);
        FHasFocus = false;
        UpdateFrame(false, false);
        // Checked on leaving, when typing is finished. Empty text is not reported, and the other
        // styles do not take part.
        if (Style() == csDropDown && !Text().empty() && Items()->IndexOf(Text()) == -1) NotInList();
        return;
    case CM_MOUSEENTER:
        TCustomComboBox::Dispatch(Message);
        // A non-zero LParam means the message was passed up from a child control, which does not
        // count as entering this one.
        if (Message.LParam == 0) {
            UpdateFrame(true, true);
            MouseEnter();
        }
        return;
    case CM_MOUSELEAVE:
        TCustomComboBox::Dispatch(Message);
        if (Message.LParam == 0) {
            UpdateFrame(true, false);
            MouseLeave();
        }
        return;
    default:
        break;
    }
    TCustomComboBox::Dispatch(Message);
}
