// How levels and items look, read back as screen pixels: the default look's colours and glyphs, the
// skinned frame and item pieces, and the hover morph on the virtual clock.
#include "SkinMenuFixture.h"

#include "skin/model/SkinControlData.h"
#include "skin/model/SkinGlyphs.h"

#include <cstdlib>
#include <filesystem>

using namespace skin_menu_test;

namespace {
TColor Sys(TColor C) {
    return ColorToRGB(C);
}
} // namespace

class SkinMenuDrawTest : public SkinMenuTest {
protected:
    // A pixel of item I of the first level, in the item's own coordinates.
    TColor ItemPixel(int I, int X, int Y) {
        const TRect R = Level(0)->ItemList.at(I)->ItemRect;
        return LevelPixel(0, R.Left + X, R.Top + Y);
    }
    int ItemWidth(int I) { return Level(0)->ItemList.at(I)->ItemRect.Width(); }
};

TEST_F(SkinMenuDrawTest, DefaultLookColoursAndGlyphs) {
    TMenuItem Root(nullptr);
    auto Items = AddItems(&Root, {"Hot", "Plain", "Checked", "Radio", "Sub", "-", "Keys"});
    Items[2]->SetChecked(true);
    Items[3]->SetRadioItem(true);
    Items[3]->SetChecked(true);
    AddItems(Items[4], {"Inner"});
    Items[6]->SetShortCut(ShortCut('K', {ssCtrl}));
    Open(&Root, TRect{100, 100, 100, 100});
    Pump();
    const int W = ItemWidth(0);
    Display().SaveScreenPng(ShotPath("default-menu-level.png"));
    // The frame: shadow outside, window colour inside it.
    EXPECT_EQ(LevelPixel(0, 0, 0), Sys(clBtnShadow));
    EXPECT_EQ(LevelPixel(0, 1, 1), Sys(clWindow));
    // The current item: navy frame, light fill.
    EXPECT_EQ(ItemPixel(0, 0, 0), kDefMenuHotFrame);
    EXPECT_EQ(ItemPixel(0, W - 2, 1), kDefMenuHotFill);
    // Others: glyph column in button face, the rest in window colour.
    EXPECT_EQ(ItemPixel(1, 1, 10), Sys(clBtnFace));
    EXPECT_EQ(ItemPixel(1, W - 2, 10), Sys(clWindow));
    // The check mark runs from (5, 11) down to (7, 13) and up to (12, 8); the radio dot fills
    // (5, 7)-(11, 13); an unchecked item has neither.
    EXPECT_EQ(ItemPixel(2, 5, 11), Sys(clWindowText));
    EXPECT_EQ(ItemPixel(2, 11, 9), Sys(clWindowText));
    EXPECT_EQ(ItemPixel(3, 8, 10), Sys(clWindowText));
    EXPECT_EQ(ItemPixel(3, 11, 9), Sys(clBtnFace));
    EXPECT_EQ(ItemPixel(1, 5, 11), Sys(clBtnFace));
    EXPECT_EQ(ItemPixel(1, 8, 10), Sys(clBtnFace));
    // The submenu arrow's left column is at w - 9, rows 6 to 12.
    for (int Y = 6; Y <= 12; ++Y)
        EXPECT_EQ(ItemPixel(4, W - 9, Y), Sys(clWindowText)) << Y;
    EXPECT_EQ(ItemPixel(4, W - 10, 9), Sys(clWindow));
    EXPECT_EQ(ItemPixel(4, W - 9, 13), Sys(clWindow));
    // The separator: a shadow line at mid-height from the glyph column on.
    EXPECT_EQ(ItemPixel(5, kDefGlyphColumn + 1, 2), Sys(clBtnShadow));
    EXPECT_EQ(ItemPixel(5, 1, 2), Sys(clBtnFace));
    // The shortcut ends at w - 21.
    int Rightmost = -1;
    for (int X = kDefGlyphColumn; X < W; ++X)
        for (int Y = 0; Y < 20; ++Y)
            if (ItemPixel(6, X, Y) != Sys(clWindow)) Rightmost = std::max(Rightmost, X);
    EXPECT_LT(Rightmost, W - 21);
    EXPECT_GE(Rightmost, W - 25);
}

