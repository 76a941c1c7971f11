// The skinned notebook: its pages list making and freeing pages, the one page on show, the page
// index and its event, and the focus leaving a page that hides.
#include "tests/skin/bases/SkinControlFixture.h"

#include "skin/controls/SkinNotebook.h"

#include "platform/gui/Edits.h"
#include "platform/gui/Forms.h"

using namespace skin_controls_test;

namespace {

using Strings = std::vector<std::string>;

// Checks a notebook through its list of page captions: changing the list makes, frees, reorders or
// renames pages, and at most one page is on show. Captions reads the list and Shown reads the
// visible pages, so the tests can compare the two with PageIndex and ActivePage. FChanges counts
// the page change events. Further tests cover the focus when pages change and the mode in which
// each page has a button stacked at the top or the bottom. Those that need a form use a second
// fixture that also sets up an application.
class SkinNotebookTest : public SkinControlTest {
protected:
    // A new notebook already has the page "Default", and each added page becomes the current one:
    // {"A", "B"} gives three pages with index 2 current. The event is attached last, so these
    // additions are not counted.
    TspSkinNotebook* MakeNotebook(const Strings& Captions = {}) {
        auto* N = Make<TspSkinNotebook>("", TRect{0, 0, 100, 60});
        for (const std::string& C : Captions)
            N->Pages()->Add(C);
        N->OnPageChanged = [this](TObject*) { ++FChanges; };
        return N;
    }
    static Strings Captions(TspSkinNotebook* N) {
        Strings S;
        for (int I = 0; I < N->Pages()->Count(); ++I)
            S.push_back(N->Pages()->Strings(I));
        return S;
    }
    // The captions of the pages on show.
    static Strings Shown(TspSkinNotebook* N) {
        // Asks every page instead of trusting PageIndex, so a page that was left visible by
        // mistake shows up as a second entry.
        Strings S;
        for (int I = 0; I < N->PageCount(); ++I)
            if (N->Page(I)->Visible()) S.push_back(N->Page(I)->Caption());
        return S;
    }
    int FChanges = 0;
};

TEST_F(SkinNotebookTest, ANewNotebookShowsItsOneDefaultPageOverItsClientArea) {
    auto* N = MakeNotebook();
    EXPECT_EQ(Captions(N), Strings{"Default"});
    EXPECT_EQ(N->PageIndex(), 0);
    EXPECT_EQ(N->ActivePage(), "Default");
    EXPECT_EQ(Shown(N), Strings{"Default"});
    EXPECT_EQ(N->Page(0)->Align(), alClient);
    EXPECT_EQ(N->Page(0)->Parent(), N);
    // HTTRANSPARENT passes the mouse on to the window below, so the page itself does not take it.
    EXPECT_EQ(N->Page(0)->Perform(win::WM_NCHITTEST, 0, 0), win::HTTRANSPARENT);
}

TEST_F(SkinNotebookTest, SettingTheCurrentIndexOrOneOutsideThePagesChangesNothingAndFiresNothing) {
    auto* N = MakeNotebook({"A", "B"});
    FChanges = 0;
    // 2 is the index already current, 3 is the first one past the end, and -1 and 99 lie further
    // out.
    for (int Index : {2, -1, 3, 99}) {
        N->SetPageIndex(Index);
        EXPECT_EQ(N->PageIndex(), 2) << Index;
        EXPECT_EQ(Shown(N), Strings{"B"}) << Index;
    }
    // A caption that no page has leaves the current page as it is.
    N->SetActivePage("nowhere");
    EXPECT_EQ(N->PageIndex(), 2);
    EXPECT_EQ(FChanges, 0);
    N->SetPageIndex(0);
    EXPECT_EQ(Shown(N), Strings{"Default"});
    EXPECT_EQ(FChanges, 1);
}

TEST_F(SkinNotebookTest, PageListOperationsMakeFreeAndReorderPagesWithOnePageOnShow) {
    // All steps run on one notebook, so each starts from what the one before it left and they
    // cannot be reordered. An index of -1 stands for no current page. After Move(0, 3) "First" is
    // still the current page, now at index 3, so no event fires, while deleting page 1 after that
    // falls back to page 0 and fires one.
    struct Step {
        const char* What;
        std::function<void(TStrings*)> Do;
        Strings Captions;
        int Index;
        int Changes; // OnPageChanged calls of the step
    } Steps[] = {
        {"add makes the new page current", [](TStrings* P) { P->Add("Video"); }, {"Default", "Video"}, 1, 1},
        {"insert too", [](TStrings* P) { P->Insert(1, "Audio"); }, {"Default", "Audio", "Video"}, 1, 1},
        {"insert before the current page",
         [](TStrings* P) { P->Insert(0, "First"); },
         {"First", "Default", "Audio", "Video"},
         0,
         1},
        {"move swaps the two pages",
         [](TStrings* P) { P->Move(0, 3); },
         {"Video", "Default", "Audio", "First"},
         3,
         0},
        {"renaming",
         [](TStrings* P) { P->SetStrings(3, "Page1"); },
         {"Video", "Default", "Audio", "Page1"},
         3,
         0},
        {"deleting the current page shows page 0",
         [](TStrings* P) { P->Delete(3); },
         {"Video", "Default", "Audio"},
         0,
         1},
        {"another page at the end",
         [](TStrings* P) { P->Add("Extra"); },
         {"Video", "Default", "Audio", "Extra"},
         3,
         1},
        {"deleting a page before the shown one still hides the shown one",
         [](TStrings* P) { P->Delete(1); },
         {"Video", "Audio", "Extra"},
         0,
         1},
        {"deleting the current page 0 shows the new page 0",
         [](TStrings* P) { P->Delete(0); },
         {"Audio", "Extra"},
         0,
         1},
        {"deleting another page keeps the shown one", [](TStrings* P) { P->Delete(1); }, {"Audio"}, 0, 0},
        {"deleting the last page leaves no current page", [](TStrings* P) { P->Delete(0); }, {}, -1, 0},
        {"a page added after that shows", [](TStrings* P) { P->Add("Again"); }, {"Again"}, 0, 1},
        {"clearing", [](TStrings* P) { P->Clear(); }, {}, -1, 0},
        {"and adding again", [](TStrings* P) { P->Add("Fresh"); }, {"Fresh"}, 0, 1},
    };
    auto* N = MakeNotebook();
    for (const Step& S : Steps) {
        FChanges = 0;
        S.Do(N->Pages());
        EXPECT_EQ(Captions(N), S.Captions) << S.What;
        EXPECT_EQ(N->PageIndex(), S.Index) << S.What;
        // The test for a negative index comes first, because -1 turned into a size_t would read
        // far outside the captions.
        EXPECT_EQ(Shown(N), S.Index < 0 ? Strings{} : Strings{S.Captions[static_cast<size_t>(S.Index)]})
            << S.What;
        EXPECT_EQ(N->ActivePage(), S.Index < 0 ? "" : S.Captions[static_cast<size_t>(S.Index)]) << S.What;
        EXPECT_EQ(FChanges, S.Changes) << S.What;
    }
}

TEST_F(SkinNotebookTest, ActivePageFindsItsCaptionInAnyCase) {
    auto* N = MakeNotebook({"Video", "Page1"});
    N->SetActivePage("video");
    EXPECT_EQ(N->PageIndex(), 1);
    N->SetActivePage("PAGE1");
    EXPECT_EQ(N->PageIndex(), 2);
}

TEST_F(SkinNotebookTest, AssigningThePagesMakesOnePagePerLine) {
    auto* N = MakeNotebook({"Old"});
    TStringList L;
    L.Add("Video");
    L.Add("Page1");
    N->SetPages(&L);
    EXPECT_EQ(Captions(N), (Strings{"Video", "Page1"}));
    // Both earlier pages are gone, and the last line's page is on show because each added page
    // becomes current.
    EXPECT_EQ(Shown(N), Strings{"Page1"});
}

TEST_F(SkinNotebookTest, APageFreedFromOutsideLeavesTheList) {
    auto* N = MakeNotebook({"A", "B"});
    // This frees the current page directly. Unlike a deletion through the list, which falls back
    // to page 0, it leaves no current page.
    delete N->Page(2);
    EXPECT_EQ(Captions(N), (Strings{"Default", "A"}));
    EXPECT_EQ(N->PageIndex(), -1);
    N->SetPageIndex(1);
    EXPECT_EQ(Shown(N), Strings{"A"});
    delete N->Page(0);
    // "A" was current at index 1. With the page before it gone it moves to index 0 and stays
    // current.
    EXPECT_EQ(N->PageIndex(), 0);
    EXPECT_EQ(N->ActivePage(), "A");
}

class SkinNotebookFocusTest : public SkinNotebookTest {
protected:
    void SetUp() override {
        SkinNotebookTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        // The application was made after the base set itself up, so it goes before the base is
        // torn down.
        FApp.reset();
        SkinNotebookTest::TearDown();
    }
    std::unique_ptr<TApplication> FApp;
};

TEST_F(SkinNotebookFocusTest, TheFocusLeavesAPageBeforeItHidesAndGoesToTheNewPagesFirstControl) {
    auto* F = new TForm(FApp.get());
    F->SetBounds(0, 0, 300, 200);
    auto* N = new TspSkinNotebook(F);
    N->SetParent(F);
    N->SetBounds(0, 0, 200, 150);
    N->Pages()->Add("Audio");
    auto* Outside = new TEdit(F);
    Outside->SetParent(F);
    Outside->SetBounds(210, 10, 80, 20);
    auto* OnDefault = new TEdit(F);
    OnDefault->SetParent(N->Page(0));
    auto* OnAudio = new TEdit(F);
    OnAudio->SetParent(N->Page(1));
    F->Show();
    Pump();
    // Adding "Audio" made that page current, so the first page has to be shown again before its
    // edit can take the focus.
    N->SetPageIndex(0);
    OnDefault->SetFocus();
    ASSERT_EQ(F->ActiveControl(), OnDefault);
    bool PageShownAtExit = false;
    // Records whether the old page was still visible at the moment its edit lost the focus, which
    // is what shows the order of the two steps.
    OnDefault->OnExit = [&](TObject*) { PageShownAtExit = N->Page(0)->Visible(); };
    N->SetPageIndex(1);
    EXPECT_TRUE(PageShownAtExit);
    EXPECT_EQ(F->ActiveControl(), OnAudio);

    // A focus outside the notebook stays where it is.
    Outside->SetFocus();
    N->SetPageIndex(0);
    EXPECT_EQ(F->ActiveControl(), Outside);
    // The exit handler refers to local variables of this test, so the form and its edits are freed
    // before those go out of scope.
    delete F;
}

} // namespace

