/*
 * Paints a page control and its sheets from the skin and adds closable, centred and hidden tabs. A
 * sheet finds its control through SkinPageControl and takes its background from that control's
 * Look, while the control answers the tab core's questions about captions, images and close states
 * by page index. Centring is a shift in drawing alone, so WndProc moves mouse positions back
 * before the tab window sees them. HideTabs saves the tab layout that ShowTabs restores, with
 * FSavedTabHeight marking whether anything is saved.
 */
#include "skin/extra/SkinPageControl.h"

#include "skin/form/SkinForm.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinScreen.h"

#include "platform/gdi/DC.h"
#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace win;

// ---- sheets -----------------------------------------------------------------------------------------

TspSkinCustomTabSheet::TspSkinCustomTabSheet(TComponent* AOwner)
    : TTabSheet(AOwner), FWallPaper(std::make_unique<TBitmap>()) {
    SetAlign(alClient);
    SetVisible(false);
}

TspSkinCustomTabSheet::~TspSkinCustomTabSheet() {
    // Leaves the page control while the wallpaper still exists: leaving repaints.
    SetPageControl(nullptr);
}

void TspSkinCustomTabSheet::CreateParams(TCreateParams& Params) {
    TTabSheet::CreateParams(Params);
    // The sheet repaints what a resize changes itself (a stretched background changes everywhere).
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TspSkinCustomTabSheet::SetWallPaper(TBitmap* Value) {
    FWallPaper->Assign(Value);
    // At run time nothing is redrawn here; the new picture shows with the next repaint.
    if (ComponentState().Contains(csDesigning)) Invalidate();
}

TspSkinPageControl* TspSkinCustomTabSheet::SkinPageControl() const {
    return dynamic_cast<TspSkinPageControl*>(PageControl());
}

// The first source that applies wins: the wallpaper, plain button colour without a skin, the
// skin's background picture, then the client piece of the tab picture. A sheet outside a
// TspSkinPageControl paints nothing.
void TspSkinCustomTabSheet::PaintBG(HDC DC) {
    TspSkinPageControl* PC = SkinPageControl();
    if (Width() <= 0 || Height() <= 0 || !PC) return;
    PC->GetSkinData();
    TCanvas C;
    C.SetHandle(DC);
    const TspTabLook& Look = PC->Look();
    if (!FWallPaper->Empty()) {
        TilePiece(&C, FWallPaper.get(), TRect{0, 0, Width(), Height()});
    } else if (!Look.Skinned()) {
        C.Brush()->SetStyle(bsSolid);
        C.Brush()->SetColor(clBtnFace);
        C.FillRect(TRect{0, 0, Width(), Height()});
    } else if (Look.BGPicture) {
        PaintBackgroundRule(&C, Look.BGPicture, 0, 0, Width(), Height(), Look.Data->StretchEffect,
                            Look.Data->StretchType);
    } else {
        auto Piece = CopyPiece(Look.Picture, Look.ClientPiece());
        // A stretched piece spans the whole page control, so that every page shows the same part of it.
        const bool Stretched = Look.Data->StretchEffect;
        PaintBackgroundRule(&C, Piece.get(), 0, 0, Stretched ? PC->Width() : Width(),
                            Stretched ? PC->Height() : Height(), Look.Data->StretchEffect,
                            Look.Data->StretchType);
    }
    // The DC belongs to the caller, so the canvas lets go of it before it is destroyed.
    C.SetHandle(nullptr);
}

void TspSkinCustomTabSheet::CheckControlsBackground() {
    for (int I = 0; I < ControlCount(); ++I)
        if (Controls(I)->IsWindowed()) Controls(I)->Perform(WM_CHECKPARENTBG, 0, 0);
}

void TspSkinCustomTabSheet::PaintWindow(HDC DC) {
    PaintBG(DC);
}

void TspSkinCustomTabSheet::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        PaintBG(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = 1;
        return;
    case CM_SENCPAINT:
        Message.Result = kSENCPaintReply;
        return;
    case WM_SIZE: {
        TTabSheet::WndProc(Message);
        // The class styles that redraw on resize were removed in CreateParams, so the repaint is
        // asked for here. Windowed children are told too when the background stretches, because
        // the part behind them changes with the size.
        Invalidate();
        TspSkinPageControl* PC = SkinPageControl();
        if (PC && PC->Look().Skinned() && PC->Look().Data->StretchEffect) CheckControlsBackground();
        return;
    }
    default:
        TTabSheet::WndProc(Message);
    }
}

// ---- the page control -------------------------------------------------------------------------------

TspSkinPageControl::TspSkinPageControl(TComponent* AOwner) : TspSkinTabsCore<TPageControl>(AOwner) {}

// Turns a position among the visible tabs into a page index. With page 1 of four hidden, V = 1
// passes page 0, skips page 1 without counting it and returns 2; V = 3 runs out of pages and gives
// -1.
int TspSkinPageControl::KeyOfVisible(int V) {
    for (int I = 0; I < PageCount(); ++I)
        if (Pages(I)->TabVisible() && V-- == 0) return I;
    return -1;
}

std::string TspSkinPageControl::CaptionOf(int Key) {
    return Pages(Key)->Caption();
}

int TspSkinPageControl::ImageIndexOf(int Key) {
    return Pages(Key)->ImageIndex();
}