TEST_F(SkinMenuDrawTest, CommandItemsShowTheirPicturesInsteadOfMarks) {
    struct Case {
        const char* Name;
        void (*Draw)(TCanvas*, int, int, TColor);
    };
    const Case Cases[] = {{"DSF_CLOSE", DrawCloseImage},      {"TRAY_DSF_CLOSE", DrawCloseImage},
                          {"DSF_MINITEM", DrawMinimizeImage}, {"DSF_MAXITEM", DrawMaximizeImage},
                          {"DSF_RESTORE", DrawRestoreImage},  {"TRAY_DSF_RESTORE", DrawRestoreImage},
                          {"DSF_ROLLUP", DrawRollUpImage},    {"DSF_MINTOTRAY", DrawMTImage}};
    TMenuItem Root(nullptr);
    AddItems(&Root, {"Lead"});
    for (const Case& C : Cases) {
        auto* I = AddItems(&Root, {C.Name})[0];
        I->SetName(C.Name);
        I->SetChecked(true); // the picture wins over the check mark
    }
    Open(&Root, TRect{100, 100, 100, 100});
    Pump();
    for (size_t K = 0; K < std::size(Cases); ++K) {
        TBitmap Ref;
        Ref.SetPixelFormat(pf24bit);
        Ref.SetSize(kDefGlyphColumn, 20);
        Ref.Canvas()->Brush()->SetColor(clBtnFace);
        Ref.Canvas()->FillRect(TRect{0, 0, kDefGlyphColumn, 20});
        Cases[K].Draw(Ref.Canvas(), 4, 6, clWindowText);
        int Diff = 0;
        for (int Y = 0; Y < 20; ++Y)
            for (int X = 0; X < kDefGlyphColumn; ++X)
                if (ItemPixel(static_cast<int>(K) + 1, X, Y) != Sys(Ref.Canvas()->Pixels(X, Y))) ++Diff;
        EXPECT_EQ(Diff, 0) << Cases[K].Name;
    }
}

TEST_F(SkinMenuDrawTest, SkinnedLevelDrawsItsFrameAndItemPieces) {
    auto Skin = MakeMenuSkin(FApp.get());
    TMenuItem Root(nullptr);
    AddItems(&Root, {"One", "-", "Two"});
    Open(&Root, TRect{100, 100, 100, 100}, Skin.get());
    Pump();
    TspSkinPopupWindow* L = Level(0);
    ASSERT_NE(L->PopupWindowData, nullptr);
    ASSERT_NE(L->ItemData, nullptr);
    EXPECT_EQ(L->Height(),
              40 + kSkinItemHeight * 2 + kSkinDividerHeight + kPopupBorder - (40 - kPopupBorder));
    EXPECT_EQ(L->ItemsArea.Left, kPopupBorder);
    EXPECT_EQ(LevelPixel(0, 0, 0), kFrameColor);
    EXPECT_EQ(LevelPixel(0, L->Width() - 1, L->Height() - 1), kFrameColor);
    const int W = ItemWidth(0);
    EXPECT_EQ(ItemPixel(0, W - 2, 1), kActiveColor); // current on opening
    EXPECT_EQ(ItemPixel(2, W - 2, 1), kItemColor);
    EXPECT_EQ(ItemPixel(1, W - 2, 1), kDividerColor);
    Key(win::VK_DOWN);
    EXPECT_EQ(ItemPixel(0, W - 2, 1), kItemColor);
    EXPECT_EQ(ItemPixel(2, W - 2, 1), kActiveColor);
    Display().SaveScreenPng(ShotPath("skinned-menu-level.png"));
}

