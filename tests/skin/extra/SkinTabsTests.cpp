/*
 * Exercises the skinned page control and tab control from outside, by pointer input sent through
 * the test display, and from inside, by calling their drawing and rectangle corrections directly.
 * Drawn results go into bitmaps whose pixels are compared with the colours of the fixture skin,
 * where the description name passed to MakePages or MakeTabs picks the look and an empty name
 * leaves the built-in one. Pump lets layout and queued messages settle before anything is
 * measured. Close buttons get their hit rectangles while the tabs are drawn, so tests that aim at
 * one draw the control first.
 */
#include "tests/skin/extra/TabsTestSupport.h"

#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinScreen.h"

#include "platform/gui/Messages.h"

using namespace skin_tabs_test;

namespace {

// The using declarations make these members callable from the tests, so the corrections can be fed
// fixed rectangles without depending on what the native control measures. The constructors are
// inherited as well.
class TProbePages : public TspSkinPageControl {
public:
    using TspSkinPageControl::CorrectItemRect;
    using TspSkinPageControl::CorrectPageRect;
    using TspSkinPageControl::RuleTabHeight;
    using TspSkinPageControl::TspSkinPageControl;
};

// Opens CloseStateOf to the tests, which read a tab's close rectangle and hover flag through it
// and write the flag to see it reset.
class TProbeTabs : public TspSkinTabControl {
public:
    using TspSkinTabControl::CloseStateOf;
    using TspSkinTabControl::TspSkinTabControl;
};

// A child that counts the requests to look at its parent's background again. The message is still
// passed on, so the control otherwise behaves as an ordinary custom control.
class TChild : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int CheckParentBG = 0;

protected:
    void WndProc(TMessage& M) override {
        if (M.Msg == WM_CHECKPARENTBG) ++CheckParentBG;
        TCustomControl::WndProc(M);
    }
};

// The canvas gives back plain RGB values, which is why expected system colours such as clBtnFace
// go through ColorToRGB before they are compared.
TColor Px(TBitmap& B, int X, int Y) {
    return B.Canvas()->Pixels(X, Y);
}

} // namespace

// ---- pages, visibility and events ---------------------------------------------------------------

TEST_F(TabsTest, HiddenTabsLeaveTheRowAndTabIndexCountsTheShownOnes) {
    // With sheets 1 and 3 hidden the row holds sheets 0, 2 and 4, so sheet 4 has tab index 2.
    // GetItemRect takes a tab index, not a page index, and 3 is past the end of that row.
    auto* P = MakePages({"General", "Crop", "Audio", "Metadata", "Output"});
    P->Pages(1)->SetTabVisible(false);
    P->Pages(3)->SetTabVisible(false);
    Pump();
    P->SetActivePage(P->Pages(4));
    EXPECT_EQ(P->TabIndex(), 2);
    EXPECT_EQ(P->Pages(4)->TabIndex(), 2);
    EXPECT_EQ(P->Pages(1)->TabIndex(), -1);
    EXPECT_TRUE(IsNullRect(P->GetItemRect(3)));
}

TEST_F(TabsTest, OnChangeFiresOnAUserPickOnly) {
    auto* P = MakePages({"One", "Two", "Three"});
    int Changes = 0;
    P->OnChange = [&](TObject*) { ++Changes; };
    // A change made by code moves the page without the event; the click below on tab 1 is what has
    // to raise it, and exactly once.
    P->SetActivePage(P->Pages(2));
    EXPECT_EQ(Changes, 0);
    const TRect R = P->GetItemRect(1);
    ClickAt(P, R.Left + R.Width() / 2, R.Top + R.Height() / 2);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(P->ActivePage(), P->Pages(1));
}

TEST_F(TabsTest, WithEveryTabHiddenTheWholeAreaShowsTheClientPiece) {
    auto* P = MakePages({"One", "Two"}, "tab");
    for (int I = 0; I < 2; ++I)
        P->Pages(I)->SetTabVisible(false);
    Pump();
    auto B = Render(P);
    // The first pixel, the middle and the last pixel of a 300 x 200 control; the first lies where
    // the row of tabs would have been.
    for (auto [X, Y] : {std::pair{0, 0}, std::pair{150, 100}, std::pair{299, 199}})
        EXPECT_EQ(At(*B, X, Y), kClient) << X << "," << Y;
}

// ---- sizes and corrections ----------------------------------------------------------------------

TEST_F(TabsTest, TabHeightRule) {
    // A height of 0 means automatic: the built-in look then uses its default and the skin gives 8.
    // A height set explicitly wins in both looks, as 25 and 30 show.
    struct Case {
        std::string Skin;
        int TabHeight;
        int Expected;
    } Cases[] = {{"", 0, kDefaultTabItemHeight}, {"", 25, 25}, {"tab", 0, 8}, {"tab", 30, 30}};
    for (const Case& C : Cases) {
        auto* P = new TProbePages(FOwner.get());
        P->SetParent(Form);
        P->SetTabHeight(C.TabHeight);
        // SkinDataName is not set here, so the table's name merely decides whether the skin is
        // attached; the control looks up its own default description.
        if (!C.Skin.empty()) P->SetSkinData(FSkin);
        EXPECT_EQ(P->RuleTabHeight(), C.Expected) << C.Skin << " " << C.TabHeight;
    }
}

