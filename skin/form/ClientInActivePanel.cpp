/*
 * Covers a form with a still picture of its own client area, either blurred or overlaid with the
 * form's background. ShowPanel copies the pixels, alters the copy and then shows a child window
 * whose painter draws it; HidePanel hides that window and drops the copy. The window comes from a
 * replaceable maker that is consulted once, in the constructor, so a maker installed later does
 * not affect an existing panel.
 */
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

namespace {
// The paint panel of a form whose skinned controls are not installed.
class TPlainPaintPanel : public TCustomControl {
public:
    TPlainPaintPanel(TComponent* AOwner, TspPanelPainter Painter)
        : TCustomControl(AOwner), FPainter(std::move(Painter)) {}

protected:
    void WndProc(TMessage& Message) override {
        // Paints the whole content into the given DC and reports the erase as done, so no
        // background fill shows before the picture.
        if (Message.Msg == WM_ERASEBKGND && Message.WParam != 0) {
            PaintWindow(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 1;
            return;
        }
        TCustomControl::WndProc(Message);
    }
    void Paint() override {
        if (FPainter) FPainter(Canvas(), ClientRect());
    }

private:
    TspPanelPainter FPainter;
};

TspPaintPanelMaker& Maker() {
    // Created on the first call, so a maker can be installed even during another file's static
    // initialisation.
    static TspPaintPanelMaker M;
    return M;
}
} // namespace

void SetSkinPaintPanelMaker(TspPaintPanelMaker AMaker) {
    Maker() = std::move(AMaker);
}

TCustomControl* MakeSkinPaintPanel(TComponent* Owner, TspPanelPainter Painter) {
    if (Maker()) return Maker()(Owner, std::move(Painter));
    return new TPlainPaintPanel(Owner, std::move(Painter));
}

TspClientInActivePanel::TspClientInActivePanel(TComponent* AOwner)
    : TComponent(AOwner), FWindow(MakeSkinPaintPanel(this, [this](TCanvas* C, const TRect& R) {
          // The snapshot is null before the first ShowPanel and after HidePanel; a paint then
          // draws nothing.
          if (FSnapshot) FSnapshot->Draw(C, R.Left, R.Top);
      })) {
    FWindow->SetVisible(false);
}

TspClientInActivePanel::~TspClientInActivePanel() {
    // The window paints from the snapshot: it goes first.
    delete FWindow;
}

void TspClientInActivePanel::ShowPanel(TCustomForm* Form, TspClientInActiveEffect Effect) {
    if (!Form || !Form->Visible()) return;
    const int W = Form->ClientWidth();
    const int H = Form->ClientHeight();
    if (W == 0 || H == 0) return;
    // A panel still showing would end up in its own new picture, so it is hidden before the copy
    // is taken.
    FWindow->Hide();
    FWindow->SetParent(Form);
    FWindow->SetBounds(0, 0, W, H);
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
        // SendMessage returns only after the form has painted, so the flag covers exactly that
        // erase. An MDI parent, which otherwise skips its own erase, checks it to know that it
        // must draw.
        FCapturing = true;
        SendMessage(FormWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(Layer.MemoryDC()), 0);
        FCapturing = false;
        Layer.SetAlphaBlend(true);
        // 170 of 255 is two thirds: a background value of 200 over a snapshot value of 50 gives
        // 150.
        Layer.SetAlpha(kBackgroundAlpha);
        Layer.Draw(FSnapshot.get(), 0, 0);
    }
    FWindow->Show();
}

void TspClientInActivePanel::HidePanel() {
    FWindow->Hide();
    FSnapshot.reset();
}
