// The images menu: its items, the cell grid, the popup window's looks, its mouse, keys and closing.
#include "skin/menus/SkinImagesMenu.h"

#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"
#include "skin/bases/SkinHint.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinRegion.h"
#include "skin/model/SkinText.h"

#include <algorithm>

using namespace win;

namespace {
constexpr int kFadeStep = 10;
constexpr std::uint32_t kFadeStepMs = 5;
constexpr TColor kHotFrame = 0x800000; // navy
constexpr TColor kHotFill = 13811126;  // red 182, green 189, blue 210
constexpr UINT kCaptionFlags = DT_SINGLELINE | DT_VCENTER;

bool ClosesImagesMenu(UINT Msg) {
    switch (Msg) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_PARENTNOTIFY:
        return true;
    default:
        return false;
    }
}

// Edges included.
bool HoldsPoint(const TRect& R, TPoint P) {
    return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}
} // namespace

// ---- items ------------------------------------------------------------------------------------------

void TspImagesMenuItem::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TspImagesMenuItem*>(Source)) {
        SetImageIndex(S->ImageIndex());
        SetCaption(S->Caption());
        Button = S->Button;
        Hint = S->Hint;
        return;
    }
    TCollectionItem::Assign(Source);
}

TspImagesMenuItems::TspImagesMenuItems(TspSkinImagesMenu* AOwner)
    : TOwnedCollection(AOwner, TCollection::ItemClass<TspImagesMenuItem>()) {}

// ---- the component ----------------------------------------------------------------------------------

TspSkinImagesMenu::TspSkinImagesMenu(TComponent* AOwner)
    : TComponent(AOwner), FImagesItems(std::make_unique<TspImagesMenuItems>(this)),
      FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName("Arial");
    FDefaultFont->SetHeight(14);
    FDefaultFont->SetStyle({});
}

TspSkinImagesMenu::~TspSkinImagesMenu() {
    FBusy->OwnerGone();
    if (!FPopupWindow) return;
    TspSkinImagesMenuPopupWindow* W = FPopupWindow;
    FPopupWindow = nullptr;
    W->UnHookApp();
    // Freed under a handler of the window (a command freeing the form): the window stays until the
    // handler has returned, out of sight and without the mouse.
    if (FBusy->Busy()) {
        W->SetVisible(false);
        if (W->HandleAllocated() && GetCapture() == W->Handle()) ReleaseCapture();
    }
    FBusy->Release(W);
}

void TspSkinImagesMenu::SetImages(TCustomImageList* Value) {
    FImages = Value;
    if (Value) Value->FreeNotification(this);
}

void TspSkinImagesMenu::SetSkinHint(TspSkinHint* Value) {
    FSkinHint = Value;
    // A hint component of another owner must be forgotten when it goes too.
    if (Value) Value->FreeNotification(this);
}

void TspSkinImagesMenu::SetSkinData(TspSkinData* Value) {
    FSkinData = Value;
    if (Value) Value->FreeNotification(this);
}

void TspSkinImagesMenu::SetColumnsCount(int Value) {
    if (Value > 0 && Value <= kImagesMenuMaxColumns) FColumnsCount = Value;
}

void TspSkinImagesMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FSkinData) FSkinData = nullptr;
    if (AComponent == FSkinHint) FSkinHint = nullptr;
}

TspImagesMenuItem* TspSkinImagesMenu::GetSelectedItem() const {
    if (ItemIndex < 0 || ItemIndex >= FImagesItems->Count()) return nullptr;
    return FImagesItems->Items(ItemIndex);
}

void TspSkinImagesMenu::Popup(int X, int Y) {
    PopupFromRect(TRect(X, Y, X, Y));
}

void TspSkinImagesMenu::PopupFromRect(TRect R) {
    if (FPopupWindow) Hide();
    if (OnMenuPopup) OnMenuPopup(this);
    if (!FImages || FImages->Count() == 0) return;
    FOldItemIndex = ItemIndex;
    FPopupWindow = new TspSkinImagesMenuPopupWindow(nullptr, this);
    FPopupWindow->Show(R);
}

void TspSkinImagesMenu::Hide() {
    if (FPopupWindow) FPopupWindow->Hide(false);
}

