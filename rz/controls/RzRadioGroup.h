/*
 * Declares a common base that owns the item list, the look and the layout, with a radio and a
 * check group on top that supply the kind of item and what a click means. Most setters go through
 * Store, which lays the items out again and in doing so hands them the new look. The item classes
 * keep a pointer back to their group, ask its CanModify before acting, and pass keys and clicks on
 * to it. FButtons is the state both sides share: a position in it is the item index used
 * throughout.
 */
#pragma once
// Radio groups and check groups: group boxes that turn the lines of their Items into radio buttons
// or check boxes laid out in columns, and hand their item look to every item.

#include "platform/core/Strings.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/base/RzIntegerList.h"
#include "rz/controls/RzGroupBox.h"

#include <functional>
#include <memory>
#include <vector>

using TRzIndexChangingEvent = std::function<void(TObject* Sender, int NewIndex, bool& AllowChange)>;
using TStateChangeEvent = std::function<void(TObject* Sender, int Index, TCheckBoxState NewState)>;

// What the two groups share: the item list, the item look and the column layout.
class TRzCustomItemGroup : public TRzCustomGroupBox {
public:
    static constexpr int kMaxColumns = 16;
    static constexpr int kDefaultHeight = 105;
    static constexpr int kDefaultItemHeight = 17;
    static constexpr int kDefaultVerticalSpacing = 3;
    static constexpr int kDefaultStartXPos = 8;
    static constexpr int kDefaultStartYPos = 2;
    // Frames of equal width side by side in a custom glyph bitmap; its width divided by this is
    // the width of one glyph.
    static constexpr int kCustomGlyphFrames = 6;

    explicit TRzCustomItemGroup(TComponent* AOwner);
    ~TRzCustomItemGroup() override;

    // The group keeps ownership. Editing the list directly is enough: its change handler rebuilds
    // the item controls.
    TStrings* Items() { return FItems.get(); }
    virtual void SetItems(TStrings* Value) { FItems->Assign(Value); }
    int Columns() const { return FColumns; }
    virtual void SetColumns(int Value);
    bool SpaceEvenly() const { return FSpaceEvenly; }
    // When set, the columns share the group's width equally; otherwise each is as wide as its
    // longest text needs.
    virtual void SetSpaceEvenly(bool Value) { Store(FSpaceEvenly, Value); }
    int StartXPos() const { return FStartXPos; }
    int StartYPos() const { return FStartYPos; }
    // Index 1 sets StartXPos, any other StartYPos.
    virtual void SetStartPos(int Index, int Value);
    int ItemHeight() const { return FItemHeight; }
    virtual void SetItemHeight(int Value) { Store(FItemHeight, Value); }
    int VerticalSpacing() const { return FVerticalSpacing; }
    virtual void SetVerticalSpacing(int Value) { Store(FVerticalSpacing, Value); }
    // Changing this font directly also counts as giving the items their own font, after which they
    // no longer follow the group's.
    TFont* ItemFont() { return FItemFont.get(); }
    virtual void SetItemFont(TFont* Value);
    TColor ItemFrameColor() const { return FItemFrameColor; }
    virtual void SetItemFrameColor(TColor Value) { Store(FItemFrameColor, Value); }
    bool ItemHotTrack() const { return FItemHotTrack; }
    virtual void SetItemHotTrack(bool Value) { Store(FItemHotTrack, Value); }
    TColor ItemHighlightColor() const { return FItemHighlightColor; }
    virtual void SetItemHighlightColor(TColor Value) { Store(FItemHighlightColor, Value); }
    TColor ItemHotTrackColor() const { return FItemHotTrackColor; }
    virtual void SetItemHotTrackColor(TColor Value) { Store(FItemHotTrackColor, Value); }
    TRzHotTrackColorType ItemHotTrackColorType() const { return FItemHotTrackColorType; }
    virtual void SetItemHotTrackColorType(TRzHotTrackColorType Value) {
        Store(FItemHotTrackColorType, Value);
    }
    bool LightTextStyle() const { return FLightTextStyle; }
    virtual void SetLightTextStyle(bool Value) { Store(FLightTextStyle, Value); }
    TTextStyle TextStyle() const { return FTextStyle; }
    virtual void SetTextStyle(TTextStyle Value) { Store(FTextStyle, Value); }
    TColor TextHighlightColor() const { return FTextHighlightColor; }
    virtual void SetTextHighlightColor(TColor Value) { Store(FTextHighlightColor, Value); }
    TColor TextShadowColor() const { return FTextShadowColor; }
    virtual void SetTextShadowColor(TColor Value) { Store(FTextShadowColor, Value); }
    int TextShadowDepth() const { return FTextShadowDepth; }
    virtual void SetTextShadowDepth(int Value) { Store(FTextShadowDepth, Value); }
    TBitmap* CustomGlyphs() { return FCustomGlyphs.get(); }
    virtual void SetCustomGlyphs(TBitmap* Value);
    bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
    virtual void SetUseCustomGlyphs(bool Value);
    TColor TransparentColor() const { return FTransparentColor; }
    virtual void SetTransparentColor(TColor Value) { Store(FTransparentColor, Value); }
    TColor WinMaskColor() const { return FWinMaskColor; }
    virtual void SetWinMaskColor(TColor Value) { Store(FWinMaskColor, Value); }
    bool TabOnEnter() const { return FTabOnEnter; }
    // Stored directly, since it affects neither the layout nor the look.
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    std::string GetCaption() { return Caption(); }
    // The caption decides the first row's top: the items move with it (on the text change).
    void SetCaption(const std::string& Value) { TRzCustomGroupBox::SetCaption(Value); }
    // Item controls consult it before acting on mouse and keys.
    virtual bool CanModify() { return true; }
    int ItemCount() const { return static_cast<int>(FButtons.size()); }
    // Here and in the other indexed accessors, a bad index throws std::out_of_range from at().
    bool ItemEnabled(int Index) const { return FButtons.at(Index)->Enabled(); }
    void SetItemEnabled(int Index, bool Value) { FButtons.at(Index)->SetEnabled(Value); }

