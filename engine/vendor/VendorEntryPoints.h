/*
 * Describes two C-style libraries as tables of rows, from which other code generates whatever it
 * needs by passing in a macro of its own. Each table takes a macro X and applies it to one row per
 * function, giving name, result, parameters and call arguments. At the end both tables are
 * expanded once to define a pointer type for each function. Callers get a handle from the library,
 * pass it as the first argument of later calls and finally give it back. The settings block is
 * plain memory shared across that boundary, so its layout is as binding as the signatures.
 */
#pragma once
// The entry points of the two vendor video encoder libraries, "Encoder_WindowsMediaV9" and
// "Encoder_RealMedia", as the application looks them up by name. One list per library, used to
// declare the exports, to resolve them in the application's wrappers and to build test stand-ins, so
// that the three cannot disagree on a signature.
//
// X(name, result, (parameters), (, arguments after the handle-or-not)) — every row in table order.
// Names are written out into 1024-byte caller buffers as NUL-terminated 8-bit text, and so is why a
// handle's last call failed (GetLastFailure; empty when none did): the results are flags alone. Results that
// the application tests are tested on their low byte.
#include <cstdint>

using VendorHandle = void*;

// The settings block the Real library takes by pointer; little-endian, bytes not named are 0.
struct RealManualSettings {
    // Goes together with RateMode further down: 1 here belongs with 2 there, and 0 with 0.
    std::int32_t UseVBR;       // 1 or 0
    // The Real library compares this only with 0: that value allows RealVideo 1 if the picture
    // size permits it, and other values select RealVideo 2.
    std::int32_t CodecVersion; // 2 newest .. 0 oldest
    std::int32_t NoiseFilter;  // 0 with noise reduction, else 2
    // Fills bytes 12 to 15, so that FrameRate starts at byte 16 whether the compiler aligns a
    // double to 4 or to 8 bytes. The numbers in such field names are byte offsets.
    std::int32_t Reserved12;
    // Pictures per second. The Real library replaces zero or a negative value with 15.
    double FrameRate;
    std::int32_t Reserved24;
    std::int32_t VideoKbps;
    std::int32_t MaxVideoKbps;
    // The rate the Real library hands to its video coder, in units of 1000 bits per second: 300
    // means 300000. The two rates above do not enter that calculation.
    std::int32_t TargetVideoKbps;
    std::int32_t Quality;     // 90
    // Counts in the order of Real_GetAudioCodecName, where stereo formats precede mono ones, and
    // not in the order of the audience names. Real_SetupAudiences writes this field too, after
    // converting its audience index. A value out of range selects entry 0.
    std::int32_t AudioFormat; // index into the audio codec names
    // Eleven 4-byte fields and one 8-byte field come before this one: 44 + 8 = 52, less the 4
    // bytes of AudioFormat counted at 44, shows why the offset is 48 and already a multiple of 8.
    double Value48;           // 4.0
    double Value56;           // 10.0
    std::int32_t RateMode;    // 2 with VBR, else 0
    std::uint8_t Flag68;      // 1
    std::uint8_t Flag69;      // 1
    // Brings the block to 72 bytes, a multiple of 8, so the compiler adds no hidden padding at the
    // end.
    std::uint8_t Reserved70[2];
};
// Stops the build when a field is added, removed or resized so that the total changes. It does not
// notice two fields of equal size trading places, so the order has to be kept by hand.
static_assert(sizeof(RealManualSettings) == 72);

// The size of a name buffer.
inline constexpr int kVendorNameSize = 1024;

