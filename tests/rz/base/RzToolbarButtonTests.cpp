// The toolbar speed button's hover glyph and hideable caption, and its menu-dropping variant.

#include "rz/base/RzToolbarButton.h"
#include "tests/rz/base/RzButtonFixture.h"
#include "tests/rz/base/RzRecordingMenu.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"

namespace {

using namespace win;

// A solid 16 x 16 glyph with a fuchsia bottom-left pixel (the transparent colour).
void SolidGlyph(TBitmap& G, TColor Color) {
    G.SetSize(16, 16);
    G.Canvas()->Brush()->SetColor(Color);
    G.Canvas()->FillRect(TRect(0, 0, 16, 16));
    G.Canvas()->SetPixels(0, 15, clFuchsia);
}

class RzToolbarButtonTest : public RzButtonTest {};

TEST_F(RzToolbarButtonTest, TheHotGlyphShowsWhileHoveredAndTheOwnGlyphComesBack) {
    auto* B = Make<TRzToolbarButton>(Rect(10, 10, 40, 40));
    TBitmap Normal, Hot;
    SolidGlyph(Normal, clBlue);
    SolidGlyph(Hot, clRed);
    B->SetGlyph(&Normal);
    B->SetHotGlyph(&Hot);
    EXPECT_TRUE(B->UseHotGlyph());
    int Enters = 0, Leaves = 0;
    B->OnMouseEnter = [&](TObject*) { ++Enters; };
    B->OnMouseLeave = [&](TObject*) { ++Leaves; };
    MoveTo(FForm, 200, 150);
    EXPECT_EQ(At(B, 15, 15), clBlue);
    MoveTo(B, 15, 15);
    EXPECT_TRUE(B->MouseOver());
    EXPECT_EQ(At(B, 15, 15), clRed);
    // A press and release while hovered keeps the hot glyph.
    Down();
    Up();
    MoveTo(B, 16, 16);
    EXPECT_EQ(At(B, 15, 15), clRed);
    MoveTo(FForm, 200, 150);
    EXPECT_FALSE(B->MouseOver());
    EXPECT_EQ(At(B, 15, 15), clBlue);
    EXPECT_EQ(B->NumGlyphs(), 1);
    EXPECT_EQ(Enters, 1);
    EXPECT_EQ(Leaves, 1);
}

TEST_F(RzToolbarButtonTest, ACaptionSetWhileHiddenIsKeptForWhenCaptionsShowAgain) {
    auto* B = Make<TRzToolbarButton>(Rect(10, 10, 80, 40));
    B->SetCaption("Open");
    B->SetShowCaption(false);
    EXPECT_EQ(B->Caption(), "");
    EXPECT_EQ(B->GetCaption(), "Open");
    // Set while hidden: it replaces the kept caption instead of being lost.
    B->SetCaption("Save");
    EXPECT_EQ(B->Caption(), "");
    EXPECT_EQ(B->GetCaption(), "Save");

    // The kept caption goes with the form while captions are hidden.
    TMemoryStream S;
    TWriter(&S).WriteProperties(B);
    S.SetPosition(0);
    auto* Copy = Make<TRzToolbarButton>(Rect(10, 50, 80, 80));
    Copy->SetShowCaption(false);
    TReader(&S).ReadProperties(Copy);
    EXPECT_EQ(Copy->SaveCaption(), "Save");

    // Also when set through the plain control.
    static_cast<TControl*>(Copy)->SetCaption("Close");
    EXPECT_EQ(Copy->Caption(), "");
    EXPECT_EQ(Copy->GetCaption(), "Close");

    B->SetShowCaption(true);
    EXPECT_EQ(B->Caption(), "Save");
    B->SetCaption("Print");
    EXPECT_EQ(B->Caption(), "Print");
}

TEST_F(RzToolbarButtonTest, AnActionsCaptionIsLeftOutWhenTheButtonIgnoresIt) {
    for (const bool Ignore : {false, true}) {
        auto* B = Make<TRzToolbarButton>(Rect(10, 10, 80, 40));
        B->SetCaption("Own");
        B->SetIgnoreActionCaption(Ignore);
        B->SetGroupIndex(1);
        B->SetAllowAllUp(true);
        auto* A = new TAction(FForm);
        A->SetCaption("First");
        A->SetChecked(true);
        B->SetAction(A);
        A->SetCaption("Second");
        EXPECT_EQ(B->Caption(), Ignore ? "Own" : "Second") << Ignore;
        EXPECT_TRUE(B->Down()) << Ignore;
        A->SetChecked(false);
        EXPECT_FALSE(B->Down()) << Ignore;
        delete B;
        delete A;
    }
}

TEST_F(RzToolbarButtonTest, TheMenuVariantDropsFromItsArrowPartAndSwallowsThatClick) {
    auto* B = Make<TRzMenuToolbarButton>(Rect(10, 10, 50, 35));
    EXPECT_EQ(B->Width(), TRzMenuToolbarButton::kDefaultWidth);
    auto* Menu = new TRecordingMenu(FForm);
    B->SetDropDownMenu(Menu);
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    // The body clicks.
    MoveTo(B, 5, 10);
    Down();
    Up();
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(Menu->Drops.empty());
    // The arrow part drops the menu and fires no click; a press right after only closes it.
    MoveTo(B, 35, 10);
    Down();
    Up();
    ASSERT_EQ(Menu->Drops.size(), 1u);
    EXPECT_EQ(Menu->Drops[0], B->ClientToScreen(TPoint(0, B->Height())));
    EXPECT_EQ(Clicks, 1);
    FSession->Clock().Advance(30);
    Down();
    Up();
    EXPECT_EQ(Menu->Drops.size(), 1u);
    EXPECT_EQ(Clicks, 1);
    // Without the arrow the whole button drops the menu.
    B->SetShowArrow(false);
    FSession->Clock().Advance(300);
    MoveTo(B, 5, 10);
    Down();
    Up();
    EXPECT_EQ(Menu->Drops.size(), 2u);
    EXPECT_EQ(Clicks, 1);
}

} // namespace
