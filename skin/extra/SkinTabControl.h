#pragma once
// The skinned tab control: a row of tabs from a string list over one client area, drawn like the
// skinned page control's, whose background it paints itself, also for see-through controls on it.

#include "skin/extra/SkinTabsCore.h"

#include <functional>
#include <vector>

// The tab control's scroller has a fixed size.
constexpr int kTabScrollerWidth = 36;
constexpr int kTabScrollerHeight = 18;
// Inactive tabs' text moves this far when the active tab is taller.
constexpr int kTabControlTextShift = 1;

using TspCloseEvent2 = std::function<void(int Index, bool& CanClose)>;

class TspSkinTabControl : public TspSkinTabsCore<TTabControl> {
public:
    explicit TspSkinTabControl(TComponent* AOwner);

    // Asked before the tab Index is deleted by its close button.
    TspCloseEvent2 OnClose;
    // Setting it (again) forgets every tab's close state.
    void SetShowCloseButtons(bool Value);

    // Paints the control's background, and nothing else, over (0, 0, Width, Height) of the DC.
    void PaintBG(win::HDC DC);
    // Makes the windowed children redraw what they show of this control's background.
    void CheckControlsBackground();

protected:
    void WndProc(TMessage& Message) override;
    bool KeyExists(int Key) override { return Key >= 0 && Key < TabCount(); }
    std::string CaptionOf(int Key) override { return TabText(Key); }
    int ImageIndexOf(int Key) override { return Key; }
    TspTabCloseState* CloseStateOf(int Key) override;
    void CloseTab(int Key) override;
    int ScrollerWidth() const override { return kTabScrollerWidth; }
    int ScrollerHeight() const override { return kTabScrollerHeight; }
    TRect SkinMargins() const override;
    int InactiveTextShift() const override { return kTabControlTextShift; }
    int RowLimit() override;
    bool DropScrollerInMultiLine() const override { return false; }
    bool ScrollAtDesignTime() const override { return true; }
    void PaintSkinWindow(TCanvas* Cnvs) override;

private:
    // One entry per tab, grown to the tab count on use.
    std::vector<TspTabCloseState> FClose;
};

// Lets the parent-image capture paint a skinned tab control's background through PaintBG.
void InstallSkinTabControlBackground();
