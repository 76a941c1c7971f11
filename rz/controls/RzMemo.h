#pragma once
// The framed memo, rich edit and hot-key edit. The memo and the rich edit report the caret's line and
// column (both from 1) and whether there is a selection and text on the clipboard.

#include "platform/gui/Edits.h"
#include "platform/gui/HotKey.h"
#include "rz/controls/RzFramedControl.h"

#include <functional>

using TLineColChangeEvent = std::function<void(TObject* Sender, int Line, int Column)>;
using TClipboardChangeEvent = std::function<void(TObject* Sender, bool HasSelection, bool HasText)>;

// The caret tracking the memo and the rich edit share.
template <class Base> class TRzCaretTracking : public TRzFramed<Base> {
public:
    using TRzFramed<Base>::TRzFramed;
    bool TabOnEnter = false;
    TLineColChangeEvent OnLineColChange;
    TClipboardChangeEvent OnClipboardChange;

    virtual int GetLine();
    virtual int GetColumn();
    virtual void SetLine(int Value);
    virtual void SetColumn(int Value);
    int Line() { return GetLine(); }
    int Column() { return GetColumn(); }
    void JumpTo(int Line, int Column);
    void Dispatch(TMessage& Message) override;

protected:
    virtual void LineColChange();
    virtual void ClipboardChange();
    void KeyPress(char& Key) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
};

class TRzMemo : public TRzCaretTracking<TMemo> {
public:
    explicit TRzMemo(TComponent* AOwner);
};

class TRzRichEdit : public TRzCaretTracking<TRichEdit> {
public:
    explicit TRzRichEdit(TComponent* AOwner);

protected:
    void SelectionChange() override;
    // Disabling takes the focus away first; a disabled window only gains WS_DISABLED.
    void EnabledChanged(TMessage& Message) override;
};

class TRzHotKeyEdit : public TRzFramed<THotKey> {
public:
    static constexpr int kCreatedHeight = 21;
    explicit TRzHotKeyEdit(TComponent* AOwner);
};