TEST_F(SkinMenuDrawTest, MorphTakesSixTicksEachWay) {
    auto Skin = MakeMenuSkin(FApp.get());
    dynamic_cast<TspDataSkinMenuItem*>(Skin->ObjectList[0].get())->Morphing = true;
    TMenuItem Root(nullptr);
    AddItems(&Root, {"One", "Two"});
    Open(&Root, TRect{100, 100, 100, 100}, Skin.get());
    Pump();
    Wait(200); // the first item's morph on opening ends
    TspSkinMenuItem* Two = Level(0)->ItemList[1].get();
    const int W = ItemWidth(1);
    Key(win::VK_DOWN);
    std::vector<double> Factors;
    for (int Tick = 0; Tick < 7; ++Tick) {
        FSession->Clock().Advance(kMenuMorphInterval);
        Pump();
        Factors.push_back(Two->MorphFactor);
    }
    EXPECT_LT(Factors[4], 1.0);
    EXPECT_GT(Factors[4], 0.99);
    EXPECT_EQ(Factors[5], 1.0);
    EXPECT_EQ(ItemPixel(1, W - 2, 1), kActiveColor);
    // Half way the picture is between both colours.
    Key(win::VK_UP);
    FSession->Clock().Advance(kMenuMorphInterval);
    Pump();
    FSession->Clock().Advance(kMenuMorphInterval);
    Pump();
    const TColor Mid = ItemPixel(1, W - 2, 1);
    EXPECT_NE(Mid, kActiveColor);
    EXPECT_NE(Mid, kItemColor);
    Wait(200);
    EXPECT_EQ(Two->MorphFactor, 0.0);
    EXPECT_EQ(ItemPixel(1, W - 2, 1), kItemColor);
    EXPECT_FALSE(Level(0)->AnimationTimer->Enabled()); // nothing left to do
}

// The application's skin (drawn at build time next to the test program), on a menu with every kind of
// item and a submenu open; saved as skin-menu-app.png. Without the skin there is nothing to show.
TEST_F(SkinMenuDrawTest, ApplicationSkinDressesAMenu) {
    const std::string Ini = "../bin/Skins/Vantlor/Skin.ini";
    if (!std::filesystem::exists(Ini)) GTEST_SKIP() << "the application's skins are not drawn in this build";
    TspSkinData S(FApp.get());
    S.LoadFromFile(Ini);
    ASSERT_FALSE(S.Empty);
    auto* P =
        NewPopupMenu({"&Open disc...", "Output &format", "-", "&Checked", "Radio", "Disabled", "E&xit"});
    P->Items()->Items(0)->SetShortCut(ShortCut('O', {ssCtrl}));
    AddItems(P->Items()->Items(1), {"MP3", "Ogg Vorbis", "FLAC"});
    P->Items()->Items(1)->Items(1)->SetRadioItem(true);
    P->Items()->Items(1)->Items(1)->SetChecked(true);
    P->Items()->Items(3)->SetChecked(true);
    P->Items()->Items(4)->SetRadioItem(true);
    P->Items()->Items(4)->SetChecked(true);
    P->Items()->Items(5)->SetEnabled(false);
    P->Items()->Items(6)->SetName("DSF_CLOSE");
    P->SetSkinData(&S);
    P->Popup(120, 140);
    Pump();
    ASSERT_TRUE(Menu->Visible);
    TspSkinPopupWindow* L = Level(0);
    ASSERT_NE(L->PopupWindowData, nullptr);
    ASSERT_NE(L->ItemData, nullptr);
    Key(win::VK_DOWN);
    Key(win::VK_RIGHT);
    ASSERT_EQ(Menu->LevelList.size(), 2u);
    Pump();
    // The frame's corner comes from the popup picture; the item whose submenu is open keeps the active
    // look, and the item below it the normal one.
    EXPECT_NE(LevelPixel(0, 0, 0), Sys(clBtnShadow));
    const TRect Open = L->ItemList[1]->ItemRect, Below = L->ItemList[3]->ItemRect;
    const TColor Normal = LevelPixel(0, Below.Right - 30, (Below.Top + Below.Bottom) / 2);
    EXPECT_NE(LevelPixel(0, Open.Right - 30, (Open.Top + Open.Bottom) / 2), Normal);
    EXPECT_TRUE(Display().SaveScreenPng("skin-menu-app.png"));
}

