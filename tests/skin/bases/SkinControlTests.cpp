// The skinned control bases on a small fixture skin: the resize modes by size and pixels, the
// rectangle mapping, centring in a tool bar, the default look, the alpha blend, the window region and
// the frame painted as border images.

#include "tests/skin/bases/SkinControlFixture.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Region.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "platform/win/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace skin_controls_test {
namespace {

// One control asked for a size: the mode and size it ends with and what some of its pixels show
// (control point -> picture point).
struct TModeCase {
    const char* Name;
    TRect Asked;
    int Mode;
    TRect Bounds;
    std::vector<std::pair<TPoint, TPoint>> Pixels;
};

const std::vector<TModeCase>& ModeCases() {
    static const std::vector<TModeCase> Cases{
        {"fixed",
         Bounds(3, 2, 20, 10),
         kspResizeFixed,
         Bounds(3, 2, 6, 4),
         {{{0, 0}, {0, 0}}, {{5, 3}, {5, 3}}}},
        // The middle (source columns 10..13) repeats from the left end on; the ends keep their pixels.
        {"horz",
         Bounds(0, 0, 12, 10),
         kspResizeHorz,
         Bounds(0, 0, 12, 4),
         {{{0, 0}, {8, 0}},
          {{1, 3}, {9, 3}},
          {{2, 1}, {10, 1}},
          {{6, 1}, {10, 1}},
          {{9, 2}, {13, 2}},
          {{10, 0}, {14, 0}},
          {{11, 3}, {15, 3}}}},
        {"vert",
         Bounds(0, 0, 12, 10),
         kspResizeVert,
         Bounds(0, 0, 4, 10),
         {{{0, 0}, {16, 0}},
          {{3, 1}, {19, 1}},
          {{1, 2}, {17, 2}},
          {{1, 6}, {17, 2}},
          {{2, 7}, {18, 3}},
          {{0, 8}, {16, 6}},
          {{3, 9}, {19, 7}}}},
        {"nine",
         Bounds(0, 0, 12, 10),
         kspResizeBoth,
         Bounds(0, 0, 12, 10),
         {{{0, 0}, {0, 8}},
          {{11, 0}, {7, 8}},
          {{0, 9}, {0, 15}},
          {{11, 9}, {7, 15}},
          {{10, 1}, {6, 9}},
          {{1, 8}, {1, 14}},
          {{2, 2}, {2, 10}},
          {{6, 2}, {2, 10}},
          {{5, 5}, {5, 13}}}},
        // A middle of no width cannot be repeated: it is left out and the ends stay whole.
        {"flat",
         Bounds(0, 0, 12, 10),
         kspResizeHorz,
         Bounds(0, 0, 12, 4),
         {{{0, 0}, {8, 0}}, {{11, 3}, {15, 3}}}},
    };
    return Cases;
}

TEST_F(SkinControlTest, ResizeModesFixTheSizeAndComposeTheImage) {
    for (const TModeCase& Case : ModeCases()) {
        SCOPED_TRACE(Case.Name);
        auto* W = Make<TWindowed>(Case.Name, Case.Asked);
        auto* G = Make<TWindowless>(Case.Name, Case.Asked);
        for (TControl* C : {static_cast<TControl*>(W), static_cast<TControl*>(G)}) {
            SCOPED_TRACE(C == W ? "windowed" : "windowless");
            EXPECT_EQ(C->BoundsRect(), Case.Bounds);
            auto B = Render(C);
            for (const auto& [Own, Source] : Case.Pixels)
                EXPECT_EQ(At(*B, Own.X, Own.Y), Coded(Source.X, Source.Y)) << Own.X << "," << Own.Y;
        }
        EXPECT_EQ(W->ResizeMode, Case.Mode);
        EXPECT_EQ(G->ResizeMode, Case.Mode);
    }
}

TEST_F(SkinControlTest, AnImageWithNoAreaKeepsTheSizeAndComposesNothing) {
    TBitmap Fresh;
    Fresh.SetPixelFormat(pf32bit);
    Fresh.SetSize(1, 1);
    auto* W = Make<TWindowed>("empty", Bounds(1, 1, 9, 7));
    EXPECT_EQ(W->ResizeMode, kspResizeNone);
    EXPECT_EQ(W->BoundsRect(), Bounds(1, 1, 9, 7));
    W->SetBounds(0, 0, 15, 5);
    EXPECT_EQ(W->BoundsRect(), Bounds(0, 0, 15, 5));
    auto B = Render(W);
    EXPECT_EQ(At(*B, 7, 3), At(Fresh, 0, 0));
    EXPECT_NE(At(*B, 7, 3), ButtonFace());
}

TEST_F(SkinControlTest, SizesFollowTheModeWhenAskedAgain) {
    auto* Horz = Make<TWindowed>("horz", Bounds(0, 0, 12, 4));
    auto* Vert = Make<TWindowless>("vert", Bounds(0, 0, 4, 10));
    auto* Fixed = Make<TWindowed>("fixed", Bounds(0, 0, 6, 4));
    Horz->SetBounds(5, 6, 30, 40);
    Vert->SetBounds(5, 6, 30, 40);
    Fixed->SetBounds(5, 6, 30, 40);
    EXPECT_EQ(Horz->BoundsRect(), Bounds(5, 6, 30, 4));
    EXPECT_EQ(Vert->BoundsRect(), Bounds(5, 6, 4, 40));
    EXPECT_EQ(Fixed->BoundsRect(), Bounds(5, 6, 6, 4));
    // The client area follows the size.
    EXPECT_EQ(Horz->GetRealClientLeft(), 2);
    EXPECT_EQ(Horz->GetRealClientWidth(), 26);
    EXPECT_EQ(Vert->GetRealClientTop(), 2);
    EXPECT_EQ(Vert->GetRealClientHeight(), 36);
    EXPECT_EQ(Fixed->NewClRect, Rect(1, 1, 5, 3));
}

// ---- rectangle mapping ----------------------------------------------------------------------------

struct TNewRectCase {
    const char* Name; // description
    TRect Size;       // the control's bounds
    TRect In;         // in skin-image coordinates
    TRect Out;        // at the control's size
};

TEST_F(SkinControlTest, GetNewRectMovesPartsWithTheirCornerAreas) {
    // nine at 12 x 10: dx 4, dy 2; horz at 12 wide: dx 4; vert at 10 high: dy 2.
    const TNewRectCase Cases[] = {
        {"nine", Bounds(0, 0, 12, 10), Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)},   // left-top area
        {"nine", Bounds(0, 0, 12, 10), Rect(6, 0, 7, 1), Rect(10, 0, 11, 1)}, // right-top area
        {"nine", Bounds(0, 0, 12, 10), Rect(0, 6, 1, 7), Rect(0, 8, 1, 9)},   // left-bottom area
        {"nine", Bounds(0, 0, 12, 10), Rect(6, 6, 7, 7), Rect(10, 8, 11, 9)}, // right-bottom area
        {"nine", Bounds(0, 0, 12, 10), Rect(0, 0, 8, 8), Rect(0, 0, 12, 10)}, // the whole image grows
        {"nine", Bounds(0, 0, 12, 10), Rect(1, 0, 7, 2), Rect(1, 0, 11, 2)},  // along the top
        {"nine", Bounds(0, 0, 12, 10), Rect(1, 6, 7, 8), Rect(1, 8, 11, 10)}, // along the bottom
        {"nine", Bounds(0, 0, 12, 10), Rect(0, 1, 2, 7), Rect(0, 1, 2, 9)},   // down the left
        {"nine", Bounds(0, 0, 12, 10), Rect(6, 1, 8, 7), Rect(10, 1, 12, 9)}, // down the right
        {"nine", Bounds(0, 0, 12, 10), Rect(3, 3, 5, 5), Rect(3, 3, 5, 5)},   // inside the client
        {"horz", Bounds(0, 0, 12, 4), Rect(0, 0, 8, 4), Rect(0, 0, 12, 4)},   // spans both ends
        {"horz", Bounds(0, 0, 12, 4), Rect(6, 1, 8, 3), Rect(10, 1, 12, 3)},  // in the right end
        {"horz", Bounds(0, 0, 12, 4), Rect(3, 0, 5, 4), Rect(3, 0, 5, 4)},    // in the middle
        {"vert", Bounds(0, 0, 4, 10), Rect(0, 0, 4, 8), Rect(0, 0, 4, 10)},   // spans both ends
        {"vert", Bounds(0, 0, 4, 10), Rect(0, 6, 4, 8), Rect(0, 8, 4, 10)},   // in the bottom end
        {"vert", Bounds(0, 0, 4, 10), Rect(0, 3, 4, 5), Rect(0, 3, 4, 5)},    // in the middle
        {"fixed", Bounds(0, 0, 6, 4), Rect(4, 2, 6, 4), Rect(4, 2, 6, 4)},    // nothing moves
    };
    for (const TNewRectCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Name) + " " + std::to_string(Case.In.Left) + "," +
                     std::to_string(Case.In.Top) + "," + std::to_string(Case.In.Right) + "," +
                     std::to_string(Case.In.Bottom));
        auto* W = Make<TWindowed>(Case.Name, Case.Size);
        auto* G = Make<TWindowless>(Case.Name, Case.Size);
        EXPECT_EQ(W->GetNewRect(Case.In), Case.Out);
        EXPECT_EQ(G->GetNewRect(Case.In), Case.Out);
    }
}

