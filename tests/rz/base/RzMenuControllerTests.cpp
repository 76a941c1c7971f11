/*
 * Drives a menu controller through the measure and draw handlers of menu items, and checks a small
 * dialog settings component beside it. The fixture builds two menus under one owner, adds the
 * controller last and runs a loading pass; the tests then call the handlers directly, without
 * opening a menu. Sizes are compared with fixed numbers, and painted pixels with colours worked
 * out by the colour helpers. The theme services are freed after each menu test, so that one test's
 * look does not carry over into the next.
 */
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Surface.h"
#include "platform/gui/ImgList.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzDialogComponent.h"
#include "rz/base/RzMenuController.h"
#include "rz/base/RzThemeSrv.h"
#include "tests/platform/gui/AppTest.h"
#include "tests/rz/base/RzPaintFixture.h"
#include "tests/rz/base/RzThemeStandIn.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

namespace {

// A form's components as code builds them: two menus with their items, then the controller, all
// owned by one owner, then loaded together.
class MenuControllerTest : public AppTest {
protected:
    // The items exist before the controller and before the loading pass, so what the controller
    // holds when a test starts comes from that set-up and not from the message loop.
    void SetUp() override {
        AppTest::SetUp();
        FOwner = std::make_unique<TComponent>(nullptr);
        FMain = new TMainMenu(FOwner.get());
        FFile = Item(FMain->Items(), "&File");
        FOpen = Item(FFile, "&Open");
        FPopup = new TPopupMenu(FOwner.get());
        FLine = Item(FPopup->Items(), "-");
        FOwnDrawn = Item(FPopup->Items(), "Own");
        // An item with a draw handler of its own is the one the controller must leave alone; the
        // counter shows that this handler is still the one that runs.
        FOwnDrawn->OnAdvancedDrawItem = [this](TObject*, TCanvas*, TRect, TOwnerDrawState) { ++FOwnDraws; };
        FController = new TRzMenuController(FOwner.get());
        FOwner->BeginLoading();
        FOwner->EndLoading();
    }
    void TearDown() override {
        // The components go first, while the theme services and what the base class set up are
        // still there. The raw pointers below dangle from here on.
        FOwner.reset();
        FreeThemeServices();
        AppTest::TearDown();
    }
    TMenuItem* Item(TMenuItem* Parent, const char* Caption) {
        auto* item = new TMenuItem(FOwner.get());
        item->SetCaption(Caption);
        Parent->Add(item);
        return item;
    }
    // Stands in for a menu asking an item for its size. The width goes in as 100 and the height as
    // 0, so 131 is 31 more than was asked for and the height comes wholly from the handler. The
    // item must have a measure handler, and that handler has to work without a canvas.
    TSize Measure(TMenuItem* I) {
        TSize size{100, 0};
        I->OnMeasureItem(I, nullptr, size.cx, size.cy);
        return size;
    }

    // Owns the menus, the items and the controller; the raw pointers are for access only.
    std::unique_ptr<TComponent> FOwner;
    TMainMenu* FMain = nullptr;
    TPopupMenu* FPopup = nullptr;
    TMenuItem *FFile = nullptr, *FOpen = nullptr, *FLine = nullptr, *FOwnDrawn = nullptr;
    TRzMenuController* FController = nullptr;
    int FOwnDraws = 0;
};

} // namespace

TEST_F(MenuControllerTest, TakesOverItemsThatDoNotDrawThemselves) {
    // Each menu is walked from the top with a parent before its children, the main menu ahead of
    // the popup. FOwnDrawn is missing because it already had a draw handler.
    EXPECT_EQ(FController->Items(), (std::vector<TMenuItem*>{FFile, FOpen, FLine}));
    FOwnDrawn->OnAdvancedDrawItem(FOwnDrawn, nullptr, {}, {});
    EXPECT_EQ(FOwnDraws, 1);
    EXPECT_FALSE(FOwnDrawn->OnMeasureItem);

    // Later items are taken over once the message loop runs; freed ones forgotten, also before.
    TMenuItem* gone = Item(FPopup->Items(), "Gone");
    TMenuItem* later = Item(FPopup->Items(), "Later");
    // Freed while its take-over is still pending, so the pump must not reach for it.
    gone->Free();
    Pump();
    ASSERT_EQ(FController->Items().back(), later);
    later->Free();
    // Back to the three items of the start: the freed one drops out at once, without another pump.
    EXPECT_EQ(FController->Items().size(), 3u);

    // Freeing the controller gives the items back.
    FController->Free();
    EXPECT_FALSE(FOpen->OnAdvancedDrawItem);
    EXPECT_FALSE(FOpen->OnMeasureItem);
}

