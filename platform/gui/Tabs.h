// Tab controls on the platform's "SysTabControl32" window: TCustomTabControl (tabs over one client
// area), TTabControl (tabs from a string list) and TPageControl with its TTabSheet pages.
#pragma once

#include "platform/core/Strings.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/NativeTab.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };

class TCustomTabControl;
class TPageControl;
class TTabSheet;

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TDrawTabEvent =
    std::function<void(TCustomTabControl* Control, int TabIndex, const TRect& Rect, bool Active)>;
using TTabGetImageEvent = std::function<void(TObject* Sender, int TabIndex, int& ImageIndex)>;

class TCustomTabControl : public TWinControl {
public:
    explicit TCustomTabControl(TComponent* AOwner);
    ~TCustomTabControl() override;

    // The selected tab among the tabs shown (-1: none). Setting it reports no change.
    int TabIndex();
    void SetTabIndex(int Value);
    // The area inside the frame, below (beside) the tabs: where the pages and children go.
    TRect DisplayRect();
    // The tab at a client point, or -1.
    int IndexOfTabAt(int X, int Y);
    // The rect of tab Index as it is now (scrolled out of view: right edge at or before 0).
    TRect TabRect(int Index);
    int RowCount();
    // Scrolls a single row of tabs by Delta tabs.
    void ScrollTabs(int Delta);
    TCanvas* Canvas() { return FCanvas.get(); }

    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    TTabStyle Style() const { return FStyle; }
    void SetStyle(TTabStyle Value);
    // 0: from the font and images.
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int Value);
    // 0: from the text and the image list's width.
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    bool RaggedRight() const { return FRaggedRight; }
    void SetRaggedRight(bool Value);
    bool ScrollOpposite() const { return FScrollOpposite; }
    void SetScrollOpposite(bool Value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;
    TDrawTabEvent OnDrawTab;
    TTabGetImageEvent OnGetImageIndex;

    void AdjustClientRect(TRect& Rect) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;

    // Asked before a pick of the user changes the tab; false keeps it.
    virtual bool CanChange();
    // After a pick of the user changed the tab.
    virtual void Change();
    virtual void DrawTab(int TabIndex, const TRect& Rect, bool Active);
    virtual int GetImageIndex(int TabIndex);
    // The texts and objects of the tabs shown; subclasses keep them in step with their own lists.
    int TabCount() const { return static_cast<int>(FTabs.size()); }
    std::string TabText(int Index) const { return FTabs.at(static_cast<size_t>(Index)).Text; }
    TObject* TabObject(int Index) const { return FTabs.at(static_cast<size_t>(Index)).Object; }
    void InsertTab(int Index, const std::string& Text, TObject* Object);
    void DeleteTab(int Index);
    void SetTabText(int Index, const std::string& Text);
    void SetTabObject(int Index, TObject* Object) { FTabs.at(static_cast<size_t>(Index)).Object = Object; }
    void ClearTabs();
    // Tells the window the tab size and image indexes again.
    void UpdateTabImages();
    void UpdateTabSize();

private:
    struct TTab {
        std::string Text;
        TObject* Object = nullptr;
    };
    void ImageListChange(TObject*);
    void SendTab(int Index, win::UINT Msg);
    bool HandleNotify(TMessage& Message);

    std::vector<TTab> FTabs;
    int FTabIndex = -1; // kept while there is no window
    std::unique_ptr<TControlCanvas> FCanvas;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    TCustomImageList* FImages = nullptr;
    TTabPosition FTabPosition = tpTop;
    TTabStyle FStyle = tsTabs;
    int FTabHeight = 0;
    int FTabWidth = 0;
    bool FMultiLine = false;
    bool FRaggedRight = false;
    bool FScrollOpposite = false;
    bool FHotTrack = false;
    bool FOwnerDraw = false;
};

// Tabs from a string list over one client area for the controls placed on it.
class TTabControl : public TCustomTabControl {
public:
    explicit TTabControl(TComponent* AOwner);
    ~TTabControl() override;
    TStrings* Tabs() { return FTabStrings.get(); }
    void SetTabs(TStrings* Value) { FTabStrings->Assign(Value); }

private:
    class TTabStrings;
    std::unique_ptr<TStrings> FTabStrings;
};

// A page of a page control: shown while it is the active page; its tab can be hidden (TabVisible)
// while the page stays.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* Value);
    int PageIndex() const;
    void SetPageIndex(int Value);
    // The index of its tab among the tabs shown; -1 while the tab is hidden.
    int TabIndex() const;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void WndProc(TMessage& Message) override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    int FImageIndex = 0;
};

class TPageControl : public TCustomTabControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
    TTabSheet* ActivePage() const { return FActivePage; }
    // Shows Page (one of this control's, or null) and selects its tab; reports no change.
    void SetActivePage(TTabSheet* Page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    // The page after (or before) CurPage in page order, wrapping round; only pages with a shown tab
    // when CheckTabVisible.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible);
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

protected:
    void Change() override;
    int GetImageIndex(int TabIndex) override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void MovePage(TTabSheet* Page, int NewIndex);
    // Puts the tabs of the pages whose tab is shown into the window, in page order.
    void UpdateTabs();
    void UpdateTab(TTabSheet* Page);
    // The page of a tab shown, or null.
    TTabSheet* PageOfTab(int TabIndex) const;
    void ShowPage(TTabSheet* Page);

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};