// ---- centring in a tool bar -----------------------------------------------------------------------

TEST_F(SkinControlTest, ControlsOnAnAdjustingToolBarAreCentredVertically) {
    auto* Bar = Child<THost>(FHost, "Bar", Bounds(0, 0, 100, 40));
    auto* Plain = Child<THost>(FHost, "Plain", Bounds(0, 40, 100, 40));
    // The stand-in tool bar: its skin client area runs from row 4 to row 30.
    std::vector<TWinControl*> Asked;
    SetSkinToolBarCentring([&](TWinControl* Parent, TRect& R) {
        Asked.push_back(Parent);
        if (Parent != Bar) return false;
        R = Rect(2, 4, 98, 30);
        return true;
    });
    struct TCase {
        TWinControl* Parent;
        const char* Name;
        TRect Asked;
        int Top;
    };
    const TCase Cases[] = {
        {Bar, "nine", Bounds(5, 50, 12, 10), 12}, // 4 + 26 div 2 - 10 div 2
        {Bar, "nine", Bounds(5, 0, 12, 7), 14},   // 4 + 13 - 7 div 2 (3)
        {Bar, "fixed", Bounds(5, 0, 30, 30), 15}, // snapped to 6 x 4 first: 4 + 13 - 2
        {Bar, "", Bounds(5, -9, 12, 30), 2},      // without a skin too: 4 + 13 - 15
        {Plain, "nine", Bounds(5, 3, 12, 10), 3}, // a parent that centres nothing
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Name) + " " + std::to_string(Case.Asked.Height()));
        for (bool Windowed : {true, false}) {
            TControl* C = Windowed ? static_cast<TControl*>(new TWindowed(FOwner.get()))
                                   : static_cast<TControl*>(new TWindowless(FOwner.get()));
            if (auto* W = dynamic_cast<TWindowed*>(C)) {
                W->SkinDataName = Case.Name;
                W->SetParent(Case.Parent);
                if (*Case.Name) W->SetSkinData(FSkin);
            } else {
                auto* G = static_cast<TWindowless*>(C);
                G->SkinDataName = Case.Name;
                G->SetParent(Case.Parent);
                if (*Case.Name) G->SetSkinData(FSkin);
            }
            C->SetBoundsRect(Case.Asked);
            EXPECT_EQ(C->Top(), Case.Top) << (Windowed ? "windowed" : "windowless");
            EXPECT_EQ(C->Left(), 5);
        }
    }
    EXPECT_NE(std::find(Asked.begin(), Asked.end(), Plain), Asked.end());
}

