#include "conversion/EncoderPlugin.h"

EncoderPlugin::EncoderPlugin(const std::string& DllPath) {
    FHandle = win::LoadLibrary(DllPath);
    if (!FHandle) return;
    auto get = reinterpret_cast<GetEncoderModuleProc>(win::GetProcAddress(FHandle, kGetEncoderModuleName));
    if (get) FModule = get();
}

EncoderPlugin::~EncoderPlugin() {
    if (FHandle) win::FreeLibrary(FHandle);
}

int32_t EncoderPlugin::Open(const std::string& Path, MyID3Tag* Tag, AudioFormatBlock* Block,
                            const AudioParamPair* Pairs, int32_t PairCount) {
    if (!FModule || !FModule->Open) return kPluginNotLoaded;
    return FModule->Open(Path.c_str(), Tag, Block, Pairs, PairCount);
}

int32_t EncoderPlugin::Encode(AudioFormatBlock* Block) {
    if (!FModule || !FModule->Encode) return kPluginNotLoaded;
    return FModule->Encode(Block);
}

void EncoderPlugin::Close(uint8_t Flag) {
    if (FModule && FModule->Close) FModule->Close(Flag);
}
