#pragma once
// The component library's combo box: the platform combo box painted over with a flat frame and a
// flat drop button, colours per state, a read-only mode, and in the list-only styles its own search
// by the prefix typed within a moment.

#include "platform/gui/Forms.h"
#include "platform/gui/ListCtrls.h"
#include "rz/base/RzFraming.h"

#include <functional>
#include <memory>
#include <string>

using TRzDeleteComboItemEvent = std::function<void(TObject* Sender, void* Item)>;

class TRzCustomComboBox : public TCustomComboBox {
public:
    // How long typed characters add to one search.
    static constexpr unsigned kSearchTimeout = 1500;
    explicit TRzCustomComboBox(TComponent* AOwner);
    ~TRzCustomComboBox() override;

    // This control's search; the platform combo box's own type-ahead stays off.
    bool AutoComplete = true;
    bool AllowEdit = true;
    bool BeepOnInvalidKey = true;
    bool KeepSearchCase = false;
    bool TabOnEnter = false;

    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor Value);
    TColor FocusColor() const { return FFocusColor; }
    virtual void SetFocusColor(TColor Value);
    TColor FlatButtonColor() const { return FFlatButtonColor; }
    virtual void SetFlatButtonColor(TColor Value);
    bool FlatButtons() const { return FFlatButtons; }
    virtual void SetFlatButtons(bool Value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    TRzFrameController* FrameController() const { return FFrameController.Controller(); }
    virtual void SetFrameController(TRzFrameController* Value) { FFrameController.Set(Value); }
    TColor FrameHotColor() const { return FFrameHotColor; }
    virtual void SetFrameHotColor(TColor Value);
    bool FrameHotTrack() const { return FFrameHotTrack; }
    virtual void SetFrameHotTrack(bool Value);
    TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle Value);
    TSides FrameSides() const { return FFrameSides; }
    virtual void SetFrameSides(TSides Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    bool FrameVisible() const { return FFrameVisible; }
    virtual void SetFrameVisible(bool Value);
    TFramingPreference FramingPreference() const { return FFramingPreference; }
    virtual void SetFramingPreference(TFramingPreference Value);
    int DropDownWidth() const { return FDropDownWidth; }
    virtual void SetDropDownWidth(int Value);
    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool Value);

    TRzDeleteComboItemEvent OnDeleteItem;
    TNotifyEvent OnMatch;
    TNotifyEvent OnNotInList;
    TNotifyEvent OnSelEndOk;
    TNotifyEvent OnSelEndCancel;

    virtual bool UseThemes();
    virtual void UpdateColors();
    // The first item whose text begins with Text, case ignored; an empty text matches the first item.
    virtual int FindClosest(const std::string& Text);
    virtual int IndexOf(const std::string& Text);
    // The item list's operations, on Items.
    int Add(const std::string& S) { return Items()->Add(S); }
    int AddObject(const std::string& S, TObject* Object) { return Items()->AddObject(S, Object); }
    void Insert(int Index, const std::string& S) { Items()->Insert(Index, S); }
    void InsertObject(int Index, const std::string& S, TObject* Object) {
        Items()->InsertObject(Index, S, Object);
    }
    void Delete(int Index) { Items()->Delete(Index); }
    void ClearItems() { Items()->Clear(); }
    int Count() { return Items()->Count(); }
    // Select the item found, without events; false when there is none.
    bool FindItem(const std::string& Text);
    bool FindClosestItem(const std::string& Text);
    void ClearSearchString() { FSearchString.clear(); }
    const std::string& SearchString() const { return FSearchString; }
    // Sets the text without this control's completion running on it.
    virtual void ForceText(const std::string& Value);
    bool Focused() override { return FHasFocus; }

    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;