// ---- the default look -----------------------------------------------------------------------------

TEST_F(SkinControlTest, ControlsWithoutAUsableDescriptionDrawTheirDefaultLook) {
    TBitmap Fresh;
    Fresh.SetPixelFormat(pf32bit);
    Fresh.SetSize(1, 1);
    struct TCase {
        const char* Why;
        const char* Name; // "" for no skin
        bool DrawDefault;
        bool Found;   // a description was found
        TRect Bounds; // asked for (0, 0, 9, 5)
        bool Default; // the default look, else the fresh bitmap
    };
    const TCase Cases[] = {
        {"no skin", "", true, false, Bounds(0, 0, 9, 5), true},
        {"no such description (names are case-sensitive)", "Nine", true, false, Bounds(0, 0, 9, 5), true},
        // Another family has no size rule of ours: the control keeps its size.
        {"a description of another family", "label", true, true, Bounds(0, 0, 9, 5), true},
        {"a description without a picture", "nopicture", true, true, Bounds(0, 0, 6, 4), true},
        {"no description, default look off", "missing", false, false, Bounds(0, 0, 9, 5), false},
        {"another family, default look off", "label", false, true, Bounds(0, 0, 9, 5), false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Why);
        auto* W = Make<TWindowed>(Case.Name, Bounds(0, 0, 9, 5));
        auto* G = Make<TWindowless>(Case.Name, Bounds(0, 0, 9, 5));
        W->DrawDefault = G->DrawDefault = Case.DrawDefault;
        const TColor Want = Case.Default ? ButtonFace() : At(Fresh, 0, 0);
        for (TControl* C : {static_cast<TControl*>(W), static_cast<TControl*>(G)}) {
            EXPECT_EQ(C->BoundsRect(), Case.Bounds);
            auto B = Render(C);
            EXPECT_EQ(At(*B, 0, 0), Want);
            EXPECT_EQ(At(*B, C->Width() - 1, C->Height() - 1), Want);
        }
        EXPECT_EQ(W->ControlIndex != -1, Case.Found);
        EXPECT_EQ(G->ControlIndex != -1, Case.Found);
    }
}

