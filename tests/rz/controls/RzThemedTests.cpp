// The themed looks of the panel, the group box and the shared bars with a recording stand-in for the
// visual-styles library: which element is drawn for which state (no pixels of the elements), also for
// the drop buttons of the framed edit and combo box.
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzEdit.h"
#include "rz/controls/RzGroupBox.h"
#include "tests/rz/base/RzThemeStandIn.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include <gtest/gtest.h>

namespace {

using rz_test::ThemeStandIn;

class RzThemedTest : public RzControlsTest {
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
    // Part and state of every element drawn since the last call.
    std::vector<std::pair<int, int>> Drawn() {
        std::vector<std::pair<int, int>> Out;
        for (const auto& C : FStandIn->CallsOf("DrawThemeBackground"))
            Out.emplace_back(C.Part, C.State);
        FStandIn->Calls.clear();
        return Out;
    }
    template <class T> static std::pair<int, int> Of(T Value) {
        const TThemedElementDetails D = GetElementDetails(Value);
        return {D.Part, D.State};
    }
    std::unique_ptr<ThemeStandIn> FStandIn;
};

TEST_F(RzThemedTest, GroupBoxDrawsTheThemedBoxPerStateUnlessItsLookForbids) {
    auto* G = Make<TRzGroupBox>(FHost, Rect(0, 0, 80, 60));
    G->SetCaption("Options");
    Pump();
    Drawn();
    const struct {
        TRzGroupBoxStyle Style;
        bool Enabled;
        std::vector<std::pair<int, int>> Expected;
    } Cases[] = {
        {gsFlat, true, {Of(tbGroupBoxNormal)}},
        {gsFlat, false, {Of(tbGroupBoxDisabled)}},
        {gsStandard, true, {Of(tbGroupBoxNormal)}}, // the style only moves the caption
        {gsTopLine, true, {}},                      // gives the themed look up for good
        {gsFlat, true, {}},
    };
    for (const auto& C : Cases) {
        G->SetGroupBoxStyle(C.Style);
        G->SetEnabled(C.Enabled);
        G->Invalidate();
        Pump();
        EXPECT_EQ(Drawn(), C.Expected) << C.Style << " " << C.Enabled;
    }
}

// Themed, the gradient runs between the inactive caption's colours; otherwise between its own.
TEST_F(RzThemedTest, PanelGradientTakesTheInactiveCaptionColours) {
    auto* P = Make<TRzPanel>(FHost, Rect(0, 0, 20, 16));
    P->SetBorderOuter(fsNone);
    P->SetGradientColorStart(clRed);
    P->SetGradientColorStop(clLime);
    P->SetUseGradients(true);
    Pump();
    EXPECT_EQ(At(5, 0), ColorToRGB(clInactiveCaptionText));
    EXPECT_EQ(At(5, 15), ColorToRGB(clInactiveCaption));
    P->SetThemeAware(false);
    Pump();
    EXPECT_EQ(At(5, 0), clRed);
    EXPECT_EQ(At(5, 15), clLime);
}

TEST_F(RzThemedTest, GroupBarAndLEDBarDrawTheirElements) {
    TBitmap B;
    B.SetSize(20, 10);
    DrawGroupBarBackground(B.Canvas(), Rect(0, 0, 20, 10), true, gpTopToBottom, clBlue, 30);
    EXPECT_EQ(Drawn(), (std::vector<std::pair<int, int>>{Of(tebExplorerBarRoot)}));
    DrawGroupBarBackground(B.Canvas(), Rect(0, 0, 20, 10), false, gpTopToBottom, clBlue, 30);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(B.Canvas()->Pixels(0, 0), LighterColor(clBlue, 30));
    DrawLEDBar(B.Canvas(), Rect(0, 0, 20, 10), orHorizontal, clLime, clBlue, 5, 50, true);
    DrawLEDBar(B.Canvas(), Rect(0, 0, 10, 20), orVertical, clLime, clBlue, 5, 50, true);
    EXPECT_EQ(Drawn(), (std::vector<std::pair<int, int>>{Of(tpChunk), Of(tpChunkVert)}));
}

} // namespace

// The drop buttons of the framed edit and combo box under themes, and the custom frame the edit
// paints only when it prefers its own framing.
using namespace win;
using TElements = std::vector<std::pair<int, int>>;

class RzThemedDropTest : public RzThemedTest {
protected:
    void SetUp() override {
        RzThemedTest::SetUp();
        ShowWindow(FHost->Handle(), SW_SHOW);
        SetActiveWindow(FHost->Handle());
        Other = Make<TRzEdit>(FHost, Rect(0, 100, 80, 121));
    }
    // Repaints the control and returns the elements drawn.
    std::vector<std::pair<int, int>> Repaint(TWinControl* C) {
        Pump();
        Drawn();
        RedrawWindow(C->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        return Drawn();
    }
    TRzEdit* Other = nullptr;
};

TEST_F(RzThemedDropTest, TheEditsDropButtonElementFollowsItsState) {
    auto* E = Make<TRzEdit>(FHost, Rect(0, 0, 100, 21));
    E->SetDropButtonVisible(true);
    const struct {
        const char* Name;
        bool Enabled, Focused;
        TButtonState State;
        std::pair<int, int> Expected;
    } Cases[] = {
        {"normal", true, false, bsUp, Of(tcDropDownButtonNormal)},
        {"focused", true, true, bsUp, Of(tcDropDownButtonHot)},
        {"down", true, true, bsDown, Of(tcDropDownButtonPressed)},
        {"disabled", false, false, bsUp, Of(tcDropDownButtonDisabled)},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        E->SetEnabled(C.Enabled);
        if (C.Focused)
            E->SetFocus();
        else
            Other->SetFocus();
        E->SetButtonState(C.State);
        const auto Got = Repaint(E);
        ASSERT_FALSE(Got.empty());
        EXPECT_EQ(Got.back(), C.Expected);
    }
}

TEST_F(RzThemedDropTest, TheCombosFlatButtonIsAnElementOnlyWhileHot) {
    auto* C = Make<TRzComboBox>(FHost, Rect(0, 40, 120, 61));
    C->SetStyle(csDropDownList);
    C->Items()->Add("One");
    C->SetFlatButtons(true);
    Other->SetFocus();
    // At rest a plain arrow (whose colour is read from a normal button drawn aside); hot, the element.
    EXPECT_EQ(Repaint(C), TElements{Of(tcDropDownButtonNormal)});
    C->SetFocus();
    EXPECT_EQ(Repaint(C), TElements{Of(tcDropDownButtonHot)});
}

TEST_F(RzThemedDropTest, TheEditPaintsItsFrameUnderThemesOnlyWithItsOwnFraming) {
    auto* E = Make<TRzEdit>(FHost, Rect(0, 0, 100, 21));
    E->SetFrameColor(clRed);
    E->SetFrameVisible(true);
    Pump();
    EXPECT_NE(At(0, 10), clRed);
    E->SetFramingPreference(fpCustomFraming);
    Pump();
    EXPECT_EQ(At(0, 10), clRed);
}
