// The shape button: bevel rings grown around the face, the sunken image, the shape as the hit area.

#include "rz/base/RzControlButton.h"
#include "rz/base/RzShapeButton.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"

namespace {

constexpr TColor Light = clWhite, Dark = clGray, Border = clBlack, Face = clRed;

class RzShapeButtonTest : public RzControlsTest {
protected:
    // A 20 x 20 face: a red square from 5 to 14 on olive, the transparent colour (bottom-left pixel).
    TRzShapeButton* Shape(int X, int Y) {
        TBitmap Face20;
        Face20.SetPixelFormat(pf24bit);
        Face20.SetSize(20, 20);
        Face20.Canvas()->Brush()->SetColor(clOlive);
        Face20.Canvas()->FillRect(Rect(0, 0, 20, 20));
        Face20.Canvas()->Brush()->SetColor(Face);
        Face20.Canvas()->FillRect(Rect(5, 5, 15, 15));
        auto* S = new TRzShapeButton(FOwner.get());
        S->SetBevelHighlightColor(Light);
        S->SetBevelShadowColor(Dark);
        S->SetBorderColor(Border);
        S->SetBitmap(&Face20);
        S->SetLeft(X);
        S->SetTop(Y);
        S->SetParent(FHost);
        Pump();
        return S;
    }
    // Row Y of an image as letters: L light, D dark, B border, F face, . transparent.
    static std::string Row(TBitmap* B, int Y) {
        std::string S;
        for (int X = 0; X < B->Width(); ++X) {
            const TColor P = B->Canvas()->Pixels(X, Y);
            S += P == Light     ? 'L'
                 : P == Dark    ? 'D'
                 : P == Border  ? 'B'
                 : P == Face    ? 'F'
                 : P == clOlive ? '.'
                                : '?';
        }
        return S;
    }
};

TEST_F(RzShapeButtonTest, TwoBevelsAndABorderRingTheShape) {
    auto* S = Shape(10, 10);
    EXPECT_EQ(S->Width(), 24); // the face + 4
    EXPECT_EQ(Row(S->BitmapUp(), 10), "..BLLFFFFFFFFFFDDB..");
    EXPECT_EQ(Row(S->BitmapUp(), 2), "..BBBBBBBBBBBBBBBB..");
    EXPECT_EQ(Row(S->BitmapUp(), 17), "..BBBBBBBBBBBBBBBB..");
    // Sunken: light and dark swap, and the border's lower-right side is left out.
    EXPECT_EQ(Row(S->BitmapDown(), 10), "..BDDFFFFFFFFFFLL...");
    EXPECT_EQ(Row(S->BitmapDown(), 17), "....................");
    EXPECT_EQ(Row(S->BitmapDown(), 2), "..BBBBBBBBBBBBBBB...");
}

TEST_F(RzShapeButtonTest, ThePressedImageIsDrawnOnePixelFurther) {
    auto* S = Shape(10, 10);
    EXPECT_EQ(At(10 + 4, 10 + 10), Light);
    EXPECT_EQ(At(10 + 3, 10 + 10), Light);
    Display().MouseMove(10 + 10, 10 + 10);
    Display().MouseDown();
    Pump();
    EXPECT_EQ(S->State(), bsDown);
    // The sunken image at (1, 1): its dark left bevel at 3 and 4 moves to 4 and 5.
    EXPECT_EQ(At(10 + 4, 10 + 10), Dark);
    EXPECT_EQ(At(10 + 5, 10 + 10), Dark);
    EXPECT_EQ(At(10 + 3, 10 + 10), Border);
    SavePng("rz-shape-button-pressed.png");
    Display().MouseUp();
    Pump();
}

TEST_F(RzShapeButtonTest, AClickOutsideTheShapeReachesTheControlUnderneath) {
    auto* Under = new TRzControlButton(FOwner.get());
    Under->SetBounds(10, 10, 24, 24);
    Under->SetParent(FHost);
    auto* S = Shape(10, 10);
    int UnderClicks = 0, ShapeClicks = 0;
    Under->OnClick = [&](TObject*) { ++UnderClicks; };
    S->OnClick = [&](TObject*) { ++ShapeClicks; };
    Display().Click(10 + 1, 10 + 1); // a corner of the rectangle, outside the shape
    Pump();
    EXPECT_EQ(UnderClicks, 1);
    EXPECT_EQ(ShapeClicks, 0);
    Display().Click(10 + 10, 10 + 10);
    Pump();
    EXPECT_EQ(UnderClicks, 1);
    EXPECT_EQ(ShapeClicks, 1);
    EXPECT_FALSE(S->PtInMask(1, 1));
    EXPECT_TRUE(S->PtInMask(2, 2)); // the border ring belongs to the shape
}

TEST_F(RzShapeButtonTest, BevelWidthIsAtMostTwo) {
    auto* S = Shape(10, 10);
    S->SetBevelWidth(5);
    EXPECT_EQ(S->BevelWidth(), 2);
    S->SetBevelWidth(1);
    S->SetBorderStyle(bsNone);
    EXPECT_EQ(Row(S->BitmapUp(), 10), "....LFFFFFFFFFFD....");
}

} // namespace

namespace {

TEST_F(RzShapeButtonTest, TheImagesTravelWithTheFormAndAreNotMadeAgain) {
    auto* S = Shape(10, 10);
    TStringStream Out;
    TWriter(&Out).WriteProperties(S);
    const std::string Text = Out.DataString();
    EXPECT_NE(Text.find("BitmapUp"), std::string::npos);
    EXPECT_NE(Text.find("BitmapDown"), std::string::npos);

    auto* Read = new TRzShapeButton(FOwner.get());
    Read->BeginLoading();
    Read->SetBevelShadowColor(clLime); // would change the images if they were made again
    Read->SetBitmap(S->Bitmap());
    TReader(Text).ReadProperties(Read);
    Read->EndLoading();
    for (int Y = 0; Y < 20; Y += 3)
        EXPECT_EQ(Row(Read->BitmapUp(), Y), Row(S->BitmapUp(), Y)) << Y;
    EXPECT_EQ(Row(Read->BitmapDown(), 10), Row(S->BitmapDown(), 10));
    EXPECT_TRUE(Read->PtInMask(2, 10));
    EXPECT_FALSE(Read->PtInMask(1, 1));
}

} // namespace
