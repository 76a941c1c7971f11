#include "skin/model/SkinWords.h"

#include "platform/core/IniFiles.h"
#include "skin/model/SkinGeometry.h"
#include "skin/model/SkinTypes.h"

namespace {

constexpr TspWord StretchWords[] = {{"stfull", spstFull}, {"sthorz", spstHorz}, {"stvert", spstVert}};
constexpr TspWord MorphWords[] = {{"mkdefault", mkDefault},
                                  {"mkgradient", mkGradient},
                                  {"mkleftgradient", mkLeftGradient},
                                  {"mkrightgradient", mkRightGradient},
                                  {"mkleftslide", mkLeftSlide},
                                  {"mkrightslide", mkRightSlide},
                                  {"mkpush", mkPush}};
constexpr TspWord InActiveEffectWords[] = {{"iebrightness", ieBrightness}, {"iedarkness", ieDarkness},
                                           {"iegrayscale", ieGrayScale},   {"ienoise", ieNoise},
                                           {"iesplitblur", ieSplitBlur},   {"ieinvert", ieInvert}};
constexpr TspWord FramesPlacementWords[] = {{"fphorizontal", fpHorizontal}, {"fpvertical", fpVertical}};
constexpr TspWord RegulatorWords[] = {
    {"rkround", rkRound}, {"rkhorizontal", rkHorizontal}, {"rkvertical", rkVertical}};
constexpr TspWord GaugeWords[] = {{"gkhorizontal", 0}, {"gkvertical", 1}};
constexpr TspWord CommandWords[] = {{"cmclose", cmClose},
                                    {"cmmaximize", cmMaximize},
                                    {"cmminimize", cmMinimize},
                                    {"cmsysmenu", cmSysMenu},
                                    {"cmdefault", cmDefault},
                                    {"cmrollup", cmRollUp},
                                    {"cmminimizetotray", cmMinimizeToTray}};
constexpr TspWord AlignmentWords[] = {
    {"taleftjustify", taLeftJustify}, {"tarightjustify", taRightJustify}, {"tacenter", taCenter}};

template <std::size_t N> constexpr TspWordList ListOf(const TspWord (&Words)[N], int Fallback) {
    return TspWordList{Words, static_cast<int>(N), Fallback};
}

} // namespace

namespace SkinWords {
const TspWordList Stretch = ListOf(StretchWords, spstHorz);
const TspWordList Morph = ListOf(MorphWords, mkDefault);
const TspWordList InActiveEffect = ListOf(InActiveEffectWords, ieGrayScale);
const TspWordList FramesPlacement = ListOf(FramesPlacementWords, fpVertical);
const TspWordList Regulator = ListOf(RegulatorWords, rkVertical);
const TspWordList Gauge = ListOf(GaugeWords, 1);
const TspWordList Command = ListOf(CommandWords, cmMinimizeToTray);
const TspWordList Alignment = ListOf(AlignmentWords, taRightJustify);
} // namespace SkinWords

const char* WordOf(const TspWordList& List, int Value) {
    const char* FallbackWord = "";
    for (int I = 0; I < List.Count; ++I) {
        if (List.Words[I].Value == Value) return List.Words[I].Word;
        if (List.Words[I].Value == List.Fallback) FallbackWord = List.Words[I].Word;
    }
    return FallbackWord;
}

int ValueOfWord(const TspWordList& List, const std::string& Word) {
    for (int I = 0; I < List.Count; ++I)
        if (Word == List.Words[I].Word) return List.Words[I].Value;
    return List.Fallback;
}

int ReadWord(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
             const TspWordList& List, int Default) {
    return ValueOfWord(List, IniFile->ReadString(Section, Ident, WordOf(List, Default)));
}

void WriteWord(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
               const TspWordList& List, int Value) {
    IniFile->WriteString(Section, Ident, WordOf(List, Value));
}