void TspSkinImagesMenu::ProcessEvents(bool ACanProcess) {
    if (!FPopupWindow) return;
    TBusy Busy(this);
    // Its handler may still be running: freed when the outermost one returns.
    FBusy->Release(FPopupWindow);
    FPopupWindow = nullptr;
    // Any of the events may free this component (with the form that owns it).
    if (OnInternalMenuClose) OnInternalMenuClose(this);
    if (!Busy.OwnerAlive()) return;
    if (OnMenuClose) OnMenuClose(this);
    if (!Busy.OwnerAlive() || !ACanProcess || ItemIndex == -1) return;
    if (TspImagesMenuItem* I = GetSelectedItem(); I && I->OnClick) I->OnClick(this);
    if (!Busy.OwnerAlive()) return;
    if (OnItemClick) OnItemClick(this);
    if (!Busy.OwnerAlive() || ItemIndex == FOldItemIndex) return;
    if (OnInternalChange) OnInternalChange(this);
    if (Busy.OwnerAlive() && OnChange) OnChange(this);
}

// ---- the window: building ---------------------------------------------------------------------------

TspSkinImagesMenuPopupWindow::TspSkinImagesMenuPopupWindow(TComponent* AOwner, TspSkinImagesMenu* AMenu)
    : TCustomControl(AOwner), ImagesMenu(AMenu), BusyState(AMenu->BusyState()) {
    SetVisible(false);
}

TspSkinImagesMenuPopupWindow::~TspSkinImagesMenuPopupWindow() {
    UnHookApp();
    DestroyHandle();
}

void TspSkinImagesMenuPopupWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.WindowClass.style |= CS_SAVEBITS;
    if (CheckWXP()) Params.WindowClass.style |= CS_DROPSHADOW;
}

int TspSkinImagesMenuPopupWindow::Count() const {
    return ImagesMenu->ImagesItems()->Count();
}

TspImagesMenuItem* TspSkinImagesMenuPopupWindow::Item(int I) const {
    return ImagesMenu->ImagesItems()->Items(I);
}

bool TspSkinImagesMenuPopupWindow::IsHeader(int I) const {
    return Item(I)->Header;
}

TspDataSkinLabelControl* TspSkinImagesMenuPopupWindow::GetLabelDataControl() const {
    TspSkinData* S = ImagesMenu->SkinData();
    if (!S || S->Empty) return nullptr;
    int I = S->GetControlIndex("label");
    return I == -1 ? nullptr : dynamic_cast<TspDataSkinLabelControl*>(S->CtrlList[I].get());
}

TspDataSkinButtonControl* TspSkinImagesMenuPopupWindow::ButtonData() const {
    TspSkinData* S = ImagesMenu->SkinData();
    if (!Skinned || !S) return nullptr;
    int I = S->GetControlIndex("menuitembutton");
    if (I == -1) I = S->GetControlIndex("resizebutton");
    return I == -1 ? nullptr : dynamic_cast<TspDataSkinButtonControl*>(S->CtrlList[I].get());
}

void TspSkinImagesMenuPopupWindow::AssignItemRects() {
    TCustomImageList* IL = ImagesMenu->Images();
    const int CW = IL->Width() + kImagesMenuCellMargin, CH = IL->Height() + kImagesMenuCellMargin;
    const int RW = ImagesMenu->ColumnsCount() * CW;
    TspSkinData* S = ImagesMenu->SkinData();
    const int X0 = Skinned ? S->PopupWindow->ItemsRect.Left : kImagesMenuOrigin;
    const int Y0 = Skinned ? S->PopupWindow->ItemsRect.Top : kImagesMenuOrigin;
    TspDataSkinLabelControl* Label = GetLabelDataControl();
    int X = X0, Y = Y0;
    for (int I = 0; I < Count(); ++I) {
        TspImagesMenuItem* It = Item(I);
        if (It->Header) {
            if (X != X0) Y += CH + 1;
            const int H = Label ? RectHeight(Label->SkinRect) : CH;
            It->ItemRect = TRect(X0, Y, X0 + RW, Y + H);
            Y += H + 1;
            X = X0;
        } else if (It->Button) {
            if (X != X0) Y += CH + 1;
            It->ItemRect = TRect(X0, Y, X0 + RW, Y + CH);
            Y += CH + 1;
            X = X0;
        } else {
            It->ItemRect = TRect(X, Y, X + CW, Y + CH);
            X += CW;
            if (X + CW > X0 + RW) {
                X = X0;
                Y += CH + 1;
            }
        }
    }
}

