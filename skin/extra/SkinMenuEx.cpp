/*
 * Shows a popup grid of icons and reports which one the user chose. Each Popup of the menu makes a
 * new window, whose Show lays out the cells, fits the frame round them, finds a place on the
 * screen, hooks the application's message handler and captures the mouse. Keys come through that
 * hook and mouse input through the window's own handlers; either way a choice or a cancel ends in
 * the window's Hide. Hide undoes hook and capture and calls the menu's ProcessEvents, which lets
 * go of the window and the toolbar before it runs the application's events.
 */
#include "skin/extra/SkinMenuEx.h"

#include "platform/gdi/Font.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "skin/bases/SkinCustomControlBase.h"
#include "skin/bases/SkinHint.h"
#include "skin/extra/SkinToolBarEx.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinRegion.h"
#include "skin/model/SpPngImageList.h"

#include <algorithm>

namespace {

bool In(const TRect& R, const TPoint& P) {
    // Cells are hit with their edges included.
    return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}

// Counts the window's own handlers under way, so that a close from inside one of them leaves the
// freeing to a posted CM_RELEASE.
struct TDepthScope {
    // Refers to the window's own counter, which the destructor still writes to, so the window has
    // to outlive the scope.
    int& Depth;
    explicit TDepthScope(int& D) : Depth(D) { ++Depth; }
    ~TDepthScope() { --Depth; }
};

} // namespace

// ---- items ---------------------------------------------------------------------------------------------

void TspSkinMenuExItem::Assign(TPersistent* Source) {
    // OnClick and ItemRect are not copied: the target keeps its own handler, and AssignItemRects
    // sets the rectangle whenever the menu opens.
    if (auto* S = dynamic_cast<TspSkinMenuExItem*>(Source)) {
        ImageIndex = S->ImageIndex;
        ActiveImageIndex = S->ActiveImageIndex;
        UseCustomGlowColor = S->UseCustomGlowColor;
        CustomGlowColor = S->CustomGlowColor;
        Hint = S->Hint;
        return;
    }
    TCollectionItem::Assign(Source);
}

TspSkinMenuExItems::TspSkinMenuExItems(TspSkinMenuEx* AMenu)
    : TOwnedCollection(AMenu, TCollection::ItemClass<TspSkinMenuExItem>()) {}

// ---- the popup window ----------------------------------------------------------------------------------

// The window has no owner: the menu may go (even from its own event) while the window is still
// inside its own handlers, and the window then frees itself once they have returned.
TspSkinMenuExPopupWindow::TspSkinMenuExPopupWindow(TspSkinMenuEx* AMenu)
    : TCustomControl(nullptr), FMenu(AMenu) {
    ControlStyle.Include(csNoDesignVisible);
    ControlStyle.Include(csReplicatable);
    // Stays hidden until Show has sized and placed it.
    SetVisible(false);
}

TspSkinMenuExPopupWindow::~TspSkinMenuExPopupWindow() {
    // However the window goes, the application gets its own message handler back.
    UnHookApp();
}

void TspSkinMenuExPopupWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // The style is replaced, not added to, so the window is no child of another and can reach
    // beyond the form. The tool window style keeps it off the taskbar.
    Params.Style = win::WS_POPUP;
    Params.ExStyle = win::WS_EX_TOOLWINDOW;
    Params.WindowClass.style |= win::CS_SAVEBITS | win::CS_DROPSHADOW;
}

// Fills rows from left to right. With cells 40 wide and 3 columns they start at X0, X0 + 40 and X0
// + 80; a fourth would end at X0 + 160, past X0 + 120, and opens a new row. Cells in a row touch,
// while rows lie one pixel apart.
void TspSkinMenuExPopupWindow::AssignItemRects() {
    TspPngImageList* IL = FMenu->Images();
    const int W = IL->Width() + 2 * kMenuExCellPadding, H = IL->Height() + 2 * kMenuExCellPadding;
    const int RowWidth = FMenu->ColumnsCount() * W;
    int X0 = kMenuExMargin, Y = kMenuExMargin;
    if (FSkinned) {
        X0 += FNewItemsRect.Left;
        Y += FNewItemsRect.Top;
    }
    int X = X0;
    for (int I = 0; I < FMenu->Items()->Count(); ++I) {
        if (X + W > X0 + RowWidth) {
            X = X0;
            Y += H + 1;
        }
        FMenu->Items()->Item(I)->ItemRect = TRect{X, Y, X + W, Y + H};
        X += W;
    }
}

