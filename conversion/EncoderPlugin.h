#pragma once
// The host side of the audio encoder plug-ins: loading a plug-in module by its file name, calling
// its table, and the tag object that carries the audio tags of one output file into Open.
#include "engine/plugins/EncoderModule.h"
#include "platform/core/Module.h"

#include <array>
#include <cstdint>
#include <string>

// The tag object handed to a plug-in's Open: nine texts (empty at first) and a number (0).
class MyID3TagImp : public MyID3Tag {
public:
    MyID3TagImp() = default;
    virtual ~MyID3TagImp() = default;

    const char* GetName() override { return Get(kName); }
    void SetName(const char* Value) override { Set(kName, Value); }
    const char* GetArtist() override { return Get(kArtist); }
    void SetArtist(const char* Value) override { Set(kArtist, Value); }
    const char* GetAlbum() override { return Get(kAlbum); }
    void SetAlbum(const char* Value) override { Set(kAlbum, Value); }
    const char* GetYear() override { return Get(kYear); }
    void SetYear(const char* Value) override { Set(kYear, Value); }
    const char* GetExtraText1() override { return Get(kExtra1); }
    void SetExtraText1(const char* Value) override { Set(kExtra1, Value); }
    int32_t GetExtraNumber() override { return FNumber; }
    void SetExtraNumber(int32_t Value) override { FNumber = Value; }
    const char* GetGenre() override { return Get(kGenre); }
    void SetGenre(const char* Value) override { Set(kGenre, Value); }
    const char* GetExtraText2() override { return Get(kExtra2); }
    void SetExtraText2(const char* Value) override { Set(kExtra2, Value); }
    const char* GetExtraText3() override { return Get(kExtra3); }
    void SetExtraText3(const char* Value) override { Set(kExtra3, Value); }
    const char* GetExtraText4() override { return Get(kExtra4); }
    void SetExtraText4(const char* Value) override { Set(kExtra4, Value); }

private:
    enum Text { kName, kArtist, kAlbum, kYear, kExtra1, kGenre, kExtra2, kExtra3, kExtra4, kTextCount };
    const char* Get(Text T) const { return FTexts[T].c_str(); }
    // A null text is taken as the empty text.
    void Set(Text T, const char* Value) { FTexts[T] = Value ? Value : ""; }

    std::array<std::string, kTextCount> FTexts;
    int32_t FNumber = 0;
};

// One loaded plug-in, for one output file: loaded here, freed by the destructor.
class EncoderPlugin {
public:
    // Loads the module (the ".dll" name maps to the module beside it) and asks it for its table.
    explicit EncoderPlugin(const std::string& DllPath);
    ~EncoderPlugin();
    EncoderPlugin(const EncoderPlugin&) = delete;
    EncoderPlugin& operator=(const EncoderPlugin&) = delete;

    // False when the module or its export is missing; Open then fails without calling anything.
    bool Loaded() const { return FModule != nullptr; }

    // The table's entries; a negative result is a failure (always so without a table). Close
    // answers how the module's Close went: a file whose last writes failed there is lost as well.
    // A failure's cause is kept in LastError and written to the log.
    int32_t Open(const std::string& Path, MyID3Tag* Tag, AudioFormatBlock* Block, const AudioParamPair* Pairs,
                 int32_t PairCount);
    int32_t Encode(AudioFormatBlock* Block);
    int32_t Close(uint8_t Flag);
    const std::string& LastError() const { return FLastError; }

private:
    // Takes the module's own account of the call just made when it gives one; Result is the call's
    // own answer (0 for Close, which has none).
    int32_t Outcome(const char* What, int32_t Result);

    std::string FDllPath;
    win::HMODULE FHandle = nullptr;
    EncoderModule* FModule = nullptr;
    GetEncoderResultProc FResult = nullptr;
    std::string FLastError;
};

// The failure result of the host when there is no table to call.
inline constexpr int32_t kPluginNotLoaded = -1;
