/*
 * Checks the combo box whose entries carry a caption, images and an indent, and whose plain string
 * list must mirror those entries. One half of the tests edits the entry collection and reads the
 * strings back. The other half draws rows or the field into bitmaps and finds images and text by
 * colour, which works because the image, text and background colours all differ.
 */
#include "skin/boxes/SkinComboBoxEx.h"
#include "tests/skin/boxes/BoxTestSupport.h"

#include "platform/gui/ImgList.h"

using namespace skin_boxes_test;

namespace {

constexpr TColor kImage0 = 0x00C000; // the colours of the two 16 x 16 images
constexpr TColor kImage1 = 0xC00000;
constexpr TColor kText = 0x0000FF;

// The first column holding text: a pixel neither white nor of an image.
int TextLeft(TBitmap& B) {
    // Goes column by column, so the first hit is the leftmost. Blended edge pixels of the letters
    // count as text too, and -1 means that nothing was drawn.
    for (int X = 0; X < B.Width(); ++X)
        for (int Y = 0; Y < B.Height(); ++Y) {
            const TColor C = B.Canvas()->Pixels(X, Y);
            if (C != 0xFFFFFF && C != kImage0 && C != kImage1) return X;
        }
    return -1;
}

class ComboExTest : public BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        Images = SolidImages({kImage0, kImage1});
        X = Make<TspSkinComboBoxEx>("", TRect{10, 10, 130, 30});
    }
    // Adds the entry first and sets its properties afterwards, so the string list has to follow
    // later changes too. An image or indent of -1 stands for none.
    TspComboExItem* AddEntry(const std::string& Caption, int Image = -1, int Indent = -1) {
        TspComboExItem* E = X->ItemsEx()->Add();
        E->SetCaption(Caption);
        E->SetImageIndex(Image);
        E->Indent = Indent;
        return E;
    }
    // Draws list row Index as the drop-down does, on a white 200 x 20 bitmap with the text rectangle
    // starting at x 10.
    std::unique_ptr<TBitmap> ListRow(int Index) {
        auto B = std::make_unique<TBitmap>();
        B->SetPixelFormat(pf32bit);
        B->SetSize(200, 20);
        B->Canvas()->Brush()->SetColor(0xFFFFFF);
        B->Canvas()->FillRect(TRect{0, 0, 200, 20});
        B->Canvas()->Font()->SetColor(kText);
        // Calls the list's draw handler directly, so a row can be examined without opening the
        // drop-down or reading the screen.
        X->ListBox()->OnDrawItem(B->Canvas(), Index, 200, 20, TRect{10, 0, 200, 20}, {});
        return B;
    }
    TCustomImageList* Images = nullptr;
    TspSkinComboBoxEx* X = nullptr;
};

TEST_F(ComboExTest, EntriesAndItemsStayInStep) {
    AddEntry("C:");
    EXPECT_EQ(X->Items()->Get(0), "C:") << "the caption shows at once";
    AddEntry("D:");
    TspComboExItem* E = X->ItemsEx()->Insert(2);
    E->SetCaption("E:");
    EXPECT_EQ(X->Items()->Count(), 3) << "an insert at the count appends";
    EXPECT_EQ(X->Items()->Get(2), "E:");
    // Moves "C:" from the front to the end, giving "D:", "E:", "C:".
    X->ItemsEx()->GetItem(0)->SetIndex(2);
    EXPECT_EQ(X->Items()->Get(0), "D:") << "a move rebuilds every string";
    EXPECT_EQ(X->Items()->Get(2), "C:");
    X->ItemsEx()->Delete(1);
    EXPECT_EQ(X->Items()->Count(), 2);
    X->ClearItemsEx();
    EXPECT_EQ(X->Items()->Count(), 0);
}

TEST_F(ComboExTest, IndentStepsByHalfAnImageOrTenPixels) {
    AddEntry("A", 0, 3);
    AddEntry("B", -1, 3);
    X->SetImages(Images);
    auto WithImages = ListRow(0);
    // Three steps of 8, half the 16-pixel image width, put the image 24 pixels past the text
    // rectangle's start at 10. The text must then clear the image by at least 3 more.
    EXPECT_EQ(control_test::BoundsOf(*WithImages, kImage0).Left, 10 + 24);
    EXPECT_GE(TextLeft(*WithImages), 10 + 24 + 16 + 3);
    X->SetImages(nullptr);
    auto Plain = ListRow(1);
    // Without an image list a step is 10 pixels, so three of them start the text at x 40, with a
    // few pixels allowed for the glyph's own margin.
    EXPECT_GE(TextLeft(*Plain), 10 + 30);
    EXPECT_LT(TextLeft(*Plain), 10 + 30 + 4);
    AddEntry("C", -1, -1);
    EXPECT_LT(TextLeft(*ListRow(2)), 10 + 4) << "-1 means no indent";
}

TEST_F(ComboExTest, TheFieldPrefersTheSelectedImage) {
    X->SetImages(Images);
    TspComboExItem* E = AddEntry("C:", 0);
    E->SetSelectedImageIndex(1);
    X->SetItemIndex(0);
    auto B = Render(X);
    EXPECT_FALSE(IsNullRect(control_test::BoundsOf(*B, kImage1)));
    EXPECT_TRUE(IsNullRect(control_test::BoundsOf(*B, kImage0)));
    // In the list, only the entry chosen when it opened shows its selected image.
    AddEntry("D:", 0)->SetSelectedImageIndex(1);
    X->DropDown();
    EXPECT_FALSE(IsNullRect(control_test::BoundsOf(*ListRow(0), kImage1)));
    EXPECT_FALSE(IsNullRect(control_test::BoundsOf(*ListRow(1), kImage0)));
    X->CloseUp(false);
}

TEST_F(ComboExTest, StringsAddedStraightToItemsAreShownAsPlainText) {
    X->SetImages(Images);
    AddEntry("C:", 0);
    // This string has no entry behind it, so drawing index 1 must manage without one, both in the
    // list and in the field.
    X->Items()->Add("stray");
    X->SetItemIndex(1);
    std::unique_ptr<TBitmap> Row, Field;
    EXPECT_NO_THROW(Row = ListRow(1));
    EXPECT_NO_THROW(Field = Render(X));
    EXPECT_GE(TextLeft(*Row), 10);
    EXPECT_EQ(X->Text(), "stray");
}

} // namespace