bool TspSkinPageControl::EnabledOf(int Key) {
    return Pages(Key)->Enabled();
}

TspTabCloseState* TspSkinPageControl::CloseStateOf(int Key) {
    auto* S = KeyExists(Key) ? dynamic_cast<TspSkinCustomTabSheet*>(Pages(Key)) : nullptr;
    return S ? &S->Close : nullptr;
}

bool TspSkinPageControl::CheckVisibleTabs() const {
    for (int I = 0; I < PageCount(); ++I)
        if (Pages(I)->TabVisible()) return true;
    return false;
}

// An accepted close hides the page and frees it just when FreeOnClose is set. OnAfterClose runs
// after that and gets the control as sender, since the page may be gone.
void TspSkinPageControl::CloseTab(int Key) {
    TTabSheet* Page = Pages(Key);
    bool CanClose = true;
    if (OnClose) OnClose(Page, CanClose);
    if (CanClose) {
        Page->SetTabVisible(false);
        if (FreeOnClose) Page->Free();
        if (OnAfterClose) OnAfterClose(this);
    } else if (!CursorOverWindow()) {
        ClearClose(Key);
        Invalidate();
    }
}

// Centring needs a fixed tab width, which GetItemOffset multiplies by the tab count. Turning it
// off clears the flag alone: the position, single row and transparency set earlier stay.
void TspSkinPageControl::SetTabsInCenter(bool Value) {
    if (TabWidth() == 0) {
        FTabsInCenter = false;
        return;
    }
    FTabsInCenter = Value;
    if (Value) {
        SetTabPosition(tpTop);
        SetMultiLine(false);
        SetTabsBGTransparent(true);
    }
    Invalidate();
}

int TspSkinPageControl::GetItemOffset() {
    if (!FTabsInCenter || TabWidth() == 0) return 0;
    // With a width of 400 and three tabs of 80 the offset is 200 - 120 = 80; six such tabs would
    // give -40, so the row starts at 0.
    return std::max(0, Width() / 2 - (TabWidth() * VisibleCount()) / 2);
}

void TspSkinPageControl::HideTabs() {
    // A second call must not save the hidden layout over the real one, so it stops while a height
    // is saved.
    if (FSavedTabHeight != -1 || !CheckVisibleTabs()) return;
    FTabsHidden = true;
    FSavedPosition = TabPosition();
    FSavedMultiLine = MultiLine();
    if (FSavedPosition == tpLeft || FSavedPosition == tpRight) SetTabPosition(tpTop);
    SetMultiLine(false);
    FSavedTabHeight = TabHeight();
    SetTabHeight(1);
    HideSkinUpDown();
}

void TspSkinPageControl::ShowTabs() {
    if (FSavedTabHeight == -1) return;
    SetTabPosition(FSavedPosition);
    SetMultiLine(FSavedMultiLine);
    FTabsHidden = false;
    SetTabHeight(FSavedTabHeight);
    // If the saved height was 0 or less, a skinned control takes the tab height from its skin.
    if (TabHeight() <= 0 && Look().Skinned()) SetItemSize(TabWidth(), Look().TabHeight());
    FSavedTabHeight = -1;
    if (!MultiLine()) CheckScroll();
}

void TspSkinPageControl::HideBorderAndTabs() {
    SetTabPosition(tpTop);
    FTabsHidden = FBorderHidden = true;
    HideSkinUpDown();
    Realign();
}

void TspSkinPageControl::ShowBorderAndTabs() {
    // The flags are cleared here because ShowTabs returns at once when HideTabs has not saved a
    // layout.
    FTabsHidden = FBorderHidden = false;
    ShowTabs();
    Realign();
}

void TspSkinPageControl::DrawEmptyBackGround(HDC DC) {
    TCanvas C;
    C.SetHandle(DC);
    PaintSkinBackground(&C, TRect{0, 0, Width(), Height()}, Width(), Height());
    C.SetHandle(nullptr);
}

void TspSkinPageControl::PaintWindow(HDC DC) {
    GetSkinData();
    if ((PageCount() == 0 || !CheckVisibleTabs()) && Look().Skinned()) {
        // Nothing covers the area: the whole of it shows the background, with no frame or tabs.
        DrawEmptyBackGround(DC);
        return;
    }
    TspSkinTabsCore<TPageControl>::PaintWindow(DC);
}

void TspSkinPageControl::WndProc(TMessage& Message) {
    const bool Centred = FTabsInCenter && !Designing();
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_NCHITTEST:
        if (Centred) {
            // The tab window knows the tabs where they would be without centring.
            const int X = static_cast<short>(LOWORD(Message.LParam)) - GetItemOffset();
            Message.LParam = MAKELPARAM(X, HIWORD(Message.LParam));
        }
        break;
    case WM_ERASEBKGND:
        // With a visible tab, erasing is reported as done and left to painting, which avoids
        // flicker.
        if (PageCount() > 0 && CheckVisibleTabs()) {
            Message.Result = 1;
            return;
        }
        GetSkinData();
        if (!Look().Skinned()) break;
        DrawEmptyBackGround(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = 1;
        return;
    case CM_SENCPAINT:
        Message.Result = kSENCPaintReply;
        return;
    default:
        break;
    }
    TspSkinTabsCore<TPageControl>::WndProc(Message);
    if (Centred && (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS)) Invalidate();
}
