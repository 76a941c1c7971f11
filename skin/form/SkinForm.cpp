#include "skin/form/SkinForm.h"
#include "skin/menus/SkinMainMenuBar.h"

#include "platform/gui/Menus.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinDefaults.h"
#include "skin/model/SkinObjectData.h"
#include "skin/model/SkinScreen.h"

#include <algorithm>
#include <stdexcept>

using namespace win;

TspSkinForm::TspSkinForm(TComponent* AOwner) : TComponent(AOwner) {
    FForm = dynamic_cast<TCustomForm*>(AOwner);
    if (!FForm) throw std::bad_cast();
    FLogoBitMap = std::make_unique<TBitmap>();
    auto MakeFont = [](TColor Color, TFontStyles Style) {
        auto F = std::make_unique<TFont>();
        F->SetName(SkinDefaults::kFontName);
        F->SetHeight(kDefCaptionFontHeight);
        F->SetStyle(Style);
        F->SetColor(Color);
        return F;
    };
    FDefCaptionFont = MakeFont(clBtnText, TFontStyles{fsBold});
    FDefInActiveCaptionFont = MakeFont(clBtnShadow, TFontStyles{fsBold});
    FDefMenuItemFont = MakeFont(clWindowText, TFontStyles{});
    FTopMask = std::make_unique<TBitmap>();
    FBottomMask = std::make_unique<TBitmap>();
    FLeftMask = std::make_unique<TBitmap>();
    FRightMask = std::make_unique<TBitmap>();
    auto MakeTimer = [this](unsigned Interval) {
        auto* T = new TTimer(this);
        T->SetEnabled(false);
        T->SetInterval(Interval);
        return T;
    };
    FHoverTimer = MakeTimer(kHoverTimerInterval);
    FAnimateTimer = MakeTimer(kAnimateTimerInterval);
    FMorphTimer = MakeTimer(kMorphTimerInterval);
    FHoverTimer->SetOnTimer([this](TObject* Sender) { TestMouse(Sender); });
    FAnimateTimer->SetOnTimer([this](TObject*) { TestAnimate(); });
    FMorphTimer->SetOnTimer([this](TObject*) { TestMorph(); });
    FGlowLayer1 = new TspLayerManager(this);
    FGlowLayer2 = new TspLayerManager(this);
    FForm->SetBorderIcons(TBorderIcons{});
    FForm->SetAutoSize(false);
    FForm->SetAutoScroll(false);
    if (!Designing()) {
        // The component's menus come with it: the system and tray menus and the popups' bookkeeping.
        TspSkinFormMenus::Of(this);
        FWndProcHook.Install(FForm, [this](TMessage& M) { NewWndProc(M); });
        // The window is made again so that the creation-time WM_NCCALCSIZE already meets the new
        // procedure.
        if (FForm->HandleAllocated()) FForm->RecreateWnd();
    }
}

void TspSkinForm::StopTimers() {
    FHoverTimer->SetEnabled(false);
    FAnimateTimer->SetEnabled(false);
    FMorphTimer->SetEnabled(false);
}

TspSkinForm::~TspSkinForm() {
    FObjectsBusy->OwnerGone();
    StopTimers();
    // Glow layers and the objects go before the form's procedure is put back, so that nothing of this
    // component is reached through the form afterwards.
    if (FGlowLayer1) FGlowLayer1->Hide();
    if (FGlowLayer2) FGlowLayer2->Hide();
    ClearObjects();
    HideClientInActiveEffect();
    // The MDI client's procedure calls into the form's: it goes first.
    UnhookMDIClient();
    FWndProcHook.Release();
    if (FIcon) DestroyIcon(FIcon);
}

bool TspSkinForm::Designing() const {
    return ComponentState().Contains(csDesigning);
}

bool TspSkinForm::Loading() const {
    return ComponentState().Contains(csLoading);
}

bool TspSkinForm::WndProcInstalled() const {
    return FWndProcHook.Installed();
}

bool TspSkinForm::Framed() const {
    return FForm->BorderStyle() != bsNone && !(IsMDIChild() && WindowState == wsMaximized);
}

bool TspSkinForm::IsToolWindow() const {
    return FForm->BorderStyle() == bsToolWindow || FForm->BorderStyle() == bsSizeToolWin;
}

bool TspSkinForm::CanNCSupport() const {
    return FSkinData && !FSkinData->Empty && !IsNullRect(FSkinData->ClientRect);
}

void TspSkinForm::RecordSize() {
    FFormWidth = FForm->Width();
    FFormHeight = FForm->Height();
}

// ---- properties ----------------------------------------------------------------------------------

void TspSkinForm::SetLogoBitMap(TBitmap* Value) {
    FLogoBitMap->Assign(Value);
}

void TspSkinForm::SetShowIcon(bool Value) {
    FShowIcon = Value;
    if (!Loading() && !Designing() && FForm->HandleAllocated())
        SendMessage(FForm->Handle(), WM_NCPAINT, 0, 0);
}

void TspSkinForm::SetDefCaptionFont(TFont* Value) {
    FDefCaptionFont->Assign(Value);
    if (!Loading() && !Designing() && !FSkinInUse && FForm->HandleAllocated())
        SendMessage(FForm->Handle(), WM_NCPAINT, 0, 0);
}

void TspSkinForm::SetDefInActiveCaptionFont(TFont* Value) {
    FDefInActiveCaptionFont->Assign(Value);
    if (!Loading() && !Designing() && !FSkinInUse && FForm->HandleAllocated())
        SendMessage(FForm->Handle(), WM_NCPAINT, 0, 0);
}

