/*
 * Checks the file helpers: taking names apart, making, renaming and removing files and folders,
 * and searching by mask, with the backslash accepted as a separator beside the slash. The tests
 * that touch the disk mostly work in a temporary folder of their own. One renaming test needs
 * another run to step in at an exact moment, so it starts this program again as a child whose
 * renaming calls are refused or held by a system call filter. The two share a folder named in the
 * environment, a fixed descriptor number, and a file in which the child tells its result.
 */
#include "platform/core/Files.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

// One name and its parts. Path and name put together give the input again, separators unchanged;
// dir is the path without its last separator, except that the root stays "/".
struct NameCase {
    const char* input;
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
};

TEST(FileNames, SplitAtEitherSeparatorAndKeepTheText) {
    const NameCase cases[] = {
        {"Lang\\English.ini", "Lang\\", "Lang", "English.ini", ".ini"},
        {"/opt/app/Vantlor.dat", "/opt/app/", "/opt/app", "Vantlor.dat", ".dat"},
        {"out/Disc\\Title 1.mp3", "out/Disc\\", "out/Disc", "Title 1.mp3", ".mp3"},
        {"archive.tar.gz", "", "", "archive.tar.gz", ".gz"},
        {"folder.d/README", "folder.d/", "folder.d", "README", ""}, // a dot in a folder is no extension
        {"/x", "/", "/", "x", ""},
        {"music\\", "music\\", "music", "", ""},
        {"", "", "", "", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ExtractFilePath(c.input), c.path);
        EXPECT_EQ(ExtractFileDir(c.input), c.dir);
        EXPECT_EQ(ExtractFileName(c.input), c.name);
        EXPECT_EQ(ExtractFileExt(c.input), c.ext);
    }
}

TEST(FileNames, ChangeExtensionOnlyInTheNamePart) {
    EXPECT_EQ(ChangeFileExt("C\\Vantlor.exe", ".ini"), "C\\Vantlor.ini");
    // The dot belongs to the folder, so the extension is added to the name instead of replacing
    // everything after "a".
    EXPECT_EQ(ChangeFileExt("a.b/name", ".ini"), "a.b/name.ini");
    // Only the last extension is replaced, and an empty one removes it together with its dot.
    EXPECT_EQ(ChangeFileExt("x.tar.gz", ""), "x.tar");
    EXPECT_EQ(ChangeFileExt("Tmp1A.tmp", ".ini"), "Tmp1A.ini");
}

TEST(FileNames, TrailingSeparators) {
    EXPECT_EQ(IncludeTrailingPathDelimiter("/music"), "/music/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\music\\"), "C:\\music\\");
    EXPECT_EQ(IncludeTrailingBackslash("out/"), "out/");
    // An empty path stays empty: with a slash it would turn from a relative path into the root.
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/music/"), "/music");
    EXPECT_EQ(ExcludeTrailingBackslash("music\\"), "music");
    // The root keeps its separator, for without it no path would be left.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    EXPECT_EQ(NormalizePath("Lang\\x\\y.ini"), "Lang/x/y.ini");
}

TEST(FileNames, ExpandResolvesRelativeNamesAndDots) {
    std::string here = GetCurrentDir();
    // Relative names start at the current folder, and ".." takes away the part before it:
    // a/b/../c.txt becomes a/c.txt. At the root there is nothing to take away, so "/.." is "/". A
    // separator at the end is kept.
    EXPECT_EQ(ExpandFileName("a\\b\\..\\c.txt"), IncludeTrailingPathDelimiter(here) + "a/c.txt");
    EXPECT_EQ(ExpandFileName("/x/./y/../z"), "/x/z");
    EXPECT_EQ(ExpandFileName("/x/y/"), "/x/y/");
    EXPECT_EQ(ExpandFileName("/.."), "/");
}

TEST(FileSystem, ExistenceSizeAndRemoval) {
    testing_support::TempFolder dir;
    std::string file = dir.Write("sub/data.bin", std::string(1234, 'x'));
    std::string backslashed = dir.Path() + "\\sub\\data.bin";

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(backslashed));
    EXPECT_FALSE(FileExists(dir / "sub")) << "a folder is not a file";
    EXPECT_TRUE(DirectoryExists(dir.Path() + "\\sub\\"));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_EQ(FileSize(backslashed), 1234);
    // -1 tells a missing file or a folder from an empty file, whose size is 0.
    EXPECT_EQ(FileSize(dir / "missing"), -1);
    EXPECT_EQ(FileSize(dir / "sub"), -1);

    EXPECT_FALSE(DeleteFile(dir / "sub")) << "DeleteFile never removes folders";
    EXPECT_TRUE(DeleteFile(backslashed));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(DeleteFile(file));
    // Works now because the file inside was deleted above.
    EXPECT_TRUE(RemoveDir(dir / "sub"));
    EXPECT_FALSE(DirectoryExists(dir / "sub"));
}