TEST_F(TabsTest, PageRectCorrections) {
    // The native answer is (10, 30, 290, 190) in a 300 x 200 control; the skin's margins are 4 on
    // every side.
    struct Case {
        TTabPosition Pos;
        bool Skin;
        int Hide; // 0 normal, 1 tabs hidden, 2 border hidden
        // In the built-in look the sides away from the tabs end 1 pixel inside the control, and
        // the tab side is moved from the native answer: on top 30 becomes 25, at the bottom 190
        // becomes 193. With the skin those outer sides follow the margins instead, so 300 - 4
        // gives 296 and 200 - 4 gives 196. Hiding the tabs moves the top up by one more pixel, and
        // hiding the border too gives the page the full width.
        TRect Expected;
    } Cases[] = {
        {tpTop, false, 0, {1, 25, 299, 199}},  {tpBottom, false, 0, {1, 1, 299, 193}},
        {tpLeft, false, 0, {7, 25, 299, 199}}, {tpRight, false, 0, {7, 25, 293, 199}},
        {tpTop, true, 0, {4, 28, 296, 196}},   {tpBottom, true, 0, {4, 30, 296, 190}},
        {tpLeft, true, 0, {10, 30, 296, 196}}, {tpRight, true, 0, {4, 30, 290, 196}},
        {tpTop, false, 1, {1, 24, 299, 199}},  {tpTop, true, 1, {4, 27, 296, 196}},
        {tpTop, true, 2, {0, -2, 300, 200}},   {tpTop, false, 2, {0, -2, 300, 200}},
    };
    for (const Case& C : Cases) {
        auto* P = new TProbePages(FOwner.get());
        P->SetParent(Form);
        P->SetBounds(0, 0, 300, 200);
        auto* S = new TspSkinTabSheet(FOwner.get());
        S->SetPageControl(P);
        if (C.Skin) P->SetSkinData(FSkin);
        P->SetTabPosition(C.Pos);
        if (C.Hide == 1) P->HideTabs();
        if (C.Hide == 2) P->HideBorderAndTabs();
        // CorrectPageRect changes its argument in place, so each case needs a fresh copy of the
        // native answer.
        TRect R{10, 30, 290, 190};
        P->CorrectPageRect(R);
        EXPECT_EQ(R, C.Expected) << C.Pos << " skin " << C.Skin << " hide " << C.Hide;
    }
}

TEST_F(TabsTest, ItemRectCorrections) {
    struct Case {
        TTabPosition Pos;
        bool MultiLine;
        // The tab keeps its 40 x 20 size and moves 2 pixels away from the page: up, down, left or
        // right according to the position. A single row on top or at the bottom also moves 2 to
        // the left, so top turns (10, 20) into (8, 18), while with several rows the left edge
        // stays at 10.
        TRect Expected;
    } Cases[] = {{tpTop, false, {8, 18, 48, 38}},    {tpTop, true, {10, 18, 50, 38}},
                 {tpBottom, false, {8, 22, 48, 42}}, {tpBottom, true, {10, 22, 50, 42}},
                 {tpLeft, true, {8, 20, 48, 40}},    {tpRight, true, {12, 20, 52, 40}}};
    for (const Case& C : Cases) {
        auto* P = new TProbePages(FOwner.get());
        P->SetParent(Form);
        P->SetTabPosition(C.Pos);
        P->SetMultiLine(C.MultiLine);
        TRect R{10, 20, 50, 40};
        P->CorrectItemRect(R);
        EXPECT_EQ(R, C.Expected) << C.Pos << " " << C.MultiLine;
    }
}

// ---- drawing ------------------------------------------------------------------------------------

TEST_F(TabsTest, DrawTabStatesGivePictureAndFontColour) {
    // The empty caption keeps text away from the centre pixel, which must show the fill alone.
    auto* P = MakePages({""});
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(40, 20);
    struct Case {
        bool Active, MouseIn;
        // The corner tells a framed tab from a plain one: the active tab has the same fill as the
        // hot one but a navy edge, while in the other two states corner and centre agree.
        TColor Centre, Corner;
    } Cases[] = {{false, true, kTabHotFill, kTabHotFill},
                 {false, false, ColorToRGB(clBtnFace), ColorToRGB(clBtnFace)},
                 {true, false, kTabHotFill, ColorToRGB(clNavy)}};
    for (const Case& C : Cases) {
        P->DrawTab(0, TRect{0, 0, 40, 20}, C.Active, C.MouseIn, B.Canvas());
        EXPECT_EQ(Px(B, 20, 10), C.Centre) << C.Active << C.MouseIn;
        EXPECT_EQ(Px(B, 0, 0), C.Corner) << C.Active << C.MouseIn;
    }
    // Focus matters when the tab is active. An inactive tab under the pointer is Hot even though
    // the control has the focus, and without the pointer it remains Normal.
    EXPECT_EQ(TabStateOf(true, true, true), TspTabState::FocusedActive);
    EXPECT_EQ(TabStateOf(false, true, true), TspTabState::Hot);
    EXPECT_EQ(TabStateOf(true, false, false), TspTabState::Active);
    EXPECT_EQ(TabStateOf(false, false, true), TspTabState::Normal);
}

