// The check list's themed look with a recording stand-in for the visual-styles library: the glyph
// element each item draws for its state and enabled flag.
#include "rz/controls/RzChkLst.h"
#include "tests/rz/base/RzThemeStandIn.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using rz_test::ThemeStandIn;

class RzThemedListTest : public RzControlsTest {
protected:
    void SetUp() override {
        RzControlsTest::SetUp();
        FreeThemeServices(); // a service made before the stand-in knows of no themes
        FStandIn = std::make_unique<ThemeStandIn>();
        ASSERT_TRUE(ThemeServices()->ThemesEnabled());
    }
    void TearDown() override {
        FreeThemeServices();
        FStandIn.reset();
        RzControlsTest::TearDown();
    }
    std::set<std::pair<int, int>> Drawn() {
        // A set drops repeats: an item painted twice in one pump still gives one pair.
        std::set<std::pair<int, int>> Out;
        for (const auto& C : FStandIn->CallsOf("DrawThemeBackground"))
            Out.emplace(C.Part, C.State);
        FStandIn->Calls.clear();
        return Out;
    }
    template <class T> static std::pair<int, int> Of(T Value) {
        const TThemedElementDetails D = GetElementDetails(Value);
        return {D.Part, D.State};
    }
    std::unique_ptr<ThemeStandIn> FStandIn;
};

TEST_F(RzThemedListTest, EachItemDrawsTheThemedCheckBoxOfItsStateAndFlag) {
    struct TCase {
        TCheckBoxState State;
        bool Enabled;
        TThemedButton Element;
    } Cases[] = {
        {cbUnchecked, true, tbCheckBoxUncheckedNormal}, {cbChecked, true, tbCheckBoxCheckedNormal},
        {cbGrayed, true, tbCheckBoxMixedNormal},        {cbUnchecked, false, tbCheckBoxUncheckedDisabled},
        {cbChecked, false, tbCheckBoxCheckedDisabled},  {cbGrayed, false, tbCheckBoxMixedDisabled},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Element));
        auto* L = Make<TRzCheckList>(FHost, Rect(0, 0, 120, 60));
        L->Add("Item");
        L->SetItemState(0, C.State);
        L->SetItemEnabled(0, C.Enabled);
        Pump();
        // Throws away what creation and the state changes drew, so only the repaint forced by
        // Invalidate is compared.
        Drawn();
        L->Invalidate();
        Pump();
        EXPECT_EQ(Drawn(), (std::set<std::pair<int, int>>{Of(C.Element)}));
        delete L;
    }
}

} // namespace
