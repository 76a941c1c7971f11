// The toolbar: rows and wrapping, its own size and the parent's notice of it, text options, the order
// kept through streaming, and the stored layout.

#include "rz/controls/RzToolbar.h"
#include "tests/rz/controls/RzControlsFixture.h"
#include "tests/support/TempFolder.h"

#include "platform/core/Exception.h"
#include "platform/core/Stream.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"

#include <fstream>
#include <sstream>

namespace {

using namespace win;

// Records the WM_SIZE notices it receives.
class TSizeWatchPanel : public TPanel {
public:
    using TPanel::TPanel;
    // Notices in the order they arrived, so back() is the latest one. The first value is the kind
    // of resize, the second packs the width in its low word and the height in its high word.
    std::vector<std::pair<WPARAM, LPARAM>> Sizes;
    // The notice is recorded first and then passed on like any other message, so the panel still
    // reacts to it as a plain TPanel would.
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == WM_SIZE) Sizes.push_back({Message.WParam, Message.LParam});
        TPanel::Dispatch(Message);
    }
};

// Parents whose class names tell a toolbar not to size itself.
class TPageScroller : public TPanel {
public:
    using TPanel::TPanel;
};
class TToolbar : public TPanel {
public:
    using TPanel::TPanel;
};

// Toolbars, buttons and stores made here get FOwner as their owner, and the fixture keeps plain
// pointers to the buttons. A test that deletes a button must also take it out of Buttons, or
// Places() would read a dead pointer.
class RzToolbarTest : public RzControlsTest {
protected:
    // A toolbar on a 100-pixel wide parent with Count named 25-pixel tool buttons.
    TRzToolbar* Bar(int Count, TWinControl* Parent = nullptr) {
        // Without a Parent the toolbar gets a panel of its own. Its bevel is off so that the
        // toolbar can take the full 100 pixels, and its handle is made at once, before the toolbar
        // goes in. Only this path sets Watch.
        if (!Parent) {
            Parent = Watch = Make<TSizeWatchPanel>(FHost, Rect(0, 0, 100, 150));
            Watch->SetBevelOuter(bvNone);
            Watch->HandleNeeded();
        }
        auto* T = new TRzToolbar(FOwner.get());
        // Names must be unique under one owner, so just the first toolbar is MainBar; the layout
        // test relies on that name as its section in the ini file. A later one is numbered by the
        // buttons made so far, for example OtherBar3 after three.
        T->SetName(FOwner->FindComponent("MainBar") ? "OtherBar" + std::to_string(Buttons.size())
                                                    : "MainBar");
        T->SetParent(Parent);
        for (int I = 0; I < Count; ++I) {
            auto* B = new TRzToolButton(FOwner.get());
            // The number runs on over all toolbars of a test, while the caption starts again from
            // 0 on each: the first button of a second toolbar could be Btn3 with the caption
            // "Button 0".
            B->SetName("Btn" + std::to_string(Buttons.size()));
            B->SetCaption("Button " + std::to_string(I));
            B->SetParent(T);
            Buttons.push_back(B);
        }
        return T;
    }
    // Positions inside the toolbar, listed in the order the buttons were created. After a Move
    // this is not the order in which they are shown.
    std::vector<TPoint> Places() {
        std::vector<TPoint> Out;
        for (TControl* B : Buttons)
            Out.push_back(TPoint(B->Left(), B->Top()));
        return Out;
    }
    // Stores in a plain ini file inside the test's temporary folder, the same file that IniText()
    // reads.
    TRzRegIniFile* Store() {
        auto* S = new TRzRegIniFile(FOwner.get());
        S->SetPathType(ptIniFile);
        S->SetPath(FTmp.Path() + "/layout.ini");
        return S;
    }
    // Reads the file itself and not the store component, so a test sees what was really written
    // out. A missing file gives an empty string.
    std::string IniText() {
        std::ifstream In(FTmp.Path() + "/layout.ini");
        std::stringstream S;
        S << In.rdbuf();
        return S.str();
    }