TRect TspSkinImagesMenuPopupWindow::GetItemRect(int Index) const {
    return Index >= 0 && Index < Count() ? Item(Index)->ItemRect : TRect(0, 0, 0, 0);
}

int TspSkinImagesMenuPopupWindow::GetItemFromPoint(TPoint P) const {
    for (int I = 0; I < Count(); ++I)
        if (!IsHeader(I) && HoldsPoint(Item(I)->ItemRect, P)) return I;
    return -1;
}

void TspSkinImagesMenuPopupWindow::CreateMenu() {
    TspSkinData* S = ImagesMenu->SkinData();
    TspDataSkinPopupWindow* D = S && !S->Empty ? S->PopupWindow.get() : nullptr;
    Skinned = D && D->WindowPictureIndex != -1;
    WindowPicture = WindowMaskPicture = nullptr;
    if (Skinned) {
        const int N = static_cast<int>(S->ActivePictures.size());
        if (D->WindowPictureIndex >= 0 && D->WindowPictureIndex < N)
            WindowPicture = S->ActivePictures[D->WindowPictureIndex].get();
        if (D->MaskPictureIndex >= 0 && D->MaskPictureIndex < N)
            WindowMaskPicture = S->ActivePictures[D->MaskPictureIndex].get();
    }
    AssignItemRects();
    TCustomImageList* IL = ImagesMenu->Images();
    const int RW = ImagesMenu->ColumnsCount() * (IL->Width() + kImagesMenuCellMargin);
    const int H0 = Count() > 0 ? Item(Count() - 1)->ItemRect.Bottom - Item(0)->ItemRect.Top : 0;
    int W, H;
    if (Skinned) {
        const int PW = WindowPicture ? WindowPicture->Width() : 0,
                  PH = WindowPicture ? WindowPicture->Height() : 0;
        W = PW + RW - RectWidth(D->ItemsRect);
        H = PH + H0 - RectHeight(D->ItemsRect);
        CornerLT = D->LTPoint;
        CornerRT = TPoint(W + D->RTPoint.X - PW, D->RTPoint.Y);
        CornerLB = TPoint(D->LBPoint.X, H + D->LBPoint.Y - PH);
        CornerRB = TPoint(W + D->RBPoint.X - PW, H + D->RBPoint.Y - PH);
        ItemsArea = TRect(D->ItemsRect.Left, D->ItemsRect.Top, W + D->ItemsRect.Right - PW,
                          H + D->ItemsRect.Bottom - PH);
    } else {
        W = RW + 2 * kImagesMenuOrigin;
        H = H0 + 2 * kImagesMenuOrigin;
    }
    SetBounds(Left(), Top(), W, H);
    if (Skinned && WindowMaskPicture) SetMenuWindowRegion();
}

void TspSkinImagesMenuPopupWindow::SetMenuWindowRegion() {
    TspDataSkinPopupWindow* D = ImagesMenu->SkinData()->PopupWindow.get();
    HRGN Rgn = nullptr;
    CreateSkinRegion(Rgn, D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ItemsRect, CornerLT, CornerRT,
                     CornerLB, CornerRB, ItemsArea, WindowMaskPicture, Width(), Height());
    HandleNeeded();
    SetWindowRgn(Handle(), Rgn, TRUE);
    WindowRegion = Rgn;
}

// ---- showing and closing ----------------------------------------------------------------------------

