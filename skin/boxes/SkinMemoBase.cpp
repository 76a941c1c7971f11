/*
 * Takes font and colours from a skin description, swaps them between a normal and a hot look, and
 * keeps attached skinned bars in step with the native edit's scroll state. Dispatch is the hub:
 * some messages it answers itself, the others go to TMemo first, and UpDateScrollRange then reads
 * what changed. In the other direction a moved bar calls BarScroll, which scrolls the edit. FIndex
 * is the shared switch: -1 means no description, and the cached font and colours count only after
 * GetSkinData has found one.
 */
#include "skin/boxes/SkinMemoBase.h"

#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinEditMenu.h"
#include "skin/controls/SkinRichEdit.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SkinScreen.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeEdit.h"
#include "platform/win/Paint.h"

using namespace win;

TspSkinMemoBase::TspSkinMemoBase(TComponent* AOwner)
    : TMemo(AOwner), FDefaultFont(std::make_unique<TFont>()), FBars(this) {
    Font()->SetName("Arial");
    Font()->SetHeight(14);
    Font()->SetColor(clBlack);
    FDefaultFont->Assign(Font());
    // Both native scroll styles stay on because UpDateScrollRange reads its numbers from the
    // scroll state the edit control keeps for them.
    SetScrollBars(ssBoth);
    // The memos disable their bars rather than hiding them.
    FBars.KeepVisible = true;
    // The reported number is ignored: BarScroll asks the bar for its position.
    FBars.OnBarScroll = [this](TScrollBarKind Kind, std::int64_t) { BarScroll(Kind); };
}

TspSkinMemoBase::~TspSkinMemoBase() = default;

// The notification request moves from the old skin to the new one, so Notification can clear the
// pointer when the skin in use is destroyed. An empty skin, or any skin at design time, is stored
// without being applied.
void TspSkinMemoBase::SetSkinData(TspSkinData* Value) {
    if (FSkinData) FSkinData->RemoveFreeNotification(this);
    FSkinData = Value;
    if (FSkinData) FSkinData->FreeNotification(this);
    if (FSkinData && !FSkinData->Empty && !ComponentState().Contains(csDesigning)) ChangeSkinData();
}

void TspSkinMemoBase::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    // While a description is in use the new default is only stored; ApplySkinFont falls back on it
    // when UseSkinFont is off or the description is gone.
    if (!Skinned()) Font()->Assign(Value);
}

void TspSkinMemoBase::SetVScrollBar(TspSkinScrollBar* Value) {
    // The bar may arrive with a range from earlier use. It is zeroed before it is attached, and
    // UpDateScrollRange then fills in the memo's state; without a window handle it stays at zero.
    if (Value) Value->SetRange(0, 0, 0, 0);
    FBars.SetBar(sbVertical, Value);
    UpDateScrollRange();
}

void TspSkinMemoBase::SetHScrollBar(TspSkinScrollBar* Value) {
    if (Value) Value->SetRange(0, 0, 0, 0);
    FBars.SetBar(sbHorizontal, Value);
    UpDateScrollRange();
}

void TspSkinMemoBase::Notification(TComponent* AComponent, TOperation Operation) {
    TMemo::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSkinData) {
        FSkinData = nullptr;
        // Must go together with the pointer: Skinned() looks at FIndex alone, and
        // GetDisabledFontColor dereferences FSkinData on its word.
        FIndex = -1;
    }
    // Forgetting a menu destroyed elsewhere keeps the deletes in ContextMenu and Dispatch from
    // freeing it a second time.
    if (AComponent == FSysPopupMenu) FSysPopupMenu = nullptr;
}

void TspSkinMemoBase::Change() {
    TMemo::Change();
    UpDateScrollRange();
}

// ---- the look ---------------------------------------------------------------------------------------

const TspDataSkinMemoControl* TspSkinMemoBase::GetSkinData() {
    FIndex = !FSkinData || FSkinData->Empty ? -1 : FSkinData->GetControlIndex(SkinDataName);
    const auto* D = FIndex == -1 ? nullptr
                                 : dynamic_cast<const TspDataSkinMemoControl*>(
                                       FSkinData->CtrlList[static_cast<size_t>(FIndex)].get());
    // A name that belongs to another kind of control fails the cast and counts as not found. The
    // cached fields then keep their old values, so callers test Skinned() before using them.
    if (!D) {
        FIndex = -1;
        return nullptr;
    }
    FFontName = D->FontName;
    FFontStyle = D->FontStyle;
    FFontHeight = D->FontHeight;
    FFontColor = D->FontColor;
    FActiveFontColor = D->ActiveFontColor;
    FBGColor = D->BGColor;
    FActiveBGColor = D->ActiveBGColor;
    return D;
}

