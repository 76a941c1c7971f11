// The bit label's cells cut from the skin, the XForm button's own pictures, and the link controls:
// the address handed to the desktop, the underline rules and the skin walk reaching the label.

#include "skin/extra/InstallSkinExtras.h"
#include "skin/extra/SkinBitLabel.h"
#include "skin/extra/SkinLinkControls.h"
#include "skin/extra/SkinXFormButton.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SkinControlData.h"
#include "tests/skin/controls/LabelTestSupport.h"
#include "tests/skin/extra/ExtraControlsSkin.h"
#include "tests/support/RecordingOpener.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Forms.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace skin_controls_test {
namespace {

class BitLinkTest : public ExtraControlsTest {
protected:
    TspSkinBitLabel* BitLabel(const std::string& Caption, int Width) {
        auto* L = Make<TspSkinBitLabel>("bits", Bounds(0, 0, Width, 20));
        L->SetCaption(Caption);
        return L;
    }
    void ClickOn(TControl* C) {
        // Apart in time: two clicks on one place would make a double click.
        FSession->Clock().Advance(1000);
        const TPoint P = C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2});
        Display().Click(P.X, P.Y);
        Pump();
    }
};

TEST_F(BitLinkTest, EachCharacterIsItsCellAndAnUnknownOneLeavesAGap) {
    struct Case {
        const char* Caption;
        std::vector<TColor> Cells; // what each cell place shows, left to right
    } Cases[] = {
        {"12", {Cell(1, 0), Cell(2, 0)}},
        {"B0", {Cell(1, 1), Cell(0, 0)}},
        {"1?2", {Cell(1, 0), kBitClient, Cell(2, 0)}},
    };
    for (const Case& C : Cases) {
        auto* L = BitLabel(C.Caption, 40);
        auto B = Render(L);
        for (std::size_t I = 0; I < C.Cells.size(); ++I) {
            const int X = 2 + kSymW * static_cast<int>(I);
            EXPECT_EQ(At(*B, X, 2), C.Cells[I]) << C.Caption << " cell " << I;
            EXPECT_EQ(At(*B, X + kSymW - 1, 2 + kSymH - 1), C.Cells[I]) << C.Caption << " cell " << I;
        }
    }
}

TEST_F(BitLinkTest, TheTextIsCutAtTheRightEdgeAndStopsThere) {
    // 14 pixels leave a text area of 10: two whole cells, 2 pixels of the third, none of the fourth.
    auto* L = BitLabel("", 14);
    L->SetCaption("1234");
    ASSERT_EQ(L->Width(), 14);
    auto B = Render(L);
    EXPECT_EQ(At(*B, 2 + 2 * kSymW, 3), Cell(3, 0));
    EXPECT_EQ(At(*B, 2 + 2 * kSymW + 1, 3), Cell(3, 0));
    // Past the text area is the frame's right end, not a cell.
    EXPECT_EQ(At(*B, 12, 3), kBitFrame);
}

TEST_F(BitLinkTest, FixLengthAndAutoSizeSetTheWidthFromTheCells) {
    auto* Fixed = BitLabel("1", 40);
    Fixed->SetFixLength(5);
    EXPECT_EQ(Fixed->Width(), 4 + 5 * kSymW);
    Fixed->SetCaption("123456789");
    Fixed->SetBounds(0, 0, 60, 20);
    EXPECT_EQ(Fixed->Width(), 4 + 5 * kSymW);
    auto* Auto = BitLabel("12", 40);
    Auto->SetAutoSizeX(true);
    EXPECT_EQ(Auto->Width(), 4 + 2 * kSymW);
    Auto->SetCaption("1234");
    EXPECT_EQ(Auto->Width(), 4 + 4 * kSymW);
}