void TspSkinForm::SetDefMenuItemHeight(int Value) {
    if (Value <= 0) return;
    FDefMenuItemHeight = Value;
    MenuSettingChanged(msItemHeight);
}

void TspSkinForm::SetDefMenuItemFont(TFont* Value) {
    FDefMenuItemFont->Assign(Value);
    MenuSettingChanged(msItemFont);
}

void TspSkinForm::SetMaxMenuItemsInWindow(int Value) {
    if (Value < 0) return;
    FMaxMenuItemsInWindow = Value;
    MenuSettingChanged(msMaxItemsInWindow);
}

void TspSkinForm::SetUseSkinFontInMenu(bool Value) {
    FUseSkinFontInMenu = Value;
    MenuSettingChanged(msUseSkinFont);
}

void TspSkinForm::SetMenusAlphaBlend(bool Value) {
    FMenusAlphaBlend = Value;
    MenuSettingChanged(msAlphaBlend);
}

void TspSkinForm::SetMenusAlphaBlendAnimation(bool Value) {
    FMenusAlphaBlendAnimation = Value;
    MenuSettingChanged(msAlphaBlendAnimation);
}

void TspSkinForm::SetMenusAlphaBlendValue(std::uint8_t Value) {
    FMenusAlphaBlendValue = Value;
    MenuSettingChanged(msAlphaBlendValue);
}

void TspSkinForm::SetSupportNCArea(bool Value) {
    FSupportNCArea = Value;
    if (!Value && Designing()) FForm->SetBorderStyle(bsNone);
}

void TspSkinForm::SetAlphaBlend(bool Value) {
    if (FAlphaBlend == Value) return;
    FAlphaBlend = Value;
    if (Loading() || Designing() || !FForm->HandleAllocated()) return;
    HWND H = FForm->Handle();
    LONG_PTR Ex = GetWindowLong(H, GWL_EXSTYLE);
    if (Value) {
        SetWindowLong(H, GWL_EXSTYLE, Ex | WS_EX_LAYERED);
        SetLayeredWindowAttributes(H, 0, FAlphaBlendValue, LWA_ALPHA);
    } else {
        SetWindowLong(H, GWL_EXSTYLE, Ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    }
}

void TspSkinForm::SetAlphaBlendValue(std::uint8_t Value) {
    FAlphaBlendValue = Value;
    if (FAlphaBlend && !Loading() && !Designing() && FForm->HandleAllocated())
        SetLayeredWindowAttributes(FForm->Handle(), 0, Value, LWA_ALPHA);
}

void TspSkinForm::SetBorderIcons(TspBorderIcons Value) {
    FBorderIcons = Value;
    if (Loading() || Designing()) return;
    if (FSupportNCArea || FSkinInUse) {
        CheckObjects();
        if (FForm->HandleAllocated()) SendMessage(FForm->Handle(), WM_NCPAINT, 0, 0);
    } else if (HideCaptionButtons) {
        CheckObjects();
    }
}

void TspSkinForm::LoadBorderIcons() {
    TBorderIcons Icons;
    if (!HideCaptionButtons && !FSkinnableForm) Icons.Include(biSystemMenu);
    if (FBorderIcons.Contains(TspBorderIcon::biMinimize)) Icons.Include(biMinimize);
    if (FBorderIcons.Contains(TspBorderIcon::biMaximize)) Icons.Include(biMaximize);
    FForm->SetBorderIcons(Icons);
}

void TspSkinForm::SetSkinData(TspSkinData* Value) {
    if (FSkinData && Value != FSkinData) CloseMenus();
    if (FSkinData) FSkinData->RemoveFreeNotification(this);
    FSkinData = Value;
    if (FSkinData) {
        FSkinData->FreeNotification(this);
        if (!IsMDIChild()) FSkinnableForm = FSkinData->SkinnableForm();
    }
    if (!Designing()) ChangeSkinData();
}

void TspSkinForm::SetMenusSkinData(TspSkinData* Value) {
    if (FMenusSkinData) FMenusSkinData->RemoveFreeNotification(this);
    FMenusSkinData = Value;
    if (FMenusSkinData) FMenusSkinData->FreeNotification(this);
}

void TspSkinForm::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Every reference to the component goes, not only the first: one skin often serves both as the
    // form's skin and as its menus' skin.
    if (AComponent == FSkinData) {
        FSkinData = nullptr;
        CloseMenus();
        // The frame and its objects drawn from the skin go with it, as when the skin is set to none.
        const bool Going =
            ComponentState().Contains(csDestroying) || FForm->ComponentState().Contains(csDestroying);
        if (!Designing() && !Going) {
            ChangeSkinData();
        } else {
            // Nothing is laid out again now, but nothing may reach the freed skin either: the
            // messages of a form still being torn down find no skin in use and no objects.
            FSkinInUse = false;
            ClearObjects();
        }
    }
    if (AComponent == FMenusSkinData) FMenusSkinData = nullptr;
    if (AComponent == FMainMenu) {
        // Its items' objects and any menu open from them point into the menu: they go with it.
        CloseMenus();
        FMainMenu = nullptr;
        const bool Going =
            ComponentState().Contains(csDestroying) || FForm->ComponentState().Contains(csDestroying);
        UpdateMainMenu(!Going);
    }
    if (AComponent == SystemMenu) SystemMenu = nullptr;
    // Controls placed on skin areas or hidden by a roll-up are held only until they go. A control
    // being freed is no longer one by now: it is recognised by its address.
    auto IsControl = [AComponent](TControl* C) { return static_cast<TComponent*>(C) == AComponent; };
    std::erase_if(FAreaControls, [&](const TLinkedControl& L) { return IsControl(L.Control); });
    std::erase_if(FRollUpHidden, IsControl);
    // The skinned bars, the tray icon, the hint and the status bar are components of their own
    // (single inheritance from TComponent): a removed one is recognised by its address.
    auto Is = [AComponent](const void* P) { return P && static_cast<const void*>(AComponent) == P; };
    if (Is(MainMenuBar)) MainMenuBar = nullptr;
    if (Is(MDITabsBar)) MDITabsBar = nullptr;
    if (Is(TrayIcon)) TrayIcon = nullptr;
    if (Is(SkinHint)) SkinHint = nullptr;
    if (Is(StatusBar)) StatusBar = nullptr;
}

