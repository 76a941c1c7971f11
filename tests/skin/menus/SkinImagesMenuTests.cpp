// The images menu: its cell grid, placement, keys, mouse, what closes it and the events of a choice.
#include "SkinMenuFixture.h"

#include "platform/win/Input.h"
#include "skin/bases/SkinHint.h"
#include "skin/menus/SkinImagesMenu.h"

using namespace skin_menu_test;

namespace {
constexpr int kImage = 16;
// Every expected position below is built from this pitch, so a changed cell margin moves the
// expectations along with the layout.
constexpr int kCell = kImage + kImagesMenuCellMargin;
} // namespace

// The form owns both the image list and the menu, so nothing here frees them, and a test that
// deletes the form must drop IM too. The handlers write to Trace in the order they run, which lets
// a test check the sequence of events as well as their number.
class SkinImagesMenuTest : public SkinMenuTest {
protected:
    void SetUp() override {
        SkinMenuTest::SetUp();
        List = new TCustomImageList(Form, kImage, kImage);
        // One strip of four plain images side by side: image 0 is 0x101010 and image 3 is
        // 0x404040, so a pixel read from the screen tells which image was drawn.
        auto Strip = Flat(kImage * 4, kImage,
                          [](int X, int) { return static_cast<TColor>(0x101010 * (X / kImage + 1)); });
        List->Add(Strip.get(), nullptr);
        IM = new TspSkinImagesMenu(Form);
        IM->SetImages(List);
        IM->OnItemClick = [this](TObject*) { Trace.push_back("item " + std::to_string(IM->ItemIndex)); };
        IM->OnChange = [this](TObject*) { Trace.push_back("change"); };
        IM->OnMenuClose = [this](TObject*) { Trace.push_back("close"); };
    }
    // Items: 'i' an image cell, 'b' a button row, 'h' a header row.
    void Build(const std::string& Kinds) {
        for (char K : Kinds) {
            TspImagesMenuItem* I = IM->ImagesItems()->Add();
            // The count already includes the new item, so the first item gets image 1, the third
            // image 3 and the fourth wraps to image 0. A header has no image.
            I->SetImageIndex(K == 'h' ? -1 : IM->ImagesItems()->Count() % 4);
            I->Button = K == 'b';
            I->Header = K == 'h';
            I->SetCaption(K == 'i' ? "" : "Row");
            // Captured by value, so each handler reports the place its own item had when it was
            // added.
            const int N = IM->ImagesItems()->Count() - 1;
            I->OnClick = [this, N](TObject*) { Trace.push_back("click " + std::to_string(N)); };
        }
    }
    // The rectangle is relative to the popup window; add the window's Left and Top to get a screen
    // point. It is read after Popup, which lays the cells out.
    TRect Cell(int I) { return IM->ImagesItems()->Items(I)->ItemRect; }
    // Null while no menu is open. Each opening may give another window, so tests ask again and do
    // not keep the pointer.
    TspSkinImagesMenuPopupWindow* W() { return IM->PopupWindow(); }

    TCustomImageList* List = nullptr;
    TspSkinImagesMenu* IM = nullptr;
    std::vector<std::string> Trace;
};