void TspSkinImagesMenuPopupWindow::Show(TRect R) {
    CreateMenu();
    int X = R.Left, Y = R.Bottom;
    HWND Ref = nullptr;
    if (Screen && Screen->ActiveForm())
        Ref = Screen->ActiveForm()->Handle();
    else if (Application && Application->MainForm() && Application->MainForm()->Visible())
        Ref = Application->MainForm()->Handle();
    else if (auto* C = dynamic_cast<TWinControl*>(ImagesMenu->Owner()); C && C->HandleAllocated())
        Ref = C->Handle();
    const TRect WA = GetMonitorWorkArea(Ref, true);
    if (Y + Height() > WA.Bottom) Y -= Height() + RectHeight(R);
    if (X + Width() > WA.Right) X = WA.Right - Width();
    if (X < WA.Left) X = WA.Left;
    if (Y < WA.Top) Y = WA.Top;
    HandleNeeded();
    const bool Layered = CheckW2KWXP() && ImagesMenu->AlphaBlend;
    if (Layered) {
        SetWindowLong(Handle(), GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
        SetLayeredWindowAttributes(
            Handle(), 0, ImagesMenu->AlphaBlendAnimation ? 0 : ImagesMenu->AlphaBlendValue, LWA_ALPHA);
    }
    SetBounds(X, Y, Width(), Height());
    SetWindowPos(Handle(), HWND_TOPMOST, X, Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetVisible(true);
    if (Layered && ImagesMenu->AlphaBlendAnimation) {
        if (Application) {
            // Pending messages may close this window (or free the menu): nothing is hooked for it then.
            TspMenuBusy Busy(BusyState);
            Application->ProcessMessages();
            if (!Busy.OwnerAlive() || ImagesMenu->PopupWindow() != this) return;
        }
        int Alpha = 0;
        std::uint32_t Last = GetTickCount();
        while (Alpha < ImagesMenu->AlphaBlendValue) {
            std::uint32_t Now = GetTickCount();
            if (Now - Last <= kFadeStepMs) continue;
            Last = Now;
            Alpha = std::min<int>(Alpha + kFadeStep, ImagesMenu->AlphaBlendValue);
            SetLayeredWindowAttributes(Handle(), 0, static_cast<BYTE>(Alpha), LWA_ALPHA);
        }
    }
    HookApp();
    SetCapture(Handle());
}

void TspSkinImagesMenuPopupWindow::HideCellHint() {
    if (ImagesMenu->ShowHints && ImagesMenu->SkinHint()) ImagesMenu->SkinHint()->HideHint();
}

void TspSkinImagesMenuPopupWindow::Hide(bool AProcessEvents) {
    HideCellHint();
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    SetVisible(false);
    UnHookApp();
    if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
    ImagesMenu->ProcessEvents(AProcessEvents);
}

void TspSkinImagesMenuPopupWindow::HookApp() {
    if (FHooked || !Application) return;
    FOldAppMessage = Application->OnMessage;
    Application->OnMessage = [this](MSG& Msg, bool& Handled) { NewAppMessage(Msg, Handled); };
    FHooked = true;
}

void TspSkinImagesMenuPopupWindow::UnHookApp() {
    if (!FHooked) return;
    FHooked = false;
    if (Application) Application->OnMessage = std::move(FOldAppMessage);
    FOldAppMessage = nullptr;
}

void TspSkinImagesMenuPopupWindow::NewAppMessage(MSG& Msg, bool& Handled) {
    TspMenuBusy Busy(BusyState);
    if (Msg.message == WM_KEYDOWN) {
        ProcessKey(static_cast<int>(Msg.wParam));
        Msg.message = WM_NULL;
        return;
    }
    if (ClosesImagesMenu(Msg.message)) {
        TMessageEvent Old = FOldAppMessage;
        Hide(false);
        if (Old) Old(Msg, Handled);
        return;
    }
    if (FOldAppMessage) FOldAppMessage(Msg, Handled);
}

// ---- keys -------------------------------------------------------------------------------------------

void TspSkinImagesMenuPopupWindow::ProcessKey(int KeyCode) {
    switch (KeyCode) {
    case VK_RETURN:
    case VK_SPACE:
        if (MouseInItem != -1) ImagesMenu->ItemIndex = MouseInItem;
        Hide(true);
        break;
    case VK_ESCAPE:
        Hide(false);
        break;
    case VK_LEFT:
        FindLeft();
        break;
    case VK_UP:
        FindUp();
        break;
    case VK_RIGHT:
        FindRight();
        break;
    case VK_DOWN:
        FindDown();
        break;
    default:
        break;
    }
}

void TspSkinImagesMenuPopupWindow::Repaint2() {
    if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TspSkinImagesMenuPopupWindow::FindUp() {
    if (Count() == 0) return;
    if (MouseInItem == -1) {
        MouseInItem = Count() - 1;
        Repaint2();
        return;
    }
    const TRect Cur = Item(MouseInItem)->ItemRect;
    for (int I = MouseInItem - 1; I >= 0; --I) {
        if (IsHeader(I) || Item(I)->ItemRect.Top >= Cur.Top) continue;
        if (Item(I)->Button || Item(I)->ItemRect.Left == Cur.Left) {
            MouseInItem = I;
            Repaint2();
            return;
        }
    }
}

void TspSkinImagesMenuPopupWindow::FindDown() {
    if (Count() == 0) return;
    if (MouseInItem == -1) {
        MouseInItem = IsHeader(0) && Count() > 1 ? 1 : 0;
        Repaint2();
        return;
    }
    const TRect Cur = Item(MouseInItem)->ItemRect;
    for (int I = MouseInItem + 1; I < Count(); ++I) {
        if (IsHeader(I) || Item(I)->ItemRect.Top <= Cur.Top) continue;
        if (Item(I)->Button || Item(I)->ItemRect.Left == Cur.Left) {
            MouseInItem = I;
            Repaint2();
            return;
        }
    }
}

void TspSkinImagesMenuPopupWindow::FindRight() {
    if (Count() == 0) return;
    if (MouseInItem == -1 || MouseInItem == Count() - 1) {
        MouseInItem = IsHeader(0) && Count() > 1 ? 1 : 0;
        Repaint2();
        return;
    }
    for (int I = MouseInItem + 1; I < Count(); ++I)
        if (!IsHeader(I)) {
            MouseInItem = I;
            Repaint2();
            return;
        }
}

void TspSkinImagesMenuPopupWindow::FindLeft() {
    if (Count() == 0) return;
    if (MouseInItem == -1 || MouseInItem == 0 || (IsHeader(0) && Count() > 1 && MouseInItem == 1)) {
        MouseInItem = Count() - 1;
        Repaint2();
        return;
    }
    for (int I = MouseInItem - 1; I >= 0; --I)
        if (!IsHeader(I)) {
            MouseInItem = I;
            Repaint2();
            return;
        }
}

// ---- mouse ------------------------------------------------------------------------------------------

void TspSkinImagesMenuPopupWindow::TestActive(int X, int Y) {
    OldMouseInItem = MouseInItem;
    MouseInItem = GetItemFromPoint(TPoint(X, Y));
    TspSkinHint* Hint = ImagesMenu->SkinHint();
    if (MouseInItem == -1 && Hint) Hint->HideHint();
    if (MouseInItem == OldMouseInItem) return;
    Repaint2();
    if (!ImagesMenu->ShowHints || !Hint || MouseInItem == -1) return;
    // Each cell's hint waits for the pointer to rest on that cell.
    Hint->HideHint();
    if (const std::string& Text = Item(MouseInItem)->Hint; !Text.empty()) Hint->ActivateHint2(Text);
}

void TspSkinImagesMenuPopupWindow::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    TestActive(X, Y);
}

void TspSkinImagesMenuPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    HideCellHint();
    PressedInside = true;
    PressedOnItem = GetItemFromPoint(TPoint(X, Y)) != -1;
    Repaint2();
}

void TspSkinImagesMenuPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!PressedInside) return;
    PressedInside = false;
    const int I = GetItemFromPoint(TPoint(X, Y));
    if (I != -1) {
        ImagesMenu->ItemIndex = I;
        Hide(true);
        return;
    }
    PressedOnItem = false;
    if (GetCapture() == Handle()) ReleaseCapture();
    SetCapture(Handle());
    Repaint2();
}