    // Null in tests that hand Bar() a parent of their own.
    TSizeWatchPanel* Watch = nullptr;
    // Indexed by creation order, whatever order the toolbar shows: Buttons[2] stays the third one
    // made even after it is moved to the front.
    std::vector<TControl*> Buttons;
    testing_support::TempFolder FTmp;
};

TEST_F(RzToolbarTest, ControlsWrapIntoRowsAndTheToolbarFitsThemAndTellsItsParent) {
    TRzToolbar* T = Bar(5);
    EXPECT_EQ(T->Width(), 100);
    // The left margin is 4 and each button is 25 wide, so the first three start at 4, 29 and 54. A
    // fourth would run from 79 to 104, past the 100 pixels, and so starts a second row at 2 + 25 =
    // 27.
    EXPECT_EQ(Places(), (std::vector<TPoint>{{4, 2}, {29, 2}, {54, 2}, {4, 27}, {29, 27}}));
    EXPECT_EQ(T->Height(), 2 * 25 + 2 * 2);
    // Without wrapping the row just runs on.
    T->SetWrapControls(false);
    EXPECT_EQ(Buttons[3]->Left(), 79);
    EXPECT_EQ(Buttons[3]->Top(), 2);
    T->SetWrapControls(true);
    // Forgets the notices from building the toolbar and from switching the wrapping.
    Watch->Sizes.clear();
    Pump();
    // The new height is followed by a notice to the parent with the parent's own size.
    for (int I = 0; I < 2; ++I) {
        // Five buttons less two leaves three, which fit one row, so the height drops from 54 to
        // 29.
        delete Buttons.back();
        Buttons.pop_back();
    }
    Pump();
    EXPECT_EQ(T->Height(), 25 + 2 * 2);
    ASSERT_FALSE(Watch->Sizes.empty());
    // The last notice is the one checked, as several may come while the toolbar settles.
    EXPECT_EQ(Watch->Sizes.back().first, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(Watch->Sizes.back().second, MAKELPARAM(100, 150));
}

TEST_F(RzToolbarTest, TheSizeFollowsTheRowsOnlyAcrossTheirDirection) {
    struct Case {
        const char* Name;
        TAlign Align;
        TOrientation Orientation;
        TSize Expected; // -1: the side stays as the parent or the alignment made it
    };
    // Three 25 x 25 buttons, margins 4 and 2; an edge toolbar starts 32 thick.
    const Case Cases[] = {
        {"top, rows", alTop, orHorizontal, {-1, 25 + 2 * 2}},
        {"left, rows wrapped one button each", alLeft, orHorizontal, {4 + (4 + 25), -1}},
        {"left, one column", alLeft, orVertical, {25 + 2 + 2, -1}},
        {"free, rows", alNone, orHorizontal, {200, 40}},
    };
    for (const Case& C : Cases) {
        auto* Parent = Make<TSizeWatchPanel>(FHost, Rect(0, 0, 300, 200));
        Parent->SetBevelOuter(bvNone);
        // The buttons of the previous pass belonged to a parent that has been deleted, so their
        // pointers must not be kept. Clearing also starts the names from Btn0 again.
        Buttons.clear();
        TRzToolbar* T = Bar(3, Parent);
        T->SetAlign(C.Align);
        // Bounds are set by hand only without an alignment, since an aligned toolbar takes its
        // place from the parent.
        if (C.Align == alNone) T->SetBounds(0, 0, 200, 40);
        T->SetOrientation(C.Orientation);
        if (C.Expected.cx >= 0) EXPECT_EQ(T->Width(), C.Expected.cx) << C.Name;
        if (C.Expected.cy >= 0) EXPECT_EQ(T->Height(), C.Expected.cy) << C.Name;
        // The side along the edge follows the parent, which has no bevel: the full 300 across the
        // top, the full 200 down the left.
        if (C.Align == alTop) EXPECT_EQ(T->Width(), 300) << C.Name;
        if (C.Align == alLeft) EXPECT_EQ(T->Height(), 200) << C.Name;
        delete Parent;
    }
}

TEST_F(RzToolbarTest, TheBackgroundTilesFromInsideTheDivider) {
    TRzToolbar* T = Bar(0, FHost);
    // Starts as true, so the check at the end passes only if the handler has run and saw the
    // toolbar hidden.
    bool Shown = true;
    T->OnVisibleChanged = [&](TObject*) { Shown = T->Visible(); };
    // A 3 x 3 tile: red with a lime top-left pixel.
    TBitmap Tile;
    Tile.SetSize(3, 3);
    Tile.Canvas()->Brush()->SetColor(clRed);
    // The fill comes before the single pixel; the other way round it would paint the lime corner
    // over.
    Tile.Canvas()->FillRect(TRect(0, 0, 3, 3));
    Tile.Canvas()->SetPixels(0, 0, clLime);
    T->SetBackground(&Tile);
    Pump();
    win::FlushDisplay();
    // The groove along the top takes two rows; the tiles start below it, every third pixel.
    const TPoint O = T->ClientToScreen(TPoint(0, 2));
    EXPECT_EQ(At(O.X, O.Y), clLime);
    EXPECT_EQ(At(O.X + 1, O.Y), clRed);
    EXPECT_EQ(At(O.X + 3, O.Y + 3), clLime);
    // Both offsets are multiples of 3 (99 and 8 tiles), so this point is again the top-left pixel
    // of a tile.
    EXPECT_EQ(At(O.X + 297, O.Y + 24), clLime) << "a partial tile at the far end";
    EXPECT_NE(At(O.X, O.Y - 1), clLime);
    T->SetVisible(false);
    EXPECT_FALSE(Shown);
}

TEST_F(RzToolbarTest, AHiddenControlKeepsItsPlaceInTheOrderButTakesNoRoom) {
    TRzToolbar* T = Bar(3);
    Buttons[1]->SetVisible(false);
    T->PositionControls();
    // With the middle button hidden the third moves up to 4 + 25 = 29; once it is shown again the
    // third is back at 4 + 50 = 54.
    EXPECT_EQ(Buttons[2]->Left(), 29);
    EXPECT_EQ(T->ToolbarControls()->IndexOf(Buttons[1]), 1);
    Buttons[1]->SetVisible(true);
    T->PositionControls();
    EXPECT_EQ(Buttons[2]->Left(), 54);
}

TEST_F(RzToolbarTest, TextOptionsSetTheButtonsAndAHandSetSizeMakesThemCustom) {
    TRzToolbar* T = Bar(2, FHost);
    T->SetTextOptions(ttoShowTextLabels);
    auto* B = static_cast<TRzToolButton*>(Buttons[0]);
    EXPECT_TRUE(B->ShowCaption());
    EXPECT_EQ(B->Layout(), blGlyphTop);
    // The width is only bounded from below because it depends on the caption's text, while the
    // height is fixed.
    EXPECT_GE(B->Width(), 60);
    EXPECT_EQ(B->Height(), 40);
    EXPECT_EQ(T->RowHeight(), 40);
    EXPECT_EQ(T->Height(), 40 + 2 * 2);
    EXPECT_EQ(T->TextOptions(), ttoShowTextLabels);
    T->SetButtonWidth(70);
    EXPECT_EQ(T->TextOptions(), ttoCustom);
    T->SetTextOptions(ttoNoTextLabels);
    EXPECT_FALSE(B->ShowCaption());
    EXPECT_EQ(B->Width(), 25);
    EXPECT_EQ(T->RowHeight(), 25);
}

TEST_F(RzToolbarTest, OnAPageScrollerOrAPlatformToolbarTheToolbarNeverSizesItself) {
    for (const bool Scroller : {true, false}) {
        TPanel* P = Scroller ? static_cast<TPanel*>(Make<TPageScroller>(FHost, Rect(0, 0, 100, 150)))
                             : Make<TToolbar>(FHost, Rect(0, 0, 100, 150));
        TRzToolbar* T = Bar(0, P);
        EXPECT_FALSE(T->AutoResize()) << P->ClassName();
        // Asking for it explicitly must be refused too, not just left off by default.
        T->SetAutoResize(true);
        EXPECT_FALSE(T->AutoResize()) << P->ClassName();
        const int Before = T->Height();
        // On a parent 100 wide, five buttons would wrap into two rows and change the height of a
        // toolbar that sizes itself. They get no names, so the two passes cannot clash under the
        // shared owner.
        for (int I = 0; I < 5; ++I) {
            auto* B = new TRzToolButton(FOwner.get());
            B->SetParent(T);
        }
        EXPECT_EQ(T->Height(), Before) << P->ClassName();
    }
}

TEST_F(RzToolbarTest, TheStoredLayoutRoundTripsAndPassesByNamesTheToolbarNoLongerHas) {
    TRzToolbar* T = Bar(3, FHost);
    T->SetRegIniFile(Store());
    T->SetTextOptions(ttoSelectiveTextOnRight);
    Buttons[1]->SetVisible(false);
    // The order becomes Btn2, Btn0, Btn1. The hidden Btn1 is moved along like the others and is
    // saved with a ## in front of its name.
    T->ToolbarControls()->Move(2, 0);
    T->SaveLayout();
    const std::string Saved = IniText();
    EXPECT_NE(Saved.find("[MainBar]"), std::string::npos);
    EXPECT_NE(Saved.find("TextOptions=2"), std::string::npos);
    EXPECT_NE(Saved.find("Count=3"), std::string::npos);
    EXPECT_NE(Saved.find("Control0=Btn2"), std::string::npos);
    EXPECT_NE(Saved.find("Control1=Btn0"), std::string::npos);
    EXPECT_NE(Saved.find("Control2=##Btn1"), std::string::npos);

    // Back to the first state, then restored from the store.
    T->ToolbarControls()->Move(0, 2);
    Buttons[1]->SetVisible(true);
    T->SetTextOptions(ttoNoTextLabels);
    T->RestoreLayout();
    EXPECT_EQ(T->ToolbarControls()->IndexOf(Buttons[2]), 0);
    EXPECT_EQ(T->ToolbarControls()->IndexOf(Buttons[0]), 1);
    EXPECT_FALSE(Buttons[1]->Visible());
    EXPECT_EQ(T->TextOptions(), ttoSelectiveTextOnRight);
    // Btn2 comes first at the margin of 4 and Btn0 follows directly, as the hidden Btn1 takes no
    // room. The width is read from the button because it now depends on the text.
    EXPECT_EQ(Buttons[0]->Left(), 4 + Buttons[2]->Width());

    // A renamed control: its stored name is passed by, the others and the text options still apply.
    T->RegIniFile()->WriteString("MainBar", "Control0", "Renamed");
    T->ToolbarControls()->Move(0, 2);
    Buttons[1]->SetVisible(true);
    T->SetTextOptions(ttoNoTextLabels);
    T->RestoreLayout();
    EXPECT_FALSE(Buttons[1]->Visible());
    // Btn1 was put back to index 1 above, so index 2 shows that the entries after the unknown name
    // were still applied.
    EXPECT_EQ(T->ToolbarControls()->IndexOf(Buttons[1]), 2);
    EXPECT_EQ(T->TextOptions(), ttoSelectiveTextOnRight);

    // A stored count that differs leaves order and visibility alone.
    T->RegIniFile()->WriteInteger("MainBar", "Count", 7);
    Buttons[1]->SetVisible(true);
    T->RestoreLayout();
    EXPECT_TRUE(Buttons[1]->Visible());
}

TEST_F(RzToolbarTest, SavingOrRestoringWithoutAStoreRaises) {
    TRzToolbar* T = Bar(1, FHost);
    // Both methods have the same signature, so one loop calls them through member pointers. Bar()
    // assigns no store, which is the state under test.
    for (auto Call : {&TRzToolbar::SaveLayout, &TRzToolbar::RestoreLayout}) {
        try {
            (T->*Call)();
            ADD_FAILURE() << "nothing raised";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message, "No TRzRegIniFile component specified");
        }
    }
}

