/*
 * Drives a date edit by keystrokes, its popup calendar and direct calls, with the locale and
 * today's date fixed. The fixture builds the edit and a second field that can take the focus, and
 * logs the edit's date as text at each OnDateChange. The edit's mask is set when it is created or
 * when loading ends, so a test that switches the locale makes a new edit with Renew before typing.
 * Dates are compared as yyyy-mm-dd, whatever the locale's own order. Input is followed by Pump so
 * that its messages are handled before the result is read.
 */
#include "skin/controls/SkinSpeedButton.h"
#include "skin/extra/SkinDateEdit.h"
#include "tests/skin/extra/PickerTestSupport.h"
#include "tests/support/LocaleTestSupport.h"

#include "platform/gui/StdCtrls.h"
#include "platform/win/Keys.h"

#include <gtest/gtest.h>

namespace {

using namespace skin_pickers_test;

// A TDateTime counts days, so the added 0.25 makes it six in the morning of 15 June 2026; today
// thus carries a time part as the real clock would.
TDateTime FixedToday() {
    return EncodeDate(2026, 6, 15) + 0.25;
}

class DateEditTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        FSession->Clock().SetReadStep(0);
        SetWallClock(FixedToday);
        skin_boxes_test::UseDropDownMonitor(Display());
        Pump();
        Edit = new TspSkinDateEdit(FOwner.get());
        Edit->SetParent(Form);
        Edit->SetBounds(10, 10, 120, 20);
        // The date is read back from the edit inside the handler, so the log shows what a listener
        // sees at that moment.
        Edit->OnDateChange = [this](TObject*) { Changes.push_back(Text(Edit->Date())); };
        Other = new TEdit(FOwner.get());
        Other->SetParent(Form);
        Other->SetBounds(10, 200, 50, 20);
        Edit->SetFocus();
        Pump();
    }
    void TearDown() override {
        // The wall clock is replaced for the whole program, not just for this fixture, so it has
        // to be put back after each test.
        SetWallClock(nullptr);
        PickerTest::TearDown();
    }
    // A fresh edit for the locale as it is now, focused and empty.
    void Renew() {
        // The old edit goes first because the new one takes the same place on the form. Changes is
        // not cleared, so entries logged before stay in it.
        delete Edit;
        SetUp2();
    }
    void SetUp2() {
        Edit = new TspSkinDateEdit(FOwner.get());
        Edit->SetParent(Form);
        Edit->SetBounds(10, 10, 120, 20);
        Edit->OnDateChange = [this](TObject*) { Changes.push_back(Text(Edit->Date())); };
        Edit->SetFocus();
        Pump();
    }
    // Empties the field, puts the caret at the start with nothing selected and sends real
    // keystrokes, so the edit's own filter decides what gets in. The returned text keeps the
    // mask's separators and blanks.
    std::string TypeFromStart(const std::string& Keys) {
        Edit->SetText("");
        Edit->SetSelStart(0);
        Edit->SetSelLength(0);
        Type(Keys);
        return Edit->Text();
    }
    static std::string Text(TDateTime T) { return FormatDateTime("yyyy-mm-dd", T); }
    void Leave() {
        Other->SetFocus();
        Pump();
    }

    // As a member it is constructed before SetUp runs, so the first edit already takes its mask
    // from the pinned locale.
    testing_support::TPinnedLocale Locale;
    TspSkinDateEdit* Edit = nullptr;
    TEdit* Other = nullptr;
    std::vector<std::string> Changes;
};

TEST_F(DateEditTest, TheMaskFollowsTheLocale) {
    EXPECT_EQ(Edit->EditMask(), "!99/99/0000;1; ");
    Locale.UseDayNamedMonth();
    // GetDateMask works the mask out from the locale at the time of the call, so no new edit is
    // needed here; EditMask below is read from a renewed one. In a mask, 9 is an optional digit, 0
    // a required digit and L a required letter.
    EXPECT_EQ(Edit->GetDateMask(), "!99/LLL/0000;1; ");
    Locale.UseDayNamedMonth(false);
    Renew();
    EXPECT_EQ(Edit->EditMask(), "!99/LLL/00;1; ");
    // The slash in the mask stands for the locale's date separator, which is why the text shows
    // dashes.
    EXPECT_EQ(Edit->Text(), "  -   -  ");
}