#include "platform/gui/ImgList.h"

namespace {

TEST_F(SkinNotebookTest, InButtonsModeThePagesUpToTheCurrentOneHaveTheirButtonsAtTheTopTheOthersAtTheBottom) {
    auto* N = MakeNotebook({"Video", "Audio"});
    N->SetBounds(0, 0, 100, 150);
    N->SetPageIndex(1);
    N->SetButtonsMode(true);
    ASSERT_EQ(N->ButtonCount(), 3);
    auto Tops = [N] {
        std::vector<int> T;
        for (int I = 0; I < N->ButtonCount(); ++I)
            T.push_back(N->Button(I)->Top());
        return T;
    };
    // Inside the one-pixel frame, 25 pixels each.
    EXPECT_EQ(Tops(), (std::vector<int>{1, 26, 124}));
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(N->Button(I)->Caption(), N->Pages()->Strings(I));
        EXPECT_EQ(N->Button(I)->Width(), 98);
        EXPECT_EQ(N->Button(I)->SkinDataName, "toolbutton");
    }
    // The page fills what the buttons leave.
    EXPECT_EQ(N->Page(1)->BoundsRect(), (TRect{1, 51, 99, 124}));

    FChanges = 0;
    N->Button(2)->ButtonClick();
    EXPECT_EQ(N->PageIndex(), 2);
    EXPECT_EQ(FChanges, 1);
    // With the last page current all three buttons stack from the top.
    EXPECT_EQ(Tops(), (std::vector<int>{1, 26, 51}));
    N->Button(0)->ButtonClick();
    EXPECT_EQ(N->PageIndex(), 0);
    // Only the first button stays at the top; the other two stack up from the bottom, at 149 - 50
    // = 99 and 149 - 25 = 124.
    EXPECT_EQ(Tops(), (std::vector<int>{1, 99, 124}));
}

