// The buttons' themed looks with the recording stand-in for the visual-styles library: which element
// each state draws (no pixels of the elements).
#include "rz/base/RzButton.h"
#include "rz/base/RzControlButton.h"
#include "rz/base/RzGlyphButton.h"
#include "tests/rz/base/RzThemeStandIn.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include <gtest/gtest.h>

namespace {

using rz_test::ThemeStandIn;
using Elements = std::vector<std::pair<int, int>>;

class RzThemedButtonTest : public RzControlsTest {
protected:
    void SetUp() override {
        RzControlsTest::SetUp();
        FreeThemeServices();
        FStandIn = std::make_unique<ThemeStandIn>();
        ASSERT_TRUE(ThemeServices()->ThemesEnabled());
    }
    void TearDown() override {
        FreeThemeServices();
        FStandIn.reset();
        RzControlsTest::TearDown();
    }
    // Takes the recorded draws as part and state pairs and empties the log, so each call reports
    // only what was drawn since the last one. The theme class is not in the pair.
    Elements Drawn() {
        Elements Out;
        for (const auto& C : FStandIn->CallsOf("DrawThemeBackground"))
            Out.emplace_back(C.Part, C.State);
        FStandIn->Calls.clear();
        return Out;
    }
    // Turns a themed element constant into the same part and state pair that Drawn() returns, so
    // the two compare directly.
    template <class T> static std::pair<int, int> Of(T Value) {
        const TThemedElementDetails D = GetElementDetails(Value);
        return {D.Part, D.State};
    }
    // The order matters: the check box and radio tests use these values as indexes 0 to 3 into
    // their arrays of expected elements.
    enum Look { Away, Over, Pressing, Disabled };
    // Brings Control (at 20, 20) into the look and returns the elements of its repaint.
    Elements Show(TControl* Control, Look L) {
        // Also enables the control again after an earlier Disabled look, which Show leaves in
        // force when it returns.
        Control->SetEnabled(L != Disabled);
        // Parks the pointer off the control first, so a hover left from the previous look cannot
        // carry over.
        Display().MouseMove(250, 150);
        Pump();
        if (L == Over || L == Pressing) Display().MouseMove(24, 24);
        if (L == Pressing) Display().MouseDown();
        Pump();
        // Discards what was drawn on the way into the look. Only the repaint forced by Invalidate
        // is then returned.
        Drawn();
        Control->Invalidate();
        Pump();
        Elements E = Drawn();
        // The button is let go away from the control, so the press does not end as a click that
        // would toggle a check box or select a radio button.
        if (L == Pressing) {
            Display().MouseMove(250, 150);
            Display().MouseUp();
            Pump();
        }
        return E;
    }
    std::unique_ptr<ThemeStandIn> FStandIn;
};

TEST_F(RzThemedButtonTest, PushButtonElementPerState) {
    auto* B = Make<TRzButton>(FHost, Rect(20, 20, 95, 45));
    const std::pair<Look, TThemedButton> Cases[] = {{Away, tbPushButtonNormal},
                                                    {Over, tbPushButtonHot},
                                                    {Pressing, tbPushButtonPressed},
                                                    {Disabled, tbPushButtonDisabled}};
    for (const auto& [L, E] : Cases)
        EXPECT_EQ(Show(B, L), Elements{Of(E)}) << L;
    // The loop ended with the Disabled look, and the button has to be enabled before it can take
    // the focus.
    B->SetEnabled(true);
    B->SetFocus();
    EXPECT_EQ(Show(B, Away), Elements{Of(tbPushButtonDefaulted)});
    // With a group index the button can stay down, so it draws the pressed element even with the
    // pointer away.
    B->SetGroupIndex(1);
    B->SetDown(true);
    EXPECT_EQ(Show(B, Away), Elements{Of(tbPushButtonPressed)});
}

TEST_F(RzThemedButtonTest, CheckBoxAndRadioElementPerStateAndLook) {
    auto* C = Make<TRzCheckBox>(FHost, Rect(20, 20, 135, 37));
    const std::pair<TCheckBoxState, std::array<TThemedButton, 4>> Boxes[] = {
        {cbUnchecked,
         {tbCheckBoxUncheckedNormal, tbCheckBoxUncheckedHot, tbCheckBoxUncheckedPressed,
          tbCheckBoxUncheckedDisabled}},
        {cbChecked,
         {tbCheckBoxCheckedNormal, tbCheckBoxCheckedHot, tbCheckBoxCheckedPressed,
          tbCheckBoxCheckedDisabled}},
        {cbGrayed,
         {tbCheckBoxMixedNormal, tbCheckBoxMixedHot, tbCheckBoxMixedPressed, tbCheckBoxMixedDisabled}}};
    for (const auto& [State, Expected] : Boxes)
        for (const Look L : {Away, Over, Pressing, Disabled}) {
            C->InitState(State);
            EXPECT_EQ(Show(C, L), Elements{Of(Expected[L])}) << State << " " << L;
        }
    // The radio button takes the same place, so the check box has to go first or both would lie
    // under the pointer at (24, 24).
    delete C;
    auto* R = Make<TRzRadioButton>(FHost, Rect(20, 20, 135, 37));
    const std::pair<bool, std::array<TThemedButton, 4>> Radios[] = {
        {false,
         {tbRadioButtonUncheckedNormal, tbRadioButtonUncheckedHot, tbRadioButtonUncheckedPressed,
          tbRadioButtonUncheckedDisabled}},
        {true,
         {tbRadioButtonCheckedNormal, tbRadioButtonCheckedHot, tbRadioButtonCheckedPressed,
          tbRadioButtonCheckedDisabled}}};
    for (const auto& [Checked, Expected] : Radios)
        for (const Look L : {Away, Over, Pressing, Disabled}) {
            R->SetEnabled(true);
            R->SetChecked(Checked);
            EXPECT_EQ(Show(R, L), Elements{Of(Expected[L])}) << Checked << " " << L;
        }
}

TEST_F(RzThemedButtonTest, ControlButtonElementPerStyleAndLook) {
    auto* B = Make<TRzControlButton>(FHost, Rect(20, 20, 37, 41));
    struct Case {
        TRzControlButtonStyle Style;
        Elements Normal, Hot, Pressed, Disabled;
    };
    // The sideways arrows use the horizontal spin elements: left draws the "down" one and right
    // the "up" one.
    const Case Cases[] = {
        {cbsNone,
         {Of(tsThumbBtnHorzNormal)},
         {Of(tsThumbBtnHorzHot)},
         {Of(tsThumbBtnHorzPressed)},
         {Of(tsThumbBtnHorzDisabled)}},
        {cbsUp, {Of(tsUpNormal)}, {Of(tsUpHot)}, {Of(tsUpPressed)}, {Of(tsUpDisabled)}},
        {cbsDown, {Of(tsDownNormal)}, {Of(tsDownHot)}, {Of(tsDownPressed)}, {Of(tsDownDisabled)}},
        {cbsLeft,
         {Of(tsDownHorzNormal)},
         {Of(tsDownHorzHot)},
         {Of(tsDownHorzPressed)},
         {Of(tsDownHorzDisabled)}},
        {cbsRight, {Of(tsUpHorzNormal)}, {Of(tsUpHorzHot)}, {Of(tsUpHorzPressed)}, {Of(tsUpHorzDisabled)}},
        {cbsDropDown,
         {Of(tcDropDownButtonNormal)},
         {Of(tcDropDownButtonHot)},
         {Of(tcDropDownButtonPressed)},
         {Of(tcDropDownButtonDisabled)}},
    };
    for (const Case& C : Cases) {
        B->SetStyle(C.Style);
        EXPECT_EQ(Show(B, Away), C.Normal) << C.Style;
        EXPECT_EQ(Show(B, Over), C.Hot) << C.Style;
        EXPECT_EQ(Show(B, Pressing), C.Pressed) << C.Style;
        EXPECT_EQ(Show(B, Disabled), C.Disabled) << C.Style;
    }
    // Flat and at rest: no button element, only a fill and the modern arrow (whose colour is probed
    // from the drop-down element).
    B->SetStyle(cbsUp);
    // Flat affects only the resting look here: under the pointer the button draws its usual hot
    // element again.
    B->SetFlat(true);
    EXPECT_EQ(Show(B, Away), Elements{Of(tcDropDownButtonNormal)});
    EXPECT_EQ(Show(B, Over), Elements{Of(tsUpHot)});
}

} // namespace
