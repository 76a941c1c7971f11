// Skinned hints on the headless display with a clock that moves only when told: the application's
// hints through the skinned hint window, the component's own hints, their sizes, places, pixels,
// translucency and what the component leaves behind when it goes.
#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinHint.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinText.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/ImgList.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Styles.h"
#include "platform/win/System.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace win;

// The hint picture: 40 x 20, a 4-pixel frame around a client part, cut at the client's corners.
constexpr int kPW = 40, kPH = 20;
// The client part leaves a border of 4 pixels on each side of the 40 x 20 picture. The size checks
// below rest on this: a skinned hint is 8 pixels wider and 8 higher than its client.
const TRect kPClient{4, 4, 36, 16};
constexpr TColor kFrame = 0x203040;
constexpr TColor kInside = 0x60C0A0;
constexpr TColor kImage = 0x00FF00;
constexpr int kImageSize = 8;

// The screen gives pixels as 0xRRGGBB while a TColor holds 0xBBGGRR, so the two outer bytes change
// places and green stays. A pixel 0xA0C060 becomes 0x60C0A0, which is kInside.
TColor AsColor(std::uint32_t P) {
    return static_cast<TColor>(((P >> 16) & 0xFF) | (P & 0xFF00) | ((P & 0xFF) << 16));
}

// Fills a 24-bit bitmap by asking the callback for the colour of each pixel, so one helper makes
// the framed window picture, the mask and the one-colour images.
std::unique_ptr<TBitmap> Solid(int W, int H, const std::function<TColor(int, int)>& Colour) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B->Canvas()->SetPixels(X, Y, Colour(X, Y));
    return B;
}

