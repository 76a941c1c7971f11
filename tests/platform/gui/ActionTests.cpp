// Actions and short cuts: linked controls and menu items following their action, the idle-time
// update, and the order in which a form, its menus and its actions see a short-cut key.
#include "platform/gui/ActnList.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/win/Keys.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

class ActionTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        FForm = new TForm(FOwner.get());
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(50, 50, 300, 200);
        FList = new TActionList(FForm);
    }
    void TearDown() override {
        FOwner.reset();
        FApp.reset();
        HeadlessGuiTest::TearDown();
    }
    TAction* NewAction(const std::string& Caption, TShortCut Key = scNone) {
        auto* A = new TAction(FForm);
        A->SetCaption(Caption);
        A->SetShortCut(Key);
        A->SetActionList(FList);
        A->OnExecute = [this, Caption](TObject*) { Log.push_back("action " + Caption); };
        return A;
    }
    TMenuItem* NewItem(TMenu* Menu, const std::string& Caption, TShortCut Key = scNone) {
        auto* I = new TMenuItem(FForm);
        I->SetCaption(Caption);
        I->SetShortCut(Key);
        I->OnClick = [this, Caption](TObject*) { Log.push_back("menu " + Caption); };
        Menu->Items()->Add(I);
        return I;
    }
    void CtrlKey(WORD Key) {
        Display().KeyDown(VK_CONTROL);
        Display().KeyPress(Key);
        Display().KeyUp(VK_CONTROL);
        Pump();
    }
    // Lets the application loop go idle at least once.
    void RunIdle() {
        bool Ran = false;
        auto* T = new TTimer(FOwner.get());
        T->SetInterval(10);
        T->SetOnTimer([&](TObject*) { Ran = true; });
        while (!Ran)
            FApp->HandleMessage();
        T->Free();
    }

    std::unique_ptr<TApplication> FApp;
    TForm* FForm = nullptr;
    TActionList* FList = nullptr;
    Strings Log;
};

TEST_F(ActionTest, AFormsOnShortCutSeesAKeyFirstThenTheMenusThenTheActions) {
    auto* Button = Child<TButton>(FForm, "Button", Rect(10, 10, 85, 35));
    auto* Menu = new TPopupMenu(FForm);
    Button->PopupMenu = Menu;
    NewItem(Menu, "M", ShortCut('M', {ssCtrl}));
    NewItem(Menu, "B", ShortCut('B', {ssCtrl}));
    NewItem(Menu, "F", ShortCut('F', {ssCtrl}));
    NewItem(Menu, "D", ShortCut('D', {ssCtrl}))->SetEnabled(false);
    NewAction("K", ShortCut('K', {ssCtrl}));
    NewAction("B", ShortCut('B', {ssCtrl}));
    NewAction("F", ShortCut('F', {ssCtrl}));
    NewAction("D", ShortCut('D', {ssCtrl}));
    FForm->OnShortCut = [&](TWMKey& Msg, bool& Handled) {
        if (Msg.CharCode == VK_CONTROL) return;
        Log.push_back(std::string("form ") + static_cast<char>(Msg.CharCode));
        Handled = Msg.CharCode == 'F';
    };
    Button->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        if (Key != VK_CONTROL) Log.push_back(std::string("key ") + static_cast<char>(Key));
    };
    FForm->Show();
    Button->SetFocus();
    Pump();
    struct Case {
        WORD Key;
        Strings Expected;
    };
    const Case Cases[] = {
        {'M', {"form M", "menu M"}},
        {'K', {"form K", "action K"}},
        {'B', {"form B", "menu B"}},   // the menu before the action
        {'F', {"form F"}},             // the form kept it
        {'D', {"form D", "action D"}}, // a disabled menu item leaves the key to the action
        {'Q', {"form Q", "key Q"}},    // nobody's short cut: the control has it
    };
    for (const Case& C : Cases) {
        Log.clear();
        CtrlKey(C.Key);
        EXPECT_EQ(Log, C.Expected) << static_cast<char>(C.Key);
    }
}

