// The plain skinned memo: the default font, no frame of its own, the bars, the hot look kept while
// either the pointer or the focus holds it, the disabled text, and the wheel with long texts.

#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"
#include "tests/skin/boxes/MemoTestSupport.h"

#include <gtest/gtest.h>

namespace skin_boxes_test {
namespace {

using namespace win;

using Memo2Test = TMemoFixture<TspSkinMemo2>;

constexpr TColor kMemoBack = 0xFFFFFF;
constexpr TColor kMemoActiveBack = 0xF0F0F0;

// Without a description the font follows the default font, also when that font object changes.
TEST_F(Memo2Test, FontFollowsTheDefaultFontWithoutADescription) {
    TFont F;
    F.SetName("Verdana");
    F.SetHeight(11);
    M->SetDefaultFont(&F);
    EXPECT_EQ(M->Font()->Name(), "Verdana");
    M->DefaultFont()->SetHeight(19);
    EXPECT_EQ(M->Font()->Height(), 19);

    M->SkinDataName = "memo";
    M->SetSkinData(FSkin);
    EXPECT_EQ(M->Font()->Color(), kMemoFont);
    EXPECT_EQ(M->Color(), kMemoBack);
    M->DefaultFont()->SetHeight(23);
    EXPECT_NE(M->Font()->Height(), 23);
}

// No frame and no non-client area; the skinned frame's question is answered and nothing is drawn.
TEST_F(Memo2Test, NoFrameOfItsOwn) {
    EXPECT_EQ(M->ClientWidth(), M->Width());
    EXPECT_EQ(M->ClientHeight(), M->Height());
    EXPECT_EQ(M->Perform(CM_SENCPAINT, 0, 0), kSENCPaintReply);
}

// The bars follow the lines, and a long text is reached through the bar.
TEST_F(Memo2Test, BarsFollowTheLinesAndReachALongText) {
    SetLines(2);
    EXPECT_FALSE(V->Enabled());
    EXPECT_EQ(V->Max(), 0);
    SetLines(70000);
    ASSERT_TRUE(V->Enabled());
    EXPECT_EQ(V->Max(), 69999);
    const int Last = V->Max() - V->PageSize() + 1;
    V->SetPosition(Last);
    Pump();
    EXPECT_EQ(FirstLine(), Last);
    M->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(120)), 0);
    EXPECT_EQ(FirstLine(), Last - 1);
    EXPECT_EQ(V->Position(), Last - 1);
}

// Hovering an unfocused memo shows the active colours; losing the focus while the pointer is over it
// keeps them until the pointer leaves.
TEST_F(Memo2Test, HotLookHeldByPointerOrFocus) {
    M->SkinDataName = "memo";
    M->SetSkinData(FSkin);
    M->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(M->Font()->Color(), kMemoActiveFont);
    EXPECT_EQ(M->Color(), kMemoActiveBack);
    M->SetFocus();
    Pump();
    M->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(M->Color(), kMemoActiveBack); // the focus holds it
    M->Perform(CM_MOUSEENTER, 0, 0);
    FHost->SetFocus();
    Pump();
    EXPECT_EQ(M->Color(), kMemoActiveBack); // the pointer holds it
    M->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(M->Font()->Color(), kMemoFont);
    EXPECT_EQ(M->Color(), kMemoBack);
}

// Disabled, every line that fits is drawn in clGrayText without a skin and in the "edit"
// description's disabled colour with one; the bars are disabled.
TEST_F(Memo2Test, DisabledMemoDrawsEveryLineThatFits) {
    SetLines(40, "WWWWWW ");
    M->SetEnabled(false);
    EXPECT_FALSE(V->Enabled());
    ExpectEveryFittingLineDrawn(clGrayText);
    M->SkinDataName = "memo";
    M->SetSkinData(FSkin);
    ExpectEveryFittingLineDrawn(kEditDisabledFont);
}

// The skin walk reaches the plain memo by its own class.
TEST_F(Memo2Test, RegisteredWithTheSkinWalk) {
    InstallSkinMemos2();
    const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(M, kSkinChangeOrder);
    ASSERT_NE(Ops, nullptr);
    M->SkinDataName = "memo";
    Ops->SetSkinData(M, FSkin);
    EXPECT_EQ(M->Color(), kMemoBack);
    TspSkinnedClasses::Unregister(TspSkinnedClass::Memo2);
}

} // namespace
} // namespace skin_boxes_test