TEST_F(DateEditTest, KeystrokesKeepMonthAndDayInRange) {
    // A key that would take a field out of range is dropped and the text before it stays. In "13"
    // the 3 would make month 13, in "124" no day starts with 4, and in "1232" the 2 would make day
    // 32. "2" alone is dropped since no month starts with it.
    const struct {
        const char* Keys;
        const char* Text;
    } Cases[] = {
        {"1", "1 /  /    "},        {"2", "  /  /    "},   {"13", "1 /  /    "},   {"12", "12/  /    "},
        {"00", "0 /  /    "},       {"124", "12/  /    "}, {"1232", "12/3 /    "}, {"1231", "12/31/    "},
        {"12312005", "12/31/2005"}, {"0a", "0 /  /    "},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TypeFromStart(C.Keys), C.Text) << C.Keys;
}

TEST_F(DateEditTest, CompleteDates) {
    // IsValidText judges the form and the range of each field, not the calendar, so 31 February
    // counts as complete. Month names match in either case but must be whole, and the eleven-digit
    // numbers, too large for a 32-bit integer, must be refused rather than wrap into range.
    const struct {
        bool Named;
        const char* Text;
        bool Complete;
    } Cases[] = {
        {false, "12/31/2005", true},
        {false, "02/31/2005", true},
        {false, "13/01/2005", false},
        {false, "00/10/2005", false},
        {false, "01/00/2005", false},
        {false, "01/01/0000", false},
        {false, "1 /01/2005", false},
        {false, "01-01-2005", false},
        {true, "07-mrt-2005", true},
        {true, "07-MRT-2005", true},
        {true, "07-xyz-2005", false},
        {true, "32-mrt-2005", false},
        {true, "07-03-2005", false},
        {true, "07-ma-2005", false},
        {false, "01/01/99999999999", false},
        {false, "01/99999999999/2005", false},
        {true, "07-mrt-", false},
    };
    for (const auto& C : Cases) {
        // The same edit serves both locales without Renew, because the check reads the locale in
        // force at the call.
        if (C.Named)
            Locale.UseDayNamedMonth();
        else
            Locale.UseMonthDayYear();
        EXPECT_EQ(Edit->IsValidText(C.Text), C.Complete) << C.Text;
    }
}

TEST_F(DateEditTest, AnImpossibleDateIsNotADateAndRaisesNothing) {
    // Each key is acceptable by itself, since the day is only held to 31, so the full text goes
    // in. It names no real day, so Date() is 0 and no change is reported.
    EXPECT_NO_THROW(TypeFromStart("02312005"));
    EXPECT_EQ(Edit->Text(), "02/31/2005");
    EXPECT_EQ(Edit->Date(), 0);
    EXPECT_TRUE(Changes.empty());
    TypeFromStart("02282005");
    EXPECT_EQ(Text(Edit->Date()), "2005-02-28");
    // One entry for eight keystrokes: the change is told once the text forms a date, not while it
    // is partial.
    EXPECT_EQ(Changes, std::vector<std::string>{"2005-02-28"});
    EXPECT_NO_THROW(Leave()) << "leaving an incomplete date raises nothing either";
}

TEST_F(DateEditTest, NamedMonthsTakeTypingIntoAnEmptyFieldAndShortYears) {
    Locale.UseDayNamedMonth(false);
    Renew();
    EXPECT_EQ(TypeFromStart("07"), "07-   -  ") << "the day goes in while the month is blank";
    Type("mrt05");
    EXPECT_EQ(Edit->Text(), "07-mrt-05");
    EXPECT_EQ(Text(Edit->Date()), "2005-03-07") << "a two-digit year as the platform reads it";
    Locale.UseDayNamedMonth();
    Renew();
    TypeFromStart("31feb2005");
    EXPECT_EQ(Edit->Text(), "31-feb-2005");
    EXPECT_EQ(Edit->Date(), 0) << "31 February is no date";
}

