// The screen's cursors, monitors and fonts, the mouse and the clipboard object, on the headless
// display.
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"
#include "platform/gui/MessageWindow.h"

#include "platform/core/Stream.h"
#include "platform/core/Text.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Input.h"
#include "platform/win/System.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace win;

// Sets values through the global Screen, Mouse and Clipboard objects and reads them back, where
// there is one, through the window-system call beneath as well, such as GetCursor or GetCapture,
// so that the two views must agree. Input and monitor changes go in at the headless display and
// take effect once Pump has run the messages they cause, so a test pumps before it reads. The last
// test does the same for a window that has no control behind it, only a handler.
class ScreenTest : public HeadlessGuiTest {
protected:
    // A one-colour 32 x 32 cursor file with its hot spot at (3, 4).
    std::string WriteCursorFile(const std::string& Name, gdi::Pixel Colour) {
        gdi::IconFile File;
        // A cursor file's entries hold a hot spot where an icon's do not, so the two coordinates
        // below count only with this set.
        File.Cursor = true;
        gdi::IconImage Image;
        Image.Image = std::make_unique<gdi::Surface>(32, 32, 32);
        Image.Image->Fill(Colour);
        Image.HotSpotX = 3;
        Image.HotSpotY = 4;
        File.Images.push_back(std::move(Image));
        std::string Path = FFolder.Path() + "/" + Name;
        // The stream is a local, so it is closed on return and the caller can open the path at
        // once.
        TFileStream Stream(Path, fmCreate);
        gdi::WriteIcon(Stream, File);
        return Path;
    }
    // Googletest builds a new fixture for each test, so the files last for the whole of one test
    // and are not shared with another.
    testing_support::TempFolder FFolder;
};

TEST_F(ScreenTest, CursorNumbersGiveStandardShapesAndCursorsLoadedFromFiles) {
    struct {
        TCursor Number;
        int Shape;
    } const Standard[] = {{crDefault, IDC_ARROW},     {crHourGlass, IDC_WAIT}, {crIBeam, IDC_IBEAM},
                          {crHandPoint, IDC_HAND},    {crHSplit, IDC_SIZEWE},  {crVSplit, IDC_SIZENS},
                          {crSizeNWSE, IDC_SIZENWSE}, {crDrag, IDC_ARROW},     {crNo, IDC_NO}};
    // Handles are compared, not pictures: this relies on LoadCursor giving the same handle for a
    // shape each time.
    for (const auto& S : Standard)
        EXPECT_EQ(Screen->Cursors(S.Number), LoadCursor(0, S.Shape)) << S.Number;

    HCURSOR Red = LoadCursorFromFile(WriteCursorFile("red.cur", 0xFFFF0000u).c_str());
    ASSERT_NE(Red, nullptr);
    // Number 5 is not among the standard numbers above, so a cursor can be put there.
    Screen->SetCursors(5, Red);
    EXPECT_EQ(Screen->Cursors(5), Red);
    Screen->SetCursor(5);
    EXPECT_EQ(GetCursor(), Red);
    // The standard numbers stay what they are.
    Screen->SetCursors(crHourGlass, Red);
    EXPECT_EQ(Screen->Cursors(crHourGlass), LoadCursor(0, IDC_WAIT));
    // Back to the default before the controls are tried, as any other screen cursor would win over
    // theirs.
    Screen->SetCursor(crDefault);

    // Over a control the pointer takes its cursor number: a windowless child's, else the window's;
    // the screen's own cursor, while it is not the default, wins over both.
    auto* Form = new TWinControl(FOwner.get());
    Form->SetBounds(100, 100, 200, 100);
    Form->SetCursor(crHandPoint);
    ShowWindow(Form->Handle(), SW_SHOW);
    // Box lies at (10, 10) to (50, 50) in a form placed at (100, 100), so on the screen it covers
    // 110 to 150 both ways: (120, 120) is over Box and (180, 180) over the bare form.
    auto* Box = Child<TGraphicControl>(Form, "Box", Rect(10, 10, 50, 50));
    Box->SetCursor(5);
    // Moves the pointer and pumps, so that the window under it has chosen its cursor before the
    // current one is read.
    auto Over = [&](int X, int Y) {
        Display().MouseMove(X, Y);
        Pump();
        return GetCursor();
    };
    EXPECT_EQ(Over(120, 120), Red);
    EXPECT_EQ(Over(180, 180), LoadCursor(0, IDC_HAND));
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Over(120, 121), LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(Over(180, 181), LoadCursor(0, IDC_WAIT));
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Over(120, 120), Red);

    // A file that does not load leaves its number without a cursor: the default one shows there.
    std::string Bad = FFolder.Path() + "/bad.cur";
    // The temporary stream closes the file at the end of this statement, before the file is
    // loaded.
    std::ofstream(Bad) << "not a cursor";
    // Two ways to fail: a file with unusable content and a path with no file.
    for (const std::string& File : {Bad, FFolder.Path() + "/missing.cur"}) {
        HCURSOR Loaded = LoadCursorFromFile(File.c_str());
        EXPECT_EQ(Loaded, nullptr);
        Screen->SetCursors(5, Loaded);
        EXPECT_EQ(Screen->Cursors(5), LoadCursor(0, IDC_ARROW)) << File;
    }
    // The pointer has not moved since it showed Red over Box, so removing the cursor must itself
    // change what is shown.
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW)) << "the removed cursor is not shown any longer";
    // One pixel right of the last position, so this is a real move that stays over Box, whose
    // number 5 is now empty.
    EXPECT_EQ(Over(121, 120), LoadCursor(0, IDC_ARROW));
}