TEST_F(SkinImagesMenuTest, CellsFormRowsAndFullRowsBreakThem) {
    IM->SetColumnsCount(3);
    Build("iiiiiii");
    IM->Popup(100, 100);
    ASSERT_NE(W(), nullptr);
    // Rows are one pixel further apart than a cell is high, while the columns touch. Both start 5
    // pixels in from the window's edge.
    const int Row = kCell + 1;
    const TRect Expected[] = {{5, 5, 5 + kCell, 5 + kCell},
                              {5 + kCell, 5, 5 + 2 * kCell, 5 + kCell},
                              {5 + 2 * kCell, 5, 5 + 3 * kCell, 5 + kCell},
                              {5, 5 + Row, 5 + kCell, 5 + Row + kCell},
                              {5 + kCell, 5 + Row, 5 + 2 * kCell, 5 + Row + kCell},
                              {5 + 2 * kCell, 5 + Row, 5 + 3 * kCell, 5 + Row + kCell},
                              {5, 5 + 2 * Row, 5 + kCell, 5 + 2 * Row + kCell}};
    for (int I = 0; I < 7; ++I)
        EXPECT_EQ(Cell(I), Expected[I]) << I;
    EXPECT_EQ(W()->Width(), 3 * kCell + 10);
    // Two steps down to the third row, the height of that row without a gap after it, and 5 pixels
    // at top and bottom.
    EXPECT_EQ(W()->Height(), 2 * Row + kCell + 10);
    IM->Hide();

    // A header and a button after part of a row start rows of their own; the next cell starts a row.
    IM->ImagesItems()->Clear();
    // This gives five rows: cells 0 and 1, header 2, cell 3, button 4, cell 5. Header and button
    // take the full width of three columns although the cells around them leave their rows
    // unfilled.
    Build("iihibi");
    IM->Popup(100, 100);
    EXPECT_EQ(Cell(2), (TRect{5, 5 + Row, 5 + 3 * kCell, 5 + Row + kCell}));
    EXPECT_EQ(Cell(3), (TRect{5, 5 + 2 * Row, 5 + kCell, 5 + 2 * Row + kCell}));
    EXPECT_EQ(Cell(4), (TRect{5, 5 + 3 * Row, 5 + 3 * kCell, 5 + 3 * Row + kCell}));
    EXPECT_EQ(Cell(5), (TRect{5, 5 + 4 * Row, 5 + kCell, 5 + 4 * Row + kCell}));

    // A count out of range is ignored and the last good one stays; it is not clamped, or 51 and 0
    // would give different results.
    for (int Bad : {0, 51, -1}) {
        IM->SetColumnsCount(Bad);
        EXPECT_EQ(IM->ColumnsCount(), 3);
    }
}

TEST_F(SkinImagesMenuTest, OpensBelowItsRectangleOrAboveNearTheBottom) {
    Build("iiii");
    IM->PopupFromRect(TRect{100, 100, 140, 120});
    EXPECT_EQ(W()->Left(), 100);
    EXPECT_EQ(W()->Top(), 120);
    IM->PopupFromRect(TRect{780, 540, 800, 550});
    // The rectangle is 10 high, so this is its top, 540, less the window's height: the menu ends
    // where the rectangle begins. Its right edge is held at 800, since from a left of 780 it would
    // run past it.
    EXPECT_EQ(W()->Top(), 550 - W()->Height() - 10);
    EXPECT_EQ(W()->Left(), 800 - W()->Width());
    // Without images nothing opens, but OnMenuPopup runs.
    int Popups = 0;
    IM->OnMenuPopup = [&](TObject*) { ++Popups; };
    // The menu from the step above has not been hidden, so the null window below also shows that
    // it did not outlive the loss of its images.
    IM->SetImages(nullptr);
    IM->Popup(10, 10);
    EXPECT_EQ(Popups, 1);
    EXPECT_EQ(W(), nullptr);
}

TEST_F(SkinImagesMenuTest, KeysWalkTheGrid) {
    IM->SetColumnsCount(3);
    Build("hiiiiib");
    IM->Popup(100, 100);
    struct Step {
        unsigned Key;
        int Hover;
    };
    // Rows: header 0; cells 1 2 3; cells 4 5; button 6.
    const Step Steps[] = {{win::VK_DOWN, 1}, {win::VK_DOWN, 4},  {win::VK_DOWN, 6}, {win::VK_DOWN, 6},
                          {win::VK_UP, 4},   {win::VK_RIGHT, 5}, {win::VK_UP, 2},   {win::VK_LEFT, 1},
                          {win::VK_LEFT, 6}, {win::VK_RIGHT, 1}, {win::VK_UP, 1}};
    for (const Step& S : Steps) {
        Key(S.Key);
        EXPECT_EQ(W()->MouseInItem, S.Hover) << S.Key;
    }
}