// A key that acts on a control or menu item from elsewhere (an action's short cut, a menu item's, an
// accelerator "&x") acts only where a click on that control or item would: each case makes one control
// greyed or hidden, itself or through what holds it, and the key passes by it; an action that nothing
// follows keeps its short cut.
TEST_F(ActionTest, AKeyActsOnlyWhereAClickOnItsControlOrMenuItemWould) {
    enum class TWay { Enabled, Disabled, Hidden, InDisabledPanel, InHiddenPanel };
    struct Case {
        const char* What;
        TWay Way;
        bool Acts;
    };
    const Case Cases[] = {
        {"enabled and shown", TWay::Enabled, true},
        {"greyed", TWay::Disabled, false},
        {"hidden", TWay::Hidden, false},
        {"in a greyed panel", TWay::InDisabledPanel, false},
        {"in a hidden panel", TWay::InHiddenPanel, false},
    };
    auto* Panel = Child<TPanel>(FForm, "Panel", Rect(0, 100, 300, 200));
    auto* Focus = Child<TButton>(FForm, "Focus", Rect(200, 10, 280, 35));
    // An action followed by a button, one by the item of a popup menu of a button, one by nothing; an
    // accelerator of a button, and one of a label that focuses a panel.
    auto* Follower = Child<TButton>(Panel, "Follower", Rect(10, 10, 85, 35));
    Follower->SetAction(NewAction("button", ShortCut('B', {ssCtrl})));
    auto* Owner = Child<TButton>(Panel, "Owner", Rect(90, 10, 165, 35));
    Owner->PopupMenu = new TPopupMenu(FForm);
    NewItem(Owner->PopupMenu, "")->SetAction(NewAction("menu", ShortCut('M', {ssCtrl})));
    NewAction("alone", ShortCut('A', {ssCtrl}));
    auto* Accelerated = Child<TButton>(Panel, "Accelerated", Rect(170, 10, 245, 35));
    Accelerated->SetCaption("&Go");
    Accelerated->OnClick = [this](TObject*) { Log.push_back("accelerator Go"); };
    auto* Edit = Child<TPanel>(Panel, "Edit", Rect(10, 50, 85, 70));
    Edit->SetTabStop(true);
    auto* Label = Child<TLabel>(Panel, "Label", Rect(90, 50, 160, 70));
    Label->SetCaption("&Name");
    Label->SetFocusControl(Edit);
    FForm->Show();
    const auto AltKey = [this](WORD Key) {
        Display().KeyDown(VK_MENU);
        Display().KeyPress(Key, std::string(1, static_cast<char>(std::tolower(Key))));
        Display().KeyUp(VK_MENU);
        Pump();
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        for (TControl* Target : std::vector<TControl*>{Follower, Owner, Accelerated, Label}) {
            SCOPED_TRACE(Target->Name());
            Focus->SetFocus();
            Target->SetEnabled(C.Way != TWay::Disabled);
            Target->SetVisible(C.Way != TWay::Hidden);
            Panel->SetEnabled(C.Way != TWay::InDisabledPanel);
            Panel->SetVisible(C.Way != TWay::InHiddenPanel);
            Pump();
            Log.clear();
            if (Target == Follower) CtrlKey('B');
            if (Target == Owner) CtrlKey('M');
            if (Target == Accelerated) AltKey('G');
            if (Target == Label) AltKey('N');
            const Strings Acted = Target == Follower      ? Strings{"action button"}
                                  : Target == Owner       ? Strings{"action menu"}
                                  : Target == Accelerated ? Strings{"accelerator Go"}
                                                          : Strings{};
            EXPECT_EQ(Log, C.Acts ? Acted : Strings{});
            if (Target == Label) EXPECT_EQ(Edit->Focused(), C.Acts);
            Target->SetEnabled(true);
            Target->SetVisible(true);
        }
        Log.clear();
        CtrlKey('A');
        EXPECT_EQ(Log, Strings{"action alone"});
    }
}

TEST_F(ActionTest, OnUpdateAtIdleEnablesAndChecksTheLinkedButtonsAndMenuItems) {
    auto* Button = Child<TButton>(FForm, "Button", Rect(10, 10, 85, 35));
    auto* Hidden = Child<TButton>(FForm, "Hidden", Rect(10, 40, 85, 65));
    auto* Menu = new TPopupMenu(FForm);
    TMenuItem* Item = NewItem(Menu, "");
    Item->OnClick = nullptr;
    TAction* Convert = NewAction("&Convert");
    TAction* Other = NewAction("&Other");
    bool Ready = false;
    int Updates = 0;
    Convert->OnUpdate = [&](TObject*) {
        ++Updates;
        Convert->SetEnabled(Ready);
        Convert->SetChecked(Ready);
    };
    int OtherUpdates = 0;
    Other->OnUpdate = [&](TObject*) { ++OtherUpdates; };
    Button->SetAction(Convert);
    Hidden->SetAction(Other);
    Hidden->SetVisible(false);
    Item->SetAction(Convert);
    EXPECT_EQ(Button->Caption(), "&Convert");
    EXPECT_EQ(Item->Caption(), "&Convert");
    EXPECT_TRUE(Button->ControlStyle.Contains(csActionClient));
    FForm->Show();
    Pump();

    RunIdle();
    EXPECT_GT(Updates, 0);
    EXPECT_EQ(OtherUpdates, 0); // a hidden control's action is not updated
    EXPECT_FALSE(Button->Enabled());
    EXPECT_FALSE(Item->Enabled());
    EXPECT_FALSE(Item->Checked());
    Ready = true;
    RunIdle();
    EXPECT_TRUE(Button->Enabled());
    EXPECT_TRUE(Item->Enabled());
    EXPECT_TRUE(Item->Checked());

    // A click on the button runs the action, which knows who ran it.
    TComponent* By = nullptr;
    Convert->OnExecute = [&](TObject*) { By = Convert->ActionComponent; };
    Button->Click();
    EXPECT_EQ(By, Button);
    EXPECT_EQ(Convert->ActionComponent, nullptr);
    By = nullptr;
    Item->Click();
    EXPECT_EQ(By, Item);
}

