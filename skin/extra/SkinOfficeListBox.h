#pragma once
// The office list box: a vertical list of rich items (a bold title, an image, a caption wrapped over
// several lines, a disabled state) and group headers drawn across the whole width, which cannot be
// selected. Its drop-down form is the office combo box's list.

#include "skin/boxes/SkinDropDown.h"
#include "skin/extra/SkinItemList.h"

class TspDataSkinListBox;

class TspSkinOfficeItem : public TspSkinRichItem {
public:
    using TspSkinRichItem::TspSkinRichItem;

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value);
    bool Header() const { return FHeader; }
    void SetHeader(bool Value) { SetHeaderFlag(Value); }
    void Assign(TPersistent* Source) override;

private:
    std::string FTitle;
};

class TspSkinOfficeItems : public TspSkinRichItems {
public:
    explicit TspSkinOfficeItems(TspSkinItemList* AList)
        : TspSkinRichItems(AList, TCollection::ItemClass<TspSkinOfficeItem>()) {}
    TspSkinOfficeItem* Item(int Index) const { return static_cast<TspSkinOfficeItem*>(Items(Index)); }
    TspSkinOfficeItem* Add() { return static_cast<TspSkinOfficeItem*>(TCollection::Add()); }
    TspSkinOfficeItem* Insert(int Index) {
        return static_cast<TspSkinOfficeItem*>(TCollection::Insert(Index));
    }
};

inline constexpr int kOfficeItemHeight = 30;
inline constexpr int kOfficeHeaderHeight = 20;
inline constexpr int kOfficeListSize = 150;
// The caption of an item without image moves this far right when titles are shown.
inline constexpr int kOfficeCaptionIndent = 10;

class TspSkinOfficeListBox : public TspSkinItemList {
public:
    explicit TspSkinOfficeListBox(TComponent* AOwner);

    TspSkinOfficeItems* Items() const { return static_cast<TspSkinOfficeItems*>(ListItems()); }
    void SetItems(TspSkinOfficeItems* Value);
    bool ShowItemTitles() const { return FShowItemTitles; }
    void SetShowItemTitles(bool Value);
    int ItemHeight() const { return ItemSize(); }
    void SetItemHeight(int Value) { SetItemSize(Value); }
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);

    // The height that shows min(Count, Items.Count) rows of ItemHeight.
    int CalcHeight(int Count) { return CalcExtent(Count); }
    void DrawItem(int I, TCanvas* Cnvs) override;

protected:
    int HeaderSize() const override { return FHeaderHeight; }

private:
    void DefaultDrawItem(int I, TCanvas* Cnvs);
    void SkinDrawItem(int I, TCanvas* Cnvs);
    // Title, image and caption in R; Flags are the caption's final text flags.
    void DrawItemContent(TCanvas* Cnvs, int I, TRect R, unsigned Flags);

    bool FShowItemTitles = true;
    int FHeaderHeight = kOfficeHeaderHeight;
    bool FShowLines = false;
};

// The office list as a drop-down window (the office combo box's list).
class TspPopupOfficeListBox : public TspDropDownControl<TspSkinOfficeListBox> {
public:
    explicit TspPopupOfficeListBox(TComponent* AOwner) : TspDropDownControl<TspSkinOfficeListBox>(AOwner) {
        MouseMoveChangeIndex = true;
    }
    void Show(const TPoint& Origin) { DropDownWindow().Show(Origin); }
    void Hide() { DropDownWindow().Hide(); }
    // The owner's hook in front of the list's own handling: clearing Continue stops a message there.
    std::function<void(TMessage& Message, bool& Continue)> OnListMessage;
    void Dispatch(TMessage& Message) override {
        bool Continue = true;
        if (OnListMessage) OnListMessage(Message, Continue);
        if (Continue) TspDropDownControl<TspSkinOfficeListBox>::Dispatch(Message);
    }
};
