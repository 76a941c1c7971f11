#pragma once
// The image combo box: its entries are records (caption, indent, image and selected image, a data
// pointer) kept in ItemsEx and mirrored into the combo box's Items, one caption per entry. An image
// from Images is drawn before every entry, in the open list and in the closed field.

#include "skin/boxes/SkinComboBox.h"

#include "platform/core/Object.h"

class TspSkinComboBoxEx;
class TspComboExItems;

constexpr int kComboExTextIndent = 10; // pixels an indent step moves the text without images

class TspComboExItem : public TCollectionItem {
public:
    explicit TspComboExItem(TCollection* Collection);

    int ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(int Value) { FImageIndex = Value; }
    int SelectedImageIndex() const { return FSelectedImageIndex; }
    virtual void SetSelectedImageIndex(int Value) { FSelectedImageIndex = Value; }
    int Indent = -1;
    std::string Caption() const { return FCaption; }
    // Stores and writes the caption into the combo box's Items.
    virtual void SetCaption(const std::string& Value);
    void* Data() const { return FData; }
    virtual void SetData(void* Value) { FData = Value; }

    void Assign(TPersistent* Source) override;
    // Moves the entry, then the combo box's Items are rebuilt in entry order.
    void SetIndex(int Value) override;

private:
    friend class TspComboExItems;
    int FImageIndex = -1;
    int FSelectedImageIndex = -1;
    std::string FCaption;
    void* FData = nullptr;
};

class TspComboExItems : public TOwnedCollection {
public:
    explicit TspComboExItems(TspSkinComboBoxEx* AOwner);

    TspComboExItem* Add();
    // Inserts at Index; the caption goes into Items there when Index is not above their count.
    TspComboExItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    TspComboExItem* GetItem(int Index) const { return static_cast<TspComboExItem*>(Items(Index)); }
    void SetItem(int Index, TspComboExItem* Value);
    // The caption of entry Index becomes the string at Index in Items (when there is one).
    void SetComboBoxItem(int Index);
    TspSkinComboBoxEx* ComboBox() const { return FComboBox; }
    bool Inserting() const { return FInserting; }

private:
    TspSkinComboBoxEx* FComboBox;
    bool FInserting = false;
};

class TspSkinComboBoxEx : public TspSkinCustomComboBox {
public:
    explicit TspSkinComboBoxEx(TComponent* AOwner);
    ~TspSkinComboBoxEx() override;

    TspComboExItems* ItemsEx() const { return FItemsEx.get(); }
    void SetItemsEx(TspComboExItems* Value);
    void ClearItemsEx() { FItemsEx->Clear(); }
    // Items anew: one caption per entry, in entry order.
    void LoadItems();
    void Loaded() override;

    // The entry of Index, or none when Items holds a string no entry stands for.
    TspComboExItem* Entry(int Index) const;

private:
    void DrawItem(TCanvas* C, int Index, TRect TxtRect);
    void ComboDrawItem(TCanvas* C, int Index, TRect TxtRect);
    void DrawText(TCanvas* C, int Index, const TRect& R);

    std::unique_ptr<TspComboExItems> FItemsEx;
};
