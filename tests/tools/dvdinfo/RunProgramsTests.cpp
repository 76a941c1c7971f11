// The programs the README's first steps run from build/bin are those ./run.sh builds (its target
// run_programs, whose programs the build names in run-programs.txt): a new user's first command finds
// its program there.
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string TextOf(const std::string& Path) {
    std::ifstream In(Path);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

TEST(RunProgramsTest, EveryProgramTheReadmeRunsIsOneRunShBuilds) {
    using testing_support::BinaryDir;
    std::set<std::string> Built;
    std::istringstream Listed(TextOf(BinaryDir() + "/run-programs.txt"));
    for (std::string Line; std::getline(Listed, Line);)
        if (!Line.empty()) Built.insert(Line);
    EXPECT_TRUE(Built.count("vantlor")) << "the application itself";
    // A program of build/bin: a name without an extension that is no folder ("build/bin/dvdinfo ...",
    // not "build/bin/Drives.ini" nor "build/bin/profiles/").
    const std::string Readme = TextOf(testing_support::SourceDir() + "/README.md");
    const std::regex Program(R"(build/bin/([A-Za-z0-9_-]+)(?![A-Za-z0-9_./-]))");
    std::set<std::string> Run;
    for (std::sregex_iterator At(Readme.begin(), Readme.end(), Program), End; At != End; ++At)
        Run.insert((*At)[1]);
    EXPECT_TRUE(Run.count("dvdinfo")) << "the README's first tool command";
    for (const std::string& Name : Run) {
        EXPECT_TRUE(Built.count(Name)) << "./run.sh does not build " << Name << ", which the README runs";
        EXPECT_TRUE(std::filesystem::exists(testing_support::BinDir() + "/" + Name)) << Name;
    }
}

} // namespace