TFontCharset TspSkinMemoBase::SkinCharSet() const {
    return FSkinData && FSkinData->ResourceStrData() ? FSkinData->ResourceStrData()->CharSet
                                                     : FDefaultFont->CharSet();
}

void TspSkinMemoBase::ApplySkinFont(TFont* F) const {
    if (Skinned() && UseSkinFont) {
        F->SetName(FFontName);
        F->SetStyle(FFontStyle);
        F->SetHeight(FFontHeight);
    } else {
        F->Assign(FDefaultFont.get());
    }
    // Comes last because Assign in the other branch copies the default font's character set. That
    // branch copies its colour as well, so a caller that wants another colour sets it after this
    // call.
    F->SetCharSet(SkinCharSet());
}

void TspSkinMemoBase::RealignBars() {
    for (TspSkinScrollBar* B : {VScrollBar(), HScrollBar()})
        if (B) B->SetAlign(B->Align());
}

// The hot look (pointer over it or focused) or the normal one, when a description is in use.
void TspSkinMemoBase::HotChanged(bool Active) {
    if (Skinned()) {
        if (UseSkinFontColor) Font()->SetColor(Active ? FActiveFontColor : FFontColor);
        if (HotBackground()) SetColor(Active ? FActiveBGColor : FBGColor);
    }
    Invalidate();
}

TColor TspSkinMemoBase::GetDisabledFontColor() const {
    if (!Skinned()) return clGrayText;
    // Looked up by name, since FIndex points at the memo's own description, which is not the one
    // read here.
    const int I = FSkinData->GetControlIndex(kspEditName);
    const auto* D =
        I == -1
            ? nullptr
            : dynamic_cast<const TspDataSkinEditControl*>(FSkinData->CtrlList[static_cast<size_t>(I)].get());
    return D ? D->DisabledFontColor : clGrayText;
}

// ---- scroll state ----------------------------------------------------------------------------------

void TspSkinMemoBase::UpDateScrollRange() {
    // While a bar is driving the memo its range must not be rewritten from here. The bar is
    // already where the user put it.
    if (!HandleAllocated() || FBars.ScrollingByBar()) return;
    for (TScrollBarKind Kind : {sbVertical, sbHorizontal}) {
        TspSkinScrollBar* B = FBars.Bar(Kind);
        if (!B) continue;
        if (!Enabled()) {
            B->SetEnabled(false);
            continue;
        }
        SCROLLINFO Si;
        Si.fMask = SIF_ALL;
        GetScrollInfo(Handle(), Kind == sbVertical ? SB_VERT : SB_HORZ, &Si);
        const auto Page = static_cast<int>(Si.nPage);
        // Vertically nMax is the index of the last line, so ten lines give 9: a page of 10 does
        // not scroll (10 < 10 fails) while a page of 9 does. Horizontally the page is compared
        // with nMax itself.
        const bool Scrolls = Kind == sbVertical ? Page < Si.nMax + 1 : Page < Si.nMax;
        if (Scrolls)
            B->SetRange(0, Si.nMax, Si.nPos, Page);
        else
            B->SetRange(0, 0, 0, 0);
        B->SetEnabled(Scrolls);
        // The position is read back from the bar, so what is passed on is what the bar holds after
        // SetRange.
        FBars.PushPosition(Kind, B->Position());
    }
}

void TspSkinMemoBase::BarScroll(TScrollBarKind Kind) {
    TspSkinScrollBar* B = FBars.Bar(Kind);
    if (!B || !HandleAllocated()) return;
    ScrollEditToBar(this, Kind, B->Position());
    Invalidate();
}

// ---- painting --------------------------------------------------------------------------------------

