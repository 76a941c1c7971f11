// The skinned push button: clicks, groups, repeat, keys, modal results and its faces.
#include "tests/skin/controls/ButtonTestFixture.h"

#include "skin/controls/SkinSpeedButton.h"

#include "platform/gui/ActnList.h"
#include "platform/gui/Edits.h"
#include "platform/gui/ImgList.h"
#include "platform/win/Keys.h"

#include <cmath>

namespace skin_controls_test {
namespace {

using control_test::ProbeFrame;
using control_test::TEventLog;

class SkinButtonTest : public ButtonTest {
protected:
    TspSkinButton* Button(const std::string& Skin = "", TRect R = Bounds(10, 10, 60, 24)) {
        return Make<TspSkinButton>(Skin, R);
    }
    // Declared here and defined after GroupCase, whose table it runs. One body serves push and
    // speed buttons, which keeps the expected results the same for both.
    template <class T> void CheckGroupTable();
};

TEST_F(SkinButtonTest, APressAndReleaseInsideClicksOnceAndAnActionRunsOnce) {
    // This button gets no parent, bounds or skin, so it shows what the constructor alone sets: the
    // description name, the size and no tab stop.
    auto* Fresh = new TspSkinButton(FOwner.get());
    EXPECT_EQ(Fresh->SkinDataName, "button");
    EXPECT_EQ(Fresh->BoundsRect(), Bounds(0, 0, kSkinButtonWidth, kSkinButtonHeight));
    EXPECT_FALSE(Fresh->TabStop());
    auto* B = Button();
    TEventLog Log;
    B->OnClick = Log.Notify("click");
    ClickOn(B);
    EXPECT_EQ(Log.Events, std::vector<std::string>{"click"});
    EXPECT_FALSE(B->Down());

    auto* WithAction = Button("", Bounds(80, 10, 60, 24));
    auto* A = new TAction(FOwner.get());
    A->OnExecute = Log.Notify("action");
    WithAction->SetAction(A);
    Log.Clear();
    ClickOn(WithAction);
    // One entry proves that the click ran the action once, and not a second time through a click
    // handler of the button.
    EXPECT_EQ(Log.Events, std::vector<std::string>{"action"});
}

// Three buttons of one group on the host; the first may start down.
struct GroupCase {
    // Index 0 makes plain buttons that spring back; the cases with another index latch. The same
    // index goes to all three buttons.
    int GroupIndex;
    bool AllowAllUp;
    bool StartsDown;    // the pressed button is down before the press
    bool ReleaseInside; // the release comes over the pressed button
    bool Down[3];       // afterwards: the pressed button, a down sibling, an up sibling
    // Counts OnClick of the pressed button alone; the siblings carry no handler.
    int Clicks;
};

// The group table for buttons of kind T (push or speed buttons).
template <class T> void SkinButtonTest::CheckGroupTable() {
    const GroupCase Cases[] = {
        // Plain buttons: a click on the release inside only; nothing latches, siblings untouched.
        {0, false, false, true, {false, true, false}, 1},
        {0, false, false, false, {false, true, false}, 0},
        {0, true, false, true, {false, true, false}, 1},
        // A plain button set down by the program clicks once when released over it.
        {0, false, true, true, {false, true, false}, 1},
        // Group 10 without AllowAllUp: down at the press, the down sibling raised, one click at the press.
        {10, false, false, true, {true, false, false}, 1},
        {10, false, false, false, {true, false, false}, 1},
        // Pressing it again while down neither raises it nor clicks (going down raised the sibling).
        {10, false, true, true, {true, false, false}, 0},
        // With AllowAllUp the siblings stay down; a down button pressed and released over it comes up.
        {10, true, false, true, {true, true, false}, 1},
        {10, true, true, true, {false, true, false}, 1},
        {10, true, true, false, {true, true, false}, 0},
    };
    for (const GroupCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "group " << C.GroupIndex << " allow " << C.AllowAllUp << " down "
                                        << C.StartsDown << " inside " << C.ReleaseInside);
        T* B[3];
        for (int I = 0; I < 3; ++I) {
            // The three buttons stand at 10, 74 and 138 with gaps of 4 pixels, so a press on the
            // first cannot land on a sibling.
            B[I] = Make<T>("", Bounds(10 + 64 * I, 10, 60, 24));
            B[I]->AllowAllUp = C.AllowAllUp;
            B[I]->SetGroupIndex(C.GroupIndex);
        }
        // The sibling goes down before the pressed button does. In a group without AllowAllUp the
        // second SetDown then raises the sibling, as the StartsDown case expects; in the opposite
        // order it would raise B[0] instead.
        B[1]->SetDown(true);
        if (C.StartsDown) B[0]->SetDown(true);
        // Counting starts after the SetDown calls above, so the total holds just what the press
        // and the release fire.
        int Clicks = 0;
        B[0]->OnClick = [&](TObject*) { ++Clicks; };
        PointAt(B[0]);
        Press();
        if (!C.ReleaseInside) PointAway();
        Release();
        EXPECT_EQ(Clicks, C.Clicks);
        for (int I = 0; I < 3; ++I)
            EXPECT_EQ(B[I]->Down(), C.Down[I]) << "button " << I;
        // The next case puts its buttons in the same places and often in the same group, so these
        // must be gone before it starts.
        for (T* Each : B)
            delete Each;
        // Takes the pointer off the spot where the next case creates its first button, so that
        // each case begins with the pointer outside.
        PointAway();
    }
}

TEST_F(SkinButtonTest, GroupButtonsLatchClickAtThePressAndRaiseTheirSiblings) {
    CheckGroupTable<TspSkinButton>();
}

TEST_F(SkinButtonTest, SpeedButtonsFollowTheSameGroupRules) {
    CheckGroupTable<TspSkinSpeedButton>();
}

TEST_F(SkinButtonTest, AnEmptyGlyphTakesTheActionsImageOnMagenta) {
    auto* Images = new TCustomImageList(FOwner.get(), 8, 8);
    TBitmap Picture;
    Picture.SetSize(8, 8);
    // Picture and mask agree on a square from 2 to 8. In the mask, black marks the part that is
    // drawn and white the transparent strip at the top and left, so (0, 0) must show the glyph
    // background and (4, 4) the picture.
    Picture.Canvas()->Brush()->SetColor(kGlyphColour);
    Picture.Canvas()->FillRect(TRect{2, 2, 8, 8});
    TBitmap Mask;
    Mask.SetSize(8, 8);
    Mask.Canvas()->Brush()->SetColor(clWhite);
    Mask.Canvas()->FillRect(TRect{0, 0, 8, 8});
    Mask.Canvas()->Brush()->SetColor(clBlack);
    Mask.Canvas()->FillRect(TRect{2, 2, 8, 8});
    Images->Add(&Picture, &Mask);
    auto* Actions = new TActionList(FOwner.get());
    // The action has just an index; the image is reached from the action through its action list
    // to the images set here. Without this link there would be nothing to copy into the glyph.
    Actions->SetImages(Images);
    auto* A = new TAction(FOwner.get());
    A->SetActionList(Actions);
    A->SetImageIndex(0);
    auto* B = Button();
    B->SetAction(A);
    // The width must be right before pixels are read, since an empty glyph has none to compare.
    ASSERT_EQ(B->Glyph()->Width(), 8);
    EXPECT_EQ(B->Glyph()->Canvas()->Pixels(0, 0), kActionGlyphBackground);
    EXPECT_EQ(B->Glyph()->Canvas()->Pixels(4, 4), kGlyphColour);
    auto* Own = Button("", Bounds(80, 10, 60, 24)); // a glyph of its own is kept
    MakeGlyph(Own->Glyph());
    Own->SetAction(A);
    // The button's own glyph is 4 wide and the action's image 8, so the width alone tells which
    // one the button kept.
    EXPECT_EQ(Own->Glyph()->Width(), 4);
}

TEST_F(SkinButtonTest, AlphaBlendMixesTheFaceWithWhatLiesUnder) {
    struct Case {
        std::uint8_t Value;
        TColor Expected;
    };
    auto* B = Button();
    const TColor Face = ButtonFace();
    // The expected blend, channel by channel: (K * face + (255 - K) * host) / 255, rounded. With K
    // = 200, a face channel of 240 over a host channel of 0 gives 48000 / 255 = 188.2, so 188.
    auto Mix = [&](int K) {
        auto Channel = [&](int Shift) {
            const int F = (Face >> Shift) & 0xFF, H = (kHostColor >> Shift) & 0xFF;
            return static_cast<TColor>(std::lround((K * F + (255 - K) * H) / 255.0)) << Shift;
        };
        return Channel(0) | Channel(8) | Channel(16);
    };
    // The ends are exact: 255 leaves the bare face and 0 the bare host colour. 200 checks a real
    // mixture of the two.
    for (const Case& C : {Case{255, Face}, Case{0, kHostColor}, Case{200, Mix(200)}}) {
        SCOPED_TRACE(int(C.Value));
        B->SetAlphaBlend(true);
        B->SetAlphaBlendValue(C.Value);
        // The point lies well inside the 60 by 24 button, away from its frame, and the button has
        // no caption or glyph to cover the fill.
        const TColor Got = At(*Render(B), 10, 10);
        // A difference of 1 per channel is accepted, so the blend may round differently from Mix.
        for (int Shift : {0, 8, 16})
            EXPECT_NEAR(int((Got >> Shift) & 0xFF), int((C.Expected >> Shift) & 0xFF), 1);
    }
}

TEST_F(SkinButtonTest, GroupButtonsOnAnotherParentOrOfAnotherGroupStayDown) {
    auto* A = Button("", Bounds(10, 10, 30, 20));
    auto* OtherGroup = Button("", Bounds(50, 10, 30, 20));
    auto* Panel = new THost(FOwner.get());
    Panel->SetParent(FHost);
    // The button on this panel shares group 10 with A but not the parent, while OtherGroup shares
    // the parent but not the group. Each differs from A in a single respect, so each tests one
    // half of the sibling rule.
    Panel->SetBounds(100, 10, 60, 40);
    auto* Elsewhere = new TspSkinButton(FOwner.get());
    Elsewhere->SetParent(Panel);
    A->SetGroupIndex(10);
    OtherGroup->SetGroupIndex(20);
    Elsewhere->SetGroupIndex(10);
    OtherGroup->SetDown(true);
    Elsewhere->SetDown(true);
    // A goes down last, when the other two are already down; a raise that reached too far would
    // show in the checks below.
    A->SetDown(true);
    EXPECT_TRUE(OtherGroup->Down());
    EXPECT_TRUE(Elsewhere->Down());
    EXPECT_FALSE(A->CanFocused()); // a group button never takes the focus
}

TEST_F(SkinButtonTest, DraggingOffBeforeTheReleaseGivesNoClickAndShowsTheUpLook) {
    auto* B = Button();
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    PointAt(B);
    Press();
    EXPECT_TRUE(B->Down());
    EXPECT_EQ(ProbeFrame(*Render(B), TRect{0, 0, 60, 24}).Fill, kDefaultFaceDownFill);
    PointAway();
    EXPECT_FALSE(B->MouseIn());
    // Held outside: not the pressed look (the button has the focus, so the hot look).
    EXPECT_EQ(ProbeFrame(*Render(B), TRect{0, 0, 60, 24}).Fill, kDefaultFaceActiveFill);
    // Letting go outside ends the press: Down is cleared, but no click follows.
    Release();
    EXPECT_EQ(Clicks, 0);
    EXPECT_FALSE(B->Down());
}

TEST_F(SkinButtonTest, RepeatModeClicksAfterTheFirstWaitUntilThePointerLeaves) {
    auto* B = Button();
    B->RepeatMode = true;
    B->RepeatInterval = 100;
    // In this test At is the list of click times and hides the pixel helper of the same name. The
    // times come from the session's clock and are counted from Start, so they are exact and do not
    // depend on the speed of the machine.
    std::vector<std::uint64_t> At;
    const std::uint64_t Start = FSession->Clock().Peek();
    B->OnClick = [&](TObject*) { At.push_back(FSession->Clock().Peek() - Start); };
    PointAt(B);
    Press();
    EXPECT_TRUE(At.empty()); // the press itself does not click
    Run(800);
    // The first click comes at 600, and the next ones follow at the RepeatInterval of 100.
    // Run(800) takes in the click due at its very end.
    EXPECT_EQ(At, (std::vector<std::uint64_t>{600, 700, 800}));
    PointAway(); // leaving stops the repeats
    Run(500);
    EXPECT_EQ(At.size(), 3u);
    PointAt(B); // back on the held button: the same delays again, from now
    // Returning starts the whole wait anew, so the next clicks are due 600 and 700 after Back.
    // They do not carry on with the 100 steps of the first hold.
    const std::uint64_t Back = FSession->Clock().Peek() - Start;
    Run(700);
    EXPECT_EQ(At, (std::vector<std::uint64_t>{600, 700, 800, Back + 600, Back + 700}));
    Release(); // one more for the release over the button
    // Three clicks from the first hold, two after the return and one from the release make six.
    EXPECT_EQ(At.size(), 6u);
    EXPECT_FALSE(B->Repeating());
    Run(500);
    EXPECT_EQ(At.size(), 6u);
}

TEST_F(SkinButtonTest, LosingTheFocusStopsTheRepeat) {
    auto* B = Button();
    auto* Other = Button("", Bounds(80, 10, 60, 24));
    B->RepeatMode = true;
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    PointAt(B);
    Press();
    Run(650);
    EXPECT_EQ(Clicks, 1);
    // The focus moves while the mouse button is still held over B. That alone must end the press:
    // no further clicks, and Down cleared before the release.
    Other->SetFocus();
    Run(500);
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(B->Down());
    // The simulated mouse button is still down at this point and is let go here, after the checks.
    Release();
}

// ---- keys -----------------------------------------------------------------------------------------

class SkinButtonFormTest : public SkinButtonTest {
protected:
    // The base SetUp comes first because FOwner, which owns the form and its controls, is used
    // right after it, and the application object exists before the form does. The three buttons
    // get no skin, so their pixels are those of the default face.
    void SetUp() override {
        SkinButtonTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        FForm = new TForm(FOwner.get());
        FForm->SetBounds(0, 0, 300, 200);
        FEdit = new TEdit(FOwner.get());
        FEdit->SetParent(FForm);
        FEdit->SetBounds(10, 10, 80, 20);
        FOk = OnForm("OK", Bounds(10, 50, 75, 25));
        // The ampersand makes H the accelerator, so Alt+H reaches this button.
        FOther = OnForm("Ot&her", Bounds(100, 50, 75, 25));
        FCancel = OnForm("Cancel", Bounds(190, 50, 75, 25));
        FOk->OnClick = FLog.Notify("ok");
        FOther->OnClick = FLog.Notify("other");
        FCancel->OnClick = FLog.Notify("cancel");
    }
    // Takes things down in the reverse order: the owner with the form and its controls, then the
    // application object, then the base fixture. The raw pointers below dangle after the first
    // line.
    void TearDown() override {
        FOwner.reset();
        FApp.reset();
        SkinButtonTest::TearDown();
    }
    TspSkinButton* OnForm(const char* Caption, TRect R) {
        auto* B = new TspSkinButton(FOwner.get());
        B->SetCaption(Caption);
        B->SetParent(FForm);
        B->SetBoundsRect(R);
        return B;
    }
    // Keys go to the focused control of the active window, so the form is activated as well as
    // shown. Tests set the focus after this call, once the form is up.
    void ShowForm() {
        FForm->Show();
        win::SetActiveWindow(FForm->Handle());
        Pump();
    }
    // Pumping after the press lets the key's messages run, so a test can check their effect on the
    // next line.
    void Key(unsigned Vk) {
        Display().KeyPress(Vk);
        Pump();
    }

