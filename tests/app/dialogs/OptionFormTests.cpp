// The options dialog against drives named in a scratch Drives.ini and an engine with a few language
// names: the drive and language lists, the name previews, what OK writes and what the other ways out
// leave alone.
#include "app/VantlorSettings.h"
#include "app/dialogs/OptionFrm.h"
#include "platform/core/Files.h"
#include "platform/gui/DialogList.h"
#include "platform/gui/ImgList.h"
#include "rz/base/RzLabel.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <filesystem>
#include <fstream>

namespace {

// The engine's language names come from a list the test sets.
class LanguageEngine : public testing_support::FakeDVDEngine {
public:
    // Kept in the order the engine reports them, not the order the form lists them. A test that
    // changes it does so before building its form.
    std::vector<std::string> Languages;
    int GetLanguageCount() override { return static_cast<int>(Languages.size()); }
    // The pointer belongs to the string inside Languages, so it stays valid only until that list
    // changes. An index out of range throws std::out_of_range from at().
    const char* GetLanguageName(int Index) override { return Languages.at(Index).c_str(); }
};

// Copies the entries in list order, so a single comparison covers their number, order and exact
// spelling.
std::vector<std::string> ItemsOf(TspSkinComboBox* List) {
    std::vector<std::string> Items;
    for (int I = 0; I < List->Items()->Count(); ++I)
        Items.push_back(List->Items()->Get(I));
    return Items;
}

// Each test gets its own scratch program folder, engine and known settings. Tests adjust the
// drives, languages or settings first and then build the form, because the form fills its lists
// and fields on construction.
class OptionFormTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // From here on the scratch folder stands in for the program's folder, which is why the
        // pictures and Drives.ini are put there.
        SetExecutableFolderForTesting(FFolder.Path() + "/");
        std::filesystem::create_directories(FFolder.Path() + "/movie");
        std::filesystem::create_directories(FFolder.Path() + "/Resources");
        // copy_file throws if a picture is missing from the build folder, so the fixture fails
        // here and not later in a check of the icons.
        for (const char* Picture : {"cddrive.bmp", "cddrivemask.bmp"})
            std::filesystem::copy_file(testing_support::BinaryDir() + "/bin/Resources/" + Picture,
                                       FFolder.Path() + "/Resources/" + Picture);
        // D: is a folder labelled MOVIE; E: has no readable disc.
        WriteDrives("D=" + FFolder.Path() + "/movie\nE=" + FFolder.Path() + "/missing.iso\n", "D=MOVIE\n");
        // Mixed case and unsorted on purpose: plain byte order would give Deutsch, French,
        // english, while order without regard to case gives Deutsch, english, French. The two
        // cannot be mistaken for each other.
        Engine.Languages = {"French", "english", "Deutsch"};
        VantlorSettings* S = GetVantlorSettings();
        S->DefaultOutputFolder = "C:\\Out\\";
        S->DefaultDVDRom = "D:";
        S->DefaultAudioLang = "Deutsch";
        S->DefaultSubtitleLang = "None";
        S->SingleFileSymbols = kSingleFilePatterns[0];
        S->MultiFilesSymbols = kMultiFilesPatterns[0];
        S->ByChapterMultiFilesSymbols = kByChapterPatterns[0];
        // The two flags get opposite values, so a form that mixed up the two check boxes would
        // fail.
        S->OnlySelectMainMovie = true;
        S->DontShowNotAvailableTitles = false;
        // A copy by value, taken once all nine fields are set; later writes through the settings
        // pointer do not reach it.
        Before = *S;
    }
    // The shared settings are freed so that one test's values do not carry over to the next. The
    // program folder is switched away from FFolder while that folder still exists, since members
    // are destroyed only after TearDown.
    void TearDown() override {
        FreeVantlorSettings();
        SetExecutableFolderForTesting("");
        DialogTest::TearDown();
    }
    // Opening the stream truncates the file, so each call replaces all drives and labels instead
    // of adding to them. The stream is a temporary that closes at the end of the statement, so the
    // file is complete on return. Both arguments take whole "X=value" lines, each with its line
    // break.
    void WriteDrives(const std::string& Drives, const std::string& Labels = "") {
        std::ofstream(FFolder.Path() + "/Drives.ini") << "[Drives]\n" << Drives << "[Labels]\n" << Labels;
    }
    // Compares field by field with EXPECT, so one run reports every field that differs, by name. A
    // setting added to VantlorSettings must be added here too, or these tests will not notice it.
    static void ExpectSettingsEqual(const VantlorSettings& A, const VantlorSettings& B) {
        EXPECT_EQ(A.DefaultDVDRom, B.DefaultDVDRom);
        EXPECT_EQ(A.DefaultOutputFolder, B.DefaultOutputFolder);
        EXPECT_EQ(A.DefaultAudioLang, B.DefaultAudioLang);
        EXPECT_EQ(A.DefaultSubtitleLang, B.DefaultSubtitleLang);
        EXPECT_EQ(A.SingleFileSymbols, B.SingleFileSymbols);
        EXPECT_EQ(A.MultiFilesSymbols, B.MultiFilesSymbols);
        EXPECT_EQ(A.ByChapterMultiFilesSymbols, B.ByChapterMultiFilesSymbols);
        EXPECT_EQ(A.OnlySelectMainMovie, B.OnlySelectMainMovie);
        EXPECT_EQ(A.DontShowNotAvailableTitles, B.DontShowNotAvailableTitles);
    }

    testing_support::TempFolder FFolder;
    // Forms receive its address. As a fixture member it outlives the forms, which are locals of
    // the test bodies.
    LanguageEngine Engine;
    VantlorSettings Before;
};