// A disabled memo draws its lines itself, in the disabled colour: every line that fits the client
// height, from the first visible one, in the formatting rectangle.
void TspSkinMemoBase::PaintDisabled(TMessage& Message) {
    PaintIntoDC(Handle(), Message.WParam, [this](HDC DC) {
        TCanvas C;
        C.SetHandle(DC);
        ApplySkinFont(C.Font());
        C.Font()->SetColor(GetDisabledFontColor());
        C.Brush()->SetStyle(bsClear);
        TCanvas Measure;
        // Line height comes from the memo's own font on a screen DC, so the rows keep the spacing
        // of that font. The DC has to be released, and the canvas detached from it, before Measure
        // goes out of scope.
        Measure.SetHandle(GetDC(nullptr));
        Measure.Font()->Assign(Font());
        const int LineHeight = Measure.TextHeight("Wq");
        ReleaseDC(nullptr, Measure.Handle());
        Measure.SetHandle(nullptr);
        // Only whole lines count: a client height of 100 with 16-pixel lines gives 6. A zero line
        // height would divide by zero, so it falls back to one line.
        const int Lines = LineHeight > 0 ? ClientHeight() / LineHeight : 1;
        const auto First = static_cast<int>(SendMessage(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
        RECT Rc{};
        SendMessage(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&Rc));
        TRect R(Rc.left, Rc.top, Rc.right, Rc.bottom);
        for (int I = First; I < First + Lines && I < this->Lines()->Count(); ++I) {
            const std::string& S = this->Lines()->Strings(I);
            int X = R.Left;
            // Centred text 80 wide in a rectangle 200 wide starts 60 from its left edge.
            if (Alignment() == taRightJustify)
                X = R.Right - C.TextWidth(S);
            else if (Alignment() == taCenter)
                X = R.Left + (R.Width() - C.TextWidth(S)) / 2;
            C.TextRect(TRect(R.Left, R.Top, R.Right, R.Top + LineHeight), X, R.Top, S);
            R.Top += LineHeight;
        }
        C.SetHandle(nullptr);
    });
    Message.Result = 0;
}

// ---- the context menu ------------------------------------------------------------------------------

void TspSkinMemoBase::ContextMenu(TMessage& Message) {
    if (PopupMenu) {
        TMemo::Dispatch(Message);
        return;
    }
    // A menu closed without a command is still held here, since only WM_AFTERDISPATCH frees it
    // otherwise.
    delete FSysPopupMenu;
    TspEditMenuState S;
    S.CanUndo = CanUndo();
    DWORD Start = 0, End = 0;
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    S.SelStart = static_cast<int>(Start);
    S.SelEnd = static_cast<int>(End);
    S.TextLength = static_cast<int>(Text().size());
    // Asks the virtual method, so a memo that keeps its own read-only flag gets the right menu
    // state.
    S.ReadOnly = EditsRefused();
    S.ClipboardHasText = !Clipboard()->AsText().empty();
    FSysPopupMenu =
        CreateEditMenu(this, S,
                       {[this](TObject*) { Undo(); }, [this](TObject*) { CutToClipboard(); },
                        [this](TObject*) { CopyToClipboard(); }, [this](TObject*) { PasteFromClipboard(); },
                        [this](TObject*) { ClearSelection(); }, [this](TObject*) { SelectAll(); }});
    const TPoint P = EditMenuPoint(this, TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
    FSysPopupMenu->Popup2(this, P.X, P.Y);
    Message.Result = 1;
}

// ---- messages --------------------------------------------------------------------------------------

void TspSkinMemoBase::Dispatch(TMessage& Message) {
    // Cases that return never reach the second switch, so a new case that can move the text has to
    // call UpDateScrollRange itself.
    switch (Message.Msg) {
    case WM_PAINT:
        if (Enabled()) break;
        PaintDisabled(Message);
        return;
    case WM_MOUSEWHEEL:
        // One line per notch whatever the delta; towards the user scrolls down.
        SendMessage(Handle(), WM_VSCROLL,
                    GET_WHEEL_DELTA_WPARAM(Message.WParam) <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        Invalidate();
        Message.Result = 0;
        return;
    case WM_CONTEXTMENU:
        ContextMenu(Message);
        return;
    case WM_AFTERDISPATCH:
        // A command of the menu ran: the menu goes.
        delete FSysPopupMenu;
        FSysPopupMenu = nullptr;
        return;
    case CM_ENABLEDCHANGED:
        // Back to the left edge first: the disabled text is drawn from there.
        if (HandleAllocated()) SendMessage(Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
        TMemo::Dispatch(Message);
        UpDateScrollRange();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TMemo::Dispatch(Message);
        // Kept up to date even while focused, because WM_KILLFOCUS reads it to decide whether the
        // hot look stays.
        FMouseIn = Message.Msg == CM_MOUSEENTER;
        // Focus keeps the hot look.
        if (!Focused()) HotChanged(FMouseIn);
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TMemo::Dispatch(Message);
        // The pointer over the memo keeps the hot look.
        if (!FMouseIn) HotChanged(Message.Msg == WM_SETFOCUS);
        return;
    case WM_LBUTTONDOWN:
        TMemo::Dispatch(Message);
        FSelecting = true;
        return;
    case WM_MOUSEMOVE:
        TMemo::Dispatch(Message);
        // Dragging a selection past the edge scrolls the edit without a scroll message of its own,
        // so the bars are refreshed on each move.
        if (FSelecting) {
            UpDateScrollRange();
            Invalidate();
        }
        return;
    case WM_LBUTTONUP:
        TMemo::Dispatch(Message);
        if (FSelecting) UpDateScrollRange();
        FSelecting = false;
        return;
    default:
        break;
    }
    // The native control must act first; the switch below then reads the scroll state that
    // results.
    TMemo::Dispatch(Message);
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_SETTEXT:
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        UpDateScrollRange();
        break;
    default:
        break;
    }
}
