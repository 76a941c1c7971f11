/*
 * Exercises two components that act on a form. One writes the form's bounds and window state to an
 * ini file when it closes and puts them back at the next show. The other cuts the window to the
 * outline of a bitmap. The state tests share a fixture whose store points into a temporary folder.
 * They show and close one form, then read the store or show another form of the same name to see
 * what comes back. Pump runs between steps so that the queued window messages take effect before
 * the checks.
 */
#include "platform/core/IniFiles.h"
#include "platform/gdi/Region.h"
#include "platform/gui/StdCtrls.h"
#include "platform/win/Geometry.h"
#include "platform/win/WindowApi.h"
#include "rz/controls/RzFormState.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

class RzFormStateTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        FStore = new TRzRegIniFile(FOwner.get());
        FStore->SetPathType(ptIniFile);
        FStore->SetPath(FTemp / "state.ini");
    }
    // A form built in code with a form-state component made inside its loading, as a stored form
    // would have it.
    TForm* StateForm(TFormBorderStyle Style, TRect Bounds, TRzFormState** State = nullptr) {
        // The owner holds the form, but tests delete it themselves so that a later form can start
        // from the store alone.
        auto* form = new TForm(FOwner.get());
        // The name picks the section: "Main" gives "MainFormState", so successive forms in a test
        // find each other's state.
        form->SetName("Main");
        form->SetBorderStyle(Style);
        form->SetBoundsRect(Bounds);
        form->BeginLoading();
        auto* state = new TRzFormState(form);
        form->EndLoading();
        state->SetRegIniFile(FStore);
        if (State) *State = state;
        return form;
    }
    std::vector<std::string> Keys() {
        // Reads the file afresh instead of asking FStore, so the keys returned are those that
        // reached the disk, in file order.
        TMemIniFile ini(FTemp / "state.ini");
        TStringList keys;
        ini.ReadSection("MainFormState", &keys);
        std::vector<std::string> out;
        for (int i = 0; i < keys.Count(); ++i)
            out.push_back(keys.Strings(i));
        return out;
    }
    void Store(std::initializer_list<std::pair<const char*, int>> Values) {
        for (const auto& [key, value] : Values)
            FStore->WriteInteger("MainFormState", key, value);
        // Restoring depends on this flag as well as on the numbers. Maximized is not written here.
        FStore->WriteBool("MainFormState", "Saved", true);
    }
    // The text of the message box the step finds, which it then closes.
    std::function<void()> ReadMessage(std::string& Text) {
        return [this, &Text] {
            // Runs while the message box is open. With no dialog up it leaves Text alone, so Text
            // must be empty beforehand for a missing box to show. Text is held by reference and
            // must outlive the step.
            TCustomForm* box = Dialog();
            if (!box) return;
            for (int i = 0; i < box->ComponentCount(); ++i)
                if (auto* label = dynamic_cast<TLabel*>(box->Components(i))) Text = label->Caption();
            // Return ends the modal box, which lets the blocked caller go on.
            Display().KeyPress(win::VK_RETURN);
        };
    }

    // The test framework builds a new fixture for each test, so each gets its own folder and no
    // state leaks across.
    testing_support::TempFolder FTemp;
    TRzRegIniFile* FStore = nullptr;
};

} // namespace

TEST_F(RzFormStateTest, KeysWrittenForSizeableAndFixedForms) {
    struct Case {
        TFormBorderStyle style;
        std::vector<std::string> keys;
    } cases[] = {{bsSizeable, {"Maximized", "Left", "Top", "Right", "Bottom", "Saved"}},
                 {bsSizeToolWin, {"Maximized", "Left", "Top", "Right", "Bottom", "Saved"}},
                 {bsSingle, {"Maximized", "Left", "Top", "Saved"}},
                 {bsDialog, {"Maximized", "Left", "Top", "Saved"}}};
    for (const Case& c : cases) {
        // Without this, Right and Bottom from the sizeable cases would still be listed for
        // bsSingle, and the previous position would be restored over this case's bounds.
        FStore->EraseSection("MainFormState");
        TForm* form = StateForm(c.style, Rect(30, 40, 330, 240));
        form->Show();
        Pump();
        form->Close();
        Pump();
        EXPECT_EQ(Keys(), c.keys) << c.style;
        // The default of -1 tells a missing key from a stored position.
        EXPECT_EQ(FStore->ReadInteger("MainFormState", "Left", -1), 30);
        delete form;
    }
}