// Each test gets a fresh session, application, main form and hand-filled skin. The form starts
// hidden; a test shows it and pumps before it looks at the screen.
class SkinHintTest : public ::testing::Test {
protected:
    // The session comes first because the application and its windows live on its display and
    // clock.
    void SetUp() override {
        FSession = std::make_unique<backend::HeadlessSession>(1000, 0);
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        FMain = FApp->CreateForm<TForm>();
        FMain->SetName("Main");
        FMain->SetBounds(100, 100, 400, 300);
        FSkin = new TspSkinData(FMain);
        FSkin->Empty = false;
        // This picture gets index 0, the value WindowPictureIndex takes below. The right and
        // bottom tests are exclusive, so columns 4 to 35 and rows 4 to 15 are inside.
        FSkin->ActivePictures.push_back(Solid(kPW, kPH, [](int X, int Y) -> TColor {
            const bool In =
                X >= kPClient.Left && X < kPClient.Right && Y >= kPClient.Top && Y < kPClient.Bottom;
            return In ? kInside : kFrame;
        }));
        // Index 1 is the mask: white at (0, 0) is cut out of the window and black is kept. One
        // missing pixel is enough to tell a masked hint from an unmasked one. No mask is chosen
        // here; tests that want it set MaskPictureIndex to 1.
        FSkin->ActivePictures.push_back(
            Solid(kPW, kPH, [](int X, int Y) -> TColor { return X == 0 && Y == 0 ? clWhite : clBlack; }));
        TspDataSkinHintWindow& HW = *FSkin->HintWindow;
        HW.WindowPictureIndex = 0;
        HW.ClientRect = kPClient;
        // The four points repeat the corners of the client part, so a resized hint moves them by
        // the same amounts as the client's edges.
        HW.LTPoint = {4, 4};
        HW.RTPoint = {36, 4};
        HW.LBPoint = {4, 16};
        HW.RBPoint = {36, 16};
        // The title test finds its text by looking for dark pixels on the light client, so the
        // font has to stay dark.
        HW.FontColor = clBlack;
        FImages = new TImageList(FMain, kImageSize, kImageSize);
        auto Green = Solid(kImageSize, kImageSize, [](int, int) -> TColor { return kImage; });
        FImages->Add(Green.get(), nullptr);
    }
    // The reverse of SetUp: the application goes while the display its windows stand on is still
    // there.
    void TearDown() override {
        FApp.reset();
        FSession.reset();
    }
    backend::HeadlessBackend& Display() { return FSession->Display(); }
    // Handles the waiting messages first, paints included, then flushes, so that pixels read
    // afterwards show the result. Read the screen only after a pump.
    void Pump() {
        FApp->ProcessMessages();
        FlushDisplay();
    }
    // Moving the clock alone shows nothing; the pump that follows lets the timers that have come
    // due run. Wait(299) and then Wait(1) thus test both sides of a 300 ms pause.
    void Wait(unsigned Ms) {
        FSession->Clock().Advance(Ms);
        Pump();
    }
    // The main form is the owner, so a test need not delete the component. Passing false leaves it
    // without skin data, for the plain look.
    TspSkinHint* MakeHint(bool Skinned = true) {
        auto* H = new TspSkinHint(FMain);
        if (Skinned) H->SetSkinData(FSkin);
        return H;
    }
    // The size DrawText gives the text in the skin's hint font (bold for a title).
    TSize Measure(const std::string& S, bool Bold = false) {
        TBitmap B;
        B.SetSize(1, 1);
        B.Canvas()->Font()->SetName(FSkin->HintWindow->FontName);
        B.Canvas()->Font()->SetHeight(FSkin->HintWindow->FontHeight);
        if (Bold) B.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
        RECT R{0, 0, 0, 0};
        // DT_CALCRECT only measures, so the 1 x 1 bitmap is large enough, and -1 means the text
        // ends at its null. DT_SINGLELINE is left out, so line breaks count and a text of two
        // lines measures two lines high.
        DrawText(CanvasTextDC(B.Canvas()), S.c_str(), -1, &R, DT_CALCRECT);
        return TSize{R.right, R.bottom};
    }
    // The rectangle is in screen coordinates with right and bottom exclusive, so the last pixel of
    // the hint is at Right - 1, Bottom - 1.
    TRect Shown(TspSkinHint* H) {
        RECT R;
        GetWindowRect(H->SkinHintWindow()->Handle(), &R);
        return TRect{R.left, R.top, R.right, R.bottom};
    }
    // The hint window that shows now (the application's or a component's), or none.
    THintWindow* VisibleHint() {
        // Walks the top-level windows from the top of the Z order down. Handles that belong to no
        // control, or to a control that is not a hint window, fail the cast and are passed over,
        // as are hidden hints.
        for (HWND W = GetTopWindow(nullptr); W; W = GetWindow(W, GW_HWNDNEXT))
            if (auto* H = dynamic_cast<THintWindow*>(TWinControl::FindControl(W)); H && IsWindowVisible(W))
                return H;
        return nullptr;
    }
    TColor ScreenAt(TPoint P) { return AsColor(Display().PixelAt(P.X, P.Y)); }

    // The session is declared before the application, so the members too would be destroyed in the
    // right order: application first, session last.
    std::unique_ptr<backend::HeadlessSession> FSession;
    std::unique_ptr<TApplication> FApp;
    TForm* FMain = nullptr;
    TspSkinData* FSkin = nullptr;
    TImageList* FImages = nullptr;
};