TEST_F(TabsTest, SkinnedTabsTakeTheirStatesPictureAndFontColour) {
    auto* P = MakePages({"MMMM"}, "tabstates");
    // A second control to take the focus away from P, placed below it so that the two do not
    // overlap.
    auto* Other = MakeTabs(1, "", TRect{0, 210, 100, 230});
    // Turning the skin's font off does not turn off its colours: the state colours expected below
    // still come from the skin.
    P->UseSkinFont = false;
    P->SetTabHeight(24);
    struct Case {
        bool Active, MouseIn, Focused;
        TColor Piece, Font;
    } Cases[] = {{false, true, true, kHotPiece, kFontHot},
                 {true, true, true, kFocusPiece, kFontFocused},
                 {false, false, false, kRed, kFontNormal},
                 {true, true, false, kActivePiece, kFontActive}};
    for (const Case& C : Cases) {
        // DrawTab is told about activity and the pointer but finds out about the focus from the
        // control itself, so the real focus has to be moved. The assertion after the pump makes
        // sure that it arrived before anything is drawn.
        win::SetFocus(C.Focused ? P->Handle() : Other->Handle());
        Pump();
        ASSERT_EQ(P->Focused(), C.Focused);
        TBitmap B;
        B.SetPixelFormat(pf32bit);
        B.SetSize(80, 24);
        P->DrawTab(0, TRect{0, 0, 80, 24}, C.Active, C.MouseIn, B.Canvas());
        EXPECT_EQ(Px(B, 0, 0), C.Piece) << C.Active << C.MouseIn << C.Focused;
        // Smoothed text blends its edges into the piece, so the test asks for at least one pixel
        // of the pure font colour and not for a number; the wide letters make solid strokes
        // likely.
        int Hits = 0;
        for (int Y = 0; Y < 24; ++Y)
            for (int X = 0; X < 80; ++X)
                Hits += Px(B, X, Y) == C.Font;
        EXPECT_GT(Hits, 0) << std::hex << C.Font;
    }
}

TEST_F(TabsTest, FontColourAfterASkinChange) {
    // Without the skin's font the tab control keeps the default font's colour; the page control takes
    // the skin's.
    auto* T = MakeTabs(2);
    auto* P = MakePages({"A"});
    // A colour set on both default fonts beforehand shows afterwards which font colour won: still
    // this one, or the skin's.
    for (TFont* F : {T->DefaultFont(), P->DefaultFont()})
        F->SetColor(0x00AA00);
    T->UseSkinFont = P->UseSkinFont = false;
    T->SkinDataName = P->SkinDataName = "tab";
    T->SetSkinData(FSkin);
    P->SetSkinData(FSkin);
    EXPECT_EQ(T->Font()->Color(), 0x00AA00);
    EXPECT_EQ(P->Font()->Color(), kFontNormal);
    T->UseSkinFont = true;
    // Applies the changed flag to the skin already attached; no new skin is assigned.
    T->ChangeSkinData();
    EXPECT_EQ(T->Font()->Color(), kFontNormal);
}

TEST_F(TabsTest, TabContentImagesAndOwnDrawing) {
    constexpr TColor kImage = 0x3366CC, kOwn = 0x0A0B0C;
    auto* P = MakePages({"Tab", "Other"});
    auto* List = new TCustomImageList(FOwner.get(), 8, 8);
    TBitmap Pic;
    Pic.SetPixelFormat(pf24bit);
    Pic.SetSize(8, 8);
    Pic.Canvas()->Brush()->SetColor(kImage);
    Pic.Canvas()->FillRect(TRect{0, 0, 8, 8});
    List->Add(&Pic, nullptr);
    // Width of a tab before there is an image list, as the base for the 8 pixels the 8 x 8 image
    // adds. Tab 1 is measured because later it shows no image, yet the list alone must widen it.
    const int Plain = P->GetItemRect(1).Width();
    P->SetImages(List);
    Pump();
    EXPECT_EQ(P->GetItemRect(1).Width(), Plain + 8) << "room for the image in every tab";
    P->Pages(1)->SetImageIndex(-1);
    auto Count = [](TBitmap& B, TColor C) {
        int N = 0;
        for (int Y = 0; Y < B.Height(); ++Y)
            for (int X = 0; X < B.Width(); ++X)
                N += Px(B, X, Y) == C;
        return N;
    };
    struct Case {
        int Page;
        bool Extended, Own;
        // Numbers of pixels: a whole 8 x 8 image is 64, and the handler below sets exactly one.
        // When the handler is present the image count falls to 0, so own drawing replaces the
        // tab's content and is not laid over it.
        int Images, Owns;
    } Cases[] = {
        {0, false, false, 64, 0}, {0, true, false, 64, 0}, {1, false, false, 0, 0}, {0, false, true, 0, 1}};
    for (const Case& C : Cases) {
        P->SetTabExtendedDraw(C.Extended);
        // The same control serves all the cases, so a handler left from an earlier one would spoil
        // the next.
        P->OnDrawSkinTab = nullptr;
        if (C.Own)
            P->OnDrawSkinTab = [](int, const TRect& R, bool, bool, TCanvas* Cnvs) {
                Cnvs->SetPixels(R.Left, R.Top, kOwn);
            };
        TBitmap B;
        B.SetPixelFormat(pf32bit);
        B.SetSize(60, 20);
        P->DrawTab(C.Page, TRect{0, 0, 60, 20}, false, false, B.Canvas());
        EXPECT_EQ(Count(B, kImage), C.Images) << C.Page << C.Extended << C.Own;
        EXPECT_EQ(Count(B, kOwn), C.Owns) << C.Page << C.Extended << C.Own;
    }
}

