// The image combo box: indented images in the list and none in the edit part, captions and overlays,
// rows as high as the images, and item objects that live exactly as long as their items.
#include "rz/controls/RzImageCombo.h"
#include "tests/rz/controls/RzEditFixture.h"

#include "platform/gui/Messages.h"
#include "platform/gui/NativeListBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

std::unique_ptr<TBitmap> Solid(int Size, TColor Color) {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(Size, Size);
    B->Canvas()->Brush()->SetColor(Color);
    B->Canvas()->FillRect(TRect(0, 0, Size, Size));
    return B;
}

// An item that says when it is freed.
class TTrackedItem : public TRzImageComboBoxItem {
public:
    TTrackedItem(TRzCustomImageComboBox* Owner, Strings& Log, std::string Name)
        : TRzImageComboBoxItem(Owner), FLog(Log), FName(std::move(Name)) {
        SetCaption(FName);
    }
    ~TTrackedItem() override { FLog.push_back("freed " + FName); }

private:
    Strings& FLog;
    std::string FName;
};

class RzImageComboTest : public RzEditFormTest {
protected:
    TRzImageComboBox* Combo(int ImageSize = 16) {
        Images = new TImageList(FOwner.get(), ImageSize, ImageSize);
        Images->Add(Solid(ImageSize, clRed).get(), nullptr);
        // Image 1: a lime dot in the corner, the rest transparent; it serves as overlay 0.
        auto Dot = Solid(ImageSize, clWhite);
        Dot->Canvas()->Brush()->SetColor(clLime);
        Dot->Canvas()->FillRect(TRect(ImageSize - 4, ImageSize - 4, ImageSize, ImageSize));
        Images->AddMasked(Dot.get(), clWhite);
        Images->Overlay(1, 0);
        auto* C = Child<TRzImageComboBox>(Form, "Images", Rect(10, 10, 170, 34));
        C->SetImages(Images);
        C->SetDropDownCount(6);
        C->OnDeleteItem = [this](TObject*, TRzImageComboBoxItem* I) {
            Log.push_back("delete " + I->Caption());
        };
        Pump();
        return C;
    }
    // The screen x of the first red pixel on the middle line of R (screen coordinates), -1 when none.
    int FirstRed(const TRect& R) {
        const int Y = (R.Top + R.Bottom) / 2;
        for (int X = R.Left; X < R.Right; ++X)
            if (Pixel(X, Y) == clRed) return X;
        return -1;
    }
    TRect ListRow(TRzImageComboBox* C, int Index) {
        RECT W;
        GetWindowRect(C->ListHandle(), &W);
        RECT Row{};
        SendMessage(C->ListHandle(), LB_GETITEMRECT, static_cast<WPARAM>(Index),
                    reinterpret_cast<LPARAM>(&Row));
        return TRect(W.left + Row.left + 1, W.top + Row.top + 1, W.left + Row.right + 1,
                     W.top + Row.bottom + 1);
    }
    TImageList* Images = nullptr;
    Strings Log;
};

TEST_F(RzImageComboTest, IndentLevelsMoveImagesRightInTheListButNotInTheEdit) {
    auto* C = Combo();
    C->AddItem("Zero", 0, 0);
    C->AddItem("One", 0, 1);
    C->AddItem("Two", 0, 2);
    C->AddItem("", 0, 1);
    C->AddItem("Picked", 0, 0);
    C->GetImageComboBoxItem(1)->SetOverlayIndex(0);
    const TRect Edit = C->BoundsRect();
    const TRect EditLine(Edit.Left, Edit.Top + 4, Edit.Right, Edit.Bottom - 4);
    std::vector<int> EditX;
    for (int I : {0, 2}) {
        C->SetItemIndex(I);
        C->Invalidate();
        Pump();
        EditX.push_back(FirstRed(EditLine));
    }
    EXPECT_EQ(EditX[0], EditX[1]);
    C->SetItemIndex(4);
    C->SetDroppedDown(true);
    Pump();
    const int X0 = FirstRed(ListRow(C, 0)), X1 = FirstRed(ListRow(C, 1)), X2 = FirstRed(ListRow(C, 2));
    ASSERT_GE(X0, 0);
    EXPECT_EQ(X1 - X0, 12);
    EXPECT_EQ(X2 - X0, 24);
    // The overlay's dot sits in the image's corner.
    const TRect One = ListRow(C, 1);
    const int ImageTop = (One.Top + One.Bottom - 16) / 2;
    EXPECT_EQ(Pixel(X1 + 14, ImageTop + 14), clLime);
    EXPECT_EQ(Pixel(X1 + 2, ImageTop + 2), clRed);
    // A row without a caption shows only its image.
    const TRect Blank = ListRow(C, 3);
    const int Y = (Blank.Top + Blank.Bottom) / 2;
    for (int X = X1 + 17; X < Blank.Right - 4; ++X)
        EXPECT_EQ(Pixel(X, Y), ColorToRGB(clWindow)) << X;
    SavePng("rz_imagecombo.png");
    C->SetDroppedDown(false);
}

TEST_F(RzImageComboTest, TallImagesSetTheRowHeight) {
    auto* C = Combo(32);
    EXPECT_EQ(C->ItemHeight(), 32);
}

TEST_F(RzImageComboTest, ItemsAndTheirObjectsLastAcrossNewWindowsAndAreFreedWhenTheyGo) {
    auto* C = Combo();
    for (const char* Name : {"a", "b", "c"})
        C->Items()->AddObject(Name, new TTrackedItem(C, Log, Name));
    TObject* B = C->Items()->GetObject(1);
    // A new item height and a new style each make a new window.
    C->SetImages(new TImageList(FOwner.get(), 32, 32));
    C->SetStyle(csOwnerDrawVariable);
    Pump();
    EXPECT_TRUE(Log.empty());
    ASSERT_EQ(C->Items()->Count(), 3);
    EXPECT_EQ(C->Items()->GetObject(1), B);
    EXPECT_EQ(C->IndexOf("B"), 1);

    C->Delete(1);
    EXPECT_EQ(Log, (Strings{"delete b", "freed b"}));
    Log.clear();
    C->Items()->Clear();
    EXPECT_EQ(Log, (Strings{"delete a", "freed a", "delete c", "freed c"}));
}

} // namespace
