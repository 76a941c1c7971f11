#pragma once
// The skinned page control and its pages. The tab window keeps the texts, the selection and the
// geometry; the control draws every pixel from the skin's "tab" description or in its built-in look,
// with close buttons, centred tabs, images, a tab row that may show the parent through it, and hidden
// tabs or border.

#include "skin/extra/SkinTabsCore.h"

#include <functional>
#include <memory>

// The spacing between a tab's image and its text that a description leaves out (and starts with).
constexpr int kDefaultTabSpacing = 1;

using TspCloseEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TspSkinPageControl;

class TspSkinCustomTabSheet : public TTabSheet {
public:
    explicit TspSkinCustomTabSheet(TComponent* AOwner);
    ~TspSkinCustomTabSheet() override;

    // Tiled over the whole sheet instead of any other background when not empty.
    TBitmap* WallPaper() const { return FWallPaper.get(); }
    void SetWallPaper(TBitmap* Value);
    // The close button of this sheet's tab.
    TspTabCloseState Close;

    // Paints the sheet's background into the DC (origin at the sheet's top-left).
    void PaintBG(win::HDC DC);
    // Makes the windowed children redraw what they show of this sheet's background.
    void CheckControlsBackground();

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void PaintWindow(win::HDC DC) override;

private:
    TspSkinPageControl* SkinPageControl() const;
    std::unique_ptr<TBitmap> FWallPaper;
};

class TspSkinTabSheet : public TspSkinCustomTabSheet {
public:
    using TspSkinCustomTabSheet::TspSkinCustomTabSheet;
};

class TspSkinPageControl : public TspSkinTabsCore<TPageControl> {
public:
    explicit TspSkinPageControl(TComponent* AOwner);

    // Refused (left false) while TabWidth is 0; else moves the tabs to one row on top, centred, over
    // the parent's background.
    bool TabsInCenter() const { return FTabsInCenter; }
    void SetTabsInCenter(bool Value);
    bool FreeOnClose = false;
    // Asked before a page is closed by its close button; Sender is that page.
    TspCloseEvent OnClose;
    // Whether TabSpacing differs from what a description leaves out, so that it must be written.
    bool IsTabSpacingStored() const { return TabSpacing() != kDefaultTabSpacing; }

    void HideTabs();
    void ShowTabs();
    void HideBorderAndTabs();
    void ShowBorderAndTabs();
    bool TabsAreHidden() const { return FTabsHidden; }
    bool BorderIsHidden() const { return FBorderHidden; }
    // How far centred tabs start from the left.
    int GetItemOffset();
    bool CheckVisibleTabs() const;
    // Paints the control's background where no page covers it.
    void DrawEmptyBackGround(win::HDC DC);

protected:
    void WndProc(TMessage& Message) override;
    void PaintWindow(win::HDC DC) override;
    int KeyOfVisible(int V) override;
    bool KeyExists(int Key) override { return Key >= 0 && Key < PageCount(); }
    std::string CaptionOf(int Key) override;
    int ImageIndexOf(int Key) override;
    bool EnabledOf(int Key) override;
    TspTabCloseState* CloseStateOf(int Key) override;
    void CloseTab(int Key) override;
    bool TabsHidden() const override { return FTabsHidden; }
    bool BorderHidden() const override { return FBorderHidden; }
    int ItemOffset() override { return Designing() ? 0 : GetItemOffset(); }
    bool DefaultFontKeepsColour() const override { return false; }
    bool HasActiveTab() override { return ActivePage() != nullptr && CheckVisibleTabs(); }

private:
    bool FTabsInCenter = false;
    bool FTabsHidden = false;
    bool FBorderHidden = false;
    TTabPosition FSavedPosition = tpTop;
    bool FSavedMultiLine = false;
    int FSavedTabHeight = -1; // -1: the tabs are shown
};
