// The tool button, toolbar and spacer under visual styles, with the recording stand-in for the
// visual-styles library: which element each state draws.
#include "rz/controls/RzToolbar.h"
#include "tests/rz/controls/RzThemedFixture.h"

#include <gtest/gtest.h>

namespace {

using Elements = std::vector<std::pair<int, int>>;

template <class T> std::pair<int, int> Element(T Value) {
    const TThemedElementDetails D = GetElementDetails(Value);
    return {D.Part, D.State};
}

class RzThemedToolbarTest : public RzThemedControlsTest {
protected:
    // The elements of Control's next repaint.
    Elements Repainted(TControl* Control) {
        Pump();
        FStandIn->Calls.clear();
        Control->Invalidate();
        Pump();
        Elements Out;
        for (const auto& C : FStandIn->CallsOf("DrawThemeBackground"))
            Out.emplace_back(C.Part, C.State);
        return Out;
    }
};

TEST_F(RzThemedToolbarTest, ToolButtonElementPerStateAndStyle) {
    auto* B = Make<TRzToolButton>(FHost, Rect(20, 20, 45, 45));
    auto Pointer = [this](int X, int Y) {
        Display().MouseMove(X, Y);
        Pump();
    };
    Pointer(250, 150);
    EXPECT_EQ(Repainted(B), Elements{Element(ttbButtonNormal)});
    Pointer(30, 30);
    EXPECT_EQ(Repainted(B), Elements{Element(ttbButtonHot)});
    Display().MouseDown();
    EXPECT_EQ(Repainted(B), Elements{Element(ttbButtonPressed)});
    Display().MouseUp();
    B->SetGroupIndex(1);
    B->SetDown(true);
    EXPECT_EQ(Repainted(B), Elements{Element(ttbButtonCheckedHot)});
    Pointer(250, 150);
    EXPECT_EQ(Repainted(B), Elements{Element(ttbButtonChecked)});

    delete B;

    // Not flat: the push button's elements.
    auto* Framed = Make<TRzToolButton>(FHost, Rect(60, 20, 85, 45));
    Framed->SetFlat(false);
    EXPECT_EQ(Repainted(Framed), Elements{Element(tbPushButtonNormal)});
    Framed->SetEnabled(false);
    EXPECT_EQ(Repainted(Framed), Elements{Element(tbPushButtonDisabled)});

    // A drop-down button that also clicks splits into body and arrow; without a click it is one
    // button with an arrow drawn over it.
    delete Framed;
    auto* Split = Make<TRzToolButton>(FHost, Rect(100, 20, 125, 45));
    Split->SetToolStyle(tsDropDown);
    Split->OnClick = [](TObject*) {};
    EXPECT_EQ(Repainted(Split),
              (Elements{Element(ttbSplitButtonNormal), Element(ttbSplitButtonDropDownNormal)}));
    Split->OnClick = nullptr;
    EXPECT_EQ(Repainted(Split), Elements{Element(ttbButtonNormal)});
}

TEST_F(RzThemedToolbarTest, ToolbarAndSpacerElements) {
    auto* T = Make<TRzToolbar>(FHost, Rect(0, 0, 300, 32), alTop);
    EXPECT_EQ(Repainted(T), Elements{Element(trRebarRoot)});
    auto* Gap = Make<TRzSpacer>(FHost, Rect(0, 50, 8, 75));
    Gap->SetGrooved(true);
    EXPECT_EQ(Repainted(Gap), Elements{Element(ttbSeparatorNormal)});
    Gap->SetOrientation(orVertical);
    EXPECT_EQ(Repainted(Gap), Elements{Element(ttbSeparatorVertNormal)});
    Gap->SetGrooved(false);
    EXPECT_EQ(Repainted(Gap), Elements{});
}

} // namespace