TRect TspSkinMenuExPopupWindow::GetItemRect(int I) const {
    return FMenu->Items()->Item(I)->ItemRect;
}

// Settles look, cells and size in that order, since each step needs the one before. Without a
// usable window picture in the skin the plain frame is taken, and without a mask the window stays
// rectangular.
void TspSkinMenuExPopupWindow::CreateMenu() {
    TspSkinData* S = FMenu->SkinData();
    const TspDataSkinPopupWindow* D = S && !S->Empty ? S->PopupWindow.get() : nullptr;
    FSkinned = D && D->WindowPictureIndex >= 0 && D->WindowPictureIndex < int(S->ActivePictures.size());
    FPicture = FSkinned ? S->ActivePictures[size_t(D->WindowPictureIndex)].get() : nullptr;
    FMask = FSkinned && D->MaskPictureIndex >= 0 && D->MaskPictureIndex < int(S->ActivePictures.size())
                ? S->ActivePictures[size_t(D->MaskPictureIndex)].get()
                : nullptr;
    // AssignItemRects reads the left and top of this rectangle, so it is set beforehand. The final
    // one, set further down, differs only at the right and bottom, and the cells stay where they
    // are.
    if (FSkinned) FNewItemsRect = D->ItemsRect;
    AssignItemRects();
    const int N = FMenu->Items()->Count();
    const int RowWidth = FMenu->ColumnsCount() * (FMenu->Images()->Width() + 2 * kMenuExCellPadding);
    // Measured from the first cell's top to the last one's bottom, so the gaps between rows count:
    // two rows of 40 give 81. No items give 0.
    const int ContentHeight = N ? GetItemRect(N - 1).Bottom - GetItemRect(0).Top : 0;
    if (!FSkinned) {
        SetBounds(Left(), Top(), RowWidth + 2 * kMenuExMargin, ContentHeight + 2 * kMenuExMargin);
        return;
    }
    // The picture's item area is exchanged for the real content: a picture 100 wide with an 80
    // wide item area and rows of 120 gives 140 plus the two margins.
    const int W = FPicture->Width() + RowWidth - D->ItemsRect.Width() + 2 * kMenuExMargin;
    const int H = FPicture->Height() + ContentHeight - D->ItemsRect.Height() + 2 * kMenuExMargin;
    const int DW = W - FPicture->Width(), DH = H - FPicture->Height();
    // The left and top parts of the frame keep their places; points at the right move by DW and
    // points at the bottom by DH. Paint and the window region both use these.
    FNewLTPoint = D->LTPoint;
    FNewRTPoint = TPoint{D->RTPoint.X + DW, D->RTPoint.Y};
    FNewLBPoint = TPoint{D->LBPoint.X, D->LBPoint.Y + DH};
    FNewRBPoint = TPoint{D->RBPoint.X + DW, D->RBPoint.Y + DH};
    FNewItemsRect =
        TRect{D->ItemsRect.Left, D->ItemsRect.Top, D->ItemsRect.Right + DW, D->ItemsRect.Bottom + DH};
    // The bounds are set before the region, which is built from Width() and Height().
    SetBounds(Left(), Top(), W, H);
    if (FMask) SetMenuWindowRegion();
}

// Needs a skinned look and a mask. The region is stretched from the mask by the same old and new
// points as the picture in Paint, so outline and frame agree.
void TspSkinMenuExPopupWindow::SetMenuWindowRegion() {
    const TspDataSkinPopupWindow* D = FMenu->SkinData()->PopupWindow.get();
    win::HRGN R = nullptr;
    CreateSkinRegion(R, D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ItemsRect, FNewLTPoint,
                     FNewRTPoint, FNewLBPoint, FNewRBPoint, FNewItemsRect, FMask, Width(), Height());
    // The window owns the region from here on and frees the one it had.
    win::SetWindowRgn(Handle(), R, true);
    FRegion = R;
}