TEST(FileSystem, ForceDirectoriesMakesEveryParent) {
    testing_support::TempFolder dir;
    EXPECT_TRUE(ForceDirectories(dir.Path() + "\\out\\Disc 1\\Title 2\\"));
    EXPECT_TRUE(DirectoryExists(dir / "out/Disc 1/Title 2"));
    EXPECT_TRUE(ForceDirectories(dir / "out")) << "an existing folder is success";

    dir.Write("plain", "x");
    EXPECT_FALSE(ForceDirectories(dir / "plain/below")) << "a file in the way";
    EXPECT_FALSE(ForceDirectories(""));
    // Asked before "a" exists, so the missing parent makes it fail. Making "a" twice fails as
    // well, where ForceDirectories takes an existing folder as success.
    EXPECT_FALSE(CreateDir(dir / "a/b")) << "CreateDir makes one level only";
    EXPECT_TRUE(CreateDir(dir / "a"));
    EXPECT_FALSE(CreateDir(dir / "a"));
}

TEST(FileSystem, RenameNeverReplaces) {
    testing_support::TempFolder dir;
    dir.Write("old.txt", "old");
    dir.Write("taken.txt", "keep me");
    // The system's plain rename would silently replace the target. The refusal must leave old.txt
    // where it was, as the next renaming starts from it.
    EXPECT_FALSE(RenameFile(dir / "old.txt", dir / "taken.txt"));
    EXPECT_EQ(dir.Read("taken.txt"), "keep me");
    EXPECT_TRUE(RenameFile(dir / "old.txt", dir.Path() + "\\new.txt"));
    EXPECT_EQ(dir.Read("new.txt"), "old");
    EXPECT_FALSE(FileExists(dir / "old.txt"));
}

// What the case below hands the program it starts afresh: its folder, and the descriptor it hands the
// listener of its held calls over on.
constexpr const char* kRenameFolderVariable = "VANTLOR_RENAME_FOLDER";
// Both programs must use the same number. The child puts its socket there with dup2, and a
// descriptor made that way stays open when the program is started afresh.
constexpr int kRenameHandOver = 100;

// The program of the case below, started afresh by it: on a file system that refuses a renaming's "never
// replace" (EINVAL, as an older FUSE daemon or a share does), whose further steps (a second name, a
// renaming) wait for the test, it gives "mine" the name "taken" without replacing, and tells what came.
TEST(FileSystem, DISABLED_RenamesWhereNoReplaceIsRefused) {
    const char* Folder = std::getenv(kRenameFolderVariable);
    ASSERT_TRUE(Folder) << "run by the case below alone";
    int Listener = -1;
    // The filter loads the call's number and compares it. For renameat2 the jump goes on to the
    // next instruction, which refuses with EINVAL; for the others listed it skips one and lands on
    // the notification, which holds the caller until the listener's owner answers.
    const std::string Why = testing_support::InstallSystemCallFilter(
        testing_support::CallFilter({__NR_renameat2, __NR_link, __NR_linkat, __NR_rename, __NR_renameat},
                                    {
                                        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                                        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
                                        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
                                        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
                                    }),
        &Listener);
    // The listener goes to the test's process, because this one stands still in a held call and
    // could not answer itself. It has to be sent before the first such call.
    if (!Why.empty() || !testing_support::SendDescriptor(kRenameHandOver, Listener)) ::_exit(3);
    ::close(Listener);
    ::close(kRenameHandOver);
    const std::string Mine = std::string(Folder) + "/mine", Taken = std::string(Folder) + "/taken";
    const bool Renamed = RenamePath(Mine.c_str(), Taken.c_str(), false);
    // "1 0" tells of success; otherwise it is 0 and the error number.
    std::ofstream(std::string(Folder) + "/told") << Renamed << " " << (Renamed ? 0 : errno);
}

