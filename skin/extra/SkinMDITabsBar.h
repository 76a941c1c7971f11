#pragma once
// The MDI tab bar: one tab per open MDI child of the main form. A click activates the child, a tab's
// close button closes it, a right click shows the child's skinned system menu, tabs can be dragged to
// another place, a list button at the left lists every child and a button at the right the children
// whose tabs do not fit. The form-skinning components add and remove the tabs and mark the active one.

#include "skin/bases/SkinControl.h"
#include "skin/extra/SkinTabPainter.h"
#include "skin/menus/SkinMDITabsLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TspSkinMDITabsBar;
class TspSkinForm;
class TspSkinPopupMenu;
class TspSkinMenuSpeedButton;
class TCustomForm;

// The plain look's tab colours: under the mouse (not active), and active.
inline constexpr TColor kMDITabHotColor = 0xD2BDB6;
inline constexpr TColor kMDITabActiveColor = 0xB59385;
inline constexpr int kMDITabCloseSize = 14;
// The bar's height without a skin.
inline constexpr int kMDITabsDefaultHeight = 21;
inline constexpr int kMDITabCaptionInset = 2; // the caption's margin at the tab's ends
inline constexpr int kMDITabCloseGap = 5;     // the caption stops this far before the close button
// The list buttons' arrows: down on the list of all tabs, right on the hidden ones'.
inline constexpr int kMDITabsListArrow = 4;
inline constexpr int kMDITabsHiddenArrow = 2;
inline constexpr const char* kMDIChildBarItemSuffix = "_DSFCHILDITEMBAR";
inline constexpr const char* kMDIChildBarHiddenItemSuffix = "_DSFCHILDITEMBARHIDE";

class TspMDITab {
public:
    TspMDITab(TspSkinMDITabsBar* ABar, TCustomForm* AChild) : TabsBar(ABar), Child(AChild) {}

    // Draws the tab in its look at ObjectRect; nothing for a tab without width.
    void Draw(TCanvas* Cnvs);

    TspSkinMDITabsBar* TabsBar;
    bool Active = false;
    bool MouseIn = false;
    TRect ObjectRect{};
    TCustomForm* Child;
    bool Visible = false;
    // Where the close button was last drawn, relative to the tab, and the mouse on it.
    TspTabCloseState Close;

private:
    void PlainDraw(TCanvas* Cnvs);
    void SkinDraw(TCanvas* Cnvs);
    void ButtonDraw(TCanvas* Cnvs);
};

enum TspSkinMDITabKind { sptkTab, sptkButton };

using TspMDITabEvent = std::function<void(TspMDITab* Tab)>;
using TspMDITabMouseEvent = std::function<void(TMouseButton Button, TShiftState Shift, TspMDITab* Tab)>;
using TspMDITabGetDrawParamsEvent = std::function<void(TspMDITab* Tab, TCanvas* Cnvs)>;

class TspSkinMDITabsBar : public TspSkinControl {
public:
    explicit TspSkinMDITabsBar(TComponent* AOwner);
    ~TspSkinMDITabsBar() override;

    // ---- published properties -------------------------------------------------------------------
    bool ShowCloseButtons = false;
    TspSkinMDITabKind TabKind() const { return FTabKind; }
    void SetTabKind(TspSkinMDITabKind Value);
    TspSkinForm* SkinForm() const { return FSkinForm; }
    void SetSkinForm(TspSkinForm* Value);
    bool SupportChildMenus = true;
    bool UseSkinSize = true;
    bool UseSkinFont = true;
    bool MoveTabs = true;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    int DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(int Value);
    int DefaultTabWidth = 100;
    int MinTabWidth = 0;
    TspMDITabEvent OnTabMouseEnter, OnTabMouseLeave;
    TspMDITabMouseEvent OnTabMouseDown, OnTabMouseUp;
    TspMDITabGetDrawParamsEvent OnTabGetDrawParamsEvent;

    // ---- tabs -------------------------------------------------------------------------------------
    void AddTab(TCustomForm* Form);
    void DeleteTab(TCustomForm* Form);
    // Every tab whose child is Form is drawn again.
    void RefreshTab(TCustomForm* Form);
    void CheckActive();
    int GetTabIndex(int X, int Y) const;
    TspMDITab* GetTab(int X, int Y) const;
    void DoClose(TspMDITab* Tab);
    int GetCloseSize() const;
    void ClearObjects();
    const std::vector<std::unique_ptr<TspMDITab>>& Tabs() const { return FTabs; }
    int HiddenCount() const { return FHiddenCount; }
    TspSkinMenuSpeedButton* ListButton() const { return FListButton; }
    TspSkinMenuSpeedButton* HiddenTabsButton() const { return FHiddenButton; }
    TspSkinPopupMenu* ListMenu() const { return FListMenu; }
    TspSkinPopupMenu* HiddenTabsMenu() const { return FHiddenMenu; }
    // The drag under way: the dragged tab (-1 for none) and its offset.
    int DragIndex() const { return FMoveIndex; }
    int DragOffset() const { return FMoveOffset; }
    bool DragMoving() const { return FMoving; }

    // ---- layout and look ------------------------------------------------------------------------
    void CalcObjectRects();
    void TestActive(int X, int Y);
    int GetMoveIndex() const;
    // The tab strip's height below the tabs (tab look only).
    int StripHeight() const;
    int TabsHeight() const {
        return FTabKind == sptkButton || !Look.Skinned() ? Height() : Height() - StripHeight();
    }
    TspTabLook Look;

    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void GetSkinData() override;
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A tab being moved goes back to its place and a held close button comes up, closing nothing.
    void CancelPress() override;

private:
    void DrawTabs(TCanvas* C);
    void DrawDropIndicator(TCanvas* C);
    void RedrawTab(TspMDITab* Tab);
    TspSkinMenuSpeedButton* MakeButton(TAlign Align, int Arrow, TspSkinPopupMenu* Menu);
    // Fills Menu with an item per tab (only hidden ones when HiddenOnly).
    void FillMenu(TspSkinPopupMenu* Menu, bool HiddenOnly);
    void MenuItemClick(TObject* Sender);
    void ShowChild(TCustomForm* Child);

    std::vector<std::unique_ptr<TspMDITab>> FTabs;
    TspSkinMenuSpeedButton* FListButton = nullptr;
    TspSkinMenuSpeedButton* FHiddenButton = nullptr;
    TspSkinPopupMenu* FListMenu = nullptr;
    TspSkinPopupMenu* FHiddenMenu = nullptr;
    std::unique_ptr<TFont> FDefaultFont;
    TspSkinMDITabKind FTabKind = sptkTab;
    TspSkinForm* FSkinForm = nullptr;
    int FDefaultHeight = kMDITabsDefaultHeight;
    int FActiveTab = -1, FOldActiveTab = -1;
    int FHiddenCount = 0;
    int FRightLimit = 0;
    bool FDown = false, FMoving = false;
    int FMoveIndex = -1, FDownX = 0, FMoveOffset = 0;
    int FCloseSize = kMDITabCloseSize;
};

// Connects the form-skinning components to the tab bar (their seam).
void InstallSkinMDITabsBar();