TRect TspSkinMenuExPopupWindow::WorkArea() const {
    // The monitor is that of the toolbar, else that of a visible main form; with neither, the
    // window handle passed on is null. HandleAllocated is asked first because Handle() would
    // create the toolbar's window.
    win::HWND Near = nullptr;
    if (FMenu->ToolBar() && FMenu->ToolBar()->HandleAllocated())
        Near = FMenu->ToolBar()->Handle();
    else if (Application && Application->MainForm() && Application->MainForm()->Visible())
        Near = Application->MainForm()->Handle();
    return GetMonitorWorkArea(Near, true);
}

void TspSkinMenuExPopupWindow::Show(const TRect& R) {
    CreateMenu();
    int X = R.Left, Y = R.Bottom;
    const int W = Width(), H = Height();
    TspSkinToolBarEx* Bar = FMenu->ToolBar();
    TRect BarRect{};
    if (Bar) {
        const TPoint P = Bar->ClientToScreen(TPoint{0, 0});
        BarRect = TRect{P.X, P.Y, P.X + Bar->Width(), P.Y + Bar->Height()};
        // With a toolbar the popup is centred on it and R is not used: a bar from 100 to 500 and a
        // window 200 wide give X = 200.
        X = (BarRect.Left + BarRect.Right) / 2 - W / 2;
        const bool Above =
            Bar->MenuExPosition == spmpTop || (Bar->MenuExPosition == spmpAuto && Bar->Align() == alBottom);
        Y = Above ? BarRect.Top - H : BarRect.Bottom;
    }
    const TRect Work = WorkArea();
    // No room below: the window goes above the toolbar, or ends at the given point. With the work
    // area ending at 1040, Y at 1000 and a height of 100, Y becomes 900.
    if (Y + H > Work.Bottom) Y = Bar ? BarRect.Top - H : Y - H;
    // The left edge is tested after the right one, so a window wider than the work area starts at
    // its left edge and is cut at the right.
    if (X + W > Work.Right) X -= X + W - Work.Right;
    if (X < Work.Left) X = Work.Left;
    if (Y < Work.Top) Y = Bar ? BarRect.Bottom : Work.Top;
    // Shown without taking the activation, faded in on a timer when asked for, and kept on top.
    FWindow.AlphaBlendOn = FMenu->AlphaBlend;
    FWindow.AlphaBlendAnimation = FMenu->AlphaBlendAnimation;
    FWindow.AlphaBlendTarget = FMenu->AlphaBlendValue;
    FWindow.Show(TPoint{X, Y});
    win::SetWindowPos(Handle(), win::HWND_TOPMOST, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
    // The window does not take the activation, so keys go to whatever has the focus; the hook gets
    // hold of them first. The capture brings in clicks made outside the window.
    HookApp();
    SetMouseCapture(true);
}

void TspSkinMenuExPopupWindow::Hide(bool Accept) {
    if (FMenu->SkinHint()) FMenu->SkinHint()->HideHint();
    FWindow.Hide();
    UnHookApp();
    if (MouseCapture()) SetMouseCapture(false);
    // Has to stay the last step: ProcessEvents detaches this window and releases it, which may
    // delete it at once, so no member may be touched afterwards.
    FMenu->ProcessEvents(Accept);
}

// Cuts the window off from its menu without raising events. From here on FMenu is null, and the
// message handlers test for that.
void TspSkinMenuExPopupWindow::Detach() {
    UnHookApp();
    FWindow.Hide();
    if (MouseCapture()) SetMouseCapture(false);
    FMenu = nullptr;
}

// Inside a handler the deletion waits for a posted message, which is taken up after that handler
// has returned. Without a handle no message could arrive, so the window is deleted directly.
void TspSkinMenuExPopupWindow::Release() {
    if (FDispatchDepth > 0 && HandleAllocated())
        win::PostMessage(Handle(), win::CM_RELEASE, 0, 0);
    else
        delete this;
}

void TspSkinMenuExPopupWindow::HookApp() {
    // A second hooking would save the window's own handler as the old one, and the application's
    // would be lost.
    if (FHooked || !Application) return;
    FOldOnMessage = Application->OnMessage;
    Application->OnMessage = [this](win::MSG& Msg, bool& Handled) { NewAppMessage(Msg, Handled); };
    FHooked = true;
}

// Hide, Detach and the destructor all come here; only the first call after a hooking restores the
// handler, so a later one cannot overwrite a handler set in the meantime.
void TspSkinMenuExPopupWindow::UnHookApp() {
    if (!FHooked) return;
    FHooked = false;
    if (Application) Application->OnMessage = FOldOnMessage;
    FOldOnMessage = nullptr;
}

void TspSkinMenuExPopupWindow::NewAppMessage(win::MSG& Msg, bool& Handled) {
    const TDepthScope Depth(FDispatchDepth);
    switch (Msg.message) {
    case win::WM_KEYDOWN:
        ProcessKey(static_cast<unsigned>(Msg.wParam));
        // Every key press is swallowed while the popup is open, even one ProcessKey has no use
        // for, so that the focused control does not react to it.
        Handled = true;
        return;
    case win::WM_MOVE:
    case win::WM_SIZE:
    case win::WM_ACTIVATE:
    case win::WM_KILLFOCUS:
    case win::WM_CANCELMODE:
    case win::WM_MOUSEACTIVATE:
    case win::WM_NCLBUTTONDOWN:
    case win::WM_NCRBUTTONDOWN:
    case win::WM_NCMBUTTONDOWN:
    case win::WM_SYSKEYDOWN:
    case win::WM_SYSCHAR:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
    case win::WM_PARENTNOTIFY:
        // These close the menu but are not marked as handled, so they still reach the window they
        // were meant for. The left button is missing from the list because Dispatch deals with it.
        Hide(false);
        return;
    default:
        return;
    }
}

// ---- hot item and keys ---------------------------------------------------------------------------------

int TspSkinMenuExPopupWindow::GetItemFromPoint(const TPoint& P) const {
    // Neighbours share an edge: if cell 0 ends at X 40 and cell 1 starts there, a point at 40 lies
    // in both and the lower index wins.
    for (int I = 0; I < FMenu->Items()->Count(); ++I)
        if (In(GetItemRect(I), P)) return I;
    return -1;
}

void TspSkinMenuExPopupWindow::SetHot(int I) {
    FHotIndex = I;
    // Both indexes move together, so a mouse move within a cell lit by the keys counts as no
    // change in TestActive.
    FOldHotIndex = I;
    Invalidate();
}

void TspSkinMenuExPopupWindow::TestActive(int X, int Y) {
    const int I = GetItemFromPoint(TPoint{X, Y});
    TspSkinHint* Hint = FMenu->SkinHint();
    if (Hint && I == -1) Hint->HideHint();
    // Moves inside the same cell stop here, which spares a repaint and a new hint for each of
    // them.
    if (I == FOldHotIndex) return;
    SetHot(I);
    if (FMenu->ShowHints && Hint && I >= 0) {
        Hint->HideHint();
        if (!FMenu->Items()->Item(I)->Hint.empty()) Hint->ActivateHint2(FMenu->Items()->Item(I)->Hint);
    }
}

void TspSkinMenuExPopupWindow::ProcessKey(unsigned Key) {
    switch (Key) {
    case win::VK_RETURN:
    case win::VK_SPACE:
        // Only a lit item is chosen: with none, the keys do nothing.
        if (FHotIndex < 0) return;
        // The choice is stored before Hide, because ProcessEvents reads it there. MouseUp keeps
        // the same order.
        FMenu->SetSelectedIndex(FHotIndex);
        Hide(true);
        return;
    case win::VK_ESCAPE:
        Hide(false);
        return;
    case win::VK_LEFT:
        FindLeft();
        return;
    case win::VK_RIGHT:
        FindRight();
        return;
    case win::VK_UP:
        FindUp();
        return;
    case win::VK_DOWN:
        FindDown();
        return;
    default:
        return;
    }
}

// Steps through the items in index order and wraps round: with 5 items, 0 goes to 4. With none lit
// it starts at the last.
void TspSkinMenuExPopupWindow::FindLeft() {
    const int N = FMenu->Items()->Count();
    if (N == 0) return;
    SetHot(FHotIndex <= 0 ? N - 1 : FHotIndex - 1);
}

// The counterpart of FindLeft: from the last item, or with none lit, it goes to the first.
void TspSkinMenuExPopupWindow::FindRight() {
    const int N = FMenu->Items()->Count();
    if (N == 0) return;
    SetHot(FHotIndex < 0 || FHotIndex >= N - 1 ? 0 : FHotIndex + 1);
}

void TspSkinMenuExPopupWindow::FindUp() {
    const int N = FMenu->Items()->Count();
    if (N == 0) return;
    if (FHotIndex < 0) return SetHot(N - 1);
    const TRect R = GetItemRect(FHotIndex);
    // Cells of one column share their Left. Searching backwards finds the nearest row first: with
    // 3 columns, item 7 passes 6 and 5 and stops at 4. In the top row nothing matches and the lit
    // item stays.
    for (int I = FHotIndex - 1; I >= 0; --I)
        if (GetItemRect(I).Left == R.Left && GetItemRect(I).Top < R.Top) return SetHot(I);
}

void TspSkinMenuExPopupWindow::FindDown() {
    const int N = FMenu->Items()->Count();
    if (N == 0) return;
    if (FHotIndex < 0) return SetHot(0);
    const TRect R = GetItemRect(FHotIndex);
    // A short last row can leave no cell beneath: with 8 items in 3 columns, item 5 stays lit
    // while item 4 goes to 7.
    for (int I = FHotIndex + 1; I < N; ++I)
        if (GetItemRect(I).Left == R.Left && GetItemRect(I).Top > R.Top) return SetHot(I);
}

// ---- mouse ---------------------------------------------------------------------------------------------

void TspSkinMenuExPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The base call can run an application handler that closes the menu. The window itself still
    // exists then, as Dispatch holds the depth count.
    if (!FMenu) return;
    if (FMenu->SkinHint()) FMenu->SkinHint()->HideHint();
    // Lets MouseUp tell a full click from a lone release, such as the end of the click that opened
    // the menu.
    FPressed = true;
    Invalidate();
}

