// The gestures a list with a selection takes (clicks and arrows with Shift and Ctrl, Home, End, Space)
// played on a list control as a user plays them, and the same gestures played on the selection rule
// the lists share. A table of gestures with the selection a user expects after each runs against the
// rule and against every list control; generated sequences compare each control with the rule after
// every gesture, so that no list can select its own way.
#pragma once

#include "platform/gui/ListCtrls.h"
#include "platform/gui/SelectionRule.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

enum class Gesture { Click, Up, Down, Home, End, Space };

struct GestureStep {
    Gesture What;
    int Row = -1; // the row of a click
    bool Shift = false, Ctrl = false;
};

inline std::string Describe(const GestureStep& S) {
    static const char* const Names[] = {"click", "up", "down", "home", "end", "space"};
    std::string Text =
        std::string(S.Ctrl ? "ctrl+" : "") + (S.Shift ? "shift+" : "") + Names[static_cast<int>(S.What)];
    if (S.What == Gesture::Click) Text += " " + std::to_string(S.Row);
    return Text;
}

// A list control as the user drives it on the headless display.
class GestureList {
public:
    virtual ~GestureList() = default;
    virtual std::string Name() const = 0;
    // Where a click on the row lands, in screen coordinates.
    virtual win::POINT RowPoint(int Row) = 0;
    virtual std::set<int> Selected() = 0;
    virtual int Focus() = 0;

    // Plays one gesture, then lets the double-click time pass: two gestures never make a double click.
    void Play(win::backend::HeadlessSession& Session, const GestureStep& S) {
        win::backend::HeadlessBackend& Display = Session.Display();
        std::vector<unsigned> Held;
        if (S.Ctrl) Held.push_back(win::VK_CONTROL);
        if (S.Shift) Held.push_back(win::VK_SHIFT);
        for (unsigned K : Held)
            Display.KeyDown(K);
        switch (S.What) {
        case Gesture::Click: {
            const win::POINT P = RowPoint(S.Row);
            Display.Click(P.x, P.y);
            break;
        }
        case Gesture::Space:
            Display.KeyPress(win::VK_SPACE, " ");
            break;
        default: {
            static const unsigned Keys[] = {0, win::VK_UP, win::VK_DOWN, win::VK_HOME, win::VK_END};
            Display.KeyPress(Keys[static_cast<int>(S.What)]);
            break;
        }
        }
        for (unsigned K : Held)
            Display.KeyUp(K);
        win::ProcessPendingMessages();
        Session.Clock().Advance(win::GetDoubleClickTime() + 1);
        win::ProcessPendingMessages();
    }
};

// A list box (or a control built on one) as a list under test.
class ListBoxGestures : public GestureList {
public:
    ListBoxGestures(TCustomListBox* L, std::string Name) : FList(L), FName(std::move(Name)) {}
    std::string Name() const override { return FName; }
    win::POINT RowPoint(int Row) override {
        const TRect R = FList->ItemRect(Row);
        const TPoint P = FList->ClientToScreen(TPoint{R.Left + 20, (R.Top + R.Bottom) / 2});
        return {P.X, P.Y};
    }
    std::set<int> Selected() override {
        std::set<int> Out;
        if (!FList->MultiSelect()) {
            if (FList->ItemIndex() >= 0) Out.insert(FList->ItemIndex());
            return Out;
        }
        for (int I = 0; I < FList->Count(); ++I)
            if (FList->Selected(I)) Out.insert(I);
        return Out;
    }
    int Focus() override { return FList->ItemIndex(); }

private:
    TCustomListBox* FList;
    std::string FName;
};

// The rule's own account of a list of Rows rows: what a list that follows it holds after a gesture.
class RuleModel {
public:
    RuleModel(win::detail::SelectionKind Kind, int Rows)
        : FKind(Kind), FSelected(static_cast<size_t>(Rows)) {}

    void Play(const GestureStep& S) {
        const int Last = static_cast<int>(FSelected.size()) - 1;
        int Row = FFocus;
        auto Kind = win::detail::SelectionGesture::Move;
        switch (S.What) {
        case Gesture::Click:
            Row = S.Row;
            Kind = win::detail::SelectionGesture::Click;
            break;
        case Gesture::Up:
            Row = std::max(FFocus - 1, 0);
            break;
        case Gesture::Down:
            Row = std::min(FFocus + 1, Last);
            break;
        case Gesture::Home:
            Row = 0;
            break;
        case Gesture::End:
            Row = Last;
            break;
        case Gesture::Space:
            Kind = win::detail::SelectionGesture::Space;
            break;
        }
        if (Row < 0) return;
        const win::detail::SelectionStep Step =
            win::detail::StepFor(FKind, FAnchor, Row, Kind, S.Shift, S.Ctrl);
        FAnchor = Step.Anchor;
        Rows R(FSelected, FKind == win::detail::SelectionKind::Single);
        win::detail::ApplyStep(R, Step);
        FFocus = Row;
    }
    std::set<int> Selected() const {
        std::set<int> Out;
        for (size_t I = 0; I < FSelected.size(); ++I)
            if (FSelected[I]) Out.insert(static_cast<int>(I));
        return Out;
    }
    int Focus() const { return FFocus; }

private:
    struct Rows final : win::detail::SelectionRows {
        std::vector<bool>& On;
        bool Single;
        Rows(std::vector<bool>& Selected, bool OneRow) : On(Selected), Single(OneRow) {}
        int RowCount() const override { return static_cast<int>(On.size()); }
        bool RowSelected(int Row) const override { return On[static_cast<size_t>(Row)]; }
        void SelectRow(int Row, bool Value) override {
            if (Single && Value) std::fill(On.begin(), On.end(), false);
            On[static_cast<size_t>(Row)] = Value;
        }
    };

