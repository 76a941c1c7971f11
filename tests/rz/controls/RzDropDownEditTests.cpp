// The drop-down edits: the date-time edit read as typed, stepped by keys and set from its calendar
// and clock, and the expand edit widening while in use.
#include "rz/controls/RzColorEdit.h"
#include "rz/controls/RzDateTimeEdit.h"
#include "rz/controls/RzEdit.h"
#include "rz/controls/RzPopupPanel.h"
#include "tests/rz/controls/RzEditFixture.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/LocaleTestSupport.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace win;

TDateTime GToday = 0;
TDateTime ReadToday() {
    return GToday;
}

// A form with the date-time edit under test and a second edit to move the focus to. Steps given to
// Script run while a drop-down is open, so they have to be queued before the call or click that
// opens it.
class RzDropDownEditTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        GToday = EncodeDate(2008, 6, 20) + EncodeTime(9, 15, 0, 0);
        SetWallClock(ReadToday);
        FLocale = std::make_unique<testing_support::TPinnedLocale>();
        // Set after the locale is pinned, so this format stands whatever the pin puts in place.
        ShortDateFormat = "d/M/yyyy";
        Form = new TForm(FOwner.get());
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 400, 300);
        Form->Show();
        Edit = Child<TRzDateTimeEdit>(Form, "When", Rect(10, 10, 130, 31));
        // Focusing this edit makes the one under test lose the focus, which is when typed text is
        // rewritten in the short format.
        Other = Child<TRzEdit>(Form, "Other", Rect(10, 260, 130, 281));
        Pump();
    }
    void TearDown() override {
        FLocale.reset();
        SetWallClock(nullptr);
        DialogTest::TearDown();
    }
    // Sends each character as a key press carrying its text. The slash needs a key code of its
    // own, because its character code, 0x2F, is the Help key among the virtual keys.
    void TypeText(const std::string& S) {
        for (char C : S)
            Display().KeyPress(static_cast<unsigned char>(C) == '/' ? kPunctuationKey : C, std::string(1, C));
        Pump();
    }
    void Press(unsigned Vk) {
        Display().KeyPress(Vk);
        Pump();
    }
    void SavePng(const std::string& Name) {
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }
    // Clicks the middle of R, which is in the client coordinates of C: a rectangle from 10 to 30
    // is clicked at 20.
    void ClickArea(TControl* C, TRect R) { ClickAt(C, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }
    std::unique_ptr<testing_support::TPinnedLocale> FLocale;
    TForm* Form = nullptr;
    TRzDateTimeEdit* Edit = nullptr;
    TRzEdit* Other = nullptr;
};

TEST_F(RzDropDownEditTest, ATypedDateIsReadAsTypedAndShownInTheShortFormat) {
    std::vector<TDateTime> reported;
    Edit->OnDateTimeChange = [&](TObject*, TDateTime d) { reported.push_back(d); };
    Edit->SetFocus();
    Pump();
    TypeText("3/4");
    // After "3" the rest is today's, giving 3 June; the slash changes nothing; "4" makes it 3
    // April. Three keys therefore give two reports.
    EXPECT_EQ(reported, (std::vector<TDateTime>{EncodeDate(2008, 6, 3), EncodeDate(2008, 4, 3)}))
        << "one report per change of the day";
    Other->SetFocus();
    Pump();
    EXPECT_EQ(Edit->Text(), "3/4/2008");
    EXPECT_EQ(Edit->Date(), EncodeDate(2008, 4, 3));
    // Leaving the edit rewrites its text, but the day stays the same, so there is no third report.
    EXPECT_EQ(reported.size(), 2u);

    Edit->SetFocus();
    Pump();
    Press(VK_UP);
    Press(VK_PRIOR);
    // The two keys together move 3 April on by one day and one month.
    EXPECT_EQ(Edit->Text(), "4/5/2008");
    TypeText("+");
    EXPECT_EQ(Edit->Text(), "5/5/2008") << "+ steps a day instead of typing";
}

TEST_F(RzDropDownEditTest, TheCalendarSetsAndClearsTheDate) {
    // Set before the handler is attached, so that only the calendar's changes are recorded.
    Edit->SetDate(EncodeDate(2008, 6, 10));
    std::vector<TDateTime> reported;
    Edit->OnDateTimeChange = [&](TObject*, TDateTime d) { reported.push_back(d); };
    Edit->SetFocus();
    Pump();
    Script({[&] {
        TRzCalendar* cal = Edit->DroppedCalendar();
        // A failed ASSERT leaves only this lambda, not the test, so the checks after DoDropDown
        // still run.
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->Date(), EncodeDate(2008, 6, 10));
        SavePng("rz_date_edit_dropped.png");
        // Columns count from 0 and the weeks from row 1. 1 June 2008 is a Sunday, so this cell is
        // 1 + 2 * 7 + 3 = 18.
        ClickArea(cal, cal->CellRect(3, 3));
    }});
    Edit->DoDropDown();
    Pump();
    // Row 3, column 3 of June 2008 with Sunday first is the 18th.
    EXPECT_EQ(reported, std::vector<TDateTime>{EncodeDate(2008, 6, 18)});
    EXPECT_EQ(Edit->Text(), "18/6/2008");

    Script({[&] {
        TRzCalendar* cal = Edit->DroppedCalendar();
        ASSERT_NE(cal, nullptr);
        ClickArea(cal, cal->AreaRect(caClearButton));
    }});
    Edit->DoDropDown();
    Pump();
    EXPECT_EQ(Edit->Text(), "");
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported.back(), 0) << "Clear reports no date";
}