// Parameters and arguments stand in parentheses so that their commas stay inside one macro
// argument. An expansion can put the third column after a name to declare the function, and the
// fourth after a pointer to call it, so the names in both columns must match. For WMV_SetVideoFPS
// these are (VendorHandle H, double V) and (H, V). Every row except WMV_Init, WMV_Uninit and
// WMV_GetHandle takes the handle first. A new row needs a trailing backslash unless it is the
// last, and a // comment inside the list would swallow the rows after it.
#define VANTLOR_WMV_ENTRY_POINTS(X)                                                                          \
    X(WMV_Init, std::int32_t, (), ())                                                                        \
    X(WMV_Uninit, void, (), ())                                                                              \
    X(WMV_GetHandle, VendorHandle, (), ())                                                                   \
    X(WMV_FreeHandle, void, (VendorHandle H), (H))                                                           \
    X(WMV_GetLanguageCount, std::int32_t, (VendorHandle H), (H))                                             \
    X(WMV_GetLanguageName, void, (VendorHandle H, std::int32_t I, char* N), (H, I, N))                       \
    X(WMV_SetLanguage, void, (VendorHandle H, std::int32_t V), (H, V))                                       \
    X(WMV_SetUseSMPTEStream, void, (VendorHandle H, std::uint8_t V), (H, V))                                 \
    X(WMV_GetAudioCodecCount, std::int32_t, (VendorHandle H), (H))                                           \
    X(WMV_GetAudioCodecName, void, (VendorHandle H, std::int32_t I, char* N), (H, I, N))                     \
    X(WMV_GetAudioFormatCount, std::int32_t, (VendorHandle H, std::int32_t C), (H, C))                       \
    X(WMV_GetAudioFormat, void, (VendorHandle H, std::int32_t C, std::int32_t I, char* N), (H, C, I, N))     \
    X(WMV_SetAudioCodecAndFormat, void, (VendorHandle H, std::int32_t C, std::int32_t F), (H, C, F))         \
    X(WMV_SetAudioUseUncompressed, void, (VendorHandle H, std::uint8_t V), (H, V))                           \
    X(WMV_SetAudioBufferWindow, void, (VendorHandle H, std::int32_t V), (H, V))                              \
    X(WMV_GetVideoCodecCount, std::int32_t, (VendorHandle H), (H))                                           \
    X(WMV_GetVideoCodecName, void, (VendorHandle H, std::int32_t I, char* N), (H, I, N))                     \
    X(WMV_SetVideoCodec, void, (VendorHandle H, std::int32_t I), (H, I))                                     \
    X(WMV_GetVideoIsVBR, std::int32_t, (VendorHandle H), (H))                                                \
    X(WMV_SetVideoUseUncompressed, void, (VendorHandle H, std::uint8_t V), (H, V))                           \
    X(WMV_GetVideoUncompressedFormatCount, std::int32_t, (VendorHandle H), (H))                              \
    X(WMV_GetVideoUncompressedFormatName, void, (VendorHandle H, std::int32_t I, char* N), (H, I, N))        \
    X(WMV_SetVideoUncompressedFormat, void, (VendorHandle H, std::int32_t I), (H, I))                        \
    X(WMV_SetVideoUseVBR, void, (VendorHandle H, std::uint8_t V), (H, V))                                    \
    X(WMV_SetVideoVBRMode, void, (VendorHandle H, std::int32_t V), (H, V))                                   \
    X(WMV_SetVideoBufferWindow, void, (VendorHandle H, std::int32_t V), (H, V))                              \
    X(WMV_SetVideoBitrate, void, (VendorHandle H, std::int32_t V), (H, V))                                   \
    X(WMV_SetVideoQuality, void, (VendorHandle H, std::int32_t V), (H, V))                                   \
    X(WMV_SetVideoVBRMaxBitrate, void, (VendorHandle H, std::int32_t V), (H, V))                             \
    X(WMV_SetVideoVBRMaxBuffer, void, (VendorHandle H, std::int32_t V), (H, V))                              \
    X(WMV_SetVideoVBRQuality, void, (VendorHandle H, std::int32_t V), (H, V))                                \
    X(WMV_SetVideoWidth, void, (VendorHandle H, std::int32_t V), (H, V))                                     \
    X(WMV_SetVideoHeight, void, (VendorHandle H, std::int32_t V), (H, V))                                    \
    X(WMV_SetVideoFPS, void, (VendorHandle H, double V), (H, V))                                             \
    X(WMV_SetVideoSecsKeyframe, void, (VendorHandle H, std::int32_t V), (H, V))                              \
    X(WMV_SaveProfile, std::int32_t, (VendorHandle H, const char* P), (H, P))                                \
    X(WMV_SetInputParms, void,                                                                               \
      (VendorHandle H, std::uint8_t A, std::uint8_t B, std::int32_t W, std::int32_t Ht, std::int64_t F,      \
       std::int32_t P, std::int32_t R, std::int32_t C),                                                      \
      (H, A, B, W, Ht, F, P, R, C))                                                                          \
    X(WMV_BeginEncoding, std::int32_t, (VendorHandle H), (H))                                                \
    X(WMV_EndEncoding, std::int32_t, (VendorHandle H), (H))                                                  \
    X(WMV_EncodeSample, std::int32_t, (VendorHandle H), (H))                                                 \
    X(WMV_EncodeVideoSample, std::int32_t,                                                                   \
      (VendorHandle H, const std::uint8_t* D, std::int32_t A, std::int32_t B), (H, D, A, B))                 \
    X(WMV_EncodeAudioSample, std::int32_t,                                                                   \
      (VendorHandle H, const std::int16_t* S, std::uint32_t N, std::int32_t A, std::int32_t B),              \
      (H, S, N, A, B))                                                                                       \
    X(WMV_GetOutputSize, std::uint32_t, (VendorHandle H), (H))                                               \
    X(WMV_SetupDestinationFile, void, (VendorHandle H, const char* P), (H, P))                               \
    X(WMV_GetUseSystemProfileCount, std::int32_t, (VendorHandle H), (H))                                     \
    X(WMV_GetUseSystemProfileName, void, (VendorHandle H, std::int32_t I, char* N), (H, I, N))               \
    X(WMV_SetUseSystemProfile, void, (VendorHandle H, std::uint8_t U, std::int32_t I), (H, U, I))            \
    X(WMV_SetId3Tag, void,                                                                                   \
      (VendorHandle H, const char* T, const char* A, const char* L, const char* Y, const char* G),           \
      (H, T, A, L, Y, G))                                                                                    \
    X(WMV_SetVideoTag, void,                                                                                 \
      (VendorHandle H, const char* T, const char* A, const char* C, const char* M, const char* E),           \
      (H, T, A, C, M, E))                                                                                    \
    X(WMV_GetAudioCodecGUID, void, (VendorHandle H, std::int32_t I, char* N), (H, I, N))                     \
    X(WMV_GetVideoCodecGUID, void, (VendorHandle H, std::int32_t I, char* N), (H, I, N))                     \
    X(WMV_GetLastFailure, void, (VendorHandle H, char* N), (H, N))