TEST_F(SkinControlTest, AControlOfNoSizePaintsNothing) {
    auto* W = Make<TWindowed>("nine", Bounds(0, 0, 12, 10));
    auto* G = Make<TWindowless>("", Bounds(0, 0, 12, 10));
    W->SetBounds(0, 0, 0, 10);
    G->SetBounds(0, 0, 12, 0);
    for (TControl* C : {static_cast<TControl*>(W), static_cast<TControl*>(G)}) {
        auto B = Render(C, 4, 4);
        EXPECT_EQ(At(*B, 0, 0), kMarker);
        EXPECT_EQ(At(*B, 3, 3), kMarker);
    }
}

TEST_F(SkinControlTest, ASkinChangeShowsTheDefaultLookUntilItEnds) {
    auto* W = Make<TWindowed>("fixed", Bounds(0, 0, 6, 4));
    W->BeforeChangeSkinData();
    EXPECT_EQ(W->ControlIndex, -1);
    // Painting looks the description up again; the form component keeps the skin empty meanwhile.
    FSkin->Empty = true;
    EXPECT_EQ(At(*Render(W), 2, 2), ButtonFace());
    FSkin->Empty = false;
    W->ChangeSkinData();
    EXPECT_NE(W->ControlIndex, -1);
    EXPECT_EQ(At(*Render(W), 2, 2), Coded(2, 2));
}

TEST_F(SkinControlTest, RemovedSkinsAndImageListsAreForgotten) {
    auto* W = Make<TWindowed>("fixed", Bounds(0, 0, 6, 4));
    auto* G = Make<TWindowless>("fixed", Bounds(0, 0, 6, 4));
    auto* Images = new TCustomImageList(FOwner.get());
    W->SetHintImageList(Images);
    G->SetHintImageList(Images);
    delete Images;
    EXPECT_EQ(W->HintImageList(), nullptr);
    EXPECT_EQ(G->HintImageList(), nullptr);
    delete FSkin;
    FSkin = nullptr;
    EXPECT_EQ(W->SkinData(), nullptr);
    EXPECT_EQ(G->SkinData(), nullptr);
    EXPECT_EQ(W->ControlIndex, -1);
    EXPECT_EQ(G->ControlIndex, -1);
    EXPECT_EQ(At(*Render(W), 2, 2), ButtonFace());
    EXPECT_EQ(At(*Render(G), 2, 2), ButtonFace());
}

TEST_F(SkinControlTest, DefaultSizesApplyOnlyWithoutADescription) {
    auto* Bare = Make<TWindowed>("", Bounds(0, 0, 10, 10));
    Bare->SetDefaultWidth(25);
    Bare->SetDefaultHeight(0); // 0 leaves the height alone
    EXPECT_EQ(Bare->BoundsRect(), Bounds(0, 0, 25, 10));
    auto* Skinned = Make<TWindowless>("nine", Bounds(0, 0, 12, 10));
    Skinned->SetDefaultWidth(25);
    Skinned->SetDefaultHeight(17);
    EXPECT_EQ(Skinned->BoundsRect(), Bounds(0, 0, 12, 10));
    // Losing the description (a name the skin lacks) takes the defaults at the skin change.
    Skinned->SkinDataName = "gone";
    Skinned->ChangeSkinData();
    EXPECT_EQ(Skinned->BoundsRect(), Bounds(0, 0, 25, 17));
    // A description again: the size rule of the skin.
    Skinned->SkinDataName = "fixed";
    Skinned->ChangeSkinData();
    EXPECT_EQ(Skinned->BoundsRect(), Bounds(0, 0, 6, 4));
}