protected:
    virtual void UpdateFrame(bool Which, bool Value);
    virtual void InvalidKeyPressed();
    virtual void UpdateIndex(const std::string& Search, TMessage& Message);
    // The edit styles' completion: the first item starting with S fills the edit, its untyped tail
    // selected; false when no item does.
    virtual bool FindListItem(const std::string& S, TMessage& Message);
    virtual void DeleteItem(void* Item);
    virtual void Match();
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void NotInList();
    virtual void SelEndOk();
    virtual void SelEndCancel();
    void CreateWnd() override;
    void DestroyWnd() override;
    void CloseUp() override;
    void KeyPress(char& Key) override;
    void ComboWndProc(TMessage& Message, win::HWND ComboWnd, win::WNDPROC ComboProc) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    bool IsHot() const { return FFrameFocus || FMouseOver; }
    bool ListStyle() const { return Style() != csDropDown && Style() != csSimple; }
    // Set: the next text change does not run the edit-style search.
    bool FTextChangeGuard = false;
    // A selected owner-drawn item gets the library's focus border.
    bool FDrawFocusBorder = true;

private:
    bool HandleListKeys(TMessage& Message);
    // The completion's handling of the edit part's messages (RzComboComplete.cpp).
    void CompleteKeyDown(TMessage& Message, win::HWND ComboWnd, win::WNDPROC ComboProc);
    void CompleteChar(TMessage& Message, win::HWND ComboWnd, win::WNDPROC ComboProc);
    void CompleteBackspace(TMessage& Message, win::HWND ComboWnd, win::WNDPROC ComboProc);
    void CompleteTyped(TMessage& Message, win::HWND ComboWnd, win::WNDPROC ComboProc);
    void CompleteClipboard(TMessage& Message, win::HWND ComboWnd, win::WNDPROC ComboProc);
    void TextChangedCompletion();
    void CompleteText();
    void DrawOwnerItem(TMessage& Message);
    void PaintOver();
    void DrawFlatButton(TCanvas* C, const TRect& B, bool Themed);
    void Wheel(bool Down);
    void ColorChanged();
    TRect ButtonRect(bool Themed);
    bool Loading() const { return ComponentState().Contains(csLoading); }
    TColor FDisabledColor = TRzFramingDefaults::DisabledColor;
    TColor FFocusColor = TRzFramingDefaults::FocusColor;
    TColor FFlatButtonColor = TRzFramingDefaults::FlatButtonColor;
    bool FFlatButtons = TRzFramingDefaults::FlatButtons;
    TColor FFrameColor = TRzFramingDefaults::FrameColor;
    TColor FFrameHotColor = TRzFramingDefaults::FrameHotColor;
    bool FFrameHotTrack = TRzFramingDefaults::FrameHotTrack;
    TFrameStyle FFrameHotStyle = TRzFramingDefaults::FrameHotStyle;
    TSides FFrameSides = sdAllSides;
    TFrameStyle FFrameStyle = TRzFramingDefaults::FrameStyle;
    bool FFrameVisible = TRzFramingDefaults::FrameVisible;
    TFramingPreference FFramingPreference = TRzFramingDefaults::FramingPreference;
    int FDropDownWidth = 0;
    int FSavedDropDownWidth = 0;
    bool FReadOnly = false;
    TColor FNormalColor = clWindow;
    bool FHasFocus = false;
    bool FFrameFocus = false;
    bool FMouseOver = false;
    bool FUpdatingColor = false;
    bool FEscClosedList = false;
    bool FBusy = false;
    // Enter was typed into the edit part; the next text change keeps the search string.
    bool FEnterSeen = false;
    // The last key went down with Alt: its character is the system's.
    bool FSystemKey = false;
    std::string FSearchString;
    TTimer* FSearchTimer = nullptr;
    std::unique_ptr<TControlCanvas> FCanvas;
    TRzFrameControllerLink FFrameController{this};
};

class TRzComboBox : public TRzCustomComboBox {
public:
    using TRzCustomComboBox::TRzCustomComboBox;
};
