/*
 * Converts between the words that skin files use for enumerated settings and their numbers. Each
 * word table is wrapped in a TspWordList with its length and a fallback value. ReadWord and
 * WriteWord move a setting from and to an ini file through ValueOfWord and WordOf, which search
 * the list from the top and use the fallback when nothing matches.
 */
#include "skin/model/SkinWords.h"

#include "platform/core/IniFiles.h"
#include "skin/model/SkinGeometry.h"
#include "skin/model/SkinTypes.h"

namespace {

constexpr TspWord kStretchWords[] = {{"stfull", spstFull}, {"sthorz", spstHorz}, {"stvert", spstVert}};
constexpr TspWord kMorphWords[] = {{"mkdefault", mkDefault},
                                   {"mkgradient", mkGradient},
                                   {"mkleftgradient", mkLeftGradient},
                                   {"mkrightgradient", mkRightGradient},
                                   {"mkleftslide", mkLeftSlide},
                                   {"mkrightslide", mkRightSlide},
                                   {"mkpush", mkPush}};
constexpr TspWord kInActiveEffectWords[] = {{"iebrightness", ieBrightness}, {"iedarkness", ieDarkness},
                                            {"iegrayscale", ieGrayScale},   {"ienoise", ieNoise},
                                            {"iesplitblur", ieSplitBlur},   {"ieinvert", ieInvert}};
constexpr TspWord kFramesPlacementWords[] = {{"fphorizontal", fpHorizontal}, {"fpvertical", fpVertical}};
constexpr TspWord kRegulatorWords[] = {
    {"rkround", rkRound}, {"rkhorizontal", rkHorizontal}, {"rkvertical", rkVertical}};
// The gauge kinds are bare numbers, with no enumeration behind them in SkinTypes.h.
constexpr TspWord kGaugeWords[] = {{"gkhorizontal", 0}, {"gkvertical", 1}};
constexpr TspWord kCommandWords[] = {{"cmclose", cmClose},
                                     {"cmmaximize", cmMaximize},
                                     {"cmminimize", cmMinimize},
                                     {"cmsysmenu", cmSysMenu},
                                     {"cmdefault", cmDefault},
                                     {"cmrollup", cmRollUp},
                                     {"cmminimizetotray", cmMinimizeToTray}};
constexpr TspWord kAlignmentWords[] = {
    {"taleftjustify", taLeftJustify}, {"tarightjustify", taRightJustify}, {"tacenter", taCenter}};

// N is deduced from the array, so a new row is counted without further change: kStretchWords gives
// 3, kMorphWords 7.
template <std::size_t N> constexpr TspWordList ListOf(const TspWord (&Words)[N], int Fallback) {
    return TspWordList{Words, static_cast<int>(N), Fallback};
}

} // namespace

namespace SkinWords {
// The fallback is chosen for each list and need not be its first value or the default that a
// caller passes to ReadWord.
const TspWordList kStretch = ListOf(kStretchWords, spstHorz);
const TspWordList kMorph = ListOf(kMorphWords, mkDefault);
const TspWordList kInActiveEffect = ListOf(kInActiveEffectWords, ieGrayScale);
const TspWordList kFramesPlacement = ListOf(kFramesPlacementWords, fpVertical);
const TspWordList kRegulator = ListOf(kRegulatorWords, rkVertical);
const TspWordList kGauge = ListOf(kGaugeWords, 1);
const TspWordList kCommand = ListOf(kCommandWords, cmMinimizeToTray);
const TspWordList kAlignment = ListOf(kAlignmentWords, taRightJustify);
} // namespace SkinWords

// The fallback's word is picked up in the same pass, but the loop goes on because a later row may
// still match. With kStretch, 2 passes sthorz and returns stvert, while 9 matches no row and
// returns sthorz. The result is empty only if the fallback has no row either.
const char* WordOf(const TspWordList& List, int Value) {
    const char* FallbackWord = "";
    for (int I = 0; I < List.Count; ++I) {
        if (List.Words[I].Value == Value) return List.Words[I].Word;
        if (List.Words[I].Value == List.Fallback) FallbackWord = List.Words[I].Word;
    }
    return FallbackWord;
}

// The comparison is exact, including case.
int ValueOfWord(const TspWordList& List, const std::string& Word) {
    for (int I = 0; I < List.Count; ++I)
        if (Word == List.Words[I].Word) return List.Words[I].Value;
    return List.Fallback;
}

// The default goes in as a word, so a missing key takes the same path as a present one. With
// kStretch and spstFull, a missing key reads as stfull and gives 0, but an unknown word gives the
// fallback, 1.
int ReadWord(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
             const TspWordList& List, int Default) {
    return ValueOfWord(List, IniFile->ReadString(Section, Ident, WordOf(List, Default)));
}

// A value outside the list is written as the fallback's word, so it reads back as the fallback and
// not as the original number.
void WriteWord(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
               const TspWordList& List, int Value) {
    IniFile->WriteString(Section, Ident, WordOf(List, Value));
}