TEST_F(SkinControlTest, DefaultFontStartsAsArialAndNewOnesRepaintWithoutADescription) {
    auto* Bare = Make<TWindowed>("", Bounds(0, 0, 10, 10));
    auto* Skinned = Make<TWindowed>("fixed", Bounds(0, 0, 10, 10));
    EXPECT_EQ(Bare->DefaultFont()->Name(), "Arial");
    EXPECT_EQ(Bare->DefaultFont()->Height(), 14);
    EXPECT_TRUE(Bare->UseSkinFont);
    TFont F;
    F.SetName("Verdana");
    F.SetHeight(20);
    Bare->Paints = Skinned->Paints = 0;
    Bare->SetDefaultFont(&F);
    Skinned->SetDefaultFont(&F);
    Pump();
    EXPECT_EQ(Bare->DefaultFont()->Name(), "Verdana");
    EXPECT_GT(Bare->Paints, 0);
    EXPECT_EQ(Skinned->Paints, 0);
}

TEST_F(SkinControlTest, SkinCursorsCountFromTheSkinsFirstCursor) {
    auto* WithCursor = Make<TWindowed>("", Bounds(0, 0, 6, 4));
    auto* WithoutCursor = Make<TWindowless>("", Bounds(0, 0, 6, 4));
    WithCursor->UseSkinCursor = WithoutCursor->UseSkinCursor = true;
    WithCursor->SetCursor(-3);
    WithoutCursor->SetCursor(-3);
    WithCursor->SkinDataName = "cursor";
    WithoutCursor->SkinDataName = "fixed";
    WithCursor->SetSkinData(FSkin);
    WithoutCursor->SetSkinData(FSkin);
    EXPECT_EQ(WithCursor->Cursor(), FSkin->StartCursorIndex + 2);
    EXPECT_EQ(WithoutCursor->Cursor(), crDefault);
    // The skin goes away: no numbering to count from.
    delete FSkin;
    FSkin = nullptr;
    WithCursor->ChangeSkinData();
    EXPECT_EQ(WithCursor->Cursor(), crDefault);
}

// ---- alpha blend ----------------------------------------------------------------------------------

TEST_F(SkinControlTest, AlphaBlendMixesTheControlWithWhatLiesBehindIt) {
    const TColor Face = ButtonFace();
    auto Mix = [](TColor Own, TColor Behind, double K) {
        TColor R = 0;
        for (int Shift : {0, 8, 16}) {
            const double V = (1 - K) * ((Own >> Shift) & 0xFF) + K * ((Behind >> Shift) & 0xFF);
            R |= static_cast<TColor>(std::nearbyint(V)) << Shift;
        }
        return R;
    };
    struct TCase {
        int Value;
        TColor Expected;
    };
    const TCase Cases[] = {{255, Face}, {0, kHostColor}, {200, Mix(Face, kHostColor, 1 - 200 / 255.0)}};
    auto* W = Make<TWindowed>("", Bounds(10, 10, 6, 4));
    auto* G = Make<TWindowless>("", Bounds(20, 10, 6, 4));
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Value);
        for (auto* C : {static_cast<TControl*>(W), static_cast<TControl*>(G)}) {
            if (auto* P = dynamic_cast<TWindowed*>(C)) {
                P->SetAlphaBlend(true);
                P->SetAlphaBlendValue(static_cast<std::uint8_t>(Case.Value));
            } else {
                auto* Q = static_cast<TWindowless*>(C);
                Q->SetAlphaBlend(true);
                Q->SetAlphaBlendValue(static_cast<std::uint8_t>(Case.Value));
            }
            SCOPED_TRACE(C == W ? "windowed" : "windowless");
            auto B = Render(C);
            EXPECT_EQ(At(*B, 0, 0), Case.Expected);
            EXPECT_EQ(At(*B, 5, 3), Case.Expected);
        }
    }
}

