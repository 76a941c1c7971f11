#pragma once
// The places a program's notes tell the complete result is in, where it ended while a file was finished:
// one, or, where the renaming was under way, the temporary and the name, of which one holds it.
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// Every note of Told that tells a place: each a list of the places of which one holds the result.
inline std::vector<std::vector<std::string>> EveryPlaceTold(const std::string& Told) {
    std::vector<std::vector<std::string>> Places;
    std::istringstream Notes(Told);
    const std::string In = ": the complete result is in ";
    for (std::string Line; std::getline(Notes, Line);) {
        const std::size_t At = Line.find(In);
        if (At == std::string::npos) continue;
        const std::string Where = Line.substr(At + In.size());
        const std::size_t Or = Where.find(", or in ");
        if (Or == std::string::npos)
            Places.push_back({Where});
        else
            Places.push_back({Where.substr(0, Or), Where.substr(Or + 8, Where.rfind(" where") - Or - 8)});
    }
    return Places;
}

} // namespace testing_support