TEST_F(SkinHintTest, SkinnedSizeAndPixelsFollowTheHintLookAndTheSeparatorBreaksLines) {
    TspSkinHint* H = MakeHint();
    FSkin->HintWindow->MaskPictureIndex = 1;
    FMain->Show();
    Pump();
    const TSize T = Measure("Convert");
    // ActivateHint shows the hint at once, without the pause, so its visibility and bounds can be
    // checked before any pump. Only the pixels need one.
    H->ActivateHint(TPoint{50, 60}, "Convert");
    ASSERT_TRUE(H->IsVisible());
    // Text plus the picture's borders plus 5; the corners move with the size.
    const int W = T.cx + 5 + kPClient.Left + kPW - kPClient.Right;
    // The extra 5 goes to the width alone. For a text of 50 x 13 the hint is 50 + 5 + 4 + 4 = 63
    // wide and 13 + 4 + 4 = 21 high.
    const int Ht = T.cy + kPClient.Top + kPH - kPClient.Bottom;
    EXPECT_EQ(Shown(H), (TRect{50, 60, 50 + W, 60 + Ht}));
    TspSkinHintWindow* Win = H->SkinHintWindow();
    // Left and top stay put while right and bottom move by the growth over the picture. At 63 x 21
    // that is 23 and 1, giving a client of (4, 4, 59, 17).
    EXPECT_EQ(Win->HintClientRect, (TRect{4, 4, 36 + W - kPW, 16 + Ht - kPH}));
    EXPECT_EQ(Win->CornerRB, (TPoint{36 + W - kPW, 16 + Ht - kPH}));
    // The masked-off corner shows the desktop; the frame and client come from the picture.
    Pump();
    EXPECT_NE(ScreenAt({50, 60}), kFrame);
    // The pixel next to the cut corner must still be frame, which shows that the mask takes away
    // just the one white pixel.
    EXPECT_EQ(ScreenAt({51, 60}), kFrame);
    EXPECT_EQ(ScreenAt({50 + W - 1, 60 + Ht - 1}), kFrame);
    EXPECT_EQ(ScreenAt({50 + 4, 60 + 4}), kInside) << "the text is centred, away from the client corner";
    const std::string Shot = testing_support::BinaryDir() + "/skinned-hint.png";
    EXPECT_TRUE(Display().SaveScreenPng(Shot));

    // Two words with the separator between them: two lines, the width of the longer word.
    H->ActivateHint(TPoint{50, 60}, "Convert@titles");
    // The default separator is @, and each one turns into a line break in the window's caption.
    EXPECT_EQ(Win->Caption(), "Convert\n\rtitles");
    const TSize Two = Measure("Convert\n\rtitles");
    EXPECT_EQ(Two.cy, 2 * T.cy);
    EXPECT_EQ(Shown(H).Height(), Two.cy + kPClient.Top + kPH - kPClient.Bottom);
    H->LineSeparator = "|";
    H->ActivateHint(TPoint{50, 60}, "a@b|c");
    // Once the separator is |, the @ is ordinary text and stays in the caption.
    EXPECT_EQ(Win->Caption(), "a@b\n\rc");
}

TEST_F(SkinHintTest, PlainLookWithoutASkinOrWithAPictureOrMaskThatIsNotThere) {
    TspSkinHint* H = MakeHint(false);
    FMain->Show();
    Pump();
    const TSize T = Measure("Plain");
    // The plain look draws with the component's own default font. It gets the skin font's name and
    // height so that the size from Measure holds here too.
    H->DefaultFont()->SetName(FSkin->HintWindow->FontName);
    H->DefaultFont()->SetHeight(FSkin->HintWindow->FontHeight);
    H->ActivateHint(TPoint{30, 40}, "Plain");
    EXPECT_EQ(Shown(H), (TRect{30, 40, 30 + T.cx + 4, 40 + T.cy + 4}));
    Pump();
    // The plain hint has a one-pixel edge in the shadow colour, and the info background starts one
    // pixel in from the corner.
    EXPECT_EQ(ScreenAt({30, 40}), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ScreenAt({31, 41}), ColorToRGB(clInfoBk));

    // A skin naming a window picture it lacks draws the plain look.
    H->SetSkinData(FSkin);
    // The skin holds pictures 0 and 1 only, so index 7 names none. The hint then drops the skin as
    // a whole, and its size goes back to the text plus 4.
    FSkin->HintWindow->WindowPictureIndex = 7;
    H->ActivateHint(TPoint{30, 40}, "Plain");
    EXPECT_EQ(H->SkinHintWindow()->SkinInUse(), nullptr);
    EXPECT_EQ(Shown(H).Width(), T.cx + 4);

    // A mask index past the pictures means no mask: the whole rectangle shows.
    FSkin->HintWindow->WindowPictureIndex = 0;
    FSkin->HintWindow->MaskPictureIndex = 5;
    H->ActivateHint(TPoint{30, 40}, "Plain");
    Pump();
    EXPECT_EQ(ScreenAt({30, 40}), kFrame);
    // The same corner with a mask that exists: now it is cut out, so the check before this one
    // passed because of the missing mask and not by chance.
    FSkin->HintWindow->MaskPictureIndex = 1;
    H->ActivateHint(TPoint{30, 40}, "Plain");
    Pump();
    EXPECT_NE(ScreenAt({30, 40}), kFrame);

    // A skinned hint still up when its skin is cleared paints plain from then on.
    FSkin->HintWindow->MaskPictureIndex = -1;
    H->ActivateHint(TPoint{30, 40}, "Plain");
    Pump();
    // The skin must be in use before it is cleared, or the null check at the end would prove
    // nothing.
    ASSERT_NE(H->SkinHintWindow()->SkinInUse(), nullptr);
    FSkin->ClearObjects();
    // The hint is not activated again, only repainted, so the paint itself has to notice that the
    // skin is gone.
    H->SkinHintWindow()->Invalidate();
    Pump();
    EXPECT_EQ(H->SkinHintWindow()->SkinInUse(), nullptr);
    EXPECT_EQ(ScreenAt({31, 41}), ColorToRGB(clInfoBk));
}