// Where a file system refuses a renaming's "never replace" (older FUSE daemons, shares), a name another
// run takes between the look and the renaming (two runs numbering "name (2)" at once) is not replaced:
// the file takes its second name, which a name taken meanwhile refuses, then loses its first.
TEST(FileSystem, RenameNeverReplacesWhereTheFileSystemTakesNoSuchStep) {
    if (const std::string Why = testing_support::WhyCallsCannotBeHeld(); !Why.empty()) GTEST_SKIP() << Why;
    testing_support::TempFolder Dir;
    Dir.Write("mine", "mine");
    struct THeld : testing_support::SupervisedChild {
        // The arguments and the environment are prepared before the fork, leaving the child little
        // to do but place the socket and start the program. Run comes back only if that failed,
        // hence the exit after it. The result is -1 when the fork or the taking over of the child
        // fails.
        pid_t Start(const std::string& Folder) {
            const testing_support::TTestAgain Again("FileSystem.DISABLED_RenamesWhereNoReplaceIsRefused",
                                                    {std::string(kRenameFolderVariable) + "=" + Folder});
            const pid_t Child = ::fork();
            if (Child == 0) {
                if (::dup2(FSockets[1], kRenameHandOver) < 0) ::_exit(4);
                Again.Run();
                ::_exit(5);
            }
            return Child > 0 && Take(Child) ? Child : -1;
        }
        int Listener() const { return FListener; }
    } Held;
    const pid_t Child = Held.Start(Dir.Path());
    ASSERT_GT(Child, 0);
    // Its first step past the look waits: meanwhile another run takes the name.
    seccomp_notif Call{};
    // Since renameat2 is refused outright, the first call to arrive here is the step that follows
    // the refusal. The kernel wants the structure zeroed before it fills it in.
    ASSERT_TRUE(testing_support::RunUntilChildGetsThere(
        Child, [&] { return ::ioctl(Held.Listener(), SECCOMP_IOCTL_NOTIF_RECV, &Call) == 0; }, [] {},
        "its renaming"));
    // The name must be taken while the call is held: the child has looked by then and found it
    // free. Done earlier, the look itself would notice the file; done after the release, the child
    // might win.
    Dir.Write("taken", "another run's");
    (void)testing_support::LetHeldCallGo(Held.Listener(), Call.id);
    // Later calls on the list are held as well, and unless they are let go the wait below would
    // not end.
    EXPECT_TRUE(Held.LetEveryOtherGo());
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    // The second name was refused because the file was there, and the child passes that error on.
    // Both files keep their text, so the refusal cost neither run its work.
    EXPECT_EQ(Dir.Read("told"), "0 " + std::to_string(EEXIST));
    EXPECT_EQ(Dir.Read("taken"), "another run's");
    EXPECT_EQ(Dir.Read("mine"), "mine");
}

TEST(FileSystem, FileAgeRoundTripsThroughDateTime) {
    testing_support::TempFolder dir;
    std::string file = dir.Write("f", "x");
    EXPECT_EQ(FileAge(dir / "missing"), -1);
    // The file is given a known local time (file dates count in two-second steps).
    std::tm local{};
    // The year counts from 1900 and the month from 0, so 1 is February.
    local.tm_year = 2009 - 1900;
    local.tm_mon = 1;
    local.tm_mday = 4;
    local.tm_hour = 15;
    local.tm_min = 7;
    // An even second, so the two-second steps lose nothing and the exact comparison holds.
    local.tm_sec = 8;
    // A negative value lets mktime find out whether summer time applies on that day.
    local.tm_isdst = -1;
    const std::time_t stamp = std::mktime(&local);
    const struct timeval times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(::utimes(file.c_str(), times), 0);
    int age = FileAge(file);
    ASSERT_NE(age, -1);
    TDateTime when = FileDateToDateTime(age);
    EXPECT_EQ(when, EncodeDate(2009, 2, 4) + EncodeTime(15, 7, 8, 0));
    EXPECT_EQ(DateTimeToFileDate(when), age);
}