    win::detail::SelectionKind FKind;
    std::vector<bool> FSelected;
    int FFocus = -1, FAnchor = -1;
};

// The rows every table and sequence works on; a list under test shows at least this many, all at once.
constexpr int kGestureRows = 10;

struct ExpectedStep {
    GestureStep Step;
    std::set<int> Selected;
    int Focus;
};

// What a user expects of a list with extended selection, gesture by gesture, from no selection.
inline const std::vector<ExpectedStep>& ExtendedSelectionTable() {
    static const std::vector<ExpectedStep> Table = {
        {{Gesture::Click, 0}, {0}, 0},
        {{Gesture::Click, 2, false, true}, {0, 2}, 2},
        // Ctrl+Shift adds the range from the anchor to what was there.
        {{Gesture::Click, 4, true, true}, {0, 2, 3, 4}, 4},
        // Shift alone replaces the selection with the range from the anchor, which stayed at 2.
        {{Gesture::Click, 1, true}, {1, 2}, 1},
        {{Gesture::Click, 2, false, true}, {1}, 2},
        // Ctrl with an arrow moves the focus only, and the anchor with it.
        {{Gesture::Down, -1, false, true}, {1}, 3},
        {{Gesture::Space, -1, false, true}, {1, 3}, 3},
        {{Gesture::Down, -1, false, true}, {1, 3}, 4},
        {{Gesture::Down, -1, true}, {4, 5}, 5},
        {{Gesture::Down, -1, false, true}, {4, 5}, 6},
        // Space selects the focused row and keeps the others; Ctrl+Space turns it off again.
        {{Gesture::Space}, {4, 5, 6}, 6},
        {{Gesture::Space, -1, false, true}, {4, 5}, 6},
        {{Gesture::Space, -1, true}, {6}, 6},
        {{Gesture::Down}, {7}, 7},
        {{Gesture::Home, -1, true}, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
        // An arrow with Ctrl and Shift takes the range alone, as Shift does.
        {{Gesture::End, -1, true, true}, {7, 8, 9}, 9},
        {{Gesture::Up, -1, true, true}, {7, 8}, 8},
        {{Gesture::Click, 5}, {5}, 5},
        {{Gesture::Click, 5, false, true}, {}, 5},
        {{Gesture::Click, 7, true}, {5, 6, 7}, 7},
        {{Gesture::Up}, {6}, 6},
        {{Gesture::End}, {9}, 9},
    };
    return Table;
}

// Plays the table, checking the selection and the focus after each gesture; Play does one gesture,
// Selected and Focus read the list.
template <class PlayFn, class SelectedFn, class FocusFn>
void ExpectTable(const std::vector<ExpectedStep>& Table, PlayFn Play, SelectedFn Selected, FocusFn Focus) {
    for (const ExpectedStep& E : Table) {
        SCOPED_TRACE(Describe(E.Step));
        Play(E.Step);
        EXPECT_EQ(Selected(), E.Selected);
        EXPECT_EQ(Focus(), E.Focus);
    }
}

inline void ExpectExtendedTable(win::backend::HeadlessSession& Session, GestureList& List) {
    SCOPED_TRACE(List.Name());
    ExpectTable(
        ExtendedSelectionTable(), [&](const GestureStep& S) { List.Play(Session, S); },
        [&] { return List.Selected(); }, [&] { return List.Focus(); });
}

// A sequence of Count gestures drawn from Seed, starting with a click so that a row has the focus.
inline std::vector<GestureStep> GeneratedGestures(unsigned Seed, int Count) {
    std::mt19937 Random(Seed);
    std::uniform_int_distribution<int> Kind(0, 9), Row(0, kGestureRows - 1), Coin(0, 1);
    std::vector<GestureStep> Steps{{Gesture::Click, Row(Random)}};
    while (static_cast<int>(Steps.size()) < Count) {
        // Clicks and arrows come more often than Home, End and Space.
        static const Gesture Kinds[] = {Gesture::Click, Gesture::Click, Gesture::Click, Gesture::Up,
                                        Gesture::Up,    Gesture::Down,  Gesture::Down,  Gesture::Home,
                                        Gesture::End,   Gesture::Space};
        GestureStep S{Kinds[Kind(Random)]};
        if (S.What == Gesture::Click) S.Row = Row(Random);
        S.Shift = Coin(Random) != 0;
        S.Ctrl = Coin(Random) != 0;
        Steps.push_back(S);
    }
    return Steps;
}

// Plays generated sequences on the list and on the rule, comparing them after every gesture; stops at
// the first difference, which names the seed and the gestures that led to it.
inline void ExpectFollowsTheRule(win::backend::HeadlessSession& Session, GestureList& List,
                                 win::detail::SelectionKind Kind, unsigned Seed, int Count) {
    RuleModel Rule(Kind, kGestureRows);
    std::string Played;
    for (const GestureStep& S : GeneratedGestures(Seed, Count)) {
        Played += Describe(S) + "; ";
        List.Play(Session, S);
        Rule.Play(S);
        const bool Same = List.Selected() == Rule.Selected() && List.Focus() == Rule.Focus();
        EXPECT_TRUE(Same) << List.Name() << ", seed " << Seed << ": " << Played;
        if (!Same) return;
    }
}

} // namespace testing_support