TEST_F(SkinHintTest, TitleAndImageLayoutWithAndWithoutTheSkin) {
    TspSkinHint* H = MakeHint();
    FMain->Show();
    Pump();
    const TSize T = Measure("Body"), Title = Measure("Heading", true);
    H->ActivateHintEx(TPoint{20, 30}, "Heading", "Body", 0, FImages);
    ASSERT_TRUE(H->SkinHintWindow()->TitleLayout());
    // The width takes the wider of body and title, then the image and 20 for gaps. With a body of
    // 30 x 13 and a title of 50 x 13 that is 50 + 8 + 20 = 78.
    int W = std::max(T.cx, Title.cx) + kImageSize + 10 + 10;
    // The height is the larger of text under title and image under title. For the same sizes it is
    // max(36, 26) = 36, and the borders make the window 86 x 44.
    int Ht = std::max(T.cy + Title.cy + 10, kImageSize + Title.cy + 5);
    EXPECT_EQ(Shown(H), (TRect{20, 30, 20 + W + 8, 30 + Ht + 8}));
    Pump();
    // The image under the title at the client's left plus 5; the text right of the image.
    const int K = 20 + 4 + 5, Below = 30 + 4 + Title.cy + 5;
    EXPECT_EQ(ScreenAt({K, Below}), kImage);
    EXPECT_EQ(ScreenAt({K + kImageSize - 1, Below + kImageSize - 1}), kImage);
    // The row just above is not image colour, which fixes the image's top edge and not merely that
    // it covers the point.
    EXPECT_NE(ScreenAt({K, Below - 1}), kImage);
    // The low byte of a TColor is red. The client has 0xA0 there and the frame 0x40, so neither
    // counts as dark. The green image has 0 and would count, so the scan starts 5 pixels to the
    // right of it.
    bool TextRightOfImage = false;
    for (int X = K + kImageSize + 5; X < K + kImageSize + 5 + T.cx; ++X)
        for (int Y = Below; Y < Below + T.cy; ++Y)
            TextRightOfImage |= (ScreenAt({X, Y}) & 0xFF) < 0x40; // dark text on the light client
    EXPECT_TRUE(TextRightOfImage);
    EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/skinned-hint-title.png"));

    // An index outside the list shows no image; without the skin the plain margins hold.
    H->SetSkinData(nullptr);
    H->DefaultFont()->SetName(FSkin->HintWindow->FontName);
    H->DefaultFont()->SetHeight(FSkin->HintWindow->FontHeight);
    // The list holds one picture, so index 3 has none. The hint keeps no room for it and measures
    // just the text plus 4 each way.
    H->ActivateHintEx(TPoint{20, 30}, "", "Body", 3, FImages);
    EXPECT_EQ(Shown(H), (TRect{20, 30, 20 + T.cx + 4, 30 + T.cy + 4}));
    H->ActivateHintEx(TPoint{20, 30}, "Heading", "Body", 0, FImages);
    Pump();
    EXPECT_EQ(ScreenAt({22, 30 + Title.cy + 5}), kImage) << "image at the left margin, below the title";

    // An image list of no owner freed while the hint shows it: the hint paints on without it.
    auto* Loose = new TImageList(nullptr, kImageSize, kImageSize);
    // The list has no owner, so the test itself can delete it while the hint is up.
    auto Green = Solid(kImageSize, kImageSize, [](int, int) -> TColor { return kImage; });
    Loose->Add(Green.get(), nullptr);
    H->ActivateHintEx(TPoint{20, 30}, "Heading", "Body", 0, Loose);
    Pump();
    // The image must be on the screen first; otherwise its absence after the delete would show
    // nothing.
    ASSERT_EQ(ScreenAt({22, 30 + Title.cy + 5}), kImage);
    delete Loose;
    // Forces a paint after the list is freed. The hint must have let go of its pointer by then, or
    // this paint would read freed memory.
    H->SkinHintWindow()->Invalidate();
    Pump();
    EXPECT_NE(ScreenAt({22, 30 + Title.cy + 5}), kImage);
}

