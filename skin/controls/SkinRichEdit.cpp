/*
 * Keeps separate skinned scroll bars in step with a rich edit whose native bars stay switched on
 * but get no space. UpDateScrollBars copies enabled state, range, page and position from the
 * native bars to the skinned ones after text changes, sizing, key presses and clicks. In the other
 * direction, the callbacks set in the constructor lead to BarScroll and BarLine, which send scroll
 * messages to the edit. The copy is skipped while FBars reports that a bar is doing the scrolling,
 * so the two directions do not feed each other.
 */
#include "skin/controls/SkinRichEdit.h"

#include "skin/controls/SkinScrollBar.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SkinViewData.h"

#include "platform/gui/NativeEdit.h"
#include "platform/win/Windows.h"

using namespace win;

TspSkinRichEdit::TspSkinRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner), FLook(this), FBars(this) {
    Font()->Assign(FLook.DefaultFont());
    // Both native bars must exist, since their state and range are the source for the skinned
    // ones.
    SetScrollBars(ssBoth);
    // The edit's bars stay as placed: it disables them instead of hiding them.
    FBars.KeepVisible = true;
    FBars.OnBarScroll = [this](TScrollBarKind Kind, std::int64_t) { BarScroll(Kind); };
    FBars.OnBarLine = [this](TScrollBarKind Kind, int Direction) {
        if (Kind == sbVertical) BarLine(Direction);
    };
}

TspSkinRichEdit::~TspSkinRichEdit() = default;

void TspSkinRichEdit::SetSkinData(TspSkinData* Value) {
    if (FLook.SetSkinData(Value)) ChangeSkinData();
}

void TspSkinRichEdit::SetBar(TScrollBarKind Kind, TspSkinScrollBar* Value) {
    FBars.SetBar(Kind, Value);
    UpDateScrollBars();
}

void TspSkinRichEdit::SetVScrollBar(TspSkinScrollBar* Value) {
    SetBar(sbVertical, Value);
}

void TspSkinRichEdit::SetHScrollBar(TspSkinScrollBar* Value) {
    SetBar(sbHorizontal, Value);
}

void TspSkinRichEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomRichEdit::Notification(AComponent, Operation);
    if (Operation == opRemove) FLook.Removed(AComponent);
}

void TspSkinRichEdit::Loaded() {
    TCustomRichEdit::Loaded();
    ChangeSkinData();
}

void TspSkinRichEdit::ChangeSkinData() {
    if (FSkinSupport)
        FLook.Apply<TspDataSkinRichEdit>(SkinDataName, true);
    else
        FLook.ApplyCharSet();
    UpDateScrollBars();
    for (TspSkinScrollBar* B : {VScrollBar(), HScrollBar()})
        if (B && B->Parent()) B->Parent()->Realign();
}

void TspSkinRichEdit::CreateParams(TCreateParams& Params) {
    TCustomRichEdit::CreateParams(Params);
    // The inherited call may set these border styles, so they are cleared after it.
    Params.Style &= ~WS_BORDER;
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
}

void TspSkinRichEdit::Change() {
    TCustomRichEdit::Change();
    UpDateScrollBars();
}

void TspSkinRichEdit::WndProc(TMessage& Message) {
    if (Message.Msg == WM_NCCALCSIZE) {
        // The native bars keep their state but take no room.
        Message.Result = 0;
        // Skipping the inherited handler leaves the proposed rectangle whole, so the client area
        // also covers the border and bar space.
        return;
    }
    TCustomRichEdit::WndProc(Message);
    // The edit has already handled the message here, so the native values read are current.
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        UpDateScrollBars();
        break;
    default:
        break;
    }
}

bool TspSkinRichEdit::NativeDisabled(long Object) {
    SCROLLBARINFO Info;
    // Without a window, or when the query fails, the bar counts as disabled. Element 0 of rgstate
    // describes the bar as a whole, not its buttons or thumb.
    if (!HandleAllocated() || !GetScrollBarInfo(Handle(), Object, &Info)) return true;
    return (Info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE)) != 0;
}

bool TspSkinRichEdit::VScrollDisabled() {
    return NativeDisabled(OBJID_VSCROLL);
}

bool TspSkinRichEdit::HScrollDisabled() {
    return NativeDisabled(OBJID_HSCROLL);
}

void TspSkinRichEdit::UpDateScrollBars() {
    if (!HandleAllocated() || FBars.ScrollingByBar()) return;
    for (TScrollBarKind Kind : {sbVertical, sbHorizontal}) {
        TspSkinScrollBar* B = FBars.Bar(Kind);
        if (!B) continue;
        const int Native = Kind == sbVertical ? SB_VERT : SB_HORZ;
        if (Kind == sbVertical ? VScrollDisabled() : HScrollDisabled()) {
            B->SetEnabled(false);
            // A disabled bar keeps its last range and position.
            continue;
        }
        if (!B->Enabled()) B->SetEnabled(true);
        SCROLLINFO Si;
        Si.fMask = SIF_ALL;
        GetScrollInfo(Handle(), Native, &Si);
        B->SetRange(Si.nMin, Si.nMax, Si.nPos, static_cast<int>(Si.nPage));
        FBars.PushPosition(Kind, B->Position());
    }
}

void TspSkinRichEdit::BarScroll(TScrollBarKind Kind) {
    if (TspSkinScrollBar* B = FBars.Bar(Kind); B && HandleAllocated())
        ScrollEditToBar(this, Kind, B->Position());
}

void ScrollEditToBar(TWinControl* Edit, TScrollBarKind Kind, int Position) {
    if (Kind == sbVertical) {
        const auto First = static_cast<int>(Edit->Perform(EM_GETFIRSTVISIBLELINE, 0, 0));
        Edit->Perform(EM_LINESCROLL, 0, static_cast<LPARAM>(Position - First));
    } else {
        Edit->Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(Position)), 0);
    }
}

// The end buttons step the text by a line and stop at its end.
void TspSkinRichEdit::BarLine(int Direction) {
    TspSkinScrollBar* B = FBars.Bar(sbVertical);
    if (!B) return;
    // The last reachable position is Max - PageSize + 1: with Max 99 and a page of 10, position 89
    // still steps down and 90 does not.
    if (Direction > 0 && B->Position() < B->Max() - B->PageSize() + 1)
        Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    else if (Direction < 0 && B->Position() != 0)
        Perform(WM_VSCROLL, SB_LINEUP, 0);
    UpDateScrollBars();
}

void InstallSkinRichEdits() {
    TspSkinnedClasses::Register<TspSkinRichEdit>(TspSkinnedClass::RichEdit);
}