    void SetGroupBoxStyle(TRzGroupBoxStyle Value) override;
    void SetTransparent(bool Value) override;
    void CustomFramingChanged() override;
    void ChangeScale(int M, int D) override;
    void Dispatch(TMessage& Message) override;
    // The items are never mirrored: they follow the group's BiDiMode instead.
    void FlipChildren(bool AllLevels) override {}

protected:
    // The item control of the group's kind.
    virtual TRzCustomGlyphButton* NewItem() = 0;
    // Item count, texts and selection from Items; then the layout.
    virtual void UpdateItems();
    // Places the items and gives them their look. Does nothing while there are no items or
    // FReading is set.
    virtual void ArrangeItems();
    // Hands the group's item look to one item.
    virtual void ApplyLook(TRzCustomGlyphButton* Item);
    // Runs on every change of the item list; an override can correct its own state before the
    // items are rebuilt.
    virtual void ItemsChanged();
    // Makes or deletes items at the end of FButtons until there are Count; captions and places are
    // left to the caller.
    void SetItemCount(int Count);
    // Returns -1 when Item is not one of the group's items.
    int IndexOfItem(TObject* Item) const;
    void KeyPress(char& Key) override;

    // Setting the value already held costs nothing. Another value is stored without a range check
    // and followed by a full ArrangeItems, so colours and text styles reach the items the same way
    // as sizes do.
    template <class T> void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        ArrangeItems();
    }

    // In the order of the item list, one control per line once UpdateItems has run. The vector
    // does not free them: SetItemCount deletes surplus ones, and the group is the owner of the
    // rest.
    std::vector<TRzCustomGlyphButton*> FButtons;
    // While set, list changes and layout are held back and a radio group takes an item index
    // unchecked. UpdateItems has to run after it is cleared to bring the items up to date.
    bool FReading = false;
    // Set around changes the group makes to its own items, so that the clicks they cause are not
    // taken for the user's.
    bool FUpdating = false;

private:
    std::unique_ptr<TStringList> FItems;
    std::unique_ptr<TFont> FItemFont;
    std::unique_ptr<TBitmap> FCustomGlyphs;
    // Once true, changes of the group's font no longer reach the items, and ChangeScale scales the
    // item font itself.
    bool FItemFontSet = false;
    // True just while the group's font is being copied into the item font.
    bool FFollowingFont = false;
    int FColumns = 1;
    bool FSpaceEvenly = false;
    int FStartXPos = kDefaultStartXPos;
    int FStartYPos = kDefaultStartYPos;
    int FItemHeight = kDefaultItemHeight;
    int FVerticalSpacing = kDefaultVerticalSpacing;
    TColor FItemFrameColor = clBtnShadow;
    bool FItemHotTrack = false;
    TColor FItemHighlightColor = clHighlight;
    TColor FItemHotTrackColor = clHighlight;
    TRzHotTrackColorType FItemHotTrackColorType = htctComplement;
    bool FLightTextStyle = false;
    TTextStyle FTextStyle = tsNormal;
    TColor FTextHighlightColor = clBtnHighlight;
    TColor FTextShadowColor = clBtnShadow;
    int FTextShadowDepth = 2;
    bool FUseCustomGlyphs = false;
    // Glyph width counted into a fitted column; it follows UseCustomGlyphs.
    int FGlyphWidth = TRzCustomGlyphButton::kGlyphSize;
    TColor FTransparentColor = clOlive;
    TColor FWinMaskColor = clTeal;
    bool FTabOnEnter = false;
};

