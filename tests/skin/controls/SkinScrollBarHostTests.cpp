// The host's side of the attached scroll bars, against a fake host: a client-aligned control showing
// Lines lines of 10 pixels and a content Wide pixels wide, which pushes its state on every resize and
// scrolls when a bar moves. Its parent counts realignments.

#include "skin/controls/SkinScrollBarHost.h"
#include "tests/skin/controls/ScrollBarTestSupport.h"

#include <gtest/gtest.h>

namespace skin_controls_test {
namespace {

constexpr int kLineHeight = 10;

class TFakeHost : public TCustomControl {
public:
    explicit TFakeHost(TComponent* AOwner) : TCustomControl(AOwner), Bars(this) {
        Bars.OnBarScroll = [this](TScrollBarKind Kind, std::int64_t Delta) {
            ++Scrolls;
            if (Kind == sbVertical)
                Top += Delta;
            else
                Left += Delta;
            // A real host repaints and pushes here; the helper drops that push.
            Sync();
        };
    }
    int Lines = 0;
    int Wide = 0;
    std::int64_t Top = 0;
    std::int64_t Left = 0;
    int Syncs = 0;   // pushes the host tried
    int Scrolls = 0; // bar moves the host heard
    int Nested = 0;  // pushes that ran while another ran (a feedback loop)
    bool InSync = false;
    TspScrollBarHost Bars;

    int PerPage() const { return Height() / kLineHeight; }
    void Sync() {
        ++Syncs;
        if (InSync && !Bars.Updating() && !Bars.ScrollingByBar()) ++Nested;
        InSync = true;
        TspHostScrollState V{Lines > PerPage(), 0, Lines - 1, static_cast<int>(Top), PerPage()};
        TspHostScrollState H{Wide > Width(), 0, Wide - 1, static_cast<int>(Left), Width()};
        Bars.Push(V, H);
        InSync = false;
    }

protected:
    void Resize() override {
        TCustomControl::Resize();
        Sync();
    }
};

class ScrollBarHostTest : public ScrollBarTest {
protected:
    void SetUp() override {
        ScrollBarTest::SetUp();
        Parent = new TAligningParent(FOwner.get());
        Parent->SetParent(FHost);
        Parent->SetBounds(0, 0, 200, 200);
        V = Make<TspSkinScrollBar>("", Bounds(0, 0, 19, 100));
        V->SetKind(sbVertical);
        V->SetParent(Parent);
        V->SetAlign(alRight);
        H = Make<TspSkinScrollBar>("", Bounds(0, 0, 100, 19));
        H->SetParent(Parent);
        H->SetAlign(alBottom);
        Host = new TFakeHost(FOwner.get());
        Host->SetParent(Parent);
        Host->SetAlign(alClient);
        Host->Bars.SetBar(sbVertical, V);
        Host->Bars.SetBar(sbHorizontal, H);
        Pump();
        Parent->Aligns = 0;
        Host->Syncs = 0;
    }