TEST_F(SkinMenuDrawTest, SkinMarksHeadersAndOwnerDrawnItems) {
    auto Skin = MakeMenuSkin(FApp.get());
    // A check image of the skin in the item picture's right end; no radio image.
    constexpr TColor kMark = 0x7700AA;
    TBitmap* Pic = Skin->ActivePictures[1].get();
    for (int Y = 0; Y < 10; ++Y)
        for (int X = 50; X < 60; ++X)
            Pic->Canvas()->SetPixels(X, Y, Y == 9 ? 0x112233 : kMark);
    auto* D = dynamic_cast<TspDataSkinMenuItem*>(Skin->ObjectList[0].get());
    D->CheckImageRect = D->ActiveCheckImageRect = TRect{50, 0, 60, 10};
    // A label look for header rows: the divider band of the item picture.
    auto L = std::make_unique<TspDataSkinLabelControl>("label");
    L->PictureIndex = 1;
    L->SkinRect = TRect{0, 2 * kSkinItemHeight, 60, 2 * kSkinItemHeight + kSkinDividerHeight};
    L->RTPoint = TPoint{60, 0};
    L->FontHeight = 4;
    Skin->CtrlList.push_back(std::move(L));

    TMenuItem Root(nullptr);
    auto Items = AddItems(&Root, {"Lead", "Checked", "Radio", "-Head-", "-Enabled-", "Owner"});
    Items[1]->SetChecked(true);
    Items[2]->SetRadioItem(true);
    Items[2]->SetChecked(true);
    Items[3]->SetEnabled(false);
    std::vector<TRect> OwnerRects;
    Items[5]->OnDrawItem = [&](TObject*, TCanvas* C, TRect R, bool) {
        OwnerRects.push_back(R);
        C->Brush()->SetColor(0x00FFFF);
        C->FillRect(TRect{R.Left, 2, R.Left + 4, 6});
    };
    Open(&Root, TRect{100, 100, 100, 100}, Skin.get());
    Pump();
    const int W = ItemWidth(0);
    EXPECT_EQ(ItemPixel(1, 10, 6), kMark); // the skin's check image
    EXPECT_EQ(ItemPixel(1, 10, 12), kMark);
    EXPECT_EQ(ItemPixel(1, 10, 13), kItemColor);        // its bottom row is transparent
    EXPECT_EQ(ItemPixel(2, 9, 9), ColorToRGB(clBlack)); // no radio image: the default dot
    EXPECT_NE(ItemPixel(2, 10, 6), kMark);
    // The disabled "-Head-" is a header row: the label's band centred in the item.
    EXPECT_EQ(ItemPixel(3, W - 2, 9), kDividerColor);
    EXPECT_EQ(ItemPixel(3, W - 2, 2), kItemColor);
    // Enabled, the same kind of caption is an ordinary item.
    EXPECT_EQ(ItemPixel(4, W - 2, 9), kItemColor);
    // The owner-drawn item gets the skin's background and draws the rest itself.
    ASSERT_FALSE(OwnerRects.empty());
    EXPECT_EQ(OwnerRects.back().Left, D->TextRect.Left);
    EXPECT_EQ(ItemPixel(5, D->TextRect.Left + 1, 3), static_cast<TColor>(0x00FFFF));
    EXPECT_EQ(ItemPixel(5, W - 2, 9), kItemColor);
    Menu->Hide();

    // In the default look the owner-draw handler is not called.
    OwnerRects.clear();
    Open(&Root, TRect{100, 100, 100, 100});
    Pump();
    EXPECT_TRUE(OwnerRects.empty());
}