TEST_F(ActionTest, ClientsFollowTheirActionOnlyWhereTheyStillShowWhatItSaid) {
    auto* Button = Child<TButton>(FForm, "Button", Rect(10, 10, 85, 35));
    auto* Menu = new TPopupMenu(FForm);
    TMenuItem* Item = NewItem(Menu, "");
    Item->OnClick = nullptr;
    TAction* A = NewAction("&Open");
    A->SetHint("Open a disc");
    A->SetShortCut(ShortCut('O', {ssCtrl}));
    Button->SetAction(A);
    Item->SetAction(A);
    EXPECT_EQ(Button->Hint, "Open a disc");
    EXPECT_EQ(Item->ShortCut(), ShortCut('O', {ssCtrl}));

    // The button gets a caption of its own: it keeps it; the rest still follows.
    Button->SetCaption("Mine");
    A->SetCaption("&Load");
    A->SetHint("Load a disc");
    A->SetEnabled(false);
    EXPECT_EQ(Button->Caption(), "Mine");
    EXPECT_EQ(Item->Caption(), "&Load");
    EXPECT_EQ(Button->Hint, "Load a disc");
    EXPECT_FALSE(Button->Enabled());
    EXPECT_FALSE(Item->Enabled());

    auto* Link = dynamic_cast<TControlActionLink*>(Button->ActionLink());
    ASSERT_NE(Link, nullptr);
    EXPECT_NE(dynamic_cast<TWinControlActionLink*>(Link), nullptr); // a windowed control's link class
    EXPECT_FALSE(Link->IsCaptionLinked());
    EXPECT_TRUE(Link->IsEnabledLinked());
    EXPECT_TRUE(Item->ActionLink()->IsShortCutLinked());
    Item->SetShortCut(scNone);
    EXPECT_FALSE(Item->ActionLink()->IsShortCutLinked());

    // A disabled action does not run; an action list's handler can take the execution.
    int Runs = 0;
    A->OnExecute = [&](TObject*) { ++Runs; };
    EXPECT_FALSE(A->Execute());
    A->SetEnabled(true);
    bool ListTakes = true;
    FList->OnExecute = [&](TBasicAction* Which, bool& Handled) { Handled = ListTakes && Which == A; };
    EXPECT_TRUE(A->Execute());
    EXPECT_EQ(Runs, 0);
    ListTakes = false;
    EXPECT_TRUE(A->Execute());
    EXPECT_EQ(Runs, 1);

    // The button's own OnClick wins over the action.
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    Button->Click();
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Runs, 1);

    // Freeing the action frees the links: the clients keep their state and lose the action.
    A->Free();
    EXPECT_EQ(Button->Action(), nullptr);
    EXPECT_EQ(Item->Action(), nullptr);
    EXPECT_FALSE(Button->ControlStyle.Contains(csActionClient));
    EXPECT_EQ(Item->Caption(), "&Load");
    Item->Click(); // nothing to run, nothing breaks
}

TEST_F(ActionTest, CheckingAnActionOfAGroupUnchecksTheOthersAndTheirMenuItems) {
    auto* Menu = new TPopupMenu(FForm);
    std::vector<TAction*> Actions;
    std::vector<TMenuItem*> Items;
    for (const char* C : {"MP3", "Ogg", "WAV"}) {
        TAction* A = NewAction(C);
        A->SetGroupIndex(1);
        TMenuItem* I = NewItem(Menu, "");
        I->SetRadioItem(true);
        I->SetAction(A);
        Actions.push_back(A);
        Items.push_back(I);
    }
    Actions[0]->SetChecked(true);
    Actions[2]->SetChecked(true);
    EXPECT_FALSE(Actions[0]->Checked());
    EXPECT_TRUE(Actions[2]->Checked());
    EXPECT_FALSE(Items[0]->Checked());
    EXPECT_TRUE(Items[2]->Checked());
    EXPECT_EQ(Items[2]->GroupIndex(), 1);
}

} // namespace
