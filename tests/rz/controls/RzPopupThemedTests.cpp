// The themed looks of the calendar, the time picker and the popup host with the recording stand-in
// for the visual-styles library: which elements each draws, in order.
#include "rz/controls/RzCalendar.h"
#include "rz/controls/RzPopupPanel.h"
#include "rz/controls/RzTimePicker.h"
#include "tests/rz/base/RzThemeStandIn.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include <gtest/gtest.h>

namespace {

using rz_test::ThemeStandIn;
using namespace win;

class RzPopupThemedTest : public RzControlsTest {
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
    // Pumps before clearing the record, so paints still pending from earlier changes are not
    // counted with the forced one.
    std::vector<std::pair<int, int>> Repaint(TWinControl* C) {
        Pump();
        FStandIn->Calls.clear();
        RedrawWindow(C->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        std::vector<std::pair<int, int>> Out;
        for (const auto& Call : FStandIn->CallsOf("DrawThemeBackground"))
            Out.emplace_back(Call.Part, Call.State);
        return Out;
    }
    // Drops the element's class, so a match means equal part and state numbers only.
    template <class T> static std::pair<int, int> Of(T Value) {
        const TThemedElementDetails D = GetElementDetails(Value);
        return {D.Part, D.State};
    }
    std::unique_ptr<ThemeStandIn> FStandIn;
};

TEST_F(RzPopupThemedTest, CalendarClockAndPopupDrawTheirElements) {
    auto* cal = Make<TRzCalendar>(FHost, Rect(0, 0, 150, 160));
    EXPECT_EQ(Repaint(cal),
              (std::vector<std::pair<int, int>>{Of(teEditRoot), Of(thHeaderRoot), Of(tbPushButtonNormal),
                                                Of(tbPushButtonNormal), Of(ttbSeparatorVertNormal),
                                                Of(ttbSeparatorVertNormal)}));
    cal->SetElements(cal->Elements() + ceWeekNumbers - ceTodayButton - ceClearButton);
    EXPECT_EQ(Repaint(cal),
              (std::vector<std::pair<int, int>>{Of(teEditRoot), Of(thHeaderRoot), Of(ttbSeparatorVertNormal),
                                                Of(ttbSeparatorNormal)}))
        << "the week column's line stands upright";

    auto* clock = Make<TRzTimePicker>(FHost, Rect(150, 0, 300, 190));
    // An afternoon time, so the second of the two radio buttons is the checked one.
    clock->SetTime(EncodeTime(15, 0, 0, 0));
    clock->SetShowSetButton(true);
    EXPECT_EQ(Repaint(clock),
              (std::vector<std::pair<int, int>>{Of(teEditRoot), Of(thHeaderRoot), Of(ttbSeparatorVertNormal),
                                                Of(tbRadioButtonUncheckedNormal),
                                                Of(tbRadioButtonCheckedNormal), Of(tbPushButtonNormal)}));

    auto* host = Make<TRzPopupPanel>(FHost, Rect(0, 0, 60, 40));
    // A hidden window would get no paint from RedrawWindow and the record would stay empty.
    host->SetVisible(true);
    EXPECT_EQ(Repaint(host), (std::vector<std::pair<int, int>>{Of(tsThumbBtnHorzPressed)}));
}

} // namespace
