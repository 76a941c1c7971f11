#pragma once
// The password edit: a single-line field that keeps its text to itself. It draws one filled shape per
// character over the "edit" skin picture (or a flat frame), and has its own caret, selection,
// horizontal scrolling, keys, mouse and paste. Nothing can be copied or cut out of it.

#include "skin/bases/SkinControl.h"

#include "platform/gui/Edits.h"

#include <string>

enum TspPasswordKind { pkRoundRect, pkRect, pkTriangle };

class TspSkinPasswordEdit : public TspSkinCustomControl {
public:
    explicit TspSkinPasswordEdit(TComponent* AOwner);

    // ---- published properties -------------------------------------------------------------------
    std::string GetText() const { return FText; }
    // Converted by CharCase; fires OnChange when the stored text changed.
    void SetText(const std::string& Value);
    void Clear() { SetText(""); }
    TspPasswordKind PasswordKind() const { return FPasswordKind; }
    void SetPasswordKind(TspPasswordKind Value);
    TAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value);
    bool AutoSelect = true;
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    // 0: no limit. A longer text already there stays.
    int MaxLength = 0;
    bool ReadOnly = false;
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    // The default cursor is the text cursor.
    void SetCursor(TCursor Value);
    TNotifyEvent OnChange;

    // ---- editing ----------------------------------------------------------------------------------
    void SelectAll();
    void ClearSelection();
    void SelectWord();
    // The clipboard's text without control characters, inserted as if typed.
    void PasteFromClipboard();
    void InsertText(const std::string& S);
    void InsertChar(char C) { InsertText(std::string(1, C)); }
    void InsertAfter(int Position, const std::string& S, bool Select);
    void DeleteFrom(int Start, int Count, bool Select);

    // Positions count characters; the selection runs from its anchor over a signed length.
    int GetSelStart() const;
    void SetSelStart(int Value);
    int GetSelLength() const { return FSelLength < 0 ? -FSelLength : FSelLength; }
    void SetSelLength(int Value);
    std::string GetSelText() const { return FText.substr(GetSelStart(), GetSelLength()); }
    int CaretPosition() const { return FCaret; }
    void SetCaretPosition(int Value);
    // 1-based index of the leftmost character drawn.
    int FirstVisible() const { return FFirstVisible; }
    int GetCharX(int Position) const;
    int GetCoordinatePosition(int X) const;
    int GetNextWordBeging(int Position) const;
    int GetPrivWordBeging(int Position) const;

    // ---- geometry ---------------------------------------------------------------------------------
    virtual TRect GetEditRect() const;
    virtual int GetPasswordCharWidth() const { return GetEditRect().Height() / 2 + 3; }
    virtual TRect GetSelRect() const;
    // The shape of one character in Cell.
    virtual void DrawPasswordChar(const TRect& Cell, bool Selected, TCanvas* C);
    // A hook for descendants: SetText ignores a text refused here.
    virtual bool ValidText(const std::string&) { return true; }
    virtual void ShowCaret();
    virtual void HideCaret();

    void Dispatch(TMessage& Message) override;

protected:
    void Loaded() override;
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CalcSize(int& AWidth, int& AHeight) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override { FMouseSelecting = false; }
    virtual void Change();

private:
    bool Skinned() const { return ControlIndex != -1; }
    bool Hot() { return FMouseIn || Focused(); }
    int AlignOffset() const;
    int Clamp(int Position) const;
    void CreateEditCaret();
    void DrawText(TCanvas* C);
    // Moves the caret by a key and grows or shrinks the selection from its fixed end with Shift.
    void MoveCaret(int To, bool Extend);

    std::string FText;
    TspPasswordKind FPasswordKind = pkRoundRect;
    TAlignment FTextAlignment = taLeftJustify;
    TEditCharCase FCharCase = ecNormal;
    bool FHideSelection = true;
    TColor FDefaultColor = clWindow;

    int FCaret = 0;
    int FSelAnchor = 0;
    int FSelLength = 0;
    int FFirstVisible = 1;
    bool FMouseSelecting = false;
    bool FMouseIn = false;

    TRect FNormalRect{}, FActiveRect{};
    int FLeftWidth = 0, FRightWidth = 0;
    TColor FFontColor = 0, FActiveFontColor = 0, FDisabledFontColor = 0;
};