TEST_F(TabsTest, BottomTabsAreMirroredAndSideTabsTurned) {
    // Corners of the tab as drawn: top-left, top-right, bottom-left, bottom-right.
    struct Case {
        TTabPosition Pos;
        TRect R;
        // The picture's corners are red, green, blue and yellow as drawn on top. At the bottom the
        // upper and lower pairs change places, a mirror and not a half turn. On the left the
        // picture turns counter-clockwise, so the green top right corner lands at top left; on the
        // right it turns clockwise and red lands at top right. A side tab's rectangle is therefore
        // 8 x 10 instead of 10 x 8.
        TColor TL, TR, BL, BR;
    } Cases[] = {{tpTop, {0, 0, 10, 8}, kRed, kGreen, kBlue, kYellow},
                 {tpBottom, {0, 0, 10, 8}, kBlue, kYellow, kRed, kGreen},
                 {tpLeft, {0, 0, 8, 10}, kGreen, kYellow, kRed, kBlue},
                 {tpRight, {0, 0, 8, 10}, kBlue, kRed, kYellow, kGreen}};
    for (const Case& C : Cases) {
        auto* P = MakePages({""}, "tab");
        P->SetTabPosition(C.Pos);
        TBitmap B;
        B.SetPixelFormat(pf32bit);
        B.SetSize(C.R.Right, C.R.Bottom);
        P->DrawTab(0, C.R, false, false, B.Canvas());
        const int W = C.R.Right - 1, H = C.R.Bottom - 1;
        EXPECT_EQ(Px(B, 0, 0), C.TL) << C.Pos;
        EXPECT_EQ(Px(B, W, 0), C.TR) << C.Pos;
        EXPECT_EQ(Px(B, 0, H), C.BL) << C.Pos;
        EXPECT_EQ(Px(B, W, H), C.BR) << C.Pos;
    }
}

TEST_F(TabsTest, ADescriptionOfAnotherKindOrWithoutPictureGivesTheBuiltInLook) {
    for (const char* Name : {"nine", "tabnopicture", "missing"}) {
        auto* P = MakePages({"A"}, Name);
        // Looks the description up by its name, so that Look() reports what was found.
        P->GetSkinData();
        EXPECT_FALSE(P->Look().Skinned()) << Name;
        auto B = Render(P);
        // A pixel on the bottom edge, where the built-in look draws its shadow line. It shows that
        // the fallback reaches the painting and not just the flag.
        EXPECT_EQ(At(*B, 150, 199), ColorToRGB(clBtnShadow)) << Name;
    }
}

// ---- close buttons ------------------------------------------------------------------------------

namespace {
// Gives the middle of a page's close button in the control's coordinates. The stored rectangle is
// relative to its tab, so the tab's corner is added: a tab at 60 with a button from 40 to 50 gives
// 60 + 45 = 105. The page number is turned into a tab index because hidden pages take no place in
// the row. The page must be shown and the control already drawn, or the stored rectangle does not
// describe a button.
TPoint CloseCentre(TspSkinPageControl* P, int Page) {
    const TspTabCloseState& S = dynamic_cast<TspSkinCustomTabSheet*>(P->Pages(Page))->Close;
    const TRect Item = P->GetItemRect(P->Pages(Page)->TabIndex());
    return TPoint{Item.Left + (S.Rect.Left + S.Rect.Right) / 2, Item.Top + (S.Rect.Top + S.Rect.Bottom) / 2};
}
} // namespace

