// The inner edit of the skinned edits: what a read-only field refuses and still allows, Enter and
// Escape going to the form, the context menu's commands and where it opens, the number field's
// character filter under both decimal separators, and a paste into the single line.

#include "skin/boxes/SkinInnerEdit.h"
#include "tests/support/EditTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/core/Strings.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/win/Keys.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skin_boxes_test {
namespace {

class InnerEditTest : public EditFormTest {
protected:
    template <class T = TspCustomEdit> T* MakeEdit(const std::string& Text, bool ReadOnly = false) {
        auto* E = new T(FOwner.get());
        E->SetParent(Form);
        E->SetBounds(10, 10, 100, 20);
        E->SetText(Text);
        E->SetReadOnly(ReadOnly);
        E->SetFocus();
        Pump();
        return E;
    }
    void Key(unsigned Vk, bool Ctrl = false, bool Shift = false) { Press(Vk, Shift, Ctrl); }
    // Ctrl+letter: the display makes the control character from the key.
    void CtrlKey(char Letter) { Press(static_cast<unsigned>(Letter), false, true); }
};

TEST_F(InnerEditTest, AReadOnlyFieldRefusesEveryChangeButCopiesAndSelects) {
    auto* E = MakeEdit("hello", true);
    E->SelectAll();
    Clipboard()->SetAsText("zz");
    Type("x");
    Key(win::VK_DELETE);
    Key(win::VK_BACK);
    CtrlKey('X');
    CtrlKey('V');
    CtrlKey('Z');
    Key(win::VK_INSERT, false, true); // Shift+Ins pastes
    Key(win::VK_DELETE, false, true); // Shift+Del cuts
    E->Perform(win::WM_CLEAR, 0, 0);
    E->Perform(win::WM_CUT, 0, 0);
    E->Perform(win::WM_PASTE, 0, 0);
    E->Perform(win::WM_UNDO, 0, 0);
    EXPECT_EQ(E->Text(), "hello");
    EXPECT_EQ(Clipboard()->AsText(), "zz");
    // Copying from the keyboard works in a read-only field.
    E->SetSelStart(1);
    E->SetSelLength(3);
    CtrlKey('C');
    EXPECT_EQ(Clipboard()->AsText(), "ell");
    E->DoSelectAll(nullptr);
    EXPECT_EQ(E->SelLength(), 5);
    E->DoCopy(nullptr);
    EXPECT_EQ(Clipboard()->AsText(), "hello");
    // A writable field does change (the guards above are the read-only ones).
    E->SetReadOnly(false);
    E->SelectAll();
    Type("x");
    EXPECT_EQ(E->Text(), "x");
}

TEST_F(InnerEditTest, EnterAndEscapeReachTheFormsButtonsAndOnKeyPress) {
    for (const bool ReadOnly : {false, true}) {
        SCOPED_TRACE(ReadOnly);
        auto* Ok = new TButton(FOwner.get());
        Ok->SetParent(Form);
        Ok->SetBounds(10, 100, 60, 24);
        Ok->SetDefault(true);
        auto* Cancel = new TButton(FOwner.get());
        Cancel->SetParent(Form);
        Cancel->SetBounds(80, 100, 60, 24);
        Cancel->Cancel = true;
        std::vector<std::string> Log;
        Ok->OnClick = [&](TObject*) { Log.push_back("ok"); };
        Cancel->OnClick = [&](TObject*) { Log.push_back("cancel"); };
        auto* E = MakeEdit("abc", ReadOnly);
        E->OnKeyPress = [&](TObject*, char& K) { Log.push_back("key " + std::to_string(int(K))); };
        Key(win::VK_RETURN);
        Display().KeyPress(win::VK_ESCAPE, "\x1b");
        Pump();
        EXPECT_EQ(Log, (std::vector<std::string>{"key 13", "ok", "key 27", "cancel"}));
        EXPECT_EQ(E->Text(), "abc");
        delete E;
        delete Ok;
        delete Cancel;
    }
}

TEST_F(InnerEditTest, TheContextMenuEnablesItsCommandsByTextSelectionAndClipboard) {
    struct TCase {
        const char* Name;
        std::string Text;
        int SelStart, SelLength;
        bool ReadOnly;
        std::string Clipboard;
        // undo, cut, copy, paste, delete, select all
        std::vector<bool> Enabled;
    };
    const std::vector<TCase> Cases{
        {"empty text", "", 0, 0, false, "", {false, false, false, false, false, false}},
        {"empty text, text on the clipboard",
         "",
         0,
         0,
         false,
         "t",
         {false, false, false, true, false, false}},
        {"partial selection", "abcd", 1, 2, false, "", {false, true, true, false, true, true}},
        {"whole selection", "abcd", 0, 4, false, "t", {false, true, true, true, true, false}},
        {"caret only", "abcd", 2, 0, false, "t", {false, false, false, true, false, true}},
        {"read-only, partial", "abcd", 1, 2, true, "t", {false, false, true, false, false, true}},
        {"read-only, whole", "abcd", 0, 4, true, "", {false, false, true, false, false, false}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* E = MakeEdit(C.Text, C.ReadOnly);
        E->SetSelStart(C.SelStart);
        E->SetSelLength(C.SelLength);
        Clipboard()->SetAsText(C.Clipboard);
        E->CreateSysPopupMenu();
        TMenuItem* Items = E->SysPopupMenu()->Items();
        ASSERT_EQ(Items->Count(), 8);
        const std::vector<int> Commands{0, 2, 3, 4, 5, 7};
        const std::vector<std::string> Captions{"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"};
        for (std::size_t I = 0; I < Commands.size(); ++I) {
            EXPECT_EQ(Items->Items(Commands[I])->Caption(), Captions[I]);
            EXPECT_EQ(Items->Items(Commands[I])->Enabled(), C.Enabled[I]) << Captions[I];
        }
        EXPECT_EQ(Items->Items(1)->Caption(), "-");
        EXPECT_EQ(Items->Items(6)->Caption(), "-");
        delete E;
    }
    // Undo follows the edit's own undo state, also in a read-only field whose undo is then refused.
    auto* E = MakeEdit("", false);
    Type("ab");
    E->SetReadOnly(true);
    E->CreateSysPopupMenu();
    EXPECT_TRUE(E->SysPopupMenu()->Items()->Items(0)->Enabled());
    E->SysPopupMenu()->Items()->Items(0)->Click();
    EXPECT_EQ(E->Text(), "ab");
}

TEST_F(InnerEditTest, TheMenuTakesItsCaptionsFromTheFormsSkin) {
    auto* E = MakeEdit("abc");
    // A skinned form whose skin has resource strings; one key is missing from them.
    auto* Skin = new TspSkinData(FOwner.get());
    auto* Strings = new TspResourceStrData(FOwner.get());
    TStringList Lines;
    for (const char* L : {"EDIT_UNDO=Zurück", "EDIT_CUT=Ausschneiden", "EDIT_COPY=Kopieren",
                          "EDIT_PASTE=Einfügen", "EDIT_SELECTALL=Alles"})
        Lines.Add(L);
    Strings->SetResStrs(&Lines);
    Skin->SetResourceStrData(Strings);
    auto* SkinForm = new TspSkinForm(Form);
    SkinForm->SetSkinData(Skin);
    E->CreateSysPopupMenu();
    std::vector<std::string> Captions;
    for (int I = 0; I < E->SysPopupMenu()->Items()->Count(); ++I)
        Captions.push_back(E->SysPopupMenu()->Items()->Items(I)->Caption());
    // The missing key keeps its built-in text rather than leaving a blank command.
    EXPECT_EQ(Captions, (std::vector<std::string>{"Zurück", "-", "Ausschneiden", "Kopieren", "Einfügen",
                                                  "Delete", "-", "Alles"}));
    EXPECT_EQ(E->SysPopupMenu()->PopupOwnerForm, Form);
    delete SkinForm;
}

TEST_F(InnerEditTest, TheMenuOpensAtTheCentreFromTheKeyboardAndAtAnyPointerPosition) {
    auto* E = MakeEdit("abc");
    const TPoint Origin = E->ClientToScreen(TPoint(0, 0));
    Key(win::VK_F10, false, true);
    ASSERT_NE(E->SysPopupMenu(), nullptr);
    EXPECT_EQ(E->SysPopupPoint(), TPoint(Origin.X + 50, Origin.Y + 10));
    // The menu goes once one of its commands ran.
    E->Perform(WM_AFTERDISPATCH, 0, 0);
    EXPECT_EQ(E->SysPopupMenu(), nullptr);
    // A monitor left of the primary one: a right click there has a negative x, and still opens the
    // menu where it was made.
    Display().SetMonitors(
        {{{-800, 0, 0, 600}, {-800, 0, 0, 560}, false}, {{0, 0, 1024, 768}, {0, 0, 1024, 728}, true}});
    Pump();
    Form->SetBounds(-400, 50, 300, 200);
    Pump();
    const TPoint At = E->ClientToScreen(TPoint(5, 5));
    ASSERT_LT(At.X, 0);
    Display().Click(At.X, At.Y, win::backend::MouseButton::Right);
    Pump();
    ASSERT_NE(E->SysPopupMenu(), nullptr);
    EXPECT_EQ(E->SysPopupPoint(), At);
    // An assigned menu of the program's own replaces the skinned one.
    E->Perform(WM_AFTERDISPATCH, 0, 0);
    TPopupMenu Own(FOwner.get());
    E->PopupMenu = &Own;
    Key(win::VK_F10, false, true);
    EXPECT_EQ(E->SysPopupMenu(), nullptr);
    E->PopupMenu = nullptr;
}

TEST_F(InnerEditTest, TheCancelModeNotificationReachesTheOwner) {
    auto* E = MakeEdit("abc");
    std::vector<TObject*> Senders;
    E->OnCancelMode = [&](TObject* S) { Senders.push_back(S); };
    // From another control that takes the focus, and from a skinned form's menus (no sender).
    E->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Form));
    E->Perform(win::CM_CANCELMODE, 0, 0);
    EXPECT_EQ(Senders, (std::vector<TObject*>{Form, nullptr}));
}