void TspSkinForm::SetFormStyle(TFormStyle Value) {
    if (Value != fsNormal && Value != fsStayOnTop) return;
    FForm->SetFormStyle(Value);
    // Only translucent controls blend with what lies behind the form, which a new style can change.
    if (FAlphaBlend) UpDateSkinControls(nullptr, FForm);
}

void TspSkinForm::SetFormBorderStyle(TFormBorderStyle Value) {
    FForm->SetBorderStyle(Value);
    UpDateSkinControls(nullptr, FForm);
}

void TspSkinForm::EnableShadow(bool Value, bool Refresh) {
    if (!CheckW2KWXP() || FDropShadow == Value) return;
    FDropShadow = Value;
    bool Shown = Refresh && FForm->Visible();
    if (Shown) FForm->Hide();
    HWND H = FForm->Handle();
    LONG_PTR Style = GetClassLong(H, GCL_STYLE);
    SetClassLong(H, GCL_STYLE, Value ? Style | CS_DROPSHADOW : Style & ~static_cast<LONG_PTR>(CS_DROPSHADOW));
    if (Shown) FForm->Show();
}

// ---- applying a skin -----------------------------------------------------------------------------

bool TspSkinForm::GetFormActive() {
    if (IsMDIChild() || IsMDIParent()) return FFormActive;
    return FForm->Active() && Screen && Screen->ActiveForm() == FForm;
}

void TspSkinForm::ShowClientInActiveEffect() {
    HideClientInActiveEffect();
    FClientInActivePanel = new TspClientInActivePanel(this);
    FClientInActivePanel->ShowPanel(FForm, ClientInActiveEffectType);
}

void TspSkinForm::HideClientInActiveEffect() {
    if (!FClientInActivePanel) return;
    FClientInActivePanel->HidePanel();
    delete FClientInActivePanel;
    FClientInActivePanel = nullptr;
}

void TspSkinForm::FormChangeActive(bool Redraw) {
    bool IsActive = GetFormActive();
    if (Redraw && !FSupportNCArea && FForm->HandleAllocated()) InvalidateRect(FForm->Handle(), nullptr, TRUE);
    CaptionsChangeActive(Redraw, IsActive);
    if (IsActive) {
        if (OnActivate) OnActivate(this);
    } else if (OnDeActivate) {
        OnDeActivate(this);
    }
}

void TspSkinForm::UpDateForm() {
    int W = FForm->Width();
    if (W - 1 < GetMinWidth()) {
        FForm->SetWidth(W + 1);
    } else {
        FForm->SetWidth(W - 1);
    }
    FForm->SetWidth(W);
}

void TspSkinForm::CreateNewForm(bool Recalc) {
    if (Designing() || !FSkinData || FSkinData->Empty) return;
    if (FSkinnableForm) {
        CalcRects();
        if (Recalc) CalcAllRealObjectRect();
        CreateNewRegion(Recalc);
        if (OnChangeClientRect) OnChangeClientRect(NewClRect);
    }
    if (!FForm->HandleAllocated()) return;
    if (FSupportNCArea) {
        if (!FRgn && FSkinnableForm) SendMessage(FForm->Handle(), WM_NCPAINT, 0, 0);
        if (FSkinInUse && FSkinData->StretchEffect) {
            // A stretched background changes under every child: they redraw what they show of it.
            FForm->Invalidate();
            CheckControlsBackground();
        }
    } else {
        FForm->Invalidate();
        ControlsToAreas();
    }
}

