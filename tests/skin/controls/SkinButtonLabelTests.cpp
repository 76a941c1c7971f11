// The skinned button label: hot and pressed looks, web style, the hot image, the colours without a
// skin, the glow, and the skin walk reaching it by class.
#include "skin/controls/SkinButtonLabel.h"
#include "tests/skin/controls/ButtonTestFixture.h"

#include "platform/gui/ImgList.h"

#include <set>

namespace skin_controls_test {
namespace {

// These two values repeat fontcolor=1 and activefontcolor=2 of the "lab" description below. As
// near blacks they look alike to the eye but differ as pixel values, so a search for an exact
// colour tells the rest caption from the hot one.
constexpr TColor kLabelFont = 0x000001;
constexpr TColor kLabelHot = 0x000002;

class SkinButtonLabelTest : public ButtonTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        return {{"lab:stdlabel", "fontname=Arial\nfontheight=14\nfontcolor=1\nactivefontcolor=2\n"}};
    }
    // Without a skin name no skin is attached and the label draws its built-in look. With one, the
    // name is set before SetSkinData, so the description can be found when the skin arrives.
    TspSkinButtonLabel* Label(const std::string& Skin = "") {
        auto* L = new TspSkinButtonLabel(FOwner.get());
        if (!Skin.empty()) L->SkinDataName = Skin;
        L->SetParent(FHost);
        L->SetBounds(10, 10, 60, 24);
        L->SetCaption("Wa");
        if (!Skin.empty()) L->SetSkinData(FSkin);
        return L;
    }
    // Gathers the distinct pixel values of a picture, so a test can ask whether a colour occurs
    // without knowing where the caption's strokes fall.
    static std::set<TColor> Colours(TBitmap& B) {
        std::set<TColor> S;
        for (int Y = 0; Y < B.Height(); ++Y)
            for (int X = 0; X < B.Width(); ++X)
                S.insert(At(B, X, Y));
        return S;
    }
    // The loops run over L's size, so R must be at least as large. The callers compare two
    // pictures of one label, whose size does not change between them.
    static bool Same(TBitmap& L, TBitmap& R) {
        for (int Y = 0; Y < L.Height(); ++Y)
            for (int X = 0; X < L.Width(); ++X)
                if (At(L, X, Y) != At(R, X, Y)) return false;
        return true;
    }
};

TEST_F(SkinButtonLabelTest, WebStyleUnderlinesOnlyWhileHotAndPressingMovesOnlyThePlainLabel) {
    for (bool Web : {false, true}) {
        SCOPED_TRACE(Web);
        Run(1000); // the second press is no double click
        auto* L = Label();
        L->WebStyle = Web;
        control_test::TEventLog Log;
        L->OnClick = Log.Notify("click");
        auto Rest = Render(L);
        PointAt(L, 30, 12);
        EXPECT_TRUE(L->Hot());
        auto Hot = Render(L);
        Press();
        auto Held = Render(L);
        // Both pictures have the pointer over the label, so the press is all that differs. The
        // plain label must change under it and the web label must not.
        EXPECT_EQ(Same(*Held, *Hot), Web);
        Release();
        EXPECT_EQ(Log.Events, std::vector<std::string>{"click"});
        PointAway();
        EXPECT_FALSE(L->Hot());
        // The underline is the only difference web style makes between the rest and hot shapes:
        // the hot label in the rest colour matches the rest picture only without it.
        L->DefaultActiveFontColor = L->DefaultFont()->Color();
        PointAt(L, 30, 12);
        EXPECT_EQ(Same(*Render(L), *Rest), !Web);
        PointAway();
        delete L;
    }
}

TEST_F(SkinButtonLabelTest, TheHotImageFallsBackToTheNormalImage) {
    auto* List = new TImageList(FOwner.get());
    List->SetSize(8, 8);
    // Image 0 is 0x00AA00 and image 1 is 0xAA0000, each one solid colour, so the colours in a
    // rendering tell which image was drawn.
    for (TColor C : {TColor(0x00AA00), TColor(0xAA0000)}) {
        TBitmap B;
        B.SetSize(8, 8);
        B.Canvas()->Brush()->SetColor(C);
        B.Canvas()->FillRect(TRect{0, 0, 8, 8});
        List->Add(&B, nullptr);
    }
    struct Case {
        // The list holds two images: index 1 exists, while 5 lies past the end and -1 names none,
        // so both of those must show image 0 while hot.
        int Active;
        TColor Shown;
    } Cases[] = {{1, 0xAA0000}, {5, 0x00AA00}, {-1, 0x00AA00}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Active);
        auto* L = Label();
        L->SetImageList(List);
        L->SetImageIndex(0);
        L->ActiveImageIndex = C.Active;
        EXPECT_TRUE(Colours(*Render(L)).count(0x00AA00));
        PointAt(L, 30, 12);
        const auto Hot = Colours(*Render(L));
        EXPECT_TRUE(Hot.count(C.Shown));
        // The other image must be gone altogether: the hot image replaces the normal one and is
        // not drawn on top of it.
        EXPECT_EQ(Hot.count(C.Shown == 0x00AA00 ? TColor(0xAA0000) : TColor(0x00AA00)), 0u);
        PointAway();
        delete L;
    }
}

TEST_F(SkinButtonLabelTest, WithoutASkinTheHotCaptionIsBlueAndADisabledOneGrey) {
    auto* L = Label();
    EXPECT_EQ(L->DefaultFont()->Name(), "Arial");
    EXPECT_EQ(L->DefaultFont()->Height(), 14);
    auto Rest = Colours(*Render(L));
    // The font's colour may be a system colour constant, so it is resolved to RGB before it is
    // compared with pixels.
    EXPECT_TRUE(Rest.count(ColorToRGB(L->DefaultFont()->Color())));
    EXPECT_FALSE(Rest.count(kButtonLabelHotColor));
    PointAt(L, 30, 12);
    EXPECT_TRUE(Colours(*Render(L)).count(kButtonLabelHotColor));
    PointAway();
    L->SetEnabled(false);
    auto Off = Colours(*Render(L));
    EXPECT_TRUE(Off.count(kButtonLabelDisabledColor));
    EXPECT_FALSE(Off.count(ColorToRGB(L->DefaultFont()->Color())));
    // A disabled label does not turn hot.
    PointAt(L, 30, 12);
    EXPECT_FALSE(L->Hot());
}

TEST_F(SkinButtonLabelTest, TheGlowKeepsTheFontColourAndAddsItsHalo) {
    auto* L = Label("lab");
    // If the skin had no match for "lab", the label would fall back to its default look and the
    // colour checks below would say nothing about the skin.
    ASSERT_NE(L->ControlIndex(), -1);
    PointAt(L, 30, 12);
    const auto Plain = Colours(*Render(L));
    EXPECT_TRUE(Plain.count(kLabelHot));
    EXPECT_FALSE(Plain.count(kLabelFont));
    L->GlowEffect = true;
    L->UseCustomGlowColor = true;
    // The pointer has not moved since the plain picture, so the label is still hot. With the glow
    // on, its caption goes back from the active colour 2 to the font colour 1.
    const auto Glowing = Colours(*Render(L));
    EXPECT_TRUE(Glowing.count(kLabelFont));
    EXPECT_FALSE(Glowing.count(kLabelHot));
    // The halo: colours beyond the caption's and the background's.
    EXPECT_GT(Glowing.size(), 2u);
}

} // namespace
} // namespace skin_controls_test
