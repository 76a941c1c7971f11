// The font and colour pickers: the colours listed per style (combo and list box alike, sorted too),
// the custom colour and the selection sentinel, the font filter and the sizes over a recording font
// enumerator, the size value, the most-recently-used order, the font lists filled with their window,
// the custom colour through the dialog's hook, and pictures of them open.

#include "skin/boxes/SkinPickerComboBoxes.h"
#include "skin/boxes/SkinPickerListBoxes.h"
#include "tests/skin/boxes/BoxTestSupport.h"

#include "platform/core/Text.h"
#include "platform/win/Keys.h"
#include "skin/model/ResourceStrData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace skin_boxes_test {
namespace {

// ---- a font enumerator with made-up families ----------------------------------------------------------

struct TFakeFace {
    const char* Name;
    win::BYTE CharSet;
    // Font type bits as handed to the callback, kTT or kRaster here.
    win::DWORD Type;
    win::BYTE Pitch;
    win::LONG Height = 0, Leading = 0; // of a raster face, for its size
};

// The list lives in a function static because FakeEnumerate is a plain function and has no way to
// reach the fixture that fills it.
std::vector<TFakeFace>& FakeFaces() {
    static std::vector<TFakeFace> Faces;
    return Faces;
}

// Follows the calling pattern of EnumFontFamilies: a null family reports every face, a name
// reports each face that matches it without regard to case. The callback's 0 stops the walk and is
// returned; with no match the result stays 1.
int FakeEnumerate(win::HDC, const char* Family, win::FONTENUMPROC Proc, win::LPARAM Data) {
    int Result = 1;
    for (const TFakeFace& F : FakeFaces()) {
        if (Family && !SameText(Family, F.Name)) continue;
        win::LOGFONT L;
        std::strncpy(L.lfFaceName, F.Name, sizeof L.lfFaceName - 1);
        L.lfCharSet = F.CharSet;
        L.lfPitchAndFamily = F.Pitch;
        L.lfHeight = F.Height;
        win::NEWTEXTMETRIC M;
        // The callback can get a bitmap face's size from the height less this leading, so both
        // values have to be passed on.
        M.tmInternalLeading = F.Leading;
        Result = Proc(&L, &M, F.Type, Data);
        if (Result == 0) break;
    }
    return Result;
}

constexpr win::DWORD kTT = win::TRUETYPE_FONTTYPE, kRaster = win::RASTER_FONTTYPE;

// Base of the picker tests. It swaps two global hooks, the font enumerator and the colour dialog,
// for predictable ones, so that the lists do not depend on the machine's fonts and no dialog
// opens. Both are put back in TearDown.
class PickerTest : public DropDownTest {
protected:
    void SetUp() override {
        DropDownTest::SetUp();
        // Saved before it is overwritten; TearDown restores it, and the picture test uses it to
        // list the machine's own families.
        FSavedEnumerator = FontFamilyEnumerator();
        FontFamilyEnumerator() = &FakeEnumerate;
        // The faces are out of alphabetical order, so a sorted list proves that the picker sorts.
        // Courier comes four times, once in capitals, and has to end up as one family with several
        // sizes. Symbolic and Terminal carry the symbol and OEM character sets, and Mono Sans is
        // the one TrueType face with a fixed pitch.
        FakeFaces() = {
            {"Verdana", win::ANSI_CHARSET, kTT, win::VARIABLE_PITCH},
            {"Courier", win::ANSI_CHARSET, kRaster, win::FIXED_PITCH, 13, 3},
            {"Courier", win::ANSI_CHARSET, kRaster, win::FIXED_PITCH, 16, 3},
            {"COURIER", win::ANSI_CHARSET, kRaster, win::FIXED_PITCH, 13, 3},
            {"Courier", win::ANSI_CHARSET, kRaster, win::FIXED_PITCH, 20, 4},
            {"Symbolic", win::SYMBOL_CHARSET, kTT, win::VARIABLE_PITCH},
            {"Terminal", win::OEM_CHARSET, kRaster, win::FIXED_PITCH, 12, 0},
            {"Mono Sans", win::ANSI_CHARSET, kTT, win::FIXED_PITCH},
            {"Arial", win::ANSI_CHARSET, kTT, win::VARIABLE_PITCH},
        };
        // Logs the colour it is opened with as six hex digits, so 0x00FF80 becomes "dialog
        // 00FF80", and notes the skin it was given. Without a DialogAnswer it returns false and
        // leaves Colour alone, like a cancelled dialog.
        SkinColorDialog() = [this](TspSkinData* Skin, TColor& Colour) {
            Log.Add("dialog " + IntToHex(static_cast<std::uint32_t>(Colour), 6));
            DialogSkin = Skin;
            if (!DialogAnswer) return false;
            Colour = *DialogAnswer;
            return true;
        };
    }
    void TearDown() override {
        // The hook captures this fixture, so it must not outlive the test.
        SkinColorDialog() = nullptr;
        FontFamilyEnumerator() = FSavedEnumerator;
        DropDownTest::TearDown();
    }
    // Copies the items in list order, so one comparison covers both content and order.
    static std::vector<std::string> Names(TStrings* S) {
        std::vector<std::string> V;
        for (int I = 0; I < S->Count(); ++I)
            V.push_back(S->Get(I));
        return V;
    }
    // Creates a picker without a skin description and forces its window at once, because the lists
    // are filled when the window exists.
    template <class T> T* Picker(TRect R = TRect{10, 10, 170, 30}) {
        auto* C = Make<T>("", R);
        C->HandleNeeded();
        Pump();
        return C;
    }
    // The colour the replaced dialog returns; empty means that the user cancels.
    std::optional<TColor> DialogAnswer;
    // The skin passed to the latest dialog call.
    TspSkinData* DialogSkin = nullptr;
    TspEnumFontFamilies FSavedEnumerator = nullptr;
};

// ---- colours -------------------------------------------------------------------------------------------

struct TStyleCase {
    const char* Name;
    TspColorBoxStyle Style;
    int Count;
    // A picker with an empty list is expected to be disabled.
    bool Enabled;
    // Name expected at index 0; null for an empty list, where there is nothing to ask for.
    const char* First;
};

// The groups hold 16 standard, 4 extended and 30 system colours. The special entries clNone and
// clDefault belong to the system group: without it spcbIncludeNone adds nothing and the count
// stays 16, with it the two give 30 + 2 = 32. Pretty names change the spelling and add no item.
const TStyleCase kStyleCases[] = {
    {"the default: 16 + 4 + 30", kDefaultColorBoxStyle, 50, true, "clBlack"},
    {"standard with clNone but no system colours",
     {spcbStandardColors, spcbIncludeNone},
     16,
     true,
     "clBlack"},
    {"system colours with both specials",
     {spcbSystemColors, spcbIncludeNone, spcbIncludeDefault},
     32,
     true,
     "clActiveBorder"},
    {"extended, pretty", {spcbExtendedColors, spcbPrettyNames}, 4, true, "Money Green"},
    {"nothing", {}, 0, false, nullptr},
    {"the custom item alone", {spcbCustomColor}, 1, true, "Custom..."},
    {"pretty names alone", {spcbPrettyNames}, 0, false, nullptr},
};

// Works on either picker, since the combo and the list box offer the same methods. The styles are
// set one after another on one control, so each row also checks that the previous list was cleared
// and that Enabled comes back after an empty one.
template <class T> void CheckStyles(T* C) {
    for (const TStyleCase& S : kStyleCases) {
        SCOPED_TRACE(S.Name);
        C->SetExStyle(S.Style);
        EXPECT_EQ(C->Items()->Count(), S.Count);
        EXPECT_EQ(C->Enabled(), S.Enabled);
        if (S.First) EXPECT_EQ(C->GetColorName(0), S.First);
    }
    // The default style asks for neither special entry, so no item may map to clNone or clDefault.
    C->SetExStyle(kDefaultColorBoxStyle);
    for (int I = 0; I < C->Items()->Count(); ++I) {
        EXPECT_NE(C->GetColor(I), clNone);
        EXPECT_NE(C->GetColor(I), clDefault);
    }
    C->SetExStyle({spcbStandardColors, spcbSystemColors, spcbIncludeNone});
    // clNone has its alphabetical place among the system colours, directly behind clMenuText, and
    // not at the top of the list.
    const int None = C->Items()->IndexOf("clNone");
    ASSERT_GT(None, 0);
    EXPECT_EQ(C->GetColorName(None - 1), "clMenuText");
    EXPECT_EQ(C->GetColor(None), clNone);
    // A pretty name loses the "cl" and gets a space before each later capital, which turns
    // cl3DDkShadow into "3 D Dk Shadow".
    C->SetExStyle({spcbSystemColors, spcbPrettyNames});
    EXPECT_GE(C->Items()->IndexOf("3 D Dk Shadow"), 0);
    EXPECT_GE(C->Items()->IndexOf("Gradient Active Caption"), 0);
}

TEST_F(PickerTest, ColoursListedPerStyleInTheComboAndTheList) {
    {
        SCOPED_TRACE("combo box");
        CheckStyles(Picker<TspSkinColorComboBox>());
    }
    {
        SCOPED_TRACE("list box");
        CheckStyles(Picker<TspSkinColorListBox>(TRect{10, 50, 170, 250}));
    }
}

// Walks one picker through a listed colour, an unlisted one without and with the custom item, a
// rebuild and the sentinel. The steps build on each other: the custom colour set in the middle is
// still expected at the end.
template <class T> void CheckSelected(T* C) {
    C->SetExStyle(kDefaultColorBoxStyle);
    C->SetSelected(clRed);
    EXPECT_EQ(C->ItemIndex(), 9);
    EXPECT_EQ(C->Selected(), clRed);
    C->SetSelected(0x123456);
    EXPECT_EQ(C->ItemIndex(), -1) << "no custom item";
    EXPECT_EQ(C->Selected(), kNoColor);
    // The custom item takes index 0 and moves the others down by one, so 50 items become 51.
    C->SetExStyle(kDefaultColorBoxStyle + spcbCustomColor);
    EXPECT_EQ(C->Items()->Count(), 51);
    // The same unlisted colour now has somewhere to go: it is stored in the custom item, which
    // becomes the selected one.
    C->SetSelected(0x123456);
    EXPECT_EQ(C->ItemIndex(), 0);
    EXPECT_EQ(C->GetColor(0), 0x123456);
    EXPECT_EQ(C->Selected(), 0x123456);
    C->SetSelected(clLime);
    // Changing the style rebuilds the list under new names, so the selection has to be found again
    // by its colour and not by its text.
    C->SetExStyle(kDefaultColorBoxStyle + spcbCustomColor + spcbPrettyNames);
    EXPECT_EQ(C->Selected(), clLime) << "a rebuild keeps the selected colour";
    EXPECT_EQ(C->GetColor(0), 0x123456) << "and the custom colour";
    C->SetSelected(kNoColor);
    EXPECT_EQ(C->ItemIndex(), -1);
    EXPECT_EQ(C->GetColor(0), 0x123456) << "the sentinel never becomes the custom colour";
}

TEST_F(PickerTest, SelectedFindsTheColourOrTakesTheCustomItem) {
    {
        SCOPED_TRACE("combo box");
        CheckSelected(Picker<TspSkinColorComboBox>());
    }
    {
        SCOPED_TRACE("list box");
        CheckSelected(Picker<TspSkinColorListBox>(TRect{10, 50, 170, 250}));
    }
    // Without a window the colour is kept until there is one.
    auto* C = new TspSkinColorComboBox(FOwner.get());
    C->SetSelected(clNavy);
    EXPECT_EQ(C->Selected(), clNavy);
    // The control was created without a parent and so had no list to search; its window brings the
    // list, and the kept colour is then found in it.
    C->SetParent(FHost);
    C->HandleNeeded();
    EXPECT_EQ(C->Selected(), clNavy);
    EXPECT_EQ(C->Text(), "clNavy");
}

TEST_F(PickerTest, ASortedColourListKeepsEachColourInItsGroup) {
    auto* L = Picker<TspSkinColorListBox>(TRect{10, 50, 170, 250});
    L->SetSorted(true);
    L->SetExStyle({spcbStandardColors, spcbExtendedColors, spcbCustomColor});
    const std::vector<std::string> N = Names(L->Items());
    // 16 standard, 4 extended and the custom item.
    ASSERT_EQ(N.size(), 21u);
    EXPECT_EQ(N[0], "Custom...") << "the custom item stays first";
    // The check starts at the second item because the custom item is exempt from the sorting; the
    // comparison ignores case.
    EXPECT_TRUE(std::is_sorted(N.begin() + 1, N.end(), [](const std::string& A, const std::string& B) {
        return CompareText(A, B) < 0;
    }));
    for (const char* Name : {"clAqua", "clMoneyGreen", "clWhite", "clMedGray"})
        EXPECT_GE(L->Items()->IndexOf(Name), 1) << Name;
    for (const char* Name : {"clActiveBorder", "cl3DDkShadow", "clBtnFace"})
        EXPECT_EQ(L->Items()->IndexOf(Name), -1) << Name << " is a system colour";
    // With another group chosen, the sorted list must still pair each name with its own group: the
    // 30 system colours and none of the standard ones.
    L->SetExStyle({spcbSystemColors});
    EXPECT_EQ(L->Items()->Count(), 30);
    EXPECT_EQ(L->Items()->IndexOf("clBlack"), -1);
    // A digit sorts before the letters, which puts this name first.
    EXPECT_EQ(L->GetColorName(0), "cl3DDkShadow");
}

// ---- fonts ---------------------------------------------------------------------------------------------

TEST_F(PickerTest, TheFontFilterTable) {
    struct TCase {
        const char* Name;
        TspFontListOptions Options;
        std::vector<std::string> Families;
    };
    // Each row gives the families expected, sorted, from the nine faces. Options combine as a
    // logical and: fixed pitch leaves Courier, Mono Sans and Terminal, and scalable then leaves
    // Mono Sans. TrueType only and scalable only agree here because every fake face is either
    // TrueType or raster.
    const std::vector<TCase> Cases = {
        {"none", {}, {"Arial", "Courier", "Mono Sans", "Symbolic", "Terminal", "Verdana"}},
        {"ANSI only", {foAnsiOnly}, {"Arial", "Courier", "Mono Sans", "Verdana"}},
        {"TrueType only", {foTrueTypeOnly}, {"Arial", "Mono Sans", "Symbolic", "Verdana"}},
        {"fixed pitch only", {foFixedPitchOnly}, {"Courier", "Mono Sans", "Terminal"}},
        {"no OEM", {foNoOEMFonts}, {"Arial", "Courier", "Mono Sans", "Symbolic", "Verdana"}},
        {"OEM only", {foOEMFontsOnly}, {"Terminal"}},
        {"scalable only", {foScalableOnly}, {"Arial", "Mono Sans", "Symbolic", "Verdana"}},
        {"no symbol", {foNoSymbolFonts}, {"Arial", "Courier", "Mono Sans", "Terminal", "Verdana"}},
        {"fixed and scalable", {foFixedPitchOnly, foScalableOnly}, {"Mono Sans"}},
    };
    auto* C = Picker<TspSkinFontComboBox>();
    auto* L = Picker<TspSkinFontListBox>(TRect{10, 50, 170, 250});
    for (const TCase& T : Cases) {
        // Both pickers get the same options and must agree, so a filter rule changed for one of
        // them fails here.
        SCOPED_TRACE(T.Name);
        C->SetOptions(T.Options);
        L->SetOptions(T.Options);
        EXPECT_EQ(Names(C->Items()), T.Families);
        EXPECT_EQ(Names(L->Items()), T.Families);
    }
    // Type bits, plus 256 unless the family is a symbol font.
    C->SetOptions({});
    // The object slot carries a number and no pointer: 4 is the TrueType bit and 1 the raster bit.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(C->GetObject(C->Items()->IndexOf("Arial"))), 4 + 256);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(C->GetObject(C->Items()->IndexOf("Symbolic"))), 4);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(C->GetObject(C->Items()->IndexOf("Courier"))), 1 + 256);
    // No printer: its part adds nothing and raises nothing.
    C->SetDevice(fdPrinter);
    EXPECT_EQ(C->Items()->Count(), 0);
    // The screen part still gives its six families when the printer part gives none.
    C->SetDevice(fdBoth);
    EXPECT_EQ(C->Items()->Count(), 6);
}

TEST_F(PickerTest, SizesOfAScalableAndOfABitmapFace) {
    auto* C = Picker<TspSkinFontSizeComboBox>();
    int Clicks = 0;
    C->OnClick = [&](TObject*) { ++Clicks; };
    // Lower case on purpose: the name must match Verdana whatever its case. A TrueType face has no
    // sizes of its own, so the fixed series is listed.
    C->SetFontName("verdana");
    EXPECT_EQ(Names(C->Items()), (std::vector<std::string>{"8", "9", "10", "11", "12", "14", "16", "18", "20",
                                                           "22", "24", "26", "28", "36", "48", "72"}));
    EXPECT_EQ(Clicks, 1);
    // The faces give (13 - 3), (16 - 3), (13 - 3) and (20 - 4) pixels at 96 per inch.
    C->SetFontName("Courier");
    // Pixels become points by 72 / 96: 10 gives 7.5, shown as 8, 13 gives 9.75, shown as 10, and
    // 16 gives 12. The second face of 10 pixels adds no second entry.
    EXPECT_EQ(Names(C->Items()), (std::vector<std::string>{"8", "10", "12"}));
    C->SetFontName("");
    EXPECT_EQ(C->Items()->Count(), 0);
    EXPECT_EQ(Clicks, 2) << "nothing for an empty name";
}

TEST_F(PickerTest, TheSizeValueTable) {
    auto* C = Picker<TspSkinFontSizeComboBox>();
    C->SetFontName("Verdana");
    EXPECT_EQ(C->GetSizeValue(), 0) << "fixed style, nothing chosen";
    // Index 5 of the fixed series 8, 9, 10, 11, 12, 14.
    C->SetItemIndex(5);
    EXPECT_EQ(C->GetSizeValue(), 14);
    // In the edit style the value is read from the text. One leading minus and digits are
    // accepted; anything else, a leading space included, makes the whole value 0.
    C->SetStyle(spcbEditStyle);
    const std::pair<const char*, int> Cases[] = {{"12", 12}, {"", 0},    {"-", 0},   {"1-2", 0},
                                                 {"1a", 0},  {"-5", -5}, {"--5", 0}, {" 5", 0}};
    for (const auto& [Text, Value] : Cases) {
        C->SetText(Text);
        EXPECT_EQ(C->GetSizeValue(), Value) << '"' << Text << '"';
    }
}

TEST_F(PickerTest, AnMRUEntryMovesToTheTopAsItIsSpelt) {
    auto* C = Picker<TspSkinMRUComboBox>();
    for (const char* S : {"alpha", "Beta", "gamma", ""})
        C->AddMRUItem(S);
    // Each new entry goes on top, so the order is the reverse of the adding, and the empty string
    // is not taken.
    EXPECT_EQ(Names(C->Items()), (std::vector<std::string>{"gamma", "Beta", "alpha"}));
    C->AddMRUItem("BETA");
    // The match ignores case, and the entry keeps the spelling it already had in the list.
    EXPECT_EQ(Names(C->Items()), (std::vector<std::string>{"Beta", "gamma", "alpha"}));
    EXPECT_EQ(C->Text(), "") << "the field is left alone";
}

TEST_F(PickerTest, FontListsAreFilledWithTheirWindowAndFontNameIgnoresCase) {
    auto* C = new TspSkinFontComboBox(FOwner.get());
    C->SetText("arial");
    EXPECT_EQ(C->Items()->Count(), 0);
    // Attached after SetText, so the empty log below shows that filling the list and adopting the
    // spelling "Arial" raise no event.
    C->OnChange = Log.Notify("OnChange");
    C->SetParent(FHost);
    C->SetBounds(10, 10, 160, 20);
    C->HandleNeeded();
    // Nine faces, but six distinct families.
    EXPECT_EQ(C->Items()->Count(), 6);
    EXPECT_EQ(C->FontName(), "Arial") << "the text set before the window, in the list's spelling";
    EXPECT_TRUE(Log.Events.empty());
    C->SetFontName("MONO SANS");
    EXPECT_EQ(C->FontName(), "Mono Sans");
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"OnChange"}));
    // Only TrueType families now: Mono Sans stays, and nothing fires.
    Log.Clear();
    // The option rebuilds the list. Mono Sans is a TrueType face and survives, so the selection is
    // restored without an event.
    C->SetTrueTypeOnly(true);
    EXPECT_EQ(C->FontName(), "Mono Sans");
    EXPECT_TRUE(Log.Events.empty());

    // The list box, with a skin too.
    auto* L = Make<TspSkinFontListBox>("lb", TRect{10, 50, 170, 250});
    L->OnListBoxClick = Log.Notify("OnListBoxClick");
    L->HandleNeeded();
    // The list inside is a control with a window of its own, which is forced separately.
    L->ListBox()->HandleNeeded();
    Pump();
    EXPECT_EQ(L->Items()->Count(), 6);
    EXPECT_EQ(L->FontName(), "");
    L->SetFontName("courier");
    EXPECT_EQ(L->FontName(), "Courier");
    EXPECT_EQ(Log.Count("OnListBoxClick"), 1);
    // Courier is a raster face and drops out of the rebuilt list. Here the selection really
    // changes, so the click event fires a second time.
    L->SetTrueTypeOnly(true);
    EXPECT_NE(L->FontName(), "Courier") << "the family went";
    EXPECT_EQ(Log.Count("OnListBoxClick"), 2);
}