    TAligningParent* Parent = nullptr;
    TspSkinScrollBar* V = nullptr;
    TspSkinScrollBar* H = nullptr;
    TFakeHost* Host = nullptr;
};

struct TShowCase {
    const char* Name;
    int Lines, Wide;
    bool VShown, HShown;
    int Aligns; // realignments of the parent the step caused
};

TEST_F(ScrollBarHostTest, BarsFollowTheContentWithOneRealignPerChangeAndNoLoop) {
    EXPECT_FALSE(V->Visible());
    EXPECT_FALSE(H->Visible());
    // Each row is a step from the one before.
    const std::vector<TShowCase> Cases{
        {"all fits", 5, 100, false, false, 0},          {"lines overflow", 40, 100, true, false, 1},
        {"still overflowing", 50, 100, true, false, 0}, {"content wider too", 50, 400, true, true, 1},
        {"lines fit again", 3, 400, false, true, 1},    {"nothing overflows", 3, 10, false, false, 1},
        {"both at once", 60, 400, true, true, 1},
    };
    for (const TShowCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Parent->Aligns = 0;
        Host->Nested = 0;
        Host->Lines = C.Lines;
        Host->Wide = C.Wide;
        Host->Sync();
        // The host's next paint pushes the state of its new size (the push the realignment caused
        // was dropped).
        Host->Sync();
        EXPECT_EQ(V->Visible(), C.VShown);
        EXPECT_EQ(H->Visible(), C.HShown);
        EXPECT_EQ(H->Both(), C.VShown);
        EXPECT_EQ(Parent->Aligns, C.Aligns);
        EXPECT_EQ(Host->Nested, 0);
        // The host's client area leaves room for what is shown.
        EXPECT_EQ(Host->Width(), 200 - (C.VShown ? V->Width() : 0));
        EXPECT_EQ(Host->Height(), 200 - (C.HShown ? H->Height() : 0));
        if (C.VShown) {
            EXPECT_EQ(V->Max(), C.Lines - 1);
            EXPECT_EQ(V->PageSize(), Host->PerPage());
        }
    }
}

TEST_F(ScrollBarHostTest, AMovedBarScrollsTheHostWithoutPushingBack) {
    Host->Lines = 200000;
    Host->Sync();
    ASSERT_TRUE(V->Visible());
    Host->Scrolls = 0;
    // The user drags the bar: the host hears the delta once, and its own push meanwhile is dropped.
    V->SetPosition(70000);
    EXPECT_EQ(Host->Scrolls, 1);
    EXPECT_EQ(Host->Top, 70000);
    EXPECT_EQ(V->Position(), 70000);
    V->SetPosition(69990);
    EXPECT_EQ(Host->Top, 69990);
    // Pushing positions above 16 bits: they come back whole.
    Host->Top = 150000;
    Host->Sync();
    EXPECT_EQ(V->Position(), 150000);
    EXPECT_EQ(Host->Bars.LastPosition(sbVertical), 150000);
    Host->Bars.PushPosition(sbVertical, 180000);
    EXPECT_EQ(V->Position(), 180000);
    EXPECT_EQ(Host->Scrolls, 2); // the pushes fired nothing
    V->SetPosition(199000);
    EXPECT_EQ(Host->Top, 150000 + 19000);
}

TEST_F(ScrollBarHostTest, LineHandlersReplaceTheBarsOwnStep) {
    auto* Lines = new TspScrollBarHost(Host);
    std::vector<int> Heard;
    Lines->OnBarLine = [&](TScrollBarKind, int Direction) { Heard.push_back(Direction); };
    auto* Own = Make<TspSkinScrollBar>("", Bounds(0, 210, 200, 19));
    Lines->SetBar(sbHorizontal, Own);
    Lines->Push({}, TspHostScrollState{true, 0, 100, 50, 0});
    EXPECT_TRUE(Own->Visible());
    Pump();
    for (int X : {190, 8}) {
        Display().Click(X, 219);
        Pump();
    }
    EXPECT_EQ(Heard, (std::vector<int>{+1, -1}));
    EXPECT_EQ(Own->Position(), 50);
    // Let go, the bar steps by itself again.
    Lines->SetBar(sbHorizontal, nullptr);
    Display().Click(190, 219);
    Pump();
    EXPECT_EQ(Own->Position(), 51);
    delete Lines;
}

TEST_F(ScrollBarHostTest, AFreedBarIsForgottenAndAHiddenHostHidesItsBars) {
    Host->Lines = 40;
    Host->Sync();
    ASSERT_TRUE(V->Visible());
    Host->Bars.HostVisibleChanged(false);
    EXPECT_FALSE(V->Visible());
    EXPECT_FALSE(H->Visible());
    Host->Bars.HostVisibleChanged(true);
    delete V;
    EXPECT_EQ(Host->Bars.Bar(sbVertical), nullptr);
    Host->Lines = 400;
    Host->Wide = 400;
    Host->Sync();
    EXPECT_TRUE(H->Visible());
    EXPECT_FALSE(H->Both()); // no vertical bar to make room for
    // Freed the class library's way (marked as going first), the other bar is let go as well; the
    // realignment its leaving causes pushes into neither.
    const int Aligns = Parent->Aligns;
    H->Free();
    EXPECT_EQ(Host->Bars.Bar(sbHorizontal), nullptr);
    EXPECT_GT(Parent->Aligns, Aligns);
    Host->Sync();
}

} // namespace
} // namespace skin_controls_test