TEST_F(SkinImagesMenuTest, ChoosingRunsClickItemClickAndChangeOnlyForANewCell) {
    Build("iiii");
    IM->Popup(100, 100);
    // With nothing hovered the first Right goes to cell 0, the second to cell 1.
    Key(win::VK_RIGHT);
    Key(win::VK_RIGHT);
    Key(win::VK_RETURN);
    EXPECT_EQ(W(), nullptr);
    EXPECT_EQ(IM->ItemIndex, 1);
    // The menu closes before any handler of the choice runs, so a handler may open it again or
    // free it. The item's own click comes before the menu's, and the change comes last.
    EXPECT_EQ(Trace, (std::vector<std::string>{"close", "click 1", "item 1", "change"}));
    // Enter with no cell hovered chooses the same cell again: no change.
    Trace.clear();
    IM->Popup(100, 100);
    Key(win::VK_RETURN);
    EXPECT_EQ(Trace, (std::vector<std::string>{"close", "click 1", "item 1"}));
    // A click on a cell chooses it, from inside the window's own handler.
    Trace.clear();
    IM->Popup(100, 100);
    TRect C = Cell(3);
    Display().Click(W()->Left() + C.Left + 3, W()->Top() + C.Top + 3);
    Pump();
    EXPECT_EQ(W(), nullptr);
    EXPECT_EQ(Trace, (std::vector<std::string>{"close", "click 3", "item 3", "change"}));
}

TEST_F(SkinImagesMenuTest, OutsideEventsCloseWithoutChoosing) {
    Build("iiii");
    int Seen = 0;
    FApp->OnMessage = [&](win::MSG& M, bool&) {
        if (M.message == win::WM_KEYDOWN) ++Seen;
    };
    struct Case {
        const char* What;
        std::function<void()> Do;
    };
    const Case Cases[] = {
        {"escape", [&] { Key(win::VK_ESCAPE); }},
        {"right press inside",
         [&] {
             // This point lies within cell 0, yet the right button must close the menu without
             // choosing that cell.
             Display().Click(W()->Left() + 8, W()->Top() + 8, win::backend::MouseButton::Right);
             Pump();
         }},
        {"left click outside",
         [&] {
             Display().Click(600, 500);
             Pump();
         }},
        {"system key",
         [&] {
             Display().KeyDown(win::VK_MENU);
             Pump();
             Display().KeyUp(win::VK_MENU);
             Pump();
         }},
    };
    for (const Case& C : Cases) {
        Trace.clear();
        IM->Popup(100, 100);
        ASSERT_NE(W(), nullptr) << C.What;
        C.Do();
        EXPECT_EQ(W(), nullptr) << C.What;
        EXPECT_EQ(Trace, (std::vector<std::string>{"close"})) << C.What;
        // The application's own handler is back.
        Seen = 0;
        Key(win::VK_DOWN);
        EXPECT_EQ(Seen, 1) << C.What;
    }
}

TEST_F(SkinImagesMenuTest, ChosenAndHoveredCellsLookPressedAndHot) {
    Build("iii");
    IM->ItemIndex = 0;
    IM->Popup(100, 100);
    Key(win::VK_RIGHT);
    Key(win::VK_RIGHT); // hover on 1
    Pump();
    // Reads the screen at a point given relative to a cell.
    auto At = [&](int I, int X, int Y) {
        return ScreenColor(Display().PixelAt(W()->Left() + Cell(I).Left + X, W()->Top() + Cell(I).Top + Y));
    };
    EXPECT_EQ(At(0, 0, 0), static_cast<TColor>(0x800000));
    EXPECT_EQ(At(0, 2, 2), kImagesMenuDownFill);
    EXPECT_EQ(At(1, 2, 2), static_cast<TColor>(13811126));
    // Two pixels in is still the margin around the image, so it shows the cell's background; five
    // pixels in is the image itself. Item 2 has image 3, hence 0x404040.
    EXPECT_EQ(At(2, 2, 2), ColorToRGB(clWindow));
    EXPECT_EQ(At(2, 5, 5), static_cast<TColor>(0x404040)); // its image
}

