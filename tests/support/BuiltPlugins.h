// The encoder plug-ins this build makes (VANTLOR_ENCODER_PLUGINS), each as the application names it
// without ".dll", for the tests that keep a table of plug-ins: a table held against them fails for a
// plug-in new to the build that it lacks. The test program's CMakeLists.txt gives them with
// vantlor_built_plugins().
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef VANTLOR_BUILT_PLUGINS
#error "the test program's CMakeLists.txt names it in vantlor_built_plugins()"
#endif

namespace testing_support {

inline std::vector<std::string> BuiltPlugins() {
    std::vector<std::string> Names;
    std::istringstream In(VANTLOR_BUILT_PLUGINS);
    for (std::string Name; std::getline(In, Name, ',');)
        if (!Name.empty()) Names.push_back(Name);
    return Names;
}

// The plug-in a path, a file name or a name stands for: "/bin/Encoder_lame.dll" is "Encoder_lame".
inline std::string PluginName(const std::string& PathOrName) {
    std::string Name = PathOrName.substr(PathOrName.find_last_of("/\\") + 1);
    for (const char* Extension : {".dll", ".so"})
        if (Name.size() > std::string(Extension).size() && Name.ends_with(Extension))
            Name.resize(Name.size() - std::string(Extension).size());
    return Name;
}

// Expects the plug-ins Named (paths or names, repeats allowed) to be every plug-in built and no other.
inline void ExpectEveryBuiltPlugin(const std::vector<std::string>& Named, const std::string& Table) {
    std::set<std::string> InTable;
    for (const std::string& N : Named)
        InTable.insert(PluginName(N));
    for (const std::string& Built : BuiltPlugins())
        EXPECT_EQ(InTable.erase(Built), 1u) << Table << " lacks the plug-in " << Built;
    for (const std::string& Other : InTable)
        ADD_FAILURE() << Table << " names " << Other << ", which the build does not make";
}

} // namespace testing_support