void TspSkinMenuExPopupWindow::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FMenu) return;
    TestActive(X, Y);
}

void TspSkinMenuExPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!FMenu || !FPressed) return;
    FPressed = false;
    const int I = GetItemFromPoint(TPoint{X, Y});
    if (I >= 0) {
        FMenu->SetSelectedIndex(I);
        Hide(true);
    } else {
        // Released beside the cells: the menu stays open, and the capture is taken again in case
        // it went with the button, so that a click outside still closes the menu.
        SetMouseCapture(true);
    }
}

void TspSkinMenuExPopupWindow::Dispatch(TMessage& Message) {
    // Handled before the depth scope is made, whose destructor would otherwise write into the
    // deleted window.
    if (Message.Msg == win::CM_RELEASE) {
        delete this;
        return;
    }
    const TDepthScope Depth(FDispatchDepth);
    if (!FMenu) {
        TCustomControl::Dispatch(Message);
        return;
    }
    switch (Message.Msg) {
    case win::WM_ERASEBKGND:
        // Paint covers the whole window from a bitmap, so erasing first would only cause flicker.
        Message.Result = 1;
        return;
    case win::WM_MOUSEACTIVATE:
        // A click in the popup leaves the activation with the window that has it.
        Message.Result = win::MA_NOACTIVATE;
        return;
    case win::CM_MOUSELEAVE:
        if (FMenu->SkinHint()) FMenu->SkinHint()->HideHint();
        // The old index is cleared as well, so coming back to the same cell counts as a change and
        // lights it again.
        FHotIndex = FOldHotIndex = -1;
        Invalidate();
        break;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK: {
        // Under the capture, a press in another window closes the menu.
        const TPoint P{win::GET_X_LPARAM(Message.LParam), win::GET_Y_LPARAM(Message.LParam)};
        // The coordinates are relative to this window and signed: under the capture a press to its
        // left or above it arrives with negative values.
        if (P.X < 0 || P.Y < 0 || P.X >= Width() || P.Y >= Height()) {
            Hide(false);
            return;
        }
        break;
    }
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

// ---- painting ------------------------------------------------------------------------------------------

TColor TspSkinMenuExPopupWindow::GlowColor(int I) const {
    // In the plain look an item's custom colour is not asked for here, whereas CursorColor honours
    // it in both looks.
    if (!FSkinned) return kIconGlowColor;
    const TspSkinMenuExItem* It = FMenu->Items()->Item(I);
    if (It->UseCustomGlowColor) return It->CustomGlowColor;
    TspSkinData* S = FMenu->SkinData();
    return S->SkinColors ? S->SkinColors->cHighLight : kIconGlowColor;
}

TColor TspSkinMenuExPopupWindow::CursorColor(int I) const {
    const TspSkinMenuExItem* It = FMenu->Items()->Item(I);
    if (It->UseCustomGlowColor) return It->CustomGlowColor;
    TspSkinData* S = FMenu->SkinData();
    // FSkinned is tested first, as it implies that the menu had skin data when the window was laid
    // out.
    return FSkinned && S->SkinColors ? S->SkinColors->cHighLight : kIconGlowColor;
}

void TspSkinMenuExPopupWindow::DrawItems(int Hot, TCanvas* C) {
    TspPngImageList* IL = FMenu->Images();
    const int N = FMenu->Items()->Count();
    for (int I = 0; I < N; ++I) {
        // The hot item is drawn after all the others, so that its glow and cursor lie over its
        // neighbours.
        if (I == Hot) continue;
        const TspSkinMenuExItem* It = FMenu->Items()->Item(I);
        DrawIcon(C, IL, It->ImageIndex, It->ItemRect.Left + kMenuExCellPadding,
                 It->ItemRect.Top + kMenuExCellPadding, true);
    }
    if (Hot < 0 || Hot >= N) return;
    const TspSkinMenuExItem* It = FMenu->Items()->Item(Hot);
    const TRect R = It->ItemRect;
    // The glow takes its shape from the normal image, even when an active one is shown, and is
    // drawn before the icon so that it lies behind it.
    if (FMenu->ShowGlow && IconPicture(IL, It->ImageIndex))
        DrawIconGlow(C, IL, It->ImageIndex, R.Left + kMenuExCellPadding, R.Top + kMenuExCellPadding,
                     GlowColor(Hot));
    // An item without a picture for its active state shows its normal one.
    const int Icon = IconPicture(IL, It->ActiveImageIndex) ? It->ActiveImageIndex : It->ImageIndex;
    DrawIcon(C, IL, Icon, R.Left + kMenuExCellPadding, R.Top + kMenuExCellPadding, true);
    // The cursor's strip is centred on the cell's bottom edge, so its lower half reaches below the
    // cell.
    if (FMenu->ShowActiveCursor)
        DrawIconCursor(C,
                       TRect{R.Left, R.Bottom - kMenuExCellPadding, R.Right, R.Bottom + kMenuExCellPadding},
                       CursorColor(Hot));
}

void TspSkinMenuExPopupWindow::Paint() {
    if (!FMenu) return;
    // The frame and items are put together off screen and copied in one go, so no half-drawn state
    // is seen.
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(Width(), Height());
    TCanvas* C = B.Canvas();
    if (FSkinned) {
        const TspDataSkinPopupWindow* D = FMenu->SkinData()->PopupWindow.get();
        CreateSkinImageBS(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ItemsRect, FNewLTPoint,
                          FNewRTPoint, FNewLBPoint, FNewRBPoint, FNewItemsRect, &B, FPicture,
                          TRect{0, 0, FPicture->Width(), FPicture->Height()}, Width(), Height(), true,
                          D->LeftStretch, D->TopStretch, D->RightStretch, D->BottomStretch, D->StretchEffect,
                          D->StretchType);
    } else {
        C->Pen()->SetColor(clBtnShadow);
        C->Brush()->SetColor(clWindow);
        C->Rectangle(TRect{0, 0, Width(), Height()});
    }
    DrawItems(FHotIndex, C);
    Canvas()->Draw(0, 0, &B);
}

// ---- the menu ------------------------------------------------------------------------------------------

TspSkinMenuEx::TspSkinMenuEx(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TspSkinMenuExItems>(this)),
      FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName(kspDefaultFontName);
    FDefaultFont->SetHeight(kspDefaultFontHeight);
}

TspSkinMenuEx::~TspSkinMenuEx() {
    // Destroying the menu with its popup open raises no close or click events: the window is
    // detached instead of going through its Hide.
    if (TspSkinMenuExPopupWindow* W = FPopupWindow) {
        FPopupWindow = nullptr;
        W->Detach(); // gives the application its handler back
        W->Release();
    }
}

// The menu does not own the component. The free notification makes a destroyed one report to
// Notification, which clears the pointer; the old one is signed off first. The other setters work
// alike.
void TspSkinMenuEx::SetImages(TspPngImageList* Value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

void TspSkinMenuEx::SetSkinHint(TspSkinHint* Value) {
    if (FSkinHint) FSkinHint->RemoveFreeNotification(this);
    FSkinHint = Value;
    if (FSkinHint) FSkinHint->FreeNotification(this);
}

void TspSkinMenuEx::SetSkinData(TspSkinData* Value) {
    if (FSkinData) FSkinData->RemoveFreeNotification(this);
    FSkinData = Value;
    if (FSkinData) FSkinData->FreeNotification(this);
}

void TspSkinMenuEx::SetDefaultFont(TFont* Value) {
    // The contents are copied, so the caller keeps its own font object.
    FDefaultFont->Assign(Value);
}

void TspSkinMenuEx::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FSkinHint) FSkinHint = nullptr;
    if (AComponent == FSkinData) FSkinData = nullptr;
    if (AComponent == FToolBar) FToolBar = nullptr;
}

