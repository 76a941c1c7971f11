#pragma once
// The two vendor video encoder libraries, reached through wrappers that load a library by file name,
// resolve every entry point by name and forward calls with the library's encoder handle. A wrapper is
// ready only when its library loaded and every entry point was found, used or not; a wrapper that is
// not ready does nothing. The process keeps one wrapper of each kind (VendorLibraries) for its whole
// run; each Windows Media encoder object loads a wrapper of its own.
#include "engine/vendor/VendorEntryPoints.h"
#include "platform/core/Module.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What a library's GetLastFailure answers for Handle ("" without the entry point).
inline std::string VendorLastFailure(void (*GetLastFailure)(VendorHandle, char*), VendorHandle Handle) {
    if (!GetLastFailure) return {};
    char Text[kVendorNameSize] = {};
    GetLastFailure(Handle, Text);
    Text[kVendorNameSize - 1] = '\0';
    return Text;
}

// One pointer per entry point of a list, named as the entry point.
#define VANTLOR_VENDOR_PROC_FIELD(Name, Result, Params, Args) Name##Proc Name = nullptr;

class WM9EncoderDllWarper {
public:
    static constexpr const char* kLibraryName = "Encoder_WindowsMediaV9.dll";
    // The library the wrappers load (tests name a stand-in of their own).
    static inline std::string LibraryName = kLibraryName;

    // Loads the library; when every entry point is there, initialises it and takes an encoder handle.
    WM9EncoderDllWarper() : WM9EncoderDllWarper(LibraryName) {}
    explicit WM9EncoderDllWarper(const std::string& FileName);
    ~WM9EncoderDllWarper();
    WM9EncoderDllWarper(const WM9EncoderDllWarper&) = delete;
    WM9EncoderDllWarper& operator=(const WM9EncoderDllWarper&) = delete;

    bool IsReady() const { return FReady; }
    // WMV_Init / WMV_Uninit, without the handle; 0 and nothing when not ready.
    std::int32_t Init();
    void Uninit();

#define VANTLOR_WM9_FORWARD(Op)                                                                              \
    template <class... A> auto Op(A... Values) {                                                             \
        return Forward(FProcs.WMV_##Op, Values...);                                                          \
    }
    VANTLOR_WM9_FORWARD(SetLanguage)
    VANTLOR_WM9_FORWARD(SetUseSMPTEStream)
    VANTLOR_WM9_FORWARD(GetAudioCodecCount)
    VANTLOR_WM9_FORWARD(GetAudioCodecName)
    VANTLOR_WM9_FORWARD(GetAudioFormatCount)
    VANTLOR_WM9_FORWARD(GetAudioFormat)
    VANTLOR_WM9_FORWARD(SetAudioCodecAndFormat)
    VANTLOR_WM9_FORWARD(SetAudioUseUncompressed)
    VANTLOR_WM9_FORWARD(SetAudioBufferWindow)
    VANTLOR_WM9_FORWARD(GetVideoCodecCount)
    VANTLOR_WM9_FORWARD(GetVideoCodecName)
    VANTLOR_WM9_FORWARD(SetVideoCodec)
    VANTLOR_WM9_FORWARD(SetVideoUseUncompressed)
    VANTLOR_WM9_FORWARD(SetVideoUseVBR)
    VANTLOR_WM9_FORWARD(SetVideoVBRMode)
    VANTLOR_WM9_FORWARD(SetVideoBufferWindow)
    VANTLOR_WM9_FORWARD(SetVideoBitrate)
    VANTLOR_WM9_FORWARD(SetVideoQuality)
    VANTLOR_WM9_FORWARD(SetVideoVBRMaxBitrate)
    VANTLOR_WM9_FORWARD(SetVideoVBRMaxBuffer)
    VANTLOR_WM9_FORWARD(SetVideoVBRQuality)
    VANTLOR_WM9_FORWARD(SetVideoWidth)
    VANTLOR_WM9_FORWARD(SetVideoHeight)
    VANTLOR_WM9_FORWARD(SetVideoFPS)
    VANTLOR_WM9_FORWARD(SetVideoSecsKeyframe)
    VANTLOR_WM9_FORWARD(SetInputParms)
    VANTLOR_WM9_FORWARD(BeginEncoding)
    VANTLOR_WM9_FORWARD(EndEncoding)
    VANTLOR_WM9_FORWARD(EncodeVideoSample)
    VANTLOR_WM9_FORWARD(EncodeAudioSample)
    VANTLOR_WM9_FORWARD(GetOutputSize)
    VANTLOR_WM9_FORWARD(SetupDestinationFile)
    VANTLOR_WM9_FORWARD(GetUseSystemProfileCount)
    VANTLOR_WM9_FORWARD(GetUseSystemProfileName)
    VANTLOR_WM9_FORWARD(SetUseSystemProfile)
    VANTLOR_WM9_FORWARD(SetVideoTag)
#undef VANTLOR_WM9_FORWARD
    // Why the library's last failing call failed, in its words ("" when not ready or none failed).
    std::string LastFailure() const {
        return VendorLastFailure(FReady ? FProcs.WMV_GetLastFailure : nullptr, FHandle);
    }

private:
    struct Procs {
        VANTLOR_WMV_ENTRY_POINTS(VANTLOR_VENDOR_PROC_FIELD)
    };

    template <class R, class... P, class... A> R Forward(R (*Proc)(VendorHandle, P...), A... Values) {
        if (!FReady) return R();
        return Proc(FHandle, P(Values)...);
    }

    win::HMODULE FModule = nullptr;
    bool FReady = false;
    VendorHandle FHandle = nullptr;
    Procs FProcs;
};

class RealEncoderDllWarper {
public:
    static constexpr const char* kLibraryName = "Encoder_RealMedia.dll";

