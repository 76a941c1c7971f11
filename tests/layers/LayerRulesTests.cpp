// The layer rules of the design, held against every #include of the source tree: core knows no gdi
// or win; gdi knows no win; win knows no gui; the engine knows no GUI, application or skin code; skin
// and rz know no application code; rz and skin know each other not. Within a rule, "win" and "gdi"
// also stand for the layers built on them, and "application" for app, conversion and output.
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    const char* Text;
    std::vector<std::string> From;      // folders the rule applies to
    std::vector<std::string> Forbidden; // folders they must not include
};

const std::vector<std::string> kApplication = {"app/", "conversion/", "output/"};

std::vector<std::string> Join(std::vector<std::string> A, const std::vector<std::string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"core knows no gdi or win", {"platform/core/"}, {"platform/gdi/", "platform/win/", "platform/gui/"}},
        {"gdi knows no win", {"platform/gdi/"}, {"platform/win/", "platform/gui/"}},
        {"win knows no gui", {"platform/win/"}, {"platform/gui/"}},
        {"engine knows no GUI, app or skin",
         {"engine/"},
         Join({"platform/win/", "platform/gui/", "skin/", "rz/"}, kApplication)},
        {"skin and rz know no app", {"skin/", "rz/"}, kApplication},
        {"rz knows no skin", {"rz/"}, {"skin/"}},
        {"skin knows no rz", {"skin/"}, {"rz/"}},
    };
    return rules;
}

bool StartsWith(const std::string& S, const std::string& Prefix) {
    return S.compare(0, Prefix.size(), Prefix) == 0;
}

// "file includes header (rule)" for every include that breaks a rule.
std::vector<std::string> Violations(const std::map<std::string, std::vector<std::string>>& Includes) {
    std::vector<std::string> out;
    for (const auto& [file, headers] : Includes)
        for (const Rule& rule : Rules()) {
            if (std::none_of(rule.From.begin(), rule.From.end(),
                             [&](const std::string& f) { return StartsWith(file, f); }))
                continue;
            for (const std::string& header : headers)
                for (const std::string& forbidden : rule.Forbidden)
                    if (StartsWith(header, forbidden))
                        out.push_back(file + " includes " + header + " (" + rule.Text + ")");
        }
    return out;
}

// The quoted includes of every source file under the layer folders, paths relative to the root.
std::map<std::string, std::vector<std::string>> IncludeGraph(const fs::path& Root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::map<std::string, std::vector<std::string>> graph;
    for (const char* top : {"platform", "engine", "skin", "rz", "app", "conversion", "output"}) {
        if (!fs::exists(Root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(Root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::vector<std::string>& headers = graph[fs::relative(entry.path(), Root).generic_string()];
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, include)) headers.push_back(m[1]);
        }
    }
    return graph;
}

} // namespace

TEST(LayerRules, TheIncludeGraphKeepsEveryRule) {
    const auto graph = IncludeGraph(testing_support::SourceDir());
    std::size_t edges = 0;
    for (const auto& [file, headers] : graph)
        edges += headers.size();
    // The scan found the tree (a wrong root would find nothing and pass).
    ASSERT_GT(graph.size(), 200u);
    ASSERT_GT(edges, 400u);
    std::string report;
    for (const std::string& v : Violations(graph))
        report += v + "\n";
    EXPECT_EQ(report, "");
}

TEST(LayerRules, EachRuleCatchesItsEdges) {
    struct Case {
        const char* File;
        const char* Header;
        bool Breaks;
    } cases[] = {
        {"platform/core/Text.cpp", "platform/gdi/Types.h", true},
        {"platform/core/Text.cpp", "platform/win/Messages.h", true},
        {"platform/core/Text.cpp", "platform/core/Text.h", false},
        {"platform/gdi/DC.cpp", "platform/win/Window.h", true},
        {"platform/gdi/DC.cpp", "platform/core/Text.h", false},
        {"platform/win/Paint.cpp", "platform/gui/Forms.h", true},
        {"platform/win/Paint.cpp", "platform/gdi/DC.h", false},
        {"engine/dvd/ConvertRun.cpp", "platform/gui/Forms.h", true},
        {"engine/dvd/ConvertRun.cpp", "platform/win/Window.h", true},
        {"engine/plugins/Encoder_lame.cpp", "app/Multilang.h", true},
        {"engine/dvd/DvdEngine.cpp", "skin/model/SkinData.h", true},
        {"engine/dvd/DvdEngine.cpp", "platform/sys/Drives.h", false},
        {"skin/model/SkinData.h", "app/EnvLoader.h", true},
        {"rz/base/RzPanel.h", "conversion/Dvdconverttask.h", true},
        {"rz/base/RzPanel.h", "skin/model/SkinData.h", true},
        {"skin/controls/SkinButton.cpp", "rz/base/RzPanel.h", true},
        {"skin/controls/SkinButton.cpp", "platform/gui/Controls.h", false},
        {"app/MainFrm.cpp", "skin/model/SkinData.h", false},
    };
    for (const Case& c : cases) {
        const auto found = Violations({{c.File, {c.Header}}});
        EXPECT_EQ(!found.empty(), c.Breaks) << c.File << " -> " << c.Header;
    }
}
