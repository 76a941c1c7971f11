#pragma once
// TspSkinImagesMenu: a drop-down picker showing the images of an image list as a grid of cells, with
// optional full-width button and header rows, in a skinned popup window of its own. While open it
// hooks the application's messages (keys move through the cells) and holds the mouse capture.
//
// The window is closed from inside its own mouse and key handling; it is taken out of use at once and
// freed when that handling has returned (see SkinMenuBusy.h).

#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "skin/menus/SkinMenuBusy.h"

#include <memory>
#include <string>

class TspSkinData;
class TspSkinHint;
class TspDataSkinPopupWindow;
class TspDataSkinLabelControl;
class TspDataSkinButtonControl;
class TspSkinImagesMenu;

constexpr int kImagesMenuCellMargin = 10; // a cell is the image plus this much
constexpr int kImagesMenuOrigin = 5;      // the first cell's place without a skin
constexpr int kImagesMenuMaxColumns = 50;
constexpr TColor kImagesMenuDownFill = 11899781; // red 133, green 147, blue 181

class TspImagesMenuItem : public TCollectionItem {
public:
    explicit TspImagesMenuItem(TCollection* Collection) : TCollectionItem(Collection) {}
    void Assign(TPersistent* Source) override;

    int ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(int Value) { FImageIndex = Value; }
    const std::string& Caption() const { return FCaption; }
    virtual void SetCaption(const std::string& Value) { FCaption = Value; }
    std::string Hint;
    bool Button = false;
    bool Header = false;
    TNotifyEvent OnClick;
    TRect ItemRect{};

private:
    int FImageIndex = -1;
    std::string FCaption;
};

class TspImagesMenuItems : public TOwnedCollection {
public:
    explicit TspImagesMenuItems(TspSkinImagesMenu* AOwner);
    TspImagesMenuItem* Items(int Index) const {
        return static_cast<TspImagesMenuItem*>(TCollection::Items(Index));
    }
    TspImagesMenuItem* Add() { return static_cast<TspImagesMenuItem*>(TCollection::Add()); }
};

class TspSkinImagesMenuPopupWindow : public TCustomControl {
public:
    TspSkinImagesMenuPopupWindow(TComponent* AOwner, TspSkinImagesMenu* AMenu);
    ~TspSkinImagesMenuPopupWindow() override;

    TspSkinImagesMenu* ImagesMenu = nullptr;
    // The menu's busy state: the window's handlers run under it, and a window closed under a handler
    // may outlive the menu (then ImagesMenu is not to be touched).
    std::shared_ptr<TspMenuBusyState> BusyState;
    bool Skinned = false;
    TBitmap* WindowPicture = nullptr;
    TBitmap* WindowMaskPicture = nullptr;
    TPoint CornerLT{}, CornerRT{}, CornerLB{}, CornerRB{};
    TRect ItemsArea{};
    win::HRGN WindowRegion = nullptr;
    int MouseInItem = -1;
    int OldMouseInItem = -1;
    bool PressedInside = false;
    bool PressedOnItem = false;

    void Show(TRect R);
    void Hide(bool AProcessEvents);
    void CreateMenu();
    void AssignItemRects();
    TRect GetItemRect(int Index) const;
    int GetItemFromPoint(TPoint P) const;
    void TestActive(int X, int Y);
    void ProcessKey(int KeyCode);
    void FindUp();
    void FindDown();
    void FindLeft();
    void FindRight();
    void DrawItems(int ActiveIndex, int SelectedIndex, TCanvas* C);
    void DrawItemCaption(const std::string& Text, TRect R, TCanvas* Cnvs, bool AActive, bool ADown);
    void DrawActiveItem(TRect R, TCanvas* Cnvs, bool ADown);
    TspDataSkinLabelControl* GetLabelDataControl() const;
    void SetMenuWindowRegion();
    void HookApp();
    void UnHookApp();
    void NewAppMessage(win::MSG& Msg, bool& Handled);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    int Count() const;
    TspImagesMenuItem* Item(int I) const;
    bool IsHeader(int I) const;
    TspDataSkinButtonControl* ButtonData() const;
    void DrawHeader(TspImagesMenuItem* I, TCanvas* C);
    void Repaint2();
    // The hint of a cell goes when the window is pressed or closes.
    void HideCellHint();

    TMessageEvent FOldAppMessage;
    bool FHooked = false;
};

class TspSkinImagesMenu : public TComponent {
public:
    explicit TspSkinImagesMenu(TComponent* AOwner);
    ~TspSkinImagesMenu() override;

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TspImagesMenuItems* ImagesItems() const { return FImagesItems.get(); }
    void SetImagesItems(TspImagesMenuItems* Value) { FImagesItems->Assign(Value); }
    int ItemIndex = -1;
    int ColumnsCount() const { return FColumnsCount; }
    void SetColumnsCount(int Value);
    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    // The skinned hint component that shows the cells' hints; the cells show none until it exists.
    TspSkinHint* SkinHint() const { return FSkinHint; }
    void SetSkinHint(TspSkinHint* Value);
    bool ShowHints = true;
    bool ShowSelectedItem = true;
    bool UseSkinFont = true;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }
    bool AlphaBlend = false;
    bool AlphaBlendAnimation = false;
    std::uint8_t AlphaBlendValue = 200;
    TNotifyEvent OnItemClick, OnChange, OnMenuPopup, OnMenuClose;
    // Set by a skinned button that shows this menu's image.
    std::function<void(TspSkinImagesMenu*)> OnInternalChange, OnInternalMenuClose;

    void Popup(int X, int Y);
    void PopupFromRect(TRect R);
    void Hide();
    TspImagesMenuItem* GetSelectedItem() const;
    void ProcessEvents(bool ACanProcess);
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TspSkinImagesMenuPopupWindow* PopupWindow() const { return FPopupWindow; }

    // A handler of the window is running: windows closed meanwhile are freed when it returns.
    class TBusy : public TspMenuBusy {
    public:
        explicit TBusy(TspSkinImagesMenu* M) : TspMenuBusy(M->FBusy) {}
    };
    const std::shared_ptr<TspMenuBusyState>& BusyState() const { return FBusy; }

private:
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TspImagesMenuItems> FImagesItems;
    int FColumnsCount = 1;
    TspSkinData* FSkinData = nullptr;
    TspSkinHint* FSkinHint = nullptr;
    std::unique_ptr<TFont> FDefaultFont;
    TspSkinImagesMenuPopupWindow* FPopupWindow = nullptr;
    int FOldItemIndex = -1;
    std::shared_ptr<TspMenuBusyState> FBusy = std::make_shared<TspMenuBusyState>();
};