    explicit RealEncoderDllWarper(const std::string& FileName = kLibraryName);
    ~RealEncoderDllWarper();
    RealEncoderDllWarper(const RealEncoderDllWarper&) = delete;
    RealEncoderDllWarper& operator=(const RealEncoderDllWarper&) = delete;

    bool IsReady() const { return FReady; }
    // Frees the handle held, then, when ready, creates a new one.
    void RecreateEncoderHandle();
    VendorHandle Handle() const { return FHandle; }

    // Reached only through a ready wrapper; a missing entry point still answers 0 instead of crashing.
#define VANTLOR_REAL_FORWARD(Op)                                                                             \
    template <class... A> auto Op(A... Values) {                                                             \
        return Forward(FProcs.Real_##Op, Values...);                                                         \
    }
    VANTLOR_REAL_FORWARD(SetInputParms)
    VANTLOR_REAL_FORWARD(SetupDestinationFile)
    VANTLOR_REAL_FORWARD(SetupMediaProfile)
    VANTLOR_REAL_FORWARD(SetUse2Pass)
    VANTLOR_REAL_FORWARD(SetupTag)
    VANTLOR_REAL_FORWARD(BeginEncoding)
    VANTLOR_REAL_FORWARD(EndEncoding)
    VANTLOR_REAL_FORWARD(EncodeVideoSample)
    VANTLOR_REAL_FORWARD(EncodeAudioSample)
    VANTLOR_REAL_FORWARD(GetOutputSize)
    VANTLOR_REAL_FORWARD(SetManualSettingsParams)
    VANTLOR_REAL_FORWARD(GetAudioCodecCount)
    VANTLOR_REAL_FORWARD(GetAudioCodecName)
    VANTLOR_REAL_FORWARD(SetParamsMode)
#undef VANTLOR_REAL_FORWARD
    std::string LastFailure() const {
        return VendorLastFailure(FProcs.Real_GetLastFailure, FHandle);
    }

private:
    struct Procs {
        VANTLOR_REAL_ENTRY_POINTS(VANTLOR_VENDOR_PROC_FIELD)
    };

    template <class R, class... P, class... A> R Forward(R (*Proc)(VendorHandle, P...), A... Values) {
        if (!Proc) return R();
        return Proc(FHandle, P(Values)...);
    }

    win::HMODULE FModule = nullptr;
    bool FReady = false;
    VendorHandle FHandle = nullptr;
    Procs FProcs;
};

#undef VANTLOR_VENDOR_PROC_FIELD

// The process's wrappers, owned by the resource form for the whole run and never released: null when
// the library is missing or does not start.
struct VendorLibraries {
    std::unique_ptr<WM9EncoderDllWarper> WM9;
    std::unique_ptr<RealEncoderDllWarper> Real;

    // The start-up steps: the Windows Media wrapper is kept when its second initialisation succeeds
    // (else it is un-initialised and dropped); the Real wrapper is kept when ready, with a handle.
    void Load(const std::string& WM9Name = WM9EncoderDllWarper::kLibraryName,
              const std::string& RealName = RealEncoderDllWarper::kLibraryName);
};

VendorLibraries& TheVendorLibraries();

// The lists the resource form fills from the wrappers; empty without a wrapper.
// The Windows Media system profile names, as the library gives them.
std::vector<std::string> WMVSystemProfileNames(WM9EncoderDllWarper* Wrapper);
// The chosen Windows Media audio codec's format names, trimmed.
std::vector<std::string> WMVAudioFormatNames(WM9EncoderDllWarper* Wrapper);
// The Real audio format names offered for music, each with its codec index.
std::vector<std::pair<std::string, int>> RealAudioFormats(RealEncoderDllWarper* Wrapper);

// The index of the Windows Media audio codec to use: the first with one of the accepted names, else 0.
int ChooseWMVAudioCodec(WM9EncoderDllWarper& Wrapper);
// A name with blanks and control characters removed at both ends.
std::string TrimName(const std::string& Name);
