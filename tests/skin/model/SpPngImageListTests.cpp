#include "skin/model/SpPngImageList.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gui/ExtCtrls.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SpBitmap.h"
#include "skin/model/SpEffectText.h"
#include "tests/skin/model/SkinDrawFixtures.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using skin_draw_test::At;
using skin_draw_test::MakeBitmap;

// A PNG picture written with the codec in the given colour type, from 0xAARRGGBB pixels.
std::unique_ptr<TspPngImage> MakePng(int W, int H, const std::function<gdi::Pixel(int, int)>& At32,
                                     int Type) {
    gdi::Surface S(W, H, 32);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            S.Row32(Y)[X] = At32(X, Y);
    TMemoryStream Data;
    gdi::WritePng(Data, S, Type);
    Data.SetPosition(0);
    auto P = std::make_unique<TspPngImage>();
    P->LoadFromStream(&Data);
    return P;
}

TspPngImageItem* AddPicture(TspPngImageList& List, TspPngImage* Picture) {
    auto* Item = static_cast<TspPngImageItem*>(List.PngImages()->Add());
    Item->SetPngImage(Picture);
    return Item;
}

std::unique_ptr<TspPngImage> OpaqueRed(int W, int H) {
    return MakePng(
        W, H, [](int, int) { return 0xFFFF0000u; }, gdi::PNG_COLOR_RGB);
}

// Blue on white: the blend of a red picture tells its opacity.
int DrawnRed(TCustomImageList& List, int Index, bool Enabled, int X = 0, int Y = 0) {
    auto B = MakeBitmap(List.Width(), List.Height(), [](int, int) { return clWhite; });
    List.Draw(B->Canvas(), 0, 0, Index, Enabled);
    return win::GetGValue(At(*B, X, Y)); // 255 - opacity of the red picture over white
}

} // namespace

TEST(SpPngImageList, PlaceholdersFollowThePictures) {
    TspPngImageList List(nullptr);
    EXPECT_EQ(List.PngWidth(), 16);
    EXPECT_EQ(List.PngHeight(), 16);
    EXPECT_EQ(List.Count(), 0);
    auto Red = OpaqueRed(16, 16);
    TspPngImageItem* First = AddPicture(List, Red.get());
    AddPicture(List, Red.get());
    EXPECT_EQ(First->Name, "PngImage0");
    EXPECT_EQ(First->DisplayName(), "PngImage0");
    EXPECT_EQ(List.PngImages()->Items(1)->Name, "PngImage1");
    EXPECT_EQ(List.Count(), 2);
    // The item keeps its own copy.
    Red->SetSize(3, 3);
    EXPECT_EQ(First->PngImage()->Width(), 16);

    List.PngImages()->Delete(0);
    EXPECT_EQ(List.Count(), 1);
    // A new size empties the list, pictures and placeholders alike.
    List.SetPngWidth(32);
    EXPECT_EQ(List.PngImages()->Count(), 0);
    EXPECT_EQ(List.Count(), 0);
    EXPECT_THROW(List.DeleteBitMap(0), EInvalidOperation);
}

TEST(SpPngImageList, SizeSetWhileLoadingKeepsThePictures) {
    TspPngImageList List(nullptr);
    auto Red = OpaqueRed(16, 16);
    List.BeginLoading();
    AddPicture(List, Red.get());
    AddPicture(List, Red.get());
    List.SetPngWidth(57);
    List.SetPngHeight(46);
    List.EndLoading();
    EXPECT_EQ(List.PngImages()->Count(), 2);
    // After loading the list again holds one placeholder per picture, at the final size.
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(List.Width(), 57);
    TBitmap B;
    List.GetBitmap(1, &B);
    EXPECT_EQ(B.Height(), 46);
}

TEST(SpPngImageList, ItemsCopyOnlyTheirOwnKind) {
    TspPngImageList List(nullptr);
    auto Red = OpaqueRed(4, 4);
    TspPngImageItem* A = AddPicture(List, Red.get());
    TspPngImageItem* B = AddPicture(List, OpaqueRed(2, 2).get());
    A->Name = "Open";
    B->Assign(A);
    EXPECT_EQ(B->Name, "Open");
    EXPECT_EQ(B->PngImage()->Width(), 4);
    TspPngImageStorage Storage(nullptr);
    auto* Foreign = static_cast<TspPngStorageImageItem*>(Storage.PngImages()->Add());
    EXPECT_THROW(B->Assign(Foreign), EConvertError);
    EXPECT_THROW(List.PngImages()->Items(5), EListError);
}