TEST_F(RzToolbarTest, TheDisplayOrderSurvivesStreaming) {
    TRzToolbar* T = Bar(3, FHost);
    // The order shown is now Btn1, Btn2, Btn0, which differs from the creation order that the
    // children will arrive in.
    T->ToolbarControls()->Move(0, 2);
    TMemoryStream S;
    TWriter W(&S);
    W.WriteProperties(T);
    S.SetPosition(0);

    // A toolbar read back: its children arrive in their creation order, the stream puts them right.
    auto* Copy = new TRzToolbar(FOwner.get());
    // The properties are read before the copy has any children, so the stored order cannot be
    // applied yet. Loading must stay open until the buttons are in, and EndLoading() then sorts
    // them.
    Copy->BeginLoading();
    Copy->SetParent(FHost);
    TReader R(&S);
    R.ReadProperties(Copy);
    std::vector<TControl*> Moved;
    for (TControl* B : Buttons) {
        // These are the original buttons, taken over from the first toolbar, so the stored names
        // match them.
        B->SetParent(Copy);
        Moved.push_back(B);
    }
    Copy->EndLoading();
    ASSERT_EQ(Copy->ToolbarControls()->Count(), 3);
    EXPECT_EQ(Copy->ToolbarControls()->Items(0)->Control, Buttons[1]);
    EXPECT_EQ(Copy->ToolbarControls()->Items(1)->Control, Buttons[2]);
    EXPECT_EQ(Copy->ToolbarControls()->Items(2)->Control, Buttons[0]);
    EXPECT_EQ(Buttons[1]->Left(), 4);
}