TEST_F(SkinNotebookTest, PageButtonsFollowThePagesTheirCaptionsAndImages) {
    auto* Images = new TCustomImageList(FOwner.get(), 8, 8);
    TBitmap Strip;
    // A strip of 16 x 8 holds two images of 8 x 8, so indexes 0 and 1 exist and 5 does not.
    Strip.SetSize(16, 8);
    Images->Add(&Strip, nullptr);
    auto* N = MakeNotebook({"Video"});
    N->Page(1)->ImageIndex = 1;
    N->Page(0)->ImageIndex = 5; // not in the list
    N->SetImages(Images);
    N->SetButtonsMode(true);
    EXPECT_EQ(N->Button(1)->ImageList(), Images);
    EXPECT_EQ(N->Button(1)->ImageIndex(), 1);
    // An index outside the list leaves the button with no image list at all, not just with no
    // image.
    EXPECT_EQ(N->Button(0)->ImageList(), nullptr);
    EXPECT_EQ(N->Button(0)->ImageIndex(), -1);

    N->Pages()->SetStrings(1, "Film");
    EXPECT_EQ(N->Button(1)->Caption(), "Film");
    N->Pages()->Add("Audio");
    ASSERT_EQ(N->ButtonCount(), 3);
    EXPECT_EQ(N->Button(2)->Caption(), "Audio");
    N->Pages()->Delete(0);
    ASSERT_EQ(N->ButtonCount(), 2);
    // "Default" was deleted, so the button of "Film" moves from index 1 to 0.
    EXPECT_EQ(N->Button(0)->Caption(), "Film");
    delete Images;
    // The notebook must drop its pointer when the image list is freed, as the steps below go on
    // changing its pages.
    EXPECT_EQ(N->Images(), nullptr);
    N->Pages()->Clear();
    EXPECT_EQ(N->ButtonCount(), 0);
    N->Pages()->Add("Again");
    N->SetButtonsMode(false);
    EXPECT_EQ(N->ButtonCount(), 0);
    // The buttons are child controls too, so a count of 1 shows that none was left behind.
    EXPECT_EQ(N->ControlCount(), 1); // the page
}

} // namespace

namespace {

TEST_F(SkinNotebookFocusTest, AClickOnAPageButtonShowsItsPage) {
    auto* F = new TForm(FApp.get());
    F->SetBounds(0, 0, 300, 200);
    auto* N = new TspSkinNotebook(F);
    N->SetParent(F);
    N->SetBounds(0, 0, 200, 150);
    N->Pages()->Add("Audio");
    // Adding "Audio" made it current; going back to page 0 gives the click a page to change to.
    N->SetPageIndex(0);
    N->SetButtonsMode(true);
    F->Show();
    Pump();
    // Taken before the click, while the button of page 1 is still at the bottom: its top is 124 in
    // a notebook 150 high, so the click lands at y 134. Afterwards the same button is at 1 + 25 =
    // 26.
    const TPoint P = N->ClientToScreen(TPoint{50, N->Button(1)->Top() + 10});
    Display().Click(P.X, P.Y);
    Pump();
    EXPECT_EQ(N->PageIndex(), 1);
    EXPECT_EQ(N->Button(1)->Top(), 26); // now docked at the top
    delete F;
}

} // namespace