    std::unique_ptr<TApplication> FApp;
    TForm* FForm = nullptr;
    TEdit* FEdit = nullptr;
    TspSkinButton *FOk = nullptr, *FOther = nullptr, *FCancel = nullptr;
    TEventLog FLog;
};

TEST_F(SkinButtonFormTest, SpaceEnterAndTheAcceleratorClickTheButton) {
    ShowForm();
    FOk->SetFocus();
    Key(win::VK_SPACE);
    EXPECT_EQ(FLog.Events, std::vector<std::string>{"ok"});
    EXPECT_FALSE(FOk->Down());
    Key(win::VK_RETURN);
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"ok", "ok"}));
    // Alt stays down around the H, so that the key arrives as an accelerator and not as typed
    // text. It clicks the other button and also moves the focus there from OK.
    Display().KeyDown(win::VK_MENU);
    Display().KeyPress('H', "h");
    Display().KeyUp(win::VK_MENU);
    Pump();
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"ok", "ok", "other"}));
    EXPECT_TRUE(FOther->Focused());
}

TEST_F(SkinButtonFormTest, SpaceHeldDownShowsThePressedButtonUntilItsRelease) {
    ShowForm();
    FOther->RepeatMode = true; // with the repeat, every key-down of the keyboard's own repeat clicks
    FOther->SetFocus();
    Display().KeyDown(win::VK_SPACE);
    Display().KeyDown(win::VK_SPACE);
    Display().KeyUp(win::VK_SPACE);
    Pump();
    // Two key-downs click once each and the release adds a third click, all without the mouse.
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"other", "other", "other"}));
    FLog.Clear();
    FOk->SetFocus();
    Display().KeyDown(win::VK_SPACE);
    Pump();
    EXPECT_TRUE(FOk->Down());
    // Point (1, 1) lies just inside the one-pixel frame, so it reads the fill colour of the state.
    EXPECT_EQ(At(*Render(FOk), 1, 1), kDefaultFaceDownFill);
    // Without RepeatMode the key-down only presses the button; the click waits for the key's
    // release below.
    EXPECT_TRUE(FLog.Events.empty());
    Display().KeyUp(win::VK_SPACE);
    Pump();
    EXPECT_EQ(FLog.Events, std::vector<std::string>{"ok"});
}