TEST_F(ScreenTest, MonitorsFontsAndTheMouse) {
    backend::MonitorDesc Left, Right;
    Left.Monitor = RECT{0, 0, 800, 600};
    Left.Work = RECT{0, 0, 800, 560};
    Left.Primary = true;
    // This monitor has no reserved strip, so its work area is the whole of it, unlike the left
    // one, which loses 40 rows at the bottom.
    Right.Monitor = Right.Work = RECT{800, 0, 1824, 768};
    Display().SetMonitors({Left, Right});
    Pump();
    ASSERT_EQ(Screen->MonitorCount(), 2);
    EXPECT_TRUE(Screen->Monitors(0)->Primary());
    EXPECT_EQ(Screen->Monitors(0)->WorkareaRect(), Rect(0, 0, 800, 560));
    EXPECT_FALSE(Screen->Monitors(1)->Primary());
    EXPECT_EQ(Screen->Monitors(1)->BoundsRect(), Rect(800, 0, 1824, 768));
    EXPECT_EQ(Screen->Monitors(1)->MonitorNum(), 1);
    // The width is the primary monitor's 800, not the 1824 that both span together.
    EXPECT_EQ(Screen->Width(), 800);
    // Indexes run from 0 to 1 here, so 2 is the first one out of range.
    EXPECT_THROW(Screen->Monitors(2), EListError);

    TStrings* Fonts = Screen->Fonts();
    ASSERT_GT(Fonts->Count(), 0);
    EXPECT_GE(Fonts->IndexOf("Arial"), 0);
    // Each name must be strictly greater than the one before it, so the list is sorted without
    // regard to case and holds no name twice.
    for (int I = 1; I < Fonts->Count(); ++I)
        EXPECT_LT(CompareText(Fonts->Get(I - 1), Fonts->Get(I)), 0);

    auto* Form = new TWinControl(FOwner.get());
    Form->SetBounds(100, 100, 200, 100);
    Form->HandleNeeded();
    ShowWindow(Form->Handle(), SW_SHOW);
    auto* Box = Child<TGraphicControl>(Form, "Box", Rect(10, 10, 50, 50));
    Display().MouseMove(120, 130);
    Pump();
    EXPECT_EQ(Mouse->CursorPos(), TPoint(120, 130));
    Mouse->SetCursorPos(TPoint(5, 6));
    EXPECT_EQ(Mouse->CursorPos(), TPoint(5, 6));
    EXPECT_EQ(Mouse->WheelScrollLines(), 3);

    // The capture holder, windowless or not.
    EXPECT_EQ(Mouse->Capture(), nullptr);
    Mouse->SetCapture(Box);
    EXPECT_EQ(Mouse->Capture(), Box);
    // A windowless control cannot hold the window system's capture, so its parent's window holds
    // it while Mouse remembers Box.
    EXPECT_EQ(GetCapture(), Form->Handle());
    // The same window holds the capture as before, so only Mouse's own record can tell Form from
    // Box.
    Mouse->SetCapture(Form);
    EXPECT_EQ(Mouse->Capture(), Form);
    Mouse->SetCapture(nullptr);
    EXPECT_EQ(Mouse->Capture(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScreenTest, ClipboardHoldsTextOrOnePicture) {
    // The letters outside ASCII show that the text survives the change of encoding between the two
    // text formats.
    const std::string Text = "Größe 10 €";
    Clipboard()->SetAsText(Text);
    EXPECT_EQ(Clipboard()->AsText(), Text);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));

    // A picture in a layout of its own comes back pixel for pixel, and takes the text's place.
    TBitmap Source;
    Source.SetPixelFormat(pf24bit);
    Source.SetSize(3, 2);
    // Opposite corners get different colours, so a copy that is flipped or has red and blue
    // swapped does not pass.
    Source.Canvas()->SetPixels(0, 0, clRed);
    Source.Canvas()->SetPixels(2, 1, clBlue);
    Clipboard()->Assign(&Source);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), "");
    TBitmap Back;
    Back.Assign(Clipboard());
    // The sizes are asserted first because the loop below reads pixels up to (2, 1).
    ASSERT_EQ(Back.Width(), 3);
    ASSERT_EQ(Back.Height(), 2);
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 3; ++X)
            EXPECT_EQ(Back.Canvas()->Pixels(X, Y), Source.Canvas()->Pixels(X, Y)) << X << "," << Y;

    // Text again takes the picture away.
    Clipboard()->SetAsText("plain");
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    TBitmap None;
    EXPECT_THROW(None.Assign(Clipboard()), EConvertError);

    // What cannot go to the clipboard is refused without touching it.
    TBitmap Empty;
    // A bitmap without a size is the right kind of object with nothing to copy, while a font is no
    // kind the clipboard takes; hence the two different exceptions.
    EXPECT_THROW(Clipboard()->Assign(&Empty), EClipboardException);
    TFont Font;
    EXPECT_THROW(Clipboard()->Assign(&Font), EConvertError);
    EXPECT_EQ(Clipboard()->AsText(), "plain");
}