TEST_F(SkinHintTest, AHintPassingTheWorkAreaMovesBackByItsOwnSizePlusTwo) {
    TspSkinHint* H = MakeHint();
    FMain->Show();
    Pump();
    H->ActivateHint(TPoint{10, 10}, "Edge");
    // Measured well away from the edges, so the size used in the cases comes from a hint that was
    // not moved.
    const int W = Shown(H).Width(), Ht = Shown(H).Height();
    // The work area of the one monitor ends 40 pixels above the screen's bottom.
    const struct {
        TPoint At;
        TPoint Expected;
    } Cases[] = {
        {{1024 - W, 100}, {1024 - W, 100}},          {{1024 - W + 1, 100}, {1024 - 2 * W - 1, 100}},
        {{100, 728 - Ht}, {100, 728 - Ht}},          {{100, 728 - Ht + 1}, {100, 728 - 2 * Ht - 1}},
        {{1020, 720}, {1020 - W - 2, 720 - Ht - 2}},
    };
    // A hint that ends exactly on the edge stays; one pixel more moves it back on that axis by its
    // size plus 2. With W = 60, x = 964 ends at 1024 and stays, while 965 moves to 965 - 60 - 2 =
    // 903. The last case passes both edges and moves on both axes.
    for (const auto& C : Cases) {
        H->ActivateHint(C.At, "Edge");
        EXPECT_EQ(Shown(H).TopLeft(), C.Expected) << C.At.X << "," << C.At.Y;
    }
    // Centred under a rectangle, or above it.
    H->ActivateHint3(TRect{200, 200, 300, 220}, "Edge", false);
    // Unlike ActivateHint, this form of the call only schedules the hint, so the pause has to pass
    // before the place can be read.
    Wait(FApp->HintPause);
    EXPECT_EQ(Shown(H).TopLeft(), (TPoint{250 - W / 2, 220}));
    // With true the hint's bottom edge meets the rectangle's top, 200 - Ht; with false its top
    // edge sat on the rectangle's bottom at 220. The centre is x = 250 both times.
    H->ActivateHint3(TRect{200, 200, 300, 220}, "Edge", true);
    Wait(FApp->HintPause);
    EXPECT_EQ(Shown(H).TopLeft(), (TPoint{250 - W / 2, 200 - Ht}));
}