TEST_F(InnerEditTest, APasteIntoTheSingleLineStopsAtTheFirstLineBreak) {
    auto* E = MakeEdit("");
    // The text keeps two pixels from the left edge and none from the right.
    EXPECT_EQ(E->Perform(win::EM_GETMARGINS, 0, 0), win::MAKELRESULT(2, 0));
    for (const char* Pasted : {"a\r\nb", "a\nb", "a\rb"}) {
        SCOPED_TRACE(Pasted);
        E->SetText("");
        Clipboard()->SetAsText(Pasted);
        CtrlKey('V');
        EXPECT_EQ(E->Text(), "a");
    }
}

TEST_F(InnerEditTest, TheNumberFieldFiltersCharactersWithABeep) {
    struct TCase {
        const char* Name;
        char Separator;
        bool Float, EditorEnabled;
        std::string Text; // before the key
        char Key;
        bool Valid;
    };
    const std::vector<TCase> Cases{
        {"digit", '.', false, true, "1", '5', true},
        {"minus, none yet, anywhere", '.', false, true, "12", '-', true},
        {"second minus", '.', false, true, "-1", '-', false},
        {"plus never", '.', true, true, "", '+', false},
        {"letter", '.', false, true, "", 'a', false},
        {"separator without Float", '.', false, true, "1", '.', false},
        {"separator with Float", '.', true, true, "1", '.', true},
        {"second separator", '.', true, true, "1.5", '.', false},
        {"the other separator", '.', true, true, "1", ',', false},
        {"comma separator", ',', true, true, "1", ',', true},
        {"point under a comma", ',', true, true, "1", '.', false},
        {"second comma", ',', true, true, "1,5", ',', false},
        {"Backspace", '.', false, true, "1", 8, true},
        {"Enter is no text", '.', false, true, "1", 13, false},
        {"editor off: digit", '.', false, false, "1", '5', false},
        {"editor off: Backspace", '.', false, false, "1", 8, false},
        {"editor off: Ctrl+V", '.', false, false, "1", 22, false},
        {"editor off: Ctrl+X", '.', false, false, "1", 24, false},
        {"editor off: Ctrl+Z", '.', false, false, "1", 26, false},
        {"editor off: Ctrl+C copies", '.', false, false, "1", 3, true},
    };
    const char Old = DecimalSeparator;
    auto* E = MakeEdit<TspSkinNumEdit>("");
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        DecimalSeparator = C.Separator;
        E->Float = C.Float;
        E->EditorEnabled = C.EditorEnabled;
        E->SetText(C.Text);
        EXPECT_EQ(E->IsValidChar(C.Key), C.Valid);
        // Typed, a refused printable key leaves the text alone with one beep.
        if (static_cast<unsigned char>(C.Key) >= 32) {
            const int Beeps = Display().Beeps();
            E->SetSelStart(static_cast<int>(C.Text.size()));
            Display().KeyPress(static_cast<unsigned>(C.Key), std::string(1, C.Key));
            Pump();
            EXPECT_EQ(Display().Beeps() - Beeps, C.Valid ? 0 : 1);
            EXPECT_EQ(E->Text(), C.Valid ? C.Text + C.Key : C.Text);
        }
    }
    DecimalSeparator = Old;
    // With the editor off the clipboard cannot change the field either, from the menu or the keys.
    E->EditorEnabled = false;
    E->SetText("12");
    Clipboard()->SetAsText("7");
    E->SelectAll();
    CtrlKey('V');
    E->DoPaste(nullptr);
    E->DoCut(nullptr);
    EXPECT_EQ(E->Text(), "12");
}

TEST_F(InnerEditTest, TheNumberFieldTurnsArrowsAndTheWheelIntoSteps) {
    auto* E = MakeEdit<TspSkinNumEdit>("5");
    std::vector<std::string> Log;
    E->OnUpClick = [&](TObject*) { Log.push_back("up"); };
    E->OnDownClick = [&](TObject*) { Log.push_back("down"); };
    E->OnKeyDown = [&](TObject*, win::WORD&, TShiftState) { Log.push_back("keydown"); };
    Key(win::VK_UP);
    Key(win::VK_DOWN);
    const TPoint At = E->ClientToScreen(TPoint(5, 5));
    Display().MouseMove(At.X, At.Y);
    Display().Wheel(120); // away from the user
    Pump();
    Display().Wheel(-120);
    Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"up", "down", "up", "down"}));
}

} // namespace
} // namespace skin_boxes_test