TEST_F(SkinButtonFormTest, TheDefaultButtonAnswersEnterFromAnEditUntilAnotherSkinnedButtonHasTheFocus) {
    FOk->SetDefault(true);
    ShowForm();
    FEdit->SetFocus();
    Pump();
    // The default button shows that Enter is its own, also when the pointer passes over it.
    EXPECT_TRUE(FOk->MouseIn());
    // A default button reports MouseIn and draws the hot fill with no pointer on it. The pass of
    // the pointer below checks that leaving the button does not switch this off.
    EXPECT_EQ(At(*Render(FOk), 1, 1), kDefaultFaceActiveFill);
    PointAt(FOk);
    PointAway();
    EXPECT_TRUE(FOk->MouseIn());
    Key(win::VK_RETURN);
    EXPECT_EQ(FLog.Events, std::vector<std::string>{"ok"});

    FOther->SetFocus();
    Pump();
    EXPECT_FALSE(FOk->MouseIn());
    // With the focus on another skinned button, Enter belongs to that one. The default button
    // drops its mark and goes back to the plain face.
    EXPECT_EQ(At(*Render(FOk), 1, 1), ButtonFace());
    Key(win::VK_RETURN);
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"ok", "other"}));

    // The default role was only suspended: once the edit has the focus again, Enter clicks OK as
    // before.
    FEdit->SetFocus();
    Key(win::VK_RETURN);
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"ok", "other", "ok"}));
    // A new default button takes over at once.
    FOk->SetDefault(false);
    // The focus stays in the edit and nothing is pumped, so the mark has to move within the two
    // SetDefault calls.
    FCancel->SetDefault(true);
    EXPECT_TRUE(FCancel->MouseIn());
    EXPECT_FALSE(FOk->MouseIn());
    Key(win::VK_RETURN);
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"ok", "other", "ok", "cancel"}));
}

