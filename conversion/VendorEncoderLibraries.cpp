/*
 * Loads the two encoder libraries, binds their entry points and turns the names they report into
 * lists the program can offer. A constructor resolves the whole list of entry points before its
 * wrapper counts as ready, and the destructors give the handle back before the module is unloaded.
 * Load takes both wrappers through start-up and keeps or drops each one. The list functions accept
 * a null wrapper, while ChooseWMVAudioCodec needs a real one and settles which codec the format
 * names belong to.
 */
#include "conversion/VendorEncoderLibraries.h"

#include <array>
#include <cctype>

namespace {

// Looks every entry point of a list up by name; true when all were found.
#define VANTLOR_RESOLVE(Name, Result, Params, Args)                                                          \
    FProcs.Name = reinterpret_cast<Name##Proc>(win::GetProcAddress(FModule, #Name));                         \
    found = FProcs.Name && found;

// The Windows Media audio codec names accepted: "Windows Media Audio 8", "… 9", "… 10" and each with
// one digit after a point.
bool AcceptedAudioCodec(const std::string& Name) {
    static const std::string prefix = "Windows Media Audio ";
    if (Name.compare(0, prefix.size(), prefix) != 0) return false;
    std::string version = Name.substr(prefix.size());
    for (const char* major : {"8", "9", "10"}) {
        std::string m = major;
        if (version == m) return true;
        // With major "9", "9.2" has the three characters asked for and passes; "9.10" has four and
        // fails, as does a name with further words after the version.
        if (version.size() == m.size() + 2 && version.compare(0, m.size(), m) == 0 &&
            version[m.size()] == '.' && std::isdigit(static_cast<unsigned char>(version.back())))
            return true;
    }
    return false;
}

// A name out of a library's buffer.
template <class F> std::string ReadName(F Read) {
    // Zero-filled, so a call that writes nothing, as through a wrapper that is not ready, yields
    // "". The last byte is overwritten after the read, so a name that fills the buffer is cut
    // there.
    std::array<char, kVendorNameSize> buffer{};
    Read(buffer.data());
    buffer.back() = '\0';
    return buffer.data();
}

constexpr const char* kVoice = "(voice)";
constexpr const char* kMultichannel = "Multichannel";
constexpr const char* kMusic = "(music)";

} // namespace

// ---- Windows Media ----------------------------------------------------------------------------

WM9EncoderDllWarper::WM9EncoderDllWarper(const std::string& FileName) {
    FModule = win::LoadLibrary(FileName);
    if (!FModule) return;
    bool found = true;
    // The lookup goes on after a miss, so found ends true only when no pointer of the list is
    // null.
    VANTLOR_WMV_ENTRY_POINTS(VANTLOR_RESOLVE)
    FReady = found;
    if (!FReady) return;
    FProcs.WMV_Init();
    FHandle = FProcs.WMV_GetHandle();
}

WM9EncoderDllWarper::~WM9EncoderDllWarper() {
    if (!FModule) return;
    // A ready wrapper has called WMV_Init and taken a handle, so both are undone here, the handle
    // first. This must come before FreeLibrary, because the pointers lead into the module.
    if (FReady) {
        FProcs.WMV_FreeHandle(FHandle);
        FProcs.WMV_Uninit();
    }
    win::FreeLibrary(FModule);
}

std::int32_t WM9EncoderDllWarper::Init() {
    return FReady ? FProcs.WMV_Init() : 0;
}

void WM9EncoderDllWarper::Uninit() {
    if (FReady) FProcs.WMV_Uninit();
}

// ---- Real -------------------------------------------------------------------------------------

RealEncoderDllWarper::RealEncoderDllWarper(const std::string& FileName) {
    FModule = win::LoadLibrary(FileName);
    if (!FModule) return;
    bool found = true;
    VANTLOR_REAL_ENTRY_POINTS(VANTLOR_RESOLVE)
    FReady = found;
}

RealEncoderDllWarper::~RealEncoderDllWarper() {
    // A handle comes only from RecreateEncoderHandle on a ready wrapper, and it is freed while the
    // module is still loaded.
    if (FHandle && FProcs.Real_FreeEncoderHandle) FProcs.Real_FreeEncoderHandle(FHandle);
    if (FModule) win::FreeLibrary(FModule);
}