// The pointer over the output folder and over each name pattern's field is the text cursor.
TEST_F(OptionFormTest, ThePointerOverTheFolderAndNameFieldsIsTheTextCursor) {
    TOptionForm Form(FOwner.get(), &Engine);
    // Filled while the form is on the screen and checked after it has closed.
    std::vector<std::pair<std::string, int>> Seen;
    auto Look = [&](const char* What, TControl* Field) {
        ASSERT_NE(Field, nullptr) << What;
        // Four pixels in from the left edge at half height, converted to screen coordinates
        // because the pointer is placed on the screen, not within the field.
        const TPoint P = Field->ClientToScreen(TPoint(4, Field->ClientHeight() / 2));
        Seen.emplace_back(What, CursorAt(P.X, P.Y));
    };
    // The steps are handed over before ShowModal, which returns only once the form has closed; the
    // last step therefore has to close it.
    Script({[&] {
                Look("output folder", Form.edtOutputFolder);
                Look("single file name", Form.cbSingleFile->Edit());
                Look("multiple files name", Form.cbMultiFiles->Edit());
                Look("chapter files name", Form.cbByChapterMultiFiles->Edit());
            },
            [&] { Form.Close(); }});
    Form.ShowModal();
    // A failed ASSERT inside Look leaves only that lambda, and the script goes on. This count
    // stops the test if a field was missing.
    ASSERT_EQ(Seen.size(), 4u);
    for (const auto& [What, Shape] : Seen)
        EXPECT_EQ(Shape, win::IDC_IBEAM) << What;
}

TEST_F(OptionFormTest, OpensOnTheStoredSettings) {
    TOptionForm Form(FOwner.get(), &Engine);
    EXPECT_EQ(Form.Caption(), "Vantlor - Option");
    // E: names a file that does not exist, so it is still listed, but with its letter alone.
    EXPECT_EQ(ItemsOf(Form.cbCDDVDRom), (std::vector<std::string>{"(D:) MOVIE", "(E:)"}));
    // The selected drive is the bare letter and colon, the form kept in the settings, not the
    // list's text with brackets and label.
    EXPECT_EQ(Form.SelectedDrive(), "D:");
    EXPECT_EQ(Form.edtOutputFolder->Text(), "C:\\Out\\");
    // Sorted without regard to case; "None" takes its place among the names.
    EXPECT_EQ(ItemsOf(Form.cbAudioLang), (std::vector<std::string>{"Deutsch", "english", "French"}));
    EXPECT_EQ(ItemsOf(Form.cbSubTitleLang),
              (std::vector<std::string>{"Deutsch", "english", "French", "None"}));
    EXPECT_EQ(ShownText(Form.cbAudioLang), "Deutsch");
    EXPECT_EQ(ShownText(Form.cbSubTitleLang), "None");
    EXPECT_EQ(Form.cbSingleFile->Text(), kSingleFilePatterns[0]);
    EXPECT_EQ(Form.cbMultiFiles->Text(), kMultiFilesPatterns[0]);
    EXPECT_EQ(Form.cbByChapterMultiFiles->Text(), kByChapterPatterns[0]);
    EXPECT_EQ(Form.cbSingleFile->Items()->Count(), TOptionForm::PatternEntryCount);
    EXPECT_TRUE(Form.chkOnlySelectMainMovie->Checked());
    EXPECT_FALSE(Form.chkNotShowNotAvailableTitles->Checked());
}

