// The buttons bar: where section buttons and items stand for the open section, the clamped section
// index, the scrolled item column with its scroll buttons, items handed over to the bar, and the
// events of a click on a section or an item.
#include "ControlTestSupport.h"
#include "tests/skin/bases/SkinControlFixture.h"

#include "skin/controls/SkinButtonsBar.h"

using namespace skin_controls_test;
using namespace win;

namespace {

// Both colours differ from each other and from the black and 0xFF0000 of the unskinned cases, so
// counting exact pixels tells which palette and which hover state an item was drawn with.
constexpr TColor kLinkColor = 0x208020, kLinkHotColor = 0x2020C0;

// Each test builds its own bar with MakeBar, acts on it through its setters or through Click, and
// then reads back the section buttons, the item area and the item buttons. The bar has no skin
// unless a test hands it FSkin, as the web style test does for half of its cases.
class SkinButtonsBarTest : public SkinControlTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        // An item takes the label colours only when it has a description of its own.
        return {
            {"resizebutton:button",
             "pictureindex=0\nskinrect=0,0,6,4\nlefttoppoint=1,1\nrighttoppoint=5,1\nleftbottompoint=1,3\n"
             "rightbottompoint=5,3\nclientrect=1,1,5,3\nfontname=Arial\nfontheight=14\n"},
            {"stdlabel:stdlabel", "fontcolor=" + std::to_string(kLinkColor) +
                                      "\nactivefontcolor=" + std::to_string(kLinkHotColor)}};
    }
    // Adds one for each pixel equal to C. The match is exact, so a blended edge pixel of smoothed
    // text counts for neither ink; a solid stroke or underline is what makes the count positive.
    static int CountOf(TBitmap& B, TColor C) {
        int N = 0;
        for (int Y = 0; Y < B.Height(); ++Y)
            for (int X = 0; X < B.Width(); ++X)
                N += At(B, X, Y) == C;
        return N;
    }
    // A bar of Sections sections with Items items each, on its own 150 x 300 host.
    TspSkinButtonsBar* MakeBar(int Sections, int Items, int Open = 0) {
        // FOwner owns both the host and the bar, so tests never delete them, and one test may make
        // several bars. The host of its own keeps a bar's size apart from whatever else stands on
        // FHost.
        auto* Host = new THost(FOwner.get());
        Host->SetBounds(0, 0, 150, 300);
        Host->SetParent(FHost);
        auto* Bar = new TspSkinButtonsBar(FOwner.get());
        Bar->SetParent(Host);
        for (int S = 0; S < Sections; ++S) {
            TspButtonBarSection* Sec = Bar->Sections()->Add();
            Sec->SetText("Section " + std::to_string(S));
            for (int I = 0; I < Items; ++I)
                Sec->Items()->Add()->SetText("Item " + std::to_string(I));
        }
        // The index is set once all sections are there, so that Open names an existing one:
        // MakeBar(6, 1, 5) opens the last of six. The window is asked for last, with the content
        // complete.
        Bar->SetSectionIndex(Open);
        Bar->HandleNeeded();
        return Bar;
    }
    // Looks the button up by the section it stands for, not by its place in the list, so tests do
    // not lean on the list's order. The result is null for a section without a button, and callers
    // use it unchecked.
    static TspSectionButton* ButtonOf(TspSkinButtonsBar* Bar, int Section) {
        for (TspSectionButton* B : Bar->SectionButtons())
            if (B->SectionIndex() == Section) return B;
        return nullptr;
    }
    // Perform delivers both messages at once, without the message queue, so the handlers have run
    // when this returns. The press and release share the point (5, 5), which has to lie inside the
    // control for this to be a click.
    static void Click(TControl* C) {
        C->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        C->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
};

TEST_F(SkinButtonsBarTest, TheOpenSectionsItemsStandBetweenItsButtonAndTheNextOne) {
    // With section 1 of three open, buttons 0 and 1 stack from the top, the item area follows, and
    // button 2 is pushed below it. The checks walk down that chain, each edge touching the next.
    auto* Bar = MakeBar(3, 2, 1);
    ASSERT_EQ(Bar->SectionButtons().size(), 3u);
    TControl *B0 = ButtonOf(Bar, 0), *B1 = ButtonOf(Bar, 1), *B2 = ButtonOf(Bar, 2);
    TControl* Area = Bar->ItemArea();
    EXPECT_EQ(B0->Height(), kspButtonsBarButtonHeight);
    EXPECT_EQ(B0->Top() + B0->Height(), B1->Top());
    EXPECT_EQ(B1->Top() + B1->Height(), Area->Top());
    EXPECT_EQ(Area->Top() + Area->Height(), B2->Top());
    // The top inset of the first button serves as the expected bottom inset: were B0 at 2, B2
    // would have to end 2 pixels above the client's bottom edge.
    EXPECT_EQ(B2->Top() + B2->Height(), Bar->ClientHeight() - B0->Top()); // at the bottom
    ASSERT_EQ(Bar->ItemButtons().size(), 2u);
    EXPECT_EQ(Bar->ItemButtons()[1]->Caption(), "Item 1");
    EXPECT_EQ(Bar->ItemButtons()[1]->Parent(), Area);
    // Opening none puts every button at the top and shows no items.
    Bar->SetSectionIndex(-1);
    // B1 and B2 were fetched before the index changed, so this also relies on the section buttons
    // being moved rather than made anew.
    EXPECT_EQ(B2->Top(), B1->Top() + B1->Height());
    EXPECT_TRUE(Bar->ItemButtons().empty());
}

