// The panel that covers an inactive form's client area with a dimmed or blurred picture of it.
#pragma once

#include "platform/gui/Controls.h"

#include <functional>
#include <memory>

class TspBitmap;
class TForm;
class TCustomForm;

enum TspClientInActiveEffect { spieSemiTransparent, spieBlur };

// Paints the client area R of a paint panel on Cnvs.
using TspPanelPainter = std::function<void(TCanvas* Cnvs, const TRect& R)>;
// Makes a paint panel: a borderless windowed control, owned by Owner, whose client area Painter paints
// and which paints itself whole also when asked to erase. The skinned controls answer it with their
// skinned paint panel; until then the form makes a plain one.
using TspPaintPanelMaker = std::function<TCustomControl*(TComponent* Owner, TspPanelPainter Painter)>;
void SetSkinPaintPanelMaker(TspPaintPanelMaker Maker);
TCustomControl* MakeSkinPaintPanel(TComponent* Owner, TspPanelPainter Painter);

class TspClientInActivePanel : public TComponent {
public:
    explicit TspClientInActivePanel(TComponent* AOwner);
    ~TspClientInActivePanel() override;

    void ShowPanel(TCustomForm* Form, TspClientInActiveEffect Effect);
    void HidePanel();
    TspBitmap* Snapshot() const { return FSnapshot.get(); }
    // True while the panel has the form erase its background into the dimming layer.
    bool Capturing() const { return FCapturing; }

    // The paint panel that shows the picture.
    TCustomControl* Window() const { return FWindow; }
    TWinControl* Parent() const { return FWindow->Parent(); }
    bool Visible() const { return FWindow->Visible(); }

private:
    TCustomControl* FWindow; // owned by this component
    std::unique_ptr<TspBitmap> FSnapshot;
    bool FCapturing = false;
};
