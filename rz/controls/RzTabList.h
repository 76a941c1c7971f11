#pragma once
// The framed list box as a simple multi-column list: an item's cells are separated by Tabs and line up
// at tab stops, kept as set or computed from the widest cell of each column.

#include "platform/core/Exception.h"
#include "rz/base/RzIntegerList.h"
#include "rz/controls/RzLstBox.h"

#include <string>
#include <vector>

class TRzCustomTabbedListBox;

class EHeaderError : public Exception {
public:
    using Exception::Exception;
};

// Tab stops in dialog units of the list box: n places a column start at n dialog units; a negative n
// ends a right-aligned column there. Every change but Clear re-applies the stops to the list box.
class TRzTabStopList : public TRzIntegerList {
public:
    TRzTabStopList();
    void SetOwner(TRzCustomTabbedListBox* Owner) { FOwner = Owner; }
    void SetItem(int Index, int Value) override;
    int Add(int Value) override;
    void Insert(int Index, int Value) override;
    void Delete(int Index) override;

private:
    void Changed();
    TRzCustomTabbedListBox* FOwner = nullptr;
};

enum TRzTabStopsMode { tsmManual, tsmAutomatic };

class TRzCustomTabbedListBox : public TRzCustomListBox {
public:
    // The list box takes at most this many stops.
    static constexpr int kMaxTabStops = 1000;

    explicit TRzCustomTabbedListBox(TComponent* AOwner);
    ~TRzCustomTabbedListBox() override;

    TRzTabStopList* TabStops() { return &FTabStops; }
    virtual void SetTabStops(TRzTabStopList* Value);
    TRzTabStopsMode TabStopsMode() const { return FTabStopsMode; }
    virtual void SetTabStopsMode(TRzTabStopsMode Value);
    int DialogUnit() const { return FDialogUnit; }

    // The stops in the list box's units (a quarter of a dialog unit), at most kMaxTabStops.
    virtual void GetTabArray(int& Count, std::vector<int>& Stops);
    // EListError "Row parameter out of range" / "Column parameter out of range".
    virtual std::string GetCellText(int Column, int Row);
    virtual void SetCellText(int Column, int Row, const std::string& Text);
    virtual void AdjustTabStops();
    // EHeaderError for a control that is no header.
    virtual void UpdateFromHeader(TControl* Header);
    void UpdateTabStops();

    void AdjustHorzExtent() override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;

protected:
    // Column 0 starts this many pixels in (the check list's glyph).
    virtual int InitialTabStopOffset() { return 0; }
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void GroupFontChanged() override;
    void DrawGroup(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void DefaultDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    // Text at the row's text position with the stops in pixels (right-aligned and unexpanded under
    // right-to-left alignment), clipped to Rect.
    void DrawTabbedText(const std::string& S, const TRect& Rect);

private:
    std::vector<int> PixelStops();
    bool Automatic() { return FTabStopsMode == tsmAutomatic && !Updating(); }
    TRzTabStopList FTabStops;
    TRzTabStopsMode FTabStopsMode = tsmManual;
    int FDialogUnit = 6;
};

class TRzTabbedListBox : public TRzCustomTabbedListBox {
public:
    using TRzCustomTabbedListBox::TRzCustomTabbedListBox;
};
