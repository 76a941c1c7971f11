#pragma once
// Takes over the drawing of a form's menus: items are painted with a gutter, gradients and a framed
// selection. At run time every menu item owned by the controller's owner is taken over, also those
// inserted later (taken over from the message loop, once they are fully made), unless an item already
// has its own advanced-draw handler.
#include "platform/gdi/Color.h"
#include "platform/gui/Menus.h"
#include "platform/win/WinTypes.h"

#include <vector>

class TCanvas;

class TRzMenuController : public TComponent {
public:
    static constexpr int kSeparatorHeight = 3;
    static constexpr int kItemHeight = 22;
    // Room for the gutter in an item of a popup menu without images.
    static constexpr int kGutterExtraWidth = 31;
    static constexpr int kGutterWidth = 24;

    explicit TRzMenuController(TComponent* AOwner);
    ~TRzMenuController() override;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    bool GradientColorDefault = true;
    TColor GradientColorStart = clBtnFace;
    TColor GradientColorStop = clBtnShadow;
    TColor FrameColor = cl3DDkShadow;
    TColor MenuColor = clWhite;
    TColor MenuFontColor = clBlack;
    bool ThemeAware = true;

    // The items whose drawing the controller has taken over.
    const std::vector<TMenuItem*>& Items() const { return FItems; }

    void MeasureItem(TMenuItem* Item, TCanvas* Canvas, int& Width, int& Height);
    void DrawItem(TMenuItem* Item, TCanvas* Canvas, TRect Rect, TOwnerDrawState State);

private:
    void TakeOverAll();
    void TakeOver(TMenuItem* Item);
    void Release(TMenuItem* Item);
    void TakeOverPending();

    std::vector<TMenuItem*> FItems;
    // Components inserted into the owner while still being constructed: what they are shows only
    // once their constructor has finished, so they are looked at from the message loop.
    std::vector<TComponent*> FPending;
    win::HWND FWindow = nullptr;
};
