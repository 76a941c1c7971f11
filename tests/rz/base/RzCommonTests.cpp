// The shared text, font, string and screen helpers: the rotated font's record, rectangle centring,
// string helpers at their edges, version tests, naming, and placement inside the work area.
#include "rz/base/RzCommon.h"
#include "tests/platform/gui/AppTest.h"

#include "platform/gdi/DC.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// RemoveChar takes out just the first match and reports whether there was one; without a match the
// string stays as it was.
TEST(RzStrings, LastCharCountRemoveAndCopyEx) {
    EXPECT_EQ(LastChar("abc"), 'c');
    EXPECT_EQ(LastChar(""), '\0'); // nothing outside the string is read
    EXPECT_EQ(CountChar(',', "a,b,,c"), 3);
    std::string S = "a,b,c";
    EXPECT_TRUE(RemoveChar(S, ','));
    EXPECT_EQ(S, "ab,c");
    EXPECT_FALSE(RemoveChar(S, ';'));
    EXPECT_EQ(S, "ab,c");
    // CopyEx looks for the Nth separator from Start on and uses its position in the whole text as
    // the number of characters to take. From 1 with N = 2 the second comma is at position 4,
    // giving "a,b,". With too few separators, or a Start past the end, the whole text comes back.
    const struct {
        const char* Text;
        int Start;
        int N;
        const char* Expected;
    } Cases[] = {
        {"a,b,c", 1, 2, "a,b,"},  {"a,b,c", 1, 1, "a,"},  {"a,b,c", 1, 5, "a,b,c"},
        {"a,b,c", 9, 1, "a,b,c"}, {"a,b,c", 3, 1, "b,c"}, // the 4th character is p: 4 taken from 3 on
        {"", 1, 1, ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(CopyEx(C.Text, C.Start, ',', C.N), C.Expected) << C.Text << " " << C.Start;
}

// Characters that cannot stand in an identifier are dropped, and digits are dropped while they
// would come first, so "1st Panel" becomes "stPanel" and "123" leaves nothing. The fallback is
// used when no character survives.
TEST(RzStrings, IdentifiersAndComponentNames) {
    const struct {
        const char* Text;
        const char* Expected;
    } Idents[] = {{"Panel1", "Panel1"},     {"_x", "_x"},     {"1st Panel", "stPanel"},
                  {"My Panel!", "MyPanel"}, {"", "Fallback"}, {"123", "Fallback"},
                  {"!?", "Fallback"}};
    for (const auto& C : Idents)
        EXPECT_EQ(CreateValidIdent(C.Text, "Fallback"), C.Expected) << C.Text;

    TComponent Owner(nullptr);
    // With the flag set the bare name is tried first; otherwise numbering starts at 1 straight
    // away.
    EXPECT_EQ(GetNewComponentName(&Owner, "Label", true), "Label");
    EXPECT_EQ(GetNewComponentName(&Owner, "Label", false), "Label1");
    (new TComponent(&Owner))->SetName("Label");
    (new TComponent(&Owner))->SetName("Label1");
    // Both the bare name and Label1 are taken by now, so the search goes on to 2.
    EXPECT_EQ(GetNewComponentName(&Owner, "Label", true), "Label2");
}

// The offset is half the spare room, cut toward zero: (11 - 4) / 2 gives 3. For a box larger than
// the rectangle, (3 - 8) / 2 gives -2, where rounding down would give -3.
TEST(RzGeometry, CenterRectDividesTowardZero) {
    EXPECT_EQ(CenterRect(Rect(0, 0, 11, 11), 4, 4), Rect(3, 3, 7, 7));
    EXPECT_EQ(CenterRect(Rect(10, 20, 30, 25), 6, 1), Rect(17, 22, 23, 23));
    EXPECT_EQ(CenterRect(Rect(0, 0, 3, 3), 8, 8), Rect(-2, -2, 6, 6));
    int A = 1, B = 2;
    Swap(A, B);
    EXPECT_EQ(std::make_pair(A, B), std::make_pair(2, 1));
    EXPECT_EQ(Min(-3, 2), -3);
    EXPECT_EQ(Max(-3, 2), 2);
}

// The test is for equality and not for "at least": the versions before XP and the one after it
// must all answer false.
TEST(RzVersions, OnlyXPIsRunning) {
    for (TRzWindowsVersion V : {Win95, WinNT, Win98, WinMe, Win2000, WinXP, WinServer2003})
        EXPECT_EQ(RunningUnder(V), V == WinXP) << V;
}

class RzScreenTest : public AppTest {};

// The angle is given in degrees while LOGFONT holds tenths of a degree, so 90 becomes 900 and -45
// becomes -450. The orientation stays 0.
TEST_F(RzScreenTest, RotatedFontKeepsStyleAndTurnsTheEscapement) {
    TFont Font;
    Font.SetName("Arial");
    Font.SetHeight(-13);
    Font.SetStyle(TFontStyles{fsBold, fsItalic});
    const win::HFONT H = RotateFont(&Font, 90);
    win::LOGFONT LF;
    ASSERT_NE(win::GetObject(win::ToObject(H), sizeof LF, &LF), 0);
    EXPECT_EQ(LF.lfEscapement, 900);
    EXPECT_EQ(LF.lfOrientation, 0);
    EXPECT_EQ(LF.lfWeight, win::FW_BOLD);
    EXPECT_TRUE(LF.lfItalic);
    EXPECT_FALSE(LF.lfUnderline);
    EXPECT_EQ(LF.lfHeight, -13);
    EXPECT_STREQ(LF.lfFaceName, "Arial");
    // The font handle belongs to the caller, so each one is deleted after its record has been
    // read.
    win::DeleteObject(win::ToObject(H));
    Font.SetStyle(TFontStyles{});
    const win::HFONT Plain = RotateFont(&Font, -45);
    ASSERT_NE(win::GetObject(win::ToObject(Plain), sizeof LF, &LF), 0);
    EXPECT_EQ(LF.lfEscapement, -450);
    EXPECT_EQ(LF.lfWeight, win::FW_NORMAL);
    win::DeleteObject(win::ToObject(Plain));
    EXPECT_GT(GetMinFontHeight(&Font), 2);
    EXPECT_GT(GetAvgCharWidth(&Font), 0);
}

// CenterToForm hands the position back through Left and Top, and the control itself is not moved.
TEST_F(RzScreenTest, CentringStaysInsideTheWorkArea) {
    auto* Form = new TForm(FApp.get());
    Form->SetBounds(100, 100, 300, 200);
    Form->HandleNeeded();
    const TRect Work = GetActiveWorkArea(Form);
    ASSERT_GT(Work.Width(), 0);

    TControl* Small = new TPanel(Form);
    Small->SetBounds(0, 0, 100, 50);
    int Left = 0, Top = 0;
    CenterToForm(Small, Form, Left, Top);
    // The form's centre is at 100 + 150 = 250 and 100 + 100 = 200; taking off half of 100 by 50
    // gives 200 and 175.
    EXPECT_EQ(std::make_pair(Left, Top), std::make_pair(200, 175));
    // Wider and taller than the work area: the right and bottom edges land on the work area's.
    TControl* Big = new TPanel(Form);
    // When the control cannot fit, the left and top edges are the ones that go outside, here by 50
    // and 40 pixels.
    Big->SetBounds(0, 0, Work.Width() + 50, Work.Height() + 40);
    CenterToForm(Big, Form, Left, Top);
    EXPECT_EQ(std::make_pair(Left, Top),
              std::make_pair(Work.Right - Big->Width(), Work.Bottom - Big->Height()));
    // Near the work area's corner the control is pushed back in.
    Form->SetBounds(Work.Right - 30, Work.Bottom - 20, 100, 60);
    // Plain centring would put the left edge at Work.Right - 30 + (100 - 100) / 2 = Work.Right -
    // 30, and the top at Work.Bottom - 20 + (60 - 50) / 2 = Work.Bottom - 15. Both would run past
    // the work area.
    CenterToForm(Small, Form, Left, Top);
    EXPECT_EQ(std::make_pair(Left, Top), std::make_pair(Work.Right - 100, Work.Bottom - 50));
}

// The desktop less the taskbar window, clipped to the desktop first; without one, less the display's
// panels (its work area). The headless screen is 1024 x 768 with its panel at the bottom.
TEST_F(RzScreenTest, TheDesktopClientRectLeavesOutTheTaskbar) {
    win::RECT D{}, Work{};
    ASSERT_TRUE(win::GetWindowRect(win::GetDesktopWindow(), &D));
    ASSERT_EQ(Rect(D.left, D.top, D.right, D.bottom), Rect(0, 0, 1024, 768));
    ASSERT_TRUE(win::SystemParametersInfo(win::SPI_GETWORKAREA, 0, &Work, 0));
    // The panel must really take some height, or the next check could not tell the work area from
    // the whole desktop.
    ASSERT_LT(Work.bottom, D.bottom);
    EXPECT_EQ(GetDesktopClientRect(), Rect(Work.left, Work.top, Work.right, Work.bottom));

    win::WNDCLASS Tray;
    Tray.lpfnWndProc = win::DefWindowProc;
    // This is the class name of the Windows taskbar, so a window of this class stands for it in
    // the cases below.
    Tray.lpszClassName = "Shell_TrayWnd";
    ASSERT_NE(win::RegisterClass(&Tray), 0);
    struct Case {
        const char* Name;
        TRect Bar, Expected;
    };
    const Case Cases[] = {
        {"bottom", Rect(0, 738, 1024, 768), Rect(0, 0, 1024, 738)},
        {"top", Rect(0, 0, 1024, 30), Rect(0, 30, 1024, 768)},
        {"left", Rect(0, 0, 60, 768), Rect(60, 0, 1024, 768)},
        {"right", Rect(964, 0, 1024, 768), Rect(0, 0, 964, 768)},
        {"bottom, hanging off the desktop", Rect(-2, 740, 1026, 770), Rect(0, 0, 1024, 740)},
    };
    for (const Case& C : Cases) {
        // The bar is created without the visible style and still counts as the taskbar.
        win::HWND Bar = win::CreateWindowEx(0, "Shell_TrayWnd", "", win::WS_POPUP, C.Bar.Left, C.Bar.Top,
                                            C.Bar.Width(), C.Bar.Height(), nullptr, nullptr, 0, nullptr);
        ASSERT_NE(Bar, nullptr);
        EXPECT_EQ(GetDesktopClientRect(), C.Expected) << C.Name;
        // Each bar is destroyed before the next case, so that only one taskbar window exists at a
        // time.
        win::DestroyWindow(Bar);
    }
}

// Index receives the place of the first image added and Second that of the other half of a strip,
// or -1 when there is none. Without a list both are -1.
TEST_F(RzScreenTest, ImagesJoinTheListWholeInTwoCellsOrCut) {
    TCustomImageList List(nullptr, 16, 16);
    const auto Bitmap = [](int W, int H) {
        auto B = std::make_unique<TBitmap>();
        B->SetSize(W, H);
        return B;
    };
    int Second = 0, Index = 0;
    // The temporary bitmap lives until the end of the whole call statement, so the raw pointer
    // stays valid while the image is being added.
    AddImageToImageList(nullptr, Bitmap(16, 16).get(), false, Second, Index);
    EXPECT_EQ(std::make_pair(Second, Index), std::make_pair(-1, -1));
    AddImageToImageList(&List, Bitmap(16, 16).get(), false, Second, Index);
    EXPECT_EQ(std::make_pair(Second, Index), std::make_pair(-1, 0));
    // A strip of two cells gives two images.
    AddImageToImageList(&List, Bitmap(32, 16).get(), true, Second, Index);
    // The list already held image 0, so the two halves of the strip become 1 and 2.
    EXPECT_EQ(std::make_pair(Second, Index), std::make_pair(2, 1));
    EXPECT_EQ(List.Count(), 3);
    // Otherwise only the list's cell size of its top left is taken.
    AddImageToImageList(&List, Bitmap(40, 20).get(), false, Second, Index);
    EXPECT_EQ(std::make_pair(Second, Index), std::make_pair(-1, 3));
    EXPECT_EQ(List.Count(), 4);
}

} // namespace