void TspSkinForm::ChangeSkinData() {
    FActiveObject = FOldActiveObject = FMouseCaptureObject = -1;
    FSkinInUse = FSkinData && !FSkinData->Empty;
    FGlowLayer1->Hide();
    FGlowLayer2->Hide();
    if (FSupportNCArea) {
        if (FSkinInUse && FSkinnableForm) {
            LoadObjects();
            CheckObjects();
        } else {
            ClearObjects();
            RecordSize();
            CreateNewRegion(true);
        }
        if (FSkinnableForm) {
            if (!FForm->BorderIcons().Empty()) FForm->SetBorderIcons(TBorderIcons{});
        } else {
            LoadBorderIcons();
        }
        FSkinApplying = true;
        int MW = GetMinWidth(), MH = GetMinHeight();
        if (FForm->Width() < MW && FForm->Height() < MH)
            FForm->SetBounds(FForm->Left(), FForm->Top(), MW, MH);
        else if (FForm->Height() < MH)
            FForm->SetHeight(MH);
        else if (FForm->Width() < MW)
            FForm->SetWidth(MW);
        else if (FForm->HandleAllocated())
            UpDateForm();
        if (RollUpState || WindowState == wsMinimized) {
            if (FForm->Height() != GetMinHeight()) FForm->SetHeight(GetMinHeight());
            if (WindowState == wsMinimized && FForm->Width() != GetMinWidth()) FForm->SetWidth(GetMinWidth());
        }
        RecordSize();
        if (FSkinInUse) CreateNewForm(true);
        if (FForm->HandleAllocated()) {
            if (IsMDIParent() && FForm->ClientHandle())
                RedrawWindow(FForm->ClientHandle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
            else
                FForm->Invalidate();
        }
        FormChangeActive(!(IsMDIChild() && WindowState == wsMaximized));
        FHoverTimer->SetEnabled(true);
        if (OnChangeSkinData) OnChangeSkinData(this);
        FSkinApplying = false;
        if (!RollUpState) {
            if (ClientWidth > 0) FForm->SetClientWidth(ClientWidth);
            if (ClientHeight > 0) FForm->SetClientHeight(ClientHeight);
        }
    } else if (FSkinInUse) {
        bool Scales = CanScale();
        // The roll-up lives on the skin's roll-up picture: without one the form comes back, with one
        // the rolled-up form is built again on it.
        if (RollUpState && !HasRollUpPicture()) {
            RollUpState = false;
            RestoreRollUpForm();
        }
        if (!RollUpState) CheckSize();
        LoadObjects();
        CheckObjects();
        if (RollUpState) CreateRollUpForm();
        FSkinApplying = true;
        if (OnChangeSkinData) OnChangeSkinData(this);
        if (!RollUpState && FSkinData->Picture &&
            (Scales || (FSkinData->Picture->Width() == FForm->ClientWidth() &&
                        FSkinData->Picture->Height() == FForm->ClientHeight()))) {
            RecordSize();
            CreateNewForm(Scales);
        }
        CalcAllRealObjectRect();
        LinkControlsToAreas();
        ControlsToAreas();
        FormChangeActive(true);
        FSkinApplying = false;
        FHoverTimer->SetEnabled(true);
    } else {
        // A shaped window without its skin keeps nothing of it: no objects left to hit unseen, no
        // outline, and no roll-up, which nothing would be left to undo.
        if (RollUpState) {
            RollUpState = false;
            RestoreRollUpForm();
        }
        ClearObjects();
        for (auto* B : {FTopMask.get(), FBottomMask.get(), FLeftMask.get(), FRightMask.get()})
            B->SetSize(0, 0);
        if (FRgn) SetRegion(nullptr, true);
        if (FForm->HandleAllocated()) FForm->Invalidate();
    }
}

void TspSkinForm::SetSkinnableForm(bool Value) {
    FFormActive = GetFormActive();
    if (Designing()) return;
    if (IsMDIParent() && FForm->MDIChildCount() > 0) return;
    if (!Value && FSkinnableForm) CloseMenus();
    bool ReMaximize = false;
    if (WindowState == wsMaximized && FSkinnableForm) {
        if (!IsMDIParent()) FForm->Hide();
        WindowState = wsNormal;
        ReMaximize = true;
    } else if (FForm->WindowState() == wsMaximized && !FSkinnableForm) {
        FForm->SetWindowState(wsNormal);
        FForm->Hide();
        ReMaximize = true;
    }
    FSkinnableForm = Value;
    ChangeSkinData();
    // A procedure installed over ours calls ours in turn: replacing it would cut it out of the chain.
    FWndProcHook.Reinstall();
    UpDateSkinControls(nullptr, FForm);
    if (FForm->HandleAllocated()) {
        if (IsMDIParent()) {
            UpDateForm();
        } else {
            SetWindowPos(FForm->Handle(), nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            FForm->Invalidate();
        }
    }
    if (ReMaximize) {
        if (!FSkinnableForm) {
            FForm->SetWindowState(wsMaximized);
        } else {
            // The component's own maximize (window states) takes over from here; until then the
            // state is recorded and the form fills its work area.
            TRect WA = GetMonitorWorkArea(FForm->Handle(), !MaximizeOnFullScreen);
            FForm->SetBoundsRect(WA);
            WindowState = wsMaximized;
        }
        if (!IsMDIParent()) FForm->Show();
    }
}

// ---- frame objects -------------------------------------------------------------------------------

TspActiveSkinObject* TspSkinForm::FirstCaption() const {
    for (const auto& O : ObjectList)
        if (dynamic_cast<TspSkinCaptionObject*>(O.get())) return O.get();
    return nullptr;
}

void TspSkinForm::SetDefaultCaptionText() {
    if (!FSkinData || FSkinData->Empty) return;
    for (auto& O : ObjectList)
        if (auto* C = dynamic_cast<TspSkinCaptionObject*>(O.get()); C && C->DefaultCaption)
            C->TextValue = FForm->Caption();
}

bool TspSkinForm::GetAutoRenderingInActiveImage() const {
    return FSkinData && !FSkinData->Empty && FSkinData->AutoRenderingInActiveImage;
}

// ---- the window procedure ------------------------------------------------------------------------
// The rows the frame needs: its client inset, its painting, its activation look, its size limits and
// the skin-change messages. Input and window states come in through the same procedure.

void TspSkinForm::PaintNCInto(HDC DC) {
    if (FSkinInUse && CanNCSupport())
        PaintNCSkin(DC, true);
    else if (!FSkinChanging)
        PaintNCDefault(DC, true);
}

// The fade runs in timer steps rather than in a loop that holds the thread: the step interval is the
// least the loop would wait, and the form keeps answering its messages meanwhile.
void TspSkinForm::StartFade() {
    if (!CheckW2KWXP() || !(FAlphaBlend || AlphaBlendAnimation) || !FForm->HandleAllocated()) return;
    HWND H = FForm->Handle();
    SetWindowLong(H, GWL_EXSTYLE, GetWindowLong(H, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(H, 0, 0, LWA_ALPHA);
    FFadeAlpha = -1;
    SetTimer(H, kFadeTimerId, 1, nullptr);
}

void TspSkinForm::DoFade() {
    HWND H = FForm->Handle();
    const int Target = AlphaBlendAnimation && !FAlphaBlend ? 255 : FAlphaBlendValue;
    bool Done = true;
    if (AlphaBlendAnimation) {
        FFadeAlpha = std::min(std::max(FFadeAlpha, 0) + kFadeStep, Target);
        SetLayeredWindowAttributes(H, 0, static_cast<BYTE>(FFadeAlpha), LWA_ALPHA);
        Done = FFadeAlpha >= Target;
        if (!Done) SetTimer(H, kFadeTimerId, kFadeStepMs + 1, nullptr);
    } else if (Target != 255) {
        SetLayeredWindowAttributes(H, 0, static_cast<BYTE>(Target), LWA_ALPHA);
    }
    if (!Done) return;
    KillTimer(H, kFadeTimerId);
    FFadeAlpha = -1;
    if (Target == 255)
        SetWindowLong(H, GWL_EXSTYLE, GetWindowLong(H, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
}

void TspSkinForm::NewWndProc(TMessage& Message) {
    const bool Frame = FSupportNCArea;
    const bool Skinnable = FSkinnableForm;
    HWND H = FForm->HandleAllocated() ? FForm->Handle() : nullptr;
    auto NCPaint = [H] {
        if (H) SendMessage(H, WM_NCPAINT, 0, 0);
    };
    auto LogoRepaint = [&] {
        if (Frame && !FLogoBitMap->Empty() && !IsMDIParent()) FForm->Invalidate();
    };
    if (MenuMessageHook() && MenuMessageHook()(this, Message)) return;
    switch (Message.Msg) {
    case WM_DESTROY:
        StopTimers();
        if (IsMDIChild()) {
            WindowState = wsNormal;
            if (TCustomForm* Main = Application ? Application->MainForm() : nullptr;
                Main && Main->HandleAllocated())
                SendMessage(Main->Handle(), WM_MDICHILDRESTORE, 0, 0);
            CheckMDIMainMenu();
            CheckMDIBar();
        }
        break;
    case WM_WINDOWPOSCHANGED:
        if (Skinnable && (reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags & kSwpByDesktop))
            FollowDesktopSize(*reinterpret_cast<const WINDOWPOS*>(Message.LParam));
        break;
    case WM_SIZE:
        if (FInMoveSizeLoop && FFullDrag) {
            LogoRepaint();
            break;
        }
        CallOldWndProc(Message);
        ClearSticks();
        RecordSize();
        if (FSkinInUse) {
            if (Frame && FSkinData && FrameFits(FFormWidth, FFormHeight))
                CreateNewForm(true);
            else if (!Frame && !RollUpState &&
                     (CanScale() ||
                      (FSkinData->Picture && FSkinData->Picture->Width() == FForm->ClientWidth() &&
                       FSkinData->Picture->Height() == FForm->ClientHeight())))
                CreateNewForm(CanScale());
        } else if (Frame && Skinnable && H) {
            NCPaint();
            CreateNewRegion(true);
        }
        if (FAlphaBlend && FAlphaBlendValue != 255 && CheckW2KWXP() && Frame) {
            NCPaint();
            FForm->Invalidate();
        }
        LogoRepaint();
        return;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // A frame button held down will hear no release (another program, a modal form or a menu took
        // over, another window took the mouse, or the form left the screen): it comes up and runs
        // nothing. Letting go of the mouse itself is no loss.
        if (Message.Msg == WM_CANCELMODE || (Message.LParam && reinterpret_cast<HWND>(Message.LParam) != H))
            MouseCaptureLost();
        break;
    case WM_ACTIVATE:
        if (!Skinnable) break;
        FDragging = false;
        // The class library records the form's activity in its own handling, which the frame's look
        // reads: the frame is drawn again after it.
        CallOldWndProc(Message);
        if (IsMDIChild() && WindowState == wsMaximized) {
            FormChangeActive(false);
        } else if (Frame) {
            TestActive(-1, -1, false);
            UpDateActiveObjects();
            NCPaint();
            FormChangeActive(true);
        }
        if (IsMDIParent()) CheckMDIMainMenu();
        return;
    case WM_SETTEXT:
        if (!Skinnable) break;
        CallOldWndProc(Message);
        if (Framed()) {
            SetDefaultCaptionText();
            if (Frame) NCPaint();
        }
        if (IsMDIChild()) {
            UpDateChildCaptionInMenu(FForm);
            RefreshMDIBarTab(FForm);
        }
        return;
    case WM_ERASEBKGND:
        // An MDI parent leaves its background to the MDI client, except for the inactive panel's layer.
        if (IsMDIParent() && !(FClientInActivePanel && FClientInActivePanel->Capturing())) break;
        {
            HDC DC = reinterpret_cast<HDC>(Message.WParam);
            if (!Frame)
                Paint(DC);
            else if (FSkinInUse)
                FSkinData->BGPictureIndex == -1 ? PaintBG(DC) : PaintBG2(DC);
            else
                PaintBGDefault(DC);
        }
        Message.Result = 1;
        return;
    case WM_SHOWWINDOW:
        if (Message.WParam == 0) {
            FGlowLayer1->Hide();
            FGlowLayer2->Hide();
            if (H && FAlphaBlend && CheckW2KWXP())
                SetWindowLong(H, GWL_EXSTYLE,
                              GetWindowLong(H, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
            if (Skinnable && IsMDIChild()) {
                DeleteChildFromMenu(FForm);
                DeleteChildFromBar(FForm);
            }
            break;
        }
        if (FFirstShow) {
            if (PositionInMonitor == sppDefault) {
                FFirstShow = false;
            } else if (WindowState == wsNormal) {
                FFirstShow = false;
                ApplyPositionInMonitor();
            }
        }
        StartFade();
        if (IsMDIParent()) HookMDIClient();
        if (Skinnable) {
            if (Frame && !IsMDIParent()) UpDateForm();
            if (IsMDIChild()) {
                // The child may have been made active before it was shown: its mark comes now.
                AddChildToMenu(FForm);
                AddChildToBar(FForm);
                UpDateChildActiveInMenu();
                CheckMDIBar();
            }
            if (!Frame) ControlsToAreas();
            FForm->Menu = nullptr;
        }
        break;
    case WM_SETCURSOR:
        if (Frame && UseFormCursorInNCArea && Skinnable) {
            const int Code = LOWORD(Message.LParam);
            if (Code != HTCLIENT && !(Code >= HTLEFT && Code <= HTBOTTOMRIGHT))
                Message.LParam = MAKELPARAM(HTCLIENT, HIWORD(Message.LParam));
        }
        break;
    case WM_GETMINMAXINFO:
        if (Skinnable) {
            auto* MMI = reinterpret_cast<MINMAXINFO*>(Message.LParam);
            MMI->ptMinTrackSize = POINT{GetMinWidth(), GetMinHeight()};
            MMI->ptMaxTrackSize = POINT{GetMaxWidth(), GetMaxHeight()};
        }
        break;
    case WM_DISPLAYCHANGE:
        if (Frame && FForm->BorderStyle() != bsNone &&
            (FForm->Width() > GetMaxWidth() || FForm->Height() > GetMaxHeight()))
            UpDateForm();
        break;
    case WM_NCCALCSIZE:
        if (!Skinnable) break;
        if (Frame && Framed()) {
            RECT* R = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                                     : reinterpret_cast<RECT*>(Message.LParam);
            TRect C = NCClientRect(TRect{R->left, R->top, R->right, R->bottom});
            *R = RECT{C.Left, C.Top, C.Right, C.Bottom};
        }
        Message.Result = 0;
        return;
    case WM_NCHITTEST: {
        TPoint P{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        if (!Frame && FSkinInUse) {
            P = FForm->ScreenToClient(P);
            if (!FMouseTracking) {
                FMouseTracking = true;
                TestActive(P.X, P.Y, true);
                FHoverTimer->SetEnabled(true);
            }
            Message.Result = NewHitTest(P);
            return;
        }
        if (Frame && Skinnable) {
            PointToNCPoint(P);
            const int Code = FSkinInUse && CanNCSupport() ? NewNCHitTest(P) : NewDefNCHitTest(P);
            if (Code == HTOBJECT && !FHoverTimer->Enabled()) {
                TestActive(P.X, P.Y, true);
                FHoverTimer->SetEnabled(true);
            }
            Message.Result = Code;
            return;
        }
        break;
    }
    case WM_NCPAINT:
        if (!Skinnable) break;
        if (Frame && Framed()) {
            // A skin without a client rectangle cannot carry the frame: the form keeps the default
            // frame's insets, so it wears the default frame too rather than an unpainted border.
            if (FSkinInUse && CanNCSupport())
                PaintNCSkin(nullptr, false);
            else
                PaintNCDefault(nullptr, false);
        }
        Message.Result = 0;
        return;
    case WM_NCACTIVATE:
        if (!Skinnable) break;
        FGlowLayer1->Hide();
        FGlowLayer2->Hide();
        // The hover goes while the form still counts as active, so that the object hears it leave.
        if (Message.WParam == 0) TestActive(-1, -1, false);
        FFormActive = Message.WParam != 0;
        if (!FFormActive) FActiveObject = -1;
        if (IsMDIChild() || IsMDIParent())
            CallOldWndProc(Message);
        else
            Message.Result = 1;
        if (H && Framed()) NCPaint();
        FormChangeActive(Framed());
        if (ClientInActiveEffect && FForm->Visible()) {
            if (FFormActive)
                HideClientInActiveEffect();
            else
                ShowClientInActiveEffect();
        }
        if (IsMDIChild()) {
            CheckMDIMainMenu();
            CheckMDIBar();
            UpDateChildActiveInMenu();
        }
        return;
    case WM_SYNCPAINT:
        if (Skinnable && RollUpState && Frame) {
            NCPaint();
            Message.Result = 0;
            return;
        }
        break;
    case WM_SYSCOMMAND:
        // The form keeps its own window state and sizes the window itself: the platform's maximize
        // is not carried out on it.
        if (Skinnable && IsDesktopCommand(Message.LParam) && !IsMDIChild() &&
            ((Message.WParam & 0xFFF0) == SC_MAXIMIZE || (Message.WParam & 0xFFF0) == SC_RESTORE)) {
            FollowDesktopState((Message.WParam & 0xFFF0) == SC_MAXIMIZE,
                               Message.LParam == kDesktopTiledCommand);
            Message.Result = 0;
            return;
        }
        if ((Message.WParam & 0xFFF0) == SC_RESTORE && OnRestore) OnRestore(this);
        // The frame's own menu bar takes the keyboard menu; the platform's is not shown on this frame.
        if ((Message.WParam & 0xFFF0) == SC_KEYMENU) return;
        break;
    case WM_TIMER:
        if (Message.WParam == kFadeTimerId && CheckW2KWXP() && (FAlphaBlend || AlphaBlendAnimation) && H) {
            DoFade();
            return;
        }
        break;
    case WM_SIZING:
        if (FInMoveSizeLoop && FFullDrag) {
            ClearSticks();
            CallOldWndProc(Message);
            const RECT* R = reinterpret_cast<RECT*>(Message.LParam);
            const int W = R->right - R->left, Ht = R->bottom - R->top;
            const bool Changed = W != FForm->Width() || Ht != FForm->Height();
            FFormWidth = W;
            FFormHeight = Ht;
            if (!FSkinData || (FSkinData->Empty && Skinnable && Frame))
                CreateNewRegion(true);
            else if (Frame && Skinnable && FrameFits(W, Ht) && Changed)
                CreateNewForm(true);
            return;
        }
        break;
    case WM_MOVING:
        if (Skinnable) {
            RECT* R = reinterpret_cast<RECT*>(Message.LParam);
            if (WindowState == wsMaximized && !IsMDIChild()) {
                *R = RECT{FForm->Left(), FForm->Top(), FForm->Left() + FForm->Width(),
                          FForm->Top() + FForm->Height()};
            } else if (Magnetic) {
                int L = R->left, T = R->top;
                const int W = FForm->Width(), Ht = FForm->Height();
                DoMagnetic(L, T, W, Ht);
                *R = RECT{L, T, L + W, T + Ht};
            }
        }
        break;
    case WM_ENTERSIZEMOVE: {
        POINT C{};
        GetCursorPos(&C);
        FStickPos = TPoint{C.x, C.y};
        if (Frame && Skinnable) {
            UpDateActiveObjects();
            FHoverTimer->SetEnabled(false);
            FActiveObject = FOldActiveObject = FMouseCaptureObject = -1;
            FInMoveSizeLoop = true;
            FFullDrag = GetFullDragg();
        }
        break;
    }
    case WM_EXITSIZEMOVE:
        if (Frame && Skinnable) {
            FHoverTimer->SetEnabled(false);
            FActiveObject = FOldActiveObject = FMouseCaptureObject = -1;
            if (FSkinData && !FSkinData->Empty) NCPaint();
            // A loop begun from the keyboard has no button press after it to end it: the flag goes
            // here, else the frame's objects would not answer the mouse until the next press, which
            // would be eaten.
            if (!FNCLeftPress) FInMoveSizeLoop = false;
            if (FFullDrag) {
                RecordSize();
                if (FSkinInUse && FrameFits(FFormWidth, FFormHeight)) CreateNewForm(true);
            }
        }
        break;
    case WM_BEFORECHANGESKINDATA:
        if (reinterpret_cast<TspSkinData*>(Message.WParam) == FSkinData && FSkinData) {
            FSkinChanging = true;
            FSkinInUse = false;
            StopTimers();
            ClearObjects();
            BeforeUpDateSkinControls(FSkinData, FForm);
            BeforeUpDateSkinComponents();
        }
        break;
    case WM_CHANGESKINDATA:
        FSkinChanging = false;
        if (reinterpret_cast<TspSkinData*>(Message.WParam) == FSkinData && FSkinData) ChangeSkinData();
        UpDateSkinControls(reinterpret_cast<TspSkinData*>(Message.WParam), FForm);
        UpDateSkinComponents();
        break;
    case WM_MDICHILDRESIZE:
        if (IsMDIChild() && WindowState == wsMaximized && Application && Application->MainForm()) {
            TRect Area;
            GetMDIWorkArea(Area);
            FForm->SetBounds(0, 0, Area.Width(), Area.Height());
        }
        break;
    case WM_MDICHILDMAXIMIZE:
        if (IsMDIParent()) {
            FMDIChildMaximized = true;
            NCPaint();
            if (MainMenuBar) MainMenuBar->MDIChildMaximize();
        }
        break;
    case WM_MDICHILDRESTORE:
        if (IsMDIParent()) {
            FMDIChildMaximized = GetMaximizeMDIChild() != nullptr;
            NCPaint();
            if (MainMenuBar) MainMenuBar->MDIChildRestore();
        }
        break;
    case WM_AFTERCHANGESKINDATA:
        if (IsMDIParent() && reinterpret_cast<TspSkinData*>(Message.WParam) == FSkinData && FSkinData)
            ResizeMDIChilds();
        break;
    case WM_CHECKOBJECTSHINT:
        CheckObjectsHint();
        break;
    case WM_SETSKINNABLEFORM:
        if (reinterpret_cast<TspSkinData*>(Message.WParam) == FSkinData && FSkinData && !IsMDIChild())
            SetSkinnableForm(FSkinData->SkinnableForm());
        break;
    case CM_SKINNEDFORMQUERY:
        Message.Result = Skinnable || !IsVistaOs() ? kSkinnedFormReply : kUnskinnedFormReply;
        return;
    case CM_SENCPAINT:
        if (!Skinnable) break;
        if (Message.WParam != 0 && Frame && Framed()) PaintNCInto(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = kSENCPaintReply;
        return;
    case CM_BENCPAINT:
        if (Skinnable && Message.LParam == kBENCPaintKey) {
            if (Message.WParam != 0 && Frame && Framed()) PaintNCInto(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = kBENCPaintKey;
            return;
        }
        break;
    default:
        break;
    }
    if (Message.Msg == WM_NCLBUTTONDOWN) {
        FNCLeftPress = true;
        try {
            CallOldWndProc(Message);
        } catch (...) {
            FNCLeftPress = false;
            throw;
        }
        FNCLeftPress = false;
    } else {
        CallOldWndProc(Message);
    }
    if (Message.Msg >= WM_NCMOUSEMOVE && Message.Msg <= WM_NCRBUTTONDBLCLK) {
        if (Frame && Skinnable) HandleNCMouse(Message);
    } else if (Message.Msg >= WM_MOUSEMOVE && Message.Msg <= WM_RBUTTONDBLCLK) {
        HandleClientMouse(Message);
    }
}

void TspSkinForm::HandleNCMouse(TMessage& Message) {
    TPoint P{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    PointToNCPoint(P);
    const bool OnCaption = Message.WParam == static_cast<WPARAM>(HTCAPTION);
    switch (Message.Msg) {
    case WM_NCMOUSEMOVE:
        MouseMove(P.X, P.Y);
        break;
    case WM_NCLBUTTONDOWN:
        if (FInMoveSizeLoop) {
            FInMoveSizeLoop = false;
            break;
        }
        TestActive(P.X, P.Y, true);
        MouseDown(mbLeft, P.X, P.Y);
        if (OnCaption) FMouseCaptureObject = -1;
        break;
    case WM_NCLBUTTONUP:
        // The release is the end of a frame press, whatever the object's handler does: an exception it
        // raises goes no further (the capture is already given back). Others reach the application.
        try {
            MouseUp(mbLeft, P.X, P.Y);
        } catch (...) {
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        TestActive(P.X, P.Y, true);
        MouseDown(mbLeft, P.X, P.Y);
        MouseDBlClick();
        if (OnCaption) {
            if (Sizeable && WindowState == wsMinimized)
                SetWindowState(wsNormal);
            else if (Sizeable && WindowState != wsMaximized && !RollUpState &&
                     FBorderIcons.Contains(TspBorderIcon::biMaximize))
                SetWindowState(wsMaximized);
            else if (Sizeable && WindowState == wsMaximized && !FMaxRollUpState)
                SetWindowState(wsNormal);
            else
                SetRollUpState(!RollUpState);
            FMouseCaptureObject = -1;
        }
        break;
    case WM_NCRBUTTONDOWN:
        TestActive(P.X, P.Y, true);
        MouseDown(mbRight, P.X, P.Y);
        if (OnCaption) {
            FMouseCaptureObject = -1;
            POINT C{};
            GetCursorPos(&C);
            if (!DisableSystemMenu && SystemMenuTracker()) SystemMenuTracker()(this, TPoint{C.x, C.y});
        }
        break;
    case WM_NCRBUTTONUP:
        MouseUp(mbRight, P.X, P.Y);
        break;
    case WM_NCRBUTTONDBLCLK:
        TestActive(P.X, P.Y, true);
        MouseDown(mbRight, P.X, P.Y);
        if (OnCaption) FMouseCaptureObject = -1;
        break;
    default:
        break;
    }
}

void TspSkinForm::HandleClientMouse(TMessage& Message) {
    const TPoint Cl{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    const bool Frame = FSupportNCArea;
    if (Frame && !FSkinnableForm) return;
    // The frame's objects live in frame coordinates: a release caught by the capture is told where it
    // happened in those.
    auto FramePoint = [&] {
        TPoint P = FForm->ClientToScreen(Cl);
        PointToNCPoint(P);
        return P;
    };
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        if (Frame) break;
        MouseMove(Cl.X, Cl.Y);
        // A drag begun by the first press of a double click that maximised the form ends there.
        if (FDragging && WindowState == wsMaximized) EndDragg();
        if (FDragging) {
            POINT C{};
            GetCursorPos(&C);
            int L = FForm->Left() + C.x - FDragPos.X, T = FForm->Top() + C.y - FDragPos.Y;
            if (Magnetic) DoMagnetic(L, T, FForm->Width(), FForm->Height());
            FForm->SetBounds(L, T, FForm->Width(), FForm->Height());
            FDragPos = TPoint{C.x, C.y};
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (Frame) break;
        if (Message.Msg == WM_LBUTTONDOWN) {
            POINT C{};
            GetCursorPos(&C);
            FStickPos = TPoint{C.x, C.y};
        }
        MouseDown(Message.Msg == WM_LBUTTONDOWN ? mbLeft : mbRight, Cl.X, Cl.Y);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        const TMouseButton B = Message.Msg == WM_LBUTTONUP ? mbLeft : mbRight;
        if (Frame) {
            if (FMouseCaptureObject != -1) {
                TPoint P = FramePoint();
                MouseUp(B, P.X, P.Y);
            }
        } else {
            MouseUp(B, Cl.X, Cl.Y);
        }
        break;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        // In frame mode the objects are hit only where the point really is, in frame coordinates;
        // the client point would land on the caption buttons.
        const TPoint P = Frame ? FramePoint() : Cl;
        if (Message.Msg == WM_RBUTTONDBLCLK) {
            MouseDown(mbRight, P.X, P.Y);
            break;
        }
        MouseDown(mbLeft, P.X, P.Y);
        MouseDBlClick();
        CheckWindowState();
        break;
    }
    default:
        break;
    }
}