TEST_F(TabsTest, CloseButtonsCloseOnlyThePressedTab) {
    auto* P = MakePages({"Alpha", "Beta", "Gamma"});
    P->SetShowCloseButtons(true);
    Pump();
    Render(P);
    int Asked = 0, After = 0;
    TObject* AskedFor = nullptr;
    bool Allow = true;
    P->OnClose = [&](TObject* Sender, bool& CanClose) {
        ++Asked;
        AskedFor = Sender;
        CanClose = Allow;
    };
    P->OnAfterClose = [&](TObject*) { ++After; };

    // Pressed on tab A, released on B's close button: nothing closes.
    const TRect A = P->GetItemRect(0);
    // Four pixels from the left edge is on the tab's body, away from its close button. A close
    // needs the press and the release on the same button, so releasing over B's must not even ask.
    PressAt(P, A.Left + 4, A.Top + A.Height() / 2);
    const TPoint B = CloseCentre(P, 1);
    ReleaseAt(P, B.X, B.Y);
    EXPECT_EQ(Asked, 0);
    EXPECT_TRUE(P->Pages(1)->TabVisible());

    // A refusal keeps the page.
    Render(P);
    Allow = false;
    // The position is worked out again after the redraw, as the presses before may have changed
    // the row.
    TPoint C = CloseCentre(P, 1);
    PressAt(P, C.X, C.Y);
    ReleaseAt(P, C.X, C.Y);
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(AskedFor, P->Pages(1));
    EXPECT_TRUE(P->Pages(1)->TabVisible());
    EXPECT_EQ(After, 0);

    // Acceptance hides the page, frees it with FreeOnClose, and then tells.
    Render(P);
    Allow = true;
    P->FreeOnClose = true;
    // The address is kept for comparison and must not be followed after the release, because
    // FreeOnClose destroys the sheet.
    TTabSheet* Closing = P->Pages(2);
    C = CloseCentre(P, 2);
    PressAt(P, C.X, C.Y);
    ReleaseAt(P, C.X, C.Y);
    EXPECT_EQ(AskedFor, Closing);
    EXPECT_EQ(P->PageCount(), 2);
    EXPECT_EQ(After, 1);
}

TEST_F(TabsTest, HoverFollowsThePointer) {
    auto* P = MakePages({"Alpha", "Beta", "Gamma"});
    P->SetShowCloseButtons(true);
    Render(P);
    // A reference into the sheet, so it shows the current state after each move of the pointer.
    auto& Beta = dynamic_cast<TspSkinCustomTabSheet*>(P->Pages(1))->Close;
    const TPoint C = CloseCentre(P, 1);
    // Moves the real pointer in screen coordinates, so hovering is tested through the messages the
    // control receives and not by setting its state.
    auto MoveTo = [this, P](int X, int Y) {
        const TPoint S = P->ClientToScreen(TPoint(X, Y));
        Display().MouseMove(S.X, S.Y);
        Pump();
    };
    MoveTo(C.X, C.Y);
    EXPECT_EQ(P->HoverKey(), 1);
    EXPECT_TRUE(Beta.MouseIn);
    const TRect Gamma = P->GetItemRect(2);
    MoveTo(Gamma.Left + 3, Gamma.Top + 3);
    EXPECT_EQ(P->HoverKey(), 2);
    EXPECT_FALSE(Beta.MouseIn);
    // A point on the page below the tabs, where leaving the row must clear the hover key to -1.
    MoveTo(150, 150);
    EXPECT_EQ(P->HoverKey(), -1);
}

TEST_F(TabsTest, CloseHitRectsGoWhenNothingIsDrawn) {
    // "tab" has no close picture and the fixture skin no "resizetoolbutton": no button, no hit area.
    auto* P = MakePages({"Alpha", "Beta"});
    P->SetShowCloseButtons(true);
    Render(P);
    // The state belongs to the sheet and outlives the skin change, so the same reference shows the
    // rectangle before and after. If the old rectangle stayed, clicks would hit a button that is
    // not there.
    auto& S = dynamic_cast<TspSkinCustomTabSheet*>(P->Pages(1))->Close;
    EXPECT_FALSE(IsNullRect(S.Rect));
    P->SkinDataName = "tab";
    P->SetSkinData(FSkin);
    Render(P);
    EXPECT_TRUE(IsNullRect(S.Rect));
}

TEST_F(TabsTest, ATabControlWithManyTabsKeepsACloseStateForEach) {
    auto* T = new TProbeTabs(FOwner.get());
    T->SetParent(Form);
    T->SetBounds(0, 0, 300, 200);
    for (int I = 0; I < 300; ++I)
        T->Tabs()->Add("Tab" + std::to_string(I));
    T->SetShowCloseButtons(true);
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(60, 20);
    // Both ends of the row and the two indexes at the top of a byte's range, 254 and 255, so that
    // a state kept in too small a type or table would show up. The drawing itself fills in the
    // rectangle that is checked.
    for (int I : {0, 254, 255, 299}) {
        T->DrawTab(I, TRect{0, 0, 60, 20}, false, true, B.Canvas());
        ASSERT_NE(T->CloseStateOf(I), nullptr) << I;
        EXPECT_FALSE(IsNullRect(T->CloseStateOf(I)->Rect)) << I;
    }
    // 300 is one past the last tab and yields null, so callers have to test the result.
    EXPECT_EQ(T->CloseStateOf(300), nullptr);
    T->CloseStateOf(299)->MouseIn = true;
    T->SetShowCloseButtons(true);
    // The state is fetched again instead of keeping the pointer, because setting the property may
    // rebuild the states.
    EXPECT_FALSE(T->CloseStateOf(299)->MouseIn) << "setting it again forgets every close state";
}

