// The edit's image buttons: the room they take from the text, their hit codes, hot and down
// pictures, and clicks that give the focus without touching the caret.
#include "skin/boxes/SkinEdit.h"
#include "tests/skin/boxes/BoxTestSupport.h"

#include "platform/gui/ImgList.h"
#include "platform/gui/NativeEdit.h"

using namespace skin_boxes_test;

namespace {

// Grey pictures: the screen reads them the same in either byte order.
constexpr TColor kNormal = 0x202020, kHot = 0x808080, kDown = 0xC0C0C0;

// Fixture that puts edits on the shown host and reads the results back from the screen. Shown
// starts null and HitCode sends its message through it, so a test must set Shown before it calls
// HitCode.
class EditImagesTest : public BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        win::ShowWindow(FHost->Handle(), win::SW_SHOW);
        win::SetActiveWindow(FHost->Handle());
        // The order fixes the image indices used below: 0 is normal, 1 hot, 2 down.
        Images = SolidImages({kNormal, kHot, kDown});
        Pump();
    }
    // A Left of -2 leaves the edit with no image list at all, while the default -1 still sets the
    // list and passes -1 as the index.
    TspSkinEdit* Edit(int Top, int Left = -1, int Right = -1) {
        auto* E = Make<TspSkinEdit>("", TRect{10, Top, 170, Top + 22});
        E->SetText("hello world");
        if (Left != -2) {
            E->SetImages(Images);
            E->SetLeftImageIndex(Left);
            E->SetRightImageIndex(Right);
        }
        Pump();
        return E;
    }
    // The message packs x into the low word. The signed 16-bit cast keeps a position left of the
    // client area negative: 0xFFFE reads as -2, not 65534.
    static int FirstCharX(TspSkinEdit* E) {
        return static_cast<std::int16_t>(win::SendMessage(E->Handle(), win::EM_POSFROMCHAR, 0, 0) & 0xFFFF);
    }
    // R is in client coordinates; the result is a screen point, which the pixel reads, the hit
    // test and the mouse calls all need.
    static TPoint Centre(TspSkinEdit* E, const TRect& R) {
        return E->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    }
    unsigned Grey(const TPoint& P) { return Display().PixelAt(P.X, P.Y) & 0xFFFFFFu; }
    int HitCode(const TPoint& P) {
        return static_cast<int>(
            win::SendMessage(Shown->Handle(), win::WM_NCHITTEST, 0, win::MAKELPARAM(P.X, P.Y)));
    }
    TCustomImageList* Images = nullptr;
    TspSkinEdit* Shown = nullptr;
};

TEST_F(EditImagesTest, TheTextStartsPastTheLeftPictureEvenWhenItsIndexIsBeyondTheList) {
    struct TCase {
        int Left;
        bool Drawn;
    };
    // The list holds three pictures, so index 5 has nothing to draw, yet the text must start at 18
    // just as it does for index 0.
    const TCase Cases[] = {{0, true}, {5, false}};
    int Top = 10;
    for (const TCase& T : Cases) {
        TspSkinEdit* E = Edit(Top, T.Left, -1);
        Top += 30;
        EXPECT_EQ(FirstCharX(E), 16 + 2) << "index " << T.Left;
        EXPECT_EQ(Grey(Centre(E, E->LeftImageRect())) == unsigned(kNormal), T.Drawn) << "index " << T.Left;
    }
}

TEST_F(EditImagesTest, HitCodesAndHotAndDownPictures) {
    Shown = Edit(10, 0, 0);
    Shown->LeftImageHotIndex = 1;
    Shown->LeftImageDownIndex = 2;
    const TPoint L = Centre(Shown, Shown->LeftImageRect()), R = Centre(Shown, Shown->RightImageRect());
    EXPECT_EQ(HitCode(L), kEditHitLeftImage);
    EXPECT_EQ(HitCode(R), kEditHitRightImage);
    EXPECT_NE(HitCode(Centre(Shown, Shown->GetClientRect())), kEditHitLeftImage);

    Display().MouseMove(L.X, L.Y);
    Pump();
    EXPECT_EQ(Grey(L), unsigned(kHot));
    // Both sides rest on index 0, but only the left one was given hot and down indices.
    EXPECT_EQ(Grey(R), unsigned(kNormal)) << "the right side has no hot picture of its own";
    Display().MouseDown();
    Pump();
    EXPECT_EQ(Grey(L), unsigned(kDown));
    Display().MouseUp();
    Pump();
    // The pointer is still over the picture after the release, so it goes back to hot, not to
    // normal.
    EXPECT_EQ(Grey(L), unsigned(kHot));
    // This point is inside the same edit, so the check shows that the hot state belongs to the
    // picture and not to the whole control.
    const TPoint Text = Centre(Shown, Shown->GetClientRect());
    Display().MouseMove(Text.X, Text.Y);
    Pump();
    EXPECT_EQ(Grey(L), unsigned(kNormal));
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 180, 40}, "edit_image_buttons");
}

TEST_F(EditImagesTest, AClickGivesTheFocusWithoutMovingTheCaretAndFiresOnRelease) {
    auto* Other = Edit(50, -2);
    Shown = Edit(10, 0, 1);
    std::vector<std::string> Clicks;
    Shown->OnLeftButtonClick = [&](TObject*) { Clicks.push_back("left"); };
    Shown->OnRightButtonClick = [&](TObject*) { Clicks.push_back("right"); };
    // The focus that comes with the click leaves the selection alone, so nothing selects on entry.
    Shown->AutoSelect = false;
    // The focus starts on another edit, so that Focused() after the click can only come from the
    // click.
    Other->SetFocus();
    // Characters 3 and 4 of "hello world" are selected; a click that placed the caret would change
    // the start or the length.
    Shown->SetSelStart(3);
    Shown->SetSelLength(2);
    Pump();
    const TPoint L = Centre(Shown, Shown->LeftImageRect()), R = Centre(Shown, Shown->RightImageRect());
    ClickAt(L.X, L.Y);
    EXPECT_TRUE(Shown->Focused());
    EXPECT_EQ(Shown->SelStart(), 3);
    EXPECT_EQ(Shown->SelLength(), 2);
    ClickAt(R.X, R.Y);
    EXPECT_EQ(Clicks, (std::vector<std::string>{"left", "right"}));
    // A press on one picture released over the other clicks neither.
    Press(L.X, L.Y);
    Display().MouseMove(R.X, R.Y);
    Release();
    // The two entries are those of the full clicks above; the drag from left to right adds none.
    EXPECT_EQ(Clicks.size(), 2u);
    EXPECT_EQ(Shown->SelStart(), 3);
}

} // namespace