void TspSkinImagesMenuPopupWindow::WndProc(TMessage& Message) {
    TspMenuBusy Busy(BusyState);
    if (!Busy.OwnerAlive()) {
        // Closed, waiting to be freed after its menu went.
        TCustomControl::WndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
        Message.Result = MA_NOACTIVATE;
        return;
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case CM_MOUSEENTER:
        return;
    case CM_MOUSELEAVE:
        if (ImagesMenu->SkinHint()) ImagesMenu->SkinHint()->HideHint();
        MouseInItem = OldMouseInItem = -1;
        Repaint2();
        return;
    default:
        break;
    }
    TCustomControl::WndProc(Message);
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && Busy.OwnerAlive() &&
        ImagesMenu->PopupWindow() == this) {
        POINT P;
        GetCursorPos(&P);
        if (WindowFromPoint(P) != Handle()) Hide(false);
    }
}

// ---- painting ---------------------------------------------------------------------------------------

void TspSkinImagesMenuPopupWindow::Paint() {
    TspSkinData* S = ImagesMenu->SkinData();
    Skinned = S && !S->Empty && S->PopupWindow && S->PopupWindow->WindowPictureIndex != -1;
    const int Chosen = ImagesMenu->ShowSelectedItem ? ImagesMenu->ItemIndex : -1;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    if (Skinned && WindowPicture) {
        const auto* D = S->PopupWindow.get();
        CreateSkinImageBS(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ItemsRect, CornerLT, CornerRT,
                          CornerLB, CornerRB, ItemsArea, &B, WindowPicture,
                          TRect(0, 0, WindowPicture->Width(), WindowPicture->Height()), Width(), Height(),
                          true, D->LeftStretch, D->TopStretch, D->RightStretch, D->BottomStretch,
                          D->StretchEffect, D->StretchType);
    } else {
        B.SetSize(Width(), Height());
        B.Canvas()->Pen()->SetColor(clBtnShadow);
        B.Canvas()->Brush()->SetColor(clWindow);
        B.Canvas()->Rectangle(0, 0, Width(), Height());
    }
    DrawItems(MouseInItem, Chosen, B.Canvas());
    Canvas()->Draw(0, 0, &B);
}