TEST_F(SkinHintTest, ScheduledHintsShowAfterThePauseBelowTheCursorShapeAndHideAfterTheHidePause) {
    TspSkinHint* H = MakeHint();
    FMain->Show();
    Pump();
    FApp->HintPause = 300;
    FApp->HintHidePause = 1000;
    // A 32 x 32 cursor whose lowest visible row is 20, with its hot spot on row 4.
    gdi::Surface Shape(32, 32, 32);
    Shape.Fill(0);
    for (int Y = 0; Y <= 20; ++Y)
        Shape.Row32(Y)[3] = 0xFF000000u;
    // The margin runs from the hot spot down to the lowest visible row: 20 - 4 = 16. With the
    // mouse at y = 400 the hint therefore appears at 416, clear of the cursor shape.
    HCURSOR Cursor = CreateIconFromSurface(Shape, true, POINT{3, 4});
    Display().MouseMove(500, 400);
    Pump();
    HCURSOR Old = SetCursor(Cursor);
    EXPECT_EQ(H->GetCursorHeightMargin(), 16);

    H->ActivateHint2("Later");
    Wait(299);
    EXPECT_FALSE(H->IsVisible());
    Wait(1);
    ASSERT_TRUE(H->IsVisible());
    EXPECT_EQ(Shown(H).TopLeft(), (TPoint{500, 416}));
    // The hide pause counts from the moment the hint shows, not from when it was scheduled: it is
    // still up after 999 ms and gone after 1000.
    Wait(999);
    EXPECT_TRUE(H->IsVisible());
    Wait(1);
    EXPECT_FALSE(H->IsVisible());

    // Hidden before the pause: nothing shows at all; a new schedule replaces the pending one.
    H->ActivateHint2("Never");
    Wait(200);
    H->HideHint();
    Wait(5000);
    EXPECT_FALSE(H->IsVisible());
    H->ActivateHintEx2("Title", "First", 0, FImages);
    Wait(200);
    // The new schedule starts the pause afresh. The first hint had 200 of its 300 ms behind it,
    // but the second still needs a full 300.
    H->ActivateHint2("Second");
    Wait(299);
    EXPECT_FALSE(H->IsVisible());
    Wait(1);
    EXPECT_EQ(H->SkinHintWindow()->Caption(), "Second");
    // Nothing of the replaced hint may remain: its title and image would have put the window in
    // the title layout.
    EXPECT_FALSE(H->SkinHintWindow()->TitleLayout());
    H->HideHint();
    EXPECT_TRUE(H->PendingTitle().empty());
    EXPECT_EQ(H->PendingImageList(), nullptr);
    // The old cursor goes back first, since a cursor must not be destroyed while it is in use.
    SetCursor(Old);
    DestroyIcon(Cursor);
}

TEST_F(SkinHintTest, ApplicationHintsOfSkinnedControlsCarryTheirTitleAndImage) {
    TspSkinHint* H = MakeHint();
    EXPECT_EQ(FApp->HintShortPause, kHintShortPause);
    auto* Control = new TspSkinControl(FMain);
    Control->SetBounds(10, 10, 100, 50);
    Control->Hint = "Starts the conversion";
    Control->HintTitle = "Convert";
    Control->SetHintImageList(FImages);
    Control->SetShowHint(true);
    Control->SetParent(FMain);
    auto* Plain = new TPanel(FMain);
    Plain->SetBounds(10, 100, 100, 50);
    Plain->Hint = "Plain panel";
    Plain->SetShowHint(true);
    Plain->SetParent(FMain);
    int Heard = 0;
    // The added full stop shows up in the captions below, which proves that the text as changed by
    // the handler is the one displayed.
    H->OnShowHint = [&](std::string& S, bool&, THintInfo&) {
        ++Heard;
        S += ".";
    };
    FMain->Show();
    Pump();
    // Taken after the form is shown and pumped. Adding the offsets (20, 20) and (20, 120) puts the
    // mouse inside the first and the second control.
    TPoint Origin = FMain->ClientToScreen(TPoint{0, 0});
    Display().MouseMove(Origin.X + 20, Origin.Y + 20);
    Pump();
    Wait(FApp->HintPause);
    auto* Win = dynamic_cast<TspSkinHintWindow*>(VisibleHint());
    ASSERT_NE(Win, nullptr);
    EXPECT_NE(Win, H->SkinHintWindow()) << "the application's own window, of the skinned class";
    EXPECT_TRUE(Win->TitleLayout());
    EXPECT_EQ(Win->Caption(), "Starts the conversion.");
    EXPECT_EQ(H->PendingTitle(), "Convert");
    EXPECT_EQ(Heard, 1);

    Display().MouseMove(Origin.X + 20, Origin.Y + 120);
    Pump();
    Wait(FApp->HintPause);
    ASSERT_EQ(VisibleHint(), Win);
    // The same window served the titled hint just before, so the title and image have to be
    // cleared for a control that has none.
    EXPECT_FALSE(Win->TitleLayout()) << "a plain control has no title";
    EXPECT_EQ(Win->Caption(), "Plain panel.");
}

