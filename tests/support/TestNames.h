// Names of parameterised cases for the test runner: a case's description made into one word, so that
// every case keeps the same name from build to build (no spaces, no addresses, no table positions).
#pragma once

#include <cctype>
#include <string>

namespace testing_support {

// "user dirs with $HOME" -> "UserDirsWithHOME": each word capitalised, everything else dropped.
inline std::string CaseName(const std::string& Description) {
    std::string Name;
    bool WordStart = true;
    for (unsigned char C : Description) {
        if (!std::isalnum(C)) {
            WordStart = true;
            continue;
        }
        Name += WordStart ? static_cast<char>(std::toupper(C)) : static_cast<char>(C);
        WordStart = false;
    }
    return Name;
}

// The generator for a table whose rows describe themselves in a field.
template <auto Field> struct NamedBy {
    template <class TInfo> std::string operator()(const TInfo& Info) const {
        return CaseName(Info.param.*Field);
    }
};

} // namespace testing_support
