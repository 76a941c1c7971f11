// The track edit: the shared typed-number table and the rows only an integer field with equal bounds
// has, the focus rules (MaxLength from the range, the value written back), the steps by key and wheel
// with the bar closed and open, the bar's place beside the field, and a fade that outlives nothing.

#include "skin/boxes/SkinTrackEdit.h"
#include "tests/skin/boxes/BoxTestSupport.h"
#include "tests/skin/boxes/ValueTableSupport.h"
#include "tests/support/EditTestSupport.h"

#include "platform/gui/StdCtrls.h"
#include "platform/win/Keys.h"

#include <gtest/gtest.h>

#include <climits>

namespace skin_boxes_test {
namespace {

class TrackEditTest : public DropDownTest {
protected:
    void SetUp() override {
        DropDownTest::SetUp();
        FHost->SetBounds(100, 100, 400, 300);
        Pump();
        Track = Make<TspSkinTrackEdit>("", TRect{10, 10, 130, 30});
        Track->OnChange = [this](TObject*) { Log.Add("Change " + Track->Text()); };
        Other = Make<TspSkinTrackEdit>("", TRect{10, 100, 130, 120});
        Pump();
        Track->SetFocus();
        Pump();
    }
    void Type(const std::string& S) {
        for (char C : S)
            Display().KeyPress(C, std::string(1, C));
        Pump();
    }
    void Clear() {
        Track->SelectAll();
        Key(win::VK_BACK);
    }
    void Leave() {
        Other->SetFocus();
        Pump();
    }
    void Enter() {
        Track->SetFocus();
        Pump();
    }
    void Wheel(int Delta) {
        Display().Wheel(Delta);
        Pump();
    }
    TspSkinTrackEdit* Track = nullptr;
    TspSkinTrackEdit* Other = nullptr;
};

TEST_F(TrackEditTest, TypedNumbersTable) {
    std::vector<TTypedNumber> Cases;
    for (const TTypedNumber& C : TypedNumberCases())
        if (C.Value >= INT_MIN && C.Value <= INT_MAX) Cases.push_back(C);
    // An integer field: equal bounds of any value mean no range, and a number without a range still
    // ends at the largest integer instead of failing in the conversion.
    Cases.push_back({"equal bounds", 5, 5, "7", 7, "7", "7"});
    Cases.push_back({"ten digits without a range", 0, 0, "9999999999", INT_MAX, "9999999999", "2147483647"});
    Cases.push_back({"range -50..50 takes 10 as typed", -50, 50, "10", 10, "10", "10"});
    for (const TTypedNumber& C : Cases) {
        SCOPED_TRACE(C.Name);
        Track->SetMinValue(static_cast<int>(C.Min));
        Track->SetMaxValue(static_cast<int>(C.Max));
        Track->SetValue(static_cast<int>(C.Min));
        Track->SetMaxLength(0);
        Enter();
        Clear();
        Type(C.Typed);
        EXPECT_EQ(Track->Value(), C.Value);
        EXPECT_EQ(Track->Text(), C.Shown);
        Leave();
        EXPECT_EQ(Track->Text(), C.AfterExit);
        EXPECT_EQ(Track->Value(), C.Value);
    }
    // A text put in whole, past the field's length limit: eleven digits are only a large number.
    Track->SetMinValue(0);
    Track->SetMaxValue(100);
    Track->SetText("12345678901");
    EXPECT_EQ(Track->Value(), 100);
    EXPECT_EQ(Track->Text(), "100");
}

TEST_F(TrackEditTest, FocusSetsMaxLengthFromTheRange) {
    struct TCase {
        int Min, Max, Before, After;
    };
    const TCase Cases[] = {{-1000, 50, 0, 5}, {0, 100, 0, 3}, {7, 7, 2, 2} /* no range: left alone */};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Min) + ".." + std::to_string(C.Max));
        Leave();
        Track->SetMaxLength(C.Before);
        Track->SetMinValue(C.Min);
        Track->SetMaxValue(C.Max);
        Enter();
        EXPECT_EQ(Track->MaxLength(), C.After);
    }
}

TEST_F(TrackEditTest, KeysAndWheelStepEvenReadOnly) {
    Track->SetValue(50);
    Track->Increment = 5;
    Track->SetReadOnly(true);
    Log.Clear();
    Key(win::VK_UP);
    EXPECT_EQ(Track->Value(), 55);
    Key(win::VK_DOWN);
    Key(win::VK_DOWN);
    EXPECT_EQ(Track->Value(), 45);
    // Turned away from the user the value rises, towards the user it falls.
    Wheel(120);
    EXPECT_EQ(Track->Value(), 50);
    Wheel(-120);
    EXPECT_EQ(Track->Value(), 45);
    EXPECT_EQ(Track->Text(), "45");
    EXPECT_EQ(Log.Events,
              (std::vector<std::string>{"Change 55", "Change 50", "Change 45", "Change 50", "Change 45"}));
    Type("9");
    EXPECT_EQ(Track->Text(), "45") << "read-only takes no typing";
    Track->SupportUpDownKeys = false;
    Key(win::VK_UP);
    EXPECT_EQ(Track->Value(), 45);
}