TEST_F(SkinHintTest, OneActiveComponentAndHintsStillShowWhenNoneIsOnTheMainForm) {
    TspSkinHint* A = MakeHint();
    TspSkinHint* B = MakeHint();
    // Making a second component does not take the active role from the first; only SetActive does,
    // and it switches the other one off.
    EXPECT_TRUE(A->Active());
    B->SetActive(true);
    EXPECT_FALSE(A->Active());
    EXPECT_TRUE(B->Active());
    // Asked through A's window, the search still finds B: it goes by which component is active,
    // not by whose window asks.
    EXPECT_EQ(A->SkinHintWindow()->FindHintComponent(), B);

    // Without an active component on the main form the hints show in the plain look.
    B->SetActive(false);
    auto* Panel = new TPanel(FMain);
    Panel->SetBounds(10, 10, 100, 50);
    Panel->Hint = "Still shown";
    Panel->SetShowHint(true);
    Panel->SetParent(FMain);
    FMain->Show();
    Pump();
    TPoint Origin = FMain->ClientToScreen(TPoint{0, 0});
    Display().MouseMove(Origin.X + 20, Origin.Y + 20);
    Pump();
    Wait(FApp->HintPause);
    auto* Win = dynamic_cast<TspSkinHintWindow*>(VisibleHint());
    ASSERT_NE(Win, nullptr);
    EXPECT_EQ(Win->Caption(), "Still shown");
    // The window is still of the skinned class, but with no active component it finds no skin and
    // draws the plain look.
    EXPECT_EQ(Win->SkinInUse(), nullptr);
    RECT R;
    GetWindowRect(Win->Handle(), &R);
    EXPECT_EQ(ScreenAt({R.left + 1, R.top + 1}), ColorToRGB(clInfoBk));
}

TEST_F(SkinHintTest, AComponentGoingAwayGivesBackTheHandlerAndTheWindowClassItReplaced) {
    std::vector<std::string> Heard;
    // Set before any component is made, because this is the handler that has to be back in place
    // once they are all gone.
    FApp->OnShowHint = [&](std::string& S, bool&, THintInfo&) { Heard.push_back("app " + S); };
    auto* Panel = new TPanel(FMain);
    Panel->SetBounds(10, 10, 100, 50);
    Panel->Hint = "Panel";
    Panel->SetShowHint(true);
    Panel->SetParent(FMain);
    FMain->Show();
    Pump();
    TPoint Origin = FMain->ClientToScreen(TPoint{0, 0});
    // Hovers over the panel, waits out the pause and returns the hint that showed. The Y % 7 term
    // shifts X as well, so heights 20, 25 and 30 give offsets 26, 24 and 22 and the mouse moves
    // each time.
    auto HoverAndWait = [&](int Y) {
        Display().MouseMove(Origin.X + 20 + Y % 7, Origin.Y + Y);
        Pump();
        Wait(FApp->HintPause);
        THintWindow* W = VisibleHint();
        // The window is looked up before the cancel, since VisibleHint skips hidden ones.
        // Cancelling lets the next hover start a hint of its own.
        FApp->CancelHint();
        return W;
    };

    // Made and freed in the order they came, and in the reverse order.
    for (bool Reverse : {false, true}) {
        TspSkinHint* First = MakeHint();
        // The second component is owned by the panel and not by the form, so the two sit under
        // different owners.
        TspSkinHint* Second = new TspSkinHint(Panel);
        First->SetActive(true); // the application's handler is the first one's again
        EXPECT_NE(dynamic_cast<TspSkinHintWindow*>(HoverAndWait(20)), nullptr);
        // After the swap, First names the component made last, so the same two deletes below run
        // in the reverse order.
        if (Reverse) std::swap(First, Second);
        delete First;
        EXPECT_NE(dynamic_cast<TspSkinHintWindow*>(HoverAndWait(25)), nullptr);
        delete Second;
        // Drops what the earlier hovers may have recorded, so that the list checked below comes
        // from the last hover alone.
        Heard.clear();
        THintWindow* W = HoverAndWait(30);
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(dynamic_cast<TspSkinHintWindow*>(W), nullptr) << "the platform's class again";
        EXPECT_EQ(Heard, (std::vector<std::string>{"app Panel"}));
        // Makes a window through the class variable itself, apart from the hint just shown. It has
        // no owner, so the test deletes it.
        auto Probe = HintWindowClass(nullptr);
        EXPECT_EQ(dynamic_cast<TspSkinHintWindow*>(Probe), nullptr);
        delete Probe;
    }
}

