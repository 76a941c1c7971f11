// The skinned memo: its attached bars follow the memo's scroll state and the memo follows the bars,
// long texts included; disabling; the disabled paint; the read-only guard; the wheel; the hot look.

#include "skin/form/SkinnedClasses.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SkinScreen.h"
#include "tests/skin/boxes/MemoTestSupport.h"

#include "platform/gui/Clipbrd.h"
#include "platform/gui/NativeEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace skin_boxes_test {
namespace {

using namespace win;

using MemoTest = TMemoFixture<TspSkinMemo>;

// Text that fits leaves both bars disabled at 0..0; lines past the page enable the vertical bar with
// max = line count - 1 and page = visible lines, and shrinking the text disables it again.
TEST_F(MemoTest, BarsFollowTheLines) {
    SetLines(2);
    EXPECT_FALSE(V->Enabled());
    EXPECT_FALSE(H->Enabled());
    EXPECT_EQ(V->Max(), 0);
    EXPECT_TRUE(V->Visible());

    SetLines(50);
    ASSERT_TRUE(V->Enabled());
    EXPECT_EQ(V->Max(), 49);
    EXPECT_EQ(V->PageSize(), static_cast<int>(Native(SB_VERT).nPage));
    EXPECT_GT(V->PageSize(), 1);

    SetLines(1);
    EXPECT_FALSE(V->Enabled());
    EXPECT_EQ(V->Max(), 0);
}

// Moving the bar scrolls the memo to that line; scrolling the memo moves the bar; a long text is
// reached through the bar past 16-bit positions.
TEST_F(MemoTest, BarAndFirstLineFollowEachOther) {
    SetLines(50);
    V->SetPosition(10);
    Pump();
    EXPECT_EQ(FirstLine(), 10);
    M->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(V->Position(), 11);
    M->SetFocus();
    Key(VK_HOME);
    M->Perform(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(V->Position(), FirstLine());

    constexpr int kLines = 70000;
    SetLines(kLines);
    const int Last = V->Max() - V->PageSize() + 1;
    for (int To : {40000, 66000, Last}) {
        V->SetPosition(To);
        Pump();
        EXPECT_EQ(FirstLine(), To) << To;
    }
    EXPECT_EQ(V->Max(), kLines - 1);
}

// Disabling scrolls back to the left edge and disables both bars.
TEST_F(MemoTest, DisablingScrollsHomeAndDisablesTheBars) {
    M->SetWordWrap(false);
    SetLines(50, std::string(80, 'w'));
    ASSERT_TRUE(H->Enabled());
    M->Perform(WM_HSCROLL, SB_PAGERIGHT, 0);
    ASSERT_GT(Native(SB_HORZ).nPos, 0);
    M->SetEnabled(false);
    EXPECT_EQ(Native(SB_HORZ).nPos, 0);
    EXPECT_FALSE(V->Enabled());
    EXPECT_FALSE(H->Enabled());
    M->SetEnabled(true);
    EXPECT_TRUE(V->Enabled());
}

// A disabled memo draws every line that fits its client height, in the "edit" description's disabled
// colour when skinned and clGrayText without a skin.
TEST_F(MemoTest, DisabledMemoDrawsEveryLineThatFits) {
    struct TCase {
        const char* Name;
        TColor Colour;
    };
    for (const TCase& C : {TCase{"", clGrayText}, TCase{"memo", kEditDisabledFont}}) {
        M->SkinDataName = C.Name;
        M->SetSkinData(C.Name[0] ? FSkin : nullptr);
        M->ChangeSkinData();
        SetLines(40, "WWWWWW ");
        M->SetEnabled(false);
        EXPECT_EQ(M->GetDisabledFontColor(), C.Colour);
        SCOPED_TRACE(C.Name);
        ExpectEveryFittingLineDrawn(C.Colour);
        M->SetEnabled(true);
    }
}

// Read-only: typing, Enter, Delete, cut, paste, clear and undo change nothing; Ctrl+C copies and the
// selection moves.
TEST_F(MemoTest, ReadOnlyAllowsCopyAndSelection) {
    SetLines(3);
    const std::string Before = M->Text();
    M->SetReadOnly(true);
    M->SetFocus();
    M->SelectAll();
    Clipboard()->SetAsText("pasted");
    for (unsigned Ch : {unsigned{'a'}, 13u, 8u, 22u, 24u})
        M->Perform(WM_CHAR, Ch, 0);
    M->Perform(WM_KEYDOWN, VK_DELETE, 0);
    for (unsigned Msg : {WM_CUT, WM_PASTE, WM_CLEAR, WM_UNDO})
        M->Perform(Msg, 0, 0);
    EXPECT_EQ(M->Text(), Before);
    M->Perform(WM_CHAR, 3, 0);
    EXPECT_EQ(Clipboard()->AsText(), Before);
    M->SetSelStart(2);
    M->SetSelLength(3);
    EXPECT_EQ(M->SelLength(), 3);
    M->SetReadOnly(false);
    M->Perform(WM_CHAR, 'a', 0);
    EXPECT_NE(M->Text(), Before);
}

// The edits' context menu, with the memo's own read-only flag: copy and select all stay, the editing
// commands go; a command's end takes the menu away.
TEST_F(MemoTest, ContextMenuFollowsTheReadOnlyFlag) {
    SetLines(3);
    M->SetSelStart(1);
    M->SetSelLength(2);
    Clipboard()->SetAsText("t");
    struct TCase {
        bool ReadOnly;
        // cut, copy, paste, delete, select all
        std::vector<bool> Enabled;
    };
    for (const TCase& C :
         {TCase{false, {true, true, true, true, true}}, TCase{true, {false, true, false, false, true}}}) {
        M->SetReadOnly(C.ReadOnly);
        const TPoint At = M->ClientToScreen(TPoint(5, 5));
        M->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(M->Handle()), MAKELPARAM(At.X, At.Y));
        ASSERT_NE(M->SysPopupMenu(), nullptr);
        TMenuItem* Items = M->SysPopupMenu()->Items();
        const std::vector<int> Commands{2, 3, 4, 5, 7};
        for (std::size_t I = 0; I < Commands.size(); ++I)
            EXPECT_EQ(Items->Items(Commands[I])->Enabled(), C.Enabled[I]) << C.ReadOnly << " " << I;
        M->Perform(WM_AFTERDISPATCH, 0, 0);
        EXPECT_EQ(M->SysPopupMenu(), nullptr);
    }
}

// One notch scrolls one line whatever its size; towards the user scrolls down.
TEST_F(MemoTest, OneWheelNotchScrollsOneLine) {
    SetLines(50);
    struct TCase {
        short Delta;
        int Expected;
    };
    V->SetPosition(10);
    Pump();
    for (const TCase& C : {TCase{-120, 11}, TCase{-360, 12}, TCase{120, 11}, TCase{480, 10}, TCase{0, 11}}) {
        M->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(C.Delta)), 0);
        EXPECT_EQ(FirstLine(), C.Expected) << C.Delta;
        EXPECT_EQ(V->Position(), C.Expected) << C.Delta;
    }
}