TEST_F(BitLinkTest, TheBitLabelSurvivesASkinReload) {
    auto* L = BitLabel("A1", 40);
    Render(L);
    // The same skin read again: its descriptions and symbol lists are new objects.
    FSkin->LoadFromFile(FFolder / "Skin.ini");
    auto B = Render(L);
    EXPECT_EQ(At(*B, 2, 2), Cell(0, 1));
    EXPECT_EQ(At(*B, 2 + kSymW, 2), Cell(1, 0));
    // Without a skin the caption is plain text on the face.
    FSkin->ClearAll();
    L->ChangeSkinData();
    auto Plain = Render(L);
    EXPECT_EQ(At(*Plain, 0, 0), ButtonFace());
}

TEST_F(BitLinkTest, TheXFormButtonTakesItsPicturesSizeAndShowsThemByState) {
    constexpr TColor kNormal = 0x204060, kHot = 0x40A040, kDown = 0xA04040;
    auto Picture = [](TColor C) {
        auto B = std::make_unique<TBitmap>();
        B->SetSize(30, 20);
        B->Canvas()->Brush()->SetColor(C);
        B->Canvas()->FillRect(TRect{0, 0, 30, 20});
        return B;
    };
    auto* X = Make<TspSkinXFormButton>("", Bounds(10, 10, 80, 40));
    X->SetDefImage(Picture(kNormal).get());
    X->SetDefActiveImage(Picture(kHot).get());
    X->SetDefDownImage(Picture(kDown).get());
    EXPECT_EQ(X->Width(), 30);
    EXPECT_EQ(X->Height(), 20);
    X->SetBounds(10, 10, 100, 100);
    EXPECT_EQ(X->Width(), 30);
    EXPECT_EQ(X->Height(), 20);
    EXPECT_FALSE(X->CanFocused());
    Pump();
    EXPECT_EQ(At(*Render(X), 1, 1), kNormal);
    const TPoint P = X->ClientToScreen(TPoint{15, 10});
    Display().MouseMove(P.X, P.Y);
    Pump();
    EXPECT_EQ(At(*Render(X), 1, 1), kHot);
    X->SetDown(true);
    EXPECT_EQ(At(*Render(X), 1, 1), kDown);
}

TEST_F(BitLinkTest, TheXFormButtonsMaskShapesItsWindowWithoutASkinOnly) {
    auto* X = Make<TspSkinXFormButton>("", Bounds(10, 10, 80, 40));
    X->SetDefImage(Strip(1, 20, 10).get());
    X->SetDefMask(LeftHalfMask(20, 10).get());
    EXPECT_TRUE(InRegion(X, 3, 5));
    EXPECT_FALSE(InRegion(X, 15, 5));
    X->SetDefMask(std::make_unique<TBitmap>().get());
    EXPECT_TRUE(InRegion(X, 15, 5));
    // With a description it is the skinned button, at the skin's size and without the mask.
    X->SetDefMask(LeftHalfMask(20, 10).get());
    X->SkinDataName = "resizebutton";
    X->SetSkinData(FSkin);
    X->SetBounds(10, 10, 50, 30);
    EXPECT_EQ(X->Width(), 50);
    EXPECT_TRUE(InRegion(X, 30, 5));
}

TEST_F(BitLinkTest, LinksOpenTheirAddressAndAnEmptyOneNothing) {
    auto* Image = new TspSkinLinkImage(FOwner.get());
    Image->SetParent(FHost);
    Image->SetAutoSize(false);
    Image->SetBounds(10, 10, 20, 20);
    auto* Label = Make<TspSkinLinkLabel>("", Bounds(60, 10, 60, 20));
    Label->SetCaption("link");
    Pump();
    int Clicks = 0;
    Image->OnClick = [&](TObject*) { ++Clicks; };
    Label->OnClick = [&](TObject*) { ++Clicks; };
    struct Case {
        TControl* Control;
        std::string* URL;
        const char* Name;
    } Cases[] = {{Label, &Label->URL, "label"}, {Image, &Image->URL, "image"}};
    for (const Case& C : Cases) {
        // One recording each; an empty address first, which must not reach the opener.
        const std::string Folder = FFolder / C.Name;
        std::filesystem::create_directories(Folder);
        testing_support::RecordingOpener Opener(Folder);
        ClickOn(C.Control);
        *C.URL = std::string("http://example.org/") + C.Name;
        ClickOn(C.Control);
        EXPECT_EQ(Opener.Received(), std::string("1|http://example.org/") + C.Name + "|");
    }
    EXPECT_EQ(Clicks, 4);
}

