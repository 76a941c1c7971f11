/*
 * Stands between the application and the codec library: each wrapper notes its call in the one
 * CodecCalls record, then passes the arguments on unchanged and returns the library's answer. The
 * two converter wrappers first look at a failure switch in that record, and when it is set they
 * return 0 without reaching the library.
 */
#include "tests/conversion/main/PreviewCodecCounting.h"

#include "engine/codec/CodecLibrary.h"

namespace testing_support {
CodecCalls& Codec() {
    static CodecCalls Calls;
    return Calls;
}
} // namespace testing_support

using testing_support::Codec;

// The linker sends the application's calls here; the __real_ names reach the library.
extern "C" {
// These are mangled C++ names, so extern "C" keeps them from being mangled again, and a member
// function's object becomes an explicit first parameter. Changing a wrapped function's parameters
// changes its name here too.
FrameScaler* __real__Z17CreateFrameScalerv();
std::uint8_t __real__ZN11FrameScaler9ConfigureEiiiiihiiiiiiii(FrameScaler*, int, int, int, int, int,
                                                              std::uint8_t, int, int, int, int, int, int, int,
                                                              int);
std::uint8_t __real__ZN14ColorConverter4InitEiiii(ColorConverter*, int, int, int, int);
std::uint8_t __real__ZN14ColorConverter7ConvertEPK10CodecFramePS0_(ColorConverter*, const CodecFrame*,
                                                                   CodecFrame*);

FrameScaler* __wrap__Z17CreateFrameScalerv() {
    ++Codec().ScalersMade;
    return __real__Z17CreateFrameScalerv();
}

std::uint8_t __wrap__ZN11FrameScaler9ConfigureEiiiiihiiiiiiii(FrameScaler* S, int OW, int OH, int IW, int IH,
                                                              int F, std::uint8_t K, int L, int R, int T,
                                                              int B, int X1, int X2, int X3, int X4) {
    // Recorded before the library answers, so a setup it refuses is listed as well; X1 to X4 are
    // passed on but not kept.
    Codec().Configured.push_back(PreviewScalerSetup{true, OW, OH, IW, IH, F, K != 0, L, R, T, B});
    return __real__ZN11FrameScaler9ConfigureEiiiiihiiiiiiii(S, OW, OH, IW, IH, F, K, L, R, T, B, X1, X2, X3,
                                                            X4);
}

std::uint8_t __wrap__ZN14ColorConverter4InitEiiii(ColorConverter* C, int W, int H, int From, int To) {
    if (Codec().FailInit) return 0;
    return __real__ZN14ColorConverter4InitEiiii(C, W, H, From, To);
}

std::uint8_t __wrap__ZN14ColorConverter7ConvertEPK10CodecFramePS0_(ColorConverter* C, const CodecFrame* S,
                                                                   CodecFrame* D) {
    if (Codec().FailConvert) return 0;
    // A forced failure has already returned and is not counted, but a conversion the library
    // itself fails is.
    ++Codec().Converted;
    return __real__ZN14ColorConverter7ConvertEPK10CodecFramePS0_(C, S, D);
}
}
