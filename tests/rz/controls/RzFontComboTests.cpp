// The font combo box and list box: the kinds of family listed, the printer without a printer, recent
// fonts above the separator, names that are not installed, and the preview panel beside the list.
#include "rz/controls/RzFontCombo.h"
#include "tests/rz/controls/RzEditFixture.h"

#include "platform/gui/Edits.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;

// Shared helpers for the font combo box tests; the last tests use the form for a font list box
// instead. What a test finds depends on the fonts the display offers, so counts are compared with
// a count taken earlier rather than with fixed numbers.
class RzFontComboTest : public RzEditFormTest {
protected:
    TRzFontComboBox* Combo() {
        auto* C = new TRzFontComboBox(Form);
        C->SetName("Fonts");
        C->SetBoundsRect(Rect(10, 10, 170, 32));
        C->SetParent(Form);
        // The focus comes after the parent, since a control without one has no window to focus.
        // The keys sent by the tests reach the combo box because of it.
        C->SetFocus();
        Pump();
        return C;
    }
    static bool Has(TStrings* Items, const std::string& Name) { return Items->IndexOf(Name) >= 0; }
    // Opens the list, selects Name with the keyboard and closes it with Enter.
    void Choose(TRzFontComboBox* C, const std::string& Name) {
        C->SetDroppedDown(true);
        Pump();
        // IndexOf gives the first match, so once a font has a copy among the recent ones, that
        // copy is the target. Name must be in the list: a missing one gives -1 and the walk below
        // ends at the top row.
        const int I = C->Items()->IndexOf(Name);
        // No selection is -1 and counts as row 0. Only one of the two loops runs: from row 5 to
        // row 2 it is three presses of Up.
        const int From = std::max(C->ItemIndex(), 0);
        for (int K = From; K < I; ++K)
            Press(VK_DOWN);
        for (int K = I; K < From; ++K)
            Press(VK_UP);
        Press(VK_RETURN);
    }
};