TEST_F(RzDropDownEditTest, ATimeEditStepsByTheHourAndTakesTheClocksTime) {
    // Giving the edit a time is enough to make it show times instead of dates.
    Edit->SetTime(EncodeTime(10, 30, 0, 0));
    Edit->SetFocus();
    Pump();
    EXPECT_EQ(Edit->Text(), "10:30 AM");
    TypeText("+");
    EXPECT_EQ(Edit->Text(), "11:30 AM") << "+ advances the hour";
    TypeText("-");
    Press(VK_UP);
    // Minus takes 11:30 back to 10:30, and Up then adds a minute.
    EXPECT_EQ(Edit->Text(), "10:31 AM");
    // The display keeps a running count, so the test compares with the count before the key.
    const int beeps = Display().Beeps();
    TypeText("x");
    EXPECT_EQ(Display().Beeps(), beeps + 1) << "letters other than A, M and P are refused";

    // Two steps share one drop-down: the first leaves the clock open with a new time, and the
    // second clicks its set area. Each step asks the edit for the clock again.
    Script({[&] {
                TRzTimePicker* clock = Edit->DroppedTimePicker();
                ASSERT_NE(clock, nullptr);
                SavePng("rz_time_edit_dropped.png");
                clock->SetTime(EncodeTime(14, 5, 0, 0));
            },
            [&] {
                TRzTimePicker* clock = Edit->DroppedTimePicker();
                ASSERT_NE(clock, nullptr);
                ClickArea(clock, clock->SetRect());
            }});
    Edit->DoDropDown();
    Pump();
    EXPECT_EQ(Edit->Time(), EncodeTime(14, 5, 0, 0));
    EXPECT_EQ(Edit->Text(), "2:05 PM");
}

TEST_F(RzDropDownEditTest, TheColourEditTakesThePickersChoice) {
    auto* well = Child<TRzColorEdit>(Form, "Well", Rect(10, 100, 110, 122));
    Pump();
    int changes = 0;
    well->OnChange = [&](TObject*) { ++changes; };
    constexpr int kPicked = 5;
    auto pick = [&] {
        TRzColorPicker* picker = well->DroppedPicker();
        ASSERT_NE(picker, nullptr);
        SavePng("rz_color_edit_dropped.png");
        // Looks for the cell row by row through HitTest, so the test needs no knowledge of the
        // picker's layout. The first hit lies on the cell's top edge, and the 2 pixels added move
        // the click inside. The return ends the search; without it every pixel of the cell would
        // be clicked.
        for (int y = 0; y < picker->Height(); ++y)
            for (int x = 0; x < picker->Width(); ++x)
                if (picker->HitTest(x, y) == kPicked) return ClickAt(picker, x + 2, y + 2);
        ADD_FAILURE() << "no cell " << kPicked;
    };
    Script({pick});
    ClickAt(well, 20, 10);
    Pump();
    EXPECT_EQ(well->SelectedColor(), TRzColorPicker::TableColor(kPicked));
    EXPECT_EQ(changes, 1);

    // The picker is opened a second time with a colour already chosen, so Escape has something to
    // lose: both the colour and the count of changes must stay.
    Script({[&] { Display().KeyPress(VK_ESCAPE); }});
    ClickAt(well, 20, 10);
    Pump();
    EXPECT_EQ(well->SelectedColor(), TRzColorPicker::TableColor(kPicked)) << "Escape changes nothing";
    EXPECT_EQ(changes, 1);
}

TEST_F(RzDropDownEditTest, AnExpandEditWidensWhileFocused) {
    auto* wide = Child<TRzExpandEdit>(Form, "Wide", Rect(10, 100, 90, 121));
    wide->SetExpandOn(etFocus);
    // The edit starts 80 pixels wide, from 10 to 90, and must return to that width when the focus
    // goes.
    wide->SetExpandedWidth(200);
    Pump();
    wide->SetFocus();
    Pump();
    EXPECT_EQ(wide->Width(), 200);
    Other->SetFocus();
    Pump();
    EXPECT_EQ(wide->Width(), 80);

    wide->SetExpandOn(etMouseButton2Click);
    // The click comes after the switch to the right button, so neither it nor the focus may widen
    // the edit now.
    ClickAt(wide, 10, 10);
    Pump();
    EXPECT_EQ(wide->Width(), 80) << "a left click does not widen";
    // Display takes screen coordinates, hence the conversion. The point is 10 pixels in from the
    // left, so it lies inside the edit at 80 pixels as well as at 200.
    Display().Click(wide->ClientToScreen(TPoint(10, 10)).X, wide->ClientToScreen(TPoint(10, 10)).Y,
                    win::backend::MouseButton::Right);
    Pump();
    EXPECT_EQ(wide->Width(), 200);
    EXPECT_TRUE(wide->Focused());
    Display().Click(wide->ClientToScreen(TPoint(10, 10)).X, wide->ClientToScreen(TPoint(10, 10)).Y,
                    win::backend::MouseButton::Right);
    Pump();
    EXPECT_EQ(wide->Width(), 80) << "a second right click narrows it again";
}

} // namespace