// The menu-bar item keeps the width of 100 that went in, while the two items in drop-down lists
// get 31 more. The height depends on the kind of item: 3 for a separator, 22 for the others.
TEST_F(MenuControllerTest, MeasuresBySeparatorBarAndImages) {
    struct Case {
        TMenuItem* item;
        TSize expected;
        const char* what;
    } cases[] = {
        {FLine, {131, 3}, "separator in a popup menu"},
        {FOpen, {131, 22}, "drop-down item without images"},
        {FFile, {100, 22}, "menu-bar item"},
    };
    for (const Case& c : cases) {
        TSize size = Measure(c.item);
        EXPECT_EQ(size.cx, c.expected.cx) << c.what;
        EXPECT_EQ(size.cy, c.expected.cy) << c.what;
    }
    TCustomImageList images(nullptr, 16, 16);
    FPopup->SetImages(&images);
    // With an image list set the separator stays at 100, so the extra 31 belongs to menus without
    // images.
    EXPECT_EQ(Measure(FLine).cx, 100);
    // The popup outlives this local list, so it has to let go of it before the scope ends.
    FPopup->SetImages(nullptr);
}

// Colours of the classic look (the default gradient): a framed selection, a gutter running from
// white into the face colour and the item in the menu colour.
TEST_F(MenuControllerTest, PaintsSelectionGutterAndSeparator) {
    ASSERT_FALSE(ThemeServices()->ThemesEnabled());
    // Yellow is neither the ground of the surface nor another expected colour here, so a yellow
    // pixel can only come from MenuColor.
    FController->MenuColor = clYellow;
    auto surface = rztest::Surface(60, 22, clBlack);
    TCanvas* canvas = surface->Canvas();
    FOpen->OnAdvancedDrawItem(FOpen, canvas, Rect(0, 0, 60, 22), TOwnerDrawState{odSelected});
    const TColor frame = ColorToRGB(DarkerColor(clHighlight, 30));
    EXPECT_EQ(canvas->Pixels(0, 0), frame);
    EXPECT_EQ(canvas->Pixels(59, 21), frame);
    // The gradient starts from the face colour darkened by 20 and then lightened by 20. The
    // expectation repeats both steps instead of taking them to cancel out.
    const TColor base = DarkerColor(clBtnFace, 20);
    EXPECT_EQ(canvas->Pixels(1, 1), ColorToRGB(LighterColor(base, 20))); // gradient start at the top

    // The surface still holds the selected picture, so the pixels below also show that an
    // unselected item paints over it.
    FOpen->OnAdvancedDrawItem(FOpen, canvas, Rect(0, 0, 60, 22), TOwnerDrawState{});
    EXPECT_EQ(canvas->Pixels(0, 10), clWhite);
    EXPECT_EQ(canvas->Pixels(23, 10), ColorToRGB(clBtnFace));
    EXPECT_EQ(canvas->Pixels(58, 1), clYellow);

    FLine->OnAdvancedDrawItem(FLine, canvas, Rect(0, 0, 60, 3), TOwnerDrawState{});
    EXPECT_EQ(canvas->Pixels(30, 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(canvas->Pixels(30, 0), clYellow);

    // A small popup to look at: a checked item, the selected one, a separator and a disabled one.
    auto popup = rztest::Surface(120, 3 * 22 + 3, clBlack);
    // One item serves for three rows by changing its state between draws. The strips run 0-22,
    // 22-44, 44-47 and 47-69, which fills the height of 3 * 22 + 3 = 69.
    FOpen->SetChecked(true);
    FOpen->OnAdvancedDrawItem(FOpen, popup->Canvas(), Rect(0, 0, 120, 22), TOwnerDrawState{});
    FOpen->SetChecked(false);
    FOpen->OnAdvancedDrawItem(FOpen, popup->Canvas(), Rect(0, 22, 120, 44), TOwnerDrawState{odSelected});
    FLine->OnAdvancedDrawItem(FLine, popup->Canvas(), Rect(0, 44, 120, 47), TOwnerDrawState{});
    FOpen->SetEnabled(false);
    FOpen->OnAdvancedDrawItem(FOpen, popup->Canvas(), Rect(0, 47, 120, 69), TOwnerDrawState{});
    // The caption takes the menu's font colour, grey when disabled, over the item's own background.
    auto colorsIn = [&](int Top, int Bottom) {
        // Collecting the colours of a whole strip keeps the check free of glyph positions;
        // starting at x 30 leaves the gutter's own colours out.
        std::set<TColor> out;
        for (int y = Top; y < Bottom; ++y)
            for (int x = 30; x < 120; ++x)
                out.insert(popup->Canvas()->Pixels(x, y));
        return out;
    };
    const std::set<TColor> enabled = colorsIn(0, 22), disabled = colorsIn(47, 69);
    EXPECT_TRUE(enabled.count(clBlack));
    // The surface began black, so this also fails if part of the strip right of x 30 was left
    // unpainted.
    EXPECT_FALSE(disabled.count(clBlack));
    EXPECT_TRUE(disabled.count(ColorToRGB(clGrayText)));
    const std::string folder = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(folder);
    TFileStream file(folder + "/rz_menu_controller.png", fmCreate);
    gdi::WritePng(file, *popup->Surface());
}

// With visual styles in use the selection takes its colours from the highlight colour; ThemeAware off
// keeps the classic colours.
TEST_F(MenuControllerTest, ThemedColoursFollowTheHighlight) {
    rz_test::ThemeStandIn standIn;
    ASSERT_TRUE(ThemeServices()->ThemesEnabled());
    auto surface = rztest::Surface(60, 22, clBlack);
    TCanvas* canvas = surface->Canvas();
    FOpen->OnAdvancedDrawItem(FOpen, canvas, Rect(0, 0, 60, 22), TOwnerDrawState{odSelected});
    // Only the gradient changes its source, to a colour derived from the highlight; the frame is
    // still the highlight darkened by 30, as in the classic look.
    const TColor stop = ComplementaryColor(clHighlight, 180);
    EXPECT_EQ(canvas->Pixels(1, 1), ColorToRGB(LighterColor(stop, 40)));
    EXPECT_EQ(canvas->Pixels(0, 0), ColorToRGB(DarkerColor(clHighlight, 30)));

    FController->ThemeAware = false;
    FOpen->OnAdvancedDrawItem(FOpen, canvas, Rect(0, 0, 60, 22), TOwnerDrawState{odSelected});
    EXPECT_EQ(canvas->Pixels(1, 1), ColorToRGB(LighterColor(DarkerColor(clBtnFace, 20), 20)));
    FreeThemeServices();
}

TEST(DialogComponentTest, PlacementAndFont) {
    TRzDialogComponent dialog(nullptr);
    EXPECT_EQ(dialog.Position, poScreenCenter);
    EXPECT_EQ(dialog.OriginLeft, 100);
    EXPECT_EQ(dialog.Font()->Size(), 8);
    dialog.SetCenterToParent(true);
    EXPECT_EQ(dialog.Position, poOwnerFormCenter);
    dialog.Position = poDesigned;
    dialog.SetCenterToParent(true); // unchanged: Position stays
    EXPECT_EQ(dialog.Position, poDesigned);
    // A real change of the flag writes Position again, even over a value set by hand.
    dialog.SetCenterToParent(false);
    EXPECT_EQ(dialog.Position, poScreenCenter);
}
