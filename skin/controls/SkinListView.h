#pragma once
// The platform's list view made to fit a skinned window: colours and font from a "listview"
// description, its native frame and bars hidden and replaced by two attached skinned scroll bars kept
// in step with the native scroll state, and its column header taken over and painted from a skinned
// button picture (SkinHeader.cpp).

#include "skin/bases/SkinClient.h"
#include "skin/controls/SkinHeaderLook.h"
#include "skin/controls/SkinScrollBarHost.h"
#include "skin/model/SkinControlData.h"

#include "platform/gui/ListViews.h"

#include <functional>
#include <memory>
#include <string>

class TspSkinData;
class TspSkinScrollBar;

// Sent to the list view: paints the taken-over header into the DC in wParam.
constexpr unsigned CM_SEPAINT = 0xB1C8;

// The list view never draws its bars or frame, so its window needs no room for them.
constexpr int kListViewMinBarsSize = 6;
// The header's window is kept wider than the list asks, so the area right of the last column always
// reaches past the list's own right edge.
constexpr int kHeaderExtraWidth = 25;
// Room between a section's edges and its content.
constexpr int kHeaderSectionInset = 5;
// The longest window class name the header take-over reads.
constexpr int kHeaderClassNameMax = 80;

using TspDrawHeaderSectionEvent =
    std::function<void(TCanvas* Cnvs, TListColumn* Column, bool Pressed, const TRect& R)>;

class TspSkinCustomListView : public TCustomListView, public TspSkinClient {
public:
    explicit TspSkinCustomListView(TComponent* AOwner);
    ~TspSkinCustomListView() override;

    TspSkinData* SkinData() const override { return FSD; }
    void SetSkinData(TspSkinData* Value) override;
    std::string SkinDataName = "listview";
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    bool UseSkinFont = true;
    // The button description the header's sections are drawn from.
    std::string HeaderSkinDataName = "resizebutton";
    TspSkinScrollBar* VScrollBar() const { return FBars.Bar(sbVertical); }
    void SetVScrollBar(TspSkinScrollBar* Value);
    TspSkinScrollBar* HScrollBar() const { return FBars.Bar(sbHorizontal); }
    void SetHScrollBar(TspSkinScrollBar* Value);
    // Replaces the text and image of a header section; R is the section's own bitmap, from (0, 0).
    TspDrawHeaderSectionEvent OnDrawHeaderSection;

    // Re-reads the look and pushes the scroll state again.
    void ChangeSkinData() override;
    // Shows, hides and fills the attached bars from the native scroll state.
    void UpDateScrollBars();

    // The taken-over header window (none until the native list makes one in report view).
    win::HWND HeaderHandle() const { return FHeader; }
    // A section's rectangle in the header, by position when the columns follow a drag.
    TRect GetHeaderSectionRect(int Index);

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Change(TListItem* Item, int Change) override;

    // The header's look and painting.
    void HGetSkinData();
    void PaintHeader(win::HDC DC);
    void DrawHeaderSection(TCanvas* Cnvs, TListColumn* Column, const TRect& R, bool Pressed, bool Hot);
    win::LRESULT HeaderWndProc(win::HWND Wnd, win::UINT Msg, win::WPARAM W, win::LPARAM L);

private:
    void UpDateScrollBars1();
    void UpDateScrollBars2();
    void UpDateScrollBars3();
    void BarScroll(TScrollBarKind Kind, std::int64_t Delta);
    // Height (or width) of item 0's bounds; 0 with no items.
    int FirstItemHeight();
    int FirstItemWidth();
    TspHostScrollState NativeState(int Bar, bool Visible, int Page);
    void SetBarSteps(TScrollBarKind Kind, int Small, int Large);
    void ApplyDefaultLook();

    // The header take-over.
    void TakeOverHeader(win::HWND Child);
    void ReleaseHeader();
    void InvalidateHeader(bool Erase);
    void HeaderMouse(win::UINT Msg, win::LPARAM L);
    void PaintHeaderRest(TCanvas* Cnvs, const TRect& R);
    void DrawHeaderBackground(TBitmap* B, bool Pressed, bool Hot);
    void DrawHeaderContent(TCanvas* Cnvs, TListColumn* Column, const TRect& R);

    TspSkinData* FSD = nullptr;
    int FIndex = -1;
    std::unique_ptr<TFont> FDefaultFont;
    TColor FDefaultColor = clWindow;
    TspScrollBarHost FBars;
    bool FLoadingState = false;

    win::HWND FHeader = nullptr;
    win::WNDPROC FHeaderInstance = nullptr;
    win::WNDPROC FOldHeaderProc = nullptr;
    int FPressedSection = -1;
    bool FSectionPressed = false;
    bool FDividerDrag = false;
    int FHeaderIndex = -1;
    TspDataSkinButtonControl FHeaderData{""};
};

// Publishes the properties of the skinned list view; it has no behaviour of its own.
class TspSkinListView : public TspSkinCustomListView {
public:
    using TspSkinCustomListView::TspSkinCustomListView;
};

// Registers the skinned list view with the skin walk's class registry.
void InstallSkinListViews();
