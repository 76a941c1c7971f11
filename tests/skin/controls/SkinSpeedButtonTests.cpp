// The skinned speed button: flat faces, tool-bar images, caption widths and its content choice.
#include "skin/controls/SkinSpeedButton.h"
#include "tests/skin/controls/ButtonTestFixture.h"

#include "platform/gui/ImgList.h"
#include "skin/menus/SkinImagesMenu.h"

namespace skin_controls_test {
namespace {

using control_test::BoundsOf;
using control_test::ProbeFrame;

// Each test puts a speed button on the fixture's host, moves and presses a simulated pointer over
// it, then renders it and looks for known pixels. Every possible source of content gets its own
// flat colour, so finding a colour in the render tells which source was drawn. The same checks run
// on the built-in look and on skinned faces. The provider of tool-bar images is shared state
// outside the button, so the fixture clears it after each test.
constexpr TColor kImagesColour = 0x0000C0;
constexpr TColor kHotColour = 0x00C0C0;
constexpr TColor kDisabledColour = 0xC00000;
constexpr TColor kListColour = 0xC000C0;

class SkinSpeedButtonTest : public ButtonTest {
protected:
    // A provider set by a test captures that test's locals by reference, and they are gone once
    // the body returns. It is therefore cleared before the base class takes the controls down.
    void TearDown() override {
        SetSkinToolBarImages(nullptr);
        ButtonTest::TearDown();
    }
    TspSkinSpeedButton* Speed(const std::string& Skin = "", TRect R = Bounds(10, 10, 30, 20)) {
        return Make<TspSkinSpeedButton>(Skin, R);
    }
    // A list of one 6 x 6 image of one colour.
    TCustomImageList* List(TColor Colour) {
        // FOwner owns the list, so callers hand it on and never delete it.
        auto* L = new TCustomImageList(FOwner.get(), 6, 6);
        TBitmap B;
        B.SetSize(6, 6);
        B.Canvas()->Brush()->SetColor(Colour);
        B.Canvas()->FillRect(TRect{0, 0, 6, 6});
        L->Add(&B, nullptr);
        return L;
    }
    // Only an exact colour match counts. An image drawn greyed is therefore reported as not shown,
    // which the disabled cases rely on.
    static bool Shows(TBitmap& B, TColor C) { return !NoPicture(BoundsOf(B, C)); }
};

TEST_F(SkinSpeedButtonTest, APressAndReleaseInsideClicksOnceAndNeverTakesTheFocus) {
    auto* B = Speed();
    // Never parented or sized, so it still has the constructor's skin name and bounds, while B was
    // given others by Make.
    auto* Fresh = new TspSkinSpeedButton(FOwner.get());
    EXPECT_EQ(Fresh->SkinDataName, "toolbutton");
    EXPECT_EQ(Fresh->BoundsRect(), Bounds(0, 0, kSkinSpeedButtonSize, kSkinSpeedButtonSize));
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    ClickOn(B);
    EXPECT_EQ(Clicks, 1);
    // Pressed inside but released outside: the count has to stay at 1.
    PointAt(B);
    Press();
    PointAway();
    Release();
    EXPECT_EQ(Clicks, 1);
    B->SetCaption("&x");
    // The accelerator is written as a small x and sent as a capital, so case must not matter. The
    // result 1 means the key was used; the disabled button below answers 0 and does not click.
    EXPECT_EQ(B->Perform(win::CM_DIALOGCHAR, 'X', 0), 1);
    EXPECT_EQ(Clicks, 2);
    B->SetEnabled(false);
    EXPECT_EQ(B->Perform(win::CM_DIALOGCHAR, 'X', 0), 0);
}

TEST_F(SkinSpeedButtonTest, AFlatButtonShowsItsFaceOnlyWhenHotOrDownInAGroup) {
    // The empty name tests the built-in face and "btn" the skin's, which is why each expected
    // corner pixel has two values.
    for (const std::string Skin : {"", "btn"}) {
        SCOPED_TRACE(Skin);
        auto* B = Speed(Skin);
        B->SetFlat(true);
        MakeGlyph(B->Glyph());
        auto Img = Render(B);
        EXPECT_EQ(At(*Img, 0, 0), kMarker); // the parent shows through
        EXPECT_TRUE(Shows(*Img, kGlyphColour));
        PointAt(B);
        Img = Render(B);
        EXPECT_EQ(At(*Img, 0, 0), Skin.empty() ? kDefaultFaceFrame : ButtonCoded(kActiveRect.Left, 0));
        PointAway();
        // The pointer has left, so the face seen next can come only from the down state. The group
        // is set first because a VCL speed button stays down only in a non-zero group.
        B->SetGroupIndex(10);
        B->SetDown(true);
        EXPECT_EQ(At(*Render(B), 0, 0), Skin.empty() ? kDefaultFaceFrame : ButtonCoded(kDownRect.Left, 0));
        EXPECT_EQ(B->MorphFactor(), 0); // flat: no morph
        // Both passes use the same bounds, so the first button has to go before the next one is
        // placed there.
        delete B;
    }
}

TEST_F(SkinSpeedButtonTest, AFlatSkinnedButtonWritesItsCaptionInTheSkinsButtonColours) {
    // Text, shadow and font get three different colours, so the one found in the render names its
    // source. The disabled case expects the shadow colour even though UseSkinFontColor is on.
    FSkin->SkinColors->cBtnText = 0x112233;
    FSkin->SkinColors->cBtnShadow = 0x445566;
    auto* B = Speed("stretchy", Bounds(10, 10, 40, 20));
    B->SetFlat(true);
    B->SetCaption("W");
    B->DefaultFont()->SetColor(0x778899);
    struct Case {
        bool Enabled, UseSkinFontColor;
        TColor Colour;
    };
    for (const Case& C :
         {Case{true, true, 0x112233}, Case{true, false, 0x778899}, Case{false, true, 0x445566}}) {
        B->SetEnabled(C.Enabled);
        B->UseSkinFontColor = C.UseSkinFontColor;
        EXPECT_TRUE(Shows(*Render(B), C.Colour)) << C.Enabled << C.UseSkinFontColor;
    }
}

TEST_F(SkinSpeedButtonTest, AFlatButtonNeitherMorphsNorAnimates) {
    auto* B = Speed("anim");
    B->SetFlat(true);
    PointAt(B);
    // The pointer is over the button, yet the frame stays 0 and the active face is drawn at once.
    EXPECT_EQ(B->AnimationFrame(), 0);
    EXPECT_EQ(At(*Render(B), 0, 0), ButtonCoded(kActiveRect.Left, 0));
    B->SetFlat(false);
    // Once the button is no longer flat, the pointer leaves and comes back, so that the animation
    // has a fresh entry to start from; it then stands at frame 1.
    PointAway();
    PointAt(B);
    EXPECT_EQ(B->AnimationFrame(), 1);
}

TEST_F(SkinSpeedButtonTest, AToolBarsListsGiveTheImagesTheDisabledOnesUngreyed) {
    auto* Bar = new THost(FOwner.get());
    Bar->SetParent(FHost);
    Bar->SetBounds(0, 50, 200, 30);
    TspToolBarImages Lists{List(kImagesColour), List(kHotColour), List(kDisabledColour)};
    // The provider answers for this bar alone and returns false for any other parent. It reads
    // Lists by reference, so clearing DisabledImages further down takes effect at the next render
    // without installing it again.
    SetSkinToolBarImages([&](TWinControl* Parent, TspToolBarImages& Out) {
        if (Parent != Bar) return false;
        Out = Lists;
        return true;
    });
    auto* B = new TspSkinSpeedButton(FOwner.get());
    B->SetParent(Bar);
    B->SetBounds(10, 2, 30, 20);
    B->SetFlat(true);
    EXPECT_TRUE(Shows(*Render(B), kImagesColour));
    PointAt(B);
    EXPECT_TRUE(Shows(*Render(B), kHotColour));
    PointAway();
    B->SetEnabled(false);
    EXPECT_TRUE(Shows(*Render(B), kDisabledColour));
    Lists.DisabledImages = nullptr; // without them the normal image is drawn greyed
    EXPECT_FALSE(Shows(*Render(B), kImagesColour));
    EXPECT_FALSE(Shows(*Render(B), kDisabledColour));
}

TEST_F(SkinSpeedButtonTest, ShowCaptionSwitchesBetweenItsTwoWidths) {
    auto* B = Speed();
    B->SetCaption("Go");
    // The button starts 30 wide, so both 24 and 80 are real changes of width.
    B->WidthWithCaption = 80;
    B->WidthWithoutCaption = 24;
    B->SetShowCaption(false);
    EXPECT_EQ(B->Width(), 24);
    B->SetShowCaption(true);
    EXPECT_EQ(B->Width(), 80);
    B->WidthWithoutCaption = 0; // without both widths the size stays
    B->SetShowCaption(false);
    EXPECT_EQ(B->Width(), 80);
}

TEST_F(SkinSpeedButtonTest, AGlyphWinsOverTheImageList) {
    auto* B = Speed();
    // No image index is set here, so the default one has to lead to the list's only image.
    B->SetImageList(List(kListColour));
    EXPECT_TRUE(Shows(*Render(B), kListColour));
    MakeGlyph(B->Glyph());
    auto Img = Render(B);
    EXPECT_TRUE(Shows(*Img, kGlyphColour));
    EXPECT_FALSE(Shows(*Img, kListColour));
    B->SetImageIndex(5); // outside the list: no image
    // An empty glyph no longer hides the list, so the missing list colour below is due to the
    // index alone.
    B->Glyph()->SetSize(0, 0);
    EXPECT_FALSE(Shows(*Render(B), kListColour));
}

TEST_F(SkinSpeedButtonTest, AnImagesMenuPickWinsOverTheButtonsOwnContent) {
    auto* Menu = new TspSkinImagesMenu(FOwner.get());
    Menu->SetImages(List(kImagesColour));
    static_cast<TspImagesMenuItem*>(Menu->ImagesItems()->Add())->SetImageIndex(0);
    TControl* Buttons[] = {Make<TspSkinButton>("", Bounds(10, 10, 30, 20)),
                           Speed("", Bounds(50, 10, 30, 20))};
    for (TControl* C : Buttons) {
        // The generic lambda runs the same steps on both button classes through their own types,
        // which is why the array's plain TControl pointers are cast back below.
        auto Use = [&](auto* B) {
            MakeGlyph(B->Glyph());
            B->SetSkinImagesMenu(Menu);
            EXPECT_TRUE(Shows(*Render(B), kGlyphColour)); // only with UseImagesMenuImage
            B->UseImagesMenuImage = true;
            EXPECT_TRUE(Shows(*Render(B), kGlyphColour)); // and a picked item
            Menu->ItemIndex = 0;
            auto Img = Render(B);
            EXPECT_TRUE(Shows(*Img, kImagesColour));
            EXPECT_FALSE(Shows(*Img, kGlyphColour));
            // The menu is shared, so the pick is undone; otherwise the second button would start
            // with a picked item and fail its check of the glyph.
            Menu->ItemIndex = -1;
        };
        if (auto* Push = dynamic_cast<TspSkinButton*>(C))
            Use(Push);
        else
            Use(static_cast<TspSkinSpeedButton*>(C));
    }
    // UseImagesMenuImage is still on for both buttons, so the glyph can return only if they
    // dropped their pointer to the menu.
    delete Menu; // the buttons forget it
    EXPECT_EQ(static_cast<TspSkinButton*>(Buttons[0])->SkinImagesMenu(), nullptr);
    EXPECT_TRUE(Shows(*Render(Buttons[1]), kGlyphColour));
}

TEST_F(SkinSpeedButtonTest, TheDefaultLookFramesItsStatesAndMovesThePressedContent) {
    auto* B = Speed();
    MakeGlyph(B->Glyph());
    const TRect Whole{0, 0, 30, 20};
    EXPECT_EQ(ProbeFrame(*Render(B), Whole).Frame, ColorToRGB(clBtnShadow));
    // Taken while the button is up and the pointer is elsewhere, as the reference for the shift of
    // the pressed content.
    const TRect Up = BoundsOf(*Render(B), kGlyphColour);
    PointAt(B);
    EXPECT_EQ(At(*Render(B), 1, 1), kDefaultFaceActiveFill);
    Press();
    auto Img = Render(B);
    EXPECT_EQ(ProbeFrame(*Img, Whole).Frame, kDefaultFaceFrame);
    EXPECT_EQ(At(*Img, 1, 1), kDefaultFaceDownFill);
    // The pressed glyph keeps its size and moves one pixel right and one down.
    EXPECT_EQ(BoundsOf(*Img, kGlyphColour), Bounds(Up.Left + 1, Up.Top + 1, Up.Width(), Up.Height()));
    Release();
}

TEST_F(SkinSpeedButtonTest, RepeatModeRepeatsUntilTheRelease) {
    auto* B = Speed();
    B->RepeatMode = true;
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    PointAt(B);
    Press();
    // Holding the button gives three clicks in this span and the release adds its own: 3 + 1 = 4.
    Run(800);
    EXPECT_EQ(Clicks, 3);
    Release();
    EXPECT_EQ(Clicks, 4);
}

} // namespace
} // namespace skin_controls_test