TEST_F(TabsTest, ReservedRoomFollowsTheTabPosition) {
    // The room for the close button lies along the tab: its width on top, its height at the side,
    // also when the position changes after the buttons were switched on.
    auto* P = MakePages({"A", "B"});
    // Measures the tab along its row: downwards for tabs at the left, across for tabs on top. The
    // close button's room must be added to this side.
    auto Length = [P] {
        const TRect R = P->GetItemRect(1);
        return P->TabPosition() == tpLeft ? R.Height() : R.Width();
    };
    // Both plain lengths are taken before the buttons are switched on, as the later checks expect
    // exactly these values plus the button's size.
    const int Top = Length();
    P->SetTabPosition(tpLeft);
    Pump();
    const int Side = Length();
    P->SetShowCloseButtons(true);
    Pump();
    EXPECT_EQ(Length(), Side + kTabCloseSize);
    P->SetTabPosition(tpTop);
    Pump();
    EXPECT_EQ(Length(), Top + kTabCloseSize);
    P->SetTabPosition(tpLeft);
    Pump();
    EXPECT_EQ(Length(), Side + kTabCloseSize);
}

TEST_F(TabsTest, TheTabControlsCloseButtonDeletesItsTab) {
    auto* T = new TProbeTabs(FOwner.get());
    T->SetParent(Form);
    T->SetBounds(0, 0, 300, 200);
    for (const char* S : {"Tab0", "Tab1", "Tab2"})
        T->Tabs()->Add(S);
    T->SetShowCloseButtons(true);
    T->SetTabIndex(0);
    Pump();
    Render(T);
    bool Allow = false;
    std::vector<int> Asked;
    int After = 0;
    T->OnClose = [&](int Index, bool& CanClose) {
        Asked.push_back(Index);
        CanClose = Allow;
    };
    T->OnAfterClose = [&](TObject*) { ++After; };
    // Same sum as in CloseCentre, but here the tab's index serves directly for both its state and
    // its rectangle.
    auto CloseOf = [T](int I) {
        const TRect C = T->CloseStateOf(I)->Rect, Item = T->GetItemRect(I);
        return TPoint{Item.Left + (C.Left + C.Right) / 2, Item.Top + (C.Top + C.Bottom) / 2};
    };
    TPoint C = CloseOf(2);
    PressAt(T, C.X, C.Y);
    ReleaseAt(T, C.X, C.Y);
    EXPECT_EQ(T->Tabs()->Count(), 3) << "refused";
    Allow = true;
    Render(T);
    C = CloseOf(1);
    PressAt(T, C.X, C.Y);
    ReleaseAt(T, C.X, C.Y);
    // Tab 2 was asked about and refused, then tab 1 was accepted. The index passed to OnClose is
    // the one before the deletion; afterwards the old third tab has moved down to index 1.
    EXPECT_EQ(Asked, (std::vector<int>{2, 1}));
    ASSERT_EQ(T->Tabs()->Count(), 2);
    EXPECT_EQ(T->Tabs()->Strings(1), "Tab2");
    EXPECT_EQ(After, 1);
}

// ---- the scroller -------------------------------------------------------------------------------

TEST_F(TabsTest, ScrollerAppearsOnlyWhileASingleRowOverflows) {
    auto* P = MakePages({"General", "Audio", "Video", "Subtitles", "Chapters", "Tags", "Output", "Misc"}, "",
                        TRect{0, 0, 300, 200});
    // Eight tabs of 60 need 480 pixels, too many for a width of 300 but not for the 700 tried
    // later. A fixed width makes this independent of the font.
    P->SetTabWidth(60);
    Pump();
    ASSERT_NE(P->Scroller(), nullptr);
    EXPECT_EQ(P->Scroller()->Width(), 40);
    EXPECT_EQ(P->Scroller()->Height(), 20);
    EXPECT_EQ(P->GetPosition(), 0) << "creating the scroller scrolls nothing";
    EXPECT_EQ(Spinner(P), nullptr);

    // A click on the scroller's forward button makes the next tab the first one shown.
    const TRect Up = P->Scroller()->ButtonRect(0);
    ClickAt(P->Scroller(), (Up.Left + Up.Right) / 2, (Up.Top + Up.Bottom) / 2);
    EXPECT_EQ(P->GetPosition(), 1);
    // Scrolled-off tabs keep a rectangle, but it ends at or before the control's left edge; the
    // first visible one still reaches past it.
    EXPECT_LE(P->GetItemRect(0).Right, 0);
    EXPECT_GT(P->GetItemRect(1).Right, 0);
    P->Scroller()->SetPosition(3);
    Pump();
    EXPECT_EQ(P->GetPosition(), 3);
    EXPECT_LE(P->GetItemRect(2).Right, 0);
    EXPECT_GT(P->GetItemRect(3).Right, 0);
    // Picking a tab keeps the scroller's position in step with the row.
    const TRect Pick = P->GetItemRect(4);
    ClickAt(P, Pick.Left + 5, Pick.Top + Pick.Height() / 2);
    EXPECT_EQ(P->Scroller()->Position(), P->GetPosition());

    P->SetWidth(700);
    Pump();
    EXPECT_EQ(P->Scroller(), nullptr);
    P->SetWidth(300);
    Pump();
    EXPECT_NE(P->Scroller(), nullptr);
    // Several rows make scrolling needless even at the narrow width, so the scroller must go
    // although the tabs still do not fit in one row.
    P->SetMultiLine(true);
    P->UpDateTabs();
    Pump();
    EXPECT_EQ(P->Scroller(), nullptr);

    // The tab control is checked separately since it takes its scroller's size from its own
    // constants: twelve tabs of 60 need 720 pixels.
    auto* T = MakeTabs(12, "", TRect{0, 0, 300, 100});
    T->SetTabWidth(60);
    Pump();
    ASSERT_NE(T->Scroller(), nullptr);
    EXPECT_EQ(T->Scroller()->Width(), kTabScrollerWidth);
    EXPECT_EQ(T->Scroller()->Height(), kTabScrollerHeight);
}