class TRzCustomRadioGroup;

// A radio button made and owned by its group.
class TRzGroupButton : public TRzRadioButton {
public:
    explicit TRzGroupButton(TRzCustomRadioGroup* Group);

protected:
    void KeyPress(char& Key) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    // Only while the group allows changes; an error on the way is reported, not passed on.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A release that arrives while one is still being handled is ignored.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // The group owns the item, so this pointer is used without a null check.
    TRzCustomRadioGroup* FGroup;
    bool FReleasing = false;
};

// Keeps at most one item chosen and remembers it as an index. A click and SetItemIndex both ask
// CanChange first, and both end in ButtonClick, which raises Click.
class TRzCustomRadioGroup : public TRzCustomItemGroup {
public:
    explicit TRzCustomRadioGroup(TComponent* AOwner);

    int ItemIndex() const { return FItemIndex; }
    // Values out of range are clamped, and -1 clears the choice without asking OnChanging.
    virtual void SetItemIndex(int Value);
    TRzGroupButton* Buttons(int Index) const { return static_cast<TRzGroupButton*>(FButtons.at(Index)); }
    // True unless OnChanging refuses.
    virtual bool CanChange(int NewIndex);

    // AllowChange arrives true; a handler refuses by setting it to false. It is not asked when a
    // shrinking list moves the choice.
    TRzIndexChangingEvent OnChanging;
    void DefineProperties(TFiler* Filer) override;

protected:
    TRzCustomGlyphButton* NewItem() override;
    void UpdateItems() override;
    void ItemsChanged() override;

private:
    // The item needs the private ButtonClick and the protected KeyPress of its group.
    friend class TRzGroupButton;
    void ButtonClick(TObject* Sender);

    // -1 when nothing is chosen; otherwise it must be a valid position in FButtons whenever
    // UpdateItems runs.
    int FItemIndex = -1;
    // SetItemIndex asked OnChanging already: the item's click only completes the change.
    bool FChangeAllowed = false;
};

class TRzRadioGroup : public TRzCustomRadioGroup {
public:
    using TRzCustomRadioGroup::TRzCustomRadioGroup;
};

class TRzCustomCheckGroup;

// A check box made and owned by its group.
class TRzGroupCheck : public TRzCheckBox {
public:
    explicit TRzGroupCheck(TRzCustomCheckGroup* Group);

protected:
    void KeyPress(char& Key) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    // The release acts only while the group allows changes; an error on the way is reported.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TRzCustomCheckGroup* FGroup;
    bool FReleasing = false;
};

// Items are independent of one another, and the group keeps no copy of their states: the accessors
// below read and write the item controls directly.
class TRzCustomCheckGroup : public TRzCustomItemGroup {
public:
    explicit TRzCustomCheckGroup(TComponent* AOwner);

    bool AllowGrayed() const { return FAllowGrayed; }
    // Reaches the items through ArrangeItems, which calls this class's ApplyLook.
    virtual void SetAllowGrayed(bool Value) { Store(FAllowGrayed, Value); }
    TRzGroupCheck* Checks(int Index) const { return static_cast<TRzGroupCheck*>(FButtons.at(Index)); }
    bool ItemChecked(int Index) const { return Checks(Index)->GetChecked(); }
    void SetItemChecked(int Index, bool Value) { Checks(Index)->SetChecked(Value); }
    TCheckBoxState ItemState(int Index) const { return Checks(Index)->State(); }
    void SetItemState(int Index, TCheckBoxState Value) { Checks(Index)->SetState(Value); }

    // Receives the index of the clicked item and the state it has after the click.
    TStateChangeEvent OnChange;
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;

protected:
    TRzCustomGlyphButton* NewItem() override;
    void ApplyLook(TRzCustomGlyphButton* Item) override;
    // Raises OnChange; a derived group can override it to act on a new state first.
    virtual void Change(int Index, TCheckBoxState NewState);

private:
    friend class TRzGroupCheck;
    void CheckClick(TObject* Sender);

    bool FAllowGrayed = false;
    // Holds the numbers read from the stream until Loaded applies them; later clicks do not update
    // it.
    TRzIntegerList FCheckStates;
};

class TRzCheckGroup : public TRzCustomCheckGroup {
public:
    using TRzCustomCheckGroup::TRzCustomCheckGroup;
};