TEST_F(SkinButtonsBarTest, AnOpenSectionPastTheLastBecomesTheLast) {
    auto* Bar = MakeBar(6, 1, 5);
    Bar->Sections()->BeginUpdate();
    // Later sections shift down after each removal, so deleting index 2 four times leaves sections
    // 0 and 1. The open index 5 is then out of range and has to become 1 when the update ends.
    while (Bar->Sections()->Count() > 2)
        Bar->Sections()->Delete(2);
    Bar->Sections()->EndUpdate();
    EXPECT_EQ(Bar->SectionIndex(), 1);
    ASSERT_EQ(Bar->ItemButtons().size(), 1u);
    EXPECT_EQ(Bar->ItemButtons()[0]->Parent(), Bar->ItemArea());
}

TEST_F(SkinButtonsBarTest, AColumnTooLongScrollsItemByItemWithItsScrollButtons) {
    auto* Bar = MakeBar(1, 5);
    Bar->SetShowButtons(false);
    Bar->SetAlign(alNone);
    // Changes the bar by just the amount the area is off from 130, whatever the rest of the bar
    // takes up. Alignment is switched off first, as an aligned bar would have its height set by
    // its parent.
    Bar->SetHeight(Bar->Height() + 130 - Bar->ItemArea()->Height());
    ASSERT_EQ(Bar->ItemArea()->Height(), 130);
    struct Step {
        int First;
        bool Up, Down;
    } Steps[] = {{0, false, true}, {1, true, true}, {2, true, true}, {3, true, false}, {3, true, false}};
    // Items are 60 high, so 130 pixels hold two whole ones and the first index runs from 0 to 5 -
    // 2 = 3. The repeated last step shows that ScrollDown at the end changes nothing. A scroll
    // button exists only while there is something to scroll to on its side.
    for (const Step& S : Steps) {
        EXPECT_EQ(Bar->VisibleItemsCount(), 2);
        EXPECT_EQ(Bar->FirstVisibleItem(), S.First);
        EXPECT_EQ(Bar->UpButton() != nullptr, S.Up) << S.First;
        EXPECT_EQ(Bar->DownButton() != nullptr, S.Down) << S.First;
        for (int I = 0; I < 5; ++I) {
            TspSectionItem* B = Bar->ItemButtons()[static_cast<size_t>(I)];
            // With item 1 first, items 1 and 2 are shown at 0 to 60 and 60 to 120; the others stay
            // in the list but are hidden.
            const bool Shown = I >= S.First && I < S.First + 2;
            EXPECT_EQ(B->Visible(), Shown) << I;
            if (Shown)
                EXPECT_EQ(B->BoundsRect(), (TRect{0, (I - S.First) * 60, Bar->ItemArea()->ClientWidth(),
                                                  (I - S.First + 1) * 60}));
        }
        if (TspSkinButton* D = Bar->DownButton()) EXPECT_EQ(D->BoundsRect().Bottom, 130 - 5);
        Bar->ScrollDown();
    }
    // The up button's click scrolls back.
    Click(Bar->UpButton());
    EXPECT_EQ(Bar->FirstVisibleItem(), 2);
}

TEST_F(SkinButtonsBarTest, TheScrollButtonsCarryArrowsPointingTheirWay) {
    auto* Bar = MakeBar(1, 5);
    Bar->SetShowButtons(false);
    Bar->SetAlign(alNone);
    Bar->SetHeight(Bar->Height() + 130 - Bar->ItemArea()->Height());
    // One step down puts item 1 first, a middle position where both scroll buttons exist.
    Bar->ScrollDown();
    ASSERT_NE(Bar->UpButton(), nullptr);
    ASSERT_NE(Bar->DownButton(), nullptr);
    // A glyph's top rows are dark only where its arrow has its tip.
    auto TipAtTop = [](TspSkinButton* B) {
        TBitmap* G = B->Glyph();
        EXPECT_EQ(G->Width(), 11);
        EXPECT_EQ(G->Height(), 11);
        // Column 5 is the middle of the 11 pixel glyph. An arrow pointing up has ink there near
        // the top, at row 2, and has already ended by row 9.
        return G->Canvas()->Pixels(5, 2) != clWhite && G->Canvas()->Pixels(5, 9) == clWhite;
    };
    EXPECT_TRUE(TipAtTop(Bar->UpButton()));
    EXPECT_FALSE(TipAtTop(Bar->DownButton()));
}