// A stored drive or language is found only as it is written; otherwise the first entry stays.
TEST_F(OptionFormTest, StoredValuesMatchExactly) {
    // The first three members are stored in the settings, the last three are what the form must
    // then show.
    struct Case {
        const char* Drive;
        const char* Audio;
        const char* Subtitle;
        const char* ShownDrive;
        const char* ShownAudio;
        const char* ShownSubtitle;
    };
    // The first case picks entries that are not first in their lists, so a match can be told from
    // the fallback. The second differs from real entries by case alone: "e:" does not find "E:"
    // and falls back to "D:", and "NONE" does not find "None" and falls back to "Deutsch".
    for (const Case& C : {Case{"E:", "French", "english", "E:", "French", "english"},
                          Case{"e:", "french", "NONE", "D:", "Deutsch", "Deutsch"},
                          Case{"", "", "", "D:", "Deutsch", "Deutsch"}}) {
        SCOPED_TRACE(std::string(C.Drive) + "/" + C.Audio + "/" + C.Subtitle);
        GetVantlorSettings()->DefaultDVDRom = C.Drive;
        GetVantlorSettings()->DefaultAudioLang = C.Audio;
        GetVantlorSettings()->DefaultSubtitleLang = C.Subtitle;
        TOptionForm Form(FOwner.get(), &Engine);
        EXPECT_EQ(Form.SelectedDrive(), C.ShownDrive);
        EXPECT_EQ(ShownText(Form.cbAudioLang), C.ShownAudio);
        EXPECT_EQ(ShownText(Form.cbSubTitleLang), C.ShownSubtitle);
    }
}

// Dropping the list down lists the drives as they are now and selects the first; the icon list holds
// one icon per listed drive however often it is rebuilt.
TEST_F(OptionFormTest, DroppingTheDriveListDownRebuildsItWithItsIcons) {
    GetVantlorSettings()->DefaultDVDRom = "E:";
    TOptionForm Form(FOwner.get(), &Engine);
    // Both drives have an icon as soon as the form is built, the unreadable one included.
    EXPECT_EQ(Form.ImageList->Count(), 2);
    // Written after the form was built, so F: can appear only if dropping the list down reads the
    // drives again.
    WriteDrives("F=" + FFolder.Path() + "/movie\n", "F=OTHER\n");
    // Repeated on the same form to catch icons piling up: a rebuild that only appended would leave
    // 3, 4 and 5 icons instead of 1 each time.
    for (int I = 0; I < 3; ++I) {
        Script({[&] { Form.cbCDDVDRom->DropDown(); }, [&] { Form.cbCDDVDRom->CloseUp(false); },
                [&] { Form.Close(); }});
        Form.ShowModal();
        EXPECT_EQ(ItemsOf(Form.cbCDDVDRom), (std::vector<std::string>{"(F:) OTHER"}));
        EXPECT_EQ(Form.SelectedDrive(), "F:");
        EXPECT_EQ(Form.ImageList->Count(), 1);
    }
}

