// The open dialog driven by the user on the headless display, over a temporary folder.
#include "platform/gui/Dialogs.h"
#include "platform/gui/Edits.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TempFolder.h"

#include "platform/win/Keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

class OpenDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const char* Name : {"b.vob", "A.VOB", "c.vro", "notes.txt", "sub/d.vob", ".hidden.vob"})
            Folder.Write(Name, "x");
        Base = fs::weakly_canonical(Folder.Path()).string();
        Dlg = new TOpenDialog(FOwner.get());
        Dlg->Filter = "VOB, VRO Files(*.vob, *.vro)|*.vob;*.vro|All files|*.*";
        Dlg->InitialDir = Folder.Path();
    }
    std::string In(const std::string& Name) { return Base + "/" + Name; }
    Strings Files() {
        Strings F;
        for (int I = 0; I < Dlg->Files()->Count(); ++I)
            F.push_back(Dlg->Files()->Get(I));
        return F;
    }
    TDialogList* FileList() { return Part<TDialogList>("FileList"); }

    testing_support::TempFolder Folder;
    std::string Base;
    TOpenDialog* Dlg = nullptr;
};

TEST_F(OpenDialogTest, SeveralFilesComeBackInTheOrderTheUserPickedThem) {
    // A row clicked, or without a row the Down key, with a modifier (and a second one) held.
    struct Pick {
        const char* Row;
        unsigned Modifier;
        unsigned Also = 0;
    };
    struct Case {
        std::vector<Pick> Picks;
        const char* Typed;
        Strings Expected;
    } Cases[] = {
        {{{"c.vro", 0}, {"A.VOB", VK_CONTROL}, {"b.vob", VK_CONTROL}},
         "\"c.vro\" \"A.VOB\" \"b.vob\"",
         {"c.vro", "A.VOB", "b.vob"}},
        // A range runs from the anchor to the row clicked with Shift, upwards too.
        {{{"c.vro", 0}, {"A.VOB", VK_SHIFT}}, "\"c.vro\" \"b.vob\" \"A.VOB\"", {"c.vro", "b.vob", "A.VOB"}},
        // Ctrl+click takes a row out again; folders are never files.
        {{{"b.vob", 0}, {"sub", VK_CONTROL}, {"c.vro", VK_CONTROL}, {"b.vob", VK_CONTROL}},
         "c.vro",
         {"c.vro"}},
        // Shift+Down extends the range from the row clicked.
        {{{"A.VOB", 0}, {nullptr, VK_SHIFT}, {nullptr, VK_SHIFT}},
         "\"A.VOB\" \"b.vob\" \"c.vro\"",
         {"A.VOB", "b.vob", "c.vro"}},
        // Ctrl+Shift+click adds the range from the anchor to the rows chosen before.
        {{{"c.vro", 0}, {"A.VOB", VK_CONTROL}, {"b.vob", VK_CONTROL, VK_SHIFT}},
         "\"c.vro\" \"A.VOB\" \"b.vob\"",
         {"c.vro", "A.VOB", "b.vob"}},
        // Ctrl+Down moves the focus only: the row clicked stays the one chosen.
        {{{"A.VOB", 0}, {nullptr, VK_CONTROL}}, "A.VOB", {"A.VOB"}},
    };
    Dlg->Options = {ofAllowMultiSelect, ofFileMustExist};
    for (const Case& C : Cases) {
        std::string NameText;
        Strings Rows;
        std::deque<std::function<void()>> Steps{[&] { Rows = RowTexts(FileList()); }};
        for (const Pick& P : C.Picks)
            Steps.push_back([this, P] {
                if (P.Also) Display().KeyDown(P.Also);
                if (P.Row) {
                    ClickRow(FileList(), P.Row, P.Modifier);
                } else {
                    Display().KeyDown(P.Modifier);
                    Display().KeyPress(VK_DOWN);
                    Display().KeyUp(P.Modifier);
                }
                if (P.Also) Display().KeyUp(P.Also);
            });
        Steps.push_back([&] {
            NameText = Part<TEdit>("FileNameEdit")->Text();
            ClickCentre(Part<TButton>("OpenButton"));
        });
        Script(std::move(Steps));
        ASSERT_TRUE(Dlg->Execute());
        // Folders first, then the files the first filter takes, without hidden ones.
        EXPECT_EQ(Rows, (Strings{"sub", "A.VOB", "b.vob", "c.vro"}));
        EXPECT_EQ(NameText, C.Typed);
        Strings Expected;
        for (const std::string& N : C.Expected)
            Expected.push_back(In(N));
        EXPECT_EQ(Files(), Expected);
        EXPECT_EQ(Dlg->FileName, Expected.front());
    }
}

