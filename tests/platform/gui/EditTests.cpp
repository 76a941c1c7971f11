// The single-line edit driven through synthetic keys and the mouse: typing and keyboard selection,
// the clipboard and undo as messages a subclass can drop, read-only, notifications, the colour
// request, the formatting rectangle and a non-client area owned by a subclass.
#include "platform/gui/Edits.h"
#include "tests/support/EditTestSupport.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace win;

// An edit that records the clipboard and undo messages reaching it and can drop chosen ones.
class TGuardedEdit : public TEdit {
public:
    using TEdit::TEdit;
    std::vector<UINT> Seen;
    std::set<UINT> Drop;
    void WndProc(TMessage& M) override {
        if (M.Msg >= WM_CUT && M.Msg <= WM_UNDO) Seen.push_back(M.Msg);
        if (Drop.count(M.Msg)) return;
        TEdit::WndProc(M);
    }
};

class EditTest : public EditFormTest {
protected:
    void SetUp() override {
        EditFormTest::SetUp();
        Edit = Child<TGuardedEdit>(Form, "Edit", Bounds(10, 10, 200, 24));
        Edit->OnChange = [this](TObject*) { ++Changes; };
        Edit->SetFocus();
        Pump();
    }
    void Reset(const std::string& Text, int Caret) {
        Edit->SetText(Text);
        Edit->SetSelStart(Caret);
        Changes = 0;
        Edit->Seen.clear();
    }
    TGuardedEdit* Edit = nullptr;
    int Changes = 0;
};

struct Stroke {
    unsigned Vk;
    bool Shift = false;
    bool Ctrl = false;
};

TEST_F(EditTest, KeysEditTheTextAndMoveOrExtendTheSelection) {
    struct Case {
        const char* Name;
        const char* Text;
        int Caret;
        std::vector<Stroke> Keys;
        const char* Typed;
        const char* Expected;
        int SelStart, SelLength;
    } Cases[] = {
        {"insert in the middle", "abcd", 2, {}, "XY", "abXYcd", 4, 0},
        {"backspace and delete", "abcd", 2, {{VK_BACK}, {VK_DELETE}}, "", "ad", 1, 0},
        {"backspace at 0 and delete at the end do nothing",
         "ab",
         0,
         {{VK_BACK}, {VK_END}, {VK_DELETE}},
         "",
         "ab",
         2,
         0},
        {"shift extends to the left", "abcd", 3, {{VK_LEFT, true}, {VK_LEFT, true}}, "", "abcd", 1, 2},
        {"shift+home then typing replaces", "abcd", 2, {{VK_HOME, true}}, "Z", "Zcd", 1, 0},
        {"ctrl moves by words",
         "one two three",
         0,
         {{VK_RIGHT, false, true}, {VK_RIGHT, false, true}},
         "",
         "one two three",
         8,
         0},
        {"ctrl+shift selects a word back", "one two", 7, {{VK_LEFT, true, true}}, "", "one two", 4, 3},
        {"end and home", "abc", 1, {{VK_END}}, "!", "abc!", 4, 0},
        {"typing replaces a selection", "hello", 0, {{VK_END, true}}, "x", "x", 1, 0},
        {"a multi-byte character is one step",
         "a\xC3\xA9"
         "b",
         3,
         {{VK_LEFT}, {VK_BACK}},
         "",
         "\xC3\xA9"
         "b",
         0,
         0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Reset(C.Text, C.Caret);
        for (const Stroke& K : C.Keys)
            Press(K.Vk, K.Shift, K.Ctrl);
        Type(C.Typed);
        EXPECT_EQ(Edit->Text(), C.Expected);
        EXPECT_EQ(Edit->SelStart(), C.SelStart);
        EXPECT_EQ(Edit->SelLength(), C.SelLength);
    }
}

} // namespace