void TspSkinImagesMenuPopupWindow::DrawItems(int ActiveIndex, int SelectedIndex, TCanvas* C) {
    TCustomImageList* IL = ImagesMenu->Images();
    for (int I = 0; I < Count(); ++I) {
        TspImagesMenuItem* It = Item(I);
        if (It->Header) {
            DrawHeader(It, C);
            continue;
        }
        const bool Chosen = I == SelectedIndex && !PressedOnItem;
        const bool Hot = I == ActiveIndex;
        if (Chosen)
            DrawActiveItem(It->ItemRect, C, true);
        else if (Hot)
            DrawActiveItem(It->ItemRect, C, PressedOnItem);
        int Offset = 0;
        if (IL && It->ImageIndex() >= 0 && It->ImageIndex() < IL->Count()) {
            IL->Draw(C, It->ItemRect.Left + 5, It->ItemRect.Top + 5, It->ImageIndex(), true);
            Offset = IL->Width() + 5;
        }
        if (It->Button && !It->Caption().empty()) {
            TRect R = It->ItemRect;
            R.Left += Offset;
            DrawItemCaption(It->Caption(), R, C, Hot && !PressedOnItem, Chosen || (Hot && PressedOnItem));
        }
    }
}

void TspSkinImagesMenuPopupWindow::DrawActiveItem(TRect R, TCanvas* Cnvs, bool ADown) {
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    TspDataSkinButtonControl* D = ButtonData();
    TspSkinData* S = ImagesMenu->SkinData();
    if (D && D->PictureIndex >= 0 && D->PictureIndex < static_cast<int>(S->ActivePictures.size())) {
        const int Dx = RectWidth(R) - RectWidth(D->SkinRect), Dy = RectHeight(R) - RectHeight(D->SkinRect);
        TRect Src = ADown && !IsNullRect(D->DownSkinRect) ? D->DownSkinRect : D->ActiveSkinRect;
        if (IsNullRect(Src)) Src = D->SkinRect;
        const TRect CR(D->ClientRect.Left, D->ClientRect.Top, D->ClientRect.Right + Dx,
                       D->ClientRect.Bottom + Dy);
        CreateSkinImage(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ClientRect, D->LTPoint,
                        TPoint(D->RTPoint.X + Dx, D->RTPoint.Y), TPoint(D->LBPoint.X, D->LBPoint.Y + Dy),
                        TPoint(D->RBPoint.X + Dx, D->RBPoint.Y + Dy), CR, &B,
                        S->ActivePictures[D->PictureIndex].get(), Src, RectWidth(R), RectHeight(R), true,
                        D->LeftStretch, D->TopStretch, D->RightStretch, D->BottomStretch, D->StretchEffect,
                        D->StretchType);
    } else {
        B.SetSize(RectWidth(R), RectHeight(R));
        B.Canvas()->Brush()->SetColor(ADown ? kImagesMenuDownFill : kHotFill);
        B.Canvas()->FillRect(TRect(0, 0, B.Width(), B.Height()));
        B.Canvas()->Brush()->SetColor(kHotFrame);
        B.Canvas()->FrameRect(TRect(0, 0, B.Width(), B.Height()));
    }
    Cnvs->Draw(R.Left, R.Top, &B);
}

