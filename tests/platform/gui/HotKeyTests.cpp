// The hot-key edit: combinations pressed in it, forbidden ones replaced by the default modifiers, the
// clearing keys, and the text it shows.
#include "platform/gui/HotKey.h"
#include "tests/support/EditTestSupport.h"

#include "platform/win/Windows.h"

#include <gtest/gtest.h>

namespace {

using namespace win;

class HotKeyTest : public EditFormTest {};

TEST_F(HotKeyTest, PressedCombinationsBecomeTheHotKeyUnlessForbidden) {
    auto* H = Child<THotKey>(Form, "Hot", Bounds(10, 10, 150, 24));
    int Changes = 0;
    H->OnChange = [&](TObject*) { ++Changes; };
    H->SetFocus();
    Pump();
    struct Case {
        unsigned Key;
        bool Shift, Ctrl, Alt;
        WORD Expected;
        const char* Text;
    } Cases[] = {
        {'K', false, true, false, static_cast<WORD>('K' | kHotKeyCtrl), "Ctrl+K"},
        {'K', true, true, false, static_cast<WORD>('K' | kHotKeyCtrl | kHotKeyShift), "Ctrl+Shift+K"},
        {VK_F5, false, false, true, static_cast<WORD>(VK_F5 | kHotKeyAlt), "Alt+F5"},
        // A bare key and Shift+key are forbidden by default: Alt (the default modifier) is used.
        {'A', false, false, false, static_cast<WORD>('A' | kHotKeyAlt), "Alt+A"},
        {'B', true, false, false, static_cast<WORD>('B' | kHotKeyAlt), "Alt+B"},
        {VK_BACK, false, false, false, 0, "None"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        if (C.Alt) Display().KeyDown(VK_MENU);
        if (C.Shift) Display().KeyDown(VK_SHIFT);
        if (C.Ctrl) Display().KeyDown(VK_CONTROL);
        Display().KeyPress(C.Key, C.Ctrl || C.Alt ? "" : std::string(1, static_cast<char>(C.Key)));
        if (C.Ctrl) Display().KeyUp(VK_CONTROL);
        if (C.Shift) Display().KeyUp(VK_SHIFT);
        if (C.Alt) Display().KeyUp(VK_MENU);
        Pump();
        EXPECT_EQ(H->HotKey(), C.Expected);
        EXPECT_EQ(H->HotKeyText(), C.Text);
    }
    EXPECT_EQ(Changes, 6);
    // With no forbidden combination a bare key stands as it is.
    H->SetInvalidKeys({});
    Press('Q');
    EXPECT_EQ(H->HotKeyText(), "Q");
}

} // namespace