TEST(SpPngImageList, HalfTransparentCopyTable) {
    struct Case {
        const char* Name;
        int Type;
        gdi::Pixel Source;
        int Alpha; // of the copy
    };
    const Case Cases[] = {
        {"RGBA opaque", gdi::PNG_COLOR_RGBA, 0xFFFF0000u, 128},
        {"RGBA 254", gdi::PNG_COLOR_RGBA, 0xFEFF0000u, 127},
        {"RGBA 1", gdi::PNG_COLOR_RGBA, 0x01FF0000u, 0},
        {"RGBA clear", gdi::PNG_COLOR_RGBA, 0x00FF0000u, 0},
        {"RGB opaque", gdi::PNG_COLOR_RGB, 0xFFFF0000u, 128},
        {"grey", gdi::PNG_COLOR_GRAY, 0xFF808080u, 127},
        {"palette", gdi::PNG_COLOR_PALETTE, 0xFFFF0000u, 127},
        {"palette half", gdi::PNG_COLOR_PALETTE, 0x40FF0000u, 127},
    };
    for (const Case& C : Cases) {
        // A soft-edged picture: the pixel under test, and one fully opaque neighbour.
        auto P = MakePng(
            2, 1, [&](int X, int) { return X == 0 ? C.Source : 0xFF00FF00u; }, C.Type);
        auto Copy = MakeHalfTransparentPng(P.get(), kDisabledPngLevel);
        ASSERT_NE(Copy->AlphaScanline(0), nullptr) << C.Name;
        EXPECT_EQ(Copy->AlphaScanline(0)[0], C.Alpha) << C.Name;
        EXPECT_EQ(Copy->Pixels(1, 0), P->Pixels(1, 0)) << C.Name;
        // The stored picture keeps its own opacity.
        if (P->AlphaScanline(0)) EXPECT_EQ(P->AlphaScanline(0)[0], C.Source >> 24) << C.Name;
    }
}

TEST(SpPngImageList, SingleTransparentColourStaysInvisibleWhenDisabled) {
    // Palette and RGB pictures with one fully transparent colour (written as a tRNS colour/entry).
    for (int Type : {gdi::PNG_COLOR_PALETTE, gdi::PNG_COLOR_RGB}) {
        auto P = MakePng(
            2, 1, [](int X, int) { return X == 0 ? 0x00000000u : 0xFF0000FFu; }, Type);
        ASSERT_EQ(P->TransparencyMode(), ptmBit) << Type;
        auto Copy = MakeHalfTransparentPng(P.get(), kDisabledPngLevel);
        const int Opaque = Type == gdi::PNG_COLOR_PALETTE ? 127 : 128;
        EXPECT_EQ(Copy->AlphaScanline(0)[1], Opaque) << Type;
        EXPECT_EQ(Copy->AlphaScanline(0)[0], 0) << Type;
    }
}

TEST(SpPngImageList, DrawsThePictureNotThePlaceholder) {
    TspPngImageList List(nullptr);
    List.SetPngWidth(4);
    List.SetPngHeight(4);
    AddPicture(List, OpaqueRed(2, 2).get()); // stretched to the list's size
    EXPECT_EQ(DrawnRed(List, 0, true, 3, 3), 0);
    // Disabled: half opacity over white, 255 * 128 / 256 blended away.
    EXPECT_NEAR(DrawnRed(List, 0, false, 3, 3), 127, 1);
    // The stored picture is unchanged by disabled drawing.
    EXPECT_EQ(DrawnRed(List, 0, true, 0, 0), 0);
    // Out of range draws nothing.
    EXPECT_EQ(DrawnRed(List, 1, true), 255);
}

TEST(SpPngImageList, StorageDrawsAtThePicturesOwnSize) {
    TspPngImageStorage Storage(nullptr);
    auto* Item = static_cast<TspPngStorageImageItem*>(Storage.PngImages()->Add());
    Item->SetPngImage(OpaqueRed(3, 2).get());
    EXPECT_EQ(Item->Name, "PngImage0");
    EXPECT_EQ(Item->PngWidth(), 3);
    auto B = MakeBitmap(6, 6, [](int, int) { return clWhite; });
    Storage.Draw(0, B->Canvas(), 1, 1, true);
    EXPECT_EQ(At(*B, 3, 2), clRed);
    EXPECT_EQ(At(*B, 4, 2), clWhite);
    EXPECT_EQ(At(*B, 3, 3), clWhite);
}