TEST_F(OptionFormTest, PreviewShowsTheFolderAndTheSampleName) {
    // Pointers to members let the table name buttons and lists before the form exists.
    struct Case {
        TspSkinButton* TOptionForm::*Button;
        TspSkinComboBox* TOptionForm::*Patterns;
        std::string Pattern;
        std::string Shown;
    };
    // Placeholders are replaced and other text is kept: "typed <title_index>" becomes "typed 01",
    // with the title number in two digits. The label MOVIE comes from the selected drive D:.
    const Case Cases[] = {
        {&TOptionForm::btnPreviewSymbols, &TOptionForm::cbSingleFile, kSingleFilePatterns[0],
         "C:\\Out\\MOVIE_T01"},
        {&TOptionForm::btnPreviewSymbols, &TOptionForm::cbSingleFile, kSingleFilePatterns[1],
         "C:\\Out\\MOVIE\\\\T01"},
        {&TOptionForm::btnPreviewSymbols, &TOptionForm::cbSingleFile, kSingleFilePatterns[2],
         "C:\\Out\\MOVIE\\\\T01_A01"},
        {&TOptionForm::btnPreviewSymbols, &TOptionForm::cbSingleFile, kSingleFilePatterns[3],
         "C:\\Out\\MOVIE_Title01(Audio_French)(Subtitle_english Normal Captions)"},
        {&TOptionForm::btnSplitPrevew, &TOptionForm::cbMultiFiles, kMultiFilesPatterns[0],
         "C:\\Out\\MOVIE_T01_01"},
        {&TOptionForm::btnByChapterPreview, &TOptionForm::cbByChapterMultiFiles, kByChapterPatterns[6],
         "C:\\Out\\MOVIE_Title01_Angle01_Chapter01_Audio_French_Subtitle_english Normal Captions"},
        {&TOptionForm::btnByChapterPreview, &TOptionForm::cbByChapterMultiFiles, "typed <title_index>",
         "C:\\Out\\typed 01"},
    };
    // Set before the form is built, because the patterns with languages show the selected entries,
    // as in "Audio_French" and "Subtitle_english".
    GetVantlorSettings()->DefaultAudioLang = "French";
    GetVantlorSettings()->DefaultSubtitleLang = "english";
    TOptionForm Form(FOwner.get(), &Engine);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Pattern);
        (Form.*C.Patterns)->SetText(C.Pattern);
        // A real click needs the form on the screen, so it runs as a step inside ShowModal. All
        // three buttons write to the same label, which each round overwrites.
        Script({[&] { ClickCentre(Form.*C.Button); }, [&] { Form.Close(); }});
        Form.ShowModal();
        EXPECT_EQ(Form.lblPreviewSymbols->Caption(), C.Shown);
        EXPECT_EQ(Form.lblPreviewSymbols->Hint, C.Shown);
    }
    // A drive without a readable label gives an empty label.
    Form.cbCDDVDRom->SetItemIndex(1);
    // The same pattern gave "MOVIE_T01" for D:. With E: selected only the label part drops out and
    // the underscore stays.
    Form.cbSingleFile->SetText(kSingleFilePatterns[0]);
    Form.btnPreviewSymbolsClick(Form.btnPreviewSymbols);
    EXPECT_EQ(Form.lblPreviewSymbols->Caption(), "C:\\Out\\_T01");
}