void TspSkinImagesMenuPopupWindow::DrawItemCaption(const std::string& Text, TRect R, TCanvas* Cnvs,
                                                   bool AActive, bool ADown) {
    TspSkinData* S = ImagesMenu->SkinData();
    TspDataSkinMenuItem* ItemD = nullptr;
    if (Skinned && S) {
        int I = S->GetIndex("menuitem");
        if (I == -1) I = S->GetIndex("MENUITEM");
        if (I != -1) ItemD = dynamic_cast<TspDataSkinMenuItem*>(S->ObjectList[I].get());
    }
    TspDataSkinButtonControl* D = ButtonData();
    TFont* F = Cnvs->Font();
    if (ItemD && D) {
        if (ImagesMenu->UseSkinFont) {
            F->SetName(D->FontName);
            F->SetHeight(D->FontHeight);
            F->SetStyle(D->FontStyle);
        } else {
            F->Assign(ImagesMenu->DefaultFont());
        }
        F->SetCharSet(S->ResourceStrData() ? S->ResourceStrData()->CharSet
                                           : ImagesMenu->DefaultFont()->CharSet());
        F->SetColor(ADown ? D->DownFontColor : AActive ? D->ActiveFontColor : ItemD->FontColor);
    } else {
        F->Assign(ImagesMenu->DefaultFont());
        F->SetColor(clWindowText);
    }
    Cnvs->Brush()->SetStyle(bsClear);
    TRect M(0, 0, 0, 0);
    SPDrawSkinText(Cnvs, Text, M, DT_CALCRECT | DT_SINGLELINE);
    const UINT Align = RectWidth(M) > RectWidth(R) ? DT_LEFT : DT_CENTER;
    SPDrawSkinText(Cnvs, Text, R, kCaptionFlags | Align);
    Cnvs->Brush()->SetStyle(bsSolid);
}

void TspSkinImagesMenuPopupWindow::DrawHeader(TspImagesMenuItem* It, TCanvas* C) {
    TspDataSkinLabelControl* L = GetLabelDataControl();
    TspSkinData* S = ImagesMenu->SkinData();
    const TRect R = It->ItemRect;
    C->Brush()->SetStyle(bsClear);
    if (L && L->PictureIndex >= 0 && L->PictureIndex < static_cast<int>(S->ActivePictures.size())) {
        TBitmap B;
        B.SetPixelFormat(pf24bit);
        CreateHSkinImage(L->LTPoint.X, RectWidth(L->SkinRect) - L->RTPoint.X, &B,
                         S->ActivePictures[L->PictureIndex].get(), L->SkinRect, RectWidth(R),
                         RectHeight(L->SkinRect), L->StretchEffect);
        TCanvas* BC = B.Canvas();
        BC->Font()->SetColor(L->FontColor);
        BC->Font()->SetName(L->FontName);
        BC->Font()->SetHeight(L->FontHeight);
        BC->Font()->SetStyle(L->FontStyle);
        BC->Font()->SetCharSet(C->Font()->CharSet());
        BC->Brush()->SetStyle(bsClear);
        TRect TR(L->ClientRect.Left, L->ClientRect.Top,
                 B.Width() + L->ClientRect.Right - RectWidth(L->SkinRect), B.Height());
        SPDrawSkinText(BC, It->Caption(), TR, kCaptionFlags | DT_CENTER);
        C->Draw(R.Left, R.Top, &B);
    } else {
        TRect TR = R;
        C->Font()->Assign(ImagesMenu->DefaultFont());
        SPDrawSkinText(C, It->Caption(), TR, kCaptionFlags | DT_CENTER);
    }
    C->Brush()->SetStyle(bsSolid);
}