TEST_F(SkinHintTest, TranslucentHintsFadeInLayeredOrMixWithTheScreenWhereLayeringIsMissing) {
    TspSkinHint* H = MakeHint();
    FMain->Show();
    Pump();
    // ActivateHint runs the whole fade before it returns, with no Wait in between to move the
    // clock. The read step is set for that and goes back to 0 afterwards.
    FSession->Clock().SetReadStep(1);
    TspSkinHintWindow* Win = H->SkinHintWindow();
    int Paints = 0;
    H->ActivateHint(TPoint{10, 10}, "Fade");
    const auto Unhooked = Win->WindowProc;
    // Counts the paint messages and passes each message on to the old procedure. The lambda holds
    // a reference to the local counter, so it has to be taken off before the test ends.
    Win->WindowProc = [&, Old = Win->WindowProc](TMessage& M) {
        Paints += M.Msg == WM_PAINT;
        Old(M);
    };
    H->AlphaBlend = true;
    H->ActivateHint(TPoint{10, 10}, "Fade");
    Paints = 0;
    // The activation before this one switches the translucency on and may paint more. This second
    // one gives the steady number of paints without a fade, the baseline for the animated count.
    H->ActivateHint(TPoint{10, 10}, "Fade");
    const int Still = Paints;
    BYTE Alpha = 0;
    DWORD Flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(Win->Handle(), nullptr, &Alpha, &Flags));
    EXPECT_EQ(Alpha, 200);
    EXPECT_TRUE(GetWindowLong(Win->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);

    H->AlphaBlendAnimation = true;
    Paints = 0;
    H->ActivateHint(TPoint{10, 10}, "Fade");
    // The steps are 20, 40 and so on to 200. Taking off the baseline leaves the paints that the
    // fade alone adds.
    EXPECT_EQ(Paints - Still, 10) << "ten steps of 20 up to 200";
    ASSERT_TRUE(GetLayeredWindowAttributes(Win->Handle(), nullptr, &Alpha, &Flags));
    EXPECT_EQ(Alpha, 200);
    H->AlphaBlend = false;
    H->ActivateHint(TPoint{10, 10}, "Fade");
    EXPECT_FALSE(GetWindowLong(Win->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    FSession->Clock().SetReadStep(0);
    Win->WindowProc = Unhooked;

    // A display without layered windows: the setting reads back off and the hint mixes itself with
    // what the screen showed there.
    auto Saved = TspSkinHint::LayeredWindowsQuery();
    // The query is static and shared by all hint components, so it is put back as soon as the
    // setting has been read.
    TspSkinHint::LayeredWindowsQuery() = [] { return false; };
    // Asking for support makes the component consult the query, and its answer wins over the true
    // passed in. The result stays with this component after the query is restored.
    H->SetAlphaBlendSupport(true);
    EXPECT_FALSE(H->AlphaBlendSupport());
    TspSkinHint::LayeredWindowsQuery() = Saved;
    H->HideHint();
    Pump();
    // One pixel in and six down lies in the 4-pixel left border, where the picture is plain kFrame
    // and no text can disturb the mix.
    const TPoint P{300 + 1, 300 + 6};
    // Read while the hint is hidden and the screen repainted, so this is the colour that the hint
    // will find under itself.
    const TColor Behind = ScreenAt(P);
    H->AlphaBlend = true;
    H->ActivateHint(TPoint{300, 300}, "Mixed");
    Pump();
    const TColor Mixed = ScreenAt(P);
    for (int Shift : {0, 8, 16}) {
        const double Own = (kFrame >> Shift) & 0xFF, Back = (Behind >> Shift) & 0xFF;
        // The hint's own colour weighs 200/255, about 0.78, and the screen the rest. An own value
        // of 32 over 192 gives 32 + 160 x 0.216, about 66.5; the tolerance of 1 allows for
        // rounding.
        const double Expected = Own + (Back - Own) * (1.0 - 200 / 255.0);
        EXPECT_NEAR((Mixed >> Shift) & 0xFF, Expected, 1.0) << Shift;
    }
    EXPECT_FALSE(GetWindowLong(Win->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

} // namespace