TEST_F(SkinControlTest, BackgroundChecksRepaintOnlyBlendedControlsAndReachTheirChildren) {
    auto* Outer = Make<TWindowed>("", Bounds(0, 0, 60, 40));
    auto* InnerWindowed = new TWindowed(FOwner.get());
    InnerWindowed->SetParent(Outer);
    InnerWindowed->SetBounds(2, 2, 10, 10);
    auto* InnerWindowless = new TWindowless(FOwner.get());
    InnerWindowless->SetParent(Outer);
    InnerWindowless->SetBounds(20, 2, 10, 10);
    InnerWindowed->SetAlphaBlend(true);
    InnerWindowless->SetAlphaBlend(true);
    Pump();
    auto Counts = [&] {
        Pump();
        std::vector<int> C{Outer->Paints, InnerWindowed->Paints, InnerWindowless->Paints};
        Outer->Paints = InnerWindowed->Paints = InnerWindowless->Paints = 0;
        return C;
    };
    Counts();
    // Not blended: the message changes nothing and goes no further.
    Outer->Perform(WM_CHECKPARENTBG, 0, 0);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
    Outer->SetAlphaBlend(true);
    Counts();
    Outer->Perform(WM_CHECKPARENTBG, 0, 0);
    const auto After = Counts();
    EXPECT_GT(After[0], 0);
    EXPECT_GT(After[1], 0);
    EXPECT_GT(After[2], 0);
    InnerWindowless->SetAlphaBlend(false);
    Counts();
    InnerWindowless->Perform(WM_CHECKPARENTBG, 0, 0);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
}

TEST_F(SkinControlTest, PlacingAStretchedControlTellsItsBlendedChildren) {
    auto* Stretched = Make<TWindowed>("tiles", Bounds(0, 0, 40, 30));
    auto* Tiled = Make<TWindowed>("nine", Bounds(50, 0, 40, 30));
    std::vector<TWindowless*> Children;
    for (TWindowed* Parent : {Stretched, Tiled}) {
        auto* C = new TWindowless(FOwner.get());
        C->SetParent(Parent);
        C->SetBounds(2, 2, 6, 6);
        C->SetAlphaBlend(true);
        Children.push_back(C);
    }
    Pump();
    Children[0]->Paints = Children[1]->Paints = 0;
    Stretched->SetBounds(0, 0, 40, 30); // placed again, the same size
    Tiled->SetBounds(50, 0, 40, 30);
    EXPECT_GT(Children[0]->Paints, 0);
    EXPECT_EQ(Children[1]->Paints, 0);
}

TEST_F(SkinControlTest, MovingABlendedControlRepaintsIt) {
    auto* Blended = Make<TWindowed>("", Bounds(0, 0, 6, 4));
    auto* Plain = Make<TWindowed>("", Bounds(0, 10, 6, 4));
    Blended->SetAlphaBlend(true);
    Pump();
    Blended->Paints = Plain->Paints = 0;
    Blended->Perform(win::WM_MOVE, 0, 0);
    Plain->Perform(win::WM_MOVE, 0, 0);
    Pump();
    EXPECT_GT(Blended->Paints, 0);
    EXPECT_EQ(Plain->Paints, 0);
}

