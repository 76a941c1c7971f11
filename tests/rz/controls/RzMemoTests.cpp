// The framed memo, rich edit and hot-key edit: caret line and column with their events, the wheel,
// disabling a focused rich edit, and the flat frame each paints.
#include "rz/controls/RzMemo.h"
#include "tests/rz/controls/RzEditFixture.h"

#include "platform/gui/NativeEdit.h"
#include "platform/gui/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace win;

// Make() places the control under test together with a second memo below it, and the tests then
// move the caret, type, turn the wheel or disable the control. The caret checks are shared by the
// memo and the rich edit through one template, so both must report lines and columns alike.
class RzMemoTest : public RzEditFormTest {
protected:
    template <class T> T* Make(const char* Name = "Memo") {
        auto* M = Child<T>(Form, Name, Rect(10, 10, 150, 80));
        // The second memo gives the form another control that can take the focus, for instance
        // when the first is disabled.
        Other = Child<TRzMemo>(Form, "Other", Rect(10, 150, 150, 200));
        Pump();
        return M;
    }
    TRzMemo* Other = nullptr;
};

// Lines and columns count from 1. The text has three lines with the middle one empty, so both ends
// of the line range and a line without characters can be tried.
template <class T> void CheckCaretTracking(T* M) {
    M->SetText("first\r\n\r\nthird line");
    M->SetSelStart(0);
    EXPECT_EQ(M->Line(), 1);
    EXPECT_EQ(M->Column(), 1);
    std::string log;
    M->OnLineColChange = [&](TObject*, int line, int col) {
        log += "line " + std::to_string(line) + " col " + std::to_string(col) + "; ";
    };

    M->SetLine(9);
    EXPECT_EQ(M->Line(), 3) << "beyond the last line the caret stays on the last";
    EXPECT_EQ(log, "");
    M->SetLine(2);
    EXPECT_EQ(log, "line 2 col 1; ");
    log.clear();
    // Column 2 does not exist on the empty line, so nothing is reported. Setting column 1
    // afterwards is reported even though the caret is already there.
    M->SetColumn(2);
    EXPECT_EQ(log, "") << "an empty line has only column 1";
    M->SetColumn(1);
    EXPECT_EQ(log, "line 2 col 1; ");
    // Column 6 of "third line" is the place after its first five characters.
    M->JumpTo(3, 6);
    EXPECT_EQ(M->Line(), 3);
    EXPECT_EQ(M->Column(), 6);
}

TEST_F(RzMemoTest, MemoTracksLineAndColumn) {
    auto* M = Make<TRzMemo>();
    CheckCaretTracking(M);
}

TEST_F(RzMemoTest, RichEditTracksLineAndColumn) {
    auto* M = Make<TRzRichEdit>();
    CheckCaretTracking(M);
}

TEST_F(RzMemoTest, AKeyReportsLineAndColumnThenTheClipboard) {
    auto* M = Make<TRzMemo>();
    M->SetFocus();
    Pump();
    std::string log;
    M->OnLineColChange = [&](TObject*, int line, int col) {
        log += "linecol " + std::to_string(line) + "," + std::to_string(col) + "; ";
    };
    M->OnClipboardChange = [&](TObject*, bool, bool) { log += "clipboard; "; };
    Type("ab");
    // After "ab" the caret stands behind two characters, in column 3. The search accepts whatever
    // the "a" reported earlier.
    EXPECT_NE(log.find("linecol 1,3; clipboard; "), std::string::npos) << log;
    // "clipboard; " has 11 characters, so the last one found must start 11 before the end of the
    // log.
    EXPECT_EQ(log.rfind("clipboard; "), log.size() - 11) << "the clipboard report comes last";
}

