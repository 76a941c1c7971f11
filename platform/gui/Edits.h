// Edit controls on the platform's "EDIT" window: the single-line edit, the memo and the rich edit (a
// memo that reports selection changes). Their clipboard, undo and key handling is the window's, so
// that a subclass can drop WM_PASTE, WM_CUT, WM_CLEAR, WM_UNDO, WM_CHAR or WM_KEYDOWN to guard them.
#pragma once

#include "platform/core/Strings.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/NativeEdit.h"

#include <memory>
#include <string>

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
using TEditBorderStyle = TFormBorderStyle; // bsNone or bsSingle

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);

    // ---- appearance and rules (style changes make the window again)
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TAlignment GetControlsAlignment() const override { return FAlignment; }
    TEditBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TEditBorderStyle Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    // Kept as a style for the code that reads it; text here is always UTF-8, so nothing converts.
    bool OEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    // On focus from the keyboard the whole text is selected.
    bool AutoSelect = true;
    // With AutoSize the height follows the font: its line height plus the border and spacing.
    void SetAutoSize(bool Value) override;

    // ---- text and selection
    bool Modified();
    void SetModified(bool Value);
    int SelStart();
    void SetSelStart(int Value);
    int SelLength();
    void SetSelLength(int Value);
    std::string SelText();
    void SetSelText(const std::string& Value);
    void SelectAll();
    void Clear();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    bool CanUndo();
    void ClearUndo();
    TNotifyEvent OnChange;

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // Every change of the text, typed or set.
    virtual void Change();
    void DoEnter() override;
    // The height AutoSize gives: the font's line height, spacing and the border.
    void AdjustHeight();

private:
    TAlignment FAlignment = taLeftJustify;
    TEditBorderStyle FBorderStyle = bsSingle;
    TEditCharCase FCharCase = ecNormal;
    bool FHideSelection = true;
    bool FOEMConvert = false;
    char FPasswordChar = 0;
    bool FReadOnly = false;
    int FMaxLength = 0;
    // Kept while the window is made again.
    bool FModified = false;
    int FSelStart = 0;
    int FSelLength = 0;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;
    // The lines of the text (line breaks are CR LF in the window).
    TStrings* Lines() { return FLines.get(); }
    void SetLines(TStrings* Value) { FLines->Assign(Value); }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value);
    bool WantTabs = false;
    // The caret as column (X) and line (Y), both from 0.
    TPoint CaretPos();
    void SetCaretPos(const TPoint& Value);

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(char& Key) override;

private:
    std::unique_ptr<TStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    bool FWantReturns = true;
};

class TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};

// A memo whose selection changes are reported; plain text (no formatted runs).
class TCustomRichEdit : public TCustomMemo {
public:
    explicit TCustomRichEdit(TComponent* AOwner);
    TNotifyEvent OnSelectionChange;
    void WndProc(TMessage& Message) override;

protected:
    // Runs after every change of the selection or the caret, by the user or by code.
    virtual void SelectionChange();

private:
    int FLastStart = -1;
    int FLastEnd = -1;
};

class TRichEdit : public TCustomRichEdit {
public:
    using TCustomRichEdit::TCustomRichEdit;
};