TEST_F(RzFontComboTest, TheFamiliesListedFollowTheFontTypeAndTheSymbolSwitch) {
    auto* C = Combo();
    const int All = C->Items()->Count();
    ASSERT_GT(All, 3);
    EXPECT_TRUE(Has(C->Items(), "Marlett"));
    // Arial is proportional, Courier New has a fixed pitch and Marlett is a symbol font, so the
    // three tell the filters apart. No printer is installed, which leaves the printer type without
    // any of them.
    struct TCase {
        const char* Name;
        TRzFontType Type;
        bool Symbols;
        bool Arial, Courier, Marlett;
    } Cases[] = {
        {"TrueType", ftTrueType, true, true, true, true},
        {"fixed pitch", ftFixedPitch, true, false, true, false},
        {"printer", ftPrinter, true, false, false, false},
        {"no symbol fonts", ftAll, false, true, true, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // One combo box serves all the rows, so both switches are set each time and nothing
        // carries over from the row before.
        C->SetShowSymbolFonts(Case.Symbols);
        C->SetFontType(Case.Type);
        C->HandleNeeded();
        EXPECT_EQ(Has(C->Items(), "Arial"), Case.Arial);
        EXPECT_EQ(Has(C->Items(), "Courier New"), Case.Courier);
        EXPECT_EQ(Has(C->Items(), "Marlett"), Case.Marlett);
    }
}

TEST_F(RzFontComboTest, ThePrinterDeviceFailsWithoutAPrinter) {
    auto* C = Combo();
    C->SetFontName("Arial");
    // Either call may raise the error, so both are inside the block. ADD_FAILURE only records a
    // failure and does not throw, so it cannot end up in the handler below.
    try {
        C->SetFontDevice(fdPrinter);
        C->HandleNeeded();
        ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
        EXPECT_STREQ(E.what(), "There is no default printer currently selected");
    }
}

TEST_F(RzFontComboTest, AChosenFontIsCopiedToTheTopOnceAboveTheSeparator) {
    auto* C = Combo();
    C->SetFontName("Tahoma");
    // Tahoma has to be away from the top, otherwise an index of 0 after choosing would prove
    // nothing.
    ASSERT_GT(C->ItemIndex(), 0);
    const int Count = C->Items()->Count();
    Choose(C, "Courier New");
    EXPECT_EQ(C->ItemIndex(), 0);
    EXPECT_EQ(C->Items()->Get(0), "Courier New");
    // The font is copied, not moved: its row in the sorted part stays, and the list grows by one.
    EXPECT_EQ(C->Items()->Count(), Count + 1);
    // Despite its name, MRUCount is the index of the last recent row: 0 with one recent font and
    // -1 with none.
    EXPECT_EQ(C->Fonts().MRUCount, 0);
    // Chosen again from its place further down: the top copy is selected, no second one made.
    const int Original = C->Items()->Count() - 1 - [&] {
        for (int I = C->Items()->Count() - 1; I > 0; --I)
            if (C->Items()->Get(I) == "Courier New") return C->Items()->Count() - 1 - I;
        return 0;
    }();
    C->SetItemIndex(Original);
    Choose(C, "Courier New");
    EXPECT_EQ(C->Items()->Count(), Count + 1);
    EXPECT_EQ(C->ItemIndex(), 0);
    // The separator runs under the recent fonts in the open list, across the whole row, and under no
    // other row. The selection moves off the recent row so that its focus frame leaves the line alone.
    C->SetDroppedDown(true);
    Pump();
    Press(VK_DOWN);
    // The list box gives a row's rectangle in its own client coordinates, while Pixel reads the
    // screen, so both corners are converted.
    auto ScreenRow = [&](int Index) {
        RECT Row{};
        SendMessage(C->ListHandle(), LB_GETITEMRECT, static_cast<WPARAM>(Index),
                    reinterpret_cast<LPARAM>(&Row));
        POINT TopLeft{Row.left, Row.top}, BottomRight{Row.right, Row.bottom};
        ClientToScreen(C->ListHandle(), &TopLeft);
        ClientToScreen(C->ListHandle(), &BottomRight);
        return TRect(TopLeft.x, TopLeft.y, BottomRight.x, BottomRight.y);
    };
    const TRect Recent = ScreenRow(C->Fonts().MRUCount);
    // The recent font is row 0 and the selection now stands on row 1, so row 2 is the first row
    // free of both the separator and the selection.
    const TRect Later = ScreenRow(C->Fonts().MRUCount + 2);
    // The checks below read the two lowest pixel rows, which must lie inside the row. Bottom is
    // exclusive, so the lowest is Bottom - 1.
    ASSERT_GT(Recent.Height(), 2);
    SavePng("rz_fontcombo.png");
    for (int X = Recent.Left; X < Recent.Right; ++X)
        EXPECT_EQ(Pixel(X, Recent.Bottom - 1), ColorToRGB(clWindowText)) << X;
    EXPECT_NE(Pixel(Recent.Left + 1, Recent.Bottom - 2), ColorToRGB(clWindowText)) << "one line only";
    for (int X : {Later.Left + 1, Later.Right - 2})
        EXPECT_EQ(Pixel(X, Later.Bottom - 1), ColorToRGB(clWindow)) << "no line under a later row, " << X;
    Press(VK_ESCAPE);
    EXPECT_FALSE(C->DroppedDown());
}

TEST_F(RzFontComboTest, RecentFontsAreForgottenWithANewListAndKeptWithinTheirLimit) {
    auto* C = Combo();
    int Chosen = 0;
    // Makes three more choices than the limit allows, if the list is long enough. Taking every
    // second font keeps the choices different, because a font chosen twice would not add a row.
    for (int I = 1; Chosen < TRzFontListCore::kMaxMRUFonts + 3 && I < C->Items()->Count(); I += 2, ++Chosen) {
        C->SetItemIndex(C->Fonts().MRUCount + 1 + I);
        C->SetDroppedDown(true);
        Pump();
        Press(VK_RETURN);
    }
    // The index of the last recent row, so the limit itself is reached and not passed.
    EXPECT_EQ(C->Fonts().MRUCount, TRzFontListCore::kMaxMRUFonts - 1);
    const int Count = C->Items()->Count();
    // Going to another type and back fills the list anew. The same fonts return without the recent
    // copies, so the count falls by exactly the limit.
    C->SetFontType(ftFixedPitch);
    C->SetFontType(ftAll);
    C->HandleNeeded();
    EXPECT_EQ(C->Fonts().MRUCount, -1);
    EXPECT_EQ(C->Items()->Count(), Count - TRzFontListCore::kMaxMRUFonts);
}

TEST_F(RzFontComboTest, AnUnknownNameClearsTheSelection) {
    auto* C = Combo();
    // A known name comes first, so that the unknown one has a selection to clear.
    C->SetFontName("Arial");
    EXPECT_EQ(C->FontName(), "Arial");
    ASSERT_NE(C->GetSelectedFont(), nullptr);
    EXPECT_EQ(C->GetSelectedFont()->Size(), 8);
    C->SetFontName("No Such Font");
    EXPECT_EQ(C->ItemIndex(), -1);
    EXPECT_EQ(C->GetSelectedFont(), nullptr);
}

TEST_F(RzFontComboTest, ThePreviewShowsBesideTheListFollowsTheRowAndHidesOnClose) {
    auto* C = Combo();
    C->SetShowStyle(ssFontPreview);
    C->SetFontName("Arial");
    C->SetDroppedDown(true);
    Pump();
    TRzPreviewFontPanel* Panel = C->Fonts().Panel();
    ASSERT_TRUE(C->Fonts().PreviewShown());
    EXPECT_TRUE(IsWindowVisible(Panel->Handle()));
    RECT W;
    GetWindowRect(Panel->Handle(), &W);
    // The panel overlaps the combo box by one pixel: at a width of 160 it starts 159 pixels from
    // the left edge.
    EXPECT_EQ(W.left, C->ClientToScreen(TPoint(0, 0)).X + C->Width() - 1);
    EXPECT_EQ(Panel->Caption(), "AaBbYyZz");
    EXPECT_EQ(Panel->Font()->Name(), "Arial");
    const int Arial = C->Items()->IndexOf("Arial");
    Press(VK_DOWN);
    Pump();
    // The preview follows the highlighted row while the list is still open, before Enter confirms
    // anything.
    EXPECT_EQ(Panel->Font()->Name(), C->Items()->Get(Arial + 1));
    SavePng("rz_fontcombo_preview.png");
    Press(VK_ESCAPE);
    EXPECT_FALSE(C->Fonts().PreviewShown());
    EXPECT_FALSE(IsWindowVisible(Panel->Handle()));
}

TEST_F(RzFontComboTest, APreviewEditGivesItsSelectionOrItsFirstTenCharacters) {
    auto* C = Combo();
    auto* Edit = Child<TEdit>(Form, "Sample", Rect(10, 60, 170, 81));
    Edit->SetText("The quick brown fox");
    C->SetPreviewEdit(Edit);
    // The list stays closed here, so the text is refreshed by hand; opening the list does this by
    // itself.
    C->Fonts().UpdatePreviewText();
    // The ten characters include the space after "quick".
    EXPECT_EQ(C->Fonts().Panel()->Caption(), "The quick ");
    // Positions count from 0, so 4 is the "q", and five characters make the word.
    Edit->SetSelStart(4);
    Edit->SetSelLength(5);
    C->Fonts().UpdatePreviewText();
    EXPECT_EQ(C->Fonts().Panel()->Caption(), "quick");
    // The combo box must drop its pointer when the edit is destroyed.
    delete Edit;
    EXPECT_EQ(C->PreviewEdit(), nullptr);
}

// An edit owned by another component tells the font control when it goes: the next preview shows the
// sample text and reads nothing of the freed edit.
TEST_F(RzFontComboTest, APreviewEditOfAnotherOwnerIsForgottenWhenItGoes) {
    auto* C = Combo();
    C->SetShowStyle(ssFontPreview);
    C->SetFontName("Arial");
    // This owner has no tie to the form or the combo box, so the edit can be destroyed while both
    // live on.
    auto Owner = std::make_unique<TComponent>(nullptr);
    auto* Edit = new TEdit(Owner.get());
    Edit->SetParent(Form);
    Edit->SetBoundsRect(Rect(10, 60, 170, 81));
    Edit->SetText("Owned elsewhere");
    C->SetPreviewEdit(Edit);
    C->SetDroppedDown(true);
    Pump();
    EXPECT_EQ(C->Fonts().Panel()->Caption(), "Owned else");
    Press(VK_ESCAPE);
    // Frees the edit with the list closed; opening it again below makes the combo box build its
    // preview text without it.
    Owner.reset();
    EXPECT_EQ(C->PreviewEdit(), nullptr);
    C->SetDroppedDown(true);
    Pump();
    EXPECT_EQ(C->Fonts().Panel()->Caption(), "AaBbYyZz");
    Press(VK_ESCAPE);
}

TEST_F(RzFontComboTest, ThePreviewTakesItsSizeAndFontSizeFromTheControl) {
    auto* C = Combo();
    EXPECT_EQ(C->PreviewFontSize(), 36);
    EXPECT_EQ(C->PreviewHeight(), 65);
    EXPECT_EQ(C->PreviewWidth(), 260);
    C->SetShowStyle(ssFontPreview);
    C->SetFontName("Arial");
    // All three are changed before the list opens, and the panel is measured while it shows.
    C->SetPreviewFontSize(20);
    C->SetPreviewHeight(40);
    C->SetPreviewWidth(150);
    C->SetDroppedDown(true);
    Pump();
    // The same panel serves later openings too, so this pointer is used again after the list has
    // been closed and reopened.
    TRzPreviewFontPanel* Panel = C->Fonts().Panel();
    RECT W;
    GetWindowRect(Panel->Handle(), &W);
    EXPECT_EQ(W.right - W.left, 150);
    EXPECT_EQ(W.bottom - W.top, 40);
    EXPECT_EQ(Panel->Font()->Size(), 20);
    EXPECT_EQ(Panel->Caption(), "AaBbYyZz");
    SavePng("rz_fontcombo_preview_small.png");
    Press(VK_ESCAPE);
    // A panel narrower than the sample shows a shorter one.
    C->SetPreviewWidth(60);
    C->SetDroppedDown(true);
    Pump();
    EXPECT_EQ(Panel->Caption(), "AaBbYy");
    Press(VK_ESCAPE);
}

TEST_F(RzFontComboTest, TheListBoxGivesItsSelectedFontAndSelectsOneByName) {
    auto* L = Child<TRzFontListBox>(Form, "FontList", Rect(10, 40, 200, 200));
    L->HandleNeeded();
    EXPECT_EQ(L->GetSelectedFont(), nullptr);
    L->Fonts().FontSize = 12;
    L->Fonts().FontStyle = TFontStyles{fsBold};
    TFont Wanted;
    Wanted.SetName("Courier New");
    // Only the name is taken from Wanted. The size and style of the font handed back are those set
    // in Fonts() above, 12 and bold.
    L->SetSelectedFont(&Wanted);
    EXPECT_EQ(L->FontName(), "Courier New");
    TFont* F = L->GetSelectedFont();
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(F->Name(), "Courier New");
    EXPECT_EQ(F->Size(), 12);
    EXPECT_EQ(F->Style(), TFontStyles{fsBold});
}

TEST_F(RzFontComboTest, TheListBoxRecordsRecentFontsOnlyWhenAskedTo) {
    auto* L = Child<TRzFontListBox>(Form, "FontList", Rect(10, 40, 200, 200));
    L->HandleNeeded();
    const int Count = L->GetItems()->Count();
    ASSERT_GT(Count, 3);
    L->SetFontName("Courier New");
    // Without MaintainMRUFonts the call leaves the list as it is, so the same call can be repeated
    // below with the switch on.
    L->AddFontToMRUList();
    EXPECT_EQ(L->GetItems()->Count(), Count);
    L->Fonts().MaintainMRUFonts = true;
    L->AddFontToMRUList();
    EXPECT_EQ(L->GetItems()->Count(), Count + 1);
    // The selection moves to the new copy at the top, so the selected name stays the same although
    // the row differs.
    EXPECT_EQ(L->ItemIndex(), 0);
    EXPECT_EQ(L->FontName(), "Courier New");
}

} // namespace