TEST_F(SkinButtonFormTest, OnlyACancelButtonThatCanTakeTheFocusAnswersEscape) {
    FCancel->Cancel = true;
    ShowForm();
    FEdit->SetFocus();
    Key(win::VK_ESCAPE);
    EXPECT_EQ(FLog.Events, std::vector<std::string>{"cancel"});
    // This also takes the button out of the tab order. From here on Escape must do nothing,
    // whether the edit or another button has the focus, so the log keeps its single entry.
    FCancel->SetCanFocused(false);
    EXPECT_FALSE(FCancel->TabStop());
    Key(win::VK_ESCAPE);
    FOther->SetFocus();
    Key(win::VK_ESCAPE);
    EXPECT_EQ(FLog.Events, std::vector<std::string>{"cancel"});
}

TEST_F(SkinButtonFormTest, WithoutCanFocusedKeysAreIgnoredAndTheModalResultIsLeftAlone) {
    FOk->ModalResult = mrOk;
    FOk->SetCanFocused(false);
    ShowForm();
    // Starts from a known result, so that a click which passed on mrOk would be noticed. OnClick
    // itself still fires.
    FForm->SetModalResult(mrNone);
    ClickOn(FOk);
    EXPECT_EQ(FLog.Events, std::vector<std::string>{"ok"});
    EXPECT_EQ(FForm->ModalResult(), mrNone); // kept as callers rely on it
    FOk->SetFocus();                         // focused by the program: its keys still do nothing
    Key(win::VK_SPACE);
    Key(win::VK_RETURN);
    EXPECT_EQ(FLog.Events, std::vector<std::string>{"ok"});
    FOther->ModalResult = mrNone;
    // The form starts from mrCancel here, because with mrNone already set a button that passes on
    // mrNone would leave no trace.
    FForm->SetModalResult(mrCancel);
    ClickOn(FOther);
    EXPECT_EQ(FForm->ModalResult(), mrNone); // a focusable button passes on its own, also none
}

