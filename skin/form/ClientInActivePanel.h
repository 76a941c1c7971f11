// The panel that covers an inactive form's client area with a dimmed or blurred picture of it.
#pragma once

#include "platform/gui/Controls.h"

#include <memory>

class TspBitmap;
class TForm;
class TCustomForm;

enum TspClientInActiveEffect { spieSemiTransparent, spieBlur };

// A windowed control that paints itself also when asked to erase, so a descendant's Paint serves both.
class TspSkinPaintPanel : public TCustomControl {
public:
    explicit TspSkinPaintPanel(TComponent* AOwner);

protected:
    void WndProc(TMessage& Message) override;
};

class TspClientInActivePanel : public TspSkinPaintPanel {
public:
    explicit TspClientInActivePanel(TComponent* AOwner);
    ~TspClientInActivePanel() override;

    void ShowPanel(TCustomForm* Form, TspClientInActiveEffect Effect);
    void HidePanel();
    TspBitmap* Snapshot() const { return FSnapshot.get(); }
    // True while the panel has the form erase its background into the dimming layer.
    bool Capturing() const { return FCapturing; }

protected:
    void Paint() override;

private:
    std::unique_ptr<TspBitmap> FSnapshot;
    bool FCapturing = false;
};