TEST_F(DateEditTest, TheCalendarOpensBesideTheFieldInsideTheWorkArea) {
    // The work area is (0, 0)-(800, 560); the calendar is 200 x 150.
    const struct {
        // The field sits at (10, 10) in the form and is 20 high, so with the form at (100, 100)
        // the calendar goes to (110, 130). With the form at 500 it would end at 530 + 150 = 680,
        // past 560, so it opens above the field. At the right, 710 + 200 passes 800 and the left
        // becomes 600; at the left, -20 becomes 0.
        const char* Name;
        TPoint FormAt;
        TPoint Expected;
    } Cases[] = {
        {"below", {100, 100}, {110, 130}},
        {"above near the bottom", {100, 500}, {110, 510 - 150}},
        {"pushed back at the right", {700, 100}, {600, 130}},
        {"pushed back at the left", {-30, 100}, {0, 130}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Form->SetBounds(C.FormAt.X, C.FormAt.Y, Form->Width(), Form->Height());
        Pump();
        Edit->DropDown();
        TspPopupCalendar* Cal = Edit->Calendar();
        ASSERT_TRUE(Cal->Visible());
        EXPECT_EQ((TPoint{Cal->Left(), Cal->Top()}), C.Expected);
        Edit->ButtonClick(Edit);
        EXPECT_FALSE(Cal->Visible()) << "the button closes it";
    }
}

TEST_F(DateEditTest, CancelRestoresTheDateAndADayClickWritesIt) {
    Edit->SetDate(EncodeDate(2009, 8, 10));
    Changes.clear();
    Edit->DropDown();
    EXPECT_EQ(Text(Edit->Calendar()->Date()), "2009-08-10");
    // Paging moves only the calendar's date; the edit keeps 10 August until a day is clicked.
    Edit->Calendar()->NextMonthButton()->ButtonClick();
    EXPECT_EQ(Text(Edit->Calendar()->Date()), "2009-09-10");
    // The Down key closes the open calendar without taking its date, and since the edit never
    // changed, nothing is logged.
    Display().KeyPress(win::VK_DOWN, "");
    Pump();
    EXPECT_FALSE(Edit->Calendar()->Visible());
    EXPECT_EQ(Text(Edit->Date()), "2009-08-10");
    EXPECT_EQ(Edit->Text(), "08/10/2009");
    EXPECT_TRUE(Changes.empty());

    Edit->DropDown();
    Edit->Calendar()->NextMonthButton()->ButtonClick();
    Pump();
    // The 21st of September 2009, found through the calendar's hit test.
    TspPopupCalendar* Cal = Edit->Calendar();
    // Scans the calendar point by point for day 21. The first hit is on the cell's edge, so the
    // click goes 3 pixels further in, and the Visible checks end both loops once that click has
    // closed the calendar.
    for (int Y = 0; Y < Cal->Height() && Cal->Visible(); ++Y)
        for (int X = 0; X < Cal->Width() && Cal->Visible(); ++X)
            if (Cal->DayNumFromPoint(X, Y) == 21) ClickAt(Cal, X + 3, Y + 3);
    EXPECT_FALSE(Cal->Visible());
    EXPECT_EQ(Edit->Text(), "09/21/2009");
    EXPECT_EQ(Changes, std::vector<std::string>{"2009-09-21"});
    EXPECT_TRUE(Edit->Focused());
}

TEST_F(DateEditTest, FocusLossAndSetDate) {
    // Leaving with the calendar open cancels it, and the focus stays where it went.
    Edit->SetDate(EncodeDate(2009, 8, 10));
    Edit->DropDown();
    Edit->Calendar()->NextYearButton()->ButtonClick();
    Leave();
    EXPECT_FALSE(Edit->Calendar()->Visible());
    EXPECT_EQ(Text(Edit->Date()), "2009-08-10");
    EXPECT_TRUE(Other->Focused());

    // TodayDefault: a partial text is undone on leaving.
    Edit->SetTodayDefault(true);
    EXPECT_EQ(Text(Edit->Date()), "2026-06-15");
    Edit->SetFocus();
    Pump();
    Edit->SetSelStart(0);
    Edit->SetSelLength(2);
    // Deleting the two selected characters blanks the month, which leaves a text that is no date.
    Display().KeyPress(win::VK_DELETE, "");
    Pump();
    EXPECT_EQ(Edit->Text(), "  /15/2026");
    Leave();
    EXPECT_EQ(Edit->Text(), "06/15/2026");

    Changes.clear();
    Edit->SetDate(Edit->Date());
    Edit->SetDate(Edit->Date());
    EXPECT_EQ(Changes.size(), 2u) << "SetDate tells even when nothing changed";
}

TEST_F(DateEditTest, ADateStreamedWhileLoadingReachesTheCalendarButNotTheText) {
    Edit->BeginLoading();
    Edit->SetDate(EncodeDate(2009, 8, 10));
    // While loading, the text and Date() differ: the field stays blank, yet the date is kept and
    // OnDateChange still fires.
    EXPECT_EQ(Edit->Text(), "  /  /    ");
    EXPECT_EQ(Text(Edit->Date()), "2009-08-10");
    EXPECT_EQ(Changes, std::vector<std::string>{"2009-08-10"});
    // Loading ends with the mask of the locale the form runs in.
    Locale.UseDayNamedMonth();
    Edit->EndLoading();
    EXPECT_EQ(Edit->EditMask(), "!99/LLL/0000;1; ");
}

TEST_F(DateEditTest, DestroyingTheEditWhileTheCalendarFadesInIsSafe) {
    Edit->CalendarAlphaBlend = true;
    Edit->CalendarAlphaBlendAnimation = true;
    Edit->CalendarAlphaBlendValue = 200;
    Edit->DropDown();
    TspDropDownWindow& W = Edit->Calendar()->DropDownWindow();
    EXPECT_TRUE(W.Layered());
    EXPECT_EQ(W.AppliedOpacity(), 0) << "nothing runs inside DropDown";
    // Three steps bring the fade partway, so the edit is deleted while the animation still has
    // work to do.
    for (int I = 0; I < 3; ++I) {
        FSession->Clock().Advance(kPopupFadeStepMs);
        Pump();
    }
    EXPECT_TRUE(W.Fading());
    EXPECT_GT(W.AppliedOpacity(), 0);
    delete Edit;
    // From here on W must not be used either, since its window belongs to the deleted edit's
    // calendar. The loop below lets 200 ms pass, in which a timer left over from the fade would
    // fire on freed objects.
    Edit = nullptr;
    for (int I = 0; I < 20; ++I) {
        FSession->Clock().Advance(10);
        Pump();
    }
}

TEST_F(DateEditTest, ThePictureOfTheOpenCalendar) {
    Edit->SetSkinData(FSkin);
    Edit->SetDate(EncodeDate(2009, 8, 10));
    Edit->DropDown();
    Pump();
    // All points below are offsets from the edit's top left corner on the screen. The edit is 20
    // high, so the calendar starts at O.Y + 20.
    const TPoint O = Edit->ClientToScreen(TPoint(0, 0));
    boxes_test::SaveScreenPng(Display(), TRect(O.X - 10, O.Y - 10, O.X + 210, O.Y + 190), "date_edit_open");
    // The calendar opens on the edit's month with the edit's day, the 10th, framed: its frame's left
    // and right sides and its top, the face inside, and no frame on the next day's row line.
    ExpectScreen({
        {"the day's frame, left", O.X + 28, O.Y + 110, clBlack},
        {"the day's frame, right", O.X + 55, O.Y + 110, clBlack},
        {"the day's frame, top", O.X + 40, O.Y + 102, clBlack},
        {"inside the frame", O.X + 29, O.Y + 110, ColorToRGB(clBtnFace)},
        {"above the next day", O.X + 70, O.Y + 102, ColorToRGB(clBtnFace)},
    });
}

} // namespace
