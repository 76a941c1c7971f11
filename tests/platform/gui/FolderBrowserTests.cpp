// The folder browser driven by the user on the headless display: a tree over the file system that
// opens folder by folder down to a temporary folder.
#include "platform/gui/Dialogs.h"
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

// Fixture that lays out a small folder tree on disk and reads the dialog's rows back as text. Its
// helpers look the tree up when they run, so they belong in scripted steps, while SelectDirectory
// has the dialog open.
class FolderBrowserTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Covers the listing rules: alpha has a subfolder, beta has none, .secret is hidden and
        // file.txt is no folder.
        for (const char* Name : {"alpha/inner/x.txt", "beta/y.txt", ".secret/z.txt", "file.txt"})
            Folder.Write(Name, "x");
        // RowsBelowBase compares paths as text, so links in the temporary path have to be resolved
        // first.
        Base = fs::weakly_canonical(Folder.Path());
    }
    TDialogList* Tree() { return Part<TDialogList>("FolderTree"); }
    // The steps that open every folder from the root down to Base, each by a double click.
    std::deque<std::function<void()>> OpenDownToBase() {
        std::deque<std::function<void()>> Steps;
        // relative_path drops the root, which is already the top row: /tmp/x gives the steps "tmp"
        // and "x". Name is captured by value because Part is gone when the step runs.
        for (const fs::path& Part : Base.relative_path())
            Steps.push_back([this, Name = Part.string()] { ClickRow(Tree(), Name, 0, true); });
        return Steps;
    }
    // Lists the deeper rows found after Base, with one '>' for each level below it: with Base at
    // level 2, a row "inner" at level 4 becomes ">>inner". If Base is not among the rows, At stays
    // -1 and the result is empty.
    Strings RowsBelowBase() {
        Strings Rows;
        TDialogList* T = Tree();
        int At = -1;
        for (int I = 0; I < T->Count(); ++I) {
            if (T->Items()[I].Path == Base.string())
                At = I;
            else if (At >= 0 && T->Items()[I].Level > T->Items()[At].Level)
                Rows.push_back(std::string(T->Items()[I].Level - T->Items()[At].Level, '>') +
                               T->Items()[I].Text);
        }
        return Rows;
    }

    testing_support::TempFolder Folder;
    fs::path Base;
};

TEST_F(FolderBrowserTest, TheUserOpensFoldersFromTheRootAndConfirmsOne) {
    std::string Caption, Top;
    Strings Opened, Closed;
    std::deque<std::function<void()>> Steps{[&] {
        Caption = Dialog()->Caption();
        Top = Tree()->Items()[0].Path;
    }};
    for (auto& S : OpenDownToBase())
        Steps.push_back(std::move(S));
    Steps.push_back([&] { ClickRow(Tree(), "alpha"); });
    Steps.push_back([&] { Display().KeyPress(VK_RIGHT); });
    // The rows are read one step after the key that changes them.
    Steps.push_back([&] {
        Opened = RowsBelowBase();
        Display().KeyPress(VK_LEFT);
    });
    Steps.push_back([&] {
        Closed = RowsBelowBase();
        // With alpha closed the next row down is beta; were it still open, the selection would
        // land on inner.
        Display().KeyPress(VK_DOWN);
    });
    Steps.push_back([&] { ClickCentre(Part<TButton>("OkButton")); });
    Script(std::move(Steps));
    std::string Directory;
    ASSERT_TRUE(SelectDirectory("Select Directory", "", Directory));
    EXPECT_EQ(Caption, "Select Directory");
    EXPECT_EQ(Top, "/");
    // Folders only, hidden ones left out; a folder without subfolders has no box to open.
    EXPECT_EQ(Opened, (Strings{">alpha", ">>inner", ">beta"}));
    EXPECT_EQ(Closed, (Strings{">alpha", ">beta"}));
    EXPECT_EQ(Directory, (Base / "beta").string());
}

TEST_F(FolderBrowserTest, AGivenFolderIsShownChosenAndCancelKeepsTheOldOne) {
    struct Case {
        const char* Root;
        const char* Start;
        unsigned Key;
        bool Ok;
        const char* Expected;
    } Cases[] = {
        {"", "alpha/inner", VK_RETURN, true, "alpha/inner"},
        {"", "alpha", VK_ESCAPE, false, "alpha"},
        // Below a root the tree starts there.
        {".", "beta", VK_RETURN, true, "beta"},
    };
    for (const Case& C : Cases) {
        // Root serves as a flag here: a non-empty string stands for Base, an empty one for the
        // whole file system.
        std::string Root = *C.Root ? Base.string() : "";
        std::string Directory = (Base / C.Start).string();
        std::string Top;
        Script({[&] {
            // Read before the key, which ends the dialog.
            Top = Tree()->Items()[0].Path;
            Display().KeyPress(C.Key);
        }});
        EXPECT_EQ(SelectDirectory("Select Directory", Root, Directory), C.Ok) << C.Start;
        EXPECT_EQ(Directory, (Base / C.Expected).string());
        EXPECT_EQ(Top, *C.Root ? Base.string() : "/");
    }
}

} // namespace