void RealEncoderDllWarper::RecreateEncoderHandle() {
    if (FHandle) {
        FProcs.Real_FreeEncoderHandle(FHandle);
        FHandle = nullptr;
    }
    if (FReady) FHandle = FProcs.Real_CreateEncoderHandle();
}

#undef VANTLOR_RESOLVE

// ---- The process's wrappers and their lists ----------------------------------------------------

void VendorLibraries::Load(const std::string& WM9Name, const std::string& RealName) {
    WM9 = std::make_unique<WM9EncoderDllWarper>(WM9Name);
    // Only the low byte counts: 0x100 is a failure. A wrapper that is not ready answers 0 and is
    // dropped here too.
    if ((WM9->Init() & 0xFF) == 0) {
        // Undoes the second initialisation only; reset runs the destructor, which undoes the
        // constructor's.
        WM9->Uninit();
        WM9.reset();
    }
    Real = std::make_unique<RealEncoderDllWarper>(RealName);
    if (Real->IsReady())
        Real->RecreateEncoderHandle();
    else
        Real.reset();
}

VendorLibraries& TheVendorLibraries() {
    // Never destroyed: the libraries stay loaded until the process ends.
    static auto* libraries = new VendorLibraries;
    return *libraries;
}

std::string TrimName(const std::string& Name) {
    // Without the unsigned cast, bytes above 0x7F would be negative where char is signed and would
    // be trimmed as blanks.
    auto blank = [](char C) { return static_cast<unsigned char>(C) <= ' '; };
    std::size_t first = 0, last = Name.size();
    while (first < last && blank(Name[first]))
        ++first;
    while (last > first && blank(Name[last - 1]))
        --last;
    return Name.substr(first, last - first);
}

int ChooseWMVAudioCodec(WM9EncoderDllWarper& Wrapper) {
    int count = Wrapper.GetAudioCodecCount();
    for (int i = 0; i < count; ++i)
        if (AcceptedAudioCodec(ReadName([&](char* B) { Wrapper.GetAudioCodecName(i, B); }))) return i;
    // An empty list gives 0 as well, so the answer alone does not prove that a codec exists.
    return 0;
}

std::vector<std::string> WMVSystemProfileNames(WM9EncoderDllWarper* Wrapper) {
    std::vector<std::string> names;
    if (!Wrapper) return names;
    int count = Wrapper->GetUseSystemProfileCount();
    for (int i = 0; i < count; ++i)
        names.push_back(ReadName([&](char* B) { Wrapper->GetUseSystemProfileName(i, B); }));
    return names;
}

std::vector<std::string> WMVAudioFormatNames(WM9EncoderDllWarper* Wrapper) {
    std::vector<std::string> names;
    if (!Wrapper) return names;
    int codec = ChooseWMVAudioCodec(*Wrapper);
    int count = Wrapper->GetAudioFormatCount(codec);
    // No format is left out, so a name's position in the list is its format index within this
    // codec.
    for (int i = 0; i < count; ++i)
        names.push_back(TrimName(ReadName([&](char* B) { Wrapper->GetAudioFormat(codec, i, B); })));
    return names;
}

std::vector<std::pair<std::string, int>> RealAudioFormats(RealEncoderDllWarper* Wrapper) {
    std::vector<std::pair<std::string, int>> formats;
    if (!Wrapper) return formats;
    int count = Wrapper->GetAudioCodecCount();
    for (int i = 0; i < count; ++i) {
        std::string name = ReadName([&](char* B) { Wrapper->GetAudioCodecName(i, B); });
        if (name.find(kVoice) != std::string::npos || name.find(kMultichannel) != std::string::npos) continue;
        // Taking the mark out of "A (music)" leaves "A " with a blank at its end, which TrimName
        // removes below.
        if (std::size_t at = name.find(kMusic); at != std::string::npos)
            name.erase(at, std::string(kMusic).size());
        // The index is the library's, not the position in this list: if codec 0 is a voice codec
        // and codec 1 is kept, the first entry carries 1.
        formats.emplace_back(TrimName(name), i);
    }
    return formats;
}