// What a stored rectangle does to a form shown again: a fixed form keeps its size, and a position
// that no monitor shows comes back to the corner of the screen.
TEST_F(RzFormStateTest, RestoreByBorderStyleAndMonitor) {
    struct Case {
        TFormBorderStyle style;
        int left, top;
        TRect expected;
    } cases[] = {{bsSizeable, 10, 20, TRect(10, 20, 490, 380)},
                 {bsSingle, 10, 20, TRect(10, 20, 310, 220)},
                 {bsSizeable, 5000, 100, TRect(0, 0, 480, 360)},
                 {bsSingle, -2000, 20, TRect(0, 0, 300, 200)}};
    for (const Case& c : cases) {
        // The stored size is always 480 by 360, while the form is built 300 by 200. At 10, 20 a
        // sizeable form ends at 490, 380 and a fixed one at 310, 220. At 5000 the position is
        // dropped but a sizeable form still takes the stored size.
        Store({{"Left", c.left}, {"Top", c.top}, {"Right", c.left + 480}, {"Bottom", c.top + 360}});
        TForm* form = StateForm(c.style, Rect(100, 100, 400, 300));
        form->Show();
        Pump();
        EXPECT_EQ(form->BoundsRect(), c.expected) << c.style << " at " << c.left;
        delete form;
    }
}

// A form closed on a second monitor comes back there while it is attached, and to the primary
// screen's corner once it is gone.
TEST_F(RzFormStateTest, PositionOnADetachedMonitor) {
    const win::backend::MonitorDesc primary{win::RECT{0, 0, 1024, 768}, win::RECT{0, 0, 1024, 728}, true};
    // Starts at x 1024, where the primary ends, so a form at 1100 lies wholly on this monitor.
    const win::backend::MonitorDesc second{win::RECT{1024, 0, 1824, 600}, win::RECT{1024, 0, 1824, 600},
                                           false};
    Display().SetMonitors({primary, second});
    Pump();
    TForm* form = StateForm(bsSizeable, Rect(1100, 100, 1400, 300));
    form->Show();
    Pump();
    form->Close();
    Pump();
    delete form;
    // Attached comes first because the monitor is not put back once removed.
    for (bool attached : {true, false}) {
        if (!attached) Display().SetMonitors({primary});
        Pump();
        // Bounds unlike the stored ones, so the 300 by 200 size checked below can only come from
        // the store.
        form = StateForm(bsSizeable, Rect(10, 10, 50, 50));
        form->Show();
        Pump();
        EXPECT_EQ(form->BoundsRect(), attached ? TRect(1100, 100, 1400, 300) : TRect(0, 0, 300, 200));
        delete form;
    }
}

TEST_F(RzFormStateTest, MaximisedFormReopensMaximisedOverItsNormalRectangle) {
    TForm* form = StateForm(bsSizeable, Rect(40, 50, 340, 250));
    form->Show();
    Pump();
    form->SetWindowState(wsMaximized);
    Pump();
    form->Close();
    Pump();
    delete form;
    EXPECT_TRUE(FStore->ReadBool("MainFormState", "Maximized", false));
    // 340 is the normal right edge; the maximised window's edge must not be saved in its place.
    EXPECT_EQ(FStore->ReadInteger("MainFormState", "Right", 0), 340);

    form = StateForm(bsSizeable, Rect(0, 0, 100, 100));
    form->Show();
    Pump();
    EXPECT_EQ(form->WindowState(), wsMaximized);
    // Leaving the maximised state shows whether the stored rectangle became the normal one, not
    // the 100 by 100 the form was built with.
    form->SetWindowState(wsNormal);
    Pump();
    EXPECT_EQ(form->BoundsRect(), TRect(40, 50, 340, 250));
    delete form;
}

// The first run keeps the form's own placement rule; once a state is saved the stored one rules.
TEST_F(RzFormStateTest, DesignedPositionFromTheSecondRunOn) {
    for (TPosition expected : {poScreenCenter, poDesigned}) {
        TForm* form = StateForm(bsSizeable, Rect(40, 50, 340, 250));
        form->Position = poScreenCenter;
        // The rule is checked before Show, since it has to be settled before the window is placed.
        form->Created();
        EXPECT_EQ(form->Position, expected);
        form->Show();
        Pump();
        form->Close();
        Pump();
        delete form;
    }
}

TEST_F(RzFormStateTest, ChainedHandlersStillRun) {
    // Not built by StateForm, because the form's handlers must be in place before the component is
    // made and chains to them.
    auto* form = new TForm(FOwner.get());
    form->SetName("Main");
    int shows = 0, closes = 0;
    form->OnShow = [&](TObject*) { ++shows; };
    form->OnClose = [&](TObject*, TCloseAction& A) {
        ++closes;
        EXPECT_EQ(A, caHide);
    };
    form->BeginLoading();
    auto* state = new TRzFormState(form);
    form->EndLoading();
    state->SetRegIniFile(FStore);
    int restored = 0;
    state->OnRestoreState = [&](TObject*) { ++restored; };
    form->Show();
    Pump();
    form->Close();
    Pump();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(FStore->ReadBool("MainFormState", "Saved", false));
    delete state; // gives the form its own handlers back
    form->Show();
    Pump();
    // The form's own handler counts again, while restored stays at 1 because the component is
    // gone.
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(restored, 1);
    delete form;
}

