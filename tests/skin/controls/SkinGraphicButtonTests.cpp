// The picker buttons: their pictures and items, the face showing the chosen picture, a selection out
// of range, and choosing from the open menu.
#include "skin/controls/SkinGraphicButton.h"
#include "tests/skin/controls/MenuButtonTestFixture.h"

#include "platform/gui/ImgList.h"

namespace skin_controls_test {
namespace {

// Checks the picker buttons through their item and picture lists and through what they paint.
// Picker() creates a button of the requested class on the host, Picture() loads a bitmap by its
// resource name, and Shows() searches a rendered face for that bitmap. This lets a test name the
// expected picture without knowing where the button places it. The last test goes through the
// mouse instead: it opens the menu, clicks an entry in the popup window and reads the selection
// back.
class SkinGraphicButtonTest : public MenuButtonTest {
protected:
    template <class T> T* Picker() {
        auto* B = new T(FOwner.get());
        B->SetParent(FHost);
        // Sets the place but keeps the size the constructor chose, since the width is compared
        // with kGraphicButtonWidth later.
        B->SetBounds(10, 10, B->Width(), B->Height());
        return B;
    }
    static std::unique_ptr<TBitmap> Picture(const char* Name) {
        auto B = std::make_unique<TBitmap>();
        B->LoadFromResourceName(0, Name);
        return B;
    }
    // Whether the whole of Pic appears somewhere on Face.
    static bool Shows(TBitmap& Face, TBitmap& Pic) {
        // Tries each offset at which the picture fits whole and wants an exact match of its
        // pixels. A picture larger than the face fits nowhere, so the answer is false.
        for (int OY = 0; OY + Pic.Height() <= Face.Height(); ++OY)
            for (int OX = 0; OX + Pic.Width() <= Face.Width(); ++OX) {
                bool Same = true;
                for (int Y = 0; Same && Y < Pic.Height(); ++Y)
                    for (int X = 0; Same && X < Pic.Width(); ++X)
                        Same = At(Face, OX + X, OY + Y) == At(Pic, X, Y);
                if (Same) return true;
            }
        return false;
    }
};

TEST_F(SkinGraphicButtonTest, EachPickerHoldsItsPicturesItemsAndColumns) {
    // Pictures and items agree in number except for the shadow picker, which has 22 items for 21
    // pictures because its first entry has none.
    struct Case {
        TspSkinGraphicButton* Button;
        int Pictures, Width, Height, Items, Columns;
    } Cases[] = {
        {Picker<TspSkinGradientStyleButton>(), 6, 40, 16, 6, 2},
        {Picker<TspSkinBrushStyleButton>(), 8, 44, 16, 8, 2},
        {Picker<TspSkinPenStyleButton>(), 5, 44, 15, 5, 1},
        {Picker<TspSkinPenWidthButton>(), 12, 40, 16, 12, 2},
        {Picker<TspSkinShadowStyleButton>(), 21, 20, 20, 22, 4},
    };
    for (const Case& C : Cases) {
        // The picture counts differ from case to case, so the number is enough to tell which
        // picker failed.
        SCOPED_TRACE(C.Pictures);
        TspSkinGraphicButton* B = C.Button;
        EXPECT_EQ(B->Width(), kGraphicButtonWidth);
        EXPECT_EQ(B->GraphicImages()->Count(), C.Pictures);
        EXPECT_EQ(B->GraphicImages()->Width(), C.Width);
        EXPECT_EQ(B->GraphicImages()->Height(), C.Height);
        EXPECT_EQ(B->GraphicItems()->Count(), C.Items);
        EXPECT_EQ(B->GraphicMenu()->ColumnsCount(), C.Columns);
        EXPECT_EQ(B->ItemIndex(), 0);
        EXPECT_EQ(B->SkinImagesMenu(), B->GraphicMenu());
        EXPECT_TRUE(B->UseImagesMenuImage);
    }
    // The cast relies on the table's order: entry 3 must stay the pen width picker.
    auto* Widths = static_cast<TspSkinPenWidthButton*>(Cases[3].Button);
    EXPECT_EQ(Widths->GraphicItems()->Items(0)->Caption(), "1/4 pt");
    EXPECT_EQ(Widths->GraphicItems()->Items(4)->Caption(), "1 1/4 pt");
    EXPECT_EQ(Widths->GraphicItems()->Items(11)->Caption(), "6 pt");
    EXPECT_EQ(Widths->GraphicItems()->Items(11)->ImageIndex(), 11);
}

TEST_F(SkinGraphicButtonTest, ANewGradientPickerShowsItsFirstPictureAndOffersSixWithTheirHints) {
    auto* B = Picker<TspSkinGradientStyleButton>();
    EXPECT_TRUE(Shows(*Render(B), *Picture("SP_GRAD_HORZ_IN")));
    // The hints are compared letter by letter, so these strings and the picker's own must change
    // together.
    const char* Hints[] = {"HorizotalIn", "HorizotalOut", "HorizotalInOut",
                           "VerticalIn",  "VerticalOut",  "VerticalInOut"};
    for (int I = 0; I < 6; ++I) {
        EXPECT_EQ(B->GraphicItems()->Items(I)->Hint, Hints[I]);
        EXPECT_EQ(B->GraphicItems()->Items(I)->ImageIndex(), I);
    }
    // Another choice shows its own picture.
    B->SetItemIndex(4);
    EXPECT_TRUE(Shows(*Render(B), *Picture("SP_GRAD_VERT_OUT")));
    // The first picture must be gone, which also shows that Shows() does not simply match any
    // face.
    EXPECT_FALSE(Shows(*Render(B), *Picture("SP_GRAD_HORZ_IN")));
}

TEST_F(SkinGraphicButtonTest, ASelectionOutOfRangeIsKeptAndShowsNoPicture) {
    auto* B = Picker<TspSkinPenStyleButton>();
    // The picker has five items, so the last valid index is 4. The index is stored as given, and
    // GetSelectedItem() answers null for it, which callers have to expect.
    B->SetItemIndex(30);
    EXPECT_EQ(B->ItemIndex(), 30);
    EXPECT_EQ(B->GetSelectedItem(), nullptr);
    auto Face = Render(B);
    for (const char* Name : {"SP_PEN_SOLID", "SP_PEN_DASH", "SP_PEN_DOT"})
        EXPECT_FALSE(Shows(*Face, *Picture(Name)));
}

TEST_F(SkinGraphicButtonTest, TheShadowPickersMoreSettingsEntryIsChosenFromTheOpenMenu) {
    auto* B = Picker<TspSkinShadowStyleButton>();
    TspImagesMenuItems* Items = B->GraphicItems();
    EXPECT_TRUE(Items->Items(0)->Button);
    EXPECT_EQ(Items->Items(0)->Caption(), "No shadow");
    EXPECT_EQ(Items->Items(0)->ImageIndex(), -1);
    EXPECT_TRUE(Items->Items(21)->Button);
    EXPECT_EQ(Items->Items(21)->Caption(), "More settings");

    PointAt(B, 5, 5);
    Press();
    Release();
    ASSERT_TRUE(B->GraphicMenu()->PopupWindow());
    TControl* Window = B->GraphicMenu()->PopupWindow();
    // The entry's rectangle is read once the popup is open and is used in that window's
    // coordinates, not the button's.
    const TRect R = Items->Items(21)->ItemRect;
    PointAt(Window, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    Press();
    Release();
    EXPECT_EQ(B->ItemIndex(), 21);
    ASSERT_TRUE(B->GetSelectedItem());
    // Entry 0 has no picture, so the pictures run one behind the items: item 21 shows picture 20.
    EXPECT_EQ(B->GetSelectedItem()->ImageIndex(), 20);
    // Choosing an entry also ends the button's own pressed and tracking state, so it does not stay
    // down after the menu.
    EXPECT_FALSE(B->Tracking());
    EXPECT_FALSE(B->Down());
}

} // namespace
} // namespace skin_controls_test