// Same row format as the list above, but the signatures are not interchangeable. Success flags are
// one byte here and 32 bits there, Real_SetupDestinationFile returns a flag where its WMV
// counterpart returns nothing, and the two sample calls take two more integers. Only
// Real_CreateEncoderHandle works without a handle. Audiences and audio codecs are two numberings
// of the same formats, so an index from one must not be used with the other. The library expands
// this list against its own definitions, so a changed row has to be changed there as well.
#define VANTLOR_REAL_ENTRY_POINTS(X)                                                                         \
    X(Real_CreateEncoderHandle, VendorHandle, (), ())                                                        \
    X(Real_FreeEncoderHandle, void, (VendorHandle H), (H))                                                   \
    X(Real_SetInputParms, void,                                                                              \
      (VendorHandle H, std::uint8_t A, std::uint8_t B, std::int32_t W, std::int32_t Ht, std::int64_t F,      \
       std::int32_t P, std::int32_t R, std::int32_t C),                                                      \
      (H, A, B, W, Ht, F, P, R, C))                                                                          \
    X(Real_SetupDestinationFile, std::uint8_t, (VendorHandle H, const char* P), (H, P))                      \
    X(Real_SetupMediaProfile, std::uint8_t, (VendorHandle H, std::uint8_t A, std::uint8_t B), (H, A, B))     \
    X(Real_SetUse2Pass, void, (VendorHandle H, std::uint8_t V), (H, V))                                      \
    X(Real_GetAvailableAudiencesCount, std::int32_t, (VendorHandle H), (H))                                  \
    X(Real_GetAvailableAudiencesName, void, (VendorHandle H, std::int32_t I, char* N), (H, I, N))            \
    X(Real_SetupAudiences, std::uint8_t, (VendorHandle H, std::int32_t I), (H, I))                           \
    X(Real_SetupTag, std::uint8_t,                                                                           \
      (VendorHandle H, const char* T, const char* A, const char* C, const char* M, const char* E),           \
      (H, T, A, C, M, E))                                                                                    \
    X(Real_BeginEncoding, std::uint8_t, (VendorHandle H), (H))                                               \
    X(Real_EndEncoding, std::uint8_t, (VendorHandle H), (H))                                                 \
    X(Real_EncodeSample, std::uint8_t, (VendorHandle H), (H))                                                \
    X(Real_EncodeVideoSample, std::uint8_t,                                                                  \
      (VendorHandle H, const std::uint8_t* D, std::int32_t A, std::int32_t B, std::int32_t C,                \
       std::int32_t E),                                                                                      \
      (H, D, A, B, C, E))                                                                                    \
    X(Real_EncodeAudioSample, std::uint8_t,                                                                  \
      (VendorHandle H, const std::int16_t* S, std::uint32_t N, std::int32_t A, std::int32_t B,               \
       std::int32_t C, std::int32_t E),                                                                      \
      (H, S, N, A, B, C, E))                                                                                 \
    X(Real_StartDo2Pass, std::uint8_t, (VendorHandle H), (H))                                                \
    X(Real_GetOutputSize, std::uint32_t, (VendorHandle H), (H))                                              \
    X(Real_SetManualSettingsParams, void, (VendorHandle H, const RealManualSettings* S), (H, S))             \
    X(Real_GetAudioCodecCount, std::int32_t, (VendorHandle H), (H))                                          \
    X(Real_GetAudioCodecName, void, (VendorHandle H, std::int32_t I, char* N), (H, I, N))                    \
    X(Real_SetParamsMode, void, (VendorHandle H, std::uint8_t V), (H, V))                                    \
    X(Real_GetLastFailure, void, (VendorHandle H, char* N), (H, N))

// The function pointer type of an entry point: Name##Proc.
#define VANTLOR_VENDOR_PROC_TYPE(Name, Result, Params, Args) using Name##Proc = Result(*) Params;
// The row for WMV_SetVideoFPS becomes: using WMV_SetVideoFPSProc = void(*) (VendorHandle H, double
// V). The fourth column is not needed here, but the helper must still accept it because X is
// always given four arguments. A function looked up by name at run time comes back without a type,
// so these aliases supply the signature that its pointer is cast to. The compiler cannot check
// that cast against the loaded library, which is why alias and export should come from the same
// row. The helper is undefined afterwards and does not reach including files.
VANTLOR_WMV_ENTRY_POINTS(VANTLOR_VENDOR_PROC_TYPE)
VANTLOR_REAL_ENTRY_POINTS(VANTLOR_VENDOR_PROC_TYPE)
#undef VANTLOR_VENDOR_PROC_TYPE