// Every way out but OK leaves the settings as they were, a folder chosen in the browser included;
// OK writes all nine.
TEST_F(OptionFormTest, OnlyOkWritesAndItWritesAllNine) {
    enum Way { Cancel, Esc, Frame, Ok };
    // The settings are put back to Before ahead of each form, so every round starts from the same
    // values whatever the previous one wrote.
    for (Way W : {Cancel, Esc, Frame, Ok}) {
        SCOPED_TRACE(W);
        *GetVantlorSettings() = Before;
        TOptionForm Form(FOwner.get(), &Engine);
        // The chosen folder depends on the machine, so its path is read back from the field and
        // not written into the test.
        std::string Browsed;
        // This call returns only when the folder browser closes. The next step runs while it is
        // still waiting and confirms the browser, which lets the script move on to the third step.
        Script({[&] { Form.edtOutputFolderButtonClick(Form.edtOutputFolder); },
                [&] {
                    // Inside the browser: open the top folder, take its first subfolder, confirm.
                    auto* Tree = Part<TDialogList>("FolderTree");
                    ASSERT_NE(Tree, nullptr);
                    // The subfolders join Items only once the top entry is expanded; index 1 is
                    // then the first of them.
                    Tree->SetExpanded(0, true);
                    ASSERT_GT(Tree->Items().size(), 1u);
                    Tree->SetItemIndex(1);
                    ClickCentre(Part<TControl>("OkButton"));
                },
                [&] {
                    Browsed = Form.edtOutputFolder->Text();
                    // Every value chosen here differs from Before, so a field that OK failed to
                    // write would show. By list position, drive 1 is E:, audio 2 is French and
                    // subtitle 0 is Deutsch.
                    Form.cbCDDVDRom->SetItemIndex(1);
                    Form.cbAudioLang->SetItemIndex(2);
                    Form.cbSubTitleLang->SetItemIndex(0);
                    Form.cbSingleFile->SetText("single");
                    Form.cbMultiFiles->SetText("multi");
                    Form.cbByChapterMultiFiles->SetText("chapter");
                    Form.chkOnlySelectMainMovie->SetChecked(false);
                    Form.chkNotShowNotAvailableTitles->SetChecked(true);
                },
                [&] {
                    if (W == Cancel) ClickCentre(Form.btnCancel);
                    if (W == Esc) Display().KeyPress(27, "\x1b");
                    if (W == Frame) Form.Close();
                    if (W == Ok) ClickCentre(Form.btnOk);
                }});
        // Esc and closing the form must give the same result as the Cancel button.
        EXPECT_EQ(Form.ShowModal(), W == Ok ? mrOk : mrCancel);
        // Guards the call to back() below, which is undefined on an empty string, and also rules
        // out a path that is nothing but a delimiter.
        ASSERT_GT(Browsed.size(), 1u);
        EXPECT_TRUE(IsPathDelimiter(Browsed.back())) << Browsed;
        if (W != Ok) {
            ExpectSettingsEqual(*GetVantlorSettings(), Before);
            continue;
        }
        // All nine fields are replaced below, so nothing from Before is left in the expected
        // values.
        VantlorSettings Expected = Before;
        Expected.DefaultOutputFolder = Browsed;
        Expected.DefaultDVDRom = "E:";
        Expected.DefaultAudioLang = "French";
        Expected.DefaultSubtitleLang = "Deutsch";
        Expected.SingleFileSymbols = "single";
        Expected.MultiFilesSymbols = "multi";
        Expected.ByChapterMultiFilesSymbols = "chapter";
        Expected.OnlySelectMainMovie = false;
        Expected.DontShowNotAvailableTitles = true;
        ExpectSettingsEqual(*GetVantlorSettings(), Expected);
    }
}

// Without any drive and without language names OK still writes every setting: the drive and the
// audio language as empty texts, the subtitle language as "None".
TEST_F(OptionFormTest, OkWithoutDrivesOrLanguagesWritesEverySetting) {
    // Leaves both sections of Drives.ini without entries. Like the cleared languages, this has to
    // come before the form is built.
    WriteDrives("");
    Engine.Languages.clear();
    TOptionForm Form(FOwner.get(), &Engine);
    EXPECT_EQ(Form.cbCDDVDRom->Items()->Count(), 0);
    EXPECT_EQ(Form.cbAudioLang->ItemIndex(), -1);
    // "None" is added by the form itself, since the engine reports no names at all.
    EXPECT_EQ(ItemsOf(Form.cbSubTitleLang), (std::vector<std::string>{"None"}));
    Form.cbMultiFiles->SetText("multi");
    Form.chkNotShowNotAvailableTitles->SetChecked(true);
    // With no drive selected the preview still works and leaves the label part empty, just as for
    // a drive without a label.
    Form.btnPreviewSymbolsClick(Form.btnPreviewSymbols);
    EXPECT_EQ(Form.lblPreviewSymbols->Caption(), "C:\\Out\\_T01");
    // The handler is called directly, without ShowModal, so the settings must be written by the
    // handler itself and not by code that runs after the dialog closes.
    Form.btnOkClick(Form.btnOk);
    // The subtitle language needs no line here: Before already holds "None", the only entry the
    // list offers.
    VantlorSettings Expected = Before;
    Expected.DefaultDVDRom = "";
    Expected.DefaultAudioLang = "";
    Expected.MultiFilesSymbols = "multi";
    Expected.DontShowNotAvailableTitles = true;
    ExpectSettingsEqual(*GetVantlorSettings(), Expected);
}

} // namespace