// ---- the custom colour ---------------------------------------------------------------------------------

TEST_F(PickerTest, TheCustomItemOpensTheColourDialog) {
    auto* C = Picker<TspSkinColorComboBox>();
    C->SetSkinData(FSkin);
    C->SetExStyle(kDefaultColorBoxStyle + spcbCustomColor);
    // The colour is not among the listed ones, so it lands in the custom item, and the dialog is
    // expected to open with it.
    C->SetSelected(0x00FF80);
    C->OnClick = Log.Notify("OnClick");
    C->OnChange = Log.Notify("OnChange");
    Focus(C);
    // Open the list with the button and click the custom item: the dialog has the custom colour.
    DialogAnswer = 0x336699;
    // Cleared after the setup and the focus change, so that the exact event list below covers the
    // two clicks alone.
    Log.Clear();
    const TPoint B = C->ClientToScreen(TPoint{C->ButtonRect().Left + 2, C->ButtonRect().Top + 2});
    ClickAt(B.X, B.Y);
    ASSERT_TRUE(C->IsPopupVisible());
    const TPoint Custom = Row(C, 0);
    ClickAt(Custom.X, Custom.Y);
    EXPECT_FALSE(C->IsPopupVisible());
    // Picking the item reports a click first, then the dialog opens with the old custom colour.
    // Accepting it stores the new colour and reports OnClick and OnChange.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"OnClick", "dialog 00FF80", "OnClick", "OnChange"}));
    EXPECT_EQ(DialogSkin, FSkin);
    EXPECT_EQ(C->Selected(), 0x336699);
    // Enter on the custom item asks again; a cancelled dialog changes nothing.
    DialogAnswer.reset();
    Log.Clear();
    Key(win::VK_RETURN);
    // The dialog now starts from the colour accepted before, and a cancel raises neither event.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"dialog 336699"}));
    EXPECT_EQ(C->Selected(), 0x336699);

    // The list box: a double click on another item opens nothing, on the custom item it does.
    auto* L = Make<TspSkinColorListBox>("", TRect{200, 10, 360, 210});
    L->HandleNeeded();
    L->SetExStyle(kDefaultColorBoxStyle + spcbCustomColor);
    L->OnListBoxClick = Log.Notify("OnListBoxClick");
    Pump();
    Log.Clear();
    DialogAnswer = 0x445566;
    // Screen point in the vertical middle of a row, 30 pixels in from its left edge.
    const auto RowOf = [L](int I) {
        const TRect R = L->ListBox()->ItemRect(I);
        return L->ListBox()->ClientToScreen(TPoint{R.Left + 30, (R.Top + R.Bottom) / 2});
    };
    TPoint P = RowOf(2);
    Display().DoubleClick(P.X, P.Y);
    Pump();
    // The two colours tested for are the custom item's present one and the prepared answer;
    // neither may have reached the dialog.
    EXPECT_EQ(Log.Count("dialog 000000") + Log.Count("dialog 445566"), 0);
    P = RowOf(0);
    Display().DoubleClick(P.X, P.Y);
    Pump();
    // No custom colour was set on this list box, so its dialog opens with 000000.
    EXPECT_EQ(Log.Count("dialog 000000"), 1);
    EXPECT_EQ(L->GetColor(0), 0x445566);
    EXPECT_EQ(Log.Events.back(), "OnListBoxClick");
    Log.Clear();
    DialogAnswer = 0x010203;
    Key(win::VK_RETURN);
    // Enter takes the same path as the double click and starts from the colour just stored.
    EXPECT_EQ(Log.Count("dialog 445566"), 1);
    EXPECT_EQ(L->GetColor(0), 0x010203);
}

