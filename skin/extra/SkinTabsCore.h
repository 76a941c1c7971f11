#pragma once
// What the skinned page control and the skinned tab control share on top of the platform's tab
// window: the skin binding, the tab sizes and the room reserved in every tab for an image and a close
// button, the corrections of the item and page rectangles, the frame, the tab row, the tab scroller,
// hover tracking and the close buttons. TBase is the platform class the control extends; what differs
// between a page control and a tab control (what a tab shows, where its close state lives, what a
// close does) comes through the virtual hooks below.

#include "skin/boxes/SkinUpDown.h"
#include "skin/extra/SkinTabPainter.h"

#include "platform/gui/Tabs.h"

#include <functional>
#include <memory>
#include <string>

class TspSkinData;

// The scroller's size on the page control is derived from its default tab height.
constexpr int kPageScrollerWidthFactor = 2;
// The widest scroll position the tab window's scroll message carries.
constexpr int kMaxTabScrollPosition = 0x7FFF;
// Posted to itself after the row of tabs changed: whether the scroller is needed is decided then.
constexpr unsigned CM_CHECKTABSCROLL = 0xB3F1;
// Tabs whose right edge passes the control's width less this count as hidden.
constexpr int kTabRowEndMargin = 3;

using TspDrawSkinTabEvent =
    std::function<void(int TabIndex, const TRect& Rct, bool Active, bool MouseIn, TCanvas* Cnvs)>;

template <class TBase> class TspSkinTabsCore : public TBase {
public:
    explicit TspSkinTabsCore(TComponent* AOwner);
    ~TspSkinTabsCore() override;

    // ---- published properties -------------------------------------------------------------------
    TspSkinData* SkinData() const { return FSD; }
    // Stores the skin; a loaded skin is applied at once (outside design time).
    void SetSkinData(TspSkinData* Value);
    std::string SkinDataName = "tab";
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }
    bool UseSkinFont = true;
    int DefaultItemHeight() const { return FDefaultItemHeight; }
    void SetDefaultItemHeight(int Value);
    TCustomImageList* Images() const { return FUserImages; }
    void SetImages(TCustomImageList* Value);
    bool TabExtededDraw() const { return FTabExtededDraw; }
    void SetTabExtendedDraw(bool Value);
    int TabMargin() const { return FTabMargin; }
    // Values below -1 are ignored.
    void SetTabMargin(int Value);
    int TabSpacing() const { return FTabSpacing; }
    void SetTabSpacing(int Value);
    TspButtonLayout TabLayout() const { return FTabLayout; }
    void SetTabLayout(TspButtonLayout Value);
    bool TextInHorizontal() const { return FTextInHorizontal; }
    void SetTextInHorizontal(bool Value);
    bool ShowCloseButtons() const { return FShowCloseButtons; }
    void SetShowCloseButtons(bool Value);
    bool TabsBGTransparent() const { return FTabsBGTransparent; }
    void SetTabsBGTransparent(bool Value);
    // Also moves the room reserved for images and close buttons to the tabs' new length direction.
    void SetTabPosition(TTabPosition Value);
    TNotifyEvent OnAfterClose;
    TspDrawSkinTabEvent OnDrawSkinTab;

    // ---- operations -----------------------------------------------------------------------------
    void GetSkinData();
    void ChangeSkinData();
    const TspTabLook& Look() const { return FLook; }
    // The item rectangle of visible tab Index, corrected; a single row's first tab starts 1 further in.
    TRect GetItemRect(int Index);
    void SetItemSize(int AWidth, int AHeight);
    void UpDateTabs();
    int GetCloseSize() const { return FLook.CloseSize(); }
    TRect GetActiveTabRect();
    void DrawTabs(TCanvas* Cnvs);
    void DrawTab(int TabIndex, const TRect& Rct, bool Active, bool MouseIn, TCanvas* Cnvs);
    // The display rect (the platform's, two lower with tabs on top) and the frame around it.
    TRect PaintDisplayRect();
    TRect FrameRect();
    // Tabs scrolled out on the left, and tabs not fully shown.
    int GetPosition();
    int GetInVisibleItemCount();
    void CheckScroll();
    void ShowSkinUpDown();
    void HideSkinUpDown();
    TspSkinUpDown* Scroller() const { return FUpDown; }
    void Change2();
    void TestActive(int X, int Y);
    // The tab under the mouse: its visible index and its key (page or tab index), -1 when none.
    int HoverVisible() const { return FActiveTab; }
    int HoverKey() const { return FActiveKey; }
    // The visible tab with the point inside, or -1.
    int VisibleTabAt(int X, int Y);

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    // The pages lie in the display rect the frame is painted round.
    void AdjustClientRect(TRect& Rect) override;

