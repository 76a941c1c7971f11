// List boxes and combo boxes of the class library, on the window system's "LISTBOX" and "COMBOBOX"
// classes: items with an object each, owner drawing, selection events for what the user does.
#pragma once

#include "platform/core/Strings.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ListKeys.h"
#include "platform/gui/OwnerDraw.h"
#include "platform/gui/ScrollingWinControl.h"

#include <memory>
#include <vector>

// The virtual styles keep no items: the list has only a number of rows (Count), and the program
// gives each row's text, object and the search on demand (OnData, OnDataObject, OnDataFind).
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;
using TLBGetDataEvent = std::function<void(TWinControl* Control, int Index, std::string& Data)>;
using TLBGetDataObjectEvent = std::function<void(TWinControl* Control, int Index, TObject*& DataObject)>;
// The row whose text is FindString, or -1.
using TLBFindDataEvent = std::function<int(TWinControl* Control, const std::string& FindString)>;

class TCustomListBox;

// The item list of a list box: it reads and writes the list box's window (or, while there is none,
// the items kept for it).
class TListBoxStrings : public TStrings {
public:
    explicit TListBoxStrings(TCustomListBox* ListBox) : FListBox(ListBox) {}
    std::string Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    int Add(const std::string& S) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    int IndexOf(const std::string& S) const override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    TCustomListBox* FListBox;
};

class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    int Count() { return FItems->Count(); }
    // The number of rows of a virtual list; EListError for the other styles.
    void SetCount(int Value);
    void Clear() { FItems->Clear(); }

    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    // bsSingle: a sunken edge (a line without Ctl3D); bsNone: no frame.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    // The tab stop interval, in dialog units (0: tabs are not expanded).
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);
    int ItemHeight();
    void SetItemHeight(int Value);
    // Typed characters select the first row that starts with them (the class library's search).
    bool AutoComplete = true;
    // The window is cut to a whole number of rows.
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    bool Virtual() const { return FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw; }

    int ItemIndex();
    void SetItemIndex(int Value);
    bool Selected(int Index);
    void SetSelected(int Index, bool Value);
    int SelCount();
    void ClearSelection();
    void SelectAll();
    void DeleteSelected();
    int TopIndex();
    void SetTopIndex(int Value);
    TRect ItemRect(int Index);
    // The row at a client point; off the rows: Count when not Existing and the point is inside,
    // else -1.
    int ItemAtPos(const TPoint& Pos, bool Existing);

    TCanvas* Canvas() { return FCanvas.get(); }
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    TLBGetDataEvent OnData;
    TLBGetDataObjectEvent OnDataObject;
    TLBFindDataEvent OnDataFind;

    void Dispatch(TMessage& Message) override;

    // The hooks every item passes through (a subclass keeps its own per-item state in them).
    virtual win::LPARAM GetItemData(int Index);
    virtual void SetItemData(int Index, win::LPARAM AData);
    virtual void ResetContent();
    virtual void DeleteString(int Index);

protected:
    friend class TListBoxStrings;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    void KeyPress(char& Key) override;
    // A virtual list's rows, from its events: the text (empty), the object (none), the search (-1).
    virtual std::string DoGetData(int Index);
    virtual TObject* DoGetDataObject(int Index);
    virtual int DoFindData(const std::string& Data);

private:
    struct TSavedItem {
        std::string Text;
        win::LPARAM Data = 0;
        bool Selected = false;
    };
    win::LRESULT Send(win::UINT Msg, win::WPARAM WParam = 0, win::LPARAM LParam = 0);
    void CNDrawItem(TMessage& Message);
    // Where a new text goes in the kept items (sorted: after the equal ones).
    int SavedPlace(const std::string& S) const;
    // The text the window holds for a row (empty for a row it has none for).
    std::string WindowText(int Index);

    std::unique_ptr<TListBoxStrings> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    // The items while there is no window (before the first one, and across a re-creation).
    std::vector<TSavedItem> FSaved;
    int FSavedIndex = -1;
    int FSavedTop = 0;
    int FVirtualCount = 0; // a virtual list's rows while there is no window
    TListBoxStyle FStyle = lbStandard;
    TBorderStyle FBorderStyle = bsSingle;
    bool FIntegralHeight = false;
    bool FSorted = false;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    int FColumns = 0;
    int FTabWidth = 0;
    int FItemHeight = 16;
    std::string FFilter;
    std::uint32_t FLastTime = 0;
};

class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox;

// The item list of a combo box, read and written through its window.
class TComboBoxStrings : public TStrings {
public:
    explicit TComboBoxStrings(TCustomComboBox* ComboBox) : FComboBox(ComboBox) {}
    std::string Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    int Add(const std::string& S) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    int IndexOf(const std::string& S) const override;

private:
    win::LRESULT Send(win::UINT Msg, win::WPARAM WParam = 0, win::LPARAM LParam = 0) const;
    TCustomComboBox* FComboBox;
};

class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    // The row height of the owner-draw styles (a change makes a new window); the font's otherwise.
    int ItemHeight();
    void SetItemHeight(int Value);
    // Rows the dropped list shows before it scrolls.
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    // Typed characters select (or, with an edit part, complete to) the first item that starts with
    // them; off, the window's own first-letter selection runs.
    bool AutoComplete = true;
    // A typed character drops the list down; Tab closes it.
    bool AutoDropDown = false;
    // The case of the edit part's typed text and of the items (a change makes a new window).
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);

    // Setting the index from code runs no event.
    int ItemIndex();
    void SetItemIndex(int Value);
    bool DroppedDown();
    void SetDroppedDown(bool Value);
    int SelStart();
    void SetSelStart(int Value);
    int SelLength();
    void SetSelLength(int Value);
    void SelectAll();

    // The edit part (null in the list-only styles) and the list's window.
    win::HWND EditHandle() const { return FEditHandle; }
    win::HWND ListHandle() const { return FListHandle; }
    TCanvas* Canvas() { return FCanvas.get(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void Dispatch(TMessage& Message) override;

protected:
    friend class TComboBoxStrings;
    void WndProc(TMessage& Message) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    // Every message of the edit part passes here (the window procedure of ComboWnd is ComboProc): a
    // subclass filters keys or clipboard messages before the window sees them.
    virtual void ComboWndProc(TMessage& Message, win::HWND ComboWnd, win::WNDPROC ComboProc);
    void KeyPress(char& Key) override;

private:
    struct TSavedItem {
        std::string Text;
        win::LPARAM Data = 0;
    };
    win::LRESULT Send(win::UINT Msg, win::WPARAM WParam = 0, win::LPARAM LParam = 0);
    void CNDrawItem(TMessage& Message);
    // Selects the first item starting with Text as the user's choice; false when none does.
    bool SelectItem(const std::string& Text);
    void Complete(char& Key);

    std::unique_ptr<TComboBoxStrings> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    std::vector<TSavedItem> FSaved;
    int FSavedIndex = -1;
    std::string FSavedText;
    TComboBoxStyle FStyle = csDropDown;
    TEditCharCase FCharCase = ecNormal;
    bool FSorted = false;
    int FItemHeight = 16;
    int FDropDownCount = 8;
    int FMaxLength = 0;
    win::HWND FEditHandle = nullptr;
    win::HWND FListHandle = nullptr;
    win::WNDPROC FDefEditProc = nullptr;
    win::WNDPROC FEditInstance = nullptr;
    std::string FFilter;
    std::uint32_t FLastTime = 0;
    TListKeys FListKeys;
};

class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
};