TEST_F(OpenDialogTest, FoldersFiltersAndTypedNamesLeadToTheFile) {
    Dlg->Options = {ofFileMustExist};
    Dlg->DefaultExt = "vob";
    Dlg->Title = "Open VOB";
    Strings SubRows, AllRows, UpRows;
    std::string Caption, Complaint;
    Script({
        [&] { Caption = Dialog()->Caption(); },
        [&] { ClickRow(FileList(), "sub"); },
        // Enter on a folder in the list opens the folder, not the name typed.
        [&] { Display().KeyPress(VK_RETURN); },
        [&] {
            SubRows = RowTexts(FileList());
            ClickCentre(Part<TButton>("UpButton"));
        },
        [&] {
            UpRows = RowTexts(FileList());
            // The next type, "All files", chosen in the drop-down list of types by the keyboard.
            Part<TComboBox>("TypeList")->SetFocus();
            Display().KeyPress(VK_DOWN);
        },
        [&] {
            AllRows = RowTexts(FileList());
            ClickCentre(Part<TEdit>("FileNameEdit"));
            Type("missing");
            Display().KeyPress(VK_RETURN);
        },
        [&] {
            // A name that is not there: the dialog says so and stays.
            Complaint = Dialog()->Caption();
            Display().KeyPress(VK_RETURN);
        },
        [&] {
            TEdit* E = Part<TEdit>("FileNameEdit");
            E->SetText("");
            E->SetFocus();
            Type("sub/d"); // no extension: the default one is added
            Display().KeyPress(VK_RETURN);
        },
    });
    ASSERT_TRUE(Dlg->Execute());
    EXPECT_EQ(Caption, "Open VOB");
    EXPECT_EQ(SubRows, (Strings{"d.vob"}));
    EXPECT_EQ(UpRows, (Strings{"sub", "A.VOB", "b.vob", "c.vro"}));
    EXPECT_EQ(AllRows, (Strings{"sub", "A.VOB", "b.vob", "c.vro", "notes.txt"}));
    EXPECT_EQ(Complaint, "Open VOB");
    EXPECT_EQ(Dlg->FileName, In("sub/d.vob"));
    EXPECT_EQ(Files(), (Strings{In("sub/d.vob")}));
    EXPECT_EQ(Dlg->FilterIndex, 2);
}

TEST_F(OpenDialogTest, TheFilterChoosesTheFilesShown) {
    for (const char* Name : {"VTS_01_0.IFO", "vts_02_0.ifo", "VIDEO_TS.IFO", "vts_01_0.bup"})
        Folder.Write(Name, "x");
    struct Case {
        const char* Filter;
        int Index;
        Strings Rows;
    } Cases[] = {
        // Patterns match without regard to case, a prefix included.
        {"DVD IFO Files|VTS_*.ifo", 1, {"sub", "VTS_01_0.IFO", "vts_02_0.ifo"}},
        {"IFO|*.ifo|Backups|vts_??_?.bup", 2, {"sub", "vts_01_0.bup"}},
        // An index past the last filter takes the last; no filter or one without patterns shows all.
        {"IFO|*.ifo|Backups|*.bup", 7, {"sub", "vts_01_0.bup"}},
        {"",
         1,
         {"sub", "A.VOB", "b.vob", "c.vro", "notes.txt", "VIDEO_TS.IFO", "vts_01_0.bup", "VTS_01_0.IFO",
          "vts_02_0.ifo"}},
        {"Broken",
         1,
         {"sub", "A.VOB", "b.vob", "c.vro", "notes.txt", "VIDEO_TS.IFO", "vts_01_0.bup", "VTS_01_0.IFO",
          "vts_02_0.ifo"}},
    };
    for (const Case& C : Cases) {
        Dlg->Filter = C.Filter;
        Dlg->FilterIndex = C.Index;
        Strings Rows;
        Script({[&] {
            Rows = RowTexts(FileList());
            Display().KeyPress(VK_ESCAPE);
        }});
        EXPECT_FALSE(Dlg->Execute());
        EXPECT_EQ(Rows, C.Rows) << C.Filter;
    }
}

TEST_F(OpenDialogTest, CancelLeavesTheChoiceAsItWas) {
    Dlg->FileName = In("b.vob");
    Dlg->Files()->Add(In("b.vob"));
    std::string Shown;
    Strings SubRows;
    Script({[&] {
                Shown = Part<TEdit>("FileNameEdit")->Text();
                ClickRow(FileList(), "sub", 0, true);
            },
            [&] {
                SubRows = RowTexts(FileList());
                ClickRow(FileList(), "d.vob");
            },
            [&] { Display().KeyPress(VK_ESCAPE); }});
    EXPECT_FALSE(Dlg->Execute());
    EXPECT_EQ(Shown, "b.vob");
    EXPECT_EQ(SubRows, (Strings{"d.vob"}));
    EXPECT_EQ(Dlg->FileName, In("b.vob"));
    EXPECT_EQ(Files(), (Strings{In("b.vob")}));
}

TEST_F(OpenDialogTest, ADoubleClickOnAFileOpensIt) {
    Script({[&] { ClickRow(FileList(), "c.vro", 0, true); }});
    ASSERT_TRUE(Dlg->Execute());
    EXPECT_EQ(Files(), (Strings{In("c.vro")}));
}

} // namespace