TEST_F(SkinMenuDrawTest, FrameAnimationPlaysForwardOnEnterAndBackOnLeave) {
    auto Skin = MakeMenuSkin(FApp.get());
    const TColor Frames[] = {0x111111, 0x222222, 0x333333};
    // The item picture widened by three 60-pixel animation cells.
    Skin->ActivePictures[1] = Flat(240, 42, [&](int X, int Y) {
        if (X >= 60 && Y < kSkinItemHeight) return Frames[(X - 60) / 60];
        return Y < kSkinItemHeight ? kItemColor : Y < 2 * kSkinItemHeight ? kActiveColor : kDividerColor;
    });
    auto* D = dynamic_cast<TspDataSkinMenuItem*>(Skin->ObjectList[0].get());
    D->AnimateSkinRect = TRect{60, 0, 240, kSkinItemHeight};
    D->FrameCount = 3;
    D->AnimateInterval = 30;
    TMenuItem Root(nullptr);
    AddItems(&Root, {"One", "Two"});
    Open(&Root, TRect{100, 100, 100, 100}, Skin.get());
    Pump();
    Wait(300);
    const int W = ItemWidth(1);
    auto Tick = [&] {
        FSession->Clock().Advance(30);
        Pump();
        return ItemPixel(1, W - 2, 1);
    };
    Key(win::VK_DOWN);
    EXPECT_EQ(Tick(), Frames[0]);
    EXPECT_EQ(Tick(), Frames[1]);
    EXPECT_EQ(Tick(), Frames[2]);
    EXPECT_EQ(Tick(), kActiveColor); // ends on the ordinary active image
    // Leaving shows the normal image at once, unless the animation also runs for inactive items:
    // then it plays back.
    Key(win::VK_UP);
    EXPECT_EQ(ItemPixel(1, W - 2, 1), kItemColor);
    D->InActiveAnimation = true;
    Key(win::VK_DOWN);
    for (int I = 0; I < 4; ++I)
        Tick();
    EXPECT_EQ(ItemPixel(1, W - 2, 1), kActiveColor);
    Key(win::VK_UP);
    std::vector<TColor> Back;
    for (int I = 0; I < 4; ++I)
        Back.push_back(Tick());
    EXPECT_EQ(Back, (std::vector<TColor>{Frames[2], Frames[1], Frames[0], kItemColor}));
}

TEST_F(SkinMenuDrawTest, SkinnedScrollMarkersUseTheItemPieceAndArrowColours) {
    auto Skin = MakeMenuSkin(FApp.get());
    Skin->PopupWindow->ScrollArrowColor = 0x00FFFF;
    Skin->PopupWindow->ScrollArrowActiveColor = 0xFF00FF;
    TMenuItem Root(nullptr);
    for (int I = 0; I < 60; ++I)
        AddItems(&Root, {"Item"});
    Open(&Root, TRect{100, 100, 100, 100}, Skin.get());
    Pump();
    TspSkinPopupWindow* L = Level(0);
    ASSERT_TRUE(L->Scrollable);
    const TRect A = L->ItemsArea;
    const int Mid = (A.Left + A.Right) / 2;
    EXPECT_EQ(LevelPixel(0, A.Left + 1, A.Top + 1), kItemColor);
    EXPECT_EQ(LevelPixel(0, Mid, A.Top + 5), static_cast<TColor>(0x00FFFF));
    EXPECT_EQ(LevelPixel(0, Mid, A.Bottom - 5), static_cast<TColor>(0x00FFFF));
    // Resting on the lower marker draws its arrow in the active colour.
    Hover(TPoint{L->Left() + Mid, L->Top() + A.Bottom - 5});
    EXPECT_EQ(L->ScrollState, 2);
    EXPECT_EQ(LevelPixel(0, Mid, A.Bottom - 5), static_cast<TColor>(0xFF00FF));
}
