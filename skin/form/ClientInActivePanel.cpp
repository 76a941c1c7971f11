#include "skin/form/ClientInActivePanel.h"

#include "platform/gdi/Blt.h"
#include "platform/gui/Forms.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WindowApi.h"
#include "skin/model/SpBitmap.h"
#include "skin/model/SpEffectText.h"

using namespace win;

namespace {
constexpr int kBlurRadius = 3;
// The form's background shows at two thirds over the snapshot.
constexpr std::uint8_t kBackgroundAlpha = 170;
} // namespace

TspSkinPaintPanel::TspSkinPaintPanel(TComponent* AOwner) : TCustomControl(AOwner) {}

void TspSkinPaintPanel::WndProc(TMessage& Message) {
    if (Message.Msg == WM_ERASEBKGND && Message.WParam != 0) {
        PaintWindow(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

TspClientInActivePanel::TspClientInActivePanel(TComponent* AOwner) : TspSkinPaintPanel(AOwner) {
    SetVisible(false);
}

TspClientInActivePanel::~TspClientInActivePanel() = default;

void TspClientInActivePanel::ShowPanel(TCustomForm* Form, TspClientInActiveEffect Effect) {
    if (!Form || !Form->Visible()) return;
    const int W = Form->ClientWidth();
    const int H = Form->ClientHeight();
    if (W == 0 || H == 0) return;
    Hide();
    SetParent(Form);
    SetBounds(0, 0, W, H);
    FSnapshot = std::make_unique<TspBitmap>();
    FSnapshot->SetSize(W, H);
    HWND FormWnd = Form->Handle();
    HDC DC = GetDC(FormWnd);
    BitBlt(FSnapshot->MemoryDC(), 0, 0, W, H, DC, 0, 0, SRCCOPY);
    ReleaseDC(FormWnd, DC);
    if (Effect == spieBlur) {
        Blur(FSnapshot.get(), kBlurRadius);
    } else {
        TspBitmap Layer;
        Layer.SetSize(W, H);
        FCapturing = true;
        SendMessage(FormWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(Layer.MemoryDC()), 0);
        FCapturing = false;
        Layer.SetAlphaBlend(true);
        Layer.SetAlpha(kBackgroundAlpha);
        Layer.Draw(FSnapshot.get(), 0, 0);
    }
    Show();
}

void TspClientInActivePanel::HidePanel() {
    Hide();
    FSnapshot.reset();
}

void TspClientInActivePanel::Paint() {
    if (FSnapshot) FSnapshot->Draw(Canvas(), 0, 0);
}
