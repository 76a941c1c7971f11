// Enter and Escape on a drop-down control that sits on a form with a default and a cancel button and
// a key preview, as every dialog of the program is made: while the control's list is open, Enter takes
// the highlighted item and Escape the value shown before, both close the list, and neither the
// buttons nor the form's preview hear of them; with the list closed the buttons take them as ever.
#pragma once

#include "platform/gui/Forms.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/win/Keys.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A shown form whose default and cancel buttons log their clicks, and whose key preview logs the
// Enter and Escape keys and characters it sees.
class ListKeysForm {
public:
    explicit ListKeysForm(TComponent* Owner) : Form(new TForm(Owner)) {
        Form->SetBounds(100, 100, 400, 300);
        Form->KeyPreview = true;
        Form->OnKeyDown = [this](TObject*, win::WORD& Key, TShiftState) {
            if (Key == win::VK_RETURN || Key == win::VK_ESCAPE) Log.push_back("preview key");
        };
        Form->OnKeyPress = [this](TObject*, char& Key) {
            if (Key == '\r' || Key == 27) Log.push_back("preview character");
        };
        auto Button = [this](const char* Name, int Left, bool Cancel) {
            auto* B = new TButton(Form);
            B->SetName(Name);
            B->SetBounds(Left, 240, 75, 25);
            B->SetParent(Form);
            B->OnClick = [this, Name](TObject*) { Log.push_back(Name); };
            if (Cancel)
                B->Cancel = true;
            else
                B->SetDefault(true);
        };
        Button("default", 200, false);
        Button("cancel", 290, true);
        Form->Show();
    }
    // How many times Entry stands in the log.
    int Times(const std::string& Entry) const { return int(std::count(Log.begin(), Log.end(), Entry)); }

    TForm* Form;
    std::vector<std::string> Log;
};

// What the check needs to know of a drop-down control.
struct DropDownProbe {
    std::function<bool()> Open; // whether its list is open
    std::function<int()> Shown; // the item its field shows
    std::function<void()> Drop; // opens its list as a user does; none: Alt+Down
};

// Opens Control's list, moves the highlight one down and presses Enter; opens it again, moves the
// highlight one up and presses Escape; then Enter and Escape with the list closed. The control must be on F's
// form, show an item before its last, and have the focus (itself or its edit part).
inline void CheckListKeys(win::backend::HeadlessBackend& Display, ListKeysForm& F,
                          const DropDownProbe& Probe) {
    const auto Key = [&Display](unsigned Vk) {
        Display.KeyPress(Vk);
        win::ProcessPendingMessages();
    };
    const auto Drop = [&] {
        if (Probe.Drop) {
            Probe.Drop();
        } else {
            Display.KeyDown(win::VK_MENU);
            Key(win::VK_DOWN);
            Display.KeyUp(win::VK_MENU);
        }
        win::ProcessPendingMessages();
        EXPECT_TRUE(Probe.Open()) << "the list opens";
    };
    const int Before = Probe.Shown();
    F.Log.clear();

    Drop();
    Key(win::VK_DOWN);
    Key(win::VK_RETURN);
    EXPECT_FALSE(Probe.Open()) << "Enter closes the list";
    EXPECT_EQ(Probe.Shown(), Before + 1) << "Enter takes the highlighted item";
    Drop();
    Key(win::VK_UP);
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(Probe.Open()) << "Escape closes the list";
    EXPECT_EQ(Probe.Shown(), Before + 1) << "Escape keeps the value shown before the list opened";
    EXPECT_EQ(F.Log, std::vector<std::string>{}) << "the keys of an open list reach nothing else";
    EXPECT_TRUE(F.Form->Visible());

    Key(win::VK_RETURN);
    EXPECT_EQ(F.Times("default"), 1) << "with the list closed, Enter is the default button's";
    Key(win::VK_ESCAPE);
    EXPECT_EQ(F.Times("cancel"), 1) << "with the list closed, Escape is the cancel button's";
    EXPECT_FALSE(Probe.Open());
}

// The check on a class library combo box of class T (its own or a descendant) in Style, on a form of
// its own.
template <class T>
void CheckComboBoxListKeys(win::backend::HeadlessBackend& Display, TComponent* Owner, TComboBoxStyle Style) {
    ListKeysForm F(Owner);
    auto* C = new T(F.Form);
    C->SetBounds(10, 10, 120, 21);
    C->SetParent(F.Form);
    C->SetStyle(Style);
    for (const char* S : {"Apple", "apricot", "Banana", "Cherry"})
        C->Items()->Add(S);
    C->SetItemIndex(1);
    C->SetFocus();
    win::ProcessPendingMessages();
    CheckListKeys(Display, F, {[C] { return C->DroppedDown(); }, [C] { return C->ItemIndex(); }});
    delete F.Form;
}

} // namespace testing_support
