/*
 * These tests write shortcuts to .desktop files and read them back, compare the exact text of the
 * entries, parse entries written by hand, and check the result codes for files that cannot be
 * used. Saving and loading go through the file system, while DesktopEntryText and
 * ParseDesktopEntry work on text alone, so a failed round trip can be narrowed down by the text
 * tests. Each test that touches the disk has a temporary folder of its own, so none depends on
 * another's files. ShellLink values are filled by position, in the order ExpectSame compares the
 * fields.
 */
#include "platform/sys/ShellLink.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary that lives until the end of the statement, long enough for its buffer
// to be copied. A file that cannot be opened gives an empty string, the same as an empty file.
std::string Read(const fs::path& Path) {
    std::ostringstream text;
    text << std::ifstream(Path).rdbuf();
    return text.str();
}

// EXPECT rather than ASSERT, so that one run reports every field that differs.
void ExpectSame(const sys::ShellLink& A, const sys::ShellLink& B) {
    EXPECT_EQ(A.Target, B.Target);
    EXPECT_EQ(A.Arguments, B.Arguments);
    EXPECT_EQ(A.WorkingDir, B.WorkingDir);
    EXPECT_EQ(A.Description, B.Description);
    EXPECT_EQ(A.IconPath, B.IconPath);
    EXPECT_EQ(A.IconIndex, B.IconIndex);
    EXPECT_EQ(A.HotKey, B.HotKey);
    EXPECT_EQ(A.ShowCmd, B.ShowCmd);
}

// A program in a folder whose name needs quoting, and a document beside it.
struct Targets {
    // Must stay the first member: members are initialised in the order of declaration, and both
    // paths below are built from it.
    TempFolder Tmp;
    std::string Program = Tmp / "my tools/run $it.sh";
    // The space, the percent sign and the non-ASCII letter each have to be percent-encoded when
    // the path becomes an address.
    std::string Document = Tmp / "my tools/notes 100% ü.txt";
    Targets() {
        // The folder has to come first, since an ofstream creates no directories and would fail
        // silently.
        fs::create_directories(Tmp / "my tools");
        std::ofstream(Program) << "#!/bin/sh\n";
        // Of the two files only this one is executable; its entry is expected as Type=Application
        // and the document's as Type=Link.
        fs::permissions(Program, fs::perms::owner_all);
        std::ofstream(Document) << "notes";
    }
};

} // namespace

TEST(ShellLinkTest, ShortcutsReadBackAsTheyWereWritten) {
    Targets t;
    struct Case {
        const char* Name;
        sys::ShellLink Link;
    } cases[] = {
        {"program",
         {t.Program, "--open \"my file.txt\" -x", t.Tmp.Path(), "Runs it", "/icons/run.png", 3, 0x0641, 7}},
        {"characters the command line escapes",
         {t.Program, "\"\" $HOME `cmd` back\\slash 50% \"tab\there\"", "", "", "", 0, 0, 0}},
        {"text the format escapes", {t.Program, "", " lead", "two\nlines\tand \\ backslash", "", 0, 0, 0}},
        {"document with arguments", {t.Document, "-p 2", "/work dir", "Notes", "text-x-generic", 0, 0, 1}},
        {"folder", {t.Tmp / "my tools", "", "", "", "", 0, 0, 0}},
    };
    // All cases write the same file, so each save after the first also replaces an older shortcut.
    // The first case fills every field; a later one with empty fields would show anything left
    // over from it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = t.Tmp / "link.desktop";
        ASSERT_EQ(sys::SaveShellLink(file, c.Link), sys::ShellLinkResult::Done);
        sys::ShellLink back;
        ASSERT_EQ(sys::LoadShellLink(file, back), sys::ShellLinkResult::Done);
        ExpectSame(back, c.Link);
        // The target exists in every case but the document's arguments play no part: the path
        // comes back as it was saved. A target that is gone gives an empty path, as the last test
        // checks.
        EXPECT_EQ(sys::ShellLinkTargetPath(back), c.Link.Target);
    }
}