TEST_F(SkinImagesMenuTest, ACellsHintWaitsForTheRestingPointerAndGoesWithPressLeaveAndClose) {
    Build("iii");
    IM->ImagesItems()->Items(1)->Hint = "second";
    IM->ImagesItems()->Items(2)->Hint = "third";
    auto* Hint = new TspSkinHint(Form);
    IM->SetSkinHint(Hint);
    const int Pause = Application->HintPause;
    auto OnCell = [&](int I) {
        Display().MouseMove(W()->Left() + Cell(I).Left + 4, W()->Top() + Cell(I).Top + 4);
        Pump();
    };
    // Moves without pressing, so the menu stays open while no cell is under the pointer.
    auto Away = [&] {
        Display().MouseMove(W()->Left() + W()->Width() + 40, W()->Top());
        Pump();
    };
    auto Shown = [&] { return Hint->IsVisible() ? Hint->SkinHintWindow()->Caption() : std::string(); };

    IM->Popup(100, 100);
    OnCell(1);
    Wait(Pause / 2);
    EXPECT_EQ(Shown(), "") << "not before the pause";
    Wait(Pause / 2 + 20);
    EXPECT_EQ(Shown(), "second");
    OnCell(0);
    EXPECT_EQ(Shown(), "") << "a cell without a hint hides the last one";
    // A full pause later there is still nothing, so the hint of the cell left behind was not
    // merely put off.
    Wait(Pause + 20);
    EXPECT_EQ(Shown(), "");
    OnCell(2);
    Wait(Pause + 20);
    EXPECT_EQ(Shown(), "third");
    Away();
    EXPECT_EQ(Shown(), "") << "off the cells";

    const struct {
        const char* Name;
        bool Showing; // the hint is up when it happens, else still waiting
        std::function<void()> Do;
    } Enders[] = {
        {"press", true,
         [&] {
             Display().MouseDown();
             Pump();
             EXPECT_EQ(Shown(), "");
             Display().MouseUp(); // chooses the cell
             Pump();
         }},
        {"leave", true, [&] { W()->Perform(win::CM_MOUSELEAVE, 0, 0); }},
        {"moved off before the pause", false, [&] { Away(); }},
        {"close", true, [&] { IM->Hide(); }},
    };
    for (const auto& E : Enders) {
        SCOPED_TRACE(E.Name);
        // The press and close cases end the menu, so the next case has to open it again.
        if (!W()) IM->Popup(100, 100);
        // Leaving first makes the move onto cell 1 a fresh entry, which starts the pause anew.
        Away();
        OnCell(1);
        if (E.Showing) {
            Wait(Pause + 20);
            ASSERT_EQ(Shown(), "second");
        }
        E.Do();
        EXPECT_EQ(Shown(), "");
        // Long enough for a wait that was not cancelled to bring the hint up again.
        Wait(Pause + 20);
        EXPECT_EQ(Shown(), "") << "and nothing comes back";
    }

    // Without ShowHints the cells show none.
    IM->ShowHints = false;
    IM->Popup(100, 100);
    OnCell(1);
    Wait(Pause + 20);
    EXPECT_EQ(Shown(), "");
    IM->ShowHints = true;

    // The hint component freed while the menu is open is forgotten, also one of no owner.
    delete Hint;
    EXPECT_EQ(IM->SkinHint(), nullptr);
    // Without an owner in common, the menu can learn of this one's end only by being notified of
    // it directly.
    auto* Other = new TspSkinHint(nullptr);
    IM->SetSkinHint(Other);
    delete Other;
    EXPECT_EQ(IM->SkinHint(), nullptr);
    // Hints are on again and this cell has one, so resting here would reach for the freed
    // component if the menu still held it.
    OnCell(2);
    Wait(Pause + 20);
    Key(win::VK_ESCAPE);
    EXPECT_EQ(W(), nullptr);
}