TEST_F(TrackEditTest, TheOpenBarAndTheFieldFollowEachOther) {
    Track->SetValue(98);
    Track->ButtonClick(Track);
    TspSkinPopupTrackBar* Bar = Track->TrackBar();
    ASSERT_TRUE(Bar->Visible());
    EXPECT_EQ(Bar->Value(), 98);
    EXPECT_EQ(Bar->Width(), Track->Width());
    EXPECT_TRUE(Track->Focused()) << "the bar never takes the focus";
    Log.Clear();
    Key(win::VK_UP);
    Key(win::VK_UP);
    Key(win::VK_UP);
    EXPECT_EQ(Bar->Value(), 100);
    EXPECT_EQ(Track->Value(), 100);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Change 99", "Change 100"})) << "nothing at the maximum";
    Wheel(-120);
    EXPECT_EQ(Bar->Value(), 99);
    Track->SetValue(20);
    EXPECT_EQ(Bar->Value(), 20) << "a value set from code moves the open bar";
    // A drag on the bar: the thumb's way runs TrackStart..TrackEnd.
    const TPoint At = Bar->ClientToScreen(TPoint{Bar->TrackEnd() - 1, Bar->Height() / 2});
    Display().MouseMove(At.X, At.Y);
    Display().MouseDown();
    Pump();
    Display().MouseUp();
    Pump();
    Bar->JumpWhenClick = true;
    Display().Click(At.X, At.Y);
    Pump();
    EXPECT_EQ(Track->Value(), Bar->Value());
    EXPECT_GT(Track->Value(), 90);
    EXPECT_TRUE(Track->Focused());
    // Typing leaves the open bar where it is; leaving the field closes it.
    Clear();
    Type("3");
    EXPECT_EQ(Track->Value(), 3);
    EXPECT_GT(Bar->Value(), 90);
    Leave();
    EXPECT_FALSE(Bar->Visible());
    EXPECT_EQ(Track->Text(), "3");
}

TEST_F(TrackEditTest, TheBarOpensBesideTheFieldInsideTheWorkArea) {
    struct TCase {
        const char* Name;
        TRect HostAt; // the field sits at (10, 10) in it, 120 x 20
        int BarWidth;
        TspTrackBarPopupKind Kind;
        TPoint Expected;
    };
    // The work area is (0, 0)-(800, 560).
    const TCase Cases[] = {
        {"below", TRect{100, 100, 500, 400}, 0, tbpRight, {110, 130}},
        {"a wide bar grows to the right", TRect{100, 100, 500, 400}, 200, tbpRight, {110, 130}},
        {"tbpLeft grows to the left", TRect{300, 100, 700, 400}, 200, tbpLeft, {310 + 120 - 200, 130}},
        {"tbpLeft, a narrow bar keeps the right edge", TRect{300, 100, 700, 400}, 60, tbpLeft, {370, 130}},
        {"pushed back at the right", TRect{700, 100, 1100, 400}, 200, tbpRight, {600, 130}},
        {"pushed back at the left", TRect{-20, 100, 380, 400}, 200, tbpLeft, {0, 130}},
        {"above near the bottom", TRect{100, 540, 500, 840}, 0, tbpRight, {110, 550 - 20}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        FHost->SetBoundsRect(C.HostAt);
        Pump();
        Track->TrackBarWidth = C.BarWidth;
        Track->PopupKind = C.Kind;
        Track->DropDown();
        TspSkinPopupTrackBar* Bar = Track->TrackBar();
        ASSERT_TRUE(Bar->Visible());
        EXPECT_EQ((TPoint{Bar->Left(), Bar->Top()}), C.Expected);
        Track->ButtonClick(Track);
        EXPECT_FALSE(Bar->Visible()) << "the button closes an open bar";
    }
}

TEST_F(TrackEditTest, TheBarFadesOnTheTimerAndDiesSafelyMidFade) {
    Track->TrackBarAlphaBlend = true;
    Track->TrackBarAlphaBlendAnimation = true;
    Track->TrackBarAlphaBlendValue = 200;
    Track->DropDown();
    TspDropDownWindow& W = Track->TrackBar()->DropDownWindow();
    EXPECT_TRUE(W.Layered());
    EXPECT_EQ(W.AppliedOpacity(), 0) << "nothing runs inside DropDown";
    Run(3 * kPopupFadeStepMs, kPopupFadeStepMs);
    EXPECT_EQ(W.AppliedOpacity(), 3 * kPopupFadeStep);
    EXPECT_TRUE(W.Fading());
    delete Track;
    Track = nullptr;
    Run(100, kPopupFadeStepMs); // the fade's timer went with the bar
    Pump();
}

TEST_F(TrackEditTest, AnotherControlTakingTheFocusClosesTheBar) {
    Track->DropDown();
    ASSERT_TRUE(Track->TrackBar()->Visible());
    Track->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Track->TrackBar()));
    EXPECT_TRUE(Track->TrackBar()->Visible()) << "not from the bar itself";
    Track->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Other));
    EXPECT_FALSE(Track->TrackBar()->Visible());
}

TEST_F(TrackEditTest, PictureWithTheBarOpen) {
    FHost->SetBounds(0, 0, 300, 120);
    Pump();
    Track->TrackBarWidth = 200;
    Track->SetValue(70);
    Track->DropDown();
    Pump();
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 300, 120}, "track_edit_open");
    // The bar lies under the field, its thumb towards the right end.
    const TspSkinPopupTrackBar* Bar = Track->TrackBar();
    EXPECT_EQ(Bar->Top(), Track->ClientToScreen(TPoint{0, 0}).Y - Track->TextRect().Top + Track->Height());
}

} // namespace
} // namespace skin_boxes_test