// The longest run of pixels in one row that differ from the background: an underline spans the text.
int LongestRun(TBitmap& B, TColor Background) {
    int Best = 0;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0, Run = 0; X < B.Width(); ++X) {
            Run = B.Canvas()->Pixels(X, Y) != Background ? Run + 1 : 0;
            Best = std::max(Best, Run);
        }
    return Best;
}

TEST_F(BitLinkTest, ADisabledLinkLabelWithoutASkinIsUnderlinedWhateverUseUnderLine) {
    struct Case {
        bool Skinned, Enabled, UseUnderLine, Underlined;
    } Cases[] = {
        {false, true, true, true}, {false, true, false, false}, {false, false, false, true},
        {true, true, true, true},  {true, true, false, false},  {true, false, false, false},
    };
    for (const Case& C : Cases) {
        auto* L = Make<TspSkinLinkLabel>(C.Skinned ? "stdlab" : "", Bounds(0, 0, 60, 30));
        L->SetAutoSize(false);
        L->SetCaption("i  i  i  i");
        L->SetUseUnderLine(C.UseUnderLine);
        L->SetEnabled(C.Enabled);
        auto B = Render(L);
        EXPECT_EQ(LongestRun(*B, kMarker) > 12, C.Underlined)
            << C.Skinned << C.Enabled << C.UseUnderLine << " run " << LongestRun(*B, kMarker);
        delete L;
    }
}

TEST_F(BitLinkTest, TheLinkLabelTakesTheHotColourUnderThePointer) {
    auto* L = Make<TspSkinLinkLabel>("stdlab", Bounds(10, 10, 60, 30));
    L->SetAutoSize(false);
    L->SetCaption("WWW");
    Pump();
    EXPECT_TRUE(Colours(*Render(L)).contains(kStdLabelFont));
    const TPoint P = L->ClientToScreen(TPoint{5, 5});
    Display().MouseMove(P.X, P.Y);
    Pump();
    ASSERT_TRUE(L->Hot());
    auto Hot = Render(L);
    EXPECT_TRUE(Colours(*Hot).contains(kStdLabelActive));
    EXPECT_FALSE(Colours(*Hot).contains(kStdLabelFont));
}

TEST_F(BitLinkTest, TheFormsSkinWalkReachesTheLinkLabelByItsClass) {
    auto App = std::make_unique<TApplication>(nullptr);
    App->Initialize();
    InstallSkinExtras();
    auto* F = new TForm(App.get());
    auto* SF = new TspSkinForm(F);
    auto* L = new TspSkinLinkLabel(F);
    L->SkinDataName = "stdlab";
    L->SetParent(F);
    L->SetSkinData(FSkin);
    const int Before = L->ControlIndex();
    ASSERT_NE(Before, -1);
    auto& Descriptions = FSkin->CtrlList;
    std::rotate(Descriptions.begin(), Descriptions.begin() + 1, Descriptions.end());
    SF->BeforeUpDateSkinControls(FSkin, F);
    SF->UpDateSkinControls(FSkin, F);
    EXPECT_EQ(L->ControlIndex(), FSkin->GetControlIndex("stdlab"));
    EXPECT_NE(L->ControlIndex(), Before);
    // A frame hands its skin to the label through the same registration.
    auto* Loose = new TspSkinLinkLabel(F);
    Loose->SkinDataName = "stdlab";
    const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(Loose, kSkinHandOverOrder);
    ASSERT_NE(Ops, nullptr);
    Ops->SetSkinData(Loose, FSkin);
    EXPECT_EQ(Loose->SkinData(), FSkin);
    EXPECT_EQ(Loose->ControlIndex(), FSkin->GetControlIndex("stdlab"));
    delete F;
}

} // namespace
} // namespace skin_controls_test