TspSkinMenuExItem* TspSkinMenuEx::GetSelectedItem() const {
    // The index can outlive its item, for instance when items are removed after a choice; the
    // answer is then null.
    return FSelectedIndex >= 0 && FSelectedIndex < FItems->Count() ? FItems->Item(FSelectedIndex) : nullptr;
}

void TspSkinMenuEx::Popup(int X, int Y) {
    // A popup still open is closed as a cancel, with its OnMenuClose, before the new one begins.
    if (FPopupWindow) FPopupWindow->Hide(false);
    // Runs before the images are tested, so the handler may still supply images or items.
    if (OnMenuPopup) OnMenuPopup(this);
    if (!FImages || FImages->Count() == 0) return;
    // Kept for ProcessEvents, which raises OnChange only if the index differs from this one.
    FOldSelectedIndex = FSelectedIndex;
    FPopupWindow = new TspSkinMenuExPopupWindow(this);
    FPopupWindow->Show(TRect{X, Y, X, Y});
}

void TspSkinMenuEx::Popup(TspSkinToolBarEx* ToolBar) {
    // An open popup closes (and lets go of its toolbar) before the new toolbar is taken.
    if (FPopupWindow) FPopupWindow->Hide(false);
    if (FToolBar) FToolBar->RemoveFreeNotification(this);
    FToolBar = ToolBar;
    if (FToolBar) FToolBar->FreeNotification(this);
    // The coordinates do not matter here, because Show takes the place from the toolbar.
    Popup(0, 0);
}