TEST_F(SkinButtonsBarTest, AddItemCopiesTheItemItIsHandedAndFreesIt) {
    // The destructor reports through a flag that outlives the item. Having no collection, the item
    // belongs to the test until AddItem takes it over.
    struct TWatched : TspButtonBarItem {
        bool* Freed;
        TWatched(bool* F) : TspButtonBarItem(nullptr), Freed(F) {}
        ~TWatched() override { *Freed = true; }
    };
    auto* Bar = MakeBar(2, 1);
    bool Freed = false;
    auto* Item = new TWatched(&Freed);
    Item->SetText("Handed");
    Item->Hint = "not copied";
    Bar->AddItem(0, Item);
    // Item dangles from here on, so the checks below read the copy held by the section. Its text
    // came across, its hint did not.
    EXPECT_TRUE(Freed);
    TspButtonBarItem* Last = Bar->Sections()->Items(0)->Items()->Items(1);
    EXPECT_EQ(Last->Text(), "Handed");
    EXPECT_EQ(Last->Hint, "");
    ASSERT_EQ(Bar->ItemButtons().size(), 2u); // the open section is rebuilt
    EXPECT_EQ(Bar->ItemButtons()[1]->Caption(), "Handed");
    // A null item still adds an entry: section 1 goes from one item to two.
    Bar->AddItem(1, nullptr);
    EXPECT_EQ(Bar->Sections()->Items(1)->Items()->Count(), 2);
}

TEST_F(SkinButtonsBarTest, ASectionClickFiresOnceAndAnItemClickIsRecorded) {
    auto* Bar = MakeBar(2, 3);
    control_test::TEventLog Log;
    Bar->OnChanging = Log.Notify("changing");
    Bar->OnChange = Log.Notify("change");
    for (int S = 0; S < 2; ++S)
        Bar->Sections()->Items(S)->OnClick = Log.Notify("section " + std::to_string(S));
    // Section 0 is open, so this click switches sections: the section's own event falls between
    // the bar's two change events.
    Click(ButtonOf(Bar, 1));
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"changing", "section 1", "change"}));
    EXPECT_EQ(Bar->SectionIndex(), 1);
    Log.Clear();
    // The section is already open, so only its click event fires. No item has been clicked yet,
    // hence the index of -1.
    Click(ButtonOf(Bar, 1));
    EXPECT_EQ(Log.Events, std::vector<std::string>{"section 1"});
    EXPECT_EQ(Bar->GetItemIndex(), -1);
    // The handler is attached after the section was opened, and the click has to find it all the
    // same.
    Bar->Sections()->Items(1)->Items()->Items(2)->OnClick = [&](TObject*) { Log.Add("item 2"); };
    Log.Clear();
    Click(Bar->ItemButtons()[2]);
    EXPECT_EQ(Log.Events, std::vector<std::string>{"item 2"});
    EXPECT_EQ(Bar->GetItemIndex(), 2);
}

TEST_F(SkinButtonsBarTest, AWebStyleItemIsALinkInTheLabelColoursUnderlinedWhileHovered) {
    struct Case {
        bool Skinned, Hovered;
        TColor Ink, NotInk;
    } Cases[] = {
        {false, false, 0x000000, 0xFF0000},
        {false, true, 0xFF0000, 0x000000},
        {true, false, kLinkColor, kLinkHotColor},
        {true, true, kLinkHotColor, kLinkColor},
    };
    for (const Case& C : Cases) {
        auto* Bar = MakeBar(1, 1);
        Bar->WebStyle = true;
        if (C.Skinned) Bar->SetSkinData(FSkin);
        // The style and skin are set first and the item button is fetched only after this update,
        // so that the button tested reflects both.
        Bar->UpdateItems();
        TspSectionItem* Item = Bar->ItemButtons()[0];
        ASSERT_TRUE(Item->WebStyle());
        // The hover message is sent directly, so the result does not depend on where the real
        // pointer is.
        if (C.Hovered) Item->Perform(CM_MOUSEENTER, 0, 0);
        auto B = Render(Item);
        EXPECT_GT(CountOf(*B, C.Ink), 0) << C.Skinned << C.Hovered;
        EXPECT_EQ(CountOf(*B, C.NotInk), 0) << C.Skinned << C.Hovered;
        // No face: the marker shows around the caption.
        EXPECT_EQ(At(*B, 1, 1), kMarker);
        // The underline: a row of ink as wide as the caption's middle, only while hovered.
        int Widest = 0;
        // Finds the longest unbroken horizontal run of ink; any other pixel, or a new row, starts
        // the count again. Letter strokes give short runs, while an underline passes 20 pixels.
        for (int Y = 0; Y < B->Height(); ++Y) {
            int Run = 0;
            for (int X = 0; X < B->Width(); ++X) {
                Run = At(*B, X, Y) == C.Ink ? Run + 1 : 0;
                Widest = std::max(Widest, Run);
            }
        }
        EXPECT_EQ(Widest > 20, C.Hovered) << C.Skinned << C.Hovered;
    }
}

} // namespace
