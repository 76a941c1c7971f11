// The spin edit: reading and writing its number with clamping, the characters and keys it takes, the
// steps of keys, wheel and its repeating buttons with their events, the place of its buttons and
// their hot colour.
#include "rz/controls/RzSpinEdit.h"
#include "tests/rz/controls/GlyphStripSupport.h"
#include "tests/rz/controls/RzEditFixture.h"

#include "platform/core/DateTime.h"
#include "platform/gui/NativeEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace win;

class RzSpinEditTest : public RzEditFormTest {
protected:
    // A spin edit as the encoder dialog sets its filter frequencies up.
    // Its properties are set as a form's loading sets them.
    TRzSpinEdit* Spin(double Min = 1, double Max = 48000, double Increment = 500, TColor Color = clWindow) {
        auto* S = Child<TRzSpinEdit>(Form, "Spin", Rect(10, 10, 90, 31));
        S->BeginLoading();
        S->SetColor(Color);
        S->SetMax(Max);
        S->SetMin(Min);
        S->Increment = Increment;
        S->AllowKeyEdit = true;
        S->SetCheckRange(true);
        S->SetFlatButtons(true);
        S->SetFrameVisible(true);
        S->SetFlatButtonColor(clWindow);
        S->EndLoading();
        S->HandleNeeded();
        Other = Child<TRzEdit>(Form, "Other", Rect(10, 60, 90, 81));
        Pump();
        return S;
    }
    void Leave(TRzSpinEdit* S) {
        S->SetFocus();
        Pump();
        Other->SetFocus();
        Pump();
    }
    TRzEdit* Other = nullptr;
};

TEST_F(RzSpinEditTest, LeavingTheEditClampsAndReformatsTheText) {
    struct TCase {
        const char* Typed;
        double Min, Max;
        bool CheckRange;
        const char* Shown;
    } Cases[] = {
        {"60000", 1, 48000, true, "48000"},
        {"-3", 1, 48000, true, "1"},
        {"abc", 1, 48000, true, "1"},
        {"12.5", 1, 50, true, "13"}, // no decimals: the fixed format rounds halves up
        {"77", 0, 0, false, "77"},   // Min = Max without CheckRange: no range at all
        {"77", 0, 0, true, "0"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Typed);
        auto* S = Spin(C.Min, C.Max);
        S->SetCheckRange(C.CheckRange);
        S->SetText(C.Typed);
        Leave(S);
        EXPECT_EQ(S->Text(), C.Shown);
        delete S;
        delete Other;
    }
}

TEST_F(RzSpinEditTest, AnEmptyFieldReadsMinAndShowsItUnlessBlanksAreAllowed) {
    auto* S = Spin();
    int Changes = 0;
    S->OnChange = [&](TObject*) { ++Changes; };
    S->SetText("");
    Changes = 0;
    // Reading the empty field writes Min into it, with one change event.
    EXPECT_EQ(S->Value(), 1);
    EXPECT_EQ(S->Text(), "1");
    EXPECT_EQ(Changes, 1);

    S->AllowBlank = true;
    S->BlankValue = 7;
    S->SetText("");
    Leave(S);
    EXPECT_EQ(S->Text(), "");
    EXPECT_EQ(S->Value(), 7);
    EXPECT_EQ(S->Text(), "");
}

TEST_F(RzSpinEditTest, BoundsPushEachOtherAndReclampTheValue) {
    auto* S = Spin(1, 50, 1);
    S->SetValue(40);
    S->SetMax(30);
    EXPECT_EQ(S->Text(), "30");
    S->SetMax(-5); // below Min: Min follows
    EXPECT_EQ(S->Min(), -5);
    EXPECT_EQ(S->Text(), "-5");
    S->SetMin(10); // above Max: Max follows
    EXPECT_EQ(S->Max(), 10);
    EXPECT_EQ(S->Text(), "10");
}

TEST_F(RzSpinEditTest, DecimalsShowTheValueWithTheProgramsSeparator) {
    const char Old = DecimalSeparator;
    for (char Separator : {'.', ','}) {
        SCOPED_TRACE(Separator);
        DecimalSeparator = Separator;
        auto* S = Spin(0, 100, 1);
        S->SetIntegersOnly(false);
        S->SetDecimals(2);
        S->SetValue(3.14159);
        EXPECT_EQ(S->Text(), std::string("3") + Separator + "14");
        EXPECT_DOUBLE_EQ(S->Value(), 3.14);
        // Switching integers on drops the decimals and rounds halves to even.
        S->SetValue(2.5);
        S->SetIntegersOnly(true);
        EXPECT_EQ(S->Text(), "2");
        EXPECT_EQ(S->Decimals(), 0);
        delete S;
        delete Other;
    }
    DecimalSeparator = Old;
}