TEST(SpPngImageList, BlurBlankOfAnyImageList) {
    TspPngImageList Png(nullptr);
    Png.SetPngWidth(2);
    Png.SetPngHeight(2);
    AddPicture(Png, MakePng(
                        2, 2, [](int X, int) { return X == 0 ? 0xFF000000u : 0u; }, gdi::PNG_COLOR_RGBA)
                        .get());
    TspBitmap Blank;
    Blank.SetSize(6, 6);
    MakeBlurBlank3(&Blank, &Png, 0, 2);
    EXPECT_EQ(Blank.GetPixel(2, 2), 0xFEFF0000u);
    EXPECT_EQ(Blank.GetPixel(3, 2), 0u);

    // A plain list: its image is fetched as a bitmap and stamped like a glyph.
    TImageList Plain(nullptr, 5, 5);
    auto Glyph = MakeBitmap(5, 5, [](int X, int Y) { return X == 2 && Y == 2 ? clBlack : clWhite; });
    Plain.Add(Glyph.get(), nullptr);
    TspBitmap Blank2;
    Blank2.SetSize(9, 9);
    MakeBlurBlank3(&Blank2, &Plain, 0, 2);
    EXPECT_EQ(Blank2.GetPixel(4, 4), 0xFFFF0000u);
    // No list or an index outside it leaves the blank alone.
    TspBitmap Blank3;
    Blank3.SetSize(4, 4);
    MakeBlurBlank3(&Blank3, &Plain, 3, 0);
    MakeBlurBlank3(&Blank3, nullptr, 0, 0);
    EXPECT_EQ(Blank3.GetPixel(0, 0), 0u);
}

TEST(SpPngImageList, CaptionWithAnImageListPicture) {
    TImageList List(nullptr, 4, 4);
    auto Red = MakeBitmap(4, 4, [](int, int) { return clRed; });
    List.Add(Red.get(), nullptr);
    auto B = MakeBitmap(20, 10, [](int, int) { return clWhite; });
    // No caption, margin 2 on the left: the picture at (2, 3), the colour bar on its last two rows and
    // the row below.
    DrawImageAndText(B->Canvas(), TRect(0, 0, 20, 10), 2, 0, blGlyphLeft, "", 0, &List, false, true, true,
                     clBlue);
    EXPECT_EQ(At(*B, 2, 3), clRed);
    EXPECT_EQ(At(*B, 5, 4), clRed);
    EXPECT_EQ(At(*B, 2, 5), clBlue);
    EXPECT_EQ(At(*B, 5, 7), clBlue);
    EXPECT_EQ(At(*B, 6, 7), clWhite); // the bar spans the image width only
    EXPECT_EQ(At(*B, 1, 3), clWhite);

    // Pressed: one pixel right and down. An index outside the list means no picture: the bar fills
    // the inset rectangle, shifted when pressed only in the centred form.
    struct Case {
        void (*Draw)(TCanvas*, const TRect&, int, int, TspButtonLayout, const std::string&, int,
                     TCustomImageList*, bool, bool, bool, TColor);
        TColor AtTop4;
    };
    for (const Case& C : {Case{DrawImageAndText, clWhite}, Case{DrawImageAndText2, clBlue}}) {
        auto P = MakeBitmap(20, 12, [](int, int) { return clWhite; });
        C.Draw(P->Canvas(), TRect(0, 0, 20, 12), 2, 0, blGlyphLeft, "", 7, &List, true, true, true, clBlue);
        EXPECT_EQ(At(*P, 4, 4), C.AtTop4);
        EXPECT_EQ(At(*P, 4, 6), clBlue);
    }
    auto D = MakeBitmap(20, 10, [](int, int) { return clWhite; });
    DrawImageAndText(D->Canvas(), TRect(0, 0, 20, 10), 2, 0, blGlyphLeft, "", 0, &List, true, true, false,
                     clBlue);
    EXPECT_EQ(At(*D, 2, 3), clWhite);
    EXPECT_EQ(At(*D, 3, 4), clRed);
}

TEST(SpPngImageList, GlowCaptionWithAnImageListPictureReachesBeyondIt) {
    // A 2 x 2 black square in the middle of a 6 x 6 image whose white is masked out.
    TImageList List(nullptr, 6, 6);
    auto Square = MakeBitmap(6, 6, [](int X, int Y) { return X / 2 == 1 && Y / 2 == 1 ? clBlack : clWhite; });
    List.AddMasked(Square.get(), clWhite);
    auto B = MakeBitmap(30, 20, [](int, int) { return clWhite; });
    DrawImageAndTextGlow(B->Canvas(), TRect(0, 0, 30, 20), 10, 0, blGlyphLeft, "", 0, &List, false, true,
                         false, clBlack, clRed, 3);
    // The picture stands at (10, 7); its square at (12, 9).
    EXPECT_EQ(At(*B, 12, 9), clBlack);
    // Beside the square the red halo shows through the masked part of the image.
    const TColor Halo = At(*B, 11, 10);
    EXPECT_NE(Halo, clWhite);
    EXPECT_GT(win::GetRValue(Halo), win::GetGValue(Halo));
}

class SpPngImageViewTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        Host = new TPanel(FOwner.get());
        Host->SetBoundsRect(TRect(0, 0, 60, 60));
        Host->SetColor(clWhite);
        Host->SetBevelOuter(bvNone);
        List = new TspPngImageList(FOwner.get());
        AddPicture(*List, OpaqueRed(16, 16).get());
        View = new TspPngImageView(FOwner.get());
        View->SetParent(Host);
    }
    // The view painted with its parent's background into a bitmap of the view's size.
    std::unique_ptr<TBitmap> Snapshot() {
        auto B = MakeBitmap(View->Width(), View->Height(), [](int, int) { return clWhite; });
        View->SetDoubleBuffered(false);
        View->Perform(win::WM_PAINT, reinterpret_cast<win::WPARAM>(B->Canvas()->Handle()), 0);
        return B;
    }
    TPanel* Host = nullptr;
    TspPngImageList* List = nullptr;
    TspPngImageView* View = nullptr;
};

TEST_F(SpPngImageViewTest, SizeAndIndexRules) {
    EXPECT_EQ(View->Width(), 50);
    EXPECT_FALSE(View->ControlStyle.Contains(csOpaque));
    View->SetPngImageList(List);
    View->SetImageIndex(0);
    EXPECT_EQ(View->Width(), 16);
    EXPECT_EQ(View->Height(), 16);
    View->SetReflectionEffect(true);
    EXPECT_EQ(View->Height(), 29);
    ASSERT_NE(View->ReflectionBitmap(), nullptr);
    View->SetImageIndex(-5);
    EXPECT_EQ(View->ImageIndex(), 0);
    View->SetImageIndex(-1);
    EXPECT_EQ(View->ImageIndex(), -1);
    EXPECT_EQ(View->ReflectionBitmap(), nullptr);
    // The list goes: the view forgets it.
    delete List;
    EXPECT_EQ(View->PngImageList(), nullptr);
}

TEST_F(SpPngImageViewTest, CentredPictureAndReflection) {
    View->SetAutoSize(false);
    View->SetBounds(0, 0, 50, 50);
    View->SetCenter(true);
    View->SetPngImageList(List);
    View->SetImageIndex(0);
    View->SetReflectionEffect(true);
    auto B = Snapshot();
    EXPECT_EQ(At(*B, 17, 13), clRed);
    EXPECT_EQ(At(*B, 16, 13), clWhite);
    EXPECT_EQ(At(*B, 17, 12), clWhite);
    EXPECT_EQ(At(*B, 32, 28), clRed);
    // The reflection starts at (17, 29), a faint red at its top.
    const TColor Top = At(*B, 17, 29);
    EXPECT_NE(Top, clWhite);
    EXPECT_EQ(win::GetRValue(Top), 255);
    EXPECT_EQ(At(*B, 17, 44), clWhite); // faded out past half height

    // Disabled, the reflection is fainter (a quarter instead of a third).
    const int EnabledTop = 255 - win::GetGValue(Top);
    View->SetEnabled(false);
    auto D = Snapshot();
    const int DisabledTop = 255 - win::GetGValue(At(*D, 17, 29));
    EXPECT_LT(DisabledTop, EnabledTop);
    EXPECT_NEAR(DisabledTop * 4, EnabledTop * 3, 8);
}

TEST_F(SpPngImageViewTest, NothingToShowPaintsNothing) {
    View->SetPngImageList(List);
    auto B = Snapshot();
    for (int Y = 0; Y < View->Height(); Y += 5)
        for (int X = 0; X < View->Width(); X += 5)
            ASSERT_EQ(At(*B, X, Y), clWhite) << X << "," << Y;
}

TEST_F(SpPngImageViewTest, MouseEventsOnlyWhenEnabled) {
    int Enters = 0;
    View->OnMouseEnter = [&](TObject*) { ++Enters; };
    View->Perform(win::CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(Enters, 1);
    View->SetEnabled(false);
    View->Perform(win::CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(Enters, 1);
    EXPECT_TRUE(static_cast<bool>(View->OnMouseEnter));
}
