// The URL edit: which texts are links and what the shell is given for them, the link look over the
// text only, and opening on a left click only, through a recording opener.

#include "skin/boxes/SkinURLEdit.h"
#include "tests/skin/boxes/BoxTestSupport.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace skin_boxes_test {
namespace {

using namespace win;

TEST(URLLinkTargetTest, OnlyWebAndMailLinksAreOpened) {
    struct TCase {
        const char* Text;
        TspURLLinkType Type;
        const char* Target;
    };
    const TCase Cases[] = {
        {"www.example.org", spltHTTP, "http://www.example.org"},
        {"example.org/a?b=1", spltHTTP, "http://example.org/a?b=1"},
        {"http://example.org", spltHTTP, "http://example.org"},
        {"HTTPS://Example.org/x", spltHTTP, "HTTPS://Example.org/x"},
        {"/usr/bin/xterm", spltHTTP, ""},
        {"C:\\Windows\\calc.exe", spltHTTP, ""},
        {"calc", spltHTTP, ""},
        {"file:///etc/passwd", spltHTTP, ""},
        {"javascript:alert(1)", spltHTTP, ""},
        {"ftp://example.org", spltHTTP, ""},
        {"www.example.org --help", spltHTTP, ""},
        {"", spltHTTP, ""},
        {"me@example.org", spltMail, "mailto:me@example.org"},
        {"mailto:me@example.org", spltMail, "mailto:me@example.org"},
        {"me.example.org", spltMail, ""},
        {"@example.org", spltMail, ""},
        {"me@", spltMail, ""},
        {"me@/usr/bin/x", spltMail, ""},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(URLLinkTarget(C.Text, C.Type), C.Target) << C.Text;
}

class URLEditTest : public BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        FHost->SetBounds(0, 0, 300, 100);
        FHost->SetVisible(true);
        E = Make<TspSkinURLEdit>("", Bounds(10, 10, 250, 22));
        E->SetText("www.example.org");
        Pump();
    }
    // Screen point at client X of the edit, mid-height.
    TPoint At(int X) { return E->ClientToScreen(Point(X, E->ClientHeight() / 2)); }
    void MoveTo(int X) {
        const TPoint P = At(X);
        Display().MouseMove(P.X, P.Y);
        Pump();
    }
    bool Underlined() const { return E->Font()->Style().Contains(fsUnderline); }

    TspSkinURLEdit* E = nullptr;
};

// The underline and the hand show only over the text; with Execute off the edit stays plain.
TEST_F(URLEditTest, LinkLookOnlyOverTheText) {
    MoveTo(5);
    EXPECT_TRUE(Underlined());
    EXPECT_EQ(E->Cursor(), crHandPoint);
    MoveTo(E->ClientWidth() - 5);
    EXPECT_FALSE(Underlined());
    EXPECT_EQ(E->Cursor(), crDefault);
    MoveTo(5);
    Display().MouseMove(290, 90);
    Pump();
    EXPECT_FALSE(Underlined());

    E->Execute = false;
    MoveTo(5);
    EXPECT_FALSE(Underlined());
}

// A drag that starts past the text does not switch the link look on over it.
TEST_F(URLEditTest, DragDoesNotSwitchTheLinkLookOn) {
    MoveTo(E->ClientWidth() - 5);
    Display().MouseDown();
    Pump();
    MoveTo(5);
    EXPECT_FALSE(Underlined());
    Display().MouseUp();
    Pump();
}

// A right click on the link opens nothing; the next left click opens the text as http. The first
// thing the opener hears is the left click's target, taken after the text changed.
TEST_F(URLEditTest, LeftClickOpensRightClickDoesNot) {
    testing_support::TempFolder Tmp;
    testing_support::RecordingOpener Opener(Tmp.Path());
    MoveTo(5);
    const TPoint P = At(5);
    Display().Click(P.X, P.Y, backend::MouseButton::Right);
    Pump();
    E->SetText("example.net");
    Display().MouseMove(290, 90);
    Pump();
    MoveTo(5);
    Display().Click(P.X, P.Y);
    Pump();
    EXPECT_EQ(Opener.Received(), "1|http://example.net|");
}

} // namespace
} // namespace skin_boxes_test