// ---- hiding, centring, spacing ------------------------------------------------------------------

TEST_F(TabsTest, HideAndShowTabsAreIdempotent) {
    auto* P = MakePages({"A", "B"});
    P->SetTabPosition(tpLeft);
    // Showing tabs that were not hidden must do nothing; restoring at this point would replace
    // tpLeft with a position that was not saved by any hiding.
    P->ShowTabs();
    EXPECT_EQ(P->TabPosition(), tpLeft);
    P->HideTabs();
    // The second call must not save the hidden state over the real one, or ShowTabs would bring
    // back a height of 1 instead of 0.
    P->HideTabs();
    EXPECT_TRUE(P->TabsAreHidden());
    EXPECT_EQ(P->TabHeight(), 1);
    P->ShowTabs();
    P->ShowTabs();
    EXPECT_FALSE(P->TabsAreHidden());
    EXPECT_EQ(P->TabPosition(), tpLeft);
    EXPECT_EQ(P->TabHeight(), 0);

    // Without border and tabs the pages cover the whole control.
    P->HideBorderAndTabs();
    Pump();
    EXPECT_EQ(P->Pages(0)->BoundsRect(), (TRect{0, 0, P->Width(), P->Height()}));
    P->ShowBorderAndTabs();
    Pump();
    EXPECT_FALSE(P->TabsAreHidden());
    EXPECT_GT(P->Pages(0)->Top(), 0);
}

TEST_F(TabsTest, PropertyGuards) {
    auto* P = MakePages({"A"});
    // Centring needs a known tab width, so the setter refuses while the width is automatic. Once
    // accepted it also changes other properties: the position set to tpBottom goes back to tpTop
    // and the tab background becomes transparent.
    P->SetTabsInCenter(true);
    EXPECT_FALSE(P->TabsInCenter()) << "refused without a fixed tab width";
    P->SetTabWidth(50);
    P->SetTabPosition(tpBottom);
    P->SetTabsInCenter(true);
    EXPECT_TRUE(P->TabsInCenter());
    EXPECT_EQ(P->TabPosition(), tpTop);
    EXPECT_TRUE(P->TabsBGTransparent());
    // Half of the 300 pixel width less half of the single 50 pixel tab, which is 125.
    EXPECT_EQ(P->GetItemOffset(), 150 - 25);

    P->SetTabMargin(-2);
    // Values below -1 are raised to -1, while positive ones are taken as they are.
    EXPECT_EQ(P->TabMargin(), -1);
    P->SetTabMargin(4);
    EXPECT_EQ(P->TabMargin(), 4);

    // What a fresh control starts with is what goes unwritten; 2 is written and so survives.
    EXPECT_EQ(P->TabSpacing(), kDefaultTabSpacing);
    EXPECT_FALSE(P->IsTabSpacingStored());
    P->SetTabSpacing(2);
    EXPECT_TRUE(P->IsTabSpacingStored());
}

TEST_F(TabsTest, CentredTabsAreHitWhereTheyAreDrawn) {
    auto* P = MakePages({"A", "B"});
    P->SetTabWidth(50);
    P->SetTabsInCenter(true);
    Pump();
    const int Offset = P->GetItemOffset();
    // Two tabs of 50 make a row of 100, so it starts at 150 - 50 = 100.
    ASSERT_EQ(Offset, 150 - 50);
    const TRect Second = P->GetItemRect(1);
    // The second tab would start at 150; the 2 allows for the shift to the left that
    // ItemRectCorrections shows for a single row.
    EXPECT_GE(Second.Left, Offset + 50 - 2);
    ClickAt(P, Second.Left + 10, Second.Top + Second.Height() / 2);
    EXPECT_EQ(P->ActivePage(), P->Pages(1));
}

TEST_F(TabsTest, SheetBackgrounds) {
    auto Sheet = [this](const std::string& Skin) {
        auto* P = MakePages({"A"}, Skin);
        return dynamic_cast<TspSkinCustomTabSheet*>(P->Pages(0));
    };
    TBitmap Paper;
    Paper.SetPixelFormat(pf32bit);
    Paper.SetSize(3, 3);
    Paper.Canvas()->Brush()->SetColor(0x00AA55);
    Paper.Canvas()->FillRect(TRect{0, 0, 3, 3});
    struct Case {
        std::string Skin;
        bool WallPaper;
        // Wallpaper wins over both the skin and the built-in look. Without it the sheet shows the
        // button face, the skin's client or, for \"tabbg\", the separate background.
        TColor Expected;
    } Cases[] = {{"", false, ColorToRGB(clBtnFace)},
                 {"tab", false, kClient},
                 {"tab", true, 0x00AA55},
                 {"", true, 0x00AA55},
                 {"tabbg", false, kFrame}};
    for (const Case& C : Cases) {
        auto* S = Sheet(C.Skin);
        if (C.WallPaper) S->SetWallPaper(&Paper);
        auto B = Render(S);
        EXPECT_EQ(At(*B, 1, 1), C.Expected) << C.Skin << " " << C.WallPaper;
    }
}

