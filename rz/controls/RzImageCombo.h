#pragma once
// The image combo box: items carrying a caption, an image of an image list, an optional overlay and
// an indent level, drawn as an indented tree; the rows grow with the font and the images.

#include "platform/gui/ImgList.h"
#include "rz/controls/RzComboBox.h"

#include <functional>
#include <string>

class TRzCustomImageComboBox;

class TRzImageComboBoxItem : public TObject {
public:
    explicit TRzImageComboBoxItem(TRzCustomImageComboBox* Owner) : FOwner(Owner) {}
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int IndentLevel() const { return FIndentLevel; }
    void SetIndentLevel(int Value);
    // -1: none.
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int Value);
    // The item's position when it was added.
    int Index = -1;

private:
    void Changed();
    TRzCustomImageComboBox* FOwner;
    std::string FCaption;
    int FImageIndex = -1;
    int FIndentLevel = 0;
    int FOverlayIndex = -1;
};

using TRzImageComboBoxItemEvent = std::function<void(TObject* Sender, TRzImageComboBoxItem* Item)>;

class TRzCustomImageComboBox : public TRzCustomComboBox {
public:
    static constexpr int kDefaultItemIndent = 12;

    explicit TRzCustomImageComboBox(TComponent* AOwner);
    ~TRzCustomImageComboBox() override;

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int ItemIndent() const { return FItemIndent; }
    void SetItemIndent(int Value);
    bool AutoSizeHeight = true;
    TRzImageComboBoxItemEvent OnDeleteItem;
    TRzImageComboBoxItemEvent OnGetItemData;

    virtual TRzImageComboBoxItem* AddItem(const std::string& Caption, int ImageIndex, int IndentLevel);
    // EInvalidCast when the item's object is no image combo item.
    TRzImageComboBoxItem* GetImageComboBoxItem(int Index);
    // The first item whose caption equals Text, case ignored.
    int IndexOf(const std::string& Text) override;
    // Deletes the item and frees its object.
    void Delete(int Index);
    void ItemsBeginUpdate() { Items()->BeginUpdate(); }
    void ItemsEndUpdate() { Items()->EndUpdate(); }

    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual void GetItemData(TRzImageComboBoxItem* Item);
    // Rows as high as the font (plus 4) or the images, whichever is taller.
    virtual void AutoSize(win::HFONT Font);
    void CreateWnd() override;
    void DestroyWnd() override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void DeleteItem(void* Item) override;

private:
    TCustomImageList* FImages = nullptr;
    int FItemIndent = kDefaultItemIndent;
    bool FInSetFont = false;
    // Set while the window is made anew: its items come back, so none is told of or freed.
    bool FRecreating = false;
};

class TRzImageComboBox : public TRzCustomImageComboBox {
public:
    using TRzCustomImageComboBox::TRzCustomImageComboBox;
};