TEST_F(RzToolbarTest, OnlyChangedDialogCaptionsAreStored) {
    TRzCustomizeCaptions C;
    EXPECT_EQ(C.Caption(TRzCustomizeCaptions::ciTitle), "Customize Toolbar");
    TMemoryStream Untouched;
    TWriter(&Untouched).WriteProperties(&C);
    // With every caption at its default not a single byte is written.
    EXPECT_EQ(Untouched.Size(), 0);
    C.SetCaption(TRzCustomizeCaptions::ciMoveUp, "Up");
    TMemoryStream S;
    TWriter(&S).WriteProperties(&C);
    S.SetPosition(0);
    TRzCustomizeCaptions Back;
    TReader(&S).ReadProperties(&Back);
    EXPECT_EQ(Back.Caption(TRzCustomizeCaptions::ciMoveUp), "Up");
    // This caption was not in the stream, so the new object keeps its own default.
    EXPECT_EQ(Back.Caption(TRzCustomizeCaptions::ciClose), "Close");
}

// Images 0..2: solid red, green and blue 16 x 16 squares.
std::unique_ptr<TImageList> ColourImages() {
    // The list has no owner component, so the returned pointer alone decides when it is freed.
    auto L = std::make_unique<TImageList>(nullptr);
    L->SetSize(16, 16);
    for (TColor C : {clRed, clLime, clBlue}) {
        TBitmap B;
        B.SetSize(16, 16);
        B.Canvas()->Brush()->SetColor(C);
        B.Canvas()->FillRect(TRect(0, 0, 16, 16));
        // The mask colour occurs in none of the squares, so they stay solid.
        L->AddMasked(&B, clFuchsia);
    }
    return L;
}

