// The skinned push button: clicks, groups, repeat, keys, modal results and its faces.
#include "tests/skin/controls/ButtonTestFixture.h"

#include "platform/gui/ActnList.h"
#include "platform/gui/Edits.h"
#include "platform/gui/ImgList.h"
#include "platform/win/Keys.h"

namespace skin_controls_test {
namespace {

using control_test::ProbeFrame;
using control_test::TEventLog;

class SkinButtonTest : public ButtonTest {
protected:
    TspSkinButton* Button(const std::string& Skin = "", TRect R = Bounds(10, 10, 60, 24)) {
        return Make<TspSkinButton>(Skin, R);
    }
};

TEST_F(SkinButtonTest, APressAndReleaseInsideClicksOnceAndAnActionRunsOnce) {
    auto* B = Button();
    TEventLog Log;
    B->OnClick = Log.Notify("click");
    ClickOn(B);
    EXPECT_EQ(Log.Events, std::vector<std::string>{"click"});
    EXPECT_FALSE(B->Down());

    auto* WithAction = Button("", Bounds(80, 10, 60, 24));
    auto* A = new TAction(FOwner.get());
    A->OnExecute = Log.Notify("action");
    WithAction->SetAction(A);
    Log.Clear();
    ClickOn(WithAction);
    EXPECT_EQ(Log.Events, std::vector<std::string>{"action"});
}

} // namespace
} // namespace skin_controls_test