TEST_F(SkinButtonFormTest, AnOkButtonEndsShowModalAfterItsOnClickHasReturned) {
    FOk->ModalResult = mrOk;
    bool Returned = false;
    FOk->OnClick = [&](TObject*) {
        // The result is already on the form when the handler runs, so a handler can read or change
        // it, but the form does not close until the handler has returned.
        EXPECT_EQ(FForm->ModalResult(), mrOk);
        EXPECT_TRUE(FForm->Visible()); // still showing while the handler runs
        Returned = true;
    };
    // ShowModal does not return until the form is done, so the click has to come from inside its
    // message loop. The timer provides it.
    auto* T = new TTimer(FOwner.get());
    T->SetInterval(20);
    T->SetOnTimer([&](TObject*) {
        // Switched off before the click, so the timer clicks once even if it would come due again
        // while the form is still open.
        T->SetEnabled(false);
        ClickOn(FOk);
    });
    const int Result = FForm->ShowModal();
    EXPECT_TRUE(Returned);
    EXPECT_EQ(Result, mrOk);
}

// ---- faces ----------------------------------------------------------------------------------------

struct FaceCase {
    // The same state is given to both choosers; Push and Speed hold what each must answer. They
    // differ where focus matters, which speed buttons disregard.
    const char* Name;
    TspFaceState State;
    TspFaceChoice Push;
    TspFaceChoice Speed;
};

TEST(SkinButtonFaces, TheFirstStateThatAppliesChoosesThePicture) {
    using R = TspFaceRect;
    // Starts each state with the disabled and focused pictures present and lets the case change
    // what it needs. A case about a missing picture has to clear the flag itself.
    auto S = [](auto Edit) {
        TspFaceState St;
        St.HasDisabledRect = St.HasFocusedRect = true;
        Edit(St);
        return St;
    };
    // The order the rows pin down is disabled, down, focused, active, normal. A state without its
    // picture falls through to the next that applies: disabled with no picture but the pointer
    // inside gives Active. Down counts under the pointer or in a group, and for a push button also
    // when pressed by keyboard. A morph counts as active once its factor reaches 1; at 0.6 the
    // choice is still Normal.
    const FaceCase Cases[] = {
        {"normal", S([](TspFaceState&) {}), {R::Normal, false, false}, {R::Normal, false, false}},
        {"disabled",
         S([](TspFaceState& s) { s.Enabled = false, s.MouseIn = true; }),
         {R::Disabled, false, false},
         {R::Disabled, false, false}},
        {"disabled without its picture goes on down the list",
         S([](TspFaceState& s) { s.Enabled = false, s.HasDisabledRect = false, s.MouseIn = true; }),
         {R::Active, false, true},
         {R::Active, false, true}},
        {"down under the pointer",
         S([](TspFaceState& s) { s.Down = s.MouseIn = s.Pressed = true; }),
         {R::Down, true, true},
         {R::Down, true, true}},
        {"down in a group",
         S([](TspFaceState& s) { s.Down = true, s.GroupIndex = 10; }),
         {R::Down, true, true},
         {R::Down, true, true}},
        {"held by the mouse, pointer outside, focused",
         S([](TspFaceState& s) { s.Down = s.Pressed = s.Focused = true; }),
         {R::Focused, false, true},
         {R::Normal, false, false}},
        {"down by the keyboard, focused",
         S([](TspFaceState& s) { s.Down = s.Focused = true; }),
         {R::Down, true, true},
         {R::Normal, false, false}},
        {"focused",
         S([](TspFaceState& s) { s.Focused = true; }),
         {R::Focused, false, true},
         {R::Normal, false, false}},
        {"focused while animating",
         S([](TspFaceState& s) { s.Focused = s.Animating = true; }),
         {R::Active, false, true},
         {R::Normal, false, false}},
        {"focused without its picture",
         S([](TspFaceState& s) { s.Focused = true, s.HasFocusedRect = false; }),
         {R::Active, false, true},
         {R::Normal, false, false}},
        {"hot",
         S([](TspFaceState& s) { s.MouseIn = true; }),
         {R::Active, false, true},
         {R::Active, false, true}},
        {"morph resting at the active end",
         S([](TspFaceState& s) { s.MorphAvailable = true, s.MorphFactor = 1; }),
         {R::Active, false, true},
         {R::Active, false, true}},
        {"morph at the active end, not available",
         S([](TspFaceState& s) { s.MorphFactor = 1; }),
         {R::Normal, false, false},
         {R::Normal, false, false}},
        {"morph on its way",
         S([](TspFaceState& s) { s.MorphAvailable = true, s.MorphFactor = 0.6; }),
         {R::Normal, false, false},
         {R::Normal, false, false}},
    };
    for (const FaceCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(ChoosePushButtonFace(C.State), C.Push);
        EXPECT_EQ(ChooseSpeedButtonFace(C.State), C.Speed);
    }
}

