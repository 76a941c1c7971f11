// A vendor library for the tests: every entry point of both lists writes its call into a log and
// answers what the test set (1 unless told). Name buffers are filled from lists the test gives, by the
// last index argument of the call.
#include "tests/engine/vendor/RecordingVendorLibrary.h"

#include <cstring>
#include <map>
#include <sstream>
#include <type_traits>

namespace {

// Every exported vendor function builds a Call, which turns its arguments into one line of text,
// appends the line to the log and looks up the answer. The vendor functions and the Recording
// functions share one State, so a test that loads the same module sees the calls made through the
// wrappers. Answers and names are found by the entry point's name and must be set before the call
// that needs them; they stay set until RecordingReset.
struct State {
    std::vector<std::string> Log;
    std::map<std::string, long long> Results;
    std::map<std::string, std::vector<std::string>> Names;
    long long NextHandle = 1;
};

State& TheState() {
    static State state;
    return state;
}

template <class R> struct Call {
    const char* Name;
    std::ostringstream Text;
    // Stays -1 until an integer argument has been shown, so a name buffer that comes before any
    // index gets an empty name.
    std::int32_t LastIndex = -1;

    void Show(VendorHandle H) { Text << "h" << reinterpret_cast<std::intptr_t>(H); }
    void Show(const char* V) { Text << '"' << (V ? V : "null") << '"'; }
    // Buffer must have room for kVendorNameSize bytes, as strncpy pads the rest with zeros. An
    // index outside the list gives an empty name.
    void Show(char* Buffer) {
        const auto& names = TheState().Names[Name];
        std::string name =
            LastIndex >= 0 && LastIndex < std::int32_t(names.size()) ? names[std::size_t(LastIndex)] : "";
        std::strncpy(Buffer, name.c_str(), kVendorNameSize - 1);
        Buffer[kVendorNameSize - 1] = '\0';
        Text << "buf";
    }
    void Show(const std::uint8_t*) { Text << "data"; }
    void Show(const std::int16_t*) { Text << "samples"; }
    // The block's audio format: the one choice of the block the encoder object makes from the library's
    // own lists.
    void Show(const RealManualSettings* S) {
        Text << "block";
        if (S) Text << "(audio " << S->AudioFormat << ")";
    }
    // Without the cast a byte would be logged as a character instead of a number.
    void Show(std::uint8_t V) { Text << int(V); }
    void Show(std::int32_t V) {
        LastIndex = V;
        Text << V;
    }
    template <class T> void Show(T V) { Text << V; }

    template <class... A> R operator()(A... Args) {
        Text << Name << "(";
        // The fold runs from left to right, so an index is stored in LastIndex before the buffer
        // after it is filled.
        bool first = true;
        ((Text << (first ? "" : ","), Show(Args), first = false), ...);
        Text << ")";
        State& s = TheState();
        s.Log.push_back(Text.str());
        auto set = s.Results.find(Name);
        long long result = set != s.Results.end() ? set->second : 1;
        if constexpr (std::is_same_v<R, VendorHandle>) {
            // With no answer set, handles count up from 1 and are logged as h1, h2 and so on.
            return reinterpret_cast<VendorHandle>(
                std::intptr_t(set != s.Results.end() ? result : s.NextHandle++));
        } else if constexpr (!std::is_void_v<R>) {
            return R(result);
        }
    }
};

} // namespace

#define VANTLOR_RECORD(Name, Result, Params, Args)                                                           \
    extern "C" __attribute__((visibility("default"))) Result Name Params {                                   \
        return Call<Result> {                                                                                \
#Name, {}                                                                                        \
        }                                                                                                    \
        Args;                                                                                                \
    }
VANTLOR_WMV_ENTRY_POINTS(VANTLOR_RECORD)
VANTLOR_REAL_ENTRY_POINTS(VANTLOR_RECORD)

extern "C" __attribute__((visibility("default"))) void RecordingReset() {
    // Assigning to the same object keeps its address, so a log pointer fetched earlier stays
    // valid.
    TheState() = State();
}
extern "C" __attribute__((visibility("default"))) std::vector<std::string>* RecordingLog() {
    return &TheState().Log;
}
extern "C" __attribute__((visibility("default"))) void RecordingSetResult(const char* Name, long long Value) {
    TheState().Results[Name] = Value;
}
extern "C" __attribute__((visibility("default"))) void
RecordingSetNames(const char* Name, const std::vector<std::string>* Names) {
    TheState().Names[Name] = *Names;
}