TEST_F(RzSpinEditTest, TypedCharactersFollowTheNumbersRules) {
    struct TCase {
        const char* Text;
        int SelStart, SelLength;
        bool IntegersOnly, AllowKeyEdit;
        const char* Typed;
        const char* Result;
    } Cases[] = {
        {"12", 2, 0, true, true, "3", "123"},  {"12", 2, 0, true, true, "x", "12"},
        {"12", 2, 0, true, true, ".", "12"},                                           // integers only
        {"12", 2, 0, false, true, ".", "12."}, {"1.2", 3, 0, false, true, ".", "1.2"}, // one separator
        {"1.2", 0, 3, false, true, ".", "."},  // ...unless the selection holds it
        {"12", 0, 0, true, true, "-", "-12"},  // a sign at the start
        {"12", 1, 0, true, true, "-", "12"},   // ...only there
        {"-12", 0, 0, true, true, "+", "-12"}, // ...and only one
        {"12", 0, 2, true, true, "-", "-"},    // ...or over the whole text
        {"12", 2, 0, true, false, "3", "12"},  // no typing without AllowKeyEdit
        {"12", 2, 0, true, false, "\b", "12"}, {"12", 2, 0, true, true, "\b", "1"},
    };
    auto* S = Spin(-1000, 1000, 1);
    S->SetFocus();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Text) + " <- " + C.Typed);
        S->SetIntegersOnly(C.IntegersOnly);
        S->AllowKeyEdit = C.AllowKeyEdit;
        S->SetText(C.Text);
        S->SetSelStart(C.SelStart);
        S->SetSelLength(C.SelLength);
        const int Beeps = Display().Beeps();
        if (C.Typed[0] == '\b')
            Press(VK_BACK);
        else
            Type(C.Typed);
        EXPECT_EQ(S->Text(), C.Result);
        EXPECT_EQ(Display().Beeps() - Beeps, std::string(C.Text) == C.Result ? 1 : 0);
    }
}

TEST_F(RzSpinEditTest, KeysAndWheelStepTheValue) {
    auto* S = Spin(0, 10000, 5);
    S->PageSize = 100;
    S->SetFocus();
    struct TCase {
        const char* Name;
        std::function<void()> Act;
        int Delta;
    } Cases[] = {
        {"Up", [&] { Press(VK_UP); }, 5},
        {"Shift+Up", [&] { Press(VK_UP, true); }, 5},
        {"Down", [&] { Press(VK_DOWN); }, -5},
        {"Page Up", [&] { Press(VK_PRIOR); }, 100},
        {"Page Down", [&] { Press(VK_NEXT); }, -100},
        {"wheel up", [&] { Display().Wheel(120); }, 5},
        {"wheel down", [&] { Display().Wheel(-120); }, -5},
        {"Ctrl+wheel up",
         [&] {
             Display().KeyDown(VK_CONTROL);
             Display().Wheel(120);
             Display().KeyUp(VK_CONTROL);
         },
         100},
    };
    Display().MouseMove(20, 15);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        S->SetValue(5000);
        C.Act();
        Pump();
        EXPECT_EQ(S->IntValue(), 5000 + C.Delta);
    }
}

TEST_F(RzSpinEditTest, RefusedEditsAndStepsBeep) {
    auto* S = Spin(0, 100, 1);
    S->SetFocus();
    S->SetValue(42);
    S->AllowKeyEdit = false;
    S->SetSelStart(0);
    int Beeps = Display().Beeps();
    Press(VK_DELETE);
    EXPECT_EQ(S->Text(), "42");
    EXPECT_EQ(Display().Beeps(), Beeps + 1);
    S->SetReadOnly(true);
    for (unsigned Key : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT}) {
        Beeps = Display().Beeps();
        Press(Key);
        EXPECT_EQ(S->Text(), "42");
        EXPECT_EQ(Display().Beeps(), Beeps + 1);
    }
}