TEST(SkinButtonFaces, GlyphCellsAndFontColoursFollowTheState) {
    // One call of GetGlyphNum with the cell it must return. Cells are numbered from 1, not 0.
    struct Cell {
        int NumGlyphs;
        bool Enabled, Down, MouseIn;
        int Expected;
    };
    // Cell 2 is for disabled, 3 for down under the pointer and 4 for hot. A state whose cell the
    // glyph lacks uses cell 1: hot with three cells gives 1, and so does disabled with a single
    // one. Down with the pointer outside is also drawn from cell 1.
    const Cell Cells[] = {
        {4, true, false, false, 1},  {4, false, false, false, 2}, {4, true, true, true, 3},
        {4, true, false, true, 4},   {4, true, true, false, 1},   {3, true, false, true, 1},
        {3, true, true, true, 3},    {2, true, true, true, 1},    {2, false, false, false, 2},
        {1, false, false, false, 1},
    };
    for (const Cell& C : Cells)
        EXPECT_EQ(GetGlyphNum(C.NumGlyphs, C.Enabled, C.Down, C.MouseIn), C.Expected)
            << C.NumGlyphs << C.Enabled << C.Down << C.MouseIn;

    // The small numbers stand for the normal, active, down and disabled colours, and 9 for the
    // default font's, so a result names its source at once.
    const TspFaceFontColors Skin = ReadFaceFontColors(1, 2, 3, 4);
    EXPECT_EQ(FaceFontColor(Skin, true, 9, true, false, false), 1u);
    EXPECT_EQ(FaceFontColor(Skin, true, 9, true, false, true), 2u);
    EXPECT_EQ(FaceFontColor(Skin, true, 9, true, true, true), 3u);
    EXPECT_EQ(FaceFontColor(Skin, true, 9, false, true, true), 4u);
    EXPECT_EQ(FaceFontColor(Skin, false, 9, true, true, true), 9u);    // the default font's
    EXPECT_EQ(FaceFontColor(Skin, false, 9, false, false, false), 4u); // disabled keeps the skin's
    // A skin whose disabled colour equals its normal one, here 5 and 5, would leave a disabled
    // caption looking enabled, so grey is put in its place.
    EXPECT_EQ(ReadFaceFontColors(5, 2, 3, 5).Disabled, kGreyedFontColor);
}

TEST_F(SkinButtonTest, EachStateDrawsItsPictureOfTheSkin) {
    auto* B = Button("btn");
    EXPECT_EQ(B->BoundsRect(), Bounds(10, 10, 10, 6)); // the skin's size
    // The skin's pixels are coded by position, so the colour at the button's corner tells which
    // state's rectangle of the picture was drawn.
    auto Corner = [&] { return At(*Render(B), 0, 0); };
    EXPECT_EQ(Corner(), ButtonCoded(kNormalRect.Left, kNormalRect.Top));
    PointAt(B);
    EXPECT_EQ(Corner(), ButtonCoded(kActiveRect.Left, kActiveRect.Top));
    Press();
    EXPECT_EQ(Corner(), ButtonCoded(kDownRect.Left, kDownRect.Top));
    Release();
    PointAway();
    EXPECT_EQ(Corner(), ButtonCoded(kFocusedRect.Left, kFocusedRect.Top)); // the press gave it the focus
    B->SetEnabled(false);
    EXPECT_EQ(Corner(), ButtonCoded(kDisabledRect.Left, kDisabledRect.Top));
}

TEST_F(SkinButtonTest, TheContentUsesTheStateFontColourAndTheGlyphCell) {
    // The disabled state is set before the only rendering, so a grey pixel can come from the
    // disabled caption alone and not from an earlier state.
    auto* B = Button("stretchy", Bounds(10, 10, 40, 20));
    B->SetCaption("W");
    B->UseSkinFont = false;
    B->SetEnabled(false);
    auto Img = Render(B);
    // The disabled colour the skin gave as the normal one reads as grey: the caption is drawn in it.
    bool Grey = false;
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 40; ++X)
            Grey = Grey || At(*Img, X, Y) == kGreyedFontColor;
    EXPECT_TRUE(Grey);

    auto* G = Button("", Bounds(10, 40, 30, 20));
    // The glyph has four cells coloured kGlyphColour + 0 to + 3 in order. Cell 2 (disabled) is +
    // 1, cell 3 (down) + 2 and cell 4 (hot) + 3, so finding a colour proves which cell was drawn.
    MakeGlyph(G->Glyph(), 4);
    // Counts outside 1 to 4 are refused and leave the old value, here 1, instead of being moved to
    // the nearest limit: 5 does not become 4.
    for (int Refused : {0, 5, -1})
        G->SetNumGlyphs(Refused);
    EXPECT_EQ(G->NumGlyphs(), 1);
    G->SetNumGlyphs(4);
    EXPECT_FALSE(NoPicture(control_test::BoundsOf(*Render(G), kGlyphColour)));
    PointAt(G);
    EXPECT_FALSE(NoPicture(control_test::BoundsOf(*Render(G), kGlyphColour + 3)));
    Press();
    EXPECT_FALSE(NoPicture(control_test::BoundsOf(*Render(G), kGlyphColour + 2)));
    Release();
    PointAway();
    G->SetEnabled(false);
    EXPECT_FALSE(NoPicture(control_test::BoundsOf(*Render(G), kGlyphColour + 1)));
}

