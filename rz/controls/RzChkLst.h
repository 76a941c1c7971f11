#pragma once
// The check list: a tabbed list box whose items each carry a three-state check box and an enabled
// flag, kept beside the window's items, with a one-line-per-item text form for files and streams.

#include "platform/gdi/Graphics.h"
#include "platform/gui/StdCtrls.h"
#include "rz/controls/RzTabList.h"

#include <functional>
#include <memory>
#include <vector>

class TRzCheckList;

// One item's check state and enabled flag.
struct TPacket {
    TCheckBoxState State = cbUnchecked;
    bool Enabled = true;
};

// An ordinary string list with a record per entry: carries check-list items with their states.
class TPacketStringList : public TStringList {
public:
    TPacket& Packet(int Index) { return FPackets.at(static_cast<size_t>(Index)); }
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    void AddStrings(TStrings* Strings) override;

protected:
    void InsertItem(int Index, const std::string& S, TObject* AObject) override;

private:
    std::vector<TPacket> FPackets;
};

// The check list's items: the texts and objects live in the list box, the records here, in step.
class TRzCheckListStrings : public TStrings {
public:
    explicit TRzCheckListStrings(TRzCheckList* Owner) : FOwner(Owner) {}

    std::string Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void Put(int Index, const std::string& S) override;
    int Add(const std::string& S) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Move(int CurIndex, int NewIndex) override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const std::string& S) const override;
    // Every line of ordinary strings is an item text as it stands; check-list strings and packet lists
    // bring their states along.
    void AddStrings(TStrings* Strings) override;

    // One line per item: "&", the enabled digit, a space, the state digit, a space, the text, a space.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) const override;

    TPacket& Packet(int Index);
    const TPacket& Packet(int Index) const;

protected:
    void SetUpdateState(bool Updating) override;

private:
    friend class TRzCheckList;
    TStrings* Window() const;
    TRzCheckList* FOwner;
    std::vector<TPacket> FPackets;
};

using TStateChangingEvent =
    std::function<void(TObject* Sender, int Index, TCheckBoxState NewState, bool& AllowChange)>;
using TStateChangeEvent = std::function<void(TObject* Sender, int Index, TCheckBoxState NewState)>;

class TRzCheckList : public TRzCustomTabbedListBox {
public:
    // Glyph cells of a custom glyph bitmap: unchecked, checked, grayed, then the same disabled.
    static constexpr int kGlyphCells = 6;
    static constexpr int kDefaultGlyphSize = 13;

    explicit TRzCheckList(TComponent* AOwner);
    ~TRzCheckList() override;

    TRzCheckListStrings* Items() { return FItems.get(); }
    virtual void SetItems(TStrings* Value) { FItems->Assign(Value); }
    TStrings* GetItems() override { return FItems.get(); }

    bool AllowGrayed = false;
    // A click anywhere on the row toggles, not only on the glyph.
    bool ToggleOnItemClick = false;
    TBitmap* CustomGlyphs() { return FCustomGlyphs.get(); }
    virtual void SetCustomGlyphs(TBitmap* Value) { FCustomGlyphs->Assign(Value); }
    bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
    virtual void SetUseCustomGlyphs(bool Value);
    TColor HighlightColor() const { return FHighlightColor; }
    virtual void SetHighlightColor(TColor Value);
    TColor TransparentColor() const { return FTransparentColor; }
    virtual void SetTransparentColor(TColor Value);
    int GlyphWidth() const { return FGlyphWidth; }
    int GlyphHeight() const { return FGlyphHeight; }

    TStateChangingEvent OnChanging;
    TStateChangeEvent OnChange;

    virtual TCheckBoxState GetItemState(int Index);
    // From code: no event.
    virtual void SetItemState(int Index, TCheckBoxState Value);
    virtual bool GetItemChecked(int Index) { return GetItemState(Index) == cbChecked; }
    virtual void SetItemChecked(int Index, bool Value) {
        SetItemState(Index, Value ? cbChecked : cbUnchecked);
    }
    virtual bool GetItemEnabled(int Index);
    virtual void SetItemEnabled(int Index, bool Value);
    int AddEx(const std::string& S, bool Checked, bool Enabled);
    void CheckAll();
    void UncheckAll();
    // Checked items that are not group rows.
    int ItemsChecked();
    void SetGroupState(int Group, TCheckBoxState State);
    void CheckGroup(int Group) { SetGroupState(Group, cbChecked); }
    void UncheckGroup(int Group) { SetGroupState(Group, cbUnchecked); }
    void EnableGroup(int Group) { SetGroupEnabled(Group, true); }
    void DisableGroup(int Group) { SetGroupEnabled(Group, false); }
    void LoadFromFile(const std::string& FileName) { FItems->LoadFromFile(FileName); }
    void LoadFromStream(TStream* Stream) { FItems->LoadFromStream(Stream); }
    void SaveToFile(const std::string& FileName) { FItems->SaveToFile(FileName); }
    void SaveToStream(TStream* Stream) { FItems->SaveToStream(Stream); }
    // The tick's colour: moved off the transparent colour and off the frame's grey.
    virtual TColor CheckColor(TColor C);

    void UpdateItemHeight() override;
    void Dispatch(TMessage& Message) override;
    void DefineProperties(TFiler* Filer) override;
    // The platform's item hooks, so that records leave with their items however they go.
    void ResetContent() override;
    void DeleteString(int Index) override;

protected:
    friend class TRzCheckListStrings;
    virtual void ToggleCheckState();
    virtual void SelectGlyph(int Index, TBitmap* Glyph);
    virtual bool CanChange(int Index, TCheckBoxState NewState);
    virtual void Change(int Index, TCheckBoxState NewState);
    int OwnerDrawItemIndent() override { return FGlyphWidth + 8; }
    int InitialTabStopOffset() override { return FGlyphWidth; }
    void DrawListItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void DefaultDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyUp(win::WORD& Key, TShiftState Shift) override;

private:
    void SetGroupEnabled(int Group, bool Value);
    // Applies Apply to the items of a group (before the first group row for a group that is missing).
    void ForGroup(int Group, const std::function<void(int)>& Apply);
    TRect GlyphRect(const TRect& ItemRect);
    void CustomGlyphsChanged();

    std::unique_ptr<TRzCheckListStrings> FItems;
    std::unique_ptr<TBitmap> FCustomGlyphs;
    bool FUseCustomGlyphs = false;
    TColor FHighlightColor = clHighlight;
    TColor FTransparentColor = static_cast<TColor>(0x008080);
    int FGlyphWidth = kDefaultGlyphSize;
    int FGlyphHeight = kDefaultGlyphSize;
    bool FChangingItems = false;
    bool FChangingState = false;
    int FStateIndex = -1;
};