TEST(FileMask, Matching) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // A "?" stands for exactly one character, so VTS_1_0 fails. "*.*" matches names without a dot
    // too. For "*abd" on "abcabd" the first "ab" is a false start: the matcher has to go back and
    // let the star take "abc".
    const Case cases[] = {
        {"English.ini", "*.ini", true},
        {"English.INI", "*.ini", true},
        {"English.ini.bak", "*.ini", false},
        {"ini", "*.ini", false},
        {"README", "*.*", true},
        {"VTS_01_0.IFO", "VTS_??_0.IFO", true},
        {"vts_12_0.ifo", "VTS_??_0.IFO", true},
        {"VTS_1_0.IFO", "VTS_??_0.IFO", false},
        {"VTS_01_1.IFO", "VTS_??_0.IFO", false},
        {"a.b.c", "*.b.*", true},
        {"abcabd", "*abd", true},
        {"Default.pf", "default.PF", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

// Gathers the names a search yields, in its order, and their attributes alongside if asked. A
// result of 0 means a record was found. The search is closed also when nothing matched.
std::vector<std::string> Search(const std::string& Path, int Attr, std::vector<int>* Attrs = nullptr) {
    std::vector<std::string> names;
    TSearchRec rec;
    for (int r = FindFirst(Path, Attr, rec); r == 0; r = FindNext(rec)) {
        names.push_back(rec.Name);
        if (Attrs) Attrs->push_back(rec.Attr);
    }
    FindClose(rec);
    return names;
}

TEST(FindFirst, MaskAttributesAndOrder) {
    testing_support::TempFolder dir;
    dir.Write("Lang/zulu.ini", "z");
    dir.Write("Lang/Alpha.INI", "aa");
    dir.Write("Lang/beta.ini", "bbb");
    dir.Write("Lang/notes.txt", "");
    dir.Write("Lang/.hidden.ini", "");
    // Makes a folder whose own name fits *.ini, so that attributes and not the mask decide whether
    // it is listed.
    dir.Write("Lang/folder.ini/inside.ini", "");

    using V = std::vector<std::string>;
    // Plain files only by default, in name order regardless of case, "\" accepted.
    EXPECT_EQ(Search(dir.Path() + "\\Lang\\*.ini", 0), (V{"Alpha.INI", "beta.ini", "zulu.ini"}));
    // The attributes add kinds to the plain files; they do not narrow the search to folders.
    EXPECT_EQ(Search(dir / "Lang/*.ini", faDirectory),
              (V{"Alpha.INI", "beta.ini", "folder.ini", "zulu.ini"}));
    EXPECT_EQ(Search(dir / "Lang/*.ini", faAnyFile),
              (V{".hidden.ini", "Alpha.INI", "beta.ini", "folder.ini", "zulu.ini"}));
    // "." and ".." count as folders and fit this mask. The hidden file stays out, as it takes
    // faAnyFile to list it.
    EXPECT_EQ(Search(dir / "Lang/*.*", faDirectory),
              (V{".", "..", "Alpha.INI", "beta.ini", "folder.ini", "notes.txt", "zulu.ini"}));
    EXPECT_EQ(Search(dir / "Lang/*.pf", faAnyFile), V{});
    EXPECT_EQ(Search(dir / "NoSuchFolder/*.*", faAnyFile), V{});

    std::vector<int> attrs;
    // A name without wildcards is a mask as well and ignores case, so folder.INI finds folder.ini.
    Search(dir / "Lang/folder.INI", faAnyFile, &attrs);
    ASSERT_EQ(attrs.size(), 1u);
    EXPECT_TRUE(attrs[0] & faDirectory);
}

TEST(FindFirst, RecordHoldsSizeTimeAndAttributes) {
    testing_support::TempFolder dir;
    std::string file = dir.Write("VIDEO_TS/VTS_01_0.IFO", std::string(4096, '\0'));
    dir.Write("VIDEO_TS/VTS_01_1.VOB", "v");
    chmod(file.c_str(), 0444);

    TSearchRec rec;
    ASSERT_EQ(FindFirst(dir / "VIDEO_TS/VTS_??_0.IFO", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, "VTS_01_0.IFO");
    EXPECT_EQ(rec.Size, 4096);
    // The record's time is coded as FileAge codes it, so the two can be compared directly.
    EXPECT_EQ(rec.Time, FileAge(file));
    if (geteuid() != 0) EXPECT_EQ(rec.Attr, faArchive | faReadOnly); // root may write anything
    // The other file in the folder does not fit the mask, so one record is all there is.
    EXPECT_NE(FindNext(rec), 0);
    EXPECT_NE(FindNext(rec), 0) << "searching past the end stays at the end";
    FindClose(rec);
    FindClose(rec);
    EXPECT_NE(FindNext(rec), 0) << "a closed search finds nothing";
}

TEST(ExecutableFolder, RealFolderAndTestOverride) {
    // Read before the override, to compare with once it is lifted.
    std::string real = ExecutableFolder();
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.back(), '/');
    EXPECT_TRUE(DirectoryExists(real));

    // The folder given is brought to the usual form, with slashes and one at the end, because
    // callers append names to it directly.
    SetExecutableFolderForTesting("C:\\fake\\bin");
    EXPECT_EQ(ExecutableFolder(), "C:/fake/bin/");
    // Lifts the override, which would otherwise stay in force for later tests in the same process.
    SetExecutableFolderForTesting("");
    EXPECT_EQ(ExecutableFolder(), real);
}

} // namespace