TEST_F(SkinButtonTest, TheCaptionTakesTheFontColourOfTheState) {
    auto* B = Button("btn");
    // With the skin's size the button would be 10 by 6, too small for the caption, so that is
    // turned off before the larger bounds are set.
    B->UseSkinSize = false;
    B->SetBounds(10, 10, 60, 24);
    B->SetCaption("WWW");
    // Looks for at least one pixel of exactly this colour anywhere on the button.
    auto Shows = [&](TColor C) { return !NoPicture(control_test::BoundsOf(*Render(B), C)); };
    EXPECT_TRUE(Shows(kFontColor));
    PointAt(B);
    EXPECT_TRUE(Shows(kActiveFontColor));
    Press();
    EXPECT_TRUE(Shows(kDownFontColor));
    Release();
    PointAway();
    B->SetEnabled(false);
    EXPECT_TRUE(Shows(kDisabledFontColor));
    B->SetEnabled(true);
    B->UseSkinFontColor = false;
    // With the skin's font colours off, the caption takes the default font's colour although the
    // rest of the face still comes from the skin.
    B->DefaultFont()->SetColor(0x00ABCDEF);
    EXPECT_TRUE(Shows(0x00ABCDEF));
}

TEST_F(SkinButtonTest, AnOnPaintHandlerCanKeepTheContentOff) {
    for (const std::string Skin : {"", "btn"}) {
        SCOPED_TRACE(Skin);
        auto* B = Button(Skin, Bounds(10, 10, 30, 20));
        B->UseSkinSize = false;
        B->SetBounds(10, 10, 30, 20);
        MakeGlyph(B->Glyph());
        TRect Seen{};
        // The handler gets the content area and answers through DrawDefault; false leaves out the
        // button's own caption and glyph, not the face behind them.
        B->OnPaint = [&](TObject*, TCanvas*, const TRect& R, bool, bool, bool& DrawDefault) {
            Seen = R;
            DrawDefault = false;
        };
        auto Img = Render(B);
        EXPECT_TRUE(NoPicture(control_test::BoundsOf(*Img, kGlyphColour)));
        // Without a skin the content area is the whole 30 by 20 button. The skin "btn" keeps a
        // border of 2 pixels on each side, so the area ends at 28, 18.
        EXPECT_EQ(Seen, Skin.empty() ? TRect(0, 0, 30, 20) : TRect(2, 2, 28, 18));
        // With the handler gone the glyph must come back, which proves that DrawDefault was what
        // kept it off.
        B->OnPaint = nullptr;
        EXPECT_FALSE(NoPicture(control_test::BoundsOf(*Render(B), kGlyphColour)));
    }
}

TEST_F(SkinButtonTest, TheDefaultLookFramesEachStateAndMovesThePressedContent) {
    auto* B = Button();
    MakeGlyph(B->Glyph());
    const TRect Whole{0, 0, 60, 24};
    // Reads the outermost ring of the button. The probes one pixel further in, with 1, 1, 59, 23,
    // therefore report the fill next to the border as their Frame.
    auto Look = [&] { return ProbeFrame(*Render(B), Whole); };
    auto GlyphAt = [&] { return control_test::BoundsOf(*Render(B), kGlyphColour); };
    EXPECT_EQ(Look().Frame, ColorToRGB(clBtnShadow));
    EXPECT_EQ(ProbeFrame(*Render(B), TRect{1, 1, 59, 23}).Frame, ButtonFace());
    const TRect Up = GlyphAt();
    PointAt(B);
    EXPECT_EQ(Look().Frame, kDefaultFaceFrame);
    EXPECT_EQ(ProbeFrame(*Render(B), TRect{1, 1, 59, 23}).Frame, kDefaultFaceActiveFill);
    // Turning hot changes the colours but must not move the content; the shift belongs to the
    // press.
    EXPECT_EQ(GlyphAt(), Up);
    Press();
    EXPECT_EQ(Look().Frame, kDefaultFaceFrame);
    EXPECT_EQ(ProbeFrame(*Render(B), TRect{1, 1, 59, 23}).Frame, kDefaultFaceDownFill);
    const TRect Pressed = GlyphAt();
    // The pressed glyph moves one pixel right and down and keeps its size, so nothing of it is cut
    // off.
    EXPECT_EQ(Pressed, Bounds(Up.Left + 1, Up.Top + 1, Up.Width(), Up.Height()));
    Release();
    PointAway();
    // Focused by the press: the hot look stays.
    EXPECT_EQ(ProbeFrame(*Render(B), TRect{1, 1, 59, 23}).Frame, kDefaultFaceActiveFill);
}

// A push button with its menu marker in reach.
class TMarkerButton : public TspSkinButton {
public:
    using TspSkinButton::TspSkinButton;
    using TspSkinButtonCommon::DrawMenuMarker;
    using TspSkinButtonCommon::GetSkinData;
};