TEST_F(RzSpinEditTest, AStepKeepsTheCaretAtItsPlace) {
    auto* S = Spin(0, 10000, 1);
    S->SetFocus();
    struct TCase {
        double From;
        int Caret;
        unsigned Key;
        int Expected;
    } Cases[] = {
        {55, 1, VK_UP, 1},    // same length
        {99, 1, VK_UP, 2},    // the text grew
        {100, 2, VK_DOWN, 1}, // the text shrank
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.From);
        S->SetValue(C.From);
        S->SetSelStart(C.Caret);
        Press(C.Key);
        EXPECT_EQ(S->SelStart(), C.Expected);
        EXPECT_EQ(S->SelLength(), 0);
    }
}

TEST_F(RzSpinEditTest, EachRepeatStepAsksChangesAndReports) {
    auto* S = Spin(1, 48000, 500);
    S->SetValue(47000);
    std::vector<std::string> Events;
    bool Allow = true;
    S->OnChanging = [&](TObject*, bool& A) {
        Events.push_back("changing");
        A = Allow;
    };
    S->OnChange = [&](TObject*) { Events.push_back("change " + S->Text()); };
    S->OnButtonClick = [&](TObject*, TSpinButtonType B) { Events.push_back(B == sbUp ? "up" : "down"); };
    TRzControlButton* Up = S->GetButton(sbUp);
    const TPoint P = Up->ClientToScreen(TPoint(Up->Width() / 2, Up->Height() / 2));
    Display().MouseMove(P.X, P.Y);
    Display().MouseDown();
    Pump();
    EXPECT_TRUE(S->Focused());
    Wait(380); // every clock read moves the virtual time a little
    EXPECT_TRUE(Events.empty()) << Events.front();
    Wait(20);
    EXPECT_EQ(Events, (std::vector<std::string>{"changing", "change 47500", "up"}));
    Events.clear();
    Wait(100);
    // At the top of the range the text stays, so no change event.
    EXPECT_EQ(Events, (std::vector<std::string>{"changing", "change 48000", "up"}));
    Events.clear();
    Wait(100);
    EXPECT_EQ(Events, (std::vector<std::string>{"changing", "up"}));
    Events.clear();
    Allow = false;
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Events, (std::vector<std::string>{"changing"}));
    EXPECT_EQ(S->Text(), "48000");
}

TEST_F(RzSpinEditTest, ButtonsSitInsideTheRightEdgeAndLightUpWithTheEdit) {
    auto* S = Spin(1, 48000, 500, clYellow);
    const int W = S->Width(), H = S->Height();
    const int Bw = S->SpinButtons()->Width();
    EXPECT_EQ(Bw, TRzSpinEdit::kDefaultButtonWidth);
    EXPECT_EQ(S->SpinButtons()->BoundsRect(), Rect(W - Bw - 4, 0, W - 4, H - 3));
    const auto Margins = static_cast<DWORD>(SendMessage(S->Handle(), EM_GETMARGINS, 0, 0));
    EXPECT_EQ(LOWORD(Margins), 0);
    EXPECT_EQ(HIWORD(Margins), Bw + 2);
    // Flat buttons take the edit's colour at rest and FlatButtonColor while the edit is hot.
    EXPECT_EQ(S->SpinButtons()->Color(), clYellow);
    S->SetFocus();
    Pump();
    EXPECT_EQ(S->SpinButtons()->Color(), clWindow);
    EXPECT_EQ(S->GetButton(sbUp)->Color(), clWindow);
    S->SetValue(19500);
    SavePng("rz-spin-edit-focused.png");
    Other->SetFocus();
    Pump();
    EXPECT_EQ(S->SpinButtons()->Color(), clYellow);
}

TEST_F(RzSpinEditTest, TheArrowPairSplitsItsRoomAndShowsArrowsOrCustomImages) {
    auto* S = Spin();
    TRzSpinButtons* B = S->SpinButtons();
    B->SetBounds(0, 0, 17, 20);
    EXPECT_EQ(S->GetButton(sbUp)->BoundsRect(), Rect(0, 0, 17, 10));
    EXPECT_EQ(S->GetButton(sbDown)->BoundsRect(), Rect(0, 10, 17, 19)); // the bottom row stays free
    S->SetOrientation(orHorizontal);
    EXPECT_EQ(B->Width(), 34);
    B->SetBounds(0, 0, 34, 20);
    EXPECT_EQ(S->GetButton(sbDown)->BoundsRect(), Rect(0, 0, 17, 19));
    EXPECT_EQ(S->GetButton(sbUp)->BoundsRect(), Rect(17, 0, 34, 19));

    TBitmap Image;
    Image.SetSize(16, 8);
    S->SetButtonUpGlyph(&Image);
    EXPECT_EQ(S->GetButton(sbUp)->Style(), cbsNone);
    EXPECT_EQ(S->GetButton(sbDown)->Style(), cbsDown);
    S->SetButtonUpGlyph(nullptr);
    EXPECT_EQ(S->GetButton(sbUp)->Style(), cbsUp);
    S->SetButtonDownGlyph(&Image);
    S->SetDirection(sdLeftRight); // arrows again, pointing sideways
    EXPECT_EQ(S->GetButton(sbUp)->Style(), cbsRight);
    EXPECT_EQ(S->GetButton(sbDown)->Style(), cbsLeft);
    EXPECT_EQ(S->ButtonDownGlyph()->Width(), 0);
}