TEST_F(RzMemoTest, TheWheelScrollsByLines) {
    auto* M = Make<TRzMemo>();
    std::string text;
    // Forty lines are far more than a memo 70 pixels high can show, so there is something to
    // scroll.
    for (int i = 1; i <= 40; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    M->SetText(text);
    M->SetFocus();
    Pump();
    const TPoint p = At(M, 20, 20);
    Display().MouseMove(p.X, p.Y);
    // Minus 120 is one wheel notch towards the user. It scrolls one line here, while with Ctrl
    // held the same notch scrolls the system's number of wheel lines.
    Display().Wheel(-120);
    Pump();
    // The message counts lines from 0, so 1 means that the first line has scrolled out of view.
    EXPECT_EQ(M->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    Display().KeyDown(VK_CONTROL);
    Display().Wheel(-120);
    Display().KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(M->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 1 + Mouse->WheelScrollLines());
}

TEST_F(RzMemoTest, DisablingAFocusedRichEditMovesTheFocusFirst) {
    auto* M = Make<TRzRichEdit>();
    M->SetFocus();
    Pump();
    ASSERT_TRUE(M->Focused());
    // The window must have lost the focus and also carry the disabled style. Looking at the style
    // directly shows that the native window was really disabled.
    M->SetEnabled(false);
    Pump();
    EXPECT_FALSE(M->Focused());
    EXPECT_NE(GetWindowLong(M->Handle(), GWL_STYLE) & WS_DISABLED, 0);
    EXPECT_EQ(M->Color(), M->DisabledColor());
    M->SetEnabled(true);
    EXPECT_EQ(GetWindowLong(M->Handle(), GWL_STYLE) & WS_DISABLED, 0);
}

TEST_F(RzMemoTest, EachPaintsTheFlatFrame) {
    auto* memo = Make<TRzMemo>("Memo");
    auto* rich = Child<TRzRichEdit>(Form, "Rich", Rect(160, 10, 300, 80));
    auto* key = new TRzHotKeyEdit(FOwner.get());
    // The height is read before SetBounds, which then passes it on unchanged.
    EXPECT_EQ(key->Height(), TRzHotKeyEdit::kCreatedHeight);
    key->SetName("Key");
    key->SetBounds(160, 100, 140, key->Height());
    key->SetParent(Form);
    for (TWinControl* c :
         {static_cast<TWinControl*>(memo), static_cast<TWinControl*>(rich), static_cast<TWinControl*>(key)}) {
        // SetFrameVisible is called on the concrete type. A cast that does not fit gives null and
        // is skipped.
        if (auto* m = dynamic_cast<TRzMemo*>(c)) m->SetFrameVisible(true);
        if (auto* r = dynamic_cast<TRzRichEdit*>(c)) r->SetFrameVisible(true);
        if (auto* k = dynamic_cast<TRzHotKeyEdit*>(c)) k->SetFrameVisible(true);
    }
    Pump();
    for (TWinControl* c :
         {static_cast<TWinControl*>(memo), static_cast<TWinControl*>(rich), static_cast<TWinControl*>(key)}) {
        RECT w{};
        // The rectangle includes the window's border and is in screen coordinates. Right and
        // bottom lie one past the window, hence the - 1 below.
        GetWindowRect(c->Handle(), &w);
        SCOPED_TRACE(c->Name());
        EXPECT_EQ(Pixel(w.left, w.top + 5), ColorToRGB(TRzFramingDefaults::FrameColor)) << "left edge";
        EXPECT_EQ(Pixel(w.right - 1, w.top + 5), ColorToRGB(TRzFramingDefaults::FrameColor)) << "right edge";
        EXPECT_EQ(Pixel(w.left + 5, w.bottom - 1), ColorToRGB(TRzFramingDefaults::FrameColor))
            << "bottom edge";
    }
    SavePng("rz_memo_family.png");
    // Each is known to the frame controllers by its properties' names.
    for (TControl* c :
         {static_cast<TControl*>(memo), static_cast<TControl*>(rich), static_cast<TControl*>(key)}) {
        const TRzFramingProperty* p = FindFramingProperty(c, "FrameColor");
        ASSERT_NE(p, nullptr) << c->Name();
        // The property is set and read as text, and what was written must come back the same.
        p->Set(c, "255");
        EXPECT_EQ(p->Get(c), "255") << c->Name();
    }
}

} // namespace