// An image list freed while the toolbar still shows it: the toolbar lets it go, and its buttons, which
// take their pictures from the toolbar, paint on without it.
TEST_F(RzToolbarTest, AnImageListFreedUnderTheToolbarIsLetGo) {
    auto Images = ColourImages();
    TRzToolbar* T = Bar(0, FHost);
    T->SetImages(Images.get());
    auto* Open = new TRzToolButton(FOwner.get());
    Open->SetImageIndex(0);
    Open->SetParent(T);
    Pump();
    // The middle of the picture: it starts 4 pixels in and is 16 wide, so its centre is 8 further
    // on.
    const TPoint I = Open->ClientToScreen(TPoint(4 + 8, Open->Height() / 2));
    EXPECT_EQ(At(I.X, I.Y), clRed);
    Images.reset();
    EXPECT_EQ(T->Images(), nullptr);
    // Both are painted again on purpose; otherwise the old red pixels could simply be left on the
    // screen.
    T->Invalidate();
    Open->Invalidate();
    Pump();
    EXPECT_NE(At(I.X, I.Y), clRed);
}

TEST_F(RzToolbarTest, AGroovedSpacerDrawsItsGrooveAndTurnsWithTheToolbar) {
    // This list is freed when the test body ends, while the toolbar lives on with its owner, so
    // the test counts on the toolbar letting go of it.
    auto Images = ColourImages();
    TRzToolbar* T = Bar(0, FHost);
    T->SetImages(Images.get());
    T->SetTextOptions(ttoSelectiveTextOnRight);
    auto* Open = new TRzToolButton(FOwner.get());
    Open->SetCaption("Open");
    Open->SetImageIndex(0);
    Open->SetParent(T);
    auto* Gap = new TRzSpacer(FOwner.get());
    Gap->SetGrooved(true);
    Gap->SetParent(T);
    auto* Drop = new TRzToolButton(FOwner.get());
    Drop->SetCaption("Recent");
    Drop->SetImageIndex(1);
    Drop->SetToolStyle(tsDropDown);
    Drop->SetParent(T);
    Pump();
    EXPECT_EQ(Gap->Left(), Open->Left() + Open->Width());
    // Picture, text and 12 pixels of padding, but at least 60, plus 14 for the arrow part. A text
    // 40 wide would give 68 + 14 = 82.
    EXPECT_EQ(Drop->Width(), std::max(60, 16 + Drop->Canvas()->TextWidth("Recent") + 12) + 14);
    // The groove: a shadow line left of the middle and a highlight line beside it.
    const TPoint G = Gap->ClientToScreen(TPoint(8 / 2 - 1, 12));
    EXPECT_EQ(At(G.X, G.Y), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(G.X + 1, G.Y), ColorToRGB(clBtnHighlight));
    // The drop-down arrow: a small black triangle 8 pixels from the right edge.
    const TPoint A = Drop->ClientToScreen(TPoint(Drop->Width() - 8, Drop->Height() / 2 + 1));
    EXPECT_EQ(At(A.X, A.Y), ColorToRGB(clWindowText));
    // The image to the left of the caption.
    const TPoint I = Open->ClientToScreen(TPoint(4 + 8, Open->Height() / 2));
    EXPECT_EQ(At(I.X, I.Y), clRed);
    SavePng("rz_toolbar.png");

    T->SetAlign(alLeft);
    T->SetOrientation(orVertical);
    // Turning the toolbar swaps the spacer's two default sides, so the groove keeps lying across
    // the direction of the buttons.
    EXPECT_EQ(Gap->Width(), TRzSpacer::kDefaultHeight);
    EXPECT_EQ(Gap->Height(), TRzSpacer::kDefaultWidth);
    EXPECT_EQ(T->BorderSides(), TSides{sdLeft});
    EXPECT_EQ(Open->Top(), T->Margin());
    EXPECT_EQ(Gap->Top(), Open->Top() + Open->Height());
    EXPECT_EQ(T->Width(), T->RowHeight() + T->TopMargin() + 2);
}

} // namespace
