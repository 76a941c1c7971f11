// The press-and-hold repeat on the virtual clock.
#include "skin/controls/SkinRepeat.h"
#include "tests/support/HeadlessGuiTest.h"

#include <functional>

namespace {

// Ms of virtual time in 10 ms steps, the timers served after each (a late timer fires only once).
void RunClock(win::backend::HeadlessSession& Session, unsigned Ms) {
    for (unsigned Done = 0; Done < Ms; Done += 10) {
        Session.Clock().Advance(10);
        win::ProcessPendingMessages();
    }
}

class SkinRepeatTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        FSession->Clock().SetReadStep(0); // time moves only when the test says so
    }
    // The virtual times (ms since the start) of the steps over the next Ms.
    std::vector<unsigned> StepsOver(unsigned Ms) {
        std::vector<unsigned> Seen;
        for (unsigned T = 0; T < Ms; T += 10) {
            const std::size_t Before = FSteps;
            RunClock(*FSession, 10);
            if (FSteps != Before) Seen.push_back(FNow + T + 10);
        }
        FNow += Ms;
        return Seen;
    }
    std::size_t FSteps = 0;
    unsigned FNow = 0;
    TspSkinRepeat FRepeat{[this] { ++FSteps; }};
};

TEST_F(SkinRepeatTest, TheFirstTickOnlySwitchesToTheRepeatInterval) {
    struct Case {
        unsigned Interval;
        std::vector<unsigned> Steps;
    };
    for (const Case& C :
         {Case{100, {600, 700, 800, 900}}, Case{50, {550, 600, 650, 700, 750, 800, 850, 900}}}) {
        SCOPED_TRACE(C.Interval);
        FNow = 0;
        FRepeat.Start(C.Interval);
        EXPECT_TRUE(FRepeat.FirstTickDue());
        EXPECT_EQ(StepsOver(900), C.Steps);
        EXPECT_FALSE(FRepeat.FirstTickDue());
        FRepeat.Stop();
        EXPECT_TRUE(StepsOver(300).empty());
        EXPECT_FALSE(FRepeat.Held());
    }
}

TEST_F(SkinRepeatTest, StartingAgainBeginsAFreshWait) {
    FRepeat.Start(100);
    EXPECT_EQ(StepsOver(650), std::vector<unsigned>{600});
    FRepeat.Start(100); // re-entering a held push button
    EXPECT_EQ(StepsOver(650), std::vector<unsigned>{1250});
}

TEST_F(SkinRepeatTest, PauseKeepsTheRepeatHeldAndResumeTicksAgain) {
    FRepeat.Start(100);
    EXPECT_EQ(StepsOver(700), (std::vector<unsigned>{600, 700}));
    FRepeat.Pause();
    EXPECT_TRUE(FRepeat.Held());
    EXPECT_FALSE(FRepeat.Ticking());
    EXPECT_TRUE(StepsOver(500).empty());
    FRepeat.Resume(50); // the pointer is back on the held part
    EXPECT_EQ(StepsOver(150), (std::vector<unsigned>{1250, 1300, 1350}));
}

TEST_F(SkinRepeatTest, AResumeBeforeTheFirstTickStillOnlySwitchesTheInterval) {
    FRepeat.Start(100);
    StepsOver(200);
    FRepeat.Pause();
    StepsOver(500);
    FRepeat.Resume(50);
    // 750: the first tick, no step; then every 100 ms.
    EXPECT_EQ(StepsOver(300), (std::vector<unsigned>{850, 950}));
}

TEST_F(SkinRepeatTest, ResumeWithoutAHeldRepeatDoesNothing) {
    FRepeat.Resume(50);
    FRepeat.Start(100);
    FRepeat.Stop();
    FRepeat.Resume(50);
    EXPECT_TRUE(StepsOver(1000).empty());
    EXPECT_FALSE(FRepeat.Ticking());
}

TEST(SkinRepeatStep, AStepMayStopOrFreeItsOwnRepeat) {
    win::backend::HeadlessSession Session(0, 0);
    int Steps = 0;
    TspSkinRepeat Stopping([&] { ++Steps; });
    auto Freed = std::make_unique<TspSkinRepeat>(std::function<void()>{});
    Freed = std::make_unique<TspSkinRepeat>([&] {
        ++Steps;
        Freed.reset();
    });
    Stopping.Start(100);
    Freed->Start(100);
    RunClock(Session, 600);
    EXPECT_EQ(Steps, 2);
    EXPECT_EQ(Freed, nullptr);
    Stopping.Stop();
    RunClock(Session, 500);
    EXPECT_EQ(Steps, 2);
}

} // namespace