protected:
    void WndProc(TMessage& Message) override;
    void PaintWindow(win::HDC DC) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A held close button comes up and closes nothing.
    void CancelPress() override;
    // The selection changed on a user pick: the scroller follows, then OnChange.
    void Change() override;

    // ---- what differs between the controls ------------------------------------------------------
    // The page (tab) that visible tab V stands for.
    virtual int KeyOfVisible(int V) { return V; }
    virtual bool KeyExists(int Key) = 0;
    virtual std::string CaptionOf(int Key) = 0;
    virtual int ImageIndexOf(int Key) = 0;
    virtual bool EnabledOf(int /*Key*/) { return true; }
    virtual TspTabCloseState* CloseStateOf(int Key) = 0;
    // The user released the mouse on the close button of Key after pressing on that same button.
    virtual void CloseTab(int Key) = 0;
    virtual bool TabsHidden() const { return false; }
    virtual bool BorderHidden() const { return false; }
    virtual int ItemOffset() { return 0; }
    virtual bool HasActiveTab() { return TBase::TabIndex() >= 0; }
    virtual int ScrollerWidth() const { return kPageScrollerWidthFactor * FDefaultItemHeight; }
    virtual int ScrollerHeight() const { return FDefaultItemHeight; }
    // The frame margins around the pages (left, top, right, bottom); none without a skin.
    virtual TRect SkinMargins() const;
    virtual int InactiveTextShift() const { return kTabTextShift; }
    // Tabs whose right edge passes this count as hidden.
    virtual int RowLimit() { return TBase::Width() - kTabRowEndMargin; }
    virtual bool DropScrollerInMultiLine() const { return true; }
    virtual bool ScrollAtDesignTime() const { return false; }
    // Without the skin's font: whether the default font's colour stays, or the skin's colour is taken.
    virtual bool DefaultFontKeepsColour() const { return true; }
    virtual void CorrectPageRect(TRect& R);
    virtual void CorrectItemRect(TRect& R);
    virtual void PaintSkinWindow(TCanvas* Cnvs);
    void PaintDefaultWindow(TCanvas* Cnvs);
    // Covers the area with the description's background picture or client piece by the background rule.
    void PaintSkinBackground(TCanvas* Cnvs, const TRect& Area, int W, int H);
    int VisibleCount() { return TBase::TabCount(); }
    // The height a tab gets when TabHeight is not set.
    int RuleTabHeight() const;
    void UpdateReservation();
    // Forgets the close flags of Key and redraws.
    void ClearClose(int Key);
    bool CursorOverWindow();
    void OnUpDownChange(TObject* Sender);
    bool Designing() const { return TBase::ComponentState().Contains(csDesigning); }

    TspSkinData* FSD = nullptr;
    TspTabLook FLook;
    std::unique_ptr<TFont> FDefaultFont;
    int FDefaultItemHeight = kDefaultTabItemHeight;
    TCustomImageList* FUserImages = nullptr;
    TCustomImageList* FReserve = nullptr; // owned: the room the tab window keeps in every tab
    bool FTabExtededDraw = false;
    int FTabMargin = -1;
    int FTabSpacing = 1;
    TspButtonLayout FTabLayout = blGlyphLeft;
    bool FTextInHorizontal = false;
    bool FShowCloseButtons = false;
    bool FTabsBGTransparent = false;
    TspSkinUpDown* FUpDown = nullptr;
    int FActiveTab = -1, FActiveKey = -1, FOldActiveTab = -1, FOldActiveKey = -1;
    int FClosePressedKey = -1; // the tab whose close button the left button went down on
    bool FPainting = false;
    bool FScrollCheckPosted = false;
};

extern template class TspSkinTabsCore<TPageControl>;
extern template class TspSkinTabsCore<TTabControl>;
