// The colour edit's well: hatched for no colour, framed and filled for a colour, and no typing.
#include "rz/controls/RzColorEdit.h"
#include "tests/rz/controls/RzEditFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace win;

class RzColorEditTest : public RzEditFormTest {};

TEST_F(RzColorEditTest, TheWellShowsTheColourOrAHatchForNone) {
    auto* edit = Child<TRzColorEdit>(Form, "Well", Rect(10, 10, 110, 32));
    Pump();
    const TRect c = edit->ClientRect();
    auto px = [&](int x, int y) { return Pixel(At(edit, x, y).X, At(edit, x, y).Y); };
    // The hatch of clNone: some pixels of the well in clBtnFace and some in the edit's colour.
    int hatch = 0, back = 0;
    for (int x = 4; x < 40; ++x) {
        const TColor p = px(x, c.Height() / 2);
        if (p == ColorToRGB(clBtnFace))
            ++hatch;
        else if (p == ColorToRGB(clWindow))
            ++back;
    }
    EXPECT_GT(hatch, 2);
    EXPECT_GT(back, 2);
    SavePng("rz_color_edit_none.png");

    edit->SetSelectedColor(clRed);
    Pump();
    EXPECT_EQ(px(c.Width() / 2, c.Height() / 2), ColorToRGB(clRed));
    edit->SetFocus();
    Pump();
    Type("abc");
    EXPECT_EQ(edit->Text(), "") << "no typing";
}

} // namespace