TEST_F(SkinButtonTest, TheMenuMarkerIsCentredWithItsTransparentColourLeftOut) {
    auto* B = Make<TMarkerButton>("marker", Bounds(10, 10, 10, 6));
    // The marker is drawn by a direct call below and not through a paint, so the skin's data is
    // fetched by hand first.
    B->GetSkinData();
    struct Case {
        bool Active, Down, Flat;
        // The left edge of the marker's source in the skin picture: 0 normal, 4 active, 8 flat.
        // The last case has both Active and Flat set and expects 4, so active wins.
        int SourceLeft;
    };
    // No down picture: the down marker is the active one.
    for (const Case& C :
         {Case{false, false, false, 0}, Case{true, false, false, 4}, Case{false, true, false, 4},
          Case{false, false, true, 8}, Case{true, false, true, 4}}) {
        SCOPED_TRACE(testing::Message() << C.Active << C.Down << C.Flat);
        TBitmap Target;
        Target.SetPixelFormat(pf32bit);
        Target.SetSize(20, 10);
        // The target starts in one known colour, so a pixel that the marker does not cover still
        // reads kMarker.
        Target.Canvas()->Brush()->SetColor(kMarker);
        Target.Canvas()->FillRect(TRect{0, 0, 20, 10});
        B->DrawMenuMarker(Target.Canvas(), TRect{0, 0, 20, 10}, C.Active, C.Down, C.Flat);
        EXPECT_EQ(At(Target, 8, 4), ButtonCoded(C.SourceLeft, 30)); // 10 - 4 / 2, 5 - 3 / 2
        // The marker is 4 by 3, so it covers 8 to 11 and 4 to 6. This is its last pixel, and (7,
        // 4) below lies just outside it.
        EXPECT_EQ(At(Target, 11, 6), ButtonCoded(C.SourceLeft + 3, 32));
        EXPECT_EQ(At(Target, 7, 4), kMarker);
        EXPECT_EQ(At(Target, 9, 4), C.SourceLeft == 0 ? kMarker : ButtonCoded(C.SourceLeft + 1, 30));
    }
}

TEST_F(SkinButtonTest, AnEraseOutsideItsPaintGetsTheWholeFace) {
    auto* B = Button("btn");
    TBitmap Erased;
    Erased.SetPixelFormat(pf32bit);
    Erased.SetSize(10, 6);
    // Sent directly, with no paint in progress, as a caller would that wants the button's
    // background in its own device context. The 1 says that the erase was handled.
    EXPECT_EQ(B->Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(Erased.Canvas()->Handle()), 0), 1);
    EXPECT_EQ(At(Erased, 0, 0), ButtonCoded(0, 0));
    // The first and the last pixel of the 10 by 6 face are both checked, so drawing a part of it
    // would not pass.
    EXPECT_EQ(At(Erased, 9, 5), ButtonCoded(9, 5));
}

TEST_F(SkinButtonTest, ADescriptionOfAnotherKindGivesTheDefaultLook) {
    // The skin does contain "nine", but not as a button, so the button treats it as missing: it
    // keeps the bounds it was given and draws the frame of the default look.
    auto* B = Button("nine", Bounds(10, 10, 30, 20));
    EXPECT_EQ(B->BoundsRect(), Bounds(10, 10, 30, 20));
    EXPECT_EQ(ProbeFrame(*Render(B), TRect{0, 0, 30, 20}).Frame, ColorToRGB(clBtnShadow));
    ClickOn(B); // and it still works
}

TEST_F(SkinButtonTest, AFreedSkinIsForgotten) {
    auto* B = Button("btn");
    delete FSkin;
    // Clears the fixture's own pointer as well, so that nothing reaches the freed skin through it.
    // The button has to drop its reference by itself, which the next line checks.
    FSkin = nullptr;
    EXPECT_EQ(B->SkinData(), nullptr);
    // The button keeps the 10 by 6 size it took from the skin, but is now drawn in the default
    // look.
    EXPECT_EQ(ProbeFrame(*Render(B), TRect{0, 0, 10, 6}).Frame, ColorToRGB(clBtnShadow));
}

TEST_F(SkinButtonTest, WithoutTheSkinsSizeTheWholeStatePictureIsStretched) {
    auto* B = Make<TspSkinButton>("", Bounds(10, 10, 20, 12));
    // Turned off before the skin and the name are set; otherwise the button would take the skin's
    // 10 by 6 size.
    B->UseSkinSize = false;
    B->SetSkinData(FSkin);
    B->SkinDataName = "btn";
    B->SetBounds(10, 10, 20, 12);
    // The name was assigned after the skin, so the button is told to read its description again.
    B->ChangeSkinData();
    EXPECT_EQ(B->BoundsRect(), Bounds(10, 10, 20, 12));
    auto Img = Render(B);
    EXPECT_EQ(At(*Img, 0, 0), ButtonCoded(0, 0));
    // The 10 by 6 picture is drawn at twice its size, so pixel (19, 11) comes from 19 / 2 = 9 and
    // 11 / 2 = 5, the last pixel of the source.
    EXPECT_EQ(At(*Img, 19, 11), ButtonCoded(9, 5));
}

} // namespace
} // namespace skin_controls_test