TEST_F(SkinImagesMenuTest, AChoiceThatFreesTheFormWithTheMenuLeavesNothingBehind) {
    Build("iiii");
    int Seen = 0;
    FApp->OnMessage = [&](win::MSG& M, bool&) {
        if (M.message == win::WM_KEYDOWN) ++Seen;
    };
    IM->OnItemClick = [this](TObject*) {
        Trace.push_back("item");
        // The handler itself is destroyed along with the menu, so the members are cleared
        // beforehand and the form is kept in a local; nothing captured may be used after the
        // delete.
        TForm* F = Form;
        Form = nullptr;
        IM = nullptr;
        delete F; // the images menu (and this handler) go with it, inside its window's key handling
    };
    IM->Popup(100, 100);
    Key(win::VK_RIGHT);
    Key(win::VK_RETURN);
    // No change follows the item click: the menu must notice that it was freed in the handler and
    // touch nothing of its own afterwards.
    EXPECT_EQ(Trace, (std::vector<std::string>{"close", "click 0", "item"}));
    // The application's own handler is back.
    Seen = 0;
    // The form is gone, so the key message is handed straight to the application's handler.
    win::MSG Down{};
    Down.message = win::WM_KEYDOWN;
    bool Handled = false;
    ASSERT_TRUE(FApp->OnMessage);
    FApp->OnMessage(Down, Handled);
    EXPECT_EQ(Seen, 1);
    EXPECT_EQ(win::GetCapture(), nullptr);
}

TEST_F(SkinImagesMenuTest, AWindowClosedInsideAnotherWindowsHandlerWaitsForIt) {
    // A choice whose handler opens the menu again and closes that window too: the first window, whose
    // handler is still running, is freed only after it has returned.
    Build("iiii");
    // A handle can still be asked about after its window is freed, which a pointer to the window
    // could not. It is taken before the click, because W() gives another window once the menu
    // reopens.
    win::HWND First = nullptr;
    bool FirstAlive = false;
    int Opened = 0;
    // Replaces the handler set by Build. At this point the first window is closed as a menu but
    // still in the middle of its mouse message, so its handle must still be valid after the nested
    // menu has come and gone.
    IM->ImagesItems()->Items(1)->OnClick = [&](TObject*) {
        if (Opened++ > 0) return;
        IM->Popup(100, 100);
        IM->Hide();
        FirstAlive = win::IsWindow(First);
    };
    IM->Popup(100, 100);
    First = W()->Handle();
    TRect C = Cell(1);
    Display().Click(W()->Left() + C.Left + 3, W()->Top() + C.Top + 3);
    Pump();
    EXPECT_TRUE(FirstAlive);
    EXPECT_EQ(W(), nullptr);
    EXPECT_FALSE(win::IsWindow(First));
}

TEST_F(SkinImagesMenuTest, AMessageThatClosesTheMenuBeforeItFadesInHooksNothing) {
    Build("iiii");
    IM->AlphaBlend = true;
    IM->AlphaBlendAnimation = true;
    constexpr win::UINT kCloseNow = win::WM_USER + 72;
    auto Saved = Form->WindowProc;
    Form->WindowProc = [&](TMessage& M) {
        if (M.Msg == kCloseNow) IM->Hide();
        Saved(M);
    };
    int Seen = 0;
    FApp->OnMessage = [&](win::MSG& M, bool&) {
        if (M.message == win::WM_KEYDOWN) ++Seen;
    };
    // Posted, not sent, so it waits in the queue until Popup handles messages on its way to the
    // fade. The menu is then hidden while Popup is still running, and Popup must not go on to take
    // the mouse capture or the key hook for a closed window.
    win::PostMessage(Form->Handle(), kCloseNow, 0, 0);
    IM->Popup(100, 100);
    EXPECT_EQ(W(), nullptr);
    EXPECT_EQ(win::GetCapture(), nullptr);
    Key(win::VK_DOWN);
    EXPECT_EQ(Seen, 1);
    // The replacement refers to locals of this test, so the form must not keep it past the end.
    Form->WindowProc = Saved;
}
