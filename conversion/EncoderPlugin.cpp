/*
 * Loads an encoder module, looks up its two exports and forwards Open, Encode and Close to the
 * table that the first export returns. The results of forwarded calls go through Outcome, which
 * joins the call's own answer with the module's report and keeps the cause of a failure. Without a
 * table, Open and Encode answer kPluginNotLoaded, and Close answers 0.
 */
#include "conversion/EncoderPlugin.h"
#include "platform/core/FailureLog.h"

#include <cstdio>

namespace {

// Room for the cause a plug-in reports.
constexpr int32_t kCauseSize = 512;

} // namespace

EncoderPlugin::EncoderPlugin(const std::string& DllPath) : FDllPath(DllPath) {
    FHandle = win::LoadLibrary(DllPath);
    if (!FHandle) return;
    auto get = reinterpret_cast<GetEncoderModuleProc>(win::GetProcAddress(FHandle, kGetEncoderModuleName));
    if (get) FModule = get();
    // This may stay null, and Outcome then relies on the call's own result alone.
    FResult = reinterpret_cast<GetEncoderResultProc>(win::GetProcAddress(FHandle, kGetEncoderResultName));
}

EncoderPlugin::~EncoderPlugin() {
    if (FHandle) win::FreeLibrary(FHandle);
}

int32_t EncoderPlugin::Outcome(const char* What, int32_t Result) {
    char cause[kCauseSize] = {};
    if (FResult) {
        int32_t reported = FResult(cause, kCauseSize);
        // The report can turn a success into a failure but not the reverse: 0 with a report of -3
        // becomes -3, while -1 stays -1 and takes over just the cause text.
        if (Result >= 0) Result = reported;
    }
    if (Result >= 0) {
        FLastError.clear();
        return Result;
    }
    FLastError = cause[0] ? cause : "the plug-in gave no reason";
    LogFailure("Encoder plug-in %s: %s failed: %s", FDllPath.c_str(), What, FLastError.c_str());
    return Result;
}

int32_t EncoderPlugin::Open(const std::string& Path, MyID3Tag* Tag, AudioFormatBlock* Block,
                            const AudioParamPair* Pairs, int32_t PairCount) {
    if (!FModule || !FModule->Open) {
        FLastError = "the plug-in cannot be loaded";
        LogFailure("Encoder plug-in %s: %s", FDllPath.c_str(), FLastError.c_str());
        return kPluginNotLoaded;
    }
    return Outcome("Open", FModule->Open(Path.c_str(), Tag, Block, Pairs, PairCount));
}

int32_t EncoderPlugin::Encode(AudioFormatBlock* Block) {
    if (!FModule || !FModule->Encode) return kPluginNotLoaded;
    return Outcome("Encode", FModule->Encode(Block));
}

int32_t EncoderPlugin::Close(uint8_t Flag) {
    // Without a table nothing was opened, so nothing can be lost.
    if (!FModule || !FModule->Close) return 0;
    FModule->Close(Flag);
    return Outcome("Close", 0);
}