TEST_F(PickerTest, TheCustomItemTakesTheSkinsText) {
    // A local object to which the skin is given a pointer, so the skin must be detached from it
    // before the test ends.
    TspResourceStrData Strings(nullptr);
    Strings.ResStrings()->Clear();
    Strings.ResStrings()->Add("CUSTOMCOLOR=Other colour");
    FSkin->SetResourceStrData(&Strings);
    auto* C = Make<TspSkinColorComboBox>("cb", TRect{10, 10, 170, 30});
    C->SetExStyle({spcbCustomColor, spcbStandardColors});
    C->HandleNeeded();
    C->SetExStyle({spcbCustomColor, spcbStandardColors});
    EXPECT_EQ(C->GetColorName(0), "Other colour");
    FSkin->SetResourceStrData(nullptr);
    // The item's text is looked up when the list is built, so a new style is needed for the
    // built-in wording to appear.
    C->SetExStyle({spcbCustomColor});
    EXPECT_EQ(C->GetColorName(0), "Custom...");
}

// ---- looks -----------------------------------------------------------------------------------------

TEST_F(PickerTest, SwatchesAndTheScalableSignAsDrawn) {
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(100, 20);
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(TRect{0, 0, 100, 20});
    // A combo item of 20 pixels: the swatch (1,1)-(19,19); a list item: (2,2)-(18,18).
    DrawColorItem(B.Canvas(), TRect{0, 0, 100, 20}, clRed, "clRed", true, 1, false);
    EXPECT_EQ(B.Canvas()->Pixels(1, 1), clRed);
    // The rectangle's right and bottom edges are exclusive: 18 is the last painted pixel and 19 is
    // background again.
    EXPECT_EQ(B.Canvas()->Pixels(18, 18), clRed);
    EXPECT_EQ(B.Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(B.Canvas()->Pixels(19, 10), clWhite);
    DrawColorItem(B.Canvas(), TRect{0, 0, 100, 20}, clBlue, "", false, 2, true);
    EXPECT_EQ(B.Canvas()->Pixels(2, 2), clBlue);
    EXPECT_EQ(B.Canvas()->Pixels(97, 17), clBlue) << "without names the whole item";
    EXPECT_EQ(B.Canvas()->Pixels(98, 18), clWhite);
    // The scalable sign: a grey T at (0, 3), a black one 4 further right and down.
    B.Canvas()->Brush()->SetColor(clWhite);
    // Wipes the blue item, which would otherwise show through at the pixels tested next.
    B.Canvas()->FillRect(TRect{0, 0, 100, 20});
    DrawFontItem(B.Canvas(), TRect{0, 0, 100, 20}, "Arial", kTT, false);
    EXPECT_EQ(B.Canvas()->Pixels(0, 3), TColor(0x808080));
    EXPECT_EQ(B.Canvas()->Pixels(3, 10), TColor(0x808080)) << "the grey stem";
    EXPECT_EQ(B.Canvas()->Pixels(7, 7), clBlack) << "the black bar";
    EXPECT_EQ(B.Canvas()->Pixels(8, 15), clBlack) << "the black stem";
    EXPECT_EQ(B.Canvas()->Pixels(11, 9), clBlack) << "the right serif";
    // The serif reaches down to y = 9 and not 10, so redrawing the sign with inclusive lines would
    // fail here.
    EXPECT_EQ(B.Canvas()->Pixels(11, 10), clWhite) << "each line leaves out its end point";
    B.Canvas()->FillRect(TRect{0, 0, 100, 20});
    DrawFontItem(B.Canvas(), TRect{0, 0, 100, 20}, "Courier", kRaster, false);
    // The same pixel held the grey stem for the TrueType face.
    EXPECT_EQ(B.Canvas()->Pixels(3, 10), clWhite) << "no sign for a bitmap face";
}

TEST_F(PickerTest, PicturesOfThePickersOpen) {
    FontFamilyEnumerator() = FSavedEnumerator; // the machine's own families
    // Room for all five pickers and for the opened lists; the saved screen area has the same size.
    FHost->SetBounds(0, 0, 560, 330);
    Pump();
    auto* F = Make<TspSkinFontComboBox>("cb", TRect{10, 10, 190, 30});
    F->HandleNeeded();
    // A machine may report no families at all, in which case the name stays empty.
    F->SetFontName(F->Items()->Count() > 0 ? F->Items()->Get(0) : "");
    auto* C = Make<TspSkinColorComboBox>("cb", TRect{200, 10, 370, 30});
    C->HandleNeeded();
    C->SetExStyle(kDefaultColorBoxStyle + spcbCustomColor + spcbPrettyNames);
    C->SetSelected(clTeal);
    auto* S = Make<TspSkinFontSizeComboBox>("cb", TRect{380, 10, 440, 30});
    S->HandleNeeded();
    // The sizes shown belong to the font chosen in the first picker.
    S->SetFontName(F->FontName());
    auto* FL = Make<TspSkinFontListBox>("lb", TRect{10, 180, 190, 320});
    FL->HandleNeeded();
    FL->ListBox()->HandleNeeded();
    auto* CL = Make<TspSkinColorListBox>("", TRect{380, 180, 550, 320});
    CL->HandleNeeded();
    CL->SetSelected(clYellow);
    Pump();
    C->DropDown();
    Pump();
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 560, 330}, "pickers_colour_open");
    // The colour list is closed before the font list opens, so each picture shows one open list.
    C->CloseUp(false);
    F->DropDown();
    Pump();
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 560, 330}, "pickers_font_open");
    EXPECT_TRUE(F->IsPopupVisible());
}

} // namespace
} // namespace skin_boxes_test
