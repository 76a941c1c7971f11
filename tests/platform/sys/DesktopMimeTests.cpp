// The desktop's MIME database as the opener asks it: the file's type, then the default program for
// that type, through a stand-in query program; an answer that names nothing, a failed query and one
// that never answers are told apart.
#include "platform/sys/DesktopMime.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& Path) {
    std::ifstream In(Path);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

TEST(DesktopMimeTest, TheTypeThenItsDefaultProgram) {
    TempFolder Scratch;
    const std::string Help = Scratch / "help.chm";
    std::ofstream(Help) << "ITSF";
    const std::string Asked = Scratch / "asked";
    struct Case {
        const char* Name;
        const char* Type;    // the filetype query's output
        const char* Program; // the default query's output
        int Status;          // both queries' exit status
        std::optional<std::string> Expected;
        std::string Questions; // what the database was asked, after "query"
    } const Cases[] = {
        {"a program for the type", "application/vnd.ms-htmlhelp\n", "viewer.desktop\n", 0, "viewer.desktop",
         "filetype " + Help + "\ndefault application/vnd.ms-htmlhelp\n"},
        {"a type with parameters", "text/plain; charset=us-ascii\n", "editor.desktop\n", 0, "editor.desktop",
         "filetype " + Help + "\ndefault text/plain\n"},
        {"no program for the type", "application/vnd.ms-htmlhelp\n", "", 0, "",
         "filetype " + Help + "\ndefault application/vnd.ms-htmlhelp\n"},
        {"the query fails", "", "", 1, std::nullopt, "filetype " + Help + "\n"},
        {"no type", "", "", 0, std::nullopt, "filetype " + Help + "\n"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Query = Scratch / "xdg-mime";
        std::ofstream(Query) << "#!/bin/sh\necho \"$2 $3\" >> '" << Asked
                             << "'\ncase \"$2\" in filetype) printf '" << C.Type << "';; default) printf '"
                             << C.Program << "';; esac\nexit " << C.Status << "\n";
        fs::permissions(Query, fs::perms::owner_all);
        fs::remove(Asked);
        sys::SetMimeQueryProgram(Query);
        EXPECT_EQ(sys::DesktopProgramFor(Help), C.Expected);
        EXPECT_EQ(ReadAll(Asked), C.Questions);
    }
    sys::SetMimeQueryProgram("");
}

// No query program, or one that does not answer in time (stopped then, with what it started): the
// database could not be asked.
TEST(DesktopMimeTest, NoAnswerIsNotAnAnswerOfNone) {
    TempFolder Scratch;
    const std::string Hangs = Scratch / "hangs";
    std::ofstream(Hangs) << "#!/bin/sh\nsleep 600\n";
    fs::permissions(Hangs, fs::perms::owner_all);
    for (const std::string& Query : {Scratch / "missing", Hangs}) {
        SCOPED_TRACE(Query);
        sys::SetMimeQueryProgram(Query);
        EXPECT_EQ(sys::DesktopProgramFor(Scratch / "help.chm"), std::nullopt);
    }
    sys::SetMimeQueryProgram("");
}

} // namespace