TEST_F(ScreenTest, AMessageWindowHandsItsMessagesToAMethodAsRecords) {
    std::vector<TMessage> Heard;
    // Declared apart from the call because the handler captures it by reference: the handle is
    // known only when AllocateHWnd returns, after the handler has been built.
    HWND Window = nullptr;
    Window = AllocateHWnd([&](TMessage& M) {
        if (M.Msg == WM_USER + 0x400 || M.Msg == WM_USER) {
            // The record is copied before Result is set, so Heard keeps the message as it arrived.
            Heard.push_back(M);
            M.Result = 42;
            return;
        }
        // What the handler does not take must go on to the default procedure: the window text set
        // further down is kept there.
        M.Result = DefWindowProc(Window, M.Msg, M.WParam, M.LParam);
    });
    ASSERT_NE(Window, nullptr);
    EXPECT_FALSE(IsWindowVisible(Window));
    // A posted message waits in the queue until Pump, while the sent one runs at once and returns
    // the handler's Result; pumping in between makes the posted one Heard[0].
    PostMessage(Window, WM_USER + 0x400, 7, 512);
    Pump();
    EXPECT_EQ(SendMessage(Window, WM_USER, 1, 2), 42);
    ASSERT_EQ(Heard.size(), 2u);
    EXPECT_EQ(Heard[0].WParam, 7u);
    EXPECT_EQ(Heard[0].LParam, 512);
    SetWindowText(Window, "left to the default");
    EXPECT_EQ(GetWindowTextString(Window), "left to the default");
    // The handler refers to locals of this test, so the window has to go before they do.
    DeallocateHWnd(Window);
    EXPECT_FALSE(IsWindow(Window));
}

} // namespace