// With no popup on screen the toolbar is still told to update its selection; otherwise
// ProcessEvents does that on the way.
void TspSkinMenuEx::Hide() {
    if (FPopupWindow && FPopupWindow->Visible())
        FPopupWindow->Hide(false);
    else if (FToolBar)
        FToolBar->UpdatedSelected();
}

void TspSkinMenuEx::ProcessEvents(bool Accept) {
    if (TspSkinMenuExPopupWindow* W = FPopupWindow) {
        // Cleared before the window goes, so that an event handler further down can open the menu
        // again without meeting the old window.
        FPopupWindow = nullptr;
        W->Detach();
        W->Release();
    }
    if (FToolBar) {
        FToolBar->UpdatedSelected();
        FToolBar->RemoveFreeNotification(this);
        FToolBar = nullptr;
    }
    if (OnMenuClose) OnMenuClose(this);
    // A cancel, or an accept with nothing selected, ends after OnMenuClose.
    if (!Accept || FSelectedIndex == -1) return;
    // The item's own OnClick comes first, then the menu's OnItemClick, then OnChange. Choosing
    // item 2 when 2 was already selected raises both clicks but no OnChange.
    if (TspSkinMenuExItem* It = GetSelectedItem())
        if (It->OnClick) It->OnClick(this);
    if (OnItemClick) OnItemClick(this);
    if (FSelectedIndex != FOldSelectedIndex && OnChange) OnChange(this);
}