TEST_F(SkinControlTest, MouseEventsFireExceptWhileDesigning) {
    auto* W = Make<TWindowed>("", Bounds(0, 0, 6, 4));
    std::vector<std::string> Heard;
    W->OnMouseEnter = [&](TObject* S) { Heard.push_back(S == W ? "enter" : "?"); };
    W->OnMouseLeave = [&](TObject* S) { Heard.push_back(S == W ? "leave" : "?"); };
    W->Perform(win::CM_MOUSEENTER, 0, 0);
    W->Perform(win::CM_MOUSELEAVE, 0, 0);
    W->SetDesigning(true, false);
    W->Perform(win::CM_MOUSEENTER, 0, 0);
    W->Perform(win::CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Heard, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_TRUE(W->OnMouseEnter != nullptr);
    // Nor does a designer's skin apply.
    W->SkinDataName = "fixed";
    W->SetSkinData(FSkin);
    EXPECT_EQ(W->ControlIndex, -1);
}

// ---- window region --------------------------------------------------------------------------------

bool InRegion(TControl* C, int X, int Y) {
    auto* W = static_cast<TWinControl*>(C);
    win::HRGN R = win::CreateRectRgn(0, 0, 0, 0);
    const int Kind = win::GetWindowRgn(W->Handle(), R);
    const bool In = Kind == win::ERROR || win::PtInRegion(R, X, Y);
    win::DeleteObject(reinterpret_cast<win::HGDIOBJ>(R));
    return In;
}

TEST_F(SkinControlTest, TheMaskCutsTheWindowRegionAndLosingItRemovesIt) {
    auto* W = Make<TWindowed>("masked", Bounds(0, 0, 20, 20));
    EXPECT_EQ(W->BoundsRect(), Bounds(0, 0, 6, 4));
    for (int X = 0; X < 6; ++X)
        EXPECT_EQ(InRegion(W, X, 1), MaskedIn(X, 1)) << X;
    // A description with no image keeps the region it found.
    W->SkinDataName = "empty";
    W->ChangeSkinData();
    EXPECT_FALSE(InRegion(W, 4, 1));
    // No mask: the region goes.
    W->SkinDataName = "fixed";
    W->ChangeSkinData();
    EXPECT_TRUE(InRegion(W, 4, 1));
    W->SkinDataName = "masked";
    W->ChangeSkinData();
    EXPECT_FALSE(InRegion(W, 4, 1));
    // No description: the region goes too.
    W->SkinDataName = "none";
    W->ChangeSkinData();
    EXPECT_TRUE(InRegion(W, 4, 1));
}

// A control whose description goes keeps the picture and mask it had, while they are the skin's; a
// skin that goes takes them with it.
TEST_F(SkinControlTest, AControlWithoutADescriptionKeepsItsPictureAndMaskWhileTheSkinHoldsThem) {
    struct TPictured : TWindowed {
        using TWindowed::MaskPicture;
        using TWindowed::Picture;
        using TWindowed::TWindowed;
    };
    auto* W = Make<TPictured>("masked", Bounds(0, 0, 20, 20));
    TBitmap* Picture = W->Picture;
    TBitmap* Mask = W->MaskPicture;
    ASSERT_NE(Picture, nullptr);
    ASSERT_NE(Mask, nullptr);
    W->SkinDataName = "none";
    W->ChangeSkinData();
    EXPECT_EQ(W->ControlIndex, -1);
    EXPECT_EQ(W->Picture, Picture);
    EXPECT_EQ(W->MaskPicture, Mask);
    EXPECT_TRUE(InRegion(W, 4, 1)) << "no description, no region";
    delete FSkin;
    FSkin = nullptr;
    W->ChangeSkinData();
    EXPECT_EQ(W->Picture, nullptr);
    EXPECT_EQ(W->MaskPicture, nullptr);
}

TEST_F(SkinControlTest, MaskRegionsFollowEveryResizeMode) {
    struct TCase {
        const char* Name;
        TRect Bounds;
        std::vector<std::pair<TPoint, bool>> Points; // in the control, inside the region
    };
    const TCase Cases[] = {
        // The four corner pixels are cut wherever the size puts the corners.
        {"maskednine",
         Bounds(0, 0, 20, 16),
         {{{0, 0}, false},
          {{19, 0}, false},
          {{0, 15}, false},
          {{19, 15}, false},
          {{1, 0}, true},
          {{10, 8}, true},
          {{18, 15}, true},
          {{19, 1}, true}}},
        {"maskedhorz",
         Bounds(0, 0, 20, 4),
         {{{0, 0}, false},
          {{19, 0}, false},
          {{0, 3}, false},
          {{19, 3}, false},
          {{10, 0}, true},
          {{19, 2}, true},
          {{1, 0}, true},
          {{18, 3}, true}}},
        {"maskedvert",
         Bounds(0, 0, 4, 20),
         {{{0, 0}, false},
          {{3, 0}, false},
          {{0, 19}, false},
          {{3, 19}, false},
          {{0, 10}, true},
          {{2, 19}, true},
          {{3, 1}, true},
          {{1, 0}, true}}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        auto* W = Make<TWindowed>(Case.Name, Case.Bounds);
        EXPECT_EQ(W->BoundsRect(), Case.Bounds);
        for (const auto& [P, In] : Case.Points)
            EXPECT_EQ(InRegion(W, P.X, P.Y), In) << P.X << "," << P.Y;
    }
}

// ---- border images --------------------------------------------------------------------------------

TEST_F(SkinControlTest, BorderImagesFrameAClientFilledFromTheSkinsTile) {
    auto* Framed = Make<TBordered>("nine", Bounds(0, 0, 12, 10), true);
    auto* Hollow = Make<TBordered>("nine", Bounds(0, 0, 12, 10), false);
    auto F = Render(Framed);
    auto H = Render(Hollow);
    // The frame: corners and bands as the whole composition places them.
    const std::pair<TPoint, TPoint> Frame[] = {{{0, 0}, {0, 8}},   {{11, 0}, {7, 8}}, {{0, 9}, {0, 15}},
                                               {{11, 9}, {7, 15}}, {{1, 8}, {1, 14}}, {{10, 1}, {6, 9}}};
    for (const auto& [Own, Source] : Frame) {
        EXPECT_EQ(At(*F, Own.X, Own.Y), Coded(Source.X, Source.Y)) << Own.X << "," << Own.Y;
        EXPECT_EQ(At(*H, Own.X, Own.Y), Coded(Source.X, Source.Y)) << Own.X << "," << Own.Y;
    }
    // The client (2,2)-(10,8): the 4 x 4 tile from its top-left corner, or left alone.
    EXPECT_EQ(At(*F, 2, 2), Coded(2, 10));
    EXPECT_EQ(At(*F, 6, 2), Coded(2, 10));
    EXPECT_EQ(At(*F, 9, 7), Coded(5, 11));
    EXPECT_EQ(At(*H, 5, 5), kMarker);
    // Blended, the control is painted whole (and then mixed): fully opaque it shows the same image.
    Framed->SetAlphaBlend(true);
    Framed->SetAlphaBlendValue(255);
    auto Blended = Render(Framed);
    for (const auto& [Own, Source] : Frame)
        EXPECT_EQ(At(*Blended, Own.X, Own.Y), Coded(Source.X, Source.Y)) << Own.X << "," << Own.Y;
    EXPECT_EQ(At(*Blended, 9, 7), Coded(5, 11));
}

// A descendant that paints in its own erase handler does so only outside WM_PAINT.
class TErasePainter : public TWindowed {
public:
    using TWindowed::TWindowed;
    std::vector<bool> InPaintSeen;

protected:
    void Paint() override {
        InPaintSeen.push_back(InPaint);
        TWindowed::Paint();
    }
};

TEST_F(SkinControlTest, InPaintHoldsOnlyWhileWmPaintIsHandled) {
    auto* C = Make<TErasePainter>("fixed", Bounds(0, 0, 6, 4));
    Pump();
    C->InPaintSeen.clear();
    Render(C);
    TBitmap B;
    B.SetSize(6, 4);
    C->PaintWindowTo(B.Canvas()->Handle()); // as an erase handler hands its DC on
    EXPECT_EQ(C->InPaintSeen, (std::vector<bool>{true, false}));
    // The background is never erased: the message is answered and nothing is drawn.
    B.Canvas()->Brush()->SetColor(kMarker);
    B.Canvas()->FillRect(Rect(0, 0, 6, 4));
    EXPECT_EQ(C->Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(B.Canvas()->Handle()), 0), 1);
    EXPECT_EQ(At(B, 3, 2), kMarker);
}

TEST_F(SkinControlTest, BorderImagesStretchTheClientTileInStrips) {
    // "tiles": stretched, sthorz: the 4 x 4 tile is stretched to the client's height and repeated across.
    auto* Framed = Make<TBordered>("tiles", Bounds(0, 0, 12, 12), true);
    auto F = Render(Framed);
    // Client (2,2)-(10,10), 8 rows: tile row r shows at rows 2 + 2r and 3 + 2r.
    EXPECT_EQ(At(*F, 2, 2), Coded(10, 10));
    EXPECT_EQ(At(*F, 2, 3), Coded(10, 10));
    EXPECT_EQ(At(*F, 3, 4), Coded(11, 11));
    EXPECT_EQ(At(*F, 7, 9), Coded(11, 13));
    // The windowless twin composes its stretched client with the same stretch type.
    auto* G = Make<TWindowless>("tiles", Bounds(0, 0, 12, 12));
    auto B = Render(G);
    EXPECT_EQ(At(*B, 2, 3), Coded(10, 10));
    EXPECT_EQ(At(*B, 7, 9), Coded(11, 13));
}

TEST_F(SkinControlTest, BorderImagesWithAnEmptyClientTileLeaveTheClientAlone) {
    auto* Framed = Make<TBordered>("emptyclient", Bounds(0, 0, 12, 10), true);
    auto F = Render(Framed);
    EXPECT_EQ(At(*F, 0, 0), Coded(0, 8));
    EXPECT_EQ(At(*F, 5, 5), kMarker);
}

} // namespace
} // namespace skin_controls_test