// A custom image is a strip of cells: with two, the first shows while the pair is enabled and the
// second while it is disabled; with one, the whole image shows.
TEST_F(RzSpinEditTest, TheArrowPairsCellCountsChooseWhatOfTheirImagesShows) {
    auto* B = Child<TRzSpinButtons>(Form, "Pair", Rect(100, 10, 121, 52));
    EXPECT_EQ(B->NumGlyphsUpRight(), 2);
    EXPECT_EQ(B->NumGlyphsDownLeft(), 2);
    TBitmap Strip;
    FillTwoCellStrip(Strip);
    B->SetGlyphUpRight(&Strip);
    B->SetGlyphDownLeft(&Strip);
    B->SetNumGlyphsDownLeft(1);
    Pump();
    SavePng("rz-spin-buttons-cells.png");
    // Whether a colour shows anywhere on a button.
    auto Shows = [&](TRzControlButton* Button, TColor Colour) {
        const TPoint O = Button->ClientToScreen(TPoint(0, 0));
        for (int Y = 0; Y < Button->Height(); ++Y)
            for (int X = 0; X < Button->Width(); ++X)
                if (Pixel(O.X + X, O.Y + Y) == Colour) return true;
        return false;
    };
    EXPECT_TRUE(Shows(B->UpRightButton(), clRed));
    EXPECT_FALSE(Shows(B->UpRightButton(), clYellow));
    EXPECT_TRUE(Shows(B->DownLeftButton(), clRed));
    EXPECT_TRUE(Shows(B->DownLeftButton(), clYellow)) << "one cell: the whole strip";
    B->SetEnabled(false);
    Pump();
    EXPECT_TRUE(Shows(B->UpRightButton(), clYellow));
    EXPECT_FALSE(Shows(B->UpRightButton(), clRed));
}

TEST_F(RzSpinEditTest, AFocusedArrowPairClicksWithTheArrowKeys) {
    auto* B = Child<TRzSpinButtons>(Form, "Pair", Rect(100, 10, 117, 35));
    B->SetTabStop(true);
    std::vector<std::string> Clicks;
    B->OnUpRightClick = [&](TObject*) { Clicks.push_back("up"); };
    B->OnDownLeftClick = [&](TObject*) { Clicks.push_back("down"); };
    // A press on a button takes the focus for the pair when it has no control to give it to.
    Display().Click(108, 15);
    Pump();
    EXPECT_TRUE(B->Focused());
    EXPECT_EQ(Clicks, std::vector<std::string>{"up"});
    Clicks.clear();
    Press(VK_DOWN);
    Press(VK_UP);
    EXPECT_EQ(Clicks, (std::vector<std::string>{"down", "up"}));
}

TEST_F(RzSpinEditTest, TheRapidFireButtonRepeatsWhileHeld) {
    auto* B = Child<TRzRapidFireButton>(Form, "Fire", Rect(100, 10, 123, 32));
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    B->SetScrollStyle(scsUp);
    EXPECT_EQ(B->Glyph()->Width(), 9);
    EXPECT_EQ(B->Glyph()->Height(), 6);
    Display().MouseMove(110, 20);
    Display().MouseDown();
    Pump();
    Wait(380); // every clock read moves the virtual time a little
    EXPECT_EQ(Clicks, 0);
    Wait(20);
    EXPECT_EQ(Clicks, 1);
    Wait(100);
    Wait(100);
    EXPECT_EQ(Clicks, 3);
    Display().MouseUp();
    Pump();
    const int Released = Clicks;
    Wait(500);
    EXPECT_EQ(Clicks, Released);
}

} // namespace