// A store that cannot be written shows its error once; nothing is written and the event still fires.
TEST_F(RzFormStateTest, StoreErrorsAreShown) {
    // The folder does not exist, so writing fails; the check further down makes sure saving did
    // not create it.
    FStore->SetPath(FTemp / "missing/state.ini");
    TRzFormState* state = nullptr;
    TForm* form = StateForm(bsSizeable, Rect(40, 50, 340, 250), &state);
    // Makes the window without showing the form, so SaveState can be called directly.
    form->HandleNeeded();
    int saved = 0;
    state->OnSaveState = [&](TObject*) { ++saved; };
    std::string text;
    // Queued before SaveState, which does not return until its message box is closed.
    Script({ReadMessage(text)});
    state->SaveState();
    EXPECT_NE(text.find("missing/state.ini"), std::string::npos) << text;
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(std::filesystem::exists(FTemp / "missing"));

    state->SetRegIniFile(nullptr);
    text.clear();
    Script({ReadMessage(text)});
    state->SaveState();
    EXPECT_EQ(text, "Cannot save Form State--No TRzRegIniFile component specified");
    // Unlike a failed write, a missing store ends the save before the event fires.
    EXPECT_EQ(saved, 1);
    delete form;
}

namespace {

// Rows of a bitmap: '.' the key colour (white, also the bottom-left pixel), '#' black.
std::unique_ptr<TBitmap> Shape(const std::vector<std::string>& Rows) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    // The first row sets the width, so Rows must not be empty and its rows must be equally long.
    bitmap->SetSize(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()));
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x)
            bitmap->Canvas()->SetPixels(x, y, Rows[y][x] == '#' ? clBlack : clWhite);
    return bitmap;
}

} // namespace

TEST_F(RzFormStateTest, RegionFromPictureKeepsTheRightmostColumn) {
    auto* form = new TForm(FOwner.get());
    auto* shape = new TRzFormShape(form);
    EXPECT_EQ(form->BorderStyle(), bsNone);
    // Each row ends in '#', so its last run meets the bitmap's edge with no key pixel to close it.
    const std::vector<std::string> rows = {"..##.#", "######", "#....#", ".....#"};
    auto bitmap = Shape(rows);
    win::HRGN region = shape->GetRegionFromBitmap(bitmap.get());
    ASSERT_NE(region, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(win::PtInRegion(region, x, y) != 0, rows[y][x] == '#') << x << "," << y;
    // The caller owns the returned region and must free it.
    win::DeleteObject(win::ToObject(region));
    auto blank = Shape({"...", "..."});
    // A picture of nothing but the key colour gives no region at all.
    EXPECT_EQ(shape->GetRegionFromBitmap(blank.get()), nullptr);
    delete form;
    // The owner must be a form.
    EXPECT_THROW(TRzFormShape(FOwner.get()), EInvalidCast);
}

TEST_F(RzFormStateTest, ShapedFormIsCutOnShowAndDraggedByItsPicture) {
    auto* form = new TForm(FOwner.get());
    form->SetBounds(100, 100, 60, 40);
    auto* shape = new TRzFormShape(form);
    shape->SetParent(form);
    // The key colour is the bottom-left pixel's: the right half is the window.
    auto bitmap = Shape(std::vector<std::string>(40, std::string(30, '.') + std::string(30, '#')));
    shape->Picture()->Assign(bitmap.get());
    int shown = 0;
    shape->OnFormShow = [&](TObject*) { ++shown; };
    form->Show();
    Pump();
    EXPECT_EQ(shown, 1);
    // GetWindowRgn copies into an existing region, so an empty one is made first. It returns 0
    // when the window has none.
    win::HRGN region = win::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(win::GetWindowRgn(form->Handle(), region), 0);
    EXPECT_FALSE(win::PtInRegion(region, 29, 10));
    EXPECT_TRUE(win::PtInRegion(region, 30, 10));
    EXPECT_TRUE(win::PtInRegion(region, 59, 39));
    win::DeleteObject(win::ToObject(region));
    std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
    Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/rz_form_shape.png");

    // Pressing the button starts a drag inside Pump, so the move and release wait for the loop to
    // fall idle. The hook removes itself first and so runs once.
    win::SetLoopIdleHook([&] {
        win::SetLoopIdleHook(nullptr);
        Display().MouseMove(140 + 25, 110 + 15);
        Display().MouseUp();
    });
    // This is 40, 10 within the form, in the black half that belongs to the window.
    Display().MouseMove(140, 110);
    Display().MouseDown();
    Pump();
    win::SetLoopIdleHook(nullptr);
    Pump();
    // The mouse moved by 25 and 15, taking the form from 100, 100 to 125, 115.
    EXPECT_EQ(form->Left(), 125);
    EXPECT_EQ(form->Top(), 115);
    delete form;
}