// Skinned, the pointer over the memo gives the active font colour and leaving gives the normal one;
// the skin walk reaches the memo by its class.
TEST_F(MemoTest, ActiveColoursOnHover) {
    M->SkinDataName = "memo";
    M->SetSkinData(FSkin);
    EXPECT_EQ(M->Font()->Color(), kMemoFont);
    M->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(M->Font()->Color(), kMemoActiveFont);
    M->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(M->Font()->Color(), kMemoFont);

    InstallSkinMemos();
    M->SetSkinData(nullptr);
    M->ChangeSkinData();
    const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(M, kSkinChangeOrder);
    ASSERT_NE(Ops, nullptr);
    Ops->SetSkinData(M, FSkin);
    EXPECT_EQ(M->Font()->Color(), kMemoFont);
    TspSkinnedClasses::Unregister(TspSkinnedClass::Memo);
}

// Transparent, the background shows what lies under the memo: all of it at 255, mixed below.
TEST_F(MemoTest, TransparentBackgroundBlendsWithTheParent) {
    constexpr TColor kUnder = 0x0000FF;
    FHost->SetColor(kUnder);
    M->SetTransparent(true);
    auto Centre = [this] {
        TBitmap B;
        B.SetSize(M->Width(), M->Height());
        M->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(B.Canvas()->Handle()), 0);
        return B.Canvas()->Pixels(kMemoW / 2, kMemoH / 2);
    };
    M->SetAlphaBlendValue(255);
    EXPECT_EQ(Centre(), ColorToRGB(kUnder));
    M->SetAlphaBlendValue(128);
    const TColor Mixed = Centre();
    EXPECT_NE(Mixed, ColorToRGB(kUnder));
    EXPECT_NE(Mixed, ColorToRGB(clWindow));
    M->SetTransparent(false);
    EXPECT_EQ(Centre(), ColorToRGB(clWindow));
}

// A picture of the skinned memo with its bars, for a person to look at; the frame comes from the
// description's picture corner.
TEST_F(MemoTest, Picture) {
    M->SkinDataName = "memo";
    M->SetSkinData(FSkin);
    SetLines(30);
    V->SetPosition(5);
    Pump();
    boxes_test::SaveScreenPng(Display(), Bounds(0, 0, kMemoW + kBar, kMemoH + kBar), "skin-memo");
    // The background and frame come with the erase.
    TBitmap B;
    B.SetSize(M->Width(), M->Height());
    B.Canvas()->Brush()->SetColor(kMarker);
    B.Canvas()->FillRect(TRect(0, 0, B.Width(), B.Height()));
    M->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(B.Canvas()->Handle()), 0);
    for (TPoint P : {Point(0, 0), Point(kMemoW - 1, kMemoH - 1), Point(kMemoW / 2, kMemoH / 2)})
        EXPECT_NE(B.Canvas()->Pixels(P.X, P.Y), ColorToRGB(kMarker)) << P.X << "," << P.Y;
}

} // namespace
} // namespace skin_boxes_test
