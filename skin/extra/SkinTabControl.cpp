/*
 * Adds to the shared tab code what a tab control with a plain string list needs: close states kept
 * by tab index, closing a tab, and painting its own background. PaintBG serves both the erase
 * message and the painter hook, through which child controls get the background behind them.
 */
#include "skin/extra/SkinTabControl.h"

#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinScreen.h"

#include "platform/gdi/DC.h"
#include "platform/win/Windows.h"

using namespace win;

TspSkinTabControl::TspSkinTabControl(TComponent* AOwner) : TspSkinTabsCore<TTabControl>(AOwner) {}

void TspSkinTabControl::SetShowCloseButtons(bool Value) {
    FClose.clear();
    TspSkinTabsCore<TTabControl>::SetShowCloseButtons(Value);
}

// The returned pointer goes into a vector, so it must not be kept: growing the list, closing a tab
// or setting the close buttons again can invalidate it.
TspTabCloseState* TspSkinTabControl::CloseStateOf(int Key) {
    if (!KeyExists(Key)) return nullptr;
    if (FClose.size() < static_cast<size_t>(TabCount())) FClose.resize(static_cast<size_t>(TabCount()));
    return &FClose[static_cast<size_t>(Key)];
}

void TspSkinTabControl::CloseTab(int Key) {
    if (!KeyExists(Key)) return;
    bool CanClose = true;
    if (OnClose) OnClose(Key, CanClose);
    if (CanClose) {
        // States are matched to tabs by position, so the entry goes together with its tab: closing
        // tab 1 of 4 moves the state of tab 2 to place 1. The list may be shorter than Key, as it
        // grows on demand.
        if (static_cast<size_t>(Key) < FClose.size()) FClose.erase(FClose.begin() + Key);
        Tabs()->Delete(Key);
        Invalidate();
        if (OnAfterClose) OnAfterClose(this);
    } else if (!CursorOverWindow()) {
        ClearClose(Key);
        Invalidate();
    }
}

TRect TspSkinTabControl::SkinMargins() const {
    // A background picture covers the whole control: there is no frame to keep the pages off.
    if (Look().Skinned() && Look().BGPicture) return TRect{};
    return TspSkinTabsCore<TTabControl>::SkinMargins();
}

// With a width of 300 and a scroller 36 wide, 264 less the end margin is left for tabs.
int TspSkinTabControl::RowLimit() {
    return Width() - (Scroller() ? Scroller()->Width() : 0) - kTabRowEndMargin;
}

void TspSkinTabControl::PaintSkinWindow(TCanvas* Cnvs) {
    if (Look().BGPicture) {
        PaintSkinBackground(Cnvs, TRect{0, 0, Width(), Height()}, Width(), Height());
        return;
    }
    PaintSkinBackground(Cnvs, PaintDisplayRect(), Width(), Height());
    TspSkinTabsCore<TTabControl>::PaintSkinWindow(Cnvs);
}

void TspSkinTabControl::PaintBG(HDC DC) {
    if (Width() < 1 || Height() < 1) return;
    GetSkinData();
    TCanvas C;
    C.SetHandle(DC);
    if (!Look().Skinned()) {
        C.Brush()->SetStyle(bsSolid);
        C.Brush()->SetColor(clBtnFace);
        C.FillRect(TRect{0, 0, Width(), Height()});
    } else {
        PaintSkinBackground(&C, TRect{0, 0, Width(), Height()}, Width(), Height());
    }
    // The DC belongs to the caller, so it is detached before the local canvas is destroyed.
    C.SetHandle(nullptr);
}

void TspSkinTabControl::CheckControlsBackground() {
    for (int I = 0; I < ControlCount(); ++I)
        if (Controls(I)->IsWindowed()) Controls(I)->Perform(WM_CHECKPARENTBG, 0, 0);
}

void TspSkinTabControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        if (!FPainting) PaintBG(reinterpret_cast<HDC>(Message.WParam));
        // A non-zero result tells Windows that the background is done, so it does not erase it
        // again.
        Message.Result = 1;
        return;
    case WM_SIZE:
        // The inherited handling comes first so that the children redraw against the new size; a
        // stretched background changes everywhere with it.
        TspSkinTabsCore<TTabControl>::WndProc(Message);
        if (Look().Skinned() && Look().Data->StretchEffect) CheckControlsBackground();
        return;
    default:
        TspSkinTabsCore<TTabControl>::WndProc(Message);
    }
}

void InstallSkinTabControlBackground() {
    SetParentBackgroundPainter([](TWinControl* Parent, HDC DC) {
        auto* Tabs = dynamic_cast<TspSkinTabControl*>(Parent);
        // Answering false leaves parents of other kinds to the caller.
        if (!Tabs) return false;
        Tabs->PaintBG(DC);
        return true;
    });
}