// ---- backgrounds, messages, registration --------------------------------------------------------

TEST_F(TabsTest, PaintBGPaintsOnlyTheBackground) {
    auto* T = MakeTabs(3);
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf32bit);
    B->SetSize(300, 200);
    T->PaintBG(B->Canvas()->Handle());
    // The first point lies in the row of tabs, where a drawn tab would show; the others lie in the
    // page area and at the last pixel.
    for (auto [X, Y] : {std::pair{5, 5}, std::pair{150, 100}, std::pair{299, 199}})
        EXPECT_EQ(At(*B, X, Y), ButtonFace()) << X << "," << Y;

    auto* S = MakeTabs(3, "tabstretch");
    // The bitmap still holds the plain background from the first control, so finding kClient
    // proves that this call painted over it.
    S->PaintBG(B->Canvas()->Handle());
    EXPECT_EQ(At(*B, 5, 5), kClient);
    EXPECT_EQ(At(*B, 150, 5), kClient);

    // A control on the tab control captures that background.
    auto* Child = new TChild(FOwner.get());
    Child->SetParent(S);
    Child->SetBounds(100, 100, 20, 20);
    TBitmap Under;
    Under.SetPixelFormat(pf32bit);
    Under.SetSize(20, 20);
    // Takes the part of S under the child, which is how a transparent control on the tab control
    // obtains its backdrop.
    GetParentImage(Child, Under.Canvas());
    EXPECT_EQ(At(Under, 10, 10), kClient);
}

TEST_F(TabsTest, Messages) {
    auto* P = MakePages({"A"});
    auto* T = MakeTabs(2);
    EXPECT_EQ(P->Perform(CM_SENCPAINT, 0, 0), kSENCPaintReply);
    EXPECT_EQ(P->Pages(0)->Perform(CM_SENCPAINT, 0, 0), kSENCPaintReply);
    // Page controls and their sheets answer this message with the special reply; the tab control
    // must not, so the two classes cannot share one handler for it.
    EXPECT_NE(T->Perform(CM_SENCPAINT, 0, 0), kSENCPaintReply);

    auto* OnSheet = new TChild(FOwner.get());
    OnSheet->SetParent(P->Pages(0));
    auto* OnTabs = new TChild(FOwner.get());
    OnTabs->SetParent(T);
    dynamic_cast<TspSkinCustomTabSheet*>(P->Pages(0))->CheckControlsBackground();
    T->CheckControlsBackground();
    // Exactly one: the check reaches a direct child once, and giving the child its parent has sent
    // none before.
    EXPECT_EQ(OnSheet->CheckParentBG, 1);
    EXPECT_EQ(OnTabs->CheckParentBG, 1);

    // With a stretched background a resize makes the children redraw what they show of it.
    auto* Stretched = MakePages({"A"}, "tabstretch");
    auto* Child = new TChild(FOwner.get());
    Child->SetParent(Stretched->Pages(0));
    Stretched->SetWidth(250);
    Pump();
    // At least one, because a single resize may lead to more than one request.
    EXPECT_GE(Child->CheckParentBG, 1);
}

TEST_F(TabsTest, TheSkinWalkFindsPageAndTabControlsByClass) {
    auto* P = MakePages({"A"});
    auto* T = MakeTabs(1);
    for (TControl* C : {static_cast<TControl*>(P), static_cast<TControl*>(T)}) {
        // The walk knows a control simply as a TControl and finds its operations by class, so this
        // also proves that both classes are registered for the skin change.
        const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(C, kSkinChangeOrder);
        ASSERT_NE(Ops, nullptr);
        Ops->SetSkinData(C, FSkin);
        EXPECT_EQ(Ops->SkinData(C), FSkin);
    }
    EXPECT_TRUE(P->Look().Skinned());
    EXPECT_TRUE(T->Look().Skinned());

    // A skinned form's walk after a skin change reaches them, also a tab control on a page.
    auto* Nested = MakeTabs(1, "", TRect{0, 0, 100, 60});
    Nested->SetParent(P->Pages(0));
    auto Each = [&](auto F) {
        F(P);
        F(T);
        F(Nested);
    };
    // The unknown name leaves the controls with the skin attached but no look found. The name is
    // then set to \"tab\" without assigning the skin again, so a skinned look at the end can come
    // from nothing but the form's walk. The lambda is generic because page and tab controls have
    // different types.
    Each([&](auto* C) {
        C->SkinDataName = "nothing";
        C->SetSkinData(FSkin);
        EXPECT_FALSE(C->Look().Skinned());
        C->SkinDataName = "tab";
    });
    auto* SkinForm = new TspSkinForm(Form);
    SkinForm->SetSkinData(FSkin);
    SkinForm->UpDateSkinControls(FSkin, Form);
    Each([](auto* C) { EXPECT_TRUE(C->Look().Skinned()) << C->ClassName(); });
}
