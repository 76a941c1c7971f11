// The colour combo and list boxes with the installed colour dialog: their custom item opens it, the
// user's clicks in it choose the colour, and a cancelled dialog leaves the custom colour as it was.

#include "skin/boxes/SkinPickerComboBoxes.h"
#include "skin/boxes/SkinPickerListBoxes.h"
#include "skin/controls/SkinButton.h"
#include "skin/extra/InstallSkinExtras.h"
#include "skin/extra/SkinColorDialog.h"
#include "tests/skin/extra/PickerTestSupport.h"

#include "platform/win/Keys.h"

#include <gtest/gtest.h>

namespace {

using namespace skin_pickers_test;

// The steps to take inside the dialog are handed to Script before the key or click that opens it.
// Each step looks up its control only when it runs, because Dialog() reads the form that is active
// at that moment.
class ColorPickersTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        InstallSkinExtras();
    }
    void TearDown() override {
        // The installed dialog is held outside the fixture, so it is cleared here to keep it from
        // reaching later tests.
        SkinColorDialog() = nullptr;
        PickerTest::TearDown();
    }
    static TForm* Dialog() { return dynamic_cast<TForm*>(Screen->ActiveForm()); }
    // Returns the first component of type T that Wanted accepts, or simply the first of that type
    // when no test is given, and null if there is none. A dialog must be active.
    template <class T> static T* Find(const std::function<bool(T*)>& Wanted = nullptr) {
        for (int I = 0; I < Dialog()->ComponentCount(); ++I)
            if (auto* C = dynamic_cast<T*>(Dialog()->Components(I)); C && (!Wanted || Wanted(C))) return C;
        return nullptr;
    }
    // Clicks the basic colour Number in the open dialog.
    void PickBasic(int Number) {
        auto* Grid = Find<TspSkinColorGrid>();
        // A failed ASSERT leaves only this helper, so the script's next step still runs.
        ASSERT_NE(Grid, nullptr);
        const TRect R = Grid->CellRect(Number);
        ClickAt(Grid, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    void Button(const std::string& Caption) {
        auto* B = Find<TspSkinButton>([&](TspSkinButton* B) { return B->Caption() == Caption; });
        ASSERT_NE(B, nullptr) << Caption;
        ClickAt(B, 5, 5);
    }
    control_test::TEventLog Log;
};

TEST_F(ColorPickersTest, TheCustomItemOfTheComboOpensTheDialog) {
    auto* C = Place<TspSkinColorComboBox>(TRect{10, 10, 170, 30});
    C->HandleNeeded();
    C->SetExStyle(kDefaultColorBoxStyle + spcbCustomColor);
    C->SetSelected(0x102030);
    // The handlers are attached after SetSelected, so the log holds only what the dialog brings
    // about.
    C->OnClick = Log.Notify("OnClick");
    C->OnChange = Log.Notify("OnChange");
    C->SetFocus();
    Pump();
    Script({[&] { PickBasic(10); }, [&] { Button("OK"); }});
    Display().KeyPress(win::VK_RETURN);
    Pump();
    EXPECT_EQ(C->Selected(), kBasicColors[9]);
    EXPECT_EQ(C->ItemIndex(), 0);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"OnClick", "OnChange"}));
    // Cancelled: nothing changes and nothing fires.
    Log.Clear();
    // Cell 3 is picked before Cancel, so the test shows that a choice made in the dialog stays
    // there until OK.
    Script({[&] { PickBasic(3); }, [&] { Button("Cancel"); }});
    Display().KeyPress(win::VK_RETURN);
    Pump();
    EXPECT_EQ(C->Selected(), kBasicColors[9]);
    EXPECT_TRUE(Log.Events.empty());
}

TEST_F(ColorPickersTest, ADoubleClickOnTheListsCustomItemOpensTheDialog) {
    auto* L = Place<TspSkinColorListBox>(TRect{10, 10, 170, 200});
    L->HandleNeeded();
    L->SetExStyle({spcbStandardColors, spcbCustomColor});
    L->OnListBoxClick = Log.Notify("OnListBoxClick");
    Pump();
    Log.Clear();
    Script({[&] { PickBasic(1); }, [&] { Button("OK"); }});
    const TRect R = L->ListBox()->ItemRect(0);
    // The item's rectangle is in the list box's own coordinates, while the display takes the mouse
    // in screen coordinates.
    const TPoint P = L->ListBox()->ClientToScreen(TPoint{R.Left + 30, (R.Top + R.Bottom) / 2});
    Display().DoubleClick(P.X, P.Y);
    Pump();
    EXPECT_EQ(L->GetColor(0), kBasicColors[0]);
    EXPECT_EQ(Log.Events.back(), "OnListBoxClick");
}

} // namespace
