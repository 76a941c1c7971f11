#include "skin/boxes/SkinPopupListBox.h"

#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "skin/model/SPUtils.h"

#include <algorithm>

TspPopupListBox::TspPopupListBox(TComponent* AOwner)
    : TspPopupListBox(AOwner, [](TComponent* Owner) { return new TspListBox(Owner); }) {}

TspPopupListBox::TspPopupListBox(TComponent* AOwner, const TListFactory& MakeList)
    : TspSkinListBox(AOwner, MakeList), FFade(std::make_unique<TTimer>(nullptr)) {
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Include(csNoDesignVisible);
    ControlStyle.Include(csReplicatable);
    SetCtl3D(false);
    SetParentCtl3D(false);
    SetVisible(false);
    FFade->SetEnabled(false);
    FFade->SetInterval(kPopupFadeStepMs);
    FFade->SetOnTimer([this](TObject*) { FadeStep(); });
}

TspPopupListBox::~TspPopupListBox() {
    FFade->SetEnabled(false);
}

void TspPopupListBox::CreateParams(TCreateParams& Params) {
    TspSkinListBox::CreateParams(Params);
    Params.Style = win::WS_POPUP | win::WS_CLIPSIBLINGS;
    Params.ExStyle = win::WS_EX_TOOLWINDOW;
    Params.WindowClass.style |= win::CS_SAVEBITS;
    if (CheckWXP()) Params.WindowClass.style |= win::CS_DROPSHADOW;
}

void TspPopupListBox::Dispatch(TMessage& Message) {
    if (Message.Msg == win::WM_MOUSEACTIVATE) {
        Message.Result = win::MA_NOACTIVATE;
        return;
    }
    TspSkinListBox::Dispatch(Message);
}

void TspPopupListBox::ListBoxWProc(TMessage& Message, bool& Continue) {
    if (OnListMessage) OnListMessage(Message, Continue);
}

bool TspPopupListBox::Fading() const {
    return FFade->Enabled();
}

void TspPopupListBox::ApplyOpacity(std::uint8_t Value) {
    FOpacity = Value;
    if (HandleAllocated()) win::SetLayeredWindowAttributes(Handle(), 0, Value, win::LWA_ALPHA);
}

void TspPopupListBox::Show(const TPoint& Origin) {
    HandleNeeded();
    const win::HWND W = Handle();
    const auto Ex = win::GetWindowLong(W, win::GWL_EXSTYLE);
    if (AlphaBlendOn && !FLayered)
        win::SetWindowLong(W, win::GWL_EXSTYLE, Ex | win::WS_EX_LAYERED);
    else if (!AlphaBlendOn && FLayered)
        win::SetWindowLong(W, win::GWL_EXSTYLE, Ex & ~win::WS_EX_LAYERED);
    FLayered = AlphaBlendOn;
    FFade->SetEnabled(false);
    if (AlphaBlendOn && FRecorded != AlphaBlendTarget) {
        // An animated opening is recorded at nothing, so every opening fades in again.
        FRecorded = AlphaBlendAnimation ? 0 : AlphaBlendTarget;
        ApplyOpacity(FRecorded);
    }
    SetBounds(Origin.X, Origin.Y, Width(), Height());
    SetVisible(true);
    win::SetWindowPos(W, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
    if (AlphaBlendOn && AlphaBlendAnimation && FOpacity < AlphaBlendTarget) FFade->SetEnabled(true);
}

void TspPopupListBox::FadeStep() {
    // The popup may have closed meanwhile: a hidden list stops fading.
    if (!Visible() || !FLayered) {
        FFade->SetEnabled(false);
        return;
    }
    ApplyOpacity(static_cast<std::uint8_t>(std::min<int>(FOpacity + kPopupFadeStep, AlphaBlendTarget)));
    if (FOpacity >= AlphaBlendTarget) FFade->SetEnabled(false);
}

void TspPopupListBox::Hide() {
    FFade->SetEnabled(false);
    if (HandleAllocated())
        win::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                          win::SWP_HIDEWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER |
                              win::SWP_NOACTIVATE);
    SetVisible(false);
}