// The entry itself, as a desktop reads it: the program's command line quoted and escaped, a
// document's address, and the name from the file's.
TEST(ShellLinkTest, EntriesFollowTheDesktopEntryFormat) {
    Targets t;
    const std::string program =
        sys::DesktopEntryText("Run", {t.Program, "a\\b $x 5%", "", " c", "", 0, 0, 0});
    // Two layers of escaping add up. Quoting an argument puts a backslash before a backslash or a
    // dollar sign, then the entry's string format doubles each backslash: a\b has one, two after
    // quoting and four in the file, and $x gets one that becomes two. The percent sign is doubled
    // without quotes, since 5% holds nothing that needs them. The leading space of the description
    // becomes \s, and empty fields get no line.
    EXPECT_EQ(program, "[Desktop Entry]\nType=Application\nName=Run\n"
                       "Exec=\"" +
                           t.Tmp.Path() +
                           "/my tools/run \\\\$it.sh\" \"a\\\\\\\\b\" \"\\\\$x\" 5%%\n"
                           "Comment=\\sc\n");
    const std::string document = sys::DesktopEntryText("Notes", {t.Document, "", "", "", "", 0, 0, 0});
    // Each space becomes %20, the percent sign %25, and ü its two UTF-8 bytes, %C3%BC. The slashes
    // stay as they are.
    EXPECT_EQ(document, "[Desktop Entry]\nType=Link\nName=Notes\nURL=file://" + t.Tmp.Path() +
                            "/my%20tools/notes%20100%25%20%C3%BC.txt\n");
    ASSERT_EQ(sys::SaveShellLink(t.Tmp / "Notes.desktop", {t.Document, "", "", "", "", 0, 0, 0}),
              sys::ShellLinkResult::Done);
    EXPECT_EQ(Read(t.Tmp / "Notes.desktop"), document);
    // A new shortcut gets mode 0644.
    EXPECT_EQ(fs::status(t.Tmp / "Notes.desktop").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    // A shortcut written again keeps the mode its user gave it: a launcher made executable stays so.
    fs::permissions(t.Tmp / "Notes.desktop",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // The target changes from document to program, so the text must be replaced while the mode,
    // now 0750, stays.
    ASSERT_EQ(sys::SaveShellLink(t.Tmp / "Notes.desktop", {t.Program, "", "", "", "", 0, 0, 0}),
              sys::ShellLinkResult::Done);
    EXPECT_EQ(fs::status(t.Tmp / "Notes.desktop").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(Read(t.Tmp / "Notes.desktop"),
              sys::DesktopEntryText("Notes", {t.Program, "", "", "", "", 0, 0, 0}));
}

TEST(ShellLinkTest, EntriesWrittenByOthersAreRead) {
    struct Case {
        const char* Name;
        std::string Text;
        // The return value expected of ParseDesktopEntry; inside this struct the name hides the
        // helper Read above.
        bool Read;
        std::string Target, Arguments, Description;
    } cases[] = {
        {"field codes, comments, other groups and translations",
         "# made by hand\n[Other]\nExec=no\n\n[Desktop Entry]\r\nName = Editor\r\nName[fr]=Editeur\r\n"
         "Type=Application\r\nExec=editor --new-window %U \"two words\" 100%%\r\nComment = Edits\r\n",
         true, "editor", "--new-window \"two words\" 100%", "Edits"},
        {"a web address", "[Desktop Entry]\nType=Link\nURL=https://example.org/a%20b\n", true,
         "https://example.org/a%20b", "", ""},
        {"no entry group", "[Other]\nType=Application\nExec=sh\n", false, "", "", ""},
        {"no command", "[Desktop Entry]\nType=Application\nName=x\n", false, "", "", ""},
        {"a folder entry", "[Desktop Entry]\nType=Directory\nName=x\n", false, "", "", ""},
        {"empty", "", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The marker in Target shows that a refused entry leaves the caller's target alone. In the
        // first case %U is dropped, %% becomes a single percent sign, and the quotes around "two
        // words" stay in the arguments.
        sys::ShellLink link{"untouched", "", "", "", "", 0, 0, 0};
        ASSERT_EQ(sys::ParseDesktopEntry(c.Text, link), c.Read);
        EXPECT_EQ(link.Target, c.Read ? c.Target : "untouched");
        EXPECT_EQ(link.Arguments, c.Arguments);
        EXPECT_EQ(link.Description, c.Description);
    }
}

TEST(ShellLinkTest, FilesThatCannotServeAreReported) {
    TempFolder tmp;
    sys::ShellLink link;
    EXPECT_EQ(sys::LoadShellLink(tmp / "missing.desktop", link), sys::ShellLinkResult::NotFound);
    // This is the one file the count further down expects, so another file added to this folder
    // changes that count.
    std::ofstream(tmp / "text.desktop") << "just text\n";
    EXPECT_EQ(sys::LoadShellLink(tmp / "text.desktop", link), sys::ShellLinkResult::NotAShortcut);
    EXPECT_EQ(sys::SaveShellLink(tmp / "no folder/x.desktop", {"/bin/sh", "", "", "", "", 0, 0, 0}),
              sys::ShellLinkResult::CannotWrite);
    // A failed write leaves no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(sys::ShellLinkTargetPath({tmp / "gone", "", "", "", "", 0, 0, 0}), "");
}
